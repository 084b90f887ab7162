// FormatNumber and its digit generator: the magnitude is scaled by tens into a band just below
// a power of ten, rounded to n digits, and laid out in fixed or exponential notation.
#include "numeric/format_number.h"

#include <cstdint>

#include "numeric/conversion.h"
#include "numeric/double_arithmetic.h"
#include "numeric/float_constants.h"
#include "numeric/number_functions.h"
#include "numeric/single_arithmetic.h"
#include "numeric/word_digits.h"

namespace basic {
namespace {

constexpr int kSingleDigits = 6;
constexpr int kDoubleDigits = 16;

// A value is scaled until it lies strictly between these bounds; adding one half then gives
// exactly n digits before the point.
constexpr Single kSingleUpperBound = Single::Of(0xF7, 0x23, 0x74, 0x94);  // 999999.4375
constexpr Single kSingleLowerBound = Single::Of(0xF9, 0x4F, 0x43, 0x91);  // 99999.9453125
constexpr Double kDoubleUpperBound =                                      // 9999999999999999.5
    Double::Of(0xFE, 0xFF, 0x03, 0xBF, 0xC9, 0x1B, 0x0E, 0xB6);
constexpr Double kDoubleLowerBound =  // 999999999999999.953125
    Double::Of(0xFD, 0xFF, 0x9F, 0x31, 0xA9, 0x5F, 0x63, 0xB2);

// The whole number in a float of magnitude at least 1 (its fraction already cleared).
uint64_t WholeValue(uint64_t mantissa, int mantissa_bits, int exponent) {
  return mantissa >> (mantissa_bits - (exponent - 0x80));
}

// Two digits per division; both digit counts are even. A single's whole value fits 32 bits,
// whose division is the cheaper one.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";
static_assert(kSingleDigits % 2 == 0 && kDoubleDigits % 2 == 0);

template <typename Whole>
void StoreDigits(Whole whole, int count, DecimalDigits& digits) {
  for (int i = count - 2; i >= 0; i -= 2) {
    const int pair = static_cast<int>(whole % 100);
    digits.digits[i] = static_cast<uint8_t>(kDigitPairs[2 * pair]);
    digits.digits[i + 1] = static_cast<uint8_t>(kDigitPairs[2 * pair + 1]);
    whole /= 100;
  }
  digits.count = static_cast<uint8_t>(count);
}

// The rounding can reach 10^n from the top of the band (the lower bound times ten lands one
// half below it); that is 10^(n-1) with the decimal exponent one higher.
template <typename Whole>
void StoreRounded(Whole whole, Whole limit, int count, int scale, DecimalDigits& digits) {
  if (whole >= limit) {
    whole /= 10;
    ++scale;
  }
  StoreDigits(whole, count, digits);
  digits.point_position = count + scale;
}

// SingleTimesTen for a positive magnitude below the lower bound, which can neither overflow
// nor underflow: 4x + x is rounded once at its 24th bit (an exact half rounds up, nothing below
// the first dropped bit counts), then doubled, giving the same bits. Inline because a number
// below one scales up to six times here, and smaller ones more often.
//
// The rounding never carries into a 25th bit: that would take 5m to be 2^26 - 2 or 2^26 - 1,
// and neither is a multiple of five.
Single ScaleUpByTen(Single magnitude) {
  const uint32_t five_times = 5 * magnitude.mantissa();  // 26 or 27 bits
  const int dropped = five_times >= (uint32_t{1} << 26) ? 3 : 2;
  const uint32_t mantissa = (five_times + (uint32_t{1} << (dropped - 1))) >> dropped;
  const uint32_t exponent = magnitude.exponent() + static_cast<uint32_t>(dropped) + 1;
  return Single{exponent << 24 | (mantissa & Single::kMantissaMask)};
}

// Between positive singles SingleCompare is the order of their bits.
void SingleDigits(Single magnitude, DecimalDigits& digits) {
  int scale = 0;
  while (magnitude.bits >= kSingleUpperBound.bits) {
    magnitude = SingleDivideByTen(magnitude);
    ++scale;
  }
  while (magnitude.bits <= kSingleLowerBound.bits) {
    magnitude = ScaleUpByTen(magnitude);
    --scale;
  }
  // In the band the exponent is 91h..94h: 4 to 7 fraction bits. Adding one half (SingleAdd)
  // is then exact, or, when the sum carries into a new binary place, rounds away its last
  // fraction bit, which cannot reach the whole part; so SingleFix(SingleAdd(x, 0.5)) is the
  // fixed-point mantissa plus half a unit with the fraction bits cut off.
  const int fraction_bits = 0x98 - magnitude.exponent();
  const uint32_t whole =
      (magnitude.mantissa() + (uint32_t{1} << (fraction_bits - 1))) >> fraction_bits;
  StoreRounded(whole, uint32_t{1000000}, kSingleDigits, scale, digits);
}

void DoubleDigits(Double magnitude, DecimalDigits& digits) {
  int scale = 0;
  while (DoubleCompare(magnitude, kDoubleUpperBound) >= 0) {
    magnitude = DoubleDivideByTen(magnitude);
    ++scale;
  }
  while (DoubleCompare(magnitude, kDoubleLowerBound) <= 0) {
    magnitude = DoubleTimesTen(magnitude);
    --scale;
  }
  const Double rounded = DoubleFix(DoubleAdd(magnitude, kDoubleHalf));
  StoreRounded(WholeValue(rounded.mantissa(), 56, rounded.exponent()), uint64_t{10000000000000000},
               kDoubleDigits, scale, digits);
}

// Appends to a NumberText through a cursor of its own; the length is set once, by Finish.
class TextWriter {
 public:
  explicit TextWriter(NumberText& text) : text_(text), next_(text.bytes.data()) {}
  void Put(uint8_t c) { *next_++ = c; }
  void PutDigits(const DecimalDigits& digits, int from, int to) {
    for (int i = from; i < to; ++i) Put(digits.digits[i]);
  }
  void PutExponent(int exponent) {
    Put(exponent < 0 ? '-' : '+');
    const int magnitude = exponent < 0 ? -exponent : exponent;
    Put(static_cast<uint8_t>('0' + magnitude / 10));
    Put(static_cast<uint8_t>('0' + magnitude % 10));
  }
  // The length, and the blank after the text that is not counted in it.
  void Finish() {
    text_.length = static_cast<uint8_t>(next_ - text_.bytes.data());
    *next_ = ' ';
  }

 private:
  NumberText& text_;
  uint8_t* next_;
};

// DecimalDigitsOf for a value other than zero; FormatNumber has it inline.
DecimalDigits NonZeroDigits(Number value) {
  DecimalDigits digits;
  digits.negative = value.IsNegative();
  if (value.type == TypeCode::kDouble) {
    DoubleDigits(DoubleAbs(value.AsDouble()), digits);
  } else {
    // An integer is taken as a single (exactly); a single is already one.
    const Single single = value.type == TypeCode::kSingle ? value.AsSingle() : ToSingle(value);
    SingleDigits(SingleAbs(single), digits);
  }
  return digits;
}

// How a float's text came out, for the listing suffix.
enum class FloatLayout { kWhole, kPoint, kExponent };

// Lays out a non-zero float's digits.
FloatLayout WriteFloat(const DecimalDigits& digits, uint8_t exponent_letter, TextWriter& out) {
  const int n = digits.count;
  int significant = n;
  while (significant > 1 && digits.digits[significant - 1] == '0') --significant;
  const int k = digits.point_position;
  const bool fixed = (k >= 0 && k <= n) || (k < 0 && -k + significant <= n);
  if (!fixed) {
    out.Put(digits.digits[0]);
    if (significant > 1) {
      out.Put('.');
      out.PutDigits(digits, 1, significant);
    }
    out.Put(exponent_letter);
    out.PutExponent(k - 1);
    return FloatLayout::kExponent;
  }
  if (k <= 0) {
    out.Put('.');
    for (int i = 0; i < -k; ++i) out.Put('0');
    out.PutDigits(digits, 0, significant);
    return FloatLayout::kPoint;
  }
  out.PutDigits(digits, 0, k);
  if (significant <= k) return FloatLayout::kWhole;
  out.Put('.');
  out.PutDigits(digits, k, significant);
  return FloatLayout::kPoint;
}

}  // namespace

DecimalDigits DecimalDigitsOf(Number value) {
  if (!value.IsZero()) return NonZeroDigits(value);
  DecimalDigits digits;
  digits.zero = true;
  digits.count = value.type == TypeCode::kDouble ? kDoubleDigits : kSingleDigits;
  for (int i = 0; i < digits.count; ++i) digits.digits[i] = '0';
  return digits;
}

NumberText FormatNumber(Number value, SignBlank sign_blank) {
  NumberText text;
  TextWriter out(text);
  const bool zero = value.IsZero();
  if (sign_blank == SignBlank::kOn || (!zero && value.IsNegative())) {
    out.Put(!zero && value.IsNegative() ? '-' : ' ');
  }
  FloatLayout layout = FloatLayout::kWhole;
  if (zero) {
    out.Put('0');
  } else if (value.type == TypeCode::kInteger) {
    const int16_t integer = value.AsInteger();
    const WordDigits digits =
        DecimalWordDigits(static_cast<uint16_t>(integer < 0 ? -integer : integer));
    for (uint8_t c : digits.Text()) out.Put(c);
  } else {
    const uint8_t letter = value.type == TypeCode::kDouble ? 'D' : 'E';
    layout = WriteFloat(NonZeroDigits(value), letter, out);
  }
  out.Finish();
  if (value.type == TypeCode::kSingle && layout == FloatLayout::kWhole) {
    text.listing_suffix = '!';
  } else if (value.type == TypeCode::kDouble && layout != FloatLayout::kExponent) {
    text.listing_suffix = '#';
  }
  return text;
}

}  // namespace basic
