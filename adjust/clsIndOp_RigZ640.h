#pragma once
#include "adjust/AdjustStep.h"
#include "adjust/ConsoleEvents.h"
#include "adjust/EnterStepRunner.h"
#include "adjust/EnterSubOperation.h"
#include "adjust/clsCmcTick.h"
#include "adjust/clsConsole.h"
#include "adjust/clsIndEep_RigZ640.h"
#include "adjust/profile/Common.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace adj {

class AdjustView;
class SequenceHost;
class clsCmcQcl3Sequence;
class clsCmcRadio;

// The radio-model layer of the adjust utility: the 15 console items of the radio and where
// they live in its image, the adjust cycle that reads the image, sends changed items and reads
// the converters, the adjust constants and the window resources, and the Enter procedures
// (TXF calibration, S-meter levels, band-pass sweep).
class clsIndOp_RigZ640 final : public ConsoleEvents {
public:
    static constexpr int kConstCount = 21;
    static constexpr int kSteps = static_cast<int>(AdjustStep::kDispPara) + 1;

    clsIndOp_RigZ640(clsCmcQcl3Sequence& sequence, clsCmcRadio& radio, AdjustView& view, SequenceHost& host);
    // The console and the Enter steps' runner call back into this object: a copy would leave
    // them calling the original.
    clsIndOp_RigZ640(const clsIndOp_RigZ640&) = delete;
    clsIndOp_RigZ640& operator=(const clsIndOp_RigZ640&) = delete;

    // Items and console events.
    void RigOpFunc_ResetAll();
    std::string ConsEv_Disp(clsConsole& console, int& index, int evNo, int value) override;
    void ConsEv_SendE8(clsConsole& console, int& index, int evNo, int value) override;
    void ConsEv_Enter(clsConsole& console, int& index, int evNo, int value) override;
    void set_WaitE8Required(int ms) override { pauseRequest_ = ms; }

    // The adjust cycle.
    void task();
    void RigOpFunc_ClickCmd00(int index);
    void RigOpFunc_SetComPortNo(int port);
    bool RigZ640Prop_EditEnabled() const { return step_ >= AdjustStep::kTakeReload && step_ <= AdjustStep::kRoundEnd; }
    bool RigZ640Prop_DispPara() const { return step_ == AdjustStep::kDispPara; }
    bool RigZ640Prop_Shielding() const { return !RigZ640Prop_EditEnabled() && !RigZ640Prop_DispPara(); }

    // Constants, borders, resources, the sub-name check.
    bool RigZ640Prop_ReadParametersFromExtFile();
    static int RigZ640Op_Table_Txf_TempBorder(int index);
    void RigOpFunc_FormResource();
    bool RigOpFunc_CheckSubNameLegal(const std::string& nameS) const;

    clsConsole& Console() { return console_; }
    clsIndEep_RigZ640& Eep() { return eep_; }
    AdjustStep Step() const { return step_; }
    EnterSubOperation SubOperation() const { return subOperation_; }
    float Const(int i) const { return consts_[static_cast<std::size_t>(i)]; }
    int ChannelCount() const { return channelCount_; }

    // Item indexes.
    enum Item {
        kChNo = 0,
        kPowerHi,
        kPowerL2,
        kPowerL1,
        kBalW,
        kBalRatio,
        kModW,
        kModRatio,
        kCtcs,
        kSql,
        kBpfAll,
        kBpfT1,
        kBpfT2,
        kTxf,
        kSMeter,
        kItemCount
    };

private:
    using EnterAnswer = EnterStepRunner::Answer;
    // The three phases of one setting in a band-pass sweep, and the row's end.
    enum class SweepPhase : std::uint8_t { kSend, kRequest, kEvaluate, kStore };

    bool RunStep(AdjustStep step, bool first, AdjustStep& next);
    void LoadItems();
    bool SendChangedItems();
    void EnterActions();
    void SendPair(int item);
    bool ReadAdChannel(int k, bool first);
    bool ReadDaChannel(int k, bool first);
    bool ReadConverter(bool ad, int k, bool first);
    bool CheckE8Answer(const ByteString& answer) const;
    static int E8AnswerValue(const ByteString& answer);
    void UpdateControls();
    void RestoreItems();
    std::string ChannelRow(int value);
    std::string ConverterLine(bool ad, int k, int v) const;
    void ErrorAndReset();

    // Answers out of step: the figures read again, the procedures' stores held back.
    int OutOfStepAnswers();
    void CheckFigures();
    void NoteReadEnd();
    bool Settled();
    void KeepBefore(int firstAddress, int lastAddress, int item);
    void AbandonProcedure();
    bool UndoProcedure();
    int ItemAt(int address) const;
    bool SequencerBusy() const;
    int Ratio(int n, int w) const;

    // Enter procedures.
    bool InTxf() const;
    bool InLevels() const;
    bool Sweeping() const;
    bool RunEnterProcedure();
    EnterAnswer TxfStart();
    EnterAnswer TxfFirstValue();
    EnterAnswer TxfWatch();
    EnterAnswer TxfSendBytes();
    EnterAnswer TxfPassEnd();
    EnterAnswer LevelStart();
    EnterAnswer LevelStore();
    EnterAnswer LevelEnd();
    EnterAnswer SweepStart();
    EnterAnswer SweepClear();
    EnterAnswer SweepNextRow();
    EnterAnswer SweepRow();
    EnterAnswer SweepEnd();
    bool ReadForProcedure(int k); // A/D read k with the procedure's read-started flag
    void ComputeTxfTable(int v);
    void SendTableByte(int b, int value);
    void SetSubOperation(EnterSubOperation n);
    static int TempAreaOf(int value);

    clsCmcQcl3Sequence& sequence_;
    clsCmcRadio& radio_;
    AdjustView& view_;
    SequenceHost& host_;
    clsConsole console_;
    clsIndEep_RigZ640 eep_;

    int portNumber_ = 1;
    AdjustStep step_ = AdjustStep::kIdle;
    bool first_ = true;
    bool error_ = false;
    bool reloadRequest_ = false;
    bool reloadNow_ = false;
    bool dispParaRequest_ = false;
    int pauseRequest_ = 0;
    clsCmcTick countdown_;
    ByteString identity_;
    std::array<int, 4> lastAd_{};
    std::array<int, 8> lastDa_{};
    std::array<float, kConstCount> consts_{};
    bool editWasVisible_ = false;
    int figuresMark_ = 0;        // out-of-step answers counted when the figures were last looked at
    bool figuresReread_ = false; // the figures on screen were read again for answers out of step
    bool unsettled_ = false;     // a read since the last quiet answer time had to be sent again
    clsCmcTick quiet_;           // one answer time from the end of the last read

    std::array<int, 41> channels_{};
    int channelCount_ = 1;
    int currentChannel_ = 0;
    int enterItem_ = kBpfAll;

    // Enter procedures.
    EnterStepRunner enterSteps_;
    EnterSubOperation subOperation_ = EnterSubOperation::kNone;
    bool readStarted_ = false;
    bool readDone_ = false; // the reading of the current sub-operation is in
    // What the running procedure may change in the radio, as it was before: image addresses
    // and their bytes. Put back when its answers went out of step.
    std::vector<std::pair<int, int>> before_;
    int procedureItem_ = kTxf; // the row whose Enter started the procedure
    int procedureMark_ = 0;    // out-of-step answers counted when it started
    bool undoing_ = false;
    bool txfEnter_ = false;
    bool txfSecond_ = false;
    bool txfComputed_ = false;
    int txfBase_ = 0;
    int txfOffset_ = 0;
    int txfLastArea_ = -1;
    int txfLastValue_ = -1;
    int txfFirstByte_ = 0;
    int txfLastByte_ = -1;
    bool txfEnterPass_ = false;
    std::array<double, 21> txfTable_{};
    std::array<double, 20> txfSlope_{};
    bool levelCaptured_ = false;
    bool s1Half_ = false;
    bool levelStored_ = false;
    std::array<bool, 2> sweepFlags_{};
    bool sweepAll_ = false;
    int referenceSd_ = 0;
    SweepPhase sweepPhase_ = SweepPhase::kSend;
    int sweepRow_ = 0;
    int best_ = -1;
    int low_ = 0;
    int high_ = 0;
};

} // namespace adj
