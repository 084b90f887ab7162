// The PRINT USING formatter: field recognition, the numeric layouts (fixed and exponent form)
// with decimal rounding, and the string fields.
#include "statements/print_using.h"

#include "core/tokens.h"
#include "errors/basic_error.h"
#include "numeric/format_number.h"

namespace basic {
namespace {

constexpr int kMaxDigitPositions = 63;

// What a numeric field asks for, as read from the format.
struct NumericField {
  uint8_t fill = ' ';
  uint8_t currency = 0;  // '$' or '\', 0 for none
  bool thousands = false;
  int before = 0;  // digit positions before the point (commas included)
  bool point = false;
  int after = 0;  // digit positions after the point
  bool exponent = false;
  uint8_t leading_sign = 0;   // '+' or '-' taken from the literal before the field
  uint8_t trailing_sign = 0;  // '+' or '-' right after the field
};

// Builds the pass output, never past its capacity.
class OutputText {
 public:
  explicit OutputText(UsingOutput* output) : output_(output) {}
  void Put(uint8_t byte) {
    if (output_->length < output_->bytes.size()) output_->bytes[output_->length++] = byte;
  }
  void Repeat(uint8_t byte, int count) {
    for (int i = 0; i < count; ++i) Put(byte);
  }
  void Unput() { --output_->length; }

 private:
  UsingOutput* output_;
};

class FormatReader {
 public:
  explicit FormatReader(const UsingFormat& format) : format_(format) {}
  // The byte at `index`, or 0 past the end of the format.
  uint8_t At(size_t index) const { return index < format_.length ? format_.bytes[index] : 0; }
  size_t length() const { return format_.length; }

 private:
  const UsingFormat& format_;
};

// The width of a string field starting at `index` (1 for "!", 2 + blanks for "& &"), or 0.
int StringFieldWidth(const FormatReader& format, size_t index) {
  uint8_t byte = format.At(index);
  if (byte == '!') return 1;
  if (byte != '&') return 0;
  size_t end = index + 1;
  while (format.At(end) == ' ') ++end;
  if (end < format.length() && format.At(end) == '&') return static_cast<int>(end - index + 1);
  return 0;
}

// Reads a numeric field starting at `index`; returns the format bytes it takes, or 0 when no
// numeric field starts there. A leading sign is decided by the caller.
size_t ReadNumericField(const FormatReader& format, size_t index, NumericField* field) {
  size_t at = index;
  uint8_t first = format.At(at);
  uint8_t second = format.At(at + 1);
  if (first == '*' && second == '*') {
    field->fill = '*';
    field->before = 2;
    at += 2;
    if (format.At(at) == '$' || format.At(at) == '\\') field->currency = format.At(at++);
  } else if ((first == '$' || first == '\\') && second == first) {
    field->currency = first;
    field->before = 1;
    at += 2;
  } else if (first == '#' || (first == '.' && second == '#')) {
    // The digit positions are read below.
  } else {
    return 0;
  }
  for (;; ++at) {
    uint8_t byte = format.At(at);
    if (byte == '#') {
      ++field->before;
    } else if (byte == ',') {
      ++field->before;
      field->thousands = true;
    } else {
      break;
    }
  }
  if (format.At(at) == '.') {
    field->point = true;
    ++at;
    while (format.At(at) == '#') {
      ++field->after;
      ++at;
    }
  }
  if (format.At(at) == '^' && format.At(at + 1) == '^' && format.At(at + 2) == '^' &&
      format.At(at + 3) == '^') {
    field->exponent = true;
    at += 4;
  }
  return at - index;
}

// The significant digits of a value after rounding to a number of places, with zeros where
// the value's precision gives out.
class RoundedDigits {
 public:
  RoundedDigits(const DecimalDigits& digits, int keep)
      : digits_(digits), point_(digits.point_position) {
    zero_ = digits.zero;
    if (zero_) return;
    count_ = digits.count;
    if (keep < 0) {
      zero_ = true;  // the first significant digit lies beyond the rounding position
      return;
    }
    if (keep >= count_) return;
    bool carry = digits_.digits[keep] >= '5';
    count_ = keep;
    for (int i = keep - 1; carry && i >= 0; --i) {
      if (digits_.digits[i] == '9') {
        digits_.digits[i] = '0';
      } else {
        ++digits_.digits[i];
        carry = false;
      }
    }
    if (carry) {
      // Out of the leftmost digit: the value is now 1 followed by zeros, one place higher.
      digits_.digits[0] = '1';
      count_ = 1;
      ++point_;
    }
  }

  bool zero() const { return zero_; }
  int point() const { return point_; }
  // Digit `index` of the mantissa 0.d0 d1 ...; '0' outside the significant digits.
  uint8_t Digit(int index) const {
    if (zero_ || index < 0 || index >= count_) return '0';
    return digits_.digits[index];
  }

 private:
  DecimalDigits digits_;
  int point_;
  int count_ = 0;
  bool zero_ = false;
};

uint8_t SignCharacter(uint8_t sign_kind, bool negative) {
  if (negative) return '-';
  return sign_kind == '+' ? '+' : ' ';
}

void LayOutFixed(const NumericField& field, Number value, OutputText& out) {
  DecimalDigits digits = DecimalDigitsOf(value);
  bool negative = digits.negative && !digits.zero;
  int positions = field.before;
  bool minus_in_digits = false;
  if (field.leading_sign == 0 && field.trailing_sign == 0 && negative) {
    if (positions == 0) Raise(ErrorCode::kPrintFieldOverflow);
    --positions;
    minus_in_digits = true;
  }
  RoundedDigits rounded(digits, digits.point_position + field.after);
  int integer_digits = rounded.zero() ? 0 : rounded.point();
  int integer_width;
  if (integer_digits > 0) {
    integer_width = integer_digits + (field.thousands ? (integer_digits - 1) / 3 : 0);
    if (integer_width > positions) Raise(ErrorCode::kPrintFieldOverflow);
  } else {
    integer_width = positions > 0 ? 1 : 0;  // a lone 0 in the last position, if there is one
  }
  out.Repeat(field.fill, positions - integer_width);
  if (field.leading_sign != 0) out.Put(SignCharacter(field.leading_sign, negative));
  if (minus_in_digits) out.Put('-');
  if (field.currency != 0) out.Put(field.currency);
  if (integer_digits > 0) {
    for (int i = 0; i < integer_digits; ++i) {
      int left = integer_digits - i;  // digits still to come, this one included
      if (field.thousands && i > 0 && left % 3 == 0) out.Put(',');
      out.Put(rounded.Digit(i));
    }
  } else if (integer_width > 0) {
    out.Put('0');
  }
  if (field.point) out.Put('.');
  for (int i = 0; i < field.after; ++i) out.Put(rounded.Digit(rounded.point() + i));
  if (field.trailing_sign != 0) out.Put(SignCharacter(field.trailing_sign, negative));
}

void LayOutExponent(const NumericField& field, Number value, OutputText& out) {
  DecimalDigits digits = DecimalDigitsOf(value);
  bool negative = digits.negative && !digits.zero;
  int before = field.before;
  bool sign_from_digits = false;
  if (field.leading_sign == 0 && field.trailing_sign == 0) {
    if (before == 0) {
      if (negative) Raise(ErrorCode::kPrintFieldOverflow);
    } else {
      --before;
      sign_from_digits = true;
    }
  }
  if (before == 0 && field.after == 0) Raise(ErrorCode::kPrintFieldOverflow);
  RoundedDigits rounded(digits, before + field.after);
  int exponent = rounded.zero() ? 0 : rounded.point() - before;
  if (field.leading_sign != 0) out.Put(SignCharacter(field.leading_sign, negative));
  if (sign_from_digits) out.Put(negative ? '-' : ' ');
  for (int i = 0; i < before; ++i) out.Put(rounded.Digit(i));
  if (field.point) out.Put('.');
  for (int i = 0; i < field.after; ++i) out.Put(rounded.Digit(before + i));
  out.Put(value.type == TypeCode::kDouble ? 'D' : 'E');
  out.Put(exponent < 0 ? '-' : '+');
  int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude >= 100) out.Put(static_cast<uint8_t>('0' + magnitude / 100));
  out.Put(static_cast<uint8_t>('0' + magnitude / 10 % 10));
  out.Put(static_cast<uint8_t>('0' + magnitude % 10));
  if (field.trailing_sign != 0) out.Put(SignCharacter(field.trailing_sign, negative));
}

// Left-aligned in `width` columns, cut or padded with blanks. A double-byte character takes
// two columns and is left out, with the rest blanked, when only one column remains.
void LayOutString(const UsingString& item, int width, bool double_byte_mode, OutputText& out) {
  int columns = width;
  size_t at = 0;
  while (columns > 0 && at < item.length) {
    uint8_t byte = item.bytes[at];
    if (double_byte_mode && byte == token::kDoubleByteChar && at + 2 < item.length) {
      if (columns < 2) break;
      out.Put(byte);
      out.Put(item.bytes[at + 1]);
      out.Put(item.bytes[at + 2]);
      at += 3;
      columns -= 2;
      continue;
    }
    out.Put(byte);
    ++at;
    --columns;
  }
  out.Repeat(' ', columns);
}

}  // namespace

void RunUsingPass(const UsingFormat& format, UsingItems& items, bool double_byte_mode,
                  UsingOutput* output) {
  FormatReader reader(format);
  OutputText out(output);
  bool any_field = false;
  bool previous_is_literal = false;  // the format byte before `at` was copied as a literal
  size_t at = 0;
  while (at < reader.length()) {
    if (int width = StringFieldWidth(reader, at); width > 0) {
      UsingString item;
      items.StringItem(!any_field, &item);
      any_field = true;
      LayOutString(item, width, double_byte_mode, out);
      at += static_cast<size_t>(width);
      previous_is_literal = false;
      if (at >= reader.length()) return;
      continue;
    }
    NumericField field;
    if (size_t taken = ReadNumericField(reader, at, &field); taken > 0) {
      uint8_t before = at > 0 ? reader.At(at - 1) : 0;
      bool leading = previous_is_literal && (before == '+' || before == '-');
      at += taken;
      if (leading) {
        field.leading_sign = before;
        out.Unput();  // that literal position becomes the field's sign position
      } else if (reader.At(at) == '+' || reader.At(at) == '-') {
        field.trailing_sign = reader.At(at++);
      }
      if (field.before + field.after > kMaxDigitPositions) Raise(ErrorCode::kIllegalFunctionCall);
      if (field.exponent && field.currency != 0) Raise(ErrorCode::kIllegalFunctionCall);
      Number value = items.NumberItem(!any_field);
      any_field = true;
      if (field.exponent) {
        LayOutExponent(field, value, out);
      } else {
        LayOutFixed(field, value, out);
      }
      previous_is_literal = false;
      if (at >= reader.length()) return;
      continue;
    }
    uint8_t byte = reader.At(at);
    if (double_byte_mode && byte == token::kDoubleByteChar) {
      size_t end = at + 3 < reader.length() ? at + 3 : reader.length();
      for (; at < end; ++at) out.Put(reader.At(at));
      previous_is_literal = false;
      continue;
    }
    out.Put(byte);
    ++at;
    previous_is_literal = true;
  }
  if (!any_field) Raise(ErrorCode::kIllegalFunctionCall);
}

}  // namespace basic
