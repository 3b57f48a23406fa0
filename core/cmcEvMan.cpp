/*
 * Carries events to a list of listeners, either at once or through a queue emptied by a periodic
 * task. Send, Ask and the tick all end in Deliver, which walks the list and counts itself as under
 * way. Listeners change that list only by adding in front or marking entries as removed; the tick
 * does the unlinking when no walk is running. Answers given during an Ask go to the innermost open
 * collection.
 */
#include "core/cmcEvMan.h"

#include <utility>

namespace klonra {

namespace {

constexpr int kTickMs = 10;

// The closing zero lets a listener read the payload as a C string: "AB" becomes three bytes.
std::vector<std::uint8_t> TextPayload(std::string_view text)
{
    std::vector<std::uint8_t> payload(text.begin(), text.end());
    payload.push_back(0);
    return payload;
}

std::vector<std::uint8_t> BytePayload(const void* bytes, int length)
{
    if (bytes == nullptr || length <= 0)
        return {};
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    return std::vector<std::uint8_t>(p, p + length);
}

cmcEvent MakeEvent(std::uint8_t type, std::uint8_t mode, std::intptr_t pointer, std::intptr_t integer,
                   std::vector<std::uint8_t> payload = {})
{
    cmcEvent event;
    event.type = type;
    event.mode = mode;
    event.pointer = pointer;
    event.integer = integer;
    event.payload = std::move(payload);
    return event;
}

} // namespace

cmcEvMan::cmcEvMan()
{
    task_.SetCallback([this](void*, cmcTask*) { OnTick(); }, nullptr);
    task_.SetInterval(kTickMs);
}

cmcEvMan::~cmcEvMan()
{
    task_.Stop();
}

// Only sets the flag, because erasing the entry here could invalidate the iterator of a walk that
// is calling this very listener.
void cmcEvMan::MarkRemoved(cmcEvListener fn, void* data)
{
    for (Listener& l : listeners_) {
        if (l.fn == fn && l.data == data)
            l.removed = true;
    }
}

void cmcEvMan::AddListener(cmcEvListener fn, void* data)
{
    if (fn == nullptr)
        return;
    // Adding a pair again moves it to the front: the old entry is flagged and skipped, and a new
    // one takes over. Done during a walk, this means the pair misses the current event if its old
    // entry had not been reached yet.
    MarkRemoved(fn, data);
    listeners_.push_front({fn, data, false});
}

void cmcEvMan::RemoveListener(cmcEvListener fn, void* data)
{
    if (fn != nullptr)
        MarkRemoved(fn, data);
}

void cmcEvMan::Deliver(const cmcEvent& event)
{
    // Listeners added during the walk go in front of it and are not reached; removed ones
    // are skipped; entries are not unlinked while any walk is under way.
    ++walking_;
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        if (!it->removed)
            it->fn(it->data, event);
    }
    --walking_;
}

void cmcEvMan::Send(std::uint8_t type, std::intptr_t pointer, std::intptr_t integer)
{
    Deliver(MakeEvent(type, EvModeImmediate, pointer, integer));
}

void cmcEvMan::SendText(std::uint8_t type, std::intptr_t pointer, std::intptr_t integer, std::string_view text)
{
    Deliver(MakeEvent(type, EvModeImmediate, pointer, integer, TextPayload(text)));
}

// The event starts out fresh, which keeps it from the tick in progress if a listener posts it
// during delivery.
void cmcEvMan::Enqueue(cmcEvent event)
{
    queue_.push_back({std::move(event), true, false});
}

void cmcEvMan::Post(std::uint8_t type, std::intptr_t pointer, std::intptr_t integer)
{
    Enqueue(MakeEvent(type, EvModeQueued, pointer, integer));
}

void cmcEvMan::PostText(std::uint8_t type, std::intptr_t pointer, std::intptr_t integer, std::string_view text)
{
    Enqueue(MakeEvent(type, EvModeQueued, pointer, integer, TextPayload(text)));
}

void cmcEvMan::PostData(std::uint8_t type, const void* bytes, int length)
{
    Enqueue(MakeEvent(type, EvModeQueued, 0, 0, BytePayload(bytes, length)));
}

cmcEvAnswers cmcEvMan::Ask(std::uint8_t type, std::intptr_t pointer, std::intptr_t integer)
{
    return AskWithData(type, pointer, integer, nullptr, 0);
}

cmcEvAnswers cmcEvMan::AskWithData(std::uint8_t type, std::intptr_t pointer, std::intptr_t integer, const void* bytes,
                                   int length)
{
    cmcEvAnswers answers;
    // The pointer to this local collection stays on the stack only while Deliver runs. If a
    // listener asks in turn, its collection lies on top and takes the answers until it is popped;
    // later answers reach the outer one again.
    asking_.push_back(&answers);
    Deliver(MakeEvent(type, EvModeAsk, pointer, integer, BytePayload(bytes, length)));
    asking_.pop_back();
    return answers;
}

// The returned pointer is good only until the next answer, since adding one may move the vector's
// elements. The callers therefore fill it at once.
cmcEvAns* cmcEvMan::NewAnswer()
{
    if (asking_.empty())
        return nullptr;
    return &asking_.back()->emplace_back();
}

void cmcEvMan::Answer(std::intptr_t pointer, std::intptr_t integer)
{
    if (cmcEvAns* answer = NewAnswer()) {
        answer->pointer = pointer;
        answer->integer = integer;
    }
}

void cmcEvMan::AnswerData(const void* bytes, int length)
{
    if (cmcEvAns* answer = NewAnswer())
        answer->data = BytePayload(bytes, length);
}

void cmcEvMan::AnswerObject(std::any object)
{
    if (cmcEvAns* answer = NewAnswer())
        answer->object = std::move(object);
}

void cmcEvMan::OnTick()
{
    // All that was queued before this tick becomes due. With A and B queued and A's listener
    // posting C, this tick delivers A and B, and C waits for the next.
    for (Queued& q : queue_)
        q.fresh = false;

    // Index walk: listeners may post (append) while we deliver; deque references stay valid.
    for (std::size_t i = 0; i < queue_.size(); ++i) {
        if (queue_[i].delivered || queue_[i].fresh)
            continue;
        // Marked before the call, so a tick that runs inside the listener does not deliver the
        // same event twice.
        queue_[i].delivered = true;
        const cmcEvent event = queue_[i].event; // a listener may post and grow the queue
        Deliver(event);
    }
    std::erase_if(queue_, [](const Queued& q) { return q.delivered; });

    // A nonzero count means this tick runs inside a delivery, whose iterator may stand on a
    // removed entry. Unlinking is then left to a later tick.
    if (walking_ == 0)
        listeners_.remove_if([](const Listener& l) { return l.removed; });
}

} // namespace klonra
