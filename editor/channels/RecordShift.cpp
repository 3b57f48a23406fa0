/*
 * Moves whole records within an image for an insert or a delete: contents travel, while the bank
 * flag stays with the place. Both shifts move records one by one, then fill the freed place
 * through CopyKeepingAttributes, so they set both change bits. PushedOut and AllEmpty only load
 * records.
 */
#include "editor/channels/RecordShift.h"

#include "core/datCh.h"

#include <algorithm>

namespace klonra {

namespace RecordShift {

namespace {

// The record of `from` stored at `to`, with the bank flag of the place it lands on.
void MoveKeepingBankFlag(ImageSpan image, int kind, int from, int to)
{
    datCh target(image);
    // Loaded before StoreAt overwrites this place, or its own bank flag would be lost.
    target.Load(kind, to);
    datCh moved(image);
    moved.Load(kind, from);
    moved.attr = static_cast<std::uint8_t>((moved.attr & ~datCh::kAttrBankFlag) | (target.attr & datCh::kAttrBankFlag));
    moved.StoreAt(kind, to);
}

} // namespace

void CopyKeepingAttributes(ImageSpan target, ImageSpan source, int kind, int index, int& changes)
{
    datCh kept(target);
    kept.Load(kind, index);
    datCh record(source);
    record.Load(kind, index);
    record.SetImage(target);
    record.attr = kept.attr;
    record.StoreAt(kind, index);
    changes |= kRecordCopied;
}

void ShiftUp(ImageSpan image, ImageSpan initial, int kind, int index, int count, int& changes)
{
    if (index < 0 || index >= count)
        return;
    // Ascending, so each record is read before it is overwritten: with index 1 and count 4, 2 goes
    // to 1 and 3 to 2, then 3 is reset.
    for (int i = index; i < count - 1; ++i)
        MoveKeepingBankFlag(image, kind, i + 1, i);
    CopyKeepingAttributes(image, initial, kind, count - 1, changes);
    changes |= kRecordsShifted;
}

void ShiftDown(ImageSpan image, ImageSpan initial, int kind, int index, int count, int& changes)
{
    if (index < 0 || index >= count)
        return;
    // Descending, because ascending would copy the record at index into every place behind it.
    for (int i = count - 1; i > index; --i)
        MoveKeepingBankFlag(image, kind, i - 1, i);
    CopyKeepingAttributes(image, initial, kind, index, changes);
    changes |= kRecordsShifted;
}

std::vector<int> PushedOut(ImageSpan image, int kind, int index, int inserts, int count)
{
    std::vector<int> lost;
    if (inserts <= 0)
        return lost;
    datCh record(image);
    // With count 10 and index 7, five inserts start at max(7, 5, 0) = 7.
    for (int i = std::max({index, count - inserts, 0}); i < count; ++i) {
        record.Load(kind, i);
        if (record.IsInUse())
            lost.push_back(i);
    }
    return lost;
}

bool AllEmpty(ImageSpan image, int kind, int first, int last)
{
    datCh record(image);
    for (int i = first; i <= last; ++i) {
        record.Load(kind, i);
        if (record.IsInUse())
            return false;
    }
    return true;
}

} // namespace RecordShift

} // namespace klonra
