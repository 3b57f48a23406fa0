#pragma once
#include <string>
#include <vector>

namespace klonra {

class cmcGTex;

// The body of a menu or tree entry ("<name>_Body"): one item per line up to the first line
// that starts with "#"; each line is some leading characters, a "+" and the item's cell
// definition. The characters before the first "+" are the line's depth (a line without "+"
// is all depth and an empty cell). The first line fixes the depth of its level; a deeper
// line opens a level under the item just created; a shallower line ends the level.
struct BodyNode {
    std::string cell; // the cell definition behind the "+"
    std::vector<BodyNode> children;
};

// The lines of the entry from line `first` up to the first line that starts with "#".
std::vector<std::string> ReadBodyLines(cmcGTex& table, const std::string& entry, int first = 0);

// The items of the lines by the level rule.
std::vector<BodyNode> BuildBodyTree(const std::vector<std::string>& lines);

} // namespace klonra
