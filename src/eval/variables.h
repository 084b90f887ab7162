// Variables and arrays: names, lookup and creation in the VariableSegment, array data blocks in
// the high data area, the DefaultTypeTable and the array bookkeeping of DIM, ERASE and
// OPTION BASE.
//
// VariableEntry (simple variable or function entry) and ArrayEntry in the variable area:
//
//   +0  link: distance from this entry's type byte to the next one's in the chain (0 = last)
//   +2  type: TypeCode (+30h for a function entry, +80h for an array)
//   +3  name length n: even, 0..16 (second and later name characters, 0-padded)
//   +4  name bytes
//   +4+n  value: 2, 4 or 8 bytes, a StringDescriptor, or a function's count and position
//         array: dimension count, element counts (last dimension first), data size, paragraph
//
// ArrayData: one block of whole paragraphs per array, zero-filled at creation, elements in
// row-major order (the last subscript varies fastest), the first element at offset 0.
#pragma once

#include <cstdint>

#include "core/position_memo.h"
#include "eval/variable_segment.h"
#include "numeric/number.h"

namespace basic {

class Interpreter;

// The place of a value found by a lookup. For a value that does not exist (read mode) the
// place is the zero area of the header, which reads as 0 or the empty string.
struct VariableRef {
  uint16_t segment = 0;  // the VariableSegment, or an array's data paragraph
  uint16_t offset = 0;   // of the value (or the StringDescriptor)
  uint8_t type = 0;      // the entry's type byte (+80h for an array element, +30h for FN)
  uint16_t entry = 0;    // offset of the entry's type byte; 0 when the value does not exist

  bool exists() const { return entry != 0; }
  // The TypeCode of the value itself (marks removed).
  TypeCode value_type() const {
    uint8_t plain = type & static_cast<uint8_t>(~variable_segment::kArrayMark);
    if (plain > static_cast<uint8_t>(TypeCode::kDouble)) plain -= variable_segment::kFunctionMark;
    return static_cast<TypeCode>(plain);
  }
  bool is_array_element() const { return (type & variable_segment::kArrayMark) != 0; }
};

class Variables {
 public:
  explicit Variables(Interpreter& interpreter);

  // Full reset (start-up, NEW, RUN): empties every chain, the USR table, the high data area and
  // the temporary area, resets the string space, sets every default type to single and clears
  // the DIM and arrays-used flags and the option base. With keep_declarations (CLEAR, CHAIN)
  // the DefaultTypeTable, the arrays-used flag and the option base stay. Also points DEF SEG
  // at the default segment.
  void Reset(bool keep_declarations = false);

  // The current VariableSegment header.
  VariableSegmentHeader header() const;

  // Lookups at the TextPointer (the name first; subscripts when "(" follows, charged 52 bytes
  // of stack). Each raises 2 for a name not beginning with a letter, 9, 27 and 28 as the
  // subscripts demand.
  // Read mode: nothing is created; a missing value is the zero area (exists() false).
  VariableRef FindForReading();
  // Find or create (FOR, NEXT, DIM, FIELD, CALL, DEF FN parameters...).
  VariableRef FindOrCreate();
  // Find or create for an assignment: also refuses a FIELD string (location not 0): error 5.
  VariableRef FindForAssignment();
  // Function entries (FN name): the name read directly at the TextPointer.
  VariableRef FindFunction();          // error 18 when undefined
  VariableRef FindOrCreateFunction();  // for DEF FN
  // The array entry of the name at the TextPointer (no subscripts read), or 0 (ERASE).
  uint16_t FindArrayEntry();

  // The place of the simple variable whose lookup at `position` is remembered, and in `end`
  // the TextPointer that lookup leaves; nothing is read or written. exists() is false when no
  // simple-variable lookup is remembered there.
  VariableRef RememberedSimple(uint16_t position, uint16_t& end) const {
    const RememberedLookup* known = Remembered(position);
    if (known == nullptr || known->array) return VariableRef{};
    end = known->end;
    return VariableRef{known->segment, static_cast<uint16_t>(known->entry + 2 + known->length),
                       known->type, known->entry};
  }
  // Sets the lookup-mode byte as a lookup for reading does.
  void MarkReadLookup();
  // FindForReading for a simple variable whose lookup at the TextPointer is remembered (the
  // lookup mode, name buffer and TextPointer as it leaves them); otherwise nothing is read or
  // written and exists() is false.
  VariableRef FindRememberedForReading();

  // The type a name at `position` would have (suffix or default type), without reading it
  // into the name buffer or moving the TextPointer; kInteger when no name begins there.
  TypeCode NameTypeAt(uint16_t position) const;

  // What reading the name at `position` would put into the name buffer and find, with nothing
  // read into the buffer or written anywhere: for the compiled expressions.
  struct NameInspection {
    bool valid = false;  // a letter starts a name there
    uint8_t letter = 0;  // name buffer: letter index, type byte (no marks), name length
    uint8_t type = 0;
    uint8_t length = 0;
    uint8_t bytes[16] = {};
    uint16_t end = 0;          // the TextPointer after the name and the blanks behind it
    bool subscripted = false;  // "(" stands at `end`
    uint16_t entry = 0;        // the simple variable's or the array's entry, 0 when none exists
  };
  NameInspection InspectName(uint16_t position) const;
  // Whether a letter starts a name.
  static bool IsLetter(uint8_t byte) { return byte >= 'A' && byte <= 'Z'; }

  // Value access at a found place.
  Number ReadNumber(const VariableRef& ref) const;
  void WriteNumber(const VariableRef& ref, Number value);

  // Forgets every remembered lookup: for the owners' changes of which entry a name finds that
  // go through views or stores (entries created, removed or moved in place, the resets, DEF
  // type statements). Every counted write to memory does the same by itself.
  void InvalidateLookups() { memory_.Touch(); }
  // Whether lookups in the program text are remembered (the default), the acceleration's
  // switch; and forgetting them all (when the write generation comes round again).
  void set_remembering_lookups(bool on) { remembered_.set_remembering(on); }
  void ForgetLookups() { remembered_.Forget(); }

  // Declarations.
  void SetDefaultType(int letter, TypeCode type);
  TypeCode DefaultType(int letter) const;
  uint8_t OptionBase() const;
  bool ArraysUsed() const;
  void SetOptionBase(uint8_t base);  // also sets the arrays-used flag
  void SetDimFlag(bool on);          // DIM sets it for its statement only
  void SetArraysUsed();

 private:
  enum class Mode { kRead, kCreate, kAssign };
  // A simple variable or an array found at a position of the program text: what its lookup
  // read and found, valid while the generation and the VariableSegment are the same. Lookups
  // are remembered per text position, never values: the value is always read from memory, and
  // an array's subscripts are evaluated and checked every time.
  struct RememberedLookup {
    uint32_t generation = 0;  // 0: empty (the generation starts at 1)
    uint16_t position = 0;    // of the name's first letter
    uint16_t end = 0;         // the TextPointer after the name (an array: at its "(")
    uint16_t segment = 0;     // the VariableSegment then
    uint16_t entry = 0;       // the entry's type-byte offset
    uint8_t letter = 0;       // name buffer: letter index, type byte (no marks), name length
    uint8_t type = 0;
    uint8_t length = 0;
    bool array = false;
  };
  // The remembered lookup for the name at `position`, or nullptr. (Placing the variable
  // segment anew moves the generation on, so a slot of this generation is of this segment.)
  const RememberedLookup* Remembered(uint16_t position) const {
    return remembered_.Find(position, memory_.generation());
  }
  void Remember(uint16_t position, uint16_t end, const VariableRef& ref);
  // Writes the name buffer as reading the remembered name would leave it: the entry holds its
  // bytes.
  static void WriteRememberedName(VariableSegmentHeader& h, const RememberedLookup& known) {
    WriteFoundName(h, NameHead(known.letter, known.type, known.length), known.entry);
  }

  VariableRef Find(Mode mode);
  // Reads a name into the name buffer and returns the type byte it got.
  void ReadName();
  VariableRef FindSimple(Mode mode, uint8_t type_mark);
  // The element named by the subscripts at the TextPointer ("(" next) of the array named in
  // the name buffer; `known_entry` is its entry when a remembered lookup found it (0: search).
  VariableRef FindArrayElement(Mode mode, uint16_t known_entry);
  // Searches a chain for the name buffer's type, length and name bytes; returns the entry's
  // type-byte offset or 0.
  uint16_t SearchChain(uint16_t head_word) const;
  // The same search for the given type, length and name bytes.
  uint16_t SearchChainFor(uint16_t head_word, uint8_t type, uint8_t length,
                          const uint8_t* name) const;
  // Appends a zero-filled entry of `value_bytes` value bytes named by the name buffer to the
  // chain; error 7 when it does not fit even after compacting the string space.
  uint16_t CreateEntry(uint16_t head_word, uint8_t type_byte, uint16_t value_bytes);
  VariableRef ZeroArea(uint8_t type_byte) const;
  uint16_t segment() const;

  Interpreter& interpreter_;
  Memory& memory_;
  PositionMemo<RememberedLookup, 512> remembered_;
};

}  // namespace basic
