#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace klonra {

// The texts of the radio's display, one byte per character:
//   32..126   plain characters, drawn with the built-in glyphs;
//   16..31    user characters, drawn with the glyphs of the image's user glyph table;
//   127..255  stored and typed, drawn blank;
//   0..15     no text (a 0 ends a zero-terminated field).
// A glyph is a 16-bit segment pattern (see Segchar).
//
// The typed form of such a text escapes what a keyboard does not give: "%" is written "%%",
// codes 16..31 and 127..255 "%" and two hex digits.
namespace segtext {

constexpr int kFirstUserCode = 16;
constexpr int kUserCodeCount = 16;
// The user glyph table of the memory image: 16 entries of 2 bytes, code 16 first.
constexpr int kUserGlyphTableOffset = 480;
// Texts are escaped and read back up to this many bytes (characters of the typed form).
constexpr std::size_t kMaxText = 255;

constexpr bool IsUserCode(std::uint8_t c)
{
    return c >= 16 && c <= 31;
}
constexpr bool NeedsEscape(std::uint8_t c)
{
    return (c >= 16 && c <= 31) || c >= 127;
}
constexpr bool IsTextChar(std::uint8_t c)
{
    return c >= 32;
}
constexpr bool IsNibble(std::uint8_t c)
{
    return c <= 15;
}

// The one reader and writer of user glyphs, used by every display text and by the
// user-character cell alike: entry (code - 16) of the table, low byte first, as the image
// stores its user characters.
std::uint16_t UserGlyph(const std::uint8_t* table, std::uint8_t code);
void SetUserGlyph(std::uint8_t* table, std::uint8_t code, std::uint16_t glyph);
// The user glyph table in a memory image.
inline std::uint8_t* UserGlyphTable(std::uint8_t* image)
{
    return image + kUserGlyphTableOffset;
}
inline const std::uint8_t* UserGlyphTable(const std::uint8_t* image)
{
    return image + kUserGlyphTableOffset;
}

// The glyph of a built-in character; blank outside 32..126.
std::uint16_t BuiltInGlyph(std::uint8_t code);
// The glyph a character is drawn with: user codes from the table (blank without one).
std::uint16_t GlyphOf(std::uint8_t code, const std::uint8_t* userGlyphs);

// Typed form of at most kMaxText bytes; a byte 0..15 ends the text.
std::string Escape(std::span<const std::uint8_t> bytes);
// Bytes of at most kMaxText characters of typed form (8-bit characters). "%%" is "%", "%"
// and two hex digits (either case) the byte unless it is 0..15, any other "%" itself;
// control characters become blanks.
std::vector<std::uint8_t> Unescape(std::string_view text);

// A typed text stored into a field: cut or padded to the field, with blanks, or with 0 bytes
// in a zero-terminated field.
void StoreField(std::span<std::uint8_t> field, std::string_view typed, bool zeroTerminated);
// The text a field shows: its bytes up to the first 0; a field that is not zero-terminated
// without its trailing blanks.
std::vector<std::uint8_t> FieldText(std::span<const std::uint8_t> field, bool zeroTerminated);
// A typed user glyph: a decimal number, its low 16 bits; text that is not a number gives 0.
std::uint16_t ParseGlyphNumber(std::string_view text);

} // namespace segtext

} // namespace klonra
