/*
 * Checks the two string-keyed hash tables, which share one hash function but end the process with
 * different messages on a duplicate key. The expected buckets are fixed numbers, so a change to
 * the arithmetic shows up here.
 */
#include "core/cmcHash.h"
#include "core/cmcHash2.h"

#include <gtest/gtest.h>

using namespace klonra;

namespace {

TEST(cmcHash, BucketsFollowTheStepHalvingHash)
{
    // The step starts at half the bucket count. "abc" with 101 buckets: 50+97 = 147, then
    // 2*147+50+98 = 442. The odd 'c' halves the step to 25, giving 2*442+25+99 = 1008, and 1008
    // modulo 101 is 99.
    struct Case {
        const char* key;
        std::uint32_t buckets;
        std::uint32_t bucket;
    } cases[] = {
        {"abc", 1031, 937},
        {"abc", 101, 99},
        {"abc", 0, 937}, // 0 means 1031
        {"", 1031, 0},
        {"", 101, 0},
        // 'a' is followed by an odd byte, so the step halves before 'c': 2*(515+97)+257+99.
        {"ac", 1031, 549},
        // A byte of 0x80 and above counts as negative: 515 + (-128) = 387.
        {"\x80", 1031, 387},
        {"\xFF", 101, 49},
        // A sum below zero wraps on 32 bits before the modulo.
        {"\x80\x80\x80", 7, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // For the last case, with step 3, the sum is -875. A signed modulo 7 would give 0, but
        // wrapped to 32 bits it gives 4.
        EXPECT_EQ(cmcHash(c.buckets).Hash(c.key), c.bucket);
        EXPECT_EQ(cmcHash2(c.buckets).Hash(c.key), c.bucket);
    }
}

TEST(cmcHash, FindIsExactAndCaseSensitive)
{
    cmcHash table;
    table.Insert("CL_Name", 1);
    table.Insert("cl_name", 2);
    table.Insert("CL_Nam", 3);
    // Stops the test before the next line would use a null result.
    ASSERT_NE(table.Find("CL_Name"), nullptr);
    EXPECT_EQ(table.Find("CL_Name")->value, 1);
    EXPECT_EQ(table.Find("cl_name")->value, 2);
    EXPECT_EQ(table.Find("CL_Nam")->value, 3);
    EXPECT_EQ(table.Find("CL_Names"), nullptr);
    EXPECT_EQ(table.Find(""), nullptr);
}

TEST(cmcHash, OneBucketHoldsAChainOfKeys)
{
    // With one bucket each key lands in bucket 0, so Find must tell the 50 keys apart by comparing
    // them.
    cmcHash table(1);
    for (int i = 0; i < 50; ++i)
        table.Insert("key" + std::to_string(i), i);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(table.Find("key" + std::to_string(i))->value, i);
}

TEST(cmcHashDeathTest, DuplicateInsertIsFatal)
{
    // The table is built inside the statement and so exists only in the child process that exits.
    EXPECT_EXIT(
        {
            cmcHash table;
            table.Insert("abc", 1);
            table.Insert("abc", 2);
        },
        testing::ExitedWithCode(3), "Overlapped Hash table\\.");
    // Null values do not hide the clash: the key alone makes a duplicate.
    EXPECT_EXIT(
        {
            cmcHash2 table;
            table.Insert("List#5", nullptr);
            table.Insert("List#5", nullptr);
        },
        testing::ExitedWithCode(3), "Overlapped Hash2 table\\.");
}

TEST(cmcHash, SameKeyInAnotherTableIsFine)
{
    // Duplicates are judged within one table; the bucket counts differ too, so "abc" lies in
    // bucket 937 here and 99 there.
    cmcHash first;
    cmcHash second(101);
    first.Insert("abc", 1);
    second.Insert("abc", 2);
    EXPECT_EQ(first.Find("abc")->value, 1);
    EXPECT_EQ(second.Find("abc")->value, 2);
}

} // namespace
