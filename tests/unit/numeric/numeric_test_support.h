// Helpers shared by the numeric unit tests: readable failure output for the value types,
// text spans, and catching the error code an operation raises.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <iomanip>
#include <optional>
#include <ostream>
#include <span>

#include "errors/basic_error.h"
#include "numeric/number.h"
#include "numeric/scan_number.h"

namespace basic {

inline void PrintTo(Single value, std::ostream* out) {
  *out << "Single{0x" << std::hex << std::setw(8) << std::setfill('0') << value.bits << "}";
}
inline void PrintTo(Double value, std::ostream* out) {
  *out << "Double{0x" << std::hex << std::setw(16) << std::setfill('0') << value.bits << "}";
}
inline void PrintTo(const Number& value, std::ostream* out) {
  *out << "Number{type " << static_cast<int>(value.type) << ", 0x" << std::hex << value.bits << "}";
}

namespace testing_support {

inline std::span<const uint8_t> Text(const char* text) {
  return {reinterpret_cast<const uint8_t*>(text), std::strlen(text)};
}

// The value a constant typed in a program would have.
inline Number Constant(const char* text) { return ScanNumber(Text(text)).value; }
inline Single SingleConstant(const char* text) {
  return ScanNumber(Text(text), TypeCode::kSingle).value.AsSingle();
}
inline Double DoubleConstant(const char* text) {
  return ScanNumber(Text(text), TypeCode::kDouble).value.AsDouble();
}

// The code raised by `operation`, or nothing when it completes.
inline std::optional<ErrorCode> ErrorOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const BasicError& error) {
    return error.code;
  }
  return std::nullopt;
}

}  // namespace testing_support
}  // namespace basic
