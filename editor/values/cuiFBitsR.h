#pragma once
#include "core/cmcCellCapsule.h"
#include "editor/sheets/cuiCellPopup.h"
#include "editor/sheets/cuiSheet.h"

#include <QPointer>
#include <QPushButton>
#include <QPoint>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QRect;

namespace klonra {

class cmcGTex;
struct KlonraContext;

// The bit-field editor: a borderless pop-up at a cell that shows a pattern of single bits as
// one row of check cells under a row of bit labels. Bit cell m (the cell CL_FBits[m],
// m = 1 .. 26) stands for bit 26 - m of the pattern, so the first cell is bit 25. Space on the
// current bit cell toggles it, and so does every click on a bit cell (the press moves the
// cursor there, the release on the same cell toggles it); a double click toggles it once.
//
// OK, Enter, and activating another window of this program apply: the opening cell runs once
// more through the cell behaviour, executed, with InputKind::kPicked and the pattern in decimal
// as its input text, and the pop-up closes. Cancel, Esc, closing the window and closing the
// sheet of the opening cell (EvSheetClosing) close it without applying; the end of editing
// before a file, clone or print action (EvEndEditing) applies unless cancelled. A pattern is
// applied once at most, also when the cell behaviour raises a window of its own while it
// takes it.
// Switching to another program applies nothing.
//
// The object owns its window and deletes itself, with it, after the event that closed it.
class cuiFBitsR final : public cuiCellPopup {
public:
    // Patterns hold at most this many bits (bit 25 down to bit 0).
    static constexpr int kMaxBits = 26;
    enum LabelMode : std::uint8_t { kLabelDecimal = 0, kLabelHex = 1, kLabelTenAsZero = 2, kLabelCountDown = 3 };
    enum MarkMode : std::uint8_t { kMarkLetter = 0, kMarkCheck = 1 };

    // Opens the pop-up at the opening cell (its grid and rectangle place it; both must be
    // valid during the call only) on the pattern of bits first .. last. Without a sheet name
    // the sheet is the built-in layout "GI_Sheet_FBitsR" of last - first + 1 bit cells, labelled
    // as the label mode says (any other value: decimal); else the named sheet of the table.
    // The OK and Cancel texts come from the context's table; its bus closes the pop-up (the
    // context outlives it). behaviour, data: what runs the sheet's other cells and takes the
    // applied pattern. A range of no bits or of more than kMaxBits bits opens nothing: null is
    // returned.
    static cuiFBitsR* Open(const cmcCellCapsule& capsule, KlonraContext& context, Behaviour behaviour, void* data,
                           int pattern, int first, int last, std::uint8_t labelMode, std::uint8_t markMode,
                           const std::string& sheetName = {});

    // The 32 text-table lines of the built-in layout for bits first .. last.
    static std::vector<std::string> BuiltInLines(int first, int last, std::uint8_t labelMode);
    // The corners of the check mark drawn in a cell of this rectangle.
    static std::array<QPoint, 6> CheckMark(const QRect& cell);

    QWidget* Form() const { return Window(); }
    cuiSheet* Sheet() const { return OwnedSheet(); }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    int Pattern() const { return pattern_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The pattern in decimal.
    std::optional<std::string> Picked() const override { return std::to_string(pattern_); }

private:
    cuiFBitsR(const cmcCellCapsule& capsule, KlonraContext& context, Behaviour behaviour, void* data, int pattern,
              int first, int last, std::uint8_t labelMode, std::uint8_t markMode, const std::string& sheetName);

    static CellAnswer SheetCell(void* data, cmcCellCapsule& capsule, int executeFlag);
    // The bit cell (column, row) under a point of the grid's viewport, if any.
    std::optional<QPoint> BitCellAt(QPoint at) const;

    std::unique_ptr<cmcGTex> builtIn_; // the built-in layout's table, when no sheet was named
    int pattern_;
    std::uint8_t markMode_;
    std::optional<QPoint> pressedCell_; // the bit cell the left button went down on
    std::optional<QPoint> clickedCell_; // the bit cell the last release ticked
    QPointer<QPushButton> ok_;
    QPointer<QPushButton> cancel_;
};

} // namespace klonra
