// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands.h"

#include "costdatacommand.h"
#include "exportcommand.h"
#include "importcommand.h"
#include "project/project.h"
#include "projectjson.h"
#include "rendercommand.h"

#include <cmath>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <sstream>
#include <system_error>

namespace vantrel::cli {

namespace {

// Any type other than TimeBased is named condition based.
const char* typeName(PathwayType type)
{
    return type == PathwayType::TimeBased ? "time based" : "condition based";
}

// Collects the years from begin to end inclusive in which the scenario has a defined value. The
// counter is 64-bit so that ++y cannot overflow when the end year is the largest int32.
std::vector<std::int32_t> definedYears(const ScenarioTable& s, int scenario)
{
    std::vector<std::int32_t> years;
    for (std::int64_t y = s.beginYear(); y <= s.endYear(); ++y)
        if (s.definedValue(scenario, static_cast<std::int32_t>(y)))
            years.push_back(static_cast<std::int32_t>(y));
    return years;
}

/// CSV field: quoted when it holds a comma, a quote or a line break.
std::string csvField(const std::string& s)
{
    // A field without a comma, quote, CR or LF is returned unchanged. Otherwise it is wrapped in
    // quotes and each quote is doubled, so a,b becomes "a,b" and 5" becomes "5""".
    if (s.find_first_of(",\"\r\n") == std::string::npos)
        return s;
    std::string out = "\"";
    for (char c : s) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string number(double v)
{
    // Every decimal in the info text goes through this one formatter.
    return shortestDoubleText(v);
}

// The plain-text report for info without --json. A time-based project lists its tipping-time
// columns and gives each element's tipping year per column; a condition-based project gives each
// element a single tipping value instead.
void printInfoText(const Project& p, const std::string& path, std::ostream& out)
{
    const ElementsList& list = p.elements();
    const ScenarioTable& scenarios = p.scenarios();
    const bool timeBased = list.pathwayType() == PathwayType::TimeBased;
    out << "File: " << path << "\n"
        << "Project type: " << typeName(list.pathwayType()) << "\n"
        << "Begin year: " << p.beginYear() << "\n"
        << "End year: " << p.endYear() << "\n"
        << "File version: " << number(p.fileVersion()) << "\n"
        << "Current situation: " << list.currentElementId() << "\n";
    if (timeBased) {
        out << "Tipping-time columns: " << list.tippingTimeValuesCount() << "\n";
        for (int i = 0; i < list.tippingTimeValuesCount(); ++i)
            out << "  column " << i << ": " << list.tippingTimeColumnCaptions(i) << " ("
                << colorToString(list.tippingTimeColumnColors(i)) << ")\n";
    }
    out << "Elements: " << list.count() << "\n";
    for (int i = 0; i < list.count(); ++i) {
        const Element& e = list.elements(i);
        out << "  " << e.id() << ": " << e.caption() << " [" << elementKind(e) << "]"
            << " predecessor " << e.predecessorId();
        // Only elements that are not primary also print their combination second ID.
        if (!e.isPrimaryElement())
            out << ", second " << e.combinationSecondId();
        if (timeBased) {
            out << ", tipping years";
            for (int k = 0; k < list.tippingTimeValuesCount(); ++k)
                out << ' ' << e.tippingTimeValue(k);
        } else {
            out << ", tipping value " << number(e.tippingPointValue());
        }
        out << "\n";
    }
    out << "Scenarios: " << scenarios.scenarioCount() << "\n";
    for (int s = 0; s < scenarios.scenarioCount(); ++s) {
        out << "  " << s << ": " << scenarios.scenarioName(s) << " ("
            << colorToString(scenarios.scenarioColor(s)) << "), defined years";
        const auto years = definedYears(scenarios, s);
        // A scenario with no defined year prints none, so the line never ends bare.
        if (years.empty())
            out << " none";
        for (auto y : years)
            out << ' ' << y;
        out << "\n";
    }
}

int runInfo(const std::vector<std::string>& argsIn, std::ostream& out)
{
    auto args = argsIn;
    // The flag is taken out before the count is checked, so --json may stand before or after the
    // file.
    const bool json = takeFlag(args, "--json");
    expectArgumentCount(args, 1, 1);
    const auto project = openProject(args[0]);
    if (json)
        writeInfoJson(*project, args[0], out);
    else
        printInfoText(*project, args[0], out);
    return 0;
}

// Nothing is written to the output stream; warnings from opening go to standard error through
// openProject.
int runResave(const std::vector<std::string>& args, std::ostream&)
{
    expectArgumentCount(args, 2, 2);
    const auto project = openProject(args[0]);
    project->save(args[1]);
    return 0;
}

int runTippingYears(const std::vector<std::string>& args, std::ostream& out)
{
    expectArgumentCount(args, 1, 1);
    const auto project = openProject(args[0]);
    const ElementsList& list = project->elements();
    const ScenarioTable& scenarios = project->scenarios();
    // Column k stands for a scenario in a condition-based project and for a tipping-time column in
    // a time-based one; timeColumnName and calculatedTippingTimeValue take the same k.
    const int columns = timeColumnCount(*project);
    // Named after the scenario or tipping-time column, so a script can join by name; the
    // positions stay those of earlier versions.
    out << "ID,Caption";
    for (int k = 0; k < columns; ++k) {
        const std::string name = timeColumnName(*project, k);
        // Each column adds one pair of headers and, below, one pair of values per element in the
        // same order. Names and captions are quoted only when they need it; IDs and years are
        // written as plain numbers.
        out << ',' << csvField("Tipping year (" + name + ")") << ','
            << csvField("Start year (" + name + ")");
    }
    out << "\n";
    for (int i = 0; i < list.count(); ++i) {
        const Element& e = list.elements(i);
        out << e.id() << ',' << csvField(e.caption());
        for (int k = 0; k < columns; ++k)
            out << ',' << e.calculatedTippingTimeValue(scenarios, k) << ','
                << e.calculatedStartTippingTimeValue(scenarios, k);
        out << "\n";
    }
    return 0;
}

int runYearOfValue(const std::vector<std::string>& args, std::ostream& out)
{
    // The count is checked before the project is opened, so a call without a value fails without
    // reading the file.
    if (args.size() < 3)
        throw UsageError("Expected a file, a scenario index and at least one value.");
    const auto project = openProject(args[0]);
    if (project->elements().pathwayType() == PathwayType::TimeBased)
        throw UsageError("year-of-value needs a condition-based project: \"" + args[0] +
                         "\" is time based and has no scenario values to look up.");
    const ScenarioTable& scenarios = project->scenarios();
    const int scenario = parseIntegerArgument(args[1], "scenario index");
    // Indices count from 0: with 3 scenarios, only 0, 1 and 2 are accepted.
    if (scenario < 0 || scenario >= scenarios.scenarioCount())
        throw UsageError("Scenario index " + args[1] + " is out of range: the project has " +
                         std::to_string(scenarios.scenarioCount()) +
                         " scenario(s), indexed from 0.");
    std::vector<double> values;
    for (std::size_t i = 2; i < args.size(); ++i)
        values.push_back(parseNumberArgument(args[i], "value"));
    // A value the series never reaches is given the end year, as the table's lookup does; the
    // line says so, and so does the exit status, so that no script takes it for a tipping year.
    bool allReached = true;
    // Every value is printed even after one is not reached; the exit status then reports that at
    // least one failed.
    for (double v : values) {
        out << number(scenarios.yearOfValue(v, scenario));
        if (!scenarios.reachesValue(v, scenario)) {
            out << " not reached";
            allReached = false;
        }
        out << "\n";
    }
    return allReached ? 0 : ExitValueNotReached;
}

int runNew(const std::vector<std::string>& argsIn, std::ostream&)
{
    auto args = argsIn;
    std::string beginText;
    // The option and its value are removed first, so exactly two arguments must remain: the type
    // and the output path.
    const bool hasBegin = takeOption(args, "--begin-year", beginText);
    expectArgumentCount(args, 2, 2);
    PathwayType type;
    if (args[0] == "condition")
        type = PathwayType::ConditionBased;
    else if (args[0] == "time")
        type = PathwayType::TimeBased;
    else
        throw UsageError("Unknown project type '" + args[0] + "': use condition or time.");
    std::optional<std::int32_t> begin;
    if (hasBegin) {
        const int year = parseIntegerArgument(beginText, "begin year");
        // The range is checked before the type, so a year out of range is reported as such even
        // for a time-based project.
        if (year < -ProjectYears::MaxAbsYear || year > ProjectYears::MaxAbsYear)
            throw UsageError("The begin year must lie between " +
                             std::to_string(-ProjectYears::MaxAbsYear) + " and " +
                             std::to_string(ProjectYears::MaxAbsYear) + ".");
        if (type == PathwayType::TimeBased)
            throw UsageError("--begin-year applies to condition-based projects only: a time-based "
                             "project counts its years from 0.");
        begin = year;
    }
    const auto project = Project::newProject(type, begin);
    // A begin year at or after the end year a new project gets is refused before anything is
    // saved.
    if (project->beginYear() >= project->endYear())
        throw UsageError("The begin year " + beginText + " is not before the end year " +
                         std::to_string(project->endYear()) + " of a new project.");
    project->save(args[1]);
    return 0;
}

} // namespace

double parseNumberArgument(const std::string& text, const char* what)
{
    // NaN is the default for text that does not parse, so a NaN result is treated as not a number.
    const double v = fileTextToFloatDef(text, std::nan(""));
    if (std::isnan(v))
        throw UsageError("'" + text + "' is not a number (" + what + ").");
    return v;
}

int parseIntegerArgument(const std::string& text, const char* what)
{
    // Whatever parseFileInt rejects is reported as not a whole number.
    const auto v = parseFileInt(text);
    if (!v)
        throw UsageError("'" + text + "' is not a whole number (" + what + ").");
    return *v;
}

bool takeOption(std::vector<std::string>& args, const std::string& name, std::string& value)
{
    bool found = false;
    // Every occurrence of the option is removed together with its value. The index is not advanced
    // after an erase, because the next argument has moved into that position. For example, {a,
    // --x, 1, --x, 1} leaves {a} with value 1.
    for (std::size_t i = 0; i < args.size();) {
        if (args[i] != name) {
            ++i;
            continue;
        }
        if (i + 1 >= args.size())
            throw UsageError(name + " needs a value.");
        // A repeated option with another value is a slip in a script; neither value is the
        // obvious one to take.
        if (found && args[i + 1] != value)
            throw UsageError(name + " is given twice with different values ('" + value + "' and '" +
                             args[i + 1] + "').");
        value = args[i + 1];
        found = true;
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                   args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    }
    return found;
}

bool takeFlag(std::vector<std::string>& args, const std::string& name)
{
    const auto before = args.size();
    // Every copy of the flag is removed, so a repeated flag counts once.
    std::erase(args, name);
    return args.size() != before;
}

std::unique_ptr<Project> openProject(const std::string& path)
{
    auto project = Project::open(path);
    // Reader warnings go to standard error, so they never mix into what a command writes to its
    // output.
    for (const auto& w : project->warnings())
        std::cerr << "warning: " << w << "\n";
    return project;
}

void refuseToOverwrite(const std::string& projectPath, const std::string& outPath)
{
    std::error_code ec;
    // The error_code overload is used because an output file that does not exist yet gives false
    // here instead of throwing.
    if (std::filesystem::equivalent(projectPath, outPath, ec))
        throw UsageError("--out " + outPath + " is the project itself; name another file.");
}

void expectArgumentCount(const std::vector<std::string>& args, std::size_t min, std::size_t max)
{
    // This runs after a command has taken its known options out, so any argument left that begins
    // with two dashes is unknown. A single dash, as in -5, passes as an ordinary argument.
    for (const auto& a : args)
        if (a.size() > 1 && a[0] == '-' && a[1] == '-')
            throw UsageError("Unknown option " + a + ".");
    // Too few is checked before too many, so with min equal to max exactly that count is required.
    if (args.size() < min)
        throw UsageError("Too few arguments.");
    if (args.size() > max)
        throw UsageError("Too many arguments.");
}

const std::vector<Command>& commands()
{
    // Each entry holds the command name, its argument synopsis, its help text and the function
    // that runs it. Continuation lines of the help text are indented by six spaces.
    static const std::vector<Command> table{
        {"info", "FILE [--json]",
         "Project type, years, file version, every element (ID, caption, kind, predecessor,\n"
         "      combination second, tipping values) and every scenario (name, colour, defined\n"
         "      years). --json adds computed tipping years; its format is in the README.",
         runInfo},
        {"resave", "IN OUT",
         "Opens IN as the program does (rows of files older than version 1 are recomputed)\n"
         "      and saves it to OUT.",
         runResave},
        {"tipping-years", "FILE",
         "CSV of every element's tipping year and start year per scenario (condition based)\n"
         "      or tipping-time column (time based), headed \"Tipping year (NAME)\".",
         runTippingYears},
        {"year-of-value", "FILE SCENARIO VALUE...",
         "The fractional year in which scenario SCENARIO (0-based) reaches each VALUE, one\n"
         "      line each; a value not reached by the end year gives the end year followed by\n"
         "      \"not reached\" (exit status 3). Condition-based projects only.",
         runYearOfValue},
        {"cost-data", "FILE --element ID --column K --out PATH",
         "Writes the cost-benefit detail table of element ID to PATH, byte for byte as the\n"
         "      window exports that screen: year by year its costs, benefits and present values\n"
         "      under scenario K (condition based) or tipping-time column K (time based),\n"
         "      0-based, with that scenario's economic parameters.",
         runCostData},
        {"new", "condition|time OUT [--begin-year Y]",
         "Saves an empty project of that type as the program starts it; --begin-year replaces\n"
         "      the current year of a condition-based project and must lie before its end year.",
         runNew},
        {"render",
         "FILE --out PATH [--series K] [--highlight ID] [--scale N] [--monitoring]\n"
         "      [--tile]",
         "Draws the pathway map of FILE as a picture, PNG, EMF, SVG or PDF, or as an interactive\n"
         "      web page (.html), by the extension of PATH; --series picks the tipping-time\n"
         "      column of a time-based project (0-based), --highlight the element whose pathway\n"
         "      is highlighted, --scale draws a PNG N times the size of the drawing area (1 to\n"
         "      8), for print, --monitoring draws the decision points of the elements with a\n"
         "      lead time, --tile puts a PDF map larger than 200 inches on pages of at most 200\n"
         "      inches at its size, where it is otherwise drawn smaller on one. SVG, EMF and PDF\n"
         "      keep lines and text as such. Needs no display.",
         runRender},
        {"export",
         "table|elements|scenarios|scorecard|scenario-chart FILE --out PATH [--entered]\n"
         "      [--page a4|letter]",
         "Writes a view of FILE to PATH, byte for byte as the window exports it, as CSV (UTF-8\n"
         "      with byte-order mark, lines ended by CR LF). table: the action table, header row\n"
         "      first, every column including the costs and calculated costs, numbers with \".\".\n"
         "      elements: one row per element with every field, the sheet that import reads.\n"
         "      scenarios: the yearly values of every scenario, then their economic parameters;\n"
         "      with --entered only the values entered (the sheet that import gives back\n"
         "      unchanged).\n"
         "      scorecard: the scorecard in list order, as CSV or, by the extension of PATH, as a\n"
         "      PNG, EMF, SVG or PDF picture of the card; a PDF of a card taller than a page\n"
         "      goes on pages of A4 or Letter (--page; by default the paper of the locale),\n"
         "      the captions atop each.\n"
         "      scenario-chart: the scenario screen's chart, every scenario's curve with the\n"
         "      years it reaches each action's tipping condition (the action table's years), or\n"
         "      in a time-based project the tipping years per column; PNG, EMF, SVG or PDF by\n"
         "      the extension of PATH, 1000 x 600 pixels.",
         runExport},
        {"import", "[FILE] [--elements E.csv] [--scenarios S.csv] [--time-based] [--out OUT]",
         "Takes sheets in. Without FILE: a new project built from the elements sheet (and the\n"
         "      scenarios sheet, whose first and last years set the timeframe), condition based\n"
         "      or with --time-based time based, saved as OUT. With FILE: its elements and/or\n"
         "      scenarios replaced by the sheets', everything else kept, saved over FILE\n"
         "      (atomically) or as OUT. CSV with \",\" or \";\" (then with a decimal comma),\n"
         "      UTF-8 with or without byte-order mark. Every problem is named by file, row and\n"
         "      column (exit status 1), and then nothing is written.",
         runImport},
        {"monitoring", "FILE --out PATH",
         "Writes the monitoring plan of FILE to PATH as the window exports it (CSV, UTF-8 with\n"
         "      byte-order mark, CR LF): every element with a lead time, the earliest decision\n"
         "      first, with its decide-by year per scenario or tipping-time column (\"late\" when\n"
         "      it lies before the begin year, \"not needed\" when the element never starts), the\n"
         "      trigger values and the cautious trigger of a condition-based project.",
         runMonitoring},
    };
    return table;
}

} // namespace vantrel::cli
