#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace klonra {

// One argument of a text-table format: a number or a text.
using TextFormatArg = std::variant<std::int64_t, std::string>;

// Formats a text of the text table that carries printf-style conversions. The file lies beside
// the program and can be edited, so only the conversions a caller expects are honoured, each
// with an argument of its kind: "%d" (a number), "%X" (a number in upper-case hex), "%s" (a
// text), with an optional "0" flag and a width for the numbers (as in "%04X"), and "%%". A
// conversion of any other kind, or without an argument of its kind, stays in the text as it is
// written; arguments left over are not shown. No table text ever reaches the printf family.
std::string FormatText(std::string_view format, std::initializer_list<TextFormatArg> args);

} // namespace klonra
