/*
 * Decides the order of a clone write's phases and starts no operation itself. Next derives the
 * following phase from its arguments alone, and Advance stores the result as the current phase. A
 * failed step or a finished write leads to Idle, for which the caller has nothing to start and
 * ends the write.
 */
#include "editor/clone/CloneWritePlan.h"

namespace klonra {

CloneWritePhase CloneWritePlan::Next(CloneWritePhase phase, bool passed, const CloneWriteFacts& facts)
{
    if (!passed)
        return CloneWritePhase::Idle;
    switch (phase) {
    case CloneWritePhase::FirstExchange:
        // A model that writes at once skips the confirmation and the second exchange.
        return facts.phased ? CloneWritePhase::Confirmation : CloneWritePhase::DirectWrite;
    case CloneWritePhase::Confirmation:
        return CloneWritePhase::SecondExchange;
    case CloneWritePhase::SecondExchange:
        // Maker mode writes the whole range in one, whatever the radio.
        return !facts.makerMode && facts.revisionWithBlocks && !facts.carriesOurLayout ? CloneWritePhase::PreWrite
                                                                                       : CloneWritePhase::DirectWrite;
    case CloneWritePhase::PreWrite:
        return CloneWritePhase::ReadBack;
    case CloneWritePhase::ReadBack:
        return CloneWritePhase::MergedWrite;
    // Both final writes end the chain, and Advance from Idle stays Idle until a write is started
    // again.
    case CloneWritePhase::Idle:
    case CloneWritePhase::MergedWrite:
    case CloneWritePhase::DirectWrite:
        break;
    }
    return CloneWritePhase::Idle;
}

CloneRangeKind CloneWritePlan::Ranges(CloneWritePhase phase, bool makerMode)
{
    switch (phase) {
    case CloneWritePhase::PreWrite:
        return CloneRangeKind::PreWrite;
    case CloneWritePhase::MergedWrite:
        return CloneRangeKind::MergedWrite;
    case CloneWritePhase::DirectWrite:
        // In maker mode the direct write covers the same ranges as a read.
        return makerMode ? CloneRangeKind::Read : CloneRangeKind::DirectWrite;
    default:
        return CloneRangeKind::Read;
    }
}

bool CloneWritePlan::WritesFirst(CloneWritePhase phase)
{
    // The merged write comes after the pre-write has written.
    return phase == CloneWritePhase::PreWrite || phase == CloneWritePhase::DirectWrite;
}

CloneWritePhase CloneWritePlan::Advance(bool passed, const CloneWriteFacts& facts)
{
    // The facts are passed in on each call, so the choice after the second exchange rests on that
    // exchange's answer, not the first one's.
    phase_ = Next(phase_, passed, facts);
    return phase_;
}

} // namespace klonra
