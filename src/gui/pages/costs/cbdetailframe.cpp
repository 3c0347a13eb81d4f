// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/costs/cbdetailframe.h"

#include "costs/costbenefitdetail.h"
#include "costs/costcalculation.h"
#include "costs/costchart.h"
#include "editsession.h"
#include "project/project.h"
#include "scenariocommands.h"
#include "widgets/dialogprovider.h"
#include "widgets/fitting.h"
#include "widgets/numberentry.h"
#include "widgets/page.h"
#include "widgets/widgetsupport.h"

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

CBDetailModel::CBDetailModel(PageContext& context, QObject* parent)
    : FollowingTableModel(parent), m_context(context)
{
    m_rowCount = cbd::yearRowCount(context.project());
}

void CBDetailModel::setTimeColumn(int column)
{
    m_timeColumn = column;
    refresh();
}

void CBDetailModel::refresh()
{
    // Years come and go at the end of the timeframe; the other cells change in place, so the
    // view keeps its scroll position.
    m_texts.reset();
    resizeRows(0, m_rowCount, cbd::yearRowCount(m_context.project()), nullptr);
    allChanged();
}

const TextRows& CBDetailModel::texts() const
{
    if (!m_texts) {
        const Project& p = m_context.project();
        const Element* element = m_context.selectedElement();
        m_texts = cbd::rows(p, element, m_timeColumn);
        m_valuedYears = cbd::valuedYearCount(p, element, m_timeColumn);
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
            cbd::cellShade(m_context.project().elements().pathwayType(), index.column());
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
    case Qt::AccessibleTextRole: {
        // On screen a group caption stands over its first column only; read aloud, every
        // column says its group ("Costs Recurrent").
        if (section == cbd::Year)
            return QStringLiteral("Year");
        std::size_t group = s;
        while (group > 0 && cbd::groupCaptions()[group].empty())
            --group;
        return (toQString(cbd::groupCaptions()[group]) + QLatin1Char(' ') +
                toQString(cbd::columnCaptions()[s]))
            .trimmed();
    }
    case Qt::TextAlignmentRole:
        return QVariant(Qt::AlignCenter);
    default:
        return {};
    }
}

// --- the frame ---------------------------------------------------------------------------------

CBDetailFrame::CBDetailFrame(PageContext& context, QWidget* parent) : Page(context, parent)
{
    setObjectName(QStringLiteral("cbDetailFrame"));
    m_model = new CBDetailModel(context, this);
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("detailedGrid"));
    m_grid->setAccessibleName(QStringLiteral("Cost benefit data per year"));
    // No number is cut short: columns widen to fit what they show.
    m_grid->setModel(m_model);
    keepNumbersWhole(m_grid, [](int) { return true; });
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
    // The scenario shown is the view's own choice.
    connect(m_selector, &QComboBox::activated, this, &CBDetailFrame::setSeriesSelected);

    const std::array<const char*, ScenarioTable::ParameterCount> labels = {
        "Discount Rate [%]", "Economic Growth Rate [%]", "Factor initial costs [%]",
        "Factor transfer costs [%]", "Factor recurrent costs [%]"};
    const std::array<const char*, ScenarioTable::ParameterCount> names = {
        "spinEditDiscountRate", "spinEditEconomicGrowth", "spinEditFactorInitialCosts",
        "spinEditFactorTransferCosts", "spinEditFactorRecurrentCosts"};
    for (std::size_t i = 0; i < m_editors.size(); ++i) {
        auto* editor = new NumberSpinBox;
        editor->setObjectName(QString::fromLatin1(names[i]));
        // The stored value with all its decimals; a tenth per step keeps them.
        editor->setDecimals(ScenarioTable::ParameterDecimals);
        editor->setSingleStep(0.1);
        editor->setRange(-ScenarioTable::ParameterLimit, ScenarioTable::ParameterLimit);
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
        // A text that is not a number is named and the editor shows the parameter again.
        connect(editor, &NumberSpinBox::refused, this, [this, editor](const QString& message) {
            this->context().dialogs().message(this, MessageKind::Warning, message);
            editor->setValue(editor->value());
            loadParameterEditors();
        });
        m_editors[i] = editor;
    }
    panelLayout->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid, 1);
    layout->addWidget(new ScrollingPanel(panel));
}

void CBDetailFrame::fitColumns()
{
    // Only a table on screen is worth computing for; a hidden one fits when it is drawn.
    if (!isVisible())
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

bool CBDetailFrame::shows(const ProjectChange& change) const
{
    using Kind = ProjectChange::Kind;
    return std::any_of(change.parts.begin(), change.parts.end(), [](const auto& part) {
        return part.kind != Kind::Scores && part.kind != Kind::CostColumns;
    });
}

void CBDetailFrame::draw()
{
    // The scenarios listed, the editors loaded with the one shown, then its values.
    fillSeriesSelector(seriesSelected());
    loadParameterEditors();
    m_model->setTimeColumn(seriesSelected());
    fitColumns();
}

std::int32_t CBDetailFrame::beginYear() const
{
    return context().project().beginYear();
}

std::int32_t CBDetailFrame::endYear() const
{
    return context().project().endYear();
}

const Element* CBDetailFrame::selectedElement() const
{
    return context().selectedElement();
}

int CBDetailFrame::seriesSelected() const
{
    return m_selector->currentIndex();
}

void CBDetailFrame::setSeriesSelected(int index)
{
    m_selector->setCurrentIndex(index);
    invalidate();
}

void CBDetailFrame::fillSeriesSelector(int keep)
{
    // In a time-based project each scenario is the companion of a tipping-time column, which
    // names it everywhere else.
    const Project& project = context().project();
    const int count =
        std::min(calculatedTippingTimeValuesCount(project), project.scenarios().scenarioCount());
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << toQString(costchart::timeColumnCaption(project, i));
    QStringList shown;
    for (int i = 0; i < m_selector->count(); ++i)
        shown << m_selector->itemText(i);
    if (shown != names) {
        const QSignalBlocker blocker(m_selector);
        m_selector->clear();
        m_selector->addItems(names);
    }
    {
        const QSignalBlocker blocker(m_selector);
        m_selector->setCurrentIndex(count == 0 ? -1 : keep >= 0 && keep < count ? keep : 0);
    }
    for (QDoubleSpinBox* editor : m_editors)
        editor->setEnabled(count > 0);
}

void CBDetailFrame::loadParameterEditors()
{
    const int series = seriesSelected();
    if (series < 0)
        return;
    const ScenarioTable& scenarios = context().project().scenarios();
    // Loading the editors is not an edit.
    m_loading = true;
    for (std::size_t i = 0; i < m_editors.size(); ++i)
        m_editors[i]->setValue(
            scenarios.parameter(series, static_cast<ScenarioTable::Parameter>(i)));
    m_loading = false;
}

void CBDetailFrame::parameterEdited(ScenarioTable::Parameter which, double value)
{
    const int series = seriesSelected();
    if (series < 0)
        return;
    EditSession& session = context().session();
    if (pushOrShow(session, &context().dialogs(), this,
                   SetScenarioParameterCommand::create(session, series, which, value)) ==
        PushOutcome::Refused)
        loadParameterEditors(); // the editor goes back to what the scenario holds
}

std::string CBDetailFrame::csvBytes() const
{
    return csvwriter::csvFile(m_model->texts());
}

void CBDetailFrame::exportScreen()
{
    if (!context().hasProject())
        return;
    drawIfStale();
    exportCsvFile(context().dialogs(), this, context().exportDir(),
                  [this](const ByteSink& sink) { sink(csvBytes()); });
}

void CBDetailFrame::commitEdits()
{
    for (QDoubleSpinBox* editor : m_editors)
        editor->interpretText();
}

} // namespace vantrel
