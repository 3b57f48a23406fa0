/*
 * Gives checked access to the shared objects and shows message boxes under the program's title.
 * Both context-based box functions end in the first ShowTitledBox, where the caption is looked up,
 * so it is fetched from the text table anew for each box.
 */
#include "editor/document/KlonraContext.h"

#include "core/cmcGTex.h"
#include "platform/Fatal.h"

namespace klonra {

namespace {

template <typename T>
T& Present(T* object, const char* what)
{
    // The dereference below relies on Fatal not returning. An object not yet set therefore stops
    // the program at its first use, with a message that names it.
    if (object == nullptr)
        platform::Fatal(what);
    return *object;
}

} // namespace

// Const applies to the pointers held, not to the objects behind them, so a const context still
// hands out changeable ones.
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

platform::MessageBoxAnswer ShowTitledBox(platform::MessageBoxService& boxes, cmcGTex& table, const std::string& text,
                                         unsigned int style, QWidget* owner)
{
    return boxes.Show(text, table.GetLine("GI_Sys_AppTitle", 0), style, owner);
}

platform::MessageBoxAnswer ShowTitledBox(const KlonraContext& context, const std::string& text, unsigned int style,
                                         QWidget* owner)
{
    cmcGTex& table = context.Texts();
    return ShowTitledBox(context.services.Boxes(), table, text, style, owner);
}

platform::MessageBoxAnswer ShowTitledBlock(const KlonraContext& context, const std::string& key, unsigned int style,
                                           QWidget* owner)
{
    cmcGTex& table = context.Texts();
    return ShowTitledBox(context.services.Boxes(), table, table.GetBlock(key), style, owner);
}

} // namespace klonra
