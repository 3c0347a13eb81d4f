// SPDX-License-Identifier: GPL-3.0-or-later
// The scorecard as a picture: PNG against reference images, and EMF, SVG and PDF holding its
// texts.
// The reference images live in tests/data/render (see mapexport_test.cpp for updating them).
#include "casename.h"
#include "project/project.h"
#include "rendersupport.h"
#include "scorecard/scorecard.h"
#include "scorecardexport.h"
#include "testsupport.h"

#include <QImage>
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

} // namespace
} // namespace vantrel
