#pragma once
#include <cstdint>

// What a value editor did: whether the value changed (the cell then stores it) and the answer
// the cell behaviour returns to the sheet.
struct EditResult {
    enum Answer : std::uint8_t {
        kDone = 0,
        kPopupOpened = 1, // a pop-up list or dialog was opened
        kOpenEditor = 2,  // open the in-place editor with the capsule's output text and selection
    };

    bool changed = false;
    std::uint8_t answer = kDone;
};
