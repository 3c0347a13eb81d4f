// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/elementid.h"
#include "picturewriter.h"

#include <QImage>
#include <QLocale>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace vantrel {

class ElementsList;
class PathwayGraphics;
class Project;

/// A drawing area that cannot be rendered (empty, negative or beyond the export limits).
class MapSizeError : public PictureSizeError {
public:
    using PictureSizeError::PictureSizeError;
};

/// Takes the decimal separator of the value-axis labels from a locale (the user's by default).
/// Separators that are not a single ASCII character fall back to ".". The application calls it
/// for every project it opens or creates, so that the view and every export label alike.
void applyRegionalSettings(PathwayGraphics& graphics, const QLocale& locale = QLocale());

// All of these draw through the core drawing code with the project's map settings (the decimal
// separator included), tipping-time column `series` (time-based projects) and the chain of the
// element `highlight` (ElementId::None, or an ID no element holds, for none), with the decision
// points of the elements with a lead time on top when `decisions` is set. They need a
// QGuiApplication.

/// The map as an image of DrawingAreaWidth x DrawingAreaHeight pixels on white, 96 DPI, or
/// `scale` times that size for print (1 to MaxPngScale; see paintImage). Throws MapSizeError
/// for a drawing area that cannot be rendered, the scaled image included.
QImage renderMapImage(const Project& project, int series, ElementId highlight, int scale = 1,
                      bool decisions = false);

/// The map as a file: PNG (`scale` as for renderMapImage), EMF (the frame is the drawing area, no
/// background), SVG or PDF (a page the size of the drawing area, texts kept as text). Vector
/// formats take a scale of 1 only.
/// A PDF of a map larger than a page may be is drawn smaller on one page, or at its size on
/// several when `pdfPages` asks for tiles (see PdfPages).
std::string mapBytes(const Project& project, PictureFormat format, int series, ElementId highlight,
                     int scale = 1, bool decisions = false,
                     PdfPages pdfPages = PdfPages::ScaledToOnePage);
/// As mapBytes, handed to `sink` as it is drawn.
void writeMap(const Project& project, PictureFormat format, int series, ElementId highlight,
              const ByteSink& sink, int scale = 1, bool decisions = false,
              PdfPages pdfPages = PdfPages::ScaledToOnePage);

/// For a map larger than a PDF page may be (MaxPdfPageInches), the note that tells the user
/// its PDF shows it smaller, or on how many pages; none for a map that fits.
std::optional<std::string> mapPdfNote(const Project& project,
                                      PdfPages pdfPages = PdfPages::ScaledToOnePage);

/// For a map larger than a PDF page may be, what the user is asked before its PDF is written:
/// whether to draw it smaller on one page or at its size on `pages` pages (tiles); none for a
/// map that fits.
struct MapPdfQuestion {
    std::string text;
    int pages = 1;
};
std::optional<MapPdfQuestion> mapPdfQuestion(const Project& project);

/// A request to draw the map into a file that cannot be met, with the message to give. A column
/// beyond the project's tells itself apart, for callers that report an index out of range.
class MapRequestError : public std::invalid_argument {
public:
    MapRequestError(const std::string& message, bool column)
        : std::invalid_argument(message), m_column(column)
    {
    }
    bool isColumn() const { return m_column; }

private:
    bool m_column;
};

/// What a file name asks the map to be drawn as.
struct MapFileKind {
    PictureFormat format = PictureFormat::Png;
    /// The interactive web page (its map is SVG).
    bool webPage = false;
};

/// Checks a request to draw the map into `path` before the project is read: the name's extension
/// tells the format, a scale (when one is asked) applies to a PNG only and lies within 1 to
/// MaxPngScale, and tiles apply to a PDF only. Messages name the options with `prefix` ("--" on
/// the command line). Throws MapRequestError.
MapFileKind checkMapFile(const std::string& path, std::optional<int> scale, bool tiles,
                         const std::string& prefix);

/// Checks the tipping-time column a map is asked for: one of a time-based project's columns (the
/// first when none is asked), and none asked of a condition-based one, which `projectName` names
/// in the message. Throws MapRequestError.
void checkMapSeries(const ElementsList& list, std::optional<int> series, const std::string& prefix,
                    const std::string& projectName);

/// Writes those bytes to `path`, streamed to a temporary file first, so a failed export never
/// harms an existing file and a large one is never held whole. Failures throw
/// FileError("Cannot create file "<path>". <reason>").
void saveMap(const Project& project, const std::string& path, PictureFormat format, int series,
             ElementId highlight, int scale = 1, bool decisions = false,
             PdfPages pdfPages = PdfPages::ScaledToOnePage);

} // namespace vantrel
