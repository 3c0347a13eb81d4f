// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class QDialog;
class QWidget;

namespace vantrel {

/// One entry of a file dialog's type list: the text the user sees and the pattern it stands for.
struct FileFilter {
    QString description;
    QString pattern;
};

/// What a file dialog is asked to show.
struct FileDialogOptions {
    QString caption;
    /// Folder the dialog opens in; empty for the platform's choice.
    QString directory;
    /// File the dialog is pre-filled with; empty for none.
    QString selectedFile;
    std::vector<FileFilter> filters;
    /// Extension (without dot) added when the user types a name without one; empty for none.
    QString defaultSuffix;
    /// Whether a save dialog asks before replacing an existing file.
    bool confirmOverwrite = true;
};

/// The user's answer to a file dialog.
struct FileChoice {
    QString path;
    /// Position of the chosen type in FileDialogOptions::filters.
    int filterIndex = 0;
};

/// How a message presents itself.
enum class MessageKind { Information, Warning, Error };

/// Every dialog that the window and its views ask the user through: the platform's file and
/// colour dialogs, message boxes and questions, and the program's own modal dialogs. Tests put
/// their own answers in place of the real dialogs and get them synchronously, without an event
/// loop to wait on.
class DialogProvider {
public:
    virtual ~DialogProvider() = default;
    /// A message with an OK button.
    virtual void message(QWidget* parent, MessageKind kind, const QString& text) = 0;
    /// A question with the given buttons; returns the one chosen (`defaultButton` for Return).
    virtual QMessageBox::StandardButton question(QWidget* parent, const QString& text,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton) = 0;
    /// A question whose answers are the program's own words (`buttons`, left to right); returns
    /// the position of the one chosen. Return picks `defaultButton`, Escape `escapeButton`.
    virtual int choose(QWidget* parent, const QString& text, const QStringList& buttons,
                       int defaultButton, int escapeButton) = 0;
    /// Runs one of the program's own modal dialogs; returns its result code.
    virtual int exec(QDialog& dialog) = 0;
    /// A one-line text asked for in a small dialog; nothing when the user cancels.
    virtual std::optional<QString> askText(QWidget* parent, const QString& caption,
                                           const QString& prompt, const QString& initial,
                                           int maxLength) = 0;
    /// The chosen file, or nothing when the user cancels.
    virtual std::optional<FileChoice> openFile(QWidget* parent,
                                               const FileDialogOptions& options) = 0;
    virtual std::optional<FileChoice> saveFile(QWidget* parent,
                                               const FileDialogOptions& options) = 0;
    /// The chosen colour, or nothing when the user cancels. Any colour may be chosen; the
    /// colour-blind-safe palette is offered as the custom colours.
    virtual std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) = 0;
};

/// The desktop's own dialogs.
class StandardDialogs : public DialogProvider {
public:
    void message(QWidget* parent, MessageKind kind, const QString& text) override;
    QMessageBox::StandardButton question(QWidget* parent, const QString& text,
                                         QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton defaultButton) override;
    int choose(QWidget* parent, const QString& text, const QStringList& buttons, int defaultButton,
               int escapeButton) override;
    int exec(QDialog& dialog) override;
    std::optional<QString> askText(QWidget* parent, const QString& caption, const QString& prompt,
                                   const QString& initial, int maxLength) override;
    std::optional<FileChoice> openFile(QWidget* parent, const FileDialogOptions& options) override;
    std::optional<FileChoice> saveFile(QWidget* parent, const FileDialogOptions& options) override;
    std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) override;
};

/// Puts the colour-blind-safe palette into the first custom colours of the colour dialog, in the
/// order new actions are offered them. The desktop's dialog does so the first time it opens; the
/// other custom colours stay the user's.
void offerPaletteAsCustomColors();

/// The filter strings of a file dialog ("PNG Image [*.png] (*.png)").
QStringList qtFilters(const std::vector<FileFilter>& filters);

} // namespace vantrel
