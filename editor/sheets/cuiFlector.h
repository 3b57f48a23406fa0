#pragma once
#include <QObject>
#include <QPointer>

#include <memory>
#include <string>

class QWidget;
namespace platform {
class WindowActivation;
}
class cmcCellCapsule;
class cuiSheet;
struct KlonraContext;
struct cmcEvent;

// The borderless pop-up next to a cell that offers a selection list: a sheet in pop-up mode,
// placed below (or above) the cell inside the work area. Choosing an item hands it to the
// cell that opened the list; the window closes then, on Esc, when another window of the
// program becomes active, when the sheet of its cell closes (EvSheetClosing) and before a
// file, clone or print action (EvEndEditing). It deletes itself, with its window, after the
// event that closed it.
class cuiFlector final : public QObject {
public:
    // capsule: the cell that opens the list (its grid, rectangle and cell are used); the list
    // starts on the item with the initial cell id and index. context: the program's, for the
    // list's layout and the bus (outlives the list).
    cuiFlector(const cmcCellCapsule& capsule, int initialCellId, int initialIndex, KlonraContext& context,
               const std::string& sheetName);
    ~cuiFlector() override;

    QWidget* Form() const { return form_; }
    cuiSheet* Sheet() const { return sheet_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void OnEvent(void* data, const cmcEvent& event);
    // Closes the window; the object follows it.
    void Release();

    KlonraContext& context_;
    QPointer<QWidget> grid_; // the grid of the opening cell
    std::string sheetName_;
    QPointer<QWidget> form_;
    std::unique_ptr<platform::WindowActivation> activation_;
    cuiSheet* sheet_ = nullptr;
    bool released_ = false;
};
