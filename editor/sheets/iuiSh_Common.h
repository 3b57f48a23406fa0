#pragma once
#include "editor/sheets/cuiSheet.h"

// A sheet whose layout may leave out groups of lines by the model: a directive
// "(Only_Pmr n)", "(Only_Lmr n)" or "(Only_SACC n)" skips the n layout lines behind it, unread,
// on an LMR model, on a PMR model, or while bit 3 of image byte 11 is clear.
class iuiSh_Common : public cuiSheet {
public:
    using cuiSheet::cuiSheet;

    void ListDirective(const std::string& directive) override;
};
