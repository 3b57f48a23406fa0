#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace unitlink {

// How an exchange ended, whatever number the program gives it.
enum class CloneEnd {
    PortFailed,      // the port could not be set up or opened, or the first frame not sent
    Overflow,        // the receive buffer overflowed
    PortLost,        // the port failed later: a frame that did not leave
    NoAnswer,        // silence, or bytes that never formed the awaited reply
    IllegalData,     // a data record that is not four hex digits
    NoUnit,          // the presence reply says no unit
    UnknownUnit,     // the access-code reply is not the expected one
    AccessCodeError, // silence after the access code
    DataOverflow,    // more data records than the unit has words
    NotEnoughData,   // a read ended with fewer records
    ReadComplete,
    WriteComplete,
};
inline constexpr std::size_t kCloneEndCount = 12;

// The result codes of the XU-48 programmer.
enum class Xu48CloneResult : std::int16_t {
    CannotAccessCom = 0,
    ComBufferOverflow = 1,
    CannotAccessComPort = 2, // never raised by this program
    NoAnswer = 3,
    IllegalData = 4,
    CannotClone = 5, // never raised
    NoUnit = 6,
    UnknownUnit = 7,
    AccessCodeError = 8,
    DataOverflow = 9,
    NotEnoughData = 10,
    ReadComplete = 11,
    WriteComplete = 12,
};

// The result codes of the XU-42 programmer.
enum class Xu42CloneResult : std::int16_t {
    CannotAccessCom = 0,
    ComBufferOverflow = 1,
    CannotAccessComPort = 2,
    NoAnswer = 3,
    IllegalData = 4,
    NoUnit = 5,
    UnknownUnit = 6,
    AccessCodeError = 7,
    DataOverflow = 8,
    NotEnoughData = 9,
    ReadComplete = 10,
    WriteComplete = 11,
};

// The box of a result code: a headline over the check list, "Error:" over one item, or none.
struct CloneMessageRow {
    enum class Kind { CheckList, ErrorItem, None };
    std::int16_t code = 0;
    Kind kind = Kind::None;
    std::string text;
    bool withPort = false; // the text is followed by the port number and "."
};

// Everything in which the two unit programmers' exchanges differ.
struct UnitCloneConfig {
    std::string title;                                // caption of every box
    int recordCount = 0;                              // data words of the unit
    std::string abortBurst;                           // hex text sent when an exchange fails with the port open
    int tickMs = 50;                                  // poll interval of the serial form
    int baud = 9600;                                  // line speed unless the program sets another
    int progressBarLeftTwips = 65;                    // the progress bar's left edge
    int progressBarMarginTwips = 120;                 // the bar is the window's inner width less this
    std::array<std::int16_t, kCloneEndCount> codes{}; // by CloneEnd
    std::vector<CloneMessageRow> messages;            // every code a box may show

    std::int16_t Code(CloneEnd end) const { return codes[static_cast<std::size_t>(end)]; }
    const CloneMessageRow* Message(int code) const;
};

UnitCloneConfig Xu48CloneConfig();
UnitCloneConfig Xu42CloneConfig();

} // namespace unitlink
