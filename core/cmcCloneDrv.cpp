/*
 * Runs a clone transfer with a radio over a serial port as a state machine moved on by a timer
 * task. Start prepares one operation; each tick then does one step of the wake-up script, the
 * reopening of the port, the command, the transfer and the final flush. A state's work leaves the
 * following state in next_, and Step makes it current and watches the deadline. The outcome
 * gathers in result_, which Finish hands to the completion. With echo checking on, sent bytes must
 * come back before most states go on, and input read beyond the echo is kept for the frame
 * readers.
 */
#include "core/cmcCloneDrv.h"

#include "core/CloneFrames.h"
#include "core/TextRoutines.h"
#include "core/cmcEeprom.h"
#include "platform/Fatal.h"

#include <algorithm>

namespace klonra {

namespace {

constexpr int kReadChunk = 256;
constexpr int kCompactAbove = 4096;
// Bounds the drain, so a line that keeps delivering cannot hold the step for ever.
constexpr int kDrainMaxBytes = 65535;
// Limits how many frames one step may build, so the step returns soon.
constexpr int kSendRounds = 8;
// Lets data frames follow one another while up to this many sent bytes have not yet come back as
// echo.
constexpr int kEchoAllowanceWhileSending = 128;

// Marks addresses in a bit map, lowest bit first: address 10 is byte 1, bit 2 (0x04). The map
// grows with zero bytes up to the byte needed, and a count of zero marks nothing.
void MarkRun(cmcBuff& map, int address, int count)
{
    for (int a = address; a < address + count; ++a) {
        const int byte = a / 8;
        if (map.Length() <= byte)
            map.AppendFill(0, byte + 1 - map.Length());
        map.At(byte) = static_cast<std::uint8_t>(map.At(byte) | 1u << (a % 8));
    }
}

} // namespace

cmcCloneDrv::cmcCloneDrv() : reader_(cloneframe::kMaxFrame)
{
    // The callback holds a bare this pointer, so the driver must stay in place while the task can
    // tick.
    task_.SetCallback([this](void*, cmcTask*) { OnTick(); }, nullptr);
}

cmcCloneDrv::~cmcCloneDrv()
{
    // The task stops first, so that no tick can use the port after it is closed.
    task_.Stop();
    comm_.Close();
}

void cmcCloneDrv::SetPort(int port, std::string settings)
{
    // Nothing is reopened here; the values are read when the script or OpenTransfer opens the
    // port.
    port_ = port;
    settings_ = std::move(settings);
}

void cmcCloneDrv::SetIds(int model, int extra)
{
    model_ = model;
    extra_ = extra;
}

void cmcCloneDrv::SetImageSize(int size)
{
    // Must be set before a start and left alone while it runs: the result image is sized by it,
    // and received addresses and the coverage map are measured against it.
    imageSize_ = size;
}

bool cmcCloneDrv::StartInfo(cmcCloneCompletion completion, void* data)
{
    return Start(kModeInfo, {}, std::move(completion), data);
}

bool cmcCloneDrv::StartRead(cmcRangeList ranges, cmcCloneCompletion completion, void* data)
{
    return Start(kModeRead, ranges, std::move(completion), data);
}

bool cmcCloneDrv::StartWrite(const cmcEeprom& image, cmcRangeList ranges, cmcCloneCompletion completion, void* data)
{
    // Start must come first because it creates and sizes the result image. SendData sends from
    // that image, so the caller's bytes are placed there, as many as both images hold.
    if (!Start(kModeWrite, ranges, std::move(completion), data))
        return false;
    result_->image.WriteBlock(0, image.Data(), std::min(image.Size(), imageSize_));
    return true;
}

bool cmcCloneDrv::Start(Mode mode, cmcRangeList ranges, cmcCloneCompletion completion, void* data)
{
    if (IsBusy())
        return false;
    // The list is copied: the caller's array need not outlive the operation.
    ranges_.clear();
    // Remembers that a list was given even if its first entry ends it; Coverage then treats every
    // received byte as outside.
    haveRanges_ = !ranges.empty();
    for (const cmcRange& range : ranges) {
        // An entry whose last is below its first ends the list, and entries behind it are not
        // looked at.
        if (range.last < range.first)
            break;
        if (range.first < 0 || range.last >= imageSize_)
            platform::Fatal("Out of EEPROM image address (GetByte).");
        ranges_.push_back(range);
    }
    mode_ = mode;
    rangeIndex_ = 0;
    address_ = ranges_.empty() ? 0 : ranges_.front().first;
    bytesCounter_ = frameCounter_ = dataBytesDone_ = 0;
    result_ = std::make_unique<dst_CDrv_Result>();
    result_->kind = mode;
    // The code starts as a port error and is overwritten by the state that ends the operation.
    result_->result = dst_CDrv_Result::kPort;
    result_->value1 = model_;
    result_->value2 = extra_;
    result_->image.Resize(imageSize_);
    completion_ = std::move(completion);
    completionData_ = data;
    // A copy, because RunScriptItem eats the script from the front and the next operation needs it
    // whole.
    script_ = wakeUpScript_;
    reader_.Reset();
    lastPending_ = 0;
    state_ = kStart;
    deadline_.Start(kStateTimeoutMs);
    // Ticks begin only now, when all the state they use is set.
    task_.SetInterval(kStepMs);
    return true;
}

void cmcCloneDrv::DrainInput()
{
    std::uint8_t chunk[kReadChunk];
    for (int dropped = 0; dropped < kDrainMaxBytes;) {
        const int got = comm_.Read(chunk, std::min(kReadChunk, kDrainMaxBytes - dropped));
        if (got <= 0)
            break;
        dropped += got;
    }
}

void cmcCloneDrv::OnTick()
{
    if (state_ == kIdle)
        return;
    Step();
    // A failed write replaces any code the step has set and skips the flush, since the pending
    // bytes are not going to leave.
    if (comm_.WriteFailed()) {
        result_->result = dst_CDrv_Result::kSerialWrite;
        result_->portError = comm_.ErrorString();
        state_ = kFinish;
    }
    if (state_ == kFinish)
        Finish();
}

void cmcCloneDrv::Step()
{
    // Sampled before the work, so a step that still makes progress on an expired deadline restarts
    // it instead of timing out.
    const bool expired = deadline_.Remaining() == 0;
    progress_ = false;

    // The drain's last step hands over to the state that follows it, which runs at once.
    const bool draining = state_ == kDrain && !EndDrain();
    // The default is the next enumerator, so the order of the states matters: SendCommand, for
    // one, sets no next_ and relies on it. States that wait or branch overwrite the value.
    next_ = draining ? kDrain : state_ + 1;
    // EchoCheck is not called while draining, as it would read the input that the drain is to
    // drop.
    if (!draining && EchoCheck()) {
        switch (state_) {
        case kStart:
            next_ = kScript;
            break;
        case kScript:
            RunScriptItem();
            break;
        case kOpen:
            OpenTransfer();
            break;
        case kSendInfo:
            SendCommand(cloneframe::kCmdInfo);
            break;
        case kTakeInfo:
            TakeInfo();
            break;
        case kSendRead:
            SendCommand(cloneframe::kCmdRead);
            break;
        case kReceive:
            Receive();
            break;
        case kSendWrite:
            SendCommand(cloneframe::kCmdWrite);
            break;
        case kSendData:
            SendData();
            break;
        case kSendEnd:
            SendEnd();
            break;
        case kTakeStatus:
            TakeStatus();
            break;
        case kFlush:
            Flush(expired);
            break;
        default:
            break;
        }
    }

    if (next_ != state_)
        progress_ = true;
    // Bytes leaving the port are progress too: a slow line is not a silent one.
    const int pending = comm_.PendingOutCount();
    if (pending < lastPending_)
        progress_ = true;
    lastPending_ = pending;
    if (progress_) {
        // Each state waits its own time: the E6 answer longer, every item of the link script
        // as long as a state.
        deadline_.Start(next_ == kTakeStatus ? kStatusTimeoutMs
                        : next_ == kScript   ? kScriptTimeoutMs
                                             : kStateTimeoutMs);
    } else if (expired && state_ != kFlush) {
        // Echo still owed tells a line that does not return our bytes from a radio that does not
        // answer. The deadline is not restarted here, so the flush that follows ends at its first
        // step. Flush itself is left out because it judges its own expiry.
        result_->result = echoCheck_ && echo_.Length() > 0 ? dst_CDrv_Result::kEcho : dst_CDrv_Result::kTimeOut;
        next_ = kFlush;
    }
    if (receive_.Length() > kCompactAbove)
        receive_.Compact();
    if (echo_.Length() > kCompactAbove)
        echo_.Compact();
    state_ = static_cast<std::uint8_t>(next_);
}

// True when the state's work may run this step.
bool cmcCloneDrv::EchoCheck()
{
    if (!echoCheck_) {
        echo_.Clear();
        return true;
    }
    // Flushing must not wait for echo, or an operation that ended with an echo error could not
    // finish.
    if (state_ == kFlush || echo_.Length() == 0)
        return true;
    std::uint8_t chunk[kReadChunk];
    const int got = comm_.Read(chunk, kReadChunk);
    receive_.AppendBytes(chunk, got);
    // Matching bytes are taken off both queues. With FE FE owed and FE FE 01 received, 01 stays in
    // receive_ and ReadInput delivers it later.
    while (receive_.Length() > 0 && echo_.Length() > 0) {
        if (receive_.At(0) != echo_.At(0)) {
            result_->result = dst_CDrv_Result::kEcho;
            next_ = kFlush;
            return false;
        }
        receive_.PopFront();
        echo_.PopFront();
        progress_ = true;
    }
    // Outside data sending the whole echo must be back before the state works, so that an answer
    // is not mixed up with it.
    const int allowed = state_ == kSendData ? kEchoAllowanceWhileSending : 0;
    if (echo_.Length() > allowed) {
        // Repeats the same state, overriding the default successor set in Step.
        next_ = state_;
        return false;
    }
    return true;
}

void cmcCloneDrv::Send(const cmcBuff& bytes)
{
    comm_.Write(bytes.Data(), bytes.Length());
    if (echoCheck_)
        echo_.Append(bytes);
}

void cmcCloneDrv::RunScriptItem()
{
    // The script alternates between port settings in parentheses and hex text to send; each call
    // takes one item from the front.
    if (!script_.empty()) {
        progress_ = true; // each item has its own time
        if (script_[0] == '(') {
            const std::size_t close = script_.find(')');
            // For "(ab)FE" the parenthesis closes at 3, so two characters from 1 give "ab", and
            // erasing four leaves "FE". Without a closing parenthesis the whole remainder is
            // settings.
            const std::string settings = script_.substr(1, close == std::string::npos ? std::string::npos : close - 1);
            script_.erase(0, close == std::string::npos ? script_.size() : close + 1);
            comm_.Close();
            if (!comm_.Open(port_, settings)) {
                result_->result = dst_CDrv_Result::kPort;
                result_->portError = comm_.ErrorString();
                next_ = kFlush;
                return;
            }
            StartDrain(kScript);
            // Returning here keeps the drain state that StartDrain has put in next_; the line at
            // the end would overwrite it.
            return;
        } else {
            const std::size_t open = script_.find('(');
            const std::string hex = script_.substr(0, open);
            script_.erase(0, open == std::string::npos ? script_.size() : open);
            Send(HexTextToBuff(hex));
        }
    }
    // The script state lasts until the output queue is empty too, because OpenTransfer closes the
    // port. An empty script passes straight on.
    next_ = !script_.empty() || comm_.PendingOutCount() > 0 ? kScript : kOpen;
}

void cmcCloneDrv::OpenTransfer()
{
    // The script may have left the port open with other settings, so it is closed and opened again
    // with those of the transfer.
    comm_.Close();
    if (!comm_.Open(port_, settings_)) {
        result_->result = dst_CDrv_Result::kPort;
        result_->portError = comm_.ErrorString();
        next_ = kFlush;
        return;
    }
    StartDrain(mode_ == kModeInfo ? kSendInfo : mode_ == kModeRead ? kSendRead : kSendWrite);
}

// A freshly opened port may still hear what the radio said at the old speed, or the noise of
// its change: the driver sends nothing for 100 ms and then drops what has come in. The wait
// is a state of its own, so the step returns to the event loop meanwhile.
void cmcCloneDrv::StartDrain(State then)
{
    drainWait_.Start(kDrainWaitMs);
    afterDrain_ = then;
    next_ = kDrain;
}

// True once the 100 ms are over: the input is dropped and the state the reopen leads to takes
// over in this same step, so its bytes leave as soon as they did after a blocking wait.
bool cmcCloneDrv::EndDrain()
{
    if (drainWait_.Remaining() > 0)
        return false;
    DrainInput();
    state_ = afterDrain_;
    progress_ = true;
    return true;
}

void cmcCloneDrv::SendCommand(std::uint8_t command)
{
    cmcBuff frame;
    frame.AppendFill(cloneframe::kPreamble, commandPreamble_);
    frame.Append(cloneframe::CommandFrame(command, model_, extra_));
    Send(frame);
}

int cmcCloneDrv::ReadInput(std::uint8_t* chunk, int max)
{
    // Bytes the echo check read past the echo come first: they are the peer's.
    if (receive_.Length() > 0) {
        // A call serves either the kept bytes or the port, never both, which keeps the bytes in
        // the order they arrived.
        const int n = std::min(max, receive_.Length());
        for (int i = 0; i < n; ++i)
            chunk[i] = static_cast<std::uint8_t>(receive_.PopFront());
        return n;
    }
    return comm_.Read(chunk, max);
}

// Returns 1 with a frame, 0 while none is complete and -1 for an overlong one. All bytes read are
// fed to the reader, so when a chunk completes several events the last one decides.
int cmcCloneDrv::TakeFrame(cmcBuff& answer)
{
    std::uint8_t chunk[kReadChunk];
    const int got = ReadInput(chunk, kReadChunk);
    int taken = 0;
    for (int i = 0; i < got; ++i) {
        switch (reader_.Feed(chunk[i])) {
        case cmcFrameReader::Event::Frame:
            answer = reader_.Frame();
            taken = 1;
            break;
        case cmcFrameReader::Event::Overlong:
            taken = -1;
            break;
        case cmcFrameReader::Event::None:
            break;
        }
    }
    return taken;
}

void cmcCloneDrv::TakeInfo()
{
    cmcBuff frame;
    const int taken = TakeFrame(frame);
    if (taken == 0) {
        next_ = kTakeInfo;
        return;
    }
    // The frame must pass CheckE1 before its fields are read by position. Both values are stored
    // high byte first: 0x12 and 0x34 give 0x1234.
    if (taken > 0 && cloneframe::CheckE1(frame)) {
        result_->value1 = frame.At(4) << 8 | frame.At(5);
        result_->value2 = frame.At(6) << 8 | frame.At(7);
        result_->infoData.AssignBytes(frame.Data() + 8, frame.Length() - 8);
        result_->result = dst_CDrv_Result::kOk;
    } else {
        result_->result = dst_CDrv_Result::kBadFrame;
    }
    next_ = kFlush;
}

void cmcCloneDrv::Receive()
{
    // Stays in this state unless end() picks the flush.
    next_ = kReceive;
    std::uint8_t chunk[kReadChunk];
    const int got = ReadInput(chunk, kReadChunk);
    bytesCounter_ += got;
    auto end = [this](dst_CDrv_Result::Code code) {
        result_->result = code;
        next_ = kFlush;
    };
    // The test of next_ is what stops the loop after an end() inside the inner switches, where
    // break leaves only the switch. Bytes behind the ending frame are not looked at.
    for (int i = 0; i < got && next_ == kReceive; ++i) {
        const cmcFrameReader::Event event = reader_.Feed(chunk[i]);
        if (event == cmcFrameReader::Event::Overlong) {
            end(dst_CDrv_Result::kBadFrame);
            break;
        }
        if (event != cmcFrameReader::Event::Frame)
            continue;
        const cmcBuff& frame = reader_.Frame();
        if (!cloneframe::IsRadioFrame(frame)) {
            end(dst_CDrv_Result::kBadFrame);
            break;
        }
        const std::uint8_t* body = frame.Data() + 4;
        const int bodyLength = frame.Length() - 4;
        if (frame.At(3) == cloneframe::kCmdData) {
            cloneframe::E4Data data;
            switch (cloneframe::DecodeE4(body, bodyLength, imageSize_, data)) {
            case cloneframe::Check::Good:
                result_->image.WriteBlock(data.address, data.data.Data(), data.count);
                MarkRun(result_->receivedMap, data.address, data.count);
                dataBytesDone_ += data.count;
                ++frameCounter_;
                // Only an accepted data frame counts as progress here, so a stream of bytes that
                // never forms one still runs into the timeout.
                progress_ = true;
                break;
            case cloneframe::Check::AddressError:
                end(dst_CDrv_Result::kByteOutside);
                break;
            default:
                end(dst_CDrv_Result::kBadFrame);
                break;
            }
        } else if (frame.At(3) == cloneframe::kCmdEnd) {
            switch (cloneframe::CheckE5(body, bodyLength, endCount_, frameCounter_)) {
            case cloneframe::Check::Good:
                // A matching end frame is not enough for success; the addresses received must also
                // fit the ranges asked for.
                end(Coverage());
                break;
            case cloneframe::Check::CountError:
                end(dst_CDrv_Result::kFrameCount);
                break;
            default:
                end(dst_CDrv_Result::kBadFrame);
                break;
            }
        } else {
            end(dst_CDrv_Result::kBadFrame);
        }
    }
}

dst_CDrv_Result::Code cmcCloneDrv::Coverage() const
{
    // Without a list there is nothing to compare with, so whatever came is accepted.
    if (!haveRanges_)
        return dst_CDrv_Result::kOk;
    cmcBuff expected;
    // Rounded up to whole bytes: an image of 10 bytes needs 2 map bytes.
    expected.AppendFill(0, (imageSize_ + 7) / 8);
    for (const cmcRange& range : ranges_)
        MarkRun(expected, range.first, range.last - range.first + 1);
    const cmcBuff& received = result_->receivedMap;
    bool missing = false;
    for (int i = 0; i < expected.Length(); ++i) {
        const std::uint8_t got = i < received.Length() ? received.At(i) : 0;
        // Expected 0x0F and received 0x1F leaves 0x10 outside, received 0x07 leaves 0x08 missing.
        // A byte outside returns at once, while a missing one is only noted, so outside wins when
        // both occur.
        if ((got & ~expected.At(i)) != 0)
            return dst_CDrv_Result::kByteOutside;
        if ((expected.At(i) & ~got) != 0)
            missing = true;
    }
    // The received map grows on demand and may be longer than the expected one; any bit there is
    // outside.
    for (int i = expected.Length(); i < received.Length(); ++i) {
        if (received.At(i) != 0)
            return dst_CDrv_Result::kByteOutside;
    }
    return missing ? dst_CDrv_Result::kBytesMissing : dst_CDrv_Result::kOk;
}

bool cmcCloneDrv::EndOfList() const
{
    return rangeIndex_ >= ranges_.size();
}

// Sends the batch when the port has room for it (pending output at most four times the
// batch); true when it went out.
bool cmcCloneDrv::SendBatchIfRoom()
{
    if (batch_.Length() == 0 || next_ != kSendData)
        return false;
    // A batch of 80 bytes waits while more than 320 are pending. It stays in batch_ and is tried
    // again in the next step.
    if (comm_.PendingOutCount() > 4 * batch_.Length())
        return false;
    Send(batch_);
    bytesCounter_ += batch_.Length();
    batch_.Clear();
    progress_ = true;
    return true;
}

void cmcCloneDrv::SendData()
{
    next_ = kSendData;
    for (int round = 0; round < kSendRounds; ++round) {
        // A batch held back goes out before anything else, and no new frames pile up behind
        // it: the send queue stays a few frames ahead of the line instead of growing to the
        // whole image when the line is slower than the steps.
        if (batch_.Length() > 0 && !SendBatchIfRoom())
            return;
        // The batch is empty here, so all frames have been handed to the port; the end frame still
        // waits until they have left it.
        if (EndOfList()) {
            if (comm_.PendingOutCount() == 0)
                next_ = kSendEnd;
            return;
        }
        const cmcRange& range = ranges_[rangeIndex_];
        // The range is done; the next one starts with the next step.
        if (address_ > range.last) {
            ++rangeIndex_;
            if (!EndOfList())
                address_ = ranges_[rangeIndex_].first;
            return;
        }
        // Blocks end on multiples of kBlockSize or at the end of the range. Were it 32, address 40
        // in a range up to 100 would give min(24, 61) = 24 bytes, and the next frame would start
        // at 64.
        const int count = std::min(kBlockSize - address_ % kBlockSize, range.last - address_ + 1);
        cmcBuff frame;
        frame.AppendFill(cloneframe::kPreamble, dataPreamble_);
        frame.Append(HexTextToBuff("FEFE EE EF E4"));
        const std::string body = cloneframe::E4Body(address_, result_->image.Data() + address_, count);
        frame.AppendBytes(body.data(), static_cast<int>(body.size()));
        frame.AppendByte(cloneframe::kEnd);
        batch_.Append(frame);
        // Counted when the frame is built, for SendEnd to report; it gets there only after the
        // last batch has gone out.
        ++frameCounter_;
        address_ += count;
        dataBytesDone_ += count;
        if (!SendBatchIfRoom())
            return;
    }
}

void cmcCloneDrv::SendEnd()
{
    next_ = kTakeStatus;
    int count = frameCounter_;
    if (endCount_ && noEndAck_) {
        // The radio is told one frame more, so it does not answer; the write ends here.
        noEndAck_ = false;
        // The flag is cleared above, so this ending serves one write and must be asked for again.
        ++count;
        result_->result = dst_CDrv_Result::kOk;
        next_ = kFlush;
    }
    // The frame goes out in both cases; when no answer is awaited, Flush keeps the port open until
    // it has left.
    Send(cloneframe::EndFrame(endCount_, count));
}

void cmcCloneDrv::TakeStatus()
{
    cmcBuff frame;
    const int taken = TakeFrame(frame);
    if (taken == 0) {
        next_ = kTakeStatus;
        return;
    }
    // An overlong answer is treated like a refusal, and the frame is not examined in that case.
    result_->result =
        taken > 0 && cloneframe::IsWrittenWell(frame) ? dst_CDrv_Result::kOk : dst_CDrv_Result::kWriteRefused;
    next_ = kFlush;
}

void cmcCloneDrv::Flush(bool expired)
{
    // Closing waits for the output queue. Step restarts the deadline whenever the queue shrinks,
    // so a slow line is given time and a stalled one is not.
    if (comm_.PendingOutCount() == 0) {
        next_ = kFinish;
        return;
    }
    next_ = kFlush;
    if (expired) {
        // The line does not take our last bytes: give up, keeping the code already set.
        if (result_->result == dst_CDrv_Result::kOk)
            result_->result = dst_CDrv_Result::kTimeOut;
        next_ = kFinish;
    }
}

void cmcCloneDrv::Finish()
{
    comm_.Close();
    // The driver goes idle and its result and completion move to locals before the call, so the
    // completion can start the next operation without disturbing this one.
    state_ = kIdle;
    std::unique_ptr<dst_CDrv_Result> result = std::move(result_);
    cmcCloneCompletion completion = std::move(completion_);
    completion_ = nullptr;
    void* data = completionData_;
    receive_.Clear();
    batch_.Clear();
    echo_.Clear();
    reader_.Reset();
    // The result is valid only during this call. The completion must not destroy the driver, whose
    // state is read afterwards.
    if (completion)
        completion(data, result.get());
    result.reset();
    // When the completion has started a new operation the state is no longer idle, and stopping
    // the ticks would leave that operation hanging.
    if (state_ == kIdle)
        task_.SetInterval(-1);
}

} // namespace klonra
