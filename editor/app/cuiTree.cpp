/*
 * Shows text-table lines as a tree whose items carry a pointer to their cell, an image index and
 * an overlay. The items belong to the view and the cells to cells_, so nodes must go through
 * RemoveNode or ClearChildren, which keep the two in step. Changes to an image or a mark are
 * stored on the item first and then drawn by UpdateIcon. A selection change starts a timer whose
 * handler calls onChange, and a closing parent is reported through onParentClosing from the event
 * loop.
 */
#include "editor/app/cuiTree.h"

#include "core/cmcEvMan.h"
#include "core/cmcGTex.h"
#include "editor/sheets/BodyTree.h"
#include "editor/document/KlonraContext.h"
#include "platform/widgets/OverlaidIcon.h"
#include "platform/widgets/QtFont.h"
#include "platform/QtText.h"

#include <QHeaderView>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace klonra {

namespace {

// Data roles on column 0: the cell's address as a number, the image index and the overlay.
constexpr int kCellRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kOverlayRole = Qt::UserRole + 2;

constexpr int kErrorImage = 9;
constexpr int kWarningImage = 8;

} // namespace

cuiTree::cuiTree(QWidget* parent, KlonraContext& context, std::string name, QList<QIcon> images)
    : parent_(parent), context_(context), name_(std::move(name)), images_(std::move(images))
{
    view_ = new QTreeWidget(parent);
    view_->setHeaderHidden(true);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setIconSize(QSize(16, 16));
    view_->setColumnCount(1);
    if (parent != nullptr) {
        // A widget has one layout at most, so an existing one is used as it is.
        if (parent->layout() == nullptr) {
            auto* layout = new QVBoxLayout(parent);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        parent->layout()->addWidget(view_);
    }
    changeTimer_ = context_.services.Timers().Create();
    changeTimer_->SetHandler([this] {
        changeTimer_->Stop(); // once per change
        // The timer belongs to the tree and not to the view, so it can fire after the view has
        // gone with its parent.
        if (view_ != nullptr && onChange)
            onChange();
    });
    QObject::connect(view_, &QTreeWidget::currentItemChanged, view_, [this] { changeTimer_->Start(changeDelay_); });
    auto expandCollapse = [this](QTreeWidgetItem*) {
        if (onExpandCollapse)
            onExpandCollapse();
    };
    QObject::connect(view_, &QTreeWidget::itemExpanded, view_, expandCollapse);
    QObject::connect(view_, &QTreeWidget::itemCollapsed, view_, expandCollapse);
    if (cmcEvMan* bus = context_.Bus())
        bus->AddListener(&cuiTree::OnEvent, this);
}

cuiTree::~cuiTree()
{
    if (cmcEvMan* bus = context_.Bus())
        bus->RemoveListener(&cuiTree::OnEvent, this);
    // The view goes while the cells its items point to, and the timer its signals start, still
    // exist.
    delete view_.data();
}

void cuiTree::OnEvent(void* data, const cmcEvent& event)
{
    // The event carries the address of the closing control as an integer, so only a tree on that
    // very control answers.
    auto* self = static_cast<cuiTree*>(data);
    // A parent that is gone already names nothing (a closing sheet without a grid sends 0).
    if (event.type != EvSheetClosing || self->parent_ == nullptr || self->view_ == nullptr ||
        event.integer != reinterpret_cast<std::intptr_t>(self->parent_.data()))
        return;
    // The owner may destroy the tree: not while the bus is delivering to it. The view is the
    // context: when the tree goes first, so does the call.
    QTimer::singleShot(0, self->view_.data(), [self] {
        if (self->onParentClosing)
            self->onParentClosing();
    });
}

void cuiTree::Build()
{
    cmcGTex& table = context_.Texts();
    baseCell_.Parse(table.GetLine(name_ + "_BasicCell", 0), nullptr, nullptr, false);
    // Without a font in the base cell the view keeps the one it has.
    if (baseCell_.font)
        view_->setFont(platform::ToQFont(*baseCell_.font));
    // The window colour is the palette's own base: left to the palette, it follows the desktop's
    // colour scheme, also when that changes while the program runs, as the text does.
    if (baseCell_.color != clWindow) {
        QPalette palette = view_->palette();
        palette.setColor(QPalette::Base, platform::ToQColor(baseCell_.color, palette));
        view_->setPalette(palette);
    }
    AddLevel(nullptr, BuildBodyTree(ReadBodyLines(table, name_ + "_Body")));
    if (view_->topLevelItemCount() > 0)
        view_->topLevelItem(0)->setExpanded(true);
}

void cuiTree::AddLevel(QTreeWidgetItem* parent, const std::vector<BodyNode>& nodes)
{
    for (const BodyNode& node : nodes) {
        // AddNode cuts at the first "+", so the one put in front protects any in the cell text:
        // "a+b" is passed as "+a+b" and comes back as "a+b".
        QTreeWidgetItem* item = AddNode(parent, "+" + node.cell);
        AddLevel(item, node.children);
    }
}

QTreeWidgetItem* cuiTree::AddNode(QTreeWidgetItem* parent, const std::string& line)
{
    // Whatever stands before the first "+" is dropped; a line without one gives a cell parsed from
    // an empty string.
    const std::size_t plus = line.find('+');
    auto cell = std::make_unique<cmcCellObj>();
    cell->Parse(plus == std::string::npos ? std::string() : line.substr(plus + 1), nullptr, &baseCell_, false);
    auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(view_);
    item->setText(0, platform::ToQString(cell->GetDispText()));
    // The address stays valid when the unique_ptr moves into cells_, since the cell itself stays
    // where it is.
    item->setData(0, kCellRole, QVariant::fromValue(reinterpret_cast<quintptr>(cell.get())));
    item->setData(0, kImageRole, cell->imageIndex);
    // Must be set before the icon is drawn: a role without data reads as 0, which is the error
    // overlay.
    item->setData(0, kOverlayRole, -1);
    UpdateIcon(item);
    cells_.push_back(std::move(cell));
    return item;
}

cmcCellObj* cuiTree::CellOf(const QTreeWidgetItem* node)
{
    return node != nullptr ? reinterpret_cast<cmcCellObj*>(node->data(0, kCellRole).value<quintptr>()) : nullptr;
}

int cuiTree::OverlayOf(const QTreeWidgetItem* node)
{
    return node != nullptr ? node->data(0, kOverlayRole).toInt() : -1;
}

int cuiTree::ImageOf(const QTreeWidgetItem* node)
{
    return node != nullptr ? node->data(0, kImageRole).toInt() : -1;
}

void cuiTree::SetImage(QTreeWidgetItem* node, int image)
{
    node->setData(0, kImageRole, image);
    UpdateIcon(node);
}

void cuiTree::UpdateIcon(QTreeWidgetItem* node)
{
    const int image = node->data(0, kImageRole).toInt();
    const int overlay = node->data(0, kOverlayRole).toInt();
    // An image index outside the list gives an empty icon, and a mark whose image is not in the
    // list is left out. With overlay 1, image 8 is laid over the node's own image.
    const QIcon shown = image >= 0 && image < images_.size() ? images_[image] : QIcon();
    const int mark = overlay == kErrorOverlay ? kErrorImage : overlay == kWarningOverlay ? kWarningImage : -1;
    // Painted together whenever the node is, each image in the drawing that suits the palette.
    node->setIcon(0, mark >= 0 && mark < images_.size() ? platform::OverlaidIcon(shown, images_[mark]) : shown);
}

cmcCellObj* cuiTree::SelectedCell() const
{
    return view_ != nullptr ? CellOf(view_->currentItem()) : nullptr;
}

std::vector<QTreeWidgetItem*> cuiTree::Nodes() const
{
    // The pointers hold only until a node is removed, so a caller that removes nodes must not go
    // on using the list.
    std::vector<QTreeWidgetItem*> nodes;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* node) {
        nodes.push_back(node);
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i));
    };
    for (int i = 0; i < TopLevelCount(); ++i)
        walk(view_->topLevelItem(i));
    return nodes;
}

QTreeWidgetItem* cuiTree::FindNode(const std::string& text) const
{
    // Compares the cell text, not the caption shown; when several nodes share a text, the first in
    // depth-first order wins.
    for (QTreeWidgetItem* node : Nodes()) {
        if (const cmcCellObj* cell = CellOf(node); cell != nullptr && cell->text == text)
            return node;
    }
    return nullptr;
}

void cuiTree::ClearChildren(QTreeWidgetItem* node)
{
    while (node != nullptr && node->childCount() > 0)
        RemoveNode(node->child(node->childCount() - 1));
}

void cuiTree::RemoveNode(QTreeWidgetItem* node)
{
    if (node == nullptr)
        return;
    // Deleting an item also deletes its child items, but not their cells, so the children are
    // removed one by one first.
    ClearChildren(node);
    // Read before the item is gone. The cell is freed after the item, so no item ever points to a
    // freed cell.
    cmcCellObj* cell = CellOf(node);
    delete node;
    cells_.erase(std::remove_if(cells_.begin(), cells_.end(), [cell](const auto& c) { return c.get() == cell; }),
                 cells_.end());
}

void cuiTree::ClearMarks(QTreeWidgetItem* node)
{
    if (node == nullptr)
        return;
    if (OverlayOf(node) != -1) {
        node->setData(0, kOverlayRole, -1);
        UpdateIcon(node);
    }
    for (int i = 0; i < node->childCount(); ++i)
        ClearMarks(node->child(i));
}

// Works from the leaves up, so a node knows how many marks lie below it. Two listed children under
// an unlisted, collapsed node give 3, as the node is marked for them; when it is expanded the
// result is 2. Nodes that do not qualify keep the overlay they had, so old marks go only through
// ClearMarks.
int cuiTree::Mark(QTreeWidgetItem* node, const std::vector<std::string>& names, int overlay)
{
    if (node == nullptr)
        return 0;
    int below = 0;
    for (int i = 0; i < node->childCount(); ++i)
        below += Mark(node->child(i), names, overlay);
    const cmcCellObj* cell = CellOf(node);
    const bool listed = cell != nullptr && std::find(names.begin(), names.end(), cell->text) != names.end();
    const bool marked = listed || (below > 0 && !node->isExpanded());
    if (marked) {
        node->setData(0, kOverlayRole, overlay);
        UpdateIcon(node);
    }
    return below + (marked ? 1 : 0);
}

// The view is a child of the parent panel, which may be gone: the tree then has no nodes.
int cuiTree::TopLevelCount() const
{
    return view_ != nullptr ? view_->topLevelItemCount() : 0;
}

QTreeWidgetItem* cuiTree::TopLevel(int i) const
{
    // Qt answers an index out of range with null.
    return view_ != nullptr ? view_->topLevelItem(i) : nullptr;
}

void cuiTree::SelectFirst()
{
    // When this changes the current item, it starts the change delay just as a click in the tree
    // does.
    if (TopLevelCount() > 0)
        view_->setCurrentItem(view_->topLevelItem(0));
}

void cuiTree::SetVisible(bool visible)
{
    if (view_ != nullptr)
        view_->setVisible(visible);
}

void cuiTree::SetChangeDelay(int ms)
{
    // A negative delay counts as 0. A new value takes effect from the next selection change.
    changeDelay_ = std::max(ms, 0);
}

} // namespace klonra
