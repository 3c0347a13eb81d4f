// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturewriter.h"

#include "emfsurface.h"
#include "mapfont.h"
#include "pdfsurface.h"
#include "project/atomicfile.h"
#include "project/filenames.h"
#include "qpaintersurface.h"
#include "svgsurface.h"
#include "xml/xmldocument.h"

#include <QBuffer>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QSvgGenerator>
#include <cmath>

namespace vantrel {

namespace {

constexpr const char* SvgDescription = "Drawn with Vantrel";
// MapDpi pixels per inch divided by 0.0254 metres per inch gives the pixels per metre that QImage
// records; at 96 DPI this is about 3779.5.
constexpr double DotsPerMetre = MapDpi / 0.0254;

/// A Surface painting run on a QPainter.
QtPainting onPainter(const Painting& paint)
{
    // The lambda holds `paint` by reference, so the QtPainting it returns may be run only while
    // that Painting still lives; paintImage runs it within the same call.
    return [&paint](QPainter& painter) {
        QPainterSurface surface(painter);
        paint(surface);
    };
}

} // namespace

// The range is inclusive at both ends: 0, negative scales and anything above MaxPngScale (for
// example 9) throw before any memory is taken.
void checkPngScale(int scale)
{
    if (scale < 1 || scale > MaxPngScale)
        throw PictureSizeError("The scale " + std::to_string(scale) +
                               " is not one a PNG can be drawn at: use a whole number from 1 to " +
                               std::to_string(MaxPngScale) + ".");
}

// Tries scales from MaxPngScale downwards and keeps the first that fits. For 3000 x 2000: scale 8
// gives 384,000,000 pixels and 4 gives 96,000,000, both above 67,108,864, so 3 (54,000,000) is
// returned. The loop stops at 1 even when 1 does not fit either.
int largestPngScale(QSize size)
{
    // An empty or negative size has nothing to multiply, so the smallest scale is returned without
    // trying any.
    if (size.width() < 1 || size.height() < 1)
        return 1;
    int scale = MaxPngScale;
    while (scale > 1) {
        // 64-bit sides keep the product w * h from overflowing; 32767 x 8 per side squared is far
        // beyond int.
        const std::int64_t w = std::int64_t{size.width()} * scale;
        const std::int64_t h = std::int64_t{size.height()} * scale;
        if (w <= MaxExportSide && h <= MaxExportSide && w * h <= MaxImagePixels)
            break;
        --scale;
    }
    return scale;
}

// Only the scale is checked here, not the scaled size. A QImage that cannot be allocated comes
// back null, and that null image is turned into PictureSizeError rather than being painted on.
QImage paintImage(QSize size, const QtPainting& paint, int scale)
{
    checkPngScale(scale);
    const QSize pixels = size * scale;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        throw PictureSizeError("There is not enough memory for an image of " +
                               std::to_string(pixels.width()) + " x " +
                               std::to_string(pixels.height()) + " pixels.");
    // A larger image of the same picture is a finer one: it keeps its printed size.
    image.setDotsPerMeterX(qRound(DotsPerMetre * scale));
    image.setDotsPerMeterY(qRound(DotsPerMetre * scale));
    // A new QImage's pixels are not initialised, so without this fill the parts the painting
    // leaves untouched would hold arbitrary data rather than white.
    image.fill(Qt::white);
    QPainter painter(&image);
    // Scaling the painter lets `paint` keep drawing in unscaled pixels from the top left while
    // each of them covers scale x scale image pixels.
    painter.scale(scale, scale);
    paint(painter);
    // Painting is ended before the image is returned, so no active painter still refers to it.
    painter.end();
    return image;
}

QImage paintImage(QSize size, const Painting& paint, int scale)
{
    return paintImage(size, onPainter(paint), scale);
}

// Unlike SvgSurface, the generator writes into an in-memory buffer, so the whole SVG is held
// before it is returned. The view box equals the size, so one SVG unit is one picture pixel, and
// the MapDpi resolution gives the document its printed size.
std::string svgDocument(QSize size, const QString& title, const QtPainting& paint)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setResolution(MapDpi);
    generator.setTitle(title);
    generator.setDescription(QString::fromLatin1(SvgDescription));
    QPainter painter;
    if (!painter.begin(&generator))
        throw std::runtime_error("The SVG document could not be started.");
    paint(painter);
    // Ending the painter has the generator write the end of the document into the buffer, which is
    // why the data is read only afterwards.
    painter.end();
    return data.toStdString();
}

// The longer side in inches at MapDpi is compared with the largest page. A 40000-pixel side at 96
// DPI is about 416.7 inches, so the scale is 200 / 416.7 = 0.48; a picture that fits keeps 1.
double pdfPageScale(QSize size)
{
    const double largest = std::max(size.width(), size.height()) / double(MapDpi);
    return largest > MaxPdfPageInches ? MaxPdfPageInches / largest : 1.0;
}

// At 96 DPI a tile may be up to 19200 pixels a side. A width of 40000 needs 3 columns of 13334
// pixels, and the last is clipped to 13332. An empty size still yields one empty tile, because
// columns and rows are at least 1.
std::vector<QRect> pdfTiles(QSize size)
{
    // Equal tiles, as few as keep each within the largest page.
    const int most = static_cast<int>(MaxPdfPageInches * MapDpi);
    const int columns = std::max(1, (size.width() + most - 1) / most);
    const int rows = std::max(1, (size.height() + most - 1) / most);
    const int width = (size.width() + columns - 1) / columns;
    const int height = (size.height() + rows - 1) / rows;
    std::vector<QRect> tiles;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const QRect tile(column * width, row * height, width, height);
            // Rounding the tile size up can reach past the right and bottom edges; intersecting
            // clips the last column and row to the picture.
            tiles.push_back(tile.intersected(QRect(QPoint(0, 0), size)));
        }
    return tiles;
}

namespace {

QPageSize pageSizeOf(PaperSize paper)
{
    // Every value other than Letter is taken as A4.
    return QPageSize(paper == PaperSize::Letter ? QPageSize::Letter : QPageSize::A4);
}

/// A page side of `pixels` drawn at `scale`, in whole points: rounding up keeps the whole picture
/// on the page, and a scaled side, which rounding could take a point beyond the largest page, is
/// held to it.
int pagePoints(int pixels, double scale)
{
    // At scale 1 a side of 1000 pixels is exactly 750 points and one of 1001 pixels is 750.75,
    // rounded up to 751; no side exceeds 14400 points (200 inches).
    return static_cast<int>(
        std::min(std::ceil(pixels * scale * 72.0 / MapDpi), MaxPdfPageInches * 72.0));
}

} // namespace

void writeSurfacePdf(QSize size, const Painting& paint, const QString& title, const ByteSink& sink,
                     PdfPages pages)
{
    // Every page repaints the whole picture; the surface leaves out what falls outside the page's
    // visible part.
    PdfSurface surface(title, sink);
    if (pages == PdfPages::Tiled) {
        for (const QRect& tile : pdfTiles(size)) {
            // A unit of 72 / MapDpi points per pixel keeps the tile at its own size, and an origin
            // at the tile's top left puts that pixel at the page's corner.
            surface.beginPage(QSize(pagePoints(tile.width(), 1.0), pagePoints(tile.height(), 1.0)),
                              72.0 / MapDpi, tile.topLeft());
            // `paint` runs once per tile, so it must draw the same picture each time it is called.
            paint(surface);
            surface.endPage();
        }
    } else {
        // A picture beyond the largest page a reader opens is drawn smaller, still in lines and
        // text; the caller says so.
        const double scale = pdfPageScale(size);
        surface.beginPage(QSize(pagePoints(size.width(), scale), pagePoints(size.height(), scale)),
                          scale * 72.0 / MapDpi);
        paint(surface);
        surface.endPage();
    }
    // The fonts and document structure can only be written once every page is done, so finish
    // comes after the loops.
    surface.finish();
}

PaperSize paperOfLocale(const QLocale& locale)
{
    // Letter where the United States' customary units are the rule, A4 everywhere else.
    return locale.measurementSystem() == QLocale::ImperialUSSystem ? PaperSize::Letter
                                                                   : PaperSize::A4;
}

std::optional<PaperSize> paperSizeOf(const std::string& name)
{
    // Only the letter case is folded: surrounding spaces or other spellings give no paper size.
    QString lower = QString::fromStdString(name).toLower();
    if (lower == QLatin1String("a4"))
        return PaperSize::A4;
    if (lower == QLatin1String("letter"))
        return PaperSize::Letter;
    return std::nullopt;
}

std::string pagedPdfDocument(PaperSize paper, const QString& title, int pageCount, double scale,
                             const std::function<void(Surface&, int)>& paintPage)
{
    // PdfSurface streams its bytes to the sink it is given; producedBytes collects them into the
    // string returned here.
    return producedBytes([&](const ByteSink& sink) {
        PdfSurface surface(title, sink);
        const QSize page = pageSizeOf(paper).sizePoints();
        // The drawing starts at the top left of the printable area, within the margins.
        const double unit = scale * 72.0 / MapDpi;
        // The 10 mm margin is about 28.35 points; divided by the points per pixel, it is expressed
        // in drawing pixels. At scale 1 (0.75 points a pixel) that is about 37.8 pixels, so an
        // origin of minus that value places pixel 0 inside the margin.
        const double margin = PageMarginMm * 72.0 / 25.4 / unit;
        for (int i = 0; i < pageCount; ++i) {
            surface.beginPage(page, unit, QPointF(-margin, -margin));
            paintPage(surface, i);
            surface.endPage();
        }
        surface.finish();
    });
}

QSize paperPixels(PaperSize paper)
{
    const QPageLayout layout(pageSizeOf(paper), QPageLayout::Portrait,
                             QMarginsF(PageMarginMm, PageMarginMm, PageMarginMm, PageMarginMm),
                             QPageLayout::Millimeter);
    // The printable rectangle is the portrait page less the margins on all four sides, converted
    // to pixels at MapDpi; for A4 that is 190 x 277 mm, about 718 x 1047 pixels.
    return layout.paintRectPixels(MapDpi).size();
}

std::string pngBytes(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // The image is encoded whole into memory; a failed encoding throws rather than returning
    // partial bytes.
    if (!image.save(&buffer, "PNG"))
        throw std::runtime_error("The image could not be encoded as PNG.");
    return data.toStdString();
}

std::string pictureBytes(PictureFormat format, QSize size, const Painting& paint,
                         const QString& title, int scale, const std::string& description)
{
    return producedBytes([&](const ByteSink& sink) {
        writePicture(format, size, paint, title, sink, scale, description);
    });
}

void writePicture(PictureFormat format, QSize size, const Painting& paint, const QString& title,
                  const ByteSink& sink, int scale, const std::string& description)
{
    // A scale other than 1 for EMF, SVG or PDF is rejected before anything is drawn or written.
    if (format != PictureFormat::Png && scale != 1)
        throw PictureSizeError("A scale applies to PNG pictures only: vector pictures print "
                               "sharp at any size.");
    switch (format) {
    case PictureFormat::Png:
        // The PNG is painted and encoded whole and then handed to the sink in a single call, not
        // piece by piece.
        sink(pngBytes(paintImage(size, paint, scale)));
        return;
    case PictureFormat::Emf: {
        EmfSurface surface(size.width(), size.height());
        paint(surface);
        sink(surface.finish());
        return;
    }
    case PictureFormat::Svg: {
        // The surface is given the sink, so SVG text reaches it while painting goes on; an empty
        // description falls back to SvgDescription.
        SvgSurface surface(size, title.toStdString(),
                           description.empty() ? std::string(SvgDescription) : description, &sink);
        paint(surface);
        surface.finish();
        return;
    }
    case PictureFormat::Pdf:
        // Uses the default ScaledToOnePage, so a picture beyond the largest page is drawn smaller
        // rather than tiled.
        writeSurfacePdf(size, paint, title, sink);
        return;
    }
}

void saveStream(const std::string& path, const ByteProducer& produce)
{
    // A FileError is passed on as it stands; any other std::exception is wrapped with the path, so
    // the caller always sees FileError for these.
    try {
        writeFileAtomically(path, produce);
    } catch (const FileError&) {
        throw;
    } catch (const std::exception& e) {
        throw FileError("Cannot create file \"" + path + "\". " + e.what());
    }
}

void saveBytes(const std::string& path, const std::function<std::string()>& produce)
{
    // `produce` runs inside the atomic write, and its string is handed to the sink in one piece.
    saveStream(path, [&](const ByteSink& sink) { sink(produce()); });
}

std::optional<PictureFormat> pictureFormatOf(const std::string& path)
{
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    std::string ext;
    // A dot counts only after the last '/', so "maps.v2/file" has no extension and gives none;
    // "Map.PNG" gives "png" once lowered.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        ext = path.substr(dot + 1);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (ext == "png")
        return PictureFormat::Png;
    if (ext == "emf")
        return PictureFormat::Emf;
    if (ext == "svg")
        return PictureFormat::Svg;
    if (ext == "pdf")
        return PictureFormat::Pdf;
    return std::nullopt;
}

// The extension is compared with its leading dot, so ".HTM" and ".html" both count.
bool isWebPagePath(const std::string& path)
{
    const QString ext = QString::fromStdString(extensionOf(path)).toLower();
    return ext == QLatin1String(".html") || ext == QLatin1String(".htm");
}

} // namespace vantrel
