#pragma once
#include "core/cmcEeprom.h"
#include "core/cmcRange.h"
#include "core/dst_CDrv_Result.h"
#include "editor/clone/CloneWritePlan.h"
#include "editor/clone/RadioInformation.h"
#include "platform/MessageBoxService.h"

#include <string>
#include <vector>

namespace klonra {

class CloneCommandsHost;
class CloneLink;
struct KlonraContext;

// The clone commands of Klonra: Clone Read, Clone Write and Clone Info, their questions and
// checks, and the judges of the radio's answers. Each command is a chain of operations on the
// clone link, every step the completion of the one before; a failed operation has shown its
// clone error box before its completion runs, so the chains end without another message. The
// write runs the phases its plan names. The context, link and host outlive the object. GUI
// thread only.
class CloneCommands {
public:
    CloneCommands(KlonraContext& context, CloneLink& link, CloneCommandsHost& host);
    CloneCommands(const CloneCommands&) = delete;
    CloneCommands& operator=(const CloneCommands&) = delete;

    // The save-changes question, then an information exchange and a read that replaces the
    // document.
    void CloneRead();
    // Ends any edit, then the write's first information exchange.
    void StartCloneWrite();
    // Every later step of a clone write, on the result of the step before.
    void ContinueCloneWrite(dst_CDrv_Result* result);
    // An information exchange whose answer the information sheet shows.
    void CloneInfo();

    // The clone link's judges of every information answer and every received image; they may
    // set another result code.
    void OnInfoAnswer(dst_CDrv_Result* result);
    void OnReadAnswer(dst_CDrv_Result* result);

    const RadioInformation& Information() const { return information_; }
    CloneWritePhase WritePhase() const { return plan_.Phase(); }

private:
    void OnCloneInfoForRead(dst_CDrv_Result* result);
    void OnCloneReadDone(dst_CDrv_Result* result);
    void OnPreWriteDone(dst_CDrv_Result* result);
    void OnMergeReadDone(dst_CDrv_Result* result);
    void OnCloneWriteDone(dst_CDrv_Result* result);
    void OnCloneInfoDone(dst_CDrv_Result* result);

    // The tests before every step of a phased write: the step succeeded, no other operation
    // runs, the image is fit and no placeholder block would reach the radio.
    bool StepPassed(const dst_CDrv_Result& result);
    // The phase the plan named; false when its operation could not start.
    bool RunPhase(CloneWritePhase phase);
    // The maker caution in maker mode, then the confirmation; false unless both got OK.
    bool Confirmed();
    // A copy of the working image as the final write prepares it for the radio of the last
    // answer (the program blocks aside).
    cmcEeprom PreparedCopy();
    // True when the radio would get every channel in use as the document holds it, or the
    // user answered Yes to the box that names those it would not (No is the default).
    bool AgreesToUnkeptChannels();
    // Each false when its operation did not start.
    bool StartPreWrite();
    bool StartMergeRead();
    // The final write of a phased write (direct or merged) on a copy of the working image.
    bool StartFinalWrite();
    // The write of a model that writes at once: a prepared copy of the working image.
    bool StartUnphasedWrite();
    // No cell in error, and a channel in use once the image is normalised. Shows why when it
    // fails.
    bool CloneWriteDataCheck();
    // Whether the radio of the last answer would get a placeholder block file; the box that
    // says so is shown.
    bool RefusePlaceholderBlocks();
    // The write ended: nothing of it carries over to the next operation.
    void EndCloneWrite();
    CloneWriteFacts Facts() const;
    // Every box of the commands belongs to the main window: some come up between exchanges with
    // the radio, when no window of the program need be active.
    platform::MessageBoxAnswer ShowBox(const std::string& text, unsigned style);
    platform::MessageBoxAnswer ShowBlock(const char* key, unsigned style);
    void ShowError(const std::string& text);

    KlonraContext& context_;
    CloneLink& link_;
    CloneCommandsHost& host_;
    RadioInformation information_;
    CloneWritePlan plan_;
    std::vector<cmcRange> ranges_; // of the running operation; the link reads them until it ends
    cmcEeprom readBack_;           // the image the read-back brought
};

} // namespace klonra
