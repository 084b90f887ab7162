// Functions that read memory, the state of other subsystems or devices: FRE, SEG, VARPTR, PEEK,
// INP, ERR, ERL, the colour and graphics queries, the joystick, the file functions, and the
// clock strings DATE$ and TIME$.
#include <array>
#include <cstdio>

#include "core/interpreter.h"
#include "eval/evaluator.h"
#include "eval/function_handlers.h"
#include "eval/string_space.h"
#include "eval/string_support.h"
#include "eval/variables.h"
#include "numeric/conversion.h"
#include "numeric/single_arithmetic.h"

namespace basic {

namespace {

constexpr uint16_t kDateReservation = 11;
constexpr uint16_t kTimeReservation = 9;

// Numbers 32768..65535 that stand for counts (line numbers) are singles, not negative.
Number UnsignedResult(uint16_t value) {
  if (value < 0x8000) return Number::Of(static_cast<int16_t>(value));
  return Number::Of(SingleFromUnsignedWord(value));
}

// An optional "(" n ")" after an own-syntax function; -1 when there is none.
int OptionalIntegerArgument(Evaluator& evaluator) {
  TextScanner& text = evaluator.interpreter().text();
  if (!text.Accept('(')) return -1;
  const int16_t n = evaluator.EvaluateInteger();
  text.Expect(')');
  if (n < 0) Raise(ErrorCode::kIllegalFunctionCall);
  return n;
}

uint8_t WriteDigits(Evaluator& evaluator, uint16_t at, int value) {
  PutTemporaryByte(evaluator, at, static_cast<uint8_t>('0' + value / 10 % 10));
  PutTemporaryByte(evaluator, static_cast<uint16_t>(at + 1),
                   static_cast<uint8_t>('0' + value % 10));
  return 2;
}

}  // namespace

Single SingleFromCount(uint32_t count) {
  const Single high = SingleFromUnsignedWord(static_cast<uint16_t>(count >> 16));
  const Single scale = SingleMultiply(SingleFromUnsignedWord(256), SingleFromUnsignedWord(256));
  return SingleAdd(SingleMultiply(high, scale),
                   SingleFromUnsignedWord(static_cast<uint16_t>(count & 0xFFFF)));
}

// FRE [( x )]: free bytes after closing the holes of the string space.
void FunctionFre(Evaluator& evaluator) {
  Interpreter& interpreter = evaluator.interpreter();
  TextScanner& text = interpreter.text();
  int kind = 0;
  if (text.Accept('(')) {
    if (evaluator.EvaluateAny() == TypeCode::kString) {
      kind = 2;
    } else {
      kind = ToInteger(evaluator.accumulator().value());
      if (kind < 0 || kind > 3) Raise(ErrorCode::kIllegalFunctionCall);
    }
    text.Expect(')');
  }
  const WorkArea& work_area = interpreter.work_area();
  const uint32_t segment_free = interpreter.strings().FreeBytes();
  const uint32_t text_top = work_area.segment() + (uint32_t{work_area.TextEnd()} + 15) / 16;
  const uint32_t below_segment = 16 * (work_area.VariableSegment() - text_top);
  const uint32_t high_end = uint32_t{work_area.Word(work_area::kHighDataSegment)} +
                            work_area.Word(work_area::kHighDataParagraphs);
  const uint32_t high_free = 16 * (high_end - interpreter.variables().header().NextFreeParagraph());
  uint32_t bytes = 0;
  switch (kind) {
    case 1:
      bytes = segment_free + below_segment;
      break;
    case 2:
      bytes = segment_free;
      break;
    case 3:
      bytes = high_free;
      break;
    default:
      bytes = segment_free + below_segment + high_free;
      break;
  }
  evaluator.accumulator().Set(Number::Of(SingleFromCount(bytes)));
}

// SEG [( n )]
void FunctionSeg(Evaluator& evaluator) {
  const WorkArea& work_area = evaluator.interpreter().work_area();
  const int n = OptionalIntegerArgument(evaluator);
  uint16_t segment = 0;
  switch (n) {
    case -1:
    case 0:
      segment = work_area.DefSegSegment();
      break;
    case 1:
      segment = work_area.segment();
      break;
    case 2:
      segment = work_area.VariableSegment();
      break;
    case 3:
      segment = work_area.Word(work_area::kHighDataSegment);
      break;
    case 4:
      segment = work_area.Word(work_area::kTopOfUsableMemory);
      break;
    default:
      Raise(ErrorCode::kIllegalFunctionCall);
  }
  evaluator.accumulator().SetInteger(static_cast<int16_t>(segment));
}

// VARPTR(variable [, n]) (the file layer reads the file form)
void FunctionVarptr(Evaluator& evaluator) {
  Interpreter& interpreter = evaluator.interpreter();
  TextScanner& text = interpreter.text();
  text.SkipBlanks();
  const VariableRef ref = interpreter.variables().FindForReading();
  if (!ref.exists()) Raise(ErrorCode::kIllegalFunctionCall);
  int16_t n = 0;
  if (text.Accept(',')) n = evaluator.EvaluateInteger();
  if (n != 0 && n != 1) Raise(ErrorCode::kIllegalFunctionCall);
  evaluator.accumulator().SetInteger(static_cast<int16_t>(n == 0 ? ref.offset : ref.segment));
}

// PEEK(w): a byte of the DEF SEG segment.
void FunctionPeek(Evaluator& evaluator) {
  const uint16_t offset = evaluator.EvaluateWord();
  Interpreter& interpreter = evaluator.interpreter();
  // The planes may be read: the text's glyphs go into them first.
  interpreter.machine().video().FlushText();
  evaluator.accumulator().SetInteger(
      interpreter.memory().Read8(interpreter.work_area().DefSegSegment(), offset));
}

// INP(w): the machine has no devices on its ports; an unconnected port reads as all ones.
void FunctionInp(Evaluator& evaluator) {
  evaluator.EvaluateWord();
  evaluator.accumulator().SetInteger(0xFF);
}

void FunctionErr(Evaluator& evaluator) {
  evaluator.accumulator().SetInteger(evaluator.interpreter().execution().ErrValue());
}

void FunctionErl(Evaluator& evaluator) {
  evaluator.accumulator().Set(UnsignedResult(evaluator.interpreter().execution().ErlLineNumber()));
}

void FunctionDskf(Evaluator& /*evaluator*/) { Raise(ErrorCode::kSyntaxError); }

// COM(1): the serial port's status needs the serial driver; other numbers are refused.
void FunctionCom(Evaluator& evaluator) {
  evaluator.EvaluateInteger();
  Raise(ErrorCode::kIllegalFunctionCall);
}

// STICK(n): without a joystick the counts keep their start-up value 0.
void FunctionStick(Evaluator& evaluator) {
  const int16_t n = evaluator.EvaluateInteger();
  if (n < 0 || n > 2) Raise(ErrorCode::kIllegalFunctionCall);
  evaluator.accumulator().SetInteger(0);
}

// STRIG(n) needs the button's trap to be on; no trap can be switched on yet.
void FunctionStrig(Evaluator& evaluator) {
  evaluator.EvaluateInteger();
  Raise(ErrorCode::kIllegalFunctionCall);
}

// DATE$: MM-DD-YYYY
uint8_t FunctionDateString(Evaluator& evaluator) {
  const uint16_t top = TemporarySpace(evaluator, kDateReservation);
  const DateTime now = evaluator.interpreter().machine().dos().GetDateTime();
  WriteDigits(evaluator, top, now.month);
  PutTemporaryByte(evaluator, static_cast<uint16_t>(top + 2), '-');
  WriteDigits(evaluator, static_cast<uint16_t>(top + 3), now.day);
  PutTemporaryByte(evaluator, static_cast<uint16_t>(top + 5), '-');
  WriteDigits(evaluator, static_cast<uint16_t>(top + 6), now.year / 100);
  WriteDigits(evaluator, static_cast<uint16_t>(top + 8), now.year % 100);
  return 10;
}

// TIME$: HH:MM:SS
uint8_t FunctionTimeString(Evaluator& evaluator) {
  const uint16_t top = TemporarySpace(evaluator, kTimeReservation);
  const DateTime now = evaluator.interpreter().machine().dos().GetDateTime();
  WriteDigits(evaluator, top, now.hour);
  PutTemporaryByte(evaluator, static_cast<uint16_t>(top + 2), ':');
  WriteDigits(evaluator, static_cast<uint16_t>(top + 3), now.minute);
  PutTemporaryByte(evaluator, static_cast<uint16_t>(top + 5), ':');
  WriteDigits(evaluator, static_cast<uint16_t>(top + 6), now.second);
  return 8;
}

}  // namespace basic
