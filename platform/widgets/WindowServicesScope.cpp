/*
 * Installs the dialog runner and document viewer that are set and resets just those at the end.
 * Two flags remember which were given, since the services themselves are not kept.
 */
#include "platform/widgets/WindowServicesScope.h"

#include "platform/widgets/DialogRunner.h"
#include "platform/widgets/DocumentViewer.h"

namespace platform {

WindowServicesScope::WindowServicesScope(const Services& services)
    : dialogs_(services.dialogs != nullptr), documentViewer_(static_cast<bool>(services.documentViewer))
{
    if (dialogs_)
        SetDialogRunner(services.dialogs);
    if (documentViewer_)
        SetDocumentViewer(services.documentViewer);
}

WindowServicesScope::~WindowServicesScope()
{
    if (dialogs_)
        SetDialogRunner(nullptr);
    if (documentViewer_)
        SetDocumentViewer({});
}

} // namespace platform
