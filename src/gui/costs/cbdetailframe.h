// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "csv/csvwriter.h"
#include "scenarios/scenariotable.h"

#include <QAbstractTableModel>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

class QComboBox;
class QDoubleSpinBox;
class QTableView;

namespace vantrel {

class DialogProvider;
class EditSession;
class Element;
class Project;
struct ProjectChange;

/// The cost-benefit detail table as a Qt model: one row per project year with the year and the
/// selected element's yearly values under one time column, as the core's table has them; the
/// two caption rows of that table make the column headers. Cells are computed when first read
/// after a change, so a hidden table costs nothing.
class CBDetailModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    /// The project shown and its selection; none leaves the table empty.
    void setSession(const EditSession* session);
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
    const Project* project() const;
    const Element* selectedElement() const;

    const EditSession* m_session = nullptr;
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
class CBDetailFrame : public QWidget {
    Q_OBJECT
public:
    explicit CBDetailFrame(QWidget* parent = nullptr);

    void setSession(EditSession* session, DialogProvider* dialogs);

    std::int32_t beginYear() const;
    std::int32_t endYear() const;
    /// The window's selected element; none when nothing is selected.
    const Element* selectedElement() const;

    /// The selector's item index: the scenario (time column) shown, -1 when there is none.
    int seriesSelected() const;
    /// Selects that scenario, loads its parameters into the editors and recomputes.
    void setSeriesSelected(int index);
    /// Lists the scenarios again and selects the first.
    void updateSeriesSelector();
    /// Lays out the captions and the years again, then loads the editors.
    void setupGrid();
    /// Recomputes the values; nothing while the editors are being loaded.
    void calculateValues();
    void beginUpdate();
    void endUpdate();

    /// Asks for a file and writes the table as CSV; `initialDir` comes in as the folder to start
    /// in and goes out as the folder of the chosen file.
    void userExport(QString& initialDir);
    /// The bytes the export writes.
    std::string csvBytes() const;
    /// Takes a parameter still being typed.
    void commitEdits();

    QTableView* detailedGrid() const { return m_grid; }
    CBDetailModel* model() const { return m_model; }
    QComboBox* scenarioSelectionComboBox() const { return m_selector; }
    QDoubleSpinBox* parameterEditor(ScenarioTable::Parameter which) const
    {
        return m_editors[static_cast<std::size_t>(which)];
    }

protected:
    void showEvent(QShowEvent* event) override;

private:
    /// Widens the value columns to their longest text (72 pixels at least).
    void fitColumns();
    void loadParameterEditors();
    void parameterEdited(ScenarioTable::Parameter which, double value);
    void projectChanged(const ProjectChange& change);
    /// Lists the scenarios; keeps `keep` selected while it exists, else the first.
    void fillSeriesSelector(int keep);

    EditSession* m_session = nullptr;
    DialogProvider* m_dialogs = nullptr;
    CBDetailModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QComboBox* m_selector = nullptr;
    std::array<QDoubleSpinBox*, ScenarioTable::ParameterCount> m_editors{};
    /// Whether recalculation is allowed; off while the editors are loaded.
    bool m_updating = false;
    /// On while the program (not the user) sets the editors.
    bool m_loading = false;
    /// Whether the column widths fit the values shown.
    bool m_columnsFitted = false;
};

} // namespace vantrel
