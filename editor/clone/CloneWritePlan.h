#pragma once
#include "editor/document/CloneRangeKind.h"

namespace klonra {

// One step of a clone write: an exchange with the radio, or the user's confirmation.
enum class CloneWritePhase {
    Idle,           // no clone write runs
    FirstExchange,  // the information exchange that starts the write
    Confirmation,   // the user confirms (maker mode: after its caution) between the exchanges
    SecondExchange, // the exchange after the confirmation: the radio on the cable now
    PreWrite,       // the marked bytes, after which the radio restarts without a status
    ReadBack,       // the radio's whole image, which carries no maker signature yet
    MergedWrite,    // the final write, over the radio's own first bytes from the read-back
    DirectWrite,    // the final write in one
};

// What the next phase depends on besides the step's outcome, as the last information answer
// and the program stand when the step ends.
struct CloneWriteFacts {
    // The model confirms between two exchanges and may take the pre-write path; without, the
    // write follows the first exchange at once.
    bool phased = true;
    bool makerMode = false;
    // The radio's revision takes the program blocks (and so may need the pre-write).
    bool revisionWithBlocks = false;
    // The radio already carries this program's layout for the current model type.
    bool carriesOurLayout = false;
};

// The clone write as a plan of phases: the commands start it, run each phase the plan names
// and report how the phase's step ended; the plan names the next one. A radio that carries our
// layout (or any radio in maker mode) takes one direct write; a radio of the revision with
// program blocks that does not yet carry it takes a pre-write, a read-back and a merged write.
class CloneWritePlan {
public:
    // The phase after `phase` whose step ended; passed is false when the step failed (or its
    // checks did, or the user declined), which ends the write. A final write always ends it.
    static CloneWritePhase Next(CloneWritePhase phase, bool passed, const CloneWriteFacts& facts);
    // The address ranges of a phase that moves image bytes.
    static CloneRangeKind Ranges(CloneWritePhase phase, bool makerMode);
    // Whether the phase writes the first bytes of a write into the radio: before it the radio
    // is still as it was, after it the write has begun.
    static bool WritesFirst(CloneWritePhase phase);

    CloneWritePhase Phase() const { return phase_; }
    bool IsRunning() const { return phase_ != CloneWritePhase::Idle; }
    // The image the running phase receives is the radio's own: its signature is not tested.
    bool SkipsSignature() const { return phase_ == CloneWritePhase::ReadBack; }

    void Start() { phase_ = CloneWritePhase::FirstExchange; }
    // Moves on after the running phase's step; the new phase.
    CloneWritePhase Advance(bool passed, const CloneWriteFacts& facts);
    // The write ended early: nothing of it carries over to the next operation.
    void End() { phase_ = CloneWritePhase::Idle; }

private:
    CloneWritePhase phase_ = CloneWritePhase::Idle;
};

} // namespace klonra
