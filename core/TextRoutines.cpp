/*
 * Splits, trims, converts and measures text, reads and writes nibbles, and places controls; no
 * state is kept between calls. Splitting and trimming walk the text by CharLength, so they step
 * over both bytes of a double-byte character at once, while the other text loops go byte by byte.
 * Both public split functions share one template and differ only in the separator test. Line
 * measuring is built on field splitting, and centring ends with the work-area correction.
 */
#include "core/TextRoutines.h"

#include "platform/Canvas.h"
#include "platform/CodePage.h"
#include "platform/Control.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace klonra {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Length of the character at position i: 2 for a lead byte followed by its trail byte.
std::size_t CharLength(std::string_view text, std::size_t i)
{
    // A lead byte that ends the text counts as one byte, so a walk by this length never steps past
    // the end.
    if (platform::IsLeadByte(static_cast<std::uint8_t>(text[i])) && i + 1 < text.size())
        return 2;
    return 1;
}

// One pass that counts separators until field n is closed. Neighbouring separators enclose an
// empty field: in "a,,b" field 1 is "", field 2 is "b" and field 3 does not exist.
template <typename IsSeparator>
std::optional<std::string> SplitFieldIf(std::string_view text, int n, IsSeparator isSeparator)
{
    if (n < 0)
        return std::nullopt;
    int field = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = CharLength(text, i);
        if (length == 1 && isSeparator(text[i])) {
            if (field == n)
                return std::string(text.substr(start, i - start));
            ++field;
            start = i + 1;
        }
        i += length;
    }
    // The last field has no separator behind it, so it is taken here; for an empty text this gives
    // field 0 as "".
    if (field == n)
        return std::string(text.substr(start));
    return std::nullopt;
}

} // namespace

std::optional<std::string> SplitField(std::string_view text, char separator, int n)
{
    return SplitFieldIf(text, n, [separator](char c) { return c == separator; });
}

std::optional<std::string> SplitFieldAny(std::string_view text, std::string_view separators, int n)
{
    return SplitFieldIf(text, n, [separators](char c) { return separators.find(c) != std::string_view::npos; });
}

std::string_view SkipBlanks(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    return text.substr(i);
}

std::string& TrimBlanks(std::string& text)
{
    // The size difference is the number of leading blanks. A text of blanks alone is emptied here,
    // and the loop below then leaves end at 0.
    const std::size_t lead = text.size() - SkipBlanks(text).size();
    text.erase(0, lead);
    // Walk the characters so that only single-byte blanks count toward the trailing run.
    std::size_t end = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = CharLength(text, i);
        // After the loop, end is just behind the last character that is not a blank: "a b  " gives
        // 3, and inner blanks survive.
        if (length > 1 || !IsBlank(text[i]))
            end = i + length;
        i += length;
    }
    text.erase(end);
    return text;
}

std::string& RemoveBlanks(std::string& text)
{
    // remove_if only moves the kept characters forward; the erase cuts off the leftover tail.
    text.erase(std::remove_if(text.begin(), text.end(), IsBlank), text.end());
    return text;
}

std::string StrDup(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}

std::string StrNDup(const char* text, int n)
{
    if (text == nullptr || n <= 0)
        return {};
    const auto limit = static_cast<std::size_t>(n);
    std::size_t length = 0;
    // The limit is tested before the character is read, so a source of n characters needs no
    // terminator.
    while (length < limit && text[length] != '\0')
        ++length;
    return std::string(text, length);
}

cmcBuff HexTextToBuff(std::string_view text)
{
    cmcBuff bytes;
    // A first digit waiting for its partner, or -1 when none waits. "1 2-3" gives 0x12 and then
    // 0x30.
    int high = -1;
    for (char c : text) {
        const int digit = HexDigitValue(c);
        if (digit < 0)
            continue;
        if (high < 0) {
            high = digit;
        } else {
            bytes.AppendByte(static_cast<std::uint8_t>(high << 4 | digit));
            high = -1;
        }
    }
    if (high >= 0)
        bytes.AppendByte(static_cast<std::uint8_t>(high << 4));
    return bytes;
}

void MultiLineTextExtent(const platform::Canvas& canvas, std::string_view text, int& width, int& height)
{
    width = 0;
    height = 0;
    // Ends at the first field that does not exist. An empty line still adds its text height, and
    // an empty text is measured as one empty line. Each round splits from the start again, so the
    // cost grows with the square of the line count.
    for (int n = 0;; ++n) {
        const std::optional<std::string> line = SplitField(text, '\n', n);
        if (!line)
            break;
        width = std::max(width, canvas.TextWidth(*line));
        height += canvas.TextHeight(*line);
    }
}

bool IsPrintable(int c)
{
    return c >= 32 && c <= 126;
}

bool InRange(int value, int low, int high)
{
    return low <= value && value <= high;
}

int GetNibble(const std::uint8_t* bytes, int n)
{
    // There is no length to check against: n must not be negative and the array must hold n / 2 +
    // 1 bytes. Nibble 3 is the low half of byte 1.
    const std::uint8_t byte = bytes[n / 2];
    return n % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

int SetNibble(std::uint8_t* bytes, int n, int value)
{
    std::uint8_t& byte = bytes[n / 2];
    // Higher bits are cut off so that they cannot spill into the neighbour: 0x1A stores 0xA.
    const int nibble = value & 0x0F;
    if (n % 2 == 0)
        byte = static_cast<std::uint8_t>((byte & 0x0F) | nibble << 4);
    else
        byte = static_cast<std::uint8_t>((byte & 0xF0) | nibble);
    return n;
}

bool IsBlankField(std::string_view text, int n)
{
    if (n <= 0)
        return true;
    // A text shorter than n fails even if it is all blanks; this also keeps begin() + n inside the
    // text.
    if (text.size() < static_cast<std::size_t>(n))
        return false;
    return std::all_of(text.begin(), text.begin() + n, [](char c) { return c == ' '; });
}

std::string MaskNonPrintable(const std::uint8_t* bytes, int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += IsPrintable(bytes[i]) ? static_cast<char>(bytes[i]) : '*';
    return text;
}

void BlankNonPrintable(std::uint8_t* bytes, int n)
{
    for (int i = 0; i < n; ++i) {
        if (!IsPrintable(bytes[i]))
            bytes[i] = ' ';
    }
}

void CenterControl(platform::Control& control, const platform::Control& other)
{
    const platform::Rect c = control.Bounds();
    const platform::Rect o = other.Bounds();
    // With the other control at left 100 and 300 wide, a control 200 wide goes to 100 + 50 = 150.
    // A wider control gives a negative offset and sticks out on both sides until the correction
    // below.
    control.Move(o.left + (o.width - c.width) / 2, o.top + (o.height - c.height) / 2);
    KeepInWorkArea(control);
}

void KeepInWorkArea(platform::Control& control)
{
    const platform::Rect area = control.WorkArea();
    platform::Rect r = control.Bounds();
    // Each later test sees the position already shifted: in an area from 0 to 800, a control 1000
    // wide is first set to -200 and then to 0. Swapping the tests would leave its left edge
    // outside.
    if (r.Right() > area.Right())
        r.left = area.Right() - r.width;
    if (r.left < area.left)
        r.left = area.left;
    if (r.Bottom() > area.Bottom())
        r.top = area.Bottom() - r.height;
    if (r.top < area.top)
        r.top = area.top;
    control.Move(r.left, r.top);
}

int LeadingDecimal(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    // Capping at INT_MAX + 1 in every round keeps the product within long long however many digits
    // follow. The extra 1 lets "-2147483648" come out exactly; a positive number that reaches the
    // cap is lowered by the clamp below.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), INT_MAX + 1LL);
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

} // namespace klonra
