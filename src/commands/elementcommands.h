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
/// leaves no step at all.
class SetElementFieldsCommand : public EditCommand {
public:
    /// The command for `edits`, or none when the element is gone or already holds every value.
    static SetElementFieldsCommand* create(EditSession& session, std::int32_t elementId,
                                           std::vector<FieldEdit> edits, const QString& text,
                                           int gesture = 0);

    /// A number for the steps of one new gesture.
    static int newGesture();

    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

    std::int32_t elementId() const { return m_elementId; }

private:
    SetElementFieldsCommand(EditSession& session, std::int32_t elementId,
                            std::vector<FieldEdit> oldValues, std::vector<FieldEdit> newValues,
                            const QString& text, int gesture);
    void apply(const std::vector<FieldEdit>& values);

    std::int32_t m_elementId;
    std::vector<FieldEdit> m_old;
    std::vector<FieldEdit> m_new;
    int m_gesture;
};

/// Puts an element with its saved data at a list position; undo takes it out again.
class InsertElementCommand : public EditCommand {
public:
    InsertElementCommand(EditSession& session, int position, ElementData data, const QString& text);
    void redo() override;
    void undo() override;

private:
    int m_position;
    ElementData m_data;
};

/// Adds an element through one of the core's add operations (which place it and give it its ID
/// and row); undo takes it out and redo puts the same element back.
class AddElementCommand : public EditCommand {
public:
    using Add = std::function<Element*(Project& project)>;
    AddElementCommand(EditSession& session, Add add, const QString& text);
    void redo() override;
    void undo() override;
    /// The added element's ID, once done; -1 when the operation added nothing.
    std::int32_t elementId() const { return m_added ? m_data.id : -1; }

private:
    Add m_add;
    bool m_added = false;
    int m_position = -1;
    ElementData m_data;
};

/// Takes the element at a list position out; undo puts it back with all its data.
class RemoveElementCommand : public EditCommand {
public:
    RemoveElementCommand(EditSession& session, int position, const QString& text);
    void redo() override;
    void undo() override;

private:
    int m_position;
    ElementData m_data;
};

/// Exchanges the elements at two list positions; its own undo.
class ExchangeElementsCommand : public EditCommand {
public:
    ExchangeElementsCommand(EditSession& session, int first, int second, const QString& text);
    void redo() override;
    void undo() override { redo(); }

private:
    int m_first;
    int m_second;
};

} // namespace vantrel
