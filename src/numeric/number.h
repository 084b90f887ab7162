// The numeric value types: 16-bit integers and the interpreter's own binary floating-point
// format (not IEEE 754) in single and double precision, plus a small tagged Number.
#pragma once

#include <cstdint>

namespace basic {

// The type of a value. The numeric codes equal the value's size in bytes, and their order
// (2 < 4 < 8) is the promotion order. kUnsignedWord is never the type of a value: it only
// asks a conversion for a 16-bit address, port or count.
enum class TypeCode : uint8_t {
  kInteger = 2,
  kString = 3,
  kSingle = 4,
  kUnsignedWord = 6,
  kDouble = 8,
};

// Floating-point layout, lowest byte first (a double has three more mantissa bytes below):
//
//   byte:   0          1           2              3
//         +----------+-----------+--------------+----------+
//         | m 7..0   | m 15..8   | S | m 22..16 | exponent |
//         +----------+-----------+--------------+----------+
//
// The value is (-1)^S x 0.1m...m (binary) x 2^(exponent - 128). The leading mantissa bit is
// always 1 and is not stored: the sign sits in its place. An exponent byte of 0 means zero,
// whatever the other bytes hold. `bits` read as a little-endian integer are exactly these
// bytes, so the exponent is bits >> 24 (single) or bits >> 56 (double).
struct Single {
  uint32_t bits = 0;

  static constexpr uint32_t kSignBit = 0x00800000;
  static constexpr uint32_t kMantissaMask = 0x007FFFFF;
  static constexpr uint32_t kLeadingBit = 0x00800000;  // the implied bit, made explicit

  static constexpr Single Of(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
    return Single{uint32_t{b0} | uint32_t{b1} << 8 | uint32_t{b2} << 16 | uint32_t{b3} << 24};
  }
  static constexpr Single FromBytes(const uint8_t* bytes) {
    return Of(bytes[0], bytes[1], bytes[2], bytes[3]);
  }
  constexpr void ToBytes(uint8_t* bytes) const {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
  }

  constexpr uint8_t exponent() const { return static_cast<uint8_t>(bits >> 24); }
  constexpr bool negative() const { return (bits & kSignBit) != 0; }
  constexpr bool IsZero() const { return exponent() == 0; }
  // The 24 mantissa bits with the leading bit made explicit.
  constexpr uint32_t mantissa() const { return (bits & kMantissaMask) | kLeadingBit; }

  friend constexpr bool operator==(Single a, Single b) { return a.bits == b.bits; }
};

struct Double {
  uint64_t bits = 0;

  static constexpr uint64_t kSignBit = uint64_t{1} << 55;
  static constexpr uint64_t kMantissaMask = kSignBit - 1;
  static constexpr uint64_t kLeadingBit = kSignBit;

  static constexpr Double Of(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5,
                             uint8_t b6, uint8_t b7) {
    const uint8_t bytes[8] = {b0, b1, b2, b3, b4, b5, b6, b7};
    return FromBytes(bytes);
  }
  static constexpr Double FromBytes(const uint8_t* bytes) {
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = bits << 8 | bytes[i];
    return Double{bits};
  }
  constexpr void ToBytes(uint8_t* bytes) const {
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
  }

  constexpr uint8_t exponent() const { return static_cast<uint8_t>(bits >> 56); }
  constexpr bool negative() const { return (bits & kSignBit) != 0; }
  constexpr bool IsZero() const { return exponent() == 0; }
  // The 56 mantissa bits with the leading bit made explicit.
  constexpr uint64_t mantissa() const { return (bits & kMantissaMask) | kLeadingBit; }

  friend constexpr bool operator==(Double a, Double b) { return a.bits == b.bits; }
};

// A numeric value with its type: what the evaluator's accumulator holds. The payload sits in
// the low bits of `bits` (an integer's 16, a single's 32, a double's 64).
struct Number {
  TypeCode type = TypeCode::kInteger;
  uint64_t bits = 0;

  static constexpr Number Of(int16_t value) {
    return Number{TypeCode::kInteger, static_cast<uint16_t>(value)};
  }
  static constexpr Number Of(Single value) { return Number{TypeCode::kSingle, value.bits}; }
  static constexpr Number Of(Double value) { return Number{TypeCode::kDouble, value.bits}; }

  // The payload read as the given type; only meaningful when `type` says so.
  constexpr int16_t AsInteger() const { return static_cast<int16_t>(bits & 0xFFFF); }
  constexpr Single AsSingle() const { return Single{static_cast<uint32_t>(bits)}; }
  constexpr Double AsDouble() const { return Double{bits}; }

  // Zero test and sign test, for every numeric type.
  constexpr bool IsZero() const {
    switch (type) {
      case TypeCode::kInteger:
        return AsInteger() == 0;
      case TypeCode::kSingle:
        return AsSingle().IsZero();
      default:
        return AsDouble().IsZero();
    }
  }
  constexpr bool IsNegative() const {
    switch (type) {
      case TypeCode::kInteger:
        return AsInteger() < 0;
      case TypeCode::kSingle:
        return AsSingle().negative();
      default:
        return AsDouble().negative();
    }
  }

  // Same type and same bytes.
  friend constexpr bool operator==(Number a, Number b) {
    return a.type == b.type && a.bits == b.bits;
  }
};

}  // namespace basic
