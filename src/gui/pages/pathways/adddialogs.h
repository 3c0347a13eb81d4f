// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "actions/addelement.h"

#include <QDialog>
#include <cstdint>

class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vantrel {

class WholeNumberSpinBox;

class DialogProvider;
class ElementComboBox;
class ElementsList;
class NumberSpinBox;

/// What the add command asks first: a single action or a pathway. Return picks an action,
/// Escape cancels.
class AddActionChoiceForm : public QDialog {
    Q_OBJECT
public:
    enum class Choice { AddSingleAction, AddPathwayAction };
    explicit AddActionChoiceForm(QWidget* parent = nullptr);
    Choice choice() const { return m_choice; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    Choice m_choice = Choice::AddSingleAction;
    QPushButton* m_addAction = nullptr;
};

/// "Add Action": a new action's name, colour, tipping point, costs and predecessor.
class AddActionForm : public QDialog {
    Q_OBJECT
public:
    AddActionForm(DialogProvider& dialogs, QWidget* parent = nullptr);

    /// Fills the dialog for a new action of `list`; the cost fields show only with the cost
    /// analysis.
    void setUp(const ElementsList& list, const QString& caption, Color color,
               bool costsAnalysisVisible, bool monitoringVisible = false);
    /// What the user entered; the predecessor is an element of the list given.
    addelement::NewAction newAction() const;

    /// Refuses a number that is not one, or a tipping point below the predecessor's, with a
    /// message; the dialog stays open with what was typed.
    void accept() override;

private:
    void predecessorChosen();
    /// Bounds the tipping point by `field` and shows its value, unless the user typed one.
    void proposeTippingPoint(const addelement::TippingPointField& field);
    void showColor();

    DialogProvider& m_dialogs;
    const ElementsList* m_list = nullptr;
    Color m_color = 0;
    QLineEdit* m_caption = nullptr;
    QPushButton* m_colorButton = nullptr;
    NumberSpinBox* m_tippingPoint = nullptr;
    /// Whether the tipping point shown is one the user typed rather than the dialog's proposal.
    bool m_tippingPointTyped = false;
    NumberSpinBox* m_initialCosts = nullptr;
    NumberSpinBox* m_recurrentCosts = nullptr;
    NumberSpinBox* m_transferCosts = nullptr;
    ElementComboBox* m_predecessor = nullptr;
    QWidget* m_costRows = nullptr;
    /// The lead time, shown with monitoring.
    WholeNumberSpinBox* m_leadTime = nullptr;
    QWidget* m_leadTimeRow = nullptr;
    QWidget* m_transferRow = nullptr;
};

/// "Define pathway": two elements joined as a combination or a sequence, with the new
/// element's tipping value and costs.
class AddCombinationForm : public QDialog {
    Q_OBJECT
public:
    explicit AddCombinationForm(DialogProvider& dialogs, QWidget* parent = nullptr);

    /// Fills the dialog for `list`, the first list on `selected` when it is there. The number
    /// fields start from the chosen next element every time.
    void setUp(const ElementsList& list, const Element* selected, bool costsAnalysisVisible,
               bool monitoringVisible = false);
    addelement::NewPathway newPathway() const;
    bool isAllowed() const;

    /// Refuses a number that is not one with a message; the dialog stays open.
    void accept() override;

private:
    void firstChosen();
    void secondChosen();
    void showFields(const addelement::PathwayFields& fields, bool costs);
    void updateAllowedState();

    DialogProvider& m_dialogs;
    const ElementsList* m_list = nullptr;
    ElementComboBox* m_first = nullptr;
    ElementComboBox* m_second = nullptr;
    QComboBox* m_arrangement = nullptr;
    NumberSpinBox* m_tippingValue = nullptr;
    NumberSpinBox* m_initialCosts = nullptr;
    NumberSpinBox* m_recurrentCosts = nullptr;
    NumberSpinBox* m_transferCosts = nullptr;
    QWidget* m_costRows = nullptr;
    /// The lead time, shown with monitoring.
    WholeNumberSpinBox* m_leadTime = nullptr;
    QWidget* m_leadTimeRow = nullptr;
    QLabel* m_errorLabel = nullptr;
    QLabel* m_errorLabel2 = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};

} // namespace vantrel
