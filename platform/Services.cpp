/*
 * Guards access to a set of service pointers: each accessor hands out a reference after a check,
 * so callers need no null test.
 */
#include "platform/Services.h"

#include "platform/Fatal.h"

namespace platform {

namespace {

// Names the absent service in the message: "clock" gives "No clock service."
template <typename T>
T& Present(T* service, const char* what)
{
    if (service == nullptr)
        Fatal(std::string("No ") + what + " service.");
    return *service;
}

} // namespace

Clock& Services::TheClock() const
{
    return Present(clock, "clock");
}
TimerFactory& Services::Timers() const
{
    return Present(timers, "timer");
}
SerialPortFactory& Services::SerialPorts() const
{
    return Present(serialPorts, "serial port");
}
MessageBoxService& Services::Boxes() const
{
    return Present(boxes, "message box");
}
FileDialogService& Services::FileDialogs() const
{
    return Present(fileDialogs, "file dialog");
}
PrinterDialogService& Services::PrinterDialogs() const
{
    return Present(printerDialogs, "printer dialog");
}
DialogRunner& Services::Dialogs() const
{
    return Present(dialogs, "dialog");
}

bool Services::OpenDocument(const std::string& path) const
{
    // Checked first because calling an empty std::function throws; a false result comes from the
    // viewer itself.
    if (!documentViewer)
        Fatal("No document viewer.");
    return documentViewer(path);
}

} // namespace platform
