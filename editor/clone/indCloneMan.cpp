/*
 * Runs one operation at a time on the clone driver. A start method refuses while the driver is
 * busy, sets up the link, starts the driver and then calls Began, which stores the caller's
 * completion and disables the main form. During a transfer a timed task turns the driver's byte
 * count into filled cells. When the driver finishes, OnDriverDone lets the handler change the
 * result code, shows the error box, releases the form and calls the completion last. SetIds has to
 * come before the first start, since the link command carries the model code.
 */
#include "editor/clone/indCloneMan.h"

#include "core/TextFormat.h"
#include "core/cmcGTex.h"
#include "editor/clone/CloneErrorText.h"
#include "editor/clone/cuiCloneProgress.h"
#include "editor/document/KlonraContext.h"
#include "editor/document/indEnviron.h"
#include "platform/MessageBoxService.h"

#include <QWidget>

#include <algorithm>
#include <cstdint>

namespace klonra {

namespace {

// The link: the port opens at the speed the radio may still be at, the E8 speed command puts
// it at the speed of the transfer, and the port reopens at that speed. A faster line needs
// longer runs of FE before frames for the radio to catch up.
struct LinkSettings {
    const char* scriptSettings;
    int speedDigit; // first ASCII hex digit of the speed command's value: "3F" or "0F"
    const char* transfer;
    int commandPreamble;
    int dataPreamble;
};

constexpr LinkSettings kNormalLink{"(38400,N,8,1)", 0x33, "9600,N,8,1", 12, 0};
constexpr LinkSettings kHighLink{"(9600,N,8,1)", 0x30, "38400,N,8,1", 48, 12};
constexpr int kWakeUpPreamble = 20;
constexpr int kSpeedDigitLow = 0x46;

int RangeBytes(cmcRangeList ranges)
{
    int total = 0;
    for (const cmcRange& range : ranges) {
        // A range with last below first, such as {1, 0}, ends the list. The list {0, 255}, {512,
        // 639}, {1, 0} gives 256 + 128 = 384.
        if (range.last < range.first)
            break;
        total += range.last - range.first + 1;
    }
    return total;
}

} // namespace

indCloneMan::indCloneMan(KlonraContext& context) : context_(context), driver_(std::make_unique<cmcCloneDrv>())
{
    progressTask_.SetCallback([this](void*, cmcTask*) { OnProgressTick(); }, nullptr);
}

indCloneMan::~indCloneMan()
{
    // The tick callback uses the driver and the window, so its task stops before either is
    // destroyed.
    progressTask_.Stop();
    driver_.reset();
    delete progress_.data();
}

void indCloneMan::SetIds(int model, int extra)
{
    model_ = model;
    driver_->SetIds(model, extra);
}

void indCloneMan::SetImageSize(int size)
{
    driver_->SetImageSize(size);
}

void indCloneMan::SetInfoAnswerHandler(AnswerHandler handler, void* data)
{
    infoHandler_ = std::move(handler);
    infoData_ = data;
}

void indCloneMan::SetReadAnswerHandler(AnswerHandler handler, void* data)
{
    readHandler_ = std::move(handler);
    readData_ = data;
}

void indCloneMan::SetupLink(bool highSpeed)
{
    const LinkSettings& link = highSpeed ? kHighLink : kNormalLink;
    std::string script = link.scriptSettings;
    for (int i = 0; i < kWakeUpPreamble; ++i)
        script += "FE";
    // The last two values are the ASCII codes of the speed digits: 33 46 ("3F") for the normal
    // link and 30 46 ("0F") for the high one.
    script += FormatText(" EEEF E8 %04X%04X 01 %02X%02X FD", {model_, 0, link.speedDigit, kSpeedDigitLow});
    driver_->SetWakeUpScript(std::move(script));
    driver_->SetPort(context_.Settings().ComPort, link.transfer);
    driver_->SetCommandPreamble(link.commandPreamble);
    driver_->SetDataPreamble(link.dataPreamble);
    driver_->SetEchoCheck(false);
    driver_->SetEndCount(true);
}

bool indCloneMan::StartInfo(Completion completion, void* data)
{
    if (IsBusy())
        return false;
    mode_ = kModeInfo;
    SetupLink(false);
    if (!driver_->StartInfo(DriverCompletion(), nullptr))
        return false;
    Began(std::move(completion), data);
    return true;
}

bool indCloneMan::StartRead(cmcRangeList ranges, Completion completion, void* data)
{
    // StartTransfer comes first, so a busy driver is not asked to start. If the driver itself then
    // refuses, Began is not reached: the form stays enabled and the completion is not kept.
    if (!StartTransfer(kModeRead, ranges) || !driver_->StartRead(ranges, DriverCompletion(), nullptr))
        return false;
    Began(std::move(completion), data);
    return true;
}

bool indCloneMan::StartWrite(const cmcEeprom& image, cmcRangeList ranges, Completion completion, void* data,
                             bool noEndAck)
{
    if (!StartTransfer(kModeWrite, ranges))
        return false;
    // Set after the busy check, so a refused call cannot alter the write in progress, and set for
    // each write, so the value of an earlier one does not carry over.
    driver_->SetNoEndAck(noEndAck);
    if (!driver_->StartWrite(image, ranges, DriverCompletion(), nullptr))
        return false;
    Began(std::move(completion), data);
    return true;
}

bool indCloneMan::StartTransfer(Mode mode, cmcRangeList ranges)
{
    if (IsBusy())
        return false;
    total_ = RangeBytes(ranges);
    mode_ = mode;
    SetupLink(context_.Settings().ComSpeedHigh != 0);
    return true;
}

cmcCloneCompletion indCloneMan::DriverCompletion()
{
    return [this](void*, dst_CDrv_Result* result) { OnDriverDone(result); };
}

void indCloneMan::Began(Completion completion, void* data)
{
    completion_ = std::move(completion);
    completionData_ = data;
    if (mode_ == kModeInfo) {
        if (mainForm_ != nullptr)
            mainForm_->setEnabled(false);
        return;
    }
    ShowProgress();
    progressTask_.SetInterval(kProgressTickMs);
}

bool indCloneMan::IsBusy() const
{
    return driver_->IsBusy();
}

void indCloneMan::ShowProgress()
{
    if (progress_ == nullptr) {
        progress_ = new cuiCloneProgress(mainForm_);
        progress_->show();
        progress_->CentreOverOwner();
    }
    if (mainForm_ != nullptr)
        mainForm_->setEnabled(false);
}

void indCloneMan::CloseProgress()
{
    if (mainForm_ != nullptr) {
        mainForm_->setEnabled(true);
        mainForm_->activateWindow();
    }
    delete progress_.data();
}

cuiCloneProgress* indCloneMan::ProgressWindow() const
{
    return progress_.data();
}

int indCloneMan::FilledCells(int done, int total)
{
    if (total <= 0)
        return 0;
    // One cell more than there are: the bar is full a little before the last bytes.
    const std::int64_t filled = std::int64_t{done} * (kProgressCells + 1) / total;
    // With 3200 bytes in total, 3103 done gives 31 cells, 3104 gives 32, and 3200 gives 33, which
    // the clamp cuts to 32.
    return static_cast<int>(std::clamp<std::int64_t>(filled, 0, kProgressCells));
}

void indCloneMan::OnProgressTick()
{
    // OnDriverDone leaves the task running, and the first tick that finds the driver idle stops
    // it. If the completion has started another operation by then, the ticks go on; for an
    // information query there may be no window to update.
    if (!driver_->IsBusy()) {
        progressTask_.SetInterval(-1);
        return;
    }
    if (progress_ != nullptr)
        progress_->SetFilled(FilledCells(driver_->DataBytesDone(), total_));
}

void indCloneMan::OnDriverDone(dst_CDrv_Result* result)
{
    // The handler runs before the error box, so a code it sets is the one the user is told.
    // Without a handler nothing can judge the answer, and the operation counts as failed. A write
    // keeps the driver's own code.
    if (result->kind == kModeInfo) {
        if (infoHandler_)
            infoHandler_(infoData_, result);
        else
            result->result = dst_CDrv_Result::kWrongRadio;
    } else if (result->kind == kModeRead) {
        if (readHandler_)
            readHandler_(readData_, result);
        else
            result->result = dst_CDrv_Result::kBytesMissing;
    }
    ShowCloneError(result->result, result->portError);
    CloseProgress();
    // Cleared first: the completion may start the next operation, with a completion of its own.
    Completion completion = std::move(completion_);
    // A moved-from std::function has no specified content, so it is emptied explicitly.
    completion_ = nullptr;
    void* data = completionData_;
    completionData_ = nullptr;
    if (completion)
        completion(data, result);
}

void indCloneMan::ShowCloneError(int code, const std::string& portError)
{
    cmcGTex& table = context_.Texts();
    const std::string text = CloneErrorText(table, code, context_.Settings().ComPort, portError);
    if (text.empty())
        return;
    ShowTitledBox(context_, text, platform::MB_OK | platform::MB_ICONERROR);
}

} // namespace klonra
