// SPDX-License-Identifier: GPL-3.0-or-later
// Every command of the edit layer, done, undone and redone, compared as the file it would save.
#include "actions/addelement.h"
#include "benefitcommands.h"
#include "casename.h"
#include "editsession.h"
#include "elementcommands.h"
#include "exchange/scenarioscsv.h"
#include "mapcommands.h"
#include "project/project.h"
#include "scenariocommands.h"
#include "scorecard/scorecard.h"
#include "scorecommands.h"
#include "testsupport.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace vantrel {
namespace {

// Each case opens its own session on a fresh copy of the example, so edits never carry from one
// case into the next.
std::unique_ptr<EditSession> openExample(const char* name)
{
    return std::make_unique<EditSession>(Project::open(test::examplePath(name).string()));
}

// A linear search that returns the first element with this caption. When no element has it, the
// function throws, and gtest reports the case as failed instead of running on with a bad
// reference.
const Element& elementNamed(const EditSession& session, const std::string& caption)
{
    const ElementsList& list = session.project().elements();
    for (int i = 0; i < list.count(); ++i)
        if (list.elements(i).caption() == caption)
            return list.elements(i);
    throw std::runtime_error("no element " + caption);
}

// The result can be null when the edit would change nothing or the element is unknown (see the
// FieldCommand test), so callers that push it must expect that.
QUndoCommand* setFields(EditSession& s, const std::string& caption, std::vector<FieldEdit> edits)
{
    return SetElementFieldsCommand::create(s, idOf(elementNamed(s, caption)), std::move(edits),
                                           QStringLiteral("edit"));
}

/// The command of a factory that is expected to accept.
template <class Command> QUndoCommand* accepted(CommandOrRefusal<Command> made)
{
    // On a refusal, its message is printed with the failure. release() hands the raw command to
    // the caller, who pushes it or wraps it.
    EXPECT_FALSE(made.refused()) << made.refusal.toStdString();
    return made.command.release();
}

ScenarioTable::ScenarioSettings wetSettings()
{
    // Name, colour and five parameters. The refusal cases overwrite parameters[0] to test
    // discount-rate limits.
    return {"Wet", rgb(10, 20, 30), {4, 1.25, 0, 0, 0}};
}

using Kind = ProjectChange::Kind;
using Shape = ProjectChange::Shape;

/// One part of what a command is expected to announce when done; elements are named by their
/// caption before the command (or after it, for an element the command adds).
struct Announced {
    // The kind of part compared against ProjectChange::Part::kind.
    Kind kind;
    // Inserted or Removed for parts that add or drop rows. Undoing swaps the two.
    Shape shape = Shape::InPlace;
    // Captions, turned into ids through Captions. Any caption that cannot be resolved becomes
    // ElementId::None.
    std::vector<std::string> elements = {};
    // Indices touched by the change. For moves these are from-position then to-position.
    std::vector<int> positions = {};
    /// Checked when given.
    std::vector<FieldRef> fields = {};
};

// One command case: the example it starts from, a factory that builds the command on the session,
// and the parts its single announcement must list, in order.
struct CommandCase {
    const char* name;
    const char* example;
    std::function<QUndoCommand*(EditSession&)> command;
    std::vector<Announced> announced;
};

/// What undoing announces: inserted for removed, moved back.
Announced undone(Announced a)
{
    // The order of parts is kept, not reversed. Only each part's direction changes: insertions
    // become removals and the reverse, and a move {2, 1} becomes {1, 2}. Kinds such as
    // ElementFields or Benefits pass through unchanged.
    if (a.kind == Kind::ElementsInserted)
        a.kind = Kind::ElementsRemoved;
    else if (a.kind == Kind::ElementsRemoved)
        a.kind = Kind::ElementsInserted;
    else if (a.kind == Kind::ElementsMoved)
        std::reverse(a.positions.begin(), a.positions.end());
    // The shape is flipped apart from the kind. A Scenarios part with Shape::Inserted becomes
    // Shape::Removed while staying of kind Scenarios.
    if (a.shape == Shape::Inserted)
        a.shape = Shape::Removed;
    else if (a.shape == Shape::Removed)
        a.shape = Shape::Inserted;
    return a;
}

/// Elements by caption, in either of two states of a project.
class Captions {
public:
    // emplace leaves an existing key alone. Noting the project before and after a command
    // therefore keeps each caption's first id and adds captions that only the later state has,
    // such as an added element. With duplicate captions, the first element seen wins.
    void note(const Project& project)
    {
        const ElementsList& list = project.elements();
        for (int i = 0; i < list.count(); ++i)
            m_ids.emplace(list.elements(i).caption(), idOf(list.elements(i)));
    }
    // An unknown caption yields ElementId::None rather than throwing, so a misspelt caption shows
    // up as an id mismatch in the comparison.
    ElementId operator[](const std::string& caption) const
    {
        const auto it = m_ids.find(caption);
        return it == m_ids.end() ? ElementId::None : it->second;
    }

private:
    std::map<std::string, ElementId> m_ids;
};

void expectAnnounced(const std::vector<ProjectChange>& heard, std::vector<Announced> expected,
                     const Captions& captions, const char* when)
{
    // Failures below are labelled "done", "undone" or "redone", so a report shows which step
    // announced wrongly.
    SCOPED_TRACE(when);
    // Each push, undo or redo must emit exactly one change notification. An ASSERT failing here
    // returns from this helper only; the test itself carries on.
    ASSERT_EQ(heard.size(), 1u) << "one announcement per step";
    const std::vector<ProjectChange::Part>& parts = heard.front().parts;
    ASSERT_EQ(parts.size(), expected.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Announced& want = expected[i];
        // Parts are compared position by position, so a command announcing the right parts in
        // another order fails.
        EXPECT_EQ(parts[i].kind, want.kind) << "part " << i;
        EXPECT_EQ(parts[i].shape, want.shape) << "part " << i;
        std::vector<ElementId> ids;
        for (const std::string& caption : want.elements)
            ids.push_back(captions[caption]);
        EXPECT_EQ(parts[i].ids, ids) << "part " << i;
        EXPECT_EQ(parts[i].positions, want.positions) << "part " << i;
        // An empty fields list means "not checked", so cases that don't name fields still pass
        // whatever fields the part carries.
        if (!want.fields.empty()) {
            EXPECT_EQ(parts[i].fields, want.fields) << "part " << i;
        }
    }
}

class EveryCommand : public testing::TestWithParam<CommandCase> {};

TEST_P(EveryCommand, IsUndoneAndRedoneToTheSameBytesAnnouncingExactlyWhatChanged)
{
    const CommandCase& c = GetParam();
    auto session = openExample(c.example);
    // The saved bytes before the command, which undo must reproduce exactly.
    const std::string before = session->project().toFileBytes();
    Captions captions;
    // Captions are noted before the command so that an element the command removes still resolves
    // to its id.
    captions.note(session->project());
    std::vector<ProjectChange> heard;
    // Every change notification from the session is collected. The list is cleared before undo and
    // before redo, so each step is checked on its own.
    QObject::connect(&session->notifier(), &Notifier::changed,
                     [&heard](const ProjectChange& change) { heard.push_back(change); });

    QUndoCommand* command = c.command(*session);
    ASSERT_NE(command, nullptr);
    // Pushing is expected to apply the command, as the byte comparison that follows requires.
    session->push(command);
    const std::string after = session->project().toFileBytes();
    // Every case must change the saved file, so a command that did nothing would fail here.
    EXPECT_NE(after, before);
    EXPECT_TRUE(session->isModified());
    // Noting again after the command gives ids to elements it added, such as "Pumps".
    captions.note(session->project());
    expectAnnounced(heard, c.announced, captions, "done");

    heard.clear();
    // After undo, the file must be byte-identical to the one opened, and neither the session nor
    // the project may count as modified.
    session->undoStack().undo();
    EXPECT_EQ(session->project().toFileBytes(), before);
    EXPECT_FALSE(session->isModified());
    EXPECT_FALSE(session->project().isModified());
    // The expected announcement for undo is each done part passed through undone, kept in the same
    // order.
    std::vector<Announced> inverse;
    for (const Announced& a : c.announced)
        inverse.push_back(undone(a));
    expectAnnounced(heard, inverse, captions, "undone");

    heard.clear();
    // Redo must give back the exact bytes of the done state and repeat the done announcement
    // unchanged.
    session->undoStack().redo();
    EXPECT_EQ(session->project().toFileBytes(), after);
    expectAnnounced(heard, c.announced, captions, "redone");
}

INSTANTIATE_TEST_SUITE_P(Edits, EveryCommand,
                         testing::Values(
                             CommandCase{"Rename",
                                         "coastal-town.pathway",
                                         [](EditSession& s) {
                                             // In a FieldRef, the second member is -1 for fields
                                             // that are not per column. TippingTimeValue below
                                             // uses a column index instead.
                                             return setFields(s, "Floating homes",
                                                              {{{ElementField::Caption, -1},
                                                                std::string("Homes")}});
                                         },
                                         {{Kind::ElementFields,
                                           Shape::InPlace,
                                           {"Floating homes"},
                                           {},
                                           {{ElementField::Caption, -1}}}}},
                             CommandCase{"Recolour",
                                         "coastal-town.pathway",
                                         [](EditSession& s) {
                                             return setFields(
                                                 s, "Floating homes",
                                                 {{{ElementField::MyColor, -1}, rgb(1, 2, 3)}});
                                         },
                                         {{Kind::ElementFields,
                                           Shape::InPlace,
                                           {"Floating homes"},
                                           {},
                                           {{ElementField::MyColor, -1}}}}},
                             CommandCase{"Dim",
                                         "coastal-town.pathway",
                                         [](EditSession& s) {
                                             return setFields(s, "Floating homes",
                                                              {{{ElementField::Dimmed, -1}, true}});
                                         },
                                         {{Kind::ElementFields,
                                           Shape::InPlace,
                                           {"Floating homes"},
                                           {},
                                           {{ElementField::Dimmed, -1}}}}},
                             CommandCase{"LeadTime",
                                         "coastal-town.pathway",
                                         [](EditSession& s) {
                                             // The lead time is given as a 32-bit integer value.
                                             return setFields(s, "Storm surge barrier",
                                                              {{{ElementField::LeadTime, -1},
                                                                std::int32_t{12}}});
                                         },
                                         {{Kind::ElementFields,
                                           Shape::InPlace,
                                           {"Storm surge barrier"},
                                           {},
                                           {{ElementField::LeadTime, -1}}}}},
                             CommandCase{"KindOfPathway",
                                         "coastal-town.pathway",
                                         [](EditSession& s) {
                                             // The combination type of a combined element is
                                             // switched to Sequence.
                                             return setFields(s, "Dikes with floating homes",
                                                              {{{ElementField::Combination, -1},
                                                                CombinationType::Sequence}});
                                         },
                                         {{Kind::ElementFields,
                                           Shape::InPlace,
                                           {"Dikes with floating homes"},
                                           {},
                                           {{ElementField::Combination, -1}}}}},
                             CommandCase{"ConditionValue",
                                         "coastal-town.pathway",
                                         [](EditSession& s) {
                                             return setFields(
                                                 s, "Floating homes",
                                                 {{{ElementField::TippingPointValue, -1}, 0.61}});
                                         },
                                         {{Kind::ElementFields,
                                           Shape::InPlace,
                                           {"Floating homes"},
                                           {},
                                           {{ElementField::TippingPointValue, -1}}}}},
                             CommandCase{"TippingYearOfOneColumn",
                                         "river-delta-timebased.pathway",
                                         [](EditSession& s) {
                                             // The element at index 1 of the time-based example is
                                             // the one captioned "Retention basins", as the
                                             // expected announcement shows. Its tipping year in
                                             // column 1 is moved three years later.
                                             const Element& e = s.project().elements().elements(1);
                                             return SetElementFieldsCommand::create(
                                                 s, idOf(e),
                                                 {{{ElementField::TippingTimeValue, 1},
                                                   e.tippingTimeValue(1) + std::int32_t{3}}},
                                                 QStringLiteral("edit"));
                                         },
                                         {{Kind::ElementFields,
                                           Shape::InPlace,
                                           {"Retention basins"},
                                           {},
                                           {{ElementField::TippingTimeValue, 1}}}}},
                             CommandCase{
                                 "RowDrag",
                                 "coastal-town.pathway",
                                 [](EditSession& s) {
                                     // A row drag edits TweakY and YCoord together in one command.
                                     // The announcement lists both fields in the order they were
                                     // given.
                                     const Element& e = elementNamed(s, "Floating homes");
                                     return setFields(
                                         s, "Floating homes",
                                         {{{ElementField::TweakY, -1}, e.tweakY() + 30},
                                          {{ElementField::YCoord, -1}, e.yCoord() + 30}});
                                 },
                                 {{Kind::ElementFields,
                                   Shape::InPlace,
                                   {"Floating homes"},
                                   {},
                                   {{ElementField::TweakY, -1}, {ElementField::YCoord, -1}}}}},
                             CommandCase{"TweakLeft",
                                         "coastal-town.pathway",
                                         [](EditSession& s) {
                                             // The horizontal tweak is reduced by one.
                                             const Element& e =
                                                 elementNamed(s, "Dikes with floating homes");
                                             return setFields(
                                                 s, "Dikes with floating homes",
                                                 {{{ElementField::TweakX, -1}, e.tweakX() - 1}});
                                         },
                                         {{Kind::ElementFields,
                                           Shape::InPlace,
                                           {"Dikes with floating homes"},
                                           {},
                                           {{ElementField::TweakX, -1}}}}},
                             CommandCase{"ScoreStep",
                                         "coastal-town.pathway",
                                         [](EditSession& s) -> QUndoCommand* {
                                             // createScoreStep returns a bare command rather than
                                             // a CommandOrRefusal, so accepted() is not used. -1
                                             // steps the costs score down.
                                             return createScoreStep(
                                                 s, idOf(elementNamed(s, "Floating homes")),
                                                 scorecard::CostsCol, -1);
                                         },
                                         {{Kind::Scores, Shape::InPlace, {"Floating homes"}}}},
                             CommandCase{"BenefitOfAStep",
                                         "coastal-town.pathway",
                                         [](EditSession& s) -> QUndoCommand* {
                                             // Step 2 of the benefit curve gets 42.5. The part
                                             // names no elements, because the curve belongs to the
                                             // project.
                                             return accepted(
                                                 SetBenefitCurveCommand::createStep(s, 2, 42.5));
                                         },
                                         {{Kind::Benefits}}},
                             CommandCase{"NumberOfBenefitSteps",
                                         "river-delta-timebased.pathway",
                                         [](EditSession& s) -> QUndoCommand* {
                                             // Adding two steps to the time-based example's curve.
                                             return accepted(
                                                 SetBenefitCurveCommand::createStepCount(
                                                     s, s.project().benefits().nrOfSteps() + 2));
                                         },
                                         {{Kind::Benefits}}},
                             CommandCase{"BenefitsAxis",
                                         "coastal-town.pathway",
                                         [](EditSession& s) -> QUndoCommand* {
                                             // The benefit axis is set to run from -10 to 250.
                                             return accepted(
                                                 SetBenefitCurveCommand::createAxis(s, -10, 250));
                                         },
                                         {{Kind::Benefits}}},
                             CommandCase{"MapSettings",
                                         "coastal-town.pathway",
                                         [](EditSession& s) -> QUndoCommand* {
                                             // The current map settings are copied and two of them
                                             // changed, so the command carries a whole MapSettings
                                             // value.
                                             MapSettings settings =
                                                 s.project().graphics().mapSettings();
                                             settings.leftMargin += 5;
                                             settings.xAxisTitle = "Rise";
                                             return SetMapSettingsCommand::create(s, settings);
                                         },
                                         {{Kind::MapSettings}}},
                             CommandCase{
                                 "AddAction",
                                 "coastal-town.pathway",
                                 [](EditSession& s) -> QUndoCommand* {
                                     // AddElementCommand takes a builder that adds the element to
                                     // the project it is given and returns it. The new action
                                     // follows whatever element is current.
                                     return new AddElementCommand(
                                         s,
                                         [](Project& p) {
                                             addelement::NewAction action;
                                             action.caption = "Pumps";
                                             action.tippingValue = 0.7;
                                             action.predecessor = p.elements().currentElement();
                                             return &addelement::addAction(p.elements(), action,
                                                                           400);
                                         },
                                         QStringLiteral("Add Pumps"));
                                 },
                                 {{Kind::ElementsInserted, Shape::InPlace, {"Pumps"}, {10}}}},
                             CommandCase{"RemoveElement",
                                         "coastal-town.pathway",
                                         [](EditSession& s) -> QUndoCommand* {
                                             // The removal announces the index the element held,
                                             // 9, which undo reports as an insertion at the same
                                             // index.
                                             return RemoveElementCommand::create(
                                                 s,
                                                 idOf(elementNamed(
                                                     s, "Dikes and floating homes, then retreat")),
                                                 QStringLiteral("Delete"));
                                         },
                                         {{Kind::ElementsRemoved,
                                           Shape::InPlace,
                                           {"Dikes and floating homes, then retreat"},
                                           {9}}}},
                             CommandCase{"MoveElementUp",
                                         "coastal-town.pathway",
                                         [](EditSession& s) -> QUndoCommand* {
                                             // A step of -1 moves the element up one place. The
                                             // announced positions {2, 1} are from and to.
                                             return MoveElementCommand::create(
                                                 s, idOf(elementNamed(s, "Raise dikes 0.5 m")), -1,
                                                 QStringLiteral("Move up"));
                                         },
                                         {{Kind::ElementsMoved,
                                           Shape::InPlace,
                                           {"Raise dikes 0.5 m"},
                                           {2, 1}}}},
                             CommandCase{
                                 "AddScenario",
                                 "coastal-town.pathway",
                                 [](EditSession& s) {
                                     // Rows are (year, value) text pairs. The new scenario takes
                                     // index 2, after the example's two scenarios; the
                                     // NoSuchScenario refusal shows that index 2 does not exist
                                     // beforehand.
                                     return accepted(AddScenarioCommand::create(
                                         s, wetSettings(),
                                         {{"2026", "0"}, {"2060", "0.5"}, {"2100", "1.2"}}));
                                 },
                                 {{Kind::Scenarios, Shape::Inserted, {}, {2}}}},
                             CommandCase{"AddScenarioToTimeBased",
                                         "river-delta-timebased.pathway",
                                         [](EditSession& s) {
                                             // In a time-based project a scenario may be added
                                             // without a value list.
                                             return accepted(
                                                 AddScenarioCommand::create(s, wetSettings(), {}));
                                         },
                                         {{Kind::Scenarios, Shape::Inserted, {}, {2}}}},
                             CommandCase{"EditScenario",
                                         "coastal-town.pathway",
                                         [](EditSession& s) {
                                             // Scenario 1 gets new settings and a new two-row
                                             // value list, and is announced in place.
                                             return accepted(EditScenarioCommand::create(
                                                 s, 1, wetSettings(),
                                                 {{"2026", "0"}, {"2080", "0.9"}}));
                                         },
                                         {{Kind::Scenarios, Shape::InPlace, {}, {1}}}},
                             CommandCase{"RenameScenarioOfTimeColumn",
                                         "river-delta-timebased.pathway",
                                         [](EditSession& s) {
                                             // In the time-based example, renaming scenario 1 also
                                             // announces time column 1, because a time column and
                                             // its scenario share one name.
                                             return accepted(EditScenarioCommand::create(
                                                 s, 1, wetSettings(), {}));
                                         },
                                         {{Kind::Scenarios, Shape::InPlace, {}, {1}},
                                          {Kind::Columns, Shape::InPlace, {}, {1}}}},
                             CommandCase{"DeleteFirstScenario",
                                         "coastal-town.pathway",
                                         [](EditSession& s) {
                                             // Deleting scenario 0 is announced as a removal at 0.
                                             // Undo turns that into an insertion at 0.
                                             return accepted(DeleteScenarioCommand::create(s, 0));
                                         },
                                         {{Kind::Scenarios, Shape::Removed, {}, {0}}}},
                             CommandCase{"ImportScenarios",
                                         "coastal-town.pathway",
                                         [](EditSession& s) -> QUndoCommand* {
                                             // The sheet has a Year column and three scenarios,
                                             // read within the timeframe 2026 to 2100.
                                             const auto sheet = exchange::readScenariosCsv(
                                                 "Year,High-end "
                                                 "rise,Wet,Dry\n2030,0.2,0.1,0\n2100,1.5,0.9,0.3\n",
                                                 "s.csv", std::pair(2026, 2100));
                                             // The import replaces the table. Its announcement
                                             // removes the example's two scenarios at {0, 1} and
                                             // inserts the three read ones at {0, 1, 2}.
                                             return new ImportScenariosCommand(
                                                 s, exchange::scenariosOf(s.project(), sheet));
                                         },
                                         {{Kind::Scenarios, Shape::Removed, {}, {0, 1}},
                                          {Kind::Scenarios, Shape::Inserted, {}, {0, 1, 2}}}},
                             CommandCase{"SetDiscountRate",
                                         "coastal-town.pathway",
                                         [](EditSession& s) {
                                             // Discount rates are edited through the parameter
                                             // setter, one scenario at a time.
                                             return accepted(SetScenarioParameterCommand::create(
                                                 s, 0, ScenarioTable::Parameter::DiscountRate,
                                                 2.456));
                                         },
                                         {{Kind::Scenarios, Shape::InPlace, {}, {0}}}},
                             CommandCase{"SetDiscountRateJustAboveTheLimit",
                                         "coastal-town.pathway",
                                         [](EditSession& s) {
                                             // -99.99 is accepted, while -99.996 is refused in the
                                             // refusal cases, whose name says that value is kept
                                             // as -100. The limit applies to the rate as stored,
                                             // not as typed.
                                             return accepted(SetScenarioParameterCommand::create(
                                                 s, 1, ScenarioTable::Parameter::DiscountRate,
                                                 -99.99));
                                         },
                                         {{Kind::Scenarios, Shape::InPlace, {}, {1}}}},
                             CommandCase{"SetGrowthRateOfColumn",
                                         "river-delta-timebased.pathway",
                                         [](EditSession& s) {
                                             return accepted(SetScenarioParameterCommand::create(
                                                 s, 1, ScenarioTable::Parameter::GrowthRate, -0.5));
                                         },
                                         {{Kind::Scenarios, Shape::InPlace, {}, {1}}}},
                             CommandCase{"LengthenTimeframe",
                                         "coastal-town.pathway",
                                         [](EditSession& s) {
                                             // Only the end year moves. Moving the begin year of
                                             // this example is refused while scenarios exist.
                                             return accepted(
                                                 SetTimeframeCommand::create(s, 2026, 2150));
                                         },
                                         {{Kind::Timeframe}}},
                             CommandCase{"ShortenTimeframeDroppingValues",
                                         "coastal-town.pathway",
                                         [](EditSession& s) {
                                             // Shortening to 2060 drops values beyond it, yet undo
                                             // must still restore the original bytes.
                                             return accepted(
                                                 SetTimeframeCommand::create(s, 2026, 2060));
                                         },
                                         {{Kind::Timeframe}}},
                             CommandCase{"LengthenTimeframeOfTimeBased",
                                         "river-delta-timebased.pathway",
                                         [](EditSession& s) {
                                             // The time-based example accepts a new begin year as
                                             // well as a new end year.
                                             return accepted(
                                                 SetTimeframeCommand::create(s, 2025, 2120));
                                         },
                                         {{Kind::Timeframe}}},
                             CommandCase{"AddTimeColumn",
                                         "river-delta-timebased.pathway",
                                         [](EditSession& s) {
                                             // A new time column brings a scenario of the same
                                             // index with it, so both are announced as inserted at
                                             // 2.
                                             return accepted(
                                                 AddTimeColumnCommand::create(s, "Dry"));
                                         },
                                         {{Kind::Columns, Shape::Inserted, {}, {2}},
                                          {Kind::Scenarios, Shape::Inserted, {}, {2}}}},
                             CommandCase{"DeleteFirstTimeColumn",
                                         "river-delta-timebased.pathway",
                                         [](EditSession& s) {
                                             // Deleting a time column also removes the scenario
                                             // and the cost column at that index. All three parts
                                             // are announced, in this order.
                                             return accepted(DeleteTimeColumnCommand::create(s, 0));
                                         },
                                         {{Kind::Columns, Shape::Removed, {}, {0}},
                                          {Kind::Scenarios, Shape::Removed, {}, {0}},
                                          {Kind::CostColumns, Shape::Removed, {}, {0}}}},
                             CommandCase{"DeleteLastTimeColumn",
                                         "river-delta-timebased.pathway",
                                         [](EditSession& s) {
                                             return accepted(DeleteTimeColumnCommand::create(s, 1));
                                         },
                                         {{Kind::Columns, Shape::Removed, {}, {1}},
                                          {Kind::Scenarios, Shape::Removed, {}, {1}},
                                          {Kind::CostColumns, Shape::Removed, {}, {1}}}},
                             CommandCase{"RenameTimeColumn",
                                         "river-delta-timebased.pathway",
                                         [](EditSession& s) {
                                             // The caption changes while the colour stays, so the
                                             // scenario sharing the name is announced too. The
                                             // recolour case announces only the column.
                                             return accepted(SetTimeColumnLookCommand::create(
                                                 s, 1, "Very wet",
                                                 s.project().elements().tippingTimeColumnColors(
                                                     1)));
                                         },
                                         {{Kind::Columns, Shape::InPlace, {}, {1}},
                                          {Kind::Scenarios, Shape::InPlace, {}, {1}}}},
                             CommandCase{
                                 "RecolourTimeColumn",
                                 "river-delta-timebased.pathway",
                                 [](EditSession& s) {
                                     return accepted(SetTimeColumnLookCommand::create(
                                         s, 0, s.project().elements().tippingTimeColumnCaptions(0),
                                         rgb(200, 10, 10)));
                                 },
                                 {{Kind::Columns, Shape::InPlace, {}, {0}}}},
                             CommandCase{"AddCostColumn",
                                         "river-delta-timebased.pathway",
                                         [](EditSession& s) {
                                             // A cost column is added for time column 1 and year
                                             // 2080. It lands at index 2, after the example's
                                             // existing cost columns.
                                             return accepted(
                                                 AddCostColumnCommand::create(s, 1, 2080));
                                         },
                                         {{Kind::CostColumns, Shape::Inserted, {}, {2}}}},
                             CommandCase{"EditCostColumn",
                                         "river-delta-timebased.pathway",
                                         [](EditSession& s) {
                                             // Cost column 0 is moved to time column 1 and the
                                             // year 2070. The arguments are index, time column,
                                             // then year.
                                             return accepted(
                                                 EditCostColumnCommand::create(s, 0, 1, 2070));
                                         },
                                         {{Kind::CostColumns, Shape::InPlace, {}, {0}}}},
                             CommandCase{"DeleteCostColumn",
                                         "river-delta-timebased.pathway",
                                         [](EditSession& s) {
                                             // Removing cost column 0 announces a removal at 0.
                                             return accepted(DeleteCostColumnCommand::create(s, 0));
                                         },
                                         {{Kind::CostColumns, Shape::Removed, {}, {0}}}}),
                         test::CaseName());

// One refused edit. prepare, when set, runs first, and its undo history is cleared.
struct RefusalCase {
    const char* name;
    const char* example;
    /// The refusal message; the case fails when a command is made.
    std::function<QString(EditSession&)> refuse;
    /// Brings the project to the state the refused edit starts from.
    std::function<void(EditSession&)> prepare = nullptr;
};

template <class Command> QString refusalOf(CommandOrRefusal<Command> made)
{
    // A refusal must come without a command. The message is returned so the test can check it is
    // not empty.
    EXPECT_EQ(made.command, nullptr);
    return made.refusal;
}

class EveryRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(EveryRefusal, TellsTheUserWhyAndChangesNothing)
{
    const RefusalCase& c = GetParam();
    auto session = openExample(c.example);
    if (c.prepare) {
        c.prepare(*session);
        // The undo stack is cleared after preparing, so the count check below sees only what the
        // refused edit might have pushed.
        session->undoStack().clear();
    }
    const std::string before = session->project().toFileBytes();
    // Every refusal must give the user a reason, leave the file bytes as they were and push
    // nothing.
    EXPECT_FALSE(c.refuse(*session).isEmpty());
    EXPECT_EQ(session->project().toFileBytes(), before);
    EXPECT_EQ(session->undoStack().count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Refused, EveryRefusal,
    testing::Values(
        RefusalCase{"ValueListWithABadRow", "coastal-town.pathway",
                    [](EditSession& s) {
                        // "20x0" is not a year, so the whole value list is refused.
                        return refusalOf(AddScenarioCommand::create(
                            s, wetSettings(), {{"2026", "0"}, {"20x0", "0.5"}}));
                    }},
        RefusalCase{"EditedValueListWithABadValue", "coastal-town.pathway",
                    [](EditSession& s) {
                        // "high" is not a number.
                        return refusalOf(EditScenarioCommand::create(
                            s, 0, wetSettings(), {{"2026", "0"}, {"2050", "high"}}));
                    }},
        RefusalCase{"BeginYearWhileScenariosExist", "coastal-town.pathway",
                    [](EditSession& s) {
                        // Compare LengthenTimeframe: keeping the begin year at 2026 is accepted;
                        // moving it to 2030 is refused.
                        return refusalOf(SetTimeframeCommand::create(s, 2030, 2100));
                    }},
        RefusalCase{"EndBeforeBegin", "coastal-town.pathway",
                    [](EditSession& s) {
                        // An end year before the begin year is refused.
                        return refusalOf(SetTimeframeCommand::create(s, 2026, 2020));
                    }},
        RefusalCase{"DeletingTheLastTimeColumn", "river-delta-timebased.pathway",
                    [](EditSession& s) { return refusalOf(DeleteTimeColumnCommand::create(s, 0)); },
                    [](EditSession& s) {
                        // Deleting column 1 first leaves column 0 as the only time column, which
                        // may then not be deleted.
                        s.push(accepted(DeleteTimeColumnCommand::create(s, 1)));
                    }},
        RefusalCase{"TimeColumnInConditionBased", "coastal-town.pathway",
                    [](EditSession& s) {
                        // Time columns are refused in a condition-based project.
                        return refusalOf(AddTimeColumnCommand::create(s, "Dry"));
                    }},
        RefusalCase{"BlankColumnName", "river-delta-timebased.pathway",
                    [](EditSession& s) {
                        // A name of only whitespace counts as blank.
                        return refusalOf(SetTimeColumnLookCommand::create(s, 0, " ", rgb(1, 2, 3)));
                    }},
        RefusalCase{"CostColumnOfTheYearMinusOne", "river-delta-timebased.pathway",
                    [](EditSession& s) {
                        // -1 is refused as a cost-column year.
                        return refusalOf(AddCostColumnCommand::create(s, 0, -1));
                    }},
        RefusalCase{"EditedCostColumnOfTheYearMinusOne", "river-delta-timebased.pathway",
                    [](EditSession& s) {
                        // An edited cost column may not take -1 as its year either.
                        return refusalOf(EditCostColumnCommand::create(s, 1, 0, -1));
                    }},
        RefusalCase{"CostColumnOnNoTimeColumn", "river-delta-timebased.pathway",
                    [](EditSession& s) {
                        // Time column 2 does not exist; the example has columns 0 and 1.
                        return refusalOf(AddCostColumnCommand::create(s, 2, 2050));
                    }},
        RefusalCase{"DiscountRateOfMinus100", "coastal-town.pathway",
                    [](EditSession& s) {
                        // Any discount rate at or below -100 is refused.
                        return refusalOf(SetScenarioParameterCommand::create(
                            s, 0, ScenarioTable::Parameter::DiscountRate, -100));
                    }},
        RefusalCase{"DiscountRateThatIsKeptAsMinus100", "coastal-town.pathway",
                    [](EditSession& s) {
                        // This value is kept as -100 and so is refused, while -99.99 is accepted.
                        return refusalOf(SetScenarioParameterCommand::create(
                            s, 0, ScenarioTable::Parameter::DiscountRate, -99.996));
                    }},
        RefusalCase{"DiscountRateOfTimeColumnBelowMinus100", "river-delta-timebased.pathway",
                    [](EditSession& s) {
                        // A time column's scenario is held to the same discount-rate limit.
                        return refusalOf(SetScenarioParameterCommand::create(
                            s, 1, ScenarioTable::Parameter::DiscountRate, -250));
                    }},
        RefusalCase{"NewScenarioWithDiscountRateOfMinus100", "coastal-town.pathway",
                    [](EditSession& s) {
                        ScenarioTable::ScenarioSettings settings = wetSettings();
                        // parameters[0] is the discount rate the limit applies to.
                        settings.parameters[0] = -100;
                        return refusalOf(AddScenarioCommand::create(s, settings, {{"2026", "0"}}));
                    }},
        RefusalCase{
            "EditedScenarioWithDiscountRateOfMinus100", "coastal-town.pathway",
            [](EditSession& s) {
                ScenarioTable::ScenarioSettings settings = wetSettings();
                // An edited scenario is held to the same limit.
                settings.parameters[0] = -120;
                return refusalOf(EditScenarioCommand::create(s, 0, settings, {{"2026", "0"}}));
            }},
        RefusalCase{"NoSuchScenario", "coastal-town.pathway",
                    [](EditSession& s) {
                        // Index 2 is one past the example's two scenarios.
                        return refusalOf(DeleteScenarioCommand::create(s, 2));
                    }}),
    test::CaseName());

TEST(ScenarioCommands, ThatChangeNothingAreNotMade)
{
    auto session = openExample("river-delta-timebased.pathway");
    const Project& p = session->project();
    const double rate = p.scenarios().parameter(0, ScenarioTable::Parameter::DiscountRate);
    // A third outcome besides a command or a refusal: the edit is neither made nor refused because
    // it would change nothing.
    const auto nothing = [](auto made) {
        return !made.command && !made.refused();
    };
    // Adding 0.004 to the rate still counts as unchanged, which is consistent with the stored
    // rate's rounding.
    EXPECT_TRUE(nothing(SetScenarioParameterCommand::create(
        *session, 0, ScenarioTable::Parameter::DiscountRate, rate + 0.004)));
    EXPECT_TRUE(nothing(SetTimeframeCommand::create(*session, p.beginYear(), p.endYear())));
    EXPECT_TRUE(nothing(SetTimeColumnLookCommand::create(*session, 0,
                                                         p.elements().tippingTimeColumnCaptions(0),
                                                         p.elements().tippingTimeColumnColors(0))));
    // The first calculated cost column is re-set to its own time column and year.
    const CalculatedCostCol& cost = p.calculatedCostCols().front();
    EXPECT_TRUE(
        nothing(EditCostColumnCommand::create(*session, 0, cost.timeColumn(), cost.year())));
}

TEST(ScenarioCommands, ATimeColumnAndItsScenarioKeepOneNameWhicheverScreenRenamesIt)
{
    auto session = openExample("river-delta-timebased.pathway");
    const Project& p = session->project();
    using Names = std::pair<std::string, std::string>;
    const auto names = [&](int i) {
        return Names(p.elements().tippingTimeColumnCaptions(i), p.scenarios().scenarioName(i));
    };
    // A name set from the column screen must reach the scenario too.
    session->push(accepted(SetTimeColumnLookCommand::create(
        *session, 0, "Mild", p.elements().tippingTimeColumnColors(0))));
    EXPECT_EQ(names(0), Names("Mild", "Mild"));
    ScenarioTable::ScenarioSettings settings = p.scenarios().settings(1);
    settings.name = "Severe";
    session->push(
        accepted(EditScenarioCommand::create(*session, 1, settings, p.scenarios().valueList(1))));
    EXPECT_EQ(names(1), Names("Severe", "Severe"));
    session->undoStack().undo();
    session->undoStack().undo();
    // Two undos restore both original shared names of the example.
    EXPECT_EQ(names(0), Names("Moderate climate", "Moderate climate"));
    EXPECT_EQ(names(1), Names("Extreme climate", "Extreme climate"));
}

TEST(ScenarioCommands, ARateFromTheFileThatIsKeptDoesNotBlockEditingTheScenario)
{
    auto project = Project::open(test::examplePath("coastal-town.pathway").string());
    // A -100 rate is set directly on the project, bypassing the factories, to stand for a rate
    // that came from a file.
    project->scenarios().setParameter(0, ScenarioTable::Parameter::DiscountRate, -100);
    EditSession session(std::move(project));
    ScenarioTable::ScenarioSettings settings = session.project().scenarios().settings(0);
    settings.name = "Renamed";
    // The name is changed while the rate carried over is unchanged, and that must still be
    // accepted. The unique_ptr owns the command because it is never pushed.
    const std::unique_ptr<QUndoCommand> command(accepted(EditScenarioCommand::create(
        session, 0, settings, session.project().scenarios().valueList(0))));
    EXPECT_NE(command, nullptr);
}

TEST(FieldCommand, ThatChangesNothingIsNotMade)
{
    auto session = openExample("coastal-town.pathway");
    const Element& e = elementNamed(*session, "Floating homes");
    // Setting the caption to the one the element already has yields no command.
    EXPECT_EQ(setFields(*session, "Floating homes", {{{ElementField::Caption, -1}, e.caption()}}),
              nullptr);
    // An id no element has yields no command either.
    EXPECT_EQ(SetElementFieldsCommand::create(*session, elementId(12345),
                                              {{{ElementField::Dimmed, -1}, true}},
                                              QStringLiteral("edit")),
              nullptr);
}

TEST(ScoreStep, IsNamedAfterTheCriterionAndNotMadeWhereThereIsNoStep)
{
    auto session = openExample("coastal-town.pathway");
    const ElementId id = idOf(elementNamed(*session, "Floating homes"));
    std::unique_ptr<QUndoCommand> step(
        createScoreStep(*session, id, scorecard::SideEffectsCol, +1));
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->text(), QStringLiteral("Raise Side Effects of Floating homes"));
    // The caption column and the calculated-cost columns hold no steppable score, and an unknown
    // element has none at all, so each of these gives null.
    EXPECT_EQ(createScoreStep(*session, id, scorecard::CaptionCol, +1), nullptr);
    EXPECT_EQ(createScoreStep(*session, id, scorecard::FirstCalculatedCostCol, +1), nullptr);
    EXPECT_EQ(createScoreStep(*session, elementId(9999), scorecard::CostsCol, +1), nullptr);
}

TEST(BenefitCurveCommands, DragIsOneStepAndBadValuesAreRefused)
{
    auto session = openExample("coastal-town.pathway");
    const std::string before = session->project().toFileBytes();
    // Pushes created with the same drag id merge into the previous command, so three edits leave
    // one undo step.
    const int drag = 7;
    for (double v : {11.5, 21.5, 130.0})
        session->push(accepted(SetBenefitCurveCommand::createStep(*session, 1, v, drag)));
    EXPECT_EQ(session->undoStack().count(), 1);
    // A benefit above the axis maximum is kept as it is.
    EXPECT_EQ(session->project().benefits().stepBenefit(1), 130.0);
    session->undoStack().undo();
    EXPECT_EQ(session->project().toFileBytes(), before);

    // An axis whose minimum equals or exceeds its maximum is refused, and so is a NaN benefit.
    EXPECT_TRUE(SetBenefitCurveCommand::createAxis(*session, 5, 5).refused());
    EXPECT_TRUE(SetBenefitCurveCommand::createAxis(*session, 5, 4).refused());
    EXPECT_TRUE(SetBenefitCurveCommand::createStep(*session, 0, std::nan("")).refused());
    // Nothing to do: a step that does not exist, the value a step holds, the same count.
    const BenefitCurve& curve = session->project().benefits();
    // Each of these has no command but is not refused either: a step index beyond the curve, a
    // step's current benefit, the current step count.
    EXPECT_EQ(SetBenefitCurveCommand::createStep(*session, 99, 1).command, nullptr);
    EXPECT_EQ(SetBenefitCurveCommand::createStep(*session, 0, curve.stepBenefit(0)).command,
              nullptr);
    EXPECT_EQ(SetBenefitCurveCommand::createStepCount(*session, curve.nrOfSteps()).command,
              nullptr);
}

TEST(Gesture, OfAHundredMovesIsOneStepAndOneThatReturnsIsNone)
{
    auto session = openExample("coastal-town.pathway");
    const Element& e = elementNamed(*session, "Floating homes");
    const ElementId id = idOf(e);
    const std::int32_t row = e.yCoord();
    const std::string before = session->project().toFileBytes();
    // A fresh gesture id. Every create made with it merges into one undo step.
    const int drag = SetElementFieldsCommand::newGesture();
    // create may return null for a move that changes nothing, hence the check before pushing.
    for (int move = 1; move <= 100; ++move)
        if (auto* c = SetElementFieldsCommand::create(*session, id,
                                                      {{{ElementField::YCoord, -1}, row + move}},
                                                      QStringLiteral("Move"), drag))
            session->push(c);
    EXPECT_EQ(session->undoStack().count(), 1);
    EXPECT_EQ(elementNamed(*session, "Floating homes").yCoord(), row + 100);
    session->undoStack().undo();
    EXPECT_EQ(session->project().toFileBytes(), before);

    // A drag that ends where it began leaves nothing to undo.
    session->undoStack().clear();
    // The three moves end on the starting row, so the merged edit changes nothing. It leaves the
    // stack empty and the session unmodified.
    const int back = SetElementFieldsCommand::newGesture();
    for (int y : {row + 5, row + 9, row})
        if (auto* c = SetElementFieldsCommand::create(
                *session, id, {{{ElementField::YCoord, -1}, y}}, QStringLiteral("Move"), back))
            session->push(c);
    EXPECT_EQ(session->undoStack().count(), 0);
    EXPECT_FALSE(session->isModified());
}

TEST(Session, UndoingToTheSavedStateLeavesNothingToSaveAndUndoGoesOnAfterSaving)
{
    auto session = openExample("coastal-town.pathway");
    test::TempDir dir;
    const ElementId id = idOf(elementNamed(*session, "Floating homes"));
    const auto rename = [&](const char* caption) {
        // Each rename is pushed directly, since both captions differ from the current one and the
        // command is never null.
        session->push(SetElementFieldsCommand::create(
            *session, id, {{{ElementField::Caption, -1}, std::string(caption)}},
            QStringLiteral("Rename")));
    };
    rename("A");
    rename("B");
    // Saving marks the session clean at the second rename. Undo then makes it modified again, and
    // redo back to this state makes it clean.
    session->save(dir.file("plan.pathway").string());
    EXPECT_FALSE(session->isModified());
    session->undoStack().undo();
    EXPECT_TRUE(session->isModified());
    EXPECT_EQ(elementNamed(*session, "A").caption(), "A");
    session->undoStack().redo();
    EXPECT_FALSE(session->isModified());
    EXPECT_FALSE(session->project().isModified());
}

TEST(Session, ReplacingTheProjectClearsTheHistoryAndTheSelection)
{
    auto session = openExample("coastal-town.pathway");
    session->push(setFields(*session, "Floating homes", {{{ElementField::Dimmed, -1}, true}}));
    // A selection is set so the test can check that replacing the project clears it.
    session->selection().setId(elementId(3));
    int replaced = 0;
    QObject::connect(&session->notifier(), &Notifier::changed, [&](const ProjectChange& change) {
        // has() is counted per notification, so the expected total of 1 means exactly one
        // ProjectReplaced announcement.
        replaced += change.has(ProjectChange::Kind::ProjectReplaced);
    });
    session->replaceProject(Project::newProject(PathwayType::TimeBased));
    EXPECT_EQ(session->undoStack().count(), 0);
    EXPECT_FALSE(session->isModified());
    EXPECT_EQ(session->selection().id(), ElementId::None);
    EXPECT_EQ(replaced, 1);
}

TEST(Session, RecoveredWorkCountsAsUnsavedUntilSavedAndUndoNeverMakesItSaved)
{
    auto session = openExample("coastal-town.pathway");
    test::TempDir dir;
    // Saved::No makes the replaced project count as unsaved work from the start.
    session->replaceProject(Project::newProject(PathwayType::TimeBased), EditSession::Saved::No);
    EXPECT_TRUE(session->isModified());
    EXPECT_TRUE(session->project().isModified());
    // A new time-based project holds an element captioned "Current Situation", which this edit
    // dims.
    session->push(setFields(*session, "Current Situation", {{{ElementField::Dimmed, -1}, true}}));
    // Undoing back to the recovered state must not make it count as saved. Only saving clears the
    // modified flags.
    session->undoStack().undo();
    EXPECT_TRUE(session->isModified());
    EXPECT_TRUE(session->project().isModified());
    session->save(dir.file("recovered.pathway").string());
    EXPECT_FALSE(session->isModified());
    EXPECT_FALSE(session->project().isModified());
}

} // namespace
} // namespace vantrel
