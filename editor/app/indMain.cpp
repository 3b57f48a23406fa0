#include "editor/app/indMain.h"

#include "core/cmcContext.h"
#include "core/cmcEvMan.h"
#include "core/TextFormat.h"
#include "core/TextRoutines.h"
#include "core/cmcGTex.h"
#include "editor/app/cuiTree.h"
#include "platform/QtText.h"

#include <QTreeWidgetItem>


indMain::indMain() : cuiMain("Klonra", kImageSize)
{
    indMain::InitModel();
    if (cmcEvMan* bus = EventBus())
        bus->AddListener(&indMain::OnEvent, this);
}

indMain::~indMain()
{
    if (cmcEvMan* bus = EventBus())
        bus->RemoveListener(&indMain::OnEvent, this);
}

void indMain::InitModel()
{
    cuiMain::InitModel();
    lastCloneAddress_ = kLastCloneAddress;
    modelCode_ = kModelCode;
    extraCode_ = kExtraCode;
}

void indMain::BuildTree()
{
    cuiMain::BuildTree();
    if (tree_ == nullptr || tree_->TopLevelCount() == 0)
        return;
    QTreeWidgetItem* root = tree_->TopLevel(0);
    const std::string model = TextTable().GetLine("GI_AppInd_Model", ModelType());
    // The root's text names where the model goes ("%s").
    root->setText(0, platform::ToQString(FormatText(platform::FromQString(root->text(0)), {model})));
}

int indMain::CheckNewerImage(const cmcEeprom& image)
{
    const int lockout = LeadingDecimal(TextTable().GetLine("GI_Sys_LockoutNewerData", 0));
    return lockout != 0 && image.GetByte(5941) > 6 ? 1 : 0;
}

std::vector<cmcRange> indMain::CloneRanges(int kind)
{
    switch (kind) {
    case 0:
        return {{256, 7679}, {1, 0}};
    case 4:
        return {{256, 7679}, {96, 127}, {0, 15}, {1, 0}};
    case 5:
        return {{336, 351}, {1, 0}};
    case 6:
        return {{256, 335}, {352, 7679}, {336, 351}, {1, 0}};
    default:
        return {{0, 7679}, {1, 0}};
    }
}

void indMain::OnEvent(void*, const cmcEvent&) {}
