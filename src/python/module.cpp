// SPDX-License-Identifier: GPL-3.0-or-later
// The vantrel module: projects loaded, changed, computed and drawn from Python by the program's
// own rules, for studies that run many projects.
// Python's headers first: they use a name ("slots") that Qt's headers define as a macro.
// clang-format off
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>
// clang-format on

#include "actions/addelement.h"
#include "costs/yearlyseries.h"
#include "edittext.h"
#include "elementcommands.h"
#include "exchange/importproblems.h"
#include "guiapplication.h"
#include "htmlmap.h"
#include "map/palette.h"
#include "mapexport.h"
#include "model/elementedits.h"
#include "model/filetext.h"
#include "model/typednumber.h"
#include "monitoring/decisionpoints.h"
#include "picturewriter.h"
#include "project/project.h"
#include "scenariocommands.h"
#include "scenarios/scenariotable.h"
#include "scriptproject.h"
#include "xml/xmldocument.h"

#include <clocale>
#include <cmath>
#include <filesystem>
#include <limits>

namespace py = pybind11;

namespace vantrel::python {
namespace {

using ProjectRef = std::shared_ptr<ScriptProject>;

/// Holds a project's lock. Waiting for it lets go of the interpreter lock, so that a thread
/// drawing a project never holds up threads that work on projects of their own. No Python code
/// runs and no Python object is made while it is held: arguments are read before, results
/// built after.
class Lock {
public:
    // The lock is tried first without touching the interpreter. Only when another thread holds it
    // does a thread that holds the interpreter lock let go while it waits. It takes the
    // interpreter lock back only after the project lock is held, which cannot deadlock because a
    // project-lock holder never waits for the interpreter. Callers that already released the
    // interpreter lock, as yearRows does, take the plain blocking branch.
    explicit Lock(std::mutex& mutex) : m_lock(mutex, std::defer_lock)
    {
        if (m_lock.try_lock())
            return;
        if (PyGILState_Check()) {
            py::gil_scoped_release release;
            m_lock.lock();
        } else {
            m_lock.lock();
        }
    }

private:
    // The lock is released when the Lock goes out of scope, including when an exception leaves it.
    std::unique_lock<std::mutex> m_lock;
};

// Both exception types are made in the module's init and stay null until then. Every function that
// uses them runs after the import.
PyObject* g_readWarning = nullptr;
PyObject* g_fileError = nullptr;

// Any type other than time-based is reported as "condition".
const char* kindName(PathwayType type)
{
    return type == PathwayType::TimeBased ? "time" : "condition";
}

// The path goes out in the narrow encoding the standard library gives for this platform.
std::string pathText(const std::filesystem::path& path)
{
    return path.string();
}

/// Reading warnings become Python warnings, which a script can log, filter or turn into errors.
void warnAbout(const std::vector<std::string>& warnings)
{
    // Each warning is raised on its own. When the script's warning filters turn ReadWarning into
    // an error, PyErr_WarnEx fails with that error set, and rethrowing it as error_already_set
    // hands it to Python unchanged, so load raises instead of returning.
    for (const std::string& warning : warnings)
        if (PyErr_WarnEx(g_readWarning, warning.c_str(), 2) < 0)
            throw py::error_already_set();
}

ProjectRef opened(std::unique_ptr<Project> project, std::optional<std::string> path)
{
    // The wrapper exists before any warning is raised. If a warning turns into an exception, the
    // shared pointer is dropped and the project is freed with it.
    auto result = std::make_shared<ScriptProject>(std::move(project), std::move(path));
    warnAbout(result->project().warnings());
    return result;
}

ProjectRef load(const std::filesystem::path& path)
{
    std::unique_ptr<Project> project;
    {
        // Only the reading itself runs without the interpreter lock. The path was converted to C++
        // before this point, and the result is wrapped after the lock is taken back.
        py::gil_scoped_release release;
        project = Project::open(pathText(path));
    }
    return opened(std::move(project), pathText(path));
}

ProjectRef fromBytes(const py::bytes& data, const std::string& name)
{
    // The bytes are copied out while the interpreter lock is held, because the Python object must
    // not be read once it is released.
    std::string bytes = data;
    std::unique_ptr<Project> project;
    {
        py::gil_scoped_release release;
        project = Project::openBytes(bytes, name);
    }
    return opened(std::move(project), std::nullopt);
}

// Declared ahead so that newProject can use it before its definition below.
std::int32_t wholeNumber(const py::handle& value, const std::string& field);

// Checks run in this order: begin_year must be a whole number, then the kind must be known, then
// begin_year must suit the kind and fit the range. For example, new("time", 2000) raises
// ValueError, and new("tide") raises ValueError naming the two kinds.
ProjectRef newProject(const std::string& kind, const py::object& beginYearArg)
{
    std::optional<std::int32_t> beginYear;
    if (!beginYearArg.is_none())
        beginYear = wholeNumber(beginYearArg, "begin_year");
    PathwayType type;
    if (kind == "condition")
        type = PathwayType::ConditionBased;
    else if (kind == "time")
        type = PathwayType::TimeBased;
    else
        throw py::value_error("Unknown project type '" + kind + "': use condition or time.");
    // A begin year is accepted only for condition-based projects. Without one, Project::newProject
    // chooses the first year itself.
    if (beginYear) {
        if (type == PathwayType::TimeBased)
            throw py::value_error("begin_year applies to condition-based projects only: a "
                                  "time-based project counts its years from 0.");
        if (*beginYear < -ProjectYears::MaxAbsYear || *beginYear > ProjectYears::MaxAbsYear)
            throw py::value_error("The begin year must lie between " +
                                  std::to_string(-ProjectYears::MaxAbsYear) + " and " +
                                  std::to_string(ProjectYears::MaxAbsYear) + ".");
    }
    auto project = Project::newProject(type, beginYear);
    // The end year is known only once the project has been made. A begin year at or past it is
    // refused, and the new project is discarded with the unique pointer.
    if (project->beginYear() >= project->endYear())
        throw py::value_error("The begin year " + std::to_string(project->beginYear()) +
                              " is not before the end year " + std::to_string(project->endYear()) +
                              " of a new project.");
    // A new project has nothing read from a file, so there are no warnings and it skips opened().
    return std::make_shared<ScriptProject>(std::move(project), std::nullopt);
}

// --- Values as Python sees them --------------------------------------------------------------

py::object link(std::int32_t id)
{
    // Negative IDs mean "no link" and reach Python as None.
    return id < 0 ? py::object(py::none()) : py::object(py::int_(id));
}

py::object optionalNumber(const std::optional<double>& value)
{
    // Values that are absent become None rather than NaN.
    return value ? py::object(py::float_(*value)) : py::object(py::none());
}

std::string colorText(Color color)
{
    return exchange::colourText(color);
}

Color colorOf(const std::string& text)
{
    // Only the #rrggbb form is accepted; anything else raises ValueError with the expected form.
    const auto color = exchange::colourOf(text);
    if (!color)
        throw py::value_error("\"" + text + "\" is not a colour: write it as #rrggbb.");
    return *color;
}

/// A number as the user would type it: the shortest text that reads back as the same number,
/// so that the typed-number rule sees exactly the script's value.
std::string typedText(const py::handle& value, const std::string& field)
{
    // bool is tested first because Python's bool is a subclass of int. Without this test, True
    // would pass as a number and be written "True".
    if (py::isinstance<py::bool_>(value) ||
        !(py::isinstance<py::int_>(value) || py::isinstance<py::float_>(value)))
        throw py::type_error(field + " takes a number, not " +
                             std::string(py::str(py::type::of(value).attr("__name__"))) + ".");
    // An int keeps its exact decimal digits, so 3 becomes "3", and an int too large for a double
    // is not rounded here. A float becomes its shortest round-trip text, so 1.2 becomes "1.2" and
    // not "1.19999…".
    if (py::isinstance<py::int_>(value))
        return std::string(py::str(value));
    return shortestDoubleText(value.cast<double>());
}

std::int32_t wholeNumber(const py::handle& value, const std::string& field)
{
    // A float such as 3.0 is refused, as is True, so a whole number must be a Python int.
    if (py::isinstance<py::bool_>(value) || !py::isinstance<py::int_>(value))
        throw py::type_error(field + " takes a whole number.");
    int overflow = 0;
    // The overflow flag catches ints beyond long long, and the comparisons catch those beyond
    // int32. For example, 2**31 raises ValueError, and so does 10**30.
    const long long number = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
    if (overflow != 0 || number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max())
        throw py::value_error(field + ": " + std::string(py::str(value)) +
                              " is beyond what a project file holds.");
    return static_cast<std::int32_t>(number);
}

/// Refuses text holding characters a project file cannot keep (control characters other than
/// tab, line feed and carriage return, U+FFFE and U+FFFF), as the window's text fields do.
std::string fileText(const py::handle& value, const std::string& field)
{
    // The text is checked as UTF-8 bytes. A control character is a single byte below 0x20, and
    // tab, line feed and carriage return are allowed.
    if (!py::isinstance<py::str>(value))
        throw py::type_error(field + " takes a text.");
    std::string text = value.cast<std::string>();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool control = c < 0x20 && c != '\t' && c != '\n' && c != '\r';
        // U+FFFE and U+FFFF are EF BF BE and EF BF BF in UTF-8, and masking the third byte with
        // 0xFE matches both. Other multibyte characters never start with EF BF followed by BE or
        // BF, so they pass.
        const bool nonCharacter = c == 0xEF && i + 2 < text.size() &&
                                  static_cast<unsigned char>(text[i + 1]) == 0xBF &&
                                  (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE;
        if (control || nonCharacter)
            throw py::value_error(field + ": the text holds a character that a project file "
                                          "cannot keep (a control character).");
    }
    return text;
}

/// A tipping year the script gives: a number that rounds to a year a project file holds.
std::string yearText(const py::handle& value, const std::string& field)
{
    // typedText runs first, so a value that is not a number raises TypeError before the cast to
    // double.
    const std::string text = typedText(value, field);
    const double year = value.cast<double>();
    // The test is written as a negation so that NaN, which fails every comparison, is refused,
    // along with the infinities. The bounds allow any value that rounds into int32: 2147483647.4
    // is accepted, 2147483647.5 is refused.
    if (!(year > std::numeric_limits<std::int32_t>::min() - 0.5 &&
          year < std::numeric_limits<std::int32_t>::max() + 0.5))
        throw py::value_error(field + ": " + text + " is beyond what a project file holds.");
    return text;
}

/// The script's keyword arguments as edits, in the order given.
std::vector<ScriptEdit> scriptEdits(const py::dict& fields)
{
    // Python keeps keyword arguments in the order given, so the edits follow that order. Every
    // field is converted and type-checked here, before any lock is taken, and one bad field stops
    // the whole call with nothing changed.
    std::vector<ScriptEdit> edits;
    for (const auto& [key, value] : fields) {
        const std::string name = py::str(key);
        if (name == "caption") {
            edits.push_back({name, fileText(value, name), {}, -1});
        } else if (name == "kind") {
            // kind is taken through str(), so a non-text value is compared by its text and refused
            // unless it reads "combine" or "sequence".
            const std::string kind = py::str(value);
            if (kind != "combine" && kind != "sequence")
                throw py::value_error("kind is \"combine\" or \"sequence\", not \"" + kind + "\".");
            // Each field except the tipping years yields one edit with column -1, meaning it
            // belongs to no column.
            edits.push_back({name, kind == "combine" ? CombineText : SequenceText, {}, -1});
        } else if (name == "tipping_years") {
            // A list gives the years of the columns in order, a dict those of some columns.
            // Each year is read as it comes, so that any iterable will do.
            if (py::isinstance<py::dict>(value)) {
                // Dict keys become column numbers through wholeNumber, so {1: 2040} gives one
                // tipping_year edit for column 1 and leaves the other columns alone.
                for (const auto& [column, year] : value.cast<py::dict>())
                    edits.push_back({"tipping_year",
                                     yearText(year, name),
                                     {},
                                     wholeNumber(column, "a tipping-time column")});
            } else if (py::isinstance<py::iterable>(value) && !py::isinstance<py::str>(value)) {
                // Columns are counted from 0 in iteration order, so [2030, 2045] sets columns 0
                // and 1. A str is excluded because it would iterate as characters.
                int column = 0;
                for (const auto& year : value)
                    edits.push_back({"tipping_year", yearText(year, name), {}, column++});
            } else {
                throw py::type_error("tipping_years takes a list of years, one per tipping-time "
                                     "column, or a dict {column: year}.");
            }
        } else if (name == "tipping_point" || name == "initial_costs" || name == "transfer_costs" ||
                   name == "recurrent_costs" || name == "co_benefits" || name == "lead_time" ||
                   name == "row") {
            // These fields go on as typed text; checkedEdits judges them against the element by
            // the typed-number rule.
            edits.push_back({name, typedText(value, name), {}, -1});
        } else if (name == "color") {
            // The colour is taken through str() and must read as #rrggbb.
            edits.push_back({name, {}, FieldValue(colorOf(py::str(value))), -1});
        } else if (name == "dimmed") {
            // Only a real bool is accepted, so 1 and 0 raise TypeError.
            if (!py::isinstance<py::bool_>(value))
                throw py::type_error("dimmed takes True or False.");
            edits.push_back({name, {}, FieldValue(value.cast<bool>()), -1});
        } else if (name == "shift_x" || name == "shift_y") {
            const std::int32_t shift = wholeNumber(value, name);
            // Shifts are whole pixels within ±MaxCoordinate, checked here, before any edit is
            // made.
            if (shift < -PathwayGraphics::MaxCoordinate || shift > PathwayGraphics::MaxCoordinate)
                throw py::value_error(name + ": a shift lies within " +
                                      std::to_string(PathwayGraphics::MaxCoordinate) +
                                      " pixels either way.");
            edits.push_back({name, {}, FieldValue(shift), -1});
        } else {
            // An unknown name raises TypeError, as an unexpected keyword does in Python.
            throw py::type_error("An element has no field \"" + name +
                                 "\" that a script can set; see help(vantrel.Element).");
        }
    }
    return edits;
}

// --- Editing ---------------------------------------------------------------------------------

std::int32_t idArg(const py::handle& value, const char* what = "an element ID")
{
    // Element IDs are whole numbers within int32; an ID that names no element is found only under
    // the lock, when the element is looked up.
    return wholeNumber(value, what);
}

void setElement(ScriptProject& sp, const py::object& idValue, const py::kwargs& fields)
{
    const std::int32_t id = idArg(idValue);
    // Parsed before the lock, so that no Python object is touched while the project is locked.
    const std::vector<ScriptEdit> requested = scriptEdits(fields);
    const Lock lock(sp.mutex());
    const Element& element = sp.element(id);
    // checkedEdits judges each requested edit against the element as it is now.
    const auto edits = checkedEdits(element, requested);
    // When checking leaves nothing to change, no step is pushed and the undo history stays as it
    // was.
    if (edits.empty())
        return;
    // The step's undo text is built from the element and its edits. When create yields nothing,
    // the project is left unchanged.
    const QString text = editText(element, edits);
    if (auto* command = SetElementFieldsCommand::create(sp.session(), elementId(id), edits, text))
        sp.session().push(command);
}

/// Pushes an add command and returns the added element's ID.
std::int32_t pushAdd(ScriptProject& sp, AddElementCommand* command)
{
    // Whether the push took effect is read from the undo stack's index: a push that adds no step
    // leaves the index where it was, and that is reported as a refusal.
    const int before = sp.session().undoStack().index();
    sp.session().push(command);
    if (sp.session().undoStack().index() == before)
        throw EditRefused("Nothing was added.");
    // The element's ID is read from the command after it has run.
    return toInt(command->elementId());
}

double checkedNumber(const py::handle& value, const std::string& field)
{
    // The number goes through its shortest text, so a script's value meets exactly the rule the
    // user's typing meets. A refusal becomes EditRefused, which the translator raises as
    // ValueError.
    const TypedNumber number = parseTypedNumber(typedText(value, field));
    if (!number.value)
        throw EditRefused(field + ": " + number.refusal);
    return *number.value;
}

std::int32_t checkedLeadTime(const py::handle& value)
{
    const std::int32_t years = wholeNumber(value, "lead_time");
    // Both ends are included: 0 and MaxLeadTime are accepted, -1 is refused.
    if (years < 0 || years > Element::MaxLeadTime)
        throw EditRefused("A lead time is a whole number of years from 0 to " +
                          std::to_string(Element::MaxLeadTime) + ".");
    return years;
}

std::int64_t graphHeight(const Project& project)
{
    // The map's height for the project's type and scenario count, clamped to the coordinate range;
    // the add functions pass it to the new element.
    return clampCoordinate(project.graphics().graphHeightFor(project.elements().pathwayType(),
                                                             project.scenarios().scenarioCount()));
}

// Every argument is converted and checked before the lock; only the parts that need the project,
// such as the predecessor and the tipping range, are worked out under it.
std::int32_t addAction(ScriptProject& sp, const py::object& captionArg, const py::object& tipping,
                       const py::object& colorArg, const py::object& initial,
                       const py::object& recurrent, const py::object& predecessorArg,
                       const py::object& leadTime)
{
    addelement::NewAction action;
    action.caption = fileText(captionArg, "caption");
    std::optional<double> tippingValue;
    if (!tipping.is_none())
        tippingValue = checkedNumber(tipping, "tipping_point");
    action.initialCosts = checkedNumber(initial, "initial_costs");
    action.recurrentCosts = checkedNumber(recurrent, "recurrent_costs");
    action.leadTime = checkedLeadTime(leadTime);
    std::optional<Color> color;
    if (!colorArg.is_none())
        color = colorOf(py::str(colorArg));
    std::optional<std::int32_t> predecessor;
    if (!predecessorArg.is_none())
        predecessor = idArg(predecessorArg);

    const Lock lock(sp.mutex());
    const Project& project = sp.project();
    const ElementsList& list = project.elements();
    // As the dialog: after the current situation unless told otherwise, tipping no earlier
    // than what it follows.
    const Element* after = predecessor ? &sp.element(*predecessor) : list.currentElement();
    const addelement::TippingPointField field = addelement::tippingPointFieldOnShow(after);
    // A tipping_point left as None takes the value the dialog would show for this predecessor,
    // which always lies inside the bounds checked next.
    action.tippingValue = tippingValue.value_or(field.value);
    if (action.tippingValue < field.lowerBound || action.tippingValue > field.upperBound)
        throw EditRefused("tipping_point: " + shortestDoubleText(action.tippingValue) +
                          " lies outside " + shortestDoubleText(field.lowerBound) + " to " +
                          shortestDoubleText(field.upperBound) +
                          ": an action tips no earlier than what it follows.");
    // The first colour-blind-safe colour no action uses yet, as the window offers; a script
    // gets the same colours on every run, so black once the palette is taken.
    action.color = color ? *color : firstUnusedPaletteColor(list).value_or(colors::Black);
    // When there is no predecessor element, ElementId::None is captured.
    const ElementId predecessorId = after ? vantrel::idOf(*after) : ElementId::None;
    const std::int64_t height = graphHeight(project);
    // The lambda keeps IDs and the height by value and finds the predecessor in the project each
    // time the command runs, so it holds no element pointer across undo and redo. It is mutable
    // because it writes the predecessor into its own copy of the action.
    auto* command = new AddElementCommand(
        sp.session(),
        [action, predecessorId, height](Project& p) mutable -> Element* {
            action.predecessor = p.elements().findElement(predecessorId);
            return &addelement::addAction(p.elements(), action, height);
        },
        QStringLiteral("Add %1").arg(QString::fromStdString(action.caption)));
    return pushAdd(sp, command);
}

std::int32_t addPathway(ScriptProject& sp, const py::object& firstArg, const py::object& secondArg,
                        const std::string& kind, const py::object& tipping,
                        const py::object& initial, const py::object& transfer,
                        const py::object& recurrent, const py::object& leadTime)
{
    // The IDs and the kind are checked before the numbers, so an unknown kind raises ValueError
    // before any cost is read.
    const std::int32_t firstId = idArg(firstArg, "first");
    const std::int32_t secondId = idArg(secondArg, "second");
    if (kind != "combine" && kind != "sequence")
        throw py::value_error("kind is \"combine\" or \"sequence\", not \"" + kind + "\".");
    // A None argument becomes an empty optional, which means "take the dialog's proposal"; any
    // other value must pass the typed-number rule.
    const auto numberOr = [](const py::object& value, const char* field) {
        return value.is_none() ? std::nullopt : std::optional(checkedNumber(value, field));
    };
    const auto tippingValue = numberOr(tipping, "tipping_point");
    const auto initialCosts = numberOr(initial, "initial_costs");
    const auto transferCosts = numberOr(transfer, "transfer_costs");
    const auto recurrentCosts = numberOr(recurrent, "recurrent_costs");
    const std::int32_t lead = checkedLeadTime(leadTime);

    const Lock lock(sp.mutex());
    const ElementsList& list = sp.project().elements();
    const Element& first = sp.element(firstId);
    const Element& second = sp.element(secondId);
    // The two elements must be different and neither may be the current situation, as the pathway
    // dialog requires.
    if (!addelement::isAllowedPathway(list, &first, &second))
        throw EditRefused("A pathway joins two different elements, neither of them the current "
                          "situation.");
    // Fields not given take what the pathway dialog proposes for this choice.
    const addelement::PathwayFields proposed = addelement::pathwayFields(list, &first, &second);
    addelement::NewPathway pathway;
    pathway.combination = kind == "combine" ? CombinationType::Combine : CombinationType::Sequence;
    pathway.tippingValue = tippingValue.value_or(proposed.tippingValue);
    pathway.initialCosts = initialCosts.value_or(proposed.initialCosts);
    pathway.transferCosts = transferCosts.value_or(proposed.transferCosts);
    pathway.recurrentCosts = recurrentCosts.value_or(proposed.recurrentCosts);
    pathway.leadTime = lead;
    const std::int64_t height = graphHeight(sp.project());
    const ElementId a = vantrel::idOf(first);
    const ElementId b = vantrel::idOf(second);
    // As with add_action, the command keeps IDs and resolves both elements in the project each
    // time it runs.
    auto* command = new AddElementCommand(
        sp.session(),
        [pathway, a, b, height](Project& p) mutable -> Element* {
            pathway.first = p.elements().findElement(a);
            pathway.second = p.elements().findElement(b);
            return addelement::addPathway(p.elements(), pathway, height);
        },
        QStringLiteral("Add %1").arg(
            QString::fromStdString(addelement::pathwayCaption(first, second))));
    return pushAdd(sp, command);
}

void removeElement(ScriptProject& sp, const py::object& idValue)
{
    // The refusals below are raised as EditRefused before any command is made, so a refused delete
    // leaves the history untouched.
    const std::int32_t id = idArg(idValue);
    const Lock lock(sp.mutex());
    const Element& element = sp.element(id);
    if (&element == sp.project().elements().currentElement())
        throw EditRefused("The current situation cannot be deleted.");
    // An element that others follow or continue must be deleted after them. The count is taken
    // from the element itself.
    if (const int count = element.dependencyCount(); count > 0)
        throw EditRefused("\"" + element.caption() +
                          "\" cannot be deleted: " + std::to_string(count) +
                          " element(s) follow or continue it. Delete those first.");
    auto* command =
        RemoveElementCommand::create(sp.session(), vantrel::idOf(element),
                                     QStringLiteral("Delete %1").arg(elementLabel(element)));
    // A null command means there was nothing to delete, and nothing is pushed.
    if (command)
        sp.session().push(command);
}

/// Pushes a command a factory made, or raises its refusal; returns whether a step was taken.
template <class Command> bool pushOrRefuse(ScriptProject& sp, CommandOrRefusal<Command> made)
{
    // A refusal raises its message. A factory that made nothing returns false without pushing.
    // Otherwise the session takes ownership of the command.
    if (made.refused())
        throw EditRefused(made.refusal.toStdString());
    if (!made.command)
        return false;
    sp.session().push(made.command.release());
    return true;
}

int addScenario(ScriptProject& sp, const py::object& nameArg, const py::object& values,
                const std::string& color, const py::object& discountRate,
                const py::object& growthRate, const py::object& factorInitial,
                const py::object& factorTransfer, const py::object& factorRecurrent)
{
    ScenarioTable::ScenarioSettings settings;
    settings.name = fileText(nameArg, "name");
    settings.color = colorOf(color);
    // The argument order matches the index order of ScenarioTable's parameters, which the Scenario
    // properties read back as indices 0 to 4.
    const py::object* parameters[] = {&discountRate, &growthRate, &factorInitial, &factorTransfer,
                                      &factorRecurrent};
    const char* names[] = {"discount_rate", "growth_rate", "factor_initial_costs",
                           "factor_transfer_costs", "factor_recurrent_costs"};
    for (std::size_t i = 0; i < std::size(parameters); ++i)
        settings.parameters[i] = checkedNumber(*parameters[i], names[i]);
    // The dialog's value list, the begin year first: a dict {year: value} or (year, value) pairs.
    std::vector<std::pair<std::int32_t, py::object>> pairs;
    // A dict is read through its items(); any other iterable must yield two-item sequences
    // directly.
    const py::object items =
        py::isinstance<py::dict>(values) ? values.attr("items")() : py::object(values);
    for (const auto& item : items) {
        if (!py::isinstance<py::sequence>(item) || py::len(item) != 2)
            throw py::type_error("values are (year, value) pairs or a dict {year: value}.");
        const auto pair = py::reinterpret_borrow<py::sequence>(item);
        // The year must be a whole number; the value is kept as a Python object and converted only
        // after sorting.
        pairs.emplace_back(wholeNumber(pair[0], "a scenario year"), py::object(pair[1]));
    }
    // The stable sort lets a script give years in any order. {2050: 1.0, 2020: 0.2} becomes the
    // rows "2020" "0.2" then "2050" "1.0". Equal years keep their given order and are left to the
    // command's check.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    ScenarioValueList rows;
    for (const auto& [year, value] : pairs)
        rows.push_back({std::to_string(year), typedText(value, "a scenario value")});
    const Lock lock(sp.mutex());
    // Time-based projects are refused under the lock, after all the arguments have been read.
    if (sp.project().elements().pathwayType() == PathwayType::TimeBased)
        throw EditRefused("The scenarios of a time-based project are its tipping-time columns: "
                          "add one with add_time_column.");
    pushOrRefuse(sp, AddScenarioCommand::create(sp.session(), settings, rows));
    // The index of the table's last scenario, which is where the new scenario sits.
    return sp.project().scenarios().scenarioCount() - 1;
}

int addTimeColumn(ScriptProject& sp, const py::object& nameArg)
{
    const std::string name = fileText(nameArg, "name");
    const Lock lock(sp.mutex());
    // Columns are added at the end, so the new one has index count - 1.
    pushOrRefuse(sp, AddTimeColumnCommand::create(sp.session(), name));
    return sp.project().elements().tippingTimeValuesCount() - 1;
}

bool undo(ScriptProject& sp)
{
    const Lock lock(sp.mutex());
    // An empty undo stack gives False instead of raising.
    if (!sp.session().undoStack().canUndo())
        return false;
    sp.session().undoStack().undo();
    return true;
}

bool redo(ScriptProject& sp)
{
    const Lock lock(sp.mutex());
    if (!sp.session().undoStack().canRedo())
        return false;
    sp.session().undoStack().redo();
    return true;
}

// --- Results as lists of dicts ---------------------------------------------------------------

/// Keys made once: building thousands of rows should cost no more than filling them.
struct Keys {
    // Each py::str is made once and shared, so building thousands of rows reuses keys instead of
    // converting the same texts again.
    py::str id{"id"}, caption{"caption"}, column{"column"}, name{"name"};
    py::str tippingYear{"tipping_year"}, startYear{"start_year"};
};

const Keys& keys()
{
    // The object is made on first use, while the interpreter lock is held, and never destroyed, so
    // no Python string is released at process exit after the interpreter has gone.
    static const Keys* const k = new Keys();
    return *k;
}

void put(const py::dict& row, const py::str& key, const py::object& value)
{
    // PyDict_SetItem does not take over the references it is given, so both key and value stay
    // owned by the caller's objects. A failure raises the Python error it set.
    if (PyDict_SetItem(row.ptr(), key.ptr(), value.ptr()) < 0)
        throw py::error_already_set();
}

/// Every element's year under every time column: the tipping year, or with `start` the year
/// it starts, one row per element and column.
py::list yearRows(ScriptProject& sp, bool start)
{
    // Plain C++ results gathered while the interpreter is released. The Python rows are built from
    // them afterwards.
    struct Computed {
        std::vector<std::string> names;
        std::vector<std::pair<std::int32_t, std::string>> elements;
        std::vector<std::int32_t> years;
    } c;
    {
        // The interpreter lock is released before the project lock is taken, so the Lock takes its
        // plain blocking branch and other threads run Python meanwhile.
        py::gil_scoped_release release;
        const Lock lock(sp.mutex());
        const Project& p = sp.project();
        const ElementsList& list = p.elements();
        const int columns = timeColumnCount(p);
        for (int k = 0; k < columns; ++k)
            c.names.push_back(timeColumnName(p, k));
        c.elements.reserve(static_cast<std::size_t>(list.count()));
        // years holds one value per element and column, element by element, so element i's year in
        // column k sits at i * columns + k.
        c.years.reserve(static_cast<std::size_t>(list.count()) * c.names.size());
        for (int i = 0; i < list.count(); ++i) {
            const Element& e = list.elements(i);
            c.elements.emplace_back(e.id(), e.caption());
            for (int k = 0; k < columns; ++k)
                c.years.push_back(start ? e.calculatedStartTippingTimeValue(p.scenarios(), k)
                                        : e.calculatedTippingTimeValue(p.scenarios(), k));
        }
    }
    const Keys& k = keys();
    const py::str& yearKey = start ? k.startYear : k.tippingYear;
    // Column names and numbers become Python objects once each, not once per element.
    std::vector<py::str> names(c.names.begin(), c.names.end());
    std::vector<py::int_> columns;
    for (std::size_t i = 0; i < names.size(); ++i)
        columns.emplace_back(i);
    // The list is made at its final size, and each slot is filled exactly once by PyList_SET_ITEM.
    // That call takes over the reference, which is why the dict is released to it. For 3 elements
    // and 2 columns there are 6 rows, and element 1 under column 0 lands at n = 2.
    py::list rows(c.elements.size() * names.size());
    std::size_t n = 0;
    for (std::size_t i = 0; i < c.elements.size(); ++i) {
        const py::int_ id(c.elements[i].first);
        const py::str caption(c.elements[i].second);
        for (std::size_t col = 0; col < names.size(); ++col, ++n) {
            py::dict row;
            put(row, k.id, id);
            put(row, k.caption, caption);
            put(row, k.column, columns[col]);
            put(row, k.name, names[col]);
            put(row, yearKey, py::int_(c.years[n]));
            PyList_SET_ITEM(rows.ptr(), static_cast<Py_ssize_t>(n), row.release().ptr());
        }
    }
    return rows;
}

void checkColumn(const Project& project, int column)
{
    const int columns = timeColumnCount(project);
    // Columns count from 0. For a project with 2 scenarios, column 2 raises IndexError, and the
    // message names scenarios or tipping-time columns according to the project's type.
    if (column < 0 || column >= columns)
        throw py::index_error("column " + std::to_string(column) +
                              " is out of range: the project has " + std::to_string(columns) +
                              (project.elements().pathwayType() == PathwayType::TimeBased
                                   ? " tipping-time column(s)"
                                   : " scenario(s)") +
                              ", indexed from 0.");
}

py::list costData(ScriptProject& sp, const py::object& idValue, const py::object& columnArg)
{
    const std::int32_t id = idArg(idValue, "element_id");
    // The column is checked against the project only under the lock, since the column count can
    // change between calls.
    const int column = wholeNumber(columnArg, "column");
    std::vector<YearlyValues> series;
    bool conditionBased = true;
    {
        py::gil_scoped_release release;
        const Lock lock(sp.mutex());
        const Project& p = sp.project();
        const Element& element = sp.element(id);
        checkColumn(p, column);
        conditionBased = p.elements().pathwayType() == PathwayType::ConditionBased;
        // The series is copied out, so the rows below are built without the project lock.
        series = yearlySeries(p, element, column);
    }
    py::list rows;
    for (const YearlyValues& v : series) {
        py::dict row;
        row["year"] = v.year;
        // For a time-based project the condition fields are None, not zero.
        row["condition"] = conditionBased ? py::object(py::float_(v.condition)) : py::none();
        row["condition_delta"] =
            conditionBased ? py::object(py::float_(v.conditionDelta)) : py::none();
        row["initial"] = v.initial;
        row["transfer"] = v.transfer;
        row["recurrent"] = v.recurrent;
        row["costs"] = v.costs;
        row["cum_costs"] = v.cumCosts;
        row["pv_costs"] = v.pvCosts;
        row["direct"] = v.direct;
        row["benefits"] = v.benefits;
        row["cum_benefits"] = v.cumBenefits;
        row["pv_benefits"] = v.pvBenefits;
        row["net"] = v.net;
        row["cum_net"] = v.cumNet;
        row["pv_net"] = v.pvNet;
        rows.append(row);
    }
    return rows;
}

const char* stateText(monitoring::DecisionState state)
{
    // NotNeeded, and any value outside the cases, gives "not needed".
    switch (state) {
    case monitoring::DecisionState::OnTime:
        return "on time";
    case monitoring::DecisionState::Late:
        return "late";
    case monitoring::DecisionState::NotNeeded:
        break;
    }
    return "not needed";
}

py::list monitoringPlan(ScriptProject& sp)
{
    struct Row {
        std::int32_t id = 0;
        std::string caption;
        std::optional<std::int32_t> follows;
        std::int32_t leadTime = 0;
        std::optional<std::size_t> column;
        std::string name;
        monitoring::DecisionPoint point;
        std::optional<double> cautious;
        bool late = false;
    };
    std::vector<Row> computed;
    std::string signpost;
    {
        // The interpreter lock is kept here, so only contention for the project lock releases it
        // while waiting.
        const Lock lock(sp.mutex());
        const Project& p = sp.project();
        const bool condition = p.elements().pathwayType() == PathwayType::ConditionBased;
        // For a condition-based project the signpost is the map's x-axis title; for a time-based
        // one it is "Year".
        signpost = condition ? p.graphics().xAxisTitle() : "Year";
        for (const monitoring::PlanRow& r : monitoring::monitoringPlan(p)) {
            // The row is filled once per plan entry and copied for each decision point; the loop
            // changes only the column, its name and the point.
            Row row{r.element->id(),
                    r.element->caption(),
                    r.follows ? std::optional(r.follows->id()) : std::nullopt,
                    r.element->leadTime(),
                    std::nullopt,
                    std::string(),
                    {},
                    r.cautious,
                    r.late};
            // Without scenarios or columns the element is still in the plan, with no year.
            if (r.points.empty())
                computed.push_back(row);
            // Element k's point belongs to time column k, so each point gets that column's index
            // and name.
            for (std::size_t k = 0; k < r.points.size(); ++k) {
                row.column = k;
                row.name = timeColumnName(p, static_cast<int>(k));
                row.point = r.points[k];
                computed.push_back(row);
            }
        }
    }
    py::list rows;
    for (const Row& r : computed) {
        // Start year and decide-by year are given only for a row with a column whose state is not
        // "not needed"; state itself is None only for a row without a column.
        const bool needed = r.column && r.point.state != monitoring::DecisionState::NotNeeded;
        py::dict row;
        row["id"] = r.id;
        row["caption"] = r.caption;
        row["follows"] = r.follows ? py::object(py::int_(*r.follows)) : py::none();
        row["signpost"] = signpost;
        row["lead_time"] = r.leadTime;
        row["column"] = r.column ? py::object(py::int_(*r.column)) : py::none();
        row["name"] = r.column ? py::object(py::str(r.name)) : py::none();
        row["state"] = r.column ? py::object(py::str(stateText(r.point.state))) : py::none();
        row["start_year"] = needed ? py::object(py::int_(r.point.startYear)) : py::none();
        row["decide_by"] = needed ? py::object(py::int_(r.point.decideBy)) : py::none();
        row["trigger"] = optionalNumber(r.point.trigger);
        row["cautious_trigger"] = optionalNumber(r.cautious);
        row["late"] = r.late;
        rows.append(row);
    }
    return rows;
}

// --- Drawing ---------------------------------------------------------------------------------

void render(ScriptProject& sp, const std::filesystem::path& pathArg, const py::object& scaleArg,
            const py::object& seriesArg, const py::object& highlightArg, bool decisions, bool tile)
{
    // Scale and series are checked as whole numbers before anything else; their ranges are checked
    // by the map requests below.
    const int scale = wholeNumber(scaleArg, "scale");
    const int series = wholeNumber(seriesArg, "series");
    std::optional<std::int32_t> highlightId;
    if (!highlightArg.is_none())
        highlightId = idArg(highlightArg, "highlight");
    const std::string path = pathText(pathArg);
    // A script's mistakes are Python's exceptions: a column beyond the project's an IndexError.
    const auto request = [](const auto& check) {
        try {
            return check();
        } catch (const MapRequestError& e) {
            if (e.isColumn())
                throw py::index_error(e.what());
            throw py::value_error(e.what());
        }
    };
    // The file kind is decided from the path's extension and the scale before the lock is taken. A
    // scale of 1 is passed as "none given".
    const MapFileKind kind = request([&] {
        return checkMapFile(path, scale == 1 ? std::nullopt : std::optional(scale), tile, "");
    });
    // Tiling splits a large PDF map over pages; otherwise it is shrunk to fit one page.
    const PdfPages pages = tile ? PdfPages::Tiled : PdfPages::ScaledToOnePage;
    std::optional<std::string> note;
    {
        py::gil_scoped_release release;
        const Lock lock(sp.mutex());
        const Project& project = sp.project();
        request([&] {
            // The series is checked under the lock against the project's elements, with 0 meaning
            // no series was given.
            checkMapSeries(project.elements(), series == 0 ? std::nullopt : std::optional(series),
                           "", "this one");
        });
        ElementId highlight = ElementId::None;
        if (highlightId)
            highlight = idOf(sp.element(*highlightId));
        // Numbers on the map keep "." as decimal point whatever the machine's language, so that
        // a script's pictures are the same everywhere.
        if (kind.webPage) {
            // A web page is titled after the project's own file when it has one, otherwise after
            // the output file's name.
            const std::string title = sp.path() ? std::filesystem::path(*sp.path()).stem().string()
                                                : pathArg.stem().string();
            saveMapHtml(project, path, title, series, highlight, decisions);
        } else {
            saveMap(project, path, kind.format, series, highlight, scale, decisions, pages);
            // Only a PDF can get a note, and only the function that drew it can say what became of
            // its size.
            if (kind.format == PictureFormat::Pdf)
                note = mapPdfNote(project, pages);
        }
    }
    // A map drawn smaller, or on several pages, to fit a PDF page: the script is told, as the
    // command line tells its user.
    if (note && PyErr_WarnEx(PyExc_UserWarning, note->c_str(), 2) < 0)
        throw py::error_already_set();
}

// --- Element and scenario views --------------------------------------------------------------

/// An element of a project, named by its ID: reading a field reads the project as it is now,
/// and setting one is a checked step of the project's history.
struct ElementView {
    // The shared pointer keeps the project alive for as long as any view of it exists.
    ProjectRef project;
    // Only the ID is kept, so a deleted element makes every later read of the view fail.
    std::int32_t id;

    // The function runs under the project lock and must make no Python object; its plain result is
    // returned once the lock is released.
    template <typename F> auto read(F f) const
    {
        const Lock lock(project->mutex());
        return f(project->element(id));
    }
    /// One field, read under the lock and made a Python value after it.
    py::object field(const char* name) const;
};

/// A scenario as it was when asked for.
struct ScenarioView {
    // A copy made under the lock, so later changes to the project do not alter a Scenario already
    // handed out.
    std::string name;
    std::optional<std::string> color;
    ScenarioTable::Parameters parameters{};
    std::vector<std::int32_t> years;
    std::vector<double> values;
    // Runs in parallel with years and values, one entry per year that has a value.
    std::vector<bool> defined;
};

std::vector<ScenarioView> scenarios(const ScriptProject& sp)
{
    const Lock lock(sp.mutex());
    const ScenarioTable& table = sp.project().scenarios();
    std::vector<ScenarioView> result;
    // Scenarios keep the table's order, so list index s is scenario s.
    for (int s = 0; s < table.scenarioCount(); ++s) {
        ScenarioView v;
        v.name = table.scenarioName(s);
        const Color color = table.scenarioColor(s);
        // colors::None leaves the optional empty, which reaches Python as None.
        if (color != colors::None)
            v.color = colorText(color);
        for (int i = 0; i < ScenarioTable::ParameterCount; ++i)
            v.parameters[static_cast<std::size_t>(i)] =
                table.parameter(s, static_cast<ScenarioTable::Parameter>(i));
        // Only years that have a value are listed, from the begin year to the end year inclusive.
        // defined tells an entered value from an interpolated one.
        for (std::int32_t year = table.beginYear(); year <= table.endYear(); ++year) {
            if (const auto value = table.cellValue(s, year)) {
                v.years.push_back(year);
                v.values.push_back(*value);
                v.defined.push_back(table.definedValue(s, year));
            }
        }
        result.push_back(std::move(v));
    }
    return result;
}

/// What a script reads of an element: its data, and what it derives from its parts as the
/// table shows it (its kind, the colour it shows, its recurrent costs).
struct ElementValues {
    ElementData data;
    const char* kind = "action";
    std::string color;
    // Taken from the element instead of its data, so a pathway element gives the costs derived
    // from its parts.
    double recurrentCosts = 0;
};

ElementValues valuesOf(const Element& e)
{
    // A primary element is an "action"; any other reports its combination type.
    return {elementData(e),
            e.isPrimaryElement()
                ? "action"
                : (e.combinationType() == CombinationType::Sequence ? "sequence" : "combine"),
            colorText(e.myColor()), e.recurrentCosts()};
}

py::dict elementDict(const ElementValues& v)
{
    const ElementData& e = v.data;
    py::dict d;
    d["id"] = e.id;
    d["caption"] = e.caption;
    d["kind"] = v.kind;
    d["color"] = v.color;
    d["predecessor"] = link(e.predecessorId);
    d["second"] = link(e.combinationSecondId);
    d["tipping_point"] = e.tippingPointValue;
    d["tipping_years"] = e.tippingTimeValues;
    d["initial_costs"] = e.initialCosts;
    d["transfer_costs"] = e.transferCosts;
    d["recurrent_costs"] = v.recurrentCosts;
    d["co_benefits"] = e.coBenefits;
    d["score1"] = e.score1;
    d["score2"] = e.score2;
    d["score3"] = e.score3;
    d["row"] = e.yCoord;
    d["shift_x"] = e.tweakX;
    d["shift_y"] = e.tweakY;
    d["dimmed"] = e.dimmed;
    d["lead_time"] = e.leadTime;
    return d;
}

// Every read builds all the values and the full dict, and then takes one key. Each name passed
// from the field tables below is a key of that dict.
py::object ElementView::field(const char* name) const
{
    const ElementValues values = read([](const Element& e) { return valuesOf(e); });
    return py::object(elementDict(values)[name]);
}

} // namespace
} // namespace vantrel::python

using namespace vantrel;
using namespace vantrel::python;

PYBIND11_MODULE(vantrel, m)
{
    // The module's help text, shown by help(vantrel).
    m.doc() = R"(Adaptation pathways from Python.

Load, change, compute and draw Vantrel projects (".pathway" files) in-process, by the same
rules and with the same numbers as the program and vantrel-cli:

    import vantrel
    p = vantrel.load("examples/coastal-town.pathway")
    p.set_element(3, tipping_point=1.2)      # checked as the action table checks typing
    rows = p.tipping_years()                 # a list of dicts: pandas.DataFrame(rows)
    p.render("map.svg")
    p.save("changed.pathway")

Loading, saving, computing and drawing release the interpreter lock, so threads that work on
projects of their own run side by side.)";

    // Types that live as long as the interpreter, as Python's own exception types do.
    g_fileError = PyErr_NewExceptionWithDoc(
        "vantrel.FileError", "A project file that cannot be read or written; the message says why.",
        PyExc_OSError, nullptr);
    // FileError derives from OSError and ReadWarning from UserWarning, so a script's existing
    // except OSError and warning filters cover them.
    g_readWarning = PyErr_NewExceptionWithDoc(
        "vantrel.ReadWarning",
        "Something reading a file had to change or could not follow: a value that was not a "
        "number, a link that leads nowhere. One warning per finding, naming file, place and "
        "field.",
        PyExc_UserWarning, nullptr);
    // A failure to make either type makes the import itself fail.
    if (!g_fileError || !g_readWarning)
        throw py::error_already_set();
    // The module gets a further reference to each type; the globals keep their own for the
    // process's life.
    m.add_object("FileError", py::handle(g_fileError));
    m.add_object("ReadWarning", py::handle(g_readWarning));
    // Only the listed C++ errors are mapped here. Any other error escapes this lambda and goes on
    // to pybind11's own translators. Mapping std::out_of_range to KeyError overrides pybind11's
    // default IndexError, so an unknown element ID raises KeyError.
    py::register_exception_translator([](std::exception_ptr p) {
        try {
            if (p)
                std::rethrow_exception(p);
        } catch (const FileError& e) {
            PyErr_SetString(g_fileError, e.what());
        } catch (const ConversionError& e) {
            PyErr_SetString(g_fileError, e.what());
        } catch (const EditRefused& e) {
            PyErr_SetString(PyExc_ValueError, e.what());
        } catch (const IdsExhausted& e) {
            PyErr_SetString(PyExc_ValueError, e.what());
        } catch (const PictureSizeError& e) {
            PyErr_SetString(PyExc_ValueError, e.what());
        } catch (const std::out_of_range& e) {
            PyErr_SetString(PyExc_KeyError, e.what());
        }
    });

    // Drawing needs a GUI application. It is made here, once, in the thread that imports the
    // module (Qt wants it in one thread for good); the process's C locale is left as Python
    // had it.
    {
        // setlocale returns a pointer into a buffer that the next call may overwrite, so the text
        // is copied before ensureGuiApplication can change the locale. It is then put back.
        const char* current = std::setlocale(LC_ALL, nullptr);
        const std::string locale = current ? current : "C";
        ensureGuiApplication();
        std::setlocale(LC_ALL, locale.c_str());
    }

    m.def("load", &load, py::arg("path"),
          R"(Opens a project file and returns it as a Project.

Raises FileError when the file cannot be read or is not a project. What reading had to change
(values that were not numbers, links that lead nowhere) comes as ReadWarning warnings.)");
    // A name is needed only for messages, so bytes without one are reported as "<bytes>".
    m.def("from_bytes", &fromBytes, py::arg("data"), py::arg("name") = "<bytes>",
          R"(A project from the bytes of a project file; name is used in messages.)");
    // Both arguments have defaults, so new() makes a condition-based project with the begin year
    // the program chooses.
    m.def("new", &newProject, py::arg("kind") = "condition", py::arg("begin_year") = py::none(),
          R"(A new, empty project as the program starts one.

kind is "condition" (elements tip at a condition value, scenarios turn it into years) or
"time" (elements tip in given years). begin_year replaces the current year as the first year of
a condition-based project.)");

    auto element =
        py::class_<ElementView>(m, "Element", R"(An element of a project: an action, or a pathway
element joining the pathway so far (predecessor) to a second element.

It is named by its ID and reads the project as it is now. Setting a field is one checked step,
as Project.set_element: a value the program refuses raises ValueError and changes nothing.
Fields: id, caption, kind ("action", "combine" or "sequence"), color ("#rrggbb"),
predecessor, second (IDs or None), tipping_point (condition value), tipping_years (per
tipping-time column of a time-based project), initial_costs, transfer_costs, recurrent_costs
(a pathway element's come from its parts), co_benefits, score1 to score3, row, shift_x, shift_y
(the map's place), dimmed and lead_time.)")
            .def_property_readonly(
                "id", [](const ElementView& v) { return v.id; },
                "The element's ID, which links and results name it by.")
            .def_property_readonly(
                "project", [](const ElementView& v) { return v.project; },
                "The project it belongs to.")
            .def(
                "to_dict",
                [](const ElementView& v) {
                    // The view reads the element under the lock, and the dict is built after the
                    // lock is released.
                    return elementDict(v.read([](const Element& e) { return valuesOf(e); }));
                },
                "Every field as a dict, as the element is now.")
            .def("__repr__",
                 [](const ElementView& v) {
                     // The text reads the element as it is now, under the lock.
                     return v.read([](const Element& e) {
                         return "<vantrel.Element " + std::to_string(e.id()) + " \"" + e.caption() +
                                "\">";
                     });
                 })
            .def(
                "__eq__",
                [](const ElementView& a, const ElementView& b) {
                    // Two views are equal when they name the same ID in the same project object.
                    // Hashing the ID alone keeps equal views at equal hashes.
                    return a.project == b.project && a.id == b.id;
                },
                py::is_operator())
            .def("__hash__", [](const ElementView& v) { return std::hash<std::int32_t>()(v.id); });

    // Each field reads from the element and writes through set_element.
    static const std::pair<const char*, const char*> fields[] = {
        {"caption", "The name shown in the table and on the map."},
        {"kind", "\"action\", or for a pathway element \"combine\" or \"sequence\"; only a "
                 "pathway element's can be set."},
        {"color", "An action's colour as #rrggbb; a pathway element shows its second's."},
        {"tipping_point", "The condition value at which it stops sufficing (condition based)."},
        {"tipping_years", "Its tipping year in each tipping-time column (time based), as a new "
                          "list: set the whole list, or some years with set_element."},
        {"initial_costs", "Costs of putting it in place."},
        {"transfer_costs", "Costs of changing over to it from the pathway so far (pathway "
                           "elements)."},
        {"recurrent_costs", "Yearly costs; a pathway element's come from its parts."},
        {"co_benefits", "Benefits besides meeting the objective."},
        {"row", "Its row on the map."},
        {"shift_x", "Its label's shift on the map, across."},
        {"shift_y", "Its label's shift on the map, down."},
        {"dimmed", "Whether the map draws it dimmed."},
        {"lead_time", "Whole years from deciding on it to having it in place (0 to 200)."},
    };
    // Each getter reads one field through the view. Each setter wraps the value in a one-field
    // keyword dict and goes through setElement, so assigning element.caption is checked and
    // becomes one undo step exactly like set_element(id, caption=...). The tables are static, so
    // the captured name pointers stay valid.
    for (const auto& [name, doc] : fields)
        element.def_property(
            name, [name = name](const ElementView& v) { return v.field(name); },
            [name = name](const ElementView& v, const py::object& value) {
                py::kwargs changed;
                changed[name] = value;
                setElement(*v.project, py::int_(v.id), changed);
            },
            doc);
    static const std::pair<const char*, const char*> readOnly[] = {
        {"predecessor", "The ID of the element it follows: the pathway so far, or the current "
                        "situation for a first action; None for the current situation."},
        {"second", "The ID of the element it continues with; None for an action."},
        {"score1", "Its first score on the scorecard."},
        {"score2", "Its second score on the scorecard."},
        {"score3", "Its third score on the scorecard."},
    };
    // These fields only get getters, so assigning to them raises AttributeError in Python.
    for (const auto& [name, doc] : readOnly)
        element.def_property_readonly(
            name, [name = name](const ElementView& v) { return v.field(name); }, doc);

    // The parameters are read by index in the order add_scenario takes them.
    py::class_<ScenarioView>(m, "Scenario",
                             R"(A scenario as it was when asked for: its name, colour,
economic parameters (percent) and its series of condition values, one per year that has one,
with whether the value was entered (defined) or interpolated.)")
        .def_readonly("name", &ScenarioView::name)
        .def_readonly("color", &ScenarioView::color)
        .def_readonly("years", &ScenarioView::years)
        .def_readonly("values", &ScenarioView::values)
        .def_readonly("defined", &ScenarioView::defined)
        .def_property_readonly("discount_rate",
                               [](const ScenarioView& v) { return v.parameters[0]; })
        .def_property_readonly("growth_rate", [](const ScenarioView& v) { return v.parameters[1]; })
        .def_property_readonly("factor_initial_costs",
                               [](const ScenarioView& v) { return v.parameters[2]; })
        .def_property_readonly("factor_transfer_costs",
                               [](const ScenarioView& v) { return v.parameters[3]; })
        .def_property_readonly("factor_recurrent_costs",
                               [](const ScenarioView& v) { return v.parameters[4]; })
        .def(
            "series",
            [](const ScenarioView& v) {
                py::list rows;
                for (std::size_t i = 0; i < v.years.size(); ++i) {
                    py::dict row;
                    row["year"] = v.years[i];
                    row["value"] = v.values[i];
                    // An element of a vector of bool is a proxy, so it is cast before being stored
                    // in the dict.
                    row["defined"] = static_cast<bool>(v.defined[i]);
                    rows.append(row);
                }
                return rows;
            },
            "The series as a list of dicts (year, value, defined).")
        .def("__repr__",
             [](const ScenarioView& v) { return "<vantrel.Scenario \"" + v.name + "\">"; });

    // Projects are held by shared pointer, so the Element views they hand out share ownership with
    // the Python object.
    py::class_<ScriptProject, ProjectRef>(m, "Project",
                                          R"(An open project with its history of changes.

Made by load, from_bytes or new. Changes go through checked steps (set_element, add_action,
add_pathway, remove_element) that undo and redo take back and forth; save writes the file
atomically, so a failed save leaves the file as it was.)")
        .def_property_readonly(
            "path",
            [](const ScriptProject& sp) {
                // Every property takes the project lock for its read, even a single field, so it
                // never sees a project halfway through another thread's change.
                const Lock lock(sp.mutex());
                return sp.path();
            },
            "The file it was loaded from or last saved to; None for a new one.")
        .def_property_readonly(
            "kind",
            [](const ScriptProject& sp) {
                const Lock lock(sp.mutex());
                return kindName(sp.project().elements().pathwayType());
            },
            "\"condition\" or \"time\".")
        .def_property_readonly(
            "begin_year",
            [](const ScriptProject& sp) {
                const Lock lock(sp.mutex());
                return sp.project().beginYear();
            },
            "The first year of the timeframe.")
        .def_property_readonly(
            "end_year",
            [](const ScriptProject& sp) {
                const Lock lock(sp.mutex());
                return sp.project().endYear();
            },
            "The last year of the timeframe.")
        .def_property_readonly(
            "modified",
            [](ScriptProject& sp) {
                const Lock lock(sp.mutex());
                return sp.session().isModified();
            },
            "Whether it differs from what was loaded or last saved.")
        .def_property_readonly(
            "warnings",
            [](const ScriptProject& sp) {
                const Lock lock(sp.mutex());
                return sp.project().warnings();
            },
            "What reading the file had to change, one text per finding.")
        .def_property_readonly(
            "time_columns",
            [](const ScriptProject& sp) {
                // The names follow column order, so a result's column k is named names[k].
                const Lock lock(sp.mutex());
                std::vector<std::string> names;
                for (int k = 0; k < timeColumnCount(sp.project()); ++k)
                    names.push_back(timeColumnName(sp.project(), k));
                return names;
            },
            "The names of the scenarios (condition based) or tipping-time columns (time based) "
            "that the results' \"column\" counts.")
        .def_property_readonly(
            "elements",
            [](const ProjectRef& sp) {
                // The IDs are copied under the lock, and the views, which are Python objects, are
                // made after it.
                std::vector<std::int32_t> ids;
                {
                    const Lock lock(sp->mutex());
                    const ElementsList& list = sp->project().elements();
                    for (int i = 0; i < list.count(); ++i)
                        ids.push_back(list.elements(i).id());
                }
                py::list result;
                for (const std::int32_t id : ids)
                    result.append(ElementView{sp, id});
                return result;
            },
            "The elements in list order, the current situation first.")
        .def(
            "element",
            [](const ProjectRef& sp, const py::object& idValue) {
                const std::int32_t id = idArg(idValue);
                const Lock lock(sp->mutex());
                // The element is looked up only for its check: an unknown ID fails here instead of
                // on the view's first read.
                sp->element(id);
                return ElementView{sp, id};
            },
            py::arg("id"), "The element with this ID; KeyError when there is none.")
        .def_property_readonly("scenarios", &scenarios,
                               "The scenarios, in their order, as they are now (Scenario).")
        .def(
            "save",
            [](ScriptProject& sp, const std::filesystem::path& path) {
                // The path is recorded only once the save has returned, so a failed save leaves
                // path as it was.
                py::gil_scoped_release release;
                const Lock lock(sp.mutex());
                sp.session().save(pathText(path));
                sp.setPath(pathText(path));
            },
            py::arg("path"), R"(Writes the project file as the program saves it: to a file beside it
first, then in its place, so that a failed save (FileError) leaves the old file whole.)")
        .def(
            "to_bytes",
            [](const ScriptProject& sp) {
                std::string bytes;
                {
                    py::gil_scoped_release release;
                    const Lock lock(sp.mutex());
                    // The bytes are made under both locks' rules, and the Python bytes object is
                    // made from them only after the interpreter lock is back.
                    bytes = sp.project().toFileBytes();
                }
                return py::bytes(bytes);
            },
            "The project file's bytes, as save writes them.")
        .def(
            "set_element", &setElement, py::arg("id"),
            R"(Changes fields of an element as one step: set_element(3, caption="Dikes", tipping_point=1.2).

Each value is checked as the action table and the map's properties check what the user types:
numbers by the program's rule for typed numbers, years rounded to whole years, a lead time from
0 to 200. A refused value raises ValueError with the program's message and changes nothing.
Fields: caption, kind ("combine"/"sequence"), tipping_point, tipping_years (a list per column,
or a dict {column: year}), initial_costs, transfer_costs, recurrent_costs, co_benefits,
lead_time, row, color ("#rrggbb"), dimmed, shift_x, shift_y.)")
        .def("add_action", &addAction, py::arg("caption"), py::arg("tipping_point") = py::none(),
             py::arg("color") = py::none(), py::arg("initial_costs") = 0.0,
             py::arg("recurrent_costs") = 0.0, py::arg("predecessor") = py::none(),
             py::arg("lead_time") = 0,
             R"(Adds an action as the "Add action" dialog does and returns its ID.

It follows predecessor (by default the current situation) and tips no earlier than it does; a
tipping_point not given is the one the dialog proposes. Without a colour it gets the first
colour of the colour-blind-safe palette that no action uses yet (black once all are taken); it
gets a free row on the map.)")
        .def("add_pathway", &addPathway, py::arg("first"), py::arg("second"),
             py::arg("kind") = "combine", py::arg("tipping_point") = py::none(),
             py::arg("initial_costs") = py::none(), py::arg("transfer_costs") = py::none(),
             py::arg("recurrent_costs") = py::none(), py::arg("lead_time") = 0,
             R"(Adds the pathway element that continues first with second ("combine" or "sequence")
and returns its ID. Values not given are those the "Define pathway" dialog proposes: the larger
tipping point of the two and the second's costs.)")
        .def("remove_element", &removeElement, py::arg("id"),
             "Deletes an element; one that others follow or continue, or the current situation, "
             "cannot be deleted (ValueError).")
        .def("add_scenario", &addScenario, py::arg("name"), py::arg("values"),
             py::arg("color") = "#000000", py::arg("discount_rate") = 0.0,
             py::arg("growth_rate") = 0.0, py::arg("factor_initial_costs") = 0.0,
             py::arg("factor_transfer_costs") = 0.0, py::arg("factor_recurrent_costs") = 0.0,
             R"(Adds a scenario of a condition-based project as the scenario dialog does and returns
its index: values is a dict {year: condition value} (or (year, value) pairs) beginning with the
project's begin year; the years between are interpolated. The parameters are percentages.
A list the dialog would refuse raises ValueError with its message.)")
        .def("add_time_column", &addTimeColumn, py::arg("name"),
             R"(Adds a tipping-time column to a time-based project and returns its index; every
element's year in it starts as its year in the column before.)")
        .def("undo", &undo, "Takes back the last step; False when there is none.")
        .def("redo", &redo, "Does again the step last taken back; False when there is none.")
        .def(
            "tipping_years", [](ScriptProject& sp) { return yearRows(sp, false); },
            R"(The year each element tips under each scenario (condition based) or tipping-time column
(time based), as the action table shows it and vantrel-cli tipping-years writes it: one dict per
element and column with id, caption, column, name and tipping_year.)")
        .def(
            "start_years", [](ScriptProject& sp) { return yearRows(sp, true); },
            R"(The year each element starts (its predecessor tips) under each column, as
vantrel-cli tipping-years writes it: one dict per element and column with id, caption, column,
name and start_year.)")
        .def(
            "cost_data", &costData, py::arg("element_id"), py::arg("column"),
            R"(The yearly costs and benefits of the pathway ending in an element under a scenario or
tipping-time column, as the cost-benefit table shows them (unrounded): one dict per year with
year, condition, condition_delta (None when time based), initial, transfer, recurrent, costs,
cum_costs, pv_costs, direct, benefits, cum_benefits, pv_benefits, net, cum_net and pv_net.)")
        .def(
            "monitoring_plan", &monitoringPlan,
            R"(The monitoring plan, the earliest decision first: one dict per element with a lead time
and column, with id, caption, follows, signpost, lead_time, column, name, state ("on time",
"late" or "not needed"), start_year, decide_by, trigger, cautious_trigger and late.)")
        .def(
            "render", &render, py::arg("path"), py::arg("scale") = 1, py::arg("series") = 0,
            py::arg("highlight") = py::none(), py::arg("monitoring") = false,
            py::arg("tile") = false,
            R"(Draws the pathway map to a file, as vantrel-cli render does in a locale that writes "." as
decimal point (numbers on a script's map always do): PNG, EMF, SVG, PDF or
an interactive web page (.html), chosen by the name's extension. scale draws a PNG that many
times larger (1 to 8); series picks the tipping-time column of a time-based project;
highlight an element whose pathway is drawn in colour; monitoring adds the decision points.
A map larger than 200 inches, the largest PDF page every reader opens, is drawn smaller on one
PDF page, or with tile at its size on pages of at most 200 inches, row by row.)")
        .def("__repr__", [](const ScriptProject& sp) {
            // The element count and path are read under the lock, so the text describes one
            // consistent state of the project.
            const Lock lock(sp.mutex());
            return "<vantrel.Project " +
                   std::string(kindName(sp.project().elements().pathwayType())) + ", " +
                   std::to_string(sp.project().elements().count()) + " elements" +
                   (sp.path() ? ", " + *sp.path() : std::string()) + ">";
        });
}
