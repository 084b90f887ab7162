// The evaluator's value registers: the Accumulator and the StringResult, and the value area
// that lays out a value's bytes end-aligned below their type, with the GuardByte under them:
//
//   area index:  0       1  2  3  4  5  6  7  8
//              +-------+--+--+--+--+--+--+--+--+
//              | guard |        value          |
//              +-------+--+--+--+--+--+--+--+--+
//   integer:                            lo hi       (indices 7..8)
//   single:                       m0 m1 m2 e        (indices 5..8)
//   double:            m0 m1 m2 m3 m4 m5 m6 e       (indices 1..8)
//
// Because values end at the same byte, the last byte is always an integer's high byte or a
// float's exponent, and a single widens to a double by clearing the four bytes below it.
#pragma once

#include <array>
#include <cstdint>

#include "core/machine_stack.h"
#include "numeric/number.h"

namespace basic {

// The 8-byte value area with its GuardByte.
class ValueArea {
 public:
  static constexpr int kValueBytes = 8;

  // The value bytes of a value of `type` (2, 4 or 8 bytes), lowest first.
  uint8_t* ValueBytes(TypeCode type) { return area_.data() + 1 + kValueBytes - SizeOf(type); }
  const uint8_t* ValueBytes(TypeCode type) const {
    return area_.data() + 1 + kValueBytes - SizeOf(type);
  }
  uint8_t& GuardByte() { return area_[0]; }

  // Reads the end-aligned bytes as a value of `type` (inline: every operand passes here).
  Number Read(TypeCode type) const {
    const uint8_t* bytes = ValueBytes(type);
    switch (type) {
      case TypeCode::kInteger:
        return Number::Of(static_cast<int16_t>(bytes[0] | bytes[1] << 8));
      case TypeCode::kSingle:
        return Number::Of(Single::FromBytes(bytes));
      case TypeCode::kDouble:
        return Number::Of(Double::FromBytes(bytes));
      default:
        return Number{};
    }
  }
  // Writes `value` end-aligned; the bytes below it are left as they were.
  void Write(Number value) {
    uint8_t* bytes = ValueBytes(value.type);
    switch (value.type) {
      case TypeCode::kInteger:
        bytes[0] = static_cast<uint8_t>(value.bits);
        bytes[1] = static_cast<uint8_t>(value.bits >> 8);
        break;
      case TypeCode::kSingle:
        value.AsSingle().ToBytes(bytes);
        break;
      case TypeCode::kDouble:
        value.AsDouble().ToBytes(bytes);
        break;
      default:
        break;
    }
  }

  static constexpr uint8_t SizeOf(TypeCode type) {
    return type == TypeCode::kString ? 4 : static_cast<uint8_t>(type);
  }

 private:
  std::array<uint8_t, 1 + kValueBytes> area_{};
};

// The numeric result register: a number and the TypeCode that says how to read it. With type
// 3 the value plays no part; the string is described by the StringResult.
class Accumulator {
 public:
  TypeCode type() const { return value_.type; }
  bool IsString() const { return value_.type == TypeCode::kString; }
  // The value as a tagged number; only meaningful for a numeric type.
  Number value() const { return value_; }
  void Set(Number value) { value_ = value; }
  // Store integer result.
  void SetInteger(int16_t value) { Set(Number::Of(value)); }
  void SetString() { value_.type = TypeCode::kString; }

  // Pushes the value bytes as wide as the type, then the type byte (the evaluation level has
  // already checked the room). The bytes land exactly as pushed one by one from the top byte
  // down; they go as words, since every operator pushes its left operand.
  void Push(MachineStack& stack) const {
    const uint64_t bits = value_.bits;
    switch (ValueArea::SizeOf(value_.type)) {
      case 2:
        stack.Push16(static_cast<uint16_t>(bits));
        break;
      case 4:
        stack.Push16(static_cast<uint16_t>(bits >> 16));
        stack.Push16(static_cast<uint16_t>(bits));
        break;
      default:
        for (int shift = 48; shift >= 0; shift -= 16) stack.Push16(static_cast<uint16_t>(bits >> shift));
        break;
    }
    stack.Push8(static_cast<uint8_t>(value_.type));
  }

 private:
  Number value_{};
};

// The string produced by the last string evaluation: it normally lies in released temporary
// space, so a caller consumes or copies it before evaluating another string.
struct StringResult {
  uint16_t length = 0;
  uint16_t offset = 0;
  uint16_t segment = 0;
};

}  // namespace basic
