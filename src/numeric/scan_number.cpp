// ScanNumber and ScanLineNumber. Decimal digits are accumulated in the narrowest type that
// holds them exactly (integer, then single below one million, then double), the fraction and
// exponent are applied by steps of ten, and the sign comes last.
#include "numeric/scan_number.h"

#include <cstdint>

#include "errors/basic_error.h"
#include "numeric/conversion.h"
#include "numeric/double_arithmetic.h"
#include "numeric/failure.h"
#include "numeric/single_arithmetic.h"

namespace basic {
namespace {

constexpr Single kSingleMillion = Single::Of(0x00, 0x24, 0x74, 0x94);  // 1000000

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// A read position in the text; the span's end reads as a zero byte.
class TextReader {
 public:
  explicit TextReader(std::span<const uint8_t> text) : text_(text) {}
  uint8_t Peek(size_t ahead = 0) const {
    return position_ + ahead < text_.size() ? text_[position_ + ahead] : 0;
  }
  void Skip() { ++position_; }
  size_t position() const { return position_; }

 private:
  std::span<const uint8_t> text_;
  size_t position_ = 0;
};

// The value of a decimal number while its digits come in; failures go to `fail`.
template <typename Fail>
class DecimalAccumulator {
 public:
  DecimalAccumulator(TypeCode start, Fail fail) : fail_(fail) {
    if (start == TypeCode::kSingle) value_ = Number::Of(Single{});
    if (start == TypeCode::kDouble) value_ = Number::Of(Double{});
  }

  const Number& value() const { return value_; }

  // value x 10 + digit. Ten times a double past the largest exponent fails with error 6,
  // before the point or after it.
  void AddDigit(int digit) {
    ResolveMagnitude32768();
    switch (value_.type) {
      case TypeCode::kInteger:
        if (AddIntegerDigit(digit)) return;
        value_ = Number::Of(SingleFromInteger(value_.AsInteger()));
        [[fallthrough]];
      case TypeCode::kSingle:
        if (SingleCompare(value_.AsSingle(), kSingleMillion) < 0) {
          value_ = Number::Of(
              SingleAdd(SingleTimesTen(value_.AsSingle(), fail_), SingleFromInteger(digit), fail_));
          return;
        }
        value_ = Number::Of(DoubleFromSingle(value_.AsSingle()));
        [[fallthrough]];
      default:
        value_ = Number::Of(
            DoubleAdd(DoubleTimesTen(value_.AsDouble(), fail_), DoubleFromInteger(digit), fail_));
    }
  }

  // The point turns an integer into a single.
  void MakeFloat() {
    ResolveMagnitude32768();
    if (value_.type == TypeCode::kInteger) value_ = Number::Of(ToSingle(value_));
  }

  // E and ! make the value single (a double is rounded), D and # double.
  void ConvertTo(TypeCode type) {
    ResolveMagnitude32768();
    value_ = ConvertNumber(value_, type, fail_);
  }

  // The digits have ended without a point or exponent after them. A pending 32768 becomes
  // the integer -32768 when the sign is negative (which then needs no further negation) and
  // the single 32768 otherwise.
  void EndDigits(bool& negative) {
    if (!magnitude_32768_) return;
    magnitude_32768_ = false;
    if (negative) {
      value_ = Number::Of(int16_t{INT16_MIN});
      negative = false;
    } else {
      value_ = Number::Of(SingleFromUnsignedWord(32768));
    }
  }

  void MakeZero() { value_.bits = 0; }

  void Scale(int decimal_exponent) {
    for (; decimal_exponent > 0; --decimal_exponent) {
      value_ = value_.type == TypeCode::kSingle
                   ? Number::Of(SingleTimesTen(value_.AsSingle(), fail_))
                   : Number::Of(DoubleTimesTen(value_.AsDouble(), fail_));
    }
    for (; decimal_exponent < 0; ++decimal_exponent) {
      value_ = value_.type == TypeCode::kSingle
                   ? Number::Of(SingleDivideByTen(value_.AsSingle(), fail_))
                   : Number::Of(DoubleDivideByTen(value_.AsDouble(), fail_));
    }
  }

  // The sign sets the sign bit of a float (it is not flipped) or negates an integer.
  void ApplySign() {
    switch (value_.type) {
      case TypeCode::kInteger:
        value_ = Number::Of(static_cast<int16_t>(-value_.AsInteger()));
        break;
      case TypeCode::kSingle:
        value_.bits |= Single::kSignBit;
        break;
      default:
        value_.bits |= Double::kSignBit;
    }
  }

 private:
  // value x 10 + digit while the value is below 3277; false when it must go on as a single.
  // A result of 32768 is held as a bare magnitude until it is known what follows it.
  bool AddIntegerDigit(int digit) {
    const int value = value_.AsInteger();
    if (value >= 3277) return false;
    const int result = value * 10 + digit;
    if (result <= INT16_MAX) {
      value_ = Number::Of(static_cast<int16_t>(result));
    } else if (result == 32768) {
      magnitude_32768_ = true;
    } else {
      value_ = Number::Of(SingleFromUnsignedWord(static_cast<uint16_t>(result)));
    }
    return true;
  }

  // More of the number follows a pending 32768: it goes on as the single 32768.
  void ResolveMagnitude32768() {
    if (!magnitude_32768_) return;
    magnitude_32768_ = false;
    value_ = Number::Of(SingleFromUnsignedWord(32768));
  }

  Fail fail_;
  Number value_ = Number::Of(int16_t{0});
  bool magnitude_32768_ = false;
};

bool IsExponentLetter(uint8_t c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// E or D, an optional sign and the exponent digits; only called when a sign or digit follows
// the letter. Returns false when the exponent is out of range and the value was made 0.
template <typename Fail>
bool ReadExponent(TextReader& reader, DecimalAccumulator<Fail>& number, int& decimal_exponent,
                  Fail fail) {
  const uint8_t letter = reader.Peek();
  number.ConvertTo(letter == 'E' || letter == 'e' ? TypeCode::kSingle : TypeCode::kDouble);
  reader.Skip();
  bool negative = false;
  if (reader.Peek() == '-' || reader.Peek() == '+') {
    negative = reader.Peek() == '-';
    reader.Skip();
  }
  // Past two digits the exponent only needs to be known to be 100 or more.
  int exponent = 0;
  while (IsDigit(reader.Peek())) {
    const int digit = reader.Peek() - '0';
    exponent = exponent >= 10 ? 100 + digit : exponent * 10 + digit;
    reader.Skip();
  }
  if (exponent >= 100) {
    if (!negative && !number.value().IsZero()) fail(ErrorCode::kOverflow);
    number.MakeZero();
    return false;
  }
  decimal_exponent += negative ? -exponent : exponent;
  return true;
}

template <typename Fail>
Number ScanDecimal(TextReader& reader, TypeCode start, Fail fail) {
  bool negative = false;
  for (;; reader.Skip()) {
    const uint8_t c = reader.Peek();
    if (c == '-') {
      negative = !negative;
    } else if (c != '+' && c != ' ') {
      break;
    }
  }
  DecimalAccumulator<Fail> number(start, fail);
  bool point = false;
  int decimal_exponent = 0;
  for (;; reader.Skip()) {
    const uint8_t c = reader.Peek();
    if (IsDigit(c)) {
      number.AddDigit(c - '0');
      if (point) --decimal_exponent;
    } else if (c == '.' && !point) {
      point = true;
      number.MakeFloat();
    } else {
      break;
    }
  }
  bool to_integer = false;
  bool scale = true;
  const uint8_t after = reader.Peek(1);
  if (IsExponentLetter(reader.Peek()) && (after == '-' || after == '+' || IsDigit(after))) {
    scale = ReadExponent(reader, number, decimal_exponent, fail);
  } else {
    number.EndDigits(negative);
    switch (reader.Peek()) {
      case '%':
        to_integer = true;
        break;
      case '!':
        number.ConvertTo(TypeCode::kSingle);
        break;
      case '#':
        number.ConvertTo(TypeCode::kDouble);
        break;
      default:
        break;
    }
    if (reader.Peek() == '%' || reader.Peek() == '!' || reader.Peek() == '#') reader.Skip();
  }
  if (scale) number.Scale(decimal_exponent);
  if (negative) number.ApplySign();
  return to_integer ? ConvertNumber(number.value(), TypeCode::kInteger, fail) : number.value();
}

// &H with up to 4 hexadecimal digits, or &O / & with up to 5 octal digits (6 when the first
// is 1), assembled into a 16-bit pattern.
template <typename Fail>
ScannedNumber ScanRadix(TextReader& reader, Fail fail) {
  reader.Skip();  // the &
  uint16_t bits = 0;
  int count = 0;
  const uint8_t marker = reader.Peek();
  if (marker == 'H' || marker == 'h') {
    reader.Skip();
    for (;; reader.Skip()) {
      const uint8_t c = reader.Peek();
      int digit;
      if (IsDigit(c)) {
        digit = c - '0';
      } else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') {
        digit = (c | 0x20) - 'a' + 10;
      } else {
        break;
      }
      if (++count > 4) [[unlikely]] {
        fail(ErrorCode::kOverflow);
        return {};
      }
      bits = static_cast<uint16_t>(bits << 4 | digit);
    }
    return {Number::Of(static_cast<int16_t>(bits)), reader.position(), NumberForm::kHexadecimal};
  }
  if (marker == 'O' || marker == 'o') reader.Skip();
  const int limit = reader.Peek() == '1' ? 6 : 5;
  for (; IsDigit(reader.Peek()); reader.Skip()) {
    const int digit = reader.Peek() - '0';
    if (digit > 7) [[unlikely]] {
      fail(ErrorCode::kSyntaxError);
      return {};
    }
    if (++count > limit) [[unlikely]] {
      fail(ErrorCode::kOverflow);
      return {};
    }
    bits = static_cast<uint16_t>(bits << 3 | digit);
  }
  return {Number::Of(static_cast<int16_t>(bits)), reader.position(), NumberForm::kOctal};
}

template <typename Fail>
ScannedNumber Scan(std::span<const uint8_t> text, TypeCode start, Fail fail) {
  TextReader reader(text);
  while (reader.Peek() == ' ') reader.Skip();
  if (reader.Peek() == '&') return ScanRadix(reader, fail);
  const Number value = ScanDecimal(reader, start, fail);
  return {value, reader.position(), NumberForm::kDecimal};
}

}  // namespace

template <typename Fail>
ScannedNumber ScanNumber(std::span<const uint8_t> text, Fail fail) {
  return Scan(text, TypeCode::kInteger, fail);
}
template ScannedNumber ScanNumber(std::span<const uint8_t>, RaiseFailure);
template ScannedNumber ScanNumber(std::span<const uint8_t>, NoteFailure);

ScannedNumber ScanNumber(std::span<const uint8_t> text, TypeCode requested) {
  ScannedNumber scanned = Scan(text, requested, RaiseFailure{});
  scanned.value = ConvertNumber(scanned.value, requested);
  return scanned;
}

ScannedLineNumber ScanLineNumber(std::span<const uint8_t> text) {
  ScannedLineNumber scanned;
  uint32_t value = 0;
  while (scanned.length < text.size() && IsDigit(text[scanned.length])) {
    value = value * 10 + (text[scanned.length] - '0');
    if (value > UINT16_MAX) Raise(ErrorCode::kOverflow);
    ++scanned.length;
  }
  scanned.value = static_cast<uint16_t>(value);
  return scanned;
}

}  // namespace basic
