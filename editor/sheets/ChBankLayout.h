#pragma once
#include "editor/sheets/SheetLayout.h"

#include <string>

namespace klonra {

class cmcWorkspace;

// The layout of the memory channels of one bank ("Bank n" as the argument, n = 0..7): the
// layout's argument-less "(LoopFrom)" directive repeats its row once per channel of the bank
// and, on screen, once more for an empty row behind the last channel, where typing makes a new
// channel. The layout is meant to have five head rows before that loop: the row table entry
// five rows behind the bank's channel count (the empty row) is not multi-selectable.
//
// The cell table always has room for 138 rows, the rows behind the laid-out ones prepared as
// copies of the last row with the next index, so that rows can be added as channels are
// inserted (AddRow) and taken away (RemoveRow).
//
// A bank number outside 0..7 is no bank: the loop leaves its rows out and the sheet is not
// printable.
class ChBankLayout final : public SheetLayout {
public:
    static constexpr int kTableRows = 138;
    static constexpr int kHeadRows = 5;

    // workspace: the image whose bank table gives the channels (outlives the layout).
    ChBankLayout(cmcGTex& table, std::string layoutName, cmcWorkspace& workspace);

    void SetArguments(const std::string& text) override;
    void ListDirective(const std::string& directive) override;
    void BuildCells() override;
    void AssignRows(const std::string& entry) override;
    void OnLayoutRow(int row) override;
    std::string PrintTitle() override;
    bool IsPrintable() override;

    bool HasBank() const;
    int Bank() const { return bank_; }
    int ChannelCount() const { return channelCount_; }
    int FirstChannel() const { return firstChannel_; }
    int LoopFirstRow() const { return loopFirstRow_; }
    // The title label's text: "<title> <bank + 1>: <name> <flag text> (Left CH - <left>)".
    std::string LabelText() const;
    bool Flagged() const;

    // One channel row more behind the bank's rows (the empty row becomes a channel row), while
    // the table has room; false when nothing changed.
    bool AddRow();
    // One channel row less, while the bank has one; false when nothing changed.
    bool RemoveRow();

private:
    // "<head> <bank + 1>: <name> <flag text>".
    std::string BankTitle(const std::string& head) const;
    void BankLoop();

    cmcWorkspace& workspace_;
    int loopFirstRow_ = -1;
    int bank_ = 0;
    int channelCount_ = 0;
    int firstChannel_ = 0;
    int emptyRow_ = -1; // the row entry the bank loop keeps out of multi-selection
};

} // namespace klonra
