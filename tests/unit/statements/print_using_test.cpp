// PRINT USING formatter: format/value tables for the field kinds, rounding and the errors.
#include "statements/print_using.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "errors/basic_error.h"
#include "numeric/scan_number.h"

namespace basic {
namespace {

// An item as the statement would evaluate it: a number written in program text, or a string.
struct Item {
  bool is_string;
  std::string text;
};
Item Num(const char* text) { return {false, text}; }
Item Str(const char* text) { return {true, text}; }

Number NumberFromText(const std::string& text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  return ScanNumber(std::span<const uint8_t>(bytes, text.size())).value;
}

// Hands out the items in order; a field after the last item is a missing separator.
class ListItems : public UsingItems {
 public:
  explicit ListItems(std::vector<Item> items) : items_(std::move(items)) {}

  Number NumberItem(bool first) override {
    const Item& item = Take(first);
    if (item.is_string) Raise(ErrorCode::kTypeMismatch);
    return NumberFromText(item.text);
  }
  void StringItem(bool first, UsingString* out) override {
    const Item& item = Take(first);
    if (!item.is_string) Raise(ErrorCode::kTypeMismatch);
    out->length = static_cast<uint8_t>(item.text.size());
    std::memcpy(out->bytes.data(), item.text.data(), item.text.size());
  }
  size_t used() const { return next_; }

 private:
  const Item& Take(bool first) {
    if (first != (next_ == 0)) ADD_FAILURE() << "first-field flag out of step";
    if (next_ >= items_.size()) Raise(ErrorCode::kSyntaxError);
    return items_[next_++];
  }
  std::vector<Item> items_;
  size_t next_ = 0;
};

UsingFormat FormatOf(const std::string& text) {
  UsingFormat format;
  format.length = static_cast<uint8_t>(text.size());
  std::memcpy(format.bytes.data(), text.data(), text.size());
  return format;
}

// The text of one pass, or "error N".
std::string Pass(const std::string& format, std::vector<Item> items, size_t* used = nullptr) {
  ListItems source(std::move(items));
  UsingOutput output;
  try {
    RunUsingPass(FormatOf(format), source, false, &output);
  } catch (const BasicError& error) {
    return "error " + std::to_string(static_cast<int>(error.code));
  }
  if (used != nullptr) *used = source.used();
  return std::string(output.bytes.begin(), output.bytes.begin() + output.length);
}

struct Case {
  const char* format;
  std::vector<Item> items;
  const char* expected;
};

void RunTable(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(Pass(c.format, c.items), c.expected) << "format \"" << c.format << "\"";
  }
}

TEST(PrintUsingTest, FixedNumericFields) {
  RunTable({
      {"##.##", {Num("3.14159")}, " 3.14"},
      {"#.##", {Num(".005")}, "0.01"},
      {"##.##", {Num("0")}, " 0.00"},
      {".##", {Num(".5")}, ".50"},
      {"###.##", {Num(".0004")}, "  0.00"},
      {"#####", {Num("32767")}, "32767"},
      {"###", {Num("2.5")}, "  3"},
      {"##.", {Num("5")}, " 5."},
      // A single has six significant digits; the positions beyond them show 0.
      {"##########", {Num("1234567")}, "   1234570"},
      {"##########", {Num("1234567#")}, "   1234567"},
  });
}

TEST(PrintUsingTest, SignsAndOverflow) {
  RunTable({
      {"###", {Num("-5")}, " -5"},
      {"#", {Num("-5")}, "error 25"},
      {"#.##", {Num("-.5")}, "-.50"},
      {".##", {Num("-.5")}, "error 25"},
      {"##", {Num("123")}, "error 25"},
      {"+###", {Num("5")}, "  +5"},
      {"+###", {Num("-5")}, "  -5"},
      {"-###", {Num("5")}, "   5"},
      {"-###", {Num("-5")}, "  -5"},
      {"###-", {Num("-5")}, "  5-"},
      {"###-", {Num("5")}, "  5 "},
      {"###+", {Num("5")}, "  5+"},
      {"##.##-", {Num("-1.5")}, " 1.50-"},
      // A trailing sign is not taken when the field already has a leading one.
      {"+##-", {Num("5")}, " +5-"},
  });
}

TEST(PrintUsingTest, RoundingCarries) {
  RunTable({
      {"##.##", {Num("9.999")}, "10.00"},
      {"#.##", {Num("9.999")}, "error 25"},
      {"**##", {Num("999.6")}, "1000"},
      {"#,###", {Num("999.5")}, "1,000"},
      {"###", {Num("-.4")}, " -0"},
      {"#.#", {Num(".96")}, "1.0"},
  });
}

TEST(PrintUsingTest, FillCurrencyAndThousands) {
  RunTable({
      {"**#.##", {Num("1.5")}, "**1.50"},
      {"$$##", {Num("5")}, "  $5"},
      {"$$##", {Num("-5")}, " -$5"},
      {"**$##.##", {Num("12.5")}, "**$12.50"},
      {"\\\\##", {Num("5")}, "  \\5"},
      {"#,###", {Num("1234")}, "1,234"},
      {"##,###.##", {Num("1234.5")}, " 1,234.50"},
      {"#,###", {Num("12345")}, "error 25"},
      {"**,###", {Num("12")}, "****12"},
      // A single $ or * is a literal.
      {"$###", {Num("12")}, "$ 12"},
      {"*##", {Num("7")}, "* 7"},
  });
}

TEST(PrintUsingTest, ExponentFields) {
  RunTable({
      {"##.##^^^^", {Num("1234.5")}, " 1.23E+03"},
      {"#.##^^^^", {Num("0")}, " .00E+00"},
      {"+.##^^^^", {Num("-12.5")}, "-.13E+02"},
      {"###.#^^^^", {Num(".000123")}, " 12.3E-05"},
      {"##.##^^^^", {Num("1.5#")}, " 1.50D+00"},
      {"##.##^^^^-", {Num("-1")}, "10.00E-01-"},
      {"#.#^^^^", {Num("9.96")}, " .1E+02"},
      {".##^^^^", {Num("-5")}, "error 25"},
      {"#^^^^", {Num("5")}, "error 25"},
      {"$$##^^^^", {Num("5")}, "error 5"},
      // Three carets are literals after an ordinary field.
      {"##^^^", {Num("5")}, " 5^^^"},
  });
}

TEST(PrintUsingTest, StringFields) {
  RunTable({
      {"!", {Str("XYZ")}, "X"},
      {"!", {Str("")}, " "},
      {"&  &", {Str("ABCDEF")}, "ABCD"},
      {"&  &", {Str("AB")}, "AB  "},
      {"&&", {Str("ABC")}, "AB"},
      {"[!]", {Str("Q")}, "[Q]"},
      // An & that is not closed is a literal; "+" before a string field stays a literal.
      {"& !", {Str("Q")}, "& Q"},
      {"+!", {Str("A")}, "+A"},
      {"!", {Num("1")}, "error 13"},
      {"##", {Str("A")}, "error 13"},
  });
}

TEST(PrintUsingTest, PassStructure) {
  size_t used = 0;
  EXPECT_EQ(Pass("X##Y##Z", {Num("1"), Num("2")}, &used), "X 1Y 2Z");
  EXPECT_EQ(used, 2u);
  // The pass ends right after a field that uses up the format.
  EXPECT_EQ(Pass("## ##", {Num("1"), Num("2"), Num("3")}, &used), " 1  2");
  EXPECT_EQ(used, 2u);
  // A further field of the same pass needs another item.
  EXPECT_EQ(Pass("## ##", {Num("1")}), "error 2");
  EXPECT_EQ(Pass("ITEM ## OK", {Num("5")}), "ITEM  5 OK");
  EXPECT_EQ(Pass("ABC", {Num("1")}), "error 5");
  EXPECT_EQ(Pass(std::string(63, '#'), {Num("1")}), std::string(62, ' ') + "1");
  EXPECT_EQ(Pass(std::string(64, '#'), {Num("1")}), "error 5");
}

TEST(PrintUsingTest, DoubleByteCharacters) {
  // A double-byte character is the lead 06h and two bytes; it takes two columns in a field.
  const std::string kanji = "\x06\x30\x21";
  UsingFormat format = FormatOf("&  &");
  ListItems wide_first({Str(("A" + kanji + kanji).c_str())});
  UsingOutput output;
  RunUsingPass(format, wide_first, true, &output);
  EXPECT_EQ(std::string(output.bytes.begin(), output.bytes.begin() + output.length),
            "A" + kanji + " ");
  // In the format itself it is copied whole, even when its bytes look like field characters.
  UsingFormat literal = FormatOf("\x06##!");
  ListItems one({Str("Z")});
  UsingOutput literal_output;
  RunUsingPass(literal, one, true, &literal_output);
  EXPECT_EQ(std::string(literal_output.bytes.begin(),
                        literal_output.bytes.begin() + literal_output.length),
            "\x06##Z");
}

}  // namespace
}  // namespace basic
