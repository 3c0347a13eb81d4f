// SPDX-License-Identifier: GPL-3.0-or-later
// Lead times and decision points, worked by hand on the examples and on small projects; the
// lead-time section of the file.
#include "monitoring/decisionpoints.h"
#include "project/project.h"
#include "scenarios/scenariotable.h"
#include "testsupport.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

namespace mo = monitoring;
using State = mo::DecisionState;

std::unique_ptr<Project> coastalWithLeadTimes()
{
    auto p = Project::open(test::examplePath("coastal-town.pathway"));
    ElementsList& list = p->elements();
    list.findElement(1)->setLeadTime(3);  // the current situation: in place, nothing to decide
    list.findElement(3)->setLeadTime(10); // Raise dikes 0.5 m
    list.findElement(5)->setLeadTime(20); // Storm surge barrier
    list.findElement(6)->setLeadTime(1);  // Managed retreat: no scenario reaches 1.5
    list.findElement(10)->setLeadTime(5); // ... then retreat: starts when 0.9 is reached
    return p;
}

struct Expected {
    std::int32_t element;
    int column;
    State state;
    std::int32_t decideBy;
    std::optional<double> trigger;
};

// The tipping years of the coastal town (the action table's): the current situation tips at
// 0.1 m in 2047 under "Moderate rise" and in 2038 under "High-end rise"; "Dikes with floating
// homes" (0.9 m) in 2085 under "High-end rise" and never under "Moderate rise".
TEST(DecisionPoints, WorkedByHandOnTheCoastalTown)
{
    const auto project = coastalWithLeadTimes();
    const Expected cases[] = {
        {3, 0, State::OnTime, 2037, 0.049}, // 2047 - 10; the rise in 2037
        {3, 1, State::OnTime, 2028, 0.013}, // 2038 - 10
        {5, 0, State::OnTime, 2027, 0.004}, // 2047 - 20
        {5, 1, State::Late, 2018, 0.0},     // 2038 - 20 lies before 2026: overdue today
        {6, 0, State::OnTime, 2046, 0.096}, // never tips itself, but starts in 2047
        {6, 1, State::OnTime, 2037, 0.085},
        {10, 0, State::NotNeeded, 0, std::nullopt}, // 0.9 m is never reached: never starts
        {10, 1, State::OnTime, 2080, 0.791},        // 2085 - 5
        {1, 0, State::NotNeeded, 0, std::nullopt},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(testing::Message() << "element " << c.element << ", column " << c.column);
        const mo::DecisionPoint p =
            mo::decisionPoint(*project, *project->elements().findElement(c.element), c.column);
        EXPECT_EQ(p.state, c.state);
        if (c.state != State::NotNeeded) {
            EXPECT_EQ(p.decideBy, c.decideBy);
        }
        EXPECT_EQ(p.trigger, c.trigger);
    }
    // The cautious trigger is the one reached first: the smallest, the series rising.
    const auto dikes = mo::decisionPoints(*project, *project->elements().findElement(3));
    EXPECT_EQ(mo::cautiousTrigger(*project, dikes), 0.013);
}

TEST(DecisionPoints, ThePlanListsTheEarliestDecisionFirst)
{
    const auto project = coastalWithLeadTimes();
    const TextRows rows = mo::planTexts(*project);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0],
              (std::vector<std::string>{"ID", "Element", "Follows", "Signpost", "Lead time",
                                        "Decide by (Moderate rise)", "Trigger (Moderate rise)",
                                        "Decide by (High-end rise)", "Trigger (High-end rise)",
                                        "Cautious trigger", "Late"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"5", "Storm surge barrier", "Current Situation",
                                                 "Sea-level rise [m]", "20", "2027", "0.004",
                                                 "2018 late", "0", "0", "yes"}));
    EXPECT_EQ(rows[2][0], "3");
    EXPECT_EQ(rows[3][0], "6");
    EXPECT_EQ(rows[4],
              (std::vector<std::string>{"10", "Dikes and floating homes, then retreat",
                                        "Dikes with floating homes", "Sea-level rise [m]", "5",
                                        "not needed", "", "2080", "0.791", "0.791", "no"}));
    // Nothing to decide for the current situation: last.
    EXPECT_EQ(rows[5][0], "1");
    EXPECT_EQ(rows[5][5], "not needed");
    EXPECT_EQ(mo::planCsvBytes(*project).substr(0, 6), "\xEF\xBB\xBFID,");
}

// A falling series (a river's low flow, say): the trigger lies above the tipping value, and
// the cautious one is the largest.
TEST(DecisionPoints, FallingSeriesWatchTheLargestTrigger)
{
    auto p = std::make_unique<Project>();
    p->setBeginYear(2000);
    p->setEndYear(2010);
    ElementsList& list = p->elements();
    Element& current =
        list.addSimpleElement("Current Situation", colors::Gray, 8, 0, 0, nullptr, 0, 0);
    list.setCurrentElementId(current.id());
    Element& pump = list.addSimpleElement("Pump", colors::Red, 3, 0, 0, &current, 0, 0);
    pump.setLeadTime(1);
    ScenarioTable& s = p->scenarios();
    for (const auto& [name, end] : {std::pair{"Dry", 0.0}, std::pair{"Mild", 5.0}}) {
        const int k = s.addScenario(name, colors::Black);
        s.setValue(k, 2000, 10, true);
        s.setValue(k, 2010, end, true);
        s.interpolateScenario(k);
        s.setLastRowWithData(k, s.calculateLastRowWithData(k));
    }
    const auto points = mo::decisionPoints(*p, pump);
    ASSERT_EQ(points.size(), 2u);
    // "Dry" falls 1 a year and reaches 8 in 2002; "Mild" falls 0.5 a year and reaches it in 2004.
    EXPECT_EQ(points[0].decideBy, 2001);
    EXPECT_EQ(points[0].trigger, 9.0);
    EXPECT_EQ(points[1].decideBy, 2003);
    EXPECT_EQ(points[1].trigger, 8.5);
    EXPECT_EQ(mo::cautiousTrigger(*p, points), 9.0);
}

TEST(DecisionPoints, TimeBasedProjectsDecideByTheColumnsYears)
{
    auto p = Project::open(test::examplePath("river-delta-timebased.pathway"));
    ElementsList& list = p->elements();
    Element& basins = list.elements(1);
    ASSERT_EQ(basins.startingElement(), list.currentElement());
    basins.setLeadTime(8);
    // The current situation tips in 2035 ("Moderate climate") and 2030 ("Extreme climate");
    // the project begins in 2025.
    auto points = mo::decisionPoints(*p, basins);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].decideBy, 2027);
    EXPECT_EQ(points[0].state, State::OnTime);
    EXPECT_EQ(points[1].decideBy, 2022);
    EXPECT_EQ(points[1].state, State::Late);
    EXPECT_FALSE(points[0].trigger);
    // A start after the end year: never needed within the timeframe.
    list.currentElement()->setTippingTimeValue(1, p->endYear() + 1);
    points = mo::decisionPoints(*p, basins);
    EXPECT_EQ(points[1].state, State::NotNeeded);
    EXPECT_EQ(mo::planTexts(*p)[0].back(), "Late");
}

TEST(LeadTimeSection, IsWrittenOnlyWhenSomeElementHasOneAndReadBack)
{
    auto project = Project::open(test::examplePath("coastal-town.pathway"));
    const std::string without = project->toFileBytes();
    EXPECT_EQ(without.find("leadtimes"), std::string::npos);
    project->elements().findElement(5)->setLeadTime(20);
    project->elements().findElement(10)->setLeadTime(200);
    const std::string with = project->toFileBytes();
    EXPECT_EQ(with.substr(0, without.size()), without) << "the section comes after all others";
    EXPECT_NE(with.find("<leadtimes>"), std::string::npos);
    const auto reread = Project::openBytes(with, "lead.pathway");
    EXPECT_TRUE(reread->warnings().empty());
    EXPECT_EQ(reread->elements().findElement(5)->leadTime(), 20);
    EXPECT_EQ(reread->elements().findElement(10)->leadTime(), 200);
    EXPECT_EQ(reread->elements().findElement(3)->leadTime(), 0);
    EXPECT_EQ(reread->toFileBytes(), with);
}

TEST(LeadTimeSection, DamagedEntriesAreNotedAndKeptInRange)
{
    const std::string base =
        Project::open(test::examplePath("coastal-town.pathway"))->toFileBytes();
    const std::string section =
        "<leadtimes>\n"
        "  <element id=\"3\" position=\"2\"><leadtime>500</leadtime></element>\n"
        "  <element id=\"77\"><leadtime>4</leadtime></element>\n"
        "  <element id=\"5\" position=\"0\"><leadtime>3</leadtime></element>\n"
        "  <element id=\"6\"><leadtime>-2</leadtime></element>\n"
        "  <element id=\"7\"><leadtime>seven</leadtime></element>\n"
        "</leadtimes>\n";
    const auto p = Project::openBytes(base + section, "damaged.pathway");
    EXPECT_EQ(p->elements().findElement(3)->leadTime(), Element::MaxLeadTime);
    // A position that names another element: the ID decides.
    EXPECT_EQ(p->elements().findElement(5)->leadTime(), 3);
    EXPECT_EQ(p->elements().findElement(1)->leadTime(), 0);
    EXPECT_EQ(p->elements().findElement(6)->leadTime(), 0);
    EXPECT_EQ(p->elements().findElement(7)->leadTime(), 0);
    std::string warnings;
    for (const std::string& w : p->warnings())
        warnings += w + "\n";
    for (const char* said : {"500", "77", "-2", "seven"})
        EXPECT_NE(warnings.find(said), std::string::npos) << said << " in:\n" << warnings;
}

TEST(LeadTimeSection, ElementsSharingAnIdKeepTheirOwnLeadTimes)
{
    // A damaged file in which the fourth element also carries ID 3, each with a lead time.
    std::string bytes = Project::open(test::examplePath("coastal-town.pathway"))->toFileBytes();
    const std::string fourth = "<element id=\"4\">";
    bytes.replace(bytes.find(fourth), fourth.size(), "<element id=\"3\">");
    bytes += "<leadtimes>\n"
             "  <element id=\"3\" position=\"3\"><leadtime>7</leadtime></element>\n"
             "  <element id=\"3\" position=\"2\"><leadtime>4</leadtime></element>\n"
             "</leadtimes>\n";
    const auto twins = Project::openBytes(bytes, "twins.pathway");
    EXPECT_EQ(twins->elements().elements(2).leadTime(), 4);
    EXPECT_EQ(twins->elements().elements(3).leadTime(), 7);
    // Saved, the second twin has an ID of its own and keeps its lead time.
    const auto reread = Project::openBytes(twins->toFileBytes(), "twins.pathway");
    EXPECT_EQ(reread->elements().elements(2).leadTime(), 4);
    EXPECT_EQ(reread->elements().elements(3).leadTime(), 7);
}

} // namespace
} // namespace vantrel
