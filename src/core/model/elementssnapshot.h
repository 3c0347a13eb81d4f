// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/element.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

class ElementsList;
class XmlWriter;

/// Everything the file's elements section and lead times hold, copied from a list into a few
/// flat arrays: quick to take on the window's thread, and written out by any thread while the
/// list goes on changing. Saving writes through it too, so that what an autosave keeps is what a
/// save writes.
struct ElementsSnapshot {
    explicit ElementsSnapshot(const ElementsList& list);

    struct Row {
        std::int32_t id = 0;
        /// As the element holds it; a pathway element's written one is that of the action its
        /// seconds lead to, derived by the writer.
        Color storedColor = 0;
        double tippingPointValue = 0.0;
        std::int32_t yCoord = 0;
        std::int32_t predecessorId = -1;
        std::int32_t combinationSecondId = -1;
        CombinationType combinationType = CombinationType::None;
        std::int32_t tweakX = 0;
        std::int32_t tweakY = 0;
        double initialCosts = 0.0;
        double transferCosts = 0.0;
        /// As the element stores them; a pathway element's written ones are summed from its
        /// parts by the writer.
        double storedRecurrentCosts = 0.0;
        double coBenefits = 0.0;
        std::int32_t score1 = 0;
        std::int32_t score2 = 0;
        std::int32_t score3 = 0;
        bool dimmed = false;
        std::int32_t leadTime = 0;
        /// Rows of the element it follows and of its second, found as the element finds them;
        /// -1 for none.
        int predecessorRow = -1;
        int secondRow = -1;
        /// Where the caption lies in `captions`.
        std::size_t captionStart = 0;
        std::size_t captionLength = 0;
    };

    PathwayType pathwayType = PathwayType::ConditionBased;
    std::vector<std::string> columnCaptions;
    std::vector<Color> columnColors;
    std::int32_t beginYear = 0;
    std::int32_t endYear = 0;
    std::int32_t currentElementId = -1;
    std::vector<Row> rows;
    /// Every caption, one after another.
    std::string captions;
    /// The tipping years of a time-based project, a row's columns one after another.
    std::vector<std::int32_t> tippingYears;

    std::string_view caption(const Row& row) const
    {
        return std::string_view(captions).substr(row.captionStart, row.captionLength);
    }
};

/// Writes the elements section ("pathways") of a project file.
void writeElementsSection(XmlWriter& xml, const ElementsSnapshot& elements);

} // namespace vantrel
