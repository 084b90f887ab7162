// Program store: Find line, Store line, Delete range, the last-line pointer and the conversions
// between line-number references (0x1E) and resolved line pointers (0x1D).
#include "program/program_store.h"

#include <algorithm>

#include "core/interpreter.h"
#include "core/tokens.h"
#include "errors/basic_error.h"
#include "program/token_walk.h"
#include "program/tokenizer.h"

namespace basic {

ProgramStore::ProgramStore(Interpreter& interpreter)
    : interpreter_(interpreter), work_area_(interpreter.work_area()) {}

void ProgramStore::Clear() {
  work_area_.SetTextEnd(TextStart());
  SetLastLine(TextStart());
}

bool ProgramStore::Empty() const { return TextEnd() <= TextStart(); }
uint16_t ProgramStore::TextStart() const { return work_area_.TextStart(); }
uint16_t ProgramStore::TextEnd() const { return work_area_.TextEnd(); }
ProgramLine ProgramStore::LineAt(uint16_t address) const {
  return ProgramLine(work_area_, address);
}
uint16_t ProgramStore::LastLine() const { return work_area_.Word(work_area::kLastLinePointer); }
void ProgramStore::SetLastLine(uint16_t address) {
  work_area_.SetWord(work_area::kLastLinePointer, address);
}

uint16_t ProgramStore::LastLineNumber() const { return Empty() ? 0 : LineAt(LastLine()).Number(); }

// Line walks use 32-bit addresses so that a line length poked out of shape ends the walk at the
// end of text instead of wrapping around the segment.
LineSearch ProgramStore::FindLine(uint16_t number) const {
  const uint32_t end = TextEnd();
  if (!Empty()) {
    uint16_t last_number = LineAt(LastLine()).Number();
    if (last_number < number) return {false, TextEnd(), last_number};
  }
  uint16_t previous = 0;
  for (uint32_t at = TextStart(); at < end; at += LineAt(static_cast<uint16_t>(at)).Size()) {
    uint16_t line_number = LineAt(static_cast<uint16_t>(at)).Number();
    if (line_number == number) return {true, static_cast<uint16_t>(at), previous};
    if (line_number > number) return {false, static_cast<uint16_t>(at), previous};
    previous = line_number;
  }
  return {false, TextEnd(), previous};
}

LineCount ProgramStore::CountLines(uint16_t from) const {
  LineCount result{0, TextEnd(), 0};
  const uint32_t end = TextEnd();
  for (uint32_t at = from; at < end; at += LineAt(static_cast<uint16_t>(at)).Size()) {
    ++result.count;
    result.last_address = static_cast<uint16_t>(at);
    result.last_number = LineAt(result.last_address).Number();
  }
  return result;
}

void ProgramStore::RecomputeLastLine() {
  LineCount lines = CountLines(TextStart());
  SetLastLine(lines.last_address);
}

namespace {

// A line of only blanks (and line feeds) before its carriage return deletes its number.
bool IsEmptyText(const ProgramLine& line, const WorkArea& work_area) {
  const uint32_t end = line.address() + line.Size();
  for (uint32_t at = line.Text(); at < end; ++at) {
    uint8_t byte = work_area.Byte(static_cast<uint16_t>(at));
    if (byte == token::kEndOfLine) return true;
    if (byte != ' ' && byte != '\n') return false;
  }
  return true;
}

}  // namespace

void ProgramStore::StoreLine() {
  if (work_area_.Byte(work_area::kTokenizerState) != tokenizer_state::kFile &&
      work_area_.Byte(work_area::kProtectedFlag) != 0) {
    Raise(ErrorCode::kIllegalFunctionCall);
  }
  ProgramLine incoming = LineAt(work_area::kTokenizedLine);
  if (incoming.Number() == 0) Raise(ErrorCode::kIllegalFunctionCall);
  LineSearch search = FindLine(incoming.Number());
  if (IsEmptyText(incoming, work_area_)) {
    if (search.found) {
      DeleteRange(search.address,
                  static_cast<uint16_t>(search.address + SizeWithinText(search.address)));
    }
    return;
  }
  const uint32_t size = incoming.Size();
  const uint16_t at = search.address;
  if (!search.found) {
    const bool append = at == TextEnd();
    MakeRoom(at, size);
    SetLastLine(append ? at : static_cast<uint16_t>(LastLine() + size));
  } else {
    const uint32_t old_size = SizeWithinText(at);
    const uint16_t rest = static_cast<uint16_t>(at + old_size);
    const bool was_last = at == LastLine();
    if (size > old_size) {
      MakeRoom(rest, size - old_size);
      if (!was_last) SetLastLine(static_cast<uint16_t>(LastLine() + (size - old_size)));
    } else if (size < old_size) {
      const uint16_t shrink = static_cast<uint16_t>(old_size - size);
      work_area_.memory().Move(work_area_.segment(), static_cast<uint16_t>(rest - shrink), rest,
                               TextEnd() - rest);
      work_area_.SetTextEnd(static_cast<uint16_t>(TextEnd() - shrink));
      if (!was_last) SetLastLine(static_cast<uint16_t>(LastLine() - shrink));
    }
  }
  work_area_.memory().Move(work_area_.segment(), at, work_area::kTokenizedLine, size);
}

// The bytes of the line at `address` as far as the text goes. A length poked out of shape may
// claim more than lies before the end of text; a move sized by it would run far past the text.
uint32_t ProgramStore::SizeWithinText(uint16_t address) const {
  const uint32_t end = TextEnd();
  return address < end ? std::min(LineAt(address).Size(), end - address) : 0;
}

// Opens `bytes` of room at `at` by moving the text from there to the end of text up, after
// checking that the new end stays within the text limit and the segment (else Out of memory,
// nothing moved). The caller keeps the last-line pointer right.
void ProgramStore::MakeRoom(uint16_t at, uint32_t bytes) {
  const uint32_t new_end = uint32_t{TextEnd()} + bytes;
  if (new_end > work_area_.TextLimit() || new_end > 0xFFFF) Raise(ErrorCode::kOutOfMemory);
  work_area_.memory().Move(work_area_.segment(), static_cast<uint16_t>(at + bytes), at,
                           TextEnd() - at);
  work_area_.SetTextEnd(static_cast<uint16_t>(new_end));
}

void ProgramStore::DeleteRange(uint16_t first, uint16_t after) {
  const uint16_t end = TextEnd();
  after = std::min(after, end);
  if (after <= first) return;
  const uint16_t removed = static_cast<uint16_t>(after - first);
  work_area_.memory().Move(work_area_.segment(), first, after, end - after);
  work_area_.SetTextEnd(static_cast<uint16_t>(end - removed));
  if (LastLine() >= after) {
    SetLastLine(static_cast<uint16_t>(LastLine() - removed));
  } else {
    RecomputeLastLine();  // the last line itself went
  }
}

void ProgramStore::UnresolveAll() {
  const uint32_t end = TextEnd();
  for (uint32_t at = TextStart(); at < end; at += LineAt(static_cast<uint16_t>(at)).Size()) {
    ForEachLineReference(work_area_, LineAt(static_cast<uint16_t>(at)), [this](uint16_t marker) {
      if (work_area_.Byte(marker) != token::kLinePointer) return;
      uint16_t target = work_area_.Word(static_cast<uint16_t>(marker + 1));
      work_area_.SetByte(marker, token::kLineNumber);
      work_area_.SetWord(static_cast<uint16_t>(marker + 1), LineAt(target).Number());
    });
  }
}

void ProgramStore::ResolveAll() {
  const uint32_t end = TextEnd();
  for (uint32_t at = TextStart(); at < end; at += LineAt(static_cast<uint16_t>(at)).Size()) {
    ForEachLineReference(work_area_, LineAt(static_cast<uint16_t>(at)), [this](uint16_t marker) {
      if (work_area_.Byte(marker) != token::kLineNumber) return;
      uint16_t number = work_area_.Word(static_cast<uint16_t>(marker + 1));
      if (number == 0) return;
      LineSearch search = FindLine(number);
      if (!search.found) return;
      work_area_.SetByte(marker, token::kLinePointer);
      work_area_.SetWord(static_cast<uint16_t>(marker + 1), search.address);
    });
  }
}

uint16_t ProgramStore::ResolveLineRef() {
  TextScanner& text = interpreter_.text();
  const uint8_t marker = text.Peek();
  const uint16_t at = text.position();
  if (marker != token::kLinePointer && marker != token::kLineNumber) Raise(ErrorCode::kSyntaxError);
  const uint16_t value = text.WordAt(static_cast<uint16_t>(at + 1));
  text.set_position(static_cast<uint16_t>(at + 3));
  if (marker == token::kLinePointer) return value;
  LineSearch search = FindLine(value);
  if (!search.found) Raise(ErrorCode::kUndefinedLineNumber);
  work_area_.SetByte(at, token::kLinePointer);
  work_area_.SetWord(static_cast<uint16_t>(at + 1), search.address);
  return search.address;
}

}  // namespace basic
