#include "adjust/VbFormat.h"

#include <charconv>
#include <cmath>

namespace adj {

namespace {

// A pattern split into its literal ends and the placeholders of the number between them.
struct NumberPattern {
    std::string_view prefix;
    std::string_view suffix;
    std::size_t minIntDigits = 0; // "0"s before the point
    bool point = false;
    std::size_t decimals = 0;    // placeholders after the point
    std::size_t minDecimals = 0; // up to the last "0" after the point
    bool percent = false;
};

NumberPattern Parse(std::string_view pattern)
{
    NumberPattern parsed;
    std::size_t pos = pattern.find_first_of("#0.");
    if (pos == std::string_view::npos)
        pos = pattern.size();
    parsed.prefix = pattern.substr(0, pos);
    for (; pos < pattern.size(); ++pos) {
        const char c = pattern[pos];
        if (c == '.' && !parsed.point) {
            parsed.point = true;
        } else if (c == '#' || c == '0') {
            if (!parsed.point) {
                parsed.minIntDigits += c == '0' ? 1 : 0;
            } else {
                ++parsed.decimals;
                if (c == '0')
                    parsed.minDecimals = parsed.decimals;
            }
        } else {
            break;
        }
    }
    parsed.suffix = pattern.substr(pos);
    parsed.percent =
        parsed.prefix.find('%') != std::string_view::npos || parsed.suffix.find('%') != std::string_view::npos;
    return parsed;
}

// The digits of magnitude × 10^(shift + decimals) rounded half away from zero to an integer,
// the magnitude taken at 15 significant digits. A zero magnitude may give several "0"s.
std::string RoundedDigits(double magnitude, int shift, std::size_t decimals)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 14);
    std::string digits; // "d.dddddddddddddde+XX" without the point and the exponent
    const char* p = text;
    for (; p != result.ptr && *p != 'e'; ++p) {
        if (*p != '.')
            digits += *p;
    }
    // The exponent ends where to_chars stopped writing: the buffer holds no terminator, so the
    // digits are read within [p, result.ptr) only.
    long exponent = 0;
    if (p != result.ptr) {
        const char* first = p + 1;
        const bool negative = first != result.ptr && *first == '-';
        if (first != result.ptr && (*first == '-' || *first == '+'))
            ++first;
        std::from_chars(first, result.ptr, exponent);
        if (negative)
            exponent = -exponent;
    }

    // How many of the digits lie before the point after scaling.
    const long keep = exponent + 1 + shift + static_cast<long>(decimals);
    if (keep <= 0)
        return keep == 0 && digits[0] >= '5' ? "1" : "0";
    const auto count = static_cast<std::size_t>(keep);
    std::string kept = digits.substr(0, count);
    if (count > digits.size())
        kept.append(count - digits.size(), '0');
    if (count < digits.size() && digits[count] >= '5') {
        std::size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9')
            kept[--i] = '0';
        if (i == 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[i - 1];
    }
    return kept;
}

} // namespace

std::string FormatVb(double value, std::string_view pattern)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Inf" : "Inf";

    const NumberPattern parsed = Parse(pattern);
    std::string digits = RoundedDigits(std::fabs(value), parsed.percent ? 2 : 0, parsed.decimals);
    if (digits.size() < parsed.decimals)
        digits.insert(0, parsed.decimals - digits.size(), '0');

    std::string integer = digits.substr(0, digits.size() - parsed.decimals);
    std::string fraction = digits.substr(digits.size() - parsed.decimals);
    integer.erase(0, integer.find_first_not_of('0'));
    if (integer.size() < parsed.minIntDigits)
        integer.insert(0, parsed.minIntDigits - integer.size(), '0');
    while (fraction.size() > parsed.minDecimals && fraction.back() == '0')
        fraction.pop_back();

    std::string text;
    if (value < 0)
        text += '-';
    text += parsed.prefix;
    text += integer;
    if (parsed.point)
        text += '.';
    text += fraction;
    text += parsed.suffix;
    return text;
}

std::string RightAlign(std::string text, int width)
{
    if (width > 0 && text.size() < static_cast<std::size_t>(width))
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

} // namespace adj
