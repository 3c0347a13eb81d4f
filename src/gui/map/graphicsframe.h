// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "map/mapinteraction.h"
#include "map/maplayout.h"
#include "picturewriter.h"

#include <QWidget>
#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QListWidget;
class QListWidgetItem;
class QScrollArea;
class QToolButton;

namespace vantrel {

class DialogProvider;
class DragHandle;
class EditSession;
class Element;
struct ProjectChange;
class MapPicture;
class Project;
class PropertiesGrid;
class SettingsForm;

/// The pathway map view: the map picture with its two drag handles on the left; on the right the
/// tweak buttons, the series selector, the elements under the last click, the properties of the
/// selected element and its parents and dependents. It shows the project it is given and turns
/// the user's clicks, drags and edits into changes of the elements; the selection itself is the
/// main window's, which the view only asks about and asks to change.
class GraphicsFrame : public QWidget {
    Q_OBJECT
public:
    explicit GraphicsFrame(QWidget* parent = nullptr);
    ~GraphicsFrame() override;

    /// The project shown, with its history and selection; none before start-up has chosen one.
    /// The view reads the project and changes it only through commands.
    void setSession(EditSession* session);
    const Project* project() const;
    void setDialogs(DialogProvider* dialogs) { m_dialogs = dialogs; }
    void setSettingsForm(SettingsForm* form) { m_settingsForm = form; }

    /// Repaints the map and refills the properties grid.
    void draw();
    /// Lays the map out, places the handles and schedules a repaint of the picture.
    void drawGraph();
    void drawPropertiesGrid();
    /// Takes an edit still being typed in the properties grid, so that nothing typed is lost.
    void commitEdits();
    void updateSeriesSelector();
    void fillParentsListBox();
    void fillDependentsListBox();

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
    /// Asks how many times its size a PNG of the map is drawn (see PngScaleDialog), offering the
    /// last scale chosen; nothing when the user cancels.
    std::optional<int> askPngScale();
    /// Writes the map as shown (series and highlight included), a PNG `scale` times its size;
    /// throws FileError on failure.
    void savePicture(const QString& fileName, PictureFormat format, int scale = 1);

    MapPicture* picture() const { return m_picture; }
    DragHandle* rowHandle() const { return m_rowHandle; }
    DragHandle* tippingHandle() const { return m_tippingHandle; }
    PropertiesGrid* propertiesGrid() const { return m_grid; }

    /// How often the map picture was painted: many changes before the next frame cost one.
    int paintCount() const { return m_paintCount; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    const Element* selectedElement() const;
    /// Selects an element (none for empty space) in the session's selection.
    void select(const Element* element);
    void projectChanged(const ProjectChange& change);
    void selectionChanged();
    /// Pushes the edits of the selected element as one step (nothing when they change nothing).
    void edit(std::vector<FieldEdit> edits, int gesture = 0);
    int selectedElementIndex() const;
    /// Lays the map out for the series shown into m_layout, which painting, hit tests and
    /// handles share, so that they agree with the picture even before it is painted.
    void layoutMap();
    void syncPictureSize();
    void placeHandles();
    void paintMap(QPainter& painter);
    void updateTweakActions();
    void selectFromList(QListWidgetItem* item);
    const Element* elementOfItem(const QListWidgetItem* item) const;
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

    EditSession* m_session = nullptr;
    DialogProvider* m_dialogs = nullptr;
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
    int m_pngScale = 1;
    bool m_elementSelecting = false;
    bool m_draggingRow = false;
    bool m_draggingTippingPoint = false;
    mapinteraction::RowDrag m_rowDrag;
    mapinteraction::TippingDrag m_tippingDrag;
    int m_gesture = 0;
    int m_paintCount = 0;
};

} // namespace vantrel
