#include "editor/sheets/iuiSh_ChBank.h"

#include "core/BankTable.h"
#include "core/ColorFontText.h"
#include "core/TextRoutines.h"
#include "core/cmcContext.h"
#include "core/cmcEvMan.h"
#include "core/cmcGTex.h"
#include "editor/sheets/cmcScrBlock.h"
#include "editor/sheets/cuiGrid.h"
#include "platform/QtText.h"
#include "platform/widgets/QtFont.h"

#include <QLabel>

#include <algorithm>

namespace {

constexpr int kBankNameAt = 640;
constexpr int kBankNameLength = 8;

} // namespace

iuiSh_ChBank::iuiSh_ChBank(QWidget* parent, const cmcCellCapsule* context, int initialCellId, int initialIndex,
                           cmcGTex& table, std::string layoutName, std::shared_ptr<const platform::ImageList> images)
    : cuiSheet(parent, context, initialCellId, initialIndex, table, std::move(layoutName), std::move(images))
{
    if (cmcEvMan* bus = EventBus())
        bus->AddListener(&iuiSh_ChBank::OnEvent, this);
}

iuiSh_ChBank::~iuiSh_ChBank()
{
    if (cmcEvMan* bus = EventBus())
        bus->RemoveListener(&iuiSh_ChBank::OnEvent, this);
}

bool iuiSh_ChBank::HasBank() const
{
    return IsBankIndex(bank_);
}

void iuiSh_ChBank::SetArguments(const std::string& text)
{
    cuiSheet::SetArguments(text);
    const cmcScrBlock block(text);
    if (block.Name() == "Bank" && !block.Item(0).empty())
        bank_ = LeadingDecimal(block.Item(0));
    channelCount_ = 0;
    firstChannel_ = 0;
    if (!HasBank())
        return;
    firstChannel_ = BankFirstChannel(bank_);
    // Counts from a damaged image may run past the last channel: only real channels are rows.
    channelCount_ = std::clamp(BankChannelCount(bank_), 0, std::max(0, kChannelCount - firstChannel_));
}

void iuiSh_ChBank::Build()
{
    cuiSheet::Build();
    if (cmcEvMan* bus = EventBus())
        bus->Send(EvRefreshBankTitle, 0, 0);
}

void iuiSh_ChBank::ListDirective(const std::string& directive)
{
    if (directive.starts_with("LoopFrom") && directive.find(' ') == std::string::npos)
        BankLoop();
    else
        cuiSheet::ListDirective(directive);
}

void iuiSh_ChBank::BankLoop()
{
    const int rows = printer_ != nullptr ? channelCount_ : channelCount_ + 1;
    if (!HasBank() || rows <= 0) {
        // Without rows the body is left out: the lines up to the next directive.
        int line = currentLine_ + 1;
        for (;; ++line) {
            const std::string text = table_.GetLine(entry_, line);
            if (!text.empty() && (text[0] == ':' || text[0] == '#'))
                break;
        }
        linesToSkip_ = line - currentLine_ - 1;
        return;
    }
    loopStart_ = currentLine_;
    loopCount_ = rows;
    loopBody_.clear();
    selectState_ = 0;
    emptyRow_ = channelCount_ + kHeadRows;
    rows_.SetFlags(emptyRow_, static_cast<std::uint8_t>(rows_.Flags(emptyRow_) & ~clsSheeRowAtr::kMultiSelectable));
    if (loopFirstRow_ < 0)
        loopFirstRow_ = rowCount_;
}

void iuiSh_ChBank::AssignRows(const std::string& entry)
{
    entry_ = entry;
    emptyRow_ = -1;
    cuiSheet::AssignRows(entry);
    // The rows ignore the select state: every entry stays multi-selectable but the empty row.
    for (int r = 0; r < rowCount_; ++r)
        rows_.SetFlags(r, r == emptyRow_ ? 0 : clsSheeRowAtr::kMultiSelectable);
}

int iuiSh_ChBank::TableRowCount() const
{
    return colCount_ > 0 ? static_cast<int>(cells_.size()) / colCount_ : 0;
}

void iuiSh_ChBank::BuildCells()
{
    cuiSheet::BuildCells();
    // A layout with more rows than the room keeps them all; it then takes no more.
    const int tableRows = std::max(kTableRows, rowCount_);
    cells_.resize(static_cast<std::size_t>(colCount_) * static_cast<std::size_t>(tableRows));
    for (int r = rowCount_; r < tableRows; ++r) {
        for (int c = 0; c < colCount_; ++c) {
            const clsSheetCellId& above =
                cells_[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(colCount_) + static_cast<std::size_t>(c)];
            clsSheetCellId& slot =
                cells_[static_cast<std::size_t>(r) * static_cast<std::size_t>(colCount_) + static_cast<std::size_t>(c)];
            slot.cell->Assign(*above.cell);
            ++slot.cell->index;
            slot.flags = above.flags;
        }
    }
}

const clsSheetCellId* iuiSh_ChBank::TableSlot(int col, int row) const
{
    if (col < 0 || row < 0 || col >= colCount_ || row >= TableRowCount())
        return nullptr;
    return &cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(colCount_) + static_cast<std::size_t>(col)];
}

void iuiSh_ChBank::OnLayoutRow(int row)
{
    if (row == loopFirstRow_)
        channels_[0] = firstChannel_;
}

std::string iuiSh_ChBank::BankTitle(const std::string& head) const
{
    const std::uint8_t* image = WorkingImage().data();
    const std::string name = MaskNonPrintable(image + kBankNameAt + kBankNameLength * bank_, kBankNameLength);
    const std::string flag = GetBankFlag(bank_) ? table_.GetText("GI_AppInd_MchSheet_Printer_DaruZuvev") : "";
    return head + " " + std::to_string(bank_ + 1) + ": " + name + " " + flag;
}

std::string iuiSh_ChBank::PrintTitle()
{
    if (!HasBank())
        return cuiSheet::PrintTitle();
    return BankTitle(table_.GetText("GI_AppInd_MchSheet_Printer_Head"));
}

bool iuiSh_ChBank::IsPrintable()
{
    return cuiSheet::IsPrintable() && channelCount_ > 0;
}

void iuiSh_ChBank::RefreshTitle()
{
    QLabel* label = TitleLabel();
    if (label == nullptr || !HasBank())
        return;
    const std::string text =
        BankTitle(titleString_) + " (Left CH - " + std::to_string(kChannelCount - TotalChannelCount()) + ")";
    label->setText(platform::ToQString(text));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, platform::ToQColor(GetBankFlag(bank_) ? clAqua : clYellow));
    label->setPalette(palette);
    label->update();
}

void iuiSh_ChBank::AddRow()
{
    // Only behind a bank's rows, and only while the table has room for one more.
    if (loopFirstRow_ < 0 || rowCount_ >= TableRowCount())
        return;
    for (int c = 0; c < colCount_; ++c) {
        cells_[static_cast<std::size_t>(rowCount_ - 1) * static_cast<std::size_t>(colCount_) + static_cast<std::size_t>(c)]
            .Set(clsSheetCellId::kMultiSelectable, true);
        cells_[static_cast<std::size_t>(rowCount_) * static_cast<std::size_t>(colCount_) + static_cast<std::size_t>(c)]
            .Set(clsSheetCellId::kMultiSelectable, false);
    }
    ++rowCount_;
    ++channelCount_;
    const int height = rowHeights_.empty() ? 1 : rowHeights_.back();
    rowHeights_.resize(static_cast<std::size_t>(rowCount_), height);
    if (cuiGrid* grid = Grid()) {
        grid->SetRowCount(rowCount_);
        grid->SetRowHeight(rowCount_ - 1, height);
        grid->InvalidateGrid();
    }
}

void iuiSh_ChBank::RemoveRow()
{
    // A bank without channels has no channel row to give up.
    if (loopFirstRow_ < 0 || channelCount_ <= 0 || rowCount_ < 2)
        return;
    for (int c = 0; c < colCount_; ++c)
        CellSlot(c, rowCount_ - 2).Set(clsSheetCellId::kMultiSelectable, false);
    --rowCount_;
    --channelCount_;
    rowHeights_.resize(static_cast<std::size_t>(rowCount_));
    if (cuiGrid* grid = Grid()) {
        grid->SetRowCount(rowCount_);
        MoveCursor(0, -1);
        grid->InvalidateGrid();
    }
}

void iuiSh_ChBank::OnEvent(void* data, const cmcEvent& event)
{
    auto* sheet = static_cast<iuiSh_ChBank*>(data);
    if (sheet == nullptr || sheet->Disposed())
        return;
    switch (event.type) {
    case EvAskCurrentBank:
        if (sheet->HasBank()) {
            if (cmcEvMan* bus = EventBus())
                bus->Answer(sheet->bank_, sheet->firstChannel_);
        }
        break;
    case EvRefreshBankTitle:
        sheet->RefreshTitle();
        break;
    case EvAddBankRow:
        sheet->AddRow();
        break;
    case EvRemoveBankRow:
        sheet->RemoveRow();
        break;
    default:
        break;
    }
}
