/*
 * Edits a channel's receive or transmit frequency, typed in megahertz and stored in hertz. Parse
 * turns the text into a number and Snap moves it up to a tuning raster; if either gives nothing,
 * the channel stays as it was and its old frequency is shown again. A receive edit can also put
 * the channel in use and carry the transmit frequency along.
 */
#include "editor/values/FrequencyEditor.h"

#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "core/datCh.h"
#include "editor/values/EditorProtocol.h"
#include "editor/values/ValueHelpers.h"

#include <algorithm>
#include <cstdio>

namespace klonra {

namespace {

constexpr int kRasterStep = 625;
constexpr int kRasterSpan = 100000;
constexpr std::uint8_t kChannelInhibit = 0x01; // bit 0 of the record's inhibit bits

} // namespace

std::optional<int> FrequencyEditor::Snap(int hertz)
{
    if (hertz < 0)
        return std::nullopt;
    // Finds the place of the last digit that is not zero, at most 100000: 145012000 gives p =
    // 1000.
    int p = kRasterSpan;
    while (p > 1 && hertz % p != 0)
        p /= 10;
    // Places below p count as left open, so 145012000 may move up to 145012999 at most.
    const long long end = static_cast<long long>(hertz) + p - 1;
    // 625 divides both 2500 and 3125, so no raster point is passed over. The first one not below
    // the input wins, here 145012500; for 145001000 the next is 145002500, past the end, so there
    // is no result.
    for (long long c = hertz - hertz % kRasterSpan; c <= end; c += kRasterStep)
        if (c >= hertz && (c % 2500 == 0 || c % 3125 == 0))
            return static_cast<int>(c);
    return std::nullopt;
}

std::optional<int> FrequencyEditor::Parse(std::string_view typed)
{
    const std::string kept = KeepChars(typed, ".").substr(0, 9);
    // Adding a half makes the cast round to the nearest hertz, and the upper limit keeps the
    // number inside int.
    const double x = std::clamp(ParseDecimal(kept) * 1000000.0 + 0.5, 0.0, 799999999.5);
    const auto snapped = Snap(static_cast<int>(x));
    if (!snapped || *snapped <= 0)
        return std::nullopt;
    return std::min(*snapped, datCh::kMaxFrequency);
}

std::string FrequencyEditor::Text(int hertz)
{
    // A negative value would put a second sign after the point, so it is held at 0.
    const int held = std::clamp(hertz, 0, datCh::kMaxFrequency);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d.%06d", held / 1000000, held % 1000000);
    return buffer;
}

EditResult FrequencyEditor::Edit(cmcCellCapsule& capsule, datCh& channel, bool transmit)
{
    EditResult result;
    if (EditorProtocol::HasTypedText(capsule)) {
        if (const auto hertz = Parse(capsule.inputText)) {
            if (transmit) {
                channel.txFreq = *hertz;
            } else {
                // Both flags describe the channel before the edit, so they are read before rxFreq
                // and the in-use state change.
                const bool wasEmpty = !channel.IsInUse();
                const bool follow = channel.txFreq == channel.rxFreq;
                channel.rxFreq = *hertz;
                channel.SetInUse(true);
                if (wasEmpty) {
                    channel.txFreq = *hertz;
                    // A new channel receives at once; whether it may transmit stays as it was.
                    channel.inhibit &= static_cast<std::uint8_t>(~kChannelInhibit);
                } else if (follow) {
                    channel.txFreq = *hertz;
                }
            }
            result.changed = true;
        }
    }

    const bool empty = !channel.IsInUse();
    const std::string text = empty ? std::string() : Text(transmit ? channel.txFreq : channel.rxFreq);
    // The arrow is for display alone: text still holds the number, so opening the editor below
    // offers digits.
    if (!empty && transmit && channel.txFreq == channel.rxFreq) {
        EditorProtocol::Show(capsule, "<-");
        EditorProtocol::Align(capsule, cmcCellObj::kAlignCentre);
    } else {
        EditorProtocol::Show(capsule, text);
        EditorProtocol::Align(capsule, cmcCellObj::kAlignRight);
    }

    const int key = EditorProtocol::ActingKey(capsule);
    if (key == EditorProtocol::kSpace || key == EditorProtocol::kBackspace || key == EditorProtocol::kEnter) {
        EditorProtocol::OpenEditorSelected(capsule, result, text);
    } else if (key == '.') {
        const std::size_t point = text.find('.');
        const int caret = static_cast<int>(point == std::string::npos ? text.size() : point + 1);
        EditorProtocol::OpenEditor(capsule, result, text, caret, 0);
    } else if (key == '=' && transmit) {
        // Offers the receive frequency as text to edit; txFreq changes when that text is committed
        // and comes back as typed input.
        EditorProtocol::OpenEditorSelected(capsule, result, empty ? std::string() : Text(channel.rxFreq));
    } else if (key >= '0' && key <= '9') {
        EditorProtocol::OpenEditorWithKey(capsule, result, key);
    }
    return result;
}

} // namespace klonra
