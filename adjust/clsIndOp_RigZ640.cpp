#include "adjust/clsIndOp_RigZ640.h"

#include "adjust/AdjustView.h"
#include "adjust/CloneErrMessage.h"
#include "adjust/Common.h"
#include "adjust/SequenceHost.h"
#include "adjust/VbFormat.h"
#include "adjust/clsCmcQcl3Drv.h"
#include "adjust/clsCmcQcl3Sequence.h"
#include "adjust/clsCmcRadio.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>

namespace adj {

namespace {

constexpr int kAdChannels[4] = {0, 3, 5, 4};
constexpr int kDaChannels[8] = {16, 17, 12, 13, 14, 11, 15, 18};
constexpr int kPause = 200;
// Image bytes the Enter procedures change, and the adjust commands that change them.
constexpr int kTableAddress = 216; // REF Slant and REF Initial of the 20 areas: 0x14 onwards
constexpr int kTableCommand = 0x14;
constexpr int kS1LevelAddress = 86; // 0x12
constexpr int kS3LevelAddress = 87; // 0x13
constexpr int kLevelCommand = 0x12;
constexpr int kBpfT1Address = 68; // console items, sent as the console sends them
constexpr int kBpfT2Address = 69;
constexpr int kImageSize = 7680;

// One console item of the table: title, image byte, signed, command, bar, range, loop,
// display, send and Enter events.
struct ItemSpec {
    const char* title;
    int eeAdr;
    bool eeSigned;
    int e8Command;
    bool bar;
    int min;
    int max;
    bool loop;
    int evDisp;
    int evSendE8;
    int evEnter;
};

const ItemSpec kItems[clsIndOp_RigZ640::kItemCount] = {
    {"    CH No.", -1, false, 0x00, false, 0, 0, true, 0, 0, -1},
    {" Power(Hi)", 79, false, 0x05, true, 0, 255, false, -1, -1, -1},
    {" Power(L2)", 78, false, 0x06, true, 0, 255, false, -1, -1, -1},
    {" Power(L1)", 77, false, 0x07, true, 0, 255, false, -1, -1, -1},
    {"     BAL W", 106, false, 0x0A, true, 0, 255, false, -1, -1, -1},
    {" BAL Ratio", -1, false, -1, true, 0, 255, false, -1, -1, -1},
    {"     MOD W", 72, false, 0x08, true, 0, 255, false, -1, -1, -1},
    {" MOD Ratio", -1, false, -1, true, 0, 255, false, -1, -1, -1},
    {" CTCS/DTCS", 76, false, 0x11, true, 0, 255, false, -1, -1, -1},
    {"       SQL", 274, false, 0x04, true, 0, 255, false, -1, -1, -1},
    {"   BPF ALL", -1, false, -1, false, 0, 255, false, 2, -1, 4},
    {"    BPF T1", 68, true, 0x0C, true, -128, 127, false, 3, -1, 2},
    {"    BPF T2", 69, true, 0x0D, true, -128, 127, false, 3, -1, 3},
    {"       TXF", -1, false, -1, false, 0, 255, false, 1, -1, 0},
    {"   S-METER", -1, false, -1, false, 0, 255, false, 4, -1, 1},
};

// Basic's Int: the largest whole number not above x, kept inside int range (a value from
// extreme constants must not make the conversion undefined; a non-finite one counts as 0).
int Int(double x)
{
    if (!std::isfinite(x))
        return 0;
    return static_cast<int>(std::clamp(std::floor(x), -2147483648.0, 2147483647.0));
}

std::string Repeat(char c, int n)
{
    return std::string(static_cast<std::size_t>(std::max(n, 0)), c);
}

// The step after `step` in the cycle's order (the last wraps to the first).
AdjustStep Following(AdjustStep step)
{
    return static_cast<AdjustStep>((static_cast<int>(step) + 1) % clsIndOp_RigZ640::kSteps);
}

// How many steps `step` lies after `first`: the converter a read step reads.
int Distance(AdjustStep first, AdjustStep step)
{
    return static_cast<int>(step) - static_cast<int>(first);
}

std::string TrimLeft(const std::string& text)
{
    const auto begin = text.find_first_not_of(' ');
    return begin == std::string::npos ? std::string() : text.substr(begin);
}

std::string Trim(const std::string& text)
{
    std::string t = TrimLeft(text);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\r'))
        t.pop_back();
    return t;
}

// The numeric start of a line, as Basic's Val reads it (blanks and tabs skipped, an exponent
// taken); 0 when it has none.
float LeadingNumber(const std::string& line)
{
    std::size_t begin = line.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return 0;
    if (line[begin] == '+')
        ++begin;
    double value = 0;
    const auto [end, error] = std::from_chars(line.data() + begin, line.data() + line.size(), value);
    if (error != std::errc() || !std::isfinite(value)) // "inf" and "nan" are no numbers here
        return 0;
    (void)end;
    return static_cast<float>(std::clamp(value, -3.0e38, 3.0e38));
}

} // namespace

clsIndOp_RigZ640::clsIndOp_RigZ640(clsCmcQcl3Sequence& sequence, clsCmcRadio& radio, AdjustView& view,
                                   SequenceHost& host)
    : sequence_(sequence), radio_(radio), view_(view), host_(host), eep_(radio),
      enterSteps_({.busy = [this] { return SequencerBusy(); },
                   .outOfStep = [this] { return OutOfStepAnswers() != procedureMark_; },
                   .abandon = [this] { AbandonProcedure(); },
                   .read = [this](int k) { return ReadForProcedure(k); },
                   .failed = [this] { return error_; },
                   .goTo =
                       [this](EnterSubOperation next) {
                           SetSubOperation(next);
                           readStarted_ = false;
                           readDone_ = false;
                       }})
{
    RigOpFunc_ResetAll();
}

bool clsIndOp_RigZ640::SequencerBusy() const
{
    return sequence_.OpRunning();
}

// ---- Items -----------------------------------------------------------------------------------

void clsIndOp_RigZ640::RigOpFunc_ResetAll()
{
    sequence_.easyReset(portNumber_);
    step_ = AdjustStep::kIdle;
    first_ = true;
    error_ = false;
    dispParaRequest_ = false;
    lastAd_.fill(-1);
    lastDa_.fill(-1);
    figuresMark_ = procedureMark_ = OutOfStepAnswers();
    figuresReread_ = false;
    unsettled_ = false;
    undoing_ = false;
    before_.clear();
    RigOpFunc_FormResource();
    console_.Bind(
        &view_.Console(), this, [this](const std::string& text) { sequence_.easySendE8NoAnswer(text); },
        &radio_.eepImage());
    console_.Clear();
    for (const ItemSpec& spec : kItems) {
        console_.AddItem();
        const int i = console_.ListCount() - 1;
        console_.set_Title(i, spec.title);
        console_.set_EeAdr(i, spec.eeAdr);
        console_.set_EeDataSigned(i, spec.eeSigned);
        console_.set_E8Command(i, spec.e8Command);
        console_.set_BarExist(i, spec.bar);
        console_.set_Min(i, spec.min);
        console_.set_Max(i, spec.max);
        console_.set_LoopVal(i, spec.loop);
        console_.set_Event_Disp(i, spec.evDisp);
        console_.set_Event_SendE8(i, spec.evSendE8);
        console_.set_Event_Enter(i, spec.evEnter);
    }
    enterItem_ = kBpfAll;
    RestoreItems();
}

void clsIndOp_RigZ640::RestoreItems()
{
    SetSubOperation(EnterSubOperation::kNone);
    console_.set_WaitAfterE8(kBpfT1, kPause);
    console_.set_WaitAfterE8(kBpfT2, kPause);
    for (int i = 0; i < console_.ListCount(); ++i)
        console_.set_flgEnterOn(i, false);
    for (int i = 0; i < console_.ListCount(); ++i)
        console_.Disp(i);
}

std::string clsIndOp_RigZ640::ChannelRow(int value)
{
    const int ch = channels_[static_cast<std::size_t>(std::clamp(value, 0, 40))];
    std::string name = TrimLeft(eep_.RigZ640Eep_GetChName(ch));
    if (std::stoi(name) < 10)
        name = "0" + name;
    const int rxAdr = 1218 + 32 * ch;
    const int txAdr = 1222 + 32 * ch;
    const bool rxInh = eep_.Check_Inh(rxAdr);
    const bool txInh = eep_.Check_Inh(txAdr);
    const long rx = eep_.RigZ640Eep_GetChFreqRxReal(ch);
    const long tx = eep_.RigZ640Eep_GetChFreqTxReal(ch);
    std::string text = console_.Title(kChNo) + ": " + name;
    text += " RX = " + (rxInh ? std::string("Inhibit   ") : FormatVb(rx / 1000000.0, "###0.#####0"));
    text += ", TX = ";
    if (txInh)
        text += "Inhibit   ";
    else if (rxInh || tx != rx)
        text += FormatVb(tx / 1000000.0, "###0.#####0");
    else
        text += "  <-      ";
    static const char* const kPower[] = {"High", "Low2", "Low1"};
    text += std::string("  RF Power: ") + kPower[std::clamp(eep_.RigZ640Eep_GetChRFPower(ch), 0, 2)];
    text += std::string("  Mode:") + (eep_.RigZ640Eep_GetChMode(ch) ? " Narrow" : " Wide");
    return text;
}

std::string clsIndOp_RigZ640::ConsEv_Disp(clsConsole& console, int& index, int evNo, int value)
{
    const std::string title = console.Title(index);
    switch (evNo) {
    case 0:
        return ChannelRow(value);
    case 1: {
        if (!InTxf())
            return title + ": [Enter] to Start";
        std::string text = title + (txfSecond_ ? ": 2nd TX Freq = " : ": 1st TX Freq = ");
        const int txAdr = 1222 + 32 * currentChannel_;
        if (eep_.Check_Inh(txAdr)) {
            text += "Inhibit";
        } else {
            double mhz = eep_.RigZ640Eep_GetChFreqTxReal(currentChannel_) / 1000000.0;
            if (txfSecond_)
                mhz *= 1.00001;
            text += FormatVb(mhz, "#000.#####0MHz");
        }
        return text + ", Setting = " + RightAlign(std::to_string(value), 3) + console.BarString(index);
    }
    case 2:
        if (Sweeping() && enterItem_ == index)
            return title + ": Sweeping";
        return title + ": [Enter] to Sweep";
    case 3: {
        std::string text = console.DefaultString(index);
        if (!Sweeping())
            return text + " [Enter] to Sweep";
        if (sweepFlags_[static_cast<std::size_t>(index == kBpfT1 ? 0 : 1)])
            return text + " Sweeping";
        return text;
    }
    case 4:
        if (!InLevels())
            return title + ": [Enter] to Start";
        return title + (s1Half_ ? ": RSSI S1 Level " : ": RSSI S3 Level ");
    default:
        return "???";
    }
}

void clsIndOp_RigZ640::ConsEv_SendE8(clsConsole& console, int& index, int evNo, int value)
{
    if (evNo != 0)
        return;
    const int ch = channels_[static_cast<std::size_t>(std::clamp(value, 0, 40))];
    sequence_.easySendE8NoAnswer(ByteToHex(console.E8Command(index)) + ByteToAsciiHex(ch + 1));
    currentChannel_ = ch;
}

void clsIndOp_RigZ640::ConsEv_Enter(clsConsole&, int& index, int evNo, int)
{
    if (undoing_)
        return; // a procedure given up is still being put back
    switch (evNo) {
    case 0:
        if (InTxf()) {
            txfEnter_ = true;
        } else {
            RestoreItems();
            txfComputed_ = false;
            txfSecond_ = false;
            KeepBefore(kTableAddress, kTableAddress + 39, index);
            SetSubOperation(EnterSubOperation::kTxfStart);
        }
        break;
    case 1:
        if (InLevels()) {
            levelCaptured_ = true;
        } else {
            RestoreItems();
            s1Half_ = false;
            KeepBefore(kS1LevelAddress, kS3LevelAddress, index);
            SetSubOperation(EnterSubOperation::kLevelStart);
        }
        break;
    case 2:
    case 3:
    case 4:
        if (Sweeping())
            break;
        sweepFlags_ = {false, false};
        sweepAll_ = false;
        if (evNo == 4) {
            sweepAll_ = true;
            sweepFlags_ = {true, true};
        } else {
            sweepFlags_[static_cast<std::size_t>(evNo - 2)] = true;
        }
        enterItem_ = index;
        RestoreItems();
        KeepBefore(kBpfT1Address, kBpfT2Address, index);
        SetSubOperation(EnterSubOperation::kSweepStart);
        break;
    default:
        break;
    }
}

int clsIndOp_RigZ640::Ratio(int n, int w) const
{
    if (n == 0)
        return 0;
    if (w == 0)
        return 255; // no width: the second byte is all there is
    return std::min(Int(n * 255.0 / w + 0.5), 255);
}

// ---- Constants and resources -----------------------------------------------------------------

bool clsIndOp_RigZ640::RigZ640Prop_ReadParametersFromExtFile()
{
    std::ifstream file("Const.ini", std::ios::binary);
    if (!file)
        return false;
    std::string line;
    if (!std::getline(file, line) || Trim(line) != Trim(kAdjTitle))
        return false;
    for (int i = 0; i < kConstCount; ++i) {
        if (!std::getline(file, line))
            return false; // the values read so far stay
        consts_[static_cast<std::size_t>(i)] = LeadingNumber(line);
    }
    return true;
}

int clsIndOp_RigZ640::RigZ640Op_Table_Txf_TempBorder(int index)
{
    return TempBorder(index);
}

void clsIndOp_RigZ640::RigOpFunc_FormResource()
{
    view_.SetButtonCaption(0, "Connect");
    view_.SetButtonCaption(1, "Reload(F5)");
    view_.SetButtonCaption(2, "Disp para");
    view_.ClearConverterList(0);
    view_.AddConverterLine(0, "[A/D]");
    for (int i = 0; i < 4; ++i)
        view_.AddConverterLine(0, "----");
    view_.ClearConverterList(1);
    view_.AddConverterLine(1, "[D/A]");
    for (int i = 0; i < 8; ++i)
        view_.AddConverterLine(1, "----");
    view_.SetProgress(Repeat(' ', 32));
}

bool clsIndOp_RigZ640::RigOpFunc_CheckSubNameLegal(const std::string& nameS) const
{
    return CheckSubNameLegal(nameS);
}

// ---- The cycle -------------------------------------------------------------------------------

void clsIndOp_RigZ640::RigOpFunc_ClickCmd00(int index)
{
    if (undoing_ && index == 0)
        return; // a procedure given up is still being put back: a new start would leave it half done
    RestoreItems();
    switch (index) {
    case 0:
        RigOpFunc_ResetAll();
        step_ = AdjustStep::kConnect;
        first_ = true;
        break;
    case 1:
        if (RigZ640Prop_EditEnabled()) {
            reloadRequest_ = true;
            figuresReread_ = false;
        }
        break;
    case 2:
        if (RigZ640Prop_EditEnabled())
            dispParaRequest_ = true;
        else if (RigZ640Prop_DispPara())
            dispParaRequest_ = false;
        break;
    default:
        break;
    }
}

void clsIndOp_RigZ640::RigOpFunc_SetComPortNo(int port)
{
    if (port == portNumber_)
        return;
    portNumber_ = port;
    RigOpFunc_ResetAll();
}

void clsIndOp_RigZ640::ErrorAndReset()
{
    host_.MsgBoxCloneErr(sequence_);
    RigOpFunc_ResetAll();
}

void clsIndOp_RigZ640::task()
{
    if (SequencerBusy()) {
        if (step_ == AdjustStep::kReadImage) {
            const int n = std::clamp(Int(sequence_.Driver().lastEeAdr() / static_cast<double>(kImageSize) * 33), 0, 32);
            view_.SetProgress(Repeat('o', n) + Repeat('.', 32 - n));
        }
        return;
    }
    if (pauseRequest_ > 0) {
        countdown_.set_counter(pauseRequest_);
        pauseRequest_ = 0;
    }
    if (countdown_.counter() >= 1)
        return;
    while (true) {
        AdjustStep next = Following(step_);
        const bool done = RunStep(step_, first_, next);
        if (done) {
            step_ = next;
            first_ = true;
        } else {
            first_ = false;
        }
        if (error_) {
            error_ = false;
            ErrorAndReset();
            break;
        }
        if (!done || step_ == AdjustStep::kRoundEnd || SequencerBusy())
            break;
    }
    UpdateControls();
}

// True when the step is done and the cycle moves to `next` (the following step unless the step
// names another); false while it waits and runs again on the next call.
bool clsIndOp_RigZ640::RunStep(AdjustStep step, bool first, AdjustStep& next)
{
    switch (step) {
    case AdjustStep::kIdle:
        return false;
    case AdjustStep::kConnect:
        return true;
    case AdjustStep::kReadImage:
        if (first) {
            sequence_.easyCloneRead();
            return false;
        }
        LoadItems();
        return true;
    case AdjustStep::kTakeReload:
        CheckFigures();
        reloadNow_ = reloadRequest_;
        reloadRequest_ = false;
        return true;
    case AdjustStep::kReadVin:
    case AdjustStep::kReadTemps:
    case AdjustStep::kReadSd:
    case AdjustStep::kReadLvin:
        return !reloadNow_ || ReadAdChannel(Distance(AdjustStep::kReadVin, step), first);
    case AdjustStep::kReadBpfT1:
    case AdjustStep::kReadT2Pow:
    case AdjustStep::kReadRef:
    case AdjustStep::kReadModBal:
    case AdjustStep::kReadDev:
    case AdjustStep::kReadCtcss:
    case AdjustStep::kReadSqlLev:
    case AdjustStep::kReadAgc:
        return !reloadNow_ || ReadDaChannel(Distance(AdjustStep::kReadBpfT1, step), first);
    case AdjustStep::kSendChanged:
        return SendChangedItems();
    case AdjustStep::kEnterActions:
        EnterActions();
        return true;
    case AdjustStep::kEnterProcedure:
        return RunEnterProcedure();
    case AdjustStep::kRoundEnd:
        if (dispParaRequest_) {
            RestoreItems();
            next = AdjustStep::kDispPara;
        } else {
            next = AdjustStep::kTakeReload;
        }
        return true;
    case AdjustStep::kDispPara:
        if (first)
            view_.SetDispParaText(eep_.DispParaText());
        if (dispParaRequest_)
            return false;
        next = AdjustStep::kRoundEnd;
        view_.FocusButton(2);
        return true;
    }
    return true;
}

void clsIndOp_RigZ640::LoadItems()
{
    identity_ = HexToBytes(radio_.radioNameM + radio_.radionameS);
    clsCmcEeprom& image = radio_.eepImage();
    for (int i = 0; i < console_.ListCount(); ++i) {
        console_.ReadFromEe(i);
        if (i == kBalRatio)
            console_.set_Value(i, Ratio(image.ReadByte(107), image.ReadByte(106)));
        if (i == kModRatio)
            console_.set_Value(i, Ratio(image.ReadByte(73), image.ReadByte(72)));
        console_.set_flgChanged(i, true);
    }
    reloadRequest_ = true;
    figuresMark_ = OutOfStepAnswers(); // a new image: what came before it is no concern
    channelCount_ = 0;
    for (int ch = 0; ch < 40 && channelCount_ < 41; ++ch) {
        if (eep_.RigZ640Eep_GetChAppear(ch))
            channels_[static_cast<std::size_t>(channelCount_++)] = ch;
    }
    if (channelCount_ == 0) {
        channels_[0] = 0;
        channelCount_ = 1;
    }
    console_.set_Max(kChNo, channelCount_ - 1);
    console_.set_Value(kChNo, console_.Min(kChNo));
    console_.set_flgChanged(kChNo, true);
    sequence_.easySendE8NoAnswer("02" + ByteToAsciiHex(1));
}

void clsIndOp_RigZ640::SendPair(int item)
{
    const bool bal = item == kBalW || item == kBalRatio;
    const int w = console_.Value(bal ? kBalW : kModW);
    const int ratio = console_.Value(bal ? kBalRatio : kModRatio);
    const int n = Int(w * ratio / 255.0 + 0.5);
    sequence_.easySendE8NoAnswer(ByteToHex(bal ? 0x0B : 0x09) + ByteToAsciiHex(n));
    radio_.eepImage().WriteByte(bal ? 107 : 73, n);
}

bool clsIndOp_RigZ640::SendChangedItems()
{
    for (int i = 0; i < console_.ListCount(); ++i) {
        if (!console_.flgChanged(i))
            continue;
        console_.set_flgChanged(i, false);
        console_.SendE8(i);
        if (i == kBalW || i == kBalRatio || i == kModW || i == kModRatio)
            SendPair(i);
        if (SequencerBusy())
            return false;
    }
    return true;
}

void clsIndOp_RigZ640::EnterActions()
{
    for (int i = 0; i < console_.ListCount(); ++i) {
        if (console_.flgEnterOn(i) && console_.Event_Enter(i) >= 0) {
            console_.set_flgEnterOn(i, false);
            console_.EnterExec(i);
            return;
        }
    }
}

bool clsIndOp_RigZ640::ReadAdChannel(int k, bool first)
{
    return ReadConverter(true, k, first);
}

bool clsIndOp_RigZ640::ReadDaChannel(int k, bool first)
{
    return ReadConverter(false, k, first);
}

bool clsIndOp_RigZ640::ReadConverter(bool ad, int k, bool first)
{
    const int channel = ad ? kAdChannels[k] : kDaChannels[k];
    if (first) {
        sequence_.easySendE8ReqAnswer("03" + ByteToAsciiHex(channel));
        return false;
    }
    if (SequencerBusy())
        return false;
    NoteReadEnd();
    const ByteString& answer = sequence_.Driver().varLastE8Answer();
    if (CheckE8Answer(answer)) {
        error_ = true;
        return true;
    }
    const int v = E8AnswerValue(answer);
    int& last = ad ? lastAd_[static_cast<std::size_t>(k)] : lastDa_[static_cast<std::size_t>(k)];
    if (v != last) {
        last = v;
        view_.SetConverterLine(ad ? 0 : 1, k + 1, ConverterLine(ad, k, v));
    }
    return true;
}

bool clsIndOp_RigZ640::CheckE8Answer(const ByteString& answer) const
{
    if (answer.size() != 7)
        return true;
    if (identity_.size() != 4 || !std::equal(identity_.begin(), identity_.end(), answer.begin()))
        return true;
    return !IsHexBytes(ByteString(answer.begin() + 5, answer.end()));
}

int clsIndOp_RigZ640::E8AnswerValue(const ByteString& answer)
{
    return HexBytesToInt(ByteString(answer.begin() + 5, answer.end()));
}

std::string clsIndOp_RigZ640::ConverterLine(bool ad, int k, int v) const
{
    static const char* const kAdLabels[4] = {"VIN  :", "TEMPS:", "SD   :", "LVIN :"};
    static const char* const kDaLabels[8] = {
        "BPF T1 :", "T2/POW :", "REF    :", "MOD BAL:", "Dev    :", "CTCSS  :", "SQL Lev:", "AGC    :"};
    std::string text =
        std::string(ad ? kAdLabels[k] : kDaLabels[k]) + RightAlign(std::to_string(v), 3) + ":" + ByteToHex(v) + "h:";
    if (ad && k == 0)
        return text + RightAlign(FormatVb(v * 20.0 / 255, "##0.#0V"), 7);
    if (ad && k == 1) {
        if (v == 0 || v == 255)
            return text + "*Error";
        const double vt = v * 5.0 / 255;
        const double r = (500000 - vt * 100000) / vt;
        const double t = 1 / (std::log(r / 47000) / 4000 + 1 / 298.15) - 273.15;
        return text + RightAlign(FormatVb(t, "###.#0'C"), 8);
    }
    if (!ad && (k == 3 || k == 6))
        return text + RightAlign(FormatVb(v / 255.0, "0.00%"), 7);
    return text + RightAlign(FormatVb(v * 5.0 / 255, "##0.#0V"), 7);
}

// ---- Answers out of step ---------------------------------------------------------------------
//
// A converter answer names no channel. After a stall that outlasts the driver's wait, each
// later read takes the answer of the one before it, until the last one's own answer comes while
// nothing is asked: the driver counts it. The figures on screen are then read again once, and
// a box says so when that goes out of step too. A procedure gives up at once and puts back what
// it changed; and since the answer that shows the shift comes only after the reads, a
// procedure whose reads needed a resend stores nothing until one answer time has passed with
// nothing asked.

int clsIndOp_RigZ640::OutOfStepAnswers()
{
    return sequence_.Driver().OutOfStepAnswers();
}

void clsIndOp_RigZ640::CheckFigures()
{
    const int count = OutOfStepAnswers();
    if (count == figuresMark_ || subOperation_ != EnterSubOperation::kNone || undoing_)
        return; // a procedure's own reads: it gives up, and the figures are looked at after
    figuresMark_ = count;
    if (reloadRequest_)
        return; // read again anyway
    if (!figuresReread_) {
        figuresReread_ = true;
        reloadRequest_ = true;
        return;
    }
    figuresReread_ = false;
    MsgBoxTitled(OutOfStepMessage());
}

void clsIndOp_RigZ640::NoteReadEnd()
{
    if (quiet_.counter() < 1)
        unsettled_ = false;
    unsettled_ = unsettled_ || sequence_.Driver().Resent();
    quiet_.set_counter(clsCmcQcl3Drv::kAnswerWaitMs);
}

// Whether a value computed from the reads so far may be stored: none of them needed a resend
// since the last quiet answer time, or one answer time has passed since the last read (with
// nothing asked since: a read in flight would be its own exchange). An answer out of step in
// that time has already given the procedure up.
bool clsIndOp_RigZ640::Settled()
{
    return !unsettled_ || quiet_.counter() < 1;
}

void clsIndOp_RigZ640::KeepBefore(int firstAddress, int lastAddress, int item)
{
    before_.clear();
    for (int a = firstAddress; a <= lastAddress; ++a)
        before_.emplace_back(a, radio_.eepImage().ReadByte(a));
    procedureItem_ = item;
    procedureMark_ = OutOfStepAnswers();
    figuresReread_ = false;
}

int clsIndOp_RigZ640::ItemAt(int address) const
{
    for (int i = 0; i < kItemCount; ++i) {
        if (kItems[i].eeAdr == address)
            return i;
    }
    return -1;
}

// Console rows take their value from before the procedure and go out as the console sends
// them; the other bytes are sent by UndoProcedure.
void clsIndOp_RigZ640::AbandonProcedure()
{
    undoing_ = true;
    clsCmcEeprom& image = radio_.eepImage();
    for (const auto& [address, value] : before_) {
        const int item = ItemAt(address);
        if (item < 0)
            continue;
        image.WriteByte(address, value);
        console_.ReadFromEe(item);
    }
}

// One byte back per call, each once the sequencer is idle; true when the radio holds again
// every value it held before the procedure.
bool clsIndOp_RigZ640::UndoProcedure()
{
    if (SequencerBusy())
        return false;
    clsCmcEeprom& image = radio_.eepImage();
    for (const auto& [address, value] : before_) {
        const int item = ItemAt(address);
        if (item >= 0 && console_.flgChanged(item)) {
            console_.set_flgChanged(item, false);
            console_.SendE8(item);
            return false;
        }
        if (item < 0 && image.ReadByte(address) != value) {
            const int command = address >= kTableAddress ? kTableCommand + address - kTableAddress
                                                         : kLevelCommand + address - kS1LevelAddress;
            sequence_.easySendE8NoAnswer(ByteToHex(command) + ByteToAsciiHex(value));
            image.WriteByte(address, value);
            return false;
        }
    }
    undoing_ = false;
    before_.clear();
    return true;
}

void clsIndOp_RigZ640::UpdateControls()
{
    view_.SetFrameVisible(0, RigZ640Prop_Shielding());
    const bool edit = RigZ640Prop_EditEnabled();
    const bool wasVisible = view_.FrameVisible(1);
    view_.SetFrameVisible(1, edit);
    if (edit && !wasVisible)
        view_.FocusConsole();
    view_.SetFrameVisible(3, RigZ640Prop_DispPara());
    view_.SetButtonEnabled(0, !RigZ640Prop_DispPara());
    view_.SetButtonEnabled(1, edit);
    view_.SetButtonEnabled(2, !RigZ640Prop_Shielding());
    view_.SetDispParaDefault(RigZ640Prop_DispPara());
}

} // namespace adj
