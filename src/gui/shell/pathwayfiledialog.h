// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/dialogprovider.h"

namespace vantrel {

/// The save dialog of a project file: pathway files first, ".pathway" added to a bare name, a
/// question before an existing file is replaced.
FileDialogOptions pathwayFileDialogOptions(const QString& selectedFile);
/// The open dialog of a project file, opening in `directory` (the platform's choice when
/// empty).
FileDialogOptions pathwayOpenDialogOptions(const QString& directory = {});

} // namespace vantrel
