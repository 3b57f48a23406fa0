// Which channels in use a write's preparation would change, through the model's own rules: the
// channel grid and the rules that put settings of a channel back.
#include "editor/clone/UnkeptChannels.h"

#include "core/datCh.h"
#include "editor/clone/ChannelGrid.h"
#include "editor/clone/ImagePreparation.h"
#include "editor/clone/ModelImage.h"
#include "tests/editor/ModelImages.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace klonra;

namespace {

using editortest::ReadInitialImage;

TEST(UnkeptChannelsTest, ChannelsTheRulesEmptyOrChangeAreNamed)
{
    const struct {
        const char* name;
        int modelType;
        std::function<void(datCh&)> change; // on channel 3; channel 1 stays an ordinary one
        bool unkept;
    } cases[] = {
        {"on the 5 kHz steps", kModelTypeLmr, [](datCh& c) { c.rxFreq = c.txFreq = 151005000; }, false},
        {"on the 6.25 kHz steps", kModelTypePmr, [](datCh& c) { c.rxFreq = c.txFreq = 151006250; }, false},
        {"receive off the steps", kModelTypeLmr, [](datCh& c) { c.rxFreq = 151002500; }, true},
        {"transmit off the steps", kModelTypePmr, [](datCh& c) { c.txFreq = 154452500; }, true},
        {"a setting the radio keeps", kModelTypeLmr, [](datCh& c) { c.option ^= 0x18; }, false},
        {"compander, which the rules put back", kModelTypePmr, [](datCh& c) { c.option ^= 0x02; }, true},
        {"LMR monitor, which the rules put back", kModelTypeLmr, [](datCh& c) { c.monitor ^= 0x01; }, true},
        {"PMR monitor, which the PMR keeps", kModelTypePmr, [](datCh& c) { c.monitor ^= 0x01; }, false},
        {"LMR call, which follows the receive code", kModelTypeLmr, [](datCh& c) { c.call ^= 1; }, true},
        {"not in use, off the steps", kModelTypeLmr,
         [](datCh& c) {
             c.SetInUse(false);
             c.txFreq = 151002500;
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const cmcEeprom initial = ReadInitialImage(c.modelType);
        const int kind = c.modelType == kModelTypePmr ? datCh::kKindMchPmr : datCh::kKindMchLmr;
        cmcEeprom document(initial);
        datCh channel(SpanOf(document));
        for (const int index : {1, 3}) {
            channel.Load(kind, index);
            channel.SetInUse(true);
            channel.rxFreq = channel.txFreq = 146520000;
            channel.Store();
        }
        channel.Load(kind, 3);
        c.change(channel);
        channel.Store();
        cmcEeprom prepared(document);
        ASSERT_TRUE(NormalizeChannelGrid(prepared, initial, c.modelType));
        ASSERT_TRUE(PrepareImage(prepared, initial, c.modelType));

        EXPECT_EQ(UnkeptChannels(document, prepared, c.modelType), c.unkept ? std::vector<int>{3} : std::vector<int>{});
    }
}

TEST(UnkeptChannelsTest, ImagesSmallerThanTheModelsNameNothing)
{
    cmcEeprom small;
    small.Resize(100);
    const cmcEeprom initial = ReadInitialImage(kModelTypeLmr);
    EXPECT_TRUE(UnkeptChannels(small, initial, kModelTypeLmr).empty());
    EXPECT_TRUE(UnkeptChannels(initial, small, kModelTypeLmr).empty());
}

} // namespace
