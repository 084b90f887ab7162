// The string functions (substrings, characters, number texts, the MKx$ images, PACK$ and
// UNPACK$) and the numeric functions of strings (ASC, LEN, INSTR, VAL, CVI, CVS, CVD).
#include <algorithm>
#include <array>
#include <span>

#include "core/interpreter.h"
#include "eval/evaluator.h"
#include "eval/function_handlers.h"
#include "eval/string_space.h"
#include "eval/string_support.h"
#include "numeric/conversion.h"
#include "numeric/format_number.h"
#include "numeric/scan_number.h"
#include "numeric/word_digits.h"

namespace basic {

namespace {

// WriteText asks for this many bytes however short its text is, so a two-character result needs
// the same free room as one of 255 characters.
constexpr uint16_t kFullReservation = 255;
// Index of the space in kPackAlphabet. The two constants must agree, because FunctionPackString
// uses this value directly as the low half of an odd last byte.
constexpr uint8_t kPackBlank = 10;
// A character's index is its four-bit code, so '7' is 7, '-' is 12 and 'E' is 15. PACK$ and
// UNPACK$ both index this one table, and changing the order would alter the meaning of strings
// already packed.
constexpr char kPackAlphabet[] = "0123456789 +-.DE";
// Each byte unpacks to two characters, and 2 * 127 = 254 still fits the uint8_t length. With 128
// the doubled length, 256, would be cast to 0.
constexpr uint8_t kLongestUnpack = 127;

// Returns the length of the string it leaves in the temporary area, as the string handlers below
// do. The text must be at most 255 bytes, or the cast would cut the length.
uint8_t WriteText(Evaluator& evaluator, std::span<const uint8_t> text) {
  PutTemporaryBytes(evaluator, TemporarySpace(evaluator, kFullReservation), text);
  return static_cast<uint8_t>(text.size());
}

// The number's type tag alone decides how many bytes are written, so the MKx$ handlers differ only
// in which Evaluate call supplies the value.
uint8_t WriteValueBytes(Evaluator& evaluator, Number value) {
  ValueArea area;
  area.Write(value);
  const uint8_t size = ValueArea::SizeOf(value.type);
  return WriteText(evaluator, {area.ValueBytes(value.type), size});
}

uint8_t WriteRepeated(Evaluator& evaluator, uint8_t count, uint8_t byte) {
  FillTemporary(evaluator, TemporarySpace(evaluator, count), count, byte);
  return count;
}

// Returns the four-bit code of a character, or -1 when it has none. The match is exact, so a
// lower-case 'e' is refused. The loop stops at 16 to keep the literal's closing zero byte from
// matching.
int PackIndex(uint8_t byte) {
  for (int i = 0; i < 16; ++i) {
    if (static_cast<uint8_t>(kPackAlphabet[i]) == byte) return i;
  }
  return -1;
}

// A string argument's bytes, copied out of emulated memory (at most 255; only `length` of
// them are written).
struct StringBytes {
  std::array<uint8_t, 256> bytes;
  uint8_t length = 0;
};
// The evaluator hands back a reference to its result, so the bytes are copied to the host, where
// later use of the temporary area cannot change them.
StringBytes ReadString(Evaluator& evaluator) {
  const StringResult& result = evaluator.EvaluateString();
  StringBytes out;
  out.length = static_cast<uint8_t>(result.length);
  CopyStringOut(evaluator, result, out.bytes.data());
  return out;
}

// The reverse of WriteValueBytes. The string must have exactly the size of the type: a longer one
// raises the error too and is not cut to fit.
void ConvertImage(Evaluator& evaluator, TypeCode type) {
  const StringBytes s = ReadString(evaluator);
  const uint8_t size = ValueArea::SizeOf(type);
  if (s.length != size) Raise(ErrorCode::kIllegalFunctionCall);
  ValueArea area;
  for (int i = 0; i < size; ++i) area.ValueBytes(type)[i] = s.bytes[i];
  evaluator.accumulator().Set(area.Read(type));
}

// The numeric value just evaluated as EvaluateByte takes it: an integer 0..255, else error 5.
uint8_t ByteOfNumber(Evaluator& evaluator) {
  const int16_t value = ToInteger(evaluator.accumulator().value());
  // The integer is stored before the range check, so the accumulator holds the converted value
  // even when the error is raised.
  evaluator.accumulator().SetInteger(value);
  if (value < 0 || value > 255) Raise(ErrorCode::kIllegalFunctionCall);
  return static_cast<uint8_t>(value);
}

}  // namespace

// LEFT$(s, n)
uint8_t FunctionLeftString(Evaluator& evaluator) {
  OutputSlot slot(evaluator);
  const uint8_t n = evaluator.EvaluateCommaByte();
  const uint8_t length = n < slot.length() ? n : slot.length();
  slot.CopyDown(0, length);
  return slot.Finish(length);
}

// RIGHT$(s, n)
uint8_t FunctionRightString(Evaluator& evaluator) {
  OutputSlot slot(evaluator);
  const uint8_t n = evaluator.EvaluateCommaByte();
  const uint8_t length = n < slot.length() ? n : slot.length();
  // Skips the front of the string: for RIGHT$("HELLO", 2) it skips 5 - 2 = 3 bytes and copies
  // "LO". With n = 0 it skips everything and copies nothing.
  slot.CopyDown(static_cast<uint16_t>(slot.length() - length), length);
  return slot.Finish(length);
}

// MID$(s, n [, m])
uint8_t FunctionMidString(Evaluator& evaluator) {
  OutputSlot slot(evaluator);
  const uint8_t n = evaluator.EvaluateCommaByte();
  if (n == 0) Raise(ErrorCode::kIllegalFunctionCall);
  // No string is longer than 255, so without a third argument the rest of the string always
  // decides the length.
  uint8_t m = 255;
  if (evaluator.interpreter().text().Peek() == ',') m = evaluator.EvaluateCommaByte();
  // This must come before the subtraction: with length 5 and n = 7, 5 - 7 + 1 = -1 would become
  // 255 in a uint8_t. It comes after m is read, so the argument is consumed from the text either
  // way.
  if (n > slot.length()) return slot.Finish(0);
  // For MID$("HELLO", 2, 3) the rest is 5 - 2 + 1 = 4, so m = 3 wins and "ELL" is copied from
  // offset 1.
  const uint8_t rest = static_cast<uint8_t>(slot.length() - n + 1);
  const uint8_t length = m < rest ? m : rest;
  slot.CopyDown(static_cast<uint16_t>(n - 1), length);
  return slot.Finish(length);
}

// PACK$(s): two PackAlphabet characters per byte, an odd last one paired with the blank.
uint8_t FunctionPackString(Evaluator& evaluator) {
  OutputSlot slot(evaluator);
  const uint8_t length = slot.length();
  uint8_t out = 0;
  // The index is wider than the length on purpose: at length 255 it steps from 254 to 256 and ends
  // the loop, where a uint8_t would wrap to 0 and never finish.
  for (uint16_t i = 0; i < length; i += 2) {
    const int high = PackIndex(evaluator.interpreter().memory().Read8(
        evaluator.interpreter().work_area().VariableSegment(),
        static_cast<uint16_t>(slot.argument() + i)));
    int low = kPackBlank;
    if (i + 1 < length) {
      low = PackIndex(evaluator.interpreter().memory().Read8(
          evaluator.interpreter().work_area().VariableSegment(),
          static_cast<uint16_t>(slot.argument() + i + 1)));
    }
    if (high < 0 || low < 0) Raise(ErrorCode::kTypeMismatch);
    // "-5" gives 12 and 5, stored as C5 hex; a lone "5" gives 5 and the blank's 10, stored as 5A
    // hex.
    PutTemporaryByte(evaluator, static_cast<uint16_t>(slot.slot() + out++),
                     static_cast<uint8_t>(high << 4 | low));
  }
  return slot.Finish(out);
}

// UNPACK$(s): each byte as the PackAlphabet characters of its two halves.
uint8_t FunctionUnpackString(Evaluator& evaluator) {
  OutputSlot slot(evaluator);
  const uint8_t length = slot.length();
  if (length > kLongestUnpack) Raise(ErrorCode::kStringTooLong);
  const Memory& memory = evaluator.interpreter().memory();
  const uint16_t segment = evaluator.interpreter().work_area().VariableSegment();
  for (uint16_t i = 0; i < length; ++i) {
    const uint8_t byte = memory.Read8(segment, static_cast<uint16_t>(slot.argument() + i));
    // The high half comes first, matching PACK$. Byte 5A hex gives "5" and a space, so an
    // odd-length string comes back from the round trip one blank longer.
    PutTemporaryByte(evaluator, static_cast<uint16_t>(slot.slot() + 2 * i),
                     static_cast<uint8_t>(kPackAlphabet[byte >> 4]));
    PutTemporaryByte(evaluator, static_cast<uint16_t>(slot.slot() + 2 * i + 1),
                     static_cast<uint8_t>(kPackAlphabet[byte & 0x0F]));
  }
  return slot.Finish(static_cast<uint8_t>(2 * length));
}

// Raises at once without reading an argument, so no length is ever returned.
uint8_t FunctionAttrString(Evaluator& /*evaluator*/) { Raise(ErrorCode::kSyntaxError); }

uint8_t FunctionChrString(Evaluator& evaluator) {
  // Evaluated in a statement of its own: as arguments of one call, the evaluation and the
  // reservation would have no fixed order in C++.
  const uint8_t code = evaluator.EvaluateByte();
  PutTemporaryByte(evaluator, TemporarySpace(evaluator, 1), code);
  return 1;
}

uint8_t FunctionSpaceString(Evaluator& evaluator) {
  return WriteRepeated(evaluator, evaluator.EvaluateByte(), ' ');
}

// STRING$(n, x): x a string (its first character) or a code 0..255.
uint8_t FunctionStringString(Evaluator& evaluator) {
  const uint8_t count = evaluator.EvaluateByte();
  if (!evaluator.interpreter().text().Accept(',')) Raise(ErrorCode::kIllegalFunctionCall);
  uint8_t byte;
  if (evaluator.EvaluateAny() == TypeCode::kString) {
    if (evaluator.string_result().length == 0) Raise(ErrorCode::kIllegalFunctionCall);
    // The character is fetched before WriteRepeated fills the temporary area, where the argument
    // itself may lie. STRING$(3, "AB") gives "AAA".
    byte = ResultByte(evaluator, 0);
  } else {
    const int16_t code = ToInteger(evaluator.accumulator().value());
    if (code < 0 || code > 255) Raise(ErrorCode::kIllegalFunctionCall);
    byte = static_cast<uint8_t>(code);
  }
  return WriteRepeated(evaluator, count, byte);
}

uint8_t FunctionStrString(Evaluator& evaluator) {
  const NumberText text = FormatNumber(evaluator.EvaluateNumber(), SignBlank::kOn);
  return WriteText(evaluator, text.Text());
}

uint8_t FunctionHexString(Evaluator& evaluator) {
  // Read as a single rather than an integer because words above 32767 do not fit an int16_t, while
  // a single holds every 16-bit value exactly.
  const uint16_t word = ToUnsignedWord(Number::Of(evaluator.EvaluateSingle()));
  // The digits object is a temporary that lives until the end of this full expression, so its text
  // stays valid while WriteText copies it.
  return WriteText(evaluator, HexWordDigits(word).Text());
}

uint8_t FunctionOctString(Evaluator& evaluator) {
  const uint16_t word = ToUnsignedWord(Number::Of(evaluator.EvaluateSingle()));
  return WriteText(evaluator, OctalWordDigits(word).Text());
}

uint8_t FunctionMkiString(Evaluator& evaluator) {
  return WriteValueBytes(evaluator, Number::Of(evaluator.EvaluateInteger()));
}
uint8_t FunctionMksString(Evaluator& evaluator) {
  return WriteValueBytes(evaluator, Number::Of(evaluator.EvaluateSingle()));
}
uint8_t FunctionMkdString(Evaluator& evaluator) {
  return WriteValueBytes(evaluator, Number::Of(evaluator.EvaluateDouble()));
}

void FunctionCvi(Evaluator& evaluator) { ConvertImage(evaluator, TypeCode::kInteger); }
void FunctionCvs(Evaluator& evaluator) { ConvertImage(evaluator, TypeCode::kSingle); }
void FunctionCvd(Evaluator& evaluator) { ConvertImage(evaluator, TypeCode::kDouble); }

void FunctionAsc(Evaluator& evaluator) {
  const StringResult& s = evaluator.EvaluateString();
  if (s.length == 0) Raise(ErrorCode::kIllegalFunctionCall);
  evaluator.accumulator().SetInteger(ResultByte(evaluator, 0));
}

void FunctionLen(Evaluator& evaluator) {
  evaluator.accumulator().SetInteger(static_cast<int16_t>(evaluator.EvaluateString().length));
}

void FunctionVal(Evaluator& evaluator) {
  const StringBytes s = ReadString(evaluator);
  const ScannedNumber scanned = ScanNumber(std::span<const uint8_t>(s.bytes.data(), s.length));
  evaluator.accumulator().Set(scanned.value);
}

// INSTR([n,] s, p)
void FunctionInstr(Evaluator& evaluator) {
  Interpreter& interpreter = evaluator.interpreter();
  TextScanner& text = interpreter.text();
  StringSpace& strings = interpreter.strings();
  // Both marks are taken before anything is read, so that the first argument can be evaluated a
  // second time from the same state.
  const uint16_t start_position = text.position();
  const uint16_t temporary_top = strings.TemporaryTop();
  // The first argument is read as a byte expression; when it turns out to be a string (or
  // fails with a type mismatch) it is read again as s, and the search starts at 1. Asking for
  // any value first spares the usual string case an exception.
  bool string_first;
  try {
    string_first = evaluator.EvaluateAny() == TypeCode::kString;
  } catch (const BasicError& error) {
    if (error.code != ErrorCode::kTypeMismatch) throw;
    string_first = true;
  }
  uint16_t start = 1;
  if (string_first) {
    // Rewinding the text and the temporary top together makes the second reading of s start
    // afresh, without the first reading's temporaries taking up room.
    text.set_position(start_position);
    strings.SetTemporaryTop(temporary_top);
  } else {
    start = ByteOfNumber(evaluator);
    // A start of 0 counts as 1, unlike MID$, which raises an error for position 0.
    if (start == 0) start = 1;
    text.Expect(',');
  }
  // Kept by value, since evaluating p replaces the evaluator's string result. The top is not
  // lowered in between, so p cannot be built over the bytes of s.
  const StringResult s = (evaluator.EvaluateConcatenation(), evaluator.string_result());
  text.Expect(',');
  const StringResult p = (evaluator.EvaluateConcatenation(), evaluator.string_result());
  // Lowered only after both strings are evaluated. Nothing is evaluated between here and the
  // copies below, so their bytes can still be read.
  strings.SetTemporaryTop(temporary_top);
  // Stays 0 when s is empty, the start lies past its end, or p is longer than what remains: from
  // position 4 of a 5-byte s only 2 bytes are left.
  int16_t found = 0;
  if (p.length == 0) {
    // An empty p is found at the start position without a look at s, so INSTR(9, "ABC", "") gives
    // 9.
    found = static_cast<int16_t>(start);
  } else if (s.length != 0 && start <= s.length && p.length <= s.length - start + 1) {
    // The first place from position `start` where all of p matches, searched in copies.
    std::array<uint8_t, 255> s_bytes;
    std::array<uint8_t, 255> p_bytes;
    CopyStringOut(evaluator, s, s_bytes.data());
    CopyStringOut(evaluator, p, p_bytes.data());
    const uint8_t* const first = s_bytes.data();
    const uint8_t* const end = first + s.length;
    const uint8_t* const at =
        std::search(first + start - 1, end, p_bytes.cbegin(), p_bytes.cbegin() + p.length);
    // The position counts from the beginning of s, not from the start: INSTR(3, "ABCABC", "BC")
    // searches from index 2, matches at index 4 and gives 5.
    if (at != end) found = static_cast<int16_t>(at - first + 1);
  }
  evaluator.accumulator().SetInteger(found);
}

}  // namespace basic
