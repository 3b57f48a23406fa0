#include "unit42/DataFile.h"

#include "core/shared/HexText.h"
#include "platform/SafeSave.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace xu42 {

namespace DataFile {
namespace {

// Far more than 99 short lines: a larger file is not one of ours and is not read into memory.
constexpr std::streamoff kMaxFileBytes = 64 * 1024;
constexpr std::size_t kItemLength = 4;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

ReadResult ReadDataFile(const std::string& path, UnitImage::Words& words)
{
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        return ReadResult::CannotRead;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return ReadResult::CannotRead;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0)
        return ReadResult::CannotRead; // a folder, or a file that cannot be positioned
    if (size > kMaxFileBytes)
        return ReadResult::Illegal;
    in.seekg(0);
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!in.read(text.data(), size))
        return ReadResult::CannotRead;

    std::vector<std::uint16_t> items;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && IsBlank(text[pos]))
            ++pos;
        const std::size_t start = pos;
        while (pos < text.size() && text[pos] != ',' && text[pos] != '\r' && text[pos] != '\n')
            ++pos;
        const std::string item = text.substr(start, pos - start);
        if (item.size() != kItemLength || items.size() == words.size())
            return ReadResult::Illegal;
        items.push_back(UnitImage::HexValue(item));
        // One line end (CR LF, LF or CR) or a comma closes the item; the line end of the last
        // line makes no further item.
        if (pos < text.size() && text[pos] == '\r')
            ++pos;
        if (pos < text.size() && (text[pos] == '\n' || text[pos] == ','))
            ++pos;
        if (pos == text.size() && start != pos && text[pos - 1] == ',')
            return ReadResult::Illegal; // a comma at the end announces an empty item
    }
    if (items.size() != words.size())
        return ReadResult::Illegal;
    std::copy(items.begin(), items.end(), words.begin());
    return ReadResult::Accepted;
}

std::string FileText(const UnitImage::Words& words)
{
    std::string text;
    for (const std::uint16_t word : words) {
        text += HexDigits(word, 4) + "\r\n";
    }
    return text;
}

bool WriteDataFile(const std::string& path, const UnitImage::Words& words)
{
    return platform::SaveFileSafely(path, FileText(words)).ok;
}

} // namespace DataFile

} // namespace xu42
