// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "costs/costbenefitdetail.h"
#include "widgets/widgetsupport.h"

#include <QString>
#include <utility>

namespace vantrel {

/// A value of the cost screens' tables: two decimals, empty when it is not defined.
inline QString twoDecimals(double value)
{
    return toQString(costbenefitdetail::cellText(value));
}

/// An axis range to draw: a range of one value (or none) has no length to draw in, so it gets
/// `margin` on either side of its lower end.
inline std::pair<double, double> drawableRange(double lo, double hi, double margin)
{
    if (hi > lo)
        return {lo, hi};
    return {lo - margin, lo + margin};
}

} // namespace vantrel
