// SPDX-License-Identifier: GPL-3.0-or-later
#include "edittext.h"

namespace vantrel {

// Builds the labels that undo and redo show for element edits. elementLabel names an element by
// its caption, or by "element" and its ID when the caption is empty. editText puts a verb before
// that name, chosen from the field of the first edit.
QString elementLabel(const Element& element)
{
    if (!element.caption().empty())
        return QString::fromStdString(element.caption());
    return QStringLiteral("element %1").arg(element.id());
}

QString editText(const Element& element, const std::vector<FieldEdit>& edits)
{
    const QString name = elementLabel(element);
    // With no edits the label is just the element's name.
    if (edits.empty())
        return name;
    // Only the first edit decides the wording; other fields changed in the same step do not show
    // in it.
    switch (edits.front().ref.field) {
    case ElementField::Caption:
        return QStringLiteral("Rename %1").arg(name);
    case ElementField::MyColor:
        return QStringLiteral("Recolour %1").arg(name);
    case ElementField::TippingPointValue:
    case ElementField::TippingTimeValue:
        return QStringLiteral("Change the tipping point of %1").arg(name);
    case ElementField::Combination:
        return QStringLiteral("Change the type of %1").arg(name);
    case ElementField::InitialCosts:
    case ElementField::TransferCosts:
    case ElementField::RecurrentCosts:
    case ElementField::CoBenefits:
        return QStringLiteral("Change the costs of %1").arg(name);
    case ElementField::TweakX:
    case ElementField::TweakY:
    case ElementField::YCoord:
        return QStringLiteral("Move %1").arg(name);
    case ElementField::Score1:
    case ElementField::Score2:
    case ElementField::Score3:
        return QStringLiteral("Score %1").arg(name);
    case ElementField::Dimmed: {
        // "Dim" needs the new value to hold a true bool; false, or a value that holds no bool,
        // reads "Undim".
        const bool* dim = std::get_if<bool>(&edits.front().value);
        return (dim && *dim ? QStringLiteral("Dim %1") : QStringLiteral("Undim %1")).arg(name);
    }
    case ElementField::LeadTime:
        return QStringLiteral("Change the lead time of %1").arg(name);
    }
    // Reached only for a field value outside the cases above.
    return name;
}

} // namespace vantrel
