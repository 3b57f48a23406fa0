// The Enter procedures of the adjust operations: TXF calibration, S-meter levels and the
// band-pass sweep. Each advances one small step when the cycle reaches its Enter-procedure
// step; the step runner gives every step the same frame (busy, reading, failure, next).
#include "adjust/clsIndOp_RigZ640.h"

#include "adjust/AdjustView.h"
#include "adjust/CloneErrMessage.h"
#include "adjust/Common.h"
#include "adjust/clsCmcQcl3Sequence.h"
#include "adjust/clsCmcRadio.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace adj {

namespace {

constexpr int kTempsRead = 1; // A/D reads: 1 TEMPS, 2 SD, 3 LVIN
constexpr int kSdRead = 2;
constexpr int kLvinRead = 3;

// Basic's Int: the largest whole number not above x, kept inside int range (a value from
// extreme constants must not make the conversion undefined; a non-finite one counts as 0).
int Int(double x)
{
    if (!std::isfinite(x))
        return 0;
    return static_cast<int>(std::clamp(std::floor(x), -2147483648.0, 2147483647.0));
}

// Basic's CInt: to the nearest whole number, halves to the even one; kept inside int range.
int CInt(double x)
{
    if (!std::isfinite(x))
        return 0;
    return static_cast<int>(std::nearbyint(std::clamp(x, -2147483648.0, 2147483647.0)));
}

int Border(int k)
{
    return clsIndOp_RigZ640::RigZ640Op_Table_Txf_TempBorder(k);
}

} // namespace

int clsIndOp_RigZ640::TempAreaOf(int value)
{
    for (int k = 0; k <= 18; ++k) {
        if (value < Border(k + 1))
            return k;
    }
    return 19;
}

void clsIndOp_RigZ640::SetSubOperation(EnterSubOperation n)
{
    if (n != subOperation_) {
        readStarted_ = false;
        readDone_ = false;
    }
    subOperation_ = n;
}

bool clsIndOp_RigZ640::InTxf() const
{
    return subOperation_ >= EnterSubOperation::kTxfStart && subOperation_ <= EnterSubOperation::kTxfPassEnd;
}

bool clsIndOp_RigZ640::InLevels() const
{
    return subOperation_ >= EnterSubOperation::kLevelStart && subOperation_ <= EnterSubOperation::kLevelEnd;
}

bool clsIndOp_RigZ640::Sweeping() const
{
    return subOperation_ >= EnterSubOperation::kSweepStart && subOperation_ <= EnterSubOperation::kSweepEnd;
}

bool clsIndOp_RigZ640::RunEnterProcedure()
{
    using Sub = EnterSubOperation;
    constexpr int kNoRead = EnterStepRunner::kNoRead;
    struct Row {
        Sub sub;
        int read; // the A/D reading the step waits for before it acts
        EnterAnswer (clsIndOp_RigZ640::*act)();
    };
    static constexpr Row kProcedures[] = {
        // TXF calibration: two passes, each ended by Enter.
        {Sub::kTxfStart, kNoRead, &clsIndOp_RigZ640::TxfStart},
        {Sub::kTxfFirstValue, kTempsRead, &clsIndOp_RigZ640::TxfFirstValue},
        {Sub::kTxfWatch, kTempsRead, &clsIndOp_RigZ640::TxfWatch},
        {Sub::kTxfSendBytes, kNoRead, &clsIndOp_RigZ640::TxfSendBytes},
        {Sub::kTxfPassEnd, kNoRead, &clsIndOp_RigZ640::TxfPassEnd},
        // S-meter levels: S3, then S1, each captured by Enter.
        {Sub::kLevelStart, kNoRead, &clsIndOp_RigZ640::LevelStart},
        {Sub::kLevelRead, kLvinRead, &clsIndOp_RigZ640::LevelStore},
        {Sub::kLevelEnd, kNoRead, &clsIndOp_RigZ640::LevelEnd},
        // Band-pass sweep: the marked rows one after the other.
        {Sub::kSweepStart, kNoRead, &clsIndOp_RigZ640::SweepStart},
        {Sub::kSweepClear, kNoRead, &clsIndOp_RigZ640::SweepClear},
        {Sub::kSweepNextRow, kSdRead, &clsIndOp_RigZ640::SweepNextRow},
        {Sub::kSweepRow, kNoRead, &clsIndOp_RigZ640::SweepRow},
        {Sub::kSweepEnd, kNoRead, &clsIndOp_RigZ640::SweepEnd},
    };
    if (undoing_) {
        if (!UndoProcedure())
            return false;
        SetSubOperation(Sub::kNone);
        RestoreItems();
        const std::string title = console_.Title(procedureItem_);
        MsgBoxTitled(NotFinishedMessage(title.substr(std::min(title.find_first_not_of(' '), title.size()))));
        return true;
    }
    const Sub before = subOperation_;
    bool done = true;
    const auto row =
        std::find_if(std::begin(kProcedures), std::end(kProcedures), [&](const Row& r) { return r.sub == before; });
    if (row != std::end(kProcedures))
        done = enterSteps_.Run(row->read, [this, row] { return (this->*row->act)(); });
    if (before != Sub::kNone && subOperation_ == Sub::kNone)
        RestoreItems();
    return done;
}

// A reading that is in stays in until the sub-operation moves on: a step that waits (to store)
// runs again without reading it anew.
bool clsIndOp_RigZ640::ReadForProcedure(int k)
{
    if (readDone_)
        return true;
    const bool first = !readStarted_;
    readStarted_ = true;
    readDone_ = ReadAdChannel(k, first);
    return readDone_;
}

void clsIndOp_RigZ640::SendTableByte(int b, int value)
{
    sequence_.easySendE8NoAnswer(ByteToHex(b + 20) + ByteToAsciiHex(value));
    radio_.eepImage().WriteByte(216 + b, value);
}

void clsIndOp_RigZ640::ComputeTxfTable(int v)
{
    const double delta = (v - txfBase_) / 10.0;
    for (int i = 0; i <= 20; ++i)
        txfTable_[static_cast<std::size_t>(i)] = txfBase_ - delta * Const(i);
    for (int i = 0; i < 20; ++i)
        txfSlope_[static_cast<std::size_t>(i)] =
            (txfTable_[static_cast<std::size_t>(i + 1)] - txfTable_[static_cast<std::size_t>(i)]) /
            (Border(i + 1) - Border(i)) * 32;
    const int temps = lastAd_[kTempsRead];
    const int d = TempAreaOf(temps);
    // In double throughout: constants from the file may make any of these huge.
    const double value = Int(txfTable_[static_cast<std::size_t>(d)] + 0.5) +
                         static_cast<double>(temps - Border(d)) * CInt(txfSlope_[static_cast<std::size_t>(d)]) / 32.0;
    txfOffset_ = CInt(static_cast<double>(txfBase_) - Int(value));
}

// ---- TXF calibration -------------------------------------------------------------------------

clsIndOp_RigZ640::EnterAnswer clsIndOp_RigZ640::TxfStart()
{
    txfLastArea_ = -1;
    txfEnter_ = false;
    return EnterAnswer::GoTo(EnterSubOperation::kTxfFirstValue);
}

clsIndOp_RigZ640::EnterAnswer clsIndOp_RigZ640::TxfFirstValue()
{
    const int v = console_.Value(kTxf);
    if (txfSecond_)
        console_.set_Value(kTxf, v > 232 ? 255 : txfBase_ + 22);
    else
        console_.set_Value(kTxf, radio_.eepImage().ReadByte(217 + 2 * TempAreaOf(lastAd_[kTempsRead])));
    return EnterAnswer::GoTo(EnterSubOperation::kTxfWatch);
}

clsIndOp_RigZ640::EnterAnswer clsIndOp_RigZ640::TxfWatch()
{
    const int d = TempAreaOf(lastAd_[kTempsRead]);
    const int v = console_.Value(kTxf);
    if (v == txfLastValue_ && !txfEnter_ && d == txfLastArea_)
        return EnterAnswer::GoTo(EnterSubOperation::kTxfPassEnd);
    txfLastArea_ = d;
    if (txfEnter_ && txfSecond_) {
        txfComputed_ = true;
        ComputeTxfTable(v);
        txfFirstByte_ = 0;
        txfLastByte_ = 39;
    } else {
        if (txfEnter_)
            txfBase_ = v;
        txfFirstByte_ = 2 * d - 2;
        txfLastByte_ = 2 * d + 3;
    }
    txfFirstByte_ = std::max(txfFirstByte_, 0);
    txfLastByte_ = std::min(txfLastByte_, 39);
    txfEnterPass_ = txfEnter_;
    txfLastValue_ = v;
    return EnterAnswer::GoTo(EnterSubOperation::kTxfSendBytes);
}

clsIndOp_RigZ640::EnterAnswer clsIndOp_RigZ640::TxfSendBytes()
{
    if (!Settled())
        return EnterAnswer::Again(); // the area comes from a reading
    if (txfFirstByte_ <= txfLastByte_) {
        const int b = txfFirstByte_;
        const int k = b / 2;
        int value = 0;
        if (txfComputed_ && txfSecond_) {
            if (b % 2 == 1)
                value = std::clamp(
                    CInt(static_cast<double>(Int(txfTable_[static_cast<std::size_t>(k)] + 0.5)) + txfOffset_), 0, 255);
            else
                value = std::clamp(CInt(txfSlope_[static_cast<std::size_t>(k)]), -128, 127);
        } else {
            value = b % 2 == 1 ? console_.Value(kTxf) : 0;
        }
        SendTableByte(b, value);
        ++txfFirstByte_;
    }
    if (txfFirstByte_ <= txfLastByte_)
        return EnterAnswer::Again(); // one byte per call
    return EnterAnswer::GoTo(txfEnterPass_ ? EnterSubOperation::kTxfPassEnd : EnterSubOperation::kTxfWatch);
}

clsIndOp_RigZ640::EnterAnswer clsIndOp_RigZ640::TxfPassEnd()
{
    if (!txfEnterPass_)
        return EnterAnswer::GoTo(EnterSubOperation::kTxfWatch);
    if (!txfSecond_) {
        txfSecond_ = true;
        return EnterAnswer::GoTo(EnterSubOperation::kTxfStart);
    }
    txfSecond_ = false;
    txfEnter_ = false;
    view_.Beep();
    return EnterAnswer::GoTo(EnterSubOperation::kNone);
}

// ---- S-meter levels --------------------------------------------------------------------------

clsIndOp_RigZ640::EnterAnswer clsIndOp_RigZ640::LevelStart()
{
    levelCaptured_ = false;
    levelStored_ = false;
    return EnterAnswer::GoTo(EnterSubOperation::kLevelRead);
}

clsIndOp_RigZ640::EnterAnswer clsIndOp_RigZ640::LevelStore()
{
    if (levelCaptured_ && !Settled())
        return EnterAnswer::Again();
    if (levelCaptured_) {
        const int level = lastAd_[kLvinRead];
        sequence_.easySendE8NoAnswer((s1Half_ ? "12" : "13") + ByteToAsciiHex(level));
        radio_.eepImage().WriteByte(s1Half_ ? 86 : 87, level);
    }
    levelStored_ = levelCaptured_;
    return EnterAnswer::GoTo(EnterSubOperation::kLevelEnd);
}

clsIndOp_RigZ640::EnterAnswer clsIndOp_RigZ640::LevelEnd()
{
    if (!levelStored_)
        return EnterAnswer::GoTo(EnterSubOperation::kLevelRead);
    if (!s1Half_) {
        s1Half_ = true;
        console_.Disp(kSMeter);
        return EnterAnswer::GoTo(EnterSubOperation::kLevelStart);
    }
    levelCaptured_ = false;
    s1Half_ = false;
    view_.Beep();
    return EnterAnswer::GoTo(EnterSubOperation::kNone);
}

// ---- Band-pass sweep -------------------------------------------------------------------------

clsIndOp_RigZ640::EnterAnswer clsIndOp_RigZ640::SweepStart()
{
    sweepPhase_ = SweepPhase::kSend; // a sweep never starts from an evaluation left over from another row
    return EnterAnswer::GoTo(EnterSubOperation::kSweepClear);
}

clsIndOp_RigZ640::EnterAnswer clsIndOp_RigZ640::SweepClear()
{
    for (int row = 0; row < 2; ++row) {
        if (sweepFlags_[static_cast<std::size_t>(row)]) {
            console_.set_Value(kBpfT1 + row, 0);
            console_.Disp(kBpfT1 + row);
        }
    }
    return EnterAnswer::GoTo(EnterSubOperation::kSweepNextRow);
}

clsIndOp_RigZ640::EnterAnswer clsIndOp_RigZ640::SweepNextRow()
{
    referenceSd_ = lastAd_[kSdRead];
    const auto first = std::find(sweepFlags_.begin(), sweepFlags_.end(), true);
    if (first == sweepFlags_.end())
        return EnterAnswer::GoTo(EnterSubOperation::kSweepEnd);
    sweepRow_ = static_cast<int>(first - sweepFlags_.begin());
    const int item = kBpfT1 + sweepRow_;
    console_.set_Value(item, sweepAll_ ? -referenceSd_ : console_.Min(item));
    best_ = -1;
    low_ = high_ = console_.Min(item);
    sweepPhase_ = SweepPhase::kSend;
    return EnterAnswer::GoTo(EnterSubOperation::kSweepRow);
}

// One setting after the other: send it, ask for LVIN, and evaluate the answer on the next call;
// the next setting goes out in the same call as the evaluation. The row's setting is stored
// once its readings are known to be their own.
clsIndOp_RigZ640::EnterAnswer clsIndOp_RigZ640::SweepRow()
{
    const int item = kBpfT1 + sweepRow_;
    while (sweepPhase_ != SweepPhase::kStore) {
        switch (sweepPhase_) {
        case SweepPhase::kSend:
            console_.SendE8(item);
            sweepPhase_ = SweepPhase::kRequest;
            return EnterAnswer::Again();
        case SweepPhase::kRequest:
            readStarted_ = false;
            readDone_ = false;
            ReadForProcedure(kLvinRead); // the request; its answer is evaluated next call
            sweepPhase_ = SweepPhase::kEvaluate;
            return EnterAnswer::Again();
        case SweepPhase::kEvaluate:
        case SweepPhase::kStore:
            break;
        }
        // The request's answer has arrived (the sequencer is idle).
        if (!ReadForProcedure(kLvinRead))
            return EnterAnswer::Again();
        if (error_)
            return EnterAnswer::Stop();
        console_.set_WaitAfterE8(item, 0);
        const int v = console_.Value(item);
        const int lvin = lastAd_[kLvinRead];
        if (best_ <= lvin) {
            if (best_ < lvin)
                low_ = v;
            high_ = v;
            best_ = lvin;
        }
        const bool allDone = sweepAll_ && v >= 255 - referenceSd_;
        if (allDone || v >= console_.Max(item)) {
            sweepPhase_ = SweepPhase::kStore;
            break;
        }
        console_.set_Value(item, v + (sweepAll_ ? 2 : 1));
        sweepPhase_ = SweepPhase::kSend;
    }
    if (!Settled())
        return EnterAnswer::Again();
    console_.set_Value(item, Int((high_ + low_) / 2.0));
    sweepFlags_[static_cast<std::size_t>(sweepRow_)] = false;
    return EnterAnswer::GoTo(EnterSubOperation::kSweepNextRow);
}

clsIndOp_RigZ640::EnterAnswer clsIndOp_RigZ640::SweepEnd()
{
    view_.Beep();
    return EnterAnswer::GoTo(EnterSubOperation::kNone);
}

} // namespace adj
