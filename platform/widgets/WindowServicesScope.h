#pragma once
#include "platform/Services.h"

namespace platform {

// Installs the services on the window side that are set, the dialog runner and the document
// viewer, for its lifetime; at its end the defaults are in force again. With a ServicesScope
// for the rest, a test puts all its fakes in place. One scope at a time.
class WindowServicesScope {
public:
    explicit WindowServicesScope(const Services& services);
    ~WindowServicesScope();
    WindowServicesScope(const WindowServicesScope&) = delete;
    WindowServicesScope& operator=(const WindowServicesScope&) = delete;

private:
    const bool dialogs_;
    const bool documentViewer_;
};

} // namespace platform
