// SPDX-License-Identifier: GPL-3.0-or-later
#include "scorecommands.h"

#include "editsession.h"
#include "edittext.h"
#include "project/project.h"
#include "scorecard/scorecard.h"

namespace vantrel {

namespace sc = scorecard;

SetElementFieldsCommand* createScoreStep(EditSession& session, ElementId elementId, int column,
                                         int step)
{
    // The element is looked up by ID at the moment the step is made, so an ID whose element has
    // been removed gives no command instead of an edit on a missing element.
    const Element* element = session.project().elements().findElement(elementId);
    if (!element)
        return nullptr;
    const auto edit = sc::stepEdit(*element, column, step);
    // An empty edit from sc::stepEdit ends here with no command.
    if (!edit)
        return nullptr;
    // The criterion's name is the text in row 0 of that scorecard column. Any positive step reads
    // "Raise", and zero or negative reads "Lower".
    const QString text =
        QStringLiteral("%1 %2 of %3")
            .arg(step > 0 ? QStringLiteral("Raise") : QStringLiteral("Lower"),
                 QString::fromStdString(sc::ScoreCard(session.project()).cell(0, column).text),
                 elementLabel(*element));
    return SetElementFieldsCommand::create(session, elementId, {*edit}, text);
}

} // namespace vantrel
