#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

// A currency value: fixed point with four decimals (the value times 10000).
struct ProfileCurrency {
    std::int64_t scaled = 0;
    bool operator==(const ProfileCurrency&) const = default;
};

struct ProfileDateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const ProfileDateTime&) const = default;
};

// A tagged value whose kind decides its text form in the file. std::monostate stands for the
// kinds the file cannot hold (empty, object, array, error).
using ProfileValue = std::variant<std::monostate, std::int16_t, std::int32_t, float, double, ProfileCurrency,
                                  std::uint8_t, std::string, bool, ProfileDateTime>;

// A program's settings in an INI file: point it at the program folder, give it a file name
// and a section, then save or load single keys. Nothing is cached; every call goes to the
// file. Failures are false results and leave the value as it was; nothing is shown.
class clsCmcProfileIO {
public:
    std::string Name = "Profile.INI";
    std::string Path; // folder, with one trailing separator
    std::string Section;

    // Path := the program's own folder with one trailing separator.
    void SetCurrentPath();
    // Path & Name.
    std::string GetMyProfile() const { return Path + Name; }
    std::string FullPath() const { return GetMyProfile(); }
    void SetFullPath(const std::string& path);

    // Writes one key of Section: numbers as decimal text, text as it is, booleans "1"/"0",
    // date-times "yyyy.mm.dd-hh:mm:ss". False for a kind the file cannot hold, for text that
    // holds a line break (it would add lines to the file), or when the write fails.
    bool saveData(const std::string& key, const ProfileValue& value);

    // Reads one key of Section into value (converted to value's kind). The default (the
    // current value when none is given) stands for an absent key. False, value unchanged,
    // when the kinds do not fit, nothing was read, or the text does not convert.
    bool loadData(const std::string& key, ProfileValue& value, const std::optional<ProfileValue>& defaultValue = {});

    static std::string StripTerminator(const std::string& text);
    // The part behind the last separator ("/", "\") or, when none is left, the last colon.
    static std::string GetFileName(const std::string& path);
    // The folder part of a path, without a trailing separator; the program folder for a bare
    // file name.
    static std::string GetPathName(const std::string& path);
    static std::string UCase16(const std::string& text) { return text; }
};
