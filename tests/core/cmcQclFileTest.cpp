/*
 * Checks the reader and writer that move a memory image to and from a text file. Such a file has a
 * header with model and extra code, lines starting with #, and data lines of address, byte count
 * and bytes, all in hex. Read and Write return 0 or an error code, and on failure show one warning
 * box with texts from the table in the core context. Most tests set the reader up with Prepare,
 * then compare the code, the box and the image. A failed read must leave the image as it was, and
 * a failed write the old file.
 */
#include "core/cmcQclFile.h"

#include "core/cmcContext.h"
#include "core/cmcEeprom.h"
#include "core/cmcGTex.h"
#include "platform/MessageBoxService.h"
#include "tests/support/FakePlatformTest.h"

#include <QTemporaryDir>
#include "tests/support/ReadFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <csignal>
#include <sstream>
#include <sys/resource.h>

using namespace klonra;

namespace {

// Both ends of a range are inclusive, and a range whose end lies before its start closes the list.
// The image is larger: bytes 7680 to 8191 are not part of it.
const cmcRange kFull[] = {{0, 7679}, {1, 0}};

using testsupport::ReadAll;

class cmcQclFileTest : public testsupport::FakePlatformTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // Each error has its own text, so the box shown tells which code was reported. In the
        // order listed from FileOpen on, they belong to codes 1 to 9.
        table_.OpenLines({"#GI_Sys_AppTitle",
                          "Klonra",
                          "#GI_Mess_FileErr_Headline",
                          "File error.",
                          "#GI_Mess_FileErr_FileOpen",
                          "Cannot open the file.",
                          "#GI_Mess_FileErr_FileAccess",
                          "Cannot write the file.",
                          "#GI_Mess_FileErr_Model",
                          "Another model.",
                          "#GI_Mess_FileErr_Extra",
                          "Another version.",
                          "#GI_Mess_FileErr_MapRev",
                          "Another map.",
                          "#GI_Mess_FileErr_Format",
                          "Broken file.",
                          "#GI_Mess_FileErr_Coverage",
                          "Data missing.",
                          "#GI_Mess_FileErr_Data",
                          "Data outside.",
                          "#GI_Mess_FileErr_Newer",
                          "Newer data.",
                          "#End_Of_Ovl"});
        // The file class is never handed a table; it gets its texts through this shared context,
        // which must be set before any failure is reported.
        CoreContext().textTable = &table_;
        image_.Resize(8192);
        // Multiplying by an odd number gives 256 different bytes before the pattern repeats, so
        // data stored at a nearby wrong address is noticed.
        for (int a = 0; a < 8192; ++a)
            image_.SetByte(a, static_cast<std::uint8_t>(a * 7));
    }
    // The context outlives the fixture and must not keep a pointer to its table.
    void TearDown() override { CoreContext().textTable = nullptr; }

    std::string Path(const char* name) const { return dir_.path().toStdString() + "/" + name; }
    std::string WriteText(const char* name, const std::string& text) const
    {
        const std::string path = Path(name);
        // The stream is a temporary and closes here, so the file is complete when the path is
        // returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // A reader as the editor sets it up: model 0x2622, extra 0, accepting map revision 2.
    void Prepare(cmcQclFile& file)
    {
        file.SetImage(&image_);
        file.SetModelCode(0x2622);
        file.SetExtraCode(0);
        // A lambda without captures converts to the plain function pointer expected here; the null
        // is its unused data argument.
        file.SetMapRevCheck([](void*, int mapRev) { return mapRev == 2; }, nullptr);
    }

    QTemporaryDir dir_;
    cmcGTex table_;
    cmcEeprom image_;
};

TEST_F(cmcQclFileTest, WritesTheFormatInPiecesOfSixteen)
{
    cmcQclFile file;
    Prepare(file);
    file.SetComment("Fleet A");
    file.SetMapRev(2);
    // The range 50 to 60 stands behind the closing {1, 0} and must not be written.
    const cmcRange ranges[] = {{10, 40}, {1, 0}, {50, 60}};
    const std::string path = Path("pieces.qcl");
    ASSERT_EQ(file.Write(path, ranges), 0);
    EXPECT_TRUE(fakes_.boxes.Shown().empty());

    std::string expected = "26220000\r\n#Comment=Fleet A\r\n#MapRev=2\r\n";
    // Builds the expected line independently of the writer: four hex digits of address, two of
    // count, then the bytes.
    auto line = [&](int from, int to) {
        char head[8];
        std::snprintf(head, sizeof head, "%04X%02X", from, to - from + 1);
        expected += head;
        for (int a = from; a <= to; ++a) {
            char byte[4];
            std::snprintf(byte, sizeof byte, "%02X", image_.GetByte(a));
            expected += byte;
        }
        expected += "\r\n";
    };
    // Pieces break at multiples of 16, not every 16 bytes from the start: 10 to 40 becomes 000A06,
    // 001010 and 002009 with 6, 16 and 9 bytes.
    line(10, 15);
    line(16, 31);
    line(32, 40);
    EXPECT_EQ(ReadAll(path), expected) << "the list ends at {1, 0}";

    ASSERT_EQ(file.Write(path, kFull), 0);
    const std::string text = ReadAll(path);
    // Three lines of header plus 7680 / 16 = 480 data lines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3 + 480);
}

TEST_F(cmcQclFileTest, AWrittenImageReadsBack)
{
    cmcQclFile writer;
    Prepare(writer);
    writer.SetMapRev(2);
    const std::string path = Path("round.qcl");
    ASSERT_EQ(writer.Write(path, kFull), 0);
    const cmcEeprom saved = image_;
    // Cleared so that matching bytes can only have come from the file.
    image_.Fill(0);

    cmcQclFile reader;
    Prepare(reader);
    EXPECT_EQ(reader.Read(path, kFull), 0);
    for (int a = 0; a < 8192; ++a)
        ASSERT_EQ(image_.GetByte(a), a < 7680 ? saved.GetByte(a) : 0) << a;
    // This reader was never given a revision, so the 2 was taken from the file.
    EXPECT_EQ(reader.MapRev(), 2);
}

struct ReadCase {
    const char* name;
    std::string text;
    int code;
};

TEST_F(cmcQclFileTest, ReadingGoodAndBrokenFiles)
{
    const std::string head = "26220000\r\n#Comment=x\r\n#MapRev=2\r\n";
    // Four digits of address, two of count (hex 10 is 16) and 32 of data, 38 in all; the case cut
    // to 37 characters therefore has half a byte at its end.
    const std::string line0 = "00001000112233445566778899AABBCCDDEEFF"; // 16 bytes at 0
    const ReadCase cases[] = {
        {"good, CR LF", head + line0 + "\r\n", 0},
        {"good, LF", "26220000\n#MapRev=2\n" + line0 + "\n", 0},
        {"last line without line end", head + line0, 0},
        {"lower-case hex", head + "00001000112233445566778899aabbccddeeff\r\n", 0},
        {"header of seven digits", "2622000\r\n#MapRev=2\r\n" + line0 + "\r\n", 6},
        {"header with a hex letter", "2622000A\r\n#MapRev=2\r\n" + line0 + "\r\n", 6},
        {"empty file", "", 6},
        {"another model", "26230000\r\n#MapRev=2\r\n" + line0 + "\r\n", 3},
        {"another extra code", "26220001\r\n#MapRev=2\r\n" + line0 + "\r\n", 4},
        {"map revision refused", "26220000\r\n#MapRev=3\r\n" + line0 + "\r\n", 5},
        {"no map-revision line: the revision held", "26220000\r\n" + line0 + "\r\n", 5},
        {"no data lines: the check is not asked", "26220000\r\n#MapRev=3\r\n", 0},
        {"31 digits", head + line0.substr(0, 37) + "\r\n", 6},
        {"count that disagrees with the data", head + "0000110011223344556677889AABBCCDDEEFF\r\n", 6},
        {"more digits than the count", head + "00000F" + line0.substr(6) + "\r\n", 6},
        {"not a hex digit", head + "0000020011GG\r\n", 6},
        {"empty line among the data", head + line0 + "\r\n\r\n" + line0 + "\r\n", 6},
        {"too short", head + "000001\r\n", 6},
        {"runs past the image", head + "1FFF020011\r\n", 8},
        {"address past the image", head + "FFF00100\r\n", 8},
    };
    // Range errors at the limit: 1FFF is 8191, the last byte of the image, so two bytes from there
    // run one past it. Where there are no data lines, even revision 3 passes, because the check is
    // asked only when data follows.
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A value none of the good lines contains, so a stray store by a failed read would be
        // seen.
        image_.Fill(0x5A);
        fakes_.boxes.ClearShown();
        cmcQclFile file;
        Prepare(file);
        // The revision held when the file names none; the check refuses -1, which gives code 5.
        file.SetMapRev(-1);
        // Without ranges the read does not check coverage, so a file with a single data line can
        // succeed.
        EXPECT_EQ(file.Read(WriteText("case.qcl", c.text)), c.code);
        if (c.code == 0) {
            EXPECT_TRUE(fakes_.boxes.Shown().empty());
        } else {
            // Exactly one box: Read reports its own failure, and the caller need not call
            // ShowResult.
            ASSERT_EQ(fakes_.boxes.Shown().size(), 1u);
            EXPECT_EQ(fakes_.boxes.Shown()[0].caption, "Klonra");
            EXPECT_EQ(fakes_.boxes.Shown()[0].Icon(), static_cast<unsigned>(platform::MB_ICONWARNING));
            for (int a = 0; a < 8192; ++a)
                ASSERT_EQ(image_.GetByte(a), 0x5A) << "a failed read leaves the image as it was";
        }
    }
    cmcQclFile missing;
    Prepare(missing);
    EXPECT_EQ(missing.Read(dir_.path().toStdString()), 1) << "a folder is no file";
    EXPECT_EQ(missing.Read(Path("nowhere.qcl")), 1);
    EXPECT_EQ(fakes_.boxes.Shown().back().text, "File error.\n\nCannot open the file.");
}

TEST_F(cmcQclFileTest, ARefusedReadRestoresLinesAlreadyStored)
{
    // Two good lines are stored before the third fails. That one announces a byte but has none,
    // and although FFFF is also past the image, the result is 6, not 8.
    const std::string text = "26220000\r\n#MapRev=2\r\n000002AABB\r\n0010020011\r\nFFFF01\r\n";
    cmcQclFile file;
    Prepare(file);
    EXPECT_EQ(file.Read(WriteText("partial.qcl", text)), 6);
    EXPECT_EQ(image_.GetByte(0), 0);
    // Back to the pattern of SetUp, 1 * 7, instead of the BB the first line had stored.
    EXPECT_EQ(image_.GetByte(1), 7);
}

TEST_F(cmcQclFileTest, Coverage)
{
    const std::string text = "26220000\r\n#MapRev=2\r\n000002AABB\r\n";
    const std::string path = WriteText("cover.qcl", text);
    // The file holds bytes 0 and 1. A list that also wants byte 2 finds data missing (7), and one
    // that wants only byte 0 finds byte 1 outside it (8).
    const cmcRange exact[] = {{0, 1}, {1, 0}};
    const cmcRange wider[] = {{0, 2}, {1, 0}};
    const cmcRange narrower[] = {{0, 0}, {1, 0}};
    const cmcRange outside[] = {{0, 1}, {9000, 9001}, {5, 6}};

    cmcQclFile file;
    Prepare(file);
    EXPECT_EQ(file.Read(path, exact), 0);
    EXPECT_EQ(file.CheckCoverage(wider), 7);
    EXPECT_EQ(file.CheckCoverage(narrower), 8);
    // The range 5 to 6 is not in the file either, but it comes after the end of the list and is
    // not asked for.
    EXPECT_EQ(file.CheckCoverage(outside), 0) << "the list ends at a range outside the image";
    // An empty list counts as missing coverage, not as data outside the ranges.
    EXPECT_EQ(file.CheckCoverage({}), 7);

    cmcQclFile noData;
    Prepare(noData);
    // Without ranges a file with no data reads with code 0; asking for coverage turns it into 7.
    EXPECT_EQ(noData.Read(WriteText("nodata.qcl", "26220000\r\n#MapRev=2\r\n"), kFull), 7);
}

TEST_F(cmcQclFileTest, AFailedSaveKeepsTheOldFile)
{
    const std::string path = Path("keep.qcl");
    cmcQclFile file;
    Prepare(file);
    file.SetMapRev(2);
    ASSERT_EQ(file.Write(path, kFull), 0);
    const std::string old = ReadAll(path);

    // A file-size limit makes the new file's write fail part of the way, as a full disk does.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // By default this signal ends the process; ignored, it lets the write fail with an error the
    // code can report.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again below. A full image takes 480
    // lines of 40 characters, far more than 1000 bytes.
    small.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &small);
    // Makes the new content differ from the old, so even a partly replaced file would be noticed.
    image_.Fill(0);
    const int code = file.Write(path, kFull);
    // Restored before the checks, so that neither a failing one nor a later test runs under the
    // limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, handler);

    EXPECT_EQ(code, 2);
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(fakes_.boxes.Shown().back().text, "File error.\n\nCannot write the file.");

    // A target that cannot be created gives 1, unlike the write that breaks off part of the way
    // and gives 2.
    EXPECT_EQ(file.Write(Path("no/such/folder.qcl"), kFull), 1);
}

TEST_F(cmcQclFileTest, ShowResultOnlyForCodesOneToNine)
{
    cmcQclFile::ShowResult(0);
    cmcQclFile::ShowResult(10);
    cmcQclFile::ShowResult(-1);
    EXPECT_TRUE(fakes_.boxes.Shown().empty());
    // The highest code with a text; 10 above is just past it and shows nothing.
    cmcQclFile::ShowResult(9);
    ASSERT_EQ(fakes_.boxes.Shown().size(), 1u);
    EXPECT_EQ(fakes_.boxes.Shown()[0].text, "File error.\n\nNewer data.");
}

} // namespace
