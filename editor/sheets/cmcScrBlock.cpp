/*
 * Cuts the name off at the first blank, then collects the fields behind it until SplitField has no
 * more.
 */
#include "editor/sheets/cmcScrBlock.h"

#include "core/TextRoutines.h"

namespace klonra {

cmcScrBlock::cmcScrBlock(std::string_view text)
{
    text = SkipBlanks(text);
    const std::size_t blank = text.find(' ');
    name_ = std::string(text.substr(0, blank));
    TrimBlanks(name_);
    // Without a blank the whole text is already the name, and there are no items.
    if (blank == std::string_view::npos)
        return;
    std::string rest(text.substr(blank + 1));
    TrimBlanks(rest);
    // Blanks alone behind the name give no items either.
    if (rest.empty())
        return;
    for (int n = 0;; ++n) {
        std::optional<std::string> item = SplitField(rest, ',', n);
        if (!item)
            break;
        items_.push_back(std::move(TrimBlanks(*item)));
    }
}

std::string cmcScrBlock::Item(int i) const
{
    return i >= 0 && i < ItemCount() ? items_[static_cast<std::size_t>(i)] : std::string();
}

} // namespace klonra
