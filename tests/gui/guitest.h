// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/dialogprovider.h"

#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAbstractButton;
class QDialog;
class QWidget;

namespace vantrel {
class Element;
class MainWindow;
class Project;
} // namespace vantrel

namespace vantrel::test {

/// Answers every dialog with what the test queued, at once and in order, without an event loop:
/// file and colour dialogs (an empty queue cancels), questions (an empty queue answers with the
/// default button and counts as unexpected, as does an answer the question does not offer) and the
/// program's own modal dialogs (a queued handler acts on the dialog, usually clicking a button;
/// none queued rejects it and counts as unexpected). Messages are recorded.
class FakeDialogs : public DialogProvider {
public:
    using DialogHandler = std::function<void(QDialog&)>;

    std::optional<FileChoice> openFile(QWidget* parent, const FileDialogOptions& options) override;
    std::optional<FileChoice> saveFile(QWidget* parent, const FileDialogOptions& options) override;
    std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) override;
    void message(QWidget* parent, MessageKind kind, const QString& text) override;
    QMessageBox::StandardButton question(QWidget* parent, const QString& text,
                                         QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton defaultButton) override;
    int choose(QWidget* parent, const QString& text, const QStringList& buttons, int defaultButton,
               int escapeButton) override;
    int exec(QDialog& dialog) override;
    std::optional<QString> askText(QWidget* parent, const QString& caption, const QString& prompt,
                                   const QString& initial, int maxLength) override;
    /// The next text asked for gets this answer; none queued cancels it.
    void answerText(const QString& text) { m_texts.push_back(text); }
    /// What the text questions offered before the user typed.
    const QStringList& offeredTexts() const { return m_offered; }

    /// The next run of the dialog with this object name (or class name) goes to `handler`.
    void answerDialog(const QString& name, DialogHandler handler);
    /// The next run of that dialog clicks the button with this text.
    void answerDialog(const QString& name, const QString& buttonText);
    void answerQuestion(QMessageBox::StandardButton button) { m_answers.push_back(button); }
    /// The next question with answers of the program's own words gets the one with this text.
    void answerChoice(const QString& button) { m_choices.push_back(button); }

    /// Texts of the messages and questions shown, in order.
    const QStringList& messages() const { return m_messages; }
    /// Dialogs and questions that came with no answer queued, and answers never used.
    QStringList unexpected() const;
    bool allAnswered() const { return unexpected().isEmpty(); }

    void answerOpen(const QString& path) { m_open.push_back(FileChoice{path, 0}); }
    void answerSave(const QString& path, int filterIndex = 0)
    {
        m_save.push_back(FileChoice{path, filterIndex});
    }
    void answerColor(const QColor& color) { m_colors.push_back(color); }

    /// Every file dialog asked for, in order.
    const std::vector<FileDialogOptions>& requests() const { return m_requests; }

private:
    std::deque<FileChoice> m_open;
    std::deque<FileChoice> m_save;
    std::deque<QColor> m_colors;
    std::vector<FileDialogOptions> m_requests;
    std::deque<std::pair<QString, DialogHandler>> m_dialogs;
    std::deque<QMessageBox::StandardButton> m_answers;
    std::deque<QString> m_choices;
    QStringList m_messages;
    QStringList m_unexpected;
    std::deque<QString> m_texts;
    QStringList m_offered;
};

/// Whether a widget is the named dialog: its object name or its class name.
bool isDialog(QWidget* widget, const QString& name);
/// The button of a dialog whose text (without "&") is `text`.
QAbstractButton* findButton(QWidget* dialog, const QString& text);

/// Presses Return in a dialog run by FakeDialogs, with the keyboard focus on `target` (the
/// dialog itself when none): the dialog is shown for the moment, as its default button only
/// answers Return when visible.
void pressReturn(QDialog& dialog, QWidget* target = nullptr);

/// One step on the window's history, as any view would make it: renames the first element (the
/// current situation). Returns whether a step was pushed.
bool makeEdit(MainWindow& window, const std::string& caption = "Now");
/// A window's title as the desktop shows it: "*" in place of "[*]" while modified.
QString shownTitle(const QWidget& window);

/// Selects an element in the window's session (none for no element), as any view would.
void select(MainWindow& window, const Element* element);
/// The window's selected element; none when nothing is selected.
const Element* selected(const MainWindow& window);

/// The bytes of a file; empty when it cannot be read.
QByteArray readAll(const QString& path);

/// Writes `project` into a fresh file of `dir` and returns its path.
QString saveFixture(Project& project, const QTemporaryDir& dir, const QString& name);

/// Starts `window` through its start dialog: with `file` on the command line and its "Open"
/// button when `file` is given, otherwise with `button` (the caption of another choice), and
/// shows it, as the program does.
bool startWindow(MainWindow& window, const QString& file, const QString& button = {});

/// Pins the things a GUI test must not inherit from the machine: the locale.
void pinEnvironment();

/// Points the user's data and settings folders (where the program keeps recovery files, recent
/// files and the window's geometry) at a fresh temporary folder for the rest of the process, so
/// that no test reads or writes the user's own. Must run before the application object is
/// created. Returns that folder.
QString isolateUserFolders();

/// Picks Qt's offscreen platform when there is no display (neither DISPLAY nor WAYLAND_DISPLAY)
/// and no platform was chosen, so a GUI test program also runs on its own on a headless machine.
/// Must run before the application object is created.
void useOffscreenWithoutDisplay();

} // namespace vantrel::test

/// QTEST_MAIN for the GUI tests: the same, after choosing the offscreen platform when there is
/// no display.
#define VANTREL_GUI_TEST_MAIN(TestObject)                                                          \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        vantrel::test::useOffscreenWithoutDisplay();                                               \
        vantrel::test::isolateUserFolders();                                                       \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
