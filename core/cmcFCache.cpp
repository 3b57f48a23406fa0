/*
 * Turns the cells of a text layout into value lists and answers lookups from them. Load parses the
 * layout once and keeps the same entries in two orders: by value, which ValueText's binary search
 * needs, and by position, which StepValue walks. The hash table holds plain pointers while owned_
 * keeps the lists alive, so both must change together. ValueText loads a list on first use;
 * StepValue relies on an earlier load.
 */
#include "core/cmcFCache.h"

#include "core/cmcCellObj.h"
#include "core/cmcContext.h"
#include "core/cmcGTex.h"

#include <algorithm>

namespace klonra {

cmcFCache::cmcFCache(cmcGTex* table) : table_(table), lists_(1031) {}

cmcFCache::~cmcFCache() = default;

std::string cmcFCache::Key(std::string_view name, int cellId)
{
    return std::string(name) + "#" + std::to_string(cellId);
}

const cmcValueList* cmcFCache::Find(std::string_view name, int cellId) const
{
    const auto* entry = lists_.Find(Key(name, cellId));
    return entry != nullptr ? entry->value : nullptr;
}

void cmcFCache::Load(std::string_view name, int cellId)
{
    cmcGTex& table = table_ != nullptr ? *table_ : TextTable();
    const std::string layout = std::string(name) + "_Cells";
    auto list = std::make_unique<cmcValueList>();

    // One pass collects the entries; counting them from the same parse keeps both counts
    // in step even when the cells count channel numbers.
    cmcCellObj::ChannelNumbers channels = {};
    // The layout must be followed by a line that starts with "#", because GetLine is fatal past
    // the end of the source. A blank line counts as a line without cells.
    for (int line = 0;; ++line) {
        const std::string text = table.GetLine(layout, line);
        if (!text.empty() && text[0] == '#')
            break;
        ++list->lineCount;
        std::string rest = text;
        int column = 0;
        while (!rest.empty()) {
            cmcCellObj cell;
            rest = cell.Parse(rest, &channels, nullptr, false, &table);
            if (cell.cellId == cellId)
                list->byValue.push_back({line, column, cell.index, cell.text.empty() ? cell.dispText : cell.text});
            ++column;
        }
        list->columnCount = std::max(list->columnCount, column);
    }

    std::stable_sort(list->byValue.begin(), list->byValue.end(),
                     [](const auto& a, const auto& b) { return a.value < b.value; });
    list->byPosition = list->byValue;
    const int lines = list->lineCount;
    std::stable_sort(list->byPosition.begin(), list->byPosition.end(), [lines](const auto& a, const auto& b) {
        return a.line + lines * a.column < b.line + lines * b.column;
    });

    lists_.Insert(Key(name, cellId), list.get()); // fatal for a pair loaded twice
    owned_.push_back(std::move(list));
}

std::string cmcFCache::ValueText(std::string_view name, int cellId, int value)
{
    const cmcValueList* list = Find(name, cellId);
    if (list == nullptr) {
        Load(name, cellId);
        list = Find(name, cellId);
    }
    // An empty list starts with last at -1 and goes straight to "error".
    int first = 0;
    int last = static_cast<int>(list->byValue.size()) - 1;
    while (first <= last) {
        const int middle = (first + last) / 2;
        const int v = list->byValue[static_cast<std::size_t>(middle)].value;
        if (v == value)
            return list->byValue[static_cast<std::size_t>(middle)].text;
        if (v < value)
            first = middle + 1;
        else
            last = middle - 1;
    }
    return "error";
}

int cmcFCache::StepValue(std::string_view name, int cellId, int value, int step, int& out) const
{
    const cmcValueList* list = Find(name, cellId);
    if (list == nullptr || list->byPosition.empty())
        return 0;
    const int n = static_cast<int>(list->byPosition.size());
    int place = n;
    for (int i = 0; i < n; ++i) {
        if (list->byPosition[static_cast<std::size_t>(i)].value == value) {
            place = i;
            break;
        }
    }
    // With 5 entries, step 1 from place 4 gives 5 and wraps to 0. An overshoot is not carried on:
    // step 3 from place 4 also lands on 0.
    place += step;
    if (place >= n)
        place = 0;
    if (place < 0)
        place = n - 1;
    out = list->byPosition[static_cast<std::size_t>(place)].value;
    return 1;
}

} // namespace klonra
