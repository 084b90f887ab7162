// Fuzz target: random tokenized program lines, placed straight into the program text and run
// by the statement loop. Every byte is allowed in the lines (tokens, constants with any value,
// line pointers to anywhere), so the handlers and the evaluator meet text the tokenizer would
// never make. A statement budget ends endless loops; a wait for a key ends the session. Each
// input runs twice, with compiled expressions and remembered FOR and NEXT sites, and with every
// expression read from the text and every loop scan and lookup made anew: the two must leave
// the same machine (the scratch bytes below the stack pointer aside).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "accel/acceleration.h"
#include "core/interpreter.h"
#include "core/work_area.h"
#include "engine/engine.h"
#include "eval/evaluator.h"
#include "platform/host_interfaces.h"
#include "platform/machine.h"

namespace basic {
namespace {

constexpr size_t kMaxInput = 4096;
constexpr uint16_t kMaxLineText = 507;
constexpr int kStatementBudget = 20000;

// Types RUN once the program is in place; the next wait for a key ends the session.
class FuzzKeyboard : public KeyboardHost {
 public:
  FuzzKeyboard(Interpreter& interpreter, const uint8_t* data, size_t size)
      : interpreter_(interpreter), data_(data), size_(size) {}

  bool WaitKey(uint16_t* key) override {
    if (!loaded_) {
      LoadProgram();
      loaded_ = true;
    }
    if (typed_ >= sizeof(kRun) - 1) return false;
    *key = static_cast<uint8_t>(kRun[typed_++]);
    return true;
  }
  void Tick() override {
    if (++statements_ > kStatementBudget) throw SessionEnd{0};
  }

 private:
  static constexpr char kRun[] = "RUN\r";

  // Lines are separated by 0x0A; a carriage return inside a line would end it early, so it
  // becomes a statement separator.
  void LoadProgram() {
    WorkArea& work_area = interpreter_.work_area();
    uint16_t at = work_area.TextStart();
    uint16_t number = 10;
    uint16_t last = at;
    size_t i = 0;
    while (i < size_) {
      uint16_t length = 0;
      const uint16_t text = static_cast<uint16_t>(at + 4);
      while (i < size_ && data_[i] != 0x0A && length < kMaxLineText) {
        const uint8_t byte = data_[i++] == 0x0D ? ':' : data_[i - 1];
        work_area.SetByte(static_cast<uint16_t>(text + length++), byte);
      }
      ++i;
      work_area.SetByte(static_cast<uint16_t>(text + length++), 0x0D);
      work_area.SetWord(at, number);
      work_area.SetWord(static_cast<uint16_t>(at + 2), length);
      last = at;
      at = static_cast<uint16_t>(text + length);
      number = static_cast<uint16_t>(number + 10);
    }
    work_area.SetTextEnd(at);
    work_area.SetWord(work_area::kLastLinePointer, last);
    interpreter_.engine().FullReset();
  }

  Interpreter& interpreter_;
  const uint8_t* data_;
  size_t size_;
  bool loaded_ = false;
  size_t typed_ = 0;
  int statements_ = 0;
};

// The memory after one run, with the bytes below the stack pointer cleared.
std::vector<uint8_t> RunOnce(const uint8_t* data, size_t size, bool compiling) {
  Machine machine;
  Interpreter interpreter(machine);
  FuzzKeyboard keyboard(interpreter, data, size);
  machine.SetKeyboardHost(&keyboard);
  interpreter.acceleration().SetEnabled(compiling);
  try {
    interpreter.engine().Start();
  } catch (const SessionEnd&) {
  }
  std::vector<uint8_t> memory(Memory::kSize);
  for (uint32_t linear = 0; linear < Memory::kSize; ++linear) {
    memory[linear] = machine.memory().Read8(linear);
  }
  const uint32_t stack_base = uint32_t{interpreter.stack().segment()} << 4;
  for (uint32_t offset = 0; offset < interpreter.stack().pointer(); ++offset) {
    memory[(stack_base + offset) % Memory::kSize] = 0;
  }
  return memory;
}

}  // namespace
}  // namespace basic

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > basic::kMaxInput) size = basic::kMaxInput;
  if (basic::RunOnce(data, size, false) != basic::RunOnce(data, size, true)) __builtin_trap();
  return 0;
}
