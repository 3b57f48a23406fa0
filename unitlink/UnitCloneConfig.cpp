#include "unitlink/UnitCloneConfig.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace unitlink {
namespace {

using Kind = CloneMessageRow::Kind;
using E = CloneEnd;
using R48 = Xu48CloneResult;
using R42 = Xu42CloneResult;

enum class Unit { Xu48, Xu42 };

// What sets one unit programmer's exchange apart, besides its column of codes below.
struct UnitColumn {
    std::string_view title;
    std::string_view unitName; // fills {unit} in the texts
    int recordCount;
    int abortFEs;                // FE bytes at the head of the abort burst
    std::string_view abortFrame; // hex text repeated after them
    int tickMs;
    int progressBarLeftTwips;
    int progressBarMarginTwips;
    // A port that fails after the first frame is reported with this end's code: the XU-48
    // programmer reports it as a port that cannot be accessed.
    CloneEnd portLostAs;
};

// clang-format off
//                            title          unit     words FEs abort frame             tick bar left, margin
constexpr UnitColumn kXu48 = {"Klonra-XU48", "XU-48", 249, 12, "EEEFE82024000001FD",     50,  65, 120, E::PortFailed};
constexpr UnitColumn kXu42 = {"Klonra-XU42", "XU-42",  99, 10, "FEFEEEEFE82024000001FD",  1, 120, 240, E::PortLost};
// clang-format on
constexpr int kAbortFrames = 8;

// Every result of either program, in the order of its codes: the end it reports (none for a
// code never raised; a unit may report PortLost with another code, see portLostAs), its box,
// and its code in each program (none where the program lacks it).
struct ResultRow {
    std::optional<CloneEnd> end;
    Kind kind;
    std::optional<R48> xu48;
    std::optional<R42> xu42;
    std::string_view text;
    bool withPort = false; // the text is followed by the port number and "."
};

constexpr Kind kList = Kind::CheckList; // a headline over the check list
constexpr Kind kItem = Kind::ErrorItem; // "Error:" over one item
constexpr Kind kNone = Kind::None;      // no box

// clang-format off
constexpr ResultRow kResults[] = {
    {E::PortFailed,      kList, R48::CannotAccessCom,     R42::CannotAccessCom,     "Cannot access COM", true},
    {E::Overflow,        kList, R48::ComBufferOverflow,   R42::ComBufferOverflow,   "COM buffer Overflow."},
    // XU-48 reports a port lost mid-exchange with PortFailed's code (portLostAs above), so
    // its CannotAccessComPort row is never raised by an end.
    {E::PortLost,        kList, R48::CannotAccessComPort, R42::CannotAccessComPort, "Cannot access COM port."},
    {E::NoAnswer,        kList, R48::NoAnswer,            R42::NoAnswer,            "No answer from transceiver."},
    {E::IllegalData,     kList, R48::IllegalData,         R42::IllegalData,         "Illegal Data."},
    {std::nullopt,       kList, R48::CannotClone,         std::nullopt,             "Cannot Clone."},
    {E::NoUnit,          kItem, R48::NoUnit,              R42::NoUnit,              "- No {unit} Unit."},
    {E::UnknownUnit,     kItem, R48::UnknownUnit,         R42::UnknownUnit,         "- Unknown Unit."},
    {E::AccessCodeError, kItem, R48::AccessCodeError,     R42::AccessCodeError,     "- Five Digit Access Code error."},
    {E::DataOverflow,    kItem, R48::DataOverflow,        R42::DataOverflow,        "- Data Overflow."},
    {E::NotEnoughData,   kItem, R48::NotEnoughData,       R42::NotEnoughData,       "- There is not enough data."},
    {E::ReadComplete,    kNone, R48::ReadComplete,        R42::ReadComplete,        ""},
    {E::WriteComplete,   kNone, R48::WriteComplete,       R42::WriteComplete,       ""},
};
// clang-format on

std::optional<std::int16_t> CodeIn(const ResultRow& row, Unit unit)
{
    if (unit == Unit::Xu48)
        return row.xu48 ? std::optional(static_cast<std::int16_t>(*row.xu48)) : std::nullopt;
    return row.xu42 ? std::optional(static_cast<std::int16_t>(*row.xu42)) : std::nullopt;
}

std::string Repeat(std::string_view hex, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += hex;
    return text;
}

std::string Fill(std::string_view text, std::string_view unitName)
{
    std::string filled(text);
    constexpr std::string_view kUnit = "{unit}";
    if (const auto at = filled.find(kUnit); at != std::string::npos)
        filled.replace(at, kUnit.size(), unitName);
    return filled;
}

UnitCloneConfig Build(Unit unit)
{
    const UnitColumn& column = unit == Unit::Xu48 ? kXu48 : kXu42;
    UnitCloneConfig config;
    config.title = column.title;
    config.recordCount = column.recordCount;
    config.abortBurst = Repeat("FE", column.abortFEs) + Repeat(column.abortFrame, kAbortFrames);
    config.tickMs = column.tickMs;
    config.progressBarLeftTwips = column.progressBarLeftTwips;
    config.progressBarMarginTwips = column.progressBarMarginTwips;
    for (const ResultRow& row : kResults) {
        const std::optional<std::int16_t> code = CodeIn(row, unit);
        if (!code)
            continue;
        if (row.end)
            config.codes[static_cast<std::size_t>(*row.end)] = *code;
        config.messages.push_back({*code, row.kind, Fill(row.text, column.unitName), row.withPort});
    }
    config.codes[static_cast<std::size_t>(CloneEnd::PortLost)] = config.Code(column.portLostAs);
    return config;
}

} // namespace

const CloneMessageRow* UnitCloneConfig::Message(int code) const
{
    const auto row =
        std::find_if(messages.begin(), messages.end(), [code](const CloneMessageRow& r) { return r.code == code; });
    return row == messages.end() ? nullptr : &*row;
}

UnitCloneConfig Xu48CloneConfig()
{
    return Build(Unit::Xu48);
}

UnitCloneConfig Xu42CloneConfig()
{
    return Build(Unit::Xu42);
}

} // namespace unitlink
