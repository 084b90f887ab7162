// Video BIOS stand-in: the exact bytes it writes into the shadow, cursor moves, wrap and
// scroll, and the host hooks the batch transcript is built on.
#include "platform/video_bios.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory_map.h"

namespace basic {
namespace {

// Records every hook as a short word, in order.
struct RecordingScreen : ScreenHost {
  // Rows reach the host counted from 1, while the cursor and the shadow helpers count from 0, so a
  // character typed on row 0 is logged as put1.
  std::vector<std::string> events;
  void TeletypeChar(int row) override { events.push_back("put" + std::to_string(row)); }
  void LineFeed(int row) override { events.push_back("lf" + std::to_string(row)); }
  void CursorRowChanging(int from, int to) override {
    events.push_back("row" + std::to_string(from) + ">" + std::to_string(to));
  }
  void RowsChanging(int first, int last) override {
    events.push_back("rows" + std::to_string(first) + "-" + std::to_string(last));
  }
  void Bell() override { events.push_back("bell"); }
  void CursorVisibility(bool visible) override { events.push_back(visible ? "show" : "hide"); }
};

class VideoBiosTest : public ::testing::Test {
 protected:
  // The mode is set before the host is attached, so clearing the screen logs nothing and each test
  // starts with an empty event list.
  VideoBiosTest() : video_(memory_) {
    video_.SetMode(3);
    video_.set_host(&screen_);
  }
  // Character and attribute bytes straight from emulated memory at 0040:0100.
  uint8_t ShadowChar(int row, int column) {
    // A cell takes two bytes, character first, and a row has 80 cells: row 4, column 78 is cell
    // 398, so its character lies at 0x100 + 796 = 0x41C.
    return memory_.Read8(memory_map::kBiosDataSegment,
                         static_cast<uint16_t>(0x100 + 2 * (row * 80 + column)));
  }
  uint8_t ShadowAttribute(int row, int column) {
    return memory_.Read8(memory_map::kBiosDataSegment,
                         static_cast<uint16_t>(0x101 + 2 * (row * 80 + column)));
  }
  std::string Row(int row) {
    std::string text;
    for (int column = 0; column < 80; ++column)
      text.push_back(static_cast<char>(ShadowChar(row, column)));
    // On a blank row find_last_not_of gives npos, and adding 1 wraps it to 0, so the result is
    // empty. Leading spaces stay, which the window scroll test relies on.
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  void Type(const std::string& text) {
    for (char c : text) video_.Teletype(static_cast<uint8_t>(c));
  }

  // Declared before video_, which is constructed from it: members are initialised in declaration
  // order.
  Memory memory_;
  VideoBios video_;
  RecordingScreen screen_;
};

TEST_F(VideoBiosTest, TeletypeWritesCharacterKeepingTheCellAttribute) {
  // This is the attribute byte of the top-left cell. A value other than 0x07 shows that the cell's
  // own attribute survives, not a default.
  memory_.Write8(memory_map::kBiosDataSegment, 0x101, 0x35);
  video_.Teletype('A');
  EXPECT_EQ(ShadowChar(0, 0), 'A');
  EXPECT_EQ(ShadowAttribute(0, 0), 0x35);
  EXPECT_EQ(ShadowAttribute(0, 1), 0x07);
  EXPECT_EQ(video_.GetCursor().column, 1);
  EXPECT_EQ(memory_.Read8(memory_map::kBiosDataSegment, memory_map::kCursorColumnOffset), 1);
  EXPECT_EQ(screen_.events, (std::vector<std::string>{"put1"}));
}

TEST_F(VideoBiosTest, CarriageReturnLineFeedAndBell) {
  Type("AB\r");
  EXPECT_EQ(video_.GetCursor().column, 0);
  EXPECT_EQ(video_.GetCursor().row, 0);
  Type("\n\x07");
  EXPECT_EQ(video_.GetCursor().row, 1);
  EXPECT_EQ(Row(0), "AB");
  EXPECT_EQ(Row(1), "");
  // The carriage return leaves no entry, and the line feed logs lf1 alone, without a row1>2 for
  // the cursor's move.
  EXPECT_EQ(screen_.events, (std::vector<std::string>{"put1", "put1", "lf1", "bell"}));
}

TEST_F(VideoBiosTest, OtherControlCodesAreShownAsCharacters) {
  // None of these may act as a control: if 0x08 stepped the cursor back, a later character would
  // overwrite a cell and the column would end below 4.
  Type("\x01\x08\x0C\x1B");
  EXPECT_EQ(ShadowChar(0, 0), 0x01);
  EXPECT_EQ(ShadowChar(0, 1), 0x08);
  EXPECT_EQ(ShadowChar(0, 2), 0x0C);
  EXPECT_EQ(ShadowChar(0, 3), 0x1B);
  EXPECT_EQ(video_.GetCursor().column, 4);
}

TEST_F(VideoBiosTest, EightiethCharacterWrapsWithALineFeedOfItsRow) {
  video_.SetCursor({4, 78});
  // The move from row 0 to row 4 has logged a row change, which is not part of what is tested
  // here.
  screen_.events.clear();
  Type("XYZ");
  EXPECT_EQ(ShadowChar(4, 78), 'X');
  EXPECT_EQ(ShadowChar(4, 79), 'Y');
  EXPECT_EQ(ShadowChar(5, 0), 'Z');
  EXPECT_EQ(video_.GetCursor().row, 5);
  EXPECT_EQ(video_.GetCursor().column, 1);
  // Y fills column 79 and wraps, so lf5 names the row being left and Z is the first entry for row
  // 6.
  EXPECT_EQ(screen_.events, (std::vector<std::string>{"put5", "put5", "lf5", "put6"}));
}

TEST_F(VideoBiosTest, LineFeedOnBottomRowScrollsWholeScreenAfterReportingTheRow) {
  video_.SetCursor({0, 0});
  Type("top");
  video_.SetCursor({24, 0});
  Type("bottom");
  // After "bottom" the cursor stands on column 6, and this is that cell's attribute: 0x101 + 2 *
  // 1926 = 0x100D.
  memory_.Write8(memory_map::kBiosDataSegment, static_cast<uint16_t>(0x101 + 2 * (24 * 80 + 6)),
                 0x42);
  screen_.events.clear();
  Type("\n");
  // The order matters: a host that collects the finished row at lf25 must hear of it before the
  // scroll is announced.
  EXPECT_EQ(screen_.events, (std::vector<std::string>{"lf25", "rows1-25"}));
  EXPECT_EQ(Row(0), "");
  EXPECT_EQ(Row(23), "bottom");
  EXPECT_EQ(Row(24), "");
  // The new bottom row takes the attribute of the cell under the cursor.
  EXPECT_EQ(ShadowAttribute(24, 0), 0x42);
  EXPECT_EQ(ShadowAttribute(24, 79), 0x42);
  EXPECT_EQ(video_.GetCursor().row, 24);
  EXPECT_EQ(video_.GetCursor().column, 6);
}

TEST_F(VideoBiosTest, WrapOnTheLastCellScrolls) {
  video_.SetCursor({24, 79});
  screen_.events.clear();
  Type("Q");
  EXPECT_EQ(Row(23).back(), 'Q');
  EXPECT_EQ(video_.GetCursor().row, 24);
  EXPECT_EQ(video_.GetCursor().column, 0);
  EXPECT_EQ(screen_.events, (std::vector<std::string>{"put25", "lf25", "rows1-25"}));
}

TEST_F(VideoBiosTest, TeletypeWithAttributeStampsEachCellAndReportsARunPerRow) {
  video_.SetCursor({4, 77});
  screen_.events.clear();
  // A, B and C fill columns 77 to 79 and D wraps to row 5. The carriage return is met at column 1
  // there, and after the line feed E goes to row 6 and the bell is met at column 1.
  const uint8_t text[] = {'A', 'B', 'C', 'D', '\r', '\n', 'E', 0x07};
  video_.TeletypeWithAttribute(text, sizeof text, 0x1E);
  EXPECT_EQ(Row(4).substr(77), "ABC");
  EXPECT_EQ(ShadowChar(5, 0), 'D');  // wrapped
  EXPECT_EQ(ShadowChar(6, 0), 'E');
  for (int column : {77, 78, 79}) EXPECT_EQ(ShadowAttribute(4, column), 0x1E);
  EXPECT_EQ(ShadowAttribute(5, 1), 0x1E);  // the carriage return's cell
  EXPECT_EQ(ShadowAttribute(6, 1), 0x1E);  // the bell's cell
  EXPECT_EQ(ShadowAttribute(6, 2), 0x07);
  EXPECT_EQ(video_.GetCursor().row, 6);
  EXPECT_EQ(video_.GetCursor().column, 1);
  // One put entry covers a run within a row: ABC gives a single put5, where Teletype logs one for
  // each character.
  EXPECT_EQ(screen_.events,
            (std::vector<std::string>{"put5", "lf5", "put6", "lf6", "put7", "bell"}));
}

TEST_F(VideoBiosTest, CursorMovesReportRowChangesOnly) {
  video_.SetCursor({0, 5});
  video_.SetCursor({3, 5});
  video_.SetCursor({3, 0});
  EXPECT_EQ(screen_.events, (std::vector<std::string>{"row1>4"}));
}

TEST_F(VideoBiosTest, CursorPositionOffTheScreenIsClamped) {
  video_.SetCursor({200, 200});
  EXPECT_EQ(video_.GetCursor().row, 24);
  EXPECT_EQ(video_.GetCursor().column, 79);
  // A program may poke the cursor bytes; the BIOS still acts on the screen.
  memory_.Write8(memory_map::kBiosDataSegment, memory_map::kCursorRowOffset, 0xFF);
  // Poking bypasses the clamp in SetCursor, so Teletype has to apply its own. Row 255, column 255
  // taken as it stands would give offset 0xA25E, far beyond the 4000 bytes of the screen.
  memory_.Write8(memory_map::kBiosDataSegment, memory_map::kCursorColumnOffset, 0xFF);
  video_.Teletype('x');
  // Written on the last cell, which wraps and scrolls it up one row.
  EXPECT_EQ(ShadowChar(23, 79), 'x');
  EXPECT_EQ(video_.GetCursor().row, 24);
  EXPECT_EQ(video_.GetCursor().column, 0);
}

TEST_F(VideoBiosTest, ScrollUpAndDownMoveOnlyTheWindow) {
  for (int row = 0; row < 5; ++row) {
    video_.SetCursor({static_cast<uint8_t>(row), 0});
    // The digit tells which row a text came from, and the dashes start at column 4, just outside
    // the first window, so they must stay put.
    Type(std::string("row") + static_cast<char>('0' + row) + "------");
  }
  screen_.events.clear();
  // Window rows 1..3, columns 0..3: only the first four cells of those rows move.
  video_.ScrollUp(1, {1, 0}, {3, 3}, 0x1F);
  EXPECT_EQ(Row(0), "row0------");
  EXPECT_EQ(Row(1), "row2------");
  EXPECT_EQ(Row(2), "row3------");
  EXPECT_EQ(Row(3), "    ------");
  EXPECT_EQ(ShadowAttribute(3, 0), 0x1F);
  EXPECT_EQ(ShadowAttribute(3, 4), 0x07);
  EXPECT_EQ(Row(4), "row4------");
  // The rows now begin row0, row2, row3, blank, row4. Two lines down, row0 lands on row 2 and row3
  // on row 4, and the last two drop out.
  video_.ScrollDown(2, {0, 0}, {4, 79}, 0x07);
  EXPECT_EQ(Row(0), "");
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(Row(2), "row0------");
  EXPECT_EQ(Row(4), "row3------");
  EXPECT_EQ(screen_.events, (std::vector<std::string>{"rows2-4", "rows1-5"}));
}

TEST_F(VideoBiosTest, ZeroLinesClearsTheWindow) {
  Type("hello");
  // A count of 0 blanks the whole window instead of moving nothing, and the opposite corners show
  // that the attribute reaches its full extent.
  video_.ScrollUp(0, {0, 0}, {24, 79}, 0x02);
  EXPECT_EQ(Row(0), "");
  EXPECT_EQ(ShadowAttribute(0, 0), 0x02);
  EXPECT_EQ(ShadowAttribute(24, 79), 0x02);
}

TEST_F(VideoBiosTest, WriteCharAndAttributeRepeatsWithoutMovingTheCursor) {
  video_.SetCursor({2, 77});
  screen_.events.clear();
  // Five copies from column 77 fill the last three cells of row 2 and the first two of row 3, so
  // column 2 there is the first untouched cell.
  video_.WriteCharAndAttribute('*', 0x13, 5);
  EXPECT_EQ(ShadowChar(2, 77), '*');
  EXPECT_EQ(ShadowChar(2, 79), '*');
  EXPECT_EQ(ShadowChar(3, 1), '*');
  EXPECT_EQ(ShadowChar(3, 2), ' ');
  EXPECT_EQ(ShadowAttribute(3, 1), 0x13);
  EXPECT_EQ(video_.GetCursor().row, 2);
  EXPECT_EQ(video_.GetCursor().column, 77);
  EXPECT_TRUE(screen_.events.empty());
  // Never past the last cell of the screen.
  video_.SetCursor({24, 78});
  video_.WriteCharAndAttribute('#', 0x13, 1000);
  EXPECT_EQ(ShadowChar(24, 79), '#');
  // The 80 * 25 cells take 4000 bytes, so this is the first byte past the shadow; a count that was
  // not cut to the two remaining cells would overwrite it.
  EXPECT_EQ(memory_.Read8(memory_map::kBiosDataSegment, 0x100 + 4000), 0);
}

TEST_F(VideoBiosTest, SetModeClearsAndHomes) {
  video_.SetCursor({10, 10});
  Type("abc");
  screen_.events.clear();
  video_.SetMode(2);
  EXPECT_EQ(Row(10), "");
  EXPECT_EQ(ShadowAttribute(10, 10), 0x07);
  EXPECT_EQ(video_.GetCursor().row, 0);
  EXPECT_EQ(screen_.events, (std::vector<std::string>{"rows1-25", "row11>1"}));
}

TEST_F(VideoBiosTest, CursorShapeShowsOrHides) {
  video_.SetCursorShape(VideoBios::kCursorHidden);
  EXPECT_FALSE(video_.cursor_visible());
  video_.SetCursorShape(VideoBios::kCursorShown);
  EXPECT_TRUE(video_.cursor_visible());
  EXPECT_EQ(screen_.events, (std::vector<std::string>{"hide", "show"}));
}

TEST_F(VideoBiosTest, PlatformFunctionsPointAtTheShadowAndThePlanes) {
  VideoShadowInfo shadow = video_.ShadowInfo();
  // The returned offsets say where the shadow's address is stored, so it takes a further read to
  // get 0040:0100, the address the helpers above use.
  EXPECT_EQ(memory_.Read16(shadow.segment, shadow.shadow_offset_offset), 0x0100);
  EXPECT_EQ(memory_.Read16(shadow.segment, shadow.shadow_segment_offset), 0x0040);
  EXPECT_EQ(shadow.font_segment, memory_map::kFontSegment);
  VideoPlaneInfo planes = video_.PlaneInfo();
  EXPECT_EQ(memory_.Read16(planes.segment, planes.plane1_segment_offset),
            memory_map::kPlane1Segment);
  EXPECT_EQ(planes.display_start_offset, memory_map::kDisplayStartOffset);
}

}  // namespace
}  // namespace basic
