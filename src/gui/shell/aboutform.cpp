// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/aboutform.h"

#include "shell/filestamp.h"
#include "shell/pathwayfiledialog.h"
#include "shell/recentfiles.h"
#include "widgets/dialogprovider.h"
#include "widgets/widgetsupport.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace vantrel {

namespace {

// Every start button gets the same fixed size, so the captions of different lengths line up in one
// column.
constexpr int ButtonWidth = 265;
constexpr int ButtonHeight = 57;

// Creates the button, adds it to the column and returns it so the caller can connect it.
QPushButton* addButton(QVBoxLayout* column, const QString& caption, const char* name)
{
    auto* button = new QPushButton(caption);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(ButtonWidth, ButtonHeight);
    // Return presses the button that has the focus, as Space does.
    button->setAutoDefault(true);
    column->addWidget(button);
    return button;
}

// Adds a caption above a new list. The caption's buddy is the list, so the "&" letter in the
// caption moves the focus to it. When label is given, it receives the caption so the caller can
// hide and show it with the list.
QListWidget* addList(QVBoxLayout* column, const QString& caption, const char* name,
                     QLabel** label = nullptr)
{
    auto* title = new QLabel(caption);
    column->addWidget(title);
    auto* list = new QListWidget;
    list->setObjectName(QString::fromLatin1(name));
    // Keeps the list to a few rows so a long history does not stretch the dialog.
    list->setMaximumHeight(120);
    // A long entry loses its middle, never its ends: the file's name and when it was written.
    list->setTextElideMode(Qt::ElideMiddle);
    title->setBuddy(list);
    column->addWidget(list);
    if (label)
        *label = title;
    return list;
}

/// When recovered work was written, in the user's own date and time format.
QString writtenText(qint64 nanoseconds)
{
    // The stored stamp counts nanoseconds and QDateTime takes milliseconds, so it divides by a
    // million: 1500000000 ns becomes 1500 ms.
    return QLocale().toString(QDateTime::fromMSecsSinceEpoch(nanoseconds / 1000000),
                              QLocale::ShortFormat);
}

} // namespace

// The window asks for a title bar without the default window buttons. The buttons close the dialog
// through finish(), and any other way out goes through reject() as Close.
AboutForm::AboutForm(DialogProvider& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("aboutForm"));
    setWindowTitle(QStringLiteral("Vantrel"));
    setModal(true);

    auto* buttons = new QVBoxLayout;
    m_openButton = addButton(buttons, QStringLiteral("Open"), "openButton");
    QPushButton* openExisting =
        addButton(buttons, QStringLiteral("Open existing Pathway file"), "openExistingButton");
    QPushButton* newCondition =
        addButton(buttons, QStringLiteral("Start with empty Pathway (Condition based)"),
                  "newConditionButton");
    QPushButton* newTime = addButton(
        buttons, QStringLiteral("Start with empty Pathway (Time based)"), "newTimeButton");
    QPushButton* close = addButton(buttons, QStringLiteral("Close application"), "closeButton");
    buttons->addStretch();
    // Stays disabled until setCommandLineFile gives it a path.
    m_openButton->setEnabled(false);

    auto* picture = new QLabel;
    picture->setPixmap(bundledIcon(QStringLiteral("vantrel")).pixmap(96, 96));
    auto* title = new QLabel(QStringLiteral("<h2>Vantrel</h2>"));
    auto* info = new QLabel(
        QStringLiteral("Version %1<br><br>Adaptation-pathway planning: define actions with "
                       "their tipping points, link them into pathways and see the result as a "
                       "pathway map, with scenarios, a scorecard and a cost-benefit analysis.")
            .arg(QStringLiteral(VANTREL_VERSION)));
    info->setWordWrap(true);
    info->setMinimumWidth(280);
    auto* date = new QLabel(QStringLiteral("Compile date ") + compileDate());
    date->setObjectName(QStringLiteral("compileDateLabel"));

    auto* about = new QVBoxLayout;
    about->addWidget(picture);
    about->addWidget(title);
    about->addWidget(info);
    about->addSpacing(8);
    // The recovery caption is kept so that setRecoveryEntries can show or hide it together with
    // its list.
    m_recoveryList = addList(about, QStringLiteral("&Unsaved work kept from an earlier session"),
                             "recoveryList", &m_recoveryLabel);
    m_recentList = addList(about, QStringLiteral("&Recent files"), "recentList");
    about->addStretch();
    about->addWidget(date);
    // Both stay hidden until setRecoveryEntries has at least one entry to show.
    m_recoveryLabel->hide();
    m_recoveryList->hide();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(buttons);
    layout->addSpacing(16);
    layout->addLayout(about, 1);
    // With a fixed size constraint, the dialog takes its layout's size and follows it when the
    // recovery list appears.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_openButton, &QPushButton::clicked, this, &AboutForm::openCommandLineFile);
    connect(openExisting, &QPushButton::clicked, this, &AboutForm::openExistingFile);
    connect(newCondition, &QPushButton::clicked, this,
            [this] { finish(OpenActions::NewConditionPathway); });
    connect(newTime, &QPushButton::clicked, this, [this] { finish(OpenActions::NewTimePathway); });
    connect(close, &QPushButton::clicked, this, [this] { finish(OpenActions::Close); });
    // itemActivated comes from a double click, from the platform's activation key, or from the
    // event filter below for Return and Enter.
    connect(m_recentList, &QListWidget::itemActivated, this, &AboutForm::recentChosen);
    connect(m_recoveryList, &QListWidget::itemActivated, this, &AboutForm::recoveryChosen);
    m_recentList->installEventFilter(this);
    m_recoveryList->installEventFilter(this);
}

bool AboutForm::eventFilter(QObject* watched, QEvent* event)
{
    // Return on a list chooses its entry and nothing else: the dialog's default button must
    // not act on the same key.
    auto* list = qobject_cast<QListWidget*>(watched);
    // Without a current item, the key goes on as usual, so Return can still reach the default
    // button.
    if (list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && list->currentItem()) {
            emit list->itemActivated(list->currentItem());
            // Returning true consumes the key press, so the dialog never sees it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The list is filled once here. recentChosen refills it after removing an entry.
void AboutForm::setRecentFiles(RecentFiles* recent)
{
    m_recent = recent;
    fillRecentList();
}

void AboutForm::fillRecentList()
{
    // Clearing first means a repeated call never shows an entry twice; with no RecentFiles set,
    // the list stays empty.
    m_recentList->clear();
    if (!m_recent)
        return;
    const QList<QByteArray> paths = m_recent->paths();
    for (const QByteArray& path : paths) {
        auto* item = new QListWidgetItem(RecentFiles::displayText(path), m_recentList);
        // The raw bytes of the path are stored, not the display text, so a name that is not valid
        // UTF-8 still reaches the opener unchanged.
        item->setData(Qt::UserRole, path);
        if (!FileStamp::of(path).exists) {
            // Still chosen like the others: choosing it takes it off the list.
            item->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
            item->setToolTip(QStringLiteral("Not found: %1")
                                 .arg(QDir::toNativeSeparators(QFile::decodeName(path))));
        } else {
            item->setToolTip(QDir::toNativeSeparators(QFile::decodeName(path)));
        }
    }
}

void AboutForm::recentChosen(QListWidgetItem* item)
{
    if (!item || !m_recent)
        return;
    const QByteArray path = item->data(Qt::UserRole).toByteArray();
    // Existence is checked again at the time of choice, because the file may have gone since the
    // list was filled.
    if (!FileStamp::of(path).exists) {
        m_dialogs.message(this, MessageKind::Warning,
                          QStringLiteral("%1 is no longer there. It is taken off the list of "
                                         "recent files.")
                              .arg(QDir::toNativeSeparators(QFile::decodeName(path))));
        m_recent->remove(path);
        // Refilling after the removal drops the entry from the list, and the dialog stays open for
        // another choice.
        fillRecentList();
        return;
    }
    m_fileNameBytes = path;
    // The decoded name is for display. The bytes in m_fileNameBytes are what opens the file.
    m_fileName = QFile::decodeName(path);
    finish(OpenActions::OpenPathway);
}

void AboutForm::setRecoveryEntries(std::vector<RecoveryEntry> entries)
{
    m_recovery = std::move(entries);
    m_recoveryList->clear();
    // Each item stores its position in m_recovery. The vector and the list are replaced together
    // in this one call, so the positions always match.
    for (std::size_t i = 0; i < m_recovery.size(); ++i) {
        const RecoveryEntry& entry = m_recovery[i];
        auto* item = new QListWidgetItem(
            QStringLiteral("%1 \u2014 %2").arg(entry.displayName(), writtenText(entry.written)),
            m_recoveryList);
        item->setData(Qt::UserRole, static_cast<int>(i));
        // The tooltip shows the project's own file when there is one, and otherwise the recovery
        // data path, for work never saved under a name.
        item->setToolTip(
            QStringLiteral("%1 \u2014 %2")
                .arg(entry.projectFile.isEmpty()
                         ? QDir::toNativeSeparators(entry.dataPath)
                         : QDir::toNativeSeparators(QFile::decodeName(entry.projectFile)),
                     writtenText(entry.written)));
    }
    // An empty vector hides the caption and the list, for example when no recovery files were
    // found.
    const bool any = !m_recovery.empty();
    m_recoveryLabel->setVisible(any);
    m_recoveryList->setVisible(any);
}

void AboutForm::recoveryChosen(QListWidgetItem* item)
{
    if (!item)
        return;
    const auto index = static_cast<std::size_t>(item->data(Qt::UserRole).toInt());
    // A stored position outside the vector is ignored and the dialog stays open.
    if (index >= m_recovery.size())
        return;
    // The entry is copied, so chosenRecovery() stays valid whatever happens to the list later.
    m_chosenRecovery = m_recovery[index];
    finish(OpenActions::RestoreRecovery);
}

QString AboutForm::compileDate()
{
    // __DATE__ reads "Mmm dd yyyy" with English month names whatever the locale.
    const QDate date =
        QDate::fromString(QString::fromLatin1(__DATE__).simplified(), QStringLiteral("MMM d yyyy"));
    return QLocale().toString(date, QLocale::ShortFormat);
}

void AboutForm::setCommandLineFile(const QByteArray& path)
{
    m_commandLineFile = path;
    const bool offered = !path.isEmpty();
    m_openButton->setEnabled(offered);
    // The caption names only the file part of the path, so the button keeps its fixed size for
    // long paths.
    m_openButton->setText(offered ? QStringLiteral("Open ") +
                                        QFileInfo(QFile::decodeName(path)).fileName()
                                  : QStringLiteral("Open"));
    // With a file on the command line, Return opens it, until the focus moves to another button.
    m_openButton->setDefault(offered);
    // Focus on the button makes Return open the file at once.
    if (offered)
        m_openButton->setFocus();
}

void AboutForm::commandLineFileFailed()
{
    // The button stays enabled, so the user can still click it to try again.
    m_openButton->setDefault(false);
}

void AboutForm::reject()
{
    // Escape and the window's close both come here, so leaving the dialog without a button always
    // means Close.
    m_action = OpenActions::Close;
    QDialog::reject();
}

void AboutForm::finish(OpenActions action)
{
    // The action is set before accept(), so the caller can read action() as soon as exec()
    // returns.
    m_action = action;
    accept();
}

void AboutForm::openCommandLineFile()
{
    // The bytes are passed on unchanged, and only the display name is decoded.
    m_fileNameBytes = m_commandLineFile;
    m_fileName = QFile::decodeName(m_commandLineFile);
    finish(OpenActions::OpenPathway);
}

void AboutForm::openExistingFile()
{
    const auto choice = m_dialogs.openFile(this, pathwayOpenDialogOptions());
    // A cancelled file dialog leaves this dialog open with nothing chosen.
    if (!choice)
        return;
    m_fileName = choice->path;
    // A path picked in the dialog arrives as a QString, so its bytes are made with the platform's
    // file name encoding.
    m_fileNameBytes = QFile::encodeName(choice->path);
    finish(OpenActions::OpenPathway);
}

} // namespace vantrel
