/*
 * Reads color names and comma-separated font descriptions into platform values. The font fields
 * are charset, name, color, height, size, styles and pitch, in that order. Colors are looked up in
 * a hash filled once, the other names by a walk through short lists. ParseFont changes the
 * caller's font field by field: what it understands is applied at once, what it doesn't is skipped
 * and reported in the result.
 */
#include "core/ColorFontText.h"

#include "core/TextRoutines.h"
#include "core/cmcHash.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string>

namespace klonra {

namespace {

// One shape for all four lists, so MatchName can serve charsets, styles and pitches alike, and
// ColorNames can load the colors into its hash.
struct Named {
    const char* name;
    std::int32_t value;
};

// The values are held as 32-bit signed numbers to fit the hash; ParseColor casts them back to
// TColor.
const Named kColors[] = {
    {"clAqua", static_cast<std::int32_t>(clAqua)},
    {"clBlack", static_cast<std::int32_t>(clBlack)},
    {"clBlue", static_cast<std::int32_t>(clBlue)},
    {"clDkGray", static_cast<std::int32_t>(clDkGray)},
    {"clFuchsia", static_cast<std::int32_t>(clFuchsia)},
    {"clGray", static_cast<std::int32_t>(clGray)},
    {"clGreen", static_cast<std::int32_t>(clGreen)},
    {"clLime", static_cast<std::int32_t>(clLime)},
    {"clLtGray", static_cast<std::int32_t>(clLtGray)},
    {"clMaroon", static_cast<std::int32_t>(clMaroon)},
    {"clNavy", static_cast<std::int32_t>(clNavy)},
    {"clOlive", static_cast<std::int32_t>(clOlive)},
    {"clPurple", static_cast<std::int32_t>(clPurple)},
    {"clRed", static_cast<std::int32_t>(clRed)},
    {"clSilver", static_cast<std::int32_t>(clSilver)},
    {"clTeal", static_cast<std::int32_t>(clTeal)},
    {"clWhite", static_cast<std::int32_t>(clWhite)},
    {"clYellow", static_cast<std::int32_t>(clYellow)},
    {"clBackground", static_cast<std::int32_t>(clBackground)},
    {"clActiveCaption", static_cast<std::int32_t>(clActiveCaption)},
    {"clInactiveCaption", static_cast<std::int32_t>(clInactiveCaption)},
    {"clMenu", static_cast<std::int32_t>(clMenu)},
    {"clWindow", static_cast<std::int32_t>(clWindow)},
    {"clWindowFrame", static_cast<std::int32_t>(clWindowFrame)},
    {"clMenuText", static_cast<std::int32_t>(clMenuText)},
    {"clWindowText", static_cast<std::int32_t>(clWindowText)},
    {"clCaptionText", static_cast<std::int32_t>(clCaptionText)},
    {"clActiveBorder", static_cast<std::int32_t>(clActiveBorder)},
    {"clInactiveBorder", static_cast<std::int32_t>(clInactiveBorder)},
    {"clAppWorkSpace", static_cast<std::int32_t>(clAppWorkSpace)},
    {"clHighlight", static_cast<std::int32_t>(clHighlight)},
    {"clHightlightText", static_cast<std::int32_t>(clHightlightText)},
    {"clBtnFace", static_cast<std::int32_t>(clBtnFace)},
    {"clBtnShadow", static_cast<std::int32_t>(clBtnShadow)},
    {"clGrayText", static_cast<std::int32_t>(clGrayText)},
    {"clBtnText", static_cast<std::int32_t>(clBtnText)},
    {"clInactiveCaptionText", static_cast<std::int32_t>(clInactiveCaptionText)},
    {"clBtnHighlight", static_cast<std::int32_t>(clBtnHighlight)},
};

// The names and numbers of the Windows character sets; the number goes into the font's charset as
// it is.
const Named kCharsets[] = {
    {"ANSI_CHARSET", 0},          {"DEFAULT_CHARSET", 1},      {"SYMBOL_CHARSET", 2},    {"MAC_CHARSET", 77},
    {"SHIFTJIS_CHARSET", 128},    {"HANGEUL_CHARSET", 129},    {"JOHAB_CHARSET", 130},   {"GB2312_CHARSET", 134},
    {"CHINESEBIG5_CHARSET", 136}, {"GREEK_CHARSET", 161},      {"TURKISH_CHARSET", 162}, {"VIETNAMESE_CHARSET", 163},
    {"HEBREW_CHARSET", 177},      {"ARABIC_CHARSET", 178},     {"BALTIC_CHARSET", 186},  {"RUSSIAN_CHARSET", 204},
    {"THAI_CHARSET", 222},        {"EASTEUROPE_CHARSET", 238}, {"OEM_CHARSET", 255},
};

// Style values are combined with OR in ParseFont, so each must be a bit of its own.
const Named kStyles[] = {
    {"fsBold", platform::Font::fsBold},
    {"fsItalic", platform::Font::fsItalic},
    {"fsUnderline", platform::Font::fsUnderline},
    {"fsStrikeOut", platform::Font::fsStrikeOut},
};

const Named kPitches[] = {
    {"fpDefault", platform::Font::fpDefault},
    {"fpFixed", platform::Font::fpFixed},
    {"fpVariable", platform::Font::fpVariable},
};

cmcHash& ColorNames()
{
    static cmcHash table(101);
    // The initializer of this static runs once, at the first call, and fills the table declared
    // just above it. The order matters: the table must exist before the lambda inserts into it.
    static const bool filled = [] {
        for (const Named& c : kColors)
            table.Insert(c.name, c.value);
        return true;
    }();
    (void)filled;
    return table;
}

// A name of the list with leading blanks skipped and nothing but blanks after it.
template <std::size_t N>
std::optional<std::int32_t> MatchName(std::string_view field, const Named (&names)[N])
{
    // Works on a copy, because the trimming changes the string in place. The comparison below is
    // exact, so "fsbold" does not match "fsBold".
    std::string text(SkipBlanks(field));
    TrimBlanks(text);
    for (const Named& n : names) {
        if (text == n.name)
            return n.value;
    }
    return std::nullopt;
}

std::optional<int> ParseInt(std::string_view text)
{
    int value = 0;
    // The whole text must be a number: "12pt" stops early and is refused, as are an empty text, a
    // leading blank or plus sign, and a value too large for int. A minus sign is accepted.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A height or size field: a number (0 keeps the current value), or "%" and a percentage of
// the current value, where a result of 0 becomes 1. Nothing when not understood.
std::optional<int> ParseMeasure(std::string_view field, int current)
{
    std::string text(field);
    TrimBlanks(text);
    if (!text.empty() && text[0] == '%') {
        // A blank after the percent sign makes the number unreadable, so "% 50" is not understood.
        const std::optional<int> percent = ParseInt(text.substr(1));
        if (!percent)
            return std::nullopt;
        // Saturated like the font's own measures: a huge percentage gives a huge font.
        constexpr long long kMax = std::numeric_limits<int>::max();
        // The product is formed in 64 bits, where two ints cannot overflow, and clamped before it
        // is narrowed. The lower limit is -kMax, so the result can still be negated. The division
        // cuts towards zero: a height of -13 at "%150" gives -19.
        const int scaled = static_cast<int>(std::clamp(static_cast<long long>(current) * *percent / 100, -kMax, kMax));
        // A size of 12 at "%5" comes to 0 and becomes 1. Zero is also what a small negative
        // measure is cut to, and it becomes 1 too.
        return scaled == 0 ? 1 : scaled;
    }
    const std::optional<int> value = ParseInt(text);
    if (!value)
        return std::nullopt;
    return *value == 0 ? current : *value;
}

} // namespace

// Returns 0 when the name is known and 1 when it isn't; in the second case the color is left as it
// was.
int ParseColor(std::string_view name, TColor& color)
{
    const auto* entry = ColorNames().Find(name);
    if (entry == nullptr)
        return 1;
    color = static_cast<TColor>(entry->value);
    return 0;
}

// A false result does not mean an unchanged font. Given ",,clRed,0,%150,fsBold" and a size of 10,
// the charset and name stay, the color turns red, the height is kept, the size becomes 15 and the
// style is bold only. With a misspelt color the other fields would still be applied.
bool ParseFont(std::string_view text, platform::Font& font)
{
    bool understood = true;
    for (int n = 0; n < 7; ++n) {
        const std::optional<std::string> field = SplitField(text, ',', n);
        // A short text simply ends here, and the fields it doesn't reach keep their values. That
        // is not an error.
        if (!field)
            break;
        // An empty field means "keep", so single fields can be changed by leaving the others empty
        // between their commas.
        if (field->empty())
            continue;
        switch (n) {
        case 0:
            if (const auto charset = MatchName(*field, kCharsets))
                font.charset = *charset;
            else
                understood = false;
            break;
        case 1:
            // The name is not compared with any list, so any text here counts as understood.
            font.name = std::string(SkipBlanks(*field));
            break;
        case 2: {
            TColor color = font.color;
            if (ParseColor(*field, color) == 0)
                font.color = color;
            else
                understood = false;
            break;
        }
        case 3:
            if (const auto height = ParseMeasure(*field, font.Height()))
                font.SetHeight(*height);
            else
                understood = false;
            break;
        case 4:
            // Size() is read after the height field has been applied, so a percentage refers to
            // the font as it stands at this point, not as it was passed in.
            if (const auto size = ParseMeasure(*field, font.Size()))
                font.SetSize(*size);
            else
                understood = false;
            break;
        case 5: {
            // The old style is cleared at the first name that is known, not before. A bold font
            // given "fsItalic+fsUnderline" loses its bold, while a field with no known name leaves
            // the style alone.
            bool first = true;
            for (int s = 0;; ++s) {
                // The loop has no limit of its own; it ends when SplitField finds no further part.
                const std::optional<std::string> name = SplitField(*field, '+', s);
                if (!name)
                    break;
                if (const auto style = MatchName(*name, kStyles)) {
                    if (first)
                        font.style = 0;
                    first = false;
                    font.style |= static_cast<std::uint8_t>(*style);
                } else {
                    // The remaining names are still read, so "fsBold+xx" sets bold and returns
                    // false.
                    understood = false;
                }
            }
            break;
        }
        case 6:
            if (const auto pitch = MatchName(*field, kPitches))
                font.pitch = static_cast<platform::Font::Pitch>(*pitch);
            else
                understood = false;
            break;
        }
    }
    // Once false, the flag stays false, however many later fields are understood.
    return understood;
}

// Does nothing when either pointer is null, so a target without a source keeps its font.
void CopyFont(platform::Font* target, const platform::Font* source)
{
    if (target == nullptr || source == nullptr)
        return;
    *target = *source;
    // Comes after the assignment, which would otherwise overwrite it. The height goes through the
    // setter, as it does in ParseFont.
    target->SetHeight(source->Height());
}

} // namespace klonra
