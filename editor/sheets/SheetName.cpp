/*
 * Cuts the arguments off at the first comma before it looks for brackets, so a bracket in the
 * arguments never affects the kind.
 */
#include "editor/sheets/SheetName.h"

namespace klonra {

SheetName ParseSheetName(const std::string& text)
{
    SheetName parsed;
    const std::size_t comma = text.find(',');
    const std::string namePart = text.substr(0, comma);
    if (comma != std::string::npos)
        parsed.arguments = text.substr(comma + 1);
    const std::size_t open = namePart.find('[');
    // A "]" counts only behind the "[": "[Bank" or "]Bank[" stays whole as the name.
    const std::size_t close = open == std::string::npos ? std::string::npos : namePart.find(']', open + 1);
    if (close == std::string::npos) {
        parsed.name = namePart;
    } else {
        parsed.kind = namePart.substr(open + 1, close - open - 1);
        parsed.name = namePart.substr(close + 1);
    }
    return parsed;
}

} // namespace klonra
