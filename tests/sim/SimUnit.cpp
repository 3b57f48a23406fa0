/*
 * Plays the unit's side of the serial conversation on a pseudo-terminal, with faults that can be
 * switched on to disturb it. Incoming bytes pass through OnByte to the frame reader; OnFrame picks
 * out the sub-command and OnText moves the state from Present to Authorised, then to Reading or
 * Writing. Short answers go out at once, while a read is queued in stream_ and sent piece by piece
 * from OnIdle. OnByte and OnIdle take mutex_, and OnFrame, OnText and QueueRead rely on it being
 * held already.
 */
#include "tests/sim/SimUnit.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace sim {
namespace {

constexpr std::uint8_t kEnd = 0xFD;
// The unit's reply header: FE FE, to EF from EE, command E8, unit identifier.
constexpr std::uint8_t kReplyHead[] = {0xFE, 0xFE, 0xEF, 0xEE, 0xE8, 0x20, 0x24, 0x00, 0x00};
// What the program's frames open with once the reader kept one FE.
constexpr std::uint8_t kFrameHead[] = {0xFE, 0xEE, 0xEF, 0xE8, 0x20, 0x24, 0x00, 0x00};
constexpr std::uint8_t kTextEnd[] = {0x0A, 0x0D, kEnd};
constexpr std::uint8_t kNoise[] = {0x55, 0xAA, 0x31, 0x0A, 0x0D, 0x41, 0x00, 0x20};

// Slow enough that a program polling every 50 ms takes well under its 2048-byte buffer even
// when its event loop lags.
constexpr auto kRecordEvery = std::chrono::milliseconds(5);
constexpr auto kPieceEvery = std::chrono::milliseconds(1);
constexpr auto kChatterEvery = std::chrono::milliseconds(4);
// A word's record is 17 bytes, so pieces of five split records at shifting places.
constexpr std::size_t kRaggedPiece = 5;
// Counted from zero: the sixth record is the bad one.
constexpr int kBadRecordIndex = 5;
// Ten words are stored and acknowledged; the eleventh closes the port.
constexpr int kPortGoneRecord = 10;

// The text may hold zero bytes or be empty, as it is copied by range and not as a C string.
std::vector<std::uint8_t> Reply(std::uint8_t sub, const std::string& text, bool textEnd)
{
    std::vector<std::uint8_t> bytes(std::begin(kReplyHead), std::end(kReplyHead));
    bytes.push_back(sub);
    bytes.insert(bytes.end(), text.begin(), text.end());
    if (textEnd)
        bytes.insert(bytes.end(), std::begin(kTextEnd), std::end(kTextEnd));
    else
        bytes.push_back(kEnd);
    return bytes;
}

// An empty text still gives a whole 13-byte frame, which serves as write acknowledgement and as
// end of a read.
std::vector<std::uint8_t> Record(const std::string& text)
{
    return Reply(0x02, text, true);
}

std::string HexWord(std::uint16_t word)
{
    // Four digits and the terminating zero; a 16-bit word never needs more.
    char digits[5];
    std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(word));
    return digits;
}

} // namespace

SimUnit::SimUnit(SimUnitOptions options) : options_(std::move(options)), pty_(*this, SimPty::Options{})
{
    // Default words differ from record to record, so a swapped or shifted one shows: word 0 is
    // A5C3, word 1 is A5C3 ^ 0B17 = AED4.
    if (options_.words.empty()) {
        const int count = UnitRecordCount(options_.model);
        for (int i = 0; i < count; ++i)
            options_.words.push_back(static_cast<std::uint16_t>(0xA5C3 ^ (i * 0x0B17)));
    }
}

SimUnit::~SimUnit()
{
    Stop();
}

// The settings are checked before the pseudo-terminal is made, and the first failure is the one
// reported. The error pointer may be null and is left untouched on success.
bool SimUnit::Start(std::string* error)
{
    std::string why;
    const auto& code = options_.accessCode;
    if (code.size() != 5 || !std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }))
        why = "the access code is five decimal digits, not \"" + code + "\"";
    else if (static_cast<int>(options_.words.size()) != UnitRecordCount(options_.model))
        why = "the unit holds " + std::to_string(UnitRecordCount(options_.model)) + " words, not " +
              std::to_string(options_.words.size());
    else if (!pty_.Start(why))
        why = "cannot make the pseudo-terminal: " + why;
    if (!why.empty() && error != nullptr)
        *error = why;
    return why.empty();
}

void SimUnit::Stop()
{
    pty_.Stop();
}

std::string SimUnit::DevicePath() const
{
    return pty_.DevicePath();
}

bool SimUnit::PortOpen() const
{
    return pty_.IsOpen();
}

std::vector<std::uint16_t> SimUnit::Words() const
{
    std::lock_guard lock(mutex_);
    return options_.words;
}

std::vector<std::uint8_t> SimUnit::Heard() const
{
    std::lock_guard lock(mutex_);
    return heard_;
}

int SimUnit::EndFrames() const
{
    std::lock_guard lock(mutex_);
    return endFrames_;
}

// Counts each four-character text answered while writing, including those that were not stored.
int SimUnit::RecordsWritten() const
{
    std::lock_guard lock(mutex_);
    return recordsWritten_;
}

// Takes effect from the next byte or piece; records already queued keep their contents.
void SimUnit::SetFault(SimUnitFault fault, bool on)
{
    std::lock_guard lock(mutex_);
    if (on)
        options_.faults.insert(fault);
    else
        options_.faults.erase(fault);
}

void SimUnit::OnByte(std::uint8_t byte, SimLink& link)
{
    std::lock_guard lock(mutex_);
    heard_.push_back(byte);
    // The echo goes out before the frame is handled, so it precedes any reply the byte triggers.
    if (Has(SimUnitFault::Echo))
        link.Send(std::span(&byte, 1));
    if (reader_.Push(byte))
        OnFrame(reader_.Frame(), link);
}

void SimUnit::OnFrame(const std::vector<std::uint8_t>& frame, SimLink& link)
{
    if (frame.size() < std::size(kFrameHead) + 1 ||
        !std::equal(std::begin(kFrameHead), std::end(kFrameHead), frame.begin()))
        return; // not for this unit
    const std::uint8_t sub = frame[std::size(kFrameHead)];
    const std::vector<std::uint8_t> body(frame.begin() + static_cast<std::ptrdiff_t>(std::size(kFrameHead)) + 1,
                                         frame.end());
    if (options_.log)
        options_.log("heard sub-command " + std::to_string(sub) + " with " + std::to_string(body.size()) + " bytes");
    switch (sub) {
    // Starts a session afresh from any state, dropping what is left of a read. Chatter takes
    // precedence over Silence, and once begun it lasts until an 01 frame, even if the fault is
    // switched off.
    case 0x00:
        state_ = State::Present;
        stream_.clear();
        if (Has(SimUnitFault::Chatter))
            chattering_ = true;
        else if (!Has(SimUnitFault::Silence))
            link.Send(Reply(0x00, std::string(1, Has(SimUnitFault::Absent) ? '\x00' : '\x01'), false));
        break;
    case 0x01:
        ++endFrames_;
        state_ = State::Idle;
        stream_.clear();
        chattering_ = false;
        break;
    case 0x02:
        // Incoming text ends in 0D 0A, the reverse of the order in replies: 30 32 0D 0A becomes
        // "02".
        if (body.size() >= 2 && body[body.size() - 2] == 0x0D && body.back() == 0x0A)
            OnText(std::string(body.begin(), body.end() - 2), link);
        break;
    default:
        break;
    }
}

void SimUnit::OnText(const std::string& text, SimLink& link)
{
    if (Has(SimUnitFault::Silence))
        return;
    const int count = UnitRecordCount(options_.model);
    if (state_ == State::Present && text.size() == 5) {
        if (text != options_.accessCode)
            return; // a wrong code goes unanswered
        // The unit becomes Authorised even when it answers "1".
        link.Send(Reply(0x02, Has(SimUnitFault::UnknownUnit) ? "1" : "2", true));
        state_ = State::Authorised;
    } else if (state_ == State::Authorised && text == "02") {
        // No text is accepted in Reading; another command needs a new 00 frame and the access code
        // first.
        state_ = State::Reading;
        QueueRead();
    } else if (state_ == State::Authorised && text == "03") {
        state_ = State::Writing; // the write command itself is not answered
        writeIndex_ = 0;
    } else if (state_ == State::Writing && text.size() == 4) {
        if (Has(SimUnitFault::PortGone) && writeIndex_ == kPortGoneRecord) {
            link.ClosePort();
            return;
        }
        std::uint16_t word = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + 4, word, 16);
        // The whole text must be hexadecimal: "12G4" stops at G and leaves the old word in place.
        // Such a text, or one past the last word, is still counted and acknowledged.
        if (error == std::errc() && end == text.data() + 4 && writeIndex_ < count)
            options_.words[static_cast<std::size_t>(writeIndex_)] = word;
        ++writeIndex_;
        ++recordsWritten_;
        link.Send(Record(""));
        // The last word earns a second empty record, closing the write; OneAck withholds it.
        if (writeIndex_ == count && !Has(SimUnitFault::OneAck))
            link.Send(Record(""));
    }
}

void SimUnit::QueueRead()
{
    const int count = UnitRecordCount(options_.model);
    // LongRead and ShortRead together cancel out. The extra record of a long read wraps round to
    // word 0 through i % count.
    const int records = count + (Has(SimUnitFault::LongRead) ? 1 : 0) - (Has(SimUnitFault::ShortRead) ? 1 : 0);
    std::vector<std::uint8_t> all;
    for (int i = 0; i < records; ++i) {
        const std::string digits = Has(SimUnitFault::BadRecord) && i == kBadRecordIndex
                                       ? "12G4"
                                       : HexWord(options_.words[static_cast<std::size_t>(i % count)]);
        const std::vector<std::uint8_t> record = Record(digits);
        if (Has(SimUnitFault::Ragged))
            all.insert(all.end(), record.begin(), record.end());
        else
            stream_.push_back(record);
    }
    const std::vector<std::uint8_t> last = Record("");
    // Ragged joins all records first, so a piece can span the end of one and the start of the
    // next; the last piece may be shorter.
    if (Has(SimUnitFault::Ragged)) {
        all.insert(all.end(), last.begin(), last.end());
        for (std::size_t at = 0; at < all.size(); at += kRaggedPiece)
            stream_.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(at),
                                 all.begin() + static_cast<std::ptrdiff_t>(std::min(at + kRaggedPiece, all.size())));
    } else {
        stream_.push_back(last);
    }
    nextPiece_ = std::chrono::steady_clock::now();
}

// Sends at most one piece a call and times the next from now, so a late call causes no burst to
// catch up. Noise holds back any queued read.
void SimUnit::OnIdle(SimLink& link)
{
    std::lock_guard lock(mutex_);
    const auto now = std::chrono::steady_clock::now();
    if (now < nextPiece_)
        return;
    if (chattering_) {
        link.Send(kNoise);
        nextPiece_ = now + kChatterEvery;
    } else if (!stream_.empty()) {
        link.Send(stream_.front());
        stream_.pop_front();
        nextPiece_ = now + (Has(SimUnitFault::Ragged) ? kPieceEvery : kRecordEvery);
    }
}

} // namespace sim
