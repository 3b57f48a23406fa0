#pragma once
#include "core/cmcCellCapsule.h"
#include "editor/sheets/cuiCellPopup.h"

#include <QWidget>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class QFrame;
class QPlainTextEdit;
class QPushButton;

namespace klonra {

class PaintBox;
class Segchar;
struct KlonraContext;
class cuiSheet;

// The pop-up editor of a display text, opened at its cell: the text in its typed form in a
// memo, a preview of it in segment glyphs, and a sheet of the characters to pick from. OK,
// Enter, and another window of the program becoming active apply: the opening cell is run
// again with the typed text as picked input (InputKind::kPicked), once. Cancel and Escape
// leave the cell as it was, and so does the closing of the sheet that holds the cell; a file,
// clone or print action (EvEndEditing) applies first. The object deletes itself with its window.
class cuiFSegText final : public cuiCellPopup {
public:
    static constexpr int kMaxMemo = 1024;
    static constexpr int kPreviewColumns = 12;

    // capsule: the opening cell (the copy kept keeps none of its painting pointers). buffer:
    // the text to start with; selectAll: all of it selected, else the caret at its end.
    // fieldLength: the bytes of the field; userGlyphs: the user glyph table, or none. context:
    // the texts, the bus where the closing of sheets and the end of editing are heard (or none),
    // and the character sheet's layouts. behaviour, data: what the opening cell runs through
    // again with the text, and the character sheet's other cells.
    cuiFSegText(const cmcCellCapsule& capsule, KlonraContext& context, Behaviour behaviour, void* data,
                std::span<const std::uint8_t> buffer, bool selectAll, int fieldLength, const std::uint8_t* userGlyphs,
                const Segchar& segchar);
    ~cuiFSegText() override;

    // The editor open now (the last one opened while it lives), or none.
    static cuiFSegText* Opened();

    QWidget* Form() const { return Window(); }
    QPlainTextEdit* Memo() const { return memo_; }
    QWidget* Preview() const;
    cuiSheet* Sheet() const { return OwnedSheet(); }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    // The text as the memo has it now, in bytes.
    const std::vector<std::uint8_t>& Buffer() const { return buffer_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The memo's text, in bytes.
    std::optional<std::string> Picked() const override;

private:
    static CellAnswer SheetBehaviour(void* data, cmcCellCapsule& capsule, int executeFlag);
    void MemoChanged();
    void Insert(std::uint8_t code);
    void FocusMemo();

    const std::uint8_t* userGlyphs_;
    int fieldLength_;
    const Segchar& segchar_;
    QPlainTextEdit* memo_ = nullptr;
    PaintBox* preview_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    std::vector<std::uint8_t> buffer_;
};

} // namespace klonra
