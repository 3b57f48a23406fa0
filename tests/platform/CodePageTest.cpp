/*
 * Checks how a locale name selects a code page, which bytes open a two-byte character, and how
 * text passes between byte strings and Qt strings. The conversions depend on a code page set for
 * the whole process, so that test puts back the one it found.
 */
#include "platform/CodePage.h"
#include "platform/QtText.h"

#include <gtest/gtest.h>

namespace {

using platform::CodePage;

TEST(CodePage, LocaleNamesGiveTheirCodePage)
{
    // The spelling of the encoding varies, and a suffix such as "@euro" is ignored. Encodings
    // other than UTF-8 and Shift JIS, eucJP among them, count as single-byte.
    struct Case {
        const char* locale;
        CodePage page;
    } cases[] = {
        {"C", CodePage::SingleByte},           {"POSIX", CodePage::SingleByte},
        {"C.UTF-8", CodePage::Utf8},           {"en_US.utf8", CodePage::Utf8},
        {"de_DE.UTF-8@euro", CodePage::Utf8},  {"ja_JP.SJIS", CodePage::Cp932},
        {"ja_JP.Shift_JIS", CodePage::Cp932},  {"ja_JP.CP932", CodePage::Cp932},
        {"ja_JP.eucJP", CodePage::SingleByte}, {"en_US.ISO-8859-1", CodePage::SingleByte},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(platform::CodePageOfLocale(c.locale), c.page);
    }
}

TEST(CodePage, LeadBytesExistOnlyInCp932)
{
    // The values sit on both sides of each edge of the lead ranges, 0x81 to 0x9F and 0xE0 to 0xFC.
    struct Case {
        int byte;
        bool lead;
    } cases[] = {{0x80, false}, {0x81, true}, {0x9F, true},  {0xA0, false}, {0xDF, false},
                 {0xE0, true},  {0xFC, true}, {0xFD, false}, {0x5C, false}, {0x41, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.byte);
        EXPECT_EQ(platform::IsLeadByte(CodePage::Cp932, static_cast<std::uint8_t>(c.byte)), c.lead);
        EXPECT_FALSE(platform::IsLeadByte(CodePage::Utf8, static_cast<std::uint8_t>(c.byte)));
        EXPECT_FALSE(platform::IsLeadByte(CodePage::SingleByte, static_cast<std::uint8_t>(c.byte)));
    }
}

TEST(CodePage, BytesBecomeQtStringsInTheSystemCodePage)
{
    const CodePage saved = platform::SystemCodePage();
    platform::SetSystemCodePage(CodePage::Utf8);
    // Each pair C3 A9 becomes one character, so five bytes give three characters.
    EXPECT_EQ(platform::ToQString("\xC3\xA9t\xC3\xA9"), QString::fromUtf8("\xC3\xA9t\xC3\xA9"));
    EXPECT_EQ(platform::FromQString(QStringLiteral("abc")), "abc");

    platform::SetSystemCodePage(CodePage::SingleByte);
    // Here a byte becomes the character of the same number, and back.
    EXPECT_EQ(platform::ToQString("\xE9"), QString(QChar(0xE9)));
    EXPECT_EQ(platform::FromQString(QString(QChar(0xE9))), "\xE9");
    platform::SetSystemCodePage(saved);
}

} // namespace
