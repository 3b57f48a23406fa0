#pragma once
// The cell vocabulary: category and cell-id names and numbers, the record kinds of the
// categories, and the bank lookups of the cells.
#include "core/CellIdNames.h"

#include <string_view>

namespace klonra {

enum cmcCategoryNo : int {
    CT_Null = 0,
    CT_PopupMenu = 1,
    CT_Mch = 2,
    CT_CEdit = 3,
    CT_DTMF = 4,
    CT_Scan = 5,
    CT_CTone = 6,
    CT_RX_Code = 7,
    CT_TX_Code = 8,
    CT_2Tone_Code = 9,
    CT_2ToneTX_Common = 10,
    CT_UserTone = 11,
    CT_BankOp = 12,
    CT_NoCategory = 13, // no category
};

inline constexpr const char* kCategoryNames[] = {
    "CT_Null",    "CT_PopupMenu", "CT_Mch",        "CT_CEdit",          "CT_DTMF",     "CT_Scan",   "CT_CTone",
    "CT_RX_Code", "CT_TX_Code",   "CT_2Tone_Code", "CT_2ToneTX_Common", "CT_UserTone", "CT_BankOp",
};
static_assert(sizeof(kCategoryNames) / sizeof(kCategoryNames[0]) == CT_NoCategory);

// A record kind: the valid index range of its records and whether the channel commands
// Clear, Insert and Delete may work on them.
struct RecordKind {
    int firstIndex;
    int lastIndex;
    bool editable;
};

constexpr int kRecordKindCount = 13;
extern const RecordKind kRecordKinds[kRecordKindCount];

struct BankInfo {
    int bank = 0;
    int first = 0; // first channel index: the sum of the counts of the banks before it
    int last = 0;  // first + count - 1, at least 0
    int count = 0;
};

// Category number of a name; "" gives 13. A name that is not a category is fatal.
int CellCategoryOf(std::string_view name);

// Cell id of a name; "" gives 329. A name that is not a cell id is fatal.
int CellIdOf(std::string_view name);

// Record kind of a category (0..13); CT_Mch is kind 1 for LMR and 2 for PMR. Fatal outside 0..13.
int DataKindOfCategory(int category);

// Bank 0..7 of the working image; all zero for any other bank.
BankInfo GetBankInfo(int bank);

// The bank of the current bank sheet (asked on the event bus), or all zero when none answers.
BankInfo GetCurrentBankInfo();

} // namespace klonra
