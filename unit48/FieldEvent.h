#pragma once
// The events that commit a field of the XU-48 programmer's dialogs.
class QEvent;
class QObject;

namespace xu48 {

// What a dialog does with an event of one of its fields (a line edit or a choice list).
struct FieldAction {
    bool commit = false;  // take the field's value now
    bool consume = false; // the event goes no further
};

// A field commits when it loses the focus to another control of the program (not when a
// pop-up opens or another window becomes active) and, for a line edit, on Enter, which it
// consumes. Enter in a choice list is consumed too: it presses no button of the dialog. A line
// edit that gets the focus selects its whole text.
FieldAction FieldEvent(QObject* field, QEvent* event);

} // namespace xu48
