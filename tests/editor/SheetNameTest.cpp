/*
 * Checks how one text splits into a sheet's kind, name and arguments, with a table of texts and
 * their expected parts.
 */
#include "editor/sheets/SheetName.h"

#include <gtest/gtest.h>

using namespace klonra;

namespace {

TEST(SheetName, ParseSheetName)
{
    // Only a closed bracket at the start gives a kind. The first comma ends the name and later
    // ones stay in the arguments, as in "a,b".
    struct Case {
        const char* text;
        const char* kind;
        const char* name;
        const char* arguments;
    } cases[] = {
        {"GI_Sheet_Memory_CH_Top", "", "GI_Sheet_Memory_CH_Top", ""},
        {"[St_ChBank]GI_Sheet_Bank,Bank 3", "St_ChBank", "GI_Sheet_Bank", "Bank 3"},
        {"[St_Common]GI_Sheet_Common", "St_Common", "GI_Sheet_Common", ""},
        {"GI_Sheet_X,a,b", "", "GI_Sheet_X", "a,b"},
        {"[Open GI_Sheet_Y", "", "[Open GI_Sheet_Y", ""},
        {"Name,[Kind]", "", "Name", "[Kind]"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SheetName parsed = ParseSheetName(c.text);
        EXPECT_EQ(parsed.kind, c.kind);
        EXPECT_EQ(parsed.name, c.name);
        EXPECT_EQ(parsed.arguments, c.arguments);
    }
}

} // namespace
