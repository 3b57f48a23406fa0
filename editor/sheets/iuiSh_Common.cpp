#include "editor/sheets/iuiSh_Common.h"

#include "core/BankTable.h"
#include "core/TextRoutines.h"
#include "core/cmcContext.h"

#include <string_view>

namespace {

constexpr int kSaccByte = 11;
constexpr int kSaccBit = 3;

} // namespace

void iuiSh_Common::ListDirective(const std::string& directive)
{
    const bool pmr = Workspace().ModelType() == 1;
    const struct {
        std::string_view condition;
        bool skip;
    } groups[] = {
        {"Only_Pmr", !pmr},
        {"Only_Lmr", pmr},
        {"Only_SACC", !GetImageBit(WorkingImage(), kSaccByte, kSaccBit)},
    };
    for (const auto& group : groups) {
        if (!directive.starts_with(group.condition))
            continue;
        if (!group.skip)
            break;
        const std::size_t blank = directive.find(' ');
        if (blank != std::string::npos && blank + 1 < directive.size())
            linesToSkip_ = LeadingDecimal(std::string_view(directive).substr(blank + 1));
        return;
    }
    cuiSheet::ListDirective(directive);
}
