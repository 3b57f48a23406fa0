#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace klonra {

// A sheet's argument text split into a name and items: "Bank 3" is the name "Bank" with the
// item "3". The name is the first blank-separated word (leading blanks skipped); the rest
// behind that blank, trimmed, holds the items, separated by commas and each trimmed.
class cmcScrBlock {
public:
    explicit cmcScrBlock(std::string_view text);

    const std::string& Name() const { return name_; }
    int ItemCount() const { return static_cast<int>(items_.size()); }
    // "" for an i outside 0..ItemCount() - 1.
    std::string Item(int i) const;

private:
    std::string name_;
    std::vector<std::string> items_;
};

} // namespace klonra
