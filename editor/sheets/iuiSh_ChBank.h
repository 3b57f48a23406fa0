#pragma once
#include "editor/sheets/ChBankLayout.h"
#include "editor/sheets/cuiSheet.h"

namespace klonra {

// The sheet of the memory channels of one bank, laid out by ChBankLayout (which tells the
// rows). The bus adds rows as channels are inserted (EvAddBankRow) and takes them away
// (EvRemoveBankRow). The sheet answers which bank is current (EvAskCurrentBank) and shows the
// bank's name, flag and the channels left of all banks in its title (EvRefreshBankTitle).
// A sheet without a bank ignores the row events.
class iuiSh_ChBank : public cuiSheet {
public:
    static constexpr int kTableRows = ChBankLayout::kTableRows;
    static constexpr int kHeadRows = ChBankLayout::kHeadRows;

    iuiSh_ChBank(QWidget* parent, const cmcCellCapsule* opener, int initialCellId, int initialIndex,
                 KlonraContext& context, std::string layoutName, std::shared_ptr<const platform::ImageList> images);
    ~iuiSh_ChBank() override;

    void Build() override;

    int Bank() const { return bank_.Bank(); }
    int ChannelCount() const { return bank_.ChannelCount(); }
    int FirstChannel() const { return bank_.FirstChannel(); }
    int LoopFirstRow() const { return bank_.LoopFirstRow(); }
    // The slot at a row of the cell table, also behind the shown rows (none outside it).
    const clsSheetCellId* TableSlot(int col, int row) const { return bank_.TableSlot(col, row); }

    static void OnEvent(void* data, const cmcEvent& event);

private:
    iuiSh_ChBank(QWidget* parent, const cmcCellCapsule* opener, int initialCellId, int initialIndex,
                 KlonraContext& context, std::unique_ptr<ChBankLayout> layout,
                 std::shared_ptr<const platform::ImageList> images);

    void RefreshTitle();
    void AddRow();
    void RemoveRow();

    ChBankLayout& bank_; // the sheet's layout
};

} // namespace klonra
