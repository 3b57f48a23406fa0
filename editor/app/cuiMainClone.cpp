// The clone commands of the application object: Clone Read, Clone Write (the base form, for a
// main object without write phases of its own), Clone Info, and the judges of the radio's
// answers. Each command is a chain of clone-manager operations; a failed operation has shown
// its clone error box before its completion runs, so the chains end without another message.
#include "core/cmcContext.h"
#include "core/cmcEvMan.h"
#include "core/cmcGTex.h"
#include "core/datCh.h"
#include "editor/app/KlonraGlobals.h"
#include "editor/app/cuiMain.h"
#include "editor/clone/indCloneMan.h"
#include "editor/sheets/cuiInformation.h"

#include <QDialog>
#include <QPushButton>
#include "platform/MessageBoxService.h"
#include "platform/widgets/QtImageList.h"

namespace {

constexpr std::size_t kInformationSize = 52;
constexpr int kRequiredInfoByte35 = 2;

void Send(int type)
{
    if (cmcEvMan* bus = EventBus())
        bus->Send(type, 0, 0);
}

} // namespace

int cuiMain::ShowTextBox(const std::string& key, unsigned int style)
{
    cmcGTex& table = TextTable();
    return platform::MessageBoxes().Show(table.GetBlock(key), table.GetLine("GI_Sys_AppTitle", 0), style);
}

int cuiMain::InformationByte(int n) const
{
    return n >= 0 && static_cast<std::size_t>(n) < lastInformation_.size() ? lastInformation_[static_cast<std::size_t>(n)] : 0;
}

bool cuiMain::AcceptMapRevision(void*, int revision)
{
    return revision == 2;
}

// ---- Answers --------------------------------------------------------------------------------

void cuiMain::OnInfoAnswer(dst_CDrv_Result* result)
{
    if (result->result != dst_CDrv_Result::kOk)
        return;
    if (result->value1 != modelCode_) {
        result->result = dst_CDrv_Result::kWrongRadio;
        return;
    }
    infoValue1_ = result->value1;
    infoValue2_ = result->value2;
    if (result->infoData.Length() != static_cast<int>(kInformationSize)) {
        result->result = dst_CDrv_Result::kWrongRadio;
        return;
    }
    lastInformation_.assign(result->infoData.Data(), result->infoData.Data() + kInformationSize);
    if (InformationByte(35) != kRequiredInfoByte35)
        result->result = dst_CDrv_Result::kInfoByte35;
}

void cuiMain::OnReadAnswer(dst_CDrv_Result* result)
{
    if (result->result != dst_CDrv_Result::kOk)
        return;
    if (CheckImage(result->image, true) != 0)
        result->result = dst_CDrv_Result::kImageRefused;
    else if (CheckNewerImage(result->image) != 0)
        result->result = dst_CDrv_Result::kImageNewer;
}

// ---- Clone Read -----------------------------------------------------------------------------

void cuiMain::CloneRead()
{
    // The question ends an edit still open in a cell first, so it asks about every change.
    if (ConfirmSaveChanges(false) == platform::IDCANCEL)
        return;
    if (cloneMan_->IsBusy())
        return;
    cloneMan_->SetIds(modelCode_, 0);
    cloneMan_->StartInfo([this](void*, dst_CDrv_Result* result) { OnCloneInfoForRead(result); }, this);
}

void cuiMain::OnCloneInfoForRead(dst_CDrv_Result* result)
{
    if (result->result != dst_CDrv_Result::kOk || cloneMan_->IsBusy())
        return;
    cloneRanges_ = CloneRanges(1);
    cloneMan_->SetImageSize(working_.Size());
    cloneMan_->StartRead(cloneRanges_, [this](void*, dst_CDrv_Result* done) { OnCloneReadDone(done); }, this);
}

void cuiMain::OnCloneReadDone(dst_CDrv_Result* result)
{
    cloneRanges_.clear();
    if (result->result != dst_CDrv_Result::kOk)
        return;
    SetWorkingImage(result->image);
    ImageLoaded(working_);
    MarkModified();
    SetFileName({});
    CloseSheet(); // the heartbeat opens it again on the new image
    Send(EvImageReplaced);
}

// ---- Clone Write (base form) ----------------------------------------------------------------

void cuiMain::StartCloneWrite()
{
    Send(EvEndEditing);
    if (cloneMan_->IsBusy())
        return;
    cloneMan_->SetIds(modelCode_, 0);
    cloneMan_->StartInfo([this](void*, dst_CDrv_Result* result) { ContinueCloneWrite(result); }, this);
}

void cuiMain::ContinueCloneWrite(dst_CDrv_Result* result)
{
    if (result->result != dst_CDrv_Result::kOk || cloneMan_->IsBusy())
        return;
    cloneMan_->SetImageSize(working_.Size());
    PrepareImage(working_);
    cloneRanges_ = CloneRanges(makerMode ? 1 : 0);
    cloneMan_->StartWrite(working_, cloneRanges_, [this](void*, dst_CDrv_Result* done) { OnCloneWriteDone(done); },
                          this);
}

void cuiMain::OnCloneWriteDone(dst_CDrv_Result* result)
{
    cloneRanges_.clear();
    // Whatever the result, the write chain ends here: a signature test skipped for a read-back
    // must not carry over to the next image offered.
    skipSignature = 0;
    if (result->result != dst_CDrv_Result::kOk)
        return;
    CloseSheet();
    ShowTextBox("GI_Mess_CloneWrite_Succeeded", platform::MB_OK | platform::MB_ICONINFORMATION);
}

bool cuiMain::CloneWriteDataCheck()
{
    int errors = 0;
    CheckWarnings(&errors);
    if (errors > 0) {
        ShowTextBox("GI_Mess_DataError", platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    cmcEeprom copy;
    copy.Assign(working_);
    NormalizeImage(copy);
    datCh channel(ImageSpan(copy.Data(), static_cast<std::size_t>(copy.Size())));
    const int kind = ModelType() == 1 ? datCh::kKindMchPmr : datCh::kKindMchLmr;
    bool inUse = false;
    for (int n = datCh::FirstIndex(kind); n <= datCh::LastIndex(kind) && !inUse; ++n) {
        channel.Load(kind, n);
        inUse = channel.IsInUse();
    }
    if (!inUse) {
        ShowTextBox("GI_AppMess_CloneErr_NoActualCh", platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    return true;
}

// ---- Clone Info -----------------------------------------------------------------------------

void cuiMain::CloneInfo()
{
    if (cloneMan_->IsBusy())
        return;
    cloneMan_->SetIds(modelCode_, 0);
    cloneMan_->StartInfo([this](void*, dst_CDrv_Result* result) { OnCloneInfoDone(result); }, this);
}

void cuiMain::OnCloneInfoDone(dst_CDrv_Result* result)
{
    // Only a whole, accepted answer is shown: a refused one may have left the data of an
    // earlier answer behind.
    if (result->result != dst_CDrv_Result::kOk)
        return;
    new cuiInformation(form_, TextTable().GetLine("GI_Sys_AppTitle", 0), Context(), "GI_Sheet_CloneInfo",
                       std::make_shared<platform::QtImageList>(treeImages_));
}
