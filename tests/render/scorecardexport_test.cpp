// SPDX-License-Identifier: GPL-3.0-or-later
// The scorecard as a picture: PNG against reference images, and EMF, SVG and PDF holding its
// texts.
// The reference images live in tests/data/render (see mapexport_test.cpp for updating them).
#include "casename.h"
#include "mapexport.h"
#include "project/project.h"
#include "rendersupport.h"
#include "scorecard/scorecard.h"
#include "scorecardexport.h"
#include "testsupport.h"

#include <QImage>
#include <cctype>
#include <cmath>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

namespace sc = scorecard;

struct CardCase {
    const char* name;
    const char* example;
};
class CardReferenceImage : public testing::TestWithParam<CardCase> {};

TEST_P(CardReferenceImage, MatchesOutsideTheTexts)
{
    const auto project = test::openExample(GetParam().example);
    const sc::ScoreCard card(*project);
    const QImage actual = renderScoreCardImage(*project);
    const TextExtent size = card.pictureSize({});
    ASSERT_EQ(actual.width(), size.width);
    ASSERT_EQ(actual.height(), size.height);
    const auto recording = test::recordPainting([&](Surface& s) { card.draw(s, {}); });
    test::expectMatchesReferenceImage(GetParam().name, actual, test::textRects(recording, 2));
}

INSTANTIATE_TEST_SUITE_P(Examples, CardReferenceImage,
                         testing::Values(CardCase{"scorecard-coastal-town", "coastal-town.pathway"},
                                         // Two calculated cost columns, shown as "N/A".
                                         CardCase{"scorecard-river-delta",
                                                  "river-delta-timebased.pathway"}),
                         test::CaseName());

/// The texts of a picture file, whatever its format.
std::string textsOf(PictureFormat format, const std::string& bytes)
{
    if (format == PictureFormat::Svg)
        return bytes;
    if (format == PictureFormat::Pdf)
        return test::parsePdf(bytes).text;
    std::string texts;
    for (const auto& t : test::parseEmf(bytes).texts)
        texts += QString::fromStdU16String(t.text).toStdString() + "\n";
    return texts;
}

struct FormatCase {
    const char* name;
    PictureFormat format;
};
class CardFormats : public testing::TestWithParam<FormatCase> {};

// The same drawing serves the vector formats: the captions, the signs and "N/A" stay text.
TEST(CardPicture, VectorFormatsHoldTheCardsTexts)
{
    const auto project = test::openExample("river-delta-timebased.pathway");
    for (const PictureFormat format :
         {PictureFormat::Emf, PictureFormat::Svg, PictureFormat::Pdf}) {
        const std::string texts = textsOf(format, scoreCardPictureBytes(*project, format));
        for (const char* text :
             {"Action or pathway", "Target effects", "Side Effects", "N/A", "++"})
            EXPECT_NE(texts.find(text), std::string::npos) << text;
    }
}

// A caption column narrowed to nothing draws no caption and still finishes, in every format.
TEST_P(CardFormats, CaptionColumnNarrowedToNothing)
{
    const auto project = test::openExample("coastal-town.pathway");
    const sc::ScoreCard card(*project);
    ScoreCardLayout layout;
    layout.widths = card.defaultColumnWidths();
    layout.widths[sc::CaptionCol] = 0;
    const std::string bytes = scoreCardPictureBytes(*project, GetParam().format, layout);
    EXPECT_FALSE(bytes.empty());
    if (GetParam().format != PictureFormat::Png)
        EXPECT_EQ(textsOf(GetParam().format, bytes).find("Action or pathway"), std::string::npos);
    else
        EXPECT_EQ(test::imageFromBytes(bytes).width(),
                  card.pictureSize({}).width - sc::CaptionColumnWidth);
}

INSTANTIATE_TEST_SUITE_P(Formats, CardFormats,
                         testing::Values(FormatCase{"Png", PictureFormat::Png},
                                         FormatCase{"Emf", PictureFormat::Emf},
                                         FormatCase{"Svg", PictureFormat::Svg},
                                         FormatCase{"Pdf", PictureFormat::Pdf}),
                         test::CaseName());

// For a report: the card's PDF is one page of its size, its grid and swatches paths, its texts
// text.
TEST(CardPicture, PdfIsAVectorPageOfTheCardsSize)
{
    const auto project = test::openExample("coastal-town.pathway");
    const TextExtent size = sc::ScoreCard(*project).pictureSize({});
    const auto pdf = test::parsePdf(scoreCardPictureBytes(*project, PictureFormat::Pdf));
    EXPECT_EQ(pdf.pages, 1);
    EXPECT_EQ(pdf.mediaWidth, std::ceil(size.width * 0.75));
    EXPECT_EQ(pdf.mediaHeight, std::ceil(size.height * 0.75));
    EXPECT_FALSE(pdf.imageEmbedded);
    EXPECT_TRUE(pdf.fontEmbedded);
    EXPECT_GT(pdf.count("re") + pdf.count("l"), 0);
    EXPECT_GT(pdf.count("Tj") + pdf.count("TJ"), 0);
}

TEST(CardPicture, WithoutWidthIsRefusedWithAMessage)
{
    const auto project = test::openExample("coastal-town.pathway");
    ScoreCardLayout layout;
    layout.widths.assign(static_cast<std::size_t>(sc::ScoreCard(*project).columnCount()), 0);
    EXPECT_THROW(scoreCardPictureBytes(*project, PictureFormat::Svg, layout), PictureSizeError);
    EXPECT_THROW(renderScoreCardImage(*project, layout), PictureSizeError);
}

/// A project of `n` actions, each starting from the current situation.
std::unique_ptr<Project> manyActions(int n)
{
    auto project = Project::newProject(PathwayType::ConditionBased, 2020);
    ElementsList& list = project->elements();
    Element* current = list.currentElement();
    for (int i = 1; i <= n; ++i)
        list.addSimpleElement("Action " + std::to_string(i), rgb(0, 114, 178), i % 90, 0, 0,
                              current, 0, 0);
    return project;
}

std::vector<std::string> pageTexts(const std::string& text)
{
    // The text extraction ends every page with a form feed.
    std::vector<std::string> pages;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\f', start)) != std::string::npos; start = end + 1)
        pages.push_back(text.substr(start, end - start));
    return pages;
}

// A card taller than a page prints on pages of the chosen paper, the captions atop each page
// and every element on one of them, in order.
TEST(CardPicture, PdfOfATallCardGoesOnPagesWithTheCaptionsOnEach)
{
    const auto project = manyActions(1999);
    const sc::ScoreCard card(*project);
    const std::string heading = card.cell(0, sc::CaptionCol).displayText;
    ASSERT_FALSE(heading.empty());
    struct Paper {
        PaperSize paper;
        double width, height;
    };
    for (const Paper& p :
         {Paper{PaperSize::A4, 595.0, 842.0}, Paper{PaperSize::Letter, 612, 792}}) {
        const auto pdf =
            test::parsePdf(scoreCardPictureBytes(*project, PictureFormat::Pdf, {}, p.paper));
        const QSize area = paperPixels(p.paper);
        const double scale = std::min(1.0, double(area.width()) / card.pictureSize({}).width);
        const int perPage =
            static_cast<int>((area.height() / scale - sc::RowHeight) / sc::RowHeight);
        EXPECT_EQ(pdf.pages, (2000 + perPage - 1) / perPage);
        EXPECT_NEAR(pdf.mediaWidth, p.width, 1.0);
        EXPECT_NEAR(pdf.mediaHeight, p.height, 1.0);
        const auto pages = pageTexts(pdf.text);
        ASSERT_EQ(static_cast<int>(pages.size()), pdf.pages);
        int next = 1;
        for (const std::string& page : pages) {
            EXPECT_NE(page.find(heading), std::string::npos) << "a page without the captions";
            for (std::size_t at = page.find("Action "); at != std::string::npos;
                 at = page.find("Action ", at + 1)) {
                // The captions' heading says "Action or pathway".
                if (!std::isdigit(static_cast<unsigned char>(page[at + 7])))
                    continue;
                const int number = std::atoi(page.c_str() + at + 7);
                EXPECT_EQ(number, next) << "rows out of order or missing";
                next = number + 1;
            }
        }
        EXPECT_EQ(next, 2000);
    }
}

// The largest page a PDF reader opens is 200 inches a side: a map beyond it is drawn smaller
// on a page that fits, and says so; one within it keeps its size.
TEST(MapPdf, LargerThanAPdfPageIsScaledToFitWithANote)
{
    auto project = test::openExample("coastal-town.pathway");
    EXPECT_FALSE(mapPdfNote(*project));
    project->graphics().setDrawingAreaWidth(24000);
    const auto note = mapPdfNote(*project);
    ASSERT_TRUE(note);
    EXPECT_NE(note->find("250 x"), std::string::npos) << *note;
    EXPECT_NE(note->find("80 %"), std::string::npos) << *note;
    const auto pdf = test::parsePdf(mapBytes(*project, PictureFormat::Pdf, 0, ElementId::None));
    EXPECT_EQ(pdf.pages, 1);
    EXPECT_EQ(pdf.mediaWidth, 200 * 72);
    EXPECT_LE(pdf.mediaHeight, 200 * 72);
    EXPECT_NE(pdf.text.find("Beach nourishment"), std::string::npos);
    // Widths whose scaled page would round up past the limit are held to it.
    for (const int width : {19210, 19231, 19252, 32767}) {
        project->graphics().setDrawingAreaWidth(width);
        const auto page =
            test::parsePdf(mapBytes(*project, PictureFormat::Pdf, 0, ElementId::None));
        EXPECT_LE(page.mediaWidth, 200 * 72) << width;
    }
}

} // namespace
} // namespace vantrel
