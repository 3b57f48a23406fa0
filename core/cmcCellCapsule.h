#pragma once
#include <cstdint>
#include <string>

class QWidget;
class QRect;

namespace platform {
class PaintCanvas;
}

namespace klonra {

class cmcCellObj;
class cmcCellCapsule;

// What the cell behaviour answers whoever ran it.
enum class CellAnswer : std::uint8_t {
    kDone = 0,        // nothing more to do
    kPopupOpened = 1, // a pop-up list or dialog was opened
    kOpenEditor = 2,  // open the in-place editor with the capsule's output text and selection
};

// Where a run's input text came from.
enum class InputKind : std::uint8_t {
    kNone = 0,   // no input text: a key or an event code
    kTyped = 1,  // typed into the in-place editor and confirmed
    kPicked = 2, // handed back by a pop-up (a list, the bit-field or display-text editor)
};

// The cell behaviour: evaluates (executeFlag 0) or executes the capsule's cell, with the data
// word it was registered with.
using cmcCellBehaviour = CellAnswer (*)(void* data, cmcCellCapsule& capsule, int executeFlag);

// A function of the sheet that the cell behaviour may call back, with its data word (the
// sheet): redraw related cells (value: a repaint mask) or reopen the in-place editor
// (value: keep it closed).
using cmcCapsuleCallback = void (*)(void* data, cmcCellCapsule& capsule, int value);

// Carries one cell with everything around it into the cell behaviour and brings the results
// back. It owns only its two texts; everything it points at belongs to the caller.
class cmcCellCapsule {
public:
    // Result flags.
    enum Flag : std::uint8_t {
        kCurrent = 0x01,  // the cell is highlighted or the grid's current cell (set by the sheet)
        kPrinting = 0x02, // set by the sheet
        kWarning = 0x04,  // set by the cell behaviour
        kError = 0x08,    // set by the cell behaviour
        kResultMask = 0x0F,
    };
    // Event codes; a key press passes its character code.
    enum Event : int {
        kEvaluate = 0,
        kExecute = 13,
        kClickSelected = 256,
    };

    cmcCellCapsule() { Reset(); }

    // Every pointer and number 0, both texts empty, result flags 0-3 cleared, the small
    // values, the jump request, the selection and both callbacks cleared.
    void Reset();
    // Copies every field; of the result flags only bits 0-3 (the others of this capsule stay).
    cmcCellCapsule& Assign(const cmcCellCapsule& other);

    cmcCellCapsule* context = nullptr; // a capsule giving the context of this one
    QWidget* owner = nullptr;          // the window that asks
    QWidget* grid = nullptr;           // the sheet grid that holds the cell, or none
    cmcCellObj* cell = nullptr;
    // The surface with its font, set when a sheet draws the cell: a cell may change the text
    // colour the sheet writes its text in (a greyed setting), or draw through its painter.
    platform::PaintCanvas* paintCanvas = nullptr;
    QWidget* form = nullptr;     // the window of the sheet
    const QRect* rect = nullptr; // the cell's rectangle, when drawn
    int editValue1 = 0;          // edit positions of the value editors
    int editValue2 = 0;
    int eventCode = kEvaluate;
    int popupCommand = 0; // CL_PMenu_Edit .. CL_PMenu_Insert
    std::string inputText;
    std::string outputText;
    std::uint8_t flags = 0;
    std::uint8_t markPosition = 0;
    InputKind inputKind = InputKind::kNone;

    // What the behaviour asks of the sheet: jump to a cell, repeat a key.
    struct Request {
        int jump = 0;
        int category = 0;
        int cellId = 0;
        int index = 0;
        int repeatKey = 0;
        int unused = 0;
    } request;

    // The sheet's selection.
    struct Selection {
        // A bit of blockSelected the cell sets: the sheet's selection stays exactly as it is
        // (a command called off), where otherwise it would fall back to the current cell.
        static constexpr std::uint8_t kKept = 0x04;

        void* sheet = nullptr;
        std::uint8_t blockSelected = 0;
        int lowIndex = 0;
        int highIndex = 0;
    } selection;

    cmcCapsuleCallback redrawCallback = nullptr;
    void* redrawData = nullptr;
    cmcCapsuleCallback reopenCallback = nullptr;
    void* reopenData = nullptr;
};

} // namespace klonra
