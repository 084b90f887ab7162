// Variable storage as programs see it through VARPTR and PEEK: entry and chain bytes, name
// significance, the default-type table, array headers and data blocks, automatic dimensions
// and the lookup errors.
#include <gtest/gtest.h>

#include "eval/variable_segment.h"
#include "eval_fixture.h"

namespace basic {
namespace {

namespace vs = variable_segment;

// Stores and looks up BASIC variables, then checks the raw bytes they leave in the variable
// segment. Let, Dim, Eval and Find drive the interpreter, while Word and Byte read its memory back
// at offsets worked out from kVariableArea. Those offsets hold only for the order of creation
// shown, since entries lie end to end. Tests that call the Variables object directly give it a
// name with SetText first and switch the DIM flag themselves.
class VariablesTest : public EvalFixture {
 protected:
  uint16_t Word(uint16_t offset) { return memory().Read16(segment(), offset); }
  uint8_t Byte(uint16_t offset) { return memory().Read8(segment(), offset); }
};

TEST_F(VariablesTest, EntriesAndChainsHaveTheirLayout) {
  Let("AB%", "258");    // first A entry: link, type 2, name length 2, "B" and a pad byte
  Let("B", "1");        // another letter's chain
  Let("ACE#", "1");     // second A entry: name "CE", no pad
  // A 2-byte link precedes the entry, and chain words point past it to the type byte. They count
  // from kVariableArea, so the first entry is recorded as 2.
  const uint16_t first = vs::kVariableArea + 2;
  EXPECT_EQ(Word(VariableSegmentHeader::SimpleChainWord(0)), first - vs::kVariableArea);
  EXPECT_EQ(Byte(first), 2);
  EXPECT_EQ(Byte(first + 1), 2);
  EXPECT_EQ(Bytes(segment(), first + 2, 2), std::string("B\0", 2));
  EXPECT_EQ(Word(first + 4), 258);
  const uint16_t b_entry = first + 2 + 2 + 2 + 2;  // after 4 + 2 + 2 bytes of AB%
  EXPECT_EQ(Word(VariableSegmentHeader::SimpleChainWord(1)), b_entry - vs::kVariableArea);
  EXPECT_EQ(Byte(b_entry), 4);
  EXPECT_EQ(Byte(b_entry + 1), 0);
  EXPECT_EQ(Bytes(segment(), b_entry + 2, 4), std::string("\x00\x00\x00\x81", 4));
  const uint16_t ace_entry = b_entry + 8;
  // A link counts from the entry that holds it, not from kVariableArea: 8 bytes to B and 8 more to
  // ACE# give 16. A link of 0 ends the chain.
  EXPECT_EQ(Word(first - 2), ace_entry - first);  // the A chain's link skips B
  EXPECT_EQ(Word(ace_entry - 2), 0);
  EXPECT_EQ(Byte(ace_entry), 8);
  EXPECT_EQ(Bytes(segment(), ace_entry + 2, 2), "CE");
  // From the link on: 4 bytes of link, type and name length, 2 of name, 8 of double.
  EXPECT_EQ(header().VariableEnd(), ace_entry - 2 + 4 + 2 + 8);
  EXPECT_EQ(header().TemporaryTop(), header().VariableEnd());
  // VARPTR sees the same places.
  EXPECT_EQ(Eval("VARPTR(AB%)"), std::to_string(first + 4));
  interpreter().work_area().SetWord(work_area::kDefSegSegment, segment());
  // 258 is 0x0102 stored low byte first, so the second byte is 1.
  EXPECT_EQ(Eval("PEEK(VARPTR(AB%) + 1)"), "1");
  EXPECT_EQ(Eval("SEG = SEG(2)"), "-1");
}

TEST_F(VariablesTest, SixteenCharactersOfANameCount) {
  Let("ABCDEFGHIJKLMNOPQ", "1");
  EXPECT_EQ(Eval("ABCDEFGHIJKLMNOPZ"), "1");  // the 17th character differs
  EXPECT_EQ(Eval("ABCDEFGHIJKLMNOZ"), "0");   // the 16th character differs
  // The first letter is implied by the chain and not stored, which leaves 15 of the 16 significant
  // characters. The length byte includes the pad.
  EXPECT_EQ(Byte(vs::kVariableArea + 3), 16);  // 15 characters and a pad byte
}

TEST_F(VariablesTest, TypesComeFromTheSuffixOrTheDefaultTable) {
  Let("A", "1.5");
  Let("A%", "2");
  Let("A$", "\"S\"");
  EXPECT_EQ(Eval("A"), "1.5");
  EXPECT_EQ(Eval("A!"), "1.5");
  // Index 0 is the letter A. Changing the table converts nothing: it only redirects the bare name
  // to A% or A$, and the single stays reachable as A!.
  interpreter().variables().SetDefaultType(0, TypeCode::kInteger);
  EXPECT_EQ(Eval("A"), "2");
  interpreter().variables().SetDefaultType(0, TypeCode::kString);
  EXPECT_EQ(Eval("A"), "\"S\"");
  EXPECT_EQ(Eval("A!"), "1.5");
}

TEST_F(VariablesTest, ReadingCreatesNothing) {
  const uint16_t end = header().VariableEnd();
  EXPECT_EQ(Eval("X = 0 AND Y$ = \"\""), "-1");
  // An array that was never stored reads as if it had the automatic bound of 10, so subscript 11
  // fails although no array exists.
  EXPECT_EQ(Eval("B(10)"), "0");
  EXPECT_EQ(Eval("B(11)"), "error 9");
  EXPECT_EQ(Eval("VARPTR(X)"), "error 5");
  EXPECT_EQ(header().VariableEnd(), end);
  // The first free paragraph is still the start of high data, so no array block was taken either.
  EXPECT_EQ(header().NextFreeParagraph(), interpreter().work_area().Word(work_area::kHighDataSegment));
  EXPECT_FALSE(Find("B(3)").exists());
}

TEST_F(VariablesTest, ArrayHeaderAndElementPlaces) {
  Dim("D(2,3)");
  const uint16_t entry = vs::kVariableArea + 2;
  EXPECT_EQ(Word(VariableSegmentHeader::ArrayChainWord(3)), 2);
  EXPECT_EQ(Byte(entry), 0x84);
  EXPECT_EQ(Byte(entry + 1), 0);
  EXPECT_EQ(Word(entry + 2), 2);       // dimension count
  // Counts include subscript 0, so the bounds 2 and 3 are stored as 3 and 4.
  EXPECT_EQ(Word(entry + 4), 4);       // last dimension first
  EXPECT_EQ(Word(entry + 6), 3);
  EXPECT_EQ(Word(entry + 8), 48);      // 12 singles
  const uint16_t block = Word(entry + 10);
  EXPECT_EQ(block, interpreter().work_area().Word(work_area::kHighDataSegment));
  // 48 bytes fill exactly 3 paragraphs of 16.
  EXPECT_EQ(header().NextFreeParagraph(), block + 3);
  const VariableRef element = Find("D(1,2)");
  EXPECT_EQ(element.segment, block);
  // The last subscript varies fastest: (1 * 4 + 2) * 4 bytes = 24.
  EXPECT_EQ(element.offset, 24);
  EXPECT_EQ(Eval("VARPTR(D(1,2))"), "24");
  EXPECT_EQ(Eval("VARPTR(D(1,2),1) = SEG(3)"), "-1");
  // Error 9 covers a subscript above its bound, a wrong number of subscripts and a negative
  // subscript.
  EXPECT_EQ(Eval("D(3,0)"), "error 9");
  EXPECT_EQ(Eval("D(1)"), "error 9");
  EXPECT_EQ(Eval("D(-1,0)"), "error 9");
}

TEST_F(VariablesTest, AutomaticDimensionAndOptionBase) {
  Let("B(10)", "7");
  EXPECT_EQ(Word(vs::kVariableArea + 2 + 4), 11);
  EXPECT_EQ(Eval("B(10)"), "7");
  // Each subscript of an undeclared array gets the bound 10, not the value first used, so 2 does
  // not limit the first dimension.
  Let("C$(2,10)", "\"X\"");
  EXPECT_EQ(Eval("C$(2,10)"), "\"X\"");
  EXPECT_EQ(Eval("C$(11,1)"), "error 9");
  interpreter().variables().Reset();
  interpreter().variables().SetOptionBase(1);
  // With base 1 a bound of 0 lies below the lowest subscript, so the declaration throws.
  SetText("C(0)");
  interpreter().variables().SetDimFlag(true);
  EXPECT_THROW(interpreter().variables().FindOrCreate(), BasicError);
  interpreter().variables().SetDimFlag(false);
  Dim("C(3)");
  EXPECT_EQ(Word(vs::kVariableArea + 2 + 4), 3);
  // Base 1 puts C(1) at offset 0, so C(3) is at (3 - 1) * 4 = 8.
  EXPECT_EQ(Eval("VARPTR(C(3))"), "8");
}

TEST_F(VariablesTest, ArraySpaceAndDuplicateLimits) {
  SetText("E(20000)");
  Variables& variables = interpreter().variables();
  // The flag stays on for all four declarations below; it makes FindOrCreate treat the text as a
  // DIM.
  variables.SetDimFlag(true);
  try {
    variables.FindOrCreate();
    ADD_FAILURE() << "80004 bytes of data were accepted";
  } catch (const BasicError& error) {
    EXPECT_EQ(error.code, ErrorCode::kOutOfArraySpace);
  }
  // 32767 integers take 65534 bytes, which fits a 16-bit size but is still refused.
  SetText("E%(32766)");
  try {
    variables.FindOrCreate();
    ADD_FAILURE() << "65534 bytes of data were accepted";
  } catch (const BasicError& error) {
    EXPECT_EQ(error.code, ErrorCode::kOutOfArraySpace);
  }
  // 32760 integers take 65520 bytes, exactly 4095 paragraphs, and are accepted.
  SetText("E%(32759)");
  EXPECT_NO_THROW(variables.FindOrCreate());
  SetText("E%(5)");
  try {
    variables.FindOrCreate();
    ADD_FAILURE() << "a second DIM was accepted";
  } catch (const BasicError& error) {
    EXPECT_EQ(error.code, ErrorCode::kDuplicateDefinition);
  }
  variables.SetDimFlag(false);
  // The failed declarations left nothing behind: only E% exists.
  EXPECT_EQ(header().VariableEnd(), vs::kVariableArea + 4 + 6 + 2);
}

TEST_F(VariablesTest, AFieldStringRefusesAssignment) {
  Let("F$", "\"AB\"");
  const VariableRef ref = Find("F$");
  memory().Write8(ref.segment, static_cast<uint16_t>(ref.offset + 1), 1);  // location: a record
  SetText("F$");
  try {
    interpreter().variables().FindForAssignment();
    ADD_FAILURE() << "a FIELD string was accepted for assignment";
  } catch (const BasicError& error) {
    EXPECT_EQ(error.code, ErrorCode::kIllegalFunctionCall);
  }
  // Only the lookup for assignment refuses the string; the general lookup still finds it.
  SetText("F$");
  EXPECT_TRUE(interpreter().variables().FindOrCreate().exists());
}

TEST_F(VariablesTest, ResetsKeepOrDropTheDeclarations) {
  Variables& variables = interpreter().variables();
  variables.SetDefaultType(2, TypeCode::kDouble);
  variables.SetOptionBase(1);
  Let("X", "1");
  // With true, the default types and option base survive while the variables go; without it, all
  // of them return to their starting values.
  variables.Reset(true);
  EXPECT_EQ(variables.DefaultType(2), TypeCode::kDouble);
  EXPECT_EQ(variables.OptionBase(), 1);
  // No array was made in this test, so the flag does not depend on one existing.
  EXPECT_TRUE(variables.ArraysUsed());
  EXPECT_EQ(Eval("X"), "0");
  EXPECT_EQ(header().VariableEnd(), vs::kVariableArea);
  variables.Reset();
  EXPECT_EQ(variables.DefaultType(2), TypeCode::kSingle);
  EXPECT_EQ(variables.OptionBase(), 0);
  EXPECT_FALSE(variables.ArraysUsed());
  EXPECT_EQ(header().Limit(), interpreter().work_area().Word(work_area::kVariableLastOffset));
}

}  // namespace
}  // namespace basic
