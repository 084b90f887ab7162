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

#include "core/lookup_accelerator.h"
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
  // the DIM and arrays-used flags and the option base. With keep_declarations (CLEAR)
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

  // The plain lookup at the TextPointer, the lookup-mode byte already set: the name read from
  // the text, then its subscripts when "(" follows. `name_end` gets the TextPointer after the
  // name (an array's: at its "("). The lookup accelerator's way back to the text.
  VariableRef FindInText(LookupMode mode, uint16_t& name_end);
  // The element named by the subscripts at the TextPointer ("(" next) of the array named in
  // the name buffer.
  VariableRef FindElement(LookupMode mode);
  // Sets the lookup-mode byte as a lookup in `mode` does.
  void SetLookupMode(LookupMode mode);
  // The acceleration's seam: while installed, every lookup and subscript goes to it first;
  // nullptr (the acceleration switched off or not built), each lookup reads the name itself.
  void set_lookup_accelerator(LookupAccelerator* accelerator) { accelerator_ = accelerator; }
  LookupAccelerator* lookup_accelerator() const { return accelerator_; }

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

  // Moves memory's write generation on, which drops every remembered lookup: for the owners'
  // changes of which entry a name finds that go through views or stores (entries created,
  // removed or moved in place, the resets, DEF type statements). Every counted write to memory
  // does the same by itself.
  void InvalidateLookups() { memory_.Touch(); }

  // Declarations.
  void SetDefaultType(int letter, TypeCode type);
  TypeCode DefaultType(int letter) const;
  uint8_t OptionBase() const;
  bool ArraysUsed() const;
  void SetOptionBase(uint8_t base);  // also sets the arrays-used flag
  void SetDimFlag(bool on);          // DIM sets it for its statement only
  void SetArraysUsed();

 private:
  // A lookup at the TextPointer: through the accelerator when one is installed.
  VariableRef Find(LookupMode mode);
  // Reads a name into the name buffer; error 2 when no letter starts one.
  void ReadName();
  // The name at `position` as a lookup reads it, into `name`'s letter, type (the suffix's or
  // the default), length and bytes (`valid` false when no letter starts a name there); returns
  // the position after the name and its suffix.
  uint16_t ScanName(uint16_t position, NameInspection& name) const;
  VariableRef FindSimple(LookupMode mode, uint8_t type_mark);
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
  LookupAccelerator* accelerator_ = nullptr;
};

}  // namespace basic
