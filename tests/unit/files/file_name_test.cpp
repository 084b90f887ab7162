// File names parsed into the drive, name and extension bytes of a control block.
#include "files/file_name.h"

#include <gtest/gtest.h>

#include <string>

#include "errors/basic_error.h"

namespace basic {
namespace {

// Runs one table of names that must parse and one that must throw, each entry paired with the
// rules it is parsed under. Both go through the same helper, so a text such as *.BAS can be
// accepted under one rule set and refused under another.
constexpr uint8_t kDriveA = 1;

ParsedFileName Parse(const std::string& text, FileNameRules rules) {
  // The cast hands over unsigned bytes, so \x80 arrives as 128 and not as a negative char.
  return ParseFileNameBytes(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()), kDriveA,
      rules);
}

// Keeps the padding blanks, so comparisons check them too.
std::string NameOf(const ParsedFileName& parsed) {
  return std::string(parsed.name.begin(), parsed.name.end());
}

struct NameCase {
  const char* text;
  FileNameRules rules;
  uint8_t drive;
  const char* name;  // eleven bytes
};

constexpr FileNameRules kPlain{};
// The first flag admits * and ? and lets an empty name match everything; the second gives a name
// without a dot the extension BAS.
constexpr FileNameRules kWild{true, false};
constexpr FileNameRules kProgram{false, true};

TEST(FileNameTest, AcceptedNamesGiveTheirBlockBytes) {
  // A star fills the rest of its own field: AB* becomes AB and six question marks, with the
  // extension left blank. Without a dot, characters past the eighth run on into the extension.
  const NameCase cases[] = {
      {"abc.dat", kPlain, 1, "abc     dat"},
      {"ABCDEFGHIJK", kPlain, 1, "ABCDEFGHIJK"},
      {"ABCDEFGH.TXTX", kPlain, 1, "ABCDEFGHTXT"},
      {"A1BC", kPlain, 1, "A1BC       "},
      {"FOO.", kProgram, 1, "FOO        "},
      {"FOO", kProgram, 1, "FOO     BAS"},
      {"FOO", kPlain, 1, "FOO        "},
      {"B:X.Y", kPlain, 2, "X       Y  "},
      {"P:X", kPlain, 16, "X          "},
      {"B:", kWild, 2, "???????????"},
      {"", kWild, 1, "???????????"},
      {"*.BAS", kWild, 1, "????????BAS"},
      {"X.*", kWild, 1, "X       ???"},
      {"AB*", kWild, 1, "AB??????   "},
      {"LONGFI~1.TEX", kPlain, 1, "LONGFI~1TEX"},
      {"$A#%&'()+", kPlain, 1, "$A#%&'()+  "},
      {"A.B.C", kPlain, 1, "A       B.C"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.text);
    const ParsedFileName parsed = Parse(c.text, c.rules);
    EXPECT_EQ(parsed.drive, c.drive);
    EXPECT_EQ(NameOf(parsed), c.name);
  }
}

TEST(FileNameTest, RefusedNamesAreBadFileNames) {
  const std::pair<const char*, FileNameRules> cases[] = {
      {"1ABC", kPlain},  {".A", kPlain},  {"a:X", kPlain},   {"Q:X", kPlain},   {"A*B", kWild},
      {"X.A*B", kWild},  {"A B", kPlain}, {"~A", kPlain},    {"?A", kPlain},    {"", kPlain},
      {"*.BAS", kPlain}, {"A:", kPlain},  {"A\x01", kPlain}, {"A\x80", kPlain}, {"A:B:C", kPlain},
  };
  for (const auto& [text, rules] : cases) {
    SCOPED_TRACE(text);
    try {
      Parse(text, rules);
      // Reached only when nothing was thrown; the loop still goes on to the next name.
      ADD_FAILURE() << "accepted";
    } catch (const BasicError& error) {
      EXPECT_EQ(error.code, ErrorCode::kBadFileName);
    }
  }
}

}  // namespace
}  // namespace basic
