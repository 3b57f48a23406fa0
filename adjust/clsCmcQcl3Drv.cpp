#include "adjust/clsCmcQcl3Drv.h"

#include "adjust/Common.h"
#include "adjust/Qcl3Port.h"
#include "adjust/clsCmcEeprom.h"
#include "platform/Clock.h"

#include <algorithm>
#include <string_view>

namespace adj {

namespace {

constexpr std::uint8_t kFE = 0xFE;
constexpr std::uint8_t kFD = 0xFD;
constexpr std::size_t kRxKeep = 256;
constexpr int kMinFreeOutput = 257;
// The maker text every program of the maker puts in its E5 frames.
constexpr std::string_view kMakerText = "OvekClone";

bool IsPackedDecimal(std::uint8_t b)
{
    return (b >> 4) <= 9 && (b & 0x0F) <= 9;
}

// Up to count bytes from position from; fewer (or none) where the frame is shorter.
ByteString Slice(const ByteString& f, std::size_t from, std::size_t count)
{
    const std::size_t begin = std::min(f.size(), from);
    const std::size_t end = std::min(f.size(), from + count);
    return ByteString(f.begin() + static_cast<std::ptrdiff_t>(begin), f.begin() + static_cast<std::ptrdiff_t>(end));
}

// Bytes 4..7 (1-based) of a frame are four packed-decimal bytes: the model and sub-model codes.
bool IdsAreDecimal(const ByteString& f)
{
    return f.size() >= 7 && std::all_of(f.begin() + 3, f.begin() + 7, IsPackedDecimal);
}

} // namespace

void clsCmcQcl3Drv::set_workMode(int mode)
{
    workMode_ = mode;
    varLastE8Answer_.clear();
    lastEeAdr_ = 0;
    waitAnswer_ = mode == kIdentify || mode == kCloneRead;
    if (mode == kCloneRead)
        dataFrameCount_ = 0;
}

void clsCmcQcl3Drv::Stop()
{
    waiting_ = false;
    owedWait_ = false;
    transmit_.clear();
    running_ = false;
    resendCount_ = 0;
    sendEnabled_ = true;
}

void clsCmcQcl3Drv::set_nowError(DriverError code)
{
    nowError_ = code;
    if (code != DriverError::kNone)
        lastError_ = code;
    Stop();
}

bool clsCmcQcl3Drv::SendEnable()
{
    return sendEnabled_ && port_.comSendEnable() && Qcl3Port::kOutBufferSize - port_.OutBufferCount() >= kMinFreeOutput;
}

int clsCmcQcl3Drv::Transmit(const ByteString& payload)
{
    if (!transmit_.empty() || !SendEnable())
        return 1;
    kept_ = payload;
    ByteString frame = {kFE, kFE, 0xEE, 0xEF};
    frame.insert(frame.end(), payload.begin(), payload.end());
    frame.push_back(kFD);
    if (workMode_ == kAdjust && payload.size() >= 6)
        lastCommand_ = payload[5];
    if (!port_.Output(frame)) {
        PortFailed();
        return 1;
    }
    transmit_ = frame;
    sendEnabled_ = false;
    if (waitAnswer_) {
        answerWait_.set_counter(kAnswerWaitMs);
        waiting_ = true;
        running_ = true;
    } else {
        Stop();
    }
    return 0;
}

int clsCmcQcl3Drv::Send(const ByteString& payload)
{
    if (Transmit(payload) != 0)
        return 1;
    resendsLeft_ = resendCount_;
    sends_ = 1;
    firstSendMs_ = platform::GetTickCount();
    if (waitAnswer_)
        lateOwed_ = 0; // from now on a late answer could be taken for this frame's
    return 0;
}

void clsCmcQcl3Drv::SendFE(int n)
{
    if (n > 0 && port_.comSendEnable() && !port_.Output(ByteString(static_cast<std::size_t>(n), kFE)))
        PortFailed();
}

// The radio or its cable is gone. That ends the exchange as a radio that stops answering does
// (code 2), at once and without a resend; the error check of the serial form's heartbeat, or
// the sequencer, then shows it, and the reset closes the port.
void clsCmcQcl3Drv::PortFailed()
{
    set_nowError(DriverError::kNoAnswer);
}

void clsCmcQcl3Drv::task()
{
    if (owedWait_) {
        if (owedTime_.counter() < 1) {
            const int late = owed_;
            set_nowError(DriverError::kNone); // what has not come by now is not coming in step
            lateOwed_ = late;
        }
        return;
    }
    if (!waiting_ || answerWait_.counter() >= 1)
        return;
    if (resendsLeft_ > 0) {
        const int left = resendsLeft_;
        Stop();
        // A resend that cannot go out ends the exchange as unanswered, never as a success.
        if (Transmit(kept_) != 0) {
            set_nowError(DriverError::kNoAnswer);
            return;
        }
        resendsLeft_ = left - 1;
        ++sends_;
        return;
    }
    set_nowError(DriverError::kNoAnswer);
}

void clsCmcQcl3Drv::Reset()
{
    ResetExchange();
    ClearRxBuffer();
}

void clsCmcQcl3Drv::ResetExchange()
{
    Stop();
    nowError_ = DriverError::kNone;
}

void clsCmcQcl3Drv::ClearRxBuffer()
{
    rx_.clear();
    betweenFrames_ = true;
}

void clsCmcQcl3Drv::AppendRx(ByteString::const_iterator from, ByteString::const_iterator to)
{
    rx_.insert(rx_.end(), from, to);
    if (rx_.size() > kRxKeep)
        rx_.erase(rx_.begin(), rx_.end() - static_cast<std::ptrdiff_t>(kRxKeep));
}

void clsCmcQcl3Drv::read(const ByteString& bytes)
{
    ByteString rest = bytes;
    while (!rest.empty()) {
        const auto fe = std::find(rest.begin(), rest.end(), kFE);
        const auto fd = std::find(rest.begin(), rest.end(), kFD);
        if (fe != rest.end() && fe < fd) {
            rest.erase(rest.begin(), fe + 1);
            rx_.clear();
            betweenFrames_ = false;
        } else if (betweenFrames_) {
            // Nothing belongs to a frame before the next FE; a frame after it still counts.
            rest.erase(rest.begin(), fe);
        } else if (fd != rest.end()) {
            AppendRx(rest.begin(), fd);
            rest.erase(rest.begin(), fd + 1);
            const ByteString frame = rx_;
            rx_.clear();
            betweenFrames_ = true;
            if (waiting_)
                HandleFrame(frame);
            else if (owedWait_)
                TakeOwed(frame);
            else
                TakeUnasked(frame);
        } else {
            AppendRx(rest.begin(), rest.end());
            rest.clear();
        }
    }
}

void clsCmcQcl3Drv::HandleFrame(const ByteString& f)
{
    if (!waiting_)
        return;
    varLastE8Answer_ = f;
    if (f.size() < 3 || f[0] != 0xEF || f[1] != 0xEE)
        return; // not from the radio to us: our own echo, for one
    const std::uint8_t command = f[2];
    if (command == 0xE1 && workMode_ == kIdentify) {
        if (!CheckE1(f))
            return set_nowError(DriverError::kIllegalData);
        ansInfo_ = f;
        set_nowError(DriverError::kNone);
    } else if (command == 0xE4 && workMode_ == kCloneRead) {
        if (!CheckE4(f))
            return set_nowError(DriverError::kIllegalData);
        answerWait_.set_counter(kAnswerWaitMs);
        StoreE4(f);
    } else if (command == 0xE5 && workMode_ == kCloneRead) {
        set_nowError(CheckE5(f));
    } else if (command == 0xE8 && workMode_ == kAdjust) {
        if (!CheckE8(f))
            return set_nowError(DriverError::kIllegalData);
        varLastE8Answer_ = Slice(f, 3, f.size());
        Answered();
    }
}

// The frame in flight has its answer. Sent once, the exchange is done. Sent more than once, the
// answer may be the first send's, and the radio may still answer the later ones: each is taken
// here and dropped until all have come, or the time they would have come by is past (task).
void clsCmcQcl3Drv::Answered()
{
    if (sends_ <= 1)
        return set_nowError(DriverError::kNone);
    waiting_ = false;
    owedWait_ = true;
    owed_ = sends_ - 1;
    owedSpanMs_ = static_cast<int>(platform::GetTickCount() - firstSendMs_) + kAnswerWaitMs;
    owedTime_.set_counter(owedSpanMs_);
}

// An answer an earlier send of the answered frame was owed: never the next request's. The next
// one comes at most as late again after it.
void clsCmcQcl3Drv::TakeOwed(const ByteString& f)
{
    if (f.size() < 3 || f[0] != 0xEF || f[1] != 0xEE || f[2] != 0xE8)
        return;
    if (--owed_ == 0)
        return set_nowError(DriverError::kNone);
    owedTime_.set_counter(owedSpanMs_);
}

// A frame while nothing is awaited is never taken. A converter answer from the radio then is
// one a request before it should have had, unless it is only late: owed to the last exchange,
// which gave up waiting for it, with no request out since.
void clsCmcQcl3Drv::TakeUnasked(const ByteString& f)
{
    constexpr std::uint8_t kConverterRead = 0x03;
    if (f.size() < 8 || f[0] != 0xEF || f[1] != 0xEE || f[2] != 0xE8 || f[7] != kConverterRead)
        return;
    if (lateOwed_ > 0)
        --lateOwed_;
    else
        ++outOfStep_;
}

bool clsCmcQcl3Drv::CheckE1(const ByteString& f)
{
    dataFrameCount_ = 0;
    const std::size_t length = f.size();
    // The information count is byte 8, so a reply needs at least 8 bytes.
    return length >= 8 && length < 60 && IdsAreDecimal(f) && f[7] == length - 7;
}

bool clsCmcQcl3Drv::CheckE4(const ByteString& f)
{
    const std::size_t length = f.size();
    if (length < 13 || length % 2 == 0)
        return false;
    const ByteString ascii = Slice(f, 3, length);
    if (!IsHexBytes(ascii))
        return false;
    int sum = 0;
    for (std::size_t i = 0; i + 1 < ascii.size(); i += 2)
        sum += HexBytesToInt(Slice(ascii, i, 2));
    if ((sum & 0xFF) != 0)
        return false;
    if (HexBytesToInt(Slice(f, 7, 2)) != static_cast<int>((length - 11) / 2))
        return false;
    dataFrameCount_ = static_cast<std::uint8_t>(dataFrameCount_ + 1);
    return true;
}

DriverError clsCmcQcl3Drv::CheckE5(const ByteString& f) const
{
    const ByteString count = Slice(f, 12, 2);
    if (count.size() != 2 || !IsHexBytes(count) || HexBytesToInt(count) != dataFrameCount_)
        return DriverError::kDataCounter;
    const ByteString maker = Slice(f, 3, kMakerText.size());
    if (std::string_view(reinterpret_cast<const char*>(maker.data()), maker.size()) != kMakerText)
        return DriverError::kIllegalData;
    return DriverError::kNone;
}

bool clsCmcQcl3Drv::CheckE8(const ByteString& f) const
{
    return f.size() >= 8 && IdsAreDecimal(f) && f[7] == lastCommand_;
}

void clsCmcQcl3Drv::StoreE4(const ByteString& f)
{
    const int address = HexBytesToInt(Slice(f, 3, 4)); // 8000 and above read negative: outside
    const int count = HexBytesToInt(Slice(f, 7, 2));
    ByteString data;
    for (int i = 0; i < count; ++i)
        data.push_back(static_cast<std::uint8_t>(HexBytesToInt(Slice(f, 9 + 2 * static_cast<std::size_t>(i), 2))));
    if (myEep_ == nullptr || myEep_->WriteBlock(address, data) != 0)
        return set_nowError(DriverError::kDataOverflow);
    lastEeAdr_ = address + count - 1;
}

} // namespace adj
