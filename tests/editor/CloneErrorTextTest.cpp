#include "editor/clone/CloneErrorText.h"

#include "core/TextFormat.h"
#include "core/cmcGTex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace klonra;

namespace {

// Head lines H0..H17 (line 2 a format with a conversion the port must not fill) and check
// lines C0..C7.
std::vector<std::string> Table()
{
    std::vector<std::string> lines = {"#GI_Mess_CloneErr_Head"};
    for (int i = 0; i < 18; ++i)
        lines.push_back(i == 2 ? "COM%d: %s" : "H" + std::to_string(i));
    lines.push_back("#GI_Mess_CloneErr_Check");
    for (int i = 0; i < 8; ++i)
        lines.push_back("C" + std::to_string(i));
    return lines;
}

TEST(CloneErrorText, HeadLineAndTheAdviceOfEachCode)
{
    cmcGTex table;
    table.OpenLines(Table());
    const struct {
        int code;
        std::string text;
    } cases[] = {
        {0, ""},
        {2, "COM7: %s\n\nC0\nC1\nC2\nC3"},
        {5, "H5\n\nC0\nC1\nC2\nC3"},
        {10, "H10\n\nC0\nC2\nC3"},
        {11, "H11\n\nC0\nC1\nC2\nC3\nC4\nC5"},
        {12, "H12\n\nC0\nC1\nC2\nC3\nC4\nC5"},
        {13, "H13\n\nC6\nC7"},
        {14, "H14\n\nC0\nC4\nC5"},
        {15, "H15\n\nC0\nC1\nC2\nC3"},
        {16, "H16"},
        {17, "H17\n\nC0\nC1\nC2\nC3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CloneErrorText(table, c.code, 7), c.text) << "code " << c.code;

    // Why the port failed follows the head line of the port's codes, and of no others.
    const std::string reason = "/dev/ttyUSB6: cannot open: Permission denied";
    EXPECT_EQ(CloneErrorText(table, 2, 7, reason), "COM7: %s\n" + reason + "\n\nC0\nC1\nC2\nC3");
    EXPECT_EQ(CloneErrorText(table, 17, 7, reason), "H17\n" + reason + "\n\nC0\nC1\nC2\nC3");
    EXPECT_EQ(CloneErrorText(table, 5, 7, reason), "H5\n\nC0\nC1\nC2\nC3");
}

// Reading past an entry's end reads the next entry, so the shipped entries must have all
// their lines; the port line takes the port number once.
TEST(CloneErrorText, ShippedEntriesHaveEveryLine)
{
    cmcGTex table;
    table.OpenFile(std::string(KLONRA_EDITOR_DATA) + "/Klonra.OVL");
    for (const auto& [key, count] : {std::pair{"GI_Mess_CloneErr_Head", 18}, std::pair{"GI_Mess_CloneErr_Check", 8}}) {
        for (int i = 0; i < count; ++i) {
            const std::string line = table.GetLine(key, i);
            EXPECT_FALSE(line.empty() || line[0] == '#') << key << " line " << i << ": " << line;
        }
        EXPECT_EQ(table.GetLine(key, count).substr(0, 1), "#") << key << " has more lines";
    }
    const std::string port = table.GetLine("GI_Mess_CloneErr_Head", 2);
    const std::string formatted = FormatText(port, {7});
    EXPECT_EQ(formatted.find('%'), std::string::npos) << formatted;
    EXPECT_NE(formatted.find("COM7"), std::string::npos) << formatted;
}

} // namespace
