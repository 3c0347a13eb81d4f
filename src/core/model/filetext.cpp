// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/filetext.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace vantrel {

namespace {

// One entry of the colour name table: a file name and the colour value it stands for.
struct NamedColor {
    std::string_view name;
    Color value;
};

// Sets the top byte and adds the index, giving the value for entries listed by index.
constexpr std::uint32_t sys(std::uint32_t index)
{
    return 0xFF000000u + index;
}

// Writing picks the first name with a value, so the order matters only for duplicates
// (there are none).
constexpr std::array<NamedColor, 52> kNamedColors{{
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
    {"clScrollBar", sys(0)},
    {"clBackground", sys(1)},
    {"clActiveCaption", sys(2)},
    {"clInactiveCaption", sys(3)},
    {"clMenu", sys(4)},
    {"clWindow", sys(5)},
    {"clWindowFrame", sys(6)},
    {"clMenuText", sys(7)},
    {"clWindowText", sys(8)},
    {"clCaptionText", sys(9)},
    {"clActiveBorder", sys(10)},
    {"clInactiveBorder", sys(11)},
    {"clAppWorkSpace", sys(12)},
    {"clHighlight", sys(13)},
    {"clHighlightText", sys(14)},
    {"clBtnFace", sys(15)},
    {"clBtnShadow", sys(16)},
    {"clGrayText", sys(17)},
    {"clBtnText", sys(18)},
    {"clInactiveCaptionText", sys(19)},
    {"clBtnHighlight", sys(20)},
    {"cl3DDkShadow", sys(21)},
    {"cl3DLight", sys(22)},
    {"clInfoText", sys(23)},
    {"clInfoBk", sys(24)},
    {"clHotLight", sys(26)},
    {"clGradientActiveCaption", sys(27)},
    {"clGradientInactiveCaption", sys(28)},
    {"clMenuHighlight", sys(29)},
    {"clMenuBar", sys(30)},
}};

// Lowers ASCII letters only; every other byte passes through unchanged.
char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Case-blind comparison for colour names; different lengths never match.
bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Strips only space characters; tabs and other whitespace stay and then fail the number check.
std::string_view trimSpaces(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// Checks the grammar: sign? (digits ('.' digits?)? | '.' digits) ([eE] sign? digits)?
bool isDecimalNumber(std::string_view s)
{
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t intDigits = 0;
    while (i < s.size() && isDigit(s[i])) {
        ++i;
        ++intDigits;
    }
    std::size_t fracDigits = 0;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            ++i;
            ++fracDigits;
        }
    }
    // At least one digit is needed on either side of the point: "5." and ".5" pass, while "." and
    // "+" fail.
    if (intDigits + fracDigits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        std::size_t expDigits = 0;
        while (i < s.size() && isDigit(s[i])) {
            ++i;
            ++expDigits;
        }
        // An exponent marker must be followed by digits, so "1e" and "1e+" fail.
        if (expDigits == 0)
            return false;
    }
    // Anything left over fails, so "1.5x" or "1 2" are not numbers.
    return i == s.size();
}

} // namespace

// Rounds to the nearest integer, with halves going to the even neighbour, and clamps to the int32
// range.
std::int32_t roundHalfEven(double value)
{
    // NaN has no nearest integer and becomes 0.
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    const double floor = std::floor(value);
    const double diff = value - floor;
    double result = floor;
    // For 2.5 the floor is 2 (even) and the result stays 2; for 3.5 it becomes 4; for -2.5 the
    // floor is -3 (odd), giving -2.
    if (diff > 0.5 || (diff == 0.5 && std::fmod(floor, 2.0) != 0.0))
        result = floor + 1.0;
    return static_cast<std::int32_t>(result);
}

// Writes a double with at most 15 significant digits, in plain notation for moderate exponents and
// in E notation otherwise.
std::string floatToFileText(double value)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    // Both +0 and -0 come out as "0", which also avoids the digit handling below.
    if (value == 0.0)
        return "0";

    // 15 significant digits, rounded once: d.dddddddddddddde[+-]XX
    std::array<char, 64> buf{};
    // A precision of 14 in scientific form gives 15 significant digits, rounded once here.
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                             std::chars_format::scientific, 14);
    std::string_view sci(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));

    std::string out;
    if (sci.front() == '-') {
        out += '-';
        sci.remove_prefix(1);
    }
    // The mantissa digits are gathered without the point; the exponent is parsed separately after
    // the 'e'.
    const std::size_t ePos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, ePos))
        if (isDigit(c))
            digits += c;
    int exp10 = 0;
    // A '+' after the 'e' is skipped because `from_chars` does not take a leading plus.
    std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+' ? 1 : 0), sci.data() + sci.size(),
                    exp10);
    // Trailing zeros are dropped: 1234.5 yields "123450000000000" and becomes "12345".
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    // E counts the digits before the point in 0.d1d2... x 10^E.
    const int e = exp10 + 1;
    // Plain notation is used when E is from -3 to 15: for 1234.5, E is 4 and the output is
    // "1234.5"; for 0.00012, E is -3 and the output is "0.00012"; for 100, the digit "1" is padded
    // to "100".
    if (e >= -3 && e <= 15) {
        if (e > 0) {
            const auto intLen = static_cast<std::size_t>(e);
            if (digits.size() <= intLen) {
                out += digits;
                out.append(intLen - digits.size(), '0');
            } else {
                out += digits.substr(0, intLen);
                out += '.';
                out += digits.substr(intLen);
            }
        } else {
            out += "0.";
            out.append(static_cast<std::size_t>(-e), '0');
            out += digits;
        }
    } else {
        // Outside that range one digit leads, then the rest and the power: 1e20 becomes "1E20".
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'E';
        out += std::to_string(e - 1);
    }
    return out;
}

// Reads a number written with either a point or a comma; anything that is not a plain finite
// decimal gives `fallback`.
double fileTextToFloatDef(std::string_view text, double fallback)
{
    std::string withPoint;
    // Only the first comma becomes a point, so "1,234,5" still fails the grammar check and falls
    // back.
    if (auto comma = text.find(','); comma != std::string_view::npos) {
        withPoint = text;
        withPoint[comma] = '.';
        text = withPoint;
    }
    std::string_view v = trimSpaces(text);
    if (!isDecimalNumber(v))
        return fallback;
    // A leading '+' is removed because `from_chars` rejects it even though the grammar allows it.
    if (v.front() == '+')
        v.remove_prefix(1);
    double result = 0.0;
    auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), result);
    // An out-of-range value such as 1e400 sets an error code and falls back rather than becoming
    // infinite.
    if (ec != std::errc() || ptr != v.data() + v.size() || !std::isfinite(result))
        return fallback;
    return result;
}

// Parses an optionally signed decimal integer with no spaces; it returns nothing on an empty text,
// a non-digit or a value outside int32.
std::optional<std::int32_t> parseFileInt(std::string_view text)
{
    std::string_view s = text;
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty())
        return std::nullopt;
    // Leading zeros add nothing to the value; only the digits after them can overflow.
    const std::size_t firstSignificant = s.find_first_not_of('0');
    // Leading zeros are removed so that a long run of zeros cannot trip the length limit.
    if (firstSignificant != std::string_view::npos && firstSignificant > 0)
        s.remove_prefix(firstSignificant);
    else if (firstSignificant == std::string_view::npos)
        s = s.substr(s.size() - 1);
    // Twelve digits always fit in int64 with no overflow, and anything longer is beyond int32
    // anyway.
    if (s.size() > 12)
        return std::nullopt;
    std::int64_t v = 0;
    for (char c : s) {
        if (!isDigit(c))
            return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (negative)
        v = -v;
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(v);
}

std::int32_t fileTextToIntDef(std::string_view text, std::int32_t fallback)
{
    return parseFileInt(text).value_or(fallback);
}

std::string intToFileText(std::int64_t value)
{
    return std::to_string(value);
}

// A value in the name table is written by its first name; any other value is written as '$' and
// eight uppercase hex digits, the most significant nibble first.
std::string colorToString(Color color)
{
    for (const auto& named : kNamedColors)
        if (named.value == color)
            return std::string(named.name);
    std::array<char, 16> buf{};
    static constexpr char hex[] = "0123456789ABCDEF";
    buf[0] = '$';
    for (int i = 0; i < 8; ++i)
        buf[static_cast<std::size_t>(1 + i)] = hex[(color >> (28 - 4 * i)) & 0xF];
    return std::string(buf.data(), 9);
}

Color stringToColor(std::string_view text)
{
    // Names start with "cl"; most colours in files are "$" and hex digits.
    if (text.empty() || text.front() != '$')
        for (const auto& named : kNamedColors)
            if (equalsIgnoringCase(named.name, text))
                return named.value;

    // The same exception text is used for every rejected colour.
    const auto fail = [&]() -> ConversionError {
        return ConversionError("'" + std::string(text) + "' is not a valid integer value");
    };
    std::string_view s = text;
    if (!s.empty() && s.front() == '$') {
        // Hexadecimal: up to 8 digits, the 32-bit pattern of the colour.
        s.remove_prefix(1);
        // At most 8 hex digits are taken, so the value always fits 32 bits.
        if (s.empty() || s.size() > 8)
            throw fail();
        Color v = 0;
        for (char c : s) {
            int d = -1;
            if (isDigit(c))
                d = c - '0';
            else if (lower(c) >= 'a' && lower(c) <= 'f')
                d = lower(c) - 'a' + 10;
            if (d < 0)
                throw fail();
            v = (v << 4) | static_cast<Color>(d);
        }
        return v;
    }
    // A colour number that does not fit 32 bits is refused like any other non-colour.
    if (auto v = parseFileInt(s))
        return static_cast<Color>(*v);
    throw fail();
}

namespace {

// The value a table cell holds after writing `value` as text in the given format.
double roundThroughText(double value, std::chars_format format, int precision)
{
    // Infinities and NaN are returned as they are, with no formatting.
    if (!std::isfinite(value))
        return value;
    std::array<char, 400> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, format, precision);
    double out = value;
    // The value is read back from the formatted text, so the result is the double the printed
    // digits name.
    std::from_chars(buf.data(), res.ptr, out);
    return out;
}

} // namespace

// Rounds to 15 significant digits through text; for example, 0.1 + 0.2 comes back as the double
// nearest 0.3.
double roundToGeneralText(double value)
{
    return roundThroughText(value, std::chars_format::general, 15);
}

// Rounds to two decimals through fixed notation; for example, 2.345678 becomes the double read
// from "2.35".
double roundToTwoDecimals(double value)
{
    return roundThroughText(value, std::chars_format::fixed, 2);
}

// Uses `to_chars` without a format, which gives the shortest text that reads back to the same
// double.
std::string shortestDoubleText(double value)
{
    std::array<char, 64> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    return std::string(buf.data(), res.ptr);
}

std::string twoDecimalsText(double value, char decimalSeparator)
{
    if (!std::isfinite(value))
        return floatToFileText(value);
    // Beyond 1e30 "%.2f" would print dozens of meaningless digits.
    if (std::fabs(value) >= 1e30)
        return floatToFileText(value);
    char buf[64];
    // Always prints two decimals; values too large for that are handled above.
    std::snprintf(buf, sizeof buf, "%.2f", value);
    // The C library follows the user's locale once a GUI toolkit has set it; the caller says
    // which separator to show.
    for (char& c : buf)
        if (c == ',' || c == '.')
            c = decimalSeparator;
    return buf;
}

std::string fullNumberText(double value, char decimalSeparator)
{
    std::string text = shortestDoubleText(value);
    // Non-finite texts are left as they are; otherwise the point becomes the given separator.
    if (std::isfinite(value))
        for (char& c : text)
            if (c == '.')
                c = decimalSeparator;
    return text;
}

// Copies text while dropping ASCII control characters other than tab, LF and CR, along with the
// noncharacters U+FFFE and U+FFFF; each malformed UTF-8 byte is replaced with a fixed three-byte
// sequence. `*changed`, if given, reports whether any of these happened.
std::string keepableText(std::string_view text, bool* changed)
{
    std::string out;
    out.reserve(text.size());
    bool any = false;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                any = true;
            else
                out += static_cast<char>(c);
            ++i;
            continue;
        }
        // The length a lead byte announces, and the smallest code point of that length, so that
        // overlong forms count as invalid too.
        const int length = (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        char32_t point = length == 2 ? c & 0x1F : length == 3 ? c & 0x0F : c & 0x07;
        // A sequence cut short by the end of the text is invalid.
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            point = (point << 6) | (next & 0x3F);
        }
        const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        // Overlong forms, values above U+10FFFF and surrogates are rejected; for example, C0 80
        // decodes to 0, which is below 0x80.
        valid = valid && point >= smallest && point <= 0x10FFFF &&
                !(point >= 0xD800 && point <= 0xDFFF);
        if (!valid) {
            out += "\xEF\xBF\xBD";
            any = true;
            // After a bad sequence only one byte is consumed, so C0 80 produces two replacements:
            // one for C0 and one for the lone 80.
            ++i;
            continue;
        }
        if (point == 0xFFFE || point == 0xFFFF)
            any = true;
        else
            out.append(text.substr(i, static_cast<std::size_t>(length)));
        i += static_cast<std::size_t>(length);
    }
    // The flag is written only when the caller passed a pointer.
    if (changed)
        *changed = any;
    return out;
}

} // namespace vantrel
