#include "editor/document/KlonraContext.h"

#include "platform/Fatal.h"

namespace klonra {

namespace {

template <typename T> T& Present(T* object, const char* what)
{
    if (object == nullptr)
        platform::Fatal(what);
    return *object;
}

} // namespace

cmcGTex& KlonraContext::Texts() const
{
    return Present(texts, "No text table.");
}
cmcWorkspace& KlonraContext::Workspace() const
{
    return Present(workspace, "No workspace.");
}
indEnviron& KlonraContext::Settings() const
{
    return Present(settings, "No settings object.");
}
indCellHost& KlonraContext::CellHost() const
{
    return Present(cellHost, "No host of the cell behaviour.");
}
ValueEditorHost& KlonraContext::ValueHost() const
{
    return Present(valueHost, "No host of the value editors.");
}

} // namespace klonra
