/*
 * Moves single settings between typed values and the text of an INI file. saveData picks a text
 * form from the kind of value and writes it. loadData runs the other way: the kind already held by
 * the caller's value decides how the text is read, and the default passes through the same text
 * form and conversion as stored data. The path functions split a full path into Path and Name,
 * which GetMyProfile joins again for each access.
 */
#include "adjust/profile/clsCmcProfileIO.h"

#include "platform/PrivateProfile.h"
#include "platform/ProgramPath.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <type_traits>

namespace {

constexpr int kBufferSize = 255;

std::string DateText(const ProfileDateTime& d)
{
    // Fields within their usual ranges give exactly 19 characters, the length Convert requires
    // before it reads a date-time back.
    char text[32];
    std::snprintf(text, sizeof text, "%04d.%02d.%02d-%02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute,
                  d.second);
    return text;
}

template <typename T>
std::string NumberText(T v)
{
    // std::to_chars ignores the locale and gives the shortest text that reads back to the same
    // number, so the decimal sign is a point and 64 characters are ample.
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, v);
    return error == std::errc() ? std::string(text, end) : std::string();
}

std::string CurrencyText(ProfileCurrency c)
{
    const bool negative = c.scaled < 0;
    // Negating in unsigned arithmetic keeps the lowest 64-bit value defined, where -c.scaled would
    // overflow.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(c.scaled) : static_cast<std::uint64_t>(c.scaled);
    std::string text = (negative ? "-" : "") + std::to_string(magnitude / 10000);
    // Adding 10000 and dropping the first digit keeps the leading zeros: scaled 10005 leaves the
    // remainder 5, then "10005", then "0005", and the result is "1.0005". Scaled 50000 loses all
    // four zeros and becomes "5" without a point.
    std::string fraction = std::to_string(10000 + magnitude % 10000).substr(1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    return fraction.empty() ? text : text + "." + fraction;
}

// The text form of a value; none for the kinds the file cannot hold.
std::optional<std::string> TextOf(const ProfileValue& value)
{
    return std::visit(
        [](const auto& v) -> std::optional<std::string> {
            using T = std::decay_t<decltype(v)>;
            // bool needs its own branch ahead of the general one, since std::to_chars does not
            // accept it.
            if constexpr (std::is_same_v<T, std::monostate>)
                return std::nullopt;
            else if constexpr (std::is_same_v<T, std::string>)
                return v;
            else if constexpr (std::is_same_v<T, bool>)
                return std::string(v ? "1" : "0");
            else if constexpr (std::is_same_v<T, ProfileDateTime>)
                return DateText(v);
            else if constexpr (std::is_same_v<T, ProfileCurrency>)
                return CurrencyText(v);
            else if constexpr (std::is_same_v<T, std::uint8_t>)
                return std::to_string(v);
            else
                return NumberText(v);
        },
        value);
}

std::optional<double> ParseNumber(const std::string& text)
{
    double value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // std::from_chars takes a minus sign but no plus sign, so a leading plus is stepped over here.
    if (begin != end && *begin == '+')
        ++begin;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // The whole text must be used up: "12abc" stops early and fails, as does "12 " with its blank.
    if (error != std::errc() || stop != end || begin == end || !std::isfinite(value))
        return std::nullopt; // "nan" and "inf" are letters where a number is expected
    return value;
}

template <typename T>
std::optional<T> ToInteger(const std::string& text)
{
    const std::optional<double> number = ParseNumber(text);
    if (!number)
        return std::nullopt;
    const double rounded = std::nearbyint(*number); // to even, as the integer conversions round
    // The range is tested after rounding, because rounding can leave it: for a std::uint8_t
    // "255.4" gives 255, but "255.5" becomes 256 and fails. The cast below relies on this test.
    if (rounded < static_cast<double>(std::numeric_limits<T>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<T>::max()))
        return std::nullopt; // out of the kind's range: a failed conversion, never an overflow
    return static_cast<T>(rounded);
}

// Reads count decimal digits from position at, or gives -1 at the first other character. The
// caller must make sure that the text is long enough.
int Digits(const std::string& text, std::size_t at, std::size_t count)
{
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Converts the text to the kind of value; false when it does not convert.
bool Convert(const std::string& text, ProfileValue& value)
{
    // current serves only to select the branch. Each assignment stores the same kind again, so a
    // conversion never changes the kind of value.
    return std::visit(
        [&text, &value](const auto& current) -> bool {
            using T = std::decay_t<decltype(current)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return false;
            } else if constexpr (std::is_same_v<T, std::string>) {
                value = text;
                return true;
            } else if constexpr (std::is_same_v<T, bool>) {
                value = text != "0";
                return true;
            } else if constexpr (std::is_same_v<T, ProfileDateTime>) {
                if (text.size() != 19)
                    return true; // another length leaves the value as it is
                // The fields sit at fixed positions, and the characters between them are not
                // examined.
                const ProfileDateTime d{Digits(text, 0, 4),  Digits(text, 5, 2),  Digits(text, 8, 2),
                                        Digits(text, 11, 2), Digits(text, 14, 2), Digits(text, 17, 2)};
                if (d.year < 0 || d.month < 0 || d.day < 0 || d.hour < 0 || d.minute < 0 || d.second < 0)
                    return false;
                value = d;
                return true;
            } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                const std::optional<double> number = ParseNumber(text);
                if (!number)
                    return false;
                value = static_cast<T>(*number);
                return true;
            } else if constexpr (std::is_same_v<T, ProfileCurrency>) {
                const std::optional<double> number = ParseNumber(text);
                // The limit keeps the product with 10000 at or below 9.2e18, inside the 64-bit
                // range, so llround cannot overflow. "1.205" becomes 12050.
                if (!number || std::fabs(*number) > 9.2e14)
                    return false;
                value = ProfileCurrency{static_cast<std::int64_t>(std::llround(*number * 10000.0))};
                return true;
            } else {
                const std::optional<T> number = ToInteger<T>(text);
                if (!number)
                    return false;
                value = *number;
                return true;
            }
        },
        value);
}

std::string TrimTrailingBlanks(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

} // namespace

void clsCmcProfileIO::SetCurrentPath()
{
    // Path has to end in a separator because GetMyProfile puts Name directly behind it.
    Path = platform::ProgramFolder();
    if (Path.empty() || Path.back() != '/')
        Path += '/';
}

void clsCmcProfileIO::SetFullPath(const std::string& path)
{
    // GetPathName drops the trailing separator except for the root, so only other folders get one
    // here: "dir\x.ini" gives Path "dir/" and Name "x.ini".
    const std::string folder = GetPathName(path);
    Path = folder == "/" ? folder : folder + "/";
    Name = GetFileName(path);
}

bool clsCmcProfileIO::saveData(const std::string& key, const ProfileValue& value)
{
    const std::optional<std::string> text = TextOf(value);
    if (!text)
        return false;
    return platform::WritePrivateProfileString(Section, key, *text, GetMyProfile());
}

bool clsCmcProfileIO::loadData(const std::string& key, ProfileValue& value,
                               const std::optional<ProfileValue>& defaultValue)
{
    if (std::holds_alternative<std::monostate>(value))
        return false;
    // Without a default the current value takes its place, so an absent key gives back what the
    // caller already had.
    const ProfileValue& fallback = defaultValue ? *defaultValue : value;
    // Kinds must match exactly; a 16-bit default for a 32-bit value is refused before the file is
    // read.
    if (fallback.index() != value.index())
        return false;
    const std::optional<std::string> defaultText = TextOf(fallback);
    const std::string read =
        platform::GetPrivateProfileString(Section, key, defaultText.value_or(""), GetMyProfile(), kBufferSize);
    if (read.empty())
        return false;
    // The copy tells Convert the wanted kind and keeps the caller's value untouched if the
    // conversion fails. The terminator is cut before the blanks, since blanks in front of a NUL
    // would not be at the end yet.
    ProfileValue converted = value;
    if (!Convert(TrimTrailingBlanks(StripTerminator(read)), converted))
        return false;
    value = converted;
    return true;
}

std::string clsCmcProfileIO::StripTerminator(const std::string& text)
{
    return text.substr(0, text.find('\0'));
}

std::string clsCmcProfileIO::GetFileName(const std::string& path)
{
    const auto separator = path.find_last_of("/\\");
    if (separator != std::string::npos)
        return path.substr(separator + 1);
    const auto colon = path.rfind(':');
    return colon != std::string::npos ? path.substr(colon + 1) : path;
}

std::string clsCmcProfileIO::GetPathName(const std::string& path)
{
    // With one kind of separator left, the searches below need only look for '/'.
    std::string text = path;
    for (char& c : text) {
        if (c == '\\')
            c = '/';
    }
    std::string folder;
    const auto first = text.find('/');
    const auto last = text.rfind('/');
    if (first == std::string::npos) {
        folder = platform::ProgramFolder();
    } else if (first == text.size() - 1 && first == last) {
        folder = text.substr(0, first); // "C:/" or "dir/"
    } else {
        folder = text.substr(0, last + 1);
    }
    if (!folder.empty() && folder.back() == ':')
        folder += '/';
    // A lone "/" stays, which lets SetFullPath recognise the root.
    if (folder.size() > 1 && IsSeparator(folder.back()))
        folder.pop_back();
    return UCase16(folder);
}
