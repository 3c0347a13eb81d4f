// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "csv/csvwriter.h"
#include "widgets/page.h"

#include <QAbstractTableModel>

class QTableView;

namespace vantrel {

/// The monitoring plan as a table model: the core's rows, the first as the header; overdue
/// decisions in red.
class MonitoringPlanModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setRows(TextRows rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    TextRows m_rows;
};

/// The "Monitoring plan" screen: every element with a lead time, the earliest decision first,
/// with its decide-by year and trigger value per scenario (or tipping-time column), the
/// cautious trigger and whether a decision is overdue. Shown with the "Monitoring" switch.
class MonitoringFrame : public Page {
    Q_OBJECT
public:
    explicit MonitoringFrame(PageContext& context, QWidget* parent = nullptr);

    bool showsElementChooser() const override { return false; }
    /// Asks for a file and writes the plan as CSV, as vantrel-cli monitoring does.
    void exportScreen() override;
    QTableView* view() const { return m_view; }
    MonitoringPlanModel* model() const { return m_model; }

protected:
    void draw() override;
    bool showsSelection() const override { return false; }

private:
    MonitoringPlanModel* m_model = nullptr;
    QTableView* m_view = nullptr;
};

} // namespace vantrel
