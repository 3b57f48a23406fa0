#pragma once
#include "core/cmcHash2.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace klonra {

class cmcGTex;

// The value list of one (layout, cell id): the values and texts of a selection list, sorted
// by value and by position in the layout.
class cmcValueList {
public:
    struct Entry {
        int line;
        int column;
        int value;
        std::string text;
    };

    int lineCount = 0;
    int columnCount = 0; // the largest number of cells on one line
    std::vector<Entry> byValue;
    std::vector<Entry> byPosition; // column first, then line
};

// Selection lists read once from the layouts "<name>_Cells" of the text table: the cells
// that carry a given cell id each name one value (their index) and its text (the cell's text,
// else its display text).
class cmcFCache {
public:
    // The layouts come from the given text table (the program's when null).
    explicit cmcFCache(cmcGTex* table = nullptr);
    ~cmcFCache();
    cmcFCache(const cmcFCache&) = delete;
    cmcFCache& operator=(const cmcFCache&) = delete;

    // Builds and stores the list; loading a pair twice is fatal.
    void Load(std::string_view name, int cellId);

    // The text of the value (loading the list when needed), or "error" when it has no such value.
    std::string ValueText(std::string_view name, int cellId, int value);

    // The value step places after the given one in layout order, wrapping at the ends (a
    // value not in the list counts as one place behind the last). Returns 1 and sets out
    // when the list is loaded and not empty; else 0 and out is unchanged. It never loads.
    int StepValue(std::string_view name, int cellId, int value, int step, int& out) const;

    const cmcValueList* Find(std::string_view name, int cellId) const;

private:
    static std::string Key(std::string_view name, int cellId);

    cmcGTex* table_;
    cmcHash2 lists_;
    std::vector<std::unique_ptr<cmcValueList>> owned_;
};

} // namespace klonra
