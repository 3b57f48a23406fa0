#pragma once
#include <cstdint>
#include <string_view>

namespace platform {

// The system code page of 8-bit text. Only CP932 has double-byte characters; in UTF-8 the
// bytes of a multi-byte character are all >= 0x80 and never collide with ASCII syntax,
// so it counts as having no lead bytes.
enum class CodePage { SingleByte, Utf8, Cp932 };

// The code page of the process: set explicitly, or else taken from the locale's
// character set (LC_ALL, LC_CTYPE, LANG).
CodePage SystemCodePage();
void SetSystemCodePage(CodePage codePage);

// The code page a locale name such as "ja_JP.SJIS" or "C.UTF-8" stands for.
CodePage CodePageOfLocale(std::string_view locale);

// True when the byte starts a double-byte character in the system code page.
bool IsLeadByte(std::uint8_t byte);
bool IsLeadByte(CodePage codePage, std::uint8_t byte);

} // namespace platform
