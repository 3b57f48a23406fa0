#pragma once
#include <QString>
#include <string>
#include <string_view>

namespace platform {

// 8-bit text of the system code page to and from Qt strings. The only place where our byte
// strings become QString: everything else keeps bytes.
QString ToQString(std::string_view text);
std::string FromQString(const QString& text);

} // namespace platform
