// SPDX-License-Identifier: GPL-3.0-or-later
// The scenario chart as a picture: PNG against reference images, and PDF and SVG showing the
// same picture with its texts kept as text.
// The reference images live in tests/data/render (see mapexport_test.cpp for updating them).
#include "casename.h"
#include "project/project.h"
#include "rendersupport.h"
#include "scenariochartexport.h"
#include "scenarios/scenariochart.h"
#include "testsupport.h"

#include <QImage>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

namespace sc = scenariochart;

struct ChartCase {
    const char* name;
    const char* example;
    sc::ConditionFilter filter;
    std::int32_t selected;
};

const ChartCase kCharts[] = {
    {"scenario-chart-coastal-town", "coastal-town.pathway", sc::ConditionFilter::AllActions, 0},
    {"scenario-chart-coastal-town-pathway", "coastal-town.pathway",
     sc::ConditionFilter::SelectedPathway, 10},
    {"scenario-chart-river-delta", "river-delta-timebased.pathway", sc::ConditionFilter::AllActions,
     0},
};

// Rectangles to mask in the comparisons: the same chart is drawn again at ScenarioChartSize on a
// recording surface measured in the map font, so its text positions match those in the exported
// picture, each widened by 2 pixels.
std::vector<QRect> chartTexts(const Project& project, const ChartCase& c)
{
    const sc::Chart chart = sc::scenarioChart(project, c.filter, c.selected);
    return test::textRects(test::recordPainting([&](Surface& s) {
                               sc::draw(chart, s, ScenarioChartSize.width(),
                                        ScenarioChartSize.height());
                           }),
                           2);
}

class ChartReferenceImage : public testing::TestWithParam<ChartCase> {};

// The reference image is named by the case's name, and the mask covers only the texts, so any
// other pixel that differs fails the test.
TEST_P(ChartReferenceImage, MatchesOutsideTheTexts)
{
    const ChartCase& c = GetParam();
    const auto project = test::openExample(c.example);
    const QImage actual = renderScenarioChartImage(*project, c.filter, c.selected);
    // The size is checked first because the reference comparison goes pixel by pixel.
    ASSERT_EQ(actual.size(), ScenarioChartSize);
    test::expectMatchesReferenceImage(c.name, actual, chartTexts(*project, c));
}

// The PDF page, drawn by a PDF reader at screen resolution, is the picture of the PNG, and its
// texts can be searched.
TEST_P(ChartReferenceImage, PdfPageShowsThePngsPictureAndItsTexts)
{
    const ChartCase& c = GetParam();
    const auto project = test::openExample(c.example);
    const std::string pdf = scenarioChartBytes(*project, PictureFormat::Pdf, c.filter, c.selected);
    // At 96 dpi the reader's page must come out at the PNG's pixel size, which the assertion
    // checks before the images are compared.
    const QImage page = test::rasterizePdf(pdf, 96);
    const QImage png = renderScenarioChartImage(*project, c.filter, c.selected);
    ASSERT_EQ(page.size(), png.size());
    // A tolerance of 64 per channel allows for antialiasing differences between the reader and the
    // raster renderer. At most one pixel in 2000 may differ: for 2,000,000 compared pixels, up to
    // 1000.
    const auto comparison = test::compareImages(page, png, chartTexts(*project, c), 64);
    EXPECT_LE(comparison.differentPixels, comparison.comparedPixels / 2000)
        << comparison.differentPixels << " of " << comparison.comparedPixels;
    // Finding "Year" in the text the reader extracts shows that this caption is kept as text.
    EXPECT_NE(test::parsePdf(pdf).text.find("Year"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Examples, ChartReferenceImage, testing::ValuesIn(kCharts),
                         test::CaseName());

TEST(ScenarioChartExport, SvgKeepsTheCaptionsAsText)
{
    const auto project = test::openExample("coastal-town.pathway");
    const std::string svg =
        scenarioChartBytes(*project, PictureFormat::Svg, sc::ConditionFilter::AllActions, 0);
    // The captions are searched for in the raw SVG bytes, so each one must be stored there
    // verbatim.
    for (const char* text : {"Sea-level rise [m]", "High-end rise", "Managed retreat", "Year"})
        EXPECT_NE(svg.find(text), std::string::npos) << text;
}

TEST(ScenarioChartExport, RefusesSizesNoPictureCanHave)
{
    const auto project = test::openExample("coastal-town.pathway");
    // A zero width, a negative height and a width of 40000 must each be refused with
    // PictureSizeError.
    for (const QSize size : {QSize(0, 600), QSize(1000, -1), QSize(40000, 10)})
        EXPECT_THROW(renderScenarioChartImage(*project, sc::ConditionFilter::None, 0, size),
                     PictureSizeError)
            << size.width() << " x " << size.height();
    // A scale one above MaxPngScale is refused even at the default chart size.
    EXPECT_THROW(renderScenarioChartImage(*project, sc::ConditionFilter::None, 0, ScenarioChartSize,
                                          MaxPngScale + 1),
                 PictureSizeError);
}

} // namespace
} // namespace vantrel
