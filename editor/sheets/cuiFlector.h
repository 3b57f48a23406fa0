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
class cmcGTex;
class cuiSheet;
struct cmcEvent;

// The borderless pop-up next to a cell that offers a selection list: a sheet in pop-up mode,
// placed below (or above) the cell inside the work area. Choosing an item hands it to the
// cell that opened the list; the window closes then, on Esc, when another window of the
// program becomes active, when the sheet of its cell closes (event 1) and before a file,
// clone or print action (event 21). It deletes itself, with its window, after the event that closed it.
class cuiFlector final : public QObject {
public:
    // capsule: the cell that opens the list (its grid, rectangle and cell are used); the list
    // starts on the item with the initial cell id and index.
    cuiFlector(const cmcCellCapsule& capsule, int initialCellId, int initialIndex, cmcGTex& table,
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

    QPointer<QWidget> grid_; // the grid of the opening cell
    std::string sheetName_;
    QPointer<QWidget> form_;
    std::unique_ptr<platform::WindowActivation> activation_;
    cuiSheet* sheet_ = nullptr;
    bool released_ = false;
};
