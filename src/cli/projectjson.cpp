// SPDX-License-Identifier: GPL-3.0-or-later
#include "projectjson.h"

#include "map/colortorgb.h"
#include "monitoring/decisionpoints.h"
#include "project/project.h"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <vector>

namespace vantrel::cli {

namespace {

/// A number as JSON allows it: no infinities or NaN.
std::string jsonNumber(double v)
{
    // NaN and the infinities have no JSON form, so they become null; finite values use
    // shortestDoubleText.
    return std::isfinite(v) ? shortestDoubleText(v) : "null";
}

/// A link to another element; the file writes an absent one as -1.
std::string jsonLink(std::int32_t id)
{
    // Any negative ID, not only -1, is written as null.
    return id < 0 ? "null" : std::to_string(id);
}

std::string jsonBool(bool b)
{
    return b ? "true" : "false";
}

/// One object written on a single line: "key": value pairs in the order added.
class JsonObject {
public:
    // The key is quoted here, but rawValue is inserted as given, so callers pass text already in
    // JSON form: jsonString, jsonNumber or a nested str(). Returning *this lets the calls chain.
    JsonObject& add(const char* key, const std::string& rawValue)
    {
        // The opening brace comes with the first pair, so an object with no pairs keeps empty text
        // until str().
        m_text += (m_text.empty() ? "{" : ", ");
        m_text += jsonString(key) + ": " + rawValue;
        return *this;
    }
    /// The colour fields every coloured thing carries: the painted colour and the file's text.
    JsonObject& addColor(Color color)
    {
        const auto hex = colorHex(color);
        // A colour with no hex form gets null for "color", while "colorText" still carries the
        // file's text.
        add("color", hex ? jsonString(*hex) : "null");
        return add("colorText", jsonString(colorToString(color)));
    }
    // The closing brace is added only on reading, so add can keep appending; an object with no
    // pairs gives "{}".
    std::string str() const { return m_text.empty() ? "{}" : m_text + "}"; }

private:
    std::string m_text;
};

/// An array of already written values, on one line.
std::string jsonArray(const std::vector<std::string>& values)
{
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i)
        out += (i ? ", " : "") + values[i];
    return out + "]";
}

/// An array with one value per line, for the long lists of the document.
std::string jsonLines(const std::vector<std::string>& values)
{
    // An empty list stays "[]" on one line rather than an empty indented block.
    if (values.empty())
        return "[]";
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i)
        out += (i ? ",\n    " : "\n    ") + values[i];
    // Values sit four spaces in and the bracket two, matching a list that is a member of the
    // top-level object writeInfoJson writes.
    return out + "\n  ]";
}

/// Whether the element starts from another one (its predecessor or the current situation); the
/// current situation itself starts from nothing.
bool hasStart(const Element& e)
{
    const ElementsList& list = e.elementsList();
    const Element* current = list.currentElement();
    // A predecessor other than the current situation settles it at once.
    if (const Element* pred = e.predecessorElement(); pred && pred != current)
        return true;
    // Otherwise the element starts from the current situation, when the list names one that exists
    // and the element is not it. With no current ID set (below 0), it starts from nothing.
    return list.currentElementId() >= 0 && current && current != &e;
}

std::string elementJson(const Project& p, const Element& e)
{
    const bool timeBased = p.elements().pathwayType() == PathwayType::TimeBased;
    std::vector<std::string> years;
    for (int k = 0; k < timeColumnCount(p); ++k) {
        const monitoring::DecisionPoint decision = monitoring::decisionPoint(p, e, k);
        // decideBy is null when the decision state is NotNeeded, and trigger is null when the
        // decision point has none.
        const bool needed = decision.state != monitoring::DecisionState::NotNeeded;
        JsonObject y;
        y.add("column", jsonString(timeColumnName(p, k)))
            .add("tippingYear", std::to_string(e.calculatedTippingTimeValue(p.scenarios(), k)))
            .add("startYear",
                 hasStart(e) ? std::to_string(e.calculatedStartTippingTimeValue(p.scenarios(), k))
                             : "null")
            .add("reached", jsonBool(tippingPointReached(p, e, k)))
            .add("decideBy", needed ? std::to_string(decision.decideBy) : "null")
            .add("late", jsonBool(decision.state == monitoring::DecisionState::Late))
            .add("trigger", decision.trigger ? jsonNumber(*decision.trigger) : "null");
        years.push_back(y.str());
    }
    JsonObject o;
    o.add("id", std::to_string(e.id()))
        .add("caption", jsonString(e.caption()))
        .add("kind", jsonString(elementKind(e)))
        .addColor(e.myColor())
        .add("predecessorId", jsonLink(e.predecessorId()))
        .add("combinationSecondId", jsonLink(e.combinationSecondId()))
        .add("tippingValue", timeBased ? "null" : jsonNumber(e.tippingPointValue()))
        .add("leadTime", std::to_string(e.leadTime()))
        .add("years", jsonArray(years));
    return o.str();
}

std::string scenarioJson(const ScenarioTable& s, int index)
{
    using P = ScenarioTable::Parameter;
    JsonObject parameters;
    parameters.add("discountRate", jsonNumber(s.parameter(index, P::DiscountRate)))
        .add("growthRate", jsonNumber(s.parameter(index, P::GrowthRate)))
        .add("factorInitialCosts", jsonNumber(s.parameter(index, P::FactorInitialCosts)))
        .add("factorTransferCosts", jsonNumber(s.parameter(index, P::FactorTransferCosts)))
        .add("factorRecurrentCosts", jsonNumber(s.parameter(index, P::FactorRecurrentCosts)));
    std::vector<std::string> values;
    std::string lastDefinedYear = "null";
    // The counter is 64-bit so that y <= endYear still ends when endYear is the largest int32
    // value.
    for (std::int64_t y = s.beginYear(); y <= s.endYear(); ++y) {
        const auto year = static_cast<std::int32_t>(y);
        // Only years with a defined value are listed. lastDefinedYear ends as the greatest of
        // them, or stays null when there are none.
        if (!s.definedValue(index, year))
            continue;
        lastDefinedYear = std::to_string(year);
        JsonObject v;
        v.add("year", std::to_string(year))
            .add("value", jsonNumber(s.cellValue(index, year).value_or(0.0)));
        values.push_back(v.str());
    }
    JsonObject o;
    o.add("name", jsonString(s.scenarioName(index)))
        .addColor(s.scenarioColor(index))
        .add("parameters", parameters.str())
        .add("lastDefinedYear", lastDefinedYear)
        .add("values", jsonArray(values));
    return o.str();
}

} // namespace

/// JSON string literal; bytes that are not valid UTF-8 become U+FFFD so the output stays valid.
std::string jsonString(const std::string& s)
{
    std::string out = "\"";
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
            }
            ++i;
            continue;
        }
        // The lead byte gives the length: 110xxxxx gives 2, 1110xxxx gives 3 and 11110xxx gives 4.
        // A stray continuation byte or 0xF8-0xFF leaves len 0, which counts as invalid.
        std::size_t len = 0;
        std::uint32_t cp = 0;
        if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        }
        bool valid = len > 0 && i + len <= s.size();
        // Each following byte must be 10xxxxxx, and its low six bits are shifted in. For example,
        // C3 A9 gives cp 0x03, then (0x03 << 6) | 0x29 = 0xE9.
        for (std::size_t k = 1; valid && k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            valid = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (valid) {
            // Rejects overlong forms (C0 80 gives 0, below minimum[2] = 0x80), values past
            // U+10FFFF, and the UTF-16 surrogates D800-DFFF.
            static constexpr std::uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
            valid = cp >= minimum[len] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        }
        if (valid) {
            out.append(s, i, len);
            i += len;
        } else {
            // Only one byte is replaced before scanning resumes. A truncated E2 82 at the end
            // therefore gives two U+FFFD: E2 fails the length check, and 82 has len 0.
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    out += '"';
    return out;
}

const char* elementKind(const Element& e)
{
    if (e.isPrimaryElement())
        return "action";
    // Primary elements are actions. Every other element is a combination: "sequence" for
    // CombinationType::Sequence and "combine" for any other type.
    return e.combinationType() == CombinationType::Sequence ? "sequence" : "combine";
}

std::optional<std::string> colorHex(Color color)
{
    if (color == colors::None)
        return std::nullopt;
    const Color painted = colorToRgb(color);
    // The buffer holds "#rrggbb" and its terminator. For example, red 255, green 128 and blue 0
    // give #ff8000.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", redOf(painted), greenOf(painted),
                  blueOf(painted));
    return std::string(buf);
}

// The answer is judged from the first and last years only. A rising scenario reaches any value not
// above its last, a falling one any value not below its last, and a flat one only its own value.
// For example, 1.0 to 2.5 reaches 2.0 (and 0.5) but not 3.0. An index out of range is false.
bool scenarioReachesValue(const ScenarioTable& scenarios, int scenario, double value)
{
    if (scenario < 0 || scenario >= scenarios.scenarioCount())
        return false;
    const double first = scenarios.scenarioValue(scenarios.beginYear(), scenario);
    const double last = scenarios.scenarioValue(scenarios.endYear(), scenario);
    if (first < last)
        return value <= last;
    if (first > last)
        return value >= last;
    return value == first;
}

bool tippingPointReached(const Project& project, const Element& element, int column)
{
    // In a time-based project the column's entered tipping year counts as reached when it lies
    // within the project's begin and end years, both included.
    if (project.elements().pathwayType() == PathwayType::TimeBased) {
        const std::int32_t year = element.tippingTimeValue(column);
        return year >= project.beginYear() && year <= project.endYear();
    }
    // In a condition-based project the column is a scenario index.
    return scenarioReachesValue(project.scenarios(), column, element.tippingPointValue());
}

// Every section is built as strings first, then the whole document is written to out in one
// statement.
void writeInfoJson(const Project& p, const std::string& path, std::ostream& out)
{
    const ElementsList& list = p.elements();
    const ScenarioTable& scenarios = p.scenarios();
    const bool timeBased = list.pathwayType() == PathwayType::TimeBased;

    std::vector<std::string> columns;
    for (int k = 0; k < timeColumnCount(p); ++k) {
        JsonObject c;
        c.add("name", jsonString(timeColumnName(p, k)))
            .addColor(timeBased ? list.tippingTimeColumnColors(k) : scenarios.scenarioColor(k));
        columns.push_back(c.str());
    }
    std::vector<std::string> elements;
    for (int i = 0; i < list.count(); ++i)
        elements.push_back(elementJson(p, list.elements(i)));
    std::vector<std::string> scenarioList;
    for (int s = 0; s < scenarios.scenarioCount(); ++s)
        scenarioList.push_back(scenarioJson(scenarios, s));
    std::vector<std::string> warnings;
    for (const auto& w : p.warnings())
        warnings.push_back(jsonString(w));

    // Top-level keys go one per line with a two-space indent. The format number, years and version
    // are bare numbers, and the lists go through jsonLines.
    out << "{\n  \"format\": " << InfoJsonFormat << ",\n  \"file\": " << jsonString(path)
        << ",\n  \"projectType\": \"" << (timeBased ? "timebased" : "conditionbased")
        << "\",\n  \"fileVersion\": " << jsonNumber(p.fileVersion())
        << ",\n  \"beginYear\": " << p.beginYear() << ",\n  \"endYear\": " << p.endYear()
        << ",\n  \"currentElementId\": " << jsonLink(list.currentElementId())
        << ",\n  \"timeColumns\": " << jsonLines(columns)
        << ",\n  \"elements\": " << jsonLines(elements)
        << ",\n  \"scenarios\": " << jsonLines(scenarioList)
        << ",\n  \"warnings\": " << jsonLines(warnings) << "\n}\n";
}

} // namespace vantrel::cli
