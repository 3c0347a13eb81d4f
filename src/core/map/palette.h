// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/filetext.h"

#include <array>
#include <optional>

namespace vantrel {

class ElementsList;

/// A named colour of the palette.
struct PaletteColor {
    const char* name;
    Color color;
};

/// The Okabe-Ito colours, which people with the common forms of colour blindness can still tell
/// apart, in the order new actions are offered them. Black, first in Okabe and Ito's own list,
/// comes last here: the map draws its tipping-point bars, station rings and axes in black, and a
/// black line would swallow its own bars and rings.
inline constexpr std::array<PaletteColor, 8> ColorBlindSafePalette{{
    {"orange", rgb(0xE6, 0x9F, 0x00)},
    {"sky blue", rgb(0x56, 0xB4, 0xE9)},
    {"bluish green", rgb(0x00, 0x9E, 0x73)},
    {"yellow", rgb(0xF0, 0xE4, 0x42)},
    {"blue", rgb(0x00, 0x72, 0xB2)},
    {"vermillion", rgb(0xD5, 0x5E, 0x00)},
    {"reddish purple", rgb(0xCC, 0x79, 0xA7)},
    {"black", rgb(0x00, 0x00, 0x00)},
}};

/// The colour proposed for a new action: the first palette colour that no action of `list`
/// (the current situation included) paints with yet; nothing when every one is taken.
std::optional<Color> firstUnusedPaletteColor(const ElementsList& list);

} // namespace vantrel
