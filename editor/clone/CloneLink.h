#pragma once
#include "core/cmcRange.h"
#include "core/dst_CDrv_Result.h"

#include <functional>

namespace klonra {

class cmcEeprom;

// The clone manager as the clone commands use it: one operation with the radio at a time,
// each ending in one call of its completion, after the manager has judged the answer and
// shown the clone error box of a failed operation. The completion may start the next one.
class CloneLink {
public:
    using Completion = std::function<void(void* data, dst_CDrv_Result* result)>;

    virtual ~CloneLink() = default;

    // The model and extra codes every command carries.
    virtual void SetIds(int model, int extra) = 0;
    // The size of the image a read fills and a write sends.
    virtual void SetImageSize(int size) = 0;
    // Each is false when an operation runs, and then changes nothing.
    virtual bool StartInfo(Completion completion, void* data) = 0;
    virtual bool StartRead(cmcRangeList ranges, Completion completion, void* data) = 0;
    // noEndAck: the end frame counts one frame more and no status is awaited (pre-write).
    virtual bool StartWrite(const cmcEeprom& image, cmcRangeList ranges, Completion completion, void* data,
                            bool noEndAck) = 0;
    virtual bool IsBusy() const = 0;
};

} // namespace klonra
