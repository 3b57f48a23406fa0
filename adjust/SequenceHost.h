#pragma once
#include <string>

namespace adj {

class clsCmcQcl3Sequence;

// What the exchange sequencer asks of the adjust operations and the main window.
class SequenceHost {
public:
    virtual ~SequenceHost() = default;
    // Shows the message for the current error state; resets everything first.
    virtual void MsgBoxCloneErr(clsCmcQcl3Sequence& sequence) = 0;
    // Whether the radio's sub-model code (four hex digits) is one the adjust operations take.
    virtual bool RigOpFunc_CheckSubNameLegal(const std::string& nameS) = 0;
};

} // namespace adj
