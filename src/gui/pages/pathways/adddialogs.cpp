// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/pathways/adddialogs.h"

#include "model/elementslist.h"
#include "qpaintersurface.h"
#include "widgets/dialogprovider.h"
#include "widgets/elementcombobox.h"
#include "widgets/numberentry.h"
#include "widgets/widgetsupport.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vantrel {

namespace {

/// Largest amount a cost field takes; beyond this "%.2f" prints meaningless digits.
constexpr double CostLimit = 1e15;

// Builds a number box with no up/down arrows, right-aligned text and the given range. The object
// name comes from `name`.
NumberSpinBox* numberField(const char* name, double minimum, double maximum)
{
    auto* field = new NumberSpinBox;
    field->setObjectName(QString::fromLatin1(name));
    field->setRange(minimum, maximum);
    field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    field->setAlignment(Qt::AlignRight);
    return field;
}

// Builds an element list that offers no "none" entry and shows no tooltip.
ElementComboBox* elementList(const char* name)
{
    auto* list = new ElementComboBox;
    list->setObjectName(QString::fromLatin1(name));
    list->setOffersNone(false);
    list->setToolTip({});
    return list;
}

} // namespace

// A frameless, fixed-size dialog with three stacked buttons and no margins or spacing. The two
// 65-pixel buttons leave Cancel the rest of the height: 198 - 65 - 65 = 68 pixels.
AddActionChoiceForm::AddActionChoiceForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("addActionChoiceForm"));
    setFixedSize(304, 198);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A height above zero fixes the button's height and its vertical size policy. Zero lets the
    // button expand to fill what is left.
    const auto button = [&](const QString& caption, const char* name, int height) {
        auto* b = new QPushButton(caption);
        b->setObjectName(QString::fromLatin1(name));
        if (height > 0)
            b->setFixedHeight(height);
        b->setSizePolicy(QSizePolicy::Expanding,
                         height > 0 ? QSizePolicy::Fixed : QSizePolicy::Expanding);
        layout->addWidget(b);
        return b;
    };
    QPushButton* action = button(QStringLiteral("Add action"), "addSingleActionButton", 65);
    QPushButton* pathway = button(QStringLiteral("Add pathway"), "addPathwayButton", 65);
    QPushButton* cancel = button(QStringLiteral("Cancel"), "cancelButton", 0);
    // Return starts as "Add action"; showEvent restores this every time the dialog is shown.
    action->setDefault(true);
    m_addAction = action;
    connect(action, &QPushButton::clicked, this, [this] {
        // The choice is stored before accept(), so the caller can read it once the dialog has
        // closed. Cancel rejects and leaves the choice as it was.
        m_choice = Choice::AddSingleAction;
        accept();
    });
    connect(pathway, &QPushButton::clicked, this, [this] {
        m_choice = Choice::AddPathwayAction;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void AddActionChoiceForm::showEvent(QShowEvent* event)
{
    // Every time on "Add action": the button used last (Cancel, say) must not be what Return
    // presses next.
    QDialog::showEvent(event);
    m_addAction->setDefault(true);
    m_addAction->setFocus();
}

/// The lead time row: whole years, 0 to the most an element may take.
QWidget* leadTimeRow(WholeNumberSpinBox*& field)
{
    // The spin box is handed back through `field`. The row starts hidden, and setUp shows it only
    // when monitoring is visible.
    field = new WholeNumberSpinBox;
    field->setObjectName(QStringLiteral("leadTimeEdit"));
    field->setRange(0, Element::MaxLeadTime);
    field->setAlignment(Qt::AlignRight);
    field->setAccessibleName(QStringLiteral("Lead time in years"));
    auto* row = new QWidget;
    auto* form = new QFormLayout(row);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("Lead time [years]"), field);
    row->setVisible(false);
    return row;
}

// The form is built once. setUp fills it again before each use with the list, caption, colour and
// the visible cost and lead-time rows.
AddActionForm::AddActionForm(DialogProvider& dialogs, QWidget* parent)
    : QDialog(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("addActionForm"));
    setWindowTitle(QStringLiteral("Add Action"));
    m_caption = new QLineEdit;
    m_caption->setObjectName(QStringLiteral("captionEdit"));
    // The caption only takes text that XmlTextValidator accepts.
    m_caption->setValidator(new XmlTextValidator(m_caption));
    m_colorButton = new QPushButton;
    m_colorButton->setObjectName(QStringLiteral("colorButton"));
    // Return presses it while it has the focus; from a field Return reaches OK.
    m_colorButton->setAutoDefault(true);
    m_colorButton->setToolTip(QStringLiteral("Choose the colour"));
    // The tipping point may be negative as well as positive, up to MaxValue either way. Each cost
    // field is limited to plus or minus CostLimit.
    m_tippingPoint = numberField("tippingPointValueEdit", -addelement::TippingPointField::MaxValue,
                                 addelement::TippingPointField::MaxValue);
    m_initialCosts = numberField("initialCostsEdit", -CostLimit, CostLimit);
    m_recurrentCosts = numberField("recurrentCostsEdit", -CostLimit, CostLimit);
    m_transferCosts = numberField("transferCostEdit", -CostLimit, CostLimit);
    m_predecessor = elementList("predecessorComboBox");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Name"), m_caption);
    form->addRow(QStringLiteral("Color"), m_colorButton);
    form->addRow(QStringLiteral("Adaptation Tipping Point"), m_tippingPoint);
    m_costRows = new QWidget;
    auto* costs = new QFormLayout(m_costRows);
    costs->setContentsMargins(0, 0, 0, 0);
    costs->addRow(QStringLiteral("Initial Costs"), m_initialCosts);
    costs->addRow(QStringLiteral("Recurrent Costs"), m_recurrentCosts);
    auto* group = new QGroupBox(QStringLiteral("Opportunity Tipping Point"));
    auto* groupForm = new QFormLayout(group);
    groupForm->addRow(QStringLiteral("Predecessor"), m_predecessor);
    // The transfer costs sit in a separate widget inside the predecessor group, so that setUp can
    // hide them along with the other cost rows.
    m_transferRow = new QWidget;
    auto* transfer = new QFormLayout(m_transferRow);
    transfer->setContentsMargins(0, 0, 0, 0);
    transfer->addRow(QStringLiteral("Transfer Costs"), m_transferCosts);
    groupForm->addRow(m_transferRow);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_costRows);
    m_leadTimeRow = leadTimeRow(m_leadTime);
    layout->addWidget(m_leadTimeRow);
    layout->addWidget(group);
    layout->addWidget(okCancelButtons(this));

    // The chosen colour is stored and painted on the button. A chooser that returns no colour
    // leaves the colour unchanged.
    connect(m_colorButton, &QPushButton::clicked, this, [this] {
        if (const auto color = m_dialogs.chooseColor(this, toQColor(m_color))) {
            m_color = fromQColor(*color);
            showColor();
        }
    });
    // A new predecessor proposes a new tipping point through predecessorChosen.
    connect(m_predecessor, &QComboBox::currentIndexChanged, this,
            &AddActionForm::predecessorChosen);
    // Once the user types in the tipping point box, later proposals stop overwriting its value.
    connect(m_tippingPoint, &NumberSpinBox::userEdited, this,
            [this] { m_tippingPointTyped = true; });
}

void AddActionForm::proposeTippingPoint(const addelement::TippingPointField& field)
{
    // An action tips after what it follows: a value below the predecessor's is refused, never
    // raised to it unasked. The box keeps whatever is typed.
    m_tippingPoint->setSoftMinimum(
        field.lowerBound,
        QStringLiteral("The tipping point %1 lies below that of the predecessor, %2: an action "
                       "tips no earlier than the one it follows."));
    // The upper bound is a hard maximum of the box.
    m_tippingPoint->setMaximum(field.upperBound);
    if (!m_tippingPointTyped) {
        // Shown to the decimals the box keeps, taken exactly: a predecessor's value with more
        // decimals is never rounded to below itself.
        m_tippingPoint->setExactValue(field.value);
    }
}

// Paints the current colour as the button background, using the colour's name in the stylesheet.
void AddActionForm::showColor()
{
    m_colorButton->setStyleSheet(
        QStringLiteral("background-color: %1; min-width: 60px;").arg(toQColor(m_color).name()));
}

// The same dialog is reused, so each call resets every field. m_list is set before the combo's
// source lambda can read it.
void AddActionForm::setUp(const ElementsList& list, const QString& caption, Color color,
                          bool costsAnalysisVisible, bool monitoringVisible)
{
    m_leadTime->setValue(0);
    m_leadTimeRow->setVisible(monitoringVisible);
    m_list = &list;
    m_caption->setText(caption);
    m_color = color;
    showColor();
    m_initialCosts->setValue(0);
    m_recurrentCosts->setValue(0);
    m_transferCosts->setValue(0);
    // The transfer costs row is in the predecessor group, so it is hidden separately from the
    // other cost rows.
    m_costRows->setVisible(costsAnalysisVisible);
    m_transferRow->setVisible(costsAnalysisVisible);
    {
        // Signals are blocked while the list is filled and the first predecessor chosen, so
        // predecessorChosen does not run on a half-set form. The proposal is made explicitly
        // below.
        const QSignalBlocker blocker(m_predecessor);
        m_predecessor->setElementsSource([this] { return m_list; });
        m_predecessor->fill();
        m_predecessor->setCurrentIndex(
            m_predecessor->itemOf(addelement::initialPredecessorIndex(list)));
    }
    // The typed flag is cleared first, so this proposal sets the box's value.
    m_tippingPointTyped = false;
    proposeTippingPoint(addelement::tippingPointFieldOnShow(
        m_predecessor->elementAt(m_predecessor->currentIndex())));
    // The caption has focus with all its text selected, so typing replaces the proposed name.
    m_caption->setFocus();
    m_caption->selectAll();
}

void AddActionForm::predecessorChosen()
{
    // The dialog's own proposal follows the predecessor as the rule says; a value the user
    // typed stays, and OK says when it lies below the new predecessor's.
    addelement::TippingPointField field;
    // The current value and maximum are handed to the rule, which works out the bounds and value
    // for the new predecessor.
    field.value = m_tippingPoint->exactValue();
    field.upperBound = m_tippingPoint->maximum();
    proposeTippingPoint(addelement::tippingPointFieldForPredecessor(
        field, m_predecessor->elementAt(m_predecessor->currentIndex())));
}

void AddActionForm::accept()
{
    // OK closes the dialog only when the typed numbers of these three boxes are accepted.
    // Otherwise the dialog stays open.
    if (typedNumbersAccepted(this, {m_tippingPoint, m_initialCosts, m_recurrentCosts}, m_dialogs))
        QDialog::accept();
}

addelement::NewAction AddActionForm::newAction() const
{
    addelement::NewAction action;
    action.caption = toStdString(m_caption->text());
    action.color = m_color;
    // exactValue keeps decimals beyond what the box shows.
    action.tippingValue = m_tippingPoint->exactValue();
    action.initialCosts = m_initialCosts->value();
    action.recurrentCosts = m_recurrentCosts->value();
    action.predecessor = m_predecessor->elementAt(m_predecessor->currentIndex());
    // isVisibleTo(this) asks whether the row is shown within the dialog. It stays true after the
    // dialog itself has closed, so the typed lead time is used whenever monitoring was on.
    action.leadTime = m_leadTimeRow->isVisibleTo(this) ? m_leadTime->value() : 0;
    return action;
}

// Unlike the action form, this form has no colour or predecessor. Its fields follow the chosen
// first and next elements.
AddCombinationForm::AddCombinationForm(DialogProvider& dialogs, QWidget* parent)
    : QDialog(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("addCombinationForm"));
    setWindowTitle(QStringLiteral("Define pathway"));
    m_first = elementList("firstActionComboBox");
    m_second = elementList("nextActionComboBox");
    m_arrangement = new QComboBox;
    m_arrangement->setObjectName(QStringLiteral("arrangementComboBox"));
    // Index 0 is Combine and index 1 is Sequence; newPathway relies on this order.
    m_arrangement->addItems({QStringLiteral("Combine"), QStringLiteral("Sequence")});
    m_tippingValue = numberField("tippingPointValueEdit", -addelement::TippingPointField::MaxValue,
                                 addelement::TippingPointField::MaxValue);
    m_initialCosts = numberField("initialCostsEdit", -CostLimit, CostLimit);
    m_recurrentCosts = numberField("recurrentCostsEdit", -CostLimit, CostLimit);
    m_transferCosts = numberField("transferCostsEdit", -CostLimit, CostLimit);
    m_errorLabel = new QLabel(QString::fromLatin1(addelement::NotAllowedText));
    m_errorLabel->setObjectName(QStringLiteral("errorLabel"));
    m_errorLabel2 = new QLabel(QString::fromLatin1(addelement::NotAllowedReasonText));
    m_errorLabel2->setObjectName(QStringLiteral("errorLabel2"));
    m_errorLabel2->setWordWrap(true);
    for (QLabel* label : {m_errorLabel, m_errorLabel2})
        label->setStyleSheet(QStringLiteral("color: red;"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("First Action(s)"), m_first);
    form->addRow(QStringLiteral("Next Action"), m_second);
    form->addRow(QStringLiteral("Arrangement"), m_arrangement);
    form->addRow(QStringLiteral("With a Tipping Value of"), m_tippingValue);
    m_costRows = new QWidget;
    auto* costs = new QFormLayout(m_costRows);
    costs->setContentsMargins(0, 0, 0, 0);
    costs->addRow(QStringLiteral("Initial Costs"), m_initialCosts);
    costs->addRow(QStringLiteral("Recurrent Costs"), m_recurrentCosts);
    costs->addRow(QStringLiteral("Transfer Costs"), m_transferCosts);
    // The buttons are kept, so that updateAllowedState can disable OK.
    m_buttons = okCancelButtons(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_costRows);
    m_leadTimeRow = leadTimeRow(m_leadTime);
    layout->addWidget(m_leadTimeRow);
    layout->addWidget(m_errorLabel);
    layout->addWidget(m_errorLabel2);
    layout->addWidget(m_buttons);
    setMinimumWidth(420);

    // Both choices re-read the proposed fields and the allowed state.
    connect(m_first, &QComboBox::currentIndexChanged, this, &AddCombinationForm::firstChosen);
    connect(m_second, &QComboBox::currentIndexChanged, this, &AddCombinationForm::secondChosen);
}

void AddCombinationForm::setUp(const ElementsList& list, const Element* selected,
                               bool costsAnalysisVisible, bool monitoringVisible)
{
    m_list = &list;
    m_leadTime->setValue(0);
    m_leadTimeRow->setVisible(monitoringVisible);
    m_costRows->setVisible(costsAnalysisVisible);
    // The opening choice comes from the list and the selected element.
    const addelement::PathwayChoice choice = addelement::initialPathwayChoice(list, selected);
    for (ElementComboBox* combo : {m_first, m_second}) {
        // Signals are blocked while each list is filled, so firstChosen and secondChosen do not
        // run on half-filled lists.
        const QSignalBlocker blocker(combo);
        combo->setElementsSource([this] { return m_list; });
        combo->fill();
    }
    {
        // Both lists are blocked while their choices are set. The fields are then computed once
        // below, with both elements chosen.
        const QSignalBlocker a(m_first);
        const QSignalBlocker b(m_second);
        m_first->setCurrentIndex(m_first->itemOf(choice.first));
        m_second->setCurrentIndex(m_second->itemOf(choice.second));
    }
    // Every field from the choice as it opens, costs included, so no earlier pathway's costs
    // are stored by mistake.
    showFields(addelement::pathwayFields(list, m_first->elementAt(m_first->currentIndex()),
                                         m_second->elementAt(m_second->currentIndex())),
               true);
    updateAllowedState();
    // The keyboard starts where the user starts: the first element.
    m_first->setFocus();
}

// The tipping value is always replaced. The three costs are replaced only when `costs` is true.
void AddCombinationForm::showFields(const addelement::PathwayFields& fields, bool costs)
{
    m_tippingValue->setValue(fields.tippingValue);
    if (!costs)
        return;
    m_initialCosts->setValue(fields.initialCosts);
    m_recurrentCosts->setValue(fields.recurrentCosts);
    m_transferCosts->setValue(fields.transferCosts);
}

// A new first element refreshes only the tipping value and keeps the costs shown. A new next
// element (secondChosen) refreshes the costs as well.
void AddCombinationForm::firstChosen()
{
    // Before the first setUp there is no list, so nothing is computed.
    if (!m_list)
        return;
    showFields(addelement::pathwayFields(*m_list, m_first->elementAt(m_first->currentIndex()),
                                         m_second->elementAt(m_second->currentIndex())),
               false);
    updateAllowedState();
}

void AddCombinationForm::secondChosen()
{
    if (!m_list)
        return;
    showFields(addelement::pathwayFields(*m_list, m_first->elementAt(m_first->currentIndex()),
                                         m_second->elementAt(m_second->currentIndex())),
               true);
    updateAllowedState();
}

bool AddCombinationForm::isAllowed() const
{
    // With no list yet, no pathway is allowed.
    return m_list &&
           addelement::isAllowedPathway(*m_list, m_first->elementAt(m_first->currentIndex()),
                                        m_second->elementAt(m_second->currentIndex()));
}

void AddCombinationForm::updateAllowedState()
{
    // A pathway that is not allowed shows both error labels, disables OK and disables the four
    // number fields. An allowed one reverses all of this.
    const bool allowed = isAllowed();
    m_errorLabel->setVisible(!allowed);
    m_errorLabel2->setVisible(!allowed);
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(allowed);
    for (QDoubleSpinBox* field :
         {m_tippingValue, m_initialCosts, m_recurrentCosts, m_transferCosts})
        field->setEnabled(allowed);
}

void AddCombinationForm::accept()
{
    if (typedNumbersAccepted(
            this, {m_tippingValue, m_initialCosts, m_recurrentCosts, m_transferCosts}, m_dialogs))
        QDialog::accept();
}

addelement::NewPathway AddCombinationForm::newPathway() const
{
    addelement::NewPathway pathway;
    pathway.first = m_first->elementAt(m_first->currentIndex());
    pathway.second = m_second->elementAt(m_second->currentIndex());
    // Any index other than 1 gives Combine.
    pathway.combination =
        m_arrangement->currentIndex() == 1 ? CombinationType::Sequence : CombinationType::Combine;
    pathway.tippingValue = m_tippingValue->value();
    pathway.initialCosts = m_initialCosts->value();
    pathway.transferCosts = m_transferCosts->value();
    pathway.recurrentCosts = m_recurrentCosts->value();
    // The lead time counts only when its row is shown in the dialog; otherwise it is 0.
    pathway.leadTime = m_leadTimeRow->isVisibleTo(this) ? m_leadTime->value() : 0;
    return pathway;
}

} // namespace vantrel
