/*
 * Finds the channels in use that an insert would push off the end, and asks about them only if
 * there are some.
 */
#include "editor/channels/PushOutQuestion.h"

#include "core/BankTable.h"
#include "core/cmcGTex.h"
#include "editor/channels/ChannelListText.h"
#include "editor/channels/RecordShift.h"
#include "editor/document/KlonraContext.h"
#include "platform/MessageBoxService.h"

#include <string>
#include <vector>

namespace klonra {

namespace {

// Lines of GI_AppMess_Conv_PushOut.
enum QuestionLine : int {
    // These values go to GetLine as line numbers, so they must match the order of the lines in the
    // text.
    kHeading = 0,
    kChannelLine = 1, // "%d" the channel's number (1..128), "%s" its receive frequency in MHz
    kMoreLine = 2,    // "%d" how many more are lost
    kQuestion = 3,
};

std::string Question(cmcGTex& table, ImageSpan image, int kind, const std::vector<int>& lost)
{
    return table.GetLine("GI_AppMess_Conv_PushOut", kHeading) + "\n" +
           ChannelListText(image, kind, lost, table.GetLine("GI_AppMess_Conv_PushOut", kChannelLine),
                           table.GetLine("GI_AppMess_Conv_PushOut", kMoreLine)) +
           table.GetLine("GI_AppMess_Conv_PushOut", kQuestion);
}

} // namespace

bool AgreesToPushOut(const KlonraContext& context, ImageSpan image, int kind, int index, int inserts)
{
    // The list has to be made before the first insert, while the image still holds the channels
    // that the box names.
    const std::vector<int> lost = RecordShift::PushedOut(image, kind, index, inserts, kChannelCount);
    if (lost.empty())
        return true;
    // No is the default button, so pressing Enter without reading gives up no channels.
    const unsigned style = platform::MB_YESNO | platform::MB_ICONWARNING | platform::MB_DEFBUTTON2;
    return ShowTitledBox(context, Question(context.Texts(), image, kind, lost), style) == platform::IDYES;
}

} // namespace klonra
