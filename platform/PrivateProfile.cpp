/*
 * Reads and writes single keys of a sectioned text file by scanning its lines. Both directions
 * start from the per-user copy when one exists, else from the named file. A write replaces or adds
 * one entry and saves all lines to the named file; if that succeeds the copy is removed, and if it
 * fails the lines go to the copy, which later reads then prefer. Nothing is cached, so each call
 * reads the file again.
 */
#include "platform/PrivateProfile.h"

#include "platform/SafeSave.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string Trim(const std::string& text)
{
    const auto begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return {};
    const auto end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

bool SameName(const std::string& a, const std::string& b)
{
    // The size test comes first because this form of equal would otherwise read past a shorter b.
    // The casts are needed since tolower is undefined for negative values, which bytes from 0x80
    // up can be as plain char.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool HasLineBreak(const std::string& text)
{
    // The explicit length 3 brings the NUL into the search set; without it the string would end
    // before that character.
    return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    // Binary mode keeps the bytes as stored, and the '\r' is dropped by hand, so both kinds of
    // line ending read alike. A file that cannot be opened gives no lines.
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The section name of a header line, or none.
bool SectionOf(const std::string& line, std::string& name)
{
    const std::string t = Trim(line);
    if (t.size() < 2 || t.front() != '[')
        return false;
    const auto close = t.find(']');
    if (close == std::string::npos)
        return false;
    // Text after the bracket is ignored: "[ Main ] x" gives "Main".
    name = Trim(t.substr(1, close - 1));
    return true;
}

// The key and value of a "key=value" line.
bool KeyOf(const std::string& line, std::string& key, std::string& value)
{
    // Only the first '=' separates, so "a=b=c" is key "a" with value "b=c".
    const auto equals = line.find('=');
    if (equals == std::string::npos)
        return false;
    key = Trim(line.substr(0, equals));
    value = Trim(line.substr(equals + 1));
    return !key.empty();
}

std::string ConfigHome()
{
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg != '\0')
        return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "/tmp") + "/.config";
}

bool SaveLines(const std::string& path, const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return SaveFileSafely(path, text).ok;
}

} // namespace

std::string ProfileUserCopy(const std::string& file)
{
    return ConfigHome() + "/Ovek/" + fs::path(file).filename().string();
}

std::string ProfileReadPath(const std::string& file)
{
    const std::string copy = ProfileUserCopy(file);
    std::error_code error;
    return fs::exists(copy, error) ? copy : file;
}

std::string GetPrivateProfileString(const std::string& section, const std::string& key, const std::string& defaultValue,
                                    const std::string& file, int size)
{
    std::string result = defaultValue;
    std::string current;
    bool inSection = false;
    for (const std::string& line : ReadLines(ProfileReadPath(file))) {
        std::string name;
        if (SectionOf(line, name)) {
            inSection = SameName(name, section);
            continue;
        }
        std::string k;
        std::string v;
        if (inSection && KeyOf(line, k, v) && SameName(k, key)) {
            // Strips one matching pair of quotes, which lets a value keep its outer spaces despite
            // the trimming. The size test stops a lone quote from counting as both ends.
            if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
                v = v.substr(1, v.size() - 2);
            result = v;
            // The first match wins when a key occurs twice.
            break;
        }
    }
    // The size includes room for a terminating NUL, as in the Windows call: 5 returns at most 4
    // characters, 0 or less returns none. The default value is cut the same way.
    const auto limit = static_cast<std::size_t>(std::max(size - 1, 0));
    return result.substr(0, std::min(result.size(), limit));
}

bool WritePrivateProfileString(const std::string& section, const std::string& key, const std::string& value,
                               const std::string& file)
{
    // A line break would split the entry, and the next read could take its tail for another key or
    // a header. KeyOf rejects an empty key, so such an entry could not be read back.
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) || Trim(key).empty())
        return false;
    const std::string readPath = ProfileReadPath(file);
    std::error_code error;
    if (fs::exists(readPath, error) && !std::ifstream(readPath, std::ios::binary))
        return false; // a file we cannot read must not be replaced by the one key we write
    std::vector<std::string> lines = ReadLines(readPath);
    const std::string entry = key + "=" + value;

    bool inSection = false;
    bool sectionFound = false;
    // Moves to just after the last non-blank line of the section, so a new key lands before the
    // blank lines that precede the next header. With the header at index 4, keys at 5 and 6 and a
    // blank at 7, the entry goes in at 7.
    std::size_t insertAt = lines.size();
    bool done = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string name;
        if (SectionOf(lines[i], name)) {
            if (inSection)
                break; // the section ended without the key
            inSection = SameName(name, section);
            if (inSection) {
                sectionFound = true;
                insertAt = i + 1;
            }
            continue;
        }
        if (!inSection)
            continue;
        std::string k;
        std::string v;
        if (KeyOf(lines[i], k, v)) {
            if (SameName(k, key)) {
                lines[i] = entry;
                done = true;
                break;
            }
            insertAt = i + 1;
        } else if (!Trim(lines[i]).empty()) {
            insertAt = i + 1;
        }
    }
    if (!done) {
        if (sectionFound) {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
        } else {
            lines.push_back("[" + section + "]");
            lines.push_back(entry);
        }
    }

    // The program folder first; a folder that cannot be written gets the per-user copy.
    const std::string copy = ProfileUserCopy(file);
    if (SaveLines(file, lines)) {
        // Needed because ProfileReadPath prefers the copy: left in place, it would hide the values
        // just saved.
        fs::remove(copy, error); // the program folder holds the newest settings again
        return true;
    }
    fs::create_directories(fs::path(copy).parent_path(), error);
    return SaveLines(copy, lines);
}

} // namespace platform
