#pragma once
#include "core/cmcCellCapsule.h"

#include <QObject>
#include <QPointer>
#include <QRect>

#include <memory>
#include <optional>
#include <string>

class QWidget;
class QWindow;

namespace platform {
class WindowActivation;
}

namespace klonra {

class cmcEvMan;
class cuiSheet;
struct cmcEvent;

// What the pop-up windows opened at a cell share: the opening cell kept beyond the run that
// opened it, the hand-back of the picked value to that cell through the behaviour it was
// opened with, and the ways the window goes. Apply hands the value back once and closes;
// Cancel closes without it, and nothing is applied after it. When the sheet of the opening
// cell closes (EvSheetClosing) the pop-up is cancelled; a file, clone or print action
// (EvEndEditing) applies it first. Another window of the program taking the activation
// applies it; switching to another program leaves it open. Keys that reach the opening cell's
// grid while the pop-up is open (typed before the window system gave the pop-up the keyboard)
// go on to the pop-up. The object owns its window and sheet and deletes itself, with them, after
// the event that closed it.
class cuiCellPopup : public QObject {
public:
    using Behaviour = cmcCellBehaviour;

    ~cuiCellPopup() override;
    cuiCellPopup(const cuiCellPopup&) = delete;
    cuiCellPopup& operator=(const cuiCellPopup&) = delete;

    void Apply();
    void Cancel();

    // The behaviour the opening cell runs through again, with its data word.
    void SetBehaviour(Behaviour behaviour, void* data);

    // Told each time the program's focus window changes (none: another program took the
    // activation), by the focus watch of WatchFocus. Tests call it to stand for activations
    // the platform does not make.
    void FocusWindowChanged(QWindow* window);

protected:
    // opener: the opening cell (its grid tells when its sheet has gone; the copy kept holds none
    // of the painting pointers of the run that opened the pop-up). behaviour, data: what the
    // opening cell runs through when the value is handed back.
    cuiCellPopup(const cmcCellCapsule& opener, Behaviour behaviour, void* data);

    // The picked input handed back to the opening cell; none when the pop-up hands nothing
    // back itself (its sheet does).
    virtual std::optional<std::string> Picked() const = 0;

    // The window and the sheet that go with the object.
    void Own(QWidget* form, cuiSheet* sheet = nullptr);
    // Hears the closing of sheets and the end of editing on the bus (none: not heard).
    void ListenTo(cmcEvMan* bus);
    // Leaving the window for another window of the program applies.
    void WatchActivation();
    // As WatchActivation, counting windows the pop-up owns (its boxes) as its own.
    void WatchFocus();
    // Closes the window; the object follows it.
    void Release();

    // The pop-up of this kind open now (the last one opened while it lives), or none.
    template <class Kind>
    void MarkOpened()
    {
        LastOpened<Kind>() = this;
    }
    template <class Kind>
    static Kind* OpenedOf()
    {
        return static_cast<Kind*>(LastOpened<Kind>().data());
    }

    CellAnswer RunBehaviour(cmcCellCapsule& capsule, int executeFlag) const;
    cmcCellCapsule& Opener() { return opener_; }
    const cmcCellCapsule& Opener() const { return opener_; }
    // The opening cell's rectangle, kept beyond the run that opened the pop-up (none when the
    // opening run had none).
    const QRect* OpenerRect() const { return openerRect_ ? &*openerRect_ : nullptr; }
    QWidget* Window() const { return form_; }
    // The sheet that goes with the object, given to Own.
    cuiSheet* OwnedSheet() const { return sheet_; }

private:
    template <class Kind>
    static QPointer<cuiCellPopup>& LastOpened()
    {
        static QPointer<cuiCellPopup> last;
        return last;
    }
    static void OnEvent(void* data, const cmcEvent& event);
    // Hands the keys that still reach the opening cell's grid to the pop-up (see KeyRelay).
    bool RelayKey(QEvent* event);
    // Whether the cell that opened the pop-up is still there to take a value: its sheet has not
    // closed meanwhile.
    bool OpenerAlive() const;

    cmcCellCapsule opener_;
    std::optional<QRect> openerRect_;
    QPointer<QWidget> openerGrid_;
    QObject* keyRelay_ = nullptr;
    Behaviour behaviour_;
    void* behaviourData_;
    QPointer<QWidget> form_;
    cuiSheet* sheet_ = nullptr;
    cmcEvMan* bus_ = nullptr;
    std::unique_ptr<platform::WindowActivation> activation_;
    QMetaObject::Connection focusWatch_;
    bool wasActive_ = false;
    bool cancelled_ = false;
    bool applied_ = false;
    bool released_ = false;
};

} // namespace klonra
