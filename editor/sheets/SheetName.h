#pragma once
#include <string>

namespace klonra {

// A sheet name as the main window uses it: "[Kind]Name,arguments". The name part runs up to
// the first ","; the arguments are the text behind it (empty without one). The kind is the
// text between the name part's first "[" and the next "]" (empty without them), and the name
// the text behind that "]" (the whole name part without one).
struct SheetName {
    std::string kind;
    std::string name;
    std::string arguments;
};

SheetName ParseSheetName(const std::string& text);

} // namespace klonra
