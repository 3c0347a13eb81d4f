// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editsession.h"
#include "model/filetext.h"
#include "project/bytesink.h"
#include "widgets/dialogprovider.h"

#include <QColor>
#include <QIcon>
#include <QString>
#include <QValidator>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QDialog;
class QDialogButtonBox;
class QPushButton;
class QWidget;

namespace vantrel {

/// An icon of the desktop's theme, or the bundled one of the same name when the theme has none.
QIcon themeIcon(const QString& themeName, const QString& bundledName);
/// A bundled icon.
QIcon bundledIcon(const QString& name);

inline QString toQString(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}
inline std::string toStdString(const QString& text)
{
    return text.toStdString();
}

/// A colour chosen in Qt as a project colour (the inverse of toQColor of the render layer).
inline Color fromQColor(const QColor& color)
{
    return rgb(color.red(), color.green(), color.blue());
}

/// Refuses text holding characters that a project file cannot keep (control characters other
/// than tab, line feed and carriage return, U+FFFE, U+FFFF), typed or pasted.
class XmlTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};

/// A button beside a dialog's fields: Return presses it while it has the focus, and reaches OK
/// from the fields.
QPushButton* sideButton(const QString& text, const char* name);

/// The OK and Cancel buttons of a dialog, in the platform's order: OK is the default, so Enter
/// confirms and Escape cancels.
QDialogButtonBox* okCancelButtons(QDialog* dialog);

/// Where an export goes: the final file name and the position of its format among the offered
/// ones.
struct ExportTarget {
    QString path;
    int format = 0;
};

/// Asks for the file of an export (`options` with one filter per offered format, opening in
/// `initialDir`) and decides the final name from the extension typed and the filter chosen
/// (`extensions`, with their dots, in filter order; see exportFileName). When the final name is
/// not the one the dialog asked about and a file has it, asks before replacing that file.
/// `initialDir` goes out as the chosen file's folder once the user confirms a name. Nothing when
/// the user cancels.
std::optional<ExportTarget> askExportFile(DialogProvider& dialogs, QWidget* parent,
                                          QString& initialDir, FileDialogOptions options,
                                          const std::vector<std::string>& extensions);

/// Asks for a CSV file ("Export grid as csv file", opening in `initialDir`) and streams the
/// bytes `produce` makes into it; `initialDir` goes out as the chosen file's folder. Cancelling
/// changes nothing; a file that cannot be written is reported.
void exportCsvFile(DialogProvider& dialogs, QWidget* parent, QString& initialDir,
                   const ByteProducer& produce);

/// Runs a user command, showing the message of anything it throws through `dialogs` instead of
/// letting the error escape into the event loop. Returns whether the command finished.
template <typename Command>
bool runReportingErrors(DialogProvider& dialogs, QWidget* parent, Command&& command)
{
    try {
        command();
        return true;
    } catch (const std::exception& e) {
        dialogs.message(parent, MessageKind::Error, QString::fromUtf8(e.what()));
    }
    return false;
}

/// What became of a command made by a `create` that may refuse.
enum class PushOutcome { Pushed, NothingToDo, Refused };

/// Pushes the command of such a result onto the session's history; a refusal is shown instead
/// (through `dialogs`, when given) and nothing changes.
template <typename Result>
PushOutcome pushOrShow(EditSession& session, DialogProvider* dialogs, QWidget* parent,
                       Result result)
{
    if (result.refused()) {
        if (dialogs)
            dialogs->message(parent, MessageKind::Warning, result.refusal);
        return PushOutcome::Refused;
    }
    if (!result.command)
        return PushOutcome::NothingToDo;
    session.push(result.command.release());
    return PushOutcome::Pushed;
}

} // namespace vantrel
