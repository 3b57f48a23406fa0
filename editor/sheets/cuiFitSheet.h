#pragma once
#include "editor/sheets/cuiSheet.h"

#include <string>

namespace klonra {

// A sheet whose columns and rows are, once built, as wide and as high as what its cells show
// then, and not only as their layout's sample texts: for a window that shows values which stay
// as they are while it is open (the radio's clone information), of a length the layout cannot
// know. The cells are evaluated once more while the sheet is laid out.
class cuiFitSheet final : public cuiSheet {
public:
    using cuiSheet::cuiSheet;

protected:
    void OnCellsLaidOut() override;
};

} // namespace klonra
