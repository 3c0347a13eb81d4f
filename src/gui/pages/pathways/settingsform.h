// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "map/pathwaygraphics.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QDoubleSpinBox;
class QGridLayout;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace vantrel {

class DialogProvider;
class NumberSpinBox;
class WholeNumberSpinBox;

/// The map settings dialog: the layout of the picture on one page, the value axis on the
/// other. It only holds what it shows; the map view fills it and takes the values back.
class SettingsForm : public QDialog {
    Q_OBJECT
public:
    /// `dialogs` tells the user what the dialog refuses.
    explicit SettingsForm(DialogProvider& dialogs, QWidget* parent = nullptr);

    /// Shows `settings` in the editors.
    void setSettings(const MapSettings& settings);
    /// The settings given, with the values of the editors the user changed since. A value the
    /// user left alone comes back exactly as it was given, even one an editor cannot show as it
    /// is (a bound with many decimals, ticks beyond the editor's range).
    MapSettings settings() const;

    /// Refuses a maximum at or below the minimum with a message and stays open.
    void accept() override;

    int leftMargin() const;
    void setLeftMargin(int value);
    int rightMargin() const;
    void setRightMargin(int value);
    int topMargin() const;
    void setTopMargin(int value);
    int bottomMargin() const;
    void setBottomMargin(int value);
    int titlesAreaWidth() const;
    void setTitlesAreaWidth(int value);
    int fontSize() const;
    void setFontSize(int value);
    int drawingAreaWidth() const;
    void setDrawingAreaWidth(int value);
    int drawingAreaHeight() const;
    void setDrawingAreaHeight(int value);
    int overshoot() const;
    void setOvershoot(int value);
    int yOffset() const;
    void setYOffset(int value);

    /// The axis bounds, shown with as many decimals as they have (at least two).
    double minTippingPoint() const;
    void setMinTippingPoint(double value);
    double maxTippingPoint() const;
    void setMaxTippingPoint(double value);

    QString xAxisCaption() const;
    void setXAxisCaption(const QString& caption);
    int ticksXAxis() const;
    void setTicksXAxis(int value);
    bool showXAxis() const;
    /// Also switches the caption and ticks editors on or off.
    void setShowXAxis(bool show);
    /// -1 for automatic decimals.
    int xAxisDecimalPlaces() const;
    /// A negative value chooses "Auto"; 0 or more chooses a fixed number of decimals.
    void setXAxisDecimalPlaces(int places);

private:
    /// What the editors hold now, in the form of settings.
    MapSettings editorValues() const;
    WholeNumberSpinBox* addSetting(QGridLayout* grid, const QString& label, const char* name,
                                   int minimum, int maximum, int step, int resetValue);
    void updateEnabling();

    DialogProvider& m_dialogs;
    QTabWidget* m_pages = nullptr;
    WholeNumberSpinBox* m_leftMargin = nullptr;
    WholeNumberSpinBox* m_rightMargin = nullptr;
    WholeNumberSpinBox* m_topMargin = nullptr;
    WholeNumberSpinBox* m_bottomMargin = nullptr;
    WholeNumberSpinBox* m_titlesWidth = nullptr;
    WholeNumberSpinBox* m_fontSize = nullptr;
    WholeNumberSpinBox* m_drawingAreaWidth = nullptr;
    WholeNumberSpinBox* m_drawingAreaHeight = nullptr;
    WholeNumberSpinBox* m_overshoot = nullptr;
    WholeNumberSpinBox* m_yOffset = nullptr;
    NumberSpinBox* m_minValue = nullptr;
    NumberSpinBox* m_maxValue = nullptr;
    QCheckBox* m_showXAxis = nullptr;
    QLineEdit* m_xAxisCaption = nullptr;
    WholeNumberSpinBox* m_ticks = nullptr;
    QRadioButton* m_autoDecimals = nullptr;
    QRadioButton* m_fixedDecimals = nullptr;
    WholeNumberSpinBox* m_decimals = nullptr;
    MapSettings m_given;
    MapSettings m_shown;
};

} // namespace vantrel
