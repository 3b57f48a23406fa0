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

// Whether the radio's sub-model code (hex text such as "0100") is one this program adjusts:
// its first two characters, compared as text, are not greater than "01".
bool CheckSubNameLegal(const std::string& nameS);

} // namespace adj
