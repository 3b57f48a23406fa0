#pragma once
#include "core/cmcCloneDrv.h"
#include "core/cmcRange.h"
#include "core/cmcTask.h"
#include "core/dst_CDrv_Result.h"
#include "editor/clone/CloneLink.h"

#include <QPointer>

#include <functional>
#include <memory>

class QWidget;

namespace klonra {

class cmcEeprom;
class cuiCloneProgress;
struct KlonraContext;

// Runs the editor's clone operations with the radio: sets up the link for the line speed of
// the settings, starts information queries, reads and writes on the clone driver, keeps the
// main form disabled while one runs, shows the "Cloning" progress window during reads and
// writes, judges each answer through the editor's handlers, shows one clone error box for a
// failed operation and then calls the caller's one-shot completion. The port, the line speed,
// the texts and the boxes come from the context, which outlives the object. GUI thread only.
class indCloneMan final : public CloneLink {
public:
    // Judges the result of a successful query or read; it may set another result code.
    using AnswerHandler = std::function<void(void* data, dst_CDrv_Result* result)>;
    // Called once at the end of an operation, after the error box and with the main form
    // enabled again. It may start the next operation at once.
    using Completion = CloneLink::Completion;

    enum Mode : int { kModeNone = 0, kModeInfo = 1, kModeRead = 2, kModeWrite = 3 };
    static constexpr int kProgressCells = 32;
    static constexpr int kProgressTickMs = 30;

    explicit indCloneMan(KlonraContext& context);
    ~indCloneMan() override;
    indCloneMan(const indCloneMan&) = delete;
    indCloneMan& operator=(const indCloneMan&) = delete;

    // The form that is disabled during an operation and over which the progress window is
    // centred.
    void SetMainForm(QWidget* form) { mainForm_ = form; }
    void SetIds(int model, int extra) override;
    void SetImageSize(int size) override;
    void SetInfoAnswerHandler(AnswerHandler handler, void* data);
    void SetReadAnswerHandler(AnswerHandler handler, void* data);

    // Configures the driver for normal or high speed, with the port of the settings.
    void SetupLink(bool highSpeed);

    // Each is false when an operation runs, and then changes nothing. Queries always use the
    // normal-speed link; reads and writes the speed of the settings.
    bool StartInfo(Completion completion, void* data) override;
    bool StartRead(cmcRangeList ranges, Completion completion, void* data) override;
    // noEndAck: the end frame counts one frame more and no status is awaited (pre-write).
    bool StartWrite(const cmcEeprom& image, cmcRangeList ranges, Completion completion, void* data,
                    bool noEndAck = false) override;
    bool IsBusy() const override;

    void ShowProgress();
    // Enables and focuses the main form; closes the progress window.
    void CloseProgress();
    // The clone error box of a result code, none for 0; portError is the system's reason when
    // the port failed.
    void ShowCloneError(int code, const std::string& portError);

    // Cells of the progress bar filled after `done` of `total` bytes.
    static int FilledCells(int done, int total);

    int Total() const { return total_; }
    int GetMode() const { return mode_; }
    cuiCloneProgress* ProgressWindow() const;
    cmcCloneDrv& Driver() { return *driver_; }

private:
    void OnDriverDone(dst_CDrv_Result* result);
    void OnProgressTick();
    // The part of a read or write before the driver starts; false when busy.
    bool StartTransfer(Mode mode, cmcRangeList ranges);
    cmcCloneCompletion DriverCompletion();
    // After the driver started: keeps the completion, disables the main form and, for a read
    // or write, shows the progress window and starts its task.
    void Began(Completion completion, void* data);

    KlonraContext& context_;
    QPointer<cuiCloneProgress> progress_;
    AnswerHandler infoHandler_;
    void* infoData_ = nullptr;
    AnswerHandler readHandler_;
    void* readData_ = nullptr;
    Completion completion_;
    void* completionData_ = nullptr;
    std::unique_ptr<cmcCloneDrv> driver_;
    int total_ = 0;
    int mode_ = kModeNone;
    int model_ = 0; // model code, for the link command
    cmcTask progressTask_;
    QPointer<QWidget> mainForm_;
};

} // namespace klonra
