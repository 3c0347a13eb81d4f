// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "actions/actiontable.h"

#include <QAbstractTableModel>
#include <cstdint>
#include <memory>
#include <vector>

namespace vantrel {

class DialogProvider;
class EditSession;
struct ProjectChange;

/// The action table as a Qt model: one row per element, the columns and cells of the core's
/// table. It reads the project through the session, turns edits into commands and follows the
/// notifier: an edit of one element reports that row (and the rows that compare with it), a
/// change of the selection the rows it marks.
class ActionTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    /// Role of a cell's editor kind (actiontable::Editor as int).
    static constexpr int EditorRole = Qt::UserRole + 1;

    explicit ActionTableModel(QObject* parent = nullptr);

    /// The project shown; none before start-up has chosen one.
    void setSession(EditSession* session, DialogProvider* dialogs);
    void setDecimalSeparator(char separator);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    /// Takes an edited cell's text as one command; a text that is not a number is refused with a
    /// message and the element keeps its value.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    /// The cells as the core has them (header row 0); valid until the next change.
    const actiontable::ActionTable* table() const;
    const actiontable::Layout& layout() const;
    /// Row of an element by ID; -1 when it is not shown.
    int rowOfId(std::int32_t id) const;

private:
    void projectChanged(const ProjectChange& change);
    void selectionChanged();
    void reset();
    void rowsChanged(const std::vector<int>& rows);
    std::vector<int> relatedRows() const;

    EditSession* m_session = nullptr;
    DialogProvider* m_dialogs = nullptr;
    char m_decimalSeparator = '.';
    mutable std::unique_ptr<actiontable::ActionTable> m_table;
    std::vector<int> m_related;
};

} // namespace vantrel
