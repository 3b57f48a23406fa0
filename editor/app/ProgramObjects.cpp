/*
 * Lends its own text table and event bus to the core by pointer, so the object must stay in place
 * for as long as the core uses them.
 */
#include "editor/app/ProgramObjects.h"

#include "core/cmcContext.h"
#include "platform/widgets/WidgetServices.h"

namespace klonra {

ProgramObjects::ProgramObjects(int screenWidth, int screenHeight)
    : settings("Ovek Klonra APP Exclusive Mutex", "Software\\Ovek\\Klonra", screenWidth, screenHeight)
{
    CoreContext().textTable = &textTable;
    CoreContext().eventBus = &eventBus;
    context.texts = &textTable;
    context.bus = &eventBus;
    context.settings = &settings;
    context.services = platform::InstalledServices();
}

ProgramObjects::~ProgramObjects()
{
    // This body runs before the members are destroyed, so the core lets go of them while they
    // still exist.
    CoreContext().workspace = nullptr;
    CoreContext().eventBus = nullptr;
    CoreContext().textTable = nullptr;
}

void ProgramObjects::InstallWorkspace(cmcWorkspace* workspace)
{
    CoreContext().workspace = workspace;
}

} // namespace klonra
