// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "csv/csvwriter.h"
#include "scenarios/scenariotable.h"
#include "widgets/followingmodel.h"
#include "widgets/page.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

class QComboBox;
class QDoubleSpinBox;

namespace vantrel {
class NumberSpinBox;
}
class QTableView;

namespace vantrel {

class Element;

/// The cost-benefit detail table as a Qt model: one row per project year with the year and the
/// selected element's yearly values under one time column, as the core's table has them; the
/// two caption rows of that table make the column headers. Cells are computed when first read
/// after a change, so a hidden table costs nothing.
class CBDetailModel : public FollowingTableModel {
    Q_OBJECT
public:
    explicit CBDetailModel(PageContext& context, QObject* parent = nullptr);

    /// The time column whose values are shown; -1 for none (years only).
    int timeColumn() const { return m_timeColumn; }
    void setTimeColumn(int column);
    /// Reads the project again on the next look.
    void refresh();

    /// The whole table as text: both caption rows, then the year rows.
    const TextRows& texts() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    PageContext& m_context;
    int m_timeColumn = -1;
    int m_rowCount = 0;
    mutable std::optional<TextRows> m_texts;
    /// Year rows, from the first, that hold values; known once the texts are.
    mutable int m_valuedYears = 0;
};

/// The cost-benefit detail screen: the yearly table of the selected element and, beside it, the
/// scenario whose values it shows with that scenario's five economic parameters. Each edit of a
/// parameter is one undoable step; loading a scenario's parameters into the editors changes
/// nothing.
class CBDetailFrame : public Page {
    Q_OBJECT
public:
    explicit CBDetailFrame(PageContext& context, QWidget* parent = nullptr);

    std::int32_t beginYear() const;
    std::int32_t endYear() const;
    /// The window's selected element; none when nothing is selected.
    const Element* selectedElement() const;

    /// The selector's item index: the scenario (time column) shown, -1 when there is none.
    int seriesSelected() const;
    /// Selects that scenario, loads its parameters into the editors and recomputes.
    void setSeriesSelected(int index);

    /// Asks for a file and writes the table as CSV.
    void exportScreen() override;
    /// The bytes the export writes.
    std::string csvBytes() const;
    /// Takes a parameter still being typed.
    void commitEdits() override;

    QTableView* detailedGrid() const { return m_grid; }
    CBDetailModel* model() const { return m_model; }
    QComboBox* scenarioSelectionComboBox() const { return m_selector; }
    NumberSpinBox* parameterEditor(ScenarioTable::Parameter which) const
    {
        return m_editors[static_cast<std::size_t>(which)];
    }

protected:
    void draw() override;
    bool shows(const ProjectChange& change) const override;

private:
    /// Widens the value columns to their longest text (72 pixels at least).
    void fitColumns();
    void loadParameterEditors();
    void parameterEdited(ScenarioTable::Parameter which, double value);
    /// Lists the scenarios; keeps `keep` selected while it exists, else the first.
    void fillSeriesSelector(int keep);

    CBDetailModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QComboBox* m_selector = nullptr;
    std::array<NumberSpinBox*, ScenarioTable::ParameterCount> m_editors{};
    /// On while the program (not the user) sets the editors.
    bool m_loading = false;
};

} // namespace vantrel
