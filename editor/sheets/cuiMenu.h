#pragma once
#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "core/cmcEvent.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace klonra {

struct BodyNode;
class cmcGTex;
struct KlonraContext;

// A menu built from a text-table entry whose items carry cells: a click runs the item's cell
// with the execute key, a refresh evaluates every item's cell and copies its flags onto the
// item (Flag0 checked, Flag1 hidden, Flag2 disabled, Flag3 caption from the display text).
// The root is a menu bar or a pop-up menu. Sub-menus can be replaced at run time
// (EvClearSubmenu, EvRebuildSubmenu), with the items of another menu object serving their
// clicks.
class cuiMenu {
public:
    // Runs the clicked item; the default runs its cell with the execute key.
    using ClickHandler = std::function<void(cuiMenu& menu, QAction* item)>;

    // root: a QMenuBar or a QMenu, which holds the items (not owned). The entry is read from
    // entries (the context's text table when not given); the items' cells run with the context,
    // and the menu listens on its bus.
    cuiMenu(QWidget* owner, QWidget* root, KlonraContext& context, std::string name, ClickHandler click = {});
    cuiMenu(QWidget* owner, QWidget* root, KlonraContext& context, cmcGTex& entries, std::string name,
            ClickHandler click = {});
    ~cuiMenu();
    cuiMenu(const cuiMenu&) = delete;
    cuiMenu& operator=(const cuiMenu&) = delete;

    void Build();
    // Evaluates every item's cell and updates the items.
    void Refresh();
    // The first item, depth first, whose cell has the cell id.
    QAction* FindItem(int cellId) const;
    // Deletes the item's sub-items and the cells that no item carries any more.
    void ClearSubmenu(QAction* item);
    // The cell an item carries (none for items of no cell).
    static cmcCellObj* CellOf(QAction* item);
    QWidget* Root() const { return root_; }
    QWidget* Owner() const { return owner_; }
    const std::string& Name() const { return name_; }
    // Runs an item as a click does.
    void Click(QAction* item);
    // Whether the menu object still exists.
    static bool IsAlive(const cuiMenu* menu);

private:
    static void OnEvent(void* data, const cmcEvent& event);
    // Adds the items of line 0 of entry + "_Body" under parent (the root when null), clicks
    // served by host.
    void AddItems(QWidget* parent, const std::vector<BodyNode>& nodes, cuiMenu& host);
    void RefreshItems(QWidget* level);
    void RefreshItem(QAction* item);
    void DefaultClick(QAction* item);
    static void DeleteItem(QAction* item);
    // Drops the cell of an item that is gone.
    void ForgetCell(const cmcCellObj* cell);
    // Unties the items under a level from this menu's cells.
    void ClearTags(QWidget* level);

    QPointer<QWidget> owner_;
    QPointer<QWidget> root_;
    KlonraContext& context_;
    cmcGTex& entries_;
    std::string name_;
    ClickHandler click_;
    cmcCellObj baseCell_;
    std::vector<std::unique_ptr<cmcCellObj>> cells_; // the cells this menu created; items point at them
    QWidget* lastOwnerAsked_ = nullptr;
    cmcCellCapsule refreshCapsule_;
    std::optional<cmcCellObj> contextCell_;
    cmcCellCapsule contextCapsule_;
    QMetaObject::Connection rootShown_; // a pop-up root refreshes itself as it opens
};

} // namespace klonra
