// The dispatch tables: statement handlers by token byte, the statements spelled with a function
// token (0xFF prefix), and the function handlers by function token. Each subsystem fills its own
// entries in its Register function.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/tokens.h"

namespace basic {

class Interpreter;
class Evaluator;

// A statement handler is entered with the TextPointer just after the statement's token (or on
// the first letter of an assignment) and returns with it at the end of its statement.
using StatementHandler = void (*)(Interpreter&);

// kFramed: the evaluator demands "(" before the handler and ")" after it; kOwnSyntax: the
// handler reads whatever follows the token itself.
enum class FunctionForm : uint8_t { kFramed, kOwnSyntax };

// Leaves its result in the Accumulator.
using NumericFunctionHandler = void (*)(Evaluator&);
// Writes its result at the temporary top (leaving the top itself alone) and returns the length.
using StringFunctionHandler = uint8_t (*)(Evaluator&);

// What a numeric function gives for a number, for the functions of one number that read and
// write nothing but their argument and result (the others are kNotPure): an integer (CINT,
// SGN), a single (CSNG), a double (CDBL), the argument's own type where an integer may grow
// into a single (ABS, FIX, INT), or a float: a single for an integer or single, a double for a
// double (the transcendental functions).
enum class NumericResult : uint8_t { kNotPure, kInteger, kSingle, kDouble, kWhole, kFloat };

struct NumericFunction {
  NumericFunctionHandler handler = nullptr;
  FunctionForm form = FunctionForm::kFramed;
  NumericResult result = NumericResult::kNotPure;
};
struct StringFunction {
  StringFunctionHandler handler = nullptr;
  FunctionForm form = FunctionForm::kFramed;
};

constexpr size_t kNumericFunctions = token::fn::kLastNumeric - token::fn::kFirstNumeric + 1;
constexpr size_t kStringFunctions = token::fn::kLastString - token::fn::kFirstString + 1;

struct DispatchTables {
  std::array<StatementHandler, 256> statements{};           // by one-byte token
  std::array<StatementHandler, 256> prefixed_statements{};  // by function token after 0xFF
  // An assignment without LET read from the text, entered on its name once the evaluator's
  // compiled form has declined it (the statement loop tries that first itself).
  StatementHandler assignment_in_text = nullptr;
  // By function token, from the first numeric (or string) function token on.
  std::array<NumericFunction, kNumericFunctions> numeric_functions{};
  std::array<StringFunction, kStringFunctions> string_functions{};

  const NumericFunction& NumericFunctionFor(uint8_t token) const {
    return numeric_functions[token - token::fn::kFirstNumeric];
  }
  const StringFunction& StringFunctionFor(uint8_t token) const {
    return string_functions[token - token::fn::kFirstString];
  }
};

// One per interpreter folder, each in that folder's statement registry file.
void RegisterEngineStatements(DispatchTables& tables);
void RegisterProgramStatements(DispatchTables& tables);
void RegisterConsoleStatements(DispatchTables& tables);
void RegisterLanguageStatements(DispatchTables& tables);
void RegisterEvalStatements(DispatchTables& tables);
void RegisterFileStatements(DispatchTables& tables);
// The function handlers of the evaluator's folder, the console's and the file layer's.
void RegisterEvalFunctions(DispatchTables& tables);
void RegisterConsoleFunctions(DispatchTables& tables);
void RegisterFileFunctions(DispatchTables& tables);

}  // namespace basic
