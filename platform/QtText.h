#pragma once
#include <QString>
#include <string>
#include <string_view>

namespace platform {

// 8-bit text of the system code page to and from Qt strings. The only place where our byte
// strings become QString: everything else keeps bytes.
QString ToQString(std::string_view text);
std::string FromQString(const QString& text);

// File paths to and from Qt strings: bytes as the file system takes them (whatever the text
// code page), so a path Qt hands over opens, and a path of ours shows, as it is.
QString PathToQString(const std::string& path);
std::string PathFromQString(const QString& path);

} // namespace platform
