/*
 * Filters layout directives by model type and one image bit before the base layout sees them. Both
 * are read anew for each directive, so the current workspace decides.
 */
#include "editor/sheets/CommonLayout.h"

#include "core/ImageSpan.h"
#include "core/TextRoutines.h"
#include "core/cmcWorkspace.h"

#include <string_view>

namespace klonra {

namespace {

constexpr int kSaccByte = 11;
constexpr int kSaccBit = 3;
constexpr int kPmr = 1;

} // namespace

CommonLayout::CommonLayout(cmcGTex& table, std::string layoutName, cmcWorkspace& workspace)
    : SheetLayout(table, std::move(layoutName)), workspace_(workspace)
{
}

void CommonLayout::ListDirective(const std::string& directive)
{
    const bool pmr = workspace_.ModelType() == kPmr;
    const ImageSpan image = WorkingImageOf(workspace_);
    const struct {
        std::string_view condition;
        bool skip;
    } groups[] = {
        {"Only_Pmr", !pmr},
        {"Only_Lmr", pmr},
        {"Only_SACC", !GetImageBit(image, kSaccByte, kSaccBit)},
    };
    for (const auto& group : groups) {
        if (!directive.starts_with(group.condition))
            continue;
        // A group that stays is not consumed here: its directive goes on to the base class.
        if (!group.skip)
            break;
        // "Only_Pmr 3" on a model that is not PMR skips three lines. Without a number no line is
        // skipped, yet the directive still counts as handled.
        const std::size_t blank = directive.find(' ');
        if (blank != std::string::npos && blank + 1 < directive.size())
            SkipLines(LeadingDecimal(std::string_view(directive).substr(blank + 1)));
        return;
    }
    SheetLayout::ListDirective(directive);
}

} // namespace klonra
