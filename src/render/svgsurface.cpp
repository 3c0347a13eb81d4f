// SPDX-License-Identifier: GPL-3.0-or-later
#include "svgsurface.h"

#include "map/colortorgb.h"
#include "mapfont.h"

#include <QString>
#include <charconv>
#include <cstdio>

namespace vantrel {

namespace {

// Formats a colour as lowercase "#rrggbb" after colorToRgb. The 8-byte buffer holds the hash, six
// hex digits and the terminating null, so red 255, green 128 and blue 0 give "#ff8000".
std::string colorText(Color color)
{
    const Color c = colorToRgb(color);
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", redOf(c), greenOf(c), blueOf(c));
    return text;
}

// std::to_chars writes digits without any locale, so numbers never get thousands separators or a
// decimal comma. The 24 bytes are more than the 20 characters the widest 64-bit value with its
// sign needs.
void appendNumber(std::string& out, std::int64_t value)
{
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    out.append(text, end);
}

/// A coordinate given in half pixels: shapes are stroked through pixel centres, as on screen.
void appendHalf(std::string& out, std::int64_t twice)
{
    // The sign is written apart because integer division truncates toward zero. Without this,
    // twice = -1 would give 0 and print "0.5" instead of "-0.5"; with it, -7 prints "-3.5".
    if (twice < 0) {
        out += '-';
        twice = -twice;
    }
    appendNumber(out, twice / 2);
    if (twice % 2 != 0)
        out += ".5";
}

// Appends ` name="value"` with its leading space, so calls can follow one another straight after
// an element's opening tag.
void appendAttribute(std::string& out, const char* name, std::int64_t value)
{
    out += ' ';
    out += name;
    out += "=\"";
    appendNumber(out, value);
    out += '"';
}

/// A pixel's centre.
void appendCentre(std::string& out, const char* name, int pixel)
{
    out += ' ';
    out += name;
    out += "=\"";
    // Pixel p becomes 2p + 1 half pixels, which is its centre: pixel 3 gives 7 and prints "3.5".
    // Widening to 64 bits keeps 2p + 1 from overflowing int.
    appendHalf(out, std::int64_t{pixel} * 2 + 1);
    out += '"';
}

} // namespace

std::string escapeXml(const std::string& utf8)
{
    // A round trip through UTF-16 replaces what is not UTF-8.
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    QString out;
    out.reserve(text.size());
    // The loop walks UTF-16 code units, so each half of a surrogate pair reaches the final branch
    // and is copied as it stands.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // The five markup characters become entities; the apostrophe uses the numeric &#39;, which
        // XML and HTML both read. Control units other than tab, line feed and carriage return, and
        // U+FFFE and U+FFFF, are dropped, because XML allows none of them.
        if (u == '&')
            out += QLatin1String("&amp;");
        else if (u == '<')
            out += QLatin1String("&lt;");
        else if (u == '>')
            out += QLatin1String("&gt;");
        else if (u == '"')
            out += QLatin1String("&quot;");
        else if (u == '\'')
            out += QLatin1String("&#39;");
        else if (u < 0x20 && u != '\t' && u != '\n' && u != '\r')
            continue;
        else if (u == 0xFFFE || u == 0xFFFF)
            continue;
        else
            out += c;
    }
    // Converts back to UTF-8, with the replacement characters that fromUtf8 put in written as
    // valid sequences.
    return out.toStdString();
}

SvgSurface::SvgSurface(QSize size, const std::string& title, const std::string& description,
                       const ByteSink* sink)
    : m_sink(sink)
{
    // The viewBox matches width and height, so one user unit is one pixel and the integer
    // coordinates below land where the screen drawing puts them.
    m_out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
            "version=\"1.1\"";
    appendAttribute(m_out, "width", size.width());
    appendAttribute(m_out, "height", size.height());
    m_out += " viewBox=\"0 0 ";
    appendNumber(m_out, size.width());
    m_out += ' ';
    appendNumber(m_out, size.height());
    // font-family is set once on the root for every text to inherit. xml:space="preserve" keeps
    // runs of spaces in texts from collapsing.
    m_out += "\" font-family=\"" + escapeXml(mapFontFamily().toStdString()) +
             "\" xml:space=\"preserve\">\n<title>" + escapeXml(title) + "</title>\n<desc>" +
             escapeXml(description) + "</desc>\n";
}

void SvgSurface::lineTo(int x, int y)
{
    // lineFrom has already moved the pen to (x, y), even when it returns none, so the next line
    // starts here after a skipped zero-length hairline too.
    const auto from = lineFrom(x, y);
    if (!from)
        return;
    const int fromX = from->x();
    const int fromY = from->y();
    openGroup();
    // A pen width of 0 or less is written as 1, a hairline.
    const int width = std::max(1, m_penWidth);
    m_out += "<line";
    // Both ends go through pixel centres: a line from pixel (2, 4) to (6, 4) runs from 2.5,4.5 to
    // 6.5,4.5.
    appendCentre(m_out, "x1", fromX);
    appendCentre(m_out, "y1", fromY);
    appendCentre(m_out, "x2", x);
    appendCentre(m_out, "y2", y);
    m_out += " stroke=\"" + colorText(m_penColor) + '"';
    appendAttribute(m_out, "stroke-width", width);
    // Thick lines end round, hairlines flat, as on screen.
    if (width > 1)
        m_out += " stroke-linecap=\"round\"";
    m_out += "/>\n";
    spill();
}

void SvgSurface::fillRect(int left, int top, int right, int bottom)
{
    // right and bottom are exclusive. An empty or inverted box returns before openGroup, so it
    // cannot open a group that holds nothing.
    if (right <= left || bottom <= top)
        return;
    openGroup();
    m_out += "<rect";
    // A fill covers whole pixels, so its edges stay on pixel boundaries: left 2 and right 5 give
    // x="2" width="3", which is pixels 2 to 4.
    appendAttribute(m_out, "x", left);
    appendAttribute(m_out, "y", top);
    appendAttribute(m_out, "width", std::int64_t{right} - left);
    appendAttribute(m_out, "height", std::int64_t{bottom} - top);
    m_out += " fill=\"" + colorText(m_brushColor) + "\"/>\n";
    spill();
}

void SvgSurface::ellipse(int left, int top, int right, int bottom)
{
    // Unlike fillRect there is no empty-box check: right equal to left writes an ellipse of radius
    // 0, and an inverted box uses its absolute size.
    openGroup();
    const std::int64_t width = std::int64_t{right} - left;
    const std::int64_t height = std::int64_t{bottom} - top;
    // The box's pixel edges run through pixel centres, as on screen.
    m_out += "<ellipse cx=\"";
    // The centre in half pixels is 2·left + 1 + width. Left 10 and right 20 give 31, that is
    // "15.5", midway between the centres of pixels 10 and 20; rx is then half of 10, "5".
    appendHalf(m_out, std::int64_t{left} * 2 + 1 + width);
    m_out += "\" cy=\"";
    appendHalf(m_out, std::int64_t{top} * 2 + 1 + height);
    m_out += "\" rx=\"";
    appendHalf(m_out, width < 0 ? -width : width);
    m_out += "\" ry=\"";
    appendHalf(m_out, height < 0 ? -height : height);
    m_out += "\" fill=\"" + colorText(m_brushColor) + "\" stroke=\"" + colorText(m_penColor) + '"';
    appendAttribute(m_out, "stroke-width", std::max(1, m_penWidth));
    m_out += "/>\n";
    spill();
}

void SvgSurface::textOut(int x, int y, const std::string& utf8)
{
    // An empty text writes nothing and leaves a pending group unopened.
    if (utf8.empty())
        return;
    openGroup();
    m_out += "<text";
    appendAttribute(m_out, "x", x);
    // SVG places text by its baseline while y is the top of the text, so the ascent of the current
    // font metrics is added.
    appendAttribute(m_out, "y", std::int64_t{y} + m_metrics.ascent());
    appendAttribute(m_out, "font-size", mapFontPixelSize(m_fontSize));
    m_out += " fill=\"" + colorText(m_fontColor) + "\">" + escapeXml(utf8) + "</text>\n";
    spill();
}

void SvgSurface::beginGroup(DrawingPart part, int index, const std::string& label)
{
    // Closing first keeps groups from nesting: a pending group is dropped and an open one gets its
    // </g>.
    endGroup();
    const bool scenario = part == DrawingPart::ScenarioRow;
    const char* kind = part == DrawingPart::ElementUnderlay ? "u"
                       : part == DrawingPart::Caption       ? "c"
                       : part == DrawingPart::StartLine     ? "l"
                       : scenario                           ? "s"
                                                            : "e";
    m_pendingGroup = std::string("<g class=\"") + kind +
                     (scenario ? "\" data-s=\"" : "\" data-e=\"") + std::to_string(index) + '"';
    // m_labelIndex is set below only when this group should carry an element's label. openGroup
    // marks the element as labelled once the group really opens, so an underlay group that draws
    // nothing does not use up the label.
    m_labelIndex = -1;
    if (scenario) {
        m_pendingGroup += " aria-label=\"" + escapeXml(label) + '"';
    } else if (part == DrawingPart::ElementUnderlay && index >= 0) {
        // m_labelled grows as needed, with new entries false; an underlay with a negative index
        // never gets a label.
        const auto at = static_cast<std::size_t>(index);
        if (at >= m_labelled.size())
            m_labelled.resize(at + 1, false);
        if (!m_labelled[at]) {
            m_pendingGroup += " aria-label=\"" + escapeXml(label) + '"';
            m_labelIndex = index;
        }
    }
    m_pendingGroup += ">\n";
}

void SvgSurface::openGroup()
{
    if (m_pendingGroup.empty())
        return;
    m_out += m_pendingGroup;
    m_pendingGroup.clear();
    m_groupOpen = true;
    // An element is labelled once, with its first shapes of the silver underlay: drawn for
    // every element in list order and never hidden, it is what a reader tabs to.
    if (m_labelIndex >= 0)
        m_labelled[static_cast<std::size_t>(m_labelIndex)] = true;
}

void SvgSurface::endGroup()
{
    // Dropping the pending group here is what keeps groups without shapes out of the document.
    m_pendingGroup.clear();
    if (m_groupOpen) {
        m_out += "</g>\n";
        m_groupOpen = false;
    }
    spill();
}

void SvgSurface::spill()
{
    // The whole buffer is handed on once it reaches BlockWriter::BlockSize, so a block can be
    // somewhat larger than that. Without a sink everything stays in m_out.
    if (m_sink && m_out.size() >= BlockWriter::BlockSize) {
        (*m_sink)(m_out);
        m_out.clear();
    }
}

std::string SvgSurface::finish()
{
    endGroup();
    m_out += "</svg>\n";
    // With a sink, the tail goes out whatever its size and the result is empty. Without one, the
    // buffer is moved out and the surface is not drawn on again.
    if (m_sink) {
        (*m_sink)(m_out);
        m_out.clear();
        return {};
    }
    return std::move(m_out);
}

} // namespace vantrel
