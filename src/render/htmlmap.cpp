// SPDX-License-Identifier: GPL-3.0-or-later
#include "htmlmap.h"

#include "actions/actiontable.h"
#include "mapexport.h"
#include "monitoring/decisionpoints.h"
#include "project/project.h"
#include "svgsurface.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <cstdio>

namespace vantrel {

namespace {

// The page's behaviour: tooltips, highlighting a pathway, choosing the column shown. Written
// for any current browser without modules or libraries; it changes classes only, so the
// policy can forbid inline style attributes.
constexpr const char* Script = R"JS((function () {
  'use strict';
  var data = JSON.parse(document.getElementById('vantrel-data').textContent);
  var figure = document.getElementById('map');
  var tip = document.getElementById('tip');
  var picker = document.getElementById('column');
  var status = document.getElementById('status');
  var groups = [];
  var column = data.column;
  var highlighted = -1;

  figure.querySelectorAll('g[data-e]').forEach(function (g) {
    var i = +g.getAttribute('data-e');
    (groups[i] = groups[i] || []).push(g);
    if (g.classList.contains('u') && g.hasAttribute('aria-label')) {
      g.setAttribute('tabindex', '0');
      g.setAttribute('role', 'button');
      g.setAttribute('aria-pressed', 'false');
    }
  });

  function elementOf(node) {
    var g = node && node.closest ? node.closest('g[data-e]') : null;
    return g ? +g.getAttribute('data-e') : -1;
  }

  function line(text, kind) {
    var div = document.createElement('div');
    div.textContent = text;
    if (kind) div.className = kind;
    tip.appendChild(div);
  }

  function showTip(i, x, y) {
    var e = data.elements[i];
    if (!e) { hideTip(); return; }
    tip.textContent = '';
    line(e.caption, 'caption');
    if (e.condition) line(e.condition);
    e.years.forEach(function (text, k) {
      line(data.columns[k] + ': ' + text, k === column ? 'current' : '');
    });
    if (e.costs) line(e.costs);
    tip.hidden = false;
    var left = Math.min(x + 14, window.innerWidth - tip.offsetWidth - 4);
    var top = y + 18;
    if (top + tip.offsetHeight > window.innerHeight) top = Math.max(4, y - tip.offsetHeight - 8);
    tip.style.left = Math.max(4, left) + 'px';
    tip.style.top = top + 'px';
  }

  function hideTip() { tip.hidden = true; }

  function clear() {
    figure.querySelectorAll('g.on').forEach(function (g) { g.classList.remove('on'); });
    figure.querySelectorAll('g[aria-pressed="true"]').forEach(function (g) {
      g.setAttribute('aria-pressed', 'false');
    });
    figure.classList.remove('hl');
    highlighted = -1;
    status.textContent = '';
  }

  // The element and those before it, as the map view highlights a pathway; a chain that runs
  // in a circle stops when it has visited as many elements as there are.
  function highlight(i) {
    clear();
    if (!data.elements[i]) return;
    for (var k = i, steps = 0; k >= 0 && steps < data.elements.length; k = data.elements[k].before, steps++)
      (groups[k] || []).forEach(function (g) { g.classList.add('on'); });
    (groups[i] || []).forEach(function (g) {
      if (g.hasAttribute('aria-pressed')) g.setAttribute('aria-pressed', 'true');
    });
    figure.classList.add('hl');
    highlighted = i;
    status.textContent = 'Highlighted: ' + data.elements[i].caption;
  }

  function setColumn(c) {
    column = c;
    figure.querySelectorAll('.series').forEach(function (s) {
      s.classList.toggle('off', data.timeBased && +s.getAttribute('data-series') !== c);
    });
    figure.classList.toggle('pick', !data.timeBased && c >= 0);
    figure.querySelectorAll('g.s').forEach(function (g) {
      g.classList.toggle('shown', +g.getAttribute('data-s') === c);
    });
    hideTip();
  }

  figure.addEventListener('pointermove', function (ev) {
    var i = elementOf(ev.target);
    if (i >= 0) showTip(i, ev.clientX, ev.clientY); else hideTip();
  });
  figure.addEventListener('pointerleave', hideTip);
  figure.addEventListener('click', function (ev) {
    var i = elementOf(ev.target);
    if (i >= 0 && i !== highlighted) highlight(i); else clear();
  });
  figure.addEventListener('focusin', function (ev) {
    var i = elementOf(ev.target);
    if (i < 0) return;
    var r = ev.target.getBoundingClientRect();
    showTip(i, r.left + r.width / 2, r.top + r.height / 2);
  });
  figure.addEventListener('focusout', hideTip);
  figure.addEventListener('keydown', function (ev) {
    if (ev.key !== 'Enter' && ev.key !== ' ') return;
    var i = elementOf(ev.target);
    if (i < 0) return;
    ev.preventDefault();
    if (i !== highlighted) highlight(i); else clear();
  });
  document.addEventListener('keydown', function (ev) {
    if (ev.key === 'Escape') { clear(); hideTip(); }
  });
  if (picker) picker.addEventListener('change', function () { setColumn(+picker.value); });

  setColumn(column);
  if (data.highlight >= 0) highlight(data.highlight);
  document.documentElement.setAttribute('data-ready', '1');
})();
)JS";

// Builds one HTML page that holds a project's pathway map. The page carries one inline SVG for
// each tipping-time column (a condition-based project gets a single drawing), a JSON block of
// tooltip data, and the Script and Style texts. tipData reads cell texts and decision points from
// the action table, dataJson writes them out through jsonString, and mapHtml puts the page
// together. The page's Content-Security-Policy admits Script and Style only by their SHA-256
// hashes, which are computed from these same texts. In print, Style shows every element and
// scenario regardless of highlighting or picking.
constexpr const char* Style = R"CSS(
body { margin: 0; font: 14px "DejaVu Sans", sans-serif; color: #222; background: #fff; }
header { display: flex; flex-wrap: wrap; align-items: baseline; gap: 0.5em 1.5em; padding: 0.6em 1em; border-bottom: 1px solid #ddd; }
h1 { font-size: 1.2em; margin: 0; }
header p { margin: 0; color: #555; }
main { padding: 0.5em; overflow: auto; }
figure { margin: 0; }
svg { display: block; max-width: 100%; height: auto; }
svg text { font-kerning: none; font-variant-ligatures: none; white-space: pre; }
g[data-e] { cursor: pointer; }
g.u:focus { outline: none; }
g.u:focus-visible { outline: 2px solid #1a5fb4; outline-offset: 2px; }
.hl g.e:not(.on), .hl g.l { display: none; }
.pick g.s:not(.shown) { display: none; }
.off { display: none; }
#tip { position: fixed; z-index: 1; max-width: 28em; padding: 0.4em 0.6em; background: #ffffe8; border: 1px solid #888; box-shadow: 0 2px 6px rgba(0, 0, 0, 0.25); pointer-events: none; }
#tip[hidden] { display: none; }
#tip .caption { font-weight: bold; }
#tip .current { font-weight: bold; }
.sr { position: absolute; width: 1px; height: 1px; overflow: hidden; clip-path: inset(50%); }
@media print {
  header, #tip, #status { display: none; }
  main { padding: 0; overflow: visible; }
  .hl g.e:not(.on), .hl g.l { display: inline; }
  .pick g.s:not(.shown) { display: inline; }
}
)CSS";

/// A JSON string that is also safe inside a script element: no "<", ">" or "&" that could end
/// it or start markup, and no line separators that old engines took for line ends.
std::string jsonString(const std::string& utf8)
{
    // A round trip through UTF-16 replaces what is not UTF-8.
    const std::string text =
        QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toStdString();
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Finds U+2028 and U+2029, which UTF-8 writes as E2 80 A8 and E2 80 A9. Masking the low
        // bit of the third byte matches both.
        const bool separator = c == 0xE2 && i + 2 < text.size() &&
                               static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                               (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xA8;
        // A quote or a backslash gets a backslash in front of it.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == '<' || c == '>' || c == '&' || separator) {
            const unsigned code =
                separator ? 0x2028u + (static_cast<unsigned char>(text[i + 2]) & 1u) : c;
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", code);
            out += escaped;
            if (separator)
                i += 2;
        } else {
            // Every other byte is copied as it is, so multibyte UTF-8 passes through whole.
            out += static_cast<char>(c);
        }
    }
    out += '"';
    return out;
}

// Makes a CSP source expression: 'sha256-' followed by the base64 digest of the exact text. Script
// and Style must therefore be placed in the page byte for byte, or the browser refuses them.
std::string sha256Source(const char* text)
{
    return "'sha256-" +
           QCryptographicHash::hash(QByteArray(text), QCryptographicHash::Sha256)
               .toBase64()
               .toStdString() +
           "'";
}

/// The text of an element's tooltip and the position of the element before it.
struct TipData {
    std::string caption;
    // Stays empty in a time-based project.
    std::string condition;
    // One line for each time column, in column order.
    std::vector<std::string> years;
    // Cost cells joined by "; ", or empty when the project has no costs at all.
    std::string costs;
    // The list index of the predecessor. The script's highlight walks these indexes back until it
    // reaches -1.
    int before = -1;
};

// Builds one TipData per element, in list order, so tip i belongs to element i. It also refills
// columns with the header texts of the time columns. The texts come from an ActionTable built with
// the project's decimal separator, so numbers read as they do in the table.
std::vector<TipData> tipData(const Project& project, bool decisions,
                             std::vector<std::string>& columns)
{
    const ElementsList& list = project.elements();
    const actiontable::ActionTable table(project, nullptr, project.graphics().decimalSeparator());
    const actiontable::Layout& layout = table.layout();
    columns.clear();
    // Row 0 of the table holds the headers.
    for (int k = 0; k < layout.timeColCount; ++k)
        columns.push_back(table.cell(0, layout.firstTimeCol + k).text);

    // The costs line is shown for every element once any single element has costs other than zero,
    // and for none otherwise.
    bool hasCosts = false;
    for (int i = 0; i < list.count() && !hasCosts; ++i) {
        const Element& e = list.elements(i);
        hasCosts = e.initialCosts() != 0 || e.transferCosts() != 0 || e.coBenefits() != 0;
    }
    for (const double r : actiontable::recurrentCostsOfAll(list))
        hasCosts = hasCosts || r != 0;

    std::vector<TipData> tips(static_cast<std::size_t>(list.count()));
    const Element* current = list.currentElement();
    for (int i = 0; i < list.count(); ++i) {
        const Element& e = list.elements(i);
        // Table rows start at 1 because row 0 holds the headers.
        const int row = i + 1;
        TipData& tip = tips[static_cast<std::size_t>(i)];
        tip.caption = e.caption();
        // In a condition-based table, the tipping condition stands in the column just before the
        // first time column.
        if (layout.conditionBased)
            tip.condition = "Tipping condition: " + table.cell(row, layout.firstTimeCol - 1).text;
        const auto points = monitoring::decisionPoints(project, e);
        for (int k = 0; k < layout.timeColCount; ++k) {
            const std::string tipping = table.cell(row, layout.firstTimeCol + k).text;
            // Decision points are matched to time columns by position; a column with no point is
            // treated like one that is not needed.
            const monitoring::DecisionPoint* point = k < static_cast<int>(points.size())
                                                         ? &points[static_cast<std::size_t>(k)]
                                                         : nullptr;
            std::string text;
            // A point in any state other than NotNeeded, with start year 2040 and a tipping cell
            // "2065", gives "starts 2040, tips 2065". The current element always reads "from" and
            // the project's begin year.
            if (&e == current)
                text = "from " + std::to_string(project.beginYear());
            else if (point && point->state != monitoring::DecisionState::NotNeeded)
                text = "starts " + std::to_string(point->startYear);
            else
                text = "does not start within the timeframe";
            text += tipping.empty() ? std::string() : ", tips " + tipping;
            // The decide-by note appears only when decisions are asked for, a point exists, the
            // lead time is positive, and the element is not the current one.
            if (decisions && point && e.leadTime() > 0 && &e != current)
                text += "; decide by " + monitoring::decideByText(*point);
            tip.years.push_back(text);
        }
        if (hasCosts) {
            const std::pair<const char*, int> costs[] = {
                {"Initial costs", layout.initialCostsCol},
                {"Transfer costs", layout.transferCostsCol},
                {"Recurrent costs", layout.recurrentCostsCol},
                {"Co-benefits", layout.coBenefitsCol},
            };
            // Empty cells are skipped, giving for example "Initial costs: 10; Co-benefits: 2".
            for (const auto& [name, col] : costs) {
                const std::string value = table.cell(row, col).text;
                if (value.empty())
                    continue;
                tip.costs += (tip.costs.empty() ? "" : "; ") + std::string(name) + ": " + value;
            }
        }
        // An element without a predecessor keeps -1.
        if (e.predecessorElement())
            tip.before = list.findIndex(e.predecessorId());
    }
    return tips;
}

// Writes the object that Script reads: timeBased, column, highlight, the column headers, and one
// entry per element with caption, condition, years, costs and before. Every string goes through
// jsonString, and the line breaks only separate the elements.
std::string dataJson(const Project& project, const std::vector<TipData>& tips,
                     const std::vector<std::string>& columns, int column, int highlight)
{
    std::string out = "{\"timeBased\":";
    out += project.elements().pathwayType() == PathwayType::TimeBased ? "true" : "false";
    out += ",\"column\":" + std::to_string(column) + ",\"highlight\":" + std::to_string(highlight) +
           ",\"columns\":[";
    for (std::size_t k = 0; k < columns.size(); ++k)
        out += (k ? "," : "") + jsonString(columns[k]);
    out += "],\"elements\":[";
    for (std::size_t i = 0; i < tips.size(); ++i) {
        const TipData& t = tips[i];
        out += (i ? ",\n" : "\n");
        out += "{\"caption\":" + jsonString(t.caption) +
               ",\"condition\":" + jsonString(t.condition) + ",\"years\":[";
        for (std::size_t k = 0; k < t.years.size(); ++k)
            out += (k ? "," : "") + jsonString(t.years[k]);
        out +=
            "],\"costs\":" + jsonString(t.costs) + ",\"before\":" + std::to_string(t.before) + "}";
    }
    out += "]}";
    return out;
}

/// The SVG document without its XML declaration, as it stands inline in a page.
std::string inlineSvg(const std::string& svg)
{
    // Drops everything before the first "<svg", such as the XML declaration. Without a match the
    // whole text is kept.
    const auto start = svg.find("<svg");
    return start == std::string::npos ? svg : svg.substr(start);
}

} // namespace

// Draws the map once for each series, gathers the tooltip data, and writes the header, the picker,
// the drawings, the tooltip and status nodes, the data block and the script, in that order. The
// data block comes before the script so that the script can parse it when it runs.
std::string mapHtml(const Project& project, const std::string& title, int series,
                    ElementId highlight, bool decisions)
{
    const ElementsList& list = project.elements();
    const bool timeBased = list.pathwayType() == PathwayType::TimeBased;
    // A time-based project gets one drawing for each tipping-time column, and at least one even
    // when it has no columns.
    const int seriesCount = timeBased ? std::max(1, list.tippingTimeValuesCount()) : 1;
    std::vector<std::string> drawings;
    for (int s = 0; s < seriesCount; ++s)
        drawings.push_back(inlineSvg(mapBytes(project, PictureFormat::Svg, timeBased ? s : 0,
                                              ElementId::None, 1, decisions)));

    std::vector<std::string> columns;
    const std::vector<TipData> tips = tipData(project, decisions, columns);

    // series is clamped to the drawings: 5 with three columns gives 2. A condition-based map gets
    // -1, which matches the "All scenarios" option.
    const int column = timeBased ? std::clamp(series, 0, seriesCount - 1) : -1;
    const std::string heading = title.empty() ? std::string("Pathway map") : title;
    std::string page;
    page.reserve(drawings.front().size() * drawings.size() + 4096);
    // With default-src 'none', only the hashed script and style run. The JSON block has a data
    // type, so the browser does not run it and it needs no hash.
    page += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
            "script-src " +
            sha256Source(Script) + "; style-src " + sha256Source(Style) +
            "; base-uri 'none'; form-action 'none'\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
            "<meta name=\"generator\" content=\"Vantrel\">\n<title>" +
            escapeXml(heading) + " \xe2\x80\x93 Pathway map</title>\n<style>" + Style +
            "</style>\n</head>\n<body>\n<header>\n<h1>" + escapeXml(heading) + "</h1>\n";
    // A picker appears only when there is a choice: more than one series when time-based, more
    // than one scenario column otherwise.
    const bool choose = timeBased ? seriesCount > 1 : columns.size() > 1;
    if (choose) {
        page += std::string("<label>") + (timeBased ? "Tipping-time column " : "Scenario ") +
                "<select id=\"column\">\n";
        if (!timeBased)
            page += "<option value=\"-1\" selected>All scenarios</option>\n";
        // Option k carries the index that the script compares with data-series or data-s.
        for (std::size_t k = 0; k < columns.size(); ++k)
            page += "<option value=\"" + std::to_string(k) + '"' +
                    (static_cast<int>(k) == column ? " selected" : "") + '>' +
                    escapeXml(columns[k]) + "</option>\n";
        page += "</select></label>\n";
    }
    page += "<p>Point at an element for its years. Click it, or press Enter, to highlight its "
            "pathway; Escape clears.</p>\n</header>\n<main>\n<figure id=\"map\">\n";
    // Each drawing sits in a div.series, and the script hides all but the chosen one in time-based
    // mode.
    for (int s = 0; s < seriesCount; ++s) {
        page += "<div class=\"series\" data-series=\"" + std::to_string(s) + "\">\n";
        page += drawings[static_cast<std::size_t>(s)];
        page += "</div>\n";
    }
    // The tooltip starts hidden. The highlighted element is passed as its list index, and the
    // script highlights it only when that index is 0 or more.
    page += "</figure>\n</main>\n<div id=\"tip\" role=\"tooltip\" hidden></div>\n"
            "<p id=\"status\" class=\"sr\" role=\"status\" aria-live=\"polite\"></p>\n"
            "<script type=\"application/json\" id=\"vantrel-data\">" +
            dataJson(project, tips, columns, column, list.findIndex(highlight)) +
            "</script>\n<script>" + Script + "</script>\n</body>\n</html>\n";
    return page;
}

void saveMapHtml(const Project& project, const std::string& path, const std::string& title,
                 int series, ElementId highlight, bool decisions)
{
    // The page is built inside the callback that is passed to saveBytes.
    saveBytes(path, [&] { return mapHtml(project, title, series, highlight, decisions); });
}

} // namespace vantrel
