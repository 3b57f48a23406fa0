/*
 * Checks that saving a file either replaces it completely or leaves the old one as it was. Each
 * test saves into a fresh temporary folder and reads the bytes back; the failing cases first save
 * old contents, then take away folder access or limit the file size before saving again. Counting
 * the folder's entries shows whether a temporary file remains.
 */
#include "platform/SafeSave.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/PlainUser.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Binary mode and a copy of the whole stream buffer keep CR LF and NUL bytes, so comparisons are
// byte for byte.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class SafeSaveTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    fs::path Path(const char* name) const { return fs::path(dir_.path().toStdString()) / name; }

    QTemporaryDir dir_;
};

TEST_F(SafeSaveTest, WritesANewFileAndReplacesAnOldOne)
{
    const fs::path path = Path("image.qcl");
    ASSERT_TRUE(platform::SaveFileSafely(path.string(), "first\r\n").ok);
    EXPECT_EQ(ReadFile(path), "first\r\n");
    // The explicit length keeps the text after the NUL; built from the literal alone, the string
    // would end at "se".
    ASSERT_TRUE(platform::SaveFileSafely(path.string(), std::string("se\0cond", 7)).ok);
    EXPECT_EQ(ReadFile(path), std::string("se\0cond", 7));
    // One entry means that the save left no helper file beside the target.
    EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(SafeSaveTest, KeepsTheOldFileWhenTheFolderCannotBeWritten)
{
    // Only the folder refuses: the old file itself could be written over in place, which is
    // what a save must never fall back to.
    const fs::path path = Path("image.qcl");
    ASSERT_TRUE(platform::SaveFileSafely(path.string(), "old contents").ok);
    // Needed before the permissions are changed, because root could write to the folder regardless
    // of them.
    const testsupport::PlainUser user(dir_.path().toStdString());
    ASSERT_TRUE(user.ok()) << user.error();
    fs::permissions(path.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    const platform::SaveResult result = platform::SaveFileSafely(path.string(), "new contents");
    // Restored before any check, so a failing one cannot leave a folder that cannot be cleaned up.
    fs::permissions(path.parent_path(), fs::perms::owner_all);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(path.string()), std::string::npos);
    EXPECT_EQ(ReadFile(path), "old contents");
}

TEST_F(SafeSaveTest, KeepsTheOldFileWhenTheWriteFailsHalfWay)
{
    // A file-size limit makes the write fail part of the way through, as a full disk does,
    // and holds for root too. Small contents fail only when they are flushed.
    for (const std::size_t size : {std::size_t{65536}, std::size_t{6000}}) {
        SCOPED_TRACE(size);
        const fs::path path = Path("image.qcl");
        ASSERT_TRUE(platform::SaveFileSafely(path.string(), "old contents").ok);

        // Declared outside the block so that the limit is gone before the results are checked and
        // reported.
        platform::SaveResult result;
        {
            // Both sizes exceed 4096 bytes, so neither can be written in full. The old contents
            // were saved before the limit took hold.
            const testsupport::FileSizeLimit limit(4096);
            ASSERT_TRUE(limit.ok());
            result = platform::SaveFileSafely(path.string(), std::string(size, 'x'));
        }

        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.error.find(path.string()), std::string::npos);
        EXPECT_EQ(ReadFile(path), "old contents");
        EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator()), 1)
            << "the temporary file was left behind";
    }
}

TEST_F(SafeSaveTest, FailsWhenTheFolderDoesNotExist)
{
    // The missing folder must be reported, not created.
    const platform::SaveResult result = platform::SaveFileSafely(Path("nowhere/image.qcl").string(), "x");
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
}

TEST_F(SafeSaveTest, KeepsThePermissionsOfAnExistingFile)
{
    const fs::path path = Path("settings.ini");
    ASSERT_TRUE(platform::SaveFileSafely(path.string(), "a").ok);
    // Mode 0640 is unlikely to be what a newly created file gets, so a replacement that did not
    // copy the old file's mode would show up here.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(platform::SaveFileSafely(path.string(), "b").ok);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

} // namespace
