// The Enter procedures of the adjust operations: TXF calibration, S-meter levels and the
// band-pass sweep. Each advances one small step when the cycle reaches its step 18.
#include "adjust/clsIndOp_RigZ640.h"

#include "adjust/AdjustView.h"
#include "adjust/Common.h"
#include "adjust/clsCmcQcl3Sequence.h"
#include "adjust/clsCmcRadio.h"

#include <algorithm>
#include <cmath>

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

void clsIndOp_RigZ640::SetSubOperation(int n)
{
    if (n != subOperation_)
        readStarted_ = false;
    subOperation_ = n;
}

bool clsIndOp_RigZ640::RunEnterProcedure()
{
    const int before = subOperation_;
    bool done = true;
    if (subOperation_ >= 1 && subOperation_ <= 5)
        done = TxfProcedureStep();
    else if (subOperation_ >= 6 && subOperation_ <= 8)
        done = RssiProcedureStep();
    else if (subOperation_ >= 9 && subOperation_ <= 13)
        done = BpfSweepStep();
    if (before != 0 && subOperation_ == 0)
        RestoreItems();
    return done;
}

bool clsIndOp_RigZ640::ReadForProcedure(int k)
{
    const bool first = !readStarted_;
    readStarted_ = true;
    return ReadAdChannel(k, first);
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

bool clsIndOp_RigZ640::TxfProcedureStep()
{
    if (SequencerBusy())
        return false;
    int next = subOperation_ + 1;
    switch (subOperation_) {
    case 1:
        txfLastArea_ = -1;
        txfEnter_ = false;
        break;
    case 2: {
        if (!ReadForProcedure(kTempsRead))
            return false;
        if (error_)
            return true; // no reading: nothing is acted on; the cycle reports and resets
        const int v = console_.Value(kTxf);
        if (txfSecond_)
            console_.set_Value(kTxf, v > 232 ? 255 : txfBase_ + 22);
        else
            console_.set_Value(kTxf, radio_.eepImage().ReadByte(217 + 2 * TempAreaOf(lastAd_[kTempsRead])));
        break;
    }
    case 3: {
        if (!ReadForProcedure(kTempsRead))
            return false;
        if (error_)
            return true;
        const int d = TempAreaOf(lastAd_[kTempsRead]);
        const int v = console_.Value(kTxf);
        if (v != txfLastValue_ || txfEnter_ || d != txfLastArea_) {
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
            next = 4;
        } else {
            next = 5;
        }
        break;
    }
    case 4: {
        if (txfFirstByte_ <= txfLastByte_) {
            const int b = txfFirstByte_;
            const int k = b / 2;
            int value = 0;
            if (txfComputed_ && txfSecond_) {
                if (b % 2 == 1)
                    value = std::clamp(CInt(static_cast<double>(Int(txfTable_[static_cast<std::size_t>(k)] + 0.5)) + txfOffset_), 0, 255);
                else
                    value = std::clamp(CInt(txfSlope_[static_cast<std::size_t>(k)]), -128, 127);
            } else {
                value = b % 2 == 1 ? console_.Value(kTxf) : 0;
            }
            SendTableByte(b, value);
            ++txfFirstByte_;
        }
        if (txfFirstByte_ <= txfLastByte_)
            return false; // one byte per call
        next = txfEnterPass_ ? 5 : 3;
        break;
    }
    case 5:
        next = 3;
        if (txfEnterPass_) {
            if (txfSecond_) {
                next = 0;
                txfSecond_ = false;
                txfEnter_ = false;
                view_.Beep();
            } else {
                next = 1;
                txfSecond_ = true;
            }
        }
        break;
    default:
        break;
    }
    SetSubOperation(next);
    readStarted_ = false;
    return true;
}

bool clsIndOp_RigZ640::RssiProcedureStep()
{
    if (SequencerBusy())
        return false;
    int next = subOperation_ + 1;
    switch (subOperation_) {
    case 6:
        levelCaptured_ = false;
        levelStored_ = false;
        break;
    case 7: {
        if (!ReadForProcedure(kLvinRead))
            return false;
        if (error_)
            return true; // an unusable answer must not store the previous level
        if (levelCaptured_) {
            const int level = lastAd_[kLvinRead];
            sequence_.easySendE8NoAnswer((s1Half_ ? "12" : "13") + ByteToAsciiHex(level));
            radio_.eepImage().WriteByte(s1Half_ ? 86 : 87, level);
        }
        levelStored_ = levelCaptured_;
        break;
    }
    case 8:
        next = 7;
        if (levelStored_) {
            if (s1Half_) {
                next = 0;
                levelCaptured_ = false;
                s1Half_ = false;
                view_.Beep();
            } else {
                next = 6;
                s1Half_ = true;
                console_.Disp(kSMeter);
            }
        }
        break;
    default:
        break;
    }
    SetSubOperation(next);
    readStarted_ = false;
    return true;
}

bool clsIndOp_RigZ640::BpfSweepStep()
{
    if (SequencerBusy())
        return false;
    int next = subOperation_ + 1;
    switch (subOperation_) {
    case 9:
        sweepState_ = 0; // a sweep never starts from an evaluation left over from another row
        break;
    case 10:
        for (int row = 0; row < 2; ++row) {
            if (sweepFlags_[static_cast<std::size_t>(row)]) {
                console_.set_Value(kBpfT1 + row, 0);
                console_.Disp(kBpfT1 + row);
            }
        }
        break;
    case 11: {
        if (!ReadForProcedure(kSdRead))
            return false;
        if (error_)
            return true;
        referenceSd_ = lastAd_[kSdRead];
        const auto first = std::find(sweepFlags_.begin(), sweepFlags_.end(), true);
        if (first == sweepFlags_.end()) {
            next = 13;
            break;
        }
        sweepRow_ = static_cast<int>(first - sweepFlags_.begin());
        const int item = kBpfT1 + sweepRow_;
        console_.set_Value(item, sweepAll_ ? -referenceSd_ : console_.Min(item));
        best_ = -1;
        low_ = high_ = console_.Min(item);
        sweepState_ = 0;
        break;
    }
    case 12: {
        const int item = kBpfT1 + sweepRow_;
        while (true) {
            if (sweepState_ == 0) {
                console_.SendE8(item);
                sweepState_ = 1;
                return false;
            }
            if (sweepState_ == 1) {
                readStarted_ = false;
                ReadForProcedure(kLvinRead); // the request; its answer is evaluated next call
                sweepState_ = 2;
                return false;
            }
            // Evaluate: the request's answer has arrived (the sequencer is idle).
            if (!ReadForProcedure(kLvinRead))
                return false;
            if (error_)
                return true;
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
            if (!allDone && v < console_.Max(item)) {
                console_.set_Value(item, v + (sweepAll_ ? 2 : 1));
                sweepState_ = 0;
                continue;
            }
            console_.set_Value(item, Int((high_ + low_) / 2.0));
            sweepFlags_[static_cast<std::size_t>(sweepRow_)] = false;
            next = 11;
            break;
        }
        break;
    }
    case 13:
        next = 0;
        view_.Beep();
        break;
    default:
        break;
    }
    SetSubOperation(next);
    readStarted_ = false;
    return true;
}
