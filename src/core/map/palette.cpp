// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/palette.h"

#include "map/colortorgb.h"
#include "model/elementslist.h"

#include <algorithm>
#include <vector>

namespace vantrel {

std::optional<Color> firstUnusedPaletteColor(const ElementsList& list)
{
    // Only actions own a colour; a pathway element shows its actions' colours.
    std::vector<Color> used;
    for (int i = 0; i < list.count(); ++i) {
        const Element& e = list.elements(i);
        if (e.isPrimaryElement())
            used.push_back(colorToRgb(e.myColor()));
    }
    for (const PaletteColor& entry : ColorBlindSafePalette)
        if (std::find(used.begin(), used.end(), entry.color) == used.end())
            return entry.color;
    return std::nullopt;
}

} // namespace vantrel
