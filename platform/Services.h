#pragma once
#include <functional>
#include <string>

namespace platform {

class Clock;
class DialogRunner;
class FileDialogService;
class MessageBoxService;
class PrinterDialogService;
class SerialPortFactory;
class TimerFactory;

// The platform's services, handed to the parts of a program that use them instead of each
// part reaching for them: the clock, the timers, the serial ports, the boxes and dialogs and
// the desktop's document viewer. A program takes the installed ones at its start
// (InstalledServices); a test hands in its fakes. The accessors are fatal on a service not set.
struct Services {
    Clock* clock = nullptr;
    TimerFactory* timers = nullptr;
    SerialPortFactory* serialPorts = nullptr;
    MessageBoxService* boxes = nullptr;
    FileDialogService* fileDialogs = nullptr;
    PrinterDialogService* printerDialogs = nullptr;
    DialogRunner* dialogs = nullptr;
    // Opens a document of ours in the desktop's viewer; false when there is none.
    std::function<bool(const std::string& path)> documentViewer;

    Clock& TheClock() const;
    TimerFactory& Timers() const;
    SerialPortFactory& SerialPorts() const;
    MessageBoxService& Boxes() const;
    FileDialogService& FileDialogs() const;
    PrinterDialogService& PrinterDialogs() const;
    DialogRunner& Dialogs() const;
    bool OpenDocument(const std::string& path) const;
};

} // namespace platform
