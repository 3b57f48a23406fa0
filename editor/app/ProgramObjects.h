#pragma once
#include "core/cmcEvMan.h"
#include "core/cmcGTex.h"
#include "editor/document/KlonraContext.h"
#include "editor/document/indEnviron.h"

namespace klonra {

class cmcWorkspace;

// Klonra's program-wide objects in the order the program builds them: the settings, the text
// table and the event bus. The table and the bus are the core's for this object's lifetime,
// and the context that hands them on is filled with them and with the installed platform
// services. The main object comes after, as it is built with the context; InstallWorkspace
// makes it the core's workspace until this object ends. The program's start uses it, and so
// do the benchmarks that run the program's window.
class ProgramObjects {
public:
    // The screen size the default window bounds are taken from.
    ProgramObjects(int screenWidth, int screenHeight);
    ~ProgramObjects();
    ProgramObjects(const ProgramObjects&) = delete;
    ProgramObjects& operator=(const ProgramObjects&) = delete;

    // The core's workspace from now on; null hands the core back its empty one.
    void InstallWorkspace(cmcWorkspace* workspace);

    indEnviron settings;
    cmcGTex textTable;
    cmcEvMan eventBus;
    KlonraContext context;
};

} // namespace klonra
