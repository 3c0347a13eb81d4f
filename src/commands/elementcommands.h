// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editsession.h"
#include "model/elementedits.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace vantrel {

/// Sets fields of one element, found by ID. The steps of one gesture (the mouse moves of a drag)
/// carry the same gesture number and merge into one step; a gesture that ends where it began
/// leaves no step at all. Scores are announced as scores, every other field as element fields.
class SetElementFieldsCommand : public EditCommand {
public:
    /// The command for `edits`, or none when the element is gone or already holds every value.
    static SetElementFieldsCommand* create(EditSession& session, ElementId elementId,
                                           std::vector<FieldEdit> edits, const QString& text,
                                           int gesture = 0);

    /// A number for the steps of one new gesture.
    static int newGesture();

    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

    ElementId elementId() const { return m_elementId; }

private:
    SetElementFieldsCommand(EditSession& session, ElementId elementId,
                            std::vector<FieldEdit> oldValues, std::vector<FieldEdit> newValues,
                            const QString& text, int gesture);
    void apply(const std::vector<FieldEdit>& values);

    ElementId m_elementId;
    std::vector<FieldEdit> m_old;
    std::vector<FieldEdit> m_new;
    int m_gesture;
};

/// Adds an element through one of the core's add operations (which place it and give it its ID
/// and row); undo takes it out and redo puts the same element back.
class AddElementCommand : public EditCommand {
public:
    using Add = std::function<Element*(Project& project)>;
    AddElementCommand(EditSession& session, Add add, const QString& text);
    void redo() override;
    void undo() override;
    /// The added element's ID, once done; ElementId::None when the operation added nothing.
    ElementId elementId() const
    {
        return m_added ? vantrel::elementId(m_data.id) : ElementId::None;
    }

private:
    Add m_add;
    bool m_added = false;
    int m_position = -1;
    ElementData m_data;
};

/// Takes an element out of the list; undo puts it back where it stood, with all its data.
class RemoveElementCommand : public EditCommand {
public:
    /// None when no element has this ID.
    static RemoveElementCommand* create(EditSession& session, ElementId elementId,
                                        const QString& text);
    void redo() override;
    void undo() override;

private:
    RemoveElementCommand(EditSession& session, int position, const QString& text);
    int m_position;
    ElementData m_data;
};

/// Moves an element one place up (`step` -1) or down (+1) in the list; undo moves it back.
class MoveElementCommand : public EditCommand {
public:
    /// None when no element has this ID or it cannot move that way.
    static MoveElementCommand* create(EditSession& session, ElementId elementId, int step,
                                      const QString& text);
    void redo() override;
    void undo() override;

private:
    MoveElementCommand(EditSession& session, ElementId elementId, int from, int to,
                       const QString& text);
    void move(int from, int to);
    ElementId m_elementId;
    int m_from;
    int m_to;
};

} // namespace vantrel
