#pragma once
#include "editor/sheets/cuiCellPopup.h"

#include <string>

class QWidget;

namespace klonra {

class cmcCellCapsule;
class cuiSheet;
struct KlonraContext;

// The borderless pop-up next to a cell that offers a selection list: a sheet in pop-up mode,
// placed below (or above) the cell inside the work area. Choosing an item hands it to the
// cell that opened the list; the window closes then, on Esc, when another window of the
// program becomes active, when the sheet of its cell closes (EvSheetClosing) and before a
// file, clone or print action (EvEndEditing). It deletes itself, with its window, after the
// event that closed it.
class cuiFlector final : public cuiCellPopup {
public:
    // capsule: the cell that opens the list (its grid, rectangle and cell are used); the list
    // starts on the item with the initial cell id and index. context: the program's, for the
    // list's layout, the bus and the behaviour of the list's cells (outlives the list).
    cuiFlector(const cmcCellCapsule& capsule, int initialCellId, int initialIndex, KlonraContext& context,
               const std::string& sheetName);

    QWidget* Form() const { return Window(); }
    cuiSheet* Sheet() const { return OwnedSheet(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The sheet hands the choice to the opening cell itself.
    std::optional<std::string> Picked() const override { return std::nullopt; }
};

} // namespace klonra
