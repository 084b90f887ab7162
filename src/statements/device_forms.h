// The "#" file and "%" serial-port forms of the PRINT, WRITE and INPUT statements.
#pragma once

#include <cstdint>

namespace basic {

class Interpreter;

// At "#" (blanks skipped) reads the file number and makes that file, which must be open in
// `direction` (file_mode::kInput or kOutput), the current file: true. At "%" reads the port
// number and fails as the serial port, which this machine does not have, does (Illegal
// function call). Otherwise false, nothing read.
bool SelectDeviceForm(Interpreter& interpreter, uint8_t direction);

}  // namespace basic
