// The engine's links to subsystems that are not there yet or do not expose the entry yet.
#include "core/engine_links.h"

#include "core/interpreter.h"
#include "eval/variable_segment.h"
#include "numeric/conversion.h"
#include "numeric/single_arithmetic.h"
#include "program/program_line.h"
#include "statements/string_space.h"

namespace basic::links {

// FRE(2), the free bytes of the VariableSegment, plus the paragraphs free between the program
// text and the VariableSegment and those of the high data area above the arrays.
Number FreeByteCount(Interpreter& interpreter) {
  WorkArea& work_area = interpreter.work_area();
  uint32_t bytes = interpreter.strings().FreeBytes();
  const uint32_t text_paragraphs = (uint32_t{work_area.TextEnd()} + 15) / 16;
  bytes += 16 * (work_area.VariableSegment() - (work_area.segment() + text_paragraphs));
  const VariableSegmentHeader header(interpreter.memory(), work_area.VariableSegment());
  const uint32_t high_top =
      uint32_t{work_area.Word(work_area::kHighDataSegment)} +
      work_area.Word(work_area::kHighDataParagraphs);
  bytes += 16 * (high_top - header.NextFreeParagraph());
  // The count is below 2^20, so high * 65536 + low is exact in single precision.
  const Single high_part = SingleFromUnsignedWord(static_cast<uint16_t>(bytes >> 16));
  const Single scale = SingleMultiply(SingleFromUnsignedWord(256), SingleFromUnsignedWord(256));
  const Single low_part = SingleFromUnsignedWord(static_cast<uint16_t>(bytes & 0xFFFF));
  return Number::Of(SingleAdd(SingleMultiply(high_part, scale), low_part));
}

void ResetDataPointer(Interpreter& interpreter) {
  WorkArea& work_area = interpreter.work_area();
  const uint16_t first_line = work_area.TextStart();
  work_area.SetWord(work_area::kDataLine, first_line);
  work_area.SetWord(work_area::kDataPointer, ProgramLine(work_area, first_line).Text());
  work_area.SetByte(work_area::kDataInside, 0);
}

// No file can be open before the file layer exists.
void CloseAllFiles(Interpreter& /*interpreter*/) {}

// The graphics window arrives with the graphics state.
void ResetGraphicsWindow(Interpreter& /*interpreter*/) {}

}  // namespace basic::links
