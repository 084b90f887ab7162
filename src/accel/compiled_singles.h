// The steps of compiled singles chains over the variable segment's bytes in the image, the
// stores every run there ends with, the singles pair (K=K+1, IF K<1000) and a float function
// of a single (C=SIN(K)) or its power (A=K^2) whole: inline, so that the evaluator's entries
// run them in their frame. The arithmetic notes its failures (numeric/failure.h): a runner
// that meets one writes nothing and gives the expression back to the evaluator.
#pragma once

#include <cstdint>
#include <cstring>

#include "accel/compiled_expression.h"
#include "core/tokens.h"
#include "eval/grammar.h"
#include "eval/variable_segment.h"
#include "numeric/conversion.h"
#include "numeric/exponential.h"
#include "numeric/failure.h"
#include "numeric/number.h"
#include "numeric/single_arithmetic.h"
#include "numeric/square_root.h"
#include "numeric/trigonometry.h"
#include "numeric/whole_increment.h"

namespace basic {

// The single a step of a singles chain names: a constant, or a variable straight from the
// segment bytes. A unary minus on a single flips its sign bit.
[[gnu::always_inline]] inline Single LoadSingle(const uint8_t* variables,
                                                const ExpressionStep& step) {
  uint32_t bits;
  if (step.operand == ExpressionOperand::kConstant) {
    bits = static_cast<uint32_t>(step.value.bits);
  } else {
    std::memcpy(&bits, variables + step.offset, sizeof bits);
  }
  return Single{step.negated ? bits ^ Single::kSignBit : bits};
}

// One operation of a singles chain; `relation` holds a comparison's relation bits.
template <ExpressionOp kOp>
[[gnu::always_inline]] inline Number ApplySingles(uint8_t relation, Single left, Single right,
                                                  NoteFailure fail) {
  if constexpr (kOp == ExpressionOp::kAddSingles) {
    // A whole number plus exactly 1.0 (K=K+1): the exact sum on the host integers.
    uint32_t sum;
    if (right.bits == kSingleOneBits && IncrementWholeSingle(left.bits, sum)) [[likely]] {
      return Number::Of(Single{sum});
    }
    return Number::Of(SingleAdd(left, right, fail));
  } else if constexpr (kOp == ExpressionOp::kMultiplySingles) {
    return Number::Of(SingleMultiply(left, right, fail));
  } else if constexpr (kOp == ExpressionOp::kDivideSingles) {
    return Number::Of(SingleDivide(left, right, fail));
  } else {
    static_assert(kOp == ExpressionOp::kCompareSingles);
    const bool holds = grammar::RelationHolds(relation, SingleCompare(left, right));
    return Number::Of(holds ? int16_t{-1} : int16_t{0});
  }
}

// Writes the first `count` bytes of `image` (padded to whole words of 8) at `target`,
// leaving the bytes after them as they are. A one-letter name is four bytes, one store.
[[gnu::always_inline]] inline void WritePrefix(uint8_t* target, const uint8_t* image, int count) {
  if (count == 4) [[likely]] {
    std::memcpy(target, image, 4);
    return;
  }
  for (int at = 0; at < count; at += 8) {
    const int bytes = count - at < 8 ? count - at : 8;
    const uint64_t mask = bytes == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * bytes)) - 1;
    uint64_t old_bits;
    uint64_t new_bits;
    std::memcpy(&old_bits, target + at, sizeof old_bits);
    std::memcpy(&new_bits, image + at, sizeof new_bits);
    new_bits = (old_bits & ~mask) | (new_bits & mask);
    std::memcpy(target + at, &new_bits, sizeof new_bits);
  }
}

// A value's bytes at `target` in the host image (the bits are the stored bytes).
[[gnu::always_inline]] inline void StoreValue(uint8_t* target, Number value) {
  switch (value.type) {
    case TypeCode::kInteger: {
      const uint16_t bits = static_cast<uint16_t>(value.bits);
      std::memcpy(target, &bits, sizeof bits);
      break;
    }
    case TypeCode::kSingle: {
      const uint32_t bits = static_cast<uint32_t>(value.bits);
      std::memcpy(target, &bits, sizeof bits);
      break;
    }
    default:
      std::memcpy(target, &value.bits, sizeof value.bits);
      break;
  }
}

// What a run over the segment in the image leaves there once it succeeded: an assignment's
// value, already of the variable's type, the name buffer and the lookup mode.
[[gnu::always_inline]] inline void WriteInSegment(uint8_t* variables,
                                                  const CompiledExpression& compiled,
                                                  Number stored) {
  namespace vs = variable_segment;
  if (compiled.assignment) StoreValue(variables + compiled.target, stored);
  WritePrefix(variables + vs::kNameLetter, compiled.name_image, compiled.name_bytes);
  if (compiled.sets_lookup_mode) variables[vs::kLookupMode] = compiled.lookup_mode;
}

// A kSinglesPair form run over the segment's bytes at `variables`, with what it writes there
// when `write_lookups`; a result of type kNotRun, with nothing written, when the arithmetic
// fails (overflow), so that the evaluator meets the failure itself.
[[gnu::always_inline]] inline Number RunSinglesPair(uint8_t* variables,
                                                    const CompiledExpression& compiled,
                                                    bool write_lookups) {
  const ExpressionStep& operation = compiled.steps[1];
  bool failed = false;
  const NoteFailure fail(failed);
  const Single left = LoadSingle(variables, compiled.steps[0]);
  const Single right = LoadSingle(variables, operation);
  Number result;
  switch (operation.op) {
    case ExpressionOp::kAddSingles:
      result = ApplySingles<ExpressionOp::kAddSingles>(operation.count, left, right, fail);
      break;
    case ExpressionOp::kMultiplySingles:
      result = ApplySingles<ExpressionOp::kMultiplySingles>(operation.count, left, right, fail);
      break;
    default:  // kCompareSingles
      result = ApplySingles<ExpressionOp::kCompareSingles>(operation.count, left, right, fail);
      break;
  }
  if (failed) [[unlikely]]
    return Number{kNotRun, 0};
  if (write_lookups) WriteInSegment(variables, compiled, result);
  return result;
}

// A kSinglesPair comparison (K<1000) run over the segment's bytes at `variables`: whether it
// holds, with what the form writes there. A comparison of singles cannot fail.
[[gnu::always_inline]] inline bool RunSinglesComparison(uint8_t* variables,
                                                        const CompiledExpression& compiled) {
  const ExpressionStep& operation = compiled.steps[1];
  const bool holds = grammar::RelationHolds(
      operation.count,
      SingleCompare(LoadSingle(variables, compiled.steps[0]), LoadSingle(variables, operation)));
  WriteInSegment(variables, compiled, Number::Of(holds ? int16_t{-1} : int16_t{0}));
  return holds;
}

// A kSingleFunction form (B=LOG(K), C=SIN(K)) run over the segment's bytes at `variables`:
// the single routine the function's number entry takes for a single, then what the form
// writes there when `write_lookups`; kNotRun, with nothing written, when the routine fails.
[[gnu::always_inline]] inline Number RunSingleFunction(uint8_t* variables,
                                                       const CompiledExpression& compiled,
                                                       bool write_lookups) {
  const Single x = LoadSingle(variables, compiled.steps[0]);
  // SIN and LOG by plain tests ahead of the table jump: forms of both in one loop take
  // turns, which an indirect jump foresees worse than the two branches. The routines hand a
  // failure back in the result, so that the frame this runs in keeps no flag.
  const uint8_t function = compiled.steps[1].count;
  Number result;
  if (function == token::fn::kSin) {
    result = SingleSinNoted(x);
  } else if (function == token::fn::kLog) {
    result = SingleLogNoted(x);
  } else {
    switch (function) {
      case token::fn::kCos:
        result = SingleCosNoted(x);
        break;
      case token::fn::kTan:
        result = SingleTanNoted(x);
        break;
      case token::fn::kAtn:
        result = SingleAtnNoted(x);
        break;
      case token::fn::kExp:
        result = SingleExpNoted(x);
        break;
      default:  // kSqr
        result = SingleSqrNoted(x);
        break;
    }
  }
  if (result.type == kFailedNumber) [[unlikely]]
    return Number{kNotRun, 0};
  if (write_lookups) WriteInSegment(variables, compiled, result);
  return result;
}

// A kSinglePower form (A=K^2) run over the segment's bytes at `variables`: the ^ operator's
// routine, then what the form writes there when `write_lookups`, its value stored as a single
// (a power of a single by an integer or a single is a single, or the integer 0 or 1 for a zero
// base or exponent); kNotRun, with nothing written, when it fails.
[[gnu::always_inline]] inline Number RunSinglePower(uint8_t* variables,
                                                    const CompiledExpression& compiled,
                                                    bool write_lookups) {
  const ExpressionStep& exponent_step = compiled.steps[1];
  Number exponent = exponent_step.value;
  if (exponent_step.operand != ExpressionOperand::kConstant) {
    if (exponent.type == TypeCode::kInteger) {
      uint16_t bits;
      std::memcpy(&bits, variables + exponent_step.offset, sizeof bits);
      exponent = Number::Of(static_cast<int16_t>(bits));
    } else {
      uint32_t bits;
      std::memcpy(&bits, variables + exponent_step.offset, sizeof bits);
      exponent = Number::Of(Single{bits});
    }
  }
  const Number result =
      NumberPowerNoted(Number::Of(LoadSingle(variables, compiled.steps[0])), exponent);
  if (result.type == kFailedNumber) [[unlikely]]
    return Number{kNotRun, 0};
  if (write_lookups) {
    WriteInSegment(variables, compiled,
                   result.type == TypeCode::kInteger
                       ? Number::Of(SingleFromInteger(result.AsInteger()))
                       : result);
  }
  return result;
}

}  // namespace basic
