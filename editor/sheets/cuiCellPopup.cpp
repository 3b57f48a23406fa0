#include "editor/sheets/cuiCellPopup.h"

#include "core/cmcEvMan.h"
#include "editor/sheets/cuiGrid.h"
#include "editor/sheets/cuiSheet.h"
#include "platform/widgets/WindowActivation.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <functional>

namespace klonra {

namespace {

// Whether a window belongs to the pop-up: the pop-up itself, its menus, and windows it owns.
bool OwnWindow(const QWindow* window, const QWindow* own)
{
    if (window->type() == Qt::Popup || window->type() == Qt::ToolTip)
        return true;
    for (const QWindow* w = window; w != nullptr; w = w->transientParent()) {
        if (w == own)
            return true;
    }
    return false;
}

// The window system gives the keyboard to a new window only some time after it is shown: keys
// typed quickly after the one that opened a pop-up still go to the grid of the opening cell,
// which would run the cell again or drop them. While the pop-up is open they go on to it, in the
// order they came. An object of its own, so that the pop-ups' own filters never see the grid.
class KeyRelay final : public QObject {
public:
    KeyRelay(QObject* owner, std::function<bool(QEvent*)> relay) : QObject(owner), relay_(std::move(relay)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            return relay_(event);
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(QEvent*)> relay_;
};

} // namespace

cuiCellPopup::cuiCellPopup(const cmcCellCapsule& opener, Behaviour behaviour, void* data)
    : openerGrid_(opener.grid), behaviour_(behaviour), behaviourData_(data)
{
    // The copy outlives the run that opened the pop-up: the painter, canvas and rectangle of
    // that moment are gone by the time a value is handed back.
    opener_.Assign(opener);
    opener_.paintCanvas = nullptr;
    opener_.rect = nullptr;
    if (opener.rect != nullptr)
        openerRect_ = *opener.rect;
    if (openerGrid_ != nullptr) {
        keyRelay_ = new KeyRelay(this, [this](QEvent* event) { return RelayKey(event); });
        openerGrid_->installEventFilter(keyRelay_);
    }
}

cuiCellPopup::~cuiCellPopup()
{
    // Nothing may reach the object while its window and sheet go.
    if (bus_ != nullptr)
        bus_->RemoveListener(&cuiCellPopup::OnEvent, this);
    activation_.reset();
    disconnect(focusWatch_);
    if (openerGrid_ != nullptr && keyRelay_ != nullptr)
        openerGrid_->removeEventFilter(keyRelay_);
    if (form_ != nullptr)
        form_->removeEventFilter(this);
    if (sheet_ != nullptr && sheet_->Grid() != nullptr)
        sheet_->Grid()->removeEventFilter(this);
    cuiSheet::Dispose(sheet_);
    delete form_.data();
}

void cuiCellPopup::SetBehaviour(Behaviour behaviour, void* data)
{
    behaviour_ = behaviour;
    behaviourData_ = data;
}

void cuiCellPopup::Own(QWidget* form, cuiSheet* sheet)
{
    form_ = form;
    sheet_ = sheet;
}

void cuiCellPopup::ListenTo(cmcEvMan* bus)
{
    bus_ = bus;
    if (bus_ != nullptr)
        bus_->AddListener(&cuiCellPopup::OnEvent, this);
}

void cuiCellPopup::WatchActivation()
{
    activation_ = std::make_unique<platform::WindowActivation>(form_, [this] { Apply(); });
}

void cuiCellPopup::WatchFocus()
{
    focusWatch_ = connect(qApp, &QGuiApplication::focusWindowChanged, this, &cuiCellPopup::FocusWindowChanged);
}

void cuiCellPopup::FocusWindowChanged(QWindow* window)
{
    // Another program taking the activation leaves the pop-up as it is.
    if (window == nullptr || form_ == nullptr || released_)
        return;
    const QWindow* own = form_->windowHandle();
    if (window == own) {
        wasActive_ = true;
        return;
    }
    if (wasActive_ && !OwnWindow(window, own))
        Apply();
}

CellAnswer cuiCellPopup::RunBehaviour(cmcCellCapsule& capsule, int executeFlag) const
{
    return behaviour_ != nullptr ? behaviour_(behaviourData_, capsule, executeFlag) : CellAnswer::kDone;
}

bool cuiCellPopup::OpenerAlive() const
{
    return opener_.grid == nullptr || openerGrid_ != nullptr;
}

void cuiCellPopup::Apply()
{
    if (released_ || applied_ || cancelled_)
        return;
    // Set before the cell runs: a box it raises takes the activation from the pop-up, which
    // would apply a second time.
    applied_ = true;
    // The cell lives in its sheet: when the sheet has gone, there is no one to take the value.
    if (OpenerAlive()) {
        if (std::optional<std::string> picked = Picked()) {
            cmcCellCapsule copy;
            copy.Assign(opener_);
            copy.eventCode = cmcCellCapsule::kEvaluate;
            copy.inputKind = InputKind::kPicked;
            copy.inputText = std::move(*picked);
            RunBehaviour(copy, 1);
        }
    }
    Release();
}

void cuiCellPopup::Cancel()
{
    cancelled_ = true;
    Release();
}

void cuiCellPopup::Release()
{
    if (released_)
        return;
    released_ = true;
    if (form_ != nullptr)
        form_->hide();
    deleteLater();
}

bool cuiCellPopup::RelayKey(QEvent* event)
{
    // Once the pop-up has gone (or is going) the grid has its keys again.
    if (released_ || form_ == nullptr || !form_->isVisible())
        return false;
    QWidget* target = form_->focusWidget();
    if (target == nullptr && sheet_ != nullptr)
        target = sheet_->Grid();
    if (target == nullptr)
        target = form_;
    auto* key = static_cast<QKeyEvent*>(event);
    QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                   static_cast<quint16>(key->count()));
    QCoreApplication::sendEvent(target, &copy);
    return true;
}

void cuiCellPopup::OnEvent(void* data, const cmcEvent& event)
{
    auto* self = static_cast<cuiCellPopup*>(data);
    if (event.type == EvSheetClosing && self->openerGrid_ != nullptr &&
        event.integer == reinterpret_cast<std::intptr_t>(self->openerGrid_.data())) {
        self->Cancel();
    } else if (event.type == EvEndEditing) {
        self->Apply();
        self->Release(); // also when cancelled or applied before
    }
}

} // namespace klonra
