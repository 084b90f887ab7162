// Program store: lines kept in order, replaced and deleted in place, the last-line pointer,
// the text limit, and line references resolved at run time and back before lines move.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/tokens.h"
#include "errors/basic_error.h"
#include "program_fixture.h"

namespace basic {
namespace {

using ProgramStoreTest = ProgramFixture;
using Numbers = std::vector<uint16_t>;

TEST_F(ProgramStoreTest, LinesAreKeptInOrderAndReplacedOrDeleted) {
  TypeAll({"20 B", "10 A", "30 C"});
  EXPECT_EQ(LineNumbers(), (Numbers{10, 20, 30}));
  EXPECT_EQ(program().LastLineNumber(), 30);
  const uint16_t end = program().TextEnd();

  Type("20 BBBBBB");  // longer: line 30 moves up
  EXPECT_EQ(program().TextEnd(), end + 5);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"10 A", "20 BBBBBB", "30 C"}));
  EXPECT_EQ(program().LastLineNumber(), 30);

  Type("30 CC");  // the last line itself grows
  Type("10 X");   // same size
  EXPECT_EQ(Listing(), (std::vector<std::string>{"10 X", "20 BBBBBB", "30 CC"}));

  Type("20");   // a number alone deletes the line
  Type("25 ");  // and does nothing for a missing line
  EXPECT_EQ(Listing(), (std::vector<std::string>{"10 X", "30 CC"}));
  EXPECT_EQ(program().LastLineNumber(), 30);
  Type("30");
  EXPECT_EQ(program().LastLineNumber(), 10);
  Type("10");
  EXPECT_TRUE(program().Empty());
  EXPECT_EQ(program().LastLine(), program().TextEnd());
}

TEST_F(ProgramStoreTest, FindLineGivesInsertionPointAndLineBefore) {
  TypeAll({"10 A", "20 B", "30 C"});
  const LineSearch found = program().FindLine(20);
  EXPECT_TRUE(found.found);
  EXPECT_EQ(program().LineAt(found.address).Number(), 20);
  EXPECT_EQ(found.previous_number, 10);

  const LineSearch between = program().FindLine(25);
  EXPECT_FALSE(between.found);
  EXPECT_EQ(program().LineAt(between.address).Number(), 30);
  EXPECT_EQ(between.previous_number, 20);

  const LineSearch above = program().FindLine(40);
  EXPECT_FALSE(above.found);
  EXPECT_EQ(above.address, program().TextEnd());
  EXPECT_EQ(above.previous_number, 30);

  EXPECT_EQ(program().FindLine(5).previous_number, 0);
  const LineCount count = program().CountLines(between.address);
  EXPECT_EQ(count.count, 1);
  EXPECT_EQ(count.last_number, 30);
}

TEST_F(ProgramStoreTest, FullTextRefusesTheLineAndKeepsTheProgram) {
  work_area().SetWord(work_area::kTextLimit, static_cast<uint16_t>(program().TextStart() + 30));
  Type("10 AAAAAAAAAA");  // 4 + 11 bytes
  EXPECT_EQ(TypeError("20 BBBBBBBBBBBB"), static_cast<int>(ErrorCode::kOutOfMemory));
  EXPECT_EQ(TypeError("10 AAAAAAAAAAAAAAAAAAAAAAAAAAAAA"),
            static_cast<int>(ErrorCode::kOutOfMemory));
  EXPECT_EQ(TypeError("5 BBBBBBBBBBBB"), static_cast<int>(ErrorCode::kOutOfMemory));
  EXPECT_EQ(Listing(), (std::vector<std::string>{"10 AAAAAAAAAA"}));
  Type("20 B");  // what fits still goes in
  EXPECT_EQ(LineNumbers(), (Numbers{10, 20}));
}

// A program can POKE a line's length word; replacing or deleting that line must still move
// only the bytes of the text, whatever length the line claims.
TEST_F(ProgramStoreTest, LineLengthPokedPastTheEndOfTextMovesOnlyTheText) {
  TypeAll({"10 REM", "20 REM"});
  const uint16_t start = program().TextStart();
  const uint16_t line20 = program().LineAt(start).Next();
  struct Case {
    const char* typed;
    std::vector<std::string> listing;
  };
  const Case cases[] = {
      {"20 X", {"10 REM", "20 X"}},                      // same size as what lies before the end
      {"20 PRINT 12345", {"10 REM", "20 PRINT 12345"}},  // longer
      {"20 A", {"10 REM", "20 A"}},                      // shorter
      {"20", {"10 REM"}},                                // deleted
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    if (program().LineAt(program().LastLine()).Number() != 20) Type("20 X");
    program().LineAt(line20).SetLength(0x7000);
    Type(c.typed);
    EXPECT_EQ(Listing(), c.listing);
    EXPECT_EQ(program().LineAt(start).Number(), 10);
    EXPECT_GE(program().TextEnd(), start);
    EXPECT_LT(program().TextEnd(), start + 40);
  }
}

TEST_F(ProgramStoreTest, ProtectedProgramRefusesTypedLinesOnly) {
  work_area().SetByte(work_area::kProtectedFlag, 1);
  EXPECT_EQ(TypeError("10 A"), static_cast<int>(ErrorCode::kIllegalFunctionCall));
  EXPECT_TRUE(program().Empty());
  Type("10 A", TokenizeMode::kFile);
  EXPECT_EQ(LineNumbers(), (Numbers{10}));
}

TEST_F(ProgramStoreTest, ResolvedReferencesTurnBackIntoNumbersBeforeLinesMove) {
  TypeAll({"10 GOTO 100", "100 END"});
  Type("GOTO 100");  // a direct line in between, as before RUN
  // Resolve the reference in line 10 as the running GOTO would.
  const uint16_t line10 = program().TextStart();
  const uint16_t marker = static_cast<uint16_t>(program().LineAt(line10).Text() + 2);
  interpreter_.text().set_position(static_cast<uint16_t>(marker - 1));
  const uint16_t target = program().ResolveLineRef();
  EXPECT_EQ(program().LineAt(target).Number(), 100);
  EXPECT_EQ(work_area().Byte(marker), token::kLinePointer);
  EXPECT_EQ(work_area().Word(static_cast<uint16_t>(marker + 1)), target);
  EXPECT_EQ(interpreter_.text().position(), marker + 3);
  // The second time the pointer is taken as it is.
  interpreter_.text().set_position(marker);
  EXPECT_EQ(program().ResolveLineRef(), target);

  Type("50 REM in between");  // the first typed line after a direct one unresolves
  EXPECT_EQ(work_area().Byte(marker), token::kLineNumber);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"10 GOTO 100", "50 REM in between", "100 END"}));
}

TEST_F(ProgramStoreTest, ResolveLineRefRaisesForMissingLinesAndNonReferences) {
  TypeAll({"10 GOTO 20", "20 RESUME 0"});
  interpreter_.text().set_position(static_cast<uint16_t>(program().TextStart() + 5));
  EXPECT_EQ(program().LineAt(program().ResolveLineRef()).Number(), 20);
  const uint16_t line20 = program().LineAt(program().TextStart()).Next();
  interpreter_.text().set_position(program().LineAt(line20).Text() + 1);
  try {
    program().ResolveLineRef();
    ADD_FAILURE() << "line 0 resolved";
  } catch (const BasicError& error) {
    EXPECT_EQ(error.code, ErrorCode::kUndefinedLineNumber);
  }
  interpreter_.text().set_position(program().LineAt(line20).Text());
  try {
    program().ResolveLineRef();
    ADD_FAILURE() << "RESUME token resolved";
  } catch (const BasicError& error) {
    EXPECT_EQ(error.code, ErrorCode::kSyntaxError);
  }
}

TEST_F(ProgramStoreTest, ReferencesInsideStringsCommentsAndDataAreLeftAlone) {
  // Bytes that look like a reference marker inside quoted text must survive the token walk.
  TypeAll({"10 GOTO 30", "20 PRINT \"\x1e\":DATA \x1e:GOTO 30 '\x1e", "30 END"});
  program().ResolveAll();
  const uint16_t line20 = program().LineAt(program().TextStart()).Next();
  const std::vector<uint8_t> resolved = TextOf(program().LineAt(line20));
  int pointers = 0, numbers = 0;
  for (uint8_t byte : resolved) {
    pointers += byte == token::kLinePointer;
    numbers += byte == token::kLineNumber;
  }
  EXPECT_EQ(pointers, 1);  // only the GOTO 30
  EXPECT_EQ(numbers, 3);   // the three quoted look-alikes
  program().UnresolveAll();
  EXPECT_EQ(Listing()[1], "20 PRINT \"\x1e\":DATA \x1e:GOTO 30 '\x1e");
}

TEST_F(ProgramStoreTest, ConstantBytesAreNeverTakenForReferences) {
  // Each item's value bytes read as a reference marker to line 0x1E1E, and each is followed
  // by a real reference to that line: only the real ones may be resolved.
  constexpr uint8_t m = token::kLineNumber;
  const std::vector<std::vector<uint8_t>> items = {
      {0x18, m, m, m, m, m, m, m, m},
      {0x14, m, m, m, m},
      {0x12, m, m},
      {0x11, m, m},
      {0x13, m, m},
      {0xFF, m},
      {0x06, m, m},
  };
  std::vector<uint8_t> text;
  std::vector<size_t> references;
  for (const std::vector<uint8_t>& item : items) {
    text.insert(text.end(), item.begin(), item.end());
    references.push_back(text.size());
    text.insert(text.end(), {m, m, m});
  }
  text.push_back('\r');
  Type("7710 END");
  ProgramLine buffer(work_area(), work_area::kTokenizedLine);
  buffer.SetNumber(20);
  buffer.SetLength(static_cast<uint16_t>(text.size()));
  interpreter_.memory().CopyIn(work_area().segment(), buffer.Text(), text.data(), text.size());
  work_area().SetByte(work_area::kTokenizerState, tokenizer_state::kFile);
  program().StoreLine();

  program().ResolveAll();
  const uint16_t target = program().LineAt(program().TextStart()).Next();
  std::vector<uint8_t> expected = text;
  for (size_t at : references) {
    expected[at] = token::kLinePointer;
    expected[at + 1] = static_cast<uint8_t>(target);
    expected[at + 2] = static_cast<uint8_t>(target >> 8);
  }
  EXPECT_EQ(TextOf(program().LineAt(program().TextStart())), expected);
  program().UnresolveAll();
  EXPECT_EQ(TextOf(program().LineAt(program().TextStart())), text);
}

}  // namespace
}  // namespace basic
