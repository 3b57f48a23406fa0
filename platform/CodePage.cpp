/*
 * Decides which code page the process uses and tells which bytes start a two-byte character in it.
 * The choice is read from the locale environment on first need, then kept in an atomic that
 * SetSystemCodePage can overwrite.
 */
#include "platform/CodePage.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

std::atomic<int> g_codePage{-1}; // -1: not decided yet

const char* LocaleFromEnvironment()
{
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable set to nothing counts as unset, so the next name is tried.
        if (value != nullptr && *value != '\0')
            return value;
    }
    return "C";
}

} // namespace

CodePage CodePageOfLocale(std::string_view locale)
{
    const auto dot = locale.find('.');
    if (dot == std::string_view::npos)
        return CodePage::SingleByte;
    std::string charset(locale.substr(dot + 1));
    charset = charset.substr(0, charset.find('@'));
    std::string key;
    // Dropping separators and case lets one key cover several spellings: "Shift_JIS" and
    // "shift-jis" both become "SHIFTJIS".
    for (char c : charset) {
        if (c != '-' && c != '_')
            key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (key == "UTF8")
        return CodePage::Utf8;
    if (key == "SJIS" || key == "SHIFTJIS" || key == "CP932" || key == "WINDOWS31J" || key == "MSKANJI")
        return CodePage::Cp932;
    return CodePage::SingleByte;
}

CodePage SystemCodePage()
{
    int value = g_codePage.load();
    if (value < 0) {
        value = static_cast<int>(CodePageOfLocale(LocaleFromEnvironment()));
        g_codePage = value;
    }
    return static_cast<CodePage>(value);
}

void SetSystemCodePage(CodePage codePage)
{
    g_codePage = static_cast<int>(codePage);
}

bool IsLeadByte(CodePage codePage, std::uint8_t byte)
{
    if (codePage != CodePage::Cp932)
        return false;
    // The gap 0xA0..0xDF is left out because the single-byte half-width katakana lie there.
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool IsLeadByte(std::uint8_t byte)
{
    return IsLeadByte(SystemCodePage(), byte);
}

} // namespace platform
