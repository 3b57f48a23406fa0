/*
 * Builds the clone error box text from table lines: the head line picked by the result code, the
 * port's reason where there is one, then the advice lines CheckLines selects for that code.
 */
#include "editor/clone/CloneErrorText.h"

#include "core/TextFormat.h"
#include "core/cmcGTex.h"
#include "core/dst_CDrv_Result.h"

#include <vector>

namespace klonra {

namespace {

constexpr const char* kHead = "GI_Mess_CloneErr_Head";
constexpr const char* kCheck = "GI_Mess_CloneErr_Check";

// The numbers are line indexes into the kCheck block, in the order shown. Codes without a case of
// their own, kPort among them, get the first four lines; a newer image gets no advice.
std::vector<int> CheckLines(int code)
{
    switch (code) {
    case dst_CDrv_Result::kWriteRefused:
        return {0, 2, 3};
    case dst_CDrv_Result::kWrongRadio:
    case 12:
        return {0, 1, 2, 3, 4, 5};
    case 13:
        return {6, 7};
    case dst_CDrv_Result::kInfoByte35:
        return {0, 4, 5};
    case dst_CDrv_Result::kImageNewer:
        return {};
    default:
        return {0, 1, 2, 3};
    }
}

} // namespace

std::string CloneErrorText(cmcGTex& table, int code, int comPort, const std::string& portError)
{
    if (code == dst_CDrv_Result::kOk)
        return {};
    // The line is a format only for the port; the file beside the program may hold anything.
    std::string text =
        code == dst_CDrv_Result::kPort ? FormatText(table.GetLine(kHead, code), {comPort}) : table.GetLine(kHead, code);
    if ((code == dst_CDrv_Result::kPort || code == dst_CDrv_Result::kSerialWrite) && !portError.empty())
        text += "\n" + portError;
    const std::vector<int> lines = CheckLines(code);
    // The blank line comes with the first advice line, so an empty list leaves the text ending
    // without stray line breaks.
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i == 0 ? "\n\n" : "\n") + table.GetLine(kCheck, lines[i]);
    return text;
}

} // namespace klonra
