#pragma once
#include "core/cmcClipCh.h"

namespace klonra {

// The editor's channel clipboard: a pasted record keeps the attribute bits of the record it
// replaces that belong to its place (the byte-338 mark and the bank flag), or with
// PasteKeepFlags the target's whole attribute byte.
class datClipCh : public cmcClipCh {
public:
    void WriteOne(ImageSpan image, int kind, int index, const datCh& record) override;
    void PasteKeepFlags(ImageSpan image, int kind, int start, int max);

private:
    bool keepAll_ = false;
    datCh work_; // reads the target record
};

} // namespace klonra
