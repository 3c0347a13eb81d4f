// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/pathways/settingsform.h"

#include "model/filetext.h"
#include "widgets/numberentry.h"
#include "widgets/widgetsupport.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace vantrel {

namespace {

// Edits a copy of the map settings in a modal two-tab dialog. One tab holds the whole-number graph
// settings, each with a reset button, and the other holds the axis range, caption, ticks and
// decimals. setSettings loads the editors and records both the given settings and what the editors
// then show. settings() returns the given settings with only the fields the user changed replaced.
// accept refuses unreadable numbers and an axis range whose maximum is not above its minimum. The
// enabled state of the caption, ticks and decimals editors follows the axis check box and the
// decimals radio buttons through updateEnabling.
constexpr int AnyMinimum = std::numeric_limits<int>::min();
// Together with AnyMinimum, the full int range, used for settings whose editors impose no bound of
// their own.
constexpr int AnyMaximum = std::numeric_limits<int>::max();
/// The lower axis bound is kept where the number editor can still show it with two decimals.
constexpr double MinValueLimit = 1e37;

// A decimal editor with a range of plus or minus limit and no spin buttons, so a value is only
// typed.
NumberSpinBox* numberEditor(const char* name, double limit)
{
    auto* edit = new NumberSpinBox;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setRange(-limit, limit);
    edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

} // namespace

// CustomizeWindowHint removes the default window decorations and WindowTitleHint keeps the title
// bar, so the frame has no system buttons of its own.
SettingsForm::SettingsForm(DialogProvider& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("settingsForm"));
    setWindowTitle(QStringLiteral("Settings"));
    setModal(true);

    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("settingsPages"));
    m_pages->setDocumentMode(true);

    auto* graphPage = new QWidget;
    graphPage->setObjectName(QStringLiteral("graphSettingsPage"));
    auto* graph = new QGridLayout(graphPage);
    // addSetting's last four arguments are the minimum, maximum, step and reset value. The margins
    // are otherwise unbounded and step by 1.
    m_leftMargin = addSetting(graph, QStringLiteral("Left Margin"), "leftMargin", AnyMinimum,
                              AnyMaximum, 1, 10);
    m_rightMargin = addSetting(graph, QStringLiteral("Right Margin"), "rightMargin", AnyMinimum,
                               AnyMaximum, 1, 50);
    m_topMargin =
        addSetting(graph, QStringLiteral("Top Margin"), "topMargin", AnyMinimum, AnyMaximum, 1, 10);
    m_bottomMargin = addSetting(graph, QStringLiteral("Bottom Margin"), "bottomMargin", AnyMinimum,
                                AnyMaximum, 1, 10);
    m_titlesWidth = addSetting(graph, QStringLiteral("Titles Width"), "titlesWidth", AnyMinimum,
                               AnyMaximum, 1, 200);
    // Font size is the one graph setting with a real range: 6 to 20, reset to 12.
    m_fontSize = addSetting(graph, QStringLiteral("Font Size"), "fontSize", 6, 20, 1, 12);
    // The drawing area sizes step by 100.
    m_drawingAreaWidth = addSetting(graph, QStringLiteral("Graph Width"), "drawingAreaWidth",
                                    AnyMinimum, AnyMaximum, 100, 1000);
    m_drawingAreaHeight = addSetting(graph, QStringLiteral("Graph Height"), "drawingAreaHeight",
                                     AnyMinimum, AnyMaximum, 100, 600);
    m_overshoot =
        addSetting(graph, QStringLiteral("Overshoot"), "overshoot", AnyMinimum, AnyMaximum, 1, 10);
    // Path spacing is held to 0 to 100, reset to 5.
    m_yOffset = addSetting(graph, QStringLiteral("Path Spacing"), "yOffset", 0, 100, 1, 5);
    // An empty stretching row below the settings keeps them packed at the top of the tab.
    graph->setRowStretch(graph->rowCount(), 1);

    auto* axisPage = new QWidget;
    axisPage->setObjectName(QStringLiteral("xAxisSettingsPage"));
    auto* axis = new QGridLayout(axisPage);
    // The maximum bound takes the full double range, while the minimum stops at MinValueLimit.
    m_minValue = numberEditor("minValueEdit", MinValueLimit);
    m_maxValue = numberEditor("maxValueEdit", std::numeric_limits<double>::max());
    m_showXAxis = new QCheckBox(QStringLiteral("Show Tipping conditions axis"));
    m_showXAxis->setObjectName(QStringLiteral("showXAxisCheckBox"));
    m_xAxisCaption = new QLineEdit;
    m_xAxisCaption->setObjectName(QStringLiteral("xAxisCaptionEdit"));
    m_xAxisCaption->setValidator(new XmlTextValidator(m_xAxisCaption));
    m_ticks = new WholeNumberSpinBox;
    m_ticks->setObjectName(QStringLiteral("ticksSpinEdit"));
    // The tick count is held to 2 to 20.
    m_ticks->setRange(2, 20);

    auto* decimals = new QGroupBox(QStringLiteral("Decimals"));
    auto* decimalsLayout = new QGridLayout(decimals);
    m_autoDecimals = new QRadioButton(QStringLiteral("Auto"));
    m_autoDecimals->setObjectName(QStringLiteral("autoDecimalsRadio"));
    // This radio button has no text; the decimals spin box beside it serves as its label, and the
    // accessible name stands in for screen readers.
    m_fixedDecimals = new QRadioButton;
    m_fixedDecimals->setObjectName(QStringLiteral("fixedDecimalsRadio"));
    m_fixedDecimals->setAccessibleName(QStringLiteral("Fixed decimals"));
    m_decimals = new WholeNumberSpinBox;
    m_decimals->setObjectName(QStringLiteral("decimalsSpinEdit"));
    // A fixed count of decimals is held to 0 to 8.
    m_decimals->setRange(0, 8);
    // The group keeps the two radio buttons mutually exclusive.
    auto* radios = new QButtonGroup(this);
    radios->addButton(m_autoDecimals);
    radios->addButton(m_fixedDecimals);
    decimalsLayout->addWidget(m_autoDecimals, 0, 0, 1, 2);
    decimalsLayout->addWidget(m_fixedDecimals, 1, 0);
    decimalsLayout->addWidget(m_decimals, 1, 1);
    decimalsLayout->setColumnStretch(2, 1);

    int row = 0;
    axis->addWidget(new QLabel(QStringLiteral("Min Value")), row, 0);
    axis->addWidget(m_minValue, row++, 1);
    axis->addWidget(new QLabel(QStringLiteral("Max Value")), row, 0);
    axis->addWidget(m_maxValue, row++, 1);
    axis->addWidget(m_showXAxis, row++, 0, 1, 2);
    axis->addWidget(new QLabel(QStringLiteral("X-Axis caption")), row, 0);
    axis->addWidget(m_xAxisCaption, row++, 1);
    axis->addWidget(new QLabel(QStringLiteral("Ticks X Axis")), row, 0);
    axis->addWidget(m_ticks, row++, 1);
    axis->addWidget(decimals, row++, 0, 1, 2);
    axis->setRowStretch(row, 1);

    m_pages->addTab(graphPage, QStringLiteral("Graph Settings"));
    // Tab index 1 is the axis page, which accept relies on when it shows a range error.
    m_pages->addTab(axisPage, QStringLiteral("XAxis Settings"));
    // The dialog lives for the whole run and opens on the page last shown.
    m_pages->setCurrentWidget(axisPage);

    // Standard buttons stand in the platform's order; OK is the default, so Enter confirms
    // and Escape cancels.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setText(QStringLiteral("OK"));
    QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setText(QStringLiteral("Cancel"));
    // OK runs this class's accept, with its checks, rather than QDialog::accept directly.
    connect(buttons, &QDialogButtonBox::accepted, this, &SettingsForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(buttons);
    // Set after the box is in the layout, so Enter anywhere in the dialog presses OK.
    ok->setDefault(true);

    connect(m_showXAxis, &QCheckBox::toggled, this, &SettingsForm::updateEnabling);
    // Only the fixed button is connected, because in the exclusive group toggling either radio
    // button toggles this one too.
    connect(m_fixedDecimals, &QRadioButton::toggled, this, &SettingsForm::updateEnabling);
    // Gives the radio group a checked button from the start and sets the first enabled states.
    setShowXAxis(true);
    setXAxisDecimalPlaces(0);
}

void SettingsForm::setSettings(const MapSettings& settings)
{
    // Kept whole, so that settings() can return every member the form does not show unchanged.
    m_given = settings;
    setTitlesAreaWidth(settings.titlesAreaWidth);
    setLeftMargin(settings.leftMargin);
    setTopMargin(settings.topMargin);
    setBottomMargin(settings.bottomMargin);
    setRightMargin(settings.rightMargin);
    setDrawingAreaWidth(settings.drawingAreaWidth);
    setDrawingAreaHeight(settings.drawingAreaHeight);
    setFontSize(settings.fontSize);
    setOvershoot(settings.overshoot);
    setYOffset(settings.yOffset);
    setMinTippingPoint(settings.minTippingPointValue);
    setMaxTippingPoint(settings.maxTippingPointValue);
    setXAxisCaption(QString::fromStdString(settings.xAxisTitle));
    setTicksXAxis(settings.ticksXAxis);
    setShowXAxis(settings.showXAxis);
    setXAxisDecimalPlaces(settings.xAxisDecimalPlaces);
    // Records what the editors show after their range clamping. For example, a given font size of
    // 30 shows, and is recorded, as 20.
    m_shown = editorValues();
}

MapSettings SettingsForm::editorValues() const
{
    // A default MapSettings with only the members the form edits filled in. In it, -1 decimal
    // places stands for Auto.
    MapSettings v;
    v.titlesAreaWidth = titlesAreaWidth();
    v.leftMargin = leftMargin();
    v.topMargin = topMargin();
    v.bottomMargin = bottomMargin();
    v.rightMargin = rightMargin();
    v.drawingAreaWidth = drawingAreaWidth();
    v.drawingAreaHeight = drawingAreaHeight();
    v.fontSize = fontSize();
    v.overshoot = overshoot();
    v.yOffset = yOffset();
    v.minTippingPointValue = minTippingPoint();
    v.maxTippingPointValue = maxTippingPoint();
    v.xAxisTitle = xAxisCaption().toStdString();
    v.ticksXAxis = ticksXAxis();
    v.showXAxis = showXAxis();
    v.xAxisDecimalPlaces = xAxisDecimalPlaces();
    return v;
}

MapSettings SettingsForm::settings() const
{
    // A member is taken from the editors only where it differs from what setSettings put there.
    // With a given font size of 30 shown as 20, an untouched editor returns 30, while changing it
    // to 15 returns 15. setSettings must therefore run before this is read.
    const MapSettings now = editorValues();
    MapSettings result = m_given;
    const auto take = [&](auto member) {
        if (now.*member != m_shown.*member)
            result.*member = now.*member;
    };
    take(&MapSettings::titlesAreaWidth);
    take(&MapSettings::leftMargin);
    take(&MapSettings::topMargin);
    take(&MapSettings::bottomMargin);
    take(&MapSettings::rightMargin);
    take(&MapSettings::drawingAreaWidth);
    take(&MapSettings::drawingAreaHeight);
    take(&MapSettings::fontSize);
    take(&MapSettings::overshoot);
    take(&MapSettings::yOffset);
    take(&MapSettings::minTippingPointValue);
    take(&MapSettings::maxTippingPointValue);
    take(&MapSettings::xAxisTitle);
    take(&MapSettings::ticksXAxis);
    take(&MapSettings::showXAxis);
    take(&MapSettings::xAxisDecimalPlaces);
    return result;
}

void SettingsForm::accept()
{
    // A field whose text is not a number says so, on its own page, and the dialog stays open.
    const QList<QAbstractSpinBox*> fields = findChildren<QAbstractSpinBox*>();
    for (QAbstractSpinBox* field : fields) {
        QString message;
        if (auto* real = qobject_cast<NumberSpinBox*>(field))
            message = real->refusal();
        else if (auto* whole = qobject_cast<WholeNumberSpinBox*>(field))
            message = whole->refusal();
        // Switches to the tab of the first field whose text is refused. The message itself is left
        // to typedNumbersAccepted below.
        if (!message.isEmpty()) {
            for (int page = 0; page < m_pages->count(); ++page)
                if (m_pages->widget(page)->isAncestorOf(field))
                    m_pages->setCurrentIndex(page);
            break;
        }
    }
    if (!typedNumbersAccepted(this, fields, m_dialogs))
        return;
    const MapSettings s = settings();
    // Written as a negated strict comparison, so that any pair not strictly increasing is refused.
    // A minimum of 5 with a maximum of 5 is refused.
    if (!(s.maxTippingPointValue > s.minTippingPointValue)) {
        // Equal or reversed bounds put every line on one point of the map.
        m_dialogs.message(this, MessageKind::Warning,
                          QStringLiteral("The maximum must be greater than the minimum."));
        m_pages->setCurrentIndex(1);
        m_maxValue->setFocus();
        return;
    }
    QDialog::accept();
}

WholeNumberSpinBox* SettingsForm::addSetting(QGridLayout* grid, const QString& label,
                                             const char* name, int minimum, int maximum, int step,
                                             int resetValue)
{
    // Each call appends its row below the rows already in the grid.
    const int row = grid->rowCount();
    auto* spin = new WholeNumberSpinBox;
    spin->setObjectName(QString::fromLatin1(name) + QStringLiteral("SpinEdit"));
    spin->setRange(minimum, maximum);
    spin->setSingleStep(step);
    spin->setAlignment(Qt::AlignRight);
    // The reset button sets the spin box to the reset value given here, which the tooltip names.
    auto* reset = new QPushButton(QStringLiteral("I"));
    reset->setObjectName(QString::fromLatin1(name) + QStringLiteral("ResetButton"));
    reset->setToolTip(QStringLiteral("Reset to %1").arg(resetValue));
    reset->setFixedWidth(24);
    // With auto-default on, Enter while this button has focus presses it instead of OK.
    reset->setAutoDefault(true);
    connect(reset, &QPushButton::clicked, spin, [spin, resetValue] { spin->setValue(resetValue); });
    auto* caption = new QLabel(label);
    // The caption is the spin box's buddy, so it is tied to that editor rather than standing
    // alone.
    caption->setBuddy(spin);
    grid->addWidget(caption, row, 0);
    grid->addWidget(spin, row, 1);
    grid->addWidget(reset, row, 2);
    return spin;
}

void SettingsForm::updateEnabling()
{
    const bool axis = m_showXAxis->isChecked();
    // The caption and the tick count are usable only while the axis is shown. The decimals box
    // follows only its own radio button, not the axis check box.
    m_xAxisCaption->setEnabled(axis);
    m_ticks->setEnabled(axis);
    m_decimals->setEnabled(m_fixedDecimals->isChecked());
}

int SettingsForm::leftMargin() const
{
    return m_leftMargin->value();
}
void SettingsForm::setLeftMargin(int value)
{
    // Every whole-number setter goes through QSpinBox::setValue, which clamps to the editor's
    // range.
    m_leftMargin->setValue(value);
}
int SettingsForm::rightMargin() const
{
    return m_rightMargin->value();
}
void SettingsForm::setRightMargin(int value)
{
    m_rightMargin->setValue(value);
}
int SettingsForm::topMargin() const
{
    return m_topMargin->value();
}
void SettingsForm::setTopMargin(int value)
{
    m_topMargin->setValue(value);
}
int SettingsForm::bottomMargin() const
{
    return m_bottomMargin->value();
}
void SettingsForm::setBottomMargin(int value)
{
    m_bottomMargin->setValue(value);
}
int SettingsForm::titlesAreaWidth() const
{
    return m_titlesWidth->value();
}
void SettingsForm::setTitlesAreaWidth(int value)
{
    m_titlesWidth->setValue(value);
}
int SettingsForm::fontSize() const
{
    return m_fontSize->value();
}
void SettingsForm::setFontSize(int value)
{
    m_fontSize->setValue(value);
}
int SettingsForm::drawingAreaWidth() const
{
    return m_drawingAreaWidth->value();
}
void SettingsForm::setDrawingAreaWidth(int value)
{
    m_drawingAreaWidth->setValue(value);
}
int SettingsForm::drawingAreaHeight() const
{
    return m_drawingAreaHeight->value();
}
void SettingsForm::setDrawingAreaHeight(int value)
{
    m_drawingAreaHeight->setValue(value);
}
int SettingsForm::overshoot() const
{
    return m_overshoot->value();
}
void SettingsForm::setOvershoot(int value)
{
    m_overshoot->setValue(value);
}
int SettingsForm::yOffset() const
{
    return m_yOffset->value();
}
void SettingsForm::setYOffset(int value)
{
    m_yOffset->setValue(value);
}

double SettingsForm::minTippingPoint() const
{
    // The tipping-point bounds go through exactValue and setExactValue rather than value and
    // setValue.
    return m_minValue->exactValue();
}
void SettingsForm::setMinTippingPoint(double value)
{
    m_minValue->setExactValue(value);
}
double SettingsForm::maxTippingPoint() const
{
    return m_maxValue->exactValue();
}
void SettingsForm::setMaxTippingPoint(double value)
{
    m_maxValue->setExactValue(value);
}

QString SettingsForm::xAxisCaption() const
{
    return m_xAxisCaption->text();
}
void SettingsForm::setXAxisCaption(const QString& caption)
{
    // The caption is taken as typed, subject only to the XmlTextValidator set on the line edit.
    m_xAxisCaption->setText(caption);
}
int SettingsForm::ticksXAxis() const
{
    return m_ticks->value();
}
void SettingsForm::setTicksXAxis(int value)
{
    m_ticks->setValue(value);
}

bool SettingsForm::showXAxis() const
{
    return m_showXAxis->isChecked();
}
void SettingsForm::setShowXAxis(bool show)
{
    m_showXAxis->setChecked(show);
    // Called directly because toggled is not emitted when the check state is already the requested
    // one.
    updateEnabling();
}

int SettingsForm::xAxisDecimalPlaces() const
{
    // Auto is reported as -1, whatever the decimals spin box still holds.
    return m_autoDecimals->isChecked() ? -1 : m_decimals->value();
}

void SettingsForm::setXAxisDecimalPlaces(int places)
{
    if (places < 0) {
        // A negative count leaves the spin box's last fixed value in place for the next time Fixed
        // is chosen.
        m_autoDecimals->setChecked(true);
    } else {
        m_fixedDecimals->setChecked(true);
        // The value is clamped to 0 to 8, so a requested 12 shows and returns 8.
        m_decimals->setValue(places);
    }
    // Called even though the toggled signal may also run it, because choosing the already checked
    // button emits nothing.
    updateEnabling();
}

} // namespace vantrel
