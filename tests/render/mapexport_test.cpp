// SPDX-License-Identifier: GPL-3.0-or-later
// Whole maps: PNG against reference images, at screen size and larger for print, and EMF, SVG
// and PDF holding the same primitives.
//
// The reference images live in tests/data/render. To accept a deliberate change of the
// picture, run the tests with VANTREL_UPDATE_REFERENCES=1, look at every changed PNG and commit
// the ones that are right. A failing comparison leaves the actual image and a diff image (red
// where pixels differ) in actual-output/ under the test's working folder.
#include "casename.h"
#include "emfsurface.h"
#include "map/colortorgb.h"
#include "map/maplayout.h"
#include "mapexport.h"
#include "mapfont.h"
#include "monitoring/decisionpoints.h"
#include "rendersupport.h"
#include "testsupport.h"
#include "xml/xmldocument.h"

#include <QBuffer>
#include <QImage>
#include <QXmlStreamReader>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using test::EmfContents;
using test::Primitive;

using test::imageFromBytes;
using test::pngBytes;

// Each test case for a whole map has a name, which is used for the test name and the reference
// image, a factory that builds a fresh project for every test, and the series to draw.
struct MapCase {
    const char* name;
    std::function<std::unique_ptr<Project>()> make;
    int series = 0;
    /// ID of the element whose chain is highlighted; 0 for none.
    std::int32_t highlightId = 0;
};

// An ID of 0 means no highlight; any other ID is turned into an element ID.
ElementId highlightOf(std::int32_t id)
{
    return id == 0 ? ElementId::None : elementId(id);
}

// Six maps: each example without and with a highlight, and both series of the time-based example;
// highlights are on elements 9 and 8.
const std::vector<MapCase> kMaps{
    {"coastal-town",
     [] {
         return test::openExample("coastal-town.pathway");
     }},
    {"coastal-town-highlight", [] { return test::openExample("coastal-town.pathway"); }, 0, 9},
    {"river-delta-series0",
     [] {
         return test::openExample("river-delta-timebased.pathway");
     }},
    {"river-delta-series1", [] { return test::openExample("river-delta-timebased.pathway"); }, 1},
    {"showcase",
     [] {
         return test::makeShowcaseProject();
     }},
    {"showcase-highlight", [] { return test::makeShowcaseProject(); }, 0, 8},
};

class ReferenceImage : public ::testing::TestWithParam<MapCase> {};

TEST_P(ReferenceImage, MatchesOutsideTheTexts)
{
    const MapCase& c = GetParam();
    auto project = c.make();
    const ElementId highlight = highlightOf(c.highlightId);
    // The highlighted ID must exist in the project, so a renumbered example cannot pass by
    // comparing a map without its highlight.
    ASSERT_TRUE(c.highlightId == 0 || project->elements().findIndex(highlight) >= 0);
    const QImage actual = renderMapImage(*project, c.series, highlight);
    // At scale 1 the image is exactly the drawing area, one pixel per map unit.
    ASSERT_EQ(actual.width(), project->graphics().drawingAreaWidth());
    ASSERT_EQ(actual.height(), project->graphics().drawingAreaHeight());

    // The texts' rectangles are taken from a recording of the same drawing calls, so the reference
    // comparison leaves out the pixels of hinted glyphs.
    test::expectMatchesReferenceImage(
        c.name, actual, test::textRects(test::recordMap(*project, c.series, highlight), 2));
}

// A PNG for print is the same picture, twice as large: brought back to screen size it matches
// the screen-size image outside the texts, whose glyphs are hinted for their own size.
TEST_P(ReferenceImage, TwiceTheScaleIsTheSamePictureTwiceAsLarge)
{
    const MapCase& c = GetParam();
    auto project = c.make();
    const ElementId highlight = highlightOf(c.highlightId);
    const QImage single = renderMapImage(*project, c.series, highlight);
    // The last argument is the scale, so this image is rendered twice as large.
    const QImage twice = renderMapImage(*project, c.series, highlight, 2);
    ASSERT_EQ(twice.size(), single.size() * 2);
    // Dots per metre times 0.0254 gives dots per inch, which must be twice the map resolution so
    // that the larger PNG prints at the same physical size.
    EXPECT_EQ(qRound(twice.dotsPerMeterX() * 0.0254), 2 * MapDpi);
    // Smooth scaling averages each 2x2 block back into one pixel, so the result can be compared
    // with the scale 1 image.
    const QImage reduced =
        twice.scaled(single.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const auto masked = test::textRects(test::recordMap(*project, c.series, highlight), 2);
    const auto comparison = test::compareImages(reduced, single, masked, 64);
    // At most one compared pixel in 2000 may differ; a 1000x700 map with nothing masked would
    // allow 350.
    EXPECT_LE(comparison.differentPixels, comparison.comparedPixels / 2000)
        << comparison.differentPixels << " of " << comparison.comparedPixels;
}

// The PDF page, drawn by a PDF reader at screen resolution, is the picture of the PNG.
TEST_P(ReferenceImage, PdfPageShowsThePngsPicture)
{
    const MapCase& c = GetParam();
    auto project = c.make();
    const ElementId highlight = highlightOf(c.highlightId);
    const QImage png = renderMapImage(*project, c.series, highlight);
    const QImage page =
        test::rasterizePdf(mapBytes(*project, PictureFormat::Pdf, c.series, highlight), MapDpi);
    ASSERT_EQ(page.size(), png.size());
    const auto masked = test::textRects(test::recordMap(*project, c.series, highlight), 2);
    const auto comparison = test::compareImages(page, png, masked, 64);
    EXPECT_LE(comparison.differentPixels, comparison.comparedPixels / 2000)
        << comparison.differentPixels << " of " << comparison.comparedPixels;
}

// The texts of the page are drawn, by the reader, in the font the PDF embeds: within the texts'
// boxes the page has about the ink of the PNG. (Glyphs rasterised by two programs differ at their
// edges, so their pixels are not compared one by one.)
TEST_P(ReferenceImage, PdfTextsAreDrawnInTheEmbeddedFont)
{
    const MapCase& c = GetParam();
    auto project = c.make();
    const ElementId highlight = highlightOf(c.highlightId);
    const QImage png =
        renderMapImage(*project, c.series, highlight).convertToFormat(QImage::Format_RGB32);
    const QImage page =
        test::rasterizePdf(mapBytes(*project, PictureFormat::Pdf, c.series, highlight), MapDpi)
            .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(page.size(), png.size());
    // The ink of a box is the sum of 255 minus the grey level over its pixels, clipped to the
    // image; white adds nothing and black adds 255.
    const auto ink = [](const QImage& image, const QRect& box) {
        std::int64_t sum = 0;
        const QRect inside = box.intersected(image.rect());
        // The loops include bottom() and right() because for a QRect these are the last pixel
        // inside, not one past it.
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                sum += 255 - qGray(image.pixel(x, y));
        return sum;
    };
    const auto recording = test::recordMap(*project, c.series, highlight);
    for (const auto& t : recording.texts()) {
        // Each text's box starts at its recorded top-left and has the map font's extent at the
        // text's font size.
        const TextExtent extent = mapTextExtent(QFontMetrics(mapFont(t.fontSize)), t.text);
        const QRect box(t.x1, t.y1, extent.width, extent.height);
        // Blank texts are skipped because their expected ink would be zero and the ratio
        // undefined; boxes that reach beyond the PNG are skipped as well.
        if (t.text.find_first_not_of(' ') == std::string::npos || !png.rect().contains(box))
            continue;
        const double expected = static_cast<double>(ink(png, box));
        const double found = static_cast<double>(ink(page, box));
        // The page's ink within a box must be within 20 percent of the PNG's ink in that box.
        EXPECT_NEAR(found / expected, 1.0, 0.2) << t.text;
    }
}

// The same six maps run every test of the suite; CaseName turns each case's name into the test
// name.
INSTANTIATE_TEST_SUITE_P(Maps, ReferenceImage, ::testing::ValuesIn(kMaps), test::CaseName());

TEST(ReferenceImage, HighlightTurnsTheRestSilver)
{
    auto project = test::makeShowcaseProject();
    const Element& pump = project->elements().elements(2);
    // This guards the assumption that element index 2 of the showcase is the pump station, on
    // whose line the probe pixel lies.
    ASSERT_EQ(pump.caption(), "Pump station");
    const QImage plain = renderMapImage(*project, 0, ElementId::None);
    const MapLayout layout =
        project->graphics().layoutMap(project->elements(), project->scenarios(), 0);
    const int y = pump.yCoord();
    // The probe point is the middle of element 2's span in the layout of series 0, on that
    // element's row.
    const int x = (layout.xCoordStart(2) + layout.xCoordEnd(2)) / 2;
    EXPECT_EQ(plain.pixel(x, y), qRgb(30, 90, 200));
    // Highlight the raise-dikes chain: the pump line is then silver.
    const QImage highlighted = renderMapImage(*project, 0, idOf(project->elements().elements(1)));
    EXPECT_EQ(highlighted.pixel(x, y), qRgb(192, 192, 192));
}

/// The 5-pixel strokes and their colours, as plain values for comparison.
struct Stroke {
    // These are plain fields, and the defaulted operator== compares them all, so the vectors below
    // can be compared directly.
    int x1, y1, x2, y2, width;
    Color color;
    bool operator==(const Stroke&) const = default;
};

// This lets gtest print a failing stroke; the colour is written in hex and std::dec is restored so
// that later numbers in the same stream print in decimal.
std::ostream& operator<<(std::ostream& out, const Stroke& s)
{
    return out << s.x1 << "," << s.y1 << ">" << s.x2 << "," << s.y2 << " w" << s.width << " #"
               << std::hex << s.color << std::dec;
}

// SameDrawing runs every map through a recording of its drawing calls and compares that recording
// with what each vector format holds.
class SameDrawing : public ::testing::TestWithParam<MapCase> {};

TEST_P(SameDrawing, EmfHoldsTheRecordedPrimitives)
{
    const MapCase& c = GetParam();
    auto project = c.make();
    const ElementId highlight = highlightOf(c.highlightId);
    const auto recording = test::recordMap(*project, c.series, highlight);
    const std::string bytes = mapBytes(*project, PictureFormat::Emf, c.series, highlight);
    const EmfContents emf = test::parseEmf(bytes);

    ASSERT_TRUE(emf.headerFound);
    ASSERT_TRUE(emf.endFound);
    // The byte count declared in the EMF header must equal the bytes actually written.
    EXPECT_EQ(emf.declaredBytes, bytes.size());
    const PathwayGraphics& g = project->graphics();
    EXPECT_EQ(emf.frameRight, EmfSurface::frameSize(g.drawingAreaWidth()));
    EXPECT_EQ(emf.frameBottom, EmfSurface::frameSize(g.drawingAreaHeight()));
    // There must be no fill of the background: the map draws lines, rings and texts only.
    EXPECT_EQ(emf.backgroundFills, 0);

    std::vector<Stroke> expected;
    for (const auto& p : recording.lines())
        expected.push_back({p.x1, p.y1, p.x2, p.y2, p.penWidth, colorToRgb(p.penColor)});
    std::vector<Stroke> got;
    for (const auto& l : emf.lines)
        got.push_back({l.x1, l.y1, l.x2, l.y2, l.penWidth, l.penColor});
    // Every recorded line must appear in the EMF with the same ends, width and colour, and in the
    // same order.
    EXPECT_EQ(got, expected);
    // More than five 5-pixel strokes must be present, which keeps the comparison from passing on a
    // map that draws only thin lines.
    EXPECT_GT(std::count_if(got.begin(), got.end(), [](const Stroke& s) { return s.width == 5; }),
              5);

    const auto rings = recording.ellipses();
    ASSERT_EQ(emf.ellipses.size(), rings.size());
    for (std::size_t i = 0; i < emf.ellipses.size(); ++i) {
        const auto& e = emf.ellipses[i];
        const auto& r = rings[i];
        // Each EMF ellipse keeps the recorded bounds, and its pen width is expected to be 5
        // whatever width the recording holds.
        EXPECT_EQ((std::vector<int>{e.left, e.top, e.right, e.bottom, e.penWidth}),
                  (std::vector<int>{r.x1, r.y1, r.x2, r.y2, 5}));
        EXPECT_EQ(e.penColor, colorToRgb(r.penColor));
    }

    std::vector<std::string> expectedTexts;
    // Empty texts are not expected in the EMF; each other text is keyed by its content and
    // position, so both a moved text and a changed one fail the check.
    for (const auto& t : recording.texts())
        if (!t.text.empty())
            expectedTexts.push_back(t.text + "@" + std::to_string(t.x1) + "," +
                                    std::to_string(t.y1));
    std::vector<std::string> gotTexts;
    for (const auto& t : emf.texts)
        gotTexts.push_back(QString::fromStdU16String(t.text).toStdString() + "@" +
                           std::to_string(t.x) + "," + std::to_string(t.y));
    EXPECT_EQ(gotTexts, expectedTexts);
    // Every font face the EMF names must be the map font family.
    for (const auto& face : emf.fontFaces)
        EXPECT_EQ(face, mapFontFamily().toStdU16String());
}

TEST_P(SameDrawing, SvgHoldsTheRecordedPrimitives)
{
    const MapCase& c = GetParam();
    auto project = c.make();
    const ElementId highlight = highlightOf(c.highlightId);
    const auto recording = test::recordMap(*project, c.series, highlight);
    const std::string svg = mapBytes(*project, PictureFormat::Svg, c.series, highlight);

    QXmlStreamReader xml(QByteArray::fromStdString(svg));
    std::vector<std::string> lines;
    std::vector<std::string> ellipses;
    // The helper reads an attribute of the element at which the reader currently stands.
    const auto attr = [&xml](const char* name) {
        return xml.attributes().value(name).toString();
    };
    std::vector<std::string> texts;
    QString width;
    QString viewBox;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("svg")) {
            width = xml.attributes().value("width").toString();
            viewBox = xml.attributes().value("viewBox").toString();
        } else if (name == QLatin1String("line")) {
            lines.push_back(
                QStringList{attr("x1"), attr("y1"), attr("x2"), attr("y2"), attr("stroke-width")}
                    .join(QLatin1Char(' '))
                    .toStdString());
        } else if (name == QLatin1String("ellipse")) {
            ellipses.push_back(
                QStringList{attr("cx"), attr("cy"), attr("rx"), attr("ry"), attr("stroke-width")}
                    .join(QLatin1Char(' '))
                    .toStdString());
        } else if (name == QLatin1String("text")) {
            texts.push_back(xml.readElementText().toStdString());
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    const PathwayGraphics& g = project->graphics();
    // The viewBox is the drawing area in map pixels, starting at 0 0.
    EXPECT_EQ(viewBox,
              QStringLiteral("0 0 %1 %2").arg(g.drawingAreaWidth()).arg(g.drawingAreaHeight()));
    // Lines and rings stand where the screen strokes them, through pixel centres; a hairline of
    // no length leaves no trace, a thick one is a dot.
    const auto half = [](int pixel) {
        // A pixel index is shifted by half a pixel to its centre and printed with one decimal, so
        // that 10 gives "10.5" and -1 gives "-0.5".
        return QString::number(pixel + 0.5, 'f', 1).remove(QStringLiteral(".0")).toStdString();
    };
    std::vector<std::string> expectedLines;
    // Only lines that have length, or a pen wider than 1, are expected in the SVG; a zero-length
    // thick line stays in as a dot, and widths below 1 are written as 1.
    for (const auto& p : recording.select([](const Primitive& p) {
             return p.isLine() && (p.x1 != p.x2 || p.y1 != p.y2 || p.penWidth > 1);
         }))
        expectedLines.push_back(half(p.x1) + " " + half(p.y1) + " " + half(p.x2) + " " +
                                half(p.y2) + " " + std::to_string(std::max(1, p.penWidth)));
    EXPECT_EQ(lines, expectedLines);
    std::vector<std::string> expectedEllipses;
    for (const auto& p : recording.ellipses()) {
        // The values are doubled to keep them whole, then halved with a trailing ".0" removed. For
        // x1=10 and x2=20 the centre is (20+1+10)/2 = 15.5 and the radius is 10/2 = 5. The 64-bit
        // type keeps the doubling from overflowing.
        const auto halves = [](std::int64_t twice) {
            return QString::number(twice / 2.0, 'f', 1).remove(QStringLiteral(".0")).toStdString();
        };
        expectedEllipses.push_back(halves(std::int64_t{p.x1} * 2 + 1 + (p.x2 - p.x1)) + " " +
                                   halves(std::int64_t{p.y1} * 2 + 1 + (p.y2 - p.y1)) + " " +
                                   halves(p.x2 - p.x1) + " " + halves(p.y2 - p.y1) + " " +
                                   std::to_string(std::max(1, p.penWidth)));
    }
    EXPECT_EQ(ellipses, expectedEllipses);
    std::vector<std::string> expectedTexts;
    for (const auto& t : recording.texts())
        if (!t.text.empty())
            expectedTexts.push_back(t.text);
    // The text elements must hold the non-empty recorded texts, in recorded order.
    EXPECT_EQ(texts, expectedTexts);
}

TEST_P(SameDrawing, PdfHoldsVectorPathsAndTheTextsAsText)
{
    const MapCase& c = GetParam();
    auto project = c.make();
    const ElementId highlight = highlightOf(c.highlightId);
    const auto recording = test::recordMap(*project, c.series, highlight);
    const auto pdf = test::parsePdf(mapBytes(*project, PictureFormat::Pdf, c.series, highlight));

    // One page, the drawing area at 96 DPI in points.
    const PathwayGraphics& g = project->graphics();
    EXPECT_EQ(pdf.pages, 1);
    // A map pixel is 0.75 point, and a fractional page size is rounded up: 1000 pixels give 750
    // points, and 1001 pixels give 750.75, then 751.
    EXPECT_EQ(pdf.mediaWidth, std::ceil(g.drawingAreaWidth() * 0.75));
    EXPECT_EQ(pdf.mediaHeight, std::ceil(g.drawingAreaHeight() * 0.75));
    // Lines are path segments and rings four curves each, never pixels.
    EXPECT_FALSE(pdf.imageEmbedded);
    // (What lies wholly beyond the page is left out of it.)
    const QRect page(0, 0, g.drawingAreaWidth(), g.drawingAreaHeight());
    // Only lines with length whose two ends both lie on the page are sure to appear as path
    // segments; the count of "l" operators may be higher, since other path segments also use it.
    const auto drawn = recording.select([&page](const Primitive& p) {
        return p.isLine() && (p.x1 != p.x2 || p.y1 != p.y2) && page.contains(p.x1, p.y1) &&
               page.contains(p.x2, p.y2);
    });
    EXPECT_GE(pdf.count("l"), static_cast<int>(drawn.size()));
    // Each ring is drawn as exactly four curve operators, so the count must be four times the
    // number of ellipses.
    EXPECT_EQ(pdf.count("c"), 4 * static_cast<int>(recording.ellipses().size()));
    // Every text on the page is text in an embedded font: a reader finds it. (Texts that a
    // map lays out beyond its drawing area are off the page, as they are off the PNG.)
    EXPECT_TRUE(pdf.fontEmbedded);
    EXPECT_GT(pdf.count("Tj") + pdf.count("TJ"), 0);
    for (const auto& t : recording.texts()) {
        // Only texts whose top-left point lies on the page are looked up in the extracted text.
        if (page.contains(t.x1, t.y1)) {
            EXPECT_NE(pdf.text.find(t.text), std::string::npos) << t.text;
        }
    }
}

// A PDF reader finds each text of the page where the map puts it: its first word begins at the
// text's left, within its line, and its last word ends where the map font's advances end it.
TEST_P(SameDrawing, PdfTextsStandWhereTheMapPutsThem)
{
    const MapCase& c = GetParam();
    auto project = c.make();
    const ElementId highlight = highlightOf(c.highlightId);
    const auto recording = test::recordMap(*project, c.series, highlight);
    const auto words = test::pdfWords(mapBytes(*project, PictureFormat::Pdf, c.series, highlight));
    const PathwayGraphics& g = project->graphics();
    const QRect page(0, 0, g.drawingAreaWidth(), g.drawingAreaHeight());
    // Point is the number of PDF points per map pixel.
    constexpr double Point = 72.0 / MapDpi;
    for (const auto& t : recording.texts()) {
        const QStringList parts =
            QString::fromStdString(t.text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!page.contains(t.x1, t.y1) || parts.isEmpty())
            continue;
        const TextExtent extent = mapTextExtent(QFontMetrics(mapFont(t.fontSize)), t.text);
        bool found = false;
        // The search looks for a run of consecutive extracted words equal to the parts. The first
        // word must start within 1 point of the text's left and lie inside the text's line, with a
        // slack of 1 point above and below.
        for (std::size_t i = 0; i + parts.size() <= words.size() && !found; ++i) {
            const test::PdfWord& first = words[i];
            if (std::abs(first.xMin - t.x1 * Point) > 1.0 || first.yMin < t.y1 * Point - 1.0 ||
                first.yMax > (t.y1 + extent.height) * Point + 1.0)
                continue;
            bool same = true;
            for (qsizetype k = 0; k < parts.size(); ++k)
                same = same && words[i + std::size_t(k)].text == parts[k].toStdString();
            if (!same)
                continue;
            found = true;
            // Only the matching run is checked further: its last word must end within 1.5 points
            // of the left plus the map font's width of the whole text.
            EXPECT_NEAR(words[i + std::size_t(parts.size()) - 1].xMax,
                        (t.x1 + extent.width) * Point, 1.5)
                << t.text;
        }
        EXPECT_TRUE(found) << t.text << " at " << t.x1 << ", " << t.y1;
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, SameDrawing, ::testing::ValuesIn(kMaps), test::CaseName());

// Captions in other scripts and letters that a font could join come back from the PDF as typed.
TEST(PdfMap, CaptionsInAnyScriptAreFoundAsTyped)
{
    const std::vector<std::string> captions{
        "Dijkverhoging \xc3\xa9\xc3\xa9n \xc3\xb8",         // Latin with accents
        "\xce\xa6\xcf\x81\xce\xac\xce\xb3\xce\xbc\xce\xb1", // Greek
        "\xd0\x94\xd0\xb0\xd0\xbc\xd0\xb1\xd0\xb0",         // Cyrillic
        "Offshore fiord affluent",                          // ff, fi, ffl
    };
    auto project = test::openExample("coastal-town.pathway");
    ElementsList& list = project->elements();
    // The four captions replace those of elements 1 to 4 of the example.
    for (std::size_t i = 0; i < captions.size(); ++i)
        list.elements(static_cast<int>(i) + 1).setCaption(captions[i]);
    const auto pdf = test::parsePdf(mapBytes(*project, PictureFormat::Pdf, 0, ElementId::None));
    for (const auto& caption : captions)
        EXPECT_NE(pdf.text.find(caption), std::string::npos) << caption << "\n" << pdf.text;
}

// Asked for tiles, a map wider than the largest PDF page is drawn at its size on equal pages, row
// by row: each page shows its part of the PNG, and the note counts the pages.
TEST(PdfMap, TilesShowTheMapAtItsSize)
{
    auto project = test::openExample("coastal-town.pathway");
    // A 24000-pixel width is wider than one PDF page can be, so the map must be tiled.
    project->graphics().setDrawingAreaWidth(24000);
    const auto note = mapPdfNote(*project, PdfPages::Tiled);
    ASSERT_TRUE(note);
    EXPECT_NE(note->find("on 2 pages"), std::string::npos) << *note;
    const std::string bytes =
        mapBytes(*project, PictureFormat::Pdf, 0, ElementId::None, 1, false, PdfPages::Tiled);
    const auto pdf = test::parsePdf(bytes);
    EXPECT_EQ(pdf.pages, 2);
    // 9000 points are 12000 pixels, so two equal pages of 12000 pixels cover the 24000-pixel
    // width.
    EXPECT_EQ(pdf.mediaWidth, 9000);
    EXPECT_EQ(pdf.mediaHeight, std::ceil(project->graphics().drawingAreaHeight() * 0.75));
    const QImage png = renderMapImage(*project, 0, ElementId::None);
    auto masked = test::textRects(test::recordMap(*project, 0, ElementId::None), 2);
    for (int page = 1; page <= 2; ++page) {
        const QImage tile = test::rasterizePdf(bytes, MapDpi, page);
        // Page n shows the PNG from x = (n-1)*12000, so page 2 starts at 12000.
        const int left = (page - 1) * 12000;
        ASSERT_EQ(tile.size(), QSize(12000, png.height())) << page;
        std::vector<QRect> shifted;
        for (const QRect& r : masked)
            shifted.push_back(r.translated(-left, 0));
        const auto comparison =
            test::compareImages(tile, png.copy(left, 0, 12000, png.height()), shifted, 64);
        EXPECT_LE(comparison.differentPixels, comparison.comparedPixels / 2000)
            << page << ": " << comparison.differentPixels << " of " << comparison.comparedPixels;
    }
    // A map that fits a page is one page either way.
    project->graphics().setDrawingAreaWidth(1000);
    // No note is returned when the map fits on one page.
    EXPECT_FALSE(mapPdfNote(*project, PdfPages::Tiled));
    EXPECT_EQ(test::parsePdf(mapBytes(*project, PictureFormat::Pdf, 0, ElementId::None, 1, false,
                                      PdfPages::Tiled))
                  .pages,
              1);
}

// SVG and PDF reach the file while the map is being drawn, not after: most of the document has
// been handed on before the last drawing call.
TEST(PdfMap, VectorPicturesReachTheSinkWhileDrawn)
{
    for (const auto format : {PictureFormat::Svg, PictureFormat::Pdf}) {
        std::size_t total = 0;
        std::size_t beforeEnd = 0;
        // The sink only counts the bytes handed to it, so the test can see how much arrived while
        // the drawing was still going on.
        const ByteSink sink = [&total](std::string_view bytes) {
            total += bytes.size();
        };
        writePicture(
            format, QSize(2000, 2000),
            [&](Surface& surface) {
                // 60000 lines, with a text on every tenth, make the document large enough that
                // buffering it all until the end would show.
                for (int i = 0; i < 60000; ++i) {
                    // The product is masked to its low 24 bits, which gives each line a colour
                    // within the RGB range.
                    surface.setPenColor(static_cast<Color>(i * 2654435761u) & 0xFFFFFF);
                    surface.setPenWidth(1 + i % 5);
                    surface.moveTo(i % 2000, (i * 7) % 2000);
                    surface.lineTo((i * 13) % 2000, (i * 17) % 2000);
                    if (i % 10 == 0)
                        surface.textOut(i % 1900, (i * 3) % 1990, "Action " + std::to_string(i));
                }
                // This is read at the end of the drawing callback, before writePicture finishes
                // the document, so it counts only what was handed on during drawing.
                beforeEnd = total;
            },
            QStringLiteral("Streamed"), sink);
        // More than half of all bytes must have reached the sink before drawing ended.
        EXPECT_GT(beforeEnd, total / 2) << static_cast<int>(format);
    }
}

// Each format has a check that the saved bytes form a complete file of that kind.
struct SaveCase {
    const char* name;
    PictureFormat format;
    std::function<bool(const std::string&)> looksRight;
};

const std::vector<SaveCase> kSavers{
    {"Png", PictureFormat::Png,
     [](const std::string& b) {
         // The showcase's drawing area is 1000 by 700 pixels, so a PNG of that size is the whole
         // map.
         return imageFromBytes(b).size() == QSize(1000, 700);
     }},
    {"Emf", PictureFormat::Emf,
     [](const std::string& b) {
         return test::parseEmf(b).endFound;
     }},
    {"Svg", PictureFormat::Svg,
     [](const std::string& b) {
         return b.find("<svg") != std::string::npos;
     }},
    {"Pdf", PictureFormat::Pdf,
     [](const std::string& b) {
         // rfind with position 0 is a prefix test: the file must start with the PDF header and
         // contain the end-of-file marker.
         return b.rfind("%PDF-", 0) == 0 && b.find("%%EOF") != std::string::npos;
     }},
};

class SaveMap : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveMap, ReplacesTheFileWithACompleteImage)
{
    const auto& c = GetParam();
    test::TempDir dir;
    const auto path = dir.file("map.out").string();
    // The file already exists with other content, so the save has to replace it.
    test::writeFile(path, "old");
    auto project = test::makeShowcaseProject();
    saveMap(*project, path, c.format, 0, ElementId::None);
    EXPECT_TRUE(c.looksRight(test::readFile(path)));
    // Nothing is left behind next to it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST_P(SaveMap, FailureNamesTheFileAndKeepsTheOldOne)
{
    const auto& c = GetParam();
    test::TempDir dir;
    const auto path = dir.file("map.out").string();
    test::writeFile(path, "old");
    auto project = test::makeShowcaseProject();
    // A width of 0 makes every format refuse to export.
    project->graphics().setDrawingAreaWidth(0);
    try {
        saveMap(*project, path, c.format, 0, ElementId::None);
        FAIL() << "an empty drawing area was exported";
    } catch (const FileError& e) {
        // The message names the path and gives the drawing area's size.
        EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + path +
                                             "\". The drawing area of 0 x 700 pixels is empty.");
    }
    // After the failure the old content is still there and no other file was created.
    EXPECT_EQ(test::readFile(path), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST_P(SaveMap, MissingFolderIsReportedAsTheFileThatCannotBeCreated)
{
    const auto& c = GetParam();
    test::TempDir dir;
    const auto path = dir.file("no-such-folder/map.out").string();
    auto project = test::makeShowcaseProject();
    try {
        saveMap(*project, path, c.format, 0, ElementId::None);
        FAIL() << "saved into a missing folder";
    } catch (const FileError& e) {
        // Only the start of the message is fixed; the reason the system gives after it may vary.
        EXPECT_EQ(std::string(e.what()).rfind("Cannot create file \"" + path + "\". ", 0), 0u)
            << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, SaveMap, ::testing::ValuesIn(kSavers), test::CaseName());

// The two flags tell whether raster and vector export, respectively, must succeed at this size.
struct SizeCase {
    const char* name;
    int width;
    int height;
    bool raster;
    bool vector;
};

class DrawingAreaLimits : public ::testing::TestWithParam<SizeCase> {};

TEST_P(DrawingAreaLimits, AbsurdSizesAreRefusedBeforeAllocating)
{
    const auto& c = GetParam();
    auto project = test::makeShowcaseProject();
    project->graphics().setDrawingAreaWidth(c.width);
    project->graphics().setDrawingAreaHeight(c.height);
    if (c.raster)
        EXPECT_NO_THROW(renderMapImage(*project, 0, ElementId::None));
    else
        EXPECT_THROW(renderMapImage(*project, 0, ElementId::None), MapSizeError);
    // EMF and PDF stand for the vector formats and share one expectation.
    for (const auto format : {PictureFormat::Emf, PictureFormat::Pdf})
        if (c.vector)
            EXPECT_NO_THROW(mapBytes(*project, format, 0, ElementId::None));
        else
            EXPECT_THROW(mapBytes(*project, format, 0, ElementId::None), MapSizeError);
}

// 20000 by 20000 is too many pixels for an image but still fine for vector output; a zero or
// negative side, or a 2,000,000,000-pixel width, is refused by every format.
INSTANTIATE_TEST_SUITE_P(Table, DrawingAreaLimits,
                         ::testing::Values(SizeCase{"Ordinary", 1000, 600, true, true},
                                           SizeCase{"Zero", 0, 600, false, false},
                                           SizeCase{"Negative", 1000, -600, false, false},
                                           SizeCase{"TooManyPixelsForAnImage", 20000, 20000, false,
                                                    true},
                                           SizeCase{"TooWide", 2'000'000'000, 10, false, false}),
                         test::CaseName());

// Each case gives a drawing area, a PNG scale and the refusal it should cause.
struct ScaleCase {
    const char* name;
    int width;
    int height;
    int scale;
    /// What the refusal says; empty when the image is drawn.
    const char* refusal;
};

class PngScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(PngScale, IsAWholeNumberAndTheScaledImageKeepsTheLimits)
{
    const auto& c = GetParam();
    auto project = test::makeShowcaseProject();
    project->graphics().setDrawingAreaWidth(c.width);
    project->graphics().setDrawingAreaHeight(c.height);
    // An empty refusal means the image must be drawn at the given scale.
    if (std::string(c.refusal).empty()) {
        const QImage image = renderMapImage(*project, 0, ElementId::None, c.scale);
        // The image is the drawing area multiplied by the scale: 300 by 200 at scale 8 gives 2400
        // by 1600.
        EXPECT_EQ(image.size(), QSize(c.width, c.height) * c.scale);
        return;
    }
    try {
        renderMapImage(*project, 0, ElementId::None, c.scale);
        FAIL() << "drawn";
    } catch (const PictureSizeError& e) {
        EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
    }
}

// Scales 1 to 8 are drawn, while 0, 9 and -2 are refused. 5000 by 4000 at scale 2 gives 10000 by
// 8000 pixels, too many for a PNG, and 20000 by 10 at scale 2 gives a 40000-pixel side, which is
// also refused.
INSTANTIATE_TEST_SUITE_P(
    Table, PngScale,
    ::testing::Values(
        ScaleCase{"One", 300, 200, 1, ""}, ScaleCase{"Eight", 300, 200, 8, ""},
        ScaleCase{"Zero", 300, 200, 0, "The scale 0 is not one a PNG can be drawn at"},
        ScaleCase{"Nine", 300, 200, 9, "use a whole number from 1 to 8"},
        ScaleCase{"Negative", 300, 200, -2, "The scale -2 is not one"},
        ScaleCase{"ScaledBeyondThePixels", 5000, 4000, 2,
                  "The drawing area of 5000 x 4000 pixels at scale 2 makes 10000 x 8000 pixels, "
                  "which is larger than a PNG image Vantrel can write"},
        ScaleCase{"ScaledBeyondASide", 20000, 10, 2, "makes 40000 x 20 pixels"}),
    test::CaseName());

TEST(PngScale, LargestIsTheLastWithinTheLimits)
{
    // The result is the largest scale whose image stays within the PNG limits, and never less than
    // 1, even for an empty area.
    EXPECT_EQ(largestPngScale({1000, 700}), 8);
    EXPECT_EQ(largestPngScale({4000, 3000}), 2);
    EXPECT_EQ(largestPngScale({5000, 4000}), 1);
    EXPECT_EQ(largestPngScale({20000, 10}), 1);
    EXPECT_EQ(largestPngScale({0, 0}), 1);
}

TEST(PngScale, VectorPicturesTakeNone)
{
    auto project = test::makeShowcaseProject();
    // Only PNG takes a scale other than 1: a PDF at scale 2 throws, while a PNG at scale 2 is
    // drawn.
    EXPECT_THROW(mapBytes(*project, PictureFormat::Pdf, 0, ElementId::None, 2), PictureSizeError);
    EXPECT_NO_THROW(mapBytes(*project, PictureFormat::Png, 0, ElementId::None, 2));
}

struct SeparatorCase {
    const char* name;
    QLocale locale;
    char separator;
};

class RegionalSettings : public ::testing::TestWithParam<SeparatorCase> {};

TEST_P(RegionalSettings, GiveTheDecimalSeparator)
{
    const auto& c = GetParam();
    PathwayGraphics g;
    // The locale's decimal separator is copied into the graphics settings.
    applyRegionalSettings(g, c.locale);
    EXPECT_EQ(g.decimalSeparator(), c.separator);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RegionalSettings,
    ::testing::Values(SeparatorCase{"C", QLocale::c(), '.'},
                      SeparatorCase{"German", QLocale(QLocale::German, QLocale::Germany), ','},
                      SeparatorCase{"English", QLocale(QLocale::English, QLocale::UnitedKingdom),
                                    '.'},
                      // Not a single ASCII character: the file convention's point.
                      SeparatorCase{"Arabic", QLocale(QLocale::Arabic, QLocale::Egypt), '.'}),
    test::CaseName());

TEST(RegionalSettings, ExportsWriteLabelsWithTheSeparatorOfTheMap)
{
    auto project = test::makeShowcaseProject();
    // A maximum of 50 gives axis labels from 0 to 50.
    project->graphics().setMaxTippingPointValue(50);
    project->graphics().setXAxisDecimalPlaces(-1);
    // German writes "5,0", so the SVG labels must use the comma and never the point.
    applyRegionalSettings(project->graphics(), QLocale(QLocale::German, QLocale::Germany));
    const std::string svg = mapBytes(*project, PictureFormat::Svg, 0, ElementId::None);
    // Labels 0.0 to 50.0 in steps of 5, one decimal.
    EXPECT_NE(svg.find(">5,0<"), std::string::npos);
    EXPECT_EQ(svg.find(">5.0<"), std::string::npos);
}

// Decision points: drawn over the map only when asked for, one square per element and
// scenario that needs a decision, where the element running then stands.
TEST(ReferenceImage, DecisionPointsAreDrawnOnlyWhenAsked)
{
    auto project = test::openExample("coastal-town.pathway");
    const QImage before = renderMapImage(*project, 0, ElementId::None);
    ElementsList& list = project->elements();
    list.findElement(3)->setLeadTime(10); // Raise dikes 0.5 m
    list.findElement(5)->setLeadTime(20); // Storm surge barrier, late under "High-end rise"
    list.findElement(8)->setLeadTime(8);  // Dikes with floating homes, decided on the dikes' line
    // Lead times alone do not change the ordinary render: decision points are drawn only when
    // asked for.
    EXPECT_EQ(renderMapImage(*project, 0, ElementId::None), before);

    const PathwayGraphics& graphics = project->graphics();
    const MapLayout layout = graphics.layoutMap(list, project->scenarios(), 0);
    const auto decisions = monitoring::mapDecisions(*project, layout, 0);
    // The lead times set above lead to six decisions on series 0.
    ASSERT_EQ(decisions.size(), 6u);
    // "Dikes with floating homes" follows the dikes: its decisions stand on the dikes' row.
    EXPECT_EQ(decisions[4].y, list.findElement(3)->yCoord());
    // The decision stands where the tipping value 0.42 lies on the x axis.
    EXPECT_EQ(decisions[4].x, graphics.xCoordinateOfTippingValue(0.42));
    EXPECT_NE(decisions[4].text.find("decide by 2090 under Moderate rise"), std::string::npos)
        << decisions[4].text;
    // A point 2 pixels right and 1 pixel down from the square's centre still finds that decision's
    // text.
    EXPECT_EQ(monitoring::mapDecisionAt(decisions, decisions[4].x + 2, decisions[4].y + 1),
              decisions[4].text);
    EXPECT_TRUE(decisions[3].late);

    // The last argument asks for the decision points to be drawn.
    const QImage shown = renderMapImage(*project, 0, ElementId::None, 1, true);
    // The recording draws the same map and decisions on a recording surface, so that the labels'
    // rectangles are masked along with the map's texts.
    const auto recording = test::recordPainting([&](Surface& s) {
        graphics.drawPathwayOnCanvas(s, list, project->scenarios(), layout, -1);
        monitoring::drawMapDecisions(s, decisions, graphics.fontSize());
    });
    test::expectMatchesReferenceImage("coastal-town-decisions", shown,
                                      test::textRects(recording, 2));
    // Outside the squares and their labels, the picture is the map without them.
    std::vector<QRect> squares = test::textRects(recording, 2);
    for (const auto& d : decisions)
        squares.emplace_back(d.x - 6, d.y - 6, 13, 13);
    // With a tolerance of 0, every pixel outside the masks must be identical to the map without
    // decisions.
    const auto comparison = test::compareImages(shown, before, squares, 0);
    EXPECT_EQ(comparison.differentPixels, 0);
}

} // namespace
} // namespace vantrel
