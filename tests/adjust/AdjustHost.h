#pragma once
#include "adjust/CloneErrMessage.h"
#include "adjust/Common.h"
#include "adjust/SequenceHost.h"
#include "adjust/clsCmcQcl3Sequence.h"
#include "adjust/frmComHost.h"

#include <string>
#include <vector>

namespace adjusttest {

using namespace adj;

// Stands in for the main window: runs the sequencer on each tick (twice while an operation
// runs) and, on an error, resets everything and shows the message, recording its text.
class Host final : public frmComHost, public SequenceHost {
public:
    clsCmcQcl3Sequence* sequence = nullptr;
    std::vector<std::string> messages;

    void task() override
    {
        sequence->task();
        if (sequence->OpRunning())
            sequence->task();
    }
    void MsgBoxCloneErr() override { MsgBoxCloneErr(*sequence); }
    void MsgBoxCloneErr(clsCmcQcl3Sequence& seq) override
    {
        const std::string text = CloneErrMessage(seq.Form(), seq);
        seq.Reset();
        messages.push_back(text);
        MsgBoxTitled(text);
    }
    bool RigOpFunc_CheckSubNameLegal(const std::string& nameS) override { return CheckSubNameLegal(nameS); }
    void saveData(clsCmcProfileIO&) override {}
    void loadData(clsCmcProfileIO&) override {}
};

} // namespace adjusttest
