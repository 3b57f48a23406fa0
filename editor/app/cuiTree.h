#pragma once
#include "core/cmcCellObj.h"
#include "core/cmcEvent.h"
#include "platform/Timer.h"

#include <QIcon>
#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QTreeWidget>
class QTreeWidgetItem;
class QWidget;

namespace klonra {

struct KlonraContext;

// The navigation tree: a read-only tree view built from a text-table entry whose nodes carry
// cells. A node's cell text names the sheet it opens, its display text is the caption, its
// image index the image. Nodes can carry an overlay mark: 0 errors (image 9), 1 warnings
// (image 8).
class cuiTree {
public:
    static constexpr int kErrorOverlay = 0;
    static constexpr int kWarningOverlay = 1;

    // Creates the view on the parent (filling it), read-only, with the image list. The entry
    // is read from the context's text table; the tree listens on its bus and waits on its
    // timers.
    cuiTree(QWidget* parent, KlonraContext& context, std::string name, QList<QIcon> images);
    virtual ~cuiTree();
    cuiTree(const cuiTree&) = delete;
    cuiTree& operator=(const cuiTree&) = delete;

    void Build();
    cmcCellObj* SelectedCell() const;
    QTreeWidgetItem* FindNode(const std::string& text) const;
    void ClearChildren(QTreeWidgetItem* node);
    void ClearMarks(QTreeWidgetItem* node);
    // Marks the nodes of the subtree whose cell text is in names, and a collapsed node with a
    // marked node below it; returns the number of marked nodes.
    int Mark(QTreeWidgetItem* node, const std::vector<std::string>& names, int overlay);
    // Adds a node from a body line (the text behind the first "+") under parent (top level
    // when null).
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const std::string& line);
    // Deletes the node with its children, and their cells.
    void RemoveNode(QTreeWidgetItem* node);
    static cmcCellObj* CellOf(const QTreeWidgetItem* node);
    // The overlay of a node: -1 none, else kErrorOverlay or kWarningOverlay.
    static int OverlayOf(const QTreeWidgetItem* node);
    void SetImage(QTreeWidgetItem* node, int image);
    static int ImageOf(const QTreeWidgetItem* node);

    QTreeWidget* View() const { return view_; }
    int TopLevelCount() const;
    QTreeWidgetItem* TopLevel(int i) const;
    // Every node in node order (depth first).
    std::vector<QTreeWidgetItem*> Nodes() const;
    void SelectFirst();
    void SetVisible(bool visible);

    // The selection change waits for the change delay (ms) and then calls onChange.
    void SetChangeDelay(int ms);
    // A selection change waits for its delay.
    bool ChangePending() const { return changeTimer_->IsActive(); }
    std::function<void()> onChange;
    std::function<void()> onExpandCollapse;
    // The parent control is going (EvSheetClosing): the owner lets go of the tree. Called
    // after the event's delivery, never inside it.
    std::function<void()> onParentClosing;

protected:
    static void OnEvent(void* data, const cmcEvent& event);
    void UpdateIcon(QTreeWidgetItem* node);
    void AddLevel(QTreeWidgetItem* parent, const std::vector<struct BodyNode>& nodes);

    QPointer<QWidget> parent_;
    KlonraContext& context_;
    std::string name_;
    QList<QIcon> images_;
    QPointer<QTreeWidget> view_; // a child of the parent, which may go first
    // On the program's timers, so that tests run the delay on their clock.
    std::unique_ptr<platform::Timer> changeTimer_;
    int changeDelay_ = 0;
    cmcCellObj baseCell_;
    std::vector<std::unique_ptr<cmcCellObj>> cells_;
};

} // namespace klonra
