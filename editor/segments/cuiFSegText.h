#pragma once
#include "core/cmcCellCapsule.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class QFrame;
class QPlainTextEdit;
class QPushButton;
class PaintBox;
class Segchar;
class cmcEvMan;
struct KlonraContext;
class cmcGTex;
class cuiSheet;
struct cmcEvent;
namespace platform {
class WindowActivation;
}

// The pop-up editor of a display text, opened at its cell: the text in its typed form in a
// memo, a preview of it in segment glyphs, and a sheet of the characters to pick from. OK,
// Enter, and another window of the program becoming active apply: the opening cell is run
// again with the typed text as picked input (InputKind::kPicked), once. Cancel and Escape
// leave the cell as it was, and so does the closing of the sheet that holds the cell; a file,
// clone or print action (EvEndEditing) applies first. The object deletes itself with its window.
class cuiFSegText final : public QObject {
public:
    using Behaviour = cmcCellBehaviour;

    static constexpr int kMaxMemo = 1024;
    static constexpr int kPreviewColumns = 12;

    // capsule: the opening cell (the copy kept keeps none of its painting pointers). buffer:
    // the text to start with; selectAll: all of it selected, else the caret at its end.
    // fieldLength: the bytes of the field; userGlyphs: the user glyph table, or none. context:
    // the texts, the bus where the closing of sheets and the end of editing are heard (or none),
    // and the cell behaviour's context.
    cuiFSegText(const cmcCellCapsule& capsule, KlonraContext& context, std::span<const std::uint8_t> buffer,
                bool selectAll, int fieldLength, const std::uint8_t* userGlyphs, const Segchar& segchar);
    ~cuiFSegText() override;

    // The editor open now (the last one opened while it lives), or none.
    static cuiFSegText* Opened();

    // The behaviour the cell runs through again; the model's cell behaviour unless set.
    void SetBehaviour(Behaviour behaviour, void* data);

    void Apply();
    void Cancel();

    QWidget* Form() const { return form_; }
    QPlainTextEdit* Memo() const { return memo_; }
    QWidget* Preview() const;
    cuiSheet* Sheet() const { return sheet_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    // The text as the memo has it now, in bytes.
    const std::vector<std::uint8_t>& Buffer() const { return buffer_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static CellAnswer SheetBehaviour(void* data, cmcCellCapsule& capsule, int executeFlag);
    static void OnEvent(void* data, const cmcEvent& event);
    void MemoChanged();
    void Insert(std::uint8_t code);
    void FocusMemo();
    // Closes the window; the object follows it.
    void Release();

    cmcCellCapsule capsule_;
    QPointer<QWidget> grid_; // the opening cell's grid: its cell goes with it
    bool hadGrid_ = false;
    const std::uint8_t* userGlyphs_;
    int fieldLength_;
    const Segchar& segchar_;
    cmcEvMan* bus_;
    Behaviour behaviour_;
    void* behaviourData_ = nullptr;
    QPointer<QWidget> form_;
    QPlainTextEdit* memo_ = nullptr;
    PaintBox* preview_ = nullptr;
    cuiSheet* sheet_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    std::unique_ptr<platform::WindowActivation> activation_;
    std::vector<std::uint8_t> buffer_;
    bool cancelled_ = false;
    bool applied_ = false;
    bool released_ = false;
};
