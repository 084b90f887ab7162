// Reading program files: the form told by the first bytes, tokenized lines stored as they
// stand, ASCII lines tokenized as a typed line is.
#include "program/program_files.h"

#include <array>
#include <cstring>
#include <optional>

#include "core/interpreter.h"
#include "core/program_line.h"
#include "files/file_name.h"
#include "files/file_table.h"
#include "program/program_file_records.h"
#include "program/program_store.h"
#include "program/tokenizer.h"

namespace basic {
namespace {

// The line buffer holds the text of one ASCII line and its carriage return.
constexpr uint16_t kLongestAsciiLine = work_area::kLineBufferEnd - work_area::kLineBuffer - 1;

uint16_t NextWord(ProgramFileReader& reader) {
  const uint8_t low = reader.Next();
  return static_cast<uint16_t>(low | reader.Next() << 8);
}

// Line records, each stored as it comes, up to the line number 0; then the end marker.
void ReadTokenizedLines(Interpreter& interpreter, ProgramFileReader& reader) {
  WorkArea& work_area = interpreter.work_area();
  ProgramLine buffer(work_area, work_area::kTokenizedLine);
  std::array<uint8_t, ProgramLine::kMaxLength> text;
  for (;;) {
    const uint16_t number = NextWord(reader);
    if (number == 0) break;
    const uint16_t length = NextWord(reader);
    if (length > ProgramLine::kMaxLength || length == 0) Raise(ErrorCode::kBadFileData);
    for (uint16_t i = 0; i < length; ++i) text[i] = reader.Next();
    if (text[length - 1] != '\r') Raise(ErrorCode::kBadFileData);
    buffer.SetNumber(number);
    buffer.SetLength(length);
    interpreter.memory().CopyIn(work_area.segment(), buffer.Text(), text.data(), length);
    interpreter.program().StoreLine();
  }
  if (reader.Next() != kFileEndMarker) Raise(ErrorCode::kBadFileData);
}

// Tokenizes and stores a line of an ASCII file; a line with nothing in it is passed over.
void StoreAsciiLine(Interpreter& interpreter, std::array<uint8_t, kLongestAsciiLine + 1>& line,
                    uint16_t length) {
  if (length == 0) return;
  line[length] = '\r';
  interpreter.memory().StoreCopyIn(interpreter.work_area().segment(), work_area::kLineBuffer,
                                   line.data(), length + 1u);
  Tokenize(interpreter, TokenizeMode::kFile);
}

// Lines up to the end marker or the end of the file. A carriage return, a line feed, or the
// two together end a line, so that files of any system read line by line; zero bytes are
// dropped. A last line without an end is still a line.
void ReadAsciiLines(Interpreter& interpreter, ProgramFileReader& reader) {
  std::array<uint8_t, kLongestAsciiLine + 1> line;
  uint16_t length = 0;
  uint8_t previous = 0;
  for (;;) {
    const std::optional<uint8_t> next = reader.NextOrEnd();
    if (!next || *next == kFileEndMarker) break;
    const uint8_t byte = *next;
    if (byte == '\r' || (byte == '\n' && previous != '\r')) {
      StoreAsciiLine(interpreter, line, length);
      length = 0;
    } else if (byte != '\n' && byte != 0) {
      if (length == kLongestAsciiLine) Raise(ErrorCode::kBadFileData);
      line[length++] = byte;
    }
    previous = byte;
  }
  StoreAsciiLine(interpreter, line, length);
}

// The work block's file, open while the load reads it and closed however the load ends.
class ProgramFile {
 public:
  explicit ProgramFile(Interpreter& interpreter) : interpreter_(interpreter) {
    RaiseOnFailure(interpreter.machine().files().Open(WorkFcb(interpreter)),
                   ErrorCode::kFileNotFound);
  }
  ~ProgramFile() { CloseProgramFile(interpreter_); }
  ProgramFile(const ProgramFile&) = delete;
  ProgramFile& operator=(const ProgramFile&) = delete;

 private:
  Interpreter& interpreter_;
};

void ReadProgram(Interpreter& interpreter, LoadMode mode) {
  ProgramFileReader reader(interpreter);
  WorkArea& work_area = interpreter.work_area();
  if (mode == LoadMode::kReplace) {
    work_area.SetByte(work_area::kProtectedFlag, reader.scrambled() ? 1 : 0);
    interpreter.program().Clear();
  } else {
    interpreter.program().UnresolveAll();
    if (reader.scrambled()) work_area.SetByte(work_area::kProtectedFlag, 1);
  }
  // Lines from a file are stored even into a protected program.
  work_area.SetByte(work_area::kTokenizerState, tokenizer_state::kFile);
  if (reader.tokenized()) {
    NextWord(reader);
    ReadTokenizedLines(interpreter, reader);
  } else {
    ReadAsciiLines(interpreter, reader);
  }
}

}  // namespace

void ParseProgramName(Interpreter& interpreter) {
  ParseFileName(interpreter, WorkFcb(interpreter), FileNameRules{false, true});
}

uint8_t ReadProgramOption(Interpreter& interpreter, const char* allowed) {
  TextScanner& text = interpreter.text();
  uint8_t option = 0;
  if (text.Accept(',')) {
    option = text.Next();
    if (option >= 'a' && option <= 'z') option = static_cast<uint8_t>(option - 'a' + 'A');
    if (option == 0 || std::strchr(allowed, option) == nullptr) Raise(ErrorCode::kSyntaxError);
  }
  text.RequireEndOfStatement();
  return option;
}

void LoadProgram(Interpreter& interpreter, LoadMode mode) {
  Execution& execution = interpreter.execution();
  const bool road_begun = execution.ResettingErrors();
  const ProgramFile file(interpreter);
  execution.BeginResettingErrors();
  ReadProgram(interpreter, mode);
  if (!road_begun) execution.EndResettingErrors();
}

}  // namespace basic
