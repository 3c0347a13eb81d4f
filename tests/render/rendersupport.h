// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/elementid.h"
#include "project/project.h"
#include "recordingsurface.h"

#include <QImage>
#include <QRect>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::test {

/// A bundled example project, opened as the program opens it.
std::unique_ptr<Project> openExample(std::string_view name);

/// A condition-based project built through the model with every kind of stroke: actions,
/// a sequence, a combination and a combination of a combination, a dimmed action, end bars
/// and two scenarios with year rows.
std::unique_ptr<Project> makeShowcaseProject();

/// A painting recorded on a surface whose texts are measured in the map font, so the recorded
/// positions are those of the real surfaces.
RecordingSurface recordPainting(const std::function<void(Surface&)>& paint);

/// The map drawn onto a recording surface whose texts are measured in the map font, so the
/// recorded positions are those of the real surfaces.
RecordingSurface recordMap(const Project& project, int series, ElementId highlight);

/// Where the texts of a recorded drawing lie, widened by `margin` pixels.
std::vector<QRect> textRects(const RecordingSurface& recording, int margin);

struct ImageComparison {
    std::int64_t differentPixels = 0;
    std::int64_t comparedPixels = 0;
    QImage diff; ///< red where pixels differ, faded copy of the expected image elsewhere
};

/// Compares two images pixel by pixel outside `masked`: a pixel differs when any channel is
/// more than `tolerance` apart.
ImageComparison compareImages(const QImage& actual, const QImage& expected,
                              const std::vector<QRect>& masked, int tolerance);

std::string pngBytes(const QImage& image);
QImage imageFromBytes(const std::string& bytes);

/// Compares a picture with the reference image tests/data/render/<name>.png outside the masked
/// rectangles (the texts, whose glyphs differ between font renderers); lines, swatches and bars
/// must agree up to antialiasing. A failure keeps the actual image and a diff image (red where
/// pixels differ) in actual-output/. With VANTREL_UPDATE_REFERENCES set, writes the reference
/// instead and skips.
void expectMatchesReferenceImage(const std::string& name, const QImage& actual,
                                 const std::vector<QRect>& masked);

/// One record walk over an enhanced metafile, replaying pen selections.
struct EmfContents {
    struct Line {
        int x1, y1, x2, y2;
        int penWidth;
        std::uint32_t penColor;
    };
    struct Box {
        int left, top, right, bottom;
        int penWidth;
        std::uint32_t penColor;
    };
    struct Text {
        int x, y;
        std::u16string text;
        std::int64_t advanceSum;
    };
    bool headerFound = false;
    int boundsRight = 0, boundsBottom = 0;
    int frameLeft = 0, frameTop = 0, frameRight = 0, frameBottom = 0;
    int devicePixelsX = 0, devicePixelsY = 0, deviceMillimetresX = 0, deviceMillimetresY = 0;
    std::uint32_t declaredBytes = 0;
    std::uint32_t declaredRecords = 0;
    std::uint32_t records = 0;
    bool endFound = false;
    std::vector<Line> lines;
    std::vector<Box> ellipses;
    std::vector<Box> rectangles;
    std::vector<Text> texts;
    std::vector<std::u16string> fontFaces;
    std::vector<int> fontHeights;
    int backgroundFills = 0; ///< records that paint a background: none expected
};

/// Parses the records; malformed input ends the walk (headerFound or endFound stay false).
EmfContents parseEmf(std::string_view bytes);

/// What a PDF document holds, read as far as the tests need: the page count and the first
/// page's media box in points, how often each operator occurs in the compressed content
/// streams (paths: m, l, c, re, S, f, B*; text: Tj, TJ), whether a font program is embedded
/// and whether any raster image is, and the text a PDF reader extracts (poppler's pdftotext).
struct PdfContents {
    int pages = 0;
    double mediaWidth = 0;
    double mediaHeight = 0;
    std::map<std::string, int> operators;
    bool fontEmbedded = false;
    bool imageEmbedded = false;
    std::string text;

    int count(const std::string& op) const
    {
        const auto it = operators.find(op);
        return it == operators.end() ? 0 : it->second;
    }
};

PdfContents parsePdf(const std::string& bytes);

/// A word of a PDF page as a reader finds it, with its box in points from the page's top left.
struct PdfWord {
    std::string text;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
};
/// The words of a PDF document in reading order (poppler's pdftotext -bbox).
std::vector<PdfWord> pdfWords(const std::string& bytes);

/// Page `page` (from 1) of a PDF document drawn as an image at `dpi` by poppler's pdftoppm.
QImage rasterizePdf(const std::string& bytes, int dpi, int page = 1);

} // namespace vantrel::test
