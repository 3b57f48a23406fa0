// Data files of the XU-48 image: what is written, what is read back, and every way a file is
// refused, with the old file kept when a save fails.
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ReadFile.h"
#include "unit48/Rig_Table.h"
#include "unit48/clsRig_Master.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

using namespace xu48;

using testsupport::ReadAll;

// An image with a different value in every word, so a misplaced line shows.
clsRig_Master Sample()
{
    clsRig_Master master;
    Rig_Table::Default_Image(master);
    // The loop starts at 2 so that the first word stays as Default_Image leaves it: FileLoad takes
    // a file only when its first line reads 00A8. From there each byte is 7 more than the one
    // before, modulo 256, so byte 2 is 14 (0E) and byte 3 is 21 (15).
    for (std::size_t i = 2; i < clsRig_Master::kImageSize; ++i)
        master.Edit_Image[i] = static_cast<std::uint8_t>(i * 7);
    return master;
}

std::string Lines(int count, const char* line = "1234")
{
    // The header counts as one of the lines, so the loop adds count - 1 more. Lines(249) has the
    // full length, as 249 words of two bytes make the 498 bytes of the image.
    std::string text = "00A8\r\n";
    for (int i = 1; i < count; ++i)
        text += std::string(line) + "\r\n";
    return text;
}

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    // Only the first match changes, and it has to exist: given npos as the position,
    // std::string::replace throws std::out_of_range. In Lines(249) the first "1234" is the second
    // line of the file.
    text.replace(text.find(from), from.size(), to);
    return text;
}

class DataFileTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    std::string Path(const char* name = "unit.stl") const { return dir_.path().toStdString() + "/" + name; }
    std::string Written()
    {
        // Saves under a name of its own, so the unit.stl that a test writes is never mixed up with
        // this file.
        clsRig_Master master = Sample();
        EXPECT_EQ(master.FileSave(Path("written.stl")), clsRig_Master::FileOk);
        return ReadAll(Path("written.stl"));
    }

    // Each test gets a new folder, removed together with the fixture.
    QTemporaryDir dir_;
};

TEST_F(DataFileTest, AWrittenFileReadsBackUnchanged)
{
    clsRig_Master master = Sample();
    ASSERT_EQ(master.FileSave(Path()), clsRig_Master::FileOk);
    const std::string text = ReadAll(Path());
    // 249 lines of four digits, CR and LF make 249 * 6 = 1494 bytes. The last line starts at 248 *
    // 6 = 1488; its bytes are 496 * 7 = 3472, modulo 256 = 144 (90), and 497 * 7 = 3479, which
    // gives 151 (97).
    EXPECT_EQ(text.size(), 1494u);
    EXPECT_EQ(text.substr(0, 12), "00A8\r\n0E15\r\n");
    EXPECT_EQ(text.substr(1488), "9097\r\n") << "bytes 496 and 497, and nothing after them";

    // A second object does the reading, so the values compared can only have come through the
    // file.
    clsRig_Master reader;
    Rig_Table::Default_Image(reader);
    ASSERT_EQ(reader.FileLoad(Path()), clsRig_Master::FileOk);
    EXPECT_TRUE(std::equal(reader.Base_Image.begin(), reader.Base_Image.begin() + clsRig_Master::kImageSize,
                           master.Edit_Image.begin()));
    EXPECT_EQ(reader.Base_Image[498], 0xFF) << "bytes behind the image are not touched";
}

TEST_F(DataFileTest, ReadsEachFileWithItsResult)
{
    struct Case {
        const char* name;
        std::function<std::string(const std::string& good)> content;
        int code;
    };
    // The refusals fall under two codes. Nothing to read, or a line that gives no hex value, is
    // FileReadError; a wrong first line, a line that is too long or a wrong number of lines is
    // FileIllegalData.
    const Case cases[] = {
        {"as written", [](const std::string& good) { return good; }, clsRig_Master::FileOk},
        {"LF line ends",
         [](std::string good) {
             // Erasing one character at the match takes the CR and leaves the LF; the loop ends
             // when no pair is left.
             for (std::size_t at; (at = good.find("\r\n")) != std::string::npos;)
                 good.erase(at, 1);
             return good;
         },
         clsRig_Master::FileOk},
        {"no line end after the last line", [](const std::string& good) { return good.substr(0, good.size() - 2); },
         clsRig_Master::FileOk},
        {"lower-case digits after the first line", [](const std::string&) { return Lines(249, "ab0f"); },
         clsRig_Master::FileOk},
        {"first line in lower case", [](const std::string& good) { return Replace(good, "00A8", "00a8"); },
         clsRig_Master::FileIllegalData},
        {"empty file", [](const std::string&) { return std::string(); }, clsRig_Master::FileReadError},
        {"248 lines", [](const std::string&) { return Lines(248); }, clsRig_Master::FileIllegalData},
        {"250 lines", [](const std::string&) { return Lines(250); }, clsRig_Master::FileIllegalData},
        {"300 lines", [](const std::string&) { return Lines(300); }, clsRig_Master::FileIllegalData},
        {"a line of five hex digits", [](const std::string&) { return Replace(Lines(249), "1234\r\n", "12345\r\n"); },
         clsRig_Master::FileIllegalData},
        {"a line that is not hex", [](const std::string&) { return Replace(Lines(249), "1234\r\n", "00G0\r\n"); },
         clsRig_Master::FileReadError},
        {"an empty line", [](const std::string&) { return Replace(Lines(249), "1234\r\n", "\r\n"); },
         clsRig_Master::FileReadError},
        {"an empty line at the end", [](const std::string& good) { return good + "\r\n"; },
         clsRig_Master::FileReadError},
        {"a first line of a megabyte",
         [](const std::string& good) { return "00" + std::string(1 << 20, '5') + "A8\r\n" + good; },
         clsRig_Master::FileIllegalData},
    };
    const std::string good = Written();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before FileLoad opens the same path.
        std::ofstream(Path(), std::ios::binary | std::ios::trunc) << c.content(good);
        clsRig_Master master;
        master.Edit_Image.fill(0x5A);
        const clsRig_Master::Buffer working = master.Edit_Image;
        EXPECT_EQ(master.FileLoad(Path()), c.code);
        EXPECT_EQ(master.Edit_Image, working) << "a read stores into Base_Image alone";
    }
    clsRig_Master master;
    EXPECT_EQ(master.FileLoad(Path("missing.stl")), clsRig_Master::FileCannotOpen);
    // A device chosen by mistake: endless, without a line end.
    EXPECT_EQ(master.FileLoad("/dev/zero"), clsRig_Master::FileReadError);
    // A folder exists but cannot be read as a file, hence a different code from the missing file
    // above.
    EXPECT_EQ(master.FileLoad(dir_.path().toStdString()), clsRig_Master::FileReadError);
}

TEST_F(DataFileTest, AFailedSaveKeepsTheOldFile)
{
    std::ofstream(Path(), std::ios::binary) << "old contents";
    clsRig_Master master = Sample();

    // Declared outside the block, so the result is still there once the limit's scope has ended
    // and the old file is read back.
    std::uint16_t code = clsRig_Master::FileOk;
    {
        const testsupport::FileSizeLimit limit(1000); // below the file's 1494 bytes
        ASSERT_TRUE(limit.ok());
        code = master.FileSave(Path());
    }

    EXPECT_EQ(code, clsRig_Master::FileWriteError);
    EXPECT_EQ(ReadAll(Path()), "old contents");
    EXPECT_EQ(master.FileSave(Path("no folder/unit.stl")), clsRig_Master::FileCannotCreate);
}

TEST(FileMessageTest, EachCodeHasItsMessage)
{
    // The codes are written as numbers to pin their values as well as their texts. 1 and 2 share
    // one message, as do 3 and 4, so the user cannot tell those failures apart.
    const std::pair<int, const char*> messages[] = {
        {0, ""},
        {1, "Cannot save file."},
        {2, "Cannot save file."},
        {3, "Cannot open file."},
        {4, "Cannot open file."},
        {5, "Illegal data."},
        {6, "There is not enough data."},
        {7, "Data overflow."},
        {8, ""},
    };
    for (const auto& [code, text] : messages)
        EXPECT_EQ(clsRig_Master::MsgBoxFileText(code), text) << code;
}

} // namespace
