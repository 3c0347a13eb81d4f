// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturewriter.h"

#include "emfsurface.h"
#include "mapfont.h"
#include "project/atomicfile.h"
#include "qpaintersurface.h"
#include "xml/xmldocument.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

namespace vantrel {

namespace {

constexpr double DotsPerMetre = MapDpi / 0.0254;

/// A Surface painting run on a QPainter.
QtPainting onPainter(const Painting& paint)
{
    return [&paint](QPainter& painter) {
        QPainterSurface surface(painter);
        paint(surface);
    };
}

} // namespace

QImage paintImage(QSize size, const QtPainting& paint)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        throw PictureSizeError("There is not enough memory for an image of " +
                               std::to_string(size.width()) + " x " +
                               std::to_string(size.height()) + " pixels.");
    image.setDotsPerMeterX(qRound(DotsPerMetre));
    image.setDotsPerMeterY(qRound(DotsPerMetre));
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter);
    painter.end();
    return image;
}

QImage paintImage(QSize size, const Painting& paint)
{
    return paintImage(size, onPainter(paint));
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
    generator.setDescription(QStringLiteral("Drawn with Vantrel"));
    QPainter painter;
    if (!painter.begin(&generator))
        throw std::runtime_error("The SVG document could not be started.");
    paint(painter);
    painter.end();
    return data.toStdString();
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
                         const QString& title)
{
    switch (format) {
    case PictureFormat::Png:
        return pngBytes(paintImage(size, paint));
    case PictureFormat::Emf: {
        EmfSurface surface(size.width(), size.height());
        paint(surface);
        return surface.finish();
    }
    case PictureFormat::Svg:
        return svgDocument(size, title, onPainter(paint));
    }
    return {};
}

void saveBytes(const std::string& path, const std::function<std::string()>& produce)
{
    std::string bytes;
    try {
        bytes = produce();
    } catch (const FileError&) {
        throw;
    } catch (const std::exception& e) {
        throw FileError("Cannot create file \"" + path + "\". " + e.what());
    }
    writeFileAtomically(path, bytes);
}

} // namespace vantrel
