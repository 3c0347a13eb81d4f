// SPDX-License-Identifier: GPL-3.0-or-later
// The web map as a reader uses it, in headless Chromium: pointing, tabbing, clicking, Escape,
// choosing a scenario or column, and that the page neither complains nor reaches out.
#include "actions/actiontable.h"
#include "headlesschromium.h"
#include "htmlmap.h"
#include "project/project.h"
#include "rendersupport.h"
#include "testsupport.h"

#include <QJsonArray>
#include <QUrl>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <stdexcept>

namespace vantrel {
namespace {

using browser::HeadlessChromium;

// The page's readiness test, passed to the browser with each page it opens: it holds once the page
// has set data-ready to '1' on its root element.
const QString Ready = QStringLiteral("document.documentElement.dataset.ready === '1'");

// Each test gets its own temporary folder and its own browser, made in SetUp.
class WebMapInBrowser : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string chromium = browser::chromiumExecutable();
        if (chromium.empty()) {
            // CI installs Chromium; there a missing browser is a failure, not a skip.
            if (std::getenv("VANTREL_REQUIRE_BROWSER"))
                FAIL() << "Chromium is not installed, and VANTREL_REQUIRE_BROWSER is set.";
            // GTEST_SKIP in SetUp skips the test body as well, so m_browser is never used null.
            GTEST_SKIP() << "Chromium is not installed (scripts/setup.sh installs it): the web "
                            "map is not tried in a browser.";
        }
        m_browser = std::make_unique<HeadlessChromium>(chromium);
    }

    /// Writes the project's web map and opens it.
    QString open(const Project& project, const std::string& title = "Example")
    {
        // The page is written as map.html into the test's folder and opened by file URL. That URL
        // is returned so expectQuiet can check the page fetched nothing else.
        const auto path = m_dir.file("map.html");
        test::writeFile(path, mapHtml(project, title));
        const QString url = QUrl::fromLocalFile(QString::fromStdString(path.string())).toString();
        m_browser->open(url, Ready);
        return url;
    }

    /// The page said nothing in its console and asked for nothing but itself.
    void expectQuiet(const QString& url)
    {
        // Any console output at all, warning or error, fails, and all of it is printed.
        EXPECT_TRUE(m_browser->consoleMessages().isEmpty())
            << m_browser->consoleMessages().join(QLatin1Char('\n')).toStdString();
        // The list of requests must be exactly the page's own URL: a fetched script, font or image
        // makes it longer.
        EXPECT_EQ(m_browser->requests(), QStringList{url})
            << m_browser->requests().join(QLatin1Char('\n')).toStdString();
    }

    std::string tooltip()
    {
        // Gives "" while #tip is hidden, otherwise its rendered text.
        return m_browser
            ->evaluate(QStringLiteral("(() => { const t = document.getElementById('tip');"
                                      " return t.hidden ? '' : t.innerText; })()"))
            .toString()
            .toStdString();
    }

    /// List positions of the elements whose coloured drawing shows.
    std::set<int> colouredShown()
    {
        std::set<int> shown;
        // Only series not marked off count, and only element groups whose computed display is not
        // none. A set makes an element drawn in several groups count once.
        const auto v = m_browser->evaluate(QStringLiteral(
            "[...document.querySelectorAll('.series:not(.off) g.e')]"
            ".filter(g => getComputedStyle(g).display !== 'none').map(g => +g.dataset.e)"));
        for (const auto& i : v.toArray())
            shown.insert(i.toInt());
        return shown;
    }

    /// A point where the pointer meets element `index` itself: on one of its lines (in colour
    /// or, while another pathway is highlighted, in silver), where no other element's line or
    /// station lies on top.
    std::pair<double, double> pointOn(int index)
    {
        // For each line of the element: scrolls it into view, then tries 19 points at t = 0.05 to
        // 0.95 along its bounding box's diagonal. elementFromPoint checks that the topmost group
        // hit there is the element itself. QString::arg fills both %1 with index.
        const QJsonValue v = m_browser->evaluate(
            QStringLiteral("(() => { for (const l of document.querySelectorAll("
                           "'.series:not(.off) g[data-e=\"%1\"] line')) {"
                           " l.scrollIntoView({block: 'center', inline: 'center'});"
                           " const r = l.getBoundingClientRect();"
                           " for (let t = 0.05; t < 1; t += 0.05) {"
                           "  const x = r.left + r.width * t, y = r.top + r.height * t;"
                           "  const g = document.elementFromPoint(x, y)?.closest('g[data-e]');"
                           "  if (g && +g.dataset.e === %1) return [x, y]; } }"
                           " return null; })()")
                .arg(index));
        // A null result becomes an exception, which Google Test reports as a failure of the test
        // that asked.
        if (!v.isArray())
            throw std::runtime_error("No point of element " + std::to_string(index) +
                                     " can be pointed at.");
        return {v.toArray().at(0).toDouble(), v.toArray().at(1).toDouble()};
    }

    // toInt(-1) gives -1 when the result is not a number.
    int evaluateInt(const QString& expression) { return m_browser->evaluate(expression).toInt(-1); }

    test::TempDir m_dir;
    std::unique_ptr<HeadlessChromium> m_browser;
};

/// The element and those before it, as the map view highlights a pathway.
std::set<int> chainOf(const ElementsList& list, int index)
{
    std::set<int> chain;
    // Follows predecessors back from index. set::insert returns false on a position already seen,
    // which ends the walk if the links come round. For example, 5 → 3 → 0 with no predecessor
    // gives {0, 3, 5}.
    for (int i = index; i >= 0 && chain.insert(i).second;) {
        const Element& e = list.elements(i);
        i = e.predecessorElement() ? list.findIndex(e.predecessorId()) : -1;
    }
    return chain;
}

std::set<int> allOf(const ElementsList& list)
{
    std::set<int> all;
    for (int i = 0; i < list.count(); ++i)
        all.insert(i);
    return all;
}

// The first element with that caption, or -1, which the tests assert against.
int indexOf(const ElementsList& list, const std::string& caption)
{
    for (int i = 0; i < list.count(); ++i)
        if (list.elements(i).caption() == caption)
            return i;
    return -1;
}

TEST_F(WebMapInBrowser, AReaderPointsClicksAndChoosesAScenario)
{
    const auto project = test::openExample("coastal-town.pathway");
    const ElementsList& list = project->elements();
    const QString url = open(*project);
    const int retreat = indexOf(list, "Managed retreat");
    const int barrier = indexOf(list, "Storm surge barrier");
    ASSERT_GE(retreat, 0);
    ASSERT_GE(barrier, 0);
    // At least two scenarios, because scenario 1 is chosen below.
    ASSERT_GE(project->scenarios().scenarioCount(), 2);
    EXPECT_EQ(colouredShown(), allOf(list));

    // Pointing names the element with what the action table shows of it.
    const auto [x, y] = pointOn(barrier);
    m_browser->movePointer(x, y);
    const std::string tip = tooltip();
    const actiontable::ActionTable table(*project);
    const auto& layout = table.layout();
    // The action table's row for a list position is one further down, so the tooltip is checked
    // against row barrier + 1.
    const int row = barrier + 1;
    EXPECT_NE(tip.find("Storm surge barrier"), std::string::npos) << tip;
    // The column just before the first time column holds the tipping condition the tooltip must
    // quote.
    EXPECT_NE(tip.find("Tipping condition: " + table.cell(row, layout.firstTimeCol - 1).text),
              std::string::npos)
        << tip;
    // One "<scenario>: starts … , tips <year>" part per time column, each tipping year taken from
    // the table.
    for (int s = 0; s < layout.timeColCount; ++s) {
        const std::string years = project->scenarios().scenarioName(s) + ": starts ";
        EXPECT_NE(tip.find(years), std::string::npos) << tip;
        EXPECT_NE(tip.find(", tips " + table.cell(row, layout.firstTimeCol + s).text),
                  std::string::npos)
            << tip;
    }
    EXPECT_NE(tip.find("Initial costs: " + table.cell(row, layout.initialCostsCol).text),
              std::string::npos)
        << tip;

    // A click highlights its pathway, the rest shows in silver beneath; a click on another
    // element moves the highlight; Escape clears.
    const QString startLinesShown =
        QStringLiteral("[...document.querySelectorAll('g.l')].filter(g => "
                       "getComputedStyle(g).display !== 'none').length");
    // Start lines show until a pathway is highlighted, and none show after the click.
    EXPECT_GT(evaluateInt(startLinesShown), 0);
    m_browser->click(x, y);
    EXPECT_EQ(colouredShown(), chainOf(list, barrier));
    EXPECT_EQ(evaluateInt(startLinesShown), 0);
    // While a pathway is highlighted, every element's silver underlay stays visible.
    EXPECT_EQ(evaluateInt(QStringLiteral("[...document.querySelectorAll('g.u')].filter("
                                         "g => getComputedStyle(g).display !== 'none').length")),
              evaluateInt(QStringLiteral("document.querySelectorAll('g.u').length")));
    // Found after the first click, so the point may lie on retreat's silver line under the
    // highlight.
    const auto [rx, ry] = pointOn(retreat);
    m_browser->click(rx, ry);
    EXPECT_EQ(colouredShown(), chainOf(list, retreat));
    // Printed, the page is the plain map: every element in colour, no controls.
    m_browser->emulateMedia(QStringLiteral("print"));
    EXPECT_EQ(colouredShown(), allOf(list));
    EXPECT_EQ(
        m_browser
            ->evaluate(QStringLiteral("getComputedStyle(document.querySelector('header')).display"))
            .toString(),
        QStringLiteral("none"));
    // Back to screen media, where the highlight set before printing must still be cleared by
    // Escape.
    m_browser->emulateMedia({});
    m_browser->pressKey(QStringLiteral("Escape"));
    EXPECT_EQ(colouredShown(), allOf(list));
    EXPECT_EQ(tooltip(), "");

    // Choosing a scenario shows its year row alone and puts its years first in mind.
    m_browser->evaluate(
        QStringLiteral("(() => { const s = document.getElementById('column'); s.value = '1';"
                       " s.dispatchEvent(new Event('change')); })()"));
    EXPECT_EQ(m_browser
                  ->evaluate(QStringLiteral(
                      "[...document.querySelectorAll('g.s')].filter(g => "
                      "getComputedStyle(g).display !== 'none').map(g => +g.dataset.s)"))
                  .toArray(),
              QJsonArray{1});
    // The pointer goes back to the barrier, and the tooltip's .current part must now begin with
    // scenario 1's name.
    m_browser->movePointer(x, y);
    EXPECT_EQ(
        m_browser->evaluate(QStringLiteral("document.querySelector('#tip .current').innerText"))
            .toString()
            .toStdString()
            .rfind(project->scenarios().scenarioName(1) + ":", 0),
        0u);

    // Checked once at the end, so it covers every step of the session.
    expectQuiet(url);
}

TEST_F(WebMapInBrowser, TheKeyboardAloneReachesEveryElement)
{
    const auto project = test::openExample("coastal-town.pathway");
    const ElementsList& list = project->elements();
    const QString url = open(*project);
    // Parks the pointer at the page corner, so the tooltip read after each Tab belongs to the
    // focused element.
    m_browser->movePointer(0, 0);
    // Past the scenario list, Tab walks the elements in list order, each naming itself.
    std::vector<int> reached;
    // Three presses more than there are elements leave room for the stops before them.
    for (int presses = 0; presses < list.count() + 3; ++presses) {
        m_browser->pressKey(QStringLiteral("Tab"));
        // -1 when focus is not on an element's underlay group.
        const int focused = evaluateInt(QStringLiteral(
            "document.activeElement.matches('g.u') ? +document.activeElement.dataset.e : -1"));
        if (focused < 0)
            continue;
        reached.push_back(focused);
        EXPECT_EQ(tooltip().rfind(list.elements(focused).caption(), 0), 0u) << tooltip();
        // The focused group's aria-label must be the caption, which SvgSurface puts on an
        // element's first underlay group.
        EXPECT_EQ(m_browser
                      ->evaluate(QStringLiteral("document.activeElement.getAttribute("
                                                "'aria-label')"))
                      .toString()
                      .toStdString(),
                  list.elements(focused).caption());
        if (static_cast<int>(reached.size()) == list.count())
            break;
    }
    const std::set<int> all = allOf(list);
    // Every element exactly once and in list order.
    EXPECT_EQ(reached, std::vector<int>(all.begin(), all.end()));
    // Enter highlights the focused element's pathway, Escape clears.
    const int last = evaluateInt(QStringLiteral("+document.activeElement.dataset.e"));
    m_browser->pressKey(QStringLiteral("Enter"));
    EXPECT_EQ(colouredShown(), chainOf(list, last));
    m_browser->pressKey(QStringLiteral("Escape"));
    EXPECT_EQ(colouredShown(), allOf(list));
    expectQuiet(url);
}

TEST_F(WebMapInBrowser, ATimeBasedMapSwitchesItsTippingTimeColumn)
{
    const auto project = test::openExample("river-delta-timebased.pathway");
    // At least two tipping-time columns, since column 1 is chosen below.
    ASSERT_GE(project->elements().tippingTimeValuesCount(), 2);
    const QString url = open(*project);
    const QString shown = QStringLiteral(
        "[...document.querySelectorAll('.series')].filter(s => getComputedStyle(s).display "
        "!== 'none').map(s => +s.dataset.series)");
    // On opening, only series 0 shows.
    EXPECT_EQ(m_browser->evaluate(shown).toArray(), QJsonArray{0});
    m_browser->evaluate(
        QStringLiteral("(() => { const s = document.getElementById('column'); s.value = '1';"
                       " s.dispatchEvent(new Event('change')); })()"));
    EXPECT_EQ(m_browser->evaluate(shown).toArray(), QJsonArray{1});
    // The second column's drawing answers the pointer, its years marked.
    const auto [x, y] = pointOn(1);
    m_browser->movePointer(x, y);
    EXPECT_EQ(tooltip().rfind(project->elements().elements(1).caption(), 0), 0u) << tooltip();
    // Exactly one part of the tooltip is marked as the current column.
    EXPECT_EQ(evaluateInt(QStringLiteral("document.querySelectorAll('#tip .current').length")), 1);
    expectQuiet(url);
}

TEST_F(WebMapInBrowser, HostileTextShowsAsTextAndRunsNothing)
{
    auto project = test::openExample("coastal-town.pathway");
    ElementsList& list = project->elements();
    // Captions, a scenario name and a title that would run script if they were inserted as markup
    // instead of text.
    const std::string scriptCaption = "</script><script>window.pwned = 1</script>";
    const std::string imageCaption = "<img src=x onerror=\"window.pwned = 2\">";
    list.elements(1).setCaption(scriptCaption);
    list.elements(2).setCaption(imageCaption);
    project->scenarios().setScenarioName(0, "<svg onload=\"window.pwned = 3\">");
    const QString url = open(*project, "<script>window.pwned = 4</script>");

    // None of the texts set window.pwned.
    EXPECT_EQ(m_browser->evaluate(QStringLiteral("typeof window.pwned")).toString(),
              QStringLiteral("undefined"));
    // The page's count of img and id-less script elements stays at one, so none of the texts added
    // such an element.
    EXPECT_EQ(
        evaluateInt(QStringLiteral("document.querySelectorAll('img, script:not([id])').length")),
        1);
    // Caption 1 reads back as its exact characters.
    EXPECT_EQ(m_browser
                  ->evaluate(QStringLiteral("document.querySelector('g.c[data-e=\"1\"] "
                                            "text').textContent"))
                  .toString()
                  .toStdString(),
              scriptCaption);
    // Hovering puts caption 2 into the tooltip, the one place it is inserted after loading, so
    // window.pwned is checked again afterwards.
    const auto [x, y] = pointOn(2);
    m_browser->movePointer(x, y);
    EXPECT_EQ(tooltip().rfind(imageCaption, 0), 0u) << tooltip();
    EXPECT_EQ(m_browser->evaluate(QStringLiteral("typeof window.pwned")).toString(),
              QStringLiteral("undefined"));
    expectQuiet(url);
}

} // namespace
} // namespace vantrel
