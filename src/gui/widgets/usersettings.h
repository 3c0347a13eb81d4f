// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

class QSettings;

namespace vantrel {

/// Where the program keeps what it remembers between runs: the recent files, the window's
/// geometry and the splitters' positions. Projects keep everything else in their own files.
std::unique_ptr<QSettings> userSettings();

} // namespace vantrel
