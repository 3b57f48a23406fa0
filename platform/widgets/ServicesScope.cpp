/*
 * Puts a given set of platform services in place of the defaults for as long as a scope object
 * lives. The constructor hands each service that is set to its global setter, then reads back what
 * is in force; the destructor resets those same setters. The installed state sits behind the
 * setters and not in the scope, so two scopes alive together would undo each other.
 */
#include "platform/widgets/ServicesScope.h"

#include "platform/Clock.h"
#include "platform/FileDialogService.h"
#include "platform/MessageBoxService.h"
#include "platform/PrinterDialogService.h"
#include "platform/SerialPort.h"
#include "platform/Timer.h"
#include "platform/widgets/DialogRunner.h"
#include "platform/widgets/DocumentViewer.h"

namespace platform {

Services InstalledServices()
{
    Services services;
    services.clock = &CurrentClock();
    services.timers = &Timers();
    services.serialPorts = &SerialPorts();
    services.boxes = &MessageBoxes();
    services.fileDialogs = &FileDialogs();
    services.printerDialogs = &PrinterDialogs();
    services.dialogs = &Dialogs();
    services.documentViewer = [](const std::string& path) { return OpenDocument(path); };
    return services;
}

ServicesScope::ServicesScope(Services services) : given_(std::move(services))
{
    if (given_.clock != nullptr)
        SetClock(given_.clock);
    if (given_.timers != nullptr)
        SetTimerFactory(given_.timers);
    if (given_.serialPorts != nullptr)
        SetSerialPortFactory(given_.serialPorts);
    if (given_.boxes != nullptr)
        SetMessageBoxService(given_.boxes);
    if (given_.fileDialogs != nullptr)
        SetFileDialogService(given_.fileDialogs);
    if (given_.printerDialogs != nullptr)
        SetPrinterDialogService(given_.printerDialogs);
    if (given_.dialogs != nullptr)
        SetDialogRunner(given_.dialogs);
    if (given_.documentViewer)
        SetDocumentViewer(given_.documentViewer);
    // Must follow the setters: only now does the snapshot hold the given services together with
    // the defaults for the unset ones.
    inForce_ = InstalledServices();
}

ServicesScope::~ServicesScope()
{
    // given_ was kept to tell which setters to undo; a service that was not given is left as it
    // stands.
    if (given_.clock != nullptr)
        SetClock(nullptr);
    if (given_.timers != nullptr)
        SetTimerFactory(nullptr);
    if (given_.serialPorts != nullptr)
        SetSerialPortFactory(nullptr);
    if (given_.boxes != nullptr)
        SetMessageBoxService(nullptr);
    if (given_.fileDialogs != nullptr)
        SetFileDialogService(nullptr);
    if (given_.printerDialogs != nullptr)
        SetPrinterDialogService(nullptr);
    if (given_.dialogs != nullptr)
        SetDialogRunner(nullptr);
    if (given_.documentViewer)
        SetDocumentViewer({});
}

} // namespace platform
