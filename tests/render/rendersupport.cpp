// SPDX-License-Identifier: GPL-3.0-or-later
#include "rendersupport.h"

#include "mapfont.h"
#include "testsupport.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFontMetrics>
#include <QRegularExpression>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

namespace vantrel::test {

// Resolves the name among the bundled examples and opens it.
std::unique_ptr<Project> openExample(std::string_view name)
{
    return Project::open(examplePath(name).string());
}

// Builds a condition-based project that starts in 2020, in memory: four simple actions under the
// current element (one dimmed), three combinations (a Sequence of dike and pump, a Combine of the
// same two, and a Combine that nests that combination with retreat), and two scenarios.
std::unique_ptr<Project> makeShowcaseProject()
{
    auto project = Project::newProject(PathwayType::ConditionBased, 2020);
    ElementsList& list = project->elements();
    Element& current = *list.currentElement();
    Element& dike =
        list.addSimpleElement("Raise dikes", rgb(200, 60, 40), 35, 0, 0, &current, 0, 0);
    Element& pump =
        list.addSimpleElement("Pump station", rgb(30, 90, 200), 55, 0, 0, &current, 0, 0);
    Element& retreat =
        list.addSimpleElement("Managed retreat", rgb(40, 160, 60), 80, 0, 0, &current, 0, 0);
    Element& floating =
        list.addSimpleElement("Floating homes", rgb(230, 140, 20), 45, 0, 0, &current, 0, 0);
    floating.setDimmed(true);
    // addCombinationElement returns a reference, so the type can be set on it directly without
    // keeping a name.
    list.addCombinationElement("", 60, dike.id(), pump.id())
        .setCombinationType(CombinationType::Sequence);
    Element& both = list.addCombinationElement("", 70, dike.id(), pump.id());
    both.setCombinationType(CombinationType::Combine);
    list.addCombinationElement("", 95, both.id(), retreat.id())
        .setCombinationType(CombinationType::Combine);

    // Each scenario gets a few points, for example Extreme at 0, 40 and 110 in 2020, 2060 and
    // 2100. interpolateScenario fills the years between, and only after that is the last row with
    // data recalculated, so it counts the filled rows.
    ScenarioTable& s = project->scenarios();
    const int moderate = s.addScenario("Moderate", colors::Black);
    const int extreme = s.addScenario("Extreme", colors::Black);
    s.setValue(moderate, 2020, 0, true);
    s.setValue(moderate, 2100, 60, true);
    s.setValue(extreme, 2020, 0, true);
    s.setValue(extreme, 2060, 40, true);
    s.setValue(extreme, 2100, 110, true);
    for (int i : {moderate, extreme}) {
        s.interpolateScenario(i);
        s.setLastRowWithData(i, s.calculateLastRowWithData(i));
    }
    PathwayGraphics& g = project->graphics();
    g.setXAxisTitle("Water level [cm]");
    g.setDrawingAreaHeight(700);
    // Y coordinates are derived from the elements and the scenarios, so this must run after both
    // are complete.
    g.autoCalculateYCoordinates(list, s);
    return project;
}

RecordingSurface recordPainting(const std::function<void(Surface&)>& paint)
{
    // The cache of QFontMetrics per font size lives in a shared_ptr that the lambda holds, so it
    // outlives this function inside the returned surface; each size is built once and then reused.
    auto metrics = std::make_shared<std::map<int, QFontMetrics>>();
    RecordingSurface surface([metrics](const std::string& text, int size) {
        auto it = metrics->find(size);
        if (it == metrics->end())
            it = metrics->emplace(size, QFontMetrics(mapFont(size))).first;
        return mapTextExtent(it->second, text);
    });
    paint(surface);
    return surface;
}

RecordingSurface recordMap(const Project& project, int series, ElementId highlight)
{
    return recordPainting([&](Surface& surface) {
        // The highlight is passed as an index in the element list, which findIndex looks up from
        // the ID.
        project.graphics().drawPathwayOnCanvas(surface, project.elements(), project.scenarios(),
                                               series, project.elements().findIndex(highlight));
    });
}

// Encodes the image as PNG into memory and returns the raw bytes.
std::string pngBytes(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data.toStdString();
}

// Returns a null QImage when the bytes do not decode as PNG.
QImage imageFromBytes(const std::string& bytes)
{
    return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                            static_cast<int>(bytes.size()), "PNG");
}

void expectMatchesReferenceImage(const std::string& name, const QImage& actual,
                                 const std::vector<QRect>& masked)
{
    namespace fs = std::filesystem;
    const fs::path reference = dataPath("render/" + name + ".png");
    // With VANTREL_UPDATE_REFERENCES set, the actual image becomes the new reference and the test
    // is skipped instead of compared.
    if (std::getenv("VANTREL_UPDATE_REFERENCES")) {
        fs::create_directories(reference.parent_path());
        writeFile(reference, pngBytes(actual));
        GTEST_SKIP() << "wrote " << reference;
    }
    ASSERT_TRUE(fs::exists(reference)) << reference << " is missing";
    const QImage expected = imageFromBytes(readFile(reference));
    ASSERT_FALSE(expected.isNull());
    // A pixel counts as different when any colour channel is off by more than 48; masked
    // rectangles are left out of both counts.
    const auto comparison = compareImages(actual, expected, masked, 48);
    // Up to one compared pixel in 2000 may differ: 1,000,000 compared pixels allow 500. Integer
    // division means an image with fewer than 2000 compared pixels allows none.
    const std::int64_t allowed = comparison.comparedPixels / 2000;
    if (comparison.differentPixels > allowed) {
        // On failure, the actual image and the red-marked diff are kept beside each other so the
        // difference can be inspected.
        const auto kept = keepActualOutput(name + ".png", pngBytes(actual));
        keepActualOutput(name + "-diff.png", pngBytes(comparison.diff));
        ADD_FAILURE() << comparison.differentPixels << " of " << comparison.comparedPixels
                      << " pixels differ from " << reference << "; see " << kept
                      << " and its -diff.png";
    }
}

// Builds one rectangle per recorded text from its anchor point and its measured extent in the map
// font, grown by margin on every side, ready to be passed as masked areas.
std::vector<QRect> textRects(const RecordingSurface& recording, int margin)
{
    std::vector<QRect> rects;
    for (const auto& t : recording.texts()) {
        const TextExtent e = mapTextExtent(QFontMetrics(mapFont(t.fontSize)), t.text);
        rects.emplace_back(
            QRect(t.x1, t.y1, e.width, e.height).adjusted(-margin, -margin, margin, margin));
    }
    return rects;
}

ImageComparison compareImages(const QImage& actualImage, const QImage& expectedImage,
                              const std::vector<QRect>& masked, int tolerance)
{
    ImageComparison r;
    const QImage actual = actualImage.convertToFormat(QImage::Format_ARGB32);
    const QImage expected = expectedImage.convertToFormat(QImage::Format_ARGB32);
    r.diff = QImage(expected.size(), QImage::Format_ARGB32);
    r.diff.fill(Qt::white);
    if (actual.size() != expected.size()) {
        // With differing sizes no pixel is compared; area plus one different pixels exceeds any
        // allowance, and the diff stays plain white.
        r.differentPixels = std::int64_t{expected.width()} * expected.height() + 1;
        return r;
    }
    // The mask is flattened row by row; each rectangle is clipped to the image first, so an index
    // never falls outside it.
    std::vector<bool> mask(static_cast<std::size_t>(expected.width() * expected.height()), false);
    for (const QRect& rect : masked) {
        const QRect clipped = rect.intersected(expected.rect());
        for (int y = clipped.top(); y <= clipped.bottom(); ++y)
            for (int x = clipped.left(); x <= clipped.right(); ++x)
                mask[static_cast<std::size_t>(y * expected.width() + x)] = true;
    }
    for (int y = 0; y < expected.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const auto* e = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        auto* d = reinterpret_cast<QRgb*>(r.diff.scanLine(y));
        for (int x = 0; x < expected.width(); ++x) {
            // The diff background is the expected image in grey at a quarter of its darkness:
            // black becomes 255 - 255/4 = 192, and white stays 255. Masked pixels keep this
            // background and are not counted.
            const int faded = 255 - (255 - qGray(e[x])) / 4;
            d[x] = qRgb(faded, faded, faded);
            if (mask[static_cast<std::size_t>(y * expected.width() + x)])
                continue;
            ++r.comparedPixels;
            // Alpha is ignored; only red, green and blue are compared.
            const bool differs = std::abs(qRed(a[x]) - qRed(e[x])) > tolerance ||
                                 std::abs(qGreen(a[x]) - qGreen(e[x])) > tolerance ||
                                 std::abs(qBlue(a[x]) - qBlue(e[x])) > tolerance;
            if (differs) {
                ++r.differentPixels;
                d[x] = qRgb(255, 0, 0);
            }
        }
    }
    return r;
}

namespace {

// Copies four bytes at the offset into an integer in host byte order; there is no bounds check
// here.
std::uint32_t u32(std::string_view b, std::size_t at)
{
    std::uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

std::int32_t i32(std::string_view b, std::size_t at)
{
    return static_cast<std::int32_t>(u32(b, at));
}

// Copies the given number of 16-bit units starting at the byte offset.
std::u16string utf16At(std::string_view b, std::size_t at, std::size_t units)
{
    std::u16string s(units, u'\0');
    std::memcpy(s.data(), b.data() + at, units * 2);
    return s;
}

} // namespace

// Walks the EMF record by record, each record starting with a type and a byte size. It tracks the
// created pens by handle, the selected pen and the current position, so that lines, ellipses and
// rectangles carry the width and colour in force when they were drawn. A malformed record stops
// the walk and returns what has been collected so far.
EmfContents parseEmf(std::string_view b)
{
    enum : std::uint32_t {
        Header = 1,
        Eof = 14,
        SetTextColor = 24,
        MoveToEx = 27,
        SelectObject = 37,
        CreatePen = 38,
        CreateBrushIndirect = 39,
        DeleteObject = 40,
        Ellipse = 42,
        Rectangle = 43,
        LineTo = 54,
        ExtCreateFontIndirectW = 82,
        ExtTextOutW = 84,
        ExtCreatePen = 95,
    };
    struct Pen {
        int width = 1;
        std::uint32_t color = 0;
        bool null = false;
    };
    EmfContents c;
    std::map<std::uint32_t, Pen> pens;
    Pen pen; // a new metafile draws with a black hairline
    int x = 0;
    int y = 0;
    std::size_t at = 0;
    // Each record needs at least its 8-byte type and size to be read.
    while (at + 8 <= b.size()) {
        const std::uint32_t type = u32(b, at);
        const std::uint32_t size = u32(b, at + 4);
        // A size below 8, one that is not a multiple of 4, or one that runs past the data ends
        // parsing, and endFound stays false.
        if (size < 8 || size % 4 != 0 || at + size > b.size())
            return c;
        const std::string_view r = b.substr(at, size);
        ++c.records;
        switch (type) {
        case Header:
            // The header must be the first record, at least 88 bytes long, and carry the expected
            // signature; otherwise nothing from it is trusted.
            if (c.records != 1 || size < 88 || u32(r, 40) != 0x464D4520)
                return c;
            c.headerFound = true;
            c.boundsRight = i32(r, 16);
            c.boundsBottom = i32(r, 20);
            c.frameLeft = i32(r, 24);
            c.frameTop = i32(r, 28);
            c.frameRight = i32(r, 32);
            c.frameBottom = i32(r, 36);
            c.declaredBytes = u32(r, 48);
            c.declaredRecords = u32(r, 52);
            c.devicePixelsX = i32(r, 72);
            c.devicePixelsY = i32(r, 76);
            c.deviceMillimetresX = i32(r, 80);
            c.deviceMillimetresY = i32(r, 84);
            break;
        case CreatePen:
            // The style value 5 marks the pen as null; width and colour come from fixed offsets in
            // the record.
            pens[u32(r, 8)] = Pen{i32(r, 16), u32(r, 24), u32(r, 12) == 5};
            break;
        case ExtCreatePen:
            pens[u32(r, 8)] = Pen{i32(r, 32), u32(r, 40), false};
            break;
        case CreateBrushIndirect:
        case DeleteObject:
            // Handles are reused: this one is no pen any more.
            pens.erase(u32(r, 8));
            break;
        case SelectObject: {
            const std::uint32_t handle = u32(r, 8);
            // A set high bit means a stock object. Only the two stock pens change the current pen;
            // any other stock object leaves it as it is.
            if (handle & 0x80000000u) {
                const std::uint32_t stock = handle & 0x7FFFFFFFu;
                if (stock == 8) // NULL_PEN
                    pen = Pen{0, 0, true};
                else if (stock == 7) // BLACK_PEN
                    pen = Pen{};
            } else if (auto it = pens.find(handle); it != pens.end()) {
                pen = it->second;
            }
            break;
        }
        case MoveToEx:
            x = i32(r, 8);
            y = i32(r, 12);
            break;
        case LineTo:
            // Each LineTo runs from the current position and then moves it, so consecutive LineTo
            // records form a connected polyline.
            c.lines.push_back({x, y, i32(r, 8), i32(r, 12), pen.width, pen.color});
            x = i32(r, 8);
            y = i32(r, 12);
            break;
        case Ellipse:
            c.ellipses.push_back(
                {i32(r, 8), i32(r, 12), i32(r, 16), i32(r, 20), pen.width, pen.color});
            break;
        case Rectangle:
            c.rectangles.push_back({i32(r, 8), i32(r, 12), i32(r, 16), i32(r, 20),
                                    pen.null ? 0 : pen.width, pen.color});
            break;
        case ExtCreateFontIndirectW: {
            // A font can take over a handle that used to belong to a pen, so that handle is
            // dropped from the pens.
            pens.erase(u32(r, 8));
            c.fontHeights.push_back(i32(r, 12));
            // The face name is read as 32 UTF-16 units from its place in the logical font and cut
            // at the first NUL.
            std::u16string face = utf16At(r, 12 + 28, 32);
            face.resize(face.find(u'\0') == std::u16string::npos ? face.size() : face.find(u'\0'));
            c.fontFaces.push_back(face);
            break;
        }
        case ExtTextOutW: {
            const std::uint32_t chars = u32(r, 44);
            const std::uint32_t offString = u32(r, 48);
            const std::uint32_t offDx = u32(r, 72);
            // The string needs chars × 2 bytes and the advance array chars × 4 bytes inside the
            // record: 3 characters at string offset 76 need 82 bytes. An advance offset of 0 means
            // there are no advances, and advanceSum stays 0.
            if (offString + chars * 2 > size || (offDx && offDx + chars * 4 > size))
                return c;
            EmfContents::Text t{i32(r, 36), i32(r, 40), utf16At(r, offString, chars), 0};
            for (std::uint32_t i = 0; offDx && i < chars; ++i)
                t.advanceSum += i32(r, offDx + 4 * i);
            c.texts.push_back(t);
            break;
        }
        case Eof:
            // The end record finishes parsing; any bytes after it are ignored.
            c.endFound = true;
            return c;
        default:
            // Records that fill an area of their own (bitmaps, paint and fill region, ...) would
            // be a background; everything else is state.
            if (type == 71 || type == 74 || type == 76 || type == 80 || type == 81)
                ++c.backgroundFills;
            break;
        }
        at += size;
    }
    return c;
}

namespace {

/// Runs a poppler tool on the bytes as a file, naming its output `outName`; returns the file
/// `written` it made of that name.
std::string runPoppler(const std::string& bytes, const std::string& command,
                       const std::string& outName, const std::string& written)
{
    // The PDF is written into a fresh directory and the tool runs from there, so the relative
    // names in.pdf, outName and errors.txt all resolve inside it.
    TempDir dir;
    const auto in = dir.file("in.pdf");
    writeFile(in, bytes);
    const std::string line =
        "cd '" + dir.path().string() + "' && " + command + " in.pdf " + outName + " 2>errors.txt";
    // A tool that fails or is not installed records a test failure and yields an empty string,
    // which callers then see as empty text or a null image.
    if (std::system(line.c_str()) != 0) {
        ADD_FAILURE() << "\"" << command << "\" failed; poppler-utils is needed "
                      << "(scripts/setup.sh installs it)";
        return {};
    }
    // A reader that had to mend the document or its fonts says so: the file is not sound.
    const std::string errors = readFile(dir.file("errors.txt"));
    EXPECT_EQ(errors, "") << "\"" << command << "\" found faults in the PDF";
    return readFile(dir.file(written));
}

} // namespace

// Reads the PDF as Latin-1 text for regex scans. Pages are counted by /Type /Page not followed by
// s or a word character, which leaves out the /Pages tree nodes. Only the first MediaBox is read:
// [0 0 595 842] gives 595 × 842.
PdfContents parsePdf(const std::string& bytes)
{
    PdfContents pdf;
    const QByteArray data = QByteArray::fromStdString(bytes);
    const QString latin = QString::fromLatin1(data);
    auto pages = QRegularExpression(QStringLiteral("/Type\\s*/Page(?![s\\w])")).globalMatch(latin);
    while (pages.hasNext()) {
        pages.next();
        ++pdf.pages;
    }
    const auto box =
        QRegularExpression(QStringLiteral("/MediaBox\\s*\\[([^\\]]*)\\]")).match(latin);
    if (box.hasMatch()) {
        const QStringList numbers = box.captured(1).simplified().split(QLatin1Char(' '));
        if (numbers.size() == 4) {
            pdf.mediaWidth = numbers[2].toDouble() - numbers[0].toDouble();
            pdf.mediaHeight = numbers[3].toDouble() - numbers[1].toDouble();
        }
    }
    pdf.fontEmbedded = latin.contains(QStringLiteral("/FontFile"));
    pdf.imageEmbedded = latin.contains(QRegularExpression(QStringLiteral("/Subtype\\s*/Image")));

    // Every compressed stream; the page content is the one that parses as operators, and the
    // font program's bytes yield no operator tokens worth counting.
    static const std::set<std::string> counted{"m",  "l", "c",  "re", "S", "f",
                                               "f*", "B", "B*", "Tj", "TJ"};
    qsizetype at = 0;
    while ((at = data.indexOf("stream", at)) >= 0) {
        // "endstream" also contains "stream", so matches preceded by "end" are skipped; the search
        // always moves past the keyword first, so it cannot match the same place again.
        const bool isEnd = at >= 3 && data.mid(at - 3, 3) == "end";
        qsizetype start = at + 6;
        at = start;
        if (isEnd)
            continue;
        // Stream data starts after the CRLF or LF that follows the keyword.
        if (data.mid(start, 2) == "\r\n")
            start += 2;
        else if (data.mid(start, 1) == "\n")
            start += 1;
        const qsizetype end = data.indexOf("endstream", start);
        if (end < 0)
            break;
        // The stream's dictionary is taken to lie between the last "obj" before the keyword and
        // the keyword, and only FlateDecode streams are inflated.
        const qsizetype dict = data.lastIndexOf("obj", at);
        if (!data.mid(dict, at - dict).contains("/FlateDecode"))
            continue;
        // qUncompress wants the expected length first; it grows its buffer when that is short.
        QByteArray packed = data.mid(start, end - start);
        // The prefix is the length hint in big-endian order: a 500-byte stream gives 500 × 8 +
        // 1024 = 5024.
        const quint32 hint = static_cast<quint32>(packed.size()) * 8 + 1024;
        packed.prepend(static_cast<char>(hint & 0xFF));
        packed.prepend(static_cast<char>((hint >> 8) & 0xFF));
        packed.prepend(static_cast<char>((hint >> 16) & 0xFF));
        packed.prepend(static_cast<char>((hint >> 24) & 0xFF));
        const QByteArray content = qUncompress(packed);
        // Streams holding neither a text block nor a moveto at the end of a line are not page
        // content and are not counted.
        if (!content.contains("BT") && !content.contains(" m\n"))
            continue;
        std::istringstream tokens(content.toStdString());
        std::string token;
        // Tokens are split on whitespace only, so an operator that is glued to a delimiter is not
        // counted.
        while (tokens >> token)
            if (counted.count(token))
                ++pdf.operators[token];
        // The next search starts at endstream, which the "end" check then steps over.
        at = end;
    }
    pdf.text = runPoppler(bytes, "pdftotext -enc UTF-8", "out.txt", "out.txt");
    return pdf;
}

// pdftotext -bbox writes an HTML page with one word element per word; the regex takes each word's
// box and its text.
std::vector<PdfWord> pdfWords(const std::string& bytes)
{
    const QString page = QString::fromStdString(
        runPoppler(bytes, "pdftotext -enc UTF-8 -bbox", "out.html", "out.html"));
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" "
                       "yMax=\"([-0-9.]+)\">([^<]*)</word>"));
    std::vector<PdfWord> words;
    auto found = word.globalMatch(page);
    while (found.hasNext()) {
        const auto m = found.next();
        QString text = m.captured(5);
        // &amp; is replaced last, so an escaped "&amp;lt;" becomes the literal "&lt;" and not "<".
        text.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        words.push_back({text.toStdString(), m.captured(1).toDouble(), m.captured(2).toDouble(),
                         m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return words;
}

QImage rasterizePdf(const std::string& bytes, int dpi, int page)
{
    // The first and last page are both the requested page, so exactly one page is rasterised;
    // -singlefile drops the page-number suffix, and the tool adds .png to "page".
    const std::string pages = " -f " + std::to_string(page) + " -l " + std::to_string(page);
    return imageFromBytes(runPoppler(
        bytes, "pdftoppm -png -singlefile -r " + std::to_string(dpi) + pages, "page", "page.png"));
}

} // namespace vantrel::test
