/*
 * Carries out the pop-up menu's record commands on the image. Run narrows low..high to the bank
 * for memory channels, dispatches, and decodes the current record again; the commands cut their
 * range to those limits, ask before records in use are lost, change the image and may leave a new
 * selection or jump in the capsule. Memory channels go in and out one at a time through bus
 * events, whose handlers InsertChannel and DeleteChannel shift the records and then store the
 * bank's new count; other kinds are shifted directly.
 */
#include "editor/channels/ChannelCommands.h"

#include "core/BankTable.h"
#include "core/CellIdNames.h"
#include "core/ColorFontText.h"
#include "core/cmcCellCapsule.h"
#include "core/cmcEvMan.h"
#include "core/cmcGTex.h"
#include "core/datCh.h"
#include "core/datClipCh.h"
#include "editor/channels/PushOutQuestion.h"
#include "editor/channels/RecordShift.h"
#include "editor/document/KlonraContext.h"
#include "platform/MessageBoxService.h"

#include <algorithm>
#include <cstdint>

namespace klonra {

namespace {

// An inclusive span of record indexes. Cutting 5..7 to 10..20 gives 10..7, which Empty reports and
// for which Count would be -2, so the commands that cut a range test Empty first.
struct Range {
    int first;
    int last;

    bool Empty() const { return first > last; }
    int Count() const { return last - first + 1; }
};

bool IsChannelKind(int kind)
{
    return kind == datCh::kKindMchLmr || kind == datCh::kKindMchPmr;
}

// Only bit 1 of blockSelected makes the capsule's block count; bit 2, which NewSelection sets, is
// not looked at. The result is not limited yet, so callers pass it through Cut.
Range CommandRange(const cmcCellCapsule& capsule, const datCh& record)
{
    if ((capsule.selection.blockSelected & 1) != 0)
        return {capsule.selection.lowIndex, capsule.selection.highIndex};
    return {record.index, record.index};
}

Range Cut(Range range, int low, int high)
{
    return {std::max(range.first, low), std::min(range.last, high)};
}

void NewSelection(cmcCellCapsule& capsule, Range range)
{
    capsule.selection.blockSelected = static_cast<std::uint8_t>(capsule.selection.blockSelected | 2);
    capsule.selection.lowIndex = range.first;
    capsule.selection.highIndex = range.last;
}

// A command the user called off leaves the selection to be acted on again.
void KeepSelection(cmcCellCapsule& capsule)
{
    capsule.selection.blockSelected =
        static_cast<std::uint8_t>(capsule.selection.blockSelected | cmcCellCapsule::Selection::kKept);
}

void JumpTo(cmcCellCapsule& capsule, int index)
{
    capsule.request.jump = 1;
    capsule.request.index = index;
}

void Send(cmcEvMan* bus, int type, std::intptr_t pointer = 0, std::intptr_t integer = 0)
{
    if (bus != nullptr)
        bus->Send(static_cast<std::uint8_t>(type), pointer, integer);
}

void Post(cmcEvMan* bus, int type, std::intptr_t integer = 0)
{
    if (bus != nullptr)
        bus->Post(static_cast<std::uint8_t>(type), 0, integer);
}

void Status(const KlonraContext& context, const char* key, bool post = false)
{
    cmcEvMan* bus = context.Bus();
    if (bus == nullptr)
        return;
    const std::string text = context.Texts().GetLine(key, 0);
    if (post)
        bus->PostText(EvStatusMessage, clWindowText, clBtnFace, text);
    else
        bus->SendText(EvStatusMessage, clWindowText, clBtnFace, text);
}

// Any answer but OK counts as a refusal.
bool Confirm(const KlonraContext& context, const char* key)
{
    return ShowTitledBlock(context, key, platform::MB_OKCANCEL | platform::MB_ICONWARNING) == platform::IDOK;
}

void ErrorBox(const KlonraContext& context, const char* key)
{
    ShowTitledBox(context, context.Texts().GetLine(key, 0), platform::MB_OK | platform::MB_ICONERROR);
}

int TotalChannels(ImageSpan image)
{
    int total = 0;
    for (int b = 0; b < kBankCount; ++b)
        total += GetBankChCount(image, b);
    return total;
}

} // namespace

// The clipboard is held by reference, so it must outlive the object, and what one object copies
// another can paste.
ChannelCommands::ChannelCommands(const KlonraContext& context, ImageSpan image, ImageSpan initial, datClipCh& clipboard)
    : context_(context), image_(image), initial_(initial), clipboard_(clipboard)
{
}

void ChannelCommands::Run(int command, cmcCellCapsule& capsule, datCh& record, int low, int high, int bank)
{
    if (IsChannelKind(record.kind)) {
        // An empty bank's row, and the row behind a bank's last channel, hold no channel of it.
        const int first = BankFirstChannelOf(image_, bank);
        // A bank that starts at 20 with 5 channels limits the command to 20..24. With no channels,
        // high falls to 19, below low, and the cut ranges come out empty; Insert alone reaches one
        // row further.
        low = std::max(low, first);
        high = std::min(high, first + GetBankChCount(image_, bank) - 1);
    }
    switch (command) {
    case CL_PMenu_Copy:
        Copy(capsule, record, low, high);
        break;
    case CL_PMenu_Paste:
        Paste(capsule, record, low, high);
        break;
    case CL_PMenu_CarryUp:
        Carry(capsule, record, low, high, -1);
        break;
    case CL_PMenu_CarryDown:
        Carry(capsule, record, low, high, 1);
        break;
    case CL_PMenu_Clear:
        Clear(capsule, record, low, high);
        break;
    case CL_PMenu_Delete:
        Delete(capsule, record, low, high, bank);
        break;
    case CL_PMenu_Insert:
        Insert(capsule, record, low, high, bank);
        break;
    default:
        break;
    }
    // The commands write to the image and not to the caller's decoded record, so it is read back
    // here whichever command ran.
    record.Reload();
}

void ChannelCommands::Copy(cmcCellCapsule& capsule, const datCh& record, int low, int high)
{
    // The current row itself must hold a record: on the row behind a bank's last channel nothing
    // is copied, even with a block selected.
    if (record.index < low || record.index > high)
        return;
    const Range range = Cut(CommandRange(capsule, record), low, high);
    if (range.Empty())
        return;
    clipboard_.Copy(image_, record.kind, range.first, range.Count());
    NewSelection(capsule, range);
    Status(context_, "GI_AppMess_S_Copy");
}

void ChannelCommands::Paste(cmcCellCapsule& capsule, const datCh& record, int low, int high)
{
    const int kind = record.kind;
    const int at = record.index;
    if (at < low || at > high || !clipboard_.IsKind(kind))
        return;
    // The paste starts at the current row and is cut at high: 5 records on the clipboard at row 10
    // with high 12 give 10..12, and the last two are left out. The test above ensures at least one
    // row, and a selected block plays no part.
    const Range range{at, at + std::min(clipboard_.Count(), high - at + 1) - 1};
    if (!RecordShift::AllEmpty(image_, kind, range.first, range.last) &&
        !Confirm(context_, "GI_AppMess_Conv_Overwrite"))
        return;
    clipboard_.PasteKeepFlags(image_, kind, at, range.Count());
    if (range.Count() == 1)
        Post(context_.Bus(), EvRedrawIndex, at);
    else
        Post(context_.Bus(), EvRedrawAll);
    NewSelection(capsule, range);
    Status(context_, "GI_AppMess_S_Paste");
}

// Swaps the range with the one record next to it. Carrying 3..5 down puts record 6 at 3 and the
// block at 4..6; carrying it up puts record 2 at 5 and the block at 2..4.
void ChannelCommands::Carry(cmcCellCapsule& capsule, const datCh& record, int low, int high, int step)
{
    const Range range = Cut(CommandRange(capsule, record), low, high);
    // The neighbour must lie inside low..high too, so a range that touches the limit in the
    // direction of the step stays where it is.
    if (range.Empty() || (step > 0 ? range.last >= high : range.first <= low))
        return;
    const int kind = record.kind;
    const int neighbour = step > 0 ? range.last + 1 : range.first - 1;
    // Plain pastes: the byte-338 mark and the bank flag stay with the places, the marks of
    // bytes 328-330 go with their records.
    datClipCh block;
    datClipCh other;
    // Both copies are taken before either paste, because the block's new place covers the
    // neighbour's old one. Local clipboards leave the user's own copied records alone.
    block.Copy(image_, kind, range.first, range.Count());
    other.Copy(image_, kind, neighbour, 1);
    block.Paste(image_, kind, range.first + step, range.Count());
    other.Paste(image_, kind, step > 0 ? range.first : range.last, 1);
    NewSelection(capsule, {range.first + step, range.last + step});
    // The neighbour's old index is now the leading end of the moved block, 6 in the case of 3..5
    // carried down.
    JumpTo(capsule, neighbour);
}

void ChannelCommands::Clear(cmcCellCapsule& capsule, const datCh& record, int low, int high)
{
    const int kind = record.kind;
    if (!KindIsEditable(kind))
        return;
    const Range range = Cut(CommandRange(capsule, record), low, high);
    if (range.Empty() || !Confirm(context_, "GI_AppMess_Conv_Clear"))
        return;
    int changes = 0;
    // Each record is replaced by the one at the same index in the initial image, so nothing moves
    // and the bank counts stay as they are.
    for (int i = range.first; i <= range.last; ++i)
        RecordShift::CopyKeepingAttributes(image_, initial_, kind, i, changes);
    for (int i = range.first; i <= range.last; ++i)
        Post(context_.Bus(), EvRedrawIndex, i);
    Status(context_, "GI_AppMess_S_Clear");
}

void ChannelCommands::Delete(cmcCellCapsule& capsule, const datCh& record, int low, int high, int bank)
{
    const int kind = record.kind;
    if (!KindIsEditable(kind))
        return;
    // The current row is one end of the range: the range is what goes.
    const Range range = Cut(CommandRange(capsule, record), low, high);
    if (range.Empty())
        return;
    if (!RecordShift::AllEmpty(image_, kind, range.first, range.last) && !Confirm(context_, "GI_AppMess_Conv_Delete"))
        return;
    datCh probe(image_);
    bool named = false;
    bool marked = false;
    // The whole range is looked through before anything is removed: a single record with a
    // byte-329 or byte-330 mark keeps every record of the range in place.
    for (int i = range.first; i <= range.last; ++i) {
        probe.Load(kind, i);
        named = named || (probe.attr & (datCh::kAttrByte329 | datCh::kAttrByte330)) != 0;
        marked = marked || (probe.attr & datCh::kAttrByte328) != 0;
    }
    if (named) {
        ErrorBox(context_, "GI_AppMess_ChErr_DelPrio");
    } else {
        if (marked) {
            // The channel the byte-328 mark names goes: the mark is switched off.
            probe.Load(kind, range.last);
            probe.attr = static_cast<std::uint8_t>(probe.attr | datCh::kAttrNo338);
            probe.Store();
        }
        // Each removal moves the records behind it up, so the same index is used every time:
        // deleting 4..6 removes index 4 three times. Stepping the index would skip records.
        for (int n = 0; n < range.Count(); ++n) {
            if (IsChannelKind(kind))
                Send(context_.Bus(), EvDeleteChannel, bank, range.first);
            else
                ShiftRecords(kind, range.first, high, false);
        }
    }
    capsule.selection.blockSelected = static_cast<std::uint8_t>(capsule.selection.blockSelected & ~2);
    JumpTo(capsule, range.first);
    Post(context_.Bus(), EvRedrawAll);
    Status(context_, "GI_AppMess_S_Delete", true);
}

void ChannelCommands::Insert(cmcCellCapsule& capsule, const datCh& record, int low, int high, int bank)
{
    const int kind = record.kind;
    if (!KindIsEditable(kind))
        return;
    const bool channels = IsChannelKind(kind);
    // A bank also grows at the row behind its last channel.
    const Range range =
        Cut(CommandRange(capsule, record), low, channels ? std::min(high + 1, kChannelCount - 1) : high);
    if (range.Empty())
        return;
    // The banks' room bounds how many of the range go in; the channels those push out of the
    // 128 are the user's to give up.
    const int inserts = channels ? std::min(range.Count(), std::max(kChannelCount - TotalChannels(image_), 0)) : 0;
    // With 126 channels in the banks and a block of 5, inserts is 2: the question covers two, and
    // the loop below sends two inserts and stops with the overflow box at the third. Other kinds
    // have 0 here and are never asked about.
    if (inserts > 0 && !AgreesToPushOut(context_, image_, kind, range.first, inserts)) {
        KeepSelection(capsule);
        return;
    }
    for (int n = 0; n < range.Count(); ++n) {
        if (!channels) {
            ShiftRecords(kind, range.first, high, true);
        } else if (TotalChannels(image_) < kChannelCount) {
            // The total is counted anew in each round because InsertChannel raises the bank's
            // count. The event carries the bank in its pointer argument and the channel in its
            // integer one.
            Send(context_.Bus(), EvInsertChannel, bank, range.first);
        } else {
            ErrorBox(context_, "GI_AppMess_ChErr_Overflow");
            break;
        }
    }
    if (!channels)
        Post(context_.Bus(), EvRedrawAll); // no bank sheet rows to add
    NewSelection(capsule, range);
    Status(context_, "GI_AppMess_S_Insert");
}

// The shift takes an exclusive end, hence high + 1; records behind high are not part of it. Blank
// records come from the initial image.
void ChannelCommands::ShiftRecords(int kind, int index, int high, bool insert)
{
    int changes = 0;
    if (insert)
        RecordShift::ShiftDown(image_, initial_, kind, index, high + 1, changes);
    else
        RecordShift::ShiftUp(image_, initial_, kind, index, high + 1, changes);
}

bool ChannelCommands::InsertChannel(cmcEvMan* bus, ImageSpan image, ImageSpan initial, int kind, int bank, int channel)
{
    if (!IsChannelKind(kind) || !IsBankIndex(bank))
        return false;
    const int first = BankFirstChannelOf(image, bank);
    const int count = GetBankChCount(image, bank);
    // Channel 127 falls off the end: only while no bank holds it.
    if (channel < first || channel > first + count || TotalChannels(image) >= kChannelCount)
        return false;
    int changes = 0;
    // The shift runs to the end of all 128 channels and not to the bank's end, since the channels
    // of other banks may lie behind this one and have to move along.
    RecordShift::ShiftDown(image, initial, kind, channel, kChannelCount, changes);
    // The count is stored before the events go out, so a handler that reads it finds the new size.
    SetBankChCount(image, bank, static_cast<std::uint16_t>(count + 1));
    Send(bus, EvAddBankRow);
    Send(bus, EvRefreshBankTitle);
    return true;
}

bool ChannelCommands::DeleteChannel(cmcEvMan* bus, ImageSpan image, ImageSpan initial, int kind, int bank, int channel)
{
    if (!IsChannelKind(kind) || !IsBankIndex(bank))
        return false;
    const int first = BankFirstChannelOf(image, bank);
    const int count = GetBankChCount(image, bank);
    // Unlike an insert, a delete refuses the row just behind the last channel. For an empty bank
    // this refuses every channel, so the count below cannot drop under 0 and wrap.
    if (channel < first || channel >= first + count || channel >= kChannelCount)
        return false;
    int changes = 0;
    RecordShift::ShiftUp(image, initial, kind, channel, kChannelCount, changes);
    SetBankChCount(image, bank, static_cast<std::uint16_t>(count - 1));
    Send(bus, EvRemoveBankRow);
    Send(bus, EvRefreshBankTitle);
    // Everything from the removed channel on has moved up one place, so the redraw starts there;
    // lower indexes show what they did before.
    Send(bus, EvRedrawIndexAtLeast, 0, channel);
    return true;
}

} // namespace klonra
