#include "editor/sheets/BodyTree.h"

#include "core/cmcGTex.h"

namespace klonra {

namespace {

struct BodyLine {
    std::size_t depth;
    std::string cell;
};

BodyLine Split(const std::string& line)
{
    const std::size_t plus = line.find('+');
    if (plus == std::string::npos)
        return {line.size(), {}};
    return {plus, line.substr(plus + 1)};
}

// Adds the items of one level, starting at line i, and returns the first line after it.
std::size_t AddLevel(const std::vector<BodyLine>& lines, std::size_t i, std::vector<BodyNode>& level)
{
    const std::size_t depth = lines[i].depth;
    while (i < lines.size()) {
        if (lines[i].depth == depth) {
            level.push_back({lines[i].cell, {}});
            ++i;
        } else if (lines[i].depth > depth) {
            // Deeper lines before any item of this level cannot occur: the first line sets it.
            i = AddLevel(lines, i, level.back().children);
        } else {
            break;
        }
    }
    return i;
}

} // namespace

std::vector<std::string> ReadBodyLines(cmcGTex& table, const std::string& entry, int first)
{
    std::vector<std::string> lines;
    for (int n = first;; ++n) {
        std::string line = table.GetLine(entry, n);
        if (!line.empty() && line[0] == '#')
            return lines;
        lines.push_back(std::move(line));
    }
}

std::vector<BodyNode> BuildBodyTree(const std::vector<std::string>& lines)
{
    std::vector<BodyLine> split;
    split.reserve(lines.size());
    for (const std::string& line : lines)
        split.push_back(Split(line));
    std::vector<BodyNode> top;
    if (!split.empty())
        AddLevel(split, 0, top);
    return top;
}

} // namespace klonra
