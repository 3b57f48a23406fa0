#pragma once
#include "adjust/DriverError.h"
#include "adjust/SequenceError.h"

#include <string>

namespace adj {

class frmCom;
class clsCmcQcl3Sequence;

// The message for the error state of the serial form, the frame driver and the exchange
// sequencer, by the first matching cause: the port, then the driver's last error, then the
// sequencer's error. Lines are joined by CR LF.
std::string CloneErrMessage(const frmCom& form, const clsCmcQcl3Sequence& sequence);

// The same from the plain values. portError is why the port could not be opened (the device
// path and the system's reason); when given, it follows the first line of that message.
std::string CloneErrMessage(bool cannotOpen, int portNumber, bool overflow, DriverError driverLastError,
                            SequenceError sequenceError, const std::string& portError = {});

// The converter answers went out of step (a stall that outlasted the answer wait) again in the
// values read once more for it: those on screen may be other converters' values.
std::string OutOfStepMessage();
// An Enter procedure was given up because the converter answers went out of step; `name` is
// the title of the row that started it. What it had changed in the radio has been put back.
std::string NotFinishedMessage(const std::string& name);

// Whether the radio's sub-model code (hex text such as "0100") is one this program adjusts:
// its first two characters, compared as text, are not greater than "01".
bool CheckSubNameLegal(const std::string& nameS);

} // namespace adj
