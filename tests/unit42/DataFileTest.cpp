/*
 * Checks how the 99 words of a unit are written to a text file and read back, and which texts the
 * reader turns down. Pattern and Lines make the words and texts, Write puts a text in the test's
 * own temporary folder, and the result and words from ReadDataFile are compared with what is
 * expected. The last two tests take the initial file on through UnitImage and let a save fail
 * while an older file is in place.
 */
#include "unit42/DataFile.h"

#include "tests/support/FileSizeLimit.h"
#include "tests/support/ReadFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

namespace {

using namespace xu42;

using Words = UnitImage::Words;
using DataFile::ReadResult;

// The product outgrows 16 bits and wraps in the cast, which does no harm since the test asks only
// that the same words come back. Words 0 and 1 are 0x00F1 and 0x0AFC, so the text shows leading
// zeros as well as upper case letters.
Words Pattern()
{
    Words w{};
    for (std::size_t i = 0; i < w.size(); ++i)
        w[i] = static_cast<std::uint16_t>(i * 0x0A0B + 0x00F1);
    w[98] = 0xFFFF;
    return w;
}

std::string Lines(int count, const std::string& end = "\r\n")
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "00" + std::string(i < 10 ? "0" : "") + std::to_string(i) + end;
    return text;
}

class DataFileTest : public testing::Test {
protected:
    std::string Path(const std::string& name = "unit.st2") const
    {
        return dir_.filePath(QString::fromStdString(name)).toStdString();
    }
    void Write(const std::string& name, const std::string& text) const
    {
        // Binary mode keeps CR LF and LF as given, and the temporary stream closes at the end of
        // the statement, so the file is complete before it is read.
        std::ofstream(Path(name), std::ios::binary) << text;
    }

    QTemporaryDir dir_;
};

TEST_F(DataFileTest, WordsRoundTripAsUpperCaseLinesWithCrLf)
{
    const Words words = Pattern();
    ASSERT_TRUE(DataFile::WriteDataFile(Path(), words));
    const std::string text = testsupport::ReadAll(Path());
    EXPECT_EQ(text.size(), 99u * 6);
    EXPECT_EQ(text.substr(0, 12), "00F1\r\n0AFC\r\n");
    EXPECT_EQ(text.substr(text.size() - 6), "FFFF\r\n");
    Words back{};
    EXPECT_EQ(DataFile::ReadDataFile(Path(), back), ReadResult::Accepted);
    EXPECT_EQ(back, words);
}

struct FileCase {
    const char* name;
    std::string text;
    ReadResult result;
    std::optional<std::pair<int, std::uint16_t>> word; // one word the file gives
};

// The reader counts items, not lines: three items on one line and 96 more lines make 99. A comma
// after the 99th item starts a further, empty one, and the file is illegal.
const FileCase kFiles[] = {
    {"CR LF lines", Lines(99), ReadResult::Accepted, {{42, 0x0042}}},
    {"LF only", Lines(99, "\n"), ReadResult::Accepted, {{98, 0x0098}}},
    {"no line end after the last line", Lines(98) + "00AB", ReadResult::Accepted, {{98, 0x00AB}}},
    {"lower case digits", "abcd\r\n" + Lines(98), ReadResult::Accepted, {{0, 0xABCD}}},
    {"a letter that is no hex digit ends the number", "12G4\r\n" + Lines(98), ReadResult::Accepted, {{0, 0x0012}}},
    {"an item that starts with no hex digit", "X123\r\n" + Lines(98), ReadResult::Accepted, {{0, 0x0000}}},
    {"items separated by commas and blanks", "0001, 0002,  0003\r\n" + Lines(96), ReadResult::Accepted, {{2, 0x0003}}},
    {"98 lines", Lines(98), ReadResult::Illegal},
    {"100 lines", Lines(100), ReadResult::Illegal},
    {"a line of 5 characters", "00001\r\n" + Lines(98), ReadResult::Illegal},
    {"a line of 3 characters", Lines(50) + "001\r\n" + Lines(48), ReadResult::Illegal},
    {"an empty line after the last", Lines(99) + "\r\n", ReadResult::Illegal},
    {"an empty line among them", Lines(50) + "\r\n" + Lines(49), ReadResult::Illegal},
    {"a comma at the end", Lines(98) + "0000,", ReadResult::Illegal},
    {"empty", "", ReadResult::Illegal},
    {"far too long", std::string(100000, ' '), ReadResult::Illegal},
};

TEST_F(DataFileTest, Files)
{
    for (const FileCase& c : kFiles) {
        SCOPED_TRACE(c.name);
        Write("case.st2", c.text);
        Words words{};
        // The filler makes a stored word visible: after a rejected file word 0 must still be
        // 0x5555, not the value of the file's first line.
        words.fill(0x5555);
        EXPECT_EQ(DataFile::ReadDataFile(Path("case.st2"), words), c.result);
        if (c.word) {
            EXPECT_EQ(words[static_cast<std::size_t>(c.word->first)], c.word->second);
        }
        if (c.result != ReadResult::Accepted) {
            EXPECT_EQ(words[0], 0x5555) << "a rejected file leaves the words";
        }
    }
    Words words{};
    EXPECT_EQ(DataFile::ReadDataFile(Path("missing.st2"), words), ReadResult::CannotRead);
    EXPECT_EQ(DataFile::ReadDataFile(dir_.path().toStdString(), words), ReadResult::CannotRead);
}

TEST_F(DataFileTest, InitialFileIsReadAndAlreadyNormalised)
{
    UnitImage unit;
    ASSERT_EQ(DataFile::ReadDataFile(KLONRA_UNIT42_DATA "/KlonraXU42.sts", unit.ReadBuffer), ReadResult::Accepted);
    unit.AcceptReadData();
    // The snapshot comes before the refresh, so a word that the refresh normalised would differ
    // from it and set the mark.
    unit.TakeSnapshot();
    unit.RefreshData();
    unit.CheckModified();
    EXPECT_FALSE(unit.DataModified) << "showing the initial file changes no word";
    EXPECT_EQ(unit.Fields.GroupCodes[0], "0000");
    EXPECT_EQ(unit.Fields.ConfigCodes[3], "");
}

TEST_F(DataFileTest, FailedSaveKeepsTheOldFile)
{
    Write("unit.st2", "old contents");
    {
        // The block ends the limit before the old file is read back.
        const testsupport::FileSizeLimit limit(300); // below the file's 594 bytes
        ASSERT_TRUE(limit.ok());
        EXPECT_FALSE(DataFile::WriteDataFile(Path(), Pattern()));
    }
    EXPECT_EQ(testsupport::ReadAll(Path()), "old contents");
    EXPECT_FALSE(DataFile::WriteDataFile(Path("no folder/unit.st2"), Pattern()));
}

} // namespace
