// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/monitoring/monitoringframe.h"

#include "actions/actiontable.h"
#include "map/pathwaygraphics.h"
#include "monitoring/decisionpoints.h"
#include "project/project.h"
#include "qpaintersurface.h"
#include "widgets/fitting.h"
#include "widgets/widgetsupport.h"

#include <QBrush>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace vantrel {

// Replacing the rows resets the model as a whole, so attached views drop their current index and
// selection; row 0 of the texts is taken as the column captions, not as data.
void MonitoringPlanModel::setRows(TextRows rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int MonitoringPlanModel::rowCount(const QModelIndex& parent) const
{
    // The caption row is not counted, so five text rows give four table rows, and no rows give
    // none; a valid parent means a child level, which this flat table does not have.
    return parent.isValid() || m_rows.empty() ? 0 : static_cast<int>(m_rows.size()) - 1;
}

int MonitoringPlanModel::columnCount(const QModelIndex& parent) const
{
    // The column count comes from the caption row alone, so data rows longer than it are cut off
    // in the view.
    return parent.isValid() || m_rows.empty() ? 0 : static_cast<int>(m_rows.front().size());
}

QVariant MonitoringPlanModel::data(const QModelIndex& index, int role) const
{
    // Table row r reads text row r + 1 because row 0 holds the captions; rows shorter than the
    // caption row show empty cells where they end.
    if (!index.isValid() || index.row() + 1 >= static_cast<int>(m_rows.size()))
        return {};
    const auto& row = m_rows[static_cast<std::size_t>(index.row() + 1)];
    if (index.column() >= static_cast<int>(row.size()))
        return {};
    const std::string& text = row[static_cast<std::size_t>(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        return toQString(text);
    // Red applies to any cell ending in " late", and to "yes" only when it is the row's last cell,
    // so a "yes" in any other column keeps the default colour.
    case Qt::ForegroundRole:
        // An overdue decision reads in red, as in the action table.
        if (text.ends_with(" late") ||
            (text == "yes" && index.column() + 1 == static_cast<int>(row.size())))
            return QBrush(toQColor(actiontable::LateText));
        return {};
    case Qt::TextAlignmentRole:
        // Columns 1 to 3 are left-aligned and all others right-aligned, so numbers line up on
        // their last digit.
        return QVariant(index.column() == 1 || index.column() == 2 || index.column() == 3
                            ? Qt::AlignLeft | Qt::AlignVCenter
                            : Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant MonitoringPlanModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections outside the caption row fall back to the base class's
    // defaults.
    if (orientation != Qt::Horizontal || m_rows.empty() || section < 0 ||
        section >= static_cast<int>(m_rows.front().size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return toQString(m_rows.front()[static_cast<std::size_t>(section)]);
    return {};
}

MonitoringFrame::MonitoringFrame(PageContext& context, QWidget* parent) : Page(context, parent)
{
    setObjectName(QStringLiteral("monitoringFrame"));
    // The model is parented to the frame; the view has no parent until the layout below adopts it.
    m_model = new MonitoringPlanModel(this);
    m_view = new QTableView;
    m_view->setObjectName(QStringLiteral("monitoringPlanGrid"));
    m_view->setAccessibleName(QStringLiteral("Monitoring plan"));
    m_view->setModel(m_model);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setTextElideMode(Qt::ElideRight);
    m_view->horizontalHeader()->setDefaultSectionSize(120);
    m_view->setColumnWidth(1, 220);
    // No year or trigger is shown cut.
    keepNumbersWhole(m_view, [](int column) { return column >= 4; });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

void MonitoringFrame::draw()
{
    // Without a project the table is emptied rather than left showing the previous plan.
    if (!context().hasProject()) {
        m_model->setRows({});
        return;
    }
    const Project& project = context().project();
    // The project's own decimal separator is passed in, so numbers read as they do elsewhere for
    // that project.
    m_model->setRows(monitoring::planTexts(project, project.graphics().decimalSeparator()));
}

void MonitoringFrame::exportScreen()
{
    // Without a project no file dialog opens and nothing is written.
    if (!context().hasProject())
        return;
    // The CSV is produced from the project when the file is written, not from the texts the table
    // is showing.
    exportCsvFile(context().dialogs(), this, context().exportDir(), [this](const ByteSink& sink) {
        sink(monitoring::planCsvBytes(context().project()));
    });
}

} // namespace vantrel
