#pragma once
#include "core/cmcEvAns.h"
#include "core/cmcEvent.h"
#include "core/cmcTask.h"

#include <any>
#include <cstdint>
#include <deque>
#include <list>
#include <string_view>
#include <vector>

namespace klonra {

// A listener: a plain function with its data word. A (function, data) pair is one
// registration.
using cmcEvListener = void (*)(void* data, const cmcEvent& event);

// The event bus. Every live listener sees every event, the newest listener first, and picks
// the numbers it handles. Queued events are delivered on the bus's 10 ms tick: those posted
// during a tick wait for the next one. GUI thread only; listeners may send, post, ask, add
// or remove listeners while they run.
class cmcEvMan {
public:
    cmcEvMan();
    // Stops the task; queued events are dropped undelivered.
    ~cmcEvMan();
    cmcEvMan(const cmcEvMan&) = delete;
    cmcEvMan& operator=(const cmcEvMan&) = delete;

    // Registers at the front (called first). An equal pair already registered is removed
    // first, so a pair is registered once. A null function is ignored.
    void AddListener(cmcEvListener fn, void* data);
    // The pair is never called again; its entry is unlinked at the end of the next tick.
    void RemoveListener(cmcEvListener fn, void* data);

    void Send(std::uint8_t type, std::intptr_t pointer, std::intptr_t integer);
    void SendText(std::uint8_t type, std::intptr_t pointer, std::intptr_t integer, std::string_view text);

    void Post(std::uint8_t type, std::intptr_t pointer, std::intptr_t integer);
    void PostText(std::uint8_t type, std::intptr_t pointer, std::intptr_t integer, std::string_view text);
    void PostData(std::uint8_t type, const void* bytes, int length);

    // Delivers at once and returns the answers the listeners gave, in order (empty: none).
    // The answers belong to the caller; a listener may ask in turn (its answers are its own).
    cmcEvAnswers Ask(std::uint8_t type, std::intptr_t pointer, std::intptr_t integer);
    cmcEvAnswers AskWithData(std::uint8_t type, std::intptr_t pointer, std::intptr_t integer, const void* bytes,
                             int length);

    // Called by a listener during an Ask: each call adds one answer. Outside an Ask they do
    // nothing.
    void Answer(std::intptr_t pointer, std::intptr_t integer);
    void AnswerData(const void* bytes, int length);
    void AnswerObject(std::any object);

    int QueuedCount() const { return static_cast<int>(queue_.size()); }

private:
    struct Listener {
        cmcEvListener fn;
        void* data;
        bool removed;
    };
    struct Queued {
        cmcEvent event;
        bool fresh;
        bool delivered;
    };

    void Deliver(const cmcEvent& event);
    void Enqueue(cmcEvent event);
    void OnTick();
    void MarkRemoved(cmcEvListener fn, void* data);
    cmcEvAns* NewAnswer();

    std::deque<Queued> queue_;
    std::list<Listener> listeners_;
    int walking_ = 0;                   // deliveries in progress: unlinking waits for them
    std::vector<cmcEvAnswers*> asking_; // answer collections of the open asks, innermost last
    cmcTask task_;
};

} // namespace klonra
