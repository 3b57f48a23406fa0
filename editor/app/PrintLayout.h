#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace klonra {

// How a sheet is cut into pages and where a page's parts lie: plain arithmetic on printer
// pixels, apart from any printer or window.

// The page edges inside the margins, in printer pixels: right and bottom are the first
// pixels past the printed area.
struct PrintMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// A run of columns or rows printed on one page.
struct PrintGroup {
    int first = 0;
    int count = 0;
    bool operator==(const PrintGroup&) const = default;
};

// The margins of a page of pageWidth × pageHeight pixels from the text "left, top, right,
// bottom" in millimetres (blanks around each number are ignored; a missing or unreadable
// number is 0). Each axis goes by its own resolution, so a printer with unequal horizontal
// and vertical resolution gets the margins it was asked for.
PrintMargins MarginsOf(const std::string& millimetres, int pageWidth, int pageHeight, int dpiX, int dpiY);

// The column groups after the fixed columns. widths: every column's width; tied: whether a
// column is tied to the one before it (it never starts a group). A group ends in front of
// the last column that could start one as soon as the fixed columns and the group are wider
// than contentWidth; it has at least one column.
std::vector<PrintGroup> ColumnGroups(const std::vector<int>& widths, const std::vector<bool>& tied, int fixedCols,
                                     int contentWidth);

// The row groups after the fixed rows: each takes rows while the fixed rows and the group
// fit contentHeight, at least one.
std::vector<PrintGroup> RowGroups(const std::vector<int>& heights, int fixedRows, int contentHeight);

// A run of one page row's cells painted as one: the members of a join (a cell and the cells
// tied to it by "+") that lie side by side on the page. first and count index the page's
// columns; owner is the join's first column; whole tells whether every member is on the page
// (a join that begins in the fixed columns has only its fixed part on the later pages).
struct PrintSpan {
    int first = 0;
    int count = 0;
    int owner = 0;
    bool whole = true;
    bool operator==(const PrintSpan&) const = default;
};

// The spans of one row of a page showing the columns cols (in page order). joinOf(col) gives
// the first and the last column of the join col belongs to (col, col when it stands alone).
std::vector<PrintSpan> RowSpans(const std::vector<int>& cols,
                                const std::function<std::pair<int, int>(int col)>& joinOf);

// A group's size on the page at some font height.
struct GroupSize {
    int width = 0;
    int height = 0;
};

// A group that does not fit is built again smaller at most this often, then printed as it is.
constexpr int kMaxPrintRebuilds = 3;

// The font height a group prints at. measure(h) builds the sheet at font height h (negative:
// a character height) and gives the group's size. While the group does not fit, the height
// shrinks by the smaller of the two ratios, each time from the height in use, so that every
// rebuild makes the font smaller.
int FittingFontHeight(int fontHeight, int contentWidth, int contentHeight,
                      const std::function<GroupSize(int fontHeight)>& measure);

// The parts of a page frame whose header and footer text is textHeight pixels high: the
// header text at the top margin with a bar below it, the footer text ending one pixel above
// the bottom margin with a bar above it, each bar followed by a gap towards the content.
struct PageFrame {
    int bar = 0; // bar height a = trunc(0.1 × text height + 1); each gap is 5a
    int headerBarTop = 0;
    int footerTextTop = 0;
    int footerBarTop = 0;
    int contentTop = 0;
    int contentBottom = 0; // first pixel below the content
};
PageFrame FrameOf(const PrintMargins& margins, int textHeight);

} // namespace klonra
