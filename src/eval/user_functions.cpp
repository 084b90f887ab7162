// DEF FN / FN, DEF USR / USR and DEF SEG.
//
// An FN call frame on the machine stack, from the outside in:
//
//   +------------------------------+  higher addresses
//   | temporary top at the call    |  word
//   | function type | param count  |  two bytes
//   | caller's frame position      |  word
//   +------------------------------+
//   | parameter 1: type            |  byte
//   |   value segment, offset      |  two words
//   |   value slot                 |  8 bytes: the argument, then the saved old value
//   +------------------------------+
//   | parameter 2 ...              |
//   +------------------------------+  lower addresses
//
// Binding exchanges each parameter variable's value with its slot, so the slots hold the old
// values during the call and unbinding puts them back; calls nest and recurse freely.
#include "eval/user_functions.h"

#include "core/interpreter.h"
#include "core/match_scan.h"
#include "core/tokens.h"
#include "eval/evaluator.h"
#include "eval/string_space.h"
#include "eval/variables.h"
#include "numeric/conversion.h"

namespace basic {

namespace vs = variable_segment;

namespace {

constexpr uint16_t kFrameHeaderBytes = 6;
constexpr uint16_t kParameterRecordBytes = 13;
constexpr uint16_t kParameterStackCheck = 12;
constexpr uint16_t kRecordType = 0;
constexpr uint16_t kRecordSegment = 1;
constexpr uint16_t kRecordOffset = 3;
constexpr uint16_t kRecordValue = 5;
constexpr int kUsrRoutines = 10;

// The parameter records of one call, kept in the bytes of the machine stack.
class ParameterFrame {
 public:
  ParameterFrame(Interpreter& interpreter, uint16_t base, uint16_t count)
      : interpreter_(interpreter), base_(base), count_(count) {}

  uint16_t count() const { return count_; }
  uint16_t Record(uint16_t index) const {
    return static_cast<uint16_t>(base_ - kParameterRecordBytes * (index + 1));
  }
  uint8_t Byte(uint16_t index, uint16_t field) const {
    return memory().Read8(segment(), static_cast<uint16_t>(Record(index) + field));
  }
  void SetByte(uint16_t index, uint16_t field, uint8_t value) {
    memory().Store8(segment(), static_cast<uint16_t>(Record(index) + field), value);
  }
  uint16_t Word(uint16_t index, uint16_t field) const {
    return memory().Read16(segment(), static_cast<uint16_t>(Record(index) + field));
  }
  void SetWord(uint16_t index, uint16_t field, uint16_t value) {
    memory().Store16(segment(), static_cast<uint16_t>(Record(index) + field), value);
  }
  TypeCode Type(uint16_t index) const { return static_cast<TypeCode>(Byte(index, kRecordType)); }
  StringDescriptor Variable(uint16_t index) const {
    return StringDescriptor(memory(), Word(index, kRecordSegment), Word(index, kRecordOffset));
  }
  // Exchanges a numeric parameter's value with its slot.
  void SwapNumber(uint16_t index) {
    const uint8_t size = ValueArea::SizeOf(Type(index));
    const uint16_t value_segment = Word(index, kRecordSegment);
    const uint16_t value_offset = Word(index, kRecordOffset);
    for (uint16_t i = 0; i < size; ++i) {
      const uint16_t at = static_cast<uint16_t>(value_offset + i);
      const uint8_t old = memory().Read8(value_segment, at);
      memory().Store8(value_segment, at, Byte(index, static_cast<uint16_t>(kRecordValue + i)));
      SetByte(index, static_cast<uint16_t>(kRecordValue + i), old);
    }
  }

  // Puts a saved string back into its variable; false when it no longer fits.
  bool RestoreString(uint16_t index, bool may_raise) {
    StringDescriptor variable = Variable(index);
    const uint8_t length = Byte(index, kRecordValue);
    const uint8_t location = Byte(index, kRecordValue + 1);
    const uint16_t text = Word(index, kRecordValue + 2);
    if (location != 0) {
      variable.Set(length, location, text);
      return true;
    }
    const StringResult saved{length, text, interpreter_.work_area().VariableSegment()};
    StringSpace& strings = interpreter_.strings();
    if (may_raise) {
      strings.AssignString(variable, saved);
      return true;
    }
    return strings.TryAssignString(variable, saved);
  }

  // Every parameter gets its saved value back.
  void Unbind(bool may_raise) {
    for (uint16_t i = 0; i < count_; ++i) {
      if (Type(i) == TypeCode::kString) {
        RestoreString(i, may_raise);
      } else {
        SwapNumber(i);
      }
    }
  }

 private:
  Memory& memory() const { return interpreter_.memory(); }
  uint16_t segment() const { return interpreter_.stack().segment(); }

  Interpreter& interpreter_;
  uint16_t base_;
  uint16_t count_;
};

// Unbinds the parameters when the function's expression fails, so an error leaves every
// variable as it was before the call.
class BindingGuard {
 public:
  explicit BindingGuard(ParameterFrame& frame) : frame_(frame) {}
  ~BindingGuard() {
    if (armed_) frame_.Unbind(false);
  }
  BindingGuard(const BindingGuard&) = delete;
  BindingGuard& operator=(const BindingGuard&) = delete;
  void Release() { armed_ = false; }

 private:
  ParameterFrame& frame_;
  bool armed_ = true;
};

// Reads the routine digit right after USR (an integer constant); none means 0.
int ReadUsrDigit(TextScanner& text) {
  if (text.PeekRaw() != token::kIntegerConstant) return 0;
  text.NextRaw();
  const uint16_t digit = text.WordAt(text.position());
  text.set_position(static_cast<uint16_t>(text.position() + 2));
  if (digit >= kUsrRoutines) Raise(ErrorCode::kSyntaxError);
  return digit;
}

uint16_t UsrEntry(int digit) {
  return static_cast<uint16_t>(vs::kUsrTable + vs::kUsrEntryBytes * digit);
}

// Evaluates the arguments of a call into the records and binds them; returns the definition
// text position of its ")".
uint16_t BindArguments(Evaluator& evaluator, ParameterFrame& frame, uint16_t definition) {
  Interpreter& interpreter = evaluator.interpreter();
  TextScanner& text = interpreter.text();
  Variables& variables = interpreter.variables();
  StringSpace& strings = interpreter.strings();
  Memory& memory = interpreter.memory();
  text.Expect('(');
  uint16_t cursor = definition;
  for (uint16_t i = 0; i < frame.count(); ++i) {
    // The parameter variable, named again by the definition.
    const uint16_t call_site = text.position();
    text.set_position(cursor);
    text.SkipBlanks();
    const VariableRef parameter = variables.FindForReading();
    if (!parameter.exists()) Raise(ErrorCode::kIllegalFunctionCall);
    text.Accept(',');
    cursor = text.position();
    text.set_position(call_site);

    const TypeCode type = parameter.value_type();
    frame.SetByte(i, kRecordType, static_cast<uint8_t>(type));
    frame.SetWord(i, kRecordSegment, parameter.segment);
    frame.SetWord(i, kRecordOffset, parameter.offset);
    if (type == TypeCode::kString) {
      const uint8_t length = evaluator.EvaluateConcatenation();  // stays in the temporary area
      frame.SetByte(i, kRecordValue, length);
      frame.SetByte(i, kRecordValue + 1, 0);
      frame.SetWord(i, kRecordValue + 2, evaluator.string_result().offset);
    } else {
      ValueArea area;
      area.Write(ConvertNumber(evaluator.EvaluateNumber(), type));
      for (uint16_t b = 0; b < ValueArea::SizeOf(type); ++b) {
        frame.SetByte(i, static_cast<uint16_t>(kRecordValue + b), area.ValueBytes(type)[b]);
      }
    }
    text.Expect(i + 1 < frame.count() ? ',' : ')');
  }

  // The old strings are copied to the temporary top, so they need room there.
  uint32_t copies = 0;
  for (uint16_t i = 0; i < frame.count(); ++i) {
    if (frame.Type(i) == TypeCode::kString) copies += frame.Variable(i).length();
  }
  VariableSegmentHeader header = variables.header();
  if (header.TemporaryTop() + copies > header.Limit()) {
    strings.CompactStrings();
    if (header.TemporaryTop() + copies > header.Limit()) Raise(ErrorCode::kOutOfMemory);
  }

  for (uint16_t i = 0; i < frame.count(); ++i) {
    if (frame.Type(i) != TypeCode::kString) {
      frame.SwapNumber(i);
      continue;
    }
    StringDescriptor variable = frame.Variable(i);
    uint8_t length = variable.length();
    uint8_t location = variable.location();
    uint16_t old_text = variable.text();
    if (length != 0 && location == 0 && old_text > header.Limit()) {
      const uint16_t copy = header.TemporaryTop();
      memory.StoreMove(header.segment(), copy, old_text, length);
      header.SetTemporaryTop(static_cast<uint16_t>(copy + length));
      strings.FreeString(variable);
      old_text = copy;
    }
    variable.Set(frame.Byte(i, kRecordValue), 0, frame.Word(i, kRecordValue + 2));
    frame.SetByte(i, kRecordValue, length);
    frame.SetByte(i, kRecordValue + 1, location);
    frame.SetWord(i, kRecordValue + 2, old_text);
  }
  return cursor;
}

// The whole FN call; a string result is left at the temporary top of the call.
uint8_t CallUserFunction(Evaluator& evaluator, bool want_string) {
  Interpreter& interpreter = evaluator.interpreter();
  TextScanner& text = interpreter.text();
  MachineStack& stack = interpreter.stack();
  Memory& memory = interpreter.memory();
  StringSpace& strings = interpreter.strings();

  const VariableRef function = interpreter.variables().FindFunction();
  const bool string_function = function.value_type() == TypeCode::kString;
  if (string_function != want_string) Raise(ErrorCode::kTypeMismatch);
  const uint16_t count = memory.Read16(function.segment, function.offset);
  const uint16_t definition =
      memory.Read16(function.segment, static_cast<uint16_t>(function.offset + 2));
  const uint16_t temporary_top = strings.TemporaryTop();

  StackCharge header(stack, kFrameHeaderBytes, kFrameHeaderBytes);
  memory.Store16(stack.segment(), static_cast<uint16_t>(stack.pointer() + 4), temporary_top);
  memory.Store8(stack.segment(), static_cast<uint16_t>(stack.pointer() + 3), function.type);
  memory.Store8(stack.segment(), static_cast<uint16_t>(stack.pointer() + 2),
                static_cast<uint8_t>(count));
  memory.Store16(stack.segment(), stack.pointer(), definition);

  uint16_t body = definition;
  uint16_t call_site;
  ParameterFrame frame(interpreter, stack.pointer(), count);
  if (count == 0) {
    call_site = text.position();
  } else {
    stack.Check(static_cast<uint16_t>(kParameterStackCheck * count));
    StackCharge records(stack, 0, static_cast<uint16_t>(kParameterRecordBytes * count));
    const uint16_t close = BindArguments(evaluator, frame, definition);
    call_site = text.position();
    text.set_position(close);
    text.Expect(')');
    text.Expect('=');
    body = text.position();
    BindingGuard guard(frame);
    text.set_position(body);
    TypeCode result_type = TypeCode::kString;
    if (string_function) {
      evaluator.EvaluateString();
    } else {
      result_type = function.value_type();
      evaluator.accumulator().Set(ConvertNumber(evaluator.EvaluateNumber(), result_type));
    }
    text.RequireEndOfStatement();
    // The result lies above the temporary top; keep it there while the old strings go back.
    const StringResult result = evaluator.string_result();
    if (string_function)
      strings.SetTemporaryTop(static_cast<uint16_t>(result.offset + result.length));
    guard.Release();
    frame.Unbind(true);
    text.set_position(call_site);
    strings.SetTemporaryTop(temporary_top);
    if (!string_function) return 0;
    memory.StoreMove(result.segment, temporary_top, result.offset, result.length);
    evaluator.string_result() = StringResult{result.length, temporary_top, result.segment};
    return static_cast<uint8_t>(result.length);
  }

  text.set_position(body);
  if (string_function) {
    evaluator.EvaluateString();
  } else {
    evaluator.accumulator().Set(ConvertNumber(evaluator.EvaluateNumber(), function.value_type()));
  }
  text.RequireEndOfStatement();
  text.set_position(call_site);
  strings.SetTemporaryTop(temporary_top);
  if (!string_function) return 0;
  const StringResult result = evaluator.string_result();
  memory.StoreMove(result.segment, temporary_top, result.offset, result.length);
  evaluator.string_result() = StringResult{result.length, temporary_top, result.segment};
  return static_cast<uint8_t>(result.length);
}

// The USR call up to the routine, which cannot run: this machine executes no machine code.
uint8_t CallUsr(Evaluator& evaluator, bool want_string) {
  Interpreter& interpreter = evaluator.interpreter();
  TextScanner& text = interpreter.text();
  const int digit = ReadUsrDigit(text);
  const uint8_t type = interpreter.variables().header().Byte(UsrEntry(digit));
  if (type == 0) Raise(ErrorCode::kUndefinedUserFunction);
  const bool string_routine = type == static_cast<uint8_t>(TypeCode::kString);
  if (string_routine != want_string) Raise(ErrorCode::kTypeMismatch);
  text.Expect('(');
  if (string_routine) {
    evaluator.EvaluateConcatenation();
  } else {
    evaluator.accumulator().Set(
        ConvertNumber(evaluator.EvaluateNumber(), static_cast<TypeCode>(type)));
  }
  text.Expect(')');
  Raise(ErrorCode::kIllegalFunctionCall);
}

// DEF FN name [( parameters )] = expression
void DefineFunction(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  Variables& variables = interpreter.variables();
  const VariableRef function = variables.FindOrCreateFunction();
  if (interpreter.execution().IsDirectMode()) Raise(ErrorCode::kIllegalDirect);
  uint16_t count = 0;
  uint16_t position = 0;
  if (text.Accept('(')) {
    position = text.position();
    do {
      text.SkipBlanks();
      variables.FindOrCreate();
      ++count;
    } while (text.Accept(','));
    text.Expect(')');
  }
  text.Expect('=');
  if (count == 0) position = text.position();
  Memory& memory = interpreter.memory();
  memory.Write16(function.segment, function.offset, count);
  memory.Write16(function.segment, static_cast<uint16_t>(function.offset + 2), position);
  // The expression is not looked at until a call: step over it item by item.
  while (!text.AtEndOfStatement()) {
    const uint16_t length = TextItemLength(interpreter, text.position());
    text.set_position(static_cast<uint16_t>(text.position() + (length != 0 ? length : 1)));
  }
}

// DEF USR [digit] ( sample ) = offset
void DefineUsr(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  Evaluator& evaluator = interpreter.evaluator();
  const int digit = ReadUsrDigit(text);
  text.Expect('(');
  const TypeCode type = evaluator.EvaluateAny();
  text.Expect(')');
  text.Expect('=');
  const int16_t offset = evaluator.EvaluateInteger();
  VariableSegmentHeader header = interpreter.variables().header();
  header.SetByte(UsrEntry(digit), static_cast<uint8_t>(type));
  header.SetByte(static_cast<uint16_t>(UsrEntry(digit) + 1), 0);
  header.SetWord(static_cast<uint16_t>(UsrEntry(digit) + 2), static_cast<uint16_t>(offset));
  text.RequireEndOfStatement();
}

// DEF SEG [= segment]
void DefineSegment(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  WorkArea& work_area = interpreter.work_area();
  uint16_t segment = work_area.Word(work_area::kDefaultDefSeg);
  if (text.Accept('=')) segment = interpreter.evaluator().EvaluateWord();
  text.RequireEndOfStatement();
  work_area.SetWord(work_area::kDefSegSegment, segment);
}

}  // namespace

void CallNumericUserFunction(Evaluator& evaluator) { CallUserFunction(evaluator, false); }
uint8_t CallStringUserFunction(Evaluator& evaluator) { return CallUserFunction(evaluator, true); }
void CallNumericUsr(Evaluator& evaluator) { CallUsr(evaluator, false); }
uint8_t CallStringUsr(Evaluator& evaluator) { return CallUsr(evaluator, true); }

uint8_t UsrTypeAt(Interpreter& interpreter, uint16_t position) {
  const TextScanner& text = interpreter.text();
  uint16_t digit = 0;
  if (text.ByteAt(position) == token::kIntegerConstant) {
    digit = text.WordAt(static_cast<uint16_t>(position + 1));
    if (digit >= kUsrRoutines) return 0;
  }
  return interpreter.variables().header().Byte(UsrEntry(digit));
}

void DefStatement(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  if (text.Next() != token::kFunctionPrefix) Raise(ErrorCode::kSyntaxError);
  switch (text.NextRaw()) {
    case token::fn::kFn:
      DefineFunction(interpreter);
      break;
    case token::fn::kUsr:
      DefineUsr(interpreter);
      break;
    case token::fn::kSeg:
      DefineSegment(interpreter);
      break;
    default:
      Raise(ErrorCode::kSyntaxError);
  }
}

}  // namespace basic
