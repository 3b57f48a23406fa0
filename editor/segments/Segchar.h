#pragma once
#include "editor/segments/Segment.h"

#include <cstdint>
#include <string>
#include <vector>

namespace klonra {

class cmcGTex;

// The radio's display character: its segments, read from the text-table entry
// "GI_PCG_Seg_Data", and the extent of all their points. A 16-bit pattern lights the
// segments of one character: bit (n - 1 - i) lights segment i of the n segments.
//
// Entry format: one line per segment, in segment order, up to the first line that begins with
// "#"; lines beginning with "//" and lines reading "0" are skipped. A segment line is a
// triangle count, then per triangle a "|" and three points "(x,y)"; blanks around numbers are
// ignored. A count -k means k triangles of a segment the editor does not offer.
//
// A line that does not follow the format exactly (a count that is no number, fewer or more
// triangles than it says, a point not closed, text between points) keeps its place, so the
// segments after it keep their pattern bits, but has no triangles: it is neither drawn nor
// clicked, and it adds nothing to the extent.
class Segchar {
public:
    static constexpr const char* kEntry = "GI_PCG_Seg_Data";
    // Points further out than this make a line malformed: the glyph space is small, and the
    // geometry then never overflows.
    static constexpr int kCoordinateLimit = 1000000;

    explicit Segchar(cmcGTex& table);
    // The lines of the entry (without its key line).
    explicit Segchar(const std::vector<std::string>& lines);

    int Count() const { return static_cast<int>(segments_.size()); }
    const Segment& SegmentAt(int i) const { return segments_[static_cast<std::size_t>(i)]; }
    const std::vector<Segment>& Segments() const { return segments_; }

    // Whether the pattern lights segment i of this character.
    bool Lights(std::uint16_t pattern, int i) const;
    void SetPattern(std::uint16_t pattern);
    // The pattern of the lit segments.
    std::uint16_t Pattern() const;
    // The first editable segment that contains the point changes its lit state; true when one
    // did.
    bool ToggleAt(int x, int y);

    int MinX() const { return minX_; }
    int MaxX() const { return maxX_; }
    int MinY() const { return minY_; }
    int MaxY() const { return maxY_; }
    // Negative without any point.
    int Width() const { return maxX_ - minX_; }
    int Height() const { return maxY_ - minY_; }
    // Whether the character covers an area that can be scaled: without one there is nothing
    // to draw.
    bool HasArea() const { return Width() > 0 && Height() > 0; }

private:
    void Read(const std::vector<std::string>& lines);

    std::vector<Segment> segments_;
    int minX_ = 999999999;
    int maxX_ = -999999999;
    int minY_ = 999999999;
    int maxY_ = -999999999;
};

} // namespace klonra
