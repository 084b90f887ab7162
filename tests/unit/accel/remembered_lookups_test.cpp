// The switch reaches the lookups: a run with the acceleration on remembers where the program's
// names are looked up and what they find; a run with it off remembers none, so the plain
// reference of the differential tests reads every name from the text.
#include <gtest/gtest.h>

#include <string>

#include "../support/machine_comparison.h"
#include "accel/acceleration.h"
#include "core/interpreter.h"
#include "engine/engine.h"
#include "eval/variables.h"

namespace basic {
namespace {

// The first place of `pattern` in the program text, 0 when it is not there.
uint16_t FindInText(const WorkArea& work_area, const std::string& pattern) {
  for (uint16_t at = work_area.TextStart(); at + pattern.size() <= work_area.TextEnd(); ++at) {
    bool same = true;
    for (size_t i = 0; i < pattern.size() && same; ++i) {
      same = work_area.Byte(static_cast<uint16_t>(at + i)) == static_cast<uint8_t>(pattern[i]);
    }
    if (same) return at;
  }
  return 0;
}

TEST(RememberedLookupsTest, AreMadeWhileTheSwitchIsOnAndNeverWhileItIsOff) {
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "on" : "off");
    Machine machine;
    Interpreter interpreter(machine);
    // LONGNAME's entry comes first in its chain, LATER's after it; the last lookups of both
    // are made after the last variable was created, so they hold when the run ends.
    testing_support::TypedKeys keys(
        "10 LONGNAME=5:LATER=1:FOR I=1 TO 3:X=LATER+LONGNAME*I:NEXT:PRINT X\nRUN\n");
    machine.SetKeyboardHost(&keys);
    interpreter.acceleration().SetEnabled(on);
    try {
      interpreter.engine().Start();
    } catch (const SessionEnd&) {
    }
    const WorkArea& work_area = interpreter.work_area();
    const uint16_t later = FindInText(work_area, "LATER+");
    const uint16_t longname = FindInText(work_area, "LONGNAME*");
    ASSERT_NE(later, 0);
    ASSERT_NE(longname, 0);
    RememberedLookups& lookups = interpreter.acceleration().lookups();
    uint16_t end = 0;
    const VariableRef found = lookups.RememberedSimple(longname, end);
    EXPECT_EQ(found.exists(), on);
    EXPECT_EQ(lookups.RememberedSimple(later, end).exists(), on);
    if (!on) continue;
    // What is remembered is what a lookup from the text finds, and where it ends.
    EXPECT_EQ(end, later + 5);
    interpreter.acceleration().SetEnabled(false);
    interpreter.text().set_position(longname);
    const VariableRef read = interpreter.variables().FindForReading();
    EXPECT_EQ(interpreter.text().position(), longname + 8);
    EXPECT_EQ(found.entry, read.entry);
    EXPECT_EQ(found.offset, read.offset);
    EXPECT_EQ(found.type, read.type);
  }
}

}  // namespace
}  // namespace basic
