// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/elementedits.h"
#include "model/elementid.h"

#include <QObject>
#include <initializer_list>
#include <vector>

namespace vantrel {

/// What one step did to a project, exactly as far as the views need to know it to redraw: one
/// part per kind of thing it changed. A step that deletes a tipping-time column, say, announces
/// the column, its companion scenario and the cost columns based on it in one change, so that a
/// view hears of the step once.
struct ProjectChange {
    enum class Kind {
        /// Fields of existing elements: `ids`, `fields`.
        ElementFields,
        /// Elements put into the list: `ids`, and `positions` where they now stand.
        ElementsInserted,
        /// Elements taken out of the list: `ids`, and `positions` where they stood.
        ElementsRemoved,
        /// An element moved in the list: `ids` (one) and `positions` from, then to.
        ElementsMoved,
        /// The map's settings.
        MapSettings,
        /// Scenarios (`positions`): their names, colours, values or economic parameters, or the
        /// scenarios themselves when `shape` says they were inserted or removed.
        Scenarios,
        /// The begin and end year; scenario series are reshaped with it.
        Timeframe,
        /// Tipping-time columns (`positions`) of a time-based project: caption and colour, or
        /// the columns themselves.
        Columns,
        /// Calculated cost columns (`positions`).
        CostColumns,
        /// The benefit curve.
        Benefits,
        /// Scores of elements: `ids`, `fields`.
        Scores,
        /// Another project took the place of the one shown.
        ProjectReplaced,
    };

    /// For scenarios, columns and cost columns: whether the numbered things changed in place or
    /// were inserted or removed (so that the positions after them shift).
    enum class Shape { InPlace, Inserted, Removed };

    struct Part {
        Kind kind = Kind::ElementFields;
        Shape shape = Shape::InPlace;
        std::vector<ElementId> ids;
        std::vector<FieldRef> fields;
        std::vector<int> positions;
    };

    std::vector<Part> parts;

    ProjectChange() = default;
    explicit ProjectChange(Part part) { parts.push_back(std::move(part)); }
    /// A change of one kind that names nothing in particular.
    static ProjectChange of(Kind kind)
    {
        return ProjectChange(Part{kind, Shape::InPlace, {}, {}, {}});
    }
    /// A change of numbered things (scenarios, columns, cost columns) at `positions`.
    static ProjectChange of(Kind kind, Shape shape, std::vector<int> positions)
    {
        return ProjectChange(Part{kind, shape, {}, {}, std::move(positions)});
    }
    /// Appends another part.
    ProjectChange& with(Part part)
    {
        parts.push_back(std::move(part));
        return *this;
    }

    /// Whether the step changed something of this kind (any of them when several are given).
    bool has(Kind kind) const;
    bool hasAny(std::initializer_list<Kind> kinds) const;
    /// The part of a kind; none when the step changed nothing of it.
    const Part* part(Kind kind) const;
    /// Whether the step changed this field of an element (or a score).
    bool concerns(ElementField field) const;
    /// Whether the step changed anything about elements: their fields, scores or the list.
    bool touchesElements() const;
    /// Whether the list of elements itself changed: elements inserted, removed or moved, or
    /// another project.
    bool reshapesList() const;
};

/// Says after every do and undo what changed in the project. Views redraw themselves from the
/// project when they hear it; nobody pushes redraws at another view.
class Notifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void announce(const ProjectChange& change) { emit changed(change); }

signals:
    void changed(const vantrel::ProjectChange& change);
};

} // namespace vantrel
