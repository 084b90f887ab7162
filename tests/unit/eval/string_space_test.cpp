// The string space: reuse of freed places by best fit, merging of holes, compaction that keeps
// every value (simple strings and string arrays), temporary reservations, removal of arrays
// and variables, and FIELD strings left alone.
#include <gtest/gtest.h>

#include <string>

#include "eval/variable_segment.h"
#include "eval_fixture.h"

namespace basic {
namespace {

namespace vs = variable_segment;

class StringSpaceTest : public EvalFixture {
 protected:
  StringDescriptor Descriptor(const std::string& name) {
    const VariableRef ref = Find(name);
    return interpreter().strings().Descriptor(ref.segment, ref.offset);
  }
  uint16_t HoleCount() { return header().HoleCount(); }
  uint16_t HoleLength(uint16_t i) { return header().Word(static_cast<uint16_t>(vs::kHoleTable + 4 * i)); }
  uint16_t HoleOffset(uint16_t i) {
    return header().Word(static_cast<uint16_t>(vs::kHoleTable + 4 * i + 2));
  }
  void LetText(const std::string& name, const std::string& text) { Let(name, "\"" + text + "\""); }
  std::string Value(const std::string& name) {
    const std::string shown = Eval(name);
    return shown.substr(1, shown.size() - 2);
  }
  uint16_t Last() { return interpreter().work_area().Word(work_area::kVariableLastOffset); }
};

TEST_F(StringSpaceTest, StringsArePackedFromTheTopDown) {
  LetText("A$", "HELLO");
  LetText("B$", "XY");
  EXPECT_EQ(Descriptor("A$").text(), Last() - 4);
  EXPECT_EQ(Descriptor("B$").text(), Last() - 6);
  EXPECT_EQ(header().Limit(), Last() - 7);
  EXPECT_EQ(Bytes(segment(), Last() - 6, 7), "XYHELLO");
}

TEST_F(StringSpaceTest, ASameLengthValueTakesTheOldPlace) {
  LetText("A$", "HELLO");
  const uint16_t place = Descriptor("A$").text();
  LetText("A$", "WORLD");
  EXPECT_EQ(Descriptor("A$").text(), place);
  EXPECT_EQ(HoleCount(), 0);
  EXPECT_EQ(Value("A$"), "WORLD");
  LetText("A$", "");
  EXPECT_EQ(Descriptor("A$").length(), 0);
  EXPECT_EQ(HoleCount(), 1);
  EXPECT_EQ(HoleLength(0), 5);
  EXPECT_EQ(HoleOffset(0), place);
}

TEST_F(StringSpaceTest, BestFitTakesTheExactOrTheShortestLongerHole) {
  // Holes of 10, 7, 5 and 7 bytes (highest offset first), kept apart by live strings.
  const char* sizes[] = {"AAAAAAAAAA", "BBBBBBB", "CCCCC", "DDDDDDD"};
  const char* names[] = {"H1$", "H2$", "H3$", "H4$"};
  for (int i = 0; i < 4; ++i) {
    LetText(names[i], sizes[i]);
    LetText("K" + std::to_string(i) + "$", "k");
  }
  const uint16_t h2 = Descriptor("H2$").text();
  const uint16_t h3 = Descriptor("H3$").text();
  const uint16_t h4 = Descriptor("H4$").text();
  for (const char* name : names) LetText(name, "");
  ASSERT_EQ(HoleCount(), 4);
  EXPECT_LT(HoleOffset(0), HoleOffset(1));  // ascending offsets
  LetText("N$", "12345");   // exact fit
  EXPECT_EQ(Descriptor("N$").text(), h3);
  LetText("M$", "123456");  // two 7-byte holes: the higher one wins
  EXPECT_EQ(Descriptor("M$").text(), h2);
  EXPECT_EQ(HoleCount(), 3);
  LetText("P$", "1");       // shortest longer hole is H2's remaining byte
  EXPECT_EQ(Descriptor("P$").text(), h2 + 6);
  EXPECT_EQ(HoleCount(), 2);
  LetText("Q$", "1234567");
  EXPECT_EQ(Descriptor("Q$").text(), h4);
}

TEST_F(StringSpaceTest, TouchingHolesMergeUpTo255Bytes) {
  LetText("A$", std::string(100, 'a'));
  LetText("B$", std::string(100, 'b'));
  LetText("A$", "");
  LetText("B$", "");
  ASSERT_EQ(HoleCount(), 1);
  EXPECT_EQ(HoleLength(0), 200);
  LetText("C$", std::string(200, 'c'));  // the merged hole fits exactly
  EXPECT_EQ(HoleCount(), 0);

  LetText("D$", std::string(200, 'd'));
  LetText("E$", std::string(200, 'e'));
  LetText("D$", "");
  LetText("E$", "");
  EXPECT_EQ(HoleCount(), 2);
  EXPECT_EQ(HoleLength(0), 200);
  EXPECT_EQ(HoleLength(1), 200);
}

TEST_F(StringSpaceTest, TheSixtyFifthHoleCompactsAndKeepsEveryValue) {
  Dim("S$(70)");
  for (int i = 0; i <= 70; ++i) {
    Let("S$(" + std::to_string(i) + ")", "\"V" + std::to_string(i) + "\"");
    LetText("T" + std::to_string(i) + "$", "gap" + std::to_string(i));
  }
  // Freeing every other string makes holes that cannot merge.
  for (int i = 0; i < 64; ++i) LetText("T" + std::to_string(i) + "$", "");
  ASSERT_EQ(HoleCount(), 64);
  const uint16_t limit = header().Limit();
  LetText("T64$", "");
  // The compaction closed the 64 holes; the freed string is the only hole.
  EXPECT_EQ(HoleCount(), 1);
  EXPECT_GT(header().Limit(), limit);
  for (int i = 0; i <= 70; ++i) {
    EXPECT_EQ(Value("S$(" + std::to_string(i) + ")"), "V" + std::to_string(i));
  }
  for (int i = 65; i <= 70; ++i) {
    EXPECT_EQ(Value("T" + std::to_string(i) + "$"), "gap" + std::to_string(i));
  }
}

TEST_F(StringSpaceTest, FreReportsTheSpaceWithTheHolesClosed) {
  const std::string before = Eval("FRE(2)");
  LetText("A$", std::string(50, 'x'));
  LetText("B$", "keep");
  for (int i = 0; i < 5; ++i) LetText("A$", std::string(50 - i, 'y'));
  const std::string after = Eval("FRE(\"\")");
  // Only the two entries (8 bytes each) and the live strings (46 + 4 bytes) are taken.
  EXPECT_EQ(std::stoi(before) - std::stoi(after), 8 + 8 + 46 + 4);
  EXPECT_EQ(HoleCount(), 0);
  EXPECT_EQ(Value("A$"), std::string(46, 'y'));
  EXPECT_EQ(Value("B$"), "keep");
  EXPECT_EQ(Eval("FRE(4)"), "error 5");
  EXPECT_EQ(Eval("FRE(0) = FRE(1) + FRE(3)"), "-1");
  EXPECT_EQ(Eval("FRE = FRE(0)"), "-1");
}

TEST_F(StringSpaceTest, TemporarySpaceRunsOutWithError14) {
  StringSpace& strings = interpreter().strings();
  header().SetLimit(static_cast<uint16_t>(header().VariableEnd() + 300));
  EXPECT_EQ(strings.ReserveTemporary(255), header().TemporaryTop());
  strings.SetTemporaryTop(static_cast<uint16_t>(header().TemporaryTop() + 255));
  try {
    strings.ReserveTemporary(255);
    ADD_FAILURE() << "the reservation passed the limit";
  } catch (const BasicError& error) {
    EXPECT_EQ(error.code, ErrorCode::kOutOfStringSpace);
  }
  strings.ReleaseTemporaries();
  EXPECT_EQ(header().TemporaryTop(), header().VariableEnd());
  EXPECT_EQ(Eval("LEFT$(\"ABC\", 1)"), "\"A\"");  // 255-byte slot and the argument fit again
}

TEST_F(StringSpaceTest, AssignmentWithoutRoomIsOutOfMemoryAndLeavesTheEmptyString) {
  LetText("A$", "old");
  LetText("B$", "kept");
  LetText("B$", "");  // a hole of 4 bytes, closed by the compaction below
  header().SetLimit(static_cast<uint16_t>(header().VariableEnd() + 10));
  // A READ item: the characters lie in the program text, not in the temporary area.
  const StringResult item{20, work_area::kLineBuffer, interpreter().work_area().segment()};
  try {
    interpreter().strings().AssignString(Descriptor("A$"), item);
    ADD_FAILURE() << "the string did not fit but was stored";
  } catch (const BasicError& error) {
    EXPECT_EQ(error.code, ErrorCode::kOutOfMemory);
  }
  EXPECT_EQ(Descriptor("A$").length(), 0);
  EXPECT_EQ(HoleCount(), 0);  // compacted once before giving up
  const StringResult fits{14, work_area::kLineBuffer, interpreter().work_area().segment()};
  EXPECT_NO_THROW(interpreter().strings().AssignString(Descriptor("A$"), fits));
}

// The limit pulled down so that the temporary strings of the value need the holes closed:
// the value is then copied up into a place that overlaps its own temporary bytes, last byte
// first, and every other string keeps its value.
TEST_F(StringSpaceTest, AValueCopiedOverItsOwnTemporaryAfterACompactionStaysWhole) {
  LetText("A$", "first");
  LetText("B$", "hole-to-close");
  LetText("C$", "last");
  LetText("B$", "");
  LetText("D$", "");
  ASSERT_EQ(HoleCount(), 1);
  const uint16_t variable_end = header().VariableEnd();
  header().SetLimit(static_cast<uint16_t>(variable_end + 10));
  Let("D$", "A$+STRING$(15,\"z\")");
  EXPECT_EQ(HoleCount(), 0);
  // The 13 bytes of the hole came back; the 20 new ones sit just above the new limit, four
  // bytes above the temporary copy they were made from.
  EXPECT_EQ(header().Limit(), variable_end + 10 + 13 - 20);
  EXPECT_EQ(Descriptor("D$").text(), variable_end + 4);
  // Read in place: the 3 bytes left free hold no temporary copy.
  auto stored = [&](const std::string& name) {
    const StringDescriptor descriptor = Descriptor(name);
    return Bytes(segment(), descriptor.text(), descriptor.length());
  };
  EXPECT_EQ(stored("D$"), "first" + std::string(15, 'z'));
  EXPECT_EQ(stored("A$"), "first");
  EXPECT_EQ(stored("C$"), "last");
}

TEST_F(StringSpaceTest, FieldStringsAreNeverFreedOrMoved) {
  LetText("F$", "gone");
  LetText("G$", "stays");
  const VariableRef ref = Find("F$");
  StringDescriptor field = interpreter().strings().Descriptor(ref.segment, ref.offset);
  field.Set(3, 1, 0x0700);  // a record buffer in the WorkArea
  interpreter().strings().FreeString(field);
  EXPECT_EQ(HoleCount(), 0);
  LetText("G$", "");
  interpreter().strings().CompactStrings();
  EXPECT_EQ(field.length(), 3);
  EXPECT_EQ(field.location(), 1);
  EXPECT_EQ(field.text(), 0x0700);
}

TEST_F(StringSpaceTest, RemovingAnArrayMovesLaterBlocksAndRepairsTheChains) {
  Dim("A$(20)");
  Dim("B%(3)");
  Let("A$(20)", "\"TWENTY\"");
  Let("B%(3)", "33");
  Let("AZ", "5");  // on the simple A chain, behind both arrays in the variable area
  const uint16_t a_block = Find("A$(0)").segment;
  SetText("A$");
  const uint16_t entry = interpreter().variables().FindArrayEntry();
  ASSERT_NE(entry, 0);
  interpreter().strings().RemoveArray(entry);
  EXPECT_EQ(HoleCount(), 1);  // the element's string became a hole
  EXPECT_EQ(Find("B%(3)").segment, a_block);
  EXPECT_EQ(Eval("B%(3)"), "33");
  EXPECT_EQ(Eval("AZ"), "5");
  EXPECT_EQ(Eval("A$(10)"), "\"\"");
  EXPECT_FALSE(Find("A$(1)").exists());
  EXPECT_EQ(header().NextFreeParagraph(), a_block + 1);

  SetText("AZ");
  const VariableRef az = interpreter().variables().FindForReading();
  Let("AY", "6");
  interpreter().strings().RemoveVariable(az.entry);
  EXPECT_EQ(Eval("AZ"), "0");
  EXPECT_EQ(Eval("AY"), "6");
  EXPECT_EQ(Eval("B%(3)"), "33");
}

}  // namespace
}  // namespace basic
