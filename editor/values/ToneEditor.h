#pragma once
#include "core/datCh.h"
#include "editor/values/EditResult.h"

#include <optional>
#include <string>
#include <string_view>

namespace klonra {

class cmcCellCapsule;
class ValueEditorHost;

// The receive or transmit tone of a pair: off, a tone of the list "GI_Sheet_Sel_Mch_CTone"
// (values 0..51, 52 off) or a digital code (the list's FlexDtcs item), shown right-aligned.
class ToneEditor {
public:
    // On a digital tone Space and Backspace toggle the inverted code. The list's digital item
    // reopens the in-place editor with the code selected; the other items, Space, Backspace
    // and Enter act as the list editor, stepping past any digital item. Typed text is a code
    // of three octal digits with 'N' (normal, may be left out) or 'I' (inverted), else the
    // beginning of a tone text of "GI_AppItem_Ctcss" (one match, or the first of several when
    // two or more characters are typed). Editing the receive tone while the transmit tone was
    // equal to it makes the transmit tone follow; a transmit tone that is on and equal to the
    // receive tone shows "<-" centred.
    static EditResult Edit(ValueEditorHost& host, cmcCellCapsule& capsule, datCh::Tone& receive, datCh::Tone& transmit,
                           bool editTransmit);

    // "754i", "023N".
    static std::string DigitalText(const datCh::Tone& tone);
    // The tone a typed text names, when it names one.
    static std::optional<datCh::Tone> Parse(ValueEditorHost& host, std::string_view typed);

private:
    static EditResult EditOne(ValueEditorHost& host, cmcCellCapsule& capsule, datCh::Tone& tone);
};

} // namespace klonra
