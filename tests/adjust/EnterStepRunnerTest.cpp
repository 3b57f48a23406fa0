// The frame every Enter-procedure step runs in: the busy sequencer, the step's reading, an
// unusable reading, and what the action answers.
#include "adjust/EnterStepRunner.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace adj;

using Answer = EnterStepRunner::Answer;
using Sub = EnterSubOperation;
// Stands for a step that needs no reading: Run then neither asks for one nor lets an earlier
// failure stop the action.
constexpr int kNoRead = EnterStepRunner::kNoRead;

// Each row runs one step with fixed answers from the callbacks, then compares what Run returned,
// whether the action ran, which reading was asked for and which step was gone to.
TEST(EnterStepRunner, RunsAStepInTheSharedFrame)
{
    // Run gives true when the step is over and false when it has to be called again, which happens
    // in three rows: busy, reading not in yet, and an action that answers Again.
    const struct {
        const char* name;
        bool busy;
        int read;
        bool readIn;
        bool failed;
        Answer answer;
        // What the step does: over for this call, the action run, the reading asked for, the next.
        bool done;
        // Tells apart two rows that both give false: waiting for a reading leaves the action
        // alone, while Again comes from an action that did run.
        bool acted;
        // Empty means that no reading may be asked for at all, as in the busy row, although that
        // one names reading 2.
        std::optional<int> readAsked;
        // Empty means goTo was not called. Sub::kNone is a real call, the one that ends the
        // procedure, so the two must not be mixed up.
        std::optional<Sub> wentTo;
    } cases[] = {
        {"busy: nothing happens", true, 2, true, false, Answer::GoTo(Sub::kSweepRow), false, false, {}, {}},
        {"no reading: acts and goes on",
         false,
         kNoRead,
         true,
         false,
         Answer::GoTo(Sub::kSweepClear),
         true,
         true,
         {},
         Sub::kSweepClear},
        {"no reading: an earlier failure does not stop it",
         false,
         kNoRead,
         true,
         true,
         Answer::GoTo(Sub::kTxfFirstValue),
         true,
         true,
         {},
         Sub::kTxfFirstValue},
        {"reading not in yet: waits", false, 1, false, false, Answer::GoTo(Sub::kTxfWatch), false, false, 1, {}},
        {"unusable reading: done, stays, no action",
         false,
         3,
         true,
         true,
         Answer::GoTo(Sub::kLevelEnd),
         true,
         false,
         3,
         {}},
        {"reading in: acts and goes on", false, 2, true, false, Answer::GoTo(Sub::kSweepRow), true, true, 2,
         Sub::kSweepRow},
        {"action not done: runs again", false, kNoRead, true, false, Answer::Again(), false, true, {}, {}},
        {"action stops: done, stays", false, 1, true, false, Answer::Stop(), true, true, 1, {}},
        {"procedure ends", false, kNoRead, true, false, Answer::GoTo(Sub::kNone), true, true, {}, Sub::kNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each row, so a call seen in one row cannot pass for a call in the next.
        std::optional<int> readAsked;
        std::optional<Sub> wentTo;
        bool acted = false;
        // The answers stay in step throughout this table; giving up a procedure has its own test
        // below.
        const EnterStepRunner runner({.busy = [&] { return c.busy; },
                                      .outOfStep = [] { return false; },
                                      .abandon = [] {},
                                      .read =
                                          [&](int k) {
                                              readAsked = k;
                                              return c.readIn;
                                          },
                                      .failed = [&] { return c.failed; },
                                      .goTo = [&](Sub next) { wentTo = next; }});
        // In the unusable reading row, read(3) says the reading is in and failed says it is no
        // good, so Run gives true without acting, and the procedure stays where it is.
        EXPECT_EQ(runner.Run(c.read,
                             [&] {
                                 acted = true;
                                 return c.answer;
                             }),
                  c.done);
        EXPECT_EQ(acted, c.acted);
        EXPECT_EQ(readAsked, c.readAsked);
        EXPECT_EQ(wentTo, c.wentTo);
    }
}

// Once the answers went out of step, no reading of the procedure can be trusted: it is given up
// before anything is asked or acted on, but never while an exchange still runs.
TEST(EnterStepRunner, AProcedureWhoseAnswersWentOutOfStepIsAbandoned)
{
    // The same fault is tried with and without a running exchange, because busy has to be looked
    // at before outOfStep.
    for (const bool busy : {true, false}) {
        SCOPED_TRACE(busy ? "busy" : "idle");
        // A count and not a flag, so that giving up twice in one call would fail the test as well.
        int abandoned = 0;
        bool readAsked = false;
        bool acted = false;
        const EnterStepRunner runner({.busy = [&] { return busy; },
                                      .outOfStep = [] { return true; },
                                      .abandon = [&] { ++abandoned; },
                                      .read =
                                          [&](int) {
                                              readAsked = true;
                                              // Says the reading is in, so if Run did ask for it,
                                              // nothing would hold the action back and both checks
                                              // below would fail.
                                              return true;
                                          },
                                      .failed = [] { return false; },
                                      .goTo = [](Sub) {}});
        EXPECT_FALSE(runner.Run(2, [&] {
            acted = true;
            return Answer::GoTo(Sub::kSweepRow);
        }));
        // While busy the procedure is left for a later call; once idle it is given up exactly
        // once. Run gives false either way.
        EXPECT_EQ(abandoned, busy ? 0 : 1);
        EXPECT_FALSE(readAsked);
        EXPECT_FALSE(acted);
    }
}

} // namespace
