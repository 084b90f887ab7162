// TypedLine: the keyboard item rules of INPUT over a copy of the typed line.
#include "statements/typed_line.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "core/tokens.h"
#include "numeric/scan_number.h"

namespace basic {
namespace {

constexpr uint8_t kLineFeed = 0x0A;

}  // namespace

TypedLine::TypedLine(const uint8_t* bytes, uint16_t length, bool double_byte_mode)
    : length_(std::min<uint16_t>(length, 255)), double_byte_mode_(double_byte_mode) {
  std::memcpy(bytes_.data(), bytes, length_);
}

uint16_t TypedLine::CharacterBytes(uint16_t index) const {
  // Stepping over all three bytes keeps a trailing byte equal to a quote or comma from ending an
  // item.
  return double_byte_mode_ && At(index) == token::kDoubleByteChar ? 3 : 1;
}

TypedLine::Item TypedLine::StringItem() {
  while (At(position_) == ' ' || At(position_) == kLineFeed) ++position_;
  Item item;
  if (At(position_) == '"') {
    item.start = ++position_;
    while (!AtEnd() && At(position_) != '"') position_ += CharacterBytes(position_);
    // A three-byte step can pass the line end, so the length is measured to the end at most. The
    // closing quote is not counted.
    item.length = static_cast<uint16_t>(std::min(position_, length_) - item.start);
    while (!AtEnd() && At(position_) != ',') position_ += CharacterBytes(position_);
    // The position rests on the comma, if there is one, for TakeComma.
    return item;
  }
  item.start = position_;
  while (!AtEnd() && At(position_) != ',') position_ += CharacterBytes(position_);
  item.length = static_cast<uint16_t>(std::min(position_, length_) - item.start);
  return item;
}

Number TypedLine::NumberItem(TypeCode type) {
  // The position may lie past the line end after such a step; clamping keeps the remaining length
  // from going negative.
  const uint16_t start = std::min(position_, length_);
  const ScannedNumber scanned =
      ScanNumber(std::span<const uint8_t>(bytes_.data() + start, length_ - start), type);
  // The scanner counts from `start`. Unlike StringItem, nothing is dropped up to the next comma,
  // so leftover text makes TakeComma return false.
  position_ = static_cast<uint16_t>(start + scanned.length);
  while (At(position_) == ' ') ++position_;
  return scanned.value;
}

bool TypedLine::TakeComma() {
  if (At(position_) != ',' || AtEnd()) return false;
  ++position_;
  return true;
}

}  // namespace basic
