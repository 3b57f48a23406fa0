/*
 * Builds the common-settings sheet by handing its base class a CommonLayout newly made from the
 * context's texts and workspace; the body is empty, so the base and that layout do the work.
 */
#include "editor/sheets/iuiSh_Common.h"

#include "editor/document/KlonraContext.h"
#include "editor/sheets/CommonLayout.h"

namespace klonra {

iuiSh_Common::iuiSh_Common(QWidget* parent, const cmcCellCapsule* opener, int initialCellId, int initialIndex,
                           KlonraContext& context, std::string layoutName,
                           std::shared_ptr<const platform::ImageList> images)
    : cuiSheet(parent, opener, initialCellId, initialIndex, context,
               std::make_unique<CommonLayout>(context.Texts(), std::move(layoutName), context.Workspace()),
               std::move(images))
{
}

} // namespace klonra
