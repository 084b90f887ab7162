// The double-byte character functions KAN$, CVKAN$, KLEN and KCODE. A double-byte character
// is held as the prefix 06h, the row and the cell of its JIS code; the functions exist only
// while DoubleByteMode is on.
#include <array>

#include "core/interpreter.h"
#include "core/tokens.h"
#include "eval/evaluator.h"
#include "eval/function_handlers.h"
#include "eval/string_support.h"

namespace basic {

namespace {

constexpr uint8_t kPrefix = token::kDoubleByteChar;
// A string's length is returned as one byte, so 255 is the largest count that put in CVKAN$ may
// reach.
constexpr uint8_t kLongestString = 255;

// The work area flag is inverted: a zero byte means the mode is on.
bool DoubleByteMode(Evaluator& evaluator) {
  return evaluator.interpreter().work_area().Byte(work_area::kDoubleByteMode) == 0;
}

// The cell must be tested apart from the ranges, because a range of whole codes runs through cells
// that don't exist: 217Fh lies between 2121h and 2771h, yet its cell 7Fh is refused. The ranges
// then cut rows short: 2F64h passes and 2F65h doesn't.
bool ValidKanjiCode(uint16_t code) {
  const uint8_t cell = static_cast<uint8_t>(code);
  const uint8_t row = static_cast<uint8_t>(code >> 8);
  if (cell < 0x21 || cell > 0x7E || row < 0x21) return false;
  return (code >= 0x2121 && code <= 0x2771) || (code >= 0x2D21 && code <= 0x2F64) ||
         (code >= 0x3021 && code <= 0x4F53) || (code >= 0x5021 && code <= 0x737E);
}

// The full-width equivalent (row << 8 | cell) of the single-byte characters 20h..7Eh and
// A1h..DFh; 0 means none. It stands in for the display adapter's character-conversion table.
constexpr std::array<uint16_t, 95> kAsciiWide = {
    0x2121, 0x212A, 0x2149, 0x2174, 0x2170, 0x2173, 0x2175, 0x2147,  // space ! " # $ % & '
    0x214A, 0x214B, 0x2176, 0x215C, 0x2124, 0x215D, 0x2125, 0x213F,  // ( ) * + , - . /
    0x2330, 0x2331, 0x2332, 0x2333, 0x2334, 0x2335, 0x2336, 0x2337,  // 0..7
    0x2338, 0x2339, 0x2127, 0x2128, 0x2163, 0x2161, 0x2164, 0x2129,  // 8 9 : ; < = > ?
    0x2177, 0x2341, 0x2342, 0x2343, 0x2344, 0x2345, 0x2346, 0x2347,  // @ A..G
    0x2348, 0x2349, 0x234A, 0x234B, 0x234C, 0x234D, 0x234E, 0x234F,  // H..O
    0x2350, 0x2351, 0x2352, 0x2353, 0x2354, 0x2355, 0x2356, 0x2357,  // P..W
    0x2358, 0x2359, 0x235A, 0x214E, 0x216F, 0x214F, 0x2130, 0x2132,  // X Y Z [ yen ] ^ _
    0x212E, 0x2361, 0x2362, 0x2363, 0x2364, 0x2365, 0x2366, 0x2367,  // ` a..g
    0x2368, 0x2369, 0x236A, 0x236B, 0x236C, 0x236D, 0x236E, 0x236F,  // h..o
    0x2370, 0x2371, 0x2372, 0x2373, 0x2374, 0x2375, 0x2376, 0x2377,  // p..w
    0x2378, 0x2379, 0x237A, 0x2150, 0x2143, 0x2151, 0x2131,          // x y z { | } ~
};
// Indexed by the byte less A1h, so the order of entries matters: B1h takes entry 16, 2522h.
constexpr std::array<uint16_t, 63> kKanaWide = {
    0x2123, 0x2156, 0x2157, 0x2122, 0x2126, 0x2572, 0x2521, 0x2523,  // A1..A8
    0x2525, 0x2527, 0x2529, 0x2563, 0x2565, 0x2567, 0x2543, 0x213C,  // A9..B0
    0x2522, 0x2524, 0x2526, 0x2528, 0x252A, 0x252B, 0x252D, 0x252F,  // B1..B8
    0x2531, 0x2533, 0x2535, 0x2537, 0x2539, 0x253B, 0x253D, 0x253F,  // B9..C0
    0x2541, 0x2544, 0x2546, 0x2548, 0x254A, 0x254B, 0x254C, 0x254D,  // C1..C8
    0x254E, 0x254F, 0x2552, 0x2555, 0x2558, 0x255B, 0x255E, 0x255F,  // C9..D0
    0x2560, 0x2561, 0x2562, 0x2564, 0x2566, 0x2568, 0x2569, 0x256A,  // D1..D8
    0x256B, 0x256C, 0x256D, 0x256F, 0x2573, 0x212B, 0x212C,          // D9..DF
};

// The two range tests keep the table indexes in bounds. Bytes between and outside them, such as
// 7Fh or A0h, give 0.
uint16_t WideEquivalent(uint8_t byte) {
  if (byte >= 0x20 && byte <= 0x7E) return kAsciiWide[byte - 0x20];
  if (byte >= 0xA1 && byte <= 0xDF) return kKanaWide[byte - 0xA1];
  return 0;
}

}  // namespace

// KAN$(code)
uint8_t FunctionKanString(Evaluator& evaluator) {
  // With the mode off this function raises an illegal function call, where the other three raise a
  // syntax error.
  if (!DoubleByteMode(evaluator)) Raise(ErrorCode::kIllegalFunctionCall);
  // A negative argument wraps to a high code, -1 to FFFFh, which the check below refuses.
  const uint16_t code = static_cast<uint16_t>(evaluator.EvaluateInteger());
  if (!ValidKanjiCode(code)) Raise(ErrorCode::kIllegalFunctionCall);
  // Space is taken only once the code has passed. The row goes before the cell, so 2341h is stored
  // as 06h 23h 41h.
  const uint16_t top = TemporarySpace(evaluator, 3);
  PutTemporaryByte(evaluator, top, kPrefix);
  PutTemporaryByte(evaluator, static_cast<uint16_t>(top + 1), static_cast<uint8_t>(code >> 8));
  PutTemporaryByte(evaluator, static_cast<uint16_t>(top + 2), static_cast<uint8_t>(code));
  return 3;
}

// CVKAN$(s): single-byte characters replaced by their double-byte equivalents.
uint8_t FunctionCvkanString(Evaluator& evaluator) {
  if (!DoubleByteMode(evaluator)) Raise(ErrorCode::kSyntaxError);
  OutputSlot slot(evaluator);
  const Memory& memory = evaluator.interpreter().memory();
  const uint16_t segment = evaluator.interpreter().work_area().VariableSegment();
  auto in = [&](uint16_t i) {
    return memory.Read8(segment, static_cast<uint16_t>(slot.argument() + i));
  };
  uint16_t out = 0;
  auto put = [&](uint8_t byte) {
    // Tested before the write, so byte 255 still fits and the next one raises. One converted
    // character takes three bytes: 85 of them fill the string exactly and an 86th fails.
    if (out == kLongestString) Raise(ErrorCode::kStringTooLong);
    PutTemporaryByte(evaluator, static_cast<uint16_t>(slot.slot() + out++), byte);
  };
  for (uint16_t i = 0; i < slot.length();) {
    const uint8_t byte = in(i);
    // Characters that are already double-byte are copied whole. Their row and cell bytes fall in
    // the range of ordinary characters and would otherwise be converted themselves.
    if (byte == kPrefix) {
      // The prefix needs two more bytes: in a string of length 5 it may stand at index 2 but not
      // at 3.
      if (i + 3 > slot.length()) Raise(ErrorCode::kIllegalFunctionCall);
      put(byte);
      put(in(static_cast<uint16_t>(i + 1)));
      put(in(static_cast<uint16_t>(i + 2)));
      i = static_cast<uint16_t>(i + 3);
      continue;
    }
    ++i;
    const uint16_t wide = byte < 0x20 || byte >= 0xE0 ? 0 : WideEquivalent(byte);
    // A character with no equivalent stays a single byte, so the result can mix both kinds.
    if (wide == 0) {
      put(byte);
      continue;
    }
    uint8_t row = static_cast<uint8_t>(wide >> 8);
    if (row == 0x24) row = 0x25;
    put(kPrefix);
    put(row);
    put(static_cast<uint8_t>(wide));
  }
  // The limit in put keeps the count within a byte, so this cast loses nothing.
  return slot.Finish(static_cast<uint8_t>(out));
}

// KLEN(s): display width, a double-byte character counting 2.
void FunctionKlen(Evaluator& evaluator) {
  if (!DoubleByteMode(evaluator)) Raise(ErrorCode::kSyntaxError);
  const StringResult s = evaluator.EvaluateString();
  int16_t width = 0;
  // Each branch advances the index itself, by three bytes or by one. "A" followed by one
  // double-byte character is four bytes long and gives a width of 3.
  for (uint16_t i = 0; i < s.length;) {
    if (ResultByte(evaluator, i) == kPrefix) {
      if (i + 3 > s.length) Raise(ErrorCode::kIllegalFunctionCall);
      i = static_cast<uint16_t>(i + 3);
      width = static_cast<int16_t>(width + 2);
    } else {
      ++i;
      ++width;
    }
  }
  evaluator.accumulator().SetInteger(width);
}

// KCODE(s): the JIS code of the first character.
void FunctionKcode(Evaluator& evaluator) {
  if (!DoubleByteMode(evaluator)) Raise(ErrorCode::kSyntaxError);
  const StringResult s = evaluator.EvaluateString();
  // The length is tested first, so no byte of an empty string is read. A string that starts with a
  // single-byte character raises too.
  if (s.length < 3 || ResultByte(evaluator, 0) != kPrefix) Raise(ErrorCode::kIllegalFunctionCall);
  // Puts together again what KAN$ splits: 06h 30h 21h gives 3021h, or 12321. Codes accepted by
  // KAN$ end at 737Eh, so they come back positive.
  evaluator.accumulator().SetInteger(
      static_cast<int16_t>(ResultByte(evaluator, 1) << 8 | ResultByte(evaluator, 2)));
}

}  // namespace basic
