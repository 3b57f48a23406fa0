#pragma once
#include "unit42/UnitFields.h"

namespace xu42 {

// The controls of the main window as the unit image fills and reads them.
class UnitFieldsView {
public:
    virtual ~UnitFieldsView() = default;
    // Shows every field; an empty code is shown on another background than a filled one.
    virtual void PutFields(const UnitFields& fields) = 0;
    // Every control as it stands, including a box being edited.
    virtual UnitFields GetFields() const = 0;
};

} // namespace xu42
