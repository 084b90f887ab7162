// The checking build's comparison of the compiled forms with the plain path (CMake option
// BASIC_ACCEL_CHECK): each entry of the compiled forms runs, then the machine goes back to where
// it stood and the plain path runs the same text; the two must leave the same memory image, the
// same registers and the same error, or the run stops with what differs. A build without the
// option compiles the entries straight.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "core/interpreter.h"
#include "errors/basic_error.h"
#include "eval/evaluator.h"
#include "eval/variables.h"

namespace basic::form_check {

// The three images a comparison takes, kept from one to the next: a fresh megabyte each time
// would go to the system and back.
struct Images {
  std::vector<uint8_t> before = std::vector<uint8_t>(Memory::kSize);
  std::vector<uint8_t> fast = std::vector<uint8_t>(Memory::kSize);
  std::vector<uint8_t> slow = std::vector<uint8_t>(Memory::kSize);
};

// What a run of an entry leaves that a program can observe (its image apart).
struct Outcome {
  uint16_t text_position = 0;
  uint16_t stack_pointer = 0;
  Number accumulator;
  StringResult string;
  std::optional<ErrorCode> error;
  uint64_t result = 0;  // the entry's own result (a type, a truth, a length), widened
};

inline void TakeImage(const Memory& memory, std::vector<uint8_t>& image) {
  for (uint32_t linear = 0; linear < Memory::kSize; linear += 0x10000) {
    memory.CopyOut(static_cast<uint16_t>(linear >> 4), 0, image.data() + linear, 0x10000);
  }
}

inline void RestoreImage(Memory& memory, const std::vector<uint8_t>& image) {
  for (uint32_t linear = 0; linear < Memory::kSize; linear += 0x10000) {
    memory.StoreCopyIn(static_cast<uint16_t>(linear >> 4), 0, image.data() + linear, 0x10000);
  }
}

template <typename Entry>
Outcome Observe(Interpreter& interpreter, Entry entry, std::vector<uint8_t>& image) {
  Outcome outcome;
  try {
    outcome.result = static_cast<uint64_t>(entry());
  } catch (const BasicError& error) {
    outcome.error = error.code;
  }
  Evaluator& evaluator = interpreter.evaluator();
  TakeImage(interpreter.memory(), image);
  outcome.text_position = interpreter.text().position();
  outcome.stack_pointer = interpreter.stack().pointer();
  // Below the stack pointer lie pushes long given back, which nothing reads.
  const uint32_t stack_base = uint32_t{interpreter.stack().segment()} << 4;
  for (uint32_t offset = 0; offset < outcome.stack_pointer; ++offset) {
    image[(stack_base + offset) % Memory::kSize] = 0;
  }
  outcome.accumulator = evaluator.accumulator().value();
  outcome.string = evaluator.string_result();
  return outcome;
}

[[noreturn]] inline void Report(const char* what, uint16_t at, const char* entry) {
  std::fprintf(stderr, "compiled form at text offset %u (%s) differs from the plain path: %s\n", at,
               entry, what);
  std::abort();
}

// What an entry leaves in the StringResult that its caller reads: a string (a concatenation),
// a string when its result is the string type (an expression), or nothing (a condition, an
// assignment, a number).
enum class StringUse : uint8_t { kAlways, kWhenString, kNever };

// Runs `compiled` from the machine as it stands and, when a compiled form ran (`forms_run`
// moved on), `plain` from the same machine, compares,
// and goes on from the plain run's machine (raising its error, if any). Only the outermost
// entry is compared: the expressions nested in it run compiled inside the compiled run and
// plain inside the plain run, whose evaluator and lookups have no accelerator meanwhile.
// `depth` counts the entries under way.
template <typename Compiled, typename Plain>
auto Checked(Interpreter& interpreter, Images& images, int& depth, const uint64_t& forms_run,
             const char* entry, StringUse string_use, Compiled compiled, Plain plain)
    -> decltype(plain()) {
  struct Nesting {
    int& depth;
    explicit Nesting(int& d) : depth(d) { ++depth; }
    ~Nesting() { --depth; }
  } nesting(depth);
  if (depth > 1) return compiled();
  Memory& memory = interpreter.memory();
  Evaluator& evaluator = interpreter.evaluator();
  TakeImage(memory, images.before);
  const uint16_t position = interpreter.text().position();
  const uint16_t stack_pointer = interpreter.stack().pointer();
  const Number accumulator = evaluator.accumulator().value();
  const StringResult string = evaluator.string_result();
  const uint64_t run_before = forms_run;
  const Outcome fast = Observe(interpreter, compiled, images.fast);
  // An entry that read its expression from the text itself (no form, or one that gave up)
  // stands as it is: running its text again would repeat what it did outside the image (a
  // key read, a character printed).
  if (forms_run == run_before) {
    if (fast.error) Raise(*fast.error);
    return static_cast<decltype(plain())>(fast.result);
  }
  RestoreImage(memory, images.before);
  interpreter.text().set_position(position);
  interpreter.stack().set_pointer(stack_pointer);
  evaluator.accumulator().Set(accumulator);
  evaluator.string_result() = string;
  ExpressionAccelerator* const accelerator = evaluator.accelerator();
  LookupAccelerator* const lookups = interpreter.variables().lookup_accelerator();
  evaluator.set_accelerator(nullptr);
  interpreter.variables().set_lookup_accelerator(nullptr);
  const Outcome slow = Observe(interpreter, plain, images.slow);
  evaluator.set_accelerator(accelerator);
  interpreter.variables().set_lookup_accelerator(lookups);
  if (fast.error != slow.error) Report("the error", position, entry);
  if (!fast.error) {
    if (fast.result != slow.result) Report("the result", position, entry);
    if (fast.text_position != slow.text_position) Report("the text position", position, entry);
    if (!(fast.accumulator == slow.accumulator)) Report("the Accumulator", position, entry);
    const bool string = string_use == StringUse::kAlways ||
                        (string_use == StringUse::kWhenString &&
                         fast.result == static_cast<uint64_t>(TypeCode::kString));
    if (string &&
        (fast.string.length != slow.string.length || fast.string.offset != slow.string.offset)) {
      Report("the string result", position, entry);
    }
  }
  if (fast.stack_pointer != slow.stack_pointer) Report("the stack pointer", position, entry);
  if (images.fast != images.slow) {
    uint32_t linear = 0;
    while (images.fast[linear] == images.slow[linear]) ++linear;
    std::fprintf(stderr, "first difference at linear address %05X: %02X against %02X\n", linear,
                 images.fast[linear], images.slow[linear]);
    Report("the memory", position, entry);
  }
  if (slow.error) Raise(*slow.error);
  return static_cast<decltype(plain())>(slow.result);
}

}  // namespace basic::form_check
