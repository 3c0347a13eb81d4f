// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/typednumber.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace vantrel {

namespace {

/// The code points of a UTF-8 text; an invalid sequence gives U+FFFD, which no rule accepts.
std::u32string codePoints(std::string_view text)
{
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length: 0xxxxxxx one byte, 110xxxxx two,
        // 1110xxxx three, 11110xxx four; any other lead byte, such as a lone continuation byte,
        // gives 0.
        int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A bad lead byte, or a sequence cut off by the end of the text, yields one U+FFFD and
        // advances by a single byte, so the bytes after it are read afresh.
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits: 0x7F >> 2 is 0x1F for two bytes, 0x0F for three,
        // 0x07 for four; each following byte then adds six bits.
        char32_t point = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(point);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// Encodes one code point as one to four UTF-8 bytes; howToWrite uses it to put the regional
// separators into its message.
std::string utf8(char32_t c)
{
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Characters trimmed around a number: space, tab, no-break space U+00A0 and narrow no-break space
// U+202F.
bool isSpace(char32_t c)
{
    return c == U' ' || c == U'\t' || c == U'\u00A0' || c == U'\u202F';
}

bool isDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

/// Separators that may group thousands: the regional one, and the other of "." and "," to the
/// regional decimal separator.
bool groups(char32_t c, NumberSeparators s)
{
    // With "." as decimal separator, "," groups; with "," as decimal separator, "." groups; the
    // regional group separator always does.
    return c == s.group || (c == U',' && s.decimal == U'.') || (c == U'.' && s.decimal == U',');
}

bool isDecimalPoint(char32_t c, NumberSeparators s)
{
    // "." counts as a decimal point in every region, besides the regional decimal separator.
    return c == U'.' || c == s.decimal;
}

/// Digits grouped by thousands: one to three, then threes.
bool wholeGroups(const std::vector<std::u32string>& runs)
{
    // Example: runs "1", "234", "567" pass; "1234" alone, or "12", "34", fail.
    if (runs.empty() || runs.front().empty() || runs.front().size() > 3)
        return false;
    for (std::size_t i = 1; i < runs.size(); ++i)
        if (runs[i].size() != 3)
            return false;
    return true;
}

// An empty refusal means success; canonical then holds ASCII text that std::from_chars reads, such
// as "-1234.5e3".
struct Parsed {
    /// Canonical text: sign, digits, "." and the fraction, exponent.
    std::string canonical;
    bool hasFraction = false;
    bool hasExponent = false;
    std::string refusal;
};

std::string quoted(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

// Example: with decimal "." and group "," this gives "... grouped as in 1,234.5"; the example's
// group is the other of "." and "," whenever the regional group equals the decimal separator.
std::string howToWrite(NumberSeparators s)
{
    const std::string point = utf8(s.decimal);
    return "the decimal point is \".\"" +
           (s.decimal == U'.' ? std::string() : " or \"" + point + "\"") +
           ", and thousands may be grouped as in 1" +
           utf8(s.decimal == U',' ? (s.group == U',' ? U'.' : s.group)
                                  : (s.group == U'.' ? U',' : s.group)) +
           "234" + point + "5";
}

// Works in stages: trims spaces, takes a sign, splits the mantissa into digit runs at separators,
// reads an optional exponent, decides which separator is the decimal point, and rebuilds the
// number as canonical text; the first refusal ends it.
Parsed parse(std::string_view text, NumberSeparators s)
{
    Parsed result;
    std::u32string t = codePoints(text);
    std::size_t begin = 0;
    std::size_t end = t.size();
    while (begin < end && isSpace(t[begin]))
        ++begin;
    while (end > begin && isSpace(t[end - 1]))
        --end;
    if (begin == end) {
        result.refusal = "Please enter a number.";
        return result;
    }
    const std::string shown(text);
    std::size_t i = begin;
    // The Unicode minus U+2212 counts as "-"; a plus sign leaves no mark in the canonical text.
    if (t[i] == U'+' || t[i] == U'-' || t[i] == U'\u2212') {
        if (t[i] != U'+')
            result.canonical += '-';
        ++i;
    }
    // The mantissa: digit runs and the separators between them.
    std::vector<std::u32string> runs(1);
    // Each separator opens a new run, so there is always one run more than separators: "1,234.5"
    // gives runs 1, 234, 5 and separators "," and ".".
    std::vector<char32_t> separators;
    for (; i < end; ++i) {
        const char32_t c = t[i];
        if (isDigit(c)) {
            runs.back() += c;
        } else if (c == U'e' || c == U'E') {
            break;
        } else if (c == U'.' || c == U',' || c == s.group || c == s.decimal) {
            separators.push_back(c);
            runs.emplace_back();
        } else {
            result.refusal = quoted(shown) + " is not a number.";
            return result;
        }
    }
    std::string exponent;
    // The exponent needs at least one digit and nothing after its digits: "1e5" and "1e-5" pass,
    // while "1e" and "1e5x" are refused.
    if (i < end) {
        ++i;
        if (i < end && (t[i] == U'+' || t[i] == U'-'))
            exponent += static_cast<char>(t[i++]);
        const std::size_t digits = i;
        for (; i < end && isDigit(t[i]); ++i)
            exponent += static_cast<char>(t[i]);
        if (i != end || i == digits) {
            result.refusal = quoted(shown) + " is not a number.";
            return result;
        }
    }
    const auto refuseSeparators = [&] {
        result.refusal = quoted(shown) + " is not a number as written here: " + howToWrite(s) + ".";
        return result;
    };
    // Which separator is the decimal point: the last one, when it differs from those before
    // it or stands alone; the others group thousands.
    std::u32string whole;
    std::u32string fraction;
    if (separators.empty()) {
        whole = runs.front();
    } else {
        const char32_t last = separators.back();
        bool lastIsPoint = false;
        const bool alone = separators.size() == 1;
        const bool sameBefore = !alone && separators[separators.size() - 2] == last;
        // When a lone separator could be either a point or a group, as "1.234" with "," as decimal
        // separator, the text is refused instead of guessed.
        if (alone) {
            const bool point = isDecimalPoint(last, s);
            const bool group = groups(last, s) && wholeGroups(runs);
            if (point && group) {
                result.refusal = quoted(shown) + " can be read two ways: " +
                                 "write it without the separator, or with a decimal part.";
                return result;
            }
            // Example with "." as decimal separator: "1,23" is refused, because "," is no decimal
            // point and 23 is not a group of three.
            if (!point && !group)
                return refuseSeparators();
            lastIsPoint = point;
        } else {
            // With several separators, the last one is the point only when it differs from the one
            // before it: "1,234.5" has a fraction, "1,234,567" has none.
            lastIsPoint = !sameBefore;
        }
        if (lastIsPoint && !isDecimalPoint(last, s))
            return refuseSeparators();
        const std::size_t groupedRuns = lastIsPoint ? runs.size() - 1 : runs.size();
        // Every separator before the point must be this same grouping character; a lone point
        // leaves none to check, so the 0 is never compared.
        const char32_t grouping =
            lastIsPoint ? (separators.size() > 1 ? separators.front() : 0) : separators.front();
        for (std::size_t k = 0; k + (lastIsPoint ? 1 : 0) < separators.size(); ++k)
            if (separators[k] != grouping || !groups(grouping, s))
                return refuseSeparators();
        const std::vector<std::u32string> groupRuns(
            runs.begin(), runs.begin() + static_cast<std::ptrdiff_t>(groupedRuns));
        // Grouping is checked only when there are groups, so a single run, as in "1234.5", may be
        // of any length.
        if (groupedRuns > 1 && !wholeGroups(groupRuns))
            return refuseSeparators();
        for (const std::u32string& run : groupRuns)
            whole += run;
        if (lastIsPoint)
            fraction = runs.back();
    }
    // Refuses texts without digits, such as ".", "-" or "e5".
    if (whole.empty() && fraction.empty()) {
        result.refusal = quoted(shown) + " is not a number.";
        return result;
    }
    // A missing whole part becomes 0, so ".5" reads as "0.5"; a trailing point with no digits
    // after it, as in "5.", leaves hasFraction false.
    for (char32_t c : whole.empty() ? std::u32string(U"0") : whole)
        result.canonical += static_cast<char>(c);
    if (!fraction.empty()) {
        result.hasFraction = true;
        result.canonical += '.';
        for (char32_t c : fraction)
            result.canonical += static_cast<char>(c);
    }
    if (!exponent.empty()) {
        result.hasExponent = true;
        result.canonical += 'e' + exponent;
    }
    return result;
}

} // namespace

TypedNumber parseTypedNumber(std::string_view text, NumberSeparators separators)
{
    TypedNumber result;
    const Parsed parsed = parse(text, separators);
    if (!parsed.refusal.empty()) {
        result.refusal = parsed.refusal;
        return result;
    }
    double value = 0.0;
    const char* first = parsed.canonical.data();
    const char* last = first + parsed.canonical.size();
    // Overflow, an unread tail or an infinite result are all reported with the same too-large
    // refusal, which quotes the text as typed, spaces included.
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || !std::isfinite(value)) {
        result.refusal = "'" + std::string(text) + "' is too large a number.";
        return result;
    }
    result.value = value;
    return result;
}

TypedWholeNumber parseTypedWholeNumber(std::string_view text, NumberSeparators separators)
{
    TypedWholeNumber result;
    const Parsed parsed = parse(text, separators);
    if (!parsed.refusal.empty()) {
        result.refusal = parsed.refusal;
        return result;
    }
    // A whole number allows neither a fraction nor an exponent, so "2.5" and "1e3" are both
    // refused, although 1e3 is whole.
    if (parsed.hasFraction || parsed.hasExponent) {
        result.refusal = "'" + std::string(text) + "' is not a whole number.";
        return result;
    }
    std::int64_t value = 0;
    const char* first = parsed.canonical.data();
    const char* last = first + parsed.canonical.size();
    // A value beyond the int64_t range, such as 9223372036854775808, gives out_of_range and so the
    // too-large refusal.
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last) {
        result.refusal = "'" + std::string(text) + "' is too large a number.";
        return result;
    }
    result.value = value;
    return result;
}

} // namespace vantrel
