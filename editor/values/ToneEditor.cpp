/*
 * Edits one tone of a receive and transmit pair that may be off, a numbered tone or a digital
 * code. Edit sets the alignment and handles the link between the two tones; EditOne changes a
 * single one. There the key or pop-up choice goes first, typed text is tried only if that did
 * nothing, then the fields are brought into one consistent form, and last the text is shown. The
 * reopened flag and the answer kOpenEditor hold back that last step, so that the editor's text
 * isn't overwritten there.
 */
#include "editor/values/ToneEditor.h"

#include "core/CellIdNames.h"
#include "core/TextRoutines.h"
#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "core/cmcFCache.h"
#include "core/cmcGTex.h"
#include "editor/values/EditorProtocol.h"
#include "editor/values/ListEditor.h"
#include "editor/values/ValueEditorHost.h"

#include <cstdio>
#include <vector>

namespace klonra {

namespace {

constexpr std::string_view kToneList = "GI_Sheet_Sel_Mch_CTone";
constexpr std::string_view kToneTexts = "GI_AppItem_Ctcss";
// These are list values, not tone numbers. 52 may stand in tone.tone until EditOne turns it into a
// cleared kToneOn flag; 53 is handled before the value is stored.
constexpr int kOffValue = 52;
constexpr int kDigitalValue = 53;

bool IsOn(const datCh::Tone& tone)
{
    return (tone.flags & datCh::kToneOn) != 0;
}

bool IsDigital(const datCh::Tone& tone)
{
    return (tone.flags & datCh::kToneDigital) != 0;
}

bool IsOctal(char c)
{
    return c >= '0' && c <= '7';
}

std::vector<std::string> ToneTexts(cmcGTex& texts)
{
    std::vector<std::string> items;
    const std::string block = texts.GetBlock(kToneTexts);
    // The position of a text is its tone number, so empty items must keep their place.
    for (int n = 0;; ++n) {
        const auto item = SplitFieldAny(block, ",\n", n);
        if (!item)
            break;
        std::string text = *item;
        items.push_back(TrimBlanks(text));
    }
    return items;
}

void ReopenEditor(cmcCellCapsule& capsule, const datCh::Tone& tone)
{
    // The code text is put in the capsule before the callback runs, so the reopened editor can
    // start from it.
    EditorProtocol::Show(capsule, ToneEditor::DigitalText(tone));
    if (capsule.reopenCallback != nullptr)
        capsule.reopenCallback(capsule.reopenData, capsule, 0);
}

} // namespace

std::string ToneEditor::DigitalText(const datCh::Tone& tone)
{
    char buffer[16];
    // Three bits make an octal digit: 492 is 7 * 64 + 5 * 8 + 4 and shows as 754.
    std::snprintf(buffer, sizeof buffer, "%d%d%d%c", tone.code >> 6 & 7, tone.code >> 3 & 7, tone.code & 7,
                  (tone.flags & datCh::kToneInverted) != 0 ? 'i' : 'N');
    return buffer;
}

std::optional<datCh::Tone> ToneEditor::Parse(ValueEditorHost& host, std::string_view typed)
{
    const std::string text = EditorProtocol::UpperCased(EditorProtocol::Trimmed(std::string(typed)));
    // Codes are tried before tone texts, so three octal digits are read as a code even where a
    // tone text begins with them.
    if ((text.size() == 3 || text.size() == 4) && IsOctal(text[0]) && IsOctal(text[1]) && IsOctal(text[2]) &&
        (text.size() == 3 || text[3] == 'I' || text[3] == 'N')) {
        datCh::Tone tone;
        tone.flags = datCh::kToneOn | datCh::kToneDigital;
        if (text.size() == 4 && text[3] == 'I')
            tone.flags |= datCh::kToneInverted;
        tone.code = static_cast<std::uint16_t>((text[0] - '0') * 64 + (text[1] - '0') * 8 + (text[2] - '0'));
        return tone;
    }
    const std::vector<std::string> items = ToneTexts(host.Texts());
    int matches = 0;
    int firstMatch = -1;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (EditorProtocol::UpperCased(items[i]).starts_with(text)) {
            if (matches++ == 0)
                firstMatch = static_cast<int>(i);
        }
    }
    // A single character that fits several texts is too vague and names nothing; two or more take
    // the first fit.
    if (matches == 1 || (matches > 1 && text.size() >= 2)) {
        datCh::Tone tone;
        tone.tone = static_cast<std::uint16_t>(firstMatch);
        return tone;
    }
    return std::nullopt;
}

EditResult ToneEditor::EditOne(ValueEditorHost& host, cmcCellCapsule& capsule, datCh::Tone& tone)
{
    EditResult result;
    bool reopened = false;
    const int key = EditorProtocol::ActingKey(capsule);
    const bool stepKey = key == EditorProtocol::kSpace || key == EditorProtocol::kBackspace;
    const cmcCellObj* choice = EditorProtocol::PopupChoice(capsule);

    if (stepKey && IsOn(tone) && IsDigital(tone)) {
        // Here the step keys don't walk the list, so a digital tone is left through a choice or
        // typed text.
        tone.flags ^= datCh::kToneInverted;
        result.changed = true;
    } else if (choice != nullptr && choice->cellId == FlexDtcs) {
        ReopenEditor(capsule, tone);
        reopened = true;
    } else {
        int value = !IsOn(tone) ? kOffValue : IsDigital(tone) ? kDigitalValue : tone.tone;
        result = ListEditor::Edit(host, capsule, value, kToneList, Flex0);
        if (result.changed && value == kDigitalValue) {
            // The digital item is no tone number: stepping goes past it, choosing it asks for
            // a code.
            if (stepKey) {
                value = ListEditor::Step(host, kToneList, Flex0, value, key == EditorProtocol::kSpace ? 1 : -1);
            } else {
                // Nothing has changed yet; the code comes as typed text in a later call.
                result.changed = false;
                ReopenEditor(capsule, tone);
                reopened = true;
            }
        }
        if (result.changed) {
            // Without this, a digital tone would skip the step below that clears the code, and
            // would still count as digital.
            tone.flags &= static_cast<std::uint8_t>(~datCh::kToneDigital);
            tone.tone = static_cast<std::uint16_t>(value);
        }
    }

    if (!result.changed && result.answer == CellAnswer::kDone && !reopened) {
        if (EditorProtocol::HasTypedText(capsule)) {
            if (const auto typed = Parse(host, capsule.inputText)) {
                tone = *typed;
                result.changed = true;
            }
        } else if (IsPrintable(key) && key != EditorProtocol::kSpace) {
            EditorProtocol::OpenEditorWithKey(capsule, result, key);
        }
    }
    if (result.changed && !IsDigital(tone)) {
        // As the record holds a tone number: no code, no inversion.
        tone.flags = tone.tone != kOffValue ? datCh::kToneOn : 0;
        tone.code = 0;
        // Turning a tone off leaves zeros in flags, code and tone alike, so two tones turned off
        // here agree in those fields when Edit compares them.
        if (tone.tone == kOffValue)
            tone.tone = 0;
    }
    if (result.answer != CellAnswer::kOpenEditor && !reopened) {
        if (IsOn(tone) && IsDigital(tone))
            EditorProtocol::Show(capsule, DigitalText(tone));
        else
            EditorProtocol::Show(capsule,
                                 host.LayoutCache().ValueText(kToneList, Flex0, IsOn(tone) ? tone.tone : kOffValue));
    }
    return result;
}

EditResult ToneEditor::Edit(ValueEditorHost& host, cmcCellCapsule& capsule, datCh::Tone& receive, datCh::Tone& transmit,
                            bool editTransmit)
{
    EditorProtocol::Align(capsule, cmcCellObj::kAlignRight);
    if (!editTransmit) {
        // Taken before EditOne changes receive; afterwards the two would differ and transmit would
        // not follow.
        const bool follow = transmit == receive;
        const EditResult result = EditOne(host, capsule, receive);
        if (result.changed && follow)
            transmit = receive;
        return result;
    }
    const EditResult result = EditOne(host, capsule, transmit);
    // Two tones that are both off keep the off text.
    if (result.answer != CellAnswer::kOpenEditor && IsOn(transmit) && transmit == receive) {
        EditorProtocol::Show(capsule, "<-");
        EditorProtocol::Align(capsule, cmcCellObj::kAlignCentre);
    }
    return result;
}

} // namespace klonra
