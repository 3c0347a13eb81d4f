// SPDX-License-Identifier: GPL-3.0-or-later
// vantrel-cli render, run as a user runs it, without a display.
#include "casename.h"
#include "htmlmap.h"
#include "mapexport.h"
#include "project/project.h"
#include "rendersupport.h"
#include "scenariochartexport.h"
#include "scorecardexport.h"
#include "testsupport.h"

#include <QImage>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// Result of one CLI run: status is the process exit code, or -1 when the process did not exit
// normally (for example, it was killed by a signal); err is everything the process wrote to
// standard error.
struct RunResult {
    int status = -1;
    std::string err;
};

// Wraps the argument in single quotes for the shell and turns each embedded quote into '\''
// (close, escaped quote, reopen), so it's becomes 'it'\''s' and a path with spaces or quotes
// reaches the CLI as exactly one argument.
std::string quote(const std::string& arg)
{
    std::string q = "'";
    for (char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

/// Runs vantrel-cli with the arguments in a locale, without QT_QPA_PLATFORM and without a
/// display, as on a build server.
RunResult cli(const std::vector<std::string>& args, const std::string& locale = "C")
{
    // One scratch directory serves the whole test run, so every call reuses and overwrites the
    // same err.txt; a result's err is only valid until the next call.
    static test::TempDir scratch;
    // env -u clears the display variables so the CLI must start headless, and LC_ALL chooses the
    // locale whose decimal separator appears in labels; the locale is quoted like every other
    // argument.
    std::string command =
        "env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY LC_ALL=" + quote(locale) + " " +
        quote(VANTREL_CLI);
    for (const auto& a : args)
        command += ' ' + quote(a);
    const auto err = scratch.file("err.txt");
    // Standard output is discarded and standard input is empty, so a prompt cannot block the run;
    // only standard error is kept for the assertions.
    command += " >/dev/null 2>" + quote(err.string()) + " </dev/null";
    // std::system returns a wait status, not the exit code; WIFEXITED and WEXITSTATUS unpack it.
    // The tests expect 0 on success, 2 for bad arguments and 1 for files that cannot be opened or
    // created.
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, test::readFile(err)};
}

// Both example paths are resolved once, at static initialisation; kRiver is the one used wherever
// --series and --highlight are passed.
const std::string kCoastal = test::examplePath("coastal-town.pathway").string();
const std::string kRiver = test::examplePath("river-delta-timebased.pathway").string();

// name becomes the test case name, file is the output file name whose extension selects the
// format, and looksRight checks the written bytes for that format.
struct FormatCase {
    const char* name;
    const char* file;
    bool (*looksRight)(const std::string& bytes);
};

class RenderFormats : public ::testing::TestWithParam<FormatCase> {};

// The cases mix letter cases (MAP.PNG, map.Emf, map.PDF), so the output format must be chosen from
// the extension without regard to case.
TEST_P(RenderFormats, FollowTheExtensionInAnyLetterCase)
{
    const auto& c = GetParam();
    test::TempDir dir;
    const auto out = dir.file(c.file).string();
    const auto r = cli({"render", kCoastal, "--out", out});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(c.looksRight(test::readFile(out)));
}

INSTANTIATE_TEST_SUITE_P(Table, RenderFormats,
                         ::testing::Values(FormatCase{"Png", "map.png",
                                                      [](const std::string& b) {
                                                          // rfind with position 0 only matches at the very
                                                          // start, so this is a starts-with check for the PNG
                                                          // signature.
                                                          return b.rfind("\x89PNG", 0) == 0;
                                                      }},
                                           FormatCase{"PngUpperCase", "MAP.PNG",
                                                      [](const std::string& b) {
                                                          return b.rfind("\x89PNG", 0) == 0;
                                                      }},
                                           FormatCase{"Emf", "map.Emf",
                                                      [](const std::string& b) {
                                                          // An EMF passes only if parsing reached the end
                                                          // record and the header frame has a positive right
                                                          // edge, so a truncated or empty picture fails.
                                                          const auto c = test::parseEmf(b);
                                                          return c.endFound && c.frameRight > 0;
                                                      }},
                                           FormatCase{"Svg", "map.svg",
                                                      [](const std::string& b) {
                                                          return b.find("<svg") !=
                                                                 std::string::npos;
                                                      }},
                                           FormatCase{"Pdf", "map.PDF",
                                                      [](const std::string& b) {
                                                          // The PDF must hold exactly one page, and its
                                                          // extracted text must contain an action name from
                                                          // the coastal example, proving that labels were
                                                          // written as text.
                                                          const auto pdf = test::parsePdf(b);
                                                          return pdf.pages == 1 &&
                                                                 pdf.text.find("Raise dikes") !=
                                                                     std::string::npos;
                                                      }}),
                         test::CaseName());

// The CLI output is decoded and compared pixel for pixel with renderMapImage given the same series
// and highlight; both sides are converted to ARGB32 so a pixel-format difference alone cannot fail
// the equality.
TEST(RenderCommand, DrawsTheSameImageAsTheLibrary)
{
    test::TempDir dir;
    const auto out = dir.file("map.png").string();
    const auto r = cli({"render", kRiver, "--out", out, "--series", "1", "--highlight", "3"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto project = Project::open(kRiver);
    const QImage expected =
        renderMapImage(*project, 1, elementId(3)).convertToFormat(QImage::Format_ARGB32);
    const std::string bytes = test::readFile(out);
    const QImage got = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                                        static_cast<int>(bytes.size()), "PNG")
                           .convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(got, expected);
}

TEST(RenderCommand, WritesTheLibrarysWebPageHeadedByTheProjectsName)
{
    // Both a lower-case .html and a mixed-case .HTM must produce the web page; each name gets a
    // fresh directory.
    for (const char* name : {"map.html", "Map.HTM"}) {
        test::TempDir dir;
        const auto out = dir.file(name).string();
        const auto r = cli({"render", kRiver, "--out", out, "--series", "1", "--highlight", "3"});
        ASSERT_EQ(r.status, 0) << r.err;
        auto project = Project::open(kRiver);
        // The page must match mapHtml byte for byte, with the project's file name minus its
        // extension as the heading.
        EXPECT_EQ(test::readFile(out), mapHtml(*project, "river-delta-timebased", 1, elementId(3)));
    }
}

TEST(RenderCommand, ScaleDrawsTheLibrarysLargerImage)
{
    test::TempDir dir;
    const auto out = dir.file("map.png").string();
    const auto r = cli({"render", kCoastal, "--out", out, "--scale", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto project = Project::open(kCoastal);
    const QImage expected =
        renderMapImage(*project, 0, ElementId::None, 2).convertToFormat(QImage::Format_ARGB32);
    const QImage got =
        test::imageFromBytes(test::readFile(out)).convertToFormat(QImage::Format_ARGB32);
    // The coastal example's drawing area is 1000 wide (the same width the wide-map test replaces),
    // so scale 2 must give 2000 across; the height doubles in the same way.
    EXPECT_EQ(got.size(), QSize(2000, 1400));
    EXPECT_EQ(got, expected);
}

TEST(RenderCommand, RefusesToDrawOverTheProjectItself)
{
    // A project may have any name; drawing over it would lose it.
    test::TempDir dir;
    // The copy of the project carries an .svg extension, so --out names a valid render target and
    // only the same-path check can reject it.
    const auto project = dir.file("plan.svg").string();
    test::writeFile(project, test::readFile(kCoastal));
    const auto r = cli({"render", project, "--out", project});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("is the project itself"), std::string::npos) << r.err;
    // The project bytes must still match the example, proving that nothing was written before the
    // refusal.
    EXPECT_EQ(test::readFile(project), test::readFile(kCoastal));
}

TEST(ExportScoreCard, WritesAPdfWithTheCardsTexts)
{
    test::TempDir dir;
    const auto out = dir.file("card.pdf").string();
    const auto r = cli({"export", "scorecard", kRiver, "--out", out});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto pdf = test::parsePdf(test::readFile(out));
    EXPECT_EQ(pdf.pages, 1);
    // Each expected text is streamed into the failure message, so a miss names the text that was
    // not found.
    for (const char* text : {"Action or pathway", "Retention basins", "N/A"})
        EXPECT_NE(pdf.text.find(text), std::string::npos) << text;
}

// A map wider than the largest PDF page: drawn smaller with a note, or with --tile at its size on
// pages of its own, the note then counting them.
TEST(RenderMap, PdfBeyondThePageIsScaledOrTiledWithANote)
{
    test::TempDir dir;
    std::string text = test::readFile(kCoastal);
    // The wide project is made by editing the example's XML; the assertion makes sure the exact
    // tag is present, so the replace cannot quietly leave the map at its normal width.
    const std::string width = "<drawingareawidth>1000</drawingareawidth>";
    ASSERT_NE(text.find(width), std::string::npos);
    text.replace(text.find(width), width.size(), "<drawingareawidth>24000</drawingareawidth>");
    const auto project = dir.file("wide.pathway").string();
    test::writeFile(project, text);
    struct Case {
        std::vector<std::string> flags;
        int pages;
        const char* note;
    };
    // Without a flag the map is expected to shrink to 80 % on one page; with --tile it is expected
    // at full size across 2 pages. In both cases the note goes to standard error.
    for (const Case& c : {Case{{}, 1, "the PDF shows it at 80 % of its size."},
                          Case{{"--tile"}, 2, "the PDF shows it at its size on 2 pages"}}) {
        // Both cases write the same path; each run overwrites the output of the one before.
        const auto out = dir.file("wide.pdf").string();
        std::vector<std::string> args{"render", project, "--out", out};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        const auto r = cli(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find(c.note), std::string::npos) << r.err;
        const auto pdf = test::parsePdf(test::readFile(out));
        EXPECT_EQ(pdf.pages, c.pages);
        // In both layouts the action labels must still be extractable text.
        EXPECT_NE(pdf.text.find("Beach nourishment"), std::string::npos);
    }
}

TEST(ExportScoreCard, DrawsTheSameImageAsTheLibrary)
{
    test::TempDir dir;
    // The upper-case .PNG also checks that the scorecard export picks its format regardless of
    // letter case.
    const auto out = dir.file("card.PNG").string();
    const auto r = cli({"export", "scorecard", kRiver, "--out", out});
    ASSERT_EQ(r.status, 0) << r.err;
    auto project = Project::open(kRiver);
    const QImage expected = renderScoreCardImage(*project).convertToFormat(QImage::Format_ARGB32);
    const QImage got =
        test::imageFromBytes(test::readFile(out)).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(got, expected);
}

TEST(ExportScenarioChart, DrawsTheSameImageAsTheLibrary)
{
    test::TempDir dir;
    // Both examples are drawn to the same path; the CLI default is expected to match the
    // AllActions filter with 0 as the last argument.
    for (const std::string& example : {kCoastal, kRiver}) {
        const auto out = dir.file("chart.png").string();
        const auto r = cli({"export", "scenario-chart", example, "--out", out});
        ASSERT_EQ(r.status, 0) << r.err;
        auto project = Project::open(example);
        const QImage expected =
            renderScenarioChartImage(*project, scenariochart::ConditionFilter::AllActions, 0)
                .convertToFormat(QImage::Format_ARGB32);
        const QImage got =
            test::imageFromBytes(test::readFile(out)).convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(got, expected) << example;
    }
}

TEST(ExportScenarioChart, NamesTheFormatsItWrites)
{
    test::TempDir dir;
    // The scenario chart accepts only four formats, and its message lists them without .html,
    // unlike render; .csv must be rejected with status 2.
    const auto out = dir.file("chart.csv").string();
    const auto r = cli({"export", "scenario-chart", kCoastal, "--out", out});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("must end in .png, .emf, .svg or .pdf"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(out));
}

struct ErrorCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* message;
};

class RenderErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(RenderErrors, AreReportedWithoutWritingAnything)
{
    const auto& c = GetParam();
    test::TempDir dir;
    std::vector<std::string> args{"render"};
    // The placeholders OUT, SVG, HTML and BAD become paths inside this test's own directory, so
    // the final check can see any file the CLI left behind; every other argument passes through
    // unchanged.
    for (const auto& a : c.args)
        args.push_back(a == "OUT"    ? dir.file("map.png").string()
                       : a == "SVG"  ? dir.file("map.svg").string()
                       : a == "HTML" ? dir.file("map.html").string()
                       : a == "BAD"  ? dir.file("map.jpg").string()
                                     : a);
    const auto r = cli(args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // The directory must be empty, so each error has to be detected before the output file is
    // opened.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 0);
}

// Bad arguments exit with 2; only the missing project exits with 1. The scale cases pin the
// accepted range to whole numbers from 1 to 8: 0 and 9 fall outside it, and 1.5 is refused as not
// a whole number.
INSTANTIATE_TEST_SUITE_P(
    Table, RenderErrors,
    ::testing::Values(ErrorCase{"UnknownFormat",
                                {kCoastal, "--out", "BAD"},
                                2,
                                ".png, .emf, .svg, .pdf or .html"},
                      ErrorCase{"ScaleOfAVectorPicture",
                                {kCoastal, "--out", "SVG", "--scale", "2"},
                                2,
                                "--scale applies to PNG images only"},
                      ErrorCase{"ScaleOfAWebPage",
                                {kCoastal, "--out", "HTML", "--scale", "2"},
                                2,
                                "--scale applies to PNG images only"},
                      ErrorCase{"ScaleZero",
                                {kCoastal, "--out", "OUT", "--scale", "0"},
                                2,
                                "--scale 0 is out of range: use a whole number from 1 to 8."},
                      ErrorCase{"ScaleTooLarge",
                                {kCoastal, "--out", "OUT", "--scale", "9"},
                                2,
                                "--scale 9 is out of range"},
                      ErrorCase{"ScaleNotAWholeNumber",
                                {kCoastal, "--out", "OUT", "--scale", "1.5"},
                                2,
                                "'1.5' is not a whole number"},
                      ErrorCase{"NoOutput", {kCoastal}, 2, "--out PATH is needed."},
                      ErrorCase{"UnknownHighlight",
                                {kCoastal, "--out", "OUT", "--highlight", "999"},
                                2,
                                "There is no element with ID 999."},
                      ErrorCase{"SeriesOutOfRange",
                                {kRiver, "--out", "OUT", "--series", "7"},
                                2,
                                "--series 7 is out of range"},
                      ErrorCase{"SeriesNotANumber",
                                {kRiver, "--out", "OUT", "--series", "one"},
                                2,
                                "'one' is not a whole number"},
                      ErrorCase{"MissingProject",
                                {"/no/such/project.pathway", "--out", "OUT"},
                                1,
                                "Cannot open file \"/no/such/project.pathway\""}),
    test::CaseName());

// The same SVG path is rendered once per locale; the angle brackets tie the match to a whole text
// element, so 0.5 in C and 0,5 in de_DE.UTF-8 cannot be found inside some other number.
TEST(RenderCommand, LabelsTakeTheUsersDecimalSeparator)
{
    test::TempDir dir;
    const auto out = dir.file("map.svg").string();
    for (const auto& [locale, label] :
         {std::pair<std::string, std::string>{"C", ">0.5<"}, {"de_DE.UTF-8", ">0,5<"}}) {
        const auto r = cli({"render", kCoastal, "--out", out}, locale);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(test::readFile(out).find(label), std::string::npos) << locale;
    }
}

// A folder that does not exist makes the CLI exit with 1 and name the very file it could not
// create.
TEST(RenderCommand, UnwritableTargetIsTheFileThatCannotBeCreated)
{
    const auto r = cli({"render", kCoastal, "--out", "/no/such/folder/map.svg"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Cannot create file \"/no/such/folder/map.svg\"."), std::string::npos)
        << r.err;
}

} // namespace
} // namespace vantrel
