#pragma once
// The number formats the adjust utility displays ("##0.#0V", "0.00%", "#000.#####0MHz", ...).
#include <string>
#include <string_view>

namespace adj {

// Formats value by a pattern of the classic Basic kind:
// - the first run of "#", "0" and "." is the number; the characters before and after it are
//   copied as they are ("V", "'C", "MHz"); a "%" among them multiplies the value by 100;
// - after the point, every placeholder is a decimal: the value is rounded half away from zero
//   to that many decimals, and trailing zeros are dropped only after the last "0" ("#0" keeps
//   two decimals, "0#" one or two); the point itself is always shown when the pattern has one;
// - before the point, "#" is an optional and "0" a required digit: the integer part has at
//   least as many digits as there are "0"s ("#000" shows 50 as "050", "###" shows 0.5 as "");
//   a longer integer part is shown whole;
// - a negative value gets a leading "-" (even when it rounds to zero).
// The value is taken at 15 significant digits before rounding, so 1.005 shows "1.01" with two
// decimals as the decimal text of the number suggests. A value that is not finite gives "NaN",
// "Inf" or "-Inf".
std::string FormatVb(double value, std::string_view pattern);

// Blanks on the left up to width characters; a longer text is kept whole.
std::string RightAlign(std::string text, int width);

} // namespace adj
