#pragma once
#include <string>

namespace adj {

// The list box that shows the console: one line per item, at the item's index.
class ConsoleView {
public:
    virtual ~ConsoleView() = default;
    // No lines.
    virtual void Clear() = 0;
    virtual int LineCount() const = 0;
    // Appends an empty line.
    virtual void AddLine() = 0;
    // Replaces the text of an existing line. The selection stays where it is.
    virtual void SetLine(int index, const std::string& text) = 0;
};

} // namespace adj
