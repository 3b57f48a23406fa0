/*
 * Keeps a tree of named values in memory and maps it to one text file. The constructor derives the
 * file's path from the root key and parses the file into a flat list of keys, in which a nested
 * subkey is an entry with its full relative name. Opening a key selects the entry that later reads
 * and writes act on, so an open must come first, and OpenKey in particular before a write. Writes
 * change memory alone; Flush turns the list back into text that Parse accepts.
 */
#include "platform/RegistryStore.h"

#include "platform/SafeSave.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <QFile>

namespace platform {
namespace {

constexpr std::string_view kDwordPrefix = "dword:";

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// bytes from 0x80 up can be where char is signed.
bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trim(std::string_view text)
{
    const auto begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos)
        return {};
    // A non-blank exists here, so the last one is found too: for " ab " begin is 1, the last is 2
    // and the length is 2.
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// Empty parts are kept, so "a\\\\b" split at the backslash gives "a", "" and "b", and an empty
// text gives one empty part. ValidSubkey relies on this to refuse doubled, leading and trailing
// separators. The parts point into the given text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

// A subkey name below the root: components without line breaks, none of them empty.
bool ValidSubkey(std::string_view name)
{
    if (name.find_first_of("\r\n") != std::string_view::npos)
        return false;
    const auto parts = Split(name, '\\');
    return std::none_of(parts.begin(), parts.end(), [](std::string_view part) { return part.empty(); });
}

std::string ConfigHome()
{
    // The XDG rule: a relative XDG_CONFIG_HOME is to be ignored.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/')
        return xdg;
    // An unset or empty HOME gives /tmp/.config.
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr && *home != '\0' ? home : "/tmp") + "/.config";
}

// Escapes whatever could end the quoted text or its line early, so that a value with line breaks
// still takes one line of the file and Unquote gives back the same bytes. Bytes from 0x80 up pass
// unchanged, which keeps the text independent of its code page.
std::string Quote(std::string_view text)
{
    std::string quoted = "\"";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            quoted += '\\';
            quoted += c;
        } else if (c == '\r') {
            quoted += "\\r";
        } else if (c == '\n') {
            quoted += "\\n";
        } else if (byte < 0x20 || byte == 0x7f) {
            // Holds a backslash, "x", two digits and the closing NUL: byte 0x01 becomes \x01.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

// Reads a quoted text at the start of rest and moves rest past it.
std::optional<std::string> Unquote(std::string_view& rest)
{
    if (rest.empty() || rest.front() != '"')
        return std::nullopt;
    std::string text;
    for (std::size_t i = 1; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '"') {
            // The index counts from the opening quote: in "ab"=1 the closing quote is at 3, so
            // four characters go and =1 remains. On failure rest is left as it was.
            rest.remove_prefix(i + 1);
            return text;
        }
        if (c != '\\') {
            text += c;
            continue;
        }
        // A backslash as the last character has nothing to escape.
        if (++i == rest.size())
            return std::nullopt;
        switch (rest[i]) {
        case '\\':
            text += '\\';
            break;
        case '"':
            text += '"';
            break;
        case 'r':
            text += '\r';
            break;
        case 'n':
            text += '\n';
            break;
        case 'x': {
            unsigned byte = 0;
            const char* digits = rest.data() + i + 1;
            // Both digits must be present and consumed: for "4g" the conversion stops after one
            // character, and the text is refused.
            if (rest.size() - i - 1 < 2 || std::from_chars(digits, digits + 2, byte, 16).ptr != digits + 2)
                return std::nullopt;
            text += static_cast<char>(byte);
            // Skips the two digits; the loop's own step passes the "x".
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return std::nullopt; // no closing quote
}

std::optional<std::uint32_t> ParseDword(std::string_view text)
{
    // Text equal to the bare prefix is refused here, so at least one character is left for the
    // front() call below.
    if (text.size() <= kDwordPrefix.size() || !SameName(text.substr(0, kDwordPrefix.size()), kDwordPrefix))
        return std::nullopt;
    text.remove_prefix(kDwordPrefix.size());
    std::uint32_t value = 0;
    // At most eight hex digits fit 32 bits, so the conversion cannot overflow. It must also reach
    // the end of the text: "1g" is refused, not read as 1.
    if (text.size() > 8 || !std::isxdigit(static_cast<unsigned char>(text.front())) ||
        std::from_chars(text.data(), text.data() + text.size(), value, 16).ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

// root_ is declared before file_, so it is already set when FileFor reads it; the parameter itself
// has been moved from by then.
RegistryStore::RegistryStore(std::string rootPath) : root_(std::move(rootPath)), file_(FileFor(root_))
{
    // The root entry must exist before parsing, as Parse puts values that precede any section into
    // keys_.front().
    keys_.push_back(Key{});
    QFile in(QFile::decodeName(QByteArray::fromStdString(file_)));
    if (!in.open(QIODevice::ReadOnly))
        return;
    const QByteArray text = in.readAll();
    // A read error (a folder in the file's place, an I/O error) gives no key, never part of one.
    if (in.error() != QFileDevice::NoError ||
        !Parse(std::string_view(text.constData(), static_cast<std::size_t>(text.size()))))
        keys_.assign(1, Key{});
    else
        exists_ = true;
}

std::string RegistryStore::FileFor(std::string_view rootPath)
{
    std::vector<std::string_view> parts = Split(rootPath, '\\');
    // "Software" is dropped as a leading component when more follows: Software\A\B gives A/B.conf
    // below the config folder, while a lone "Software" gives Software.conf.
    if (parts.size() > 1 && SameName(parts.front(), "Software"))
        parts.erase(parts.begin());
    std::string path = ConfigHome();
    for (std::string_view part : parts) {
        if (!part.empty() && part != "." && part != "..") // stay inside the config folder
            path += "/" + std::string(part);
    }
    return path + ".conf";
}

// Stops at the first line it cannot accept and returns false. Keys read up to then are still in
// keys_, so the caller has to discard them.
bool RegistryStore::Parse(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF")) // a byte-order mark, as Windows editors write
        text.remove_prefix(3);
    // The pointer stays usable although keys_ can grow: each growth happens in the section branch,
    // which points it at the new entry at once.
    Key* key = &keys_.front();
    for (std::string_view line : Split(text, '\n')) {
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        line = Trim(line);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            if (line.size() < 2 || line.back() != ']')
                return false;
            const std::string_view name = line.substr(1, line.size() - 2);
            if (!ValidSubkey(name))
                return false;
            // A section that appears twice, in whatever case, continues the earlier entry, so
            // there is one entry per name.
            key = FindKey(name);
            if (key == nullptr)
                key = &keys_.emplace_back(Key{std::string(name), {}});
            continue;
        }
        std::string_view rest = line;
        // Moves rest past the quoted name, so an "=" inside the name is not taken for the
        // separator.
        const std::optional<std::string> name = Unquote(rest);
        rest = Trim(rest);
        if (!name || rest.empty() || rest.front() != '=')
            return false;
        rest = Trim(rest.substr(1));
        Value value;
        if (!rest.empty() && rest.front() == '"') {
            std::optional<std::string> string = Unquote(rest);
            // Text after the closing quote makes the whole file invalid, even a comment.
            if (!string || !rest.empty())
                return false;
            value = std::move(*string);
        } else if (const std::optional<std::uint32_t> dword = ParseDword(rest)) {
            value = *dword;
        } else {
            return false;
        }
        // A name given twice takes the later value, as an import of the file would.
        auto same = std::find_if(key->values.begin(), key->values.end(),
                                 [&](const NamedValue& v) { return SameName(v.name, *name); });
        if (same != key->values.end())
            same->value = std::move(value);
        else
            key->values.push_back(NamedValue{*name, std::move(value)});
    }
    return true;
}

// Turns a full path into the name used in keys_: the root gives an empty string, Root\Sub gives
// "Sub", and a path outside the root gives nullopt.
std::optional<std::string> RegistryStore::SubkeyName(std::string_view path) const
{
    if (path.size() == root_.size() && SameName(path, root_))
        return std::string();
    // The separator check keeps a sibling out: with root Software\A, the path Software\AB\C
    // matches the prefix but has "B" where the backslash belongs. The length check refuses a path
    // that ends right after the separator.
    if (path.size() <= root_.size() + 1 || !SameName(path.substr(0, root_.size()), root_) || path[root_.size()] != '\\')
        return std::nullopt;
    const std::string_view name = path.substr(root_.size() + 1);
    if (!ValidSubkey(name))
        return std::nullopt;
    return std::string(name);
}

// The pointer holds until keys_ next grows, which is why current_ stores an index instead.
RegistryStore::Key* RegistryStore::FindKey(std::string_view name)
{
    const auto key = std::find_if(keys_.begin(), keys_.end(), [&](const Key& k) { return SameName(k.name, name); });
    return key == keys_.end() ? nullptr : &*key;
}

bool RegistryStore::OpenKeyReadOnly(std::string_view path)
{
    // Cleared first, so a failed open leaves no current key and later reads find nothing.
    current_.reset();
    const std::optional<std::string> name = SubkeyName(path);
    const Key* key = name && exists_ ? FindKey(*name) : nullptr;
    if (key == nullptr)
        return false;
    current_ = static_cast<std::size_t>(key - keys_.data());
    writable_ = false;
    return true;
}

bool RegistryStore::OpenKey(std::string_view path)
{
    current_.reset();
    const std::optional<std::string> name = SubkeyName(path);
    if (!name)
        return false;
    if (!exists_)
        keys_.assign(1, Key{});
    // Creating a subkey brings the root into existence as well, so the root can be opened
    // read-only afterwards, before any Flush.
    exists_ = true;
    const Key* key = FindKey(*name);
    // Parents get no entry of their own: creating Sub\Deeper does not make Sub openable.
    if (key == nullptr)
        key = &keys_.emplace_back(Key{*name, {}});
    current_ = static_cast<std::size_t>(key - keys_.data());
    writable_ = true;
    return true;
}

const RegistryStore::Value* RegistryStore::Find(std::string_view name) const
{
    if (!current_)
        return nullptr;
    const std::vector<NamedValue>& values = keys_[*current_].values;
    const auto value =
        std::find_if(values.begin(), values.end(), [&](const NamedValue& v) { return SameName(v.name, name); });
    return value == values.end() ? nullptr : &value->value;
}

std::optional<std::uint32_t> RegistryStore::ReadDword(std::string_view name) const
{
    const Value* value = Find(name);
    // Types are not converted: a string "10" reads as absent here.
    if (value == nullptr || !std::holds_alternative<std::uint32_t>(*value))
        return std::nullopt;
    return std::get<std::uint32_t>(*value);
}

std::optional<std::string> RegistryStore::ReadString(std::string_view name) const
{
    const Value* value = Find(name);
    if (value == nullptr || !std::holds_alternative<std::string>(*value))
        return std::nullopt;
    return std::get<std::string>(*value);
}

// An existing value keeps its place and the spelling of its name, but may change type. A new one
// goes to the end, which is also its order in the file.
bool RegistryStore::Write(std::string_view name, Value value)
{
    if (!current_ || !writable_)
        return false;
    std::vector<NamedValue>& values = keys_[*current_].values;
    const auto same =
        std::find_if(values.begin(), values.end(), [&](const NamedValue& v) { return SameName(v.name, name); });
    if (same != values.end())
        same->value = std::move(value);
    else
        values.push_back(NamedValue{std::string(name), std::move(value)});
    return true;
}

bool RegistryStore::WriteDword(std::string_view name, std::uint32_t value)
{
    return Write(name, value);
}

bool RegistryStore::WriteString(std::string_view name, std::string_view value)
{
    return Write(name, std::string(value));
}

bool RegistryStore::Flush()
{
    // The leading ";" makes Parse skip this line when the file is read again.
    std::string text =
        "; " + root_ + ": one [section] per subkey; values \"Name\"=dword:<hex> or \"Name\"=\"text\"\r\n";
    // The root is the first entry and gets no header. Its values must come before the first
    // section, or Parse would assign them to a subkey.
    for (const Key& key : keys_) {
        if (!key.name.empty())
            text += "\r\n[" + key.name + "]\r\n";
        for (const NamedValue& v : key.values) {
            text += Quote(v.name) + "=";
            if (const auto* dword = std::get_if<std::uint32_t>(&v.value)) {
                char hex[9];
                // Eight digits and the NUL fill the buffer: 10 is written as 0000000a.
                std::snprintf(hex, sizeof hex, "%08x", *dword);
                text += std::string(kDwordPrefix) + hex;
            } else {
                text += Quote(std::get<std::string>(v.value));
            }
            text += "\r\n";
        }
    }
    std::error_code error;
    // The error is not examined, since a folder that could not be made shows up as a failed save
    // below.
    std::filesystem::create_directories(std::filesystem::path(file_).parent_path(), error);
    return SaveFileSafely(file_, text).ok;
}

} // namespace platform
