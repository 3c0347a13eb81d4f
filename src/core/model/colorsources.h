// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <vector>

namespace vantrel {

/// Whose colour each of n elements (positions 0..n-1) shows. A pathway element shows the colour
/// of the end of its walk along seconds: an action, or the element whose second is missing; a
/// walk that runs into a circle of seconds has no end, and its element shows its own colour.
/// `second(i)` is the position of element i's second, -1 where it has none or the second is
/// not there; `isAction(i)` whether element i is an action. Walks share their tails, so each
/// element is visited once, whatever the links.
template <class Second, class IsAction>
std::vector<int> colorSources(std::size_t n, const Second& second, const IsAction& isAction)
{
    constexpr int Unseen = -1;
    constexpr int OnWalk = -2;
    constexpr int Circle = -3;
    std::vector<int> end(n, Unseen);
    std::vector<std::size_t> walk;
    for (std::size_t i = 0; i < n; ++i) {
        walk.clear();
        std::size_t at = i;
        int found = Unseen;
        while (found == Unseen) {
            if (end[at] == OnWalk) {
                found = Circle;
            } else if (end[at] != Unseen) {
                found = end[at];
            } else if (isAction(at) || second(at) < 0) {
                found = static_cast<int>(at);
                end[at] = found;
            } else {
                end[at] = OnWalk;
                walk.push_back(at);
                at = static_cast<std::size_t>(second(at));
            }
        }
        for (const std::size_t w : walk)
            end[w] = found;
    }
    for (std::size_t i = 0; i < n; ++i)
        if (end[i] == Circle)
            end[i] = static_cast<int>(i);
    return end;
}

} // namespace vantrel
