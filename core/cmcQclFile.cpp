/*
 * Saves ranges of the memory image as lines of hex text and loads such a file back. SetImage has
 * to come first: Read and Write are fatal without an image, and it sizes the two bit maps. Read
 * copies the image, lets ReadLines check the header and pass the data lines to ParseDataLine,
 * which writes straight into the image, and puts the copy back on failure. receivedMap_ records
 * which bytes arrived, and CheckCoverage compares it with the expected ranges. Read and Write both
 * report through ShowResult and return the same code.
 */
#include "core/cmcQclFile.h"

#include "core/cmcContext.h"
#include "core/cmcEeprom.h"
#include "core/cmcGTex.h"
#include "core/TextRoutines.h"
#include "core/shared/HexText.h"
#include "platform/Fatal.h"
#include "platform/MessageBoxService.h"
#include "platform/SafeSave.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace klonra {

namespace {

// Six digits of address and count come before the data, so one byte gives 6 + 2 = 8 characters and
// 255 bytes give 6 + 510 = 516.
constexpr int kMinDataLine = 8;
constexpr int kMaxDataLine = 516;

// Indexed by result code; ShowResult returns before it would use the empty slot 0.
const char* const kResultKeys[] = {
    nullptr,
    "GI_Mess_FileErr_FileOpen",
    "GI_Mess_FileErr_FileAccess",
    "GI_Mess_FileErr_Model",
    "GI_Mess_FileErr_Extra",
    "GI_Mess_FileErr_MapRev",
    "GI_Mess_FileErr_Format",
    "GI_Mess_FileErr_Coverage",
    "GI_Mess_FileErr_Data",
    "GI_Mess_FileErr_Newer",
};

// The caller must have checked that the digits exist and are hex. "1A" gives 1 * 16 + 10 = 26.
int HexNumber(const std::string& text, std::size_t at, std::size_t digits)
{
    int value = 0;
    for (std::size_t i = 0; i < digits; ++i)
        value = value * 16 + HexDigitValue(text[at + i]);
    return value;
}

// The lines of a file: "\n" and "\r\n" end a line; a last line without a line end counts.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool last = end == std::string::npos;
        if (last)
            end = text.size();
        std::size_t stop = end;
        if (!last && stop > start && text[stop - 1] == '\r')
            --stop;
        lines.push_back(text.substr(start, stop - start));
        start = end + 1;
    }
    return lines;
}

} // namespace

void cmcQclFile::SetImage(cmcEeprom* image)
{
    image_ = image;
    const int size = image != nullptr ? image->Size() : 0;
    // One bit per image byte, rounded up: 10 bytes need 2 map bytes.
    const auto bytes = static_cast<std::size_t>((size + 7) / 8);
    expectedMap_.assign(bytes, 0);
    receivedMap_.assign(bytes, 0);
    MarkRun(expectedMap_, 0, size);
}

void cmcQclFile::SetMapRevCheck(MapRevCheck check, void* data)
{
    check_ = std::move(check);
    // The pointer is kept as given and handed to the check during Read, so it must still be valid
    // then.
    checkData_ = data;
}

void cmcQclFile::MarkRun(std::vector<std::uint8_t>& map, int address, int count) const
{
    if (count <= 0 || address < 0)
        return;
    // Computed in long long so that a high address plus the count cannot overflow.
    const long long lastByte = (static_cast<long long>(address) + count - 1) / 8;
    if (lastByte >= static_cast<long long>(map.size()))
        return; // the whole run is skipped
    // Address 10 is bit 2 of map byte 1.
    for (int a = address; a < address + count; ++a)
        map[static_cast<std::size_t>(a / 8)] |= static_cast<std::uint8_t>(1u << (a % 8));
}

int cmcQclFile::Write(const std::string& path, cmcRangeList ranges)
{
    if (image_ == nullptr)
        platform::Fatal("Out of EEPROM image address (GetByte).");
    std::string text = LowHexDigits(static_cast<std::uint32_t>(modelCode_), 4) +
                       LowHexDigits(static_cast<std::uint32_t>(extraCode_), 4) + "\r\n";
    text += "#Comment=" + comment_ + "\r\n";
    text += "#MapRev=" + std::to_string(mapRev_) + "\r\n";
    for (const cmcRange& range : ranges) {
        // The first reversed or out-of-image range ends the list; what was gathered before it is
        // still saved.
        if (range.last < range.first || !image_->IsAddress(range.first) || !image_->IsAddress(range.last))
            break;
        for (int address = range.first; address <= range.last;) {
            // Pieces end just before a multiple of kBytesPerLine. If that were 32, addresses 40 to
            // 100 would be written as 40-63, 64-95 and 96-100.
            const int pieceEnd = std::min((address / kBytesPerLine + 1) * kBytesPerLine - 1, range.last);
            const int count = pieceEnd - address + 1;
            text += LowHexDigits(static_cast<std::uint32_t>(address), 4) +
                    LowHexDigits(static_cast<std::uint32_t>(count), 2);
            for (int a = address; a <= pieceEnd; ++a)
                text += LowHexDigits(static_cast<std::uint32_t>(image_->GetByte(a)), 2);
            text += "\r\n";
            address = pieceEnd + 1;
        }
    }

    const platform::SaveResult saved = platform::SaveFileSafely(path, text);
    const int code = saved.ok ? kOk : (saved.opened ? kFileAccess : kFileOpen);
    ShowResult(code);
    return code;
}

int cmcQclFile::Read(const std::string& path, cmcRangeList expected)
{
    if (image_ == nullptr)
        platform::Fatal("Out of EEPROM image address (SetByte).");
    const cmcEeprom before = *image_;
    std::fill(receivedMap_.begin(), receivedMap_.end(), 0);

    int code = kFileOpen;
    std::error_code error;
    std::ifstream file(path, std::ios::binary);
    // Some platforms let a directory open as a stream, so it is ruled out explicitly.
    if (file && !std::filesystem::is_directory(path, error)) {
        std::ostringstream text;
        text << file.rdbuf();
        code = file.bad() ? kFileOpen : ReadLines(text.str(), expected);
    }
    if (code != kOk)
        image_->Assign(before);
    ShowResult(code);
    return code;
}

int cmcQclFile::ReadLines(const std::string& text, cmcRangeList expected)
{
    const std::vector<std::string> lines = SplitLines(text);
    if (lines.empty())
        return kFormat;
    const std::string& header = lines[0];
    if (header.size() != 8 || !std::all_of(header.begin(), header.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return kFormat;
    // The digits are taken as hex nibbles, so "2622" is 0x2622.
    if (HexNumber(header, 0, 4) != modelCode_)
        return kModel;
    if (HexNumber(header, 4, 4) != extraCode_)
        return kExtra;

    bool checked = false;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (!line.empty() && line[0] == '#') {
            // "#MapRev=" is 8 characters long, so the number starts at index 8.
            if (line.find("MapRev=") != std::string::npos)
                mapRev_ = LeadingDecimal(line.size() > 8 ? std::string_view(line).substr(8) : std::string_view());
            continue;
        }
        // The revision check waits for the first data line, when the "#" lines ahead of it have
        // set mapRev_. Without a check function, a file with data is refused.
        if (!checked) {
            if (!check_ || !check_(checkData_, mapRev_))
                return kMapRev;
            checked = true;
        }
        if (const int result = ParseDataLine(line); result != kOk)
            return result;
    }
    return expected.empty() ? kOk : CheckCoverage(expected);
}

int cmcQclFile::ParseDataLine(const std::string& line)
{
    const int length = static_cast<int>(line.size());
    if (length < kMinDataLine || length > kMaxDataLine)
        return kFormat;
    if (!IsHexText(line))
        return kFormat;
    const int address = HexNumber(line, 0, 4);
    const int count = HexNumber(line, 4, 2);
    // This keeps the HexNumber calls below inside the line. A count of 4 needs 14 characters.
    if (length != 6 + 2 * count)
        return kFormat;
    // The whole run is checked before the first byte of the line is written.
    for (int a = address; a < address + count; ++a) {
        if (!image_->IsAddress(a))
            return kData;
    }
    for (int i = 0; i < count; ++i)
        image_->SetByte(address + i,
                        static_cast<std::uint8_t>(HexNumber(line, 6 + 2 * static_cast<std::size_t>(i), 2)));
    MarkRun(receivedMap_, address, count);
    return kOk;
}

int cmcQclFile::CheckCoverage(cmcRangeList ranges)
{
    if (ranges.empty() || receivedMap_.empty() || image_ == nullptr)
        return kCoverage;
    std::fill(expectedMap_.begin(), expectedMap_.end(), 0);
    for (const cmcRange& range : ranges) {
        if (range.last < range.first || !image_->IsAddress(range.first) || !image_->IsAddress(range.last))
            break;
        MarkRun(expectedMap_, range.first, range.last - range.first + 1);
    }
    if (expectedMap_ == receivedMap_)
        return kOk;
    // An unexpected byte outranks a missing one. With 0-15 expected, a file holding 0-16 gives
    // kData and one holding 0-7 gives kCoverage.
    for (std::size_t i = 0; i < receivedMap_.size(); ++i) {
        if ((receivedMap_[i] & ~expectedMap_[i]) != 0)
            return kData;
    }
    return kCoverage;
}

void cmcQclFile::ShowResult(int code)
{
    if (code < 1 || code > 9)
        return;
    cmcGTex& table = TextTable();
    // GetText is fatal for a missing key, so these texts must be in the table.
    const std::string text = table.GetText("GI_Mess_FileErr_Headline") + "\n\n" + table.GetText(kResultKeys[code]);
    platform::MessageBoxes().Show(text, table.GetText("GI_Sys_AppTitle"), platform::MB_OK | platform::MB_ICONWARNING);
}

} // namespace klonra
