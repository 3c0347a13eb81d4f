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
std::string scoreCardPictureBytes(const Project& project, PictureFormat format,
                                  const ScoreCardLayout& layout = {});
/// Writes the picture to `path` (see saveBytes).
void saveScoreCardPicture(const Project& project, const std::string& path, PictureFormat format,
                          const ScoreCardLayout& layout = {});

/// The card's CSV export: the caption row, then the element rows in the layout's order, every
/// column including the hidden ID, cells as the card shows them.
std::string scoreCardCsvBytes(const Project& project, const ScoreCardLayout& layout = {});

} // namespace vantrel
