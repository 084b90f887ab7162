// The functions that ask the console, the printer and the keyboard: POS, CSRLIN, LPOS, INKEY$
// and the keyboard part of INPUT$.
#include "console/console.h"
#include "console/keyboard.h"
#include "console/keyboard_string.h"
#include "console/printer.h"
#include "core/dispatch.h"
#include "core/interpreter.h"
#include "eval/evaluator.h"
#include "eval/string_support.h"

namespace basic {

namespace {

// Numeric queries here leave their answer as an integer in the accumulator, while the string
// readers write bytes at the temporary top and return just the length. Both string readers keep
// one order: reserve space, obtain a key, test it for Break, then store it. The reservation is a
// fixed 255 bytes, the largest length a uint8_t can return. RegisterConsoleFunctions enters four
// handlers in the dispatch tables; ReadKeysAsString is reached through its header instead.
constexpr uint16_t kFullReservation = 255;

// Raise leaves by exception, so a Break key is never stored. With break polling off, code 3 passes
// through as an ordinary string byte.
void RaiseBreakUnlessPollingOff(Evaluator& evaluator, uint8_t key) {
  if (key == Keyboard::kBreakCode && !evaluator.interpreter().execution().BreakPollingOff()) {
    Raise(ErrorCode::kBreak);
  }
}

void FunctionPos(Evaluator& evaluator) {
  evaluator.accumulator().SetInteger(static_cast<int16_t>(evaluator.interpreter().console().Pos()));
}

void FunctionCsrlin(Evaluator& evaluator) {
  evaluator.accumulator().SetInteger(
      static_cast<int16_t>(evaluator.interpreter().console().Csrlin()));
}

void FunctionLpos(Evaluator& evaluator) {
  evaluator.accumulator().SetInteger(evaluator.interpreter().printer().PrinterColumn());
}

// INKEY$: the waiting key or the empty string; never waits.
uint8_t FunctionInkeyString(Evaluator& evaluator) {
  const uint16_t top = TemporarySpace(evaluator, kFullReservation);
  const std::optional<uint8_t> key = evaluator.interpreter().keyboard().TakeKeyNoWait();
  if (!key) return 0;
  RaiseBreakUnlessPollingOff(evaluator, *key);
  PutTemporaryByte(evaluator, top, *key);
  return 1;
}

}  // namespace

// A count of 0 reads no key and gives length 0. With 3, the keys land at top, top + 1 and top + 2.
// A Break part way abandons the bytes already written, since no length is returned.
uint8_t ReadKeysAsString(Evaluator& evaluator, uint8_t count) {
  const uint16_t top = TemporarySpace(evaluator, kFullReservation);
  Keyboard& keyboard = evaluator.interpreter().keyboard();
  for (uint16_t i = 0; i < count; ++i) {
    const uint8_t key = keyboard.ReadKey();
    RaiseBreakUnlessPollingOff(evaluator, key);
    PutTemporaryByte(evaluator, static_cast<uint16_t>(top + i), key);
  }
  return count;
}

void RegisterConsoleFunctions(DispatchTables& tables) {
  // The lambdas return references so that the assignments below write into the tables themselves.
  auto numeric = [&](uint8_t token) -> NumericFunction& {
    return tables.numeric_functions[token - token::fn::kFirstNumeric];
  };
  auto string = [&](uint8_t token) -> StringFunction& {
    return tables.string_functions[token - token::fn::kFirstString];
  };
  numeric(token::fn::kPos) = {FunctionPos, FunctionForm::kOwnSyntax};
  numeric(token::fn::kCsrlin) = {FunctionCsrlin, FunctionForm::kOwnSyntax};
  numeric(token::fn::kLpos) = {FunctionLpos, FunctionForm::kOwnSyntax};
  string(token::fn::kInkeystr) = {FunctionInkeyString, FunctionForm::kOwnSyntax};
}

}  // namespace basic
