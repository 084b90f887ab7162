// The memory layout of a 640 KiB machine: the segment table and text start written at start-up
// for each number of file slots, and Set memory's splits and refusals.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/interpreter.h"
#include "engine/engine.h"
#include "platform/machine.h"

namespace basic {
namespace {

// An interpreter started with `tail` and no keys: start-up runs, then the Ready loop's first
// read ends the session.
class StartedInterpreter {
 public:
  explicit StartedInterpreter(const std::string& tail) {
    machine_.dos().SetCommandTail(tail);
    try {
      interpreter_.engine().Start();
      ADD_FAILURE() << "the session did not wait for a key";
    } catch (const SessionEnd&) {
    }
  }
  Interpreter& interpreter() { return interpreter_; }
  uint16_t Word(uint16_t offset) { return interpreter_.work_area().Word(offset); }

 private:
  Machine machine_;
  Interpreter interpreter_{machine_};
};

TEST(StartUpLayoutTest, SegmentTableOfTheDefaultMachine) {
  StartedInterpreter started("");
  EXPECT_EQ(started.Word(work_area::kCodeParagraphs), 0x0AA3);
  EXPECT_EQ(started.Word(work_area::kCodeSegment), 0x0210);
  EXPECT_EQ(started.Word(work_area::kParagraphsToStack), 0x9F40 - 0x0CB3);
  EXPECT_EQ(started.Word(work_area::kWorkAreaSegment), 0x0CB3);
  EXPECT_EQ(started.Word(work_area::kStackParagraphs), 0x00C0);
  EXPECT_EQ(started.Word(work_area::kStackSegment), 0x9F40);
  EXPECT_EQ(started.Word(work_area::kTopOfUsableMemory), 0x9F40);
  EXPECT_EQ(started.Word(work_area::kReserveParagraphs), 0);
  EXPECT_EQ(started.Word(work_area::kDefaultDefSeg), 0x9F40);
  // Three quarters of the memory above 0x1FFE paragraphs go to the high data area.
  EXPECT_EQ(started.Word(work_area::kHighDataParagraphs), 0x728F);
  EXPECT_EQ(started.Word(work_area::kHighDataSegment), 0x2CB1);
  EXPECT_EQ(started.Word(work_area::kTextLimit), 0xFFF0);
  EXPECT_EQ(started.Word(work_area::kStackFloor), 0x080A);
  EXPECT_EQ(started.Word(work_area::kVariableSegment), 0x1CB2);
  EXPECT_EQ(started.Word(work_area::kVariableLastOffset), 0xFFEF);
  EXPECT_EQ(started.interpreter().stack().segment(), 0x9F40);
  EXPECT_EQ(started.interpreter().stack().pointer(), 0x0C00);
}

struct SlotCase {
  const char* tail;
  uint8_t slots;
  uint16_t text_start;
};

class FileSlotTest : public testing::TestWithParam<SlotCase> {};

TEST_P(FileSlotTest, TextStartsAfterTheSlots) {
  const SlotCase& c = GetParam();
  StartedInterpreter started(c.tail);
  WorkArea& work_area = started.interpreter().work_area();
  EXPECT_EQ(work_area.Byte(work_area::kFileSlotCount), c.slots);
  EXPECT_EQ(work_area.TextStart(), c.text_start);
  EXPECT_EQ(work_area.TextEnd(), c.text_start);
}

INSTANTIATE_TEST_SUITE_P(Tails, FileSlotTest,
                         testing::Values(SlotCase{"", 3, 0x0B16}, SlotCase{"/F:0", 0, 0x060C},
                                         SlotCase{"/F:", 0, 0x060C},
                                         SlotCase{"  /F:15  ", 15, 0x1F3E}));

struct SplitCase {
  uint16_t reserve = 0;
  uint16_t high = 0;
  bool fails = false;
  uint16_t top = 0, high_paragraphs = 0, high_segment = 0, text_limit = 0, variable_segment = 0,
           last_offset = 0;
};

class SetMemoryTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SetMemoryTest, SplitsOrRefusesWithoutChange) {
  const SplitCase& c = GetParam();
  StartedInterpreter started("");
  Engine& engine = started.interpreter().engine();
  if (c.fails) {
    uint16_t table[0x1C / 2];
    for (uint16_t i = 0; i < 0x1C; i += 2) table[i / 2] = started.Word(i);
    const uint16_t limit = started.Word(work_area::kTextLimit);
    try {
      engine.SetMemory(c.reserve, c.high);
      ADD_FAILURE() << "no error";
    } catch (const BasicError& error) {
      EXPECT_EQ(error.code, ErrorCode::kIllegalFunctionCall);
    }
    for (uint16_t i = 0; i < 0x1C; i += 2) EXPECT_EQ(started.Word(i), table[i / 2]) << i;
    EXPECT_EQ(started.Word(work_area::kTextLimit), limit);
    return;
  }
  engine.SetMemory(c.reserve, c.high);
  engine.PlaceVariableSegment();
  EXPECT_EQ(started.Word(work_area::kTopOfUsableMemory), c.top);
  EXPECT_EQ(started.Word(work_area::kDefaultDefSeg), c.top);
  EXPECT_EQ(started.Word(work_area::kReserveParagraphs), c.reserve);
  EXPECT_EQ(started.Word(work_area::kReserveCopy), c.reserve);
  EXPECT_EQ(started.Word(work_area::kHighDataParagraphs), c.high_paragraphs);
  EXPECT_EQ(started.Word(work_area::kHighDataSegment), c.high_segment);
  EXPECT_EQ(started.Word(work_area::kTextLimit), c.text_limit);
  EXPECT_EQ(started.Word(work_area::kVariableSegment), c.variable_segment);
  EXPECT_EQ(started.Word(work_area::kVariableLastOffset), c.last_offset);
}

INSTANTIATE_TEST_SUITE_P(
    Splits, SetMemoryTest,
    testing::Values(
        // A small machine after a large reserve: a quarter of the free memory for arrays, and
        // the VariableSegment right above the text.
        SplitCase{0x8000, 0, false, 0x1F40, 0x0476, 0x1ACA, 0xD170, 0x0D65, 0xD64F},
        // A given high-data size leaves the rest (less 4 KiB) to text and variables.
        SplitCase{0, 0x9000, false, 0x9F40, 0x9000, 0x0F40, 0x18D0, 0x0D65, 0x1DAF},
        // The reserve may not pass the stack segment.
        SplitCase{0x9F41, 0, true},
        // No 4 KiB left for the VariableSegment.
        SplitCase{0, 0x9200, true},
        // Room for variables, but the text limit would fall below the end of the text.
        SplitCase{0, 0x9100, true},
        // Nothing at all left below the high data area.
        SplitCase{0, 0x928D, true}));

}  // namespace
}  // namespace basic
