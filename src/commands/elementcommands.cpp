// SPDX-License-Identifier: GPL-3.0-or-later
#include "elementcommands.h"

#include "project/project.h"

#include <algorithm>
#include <atomic>

namespace vantrel {

namespace {

/// Commands of one kind that may merge share this id.
constexpr int FieldGestureId = 1;

// Provides undoable element edits: setting fields, adding, removing and moving one element. Each
// factory checks the current project and returns null when there is nothing to do, so only real
// changes reach the undo stack. Each command keeps just enough to swap states (old and new field
// values, a list position, a copy of the element's data). Every command announces its change
// through the session's notifier with the element's ID, and refsOf and onlyScores shape the field
// announcement.
std::vector<FieldRef> refsOf(const std::vector<FieldEdit>& edits)
{
    std::vector<FieldRef> refs;
    refs.reserve(edits.size());
    for (const FieldEdit& e : edits)
        refs.push_back(e.ref);
    return refs;
}

bool onlyScores(const std::vector<FieldEdit>& edits)
{
    return std::all_of(edits.begin(), edits.end(), [](const FieldEdit& e) {
        return e.ref.field == ElementField::Score1 || e.ref.field == ElementField::Score2 ||
               e.ref.field == ElementField::Score3;
    });
}

} // namespace

SetElementFieldsCommand* SetElementFieldsCommand::create(EditSession& session, ElementId elementId,
                                                         std::vector<FieldEdit> edits,
                                                         const QString& text, int gesture)
{
    const Element* element = session.project().elements().findElement(elementId);
    if (!element)
        return nullptr;
    std::vector<FieldEdit> oldValues;
    std::vector<FieldEdit> newValues;
    for (FieldEdit& edit : edits) {
        // Each edit is compared with the element's current value; unchanged edits are dropped, and
        // every kept edit has its old value at the same index in oldValues.
        FieldValue old = fieldValue(*element, edit.ref);
        if (old == edit.value)
            continue;
        oldValues.push_back(FieldEdit{edit.ref, std::move(old)});
        newValues.push_back(std::move(edit));
    }
    // Null when every edit already matches, so no empty step is pushed.
    if (newValues.empty())
        return nullptr;
    return new SetElementFieldsCommand(session, elementId, std::move(oldValues),
                                       std::move(newValues), text, gesture);
}

int SetElementFieldsCommand::newGesture()
{
    // Starts at 1 and only counts up, so 0 stays free to mean no gesture; being atomic, no two
    // calls get the same number.
    static std::atomic<int> next{1};
    return next++;
}

SetElementFieldsCommand::SetElementFieldsCommand(EditSession& session, ElementId elementId,
                                                 std::vector<FieldEdit> oldValues,
                                                 std::vector<FieldEdit> newValues,
                                                 const QString& text, int gesture)
    : EditCommand(session, text), m_elementId(elementId), m_old(std::move(oldValues)),
      m_new(std::move(newValues)), m_gesture(gesture)
{
}

void SetElementFieldsCommand::apply(const std::vector<FieldEdit>& values)
{
    Element* element = project().elements().findElement(m_elementId);
    // An element no longer in the list is skipped, and nothing is announced.
    if (!element)
        return;
    for (const FieldEdit& edit : values)
        setFieldValue(*element, edit.ref, edit.value);
    // Scores alone get their own kind; any mix with another field is announced as ElementFields.
    announce(ProjectChange(ProjectChange::Part{
        onlyScores(values) ? ProjectChange::Kind::Scores : ProjectChange::Kind::ElementFields,
        ProjectChange::Shape::InPlace,
        {m_elementId},
        refsOf(values),
        {}}));
}

void SetElementFieldsCommand::redo()
{
    apply(m_new);
}

void SetElementFieldsCommand::undo()
{
    apply(m_old);
}

int SetElementFieldsCommand::id() const
{
    return m_gesture != 0 ? FieldGestureId : -1;
}

bool SetElementFieldsCommand::mergeWith(const QUndoCommand* other)
{
    const auto* next = static_cast<const SetElementFieldsCommand*>(other);
    // Merges only the moves of one gesture on the same element, e.g. successive drag steps of
    // element 7.
    if (next->m_gesture != m_gesture || next->m_elementId != m_elementId)
        return false;
    // The gesture's latest values win; the values before it stay what undo restores.
    for (std::size_t i = 0; i < next->m_new.size(); ++i) {
        const FieldEdit& edit = next->m_new[i];
        bool found = false;
        for (FieldEdit& mine : m_new)
            if (mine.ref == edit.ref) {
                mine.value = edit.value;
                found = true;
            }
        // A field new to the merged step brings its value from before the gesture as well;
        // next->m_old[i] matches next->m_new[i] because create fills both in the same order.
        if (!found) {
            m_new.push_back(edit);
            m_old.push_back(next->m_old[i]);
        }
    }
    // A gesture that came back to where it began leaves no step.
    setObsolete(m_new == m_old);
    return true;
}

AddElementCommand::AddElementCommand(EditSession& session, Add add, const QString& text)
    : EditCommand(session, text), m_add(std::move(add))
{
}

void AddElementCommand::redo()
{
    ElementsList& list = project().elements();
    // m_add is set only until the first redo, which the undo stack runs on push.
    if (m_add) {
        // The first time, the core's own operation decides everything about the new element.
        const Element* added = m_add(project());
        // Cleared so that later redos reinsert the saved data instead of running the add operation
        // again.
        m_add = nullptr;
        if (!added) {
            // The operation added nothing, so m_added stays false, later undo and redo do nothing
            // and the step is dropped.
            setObsolete(true);
            return;
        }
        m_added = true;
        // Position and data are read after the core has placed the element, and undo and redo use
        // them from then on.
        m_position = list.indexOf(added);
        m_data = elementData(*added);
    } else if (m_added) {
        list.insertElement(m_position, m_data);
    }
    if (!m_added)
        return;
    announceElement(ProjectChange::Kind::ElementsInserted, m_data.id, m_position);
}

void AddElementCommand::undo()
{
    if (!m_added)
        return;
    project().elements().removeElement(m_position);
    announceElement(ProjectChange::Kind::ElementsRemoved, m_data.id, m_position);
}

RemoveElementCommand* RemoveElementCommand::create(EditSession& session, ElementId elementId,
                                                   const QString& text)
{
    const int position = session.project().elements().findIndex(elementId);
    if (position < 0)
        return nullptr;
    return new RemoveElementCommand(session, position, text);
}

// The data is copied when the command is made, so it is there before the first redo.
RemoveElementCommand::RemoveElementCommand(EditSession& session, int position, const QString& text)
    : EditCommand(session, text), m_position(position),
      m_data(elementData(session.project().elements().elements(position)))
{
}

void RemoveElementCommand::redo()
{
    // removeElement returns the removed element's data, which undo puts back at the same position.
    m_data = project().elements().removeElement(m_position);
    announceElement(ProjectChange::Kind::ElementsRemoved, m_data.id, m_position);
}

void RemoveElementCommand::undo()
{
    project().elements().insertElement(m_position, m_data);
    announceElement(ProjectChange::Kind::ElementsInserted, m_data.id, m_position);
}

MoveElementCommand* MoveElementCommand::create(EditSession& session, ElementId elementId, int step,
                                               const QString& text)
{
    const ElementsList& list = session.project().elements();
    const int from = list.findIndex(elementId);
    const int to = from + step;
    // Refuses a zero step and moves out of the list: the first element with step -1 gives to = -1,
    // and the last with +1 gives to = count.
    if (from < 0 || step == 0 || to < 0 || to >= list.count())
        return nullptr;
    return new MoveElementCommand(session, elementId, from, to, text);
}

MoveElementCommand::MoveElementCommand(EditSession& session, ElementId elementId, int from, int to,
                                       const QString& text)
    : EditCommand(session, text), m_elementId(elementId), m_from(from), m_to(to)
{
}

void MoveElementCommand::move(int from, int to)
{
    // One place at a time, as the commands move: an exchange with the neighbour.
    project().elements().exchange(from, to);
    // Both positions travel with the announcement.
    announce(ProjectChange(ProjectChange::Part{ProjectChange::Kind::ElementsMoved,
                                               ProjectChange::Shape::InPlace,
                                               {m_elementId},
                                               {},
                                               {from, to}}));
}

void MoveElementCommand::redo()
{
    move(m_from, m_to);
}

void MoveElementCommand::undo()
{
    // Undo exchanges the same pair again, which puts the element back in its old place.
    move(m_to, m_from);
}

} // namespace vantrel
