// The print commands of the application object: the current sheet or every sheet of the
// tree, each built afresh for the printer, cut into pages of whole column and row groups and
// framed with a header and a footer.
#include "editor/app/cuiMain.h"

#include "core/cmcCellObj.h"
#include "core/cmcEvMan.h"
#include "core/cmcGTex.h"
#include "editor/app/PrintLayout.h"
#include "editor/app/cuiPrintProgress.h"
#include "editor/app/cuiTree.h"
#include "editor/sheets/cuiSheet.h"
#include "editor/document/KlonraContext.h"
#include "platform/widgets/QtPaintCanvas.h"

#include <QApplication>
#include <QMainWindow>
#include <QPainter>
#include <QPrinter>
#include <QTreeWidgetItem>

#include <algorithm>
#include <cstdlib>

namespace klonra {

namespace {

// How long the progress window gets to appear before printing starts.
constexpr int kShowProgressMs = 10;

constexpr platform::TColor kBlack = 0x000000;

// A text that does not begin with a number counts as 0.
int DecimalLine(cmcGTex& table, const char* key)
{
    return std::atoi(table.GetLine(key, 0).c_str());
}

// The fixed columns and rows as the grid has them: at least one column and row scroll.
int FixedCols(const cuiSheet& sheet)
{
    // With 3 columns and a style asking for 5 fixed ones this gives 2. With no columns the inner
    // minimum is -1, which the outer maximum lifts to 0.
    return std::max(0, std::min(sheet.StyleFixedCols(), sheet.ColCount() - 1));
}

int FixedRows(const cuiSheet& sheet)
{
    return std::max(0, std::min(sheet.StyleFixedRows(), sheet.RowCount() - 1));
}

std::vector<int> Sizes(int count, const std::function<int(int)>& size)
{
    std::vector<int> sizes(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        sizes[static_cast<std::size_t>(i)] = size(i);
    return sizes;
}

// The columns and rows one page shows: the fixed ones, then the group's.
std::vector<int> PageIndices(int fixed, const PrintGroup& group)
{
    // Two fixed columns and a group of 3 starting at 5 give 0, 1, 5, 6, 7. The result holds sheet
    // indices, while its own positions count along the page.
    std::vector<int> indices;
    for (int i = 0; i < fixed; ++i)
        indices.push_back(i);
    for (int i = 0; i < group.count; ++i)
        indices.push_back(group.first + i);
    return indices;
}

int Extent(const std::vector<int>& indices, const std::function<int(int)>& size)
{
    // The size is asked for at every call, so after a rebuild the same indices give the new
    // extent.
    int sum = 0;
    for (const int i : indices)
        sum += size(i);
    return sum;
}

} // namespace

cuiPrintProgress* cuiMain::PrintProgress() const
{
    return printProgress_.data();
}

// A single sheet is printed within this call. For the whole tree the call only prepares the state
// and sets printAll_; PrintAllStep then prints one node per call. While printAll_ is set, a
// further request is turned away.
void cuiMain::PrintSheets(bool all)
{
    if (cmcEvMan* bus = context_.Bus())
        bus->Send(EvEndEditing, 0, 0);
    if (sheet_ == nullptr || printAll_)
        return;
    cmcGTex& table = context_.Texts();
    if (!document_.CheckPrinter())
        return;
    if (printer_ == nullptr)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!document_.SetUpPrinter(*printer_, form_))
        return;

    // The window stays disabled until EndPrinting, so every way out after this point has to reach
    // that method.
    if (form_ != nullptr)
        form_->setEnabled(false);
    printCancel_ = false;
    delete printProgress_.data();
    printProgress_ = new cuiPrintProgress(form_, table.GetLine("GI_Sys_Printer_PrintingDialog", 0),
                                          table.GetLine("GI_Sys_Printer_PrintingDialog", 1),
                                          table.GetLine("GI_Sys_Printer_PrintingDialog", 2));
    // Cancelling only sets a flag. It is tested before each page and each node, so a page once
    // begun is finished.
    printProgress_->OnCancel = [this] { printCancel_ = true; };
    printProgress_->show();
    printProgress_->CentreOverOwner();
    // Lets the progress window appear while clicks and keys stay queued.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, kShowProgressMs);

    printer_->setCopyCount(1);
    // Beginning a painter on the printer already opens the first page, so only the later ones need
    // newPage.
    pagePrinted_ = false;
    const PrintMargins margins = MarginsOf(table.GetLine("GI_Sys_Printer_Margins", 0), printer_->width(),
                                           printer_->height(), printer_->logicalDpiX(), printer_->logicalDpiY());
    if (all) {
        printMargins_ = margins;
        printNode_ = 0;
        printAll_ = true;
        return;
    }
    // Tested again because events have been processed since the check at the top.
    if (sheet_ != nullptr && sheet_->IsPrintable()) {
        printPainter_ = std::make_unique<QPainter>();
        if (printPainter_->begin(printer_.get())) {
            PrintSheet(*printer_, sheet_->SheetName(), margins);
            printPainter_->end();
        }
        printPainter_.reset();
    }
    EndPrinting();
}

// Prints one node per call, with painter, margins and position kept in members in between. With
// three nodes the calls run at printNode_ 0, 1 and 2; the third raises it to 3 and closes the
// document. A painter that cannot begin ends the run at once.
void cuiMain::PrintAllStep()
{
    if (printNode_ == 0) {
        printPainter_ = std::make_unique<QPainter>();
        if (!printPainter_->begin(printer_.get())) {
            printPainter_.reset();
            EndPrinting();
            return;
        }
    }
    // Fetched afresh on each call, so no node pointer is held between steps.
    const std::vector<QTreeWidgetItem*> nodes = tree_ != nullptr ? tree_->Nodes() : std::vector<QTreeWidgetItem*>();
    const int count = static_cast<int>(nodes.size());
    // Once cancelled, no later sheet prints a page: the document ends at once.
    if (printNode_ < count && !printCancel_) {
        const cmcCellObj* cell = cuiTree::CellOf(nodes[static_cast<std::size_t>(printNode_)]);
        // A node whose cell names no sheet opens none on screen either.
        if (cell != nullptr && !cell->text.empty())
            PrintSheet(*printer_, cell->text, printMargins_);
    }
    // Counts skipped nodes too, so the run always reaches its end; an empty tree ends on the first
    // call.
    ++printNode_;
    if (printNode_ >= count || printCancel_) {
        printPainter_->end();
        printPainter_.reset();
        EndPrinting();
    }
}

void cuiMain::EndPrinting()
{
    printAll_ = false;
    // The window is enabled before it is activated and focused, as a disabled widget cannot take
    // the focus.
    if (form_ != nullptr) {
        form_->setEnabled(true);
        form_->activateWindow();
        form_->setFocus();
    }
    delete printProgress_.data();
}

int cuiMain::PrintSheet(QPrinter& printer, const std::string& sheetName, const PrintMargins& margins)
{
    if (printPainter_ == nullptr || !printPainter_->isActive())
        return 0;
    return PrintSheetOn(*printPainter_, sheetName, margins, [&printer] { printer.newPage(); });
}

// Draws on any paint device and leaves the page change to the callback. The sheet is built, its
// columns and rows are cut into groups, and each pair of groups becomes one page. Returns the
// pages drawn, which after a cancel are those finished so far.
int cuiMain::PrintSheetOn(QPainter& painter, const std::string& sheetName, const PrintMargins& margins,
                          const std::function<void()>& newPage)
{
    QPaintDevice* device = painter.device();
    cmcGTex& table = context_.Texts();
    // The sheet lives on a hidden window of its own, never on screen.
    const std::unique_ptr<QWidget> host = std::make_unique<QWidget>(form_, Qt::Window);
    platform::Font sheetFont;
    // The resolution is set before the size, so that the height comes out in the device's pixels.
    sheetFont.pixelsPerInch = device->logicalDpiY();
    sheetFont.SetSize(DecimalLine(table, "GI_Sys_Printer_FontPoints"));
    int height = sheetFont.Height();

    cuiSheet* sheet = nullptr;
    // Built anew for every font height: a rebuilt layout starts its channel counters afresh.
    const auto build = [&] {
        // Replaces the sheet that the variable points to, so no pointer to the old one may be kept
        // across a call. Printer and font height are set before Build because the layout is made
        // for them.
        cuiSheet::Dispose(sheet);
        sheet = CreateSheet(host.get(), sheetName);
        sheet->SetPrinter(device);
        sheet->SetPrintFontHeight(height);
        sheet->Build();
        if (sheet->Frame() != nullptr)
            sheet->Frame()->show();
    };
    build();

    platform::Font frameFont = sheet->TitleFont().value_or(platform::DefaultFont());
    frameFont.pixelsPerInch = device->logicalDpiY();
    frameFont.SetSize(DecimalLine(table, "GI_Sys_Printer_FrameFont"));
    frameFont.style = 0;
    frameFont.color = kBlack;
    platform::QtPaintCanvas canvas(painter, QApplication::palette());
    canvas.SetFont(frameFont);
    const int textHeight = canvas.TextHeight("");
    const PageFrame frame = FrameOf(margins, textHeight);
    const int contentWidth = margins.right - margins.left;
    const int contentHeight = frame.contentBottom - frame.contentTop;

    // Both lambdas capture the pointer variable by reference and therefore measure the current
    // sheet even after build has replaced it.
    const auto colWidth = [&sheet](int c) { return sheet->ColWidth(c); };
    const auto rowHeight = [&sheet](int r) { return sheet->RowHeight(r); };
    const int fixedCols = FixedCols(*sheet);
    const int fixedRows = FixedRows(*sheet);
    // A column is tied if any fixed row carries the flag in it: with two fixed rows, a flag in row
    // 1 of column 4 sets tied[4].
    std::vector<bool> tied(static_cast<std::size_t>(sheet->ColCount()), false);
    for (int c = 0; c < sheet->ColCount(); ++c) {
        for (int r = 0; r < fixedRows; ++r) {
            if (sheet->CellAt(c, r).HasLayoutFlag(cmcCellObj::kFlagPlus))
                tied[static_cast<std::size_t>(c)] = true;
        }
    }
    // The groups are cut once, at the first font height, and stay the same when a page later needs
    // another height.
    const std::vector<PrintGroup> colGroups =
        ColumnGroups(Sizes(sheet->ColCount(), colWidth), tied, fixedCols, contentWidth);
    const std::vector<PrintGroup> rowGroups = RowGroups(Sizes(sheet->RowCount(), rowHeight), fixedRows, contentHeight);

    const std::string title = sheet->PrintTitle();
    const std::string header = table.GetLine("GI_Sys_AppTitleRev", 0);
    const std::string footer = table.GetLine("GI_Sys_Maker", 0);
    int pages = 0;
    // Pages run across the columns first: two row groups and three column groups give six pages,
    // the first three showing the same rows.
    for (const PrintGroup& rowGroup : rowGroups) {
        for (const PrintGroup& colGroup : colGroups) {
            if (!sheet->IsPrintable() || printCancel_) {
                cuiSheet::Dispose(sheet);
                return pages;
            }
            const std::vector<int> cols = PageIndices(fixedCols, colGroup);
            const std::vector<int> rows = PageIndices(fixedRows, rowGroup);
            // Each height tried that differs from the current one rebuilds the sheet before the
            // page is measured. The result is kept in height, so the next page starts from it.
            height = FittingFontHeight(height, contentWidth, contentHeight, [&](int fontHeight) {
                if (fontHeight != height) {
                    height = fontHeight;
                    build();
                }
                return GroupSize{Extent(cols, colWidth), Extent(rows, rowHeight)};
            });
            if (pagePrinted_)
                newPage();

            // Paired with the restore below, so the clip set for the cells does not cut off the
            // next page's header.
            painter.save();
            canvas.SetFont(frameFont);
            canvas.TextOut(margins.left, margins.top, title);
            canvas.TextOut(margins.right - 1 - canvas.TextWidth(header), margins.top, header);
            canvas.FillRect(QRect(margins.left, frame.headerBarTop, contentWidth, frame.bar), kBlack);
            canvas.TextOut(margins.right - 1 - canvas.TextWidth(footer), frame.footerTextTop, footer);
            canvas.FillRect(QRect(margins.left, frame.footerBarTop, contentWidth, frame.bar), kBlack);

            painter.setClipRect(QRect(margins.left, frame.contentTop, contentWidth, contentHeight));
            int y = frame.contentTop;
            std::vector<int> colLeft;
            // Left edges by position on the page: widths 40, 30 and 50 from a margin of 100 give
            // 100, 140 and 170.
            for (int x = margins.left; const int c : cols) {
                colLeft.push_back(x);
                x += colWidth(c);
            }
            for (const int r : rows) {
                const auto joinOf = [&sheet, r](int c) {
                    // Preset to the cell itself, the values that stand if JoinOf leaves them
                    // alone.
                    int owner = c;
                    int last = c;
                    sheet->JoinOf(c, r, owner, last);
                    return std::pair(owner, last);
                };
                for (const PrintSpan& span : RowSpans(cols, joinOf)) {
                    // span.first is a position in cols, not a column number. With the edges above,
                    // a span of 2 from position 1 runs from 140 to 170 + 50 = 220, so it is 80
                    // wide.
                    const auto lastIndex = static_cast<std::size_t>(span.first + span.count - 1);
                    const int left = colLeft[static_cast<std::size_t>(span.first)];
                    const int right = colLeft[lastIndex] + colWidth(cols[lastIndex]);
                    sheet->PrintCell(canvas, span.owner, r, QRect(left, y, right - left, rowHeight(r)), span.whole);
                }
                y += rowHeight(r);
            }
            painter.restore();
            // Shared by all sheets of a run, so the next sheet starts on a new page, while one
            // that prints nothing leaves no blank page.
            pagePrinted_ = true;
            ++pages;
        }
    }
    // The sheet goes before its hidden host window, which is destroyed on return.
    cuiSheet::Dispose(sheet);
    return pages;
}

} // namespace klonra
