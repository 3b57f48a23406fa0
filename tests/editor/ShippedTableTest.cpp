// The text table shipped with Klonra: the program looks up the first entry of a key, so a
// second entry of the same key is text nobody ever sees.
#include "platform/ProgramPath.h"
#include "tests/support/ReadFile.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

namespace {

TEST(ShippedTableTest, EveryKeyHasOneEntry)
{
    std::istringstream in(testsupport::ReadAll(platform::ProgramFolder() + "/Klonra.OVL"));
    std::map<std::string, int> seen;
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line == "#End_Of_Ovl")
            break;
        if (line.size() < 2 || line[0] != '#')
            continue;
        const auto [at, added] = seen.emplace(line, lineNumber);
        EXPECT_TRUE(added) << line << " on line " << lineNumber << " again (first on line " << at->second << ")";
    }
    EXPECT_GT(seen.size(), 100u);
}

} // namespace
