// AUTO: offers line numbers one after another and stores each line typed after them, until
// Ctrl-C, an error or the last line number.
#include <cstdint>

#include "console/console.h"
#include "console/keyboard.h"
#include "core/interpreter.h"
#include "core/tokens.h"
#include "errors/basic_error.h"
#include "numeric/word_digits.h"
#include "program/program_commands.h"
#include "program/program_store.h"
#include "program/tokenizer.h"

namespace basic {
namespace {

constexpr uint16_t kDefaultStart = 10;
constexpr uint16_t kDefaultIncrement = 10;
constexpr uint16_t kMaxLine = 255;  // number, blank and typed text together

// A 0x1E line-number argument at the TextPointer, if there is one.
bool TakeLineNumber(TextScanner& text, uint16_t* number) {
  if (text.Peek() != token::kLineNumber) return false;
  *number = text.WordAt(static_cast<uint16_t>(text.position() + 1));
  text.set_position(static_cast<uint16_t>(text.position() + 3));
  return true;
}

// AUTO [start] [, [increment]]: the first number offered; the increment is stored.
uint32_t ParseAuto(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  WorkArea& work_area = interpreter.work_area();
  uint16_t start = kDefaultStart;
  bool after_last = false;
  if (TakeLineNumber(text, &start)) {
    if (start == 0) Raise(ErrorCode::kIllegalFunctionCall);
  } else if (text.Accept('.')) {
    after_last = true;
  }
  uint16_t increment = work_area.Word(work_area::kAutoIncrement);
  if (!text.Accept(',')) {
    increment = kDefaultIncrement;
  } else if (TakeLineNumber(text, &increment) && increment == 0) {
    Raise(ErrorCode::kIllegalFunctionCall);
  }
  text.RequireEndOfStatement();
  work_area.SetWord(work_area::kAutoIncrement, increment);
  if (!after_last) return start;
  ProgramStore& program = interpreter.program();
  const uint32_t first =
      program.Empty() ? increment : uint32_t{program.LastLineNumber()} + increment;
  if (first > 0xFFFF) Raise(ErrorCode::kIllegalFunctionCall);
  return first;
}

}  // namespace

void AutoStatement(Interpreter& interpreter) {
  const uint32_t start = ParseAuto(interpreter);
  const uint16_t increment = interpreter.work_area().Word(work_area::kAutoIncrement);
  WorkArea& work_area = interpreter.work_area();
  Console& console = interpreter.console();
  Resets& resets = interpreter.resets();
  for (uint32_t number = start; number <= 0xFFFF; number += increment) {
    // The offered number is part of the line: typed text follows it in the line buffer.
    const WordDigits digits = DecimalWordDigits(static_cast<uint16_t>(number));
    uint16_t prefix = 0;
    for (uint8_t digit : digits.Text()) {
      work_area.SetByte(static_cast<uint16_t>(work_area::kLineBuffer + prefix++), digit);
      console.ConsolePutChar(digit);
    }
    work_area.SetByte(static_cast<uint16_t>(work_area::kLineBuffer + prefix++), ' ');
    console.ConsolePutChar(' ');
    const LineRead read =
        interpreter.keyboard().ReadLine(LineMode::kAuto, static_cast<uint16_t>(kMaxLine - prefix),
                                        static_cast<uint16_t>(work_area::kLineBuffer + prefix));
    if (read.end == LineEnd::kBreak) break;
    try {
      Tokenize(interpreter, TokenizeMode::kTyped);
    } catch (const BasicError&) {
      // AUTO ends at the command level whatever failed: the reset leaves direct mode, so the
      // message then shows without a line number and no ON ERROR handler takes it.
      resets.FullReset();
      throw;
    }
  }
  resets.FullReset();
  interpreter.execution().ReturnToReady();
}

}  // namespace basic
