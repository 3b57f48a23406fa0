#pragma once
#include "platform/MessageBoxService.h"

#include <string>
#include <string_view>

namespace klonra {

class cmcGTex;
class cmcWorkspace;

// Small parts the value editors share.

// The digits of the text and its characters that are in the set, in their order.
std::string KeepChars(std::string_view text, std::string_view set);

// The decimal number at the start of the text ("-", digits, one "."), 0 when there is none.
// It never depends on the process locale.
double ParseDecimal(std::string_view text);

// Half away from zero, as every rounding of the editors.
long long RoundHalfAway(double value);

// The digits, '.' and '-' of the text, cut at 9 characters, read as a number and rounded
// half away from zero.
int ParseRounded(std::string_view text);

// Holds the value within low..high; true when that changed it.
bool ClampInt(int low, int high, int& value);

// Shows the text block of the key with the caption "GI_Sys_AppTitle", a warning icon and OK
// and Cancel; returns the button (platform::IDOK or platform::IDCANCEL).
platform::MessageBoxAnswer ConfirmBox(platform::MessageBoxService& boxes, cmcGTex& table, std::string_view key);

// The valid memory-channel records of the model's kind among channels first..last of the
// workspace's working image; -1 unless both lie within 0..127.
int CountValidChannels(cmcWorkspace& workspace, int first, int last);

} // namespace klonra
