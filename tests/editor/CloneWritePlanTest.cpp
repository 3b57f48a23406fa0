// The clone write's plan: which phase follows which, on the step's outcome and the radio.
#include "editor/clone/CloneWritePlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace klonra;

namespace {

using Phase = CloneWritePhase;

// Fields left out of these initializers keep the defaults of CloneWriteFacts, so each constant
// names just what sets its case apart. Designated initializers must follow the order in which the
// struct declares its fields: a field moved there stops these lines from compiling.
constexpr CloneWriteFacts kOurLayout{.revisionWithBlocks = true, .carriesOurLayout = true};
constexpr CloneWriteFacts kNeedsLayout{.revisionWithBlocks = true, .carriesOurLayout = false};
constexpr CloneWriteFacts kOtherRevision{.revisionWithBlocks = false, .carriesOurLayout = false};
constexpr CloneWriteFacts kMakerNeedsLayout{.makerMode = true, .revisionWithBlocks = true};
constexpr CloneWriteFacts kUnphased{.phased = false, .revisionWithBlocks = true};

// Tests the transition function alone, without a plan object: Next takes the phase, the outcome
// and the facts, and keeps no state. The tests further down run the same transitions through
// Advance.
TEST(CloneWritePlan, NextPhase)
{
    // A failed step, or a declined confirmation, leads to Idle in each row that has one. The facts
    // decide in two places: after the first exchange, where a model without phases skips the
    // confirmation, and after the second, where the radio gets either the pre-write path or the
    // direct write.
    const struct {
        const char* name;
        Phase phase;
        bool passed;
        CloneWriteFacts facts;
        Phase next;
    } cases[] = {
        {"first exchange asks", Phase::FirstExchange, true, kOurLayout, Phase::Confirmation},
        {"first exchange failed", Phase::FirstExchange, false, kOurLayout, Phase::Idle},
        {"model without phases writes at once", Phase::FirstExchange, true, kUnphased, Phase::DirectWrite},
        {"model without phases, failed", Phase::FirstExchange, false, kUnphased, Phase::Idle},
        {"confirmed", Phase::Confirmation, true, kNeedsLayout, Phase::SecondExchange},
        {"declined", Phase::Confirmation, false, kNeedsLayout, Phase::Idle},
        {"radio carries our layout", Phase::SecondExchange, true, kOurLayout, Phase::DirectWrite},
        {"radio needs our layout", Phase::SecondExchange, true, kNeedsLayout, Phase::PreWrite},
        {"other revision, no layout", Phase::SecondExchange, true, kOtherRevision, Phase::DirectWrite},
        {"maker mode whatever the radio", Phase::SecondExchange, true, kMakerNeedsLayout, Phase::DirectWrite},
        {"second exchange failed", Phase::SecondExchange, false, kNeedsLayout, Phase::Idle},
        {"pre-write done", Phase::PreWrite, true, kNeedsLayout, Phase::ReadBack},
        // The radio's answer after the pre-write no longer decides: the read-back follows.
        {"pre-write done, layout now set", Phase::PreWrite, true, kOurLayout, Phase::ReadBack},
        {"pre-write failed", Phase::PreWrite, false, kNeedsLayout, Phase::Idle},
        {"read back", Phase::ReadBack, true, kNeedsLayout, Phase::MergedWrite},
        {"read-back failed", Phase::ReadBack, false, kNeedsLayout, Phase::Idle},
        {"merged write ends", Phase::MergedWrite, true, kNeedsLayout, Phase::Idle},
        {"direct write ends", Phase::DirectWrite, true, kNeedsLayout, Phase::Idle},
        {"nothing runs", Phase::Idle, true, kNeedsLayout, Phase::Idle},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CloneWritePlan::Next(c.phase, c.passed, c.facts), c.next) << c.name;
}

TEST(CloneWritePlan, RangesOfEachTransfer)
{
    // The mode matters for the direct write: with maker mode on, the same phase takes the Read
    // ranges instead of its own. The other phases appear with maker mode off, as the second
    // exchange sends maker mode to the direct write.
    const struct {
        Phase phase;
        bool makerMode;
        CloneRangeKind kind;
    } cases[] = {
        {Phase::DirectWrite, false, CloneRangeKind::DirectWrite}, {Phase::DirectWrite, true, CloneRangeKind::Read},
        {Phase::PreWrite, false, CloneRangeKind::PreWrite},       {Phase::ReadBack, false, CloneRangeKind::Read},
        {Phase::MergedWrite, false, CloneRangeKind::MergedWrite},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CloneWritePlan::Ranges(c.phase, c.makerMode), c.kind)
            << static_cast<int>(c.phase) << (c.makerMode ? " maker" : "");
}

// Whatever the radio, a write has one phase before which the radio is untouched: the last
// moment to ask the user, once.
TEST(CloneWritePlan, EveryPathHasOnePhaseThatWritesFirst)
{
    // Names the phases that send data to the radio, kept apart from WritesFirst so that the plan's
    // answer is checked against an independent list. MergedWrite belongs here although it isn't a
    // first write: on its path the pre-write has already changed the radio.
    const auto writes = [](Phase phase) {
        return phase == Phase::PreWrite || phase == Phase::MergedWrite || phase == Phase::DirectWrite;
    };
    for (const CloneWriteFacts& facts : {kOurLayout, kNeedsLayout, kOtherRevision, kMakerNeedsLayout, kUnphased}) {
        CloneWritePlan plan;
        plan.Start();
        std::vector<Phase> path;
        // Advance returns the phase just entered, so the path leaves out the starting phase and
        // ends with Idle. The longest path, with kNeedsLayout, takes six steps; the bound of 10
        // turns a plan that never ends into a failed assertion instead of a hang.
        for (int n = 0; n < 10 && plan.IsRunning(); ++n)
            path.push_back(plan.Advance(true, facts));
        ASSERT_FALSE(plan.IsRunning());
        const auto first = std::find_if(path.begin(), path.end(), writes);
        // Has to stop the test on failure, since the next line dereferences the iterator.
        ASSERT_NE(first, path.end());
        EXPECT_TRUE(CloneWritePlan::WritesFirst(*first)) << static_cast<int>(*first);
        // For kNeedsLayout the path holds PreWrite and later MergedWrite, yet the count must be 1.
        // A second hit would mean asking the user again after the radio has been changed.
        EXPECT_EQ(std::count_if(path.begin(), path.end(), CloneWritePlan::WritesFirst), 1);
    }
}

// The whole pre-write path of one plan: only the read-back skips the signature test, and an
// end in the middle leaves nothing running.
TEST(CloneWritePlan, OnlyTheReadBackSkipsTheSignatureAndAnEndLeavesNothing)
{
    CloneWritePlan plan;
    EXPECT_FALSE(plan.IsRunning());
    plan.Start();
    // The phases in the order that Advance returns them when each step passes and the radio lacks
    // the layout. The phase that Start sets isn't listed, because Advance has already left it by
    // the first comparison.
    const Phase path[] = {Phase::Confirmation, Phase::SecondExchange, Phase::PreWrite,
                          Phase::ReadBack,     Phase::MergedWrite,    Phase::Idle};
    for (Phase expected : path) {
        EXPECT_EQ(plan.Advance(true, kNeedsLayout), expected);
        EXPECT_EQ(plan.SkipsSignature(), expected == Phase::ReadBack) << static_cast<int>(expected);
    }
    EXPECT_FALSE(plan.IsRunning());

    plan.Start();
    // Four passed steps lead through Confirmation, SecondExchange and PreWrite to ReadBack, the
    // one phase where the signature test is skipped. Ending there shows that End also drops the
    // skip, which would otherwise carry over into whatever runs next.
    for (int n = 0; n < 4; ++n)
        plan.Advance(true, kNeedsLayout);
    ASSERT_EQ(plan.Phase(), Phase::ReadBack);
    EXPECT_TRUE(plan.SkipsSignature());
    plan.End();
    EXPECT_FALSE(plan.SkipsSignature());
    EXPECT_FALSE(plan.IsRunning());
}

} // namespace
