#pragma once
#include "unit48/RigView.h"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace xu48 {

// The XU-48 unit image and what is done to it. The image is 498 bytes (249 big-endian words)
// at the start of each 512-byte buffer; the bytes behind it are only ever copied along.
// Base_Image is the reference copy (the image as last made new, loaded, saved or read from the
// unit); Edit_Image is the working copy that every display reads and every edit writes. One
// instance lives for the whole program.
class clsRig_Master {
public:
    static constexpr int kBufferSize = 512;
    static constexpr int kImageSize = 498;
    static constexpr int kWords = kImageSize / 2;

    using Buffer = std::array<std::uint8_t, kBufferSize>;
    using AccessDigits = std::array<std::uint8_t, 5>; // one decimal digit (0..9) each, first first

    // Results of FileSave and FileLoad (and two that no file operation gives); MsgBoxFileText
    // has their messages.
    enum FileResult : std::uint16_t {
        FileOk = 0,
        FileCannotCreate = 1, // the file could not be opened for writing
        FileWriteError = 2,   // writing the lines failed
        FileCannotOpen = 3,   // the file could not be opened
        FileReadError = 4,    // a read error, no first line, a half that is not hex
        FileIllegalData = 5,  // the contents were rejected
        FileNotEnoughData = 6,
        FileDataOverflow = 7,
    };

    Buffer Base_Image{};
    Buffer Edit_Image{};
    AccessDigits Pass_Digits{};

    // The access code that stands when the settings name none.
    static constexpr AccessDigits kBuiltInAccessCode = {7, 0, 9, 5, 8};

    // The unit's default access code: what Password_Initial gives, what replaces a stored code
    // that is not five digits, and what the default image holds. The program sets it at start
    // from its settings.
    void SetDefaultAccessCode(const AccessDigits& digits) { defaultAccessCode_ = digits; }
    const AccessDigits& DefaultAccessCode() const { return defaultAccessCode_; }

    // The pages that Data_Set and Group_Disp_Set fill (not owned); none shows nothing.
    void SetView(RigView* view) { view_ = view; }

    // Shows the five fields of all ten systems from Edit_Image.
    void Data_Set();
    void Edit_Initialize() { edited_ = false; }
    // The edited test: while the flag is clear, any difference between the images sets it. The
    // flag stays set until it is cleared.
    bool EditOn();
    void set_EditOn(bool on) { edited_ = on; }
    // Pass_Digits := the default access code.
    void Password_Initial() { Pass_Digits = defaultAccessCode_; }
    // Shows the ten group lines of every system from Edit_Image.
    void Group_Disp_Set();
    // Writes Edit_Image as a data file; FileOk, FileCannotCreate or FileWriteError. The old
    // file stays whole when the save fails.
    std::uint16_t FileSave(const std::string& path);
    // Reads a data file into Base_Image (as far as it gets, also when it then fails); FileOk,
    // FileCannotOpen, FileReadError or FileIllegalData. Lines may end in CR LF or LF.
    std::uint16_t FileLoad(const std::string& path);
    // Brings every field of Base_Image into its range; bytes 21, 24, 25 and 498 on are kept.
    void Adjust_All();

    // The line of group g of system s as its list shows it (45 fixed columns).
    std::string GroupLine(int s, int g) const;

    // The digits of the text, at most nine, from the left; "0" when it has none.
    static std::string Digit_Calc(const std::string& text);
    // The value of a Digit_Calc text, limited to 0..250.
    static std::uint16_t Data_Check_250(const std::string& text);
    // The message of a file result; empty for FileOk and unknown codes.
    static std::string MsgBoxFileText(int code);

private:
    // FileLoad from the opened file.
    std::uint16_t ReadDataFile(std::istream& in);
    // The packed-digit ID at address: kept when it holds 4 to 8 digits, else the fallback.
    void AdjustId(int address, const std::string& fallback);

    AccessDigits defaultAccessCode_ = kBuiltInAccessCode;
    RigView* view_ = nullptr;
    bool edited_ = false;
};

} // namespace xu48
