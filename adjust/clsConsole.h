#pragma once
#include <functional>
#include <string>
#include <vector>

namespace adj {

class clsCmcEeprom;
class ConsoleEvents;
class ConsoleView;

// The adjust items behind the main window's console list: each item has a title, a value kept
// within its limits, an optional bar, the image byte it mirrors, the adjust command that sends
// it and event numbers with which the adjust operations take over its line text, its sending
// or its Enter action. The console draws each item as one line of its view, moves values on the
// arrow keys, reads items from and writes them to the image and builds an item's adjust
// command. It never decides by itself when to send.
//
// Items are indexed from 0; an index outside the list is a fatal internal error. Value, Min and
// Max are 16-bit signed: larger numbers are clamped to -32768..32767. A missing link (view,
// events, sender, image) means nothing is shown, called, sent or read through it.
class clsConsole {
public:
    // Hands an adjust command (hex text of the payload) to the exchange sequencer, which sends
    // it without waiting for an answer.
    using E8Sender = std::function<void(const std::string& hexText)>;

    static constexpr int kBarWidth = 20;

    void Bind(ConsoleView* view, ConsoleEvents* events, E8Sender sendE8NoAnswer, clsCmcEeprom* eeprom);

    // No items; the view is emptied.
    void Clear();
    // Appends an item with the defaults (0 in 0..255, no bar, no wrap, 200 ms pause, no image
    // byte, no command, no events), gives the view one line per item and shows the new item.
    void AddItem();
    int ListCount() const { return static_cast<int>(items_.size()); }

    // Setting the title shows the item again.
    std::string Title(int index) const;
    void set_Title(int index, const std::string& text);
    // Clamped to Min..Max; shown again when it changed; marks the item changed in every case.
    int Value(int index) const;
    void set_Value(int index, int value);
    // Raises Max when it falls below; clamps the value; shows the item again.
    int Min(int index) const;
    void set_Min(int index, int value);
    // Lowers Min when it lies above; clamps the value; shows the item again.
    int Max(int index) const;
    void set_Max(int index, int value);
    bool BarExist(int index) const;
    void set_BarExist(int index, bool on);
    // A step taken from an end in its direction wraps to the other end.
    bool LoopVal(int index) const;
    void set_LoopVal(int index, bool on);
    // Milliseconds to pause after the item's adjust command.
    int WaitAfterE8(int index) const;
    void set_WaitAfterE8(int index, int ms);
    // Image address of the item's byte; negative: none.
    int EeAdr(int index) const;
    void set_EeAdr(int index, int adr);
    // The image byte is two's-complement signed.
    bool EeDataSigned(int index) const;
    void set_EeDataSigned(int index, bool on);
    // Adjust command byte; negative: none.
    int E8Command(int index) const;
    void set_E8Command(int index, int command);
    // Event number for ConsEv_Disp; negative: the console's own line. Setting it shows the item.
    int Event_Disp(int index) const;
    void set_Event_Disp(int index, int evNo);
    // Kept for the item; the console raises no event with it.
    int Event_Changed(int index) const;
    void set_Event_Changed(int index, int evNo);
    // Event number for ConsEv_SendE8; negative: the console's own adjust command.
    int Event_SendE8(int index) const;
    void set_Event_SendE8(int index, int evNo);
    // Event number for ConsEv_Enter; negative: no Enter action.
    int Event_Enter(int index) const;
    void set_Event_Enter(int index, int evNo);
    // The value was set and waits to be sent. Setting it on clamps and shows the item again.
    bool flgChanged(int index) const;
    void set_flgChanged(int index, bool on);
    // Enter was pressed and waits to be executed. Setting it on clears it on every other item.
    bool flgEnterOn(int index) const;
    void set_flgEnterOn(int index, bool on);

    // Title, ":", the value right-aligned in 4 characters, and the bar when the item has one.
    std::string DefaultString(int index) const;
    // " [", then "#" for the part of Min..Max below the value and "-" for the rest, then "]".
    std::string BarString(int index) const;

    // One arrow-key step (+-1, +-5).
    void UpDown(int index, int step);
    // Shows the item: its line in the view is the event's text or DefaultString.
    void Disp(int index);
    void ReadFromEe(int index);
    void WriteToEe(int index);
    // Sends the item (own adjust command or ConsEv_SendE8), then writes it to the image.
    void SendE8(int index);
    void EnterPushed(int index);
    // Runs the item's Enter event, if it has one. The caller clears flgEnterOn.
    void EnterExec(int index);

private:
    struct Item {
        std::string title;
        int value = 0;
        int min = 0;
        int max = 255;
        bool barExist = false;
        bool loopVal = false;
        int waitAfterE8 = 200;
        int eeAdr = -1;
        bool eeDataSigned = false;
        int e8Command = -1;
        int eventDisp = -1;
        int eventChanged = -1;
        int eventSendE8 = -1;
        int eventEnter = -1;
        bool changed = false;
        bool enterOn = false;
    };

    const Item& At(int index) const;
    Item& At(int index);
    // The events may rebuild the list; what follows them checks that the item still exists.
    bool Exists(int index) const { return index >= 0 && index < ListCount(); }
    void ShowLine(int index, const std::string& text);

    std::vector<Item> items_;
    ConsoleView* view_ = nullptr;
    ConsoleEvents* events_ = nullptr;
    E8Sender sendE8NoAnswer_;
    clsCmcEeprom* eeprom_ = nullptr;
};

} // namespace adj
