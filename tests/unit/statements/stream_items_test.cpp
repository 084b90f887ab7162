// INPUT # items and LINE INPUT # lines cut from a byte stream.
#include "statements/stream_items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "errors/basic_error.h"

namespace basic {
namespace {

// A file's bytes: the end marker reads once as a carriage return, a read after it is error 62.
class TextStream : public ItemStream {
 public:
  explicit TextStream(std::string text) : text_(std::move(text)) {}

  uint8_t GetChar() override {
    if (at_ < text_.size()) return static_cast<uint8_t>(text_[at_++]);
    if (at_++ == text_.size()) return '\r';
    Raise(ErrorCode::kInputPastEnd);
  }
  void AfterLineEnd() override {
    ++line_ends_;
    if (at_ < text_.size() && text_[at_] == '\n') ++at_;
  }
  bool AtEnd() const { return at_ >= text_.size(); }
  int line_ends() const { return line_ends_; }

 private:
  std::string text_;
  size_t at_ = 0;
  int line_ends_ = 0;
};

std::string Text(const StreamItem& item) {
  return std::string(item.bytes.begin(), item.bytes.begin() + item.length);
}

std::vector<std::string> Items(const std::string& text, int count) {
  TextStream stream(text);
  std::vector<std::string> items;
  StreamItem item;
  for (int i = 0; i < count; ++i) {
    ReadStreamItem(stream, false, &item);
    items.push_back(Text(item));
  }
  return items;
}

TEST(StreamItemsTest, QuotedAndUnquotedItems) {
  TextStream stream("12,\"A,B\",X Y\r\n");
  StreamItem item;
  ReadStreamItem(stream, false, &item);
  EXPECT_EQ(Text(item), "12");
  EXPECT_EQ(StreamItemNumber(item, TypeCode::kInteger), Number::Of(int16_t{12}));
  ReadStreamItem(stream, false, &item);
  EXPECT_EQ(Text(item), "A,B");
  ReadStreamItem(stream, false, &item);
  EXPECT_EQ(Text(item), "X Y");
  // The line feed after the last line is taken with its carriage return: the file is at its end.
  EXPECT_TRUE(stream.AtEnd());
  EXPECT_EQ(stream.line_ends(), 1);
}

TEST(StreamItemsTest, ItemRules) {
  EXPECT_EQ(Items("  lead, trail  ,\n\n next\r", 3),
            (std::vector<std::string>{"lead", "trail  ", "next"}));
  // Text after a closing quote is dropped up to the separator; an unclosed quote runs on.
  EXPECT_EQ(Items("\"AB\"CD,E\r", 2), (std::vector<std::string>{"AB", "E"}));
  EXPECT_EQ(Items("\"A\rB\",C\r", 2), (std::vector<std::string>{"A\rB", "C"}));
  EXPECT_EQ(Items(",,X\r", 3), (std::vector<std::string>{"", "", "X"}));
}

TEST(StreamItemsTest, LongItemIsCutAtTheTwoHundredFiftySixthCharacter) {
  const std::string text = std::string(255, 'a') + "bcd,e\r";
  EXPECT_EQ(Items(text, 3), (std::vector<std::string>{std::string(255, 'a'), "cd", "e"}));
}

TEST(StreamItemsTest, ReadingPastTheEndMarker) {
  TextStream stream("7");
  StreamItem item;
  ReadStreamItem(stream, false, &item);  // the end marker ends the item as a line end
  EXPECT_EQ(Text(item), "7");
  try {
    ReadStreamItem(stream, false, &item);
    ADD_FAILURE() << "no error past the end marker";
  } catch (const BasicError& error) {
    EXPECT_EQ(error.code, ErrorCode::kInputPastEnd);
  }
}

TEST(StreamItemsTest, Lines) {
  TextStream stream("one, \"two\"  \r\nthree\r");
  StreamItem item;
  ReadStreamLine(stream, false, &item);
  EXPECT_EQ(Text(item), "one, \"two\"  ");
  ReadStreamLine(stream, false, &item);
  EXPECT_EQ(Text(item), "three");
  TextStream long_line(std::string(300, 'x') + "\r");
  ReadStreamLine(long_line, false, &item);
  EXPECT_EQ(item.length, 255);
  ReadStreamLine(long_line, false, &item);
  EXPECT_EQ(Text(item), std::string(44, 'x'));
}

TEST(StreamItemsTest, DoubleByteCharactersAreTakenWhole) {
  // The second byte of the character is a comma and does not end the item.
  const std::string wide = "\x06\x21,";
  TextStream stream("A" + wide + "B,C\r");
  StreamItem item;
  ReadStreamItem(stream, true, &item);
  EXPECT_EQ(Text(item), "A" + wide + "B");
  ReadStreamItem(stream, true, &item);
  EXPECT_EQ(Text(item), "C");
}

TEST(StreamItemsTest, NumbersMustUseUpTheItem) {
  struct Case {
    const char* text;
    bool accepted;
  };
  for (const Case& c : std::vector<Case>{
           {" 12 ", true}, {"-1.5E3", true}, {"", true}, {"12X", false}, {"1 2", false}}) {
    StreamItem item;
    item.length = static_cast<uint8_t>(std::string(c.text).size());
    std::copy(c.text, c.text + item.length, item.bytes.begin());
    bool accepted = true;
    try {
      StreamItemNumber(item, TypeCode::kSingle);
    } catch (const BasicError& error) {
      EXPECT_EQ(error.code, ErrorCode::kTypeMismatch) << c.text;
      accepted = false;
    }
    EXPECT_EQ(accepted, c.accepted) << c.text;
  }
}

}  // namespace
}  // namespace basic
