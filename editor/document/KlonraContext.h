#pragma once
#include "platform/MessageBoxService.h"
#include "platform/Services.h"

#include <string>

namespace klonra {

class cmcEvMan;
class cmcGTex;
class cmcWorkspace;
class indCellHost;
class indEnviron;
class ValueEditorHost;

// What the parts of Klonra share, handed to the main object, the sheets and the cells: the
// text table, the event bus, the workspace (the working image and its model), the settings,
// the hosts of the cell behaviour and of the value editors, and the platform's services.
// The program fills it at its start in the order it builds the objects; a test fills it with
// its own objects and fakes. The accessors are fatal on an object not set; the bus may be
// missing (posts then go nowhere).
struct KlonraContext {
    cmcGTex* texts = nullptr;
    cmcEvMan* bus = nullptr;
    cmcWorkspace* workspace = nullptr;
    indEnviron* settings = nullptr;
    indCellHost* cellHost = nullptr;
    ValueEditorHost* valueHost = nullptr;
    platform::Services services;

    cmcGTex& Texts() const;
    cmcEvMan* Bus() const { return bus; }
    cmcWorkspace& Workspace() const;
    indEnviron& Settings() const;
    indCellHost& CellHost() const;
    ValueEditorHost& ValueHost() const;
};

// A box showing `text`, captioned with the program's title (the first line of the text
// table's GI_Sys_AppTitle); the answer. The box belongs to owner, or without one to the window
// active at that moment (MessageBoxService).
platform::MessageBoxAnswer ShowTitledBox(platform::MessageBoxService& boxes, cmcGTex& table, const std::string& text,
                                         unsigned int style, QWidget* owner = nullptr);
platform::MessageBoxAnswer ShowTitledBox(const KlonraContext& context, const std::string& text, unsigned int style,
                                         QWidget* owner = nullptr);
// The same with the multi-line entry `key` of the text table.
platform::MessageBoxAnswer ShowTitledBlock(const KlonraContext& context, const std::string& key, unsigned int style,
                                           QWidget* owner = nullptr);

} // namespace klonra
