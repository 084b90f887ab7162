// Console driver: attributes written with each character, backspace, tab, cursor-right, line
// ends, clearing, line insert/delete, colours, and the host hooks around them.
#include "console/console.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console_fixture.h"

namespace basic::testing {
namespace {

using ConsoleTest = ConsoleFixture;

TEST_F(ConsoleTest, InitClearsTheScreenWithAttributeTwoAndHomes) {
  EXPECT_EQ(work().Byte(work_area::kScreenWidth), 80);
  EXPECT_EQ(work().Byte(work_area::kScreenHeight), 25);
  EXPECT_EQ(work().Word(work_area::kColorPair), 0x0002);
  // This start value differs from what ConsoleSetColors(2, 0) stores for the same text attribute,
  // which is 0x42.
  EXPECT_EQ(work().Byte(work_area::kGraphicsColorByte), 0x01);
  EXPECT_EQ(work().Word(work_area::kBiosDataSegmentWord), 0x0040);
  for (int row : {1, 25}) {
    EXPECT_EQ(CharAt(row, 1), ' ');
    EXPECT_EQ(AttributeAt(row, 80), 0x02);
  }
  EXPECT_EQ(Cursor().row, 1);
  EXPECT_EQ(Cursor().column, 1);
}

TEST_F(ConsoleTest, EveryCharacterGetsTheCurrentTextAttribute) {
  console().ConsoleSetColors(7, 1);
  Print("A");
  console().ConsoleSetColors(4, 2);
  Print("B");
  EXPECT_EQ(CharAt(1, 1), 'A');
  // The background goes in the high four bits and the foreground in the low four: colours 7 on 1
  // give 17h.
  EXPECT_EQ(AttributeAt(1, 1), 0x17);
  EXPECT_EQ(AttributeAt(1, 2), 0x24);
  EXPECT_EQ(AttributeAt(1, 3), 0x02);  // untouched
  // Control codes other than the interpreted ones are shown and advance the cursor.
  console().ConsolePutChar(0x01);
  EXPECT_EQ(CharAt(1, 3), 0x01);
  EXPECT_EQ(Cursor().column, 4);
}

TEST_F(ConsoleTest, SetColorsBuildsAttributeAndGraphicsByte) {
  struct Case {
    uint8_t foreground, background, attribute, graphics;
  };
  // The attribute is background * 16 + foreground, and the graphics byte is 40h + background * 8 +
  // foreground. For 5 on 3 that is 35h and 40h + 18h + 5 = 5Dh.
  const Case cases[] = {{2, 0, 0x02, 0x42},
                        {7, 0, 0x07, 0x47},
                        {0, 7, 0x70, 0x78},
                        {5, 3, 0x35, 0x5D},
                        {7, 7, 0x77, 0x7F}};
  for (const Case& c : cases) {
    console().ConsoleSetColors(c.foreground, c.background);
    // The colours are widened to int for the message because a uint8_t would be streamed as a
    // character.
    EXPECT_EQ(console().TextAttribute(), c.attribute)
        << int{c.foreground} << "," << int{c.background};
    EXPECT_EQ(work().Byte(work_area::kGraphicsColorByte), c.graphics);
  }
}

TEST_F(ConsoleTest, BackspaceMovesLeftAcrossRowsAndWrapsToTheBottomWithoutScrolling) {
  Print("AB\b");
  EXPECT_EQ(Cursor().column, 2);
  EXPECT_EQ(Row(1), "AB");  // nothing erased
  console().ConsoleSetCursor(5, 1);
  console().ConsolePutChar(0x08);
  EXPECT_EQ(Cursor().row, 4);
  EXPECT_EQ(Cursor().column, 80);
  console().ConsoleSetCursor(1, 1);
  screen_.events.clear();
  console().ConsolePutChar(0x08);
  EXPECT_EQ(Cursor().row, 25);
  EXPECT_EQ(Cursor().column, 80);
  EXPECT_EQ(Row(1), "AB");
  // A single row change and no "rows" event shows that going back from the home position wraps to
  // row 25 without moving the screen's contents.
  EXPECT_EQ(screen_.events, (std::vector<std::string>{"row1>25"}));
}

TEST_F(ConsoleTest, TabWritesBlanksToTheNextMultipleOfEight) {
  struct Case {
    int start_column, end_row, end_column, blanks;
  };
  // Stops lie at columns 1, 9, 17 and so on, and a tab that starts on a stop still goes a full
  // eight columns. From 79 the next stop would be 81, so two blanks fill the row and the cursor
  // wraps to column 1 of row 2.
  const Case cases[] = {{1, 1, 9, 8},  {2, 1, 9, 7},  {8, 1, 9, 1}, {9, 1, 17, 8},
                        {73, 2, 1, 8}, {79, 2, 1, 2}, {80, 2, 1, 1}};
  for (const Case& c : cases) {
    console().ConsoleClearScreen();
    console().ConsoleSetCursor(1, c.start_column);
    screen_.events.clear();
    console().ConsolePutChar('\t');
    EXPECT_EQ(Cursor().row, c.end_row) << "from column " << c.start_column;
    EXPECT_EQ(Cursor().column, c.end_column) << "from column " << c.start_column;
    int puts = 0;
    // The prefix comparison gives 0 or 1, so the sum counts character events only and skips line
    // feeds and row changes.
    for (const std::string& e : screen_.events) puts += e.rfind("put", 0) == 0;
    EXPECT_EQ(puts, c.blanks) << "from column " << c.start_column;
  }
}

TEST_F(ConsoleTest, TabBlanksKeepTheAttributesOfTheirCells) {
  console().ConsoleSetColors(7, 0);
  console().ConsoleClearScreen();  // every cell now 07h
  // The current attribute is now 41h. The eight tab cells must still read 07h afterwards, while
  // the x behind them takes 41h, so the colour is applied by ordinary characters and not by the
  // tab.
  console().ConsoleSetColors(1, 4);
  console().ConsolePutChar('\t');
  EXPECT_EQ(AttributeAt(1, 1), 0x07);
  EXPECT_EQ(AttributeAt(1, 8), 0x07);
  Print("x");
  EXPECT_EQ(AttributeAt(1, 9), 0x41);
}

TEST_F(ConsoleTest, CursorRightMovesWithoutWritingAndBreaksTheLineAtColumn80) {
  // The carriage return goes to column 1 and 0Ch steps over the A, which must stay on screen.
  Print("AB\r\x0C");
  EXPECT_EQ(Cursor().column, 2);
  EXPECT_EQ(Row(1), "AB");
  console().ConsoleSetCursor(3, 80);
  console().ConsolePutChar(0x0C);
  EXPECT_EQ(Cursor().row, 4);
  EXPECT_EQ(Cursor().column, 1);
  // On row 25, column 80 the screen scrolls up and the cursor stays on row 25.
  console().ConsoleSetCursor(25, 1);
  Print("last");
  console().ConsoleSetCursor(25, 80);
  console().ConsolePutChar(0x0C);
  // The text moving from row 25 to row 24 is the evidence of the scroll, since the cursor's row
  // alone looks unchanged.
  EXPECT_EQ(Row(24), "last");
  EXPECT_EQ(Cursor().row, 25);
  EXPECT_EQ(Cursor().column, 1);
}

TEST_F(ConsoleTest, EightyCharactersWrapAndANewLineThenLeavesOneEmptyRow) {
  // The wrap happens with the 80th character, not with the 81st. The cursor is therefore already
  // on row 2 when the new line comes, which moves it to row 3 and leaves row 2 empty.
  Print(std::string(80, 'x'));
  EXPECT_EQ(Cursor().row, 2);
  EXPECT_EQ(Cursor().column, 1);
  console().ConsoleNewLine();
  Print("y");
  EXPECT_EQ(Row(1), std::string(80, 'x'));
  EXPECT_EQ(Row(2), "");
  EXPECT_EQ(Row(3), "y");
}

TEST_F(ConsoleTest, NewLineBlanksTheWholeNewRowWithTheAttribute) {
  console().ConsoleSetCursor(2, 1);
  Print("old text on row two");
  // The cursor goes back above the old text so that the new line enters a row that is already
  // filled. Columns 1 and 80 are both checked below because the blanking must cover the full
  // width, whatever column the cursor came from.
  console().ConsoleSetCursor(1, 5);
  console().ConsoleSetColors(3, 1);
  console().ConsoleNewLine();
  EXPECT_EQ(Row(2), "");
  EXPECT_EQ(AttributeAt(2, 1), 0x13);
  EXPECT_EQ(AttributeAt(2, 80), 0x13);
  EXPECT_EQ(Cursor().row, 2);
  EXPECT_EQ(Cursor().column, 1);
}

TEST_F(ConsoleTest, NewLineOnTheBottomRowScrollsThenBlanksIt) {
  console().ConsoleSetCursor(25, 1);
  Print("bottom");
  screen_.events.clear();
  console().ConsoleNewLine();
  EXPECT_EQ(Row(24), "bottom");
  EXPECT_EQ(Row(25), "");
  EXPECT_EQ(AttributeAt(25, 1), 0x02);
  // The order counts: the line feed on row 25, then the scroll of the whole screen, then the
  // blanking of the row that came free.
  EXPECT_EQ(screen_.events, (std::vector<std::string>{"lf25", "rows1-25", "rows25-25"}));
}

TEST_F(ConsoleTest, EndInputLineLeavesTheMarkAfterTheText) {
  console().ConsoleSetCursor(3, 1);
  Print("XYZ");
  console().ConsoleEndInputLine();
  EXPECT_EQ(CharAt(3, 3), 'Z');
  // XYZ fills columns 1 to 3, so the mark takes the cell where the cursor stood. Only then does
  // the cursor go to the start of the next row.
  EXPECT_EQ(CharAt(3, 4), Console::kLineEndMark);
  EXPECT_EQ(AttributeAt(3, 4), 0x02);
  EXPECT_EQ(CharAt(3, 5), ' ');
  EXPECT_EQ(Cursor().row, 4);
  EXPECT_EQ(Cursor().column, 1);
}

TEST_F(ConsoleTest, ClearScreenBlanksEverythingAndHomes) {
  console().ConsoleSetCursor(12, 40);
  Print("text");
  console().ConsoleSetColors(6, 1);
  screen_.events.clear();
  console().ConsoleClearScreen();
  EXPECT_EQ(Row(12), "");
  EXPECT_EQ(AttributeAt(12, 40), 0x16);
  EXPECT_EQ(AttributeAt(25, 80), 0x16);
  EXPECT_EQ(Cursor().row, 1);
  EXPECT_EQ(Cursor().column, 1);
  // The clearing is announced before the cursor's move. The old row is 12 because the four printed
  // characters stayed on that row.
  EXPECT_EQ(screen_.events, (std::vector<std::string>{"rows1-25", "row12>1"}));
}

TEST_F(ConsoleTest, ClearToEndOfLineStopsAtColumn80AndKeepsTheCursor) {
  // The 110 characters fill row 1 and run 30 columns into row 2. Clearing from column 11 must
  // blank 70 cells and leave the continuation alone.
  Print(std::string(80, 'a') + std::string(30, 'b'));
  console().ConsoleSetCursor(1, 11);
  console().ConsoleClearToEndOfLine();
  EXPECT_EQ(Row(1), std::string(10, 'a'));
  EXPECT_EQ(Row(2), std::string(30, 'b'));
  EXPECT_EQ(Cursor().column, 11);
}

// The rows move under a cursor that stays put, so the host hears of no row change.
TEST_F(ConsoleTest, InsertAndDeleteLineMoveTheRowsBelowTheirRow) {
  for (int row = 1; row <= 25; ++row) {
    console().ConsoleSetCursor(row, 1);
    Print("r" + std::to_string(row));
  }
  console().ConsoleSetCursor(4, 7);
  screen_.events.clear();
  // Rows 10 to 24 each move down by one and the old row 25 drops off the bottom.
  console().ConsoleInsertLine(10);
  EXPECT_EQ(Row(9), "r9");
  EXPECT_EQ(Row(10), "");
  EXPECT_EQ(Row(11), "r10");
  EXPECT_EQ(Row(25), "r24");
  // Row 3 is removed and all below it move up, so r24, pushed to row 25 by the insert, returns to
  // row 24 and a blank row enters at the bottom. The cursor's row 4 lies above the insert and
  // below the delete, and it stays put both times.
  console().ConsoleDeleteLine(3);
  EXPECT_EQ(Row(3), "r4");
  EXPECT_EQ(Row(24), "r24");
  EXPECT_EQ(Row(25), "");
  EXPECT_EQ(Cursor().row, 4);
  EXPECT_EQ(Cursor().column, 7);
  EXPECT_EQ(screen_.events, (std::vector<std::string>{"rows10-25", "rows3-25"}));
}

TEST_F(ConsoleTest, HideCursorTestsTheKeyboardOnce) {
  // The pending slot is a key word plus a held flag; both are set so that there is an older key to
  // lose.
  work().SetWord(work_area::kPendingKey, 'a');
  work().SetByte(work_area::kPendingKeyHeld, 1);
  machine_.keyboard().Push('b');
  console().ConsoleHideCursor();
  EXPECT_EQ(work().Byte(work_area::kCursorVisible), 0);
  EXPECT_FALSE(machine_.video().cursor_visible());
  EXPECT_EQ(machine_.video().cursor_shape(), 0x2607);
  // A newer key in the BIOS buffer empties the pending-key slot, as the availability test does.
  EXPECT_FALSE(keyboard().HasPendingKey());
  console().ConsoleShowCursor();
  EXPECT_EQ(work().Byte(work_area::kCursorVisible), 1);
  EXPECT_EQ(machine_.video().cursor_shape(), 0x4607);
}

TEST_F(ConsoleTest, BellSoundsWithoutMovingTheCursor) {
  Print("a");
  console().ConsoleBell();
  EXPECT_EQ(screen_.bells, 1);
  EXPECT_EQ(Cursor().column, 2);
}

TEST_F(ConsoleTest, PosAndCsrlinReadTheBiosCursor) {
  console().ConsoleSetCursor(7, 33);
  // Positions are 1-based, and Pos gives the column while Csrlin gives the row.
  EXPECT_EQ(console().Pos(), 33);
  EXPECT_EQ(console().Csrlin(), 7);
}

TEST_F(ConsoleTest, DoubleByteCharacterTakesTwoCellsOnlyInDoubleByteMode) {
  Print("\x06\x30\x21");
  EXPECT_EQ(Cursor().column, 4);  // off: three characters
  console().ConsoleClearScreen();
  // Zero switches the double-byte mode on; the initial value of 1 means off.
  work().SetByte(work_area::kDoubleByteMode, 0);
  Print("\x06\x30\x21z");
  // With the mode on, the 06h prefix takes no cell of its own. The two bytes after it fill columns
  // 1 and 2 and the z lands in column 3, so four bytes move the cursor only three columns.
  EXPECT_EQ(CharAt(1, 1), 0x30);
  EXPECT_EQ(CharAt(1, 2), 0x21);
  EXPECT_EQ(CharAt(1, 3), 'z');
  EXPECT_EQ(Cursor().column, 4);
}

TEST_F(ConsoleTest, WriteAndPrintTextStopWhereTheyShould) {
  const uint8_t bytes[] = {'h', 'i', 0, '!'};
  memory().CopyIn(0x3000, 0x10, bytes, sizeof bytes);
  console().ConsoleWrite(0x3000, 0x10, 4);
  // A count of zero writes nothing, so the next text must follow directly behind the exclamation
  // mark.
  console().ConsoleWrite(0x3000, 0x10, 0);
  console().ConsolePrintText("ok");
  EXPECT_EQ(CharAt(1, 3), 0);  // a NUL byte is written as a character
  // The NUL is added as a separate character because a plain literal would end there when
  // converted to a string.
  EXPECT_EQ(Row(1), std::string("hi") + '\0' + "!ok");
}

// The whole shadow with the cursor bytes, the row and line-feed hooks (TeletypeChar may come
// once per run instead of once per character), and the bells.
struct ScreenState {
  std::vector<uint8_t> cells;
  ScreenPosition cursor;
  std::vector<std::string> events;
  int bells = 0;
};

// Runs random byte strings through both output paths from identical starts and compares what they
// leave, with ConsolePutChar as the reference. A faster path in ConsoleWriteBytes has to keep the
// same wrapping, scrolling, tab attributes and bells.
TEST_F(ConsoleTest, WriteBytesLeavesWhatPutCharForEachByteLeaves) {
  // Plain text, the teletype's controls and the driver's own, and the double-byte prefix.
  const std::string alphabet = "abcXYZ 0123.\r\n\a\b\t\x0C\x06\x01";
  // The fixed seed, with plain remainders in place of library distributions, makes each round
  // repeatable, so a reported round number can be run again.
  std::mt19937 random(11);
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    const int length = 1 + static_cast<int>(random() % 200);
    for (int i = 0; i < length; ++i) bytes.push_back(alphabet[random() % alphabet.size()]);
    bytes += "zz";  // a double-byte prefix near the end is complete before the next round
    // The start is drawn before the loop over the two ways, so both use the same position. It may
    // be anywhere on the screen, including the last cell, where a single character already has to
    // scroll.
    const int row = 1 + static_cast<int>(random() % 25);
    const int column = 1 + static_cast<int>(random() % 80);
    const bool double_byte = round % 3 == 0;
    ScreenState states[2];
    for (int way = 0; way < 2; ++way) {
      // The same start each way: cells of other colours (tab blanks keep theirs), then the
      // attribute to write with.
      work().SetByte(work_area::kDoubleByteMode, double_byte ? 0 : 1);
      console().ConsoleSetColors(3, 1);
      console().ConsoleClearScreen();
      // Odd rows get text at differing columns, so a scroll by the wrong number of rows changes
      // the cell comparison.
      for (int r = 1; r <= 25; r += 2) {
        console().ConsoleSetCursor(r, 1 + r);
        Print("row " + std::to_string(r));
      }
      console().ConsoleSetColors(static_cast<uint8_t>(round % 8), 0);
      // This must come after the background rows are printed, as they move the cursor. The events
      // and bells they caused are then dropped so that only the tested bytes count.
      console().ConsoleSetCursor(row, column);
      screen_.events.clear();
      screen_.bells = 0;
      if (way == 0) {
        for (char c : bytes) console().ConsolePutChar(static_cast<uint8_t>(c));
      } else {
        console().ConsoleWriteBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      }
      ScreenState& state = states[way];
      // The copy starts at offset 0, so it takes in the 100h bytes before the shadow as well as
      // its 80 * 25 cells of two bytes each, 4000 in all.
      state.cells.resize(0x100 + 4000);
      memory().CopyOut(memory_map::kBiosDataSegment, 0, state.cells.data(), state.cells.size());
      state.cursor = Cursor();
      for (const std::string& e : screen_.events) {
        if (e.rfind("put", 0) != 0) state.events.push_back(e);
      }
      state.bells = screen_.bells;
    }
    // ASSERT stops the test at the first round that differs. Later rounds would add only noise,
    // and the cell vectors are long to print.
    ASSERT_EQ(states[0].cells, states[1].cells) << "round " << round;
    ASSERT_EQ(states[0].cursor.row, states[1].cursor.row) << "round " << round;
    ASSERT_EQ(states[0].cursor.column, states[1].cursor.column) << "round " << round;
    ASSERT_EQ(states[0].events, states[1].events) << "round " << round;
    ASSERT_EQ(states[0].bells, states[1].bells) << "round " << round;
  }
}

}  // namespace
}  // namespace basic::testing
