// The batch transcript rules, checked with a fake screen (cells and hooks driven by the test)
// and against the video BIOS that calls the hooks in a real session.
#include "host/batch_transcript.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/memory.h"
#include "platform/memory_map.h"
#include "platform/video_bios.h"

namespace basic {
namespace {

// Captures what the transcript writes.
class Capture {
 public:
  Capture() : file_(std::tmpfile()) {}
  ~Capture() { std::fclose(file_); }
  std::FILE* file() { return file_; }
  std::string Text() {
    std::fflush(file_);
    std::string text;
    std::rewind(file_);
    for (int c; (c = std::fgetc(file_)) != EOF;) text += static_cast<char>(c);
    return text;
  }

 private:
  std::FILE* file_;
};

// A screen whose cells the test writes directly, calling the hooks as a BIOS would.
class FakeScreenTest : public ::testing::Test {
 protected:
  FakeScreenTest() : transcript_(memory_, capture_.file()) {
    for (int row = 1; row <= 25; ++row) Put(row, 1, std::string(80, ' '));
  }
  // Writes `text` into the cells from (row, column) on without any hook.
  void Put(int row, int column, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
      uint16_t cell = static_cast<uint16_t>(2 * ((row - 1) * 80 + column - 1 + i));
      memory_.Write8(memory_map::kBiosDataSegment,
                     static_cast<uint16_t>(memory_map::kScreenShadowOffset + cell),
                     static_cast<uint8_t>(text[i]));
    }
  }
  // Teletype output of `text` at (row, column): the cells and one hook call per character.
  void Type(int row, int column, const std::string& text) {
    Put(row, column, text);
    for (size_t i = 0; i < text.size(); ++i) transcript_.TeletypeChar(row);
  }
  void SetCursorRow(int row) {
    memory_.Write8(memory_map::kBiosDataSegment, memory_map::kCursorRowOffset,
                   static_cast<uint8_t>(row - 1));
  }

  Memory memory_;
  Capture capture_;
  BatchTranscript transcript_;
  // What the transcript has handed to its file.
  std::string Written() {
    transcript_.Flush();
    return capture_.Text();
  }
};

TEST_F(FakeScreenTest, LineFeedWritesTheRowItLeavesEvenWhenClean) {
  transcript_.LineFeed(1);
  Type(2, 1, "HELLO");
  transcript_.LineFeed(2);
  transcript_.LineFeed(3);
  EXPECT_EQ(Written(), "\nHELLO\n\n");
}

TEST_F(FakeScreenTest, OtherMovesWriteOnlyDirtyRowsOnce) {
  Type(5, 1, ">LIST");
  transcript_.CursorRowChanging(5, 10);
  transcript_.CursorRowChanging(10, 5);  // row 10 is clean
  transcript_.CursorRowChanging(5, 1);   // row 5 was written and is clean again
  Put(7, 1, "CLEARED ROWS ARE NOT DIRTY");
  transcript_.RowsChanging(1, 25);
  EXPECT_EQ(Written(), ">LIST\n");
}

TEST_F(FakeScreenTest, RowsAboutToChangeWriteTheirDirtyRowsInOrder) {
  Type(3, 1, "C");
  Type(2, 1, "B");
  Type(9, 1, "OUTSIDE");
  transcript_.RowsChanging(2, 4);
  EXPECT_EQ(Written(), "B\nC\n");
}

TEST_F(FakeScreenTest, NulAndLineEndMarkAreBlanksAndTrailingBlanksGo) {
  Type(1, 1, std::string("A\0B\rC   D", 9));
  Put(1, 10, std::string("\0\r  ", 4));
  transcript_.LineFeed(1);
  Type(2, 80, "Z");
  transcript_.LineFeed(2);
  EXPECT_EQ(Written(), "A B C   D\n" + std::string(79, ' ') + "Z\n");
}

TEST_F(FakeScreenTest, FinishWritesTheCursorRowOnlyIfDirty) {
  Type(4, 1, ">");
  SetCursorRow(4);
  transcript_.Finish();
  transcript_.Finish();
  Type(6, 1, "NOT THE CURSOR ROW");
  SetCursorRow(7);
  transcript_.Finish();
  EXPECT_EQ(Written(), ">\n");
}

// More rows than the transcript's buffer holds: each full buffer goes out whole and in order.
TEST_F(FakeScreenTest, RowsPastAFullBufferAreAllWrittenInOrder) {
  std::string expected;
  for (int n = 0; n < 1000; ++n) {
    const std::string text = std::to_string(n) + std::string(70, static_cast<char>('A' + n % 26));
    Put(3, 1, std::string(80, ' '));
    Type(3, 1, text);
    transcript_.LineFeed(3);
    expected += text + "\n";
  }
  EXPECT_EQ(Written(), expected);
}

// The video BIOS calls the hooks; the transcript then shows what a user saw scroll past.
class VideoTranscriptTest : public ::testing::Test {
 protected:
  VideoTranscriptTest() : video_(memory_), transcript_(memory_, capture_.file()) {
    video_.set_host(&transcript_);
  }
  void Teletype(const std::string& text) {
    for (char c : text) video_.Teletype(static_cast<uint8_t>(c));
  }

  Memory memory_;
  VideoBios video_;
  Capture capture_;
  BatchTranscript transcript_;
  // What the transcript has handed to its file.
  std::string Written() {
    transcript_.Flush();
    return capture_.Text();
  }
};

TEST_F(VideoTranscriptTest, WrapAndScrollWriteEveryRowOnce) {
  Teletype("\r\nONE\r\n");
  Teletype(std::string(80, 'W') + "\r\n");  // the wrap writes the row, then an empty row
  for (int i = 0; i < 25; ++i) Teletype("R" + std::to_string(i) + "\r\n");  // scrolls
  Teletype("LAST");
  transcript_.Finish();
  std::string expected = "\nONE\n" + std::string(80, 'W') + "\n\n";
  for (int i = 0; i < 25; ++i) expected += "R" + std::to_string(i) + "\n";
  EXPECT_EQ(Written(), expected + "LAST\n");
}

TEST_F(VideoTranscriptTest, CursorMovesAndClearsWriteTheRowTypedOn) {
  Teletype("ABC");
  video_.SetCursor({10, 0});  // like LOCATE: the row typed on goes out
  Teletype("X");
  video_.ScrollUp(0, {0, 0}, {24, 79}, 7);  // like CLS: the dirty row first
  video_.SetCursor({0, 0});
  Teletype("Y");
  video_.SetMode(2);
  transcript_.Finish();
  EXPECT_EQ(Written(), "ABC\nX\nY\n");
}

// The screen editor rewrites cells without the teletype; such a row goes out before a clear
// of the whole row takes its text. The bell and a partial clear write nothing.
TEST_F(VideoTranscriptTest, RewrittenCellsAreTypedTextThatAWholeRowClearWrites) {
  video_.PutCharacter({3, 0}, 'E', 2);
  video_.Teletype(0x07);
  video_.SetCursor({3, 0});
  video_.WriteCharAndAttribute(' ', 2, 80);
  video_.PutCharacter({3, 1}, 'F', 2);
  video_.SetCursor({3, 5});
  video_.WriteCharAndAttribute(' ', 2, 10);
  video_.SetCursor({5, 0});
  transcript_.Finish();
  EXPECT_EQ(capture_.Text(), "E\n F\n");
}

}  // namespace
}  // namespace basic
