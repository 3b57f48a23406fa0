#pragma once
#include <string>

namespace klonra {

class cmcGTex;

// The text of the clone error box for a result code of the clone driver or of the editor's
// answer handlers: the code's head line of "GI_Mess_CloneErr_Head", a blank line, then the
// advice lines of "GI_Mess_CloneErr_Check" that fit the code, one a line. For code 2 (the port
// failed) the head line carries the COM port number. portError, the driver's reason for codes
// 2 and 17 (device path and the system's reason), follows the head line of those codes. Empty
// for code 0: no box.
std::string CloneErrorText(cmcGTex& table, int code, int comPort, const std::string& portError = {});

} // namespace klonra
