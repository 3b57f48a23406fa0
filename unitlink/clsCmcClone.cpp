#include "unitlink/clsCmcClone.h"

#include "adjust/profile/Common.h"
#include "core/shared/HexText.h"
#include "platform/Clock.h"
#include "platform/MessageBoxService.h"
#include "unitlink/UnitCloneHost.h"

#include <algorithm>
#include <iterator>

namespace unitlink {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Frames to the unit: EE unit, EF PC, E8 command, unit identifier 20 24 00 00, then the
// sub-command (00 presence, 01 end, 02 text).
const std::string kPrefix = "FEFEEEEFE820240000";
const std::string kPresence = "FEFEFEFEFEFEFEFEFEFEFEFE"
                              "EEEFE820240000"
                              "00FD";
const std::string kEndFrame = kPrefix + "01FD";
const std::string kTextEnd = "0D0AFD";

// Replies from the unit: the header that opens them and the terminator that closes them.
const Bytes kPresenceHeader = {0xFE, 0xEF, 0xEE, 0xE8, 0x20, 0x24, 0x00, 0x00, 0x00};
const Bytes kAccessHeader = {0xFE, 0xEF, 0xEE, 0xE8, 0x20, 0x24, 0x00, 0x00};
const Bytes kDataHeader = {0xFE, 0xEF, 0xEE, 0xE8, 0x20, 0x24, 0x00, 0x00, 0x02};
const Bytes kPresenceEnd = {0xFD};
const Bytes kTextReplyEnd = {0x0A, 0x0D, 0xFD};
const Bytes kUnitAccepted = {0x02, 0x32};

constexpr int kMaxPadding = 10;
constexpr std::uint32_t kDrainGraceMs = 1000;

constexpr const char* kCrLf = "\r\n";

// Where `pattern` begins in `data` at or after `from`; npos when it does not.
std::size_t Find(const Bytes& data, std::size_t from, const Bytes& pattern)
{
    if (from > data.size())
        return std::string::npos;
    const auto it =
        std::search(data.begin() + static_cast<std::ptrdiff_t>(from), data.end(), pattern.begin(), pattern.end());
    return it == data.end() ? std::string::npos : static_cast<std::size_t>(it - data.begin());
}

} // namespace

clsCmcClone::clsCmcClone(UnitCloneHost& host, UnitCloneConfig config)
    : host_(host), config_(std::move(config)), com_(host, config_.tickMs),
      words_(static_cast<std::size_t>(config_.recordCount), 0)
{
    com_.set_Com_Speed(config_.baud);
    com_.OnTick = [this] { IntCom(); };
    com_.OnOverflow = [this] {
        if (drain_) {
            com_.MsCom.ClearInput(); // noise after the end: the last bytes still go out
            return;
        }
        com_.MsCom.SetPortOpen(false);
        if (running_)
            Finish(CloneEnd::Overflow);
    };
}

clsCmcClone::~clsCmcClone() = default;

std::string clsCmcClone::Ascii(const std::string& text, int n)
{
    std::string padded = text;
    if (static_cast<int>(padded.size()) < n)
        padded.insert(0, static_cast<std::size_t>(std::min(n - static_cast<int>(padded.size()), kMaxPadding)), '0');
    if (static_cast<int>(padded.size()) > n)
        padded.erase(0, padded.size() - static_cast<std::size_t>(n));
    std::string hex;
    for (const char c : padded)
        hex += HexDigits(static_cast<unsigned char>(c), 2);
    return hex;
}

int clsCmcClone::ConfirmClone()
{
    const std::string text = IsRead() ? "Read from transceiver,Data has been edited." : "Write to transceiver.";
    return platform::MessageBoxes().Show(text, config_.title, platform::MB_OKCANCEL | platform::MB_ICONWARNING,
                                         host_.MainWindow());
}

void clsCmcClone::CloneStart(const std::string& kind)
{
    if (running_)
        return; // one exchange at a time, whatever a nested event loop lets through
    kind_ = kind;
    portError_.clear();
    if ((!IsRead() || host_.IsEdited()) && ConfirmClone() != platform::IDOK)
        return;

    com_.Load();
    platform::MSComm& port = com_.MsCom;
    port.SetPortOpen(false);
    port.CommPort = com_.Com_Port();
    port.Settings = std::to_string(com_.Com_Speed()) + ",N,8,1";
    port.DTREnable = true;
    port.RTSEnable = true;
    port.InBufferSize = 2048;
    port.OutBufferSize = 1024;
    port.InputLen = 0;
    port.ClearInput();
    if (!port.SetPortOpen(true)) {
        portError_ = port.ErrorString();
        Finish(CloneEnd::PortFailed);
        return;
    }
    port.RThreshold = 0;
    port.SThreshold = 0;

    sendStamp_ = platform::GetTickCount();
    running_ = true;
    state_ = State::kPresenceSent;
    header_ = kPresenceHeader;
    end_ = kPresenceEnd;
    // A first frame that cannot leave the port shows as an abort burst that cannot either.
    SendCom(kPresence);

    progressShown_ = true;
    host_.RunProgress(config_.progressBarLeftTwips, config_.progressBarMarginTwips);
    progressShown_ = false;
}

void clsCmcClone::SendCom(const std::string& hex)
{
    rx_.clear();
    sendStamp_ = platform::GetTickCount();
    frameOut_ = false;
    com_.MsCom.Output(HexToBytes(hex));
    frameOut_ = true;
    headerSeen_ = false;
    searchPos_ = 0;
}

std::uint32_t clsCmcClone::Elapsed() const
{
    return platform::GetTickCount() - sendStamp_; // unsigned: right across the counter's wrap
}

CloneEnd clsCmcClone::SilenceEnd()
{
    // A port that is gone shows when the abort burst cannot leave it (EndClone).
    if (!frameOut_)
        return CloneEnd::PortLost;
    return state_ == State::kAccessCodeSent ? CloneEnd::AccessCodeError : CloneEnd::NoAnswer;
}

void clsCmcClone::IntCom()
{
    if (inTick_)
        return; // a tick from a nested event loop (a box) while one runs
    inTick_ = true;
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{inTick_};

    platform::MSComm& port = com_.MsCom;
    if (!running_ || drain_) {
        // What arrives after the end is not the exchange's any more.
        if (port.PortOpen() && port.InBufferCount() > 0)
            port.Input();
        if (drain_)
            DrainStep();
        return;
    }
    if (state_ == State::kWriteCommandSent) {
        if (frameOut_) {
            state_ = State::kSending;
            LoadWriteWords();
            PutData();
        }
        return;
    }
    if (state_ == State::kEndFrameSent) {
        if (!IsRead())
            Finish(CloneEnd::WriteComplete);
        else
            Finish(wordCount_ == config_.recordCount ? CloneEnd::ReadComplete : CloneEnd::NotEnoughData);
        return;
    }
    if (port.InBufferCount() == 0) {
        if (Elapsed() > kSilenceMs)
            Finish(SilenceEnd());
        return;
    }
    const Bytes received = port.Input();
    rx_.insert(rx_.end(), received.begin(), received.end());

    if (state_ == State::kReceiving) {
        GetData();
    } else {
        if (!headerSeen_ && frameOut_) {
            const std::size_t p = Find(rx_, searchPos_, header_);
            if (p != std::string::npos) {
                headerSeen_ = true;
                searchPos_ = p + header_.size();
            }
        }
        if (headerSeen_ && frameOut_) {
            const std::size_t q = Find(rx_, searchPos_, end_);
            if (q != std::string::npos) {
                headerSeen_ = false;
                ResetData(Bytes(rx_.begin() + static_cast<std::ptrdiff_t>(searchPos_),
                                rx_.begin() + static_cast<std::ptrdiff_t>(q)));
            }
        }
    }
    if (Exchanging())
        TrimRx();
    // Bytes keep coming but nothing they form is what the exchange waits for.
    if (Exchanging() && Elapsed() > kNoProgressMs)
        Finish(SilenceEnd());
}

void clsCmcClone::TrimRx()
{
    if (rx_.size() <= kRxLimit)
        return;
    // Keep a reply that has begun, as long as it is not itself too long to be one; else only
    // what could still be the start of its header.
    const std::size_t start = state_ == State::kReceiving ? Find(rx_, 0, header_)
                              : headerSeen_               ? searchPos_ - header_.size()
                                                          : std::string::npos;
    if (start != std::string::npos && rx_.size() - start <= kRxLimit) {
        rx_.erase(rx_.begin(), rx_.begin() + static_cast<std::ptrdiff_t>(start));
        if (headerSeen_)
            searchPos_ -= start;
        return;
    }
    rx_.erase(rx_.begin(), rx_.end() - static_cast<std::ptrdiff_t>(header_.size() - 1));
    headerSeen_ = false;
    searchPos_ = 0;
}

void clsCmcClone::ResetData(const std::vector<std::uint8_t>& payload)
{
    switch (state_) {
    case State::kPresenceSent:
        // The payload is a hex number of any length: only its last digit's bit 0 counts.
        if (payload.empty() || (payload.back() & 1) == 0) {
            Finish(CloneEnd::NoUnit);
            return;
        }
        state_ = State::kAccessCodeSent;
        header_ = kAccessHeader;
        end_ = kTextReplyEnd;
        SendCom(kPrefix + "02" + Ascii(host_.AccessCodeText(), 5) + kTextEnd);
        return;
    case State::kAccessCodeSent:
        if (payload != kUnitAccepted) {
            Finish(CloneEnd::UnknownUnit);
            return;
        }
        wordCount_ = 0;
        header_ = kDataHeader;
        if (IsRead()) {
            state_ = State::kReadCommandSent;
            SendCom(kPrefix + "02" + "3032" + kTextEnd);
        } else {
            state_ = State::kWriteCommandSent;
            SendCom(kPrefix + "02" + "3033" + kTextEnd);
        }
        return;
    case State::kReadCommandSent:
        state_ = State::kReceiving;
        GetData();
        return;
    case State::kSending:
        PutData();
        return;
    default:
        return;
    }
}

void clsCmcClone::GetData()
{
    while (Exchanging() && state_ == State::kReceiving) {
        std::size_t p = Find(rx_, 0, header_);
        if (p == std::string::npos)
            return;
        p += header_.size();
        const std::size_t q = Find(rx_, p, end_);
        if (q == std::string::npos)
            return;
        if (q == p) {
            CloneCancel();
            return;
        }
        const auto first = rx_.begin() + static_cast<std::ptrdiff_t>(p);
        const auto last = rx_.begin() + static_cast<std::ptrdiff_t>(q);
        const std::string digits(first, last);
        if (q - p != 4 || !IsHexText(digits)) {
            Finish(CloneEnd::IllegalData);
            return;
        }
        if (wordCount_ >= config_.recordCount) {
            Finish(CloneEnd::DataOverflow);
            return;
        }
        sendStamp_ = platform::GetTickCount();
        words_[static_cast<std::size_t>(wordCount_)] = static_cast<std::uint16_t>(ReadLeadingHex(digits).value);
        SetProgress(wordCount_);
        ++wordCount_;
        rx_.erase(rx_.begin(), last + static_cast<std::ptrdiff_t>(end_.size()));
    }
}

void clsCmcClone::PutData()
{
    const int n = wordCount_;
    if (n < config_.recordCount) {
        SendCom(kPrefix + "02" + Ascii(HexDigits(words_[static_cast<std::size_t>(n)], 1), 4) + kTextEnd);
        SetProgress(n);
        if (n == config_.recordCount - 1) {
            // The write is complete when the empty reply has come twice.
            header_.insert(header_.end(), end_.begin(), end_.end());
            end_ = header_;
        }
    } else if (n == config_.recordCount) {
        CloneCancel();
    }
    ++wordCount_;
}

void clsCmcClone::CloneCancel()
{
    state_ = State::kEndFrameSent;
    SendCom(kEndFrame);
}

void clsCmcClone::SetProgress(int n)
{
    if (!progressShown_)
        return;
    host_.ShowProgress(
        std::clamp((UnitCloneHost::kProgressMax + 1) * n / (config_.recordCount - 1), 0, UnitCloneHost::kProgressMax));
}

std::uint32_t clsCmcClone::DrainLimit(std::size_t bytes) const
{
    return static_cast<std::uint32_t>(bytes * 10 * 1000 / static_cast<std::size_t>(std::max(com_.Com_Speed(), 1))) +
           kDrainGraceMs;
}

void clsCmcClone::EndClone(int code)
{
    if (drain_)
        return; // already ending: the first end's code stands
    platform::MSComm& port = com_.MsCom;
    if (!port.PortOpen()) {
        CloseExchange(code);
        return;
    }
    // After the end frame no burst: the frame itself is what still has to leave.
    Drain drain{code, false, platform::GetTickCount(), DrainLimit(0)};
    if (state_ != State::kEndFrameSent) {
        const Bytes burst = HexToBytes(config_.abortBurst);
        port.Output(burst);
        drain.portLostIfStuck =
            code != config_.Code(CloneEnd::PortFailed) && code != config_.Code(CloneEnd::Overflow) &&
            code != config_.Code(CloneEnd::ReadComplete) && code != config_.Code(CloneEnd::WriteComplete);
        drain.limit = DrainLimit(burst.size());
    }
    drain_ = drain;
    DrainStep(); // an output queue that is empty already ends the exchange now
}

void clsCmcClone::DrainStep()
{
    int code = drain_->code;
    if (com_.MsCom.OutBufferCount() > 0) {
        if (platform::GetTickCount() - drain_->start <= drain_->limit)
            return; // a later tick looks again
        // A burst that cannot leave the port: the port failed, whatever else went wrong.
        if (drain_->portLostIfStuck)
            code = config_.Code(CloneEnd::PortLost);
    }
    drain_.reset();
    CloseExchange(code);
}

void clsCmcClone::CloseExchange(int code)
{
    com_.MsCom.SetPortOpen(false);
    running_ = false;
    if (progressShown_)
        host_.CloseProgress();

    if (code == config_.Code(CloneEnd::ReadComplete))
        StoreReadWords();
    else if (code != config_.Code(CloneEnd::WriteComplete))
        CloneMessage(code);
}

void clsCmcClone::CloneMessage(int code)
{
    const CloneMessageRow* row = config_.Message(code);
    if (row == nullptr || row->kind == CloneMessageRow::Kind::None)
        return;
    std::string text;
    if (row->kind == CloneMessageRow::Kind::CheckList) {
        text = row->text;
        if (row->withPort)
            text += std::to_string(com_.Com_Port()) + ".";
        // Why the port would not open, under the line that names it.
        if (row->withPort && !portError_.empty())
            text += kCrLf + portError_;
        text += std::string(kCrLf) + kCrLf + "Check the following:" + kCrLf + kCrLf + "- The COM port settings." +
                kCrLf + "- Cloning cable connections." + kCrLf + "- Transceiver power is ON." + kCrLf;
    } else {
        text = std::string("Error:") + kCrLf + kCrLf + row->text + kCrLf;
    }
    // Over the main window: the progress window has just closed, and no window may be active.
    platform::MessageBoxes().Show(text, config_.title, platform::MB_OK | platform::MB_ICONWARNING, host_.MainWindow());
}

void clsCmcClone::StoreReadWords()
{
    Bytes bytes;
    bytes.reserve(words_.size() * 2);
    for (const std::uint16_t word : words_) {
        bytes.push_back(static_cast<std::uint8_t>(word >> 8));
        bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
    }
    host_.TakeReadImage(bytes);
}

void clsCmcClone::LoadWriteWords()
{
    const Bytes image = host_.ImageToWrite();
    auto byte = [&image](std::size_t i) -> unsigned { return i < image.size() ? image[i] : 0; };
    for (std::size_t i = 0; i < words_.size(); ++i)
        words_[i] = static_cast<std::uint16_t>(byte(2 * i) * 256 + byte(2 * i + 1));
}

} // namespace unitlink
