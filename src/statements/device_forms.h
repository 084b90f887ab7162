// The "#" file and "%" serial-port forms of the PRINT, WRITE and INPUT statements.
#pragma once

namespace basic {

class Interpreter;

// At "#" or "%" (blanks skipped) reads the file or port number and fails the way a selection
// of a file that is not open does: no file or port can be open before the file and device
// layer exists (error 52 for "#", 5 for "%"). Returns at once when neither follows.
void RejectDeviceForm(Interpreter& interpreter);

}  // namespace basic
