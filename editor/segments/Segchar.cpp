/*
 * Builds the display character's segments from text lines and maps them to the bits of a 16-bit
 * pattern. Each constructor runs Read once: it picks the counted lines, ReadSegment splits them at
 * the bars, ReadTriangle takes the points, and Read then widens the extent over them. A failed
 * parse travels up as an empty optional and ends as a segment without triangles. After that only
 * the lit states change, through SetPattern and ToggleAt, and Pattern reads them back.
 */
#include "editor/segments/Segchar.h"

#include "core/cmcGTex.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>
#include <sstream>
#include <string_view>

namespace klonra {

namespace {

// The result is a view into the caller's text, which must outlive it. "\r" counts as blank, so
// lines ending in "\r\n" parse too, although std::getline cuts only at "\n".
std::string_view Trim(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A whole decimal number, blanks around it ignored.
std::optional<long long> Number(std::string_view text)
{
    text = Trim(text);
    long long value = 0;
    // from_chars takes a minus sign but no plus, and the end test refuses leftovers: "-3" is a
    // number, "+3" and "3x" are not.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<int> Coordinate(std::string_view text)
{
    const std::optional<long long> value = Number(text);
    // Tested as long long, before the cast to int could change a large value.
    if (!value || *value < -Segchar::kCoordinateLimit || *value > Segchar::kCoordinateLimit)
        return std::nullopt;
    return static_cast<int>(*value);
}

// Three points "(x,y)" and nothing else but blanks.
std::optional<dataTriangle> ReadTriangle(std::string_view group, int number)
{
    std::array<QPoint, 3> points;
    for (QPoint& point : points) {
        group = Trim(group);
        if (group.empty() || group.front() != '(')
            return std::nullopt;
        const std::size_t comma = group.find(',');
        const std::size_t close = group.find(')');
        if (comma == std::string_view::npos || close == std::string_view::npos || comma > close)
            return std::nullopt;
        // The group begins with "(", so comma is at least 1 here. In "(10,-4)" comma is 3 and
        // close is 6, which gives "10" and "-4"; a third number would stay in the y text and fail
        // there.
        const std::optional<int> x = Coordinate(group.substr(1, comma - 1));
        const std::optional<int> y = Coordinate(group.substr(comma + 1, close - comma - 1));
        if (!x || !y)
            return std::nullopt;
        point = QPoint(*x, *y);
        group.remove_prefix(close + 1);
    }
    if (!Trim(group).empty())
        return std::nullopt;
    return dataTriangle(points[0], points[1], points[2], number);
}

// The segment of one counted line; its triangles stay empty when the line is malformed.
Segment ReadSegment(std::string_view line, int lineNumber)
{
    Segment segment;
    segment.line = lineNumber;
    std::vector<std::string_view> groups;
    for (std::size_t start = 0;;) {
        const std::size_t bar = line.find('|', start);
        // The part behind the last bar is pushed before the loop ends, so groups is never empty;
        // "2|a|b" gives three parts, two of them triangles.
        groups.push_back(line.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos)
            break;
        start = bar + 1;
    }
    const std::optional<long long> count = Number(groups.front());
    const long long triangleCount = static_cast<long long>(groups.size()) - 1;
    // The sign is changed on triangleCount, not on the parsed count, which may be the smallest
    // long long and have no positive counterpart.
    if (!count || (*count != triangleCount && *count != -triangleCount))
        return segment;
    // Collected apart and moved over only once every triangle is read, so a malformed line leaves
    // no partial segment.
    std::vector<dataTriangle> triangles;
    for (std::size_t t = 1; t < groups.size(); ++t) {
        const std::optional<dataTriangle> triangle = ReadTriangle(groups[t], static_cast<int>(t - 1));
        if (!triangle)
            return segment;
        triangles.push_back(*triangle);
    }
    segment.triangles = std::move(triangles);
    segment.editable = *count >= 0;
    return segment;
}

std::vector<std::string> EntryLines(cmcGTex& table)
{
    std::vector<std::string> lines;
    std::istringstream block(table.GetBlock(Segchar::kEntry));
    for (std::string line; std::getline(block, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

Segchar::Segchar(cmcGTex& table)
{
    Read(EntryLines(table));
}

Segchar::Segchar(const std::vector<std::string>& lines)
{
    Read(lines);
}

void Segchar::Read(const std::vector<std::string>& lines)
{
    // Segment i is the i-th counted line: skipped lines shift nothing.
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string_view line = Trim(lines[n]);
        if (line.starts_with('#'))
            break;
        if (line.starts_with("//") || line == "0")
            continue;
        // An empty line is not skipped: it takes a place, and so a pattern bit, like a malformed
        // one. n counts skipped lines too, so it is the position in the entry, not the segment's
        // index.
        segments_.push_back(ReadSegment(line, static_cast<int>(n)));
    }
    // The start values lie beyond kCoordinateLimit, so the first point replaces all four. Without
    // a point Width() is -1999999998, which still fits an int, and HasArea() is false.
    for (const Segment& segment : segments_) {
        for (const dataTriangle& triangle : segment.triangles) {
            for (const QPoint& point : triangle.points) {
                minX_ = std::min(minX_, point.x());
                maxX_ = std::max(maxX_, point.x());
                minY_ = std::min(minY_, point.y());
                maxY_ = std::max(maxY_, point.y());
            }
        }
    }
}

bool Segchar::Lights(std::uint16_t pattern, int i) const
{
    // Segments past the 16 bits of a pattern are never lit.
    const int bit = Count() - 1 - i;
    // With 14 segments, segment 0 is bit 13 and segment 13 is bit 0; with 18, segments 0 and 1
    // fall on bits 17 and 16 and stay dark. The tests on bit come before the shift, which is
    // undefined for a negative amount.
    return bit >= 0 && bit < 16 && i >= 0 && (pattern >> bit & 1) != 0;
}

void Segchar::SetPattern(std::uint16_t pattern)
{
    for (int i = 0; i < Count(); ++i)
        segments_[static_cast<std::size_t>(i)].lit = Lights(pattern, i);
}

std::uint16_t Segchar::Pattern() const
{
    unsigned pattern = 0;
    for (int i = 0; i < Count(); ++i) {
        const int bit = Count() - 1 - i;
        // ToggleAt can light a segment above bit 15, which has no place in the result. After
        // SetPattern(0xFFFF) on 14 segments, 0x3FFF comes back.
        if (segments_[static_cast<std::size_t>(i)].lit && bit < 16)
            pattern |= 1u << bit;
    }
    return static_cast<std::uint16_t>(pattern);
}

// x and y are in the coordinates of the entry's points, so a caller holding widget pixels converts
// them first.
bool Segchar::ToggleAt(int x, int y)
{
    for (Segment& segment : segments_) {
        if (segment.editable && segment.Contains(x, y)) {
            segment.lit = !segment.lit;
            return true;
        }
    }
    return false;
}

} // namespace klonra
