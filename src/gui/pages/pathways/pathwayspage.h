// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/page.h"
#include "widgets/screenmode.h"

#include <random>

class QSplitter;

namespace vantrel {

class ActionGridFrame;
class AddActionChoiceForm;
class AddActionForm;
class AddCombinationForm;
class GraphicsFrame;

/// The pathway screens: the action table, the map, or both with the table above (the split
/// screen). The page owns the element commands (add, delete, move up and down, the map settings,
/// cycling the three screens), the add dialogs, the dialogs of the table's column headers, and
/// the export of what it shows.
class PathwaysPage : public Page {
    Q_OBJECT
public:
    explicit PathwaysPage(PageContext& context, QWidget* parent = nullptr);
    ~PathwaysPage() override;

    /// Which of the three screens is shown: FullScreenGrid, FullScreenGraph or SplitScreen.
    ScreenMode mode() const { return m_mode; }
    void setMode(ScreenMode mode);
    /// The action table's share of the split screen's height, as the user left it: between a
    /// third and two thirds, so that neither the table nor the map is squeezed to a sliver.
    static constexpr double LeastSplitShare = 1.0 / 3.0;
    double splitTableShare() const;
    void setSplitTableShare(double share);

    void exportScreen() override;
    void commitEdits() override;
    void drawIfStale() override;

    ActionGridFrame* actionGrid() const { return m_grid; }
    GraphicsFrame* graphicsFrame() const { return m_map; }

    void addElement();
    void deleteElement();
    void moveElement(int step);
    void toggleSplitScreen();

signals:
    /// The user asked for another of the three screens (the cycle command).
    void modeRequested(vantrel::ScreenMode mode);

protected:
    void draw() override;
    void resizeEvent(QResizeEvent* event) override;
    void updateCommands() override;

private:
    /// Gives the table and the map their shares of the split screen's height.
    void applySplitShare();
    void exportSplitScreen();
    void editCostColumn(int index);
    void addCostColumn();
    void applyDecimalSeparator();

    ActionGridFrame* m_grid = nullptr;
    GraphicsFrame* m_map = nullptr;
    QSplitter* m_splitter = nullptr;
    ScreenMode m_mode = ScreenMode::FullScreenGraph;
    double m_splitTableShare = 0.5;

    QAction* m_addAction = nullptr;
    QAction* m_deleteAction = nullptr;
    QAction* m_upAction = nullptr;
    QAction* m_downAction = nullptr;
    QAction* m_toggleAction = nullptr;
    QAction* m_settingsAction = nullptr;

    AddActionChoiceForm* m_addChoiceForm = nullptr;
    AddActionForm* m_addActionForm = nullptr;
    AddCombinationForm* m_addCombinationForm = nullptr;
    std::mt19937 m_random{std::random_device{}()};
};

} // namespace vantrel
