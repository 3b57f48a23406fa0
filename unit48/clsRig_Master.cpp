#include "unit48/clsRig_Master.h"

#include "core/shared/HexText.h"
#include "platform/SafeSave.h"
#include "unit48/Common.h"
#include "unit48/Rig_Table.h"

#include <algorithm>
#include <fstream>
#include <optional>

namespace xu48 {

namespace {

using Rig_Table::kGroups;
using Rig_Table::kSystems;

constexpr const char* kDecoderIdFallback = "70958";
constexpr int kMaxIdDigits = 8;
constexpr int kMinIdDigits = 4;

std::uint8_t AtMost(std::uint8_t value, std::uint8_t limit)
{
    return std::min(value, limit);
}

std::uint8_t Between(std::uint8_t value, std::uint8_t lo, std::uint8_t hi)
{
    return std::clamp(value, lo, hi);
}

std::uint8_t Polarity(std::uint8_t value)
{
    return (value & 0x80) != 0 ? 0xFF : 0x00;
}

// The number shown in a field, or a single blank for 0 (none).
std::string IdText(std::uint8_t value)
{
    return value == 0 ? std::string(" ") : std::to_string(value);
}

std::string RightAligned(const std::string& text, std::size_t width)
{
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string YesNo(std::uint8_t flags, int bit)
{
    return (flags & (1 << bit)) != 0 ? "Yes" : " No";
}

// One line of a data file as far as the reader needs it: its length and its first and last
// two characters. A line of any length costs no more than that to read.
struct DataLine {
    std::size_t length = 0;
    std::string head; // the first two characters (fewer in a shorter line)
    std::string tail; // the last two characters (fewer in a shorter line)
};

// Any line longer than four characters is refused, so reading one stops here: an endless
// source (a device chosen by mistake) cannot hold the program.
constexpr std::size_t kLongestLine = 65536;

// Reads the next line, ended by LF or CR LF (or the end of the file); none at the end.
std::optional<DataLine> ReadLine(std::istream& in)
{
    std::streambuf& buffer = *in.rdbuf();
    if (std::char_traits<char>::eq_int_type(buffer.sgetc(), std::char_traits<char>::eof()))
        return std::nullopt;
    DataLine line;
    std::string last; // the last three characters seen, so a CR before the LF can be dropped
    for (;;) {
        const auto c = buffer.sbumpc();
        if (std::char_traits<char>::eq_int_type(c, std::char_traits<char>::eof()) || c == '\n')
            break;
        const char ch = std::char_traits<char>::to_char_type(c);
        if (line.head.size() < 2)
            line.head += ch;
        last += ch;
        if (last.size() > 3)
            last.erase(0, 1);
        if (++line.length == kLongestLine)
            break;
    }
    if (!last.empty() && last.back() == '\r') {
        last.pop_back();
        --line.length;
    }
    const std::size_t kept = std::min<std::size_t>(line.length, 2);
    line.head.resize(std::min(line.head.size(), kept));
    line.tail = last.substr(last.size() - std::min(last.size(), kept));
    return line;
}

// A half of a line: one or two hex digits of either case; none for anything else.
std::optional<std::uint8_t> HexHalf(const std::string& text)
{
    if (text.size() > 2 || !IsHexText(text))
        return std::nullopt;
    return static_cast<std::uint8_t>(ReadLeadingHex(text).value);
}

} // namespace

void clsRig_Master::Data_Set()
{
    if (view_ == nullptr)
        return;
    for (int s = 0; s < kSystems; ++s) {
        auto at = [this, s](const std::array<int, kSystems>& table) {
            return Edit_Image[static_cast<std::size_t>(table[static_cast<std::size_t>(s)])];
        };
        RigView::SystemFields fields;
        fields.areaIndex = at(Rig_Table::Adr_Area) != 0 ? 1 : 0;
        fields.home = std::to_string(at(Rig_Table::Adr_Home));
        fields.priority = IdText(at(Rig_Table::Adr_Priority));
        fields.upper = IdText(at(Rig_Table::Adr_Upper));
        fields.lower = IdText(at(Rig_Table::Adr_Lower));
        view_->ShowSystemFields(s, fields);
    }
}

bool clsRig_Master::EditOn()
{
    if (!edited_)
        edited_ = !std::equal(Base_Image.begin(), Base_Image.begin() + kImageSize, Edit_Image.begin());
    return edited_;
}

void clsRig_Master::Group_Disp_Set()
{
    if (view_ == nullptr)
        return;
    for (int s = 0; s < kSystems; ++s) {
        std::array<std::string, kGroups> lines;
        for (int g = 0; g < kGroups; ++g)
            lines[static_cast<std::size_t>(g)] = GroupLine(s, g);
        view_->ShowGroupLines(s, lines);
    }
}

std::string clsRig_Master::GroupLine(int s, int g) const
{
    const auto p = static_cast<std::size_t>(Rig_Table::Adr_Group(s, g));
    const std::uint8_t flags = Edit_Image[p];
    auto id = [](std::uint8_t value) {
        return value == 0 ? std::string(3, ' ') : RightAligned(std::to_string(value), 3);
    };
    return RightAligned(std::to_string(g + 1), 3) + "   " + id(Edit_Image[p + 2]) + "  " + id(Edit_Image[p + 3]) +
           "  " + YesNo(flags, 6) + "     " + YesNo(flags, 7) + "   " + YesNo(flags, 5) + "   " + YesNo(flags, 2) +
           "   " + YesNo(flags, 3);
}

std::uint16_t clsRig_Master::FileSave(const std::string& path)
{
    std::string text;
    text.reserve(kWords * 6);
    for (std::size_t i = 0; i < kImageSize; i += 2)
        text += xu48::HexPair(Edit_Image[i], Edit_Image[i + 1]) + "\r\n";
    const platform::SaveResult result = platform::SaveFileSafely(path, text);
    if (result.ok)
        return FileOk;
    return result.opened ? FileWriteError : FileCannotCreate;
}

std::uint16_t clsRig_Master::FileLoad(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
        return FileCannotOpen;
    // The stream buffer throws on a read error (a folder, a failing disk).
    try {
        return ReadDataFile(in);
    } catch (const std::ios_base::failure&) {
        return FileReadError;
    }
}

std::uint16_t clsRig_Master::ReadDataFile(std::istream& in)
{
    // Stores the line's halves at n and n + 1; false when a half is not a hex number.
    auto store = [this](const DataLine& line, std::size_t n) {
        const std::optional<std::uint8_t> high = HexHalf(line.head);
        const std::optional<std::uint8_t> low = HexHalf(line.tail);
        if (!high || !low)
            return false;
        Base_Image[n] = *high;
        Base_Image[n + 1] = *low;
        return true;
    };

    const std::optional<DataLine> first = ReadLine(in);
    if (!first || !store(*first, 0))
        return FileReadError;
    bool rejected = first->length != 4 || first->head != "00" || first->tail != "A8";
    std::size_t n = 2;
    while (!rejected) {
        const std::optional<DataLine> line = ReadLine(in);
        if (!line)
            break;
        if (line->length != 4)
            rejected = true;
        if (!store(*line, n))
            return FileReadError;
        n += 2;
        if (n >= kBufferSize)
            rejected = true;
    }
    if (in.bad())
        return FileReadError;
    if (n != kImageSize)
        rejected = true;
    return rejected ? FileIllegalData : FileOk;
}

void clsRig_Master::Adjust_All()
{
    Buffer& b = Base_Image;
    b[0] = 0x00;
    b[1] = 0xA8;
    b[2] = 0x00;
    if (std::any_of(b.begin() + 3, b.begin() + 8, [](std::uint8_t d) { return d > 9; }))
        std::copy(defaultAccessCode_.begin(), defaultAccessCode_.end(), b.begin() + 3);
    AdjustId(8, kDecoderIdFallback);
    AdjustId(12, "");
    b[16] = 0x00;
    b[17] = Between(b[17], 1, 35);
    for (std::size_t i : {18u, 19u, 20u})
        b[i] = Polarity(b[i]);
    b[22] = 0x00;
    b[23] = 0x00;
    b[26] = 0x00;
    b[27] = Between(b[27], 1, 35);
    std::fill(b.begin() + 28, b.begin() + 38, 0x00);
    for (int s = 0; s < kSystems; ++s) {
        const auto base = static_cast<std::size_t>(Rig_Table::kSystemBase + Rig_Table::kSystemSize * s);
        b[base] = AtMost(b[base], 250);
        b[base + 1] = 0x00;
        b[base + 2] = Between(b[base + 2], 1, 20);
        b[base + 3] = AtMost(b[base + 3], 1);
        b[base + 4] = AtMost(b[base + 4], 250);
        b[base + 5] = AtMost(b[base + 5], 250);
        for (int g = 0; g < kGroups; ++g) {
            const auto p = static_cast<std::size_t>(Rig_Table::Adr_Group(s, g));
            b[p] &= 0xEC;
            b[p + 1] = 0x00;
            b[p + 2] = AtMost(b[p + 2], 250);
            b[p + 3] = AtMost(b[p + 3], 250);
        }
    }
}

void clsRig_Master::AdjustId(int address, const std::string& fallback)
{
    const auto a = static_cast<std::size_t>(address);
    std::string unpacked;
    for (std::size_t i = a; i < a + 4; ++i)
        unpacked += HexDigits(Base_Image[i], 2);
    std::string digits = Digit_Calc(unpacked);
    if (digits.size() < kMinIdDigits || digits.size() > kMaxIdDigits)
        digits = fallback;
    // Right-aligned, two digits a byte, the earlier digit high; F fills the nibbles in front.
    auto take = [&digits]() -> std::uint8_t {
        if (digits.empty())
            return 0xF;
        const auto digit = static_cast<std::uint8_t>(digits.back() - '0');
        digits.pop_back();
        return digit;
    };
    for (std::size_t i = a + 4; i-- > a;) {
        const std::uint8_t low = take();
        const std::uint8_t high = take();
        Base_Image[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
}

std::string clsRig_Master::Digit_Calc(const std::string& text)
{
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digits += c;
            if (digits.size() == 9)
                break;
        }
    }
    return digits.empty() ? std::string("0") : digits;
}

std::uint16_t clsRig_Master::Data_Check_250(const std::string& text)
{
    long value = 0;
    for (char c : Digit_Calc(text))
        value = value * 10 + (c - '0');
    return static_cast<std::uint16_t>(std::min(value, 250L));
}

std::string clsRig_Master::MsgBoxFileText(int code)
{
    switch (code) {
    case FileCannotCreate:
    case FileWriteError:
        return "Cannot save file.";
    case FileCannotOpen:
    case FileReadError:
        return "Cannot open file.";
    case FileIllegalData:
        return "Illegal data.";
    case FileNotEnoughData:
        return "There is not enough data.";
    case FileDataOverflow:
        return "Data overflow.";
    default:
        return {};
    }
}

} // namespace xu48
