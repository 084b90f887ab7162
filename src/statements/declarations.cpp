// Declarations: DEFINT, DEFSNG, DEFDBL and DEFSTR letter ranges, DIM, OPTION BASE, ERASE and
// CLEAR (which lays memory out anew and empties the variables).
#include <array>

#include "core/interpreter.h"
#include "core/tokens.h"
#include "eval/evaluator.h"
#include "eval/string_space.h"
#include "eval/variables.h"
#include "statements/control_stack.h"
#include "statements/statement_handlers.h"

namespace basic {
namespace {

// The part of the VariableSegment header that CLEAR carries over to the new segment: the
// DefaultTypeTable, the DIM and arrays-used flags and the option base.
constexpr uint16_t kKeptHeaderBytes = 30;

void DefineTypes(Interpreter& interpreter, TypeCode type) {
  TextScanner& text = interpreter.text();
  Variables& variables = interpreter.variables();
  do {
    const uint8_t first = text.Next();
    if (!Variables::IsLetter(first)) Raise(ErrorCode::kSyntaxError);
    uint8_t last = first;
    if (text.Accept('-')) {
      last = text.Next();
      if (!Variables::IsLetter(last) || last < first) Raise(ErrorCode::kSyntaxError);
    }
    for (int letter = first; letter <= last; ++letter) variables.SetDefaultType(letter - 'A', type);
  } while (text.Accept(','));
}

// ERASE and CLEAR move or empty the variables that GOSUB and loop frames point into.
void RequireNoActiveFrames(Interpreter& interpreter) {
  ControlStack control(interpreter);
  if (control.GosubTop() != 0 || control.LoopTop() != 0) Raise(ErrorCode::kIllegalFunctionCall);
}

// Clears the DIM flag and marks arrays as used when a DIM statement ends, however it ends.
class DimScope {
 public:
  explicit DimScope(Variables& variables) : variables_(variables) { variables_.SetDimFlag(true); }
  ~DimScope() {
    variables_.SetDimFlag(false);
    variables_.SetArraysUsed();
  }
  DimScope(const DimScope&) = delete;
  DimScope& operator=(const DimScope&) = delete;

 private:
  Variables& variables_;
};

}  // namespace

void DefintStatement(Interpreter& interpreter) { DefineTypes(interpreter, TypeCode::kInteger); }
void DefsngStatement(Interpreter& interpreter) { DefineTypes(interpreter, TypeCode::kSingle); }
void DefdblStatement(Interpreter& interpreter) { DefineTypes(interpreter, TypeCode::kDouble); }
void DefstrStatement(Interpreter& interpreter) { DefineTypes(interpreter, TypeCode::kString); }

void DimStatement(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  DimScope scope(interpreter.variables());
  do {
    text.SkipBlanks();
    interpreter.variables().FindOrCreate();
  } while (text.Accept(','));
}

void OptionStatement(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  if (text.Next() != token::kBase || text.Next() != token::kIntegerConstant) {
    Raise(ErrorCode::kSyntaxError);
  }
  const uint16_t base = text.WordAt(text.position());
  if (base > 1) Raise(ErrorCode::kSyntaxError);
  text.set_position(static_cast<uint16_t>(text.position() + 2));
  text.RequireEndOfStatement();
  Variables& variables = interpreter.variables();
  if (variables.ArraysUsed()) Raise(ErrorCode::kDuplicateDefinition);
  variables.SetOptionBase(static_cast<uint8_t>(base));
}

void EraseStatement(Interpreter& interpreter) {
  RequireNoActiveFrames(interpreter);
  TextScanner& text = interpreter.text();
  StringSpace& strings = interpreter.strings();
  do {
    if (!Variables::IsLetter(text.Peek())) Raise(ErrorCode::kSyntaxError);
    // A name without an array is passed over.
    if (const uint16_t entry = interpreter.variables().FindArrayEntry(); entry != 0) {
      strings.RemoveArray(entry);
    }
  } while (text.Accept(','));
  strings.CompactStrings();
  strings.ReleaseTemporaries();
}

// CLEAR [reserve] [, [ignored] [, array space]]
void ClearStatement(Interpreter& interpreter) {
  RequireNoActiveFrames(interpreter);
  TextScanner& text = interpreter.text();
  Evaluator& evaluator = interpreter.evaluator();
  WorkArea& work_area = interpreter.work_area();
  Resets& resets = interpreter.resets();
  if (!text.AtEndOfStatement()) {
    uint16_t reserve = work_area.Word(work_area::kReserveParagraphs);
    uint16_t array_space = 0;
    if (text.Peek() != ',') reserve = evaluator.EvaluateWord();
    if (text.Accept(',')) {
      if (text.Peek() != ',' && !text.AtEndOfStatement()) evaluator.EvaluateInteger();
      if (text.Accept(',') && !text.AtEndOfStatement()) {
        const int16_t paragraphs = evaluator.EvaluateInteger();
        if (paragraphs == 0) Raise(ErrorCode::kIllegalFunctionCall);
        array_space = static_cast<uint16_t>(paragraphs);
      }
    }
    text.RequireEndOfStatement();

    Memory& memory = interpreter.memory();
    std::array<uint8_t, kKeptHeaderBytes> kept;
    memory.CopyOut(work_area.VariableSegment(), 0, kept.data(), kept.size());
    resets.SetMemory(reserve, array_space);
    resets.PlaceVariableSegment();
    memory.CopyIn(work_area.VariableSegment(), 0, kept.data(), kept.size());
  }
  interpreter.stack().Reset();
  ControlStack(interpreter).Clear();
  interpreter.variables().Reset(true);
}

}  // namespace basic
