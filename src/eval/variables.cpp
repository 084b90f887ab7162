// Variables and arrays: reading names, searching and extending the chains, subscripts and the
// ArrayData blocks, and the resets of the VariableSegment header.
#include "eval/variables.h"

#include <array>

#include "core/interpreter.h"
#include "core/machine_stack.h"
#include "eval/evaluator.h"
#include "eval/grammar.h"
#include "eval/string_space.h"
#include "numeric/conversion.h"

namespace basic {

namespace vs = variable_segment;

namespace {

// Only the letter and the next 15 characters of a name are significant.
constexpr int kSignificantCharacters = 15;
// A subscript list needs this much stack to spare; the saved name buffer and the return take
// the bytes charged below it.
using grammar::kSubscriptStackBytes;
using grammar::kSubscriptStackCheck;
constexpr int kLetters = 26;

// Lower-case letters are not name characters, so one in the text ends the name there.
bool IsNameCharacter(uint8_t byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte == '.';
}

// The type a suffix character names, or 0.
uint8_t SuffixType(uint8_t byte) {
  switch (byte) {
    case '%':
      return static_cast<uint8_t>(TypeCode::kInteger);
    case '!':
      return static_cast<uint8_t>(TypeCode::kSingle);
    case '#':
      return static_cast<uint8_t>(TypeCode::kDouble);
    case '$':
      return static_cast<uint8_t>(TypeCode::kString);
    default:
      // With 0 ScanName takes the letter's default type and leaves the character unread.
      return 0;
  }
}

uint16_t ValueSize(uint8_t type) { return ValueArea::SizeOf(static_cast<TypeCode>(type)); }

}  // namespace

Variables::Variables(Interpreter& interpreter)
    : interpreter_(interpreter), memory_(interpreter.memory()) {}

// Read from the work area on each call, so a lookup always starts from the segment that is current
// then.
uint16_t Variables::segment() const { return interpreter_.work_area().VariableSegment(); }

VariableSegmentHeader Variables::header() const {
  return VariableSegmentHeader(interpreter_.memory(), segment());
}

// Saves the declarations, zeroes the whole header, then rebuilds the fields whose start value is
// not zero. Entries above the header are not erased: with every chain head at 0 nothing reaches
// them, and the variable end set back to 01E8 lets new entries overwrite them.
void Variables::Reset(bool keep_declarations) {
  InvalidateLookups();
  WorkArea& work_area = interpreter_.work_area();
  Memory& memory = interpreter_.memory();
  VariableSegmentHeader h = header();
  // Holds the bytes below the USR table: the 26 default types, the DIM flag, the arrays-used flag,
  // the option base and a zero byte. The copy must be taken before the fill below wipes them.
  std::array<uint8_t, vs::kUsrTable> kept{};
  memory.CopyOut(h.segment(), 0, kept.data(), kept.size());
  memory.Fill(h.segment(), 0, vs::kVariableArea, 0);
  for (int letter = 0; letter < kLetters; ++letter) {
    uint8_t type = keep_declarations ? kept[letter] : static_cast<uint8_t>(TypeCode::kSingle);
    h.SetByte(static_cast<uint16_t>(vs::kDefaultTypeTable + letter), type);
  }
  // The DIM flag is in the saved bytes too but is not put back, so it is off after either kind of
  // reset.
  if (keep_declarations) {
    h.SetByte(vs::kArraysUsed, kept[vs::kArraysUsed]);
    h.SetByte(vs::kOptionBase, kept[vs::kOptionBase]);
  }
  h.SetWord(vs::kBaseOffsetWord, vs::kVariableArea);
  h.SetVariableEnd(vs::kVariableArea);
  h.SetTemporaryTop(vs::kVariableArea);
  h.SetLimit(work_area.Word(work_area::kVariableLastOffset));
  h.SetNextFreeParagraph(work_area.Word(work_area::kHighDataSegment));
  h.SetWord(vs::kHoleTableStartWord, vs::kHoleTable);
  h.SetHoleCount(0);
  // Done for both kinds of reset, whatever keep_declarations says.
  work_area.SetWord(work_area::kDefSegSegment, work_area.Word(work_area::kDefaultDefSeg));
}

// name := letter { letter | digit | "." } [ "%" | "!" | "#" | "$" ]
void Variables::ReadName() {
  TextScanner& text = interpreter_.text();
  VariableSegmentHeader h = header();
  NameInspection name;
  const uint16_t after = ScanName(text.position(), name);
  if (!name.valid) Raise(ErrorCode::kSyntaxError);
  WriteNameBuffer(h, NameHead(name.letter, name.type, name.length),
                  [&](uint16_t i) { return name.bytes[i]; });
  text.set_position(after);
}

// Works on `name` and the text only, so ReadName can fill the name buffer from it while
// InspectName and NameTypeAt leave the buffer alone. `name` must come in freshly constructed,
// since length counts up from its initial 0. For "AB%" the result is letter 0, bytes 'B' and 0,
// length 2, the integer type, and the position after the "%".
uint16_t Variables::ScanName(uint16_t position, NameInspection& name) const {
  const TextScanner& text = interpreter_.text();
  const uint8_t first = text.ByteAt(position);
  if (!IsLetter(first)) return position;
  name.valid = true;
  name.letter = static_cast<uint8_t>(first - 'A');
  ++position;
  // Characters past the significant ones are still stepped over, so that the suffix and whatever
  // follows are found after a long name. Two names that differ only there are the same variable.
  while (IsNameCharacter(text.ByteAt(position))) {
    if (name.length < kSignificantCharacters) name.bytes[name.length++] = text.ByteAt(position);
    ++position;
  }
  // The stored length is always even. At most 15 characters were kept, so the padding byte at
  // worst makes 16 and still fits `bytes`. The padding is compared as part of the name, so every
  // lookup has to pad in the same way.
  if (name.length % 2 != 0) name.bytes[name.length++] = 0;
  name.type = SuffixType(text.ByteAt(position));
  if (name.type != 0) {
    ++position;
  } else {
    name.type = header().DefaultType(name.letter);
  }
  return position;
}

TypeCode Variables::NameTypeAt(uint16_t position) const {
  NameInspection name;
  ScanName(position, name);
  return name.valid ? static_cast<TypeCode>(name.type) : TypeCode::kInteger;
}

// The name buffer's type byte must already carry the function or array mark: FindSimple,
// FindElement and FindArrayEntry each write it there before they call this.
uint16_t Variables::SearchChain(uint16_t head_word) const {
  const VariableSegmentHeader h = header();
  uint8_t name[vs::kNameBufferBytes];
  const uint8_t length = h.Byte(vs::kNameLength);
  for (uint16_t i = 0; i < length; ++i) name[i] = h.Byte(static_cast<uint16_t>(vs::kNameBytes + i));
  return SearchChainFor(head_word, h.Byte(vs::kNameType), length, name);
}

// Walks the chain by type-byte offsets. The head is relative to 01E8 and each link relative to the
// entry that holds it. The first entry of an empty area starts at 01E8 with its link word and has
// its type byte at 01EA, so its head is 2; a head of 0 can therefore mean an empty chain.
uint16_t Variables::SearchChainFor(uint16_t head_word, uint8_t type, uint8_t length,
                                   const uint8_t* name) const {
  const VariableSegmentHeader h = header();
  const uint16_t link = h.Word(head_word);
  if (link == 0) return 0;
  uint16_t entry = static_cast<uint16_t>(vs::kVariableArea + link);
  for (;;) {
    // The type byte is compared with its mark, which keeps a function apart from a variable of the
    // same name in the same chain, and A% apart from A!.
    if (h.Byte(entry) == type && h.Byte(static_cast<uint16_t>(entry + 1)) == length) {
      bool same = true;
      for (uint16_t i = 0; i < length && same; ++i) {
        same = h.Byte(static_cast<uint16_t>(entry + 2 + i)) == name[i];
      }
      if (same) return entry;
    }
    // The link word lies just before the type byte, at entry - 2.
    const uint16_t next = h.Word(static_cast<uint16_t>(entry - 2));
    if (next == 0) return 0;
    entry = static_cast<uint16_t>(entry + next);
  }
}

// Function entries are not found here: the search uses the bare type for a simple name and the
// array mark for a subscripted one.
Variables::NameInspection Variables::InspectName(uint16_t position) const {
  const TextScanner& text = interpreter_.text();
  NameInspection name;
  position = ScanName(position, name);
  if (!name.valid) return name;
  while (text.ByteAt(position) == ' ') ++position;
  name.end = position;
  name.subscripted = text.ByteAt(position) == '(';
  const uint16_t head = name.subscripted ? VariableSegmentHeader::ArrayChainWord(name.letter)
                                         : VariableSegmentHeader::SimpleChainWord(name.letter);
  const uint8_t mark = name.subscripted ? vs::kArrayMark : 0;
  name.entry =
      SearchChainFor(head, static_cast<uint8_t>(name.type | mark), name.length, name.bytes);
  return name;
}

// Expects the name in the name buffer and no entry of that name and type byte in the chain, as no
// duplicate check is made here. Remembered lookups are dropped first because a name that had no
// entry is about to get one.
uint16_t Variables::CreateEntry(uint16_t head_word, uint8_t type_byte, uint16_t value_bytes) {
  InvalidateLookups();
  Memory& memory = interpreter_.memory();
  const uint16_t seg = segment();
  VariableSegmentHeader h = header();
  const uint8_t length = h.Byte(vs::kNameLength);
  // The 4 bytes are the link word, the type byte and the name length. A single named AB takes 4 +
  // 2 + 4 = 10 bytes.
  const uint16_t size = static_cast<uint16_t>(4 + length + value_bytes);
  // The sum is made in 32 bits, so an end near FFFF cannot wrap round and seem to fit. The header
  // words are read again at each call, which lets the second test see what the compaction gained.
  auto fits = [&] { return uint32_t{h.VariableEnd()} + size <= h.Limit(); };
  if (!fits()) {
    interpreter_.strings().CompactStrings();
    if (!fits()) Raise(ErrorCode::kOutOfMemory);
  }
  const uint16_t start = h.VariableEnd();
  const uint16_t entry = static_cast<uint16_t>(start + 2);
  h.SetVariableEnd(static_cast<uint16_t>(start + size));
  // Moves by the same amount as the variable end, so the distance between the two stays as it was.
  h.SetTemporaryTop(static_cast<uint16_t>(h.TemporaryTop() + size));
  // The zeroes matter: a link of 0 makes this the last entry of its chain, and the value starts as
  // 0 or the empty string.
  memory.Fill(seg, start, size, 0);
  memory.Write8(seg, entry, type_byte);
  memory.Write8(seg, static_cast<uint16_t>(entry + 1), length);
  memory.Move(seg, static_cast<uint16_t>(entry + 2), vs::kNameBytes, length);
  // Link the new entry behind the last one of its chain.
  uint16_t link = memory.Read16(seg, head_word);
  if (link == 0) {
    memory.Write16(seg, head_word, static_cast<uint16_t>(entry - vs::kVariableArea));
  } else {
    uint16_t last = static_cast<uint16_t>(vs::kVariableArea + link);
    while ((link = memory.Read16(seg, static_cast<uint16_t>(last - 2))) != 0) {
      last = static_cast<uint16_t>(last + link);
    }
    // The new entry lies at the old variable end, above the earlier ones, and the link is its
    // distance from the last entry's type byte.
    memory.Write16(seg, static_cast<uint16_t>(last - 2), static_cast<uint16_t>(entry - last));
  }
  return entry;
}

// The entry offset of 0 is what makes exists() false. The type byte is kept so that the reader
// still knows how to take the zero bytes.
VariableRef Variables::ZeroArea(uint8_t type_byte) const {
  return VariableRef{segment(), vs::kZeroArea, type_byte, 0};
}

// Expects the bare type in the name buffer and leaves the marked one there, since both SearchChain
// and a later lookup of the buffer's name go by that byte.
VariableRef Variables::FindSimple(LookupMode mode, uint8_t type_mark) {
  VariableSegmentHeader h = header();
  const uint8_t type = static_cast<uint8_t>(h.Byte(vs::kNameType) + type_mark);
  h.SetByte(vs::kNameType, type);
  const uint16_t head = VariableSegmentHeader::SimpleChainWord(h.Word(vs::kNameLetter));
  uint16_t entry = SearchChain(head);
  const uint8_t plain = static_cast<uint8_t>(type - type_mark);
  // A function's value is 4 bytes whatever type it returns; a variable's size follows from its
  // type.
  const uint16_t value_bytes = type_mark != 0 ? 4 : ValueSize(plain);
  if (entry == 0) {
    if (mode == LookupMode::kRead) return ZeroArea(type);
    entry = CreateEntry(head, type, value_bytes);
  }
  const uint16_t value = static_cast<uint16_t>(entry + 2 + h.Byte(vs::kNameLength));
  return VariableRef{h.segment(), value, type, entry};
}

// Works in three steps: the subscripts go onto the machine stack as element counts, the array is
// found or created, and the counts are turned into an element's offset. Under DIM the subscripts
// are the bounds themselves, so the place returned is the new array's last element.
VariableRef Variables::FindElement(LookupMode mode) {
  Interpreter& in = interpreter_;
  Memory& memory = in.memory();
  MachineStack& stack = in.stack();
  TextScanner& text = in.text();
  VariableSegmentHeader h = header();
  const uint16_t seg = segment();
  StackCharge charge(stack, kSubscriptStackCheck, kSubscriptStackBytes);

  // The name buffer is kept aside while a subscript is evaluated: it may name arrays. A
  // subscript the accelerator takes leaves the buffer and the DIM flag as they were, so they
  // are saved before the first other one.
  std::array<uint8_t, vs::kNameBufferBytes> name{};
  bool name_saved = false;
  // Read before the subscripts because the flag is cleared while one is evaluated. An array used
  // inside a DIM bound would otherwise be treated as being declared itself.
  const bool dim = h.DimFlag();
  const uint8_t base = h.OptionBase();
  text.NextRaw();  // "("
  uint16_t dimensions = 0;
  const uint16_t counts_top = stack.pointer();
  for (;;) {
    int16_t subscript = 0;
    if (accelerator_ == nullptr || !accelerator_->ReadSubscript(subscript)) {
      if (!name_saved) memory.CopyOut(seg, vs::kNameLetter, name.data(), name.size());
      name_saved = true;
      h.SetByte(vs::kDimFlag, 0);
      subscript = in.evaluator().EvaluateInteger();
      h.SetByte(vs::kDimFlag, dim ? 1 : 0);
      memory.StoreCopyIn(seg, vs::kNameLetter, name.data(), name.size());
    }
    if (subscript < 0 || (base == 1 && subscript == 0)) Raise(ErrorCode::kSubscriptOutOfRange);
    stack.Check(2);
    // Pushes how many elements the dimension needs for this subscript: 10 gives 11 under base 0
    // and 10 under base 1. The largest subscript, 32767, gives 32768, which still fits the word.
    stack.Push16(static_cast<uint16_t>(subscript + 1 - base));
    ++dimensions;
    const uint8_t separator = text.Next();
    if (separator == ')') break;
    if (separator != ',') Raise(ErrorCode::kSyntaxError);
  }
  // The needed counts, first dimension first.
  auto needed = [&](uint16_t i) {
    // The stack grows downward, so the first dimension's count is the word at counts_top - 2 and
    // each later one lies 2 bytes lower.
    return memory.Read16(stack.segment(), static_cast<uint16_t>(counts_top - 2 * (i + 1)));
  };
  h.SetByte(vs::kArraysUsed, 1);
  const uint8_t plain = h.Byte(vs::kNameType);
  const uint8_t type = static_cast<uint8_t>(plain | vs::kArrayMark);
  h.SetByte(vs::kNameType, type);
  h.SetWord(vs::kSubscriptCount, dimensions);
  const uint16_t element_size = ValueSize(plain);
  const uint16_t head = VariableSegmentHeader::ArrayChainWord(h.Word(vs::kNameLetter));
  const uint8_t name_length = h.Byte(vs::kNameLength);
  uint16_t entry = SearchChain(head);

  if (entry != 0) {
    if (dim) Raise(ErrorCode::kDuplicateDefinition);
  } else {
    // Counts of the new array: the bounds written under DIM, the automatic 10 otherwise.
    const uint16_t automatic = static_cast<uint16_t>(11 - base);
    uint64_t data_size = element_size;
    for (uint16_t i = 0; i < dimensions; ++i) {
      const uint16_t count = dim ? needed(i) : automatic;
      if (!dim && needed(i) > automatic) Raise(ErrorCode::kSubscriptOutOfRange);
      data_size *= count;
      // Tested after each factor, so the product cannot overflow before it is refused. The largest
      // block that passes is 65520 bytes, or 4095 paragraphs. A single array with bounds (10,10)
      // under base 0 needs 4 * 11 * 11 = 484 bytes, rounded up to 31 paragraphs.
      if (data_size + 15 > 0xFFFF) Raise(ErrorCode::kOutOfArraySpace);
    }
    const uint16_t paragraphs = static_cast<uint16_t>((data_size + 15) / 16);
    const WorkArea& work_area = in.work_area();
    const uint32_t high_end = uint32_t{work_area.Word(work_area::kHighDataSegment)} +
                              work_area.Word(work_area::kHighDataParagraphs);
    const uint16_t block = h.NextFreeParagraph();
    if (uint32_t{block} + paragraphs > high_end) Raise(ErrorCode::kOutOfArraySpace);
    h.SetWord(vs::kArrayDataSize, static_cast<uint16_t>(data_size));
    h.SetWord(vs::kArrayNewEnd, static_cast<uint16_t>(block + paragraphs));
    // A read of a missing array gets here only after the automatic bounds and the space were
    // checked, so it raises the same errors as a creation would, and the work fields above are
    // written as well.
    if (mode == LookupMode::kRead) return ZeroArea(type);
    // The value is the dimension count, one word per dimension, the data size and the paragraph: 6
    // + 2n bytes. The entry is made before the next free paragraph moves, so running out of memory
    // here takes nothing from the high data area.
    entry = CreateEntry(head, type, static_cast<uint16_t>(6 + 2 * dimensions));
    uint16_t field = static_cast<uint16_t>(entry + 2 + name_length);
    memory.Write16(seg, field, dimensions);
    for (uint16_t i = 0; i < dimensions; ++i) {
      const uint16_t count = dim ? needed(i) : automatic;
      // Bounds (2,5) under base 0 give the counts 3 and 6, stored as 6, 3.
      memory.Write16(seg, static_cast<uint16_t>(field + 2 + 2 * (dimensions - 1 - i)), count);
    }
    field = static_cast<uint16_t>(field + 2 + 2 * dimensions);
    memory.Write16(seg, field, static_cast<uint16_t>(data_size));
    memory.Write16(seg, static_cast<uint16_t>(field + 2), block);
    h.SetNextFreeParagraph(static_cast<uint16_t>(block + paragraphs));
    memory.Fill(block, 0, paragraphs * size_t{16}, 0);
  }

  // Element address: the stored counts run last dimension first.
  const uint16_t field = static_cast<uint16_t>(entry + 2 + name_length);
  // Also catches an existing array used with another number of subscripts.
  if (memory.Read16(seg, field) != dimensions) Raise(ErrorCode::kSubscriptOutOfRange);
  uint32_t index = 0;
  for (uint16_t i = 0; i < dimensions; ++i) {
    const uint16_t count =
        memory.Read16(seg, static_cast<uint16_t>(field + 2 + 2 * (dimensions - 1 - i)));
    const uint16_t want = needed(i);
    if (want > count) Raise(ErrorCode::kSubscriptOutOfRange);
    // Row-major order, with want - 1 as the zero-based position. For counts 3 and 6, element (1,3)
    // under base 0 has wants 2 and 4: the index goes 0 * 3 + 1 = 1, then 1 * 6 + 3 = 9, which is
    // offset 36 for singles. As no want exceeds its count, the index stays inside the block.
    index = index * count + (want - 1u);
  }
  // Skips the dimension count, the element counts and the data size to reach the paragraph.
  const uint16_t block = memory.Read16(seg, static_cast<uint16_t>(field + 2 + 2 * dimensions + 2));
  return VariableRef{block, static_cast<uint16_t>(index * element_size), type, entry};
}

VariableRef Variables::Find(LookupMode mode) {
  // Set ahead of the accelerator's turn, because FindInText relies on the byte being set already.
  SetLookupMode(mode);
  if (accelerator_ != nullptr) return accelerator_->Find(mode);
  uint16_t name_end;
  return FindInText(mode, name_end);
}

VariableRef Variables::FindInText(LookupMode mode, uint16_t& name_end) {
  TextScanner& text = interpreter_.text();
  ReadName();
  if (text.Peek() == '(') {
    name_end = text.position();
    return FindElement(mode);
  }
  const VariableRef ref = FindSimple(mode, 0);
  // FindSimple takes nothing from the text, so this is still the place the name reading and the
  // Peek left.
  name_end = text.position();
  return ref;
}

void Variables::SetLookupMode(LookupMode mode) {
  header().SetByte(vs::kLookupMode,
                   mode == LookupMode::kRead ? vs::kLookupRead : vs::kLookupCreate);
}

VariableRef Variables::FindForReading() { return Find(LookupMode::kRead); }
VariableRef Variables::FindOrCreate() { return Find(LookupMode::kCreate); }

VariableRef Variables::FindForAssignment() {
  VariableRef ref = Find(LookupMode::kCreate);
  // A string created by this very lookup passes, as its descriptor is all zero. The refusal comes
  // after the lookup, so the name buffer and lookup mode are already changed when the error is
  // raised.
  if (ref.value_type() == TypeCode::kString &&
      interpreter_.memory().Read8(ref.segment, static_cast<uint16_t>(ref.offset + 1)) != 0) {
    Raise(ErrorCode::kIllegalFunctionCall);
  }
  return ref;
}

VariableRef Variables::FindFunction() {
  ReadName();
  VariableRef ref = FindSimple(LookupMode::kRead, vs::kFunctionMark);
  if (!ref.exists()) Raise(ErrorCode::kUndefinedUserFunction);
  return ref;
}

VariableRef Variables::FindOrCreateFunction() {
  ReadName();
  return FindSimple(LookupMode::kCreate, vs::kFunctionMark);
}

uint16_t Variables::FindArrayEntry() {
  ReadName();
  VariableSegmentHeader h = header();
  // Marked even though no "(" is looked for, because array entries carry the mark and the search
  // compares the whole type byte.
  h.SetByte(vs::kNameType, static_cast<uint8_t>(h.Byte(vs::kNameType) | vs::kArrayMark));
  return SearchChain(VariableSegmentHeader::ArrayChainWord(h.Word(vs::kNameLetter)));
}

Number Variables::ReadNumber(const VariableRef& ref) const {
  const Memory& memory = interpreter_.memory();
  uint8_t bytes[8];
  // Each case copies a constant number of bytes, which the compiler turns into one load.
  switch (ref.value_type()) {
    case TypeCode::kInteger:
      memory.CopyOut(ref.segment, ref.offset, bytes, 2);
      // Low byte first; the cast restores the sign, so FF FF reads as -1.
      return Number::Of(static_cast<int16_t>(bytes[0] | bytes[1] << 8));
    case TypeCode::kSingle:
      memory.CopyOut(ref.segment, ref.offset, bytes, 4);
      return Number::Of(Single::FromBytes(bytes));
    case TypeCode::kDouble:
      memory.CopyOut(ref.segment, ref.offset, bytes, 8);
      return Number::Of(Double::FromBytes(bytes));
    default:
      Raise(ErrorCode::kTypeMismatch);
  }
}

// Does not look at exists(): a place from read mode would have the shared zero area written, and
// missing variables would then stop reading as 0. Pass places found in create mode.
void Variables::WriteNumber(const VariableRef& ref, Number value) {
  const TypeCode type = ref.value_type();
  // A value of the variable's own type is stored as it is; any other is converted (a string
  // place raises Type mismatch there).
  if (value.type != type) value = ConvertNumber(value, type);
  uint8_t bytes[8];
  Memory& memory = interpreter_.memory();
  switch (type) {
    case TypeCode::kInteger:
      bytes[0] = static_cast<uint8_t>(value.bits);
      bytes[1] = static_cast<uint8_t>(value.bits >> 8);
      memory.StoreCopyIn(ref.segment, ref.offset, bytes, 2);
      break;
    case TypeCode::kSingle:
      value.AsSingle().ToBytes(bytes);
      memory.StoreCopyIn(ref.segment, ref.offset, bytes, 4);
      break;
    case TypeCode::kDouble:
      value.AsDouble().ToBytes(bytes);
      memory.StoreCopyIn(ref.segment, ref.offset, bytes, 8);
      break;
    default: {
      // A type byte poked to another code: the value end-aligned in as many bytes as it names.
      ValueArea area;
      area.Write(value);
      memory.StoreCopyIn(ref.segment, ref.offset, area.ValueBytes(type), ValueArea::SizeOf(type));
      break;
    }
  }
}

void Variables::SetDefaultType(int letter, TypeCode type) {
  // A name without a suffix may now find a different entry. Existing entries keep their type and
  // can still be reached with the matching suffix.
  InvalidateLookups();
  header().SetByte(static_cast<uint16_t>(vs::kDefaultTypeTable + letter),
                   static_cast<uint8_t>(type));
}
TypeCode Variables::DefaultType(int letter) const {
  return static_cast<TypeCode>(header().DefaultType(letter));
}
uint8_t Variables::OptionBase() const { return header().OptionBase(); }
bool Variables::ArraysUsed() const { return header().Byte(vs::kArraysUsed) != 0; }
void Variables::SetOptionBase(uint8_t base) {
  VariableSegmentHeader h = header();
  h.SetByte(vs::kOptionBase, base);
  h.SetByte(vs::kArraysUsed, 1);
}
// The flag chooses the path in FindElement: when on, the subscripts are bounds and an existing
// array is an error; when off, a missing array gets the automatic bounds.
void Variables::SetDimFlag(bool on) { header().SetByte(vs::kDimFlag, on ? 1 : 0); }
void Variables::SetArraysUsed() { header().SetByte(vs::kArraysUsed, 1); }

}  // namespace basic
