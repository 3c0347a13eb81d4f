// SPDX-License-Identifier: GPL-3.0-or-later
#include "guitest.h"

#include "editsession.h"
#include "edittext.h"
#include "elementcommands.h"
#include "project/project.h"
#include "shell/mainwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <cstdlib>

namespace vantrel::test {

std::optional<FileChoice> FakeDialogs::openFile(QWidget*, const FileDialogOptions& options)
{
    // Every request is recorded before answering. An empty queue reads as the user cancelling and
    // returns nullopt.
    m_requests.push_back(options);
    if (m_open.empty())
        return std::nullopt;
    FileChoice answer = m_open.front();
    m_open.pop_front();
    return answer;
}

std::optional<FileChoice> FakeDialogs::saveFile(QWidget*, const FileDialogOptions& options)
{
    // Save requests go into the same list as open requests, so requests().back() is the latest
    // request of either kind.
    m_requests.push_back(options);
    if (m_save.empty())
        return std::nullopt;
    FileChoice answer = m_save.front();
    m_save.pop_front();
    return answer;
}

// Colour requests are not recorded. With nothing queued, the request is treated as cancelled.
std::optional<QColor> FakeDialogs::chooseColor(QWidget*, const QColor&)
{
    if (m_colors.empty())
        return std::nullopt;
    const QColor answer = m_colors.front();
    m_colors.pop_front();
    return answer;
}

void FakeDialogs::message(QWidget*, MessageKind, const QString& text)
{
    // Texts are kept in the order shown, so tests can compare exact wording.
    m_messages << text;
}

QMessageBox::StandardButton FakeDialogs::question(QWidget*, const QString& text,
                                                  QMessageBox::StandardButtons,
                                                  QMessageBox::StandardButton defaultButton)
{
    m_messages << text;
    // An unanswered question returns its default button and is listed as unexpected, instead of
    // blocking on a modal box.
    if (m_answers.empty()) {
        m_unexpected << QStringLiteral("question: ") + text;
        return defaultButton;
    }
    const auto answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

int FakeDialogs::choose(QWidget*, const QString& text, const QStringList& buttons,
                        int defaultButton, int)
{
    m_messages << text;
    if (m_choices.empty()) {
        m_unexpected << QStringLiteral("question: ") + text;
        return defaultButton;
    }
    const QString answer = m_choices.front();
    m_choices.pop_front();
    // Queued answers are button texts, turned into their index in buttons: with buttons {"A",
    // "B"}, the answer "B" returns 1.
    const auto chosen = buttons.indexOf(answer);
    if (chosen < 0) {
        m_unexpected << QStringLiteral("no answer \"%1\" to: %2").arg(answer, text);
        return defaultButton;
    }
    return static_cast<int>(chosen);
}

int FakeDialogs::exec(QDialog& dialog)
{
    // Preset to Rejected, so a handler that neither accepts nor rejects reads as a cancel.
    dialog.setResult(QDialog::Rejected);
    // Answers must come in the order the dialogs appear. A dialog that does not match the front
    // entry is rejected, and that entry is not consumed.
    if (m_dialogs.empty() || !isDialog(&dialog, m_dialogs.front().first)) {
        m_unexpected << QStringLiteral("dialog: ") + dialog.objectName();
        return QDialog::Rejected;
    }
    // Moved out and popped before it runs, so a dialog the handler itself opens finds the next
    // queued answer.
    const DialogHandler handler = std::move(m_dialogs.front().second);
    m_dialogs.pop_front();
    handler(dialog);
    return dialog.result();
}

std::optional<QString> FakeDialogs::askText(QWidget*, const QString&, const QString& prompt,
                                            const QString& initial, int)
{
    m_messages << prompt;
    // The suggested initial text is kept so tests can check what the user was offered.
    m_offered << initial;
    if (m_texts.empty())
        return std::nullopt;
    const QString answer = m_texts.front();
    m_texts.pop_front();
    return answer;
}

void FakeDialogs::answerDialog(const QString& name, DialogHandler handler)
{
    m_dialogs.emplace_back(name, std::move(handler));
}

void FakeDialogs::answerDialog(const QString& name, const QString& buttonText)
{
    // If no button has that text, nothing is clicked and the dialog stays Rejected.
    answerDialog(name, [buttonText](QDialog& dialog) {
        if (QAbstractButton* button = findButton(&dialog, buttonText))
            button->click();
    });
}

QStringList FakeDialogs::unexpected() const
{
    // Collects the unexpected dialogs and questions, plus every dialog, question or choice answer
    // still queued. Leftover open, save, colour and text answers are not listed.
    QStringList all = m_unexpected;
    for (const auto& pending : m_dialogs)
        all << QStringLiteral("unused answer for ") + pending.first;
    for (std::size_t i = 0; i < m_answers.size(); ++i)
        all << QStringLiteral("unused answer to a question");
    for (const QString& pending : m_choices)
        all << QStringLiteral("unused answer ") + pending;
    return all;
}

bool isDialog(QWidget* widget, const QString& name)
{
    // Matches the object name, or a class name ending in name, so "PngScaleDialog" also matches a
    // class named "vantrel::PngScaleDialog".
    return widget && (widget->objectName() == name ||
                      QString::fromLatin1(widget->metaObject()->className()).endsWith(name));
}

QAbstractButton* findButton(QWidget* dialog, const QString& text)
{
    // findChildren searches every descendant, and the first button whose text matches once '&'
    // mnemonics are removed wins.
    const auto buttons = dialog->findChildren<QAbstractButton*>();
    for (QAbstractButton* button : buttons)
        if (button->text().remove(QLatin1Char('&')) == text)
            return button;
    return nullptr;
}

void pressReturn(QDialog& dialog, QWidget* target)
{
    dialog.show();
    QWidget* receiver = target ? target : &dialog;
    // Focus goes to the target so the key lands where a user's would. Without a target, the dialog
    // itself receives the key.
    receiver->setFocus();
    QTest::keyClick(receiver, Qt::Key_Return);
    // Hidden again whether Return ended it or not, as it was before the run.
    dialog.hide();
}

QString shownTitle(const QWidget& window)
{
    QString title = window.windowTitle();
    // Qt's "[*]" placeholder becomes "*" while the window is modified and is removed otherwise,
    // giving the title as shown.
    return title.replace(QStringLiteral("[*]"),
                         window.isWindowModified() ? QStringLiteral("*") : QString());
}

bool makeEdit(MainWindow& window, const std::string& caption)
{
    // The edit is a command pushed onto the session, so the window sees a real, undoable change to
    // the first element's caption. The function returns false when there is no session or project,
    // or when the command is not created.
    EditSession* session = window.session();
    if (!session || !window.project())
        return false;
    const Element& first = window.project()->elements().elements(0);
    const std::vector<FieldEdit> edits{FieldEdit{{ElementField::Caption, -1}, caption}};
    auto* command =
        SetElementFieldsCommand::create(*session, idOf(first), edits, editText(first, edits));
    if (!command)
        return false;
    session->push(command);
    return true;
}

void select(MainWindow& window, const Element* element)
{
    // A null element clears the selection.
    window.session()->selection().setId(element ? idOf(*element) : ElementId::None);
}

const Element* selected(const MainWindow& window)
{
    return window.project() ? window.session()->selection().element(window.project()->elements())
                            : nullptr;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, which tests see as "not written".
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString saveFixture(Project& project, const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    project.save(QFile::encodeName(path).toStdString());
    return path;
}

bool startWindow(MainWindow& window, const QString& file, const QString& button)
{
    auto* dialogs = dynamic_cast<FakeDialogs*>(&window.dialogs());
    if (!dialogs)
        return false;
    dialogs->answerDialog(QStringLiteral("aboutForm"),
                          file.isEmpty() ? button
                                         : QStringLiteral("Open ") + QFileInfo(file).fileName());
    // The program shows its window once start-up has a project, and so do the tests: screens
    // draw themselves when shown.
    const bool started = window.startUp(file);
    if (started)
        window.show();
    // Succeeds only if start-up succeeded and every queued answer was used.
    return started && dialogs->allAnswered();
}

QString isolateUserFolders()
{
    // Lives as long as the process: settings are written until the very end.
    static QTemporaryDir home;
    const QByteArray root = QFile::encodeName(home.path());
    for (const char* name :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        // Each variable gets a subfolder of one shared home named after it in lower case, for
        // example XDG_CONFIG_HOME becomes <home>/xdg_config_home.
        const QByteArray folder = root + '/' + QByteArray(name).toLower();
        QDir().mkpath(QFile::decodeName(folder));
        setenv(name, folder.constData(), 1);
    }
    return home.path();
}

void useOffscreenWithoutDisplay()
{
    const auto unset = [](const char* name) {
        const char* value = std::getenv(name);
        // An empty value counts as unset.
        return !value || !*value;
    };
    // Offscreen is used only when no display and no platform are set, so an explicit
    // QT_QPA_PLATFORM is kept.
    if (unset("DISPLAY") && unset("WAYLAND_DISPLAY") && unset("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

void pinEnvironment()
{
    QLocale::setDefault(QLocale::c());
}

} // namespace vantrel::test
