/*
 * Checks a text table in which a line starting with # opens an entry and the lines after it are
 * that entry's text. The parameterized tests run the same lookups on an LF file, a CR LF file and
 * a line array, which must not differ in any answer. The remaining tests build small sources of
 * their own for long lines, many keys, missing line ends and sources that cannot be read. A failed
 * lookup ends the process with code 3, so those cases run as death tests.
 */
#include "core/cmcGTex.h"

#include <QTemporaryDir>
#include "tests/support/ReadFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace klonra;

namespace {

// The build must define KLONRA_TEST_DATA as a string literal naming the data folder.
const std::string kFixture = std::string(KLONRA_TEST_DATA) + "/fixture.ovl";

using testsupport::ReadAll;

// Splits as getline does: the line ends are dropped, and a final line end does not add an empty
// line.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Each source of the same table: the LF file, the same file with CR LF, a line array.
enum class Source { LfFile, CrLfFile, LineArray };

class cmcGTexSources : public testing::TestWithParam<Source> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        const std::string lf = ReadAll(kFixture);
        // Stops here if the fixture could not be read, before the lookups fail for a less obvious
        // reason.
        ASSERT_FALSE(lf.empty());
        switch (GetParam()) {
        case Source::LfFile:
            ASSERT_EQ(table_.OpenFile(kFixture), 1);
            break;
        case Source::CrLfFile: {
            std::string crlf;
            // Puts a CR before each LF and copies the other characters unchanged.
            for (char c : lf)
                crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
            const std::string path = dir_.path().toStdString() + "/crlf.ovl";
            // The temporary stream is closed at the end of this statement, so the file is complete
            // before OpenFile reads it. Binary mode keeps the line ends exactly as built.
            std::ofstream(path, std::ios::binary) << crlf;
            ASSERT_EQ(table_.OpenFile(path), 1);
            break;
        }
        case Source::LineArray:
            ASSERT_EQ(table_.OpenLines(Lines(lf)), 1);
            break;
        }
    }

    // Declared before table_ so that the folder is removed only after the table is gone.
    QTemporaryDir dir_;
    cmcGTex table_;
};

TEST_P(cmcGTexSources, LookupsInOrder)
{
    // One table, asked in this order: the position bookkeeping carries from row to row.
    struct Row {
        const char* what;
        const char* key;
        int line; // -1: GetBlock
        const char* expected;
    } rows[] = {
        {"text of an entry", "GI_Sys_AppTitle", 0, "Klonra"},
        {"second line", "Two", 1, "second"},
        {"past the entry's end gives the next key line", "Two", 2, "#Next"},
        {"and the line after it", "Two", 3, "after next"},
        {"line 5", "Seven", 5, "line 5"},
        {"line 3 after line 5 rereads from the start", "Seven", 3, "line 3"},
        {"line 4 continues", "Seven", 4, "line 4"},
        {"line 6 continues", "Seven", 6, "line 6"},
        {"line 0 again", "Seven", 0, "line 0"},
        {"block with an empty line", "Block", -1, "first text\n\nsecond text"},
        {"block whose line 0 is a key line", "EmptyBlock", -1, ""},
        {"key with a trailing blank", "Blank ", 0, "with a trailing blank"},
        {"key without it", "Blank", 0, "without"},
        {"first occurrence wins", "Dup", 0, "first occurrence"},
        {"keys are case-sensitive", "case", 0, "lower"},
        {"other case", "Case", 0, "upper"},
        {"an earlier key after later ones", "Next", 0, "after next"},
        {"the end key is an entry too", "End_Of_Ovl", 0, "#AfterEnd"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.line < 0)
            EXPECT_EQ(table_.GetBlock(row.key), row.expected);
        else
            EXPECT_EQ(table_.GetLine(row.key, row.line), row.expected);
    }
    EXPECT_EQ(table_.GetText("Two"), "first");
}

TEST_P(cmcGTexSources, ASecondSourceIsRefused)
{
    EXPECT_EQ(table_.OpenFile("/elsewhere.ovl"), 0);
    // Offers an existing key with another text, so the next check would read "Other" if this
    // source had replaced or hidden the first.
    EXPECT_EQ(table_.OpenLines({"#GI_Sys_AppTitle", "Other", "#End_Of_Ovl"}), 0);
    EXPECT_EQ(table_.GetText("GI_Sys_AppTitle"), "Klonra");
}

TEST_P(cmcGTexSources, MissingKeysAreFatal)
{
    // Near misses: AfterEnd stands behind the end key, where the search no longer looks, "Blank  "
    // has one blank too many, and "two" differs only in case.
    const char* missing[] = {"AfterEnd", "Nowhere", "#", "", "Blank  ", "two"};
    for (const char* key : missing) {
        SCOPED_TRACE(key);
        // The key goes into a regular expression unescaped, which works because none of these keys
        // has a character with a special meaning there.
        EXPECT_EXIT(table_.GetText(key), testing::ExitedWithCode(3),
                    "GTEX Error !\nThe index '" + std::string(key) + "' was not found\\.");
    }
}

TEST_P(cmcGTexSources, ALinePastTheEndOfTheSourceIsFatal)
{
    // The end key stops the search for keys but not the reading of lines, so the text behind it
    // can still be reached by counting on from End_Of_Ovl.
    EXPECT_EQ(table_.GetLine("End_Of_Ovl", 1), "never found");
    EXPECT_EXIT(table_.GetLine("End_Of_Ovl", 2), testing::ExitedWithCode(3), "The index 'End_Of_Ovl' was not found");
    // Counting runs on through all later entries until the source ends; the message then names the
    // key, not the line.
    EXPECT_EXIT(table_.GetLine("Two", 100), testing::ExitedWithCode(3), "The index 'Two' was not found");
}

// Runs each TEST_P above once per source. The last argument turns the source into the readable end
// of the test's name.
INSTANTIATE_TEST_SUITE_P(AllSources, cmcGTexSources,
                         testing::Values(Source::LfFile, Source::CrLfFile, Source::LineArray),
                         [](const testing::TestParamInfo<Source>& param) {
                             switch (param.param) {
                             case Source::LfFile:
                                 return "LfFile";
                             case Source::CrLfFile:
                                 return "CrLfFile";
                             case Source::LineArray:
                                 break;
                             }
                             return "LineArray";
                         });

TEST(cmcGTex, LongLinesContinueAsTheNextLine)
{
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/long.ovl";
    std::ofstream(path, std::ios::binary) << "#Long\n" << std::string(9000, 'x') << "\nend\n#End_Of_Ovl\n";
    cmcGTex table;
    table.OpenFile(path);
    EXPECT_EQ(table.GetLine("Long", 0), std::string(8191, 'x'));
    EXPECT_EQ(table.GetLine("Long", 1), std::string(9000 - 8191, 'x'));
    EXPECT_EQ(table.GetLine("Long", 2), "end");
}

TEST(cmcGTex, ManyKeysAndLinesBeyondTheCacheReadTheSame)
{
    // More keys than the move-to-front place and more lines than the line cache holds.
    std::string text;
    for (int k = 0; k < 40; ++k) {
        text += "#K" + std::to_string(k) + "\r\n";
        // Each line spells out its own key and number, so a wrong answer tells which line was read
        // instead.
        for (int l = 0; l < 5; ++l)
            text += "k" + std::to_string(k) + "l" + std::to_string(l) + "\r\n";
    }
    text += "#End_Of_Ovl\r\n";
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/many.ovl";
    std::ofstream(path, std::ios::binary) << text;
    cmcGTex table;
    table.OpenFile(path);
    // Later rounds repeat the lookups of the first, when the table may answer from what it has
    // kept; the text must be the same either way.
    for (int round = 0; round < 3; ++round) {
        // Jumps back and forth and repeats 39 and 12, so keys are asked both soon after and long
        // after their last use.
        for (int k : {39, 0, 17, 39, 12, 25, 1, 38, 11, 12}) {
            for (int l : {4, 0, 2, 3, 1}) {
                ASSERT_EQ(table.GetLine("K" + std::to_string(k), l), "k" + std::to_string(k) + "l" + std::to_string(l));
            }
        }
    }
}

TEST(cmcGTexDeathTest, ALastLineWithoutLineEndIsRead)
{
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/noend.ovl";
    // Mixes both line ends in one file: the CR must not remain on "last line".
    std::ofstream(path, std::ios::binary) << "#A\nlast line\r\n#End_Of_Ovl";
    cmcGTex table;
    table.OpenFile(path);
    EXPECT_EQ(table.GetText("A"), "last line");
    // The end key on the last line without a line end is still found; it has no line 0.
    EXPECT_EXIT(table.GetText("End_Of_Ovl"), testing::ExitedWithCode(3), "The index 'End_Of_Ovl' was not found");
}

TEST(cmcGTexDeathTest, SourcesThatCannotBeRead)
{
    cmcGTex unopenable;
    // A failed open is not fatal in itself; the process ends at the first lookup.
    unopenable.OpenFile("/no/such/folder/Klonra.OVL");
    EXPECT_EXIT(unopenable.GetText("GI_Sys_AppTitle"), testing::ExitedWithCode(3),
                "The index 'GI_Sys_AppTitle' was not found");

    cmcGTex none;
    EXPECT_EXIT(none.GetText("GI_Sys_AppTitle"), testing::ExitedWithCode(3), "was not found");

    // A line array without its end line: reading stops at the array's end instead of beyond.
    cmcGTex unterminated;
    unterminated.OpenLines({"#A", "only line"});
    EXPECT_EQ(unterminated.GetLine("A", 0), "only line");
    EXPECT_EXIT(unterminated.GetLine("A", 1), testing::ExitedWithCode(3), "The index 'A' was not found");
    EXPECT_EXIT(unterminated.GetText("B"), testing::ExitedWithCode(3), "The index 'B' was not found");
}

} // namespace
