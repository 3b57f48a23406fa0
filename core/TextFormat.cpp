#include "core/TextFormat.h"

#include <cctype>
#include <charconv>
#include <vector>

namespace klonra {

namespace {

std::string Number(std::int64_t value, bool hex, bool zeroPad, std::size_t width)
{
    char digits[32];
    const bool negative = value < 0;
    // The magnitude in unsigned arithmetic: the most negative value has no positive twin.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const auto result = std::to_chars(digits, digits + sizeof digits, magnitude, hex ? 16 : 10);
    const std::size_t digitCount = static_cast<std::size_t>(result.ptr - digits);
    // Spaces, sign, zeros, digits, each appended once: inserting at the front made GCC 12's
    // optimiser warn of overlapping copies that cannot happen.
    const std::size_t length = digitCount + (negative ? 1 : 0);
    const std::size_t zeros = zeroPad && length < width ? width - length : 0;
    const std::size_t spaces = length + zeros < width ? width - length - zeros : 0;
    std::string text;
    text.reserve(spaces + length + zeros);
    text.append(spaces, ' ');
    if (negative)
        text.push_back('-');
    text.append(zeros, '0');
    for (std::size_t i = 0; i < digitCount; ++i)
        text.push_back(hex ? static_cast<char>(std::toupper(static_cast<unsigned char>(digits[i]))) : digits[i]);
    return text;
}

} // namespace

std::string FormatText(std::string_view format, std::initializer_list<TextFormatArg> args)
{
    const std::vector<TextFormatArg> arguments(args);
    std::size_t next = 0;
    std::string text;
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '%') {
            text += format[i++];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            text += '%';
            i += 2;
            continue;
        }
        // "%", an optional "0", width digits, and the conversion letter.
        std::size_t j = i + 1;
        const bool zeroPad = j < format.size() && format[j] == '0';
        if (zeroPad)
            ++j;
        std::size_t width = 0;
        while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])) != 0 && width < 64)
            width = width * 10 + static_cast<std::size_t>(format[j++] - '0');
        const char conversion = j < format.size() ? format[j] : '\0';
        const bool numeric = conversion == 'd' || conversion == 'X';
        const bool textual = conversion == 's' && !zeroPad && width == 0;
        if (next < arguments.size() && numeric && std::holds_alternative<std::int64_t>(arguments[next])) {
            text += Number(std::get<std::int64_t>(arguments[next++]), conversion == 'X', zeroPad, width);
            i = j + 1;
        } else if (next < arguments.size() && textual && std::holds_alternative<std::string>(arguments[next])) {
            text += std::get<std::string>(arguments[next++]);
            i = j + 1;
        } else {
            // Not a conversion we were given an argument for: the "%" is plain text.
            text += '%';
            ++i;
        }
    }
    return text;
}

} // namespace klonra
