#pragma once
// The program's window on its first sheet, and a capsule of the sheet's cell (1, 2) as the
// sheet hands it to a pop-up that the cell opens: the grid, the cell and its rectangle.
#include "core/cmcCellCapsule.h"
#include "editor/sheets/cuiGrid.h"
#include "editor/sheets/cuiSheet.h"
#include "tests/editor/KlonraFixture.h"

#include <QRect>

namespace editortest {

class PopupOpenerTest : public KlonraTest {
protected:
    void SetUp() override
    {
        KlonraTest::SetUp();
        BuildForm();
        main_->OpenSheetByName("[St_Common]GI_Sheet_Common");
        sheet_ = main_->CurrentSheet();
        ASSERT_NE(sheet_, nullptr);
        rect_ = sheet_->Grid()->CellRect(1, 2);
        opener_.grid = sheet_->Grid();
        opener_.rect = &rect_;
        opener_.cell = &sheet_->CellAt(1, 2);
    }

    cuiSheet* sheet_ = nullptr;
    QRect rect_;
    cmcCellCapsule opener_;
};

} // namespace editortest
