// The radio's clone information dialog shows every line of the answer whole, however long the
// answer makes it.
#include "core/CellIdNames.h"
#include "core/cmcCellCapsule.h"
#include "core/cmcContext.h"
#include "core/cmcEvMan.h"
#include "core/cmcGTex.h"
#include "editor/cells/indActiveCell.h"
#include "editor/sheets/cuiGrid.h"
#include "editor/document/KlonraContext.h"
#include "editor/sheets/cuiInformation.h"
#include "editor/sheets/cuiSheet.h"
#include "platform/ProgramPath.h"
#include "platform/widgets/QtFont.h"
#include "tests/editor/FakeCellHost.h"
#include "tests/support/FakePlatformTest.h"
#include "tests/support/FakeWorkspace.h"
#include "tests/support/WaitUntil.h"

#include <QDialog>
#include <QFontMetrics>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <string>

using namespace klonra;

namespace {

// Fills the fake host with a long answer, opens the dialog on it and measures every cell of its
// sheet with the font that cell uses. SetUp joins the text table, bus, host and workspace into the
// context the dialog works with, and also enters table and bus in the core context. The test must
// fill the answer before it creates the dialog. Shown supplies the text to be measured, and the
// lines gathered on the way prove at the end that the long answer was really displayed.
class cuiInformationTest : public testsupport::FakePlatformTest {
protected:
    void SetUp() override
    {
        table_.OpenFile(platform::ProgramFolder() + "/Klonra.OVL");
        CoreContext().textTable = &table_;
        CoreContext().eventBus = &bus_;
        context_.texts = &table_;
        context_.cellHost = &host_;
        context_.workspace = &workspace_;
        context_.bus = &bus_;
        context_.services = fakes_.Services();
        owner_.resize(400, 300);
        owner_.show();
    }
    void TearDown() override
    {
        // The pointer turns null when the object is already gone, and deleting null does nothing.
        // The dialog goes first, while everything it was given still exists.
        delete info_.data();
        // The core context is reached from outside the fixture and must not keep pointers to
        // members about to be destroyed.
        CoreContext().eventBus = nullptr;
        CoreContext().textTable = nullptr;
    }
    // What the cell shows: its evaluated text, or its layout text.
    std::string Shown(cmcCellObj& cell)
    {
        // A cell without an id has only its layout text; for the others cellBehaviour writes the
        // text into the capsule.
        if (cell.cellId == CL_NoCellId)
            return cell.GetDispText();
        cmcCellCapsule capsule;
        capsule.cell = &cell;
        indActiveCell::cellBehaviour(&context_, capsule, 0);
        return capsule.outputText;
    }

    cmcGTex table_;
    cmcEvMan bus_;
    KlonraContext context_;
    celltest::FakeCellHost host_;
    testsupport::FakeWorkspace workspace_;
    // Declared after the objects the context points to, so it is destroyed before them.
    QWidget owner_;
    QPointer<cuiInformation> info_;
};

// The widest comments the radio can hold, every option unit at once and the over-voltage line.
TEST_F(cuiInformationTest, EveryLineOfTheLongestAnswerFitsItsCell)
{
    std::vector<std::uint8_t>& answer = host_.information;
    answer.assign(64, 0);
    // These 32 characters appear in lines of 16, one of which is looked for at the end.
    std::fill(answer.begin() + 2, answer.begin() + 34, 'W');
    answer[34] = 0x1A;
    answer[45] = 0x02;
    answer[46] = 0x26;
    answer[48] = 0x01;
    answer[49] = 0x20;
    info_ = new cuiInformation(&owner_, "Klonra", context_, "GI_Sheet_CloneInfo", nullptr);
    testsupport::Screenshot(info_->Form(), "klonra-information-longest");

    QDialog& form = *info_->Form();
    cuiSheet& sheet = *info_->Sheet();
    cuiGrid& grid = *sheet.Grid();
    // Moved into the form's coordinates, since the grid's own position is relative to its parent.
    const QRect gridInForm(grid.mapTo(&form, QPoint(0, 0)), grid.size());
    EXPECT_TRUE(form.rect().contains(gridInForm));
    EXPECT_FALSE(gridInForm.intersects(info_->Button()->geometry()));

    QStringList lines;
    for (int r = 0; r < sheet.RowCount(); ++r) {
        for (int c = 0; c < sheet.ColCount(); ++c) {
            cmcCellObj& cell = sheet.CellAt(c, r);
            const QString text = QString::fromStdString(Shown(cell));
            const QStringList cellLines = text.split('\n');
            // A cell without its own font uses the basic cell's, which must then be set.
            const platform::Font& font = cell.font ? *cell.font : *sheet.BasicCell().font;
            const QFontMetrics metrics(platform::ToQFont(font));
            const QRect rect = grid.CellRect(c, r);
            SCOPED_TRACE(text.toStdString());
            // A cell out of view has an empty rectangle, which is not contained, so each cell must
            // be visible without scrolling.
            EXPECT_TRUE(grid.viewport()->rect().contains(rect));
            // Splitting an empty text still gives one line, so even an empty cell must be one line
            // high.
            EXPECT_LE(metrics.height() * cellLines.size(), rect.height());
            for (const QString& line : cellLines) {
                // The sheet writes a cell's text 4 pixels in from its left edge.
                EXPECT_LE(4 + metrics.horizontalAdvance(line), rect.width()) << line.toStdString();
                if (!line.isEmpty())
                    lines << line;
            }
        }
    }
    // Each must match a whole line. Without this check an answer whose long lines never appeared
    // would pass all the measurements above.
    for (const char* line : {"WWWWWWWWWWWWWWWW", "XU-46 option unit", "XU-48 option unit", "XU-40 option unit",
                             "The radio has seen an over-voltage."})
        EXPECT_TRUE(lines.contains(QString::fromLatin1(line))) << line;
}

} // namespace
