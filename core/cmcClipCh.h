#pragma once
#include "core/ImageSpan.h"
#include "core/datCh.h"

#include <cstdint>
#include <vector>

namespace klonra {

// Copies of consecutive records of one kind, taken from an image and written back into an
// image at another position. A paste leaves the contents in place, so they can be pasted
// again.
class cmcClipCh {
public:
    cmcClipCh() = default;
    virtual ~cmcClipCh() = default;
    cmcClipCh(const cmcClipCh&) = delete;
    cmcClipCh& operator=(const cmcClipCh&) = delete;

    virtual void Clear();
    virtual void Copy(ImageSpan image, int kind, int start, int count);
    virtual void ReadOne(ImageSpan image, int kind, int index, datCh& record);
    // Kind not 0 and the held kind.
    virtual bool IsKind(int kind) const;
    // Writes the held records from start on, at most max of them, when the kind is the held one.
    virtual void Paste(ImageSpan image, int kind, int start, int max);
    virtual void WriteOne(ImageSpan image, int kind, int index, const datCh& record);

    int Kind() const { return kind_; }
    int Start() const { return start_; }
    int Count() const { return count_; }
    const std::vector<datCh>& Records() const { return records_; }

private:
    std::vector<datCh> records_;
    std::uint8_t kind_ = 0;
    int start_ = 0;
    int count_ = 0;
};

} // namespace klonra
