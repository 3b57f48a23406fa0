#include "editor/clone/CloneCommands.h"

#include "core/TextFormat.h"
#include "core/cmcEvMan.h"
#include "core/cmcEvent.h"
#include "core/cmcGTex.h"
#include "core/datCh.h"
#include "editor/clone/CloneCommandsHost.h"
#include "editor/clone/CloneLink.h"
#include "editor/clone/ModelImage.h"
#include "editor/clone/ProgramBlocks.h"
#include "editor/clone/UnkeptChannels.h"
#include "editor/clone/UnkeptChannelsQuestion.h"
#include "editor/document/KlonraContext.h"
#include "platform/MessageBoxService.h"

#include <algorithm>

namespace klonra {

namespace {

constexpr int kPreWriteMarkByte = 339;
constexpr std::uint8_t kPreWriteMark = 0x04;
constexpr int kRadioOwnBytes = 256; // the merged write keeps the radio's first bytes

} // namespace

CloneCommands::CloneCommands(KlonraContext& context, CloneLink& link, CloneCommandsHost& host)
    : context_(context), link_(link), host_(host)
{
}

platform::MessageBoxAnswer CloneCommands::ShowBox(const std::string& text, unsigned style)
{
    return ShowTitledBox(context_, text, style, host_.MainWindow());
}

platform::MessageBoxAnswer CloneCommands::ShowBlock(const char* key, unsigned style)
{
    return ShowTitledBlock(context_, key, style, host_.MainWindow());
}

void CloneCommands::ShowError(const std::string& text)
{
    ShowBox(text, platform::MB_OK | platform::MB_ICONERROR);
}

// ---- Answers --------------------------------------------------------------------------------

void CloneCommands::OnInfoAnswer(dst_CDrv_Result* result)
{
    information_.Judge(*result, host_.ModelCode());
}

void CloneCommands::OnReadAnswer(dst_CDrv_Result* result)
{
    if (result->result != dst_CDrv_Result::kOk)
        return;
    if (host_.JudgeOfferedImage(result->image, !plan_.SkipsSignature()) == ImageVerdict::Refused)
        result->result = dst_CDrv_Result::kImageRefused;
    else if (host_.CheckNewerImage(result->image) == ImageVerdict::Refused)
        result->result = dst_CDrv_Result::kImageNewer;
}

// ---- Clone Read -----------------------------------------------------------------------------

void CloneCommands::CloneRead()
{
    // The question ends an edit still open in a cell first, so it asks about every change.
    if (!host_.KeepChangesBeforeRead())
        return;
    if (link_.IsBusy())
        return;
    link_.SetIds(host_.ModelCode(), 0);
    link_.StartInfo([this](void*, dst_CDrv_Result* result) { OnCloneInfoForRead(result); }, this);
}

void CloneCommands::OnCloneInfoForRead(dst_CDrv_Result* result)
{
    if (result->result != dst_CDrv_Result::kOk || link_.IsBusy())
        return;
    ranges_ = host_.CloneRanges(CloneRangeKind::Read);
    link_.SetImageSize(host_.WorkingEeprom().Size());
    link_.StartRead(
        ranges_, [this](void*, dst_CDrv_Result* done) { OnCloneReadDone(done); }, this);
}

void CloneCommands::OnCloneReadDone(dst_CDrv_Result* result)
{
    ranges_.clear();
    if (result->result != dst_CDrv_Result::kOk)
        return;
    host_.TakeReadImage(result->image);
    // Told once, when the document is whole again (untitled, modified, its sheet closed).
    if (cmcEvMan* bus = context_.Bus())
        bus->Send(EvImageReplaced, 0, 0);
}

// ---- Clone Write ----------------------------------------------------------------------------

void CloneCommands::StartCloneWrite()
{
    if (cmcEvMan* bus = context_.Bus())
        bus->Send(EvEndEditing, 0, 0);
    // The form is disabled while an operation runs; a write already on its way goes on.
    if (link_.IsBusy())
        return;
    plan_.Start();
    link_.SetIds(host_.ModelCode(), 0);
    if (!link_.StartInfo([this](void*, dst_CDrv_Result* result) { ContinueCloneWrite(result); }, this))
        EndCloneWrite();
}

CloneWriteFacts CloneCommands::Facts() const
{
    return CloneWriteFacts{.phased = host_.PhasedWriteBlocks() != nullptr,
                           .makerMode = host_.InMakerMode(),
                           .revisionWithBlocks = information_.RevisionWithBlocks(),
                           .carriesOurLayout = information_.CarriesOurLayout(host_.ModelType())};
}

bool CloneCommands::StepPassed(const dst_CDrv_Result& result)
{
    if (result.result != dst_CDrv_Result::kOk || link_.IsBusy())
        return false;
    // A model that writes at once checks nothing more.
    if (host_.PhasedWriteBlocks() == nullptr)
        return true;
    return CloneWriteDataCheck() && !RefusePlaceholderBlocks();
}

void CloneCommands::ContinueCloneWrite(dst_CDrv_Result* result)
{
    CloneWritePhase phase = plan_.Advance(StepPassed(*result), Facts());
    if (phase == CloneWritePhase::Confirmation)
        phase = plan_.Advance(Confirmed(), Facts());
    // Asked once, after the exchange that tells which radio is on the cable and before it gets
    // a byte: No leaves the radio as it was.
    if (CloneWritePlan::WritesFirst(phase) && !AgreesToUnkeptChannels()) {
        EndCloneWrite();
        return;
    }
    if (!RunPhase(phase))
        EndCloneWrite();
}

cmcEeprom CloneCommands::PreparedCopy()
{
    cmcEeprom copy;
    copy.Assign(host_.WorkingEeprom());
    // A model that writes at once has no channel grid to keep to.
    if (host_.PhasedWriteBlocks() != nullptr)
        host_.NormalizeImage(copy);
    host_.PrepareImage(copy);
    return copy;
}

bool CloneCommands::AgreesToUnkeptChannels()
{
    // The program blocks and the radio's own first bytes of a merged write lie outside the
    // channels: the prepared copy holds the channels the radio would get.
    const std::vector<UnkeptChannel> unkept = UnkeptChannels(host_.WorkingEeprom(), PreparedCopy(), host_.ModelType());
    if (unkept.empty())
        return true;
    const unsigned style = platform::MB_YESNO | platform::MB_ICONWARNING | platform::MB_DEFBUTTON2;
    return ShowBox(UnkeptChannelsQuestion(context_.Texts(), unkept), style) == platform::IDYES;
}

bool CloneCommands::RunPhase(CloneWritePhase phase)
{
    switch (phase) {
    case CloneWritePhase::SecondExchange:
        // The user confirmed between two exchanges, so the write goes to the radio that is on
        // the cable after this answer.
        return link_.StartInfo([this](void*, dst_CDrv_Result* done) { ContinueCloneWrite(done); }, this);
    case CloneWritePhase::PreWrite:
        return StartPreWrite();
    case CloneWritePhase::ReadBack:
        return StartMergeRead();
    case CloneWritePhase::MergedWrite:
    case CloneWritePhase::DirectWrite:
        return host_.PhasedWriteBlocks() == nullptr ? StartUnphasedWrite() : StartFinalWrite();
    case CloneWritePhase::Idle:
    case CloneWritePhase::FirstExchange:
    case CloneWritePhase::Confirmation:
        break;
    }
    return false;
}

bool CloneCommands::Confirmed()
{
    if (host_.InMakerMode() &&
        ShowBlock("GI_Mess_Maker_Caution", platform::MB_OKCANCEL | platform::MB_ICONWARNING) != platform::IDOK)
        return false;
    return ShowBlock("GI_Mess_Confirm_CloneWrite", platform::MB_OKCANCEL | platform::MB_ICONWARNING) == platform::IDOK;
}

bool CloneCommands::StartPreWrite()
{
    cmcEeprom marked;
    marked.Assign(host_.WorkingEeprom());
    marked.SetByte(kPreWriteMarkByte, static_cast<std::uint8_t>(marked.GetByte(kPreWriteMarkByte) | kPreWriteMark));
    ranges_ = host_.CloneRanges(CloneWritePlan::Ranges(CloneWritePhase::PreWrite, host_.InMakerMode()));
    link_.SetImageSize(marked.Size());
    // The radio takes the marked bytes and restarts: it sends no status for this write.
    return link_.StartWrite(
        marked, ranges_, [this](void*, dst_CDrv_Result* done) { OnPreWriteDone(done); }, this, true);
}

bool CloneCommands::StartMergeRead()
{
    // The radio's image carries no maker signature yet: the plan skips its test for this read.
    ranges_ = host_.CloneRanges(CloneWritePlan::Ranges(CloneWritePhase::ReadBack, host_.InMakerMode()));
    link_.SetImageSize(host_.WorkingEeprom().Size());
    return link_.StartRead(
        ranges_, [this](void*, dst_CDrv_Result* done) { OnMergeReadDone(done); }, this);
}

bool CloneCommands::StartFinalWrite()
{
    const ProgramBlocks& blocks = *host_.PhasedWriteBlocks();
    const bool merged = plan_.Phase() == CloneWritePhase::MergedWrite;
    const int modelType = host_.ModelType();
    cmcEeprom copy = PreparedCopy();
    link_.SetImageSize(copy.Size());
    ranges_ = host_.CloneRanges(CloneWritePlan::Ranges(plan_.Phase(), host_.InMakerMode()));
    const bool withBlocks = information_.RevisionWithBlocks();
    bool blocksWritten = !withBlocks || blocks.Apply(copy, modelType);
    if (merged) {
        const int own = std::min({kRadioOwnBytes, readBack_.Size(), copy.Size()});
        copy.WriteBlock(0, readBack_.Data(), own);
        blocksWritten = blocksWritten && (!withBlocks || blocks.Apply(copy, modelType));
    }
    if (!blocksWritten) {
        // A radio that needs the blocks never gets an image without them.
        ShowError(blocks.ErrorText().empty() ? "The program blocks cannot be written." : blocks.ErrorText());
        return false;
    }
    return link_.StartWrite(
        copy, ranges_, [this](void*, dst_CDrv_Result* done) { OnCloneWriteDone(done); }, this, false);
}

bool CloneCommands::StartUnphasedWrite()
{
    // A prepared copy, not the working image itself: the question before it told the user that
    // the document keeps the channels the radio does not take.
    const cmcEeprom copy = PreparedCopy();
    link_.SetImageSize(copy.Size());
    ranges_ = host_.CloneRanges(CloneWritePlan::Ranges(CloneWritePhase::DirectWrite, host_.InMakerMode()));
    return link_.StartWrite(
        copy, ranges_, [this](void*, dst_CDrv_Result* done) { OnCloneWriteDone(done); }, this, false);
}

void CloneCommands::OnPreWriteDone(dst_CDrv_Result* result)
{
    ranges_.clear();
    ContinueCloneWrite(result);
}

void CloneCommands::OnMergeReadDone(dst_CDrv_Result* result)
{
    ranges_.clear();
    if (result->result == dst_CDrv_Result::kOk)
        readBack_.Assign(result->image);
    ContinueCloneWrite(result);
}

void CloneCommands::OnCloneWriteDone(dst_CDrv_Result* result)
{
    // Whatever the result, the write ends here.
    EndCloneWrite();
    if (result->result != dst_CDrv_Result::kOk)
        return;
    host_.CloseSheet();
    ShowBlock("GI_Mess_CloneWrite_Succeeded", platform::MB_OK | platform::MB_ICONINFORMATION);
}

void CloneCommands::EndCloneWrite()
{
    ranges_.clear();
    plan_.End();
}

bool CloneCommands::CloneWriteDataCheck()
{
    if (host_.CountCellErrors() > 0) {
        ShowBlock("GI_Mess_DataError", platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    cmcEeprom copy;
    copy.Assign(host_.WorkingEeprom());
    host_.NormalizeImage(copy);
    datCh channel(ImageSpan(copy.Data(), static_cast<std::size_t>(copy.Size())));
    const int kind = host_.ModelType() == 1 ? datCh::kKindMchPmr : datCh::kKindMchLmr;
    bool inUse = false;
    for (int n = datCh::FirstIndex(kind); n <= datCh::LastIndex(kind) && !inUse; ++n) {
        channel.Load(kind, n);
        inUse = channel.IsInUse();
    }
    if (!inUse) {
        ShowBlock("GI_AppMess_CloneErr_NoActualCh", platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    return true;
}

bool CloneCommands::RefusePlaceholderBlocks()
{
    // Asked after every exchange, before anything is written: the answer that counts is that of
    // the radio on the cable now.
    const int modelType = host_.ModelType();
    if (!information_.RevisionWithBlocks() || !host_.PhasedWriteBlocks()->IsPlaceholder(modelType))
        return false;
    const std::string file = ProgramBlocks::FileName(modelType);
    ShowError(FormatText(context_.Texts().GetBlock("GI_AppMess_CloneErr_PlaceholderBlocks"), {file}));
    return true;
}

// ---- Clone Info -----------------------------------------------------------------------------

void CloneCommands::CloneInfo()
{
    if (link_.IsBusy())
        return;
    link_.SetIds(host_.ModelCode(), 0);
    link_.StartInfo([this](void*, dst_CDrv_Result* result) { OnCloneInfoDone(result); }, this);
}

void CloneCommands::OnCloneInfoDone(dst_CDrv_Result* result)
{
    // Only a whole, accepted answer is shown: a refused one may have left the data of an
    // earlier answer behind.
    if (result->result != dst_CDrv_Result::kOk)
        return;
    host_.ShowRadioInformation();
}

} // namespace klonra
