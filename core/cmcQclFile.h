#pragma once
#include "core/cmcRange.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace klonra {

class cmcEeprom;

// Reader and writer of clone files: a memory image (or parts of it) as hex text.
//
//   26220000                  model code and extra code, 4 hex digits each
//   #Comment=<comment>
//   #MapRev=<decimal>
//   0000102622010600...       address (4 digits), count (2 digits), count bytes
//
// Lines end with CR LF when written; LF and CR LF are read, and so is a last line without
// a line end. Every outcome is a result code 0..9, and a failure shows its message box.
class cmcQclFile {
public:
    enum Result : int {
        kOk = 0,
        kFileOpen = 1,
        kFileAccess = 2,
        kModel = 3,
        kExtra = 4,
        kMapRev = 5,
        kFormat = 6,
        kCoverage = 7,
        kData = 8,
        kNewer = 9,
    };

    // Asked before the first data line of a read with the map revision read so far.
    using MapRevCheck = std::function<bool(void* data, int mapRev)>;

    static constexpr int kBytesPerLine = 16;

    cmcQclFile() = default;

    // Binds the image (not owned) and sizes both bit maps for it; every address is expected.
    void SetImage(cmcEeprom* image);
    void SetModelCode(int code) { modelCode_ = code; }
    void SetExtraCode(int code) { extraCode_ = code; }
    void SetComment(std::string comment) { comment_ = std::move(comment); }
    void SetMapRev(int mapRev) { mapRev_ = mapRev; }
    void SetMapRevCheck(MapRevCheck check, void* data);

    int MapRev() const { return mapRev_; }

    // Writes the ranges of the image safely: the old file stays whole unless the new one is
    // complete. 0, 1 (cannot be created) or 2 (a write failed); the result is shown.
    int Write(const std::string& path, cmcRangeList ranges);

    // Reads the file into the image, checked against the expected ranges when given. 0, 1,
    // 3..8; after a failure the image is as it was before. The result is shown.
    int Read(const std::string& path, cmcRangeList expected = {});

    // Coverage of the last read against a range list: 0, 7 or 8.
    int CheckCoverage(cmcRangeList ranges);

    // The message box of a code 1..9; nothing for others.
    static void ShowResult(int code);

private:
    void MarkRun(std::vector<std::uint8_t>& map, int address, int count) const;
    int ParseDataLine(const std::string& line);
    int ReadLines(const std::string& text, cmcRangeList expected);

    cmcEeprom* image_ = nullptr;
    int modelCode_ = 0;
    int extraCode_ = 0;
    std::string comment_;
    int mapRev_ = -1;
    std::vector<std::uint8_t> expectedMap_;
    std::vector<std::uint8_t> receivedMap_;
    MapRevCheck check_;
    void* checkData_ = nullptr;
};

} // namespace klonra
