#pragma once
#include "adjust/DriverError.h"
#include "adjust/clsCmcTick.h"
#include "adjust/profile/Common.h"

#include <cstdint>

namespace adj {

class clsCmcEeprom;
class Qcl3Port;

// The adjust utility's driver of one frame exchange: sends one command frame, cuts the
// radio's answer frames out of the received bytes, checks them by the work mode, stores clone
// data into the image, waits for answers (1200 ms) and resends where allowed. The outcome is
// a DriverError.
//
// An answer names no request, so an exchange whose frame had to be sent again does not end
// with its answer: the radio may still owe answers to the earlier sends (it was slow, not
// deaf), and the next request would take them for its own. The exchange goes on, taking
// nothing, until every owed answer has come or none can come any more: each answer taken gives
// the next one as long again as the first answer took after the first send, plus one answer
// time. A radio that works one request at a time answers each owed send one lateness after the
// answer before, and that lateness is never more than the first answer's; a radio that answers
// each send as it comes, or all of them at once after a stall, answers sooner still.
//
// Some stalls still outlast any such wait, and then each later request takes the answer of
// the one before it. The radio's own answer to the last of them comes when nothing is awaited
// any more: such a converter answer is counted (OutOfStepAnswers), so that the figures and the
// values computed from them can be read again or refused. An answer that is only late (no
// request has gone out since its own exchange gave up waiting for it) is no sign of that.
class clsCmcQcl3Drv {
public:
    enum WorkMode { kIdentify = 1, kCloneRead = 2, kAdjust = 5 };
    static constexpr int kAnswerWaitMs = 1200;

    explicit clsCmcQcl3Drv(Qcl3Port& port) : port_(port) {}

    // Sets the mode; clears the last E8 answer and lastEeAdr; modes 1 and 2 wait for answers.
    void set_workMode(int mode);
    int workMode() const { return workMode_; }
    void set_waitAnswer(bool on) { waitAnswer_ = on; }
    void set_retryCount(int count) { resendCount_ = count; }
    void set_myEep(clsCmcEeprom* image) { myEep_ = image; }

    bool Running() const { return running_; }
    DriverError nowError() const { return nowError_; }
    // An error is also the last error; any code, kNone too, stops the exchange.
    void set_nowError(DriverError code);
    DriverError lastError() const { return lastError_; }
    void set_lastError(DriverError code) { lastError_ = code; }
    const ByteString& ansInfo() const { return ansInfo_; }
    void ClearAnsInfo() { ansInfo_.clear(); }
    int lastEeAdr() const { return lastEeAdr_; }
    const ByteString& varLastE8Answer() const { return varLastE8Answer_; }

    // Send enabled, the port open, and at least 257 bytes free in its output buffer.
    bool SendEnable();
    // 0 when the frame FE FE EE EF payload FD went out, 1 when refused. A frame the port
    // fails to write (the device is gone) is 1 too, and ends the exchange with kNoAnswer.
    int Send(const ByteString& payload);
    // A run of n bytes FE; one the port fails to write sets kNoAnswer as Send does.
    void SendFE(int n);
    // Received bytes. Frames are cut from them at all times; they are taken only while an
    // answer, or an answer owed to a resent frame, is awaited.
    void read(const ByteString& bytes);
    // Whether the frame last sent had to be sent again before it was answered.
    bool Resent() const { return sends_ > 1; }
    // Converter answers (E8, command 03) that came while no answer was awaited or owed and a
    // request had gone out since: each means the answers had gone out of step. Counted over
    // the driver's life; Reset leaves the count.
    int OutOfStepAnswers() const { return outOfStep_; }
    // Answer time-out and resends, every heartbeat.
    void task();
    // The port cannot carry an exchange any more (a write failed, the line hung up): ends any
    // exchange as a radio that stops answering does, with kNoAnswer and without a resend.
    void PortFailed();
    // Stops the exchange, empties the receive buffer; no nowError (lastError kept).
    void Reset();
    // Stops the exchange as Reset does, but a frame that is being received stays: it is cut
    // whole when its end comes.
    void ResetExchange();
    void ClearRxBuffer();

private:
    int Transmit(const ByteString& payload);
    void Stop();
    void Answered();
    void TakeOwed(const ByteString& frame);
    void TakeUnasked(const ByteString& frame);
    void HandleFrame(const ByteString& frame);
    bool CheckE1(const ByteString& f);
    bool CheckE4(const ByteString& f);
    DriverError CheckE5(const ByteString& f) const; // kNone, kIllegalData or kDataCounter
    bool CheckE8(const ByteString& f) const;
    void StoreE4(const ByteString& f);
    void AppendRx(ByteString::const_iterator from, ByteString::const_iterator to);

    Qcl3Port& port_;
    int workMode_ = 0;
    bool waitAnswer_ = false;
    int resendCount_ = 0;
    int resendsLeft_ = 0;
    clsCmcTick answerWait_;
    bool waiting_ = false;
    int sends_ = 0; // transmissions of the frame in flight
    std::uint32_t firstSendMs_ = 0;
    bool owedWait_ = false; // answered after a resend: taking what the earlier sends are owed
    int owed_ = 0;
    int owedSpanMs_ = 0; // how long to wait for each owed answer
    clsCmcTick owedTime_;
    int lateOwed_ = 0; // owed answers given up on, while no request has gone out since
    int outOfStep_ = 0;
    bool running_ = false;
    bool sendEnabled_ = true;
    ByteString transmit_;
    ByteString kept_;
    ByteString rx_;
    bool betweenFrames_ = true;
    DriverError nowError_ = DriverError::kNone;
    DriverError lastError_ = DriverError::kNone;
    ByteString ansInfo_;
    ByteString varLastE8Answer_;
    int lastEeAdr_ = 0;
    std::uint8_t lastCommand_ = 0;
    std::uint8_t dataFrameCount_ = 0;
    clsCmcEeprom* myEep_ = nullptr;
};

} // namespace adj
