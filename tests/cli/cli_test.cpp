// SPDX-License-Identifier: GPL-3.0-or-later
// Runs vantrel-cli as a user would and compares its output with reference files in
// tests/data/cli. To accept a deliberate change of output, run the tests with
// VANTREL_UPDATE_REFERENCES=1 and review the changed references before committing them.
#include "casename.h"
#include "testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// status is -1 when the program did not exit normally, for example when a signal killed it.
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// POSIX shell quoting: the whole argument goes in single quotes and each ' becomes '\'' (close,
// escaped quote, reopen). For example, it's becomes 'it'\''s'.
std::string quote(const std::string& arg)
{
    std::string q = "'";
    for (char c : arg) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

RunResult run(const std::string& program, const std::vector<std::string>& args)
{
    // One scratch folder serves every run in this program; out.txt and err.txt are overwritten by
    // each call.
    static test::TempDir scratch;
    std::string command = quote(program);
    for (const auto& a : args)
        command += ' ' + quote(a);
    const auto out = scratch.file("out.txt");
    const auto err = scratch.file("err.txt");
    // Standard input comes from /dev/null, so a program that reads input meets end of file at
    // once.
    command += " >" + quote(out.string()) + " 2>" + quote(err.string()) + " </dev/null";
    RunResult r;
    const int raw = std::system(command.c_str());
    // Only a normal exit has a status; anything else gives -1.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = test::readFile(out);
    r.err = test::readFile(err);
    return r;
}

RunResult cli(const std::vector<std::string>& args)
{
    return run(VANTREL_CLI, args);
}

void expectMatchesReference(const std::string& actual, const std::string& reference)
{
    // References live under tests/data/cli; the name is relative to that folder.
    const fs::path path = test::dataPath("cli/" + reference);
    // In update mode the actual output becomes the reference and nothing is compared, so the test
    // passes whatever the program wrote.
    if (std::getenv("VANTREL_UPDATE_REFERENCES")) {
        test::writeFile(path, actual);
        return;
    }
    // A missing reference ends this check, and nothing is compared.
    ASSERT_TRUE(fs::exists(path)) << path << " is missing; run with VANTREL_UPDATE_REFERENCES=1";
    // A difference is a non-fatal failure; the actual output is kept and the message says where.
    if (test::readFile(path) != actual)
        ADD_FAILURE() << reference << " differs; actual output kept in "
                      << test::keepActualOutput(reference, actual);
}

std::string example(const char* name)
{
    return test::examplePath(name).string();
}

TEST(Cli, ExamplesAreWhatTheProgramWrites)
{
    test::TempDir dir;
    // make_examples writes the examples into a fresh folder; each must equal the checked-in file
    // byte for byte.
    ASSERT_EQ(run(VANTREL_MAKE_EXAMPLES, {dir.path().string()}).status, 0);
    for (const char* name : {"coastal-town.pathway", "river-delta-timebased.pathway"})
        EXPECT_EQ(test::readFile(dir.file(name)), test::readFile(test::examplePath(name)))
            << name << " is stale: run make_examples examples";
}

// One run of the program: its arguments, the reference its standard output must equal, the exact
// standard error and the exit status.
struct OutputCase {
    const char* name;
    std::vector<std::string> args;
    const char* reference;
    /// The warnings reading gives on standard error; none by default.
    const char* warnings = "";
    int status = 0;
};
class CliOutput : public testing::TestWithParam<OutputCase> {};

/// Output with the checkout's folders written relative to it, so references do not depend on
/// where the checkout lives.
std::string withRelativeFolders(std::string text)
{
    // Each occurrence of the two folders is replaced by its short name; after a replacement the
    // search resumes where the name starts. For example, "<examples dir>/coastal-town.pathway"
    // becomes "examples/coastal-town.pathway".
    for (const auto& [folder, name] :
         {std::pair<std::string, std::string>{VANTREL_EXAMPLES_DIR, "examples"},
          {VANTREL_TEST_DATA_DIR, "tests/data"}})
        for (auto at = text.find(folder); at != std::string::npos; at = text.find(folder, at))
            text.replace(at, folder.size(), name);
    return text;
}

TEST_P(CliOutput, MatchesReference)
{
    // Standard error must be exactly the expected warnings, not merely begin with them.
    const RunResult r = cli(GetParam().args);
    EXPECT_EQ(r.status, GetParam().status) << r.err;
    EXPECT_EQ(r.err, GetParam().warnings);
    expectMatchesReference(withRelativeFolders(r.out), GetParam().reference);
}

// Each case is named by its name field through test::CaseName. The arguments are built when the
// suite is instantiated, so example paths are absolute until withRelativeFolders shortens the
// output.
INSTANTIATE_TEST_SUITE_P(
    Commands, CliOutput,
    testing::Values(
        OutputCase{"InfoCondition", {"info", example("coastal-town.pathway")}, "info-coastal.txt"},
        OutputCase{"InfoConditionJson",
                   {"info", example("coastal-town.pathway"), "--json"},
                   "info-coastal.json"},
        OutputCase{"InfoTimeJson",
                   {"info", example("river-delta-timebased.pathway"), "--json"},
                   "info-river-delta.json"},
        OutputCase{"TippingYearsCondition",
                   {"tipping-years", example("coastal-town.pathway")},
                   "tipping-years-coastal.csv"},
        OutputCase{"TippingYearsTime",
                   {"tipping-years", example("river-delta-timebased.pathway")},
                   "tipping-years-river-delta.csv"},
        // 9 is never reached: its line and the exit status say so.
        OutputCase{"YearOfValue",
                   {"year-of-value", example("coastal-town.pathway"), "1", "0", "0.25", "0,5",
                    "1e-1", "9"},
                   "year-of-value-coastal.txt",
                   "",
                   3},
        // Bytes that are not UTF-8 are replaced as the file is read, and reading says so.
        OutputCase{"InfoJsonKeepsOutputValidUtf8",
                   {"info", test::dataPath("cli/odd-captions.pathway").string(), "--json"},
                   "info-odd-captions.json",
                   "warning: odd-captions.pathway: element 1 \"Dike \xEF\xBF\xBD\xEF\xBF\xBD( & "
                   "\"quoted\"\tand \xE2\x82\xAC\": caption: the text held characters a project "
                   "file cannot keep (control characters or bytes that are not UTF-8); they were "
                   "removed or replaced by \xE2\x80\x9C\xEF\xBF\xBD\xE2\x80\x9D.\n"},
        OutputCase{"Help", {"--help"}, "help.txt"}),
    test::CaseName());

// A project and the first line its tipping-years CSV must have.
struct HeaderCase {
    const char* name;
    const char* project;
    const char* header;
};
class CsvHeader : public testing::TestWithParam<HeaderCase> {};

// Scripts join the columns to scenarios by these names; the ID and caption keep their place.
TEST_P(CsvHeader, NamesTheScenarioOrColumnOfEveryYear)
{
    // Only the first line is compared. If there were no newline, find would give npos and substr
    // would take the whole output.
    const RunResult r = cli({"tipping-years", example(GetParam().project)});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), GetParam().header);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, CsvHeader,
    testing::Values(HeaderCase{"ConditionBased", "coastal-town.pathway",
                               "ID,Caption,Tipping year (Moderate rise),Start year (Moderate rise),"
                               "Tipping year (High-end rise),Start year (High-end rise)"},
                    HeaderCase{"TimeBased", "river-delta-timebased.pathway",
                               "ID,Caption,Tipping year (Moderate climate),Start year (Moderate "
                               "climate),Tipping year (Extreme climate),Start year (Extreme "
                               "climate)"}),
    test::CaseName());

/// Every "color" in the document, wherever it is nested.
void collectColors(const QJsonValue& v, std::vector<QJsonValue>& colors)
{
    // Walks arrays and objects to any depth. A "color" value is collected and also descended into,
    // so a colour nested inside another colour is found too.
    if (v.isArray()) {
        for (const auto& item : v.toArray())
            collectColors(item, colors);
    } else if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (it.key() == QLatin1String("color"))
                colors.push_back(it.value());
            collectColors(it.value(), colors);
        }
    }
}

struct JsonCase {
    const char* name;
    std::string project;
};
class InfoJson : public testing::TestWithParam<JsonCase> {};

// Parses the output strictly; a parse error stops the test with Qt's message.
TEST_P(InfoJson, IsVersionedJsonThatScriptsCanJoin)
{
    const RunResult r = cli({"info", GetParam().project, "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonObject root = doc.object();
    // toInt gives 0 for a missing key, so a missing format field fails as well.
    EXPECT_EQ(root.value("format").toInt(), 1);

    std::vector<QJsonValue> colors;
    collectColors(root, colors);
    EXPECT_FALSE(colors.empty());
    // Each colour is null or lowercase "#rrggbb", and at least one must exist so the check cannot
    // pass empty.
    const QRegularExpression hex(QStringLiteral("^#[0-9a-f]{6}$"));
    for (const auto& c : colors)
        EXPECT_TRUE(c.isNull() || hex.match(c.toString()).hasMatch()) << c.toString().toStdString();

    const qsizetype columns = root.value("timeColumns").toArray().size();
    for (const auto& e : root.value("elements").toArray()) {
        const QJsonObject element = e.toObject();
        // Each element has one year entry per time column, so scripts can pair them by position.
        EXPECT_EQ(element.value("years").toArray().size(), columns);
        for (const char* link : {"predecessorId", "combinationSecondId"}) {
            const QJsonValue id = element.value(link);
            // Links are null or a positive ID; 0 and negative numbers fail.
            EXPECT_TRUE(id.isNull() || id.toInt() > 0) << link;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Projects, InfoJson,
    testing::Values(JsonCase{"ConditionBased", example("coastal-town.pathway")},
                    JsonCase{"TimeBased", example("river-delta-timebased.pathway")},
                    JsonCase{"OddCaptions", test::dataPath("cli/odd-captions.pathway").string()}),
    test::CaseName());

TEST(Cli, ReadingWarningsGoToStandardErrorAndIntoTheJson)
{
    const std::string file = test::dataPath("cli/limited-timeframe.pathway").string();
    const RunResult text = cli({"info", file});
    EXPECT_EQ(text.status, 0);
    // In text mode the warning opens standard error.
    EXPECT_EQ(text.err.rfind("warning: limited-timeframe.pathway: section \"pathways\": The "
                             "timeframe 2000 to 50000 was limited",
                             0),
              0u)
        << text.err;
    const RunResult json = cli({"info", file, "--json"});
    const QJsonArray warnings = QJsonDocument::fromJson(QByteArray::fromStdString(json.out))
                                    .object()
                                    .value("warnings")
                                    .toArray();
    // In JSON mode the same warning is in the "warnings" array, exactly one of it, and standard
    // error still carries it with the "warning: " prefix and a newline.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(json.err, "warning: " + warnings[0].toString().toStdString() + "\n");
}

TEST(Cli, OutputThatCannotBeWrittenIsAFailure)
{
    // Built by hand because run redirects standard output itself. Writes to /dev/full fail, so the
    // program must notice its output was lost and exit with 1.
    const int raw = std::system((quote(VANTREL_CLI) + " info " +
                                 quote(example("coastal-town.pathway")) + " >/dev/full 2>/dev/null")
                                    .c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
}

TEST(Cli, NewProjectsAreWhatTheProgramStartsWith)
{
    test::TempDir dir;
    const auto cond = dir.file("c.pathway").string();
    const auto time = dir.file("t.pathway").string();
    // A condition-based project with begin year 2017 and a time-based one with the defaults, each
    // compared with its reference.
    ASSERT_EQ(cli({"new", "condition", cond, "--begin-year", "2017"}).status, 0);
    ASSERT_EQ(cli({"new", "time", time}).status, 0);
    expectMatchesReference(test::readFile(cond), "new-condition-2017.pathway");
    expectMatchesReference(test::readFile(time), "new-time.pathway");
}

TEST(Cli, ResaveKeepsAFileOfTheProgramByteForByte)
{
    test::TempDir dir;
    const auto out = dir.file("copy.pathway");
    ASSERT_EQ(cli({"resave", example("coastal-town.pathway"), out.string()}).status, 0);
    // A file the program wrote must come back from resave unchanged.
    EXPECT_EQ(test::readFile(out), test::readFile(test::examplePath("coastal-town.pathway")));
}

TEST(Cli, ResaveOfAnOldFileRecomputesTheRows)
{
    test::TempDir dir;
    const auto out = dir.file("new.pathway");
    ASSERT_EQ(
        cli({"resave", test::dataPath("cli/old-version.pathway").string(), out.string()}).status,
        0);
    const std::string written = test::readFile(out);
    expectMatchesReference(written, "old-version-resaved.pathway");
    // The resaved file carries Version 1.0, and the old file's "<ycoord>999</ycoord>" text must
    // not survive the recomputed rows.
    EXPECT_NE(written.find("<Version>1.0</Version>"), std::string::npos);
    EXPECT_EQ(written.find("<ycoord>999</ycoord>"), std::string::npos);
}

// The export kind given to the export command, the example it reads and the reference its CSV must
// equal.
struct ExportCase {
    const char* name;
    const char* kind;
    const char* project;
    const char* reference;
};
class CliExport : public testing::TestWithParam<ExportCase> {};

// The bytes the window's exports write: every column, BOM, CR LF.
TEST_P(CliExport, WritesWhatTheWindowExports)
{
    test::TempDir dir;
    const auto out = dir.file("export.csv");
    const RunResult r =
        cli({"export", GetParam().kind, example(GetParam().project), "--out", out.string()});
    // An export writes only to --out: standard output and standard error stay empty.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    expectMatchesReference(test::readFile(out), GetParam().reference);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, CliExport,
    testing::Values(ExportCase{"TableConditionBased", "table", "coastal-town.pathway",
                               "table-coastal.csv"},
                    ExportCase{"TableTimeBased", "table", "river-delta-timebased.pathway",
                               "table-river-delta.csv"},
                    ExportCase{"ScenariosConditionBased", "scenarios", "coastal-town.pathway",
                               "scenarios-coastal.csv"},
                    ExportCase{"ScenariosTimeBased", "scenarios", "river-delta-timebased.pathway",
                               "scenarios-river-delta.csv"},
                    ExportCase{"ScoreCardConditionBased", "scorecard", "coastal-town.pathway",
                               "scorecard-coastal.csv"},
                    ExportCase{"ScoreCardTimeBased", "scorecard", "river-delta-timebased.pathway",
                               "scorecard-river-delta.csv"}),
    test::CaseName());

// Element ID and column are passed as text, just as a user types them.
struct CostDataCase {
    const char* name;
    const char* project;
    const char* element;
    const char* column;
    const char* reference;
};
class CliCostData : public testing::TestWithParam<CostDataCase> {};

// The detail table of the cost-benefit screen, as the window exports it (tests/gui compares the
// two byte for byte).
TEST_P(CliCostData, WritesTheDetailTable)
{
    const CostDataCase& c = GetParam();
    test::TempDir dir;
    const auto out = dir.file("costs.csv");
    const RunResult r = cli({"cost-data", example(c.project), "--element", c.element, "--column",
                             c.column, "--out", out.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    expectMatchesReference(test::readFile(out), c.reference);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, CliCostData,
    testing::Values(CostDataCase{"PathwayUnderSecondScenario", "coastal-town.pathway", "10", "1",
                                 "cost-data-coastal-10-1.csv"},
                    CostDataCase{"PathwayUnderSecondTimeColumn", "river-delta-timebased.pathway",
                                 "7", "1", "cost-data-river-delta-7-1.csv"}),
    test::CaseName());

TEST(Cli, ExportNeverWritesOverTheProjectItReads)
{
    test::TempDir dir;
    const auto project = dir.file("p.pathway");
    test::writeFile(project, test::readFile(test::examplePath("coastal-town.pathway")));
    // The same file spelled differently, through a "." folder, so the command must compare files
    // rather than strings.
    const auto alias = (dir.path() / "." / "p.pathway").string();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"export", "table", project.string(), "--out", alias},
          std::vector<std::string>{"cost-data", project.string(), "--element", "2", "--column", "0",
                                   "--out", alias}}) {
        const RunResult r = cli(args);
        // Status 2, a wrong request; the message starts with the alias as given, and the project
        // stays byte for byte the example.
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.rfind("--out " + alias + " is the project itself", 0), 0u) << r.err;
        EXPECT_EQ(test::readFile(project),
                  test::readFile(test::examplePath("coastal-town.pathway")));
    }
}

struct ExitCase {
    const char* name;
    std::vector<std::string> args;
    int status;          // 0 done, 1 the work failed, 2 the request was wrong
    const char* message; // expected at the start of standard error
};
class CliExit : public testing::TestWithParam<ExitCase> {};

// Built from dataPath during static initialisation. It is defined earlier in the file than the
// instantiation that takes its c_str(), so the pointer is valid there and for the whole run.
const std::string kNotAProject = "Cannot open file \"" +
                                 test::dataPath("cli/not-a-project.pathway").string() +
                                 "\". It is not a Vantrel project.\n";

/// A path in a folder of this test program's own, where no case may leave a file.
std::string scratch(const char* name)
{
    // A folder of its own, apart from the one run uses, so a file appearing in it can only come
    // from the case under test.
    static test::TempDir dir;
    return dir.file(name).string();
}

TEST_P(CliExit, TellsHowTheRequestEnded)
{
    const RunResult r = cli(GetParam().args);
    EXPECT_EQ(r.status, GetParam().status) << r.err;
    // A failed request must write nothing to standard output.
    if (r.status != 0) {
        EXPECT_EQ(r.out, "");
    }
    // rfind(message, 0) is 0 only when standard error begins with message; an empty message
    // matches any output.
    EXPECT_EQ(r.err.rfind(GetParam().message, 0), 0u) << r.err;
    // None of these four scratch files may exist after any case.
    for (const char* name : {"map.png", "map.svg", "x.pathway", "table.csv"})
        EXPECT_FALSE(fs::exists(scratch(name))) << name << " was written";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliExit,
    testing::Values(
        ExitCase{"Version", {"--version"}, 0, ""},
        ExitCase{"SameOptionTwiceWithTheSameValue",
                 {"info", "--json", example("coastal-town.pathway"), "--json"},
                 0,
                 ""},
        ExitCase{"MissingFile",
                 {"info", "/no/such/file.pathway"},
                 1,
                 "Cannot open file \"/no/such/file.pathway\". No such file or directory\n"},
        ExitCase{"NotAProject",
                 {"info", test::dataPath("cli/not-a-project.pathway").string()},
                 1,
                 kNotAProject.c_str()},
        ExitCase{"BadColour",
                 {"info", test::dataPath("cli/bad-colour.pathway").string()},
                 1,
                 "bad-colour.pathway: element 1 \"A\": \"color\": 'xyz' is not a valid integer "
                 "value\n"},
        ExitCase{"Malformed",
                 {"tipping-years", test::dataPath("cli/malformed.pathway").string()},
                 1,
                 "Cannot read file \""},
        ExitCase{"SaveIntoMissingFolder",
                 {"new", "time", "/no/such/folder/x.pathway"},
                 1,
                 "Cannot create file \"/no/such/folder/x.pathway\". No such file or directory"},
        ExitCase{"ExportIntoMissingFolder",
                 {"export", "table", example("coastal-town.pathway"), "--out",
                  "/no/such/folder/table.csv"},
                 1,
                 "Cannot create file \"/no/such/folder/table.csv\". No such file or directory"},
        ExitCase{"NoCommand", {}, 2, "Usage: vantrel-cli"},
        ExitCase{"ValueNotANumber",
                 {"year-of-value", example("coastal-town.pathway"), "0", "abc"},
                 2,
                 "'abc' is not a number (value)."},
        ExitCase{"ScenarioOutOfRange",
                 {"year-of-value", example("coastal-town.pathway"), "2", "1"},
                 2,
                 "Scenario index 2 is out of range"},
        ExitCase{"YearOfValueOnATimeBasedProject",
                 {"year-of-value", example("river-delta-timebased.pathway"), "0", "1"},
                 2,
                 "year-of-value needs a condition-based project"},
        ExitCase{"SeriesOnAConditionBasedProject",
                 {"render", example("coastal-town.pathway"), "--out", scratch("map.png"),
                  "--series", "0"},
                 2,
                 "--series picks a tipping-time column of a time-based project"},
        ExitCase{"SeriesOutOfRange",
                 {"render", example("river-delta-timebased.pathway"), "--out", scratch("map.png"),
                  "--series", "2"},
                 2,
                 "--series 2 is out of range"},
        ExitCase{"BeginYearAtTheEndYear",
                 {"new", "condition", scratch("x.pathway"), "--begin-year", "2100"},
                 2,
                 "The begin year 2100 is not before the end year 2100"},
        ExitCase{"BeginYearAfterTheEndYear",
                 {"new", "condition", scratch("x.pathway"), "--begin-year", "3000"},
                 2,
                 "The begin year 3000 is not before the end year 2100"},
        ExitCase{"OptionTwiceWithDifferentValues",
                 {"render", example("coastal-town.pathway"), "--out", scratch("map.png"), "--out",
                  scratch("map.svg")},
                 2,
                 "--out is given twice with different values"},
        ExitCase{
            "UnknownExportKind",
            {"export", "chart", example("coastal-town.pathway"), "--out", scratch("table.csv")},
            2,
            "Unknown export kind 'chart': use table, elements, scenarios, scorecard, "
            "scenario-chart."},
        ExitCase{
            "NoExportKind",
            {"export", "--out", scratch("table.csv"), example("coastal-town.pathway")},
            2,
            "Name what to export first: table, elements, scenarios, scorecard, scenario-chart."},
        ExitCase{"UnknownPaper",
                 {"export", "scorecard", example("coastal-town.pathway"), "--out",
                  scratch("card.pdf"), "--page", "a3"},
                 2,
                 "Unknown paper 'a3': use a4 or letter."},
        ExitCase{"TilesForAPng",
                 {"render", example("coastal-town.pathway"), "--out", scratch("map.png"), "--tile"},
                 2,
                 "--tile applies to PDF maps only"},
        ExitCase{
            "TilesForAWebPage",
            {"render", example("coastal-town.pathway"), "--out", scratch("map.html"), "--tile"},
            2,
            "--tile applies to PDF maps only"},
        ExitCase{"PaperForATable",
                 {"export", "table", example("coastal-town.pathway"), "--out", scratch("t.csv"),
                  "--page", "a4"},
                 2,
                 "--page applies to the scorecard."},
        ExitCase{
            "ScoreCardOfUnknownFormat",
            {"export", "scorecard", example("coastal-town.pathway"), "--out", scratch("card.txt")},
            2,
            "Cannot tell the format of \""},
        ExitCase{"ExportWithoutOut",
                 {"export", "table", example("coastal-town.pathway")},
                 2,
                 "--out PATH is needed."},
        ExitCase{"ExportOutTwiceWithDifferentValues",
                 {"export", "table", example("coastal-town.pathway"), "--out", scratch("table.csv"),
                  "--out", scratch("map.svg")},
                 2,
                 "--out is given twice with different values"},
        ExitCase{"CostDataOfNoSuchElement",
                 {"cost-data", example("coastal-town.pathway"), "--element", "99", "--column", "0",
                  "--out", scratch("table.csv")},
                 2,
                 "There is no element with ID 99 in"},
        ExitCase{"CostDataOfNoSuchScenario",
                 {"cost-data", example("coastal-town.pathway"), "--element", "2", "--column", "2",
                  "--out", scratch("table.csv")},
                 2,
                 "--column 2 is out of range: the project has 2 scenario(s), indexed from 0."},
        ExitCase{"CostDataOfNegativeColumn",
                 {"cost-data", example("river-delta-timebased.pathway"), "--element", "2",
                  "--column", "-1", "--out", scratch("table.csv")},
                 2,
                 "--column -1 is out of range: the project has 2 tipping-time column(s)"},
        ExitCase{"CostDataWithoutElement",
                 {"cost-data", example("coastal-town.pathway"), "--column", "0", "--out",
                  scratch("table.csv")},
                 2,
                 "--element ID is needed."},
        ExitCase{"CostDataWithoutColumn",
                 {"cost-data", example("coastal-town.pathway"), "--element", "2", "--out",
                  scratch("table.csv")},
                 2,
                 "--column K is needed."},
        ExitCase{"CostDataOfAnElementThatIsNotANumber",
                 {"cost-data", example("coastal-town.pathway"), "--element", "two", "--column", "0",
                  "--out", scratch("table.csv")},
                 2,
                 "'two' is not a whole number (element ID)."},
        ExitCase{"UnknownType", {"new", "weekly", scratch("x.pathway")}, 2, "Unknown project type"},
        ExitCase{"UnknownCommand", {"frobnicate"}, 2, "Unknown command 'frobnicate'"},
        ExitCase{"UnknownOption", {"info", "--yaml", "x"}, 2, "Unknown option --yaml."}),
    test::CaseName());

// --- Sheets in and out -------------------------------------------------------------------------

TEST(CliImport, ExportedSheetsTakenBackIntoACopyGiveTheSameFile)
{
    // For each example: export its sheets from a copy, take them back into that copy, and expect
    // the file unchanged byte for byte.
    for (const char* name : {"coastal-town.pathway", "river-delta-timebased.pathway"}) {
        SCOPED_TRACE(name);
        test::TempDir dir;
        const std::string copy = dir.file("copy.pathway").string();
        fs::copy_file(example(name), copy);
        const std::string elements = dir.file("elements.csv").string();
        const std::string scenarios = dir.file("scenarios.csv").string();
        ASSERT_EQ(cli({"export", "elements", copy, "--out", elements}).status, 0);
        std::vector<std::string> import{"import", copy, "--elements", elements};
        // Only the condition-based example gets a scenarios sheet, exported with --entered.
        if (std::string(name) == "coastal-town.pathway") {
            ASSERT_EQ(cli({"export", "scenarios", copy, "--entered", "--out", scenarios}).status,
                      0);
            import.insert(import.end(), {"--scenarios", scenarios});
        }
        const RunResult r = cli(import);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(test::readFile(copy), test::readFile(example(name)));
    }
}

TEST(CliImport, BuildsANewProjectFromAWorkshopSheetAndAClimateSeries)
{
    test::TempDir dir;
    const std::string out = dir.file("new.pathway").string();
    // A new project built from the two sheets alone; tipping-years then has to show an element and
    // a scenario taken from them.
    const RunResult r =
        cli({"import", "--elements", test::dataPath("import/workshop-calc-de.csv").string(),
             "--scenarios", test::dataPath("import/climate-calc-de.csv").string(), "--out", out});
    ASSERT_EQ(r.status, 0) << r.err;
    const RunResult info = cli({"tipping-years", out});
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("Storm surge barrier"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Tipping year (SSP5-8.5)"), std::string::npos) << info.out;
}

// A sheet is written and passed only when its text is not null. intoExample chooses between
// importing into the copy and building new.pathway with --out.
struct ImportCase {
    const char* name;
    const char* elements;  // the elements sheet's text, or null
    const char* scenarios; // the scenarios sheet's text, or null
    bool intoExample;      // into a copy of the coastal town, else a new project
    int status;
    const char* message;
};
class CliImportErrors : public testing::TestWithParam<ImportCase> {};

TEST_P(CliImportErrors, NameTheMistakeAndLeaveNoFileBehind)
{
    const ImportCase& c = GetParam();
    test::TempDir dir;
    const std::string project = dir.file("town.pathway").string();
    // The copy is made in every case, so each case can check that the copy stays untouched.
    fs::copy_file(example("coastal-town.pathway"), project);
    std::vector<std::string> args{"import"};
    if (c.intoExample)
        args.push_back(project);
    if (c.elements) {
        test::writeFile(dir.file("e.csv"), c.elements);
        args.insert(args.end(), {"--elements", dir.file("e.csv").string()});
    }
    if (c.scenarios) {
        test::writeFile(dir.file("s.csv"), c.scenarios);
        args.insert(args.end(), {"--scenarios", dir.file("s.csv").string()});
    }
    if (!c.intoExample)
        args.insert(args.end(), {"--out", dir.file("new.pathway").string()});
    const RunResult r = cli(args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // No case may leave new.pathway behind.
    EXPECT_FALSE(fs::exists(dir.file("new.pathway")));
    EXPECT_EQ(test::readFile(project), test::readFile(example("coastal-town.pathway")));
    // Nothing else: no temporary file of a write that never happened.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()),
              1 + (c.elements ? 1 : 0) + (c.scenarios ? 1 : 0));
}

// Rows count the header as row 1: the repeated ID 1 is on the second data row, which is row 3. The
// semicolon sheet with "1,5" shows that the separator and a decimal comma are both recognised.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliImportErrors,
    testing::Values(
        ImportCase{"IdUsedTwice", "ID,Kind,Tipping condition\n1,Current situation,0\n1,Action,1\n",
                   nullptr, true, 1, "e.csv, row 3, column \"ID\": ID 1 is used twice"},
        ImportCase{"LinkInACircle",
                   "ID;Kind;First;Tipping condition\n1;Current situation;;0\n2;Action;3;1\n"
                   "3;Action;2;1,5\n",
                   nullptr, false, 1, "the links run in a circle: 2 -> 3 -> 2."},
        ImportCase{"YearOutsideTheTimeframe", nullptr, "Year,A\n2200,1\n", true, 1,
                   "s.csv, row 2, column \"Year\": the year 2200 lies outside the timeframe"},
        ImportCase{"NotANumberInANewProject",
                   "ID,Kind,Tipping condition\n1,Current situation,zero\n", nullptr, false, 1,
                   "e.csv, row 2, column \"Tipping condition\": 'zero' is not a number."},
        ImportCase{"NoSheet", nullptr, nullptr, true, 2, "Name a sheet to take in"},
        ImportCase{"NewProjectWithoutElements", nullptr, "Year,A\n2030,1\n", false, 2,
                   "A new project is built from --elements FILE"}),
    test::CaseName());

TEST(CliImport, RefusesToWriteOverASheet)
{
    test::TempDir dir;
    const std::string elements = dir.file("e.csv").string();
    ASSERT_EQ(
        cli({"export", "elements", example("coastal-town.pathway"), "--out", elements}).status, 0);
    const std::string before = test::readFile(elements);
    // --out names the sheet being read, so the request is refused with status 2 and the sheet
    // keeps its exported bytes.
    const RunResult r = cli({"import", "--elements", elements, "--out", elements});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("would be written over the sheet"), std::string::npos) << r.err;
    EXPECT_EQ(test::readFile(elements), before);
}

} // namespace
} // namespace vantrel
