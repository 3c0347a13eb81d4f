// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QSize>

class QLabel;
class QSpinBox;

namespace vantrel {

/// Asked once the map is to go to a PNG: how many times the size of the drawing area the image
/// is drawn, so that a report can print it sharp. The image's pixels and resolution show as the
/// scale changes; the scale stops where the image would outgrow what a PNG export may hold.
/// Enter confirms, Escape cancels.
class PngScaleDialog : public QDialog {
    Q_OBJECT
public:
    explicit PngScaleDialog(QWidget* parent = nullptr);

    /// The drawing area the image multiplies and the scale first offered.
    void setUp(QSize drawingArea, int scale);
    int scale() const;

private:
    void showSize();

    QSpinBox* m_scale = nullptr;
    QLabel* m_size = nullptr;
    QSize m_area;
};

} // namespace vantrel
