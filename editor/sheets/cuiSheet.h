#pragma once
#include <QWidget>

#include <string>

class QLabel;

// One page of the editor on the right-hand panel, named by its sheet name. This first form
// shows the name and keeps the cursor and scroll position that the main window remembers;
// the painted grid of cells takes its place.
class cuiSheet : public QWidget {
public:
    cuiSheet(QWidget* parent, const std::string& sheetName);

    const std::string& SheetName() const { return sheetName_; }
    // The argument text behind the sheet kind and name.
    virtual void SetArguments(const std::string& arguments) { arguments_ = arguments; }
    const std::string& Arguments() const { return arguments_; }

    // Cursor (column, row) and scroll position (left column, top row) of the grid.
    int Col() const { return col_; }
    int Row() const { return row_; }
    int LeftCol() const { return leftCol_; }
    int TopRow() const { return topRow_; }
    void SetPosition(int col, int row, int leftCol, int topRow);

    bool GridEnabled() const { return isEnabled(); }
    void FocusGrid() { setFocus(); }
    bool IsPrintable() const { return true; }

private:
    std::string sheetName_;
    std::string arguments_;
    QLabel* label_ = nullptr;
    int col_ = 0;
    int row_ = 0;
    int leftCol_ = 0;
    int topRow_ = 0;
};
