// Builds the interpreter's subsystems and fills the dispatch tables.
#include "core/interpreter.h"

#include "console/console.h"
#include "console/keyboard.h"
#include "console/printer.h"
#include "core/engine.h"
#include "eval/evaluator.h"
#include "eval/variables.h"
#include "platform/memory_map.h"
#include "program/program_store.h"
#include "statements/string_space.h"

namespace basic {

// Builds the parts in dependency order: the views over machine memory first, then the heap-held
// subsystems, and last the statement registrations into dispatch_.
Interpreter::Interpreter(Machine& machine)
    : machine_(machine),
      work_area_(machine.memory(), memory_map::kWorkAreaSegment),
      stack_(machine.memory()),
      text_(work_area_) {
  // Each subsystem gets *this while the pointers after its own are still null, so its constructor
  // must not call the accessors of later ones.
  console_ = std::make_unique<Console>(*this);
  keyboard_ = std::make_unique<Keyboard>(*this);
  printer_ = std::make_unique<Printer>(*this);
  program_ = std::make_unique<ProgramStore>(*this);
  evaluator_ = std::make_unique<Evaluator>(*this);
  variables_ = std::make_unique<Variables>(*this);
  strings_ = std::make_unique<StringSpace>(*this);
  engine_ = std::make_unique<Engine>(*this);
  RegisterCoreStatements(dispatch_);
  RegisterProgramStatements(dispatch_);
  RegisterConsoleStatements(dispatch_);
  RegisterLanguageStatements(dispatch_);
  RegisterEvalStatements(dispatch_);
}

// Defined here because unique_ptr needs the complete subsystem types to delete them.
Interpreter::~Interpreter() = default;

}  // namespace basic
