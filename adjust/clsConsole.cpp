/*
 * Keeps a list of adjustable items and shows each as one line of a bound view. Value changes from
 * keys, limits or the EEPROM image are clamped to the item's range, and Disp redraws the line.
 * Display, send and enter each have an event number: a negative one selects the built-in
 * behaviour, which for enter is to do nothing, and any other passes the work to the bound events
 * object. An event handler may change the list, so an index is checked again after such a call
 * before it is used.
 */
#include "adjust/clsConsole.h"

#include "adjust/Common.h"
#include "adjust/ConsoleEvents.h"
#include "adjust/ConsoleView.h"
#include "adjust/clsCmcEeprom.h"
#include "platform/Fatal.h"

#include <algorithm>
#include <utility>

namespace adj {

namespace {

// Limits and values stay within 16 bits: 40000 becomes 32767.
int ClampTo16Bits(int value)
{
    return std::clamp(value, -32768, 32767);
}

// Brings the value into Min..Max (Min first). True when it moved.
template <typename ItemT>
bool ClampValue(ItemT& item)
{
    const int before = item.value;
    if (item.value < item.min)
        item.value = item.min;
    if (item.value > item.max)
        item.value = item.max;
    return item.value != before;
}

// (value - min) * width / (max - min), rounded to the nearest whole number, halves to the even
// one. An empty range gives 0.
int BarCells(int value, int min, int max, int width)
{
    if (max <= min)
        return 0;
    // The subtraction is done in int, which the 16-bit limits keep from overflowing; the product
    // is formed in long long.
    const long long numerator = static_cast<long long>(value - min) * width;
    const long long range = static_cast<long long>(max) - min;
    long long cells = numerator / range;
    // Comparing twice the remainder with the range finds the halves without fractions. For 0..20
    // and a width of 10, the value 5 gives 2 rest 10, a tie that stays at the even 2, while 7
    // gives 3 rest 10 and goes up to 4.
    const long long twiceRest = 2 * (numerator % range);
    if (twiceRest > range || (twiceRest == range && cells % 2 != 0))
        ++cells;
    // BarString subtracts the result from the width and uses it as a string length, so it must lie
    // in 0..width.
    return static_cast<int>(std::clamp<long long>(cells, 0, width));
}

} // namespace

// The view, events and image are kept as pointers and must outlive their use here. Any of them may
// be null, and the work that needs it is then skipped. Nothing is redrawn by binding.
void clsConsole::Bind(ConsoleView* view, ConsoleEvents* events, E8Sender sendE8NoAnswer, clsCmcEeprom* eeprom)
{
    view_ = view;
    events_ = events;
    sendE8NoAnswer_ = std::move(sendE8NoAnswer);
    eeprom_ = eeprom;
}

void clsConsole::Clear()
{
    items_.clear();
    if (view_)
        view_->Clear();
}

void clsConsole::AddItem()
{
    items_.emplace_back();
    if (view_) {
        // The view may already have enough lines, so only the missing ones are added before the
        // new item is drawn.
        while (view_->LineCount() < ListCount())
            view_->AddLine();
    }
    Disp(ListCount() - 1);
}

// An index outside the list goes to platform::Fatal. The getters and setters all come through here
// and need no check of their own.
const clsConsole::Item& clsConsole::At(int index) const
{
    if (!Exists(index))
        platform::Fatal("clsConsole: item index out of range.");
    return items_[static_cast<std::size_t>(index)];
}

clsConsole::Item& clsConsole::At(int index)
{
    // Casting const away is sound because this overload runs on a non-const object.
    return const_cast<Item&>(std::as_const(*this).At(index));
}

std::string clsConsole::Title(int index) const
{
    return At(index).title;
}
int clsConsole::Value(int index) const
{
    return At(index).value;
}
int clsConsole::Min(int index) const
{
    return At(index).min;
}
int clsConsole::Max(int index) const
{
    return At(index).max;
}
bool clsConsole::BarExist(int index) const
{
    return At(index).barExist;
}
bool clsConsole::LoopVal(int index) const
{
    return At(index).loopVal;
}
int clsConsole::WaitAfterE8(int index) const
{
    return At(index).waitAfterE8;
}
int clsConsole::EeAdr(int index) const
{
    return At(index).eeAdr;
}
bool clsConsole::EeDataSigned(int index) const
{
    return At(index).eeDataSigned;
}
int clsConsole::E8Command(int index) const
{
    return At(index).e8Command;
}
int clsConsole::Event_Disp(int index) const
{
    return At(index).eventDisp;
}
int clsConsole::Event_Changed(int index) const
{
    return At(index).eventChanged;
}
int clsConsole::Event_SendE8(int index) const
{
    return At(index).eventSendE8;
}
int clsConsole::Event_Enter(int index) const
{
    return At(index).eventEnter;
}
bool clsConsole::flgChanged(int index) const
{
    return At(index).changed;
}
bool clsConsole::flgEnterOn(int index) const
{
    return At(index).enterOn;
}

// This setter and those after it, up to set_Event_Enter, only store. A bar switched on here
// appears at the next Disp of the line.
void clsConsole::set_BarExist(int index, bool on)
{
    At(index).barExist = on;
}
void clsConsole::set_LoopVal(int index, bool on)
{
    At(index).loopVal = on;
}
void clsConsole::set_WaitAfterE8(int index, int ms)
{
    At(index).waitAfterE8 = ms;
}
void clsConsole::set_EeAdr(int index, int adr)
{
    At(index).eeAdr = adr;
}
void clsConsole::set_EeDataSigned(int index, bool on)
{
    At(index).eeDataSigned = on;
}
void clsConsole::set_E8Command(int index, int command)
{
    At(index).e8Command = command;
}
void clsConsole::set_Event_Changed(int index, int evNo)
{
    At(index).eventChanged = evNo;
}
void clsConsole::set_Event_SendE8(int index, int evNo)
{
    At(index).eventSendE8 = evNo;
}
void clsConsole::set_Event_Enter(int index, int evNo)
{
    At(index).eventEnter = evNo;
}

void clsConsole::set_Title(int index, const std::string& text)
{
    At(index).title = text;
    Disp(index);
}

// Redraws at once, because the number decides whether the text comes from DefaultString or from
// the event handler.
void clsConsole::set_Event_Disp(int index, int evNo)
{
    At(index).eventDisp = evNo;
    Disp(index);
}

// Marks the item as changed even when the value stays the same, but redraws only on a real change.
// With a maximum of 255 and a value of 255, setting 300 sets the flag and draws nothing.
void clsConsole::set_Value(int index, int value)
{
    Item& item = At(index);
    const int before = item.value;
    item.value = ClampTo16Bits(value);
    ClampValue(item);
    item.changed = true;
    if (item.value != before)
        Disp(index);
}

// A minimum above the maximum pulls the maximum up with it, so min <= max holds. With 0..100 and a
// value of 50, a minimum of 120 makes all three 120. The changed flag is left alone.
void clsConsole::set_Min(int index, int value)
{
    Item& item = At(index);
    item.min = ClampTo16Bits(value);
    if (item.max < item.min)
        item.max = item.min;
    ClampValue(item);
    Disp(index);
}

// The mirror of set_Min: with a minimum of 0, a maximum of -5 takes the minimum down to -5, and a
// higher value follows.
void clsConsole::set_Max(int index, int value)
{
    Item& item = At(index);
    item.max = ClampTo16Bits(value);
    if (item.max < item.min)
        item.min = item.max;
    ClampValue(item);
    Disp(index);
}

// Setting the flag also redraws the line, even if the value did not move; clearing it draws
// nothing.
void clsConsole::set_flgChanged(int index, bool on)
{
    Item& item = At(index);
    item.changed = on;
    if (on) {
        ClampValue(item);
        Disp(index);
    }
}

void clsConsole::set_flgEnterOn(int index, bool on)
{
    // Looked up first, so a bad index is caught before the other items lose their mark. At most
    // one item has enterOn set.
    Item& target = At(index);
    if (on) {
        for (Item& item : items_)
            item.enterOn = false;
    }
    target.enterOn = on;
}

std::string clsConsole::DefaultString(int index) const
{
    const Item& item = At(index);
    std::string number = std::to_string(item.value);
    // Pads to four characters so that short numbers line up: 5 becomes three blanks and a 5.
    // Longer ones such as -1234 are kept whole.
    if (number.size() < 4)
        number.insert(0, 4 - number.size(), ' ');
    std::string text = item.title + ":" + number;
    if (item.barExist)
        text += BarString(index);
    return text;
}

std::string clsConsole::BarString(int index) const
{
    const Item& item = At(index);
    const int cells = BarCells(item.value, item.min, item.max, kBarWidth);
    return " [" + std::string(static_cast<std::size_t>(cells), '#') +
           std::string(static_cast<std::size_t>(kBarWidth - cells), '-') + "]";
}

// Wraps only when the value already stands at the limit. In a looping 0..10, a step of 5 from 9
// gives 14, which set_Value cuts to 10; the next step up goes to 0.
void clsConsole::UpDown(int index, int step)
{
    const Item& item = At(index);
    int next = item.value + step;
    if (item.loopVal) {
        if (item.value >= item.max && step > 0)
            next = item.min;
        else if (item.value <= item.min && step < 0)
            next = item.max;
    }
    set_Value(index, next);
}

void clsConsole::ShowLine(int index, const std::string& text)
{
    if (!view_)
        return;
    // Lines up to the index are added first, since the view may have been bound after the items
    // were made.
    while (view_->LineCount() <= index)
        view_->AddLine();
    view_->SetLine(index, text);
}

void clsConsole::Disp(int index)
{
    const Item& item = At(index);
    if (item.eventDisp < 0) {
        ShowLine(index, DefaultString(index));
        return;
    }
    // An item with a display event has no default text to fall back on, so without an events
    // object its line stays as it is.
    if (!events_)
        return;
    // The handler gets a copy of the index, so the check and the drawing below use the one asked
    // for. It may also remove items, so the item reference must not be used after the call.
    int eventIndex = index;
    const std::string text = events_->ConsEv_Disp(*this, eventIndex, item.eventDisp, item.value);
    if (Exists(index))
        ShowLine(index, text);
}

void clsConsole::ReadFromEe(int index)
{
    const Item& item = At(index);
    if (item.eeAdr < 0 || !eeprom_)
        return;
    int byte = eeprom_->ReadByte(item.eeAdr);
    // Turns the stored byte into a signed number: 200 becomes -56. set_Value then clamps it to the
    // item's range and marks the item as changed.
    if (item.eeDataSigned && byte > 127)
        byte -= 256;
    set_Value(index, byte);
}

// Stores the low eight bits, so -56 is written as 200 and a signed item reads it back as -56; 300
// would be stored as 44. A negative address means the item has no place in the image.
void clsConsole::WriteToEe(int index)
{
    const Item& item = At(index);
    if (item.eeAdr >= 0 && eeprom_)
        eeprom_->WriteByte(item.eeAdr, item.value & 0xFF);
}

void clsConsole::SendE8(int index)
{
    const Item item = At(index); // a copy: the calls below may change the list
    if (item.eventSendE8 < 0) {
        if (item.e8Command >= 0 && sendE8NoAnswer_) {
            // The wait is requested after the command has been handed over, and only when one was.
            sendE8NoAnswer_(ByteToHex(item.e8Command) + ByteToAsciiHex(item.value & 0xFF));
            if (events_)
                events_->set_WaitE8Required(item.waitAfterE8);
        }
    } else if (events_) {
        int eventIndex = index;
        events_->ConsEv_SendE8(*this, eventIndex, item.eventSendE8, item.value);
    }
    // Runs whether or not anything was sent. WriteToEe looks the item up again, so a value changed
    // by the handler is what gets stored, not the one in the copy.
    if (Exists(index))
        WriteToEe(index);
}

// Only marks the item; the enter event itself runs in EnterExec.
void clsConsole::EnterPushed(int index)
{
    set_flgEnterOn(index, true);
}

void clsConsole::EnterExec(int index)
{
    const Item& item = At(index);
    if (item.eventEnter < 0)
        return;
    if (events_) {
        int eventIndex = index;
        events_->ConsEv_Enter(*this, eventIndex, item.eventEnter, item.value);
    }
    // The handler may have changed what the line shows or shortened the list, so the line is
    // redrawn only if the item is still there.
    if (Exists(index))
        Disp(index);
}

} // namespace adj
