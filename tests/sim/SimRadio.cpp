/*
 * Plays the radio at the far end of a simulated serial line. The pty calls in on its I/O thread:
 * OnByte feeds the frame reader, OnFrame sorts whole frames by command, and the handlers answer
 * through SendFrame, while OnIdle sends answers that come due later. Switchable faults bend single
 * steps of this path. The image, the options, the listening speed and the statistics are shared
 * with the test's threads under mutex_, which the pty's callbacks hold while the handlers run. A
 * change of line speed asked for while the radio's own output is still leaving waits in
 * baudAfterOutput_.
 */
#include "tests/sim/SimRadio.h"

#include "tests/sim/SimAdjustAddress.h"
#include "tests/sim/SimDataFrame.h"
#include "tests/sim/SimHex.h"

#include <algorithm>
#include <utility>

namespace sim {
namespace {

// These two values delimit a frame, so a body must not contain them. Image data and command values
// therefore travel as ASCII hex digits.
constexpr std::uint8_t kPreamble = 0xFE;
constexpr std::uint8_t kEnd = 0xFD;
constexpr std::uint8_t kRadio = 0xEE;
constexpr std::uint8_t kPc = 0xEF;

constexpr std::uint8_t kInfoRequest = 0xE0;
constexpr std::uint8_t kInfoReply = 0xE1;
constexpr std::uint8_t kReadRequest = 0xE2;
constexpr std::uint8_t kWriteRequest = 0xE3;
constexpr std::uint8_t kData = 0xE4;
constexpr std::uint8_t kEndFrame = 0xE5;
constexpr std::uint8_t kStatus = 0xE6;
constexpr std::uint8_t kCommand = 0xE8;

// E8 body: model code, extra code, command byte, the value as two ASCII hex digits.
constexpr std::size_t kCommandSize = 7;
constexpr std::uint8_t kSpeedCommand = 0x01;
constexpr std::uint8_t kConverterRead = 0x03;
// Values of the speed command: "0F" and "3F".
constexpr std::uint8_t kSpeed38400 = 0x0F;
constexpr std::uint8_t kSpeed9600 = 0x3F;

// The sub-model the "new-submodel" fault reports, one the adjust utility does not know.
constexpr std::uint16_t kNewSubModel = 0x0200;
// E1 information byte that must read 0x02, and what the "bad-info" fault puts there.
constexpr std::size_t kInfoCheckByte = 35;
constexpr std::uint8_t kBadInfoCheck = 0x01;

// What the "bad-maker" fault puts in place of the maker text: same length, other text.
constexpr std::string_view kOtherMaker = "OtherMake";

// Frame positions of the faults of a read, counted from 0.
constexpr int kBadChecksumFrame = 2;
constexpr int kMissingFrame = 4;
// Compared with the number of frames already sent, while the two positions above are compared with
// the block's index in the clone.
constexpr int kStallAfter = 10;
constexpr std::uint16_t kPastImage = 0x2000;
constexpr std::uint16_t kPastClone = 0x1E00;

// Tests the four hex digits from the lowest up: 0x0150 passes, 0x01A0 fails at the second digit.
// Digits up to 9 also mean that neither byte of the value can be 0xFE or 0xFD and cut a frame.
bool IsPackedDecimal(std::uint16_t value)
{
    for (int shift = 0; shift < 16; shift += 4)
        if (((value >> shift) & 0x0F) > 9)
            return false;
    return true;
}

// The result is a view of the text, so the text has to live until the bytes are used.
std::span<const std::uint8_t> AsBytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

} // namespace

// The parameter is moved into options_, so the other members read options_ and not the parameter.
// For that, options_ has to be declared before listenBaud_ and pty_ in the class.
SimRadio::SimRadio(SimRadioOptions options)
    : options_(std::move(options)), listenBaud_(options_.listenBaud),
      pty_(*this, SimPty::Options{options_.pace, options_.emulateSpeed, options_.paceClock})
{
}

// The I/O thread calls back into this object, so it has to end before the members are destroyed.
SimRadio::~SimRadio()
{
    Stop();
}

// Checks the options in turn and keeps the text of the first one that fails; `error` may be null.
bool SimRadio::Start(std::string* error)
{
    std::string why;
    // SendCloneFrames cuts blocks out of the image without checking their bounds, so a wrong size
    // has to be caught here.
    if (options_.image.size() != SimRadioOptions::kImageSize)
        why = "the image must hold " + std::to_string(SimRadioOptions::kImageSize) + " bytes, not " +
              std::to_string(options_.image.size());
    else if (options_.listenBaud != 9600 && options_.listenBaud != 38400)
        why = "the radio listens at 9600 or 38400 baud, not " + std::to_string(options_.listenBaud);
    else if (std::any_of(options_.info.begin(), options_.info.end(),
                         [](std::uint8_t b) { return b == kPreamble || b == kEnd; }))
        why = "an information byte of 0xFE or 0xFD would cut the E1 frame";
    else if (!IsPackedDecimal(options_.value2))
        why = "value 2 must be packed decimal digits";
    else if (options_.droppedReads < 0)
        why = "the number of converter reads to drop must not be negative";
    else if (options_.readTimeMs < 0 || options_.slowReads < 0)
        why = "the time of a slow read and the number of slow reads must not be negative";
    // The pty is started only when the options passed; if it fails, it puts its own reason into
    // `why`.
    if (why.empty() && pty_.Start(why))
        return true;
    if (error != nullptr)
        *error = why;
    return false;
}

void SimRadio::Stop()
{
    pty_.Stop();
}

std::string SimRadio::DevicePath() const
{
    return pty_.DevicePath();
}

bool SimRadio::PortOpen() const
{
    return pty_.IsOpen();
}

// Returns a copy made under the lock, as a write from the program changes the image on the I/O
// thread.
std::vector<std::uint8_t> SimRadio::Image() const
{
    std::lock_guard lock(mutex_);
    return options_.image;
}

int SimRadio::ListenBaud() const
{
    std::lock_guard lock(mutex_);
    return listenBaud_;
}

// The lock holds the radio's own numbers still. The pty's counters are separate atomics read one
// after another, so they may belong to slightly different moments.
SimRadioStats SimRadio::Stats() const
{
    std::lock_guard lock(mutex_);
    SimRadioStats stats = stats_;
    stats.droppedBytes = pty_.DroppedBytes();
    stats.outputDrops = pty_.OutputDrops();
    stats.heardBytes = pty_.HeardBytes();
    stats.saidBytes = pty_.SaidBytes();
    stats.leftBytes = pty_.LeftBytes();
    stats.ioRounds = pty_.Rounds();
    return stats;
}

void SimRadio::HoldOutput(bool hold)
{
    pty_.HoldOutput(hold);
}

void SimRadio::SetFault(SimFault fault, bool on)
{
    std::lock_guard lock(mutex_);
    if (fault == SimFault::DropReads)
        readsDropped_ = 0; // switched on again, it drops the next reads again
    // As with the dropped reads, the count starts over, so the next reads are slow again up to the
    // limit.
    if (fault == SimFault::SlowReads)
        slowTaken_ = 0;
    if (on)
        options_.faults.insert(fault);
    else
        options_.faults.erase(fault);
}

// Slow answers already queued stay queued and still go out when due; the fault is looked at only
// when a read arrives.
void SimRadio::ClearFaults()
{
    std::lock_guard lock(mutex_);
    options_.faults.clear();
}

int SimRadio::LineBaud() const
{
    return ListenBaud();
}

void SimRadio::OnByte(std::uint8_t byte, SimLink& link)
{
    std::lock_guard lock(mutex_);
    // The echo is queued before the byte is interpreted, so it precedes any answer that this byte
    // completes.
    if (Has(SimFault::Echo))
        link.Send(std::span(&byte, 1));
    // Bytes are counted from BeginWrite whether or not the fault is on. The test is for the exact
    // count, so a fault switched on after that point does nothing until the next write. The byte
    // that reaches the count never gets to the reader.
    if (writing_ && ++writeBytes_ == kPortGoneAfter && Has(SimFault::PortGone)) {
        Log("port-gone: the line goes away in the middle of the write");
        link.ClosePort();
        return;
    }
    if (reader_.Push(byte))
        OnFrame(reader_.Frame(), link);
}

void SimRadio::OnOutputDone()
{
    std::lock_guard lock(mutex_);
    // Has to be cleared first: SetLineBaud would otherwise see the radio as still speaking and put
    // the speed off again.
    speaking_ = false;
    if (baudAfterOutput_ != 0)
        SetLineBaud(std::exchange(baudAfterOutput_, 0));
}

void SimRadio::OnIdle(SimLink& link)
{
    // Noise goes out only between the radio's own frames, so every frame stays whole.
    static constexpr std::uint8_t kNoise[] = {0x00, 0x55, 0xAA, 0xFF};
    static constexpr auto kEvery = std::chrono::milliseconds(20);
    std::lock_guard lock(mutex_);
    // Answers that are due go before noise. One that is sent sets speaking_, which holds the noise
    // back in this round.
    AnswerWhenDone(link);
    if (!Has(SimFault::Chatter) || speaking_)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now < nextChatter_)
        return;
    // Counted from now and not from the time missed, so a late idle call is not followed by a
    // burst.
    nextChatter_ = now + kEvery;
    link.Send(kNoise);
    stats_.chatterBytes += sizeof kNoise;
}

void SimRadio::Log(const std::string& text) const
{
    if (options_.log)
        options_.log(text);
}

// Builds FE FE EF EE <command> <body> FD. False means that nothing was sent because of the silence
// fault, and callers then leave their counters and statistics alone.
bool SimRadio::SendFrame(SimLink& link, std::uint8_t command, std::span<const std::uint8_t> body)
{
    if (Has(SimFault::Silence))
        return false;
    std::vector<std::uint8_t> frame = {kPreamble, kPreamble, kPc, kRadio, command};
    frame.insert(frame.end(), body.begin(), body.end());
    frame.push_back(kEnd);
    link.Send(frame);
    // Stays set until OnOutputDone. Both run on the pty's I/O thread, so the report cannot slip in
    // before this line.
    speaking_ = true;
    return true;
}

void SimRadio::OnFrame(std::span<const std::uint8_t> frame, SimLink& link)
{
    // The reader leaves one 0xFE in front: FE <to> <from> <command> <body>.
    if (frame.size() < 4 || frame[1] != kRadio || frame[2] != kPc)
        return;
    // The program speaks again, so it has heard all the radio said: a line speed that waits
    // for the radio's output to leave applies now, even when the news that it left is late.
    if (baudAfterOutput_ != 0) {
        // Set directly and not through SetLineBaud, which would put the change off again while
        // speaking_ is still true. The exchange also empties the waiting speed, so a late
        // OnOutputDone does not apply it a second time.
        const int baud = std::exchange(baudAfterOutput_, 0);
        if (std::exchange(listenBaud_, baud) != baud)
            Log("the line now runs at " + std::to_string(baud) + " baud");
    }
    const std::uint8_t command = frame[3];
    const auto body = frame.subspan(4);
    // Only the read request may name the sub-model; information and write requests must carry
    // extra code 0. Data and end frames outside a write are ignored without an answer.
    switch (command) {
    case kInfoRequest:
        if (body.size() == 4 && IsOwnRequest(body, false))
            SendInfo(link);
        break;
    case kReadRequest:
        if (body.size() == 4 && IsOwnRequest(body, true))
            SendClone(link);
        break;
    case kWriteRequest:
        if (body.size() == 4 && IsOwnRequest(body, false))
            BeginWrite();
        break;
    case kData:
        if (writing_)
            TakeData(body);
        break;
    case kEndFrame:
        if (writing_)
            EndWrite(body, link);
        break;
    case kCommand:
        OnCommand(body, link);
        break;
    default:
        break;
    }
}

// Requests are matched against this value too, so while the fault is on, a read that names the
// configured value 2 is no longer accepted.
std::uint16_t SimRadio::SubModel() const
{
    return Has(SimFault::NewSubModel) ? kNewSubModel : options_.value2;
}

// Extra code 0 fits any sub-model; with `subModelToo` the radio's own is accepted as well. Bytes
// 0x01 0x50 make 0x0150.
bool SimRadio::IsOwnRequest(std::span<const std::uint8_t> body, bool subModelToo) const
{
    // Model code, then the extra code, both high byte first.
    if (body.size() < 4 || body[0] != (kModelCode >> 8) || body[1] != (kModelCode & 0xFF))
        return false;
    const int extra = body[2] << 8 | body[3];
    return extra == 0 || (subModelToo && extra == SubModel());
}

void SimRadio::SendInfo(SimLink& link)
{
    std::vector<std::uint8_t> body = {static_cast<std::uint8_t>(kModelCode >> 8), kModelCode & 0xFF};
    if (Has(SimFault::BadE1))
        body[0] = 0x2A;
    if (Has(SimFault::WrongModel))
        body[1] = 0x23;
    // The short reply ends after the two model bytes, with neither sub-model nor information
    // bytes.
    if (!Has(SimFault::ShortE1)) {
        body.push_back(static_cast<std::uint8_t>(SubModel() >> 8));
        body.push_back(static_cast<std::uint8_t>(SubModel() & 0xFF));
        // The faults alter a copy, so the configured bytes are back once the fault is off.
        std::vector<std::uint8_t> info = options_.info;
        if (Has(SimFault::BadInfo) && info.size() > kInfoCheckByte)
            info[kInfoCheckByte] = kBadInfoCheck;
        // Byte 0 is set one above the real number of information bytes: 40 bytes give 41.
        if (Has(SimFault::BadInfoLength) && !info.empty())
            info[0] = static_cast<std::uint8_t>(info.size() + 1);
        body.insert(body.end(), info.begin(), info.end());
    }
    if (SendFrame(link, kInfoReply, body)) {
        ++stats_.infoReplies;
        Log("E0 -> E1");
    }
}

// The speed is recorded before the read can change it, and the read is counted even if a fault
// cuts it short.
void SimRadio::SendClone(SimLink& link)
{
    stats_.readBaud = listenBaud_;
    ++stats_.readsServed;
    SendCloneFrames(link);
    // However the read ended, the radio is done with it and returns to normal speed; the line
    // changes once the last frame has left.
    if (options_.returnAfterRead)
        SetLineBaud(9600);
}

void SimRadio::SendCloneFrames(SimLink& link)
{
    // A read ends a write in progress: E4 and E5 frames after it are ignored until the next E3.
    // Blocks already written stay in the image.
    writing_ = false;
    stats_.readFramesSent = 0;
    stats_.readEndSent = false;
    int frames = 0;
    for (std::size_t address = 0; address < kCloneSize; address += kBlockSize) {
        // `index` follows the address while `frames` counts what was sent. They part once a block
        // is skipped: with the missing-frame and stall faults both on, the tenth frame sent is
        // block 10 and the stall comes at block 11.
        const int index = static_cast<int>(address / kBlockSize);
        if (Has(SimFault::MissingFrame) && index == kMissingFrame)
            continue;
        if (Has(SimFault::StallRead) && frames == kStallAfter) {
            Log("E2 -> " + std::to_string(frames) + " E4 frames, then the radio stalls");
            return;
        }
        // The skew is handed to the encoder, so the block's data are right and only its checksum
        // is off.
        const int skew = Has(SimFault::BadE4) && index == kBadChecksumFrame ? 1 : 0;
        const auto block = std::span(options_.image).subspan(address, kBlockSize);
        if (!SendData(link, static_cast<std::uint16_t>(address), block, skew))
            return;
        ++frames;
    }
    // The extra frames are counted too, so the E5 count still agrees with what was sent and only
    // their addresses are wrong.
    if (Has(SimFault::OutsideImage)) {
        const std::vector<std::uint8_t> zeros(kBlockSize, 0);
        SendData(link, kPastImage, zeros, 0);
        ++frames;
    }
    if (Has(SimFault::OutsideRanges)) {
        SendData(link, kPastClone, std::span(options_.image).subspan(kPastClone, kBlockSize), 0);
        ++frames;
    }
    // The end frame has room for one byte of count: 300 frames would be sent as 0x2C. The skipped
    // block of the missing-frame fault is not in the count, so that gap shows only in the
    // addresses.
    const int count = (frames + (Has(SimFault::WrongCount) ? 1 : 0)) & 0xFF;
    std::string end(Has(SimFault::BadMaker) ? kOtherMaker : kMakerText);
    const std::uint8_t countByte = static_cast<std::uint8_t>(count);
    end += ToHex(std::span(&countByte, 1));
    if (SendFrame(link, kEndFrame, AsBytes(end))) {
        stats_.readEndSent = true;
        Log("E2 -> " + std::to_string(frames) + " E4 frames, E5 " + end);
    }
}

bool SimRadio::SendData(SimLink& link, std::uint16_t address, std::span<const std::uint8_t> data, int checksumSkew)
{
    const SimDataFrame frame{address, {data.begin(), data.end()}};
    const std::string text = frame.Encode(Has(SimFault::LowercaseE4) ? HexCase::Lower : HexCase::Upper, checksumSkew);
    if (!SendFrame(link, kData, AsBytes(text)))
        return false;
    ++stats_.readFramesSent;
    return true;
}

// Starts a write without answering it. The tallies are cleared so that they describe this write
// alone, and writeBytes_ so that the port-gone fault counts from here. A second E3 starts over,
// but blocks already stored stay.
void SimRadio::BeginWrite()
{
    writing_ = true;
    writeBad_ = false;
    writeBytes_ = 0;
    stats_.writeFrames = 0;
    stats_.writeBadFrames = 0;
    stats_.writeSpans.clear();
    stats_.lastE5Count.clear();
    stats_.e6Status.reset();
    Log("E3: write begins");
}

void SimRadio::TakeData(std::span<const std::uint8_t> body)
{
    // Refused frames count as well, as EndWrite compares the program's count with all the E4
    // frames that came.
    ++stats_.writeFrames;
    const auto frame = SimDataFrame::Decode(body);
    // The sum is made in size_t and cannot wrap at 16 bits: 0xFFF0 plus 0x20 bytes is 0x10010, not
    // 0x0010.
    if (!frame || frame->address + frame->data.size() > options_.image.size()) {
        // Refused at E5 time: the radio answers a write only once, after its end frame.
        writeBad_ = true;
        ++stats_.writeBadFrames;
        Log("E4 refused: " + std::string(reinterpret_cast<const char*>(body.data()), body.size()));
        return;
    }
    // The block takes effect at once. A bad frame later in the write turns the status into 1 but
    // does not undo it.
    std::copy(frame->data.begin(), frame->data.end(), options_.image.begin() + frame->address);
    // An empty block has no last address; the span would end one below its start.
    if (frame->data.empty())
        return;
    const int first = frame->address;
    const int last = first + static_cast<int>(frame->data.size()) - 1;
    // Spans include both ends and grow only from the latest one: 0x100 to 0x10F followed by 0x110
    // to 0x11F becomes 0x100 to 0x11F. Blocks out of order get entries of their own.
    if (!stats_.writeSpans.empty() && stats_.writeSpans.back().second + 1 == first)
        stats_.writeSpans.back().second = last;
    else
        stats_.writeSpans.emplace_back(first, last);
}

// Judges the write by the end frame, which must be the maker text and two hex digits of count.
// Status 0 accepts the write and 1 refuses it; the image is left as TakeData made it either way.
void SimRadio::EndWrite(std::span<const std::uint8_t> body, SimLink& link)
{
    writing_ = false;
    ++stats_.writesEnded;
    const std::string_view text(reinterpret_cast<const char*>(body.data()), body.size());
    const bool makerOk = text.size() == kMakerText.size() + 2 && text.substr(0, kMakerText.size()) == kMakerText;
    // The start is capped at the length because substr throws when it lies past the end; a text
    // that is too short gives an empty count.
    stats_.lastE5Count = std::string(text.substr(std::min(text.size(), kMakerText.size())));
    std::vector<std::uint8_t> count;
    // The maker check comes first and ensures exactly two digits, so a successful FromHex leaves
    // one byte for count[0] below.
    if (!makerOk || !FromHex(stats_.lastE5Count, false, count)) {
        Log("E5 with a wrong maker text or count: " + std::string(text));
        SendStatus(link, 1);
        return;
    }
    // Only the low byte is compared, so after 256 frames the matching count is 0.
    if (count[0] != (stats_.writeFrames & 0xFF)) {
        // The program asks for no answer this way (count one too high); the data are kept.
        Log("E5 count " + stats_.lastE5Count + " after " + std::to_string(stats_.writeFrames) +
            " E4 frames: data kept, no answer");
        return;
    }
    SendStatus(link, writeBad_ || Has(SimFault::RefuseWrite) ? 1 : 0);
}

// The status is recorded only when the frame was sent. BeginWrite had cleared it, so an empty
// e6Status after a write means that no answer went out.
void SimRadio::SendStatus(SimLink& link, std::uint8_t status)
{
    if (Has(SimFault::NoE6)) {
        Log("E5 -> no E6");
        return;
    }
    if (SendFrame(link, kStatus, std::span(&status, 1))) {
        stats_.e6Status = status;
        Log("E5 -> E6 " + std::to_string(status) + " after " + std::to_string(stats_.writeFrames) + " E4 frames");
    }
}

void SimRadio::OnCommand(std::span<const std::uint8_t> body, SimLink& link)
{
    if (body.size() != kCommandSize || !IsOwnRequest(body, true))
        return;
    const std::uint8_t command = body[4];
    // The speed command is also the clone program's link command, which carries extra code 0.
    const int extra = body[2] << 8 | body[3];
    // IsOwnRequest has let extra code 0 through; here it remains valid for the speed command
    // alone, unless the sub-model itself is 0.
    if (extra != SubModel() && command != kSpeedCommand)
        return;
    const int high = HexValue(static_cast<char>(body[5]), false);
    const int low = HexValue(static_cast<char>(body[6]), false);
    std::optional<std::uint8_t> value;
    // The digits '3' and 'F' give 0x3F. If either is no hex digit the value stays empty: the
    // command is still recorded, but it changes nothing.
    if (high >= 0 && low >= 0)
        value = static_cast<std::uint8_t>(high << 4 | low);
    ++stats_.adjustCommands;
    stats_.lastAdjustCommand = command;
    stats_.lastAdjustValue = value;
    const std::string_view digits(reinterpret_cast<const char*>(body.data() + 5), 2);
    Log("E8 " + ToHex(std::span(&command, 1)) + " " + std::string(digits));

    // Returns before the answer-all fault below, so a converter read is not answered twice.
    if (command == kConverterRead) {
        if (value)
            AnswerConverter(*value, link);
        return;
    }
    // Sent before the command acts, so that a speed change waits for this answer to leave.
    if (Has(SimFault::AnswerAll))
        SendCommandAnswer(link, SubModel(), command, digits);
    if (!value)
        return;
    // Other commands store their value at the image address AdjustAddress gives for them; one
    // without an address, or with one past the image, has no effect.
    if (command == kSpeedCommand)
        ChangeSpeed(*value);
    else if (const auto address = AdjustAddress(command); address && *address < options_.image.size())
        options_.image[*address] = *value;
}

// Any other code leaves the speed as it is.
void SimRadio::ChangeSpeed(std::uint8_t code)
{
    if (code == kSpeed38400)
        SetLineBaud(38400);
    else if (code == kSpeed9600)
        SetLineBaud(9600);
}

void SimRadio::SetLineBaud(int baud)
{
    // Output still queued leaves at the line's speed, so a change now would alter the pace of an
    // answer on its way. Only the latest speed asked for is kept; 0 stands for none waiting.
    if (speaking_) {
        baudAfterOutput_ = baud;
        return;
    }
    baudAfterOutput_ = 0;
    if (std::exchange(listenBaud_, baud) != baud)
        Log("the line now runs at " + std::to_string(baud) + " baud");
}

// A dropped read and a channel without a converter both end in silence; only the log tells them
// apart. Otherwise the answer goes out at once or joins the queue of slow answers.
void SimRadio::AnswerConverter(std::uint8_t channel, SimLink& link)
{
    if (Has(SimFault::DropReads) && readsDropped_ < options_.droppedReads) {
        ++readsDropped_;
        Log("converter read " + std::to_string(readsDropped_) + " dropped");
        return;
    }
    const auto reading = ConverterValue(channel);
    if (!reading) {
        Log("no converter on channel " + std::to_string(channel));
        return;
    }
    const std::uint8_t byte = *reading;
    std::string digits = ToHex(std::span(&byte, 1));
    if (Has(SimFault::ShortAnswer))
        digits.pop_back();
    // Flipping the lowest bit keeps the digits decimal, so only the identity check can tell.
    const auto subModel = static_cast<std::uint16_t>(Has(SimFault::WrongAnswerId) ? SubModel() ^ 1 : SubModel());
    // A limit of 0 makes every read slow while the fault is on.
    const bool slow = Has(SimFault::SlowReads) && (options_.slowReads == 0 || slowTaken_ < options_.slowReads);
    if (slow || !slowAnswers_.empty()) {
        // Taken up once the read before is answered; a read that is not slow is answered then.
        const auto now = std::chrono::steady_clock::now();
        // Work starts when the answer before it is due. With 50 ms per read, reads at 0 and 10 ms
        // are due at 50 and 100 ms; a read at 20 ms that is no longer slow is due at 100 ms too.
        // Due times thus never decrease along the queue.
        const auto start = slowAnswers_.empty() ? now : std::max(now, slowAnswers_.back().due);
        const auto work = std::chrono::milliseconds(slow ? options_.readTimeMs : 0);
        slowTaken_ += slow ? 1 : 0;
        // The digits were settled when the read arrived, so a later change to the image does not
        // alter this answer.
        slowAnswers_.push_back({start + work, subModel, digits});
        return;
    }
    if (SendCommandAnswer(link, subModel, kConverterRead, digits))
        ++stats_.converterReads;
}

// Sends the answers that have come due, oldest first. The queue is in order of due time, so
// looking at the front is enough. It runs from OnIdle, so an answer leaves at the first idle call
// after its time.
void SimRadio::AnswerWhenDone(SimLink& link)
{
    const auto now = std::chrono::steady_clock::now();
    while (!slowAnswers_.empty() && slowAnswers_.front().due <= now) {
        const SlowAnswer answer = slowAnswers_.front();
        slowAnswers_.pop_front();
        if (SendCommandAnswer(link, answer.subModel, kConverterRead, answer.digits))
            ++stats_.converterReads;
    }
}

std::optional<std::uint8_t> SimRadio::ConverterValue(std::uint8_t channel) const
{
    // The hook goes before the table: a negative result falls through to the table, and one above
    // 255 is cut to 255. It runs with mutex_ held, so it must not call methods that take that
    // lock, such as Image().
    if (options_.converterHook) {
        const int value = options_.converterHook(channel, options_.image);
        if (value >= 0)
            return static_cast<std::uint8_t>(std::min(value, 255));
    }
    const auto it = options_.converters.find(channel);
    if (it == options_.converters.end())
        return std::nullopt;
    return it->second;
}

// Mirrors the layout of a command: model code, sub-model, command byte, digits. The digits go out
// as given, so the short-answer fault yields a body of 6 bytes in place of 7.
bool SimRadio::SendCommandAnswer(SimLink& link, std::uint16_t subModel, std::uint8_t command, std::string_view digits)
{
    std::vector<std::uint8_t> body = {static_cast<std::uint8_t>(kModelCode >> 8), kModelCode & 0xFF,
                                      static_cast<std::uint8_t>(subModel >> 8),
                                      static_cast<std::uint8_t>(subModel & 0xFF), command};
    body.insert(body.end(), digits.begin(), digits.end());
    return SendFrame(link, kCommand, body);
}

} // namespace sim
