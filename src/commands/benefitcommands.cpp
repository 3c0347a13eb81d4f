// SPDX-License-Identifier: GPL-3.0-or-later
#include "benefitcommands.h"

#include "project/project.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

// Builds the undoable edits of the benefit curve. Each factory copies the current curve values,
// changes one part of the copy and hands it to change, which yields no command when nothing
// differs. Otherwise the command keeps both whole curves, so undo and redo just set one of them
// back. Commands from one drag share a non-zero gesture number, and BenefitGestureId, distinct
// from the element commands' id, lets the undo stack merge them.
constexpr int BenefitGestureId = 2;

} // namespace

SetBenefitCurveCommand::SetBenefitCurveCommand(EditSession& session, BenefitCurve::Values before,
                                               BenefitCurve::Values after, const QString& text,
                                               int gesture)
    : EditCommand(session, text), m_before(std::move(before)), m_after(std::move(after)),
      m_gesture(gesture)
{
}

CommandOrRefusal<SetBenefitCurveCommand>
SetBenefitCurveCommand::change(EditSession& session, const BenefitCurve::Values& after,
                               const QString& text, int gesture)
{
    BenefitCurve::Values before = session.project().benefits().values();
    // Equal values give neither a command nor a refusal, so the caller pushes nothing and shows no
    // message.
    if (after == before)
        return {};
    return {std::unique_ptr<SetBenefitCurveCommand>(
                new SetBenefitCurveCommand(session, std::move(before), after, text, gesture)),
            {}};
}

CommandOrRefusal<SetBenefitCurveCommand>
SetBenefitCurveCommand::createStep(EditSession& session, int step, double benefit, int gesture)
{
    if (!std::isfinite(benefit))
        return {nullptr, QStringLiteral("A benefit must be a number.")};
    BenefitCurve::Values after = session.project().benefits().values();
    // An index outside the curve is ignored rather than refused: no command and no message.
    if (step < 0 || step >= static_cast<int>(after.benefits.size()))
        return {};
    after.benefits[static_cast<std::size_t>(step)] = benefit;
    return change(session, after, QStringLiteral("Change the benefit of step %1").arg(step),
                  gesture);
}

CommandOrRefusal<SetBenefitCurveCommand>
SetBenefitCurveCommand::createStepCount(EditSession& session, int steps)
{
    // Counts out of range are clamped, not refused, e.g. a count above MaxSteps becomes MaxSteps;
    // a curve of n steps then holds n + 1 benefits, so 4 steps give 5 entries.
    const int n = std::clamp(steps, BenefitCurve::MinSteps, BenefitCurve::MaxSteps);
    BenefitCurve::Values after = session.project().benefits().values();
    // New steps continue the last benefit; steps beyond the new number go.
    after.benefits.resize(static_cast<std::size_t>(n) + 1, after.benefits.back());
    return change(session, after, QStringLiteral("Set %1 benefit steps").arg(n));
}

CommandOrRefusal<SetBenefitCurveCommand>
SetBenefitCurveCommand::createAxis(EditSession& session, double minValue, double maxValue)
{
    // !(maxValue > minValue) also refuses equal bounds, such as 0 to 0.
    if (!std::isfinite(minValue) || !std::isfinite(maxValue) || !(maxValue > minValue))
        return {nullptr, QStringLiteral("The maximum must be larger than the minimum.")};
    BenefitCurve::Values after = session.project().benefits().values();
    after.benefitsMin = minValue;
    after.benefitsMax = maxValue;
    return change(session, after, QStringLiteral("Change the benefits axis"));
}

void SetBenefitCurveCommand::apply(const BenefitCurve::Values& values)
{
    project().benefits().setValues(values);
    // The whole curve is set before one Benefits change goes to the session's notifier.
    announce(ProjectChange::of(ProjectChange::Kind::Benefits));
}

void SetBenefitCurveCommand::redo()
{
    apply(m_after);
}

void SetBenefitCurveCommand::undo()
{
    apply(m_before);
}

int SetBenefitCurveCommand::id() const
{
    // -1 keeps a command without a gesture from ever merging; all gesture commands share one id
    // and mergeWith tells gestures apart.
    return m_gesture != 0 ? BenefitGestureId : -1;
}

bool SetBenefitCurveCommand::mergeWith(const QUndoCommand* other)
{
    const auto* next = static_cast<const SetBenefitCurveCommand*>(other);
    // A different gesture starts a new undo step.
    if (next->m_gesture != m_gesture)
        return false;
    m_after = next->m_after;
    // Only m_after moves, so m_before stays the curve before the drag; a drag that ends where it
    // began becomes obsolete and the undo stack drops it.
    setObsolete(m_after == m_before);
    return true;
}

} // namespace vantrel
