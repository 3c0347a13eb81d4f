// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "picturewriter.h"

#include <QImage>
#include <string>
#include <vector>

namespace vantrel {

class Project;

/// How the scorecard is shown: the width of each column (a missing one has its default width,
/// the ID column 0) and the order of its element rows as list positions (empty for list order).
struct ScoreCardLayout {
    std::vector<int> widths;
    std::vector<int> order;
};

/// The scorecard as a picture as wide as its columns and as high as its rows, drawn by the
/// core's card drawing. Throws PictureSizeError for a card without width, or a PNG beyond
/// MaxImagePixels. Needs a QGuiApplication.
QImage renderScoreCardImage(const Project& project, const ScoreCardLayout& layout = {});
/// As a PDF, a card taller than a page of `paper` goes on as many pages as it needs, the
/// captions repeated atop each and the card scaled down to the page's width where it is wider;
/// a card that fits is one page of its own size.
std::string scoreCardPictureBytes(const Project& project, PictureFormat format,
                                  const ScoreCardLayout& layout = {},
                                  PaperSize paper = paperOfLocale(QLocale()));
/// Writes the picture to `path` (see saveBytes).
void saveScoreCardPicture(const Project& project, const std::string& path, PictureFormat format,
                          const ScoreCardLayout& layout = {},
                          PaperSize paper = paperOfLocale(QLocale()));

/// The card's CSV export: the caption row, then the element rows in the layout's order, every
/// column including the hidden ID, cells as the card shows them.
std::string scoreCardCsvBytes(const Project& project, const ScoreCardLayout& layout = {});

} // namespace vantrel
