// Detokenizer: stored lines back to text, and listed text that types in as the same tokens.
#include "program/listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/program_line.h"
#include "program/program_store.h"
#include "core/tokens.h"
#include "program_fixture.h"

namespace basic {
namespace {

using ListingTest = ProgramFixture;

TEST_F(ListingTest, LinesListAsTheyWereTypedWithKeywordsSpelledOut) {
  struct Case {
    const char* typed;
    const char* listed;
  };
  // Numbers list by the type they were stored as: 32767 stays bare, 32768 is past the integer
  // range and gains !, and 12345678 has too many digits for single precision and gains #. Octal
  // typed as &17 comes back as &O17.
  const Case cases[] = {
      {"10 print a", "10 PRINT A"},
      {"10  ?A;\"Hi\"", "10  PRINT A;\"Hi\""},
      {"10 a=&h1f+&17+&o0", "10 A=&H1F+&O17+&O0"},
      {"10 x=100!+1.5#+1.5+1e20+1d20+12345678+.5+32768+0!+32767",
       "10 X=100!+1.5#+1.5+1E+20+1D+20+12345678#+.5+32768!+0!+32767"},
      {"10 GO TO 20:go sub 30:GO 40", "10 GOTO 20:GOSUB 30:GO 40"},
      {"10 IF ERL = 100 THEN 20 ELSE 30", "10 IF ERL = 100 THEN 20 ELSE 30"},
      {"10 DATA abc, \"x:y\" :rem Hi", "10 DATA abc, \"x:y\" :REM Hi"},
      {"10 print \"lower ?\" 'comment ?", "10 PRINT \"lower ?\" 'comment ?"},
      {"10 LIST 10-20:LLIST .,30:delete -40", "10 LIST 10-20:LLIST .,30:DELETE -40"},
      {"10 A$=INKEY$:B=FNX(1)+USR0(2):MID$(A$,1)=CHR$(65)",
       "10 A$=INKEY$:B=FNX(1)+USR0(2):MID$(A$,1)=CHR$(65)"},
      {"10 ON ERROR GOTO 0:RESUME NEXT", "10 ON ERROR GOTO 0:RESUME NEXT"},
      {"65535 \"open", "65535 \"open"},
  };
  for (const Case& c : cases) {
    Type(c.typed);
    const LineSearch line = program().FindLine(program().LastLineNumber());
    // Copied out now, because typing the listed text below replaces the stored line.
    const std::vector<uint8_t> tokens = TextOf(program().LineAt(line.address));
    const std::string listed = Detokenized(line.address);
    EXPECT_EQ(listed, c.listed);
    // Typing the listed text again gives the same tokens.
    Type(listed);
    EXPECT_EQ(TextOf(program().LineAt(program().FindLine(program().LastLineNumber()).address)),
              tokens)
        << "listed: " << listed;
    // A number alone deletes its line, so the next case starts with an empty program and its line
    // is again the last one.
    Type(std::to_string(program().LastLineNumber()));
  }
}

TEST_F(ListingTest, ResolvedReferenceListsAsItsLineNumber) {
  TypeAll({"10 GOTO 20", "20 END"});
  program().ResolveAll();
  EXPECT_EQ(Detokenized(program().TextStart()), "10 GOTO 20");
}

TEST_F(ListingTest, TextPastThe319thCharacterIsCut) {
  Type("10 " + std::string(200, '?'));  // 400 bytes of tokens, 1200 characters of text
  const DetokenizedLine line = DetokenizeLine(interpreter_, program().TextStart());
  EXPECT_TRUE(line.overflow);
  // The length counts the CR LF as well, which is still added after a cut.
  EXPECT_EQ(line.length, kMaxListedText + 2);
  EXPECT_EQ(Detokenized(program().TextStart()).substr(0, 15), "10 PRINT PRINT ");

  // "10 " and 316 letters make 3 + 316 = 319, so the limit itself still fits; both lines have the
  // same length, and only the overflow flag tells them apart.
  Type("10 " + std::string(316, 'A'));  // exactly 319 characters
  const DetokenizedLine full = DetokenizeLine(interpreter_, program().TextStart());
  EXPECT_FALSE(full.overflow);
  EXPECT_EQ(full.length, kMaxListedText + 2);
}

// In double-byte mode a character is its prefix and two bytes whatever they hold: a quote, a
// ":" or a carriage return among them ends no string, comment or DATA text.
TEST_F(ListingTest, DoubleByteCharactersListWholeInStringsCommentsAndData) {
  work_area().SetByte(work_area::kDoubleByteMode, 0);
  const std::string cases[] = {
      "10 A$=\"\x06\x24\x22\":PRINT",
      "10 A$=\"\x06\x0d\x22",
      "10 REM \x06\x41\x0d:PRINT",
      "10 '\x06\x0d\x22 PRINT",
      "10 DATA \x06\x22\x3a,\"\x06\x3a\x22\":PRINT",
  };
  for (const std::string& typed : cases) {
    Type(typed);
    EXPECT_EQ(Detokenized(program().TextStart()), typed);
  }
}

// A reference marker whose value bytes would take the line's carriage return is no reference:
// the listing shows the bytes after it as they stand.
TEST_F(ListingTest, ReferenceMarkerBeforeTheCarriageReturnListsNoNumber) {
  Type("10 XY");
  work_area().SetByte(ProgramLine(work_area(), program().TextStart()).Text(), token::kLinePointer);
  EXPECT_EQ(Detokenized(program().TextStart()), "10 Y");
}

}  // namespace
}  // namespace basic
