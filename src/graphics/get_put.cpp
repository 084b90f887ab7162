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

bool Combine(PutOperation operation, bool screen, bool image) {
  switch (operation) {
    case PutOperation::kPset:
      return image;
    case PutOperation::kPreset:
      return !image;
    case PutOperation::kOr:
      return screen || image;
    case PutOperation::kAnd:
      return screen && image;
    case PutOperation::kXor:
      return screen != image;
  }
  return image;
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
      uint8_t planes[3] = {0, 0, 0};
      // The eight pixels from x1 + 8i on, those right of the screen's edge as the address
      // rule finds them.
      for (int bit = 0; bit < 8; ++bit) {
        const uint8_t colour = graphics.ReadPixel(static_cast<uint16_t>(rect.x1 + 8 * i + bit), y);
        for (int n = 0; n < 3; ++n)
          planes[n] |= static_cast<uint8_t>((colour >> n & 1) << (7 - bit));
      }
      for (int n = 0; n < 3; ++n) {
        memory.Store8(array.segment, ImageByte(n, height, row_bytes, row, i), planes[n]);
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
    for (uint32_t column = 0; column < columns; ++column) {
      const uint16_t x = static_cast<uint16_t>(at.x + column);
      const uint8_t screen = graphics.ReadPixel(x, y);
      uint8_t colour = 0;
      for (int n = 0; n < 3; ++n) {
        const uint8_t byte =
            memory.Read8(array.segment, ImageByte(n, height, row_bytes, row, column / 8));
        const bool image = (byte >> (7 - column % 8) & 1) != 0;
        if (Combine(operation, (screen >> n & 1) != 0, image))
          colour |= static_cast<uint8_t>(1 << n);
      }
      graphics.WritePixel(x, y, colour);
    }
  }
}

}  // namespace basic
