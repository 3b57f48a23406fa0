#include "platform/MessageBoxService.h"

#include "platform/ProgramPath.h"
#include "platform/ServiceSlot.h"

#include <cstdio>

namespace platform {
namespace {

// Until a program installs its windowed boxes (or a test its scripted ones), a box cannot wait
// for a click: it is written to stderr and closed at once.
class StderrMessageBoxService final : public MessageBoxService {
public:
    using MessageBoxService::Show;
    MessageBoxAnswer Show(const std::string& text, const std::string& caption, unsigned flags, QWidget*) override
    {
        std::fprintf(stderr, "%s: [%s] %s\n", ProgramFileName().c_str(), caption.c_str(), text.c_str());
        std::fflush(stderr);
        return CancelAnswer(flags);
    }
};

StderrMessageBoxService g_stderrService;
constinit ServiceSlot<MessageBoxService> g_slot{g_stderrService};

} // namespace

MessageBoxAnswer CancelAnswer(unsigned flags)
{
    switch (flags & MB_BUTTONMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL:
        return IDCANCEL;
    case MB_YESNO:
        return IDNO;
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    default:
        return IDOK;
    }
}

MessageBoxService& MessageBoxes()
{
    return g_slot.Get();
}

void SetMessageBoxService(MessageBoxService* service)
{
    g_slot.Install(service);
}

// Unlike the other services, a new default also takes the place of a service a test installed.
void SetDefaultMessageBoxService(MessageBoxService* service)
{
    g_slot.SetDefault(service);
    g_slot.Install(nullptr);
}

} // namespace platform
