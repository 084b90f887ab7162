// Where a program file that LOAD refused as bad file data goes wrong: the byte, its offset and
// why, for the converter's message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace basic {

// The first fault of the file's bytes as LOAD reads them (a protected file descrambled, a
// short last record padded with zero bytes), as "byte N (XXh): why", or nothing when no fault
// of the file's form is found.
std::optional<std::string> ProgramFileFault(const std::vector<uint8_t>& file);

}  // namespace basic
