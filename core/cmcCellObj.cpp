/*
 * Turns one cell of a definition line into field values. Parse splits the line at its first plain
 * bar, lets Reset load the base cell's values, and sorts the cell's characters into attributes and
 * display text. The attributes are read first, because their items can change the channel numbers
 * that the display text then prints. The channel array and the text table are held as members only
 * while Parse runs, for the nested parsing methods to reach. Scanning goes by whole characters, so
 * a trail byte that looks like a bar, brace or backslash is never taken for syntax.
 */
#include "core/cmcCellObj.h"

#include "core/cmcContext.h"
#include "core/cmcGTex.h"
#include "platform/CodePage.h"
#include "platform/Fatal.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <string>

namespace klonra {

namespace {

// Cell models may use cell models; a cycle among them must not recurse without end.
constexpr int kMaxModelDepth = 16;

// Length of the character at position i: 2 for a lead byte with its trail byte.
std::size_t CharLength(std::string_view s, std::size_t i)
{
    // A lead byte at the very end of the text counts as one, so i + length never passes the end.
    return platform::IsLeadByte(static_cast<std::uint8_t>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

// Position of the first plain (single-byte, not behind a backslash) character of the set,
// or npos.
std::size_t FindPlain(std::string_view s, std::string_view set, std::size_t from = 0)
{
    // In a\|b|c a search for "|" returns 4: the backslash at 1 hides the bar at 2. The set may
    // hold several characters, and the first hit of any of them ends the search.
    for (std::size_t i = from; i < s.size();) {
        const std::size_t length = CharLength(s, i);
        if (length == 1) {
            if (s[i] == '\\') {
                // The escaped character is skipped whole, both bytes of a pair, or its trail byte
                // would be tested as a character of its own.
                i += 1 + (i + 1 < s.size() ? CharLength(s, i + 1) : 0);
                continue;
            }
            if (set.find(s[i]) != std::string_view::npos)
                return i;
        }
        i += length;
    }
    return std::string_view::npos;
}

bool StartsWith(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

int LeadingNumber(std::string_view s)
{
    // Blanks are skipped by hand because from_chars accepts none. "12ab" gives 12 and " -3" gives
    // -3; text without a number, or a number too large for int, leaves the 0.
    std::string text(s);
    const auto begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return 0;
    int value = 0;
    std::from_chars(text.data() + begin, text.data() + text.size(), value);
    return value;
}

std::string_view TrimView(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool IsBlankOrControl(char c)
{
    // Without the cast, a platform with signed char would see bytes from 0x80 up as negative and
    // trim them as blanks.
    return static_cast<unsigned char>(c) <= 0x20;
}

} // namespace

cmcCellObj::cmcCellObj()
{
    Reset();
}

cmcCellObj::cmcCellObj(const cmcCellObj& other)
{
    Assign(other);
}

cmcCellObj& cmcCellObj::operator=(const cmcCellObj& other)
{
    return Assign(other);
}

cmcCellObj& cmcCellObj::Assign(const cmcCellObj& other)
{
    // The copy refers to the same base cell, which must therefore outlive both. The two pointers
    // that serve a running Parse are not copied.
    if (this != &other) {
        baseCell = other.baseCell;
        category = other.category;
        cellId = other.cellId;
        index = other.index;
        text = other.text;
        imageIndex = other.imageIndex;
        layoutFlags = other.layoutFlags;
        cellFlags = other.cellFlags;
        color = other.color;
        font = other.font;
        popupMenu = other.popupMenu;
        dispText = other.dispText;
    }
    return *this;
}

void cmcCellObj::Reset()
{
    text.clear();
    dispText.clear();
    font.reset();
    popupMenu.clear();
    cellId = CL_NoCellId;
    imageIndex = -1;
    cellFlags = 0;
    layoutFlags = 0;
    color = clWindow;
    // The font and the pop-up name stay behind because they are looked up later: ParseItem starts
    // from the base's font when a Font item comes, and GetPopupMenu walks the chain.
    if (baseCell != nullptr) {
        category = baseCell->category;
        cellId = baseCell->cellId;
        index = baseCell->index;
        text = baseCell->text;
        imageIndex = baseCell->imageIndex;
        layoutFlags = baseCell->layoutFlags;
        cellFlags = baseCell->cellFlags;
        color = baseCell->color;
        dispText = baseCell->dispText;
    }
}

std::optional<std::string> cmcCellObj::GetPopupMenu() const
{
    // The base chain must end in a null pointer; a loop of cells without pop-up names would never
    // finish here.
    for (const cmcCellObj* cell = this; cell != nullptr; cell = cell->baseCell) {
        if (!cell->popupMenu.empty())
            return cell->popupMenu;
    }
    return std::nullopt;
}

std::string cmcCellObj::Parse(std::string_view line, ChannelNumbers* channelNumbers, const cmcCellObj* base,
                              bool splitOnly, cmcGTex* table)
{
    // The bar is looked for before braces are considered, so a plain bar inside braces ends the
    // cell too. "{W}Name|Next" gives the part "{W}Name" and the rest "Next", which is an owned
    // copy and does not depend on the line's storage.
    const std::size_t bar = FindPlain(line, "|");
    const std::string_view part = line.substr(0, bar);
    const std::string rest = bar == std::string_view::npos ? std::string() : std::string(line.substr(bar + 1));

    // The base must be set before Reset, which reads it.
    baseCell = base;
    Reset();
    if (splitOnly)
        return rest;

    // Characters inside braces are attributes, all others display text; braces are dropped
    // and cannot be escaped.
    std::string attributes;
    std::string display;
    bool inBraces = false;
    // Backslashes are copied along unread, since each of the two parsers handles its own escapes.
    // All brace groups run together: "{W}Ab{H}c" gives the attributes "WH" and the display text
    // "Abc".
    for (std::size_t i = 0; i < part.size();) {
        const std::size_t length = CharLength(part, i);
        if (length == 1 && part[i] == '{') {
            inBraces = true;
        } else if (length == 1 && part[i] == '}') {
            inBraces = false;
        } else {
            (inBraces ? attributes : display).append(part.substr(i, length));
        }
        i += length;
    }

    channelNumbers_ = channelNumbers;
    table_ = table != nullptr ? table : &TextTable();
    // With channel 1 at 4, "{(@ch1++)}\(@ch1)" shows 5, as the counter moves before the text is
    // built.
    ParseAttributes(attributes, 0);
    ParseDisplayText(display);
    channelNumbers_ = nullptr;
    table_ = nullptr;
    return rest;
}

void cmcCellObj::ParseAttributes(std::string_view s, int depth)
{
    // A "!" lasts for one character, whatever that is: "!WH" clears W and sets H, while in "! W"
    // the blank uses it up and W is set.
    bool negate = false;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t length = CharLength(s, i);
        if (length > 1) {
            negate = false;
            i += length;
            continue;
        }
        const char c = s[i];
        if (c == '\\') { // the next character is plain: skipped
            i += 1 + (i + 1 < s.size() ? CharLength(s, i + 1) : 0);
            negate = false;
            continue;
        }
        if (c == '(') {
            // An escaped ")" does not close the item, so a cell reference can carry one in its
            // text. Without a closing parenthesis the item runs to the end.
            const std::size_t close = FindPlain(s, ")", i + 1);
            const std::size_t end = close == std::string_view::npos ? s.size() : close;
            ParseItem(s.substr(i + 1, end - i - 1), depth);
            i = close == std::string_view::npos ? s.size() : close + 1;
            negate = false;
            continue;
        }
        const bool on = !negate;
        negate = false;
        auto setLayout = [&](std::uint8_t flag) {
            layoutFlags = static_cast<std::uint8_t>(on ? layoutFlags | flag : layoutFlags & ~flag);
        };
        auto setCell = [&](std::uint8_t flag) {
            cellFlags = static_cast<std::uint8_t>(on ? cellFlags | flag : cellFlags & ~flag);
        };
        // Alignment is a two-bit value, not a flag, so the old value is cleared first: going from
        // centre (1) to right (2) by OR alone would give 3. A preceding "!" has no effect here,
        // and the last alignment given wins.
        auto setAlign = [&](std::uint8_t mask, std::uint8_t value) {
            layoutFlags = static_cast<std::uint8_t>((layoutFlags & ~mask) | value);
        };
        switch (c) {
        case '!':
            negate = true;
            break;
        case '<':
            setAlign(kAlignHMask, kAlignLeft);
            break;
        case '^':
            setAlign(kAlignHMask, kAlignCentre);
            break;
        case '>':
            setAlign(kAlignHMask, kAlignRight);
            break;
        case '~':
            setAlign(kAlignVMask, kAlignTop);
            break;
        case '-':
            setAlign(kAlignVMask, kAlignMiddle);
            break;
        case '_':
            setAlign(kAlignVMask, kAlignBottom);
            break;
        case 'W':
            setLayout(kFlagW);
            break;
        case 'H':
            setLayout(kFlagH);
            break;
        case '+':
            setLayout(kFlagPlus);
            break;
        case 'B':
            setLayout(kFlagB);
            break;
        case 'S':
            setCell(kFlagS);
            break;
        case 'T':
            setCell(kFlagT);
            break;
        default:
            break;
        }
        ++i;
    }
}

void cmcCellObj::ParseItem(std::string_view item, int depth)
{
    // Prefixes are compared exactly, with case, and an item that matches none of them is ignored.
    if (StartsWith(item, "$")) {
        const std::string name(item.substr(1));
        // A model named in the cell itself has depth 0, so sixteen levels expand and a seventeenth
        // is fatal.
        if (depth >= kMaxModelDepth)
            platform::Fatal("Cell model nested too deeply.\n'" + name + "'");
        // The model's attributes act on this cell at the place where the item stands, so
        // attributes behind the item can override them.
        ParseAttributes(table_->GetText("CellModel_" + name), depth + 1);
    } else if (StartsWith(item, "Color=")) {
        ParseColor(item.substr(6), color);
    } else if (StartsWith(item, "Font=")) {
        // Only the first Font item picks a starting font; later ones go on changing the same font.
        if (!font)
            font = baseCell != nullptr && baseCell->font ? *baseCell->font : platform::DefaultFont();
        ParseFont(item.substr(5), *font);
    } else if (StartsWith(item, "%")) {
        ParseCellReference(item.substr(1));
    } else if (StartsWith(item, "@")) {
        ParseChannelItem(item);
    } else if (StartsWith(item, "ImageIndex=")) {
        // A value without a number gives image index 0, not the -1 that Reset sets.
        imageIndex = LeadingNumber(item.substr(11));
    } else if (StartsWith(item, "PopupMenu=")) {
        popupMenu = std::string(item.substr(10));
    } else if (StartsWith(item, "Flag") && item.size() >= 7 && item[4] >= '0' && item[4] <= '3' && item[5] == '=') {
        // "Flag2=1" shifts 0x04 left by two and sets 0x10, which is kFlag2. The value must be
        // exactly "1" or "0"; with anything else the flag keeps its inherited or earlier state.
        const std::uint8_t flag = static_cast<std::uint8_t>(kFlag0 << (item[4] - '0'));
        const std::string_view value = item.substr(6);
        if (value == "1")
            cellFlags = static_cast<std::uint8_t>(cellFlags | flag);
        else if (value == "0")
            cellFlags = static_cast<std::uint8_t>(cellFlags & ~flag);
    }
}

// Returns a reference into the caller's array, so a change made through it is still there for the
// next cell parsed with that array.
int& cmcCellObj::ChannelNumber(std::string_view reference) const
{
    // "@ch" and exactly one digit.
    if (channelNumbers_ == nullptr || reference.size() != 4 || !StartsWith(reference, "@ch") ||
        !std::isdigit(static_cast<unsigned char>(reference[3])))
        platform::Fatal("Ch No. Error");
    return (*channelNumbers_)[reference[3] - '0'];
}

void cmcCellObj::ParseChannelItem(std::string_view item)
{
    // The minimum keeps the start position inside a short item, because substr throws when it lies
    // past the end.
    int& number = ChannelNumber(item.substr(0, std::min<std::size_t>(4, item.size())));
    const std::string_view rest = TrimView(item.substr(std::min<std::size_t>(4, item.size())));
    if (rest == "++") {
        if (number < std::numeric_limits<int>::max()) // the counter stops at the top
            ++number;
    } else if (StartsWith(rest, "=")) {
        // "@ch3 = 7" sets channel 3 to 7; without a number behind the "=" it becomes 0.
        number = LeadingNumber(rest.substr(1));
    } else {
        platform::Fatal("Ch No. Error"); // "@ch12=..." and the like: not one digit
    }
}

void cmcCellObj::ParseCellReference(std::string_view reference)
{
    // The category ends at a plain "." before the first "[" or ":" (a ":" text may hold dots).
    const std::size_t idEnd = FindPlain(reference, "[:");
    // In "A.B[3]:x.y" the head is "A.B", so the dot in the text is not seen. Without a dot the
    // category keeps its present value.
    const std::string_view head = reference.substr(0, idEnd);
    const std::size_t dot = FindPlain(head, ".");
    std::string_view rest = reference;
    if (dot != std::string_view::npos) {
        category = CellCategoryOf(head.substr(0, dot));
        rest = reference.substr(dot + 1);
    }

    const std::size_t nameEnd = FindPlain(rest, "[:");
    cellId = CellIdOf(rest.substr(0, nameEnd));
    // A bare name changes neither index nor text, which stay as inherited or as set by an earlier
    // item.
    if (nameEnd == std::string_view::npos)
        return;
    rest = rest.substr(nameEnd);

    if (rest.front() == '[') {
        const std::size_t close = FindPlain(rest, "]");
        const std::string_view value =
            TrimView(rest.substr(1, (close == std::string_view::npos ? rest.size() : close) - 1));
        // A channel reference as index takes the number as it stands now, so a counter item counts
        // only when it comes earlier in the cell.
        index = StartsWith(value, "@") ? ChannelNumber(value) : LeadingNumber(value);
        if (close == std::string_view::npos)
            return;
        rest = rest.substr(close + 1);
        // Anything between "]" and ":" is skipped, and without a ":" the old text stays.
        const std::size_t colon = FindPlain(rest, ":");
        if (colon == std::string_view::npos)
            return;
        rest = rest.substr(colon);
    }

    // ":" text: each backslash is removed and the character behind it kept.
    text.clear();
    for (std::size_t i = 1; i < rest.size();) {
        const std::size_t length = CharLength(rest, i);
        if (length == 1 && rest[i] == '\\' && i + 1 < rest.size()) {
            ++i;
            const std::size_t next = CharLength(rest, i);
            text.append(rest.substr(i, next));
            i += next;
            continue;
        }
        // A backslash as the last character has nothing to escape and is dropped.
        if (!(length == 1 && rest[i] == '\\'))
            text.append(rest.substr(i, length));
        i += length;
    }
}

void cmcCellObj::ParseDisplayText(std::string_view display)
{
    // Trimming comes before the escapes are read, so "\_On" keeps its leading blank.
    while (!display.empty() && IsBlankOrControl(display.front()))
        display.remove_prefix(1);
    while (!display.empty() && IsBlankOrControl(display.back()))
        display.remove_suffix(1);
    // Blank display text leaves dispText as Reset took it from the base.
    if (display.empty())
        return;

    std::string out;
    for (std::size_t i = 0; i < display.size();) {
        const std::size_t length = CharLength(display, i);
        // The length is tested first because a trail byte can have the value of a backslash.
        if (length > 1 || display[i] != '\\') {
            out.append(display.substr(i, length));
            i += length;
            continue;
        }
        if (++i >= display.size())
            break; // a backslash at the end escapes nothing
        const char c = display[i];
        if (c == 'N' || c == 'n') {
            out += '\n';
            ++i;
        } else if (c == '_') {
            out += ' ';
            ++i;
        } else if (c == '(') {
            // "\(@chN [+ offset])": the channel number plus the offset, at most 6 characters.
            const std::size_t close = display.find(')', i);
            if (close == std::string_view::npos)
                platform::Fatal("Illegal Ch No.");
            const std::string_view inside = display.substr(i + 1, close - i - 1);
            const std::size_t plus = inside.find('+');
            // The reference is trimmed because it must be exactly four characters. With channel 2
            // at 5, "\(@ch2 + 10)" gives "15".
            const int number = ChannelNumber(TrimView(inside.substr(0, plus)));
            const int offset = plus == std::string_view::npos ? 0 : LeadingNumber(inside.substr(plus + 1));
            // The sum is formed in long long so that two large int values cannot overflow; the cut
            // keeps the leading characters, so 1234567 shows as "123456".
            out += std::to_string(static_cast<long long>(number) + offset).substr(0, 6);
            i = close + 1;
        } else {
            const std::size_t next = CharLength(display, i);
            out.append(display.substr(i, next));
            i += next;
        }
    }
    dispText = out;
}

} // namespace klonra
