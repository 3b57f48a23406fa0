// Every value of each unit programmer's exchange configuration: the two programs number their
// results differently and differ in their abort burst, timing and layout, so one slip in the
// shared description shows here as the program and the field it changed.
#include "unitlink/UnitCloneConfig.h"

#include <gtest/gtest.h>

#include <array>
#include <tuple>

namespace {

using unitlink::CloneEnd;
using unitlink::UnitCloneConfig;
using Kind = unitlink::CloneMessageRow::Kind;
using Row = std::tuple<int, Kind, std::string, bool>; // code, box, text, followed by the port

// Spells out the abort bursts below as hex text, two characters to a byte: the XU-48's is 12 + 8 *
// 9 = 84 bytes, the XU-42's 10 + 8 * 11 = 98.
std::string Repeat(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// Turns the message rows into tuples, which compare with == and so let a whole table be checked at
// once. The order is kept, so a row that has moved fails as well as one that has changed.
std::vector<Row> Rows(const UnitCloneConfig& config)
{
    std::vector<Row> rows;
    for (const auto& row : config.messages)
        rows.emplace_back(row.code, row.kind, row.text, row.withPort);
    return rows;
}

TEST(UnitCloneConfig, EveryValueOfEachUnit)
{
    // Codes 0 to 4 have the same rows in both programs. Only code 0 is followed by the port
    // number, which is why its text stops at "COM" without a full stop: for port 1 the box reads
    // "Cannot access COM1."
    const std::vector<Row> checkList = {
        {0, Kind::CheckList, "Cannot access COM", true},
        {1, Kind::CheckList, "COM buffer Overflow.", false},
        {2, Kind::CheckList, "Cannot access COM port.", false},
        {3, Kind::CheckList, "No answer from transceiver.", false},
        {4, Kind::CheckList, "Illegal Data.", false},
    };
    // Puts a program's own rows behind a copy of the shared ones, so the codes in the extra rows
    // must go on from 5.
    auto with = [&checkList](std::vector<Row> more) {
        std::vector<Row> rows = checkList;
        rows.insert(rows.end(), more.begin(), more.end());
        return rows;
    };
    const struct {
        const char* name;
        UnitCloneConfig config;
        std::string title;
        int recordCount;
        std::string abortBurst;
        int tickMs;
        int baud;
        int barLeft;
        int barMargin;
        // The XU-42 numbers its ends straight through, while the XU-48 gives the first and third
        // end the same code 0 and skips 2 and 5. A port lost during an exchange is the third end,
        // so the XU-48 names the port in its box and the XU-42 shows the general text of code 2.
        // Codes 2 and 5 still have rows in the XU-48's table, though none of its ends leads to
        // them.
        std::array<int, unitlink::kCloneEndCount> codes; // in the order of CloneEnd
        std::vector<Row> messages;
    } units[] = {
        {"XU-48",
         unitlink::Xu48CloneConfig(),
         "Klonra-XU48",
         249,
         Repeat("FE", 12) + Repeat("EEEFE82024000001FD", 8),
         50,
         9600,
         65,
         120,
         {0, 1, 0, 3, 4, 6, 7, 8, 9, 10, 11, 12},
         with({{5, Kind::CheckList, "Cannot Clone.", false},
               {6, Kind::ErrorItem, "- No XU-48 Unit.", false},
               {7, Kind::ErrorItem, "- Unknown Unit.", false},
               {8, Kind::ErrorItem, "- Five Digit Access Code error.", false},
               {9, Kind::ErrorItem, "- Data Overflow.", false},
               {10, Kind::ErrorItem, "- There is not enough data.", false},
               {11, Kind::None, "", false},
               {12, Kind::None, "", false}})},
        {"XU-42",
         unitlink::Xu42CloneConfig(),
         "Klonra-XU42",
         99,
         Repeat("FE", 10) + Repeat("FEFEEEEFE82024000001FD", 8),
         1,
         9600,
         120,
         240,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         with({{5, Kind::ErrorItem, "- No XU-42 Unit.", false},
               {6, Kind::ErrorItem, "- Unknown Unit.", false},
               {7, Kind::ErrorItem, "- Five Digit Access Code error.", false},
               {8, Kind::ErrorItem, "- Data Overflow.", false},
               {9, Kind::ErrorItem, "- There is not enough data.", false},
               {10, Kind::None, "", false},
               {11, Kind::None, "", false}})},
    };
    for (const auto& unit : units) {
        // Names the program in each failure, since both go through the same checks.
        SCOPED_TRACE(unit.name);
        const UnitCloneConfig& config = unit.config;
        EXPECT_EQ(config.title, unit.title);
        EXPECT_EQ(config.recordCount, unit.recordCount);
        EXPECT_EQ(config.abortBurst, unit.abortBurst);
        EXPECT_EQ(config.tickMs, unit.tickMs);
        EXPECT_EQ(config.baud, unit.baud);
        EXPECT_EQ(config.progressBarLeftTwips, unit.barLeft);
        EXPECT_EQ(config.progressBarMarginTwips, unit.barMargin);
        // The index is cast to the enum, so the expected codes hold only while CloneEnd keeps its
        // order and counts up from 0. Inserting an end in the middle shifts every code after it.
        for (std::size_t end = 0; end < unitlink::kCloneEndCount; ++end)
            EXPECT_EQ(config.Code(static_cast<CloneEnd>(end)), unit.codes[end]) << "end " << end;
        EXPECT_EQ(Rows(config), unit.messages);
        // Every code an exchange can end with has its row, which the lookup finds.
        for (std::size_t end = 0; end < unitlink::kCloneEndCount; ++end) {
            const int code = config.Code(static_cast<CloneEnd>(end));
            const unitlink::CloneMessageRow* row = config.Message(code);
            // This one is an ASSERT because the next line reads through the pointer; a missing row
            // stops the test here, and a unit still to come is not checked.
            ASSERT_NE(row, nullptr) << "code " << code;
            EXPECT_EQ(row->code, code);
        }
        // The codes in each table run from 0 without a gap, so the number of rows is the first
        // code without one: 13 for the XU-48 and 12 for the XU-42. The lookup must answer null
        // there.
        EXPECT_EQ(config.Message(static_cast<int>(unit.messages.size())), nullptr) << "past the last code";
    }
}

} // namespace
