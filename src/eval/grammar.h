// What the evaluator and the compiled expressions share, so that both read one grammar: the
// binary operators' levels and results, the stack charges of an evaluation, operand constants.
#pragma once

#include <array>
#include <cstdint>

#include "core/tokens.h"
#include "numeric/conversion.h"
#include "numeric/number.h"

namespace basic::grammar {

// The binary levels: 1 to 5 logical (loosest), then the relations and the arithmetic levels.
constexpr int kTightestLogicalLevel = 5;
constexpr int kRelationalLevel = 7;
constexpr int kAdditiveLevel = 8;
constexpr int kModuloLevel = 9;
constexpr int kIntegerDivisionLevel = 10;
constexpr int kMultiplicativeLevel = 11;

// The precedence of every binary operator byte, 0 for any other byte: 1 (EQV, loosest) to 5
// (AND), 7 for the relation characters, 8 to 11 for the arithmetic operators.
constexpr std::array<uint8_t, 256> kBinaryLevels = [] {
  std::array<uint8_t, 256> levels{};
  levels[token::kEqv] = 1;
  levels[token::kImp] = 2;
  levels[token::kXor] = 3;
  levels[token::kOr] = 4;
  levels[token::kAnd] = kTightestLogicalLevel;
  levels['<'] = levels['='] = levels['>'] = kRelationalLevel;
  levels['+'] = levels['-'] = kAdditiveLevel;
  levels[token::kMod] = kModuloLevel;
  levels['\\'] = kIntegerDivisionLevel;
  levels['*'] = levels['/'] = kMultiplicativeLevel;
  return levels;
}();

// The tightest level of the operator family `level` belongs to: after a logical operator only
// logical operators follow at the same place, after a relation only relations and logical ones.
constexpr int FamilyTop(int level) {
  if (level < kRelationalLevel) return kTightestLogicalLevel;
  return level == kRelationalLevel ? kRelationalLevel : kMultiplicativeLevel;
}

constexpr uint8_t kLess = 1;
constexpr uint8_t kEqual = 2;
constexpr uint8_t kGreater = 4;

// Blanks count among the prefix signs of an operand.
constexpr bool IsPrefixSign(uint8_t byte) { return byte == '+' || byte == '-' || byte == ' '; }

constexpr uint8_t RelationBit(uint8_t byte) {
  switch (byte) {
    case '<':
      return kLess;
    case '=':
      return kEqual;
    case '>':
      return kGreater;
    default:
      return 0;
  }
}

constexpr bool RelationHolds(uint8_t relation, int comparison) {
  if (comparison < 0) return (relation & kLess) != 0;
  if (comparison > 0) return (relation & kGreater) != 0;
  return (relation & kEqual) != 0;
}

constexpr int16_t LogicalResult(uint8_t op, int16_t left, int16_t right) {
  switch (op) {
    case token::kEqv:
      return static_cast<int16_t>(~(left ^ right));
    case token::kImp:
      return static_cast<int16_t>(~left | right);
    case token::kXor:
      return static_cast<int16_t>(left ^ right);
    case token::kOr:
      return static_cast<int16_t>(left | right);
    default:
      return static_cast<int16_t>(left & right);
  }
}

// Every evaluation takes its frame (return, unwind point, level-7 count) and then demands 60
// bytes to spare; a parenthesis level takes 44 bytes more, 50 per nesting level in all. A
// subscript list demands 52 and takes 22; each subscript pushes its count after a check of 2.
constexpr uint16_t kEvaluationCheck = 60;
constexpr uint16_t kEvaluationFrame = 6;
constexpr uint16_t kParenthesisBytes = 44;
constexpr uint16_t kSubscriptStackCheck = 52;
constexpr uint16_t kSubscriptStackBytes = 22;

// Numeric constants 32768..65535 in program text (decimal constants and line numbers) become
// singles of the same value.
inline Number UnsignedConstant(uint16_t word) {
  if (word < 0x8000) return Number::Of(static_cast<int16_t>(word));
  return Number::Of(SingleFromUnsignedWord(word));
}

}  // namespace basic::grammar
