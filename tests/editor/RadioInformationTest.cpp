// What the radio's information answer says about its layout, as the clone write reads it.
#include "editor/clone/RadioInformation.h"

#include <gtest/gtest.h>

using namespace klonra;

namespace {

// Answer puts this code in value1 and the test hands the same one to Judge, so the cases differ
// only in value 2, byte 34, byte 48 and the model type asked for.
constexpr int kModelCode = 0x2622;

dst_CDrv_Result Answer(int value2, std::uint8_t byte34, std::uint8_t byte48)
{
    dst_CDrv_Result result;
    result.kind = 1;
    result.result = dst_CDrv_Result::kOk;
    result.value1 = kModelCode;
    result.value2 = value2;
    // Appending one byte per step makes n the byte's offset. Byte 35 is 2 in every case, and
    // whatever the cases do not set stays 0.
    for (int n = 0; n < static_cast<int>(RadioInformation::kSize); ++n)
        result.infoData.AppendChar(n == 34 ? byte34 : n == 35 ? 2 : n == 48 ? byte48 : 0);
    return result;
}

TEST(RadioInformation, RevisionAndLayoutOfTheRadio)
{
    // Value 2 counts by its low four bits: 0x00F6 gives 6 as 0x0006 does, while 5 is refused. In
    // byte 48, 0x04 flags the layout and 0x01 carries the model type, so 0x05 fits type 1 only.
    // The last row shows that the revision in byte 34 does not affect the layout answer.
    const struct {
        const char* name;
        int value2;
        std::uint8_t byte34;
        std::uint8_t byte48;
        int modelType;
        bool withBlocks;
        bool ourLayout;
    } cases[] = {
        {"LMR radio with our layout", 0x0006, 0x10, 0x04, 0, true, true},
        {"PMR radio with our layout", 0x0006, 0x10, 0x05, 1, true, true},
        {"value 2's high bits do not count", 0x00F6, 0x10, 0x04, 0, true, true},
        {"older layout", 0x0005, 0x10, 0x04, 0, true, false},
        {"no layout flag", 0x0006, 0x10, 0x00, 0, true, false},
        {"radio of the other model type", 0x0006, 0x10, 0x05, 0, true, false},
        {"program of the other model type", 0x0006, 0x10, 0x04, 1, true, false},
        {"revision 1.1", 0x0006, 0x11, 0x04, 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RadioInformation information;
        dst_CDrv_Result result = Answer(c.value2, c.byte34, c.byte48);
        information.Judge(result, kModelCode);
        // Checked after Judge, which gets the result itself; the two answers below mean something
        // only if it still stands at kOk.
        ASSERT_EQ(result.result, dst_CDrv_Result::kOk);
        EXPECT_EQ(information.RevisionWithBlocks(), c.withBlocks);
        EXPECT_EQ(information.CarriesOurLayout(c.modelType), c.ourLayout);
    }
}

// Before any answer nothing is known: no revision, no layout, bytes read 0.
TEST(RadioInformation, NothingBeforeTheFirstAnswer)
{
    const RadioInformation information;
    EXPECT_TRUE(information.Data().empty());
    EXPECT_EQ(information.Byte(34), 0);
    EXPECT_EQ(information.Byte(-1), 0);
    EXPECT_FALSE(information.RevisionWithBlocks());
    EXPECT_FALSE(information.CarriesOurLayout(0));
}

} // namespace
