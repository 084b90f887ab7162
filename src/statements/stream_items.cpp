// Cutting file and serial bytes into INPUT # items and LINE INPUT # lines.
#include "statements/stream_items.h"

#include <span>

#include "core/tokens.h"
#include "errors/basic_error.h"
#include "numeric/scan_number.h"

namespace basic {
namespace {

constexpr uint8_t kLineFeed = 0x0A;
constexpr uint16_t kMaximumItem = 255;

// Collects the bytes of one item, ending it at the 256th character.
class ItemBuilder {
 public:
  explicit ItemBuilder(StreamItem* item) : item_(item) { item_->length = 0; }
  // False when the item is full: the byte that did not fit is lost.
  bool Add(uint8_t byte) {
    if (item_->length == kMaximumItem) return false;
    item_->bytes[item_->length++] = byte;
    return true;
  }

 private:
  StreamItem* item_;
};

// How reading one character ended.
enum class Stop { kNone, kLineEnd, kFull };

// Reads the rest of a double-byte character after its lead and adds it whole; a carriage
// return among its bytes still ends the line.
Stop AddDoubleByte(ItemStream& stream, ItemBuilder& builder) {
  if (!builder.Add(token::kDoubleByteChar)) return Stop::kFull;
  for (int i = 0; i < 2; ++i) {
    const uint8_t byte = stream.GetChar();
    if (byte == '\r') {
      stream.AfterLineEnd();
      return Stop::kLineEnd;
    }
    if (!builder.Add(byte)) return Stop::kFull;
  }
  return Stop::kNone;
}

}  // namespace

void ReadStreamItem(ItemStream& stream, bool double_byte_mode, StreamItem* item) {
  ItemBuilder builder(item);
  uint8_t byte = stream.GetChar();
  while (byte == ' ' || byte == kLineFeed) byte = stream.GetChar();
  const bool quoted = byte == '"';
  if (quoted) byte = stream.GetChar();
  for (;; byte = stream.GetChar()) {
    if (quoted ? byte == '"' : (byte == ',' || byte == '\r')) break;
    Stop stop = Stop::kNone;
    if (double_byte_mode && byte == token::kDoubleByteChar) {
      stop = AddDoubleByte(stream, builder);
    } else if (!builder.Add(byte)) {
      stop = Stop::kFull;
    }
    if (stop != Stop::kNone) return;
  }
  // After a closing quote the rest of the item is read and dropped.
  while (quoted && byte != ',' && byte != '\r') byte = stream.GetChar();
  if (byte == '\r') stream.AfterLineEnd();
}

void ReadStreamLine(ItemStream& stream, bool double_byte_mode, StreamItem* item) {
  ItemBuilder builder(item);
  for (uint8_t byte = stream.GetChar(); byte != '\r'; byte = stream.GetChar()) {
    Stop stop = Stop::kNone;
    if (double_byte_mode && byte == token::kDoubleByteChar) {
      stop = AddDoubleByte(stream, builder);
    } else if (!builder.Add(byte)) {
      stop = Stop::kFull;
    }
    if (stop != Stop::kNone) return;
  }
  stream.AfterLineEnd();
}

Number StreamItemNumber(const StreamItem& item, TypeCode type) {
  const ScannedNumber scanned =
      ScanNumber(std::span<const uint8_t>(item.bytes.data(), item.length), type);
  for (size_t at = scanned.length; at < item.length; ++at) {
    if (item.bytes[at] != ' ') Raise(ErrorCode::kTypeMismatch);
  }
  return scanned.value;
}

}  // namespace basic
