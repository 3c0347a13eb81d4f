// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/pathwayfiledialog.h"

namespace vantrel {

// Preselects the current name; defaultSuffix turns a bare "plan" into "plan.pathway", and
// confirmOverwrite makes the dialog ask before an existing file is replaced.
FileDialogOptions pathwayFileDialogOptions(const QString& selectedFile)
{
    FileDialogOptions options;
    options.caption = QStringLiteral("Save Pathway File");
    options.selectedFile = selectedFile;
    options.filters = {{QStringLiteral("pathway files"), QStringLiteral("*.pathway")},
                       {QStringLiteral("all files"), QStringLiteral("*")}};
    options.defaultSuffix = QStringLiteral("pathway");
    options.confirmOverwrite = true;
    return options;
}

// Unlike the save options, it starts in a folder instead of preselecting a file, and asks nothing
// about overwriting, since nothing is replaced.
FileDialogOptions pathwayOpenDialogOptions(const QString& directory)
{
    FileDialogOptions options;
    options.caption = QStringLiteral("Open existing Pathway file");
    options.directory = directory;
    options.filters = {{QStringLiteral("pathway files"), QStringLiteral("*.pathway")},
                       {QStringLiteral("all files"), QStringLiteral("*")}};
    options.defaultSuffix = QStringLiteral("pathway");
    return options;
}

} // namespace vantrel
