// Parsing file names into file control blocks.
#include "files/file_name.h"

#include <algorithm>
#include <array>

#include "core/interpreter.h"
#include "errors/basic_error.h"
#include "eval/evaluator.h"

namespace basic {
namespace {

constexpr int kNameBytes = 8;
constexpr int kExtensionBytes = 3;
constexpr uint8_t kHighestDrive = 16;
constexpr uint8_t kAliasMark = '~';

bool IsLetter(uint8_t byte) { return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z'); }

bool IsFirstNameByte(uint8_t byte) { return byte == '?' || byte == '$' || IsLetter(byte); }

// The bytes after a name's first: "#" up to "9" besides the first bytes' set, and the "~" of
// the aliases under which host names that are no DOS name are reached.
bool IsLaterNameByte(uint8_t byte) {
  // The range from "#" to "9" also takes in "*" and ".", so the parser has to test for those two
  // before it asks this function.
  return IsFirstNameByte(byte) || (byte >= '#' && byte <= '9') || byte == kAliasMark;
}

[[noreturn]] void BadName() { Raise(ErrorCode::kBadFileName); }

// A single pass over the text with one cursor, `at_`. The name starts as blanks, so short parts
// are already padded, and the default drive must be set before Parse, which overwrites it when a
// prefix is present.
class NameParser {
 public:
  explicit NameParser(std::span<const uint8_t> text) : text_(text) { name_.fill(' '); }

  // Returns true when the name has no extension part (no "." and no ninth byte).
  bool Parse() {
    if (AtEnd()) return AllFiles();
    // A lower-case prefix such as "a:" is not taken as a drive; it runs on into the name loop,
    // where the ":" is refused.
    if (text_.size() >= 2 && text_[0] >= 'A' && text_[0] <= 'Z' && text_[1] == ':') {
      drive_ = static_cast<uint8_t>(text_[0] - 'A' + 1);
      if (drive_ > kHighestDrive) BadName();
      at_ = 2;
      if (AtEnd()) return AllFiles();
    }
    if (!IsFirstNameByte(Peek()) && Peek() != '*') BadName();
    for (int stored = 0; stored < kNameBytes; ++stored) {
      if (AtEnd()) return true;
      const uint8_t byte = Take();
      if (byte == '*') {
        // "AB*" stores A and B, then fills places 2 to 7 with "?".
        std::fill(name_.begin() + stored, name_.begin() + kNameBytes, '?');
        if (AtEnd()) return true;
        if (Take() != '.') BadName();
        return ParseExtension();
      }
      if (byte == '.' && stored > 0) return ParseExtension();
      if (!IsLaterNameByte(byte)) BadName();
      name_[stored] = byte;
    }
    if (AtEnd()) return true;
    // The "." is optional after eight bytes: "ABCDEFGHIJK" gives the name ABCDEFGH and the
    // extension IJK.
    if (Peek() == '.') Take();
    return ParseExtension();
  }

  uint8_t drive() const { return drive_; }
  void set_drive(uint8_t drive) { drive_ = drive; }
  const DosName& name() const { return name_; }
  DosName& name() { return name_; }

 private:
  bool AtEnd() const { return at_ >= text_.size(); }
  uint8_t Peek() const { return text_[at_]; }
  uint8_t Take() { return text_[at_++]; }

  bool AllFiles() {
    name_.fill('?');
    return true;
  }

  bool ParseExtension() {
    // Bytes after the third are left unread. With nothing behind the ".", the loop does not run
    // and the extension stays blank, yet the result is false, so "PROG." gets no BAS.
    for (int stored = 0; stored < kExtensionBytes && !AtEnd(); ++stored) {
      const uint8_t byte = Take();
      if (byte == '*') {
        std::fill(name_.begin() + kNameBytes + stored, name_.end(), '?');
        if (!AtEnd()) BadName();
        return false;
      }
      if (!IsLaterNameByte(byte)) BadName();
      name_[kNameBytes + stored] = byte;
    }
    return false;
  }

  std::span<const uint8_t> text_;
  size_t at_ = 0;
  uint8_t drive_ = 0;
  DosName name_;
};

}  // namespace

ParsedFileName ParseFileNameBytes(std::span<const uint8_t> text, uint8_t default_drive,
                                  FileNameRules rules) {
  NameParser parser(text);
  parser.set_drive(default_drive);
  const bool no_extension = parser.Parse();
  // `empty` looks at the text, not the pattern: "" and "A:" both give eleven "?", but only "" sets
  // it, and KILL stops on that.
  ParsedFileName parsed{parser.drive(), parser.name(), text.empty()};
  // By now "*" and an empty name have become "?", so this one search refuses them too.
  if (!rules.wildcards &&
      std::find(parsed.name.begin(), parsed.name.end(), '?') != parsed.name.end()) {
    BadName();
  }
  if (rules.default_extension && no_extension) {
    static constexpr std::array<uint8_t, kExtensionBytes> kBas = {'B', 'A', 'S'};
    std::copy(kBas.begin(), kBas.end(), parsed.name.begin() + kNameBytes);
  }
  return parsed;
}

// Bytes 19 to 42 are cleared as well, so anything else the block needs, such as the new name in
// NAME, must be set after this call.
void WriteFileName(Interpreter& interpreter, Fcb target, const ParsedFileName& parsed) {
  std::array<uint8_t, 43> block{};
  block[0] = Fcb::kExtendedFlag;
  block[7] = parsed.drive;
  std::copy(parsed.name.begin(), parsed.name.end(), block.begin() + 8);
  const uint32_t linear = target.linear();
  Memory& memory = interpreter.memory();
  for (size_t i = 0; i < block.size(); ++i) memory.Store8(linear + i, block[i]);
}

ParsedFileName EvaluateFileName(Interpreter& interpreter, FileNameRules rules) {
  const StringResult& value = interpreter.evaluator().EvaluateString();
  std::array<uint8_t, 255> bytes;
  interpreter.memory().CopyOut(value.segment, value.offset, bytes.data(), value.length);
  const uint8_t default_drive =
      static_cast<uint8_t>(interpreter.machine().files().CurrentDrive() + 1);
  // The span ends at the string's length, so the unfilled rest of `bytes` is never read.
  return ParseFileNameBytes(std::span<const uint8_t>(bytes.data(), value.length), default_drive,
                            rules);
}

void ParseFileName(Interpreter& interpreter, Fcb target, FileNameRules rules) {
  // The name is evaluated and parsed first, so a bad one raises its error before the target block
  // is touched.
  WriteFileName(interpreter, target, EvaluateFileName(interpreter, rules));
}

}  // namespace basic
