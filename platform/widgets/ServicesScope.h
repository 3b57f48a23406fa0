#pragma once
#include "platform/Services.h"

namespace platform {

// The services in force: the ones a scope installed, else the program's defaults (the Qt
// timers, boxes and dialogs once InstallWidgetServices ran).
Services InstalledServices();

// Installs the services that are set, for its lifetime, as the ones in force, so that what
// still finds a service by itself (the core's timers and tick counter, the serial controls)
// finds these too; at its end the defaults are in force again. One scope at a time.
class ServicesScope {
public:
    explicit ServicesScope(Services services);
    ~ServicesScope();
    ServicesScope(const ServicesScope&) = delete;
    ServicesScope& operator=(const ServicesScope&) = delete;

    // Every service in force while the scope lives: those it was given, the defaults for the rest.
    const Services& InForce() const { return inForce_; }

private:
    Services given_;
    Services inForce_;
};

} // namespace platform
