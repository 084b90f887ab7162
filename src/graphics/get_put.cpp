// Graphics GET (x1, y1)-(x2, y2), array and PUT (x, y), array [, operation]: a screen
// rectangle copied into a numeric array's data as width, height and three plane blocks, and
// drawn back combined with the screen.
#include <algorithm>
#include <cstdint>

#include "core/interpreter.h"
#include "core/tokens.h"
#include "errors/basic_error.h"
#include "eval/evaluator.h"
#include "eval/variable_segment.h"
#include "eval/variables.h"
#include "graphics/graphics.h"
#include "graphics/graphics_arguments.h"
#include "graphics/graphics_entries.h"
#include "platform/graphics_planes.h"

namespace basic {

namespace {

// Where an array's elements lie and how many bytes they take.
struct ArrayBytes {
  uint16_t segment;
  uint16_t size;
};

// The array named at the TextPointer: error 5 when there is none; a string array is refused
// (its elements are descriptors that an image would corrupt).
ArrayBytes ReadArray(Interpreter& interpreter) {
  Variables& variables = interpreter.variables();
  const uint16_t entry = variables.FindArrayEntry();
  if (entry == 0) Raise(ErrorCode::kIllegalFunctionCall);
  const Memory& memory = interpreter.memory();
  const uint16_t segment = variables.header().segment();
  const uint8_t type = memory.Read8(segment, entry);
  if ((type & ~variable_segment::kArrayMark) == static_cast<uint8_t>(TypeCode::kString)) {
    Raise(ErrorCode::kTypeMismatch);
  }
  const ArrayBlock block = ArrayBlockOf(memory, segment, entry);
  return {block.paragraph, block.size};
}

uint32_t ImageBytes(uint32_t width, uint32_t height) { return 4 + 3 * height * ((width + 7) / 8); }

// Byte `i` of image row `row` in the block of plane `plane`.
uint16_t ImageByte(int plane, uint32_t height, uint32_t row_bytes, uint32_t row, uint32_t i) {
  return static_cast<uint16_t>(4 + (plane * height + row) * row_bytes + i);
}

void CheckScreenPoint(uint16_t x, uint16_t y) {
  if (x >= Graphics::kScreenWidth || y >= Graphics::kScreenHeight) {
    Raise(ErrorCode::kIllegalFunctionCall);
  }
}

enum class PutOperation { kPset, kPreset, kOr, kAnd, kXor };

PutOperation ReadOperation(TextScanner& text) {
  if (!text.Accept(',')) return PutOperation::kPset;
  const uint8_t byte = text.Next();
  if (byte == token::kOr) return PutOperation::kOr;
  if (byte == token::kAnd) return PutOperation::kAnd;
  if (byte == token::kXor) return PutOperation::kXor;
  if (byte == token::kFunctionPrefix) {
    const uint8_t function = text.NextRaw();
    if (function == token::fn::kPset) return PutOperation::kPset;
    if (function == token::fn::kPreset) return PutOperation::kPreset;
  }
  Raise(ErrorCode::kSyntaxError);
}

// The eight bits of one plane's byte after the operation, where `mask` has a bit; the screen's
// own bits elsewhere.
uint8_t Combine(PutOperation operation, uint8_t screen, uint8_t image, uint8_t mask) {
  uint8_t result = image;
  switch (operation) {
    case PutOperation::kPset:
      break;
    case PutOperation::kPreset:
      result = static_cast<uint8_t>(~image);
      break;
    case PutOperation::kOr:
      result = screen | image;
      break;
    case PutOperation::kAnd:
      result = screen & image;
      break;
    case PutOperation::kXor:
      result = screen ^ image;
      break;
  }
  return static_cast<uint8_t>((result & mask) | (screen & ~mask));
}

// The eight pixels of one plane from screen pixel (x, y) on, in one byte (bit 7 the leftmost):
// those right of the screen's edge as the address rule finds them.
uint8_t ReadEightPixels(const Graphics& graphics, int plane, uint16_t x, uint16_t y) {
  const int shift = x & 7;
  const uint8_t left = graphics.PlaneByte(plane, graphics.PixelByteOffset(x, y));
  if (shift == 0) return left;
  const uint8_t right =
      graphics.PlaneByte(plane, graphics.PixelByteOffset(static_cast<uint16_t>(x + 8), y));
  return static_cast<uint8_t>(left << shift | right >> (8 - shift));
}

// One plane's image byte drawn at screen pixel (x, y) on: the pixels of `mask` (bit 7 the
// leftmost, none right of the screen's edge) combined with the screen by the operation.
void PutEightPixels(Graphics& graphics, int plane, uint16_t x, uint16_t y, uint8_t image,
                    uint8_t mask, PutOperation operation) {
  const int shift = x & 7;
  const uint16_t left = graphics.PixelByteOffset(x, y);
  const uint8_t left_mask = static_cast<uint8_t>(mask >> shift);
  graphics.SetPlaneByte(plane, left,
                        Combine(operation, graphics.PlaneByte(plane, left),
                                static_cast<uint8_t>(image >> shift), left_mask));
  const uint8_t right_mask = static_cast<uint8_t>(mask << (8 - shift));
  if (shift == 0 || right_mask == 0) return;
  const uint16_t right = graphics.PixelByteOffset(static_cast<uint16_t>(x + 8), y);
  graphics.SetPlaneByte(plane, right,
                        Combine(operation, graphics.PlaneByte(plane, right),
                                static_cast<uint8_t>(image << (8 - shift)), right_mask));
}

}  // namespace

void GraphicsGetStatement(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  const GraphicsRect rect = ReadRect(interpreter);
  CheckScreenPoint(rect.x2, rect.y2);
  text.Expect(',');
  const ArrayBytes array = ReadArray(interpreter);
  text.RequireEndOfStatement();
  const uint32_t width = rect.x2 - rect.x1 + 1u, height = rect.y2 - rect.y1 + 1u;
  const uint32_t needed = ImageBytes(width, height);
  if (needed > 0xFFFF) Raise(ErrorCode::kOverflow);
  if (array.size < needed) Raise(ErrorCode::kIllegalFunctionCall);
  Memory& memory = interpreter.memory();
  Graphics& graphics = interpreter.graphics();
  memory.Store16(array.segment, 0, static_cast<uint16_t>(width));
  memory.Store16(array.segment, 2, static_cast<uint16_t>(height));
  const uint32_t row_bytes = (width + 7) / 8;
  for (uint32_t row = 0; row < height; ++row) {
    const uint16_t y = static_cast<uint16_t>(rect.y1 + row);
    for (uint32_t i = 0; i < row_bytes; ++i) {
      const uint16_t x = static_cast<uint16_t>(rect.x1 + 8 * i);
      for (int n = 0; n < 3; ++n) {
        memory.Store8(array.segment, ImageByte(n, height, row_bytes, row, i),
                      ReadEightPixels(graphics, n, x, y));
      }
    }
  }
}

void GraphicsPutStatement(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  const ScaledPoint at = ReadPoint(interpreter);
  CheckScreenPoint(at.x, at.y);
  text.Expect(',');
  const ArrayBytes array = ReadArray(interpreter);
  const PutOperation operation = ReadOperation(text);
  text.RequireEndOfStatement();
  const Memory& memory = interpreter.memory();
  const uint32_t width = memory.Read16(array.segment, 0), height = memory.Read16(array.segment, 2);
  if (width == 0 || width > Graphics::kScreenWidth || height > Graphics::kScreenHeight ||
      array.size < ImageBytes(width, height)) {
    Raise(ErrorCode::kIllegalFunctionCall);
  }
  Graphics& graphics = interpreter.graphics();
  const uint32_t row_bytes = (width + 7) / 8;
  const uint32_t columns = std::min<uint32_t>(width, Graphics::kScreenWidth - at.x);
  const uint32_t rows = std::min<uint32_t>(height, Graphics::kScreenHeight - at.y);
  for (uint32_t row = 0; row < rows; ++row) {
    const uint16_t y = static_cast<uint16_t>(at.y + row);
    for (uint32_t i = 0; 8 * i < columns; ++i) {
      const uint16_t x = static_cast<uint16_t>(at.x + 8 * i);
      const uint8_t mask = columns - 8 * i >= 8 ? 0xFF : static_cast<uint8_t>(0xFF00 >> (columns - 8 * i));
      for (int n = 0; n < 3; ++n) {
        const uint8_t image = memory.Read8(array.segment, ImageByte(n, height, row_bytes, row, i));
        PutEightPixels(graphics, n, x, y, image, mask, operation);
      }
    }
  }
}

}  // namespace basic
