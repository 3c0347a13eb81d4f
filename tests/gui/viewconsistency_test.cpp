// SPDX-License-Identifier: GPL-3.0-or-later
// Every screen shows the project as it is after every change. A window is driven through every
// command and through seeded random sequences of commands, undo, redo, selection changes and
// screen switches; after each step every page's visible content is compared with pages built
// fresh from the same project. What a table shows is read through a mirror that learns of
// changes only by the model's own signals, as a view does, so a change the model does not report
// shows as a difference.
#include "actions/addelement.h"
#include "benefitcommands.h"
#include "edittext.h"
#include "elementcommands.h"
#include "guitest.h"
#include "map/elementswatch.h"
#include "mapcommands.h"
#include "mapexport.h"
#include "pages/costs/benefitsframe.h"
#include "pages/costs/cbdetailframe.h"
#include "pages/costs/costsframe.h"
#include "pages/monitoring/monitoringframe.h"
#include "pages/pathways/actiongridframe.h"
#include "pages/pathways/actiontablemodel.h"
#include "pages/pathways/draghandle.h"
#include "pages/pathways/graphicsframe.h"
#include "pages/pathways/mappicture.h"
#include "pages/pathways/pathwayspage.h"
#include "pages/pathways/propertiesgrid.h"
#include "pages/scenarios/scenariochartview.h"
#include "pages/scenarios/scenarioframe.h"
#include "pages/scorecard/scorecardframe.h"
#include "pages/scorecard/scorecardmodel.h"
#include "project/project.h"
#include "scenariocommands.h"
#include "scorecommands.h"
#include "shell/mainwindow.h"
#include "widgets/elementcombobox.h"
#include "widgets/numberentry.h"
#include "widgets/page.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QChart>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFont>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTableView>
#include <QValueAxis>
#include <QXYSeries>
#include <QtTest>
#include <functional>
#include <random>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// Joins the build-time examples directory with a file name.
QString examplePath(const QString& name)
{
    return QStringLiteral(VANTREL_EXAMPLES_DIR "/") + name;
}

/// A value as a view would render it, as text.
QString text(const QVariant& value)
{
    // An absent value shows as "-", so a role the model stops answering differs from one that
    // answers an empty string.
    if (!value.isValid())
        return QStringLiteral("-");
    switch (value.typeId()) {
    // Brushes and colours are written with their alpha, so a change of transparency alone counts
    // as a difference.
    case QMetaType::QBrush:
        return value.value<QBrush>().color().name(QColor::HexArgb);
    case QMetaType::QColor:
        return value.value<QColor>().name(QColor::HexArgb);
    case QMetaType::QFont:
        return value.value<QFont>().toString();
    default:
        return value.toString();
    }
}

/// The roles a table view shows, and the swatches its delegates paint from the element.
const int Roles[] = {Qt::DisplayRole,
                     Qt::BackgroundRole,
                     Qt::ForegroundRole,
                     Qt::FontRole,
                     Qt::TextAlignmentRole,
                     Qt::CheckStateRole,
                     ActionTableModel::EditorRole,
                     ActionTableModel::SwatchRole};

// One cell as a single line: each role in Roles read in order and joined with "|", so a change in
// any role changes the line.
QString cellOf(const QAbstractItemModel& model, int row, int column)
{
    const QModelIndex index = model.index(row, column);
    QStringList roles;
    for (int role : Roles)
        roles << text(model.data(index, role));
    return roles.join(QLatin1Char('|'));
}

// A column caption as its text and foreground, the two header roles compared.
QString headerOf(const QAbstractItemModel& model, int section)
{
    QStringList roles;
    for (int role : {Qt::DisplayRole, Qt::ForegroundRole})
        roles << text(model.headerData(section, Qt::Horizontal, role));
    return roles.join(QLatin1Char('|'));
}

/// What a view of a model shows, kept up to date only by the model's signals: cells that the
/// model says changed are read again, rows and columns come, go and move as it says.
class ModelMirror {
public:
    // Reads everything once, then follows only the model's signals. m_guard is the context of
    // every connection, so they end when the mirror does and no lambda runs on a destroyed mirror.
    // Parent indexes are ignored throughout, so every model is read as a flat table.
    explicit ModelMirror(const QAbstractItemModel* model) : m_model(model)
    {
        readAll();
        QObject::connect(model, &QAbstractItemModel::dataChanged, &m_guard,
                         [this](const QModelIndex& from, const QModelIndex& to) {
                             // Only the rectangle the signal names is read again; cell() checks
                             // bounds, so a reported cell outside the mirror's current shape
                             // throws std::out_of_range.
                             for (int r = from.row(); r <= to.row(); ++r)
                                 for (int c = from.column(); c <= to.column(); ++c)
                                     cell(r, c) = cellOf(*m_model, r, c);
                         });
        QObject::connect(model, &QAbstractItemModel::headerDataChanged, &m_guard,
                         [this](Qt::Orientation orientation, int first, int last) {
                             // Vertical headers are not mirrored, as headerOf reads horizontal
                             // ones only.
                             if (orientation != Qt::Horizontal)
                                 return;
                             for (int c = first; c <= last; ++c)
                                 m_headers[static_cast<std::size_t>(c)] = headerOf(*m_model, c);
                         });
        QObject::connect(model, &QAbstractItemModel::rowsInserted, &m_guard,
                         [this](const QModelIndex&, int first, int last) {
                             // New rows are read from the model in order, so each lands at its own
                             // index after the ones inserted before it.
                             for (int r = first; r <= last; ++r)
                                 m_cells.insert(m_cells.begin() + r, readRow(r));
                         });
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, &m_guard,
                         [this](const QModelIndex&, int first, int last) {
                             // Removal drops the range without reading anything, as a view does.
                             m_cells.erase(m_cells.begin() + first, m_cells.begin() + last + 1);
                         });
        QObject::connect(
            model, &QAbstractItemModel::rowsMoved, &m_guard,
            [this](const QModelIndex&, int first, int last, const QModelIndex&, int destination) {
                // Qt gives the destination in the numbering before the move, so a block moved down
                // is inserted that much higher once it is removed: moving rows 1 to 2 of six to
                // destination 5 removes two, inserts at 3 and gives the order 0, 3, 4, 1, 2, 5.
                std::vector<std::vector<QString>> block(m_cells.begin() + first,
                                                        m_cells.begin() + last + 1);
                m_cells.erase(m_cells.begin() + first, m_cells.begin() + last + 1);
                const int at = destination > last ? destination - (last - first + 1) : destination;
                m_cells.insert(m_cells.begin() + at, block.begin(), block.end());
            });
        QObject::connect(model, &QAbstractItemModel::columnsInserted, &m_guard,
                         [this](const QModelIndex&, int first, int last) {
                             // Each new column gets its caption and one cell for every row the
                             // mirror holds, not for the model's row count.
                             for (int c = first; c <= last; ++c) {
                                 m_headers.insert(m_headers.begin() + c, headerOf(*m_model, c));
                                 for (std::size_t r = 0; r < m_cells.size(); ++r)
                                     m_cells[r].insert(m_cells[r].begin() + c,
                                                       cellOf(*m_model, static_cast<int>(r), c));
                             }
                         });
        QObject::connect(model, &QAbstractItemModel::columnsRemoved, &m_guard,
                         [this](const QModelIndex&, int first, int last) {
                             // The same column range leaves the captions and every row.
                             m_headers.erase(m_headers.begin() + first,
                                             m_headers.begin() + last + 1);
                             for (auto& row : m_cells)
                                 row.erase(row.begin() + first, row.begin() + last + 1);
                         });
        // A reset or a layout change says anything may have moved, so everything is read again.
        QObject::connect(model, &QAbstractItemModel::modelReset, &m_guard, [this] { readAll(); });
        QObject::connect(model, &QAbstractItemModel::layoutChanged, &m_guard,
                         [this] { readAll(); });
    }

    /// Cells, then captions, one line each.
    QStringList content() const
    {
        // Lines are captions first, in column order, then every cell row by row, each labelled
        // with its place so a comparison names where two differ.
        QStringList lines;
        for (std::size_t c = 0; c < m_headers.size(); ++c)
            lines << QStringLiteral("caption %1: %2").arg(c).arg(m_headers[c]);
        for (std::size_t r = 0; r < m_cells.size(); ++r)
            for (std::size_t c = 0; c < m_cells[r].size(); ++c)
                lines << QStringLiteral("cell %1,%2: %3").arg(r).arg(c).arg(m_cells[r][c]);
        return lines;
    }

    /// What a view built afresh on the model shows.
    static QStringList freshContent(const QAbstractItemModel* model)
    {
        // A mirror made and dropped at once reads the model whole, which is what a newly built
        // view shows.
        return ModelMirror(model).content();
    }

private:
    // Uses the model's column count at the time of reading, so an inserted row takes the width the
    // model has then.
    std::vector<QString> readRow(int r) const
    {
        std::vector<QString> row;
        for (int c = 0; c < m_model->columnCount(); ++c)
            row.push_back(cellOf(*m_model, r, c));
        return row;
    }
    void readAll()
    {
        m_headers.clear();
        for (int c = 0; c < m_model->columnCount(); ++c)
            m_headers.push_back(headerOf(*m_model, c));
        m_cells.clear();
        for (int r = 0; r < m_model->rowCount(); ++r)
            m_cells.push_back(readRow(r));
    }
    // Bounds-checked access into the mirrored cells.
    QString& cell(int r, int c)
    {
        return m_cells.at(static_cast<std::size_t>(r)).at(static_cast<std::size_t>(c));
    }

    const QAbstractItemModel* m_model;
    // Only the context object for the connections; destroyed with the mirror, it ends them.
    QObject m_guard;
    std::vector<QString> m_headers;
    // Cells row by row, each a cellOf line.
    std::vector<std::vector<QString>> m_cells;
};

// Each item's text with its user data, so two items with the same text but different data differ.
QStringList listItems(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << QStringLiteral("%1 #%2").arg(list->item(i)->text(),
                                              list->item(i)->data(Qt::UserRole).toString());
    return items;
}

// Items written as listItems writes them, then the current index, so a changed choice counts too.
QStringList comboItems(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << QStringLiteral("%1 #%2").arg(combo->itemText(i),
                                              combo->itemData(i, Qt::UserRole).toString());
    items << QStringLiteral("current %1").arg(combo->currentIndex());
    return items;
}

// Title, each series' name and, for XY series, its points, then each value axis with its title and
// range; other axes are not read and other series give their name only.
QStringList chartContent(const QChart* chart)
{
    QStringList lines{QStringLiteral("title %1").arg(chart->title())};
    for (QAbstractSeries* series : chart->series()) {
        QStringList points;
        if (auto* xy = qobject_cast<QXYSeries*>(series))
            for (const QPointF& p : xy->points())
                points << QStringLiteral("%1;%2").arg(p.x()).arg(p.y());
        lines << QStringLiteral("series %1: %2").arg(series->name(), points.join(QLatin1Char(' ')));
    }
    for (QAbstractAxis* axis : chart->axes())
        if (auto* value = qobject_cast<QValueAxis*>(axis))
            lines << QStringLiteral("axis %1 %2..%3")
                         .arg(value->titleText())
                         .arg(value->min())
                         .arg(value->max());
    return lines;
}

// Cells without an item are skipped; each present one gives its text, background, foreground and
// swatch.
QStringList gridContent(const PropertiesGrid* grid)
{
    QStringList lines;
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            if (const QTableWidgetItem* item = grid->item(r, c))
                lines << QStringLiteral("%1,%2: %3|%4|%5|%6")
                             .arg(r)
                             .arg(c)
                             .arg(item->text(), text(item->background()), text(item->foreground()),
                                  text(item->data(PropertiesGrid::SwatchRole)));
    return lines;
}

/// Everything a pathway map view shows beside its picture, and the layout the picture is painted
/// from.
QStringList mapContent(const GraphicsFrame& map)
{
    // The layout numbers the picture is painted from, one extent line per laid-out item, then the
    // picture size, the two drag handles' positions or hidden state, the series selector, the
    // parents and dependents lists and the properties grid.
    QStringList lines;
    const MapLayout& layout = map.layout();
    lines << QStringLiteral("axis %1 series %2 count %3")
                 .arg(layout.xAxisHeight())
                 .arg(layout.series())
                 .arg(layout.count());
    for (int i = 0; i < layout.count(); ++i)
        lines << QStringLiteral("extent %1: %2 %3 %4")
                     .arg(i)
                     .arg(layout.xCoordStart(i))
                     .arg(layout.xCoordEnd(i))
                     .arg(layout.overshoot(i));
    lines
        << QStringLiteral("picture %1x%2").arg(map.picture()->width()).arg(map.picture()->height());
    for (const DragHandle* handle : {map.rowHandle(), map.tippingHandle()})
        lines << (handle->isHidden()
                      ? QStringLiteral("handle hidden")
                      : QStringLiteral("handle %1,%2").arg(handle->x()).arg(handle->y()));
    lines << comboItems(map.seriesSelector());
    lines << QStringLiteral("series shown %1").arg(!map.seriesSelector()->isHidden());
    lines << QStringLiteral("parents") << listItems(map.parentsList());
    lines << QStringLiteral("dependents") << listItems(map.dependentsList());
    lines << QStringLiteral("properties") << gridContent(map.propertiesGrid());
    return lines;
}

/// The screens of a window, read as the user sees them: tables through mirrors.
struct Screens {
    // Mirrors of the eight tables a user reads; each is built on its model when Screens is
    // constructed and keeps a pointer to it, so the models must outlive the Screens.
    ModelMirror actionTable;
    ModelMirror scenarioValues;
    ModelMirror scenarioParameters;
    ModelMirror scoreCard;
    ModelMirror benefitValues;
    ModelMirror costHeader;
    ModelMirror costValues;
    ModelMirror costDetail;

    Screens(PathwaysPage& pathways, ScenarioFrame& scenarios, ScoreCardFrame& card,
            BenefitsFrame& benefits, CostsFrame& costs, CBDetailFrame& detail)
        : actionTable(pathways.actionGrid()->model()),
          scenarioValues(scenarios.valuesView()->model()),
          scenarioParameters(scenarios.parametersView()->model()), scoreCard(card.model()),
          benefitValues(benefits.valuesView()->model()), costHeader(costs.headerView()->model()),
          costValues(costs.valueView()->model()), costDetail(detail.model())
    {
    }
};

/// One page's content, by name.
using Content = std::vector<std::pair<QString, QStringList>>;

// Reads every page in one fixed order, so two results can be compared page by page by index. Given
// mirrors, tables come from them; given null, each table is read fresh. The monitoring plan is
// always read fresh, as Screens has no mirror for it; charts, lists, combos and editors are read
// directly either way.
Content contentOf(PathwaysPage& pathways, ScenarioFrame& scenarios, ScoreCardFrame& card,
                  BenefitsFrame& benefits, CostsFrame& costs, CBDetailFrame& detail,
                  MonitoringFrame& plan, const ElementComboBox& chooser, const Screens* mirrors)
{
    // Picks a mirror by pointer to member when mirrors are given, otherwise reads the model
    // afresh.
    const auto table = [mirrors](ModelMirror Screens::*mirror, const QAbstractItemModel* model) {
        return mirrors ? (mirrors->*mirror).content() : ModelMirror::freshContent(model);
    };
    Content content;
    content.emplace_back(QStringLiteral("element chooser"), comboItems(&chooser));
    content.emplace_back(QStringLiteral("action table"),
                         table(&Screens::actionTable, pathways.actionGrid()->model()));
    content.emplace_back(QStringLiteral("map"), mapContent(*pathways.graphicsFrame()));
    content.emplace_back(QStringLiteral("scenario values"),
                         table(&Screens::scenarioValues, scenarios.valuesView()->model()));
    content.emplace_back(QStringLiteral("scenario parameters"),
                         table(&Screens::scenarioParameters, scenarios.parametersView()->model()));
    QStringList scenarioChart;
    for (const std::string& line : scenariochart::describe(scenarios.chartView()->chart()))
        scenarioChart << QString::fromStdString(line);
    content.emplace_back(QStringLiteral("scenario chart"), scenarioChart);
    content.emplace_back(QStringLiteral("scorecard"), table(&Screens::scoreCard, card.model()));
    content.emplace_back(QStringLiteral("monitoring plan"),
                         ModelMirror::freshContent(plan.model()));
    content.emplace_back(QStringLiteral("decision points"), [&pathways] {
        QStringList decisions;
        for (const auto& d : pathways.graphicsFrame()->decisions())
            decisions
                << QStringLiteral("%1,%2 %3").arg(d.x).arg(d.y).arg(QString::fromStdString(d.text));
        return decisions;
    }());
    // The benefits page: its table, its chart, its step count and the two range fields found by
    // object name.
    QStringList curve = table(&Screens::benefitValues, benefits.valuesView()->model());
    curve << chartContent(benefits.chart())
          << QStringLiteral("steps %1").arg(benefits.stepsSpinBox()->value());
    for (const char* name : {"benefitsMinimum", "benefitsMaximum"})
        curve << benefits.findChild<QLineEdit*>(QString::fromLatin1(name))->text();
    content.emplace_back(QStringLiteral("benefits"), curve);
    QStringList chart = chartContent(costs.chart());
    chart << table(&Screens::costHeader, costs.headerView()->model())
          << table(&Screens::costValues, costs.valueView()->model()) << QStringLiteral("pathway")
          << listItems(costs.pathwayList());
    content.emplace_back(QStringLiteral("cost benefit graphs"), chart);
    QStringList data = table(&Screens::costDetail, detail.model());
    data << comboItems(detail.scenarioSelectionComboBox());
    // One line per scenario parameter: the value its editor shows and whether it is enabled.
    for (int p = 0; p < ScenarioTable::ParameterCount; ++p) {
        const QDoubleSpinBox* editor =
            detail.parameterEditor(static_cast<ScenarioTable::Parameter>(p));
        data << QStringLiteral("parameter %1 %2").arg(editor->value()).arg(editor->isEnabled());
    }
    content.emplace_back(QStringLiteral("cost benefit data"), data);
    return content;
}

/// Pages that show a copy of a project as it is put in place whole, with the window's own
/// choices of what to show (the selection, the map's series, the chart's quantity, the detail's
/// scenario). Putting a project in place rebuilds every table and chart from nothing, so their
/// content is what a page built afresh shows.
class FreshPages {
public:
    // m_dialogs, m_session and m_context are declared in that order, so the context is built on a
    // session and dialogs that already exist. The pages are made once and kept; content() replaces
    // the project under them.
    FreshPages() : m_session(std::make_unique<Project>()), m_context(m_session, m_dialogs, nullptr)
    {
        m_context.setHasProject(true);
        m_pathways = std::make_unique<PathwaysPage>(m_context);
        // Split screen, the mode Subject::content ends its tour of screens on before reading.
        m_pathways->setMode(ScreenMode::SplitScreen);
        m_scenarios = std::make_unique<ScenarioFrame>(m_context);
        m_card = std::make_unique<ScoreCardFrame>(m_context);
        m_benefits = std::make_unique<BenefitsFrame>(m_context);
        m_costs = std::make_unique<CostsFrame>(m_context);
        m_detail = std::make_unique<CBDetailFrame>(m_context);
        m_plan = std::make_unique<MonitoringFrame>(m_context);
        m_chooser = std::make_unique<ElementChooser>(m_context);
    }

    /// What the pages show of the window's project.
    Content content(MainWindow& window)
    {
        // The copy goes through the file format, so only what a file keeps reaches the fresh
        // pages; a value the file does not keep exactly shows as a difference, which is why
        // editField picks tipping points a file keeps exactly.
        auto copy = Project::openBytes(window.project()->toFileBytes(), "fresh");
        applyRegionalSettings(copy->graphics());
        // The screens offered are copied before the project is put in place, so the pages are
        // built with the same ones as the window.
        m_context.setCostsAnalysisVisible(window.costsAnalysisVisible());
        m_context.setMonitoringVisible(window.monitoringVisible());
        m_session.replaceProject(std::move(copy));
        // The selection is set after the replacement, taken by id from the window's session.
        m_session.selection().setId(window.session()->selection().id());
        GraphicsFrame* map = m_pathways->graphicsFrame();
        // The map and the detail page each draw before the window's series choice is applied to
        // them; then every page draws if stale, so content is read from drawn pages.
        map->drawIfStale();
        map->setSeriesSelected(window.pathwaysPage()->graphicsFrame()->seriesSelected());
        m_costs->setCalculationMode(window.costsFrame()->calculationMode());
        m_detail->drawIfStale();
        m_detail->setSeriesSelected(window.cbDetailFrame()->seriesSelected());
        for (Page* page : std::initializer_list<Page*>{m_pathways.get(), m_scenarios.get(),
                                                       m_card.get(), m_benefits.get(),
                                                       m_costs.get(), m_detail.get(), m_plan.get()})
            page->drawIfStale();
        // Null mirrors: every table is read fresh.
        return contentOf(*m_pathways, *m_scenarios, *m_card, *m_benefits, *m_costs, *m_detail,
                         *m_plan, *m_chooser, nullptr);
    }

private:
    FakeDialogs m_dialogs;
    EditSession m_session;
    PageContext m_context;
    // The pages are declared after the session and context, so they are destroyed before them.
    std::unique_ptr<PathwaysPage> m_pathways;
    std::unique_ptr<ScenarioFrame> m_scenarios;
    std::unique_ptr<ScoreCardFrame> m_card;
    std::unique_ptr<BenefitsFrame> m_benefits;
    std::unique_ptr<CostsFrame> m_costs;
    std::unique_ptr<CBDetailFrame> m_detail;
    std::unique_ptr<MonitoringFrame> m_plan;
    std::unique_ptr<ElementChooser> m_chooser;
};

/// A window on an example with every screen offered, read through mirrors set up at the start.
class Subject {
public:
    // The dialogs member is declared before the window, so it exists when the window is given it;
    // a file that fails to open stops the whole test program.
    explicit Subject(const QString& example)
    {
        m_window = std::make_unique<MainWindow>(&m_dialogs);
        if (!startWindow(*m_window, examplePath(example)))
            qFatal("cannot start on %s", qPrintable(example));
        // Costs and monitoring are made visible so every compared page is offered, and the window
        // gets a fixed size.
        m_window->setCostsAnalysisVisible(true);
        m_window->setMonitoringVisible(true);
        m_window->resize(1400, 900);
        // Mirrors are made only after the example is loaded, so they start from its tables and
        // from then on learn only through signals.
        m_mirrors = std::make_unique<Screens>(
            *m_window->pathwaysPage(), *m_window->scenarioFrame(), *m_window->scoreCardFrame(),
            *m_window->benefitsFrame(), *m_window->costsFrame(), *m_window->cbDetailFrame());
    }
    ~Subject()
    {
        // The mirrors go before the models they watch.
        m_mirrors.reset();
        // The window goes in the body as well, so it is destroyed before the fresh pages and the
        // dialogs it was given.
        m_window.reset();
    }

    MainWindow& window() { return *m_window; }
    EditSession& session() { return *m_window->session(); }
    const Project& project() { return *m_window->project(); }
    FakeDialogs& dialogs() { return m_dialogs; }

    /// Shows every screen in turn, as a user looking at each would, then the one that was shown.
    Content content()
    {
        // Each screen is shown once, so pages that draw only when shown bring themselves up to
        // date as a visit by a user would; the reading is done on split screen, then the screen
        // that was shown is restored.
        MainWindow& w = *m_window;
        const ScreenMode shown = w.screenMode();
        for (ScreenMode mode :
             {ScreenMode::ScenarioScreen, ScreenMode::ScoreScreen, ScreenMode::BenefitsScreen,
              ScreenMode::CostsScreen, ScreenMode::CBDetailScreen, ScreenMode::MonitoringScreen,
              ScreenMode::SplitScreen})
            w.setScreenMode(mode);
        Content content =
            contentOf(*w.pathwaysPage(), *w.scenarioFrame(), *w.scoreCardFrame(),
                      *w.benefitsFrame(), *w.costsFrame(), *w.cbDetailFrame(),
                      *w.findChild<MonitoringFrame*>(), *w.selectionComboBox(), m_mirrors.get());
        w.setScreenMode(shown);
        return content;
    }

    /// The first difference from fresh pages, or empty when there is none.
    QString difference()
    {
        // The window is read before the fresh copy, which is made from the window's project as it
        // is at that moment.
        const Content shown = content();
        const Content expected = m_fresh.content(*m_window);
        for (std::size_t p = 0; p < shown.size(); ++p) {
            const QStringList& a = shown[p].second;
            const QStringList& b = expected[p].second;
            // Lines are compared up to the longer list; QStringList::value gives an empty string
            // past the end, so a missing line compares equal to an empty one, and the message
            // writes "(none)" for it.
            for (int i = 0; i < std::max(a.size(), b.size()); ++i)
                if (a.value(i) != b.value(i))
                    return QStringLiteral("%1, line %2:\n  shown: %3\n  fresh: %4")
                        .arg(shown[p].first)
                        .arg(i)
                        .arg(a.value(i, QStringLiteral("(none)")),
                             b.value(i, QStringLiteral("(none)")));
        }
        // The elements under the last click name what they name now.
        const QListWidget* clicked = m_window->pathwaysPage()->graphicsFrame()->subSelectionList();
        // The list under the last map click is not among the compared pages: each item must still
        // name, by the id in its ElementIdRole, an element that exists, with its present caption.
        for (int i = 0; i < clicked->count(); ++i) {
            const Element* e = project().elements().findElement(
                elementId(clicked->item(i)->data(GraphicsFrame::ElementIdRole).toInt()));
            if (!e || clicked->item(i)->text() != QString::fromStdString(e->caption()))
                return QStringLiteral("elements at current position: %1 is not as it is now")
                    .arg(clicked->item(i)->text());
        }
        return {};
    }

private:
    FakeDialogs m_dialogs;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<Screens> m_mirrors;
    FreshPages m_fresh;
};

// --- The steps ---------------------------------------------------------------------------------

using Rng = std::mt19937;

// Uniform over 0 to count - 1; a count of zero or less gives 0, so callers that index with the
// result check for emptiness themselves.
int pick(Rng& rng, int count)
{
    return std::uniform_int_distribution<int>(0, std::max(0, count - 1))(rng);
}

// Null on an empty list, otherwise a uniformly chosen element.
const Element* randomElement(const Project& project, Rng& rng)
{
    const ElementsList& list = project.elements();
    return list.count() == 0 ? nullptr : &list.elements(pick(rng, list.count()));
}

/// Pushes a command; false when there was none to push.
bool push(EditSession& session, QUndoCommand* command)
{
    // A null command means the step made nothing; it is reported as false without touching the
    // session.
    if (!command)
        return false;
    const int before = session.undoStack().index();
    session.push(command);
    return session.undoStack().index() != before || session.undoStack().count() > 0;
}

// A refused command is not pushed; otherwise the command is released from its owner and handed to
// the pointer overload.
template <class Command> bool push(EditSession& session, CommandOrRefusal<Command> made)
{
    return !made.refused() && push(session, made.command.release());
}

/// One random element field edit, as the table, the properties grid or the map make them.
bool editField(EditSession& s, Rng& rng, QString& what)
{
    // Picks one of eleven kinds of field edit for a random element; what is set before the push so
    // that a failure names the edit.
    const Project& project = s.project();
    const Element* e = randomElement(project, rng);
    if (!e)
        return false;
    const bool timeBased = project.elements().pathwayType() == PathwayType::TimeBased;
    std::vector<FieldEdit> edits;
    // Eleven cases: 0 to 9 named below, and 10 toggles dimming.
    switch (pick(rng, 11)) {
    case 0:
        edits = {{{ElementField::Caption, -1}, "Step " + std::to_string(pick(rng, 1000))}};
        break;
    case 1:
        edits = {{{ElementField::MyColor, -1}, rgb(pick(rng, 255), pick(rng, 255), 90)}};
        break;
    case 2:
        if (timeBased) {
            // Time-based projects keep tipping times per column: one column, a year from the
            // project's first up to 99 years on.
            const int column = pick(rng, project.elements().tippingTimeValuesCount());
            edits = {{{ElementField::TippingTimeValue, column},
                      std::int32_t{project.beginYear() + pick(rng, 100)}}};
        } else {
            // Values that a file keeps exactly, so the fresh copy read from the file compares
            // tipping points as the window does.
            edits = {{{ElementField::TippingPointValue, -1}, 0.0625 * pick(rng, 32)}};
        }
        break;
    case 3:
        // The kind of pathway belongs to pathway elements, as the table offers it.
        if (e->isPrimaryElement())
            return false;
        // Sequence or combine, half each.
        edits = {{{ElementField::Combination, -1},
                  pick(rng, 2) ? CombinationType::Combine : CombinationType::Sequence}};
        break;
    case 4:
        // 0 to 49000 in steps of 1000.
        edits = {{{ElementField::InitialCosts, -1}, 1000.0 * pick(rng, 50)}};
        break;
    case 5:
        // Primary elements take recurrent costs, the others transfer costs.
        edits = {
            {{e->isPrimaryElement() ? ElementField::RecurrentCosts : ElementField::TransferCosts,
              -1},
             100.0 * pick(rng, 50)}};
        break;
    case 6:
        edits = {{{ElementField::CoBenefits, -1}, 10.0 * pick(rng, 50)}};
        break;
    case 7:
        edits = {{{ElementField::YCoord, -1}, std::int32_t{20 + pick(rng, 400)}}};
        break;
    case 8:
        // A horizontal nudge from -4 to 4.
        edits = {{{ElementField::TweakX, -1}, std::int32_t{pick(rng, 9) - 4}}};
        break;
    case 9:
        edits = {{{ElementField::LeadTime, -1}, std::int32_t{pick(rng, 40)}}};
        break;
    default:
        // Flips the dimmed flag, so this edit always changes the element.
        edits = {{{ElementField::Dimmed, -1}, !e->dimmed()}};
        break;
    }
    // The same edit text names both the command and the step, with the element's id.
    what = QStringLiteral("edit %1 of %2").arg(editText(*e, edits)).arg(e->id());
    return push(s, SetElementFieldsCommand::create(s, idOf(*e), edits, editText(*e, edits)));
}

bool addAction(EditSession& s, Rng& rng, QString& what)
{
    // Half the time the action follows a random element, otherwise none; its tipping value is 0 to
    // 1.875 in steps of 0.125.
    const Element* predecessor = pick(rng, 2) ? randomElement(s.project(), rng) : nullptr;
    const ElementId predecessorId = predecessor ? idOf(*predecessor) : ElementId::None;
    const double value = 0.125 * pick(rng, 16);
    what = QStringLiteral("add an action after %1").arg(toInt(predecessorId));
    return push(s, new AddElementCommand(
                       s,
                       [predecessorId, value](Project& p) -> Element* {
                           addelement::NewAction action;
                           action.caption = "Added";
                           action.color = rgb(20, 200, 40);
                           action.tippingValue = value;
                           action.predecessor = p.elements().findElement(predecessorId);
                           return &addelement::addAction(p.elements(), action, 400);
                       },
                       QStringLiteral("Add")));
}

bool addPathway(EditSession& s, Rng& rng, QString& what)
{
    const Element* first = randomElement(s.project(), rng);
    const Element* second = randomElement(s.project(), rng);
    // A pathway needs two elements, and the same element picked twice is skipped.
    if (!first || !second || first == second)
        return false;
    const ElementId a = idOf(*first);
    const ElementId b = idOf(*second);
    const auto combination = pick(rng, 2) ? CombinationType::Combine : CombinationType::Sequence;
    what = QStringLiteral("add the pathway %1 + %2").arg(toInt(a)).arg(toInt(b));
    return push(s, new AddElementCommand(
                       s,
                       [a, b, combination](Project& p) -> Element* {
                           addelement::NewPathway pathway;
                           pathway.first = p.elements().findElement(a);
                           pathway.second = p.elements().findElement(b);
                           pathway.combination = combination;
                           pathway.tippingValue = 1.5;
                           return addelement::addPathway(p.elements(), pathway, 400);
                       },
                       QStringLiteral("Add pathway")));
}

bool removeElement(EditSession& s, Rng& rng, QString& what)
{
    const Element* e = randomElement(s.project(), rng);
    // The current element and any element others depend on are not deleted; the step is skipped
    // instead.
    if (!e || e->id() == s.project().elements().currentElementId() || e->dependencyCount() > 0)
        return false;
    what = QStringLiteral("delete %1").arg(e->id());
    // A selected element is deselected before it goes.
    if (s.selection().id() == idOf(*e))
        s.selection().clear();
    return push(s, RemoveElementCommand::create(s, idOf(*e), QStringLiteral("Delete")));
}

bool moveElement(EditSession& s, Rng& rng, QString& what)
{
    const Element* e = randomElement(s.project(), rng);
    if (!e)
        return false;
    // One place up or down in the list.
    const int step = pick(rng, 2) ? 1 : -1;
    what = QStringLiteral("move %1 by %2").arg(e->id()).arg(step);
    return push(s, MoveElementCommand::create(s, idOf(*e), step, QStringLiteral("Move")));
}

bool scoreStep(EditSession& s, Rng& rng, QString& what)
{
    const Element* e = randomElement(s.project(), rng);
    if (!e)
        return false;
    // One of the three score columns from TargetEffectsCol on, stepped by plus or minus one.
    const int column = scorecard::TargetEffectsCol + pick(rng, 3);
    what = QStringLiteral("score step of %1").arg(e->id());
    return push(s, createScoreStep(s, idOf(*e), column, pick(rng, 2) ? 1 : -1));
}

bool mapSettings(EditSession& s, Rng& rng, QString& what)
{
    // The whole settings value is copied, one field changed and the whole pushed back.
    MapSettings settings = s.project().graphics().mapSettings();
    switch (pick(rng, 3)) {
    case 0:
        settings.leftMargin += 5;
        break;
    case 1:
        settings.maxTippingPointValue += 1;
        break;
    default:
        settings.xAxisTitle = "Rise " + std::to_string(pick(rng, 100));
        break;
    }
    what = QStringLiteral("map settings");
    return push(s, SetMapSettingsCommand::create(s, settings));
}

bool scenarioOrColumn(EditSession& s, Rng& rng, QString& what)
{
    const Project& p = s.project();
    const bool timeBased = p.elements().pathwayType() == PathwayType::TimeBased;
    const int scenarios = p.scenarios().scenarioCount();
    // Time-based projects work on tipping-time columns, the others on scenarios, for the same four
    // kinds of step.
    switch (pick(rng, 4)) {
    case 0:
        what = QStringLiteral("add a scenario or column");
        if (timeBased)
            return push(s,
                        AddTimeColumnCommand::create(s, "Column " + std::to_string(pick(rng, 99))));
        // A new scenario with two value rows: 0 at the first year and 0 to 1.875 forty years on.
        return push(
            s, AddScenarioCommand::create(
                   s, {"Wet " + std::to_string(pick(rng, 99)), rgb(10, 20, 200), {3, 1, 0, 0, 0}},
                   {{std::to_string(p.beginYear()), "0"},
                    {std::to_string(p.beginYear() + 40), std::to_string(0.125 * pick(rng, 16))}}));
    case 1: {
        // Picked before the count is checked, which pick allows, as it returns 0 for an empty
        // range.
        const int which = pick(rng, scenarios);
        what = QStringLiteral("edit or rename %1").arg(which);
        if (timeBased)
            return push(s, SetTimeColumnLookCommand::create(
                               s, pick(rng, p.elements().tippingTimeValuesCount()),
                               "Renamed " + std::to_string(pick(rng, 99)), rgb(200, 0, 0)));
        if (scenarios == 0)
            return false;
        // Renaming keeps the rest of the settings and the value list as they are.
        ScenarioTable::ScenarioSettings settings = p.scenarios().settings(which);
        settings.name = "Edited " + std::to_string(pick(rng, 99));
        return push(
            s, EditScenarioCommand::create(s, which, settings, p.scenarios().valueList(which)));
    }
    case 2: {
        what = QStringLiteral("delete a scenario or column");
        if (timeBased) {
            const int column = pick(rng, p.elements().tippingTimeValuesCount());
            // A column the project will not let go is skipped.
            return p.canDeleteTimeColumn(column) &&
                   push(s, DeleteTimeColumnCommand::create(s, column));
        }
        return scenarios > 0 && push(s, DeleteScenarioCommand::create(s, pick(rng, scenarios)));
    }
    default:
        what = QStringLiteral("set a parameter");
        // One parameter of one scenario set to 0 to 4.5 in steps of 0.5.
        return scenarios > 0 && push(s, SetScenarioParameterCommand::create(
                                            s, pick(rng, scenarios),
                                            static_cast<ScenarioTable::Parameter>(
                                                pick(rng, ScenarioTable::ParameterCount)),
                                            0.5 * pick(rng, 10)));
    }
}

bool timeframe(EditSession& s, Rng& rng, QString& what)
{
    const Project& p = s.project();
    // The end year five years later or earlier, the start unchanged.
    const std::int32_t end = p.endYear() + (pick(rng, 2) ? 5 : -5);
    what = QStringLiteral("timeframe to %1").arg(end);
    return push(s, SetTimeframeCommand::create(s, p.beginYear(), end));
}

bool costColumns(EditSession& s, Rng& rng, QString& what)
{
    const Project& p = s.project();
    // Cost columns are only worked on for time-based projects.
    if (p.elements().pathwayType() != PathwayType::TimeBased)
        return false;
    const int count = static_cast<int>(p.calculatedCostCols().size());
    const int columns = p.elements().tippingTimeValuesCount();
    what = QStringLiteral("cost columns");
    switch (pick(rng, 3)) {
    case 0:
        // A new column for a random tipping-time column and a year from 2040 to 2069; an edit
        // moves a column to 2070.
        return push(s, AddCostColumnCommand::create(s, pick(rng, columns), 2040 + pick(rng, 30)));
    case 1:
        return count > 0 && push(s, EditCostColumnCommand::create(s, pick(rng, count),
                                                                  pick(rng, columns), 2070));
    default:
        return count > 0 && push(s, DeleteCostColumnCommand::create(s, pick(rng, count)));
    }
}

bool benefits(EditSession& s, Rng& rng, QString& what)
{
    const BenefitCurve& curve = s.project().benefits();
    what = QStringLiteral("benefit curve");
    switch (pick(rng, 3)) {
    case 0:
        // A step index from 0 to the number of steps inclusive, set to 0 to 95 in steps of 5.
        return push(s, SetBenefitCurveCommand::createStep(s, pick(rng, curve.nrOfSteps() + 1),
                                                          5.0 * pick(rng, 20)));
    case 1:
        // Two to nine steps.
        return push(s, SetBenefitCurveCommand::createStepCount(s, 2 + pick(rng, 8)));
    default:
        // The axis from 0 to somewhere between 50 and 149.
        return push(s, SetBenefitCurveCommand::createAxis(s, 0, 50 + pick(rng, 100)));
    }
}

/// One random step of a user: a command, undo, redo, another selection or another screen.
QString randomStep(Subject& subject, Rng& rng)
{
    // Kinds 0 to 12 are commands, editField three of them, so field edits come three times as
    // often as any other command; 13 and 14 undo, 15 redoes, 16 and 17 select, 18 and 19 switch
    // screen.
    EditSession& s = subject.session();
    QString what;
    using Step = bool (*)(EditSession&, Rng&, QString&);
    static const Step commands[] = {editField,   editField,        editField,   addAction,
                                    addPathway,  removeElement,    moveElement, scoreStep,
                                    mapSettings, scenarioOrColumn, timeframe,   costColumns,
                                    benefits};
    // A kind that cannot act now is drawn again, up to 20 times; after that the step does nothing.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int kind = pick(rng, 20);
        if (kind < 13) {
            if (commands[kind](s, rng, what))
                return what;
            continue;
        }
        switch (kind) {
        case 13:
        case 14:
            if (!s.undoStack().canUndo())
                continue;
            s.undoStack().undo();
            return QStringLiteral("undo");
        case 15:
            if (!s.undoStack().canRedo())
                continue;
            s.undoStack().redo();
            return QStringLiteral("redo");
        case 16:
        case 17: {
            // One time in five the selection is cleared.
            const Element* e = pick(rng, 5) ? randomElement(s.project(), rng) : nullptr;
            s.selection().setId(e ? idOf(*e) : ElementId::None);
            return QStringLiteral("select %1").arg(e ? e->id() : -1);
        }
        default: {
            static const ScreenMode screens[] = {
                ScreenMode::FullScreenGrid, ScreenMode::FullScreenGraph, ScreenMode::SplitScreen,
                ScreenMode::ScenarioScreen, ScreenMode::ScoreScreen,     ScreenMode::CostsScreen,
                ScreenMode::CBDetailScreen, ScreenMode::BenefitsScreen};
            // Any of the eight screens listed; the monitoring screen is not among them.
            const ScreenMode mode = screens[pick(rng, 8)];
            subject.window().setScreenMode(mode);
            return QStringLiteral("show screen %1").arg(static_cast<int>(mode));
        }
        }
    }
    return QStringLiteral("nothing");
}

} // namespace

// Each private slot is a test function; initTestCase runs before them.
class ViewConsistencyTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { pinEnvironment(); }

    void eachScreenEqualsAFreshOneAfterEveryCommandUndoAndRedo_data()
    {
        // Two examples, a condition-based one and a time-based one, by 11 kinds: 22 rows.
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("kind");
        const char* names[] = {"field",     "add action",   "add pathway",  "delete",
                               "move",      "score",        "map settings", "scenario or column",
                               "timeframe", "cost columns", "benefits"};
        for (const char* file : {"coastal-town.pathway", "river-delta-timebased.pathway"})
            for (int kind = 0; kind < 11; ++kind)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(file, names[kind])))
                    << QString::fromLatin1(file) << kind;
    }
    /// Every kind of command, several times over with different values, then each undone and
    /// redone, the screen shown being the scenario screen so that most pages are hidden.
    void eachScreenEqualsAFreshOneAfterEveryCommandUndoAndRedo()
    {
        QFETCH(QString, file);
        QFETCH(int, kind);
        using Step = bool (*)(EditSession&, Rng&, QString&);
        // In the same order as the row names, so kind indexes both.
        const Step steps[] = {editField,   addAction,   addPathway,  removeElement,
                              moveElement, scoreStep,   mapSettings, scenarioOrColumn,
                              timeframe,   costColumns, benefits};
        Subject subject(file);
        // The scenario screen stays shown while commands run; other pages draw only when content()
        // tours them.
        subject.window().setScreenMode(ScreenMode::ScenarioScreen);
        // Seeded by kind, so each row makes the same steps on every run.
        Rng rng(static_cast<unsigned>(kind) + 1);
        QString what;
        int made = 0;
        // Twelve tries; a try the kind skips is not compared.
        for (int i = 0; i < 12; ++i) {
            if (!steps[kind](subject.session(), rng, what))
                continue;
            ++made;
            const QString diff = subject.difference();
            QVERIFY2(diff.isEmpty(), qPrintable(what + QStringLiteral(": ") + diff));
        }
        if (kind == 9 && file.startsWith(QStringLiteral("coastal")))
            QCOMPARE(made, 0); // a condition-based project has no cost columns
        else
            QVERIFY(made > 0);
        // Undoes everything, redoes everything, undoes everything again, comparing after each
        // single step.
        for (const char* step : {"undo", "redo", "undo"}) {
            QUndoStack& stack = subject.session().undoStack();
            while (std::strcmp(step, "undo") == 0 ? stack.canUndo() : stack.canRedo()) {
                std::strcmp(step, "undo") == 0 ? stack.undo() : stack.redo();
                const QString diff = subject.difference();
                QVERIFY2(diff.isEmpty(),
                         qPrintable(QString::fromLatin1(step) + QStringLiteral(": ") + diff));
            }
        }
    }

    /// A page hidden while the project changes draws once when shown, however many changes it
    /// missed, and not at all when shown again without a change; the cost chart is computed
    /// once on arrival after a change and never on a visit that changes nothing.
    void hiddenPagesDrawOnceWhenShownAndNotWithoutAChange()
    {
        // For each page: show it, hide it, make three rounds of changes, check that nothing was
        // drawn, show it and expect one draw, then leave and return and expect none.
        Subject subject(QStringLiteral("coastal-town.pathway"));
        MainWindow& window = subject.window();
        EditSession& s = subject.session();
        const ElementsList& list = subject.project().elements();
        // Element 3 is selected, and is the one the rename lambda changes.
        s.selection().setId(idOf(list.elements(3)));
        const auto rename = [&](const char* caption) {
            const Element& e = list.elements(3);
            const std::vector<FieldEdit> edits{{{ElementField::Caption, -1}, std::string(caption)}};
            push(s, SetElementFieldsCommand::create(s, idOf(e), edits, editText(e, edits)));
        };
        for (ScreenMode mode :
             {ScreenMode::FullScreenGraph, ScreenMode::ScenarioScreen, ScreenMode::ScoreScreen,
              ScreenMode::BenefitsScreen, ScreenMode::CostsScreen, ScreenMode::CBDetailScreen}) {
            // Shown first so the page is drawn and up to date before it is hidden.
            window.setScreenMode(mode);
            // The pathway page's work is its map's.
            const auto drawCount = [&window, mode] {
                return mode == ScreenMode::FullScreenGraph
                           ? window.pathwaysPage()->graphicsFrame()->drawCount()
                           : window.page(mode)->drawCount();
            };
            // Away to the score screen, or to the scenario screen when the page is the score
            // screen itself.
            window.setScreenMode(mode == ScreenMode::ScoreScreen ? ScreenMode::ScenarioScreen
                                                                 : ScreenMode::ScoreScreen);
            const int draws = drawCount();
            const int charts = window.costsFrame()->chartCount();
            // Changes the page shows (a scenario for the scenario screen, a caption and the
            // benefit curve for the others), three of them while it is hidden.
            for (int i = 0; i < 3; ++i) {
                // Alternating captions, so each rename differs from the one before; the benefit
                // step and growth rate also differ per round and per mode.
                rename(i % 2 ? "Floating homes" : "Homes");
                QVERIFY(push(s, SetBenefitCurveCommand::createStep(
                                    s, 1, 10.0 + i + 5 * static_cast<int>(mode))));
                QVERIFY(push(s, SetScenarioParameterCommand::create(
                                    s, 0, ScenarioTable::Parameter::GrowthRate,
                                    1.0 + i + static_cast<int>(mode))));
            }
            // Hidden: nothing drawn, however many changes.
            QCOMPARE(drawCount(), draws);
            window.setScreenMode(mode);
            // Shown: exactly one draw for all the changes missed.
            QCOMPARE(drawCount(), draws + 1);
            if (mode == ScreenMode::CostsScreen)
                QCOMPARE(window.costsFrame()->chartCount(), charts + 1);
            // Away and back with nothing changed: nothing is drawn.
            window.setScreenMode(mode == ScreenMode::ScoreScreen ? ScreenMode::ScenarioScreen
                                                                 : ScreenMode::ScoreScreen);
            window.setScreenMode(mode);
            QCOMPARE(drawCount(), draws + 1);
            // The cost chart was computed once, only in the costs screen's own round; the bool
            // adds 1 there and 0 elsewhere.
            QCOMPARE(window.costsFrame()->chartCount(), charts + (mode == ScreenMode::CostsScreen));
        }
        // A change the page does not show leaves it as drawn: scores are not on the map.
        window.setScreenMode(ScreenMode::FullScreenGraph);
        // The map's draw count before a change it does not show.
        const int mapDraws = window.pathwaysPage()->graphicsFrame()->drawCount();
        QVERIFY(push(s, createScoreStep(s, idOf(list.elements(3)), scorecard::CostsCol, +1)));
        QCOMPARE(window.pathwaysPage()->graphicsFrame()->drawCount(), mapDraws);
    }

    /// The cases users met: a kind of pathway changed and undone, a rename beside the map, a
    /// renamed tipping-time column on the cost data screen.
    void reportedCasesShowWhatIsTrue()
    {
        {
            // A combination kind set on elements 9 and then 7, the second undone, with the
            // full-screen grid shown.
            Subject subject(QStringLiteral("coastal-town.pathway"));
            subject.window().setScreenMode(ScreenMode::FullScreenGrid);
            EditSession& s = subject.session();
            const ElementsList& list = subject.project().elements();
            const auto kind = [&](int position, CombinationType type) {
                const Element& e = list.elements(position);
                const std::vector<FieldEdit> edits{{{ElementField::Combination, -1}, type}};
                s.push(SetElementFieldsCommand::create(s, idOf(e), edits, editText(e, edits)));
            };
            kind(9, CombinationType::Combine);
            kind(7, CombinationType::Sequence);
            s.undoStack().undo();
            const QString diff = subject.difference();
            QVERIFY2(diff.isEmpty(), qPrintable(diff));
        }
        {
            Subject subject(QStringLiteral("coastal-town.pathway"));
            GraphicsFrame* map = subject.window().pathwaysPage()->graphicsFrame();
            subject.window().setScreenMode(ScreenMode::FullScreenGraph);
            // A click on a line lists the elements there.
            const Element& homes = subject.project().elements().elements(3);
            const MapLayout& layout = map->layout();
            // A click at the middle of element 3's line, at its height, fills the list of elements
            // under the click.
            QTest::mouseClick(
                map->picture(), Qt::LeftButton, {},
                QPoint((layout.xCoordStart(3) + layout.xCoordEnd(3)) / 2, homes.yCoord()));
            QVERIFY(map->subSelectionList()->count() > 0);
            // Renaming the clicked element must rename it in that list too, which difference
            // checks.
            const std::vector<FieldEdit> edits{{{ElementField::Caption, -1}, std::string("Homes")}};
            subject.session().push(SetElementFieldsCommand::create(subject.session(), idOf(homes),
                                                                   edits, editText(homes, edits)));
            const QString diff = subject.difference();
            QVERIFY2(diff.isEmpty(), qPrintable(diff));
        }
        {
            Subject subject(QStringLiteral("river-delta-timebased.pathway"));
            subject.window().setScreenMode(ScreenMode::CBDetailScreen);
            EditSession& s = subject.session();
            // Tipping-time column 1 renamed on the cost data screen; the scenario selector there
            // must show the new name at index 1.
            s.push(SetTimeColumnLookCommand::create(s, 1, "Very wet", rgb(0, 0, 200))
                       .command.release());
            const QString diff = subject.difference();
            QVERIFY2(diff.isEmpty(), qPrintable(diff));
            QCOMPARE(subject.window().cbDetailFrame()->scenarioSelectionComboBox()->itemText(1),
                     QStringLiteral("Very wet"));
        }
    }

    /// Seeded random sequences of 30 steps over both examples: commands, undo and redo at random
    /// points, selections and screens. Any difference names the seed and the steps.
    void randomSequencesNeverLeaveAScreenBehind()
    {
        // VANTREL_CONSISTENCY_SEQUENCES sets the number of sequences when positive; otherwise 200.
        const int sequences = qEnvironmentVariableIntValue("VANTREL_CONSISTENCY_SEQUENCES") > 0
                                  ? qEnvironmentVariableIntValue("VANTREL_CONSISTENCY_SEQUENCES")
                                  : 200;
        for (int seed = 1; seed <= sequences; ++seed) {
            // Odd seeds run on the condition-based example, even ones on the time-based one.
            const QString file = seed % 2 ? QStringLiteral("coastal-town.pathway")
                                          : QStringLiteral("river-delta-timebased.pathway");
            Subject subject(file);
            Rng rng(static_cast<unsigned>(seed));
            QStringList steps;
            for (int step = 1; step <= 30; ++step) {
                steps << randomStep(subject, rng);
                const QString diff = subject.difference();
                // A failure gives the seed, the file and every step so far, enough to replay the
                // sequence.
                QVERIFY2(diff.isEmpty(),
                         qPrintable(QStringLiteral("seed %1 (%2), step %3 after: %4\n%5")
                                        .arg(seed)
                                        .arg(file)
                                        .arg(step)
                                        .arg(steps.join(QStringLiteral("; ")), diff)));
            }
        }
    }
};

VANTREL_GUI_TEST_MAIN(ViewConsistencyTest)
#include "viewconsistency_test.moc"
