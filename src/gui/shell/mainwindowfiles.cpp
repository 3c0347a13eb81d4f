// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's project files: new, open, save and save as, the question before another
// program's changes are overwritten, work kept in recovery files, the recent files, dropped
// files, and the window's settings kept between runs.
#include "editsession.h"
#include "exchange/importproblems.h"
#include "exchange/projectimport.h"
#include "pages/pathways/pathwayspage.h"
#include "project/project.h"
#include "shell/aboutform.h"
#include "shell/autosave.h"
#include "shell/closeform.h"
#include "shell/mainwindow.h"
#include "shell/pathwayfiledialog.h"
#include "shell/recoverystore.h"
#include "widgets/dialogprovider.h"
#include "widgets/page.h"
#include "widgets/widgetsupport.h"
#include "xml/xmldocument.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLockFile>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QUrl>
#include <algorithm>

namespace vantrel {

namespace {

// How long the status bar's "saved" note stays, in milliseconds: 10000 is ten seconds.
constexpr int SavedNoteMilliseconds = 10000;

const QString GeometryKey = QStringLiteral("window/geometry");
const QString GraphSplitterKey = QStringLiteral("window/graphSplitter");
// The share is a fraction, and restoreSplitters falls back to 0.5 when none has been stored yet.
const QString SplitTableShareKey = QStringLiteral("window/splitTableShare");

// Decodes the path's bytes only for display in messages and tooltips; opening and saving always go
// on with the bytes themselves.
QString shownPath(const QByteArray& path)
{
    return QDir::toNativeSeparators(QFile::decodeName(path));
}

} // namespace

// The recent menu is filled again each time it is about to show, so it lists what the shared
// settings hold at that moment.
void MainWindow::createFileActions()
{
    const auto fileAction = [this](const QString& icon, const QString& text, const char* name,
                                   const QKeySequence& key, void (MainWindow::*slot)()) {
        auto* action = new QAction(themeIcon(icon, icon), text, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    m_newAction =
        fileAction(QStringLiteral("document-new"), QStringLiteral("New project"), "newAction",
                   QKeySequence(Qt::CTRL | Qt::Key_N), &MainWindow::newProject);
    m_openAction =
        fileAction(QStringLiteral("document-open"), QStringLiteral("Open a project file"),
                   "openAction", QKeySequence(Qt::CTRL | Qt::Key_O), &MainWindow::openProject);
    m_importAction = fileAction(
        QStringLiteral("document-import"), QStringLiteral("Import a new project from sheets (CSV)"),
        "importAction", QKeySequence(Qt::CTRL | Qt::Key_I), &MainWindow::importProject);
    m_saveAsAction =
        fileAction(QStringLiteral("document-save-as"),
                   QStringLiteral("Save the project under another name"), "saveAsAction",
                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &MainWindow::saveProjectFileAs);
    m_recentMenu = new QMenu(this);
    m_recentMenu->setObjectName(QStringLiteral("recentMenu"));
    connect(m_recentMenu, &QMenu::aboutToShow, this, &MainWindow::fillRecentMenu);
}

void MainWindow::fillRecentMenu()
{
    m_recentMenu->clear();
    const QList<QByteArray> paths = m_recentFiles.paths();
    for (const QByteArray& path : paths) {
        // A single '&' would be taken as a shortcut marker and vanish from the text, so each one
        // is doubled to show literally.
        QString text =
            RecentFiles::displayText(path).replace(QLatin1Char('&'), QStringLiteral("&&"));
        // A missing file stays listed with a note; choosing it goes to openRecentFile, which
        // reports it and takes it off the list.
        if (!FileStamp::of(path).exists)
            text += QStringLiteral(" (not found)");
        QAction* action = m_recentMenu->addAction(text);
        action->setToolTip(shownPath(path));
        connect(action, &QAction::triggered, this, [this, path] { openRecentFile(path); });
    }
    if (paths.isEmpty())
        m_recentMenu->addAction(QStringLiteral("No recent files"))->setEnabled(false);
}

void MainWindow::setAutosaveInterval(std::chrono::milliseconds interval)
{
    m_autosave->setInterval(interval);
}

// Gives true when there is nothing to lose or the close form is accepted; a cancelled form keeps
// the current project.
bool MainWindow::mayLeaveProject()
{
    // An edit still being typed counts as made: the question must see it.
    commitEdits();
    if (!m_context->hasProject() || !m_session->isModified())
        return true;
    m_closeForm->setFileName(m_pathwayFileName);
    m_closeForm->setPurpose(CloseForm::Purpose::Switch);
    return m_dialogs.exec(*m_closeForm) == QDialog::Accepted;
}

void MainWindow::newProject()
{
    if (!m_context->hasProject() || !mayLeaveProject())
        return;
    // The current project's type picks the preselected answer: a time-based project preselects 1,
    // any other preselects 0. Index 2, Cancel, is given as the choice that dismissing the dialog
    // stands for.
    const bool timeBased = m_session->project().elements().pathwayType() == PathwayType::TimeBased;
    const int choice = m_dialogs.choose(
        this, QStringLiteral("Start an empty project:"),
        {QStringLiteral("Condition based"), QStringLiteral("Time based"), QStringLiteral("Cancel")},
        timeBased ? 1 : 0, 2);
    // Anything but the two project kinds, Cancel included, leaves the current project as it is.
    if (choice != 0 && choice != 1)
        return;
    // The empty path gives the new project no file, so a later save goes to Save As.
    installProject(
        Project::newProject(choice == 0 ? PathwayType::ConditionBased : PathwayType::TimeBased),
        {});
}

void MainWindow::openProject()
{
    if (!m_context->hasProject() || !mayLeaveProject())
        return;
    // An unsaved project has no folder to start in, so the empty string leaves the folder to the
    // platform.
    const QString folder =
        m_pathwayFileName.isEmpty() ? QString() : QFileInfo(m_pathwayFileName).absolutePath();
    const auto choice = m_dialogs.openFile(this, pathwayOpenDialogOptions(folder));
    if (choice)
        openProjectFile(QFile::encodeName(choice->path), this);
}

void MainWindow::importProject()
{
    if (!m_context->hasProject() || !mayLeaveProject())
        return;
    FileDialogOptions options;
    options.caption = QStringLiteral("Import: the elements sheet");
    options.directory = exportDir();
    options.filters = {{QStringLiteral("CSV sheet"), QStringLiteral("*.csv")},
                       {QStringLiteral("All files"), QStringLiteral("*")}};
    // The dialogs run in a fixed order: the elements sheet, the question about scenarios, the
    // scenarios sheet if wanted, then the project type. Cancelling at any step returns before any
    // sheet is read.
    const auto elements = m_dialogs.openFile(this, options);
    if (!elements)
        return;
    const int withScenarios = m_dialogs.choose(
        this,
        QStringLiteral("Take in a scenarios sheet as well? Its first and last years set "
                       "the timeframe."),
        {QStringLiteral("Choose a scenarios sheet"), QStringLiteral("Without scenarios"),
         QStringLiteral("Cancel")},
        1, 2);
    if (withScenarios != 0 && withScenarios != 1)
        return;
    std::optional<FileChoice> scenarios;
    if (withScenarios == 0) {
        options.caption = QStringLiteral("Import: the scenarios sheet");
        // The scenarios dialog reuses the same filters but starts in the elements sheet's folder.
        options.directory = QFileInfo(elements->path).absolutePath();
        scenarios = m_dialogs.openFile(this, options);
        if (!scenarios)
            return;
    }
    const int type = m_dialogs.choose(
        this, QStringLiteral("The new project is:"),
        {QStringLiteral("Condition based"), QStringLiteral("Time based"), QStringLiteral("Cancel")},
        0, 2);
    if (type != 0 && type != 1)
        return;
    // Each sheet is read from its path's bytes and is also given its plain file name.
    const auto sheet = [](const FileChoice& choice) {
        return exchange::readSheet(QFile::encodeName(choice.path).toStdString(),
                                   QFileInfo(choice.path).fileName().toStdString());
    };
    // Reading happens inside the try, so failing reads are reported like failing imports.
    // installProject is reached only when both sheets are read and the project is built.
    try {
        std::optional<exchange::Sheet> scenarioSheet;
        if (scenarios)
            scenarioSheet = sheet(*scenarios);
        auto project = exchange::projectFromSheets(type == 0 ? PathwayType::ConditionBased
                                                             : PathwayType::TimeBased,
                                                   sheet(*elements), scenarioSheet);
        // Not saved yet: it counts as changed until the user names it.
        installProject(std::move(project), {}, EditSession::Saved::No);
    } catch (const ImportError& e) {
        m_dialogs.message(
            this, MessageKind::Warning,
            QStringLiteral("The sheets cannot be taken in; nothing was changed.\n\n") +
                QString::fromStdString(e.what()));
    } catch (const FileError& e) {
        m_dialogs.message(this, MessageKind::Warning, QString::fromStdString(e.what()));
    }
}

void MainWindow::openFile(const QByteArray& path)
{
    if (m_context->hasProject() && mayLeaveProject())
        openProjectFile(path, this);
}

// The file is checked before the leave question is asked, so a missing file never makes the user
// decide about the current project.
void MainWindow::openRecentFile(const QByteArray& path)
{
    if (!m_context->hasProject())
        return;
    if (!FileStamp::of(path).exists) {
        m_dialogs.message(this, MessageKind::Warning,
                          QStringLiteral("%1 is no longer there. It is taken off the list of "
                                         "recent files.")
                              .arg(shownPath(path)));
        m_recentFiles.remove(path);
        return;
    }
    openFile(path);
}

// With offerKeptWork set, each recovery entry kept for this file's absolute path is offered in
// turn. The first one restored ends the call without the file being read; any other answer moves
// on to the next entry and, at last, to the file itself.
bool MainWindow::openProjectFile(const QByteArray& path, QWidget* parent, bool offerKeptWork)
{
    if (offerKeptWork) {
        for (const RecoveryEntry& entry : m_autosave->store().entriesFor(absoluteFilePath(path)))
            if (offerRecovery(entry, parent) == RecoveryAnswer::Restored)
                return true;
    }
    std::unique_ptr<Project> opened;
    // A file that fails to open leaves nothing behind: the project shown stays.
    if (!runReportingErrors(m_dialogs, parent, [&] { opened = Project::open(path.toStdString()); }))
        return false;
    installProject(std::move(opened), path);
    return true;
}

// Restore, Discard and Later are answers 0, 1 and 2. Later is also what dismissing the dialog
// stands for, and a lock held elsewhere or unreadable work gives NotRestored.
MainWindow::RecoveryAnswer MainWindow::offerRecovery(const RecoveryEntry& entry, QWidget* parent)
{
    // Held while the user decides, so that no other window takes the same work meanwhile.
    std::unique_ptr<QLockFile> lock = m_autosave->store().lock(entry);
    // A null lock means the lock was taken elsewhere and was not free at once, so the work is left
    // alone.
    if (!lock) {
        m_dialogs.message(
            parent, MessageKind::Information,
            QStringLiteral("Another Vantrel window is working on %1.").arg(entry.displayName()));
        return RecoveryAnswer::NotRestored;
    }
    // written is in nanoseconds and is divided down to milliseconds: for example, 1500000000 ns
    // becomes 1500 ms.
    const QString when = QLocale().toString(QDateTime::fromMSecsSinceEpoch(entry.written / 1000000),
                                            QLocale::ShortFormat);
    QString what =
        entry.projectFile.isEmpty()
            ? QStringLiteral("Work on a project that was not saved was kept at %1.").arg(when)
            : QStringLiteral("Changes to %1 that were not saved were kept at %2.")
                  .arg(shownPath(entry.projectFile), when);
    // Whatever happened to the file since, the work is offered; the user decides.
    if (entry.fileChangedSince)
        what += QStringLiteral(" %1 was changed on disk after this work began; restoring it "
                               "leaves that file as it is until you save.")
                    .arg(shownPath(entry.projectFile));
    if (!entry.checkable())
        what += QStringLiteral(" Whether the kept work is complete cannot be checked: it was "
                               "kept without the record that tells.");
    const int answer = m_dialogs.choose(
        parent,
        what + QStringLiteral("\n\nRestore opens them, not yet saved. Discard deletes them. "
                              "Later keeps them for another time."),
        {QStringLiteral("Restore"), QStringLiteral("Discard"), QStringLiteral("Later")}, 0, 2);
    switch (answer) {
    case 0: {
        std::unique_ptr<Project> recovered;
        std::shared_ptr<RecoverySlot> slot;
        try {
            // Messages name the recovery file, which is what is read.
            const std::string bytes = RecoveryStore::read(entry);
            // The recovery file's path goes with the bytes.
            recovered = Project::openBytes(bytes, QFile::encodeName(entry.dataPath).toStdString());
            // The slot takes over the lock and records the bytes just read as the last written, so
            // the next autosave's record still accepts them.
            slot = m_autosave->store().adopt(entry, std::move(lock), RecoveredBytes::of(bytes));
        } catch (const std::exception& e) {
            // Kept for whoever can read it: a recovery file is never deleted unasked.
            m_dialogs.message(
                parent, MessageKind::Error,
                QStringLiteral("The kept work cannot be read: %1\n\nIts recovery "
                               "file is kept: %2")
                    .arg(QString::fromUtf8(e.what()), QDir::toNativeSeparators(entry.dataPath)));
            // Returning here drops the lock, which frees the entry for another try.
            return RecoveryAnswer::NotRestored;
        }
        // Installed as unsaved under the original file's name, which is empty for a project that
        // was never saved.
        installProject(std::move(recovered), entry.projectFile, EditSession::Saved::No);
        m_autosave->adopt(std::move(slot));
        return RecoveryAnswer::Restored;
    }
    case 1:
        RecoveryStore::remove(entry);
        return RecoveryAnswer::Discarded;
    default:
        // Later keeps both files; the lock is dropped on return, so the entry is listed again next
        // time.
        return RecoveryAnswer::Later;
    }
}

// Returns true only when a project was opened, either the restored work or the saved file.
bool MainWindow::restoreFromStartDialog(const RecoveryEntry& entry)
{
    switch (offerRecovery(entry, m_aboutForm)) {
    case RecoveryAnswer::Restored:
        return true;
    case RecoveryAnswer::Later:
        // Later keeps the work and opens what was saved, if anything was.
        return !entry.projectFile.isEmpty() &&
               openProjectFile(entry.projectFile, m_aboutForm, false);
    case RecoveryAnswer::Discarded:
    case RecoveryAnswer::NotRestored:
        break;
    }
    return false;
}

// Writes straight to fileName, without committing pending edits and without the changed-on-disk
// question.
void MainWindow::savePathway(const QString& fileName)
{
    if (m_context->hasProject())
        writeProjectFile(pathBytes(fileName));
}

void MainWindow::saveProjectFile()
{
    if (!m_context->hasProject())
        return;
    // Commits an edit still being typed so that it is part of what is written.
    commitEdits();
    runReportingErrors(m_dialogs, this, [this] { saveToOwnFile(this); });
}

void MainWindow::saveProjectFileAs()
{
    if (!m_context->hasProject())
        return;
    commitEdits();
    runReportingErrors(m_dialogs, this, [this] { saveUnderChosenName(this); });
}

// Gives true only when the file was written. A cancelled question or dialog gives false, and a
// failed write throws.
bool MainWindow::saveToOwnFile(QWidget* parent)
{
    if (m_pathwayFilePath.isEmpty())
        return saveUnderChosenName(parent);
    // Another program's save since this window last read or wrote the file is not overwritten
    // unasked. A file that is gone is simply written again.
    const FileStamp now = FileStamp::of(m_pathwayFilePath);
    // For example, if another program saved the file after this window last read or wrote it, its
    // stamp no longer equals m_diskStamp.
    if (now.exists && now != m_diskStamp) {
        // Save As is preselected and Cancel stands for dismissing, so the default never
        // overwrites.
        const int answer = m_dialogs.choose(
            parent,
            QStringLiteral("%1 was changed on disk after it was opened or last saved here, "
                           "perhaps by another program. Overwrite it?")
                .arg(shownPath(m_pathwayFilePath)),
            {QStringLiteral("Overwrite"), QStringLiteral("Save As..."), QStringLiteral("Cancel")},
            1, 2);
        if (answer == 1)
            return saveUnderChosenName(parent);
        if (answer != 0)
            return false;
    }
    writeProjectFile(m_pathwayFilePath);
    return true;
}

// No stamp check is needed here: the dialog itself asks before an existing file is replaced.
bool MainWindow::saveUnderChosenName(QWidget* parent)
{
    const auto choice = m_dialogs.saveFile(parent, pathwayFileDialogOptions(m_pathwayFileName));
    if (!choice)
        return false;
    writeProjectFile(pathBytes(choice->path));
    return true;
}

void MainWindow::writeProjectFile(const QByteArray& path)
{
    // Throws before anything here changes: a failed save leaves name, flags and file as they were.
    m_session->save(path.toStdString());
    // This and the steps below run only after a successful save.
    setPathwayFileName(path);
    // The stamp is taken from the file just written, so a later save asks only if something else
    // writes the file in between.
    m_diskStamp = FileStamp::of(path);
    const QByteArray absolute = absoluteFilePath(path);
    m_autosave->setProjectFile(absolute, m_diskStamp);
    m_recentFiles.add(absolute);
    statusBar()->showMessage(QDir::toNativeSeparators(m_pathwayFileName) + QStringLiteral(" saved"),
                             SavedNoteMilliseconds);
}

// Returns the bytes of the first local URL whose name ends in ".pathway", in any case ("A.PATHWAY"
// counts too), or an empty array when there is none.
QByteArray MainWindow::droppedProjectFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    const QList<QUrl> urls = data->urls();
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        // The name's own bytes, which need not be UTF-8.
        const QByteArray path =
            QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        if (path.toLower().endsWith(".pathway"))
            return path;
    }
    return {};
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Left unaccepted, the drag is refused, so no drop follows.
    if (m_context->hasProject() && !droppedProjectFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QByteArray path = droppedProjectFile(event->mimeData());
    if (!m_context->hasProject() || path.isEmpty())
        return;
    event->acceptProposedAction();
    // Opening may ask questions; the drag ends first.
    QMetaObject::invokeMethod(
        this, [this, path] { openFile(path); }, Qt::QueuedConnection);
}

// Reads the values that storeWindowSettings writes, under the same keys. A splitter that cannot be
// found by name is skipped.
void MainWindow::restoreSplitters()
{
    const auto settings = userSettings();
    m_pathways->setSplitTableShare(settings->value(SplitTableShareKey, 0.5).toDouble());
    if (auto* graph = findChild<QSplitter*>(QStringLiteral("graphSplitter")))
        graph->restoreState(settings->value(GraphSplitterKey).toByteArray());
}

void MainWindow::storeWindowSettings()
{
    const auto settings = userSettings();
    settings->setValue(GeometryKey, saveGeometry());
    settings->setValue(SplitTableShareKey, m_pathways->splitTableShare());
    if (auto* graph = findChild<QSplitter*>(QStringLiteral("graphSplitter")))
        settings->setValue(GraphSplitterKey, graph->saveState());
}

void MainWindow::showWithSavedGeometry()
{
    // restoreGeometry fails when nothing was stored, as on a first run, and the window is then
    // shown maximized.
    if (restoreGeometry(userSettings()->value(GeometryKey).toByteArray()))
        show();
    else
        showMaximized();
}

} // namespace vantrel
