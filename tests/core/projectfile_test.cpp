// SPDX-License-Identifier: GPL-3.0-or-later
#include "casename.h"
#include "model/filetext.h"
#include "project/project.h"
#include "project/projectsnapshot.h"
#include "projectfixtures.h"
#include "testsupport.h"
#include "xml/xmldocument.h"
#include "xml/xmlwriter.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using test::dataPath;
using test::readFile;

// Every file the project writes begins with kBom followed by kDecl; fileOf and the writing and
// layout tests build their expected bytes from these two constants, so a change to either changes
// what each of those tests expects.
const std::string kBom = "\xEF\xBB\xBF";
const std::string kDecl = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

/// A file made of the declaration and the given top-level nodes, CR LF between lines.
std::string fileOf(const std::string& body)
{
    // Only one CR LF follows the declaration and the body is appended as given, so callers supply
    // any further line breaks themselves; most reading tests pass bodies with none, which shows
    // the reader needs none.
    return kBom + kDecl + "\r\n" + body;
}

std::unique_ptr<Project> openText(const std::string& body)
{
    // Every reading test opens under the name test.pathway, which is why the expected warnings and
    // error messages below begin with "test.pathway: ".
    return Project::openBytes(fileOf(body), "test.pathway");
}

// Compares two whole files; on a mismatch it reports the first differing byte with up to 80 bytes
// of each side around it, and keeps the actual output under `name` so it can be inspected.
void expectSameBytes(const std::string& expected, const std::string& actual, const char* name)
{
    if (expected == actual)
        return;
    // The actual bytes are kept only on a mismatch; keepActualOutput returns where they went, and
    // the failure message names that place.
    const auto kept = test::keepActualOutput(name, actual);
    std::size_t at = 0;
    // Walks to the first byte where the two differ; when one file is a prefix of the other, `at`
    // stops at the shorter length.
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        ++at;
    // The excerpt starts 40 bytes before the difference, or at 0 when `at` is 40 or less: at = 100
    // shows bytes 60 to 139 of each side, at = 10 shows bytes 0 to 79.
    ADD_FAILURE() << "written file differs from the expected one at byte " << at
                  << "; actual output kept in " << kept
                  << "\nexpected: " << expected.substr(at > 40 ? at - 40 : 0, 80)
                  << "\nactual:   " << actual.substr(at > 40 ? at - 40 : 0, 80);
}

TEST(ProjectFileWriting, MatchesTheHandWrittenConditionBasedFile)
{
    auto project = test::makeConditionProject();
    // The condition-based fixture must give, byte for byte, the hand-written reference file in the
    // test data folder, so any change in element order, number text or line endings fails here.
    expectSameBytes(readFile(dataPath("expected-condition.pathway")), project->toFileBytes(),
                    "expected-condition.pathway");
}

TEST(ProjectFileWriting, MatchesTheHandWrittenTimeBasedSection)
{
    // The list is built by hand: two tipping-time columns, a caption on column 0, a colour on
    // column 1 and one action with a negative tipping-time value, so the reference section shows
    // how each of these is written.
    ElementsList list;
    list.setPathwayType(PathwayType::TimeBased);
    list.addTippingTimeColumns(2);
    list.setTippingTimeColumnCaptions(0, "Wet");
    list.setTippingTimeColumnColors(1, 0x00123456);
    list.setBeginYear(0);
    list.setEndYear(100);
    Element& current =
        list.addSimpleElement("Current Situation", colors::Gray, 10, 0, 0, nullptr, 0, 0);
    current.setYCoord(260);
    list.setCurrentElementId(current.id());
    Element& levee = list.addSimpleElement("Levee", 0x008000, 2.5, 0, 0, &current, 0, 0);
    levee.setTippingTimeValue(1, -40);

    XmlWriter xml;
    // Version is written first, as in a whole project file, so the section lands where a real save
    // would put it.
    xml.textElement("Version", "1.0");
    list.writeToXml(xml);
    EXPECT_TRUE(list.isDirty()); // taking the section is not saving it
    expectSameBytes(readFile(dataPath("expected-timebased-section.pathway")), xml.document(),
                    "expected-timebased-section.pathway");
}

TEST(ProjectFileWriting, EmptyElementWithChildrenSlotIsSelfClosing)
{
    XmlWriter xml;
    xml.startElement("a");
    xml.attribute("q", "x'\"&<>");
    xml.endElement();
    // An element with no content closes with "/>"; in an attribute value only the double quote,
    // ampersand and angle brackets become entities, while the single quote stays as it is.
    EXPECT_EQ(xml.document(), kBom + kDecl + "\r\n<a q=\"x'&quot;&amp;&lt;&gt;\"/>");
}

// Every stored field survives a save and a load; derived colours and costs are written derived.
TEST(ProjectFileRoundTrip, KeepsEveryStoredField)
{
    auto original = test::makeConditionProject();
    const std::string bytes = original->toFileBytes();
    // The fixture is saved to bytes and read back from those same bytes, without touching the
    // disk.
    auto loaded = Project::openBytes(bytes, "round.pathway");

    const ElementsList& a = original->elements();
    const ElementsList& b = loaded->elements();
    // Elements are compared position by position, so the reader has to keep the file's order as
    // well as the count.
    ASSERT_EQ(a.count(), b.count());
    for (int i = 0; i < a.count(); ++i) {
        const Element& x = a.elements(i);
        const Element& y = b.elements(i);
        // Labels every failure inside this pass of the loop with the element's ID.
        SCOPED_TRACE(x.id());
        EXPECT_EQ(x.id(), y.id());
        EXPECT_EQ(x.caption(), y.caption());
        EXPECT_EQ(x.myColor(), y.myColor());
        EXPECT_EQ(x.tippingPointValue(), y.tippingPointValue());
        EXPECT_EQ(x.yCoord(), y.yCoord());
        EXPECT_EQ(x.predecessorId(), y.predecessorId());
        EXPECT_EQ(x.combinationSecondId(), y.combinationSecondId());
        EXPECT_EQ(x.combinationType(), y.combinationType());
        EXPECT_EQ(x.tweakX(), y.tweakX());
        EXPECT_EQ(x.tweakY(), y.tweakY());
        // Numbers are stored with 15 significant digits.
        EXPECT_EQ(roundToGeneralText(x.initialCosts()), y.initialCosts());
        EXPECT_EQ(x.transferCosts(), y.transferCosts());
        EXPECT_EQ(x.recurrentCosts(), y.recurrentCosts());
        EXPECT_EQ(x.coBenefits(), y.coBenefits());
        EXPECT_EQ(x.score1(), y.score1());
        EXPECT_EQ(x.score2(), y.score2());
        EXPECT_EQ(x.score3(), y.score3());
        EXPECT_EQ(x.dimmed(), y.dimmed());
    }
    // Besides the side-by-side comparison, a few values the fixture sets are checked directly on
    // the loaded project.
    EXPECT_EQ(b.currentElementId(), 1);
    // storedRecurrentCosts is checked apart from recurrentCosts, which the loop compares; the
    // element at index 3 must keep the stored value 150.
    EXPECT_EQ(b.elements(3).storedRecurrentCosts(), 150);

    const ScenarioTable& s = loaded->scenarios();
    ASSERT_EQ(s.scenarioCount(), 2);
    EXPECT_EQ(s.scenarioName(0), "Low");
    EXPECT_EQ(s.scenarioColor(0), 0xFF0000u);
    EXPECT_EQ(s.scenarioDiscountRate(0), 3.46);
    EXPECT_EQ(s.scenarioGrowthRate(0), -1.5);
    // The second scenario has no colour of its own and reads back as colors::None.
    EXPECT_EQ(s.scenarioColor(1), colors::None);
    EXPECT_TRUE(s.definedValue(0, 2024));
    EXPECT_FALSE(s.definedValue(0, 2022));
    // Year 2022 is not defined for scenario 0 yet cellValue still answers 1.5 for it, so
    // definedValue is what tells a defined year from an undefined one.
    EXPECT_EQ(s.cellValue(0, 2022), 1.5);
    EXPECT_EQ(s.lastRowWithData(0), 5);

    EXPECT_EQ(loaded->graphics().maxTippingPointValue(), 3);
    EXPECT_EQ(loaded->graphics().minTippingPointValue(), -0.5);
    EXPECT_FALSE(loaded->graphics().showXAxis());
    EXPECT_EQ(loaded->graphics().xAxisTitle(), "Sea level rise [m]");
    // A decimal-place count of -1 comes back unchanged.
    EXPECT_EQ(loaded->graphics().xAxisDecimalPlaces(), -1);
    EXPECT_EQ(loaded->benefits().nrOfSteps(), 2);
    EXPECT_EQ(loaded->benefits().stepBenefit(1), 5.5);
    // A condition-based project writes its cost columns but does not read them.
    EXPECT_TRUE(loaded->calculatedCostCols().empty());
    // Reading a file leaves the project unmodified, so a freshly opened project is not marked as
    // needing a save.
    EXPECT_FALSE(loaded->isModified());

    // Saving what was loaded and loading it again changes nothing more.
    const std::string again = loaded->toFileBytes();
    // The reloaded project's save is compared with itself after one more load, so whatever the
    // reader adjusts has settled after a single pass.
    EXPECT_EQ(Project::openBytes(again, "again.pathway")->toFileBytes(), again);
}

TEST(ProjectFileRoundTrip, TimeBasedProjectKeepsColumnsAndCostColumns)
{
    // A new time-based project starts with one tipping-time column (its element 0 holds 10 in it),
    // so after adding two, index 2 is the third column.
    auto p = Project::newProject(PathwayType::TimeBased);
    p->elements().addTippingTimeColumns(2);
    // The ampersand in the caption checks that it is escaped on writing and decoded on reading.
    p->elements().setTippingTimeColumnCaptions(2, "Dry & hot");
    p->elements().elements(0).setTippingTimeValue(2, 2077);
    p->addCalculatedCostCol(2, 2040);
    // Cost columns are added out of column order, one with a negative year, to see that both are
    // kept as given.
    p->addCalculatedCostCol(0, -5);
    auto loaded = Project::openBytes(p->toFileBytes(), "t.pathway");
    const ElementsList& list = loaded->elements();
    EXPECT_EQ(list.pathwayType(), PathwayType::TimeBased);
    ASSERT_EQ(list.tippingTimeValuesCount(), 3);
    EXPECT_EQ(list.tippingTimeColumnCaptions(2), "Dry & hot");
    EXPECT_EQ(list.elements(0).tippingTimeValue(0), 10);
    EXPECT_EQ(list.elements(0).tippingTimeValue(2), 2077);
    // Cost columns come back in the order they were added, not sorted by column or year.
    EXPECT_EQ(loaded->calculatedCostCols(),
              (CalculatedCostColList{CalculatedCostCol(2, 2040), CalculatedCostCol(0, -5)}));
    // A cost column's caption is its year in brackets followed by the caption of its tipping-time
    // column: column 2 with year 2040 gives "[2040] Dry & hot".
    EXPECT_EQ(loaded->calculatedCostCols()[0].caption(list), "[2040] Dry & hot");
    EXPECT_FALSE(loaded->isModified());
}

TEST(ProjectFileLayout, StartsAndEndsAsThePresetFilesDo)
{
    // A new condition-based project is enough to check the framing that every save shares.
    const std::string bytes = Project::newProject(PathwayType::ConditionBased, 2017)->toFileBytes();
    // rfind with start position 0 only tests for a prefix: it returns 0 exactly when the bytes
    // begin with the mark, the declaration, the Version line and the opening pathways tag, each
    // line ending in CR LF.
    EXPECT_EQ(bytes.rfind(kBom + kDecl + "\r\n<Version>1.0</Version>\r\n<pathways>\r\n", 0), 0u);
    const std::string tail = "</benefits>";
    // The file ends at the closing benefits tag with no final line break, so benefits is the last
    // section written.
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
    // No empty lines are allowed anywhere in the file.
    EXPECT_EQ(bytes.find("\n\n"), std::string::npos);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n') {
            // Each line feed must follow a carriage return; the index i - 1 exists because the
            // prefix checked above puts no line feed at byte 0.
            ASSERT_EQ(bytes[i - 1], '\r') << "bare line feed at byte " << i;
        }
}

// --- Reading rules -------------------------------------------------------------------------

TEST(ProjectFileReading, TextsDecodeEntitiesInAnyCaseAndKeepSpaces)
{
    // Only the five predefined entities are decoded, with their names matched in any letter case,
    // so &LT; and &Gt; become angle brackets; &amp;lt; decodes once to &lt;, &nbsp; and &#65; stay
    // as text, and the leading spaces are kept.
    auto p = openText("<vorazoda><element id=\"1\"><caption>  A &amp; B &LT;new&Gt; &amp;lt; "
                      "&quot;&apos; &nbsp; &#65;</caption></element></vorazoda>");
    EXPECT_EQ(p->elements().elements(0).caption(), "  A & B <new> &lt; \"' &nbsp; &#65;");
}

TEST(ProjectFileReading, WhiteSpaceOnlyTextIsDroppedAndLineBreaksKept)
{
    // A caption of only spaces, tabs and line breaks reads as empty, while the CR LF inside a
    // caption with other text is kept; the line breaks between elements do not become text.
    auto p = openText("<vorazoda>\r\n  <element id=\"1\">\r\n    <caption> \t\r\n </caption>"
                      "</element><element id=\"2\"><caption>a\r\nb</caption></element>"
                      "</vorazoda>");
    EXPECT_EQ(p->elements().elements(0).caption(), "");
    EXPECT_EQ(p->elements().elements(1).caption(), "a\r\nb");
}

TEST(ProjectFileReading, SectionsInAnyOrderAndWithoutVersionAreRead)
{
    // The sections come in an order the writer never uses, with the section named vorazoda and no
    // Version element, so the reader has to find each section by name.
    auto p = openText("<benefits><steps>3</steps></benefits>\r\n"
                      "<scenarios><beginyear>2000</beginyear><endyear>2050</endyear>"
                      "<scenario><caption>S</caption></scenario></scenarios>\r\n"
                      "<vorazoda><pathwaytype>conditionbased</pathwaytype>"
                      "<element id=\"1\"><ycoord>999</ycoord></element>"
                      "<CurrentElement>1</CurrentElement></vorazoda>");
    // A file without a Version element reads as version 0.
    EXPECT_EQ(p->fileVersion(), 0);
    EXPECT_EQ(p->benefits().nrOfSteps(), 3);
    EXPECT_EQ(p->scenarios().scenarioCount(), 1);
    // The timeframe 2000 to 2050 gives 51 year rows, both end years counted.
    EXPECT_EQ(p->scenarios().yearRowCount(), 51);
    // Without a version the rows are laid out anew: one action, middle of the graph band.
    // Axis height with one scenario is 210, so the band is 600 - 10 - 10 - 210 = 370 high.
    EXPECT_EQ(p->elements().elements(0).yCoord(), 195);
}

// Each case gives the text of the Version element, the number it must read as, and whether the
// element's stored ycoord of 999 is replaced by a computed row.
struct VersionCase {
    const char* name;
    const char* text;
    double version;
    bool rowsRecomputed;
};
class ProjectFileVersion : public testing::TestWithParam<VersionCase> {};

TEST_P(ProjectFileVersion, DecidesWhetherRowsAreRecomputed)
{
    const auto& c = GetParam();
    // The element stores ycoord 999, so any other yCoord after reading means its row was laid out
    // anew.
    auto p = openText(std::string("<Version>") + c.text +
                      "</Version><vorazoda><element id=\"1\">"
                      "<ycoord>999</ycoord></element><CurrentElement>1</CurrentElement>"
                      "</vorazoda>");
    EXPECT_EQ(p->fileVersion(), c.version);
    EXPECT_EQ(p->elements().elements(0).yCoord() != 999, c.rowsRecomputed);
}

// Version 0.9 and text that is no number, which reads as 0, have their rows recomputed; 1.0,
// written with a point or a decimal comma, and the higher version 2 keep the stored rows.
INSTANTIATE_TEST_SUITE_P(Texts, ProjectFileVersion,
                         testing::Values(VersionCase{"Current", "1.0", 1.0, false},
                                         VersionCase{"DecimalComma", "1,0", 1.0, false},
                                         VersionCase{"Older", "0.9", 0.9, true},
                                         VersionCase{"Newer", "2", 2.0, false},
                                         VersionCase{"NotANumber", "x", 0.0, true}),
                         test::CaseName());

struct SectionNameCase {
    const char* name;
    const char* body;
    /// -1: refused, the file holding no section of a project.
    int elements;
};
class PathwaysSectionName : public testing::TestWithParam<SectionNameCase> {};

TEST_P(PathwaysSectionName, IsReadUnderEitherNameWithItsExactLetterCase)
{
    const auto& c = GetParam();
    const std::string body = std::string("<Version>1.0</Version>") + c.body;
    // A negative count marks a file whose only section is under a name the reader does not take;
    // it must fail with FileError like any file with no project section.
    if (c.elements < 0) {
        EXPECT_THROW(openText(body), FileError);
        return;
    }
    auto p = openText(body);
    // In the case with both names, the count shows which section was read: pathways holds two
    // elements, vorazoda one.
    EXPECT_EQ(p->elements().count(), c.elements);
    // Whatever was read, the section is written under its current name only.
    const std::string bytes = p->toFileBytes();
    // A save writes the section as pathways on a line of its own, and the name vorazoda appears
    // nowhere in the output.
    EXPECT_NE(bytes.find("\r\n<pathways>\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find("vorazoda"), std::string::npos);
}

// Section names are matched exactly, so Pathways and Vorazoda with a capital are not recognised
// and those files have no project section at all.
INSTANTIATE_TEST_SUITE_P(
    Files, PathwaysSectionName,
    testing::Values(
        SectionNameCase{"Current", "<pathways><element id=\"1\"/></pathways>", 1},
        SectionNameCase{"Earlier", "<vorazoda><element id=\"1\"/></vorazoda>", 1},
        SectionNameCase{"BothCurrentWins",
                        "<vorazoda><element id=\"1\"/></vorazoda>"
                        "<pathways><element id=\"1\"/><element id=\"2\"/></pathways>",
                        2},
        SectionNameCase{"CurrentInOtherCase", "<Pathways><element id=\"1\"/></Pathways>", -1},
        SectionNameCase{"EarlierInOtherCase", "<Vorazoda><element id=\"1\"/></Vorazoda>", -1}),
    test::CaseName());

TEST(ProjectFileReading, ColourThatIsNoColourNamesTheFileElementAndField)
{
    try {
        openText("<pathways><element id=\"7\"><caption>Dikes</caption><color>xyz</color>"
                 "</element></pathways>");
        FAIL() << "expected a conversion error";
    } catch (const ConversionError& e) {
        // Unlike the fields in the warnings test below, a colour that is no number throws
        // ConversionError rather than being replaced; the message names the file, the element's ID
        // and caption, the field and the bad text.
        EXPECT_STREQ(e.what(), "test.pathway: element 7 \"Dikes\": \"color\": 'xyz' is not a "
                               "valid integer value");
    }
}

TEST(ProjectFileReading, FileWithoutAnySectionOfAProjectIsRefused)
{
    // Well-formed XML with no project section, so opening it gets past parsing and fails with the
    // not-a-project message, not with a parse error.
    const char* svg = "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect/></svg>";
    try {
        Project::openBytes(fileOf(svg), "map.pathway");
        FAIL() << "expected a file error";
    } catch (const FileError& e) {
        EXPECT_STREQ(e.what(), "Cannot open file \"map.pathway\". It is not a Vantrel project.");
    }
    // A version mark alone is no project; one section of a project is enough to open it.
    EXPECT_THROW(Project::openBytes(fileOf("<Version>1.0</Version>"), "v.pathway"), FileError);
    EXPECT_NO_THROW(openText("<benefits><steps>3</steps></benefits>"));
}

TEST(ProjectFileReading, EveryReplacedValueIsReportedWithItsPlaceAndText)
{
    // One element has an unreadable tipping-point value and score, and the graph settings an
    // unreadable font size; each is replaced by a default and reported, while the empty
    // predecessorid draws no warning.
    auto p = openText("<pathways><pathwaytype>conditionbased</pathwaytype>"
                      "<element id=\"1\"><caption>Current</caption></element>"
                      "<element id=\"2\"><caption>Dikes</caption>"
                      "<tippingpointvalue>1.2.3</tippingpointvalue><score1>high</score1>"
                      "<predecessorid/></element>"
                      "<CurrentElement>1</CurrentElement></pathways>"
                      "<graphsettings><fontsize>big</fontsize></graphsettings>");
    EXPECT_EQ(p->elements().elements(1).tippingPointValue(), 0.0);
    // Unreadable numbers in an element read as 0, while the font size falls back to 12, the value
    // named in its warning.
    EXPECT_EQ(p->graphics().fontSize(), 12);
    // Each warning names the element by ID and, where it has one, its caption, or the section by
    // name, followed by the field, the text found and the value used instead.
    EXPECT_EQ(p->warnings(),
              (std::vector<std::string>{
                  "test.pathway: element 2 \"Dikes\": \"tippingpointvalue\" holds \"1.2.3\", "
                  "which is not a value of its kind; read as 0.",
                  "test.pathway: element 2 \"Dikes\": \"score1\" holds \"high\", which is not a "
                  "value of its kind; read as 0.",
                  "test.pathway: section \"graphsettings\": \"fontsize\" holds \"big\", which is "
                  "not a value of its kind; read as 12."}));
}

TEST(ProjectFileReading, LinksThatLeadNowhereOrInACircleAndTwiceUsedIdsAreReported)
{
    // A second holder of an ID gets a number of its own, so the window edits the element the
    // user chose; links keep reaching the first.
    auto p = openText("<pathways><element id=\"1\"/>"
                      "<element id=\"2\"><predecessorid>9</predecessorid></element>"
                      "<element id=\"3\"><predecessorid>4</predecessorid></element>"
                      "<element id=\"4\"><predecessorid>3</predecessorid></element>"
                      "<element id=\"5\"><combinationsecond>5</combinationsecond></element>"
                      "<element id=\"1\"><caption>Again</caption></element>"
                      "<CurrentElement>1</CurrentElement></pathways>");
    // One warning per problem: the repeated ID, listed first though it comes last in the file,
    // then the missing predecessor 9, the predecessor circle of 3 and 4, and element 5 naming
    // itself as its combination second.
    EXPECT_EQ(p->warnings(),
              (std::vector<std::string>{
                  "test.pathway: element 1 \"Again\": another element before it has the same ID; "
                  "it now has the ID 6, and links to 1 reach the first one.",
                  "test.pathway: element 2: its predecessor 9 is not in the project.",
                  "test.pathway: The elements 3, 4 follow each other as predecessors in a circle.",
                  "test.pathway: The elements 5 continue into each other in a circle."}));
    const ElementsList& list = p->elements();
    // The repeated element keeps its place at index 5 under the new ID 6, while findIndex(1) still
    // finds the first holder at index 0.
    EXPECT_EQ(list.elements(5).id(), 6);
    EXPECT_EQ(list.findIndex(1), 0);
    // What a save writes reads back without a warning about IDs.
    auto again = Project::openBytes(p->toFileBytes(), "again.pathway");
    // The new ID is written by the save, so the reread project keeps it.
    EXPECT_EQ(again->elements().elements(5).id(), 6);
}

TEST(ProjectFileReading, CostColumnsAreReadForEveryIndexBelowTheirCount)
{
    // Only one pair of nodes, at index 9: reading must not stop at the number of nodes.
    auto p = openText("<pathways><pathwaytype>timebased</pathwaytype>"
                      "<tippingvaluescount>2</tippingvaluescount></pathways>"
                      "<actionsgrid><CostColCount>10</CostColCount><CostCol9>1</CostCol9>"
                      "<CostYear9>2050</CostYear9><CostCol3>7</CostCol3><CostYear3>2040</CostYear3>"
                      "</actionsgrid>");
    // Cost column 3 refers to tipping-time column 7 although the section has only 2 columns; it is
    // left out and reported, while column 9 is kept.
    EXPECT_EQ(p->calculatedCostCols(), (CalculatedCostColList{CalculatedCostCol(1, 2050)}));
    ASSERT_EQ(p->warnings().size(), 1u);
    EXPECT_NE(p->warnings()[0].find("calculated cost column 3"), std::string::npos);
}

TEST(ProjectFileWriting, CharactersXmlForbidsNeverReachTheFile)
{
    auto p = Project::newProject(PathwayType::ConditionBased, 2020);
    // The explicit length 16 keeps the NUL byte, which would otherwise end the literal; the
    // literal is split so that each hex escape does not take the letter after it as another hex
    // digit.
    p->elements().elements(0).setCaption(std::string("a\0b\x01"
                                                     "c\td\x1F"
                                                     "e\xEF\xBF\xBF"
                                                     "f\r\ng",
                                                     16));
    p->graphics().setXAxisTitle("\x07"
                                "rise");
    const std::string bytes = p->toFileBytes();
    auto reread = Project::openBytes(bytes, "again.pathway");
    // NUL, the other control characters except tab, CR and LF, and the three bytes after "e" are
    // gone after the round trip, while the tab and the CR LF stay.
    EXPECT_EQ(reread->elements().elements(0).caption(), "abc\tdef\r\ng");
    EXPECT_EQ(reread->graphics().xAxisTitle(), "rise");
}

TEST(ProjectFileReading, MalformedXmlNamesFilePositionAndProblem)
{
    try {
        Project::openBytes(fileOf("<vorazoda>\r\n  <element id=\"1\">\r\n</vorazoda>"),
                           "bad.pathway");
        FAIL() << "expected a file error";
    } catch (const FileError& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("\"bad.pathway\""), std::string::npos) << m;
        EXPECT_NE(m.find("Line 4"), std::string::npos) << m;
        EXPECT_NE(m.find("mismatch"), std::string::npos) << m;
    }
}

TEST(ProjectFileReading, MissingFileGivesTheOpenMessageWithTheReason)
{
    try {
        Project::open("/nonexistent/dir/x.pathway");
        FAIL();
    } catch (const FileError& e) {
        // The message is the usual open message followed by the system's reason for the failed
        // open.
        EXPECT_STREQ(e.what(),
                     "Cannot open file \"/nonexistent/dir/x.pathway\". No such file or directory");
    }
}

} // namespace
} // namespace vantrel

namespace vantrel {
namespace {

/// Every value reading has to drop or change is said; a save then writes what was kept, which
/// reads back without a word.
struct SilentChangeCase {
    const char* name;
    const char* body;
    // A piece of text the first warning must contain, not the whole warning.
    const char* warning;
};
class SilentChanges : public testing::TestWithParam<SilentChangeCase> {};

TEST_P(SilentChanges, AreSaidAndTheResaveReadsCleanly)
{
    const SilentChangeCase& c = GetParam();
    auto p = openText(c.body);
    const std::vector<std::string>& warnings = p->warnings();
    ASSERT_FALSE(warnings.empty());
    // Only the first warning is checked against the case.
    EXPECT_NE(warnings.front().find(c.warning), std::string::npos) << warnings.front();
    const std::string saved = p->toFileBytes();
    auto again = Project::openBytes(saved, "again.pathway");
    // The reread must be silent and its save identical, so each value kept after a warning is one
    // the reader then accepts as it stands.
    EXPECT_TRUE(again->warnings().empty()) << again->warnings().front();
    EXPECT_EQ(again->toFileBytes(), saved);
}

// Cases: a year outside a timeframe whose begin lies after its end, a step count clamped to 2..20,
// a minimum above the maximum, a control character, a broken UTF-8 sequence in a scenario name,
// and a repeated ID.
INSTANTIATE_TEST_SUITE_P(
    Reading, SilentChanges,
    testing::Values(
        SilentChangeCase{"ValueOutsideAnInvertedTimeframe",
                         "<pathways><element id=\"1\"/></pathways><scenarios>"
                         "<beginyear>2030</beginyear><endyear>2020</endyear><scenario>"
                         "<caption>Wet</caption><year2040>1.5</year2040></scenario></scenarios>",
                         "year2040: the year lies outside the timeframe"},
        SilentChangeCase{"StepsBeyondTheLimit",
                         "<pathways><element id=\"1\"/></pathways>"
                         "<benefits><steps>100000000</steps></benefits>",
                         "steps: the curve has 2 to 20 steps; 100000000 was read as 20."},
        SilentChangeCase{"BoundsInTheWrongOrder",
                         "<pathways><element id=\"1\"/></pathways><benefits>"
                         "<benefitsminvalue>50</benefitsminvalue>"
                         "<benefitsmaxvalue>10</benefitsmaxvalue></benefits>",
                         "benefitsminvalue and benefitsmaxvalue: the maximum 10"},
        SilentChangeCase{"ControlCharacterInACaption",
                         "<pathways><element id=\"1\"><caption>Dikes\x01</caption>"
                         "</element></pathways>",
                         "caption: the text held characters a project file cannot keep"},
        SilentChangeCase{"InvalidUtf8InAScenarioName",
                         "<pathways><element id=\"1\"/></pathways><scenarios><scenario>"
                         "<caption>Wet \xC3</caption></scenario></scenarios>",
                         "scenario 1 \"Wet \xEF\xBF\xBD\": caption: the text held characters"},
        SilentChangeCase{"RepeatedId",
                         "<pathways><element id=\"1\"/><element id=\"1\"/></pathways>",
                         "it now has the ID 2"}),
    test::CaseName());

// An autosave writes a snapshot on a thread of its own while the user goes on: the snapshot
// keeps the moment it was taken, whatever changes after.
TEST(ProjectSnapshotBytes, AreTheFileOfTheMomentItWasTaken)
{
    auto p = test::makeConditionProject();
    const std::string before = p->toFileBytes();
    // The snapshot is taken before the edits below; its bytes must still equal the save made
    // before them.
    const ProjectSnapshot snapshot(*p);
    Element& e = p->elements().elements(1);
    e.setCaption("Changed after the snapshot");
    e.setLeadTime(7);
    p->elements().addSimpleElement("Added later", 0, 3.0, 0, 0, p->elements().currentElement(), 0,
                                   0);
    EXPECT_EQ(snapshot.fileBytes(), before);
    // A snapshot taken now gives the same bytes as a direct save of the project.
    EXPECT_EQ(ProjectSnapshot(*p).fileBytes(), p->toFileBytes());
    // Confirms the edits changed the file, so the first comparison could not pass with an
    // unchanged project.
    EXPECT_NE(p->toFileBytes(), before);
}

// A pathway element's recurrent costs and colour are written as the element derives them,
// also where a damaged file links elements in a circle and the answer depends on where the walk
// begins.
TEST(ProjectSnapshotBytes, WriteEachElementsOwnDerivedValuesInACircle)
{
    // Elements 3 and 4 are each other's predecessors, 5 and 6 name each other as combination
    // second, 9 leads into that pair, 7 names the missing 99, and 8 combines 2 with the negative
    // ID -2.
    auto p = openText("<pathways><element id=\"1\"/>"
                      "<element id=\"2\"><recurrentcosts>5</recurrentcosts>"
                      "<color>$000000FF</color></element>"
                      "<element id=\"3\"><predecessorid>4</predecessorid>"
                      "<combinationsecond>2</combinationsecond>"
                      "<combinationtype>ctCombine</combinationtype>"
                      "<recurrentcosts>100</recurrentcosts></element>"
                      "<element id=\"4\"><predecessorid>3</predecessorid>"
                      "<combinationsecond>2</combinationsecond>"
                      "<combinationtype>ctCombine</combinationtype>"
                      "<recurrentcosts>1000</recurrentcosts></element>"
                      "<element id=\"5\"><combinationsecond>6</combinationsecond>"
                      "<color>$0000FF00</color></element>"
                      "<element id=\"6\"><combinationsecond>5</combinationsecond>"
                      "<color>$00FF0000</color></element>"
                      // Continues into the circle: no action at the end of it.
                      "<element id=\"9\"><combinationsecond>5</combinationsecond>"
                      "<color>$00ABCDEF</color></element>"
                      "<element id=\"7\"><combinationsecond>99</combinationsecond>"
                      "<color>$00123456</color></element>"
                      // An ID may be any number, a negative one too.
                      "<element id=\"-2\"><recurrentcosts>7</recurrentcosts>"
                      "<color>$00654321</color></element>"
                      "<element id=\"8\"><combinationsecond>-2</combinationsecond>"
                      "<predecessorid>2</predecessorid>"
                      "<combinationtype>ctCombine</combinationtype></element>"
                      "<CurrentElement>1</CurrentElement></pathways>");
    const std::string bytes = p->toFileBytes();
    std::size_t at = 0;
    // Going through the elements in list order, each one's colour and then its recurrent costs, as
    // that element derives them, must appear in the file after the previous match, so each
    // element's own values are written in its own place.
    for (int i = 0; i < p->elements().count(); ++i) {
        const Element& e = p->elements().elements(i);
        for (const std::string& written :
             {"<color>" + colorToString(e.myColor()) + "</color>",
              "<recurrentcosts>" + floatToFileText(e.recurrentCosts()) + "</recurrentcosts>"}) {
            // Searching on from just past the previous match checks the order; ++at keeps two
            // identical texts from matching the same spot.
            at = bytes.find(written, at);
            ASSERT_NE(at, std::string::npos) << i << ": " << written;
            ++at;
        }
    }
}

} // namespace
} // namespace vantrel
