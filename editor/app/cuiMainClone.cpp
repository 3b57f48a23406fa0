// The clone side of the application object: it builds the clone manager and the clone
// commands, forwards the clone commands' names to them and answers them as their host with the
// document, the model's rules and the window.
#include "core/cmcGTex.h"
#include "editor/app/cuiMain.h"
#include "editor/clone/CloneCommands.h"
#include "editor/clone/indCloneMan.h"
#include "editor/document/KlonraContext.h"
#include "editor/sheets/cuiInformation.h"

#include <QDialog>
#include <QPushButton>
#include "platform/MessageBoxService.h"
#include "platform/widgets/QtImageList.h"

namespace klonra {

void cuiMain::SetUpCloning()
{
    cloneMan_ = std::make_unique<indCloneMan>(context_);
    clone_ = std::make_unique<CloneCommands>(context_, *cloneMan_, static_cast<CloneCommandsHost&>(*this));
    cloneMan_->SetInfoAnswerHandler([this](void*, dst_CDrv_Result* result) { OnInfoAnswer(result); }, this);
    cloneMan_->SetReadAnswerHandler([this](void*, dst_CDrv_Result* result) { OnReadAnswer(result); }, this);
}

// ---- The clone commands ---------------------------------------------------------------------

void cuiMain::CloneRead()
{
    clone_->CloneRead();
}

void cuiMain::StartCloneWrite()
{
    clone_->StartCloneWrite();
}

void cuiMain::CloneInfo()
{
    clone_->CloneInfo();
}

void cuiMain::OnInfoAnswer(dst_CDrv_Result* result)
{
    clone_->OnInfoAnswer(result);
}

void cuiMain::OnReadAnswer(dst_CDrv_Result* result)
{
    clone_->OnReadAnswer(result);
}

int cuiMain::InformationByte(int n) const
{
    return clone_->Information().Byte(n);
}

const std::vector<std::uint8_t>& cuiMain::LastInformation() const
{
    return clone_->Information().Data();
}

// ---- Their host -----------------------------------------------------------------------------

bool cuiMain::KeepChangesBeforeRead()
{
    return ConfirmSaveChanges(false) != platform::IDCANCEL;
}

void cuiMain::TakeReadImage(const cmcEeprom& image)
{
    SetWorkingImage(image);
    ImageLoaded(WorkingEeprom());
    MarkModified();
    SetFileName({});
    CloseSheet(); // the heartbeat opens it again on the new image
}

ImageVerdict cuiMain::JudgeOfferedImage(const cmcEeprom& image, bool checkSignature)
{
    return CheckImage(image, checkSignature);
}

int cuiMain::CountCellErrors()
{
    int errors = 0;
    CheckWarnings(&errors);
    return errors;
}

void cuiMain::ShowRadioInformation()
{
    cmcGTex& table = context_.Texts();
    new cuiInformation(form_, table.GetLine("GI_Sys_AppTitle", 0), context_, "GI_Sheet_CloneInfo",
                       std::make_shared<platform::QtImageList>(treeImages_));
}

} // namespace klonra
