// SPDX-License-Identifier: GPL-3.0-or-later
#include "scorecardexport.h"

#include "csv/csvwriter.h"
#include "project/project.h"
#include "scorecard/scorecard.h"

namespace vantrel {

namespace {

// The size comes from the column widths. For a PNG only the total pixel count is limited here; the
// sides are not checked against MaxExportSide.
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
    // Holds the card and layout by reference: the painting may run only while both still live, as
    // it does within each caller's scope.
    return [&card, &layout](Surface& surface) {
        card.draw(surface, layout.widths, layout.order);
    };
}

// Used as the title of SVG and PDF scorecards.
const QString CardTitle = QStringLiteral("Scorecard");

// Rows per page are how many RowHeight rows fit below the header in the page height measured in
// drawing pixels (area height / scale), with at least 1. With 20 rows a page, 45 rows take 3
// pages, and no rows still take one page.
std::string pagedCardPdf(const scorecard::ScoreCard& card, const ScoreCardLayout& layout,
                         PaperSize paper, double scale)
{
    const QSize area = paperPixels(paper);
    const int header = scorecard::FirstRowOfElements * scorecard::RowHeight;
    const int perPage =
        std::max(1, static_cast<int>((area.height() / scale - header) / scorecard::RowHeight));
    // An empty order means the card's own list order.
    const std::vector<int> rows = layout.order.empty() ? card.listOrder() : layout.order;
    const int pages = std::max(1, static_cast<int>((rows.size() + perPage - 1) / perPage));
    return pagedPdfDocument(paper, CardTitle, pages, scale, [&](Surface& surface, int page) {
        // The start is clamped to the row count, so a page past the last row gets an empty slice
        // instead of an iterator beyond the end.
        const auto first =
            rows.begin() + std::min<std::ptrdiff_t>(std::ptrdiff_t{page} * perPage, rows.size());
        // The last page takes only the remaining rows.
        const auto last = first + std::min<std::ptrdiff_t>(perPage, rows.end() - first);
        const std::vector<int> slice(first, last);
        // Drawing a slice of the rows puts the captions above it, on every page.
        card.draw(surface, layout.widths, slice);
    });
}

} // namespace

QImage renderScoreCardImage(const Project& project, const ScoreCardLayout& layout)
{
    const scorecard::ScoreCard card(project);
    // Drawn at scale 1 and checked as a raster, so an oversized card throws before any image is
    // made.
    return paintImage(cardSize(card, layout, true), cardPainting(card, layout));
}

std::string scoreCardPictureBytes(const Project& project, PictureFormat format,
                                  const ScoreCardLayout& layout, PaperSize paper)
{
    const scorecard::ScoreCard card(project);
    const QSize size = cardSize(card, layout, format == PictureFormat::Png);
    if (format == PictureFormat::Pdf) {
        // A card taller than a page goes on pages of paper, the captions atop each, scaled
        // down where it is wider than the page; one that fits stays one page of its own size.
        const QSize area = paperPixels(paper);
        // A card wider than the printable area is shrunk to its width: 1436 pixels on an area 718
        // wide gives 0.5. A narrower card keeps 1.
        const double scale = std::min(1.0, double(area.width()) / size.width());
        // At a scale of 0.5, a card 3000 pixels tall becomes 1500, taller than an area about 1047
        // high, so it is cut into pages.
        if (size.height() * scale > area.height())
            return pagedCardPdf(card, layout, paper, scale);
    }
    // Other formats, and a PDF card that fits, become one picture of the card's own size; such a
    // PDF page is sized to the card, not to the paper.
    return pictureBytes(format, size, cardPainting(card, layout), CardTitle);
}

void saveScoreCardPicture(const Project& project, const std::string& path, PictureFormat format,
                          const ScoreCardLayout& layout, PaperSize paper)
{
    // The whole picture is built in memory and then written atomically, so a failed export leaves
    // any existing file as it was.
    saveBytes(path, [&] { return scoreCardPictureBytes(project, format, layout, paper); });
}

std::string scoreCardCsvBytes(const Project& project, const ScoreCardLayout& layout)
{
    // Only the row order shapes the CSV; the column widths do not.
    return csvwriter::csvFile(scorecard::ScoreCard(project).csvRows(layout.order));
}

} // namespace vantrel
