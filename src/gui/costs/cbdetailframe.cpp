// SPDX-License-Identifier: GPL-3.0-or-later
#include "costs/cbdetailframe.h"

#include "app/dialogprovider.h"
#include "app/widgetsupport.h"
#include "costs/costbenefitdetail.h"
#include "editsession.h"
#include "project/project.h"
#include "scenariocommands.h"

#include <QBrush>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace vantrel {

namespace cbd = costbenefitdetail;

namespace {

constexpr int RowHeight = 22;
constexpr int ColumnWidth = 72;
constexpr int PanelWidth = 185;
/// Widest a parameter goes; the editors set no other bound, so that a rate the analysis cannot
/// use is refused with a message rather than silently held back.
constexpr double ParameterLimit = 1e9;

QColor shadeColor(cbd::Shade shade)
{
    switch (shade) {
    case cbd::Shade::Condition:
        return {255, 255, 0};
    case cbd::Shade::Costs:
        return {0, 128, 128};
    case cbd::Shade::Benefits:
        return {0, 255, 0};
    case cbd::Shade::None:
        break;
    }
    return {};
}

/// Paints a cell as the table needs it: its background and its text, centred on one line. The
/// style's general item painting lays out every cell's text as a paragraph, which costs several
/// times more for a screen full of numbers.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        if (selected)
            painter->fillRect(option.rect, option.palette.highlight());
        else if (const QVariant background = index.data(Qt::BackgroundRole); background.isValid())
            painter->fillRect(option.rect, background.value<QBrush>());
        const QString text = index.data(Qt::DisplayRole).toString();
        if (text.isEmpty())
            return;
        painter->setPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(
            option.rect.adjusted(2, 0, -2, 0), Qt::AlignCenter,
            option.fontMetrics.elidedText(text, Qt::ElideRight, option.rect.width() - 4));
    }
};

} // namespace

// --- the model ---------------------------------------------------------------------------------

void CBDetailModel::setSession(const EditSession* session)
{
    beginResetModel();
    m_session = session;
    m_texts.reset();
    m_rowCount = project() ? cbd::yearRowCount(*project()) : 0;
    endResetModel();
}

void CBDetailModel::setTimeColumn(int column)
{
    m_timeColumn = column;
    refresh();
}

void CBDetailModel::refresh()
{
    const int rows = project() ? cbd::yearRowCount(*project()) : 0;
    if (rows != m_rowCount) {
        beginResetModel();
        m_texts.reset();
        m_rowCount = rows;
        endResetModel();
        return;
    }
    // Same years: the cells change in place, so the view keeps its scroll position.
    m_texts.reset();
    if (m_rowCount > 0)
        emit dataChanged(index(0, 0), index(m_rowCount - 1, cbd::ColumnCount - 1));
}

const Project* CBDetailModel::project() const
{
    return m_session ? &m_session->project() : nullptr;
}

const Element* CBDetailModel::selectedElement() const
{
    return m_session ? m_session->selection().element(m_session->project().elements()) : nullptr;
}

const TextRows& CBDetailModel::texts() const
{
    if (!m_texts) {
        static const TextRows captionsOnly{cbd::groupCaptions(), cbd::columnCaptions()};
        const Project* p = project();
        if (!p) {
            m_valuedYears = 0;
            return captionsOnly;
        }
        const Element* element = selectedElement();
        m_texts = cbd::rows(*p, element, m_timeColumn);
        m_valuedYears = cbd::valuedYearCount(*p, element, m_timeColumn);
    }
    return *m_texts;
}

int CBDetailModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int CBDetailModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : cbd::ColumnCount;
}

QVariant CBDetailModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rowCount)
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        const TextRows& t = texts();
        const auto row = static_cast<std::size_t>(index.row() + cbd::CaptionRows);
        if (row >= t.size())
            return {};
        return toQString(t[row][static_cast<std::size_t>(index.column())]);
    }
    case Qt::BackgroundRole: {
        // The year column looks like the captions; value cells of the years the series covers
        // take their group's colour.
        if (index.column() == cbd::Year)
            return QGuiApplication::palette().button();
        texts();
        if (index.row() >= m_valuedYears)
            return {};
        const cbd::Shade shade =
            cbd::cellShade(project()->elements().pathwayType(), index.column());
        if (shade == cbd::Shade::None)
            return {};
        return QBrush(shadeColor(shade));
    }
    case Qt::TextAlignmentRole:
        return QVariant(Qt::AlignCenter);
    default:
        return {};
    }
}

QVariant CBDetailModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= cbd::ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    const auto s = static_cast<std::size_t>(section);
    switch (role) {
    case Qt::DisplayRole:
        // The group caption above the column's own.
        return toQString(cbd::groupCaptions()[s]) + QLatin1Char('\n') +
               toQString(cbd::columnCaptions()[s]);
    case Qt::TextAlignmentRole:
        return QVariant(Qt::AlignCenter);
    default:
        return {};
    }
}

// --- the frame ---------------------------------------------------------------------------------

CBDetailFrame::CBDetailFrame(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cbDetailFrame"));
    m_model = new CBDetailModel(this);
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("detailedGrid"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setWordWrap(false);
    m_grid->setItemDelegate(new CellDelegate(m_grid));
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(RowHeight);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setDefaultSectionSize(ColumnWidth);
    m_grid->horizontalHeader()->setMinimumHeight(2 * RowHeight);
    m_grid->horizontalHeader()->setSectionsClickable(false);

    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("panel1"));
    panel->setFixedWidth(PanelWidth);
    auto* panelLayout = new QVBoxLayout(panel);
    m_selector = new QComboBox;
    // The map has a series selector of its own; this one is named apart.
    m_selector->setObjectName(QStringLiteral("detailScenarioSelectionComboBox"));
    panelLayout->addWidget(m_selector);
    connect(m_selector, &QComboBox::activated, this, &CBDetailFrame::setSeriesSelected);

    const std::array<const char*, ScenarioTable::ParameterCount> labels = {
        "Discount Rate [%]", "Economic Growth Rate [%]", "Factor initial costs [%]",
        "Factor transfer costs [%]", "Factor recurrent costs [%]"};
    const std::array<const char*, ScenarioTable::ParameterCount> names = {
        "spinEditDiscountRate", "spinEditEconomicGrowth", "spinEditFactorInitialCosts",
        "spinEditFactorTransferCosts", "spinEditFactorRecurrentCosts"};
    for (std::size_t i = 0; i < m_editors.size(); ++i) {
        auto* editor = new QDoubleSpinBox;
        editor->setObjectName(QString::fromLatin1(names[i]));
        // One decimal, a tenth per step and a whole percent per page.
        editor->setDecimals(1);
        editor->setSingleStep(0.1);
        editor->setRange(-ParameterLimit, ParameterLimit);
        editor->setAlignment(Qt::AlignRight);
        // A typed number counts once it is confirmed, not at every key.
        editor->setKeyboardTracking(false);
        auto* label = new QLabel(QString::fromLatin1(labels[i]));
        label->setBuddy(editor);
        panelLayout->addWidget(label);
        panelLayout->addWidget(editor);
        const auto which = static_cast<ScenarioTable::Parameter>(i);
        connect(editor, &QDoubleSpinBox::valueChanged, this, [this, which](double value) {
            if (!m_loading)
                parameterEdited(which, value);
        });
        m_editors[i] = editor;
    }
    panelLayout->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid, 1);
    layout->addWidget(panel);

    connect(m_model, &QAbstractItemModel::modelReset, this, &CBDetailFrame::fitColumns);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &CBDetailFrame::fitColumns);
}

void CBDetailFrame::fitColumns()
{
    // Only a table on screen is worth computing for; a hidden one fits when shown.
    m_columnsFitted = isVisible();
    if (!m_columnsFitted)
        return;
    std::array<std::size_t, cbd::ColumnCount> longest{};
    const TextRows& rows = m_model->texts();
    for (std::size_t r = cbd::CaptionRows; r < rows.size(); ++r)
        for (std::size_t c = 0; c < longest.size(); ++c)
            longest[c] = std::max(longest[c], rows[r][c].size());
    // Amounts run into millions; a column widens to show them whole rather than cut them off.
    const int digit = m_grid->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (std::size_t c = 1; c < longest.size(); ++c) {
        const int width = std::max(ColumnWidth, digit * static_cast<int>(longest[c]) + 10);
        if (m_grid->columnWidth(static_cast<int>(c)) != width)
            m_grid->setColumnWidth(static_cast<int>(c), width);
    }
}

void CBDetailFrame::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_columnsFitted)
        fitColumns();
}

void CBDetailFrame::setSession(EditSession* session, DialogProvider* dialogs)
{
    if (m_session) {
        disconnect(&m_session->notifier(), nullptr, this, nullptr);
        disconnect(&m_session->selection(), nullptr, this, nullptr);
    }
    m_session = session;
    m_dialogs = dialogs;
    m_model->setSession(session);
    if (m_session) {
        connect(&m_session->notifier(), &Notifier::changed, this, &CBDetailFrame::projectChanged);
        connect(&m_session->selection(), &Selection::changed, this,
                &CBDetailFrame::calculateValues);
    }
    updateSeriesSelector();
}

std::int32_t CBDetailFrame::beginYear() const
{
    return m_session ? m_session->project().beginYear() : 0;
}

std::int32_t CBDetailFrame::endYear() const
{
    return m_session ? m_session->project().endYear() : 0;
}

const Element* CBDetailFrame::selectedElement() const
{
    return m_session ? m_session->selection().element(m_session->project().elements()) : nullptr;
}

int CBDetailFrame::seriesSelected() const
{
    return m_selector->currentIndex();
}

void CBDetailFrame::setSeriesSelected(int index)
{
    m_selector->setCurrentIndex(index);
    loadParameterEditors();
    calculateValues();
}

void CBDetailFrame::fillSeriesSelector(int keep)
{
    const QSignalBlocker blocker(m_selector);
    m_selector->clear();
    if (m_session) {
        const ScenarioTable& scenarios = m_session->project().scenarios();
        for (int i = 0; i < scenarios.scenarioCount(); ++i)
            m_selector->addItem(toQString(scenarios.scenarioName(i)));
    }
    const int count = m_selector->count();
    m_selector->setCurrentIndex(count == 0 ? -1 : keep >= 0 && keep < count ? keep : 0);
    for (QDoubleSpinBox* editor : m_editors)
        editor->setEnabled(count > 0);
}

void CBDetailFrame::updateSeriesSelector()
{
    fillSeriesSelector(0);
    setSeriesSelected(seriesSelected());
}

void CBDetailFrame::setupGrid()
{
    // The captions are the model's and the years follow the timeframe whenever it is read; the
    // editors recalculate once loaded. Without a scenario the table shows the years alone.
    loadParameterEditors();
    if (seriesSelected() < 0)
        m_model->setTimeColumn(-1);
}

void CBDetailFrame::beginUpdate()
{
    m_updating = false;
}

void CBDetailFrame::endUpdate()
{
    m_updating = true;
    calculateValues();
}

void CBDetailFrame::calculateValues()
{
    if (m_updating)
        m_model->setTimeColumn(seriesSelected());
}

void CBDetailFrame::loadParameterEditors()
{
    const int series = seriesSelected();
    if (!m_session || series < 0)
        return;
    const ScenarioTable& scenarios = m_session->project().scenarios();
    beginUpdate();
    // The editors show one decimal: what they show on loading is not an edit, and storing it
    // would round the scenario's parameter.
    m_loading = true;
    for (std::size_t i = 0; i < m_editors.size(); ++i)
        m_editors[i]->setValue(
            scenarios.parameter(series, static_cast<ScenarioTable::Parameter>(i)));
    m_loading = false;
    endUpdate();
}

void CBDetailFrame::parameterEdited(ScenarioTable::Parameter which, double value)
{
    const int series = seriesSelected();
    if (!m_session || series < 0)
        return;
    if (pushOrShow(*m_session, m_dialogs, this,
                   SetScenarioParameterCommand::create(*m_session, series, which, value)) ==
        PushOutcome::Refused)
        loadParameterEditors(); // the editor goes back to what the scenario holds
}

void CBDetailFrame::projectChanged(const ProjectChange& change)
{
    switch (change.kind) {
    case ProjectChange::Kind::ProjectReplaced:
        updateSeriesSelector();
        setupGrid();
        break;
    case ProjectChange::Kind::Scenarios:
    case ProjectChange::Kind::Columns:
        // Names, parameters, the number of scenarios or the timeframe may have changed.
        fillSeriesSelector(seriesSelected());
        setupGrid();
        break;
    case ProjectChange::Kind::ElementFields:
    case ProjectChange::Kind::ElementsInserted:
    case ProjectChange::Kind::ElementsRemoved:
    case ProjectChange::Kind::ElementsMoved:
    case ProjectChange::Kind::MapSettings:
    case ProjectChange::Kind::Costs:
        // Costs, tipping years and the benefit curve's range all enter the values.
        calculateValues();
        break;
    case ProjectChange::Kind::Scores:
        break;
    }
}

std::string CBDetailFrame::csvBytes() const
{
    return csvwriter::csvFile(m_model->texts());
}

void CBDetailFrame::userExport(QString& initialDir)
{
    if (m_session && m_dialogs)
        exportCsvFile(*m_dialogs, this, initialDir, [this] { return csvBytes(); });
}

void CBDetailFrame::commitEdits()
{
    for (QDoubleSpinBox* editor : m_editors)
        editor->interpretText();
}

} // namespace vantrel
