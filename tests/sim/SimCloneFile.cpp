/*
 * Reads a clone file of hex text into a radio image, line by line, and reports the first bad line
 * by number. The first line must name the model; each later one is a comment or a data line, which
 * is checked before its bytes are stored. All of it goes into a working copy, so a failed load
 * leaves the caller's image unchanged.
 */
#include "tests/sim/SimCloneFile.h"

#include "tests/sim/SimHex.h"
#include "tests/sim/SimRadioOptions.h"

#include <algorithm>
#include <fstream>
#include <string_view>

namespace sim {
namespace {

constexpr std::string_view kModel = "2622";
constexpr std::size_t kHeaderDigits = 8;
constexpr std::size_t kMinDataLine = 8;   // address, count and one byte
// Two digits per byte: (2 + 1 + 255) * 2 = 516.
constexpr std::size_t kMaxDataLine = 516; // address, count and 255 bytes

// Checks one data line and stores it into `image`; "" when good, else why not.
std::string TakeDataLine(std::string_view line, std::vector<std::uint8_t>& image)
{
    if (line.size() < kMinDataLine || line.size() > kMaxDataLine)
        return "a data line holds 8 to 516 hex digits";
    std::vector<std::uint8_t> bytes;
    if (!FromHex(line, true, bytes))
        return "a data line holds hex digits only, in pairs";
    // The address is big-endian. "0010020A0B" gives address 16 and count 2, and stores 0A and 0B
    // at 16 and 17.
    const std::size_t address = static_cast<std::size_t>(bytes[0]) << 8 | bytes[1];
    const std::size_t count = bytes[2];
    // Together with the minimum length this also rejects a count of 0.
    if (bytes.size() != count + 3)
        return "the count of the data line disagrees with its length";
    if (address + count > image.size())
        return "the data line runs past the end of the image";
    std::copy(bytes.begin() + 3, bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(address));
    return "";
}

} // namespace

bool LoadCloneFile(const std::string& path, std::vector<std::uint8_t>& image, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot be opened";
        return false;
    }
    // Bytes that no data line covers keep the caller's values, or 0 where the image was shorter.
    std::vector<std::uint8_t> loaded = image;
    loaded.resize(SimRadioOptions::kImageSize, 0);
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        ++number;
        // The file is opened in binary, so CRLF line ends leave a CR here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string why;
        if (number == 1) {
            const bool digits = line.size() == kHeaderDigits &&
                                std::all_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; });
            if (!digits)
                why = "the first line must be the 8 digits of model and extra code";
            else if (std::string_view(line).substr(0, kModel.size()) != kModel)
                why = "the file is for model " + line.substr(0, kModel.size()) + ", not " + std::string(kModel);
        } else if (line.empty() || line.front() != '#') {
            // An empty line comes here too and is refused as too short.
            why = TakeDataLine(line, loaded);
        }
        if (!why.empty()) {
            error = path + ":" + std::to_string(number) + ": " + why;
            return false;
        }
    }
    // The loop also ends on a read failure, which must not pass for the end of the file.
    if (file.bad()) {
        error = path + ": read error";
        return false;
    }
    if (number == 0) {
        error = path + ": the file is empty";
        return false;
    }
    image = std::move(loaded);
    return true;
}

} // namespace sim
