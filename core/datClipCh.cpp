#include "core/datClipCh.h"

namespace klonra {

void datClipCh::WriteOne(ImageSpan image, int kind, int index, const datCh& record)
{
    work_.SetImage(image);
    work_.Load(kind, index);
    constexpr std::uint8_t kPlaceBits = datCh::kAttrNo338 | datCh::kAttrBankFlag;
    // Merge into a copy: the clipboard keeps what was copied, for the next paste.
    datCh merged = record;
    merged.attr =
        keepAll_ ? work_.attr : static_cast<std::uint8_t>((record.attr & ~kPlaceBits) | (work_.attr & kPlaceBits));
    cmcClipCh::WriteOne(image, kind, index, merged);
}

void datClipCh::PasteKeepFlags(ImageSpan image, int kind, int start, int max)
{
    keepAll_ = true;
    Paste(image, kind, start, max);
    keepAll_ = false;
}

} // namespace klonra
