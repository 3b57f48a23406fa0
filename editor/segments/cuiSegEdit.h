#pragma once
#include "core/cmcCellCapsule.h"
#include "editor/segments/Segchar.h"
#include "editor/sheets/cuiCellPopup.h"

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <optional>
#include <string>

class QPushButton;
class QWidget;

namespace klonra {

class PaintBox;
class cmcGTex;

// The segment character editor: the display character enlarged, its segments clicked on and
// off, OK handing the pattern back to the user-character cell that opened it (the cell is run
// again with the pattern in decimal as picked input, InputKind::kPicked). The window that
// holds the cell takes no input meanwhile and gets it back when the editor goes, on every path. The object deletes
// itself with its window.
class cuiSegEdit final : public cuiCellPopup {
public:
    static constexpr int kBoxSize = 200;
    static constexpr int kMargin = 10;

    // capsule: the opening cell (grid, rectangle and form are used; the copy kept keeps none of
    // the painting pointers). behaviour, data: what the cell runs through again with the
    // pattern. table: the segment data and the texts of the window.
    cuiSegEdit(const cmcCellCapsule& capsule, Behaviour behaviour, void* data, std::uint16_t pattern, cmcGTex& table);
    ~cuiSegEdit() override;

    // The editor open now (the last one opened while it lives), or none.
    static cuiSegEdit* Opened();

    QDialog* Form() const { return form_; }
    PaintBox* Box() const { return box_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    const Segchar& Character() const { return segchar_; }
    // Where a point of the character lies on the paint box.
    QPoint BoxPoint(const QPoint& point) const;

protected:
    // The pattern in decimal.
    std::optional<std::string> Picked() const override { return std::to_string(segchar_.Pattern()); }

private:
    double Scale() const;
    void Paint(QPainter& painter) const;
    void Click(Qt::MouseButton button, QPoint at);

    QPointer<QWidget> disabled_;
    Segchar segchar_;
    QPointer<QDialog> form_;
    PaintBox* box_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace klonra
