/*
 * Drives an event bus and checks who hears an event, in what order and when. A Probe registers
 * itself through Listen and appends its name and the event's number to a shared log, so comparing
 * one vector checks both order and count. Send and Ask reach the listeners before they return,
 * while posted events wait for Tick to fire the manual timers. The last test leaves the fixture
 * out and waits for the bus's real timer instead.
 */
#include "core/cmcEvMan.h"

#include "tests/support/FakePlatformTest.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace klonra;

namespace {

// A listener with a name that records what it saw into a shared log and may run an action.
struct Probe {
    std::string name;
    // Not owned: the log must outlive each delivery to this probe.
    std::vector<std::string>* log;
    std::function<void(const cmcEvent&)> action;

    // The bus takes a plain function and a data pointer, so this is static and finds its probe
    // again through data.
    static void OnEvent(void* data, const cmcEvent& event)
    {
        auto* self = static_cast<Probe*>(data);
        // Logged before the action runs, so an event sent from inside the action would appear
        // after the one that caused it.
        self->log->push_back(self->name + ":" + std::to_string(event.type));
        if (self->action)
            self->action(event);
    }
};

// The bus on manual timers, so a test says when the 10 ms tick comes.
class cmcEvManTest : public testsupport::FakePlatformTest {
protected:
    // Each probe lives on the heap because the bus keeps its address: growing probes_ moves the
    // unique_ptrs but not the probes, even when an action calls Listen during a delivery.
    Probe& Listen(const std::string& name, std::function<void(const cmcEvent&)> action = {})
    {
        probes_.push_back(std::make_unique<Probe>(Probe{name, &log_, std::move(action)}));
        bus_->AddListener(&Probe::OnEvent, probes_.back().get());
        return *probes_.back();
    }
    void Tick() { fakes_.timers.FireAll(); }

    // Declared first and so destroyed last, after the probes and the log. A bus that delivered
    // queued events from its destructor would call listeners that no longer exist.
    std::unique_ptr<cmcEvMan> bus_ = std::make_unique<cmcEvMan>(); // on the manual timers
    std::vector<std::unique_ptr<Probe>> probes_;
    std::vector<std::string> log_;
};

TEST_F(cmcEvManTest, NewestListenerFirstAndOneRegistrationPerPair)
{
    Probe& a = Listen("A");
    Listen("B");
    bus_->AddListener(&Probe::OnEvent, &a); // again: A moves to the front, once
    bus_->AddListener(nullptr, &a);         // no function: ignored
    bus_->Send(EvRedrawAll, 0, 0);
    EXPECT_EQ(log_, (std::vector<std::string>{"A:13", "B:13"}));
    Tick(); // unlinks A's old entry
    log_.clear();
    bus_->Send(EvRedrawAll, 0, 0);
    EXPECT_EQ(log_, (std::vector<std::string>{"A:13", "B:13"}));
}

TEST_F(cmcEvManTest, ListenersChangedDuringADelivery)
{
    Probe* late = nullptr;
    // Registered before remover and therefore called after it, so the removal comes while victim
    // is still waiting for its turn.
    Probe& victim = Listen("victim");
    Listen("remover", [&](const cmcEvent&) {
        bus_->RemoveListener(&Probe::OnEvent, &victim);
        if (late == nullptr)
            late = &Listen("late");
    });
    bus_->Send(EvRefreshToolBar, 0, 0);
    EXPECT_EQ(log_, (std::vector<std::string>{"remover:20"})) << "late joins after the walk, victim is gone";

    log_.clear();
    bus_->Send(EvRefreshToolBar, 0, 0);
    // The second send makes remover take victim out again, which must be harmless. The late check
    // keeps it from adding another listener, so late appears once, and first as the newest.
    EXPECT_EQ(log_, (std::vector<std::string>{"late:20", "remover:20"}));
}

TEST_F(cmcEvManTest, AListenerGoneDuringAModalLoopOfADeliveryIsNeverCalled)
{
    // The first listener runs a nested loop in which the tick comes and unlinks removed
    // listeners: the delivery under way must go on safely and skip the removed one.
    Probe& removed = Listen("removed");
    // Newest first puts modal ahead of removed, so the tick unlinks an entry that the running walk
    // has yet to reach.
    Listen("modal", [&](const cmcEvent&) {
        bus_->RemoveListener(&Probe::OnEvent, &removed);
        Tick();
    });
    bus_->Send(EvEndEditing, 0, 0);
    EXPECT_EQ(log_, (std::vector<std::string>{"modal:21"}));
}

TEST_F(cmcEvManTest, QueuedEventsArriveInOrderOnTheNextTick)
{
    std::vector<std::string> texts;
    Listen("L", [&](const cmcEvent& e) {
        EXPECT_EQ(e.mode, EvModeQueued);
        texts.push_back(std::string(e.Text()));
        // The test on type and text makes this post happen once; otherwise each tick would queue
        // another event.
        if (e.type == EvBankNodeText && e.Text() == "first")
            bus_->Post(EvRebuildBankNodes, 0, 0); // posted during a tick: waits for the next
    });
    std::string name = "first";
    bus_->PostText(EvBankNodeText, 0, 3, name);
    name = "changed"; // the payload is the bus's own copy
    bus_->Post(EvRedrawAll, 0, 0);
    EXPECT_TRUE(log_.empty());
    Tick();
    // The event posted during the tick (32) is still absent here. It shows up only after the
    // second Tick.
    EXPECT_EQ(log_, (std::vector<std::string>{"L:33", "L:13"}));
    EXPECT_EQ(texts[0], "first");
    Tick();
    EXPECT_EQ(log_, (std::vector<std::string>{"L:33", "L:13", "L:32"}));
    EXPECT_EQ(bus_->QueuedCount(), 0);
}

TEST_F(cmcEvManTest, PayloadsAndPointerSizedArguments)
{
    cmcEvent seen;
    // Copies the whole event, so its fields can be checked after the delivery has ended.
    Listen("L", [&](const cmcEvent& e) { seen = e; });
    const auto pointer = reinterpret_cast<std::intptr_t>(&seen);
    // On a 64-bit system INTPTR_MIN + 5 cut to 32 bits would come back as 5, so this catches an
    // argument narrowed on its way.
    bus_->SendText(EvStatusMessage, pointer, INTPTR_MIN + 5, "Ready");
    EXPECT_EQ(seen.mode, EvModeImmediate);
    EXPECT_EQ(seen.pointer, pointer);
    EXPECT_EQ(seen.integer, INTPTR_MIN + 5);
    EXPECT_EQ(seen.PayloadLength(), 6); // with its terminating zero
    EXPECT_EQ(seen.Text(), "Ready");

    const std::uint8_t selection[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    bus_->PostData(EvSelectionMoved, selection, 12);
    Tick();
    EXPECT_EQ(seen.PayloadLength(), 12);
    EXPECT_EQ(seen.payload.back(), 12);
    // The earlier event left a non-zero pointer in seen; zero shows that PostData carries none.
    EXPECT_EQ(seen.pointer, 0);
}

TEST_F(cmcEvManTest, AskCollectsTheAnswersOfAllListeners)
{
    EXPECT_TRUE(bus_->Ask(EvAskCurrentBank, 0, 0).empty()) << "no listener";
    Listen("silent");
    EXPECT_TRUE(bus_->Ask(EvAskCurrentBank, 0, 0).empty()) << "nobody answers";

    Listen("first", [&](const cmcEvent& e) {
        if (e.type == EvAskCurrentBank)
            bus_->Answer(3, 0);
    });
    Listen("second", [&](const cmcEvent& e) {
        if (e.type == EvAskCurrentBank) {
            EXPECT_EQ(e.mode, EvModeAsk);
            const char block[] = "xyz";
            // The array holds four bytes with its terminating zero; a length of 3 leaves that out.
            bus_->AnswerData(block, 3);
            bus_->AnswerObject(std::string("a cell"));
        }
    });
    const cmcEvAnswers answers = bus_->Ask(EvAskCurrentBank, 0, 0);
    // Two listeners give three answers, since one listener may answer more than once in the same
    // ask.
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0].data.size(), 3u); // "second" is newer, so it answered first
    EXPECT_EQ(std::any_cast<std::string>(answers[1].object), "a cell");
    EXPECT_EQ(answers[2].pointer, 3);

    bus_->Answer(1, 1); // outside an ask: nothing happens
    // Still three: the stray answer above was not kept for the next ask.
    EXPECT_EQ(bus_->Ask(EvAskCurrentBank, 0, 0).size(), 3u);
}

TEST_F(cmcEvManTest, NestedAsksKeepTheOuterAnswers)
{
    cmcEvAnswers inner;
    Listen("outer", [&](const cmcEvent& e) {
        if (e.type == EvAskCurrentCell) {
            bus_->Answer(1, 0);
            // Calls this same listener again with the other type. Its 7 goes to the inner ask, and
            // once that returns, the 2 must land behind the 1 in the outer one.
            inner = bus_->Ask(EvAskCurrentBank, 0, 0);
            bus_->Answer(2, 0);
        }
        if (e.type == EvAskCurrentBank)
            bus_->Answer(7, 0);
    });
    const cmcEvAnswers outer = bus_->Ask(EvAskCurrentCell, 0, 0);
    ASSERT_EQ(outer.size(), 2u);
    EXPECT_EQ(outer[0].pointer, 1);
    EXPECT_EQ(outer[1].pointer, 2);
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(inner[0].pointer, 7);
}

TEST_F(cmcEvManTest, DestroyingTheBusDeliversNothingQueued)
{
    Listen("L");
    bus_->Post(EvRedrawAll, 0, 0);
    bus_.reset();
    // Fires whatever timers are left; one still bound to the destroyed bus would show itself here.
    Tick();
    EXPECT_TRUE(log_.empty());
}

TEST(cmcEvMan, DeliversQueuedEventsFromItsOwnTimer)
{
    cmcEvMan bus;
    std::vector<std::string> log;
    Probe probe{"L", &log, {}};
    bus.AddListener(&Probe::OnEvent, &probe);
    bus.Post(EvShowAbout, 0, 0);
    bus.Post(EvRedrawAll, 0, 0);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return log.size() == 2; }));
    EXPECT_EQ(log, (std::vector<std::string>{"L:3", "L:13"}));
    // The probe is declared after the bus and is destroyed before it, so it is unregistered first.
    bus.RemoveListener(&Probe::OnEvent, &probe);
}

} // namespace
