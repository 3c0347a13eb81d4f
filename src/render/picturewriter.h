// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "project/bytesink.h"

#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantrel {

class Surface;

/// Largest map drawing area that is exported: this many pixels a side, and for a PNG at most
/// MaxImagePixels pixels in all (four bytes each), so a damaged setting cannot demand gigabytes.
constexpr int MaxExportSide = 32767;
constexpr std::int64_t MaxImagePixels = std::int64_t{8192} * 8192;

/// A picture that cannot be written at its size (empty, or beyond what an image may hold).
class PictureSizeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The file formats a picture is exported in, in the order the export dialogs offer them.
enum class PictureFormat { Png, Emf, Svg, Pdf };

/// The picture format a file name asks for by its extension, in any letter case; none for
/// any other name.
std::optional<PictureFormat> pictureFormatOf(const std::string& path);

/// Whether a file name asks for a web page (.html or .htm, in any letter case).
bool isWebPagePath(const std::string& path);

/// A PNG for print is drawn at a whole multiple of its size on screen, up to this many times.
constexpr int MaxPngScale = 8;

/// Throws PictureSizeError unless `scale` is a multiple a PNG can be drawn at (1 to MaxPngScale).
void checkPngScale(int scale);

/// The largest scale, up to MaxPngScale, at which a picture of `size` pixels stays within the
/// PNG limits (MaxExportSide a side, MaxImagePixels in all); 1 when none does.
int largestPngScale(QSize size);

/// Paints a picture onto any surface; its coordinates are pixels from the top left.
using Painting = std::function<void(Surface&)>;

/// Paints straight on a QPainter, for pictures Qt draws itself (charts).
using QtPainting = std::function<void(QPainter&)>;

/// A picture of `size` pixels painted on white at 96 DPI, or `scale` times as large with the
/// painting scaled alike and the resolution raised to match, so that it prints at the same size
/// with finer detail. The caller checks the scale and the scaled size. Throws PictureSizeError
/// when there is not memory enough for it.
QImage paintImage(QSize size, const Painting& paint, int scale = 1);
QImage paintImage(QSize size, const QtPainting& paint, int scale = 1);

/// An SVG document of `size` pixels with `title` as its title.
std::string svgDocument(QSize size, const QString& title, const QtPainting& paint);

/// The largest page side a PDF reader is sure to open (the format's own limit is 200 inches).
constexpr double MaxPdfPageInches = 200.0;
/// 1 for a picture of `size` pixels at 96 DPI that fits a PDF page; else the factor that shrinks
/// it to MaxPdfPageInches on its longer side.
double pdfPageScale(QSize size);

/// How a picture larger than a PDF page may be goes into a PDF document.
enum class PdfPages {
    /// Drawn smaller on one page held to MaxPdfPageInches (pdfPageScale).
    ScaledToOnePage,
    /// At its own size, cut into equal tiles of at most MaxPdfPageInches a side, one a page,
    /// row by row from the top left.
    Tiled,
};
/// The tiles of a picture of `size` pixels, in pixels: the whole picture when it fits a page.
std::vector<QRect> pdfTiles(QSize size);
/// A PDF document of a picture drawn on a surface, streamed to `sink` page by page as it is
/// drawn (PdfSurface): a page the size of the picture or of each tile at 96 DPI in points
/// (rounded up to whole points), without margins, with `title` as its title.
void writeSurfacePdf(QSize size, const Painting& paint, const QString& title, const ByteSink& sink,
                     PdfPages pages = PdfPages::ScaledToOnePage);

/// Paper for documents of several pages.
enum class PaperSize { A4, Letter };
/// The paper of the user's region: Letter in the United States' customary units, else A4.
PaperSize paperOfLocale(const QLocale& locale);
/// "a4" or "letter" in any letter case; none for other names.
std::optional<PaperSize> paperSizeOf(const std::string& name);
/// The margin on every side of a page, in millimetres.
constexpr double PageMarginMm = 10.0;
/// The printable area of a page within its margins, in pixels at 96 DPI.
QSize paperPixels(PaperSize paper);
/// A PDF document of `pageCount` portrait pages of `paper` (see writeSurfacePdf); `paintPage`
/// paints page i on a surface whose pixels, `scale` times their size at 96 DPI, start at the
/// top left of the printable area.
std::string pagedPdfDocument(PaperSize paper, const QString& title, int pageCount, double scale,
                             const std::function<void(Surface&, int)>& paintPage);

/// The bytes of a picture in a format: PNG on white, `scale` times its size (see paintImage);
/// EMF framed to the size, without a background; SVG and PDF with `title` as their title.
/// Vector formats have no pixels to multiply: they take a scale of 1 only.
/// SVG is written shape by shape (see SvgSurface), with `description` (by default that Vantrel
/// drew it) as its description.
std::string pictureBytes(PictureFormat format, QSize size, const Painting& paint,
                         const QString& title, int scale = 1, const std::string& description = {});
/// As pictureBytes, handed to `sink` as it is made: SVG and PDF piece by piece while drawing,
/// so that a large picture is never held whole.
void writePicture(PictureFormat format, QSize size, const Painting& paint, const QString& title,
                  const ByteSink& sink, int scale = 1, const std::string& description = {});
std::string pngBytes(const QImage& image);

/// Runs `produce` and writes its bytes to `path`, in full to a temporary file first, so a
/// failed export never harms an existing file. Failures throw FileError("Cannot create file
/// "<path>". <reason>").
void saveBytes(const std::string& path, const std::function<std::string()>& produce);
/// As saveBytes, with the bytes streamed to the temporary file as `produce` makes them, so that
/// a large export is never held whole in memory.
void saveStream(const std::string& path, const ByteProducer& produce);

} // namespace vantrel
