/*
 * Checks that values survive the trip through an INI file and that file paths split alike for both
 * slash styles. Each fixture test gets a fresh temporary folder, where profile_ works on the file
 * and section picked by its Path, Name and Section. Values travel in a ProfileValue variant, and
 * the kind it holds on entry to loadData decides how the text is parsed, so callers must set it
 * first. Two tests also write or read the raw file themselves, which pins the text format and not
 * just the round trip.
 */
#include "adjust/profile/clsCmcProfileIO.h"

#include "platform/ProgramPath.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

class clsCmcProfileIOTest : public testing::Test {
protected:
    void SetUp() override
    {
        // When the folder cannot be made, ASSERT_TRUE leaves SetUp and gtest skips the test body,
        // so no test runs with an unset Path.
        ASSERT_TRUE(dir_.isValid());
        ::setenv("XDG_CONFIG_HOME", (dir_.path().toStdString() + "/config").c_str(), 1);
        // Path carries its own trailing slash, the same form that SetCurrentPath and SetFullPath
        // leave behind.
        profile_.Path = dir_.path().toStdString() + "/";
        profile_.Name = "KlonraADJ.rs";
        profile_.Section = "OPTION";
    }
    void TearDown() override { ::unsetenv("XDG_CONFIG_HOME"); }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // loadData opens it. Binary mode keeps each \r\n as given.
    void WriteFile(const std::string& text) { std::ofstream(profile_.GetMyProfile(), std::ios::binary) << text; }
    std::string ReadFile() const
    {
        std::ifstream in(profile_.GetMyProfile(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    QTemporaryDir dir_;
    clsCmcProfileIO profile_;
};

TEST_F(clsCmcProfileIOTest, SavedValuesAndTheirTextForms)
{
    struct Case {
        const char* key;
        ProfileValue value;
        const char* text;
    } cases[] = {
        {"Int16", std::int16_t{-12}, "-12"},
        {"Int32", std::int32_t{70000}, "70000"},
        {"Byte", std::uint8_t{200}, "200"},
        {"Double", 2.5, "2.5"},
        {"Currency", ProfileCurrency{12345}, "1.2345"},
        {"Text", std::string("COM port"), "COM port"},
        {"True", true, "1"},
        {"False", false, "0"},
        {"Date", ProfileDateTime{2026, 12, 17, 4, 5, 6}, "2026.12.17-04:05:06"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(profile_.saveData(c.key, c.value));
        ProfileValue back = c.value;
        // Blanks the value but keeps its kind, since loadData parses by kind. Int16, for example,
        // restarts from 0 and has to come back as -12.
        back = std::visit([](auto v) -> ProfileValue { return decltype(v){}; }, c.value);
        ASSERT_TRUE(profile_.loadData(c.key, back));
        EXPECT_EQ(back, c.value);
    }
    const std::string file = ReadFile();
    // Including the \r\n in the search pins the end of the value: Currency 12345 must be written
    // as exactly 1.2345, four implied decimals, with nothing after it.
    for (const Case& c : cases)
        EXPECT_NE(file.find(std::string(c.key) + "=" + c.text + "\r\n"), std::string::npos) << c.key;
    EXPECT_FALSE(profile_.saveData("Nothing", std::monostate{}));
    EXPECT_EQ(ReadFile().find("Nothing"), std::string::npos);
}

TEST_F(clsCmcProfileIOTest, LoadingRules)
{
    WriteFile("[OPTION]\r\nYes=yes\r\nMinus=-1\r\nZero=0\r\nPadded=5  \r\nLetters=abc\r\nHuge=70000\r\n"
              "ShortDate=2026.12.17-04:05\r\nNotANumber=nan\r\nInfinite=inf\r\nLong=" +
              std::string(300, 'x') + "\r\n");
    // A failed load leaves the caller's value alone: 70000 does not fit an Int16, so 7 stays.
    // Success does not prove that a value was read, though. An absent key without a default
    // returns true and keeps 9, and a date without seconds returns true and keeps the start date.
    struct Case {
        const char* key;
        ProfileValue start;
        std::optional<ProfileValue> defaultValue;
        bool ok;
        ProfileValue result;
    } cases[] = {
        {"Absent", std::int32_t{0}, ProfileValue{std::int32_t{1}}, true, std::int32_t{1}},
        {"Absent", std::int32_t{9}, std::nullopt, true, std::int32_t{9}},
        {"Absent", std::string("kept"), ProfileValue{std::string()}, false, std::string("kept")},
        {"Yes", false, std::nullopt, true, true},
        {"Minus", false, std::nullopt, true, true},
        {"Zero", true, std::nullopt, true, false},
        {"Padded", std::int16_t{0}, std::nullopt, true, std::int16_t{5}},
        {"Letters", std::int32_t{7}, std::nullopt, false, std::int32_t{7}},
        {"Huge", std::int16_t{7}, std::nullopt, false, std::int16_t{7}}, // out of range: no overflow
        {"Huge", std::int32_t{7}, std::nullopt, true, std::int32_t{70000}},
        {"ShortDate", ProfileDateTime{2000, 1, 1, 0, 0, 0}, std::nullopt, true, ProfileDateTime{2000, 1, 1, 0, 0, 0}},
        {"Padded", std::int32_t{1}, ProfileValue{std::string("5")}, false, std::int32_t{1}}, // default of another kind
        {"Padded", std::monostate{}, std::nullopt, false, std::monostate{}},
        {"NotANumber", std::int32_t{7}, std::nullopt, false, std::int32_t{7}},
        {"Infinite", 1.5, std::nullopt, false, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ProfileValue value = c.start;
        EXPECT_EQ(profile_.loadData(c.key, value, c.defaultValue), c.ok);
        EXPECT_EQ(value, c.result);
    }
    ProfileValue text = std::string();
    ASSERT_TRUE(profile_.loadData("Long", text));
    // Long text is cut, not refused: the 300 characters in the file load successfully as 254.
    EXPECT_EQ(std::get<std::string>(text).size(), 254u);
}

TEST_F(clsCmcProfileIOTest, SectionsAreKeptApart)
{
    profile_.Section = "Klonra ADJ Rev.1.0";
    ASSERT_TRUE(profile_.saveData("ComPort", std::int16_t{2}));
    profile_.Section = "OPTION";
    ASSERT_TRUE(profile_.saveData("ComPort", std::int16_t{3}));
    // The port was saved as Int16 but is read as Int32, because the file holds only text. The
    // lower-case key shows that key lookup ignores case.
    ProfileValue port = std::int32_t{0};
    ASSERT_TRUE(profile_.loadData("comport", port));
    EXPECT_EQ(port, ProfileValue{std::int32_t{3}});
}

TEST_F(clsCmcProfileIOTest, TextThatWouldAddLinesIsRefused)
{
    EXPECT_FALSE(profile_.saveData("RecentFileName(0)", std::string("/tmp/a.stl\n[OPTION]\nComPort=9")));
    ProfileValue port = std::int32_t{1};
    // The key is absent and has no default, so the load succeeds and keeps 1. A 9 here would mean
    // that the refused text had reached the file as lines of its own.
    EXPECT_TRUE(profile_.loadData("ComPort", port));
    EXPECT_EQ(port, ProfileValue{std::int32_t{1}});
}

TEST(clsCmcProfileIO, PathsAndNames)
{
    clsCmcProfileIO profile;
    EXPECT_EQ(profile.Name, "Profile.INI");
    profile.SetCurrentPath();
    EXPECT_EQ(profile.Path, platform::ProgramFolder() + "/");
    EXPECT_EQ(profile.GetMyProfile(), platform::ProgramFolder() + "/Profile.INI");
    profile.SetFullPath("/etc/klonra/KlonraXU48.ini");
    EXPECT_EQ(profile.Path, "/etc/klonra/");
    EXPECT_EQ(profile.Name, "KlonraXU48.ini");
    // For a file in the root folder the slash is the whole folder, so Path must stay "/" and not
    // become empty.
    profile.SetFullPath("/a.ini");
    EXPECT_EQ(profile.Path, "/");

    // GetPathName returns the folder without a trailing slash and turns backslashes into slashes.
    // With no slash at all, as in C:a.ini, the drive is dropped and the program folder is used.
    struct Case {
        const char* path;
        const char* file;
        std::string folder;
    } cases[] = {
        {"C:\\dir\\a.ini", "a.ini", "C:/dir"},         {"C:a.ini", "a.ini", platform::ProgramFolder()},
        {"C:/dir/a.ini", "a.ini", "C:/dir"},           {"C:\\a.ini", "a.ini", "C:"},
        {"a.ini", "a.ini", platform::ProgramFolder()}, {"/home/tech/a.ini", "a.ini", "/home/tech"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(clsCmcProfileIO::GetFileName(c.path), c.file);
        EXPECT_EQ(clsCmcProfileIO::GetPathName(c.path), c.folder);
    }
    // The explicit length 5 is needed because a string built from the bare literal would already
    // end at the NUL.
    EXPECT_EQ(clsCmcProfileIO::StripTerminator(std::string("ab\0cd", 5)), "ab");
    EXPECT_EQ(clsCmcProfileIO::UCase16("abc"), "abc");
}

} // namespace
