// A typed session run to its end and the emulated memory it leaves, for the tests that run one
// program two ways (a speed-up on and off) and require the same machine afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/interpreter.h"
#include "engine/engine.h"
#include "platform/host_interfaces.h"
#include "platform/machine.h"

namespace basic::testing_support {

// Types the keys, then ends the session at the next wait for a key.
class TypedKeys : public KeyboardHost {
 public:
  explicit TypedKeys(std::string keys) : keys_(std::move(keys)) {}
  bool WaitKey(uint16_t* key) override {
    if (next_ == keys_.size()) return false;
    const char c = keys_[next_++];
    *key = static_cast<uint8_t>(c == '\n' ? '\r' : c);
    return true;
  }
  // No ticks, as in a batch session without holds: the statement loop then polls nothing, and
  // the paths that run while nothing is due (an empty loop's rounds inside NEXT) are taken.
  uint32_t TickInterval() override { return 0; }

 private:
  std::string keys_;
  size_t next_ = 0;
};

struct MachineState {
  std::vector<uint8_t> memory;
  uint16_t stack_pointer = 0;
};

// The whole memory a session left; the bytes below the machine stack pointer, pushes long
// given back, read as 0.
inline MachineState StateOf(Machine& machine, Interpreter& interpreter) {
  MachineState state;
  state.stack_pointer = interpreter.stack().pointer();
  state.memory.resize(Memory::kSize);
  for (uint32_t linear = 0; linear < Memory::kSize; ++linear) {
    state.memory[linear] = machine.memory().Read8(linear);
  }
  const uint32_t stack_base = uint32_t{interpreter.stack().segment()} << 4;
  for (uint32_t offset = 0; offset < state.stack_pointer; ++offset) {
    state.memory[(stack_base + offset) % Memory::kSize] = 0;
  }
  return state;
}

// Runs a session of `keys` (a KeyboardHost) in a fresh interpreter, `configure(interpreter)`
// called first, to its end; returns the memory it left.
template <typename Configure>
MachineState RunSession(KeyboardHost& keys, Configure configure) {
  Machine machine;
  Interpreter interpreter(machine);
  machine.SetKeyboardHost(&keys);
  configure(interpreter);
  try {
    interpreter.engine().Start();
  } catch (const SessionEnd&) {
  }
  return StateOf(machine, interpreter);
}

// Types `keys` into a fresh interpreter, `configure(interpreter)` called first.
template <typename Configure>
MachineState RunTypedSession(const std::string& keys, Configure configure) {
  TypedKeys typed(keys);
  return RunSession(typed, configure);
}

// The first differing address, for a failure message.
inline std::string FirstDifference(const MachineState& a, const MachineState& b) {
  for (size_t i = 0; i < a.memory.size(); ++i) {
    if (a.memory[i] != b.memory[i]) {
      return "linear " + std::to_string(i) + ": " + std::to_string(a.memory[i]) + " vs " +
             std::to_string(b.memory[i]);
    }
  }
  return "none";
}

}  // namespace basic::testing_support
