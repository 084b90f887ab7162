// The arithmetic and the transcendental functions against the frozen reference algorithms
// they replaced: over random and edge operands, every result must have the same bytes and
// every failure the same error code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <type_traits>
#include <utility>
#include <vector>

#include "errors/basic_error.h"
#include "numeric/conversion.h"
#include "numeric/double_arithmetic.h"
#include "numeric/exponential.h"
#include "numeric/float_traits.h"
#include "numeric/number_functions.h"
#include "numeric/single_arithmetic.h"
#include "numeric/square_root.h"
#include "numeric/trigonometry.h"
#include "numeric_test_support.h"
#include "reference/reference_arithmetic.h"
#include "reference/reference_functions.h"

namespace basic {
namespace {

// What an operation produced: the result's bits, or the code it raised.
struct Outcome {
  uint64_t bits = 0;
  std::optional<ErrorCode> error;

  friend bool operator==(const Outcome&, const Outcome&) = default;
};

void PrintTo(const Outcome& outcome, std::ostream* out) {
  if (outcome.error) {
    *out << "error " << static_cast<int>(*outcome.error);
  } else {
    *out << "0x" << std::hex << outcome.bits;
  }
}

template <typename Float>
Outcome OutcomeOf(const std::function<Float()>& operation) {
  try {
    return {operation().bits, std::nullopt};
  } catch (const BasicError& error) {
    return {0, error.code};
  }
}

// Operands of every kind the routines branch on: any bits at all, exponents near each other
// (carries, cancellation, ties), exponents at the ends of the range, zeros whose other bytes
// are not zero, and mantissas of all ones or a single bit (rounding carries).
class OperandSource {
 public:
  explicit OperandSource(uint32_t seed) : random_(seed) {}

  uint64_t Bits(int exponent_shift) {
    const uint64_t below = Draw() & ((uint64_t{1} << exponent_shift) - 1);
    const uint64_t sign = uint64_t{1} << (exponent_shift - 1);
    uint64_t mantissa = below;
    switch (Draw() % 8) {
      case 0:
        mantissa = (sign - 1) | (below & sign);  // all ones
        break;
      case 1:
        mantissa = (below & sign) | (uint64_t{1} << (Draw() % (exponent_shift - 1)));
        break;
      case 2:
        mantissa = below & ~((uint64_t{1} << (Draw() % exponent_shift)) - 1);  // low bits 0
        break;
      default:
        break;
    }
    return mantissa | static_cast<uint64_t>(Exponent()) << exponent_shift;
  }

  Single NextSingle() { return Single{static_cast<uint32_t>(Bits(24))}; }
  Double NextDouble() { return Double{Bits(56)}; }

  // A second operand whose exponent lies within a few steps of the first one's.
  template <typename Float>
  Float Near(Float first, Float drawn, int exponent_shift) {
    if (Draw() % 2) return drawn;
    const int exponent = std::clamp(first.exponent() + static_cast<int>(Draw() % 9) - 4, 0, 255);
    using Word = decltype(Float{}.bits);
    const Word below = drawn.bits & ((Word{1} << exponent_shift) - 1);
    return Float{below | static_cast<Word>(exponent) << exponent_shift};
  }

 private:
  uint64_t Draw() { return random_(); }
  int Exponent() {
    switch (Draw() % 6) {
      case 0:
        return static_cast<int>(Draw() % 256);
      case 1:
        return static_cast<int>(Draw() % 4);  // zero and the smallest
      case 2:
        return 252 + static_cast<int>(Draw() % 4);  // the largest
      default:
        return 0x60 + static_cast<int>(Draw() % 0x40);  // ordinary magnitudes
    }
  }

  std::mt19937_64 random_;
};

constexpr int kOperationPairs = 300000;
constexpr int kFunctionArguments = 30000;

template <typename Float>
void ExpectSameOperation(const char* name, Float (*operation)(Float, Float),
                         Float (*reference)(Float, Float), uint32_t seed) {
  OperandSource source(seed);
  constexpr int kShift = sizeof(Float) == 4 ? 24 : 56;
  int mismatches = 0;
  for (int i = 0; i < kOperationPairs && mismatches < 5; ++i) {
    Float left, right;
    if constexpr (sizeof(Float) == 4) {
      left = source.NextSingle();
      right = source.Near(left, source.NextSingle(), kShift);
    } else {
      left = source.NextDouble();
      right = source.Near(left, source.NextDouble(), kShift);
    }
    const Outcome got = OutcomeOf<Float>([&] { return operation(left, right); });
    const Outcome want = OutcomeOf<Float>([&] { return reference(left, right); });
    if (got != want) {
      ++mismatches;
      ADD_FAILURE() << name << "(" << ::testing::PrintToString(left) << ", "
                    << ::testing::PrintToString(right) << ") gave " << ::testing::PrintToString(got)
                    << ", expected " << ::testing::PrintToString(want);
    }
  }
}

Single ReferenceSingleSubtract(Single a, Single b) {
  return reference::SingleAdd(a, SingleNegate(b));
}
Double ReferenceDoubleSubtract(Double a, Double b) {
  return reference::DoubleAdd(a, DoubleNegate(b));
}

TEST(DifferentialTest, SingleOperationsMatchTheReference) {
  ExpectSameOperation<Single>("SingleAdd", SingleAdd, reference::SingleAdd, 1);
  ExpectSameOperation<Single>("SingleSubtract", SingleSubtract, ReferenceSingleSubtract, 2);
  ExpectSameOperation<Single>("SingleMultiply", SingleMultiply, reference::SingleMultiply, 3);
  ExpectSameOperation<Single>("SingleDivide", SingleDivide, reference::SingleDivide, 4);
}

TEST(DifferentialTest, DoubleOperationsMatchTheReference) {
  ExpectSameOperation<Double>("DoubleAdd", DoubleAdd, reference::DoubleAdd, 5);
  ExpectSameOperation<Double>("DoubleSubtract", DoubleSubtract, ReferenceDoubleSubtract, 6);
  ExpectSameOperation<Double>("DoubleMultiply", DoubleMultiply, reference::DoubleMultiply, 7);
  ExpectSameOperation<Double>("DoubleDivide", DoubleDivide, reference::DoubleDivide, 8);
}

// Single pairs aimed at every path of the add, multiply and compare: each exponent difference
// from 0 to 33 in either order, exponent sums about the underflow and overflow limits,
// mantissas that carry (all ones) or cancel (the other's own bits, or one unit off), either
// sign, and zeros whose other bytes are not zero.
class EdgeSinglePairs {
 public:
  explicit EdgeSinglePairs(uint32_t seed) : random_(seed) {}

  std::pair<Single, Single> Next() {
    const uint32_t first_mantissa = Mantissa();
    uint32_t second_mantissa = Mantissa();
    switch (Draw() % 4) {
      case 0:
        second_mantissa = first_mantissa;
        break;
      case 1:
        second_mantissa = (first_mantissa + (Draw() % 2 ? 1 : 0x7FFFFF)) & Single::kMantissaMask;
        break;
      default:
        break;
    }
    int first_exponent;
    int second_exponent;
    if (Draw() % 3 == 0) {
      // A product exponent of -1 .. 2 or 254 .. 257 before the normalising step.
      const int sum =
          Draw() % 2 ? 127 + static_cast<int>(Draw() % 4) : 382 + static_cast<int>(Draw() % 4);
      first_exponent = std::clamp(static_cast<int>(Draw() % 256), sum - 255, 255);
      second_exponent = sum - first_exponent;
    } else {
      const int difference = static_cast<int>(Draw() % 34);
      const int low =
          Draw() % 4 ? 0x60 + static_cast<int>(Draw() % 0x40) : static_cast<int>(Draw() % 256);
      first_exponent = std::clamp(low + difference, 0, 255);
      second_exponent = std::clamp(first_exponent - difference, 0, 255);
    }
    if (Draw() % 16 == 0) first_exponent = 0;
    if (Draw() % 16 == 0) second_exponent = 0;
    Single first = Make(first_exponent, first_mantissa);
    Single second = Make(second_exponent, second_mantissa);
    if (Draw() % 2) std::swap(first, second);
    return {first, second};
  }

 private:
  uint64_t Draw() { return random_(); }
  uint32_t Mantissa() {
    switch (Draw() % 4) {
      case 0:
        return Single::kMantissaMask;  // all ones
      case 1:
        return static_cast<uint32_t>(Draw() % 2) << (Draw() % 23);  // 0 or a single bit
      default:
        return static_cast<uint32_t>(Draw()) & Single::kMantissaMask;
    }
  }
  Single Make(int exponent, uint32_t mantissa) {
    const uint32_t sign = Draw() % 2 ? Single::kSignBit : 0;
    return Single{static_cast<uint32_t>(exponent) << 24 | sign | mantissa};
  }

  std::mt19937_64 random_;
};

template <typename Result>
Outcome OutcomeOfAny(const std::function<Result()>& operation) {
  try {
    if constexpr (std::is_same_v<Result, Single>) {
      return {operation().bits, std::nullopt};
    } else {
      return {static_cast<uint64_t>(operation()), std::nullopt};
    }
  } catch (const BasicError& error) {
    return {0, error.code};
  }
}

template <typename Result>
void ExpectSameOnEdgePairs(const char* name, Result (*operation)(Single, Single),
                           Result (*reference)(Single, Single), uint32_t seed) {
  EdgeSinglePairs pairs(seed);
  int mismatches = 0;
  for (int i = 0; i < kOperationPairs && mismatches < 5; ++i) {
    const auto [left, right] = pairs.Next();
    const Outcome got = OutcomeOfAny<Result>([&] { return operation(left, right); });
    const Outcome want = OutcomeOfAny<Result>([&] { return reference(left, right); });
    if (got != want) {
      ++mismatches;
      ADD_FAILURE() << name << "(" << ::testing::PrintToString(left) << ", "
                    << ::testing::PrintToString(right) << ") gave " << ::testing::PrintToString(got)
                    << ", expected " << ::testing::PrintToString(want);
    }
  }
}

// The comparison as the routine steps through the bytes: a zero left operand against the
// right one's zero test and sign, then the signs, then the exponent byte and the mantissa
// bytes from the top, the first difference deciding, reversed between negative numbers.
int BytewiseCompare(Single left, Single right) {
  uint8_t l[4];
  uint8_t r[4];
  left.ToBytes(l);
  right.ToBytes(r);
  if (l[3] == 0) {
    if (r[3] == 0) return 0;
    return (r[2] & 0x80) ? 1 : -1;
  }
  if ((l[2] & 0x80) != (r[2] & 0x80)) return (l[2] & 0x80) ? -1 : 1;
  const int reversed = (l[2] & 0x80) ? -1 : 1;
  for (int i = 3; i >= 0; --i) {
    if (l[i] != r[i]) return l[i] < r[i] ? -reversed : reversed;
  }
  return 0;
}

TEST(DifferentialTest, SingleOperationsMatchTheReferenceOnEdgePairs) {
  ExpectSameOnEdgePairs<Single>("SingleAdd", SingleAdd, reference::SingleAdd, 51);
  ExpectSameOnEdgePairs<Single>("SingleSubtract", SingleSubtract, ReferenceSingleSubtract, 52);
  ExpectSameOnEdgePairs<Single>("SingleMultiply", SingleMultiply, reference::SingleMultiply, 53);
  ExpectSameOnEdgePairs<int>("SingleCompare", SingleCompare, BytewiseCompare, 54);
}

// The unpacked operations the function chains run on, between an unpack and a pack. Their
// operands are the results of other operations, so a zero among them has all bytes 0.
template <typename Float>
Float Canonical(Float value) {
  return value.IsZero() ? Float{} : value;
}

template <typename Float, auto kOperation>
Float Unpacked(Float left, Float right) {
  using Ops = FloatTraits<Float>;
  return Ops::Pack(
      kOperation(Ops::Unpack(Canonical(left)), Ops::Unpack(Canonical(right)), RaiseFailure{}));
}

template <typename Float, Float (*kReference)(Float, Float)>
Float OnCanonical(Float left, Float right) {
  return kReference(Canonical(left), Canonical(right));
}

TEST(DifferentialTest, UnpackedOperationsMatchTheReference) {
  using S = FloatTraits<Single>;
  using D = FloatTraits<Double>;
  ExpectSameOperation<Single>(
      "unpacked SingleAdd",
      Unpacked<Single,
               static_cast<S::Unpacked (*)(S::Unpacked, S::Unpacked, RaiseFailure)>(S::Add)>,
      OnCanonical<Single, reference::SingleAdd>, 41);
  ExpectSameOperation<Single>(
      "unpacked SingleMultiply",
      Unpacked<Single,
               static_cast<S::Unpacked (*)(S::Unpacked, S::Unpacked, RaiseFailure)>(S::Multiply)>,
      OnCanonical<Single, reference::SingleMultiply>, 42);
  ExpectSameOperation<Single>(
      "unpacked SingleDivide",
      Unpacked<Single,
               static_cast<S::Unpacked (*)(S::Unpacked, S::Unpacked, RaiseFailure)>(S::Divide)>,
      OnCanonical<Single, reference::SingleDivide>, 43);
  ExpectSameOperation<Double>(
      "unpacked DoubleAdd",
      Unpacked<Double,
               static_cast<D::Unpacked (*)(D::Unpacked, D::Unpacked, RaiseFailure)>(D::Add)>,
      OnCanonical<Double, reference::DoubleAdd>, 44);
}

TEST(DifferentialTest, UnpackedSingleOperationsMatchTheReferenceOnEdgePairs) {
  using S = FloatTraits<Single>;
  ExpectSameOnEdgePairs<Single>(
      "unpacked SingleAdd",
      Unpacked<Single,
               static_cast<S::Unpacked (*)(S::Unpacked, S::Unpacked, RaiseFailure)>(S::Add)>,
      OnCanonical<Single, reference::SingleAdd>, 56);
  ExpectSameOnEdgePairs<Single>(
      "unpacked SingleMultiply",
      Unpacked<Single,
               static_cast<S::Unpacked (*)(S::Unpacked, S::Unpacked, RaiseFailure)>(S::Multiply)>,
      OnCanonical<Single, reference::SingleMultiply>, 57);
}

// INT on the unpacked form against the packed INT, over operands of every size and sign, half
// of them whole numbers (low bits cleared), so that the carry of a negative fraction meets
// runs of ones.
template <typename Float>
void ExpectSameInt(Float (*packed_int)(Float), uint32_t seed) {
  using Ops = FloatTraits<Float>;
  OperandSource source(seed);
  int mismatches = 0;
  for (int i = 0; i < kOperationPairs && mismatches < 5; ++i) {
    Float x;
    if constexpr (sizeof(Float) == 4) {
      x = Canonical(source.NextSingle());
    } else {
      x = Canonical(source.NextDouble());
    }
    const Outcome got =
        OutcomeOf<Float>([&] { return Ops::Pack(Ops::Int(Ops::Unpack(x), RaiseFailure{})); });
    const Outcome want = OutcomeOf<Float>([&] { return packed_int(x); });
    if (got != want) {
      ++mismatches;
      ADD_FAILURE() << "INT(" << ::testing::PrintToString(x) << ") gave "
                    << ::testing::PrintToString(got) << ", expected "
                    << ::testing::PrintToString(want);
    }
  }
}

TEST(DifferentialTest, UnpackedIntMatchesThePackedOne) {
  ExpectSameInt<Single>(SingleInt, 45);
  ExpectSameInt<Double>(DoubleInt, 46);
}

// Arguments for the functions: whole numbers as a program's loop counter gives them, small
// fractions, and operands of any magnitude and sign.
template <typename Float>
Float Whole(int value) {
  if constexpr (sizeof(Float) == 4) {
    return SingleFromInteger(static_cast<int16_t>(value));
  } else {
    return DoubleFromInteger(static_cast<int16_t>(value));
  }
}

template <typename Float>
Float FunctionArgument(OperandSource& source, std::mt19937& random) {
  switch (random() % 5) {
    case 0:
      return Whole<Float>(static_cast<int>(random() % 65536) - 32768);
    case 4: {
      // Sixty-fourths from -100 to 100: EXP's and the power's ends of range lie in there.
      const Float k = Whole<Float>(static_cast<int>(random() % 12801) - 6400);
      if constexpr (sizeof(Float) == 4) {
        return reference::SingleDivide(k, Whole<Float>(64));
      } else {
        return reference::DoubleDivide(k, Whole<Float>(64));
      }
    }
    case 1: {
      Float value;
      if constexpr (sizeof(Float) == 4) {
        value = source.NextSingle();
      } else {
        value = source.NextDouble();
      }
      using Word = decltype(Float{}.bits);
      constexpr int kShift = sizeof(Float) == 4 ? 24 : 56;
      const Word below = value.bits & ((Word{1} << kShift) - 1);
      return Float{below | static_cast<Word>(0x70 + random() % 0x20) << kShift};
    }
    default:
      if constexpr (sizeof(Float) == 4) {
        return source.NextSingle();
      } else {
        return source.NextDouble();
      }
  }
}

template <typename Float>
void ExpectSameFunction(const char* name, Float (*function)(Float), Float (*reference)(Float),
                        uint32_t seed) {
  OperandSource source(seed);
  std::mt19937 random(seed);
  int mismatches = 0;
  for (int i = 0; i < kFunctionArguments && mismatches < 5; ++i) {
    const Float x = FunctionArgument<Float>(source, random);
    const Outcome got = OutcomeOf<Float>([&] { return function(x); });
    const Outcome want = OutcomeOf<Float>([&] { return reference(x); });
    if (got != want) {
      ++mismatches;
      ADD_FAILURE() << name << "(" << ::testing::PrintToString(x) << ") gave "
                    << ::testing::PrintToString(got) << ", expected "
                    << ::testing::PrintToString(want);
    }
  }
}

TEST(DifferentialTest, SingleFunctionsMatchTheReference) {
  using namespace reference;
  ExpectSameFunction<Single>("SingleLog", basic::SingleLog, reference::SingleLog, 11);
  ExpectSameFunction<Single>("SingleExp", basic::SingleExp, reference::SingleExp, 12);
  ExpectSameFunction<Single>("SingleSin", basic::SingleSin, Sine<Single>, 13);
  ExpectSameFunction<Single>("SingleCos", basic::SingleCos, Cosine<Single>, 14);
  ExpectSameFunction<Single>("SingleTan", basic::SingleTan, Tangent<Single>, 15);
  ExpectSameFunction<Single>("SingleAtn", basic::SingleAtn, reference::SingleAtn, 16);
  ExpectSameFunction<Single>("SingleSqr", basic::SingleSqr, SquareRoot<Single>, 17);
}

// SIN, COS, LOG and ATN at every exponent byte and sign (random mantissas, so that the
// arguments too large for SIN's reduction to keep a fraction, whose polynomial may overflow,
// meet the ones it folds below 2) and at every whole number a loop counter takes.
TEST(DifferentialTest, SingleFunctionsMatchTheReferenceAtEveryExponentAndWholeNumber) {
  using Function = Single (*)(Single);
  struct Case {
    const char* name;
    Function function;
    Function reference;
  };
  const Case cases[] = {
      {"SingleSin", basic::SingleSin, reference::Sine<Single>},
      {"SingleCos", basic::SingleCos, reference::Cosine<Single>},
      {"SingleLog", basic::SingleLog, reference::SingleLog},
      {"SingleAtn", basic::SingleAtn, reference::SingleAtn},
  };
  std::vector<Single> arguments;
  std::mt19937 random(61);
  for (uint32_t exponent = 1; exponent <= 0xFF; ++exponent) {
    for (int i = 0; i < 64; ++i) {
      const uint32_t below = static_cast<uint32_t>(random()) & 0xFFFFFF;
      arguments.push_back(Single{exponent << 24 | below});
    }
  }
  for (int value = -32768; value <= 32767; ++value) arguments.push_back(Whole<Single>(value));
  for (const Case& c : cases) {
    int mismatches = 0;
    for (const Single x : arguments) {
      const Outcome got = OutcomeOf<Single>([&] { return c.function(x); });
      const Outcome want = OutcomeOf<Single>([&] { return c.reference(x); });
      if (got != want && ++mismatches <= 5) {
        ADD_FAILURE() << c.name << "(" << ::testing::PrintToString(x) << ") gave "
                      << ::testing::PrintToString(got) << ", expected "
                      << ::testing::PrintToString(want);
      }
    }
  }
}

TEST(DifferentialTest, DoubleFunctionsMatchTheReference) {
  using namespace reference;
  ExpectSameFunction<Double>("DoubleLog", basic::DoubleLog, reference::DoubleLog, 21);
  ExpectSameFunction<Double>("DoubleExp", basic::DoubleExp, reference::DoubleExp, 22);
  ExpectSameFunction<Double>("DoubleSin", basic::DoubleSin, Sine<Double>, 23);
  ExpectSameFunction<Double>("DoubleCos", basic::DoubleCos, Cosine<Double>, 24);
  ExpectSameFunction<Double>("DoubleTan", basic::DoubleTan, Tangent<Double>, 25);
  ExpectSameFunction<Double>("DoubleAtn", basic::DoubleAtn, reference::DoubleAtn, 26);
  ExpectSameFunction<Double>("DoubleSqr", basic::DoubleSqr, SquareRoot<Double>, 27);
}

// The power routine over a base of any size and exponents from whole numbers to fractions.
template <typename Float>
void ExpectSamePower(Float (*power)(Float, Float), Float (*reference)(Float, Float),
                     uint32_t seed) {
  OperandSource source(seed);
  std::mt19937 random(seed);
  int mismatches = 0;
  for (int i = 0; i < kFunctionArguments && mismatches < 5; ++i) {
    Float base = FunctionArgument<Float>(source, random);
    base.bits &= ~Float::kSignBit;
    if (base.IsZero()) continue;
    const Float exponent = random() % 2 ? FunctionArgument<Float>(source, random)
                                        : Whole<Float>(static_cast<int>(random() % 9) - 4);
    const Outcome got = OutcomeOf<Float>([&] { return power(base, exponent); });
    const Outcome want = OutcomeOf<Float>([&] { return reference(base, exponent); });
    if (got != want) {
      ++mismatches;
      ADD_FAILURE() << ::testing::PrintToString(base) << " ^ " << ::testing::PrintToString(exponent)
                    << " gave " << ::testing::PrintToString(got) << ", expected "
                    << ::testing::PrintToString(want);
    }
  }
}

TEST(DifferentialTest, PowersMatchTheReference) {
  ExpectSamePower<Single>(SinglePowerOfPositive, reference::SinglePowerOfPositive, 31);
  ExpectSamePower<Double>(DoublePowerOfPositive, reference::DoublePowerOfPositive, 32);
}

}  // namespace
}  // namespace basic
