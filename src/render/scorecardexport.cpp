// SPDX-License-Identifier: GPL-3.0-or-later
#include "scorecardexport.h"

#include "csv/csvwriter.h"
#include "project/project.h"
#include "scorecard/scorecard.h"

namespace vantrel {

namespace {

QSize cardSize(const scorecard::ScoreCard& card, const ScoreCardLayout& layout, bool raster)
{
    const TextExtent size = card.pictureSize(layout.widths);
    const std::string text = "The scorecard of " + std::to_string(size.width) + " x " +
                             std::to_string(size.height) + " pixels ";
    if (size.width < 1 || size.height < 1)
        throw PictureSizeError(text + "is empty: widen its columns.");
    if (raster && std::int64_t{size.width} * size.height > MaxImagePixels)
        throw PictureSizeError(text + "is larger than a PNG image Vantrel can write: at most " +
                               std::to_string(MaxImagePixels) +
                               " pixels in all. Export it as SVG, EMF or PDF instead.");
    return {size.width, size.height};
}

Painting cardPainting(const scorecard::ScoreCard& card, const ScoreCardLayout& layout)
{
    return [&card, &layout](Surface& surface) {
        card.draw(surface, layout.widths, layout.order);
    };
}

const QString CardTitle = QStringLiteral("Scorecard");

} // namespace

QImage renderScoreCardImage(const Project& project, const ScoreCardLayout& layout)
{
    const scorecard::ScoreCard card(project);
    return paintImage(cardSize(card, layout, true), cardPainting(card, layout));
}

std::string scoreCardPictureBytes(const Project& project, PictureFormat format,
                                  const ScoreCardLayout& layout)
{
    const scorecard::ScoreCard card(project);
    return pictureBytes(format, cardSize(card, layout, format == PictureFormat::Png),
                        cardPainting(card, layout), CardTitle);
}

void saveScoreCardPicture(const Project& project, const std::string& path, PictureFormat format,
                          const ScoreCardLayout& layout)
{
    saveBytes(path, [&] { return scoreCardPictureBytes(project, format, layout); });
}

std::string scoreCardCsvBytes(const Project& project, const ScoreCardLayout& layout)
{
    return csvwriter::csvFile(scorecard::ScoreCard(project).csvRows(layout.order));
}

} // namespace vantrel
