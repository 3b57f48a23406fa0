#include "editor/sheets/ChBankLayout.h"

#include "core/BankTable.h"
#include "core/TextRoutines.h"
#include "core/cmcGTex.h"
#include "core/cmcWorkspace.h"
#include "editor/sheets/cmcScrBlock.h"

#include <algorithm>

namespace klonra {

namespace {

constexpr int kBankNameAt = 640;
constexpr int kBankNameLength = 8;

} // namespace

ChBankLayout::ChBankLayout(cmcGTex& table, std::string layoutName, cmcWorkspace& workspace)
    : SheetLayout(table, std::move(layoutName)), workspace_(workspace)
{
}

bool ChBankLayout::HasBank() const
{
    return IsBankIndex(bank_);
}

void ChBankLayout::SetArguments(const std::string& text)
{
    SheetLayout::SetArguments(text);
    const cmcScrBlock block(text);
    if (block.Name() == "Bank" && !block.Item(0).empty())
        bank_ = LeadingDecimal(block.Item(0));
    channelCount_ = 0;
    firstChannel_ = 0;
    if (!HasBank())
        return;
    const ImageSpan image = WorkingImageOf(workspace_);
    firstChannel_ = BankFirstChannelOf(image, bank_);
    // Counts from a damaged image may run past the last channel: only real channels are rows.
    channelCount_ = std::clamp(BankChannelCountOf(image, bank_), 0, std::max(0, kChannelCount - firstChannel_));
}

void ChBankLayout::ListDirective(const std::string& directive)
{
    if (directive.starts_with("LoopFrom") && directive.find(' ') == std::string::npos)
        BankLoop();
    else
        SheetLayout::ListDirective(directive);
}

void ChBankLayout::BankLoop()
{
    const int rows = Printing() ? channelCount_ : channelCount_ + 1;
    if (!HasBank() || rows <= 0) {
        // Without rows the body is left out: the lines up to the next directive.
        int line = CurrentLine() + 1;
        for (;; ++line) {
            const std::string text = Texts().GetLine(PlannedEntry(), line);
            if (!text.empty() && (text[0] == ':' || text[0] == '#'))
                break;
        }
        SkipLines(line - CurrentLine() - 1);
        return;
    }
    OpenLoop(rows);
    SetSelectState(false);
    emptyRow_ = channelCount_ + kHeadRows;
    SetRowFlags(emptyRow_, static_cast<std::uint8_t>(Rows().Flags(emptyRow_) & ~clsSheeRowAtr::kMultiSelectable));
    if (loopFirstRow_ < 0)
        loopFirstRow_ = RowCount();
}

void ChBankLayout::AssignRows(const std::string& entry)
{
    emptyRow_ = -1;
    SheetLayout::AssignRows(entry);
    // The rows ignore the select state: every entry stays multi-selectable but the empty row.
    for (int r = 0; r < RowCount(); ++r)
        SetRowFlags(r, r == emptyRow_ ? 0 : clsSheeRowAtr::kMultiSelectable);
}

void ChBankLayout::BuildCells()
{
    SheetLayout::BuildCells();
    // A layout with more rows than the room keeps them all; it then takes no more.
    PrepareSpareRows(kTableRows);
}

void ChBankLayout::OnLayoutRow(int row)
{
    if (row == loopFirstRow_)
        SetChannelCounter(0, firstChannel_);
}

bool ChBankLayout::Flagged() const
{
    return GetBankFlagIn(WorkingImageOf(workspace_), bank_);
}

std::string ChBankLayout::BankTitle(const std::string& head) const
{
    const std::uint8_t* image = workspace_.WorkingImage();
    const std::string name = MaskNonPrintable(image + kBankNameAt + kBankNameLength * bank_, kBankNameLength);
    const std::string flag = Flagged() ? Texts().GetText("GI_AppInd_MchSheet_Printer_DaruZuvev") : "";
    return head + " " + std::to_string(bank_ + 1) + ": " + name + " " + flag;
}

std::string ChBankLayout::LabelText() const
{
    const int total = TotalChannelCountOf(WorkingImageOf(workspace_));
    return BankTitle(TitleString()) + " (Left CH - " + std::to_string(kChannelCount - total) + ")";
}

std::string ChBankLayout::PrintTitle()
{
    if (!HasBank())
        return SheetLayout::PrintTitle();
    return BankTitle(Texts().GetText("GI_AppInd_MchSheet_Printer_Head"));
}

bool ChBankLayout::IsPrintable()
{
    return SheetLayout::IsPrintable() && channelCount_ > 0;
}

bool ChBankLayout::AddRow()
{
    // Only behind a bank's rows, and only while the table has room for one more.
    const int rows = RowCount();
    if (loopFirstRow_ < 0 || rows >= TableRowCount())
        return false;
    for (int c = 0; c < ColCount(); ++c) {
        TableSlot(c, rows - 1)->Set(clsSheetCellId::kMultiSelectable, true);
        TableSlot(c, rows)->Set(clsSheetCellId::kMultiSelectable, false);
    }
    SetRowCount(rows + 1);
    ++channelCount_;
    return true;
}

bool ChBankLayout::RemoveRow()
{
    // A bank without channels has no channel row to give up.
    const int rows = RowCount();
    if (loopFirstRow_ < 0 || channelCount_ <= 0 || rows < 2)
        return false;
    for (int c = 0; c < ColCount(); ++c)
        CellSlot(c, rows - 2).Set(clsSheetCellId::kMultiSelectable, false);
    SetRowCount(rows - 1);
    --channelCount_;
    return true;
}

} // namespace klonra
