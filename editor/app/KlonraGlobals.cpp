/*
 * Keeps one set of program-wide pointers in a static built on the first call of Globals(), which
 * the other accessors read anew on each call, reporting a fatal error while theirs is null.
 */
#include "editor/app/KlonraGlobals.h"

#include "platform/Fatal.h"

KlonraGlobals& Globals()
{
    static KlonraGlobals globals;
    return globals;
}

indEnviron& Environ()
{
    if (Globals().environ == nullptr)
        platform::Fatal("No settings object.");
    return *Globals().environ;
}

cuiMain& MainObject()
{
    if (Globals().main == nullptr)
        platform::Fatal("No main object.");
    return *Globals().main;
}

indCellHost& CellHost()
{
    if (Globals().cellHost == nullptr)
        platform::Fatal("No host of the cell behaviour.");
    return *Globals().cellHost;
}

ValueEditorHost& ValueHost()
{
    if (Globals().valueHost == nullptr)
        platform::Fatal("No host of the value editors.");
    return *Globals().valueHost;
}
