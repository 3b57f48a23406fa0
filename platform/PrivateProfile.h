#pragma once
#include <string>

namespace platform {

// Settings files of the smaller programs, with the semantics of the platform's private-profile
// functions: "[section]" headers and "key=value" lines; section and key names match without
// regard to case; blanks around keys and values are not part of them; a value in matching
// quotes reads without them; other lines are kept as they are. Read with LF or CR LF line
// ends, written with CR LF, replaced safely.
//
// A file whose folder cannot be written (a program installed in a system folder) is written
// as a per-user copy under $XDG_CONFIG_HOME/Ovek/ (default ~/.config/Ovek/), and later reads
// take that copy, as the platform redirects writes under a protected folder.

// The value of the key (or the default when the key or the file is absent), cut to size - 1
// characters.
std::string GetPrivateProfileString(const std::string& section, const std::string& key, const std::string& defaultValue,
                                    const std::string& file, int size = 255);

// Stores the value under the key: in place when the key exists, at the end of its section
// when not, in a new section at the end of the file when the section is missing. False when
// the file cannot be written, or when the section, key or value holds a line break or NUL
// (it would inject lines into the file).
bool WritePrivateProfileString(const std::string& section, const std::string& key, const std::string& value,
                               const std::string& file);

// Where a settings file is read from (the per-user copy when one was written).
std::string ProfileReadPath(const std::string& file);
// The per-user copy of a settings file.
std::string ProfileUserCopy(const std::string& file);

} // namespace platform
