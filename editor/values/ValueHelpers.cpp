/*
 * Gathers the text filtering, number parsing, clamping, confirmation and channel counting that
 * value editors call. ParseRounded chains KeepChars, ParseDecimal and RoundHalfAway, so text
 * without a number at its start ends as 0 instead of an error.
 */
#include "editor/values/ValueHelpers.h"

#include "core/cmcGTex.h"
#include "core/cmcWorkspace.h"
#include "core/datCh.h"

#include <charconv>
#include <cmath>

namespace klonra {

std::string KeepChars(std::string_view text, std::string_view set)
{
    std::string kept;
    for (const char c : text)
        if ((c >= '0' && c <= '9') || set.find(c) != std::string_view::npos)
            kept += c;
    return kept;
}

double ParseDecimal(std::string_view text)
{
    double value = 0;
    // Parsing stops at the first character that does not fit, so "1-2" gives 1, while ".-5" fails
    // and gives 0.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    (void)end;
    return error == std::errc() && std::isfinite(value) ? value : 0;
}

long long RoundHalfAway(double value)
{
    return std::llround(value);
}

int ParseRounded(std::string_view text)
{
    // Nine characters reach 999999999 at most, so the cast to int cannot overflow.
    const std::string kept = KeepChars(text, ".-").substr(0, 9);
    return static_cast<int>(RoundHalfAway(ParseDecimal(kept)));
}

bool ClampInt(int low, int high, int& value)
{
    const int held = value < low ? low : value > high ? high : value;
    const bool changed = held != value;
    value = held;
    return changed;
}

platform::MessageBoxAnswer ConfirmBox(platform::MessageBoxService& boxes, cmcGTex& table, std::string_view key)
{
    return boxes.Show(table.GetBlock(key), table.GetText("GI_Sys_AppTitle"),
                      platform::MB_OKCANCEL | platform::MB_ICONWARNING);
}

int CountValidChannels(cmcWorkspace& workspace, int first, int last)
{
    if (first < 0 || first > 127 || last < 0 || last > 127)
        return -1;
    const int kind = workspace.ModelType() == 1 ? datCh::kKindMchPmr : datCh::kKindMchLmr;
    // One record object is loaded anew for each channel; a range with first above last loads none
    // and counts 0.
    datCh record(WorkingImageOf(workspace));
    int valid = 0;
    for (int channel = first; channel <= last; ++channel) {
        record.Load(kind, channel);
        if (record.IsInUse())
            ++valid;
    }
    return valid;
}

} // namespace klonra
