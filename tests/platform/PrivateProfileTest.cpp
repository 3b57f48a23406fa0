/*
 * Runs the profile reader and writer on real files in a temporary folder and checks both the
 * values that reads return and the exact bytes that writes leave. The fixture points
 * XDG_CONFIG_HOME into the same folder, so the per-user copies made for folders that refuse files
 * land there and not in the user's own configuration. A test lays down a starting file, calls the
 * platform functions with its path, then reads back through them or raw. The variable belongs to
 * the whole process, so it is set before each test and removed after it.
 */
#include "platform/PrivateProfile.h"
#include "tests/support/PlainUser.h"

#include <QTemporaryDir>
#include "tests/support/ReadFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using testsupport::ReadAll;

class PrivateProfileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes the framework skip the test body, so no test runs with an
        // empty file_.
        ASSERT_TRUE(dir_.isValid());
        ::setenv("XDG_CONFIG_HOME", (dir_.path().toStdString() + "/config").c_str(), 1);
        file_ = dir_.path().toStdString() + "/Settings.ini";
    }
    void TearDown() override { ::unsetenv("XDG_CONFIG_HOME"); }
    // Replaces the whole file. The stream is a temporary, closed at the end of the statement, so
    // the text is on disk before the next call; binary mode keeps line ends as given.
    void Write(const std::string& text) { std::ofstream(file_, std::ios::binary) << text; }

    QTemporaryDir dir_;
    std::string file_;
};

TEST_F(PrivateProfileTest, ReadsAFileWrittenOnWindows)
{
    // [Other] stands first with its own ComPort=7, so a lookup that ignored sections would answer
    // 7 for OPTION instead of 3.
    Write("; comment\r\n[Other]\r\nComPort=7\r\n[option]\r\n  comport = 3 \r\nName=\"  quoted  \"\r\nEmpty=\r\n");
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"OPTION", "ComPort", "3"}, // names match without case; blanks are not part of key or value
        {"Other", "COMPORT", "7"},        {"OPTION", "Name", "  quoted  "},  {"OPTION", "Empty", ""},
        {"OPTION", "Missing", "default"}, {"Nowhere", "ComPort", "default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        // A key with nothing after the sign gives "", not the default. Quotes around a value are
        // removed, but the blanks inside them stay.
        EXPECT_EQ(platform::GetPrivateProfileString(c.section, c.key, "default", file_), c.value);
    }
    EXPECT_EQ(platform::GetPrivateProfileString("OPTION", "ComPort", "x", dir_.path().toStdString() + "/none.ini"),
              "x");
}

TEST_F(PrivateProfileTest, WritesInPlaceAtTheSectionEndOrInANewSection)
{
    // [Empty] and [Last] have no keys yet: a first key goes right below the header.
    Write("; keep me\n[OPTION]\nComPort=1\n\n[Empty]\n\n[Other]\nA=1\n[Last]\n");
    // The line takes the call's spelling of the key, while the header keeps the file's: ComPort=1
    // becomes COMPORT=4 under [OPTION].
    EXPECT_TRUE(platform::WritePrivateProfileString("option", "COMPORT", "4", file_));
    // A new key goes below the section's last key and above the blank line, so the gap before
    // [Empty] stays.
    EXPECT_TRUE(platform::WritePrivateProfileString("OPTION", "ComAutoRelease", "2", file_));
    EXPECT_TRUE(platform::WritePrivateProfileString("Empty", "First", "1", file_));
    EXPECT_TRUE(platform::WritePrivateProfileString("Last", "K", "2", file_));
    EXPECT_TRUE(platform::WritePrivateProfileString("New", "Key", "v", file_));
    // The file went in with bare \n; a write gives every line \r\n, the comment and blank lines
    // included.
    EXPECT_EQ(ReadAll(file_), "; keep me\r\n[OPTION]\r\nCOMPORT=4\r\nComAutoRelease=2\r\n\r\n[Empty]\r\nFirst=1\r\n\r\n"
                              "[Other]\r\nA=1\r\n[Last]\r\nK=2\r\n[New]\r\nKey=v\r\n");

    const std::string fresh = dir_.path().toStdString() + "/fresh.rs";
    EXPECT_TRUE(platform::WritePrivateProfileString("OPTION", "ComPort", "2", fresh));
    EXPECT_EQ(platform::GetPrivateProfileString("OPTION", "ComPort", "", fresh), "2");
}

TEST_F(PrivateProfileTest, TextWithALineBreakCannotAddLines)
{
    Write("[OPTION]\nComPort=1\n");
    // Written as it stands, this value would end its own line and add a second [OPTION] with
    // ComPort=9.
    EXPECT_FALSE(platform::WritePrivateProfileString("OPTION", "Recent", "a.stl\r\n[OPTION]\r\nComPort=9", file_));
    EXPECT_FALSE(platform::WritePrivateProfileString("OPTION", "Bad\nKey", "1", file_));
    // The \n line ends show that a refused write leaves the file untouched.
    EXPECT_EQ(ReadAll(file_), "[OPTION]\nComPort=1\n");
    EXPECT_EQ(platform::GetPrivateProfileString("OPTION", "ComPort", "", file_), "1");
}

TEST_F(PrivateProfileTest, LongValuesAreCutToTheBuffer)
{
    Write("[S]\nK=" + std::string(300, 'x') + "\n");
    // The size counts a closing null, as a C buffer does: 255 leaves 254 characters.
    EXPECT_EQ(platform::GetPrivateProfileString("S", "K", "", file_, 255), std::string(254, 'x'));
}

TEST_F(PrivateProfileTest, AFolderThatCannotBeWrittenGetsAPerUserCopy)
{
    // /proc/self refuses new files even to root: it stands for a protected program folder.
    const std::string protectedFile = "/proc/self/KlonraTest.rs";
    ASSERT_TRUE(platform::WritePrivateProfileString("OPTION", "ComPort", "3", protectedFile));
    const std::string copy = platform::ProfileUserCopy(protectedFile);
    EXPECT_EQ(copy, dir_.path().toStdString() + "/config/Ovek/KlonraTest.rs");
    EXPECT_TRUE(std::filesystem::exists(copy));
    EXPECT_EQ(platform::GetPrivateProfileString("OPTION", "ComPort", "1", protectedFile), "3");
    EXPECT_TRUE(platform::WritePrivateProfileString("OPTION", "ComAutoRelease", "2", protectedFile));
    EXPECT_EQ(platform::GetPrivateProfileString("OPTION", "ComPort", "1", protectedFile), "3")
        << "the copy keeps its keys";

    // Once the program folder takes the file again, the copy goes and the folder's file counts.
    Write("[OPTION]\nComPort=5\n");
    ::setenv("XDG_CONFIG_HOME", (dir_.path().toStdString() + "/config").c_str(), 1);
    std::filesystem::create_directories(dir_.path().toStdString() + "/config/Ovek");
    std::ofstream(platform::ProfileUserCopy(file_)) << "[OPTION]\nComPort=9\n";
    // While a copy exists it wins over the folder's file: 9, not 5.
    EXPECT_EQ(platform::GetPrivateProfileString("OPTION", "ComPort", "", file_), "9");
    EXPECT_TRUE(platform::WritePrivateProfileString("OPTION", "ComAutoRelease", "1", file_));
    EXPECT_FALSE(std::filesystem::exists(platform::ProfileUserCopy(file_)));
    // The copy's keys moved into the file with the write, so 9 outlives the copy and replaces the
    // file's 5.
    EXPECT_EQ(platform::GetPrivateProfileString("OPTION", "ComPort", "", file_), "9");
}

TEST_F(PrivateProfileTest, AFileThatCannotBeReadIsNotReplaced)
{
    // Permission bits do not stop root, so the refusal below needs an ordinary user.
    const testsupport::PlainUser user(dir_.path().toStdString());
    ASSERT_TRUE(user.ok()) << user.error();
    Write("[OPTION]\nComPort=3\nComAutoRelease=2\n");
    // Writing is still allowed, so a writer that took the unreadable file for an empty one would
    // lose ComAutoRelease.
    std::filesystem::permissions(file_, std::filesystem::perms::owner_write);
    EXPECT_FALSE(platform::WritePrivateProfileString("OPTION", "ComPort", "4", file_));
    std::filesystem::permissions(file_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(ReadAll(file_), "[OPTION]\nComPort=3\nComAutoRelease=2\n");
}

} // namespace
