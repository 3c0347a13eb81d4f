// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdfsurface.h"

#include "map/colortorgb.h"
#include "mapfont.h"
#include "picturewriter.h"

#include <QGlyphRun>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <unordered_map>
#include <zlib.h>

namespace vantrel {

namespace {

// Writes the value in decimal. 24 characters hold any 64-bit integer with its sign, so to_chars
// always has room.
void appendInt(std::string& out, std::int64_t value)
{
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    out.append(text, end);
}

/// A number with at most three decimals and no trailing zeros, as PDF readers take them.
void appendReal(std::string& out, double value)
{
    // Beyond any page, and what is no number at all, is held to the format's limits.
    value = std::isfinite(value) ? std::clamp(value, -1e9, 1e9) : 0.0;
    // The value is rounded to thousandths before it is split. For 12.3404 that gives 12340: the
    // whole part 12 is written, then the fraction 340. The clamp to ±1e9 keeps value * 1000 well
    // inside an int64.
    std::int64_t thousandths = std::llround(value * 1000.0);
    // The sign is written on its own so that the division and remainder below work on a
    // non-negative count. -0.0004 rounds to 0 and comes out as "0", never "-0"; -0.0006 becomes
    // "-0.001".
    if (thousandths < 0) {
        out += '-';
        thousandths = -thousandths;
    }
    appendInt(out, thousandths / 1000);
    int fraction = static_cast<int>(thousandths % 1000);
    if (fraction == 0)
        return;
    int digits = 3;
    // Trailing zeros of the fraction are dropped and the digit count shrinks with them: 340 with
    // three digits becomes 34 with two.
    while (fraction % 10 == 0) {
        fraction /= 10;
        --digits;
    }
    out += '.';
    // Digits are written most significant first, and leading zeros are kept. 0.05 gives a fraction
    // of 5 with two digits, which is written as "05".
    for (int d = digits - 1; d >= 0; --d) {
        int divisor = 1;
        for (int i = 0; i < d; ++i)
            divisor *= 10;
        out += static_cast<char>('0' + (fraction / divisor) % 10);
    }
}

// Builds the operands of a colour operator: colorToRgb first, then each channel scaled to 0..1 and
// followed by a space, so callers append only "RG" or "rg". Red 255, green 128, blue 0 gives "1
// 0.502 0 ".
std::string colorOperands(Color color)
{
    const Color c = colorToRgb(color);
    std::string out;
    for (const int part : {redOf(c), greenOf(c), blueOf(c)}) {
        appendReal(out, part / 255.0);
        out += ' ';
    }
    return out;
}

// Four uppercase hex digits of the low 16 bits, e.g. 0x41 gives "0041". Glyph codes, CMap entries
// and UTF-16 units all go through this.
void appendHex4(std::string& out, unsigned value)
{
    static const char digits[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += digits[(value >> shift) & 0xF];
}

/// A text string of the document's information as UTF-16 with its byte order mark, in hex.
std::string textString(const QString& text)
{
    // Iterating a QString yields UTF-16 code units, so a character beyond U+FFFF comes out as its
    // two surrogates without further work.
    std::string out = "<FEFF";
    for (const QChar c : text)
        appendHex4(out, c.unicode());
    return out + '>';
}

/// A name of letters, digits and hyphens only, which every reader takes as a font name.
std::string plainName(const QString& text)
{
    std::string out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-')
            out += static_cast<char>(u);
    }
    // When nothing is left (an empty name, or only punctuation or non-Latin letters), "Font" is
    // used so that the name in the document is never empty.
    return out.empty() ? std::string("Font") : out;
}

// Reads big-endian. Any byte beyond the data reads as 0 instead of failing, so a short or absent
// table gives zeros to the checks that follow.
std::uint16_t read16(const QByteArray& data, qsizetype at)
{
    if (at < 0 || at + 2 > data.size())
        return 0;
    return static_cast<std::uint16_t>((static_cast<unsigned char>(data[at]) << 8) |
                                      static_cast<unsigned char>(data[at + 1]));
}

std::int16_t readSigned16(const QByteArray& data, qsizetype at)
{
    return static_cast<std::int16_t>(read16(data, at));
}

// Made of two 16-bit reads, so when only the second half lies past the end, that half reads as
// zero.
std::uint32_t read32(const QByteArray& data, qsizetype at)
{
    return (std::uint32_t{read16(data, at)} << 16) | read16(data, at + 2);
}

// Big-endian, as TrueType tables store their numbers.
void put16(std::string& out, unsigned value)
{
    out += static_cast<char>((value >> 8) & 0xFF);
    out += static_cast<char>(value & 0xFF);
}

void put32(std::string& out, std::uint32_t value)
{
    put16(out, value >> 16);
    put16(out, value & 0xFFFF);
}

/// Compresses a stream as it is written, handing the compressed bytes on.
class Deflater {
public:
    // Each compressed piece is passed to `out` as soon as zlib makes it. The fastest level trades
    // some size for speed on large pages.
    explicit Deflater(std::function<void(std::string_view)> out) : m_out(std::move(out))
    {
        if (deflateInit(&m_stream, Z_BEST_SPEED) != Z_OK)
            throw std::runtime_error("The PDF compressor could not be started.");
    }
    // deflateEnd releases zlib's state even when finish was never called. Copying is deleted
    // because two copies would end the same zlib state twice.
    ~Deflater() { deflateEnd(&m_stream); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    void write(std::string_view bytes) { run(bytes, Z_NO_FLUSH); }
    void finish() { run({}, Z_FINISH); }
    // The count of compressed bytes handed on so far; PdfContent reports it as the length of the
    // stream.
    std::int64_t written() const { return m_written; }

private:
    // zlib takes a non-const input pointer even though it only reads through it, hence the
    // const_cast.
    void run(std::string_view bytes, int flush)
    {
        m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        m_stream.avail_in = static_cast<uInt>(bytes.size());
        char buffer[1 << 16];
        int result = Z_OK;
        // The loop goes on while a completely filled buffer shows zlib may hold more output. On
        // Z_FINISH it also runs until Z_STREAM_END, so finish drains everything. Only
        // Z_STREAM_ERROR is treated as a failure.
        do {
            m_stream.next_out = reinterpret_cast<Bytef*>(buffer);
            m_stream.avail_out = sizeof buffer;
            result = deflate(&m_stream, flush);
            if (result == Z_STREAM_ERROR)
                throw std::runtime_error("The PDF compressor failed.");
            const std::size_t made = sizeof buffer - m_stream.avail_out;
            if (made > 0) {
                m_out(std::string_view(buffer, made));
                m_written += static_cast<std::int64_t>(made);
            }
        } while (m_stream.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    }

    std::function<void(std::string_view)> m_out;
    z_stream m_stream{};
    std::int64_t m_written = 0;
};

/// The whole of `bytes`, compressed.
std::string deflated(std::string_view bytes)
{
    // Holds the whole compressed result in memory. It is used for the font programs and CMaps,
    // which are written in one piece once their length is known.
    std::string out;
    Deflater deflater([&out](std::string_view piece) { out.append(piece); });
    deflater.write(bytes);
    deflater.finish();
    return out;
}

/// The sum of big-endian 32-bit words that TrueType checks its tables with; `data` is padded to
/// whole words.
std::uint32_t checksum(std::string_view data)
{
    // Bytes after the last whole word are ignored, so callers pad their data to four bytes before
    // summing.
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 3 < data.size(); i += 4)
        sum += (std::uint32_t{static_cast<unsigned char>(data[i])} << 24) |
               (std::uint32_t{static_cast<unsigned char>(data[i + 1])} << 16) |
               (std::uint32_t{static_cast<unsigned char>(data[i + 2])} << 8) |
               std::uint32_t{static_cast<unsigned char>(data[i + 3])};
    return sum;
}

/// Whether a font is TrueType with the tables a subset is made of, holding together.
bool trueTypeUsable(const QRawFont& font)
{
    const QByteArray head = font.fontTable("head");
    const QByteArray maxp = font.fontTable("maxp");
    const QByteArray hhea = font.fontTable("hhea");
    const QByteArray hmtx = font.fontTable("hmtx");
    // Each size covers the farthest field read later: head through indexToLocFormat at 50–51 (and
    // unitsPerEm, bounding box), maxp's glyph count at 4, and hhea's numberOfHMetrics at 34.
    if (head.size() < 54 || maxp.size() < 6 || hhea.size() < 36 || font.fontTable("glyf").isEmpty())
        return false;
    const int glyphs = read16(maxp, 4);
    const int metrics = read16(hhea, 34);
    // indexToLocFormat 1 means loca holds 32-bit offsets; otherwise it holds 16-bit offsets.
    const bool longOffsets = readSigned16(head, 50) == 1;
    // unitsPerEm must be nonzero because widths are divided by it. hmtx and loca must reach every
    // glyph. Example: 10 glyphs with 8 metrics need hmtx ≥ 8*4 + 2*2 = 36 bytes and short loca ≥
    // 11*2 = 22 bytes.
    return glyphs > 0 && read16(head, 18) > 0 && metrics > 0 && metrics <= glyphs &&
           hmtx.size() >= metrics * 4 + (glyphs - metrics) * 2 &&
           font.fontTable("loca").size() >= (glyphs + 1) * (longOffsets ? 4 : 2);
}

/// A TrueType font program holding only the glyphs a document uses (and what they are made
/// of); the others are left empty, so glyph numbers stay those of the font. Empty unless
/// trueTypeUsable.
std::string trueTypeSubset(const QRawFont& font, std::vector<bool> used)
{
    if (!trueTypeUsable(font))
        return {};
    const QByteArray head = font.fontTable("head");
    const QByteArray maxp = font.fontTable("maxp");
    const QByteArray loca = font.fontTable("loca");
    const QByteArray glyf = font.fontTable("glyf");
    const QByteArray hhea = font.fontTable("hhea");
    const QByteArray hmtx = font.fontTable("hmtx");
    const int glyphs = read16(maxp, 4);
    const bool longOffsets = readSigned16(head, 50) == 1;
    // A short loca stores half the offset, hence the doubling.
    const auto offsetOf = [&](int g) -> qsizetype {
        return longOffsets ? qsizetype{read32(loca, g * 4)} : qsizetype{read16(loca, g * 2)} * 2;
    };
    // `used` is the caller's copy, padded out to the font's glyph count. Glyph 0, the font's glyph
    // for missing characters, is always kept.
    used.resize(static_cast<std::size_t>(glyphs), false);
    if (glyphs > 0)
        used[0] = true;
    // Composite glyphs are drawn from others: those are kept too.
    std::vector<int> pending;
    // Every glyph already used is queued. Components found below are marked before they are
    // queued, so each glyph is visited once and components of components are reached too.
    for (int g = 0; g < glyphs; ++g)
        if (used[static_cast<std::size_t>(g)])
            pending.push_back(g);
    while (!pending.empty()) {
        const int g = pending.back();
        pending.pop_back();
        const qsizetype start = offsetOf(g);
        const qsizetype end = offsetOf(g + 1);
        // Skips empty glyphs, glyphs whose offsets lie outside glyf, and simple glyphs; only
        // composites have a negative contour count.
        if (end <= start || end > glyf.size() || readSigned16(glyf, start) >= 0)
            continue;
        // Component records start after the 10-byte glyph header of contour count and bounding
        // box.
        qsizetype at = start + 10;
        for (;;) {
            // Stops at the glyph's end even when no record clears the more-components flag, so
            // reads never leave the glyph.
            if (at + 4 > end)
                break;
            const std::uint16_t flags = read16(glyf, at);
            const int component = read16(glyf, at + 2);
            // A component number at or beyond the glyph count is ignored.
            if (component < glyphs && !used[static_cast<std::size_t>(component)]) {
                used[static_cast<std::size_t>(component)] = true;
                pending.push_back(component);
            }
            // A record is flags and glyph number (4 bytes), then its arguments as words (0x0001)
            // or bytes. Then comes a scale: one value (0x0008), separate x and y (0x0040), or a
            // 2×2 matrix (0x0080). 0x0020 says another record follows.
            at += 4 + ((flags & 0x0001) ? 4 : 2);
            if (flags & 0x0008)
                at += 2;
            else if (flags & 0x0040)
                at += 4;
            else if (flags & 0x0080)
                at += 8;
            if (!(flags & 0x0020))
                break;
        }
    }
    std::string newGlyf;
    std::string newLoca;
    // Every glyph gets a loca entry, so glyph numbers are unchanged. A glyph not kept gets the
    // same offset as the next one, i.e. it is empty.
    for (int g = 0; g < glyphs; ++g) {
        put32(newLoca, static_cast<std::uint32_t>(newGlyf.size()));
        const qsizetype start = offsetOf(g);
        const qsizetype end = offsetOf(g + 1);
        if (used[static_cast<std::size_t>(g)] && end > start && end <= glyf.size()) {
            // Kept glyphs are padded to four bytes so every offset in the new loca is
            // word-aligned.
            newGlyf.append(glyf.constData() + start, static_cast<std::size_t>(end - start));
            while (newGlyf.size() % 4 != 0)
                newGlyf += '\0';
        }
    }
    // The closing offset gives loca its glyphs + 1 entries.
    put32(newLoca, static_cast<std::uint32_t>(newGlyf.size()));
    std::string newHead = head.toStdString();
    // The checksum of the whole file is set once it is made.
    for (int i = 8; i < 12; ++i)
        newHead[static_cast<std::size_t>(i)] = '\0';
    // indexToLocFormat is set to 1 because the new loca is always written with 32-bit offsets.
    newHead[50] = '\0';
    newHead[51] = '\1';

    // The metrics of glyphs left out are of no use either; zeros take no room once compressed.
    // The last full entry keeps its advance: the glyphs after it share that advance.
    std::string newHmtx = hmtx.toStdString();
    // Example: with 5 full metrics, entry 4 keeps its advance even when unused. Glyph 7 has only a
    // 2-byte side bearing, at 5*4 + (7-5)*2 = 24.
    const int metrics = read16(hhea, 34);
    for (int g = 0; g < glyphs; ++g) {
        if (used[static_cast<std::size_t>(g)] || g == metrics - 1)
            continue;
        const std::size_t at = g < metrics
                                   ? std::size_t(g) * 4
                                   : std::size_t(metrics) * 4 + std::size_t(g - metrics) * 2;
        const std::size_t width = g < metrics ? 4 : 2;
        if (at + width <= newHmtx.size())
            newHmtx.replace(at, width, width, '\0');
    }
    // std::map keeps the tables ordered by tag, and the table directory is written in that
    // ascending order.
    std::map<std::string, std::string> tables{{"head", newHead},
                                              {"hhea", hhea.toStdString()},
                                              {"maxp", maxp.toStdString()},
                                              {"hmtx", newHmtx},
                                              {"loca", newLoca},
                                              {"glyf", newGlyf}};
    // Hinting, for readers that use it.
    for (const char* tag : {"cvt ", "fpgm", "prep"}) {
        // Hinting tables are copied only when the font has them, so the subset has 6 to 9 tables.
        const QByteArray table = font.fontTable(tag);
        if (!table.isEmpty())
            tables.emplace(tag, table.toStdString());
    }
    const auto count = static_cast<unsigned>(tables.size());
    unsigned power = 1;
    unsigned selector = 0;
    // Finds the largest power of two not above the table count. For 9 tables: power 8 and selector
    // 3, giving searchRange 128 and rangeShift 9*16 - 128 = 16.
    while (power * 2 <= count) {
        power *= 2;
        ++selector;
    }
    std::string out;
    // The offset table: the version number of TrueType outlines, then the table count and the
    // three search fields.
    put32(out, 0x00010000);
    put16(out, count);
    put16(out, power * 16);
    put16(out, selector);
    put16(out, count * 16 - power * 16);
    // The first table starts after the 12-byte offset table and one 16-byte directory entry per
    // table.
    std::uint32_t offset = 12 + 16 * count;
    std::string body;
    std::size_t headAt = 0;
    for (auto& [tag, data] : tables) {
        // The directory records the length before padding, while the checksum covers the padded
        // bytes.
        const std::uint32_t length = static_cast<std::uint32_t>(data.size());
        while (data.size() % 4 != 0)
            data += '\0';
        if (tag == "head")
            headAt = offset;
        out += tag;
        put32(out, checksum(data));
        put32(out, offset);
        put32(out, length);
        offset += static_cast<std::uint32_t>(data.size());
        body += data;
    }
    std::string file = out + body;
    // The head table's checksum adjustment makes the whole file sum to a fixed number.
    std::string adjustment;
    // The whole file is summed while head's adjustment field is still zero, and the result is then
    // written into head at offset 8.
    put32(adjustment, 0xB1B0AFBAu - checksum(file));
    file.replace(headAt + 8, 4, adjustment);
    return file;
}

} // namespace

/// The page's content stream, compressed into the document as it is drawn.
class PdfContent {
public:
    // Compressed content goes straight to the surface's write, so it lands in the file right after
    // the stream's header and the byte offsets stay counted.
    explicit PdfContent(std::function<void(std::string_view)> out) : m_deflater(std::move(out)) {}

    std::string& buffer() { return m_buffer; }
    void maybeFlush()
    {
        // Operators collect in the buffer and reach zlib in pieces of at least 256 KiB rather than
        // one by one.
        if (m_buffer.size() >= (std::size_t{1} << 18)) {
            m_deflater.write(m_buffer);
            m_buffer.clear();
        }
    }
    // Returns the total compressed size, which endPage writes as the stream's /Length.
    std::int64_t finish()
    {
        m_deflater.write(m_buffer);
        m_buffer.clear();
        m_deflater.finish();
        return m_deflater.written();
    }

private:
    Deflater m_deflater;
    std::string m_buffer;
};

/// The fonts a page's texts are set in, each with the glyphs used and the characters they
/// stand for.
class PdfFontSet {
public:
    // `used` is indexed by glyph number. `characters` maps a glyph to the first character recorded
    // for it, for the ToUnicode CMap.
    struct Font {
        QRawFont raw;
        bool embedded = false;
        std::vector<bool> used;
        std::map<unsigned, char32_t> characters;
        /// The glyph of each character looked up so far (0 for none), so that each is looked up
        /// once however many texts hold it.
        std::unordered_map<char32_t, quint32> glyphOf;
        /// Advance widths in thousandths of the font size, by glyph.
        std::vector<int> widths;
    };

    /// The font's number on the page.
    int indexOf(const QRawFont& raw)
    {
        // The key leaves out the pixel size, so one entry serves every size of a face. The
        // returned index is also the number in the resource name /F<index>.
        const QString key = raw.familyName() + QLatin1Char('\n') + raw.styleName() +
                            QLatin1Char('\n') + QString::number(raw.weight()) + QLatin1Char('\n') +
                            QString::number(int(raw.style()));
        const auto found = m_byKey.find(key);
        if (found != m_byKey.end())
            return found->second;
        Font font;
        font.raw = raw;
        // A font that cannot be subset is still entered, but its texts are drawn as outlines and
        // its widths stay empty.
        font.embedded = trueTypeUsable(raw);
        if (font.embedded) {
            const int unitsPerEm = read16(raw.fontTable("head"), 18);
            const int metrics = read16(raw.fontTable("hhea"), 34);
            const int glyphs = read16(raw.fontTable("maxp"), 4);
            const QByteArray hmtx = raw.fontTable("hmtx");
            font.widths.resize(static_cast<std::size_t>(glyphs));
            // Glyphs past numberOfHMetrics take the last full entry's advance. Example: advance
            // 1233 in a 2048-unit em gives 1233*1000/2048 ≈ 602.
            for (int g = 0; g < glyphs; ++g)
                font.widths[static_cast<std::size_t>(g)] = static_cast<int>(
                    std::lround(read16(hmtx, std::min(g, metrics - 1) * 4) * 1000.0 / unitsPerEm));
        }
        const int index = static_cast<int>(m_fonts.size());
        m_fonts.push_back(std::move(font));
        m_byKey.emplace(key, index);
        return index;
    }

    Font& font(int index) { return m_fonts[static_cast<std::size_t>(index)]; }
    std::vector<Font>& fonts() { return m_fonts; }

private:
    std::vector<Font> m_fonts;
    std::map<QString, int> m_byKey;
};

PdfSurface::PdfSurface(const QString& title, const ByteSink& sink)
    : m_sink(sink), m_title(title), m_fonts(std::make_unique<PdfFontSet>())
{
    // Objects 1 to 3 are the catalogue, the page tree and the resources the pages share.
    m_objectOffsets.assign(4, 0);
    // The PDF header, then a comment line of bytes above 127, which by PDF convention marks the
    // file as binary.
    write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

void PdfSurface::write(std::string_view bytes)
{
    // m_offset counts every byte written so far. Object offsets and the xref position are taken
    // from it, so all output must pass through here.
    m_sink(bytes);
    m_offset += static_cast<std::int64_t>(bytes.size());
}

int PdfSurface::reserveObject()
{
    // An object's number is its index in m_objectOffsets. Its offset stays 0 until
    // beginObject(number) writes it, which lets objects be referred to before they are written.
    m_objectOffsets.push_back(0);
    return static_cast<int>(m_objectOffsets.size()) - 1;
}

int PdfSurface::beginObject()
{
    const int number = reserveObject();
    beginObject(number);
    return number;
}

void PdfSurface::beginObject(int number)
{
    m_objectOffsets[static_cast<std::size_t>(number)] = m_offset;
    write(std::to_string(number) + " 0 obj\n");
}

void PdfSurface::beginPage(QSize points, double unit, QPointF origin)
{
    m_pagePoints = points;
    const QPoint from(static_cast<int>(std::floor(origin.x())),
                      static_cast<int>(std::floor(origin.y())));
    m_visible = QRect(from, QSize(static_cast<int>(std::ceil(points.width() / unit)) + 1,
                                  static_cast<int>(std::ceil(points.height() / unit)) + 1));
    // The content's length is known only at its end; it follows as an object of its own.
    m_contentObject = beginObject();
    // The stream's /Length refers to this object, which endPage writes once the compressed size is
    // known.
    m_lengthObject = reserveObject();
    write("<< /Length " + std::to_string(m_lengthObject) +
          " 0 R /Filter /FlateDecode >>\nstream\n");
    // The content object stays open until endPage, so one page must end before the next begins or
    // fonts are written.
    m_content = std::make_unique<PdfContent>([this](std::string_view bytes) { write(bytes); });
    // A page starts from the reader's default state.
    m_strokeColor.reset();
    m_fillColor.reset();
    // -1 matches no real width or cap, so the first applyPen on the page always writes w and J.
    m_lineWidth = -1;
    m_lineCap = -1;
    // One unit is one pixel of the picture, y downwards from the page's top left, as on screen.
    std::string& out = m_content->buffer();
    // The matrix [unit 0 0 -unit -ox*unit h+oy*unit] maps pixel (px, py) to (unit*(px-ox), h -
    // unit*(py-oy)). With unit 2, origin (10, 20) and height 800, pixel (10, 20) lands at the
    // page's top left (0, 800).
    appendReal(out, unit);
    out += " 0 0 ";
    appendReal(out, -unit);
    out += ' ';
    appendReal(out, -origin.x() * unit);
    out += ' ';
    appendReal(out, points.height() + origin.y() * unit);
    // Round line joins are set once per page.
    out += " cm\n1 j\n";
}

bool PdfSurface::onPage(int left, int top, int right, int bottom, int margin) const
{
    // A stroke reaches beyond its line by half its width, and a little for smoothing.
    const std::int64_t reach = std::max(1, margin) + 2;
    // Right and bottom are exclusive; the 64-bit sums keep the reach from overflowing near int
    // limits. Example: margin 3 gives reach 5, so a line ending four pixels left of the visible
    // area is still drawn.
    return std::int64_t{right} + reach > m_visible.left() &&
           std::int64_t{left} - reach <= m_visible.right() &&
           std::int64_t{bottom} + reach > m_visible.top() &&
           std::int64_t{top} - reach <= m_visible.bottom();
}

void PdfSurface::endPage()
{
    // Ending the stream first gives the compressed length that the reserved length object holds.
    const std::int64_t length = m_content->finish();
    m_content.reset();
    write("\nendstream\nendobj\n");
    beginObject(m_lengthObject);
    write(std::to_string(length) + "\nendobj\n");
    m_pages.push_back(beginObject());
    // The MediaBox is in points; the page inherits the resources in object 3, which finish writes
    // for all pages together.
    write("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(m_pagePoints.width()) +
          ' ' + std::to_string(m_pagePoints.height()) + "] /Resources 3 0 R /Contents " +
          std::to_string(m_contentObject) + " 0 R >>\nendobj\n");
}

PdfSurface::~PdfSurface() = default;

void PdfSurface::applyPen()
{
    std::string& out = m_content->buffer();
    // Only changes are written; the cached state lasts for the page, since beginPage resets it.
    if (m_strokeColor != m_penColor) {
        out += colorOperands(m_penColor) + "RG\n";
        m_strokeColor = m_penColor;
    }
    // A zero width is drawn as one pixel.
    const int width = std::max(1, m_penWidth);
    if (width != m_lineWidth) {
        appendInt(out, width);
        out += " w\n";
        m_lineWidth = width;
    }
    // Thick lines end round, hairlines flat, as on screen.
    const int cap = width > 1 ? 1 : 0;
    // A line wider than one pixel gets round caps (1), a one-pixel line butt caps (0).
    if (cap != m_lineCap) {
        appendInt(out, cap);
        out += " J\n";
        m_lineCap = cap;
    }
}

void PdfSurface::applyFill(Color color)
{
    // Fill colour is cached apart from stroke colour, as PDF keeps them apart.
    if (m_fillColor != color) {
        m_content->buffer() += colorOperands(color) + "rg\n";
        m_fillColor = color;
    }
}

void PdfSurface::lineTo(int x, int y)
{
    const auto from = lineFrom(x, y);
    // Nothing is drawn when lineFrom gives no start point.
    if (!from)
        return;
    const int fromX = from->x();
    const int fromY = from->y();
    // The box is widened by one because a stroke through pixel centres covers its end pixels.
    if (!onPage(std::min(fromX, x), std::min(fromY, y), std::max(fromX, x) + 1,
                std::max(fromY, y) + 1, m_penWidth))
        return;
    applyPen();
    // Strokes run through pixel centres.
    std::string& out = m_content->buffer();
    // Half a pixel moves each end to its pixel's centre in page units.
    appendReal(out, fromX + 0.5);
    out += ' ';
    appendReal(out, fromY + 0.5);
    out += " m\n";
    appendReal(out, x + 0.5);
    out += ' ';
    appendReal(out, y + 0.5);
    out += " l\nS\n";
    m_content->maybeFlush();
}

void PdfSurface::fillRect(int left, int top, int right, int bottom)
{
    // Right and bottom are exclusive, so a box with no width or height draws nothing.
    if (right <= left || bottom <= top || !onPage(left, top, right, bottom, 0))
        return;
    applyFill(m_brushColor);
    std::string& out = m_content->buffer();
    appendInt(out, left);
    out += ' ';
    appendInt(out, top);
    out += ' ';
    // Width and height are taken in 64 bits so that extreme coordinates cannot overflow.
    appendInt(out, std::int64_t{right} - left);
    out += ' ';
    appendInt(out, std::int64_t{bottom} - top);
    out += " re\nf\n";
    m_content->maybeFlush();
}

void PdfSurface::ellipse(int left, int top, int right, int bottom)
{
    if (!onPage(std::min(left, right), std::min(top, bottom), std::max(left, right) + 1,
                std::max(top, bottom) + 1, m_penWidth))
        return;
    applyPen();
    applyFill(m_brushColor);
    // Four quarter curves through the box's pixel edges, which run through pixel centres.
    const double rx = (double(right) - left) / 2.0;
    const double ry = (double(bottom) - top) / 2.0;
    const double cx = left + 0.5 + rx;
    const double cy = top + 0.5 + ry;
    // The usual factor for placing the control points of a Bézier quarter circle.
    constexpr double k = 0.5522847498;
    std::string& out = m_content->buffer();
    const auto point = [&out](double x, double y) {
        appendReal(out, x);
        out += ' ';
        appendReal(out, y);
        out += ' ';
    };
    // Starts at the rightmost point and closes with h. B fills by the nonzero rule, then strokes.
    point(cx + rx, cy);
    out += "m\n";
    point(cx + rx, cy + k * ry);
    point(cx + k * rx, cy + ry);
    point(cx, cy + ry);
    out += "c\n";
    point(cx - k * rx, cy + ry);
    point(cx - rx, cy + k * ry);
    point(cx - rx, cy);
    out += "c\n";
    point(cx - rx, cy - k * ry);
    point(cx - k * rx, cy - ry);
    point(cx, cy - ry);
    out += "c\n";
    point(cx + k * rx, cy - ry);
    point(cx + rx, cy - k * ry);
    point(cx + rx, cy);
    out += "c\nh\nB\n";
    m_content->maybeFlush();
}

void PdfSurface::textOut(int x, int y, const std::string& utf8)
{
    if (utf8.empty())
        return;
    QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    // A map text is one line.
    for (QChar& c : text)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    // Laid out as the screen lays it out: fallback fonts for what the map font lacks, and
    // shaping for the scripts that need it.
    QTextLayout layout(text, m_font);
    QTextOption option;
    // Without wrapping, the single line created below holds the whole text.
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    // The height checked is the larger of the laid-out line and the map font, since fallback fonts
    // may be taller.
    if (!line.isValid() ||
        !onPage(x, y, x + static_cast<int>(std::ceil(line.naturalTextWidth())),
                y + static_cast<int>(std::ceil(std::max(line.height(), qreal(m_metrics.height())))),
                0))
        return;
    // The text's top is at y, so its baseline is the map font's ascent below. Glyph positions are
    // relative to the line's own baseline, which atY subtracts.
    const double baseline = y + m_metrics.ascent();
    const double lineBaseline = line.y() + line.ascent();
    applyFill(m_fontColor);
    std::string& out = m_content->buffer();
    // Each run uses a single font, which may be a fallback chosen by the layout for characters the
    // map font lacks.
    for (const QGlyphRun& run : line.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        if (glyphs.isEmpty() || positions.size() != glyphs.size())
            continue;
        const int index = m_fonts->indexOf(raw);
        PdfFontSet::Font& font = m_fonts->font(index);
        // Since one page unit is one pixel, the pixel size serves directly as the font size in Tf.
        const double pixelSize = raw.pixelSize();
        const auto atX = [&](qsizetype i) {
            return x + positions[i].x();
        };
        const auto atY = [&](qsizetype i) {
            return baseline + positions[i].y() - lineBaseline;
        };
        const auto glyphCount = static_cast<quint32>(font.widths.size());
        if (!font.embedded || pixelSize <= 0) {
            // Outlines, filled in the text's colour.
            for (qsizetype i = 0; i < glyphs.size(); ++i) {
                // Paths are in pixels with y downwards, the same as the page's units, so they need
                // only moving to the glyph's place.
                const QPainterPath path = raw.pathForGlyph(glyphs[i]).translated(atX(i), atY(i));
                bool any = false;
                for (int e = 0; e < path.elementCount(); ++e) {
                    const QPainterPath::Element el = path.elementAt(e);
                    appendReal(out, el.x);
                    out += ' ';
                    appendReal(out, el.y);
                    if (el.isMoveTo()) {
                        out += " m\n";
                    } else if (el.isLineTo()) {
                        out += " l\n";
                    } else {
                        // A curve's two control points, then its end.
                        for (int k = 1; k <= 2 && e + 1 < path.elementCount(); ++k) {
                            // QPainterPath stores a cubic as three elements: the element read
                            // first is the first control point, then these two.
                            const QPainterPath::Element next = path.elementAt(++e);
                            out += ' ';
                            appendReal(out, next.x);
                            out += ' ';
                            appendReal(out, next.y);
                        }
                        out += " c\n";
                    }
                    any = true;
                }
                if (any)
                    out += "f\n"; // glyph contours fill by the nonzero rule
            }
            continue;
        }
        // The characters each glyph stands for, so that a reader can give the text back.
        for (const uint each : text.toUcs4()) {
            const char32_t code = each;
            auto [at, isNew] = font.glyphOf.try_emplace(code, 0);
            if (isNew) {
                const QList<quint32> found = raw.glyphIndexesForString(QString::fromUcs4(&code, 1));
                // Only characters that map to exactly one glyph are recorded; others map to 0,
                // which is never written.
                at->second = found.size() == 1 ? found[0] : 0;
            }
            // emplace keeps the first character seen for a glyph; later ones for the same glyph
            // are dropped.
            if (at->second != 0 && glyphs.contains(at->second))
                font.characters.emplace(at->second, code);
        }
        if (font.used.size() < glyphCount)
            font.used.resize(glyphCount, false);
        out += "BT\n/F";
        appendInt(out, index);
        out += ' ';
        appendReal(out, pixelSize);
        out += " Tf\n";
        bool open = false;
        double lineY = 0;
        // Where the reader sets the next glyph: after the one before, by its width.
        double pen = 0;
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            // A glyph number outside the font's glyph count is written as glyph 0.
            const quint32 glyph = glyphs[i] < glyphCount ? glyphs[i] : 0;
            font.used[glyph] = true;
            // A glyph off the line of the one before starts a new line of text.
            if (!open || std::abs(atY(i) - lineY) > 0.001) {
                if (open)
                    out += "] TJ\n";
                lineY = atY(i);
                // The -1 undoes the page's y flip, so glyphs stand upright at the given position.
                out += "1 0 0 -1 ";
                appendReal(out, atX(i));
                out += ' ';
                appendReal(out, lineY);
                out += " Tm\n[";
                open = true;
                pen = atX(i);
            } else {
                // Where the layout puts a glyph elsewhere, the reader is moved there, in
                // thousandths of the font size; what is too small to write is made up later.
                const double shift = std::round((pen - atX(i)) * 1000.0 / pixelSize);
                if (shift != 0.0) {
                    out += ' ';
                    appendReal(out, shift);
                    out += ' ';
                    pen -= shift * pixelSize / 1000.0;
                }
            }
            out += '<';
            appendHex4(out, glyph);
            out += '>';
            // `pen` advances by the width given in /W, which is what the reader uses, so it
            // follows the reader's position.
            pen += font.widths[glyph] * pixelSize / 1000.0;
        }
        out += "] TJ\nET\n";
    }
    m_content->maybeFlush();
}

void PdfSurface::finish()
{
    const auto put = [this](std::string_view bytes) {
        write(bytes);
    };

    std::string fontResources;
    auto& fonts = m_fonts->fonts();
    for (std::size_t f = 0; f < fonts.size(); ++f) {
        PdfFontSet::Font& font = fonts[f];
        // Fonts not embedded get no resource; their texts were written as outlines.
        if (!font.embedded)
            continue;
        const std::string program = trueTypeSubset(font.raw, font.used);
        // Its texts are written as its glyphs: without it they could not be shown.
        if (program.empty())
            throw std::runtime_error("The font \"" + font.raw.familyName().toStdString() +
                                     "\" could not be embedded in the PDF document.");
        // A subset's name begins with six capitals of its own.
        std::string prefix = "VANTAA+";
        // Example: font 27 gives "VANTBB+", so up to 676 fonts get a prefix of their own.
        prefix[4] = static_cast<char>('A' + (f / 26) % 26);
        prefix[5] = static_cast<char>('A' + f % 26);
        const std::string name =
            prefix + plainName(font.raw.familyName()) +
            (font.raw.styleName().isEmpty() ? std::string()
                                            : '-' + plainName(font.raw.styleName()));
        // The five objects of one font are numbered before any is written, so each can refer to
        // the others.
        const int type0 = reserveObject();
        const int cidFont = reserveObject();
        const int descriptor = reserveObject();
        const int file = reserveObject();
        const int toUnicode = reserveObject();
        // The name /F<f> matches the /F<index> that textOut wrote, since both are positions in the
        // font list.
        fontResources += "/F" + std::to_string(f) + ' ' + std::to_string(type0) + " 0 R ";

        beginObject(type0);
        put("<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
            " /Encoding /Identity-H /DescendantFonts [" + std::to_string(cidFont) +
            " 0 R] /ToUnicode " + std::to_string(toUnicode) + " 0 R >>\nendobj\n");

        // Only used glyphs get a /W entry, each as "glyph [width]".
        std::string widths = "[";
        for (std::size_t g = 0; g < font.used.size(); ++g)
            if (font.used[g])
                widths += std::to_string(g) + " [" + std::to_string(font.widths[g]) + "] ";
        widths += ']';
        beginObject(cidFont);
        put("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
            " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
            " /FontDescriptor " +
            std::to_string(descriptor) + " 0 R /CIDToGIDMap /Identity /W " + widths +
            " >>\nendobj\n");

        const QByteArray head = font.raw.fontTable("head");
        const QByteArray hhea = font.raw.fontTable("hhea");
        // At least 1, so that a zero unitsPerEm cannot divide by zero.
        const int unitsPerEm = std::max(1, int(read16(head, 18)));
        const auto thousandths = [unitsPerEm](int units) {
            return std::to_string(std::lround(units * 1000.0 / unitsPerEm));
        };
        // The capitals' height where the font says it (OS/2 from version 2), else its ascent;
        // the slant of an italic from the PostScript table, in degrees (16.16 fixed point).
        const QByteArray os2 = font.raw.fontTable("OS/2");
        // Version 2 and later of the OS/2 table hold sCapHeight at offset 88.
        const int capHeight =
            read16(os2, 0) >= 2 && os2.size() >= 90 ? readSigned16(os2, 88) : readSigned16(hhea, 4);
        const QByteArray post = font.raw.fontTable("post");
        std::string italicAngle;
        // Example: 0xFFF40000 read as a signed 16.16 number is -786432 / 65536 = -12 degrees.
        appendReal(italicAngle,
                   post.size() >= 8 ? static_cast<std::int32_t>(read32(post, 4)) / 65536.0 : 0.0);
        beginObject(descriptor);
        // The bounding box comes from head's xMin, yMin, xMax and yMax, in thousandths of the em;
        // Flags 4 marks a symbolic font.
        put("<< /Type /FontDescriptor /FontName /" + name + " /Flags 4 /FontBBox [" +
            thousandths(readSigned16(head, 36)) + ' ' + thousandths(readSigned16(head, 38)) + ' ' +
            thousandths(readSigned16(head, 40)) + ' ' + thousandths(readSigned16(head, 42)) +
            "] /ItalicAngle " + italicAngle + " /Ascent " + thousandths(readSigned16(hhea, 4)) +
            " /Descent " + thousandths(readSigned16(hhea, 6)) + " /CapHeight " +
            thousandths(capHeight) + " /StemV 80 /FontFile2 " + std::to_string(file) +
            " 0 R >>\nendobj\n");

        const std::string packed = deflated(program);
        beginObject(file);
        // /Length is the compressed size; /Length1 is the size of the font program before
        // compression.
        put("<< /Length " + std::to_string(packed.size()) + " /Length1 " +
            std::to_string(program.size()) + " /Filter /FlateDecode >>\nstream\n");
        put(packed);
        put("\nendstream\nendobj\n");

        // The two-byte code space matches the four-hex-digit glyph codes written in each TJ.
        std::string cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                           "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 "
                           ">> def\n/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                           "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
        std::size_t inBlock = 0;
        std::string block;
        const auto endBlock = [&] {
            if (inBlock == 0)
                return;
            cmap += std::to_string(inBlock) + " beginbfchar\n" + block + "endbfchar\n";
            block.clear();
            inBlock = 0;
        };
        // The map is ordered by glyph, so the entries come out in ascending glyph order.
        for (const auto& [glyph, code] : font.characters) {
            block += '<';
            appendHex4(block, glyph);
            block += "> <";
            // A character beyond U+FFFF becomes a UTF-16 surrogate pair. Example: U+10437 gives v
            // = 0x437, hence D801 and DC37.
            if (code > 0xFFFF) {
                const char32_t v = code - 0x10000;
                appendHex4(block, 0xD800 + (v >> 10));
                appendHex4(block, 0xDC00 + (v & 0x3FF));
            } else {
                appendHex4(block, code);
            }
            block += ">\n";
            // A bfchar block holds at most 100 entries, so a full block is closed and a new one
            // begins.
            if (++inBlock == 100)
                endBlock();
        }
        endBlock();
        cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
        const std::string packedMap = deflated(cmap);
        beginObject(toUnicode);
        put("<< /Length " + std::to_string(packedMap.size()) +
            " /Filter /FlateDecode >>\nstream\n");
        put(packedMap);
        put("\nendstream\nendobj\n");
    }

    // The shared resources, page tree and catalogue come last, once every page and font is known,
    // filling the numbers 3, 2 and 1 reserved at the start.
    beginObject(3);
    put("<< /Font << " + fontResources + ">> >>\nendobj\n");
    std::string kids;
    for (const int page : m_pages)
        kids += std::to_string(page) + " 0 R ";
    beginObject(2);
    put("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(m_pages.size()) +
        " >>\nendobj\n");
    beginObject(1);
    put("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
    // The document information object carries the title as a UTF-16 text string.
    const int info = reserveObject();
    beginObject(info);
    put("<< /Title " + textString(m_title) + " /Creator " + textString(QStringLiteral("Vantrel")) +
        " /Producer " + textString(QStringLiteral("Vantrel")) + " >>\nendobj\n");

    // The cross-reference table starts here, and startxref points at this offset.
    const std::int64_t xref = m_offset;
    // Entry 0 is the free-list head that every xref table begins with.
    std::string table =
        "xref\n0 " + std::to_string(m_objectOffsets.size()) + "\n0000000000 65535 f \n";
    for (std::size_t i = 1; i < m_objectOffsets.size(); ++i) {
        char entry[24];
        // Each entry is exactly 20 bytes: a ten-digit offset, generation 0 and "n".
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n",
                      static_cast<long long>(m_objectOffsets[i]));
        table += entry;
    }
    // /Size counts every object number including 0; /Root and /Info name the catalogue and the
    // information object.
    table += "trailer\n<< /Size " + std::to_string(m_objectOffsets.size()) + " /Root 1 0 R /Info " +
             std::to_string(info) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    put(table);
}

} // namespace vantrel
