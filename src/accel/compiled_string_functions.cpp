// Running the string functions of compiled numeric expressions: each string operand is read
// where the evaluator would copy it from, its copy noted at the place the evaluator would put
// it, and the function applied to the bytes, as the handlers do.
#include "accel/compiled_string_functions.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "accel/compiled_expression.h"
#include "core/interpreter.h"
#include "core/tokens.h"
#include "eval/variable_segment.h"
#include "numeric/conversion.h"
#include "numeric/scan_number.h"

namespace basic {

namespace {

namespace vs = variable_segment;

// Notes the copy of `argument` to offset `to` of the variable segment and finds its bytes, which
// stay as they are until the copies are made; false when the room is short (the evaluator would
// compact the string space or raise) or the source lies where the temporary strings go (only a
// POKE puts it there).
bool CopyArgument(StringFunctionPlan& plan, const StringArgument& argument, uint16_t to,
                  const uint8_t*& bytes, uint8_t& length) {
  uint32_t from;
  if (argument.kind == StringArgument::Kind::kLiteral) {
    length = argument.length;
    from = Memory::Linear(plan.text_segment, argument.at);
  } else {
    // A descriptor at the very end of the segment wraps: left to the evaluator.
    if (argument.at > 0xFFFC) return false;
    const uint8_t* const descriptor = plan.variables + argument.at;
    length = descriptor[0];
    from = Memory::Linear(descriptor[1] == 0 ? plan.segment : plan.text_segment,
                          SegmentView::LoadWord(descriptor + 2));
  }
  if (uint32_t{to} + length > plan.limit) return false;
  const uint32_t base = uint32_t{plan.segment} << 4;
  if (length != 0 && (from + length > Memory::kSize ||
                      (from + length > base + plan.variable_end && from < base + plan.limit))) {
    return false;
  }
  if (plan.copy_count == StringFunctionPlan::kMaxCopies) return false;
  plan.copies[plan.copy_count++] = StringFunctionPlan::Copy{from, to, length};
  bytes = plan.image + from;
  return true;
}

// INSTR's search from position `start` (1-based), as the handler searches its copies.
int16_t Search(const uint8_t* s, uint8_t s_length, const uint8_t* p, uint8_t p_length,
               uint16_t start) {
  if (p_length == 0) return static_cast<int16_t>(start);
  if (s_length == 0 || start > s_length || p_length > s_length - start + 1) return 0;
  const uint8_t* const end = s + s_length;
  const uint8_t* const at = std::search(s + start - 1, end, p, p + p_length);
  return at == end ? int16_t{0} : static_cast<int16_t>(at - s + 1);
}

}  // namespace

bool IsCompiledStringFunction(uint8_t function) {
  return function == token::fn::kLen || function == token::fn::kAsc ||
         function == token::fn::kVal || function == token::fn::kInstr;
}

bool BeginStringFunctions(Interpreter& interpreter, StringFunctionPlan& plan) {
  Memory& memory = interpreter.memory();
  const WorkArea& work_area = interpreter.work_area();
  const uint16_t segment = work_area.VariableSegment();
  uint8_t* const variables = memory.SegmentBase(segment);
  if (variables == nullptr) return false;
  size_t available = 0;
  plan.image = memory.Span(0, &available);
  plan.variables = variables;
  plan.segment = segment;
  plan.text_segment = work_area.segment();
  plan.top = SegmentView::LoadWord(variables + vs::kTemporaryTop);
  plan.limit = SegmentView::LoadWord(variables + vs::kLimit);
  plan.variable_end = SegmentView::LoadWord(variables + vs::kVariableEnd);
  plan.copy_count = 0;
  // The temporary strings go where the evaluator's own would: between the end of the variables
  // and the limit, in a segment above the program text.
  return plan.variable_end >= vs::kVariableArea && plan.top >= plan.variable_end &&
         uint32_t{segment} * 16 >= uint32_t{work_area.segment()} * 16 + work_area.TextEnd();
}

bool RunStringFunction(StringFunctionPlan& plan, const CompiledExpression& compiled,
                       const ExpressionStep& step, Number start, Number& result, NoteFailure fail) {
  const StringArgument* const arguments = compiled.string_arguments + step.offset;
  const uint8_t* s = nullptr;
  uint8_t s_length = 0;
  // The string argument lands at the temporary top, which every evaluation and INSTR put back
  // where they found it.
  if (step.count != token::fn::kInstr) {
    if (!CopyArgument(plan, arguments[0], plan.top, s, s_length)) return false;
    switch (step.count) {
      case token::fn::kLen:
        result = Number::Of(static_cast<int16_t>(s_length));
        return true;
      case token::fn::kAsc:
        if (s_length == 0) return false;
        result = Number::Of(int16_t{s[0]});
        return true;
      default:  // kVal
        if (!ScanShortWhole(s, s_length, result)) {
          result = ScanNumber(std::span<const uint8_t>(s, s_length), fail).value;
        }
        return true;
    }
  }
  // INSTR([n,] s, p): n as a byte (0 taken as 1); s read once more as a concatenation over the
  // copy its first reading left (the same bytes at the same place), then p after it.
  uint16_t first = 1;
  if (step.operand == ExpressionOperand::kStack) {
    const int16_t n = ToInteger(start, fail);
    if (n < 0 || n > 255) return false;
    if (n != 0) first = static_cast<uint16_t>(n);
  }
  const uint8_t* p = nullptr;
  uint8_t p_length = 0;
  if (!CopyArgument(plan, arguments[0], plan.top, s, s_length) ||
      !CopyArgument(plan, arguments[1], static_cast<uint16_t>(plan.top + s_length), p, p_length)) {
    return false;
  }
  result = Number::Of(Search(s, s_length, p, p_length, first));
  return true;
}

void PerformStringCopies(const StringFunctionPlan& plan) {
  for (int i = 0; i < plan.copy_count; ++i) {
    const StringFunctionPlan::Copy& copy = plan.copies[i];
    std::memcpy(plan.variables + copy.to, plan.image + copy.from, copy.length);
  }
}

}  // namespace basic
