#pragma once
#include "core/CellVocabulary.h"
#include "core/ColorFontText.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace klonra {

class cmcGTex;

// Category, cell id and index of a cell: what it is about.
struct cmcCellKey {
    int category = CT_NoCategory;
    int cellId = CL_NoCellId;
    int index = 0;

    bool operator==(const cmcCellKey&) const = default;
};

// One cell parsed from a line of the cell-definition language:
//
//   {attributes} display text | next cell ...
//
// Attribute letters set alignment and flags ("!" clears the next one); items in
// parentheses give a cell reference (%Category.CellId[index]:text), a colour, a font, a
// cell model ($name, the attributes of text-table entry "CellModel_<name>"), channel-number
// counters (@chN=n, @chN++), an image index, a pop-up menu and Flag0..Flag3. A cell may
// inherit from a base cell. A lead byte and its trail byte are never syntax.
class cmcCellObj {
public:
    // Layout flags: horizontal alignment in bits 0-1, vertical alignment in bits 2-3.
    enum LayoutFlag : std::uint8_t {
        kAlignLeft = 0x00,
        kAlignCentre = 0x01,
        kAlignRight = 0x02,
        kAlignHMask = 0x03,
        kAlignTop = 0x00,
        kAlignMiddle = 0x04,
        kAlignBottom = 0x08,
        kAlignVMask = 0x0C,
        kFlagW = 0x10,    // the column grows to the display text's width
        kFlagH = 0x20,    // the row grows to its height
        kFlagPlus = 0x40, // "+"
        kFlagB = 0x80,    // "B"
    };
    enum CellFlag : std::uint8_t {
        kFlagS = 0x01,
        kFlagT = 0x02,
        kFlag0 = 0x04, // checked or pressed
        kFlag1 = 0x08, // hidden
        kFlag2 = 0x10, // disabled
        kFlag3 = 0x20, // caption replaced by the display text
    };

    // Ten channel numbers that a sheet counts while it expands its rows.
    using ChannelNumbers = int[10];

    cmcCellObj();
    cmcCellObj(const cmcCellObj& other);
    cmcCellObj& operator=(const cmcCellObj& other);
    ~cmcCellObj() = default;

    // Clears texts, font, pop-up name, flags; cell id 329, image index -1, colour clWindow;
    // category and index are kept. Then, with a base cell, takes the base's values (not
    // its font and pop-up name).
    void Reset();

    // Parses the cell at the start of the line and returns the rest of the line behind its
    // first unescaped "|" (empty when there is none). With splitOnly the cell is only reset,
    // not parsed. The channel numbers (may be null: a channel reference is then fatal) are
    // used only during the call; "$" models come from the table (the program's when null).
    std::string Parse(std::string_view line, ChannelNumbers* channelNumbers, const cmcCellObj* base, bool splitOnly,
                      cmcGTex* table = nullptr);

    // Deep copy.
    cmcCellObj& Assign(const cmcCellObj& other);

    void SetDispText(std::string_view newText) { dispText = std::string(newText); }
    const std::string& GetDispText() const { return dispText; }

    // The own pop-up menu name when not empty, else the nearest one along the base chain.
    std::optional<std::string> GetPopupMenu() const;

    cmcCellKey GetCellId() const { return {category, cellId, index}; }

    bool HasLayoutFlag(std::uint8_t flag) const { return (layoutFlags & flag) != 0; }
    bool HasCellFlag(std::uint8_t flag) const { return (cellFlags & flag) != 0; }

    const cmcCellObj* baseCell = nullptr; // not owned
    int category = CT_NoCategory;
    int cellId = CL_NoCellId;
    int index = 0;
    std::string text; // the argument text; empty when none
    int imageIndex = -1;
    std::uint8_t layoutFlags = 0;
    std::uint8_t cellFlags = 0;
    TColor color = clWindow;
    std::optional<platform::Font> font;
    std::string popupMenu; // empty when none
    std::string dispText;  // empty when none

private:
    void ParseAttributes(std::string_view attributes, int depth);
    void ParseItem(std::string_view item, int depth);
    void ParseCellReference(std::string_view reference);
    void ParseChannelItem(std::string_view item);
    void ParseDisplayText(std::string_view display);
    int& ChannelNumber(std::string_view reference) const;

    ChannelNumbers* channelNumbers_ = nullptr; // only while Parse runs
    cmcGTex* table_ = nullptr;                 // only while Parse runs
};

} // namespace klonra
