// Start-up: the command tail with its program name and /F: option, the segment table, the
// initial settings of the WorkArea, the first memory split and the banner.
#include <cstdint>

#include "console/console.h"
#include "core/interpreter.h"
#include "core/program_line.h"
#include "core/tokens.h"
#include "engine/engine.h"
#include "engine/engine_links.h"
#include "eval/evaluator.h"
#include "eval/function_handlers.h"
#include "graphics/graphics.h"
#include "numeric/format_number.h"
#include "platform/memory_map.h"
#include "program/program_store.h"

namespace basic {
namespace {

constexpr uint16_t kCommandTailBytes = 128;
constexpr uint16_t kCommandTailLast = work_area::kCommandTail + kCommandTailBytes - 1;
constexpr uint16_t kProgramPrefixTopWord = 0x02;
constexpr uint8_t kDefaultFileSlots = 3;
constexpr uint8_t kMaxFileSlots = 15;
constexpr uint16_t kMaxRecordLength = 256;
constexpr uint16_t kAutoIncrement = 10;
// Less room than this between the work area and the stack and the interpreter cannot run.
constexpr int32_t kMinimumParagraphs = 0x300;

// The settings of the interpreter's image that no driver writes for itself (the console,
// keyboard and printer set theirs when they are made): the file layer's sizes and output
// column, the serial port count and column, and the AUTO increment.
void WriteInitialSettings(WorkArea& work_area) {
  work_area.SetByte(work_area::kSerialColumn, 1);
  work_area.SetByte(work_area::kSerialPorts, 1);
  work_area.SetByte(work_area::kFileSlotCount, kDefaultFileSlots);
  work_area.SetWord(work_area::kFileSlotSize, work_area::kSlotBytes);
  work_area.SetByte(work_area::kFileColumn, 1);
  work_area.SetWord(work_area::kMaxRecordLength, kMaxRecordLength);
  work_area.SetWord(work_area::kAutoIncrement, kAutoIncrement);
}

// Builds the direct statement RUN "name in the tokenized line buffer from the quoted name at
// `position` (on its opening quote); returns the position after the name.
uint16_t BuildRunLine(WorkArea& work_area, uint16_t position) {
  uint16_t out = ProgramLine(work_area, work_area::kTokenizedLine).Text();
  work_area.SetByte(out++, token::kRun);
  work_area.SetByte(out++, work_area.Byte(position++));  // the opening quote
  for (;;) {
    const uint8_t byte = work_area.Byte(position);
    if (byte == '\r') break;
    work_area.SetByte(out++, byte);
    ++position;
    if (byte == '"') break;
  }
  work_area.SetByte(out++, '\r');
  ProgramLine line(work_area, work_area::kTokenizedLine);
  line.SetNumber(0);
  line.SetLength(static_cast<uint16_t>(out - line.Text()));
  return position;
}

uint16_t SkipBlanks(const WorkArea& work_area, uint16_t position) {
  while (work_area.Byte(position) == ' ') ++position;
  return position;
}

}  // namespace

bool Engine::StartUp(bool* run_program) {
  Memory& memory = interpreter_.memory();
  WorkArea& work_area = interpreter_.work_area();
  for (uint16_t i = 0; i < kCommandTailBytes; ++i) {
    const uint16_t offset = work_area::kCommandTail + i;
    work_area.SetByte(offset, memory.Read8(memory_map::kProgramPrefixSegment, offset));
  }
  work_area.SetByte(kCommandTailLast, '\r');
  WriteInitialSettings(work_area);
  interpreter_.console().ConsoleInit();
  interpreter_.graphics_settings().Setup(interpreter_.console().plane_info(),
                                         interpreter_.console().font_segment());
  try {
    LayOutMemory(ParseCommandTail(run_program));
  } catch (const BasicError& error) {  // before the banner an error ends the interpreter
    interpreter_.console().ConsolePrintErrorMessage(error.code);
    return false;
  }
  FullReset();
  if (!quiet_) PrintBanner();
  return true;
}

// The segment table, the stack, the file slots, the empty program and the first memory split.
// Raises Out of memory when the machine is too small.
void Engine::LayOutMemory(uint8_t file_slots) {
  Memory& memory = interpreter_.memory();
  WorkArea& work_area = interpreter_.work_area();
  work_area.SetByte(work_area::kFileSlotCount, file_slots);
  const uint16_t top_of_memory =
      memory.Read16(memory_map::kProgramPrefixSegment, kProgramPrefixTopWord);
  const uint16_t stack_segment =
      static_cast<uint16_t>(top_of_memory - memory_map::kStackParagraphs);
  work_area.SetWord(work_area::kCodeParagraphs,
                    static_cast<uint16_t>(work_area.segment() - memory_map::kCodeSegment));
  work_area.SetWord(work_area::kCodeSegment, memory_map::kCodeSegment);
  work_area.SetWord(work_area::kParagraphsToStack,
                    static_cast<uint16_t>(stack_segment - work_area.segment()));
  work_area.SetWord(work_area::kWorkAreaSegment, work_area.segment());
  work_area.SetWord(work_area::kStackParagraphs, memory_map::kStackParagraphs);
  work_area.SetWord(work_area::kStackSegment, stack_segment);
  if (int32_t{stack_segment} - work_area.segment() < kMinimumParagraphs) {
    Raise(ErrorCode::kOutOfMemory);
  }
  interpreter_.stack().SetSegment(stack_segment);
  interpreter_.stack().Reset();

  const uint16_t text_start =
      static_cast<uint16_t>(work_area::kFileArea + file_slots * work_area::kSlotBytes);
  work_area.SetWord(work_area::kTextStart, text_start);
  memory.Fill(work_area.segment(), work_area::kFileArea, text_start - work_area::kFileArea, 0);
  ClearProgram();
  SetMemory(0, 0);
}

// The tail after its length byte: an optional quoted program name, then an optional /F:n
// option, then nothing. Returns the number of file slots.
uint8_t Engine::ParseCommandTail(bool* run_program) {
  WorkArea& work_area = interpreter_.work_area();
  uint16_t position = SkipBlanks(work_area, work_area::kCommandTail + 1);
  if (work_area.Byte(position) == '"') {
    position = BuildRunLine(work_area, position);
    *run_program = true;
    position = SkipBlanks(work_area, position);
  }
  uint8_t file_slots = kDefaultFileSlots;
  if (work_area.Byte(position) == '/') {
    if (work_area.Byte(position + 1) != 'F' || work_area.Byte(position + 2) != ':') {
      Raise(ErrorCode::kSyntaxError);
    }
    position += 3;
    uint32_t value = 0;
    for (uint8_t digit = work_area.Byte(position); digit >= '0' && digit <= '9';
         digit = work_area.Byte(++position)) {
      value = value * 10 + (digit - '0');
      if (value > 0xFFFF) Raise(ErrorCode::kOverflow);
    }
    if (value > kMaxFileSlots) Raise(ErrorCode::kIllegalFunctionCall);
    file_slots = static_cast<uint8_t>(value);
    position = SkipBlanks(work_area, position);
  }
  if (work_area.Byte(position) != '\r') Raise(ErrorCode::kSyntaxError);
  return file_slots;
}

void Engine::PrintBanner() {
  interpreter_.console().ConsoleNewLine();
  interpreter_.console().ConsolePrintCounted("BASIC [MS-DOS] Ver 1.35  ");
  // The count is FRE's own: its handler runs as for FRE without an argument, the scanner on
  // the carriage return that ends the command-tail copy.
  interpreter_.text().set_position(kCommandTailLast);
  FunctionFre(interpreter_.evaluator());
  const NumberText free_bytes =
      FormatNumber(interpreter_.evaluator().accumulator().value(), SignBlank::kOff);
  for (uint8_t byte : free_bytes.TextWithBlank()) interpreter_.console().ConsolePutChar(byte);
  interpreter_.console().ConsolePrintCounted("Bytes free");
  interpreter_.console().ConsoleNewLine();
}

}  // namespace basic
