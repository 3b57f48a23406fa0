// Display texts: their typed form, their fields, their glyphs and the user glyph table.
#include "core/datCh.h"
#include "editor/segments/SegText.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace klonra;

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(SegText, TypedForm)
{
    // These pairs hold in both directions. The first splits into "A", "%%", "%10" and "%C8": a
    // percent sign is doubled, and bytes outside 0x20..0x7E become a percent sign with two hex
    // digits.
    struct Case {
        Bytes bytes;
        std::string typed;
    } both[] = {
        {{0x41, 0x25, 0x10, 0xC8}, "A%%%10%C8"},
        {{0x7F, 0xFF, 0x1F, 0x20, 0x7E}, "%7F%FF%1F ~"},
        {{}, ""},
    };
    for (const Case& c : both) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(segtext::Escape(c.bytes), c.typed);
        EXPECT_EQ(segtext::Unescape(c.typed), c.bytes);
    }

    EXPECT_EQ(segtext::Escape(Bytes{'A', 0x05, 'B'}), "A") << "a byte 0..15 ends the text";
    // The typed form is cut at 255 characters; Unescape has the same limit on its bytes, tested at
    // the end.
    EXPECT_EQ(segtext::Escape(Bytes(300, 'x')).size(), 255u);

    // These hold for reading only, since Escape would write the bytes differently: the three bytes
    // read from "%0A" would come back as "%%0A", and 0xE9 as "%E9".
    struct Read {
        std::string typed;
        Bytes bytes;
    } reads[] = {
        {"%0A", {'%', '0', 'A'}},                                      // 0x0A is no text: the digits stay
        {"a%", {'a', '%'}},                                            // a last "%"
        {"%4", {'%', '4'}},                                            // one character after it
        {"%zz", {'%', 'z', 'z'}},  {"%c8", {0xC8}},                    // either case
        {"%%41", {'%', '4', '1'}}, {"a\tb\x01", {'a', ' ', 'b', ' '}}, // control characters become blanks
        {"\xE9", {0xE9}},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(r.typed);
        EXPECT_EQ(segtext::Unescape(r.typed), r.bytes);
    }
    EXPECT_EQ(segtext::Unescape(std::string(300, 'x')).size(), 255u);
}

TEST(SegText, EveryTextByteComesBackFromItsTypedForm)
{
    // Codes 0..15 are left out because they end a text and so cannot make the round trip.
    Bytes all;
    for (int c = 16; c <= 255; ++c)
        all.push_back(static_cast<std::uint8_t>(c));
    // A byte takes up to three typed characters, so 60 bytes need at most 180 and stay below the
    // limit of 255. All 240 codes in one piece would be cut.
    for (std::size_t at = 0; at < all.size(); at += 60) {
        const Bytes piece(all.begin() + static_cast<std::ptrdiff_t>(at),
                          all.begin() + static_cast<std::ptrdiff_t>(std::min(at + 60, all.size())));
        EXPECT_EQ(segtext::Unescape(segtext::Escape(piece)), piece) << at;
    }
}

TEST(SegText, Fields)
{
    // A zero-terminated field is filled up with 0 and keeps typed trailing blanks, as "A B "
    // shows. The other kind is filled up with blanks, which are dropped again on reading. Length
    // counts after unescaping: "%10%%" takes two of the eight bytes. The expected fields with
    // zeros need their explicit length, or the string would end at the first 0.
    struct Case {
        const char* typed;
        bool zeroTerminated;
        std::string field;
        std::string shown;
    } cases[] = {
        {"AB", false, "AB      ", "AB"},
        {"AB", true, std::string("AB\0\0\0\0\0\0", 8), "AB"},
        {"ABCDEFGHIJ", false, "ABCDEFGH", "ABCDEFGH"},
        {"A B ", true, std::string("A B \0\0\0\0", 8), "A B "},
        {"%10%%", false, "\x10%      ", "\x10%"},
        {"", false, "        ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::array<std::uint8_t, 8> field;
        // Any byte that StoreField failed to write would show up as a question mark in the
        // comparison.
        field.fill('?');
        segtext::StoreField(field, c.typed, c.zeroTerminated);
        EXPECT_EQ(std::string(field.begin(), field.end()), c.field);
        const Bytes shown = segtext::FieldText(field, c.zeroTerminated);
        EXPECT_EQ(std::string(shown.begin(), shown.end()), c.shown);
    }
    const std::uint8_t stored[] = {'A', 0, 'B', ' '};
    EXPECT_EQ(segtext::FieldText(stored, false), Bytes{'A'}) << "a 0 ends any field's text";
}

TEST(SegText, Glyphs)
{
    // Two bytes for each of the codes 16..31; setting the first and the last code touches both
    // ends of the table.
    std::array<std::uint8_t, 32> users{};
    segtext::SetUserGlyph(users.data(), 16, 0x1234);
    segtext::SetUserGlyph(users.data(), 31, 0x0F0F);
    // Codes 0x10..0x1F come from the user table, printable ones from the built-in glyphs. Codes
    // with neither, such as 0x7F, 0xC8 and 0x05, give the blank glyph 0, the same as a space.
    struct Case {
        std::uint8_t code;
        std::uint16_t glyph;
    } cases[] = {
        {'0', 0x3F24},  {'A', 0x3B18},  {'~', 0x2000},  {' ', 0x0000},  {0x10, 0x1234},
        {0x1F, 0x0F0F}, {0x7F, 0x0000}, {0xC8, 0x0000}, {0x05, 0x0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        EXPECT_EQ(segtext::GlyphOf(c.code, users.data()), c.glyph);
    }
    EXPECT_EQ(segtext::GlyphOf(0x10, nullptr), 0x0000) << "no user table: blank";
}

// The user glyph table is the image's table of user characters: what the record of user
// character i stores is the glyph of code 16 + i.
TEST(SegText, UserGlyphsAreTheImagesUserCharacters)
{
    std::vector<std::uint8_t> image(8192);
    datCh record{ImageSpan(image)};
    for (int i = 0; i < segtext::kUserCodeCount; ++i) {
        record.Load(datCh::kKindCEdit, i);
        // Each record gets its own value with two different bytes, 0x3102 for the first and 0x3204
        // for the second, so a wrong place or swapped bytes would be noticed.
        record.cEditWord = static_cast<std::uint16_t>(0x0102 * (i + 1) + 0x3000);
        record.Store();
    }
    // Read back only after all records are stored, so that a Store spilling into a neighbour would
    // show.
    for (int i = 0; i < segtext::kUserCodeCount; ++i) {
        const auto code = static_cast<std::uint8_t>(16 + i);
        EXPECT_EQ(segtext::UserGlyph(segtext::UserGlyphTable(image.data()), code), 0x0102 * (i + 1) + 0x3000) << i;
    }

    // Now the other way round: code 17 is user character 1. The record must be loaded again, as it
    // still holds the values of the last one stored.
    segtext::SetUserGlyph(segtext::UserGlyphTable(image.data()), 17, 0xABCD);
    record.Load(datCh::kKindCEdit, 1);
    EXPECT_EQ(record.cEditWord, 0xABCD);
}

TEST(SegText, GlyphNumbers)
{
    // Numbers beyond 16 bits keep their low 16 bits: 65537 gives 1 and -1 gives 0xFFFF. Blanks
    // around the number are accepted, but other trailing characters, an empty text or a number of
    // far too many digits give 0, the blank glyph.
    struct Case {
        const char* text;
        std::uint16_t glyph;
    } cases[] = {
        {"8193", 8193}, {" 12 ", 12}, {"65535", 65535}, {"65536", 0}, {"65537", 1},
        {"-1", 0xFFFF}, {"", 0},      {"x", 0},         {"12x", 0},   {"99999999999999999999999", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(segtext::ParseGlyphNumber(c.text), c.glyph);
    }
}

} // namespace
