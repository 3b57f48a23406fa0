#pragma once
#include "core/cmcCellObj.h"
#include "core/cmcEvent.h"

#include <QIcon>
#include <QList>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QToolBar>
class QWidget;

namespace klonra {

struct KlonraContext;

// The main window's tool bar, built from a text-table entry: one button per body line, each
// carrying a cell; "-" gives an 8-pixel gap and "/" a line break. A click runs the button's
// cell with the execute key; EvRefreshToolBar refreshes the buttons (Flag0 pressed, Flag2
// disabled).
class cuiToolBar {
public:
    // The entry is read from the context's text table; the bar listens on its bus.
    cuiToolBar(QWidget* owner, KlonraContext& context, std::string name, QList<QIcon> images);
    ~cuiToolBar();
    cuiToolBar(const cuiToolBar&) = delete;
    cuiToolBar& operator=(const cuiToolBar&) = delete;

    void Build();
    void Refresh();
    // The bar rows: a line break starts a new row.
    const std::vector<QPointer<QToolBar>>& Rows() const { return rows_; }
    void SetVisible(bool visible);
    bool IsVisible() const { return visible_; }
    // The buttons in line order with their cells (none for gaps and line breaks).
    struct Button {
        QPointer<QAction> action; // a child of the owner, which may go first
        cmcCellObj* cell = nullptr;
        std::uint8_t parsedFlags = 0; // the cell's flags as the text table gives them
    };
    const std::vector<Button>& Buttons() const { return buttons_; }

private:
    static void OnEvent(void* data, const cmcEvent& event);
    QToolBar* NewRow();
    void Click(const Button& button);

    QPointer<QWidget> owner_;
    KlonraContext& context_;
    std::string name_;
    QList<QIcon> images_;
    cmcCellObj baseCell_;
    std::vector<std::unique_ptr<cmcCellObj>> cells_;
    std::vector<Button> buttons_;
    std::vector<QPointer<QToolBar>> rows_; // children of the owner, which may go first
    bool visible_ = true;
};

} // namespace klonra
