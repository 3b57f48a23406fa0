/*
 * Works out in whole printer pixels how a sheet is spread over pages. MarginsOf turns the margin
 * text into page edges, and FrameOf takes the header and footer off them. ColumnGroups and
 * RowGroups cut the sheet to a given content size, and RowSpans finds the joined cells within one
 * page row. FittingFontHeight shrinks the font through the caller's callback; nothing is kept
 * between calls.
 */
#include "editor/app/PrintLayout.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <numeric>

namespace klonra {

namespace {

constexpr double kMillimetresPerInch = 25.4;

double Number(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return 0;
    double value = 0;
    // from_chars takes a point as the decimal sign in every locale and stops at the first
    // character that does not fit, so "12.5 mm" gives 12.5.
    const auto result = std::from_chars(text.data() + first, text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0;
}

int Pixels(double millimetres, int dotsPerInch)
{
    // The cast drops the fraction: 10 mm at 600 dpi is 236.2, so 236 pixels.
    return static_cast<int>(millimetres * dotsPerInch / kMillimetresPerInch);
}

int Sum(const std::vector<int>& sizes, int first, int count)
{
    return std::accumulate(sizes.begin() + first, sizes.begin() + first + count, 0);
}

} // namespace

PrintMargins MarginsOf(const std::string& millimetres, int pageWidth, int pageHeight, int dpiX, int dpiY)
{
    double field[4] = {};
    std::size_t start = 0;
    for (double& value : field) {
        if (start > millimetres.size())
            break;
        const std::size_t comma = millimetres.find(',', start);
        value = Number(millimetres.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        // One past the size marks the text as used up. A comma at the very end leaves start equal
        // to the size, which is still a valid, empty field.
        start = comma == std::string::npos ? millimetres.size() + 1 : comma + 1;
    }
    return {Pixels(field[0], dpiX), Pixels(field[1], dpiY), pageWidth - Pixels(field[2], dpiX),
            pageHeight - Pixels(field[3], dpiY)};
}

std::vector<PrintGroup> ColumnGroups(const std::vector<int>& widths, const std::vector<bool>& tied, int fixedCols,
                                     int contentWidth)
{
    const int count = static_cast<int>(widths.size());
    const int fixedWidth = Sum(widths, 0, fixedCols);
    std::vector<PrintGroup> groups;
    for (int first = fixedCols; first < count;) {
        int sum = fixedWidth;
        int lastStart = -1;
        int end = count;
        for (int c = first; c < count; ++c) {
            // The group's own first column is left out, or a group could end where it begins and
            // the outer loop would never advance. With widths 10, 40, 40, 40, one fixed column and
            // a content width of 100, the groups are columns 1-2 and 3; if column 3 is tied to
            // column 2, they are 1 and 2-3.
            if (c > first && !tied[static_cast<std::size_t>(c)])
                lastStart = c;
            sum += widths[static_cast<std::size_t>(c)];
            if (lastStart >= 0 && sum > contentWidth) {
                end = lastStart;
                break;
            }
        }
        groups.push_back({first, end - first});
        first = end;
    }
    return groups;
}

std::vector<PrintGroup> RowGroups(const std::vector<int>& heights, int fixedRows, int contentHeight)
{
    const int count = static_cast<int>(heights.size());
    const int fixedHeight = Sum(heights, 0, fixedRows);
    std::vector<PrintGroup> groups;
    for (int first = fixedRows; first < count;) {
        // The first row is taken untested, so a row taller than the page still gets a group and
        // the loop moves on.
        int sum = fixedHeight + heights[static_cast<std::size_t>(first)];
        int end = first + 1;
        while (end < count && sum + heights[static_cast<std::size_t>(end)] <= contentHeight)
            sum += heights[static_cast<std::size_t>(end++)];
        groups.push_back({first, end - first});
        first = end;
    }
    return groups;
}

std::vector<PrintSpan> RowSpans(const std::vector<int>& cols, const std::function<std::pair<int, int>(int col)>& joinOf)
{
    std::vector<PrintSpan> spans;
    const int count = static_cast<int>(cols.size());
    for (int i = 0; i < count;) {
        const auto [owner, last] = joinOf(cols[static_cast<std::size_t>(i)]);
        int end = i + 1;
        // Both tests are needed: page columns can jump from the fixed ones to later ones. For
        // columns 0, 5, 6 and a join of 4 to 6, the second span covers 5 and 6 with owner 4 and is
        // not whole.
        while (end < count && cols[static_cast<std::size_t>(end)] == cols[static_cast<std::size_t>(end - 1)] + 1 &&
               cols[static_cast<std::size_t>(end)] <= last)
            ++end;
        const bool whole =
            cols[static_cast<std::size_t>(i)] == owner && cols[static_cast<std::size_t>(end - 1)] == last;
        spans.push_back({i, end - i, owner, whole});
        i = end;
    }
    return spans;
}

int FittingFontHeight(int fontHeight, int contentWidth, int contentHeight,
                      const std::function<GroupSize(int fontHeight)>& measure)
{
    GroupSize size = measure(fontHeight);
    for (int rebuild = 0; rebuild < kMaxPrintRebuilds; ++rebuild) {
        // A size of 0 would be a divisor below, so an empty group ends the loop too.
        if ((size.width <= contentWidth && size.height <= contentHeight) || size.width <= 0 || size.height <= 0)
            break;
        const double factor =
            std::min(static_cast<double>(contentHeight) / size.height, static_cast<double>(contentWidth) / size.width);
        // At least 1, as the cut-off fraction could give 0. The sign is put back afterwards: -20
        // at a factor of 0.8 becomes -16.
        const int magnitude = std::max(1, static_cast<int>(std::abs(fontHeight) * factor));
        fontHeight = fontHeight < 0 ? -magnitude : magnitude;
        // Measured after every change, so the last sheet built has the height that is returned.
        size = measure(fontHeight);
    }
    return fontHeight;
}

PageFrame FrameOf(const PrintMargins& margins, int textHeight)
{
    PageFrame frame;
    // A text height of 40 gives a bar of 5 and gaps of 25: the content starts 70 below the top
    // margin and ends 71 above the bottom one.
    frame.bar = static_cast<int>(0.1 * textHeight + 1);
    frame.headerBarTop = margins.top + textHeight;
    frame.contentTop = frame.headerBarTop + frame.bar + 5 * frame.bar;
    frame.footerTextTop = margins.bottom - 1 - textHeight;
    frame.footerBarTop = frame.footerTextTop - frame.bar;
    frame.contentBottom = frame.footerBarTop - 5 * frame.bar;
    return frame;
}

} // namespace klonra
