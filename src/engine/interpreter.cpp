// Builds the interpreter's subsystems and fills the dispatch tables.
#include "core/interpreter.h"

#if BASIC_ACCELERATION
#include "accel/acceleration.h"
#endif
#include "console/console.h"
#include "console/keyboard.h"
#include "console/printer.h"
#include "engine/engine.h"
#include "eval/evaluator.h"
#include "eval/string_space.h"
#include "eval/variables.h"
#include "graphics/graphics.h"
#include "graphics/graphics_entries.h"
#include "platform/memory_map.h"
#include "program/program_store.h"

namespace basic {

// Wires a session together: views on the machine's memory come first, then the subsystems, each
// given a reference back to this object, and last the handlers in the dispatch tables. While a
// subsystem is being constructed it can use only what already exists, so the order of creation
// matters.
Interpreter::Interpreter(Machine& machine)
    : machine_(machine),
      work_area_(machine.memory(), memory_map::kWorkAreaSegment),
      stack_(machine.memory()),
      text_(work_area_),
      execution_(work_area_, text_, machine.keyboard()) {
  console_ = std::make_unique<Console>(*this);
  keyboard_ = std::make_unique<Keyboard>(*this);
  graphics_ = std::make_unique<Graphics>(*this);
  printer_ = std::make_unique<Printer>(*this);
  program_ = std::make_unique<ProgramStore>(*this);
  evaluator_ = std::make_unique<Evaluator>(*this);
  variables_ = std::make_unique<Variables>(*this);
  strings_ = std::make_unique<StringSpace>(*this);
#if BASIC_ACCELERATION
  acceleration_ = std::make_unique<Acceleration>(*this);
#endif
  // The engine's constructor binds references to the acceleration component's compiled forms and
  // NEXT sites, so that component must already exist.
  engine_ = std::make_unique<Engine>(*this);
  resets_ = engine_.get();
  RegisterEngineStatements(dispatch_);
  RegisterProgramStatements(dispatch_);
  RegisterConsoleStatements(dispatch_);
  RegisterLanguageStatements(dispatch_);
  RegisterEvalStatements(dispatch_);
  RegisterEvalFunctions(dispatch_);
  RegisterConsoleFunctions(dispatch_);
  RegisterFileStatements(dispatch_);
  RegisterFileFunctions(dispatch_);
  RegisterGraphicsStatements(dispatch_);
  RegisterGraphicsFunctions(dispatch_);
#if BASIC_ACCELERATION
  // Registered after the plain handlers, so an entry written here replaces an earlier one for the
  // same token.
  RegisterCompiledAssignments(dispatch_);
  RegisterAcceleratedStatements(dispatch_);
#endif
}

// Defaulted here, where the subsystem headers are included, because the owning pointers need
// complete types to delete.
Interpreter::~Interpreter() = default;

}  // namespace basic
