// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/widgetsupport.h"

#include "project/atomicfile.h"
#include "project/filenames.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

namespace vantrel {

QIcon bundledIcon(const QString& name)
{
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(name));
}

QIcon themeIcon(const QString& themeName, const QString& bundledName)
{
    return QIcon::fromTheme(themeName, bundledIcon(bundledName));
}

QValidator::State XmlTextValidator::validate(QString& input, int&) const
{
    for (const QChar c : input) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF)
            return Invalid;
    }
    return Acceptable;
}

QPushButton* sideButton(const QString& text, const char* name)
{
    auto* button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(name));
    // Return presses it while it has the focus, as Space does; from a field Return reaches OK.
    button->setAutoDefault(true);
    return button;
}

QDialogButtonBox* okCancelButtons(QDialog* dialog)
{
    // Made the dialog's own at once, so that OK is its default before any button that takes
    // the focus (and Return with it) is shown.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

std::optional<ExportTarget> askExportFile(DialogProvider& dialogs, QWidget* parent,
                                          QString& initialDir, FileDialogOptions options,
                                          const std::vector<std::string>& extensions)
{
    options.directory = initialDir;
    options.confirmOverwrite = true;
    const auto choice = dialogs.saveFile(parent, options);
    if (!choice)
        return std::nullopt;
    initialDir = QFileInfo(choice->path).absolutePath();

    const ExportName name = exportFileName(QFile::encodeName(choice->path).toStdString(),
                                           choice->filterIndex, extensions);
    ExportTarget target{QFile::decodeName(QByteArray::fromStdString(name.path)), name.format};
    // The dialog asked about the name the user chose; a different file that the final name hits
    // would otherwise be replaced without a word (and some desktops' dialogs never ask).
    if (target.path != choice->path && QFileInfo::exists(target.path) &&
        dialogs.question(parent,
                         QStringLiteral("%1 already exists.\nDo you want to replace it?")
                             .arg(QFileInfo(target.path).fileName()),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return std::nullopt;
    return target;
}

void exportCsvFile(DialogProvider& dialogs, QWidget* parent, QString& initialDir,
                   const ByteProducer& produce)
{
    FileDialogOptions options;
    options.caption = QStringLiteral("Export grid as csv file");
    options.directory = initialDir;
    options.filters = {{QStringLiteral("CSV files"), QStringLiteral("*.csv")}};
    options.defaultSuffix = QStringLiteral("csv");
    options.confirmOverwrite = true;
    const auto choice = dialogs.saveFile(parent, options);
    if (!choice)
        return;
    initialDir = QFileInfo(choice->path).absolutePath();
    // Streamed to the file, so that a large grid is never held whole.
    runReportingErrors(dialogs, parent, [&] {
        writeFileAtomically(QFile::encodeName(choice->path).toStdString(), produce);
    });
}

} // namespace vantrel
