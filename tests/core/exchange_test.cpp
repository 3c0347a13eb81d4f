// SPDX-License-Identifier: GPL-3.0-or-later
// Sheets in and out: the CSV reader, the elements and scenarios sheets, their round trip, and
// every kind of mistake a sheet can hold, named by file, row and column, changing nothing.
#include "csv/csvreader.h"
#include "exchange/elementscsv.h"
#include "exchange/importproblems.h"
#include "exchange/projectimport.h"
#include "exchange/scenarioscsv.h"
#include "project/project.h"
#include "scenarios/timecolumns.h"
#include "testsupport.h"

#include <gtest/gtest.h>
#include <random>

namespace vantrel {
namespace {

using exchange::Sheet;

// --- The CSV reader ---------------------------------------------------------------------------

TEST(CsvReader, ReadsWhatSpreadsheetsWrite)
{
    struct Case {
        const char* name;
        std::string bytes;
        char separator;
        std::vector<std::vector<std::string>> cells;
        std::vector<int> lines;
    };
    const Case cases[] = {
        {"comma with mark and CR LF",
         "\xEF\xBB\xBF"
         "a,b\r\n1,2\r\n",
         ',',
         {{"a", "b"}, {"1", "2"}},
         {1, 2}},
        {"semicolon, LF, decimal comma kept as text",
         "a;b\n1,5;2\n",
         ';',
         {{"a", "b"}, {"1,5", "2"}},
         {1, 2}},
        {"quoted separators, quotes and line breaks",
         "x,y\r\n\"a, \"\"b\"\"\",\"two\r\nlines\"\r\nz,\"\"\r\n",
         ',',
         {{"x", "y"}, {"a, \"b\"", "two\r\nlines"}, {"z", ""}},
         {1, 2, 4}},
        {"blank rows of separators are skipped, CR alone ends a line",
         "a;b\r;;\r1;2",
         ';',
         {{"a", "b"}, {"1", "2"}},
         {1, 3}},
        {"a sep= line names the separator", "sep=;\na,b;c\n", ';', {{"a,b", "c"}}, {2}},
        {"more semicolons than commas in the header", "a;b;c,d\n", ';', {{"a", "b", "c,d"}}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto table = csvreader::parse(c.bytes);
        EXPECT_EQ(table.separator, c.separator);
        // Cells and line numbers are gathered into plain vectors so that one comparison each shows
        // every mismatch in a case at once.
        std::vector<std::vector<std::string>> cells;
        std::vector<int> lines;
        for (const auto& r : table.records) {
            cells.push_back(r.cells);
            lines.push_back(r.line);
        }
        EXPECT_EQ(cells, c.cells);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(CsvReader, RefusesWhatItCannotReadRightNamingTheLine)
{
    const std::tuple<const char*, std::string, int, const char*> cases[] = {
        {"quote never closed", "a,b\n1,\"open\n2,3\n", 2, "never closed"},
        {"text after a closing quote", "a,b\n\"x\"y,1\n", 2, "follows the closing quote"},
        {"Windows-1252 bytes", "a,b\n1,2\nSt\xE9phane,3\n", 3, "not UTF-8"},
    };
    for (const auto& [name, bytes, line, message] : cases) {
        SCOPED_TRACE(name);
        try {
            csvreader::parse(bytes);
            // ADD_FAILURE marks the case failed but lets the loop go on to the remaining cases.
            ADD_FAILURE() << "read";
        } catch (const csvreader::CsvError& e) {
            EXPECT_EQ(e.line(), line);
            // The message is matched as a substring, and the full text is printed when it is
            // missing.
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

// --- Round trips ------------------------------------------------------------------------------

/// A project with every field of every element and scenario set at random: captions with
/// separators, quotes, line breaks and other scripts; full-precision numbers; system colours;
/// pathways in sequence and combined, some dimmed.
std::unique_ptr<Project> randomProject(unsigned seed, PathwayType type)
{
    // Seeding from the argument makes each seed rebuild the very same project, so a failing round
    // trip can be reproduced by its seed alone.
    std::mt19937 rng(seed);
    // Both bounds are inclusive for the integer picks. The real picks draw from the half-open
    // range [lo, hi).
    const auto pick = [&rng](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng);
    };
    const auto real = [&rng](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    // The empty word, at index 6, is only reachable from element captions. Column and scenario
    // names pick from 0 to 5, so they always hold a word.
    const char* words[] = {"Dike",     "pump; station", "\"levee\"", "Flood,\nwall",
                           "Överlauf", "堤防",          ""};
    auto p = Project::newProject(type, pick(1990, 2030));
    // Only condition-based projects get a random end year, from 5 to 120 years after the begin
    // year.
    if (type == PathwayType::ConditionBased)
        p->setEndYear(p->beginYear() + pick(5, 120));
    ElementsList& list = p->elements();
    // The loop adds n - 1 columns, so 0 to 2 columns beyond whatever the new project starts with.
    // These must exist before any element is filled, because fill sets one tipping time per
    // column.
    if (type == PathwayType::TimeBased)
        for (int c = 1, n = pick(1, 3); c < n; ++c) {
            // As the window adds a column: with its scenario.
            const std::string caption = std::string("Column, ") + words[pick(0, 5)];
            timecolumns::addColumn(list, caption);
            p->scenarios().addColumnForNewTimeColumn(caption);
        }
    // Every field of the element gets a value, so the round trip checks all of them. Some fields
    // are zero in part of the cases: transfer costs half the time, lead time three times in four,
    // and dimming is on about one time in five.
    const auto fill = [&](Element& e) {
        e.setCaption(std::string(words[pick(0, 6)]) + " " + std::to_string(pick(0, 99)));
        e.setTippingPointValue(real(-5, 5));
        for (int c = 0; c < list.tippingTimeValuesCount(); ++c)
            e.setTippingTimeValue(c, pick(0, 100));
        e.setInitialCosts(real(0, 1e9));
        e.setTransferCosts(pick(0, 1) ? real(0, 1e6) : 0);
        e.setRecurrentCosts(real(0, 1e5));
        e.setCoBenefits(real(-1e4, 1e4));
        e.setScore1(pick(-5, 5));
        e.setScore2(pick(-5, 5));
        e.setScore3(pick(-7, 7));
        e.setTweakX(pick(-20, 20));
        e.setTweakY(pick(-20, 20));
        e.setYCoord(pick(0, 600));
        e.setDimmed(pick(0, 4) == 0);
        e.setLeadTime(pick(0, 3) == 0 ? pick(1, 30) : 0);
    };
    // These are the IDs of the actions made here. Later combinations draw their second link only
    // from this set.
    std::vector<std::int32_t> actions;
    const Element* current = list.currentElement();
    // Between 2 and 8 actions are made, each linked to the list's current element.
    for (int a = 0, n = pick(2, 8); a < n; ++a) {
        // The first pick makes about one action in six gray. The second pick is reached only when
        // the first fails, and then gives about one in seven the fixed raw colour value. All other
        // actions get a random RGB colour.
        const Color colour = pick(0, 5) == 0   ? colors::Gray
                             : pick(0, 6) == 0 ? Color{0xFF00000F}
                                               : rgb(pick(0, 255), pick(0, 255), pick(0, 255));
        Element& e = list.addSimpleElement("", colour, 0, 0, 0, current, 0, 0);
        fill(e);
        actions.push_back(e.id());
    }
    // Up to 8 combinations are made. The count is read again on each pass, so a later combination
    // can take an earlier one as its first link.
    for (int k = 0, n = pick(0, 8); k < n; ++k) {
        // The first link is drawn from index 1 up, so the element at index 0 is never chosen.
        const std::int32_t first = list.elements(pick(1, list.count() - 1)).id();
        const std::int32_t second =
            actions[static_cast<std::size_t>(pick(0, static_cast<int>(actions.size()) - 1))];
        // When both links pick the same element, that combination is skipped, so fewer than n may
        // be made.
        if (first == second)
            continue;
        Element& e = list.addCombinationElement("", 0, first, second);
        fill(e);
        e.setCombinationType(pick(0, 1) ? CombinationType::Combine : CombinationType::Sequence);
    }
    // Only condition-based projects get random scenarios here. A time-based project's scenarios
    // were added alongside its columns above.
    if (type == PathwayType::ConditionBased) {
        ScenarioTable& s = p->scenarios();
        for (int k = 0, n = pick(0, 3); k < n; ++k) {
            const int sc =
                s.addScenario(std::string("Scenario; ") + words[pick(0, 5)] + std::to_string(k),
                              rgb(pick(0, 255), 0, 0));
            // Up to six values fall on random years anywhere in the timeframe, both ends included.
            for (int d = 0, m = pick(0, 6); d < m; ++d)
                s.setValue(sc, pick(p->beginYear(), p->endYear()), real(-1, 3), true);
            // Every parameter the table knows gets a value, so none is left at its default.
            for (int q = 0; q < ScenarioTable::ParameterCount; ++q)
                s.setParameter(sc, static_cast<ScenarioTable::Parameter>(q), real(-2, 9));
            s.interpolateScenario(sc);
            // The last row with data is worked out only after interpolateScenario has run, so it
            // is computed from the interpolated scenario.
            s.setLastRowWithData(sc, s.calculateLastRowWithData(sc));
        }
    }
    return p;
}

// The name feeds SCOPED_TRACE. The bytes are a whole project file.
struct Files {
    std::string name;
    std::string bytes;
};

// There are two example files and 30 random projects. A seed divisible by 3 gives a time-based
// project, so 10 random cases are time-based and 20 are condition-based.
std::vector<Files> roundTripCases()
{
    std::vector<Files> files;
    for (const char* example : {"coastal-town.pathway", "river-delta-timebased.pathway"})
        files.push_back({example, test::readFile(test::examplePath(example))});
    for (unsigned seed = 1; seed <= 30; ++seed)
        files.push_back({"random " + std::to_string(seed),
                         randomProject(seed, seed % 3 == 0 ? PathwayType::TimeBased
                                                           : PathwayType::ConditionBased)
                             ->toFileBytes()});
    return files;
}

TEST(SheetRoundTrip, ExportThenImportIntoACopyGivesTheSameFile)
{
    for (const Files& f : roundTripCases()) {
        SCOPED_TRACE(f.name);
        const auto original = Project::openBytes(f.bytes, f.name);

        // The file is written out again from the opened project instead of using the input bytes.
        // This way the comparison below is against this code's own output.
        const std::string file = original->toFileBytes();
        const bool conditionBased =
            original->elements().pathwayType() == PathwayType::ConditionBased;
        const Sheet elements{exchange::elementsCsvBytes(*original), "elements.csv"};
        // A scenarios sheet is passed even for time-based projects, so both kinds go through the
        // same import path.
        const std::optional<Sheet> scenarios =
            Sheet{exchange::scenariosCsvBytes(*original), "scenarios.csv"};

        // The copy is opened from the same bytes, and both sheets are imported into it. The sheets
        // came unchanged from the same project, so the file must come out byte for byte as before.
        auto copy = Project::openBytes(file, f.name);
        exchange::importSheets(*copy, elements, scenarios);
        EXPECT_EQ(copy->toFileBytes(), file);

        // A new project from the same sheets holds the same elements and scenarios.
        auto fresh =
            exchange::projectFromSheets(original->elements().pathwayType(), elements, scenarios);
        const ElementsList& a = original->elements();
        const ElementsList& b = fresh->elements();
        // ASSERT stops this test here on a count mismatch, since the loop below indexes both lists
        // by the same i.
        ASSERT_EQ(b.count(), a.count());
        for (int i = 0; i < a.count(); ++i) {
            // A pathway's recurrent costs are derived: the sheet, the table and the file hold
            // what it derives.
            ElementData got = elementData(b.elements(i));
            ElementData want = elementData(a.elements(i));
            got.recurrentCosts = b.elements(i).recurrentCosts();
            want.recurrentCosts = a.elements(i).recurrentCosts();
            EXPECT_EQ(got, want) << i;
        }
        EXPECT_EQ(b.currentElementId(), a.currentElementId());
        for (int c = 0; c < a.tippingTimeValuesCount(); ++c)
            EXPECT_EQ(b.tippingTimeColumnCaptions(c), a.tippingTimeColumnCaptions(c));
        // Begin and end years are compared only for a condition-based project with at least one
        // scenario.
        if (conditionBased && original->scenarios().scenarioCount() > 0) {
            EXPECT_EQ(fresh->beginYear(), original->beginYear());
            EXPECT_EQ(fresh->endYear(), original->endYear());
        }
        if (!conditionBased) {
            // Years count from 0 in a new time-based project, up to the last tipping year.
            EXPECT_EQ(fresh->beginYear(), 0);
            for (int i = 0; i < a.count(); ++i)
                for (int c = 0; c < a.tippingTimeValuesCount(); ++c)
                    EXPECT_LE(a.elements(i).tippingTimeValue(c), fresh->endYear());
        }
        // A time-based project's scenarios are its tipping-time columns.
        ASSERT_EQ(fresh->scenarios().scenarioCount(), original->scenarios().scenarioCount());
        for (int s = 0; s < original->scenarios().scenarioCount(); ++s)
            EXPECT_EQ(fresh->scenarios().takeScenario(0), original->scenarios().takeScenario(0))
                << s;
    }
}

TEST(SheetRoundTrip, ASpreadsheetInAEuropeanLocaleReadsAsTheOriginal)
{
    // The -calc-de files were written by LibreOffice Calc set to German from the "," files:
    // ";" between cells, decimal commas, no byte-order mark, LF line ends.
    const std::string workshop = test::readFile(test::dataPath("import/workshop.csv"));
    const std::string climate = test::readFile(test::dataPath("import/climate.csv"));
    // The reference project is built from the comma-separated sheets. Every variant must produce
    // exactly its file.
    const auto reference = exchange::projectFromSheets(
        PathwayType::ConditionBased, {workshop, "workshop.csv"}, Sheet{climate, "climate.csv"});
    // There are four variants: the plain sheets, the same with a byte-order mark, the German Calc
    // output, and that output with a byte-order mark.
    const std::pair<std::string, std::string> variants[] = {
        {workshop, climate},
        {"\xEF\xBB\xBF" + workshop, "\xEF\xBB\xBF" + climate},
        {test::readFile(test::dataPath("import/workshop-calc-de.csv")),
         test::readFile(test::dataPath("import/climate-calc-de.csv"))},
        {"\xEF\xBB\xBF" + test::readFile(test::dataPath("import/workshop-calc-de.csv")),
         "\xEF\xBB\xBF" + test::readFile(test::dataPath("import/climate-calc-de.csv"))},
    };
    for (const auto& [elements, scenarios] : variants) {
        const auto p = exchange::projectFromSheets(PathwayType::ConditionBased, {elements, "e.csv"},
                                                   Sheet{scenarios, "s.csv"});
        EXPECT_EQ(p->toFileBytes(), reference->toFileBytes());
    }
    // What the workshop sheet gave and what it left to the defaults.
    const ElementsList& list = reference->elements();
    // The reference project should hold 6 elements. Indexes 3, 4, 1 and 2 are checked next.
    ASSERT_EQ(list.count(), 6);
    EXPECT_EQ(list.elements(3).caption(), "Storm surge barrier");
    EXPECT_DOUBLE_EQ(list.elements(3).tippingPointValue(), 1.2);
    EXPECT_DOUBLE_EQ(list.elements(3).initialCosts(), 95000000);
    EXPECT_EQ(list.elements(4).caption(), "Nourishment, then dikes");
    EXPECT_EQ(list.elements(4).combinationType(), CombinationType::Sequence);
    // The combination at index 4 ends up with the same colour as index 2. Indexes 1 and 2 differ
    // in both colour and y coordinate.
    EXPECT_EQ(list.elements(4).myColor(), list.elements(2).myColor());
    EXPECT_NE(list.elements(1).myColor(), list.elements(2).myColor());
    EXPECT_NE(list.elements(1).yCoord(), list.elements(2).yCoord());
    EXPECT_EQ(reference->beginYear(), 2020);
    EXPECT_EQ(reference->endYear(), 2100);
    const ScenarioTable& s = reference->scenarios();
    ASSERT_EQ(s.scenarioCount(), 2);
    EXPECT_EQ(s.scenarioName(1), "SSP5-8.5");
    // The 2045 value is the midpoint of 0.16 and 0.27. Since 2045 is not a defined year, as the
    // next lines check, this value comes from interpolation.
    EXPECT_DOUBLE_EQ(s.scenarioValue(2045, 1), (0.16 + 0.27) / 2);
    EXPECT_TRUE(s.definedValue(1, 2050));
    EXPECT_FALSE(s.definedValue(1, 2045));
    // Scenario index 1 is the second scenario, the one named "SSP5-8.5" above.
    EXPECT_DOUBLE_EQ(s.parameter(1, ScenarioTable::Parameter::GrowthRate), 1.25);
}

// --- Mistakes ---------------------------------------------------------------------------------

struct BadSheet {
    const char* name;
    const char* elements; // CSV, or null for the example's own
    // A null here means no scenarios sheet is passed, as with elements.
    const char* scenarios;
    // This is a fragment that must appear in the thrown message.
    const char* message;
};

const std::string kHeader = "ID,Kind,Caption,First,Second,Combination,Tipping condition\n";

TEST(SheetMistakes, AreNamedByFileRowAndColumnAndChangeNothing)
{
    // Rows are counted with the header as row 1. In the "beyond the header" case, the unquoted
    // comma splits "Dike, raised" into two cells. That puts " raised" under Tipping condition, and
    // that cell is the one reported. A header cell that is empty, or a cell past the last header
    // cell, is named "column N". The timeframe named in the year case is the example project's.
    const BadSheet cases[] = {
        {"an ID used twice",
         "ID,Kind,Tipping condition\n1,Current situation,0\n2,Action,1\n2,Action,2\n", nullptr,
         "e.csv, row 4, column \"ID\": ID 2 is used twice: row 3 has it too."},
        {"a link to a missing ID",
         "ID,Kind,First,Tipping condition\n1,Current situation,,0\n2,Action,9,1\n", nullptr,
         "e.csv, row 3, column \"First\": there is no element with ID 9."},
        {"links in a circle",
         "ID,Kind,First,Tipping condition\n1,Current situation,,0\n2,Action,3,1\n3,Action,2,1\n",
         nullptr, "e.csv, row 3, column \"First\": the links run in a circle: 2 -> 3 -> 2."},
        {"a value that is not a number",
         "ID,Kind,Tipping condition,Initial costs\n1,Current situation,0,\n2,Action,1,lots\n",
         nullptr, "e.csv, row 3, column \"Initial costs\": 'lots' is not a number."},
        {"an unknown kind", "ID,Kind,Tipping condition\n1,Current situation,0\n2,Measure,1\n",
         nullptr, "e.csv, row 3, column \"Kind\": 'Measure' is not a kind of element"},
        {"no ID column", "Kind,Tipping condition\nCurrent situation,0\n", nullptr,
         "e.csv, row 1: there is no \"ID\" column; it is needed."},
        {"no current situation", "ID,Kind,Tipping condition\n2,Action,1\n", nullptr,
         "e.csv: no row is the current situation"},
        {"a pathway into the current situation",
         "ID,Kind,First,Second,Tipping condition\n1,Current "
         "situation,,,0\n2,Action,1,,1\n3,Pathway,2,1,2\n",
         nullptr,
         "e.csv, row 4, column \"Second\": You can not make combinations with Current Situation"},
        {"a colour that is not one",
         "ID,Kind,Tipping condition,Colour\n1,Current situation,0,teal-ish\n", nullptr,
         "e.csv, row 2, column \"Colour\": 'teal-ish' is not a colour"},
        {"a negative link",
         "ID,Kind,First,Second,Tipping condition\n1,Current situation,,,0\n2,Action,1,-5,1\n",
         nullptr, "e.csv, row 3, column \"Second\": an ID is a whole number of 0 or more"},
        {"a cell beyond the header",
         "ID,Kind,Caption,Tipping condition\n1,Current situation,Now,0\n2,Action,Dike, raised,1\n",
         nullptr, "e.csv, row 3, column \"Tipping condition\": ' raised' is not a number."},
        {"a cell beyond the last column",
         "ID,Kind,Tipping condition\n1,Current situation,0,extra\n", nullptr,
         "e.csv, row 2, column \"column 4\": the cell lies beyond the last column"},
        {"a caption with a control character",
         "ID,Kind,Caption,Tipping condition\n1,Current situation,a\x01b,0\n", nullptr,
         "e.csv, row 2, column \"Caption\": the caption holds a control character"},
        {"a number a file cannot hold",
         "ID,Kind,Tipping condition\n1,Current situation,1.7976931348623157e308\n", nullptr,
         "is larger than a project file can hold"},
        {"a row of values without its year", nullptr, "Year,A\n2030,0.1\n,5\n",
         "s.csv, row 3, column \"Year\": every row of values needs its year."},
        {"a header that names no scenario", nullptr, "Year\n2030\n",
         "s.csv, row 1: the header row names no scenario"},
        {"a quote never closed", "ID,Kind,Tipping condition\n1,Current situation,\"0\n", nullptr,
         "e.csv, row 2: A quoted cell that starts here is never closed."},
        {"a year outside the timeframe", nullptr, ",Moderate rise\n2030,0.1\n1990,0\n",
         "s.csv, row 3, column \"column 1\": the year 1990 lies outside the timeframe 2026 to "
         "2100."},
        {"years that do not rise", nullptr, "Year,A\n2040,0.1\n2030,0\n",
         "s.csv, row 3, column \"Year\": the years must rise from row to row; 2030 follows 2040."},
        {"a scenario value that is not a number", nullptr, "Year,A\n2040,high\n",
         "s.csv, row 2, column \"A\": 'high' is not a number."},
        {"mistakes in both sheets are all named",
         "ID,Kind,Tipping condition\n1,Current situation,x\n", "Year,A\n2040,high\n",
         "e.csv, row 2, column \"Tipping condition\": 'x' is not a number."},
    };
    // Each case opens the example afresh, so a change left behind by one case cannot hide or cause
    // a failure in another.
    for (const BadSheet& c : cases) {
        SCOPED_TRACE(c.name);
        auto project = Project::open(test::examplePath("coastal-town.pathway"));
        const std::string before = project->toFileBytes();
        std::optional<Sheet> elements;
        std::optional<Sheet> scenarios;
        // A null sheet becomes nullopt, so importSheets is given only the sheets the case names.
        if (c.elements)
            elements = Sheet{c.elements, "e.csv"};
        if (c.scenarios)
            scenarios = Sheet{c.scenarios, "s.csv"};
        try {
            exchange::importSheets(*project, elements, scenarios);
            ADD_FAILURE() << "taken in";
        } catch (const ImportError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // When both sheets are bad, the scenarios sheet's mistake must be named as well. A
            // mistake in the elements sheet does not stop the scenarios sheet from being checked.
            if (c.elements && c.scenarios) {
                EXPECT_NE(std::string(e.what()).find("s.csv, row 2, column \"A\""),
                          std::string::npos)
                    << e.what();
            }
        }
        // This is checked whether or not an error was thrown. A rejected import must leave the
        // project byte for byte as it was.
        EXPECT_EQ(project->toFileBytes(), before);
    }
}

TEST(SheetTimeColumns, AreMatchedByCaptionInAnyOrder)
{
    auto project = Project::open(test::examplePath("river-delta-timebased.pathway"));
    const std::string before = project->toFileBytes();
    // The exported sheet with its two tipping-year columns swapped.
    auto table = csvreader::parse(exchange::elementsCsvBytes(*project));
    std::vector<std::size_t> years;
    // rfind with position 0 is a prefix test: it finds header cells that begin with "Tipping
    // year".
    for (std::size_t c = 0; c < table.records.front().cells.size(); ++c)
        if (table.records.front().cells[c].rfind("Tipping year", 0) == 0)
            years.push_back(c);
    ASSERT_EQ(years.size(), 2u);
    std::string swapped;
    // The header row is swapped along with the data, so each caption moves with its values. Every
    // cell is then written in quotes, with commas between cells.
    for (auto& r : table.records) {
        std::swap(r.cells[years[0]], r.cells[years[1]]);
        for (std::size_t c = 0; c < r.cells.size(); ++c)
            swapped += (c ? "," : "") + ("\"" + r.cells[c] + "\"");
        swapped += "\n";
    }
    exchange::importSheets(*project, Sheet{swapped, "e.csv"}, std::nullopt);
    // Identical bytes show the columns were matched by caption. Had they been matched by position,
    // the two columns' tipping years would have traded places.
    EXPECT_EQ(project->toFileBytes(), before);
}

TEST(SheetTimeColumns, ANewProjectReachesItsLastTippingYear)
{
    const Sheet sheet{"ID,Kind,First,Tipping year (Wet),Tipping year (Dry)\n"
                      "1,Current situation,,0,0\n2,Action,1,2090,150\n",
                      "e.csv"};
    // The end year is the largest tipping year in the sheet. The values are 0, 0, 2090 and 150, so
    // the end year is 2090, and the begin year is 0.
    const auto p = exchange::projectFromSheets(PathwayType::TimeBased, sheet, std::nullopt);
    EXPECT_EQ(p->beginYear(), 0);
    EXPECT_EQ(p->endYear(), 2090);
    ASSERT_EQ(p->elements().tippingTimeValuesCount(), 2);
    // Column captions are the text in brackets after "Tipping year". The first column, "Wet", also
    // becomes scenario 0.
    EXPECT_EQ(p->elements().tippingTimeColumnCaptions(1), "Dry");
    EXPECT_EQ(p->scenarios().scenarioName(0), "Wet");
}

TEST(SheetMistakes, ATimeBasedSheetMustMatchTheProjectsColumns)
{
    auto project = Project::open(test::examplePath("river-delta-timebased.pathway"));
    const std::string before = project->toFileBytes();
    // The first sheet gives one tipping-year column where the project has two. The second gives
    // two, but "A" is not one of the project's captions, and that header cell is named.
    const std::pair<const char*, const char*> cases[] = {
        {"ID,Kind,Tipping year (A)\n1,Current situation,0\n",
         "the project has 2 tipping-time column(s); the file gives 1."},
        {"ID,Kind,Tipping year (A),Tipping year (B)\n1,Current situation,0,0\n",
         "e.csv, row 1, column \"Tipping year (A)\": the project has no tipping-time column "
         "\"A\"."},
    };
    for (const auto& [sheet, message] : cases) {
        try {
            exchange::importSheets(*project, Sheet{sheet, "e.csv"}, std::nullopt);
            ADD_FAILURE() << "taken in";
        } catch (const ImportError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
        // After each rejected sheet, the project must still match its bytes from before.
        EXPECT_EQ(project->toFileBytes(), before);
    }
}

} // namespace
} // namespace vantrel
