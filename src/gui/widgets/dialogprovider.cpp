// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/dialogprovider.h"

#include "map/palette.h"
#include "qpaintersurface.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>

namespace vantrel {

// Implements the program's dialog calls on Qt: file choosers, message boxes, a choice among
// buttons, a text prompt and a colour picker. Each runs modally and, when the user cancels,
// returns an empty optional or a fallback index. qtFilters turns the program's filter list into Qt
// name-filter strings, and runFileDialog holds the setup that open and save share. The first
// colour request loads the colour-blind-safe palette into the colour dialog's custom colours.
QStringList qtFilters(const std::vector<FileFilter>& filters)
{
    QStringList result;
    // For example, the description "Text" with the pattern "*.txt" gives "Text (*.txt)".
    for (const FileFilter& f : filters)
        result << QStringLiteral("%1 (%2)").arg(f.description, f.pattern);
    return result;
}

namespace {

std::optional<FileChoice> runFileDialog(QWidget* parent, const FileDialogOptions& options,
                                        QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, options.caption, options.directory);
    dialog.setAcceptMode(mode);
    // Opening needs a file that exists; saving accepts any name, a new one included.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    const QStringList filters = qtFilters(options.filters);
    dialog.setNameFilters(filters);
    if (!options.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(options.defaultSuffix);
    // The option is negated: with confirmOverwrite true, Qt still asks before overwriting.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !options.confirmOverwrite);
    if (!options.selectedFile.isEmpty())
        dialog.selectFile(options.selectedFile);
    // Cancel, or an accept with no file selected, gives nullopt.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    FileChoice choice;
    choice.path = dialog.selectedFiles().constFirst();
    // indexOf gives -1 when the chosen filter matches none of the listed strings, for example when
    // no filters were given; max turns that into 0, so filterIndex is never negative.
    choice.filterIndex =
        std::max(0, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())));
    return choice;
}

} // namespace

std::optional<FileChoice> StandardDialogs::openFile(QWidget* parent,
                                                    const FileDialogOptions& options)
{
    return runFileDialog(parent, options, QFileDialog::AcceptOpen);
}

std::optional<FileChoice> StandardDialogs::saveFile(QWidget* parent,
                                                    const FileDialogOptions& options)
{
    return runFileDialog(parent, options, QFileDialog::AcceptSave);
}

void StandardDialogs::message(QWidget* parent, MessageKind kind, const QString& text)
{
    const QString title = QStringLiteral("Vantrel");
    switch (kind) {
    case MessageKind::Information:
        QMessageBox::information(parent, title, text);
        break;
    case MessageKind::Warning:
        QMessageBox::warning(parent, title, text);
        break;
    case MessageKind::Error:
        QMessageBox::critical(parent, title, text);
        break;
    }
}

QMessageBox::StandardButton StandardDialogs::question(QWidget* parent, const QString& text,
                                                      QMessageBox::StandardButtons buttons,
                                                      QMessageBox::StandardButton defaultButton)
{
    return QMessageBox::question(parent, QStringLiteral("Vantrel"), text, buttons, defaultButton);
}

int StandardDialogs::choose(QWidget* parent, const QString& text, const QStringList& buttons,
                            int defaultButton, int escapeButton)
{
    // The box starts with no buttons, so only the caller's buttons appear, in order, and their
    // positions are the indices returned.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Vantrel"), text, QMessageBox::NoButton,
                    parent);
    QList<QAbstractButton*> added;
    for (int i = 0; i < buttons.size(); ++i)
        added << box.addButton(buttons.at(i), i == escapeButton ? QMessageBox::RejectRole
                                                                : QMessageBox::AcceptRole);
    // An index outside the list, such as -1, sets no default; the same holds for the escape
    // button.
    if (defaultButton >= 0 && defaultButton < added.size())
        box.setDefaultButton(static_cast<QPushButton*>(added.at(defaultButton)));
    if (escapeButton >= 0 && escapeButton < added.size())
        box.setEscapeButton(added.at(escapeButton));
    box.exec();
    const auto chosen = added.indexOf(box.clickedButton());
    // When no listed button was clicked, the escape index is returned, even when it is -1 or out
    // of range.
    return chosen >= 0 ? static_cast<int>(chosen) : escapeButton;
}

int StandardDialogs::exec(QDialog& dialog)
{
    return dialog.exec();
}

std::optional<QString> StandardDialogs::askText(QWidget* parent, const QString& caption,
                                                const QString& prompt, const QString& initial,
                                                int maxLength)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(initial);
    // The length limit is set on the dialog's own line edit, found as a child; if none is found,
    // the text length is not limited.
    if (auto* edit = dialog.findChild<QLineEdit*>())
        edit->setMaxLength(maxLength);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

void offerPaletteAsCustomColors()
{
    // Palette entries fill the custom-colour slots in order, starting at slot 0.
    int slot = 0;
    for (const PaletteColor& entry : ColorBlindSafePalette)
        QColorDialog::setCustomColor(slot++, toQColor(entry.color));
}

std::optional<QColor> StandardDialogs::chooseColor(QWidget* parent, const QColor& initial)
{
    // Once only: custom colours the user changes later in the session stay as they are.
    static const bool offered = (offerPaletteAsCustomColors(), true);
    (void)offered;
    const QColor color = QColorDialog::getColor(initial, parent);
    // getColor returns an invalid colour when the user cancels, and that is reported as nullopt.
    if (!color.isValid())
        return std::nullopt;
    return color;
}

} // namespace vantrel
