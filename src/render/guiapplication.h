// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace vantrel {

/// Fonts and painting need a GUI application; a process without one (the command-line tool, a
/// script) gets one here, offscreen unless QT_QPA_PLATFORM says otherwise. Safe to call again
/// and from any thread.
void ensureGuiApplication();

} // namespace vantrel
