// The faults of program files, found by walking the file's form: the line records of the
// tokenized forms, the text lines of the ASCII form.
#include "host/program_file_fault.h"

#include <cstdio>

#include "core/program_line.h"
#include "core/work_area.h"
#include "program/program_scrambler.h"

namespace basic {
namespace {

constexpr size_t kRecord = 128;
constexpr uint8_t kEndMarker = 0x1A;
// An ASCII line fills the line buffer but for its carriage return.
constexpr size_t kLongestAsciiLine = work_area::kLineBufferEnd - work_area::kLineBuffer - 1;

std::string At(const std::vector<uint8_t>& bytes, size_t offset, const std::string& why) {
  char place[40];
  std::snprintf(place, sizeof place, "byte %zu (%02Xh): ", offset, bytes[offset]);
  return place + why;
}

// The end of a file of `size` bytes.
std::string AtEnd(size_t size, const std::string& why) {
  return "byte " + std::to_string(size) + ": " + why;
}

// `bytes` holds the file's `size` bytes and the zero bytes that pad its last record, which
// LOAD reads as they are; a fault that only they show is the end of the file.
std::optional<std::string> TokenizedFault(const std::vector<uint8_t>& bytes, size_t size) {
  size_t at = 2;
  std::string line = "its first line";
  const auto fault = [&](size_t offset, const std::string& why) {
    if (offset >= size) return AtEnd(size, "the file ends inside " + line);
    return At(bytes, offset, why);
  };
  const auto word = [&bytes](size_t offset) {
    return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
  };
  for (;;) {
    if (at + 4 > bytes.size()) return fault(bytes.size(), "");
    const uint16_t number = word(at);
    if (number == 0) break;
    line = "line " + std::to_string(number);
    const uint16_t length = word(at + 2);
    if (length == 0 || length > ProgramLine::kMaxLength) {
      return fault(at + 3, line + " has the length " + std::to_string(length) + ", not 1 to " +
                               std::to_string(ProgramLine::kMaxLength));
    }
    const size_t last = at + 4 + length - 1;
    if (last >= bytes.size()) return fault(bytes.size(), "");
    if (bytes[last] != '\r') return fault(last, line + " does not end with 0Dh");
    at = last + 1;
  }
  if (at + 2 >= size) return AtEnd(size, "the file ends before its 1Ah");
  if (bytes[at + 2] != kEndMarker) return At(bytes, at + 2, "no 1Ah after the last line");
  return std::nullopt;
}

// Lines end as LOAD ends them (CR, LF, CR LF); a line must begin with its number.
std::optional<std::string> AsciiFault(const std::vector<uint8_t>& bytes) {
  size_t length = 0;
  size_t start = 0;
  bool leading = true;  // only blanks so far in the line
  uint8_t previous = 0;
  for (size_t i = 0; i < bytes.size() && bytes[i] != kEndMarker; previous = bytes[i++]) {
    const uint8_t byte = bytes[i];
    if (byte == '\r' || (byte == '\n' && previous != '\r')) {
      length = 0;
      leading = true;
      continue;
    }
    if (byte == '\n' || byte == 0) continue;
    if (length == 0) start = i;
    if (length == kLongestAsciiLine) {
      return At(bytes, i, "the line from byte " + std::to_string(start) + " is longer than " +
                              std::to_string(kLongestAsciiLine) + " bytes");
    }
    if (leading && byte != ' ') {
      if (byte < '0' || byte > '9') return At(bytes, i, "a line that begins without its number");
      leading = false;
    }
    ++length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ProgramFileFault(const std::vector<uint8_t>& file) {
  if (file.empty()) return std::nullopt;
  std::vector<uint8_t> bytes = file;
  bytes.resize((bytes.size() + kRecord - 1) / kRecord * kRecord, 0);
  if (bytes[0] & 0x80) {
    ProgramScrambler scrambler;
    for (uint8_t& byte : bytes) byte = scrambler.Decode(byte);
  }
  if (bytes[0] == 0 && bytes[1] == 0) return TokenizedFault(bytes, file.size());
  return AsciiFault(bytes);
}

}  // namespace basic
