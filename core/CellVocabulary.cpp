/*
 * Turns category and cell-id names into numbers, maps categories to record kinds and describes
 * banks. Names go through one shared hash, which each name set enters at its first lookup. An
 * unknown name or category number ends in Fatal, while a missing bank gives an all-zero answer.
 */
#include "core/CellVocabulary.h"

#include "core/BankTable.h"
#include "core/cmcContext.h"
#include "core/cmcEvMan.h"
#include "core/cmcHash.h"
#include "platform/Fatal.h"

#include <algorithm>
#include <string>

namespace klonra {

// The row number is the record kind, the value DataKindOfCategory returns, so rows must keep their
// order. Kinds 7 and 10 start at index 1.
const RecordKind kRecordKinds[kRecordKindCount] = {
    {0, 0, false},  // 0: none
    {0, 127, true}, // 1: memory channels, LMR
    {0, 127, true}, // 2: memory channels, PMR
    {0, 15, true},  // 3
    {0, 7, false},  // 4
    {0, 9, false},  // 5
    {0, 8, false},  // 6
    {1, 8, false},  // 7
    {0, 31, false}, // 8
    {0, 14, false}, // 9
    {1, 10, false}, // 10
    {0, 9, false},  // 11
    {0, 0, false},  // 12
};

namespace {

// Both name sets share one table; each value carries the set it belongs to, so a name of
// one set is never taken for a name of the other.
constexpr std::int32_t kCategorySet = 1 << 16;
constexpr std::int32_t kCellIdSet = 2 << 16;
// The low 16 bits hold the number, the bits above them the set: category 5 is stored as 0x10005,
// cell id 5 as 0x20005.
constexpr std::int32_t kNumberMask = 0xFFFF;

cmcHash& Names()
{
    static cmcHash names(1031);
    return names;
}

void InsertCategories()
{
    static bool inserted = false;
    if (inserted)
        return;
    inserted = true;
    for (int i = 0; i < CT_NoCategory; ++i)
        Names().Insert(kCategoryNames[i], kCategorySet | i);
}

void InsertCellIds()
{
    static bool inserted = false;
    if (inserted)
        return;
    inserted = true;
    for (int i = 0; i < CL_NoCellId; ++i)
        Names().Insert(kCellIdNames[i], kCellIdSet | i);
}

int Lookup(std::string_view name, std::int32_t set)
{
    const auto* entry = Names().Find(name);
    // A cell id asked for as a category is found, but its set bits are 0x20000 instead of 0x10000,
    // so it counts as unknown.
    if (entry == nullptr || (entry->value & ~kNumberMask) != set)
        return -1;
    return entry->value & kNumberMask;
}

} // namespace

int CellCategoryOf(std::string_view name)
{
    if (name.empty())
        return CT_NoCategory;
    InsertCategories();
    const int number = Lookup(name, kCategorySet);
    if (number < 0)
        platform::Fatal("Cannot use the specified category.\n'" + std::string(name) + "'");
    return number;
}

int CellIdOf(std::string_view name)
{
    if (name.empty())
        return CL_NoCellId;
    InsertCellIds();
    const int number = Lookup(name, kCellIdSet);
    if (number < 0)
        platform::Fatal("Cannot use the specified cell.\n'" + std::string(name) + "'");
    return number;
}

int DataKindOfCategory(int category)
{
    // Indexed by category. The -1 for CT_Mch is not returned, as the switch below answers for it.
    // Categories 9, 10 and 11 map to kinds 10, 11 and 9, so the category number cannot stand in
    // for the kind.
    static const int kKinds[] = {0, 0, -1, 3, 4, 5, 6, 7, 8, 10, 11, 9, 12, 0};
    if (category < 0 || category > CT_NoCategory)
        platform::Fatal("Unknown Cell Category. (" + std::to_string(category) + ")");
    if (category == CT_Mch) {
        switch (Workspace().ModelType()) {
        case 0:
            return 1;
        case 1:
            return 2;
        default:
            // A model type other than 0 or 1 has no memory-channel kind and gets kind 0.
            return 0;
        }
    }
    return kKinds[category];
}

BankInfo GetBankInfo(int bank)
{
    BankInfo info;
    if (!IsBankIndex(bank))
        return info;
    info.bank = bank;
    info.first = BankFirstChannel(bank);
    info.count = BankChannelCount(bank);
    // An empty bank after 8 channels has first 8 and last 7, so test count before using the range.
    info.last = std::max(info.first + info.count - 1, 0);
    return info;
}

BankInfo GetCurrentBankInfo()
{
    cmcEvMan* bus = EventBus();
    if (bus == nullptr)
        return {};
    // Only the first answer is used, and its pointer field carries the bank number itself.
    const cmcEvAnswers answers = bus->Ask(EvAskCurrentBank, 0, 0);
    if (answers.empty())
        return {};
    return GetBankInfo(static_cast<int>(answers.front().pointer));
}

} // namespace klonra
