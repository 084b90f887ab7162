// File names: a BASIC string parsed into the drive, name and extension of a file control block,
// with the wildcard and default-extension rules of the statements that take a name.
#pragma once

#include <cstdint>
#include <span>

#include "platform/fcb.h"

namespace basic {

class Interpreter;

struct FileNameRules {
  bool wildcards = false;          // "?" and "*" may stay in the name (searches, KILL, NAME)
  bool default_extension = false;  // a name without "." gets BAS (program files)
};

struct ParsedFileName {
  uint8_t drive = 0;  // 1 = A
  DosName name{};
  bool empty = false;  // the string was empty (all files)
};

// Parses the bytes of a name for the default drive `default_drive` (1 = A): "L:" prefix
// (capital letter, at most P), up to eight name bytes, "." and up to three extension bytes,
// "*" filling the rest of its part with "?". The empty string, and a drive alone, stand for
// every file. Raises Bad file name for a byte out of place or a wildcard the rules refuse.
ParsedFileName ParseFileNameBytes(std::span<const uint8_t> text, uint8_t default_drive,
                                  FileNameRules rules);

// Evaluates a string expression (Type mismatch otherwise) and parses it for the default drive.
ParsedFileName EvaluateFileName(Interpreter& interpreter, FileNameRules rules);
// The same into the block: bytes 0..42 are rewritten as a fresh extended block for the name.
void ParseFileName(Interpreter& interpreter, Fcb target, FileNameRules rules);

// Writes a fresh extended block for a parsed name (bytes 0..42).
void WriteFileName(Interpreter& interpreter, Fcb target, const ParsedFileName& parsed);

}  // namespace basic
