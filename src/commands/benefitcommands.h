// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "costs/benefitcurve.h"
#include "editsession.h"
#include "scenariocommands.h"

namespace vantrel {

/// Changes the benefit curve: one step's benefit, the number of steps or the benefit axis.
/// Undo puts back the curve as it was. The benefits of one drag of a step's point carry the same
/// gesture number and merge into one step; a drag that ends where it began leaves none.
class SetBenefitCurveCommand : public EditCommand {
public:
    /// Step `step`'s benefit := `benefit`. No command for a step that does not exist or a value
    /// the step holds; refused for a value that is not a number.
    static CommandOrRefusal<SetBenefitCurveCommand> createStep(EditSession& session, int step,
                                                               double benefit, int gesture = 0);
    /// The number of steps, kept within 2 to 20; new steps continue the last benefit.
    static CommandOrRefusal<SetBenefitCurveCommand> createStepCount(EditSession& session,
                                                                    int steps);
    /// The benefit axis; refused unless the maximum is greater than the minimum.
    static CommandOrRefusal<SetBenefitCurveCommand> createAxis(EditSession& session,
                                                               double minValue, double maxValue);

    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    SetBenefitCurveCommand(EditSession& session, BenefitCurve::Values before,
                           BenefitCurve::Values after, const QString& text, int gesture);
    static CommandOrRefusal<SetBenefitCurveCommand> change(EditSession& session,
                                                           const BenefitCurve::Values& after,
                                                           const QString& text, int gesture = 0);
    void apply(const BenefitCurve::Values& values);

    BenefitCurve::Values m_before;
    BenefitCurve::Values m_after;
    int m_gesture;
};

} // namespace vantrel
