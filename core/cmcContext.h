#pragma once
#include "core/cmcWorkspace.h"

namespace klonra {

class cmcGTex;
class cmcEvMan;

// The program-wide objects the core reaches without naming the editor: the text table, the
// event bus and the workspace. The program sets them at start (in the order it builds them)
// and clears them at the end; tests set their own. Unset, the text table is an empty one
// (every lookup is fatal), there is no bus, and the workspace is an empty LMR image.
struct cmcContext {
    cmcGTex* textTable = nullptr;
    cmcEvMan* eventBus = nullptr;
    cmcWorkspace* workspace = nullptr;
};

cmcContext& CoreContext();

// The context's objects, with the fallbacks above.
cmcGTex& TextTable();
cmcEvMan* EventBus();
cmcWorkspace& Workspace();

} // namespace klonra
