#pragma once
#include "core/ImageSpan.h"
#include "core/cmcCellCapsule.h"

#include <cstdint>

class QWidget;

namespace klonra {

class cmcCellCapsule;
class cmcCellObj;
struct KlonraContext;

// The radio model's cell behaviour: the one evaluator that every sheet, menu item, tool-bar
// button and tree node asks about its cell. Asked to evaluate (executeFlag 0) it fills in
// what the cell shows and its flags; asked to execute it runs the cell's command or change.
class indActiveCell {
public:
    // Repaint mask bits (the sheet repaints the visible cells that match).
    enum RedrawMask : int {
        kRedrawSameCell = 0x01,
        kRedrawSameCategory = 0x02,
        kRedrawSameCellId = 0x04,
        kRedrawSameIndex = 0x08,
        kRedrawNeighbours = 0x10,
        kRedrawAll = 0x20,
        kRedrawIndexAtLeast = 0x40,
        kRedrawIndexAtMost = 0x80,
    };

    // data: the KlonraContext the cell runs in.
    static CellAnswer cellBehaviour(void* data, cmcCellCapsule& capsule, int executeFlag);

    // The error and warning bits of an evaluation of the cell; the warning alone.
    static std::uint8_t EvaluateCellMarks(KlonraContext& context, int category, int cellId, int index);
    static bool CellHasWarning(KlonraContext& context, int category, int cellId, int index);

    // Runs the cell once with the key (13 executes) in a capsule of its own.
    static CellAnswer ExecuteCell(KlonraContext& context, cmcCellObj& cell, int key, QWidget* owner = nullptr);
    // Evaluates the cell (key 0) for a menu, tool bar or tree: its flags and display text are
    // updated in the cell object; the capsule's result flags are returned.
    static std::uint8_t EvaluateCell(KlonraContext& context, cmcCellObj& cell, QWidget* owner,
                                     cmcCellCapsule* capsuleContext = nullptr);

    // The working image of the context's workspace.
    static ImageSpan WorkingImage(const KlonraContext& context);
};

} // namespace klonra
