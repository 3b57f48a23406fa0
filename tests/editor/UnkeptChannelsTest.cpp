// Which channels in use a write's preparation would change, through the model's own rules (the
// channel grid and the rules that put settings of a channel back), what the radio gets of each,
// and the question's lines for them in the shipped text table.
#include "editor/clone/UnkeptChannels.h"

#include "core/cmcGTex.h"
#include "core/datCh.h"
#include "editor/clone/ChannelGrid.h"
#include "editor/clone/ImagePreparation.h"
#include "editor/clone/ModelImage.h"
#include "editor/clone/UnkeptChannelsQuestion.h"
#include "tests/editor/ModelImages.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace klonra;

namespace {

using editortest::ReadInitialImage;
using Fate = UnkeptChannel::Fate;
using Setting = ChannelSetting;

// Any model type other than PMR is treated as LMR.
int KindOf(int modelType)
{
    return modelType == kModelTypePmr ? datCh::kKindMchPmr : datCh::kKindMchLmr;
}

// The initial image of the model with channel 1 and the channel at index in use on the steps,
// then change applied to the latter.
cmcEeprom Document(const cmcEeprom& initial, int modelType, int index, const std::function<void(datCh&)>& change)
{
    // Works on a copy, so the initial image stays usable as the reference for the preparation.
    cmcEeprom document(initial);
    datCh channel(SpanOf(document));
    // Channel 1 stays on the steps and otherwise as the initial image has it. No case expects it
    // in the result, so it also shows that an ordinary channel in use is not reported.
    for (const int ch : {1, index}) {
        channel.Load(KindOf(modelType), ch);
        channel.SetInUse(true);
        channel.rxFreq = channel.txFreq = 146520000;
        channel.Store();
    }
    // Loaded again so that change starts from what the image now holds. Its edits reach the image
    // only through the Store that follows, and it may take the channel out of use again.
    channel.Load(KindOf(modelType), index);
    change(channel);
    channel.Store();
    return document;
}

// Each case alters one channel, runs the real preparation on a copy and compares the two images. A
// channel with a frequency off the steps is reported with that frequency in Hz, and one that keeps
// its place but loses settings with the values the radio would get. An empty list means that the
// radio gets the channel as the document has it, or that the channel is not in use.
TEST(UnkeptChannelsTest, WhatTheRadioGetsOfEachChannelTheRulesEmptyOrChange)
{
    const struct {
        const char* name;
        int modelType;
        std::function<void(datCh&)> change;
        std::vector<UnkeptChannel> unkept; // index 3 unless told
        int index = 3;
    } cases[] = {
        {"on the 5 kHz steps", kModelTypeLmr, [](datCh& c) { c.rxFreq = c.txFreq = 151005000; }, {}},
        {"on the 6.25 kHz steps", kModelTypePmr, [](datCh& c) { c.rxFreq = c.txFreq = 151006250; }, {}},
        {"receive off the steps",
         kModelTypeLmr,
         [](datCh& c) { c.rxFreq = 151002500; },
         {{3, Fate::ReceiveOffSteps, 151002500}}},
        // Named by the frequency that is off the steps, not by the receive one.
        {"transmit off the steps",
         kModelTypePmr,
         [](datCh& c) {
             // 150050000 is a multiple of 5000, so receive passes. 151002500 is 30200.5 steps of 5
             // kHz and 24160.4 of 6.25 kHz, so transmit fits neither.
             c.rxFreq = 150050000;
             c.txFreq = 151002500;
         },
         {{3, Fate::TransmitOffSteps, 151002500}}},
        {"both off the steps",
         kModelTypeLmr,
         [](datCh& c) {
             // With both frequencies off the steps there is still one entry for the channel, and
             // the receive frequency is the one it names.
             c.rxFreq = 154452500;
             c.txFreq = 151003125;
         },
         {{3, Fate::ReceiveOffSteps, 154452500}}},
        {"the first channel",
         kModelTypeLmr,
         [](datCh& c) { c.txFreq = 151002500; },
         {{0, Fate::TransmitOffSteps, 151002500}},
         0},
        {"the last channel",
         kModelTypePmr,
         [](datCh& c) { c.rxFreq = 151003125; },
         {{127, Fate::ReceiveOffSteps, 151003125}},
         127},
        {"a setting the radio keeps", kModelTypeLmr, [](datCh& c) { c.option ^= 0x18; }, {}},
        {"compander, which the rules put back",
         kModelTypePmr,
         [](datCh& c) { c.option |= 0x02; },
         {{3, Fate::Changed, 0, {{Setting::Compander, 0}}}}},
        {"LMR monitor, which the rules put back",
         kModelTypeLmr,
         [](datCh& c) { c.monitor = 5; },
         {{3, Fate::Changed, 0, {{Setting::Monitor, 0}}}}},
        {"PMR monitor, which the PMR keeps", kModelTypePmr, [](datCh& c) { c.monitor = 5; }, {}},
        {"LMR select, which the rules put back",
         kModelTypeLmr,
         [](datCh& c) { c.select = 2; },
         {{3, Fate::Changed, 0, {{Setting::Select, 0}}}}},
        {"PMR select, which the PMR keeps", kModelTypePmr, [](datCh& c) { c.select = 2; }, {}},
        {"LMR call without a receive code",
         kModelTypeLmr,
         [](datCh& c) { c.call = 1; },
         {{3, Fate::Changed, 0, {{Setting::Call, 0}}}}},
        {"LMR receive code: call, PTT and channel mute follow it",
         kModelTypeLmr,
         [](datCh& c) { c.rxCodeNo = 1; },
         {{3, Fate::Changed, 0, {{Setting::Call, 1}, {Setting::Ptt, 1}, {Setting::ChannelMute, 1}}}}},
        {"compander and receive code",
         kModelTypeLmr,
         [](datCh& c) {
             // Two rules act on one channel here. Their settings come in a single entry, and the
             // comparison depends on their order: compander first, then those that follow the
             // receive code.
             c.option |= 0x02;
             c.rxCodeNo = 1;
         },
         {{3,
           Fate::Changed,
           0,
           {{Setting::Compander, 0}, {Setting::Call, 1}, {Setting::Ptt, 1}, {Setting::ChannelMute, 1}}}}},
        // The preparation makes a channel not in use the initial image's: the compander bit goes.
        {"not in use",
         kModelTypeLmr,
         [](datCh& c) {
             c.SetInUse(false);
             c.option |= 0x02;
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const cmcEeprom initial = ReadInitialImage(c.modelType);
        // A datCh works on the image it is given, so the look at the initial channel uses a copy
        // too.
        cmcEeprom initialCopy(initial);
        datCh initialChannel(SpanOf(initialCopy));
        initialChannel.Load(KindOf(c.modelType), c.index);
        // The cases that set the compander, monitor or select expect 0 as the value put back. That
        // holds only if the initial image has 0 there, so a different image stops the test here
        // with a clear cause.
        ASSERT_EQ(initialChannel.option & 0x02, 0) << "the initial image's compander";
        ASSERT_EQ(initialChannel.monitor, 0);
        ASSERT_EQ(initialChannel.select, 0);
        const cmcEeprom document = Document(initial, c.modelType, c.index, c.change);
        // The document itself is left alone, because UnkeptChannels needs both states: what was
        // asked for and what would be written. The frequency of an emptied channel can only be
        // told from the document.
        cmcEeprom prepared(document);
        ASSERT_TRUE(NormalizeChannelGrid(prepared, initial, c.modelType));
        ASSERT_TRUE(PrepareImage(prepared, initial, c.modelType));

        EXPECT_EQ(UnkeptChannels(document, prepared, c.modelType), c.unkept);
    }
}

// No rule of today's preparation empties a channel on the steps or changes another field, but a
// channel the radio would get otherwise is never left out.
TEST(UnkeptChannelsTest, ChangesOfNoNamedRuleAreStillNamed)
{
    // The preparation is not run here. Each case makes the prepared image by hand, as a copy of
    // the document with one difference in channel 3, to reach results that the rules do not
    // produce.
    const cmcEeprom initial = ReadInitialImage(kModelTypeLmr);
    const cmcEeprom document = Document(initial, kModelTypeLmr, 3, [](datCh&) {});
    const struct {
        const char* name;
        std::function<void(datCh&)> prepare; // on channel 3 of the prepared image
        // Emptied carries no frequency, since both are on the steps. A field without a setting of
        // its own, such as the name or the tone, comes under Other with the value 0.
        UnkeptChannel unkept;
    } cases[] = {
        {"emptied on the steps", [](datCh& c) { c.SetInUse(false); }, {3, Fate::Emptied}},
        {"another name", [](datCh& c) { c.name[0] = 'X'; }, {3, Fate::Changed, 0, {{Setting::Other, 0}}}},
        {"compander and the tone",
         [](datCh& c) {
             // The bit is clear in the document and set in the prepared image, so the entry holds
             // 1: the value is that of the image to be written.
             c.option |= 0x02;
             // Flipped and not set, so that the tone differs from the document's whatever it was
             // before.
             c.rxTone.flags ^= datCh::kToneOn;
         },
         {3, Fate::Changed, 0, {{Setting::Compander, 1}, {Setting::Other, 0}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cmcEeprom prepared(document);
        datCh channel(SpanOf(prepared));
        channel.Load(datCh::kKindMchLmr, 3);
        c.prepare(channel);
        channel.Store();

        EXPECT_EQ(UnkeptChannels(document, prepared, kModelTypeLmr), std::vector<UnkeptChannel>{c.unkept});
    }
}

// 100 bytes are too few for the model's channels. Whichever of the two images is short, the answer
// is an empty list, so an empty result alone does not prove that the radio keeps everything.
TEST(UnkeptChannelsTest, ImagesSmallerThanTheModelsNameNothing)
{
    cmcEeprom small;
    small.Resize(100);
    const cmcEeprom initial = ReadInitialImage(kModelTypeLmr);
    EXPECT_TRUE(UnkeptChannels(small, initial, kModelTypeLmr).empty());
    EXPECT_TRUE(UnkeptChannels(initial, small, kModelTypeLmr).empty());
}

// The question in the shipped words: each line says what the radio gets, a changed setting
// named with the value its cell shows on the sheet.
TEST(UnkeptChannelsTest, TheQuestionSaysWhatTheRadioGetsOfEachChannel)
{
    // The words for settings and their values come from this table, so the expected lines also
    // depend on the shipped texts.
    cmcGTex table;
    table.OpenLines(editortest::ShippedLines());
    const std::string heading = "This radio cannot take these channels as the document holds them. It would get them "
                                "empty (a frequency off its 5 kHz and 6.25 kHz steps) or with settings changed:\n";
    const std::string question = "Write the data with these channels as listed? The document keeps them as they are.";
    const struct {
        const char* name;
        // Channels are counted from 0 here and from 1 in the question: index 9 is "Channel 10". A
        // frequency in Hz is written in MHz with six decimals, 151002500 as 151.002500.
        std::vector<UnkeptChannel> unkept;
        // Each line ends with its own line break, as the heading does, so the closing question
        // starts on a new line. Values appear as words, such as 1 as "Lock" for PTT, while Other
        // has a fixed phrase and its value is not shown. Of six channels four are listed and the
        // last line counts the other 2.
        std::string lines;
    } cases[] = {
        {"receive off the steps",
         {{9, Fate::ReceiveOffSteps, 151002500}},
         "    Channel 10    empty: receive 151.002500 MHz is off the steps\n"},
        {"transmit off the steps",
         {{4, Fate::TransmitOffSteps, 151002500}},
         "    Channel 5    empty: transmit 151.002500 MHz is off the steps\n"},
        {"emptied", {{127, Fate::Emptied}}, "    Channel 128    empty\n"},
        {"compander",
         {{11, Fate::Changed, 0, {{Setting::Compander, 0}}}},
         "    Channel 12    written with Compander Off\n"},
        {"receive code",
         {{2, Fate::Changed, 0, {{Setting::Call, 1}, {Setting::Ptt, 1}, {Setting::ChannelMute, 1}}}},
         "    Channel 3    written with Call On, PTT Lock, Channel mute On\n"},
        {"monitor, select and others",
         {{0, Fate::Changed, 0, {{Setting::Monitor, 0}, {Setting::Select, 3}, {Setting::Other, 0}}}},
         "    Channel 1    written with Monitor Off, Select 3, other settings as the radio sets them\n"},
        {"six: four named and the rest counted",
         {{0, Fate::Emptied},
          {1, Fate::Emptied},
          {2, Fate::Emptied},
          {3, Fate::Emptied},
          {4, Fate::Emptied},
          {5, Fate::Emptied}},
         "    Channel 1    empty\n    Channel 2    empty\n    Channel 3    empty\n    Channel 4    empty\n"
         "    and 2 more\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole text is compared, so blanks, commas and line breaks count as well as the
        // words.
        EXPECT_EQ(UnkeptChannelsQuestion(table, c.unkept), heading + c.lines + question);
    }
}

} // namespace
