#pragma once
#include "editor/sheets/SheetLayout.h"

namespace klonra {

class cmcWorkspace;

// A layout that may leave out groups of lines by the model: a directive "(Only_Pmr n)",
// "(Only_Lmr n)" or "(Only_SACC n)" skips the n layout lines behind it, unread, on an LMR
// model, on a PMR model, or while bit 3 of image byte 11 is clear.
class CommonLayout final : public SheetLayout {
public:
    // workspace: the model type and image that decide (outlives the layout).
    CommonLayout(cmcGTex& table, std::string layoutName, cmcWorkspace& workspace);

    void ListDirective(const std::string& directive) override;

private:
    cmcWorkspace& workspace_;
};

} // namespace klonra
