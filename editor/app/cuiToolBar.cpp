/*
 * Turns text-table lines into rows of actions and keeps a parsed cell behind each button. Build
 * fills rows_, buttons_ and cells_ together, a click runs the button's cell, and a refresh event
 * evaluates the cells again and copies their flags and image to the actions. The bar is registered
 * on the bus from construction to destruction, while the rows are children of the owner window and
 * may be deleted before it.
 */
#include "editor/app/cuiToolBar.h"

#include "core/cmcCellCapsule.h"
#include "core/cmcEvMan.h"
#include "core/cmcGTex.h"
#include "editor/sheets/BodyTree.h"
#include "editor/cells/indActiveCell.h"
#include "editor/document/KlonraContext.h"
#include "platform/QtText.h"

#include <QAction>
#include <QMainWindow>
#include <QToolBar>
#include <QWidget>

namespace klonra {

cuiToolBar::cuiToolBar(QWidget* owner, KlonraContext& context, std::string name, QList<QIcon> images)
    : owner_(owner), context_(context), name_(std::move(name)), images_(std::move(images))
{
    if (cmcEvMan* bus = context_.Bus())
        bus->AddListener(&cuiToolBar::OnEvent, this);
}

cuiToolBar::~cuiToolBar()
{
    if (cmcEvMan* bus = context_.Bus())
        bus->RemoveListener(&cuiToolBar::OnEvent, this);
    // Rows already deleted with the owner read as null here, and deleting null does nothing.
    for (const QPointer<QToolBar>& row : rows_)
        delete row.data();
}

QToolBar* cuiToolBar::NewRow()
{
    auto* row = new QToolBar(owner_);
    // The row is not in rows_ yet, so the first is named toolBarRow0 and the second toolBarRow1.
    row->setObjectName(QStringLiteral("toolBarRow%1").arg(rows_.size()));
    row->setMovable(false);
    row->setFloatable(false);
    row->setIconSize(QSize(16, 16));
    row->setVisible(visible_);
    if (auto* window = qobject_cast<QMainWindow*>(owner_.data())) {
        if (!rows_.empty())
            window->addToolBarBreak(Qt::TopToolBarArea);
        window->addToolBar(Qt::TopToolBarArea, row);
    }
    rows_.push_back(row);
    return row;
}

void cuiToolBar::Build()
{
    // The actions go with their rows before the cells are freed, so no click handler is left with
    // a pointer to a dead cell.
    for (const QPointer<QToolBar>& row : rows_)
        delete row.data();
    rows_.clear();
    buttons_.clear();
    cells_.clear();
    cmcGTex& table = context_.Texts();
    // Parsed before the body lines, because each button's cell is parsed against it.
    baseCell_.Parse(table.GetLine(name_ + "_BasicCell", 0), nullptr, nullptr, false);
    QToolBar* row = NewRow();
    for (const std::string& line : ReadBodyLines(table, name_ + "_Body")) {
        auto cell = std::make_unique<cmcCellObj>();
        cell->Parse(line, nullptr, &baseCell_, false);
        const std::string& text = cell->GetDispText();
        if (text == "/") {
            row = NewRow();
            // The empty entry keeps buttons_ in step with the body lines.
            buttons_.push_back({});
            continue;
        }
        if (text == "-") {
            auto* gap = new QWidget(row);
            gap->setFixedWidth(8);
            buttons_.push_back({row->addWidget(gap), nullptr});
            continue;
        }
        QAction* action = row->addAction(platform::ToQString(text));
        if (cell->imageIndex >= 0 && cell->imageIndex < images_.size())
            action->setIcon(images_[cell->imageIndex]);
        action->setToolTip(platform::ToQString(text));
        // The flags are saved before an evaluation can change them. The handler keeps its own copy
        // of the entry, and the cell pointer stays good when cells_ grows because the cell itself
        // does not move.
        const Button button{action, cell.get(), cell->cellFlags};
        QObject::connect(action, &QAction::triggered, action, [this, button] { Click(button); });
        buttons_.push_back(button);
        cells_.push_back(std::move(cell));
    }
}

void cuiToolBar::Click(const Button& button)
{
    if (button.cell == nullptr)
        return;
    // The command may close the window, which frees this bar: nothing of it is touched once
    // the command has run.
    cmcEvMan* const bus = context_.Bus();
    indActiveCell::ExecuteCell(context_, *button.cell, cmcCellCapsule::kExecute, owner_);
    // The menu shows what the command changed too.
    if (bus != nullptr)
        bus->Send(EvRefreshMenusAndBar, 0, 0);
}

void cuiToolBar::Refresh()
{
    for (const Button& button : buttons_) {
        if (button.action == nullptr) // a gap or line break, or the form is gone
            continue;
        // A gap has an action but no cell to evaluate.
        if (button.cell == nullptr) {
            button.action->setChecked(false);
            continue;
        }
        // Each evaluation starts from the parsed flags: a flag set once does not stick.
        button.cell->cellFlags = button.parsedFlags;
        indActiveCell::EvaluateCell(context_, *button.cell, owner_);
        const bool pressed = button.cell->HasCellFlag(cmcCellObj::kFlag0);
        // Qt ignores setChecked(true) on an action that is not checkable, so this comes first. An
        // unpressed button is left uncheckable, so that a click does not toggle it by itself.
        button.action->setCheckable(pressed);
        button.action->setChecked(pressed);
        button.action->setEnabled(!button.cell->HasCellFlag(cmcCellObj::kFlag2));
        const int image = button.cell->imageIndex;
        // The evaluation may have changed the image index; one outside the list leaves the present
        // icon.
        if (image >= 0 && image < images_.size())
            button.action->setIcon(images_[image]);
    }
}

void cuiToolBar::SetVisible(bool visible)
{
    // Remembered for NewRow too, so rows built while the bar is hidden start hidden.
    visible_ = visible;
    for (const QPointer<QToolBar>& row : rows_) {
        if (row != nullptr)
            row->setVisible(visible);
    }
}

void cuiToolBar::OnEvent(void* data, const cmcEvent& event)
{
    if (event.type == EvRefreshToolBar)
        static_cast<cuiToolBar*>(data)->Refresh();
}

} // namespace klonra
