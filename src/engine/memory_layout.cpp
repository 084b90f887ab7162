// The memory layout and the resets: Set memory (the split behind start-up and CLEAR), Place
// variable segment, Clear variables, Run reset, Full reset, the starts of RUN and CHAIN and
// Clear program.
#include <algorithm>
#include <cstdint>

#include "console/keyboard.h"
#include "core/interpreter.h"
#include "engine/engine.h"
#include "engine/engine_links.h"
#include "eval/variables.h"
#include "graphics/graphics.h"
#include "platform/memory_map.h"
#include "program/program_store.h"
#include "statements/control_stack.h"

namespace basic {
namespace {

// The work area and the VariableSegment together never get more paragraphs than this; the
// rest of the memory goes to the high data area.
constexpr int32_t kLowAreaMaxParagraphs = 0x1FFE;
// Paragraphs kept back from the text limit so that the VariableSegment has at least 4 KiB.
constexpr int32_t kVariableReserveParagraphs = 0x100;
// A segment spans at most this many paragraphs of text or variables.
constexpr int32_t kSegmentParagraphs = 0xFFF;

// The event-trap lines and states end where the protected-program flag begins.
constexpr uint16_t kEventTrapsEnd = work_area::kProtectedFlag;

int32_t ParagraphsFor(uint16_t bytes) { return (int32_t{bytes} + 15) / 16; }

}  // namespace

void Engine::SetMemory(uint16_t reserve, uint16_t high) {
  WorkArea& work_area = interpreter_.work_area();
  const int32_t stack_segment = work_area.Word(work_area::kStackSegment);
  if (reserve > stack_segment) Raise(ErrorCode::kIllegalFunctionCall);
  const int32_t top = stack_segment - reserve;
  const int32_t avail = top - work_area.segment();
  if (avail < 0) Raise(ErrorCode::kIllegalFunctionCall);

  int32_t high_paragraphs = high;
  if (high_paragraphs == 0) {
    const int32_t used = ParagraphsFor(work_area.TextEnd());
    if (avail < used) Raise(ErrorCode::kIllegalFunctionCall);
    high_paragraphs = (avail - used) / 4;
    if (avail - high_paragraphs >= kLowAreaMaxParagraphs) {
      high_paragraphs = avail - kLowAreaMaxParagraphs;
    }
  }
  int32_t low = avail - high_paragraphs;
  if (low <= 0) Raise(ErrorCode::kIllegalFunctionCall);
  low -= kVariableReserveParagraphs;
  if (low < 0) Raise(ErrorCode::kIllegalFunctionCall);
  low = std::min(low, kSegmentParagraphs);
  const int32_t text_limit = low * 16;
  if (text_limit < work_area.TextEnd()) Raise(ErrorCode::kIllegalFunctionCall);

  work_area.SetWord(work_area::kTopOfUsableMemory, static_cast<uint16_t>(top));
  work_area.SetWord(work_area::kReserveParagraphs, reserve);
  work_area.SetWord(work_area::kReserveCopy, reserve);
  work_area.SetWord(work_area::kHighDataParagraphs, static_cast<uint16_t>(high_paragraphs));
  work_area.SetWord(work_area::kHighDataSegment, static_cast<uint16_t>(top - high_paragraphs));
  work_area.SetWord(work_area::kTextLimit, static_cast<uint16_t>(text_limit));
  work_area.SetWord(work_area::kStackFloor, memory_map::kStackFloor);
  work_area.SetWord(work_area::kDefaultDefSeg, static_cast<uint16_t>(top));
}

void Engine::PlaceVariableSegment() {
  WorkArea& work_area = interpreter_.work_area();
  const int32_t high_segment = work_area.Word(work_area::kHighDataSegment);
  const int32_t above_text = work_area.segment() + ParagraphsFor(work_area.TextEnd());
  const int32_t variable_segment = std::max(above_text, high_segment - kSegmentParagraphs);
  work_area.SetWord(work_area::kVariableSegment, static_cast<uint16_t>(variable_segment));
  work_area.SetWord(work_area::kVariableLastOffset,
                    static_cast<uint16_t>((high_segment - variable_segment) * 16 - 1));
  // Whatever remembers places in the variable segment holds them only for this segment.
  interpreter_.variables().InvalidateLookups();
}

void Engine::ClearVariables() {
  interpreter_.variables().Reset();
  ResetExecutionState();
}

void Engine::ResetExecutionState() {
  WorkArea& work_area = interpreter_.work_area();
  work_area.SetWord(work_area::kDefSegSegment, work_area.Word(work_area::kDefaultDefSeg));
  links::ResetDataPointer(interpreter_);
  interpreter_.graphics_settings().ResetLastPoint();
  work_area.memory().StoreFill(work_area.segment(), work_area::kEventTraps,
                               kEventTrapsEnd - work_area::kEventTraps, 0);
  interpreter_.execution().SetEventPoll(nullptr);
  interpreter_.keyboard().ClearPendingKey();
  work_area.SetCurrentLine(0);
  work_area.SetCurrentStatement(0);
  work_area.SetIfFlag(false);
  work_area.SetWord(work_area::kOnErrorTarget, 0);
  work_area.SetByte(work_area::kErrorHandlerRunning, 0);
  work_area.SetByte(work_area::kErrValue, 0);
  work_area.SetWord(work_area::kErlLine, 0);
  work_area.SetWord(work_area::kResumePosition, 0);
  work_area.SetWord(work_area::kStopLine, 0);
  work_area.SetWord(work_area::kStopStatement, 0);
}

void Engine::RunReset() {
  interpreter_.work_area().SetByte(work_area::kContNFlag, 0);
  links::ResetGraphicsWindow(interpreter_);
}

// The program changed (or is gone): no GOSUB, FOR or WHILE frame may lead back into it.
void Engine::FullReset() {
  MachineStack& stack = interpreter_.stack();
  stack.Reset();
  interpreter_.work_area().SetWord(work_area::kStatementStackPointer, stack.pointer());
  ControlStack(interpreter_).Clear();
  PlaceVariableSegment();
  ClearVariables();
  links::CloseAllFilesUnreported(interpreter_);
}

void Engine::StartProgram(uint16_t line_address) {
  interpreter_.variables().Reset();
  RunReset();
  StartChained(line_address);
}

void Engine::StartChained(uint16_t line_address) {
  interpreter_.stack().Reset();
  ControlStack(interpreter_).Clear();
  ResetExecutionState();
  interpreter_.execution().StartAtLine(line_address);
}

void Engine::ClearProgram() { interpreter_.program().Clear(); }

}  // namespace basic
