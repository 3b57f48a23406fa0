/*
 * Turns the bytes of display texts into their typed form and back, and finds the 16-bit glyph a
 * byte is drawn with. StoreField decodes typed text through Unescape and pads the field, FieldText
 * takes the padding off again, and Escape makes the typed form from such bytes. GlyphOf sends a
 * code either to the user table or to the built-in one. The functions keep no state between calls.
 */
#include "editor/segments/SegText.h"

#include "core/shared/HexText.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace klonra {

namespace segtext {

namespace {

// Codes 0x20..0x7F in code order, 16 per row.
constexpr std::array<std::uint16_t, 96> kBuiltIn = {
    0x0000, 0x0042, 0x0140, 0x075A, 0x2D5A, 0x0924, 0x3699, 0x0020, 0x0021, 0x0084, 0x00FF, 0x005A, 0x0004, 0x0018,
    0x0001, 0x0024, 0x3F24, 0x1800, 0x3618, 0x3C18, 0x1918, 0x2D18, 0x2F18, 0x3800, 0x3F18, 0x3D18, 0x3230, 0x0D11,
    0x0424, 0x0418, 0x0481, 0x300A, 0x3E12, 0x3B18, 0x3C4A, 0x2700, 0x3C42, 0x2718, 0x2318, 0x2F08, 0x1B18, 0x2442,
    0x1E00, 0x0331, 0x0700, 0x1BA0, 0x1B81, 0x3F00, 0x3318, 0x3F01, 0x3319, 0x2C88, 0x2042, 0x1F00, 0x0324, 0x1B05,
    0x00A5, 0x00A2, 0x2424, 0x2700, 0x0081, 0x3C00, 0x0005, 0x0400, 0x0080, 0x3E18, 0x0F18, 0x0618, 0x1E18, 0x3718,
    0x2318, 0x3D18, 0x0B18, 0x0002, 0x1E00, 0x0331, 0x0042, 0x0A1A, 0x0A18, 0x0E18, 0x3318, 0x3918, 0x0218, 0x2C88,
    0x0718, 0x0E00, 0x0324, 0x0E02, 0x00A5, 0x1D18, 0x2424, 0x2700, 0x0042, 0x3C00, 0x2000, 0x0405,
};

} // namespace

std::uint16_t UserGlyph(const std::uint8_t* table, std::uint8_t code)
{
    // The caller ensures that code is 16..31, as GlyphOf does with IsUserCode. Code 18 reads bytes
    // 4 and 5, where 0x40, 0x01 make 0x0140.
    const std::size_t at = 2 * static_cast<std::size_t>(code - kFirstUserCode);
    return static_cast<std::uint16_t>(table[at] | table[at + 1] << 8);
}

void SetUserGlyph(std::uint8_t* table, std::uint8_t code, std::uint16_t glyph)
{
    // The same place and byte order as in UserGlyph, so the two must change together.
    const std::size_t at = 2 * static_cast<std::size_t>(code - kFirstUserCode);
    table[at] = static_cast<std::uint8_t>(glyph & 0xFF);
    table[at + 1] = static_cast<std::uint8_t>(glyph >> 8);
}

// 'A' (65) takes entry 33, 0x3B18. The range test also keeps codes below 32 from indexing outside
// the table.
std::uint16_t BuiltInGlyph(std::uint8_t code)
{
    // 127 is kept and typed like the codes above it, and drawn blank like them.
    return code >= 32 && code <= 126 ? kBuiltIn[code - 32u] : kBuiltIn[0];
}

std::uint16_t GlyphOf(std::uint8_t code, const std::uint8_t* userGlyphs)
{
    // Codes 0..15 are no user codes and go on to BuiltInGlyph, which gives them the blank.
    if (IsUserCode(code))
        return userGlyphs != nullptr ? UserGlyph(userGlyphs, code) : kBuiltIn[0];
    return BuiltInGlyph(code);
}

std::string Escape(std::span<const std::uint8_t> bytes)
{
    std::string text;
    // The limit counts bytes read, not characters written: an escaped byte takes three characters,
    // so the result can be longer than kMaxText.
    for (std::size_t i = 0; i < bytes.size() && i < kMaxText; ++i) {
        const std::uint8_t c = bytes[i];
        if (IsNibble(c))
            break;
        if (c == '%') {
            text += "%%";
        } else if (NeedsEscape(c)) {
            text += '%' + HexDigits(c, 2);
        } else {
            text += static_cast<char>(c);
        }
    }
    return text;
}

std::vector<std::uint8_t> Unescape(std::string_view text)
{
    // Cut before decoding, so an escape split by the limit is read as plain characters.
    text = text.substr(0, std::min(text.size(), kMaxText));
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<std::uint8_t>(text[i]);
        if (c == '%') {
            if (i + 1 < text.size() && text[i + 1] == '%') {
                bytes.push_back('%');
                // Without this step the second "%" would start an escape of its own, and "%%41"
                // would give "%A" instead of "%41".
                ++i;
                continue;
            }
            if (i + 2 < text.size()) {
                const int high = HexDigitValue(text[i + 1]);
                const int low = HexDigitValue(text[i + 2]);
                // A byte that is no text (0..15) is not made: the digits stay characters.
                if (high >= 0 && low >= 0 && !IsNibble(static_cast<std::uint8_t>(high * 16 + low))) {
                    bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
                    i += 2;
                    continue;
                }
            }
            bytes.push_back('%');
            continue;
        }
        // Raw codes 16..31 become blanks too; user characters come in only through their hex form.
        // With 0..15 refused above, the result never holds a 0 that would end a field early.
        bytes.push_back(IsTextChar(c) ? c : ' ');
    }
    return bytes;
}

void StoreField(std::span<std::uint8_t> field, std::string_view typed, bool zeroTerminated)
{
    const std::vector<std::uint8_t> bytes = Unescape(typed);
    const std::size_t kept = std::min(bytes.size(), field.size());
    std::copy_n(bytes.begin(), kept, field.begin());
    // A text as long as a zero-terminated field leaves no room for a 0; FieldText then stops at
    // the field's end.
    std::fill(field.begin() + static_cast<std::ptrdiff_t>(kept), field.end(), zeroTerminated ? 0 : ' ');
}

std::vector<std::uint8_t> FieldText(std::span<const std::uint8_t> field, bool zeroTerminated)
{
    std::vector<std::uint8_t> text(field.begin(), std::find(field.begin(), field.end(), 0));
    // Blanks typed at the end cannot be told from padding and go with it; a zero-terminated field
    // keeps them.
    if (!zeroTerminated) {
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
    }
    return text;
}

std::uint16_t ParseGlyphNumber(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "12a", or a value beyond long long, gives 0.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return 0;
    // 65537 gives 1, and -1 gives 65535.
    return static_cast<std::uint16_t>(static_cast<unsigned long long>(value) & 0xFFFF);
}

} // namespace segtext

} // namespace klonra
