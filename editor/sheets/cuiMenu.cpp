#include "editor/sheets/cuiMenu.h"

#include "core/cmcEvMan.h"
#include "core/cmcGTex.h"
#include "editor/sheets/BodyTree.h"
#include "editor/cells/indActiveCell.h"
#include "editor/document/KlonraContext.h"
#include "platform/QtText.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <set>

namespace klonra {

namespace {

constexpr const char* kHostProperty = "klonraMenuHost";

cmcCellObj* CellOfItem(const QAction* item)
{
    return item != nullptr ? reinterpret_cast<cmcCellObj*>(item->data().value<quintptr>()) : nullptr;
}

// The items directly under a level (a menu bar or a menu).
QList<QAction*> ItemsOf(QWidget* level)
{
    return level != nullptr ? level->actions() : QList<QAction*>();
}

// The menus alive: an item or an event may name a menu that is gone.
std::set<const cuiMenu*>& LiveMenus()
{
    static std::set<const cuiMenu*> menus;
    return menus;
}

} // namespace

bool cuiMenu::IsAlive(const cuiMenu* menu)
{
    return menu != nullptr && LiveMenus().count(menu) != 0;
}

cuiMenu::cuiMenu(QWidget* owner, QWidget* root, KlonraContext& context, std::string name, ClickHandler click)
    : cuiMenu(owner, root, context, context.Texts(), std::move(name), std::move(click))
{
}

cuiMenu::cuiMenu(QWidget* owner, QWidget* root, KlonraContext& context, cmcGTex& entries, std::string name,
                 ClickHandler click)
    : owner_(owner), root_(root), context_(context), entries_(entries), name_(std::move(name)), click_(std::move(click))
{
    LiveMenus().insert(this);
    if (cmcEvMan* bus = context_.Bus())
        bus->AddListener(&cuiMenu::OnEvent, this);
    // A pop-up opens on the cell under the mouse, which becomes current only after the refresh
    // that the selection sent: its items take the state of that cell when it opens, as the
    // sub-menus do.
    if (auto* popup = qobject_cast<QMenu*>(root))
        rootShown_ = QObject::connect(popup, &QMenu::aboutToShow, popup, [this] { Refresh(); });
}

cuiMenu::~cuiMenu()
{
    LiveMenus().erase(this);
    QObject::disconnect(rootShown_);
    if (cmcEvMan* bus = context_.Bus())
        bus->RemoveListener(&cuiMenu::OnEvent, this);
    // Items may outlive this object in their widgets: none may point at a freed cell.
    if (root_ != nullptr)
        ClearTags(root_);
}

void cuiMenu::Build()
{
    if (root_ == nullptr)
        return;
    for (QAction* item : ItemsOf(root_)) {
        root_->removeAction(item);
        DeleteItem(item);
    }
    cmcGTex& table = entries_;
    baseCell_.Parse(table.GetLine(name_ + "_BasicCell", 0), nullptr, nullptr, false);
    AddItems(root_, BuildBodyTree(ReadBodyLines(table, name_ + "_Body")), *this);
}

void cuiMenu::AddItems(QWidget* parent, const std::vector<BodyNode>& nodes, cuiMenu& host)
{
    // Items built for another menu host belong to that host's root: they go with it.
    QWidget* owner = &host == this ? parent : host.Root();
    for (const BodyNode& node : nodes) {
        auto cell = std::make_unique<cmcCellObj>();
        cell->Parse(node.cell, nullptr, &baseCell_, false);
        const QString caption = platform::ToQString(cell->GetDispText());
        QAction* item = nullptr;
        if (!node.children.empty()) {
            auto* menu = new QMenu(caption, owner);
            item = menu->menuAction();
            parent->addAction(item);
            AddItems(menu, node.children, host);
            // The state of the items is what their cells say when the menu opens.
            QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu] {
                if (!IsAlive(this))
                    return;
                lastOwnerAsked_ = nullptr; // ask the open sheet afresh
                RefreshItems(menu);
            });
        } else {
            // A "-" line is a separator: a line, without the "-" as its caption.
            const bool separator = cell->GetDispText() == "-";
            item = new QAction(separator ? QString() : caption, owner);
            item->setSeparator(separator);
            parent->addAction(item);
        }
        if (!cell->text.empty())
            item->setShortcut(QKeySequence::fromString(platform::ToQString(cell->text)));
        // The item's tag is its cell; the host serves its clicks and gives its context.
        item->setData(QVariant::fromValue(reinterpret_cast<quintptr>(cell.get())));
        item->setProperty(kHostProperty, QVariant::fromValue(reinterpret_cast<quintptr>(&host)));
        cuiMenu* served = &host;
        QObject::connect(item, &QAction::triggered, item, [served, item] {
            if (IsAlive(served))
                served->Click(item);
        });
        // A cell lives as long as its item, however the item goes.
        cmcCellObj* const dying = cell.get();
        QObject::connect(item, &QObject::destroyed, [this, dying] {
            if (IsAlive(this))
                ForgetCell(dying);
        });
        cells_.push_back(std::move(cell));
    }
}

void cuiMenu::ClearTags(QWidget* level)
{
    for (QAction* item : ItemsOf(level)) {
        const cmcCellObj* cell = CellOfItem(item);
        if (std::any_of(cells_.begin(), cells_.end(), [cell](const auto& c) { return c.get() == cell; }))
            item->setData(QVariant());
        if (item->menu() != nullptr && item->menu() != level)
            ClearTags(item->menu());
    }
}

void cuiMenu::ForgetCell(const cmcCellObj* cell)
{
    cells_.erase(std::remove_if(cells_.begin(), cells_.end(), [cell](const auto& c) { return c.get() == cell; }),
                 cells_.end());
}

void cuiMenu::Click(QAction* item)
{
    if (click_)
        click_(*this, item);
    else
        DefaultClick(item);
}

void cuiMenu::DefaultClick(QAction* item)
{
    cmcCellObj* cell = CellOf(item);
    if (cell == nullptr)
        return;
    // The command may close the window (File Exit), which frees this menu: nothing of it is
    // touched once the command has run.
    cmcEvMan* const bus = context_.Bus();
    indActiveCell::ExecuteCell(context_, *cell, cmcCellCapsule::kExecute, owner_);
    // A command may change what the tool bar shows too: both are refreshed
    // (EvRefreshMenusAndBar brings EvRefreshMenuItems and EvRefreshToolBar).
    if (bus != nullptr)
        bus->Send(EvRefreshMenusAndBar, 0, 0);
    else if (IsAlive(this))
        Refresh();
}

cmcCellObj* cuiMenu::CellOf(QAction* item)
{
    return CellOfItem(item);
}

void cuiMenu::Refresh()
{
    lastOwnerAsked_ = nullptr;
    RefreshItems(root_);
}

void cuiMenu::RefreshItems(QWidget* level)
{
    for (QAction* item : ItemsOf(level)) {
        RefreshItem(item);
        if (item->menu() != nullptr)
            RefreshItems(item->menu());
    }
}

void cuiMenu::RefreshItem(QAction* item)
{
    cmcCellObj* cell = CellOf(item);
    refreshCapsule_.Reset();
    refreshCapsule_.owner = owner_;
    refreshCapsule_.cell = cell;
    // The context of an item is the current cell of the sheet that owns its host (this menu,
    // or the sheet's menu whose items are mirrored here), asked once per host.
    const auto* host = reinterpret_cast<const cuiMenu*>(item->property(kHostProperty).value<quintptr>());
    QWidget* asked = IsAlive(host) ? host->Root() : root_.data();
    if (asked != lastOwnerAsked_) {
        lastOwnerAsked_ = asked;
        // No answer means no context: the last one is never kept.
        contextCell_.reset();
        if (cmcEvMan* bus = context_.Bus()) {
            for (const cmcEvAns& answer : bus->Ask(EvAskCurrentCell, reinterpret_cast<std::intptr_t>(asked), 0)) {
                if (const auto* answered = std::any_cast<cmcCellObj>(&answer.object)) {
                    contextCell_ = *answered;
                    break;
                }
            }
        }
    }
    if (contextCell_) {
        contextCapsule_.Reset();
        contextCapsule_.owner = owner_;
        contextCapsule_.cell = &*contextCell_;
        refreshCapsule_.context = &contextCapsule_;
    }
    if (cell == nullptr) {
        item->setChecked(false);
        return;
    }
    cell->cellFlags = static_cast<std::uint8_t>(
        cell->cellFlags & ~(cmcCellObj::kFlag0 | cmcCellObj::kFlag1 | cmcCellObj::kFlag2 | cmcCellObj::kFlag3));
    refreshCapsule_.eventCode = cmcCellCapsule::kEvaluate;
    indActiveCell::cellBehaviour(&context_, refreshCapsule_, 0);
    const bool checked = cell->HasCellFlag(cmcCellObj::kFlag0);
    if (checked)
        item->setCheckable(true);
    item->setChecked(checked);
    item->setVisible(!cell->HasCellFlag(cmcCellObj::kFlag1));
    item->setEnabled(!cell->HasCellFlag(cmcCellObj::kFlag2));
    if (cell->HasCellFlag(cmcCellObj::kFlag3)) {
        const QString caption = platform::ToQString(cell->GetDispText());
        if (item->text() != caption)
            item->setText(caption);
    }
}

QAction* cuiMenu::FindItem(int cellId) const
{
    std::function<QAction*(QWidget*)> find = [&](QWidget* level) -> QAction* {
        for (QAction* item : ItemsOf(level)) {
            if (const cmcCellObj* cell = CellOfItem(item); cell != nullptr && cell->cellId == cellId)
                return item;
            if (item->menu() != nullptr) {
                if (QAction* found = find(item->menu()))
                    return found;
            }
        }
        return nullptr;
    };
    return find(root_);
}

void cuiMenu::ClearSubmenu(QAction* item)
{
    if (item == nullptr || item->menu() == nullptr)
        return;
    QMenu* menu = item->menu();
    const QList<QAction*> items = ItemsOf(menu);
    for (QAction* sub : items) {
        menu->removeAction(sub);
        DeleteItem(sub);
    }
}

void cuiMenu::DeleteItem(QAction* item)
{
    // A sub-menu's item belongs to that sub-menu: deleting the sub-menu deletes it.
    QMenu* sub = item->menu();
    if (sub != nullptr && sub->menuAction() == item)
        delete sub;
    else
        delete item;
}

void cuiMenu::OnEvent(void* data, const cmcEvent& event)
{
    auto* self = static_cast<cuiMenu*>(data);
    switch (event.type) {
    case EvRefreshMenuItems:
        self->Refresh();
        break;
    case EvClearSubmenu:
        self->ClearSubmenu(self->FindItem(static_cast<int>(event.integer)));
        break;
    case EvRebuildSubmenu: {
        QAction* item = self->FindItem(static_cast<int>(event.integer));
        auto* host = reinterpret_cast<cuiMenu*>(event.pointer);
        // A host that is gone by the time a posted event arrives is ignored.
        if (item == nullptr || !IsAlive(host))
            break;
        if (item->menu() == nullptr) {
            // A leaf item becomes a sub-menu.
            auto* menu = new QMenu(item->text(), self->root_);
            item->setMenu(menu);
        }
        const std::string entry(event.Text());
        self->AddItems(item->menu(), BuildBodyTree(ReadBodyLines(self->entries_, entry + "_Body")), *host);
        break;
    }
    default:
        break;
    }
}

} // namespace klonra
