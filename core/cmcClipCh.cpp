/*
 * Holds copies of a run of records; each record is bound to an image with SetImage before it is
 * loaded or stored.
 */
#include "core/cmcClipCh.h"

#include <algorithm>

namespace klonra {

void cmcClipCh::Clear()
{
    records_.clear();
    kind_ = 0;
    start_ = 0;
    count_ = 0;
}

void cmcClipCh::Copy(ImageSpan image, int kind, int start, int count)
{
    Clear();
    // The kind is held in eight bits, so IsKind can match only values from 1 to 255.
    kind_ = static_cast<std::uint8_t>(kind);
    start_ = start;
    count_ = std::max(count, 0);
    records_.resize(static_cast<std::size_t>(count_));
    for (int i = 0; i < count_; ++i)
        ReadOne(image, kind, start + i, records_[static_cast<std::size_t>(i)]);
}

void cmcClipCh::ReadOne(ImageSpan image, int kind, int index, datCh& record)
{
    record.SetImage(image);
    record.Load(kind, index);
}

bool cmcClipCh::IsKind(int kind) const
{
    return kind != 0 && kind == kind_;
}

void cmcClipCh::Paste(ImageSpan image, int kind, int start, int max)
{
    if (!IsKind(kind))
        return;
    // The smaller of the held count and max ends the run; a max of zero or less writes nothing.
    for (int i = 0; i < count_ && i < max; ++i)
        WriteOne(image, kind, start + i, records_[static_cast<std::size_t>(i)]);
}

void cmcClipCh::WriteOne(ImageSpan image, int kind, int index, const datCh& record)
{
    // The held record stays as it was copied; a copy of it is bound and stored.
    datCh written = record;
    written.SetImage(image);
    written.StoreAt(kind, index);
}

} // namespace klonra
