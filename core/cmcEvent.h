#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace klonra {

// Numbers of the events on the bus, with what their arguments carry. "Send" events are
// delivered at once, "Post" events on the next 10 ms tick, "Ask" events at once while the
// listeners' answers are collected. Numbers 0, 5-8, 22-24 and from 34 up are unused.
enum cmcEventType : std::uint8_t {
    EvSheetClosing = 1,        // Send; integer: the closing sheet's grid control
    EvRefreshMenusAndBar = 2,  // Send; a window was built or the port or speed setting changed
    EvShowAbout = 3,           // Post
    EvStatusMessage = 4,       // Send or Post; pointer: text colour, integer: background, payload: text
    EvRefreshMenuItems = 9,    // Send
    EvClearSubmenu = 10,       // Send; integer: cell id of the menu item
    EvRebuildSubmenu = 11,     // Send or Post; pointer: the owning menu, integer: cell id, payload: entry name
    EvAskCurrentCell = 12,     // Ask; pointer: root item of a context menu; answer: a copy of the cell
    EvRedrawAll = 13,          // Post
    EvRedrawCategory = 14,     // Post; integer: category
    EvRedrawCellId = 15,       // Post; integer: cell id
    EvRedrawIndex = 16,        // Post; integer: index
    EvRedrawIndexAtMost = 17,  // Post; integer: index
    EvRedrawIndexAtLeast = 18, // Send; integer: index
    EvSelectionMoved = 19,     // Post; payload: 12 bytes, the selection
    EvRefreshToolBar = 20,     // Send
    EvEndEditing = 21,         // Send; before a file, clone or print action
    EvImageReplaced = 25,      // Send
    EvInsertChannel = 26,      // Send; pointer: bank number, integer: channel number
    EvDeleteChannel = 27,      // Send; pointer: bank number, integer: channel number
    EvAskCurrentBank = 28,     // Ask; answer: the bank number in the pointer value
    EvRefreshBankTitle = 29,   // Send or Post
    EvAddBankRow = 30,         // Send
    EvRemoveBankRow = 31,      // Send
    EvRebuildBankNodes = 32,   // Post
    EvBankNodeText = 33,       // Post; integer: bank number, payload: the bank's name
};

// Delivery modes.
enum cmcEventMode : std::uint8_t {
    EvModeQueued = 0,
    EvModeImmediate = 1,
    EvModeAsk = 2,
};

// The record a listener receives. Both arguments are pointer-sized, so an object reference
// passes unchanged. A listener must not keep the record: it is freed after delivery.
struct cmcEvent {
    std::uint8_t type = 0;
    std::uint8_t mode = EvModeImmediate;
    std::intptr_t pointer = 0;
    std::intptr_t integer = 0;
    // An owned copy of the event's bytes; a text is copied with its terminating zero.
    std::vector<std::uint8_t> payload;

    int PayloadLength() const { return static_cast<int>(payload.size()); }
    // The payload as a text, up to its terminating zero.
    std::string_view Text() const;
};

} // namespace klonra
