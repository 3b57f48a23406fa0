#include "editor/channels/PushOutQuestion.h"

#include "core/BankTable.h"
#include "core/TextFormat.h"
#include "core/cmcGTex.h"
#include "core/datCh.h"
#include "editor/channels/RecordShift.h"
#include "editor/document/KlonraContext.h"
#include "editor/values/FrequencyEditor.h"
#include "platform/MessageBoxService.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace klonra {

namespace {

// Lines of GI_AppMess_Conv_PushOut.
enum QuestionLine : int {
    kHeading = 0,
    kChannelLine = 1, // "%d" the channel's number (1..128), "%s" its receive frequency in MHz
    kMoreLine = 2,    // "%d" how many more are lost
    kQuestion = 3,
};

// A long list would hide the question: the channels named one per line up to this many.
constexpr std::size_t kNamedAtMost = 5;

std::string Question(cmcGTex& table, ImageSpan image, int kind, const std::vector<int>& lost)
{
    const std::size_t named = lost.size() <= kNamedAtMost ? lost.size() : kNamedAtMost - 1;
    std::string text = table.GetLine("GI_AppMess_Conv_PushOut", kHeading) + "\n";
    datCh record(image);
    for (std::size_t i = 0; i < named; ++i) {
        record.Load(kind, lost[i]);
        text += FormatText(table.GetLine("GI_AppMess_Conv_PushOut", kChannelLine),
                           {std::int64_t{lost[i] + 1}, FrequencyEditor::Text(record.rxFreq)}) +
                "\n";
    }
    if (named < lost.size())
        text += FormatText(table.GetLine("GI_AppMess_Conv_PushOut", kMoreLine),
                           {static_cast<std::int64_t>(lost.size() - named)}) +
                "\n";
    return text + table.GetLine("GI_AppMess_Conv_PushOut", kQuestion);
}

} // namespace

bool AgreesToPushOut(const KlonraContext& context, ImageSpan image, int kind, int index, int inserts)
{
    const std::vector<int> lost = RecordShift::PushedOut(image, kind, index, inserts, kChannelCount);
    if (lost.empty())
        return true;
    const unsigned style = platform::MB_YESNO | platform::MB_ICONWARNING | platform::MB_DEFBUTTON2;
    return ShowTitledBox(context, Question(context.Texts(), image, kind, lost), style) == platform::IDYES;
}

} // namespace klonra
