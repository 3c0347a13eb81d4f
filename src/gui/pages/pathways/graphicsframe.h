// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "map/mapinteraction.h"
#include "map/maplayout.h"
#include "model/elementedits.h"
#include "model/elementid.h"
#include "monitoring/decisionpoints.h"
#include "picturewriter.h"

#include <QImage>
#include <QWidget>
#include <optional>

class QAction;
class QComboBox;
class QListWidget;
class QListWidgetItem;
class QScrollArea;

namespace vantrel {

class DragHandle;
class Element;
class LazyDraw;
class MapPicture;
class PageContext;
class Project;
class PropertiesGrid;
class SettingsForm;
struct ProjectChange;

/// The pathway map view: the map picture with its two drag handles on the left; on the right the
/// tweak buttons, the series selector, the elements under the last click, the properties of the
/// selected element and its parents and dependents. It draws itself from the project when
/// something it shows changed (once when shown next, while hidden) and turns the user's clicks,
/// drags and edits into commands; the selection is the session's, which it reads and asks to
/// change.
class GraphicsFrame : public QWidget {
    Q_OBJECT
public:
    /// Role of the entries of the lists beside the map: the element's ID.
    static constexpr int ElementIdRole = Qt::UserRole;

    explicit GraphicsFrame(PageContext& context, QWidget* parent = nullptr);
    ~GraphicsFrame() override;

    /// Draws everything the view shows: the map, the handles, the series selector, the lists and
    /// the properties grid.
    void draw();
    /// Draws now when a change was missed while hidden.
    void drawIfStale();
    /// How often the view drew itself.
    int drawCount() const;
    /// Takes an edit still being typed in the properties grid, so that nothing typed is lost.
    void commitEdits();

    /// Height of the graph band, where new actions are placed.
    int pathwayGraphsHeight() const;
    /// Item index of the series selector; -1 when it is empty.
    int seriesSelected() const;
    void setSeriesSelected(int index);

    /// Runs the settings dialog on the map's settings.
    void settingsDialog();
    /// Asks for a file and exports the map; `initialDir` comes in as the folder to start in and
    /// goes out as the folder of the chosen file.
    void userExport(QString& initialDir);
    /// Exports the map as a picture to a file already chosen: asks what the format needs (a
    /// PNG's scale, the pages of a PDF larger than a page may be) and reports a failure; nothing
    /// is written when the user cancels.
    void exportPicture(const QString& fileName, PictureFormat format);
    /// Writes the map as an interactive web page, headed by the file's name, with the column and
    /// element shown here chosen first; throws FileError on failure.
    void saveWebPage(const QString& fileName);

    MapPicture* picture() const { return m_picture; }
    DragHandle* rowHandle() const { return m_rowHandle; }
    DragHandle* tippingHandle() const { return m_tippingHandle; }
    PropertiesGrid* propertiesGrid() const { return m_grid; }
    SettingsForm* settingsForm() const { return m_settingsForm; }
    QComboBox* seriesSelector() const { return m_seriesSelector; }
    QListWidget* subSelectionList() const { return m_subSelection; }
    QListWidget* parentsList() const { return m_parents; }
    QListWidget* dependentsList() const { return m_dependents; }
    /// The layout the picture was last drawn from.
    const MapLayout& layout() const { return m_layout; }

    /// How often the map picture was painted: many changes before the next frame cost one.
    int paintCount() const { return m_paintCount; }
    /// The decision points drawn over the map (none while monitoring is hidden).
    const std::vector<monitoring::MapDecision>& decisions() const { return m_decisions; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Asks how many times its size a PNG of the map is drawn (see PngScaleDialog), offering the
    /// last scale chosen; nothing when the user cancels.
    std::optional<int> askPngScale();
    /// For a map larger than a PDF page may be, asks whether its PDF shows it smaller on one
    /// page or at its size on several; the one page without asking for a map that fits;
    /// nothing when the user cancels.
    std::optional<PdfPages> askPdfPages();
    /// Writes the map as shown (series and highlight included), a PNG `scale` times its size,
    /// a PDF on the pages chosen; throws FileError on failure.
    void savePicture(const QString& fileName, PictureFormat format, int scale = 1,
                     PdfPages pdfPages = PdfPages::ScaledToOnePage);
    const Project& project() const;
    const Element* selectedElement() const;
    /// The drawn map's accessible description: the selected element and its properties.
    void describeSelection(const Element* element);
    ElementId selectedId() const;
    /// Selects an element (ElementId::None for empty space).
    void select(ElementId id);
    void projectChanged(const ProjectChange& change);
    /// Pushes the edits of element `id` as one step (nothing when they change nothing).
    void edit(ElementId id, std::vector<FieldEdit> edits, int gesture = 0);
    int selectedElementIndex() const;
    /// Lays the map out for the series shown into m_layout, which painting, hit tests and
    /// handles share, so that they agree with the picture even before it is painted.
    void layoutMap();
    void drawGraph();
    void drawPropertiesGrid();
    void updateSeriesSelector();
    void fillParentsListBox();
    void fillDependentsListBox();
    /// Keeps the entries of the elements under the last click: their captions as they are now,
    /// and none whose element is gone.
    void refreshSubSelection();
    void syncPictureSize();
    void placeHandles();
    void paintMap(QPainter& painter);
    void updateTweakActions();
    void selectFromList(QListWidgetItem* item);
    ElementId idOfItem(const QListWidgetItem* item) const;
    void addElementItem(QListWidget* list, const Element& element);

    void pictureReleased(QPoint position);
    void pictureDoubleClicked(QPoint position);
    void rowDragged(QPoint position);
    void tippingPointDragged(QPoint position);
    void tweak(int dx, int dy);
    void propertyEdited(int row, const QString& text);
    void rowSpun(int value);
    void dimmedToggled(bool dimmed);
    void chooseColor();

    PageContext& m_context;
    LazyDraw* m_lazy = nullptr;
    SettingsForm* m_settingsForm = nullptr;

    QScrollArea* m_graphPanel = nullptr;
    QWidget* m_rightPanel = nullptr;
    MapPicture* m_picture = nullptr;
    DragHandle* m_rowHandle = nullptr;
    DragHandle* m_tippingHandle = nullptr;
    QAction* m_tweakLeft = nullptr;
    QAction* m_tweakUp = nullptr;
    QAction* m_tweakDown = nullptr;
    QAction* m_tweakRight = nullptr;
    QComboBox* m_seriesSelector = nullptr;
    QListWidget* m_subSelection = nullptr;
    QComboBox* m_attributeGroups = nullptr;
    PropertiesGrid* m_grid = nullptr;
    QListWidget* m_parents = nullptr;
    QListWidget* m_dependents = nullptr;

    MapLayout m_layout;
    /// The decision points drawn over the map while monitoring is shown.
    std::vector<monitoring::MapDecision> m_decisions;
    int m_pngScale = 1;
    bool m_elementSelecting = false;
    /// The element whose handle is being dragged; ElementId::None between drags.
    ElementId m_draggedRow = ElementId::None;
    ElementId m_draggedTippingPoint = ElementId::None;
    mapinteraction::RowDrag m_rowDrag;
    mapinteraction::TippingDrag m_tippingDrag;
    int m_gesture = 0;
    int m_paintCount = 0;

    /// While a handle is dragged: a picture of the map without the elements the drag moves,
    /// taken at the first frame, the layout it was drawn from and which elements move. Each
    /// frame paints the picture and the moving elements over it; anything else that changes,
    /// and the end of the drag, drops it, so the map is then drawn whole.
    QImage m_stillLayer;
    MapLayout m_stillLayout;
    int m_stillHighlight = -1;
    std::vector<char> m_moving;
    /// Frames of the current drag painted over the kept picture.
    int m_layeredPaints = 0;

    ElementId draggedElement() const
    {
        return m_draggedRow != ElementId::None ? m_draggedRow : m_draggedTippingPoint;
    }
    /// Whether the kept picture still shows what does not move: same elements, same layout of
    /// every element that does not move.
    bool stillLayerFits() const;
    void dropStillLayer();

public:
    /// Frames of the current or last drag painted over the kept picture of what does not
    /// move, for tests and benchmarks.
    int layeredPaints() const { return m_layeredPaints; }
};

} // namespace vantrel
