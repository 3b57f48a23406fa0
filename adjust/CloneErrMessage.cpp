/*
 * Turns the error state of the port, the driver and the sequencer into the text of one message.
 * The overload that takes the form and the sequence only gathers plain values for the other one,
 * which returns at the first cause that matches. Apart from the refused sub-model, the texts come
 * from one helper that appends chosen lines of a shared check list.
 */
#include "adjust/CloneErrMessage.h"

#include "adjust/clsCmcQcl3Sequence.h"
#include "adjust/frmCom.h"

#include <vector>

namespace adj {

namespace {

// Picked by position, so inserting or reordering an entry changes the messages that use it. Entry
// 0 is the heading and goes first in each list.
const char* const kCheck[] = {
    "Check the following:",
    "- Transceiver power is ON.",
    "- Cloning cable connections.",
    "- The COM port settings.",
    "- Appropriate cloning software for the transceiver is being used.",
    "- The revision number of the transceiver.",
};

std::string Lines(const std::string& first, std::initializer_list<int> checks)
{
    // This break and the one before each check leave a blank line between: {0, 2} gives the text,
    // an empty line, the heading, then the cable line.
    std::string text = first + "\r\n";
    for (int i : checks)
        text += std::string("\r\n") + kCheck[i];
    return text;
}

} // namespace

std::string CloneErrMessage(bool cannotOpen, int portNumber, bool overflow, DriverError driverLastError,
                            SequenceError sequenceError, const std::string& portError)
{
    if (cannotOpen)
        return Lines("Cannot access COM" + std::to_string(portNumber) + "." +
                         (portError.empty() ? "" : "\r\n" + portError),
                     {0, 3, 2, 1});
    if (overflow)
        return Lines("COM buffer overflow.", {0, 3, 2, 1});
    // Comes before the sequencer's error because kDriverFailed says only that the driver failed;
    // without a driver error it ends in the general text.
    switch (driverLastError) {
    case DriverError::kNoAnswer:
        return Lines("No answer from transceiver.", {0, 3, 2, 1});
    case DriverError::kIllegalData:
        return Lines("Illegal data.", {0, 3, 2, 1});
    case DriverError::kDataCounter:
        return Lines("Data counter error.", {0, 3, 2, 1});
    case DriverError::kDataOverflow:
        return Lines("Data overflow.", {0, 3, 2, 1});
    default:
        break;
    }
    switch (sequenceError) {
    case SequenceError::kSubModelRefused:
        return "Version number does not match\r\nfor this transceiver.";
    case SequenceError::kNotCompatible:
        return Lines("Connected transceiver is not compatible model.", {0, 4, 5});
    case SequenceError::kWrongModel:
        return Lines("Cannot Clone.", {0, 3, 2, 1});
    default:
        return Lines("Communication failed.", {0, 2, 1});
    }
}

std::string OutOfStepMessage()
{
    return Lines("Answers from transceiver came out of step.\r\nThe A/D and D/A values shown may be wrong.\r\n"
                 "Press Reload(F5) to read them again.",
                 {0, 2});
}

std::string NotFinishedMessage(const std::string& name)
{
    return Lines("Answers from transceiver came out of step.\r\n" + name +
                     " was not finished: its changes were undone.",
                 {0, 2});
}

std::string CloneErrMessage(const frmCom& form, const clsCmcQcl3Sequence& sequence)
{
    return CloneErrMessage(form.errCannotOpen, form.comPortNum(), form.errOverflow, form.qcl3D.lastError(),
                           sequence.error(), form.openError);
}

bool CheckSubNameLegal(const std::string& nameS)
{
    // Text order on two characters: "01FF" is cut to "01" and passes, "0200" to "02" and is
    // refused.
    return nameS.substr(0, 2) <= std::string("0100").substr(0, 2);
}

} // namespace adj
