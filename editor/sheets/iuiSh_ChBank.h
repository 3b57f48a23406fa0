#pragma once
#include "editor/sheets/cuiSheet.h"

// The memory channels of one bank ("Bank n" as the argument, n = 0..7): the layout's
// argument-less "(LoopFrom)" directive repeats its row once per channel of the bank and, on
// screen, once more for an empty row behind the last channel, where typing makes a new
// channel. The layout is meant to have five head rows before that loop: the row table entry
// five rows behind the bank's channel count (the empty row) is not multi-selectable.
//
// The cell table always has room for 138 rows, the rows behind the laid-out ones prepared as
// copies of the last row with the next index, so that the bus can add rows as channels are
// inserted (event 30) and take them away (event 31). The sheet answers which bank is current
// (event 28) and shows the bank's name, flag and the channels left of all banks in its title
// (event 29).
//
// A bank number outside 0..7 is no bank: the loop leaves its rows out, the sheet is not
// printable and ignores the row events.
class iuiSh_ChBank : public cuiSheet {
public:
    static constexpr int kTableRows = 138;
    static constexpr int kHeadRows = 5;

    iuiSh_ChBank(QWidget* parent, const cmcCellCapsule* context, int initialCellId, int initialIndex, cmcGTex& table,
                 std::string layoutName, std::shared_ptr<const platform::ImageList> images);
    ~iuiSh_ChBank() override;

    void SetArguments(const std::string& text) override;
    void Build() override;
    void ListDirective(const std::string& directive) override;
    void BuildCells() override;
    void AssignRows(const std::string& entry) override;
    void OnLayoutRow(int row) override;
    std::string PrintTitle() override;
    bool IsPrintable() override;

    int Bank() const { return bank_; }
    int ChannelCount() const { return channelCount_; }
    int FirstChannel() const { return firstChannel_; }
    int LoopFirstRow() const { return loopFirstRow_; }
    // The slot at a row of the cell table, also behind the shown rows (none outside it).
    const clsSheetCellId* TableSlot(int col, int row) const;

    static void OnEvent(void* data, const cmcEvent& event);

private:
    bool HasBank() const;
    // "<head> <bank + 1>: <name> <flag text>".
    std::string BankTitle(const std::string& head) const;
    void BankLoop();
    void RefreshTitle();
    void AddRow();
    void RemoveRow();
    int TableRowCount() const;

    int loopFirstRow_ = -1;
    int bank_ = 0;
    int channelCount_ = 0;
    int firstChannel_ = 0;
    int emptyRow_ = -1; // the row entry the bank loop keeps out of multi-selection
    std::string entry_; // the "_Cells" entry being planned
};
