// SPDX-License-Identifier: GPL-3.0-or-later
// The raster and EMF surfaces: pixel geometry, font pinning and text metrics.
#include "casename.h"
#include "emfsurface.h"
#include "mapfont.h"
#include "qpaintersurface.h"
#include "rendersupport.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

using test::parseEmf;

// Pure blue, so the centre pixels of a line can be compared exactly with qRgb(0, 0, 255).
constexpr Color Blue = rgb(0, 0, 255);

/// Paints with a QPainterSurface on a white 100 x 60 image.
template <typename Paint> QImage paint(Paint&& draw)
{
    // Pixels that are not painted stay exactly qRgb(255, 255, 255), which is what isWhite
    // requires.
    QImage image(100, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    QPainterSurface surface(painter);
    draw(surface);
    // The painter is ended before the image is returned, so all painting has reached the image.
    painter.end();
    return image;
}

bool isWhite(const QImage& image, int x, int y)
{
    // The comparison is exact, so an antialiased edge pixel counts as neither white nor any
    // colour.
    return image.pixel(x, y) == qRgb(255, 255, 255);
}

bool isColour(const QImage& image, int x, int y, QRgb colour)
{
    return image.pixel(x, y) == colour;
}

TEST(MapFont, IsPinnedToOneFamilyAtNinetySixDpi)
{
    // The font sizes are points at 96 dpi: 12 × 96 / 72 = 16, 8 gives 10.67 and rounds to 11, and
    // 10 gives 13.33 and rounds to 13. A size of 0 is held at 1 pixel, and kerning is off.
    EXPECT_EQ(mapFontFamily(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(mapFontPixelSize(12), 16);
    EXPECT_EQ(mapFontPixelSize(8), 11);
    EXPECT_EQ(mapFontPixelSize(10), 13);
    EXPECT_EQ(mapFontPixelSize(0), 1);
    EXPECT_EQ(mapFont(12).pixelSize(), 16);
    EXPECT_FALSE(mapFont(12).kerning());
}

/// The glyphs a text is set in.
QList<quint32> glyphsOf(const QString& text, const QFont& font)
{
    // A single line with no width set holds the whole text, so glyphRuns lists every glyph the
    // shaper chose.
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<quint32> glyphs;
    for (const QGlyphRun& run : layout.glyphRuns())
        glyphs += run.glyphIndexes();
    return glyphs;
}

TEST(MapFont, SetsLatinLettersApartAndShapesArabic)
{
    const QFont font = mapFont(10);
    // The same family at the same pixel size with default features serves as the baseline, which
    // does form ligatures.
    QFont plain(mapFontFamily());
    plain.setPixelSize(font.pixelSize());
    // "ffi" would be one glyph: a PDF reader would then extract a ligature, not the letters.
    ASSERT_LT(glyphsOf(QStringLiteral("office"), plain).size(), 6);
    EXPECT_EQ(glyphsOf(QStringLiteral("office"), font).size(), 6);
    // Arabic letters still join.
    const QString arabic = QString::fromUtf8("\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7");
    // Equal glyph lists show that mapFont's settings leave Arabic shaping as the plain font does
    // it.
    EXPECT_EQ(glyphsOf(arabic, font), glyphsOf(arabic, plain));
}

// The endpoints of a line, the pixels that must come out exactly blue and the pixels that must
// stay white.
struct LineCase {
    const char* name;
    int x1, y1, x2, y2;
    std::vector<std::pair<int, int>> painted;
    std::vector<std::pair<int, int>> clear;
};

class RasterLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(RasterLines, FivePixelLinesCoverTwoPixelsEitherSideOfTheirRow)
{
    const auto& c = GetParam();
    const QImage image = paint([&](Surface& s) {
        s.setPenColor(Blue);
        s.setPenWidth(5);
        s.moveTo(c.x1, c.y1);
        s.lineTo(c.x2, c.y2);
    });
    // For the horizontal line on row 20, rows 18 to 22 are blue and rows 16 and 24 are white.
    // Points 4 and 5 pixels beyond the ends, (6, 20) and (45, 20), also stay white.
    for (const auto& [x, y] : c.painted)
        EXPECT_TRUE(isColour(image, x, y, qRgb(0, 0, 255))) << x << "," << y;
    for (const auto& [x, y] : c.clear)
        EXPECT_TRUE(isWhite(image, x, y)) << x << "," << y;
}

// The vertical case is drawn from bottom to top, so the coverage must not depend on the direction
// of the line.
INSTANTIATE_TEST_SUITE_P(
    Table, RasterLines,
    ::testing::Values(LineCase{"Horizontal",
                               10,
                               20,
                               40,
                               20,
                               {{25, 18}, {25, 20}, {25, 22}, {10, 20}, {40, 20}},
                               {{25, 16}, {25, 24}, {6, 20}, {45, 20}}},
                      LineCase{"Vertical",
                               30,
                               40,
                               30,
                               10,
                               {{28, 25}, {30, 25}, {32, 25}, {30, 10}, {30, 40}},
                               {{26, 25}, {34, 25}, {30, 6}, {30, 45}}}),
    test::CaseName());

TEST(RasterSurface, FillsRectanglesWithoutTheirRightAndBottomEdge)
{
    const QImage image = paint([](Surface& s) {
        s.setBrushColor(colors::Red);
        s.fillRect(10, 5, 20, 15);
        s.fillRect(50, 5, 40, 15); // reversed: nothing
    });
    // fillRect(10, 5, 20, 15) paints x 10 to 19 and y 5 to 14, which is why (19, 14) is red and
    // (20, 10) and (15, 15) are white. The reversed call is checked at (45, 10).
    EXPECT_TRUE(isColour(image, 10, 5, qRgb(255, 0, 0)));
    EXPECT_TRUE(isColour(image, 19, 14, qRgb(255, 0, 0)));
    EXPECT_TRUE(isWhite(image, 20, 10));
    EXPECT_TRUE(isWhite(image, 15, 15));
    EXPECT_TRUE(isWhite(image, 9, 10));
    EXPECT_TRUE(isWhite(image, 45, 10));
}

TEST(RasterSurface, StationRingIsCentredOnTheLineWithAWhiteInside)
{
    const QImage image = paint([](Surface& s) {
        s.setPenColor(Blue);
        s.setPenWidth(5);
        s.moveTo(10, 30);
        s.lineTo(90, 30);
        s.setPenColor(colors::Black);
        s.setBrushColor(colors::White);
        // The ellipse's box, 43 to 57 by 23 to 37, centres it on (50, 30) on the line's row. Its
        // white fill covers the blue line at the centre, and its black outline touches all four
        // extremes.
        s.ellipse(43, 23, 57, 37);
    });
    EXPECT_TRUE(isWhite(image, 50, 30));
    for (const auto& [x, y] :
         std::vector<std::pair<int, int>>{{57, 30}, {43, 30}, {50, 23}, {50, 37}})
        EXPECT_TRUE(isColour(image, x, y, qRgb(0, 0, 0))) << x << "," << y;
    // Symmetric about the pixel (50, 30).
    EXPECT_EQ(image.pixel(55, 30), image.pixel(45, 30));
    EXPECT_EQ(image.pixel(50, 35), image.pixel(50, 25));
}

TEST(RasterSurface, WritesTextInsideItsMeasuredBox)
{
    int width = 0;
    int height = 0;
    // The extent is read inside the drawing because it needs the surface. The values are captured
    // so the box check below can use them.
    const QImage image = paint([&](Surface& s) {
        s.setFontSize(12);
        s.setFontColor(colors::Black);
        const TextExtent e = s.textExtent("Dike 2050");
        width = e.width;
        height = e.height;
        s.textOut(10, 20, "Dike 2050");
    });
    EXPECT_EQ(width, QFontMetrics(mapFont(12)).horizontalAdvance(QStringLiteral("Dike 2050")));
    EXPECT_EQ(height, QFontMetrics(mapFont(12)).height());
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                (QRect(9, 19, width + 2, height + 2).contains(x, y) ? inside : outside) += 1;
    // More than 20 dark pixels inside the box shows that the text was actually drawn.
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
}

TEST(EmfSurface, MeasuresTextLikeTheRasterSurface)
{
    EmfSurface emf(200, 100);
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // The raster surface is used only for measuring, and its small image just gives the painter a
    // device.
    QPainterSurface raster(painter);
    for (int size : {8, 12, 20}) {
        emf.setFontSize(size);
        raster.setFontSize(size);
        // The texts cover descenders, spaces and digits, and a non-ASCII letter, at three font
        // sizes.
        for (const char* text : {"bp", "Raise dikes 0.5 m", "Überflutung 2100"}) {
            EXPECT_EQ(emf.textExtent(text).width, raster.textExtent(text).width) << text;
            EXPECT_EQ(emf.textExtent(text).height, raster.textExtent(text).height) << text;
        }
    }
}

TEST(EmfSurface, WritesAMetafileFramedToTheDrawingArea)
{
    EmfSurface emf(640, 480);
    emf.setPenColor(Blue);
    emf.setPenWidth(5);
    emf.moveTo(10, 20);
    emf.lineTo(300, 20);
    emf.setPenColor(colors::Black);
    emf.setBrushColor(colors::White);
    emf.ellipse(3, 13, 17, 27);
    emf.setBrushColor(colors::Red);
    emf.fillRect(5, 6, 15, 16);
    emf.setFontSize(12);
    emf.setFontColor(colors::Black);
    emf.textOut(40, 50, "Pump \xF0\x9F\x8C\x8A station"); // with a character beyond 16 bits
    const std::string bytes = emf.finish();
    const auto c = parseEmf(bytes);

    ASSERT_TRUE(c.headerFound);
    EXPECT_TRUE(c.endFound);
    // The header's declared byte size and record count must match what was actually written.
    EXPECT_EQ(c.declaredBytes, bytes.size());
    EXPECT_EQ(c.declaredRecords, c.records);
    EXPECT_EQ(c.frameLeft, 0);
    EXPECT_EQ(c.frameTop, 0);
    // The frame is in hundredths of a millimetre. Dividing by 100 gives millimetres, and
    // multiplying by the device's pixels per millimetre must give back 640 by 480 within half a
    // pixel.
    EXPECT_EQ(c.frameRight, EmfSurface::frameSize(640));
    EXPECT_EQ(c.frameBottom, EmfSurface::frameSize(480));
    // The frame maps onto exactly the drawing area at the metafile's device resolution.
    EXPECT_NEAR(c.frameRight / 100.0 * c.devicePixelsX / c.deviceMillimetresX, 640, 0.5);
    EXPECT_NEAR(c.frameBottom / 100.0 * c.devicePixelsY / c.deviceMillimetresY, 480, 0.5);
    EXPECT_EQ(c.backgroundFills, 0);

    ASSERT_EQ(c.lines.size(), 1u);
    EXPECT_EQ(c.lines[0].x1, 10);
    EXPECT_EQ(c.lines[0].x2, 300);
    EXPECT_EQ(c.lines[0].penWidth, 5);
    EXPECT_EQ(c.lines[0].penColor, Blue);
    ASSERT_EQ(c.ellipses.size(), 1u);
    EXPECT_EQ(c.ellipses[0].left, 3);
    EXPECT_EQ(c.ellipses[0].penColor, colors::Black);
    // A fill without outline: one pixel more each way, since such rectangles come out smaller.
    ASSERT_EQ(c.rectangles.size(), 1u);
    EXPECT_EQ(c.rectangles[0].right, 16);
    EXPECT_EQ(c.rectangles[0].bottom, 17);
    EXPECT_EQ(c.rectangles[0].penWidth, 0);

    ASSERT_EQ(c.texts.size(), 1u);
    EXPECT_EQ(c.texts[0].x, 40);
    EXPECT_EQ(c.texts[0].y, 50);
    // The character beyond 16 bits is stored as a surrogate pair, so the UTF-16 text equals the
    // u"" literal.
    EXPECT_EQ(c.texts[0].text, u"Pump \U0001F30A station");
    // The sum of the per-character advances must be within one pixel of the surface's measured
    // width.
    EXPECT_NEAR(static_cast<double>(c.texts[0].advanceSum),
                emf.textExtent("Pump \xF0\x9F\x8C\x8A station").width, 1.0);
    ASSERT_EQ(c.fontFaces.size(), 1u);
    EXPECT_EQ(c.fontFaces[0], mapFontFamily().toStdU16String());
    // mapFont(12) is 16 pixels. The negative EMF font height asks for a character height of 16
    // rather than a cell height.
    EXPECT_EQ(c.fontHeights[0], -16);
}

TEST(EmfSurface, FinishesOnceAndIgnoresLaterDrawing)
{
    EmfSurface emf(10, 10);
    // The first finish returns the metafile. Drawing after it is ignored, and a second finish
    // returns nothing.
    EXPECT_FALSE(emf.finish().empty());
    emf.moveTo(0, 0);
    emf.lineTo(5, 5);
    emf.textOut(1, 1, "late");
    EXPECT_TRUE(emf.finish().empty());
}

TEST(EmfSurface, RefusesAnEmptyDrawingArea)
{
    // A zero width or a negative height is refused when the surface is constructed.
    EXPECT_THROW(EmfSurface(0, 10), std::runtime_error);
    EXPECT_THROW(EmfSurface(10, -1), std::runtime_error);
}

} // namespace
} // namespace vantrel
