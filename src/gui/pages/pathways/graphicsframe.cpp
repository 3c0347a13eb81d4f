// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/pathways/graphicsframe.h"

#include "editsession.h"
#include "edittext.h"
#include "elementcommands.h"
#include "htmlmap.h"
#include "map/elementproperties.h"
#include "map/elementswatch.h"
#include "map/pathwaygraphics.h"
#include "mapcommands.h"
#include "mapexport.h"
#include "monitoring/decisionpoints.h"
#include "pages/pathways/draghandle.h"
#include "pages/pathways/mappicture.h"
#include "pages/pathways/pngscaledialog.h"
#include "pages/pathways/propertiesgrid.h"
#include "pages/pathways/settingsform.h"
#include "project/filenames.h"
#include "project/project.h"
#include "qpaintersurface.h"
#include "widgets/dialogprovider.h"
#include "widgets/fitting.h"
#include "widgets/numberentry.h"
#include "widgets/page.h"
#include "widgets/widgetsupport.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QScrollArea>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace vantrel {

namespace ep = elementproperties;

namespace {

// Minimum width of the right panel and its starting share in the splitter.
constexpr int RightPanelWidth = 216;
constexpr int TweakButtonWidth = 45;
constexpr int TweakButtonHeight = 48;

// Wraps a new list in a titled group, adds the group with stretch 1 to `layout` and returns the
// list for filling; the group's title doubles as the list's accessible name.
QListWidget* listInGroup(QVBoxLayout* layout, const QString& title, const char* name)
{
    auto* group = new QGroupBox(title);
    auto* list = new QListWidget;
    list->setObjectName(QString::fromLatin1(name));
    list->setAccessibleName(title);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->setContentsMargins(4, 4, 4, 4);
    groupLayout->addWidget(list);
    layout->addWidget(group, 1);
    return list;
}

// Keeps a drawing-area size usable as a fixed widget size: −5 becomes 0, and anything above
// QWIDGETSIZE_MAX becomes that maximum.
int widgetExtent(std::int32_t pixels)
{
    return std::clamp(pixels, 0, QWIDGETSIZE_MAX);
}

} // namespace

// `m_lazy` calls draw() for the whole view once it has been invalidated and a draw is asked for,
// so several changes cost one redraw.
GraphicsFrame::GraphicsFrame(PageContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_lazy(new LazyDraw(this, [this] { draw(); }))
{
    setObjectName(QStringLiteral("graphicsFrame"));
    // Made once and filled afresh by settingsDialog each time it opens.
    m_settingsForm = new SettingsForm(context.dialogs(), this);

    m_picture = new MapPicture;
    m_picture->setAccessibleName(QStringLiteral("Pathway map"));
    m_picture->setPainter([this](QPainter& painter) { paintMap(painter); });
    // Pointing at a decision point says what to decide by when.
    m_picture->setToolTipText([this](QPoint point) {
        // `m_decisions` is filled by layoutMap only while monitoring shows; otherwise the lookup
        // runs on an empty list.
        return toQString(monitoring::mapDecisionAt(m_decisions, point.x(), point.y()));
    });
    // Monitoring changes the decision points and the properties' rows, so both are redrawn at once
    // rather than waiting for the lazy draw.
    connect(&context, &PageContext::monitoringVisibleChanged, this, [this] {
        drawGraph();
        drawPropertiesGrid();
    });
    // Children of the picture, so they scroll with the map and are moved in picture coordinates.
    m_rowHandle = new DragHandle(DragHandle::Kind::Row, m_picture);
    m_tippingHandle = new DragHandle(DragHandle::Kind::TippingPoint, m_picture);

    m_graphPanel = new QScrollArea;
    m_graphPanel->setAccessibleName(QStringLiteral("Pathway map"));
    m_graphPanel->setObjectName(QStringLiteral("graphPanel"));
    m_graphPanel->setWidget(m_picture);
    // The picture keeps the drawing area's size set by syncPictureSize, and the scroll area
    // scrolls over it instead of squeezing it.
    m_graphPanel->setWidgetResizable(false);
    m_graphPanel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* rightPanel = new QWidget;
    rightPanel->setObjectName(QStringLiteral("rightPanel"));
    // The splitter widens the panel for long captions, up to half the frame (see resizeEvent).
    rightPanel->setMinimumWidth(RightPanelWidth);
    auto* right = new QVBoxLayout(rightPanel);
    right->setContentsMargins(4, 0, 0, 0);

    auto* tweakPanel = new QHBoxLayout;
    tweakPanel->setSpacing(0);
    // Shift+Alt and an arrow: Alt and an arrow alone move the element in the list.
    const auto addTweak = [&](const QString& icon, const QString& tip, const char* name, int dx,
                              int dy) {
        auto* action = new QAction(bundledIcon(icon), tip, this);
        action->setObjectName(QString::fromLatin1(name));
        // The key follows the step: dx < 0 gives Left, dx > 0 Right, else dy < 0 Up, else Down; so
        // (0, 1) gets Shift+Alt+Down.
        const Qt::Key arrow =
            dx < 0 ? Qt::Key_Left : (dx > 0 ? Qt::Key_Right : (dy < 0 ? Qt::Key_Up : Qt::Key_Down));
        action->setShortcut(QKeySequence(Qt::SHIFT | Qt::ALT | arrow));
        // While the map is shown.
        action->setShortcutContext(Qt::WindowShortcut);
        setCommandToolTip(action);
        addAction(action);
        // Each action carries its own step into tweak.
        connect(action, &QAction::triggered, this, [this, dx, dy] { tweak(dx, dy); });
        auto* button = new QToolButton;
        button->setObjectName(QString::fromLatin1(name) + QStringLiteral("Button"));
        button->setDefaultAction(action);
        button->setFixedSize(TweakButtonWidth, TweakButtonHeight);
        button->setIconSize(QSize(32, 32));
        button->setAutoRaise(true);
        tweakPanel->addWidget(button);
        return action;
    };
    // Left and right shift the start by one through TweakX; up and down change the row through
    // YCoord.
    m_tweakLeft = addTweak(QStringLiteral("tweak-left"), QStringLiteral("Move the start left"),
                           "tweakLeftAction", -1, 0);
    m_tweakUp = addTweak(QStringLiteral("tweak-up"), QStringLiteral("Move the element up"),
                         "tweakUpAction", 0, -1);
    m_tweakDown = addTweak(QStringLiteral("tweak-down"), QStringLiteral("Move the element down"),
                           "tweakDownAction", 0, 1);
    m_tweakRight = addTweak(QStringLiteral("tweak-right"), QStringLiteral("Move the start right"),
                            "tweakRightAction", 1, 0);
    tweakPanel->addStretch();
    right->addLayout(tweakPanel);

    m_seriesSelector = new QComboBox;
    m_seriesSelector->setObjectName(QStringLiteral("scenarioSelectionComboBox"));
    m_seriesSelector->setToolTip(QStringLiteral("Tipping-time column shown on the map"));
    right->addWidget(m_seriesSelector);

    m_subSelection =
        listInGroup(right, QStringLiteral("Elements at current position"), "subSelectionListBox");

    m_attributeGroups = new QComboBox;
    m_attributeGroups->setObjectName(QStringLiteral("attributeGroupsComboBox"));
    m_attributeGroups->addItem(QStringLiteral("General"));
    m_attributeGroups->hide();
    right->addWidget(m_attributeGroups);
    m_grid = new PropertiesGrid;
    m_grid->setAccessibleName(QStringLiteral("Properties of the selected element"));
    m_grid->setElementSource([this]() -> const Element* { return selectedElement(); });
    right->addWidget(m_grid, 3);

    m_parents = listInGroup(right, QStringLiteral("Parents"), "parentsListBox");
    m_dependents = listInGroup(right, QStringLiteral("Dependents"), "dependentsListBox");

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->setObjectName(QStringLiteral("graphSplitter"));
    splitter->addWidget(m_graphPanel);
    // On a low screen the panel scrolls rather than making the window taller.
    m_rightPanel = new ScrollingPanel(rightPanel);
    splitter->addWidget(m_rightPanel);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setCollapsible(0, false);
    splitter->setCollapsible(1, false);
    // The map gets the rest of the width through its stretch factor; the panel starts at its
    // minimum.
    splitter->setSizes({1000, RightPanelWidth});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    // A press only marks that a click began on the picture; the selection is made on release.
    connect(m_picture, &MapPicture::pressed, this, [this] { m_elementSelecting = true; });
    connect(m_picture, &MapPicture::released, this, &GraphicsFrame::pictureReleased);
    connect(m_picture, &MapPicture::doubleClicked, this, &GraphicsFrame::pictureDoubleClicked);

    // A drag belongs to the element whose handle was pressed, whatever happens meanwhile.
    connect(m_rowHandle, &DragHandle::pressed, this, [this](QPoint position) {
        if (const Element* element = selectedElement()) {
            // The gesture number is handed to every edit of this drag, and `m_layeredPaints`
            // counts the frames painted from the kept picture during it.
            m_draggedRow = idOf(*element);
            m_layeredPaints = 0;
            m_gesture = SetElementFieldsCommand::newGesture();
            // Records the element's state, the pressed height and the map height at the start;
            // each later move is worked out from this start, not from the last step.
            m_rowDrag = mapinteraction::beginRowDrag(*element, position.y(),
                                                     project().graphics().drawingAreaHeight());
        }
    });
    connect(m_rowHandle, &DragHandle::moved, this, &GraphicsFrame::rowDragged);
    connect(m_rowHandle, &DragHandle::released, this, [this](QPoint position) {
        // The final position is applied before the dragged id is cleared, since rowDragged ignores
        // moves once it is None.
        rowDragged(position);
        m_draggedRow = ElementId::None;
        // The last frame is the whole map, drawn afresh.
        dropStillLayer();
        m_picture->update();
    });
    connect(m_tippingHandle, &DragHandle::pressed, this, [this](QPoint position) {
        if (const Element* element = selectedElement()) {
            m_draggedTippingPoint = idOf(*element);
            m_layeredPaints = 0;
            m_gesture = SetElementFieldsCommand::newGesture();
            // The tipping drag works on x and on the series shown, since the tipping value in a
            // time-based map depends on the column chosen.
            m_tippingDrag =
                mapinteraction::beginTippingDrag(*element, position.x(), seriesSelected());
        }
    });
    connect(m_tippingHandle, &DragHandle::moved, this, &GraphicsFrame::tippingPointDragged);
    connect(m_tippingHandle, &DragHandle::released, this, [this](QPoint position) {
        tippingPointDragged(position);
        m_draggedTippingPoint = ElementId::None;
        dropStillLayer();
        m_picture->update();
    });

    // The series shown is the view's own choice.
    connect(m_seriesSelector, &QComboBox::activated, this, &GraphicsFrame::draw);
    connect(m_subSelection, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { select(idOfItem(item)); });
    connect(m_parents, &QListWidget::itemClicked, this, &GraphicsFrame::selectFromList);
    connect(m_dependents, &QListWidget::itemClicked, this, &GraphicsFrame::selectFromList);

    connect(m_grid, &PropertiesGrid::textEdited, this, &GraphicsFrame::propertyEdited);
    connect(m_grid, &PropertiesGrid::rowSpun, this, &GraphicsFrame::rowSpun);
    connect(m_grid, &PropertiesGrid::dimmedToggled, this, &GraphicsFrame::dimmedToggled);
    connect(m_grid, &PropertiesGrid::colorClicked, this, &GraphicsFrame::chooseColor);

    // Project changes are sorted by projectChanged, which decides whether the view goes stale; any
    // selection change always does.
    connect(&context.session().notifier(), &Notifier::changed, this,
            &GraphicsFrame::projectChanged);
    connect(&context.session().selection(), &Selection::changed, m_lazy, &LazyDraw::invalidate);

    // Starts the tweak actions matching the current selection; the series selector stays hidden
    // until updateSeriesSelector finds a time-based pathway.
    updateTweakActions();
    m_seriesSelector->hide();
}

GraphicsFrame::~GraphicsFrame() = default;

void GraphicsFrame::drawIfStale()
{
    m_lazy->drawIfStale();
}

int GraphicsFrame::drawCount() const
{
    return m_lazy->drawCount();
}

void GraphicsFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The panel may grow up to half the frame but never below what its contents need: an 800-pixel
    // frame allows 400, unless the panel's hint is wider.
    m_rightPanel->setMaximumWidth(std::max(m_rightPanel->minimumSizeHint().width(), width() / 2));
}

const Project& GraphicsFrame::project() const
{
    return m_context.project();
}

const Element* GraphicsFrame::selectedElement() const
{
    return m_context.selectedElement();
}

ElementId GraphicsFrame::selectedId() const
{
    const Element* element = selectedElement();
    return element ? idOf(*element) : ElementId::None;
}

int GraphicsFrame::selectedElementIndex() const
{
    const Element* element = selectedElement();
    // −1 with no selection; placeHandles hides the handles then, and paintMap passes it as
    // "nothing highlighted".
    return element ? project().elements().indexOf(element) : -1;
}

void GraphicsFrame::select(ElementId id)
{
    m_context.session().selection().setId(id);
}

void GraphicsFrame::projectChanged(const ProjectChange& change)
{
    using Kind = ProjectChange::Kind;
    // The old entries name elements of the project that was replaced.
    if (change.has(Kind::ProjectReplaced))
        m_subSelection->clear();
    // The kept picture of a drag stays only through the drag's own steps: changes of the
    // dragged element's fields.
    const ElementId dragged = draggedElement();
    // True only when every part changes exactly the dragged element and only the fields a drag
    // moves, so the drag's own edits keep the kept picture.
    const bool dragStep =
        dragged != ElementId::None &&
        std::all_of(change.parts.begin(), change.parts.end(), [dragged](const auto& part) {
            // Only the place a drag moves: a row with its caption's shift, a tipping value or
            // year.
            const bool placeOnly =
                std::all_of(part.fields.begin(), part.fields.end(), [](const FieldRef& f) {
                    return f.field == ElementField::YCoord || f.field == ElementField::TweakY ||
                           f.field == ElementField::TippingPointValue ||
                           f.field == ElementField::TippingTimeValue;
                });
            return part.kind == Kind::ElementFields && part.ids.size() == 1 &&
                   part.ids.front() == dragged && placeOnly;
        });
    // Anything else may change what the kept picture shows, so the next frame draws the whole map
    // again.
    if (!dragStep)
        dropStillLayer();
    // Scores, the benefit curve and the cost columns do not show on the map.
    const bool shown = std::any_of(change.parts.begin(), change.parts.end(), [](const auto& part) {
        // A change made only of these kinds leaves the view as it is; any other part makes it
        // stale.
        return part.kind != Kind::Scores && part.kind != Kind::Benefits &&
               part.kind != Kind::CostColumns;
    });
    if (shown)
        m_lazy->invalidate();
}

void GraphicsFrame::edit(ElementId id, std::vector<FieldEdit> edits, int gesture)
{
    // An id that no longer names an element does nothing.
    const Element* element = project().elements().findElement(id);
    if (!element)
        return;
    const QString text = editText(*element, edits);
    // `create` may give no command, and then nothing is pushed; a pushed command changes the
    // project, which comes back through projectChanged.
    if (auto* command = SetElementFieldsCommand::create(m_context.session(), id, std::move(edits),
                                                        text, gesture))
        m_context.session().push(command);
}

void GraphicsFrame::draw()
{
    // The selector comes first because the layout and the properties use the series it shows.
    updateSeriesSelector();
    drawGraph();
    drawPropertiesGrid();
    fillParentsListBox();
    fillDependentsListBox();
    refreshSubSelection();
}

void GraphicsFrame::layoutMap()
{
    // Without a project the layout is emptied so hit tests and handles find nothing.
    if (!m_context.hasProject()) {
        m_layout = MapLayout();
        return;
    }
    m_layout = project().graphics().layoutMap(project().elements(), project().scenarios(),
                                              seriesSelected());
    // Decision points are worked out only while monitoring shows; otherwise the list is empty and
    // nothing is drawn or pointed at.
    m_decisions = m_context.monitoringVisible()
                      ? monitoring::mapDecisions(project(), m_layout, seriesSelected())
                      : std::vector<monitoring::MapDecision>();
}

void GraphicsFrame::syncPictureSize()
{
    const PathwayGraphics& graphics = project().graphics();
    const QSize size(widgetExtent(graphics.drawingAreaWidth()),
                     widgetExtent(graphics.drawingAreaHeight()));
    // Set only on a change, so an unchanged size does not set the fixed size again.
    if (m_picture->size() != size)
        m_picture->setFixedSize(size);
}

void GraphicsFrame::drawGraph()
{
    // Layout first: the picture's size, the handles' places and the tweak actions all follow from
    // it.
    layoutMap();
    syncPictureSize();
    placeHandles();
    updateTweakActions();
    // Painting happens when Qt next paints, at most once per frame however often this runs.
    m_picture->update();
}

void GraphicsFrame::placeHandles()
{
    // No selection hides both handles; otherwise each is placed from the layout so it sits over
    // the element's station and line end.
    const int index = selectedElementIndex();
    if (index < 0) {
        m_rowHandle->hide();
        m_tippingHandle->hide();
        return;
    }
    const ElementsList& list = project().elements();
    const auto row = mapinteraction::rowHandlePosition(list, m_layout, index, m_rowHandle->width(),
                                                       m_rowHandle->height());
    const auto tipping = mapinteraction::tippingHandlePosition(
        list, m_layout, index, m_tippingHandle->width(), m_tippingHandle->height());
    m_rowHandle->move(row.x, row.y);
    m_tippingHandle->move(tipping.x, tipping.y);
    m_rowHandle->show();
    m_tippingHandle->show();
    // Raised so the handles stay above the picture's contents and get the mouse first.
    m_rowHandle->raise();
    m_tippingHandle->raise();
}

void GraphicsFrame::paintMap(QPainter& painter)
{
    // The empty list before start-up has no current situation to draw from.
    if (!m_context.hasProject())
        return;
    // Counts every paint of the map.
    ++m_paintCount;
    // Painted from the layout drawGraph made after the last change, which hit tests and
    // handles share.
    const PathwayGraphics& graphics = project().graphics();
    const ElementsList& list = project().elements();
    const int highlight = selectedElementIndex();
    QPainterSurface surface(painter);
    // −1 when nothing is dragged or the dragged element is gone, and then the whole map is drawn.
    const int dragged = list.findIndex(draggedElement());
    if (dragged < 0) {
        // No kept picture outlives a drag, so the next drag starts from a fresh one.
        dropStillLayer();
        graphics.drawPathwayOnCanvas(surface, list, project().scenarios(), m_layout, highlight);
    } else {
        // A drag: what does not move comes from the picture taken at its first frame, so a
        // frame costs the moving elements alone.
        if (m_stillLayer.isNull() || !stillLayerFits()) {
            // `m_moving` marks the elements that move with the dragged one; the kept picture is
            // drawn on white at the screen's pixel ratio with everything not marked, and its
            // layout and highlight are stored for stillLayerFits.
            m_moving = PathwayGraphics::movedByDrag(list, dragged);
            const qreal ratio = m_picture->devicePixelRatioF();
            m_stillLayer = QImage(m_picture->size() * ratio, QImage::Format_ARGB32_Premultiplied);
            m_stillLayer.setDevicePixelRatio(ratio);
            m_stillLayer.fill(Qt::white);
            QPainter still(&m_stillLayer);
            QPainterSurface stillSurface(still);
            graphics.drawMapLayer(stillSurface, list, project().scenarios(), m_layout, highlight,
                                  {&m_moving, false});
            m_stillLayout = m_layout;
            m_stillHighlight = highlight;
        } else {
            // A frame served from the kept picture.
            ++m_layeredPaints;
        }
        // The kept picture first, then only the marked elements on top, at their current places.
        painter.drawImage(QPoint(0, 0), m_stillLayer);
        graphics.drawMapLayer(surface, list, project().scenarios(), m_layout, highlight,
                              {&m_moving, true});
    }
    // Decision points go last, over the map in both cases.
    monitoring::drawMapDecisions(surface, m_decisions, graphics.fontSize());
}

bool GraphicsFrame::stillLayerFits() const
{
    const ElementsList& list = project().elements();
    // The kept picture is only reused when the element count, x-axis height, series, highlight and
    // pixel size all match; a row drag that moves the x axis down fails here and is redrawn.
    if (static_cast<int>(m_moving.size()) != list.count() ||
        m_stillLayout.count() != list.count() ||
        m_stillLayout.xAxisHeight() != m_layout.xAxisHeight() ||
        m_stillLayout.series() != m_layout.series() || m_stillHighlight != selectedElementIndex() ||
        m_stillLayer.size() != m_picture->size() * m_picture->devicePixelRatioF())
        return false;
    // Every element left out of the moving set must keep its extent, since the kept picture shows
    // it where it was.
    for (int i = 0; i < list.count(); ++i)
        if (!m_moving[static_cast<std::size_t>(i)] &&
            !(m_stillLayout.extent(i) == m_layout.extent(i)))
            return false;
    return true;
}

void GraphicsFrame::dropStillLayer()
{
    // An empty image makes paintMap take a new picture on the next frame of a drag.
    m_stillLayer = QImage();
    m_stillLayout = MapLayout();
    m_moving.clear();
}

void GraphicsFrame::commitEdits()
{
    m_grid->commitOpenEditor();
}

void GraphicsFrame::drawPropertiesGrid()
{
    const Element* element = selectedElement();
    // What a screen reader says of the drawn map: the selection, as the properties show it.
    describeSelection(element);
    if (!element) {
        m_grid->showRows(ElementId::None, {});
        return;
    }
    // The rows follow the map's decimal separator, and gain the monitoring rows only while
    // monitoring shows.
    m_grid->showRows(
        idOf(*element),
        ep::rows(*element, project().graphics().decimalSeparator(), m_context.monitoringVisible()),
        QString::fromStdString(swatchSignature(*element)));
}

void GraphicsFrame::describeSelection(const Element* element)
{
    if (!element) {
        m_picture->setAccessibleDescription(QStringLiteral("No element selected."));
        return;
    }
    // Builds e.g. "Selected: A. Label: value." from the same rows the grid shows, leaving out rows
    // with empty values.
    QStringList parts{QStringLiteral("Selected: %1.").arg(toQString(element->caption()))};
    for (const ep::Row& row :
         ep::rows(*element, project().graphics().decimalSeparator(), m_context.monitoringVisible()))
        if (!row.value.empty())
            parts << QStringLiteral("%1: %2.").arg(toQString(row.label), toQString(row.value));
    m_picture->setAccessibleDescription(parts.join(QLatin1Char(' ')));
}

void GraphicsFrame::updateTweakActions()
{
    const Element* element = selectedElement();
    // Up and down work for any selected element; left and right, which shift the start through
    // TweakX, only for an element that is not primary.
    m_tweakUp->setEnabled(element != nullptr);
    m_tweakDown->setEnabled(element != nullptr);
    const bool pathway = element && !element->isPrimaryElement();
    m_tweakLeft->setEnabled(pathway);
    m_tweakRight->setEnabled(pathway);
}

void GraphicsFrame::updateSeriesSelector()
{
    // Blocked so rebuilding the items does not fire `activated` and redraw from within a draw.
    const QSignalBlocker blocker(m_seriesSelector);
    // The column shown stays shown while it is there, renamed or not; a column added by the
    // user since is the one the user wants to see.
    const int remembered = m_seriesSelector->currentIndex();
    const int before = m_seriesSelector->count();
    const ElementsList& list = project().elements();
    QStringList captions;
    for (int i = 0; i < list.tippingTimeValuesCount(); ++i)
        captions << toQString(list.tippingTimeColumnCaptions(i));
    // Shown only for time-based pathways; set even when the captions are unchanged.
    m_seriesSelector->setVisible(list.pathwayType() == PathwayType::TimeBased);
    QStringList shown;
    for (int i = 0; i < m_seriesSelector->count(); ++i)
        shown << m_seriesSelector->itemText(i);
    // Same captions: the items and the chosen column stay as they are.
    if (shown == captions)
        return;
    m_seriesSelector->clear();
    m_seriesSelector->addItems(captions);
    int index = remembered;
    // Exactly one column more than before picks the new one: columns A and B with B shown, then C
    // added, gives index 2; a rename keeps B's index 1; falling to one column moves an
    // out-of-range index to 0; no columns gives −1.
    if (captions.size() == before + 1 && before > 0)
        index = static_cast<int>(captions.size()) - 1;
    m_seriesSelector->setCurrentIndex(
        index >= 0 && index < captions.size() ? index : (captions.isEmpty() ? -1 : 0));
}

int GraphicsFrame::seriesSelected() const
{
    // −1 when there are no columns.
    return m_seriesSelector->currentIndex();
}

void GraphicsFrame::setSeriesSelected(int index)
{
    // Blocked so no draw runs now; the invalidation redraws once the view next draws.
    const QSignalBlocker blocker(m_seriesSelector);
    m_seriesSelector->setCurrentIndex(index);
    m_lazy->invalidate();
}

void GraphicsFrame::addElementItem(QListWidget* list, const Element& element)
{
    auto* item = new QListWidgetItem(toQString(element.caption()), list);
    // The entry keeps the element's id, not a pointer, so it stays harmless after the element
    // goes.
    item->setData(ElementIdRole, element.id());
}

ElementId GraphicsFrame::idOfItem(const QListWidgetItem* item) const
{
    // The entry names the element by ID, so an entry that outlived its element picks nothing.
    if (!item)
        return ElementId::None;
    const ElementId id = elementId(item->data(ElementIdRole).toInt());
    return project().elements().findElement(id) ? id : ElementId::None;
}

void GraphicsFrame::refreshSubSelection()
{
    const ElementsList& list = project().elements();
    // Backwards so removing an entry does not shift the ones still to visit; entries of deleted
    // elements go and renamed ones get their new caption.
    for (int i = m_subSelection->count() - 1; i >= 0; --i) {
        QListWidgetItem* item = m_subSelection->item(i);
        const Element* element = list.findElement(elementId(item->data(ElementIdRole).toInt()));
        if (!element)
            delete m_subSelection->takeItem(i);
        else if (item->text() != toQString(element->caption()))
            item->setText(toQString(element->caption()));
    }
}

void GraphicsFrame::fillParentsListBox()
{
    m_parents->clear();
    const Element* element = selectedElement();
    if (!element)
        return;
    // Parents are the predecessor and then, for a combination, its second element.
    if (const Element* predecessor = element->predecessorElement())
        addElementItem(m_parents, *predecessor);
    if (const Element* second = element->combinationSecondElement())
        addElementItem(m_parents, *second);
}

void GraphicsFrame::fillDependentsListBox()
{
    m_dependents->clear();
    const Element* element = selectedElement();
    if (!element)
        return;
    const ElementsList& list = project().elements();
    // A scan of the whole list: each element whose predecessor or second element is the selected
    // one, in list order.
    for (int i = 0; i < list.count(); ++i) {
        const Element& e = list.elements(i);
        if (e.predecessorElement() == element || e.combinationSecondElement() == element)
            addElementItem(m_dependents, e);
    }
}

void GraphicsFrame::selectFromList(QListWidgetItem* item)
{
    const ElementId id = idOfItem(item);
    const Element* element = project().elements().findElement(id);
    if (!element)
        return;
    // Picking from parents or dependents leaves that one element in the list of elements at the
    // current position.
    m_subSelection->clear();
    addElementItem(m_subSelection, *element);
    select(id);
}

int GraphicsFrame::pathwayGraphsHeight() const
{
    return clampCoordinate(project().graphics().graphHeightFor(
        project().elements().pathwayType(), project().scenarios().scenarioCount()));
}

void GraphicsFrame::pictureReleased(QPoint position)
{
    // A release only picks when the press began on the picture.
    if (!m_elementSelecting)
        return;
    m_elementSelecting = false;
    m_subSelection->clear();
    ElementId picked = ElementId::None;
    if (m_context.hasProject()) {
        // Laid out again so the hit test sees the current state, not the last drawn one.
        layoutMap();
        const ElementsList& list = project().elements();
        const std::vector<int> hits = mapinteraction::clickCandidates(
            project().graphics(), list, m_layout, position.x(), position.y());
        for (int index : hits)
            addElementItem(m_subSelection, list.elements(index));
        // Every element hit is listed and the last one is selected; no hit selects nothing,
        // clearing the selection.
        if (!hits.empty()) {
            m_subSelection->setCurrentRow(m_subSelection->count() - 1);
            picked = idOf(list.elements(hits.back()));
        }
    }
    select(picked);
}

void GraphicsFrame::pictureDoubleClicked(QPoint position)
{
    if (!m_context.hasProject())
        return;
    layoutMap();
    // Only a double-click on the x-axis area opens the map settings.
    if (project().graphics().ptInXAxisArea(m_layout, position.x(), position.y()))
        settingsDialog();
}

void GraphicsFrame::rowDragged(QPoint position)
{
    if (m_draggedRow == ElementId::None)
        return;
    // Each move turns the recorded start and the new height into edits, all under the drag's
    // gesture number.
    edit(m_draggedRow,
         mapinteraction::dragRow(m_rowDrag, position.y(), project().graphics().drawingAreaHeight()),
         m_gesture);
}

void GraphicsFrame::tippingPointDragged(QPoint position)
{
    // Looked up on every move, so a deleted element ends the drag quietly; `dragTippingPoint` may
    // give no change, and then nothing is edited.
    const Element* element = project().elements().findElement(m_draggedTippingPoint);
    if (!element)
        return;
    if (const auto change = mapinteraction::dragTippingPoint(*element, project().graphics(),
                                                             m_tippingDrag, position.x()))
        edit(m_draggedTippingPoint, {*change}, m_gesture);
}

void GraphicsFrame::tweak(int dx, int dy)
{
    const Element* element = selectedElement();
    if (!element)
        return;
    // Added in 64 bits so a coordinate at the int limit does not overflow before clampCoordinate.
    if (dy != 0)
        edit(idOf(*element), {FieldEdit{{ElementField::YCoord, -1},
                                        clampCoordinate(std::int64_t{element->yCoord()} + dy)}});
    if (dx != 0)
        if (const Element* still = selectedElement())
            edit(idOf(*still), {FieldEdit{{ElementField::TweakX, -1},
                                          clampCoordinate(std::int64_t{still->tweakX()} + dx)}});
}

void GraphicsFrame::propertyEdited(int row, const QString& text)
{
    const Element* element = selectedElement();
    const auto& rows = m_grid->rows();
    // A row outside the grid's rows, or no selection, is ignored.
    if (!element || row < 0 || row >= static_cast<int>(rows.size()))
        return;
    const ep::Row& edited = rows[static_cast<std::size_t>(row)];
    FieldEdit change;
    std::string refusal;
    // Changed pushes the edit; Unchanged does nothing; Refused redraws the grid, putting back the
    // value shown before the edit.
    switch (ep::parseText(*element, edited.kind, edited.timeColumn, toStdString(text), change,
                          numberSeparators(), &refusal)) {
    case ep::EditResult::Changed:
        edit(idOf(*element), {change});
        break;
    case ep::EditResult::Unchanged:
        break;
    case ep::EditResult::Refused:
        drawPropertiesGrid();
        // Shown once the editor has closed, so the message does not end the edit twice.
        QTimer::singleShot(0, this,
                           [this, message = refusal.empty() ? QStringLiteral("'%1' is not a valid "
                                                                             "number")
                                                                  .arg(text)
                                                            : toQString(refusal)] {
                               m_context.dialogs().message(this, MessageKind::Error, message);
                           });
        break;
    }
}

// The spun value becomes the row as it is; with no selection the id is None and edit does nothing.
void GraphicsFrame::rowSpun(int value)
{
    edit(selectedId(), {FieldEdit{{ElementField::YCoord, -1}, value}});
}

void GraphicsFrame::dimmedToggled(bool dimmed)
{
    edit(selectedId(), {FieldEdit{{ElementField::Dimmed, -1}, dimmed}});
}

void GraphicsFrame::chooseColor()
{
    const Element* element = selectedElement();
    // Only a primary element has a colour of its own to choose.
    if (!element || !element->isPrimaryElement())
        return;
    const ElementId id = idOf(*element);
    const auto color = m_context.dialogs().chooseColor(this, toQColor(element->myColor()));
    // A cancelled colour dialog changes nothing.
    if (!color)
        return;
    edit(id, {FieldEdit{{ElementField::MyColor, -1}, fromQColor(*color)}});
}

void GraphicsFrame::settingsDialog()
{
    if (!m_context.hasProject())
        return;
    SettingsForm& form = *m_settingsForm;
    // Filled with the current settings each time, so a cancelled edit leaves nothing behind.
    form.setSettings(project().graphics().mapSettings());
    if (m_context.dialogs().exec(form) != QDialog::Accepted)
        return;
    if (auto* command = SetMapSettingsCommand::create(m_context.session(), form.settings()))
        m_context.session().push(command);
}

void GraphicsFrame::userExport(QString& initialDir)
{
    if (!m_context.hasProject())
        return;
    FileDialogOptions options;
    options.caption = QStringLiteral("Export Pathways graphics");
    options.filters = {{QStringLiteral("PNG Image"), QStringLiteral("*.png")},
                       {QStringLiteral("EMF Image"), QStringLiteral("*.emf")},
                       {QStringLiteral("SVG Image"), QStringLiteral("*.svg")},
                       {QStringLiteral("PDF document"), QStringLiteral("*.pdf")},
                       {QStringLiteral("Web page (interactive map)"), QStringLiteral("*.html")}};
    const auto target = askExportFile(m_context.dialogs(), this, initialDir, options,
                                      {".png", ".emf", ".svg", ".pdf", ".html"});
    if (!target)
        return;
    // The pictures come in PictureFormat's order, the web page after them.
    if (target->format == static_cast<int>(PictureFormat::Pdf) + 1) {
        runReportingErrors(m_context.dialogs(), this, [&] { saveWebPage(target->path); });
        return;
    }
    exportPicture(target->path, static_cast<PictureFormat>(target->format));
}

void GraphicsFrame::exportPicture(const QString& fileName, PictureFormat format)
{
    int scale = 1;
    // A PNG asks for a scale and a PDF how to split pages; cancelling either writes nothing.
    if (format == PictureFormat::Png) {
        const auto chosen = askPngScale();
        if (!chosen)
            return;
        scale = *chosen;
    }
    PdfPages pdfPages = PdfPages::ScaledToOnePage;
    if (format == PictureFormat::Pdf) {
        const auto chosen = askPdfPages();
        if (!chosen)
            return;
        pdfPages = *chosen;
    }
    runReportingErrors(m_context.dialogs(), this,
                       [&] { savePicture(fileName, format, scale, pdfPages); });
}

void GraphicsFrame::saveWebPage(const QString& fileName)
{
    // Draws first if stale, so the page uses the current series and selection.
    drawIfStale();
    saveMapHtml(project(), QFile::encodeName(fileName).toStdString(),
                QFileInfo(fileName).completeBaseName().toStdString(), seriesSelected(),
                selectedId(), m_context.monitoringVisible());
}

std::optional<int> GraphicsFrame::askPngScale()
{
    const PathwayGraphics& g = project().graphics();
    PngScaleDialog dialog(m_context.dialogs(), this);
    dialog.setUp(QSize(g.drawingAreaWidth(), g.drawingAreaHeight()), m_pngScale);
    if (m_context.dialogs().exec(dialog) != QDialog::Accepted)
        return std::nullopt;
    // Remembered so the next PNG export offers the same scale.
    m_pngScale = dialog.scale();
    return m_pngScale;
}

std::optional<PdfPages> GraphicsFrame::askPdfPages()
{
    const auto question = mapPdfQuestion(project());
    // When there is no question to ask, one page is used without asking.
    if (!question)
        return PdfPages::ScaledToOnePage;
    const int answer = m_context.dialogs().choose(this, QString::fromStdString(question->text),
                                                  {QStringLiteral("One page"),
                                                   QStringLiteral("%1 pages").arg(question->pages),
                                                   QStringLiteral("Cancel")},
                                                  0, 2);
    // Answer 0 gives one page, 1 the tiled pages, anything else cancels the export.
    if (answer == 0)
        return PdfPages::ScaledToOnePage;
    if (answer == 1)
        return PdfPages::Tiled;
    return std::nullopt;
}

void GraphicsFrame::savePicture(const QString& fileName, PictureFormat format, int scale,
                                PdfPages pdfPages)
{
    // The series shown is what the picture shows; drawn now if the view missed a change.
    drawIfStale();
    saveMap(project(), QFile::encodeName(fileName).toStdString(), format, seriesSelected(),
            selectedId(), scale, m_context.monitoringVisible(), pdfPages);
}

} // namespace vantrel
