#pragma once
#include "core/cmcRange.h"
#include "editor/document/CloneRangeKind.h"
#include "editor/document/ImageVerdict.h"

#include <vector>

class QWidget;

namespace klonra {

class cmcEeprom;
class ProgramBlocks;

// What the clone commands need of the document, the model and the window they serve.
class CloneCommandsHost {
public:
    virtual ~CloneCommandsHost() = default;

    // ---- The document -------------------------------------------------------------------------
    // The working image, of which the final write sends a prepared copy (the pre-write of an
    // old radio sends a marked copy of a few bytes): the document keeps what the radio does not
    // take. Its storage never moves.
    virtual cmcEeprom& WorkingEeprom() = 0;
    // The save-changes question before a read replaces the document; false when cancelled.
    virtual bool KeepChangesBeforeRead() = 0;
    // A read's image becomes the document: loaded by the model's rules, modified, untitled; the
    // sheet on it closes (the heartbeat opens it again).
    virtual void TakeReadImage(const cmcEeprom& image) = 0;

    // ---- The model ----------------------------------------------------------------------------
    virtual int ModelCode() const = 0;
    // 0 LMR, 1 PMR.
    virtual int ModelType() const = 0;
    virtual bool InMakerMode() const = 0;
    // Every list ends with {1, 0}.
    virtual std::vector<cmcRange> CloneRanges(CloneRangeKind kind) = 0;
    // The offered-image check (with or without the maker signature) and the newer-image check.
    virtual ImageVerdict JudgeOfferedImage(const cmcEeprom& image, bool checkSignature) = 0;
    virtual ImageVerdict CheckNewerImage(const cmcEeprom& image) = 0;
    virtual void NormalizeImage(cmcEeprom& image) = 0;
    virtual void PrepareImage(cmcEeprom& image) = 0;
    // The warning check's count of cells in error.
    virtual int CountCellErrors() = 0;
    // The program blocks of a model whose write goes in phases; null when it writes at once
    // after the first exchange.
    virtual const ProgramBlocks* PhasedWriteBlocks() const = 0;

    // ---- The window ---------------------------------------------------------------------------
    // The window the write's boxes belong to (may be none): the boxes come up between exchanges
    // with the radio, when no window of the program need be active.
    virtual QWidget* MainWindow() const = 0;
    // The sheet closes after a write (the heartbeat opens it again).
    virtual void CloseSheet() = 0;
    // The information sheet on the last answer.
    virtual void ShowRadioInformation() = 0;
};

} // namespace klonra
