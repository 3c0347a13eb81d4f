// SPDX-License-Identifier: GPL-3.0-or-later
#include "scriptproject.h"

#include "actions/actiontable.h"
#include "map/elementproperties.h"
#include "project/project.h"
#include "scenarios/scenariotable.h"

#include <algorithm>
#include <stdexcept>

namespace vantrel::python {

// Wraps a loaded project in an edit session for scripts, and turns a script's named field edits
// into the checked FieldEdit list that the session applies. The constructor hands the project to a
// new EditSession and removes every connection from the undo stack's cleanChanged signal to that
// session. element() looks an element up by ID and turns a miss into std::out_of_range.
// checkedEdits sends each edit down one of three paths by its name: action-table fields go through
// the table's parser, "row" goes through the map-properties parser, and colour, dimmed and the
// shifts are compared directly.
ScriptProject::ScriptProject(std::unique_ptr<Project> project, std::optional<std::string> path)
    : m_session(std::make_unique<EditSession>(std::move(project))), m_path(std::move(path))
{
    // A script never watches for unsaved work, and it may use the project from any thread:
    // without this one connection no signal is ever queued for a thread that runs no event
    // loop. The dirty flags follow the history as before, through `isModified`.
    QObject::disconnect(&m_session->undoStack(), &QUndoStack::cleanChanged, m_session.get(),
                        nullptr);
}

const Element& ScriptProject::element(std::int32_t id) const
{
    // A null result means no element has this ID; for ID 42 the message reads "There is no element
    // with ID 42."
    const Element* element = project().elements().findElement(id);
    if (!element)
        throw std::out_of_range("There is no element with ID " + std::to_string(id) + ".");
    return *element;
}

namespace {

// Names the element at the front of each refusal: a caption "Dike" on ID 3 gives "Dike" (ID 3),
// and an element without a caption gives Element 3.
std::string label(const Element& element)
{
    return element.caption().empty()
               ? "Element " + std::to_string(element.id())
               : "\"" + element.caption() + "\" (ID " + std::to_string(element.id()) + ")";
}

/// The action-table column a typed field is edited in; none for fields of the map's
/// properties or those not typed.
std::optional<actiontable::ColumnRef> tableColumn(const ScriptEdit& edit)
{
    using actiontable::Column;
    // Python names of the fields that have an action-table column. A name not listed here falls
    // through to the "row" and plain-field branches of checkedEdits. The edit's column index
    // travels with every match, and it stays -1 unless the script set it.
    static const std::pair<const char*, Column> columns[] = {
        {"caption", Column::Caption},
        {"kind", Column::Type},
        {"tipping_point", Column::TippingCondition},
        {"tipping_year", Column::TimeColumn},
        {"initial_costs", Column::InitialCosts},
        {"transfer_costs", Column::TransferCosts},
        {"recurrent_costs", Column::RecurrentCosts},
        {"co_benefits", Column::CoBenefits},
        {"lead_time", Column::LeadTime},
    };
    for (const auto& [name, column] : columns)
        if (edit.name == name)
            return actiontable::ColumnRef{column, edit.column};
    return std::nullopt;
}

} // namespace

// Each edit is parsed against the element as it stands now, not as earlier edits in the list would
// leave it. So two edits of one field both come back if each differs from the current value.
std::vector<FieldEdit> checkedEdits(const Element& element, const std::vector<ScriptEdit>& edits)
{
    std::vector<FieldEdit> result;
    for (const ScriptEdit& edit : edits) {
        // refuse always throws, so no code after a call to it runs; that is why the refusals below
        // need no else branches.
        const auto refuse = [&](const std::string& why) {
            throw EditRefused(label(element) + ", " + edit.name + ": " + why);
        };
        FieldEdit field;
        std::string refusal;
        bool changed = false;
        if (const auto column = tableColumn(edit)) {
            if (!actiontable::isEditable(element, *column)) {
                // A tipping year gets its own message, worded by the project's pathway type. Every
                // other refused column falls through to the general message at the next step.
                if (edit.name == "tipping_year")
                    refuse("there is no tipping-time column " + std::to_string(edit.column) +
                           (element.elementsList().pathwayType() == PathwayType::TimeBased
                                ? "."
                                : " in a condition-based project."));
                // Picks the reason from what the element is: a primary element (an action) lacks
                // pathway-only fields, a tipping point is refused in a time-based project, and any
                // other field is derived from the element's parts.
                refuse(element.isPrimaryElement()
                           ? "an action has no such field; it belongs to pathway elements."
                       : edit.name == "tipping_point"
                           ? "a time-based project keeps tipping years, not conditions."
                           : "a pathway element takes it from its parts.");
            }
            // The caption and the kind are texts in the table as well.
            const auto parsed = actiontable::parseText(element, *column, edit.text.value_or(""),
                                                       field, {}, &refusal);
            // With no reason from the parser, the text itself is quoted: "abc" gives "abc" is not
            // a value of this field.
            if (parsed == actiontable::EditResult::Refused)
                refuse(refusal.empty()
                           ? "\"" + edit.text.value_or("") + "\" is not a value of this field."
                           : refusal);
            // A value parsed equal to the current one counts as unchanged, and the check at the
            // end drops it.
            changed = parsed == actiontable::EditResult::Changed;
        } else if (edit.name == "row") {
            // "row" is the element's y coordinate, checked by the map-properties parser with index
            // -1.
            const auto parsed =
                elementproperties::parseText(element, elementproperties::Kind::YCoord, -1,
                                             edit.text.value_or(""), field, {}, &refusal);
            if (parsed == elementproperties::EditResult::Refused)
                refuse(refusal.empty() ? "a row is a whole number." : refusal);
            changed = parsed == elementproperties::EditResult::Changed;
        } else {
            static const std::pair<const char*, ElementField> plain[] = {
                {"color", ElementField::MyColor},
                {"dimmed", ElementField::Dimmed},
                {"shift_x", ElementField::TweakX},
                {"shift_y", ElementField::TweakY},
            };
            const auto* found = std::find_if(std::begin(plain), std::end(plain),
                                             [&](const auto& p) { return edit.name == p.first; });
            // An unknown name is refused, and so is a plain field given only as text: both get "no
            // such field."
            if (found == std::end(plain) || !edit.value)
                refuse("no such field.");
            // The colour follows the action table's rule for its Color column.
            if (found->second == ElementField::MyColor &&
                !actiontable::isEditable(element, {actiontable::Column::Color, -1}))
                refuse("a pathway element shows the colour of its second action.");
            field = FieldEdit{{found->second, -1}, *edit.value};
            // A plain value equal to the current one makes no edit.
            changed = fieldValue(element, field.ref) != *edit.value;
        }
        // Only edits that change something are returned; when none does, the list is empty.
        if (changed)
            result.push_back(std::move(field));
    }
    return result;
}

} // namespace vantrel::python
