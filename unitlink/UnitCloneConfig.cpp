#include "unitlink/UnitCloneConfig.h"

#include <algorithm>

namespace unitlink {
namespace {

using Kind = CloneMessageRow::Kind;

std::string Repeat(const std::string& hex, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += hex;
    return text;
}

template <typename Result>
std::array<std::int16_t, kCloneEndCount> Codes(std::initializer_list<std::pair<CloneEnd, Result>> pairs)
{
    std::array<std::int16_t, kCloneEndCount> codes{};
    for (const auto& [end, result] : pairs)
        codes[static_cast<std::size_t>(end)] = static_cast<std::int16_t>(result);
    return codes;
}

// The headlines over the check list, numbered alike in both programs.
std::vector<CloneMessageRow> CheckListRows()
{
    return {
        {0, Kind::CheckList, "Cannot access COM", true}, {1, Kind::CheckList, "COM buffer Overflow."},
        {2, Kind::CheckList, "Cannot access COM port."}, {3, Kind::CheckList, "No answer from transceiver."},
        {4, Kind::CheckList, "Illegal Data."},
    };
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
    using R = Xu48CloneResult;
    UnitCloneConfig config;
    config.title = "Klonra-XU48";
    config.recordCount = 249;
    config.abortBurst = Repeat("FE", 12) + Repeat("EEEFE82024000001FD", 8);
    config.tickMs = 50;
    config.progressBarLeftTwips = 65;
    config.progressBarMarginTwips = 120;
    // A port that fails after the first frame is reported as one that cannot be accessed.
    config.codes = Codes<R>({{CloneEnd::PortFailed, R::CannotAccessCom},
                             {CloneEnd::Overflow, R::ComBufferOverflow},
                             {CloneEnd::PortLost, R::CannotAccessCom},
                             {CloneEnd::NoAnswer, R::NoAnswer},
                             {CloneEnd::IllegalData, R::IllegalData},
                             {CloneEnd::NoUnit, R::NoUnit},
                             {CloneEnd::UnknownUnit, R::UnknownUnit},
                             {CloneEnd::AccessCodeError, R::AccessCodeError},
                             {CloneEnd::DataOverflow, R::DataOverflow},
                             {CloneEnd::NotEnoughData, R::NotEnoughData},
                             {CloneEnd::ReadComplete, R::ReadComplete},
                             {CloneEnd::WriteComplete, R::WriteComplete}});
    config.messages = CheckListRows();
    config.messages.insert(config.messages.end(),
                           {
                               {5, Kind::CheckList, "Cannot Clone."},
                               {6, Kind::ErrorItem, "- No XU-48 Unit."},
                               {7, Kind::ErrorItem, "- Unknown Unit."},
                               {8, Kind::ErrorItem, "- Five Digit Access Code error."},
                               {9, Kind::ErrorItem, "- Data Overflow."},
                               {10, Kind::ErrorItem, "- There is not enough data."},
                               {11, Kind::None, ""},
                               {12, Kind::None, ""},
                           });
    return config;
}

UnitCloneConfig Xu42CloneConfig()
{
    using R = Xu42CloneResult;
    UnitCloneConfig config;
    config.title = "Klonra-XU42";
    config.recordCount = 99;
    config.abortBurst = Repeat("FE", 10) + Repeat("FEFEEEEFE82024000001FD", 8);
    config.tickMs = 1;
    config.progressBarLeftTwips = 120;
    config.progressBarMarginTwips = 240;
    config.codes = Codes<R>({{CloneEnd::PortFailed, R::CannotAccessCom},
                             {CloneEnd::Overflow, R::ComBufferOverflow},
                             {CloneEnd::PortLost, R::CannotAccessComPort},
                             {CloneEnd::NoAnswer, R::NoAnswer},
                             {CloneEnd::IllegalData, R::IllegalData},
                             {CloneEnd::NoUnit, R::NoUnit},
                             {CloneEnd::UnknownUnit, R::UnknownUnit},
                             {CloneEnd::AccessCodeError, R::AccessCodeError},
                             {CloneEnd::DataOverflow, R::DataOverflow},
                             {CloneEnd::NotEnoughData, R::NotEnoughData},
                             {CloneEnd::ReadComplete, R::ReadComplete},
                             {CloneEnd::WriteComplete, R::WriteComplete}});
    config.messages = CheckListRows();
    config.messages.insert(config.messages.end(),
                           {
                               {5, Kind::ErrorItem, "- No XU-42 Unit."},
                               {6, Kind::ErrorItem, "- Unknown Unit."},
                               {7, Kind::ErrorItem, "- Five Digit Access Code error."},
                               {8, Kind::ErrorItem, "- Data Overflow."},
                               {9, Kind::ErrorItem, "- There is not enough data."},
                               {10, Kind::None, ""},
                               {11, Kind::None, ""},
                           });
    return config;
}

} // namespace unitlink
