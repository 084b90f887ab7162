// The host command line: options, their faults, drive mappings and the DOS command tail.
#include "host/host_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/command_tail.h"

namespace basic {
namespace {

namespace fs = std::filesystem;
using Action = ParsedCommandLine::Action;

// Only text handed to the parser: with no drive option and no program word, drive A must come back
// as exactly this string, not as the process's real directory.
const char kCurrent[] = "/current/dir";

ParsedCommandLine Parse(std::vector<std::string> args) { return ParseCommandLine(args, kCurrent); }

TEST(HostOptionsTest, OptionsInEveryForm) {
  struct Case {
    std::vector<std::string> args;
    Interface interface;
    bool quiet;
    std::string key_script;  // empty: none
    std::string printer_file;
  };
  // A short option's value is the rest of its word or the next word: in -qi terminal the q stands
  // alone and i takes terminal. Long options take the value after = or as the next word. A
  // repeated option replaces the earlier value, so --lpt=/tmp/p followed by --lpt q leaves q.
  const Case cases[] = {
      {{}, Interface::kAuto, false, "", "LPT1.OUT"},
      {{"-i", "batch"}, Interface::kBatch, false, "", "LPT1.OUT"},
      {{"-ibatch"}, Interface::kBatch, false, "", "LPT1.OUT"},
      {{"-qi", "terminal"}, Interface::kTerminal, true, "", "LPT1.OUT"},
      {{"--interface=window"}, Interface::kWindow, false, "", "LPT1.OUT"},
      {{"--interface", "terminal", "--quiet"}, Interface::kTerminal, true, "", "LPT1.OUT"},
      {{"--keys", "k.txt", "-q"}, Interface::kAuto, true, "k.txt", "LPT1.OUT"},
      {{"--keys=-"}, Interface::kAuto, false, "-", "LPT1.OUT"},
      {{"--lpt", "out.prn"}, Interface::kAuto, false, "", "out.prn"},
      {{"--lpt=/tmp/p", "--lpt", "q"}, Interface::kAuto, false, "", "q"},
  };
  for (const Case& c : cases) {
    ParsedCommandLine parsed = Parse(c.args);
    std::string where = ::testing::PrintToString(c.args);
    ASSERT_EQ(parsed.action, Action::kRun) << where << parsed.error;
    EXPECT_EQ(parsed.options.interface, c.interface) << where;
    EXPECT_EQ(parsed.options.quiet, c.quiet) << where;
    // The flag is derived from the expected name, so a row cannot describe a script option given
    // with an empty name.
    EXPECT_EQ(parsed.options.has_key_script, !c.key_script.empty()) << where;
    EXPECT_EQ(parsed.options.key_script, c.key_script) << where;
    EXPECT_EQ(parsed.options.printer_file, c.printer_file) << where;
    EXPECT_EQ(parsed.options.command_tail, "") << where;
    EXPECT_EQ(parsed.options.drives.Directory('A'), kCurrent) << where;
  }
}

TEST(HostOptionsTest, PictureFile) {
  EXPECT_EQ(Parse({}).options.picture_file, "");
  EXPECT_EQ(Parse({"--png", "a.png", "-q"}).options.picture_file, "a.png");
  EXPECT_EQ(Parse({"--png=/tmp/b.png", "PROG"}).options.picture_file, "/tmp/b.png");
}

TEST(HostOptionsTest, HelpAndVersion) {
  EXPECT_EQ(Parse({"-h"}).action, Action::kHelp);
  EXPECT_EQ(Parse({"-qh"}).action, Action::kHelp);
  // Help wins over a fault later on the line: --bogus alone is an error, as the fault table shows.
  EXPECT_EQ(Parse({"--help", "--bogus"}).action, Action::kHelp);
  EXPECT_EQ(Parse({"--version"}).action, Action::kVersion);
}

TEST(HostOptionsTest, ConvertTakesAFormAndTwoFiles) {
  // The form may be joined with = or stand as its own word; either way two file words must follow,
  // and they come back as typed.
  const std::pair<std::vector<std::string>, ProgramForm> cases[] = {
      {{"--convert", "ascii", "in", "out"}, ProgramForm::kAscii},
      {{"-q", "--convert=tokenized", "in", "out"}, ProgramForm::kTokenized},
      {{"--convert", "protected", "in", "out"}, ProgramForm::kProtected},
  };
  for (const auto& [args, form] : cases) {
    ParsedCommandLine parsed = Parse(args);
    ASSERT_EQ(parsed.action, Action::kConvert) << parsed.error;
    EXPECT_EQ(parsed.convert.form, form);
    EXPECT_EQ(parsed.convert.in, "in");
    EXPECT_EQ(parsed.convert.out, "out");
  }
  EXPECT_EQ(Parse({"--convert", "ascii", "in"}).error, "option --convert needs FORM IN OUT");
  EXPECT_EQ(Parse({"--convert=ascii", "in"}).error, "option --convert needs FORM IN OUT");
  // Form names are matched with their case: Ascii is refused though ascii is accepted.
  EXPECT_EQ(Parse({"--convert", "Ascii", "in", "out"}).error,
            "unknown program form 'Ascii' (ascii, tokenized or protected)");
  EXPECT_EQ(Parse({"--convert", "ascii", "in", "out", "/F:2"}).error,
            "option --convert takes FORM IN OUT and nothing after them");
}

TEST(HostOptionsTest, FaultsGiveOneLineMessages) {
  // An unknown letter in a cluster is named alone: -qz complains about -z. A missing value (--png)
  // and an empty one (--png=) have different messages. Q is the first letter past the allowed
  // range. After -- the word -x is no longer an option and is looked up as a program file.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--bogus"}, "unknown option --bogus (try --help)"},
      {{"-x"}, "unknown option -x (try --help)"},
      {{"-qz"}, "unknown option -z (try --help)"},
      {{"-i"}, "option -i needs a value"},
      {{"--keys"}, "option --keys needs a value"},
      {{"--quiet=yes"}, "option --quiet takes no value"},
      {{"-i", "tv"}, "unknown interface 'tv' (batch, terminal or window)"},
      {{"--lpt="}, "option --lpt needs a file name"},
      {{"--png="}, "option --png needs a file name"},
      {{"--png"}, "option --png needs a value"},
      {{"--drive", "A"}, "bad drive mapping 'A' (expected L:DIR, L from A to P, such as A:/b)"},
      {{"--drive", "Q:/tmp"},
       "bad drive mapping 'Q:/tmp' (expected L:DIR, L from A to P, such as A:/b)"},
      {{"--drive", "1:/tmp"},
       "bad drive mapping '1:/tmp' (expected L:DIR, L from A to P, such as A:/b)"},
      {{"--drive", "C:/no/such/dir"}, "drive C: /no/such/dir is not a directory"},
      {{"--", "-x"}, "program file '-x': no such file"},
  };
  for (const auto& [args, message] : cases) {
    ParsedCommandLine parsed = Parse(args);
    EXPECT_EQ(parsed.action, Action::kError) << ::testing::PrintToString(args);
    EXPECT_EQ(parsed.error, message) << ::testing::PrintToString(args);
  }
}

TEST(HostOptionsTest, WordsAfterTheOptionsFormTheTail) {
  // Words are joined with one space and otherwise kept: the two spaces inside "x  y" survive, and
  // the empty last word leaves a trailing space. A word that begins with a quotation mark passes
  // through untouched, closed or not, instead of being looked up as a host file.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"/F:5"}, "/F:5"},
      {{"/f:3"}, "/f:3"},
      {{"\"PROG\"", "/F:5"}, "\"PROG\" /F:5"},
      {{"-q", "\"PROG", "/F:1"}, "\"PROG /F:1"},
      // Options end at the first word of the tail.
      {{"/F:5", "-i", "batch"}, "/F:5 -i batch"},
      {{"--", "/F:2"}, "/F:2"},
      {{"/F:2", "x  y", ""}, "/F:2 x  y "},
  };
  for (const auto& [args, tail] : cases) {
    ParsedCommandLine parsed = Parse(args);
    ASSERT_EQ(parsed.action, Action::kRun) << parsed.error;
    EXPECT_EQ(parsed.options.command_tail, tail) << ::testing::PrintToString(args);
  }
  // /F:1 is 4 characters and the joining space 1, so 122 more make 127, one over the limit.
  ParsedCommandLine too_long = Parse({"/F:1", std::string(122, 'x')});
  EXPECT_EQ(too_long.error, "the DOS command tail is longer than 126 characters");
  // 4 + 1 + 121 is exactly 126, the longest tail accepted.
  EXPECT_EQ(Parse({"/F:1", std::string(121, 'x')}).action, Action::kRun);
}

// A scratch directory tree: <root>/progs/prog.bas and <root>/other.
class ProgramFileTest : public ::testing::Test {
 protected:
  ProgramFileTest() {
    root_ = fs::temp_directory_path() / ("host_options_test_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "progs");
    fs::create_directories(root_ / "other");
    std::ofstream(root_ / "progs" / "prog.bas") << "10 END\n";
    // canonical needs an existing path, so it comes after the directories are made. It resolves
    // symbolic links in the temporary path; without it the strings from Path could differ from the
    // directories the parser reports.
    root_ = fs::canonical(root_);
  }
  ~ProgramFileTest() override { fs::remove_all(root_); }
  std::string Path(const char* relative) { return (root_ / relative).string(); }
  // The same path relative to the current directory: a word beginning with "/" is a DOS switch.
  std::string Word(const char* relative) {
    // Relative to the process's real directory, not kCurrent, because that is where the file
    // system resolves a relative name.
    return fs::relative(root_ / relative, fs::current_path()).string();
  }

  fs::path root_;
};

TEST_F(ProgramFileTest, ProgramDirectoryBecomesDriveA) {
  ParsedCommandLine parsed = Parse({"-q", Word("progs/prog.bas"), "/F:2"});
  ASSERT_EQ(parsed.action, Action::kRun) << parsed.error;
  EXPECT_EQ(parsed.options.command_tail, "\"A:PROG.BAS\" /F:2");
  EXPECT_EQ(parsed.options.drives.Directory('A'), Path("progs"));
  // A file that does not exist yet still gets its name; RUN reports what is missing.
  EXPECT_EQ(Parse({Word("progs/later")}).options.command_tail, "\"A:LATER.\"");
  // An absolute path is a program too; a word with no second "/" is a switch unless a file
  // of that name exists.
  EXPECT_EQ(Parse({Path("progs/prog.bas"), "/F:2"}).options.command_tail,
            "\"A:PROG.BAS\" /F:2");
  EXPECT_EQ(Parse({Path("progs/later")}).options.command_tail, "\"A:LATER.\"");
  EXPECT_EQ(Parse({"/F:2"}).options.command_tail, "/F:2");
  EXPECT_EQ(Parse({Path("progs")}).error,
            "program file '" + Path("progs") + "' is a directory, not a program file");
}

TEST_F(ProgramFileTest, ExplicitDrivesDecideTheLetter) {
  std::string progs = "C:" + Path("progs"), other = "A:" + Path("other");
  // Both drives are mapped, so the letter comes from matching the program's directory: progs is C,
  // and A keeps other instead of being taken over by the program.
  ParsedCommandLine parsed = Parse({"--drive", other, "--drive=" + progs, Word("progs/prog.bas")});
  ASSERT_EQ(parsed.action, Action::kRun) << parsed.error;
  EXPECT_EQ(parsed.options.command_tail, "\"C:PROG.BAS\"");
  EXPECT_EQ(parsed.options.drives.Directory('A'), Path("other"));
  EXPECT_EQ(parsed.options.drives.Directory('C'), Path("progs"));

  // Once a drive is mapped by hand, the program's directory gets no letter of its own: A is other,
  // progs is on no drive, and the word is refused.
  ParsedCommandLine lost = Parse({"--drive", other, Word("progs/prog.bas")});
  EXPECT_EQ(lost.error, "program file '" + Word("progs/prog.bas") +
                            "' is not in the directory of a mapped drive");
  EXPECT_EQ(Parse({Word("progs")}).error,
            "program file '" + Word("progs") + "' is a directory, not a program file");
  // A missing directory is a fault, unlike the missing file progs/later, whose directory exists.
  EXPECT_EQ(Parse({Word("gone/prog.bas")}).error,
            "program file '" + Word("gone/prog.bas") + "': no such directory");
}

// Host names as the command line gives them to the interpreter: plain 8.3 names in capitals,
// other names of files that exist by the alias the file services list, other missing names
// not at all.
TEST_F(ProgramFileTest, HostNamesToDosNames) {
  // These must exist first, because an alias is given just to existing files. The plain names
  // among the cases need no file: abcdefgh.txt is converted without one.
  for (const char* name : {"my_prog.bas", "Long Name.bas", "a.b.c", "prog"}) {
    std::ofstream(root_ / "progs" / name) << "10 END\n";
  }
  // In these rows an alias drops the space, the underscore or the extra dot, keeps up to six
  // characters of the base and adds ~1: Long Name becomes LONGNAME, then LONGNA~1. In a.b.c the
  // last dot starts the extension, leaving AB~1.C. a_b.bas would need an alias too, but no such
  // file exists, so it gives an empty string. A name without an extension gains a final dot, as in
  // PROG.
  const std::pair<const char*, const char*> cases[] = {
      {"prog.bas", "PROG.BAS"},
      {"Prog.Bas", "PROG.BAS"},
      {"prog", "PROG."},
      {"abcdefgh.txt", "ABCDEFGH.TXT"},
      {"$a#1-(x).b+", "$A#1-(X).B+"},
      {"a~1.bas", "A~1.BAS"},
      {"Long Name.bas", "LONGNA~1.BAS"},
      {"a.b.c", "AB~1.C"},
      {"my_prog.bas", "MYPROG~1.BAS"},
      {"abcdefghi.bas", ""},
      {"prog.text", ""},
      {"1abc.bas", ""},
      {"a_b.bas", ""},
      {"a.", ""},
      {".bas", ""},
      {"", ""},
      {"a b.bas", ""},
      {"a*.bas", ""},
  };
  for (const auto& [host, dos] : cases) EXPECT_EQ(DosFileName(Path("progs"), host), dos) << host;
  EXPECT_EQ(Parse({Word("progs/my_prog.bas")}).options.command_tail, "\"A:MYPROG~1.BAS\"");
  // The underscore rules out a plain name and there is no file to take an alias from, so this is
  // an error where progs/later was accepted.
  EXPECT_EQ(Parse({Word("progs/no_prog.bas")}).error,
            "program file '" + Word("progs/no_prog.bas") + "': no such file");
}

}  // namespace
}  // namespace basic
