/*
 * Hands out the program-wide objects, falling back to an empty text table or workspace when none
 * is set; the event bus has no fallback, so callers must expect null.
 */
#include "core/cmcContext.h"

#include "core/cmcGTex.h"

#include <array>

namespace klonra {

namespace {

class EmptyWorkspace final : public cmcWorkspace {
public:
    std::uint8_t* WorkingImage() override { return image_.data(); }
    int ModelType() const override { return 0; }

private:
    std::array<std::uint8_t, kImageSize> image_{};
};

} // namespace

cmcContext& CoreContext()
{
    static cmcContext context;
    return context;
}

cmcGTex& TextTable()
{
    static cmcGTex empty;
    cmcGTex* table = CoreContext().textTable;
    return table != nullptr ? *table : empty;
}

cmcEvMan* EventBus()
{
    return CoreContext().eventBus;
}

cmcWorkspace& Workspace()
{
    // Built on first use and then shared, so bytes written into its image stay there for later
    // callers.
    static EmptyWorkspace empty;
    cmcWorkspace* workspace = CoreContext().workspace;
    return workspace != nullptr ? *workspace : empty;
}

} // namespace klonra
