#pragma once
#include "platform/Services.h"

namespace platform {

// The services without windows in force: the ones a scope installed, else the process's
// defaults. No dialog runner and no document viewer: those are the window side's
// (InstalledServices has them too).
Services InstalledPlainServices();

// Installs the services without windows that are set (the clock, the timers, the serial ports,
// the boxes, the file and printer dialogs), for its lifetime, as the ones in force, so that
// what still finds a service by itself (the core's timers and tick counter, the serial
// controls) finds these too; at its end the defaults are in force again. The dialog runner and
// the document viewer it only hands on: the window side installs them (WindowServicesScope).
// One scope at a time.
class ServicesScope {
public:
    explicit ServicesScope(Services services);
    ~ServicesScope();
    ServicesScope(const ServicesScope&) = delete;
    ServicesScope& operator=(const ServicesScope&) = delete;

    // The services while the scope lives: those it was given, the defaults for the rest of the
    // services without windows.
    const Services& InForce() const { return inForce_; }

private:
    Services given_;
    Services inForce_;
};

} // namespace platform
