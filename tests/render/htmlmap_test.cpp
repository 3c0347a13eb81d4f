// SPDX-License-Identifier: GPL-3.0-or-later
// The web map's page as written: the drawings it holds, its text kept text, its size. What a
// reader does with it in a browser is tested in tests/browser.
#include "benchprojects.h"
#include "htmlmap.h"
#include "mapexport.h"
#include "project/project.h"
#include "rendersupport.h"
#include "svgsurface.h"

#include <QXmlStreamReader>
#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <set>

namespace vantrel {
namespace {

int occurrences(const std::string& text, const std::string& part)
{
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Each example is opened from file and its web page is checked against the standalone SVG export
// of each of its series.
TEST(WebMap, HoldsEachDrawingExactlyAsTheSvgExportWritesIt)
{
    struct Case {
        const char* example;
        int drawings;
    };
    // The counts are the series each example draws: one for the coastal town and two for the
    // time-based delta.
    for (const Case c :
         {Case{"coastal-town.pathway", 1}, Case{"river-delta-timebased.pathway", 2}}) {
        SCOPED_TRACE(c.example);
        const auto project = test::openExample(c.example);
        const std::string page = mapHtml(*project, "Example");
        // The page must hold exactly one svg start tag per series; a space after the tag name
        // keeps other tags that begin with "svg" out of the count.
        ASSERT_EQ(occurrences(page, "<svg "), c.drawings);
        for (int s = 0; s < c.drawings; ++s) {
            const std::string svg = mapBytes(*project, PictureFormat::Svg, s, ElementId::None);
            // Only the part from the root svg element on has to appear verbatim in the page, so
            // whatever the export writes before that element is allowed to be missing.
            EXPECT_NE(page.find(svg.substr(svg.find("<svg"))), std::string::npos) << "series " << s;
        }
    }
}

TEST(WebMap, SvgNamesEveryElementOnceAndKeepsItsPartsApart)
{
    const auto project = test::openExample("coastal-town.pathway");
    const std::string svg = mapBytes(*project, PictureFormat::Svg, 0, ElementId::None);
    QXmlStreamReader xml(QByteArray::fromStdString(svg));
    std::multiset<QString> labels;
    std::set<QString> kinds;
    QString title;
    QString description;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("title"))
            title = xml.readElementText();
        else if (xml.name() == QLatin1String("desc"))
            description = xml.readElementText();
        else if (xml.name() == QLatin1String("g")) {
            // Every group's class value is collected, so a group with no class adds an empty
            // string and makes the set comparison below fail.
            kinds.insert(xml.attributes().value("class").toString());
            // Only groups of class "u" that carry an aria-label count as element labels; labels on
            // other classes are ignored here.
            if (xml.attributes().hasAttribute("aria-label") &&
                xml.attributes().value("class") == QLatin1String("u"))
                labels.insert(xml.attributes().value("aria-label").toString());
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(title, QStringLiteral("Pathway map"));
    EXPECT_TRUE(description.contains(QStringLiteral("10 elements"))) << description.toStdString();
    EXPECT_TRUE(description.contains(QStringLiteral("Moderate rise"))) << description.toStdString();
    EXPECT_EQ(kinds, (std::set<QString>{"e", "u", "c", "s", "l"}));
    const ElementsList& list = project->elements();
    // The multiset must have exactly one label per element and each caption must occur once, so a
    // missing, extra or repeated label fails either this check or the loop below.
    ASSERT_EQ(static_cast<int>(labels.size()), list.count());
    for (int i = 0; i < list.count(); ++i)
        EXPECT_EQ(labels.count(QString::fromStdString(list.elements(i).caption())), 1u);
}

TEST(WebMap, ProjectTextStaysText)
{
    auto project = test::openExample("coastal-town.pathway");
    ElementsList& list = project->elements();
    // The captions and the scenario name carry closing script tags in mixed case, a comment
    // opener, a tag with an event handler, quotes, the two Unicode line and paragraph separators,
    // a control byte and a byte that is not valid UTF-8.
    list.elements(1).setCaption("</ScRiPt><script>alert(1)</script> <!-- \xe2\x80\xa9");
    list.elements(2).setCaption("<img src=x onerror=alert(2)> & \"quoted\" \xe2\x80\xa8 \x01 \xff");
    project->scenarios().setScenarioName(0, "</SCRIPT><b>bold</b>");
    const std::string page = mapHtml(*project, "<i>Town</i> & sea");
    // The only markup is the page's own: two script elements, no image, no bold, no italics.
    std::string lower = page;
    // The page is lowercased byte by byte so that script tags are counted whatever their case.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Two of each is the page's own pair of script elements; any injected opening or closing
    // script tag that got through would raise the count.
    EXPECT_EQ(occurrences(lower, "</script"), 2);
    EXPECT_EQ(occurrences(lower, "<script"), 2);
    EXPECT_EQ(lower.find("<!--"), std::string::npos);
    EXPECT_EQ(page.find("<img"), std::string::npos);
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    EXPECT_EQ(page.find("<i>"), std::string::npos);
    EXPECT_EQ(page.find("</SCRIPT>"), std::string::npos);
    EXPECT_NE(page.find("&lt;img src=x onerror=alert(2)&gt; &amp; &quot;quoted&quot;"),
              std::string::npos);
    EXPECT_NE(page.find("&lt;i&gt;Town&lt;/i&gt; &amp; sea"), std::string::npos);
    // In the tooltip data: escaped for a script element, the line separator too, and what was
    // not UTF-8 replaced.
    EXPECT_NE(page.find("\"\\u003c/ScRiPt\\u003e\\u003cscript\\u003ealert(1)"), std::string::npos);
    EXPECT_NE(page.find("\\u2029"), std::string::npos);
    EXPECT_NE(page.find("\\u2028"), std::string::npos);
    // The control byte must be gone and the invalid byte replaced, so neither byte value may
    // remain anywhere in the page.
    EXPECT_EQ(page.find('\x01'), std::string::npos);
    EXPECT_EQ(page.find('\xff'), std::string::npos);
}

TEST(WebMap, EscapingDropsWhatXmlCannotHold)
{
    // Each pair holds the input and the expected output. Tab and newline are kept, while NUL and
    // bell are removed; the NUL case needs the length 9 because it is built from a literal with an
    // embedded NUL. A lone lead byte becomes one U+FFFD, and the overlong two-byte form gets one
    // U+FFFD per byte. The non-characters U+FFFE and U+FFFF are dropped.
    const std::pair<std::string, std::string> cases[] = {
        {"a<b>&\"'", "a&lt;b&gt;&amp;&quot;&#39;"},
        {"tab\there\nline", "tab\there\nline"},
        {std::string("nul\0bell\x07", 9), "nulbell"},
        {"\xc3\xa9t\xc3\xa9 \xf0\x9f\x8c\x8a", "\xc3\xa9t\xc3\xa9 \xf0\x9f\x8c\x8a"},
        {"broken \xc3", "broken \xef\xbf\xbd"},
        {"overlong \xc0\xbc", "overlong \xef\xbf\xbd\xef\xbf\xbd"},
        {"non-characters \xef\xbf\xbe\xef\xbf\xbf", "non-characters "},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(escapeXml(in), out) << in;
}

TEST(WebMap, AThousandElementMapStaysUnderTwoMegabytes)
{
    // The generated project has 1000 elements.
    const auto project = bench::generate(1000);
    const std::string page = mapHtml(*project, "Generated");
    EXPECT_LT(page.size(), 2u * 1024 * 1024) << page.size();
    // Every element can be pointed at.
    std::set<int> pointable;
    // std::stoi reads the leading digits of the data-e value and stops at the closing quote.
    const std::string group = "<g class=\"e\" data-e=\"";
    for (auto at = page.find(group); at != std::string::npos; at = page.find(group, at + 1))
        pointable.insert(std::stoi(page.substr(at + group.size())));
    // There must be 1000 distinct values, one group per element; a repeated id would leave the set
    // smaller.
    EXPECT_EQ(pointable.size(), 1000u);
}

} // namespace
} // namespace vantrel
