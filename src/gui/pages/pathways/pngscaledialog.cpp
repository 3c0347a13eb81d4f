// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/pathways/pngscaledialog.h"

#include "mapfont.h"
#include "picturewriter.h"
#include "widgets/numberentry.h"
#include "widgets/widgetsupport.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace vantrel {

// Asks for the scale at which the map is written to a PNG and shows the resulting image size as
// the scale changes. The constructor builds the spin box and the size label, and links each change
// of value to showSize. setUp must be called before the dialog is shown, because the area it
// stores feeds every size shown. accept closes the dialog only once the typed scale passes
// typedNumbersAccepted. The caller then reads scale().
PngScaleDialog::PngScaleDialog(DialogProvider& dialogs, QWidget* parent)
    : QDialog(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("pngScaleDialog"));
    setWindowTitle(QStringLiteral("PNG resolution"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_scale = new WholeNumberSpinBox;
    m_scale->setObjectName(QStringLiteral("scaleSpinBox"));
    m_scale->setRange(1, MaxPngScale);
    m_scale->setSuffix(QStringLiteral(" x screen size"));
    form->addRow(QStringLiteral("&Scale:"), m_scale);
    m_size = new QLabel;
    m_size->setObjectName(QStringLiteral("sizeLabel"));
    form->addRow(QStringLiteral("Image:"), m_size);
    layout->addLayout(form);
    layout->addWidget(okCancelButtons(this));

    connect(m_scale, &QSpinBox::valueChanged, this, &PngScaleDialog::showSize);
    m_scale->setFocus();
}

void PngScaleDialog::setUp(QSize drawingArea, int scale)
{
    m_area = drawingArea;
    // Set the area's own upper bound before the value, so that the clamp below and the spin box
    // both use the new maximum rather than MaxPngScale.
    m_scale->setMaximum(largestPngScale(drawingArea));
    // A requested scale of 0 becomes 1, and one above the new maximum becomes that maximum.
    m_scale->setValue(std::clamp(scale, 1, m_scale->maximum()));
    // Called directly because setValue emits valueChanged only when the value changes, and the
    // area may have changed while the value stayed the same.
    showSize();
}

void PngScaleDialog::accept()
{
    if (typedNumbersAccepted(this, {m_scale}, m_dialogs))
        QDialog::accept();
}

int PngScaleDialog::scale() const
{
    return m_scale->value();
}

void PngScaleDialog::showSize()
{
    const int s = m_scale->value();
    // Each side is widened to 64 bits before multiplying so that a large area times the scale does
    // not wrap around. For example, an 800 x 600 area at scale 3 reads "2400 x 1800 pixels at"
    // three times MapDpi.
    m_size->setText(QStringLiteral("%1 x %2 pixels at %3 DPI")
                        .arg(qint64{m_area.width()} * s)
                        .arg(qint64{m_area.height()} * s)
                        .arg(MapDpi * s));
}

} // namespace vantrel
