// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "project/bytesink.h"
#include "vectorsurface.h"

#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

class PdfFontSet;
class PdfContent;

/// Writes the calls of the map drawing as a PDF document, streamed to a sink as it is drawn:
/// each page's content is compressed and handed on in blocks, so that the PDF of a map of any
/// size is never held whole. Lines, rectangles and stations stay vector paths; texts stay
/// text in the map font, embedded as a subset of the glyphs used, with their characters recorded
/// so that they can be searched and copied. Glyphs of a font that cannot be embedded (one that
/// is not TrueType) are drawn as outlines.
///
/// The drawing goes between beginPage and endPage, once for every page.
class PdfSurface final : public VectorSurface {
public:
    PdfSurface(const QString& title, const ByteSink& sink);
    ~PdfSurface() override;
    PdfSurface(const PdfSurface&) = delete;
    PdfSurface& operator=(const PdfSurface&) = delete;

    void lineTo(int x, int y) override;
    void fillRect(int left, int top, int right, int bottom) override;
    void ellipse(int left, int top, int right, int bottom) override;
    void textOut(int x, int y, const std::string& utf8) override;

    /// Starts a page of `points` (width, height) on which a pixel of the drawing measures `unit`
    /// points and the drawing's pixel `origin` is at the top left.
    void beginPage(QSize points, double unit, QPointF origin = {});
    void endPage();

    /// After the last page, writes the fonts, the document's structure and its table of contents.
    void finish();

private:
    void write(std::string_view bytes);
    /// A number for an object written later.
    int reserveObject();
    /// Starts the next object, or a reserved one, where the document now ends.
    int beginObject();
    void beginObject(int number);
    /// Whether anything of the box [left, right) x [top, bottom), widened by `margin`, shows
    /// on the page: what does not is left out of it.
    bool onPage(int left, int top, int right, int bottom, int margin) const;
    /// Sets the stroking state to the pen, writing only what changed.
    void applyPen();
    /// Sets the fill colour, writing it only when it changed.
    void applyFill(Color color);

    ByteSink m_sink;
    QString m_title;
    std::int64_t m_offset = 0;
    std::vector<std::int64_t> m_objectOffsets;
    std::unique_ptr<PdfContent> m_content;
    std::unique_ptr<PdfFontSet> m_fonts;
    QSize m_pagePoints;
    /// The part of the drawing the page shows, in pixels.
    QRect m_visible;
    int m_contentObject = 0;
    int m_lengthObject = 0;
    std::vector<int> m_pages;

    /// What the content stream has set, to write each state change once.
    std::optional<Color> m_strokeColor;
    std::optional<Color> m_fillColor;
    int m_lineWidth = -1;
    int m_lineCap = -1;
};

} // namespace vantrel
