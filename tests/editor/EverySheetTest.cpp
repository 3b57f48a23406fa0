// Every sheet of the navigation tree, on the shipped text table alone and a new document of
// each model type with one channel in use, in maker mode too: each opens, paints and shows a
// value in every cell, every text keeps its margin inside its cell, at every step the grid
// scrolls sideways no cell in view is hidden and every label with room in view is drawn, and
// every menu and tool-bar item answers its evaluation.
#include "core/CellVocabulary.h"
#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "core/datCh.h"
#include "editor/sheets/cuiMenu.h"
#include "editor/app/cuiToolBar.h"
#include "editor/cells/indActiveCell.h"
#include "editor/sheets/cuiGrid.h"
#include "editor/sheets/cuiSheet.h"
#include "editor/sheets/TextPlacement.h"
#include "platform/Fatal.h"
#include "platform/MessageBoxService.h"
#include "platform/widgets/QtPaintCanvas.h"
#include "tests/editor/KlonraFixture.h"
#include "tests/editor/TextRecorder.h"

#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTreeWidgetItem>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace klonra;

namespace {

using editortest::TextRecorder;

// A fatal error ends the test program at once: the box says where it happened first.
class WhereFatalBox final : public platform::FatalBox {
public:
    bool Show(const std::string&, std::string_view text, platform::FatalOutput) override
    {
        std::fprintf(stderr, "Fatal error while %s: %.*s\n", where.c_str(), static_cast<int>(text.size()), text.data());
        std::fflush(stderr);
        return true;
    }
    std::string where;
};

std::string CellName(const cmcCellObj& cell)
{
    const std::string category =
        cell.category >= 0 && cell.category < CT_NoCategory ? kCategoryNames[cell.category] : "?";
    const std::string id = cell.cellId >= 0 && cell.cellId < CL_NoCellId ? kCellIdNames[cell.cellId] : "?";
    return category + "." + id + "[" + std::to_string(cell.index) + "]";
}

// What a cell's evaluation shows that no finished layout may show; empty when it is fine.
std::string Fault(const cmcCellObj& cell, const std::string& shown)
{
    if (cell.cellId == CL_Null)
        return "a placeholder without a cell";
    if (shown.find("*Yet*") != std::string::npos)
        return "a cell without a case";
    if (shown.find("error") != std::string::npos)
        return "a value outside its list";
    return {};
}

class EverySheetTest : public editortest::KlonraTest {
protected:
    bool WithTestLayouts() const override { return false; }
    void SetUp() override
    {
        KlonraTest::SetUp();
        platform::SetFatalBox(&fatal_);
        platform::SetFatalOutput(platform::FatalOutput::Box);
    }
    void TearDown() override
    {
        platform::SetFatalOutput(platform::FatalOutput::Stderr);
        platform::SetFatalBox(nullptr);
        KlonraTest::TearDown();
    }

    // Opens the sheet of every tree node in turn, as a click on the node does.
    void EverySheet(const std::string& mode)
    {
        ASSERT_NE(main_->Tree(), nullptr);
        const std::size_t count = main_->Tree()->Nodes().size();
        ASSERT_GT(count, 1u);
        for (std::size_t n = 0; n < count; ++n) {
            QTreeWidgetItem* node = main_->Tree()->Nodes()[n];
            const cmcCellObj* nodeCell = cuiTree::CellOf(node);
            ASSERT_NE(nodeCell, nullptr);
            const std::string name = nodeCell->text;
            if (name.empty())
                continue;
            const std::string where = mode + ", sheet " + name;
            fatal_.where = "opening the " + where;
            main_->Tree()->View()->setCurrentItem(node);
            Settle();
            cuiSheet* sheet = main_->CurrentSheet();
            if (sheet == nullptr || sheet->SheetName() != name) {
                ADD_FAILURE() << "the node of " << where << " opened no such sheet";
                continue;
            }
            Shot(mode, n, name);
            CheckCells(*sheet, where);
            CheckTextPlaces(*sheet, where);
            CheckScrolling(*sheet, where);
            CheckItems(where);
        }
    }

    // Paints every cell off the screen and checks what its evaluation shows.
    void CheckCells(cuiSheet& sheet, const std::string& where)
    {
        QImage surface(1, 1, QImage::Format_RGB32);
        for (int row = 0; row < sheet.RowCount(); ++row) {
            for (int col = 0; col < sheet.ColCount(); ++col) {
                const QRect rect(0, 0, std::max(1, sheet.ColWidth(col)), std::max(1, sheet.RowHeight(row)));
                if (surface.width() < rect.width() || surface.height() < rect.height())
                    surface = QImage(std::max(surface.width(), rect.width()), std::max(surface.height(), rect.height()),
                                     QImage::Format_RGB32);
                cmcCellObj& cell = sheet.CellAt(col, row);
                const std::string at = where + ", row " + std::to_string(row) + ", column " + std::to_string(col) +
                                       (cell.cellId != CL_NoCellId ? ", cell " + CellName(cell) : "");
                fatal_.where = "painting " + at;
                {
                    QPainter painter(&surface);
                    platform::QtPaintCanvas canvas(painter, sheet.Grid()->palette());
                    sheet.PaintCell(canvas, col, row, rect);
                }
                if (cell.cellId == CL_NoCellId)
                    continue;
                fatal_.where = "evaluating " + at;
                cmcCellCapsule capsule;
                capsule.cell = &cell;
                indActiveCell::cellBehaviour(&context_, capsule, 0);
                if (const std::string fault = Fault(cell, capsule.outputText); !fault.empty())
                    ADD_FAILURE() << at << " shows \"" << capsule.outputText << "\": " << fault;
            }
        }
    }

    // Paints every cell where the grid shows it, unscrolled, and checks that each line of its
    // text keeps the text margin to both edges of the cell (of the joined cells for a joined
    // one): text that reaches the edge touches the neighbour's text or is cut.
    void CheckTextPlaces(cuiSheet& sheet, const std::string& where)
    {
        const cuiGrid& grid = *sheet.Grid();
        QImage surface(1, 1, QImage::Format_RGB32);
        QPainter painter(&surface);
        platform::QtPaintCanvas target(painter, grid.palette());
        for (int row = 0; row < sheet.RowCount(); ++row) {
            for (int col = 0; col < sheet.ColCount(); ++col) {
                if (sheet.CellAt(col, row).HasLayoutFlag(cmcCellObj::kFlagPlus))
                    continue;
                int last = col;
                while (last + 1 < sheet.ColCount() && sheet.CellAt(last + 1, row).HasLayoutFlag(cmcCellObj::kFlagPlus))
                    ++last;
                const int left = grid.ColumnSpan(0, col);
                const int right = left + grid.ColumnSpan(col, last + 1) - grid.LineWidth();
                const QRect rect(left, grid.RowSpan(0, row), std::max(1, sheet.ColWidth(col)),
                                 std::max(1, sheet.RowHeight(row)));
                TextRecorder recorder(target);
                fatal_.where = "placing the text of " + where;
                sheet.PaintCell(recorder, col, row, rect);
                for (const TextRecorder::Written& line : recorder.lines) {
                    const int before = line.x - left;
                    const int after = right - (line.x + line.width);
                    if (before < kCellTextMargin || after < kCellTextMargin)
                        ADD_FAILURE() << where << ", row " << row << ", column " << col << ": \"" << line.text << "\" "
                                      << line.width << " px wide in a cell " << right - left << " px wide, " << before
                                      << " px from its left edge and " << after << " px from its right";
                }
            }
        }
    }

    // The lines of text a cell paints where the grid shows it, each with its clip.
    std::vector<TextRecorder::Written> Painted(cuiSheet& sheet, int col, int row, const QRect& rect)
    {
        QImage surface(1, 1, QImage::Format_RGB32);
        QPainter painter(&surface);
        platform::QtPaintCanvas target(painter, sheet.Grid()->palette());
        TextRecorder recorder(target);
        sheet.PaintCell(recorder, col, row, rect);
        return recorder.lines;
    }

    // Takes the grid through every step it scrolls sideways and paints the cells in view, of
    // the fixed rows and the rows in view, where the grid shows them. A cell that scrolls is
    // never beneath a join from the fixed columns: it shows its own text, where it showed it
    // unscrolled, and no other. A join's label shows whenever the part of the join in view
    // has room for it with its margins, and never as a fragment: for a join whose start has
    // scrolled out of view that part starts at the fixed columns' edge, or at the grid's left
    // edge on a sheet without fixed columns.
    void CheckScrolling(cuiSheet& sheet, const std::string& where)
    {
        cuiGrid& grid = *sheet.Grid();
        const int fixedCols = grid.FixedCols();
        const int savedLeft = grid.LeftCol();
        const int savedTop = grid.TopRow();
        grid.SetTopLeft(fixedCols, savedTop);
        fatal_.where = "scrolling the " + where;
        std::vector<int> rows;
        for (int row = 0; row < grid.FixedRows(); ++row)
            rows.push_back(row);
        for (int row = grid.TopRow(); row < sheet.RowCount() && row <= grid.TopRow() + grid.VisibleRowCount(); ++row)
            rows.push_back(row);
        const auto joinOf = [&sheet](int col, int row) {
            int owner = col;
            int last = col;
            sheet.JoinOf(col, row, owner, last);
            return std::pair(owner, last);
        };
        // Each join's own lines and where they start in it, unscrolled.
        std::map<std::pair<int, int>, std::vector<TextRecorder::Written>> own;
        for (const int row : rows) {
            for (int col = 0; col < sheet.ColCount(); ++col) {
                if (joinOf(col, row).first != col)
                    continue;
                const int left = grid.ColumnSpan(0, col);
                const QRect rect(left, grid.RowSpan(0, row), std::max(1, sheet.ColWidth(col)),
                                 std::max(1, sheet.RowHeight(row)));
                std::vector<TextRecorder::Written> lines = Painted(sheet, col, row, rect);
                for (TextRecorder::Written& line : lines)
                    line.x -= left;
                own[{col, row}] = std::move(lines);
            }
        }
        const int fixedRight = grid.ColumnSpan(0, fixedCols);
        const int viewRight = grid.viewport()->width();
        for (int leftCol = fixedCols;; ++leftCol) {
            grid.SetTopLeft(leftCol, savedTop);
            if (grid.LeftCol() != leftCol)
                break;
            const std::string step = where + " scrolled " + std::to_string(leftCol - fixedCols) + " columns";
            // Where each column in view starts; -1 for the columns scrolled out.
            std::vector<int> x(static_cast<std::size_t>(sheet.ColCount()), -1);
            for (int col = 0; col < fixedCols; ++col)
                x[static_cast<std::size_t>(col)] = grid.ColumnSpan(0, col);
            for (int col = leftCol; col < sheet.ColCount(); ++col)
                x[static_cast<std::size_t>(col)] = fixedRight + grid.ColumnSpan(leftCol, col);
            const auto inView = [&](int col) {
                const int at = x[static_cast<std::size_t>(col)];
                return at >= 0 && at + sheet.ColWidth(col) <= viewRight;
            };
            for (const int row : rows) {
                std::map<int, std::vector<TextRecorder::Written>> painted;
                for (int col = 0; col < sheet.ColCount(); ++col) {
                    if (!inView(col))
                        continue;
                    const QRect rect(x[static_cast<std::size_t>(col)], grid.RowSpan(0, row),
                                     std::max(1, sheet.ColWidth(col)), std::max(1, sheet.RowHeight(row)));
                    painted[col] = Painted(sheet, col, row, rect);
                    const auto [owner, last] = joinOf(col, row);
                    if (col < fixedCols || owner < fixedCols)
                        continue;
                    const std::string at = step + ", row " + std::to_string(row) + ", column " + std::to_string(col);
                    const std::vector<TextRecorder::Written>& ownLines = own[{owner, row}];
                    for (const TextRecorder::Written& line : painted[col]) {
                        const bool itsOwn =
                            std::any_of(ownLines.begin(), ownLines.end(),
                                        [&](const TextRecorder::Written& o) { return o.text == line.text; });
                        if (!itsOwn || (!line.clip.isNull() && !line.clip.contains(rect)))
                            ADD_FAILURE() << at << " is beneath \"" << line.text << "\"";
                    }
                    if (owner != col || last != col)
                        continue;
                    std::vector<std::pair<std::string, int>> expected;
                    for (const TextRecorder::Written& o : ownLines)
                        expected.emplace_back(o.text, o.x);
                    std::vector<std::pair<std::string, int>> shown;
                    for (const TextRecorder::Written& line : painted[col])
                        shown.emplace_back(line.text, line.x - rect.left());
                    if (shown != expected)
                        ADD_FAILURE() << at << " does not show its own value as it did unscrolled";
                }
                CheckLabelsInView(sheet, row, fixedCols, leftCol, x, inView, own, painted, step);
            }
        }
        grid.SetTopLeft(savedLeft, savedTop);
    }

    void CheckLabelsInView(cuiSheet& sheet, int row, int fixedCols, int leftCol, const std::vector<int>& x,
                           const std::function<bool(int)>& inView,
                           std::map<std::pair<int, int>, std::vector<TextRecorder::Written>>& own,
                           std::map<int, std::vector<TextRecorder::Written>>& painted, const std::string& step)
    {
        const cuiGrid& grid = *sheet.Grid();
        const int fixedRight = grid.ColumnSpan(0, fixedCols);
        for (int owner = 0; owner < sheet.ColCount();) {
            int last = owner;
            while (last + 1 < sheet.ColCount() && sheet.CellAt(last + 1, row).HasLayoutFlag(cmcCellObj::kFlagPlus))
                ++last;
            const int next = last + 1;
            // The part of the join in view: its members in view side by side, all of them
            // wholly in view.
            int partLeft = -1;
            int partRight = -1;
            bool whole = true;
            for (int col = owner; col <= last; ++col) {
                if (x[static_cast<std::size_t>(col)] < 0)
                    continue;
                whole = whole && inView(col);
                if (partLeft < 0)
                    partLeft = x[static_cast<std::size_t>(col)];
                partRight = x[static_cast<std::size_t>(col)] + sheet.ColWidth(col);
            }
            if (partLeft >= 0 && owner >= fixedCols && owner < leftCol)
                partLeft = fixedRight; // the part beneath the fixed columns' edge is out of view
            if (owner == last || last < fixedCols || partLeft < 0 || !whole) {
                owner = next;
                continue;
            }
            // Each line drawn is whole where the members in view show it, or cut only at the
            // join's right edge (a value too wide for its cells): never a fragment.
            std::map<std::pair<std::string, int>, std::vector<QRect>> pieces;
            std::map<std::pair<std::string, int>, int> widths;
            for (int col = owner; col <= last; ++col) {
                for (const TextRecorder::Written& shown : painted[col]) {
                    const QRect clip = shown.clip.isNull() ? QRect(shown.x, 0, shown.width, 1) : shown.clip;
                    pieces[{shown.text, shown.x}].push_back(clip);
                    widths[{shown.text, shown.x}] = shown.width;
                }
            }
            for (auto& [line, clips] : pieces) {
                std::sort(clips.begin(), clips.end(),
                          [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
                int covered = line.second;
                for (const QRect& clip : clips)
                    if (clip.left() <= covered + grid.LineWidth())
                        covered = std::max(covered, clip.right() + 1);
                if (covered < std::min(line.second + widths[line], partRight))
                    ADD_FAILURE() << step << ", row " << row << ": \"" << line.first << "\" shows only as a fragment";
            }
            for (const TextRecorder::Written& line : own[{owner, row}]) {
                if (line.width + 2 * kCellTextMargin > partRight - partLeft)
                    continue;
                bool drawn = false;
                for (int col = owner; col <= last && !drawn; ++col)
                    for (const TextRecorder::Written& shown : painted[col])
                        drawn = drawn || (shown.text == line.text && shown.x >= partLeft + kCellTextMargin &&
                                          shown.x + shown.width <= partRight - kCellTextMargin);
                if (!drawn)
                    ADD_FAILURE() << step << ", row " << row << ": \"" << line.text << "\" (" << line.width
                                  << " px) is not drawn in the " << partRight - partLeft << " px of its columns "
                                  << owner << " to " << last << " in view";
            }
            owner = next;
        }
    }

    // The items of the main menu and the tool bar, asked for their state with this sheet open.
    void CheckItems(const std::string& where)
    {
        fatal_.where = "refreshing the menu and the tool bar with the " + where;
        main_->Menu()->Refresh();
        main_->ToolBar()->Refresh();
        std::vector<cmcCellObj*> cells;
        std::vector<QWidget*> levels{main_->Menu()->Root()};
        while (!levels.empty()) {
            QWidget* level = levels.back();
            levels.pop_back();
            for (QAction* item : level->actions()) {
                if (item->menu() != nullptr)
                    levels.push_back(item->menu());
                if (cmcCellObj* cell = cuiMenu::CellOf(item))
                    cells.push_back(cell);
            }
        }
        for (const cuiToolBar::Button& button : main_->ToolBar()->Buttons())
            if (button.cell != nullptr)
                cells.push_back(button.cell);
        for (cmcCellObj* cell : cells) {
            if (cell->cellId == CL_NoCellId)
                continue;
            const std::string at = "the item " + cell->GetDispText() + " (" + CellName(*cell) + ") with the " + where;
            fatal_.where = "evaluating " + at;
            cmcCellCapsule capsule;
            capsule.cell = cell;
            const std::uint8_t flags = cell->cellFlags;
            indActiveCell::cellBehaviour(&context_, capsule, 0);
            cell->cellFlags = flags;
            if (const std::string fault = Fault(*cell, capsule.outputText); !fault.empty())
                ADD_FAILURE() << at << " shows \"" << capsule.outputText << "\": " << fault;
        }
    }

    void Shot(const std::string& mode, std::size_t n, std::string name)
    {
        for (char& c : name)
            if (c == '[' || c == ']' || c == ' ' || c == ',')
                c = '_';
        Screenshot((mode + "-" + (n < 10 ? "0" : "") + std::to_string(n) + "-" + name).c_str());
    }
    // A new document of the model type whose first channel is in use, as a frequency typed
    // on an empty channel leaves it: every other field as a new channel has it.
    void NewDocument(int modelType)
    {
        main_->ChangeModel(modelType, false);
        Settle();
        cmcEeprom& image = main_->WorkingEeprom();
        datCh channel(ImageSpan(image.Data(), static_cast<std::size_t>(image.Size())));
        channel.Load(modelType == 1 ? datCh::kKindMchPmr : datCh::kKindMchLmr, 0);
        channel.SetInUse(true);
        channel.rxFreq = 146520000;
        channel.txFreq = 146520000;
        channel.Store();
    }

    WhereFatalBox fatal_;
};

TEST_F(EverySheetTest, EverySheetOfBothModelsShowsAValueInEachCell)
{
    BuildForm();
    NewDocument(0);
    EverySheet("LMR");
    NewDocument(1);
    EverySheet("PMR");

    boxes_.QueueAnswer(platform::IDOK); // the maker mode's caution
    main_->openMakerMode();
    Settle();
    EverySheet("PMR maker");
    NewDocument(0);
    EverySheet("LMR maker");
}

} // namespace
