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
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cmath>

namespace vantrel {

namespace {

constexpr const char* SvgDescription = "Drawn with Vantrel";
constexpr double DotsPerMetre = MapDpi / 0.0254;

/// A Surface painting run on a QPainter.
/// A device that hands what is written to a sink in blocks. Qt's writers do not expect a device
/// to throw, so a failed write is kept and thrown once the writer is done.
class SinkDevice final : public QIODevice {
public:
    explicit SinkDevice(const ByteSink& sink) : m_blocks(sink) { open(QIODevice::WriteOnly); }
    /// Hands on the rest; throws what a write met.
    void finish()
    {
        if (m_error)
            std::rethrow_exception(m_error);
        m_blocks.flush();
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        if (m_error)
            return -1;
        try {
            m_blocks.append(std::string_view(data, static_cast<std::size_t>(length)));
        } catch (...) {
            m_error = std::current_exception();
            return -1;
        }
        return length;
    }

private:
    BlockWriter m_blocks;
    std::exception_ptr m_error;
};

QtPainting onPainter(const Painting& paint)
{
    return [&paint](QPainter& painter) {
        QPainterSurface surface(painter);
        paint(surface);
    };
}

} // namespace

void checkPngScale(int scale)
{
    if (scale < 1 || scale > MaxPngScale)
        throw PictureSizeError("The scale " + std::to_string(scale) +
                               " is not one a PNG can be drawn at: use a whole number from 1 to " +
                               std::to_string(MaxPngScale) + ".");
}

int largestPngScale(QSize size)
{
    if (size.width() < 1 || size.height() < 1)
        return 1;
    int scale = MaxPngScale;
    while (scale > 1) {
        const std::int64_t w = std::int64_t{size.width()} * scale;
        const std::int64_t h = std::int64_t{size.height()} * scale;
        if (w <= MaxExportSide && h <= MaxExportSide && w * h <= MaxImagePixels)
            break;
        --scale;
    }
    return scale;
}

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
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    paint(painter);
    painter.end();
    return image;
}

QImage paintImage(QSize size, const Painting& paint, int scale)
{
    return paintImage(size, onPainter(paint), scale);
}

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
    painter.end();
    return data.toStdString();
}

double pdfPageScale(QSize size)
{
    const double largest = std::max(size.width(), size.height()) / double(MapDpi);
    return largest > MaxPdfPageInches ? MaxPdfPageInches / largest : 1.0;
}

std::string pdfDocument(QSize size, const QString& title, const QtPainting& paint)
{
    return producedBytes([&](const ByteSink& sink) { writePdf(size, title, paint, sink); });
}

void writePdf(QSize size, const QString& title, const QtPainting& paint, const ByteSink& sink)
{
    SinkDevice device(sink);
    QPdfWriter writer(&device);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Vantrel"));
    // A picture beyond the largest page a reader opens is drawn smaller, still in lines and
    // text; the caller says so.
    const double scale = pdfPageScale(size);
    // A PDF page measures whole points; rounding up keeps the whole picture on it.
    // Rounding up a scaled side could pass the limit by a point; it is held to it.
    const auto side = [scale](int pixels) {
        return static_cast<int>(
            std::min(std::ceil(pixels * scale * 72.0 / MapDpi), MaxPdfPageInches * 72.0));
    };
    const QSize points(side(size.width()), side(size.height()));
    const QPageSize page(points, QString(), QPageSize::ExactMatch);
    if (!writer.setPageLayout(
            QPageLayout(page, QPageLayout::Portrait, QMarginsF(), QPageLayout::Point)))
        throw std::runtime_error("The PDF page could not be set to the picture's size.");
    // One unit of the painter is one pixel of the picture, as on screen.
    writer.setResolution(MapDpi);
    QPainter painter;
    if (!painter.begin(&writer))
        throw std::runtime_error("The PDF document could not be started.");
    if (scale < 1.0)
        painter.scale(scale, scale);
    paint(painter);
    painter.end();
    device.finish();
}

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
            tiles.push_back(tile.intersected(QRect(QPoint(0, 0), size)));
        }
    return tiles;
}

void writeSurfacePdf(QSize size, const Painting& paint, const QString& title, const ByteSink& sink,
                     PdfPages pages)
{
    PdfSurface surface(title, sink);
    // A page measures whole points; rounding up keeps the whole picture on it, and a scaled
    // side, which rounding could take a point beyond the largest page, is held to it.
    const auto points = [](int pixels, double scale) {
        return static_cast<int>(
            std::min(std::ceil(pixels * scale * 72.0 / MapDpi), MaxPdfPageInches * 72.0));
    };
    if (pages == PdfPages::Tiled) {
        for (const QRect& tile : pdfTiles(size)) {
            surface.beginPage(QSize(points(tile.width(), 1.0), points(tile.height(), 1.0)),
                              72.0 / MapDpi, tile.topLeft());
            paint(surface);
            surface.endPage();
        }
    } else {
        // A picture beyond the largest page a reader opens is drawn smaller, still in lines and
        // text; the caller says so.
        const double scale = pdfPageScale(size);
        surface.beginPage(QSize(points(size.width(), scale), points(size.height(), scale)),
                          scale * 72.0 / MapDpi);
        paint(surface);
        surface.endPage();
    }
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
    QString lower = QString::fromStdString(name).toLower();
    if (lower == QLatin1String("a4"))
        return PaperSize::A4;
    if (lower == QLatin1String("letter"))
        return PaperSize::Letter;
    return std::nullopt;
}

std::string pagedPdfDocument(PaperSize paper, const QString& title, int pageCount,
                             const std::function<void(QPainter&, int)>& paintPage)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Vantrel"));
    const QPageSize page(paper == PaperSize::Letter ? QPageSize::Letter : QPageSize::A4);
    if (!writer.setPageLayout(
            QPageLayout(page, QPageLayout::Portrait,
                        QMarginsF(PageMarginMm, PageMarginMm, PageMarginMm, PageMarginMm),
                        QPageLayout::Millimeter)))
        throw std::runtime_error("The PDF page size could not be set.");
    writer.setResolution(MapDpi);
    QPainter painter;
    if (!painter.begin(&writer))
        throw std::runtime_error("The PDF document could not be started.");
    for (int i = 0; i < pageCount; ++i) {
        if (i > 0 && !writer.newPage())
            throw std::runtime_error("A page could not be added to the PDF document.");
        painter.save();
        paintPage(painter, i);
        painter.restore();
    }
    painter.end();
    return data.toStdString();
}

QSize paperPixels(PaperSize paper)
{
    const QPageLayout layout(
        QPageSize(paper == PaperSize::Letter ? QPageSize::Letter : QPageSize::A4),
        QPageLayout::Portrait, QMarginsF(PageMarginMm, PageMarginMm, PageMarginMm, PageMarginMm),
        QPageLayout::Millimeter);
    return layout.paintRectPixels(MapDpi).size();
}

std::string pngBytes(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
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
    if (format != PictureFormat::Png && scale != 1)
        throw PictureSizeError("A scale applies to PNG pictures only: vector pictures print "
                               "sharp at any size.");
    switch (format) {
    case PictureFormat::Png:
        sink(pngBytes(paintImage(size, paint, scale)));
        return;
    case PictureFormat::Emf: {
        EmfSurface surface(size.width(), size.height());
        paint(surface);
        sink(surface.finish());
        return;
    }
    case PictureFormat::Svg: {
        SvgSurface surface(size, title.toStdString(),
                           description.empty() ? std::string(SvgDescription) : description, &sink);
        paint(surface);
        surface.finish();
        return;
    }
    case PictureFormat::Pdf:
        writeSurfacePdf(size, paint, title, sink);
        return;
    }
}

void saveStream(const std::string& path, const ByteProducer& produce)
{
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
    saveStream(path, [&](const ByteSink& sink) { sink(produce()); });
}

std::optional<PictureFormat> pictureFormatOf(const std::string& path)
{
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    std::string ext;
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

bool isWebPagePath(const std::string& path)
{
    const QString ext = QString::fromStdString(extensionOf(path)).toLower();
    return ext == QLatin1String(".html") || ext == QLatin1String(".htm");
}

} // namespace vantrel
