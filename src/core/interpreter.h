// The one interpreter object of a run: the emulated machine, the WorkArea view, the machine
// stack, the TextPointer and the subsystems, each constructed with a reference to it.
#pragma once

#include <memory>

#include "core/dispatch.h"
#include "core/execution.h"
#include "core/machine_stack.h"
#include "core/resets.h"
#include "core/text_scanner.h"
#include "core/work_area.h"
#include "platform/machine.h"

namespace basic {

class Console;
class Graphics;
class Keyboard;
class Printer;
class ProgramStore;
class Evaluator;
class Variables;
class StringSpace;
class Engine;
class Acceleration;

class Interpreter {
 public:
  explicit Interpreter(Machine& machine);
  ~Interpreter();
  // Subsystems such as Engine keep a reference to this object, which a copy would leave pointing
  // at the original.
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  Machine& machine() { return machine_; }
  Memory& memory() { return machine_.memory(); }
  WorkArea& work_area() { return work_area_; }
  MachineStack& stack() { return stack_; }
  TextScanner& text() { return text_; }
  const DispatchTables& dispatch() const { return dispatch_; }
  // The transfer the running handler leaves and the execution state every folder asks about.
  Execution& execution() { return execution_; }
  // The resets that reach into several subsystems (the engine does them).
  Resets& resets() { return *resets_; }

  Console& console() { return *console_; }
  Keyboard& keyboard() { return *keyboard_; }
  // The graphics state and engine. The video BIOS draws the text's glyphs into the planes only
  // when they are used: asking for the graphics draws them first, so no graphics statement or
  // function meets the planes without the text that was put on the screen before it.
  Graphics& graphics() {
    machine_.video().FlushText();
    return *graphics_;
  }
  // The graphics settings alone, for the set-up and resets that touch no plane (the planes'
  // places, the window, the last point).
  Graphics& graphics_settings() { return *graphics_; }
  Printer& printer() { return *printer_; }
  ProgramStore& program() { return *program_; }
  Evaluator& evaluator() { return *evaluator_; }
  Variables& variables() { return *variables_; }
  StringSpace& strings() { return *strings_; }
  Engine& engine() { return *engine_; }
#if BASIC_ACCELERATION
  // The acceleration component; a build without it (BASIC_ACCELERATION=0) has none.
  Acceleration& acceleration() { return *acceleration_; }
#endif

 private:
  Machine& machine_;
  WorkArea work_area_;
  MachineStack stack_;
  TextScanner text_;
  DispatchTables dispatch_;
  Execution execution_;
  std::unique_ptr<Console> console_;
  std::unique_ptr<Keyboard> keyboard_;
  std::unique_ptr<Graphics> graphics_;
  std::unique_ptr<Printer> printer_;
  std::unique_ptr<ProgramStore> program_;
  std::unique_ptr<Evaluator> evaluator_;
  std::unique_ptr<Variables> variables_;
  std::unique_ptr<StringSpace> strings_;
#if BASIC_ACCELERATION
  std::unique_ptr<Acceleration> acceleration_;
#endif
  std::unique_ptr<Engine> engine_;
  Resets* resets_ = nullptr;
};

}  // namespace basic
