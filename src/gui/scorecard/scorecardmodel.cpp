// SPDX-License-Identifier: GPL-3.0-or-later
#include "scorecard/scorecardmodel.h"

#include "app/widgetsupport.h"
#include "editsession.h"
#include "project/project.h"
#include "qpaintersurface.h"

#include <QFont>

namespace vantrel {

namespace sc = scorecard;

ScoreCardModel::ScoreCardModel(QObject* parent) : QAbstractTableModel(parent) {}

void ScoreCardModel::setSession(EditSession* session)
{
    if (m_session)
        disconnect(&m_session->notifier(), nullptr, this, nullptr);
    m_session = session;
    if (m_session)
        connect(&m_session->notifier(), &Notifier::changed, this, &ScoreCardModel::projectChanged);
    // Every session change rebuilds the card in list order.
    loadGrid();
}

void ScoreCardModel::loadGrid()
{
    beginResetModel();
    // The card is rebuilt from the project; without a session there is no card and no rows.
    m_card = m_session ? std::make_unique<sc::ScoreCard>(m_session->project()) : nullptr;
    // m_order maps each model row to an element position, offset from FirstRowOfElements on the
    // card; it starts in list order.
    m_order = m_card ? m_card->listOrder() : std::vector<int>{};
    m_sorted = false;
    endResetModel();
}

void ScoreCardModel::projectChanged(const ProjectChange& change)
{
    switch (change.kind) {
    case ProjectChange::Kind::ElementFields:
        // Scores and captions change in place: the rows stay where the user sorted them.
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        return;
    case ProjectChange::Kind::Columns:
    case ProjectChange::Kind::Costs:
    case ProjectChange::Kind::Scenarios:
    case ProjectChange::Kind::MapSettings:
    case ProjectChange::Kind::Scores: {
        // The calculated cost columns (and their captions) may have changed; the rows have not.
        const std::vector<int> order = m_order;
        beginResetModel();
        m_card = std::make_unique<sc::ScoreCard>(m_session->project());
        m_order = order;
        endResetModel();
        return;
    }
    case ProjectChange::Kind::ElementsInserted:
    case ProjectChange::Kind::ElementsRemoved:
    case ProjectChange::Kind::ElementsMoved:
    case ProjectChange::Kind::ProjectReplaced:
        // Adding, removing or moving elements, or replacing the project, returns the card to list
        // order and clears m_sorted.
        loadGrid();
        return;
    }
}

int ScoreCardModel::rowCount(const QModelIndex& parent) const
{
    // Rows are counted from m_order rather than from the card.
    return parent.isValid() ? 0 : static_cast<int>(m_order.size());
}

int ScoreCardModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_card ? 0 : m_card->columnCount();
}

const Element* ScoreCardModel::elementAt(int row) const
{
    if (!m_card || row < 0 || row >= rowCount())
        return nullptr;
    // For example, with m_order {2, 0, 1}, row 0 maps to card row FirstRowOfElements + 2.
    return m_card->elementOfRow(sc::FirstRowOfElements + m_order[static_cast<std::size_t>(row)]);
}

QVariant ScoreCardModel::data(const QModelIndex& index, int role) const
{
    if (!m_card || !index.isValid() || index.row() >= rowCount())
        return {};
    // Every role reads the same card cell through the row mapping, so sorting changes nothing on
    // the card itself.
    const int cardRow = sc::FirstRowOfElements + m_order[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return toQString(m_card->cell(cardRow, index.column()).displayText);
    case Qt::EditRole:
        return toQString(m_card->cell(cardRow, index.column()).text);
    case Qt::ForegroundRole: {
        const auto color = m_card->cell(cardRow, index.column()).fontColor;
        return color ? QVariant(toQColor(*color)) : QVariant();
    }
    case Qt::FontRole: {
        const auto size = m_card->cell(cardRow, index.column()).fontSize;
        if (!size)
            return {};
        QFont font;
        font.setPointSize(*size);
        return font;
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(
            Qt::AlignVCenter |
            (index.column() == sc::CaptionCol ? Qt::AlignLeft : Qt::AlignHCenter));
    default:
        return {};
    }
}

QVariant ScoreCardModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || !m_card || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Column captions come from card row 0.
    return toQString(m_card->cell(0, section).displayText);
}

Qt::ItemFlags ScoreCardModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The ID, swatch and caption columns are enabled but cannot be selected.
    if (index.column() < sc::TargetEffectsCol)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

bool ScoreCardModel::sortBy(int column, bool ascending)
{
    if (!m_card)
        return false;
    // A column that sortedOrder rejects leaves the order untouched and returns false.
    auto order = m_card->sortedOrder(column, ascending);
    if (!order)
        return false;
    emit layoutAboutToBeChanged();
    // The cursor stays on its element, wherever the sort moves it.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> positions;
    for (const QModelIndex& i : before)
        positions.push_back(m_order[static_cast<std::size_t>(i.row())]);
    m_order = std::move(*order);
    m_sorted = true;
    // rowOf is the inverse of the new order. For example, m_order {2, 0, 1} gives rowOf {1, 2, 0},
    // so the element at position 2 is now on row 0.
    std::vector<int> rowOf(m_order.size());
    for (std::size_t r = 0; r < m_order.size(); ++r)
        rowOf[static_cast<std::size_t>(m_order[r])] = static_cast<int>(r);
    QModelIndexList after;
    for (std::size_t i = 0; i < positions.size(); ++i)
        after.push_back(index(rowOf[static_cast<std::size_t>(positions[i])],
                              before[static_cast<int>(i)].column()));
    // The column is kept; only the row follows the element.
    changePersistentIndexList(before, after);
    emit layoutChanged();
    return true;
}

} // namespace vantrel
