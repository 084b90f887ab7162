// The console folder's statements run on tokenized text: CLS, LOCATE, BEEP, WIDTH and KEY,
// their error codes, the order of their checks, and that a failing one changes nothing.
#include <gtest/gtest.h>

#include <optional>

#include "console_fixture.h"
#include "engine/engine.h"
#include "program/tokenizer.h"

namespace basic::testing {
namespace {

// Runs console statements one at a time as direct lines and checks the error each raises and the
// state it leaves. Execute puts the tokens into the work area, aims the interpreter's text
// position at them and calls the handler found in the dispatch table, turning a thrown BasicError
// into a return value. The constructor must run the engine's start-up first and then clear what it
// left on screen and in the recorder. Inside one test the table rows share one interpreter, so an
// earlier row's effects are still there for the later ones.
class ConsoleStatementsTest : public ConsoleFixture {
 protected:
  // Start-up lays memory out (strings need their space) and ends at the first key read.
  ConsoleStatementsTest() {
    EXPECT_THROW(interpreter_.engine().Start(), SessionEnd);
    console().ConsoleClearScreen();
    screen_.events.clear();
    screen_.bells = 0;
  }

  // Tokenizes `line` as a direct statement, dispatches its first token and requires that the
  // handler stopped at the end of its statement. Returns the error it raised, if any.
  std::optional<ErrorCode> Execute(const std::string& line) {
    std::string text = line + "\r";
    TokenizedText tokens = TokenizeText(
        {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, TokenizeMode::kTyped, false);
    // The copy and the text position must use the same start, or Next would read bytes that are
    // not this line's first token.
    const uint16_t start = work_area::kTokenizedLine + 4;
    for (uint16_t i = 0; i < tokens.length; ++i)
      work().SetByte(static_cast<uint16_t>(start + i), tokens.bytes[i]);
    interpreter_.text().set_position(start);
    // Next leaves the position just behind the statement's token, so the handler starts reading at
    // its operands.
    const uint8_t token = interpreter_.text().Next();
    StatementHandler handler = interpreter_.dispatch().statements[token];
    if (handler == nullptr) ADD_FAILURE() << "no handler for " << line;
    try {
      handler(interpreter_);
    } catch (const BasicError& error) {
      // After an error the position may be anywhere in the operands, so the end-of-statement check
      // below applies only to handlers that return.
      return error.code;
    }
    EXPECT_TRUE(interpreter_.text().AtEndOfStatement()) << line;
    return std::nullopt;
  }
};

constexpr std::optional<ErrorCode> kOk = std::nullopt;

TEST_F(ConsoleStatementsTest, LocateChecksRowThenColumnThenCursorSwitch) {
  struct Case {
    const char* line;
    std::optional<ErrorCode> error;
  };
  // LOCATE 26 fails on its row before the missing column is noticed, while LOCATE 1 passes the row
  // check and ends in a Syntax error. An operand of 256 gives Illegal function call, not the
  // off-screen error that 26 gives.
  const Case cases[] = {
      {"LOCATE 25,80", kOk},
      {"LOCATE 26,1", ErrorCode::kPositionNotOnScreen},
      {"LOCATE 0,1", ErrorCode::kPositionNotOnScreen},
      {"LOCATE 1,81", ErrorCode::kPositionNotOnScreen},
      {"LOCATE 1,0", ErrorCode::kPositionNotOnScreen},
      {"LOCATE 1", ErrorCode::kSyntaxError},
      {"LOCATE 26", ErrorCode::kPositionNotOnScreen},
      {"LOCATE 256,1", ErrorCode::kIllegalFunctionCall},
      {"LOCATE 1,256", ErrorCode::kIllegalFunctionCall},
      {"LOCATE 1,1,256", ErrorCode::kIllegalFunctionCall},
      {"LOCATE 1,1 2", ErrorCode::kSyntaxError},
      {"LOCATE 1,1,0 2", ErrorCode::kSyntaxError},
      {"LOCATE 1,1,0,", ErrorCode::kSyntaxError},
      {"LOCATE 26,1,0", ErrorCode::kPositionNotOnScreen},
  };
  for (const Case& c : cases) {
    // No row of the table aims at 10,10, so a LOCATE that moved before failing would show.
    console().ConsoleSetCursor(10, 10);
    EXPECT_EQ(Execute(c.line), c.error) << c.line;
    if (c.error) {
      // Nothing changes when a check fails: neither the cursor nor its visibility.
      EXPECT_EQ(Cursor().row, 10) << c.line;
      EXPECT_EQ(Cursor().column, 10) << c.line;
      // Three failing rows have 0 as third operand; hiding the cursor before the last check would
      // be caught here.
      EXPECT_TRUE(console().CursorVisible()) << c.line;
    }
  }
  // The loop compares only errors for accepted lines, so the good case runs again to check where
  // it puts the cursor.
  EXPECT_EQ(Execute("LOCATE 25,80"), kOk);
  EXPECT_EQ(Cursor().row, 25);
  EXPECT_EQ(Cursor().column, 80);
}

TEST_F(ConsoleStatementsTest, LocateSwitchesTheCursorBeforeMovingIt) {
  EXPECT_EQ(Execute("LOCATE 3,4,0"), kOk);
  EXPECT_FALSE(console().CursorVisible());
  EXPECT_FALSE(machine_.video().cursor_visible());
  EXPECT_EQ(Cursor().row, 3);
  EXPECT_EQ(Cursor().column, 4);
  // Any nonzero switch value tried here shows the cursor, 7 as well as 1 would; leaving the
  // operand out, as below, keeps it shown.
  EXPECT_EQ(Execute("LOCATE 5,6,7"), kOk);
  EXPECT_TRUE(console().CursorVisible());
  EXPECT_EQ(Execute("LOCATE 2,2:"), kOk);
  EXPECT_TRUE(console().CursorVisible());
}

TEST_F(ConsoleStatementsTest, ClsClearsTheTextScreen) {
  struct Case {
    const char* line;
    std::optional<ErrorCode> error;
  };
  const Case cases[] = {{"CLS", kOk},
                        {"CLS 0", kOk},
                        {"CLS:", kOk},
                        {"CLS 2", ErrorCode::kIllegalFunctionCall},
                        {"CLS 256", ErrorCode::kIllegalFunctionCall},
                        {"CLS -1", ErrorCode::kIllegalFunctionCall},
                        {"CLS 0 0", ErrorCode::kSyntaxError}};
  for (const Case& c : cases) {
    console().ConsoleSetCursor(7, 7);
    Print("text");
    EXPECT_EQ(Execute(c.line), c.error) << c.line;
    // The text starts at column 7, hence six blanks before it. CLS 0 0 must leave it standing, so
    // the end of the statement is checked before anything is cleared.
    EXPECT_EQ(Row(7), c.error ? "      text" : "") << c.line;
    if (!c.error) {
      EXPECT_EQ(Cursor().row, 1) << c.line;
    }
  }
}

TEST_F(ConsoleStatementsTest, BeepMustStandAlone) {
  EXPECT_EQ(Execute("BEEP"), kOk);
  EXPECT_EQ(screen_.bells, 1);
  EXPECT_EQ(Execute("BEEP 1"), ErrorCode::kSyntaxError);
  // The count stays at 1: the stray operand is found before the bell sounds.
  EXPECT_EQ(screen_.bells, 1);
}

TEST_F(ConsoleStatementsTest, WidthSetsThePrinterWidthOnly) {
  struct Case {
    const char* line;
    std::optional<ErrorCode> error;
    uint8_t width;
  };
  // The width column is the value after the row has run, so a failing row repeats the one before
  // it. WIDTH 10 X is a Syntax error although 10 is also below the minimum of 30: the statement's
  // end is checked before the range.
  const Case cases[] = {{"WIDTH 30", kOk, 30},
                        {"WIDTH 29", ErrorCode::kIllegalFunctionCall, 30},
                        {"WIDTH 255", kOk, 255},
                        {"WIDTH 256", ErrorCode::kIllegalFunctionCall, 255},
                        {"WIDTH 0", ErrorCode::kIllegalFunctionCall, 255},
                        {"WIDTH 10 X", ErrorCode::kSyntaxError, 255},
                        {"WIDTH 132", kOk, 132}};
  for (const Case& c : cases) {
    EXPECT_EQ(Execute(c.line), c.error) << c.line;
    EXPECT_EQ(printer().PrinterWidth(), c.width) << c.line;
  }
  EXPECT_EQ(console().ScreenWidth(), 80);
}

TEST_F(ConsoleStatementsTest, KeyDefinesAFunctionKeyAndEveryFaultIsASyntaxError) {
  // Ten letters go in and eight are kept; the text is cut without an error.
  EXPECT_EQ(Execute("KEY 1,\"ABCDEFGHIJ\""), kOk);
  EXPECT_EQ(keyboard().KeyText(1), "ABCDEFGH");
  // RUN 100 and the carriage return make exactly eight characters, so nothing is lost.
  EXPECT_EQ(Execute("KEY 20,\"RUN 100\"+CHR$(13)"), kOk);
  EXPECT_EQ(keyboard().KeyText(20), "RUN 100\r");
  EXPECT_EQ(Execute("KEY 2,\"\""), kOk);
  EXPECT_EQ(keyboard().KeyText(2), "");
  const char* faults[] = {"KEY 21,\"X\"",    "KEY 0,\"X\"",     "KEY 1 \"X\"",  "KEY 1,5",
                          "KEY \"A\",\"B\"", "KEY 40000,\"X\"", "KEY -1,\"X\"", "KEY 3,\"X\" 5"};
  for (const char* line : faults) {
    EXPECT_EQ(Execute(line), ErrorCode::kSyntaxError) << line;
  }
  // The last fault has a valid key and text and fails only on the trailing 5, so key 3 must still
  // hold its initial text.
  EXPECT_EQ(keyboard().KeyText(3), "LIST");
}

TEST_F(ConsoleStatementsTest, KeyListAndItsForms) {
  EXPECT_EQ(Execute("KEY LIST"), kOk);
  // The list begins on a new line, so from the home position its first entry lands on row 2. The
  // question mark stands in for the carriage return that ends F1's text.
  EXPECT_EQ(Row(2), std::string(8, ' ') + "PF  1 : CLS?");
  EXPECT_EQ(Execute("KEY LIST 1"), ErrorCode::kSyntaxError);
  EXPECT_EQ(Execute("KEY LLIST"), kOk);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test and
  // the other keys' lines are left unchecked.
  EXPECT_EQ(printer_.bytes.rfind("\r\nFUNCTION KEY LIST\r\n\nPF  1 : CLS?\r\n", 0), 0u);
}

}  // namespace
}  // namespace basic::testing
