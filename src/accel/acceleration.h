// The acceleration component's own state: the memories the statements keep by text position
// (loop sites, the ends of scans, remembered jumps, remembered lookups) and the one switch that
// turns every remembered form off, so that the interpreter runs its plain path alone.
#pragma once

#include "accel/compiled_forms.h"
#include "accel/for_sites.h"
#include "accel/next_sites.h"
#include "accel/remembered_lookups.h"
#include "accel/scan_memory.h"

namespace basic {

class Interpreter;
struct DispatchTables;

// Puts the accelerated LET over the plain one.
void RegisterCompiledAssignments(DispatchTables& tables);
// Puts the accelerated handlers of FOR, NEXT, WHILE, IF and GOSUB over the plain ones; the
// interpreter calls it after every folder has filled its entries.
void RegisterAcceleratedStatements(DispatchTables& tables);

class Acceleration {
 public:
  // Installs the evaluator's and the lookups' accelerators, and Forget as memory's hook for the
  // generation's coming round.
  explicit Acceleration(Interpreter& interpreter);
  ~Acceleration();
  Acceleration(const Acceleration&) = delete;
  Acceleration& operator=(const Acceleration&) = delete;

  // What the NEXT statements met before found for their variables.
  NextSites& next_sites() { return next_sites_; }
  // What the FOR statements met before found before their loops ran.
  ForSites& for_sites() { return for_sites_; }
  // The remembered ends of the FOR, WHILE and IF scans and the lines of IF and GOSUB jumps.
  ScanMemory& scan_memory() { return scan_memory_; }
  // The compiled forms of expressions and assignments.
  CompiledForms& compiled_forms() { return compiled_forms_; }
  // What the variable lookups in the program text found.
  RememberedLookups& lookups() { return lookups_; }

  // On (the default), the compiled expressions and assignments, the loop sites, the remembered
  // scans, jumps and lookups and the direct operands are made and used; off, the evaluator and
  // the lookups have no accelerator and every statement runs the plain path:
  // the reference the differential tests compare with. Off also forgets what was remembered,
  // and nothing is remembered while off, so a remembered form found means the switch is on.
  void SetEnabled(bool on);
  bool enabled() const { return enabled_; }
  // Empties every memory of remembered forms.
  void Forget();

 private:
  // Puts the evaluator's and the lookups' accelerators in (on) or takes them out.
  void Install(bool on);

  Interpreter& interpreter_;
  RememberedLookups lookups_;
  CompiledForms compiled_forms_;
  NextSites next_sites_;
  ForSites for_sites_;
  ScanMemory scan_memory_;
  bool enabled_ = true;
};

}  // namespace basic
