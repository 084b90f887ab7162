// Conversions between the value types: the stored bytes, the integer rounding rule, the
// double-to-single rounding and the unsigned word used for addresses.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "numeric/conversion.h"
#include "numeric/format_number.h"
#include "numeric_test_support.h"

namespace basic {
namespace {

using testing_support::Constant;
using testing_support::DoubleConstant;
using testing_support::ErrorOf;
using testing_support::SingleConstant;

// Checks how values are laid out in bytes and how they change between integer, single, double and
// unsigned word. Constants are parsed from text or built from bytes, converted, and compared with
// exact expected patterns, so both rounding and layout are pinned. Narrowing rounds halves away
// from zero and raises kOverflow when the rounded value does not fit. The later tests build on the
// earlier rules: a double goes to an integer by way of a single, and a word shares its 16 bits
// with the signed integer.
TEST(ValueBytesTest, TheStoredLayoutPutsTheExponentLastAndTheSignBelowIt) {
  struct Case {
    const char* text;
    std::array<uint8_t, 4> bytes;
  };
  // The value is a fraction from 0.5 up to 1 times 2^(last byte - 0x80). -2.75 is -0.6875 x 2^2,
  // so the exponent byte is 82 and the mantissa B00000; its top bit is implied, and that place
  // holds the sign. +2.75 would have 30 there instead of B0.
  const Case cases[] = {
      {"1", {0x00, 0x00, 0x00, 0x81}},     {"-1", {0x00, 0x00, 0x80, 0x81}},
      {"10", {0x00, 0x00, 0x20, 0x84}},    {"0.5", {0x00, 0x00, 0x00, 0x80}},
      {"-2.75", {0x00, 0x00, 0xB0, 0x82}}, {"65535", {0x00, 0xFF, 0x7F, 0x90}},
  };
  for (const Case& c : cases) {
    const Single value = SingleConstant(c.text);
    std::array<uint8_t, 4> bytes{};
    value.ToBytes(bytes.data());
    EXPECT_EQ(bytes, c.bytes) << c.text;
    EXPECT_EQ(Single::FromBytes(c.bytes.data()), value) << c.text;
  }
  // A double keeps the single's top four bytes and adds four lower mantissa bytes, which are zero
  // for 10.
  const std::array<uint8_t, 8> ten{0, 0, 0, 0, 0, 0, 0x20, 0x84};
  std::array<uint8_t, 8> bytes{};
  DoubleConstant("10").ToBytes(bytes.data());
  EXPECT_EQ(bytes, ten);
  EXPECT_EQ(Double::FromBytes(ten.data()), DoubleFromInteger(10));
}

TEST(ValueBytesTest, PiIsStoredAsDB0F4982) {
  // 0.C90FDB x 2^2 = 3.1415927410125732421875, the single nearest pi.
  const Single pi = Single::Of(0xDB, 0x0F, 0x49, 0x82);
  // Widening first makes the formatter print sixteen digits, enough to tell this single from its
  // neighbours.
  const NumberText text = FormatNumber(Number::Of(DoubleFromSingle(pi)), SignBlank::kOff);
  EXPECT_EQ(std::string(text.Text().begin(), text.Text().end()), "3.141592741012573");
  EXPECT_EQ(DoubleFromSingle(pi), Double::Of(0, 0, 0, 0, 0xDB, 0x0F, 0x49, 0x82));
}

TEST(ValueBytesTest, AZeroExponentIsZeroWhateverTheMantissa) {
  EXPECT_TRUE(Single::Of(0x12, 0x34, 0xD6, 0x00).IsZero());
  EXPECT_TRUE(Number::Of(Double::Of(1, 2, 3, 4, 5, 6, 0x87, 0)).IsZero());
  // A zero mantissa field is not zero by itself: with exponent 1 the implied leading bit makes
  // this 2^-128.
  EXPECT_FALSE(Number::Of(Single::Of(0, 0, 0, 1)).IsZero());
}

TEST(SingleFromIntegerTest, IsExactAndNormalised) {
  EXPECT_EQ(SingleFromInteger(0), Single{});
  EXPECT_EQ(SingleFromInteger(1), Single::Of(0x00, 0x00, 0x00, 0x81));
  // The magnitude 32768 does not fit a signed 16-bit integer, so this is the value a plain
  // negation would get wrong.
  EXPECT_EQ(SingleFromInteger(-32768), Single::Of(0x00, 0x00, 0x80, 0x90));
  EXPECT_EQ(SingleFromInteger(32767), Single::Of(0x00, 0xFE, 0x7F, 0x8F));
  EXPECT_EQ(SingleFromInteger(-3), Single::Of(0x00, 0x00, 0xC0, 0x82));
  // The word is read as unsigned: the same 16 bits as a signed integer would be -1. Likewise 32768
  // below differs from -32768 in the sign bit alone.
  EXPECT_EQ(SingleFromUnsignedWord(65535), Single::Of(0x00, 0xFF, 0x7F, 0x90));
  EXPECT_EQ(SingleFromUnsignedWord(32768), Single::Of(0x00, 0x00, 0x00, 0x90));
  EXPECT_EQ(DoubleFromInteger(0), Double{});
  EXPECT_EQ(DoubleFromInteger(-32768), Double::Of(0, 0, 0, 0, 0x00, 0x00, 0x80, 0x90));
}

TEST(IntegerFromSingleTest, RoundsHalvesAwayFromZeroWithinTheIntegerRange) {
  struct Case {
    const char* text;
    int16_t expected;
  };
  // The range check applies to the rounded value, and the range is lopsided. -32768.4 becomes
  // -32768 and fits, while -32768.5 becomes -32769 and overflows; on the positive side 32767.5
  // already becomes 32768 and is out.
  const Case cases[] = {
      {"2.5", 3},    {"-2.5", -3},       {"0.5", 1},           {"-0.5", -1}, {"0.499", 0},
      {"-0.499", 0}, {"32767.4", 32767}, {"-32768.4", -32768}, {"1.5", 2},   {"65535.4E-1", 6554},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IntegerFromSingle(SingleConstant(c.text)), c.expected) << c.text;
  }
  for (const char* text : {"32767.5", "-32768.5", "65536", "1E10", "-40000"}) {
    EXPECT_EQ(ErrorOf([&] { IntegerFromSingle(SingleConstant(text)); }), ErrorCode::kOverflow)
        << text;
  }
}

TEST(IntegerFromDoubleTest, RoundsToSingleFirstAndCanRoundTwice) {
  EXPECT_EQ(IntegerFromDouble(DoubleConstant("2.5")), 3);
  // 32767.4999999 rounds to the single 32767.5, which then rounds up out of range.
  EXPECT_EQ(ErrorOf([] { IntegerFromDouble(DoubleConstant("32767.4999999")); }),
            ErrorCode::kOverflow);
  // Singles of this size are 1/512 apart, so 32767.49 becomes 32767 + 251/512, still below the
  // half. 32767.4999999 is nearer to 32767.5 than to the step below it.
  EXPECT_EQ(IntegerFromDouble(DoubleConstant("32767.49")), 32767);
}

TEST(SingleFromDoubleTest, KeepsTheTopBitsAndRoundsTheHalfAwayFromZero) {
  // The fourth byte holds the highest bits that a single has no room for, so 80 there is exactly
  // half a unit of the single.
  const Double one_and_half_unit = Double::Of(0, 0, 0, 0x80, 0, 0, 0, 0x81);  // 1 + 2^-24
  EXPECT_EQ(SingleFromDouble(one_and_half_unit), Single::Of(0x01, 0, 0, 0x81));
  // The mantissa is a magnitude with a separate sign, so rounding it up moves a negative value
  // away from zero as well.
  EXPECT_EQ(SingleFromDouble(Double::Of(0, 0, 0, 0x80, 0, 0, 0x80, 0x81)),
            Single::Of(0x01, 0, 0x80, 0x81));
  // Bits below the rounding bit take no part.
  EXPECT_EQ(SingleFromDouble(Double::Of(0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0x81)),
            Single::Of(0, 0, 0, 0x81));
  // A carry out of the mantissa raises the exponent; past the largest it overflows.
  EXPECT_EQ(SingleFromDouble(Double::Of(0, 0, 0, 0x80, 0xFF, 0xFF, 0x7F, 0x81)),
            Single::Of(0, 0, 0, 0x82));
  EXPECT_EQ(ErrorOf([] { SingleFromDouble(Double::Of(0, 0, 0, 0x80, 0xFF, 0xFF, 0x7F, 0xFF)); }),
            ErrorCode::kOverflow);
  // The zero exponent decides, and the leftover mantissa bytes do not reach the result.
  EXPECT_EQ(SingleFromDouble(Double::Of(1, 2, 3, 4, 5, 6, 7, 0)), Single{});
  EXPECT_EQ(DoubleFromSingle(Single::Of(0xDB, 0x0F, 0x49, 0x82)),
            Double::Of(0, 0, 0, 0, 0xDB, 0x0F, 0x49, 0x82));
}

TEST(UnsignedWordTest, AcceptsMinus32768To65535AndKeepsThePattern) {
  EXPECT_EQ(ToUnsignedWord(Constant("-1")), 65535);
  EXPECT_EQ(ToUnsignedWord(Constant("65535")), 65535);
  EXPECT_EQ(ToUnsignedWord(Constant("&HFFFF")), 65535);
  // Fractions are rounded before the range check, halves away from zero. -2.5 becomes -3 and is
  // stored as 65536 - 3 = 65533, and 65535.5 becomes 65536 and overflows.
  EXPECT_EQ(ToUnsignedWord(Constant("40000.5")), 40001);
  EXPECT_EQ(ToUnsignedWord(Number::Of(SingleConstant("-32768"))), 32768);
  EXPECT_EQ(ToUnsignedWord(Number::Of(DoubleConstant("-2.5"))), 65533);
  EXPECT_EQ(ErrorOf([] { ToUnsignedWord(Constant("65536")); }), ErrorCode::kOverflow);
  EXPECT_EQ(ErrorOf([] { ToUnsignedWord(Constant("65535.5")); }), ErrorCode::kOverflow);
  EXPECT_EQ(ErrorOf([] { ToUnsignedWord(Number::Of(SingleConstant("-32769"))); }),
            ErrorCode::kOverflow);
  // The result is held as a signed integer with the word's bit pattern, so 50000 reads back as
  // -15536.
  const Number word = ConvertNumber(Constant("50000"), TypeCode::kUnsignedWord);
  EXPECT_EQ(word, Number::Of(static_cast<int16_t>(50000 - 65536)));
}

TEST(ConvertNumberTest, ConvertsEveryWayAndRefusesStrings) {
  EXPECT_EQ(ConvertNumber(Constant("7"), TypeCode::kDouble), Number::Of(DoubleFromInteger(7)));
  EXPECT_EQ(ConvertNumber(Constant("7.5"), TypeCode::kInteger), Number::Of(int16_t{8}));
  EXPECT_EQ(ConvertNumber(Number::Of(DoubleConstant("0.1")), TypeCode::kSingle),
            Number::Of(SingleConstant("0.1")));
  EXPECT_EQ(ErrorOf([] { ConvertNumber(Constant("1"), TypeCode::kString); }),
            ErrorCode::kTypeMismatch);

  // PromotePair converts its arguments in place and returns the common type, so the operands
  // themselves are checked afterwards. The integer is widened to match its partner, whichever side
  // it is on.
  Number left = Constant("3");
  Number right = Number::Of(DoubleConstant("0.5"));
  EXPECT_EQ(PromotePair(left, right), TypeCode::kDouble);
  EXPECT_EQ(left, Number::Of(DoubleFromInteger(3)));
  Number single = Constant("1.5");
  Number integer = Constant("2");
  EXPECT_EQ(PromotePair(single, integer), TypeCode::kSingle);
  EXPECT_EQ(integer, Number::Of(SingleFromInteger(2)));
}

}  // namespace
}  // namespace basic
