// The two initial images shipped in editor/data: the program reads one at start, starts every
// new document from it and restores bytes and records from it before each save and write.
#include "core/BankTable.h"
#include "core/cmcContext.h"
#include "core/cmcEeprom.h"
#include "core/cmcGTex.h"
#include "core/datCh.h"
#include "platform/testing/ScriptedMessageBoxService.h"
#include "tests/editor/ModelImages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace klonra;

namespace {

struct InitialImage {
    const char* file;
    int modelType; // 0 LMR, 1 PMR
    int channelKind;
    std::vector<int> kinds; // the record kinds that hold data in an image of this type
};

const InitialImage kImages[] = {
    {"Z640Lmr.kcl",
     0,
     datCh::kKindMchLmr,
     {datCh::kKindMchLmr, datCh::kKindCEdit, datCh::kKindDtmf, datCh::kKindScanList, datCh::kKindTonePair,
      datCh::kKindUserTone, datCh::kKindTwoTone, datCh::kKindBank}},
    {"Z640Pmr.kcl",
     1,
     datCh::kKindMchPmr,
     {datCh::kKindMchPmr, datCh::kKindCEdit, datCh::kKindDtmf, datCh::kKindScanList, datCh::kKindTonePair,
      datCh::kKindRxCode, datCh::kKindTxCode, datCh::kKindUserTone, datCh::kKindBank}},
};

class InitialImagesTest : public testing::Test {
protected:
    void SetUp() override
    {
        table_.OpenLines({"#GI_Sys_AppTitle", "Klonra", "#GI_Mess_FileErr_Headline", "File error.",
                          "#GI_Mess_FileErr_FileOpen", "Cannot open.", "#GI_Mess_FileErr_Model", "Model.",
                          "#GI_Mess_FileErr_Extra", "Extra.", "#GI_Mess_FileErr_MapRev", "Map revision.",
                          "#GI_Mess_FileErr_Format", "Format.", "#GI_Mess_FileErr_Coverage", "Coverage.",
                          "#GI_Mess_FileErr_Data", "Data.", "#End_Of_Ovl"});
        CoreContext().textTable = &table_;
        platform::SetMessageBoxService(&boxes_);
    }
    void TearDown() override
    {
        platform::SetMessageBoxService(nullptr);
        CoreContext().textTable = nullptr;
    }

    // Reads a shipped file as the program reads its initial image, with no box on the way.
    cmcEeprom Read(const InitialImage& initial)
    {
        cmcEeprom image = editortest::ReadShippedImage(initial.file);
        EXPECT_TRUE(boxes_.Shown().empty());
        return image;
    }

    cmcGTex table_;
    platform::ScriptedMessageBoxService boxes_;
};

TEST_F(InitialImagesTest, ReadAsTheProgramDoesAndHoldTheLandmarksOfTheirModelType)
{
    for (const InitialImage& initial : kImages) {
        SCOPED_TRACE(initial.file);
        cmcEeprom image = Read(initial);
        const std::uint8_t* b = image.Data();

        // What the offered-image check asks: model 26 22 01, the 2 at byte 264, the signature.
        EXPECT_EQ(b[0], 0x26);
        EXPECT_EQ(b[1], 0x22);
        EXPECT_EQ(b[2], 0x01);
        EXPECT_EQ(b[264], 2);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 256), 8), "OvekZ640");

        EXPECT_EQ(b[3], 6);    // layout version
        EXPECT_EQ(b[5941], 6); // data level: never newer than this program writes
        EXPECT_EQ((b[337] >> 4) & 1, initial.modelType);
        EXPECT_EQ(b[339] & 0x04, 0); // no pre-write mark
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 448), 32), std::string(32, ' '));

        const ImageSpan span(image.Data(), static_cast<std::size_t>(image.Size()));
        for (int ch = 0; ch < kChannelCount; ++ch) {
            datCh record(span);
            record.Load(initial.channelKind, ch);
            EXPECT_FALSE(record.IsInUse()) << "channel " << ch;
        }
        int total = 0;
        for (int bank = 0; bank < kBankCount; ++bank)
            total += GetBankChCount(span, bank);
        EXPECT_LE(total, kChannelCount);
    }
}

// Before every save and write the program stores each record again over the initial image's
// bytes. A record whose bits the codec would write differently (a derived bit, a code number
// in a byte of its own) would change a document nobody edited; every record of the image's
// own kinds must store back byte for byte.
TEST_F(InitialImagesTest, EveryRecordStoresBackUnchanged)
{
    for (const InitialImage& initial : kImages) {
        SCOPED_TRACE(initial.file);
        const cmcEeprom image = Read(initial);
        for (const int kind : initial.kinds) {
            const int last = kind == datCh::kKindBank ? kBankCount - 1 : datCh::LastIndex(kind);
            for (int index = datCh::FirstIndex(kind); index <= last; ++index) {
                cmcEeprom copy(image);
                datCh record(ImageSpan(copy.Data(), static_cast<std::size_t>(copy.Size())));
                record.Load(kind, index);
                record.StoreAt(kind, index);
                EXPECT_TRUE(cmcEeprom::Equals(copy, image)) << "kind " << kind << " index " << index;
            }
        }
    }
}

} // namespace
