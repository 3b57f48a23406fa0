/*
 * Runs the registry store against a real file in a temporary config folder and checks both what
 * the store answers and the exact bytes on disk. Each test builds its store after the fixture has
 * pointed XDG_CONFIG_HOME at that folder, opens a key, and then reads or writes values of that
 * key. Written values are checked through Flush and a second store on the same root, so that the
 * answer must come from the file. The later tests put broken, unreadable or write-protected files
 * in place and check that opening or flushing fails while the old bytes remain.
 */
#include "platform/RegistryStore.h"
#include "tests/support/PlainUser.h"

#include <QTemporaryDir>
#include "tests/support/ReadFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using platform::RegistryStore;

constexpr const char* kRoot = "Software\\Ovek\\Klonra";

using testsupport::ReadAll;

// Gives each test its own config folder through the process environment. Only the temporary folder
// exists after SetUp; the config folder and the file appear when a test calls Write or the store
// flushes.
class RegistryStoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        config_ = dir_.path().toStdString() + "/config";
        ::setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
        file_ = config_ + "/Ovek/Klonra.conf";
    }
    // Runs even when an assertion ended the test body early, so the folder's path does not leak
    // into later tests.
    void TearDown() override { ::unsetenv("XDG_CONFIG_HOME"); }
    void Write(const std::string& text)
    {
        // The store's folder is not there yet, and an ofstream creates no folders. Binary mode
        // keeps the line ends and odd bytes of the text exactly as given.
        fs::create_directories(fs::path(file_).parent_path());
        std::ofstream(file_, std::ios::binary) << text;
    }

    QTemporaryDir dir_;
    std::string config_;
    std::string file_;
};

TEST_F(RegistryStoreTest, TheKeyLivesInOneFileUnderTheConfigFolder)
{
    EXPECT_EQ(RegistryStore(kRoot).FilePath(), file_);
    // The last part of the key path names the file and the part before it the folder; the leading
    // "Software" does not appear.
    EXPECT_EQ(RegistryStore::FileFor("Software\\Ovek\\KlonraADJ"), config_ + "/Ovek/KlonraADJ.conf");
    EXPECT_EQ(RegistryStore::FileFor("Software\\..\\Klonra"), config_ + "/Klonra.conf") << "stays in the folder";
    // Copied into a string because the setenv calls below may invalidate the memory that getenv
    // returned.
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    ::setenv("HOME", "/home/tech", 1);
    ::setenv("XDG_CONFIG_HOME", "relative", 1); // ignored, as the XDG rule says
    EXPECT_EQ(RegistryStore::FileFor(kRoot), "/home/tech/.config/Ovek/Klonra.conf");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(RegistryStore::FileFor(kRoot), "/home/tech/.config/Ovek/Klonra.conf");
    ::setenv("HOME", home.c_str(), 1);
}

TEST_F(RegistryStoreTest, ValuesKeepTheirTypesAndTextThroughTheFile)
{
    // Has one of each kind of awkward character. In the file, backslash and quote gain a
    // backslash, CR and LF become \r and \n, and tab, 0x7F and 0x01 become \x09, \x7f and \x01,
    // while the UTF-8 bytes C3 A9 pass unchanged.
    const std::string awkward = "C:\\\"radios\"\r\nline\ttab\x7f\x01 caf\xc3\xa9";
    {
        RegistryStore store(kRoot);
        ASSERT_TRUE(store.OpenKey(std::string(kRoot) + "\\Global"));
        ASSERT_TRUE(store.WriteDword("BBT", 753951));
        // The 32-bit pattern of -8, which must come back with its top bit intact.
        ASSERT_TRUE(store.WriteDword("Left", 0xfffffff8u));
        ASSERT_TRUE(store.OpenKey(std::string(kRoot) + "\\Recent File List"));
        ASSERT_TRUE(store.WriteString("Recent0", awkward));
        ASSERT_TRUE(store.WriteString("Recent1", ""));
        ASSERT_TRUE(store.OpenKey(std::string(kRoot) + "\\GLOBAL")); // the same key
        ASSERT_TRUE(store.WriteDword("bbt", 1));                     // the same value
        ASSERT_TRUE(store.Flush());
    }
    // Keys and values match without regard to case but keep their first spelling: "bbt" under
    // GLOBAL replaced 753951 by 1, and the file still says "BBT" under [Global]. Numbers are
    // padded to eight hex digits.
    EXPECT_EQ(ReadAll(file_),
              "; Software\\Ovek\\Klonra: one [section] per subkey; values \"Name\"=dword:<hex> or \"Name\"=\"text\"\r\n"
              "\r\n[Global]\r\n\"BBT\"=dword:00000001\r\n\"Left\"=dword:fffffff8\r\n"
              "\r\n[Recent File List]\r\n"
              "\"Recent0\"=\"C:\\\\\\\"radios\\\"\\r\\nline\\x09tab\\x7f\\x01 caf\xc3\xa9\"\r\n"
              "\"Recent1\"=\"\"\r\n");

    // A new store has nothing in memory from the writes above, so these reads prove that the file
    // can be parsed back.
    RegistryStore store(kRoot);
    ASSERT_TRUE(store.OpenKeyReadOnly(std::string(kRoot) + "\\Recent File List"));
    EXPECT_EQ(store.ReadString("RECENT0"), awkward);
    EXPECT_EQ(store.ReadString("Recent1"), "");
    EXPECT_FALSE(store.WriteString("Recent1", "x")) << "opened read-only";
    ASSERT_TRUE(store.OpenKeyReadOnly(std::string(kRoot) + "\\Global"));
    EXPECT_EQ(store.ReadDword("BBT"), 1u);
    EXPECT_EQ(store.ReadDword("Left"), 0xfffffff8u);
}

TEST_F(RegistryStoreTest, MissingValuesKeysAndOtherTypesFailToRead)
{
    // Bare LF line ends and a single hex digit are accepted, although the store itself writes CRLF
    // and eight digits.
    Write("[Global]\n\"ComPort\"=dword:3\n\"Name\"=\"3\"\n");
    RegistryStore store(kRoot);
    EXPECT_FALSE(store.ReadDword("ComPort")) << "no key open";
    EXPECT_FALSE(store.WriteDword("ComPort", 1)) << "no key open";
    ASSERT_TRUE(store.OpenKeyReadOnly(std::string(kRoot) + "\\Global"));
    EXPECT_EQ(store.ReadDword("ComPort"), 3u);
    // No conversion between types: a number does not read as text, nor the text "3" as a number.
    EXPECT_FALSE(store.ReadString("ComPort"));
    EXPECT_FALSE(store.ReadDword("Name"));
    EXPECT_FALSE(store.ReadDword("Missing"));
    store.CloseKey();
    EXPECT_FALSE(store.ReadDword("ComPort"));

    // In order: a subkey that is not there, another root, the root's name run on without a
    // separator, an empty subkey name, and an empty name in the middle of the path.
    for (const std::string& path :
         {std::string(kRoot) + "\\Setup", std::string("Software\\Ovek\\Other\\Global"), std::string(kRoot) + "Global",
          std::string(kRoot) + "\\", std::string(kRoot) + "\\a\\\\b"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(store.OpenKeyReadOnly(path));
        EXPECT_FALSE(store.ReadDword("ComPort")) << "a failed open leaves no key open";
    }
    EXPECT_FALSE(store.OpenKey("Software\\Ovek\\Other\\Global")) << "outside the root";
    EXPECT_FALSE(store.OpenKey(std::string(kRoot) + "\\Bad\nName")) << "would add lines to the file";
    // The root opens although the file holds no values outside [Global].
    EXPECT_TRUE(store.OpenKeyReadOnly(kRoot));

    // A read-only open of a missing key creates nothing, not even when the store is written.
    ASSERT_TRUE(store.OpenKey(std::string(kRoot) + "\\View Option"));
    // The loop above tried to open Setup on this same store, so a key created by that attempt
    // would reach the file now.
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(RegistryStore(kRoot).OpenKeyReadOnly(std::string(kRoot) + "\\Setup"), false);
    EXPECT_EQ(ReadAll(file_).find("Setup"), std::string::npos);
}

TEST_F(RegistryStoreTest, ReadsAHandEditedWindowsFileAndKeepsWhatItDoesNotKnow)
{
    // Mixes what hand editing may leave: a byte order mark, a comment, a root value before the
    // first section, stray spaces, upper-case DWORD and hex digits, and a second [global] section
    // in other case. The two sections count as one key, so ComPort is first 0xA and then 0xB,
    // which is 11.
    Write("\xEF\xBB\xBF; settings\r\n\"Root\"=dword:7\r\n\r\n  [Global]  \r\n \"ComPort\" = DWORD:0000000A \r\n"
          "[Maker]\r\n\"MakerWord\"=\"tug\\\"boat\"\r\n[global]\r\n\"ComPort\"=dword:B\r\n");
    RegistryStore store(kRoot);
    ASSERT_TRUE(store.OpenKey(kRoot));
    EXPECT_EQ(store.ReadDword("Root"), 7u);
    ASSERT_TRUE(store.OpenKeyReadOnly(std::string(kRoot) + "\\Global"));
    EXPECT_EQ(store.ReadDword("ComPort"), 11u) << "a value given twice takes the later one";
    ASSERT_TRUE(store.OpenKey(std::string(kRoot) + "\\Global"));
    ASSERT_TRUE(store.WriteDword("ComSpeedHigh", 1));
    ASSERT_TRUE(store.Flush());

    // The store above wrote only ComSpeedHigh. Root, Maker and ComPort must still be there, since
    // a flush rewrites the file with the keys it had read.
    RegistryStore again(kRoot);
    ASSERT_TRUE(again.OpenKeyReadOnly(kRoot));
    EXPECT_EQ(again.ReadDword("Root"), 7u);
    ASSERT_TRUE(again.OpenKeyReadOnly(std::string(kRoot) + "\\Maker"));
    EXPECT_EQ(again.ReadString("MakerWord"), "tug\"boat");
    ASSERT_TRUE(again.OpenKeyReadOnly(std::string(kRoot) + "\\Global"));
    EXPECT_EQ(again.ReadDword("ComPort"), 11u);
    EXPECT_EQ(again.ReadDword("ComSpeedHigh"), 1u);
}

TEST_F(RegistryStoreTest, ACorruptFileReadsAsNoKeyAndIsLeftAlone)
{
    // One bad line spoils the whole file: the first text has a valid ComPort before its bad line,
    // yet Global must not open. The last text is built with a length because it starts with a NUL.
    const std::string corrupt[] = {
        "[Global]\n\"ComPort\"=dword:1\nComPort=1\n", // not a value line
        "[Global]\n\"ComPort\"=dword:zz\n",           // not hex
        "[Global]\n\"ComPort\"=dword:\n",
        "[Global]\n\"ComPort\"=dword:000000001\n", // more than 32 bits of digits
        "[Global]\n\"ComPort\"=dword:-1\n",
        "[Global]\n\"ComPort\"=1\n",         // no type
        "[Global]\n\"ComPort\"=hex:01,00\n", // a type we do not keep
        "[Global]\n\"Name\"=\"open\n",       // no closing quote
        "[Global]\n\"Name\"=\"a\"b\"\n",     // text after the closing quote
        "[Global]\n\"Name\"=\"a\\q\"\n",     // unknown escape
        "[Global]\n\"Name\"=\"a\\x4\"\n",    // short byte escape
        "[Global]\n\"Name\"\n",              // no value
        "[Global\n\"ComPort\"=dword:1\n",
        "[]\n\"ComPort\"=dword:1\n",
        "[Global\\\\Sub]\n\"ComPort\"=dword:1\n",
        std::string("\x00\x01\x02", 3),
    };
    for (const std::string& text : corrupt) {
        SCOPED_TRACE(text);
        Write(text);
        {
            RegistryStore store(kRoot);
            EXPECT_FALSE(store.OpenKeyReadOnly(kRoot));
            EXPECT_FALSE(store.OpenKeyReadOnly(std::string(kRoot) + "\\Global"));
        }
        // Compared after the store's block has ended, so neither the failed opens nor the store's
        // destruction may touch the file.
        EXPECT_EQ(ReadAll(file_), text);
    }

    // Saving replaces it with the store's own keys.
    RegistryStore store(kRoot);
    // The file still holds the last corrupt text. Opening for writing succeeds where the read-only
    // open failed.
    ASSERT_TRUE(store.OpenKey(std::string(kRoot) + "\\Setup"));
    ASSERT_TRUE(store.WriteDword("ModelType", 1));
    ASSERT_TRUE(store.Flush());
    RegistryStore again(kRoot);
    EXPECT_FALSE(again.OpenKeyReadOnly(std::string(kRoot) + "\\Global"));
    ASSERT_TRUE(again.OpenKeyReadOnly(std::string(kRoot) + "\\Setup"));
    EXPECT_EQ(again.ReadDword("ModelType"), 1u);
}

TEST_F(RegistryStoreTest, AFileThatCannotBeReadIsNoKey)
{
    // Makes a folder named Klonra.conf. Removing it later leaves its parent, which the symbolic
    // link then needs.
    fs::create_directories(file_); // a folder in the file's place
    EXPECT_FALSE(RegistryStore(kRoot).OpenKeyReadOnly(kRoot));
    fs::remove(file_);
    // Reading from offset 0 of the process's own memory opens but fails (EIO): an I/O error.
    fs::create_symlink("/proc/self/mem", file_);
    EXPECT_FALSE(RegistryStore(kRoot).OpenKeyReadOnly(kRoot)) << "an empty read is not an empty key";
    fs::remove(file_);

    Write("[Global]\n\"ComPort\"=dword:3\n");
    // Root is not held back by permission bits, so the refusal below depends on this having
    // worked.
    const testsupport::PlainUser user(dir_.path().toStdString());
    ASSERT_TRUE(user.ok()) << user.error();
    fs::permissions(file_, fs::perms::owner_write);
    EXPECT_FALSE(RegistryStore(kRoot).OpenKeyReadOnly(std::string(kRoot) + "\\Global"));
    // With reading allowed again the same file opens, which shows that the permission alone caused
    // the failure.
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(RegistryStore(kRoot).OpenKeyReadOnly(std::string(kRoot) + "\\Global"));
}

TEST_F(RegistryStoreTest, AFailedFlushReportsAndLeavesTheOldFile)
{
    Write("[Global]\n\"ComPort\"=dword:3\n");
    const testsupport::PlainUser user(dir_.path().toStdString());
    ASSERT_TRUE(user.ok()) << user.error();
    RegistryStore store(kRoot);
    ASSERT_TRUE(store.OpenKey(std::string(kRoot) + "\\Global"));
    ASSERT_TRUE(store.WriteDword("ComPort", 4));
    const fs::path folder = fs::path(file_).parent_path();
    // The folder can be listed and entered but no entry can be added or replaced in it, while the
    // old file itself stays writable.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(store.Flush());
    // Restored at once, so that the temporary folder can be removed when the test ends.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(ReadAll(file_), "[Global]\n\"ComPort\"=dword:3\n");

    // A config folder that cannot be made: a file stands where it should be.
    ::setenv("XDG_CONFIG_HOME", file_.c_str(), 1);
    // The path now leads through a regular file, so no folder can be created below it. Opening the
    // key still succeeds; the trouble shows only at Flush.
    RegistryStore nowhere(kRoot);
    ASSERT_TRUE(nowhere.OpenKey(std::string(kRoot) + "\\Global"));
    EXPECT_FALSE(nowhere.Flush());
}

} // namespace
