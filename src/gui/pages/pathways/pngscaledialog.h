// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QSize>

class QLabel;

namespace vantrel {

class DialogProvider;
class WholeNumberSpinBox;

/// Asked once the map is to go to a PNG: how many times the size of the drawing area the image
/// is drawn, so that a report can print it sharp. The image's pixels and resolution show as the
/// scale changes; the scale stops where the image would outgrow what a PNG export may hold.
/// Enter confirms, Escape cancels.
class PngScaleDialog : public QDialog {
    Q_OBJECT
public:
    explicit PngScaleDialog(DialogProvider& dialogs, QWidget* parent = nullptr);

    /// The drawing area the image multiplies and the scale first offered.
    void setUp(QSize drawingArea, int scale);
    int scale() const;

    /// Refuses a text that is not a scale on offer with a message; the dialog stays open.
    void accept() override;

private:
    void showSize();

    DialogProvider& m_dialogs;
    WholeNumberSpinBox* m_scale = nullptr;
    QLabel* m_size = nullptr;
    QSize m_area;
};

} // namespace vantrel
