// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/elementedits.h"

#include <QObject>
#include <cstdint>
#include <vector>

namespace vantrel {

/// What one step did to a project, as the views need to know it to redraw.
struct ProjectChange {
    enum class Kind {
        /// Fields of existing elements, by ID.
        ElementFields,
        ElementsInserted,
        ElementsRemoved,
        /// Elements changed places in the list.
        ElementsMoved,
        MapSettings,
        Scenarios,
        Columns,
        Costs,
        Scores,
        /// Another project took the place of the one shown.
        ProjectReplaced,
    };
    Kind kind = Kind::ElementFields;
    /// The elements concerned, by ID.
    std::vector<std::int32_t> ids;
    /// The fields changed, for ElementFields.
    std::vector<FieldRef> fields;

    bool concerns(ElementField field) const;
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
