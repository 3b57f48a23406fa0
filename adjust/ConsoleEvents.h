#pragma once
#include <string>

namespace adj {

class clsConsole;

// The receiver of the console's item events: the adjust operations, which take over the line
// text, the sending or the Enter action of items that carry an event number (>= 0). Each call
// gets the console, the item's index, the event number and the item's value.
class ConsoleEvents {
public:
    virtual ~ConsoleEvents() = default;
    // The line text of the item.
    virtual std::string ConsEv_Disp(clsConsole& console, int& index, int evNo, int value) = 0;
    // Sends the item's value to the radio in place of the console's own adjust command.
    virtual void ConsEv_SendE8(clsConsole& console, int& index, int evNo, int value) = 0;
    // Enter was pressed on the item.
    virtual void ConsEv_Enter(clsConsole& console, int& index, int evNo, int value) = 0;
    // The pause in milliseconds to keep after the adjust command just sent.
    virtual void set_WaitE8Required(int ms) = 0;
};

} // namespace adj
