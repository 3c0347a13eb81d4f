// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vantrel {

/// Values that elements derive from their parts (predecessor and second), walked without
/// recursion, each shared part found once: the walk that elements use for their own values, and
/// sums over elements held as positions 0..n-1, where `leaf(i)` is the value of an element that
/// has no parts (an action), `parts(i)` the positions of an element's two parts (-1 for none),
/// and `loop(i)` the value of a part met again on the way down, which closes a circle of links.
namespace partsfold {

using Parts = std::array<int, 2>;

/// A part that is not there counts 0, as Element's walk has it.
inline double combine(const std::array<double, 2>& v)
{
    return v[0] + v[1];
}

/// A value an element derives from its parts, walked from `root` without recursion, each shared
/// part once: chains as long as the list cannot exhaust the stack, and trees that share parts are
/// not walked exponentially. `parts(node)` gives a node's two parts, `present(part)` whether a
/// part is there, `leaf(node)` the value of a node that has no parts to walk, `loop(node)` the
/// value of a part met again on the way down (a circle of links, cut where this walk meets it)
/// and `combine` a node's value from its parts' (none for a part that is not there). Elements
/// walk their own values with it; the sums below walk positions.
template <class V, class Node, class PartsOf, class Present, class Leaf, class Loop, class Combine>
V walk(Node root, const PartsOf& parts, const Present& present, const Leaf& leaf, const Loop& loop,
       const Combine& combine)
{
    if (const std::optional<V> v = leaf(root))
        return *v;
    struct Frame {
        Node node;
        std::array<Node, 2> parts;
        int next = 0;
        std::array<std::optional<V>, 2> values{};
    };
    std::unordered_map<Node, V> memo;
    std::unordered_set<Node> onPath{root};
    std::vector<Frame> stack{{root, parts(root)}};
    while (true) {
        Frame& f = stack.back();
        if (f.next < 2) {
            const auto i = static_cast<std::size_t>(f.next++);
            const Node p = f.parts[i];
            if (!present(p))
                continue;
            if (const std::optional<V> v = leaf(p))
                f.values[i] = *v;
            else if (const auto it = memo.find(p); it != memo.end())
                f.values[i] = it->second;
            else if (onPath.count(p))
                f.values[i] = loop(p);
            else {
                onPath.insert(p);
                stack.push_back({p, parts(p)});
            }
            continue;
        }
        const V value = combine(f.values);
        const Node done = f.node;
        stack.pop_back();
        if (stack.empty())
            return value;
        onPath.erase(done);
        memo.emplace(done, value);
        Frame& up = stack.back();
        up.values[static_cast<std::size_t>(up.next - 1)] = value;
    }
}

/// The sum for one element at a position, walked from it (see walk).
template <class PartsOf, class Leaf, class Loop>
double foldFrom(int root, const PartsOf& parts, const Leaf& leaf, const Loop& loop)
{
    return walk<double>(
        root, parts, [](int p) { return p >= 0; }, leaf, loop,
        [](const std::array<std::optional<double>, 2>& v) {
            return combine({v[0].value_or(0.0), v[1].value_or(0.0)});
        });
}

/// The sums of all n elements in one pass that finds each shared part once. An element whose
/// parts lead into a circle of links has a sum that depends on where a walk begins, so those
/// elements alone are walked again from themselves (foldFrom), as each answers alone;
/// `circle`, when given, tells whether there were any.
template <class PartsOf, class Leaf, class Loop>
std::vector<double> foldAll(int n, const PartsOf& parts, const Leaf& leaf, const Loop& loop,
                            bool* circle = nullptr)
{
    const auto at = [](auto& v, int i) -> auto&
    {
        return v[static_cast<std::size_t>(i)];
    };
    std::vector<double> value(static_cast<std::size_t>(n), 0.0);
    enum State : char { Unseen, OnPath, Done };
    std::vector<State> state(static_cast<std::size_t>(n), Unseen);
    /// Reaches a circle: the sum found here is not the element's own.
    std::vector<char> tainted(static_cast<std::size_t>(n), 0);
    struct Frame {
        int index;
        Parts parts;
        int next = 0;
        std::array<double, 2> values{0.0, 0.0};
        bool tainted = false;
    };
    bool circular = false;
    std::vector<Frame> stack;
    for (int root = 0; root < n; ++root) {
        if (at(state, root) == Done)
            continue;
        if (const std::optional<double> v = leaf(root)) {
            at(value, root) = *v;
            at(state, root) = Done;
            continue;
        }
        stack.push_back({root, parts(root)});
        at(state, root) = OnPath;
        while (!stack.empty()) {
            Frame& f = stack.back();
            if (f.next < 2) {
                const int i = f.next++;
                const int p = f.parts[static_cast<std::size_t>(i)];
                if (p < 0)
                    continue;
                if (const std::optional<double> v = leaf(p)) {
                    f.values[static_cast<std::size_t>(i)] = *v;
                } else if (at(state, p) == Done) {
                    f.values[static_cast<std::size_t>(i)] = at(value, p);
                    f.tainted = f.tainted || at(tainted, p);
                } else if (at(state, p) == OnPath) {
                    f.values[static_cast<std::size_t>(i)] = loop(p);
                    f.tainted = true;
                    circular = true;
                } else {
                    at(state, p) = OnPath;
                    stack.push_back({p, parts(p)});
                }
                continue;
            }
            const double sum = combine(f.values);
            const int done = f.index;
            const bool doneTainted = f.tainted;
            stack.pop_back();
            at(value, done) = sum;
            at(state, done) = Done;
            at(tainted, done) = doneTainted;
            if (!stack.empty()) {
                Frame& up = stack.back();
                up.values[static_cast<std::size_t>(up.next - 1)] = sum;
                up.tainted = up.tainted || doneTainted;
            }
        }
    }
    if (circle)
        *circle = circular;
    for (int i = 0; circular && i < n; ++i)
        if (at(tainted, i))
            at(value, i) = foldFrom(i, parts, leaf, loop);
    return value;
}

/// Every element's recurrent costs, as Element::recurrentCosts gives them: an action's are its
/// own (`stored(i)`), a pathway element's those of its parts, a sequence's its second's only.
/// `predecessor(i)` and `second(i)` are the parts' positions (-1 for none); a part met again
/// in a circle of links counts its stored costs.
template <class IsAction, class IsSequence, class Predecessor, class Second, class Stored>
std::vector<double> recurrentCosts(int n, const IsAction& isAction, const IsSequence& isSequence,
                                   const Predecessor& predecessor, const Second& second,
                                   const Stored& stored, bool* circle = nullptr)
{
    return foldAll(
        n,
        [&](int i) {
            if (isSequence(i))
                return Parts{second(i), -1};
            return Parts{predecessor(i), second(i)};
        },
        [&](int i) -> std::optional<double> {
            if (isAction(i))
                return stored(i);
            return std::nullopt;
        },
        stored, circle);
}

} // namespace partsfold
} // namespace vantrel
