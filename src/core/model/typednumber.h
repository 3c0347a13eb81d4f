// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

/// The user's regional way of writing numbers: the decimal separator and the digit-group
/// separator, as Unicode code points.
struct NumberSeparators {
    char32_t decimal = U'.';
    char32_t group = U',';
};

/// A number the user typed, or why the text is not one.
struct TypedNumber {
    std::optional<double> value;
    /// A message that names the text; empty when `value` holds the number.
    std::string refusal;
};

/// Reads a number the user typed into an editor, by one rule for every editor of the program.
/// Files have their own rule (fileTextToFloatDef); this one never turns a text into another
/// number than the user meant, and says so when it cannot tell:
///
/// - surrounding spaces, a sign and an exponent ("1.5e3") are allowed;
/// - the decimal point is "." or the regional decimal separator;
/// - digits may be grouped by thousands with the regional group separator, or with "," where the
///   decimal separator is "." and "." where it is ",": the groups must then be whole (one to
///   three digits, then threes: "25,000", "1,234,567.5", "1.234,5");
/// - a text that can be read both ways ("25.000" where "." groups thousands) is refused, and so
///   is one whose separators fit no rule ("1,5" where "," groups thousands and "." is the decimal
///   point), with a message that names the text and says how to write it.
TypedNumber parseTypedNumber(std::string_view text, NumberSeparators separators = {});

/// A whole number the user typed, by the same rule without a decimal part: "12,000" where ","
/// groups thousands is twelve thousand; "12,5" there is refused.
struct TypedWholeNumber {
    std::optional<std::int64_t> value;
    std::string refusal;
};
TypedWholeNumber parseTypedWholeNumber(std::string_view text, NumberSeparators separators = {});

} // namespace vantrel
