// The screen editor's row table: which rows of a screen are program lines, where they end, and
// how the table follows rows inserted, removed and scrolled away.
#include "program/row_table.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/work_area.h"
#include "platform/memory.h"

namespace basic {
namespace {

constexpr int kRows = RowTable::kRows;
constexpr int kColumns = RowTable::kColumns;
constexpr char kMark = '\r';

class RowTableTest : public ::testing::Test {
 protected:
  // A blank screen with `text` laid into its cells from row 1, column 1, row after row.
  void Screen(const std::string& text) {
    characters_.fill(' ');
    for (size_t i = 0; i < text.size(); ++i) characters_[i] = static_cast<uint8_t>(text[i]);
    table_.Build(characters_);
  }
  static std::string Row(const std::string& text) {
    return text + std::string(kColumns - text.size(), ' ');
  }
  // The table as one "flag end flag" word per row, rows off a line left out.
  std::vector<std::string> Lines() const {
    std::vector<std::string> rows;
    for (int row = 1; row <= kRows; ++row) {
      const RowEntry entry = table_.Entry(row);
      if (entry == RowEntry{}) continue;
      rows.push_back(std::to_string(row) + ":" + std::to_string(entry.end_column) +
                     (entry.line_ends ? "." : "+"));
    }
    return rows;
  }

  Memory memory_;
  WorkArea work_{memory_, 0x1000};
  RowTable table_{work_};
  std::array<uint8_t, kRows * kColumns> characters_{};
};

TEST_F(RowTableTest, LinesAreFoundByTheirLeadingDigitsUpToTheEndMark) {
  struct Case {
    std::string screen;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {Row("10 PRINT" + std::string(1, kMark)), {"1:9."}},
      {Row(">20 A=1" + std::string(1, kMark)), {"1:8."}},
      {Row(">   30 A" + std::string(1, kMark)), {"1:9."}},
      // Not lines: text first, two prompts, no end mark, a 00h before the mark.
      {Row("Ready" + std::string(1, kMark)) + Row(">>10 A" + std::string(1, kMark)) +
           Row("10 A") + Row("20 A" + std::string(1, '\0') + kMark),
       {}},
      // A line over three rows, then one on the row after it; the rest of a row after a mark
      // is not looked at.
      {std::string(2 * kColumns, '1') + "2" + kMark + "3 junk" + kMark + std::string(71, ' ') +
           Row("40 B" + std::string(1, kMark)),
       {"1:80+", "2:80+", "3:2.", "4:5."}},
      // 319 cells without an end mark are not a line, nor is one that runs off the bottom;
      // the scan goes on with the next row, which here starts a line of 239 cells.
      {std::string(319, '5') + kMark, {"2:80+", "3:80+", "4:80."}},
      {std::string(24 * kColumns, ' ') + std::string(kColumns, '7'), {}},
  };
  for (const Case& c : cases) {
    Screen(c.screen);
    EXPECT_EQ(Lines(), c.lines) << c.screen.substr(0, 90);
  }
}

TEST_F(RowTableTest, RowsFollowInsertsRemovesAndScrolls) {
  // Line A on rows 1-2, line B on row 3, line C on rows 24-25.
  Screen(std::string(kColumns, '1') + Row("1" + std::string(1, kMark)) +
         Row("2" + std::string(1, kMark)) + std::string(20 * kColumns, ' ') +
         std::string(kColumns, '3') + Row("3" + std::string(1, kMark)));
  ASSERT_EQ(Lines(), (std::vector<std::string>{"1:80+", "2:2.", "3:2.", "24:80+", "25:2."}));
  EXPECT_EQ(table_.FirstRow(2), 1);
  EXPECT_EQ(table_.LastRow(1), 2);

  // B grows a row: C is pushed off the bottom and leaves the table whole.
  table_.InsertAfter(3);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"1:80+", "2:2.", "3:80+", "4:1."}));

  // B shrinks back: the rows below move up.
  table_.RemoveLast(4);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"1:80+", "2:2.", "3:80."}));

  // The screen scrolls up under a line that grows on the bottom row: A's second row stays on
  // the screen without its start and is no line any more.
  Screen(std::string(kColumns, '1') + Row("1" + std::string(1, kMark)) +
         std::string(22 * kColumns, ' ') + std::string(kColumns - 1, '9') + kMark);
  table_.ScrollUp();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"24:80+", "25:1."}));
}

}  // namespace
}  // namespace basic
