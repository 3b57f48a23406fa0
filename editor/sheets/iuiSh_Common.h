#pragma once
#include "editor/sheets/cuiSheet.h"

namespace klonra {

// The common-settings sheet: laid out by CommonLayout, which leaves out groups of lines by the
// model type and an image bit.
class iuiSh_Common : public cuiSheet {
public:
    iuiSh_Common(QWidget* parent, const cmcCellCapsule* opener, int initialCellId, int initialIndex,
                 KlonraContext& context, std::string layoutName, std::shared_ptr<const platform::ImageList> images);
};

} // namespace klonra
