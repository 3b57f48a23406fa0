#pragma once
// Text and hex routines shared by the three smaller programs.
#include <cstdint>
#include <string>
#include <vector>

using ByteString = std::vector<std::uint8_t>;

// Each backslash followed by a lower-case "n" becomes CR LF, in place (the text keeps its
// length); a capital N is left alone.
std::string ExpandNewLine(std::string text);

// Hex text to bytes: while two characters remain, a leading blank is dropped, otherwise the
// two are read as a hex number (reading stops at the first character that is not a hex
// digit; none at all reads 0) and become one byte. A last single character is ignored.
ByteString HexToBytes(const std::string& text);
