// The clone write of the OV-Z640 in its phases. Every step is the completion of the clone
// operation before it and passes the same tests first: the operation succeeded, no other runs,
// and the working image is fit to be written.
#include "core/cmcContext.h"
#include "core/cmcEvMan.h"
#include "core/TextFormat.h"
#include "core/cmcGTex.h"
#include "editor/app/indMain.h"
#include "editor/clone/indCloneMan.h"
#include "platform/MessageBoxService.h"

namespace {

constexpr int kRevisionWithBlocks = 0x10; // information byte 34: revision 1.0
constexpr int kOwnLayoutValue2 = 6;       // value 2's low four bits once the radio has our layout
constexpr int kPreWriteMarkByte = 339;
constexpr std::uint8_t kPreWriteMark = 0x04;
constexpr int kRadioOwnBytes = 256; // the merged write keeps the radio's first bytes

} // namespace

void indMain::StartCloneWrite()
{
    secondExchangeDone_ = false;
    mergedWrite_ = false;
    readBackPending_ = false;
    cuiMain::StartCloneWrite();
}

void indMain::EndCloneWrite()
{
    cloneRanges_.clear();
    skipSignature = 0;
    secondExchangeDone_ = false;
    mergedWrite_ = false;
    readBackPending_ = false;
}

bool indMain::NeedsPreWrite() const
{
    if (makerMode || mergedWrite_ || InformationByte(34) != kRevisionWithBlocks)
        return false;
    const int radioType = InformationByte(48) & 0x01;
    return (InformationValue2() & 0x0F) != kOwnLayoutValue2 || (InformationByte(48) & 0x04) == 0 ||
           radioType != ModelType();
}

void indMain::ContinueCloneWrite(dst_CDrv_Result* result)
{
    if (result->result != dst_CDrv_Result::kOk || cloneMan_->IsBusy() || !CloneWriteDataCheck() ||
        RefusePlaceholderBlocks()) {
        EndCloneWrite();
        return;
    }
    if (!secondExchangeDone_) {
        // The user confirms between two exchanges, so the write goes to the radio that is on
        // the cable after the answer.
        if (makerMode && ShowTextBox("GI_Mess_Maker_Caution", platform::MB_OKCANCEL | platform::MB_ICONWARNING) !=
                             platform::IDOK) {
            EndCloneWrite();
            return;
        }
        if (ShowTextBox("GI_Mess_Confirm_CloneWrite", platform::MB_OKCANCEL | platform::MB_ICONWARNING) !=
            platform::IDOK) {
            EndCloneWrite();
            return;
        }
        secondExchangeDone_ = true;
        cloneMan_->StartInfo([this](void*, dst_CDrv_Result* done) { ContinueCloneWrite(done); }, this);
        return;
    }
    secondExchangeDone_ = false;
    cmcEeprom copy;
    copy.Assign(working_);
    if (readBackPending_)
        StartMergeRead();
    else if (NeedsPreWrite())
        StartPreWrite();
    else
        StartFinalWrite(copy);
}

void indMain::StartMergeRead()
{
    cloneRanges_ = CloneRanges(CloneRangeKind::Read);
    // The radio's image carries no maker signature yet.
    skipSignature = 1;
    cloneMan_->SetImageSize(working_.Size());
    cloneMan_->StartRead(cloneRanges_, [this](void*, dst_CDrv_Result* done) { OnMergeReadDone(done); }, this);
    secondExchangeDone_ = true;
    mergedWrite_ = true;
    readBackPending_ = false;
}

void indMain::StartPreWrite()
{
    secondExchangeDone_ = true;
    readBackPending_ = true;
    cmcEeprom marked;
    marked.Assign(working_);
    marked.SetByte(kPreWriteMarkByte, static_cast<std::uint8_t>(marked.GetByte(kPreWriteMarkByte) | kPreWriteMark));
    cloneRanges_ = CloneRanges(CloneRangeKind::PreWrite);
    cloneMan_->SetImageSize(marked.Size());
    // The radio takes the marked bytes and restarts: it sends no status for this write.
    cloneMan_->StartWrite(marked, cloneRanges_, [this](void*, dst_CDrv_Result* done) { OnPreWriteDone(done); }, this,
                          true);
}

void indMain::StartFinalWrite(cmcEeprom& copy)
{
    cloneMan_->SetImageSize(copy.Size());
    cloneRanges_ = CloneRanges(mergedWrite_ ? CloneRangeKind::MergedWrite
                               : makerMode  ? CloneRangeKind::Read
                                            : CloneRangeKind::DirectWrite);
    NormalizeImage(copy);
    PrepareImage(copy);
    const bool blocks = InformationByte(34) == kRevisionWithBlocks;
    bool blocksWritten = !blocks || WriteProgramBlocks(copy);
    if (mergedWrite_) {
        mergedWrite_ = false;
        const int own = std::min({kRadioOwnBytes, readBack_.Size(), copy.Size()});
        copy.WriteBlock(0, readBack_.Data(), own);
        blocksWritten = blocksWritten && (!blocks || WriteProgramBlocks(copy));
    }
    if (!blocksWritten) {
        // A radio that needs the blocks never gets an image without them.
        platform::MessageBoxes().Show(blocks_.ErrorText().empty() ? "The program blocks cannot be written." : blocks_.ErrorText(),
                                      TextTable().GetLine("GI_Sys_AppTitle", 0), platform::MB_OK | platform::MB_ICONERROR);
        EndCloneWrite();
        return;
    }
    cloneMan_->StartWrite(copy, cloneRanges_, [this](void*, dst_CDrv_Result* done) { OnCloneWriteDone(done); }, this);
}

void indMain::OnPreWriteDone(dst_CDrv_Result* result)
{
    cloneRanges_.clear();
    ContinueCloneWrite(result);
}

void indMain::OnMergeReadDone(dst_CDrv_Result* result)
{
    cloneRanges_.clear();
    // The skipped signature test was for this read alone, whatever came of it.
    skipSignature = 0;
    if (result->result == dst_CDrv_Result::kOk)
        readBack_.Assign(result->image);
    ContinueCloneWrite(result);
}

bool indMain::RefusePlaceholderBlocks()
{
    // Asked after every exchange, before anything is written: the answer that counts is that of
    // the radio on the cable now.
    if (InformationByte(34) != kRevisionWithBlocks || !blocks_.IsPlaceholder(ModelType()))
        return false;
    cmcGTex& table = TextTable();
    const std::string file = ProgramBlocks::FileName(ModelType());
    platform::MessageBoxes().Show(FormatText(table.GetBlock("GI_AppMess_CloneErr_PlaceholderBlocks"), {file}),
                                  table.GetLine("GI_Sys_AppTitle", 0), platform::MB_OK | platform::MB_ICONERROR);
    return true;
}

bool indMain::WriteProgramBlocks(cmcEeprom& image)
{
    return blocks_.Apply(image, ModelType());
}
