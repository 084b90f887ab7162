// Fuzz target: random graphics statements with random arguments (PSET, PRESET, LINE with B and
// BF, CIRCLE with arcs, aspect and F, PAINT, SYMBOL, GET and PUT over arrays of every numeric
// type, VIEW, WINDOW, COLOR, CLS 1, and assignments that fill the arrays with random images),
// each typed as a direct statement and run by its handler. After every statement, whether it
// succeeded or raised an error, every byte of memory outside what a graphics statement may
// change must be as it was: the three planes, the work area's colour and last-point fields,
// the variable and array area, and the stack below its pointer (PAINT's span records). The
// display start moves now and then, so the address rule wraps round the planes' ends.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/interpreter.h"
#include "core/program_line.h"
#include "core/work_area.h"
#include "engine/engine.h"
#include "errors/basic_error.h"
#include "eval/variable_segment.h"
#include "eval/variables.h"
#include "platform/graphics_planes.h"
#include "platform/host_interfaces.h"
#include "platform/machine.h"
#include "platform/memory_map.h"
#include "program/tokenizer.h"

namespace basic {
namespace {

constexpr size_t kMaxStatements = 64;
// The arrays the statements draw from and into, of every numeric type and of strings (refused).
constexpr char kSetup[] = "DIM A%(600),B(400),C#(120),D%(1),E$(3),F%(2,90)\r";
constexpr const char* kArrays[] = {"A%", "B", "C#", "D%", "E$", "F%"};

// The fuzz input read as small numbers: the statement kinds and their arguments.
class Draws {
 public:
  Draws(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint16_t Word() { return static_cast<uint16_t>(Byte() | Byte() << 8); }
  bool Maybe() { return (Byte() & 3) != 0; }

  // A coordinate: mostly on the screen, sometimes at its edges, beyond them or negative.
  std::string Coordinate() {
    static constexpr int kEdges[] = {0, 1, 7, 8, 199, 200, 319, 639, 640, 1279, 32767, 32768, -1};
    switch (Byte() % 4) {
      case 0:
        return std::to_string(Word() % 640);
      case 1:
        return std::to_string(Word() % 200);
      case 2:
        return std::to_string(kEdges[Byte() % std::size(kEdges)]);
      default:
        return std::to_string(static_cast<int16_t>(Word()));
    }
  }
  std::string Point() { return "(" + Coordinate() + "," + Coordinate() + ")"; }
  std::string Colour() { return std::to_string(Byte() % 10); }
  // An angle or aspect as a number of hundredths, either sign.
  std::string Fraction() { return std::to_string(static_cast<int8_t>(Byte()) * 7 / 100.0); }
  std::string Array() { return kArrays[Byte() % std::size(kArrays)]; }
  // An optional argument: left out (empty place) or given.
  std::string Optional(const std::string& given) { return Maybe() ? given : ""; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

std::string NextStatement(Draws& draws) {
  switch (draws.Byte() % 13) {
    case 0:
      return "PSET " + draws.Point() + (draws.Maybe() ? "," + draws.Colour() : "");
    case 1:
      return "PRESET " + draws.Point();
    case 2: {
      static constexpr const char* kBoxes[] = {"", ",B", ",BF", ",X"};
      return "LINE " + draws.Optional(draws.Point()) + "-" + draws.Point() + "," +
             draws.Optional(draws.Colour()) + kBoxes[draws.Byte() % 4];
    }
    case 3:
      return "CIRCLE " + draws.Point() + "," + draws.Coordinate() + "," +
             draws.Optional(draws.Fraction()) + "," + draws.Optional(draws.Fraction()) + "," +
             draws.Optional(draws.Fraction()) + "," + draws.Optional(draws.Colour()) +
             (draws.Maybe() ? ",F" : "");
    case 4:
      return "PAINT " + draws.Point() + (draws.Maybe() ? "," + draws.Colour() : "") +
             (draws.Maybe() ? "," + draws.Colour() : "");
    case 5:
      return "SYMBOL " + draws.Point() + ",\"" + static_cast<char>(' ' + draws.Byte() % 95) +
             "\x80\xDB\"+CHR$(" + std::to_string(draws.Byte()) + ")," +
             std::to_string(draws.Byte() % 20) + "," + std::to_string(draws.Byte() % 20) + "," +
             draws.Optional(draws.Colour()) + "," + std::to_string(draws.Byte() % 5);
    case 6:
      return "GET " + draws.Point() + "-" + draws.Point() + "," + draws.Array();
    case 7: {
      static constexpr const char* kOperations[] = {"", ",PSET", ",PRESET", ",OR", ",AND", ",XOR"};
      return "PUT " + draws.Point() + "," + draws.Array() + kOperations[draws.Byte() % 6];
    }
    case 8:
      return "VIEW " + draws.Point() + "-" + draws.Point() + "," + draws.Optional(draws.Colour()) +
             "," + draws.Optional(draws.Colour());
    case 9:
      return "WINDOW " + draws.Point() + "-" + draws.Point();
    case 10:
      return "COLOR " + draws.Optional(draws.Colour()) + "," + draws.Colour();
    case 11:
      return "CLS 1";
    default: {
      // A random image word: the width and height words as well as the plane bytes.
      const std::string array = draws.Array();
      if (array == "E$" || array == "F%") return "CLS 1";
      return "LET " + array + "(" + std::to_string(draws.Byte() % 4 == 0 ? draws.Byte() % 2
                                                                         : draws.Word() % 130) +
             ")=" + std::to_string(static_cast<int16_t>(draws.Word()));
    }
  }
}

// Byte ranges of memory a graphics statement may change, as linear addresses [first, end).
struct Range {
  uint32_t first, end;
};

class GraphicsFuzz {
 public:
  explicit GraphicsFuzz(Interpreter& interpreter) : interpreter_(interpreter) {}

  void Run(Draws& draws) {
    for (size_t n = 0; n < kMaxStatements && !draws.empty(); ++n) {
      // Now and then the display start moves, as scrolled text (or a program's POKE) leaves it.
      if (draws.Byte() % 8 == 0) {
        const uint16_t start = draws.Maybe() ? static_cast<uint16_t>(draws.Byte() % 26 * 640)
                                             : draws.Word();
        memory().Store16(memory_map::kBiosDataSegment, memory_map::kDisplayStartOffset, start);
      }
      RunOne(NextStatement(draws));
    }
  }

 private:
  Memory& memory() { return interpreter_.memory(); }

  std::vector<Range> Allowed() {
    std::vector<Range> ranges;
    for (const uint16_t segment : {memory_map::kPlane0Segment, memory_map::kPlane1Segment,
                                   memory_map::kPlane2Segment}) {
      const uint32_t base = Memory::Linear(segment, 0);
      ranges.push_back({base, base + GraphicsPlanes::kPlaneBytes});
    }
    const uint32_t work = Memory::Linear(interpreter_.work_area().segment(), 0);
    ranges.push_back({work + work_area::kTextAttribute, work + work_area::kTextAttribute + 1});
    ranges.push_back({work + work_area::kColorPair, work + work_area::kGraphicsColorByte + 1});
    ranges.push_back({work + work_area::kLastPointX, work + work_area::kLastPointY + 2});
    // The variable segment (entries, lookup scratch) and the array blocks above it.
    const VariableSegmentHeader header = interpreter_.variables().header();
    ranges.push_back({Memory::Linear(header.segment(), 0),
                      Memory::Linear(header.NextFreeParagraph(), 0)});
    const uint32_t stack = Memory::Linear(interpreter_.stack().segment(), 0);
    ranges.push_back({stack, stack + interpreter_.stack().pointer()});
    std::sort(ranges.begin(), ranges.end(),
              [](const Range& a, const Range& b) { return a.first < b.first; });
    return ranges;
  }

  void RunOne(const std::string& statement) {
    Memory& mem = memory();
    WorkArea& work_area = interpreter_.work_area();
    const uint16_t line_buffer = work_area::kLineBuffer;
    mem.CopyIn(work_area.segment(), line_buffer,
               reinterpret_cast<const uint8_t*>(statement.data()), statement.size());
    mem.Write8(work_area.segment(), static_cast<uint16_t>(line_buffer + statement.size()), '\r');
    try {
      Tokenize(interpreter_, TokenizeMode::kTyped);
    } catch (const BasicError&) {
      return;
    }
    const uint8_t* const bytes = mem.Block(0, Memory::kSize);
    std::memcpy(before_.data(), bytes, Memory::kSize);
    const std::vector<Range> allowed = Allowed();
    const uint16_t stack_pointer = interpreter_.stack().pointer();

    TextScanner& text = interpreter_.text();
    text.set_position(ProgramLine(work_area, work_area::kTokenizedLine).Text());
    const uint8_t first = text.NextRaw();
    const DispatchTables& tables = interpreter_.dispatch();
    const StatementHandler handler =
        first == token::kFunctionPrefix ? tables.prefixed_statements[text.NextRaw()]
                                        : tables.statements[first];
    if (handler == nullptr) return;
    try {
      handler(interpreter_);
    } catch (const BasicError&) {
    }
    interpreter_.stack().set_pointer(stack_pointer);

    // The gaps between the allowed ranges must hold the same bytes.
    uint32_t from = 0;
    for (const Range& range : allowed) {
      CheckUnchanged(statement, bytes, from, range.first);
      from = std::max(from, range.end);
    }
    CheckUnchanged(statement, bytes, from, Memory::kSize);
  }

  void CheckUnchanged(const std::string& statement, const uint8_t* bytes, uint32_t first,
                      uint32_t end) {
    if (first >= end || std::memcmp(bytes + first, before_.data() + first, end - first) == 0) {
      return;
    }
    for (uint32_t linear = first; linear < end; ++linear) {
      if (bytes[linear] == before_[linear]) continue;
      std::fprintf(stderr, "%s: byte %05X changed from %02X to %02X\n", statement.c_str(), linear,
                   before_[linear], bytes[linear]);
      __builtin_trap();
    }
  }

  Interpreter& interpreter_;
  std::vector<uint8_t> before_ = std::vector<uint8_t>(Memory::kSize);
};

// Types the arrays' DIM; at the next wait for a key, runs the statements and ends the session.
class FuzzKeyboard : public KeyboardHost {
 public:
  FuzzKeyboard(Interpreter& interpreter, const uint8_t* data, size_t size)
      : interpreter_(interpreter), draws_(data, size) {}

  bool WaitKey(uint16_t* key) override {
    if (typed_ < sizeof(kSetup) - 1) {
      *key = static_cast<uint8_t>(kSetup[typed_++]);
      return true;
    }
    GraphicsFuzz(interpreter_).Run(draws_);
    return false;
  }
  uint32_t TickInterval() override { return 0; }

 private:
  Interpreter& interpreter_;
  Draws draws_;
  size_t typed_ = 0;
};

}  // namespace
}  // namespace basic

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  basic::Machine machine;
  basic::Interpreter interpreter(machine);
  basic::FuzzKeyboard keyboard(interpreter, data, size);
  machine.SetKeyboardHost(&keyboard);
  try {
    interpreter.engine().Start();
  } catch (const basic::SessionEnd&) {
  }
  return 0;
}
