#pragma once

namespace platform {

// Where the process finds one of its replaceable services: the one installed (a test's), else
// the default (a program sets its windowed one at start, a test main its scripted one), else the
// built-in fallback the slot was made with. A service set is not owned and must outlive its use.
// Constant-initialised, so that it already answers while other files' statics are constructed.
template <class Service>
class ServiceSlot {
public:
    constexpr explicit ServiceSlot(Service& fallback) : fallback_(&fallback), default_(&fallback) {}
    ServiceSlot(const ServiceSlot&) = delete;
    ServiceSlot& operator=(const ServiceSlot&) = delete;

    Service& Get() const { return installed_ != nullptr ? *installed_ : *default_; }
    // Null uninstalls: the default is in force again.
    void Install(Service* service) { installed_ = service; }
    // Null returns to the built-in fallback. An installed service stays in force.
    void SetDefault(Service* service) { default_ = service != nullptr ? service : fallback_; }

private:
    Service* const fallback_;
    Service* default_;
    Service* installed_ = nullptr;
};

} // namespace platform
