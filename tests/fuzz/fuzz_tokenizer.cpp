// Fuzz target: lines into a fresh interpreter's tokenizer and program store, direct RENUM,
// DELETE and LIST, and checks of the store after each line (order, lengths, last-line pointer).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/interpreter.h"
#include "core/program_line.h"
#include "core/tokens.h"
#include "engine/engine.h"
#include "errors/basic_error.h"
#include "platform/machine.h"
#include "platform/memory_map.h"
#include "program/listing.h"
#include "program/program_commands.h"
#include "program/program_store.h"
#include "program/tokenizer.h"

namespace {

using basic::Interpreter;
using basic::ProgramLine;
namespace work_area = basic::work_area;

// Longer runs are cut here: 300 bytes with no carriage return become a line of 255, one dropped
// byte and a line of 44.
constexpr size_t kMaxTypedLine = 255;

// Unlike assert, this still aborts when NDEBUG is defined, and the abort is what reports a broken
// rule to the fuzzer.
void Check(bool condition) {
  if (!condition) std::abort();
}

// Sets up the work area by hand, since this target never calls the engine's Start. The text start
// is written before the program is cleared and the engine reset.
void LayOutMemory(Interpreter& interpreter) {
  basic::WorkArea& area = interpreter.work_area();
  const uint16_t stack_segment =
      basic::memory_map::kTopOfMemorySegment - basic::memory_map::kStackParagraphs;
  area.SetWord(work_area::kStackSegment, stack_segment);
  interpreter.stack().SetSegment(stack_segment);
  area.SetWord(work_area::kTextStart, work_area::kFileArea + 3 * work_area::kSlotBytes);
  interpreter.program().Clear();
  interpreter.engine().SetMemory(0, 0);
  interpreter.engine().FullReset();
}

// Walks the store from line to line by each line's own size. `previous` starts at 0, so a first
// line numbered 0 fails too; `last` starts at the text start, which is what LastLine must give for
// an empty program. The offsets are 32 bits wide so that a size running past 0xFFFF fails the end
// check instead of wrapping round.
void CheckProgram(Interpreter& interpreter) {
  basic::ProgramStore& program = interpreter.program();
  uint32_t previous = 0;
  uint32_t last = program.TextStart();
  for (uint32_t at = program.TextStart(); at < program.TextEnd();) {
    const ProgramLine line = program.LineAt(static_cast<uint16_t>(at));
    Check(line.Number() > previous);
    Check(line.Length() >= 1 && line.Length() <= ProgramLine::kMaxLength);
    Check(interpreter.work_area().Byte(static_cast<uint16_t>(at + line.Size() - 1)) == '\r');
    const basic::DetokenizedLine text = basic::DetokenizeLine(interpreter, line.address());
    Check(text.length <= basic::kMaxListedText + 2);
    previous = line.Number();
    last = at;
    at += line.Size();
    // With the loop condition, this makes the last line end exactly at the text end.
    Check(at <= program.TextEnd());
  }
  Check(program.LastLine() == last);
  Check(program.TextEnd() <= interpreter.work_area().TextLimit());
}

// A direct RENUM, DELETE or LIST runs its handler as the statement loop would.
void RunDirectCommand(Interpreter& interpreter) {
  const ProgramLine line(interpreter.work_area(), work_area::kTokenizedLine);
  const uint8_t first = interpreter.work_area().Byte(line.Text());
  void (*handler)(Interpreter&) = nullptr;
  if (first == basic::token::kRenum) handler = basic::RenumStatement;
  if (first == basic::token::kDelete) handler = basic::DeleteStatement;
  if (first == basic::token::kList) handler = basic::ListStatement;
  if (handler == nullptr) return;
  // The handler starts reading just after its one-byte token.
  interpreter.text().set_position(static_cast<uint16_t>(line.Text() + 1));
  handler(interpreter);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  basic::Machine machine;
  Interpreter interpreter(machine);
  LayOutMemory(interpreter);
  // The first byte picks the mode of every line and double-byte mode.
  const auto mode = static_cast<basic::TokenizeMode>(data[0] % 3);
  // A set top bit stores 0: a first byte of 0x80 gives mode 128 % 3 = 2 and a zero here, while
  // 0x04 gives mode 1 and a one.
  interpreter.work_area().SetByte(work_area::kDoubleByteMode, (data[0] & 0x80) ? 0 : 1);
  basic::Memory& memory = interpreter.memory();
  const uint16_t segment = interpreter.work_area().segment();
  size_t at = 1;
  while (at < size) {
    size_t length = 0;
    while (at + length < size && data[at + length] != '\r' && length < kMaxTypedLine) ++length;
    memory.CopyIn(segment, work_area::kLineBuffer, data + at, length);
    memory.Write8(segment, static_cast<uint16_t>(work_area::kLineBuffer + length), '\r');
    // Steps over the carriage return, or over the byte at which the length limit stopped the line.
    at += length + 1;
    try {
      if (basic::Tokenize(interpreter, mode) == basic::TokenizeResult::kDirect) {
        Check(ProgramLine(interpreter.work_area(), work_area::kTokenizedLine).Length() <=
              ProgramLine::kMaxLength);
        RunDirectCommand(interpreter);
      }
    } catch (const basic::BasicError&) {
      // Refused lines and commands are part of the game; the store must stay whole.
    }
    // Also reached after a caught error, so a refused line or a command that failed part-way must
    // leave a valid store for the next line.
    CheckProgram(interpreter);
  }
  return 0;
}
