// The mapping between block name bytes and host names: plain names, refused bytes, aliases.
#include "platform/dos_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace basic {
namespace {

DosName Name(std::string_view bytes) {
  DosName name{};
  EXPECT_EQ(bytes.size(), name.size()) << "bad test name '" << bytes << "'";
  std::copy_n(bytes.begin(), std::min(bytes.size(), name.size()), name.begin());
  return name;
}

std::string Text(const DosName& name) { return std::string(name.begin(), name.end()); }

TEST(DosNamesTest, PlainHostNamesMapToTheirBlockBytes) {
  struct Case {
    const char* host;
    const char* bytes;  // nullptr: no plain name, the file is reached by an alias
  } cases[] = {
      {"GAME.BAS", "GAME    BAS"},
      {"game.bas", "game    bas"},  // the host's spelling is kept
      {"README", "README     "},    // no dot: a blank extension
      {"ABCDEFGH.TXT", "ABCDEFGHTXT"},
      {"$TMP.$$$", "$TMP    $$$"},
      {"A1#%&'()+.,-~", nullptr},  // nine name bytes
      {"A1#%&'(.+,-", "A1#%&'( +,-"},
      {"X~1.TXT", "X~1     TXT"},
      {"ABCDEFGHI.TXT", nullptr},  // name too long
      {"A.TEXT", nullptr},         // extension too long
      {"A.B.C", nullptr},          // two dots
      {"FOO.", nullptr},           // a dot without an extension
      {"1990.TXT", nullptr},       // a digit cannot begin a typed name
      {"my file.txt", nullptr},    // a blank
      {"AB .TXT", nullptr},        // a blank that would read back as padding
      {"my_prog.bas", nullptr},    // "_" is no name byte
      {"A?.TXT", nullptr},         // a wildcard
      {"A*.TXT", nullptr},
      {"caf\xc3\xa9.txt", nullptr},  // bytes above 7Fh
      {"A\tB", nullptr},             // a control byte
  };
  for (const Case& c : cases) {
    std::optional<DosName> name = PlainDosName(c.host);
    if (c.bytes == nullptr) {
      EXPECT_FALSE(name) << c.host << " gave '" << Text(name.value_or(DosName{})) << "'";
      continue;
    }
    ASSERT_TRUE(name) << c.host;
    EXPECT_EQ(Text(*name), c.bytes) << c.host;
    EXPECT_EQ(HostNameOf(*name), std::string(c.host)) << c.host;
  }
}

TEST(DosNamesTest, BlockBytesNoHostNameCanHoldAreRefused) {
  // Refused, not encoded: each of these is a bad file name for every service.
  const std::string refused[] = {
      std::string("../ETC  TXT"),
      std::string("A/B     TXT"),
      std::string("A\0B     TXT", 11),
      std::string("A\x01"
                  "B     TXT"),
      std::string("A.B     TXT"),
      std::string("A B     TXT"),
      std::string("        TXT"),
      std::string("AB      T X"),
      std::string("1AB     TXT"),
      std::string("A\xe9      TXT"),
      std::string("A*      TXT"),
      std::string("A\\B     TXT"),
  };
  for (const std::string& bytes : refused) {
    EXPECT_FALSE(HostNameOf(Name(bytes))) << bytes;
    EXPECT_FALSE(IsValidDosName(Name(bytes), true)) << bytes;
  }
  EXPECT_FALSE(HostNameOf(Name("A?      TXT")));
  EXPECT_TRUE(IsValidDosName(Name("A?      TXT"), true));
  EXPECT_TRUE(IsValidDosName(Name("???????????"), true));
  EXPECT_EQ(HostNameOf(Name("abc     dat")), "abc.dat");
  EXPECT_EQ(HostNameOf(Name("FOO        ")), "FOO");
}

TEST(DosNamesTest, EveryAcceptedNameIsOneSafeHostNameThatMapsBack) {
  // Every byte at every place of a few names, and many pseudo-random names: an accepted name
  // gives a host name without a slash or control byte that is no dot-name, and that name reads
  // back as the same bytes, so a created file is found again under the name it was made with.
  std::vector<DosName> names;
  for (std::string_view base : {"ABCDEFGHIJK", "A       B  ", "AB         "}) {
    for (size_t place = 0; place < 11; ++place) {
      for (int byte = 0; byte < 256; ++byte) {
        DosName name = Name(base);
        name[place] = static_cast<uint8_t>(byte);
        names.push_back(name);
      }
    }
  }
  uint32_t state = 12345;
  static constexpr char kAlphabet[] = "AZaz09 .?/$~_-\x00\x1f\x7f\x80\xff";
  const std::string_view alphabet(kAlphabet, sizeof kAlphabet - 1);
  for (int i = 0; i < 100000; ++i) {
    DosName name;
    for (uint8_t& byte : name) {
      state = state * 1103515245 + 12345;
      byte = static_cast<uint8_t>(alphabet[(state >> 16) % alphabet.size()]);
    }
    names.push_back(name);
  }
  int accepted = 0;
  for (const DosName& name : names) {
    const std::optional<std::string> host = HostNameOf(name);
    if (!host) continue;
    ++accepted;
    EXPECT_FALSE(host->empty());
    EXPECT_NE((*host)[0], '.') << *host;
    for (char c : *host) {
      const auto byte = static_cast<uint8_t>(c);
      ASSERT_TRUE(byte > ' ' && byte < 0x7F && c != '/' && c != '\\') << *host;
    }
    ASSERT_EQ(PlainDosName(*host), name) << *host;
  }
  EXPECT_GT(accepted, 1000);
}

TEST(DosNamesTest, MatchingIgnoresCaseAndTakesWildcards) {
  EXPECT_TRUE(NameMatches(Name("GAME    BAS"), Name("game    bas")));
  EXPECT_TRUE(NameMatches(Name("????????BAS"), Name("game    bas")));
  EXPECT_TRUE(NameMatches(Name("G???    ???"), Name("GAME       ")));
  EXPECT_FALSE(NameMatches(Name("G???    ???"), Name("GAMES      ")));
  EXPECT_FALSE(NameMatches(Name("GAME    BAS"), Name("GAME    BAK")));
  // Only letters fold: "[" is not "{" and bytes above 7Fh are compared as they are.
  EXPECT_FALSE(NameMatches(Name("A[      TXT"), Name("A{      TXT")));
}

std::vector<std::string> Names(const std::vector<std::string>& hosts) {
  std::vector<HostEntry> listing;
  for (const std::string& host : hosts) listing.push_back({host});
  std::vector<std::string> names;
  for (const DosEntry& entry : NameEntries(listing)) {
    names.push_back(entry.host_name + "=" + Text(entry.name));
  }
  return names;
}

TEST(DosNamesTest, AliasesAreNumberedInHostOrderAndAvoidTakenNames) {
  // The listing comes sorted by host name; plain names keep theirs whatever their place.
  EXPECT_EQ(
      Names({"LONGFI~1.TXT", "long file one.txt", "long file two.txt", "longfile.txt"}),
      (std::vector<std::string>{"LONGFI~1.TXT=LONGFI~1TXT", "long file one.txt=LONGFI~2TXT",
                                "long file two.txt=LONGFI~3TXT", "longfile.txt=longfiletxt"}));
  EXPECT_EQ(
      Names({"1990 report.text", "__init__", "a.b.c", "my_prog.bas", "\xc3\xa9t\xc3\xa9.txt"}),
      (std::vector<std::string>{"1990 report.text=$1990R~1TEX", "__init__=INIT~1     ",
                                "a.b.c=AB~1    C  ", "my_prog.bas=MYPROG~1BAS",
                                "\xc3\xa9t\xc3\xa9.txt=T~1     TXT"}));
  // Ten of a kind: the tenth takes a shorter stem to fit its two digits.
  std::vector<std::string> many;
  for (char c = '0'; c <= '9'; ++c) many.push_back(std::string("data file ") + c + ".csv");
  const std::vector<std::string> names = Names(many);
  EXPECT_EQ(names.front(), "data file 0.csv=DATAFI~1CSV");
  EXPECT_EQ(names.back(), "data file 9.csv=DATAF~10CSV");
  // Every alias is a name the services accept and that a new file could not be mistaken for.
  for (const DosEntry& entry : NameEntries({{"x y"}, {"x_y"}})) {
    EXPECT_TRUE(IsValidDosName(entry.name, false)) << Text(entry.name);
  }
  EXPECT_EQ(Names({"x y", "x_y"}),
            (std::vector<std::string>{"x y=XY~1       ", "x_y=XY~2       "}));
}

}  // namespace
}  // namespace basic
