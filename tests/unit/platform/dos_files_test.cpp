// The DOS file services on blocks in emulated memory over a temporary host directory: results,
// block fields, record bytes on disk, search, delete and rename, escapes and host failures.
#include "platform/dos_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace basic {
namespace {

namespace fs = std::filesystem;

// The two blocks lie 64 bytes apart and the transfer area 192 bytes past the second, all in one
// segment, so a test can keep one block open at kBlock, search or write through kOtherBlock and
// move 128-byte records without one overwriting another.
constexpr uint16_t kSegment = 0x1000;
constexpr uint16_t kBlock = 0x0100;
constexpr uint16_t kOtherBlock = 0x0140;
constexpr uint16_t kTransfer = 0x0200;

// Each test gets its own host directory: disk_ is drive A: and its parent root_ lies outside every
// drive, a place to plant files that must stay out of reach. The services take their input from
// blocks and the transfer area in memory_, so a test fills memory, calls files_, then checks the
// block fields, the transfer area and the host directory.
class DosFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/dos_files_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    disk_ = root_ / "disk";
    fs::create_directory(disk_);
    drives_.Map('A', disk_.string());
    files_.SetTransferAddress(kSegment, kTransfer);
  }
  void TearDown() override {
    files_.CloseAll();
    // A test may have taken write permission from the disk directory; without it remove_all could
    // not delete the entries inside.
    fs::permissions(disk_, fs::perms::owner_all);
    fs::remove_all(root_);
  }

  // A block as a parsed name leaves it: header, drive, the 11 bytes, zeros.
  Fcb Block(std::string_view name, uint8_t drive = 0, uint16_t at = kBlock) {
    EXPECT_EQ(name.size(), 11u);
    // Clearing the whole block first keeps fields of an earlier block at the same address, such as
    // its record size or position, out of this one.
    memory_.Fill(kSegment, at, Fcb::kSize, 0);
    memory_.Write8(kSegment, at, Fcb::kExtendedFlag);
    memory_.Write8(kSegment, static_cast<uint16_t>(at + 7), drive);
    // The name follows the seven header bytes and the drive byte. The length check above does not
    // stop the test, so the min keeps a name of the wrong length from running into the fields
    // behind it.
    memory_.CopyIn(kSegment, static_cast<uint16_t>(at + 8),
                   reinterpret_cast<const uint8_t*>(name.data()),
                   std::min<size_t>(name.size(), 11));
    // The Fcb works on the memory just filled, so another Block call at the same address replaces
    // the contents of every Fcb already made there. Tests that need two live blocks put the second
    // at kOtherBlock.
    return Fcb(memory_, kSegment, at);
  }
  // Builds on Block at kBlock, so it overwrites whatever block a test had there. The old name goes
  // in the usual name field and the new one in its own field.
  Fcb RenameBlock(std::string_view from, std::string_view to) {
    Fcb fcb = Block(from);
    EXPECT_EQ(to.size(), 11u);
    DosName name{};
    std::copy_n(to.begin(), std::min<size_t>(to.size(), 11), name.begin());
    fcb.set_new_name(name);
    return fcb;
  }

  void WriteHost(const fs::path& path, const std::string& bytes) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the next service call looks at it. An existing file is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string ReadHost(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string, so an expected empty result would not
    // prove that the file exists.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Every name in a host directory, hidden ones included.
  std::set<std::string> HostNames(const fs::path& directory) {
    // A set, because directory_iterator gives names in no fixed order.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
  void FillTransfer(std::string_view bytes) {
    memory_.CopyIn(kSegment, kTransfer, reinterpret_cast<const uint8_t*>(bytes.data()),
                   bytes.size());
  }
  // Sizing the string first lets it hold zero bytes, which matter in the checks on padding.
  std::string Transfer(size_t count) {
    std::string bytes(count, '\0');
    memory_.CopyOut(kSegment, kTransfer, reinterpret_cast<uint8_t*>(bytes.data()), count);
    return bytes;
  }
  // The names a search over `pattern` reports, as "NAME    EXT".
  std::vector<std::string> Search(std::string_view pattern) {
    std::vector<std::string> found;
    // The pattern sits in kOtherBlock so that a block a test holds at kBlock survives the search.
    // The loop ends at the first result that is not ok, and each hit overwrites the transfer area.
    for (DosResult r = files_.SearchFirst(Block(pattern, 0, kOtherBlock)); r.ok();
         r = files_.SearchNext()) {
      // A hit is laid out like a block: seven header bytes and the drive, then the name. Dropping
      // 8 of the 19 bytes leaves the 11 of the name.
      found.push_back(Transfer(19).substr(8));
    }
    return found;
  }

  fs::path root_;
  fs::path disk_;
  Memory memory_;
  DriveMap drives_;
  // Declared after memory_ and drives_ because members are built in declaration order and this one
  // is given both. Drives mapped later, in SetUp or in a test, still take effect.
  DosFiles files_{memory_, drives_};
};

// The code is the result byte and the failure the reason behind it. Both are checked because one
// code covers several reasons: kFailed comes with kNotFound, kDiskFull, kBadName, kExists and
// kDenied in these tests.
void ExpectResult(const DosResult& result, uint8_t code, DosFailure failure, const char* what) {
  EXPECT_EQ(result.code, code) << what;
  EXPECT_EQ(result.failure, failure) << what;
}

TEST_F(DosFilesTest, CreateNamesTheFileAsWrittenAndOpenFindsItWhateverTheCase) {
  Fcb fcb = Block("abc     dat");
  ASSERT_TRUE(files_.Create(fcb).ok());
  // The block asked for drive 0, the default; Create stores the number of the drive it used, 1 for
  // A:.
  EXPECT_EQ(fcb.drive(), 1);
  EXPECT_EQ(fcb.record_size(), 128);
  EXPECT_EQ(fcb.file_size(), 0u);
  EXPECT_EQ(HostNames(disk_), std::set<std::string>{"abc.dat"});
  EXPECT_TRUE(files_.Close(fcb).ok());
  // The first Close let go of the file, so a second one on the same block has nothing to close.
  EXPECT_EQ(files_.Close(fcb).code, DosResult::kFailed);

  WriteHost(disk_ / "GAME.BAS", std::string(300, 'x'));
  WriteHost(disk_ / "README", "r");
  Fcb game = Block("game    bas", 1);
  // Leftover values that Open must reset: the block number goes back to 0 and the record size to
  // 128.
  game.set_current_block(7);
  game.set_record_size(9);
  ASSERT_TRUE(files_.Open(game).ok());
  EXPECT_EQ(game.current_block(), 0);
  EXPECT_EQ(game.record_size(), 128);
  EXPECT_EQ(game.file_size(), 300u);
  // Blanks in the extension match a host name without one, and match only that: the same name with
  // TXT is not found.
  EXPECT_TRUE(files_.Open(Block("README     ")).ok());
  ExpectResult(files_.Open(Block("README  TXT")), DosResult::kFailed, DosFailure::kNotFound,
               "another extension");

  // Creating an existing name (in any case) empties that file rather than adding a twin.
  ASSERT_TRUE(files_.Create(Block("Game    Bas")).ok());
  EXPECT_EQ(HostNames(disk_), (std::set<std::string>{"GAME.BAS", "README", "abc.dat"}));
  EXPECT_EQ(fs::file_size(disk_ / "GAME.BAS"), 0u);
}

TEST_F(DosFilesTest, ADriveWithoutADirectoryIsAnEmptyDiskThatTakesNothing) {
  drives_.Map('C', (root_ / "missing").string());
  // Drive numbers count from 1 with 0 as the default, so 2 is B:, 3 is C: and 16 would be P:.
  const struct {
    uint8_t drive;
    const char* what;
  } drives[] = {{2, "unmapped B:"}, {3, "C: mapped to a missing directory"}, {17, "beyond P:"}};
  for (const auto& d : drives) {
    // Looking for a file on such a drive gives the same answer as an empty disk, while creating
    // one reports a full disk, so the caller can tell the two apart by the reason.
    ExpectResult(files_.Open(Block("FILE    DAT", d.drive)), DosResult::kFailed,
                 DosFailure::kNotFound, d.what);
    ExpectResult(files_.Create(Block("FILE    DAT", d.drive)), DosResult::kFailed,
                 DosFailure::kDiskFull, d.what);
    EXPECT_EQ(files_.SearchFirst(Block("???????????", d.drive)).code, DosResult::kFailed) << d.what;
    EXPECT_EQ(files_.Delete(Block("FILE    DAT", d.drive)).code, DosResult::kFailed) << d.what;
  }
  // The refused Create must not have made the mapped directory itself.
  EXPECT_FALSE(fs::exists(root_ / "missing"));
  // A directory made later becomes the disk.
  fs::create_directory(root_ / "missing");
  // C: is not mapped again here: the host directory is looked for when a service needs it and not
  // once at Map.
  EXPECT_TRUE(files_.Create(Block("FILE    DAT", 3)).ok());
  EXPECT_TRUE(fs::exists(root_ / "missing" / "FILE.DAT"));
}

TEST_F(DosFilesTest, DotFilesDirectoriesLinksAndDevicesAreHidden) {
  WriteHost(disk_ / "SEEN.TXT", "s");
  WriteHost(disk_ / ".HIDDEN", "h");
  fs::create_directory(disk_ / "SUB");
  fs::create_directory(disk_ / "DIR.DAT");
  WriteHost(disk_ / "SUB" / "INNER.TXT", "i");
  WriteHost(root_ / "VICTIM.TXT", "outside");
  // One link leads out of the drive and the next stays inside it. Both must be hidden, so the rule
  // concerns links as such and not where they lead.
  fs::create_symlink(root_ / "VICTIM.TXT", disk_ / "LINK.TXT");
  fs::create_symlink(disk_ / "SEEN.TXT", disk_ / "INSIDE.TXT");
  // Opening a pipe can block until another process opens its other end, so a service that did not
  // hide this entry could hang the test.
  ASSERT_EQ(mkfifo((disk_ / "PIPE").c_str(), 0600), 0);

  EXPECT_EQ(Search("???????????"), std::vector<std::string>{"SEEN    TXT"});
  // Each host entry is addressed by the name it would have as a plain file. INNER.TXT exists only
  // inside SUB, which shows that lookups do not descend into directories.
  for (const char* name : {".HIDDEN    ", "SUB        ", "DIR     DAT", "LINK    TXT",
                           "INSIDE  TXT", "PIPE       ", "INNER   TXT"}) {
    EXPECT_EQ(files_.Open(Block(name)).code, DosResult::kFailed) << name;
    EXPECT_EQ(files_.Delete(Block(name)).code, DosResult::kFailed) << name;
  }
  // A hidden entry's name cannot be taken over by create or rename either.
  for (const char* name : {"DIR     DAT", "LINK    TXT", "PIPE       "}) {
    EXPECT_EQ(files_.Create(Block(name)).code, DosResult::kFailed) << name;
    EXPECT_EQ(files_.Rename(RenameBlock("SEEN    TXT", name)).code, DosResult::kFailed) << name;
  }
  // The contents show that the refused calls had no side effects: a Create that followed LINK.TXT
  // would have emptied VICTIM.TXT, and SEEN.TXT was the source of each refused rename.
  EXPECT_EQ(ReadHost(root_ / "VICTIM.TXT"), "outside");
  EXPECT_EQ(ReadHost(disk_ / "SEEN.TXT"), "s");
  EXPECT_TRUE(fs::is_directory(disk_ / "DIR.DAT"));
  EXPECT_TRUE(fs::is_fifo(disk_ / "PIPE"));
}

TEST_F(DosFilesTest, NoNameOrLinkReachesOutsideTheDrive) {
  fs::create_directory(root_ / "outside");
  WriteHost(root_ / "outside" / "VICTIM.TXT", "keep");
  WriteHost(disk_ / "MINE.TXT", "mine");
  // A link to a name that does not exist yet: following it would create outside.
  fs::create_symlink(root_ / "outside" / "NEW.TXT", disk_ / "DANGLE.TXT");
  // Parent references, separators, control characters, a byte above 0x7F, a dot or blank inside
  // the name and a blank name with an extension. The name with a zero byte needs its explicit
  // length, as a plain literal would end there, and the \x7f literal is split because the B after
  // it would be read as another hex digit.
  const std::string bad[] = {
      "../outside ",
      "..      TXT",
      "/TMP    TXT",
      "A/B     TXT",
      std::string("A\0B     TXT", 11),
      "A\nB     TXT",
      "A\x7f"
      "B     TXT",
      "..\\VICT TXT",
      "A.B     TXT",
      "A B     TXT",
      "\xe9       TXT",
      "        TXT",
  };
  for (const std::string& name : bad) {
    // The reason must be kBadName and not kNotFound: the name is rejected for its form before its
    // absence could be reported.
    ExpectResult(files_.Create(Block(name)), DosResult::kFailed, DosFailure::kBadName, "create");
    ExpectResult(files_.Open(Block(name)), DosResult::kFailed, DosFailure::kBadName, "open");
    ExpectResult(files_.Delete(Block(name)), DosResult::kFailed, DosFailure::kBadName, "delete");
    ExpectResult(files_.SearchFirst(Block(name)), DosResult::kFailed, DosFailure::kBadName,
                 "search");
    // MINE.TXT exists, so only the new name can cause this failure; the next rename turns it round
    // with a bad source and a good target.
    ExpectResult(files_.Rename(RenameBlock("MINE    TXT", name)), DosResult::kFailed,
                 DosFailure::kBadName, "rename to");
    ExpectResult(files_.Rename(RenameBlock(name, "OTHER   TXT")), DosResult::kFailed,
                 DosFailure::kBadName, "rename from");
  }
  ExpectResult(files_.Create(Block("DANGLE  TXT")), DosResult::kFailed, DosFailure::kDiskFull,
               "create through a dangling link");
  // The listings are the real proof: nothing was added next to the victim, beside the disk
  // directory or on the disk, and MINE.TXT still has its name.
  EXPECT_EQ(HostNames(root_ / "outside"), std::set<std::string>{"VICTIM.TXT"});
  EXPECT_EQ(HostNames(root_), (std::set<std::string>{"disk", "outside"}));
  EXPECT_EQ(HostNames(disk_), (std::set<std::string>{"DANGLE.TXT", "MINE.TXT"}));
  EXPECT_EQ(ReadHost(root_ / "outside" / "VICTIM.TXT"), "keep");
}

TEST_F(DosFilesTest, AliasesReachTheHostFilesTheyStandFor) {
  WriteHost(disk_ / "long file name.text", "first");
  WriteHost(disk_ / "long file name2.text", "second");
  WriteHost(disk_ / "my_prog.bas", "prog");
  // An alias takes the first six usable characters, a tilde and a number, then three characters of
  // the extension; blanks and the underscore drop out. Numbers follow host order: "long file
  // name.text" sorts before "long file name2.text" because '.' comes before '2', so it gets ~1.
  EXPECT_EQ(Search("???????????"),
            (std::vector<std::string>{"LONGFI~1TEX", "LONGFI~2TEX", "MYPROG~1BAS"}));
  Fcb fcb = Block("longfi~2tex");  // aliases match without regard to case too
  ASSERT_TRUE(files_.Open(fcb).ok());
  // The file has 6 bytes, less than one record, so the read is partial and the seventh byte is
  // padding.
  ASSERT_EQ(files_.SequentialRead(fcb).code, DosResult::kPartial);
  EXPECT_EQ(Transfer(7), std::string("second\0", 7));
  // The new name is an ordinary one, so the file leaves the alias scheme and gets this name on the
  // host.
  ASSERT_TRUE(files_.Rename(RenameBlock("MYPROG~1BAS", "MYPROG  BAS")).ok());
  ASSERT_TRUE(files_.Delete(Block("LONGFI~1TEX")).ok());
  EXPECT_EQ(HostNames(disk_), (std::set<std::string>{"MYPROG.BAS", "long file name2.text"}));
  EXPECT_EQ(ReadHost(disk_ / "MYPROG.BAS"), "prog");
  // With the first one gone the second takes its number ("M" sorts before "l" on the host).
  EXPECT_EQ(Search("???????????"), (std::vector<std::string>{"MYPROG  BAS", "LONGFI~1TEX"}));
}

TEST_F(DosFilesTest, AnOpenBlockHoldsItsHostFileUnderWhateverAliasNamesItNow) {
  WriteHost(disk_ / "long file name.text", "first");
  WriteHost(disk_ / "long file name2.text", "second");
  // Opened as ~2, so this block holds "long file name2.text" for the rest of the test.
  Fcb open = Block("LONGFI~2TEX");
  ASSERT_TRUE(files_.Open(open).ok());
  // Both names are taken from kOtherBlock, since building them at kBlock would overwrite the open
  // block.
  const DosName first = Block("LONGFI~1TEX", 0, kOtherBlock).name();
  const DosName second = Block("longfi~2tex", 0, kOtherBlock).name();
  // The question is whether this name leads to the open file now, not whether it equals the name
  // in the block. Case does not matter, and drive 0 means the default drive.
  EXPECT_TRUE(files_.HoldsHostFile(open, 0, second));
  EXPECT_TRUE(files_.HoldsHostFile(open, 1, second));  // drive A: by number
  EXPECT_FALSE(files_.HoldsHostFile(open, 2, second));
  EXPECT_FALSE(files_.HoldsHostFile(open, 0, first));
  ASSERT_TRUE(files_.Delete(Block("LONGFI~1TEX", 0, kOtherBlock)).ok());
  EXPECT_TRUE(files_.HoldsHostFile(open, 0, first));  // the number passed to the open file
  EXPECT_FALSE(files_.HoldsHostFile(open, 0, second));
  ASSERT_TRUE(files_.Close(open).ok());
  // A closed block holds no file, even under the alias that matched a moment ago.
  EXPECT_FALSE(files_.HoldsHostFile(open, 0, first));
}

TEST_F(DosFilesTest, DeletingWhatTheSearchFoundKeepsToTheFilesItListed) {
  WriteHost(disk_ / "long file name.text", "first");
  WriteHost(disk_ / "long file name2.text", "second");
  WriteHost(disk_ / "long file name3.text", "third");
  Fcb open = Block("LONGFI~3TEX");
  ASSERT_TRUE(files_.Open(open).ok());
  EXPECT_FALSE(files_.DeleteFound().ok());  // no search yet
  // The pattern fixes the number, so the list made by this search has the first file alone.
  ASSERT_TRUE(files_.SearchFirst(Block("LONGFI~1???", 0, kOtherBlock)).ok());
  EXPECT_FALSE(files_.FoundHeldBy(open));
  // Deletes the file the last search step reported, with no name given.
  ASSERT_TRUE(files_.DeleteFound().ok());
  // The second file now bears the freed alias, but the search listed only the first.
  EXPECT_FALSE(files_.SearchNext().ok());
  // A fresh search works out the aliases again: with the first file gone, the second is ~1 and the
  // third ~2.
  ASSERT_TRUE(files_.SearchFirst(Block("LONGFI~????", 0, kOtherBlock)).ok());
  EXPECT_EQ(Transfer(19).substr(8), "LONGFI~1TEX");
  ASSERT_TRUE(files_.SearchNext().ok());
  EXPECT_EQ(Transfer(19).substr(8), "LONGFI~2TEX");
  EXPECT_TRUE(files_.FoundHeldBy(open));  // the third file, opened as ~3
  EXPECT_EQ(HostNames(disk_),
            (std::set<std::string>{"long file name2.text", "long file name3.text"}));
}

TEST_F(DosFilesTest, SearchReportsMatchesInHostOrderWithTheirSize) {
  for (const char* name : {"B.BAS", "A.BAS", "C.TXT", "d.bas", "ABC"})
    WriteHost(disk_ / name, name);
  // Host order is by byte value, so the lower-case name comes after the upper-case ones although
  // matching ignores case.
  EXPECT_EQ(Search("????????BAS"),
            (std::vector<std::string>{"A       BAS", "B       BAS", "d       bas"}));
  // A question mark also matches a blank, so ABC fits, while the blanks in the extension shut out
  // A.BAS.
  EXPECT_EQ(Search("A???????   "), std::vector<std::string>{"ABC        "});
  // Blanks after the first position demand a one-character name, which leaves out ABC.
  EXPECT_EQ(Search("?       ???"),
            (std::vector<std::string>{"A       BAS", "B       BAS", "C       TXT", "d       bas"}));
  EXPECT_TRUE(Search("Z       ???").empty());

  // Filling the area first makes sure that the zeros checked below were written by the search and
  // were not there before.
  FillTransfer(std::string(44, '\xEE'));
  ASSERT_TRUE(files_.SearchFirst(Block("C       TXT", 1)).ok());
  const std::string entry = Transfer(44);
  EXPECT_EQ(entry.substr(0, 8), std::string("\xFF\0\0\0\0\0\0\x01", 8));
  EXPECT_EQ(entry.substr(8, 11), "C       TXT");
  // The loop above wrote each file's own name as its contents, so C.TXT is 5 bytes long.
  EXPECT_EQ(Fcb(memory_, kSegment, kTransfer).found_size(), 5u);
  EXPECT_EQ(files_.SearchNext().code, DosResult::kFailed);
  // A finished search stays finished when it is asked again.
  EXPECT_EQ(files_.SearchNext().code, DosResult::kFailed);
}

TEST_F(DosFilesTest, AFileGoneBetweenSearchAndOpenIsNotFound) {
  WriteHost(disk_ / "GONE.DAT", "g");
  ASSERT_TRUE(files_.SearchFirst(Block("GONE    DAT")).ok());
  // Removed on the host, behind the back of the services, after the search had already reported
  // it.
  fs::remove(disk_ / "GONE.DAT");
  ExpectResult(files_.Open(Block(Transfer(19).substr(8))), DosResult::kFailed,
               DosFailure::kNotFound, "open");
  ExpectResult(files_.Delete(Block("GONE    DAT")), DosResult::kFailed, DosFailure::kNotFound,
               "delete");
}

TEST_F(DosFilesTest, DeleteTakesOneExactNameOrEveryWildcardMatch) {
  for (const char* name : {"GAME.BAS", "game.bas", "OTHER.BAS", "KEEP.TXT"}) {
    WriteHost(disk_ / name, name);
  }
  // Both GAME.BAS and game.bas match without regard to case. The exact spelling wins, and a name
  // without wildcards deletes one file only.
  ASSERT_TRUE(files_.Delete(Block("game    bas")).ok());  // the host's own spelling first
  EXPECT_EQ(HostNames(disk_), (std::set<std::string>{"GAME.BAS", "KEEP.TXT", "OTHER.BAS"}));
  ASSERT_TRUE(files_.Delete(Block("????????BAS")).ok());
  EXPECT_EQ(HostNames(disk_), std::set<std::string>{"KEEP.TXT"});
  // A wildcard that matches nothing is a failure, not an empty success.
  ExpectResult(files_.Delete(Block("????????BAS")), DosResult::kFailed, DosFailure::kNotFound,
               "nothing left to match");
}

TEST_F(DosFilesTest, RenameRefusesATakenNameAndTemplatesWildcards) {
  WriteHost(disk_ / "A.TXT", "a");
  WriteHost(disk_ / "B.TXT", "b");
  WriteHost(disk_ / "game.bas", "g");
  // Names are compared without case, so "b.txt" counts as taken by B.TXT.
  ExpectResult(files_.Rename(RenameBlock("A       TXT", "b       txt")), DosResult::kFailed,
               DosFailure::kExists, "onto another file");
  ExpectResult(files_.Rename(RenameBlock("NONE    TXT", "C       TXT")), DosResult::kFailed,
               DosFailure::kNotFound, "missing source");
  // A question mark in the new name keeps the character of the old one at that position: A.TXT
  // becomes A.OLD and B.TXT becomes B.OLD.
  ASSERT_TRUE(files_.Rename(RenameBlock("????????TXT", "????????OLD")).ok());
  // The only file that bears the new name is the source itself, so this is not a clash.
  ASSERT_TRUE(files_.Rename(RenameBlock("GAME    BAS", "GAME    BAS")).ok());  // a change of case
  EXPECT_EQ(HostNames(disk_), (std::set<std::string>{"A.OLD", "B.OLD", "GAME.BAS"}));
  EXPECT_EQ(ReadHost(disk_ / "A.OLD"), "a");
  EXPECT_EQ(ReadHost(disk_ / "B.OLD"), "b");
}

TEST_F(DosFilesTest, RenameReplacingPutsTheNewFileInTheOldOnesPlace) {
  WriteHost(disk_ / "prog.bas", "old program");
  WriteHost(disk_ / "PROG.$$$", "new program");
  ASSERT_TRUE(files_.RenameReplacing(RenameBlock("PROG    $$$", "PROG    BAS")).ok());
  // The replaced file's spelling survives, although the block asked for PROG.BAS in capitals.
  EXPECT_EQ(HostNames(disk_), std::set<std::string>{"prog.bas"});
  EXPECT_EQ(ReadHost(disk_ / "prog.bas"), "new program");
  // With no file to replace, it acts as a plain rename and spells the name as the block does.
  ASSERT_TRUE(files_.RenameReplacing(RenameBlock("PROG    BAS", "FRESH   BAS")).ok());
  EXPECT_EQ(HostNames(disk_), std::set<std::string>{"FRESH.BAS"});
}

TEST_F(DosFilesTest, SequentialRecordsAreWrittenAndReadByteExact) {
  Fcb fcb = Block("SEQ     DAT");
  ASSERT_TRUE(files_.Create(fcb).ok());
  std::string expected;
  for (char fill : {'a', 'b', 'c'}) {
    // Ends each record with the DOS end-of-text character, which has to pass through as an
    // ordinary byte.
    const std::string record = std::string(127, fill) + "\x1A";
    FillTransfer(record);
    ASSERT_TRUE(files_.SequentialWrite(fcb).ok());
    expected += record;
    // Each record is on the host as soon as it is written, before any close.
    EXPECT_EQ(ReadHost(disk_ / "SEQ.DAT"), expected);
  }
  EXPECT_EQ(fcb.file_size(), 384u);
  EXPECT_EQ(fcb.current_record(), 3);
  // The current record runs over into the next block.
  fcb.set_current_record(127);
  FillTransfer(std::string(128, 'z'));
  ASSERT_TRUE(files_.SequentialWrite(fcb).ok());
  EXPECT_EQ(fcb.current_block(), 1);
  EXPECT_EQ(fcb.current_record(), 0);
  EXPECT_EQ(fs::file_size(disk_ / "SEQ.DAT"), 128u * 128);
  ASSERT_TRUE(files_.Close(fcb).ok());

  // A file of another program: any size, a short last record read zero-padded, then no data.
  WriteHost(disk_ / "OTHER.TXT", std::string(256, 'x') + "tail\r\n");
  Fcb other = Block("OTHER   TXT");
  ASSERT_TRUE(files_.Open(other).ok());
  EXPECT_TRUE(files_.SequentialRead(other).ok());
  EXPECT_TRUE(files_.SequentialRead(other).ok());
  // The marker bytes show that the 122 zeros after the 6 bytes of "tail" come from the read.
  FillTransfer(std::string(128, '\xEE'));
  EXPECT_EQ(files_.SequentialRead(other).code, DosResult::kPartial);
  EXPECT_EQ(Transfer(128), "tail\r\n" + std::string(122, '\0'));
  EXPECT_EQ(other.current_record(), 3);
  FillTransfer(std::string(128, '\xEE'));
  // At the end of the file nothing is delivered: the marker stays in the transfer area and the
  // position stays at 3, whereas the partial read before it did advance.
  EXPECT_EQ(files_.SequentialRead(other).code, DosResult::kEndOfFile);
  EXPECT_EQ(Transfer(128), std::string(128, '\xEE'));
  EXPECT_EQ(other.current_record(), 3);
}

TEST_F(DosFilesTest, SequentialReadsSeeEveryChangeTheSessionMakes) {
  WriteHost(disk_ / "SHARED.DAT", std::string(128, 'a') + std::string(128, 'b') +
                                      std::string(128, 'c'));
  Fcb reader = Block("SHARED  DAT");
  Fcb writer = Block("SHARED  DAT", 0, kOtherBlock);
  ASSERT_TRUE(files_.Open(reader).ok());
  ASSERT_TRUE(files_.Open(writer).ok());
  ASSERT_TRUE(files_.SequentialRead(reader).ok());
  EXPECT_EQ(Transfer(128), std::string(128, 'a'));
  // A record written through another block after the first read is what the reader reads next.
  writer.set_random_record(1);
  FillTransfer(std::string(128, 'w'));
  ASSERT_TRUE(files_.RandomWrite(writer).ok());
  // Record 1 held 'b' when the reader made its first read. Data kept from that moment would give
  // 'b' here instead of 'w'.
  ASSERT_TRUE(files_.SequentialRead(reader).ok());
  EXPECT_EQ(Transfer(128), std::string(128, 'w'));
  // So is a file emptied by a create under the same name: its end.
  ASSERT_TRUE(files_.Create(writer).ok());
  FillTransfer(std::string(128, '\xEE'));
  EXPECT_EQ(files_.SequentialRead(reader).code, DosResult::kEndOfFile);
  EXPECT_EQ(Transfer(128), std::string(128, '\xEE'));
}

TEST_F(DosFilesTest, ReadsIntoAScratchBufferAreStoresAndIntoProgramMemoryCountedWrites) {
  WriteHost(disk_ / "R.DAT", std::string(256, 'r'));
  Fcb fcb = Block("R       DAT");
  ASSERT_TRUE(files_.Open(fcb).ok());
  // The generation changes with counted writes. A read into a scratch buffer delivers the same
  // bytes but must leave it alone; a read with the default target must change it.
  uint32_t before = memory_.generation();
  files_.SetTransferAddress(kSegment, kTransfer, TransferTarget::kScratchBuffer);
  ASSERT_TRUE(files_.SequentialRead(fcb).ok());
  EXPECT_EQ(Transfer(128), std::string(128, 'r'));
  EXPECT_EQ(memory_.generation(), before);
  files_.SetTransferAddress(kSegment, kTransfer);
  ASSERT_TRUE(files_.SequentialRead(fcb).ok());
  EXPECT_NE(memory_.generation(), before);
}

TEST_F(DosFilesTest, RandomRecordsFillGapsWithZerosAndDoNotAdvance) {
  Fcb fcb = Block("RND     DAT");
  ASSERT_TRUE(files_.Create(fcb).ok());
  // Set after Create, which puts the record size at 128; set earlier it would be lost.
  fcb.set_record_size(32);
  fcb.set_random_record(9);
  FillTransfer(std::string(32, 'r'));
  ASSERT_TRUE(files_.RandomWrite(fcb).ok());
  // Record 9 ends at (9 + 1) * 32 = 320, and the nine skipped records are 288 zero bytes. The
  // random record stays at 9, while the current record is set to match it.
  EXPECT_EQ(fcb.file_size(), 320u);
  EXPECT_EQ(fcb.random_record(), 9u);
  EXPECT_EQ(fcb.current_record(), 9);
  EXPECT_EQ(ReadHost(disk_ / "RND.DAT"), std::string(288, '\0') + std::string(32, 'r'));

  fcb.set_random_record(200);  // record 200 of 32 bytes: block 1, record 72
  FillTransfer(std::string(32, 's'));
  ASSERT_TRUE(files_.RandomWrite(fcb).ok());
  EXPECT_EQ(fcb.current_block(), 1);
  EXPECT_EQ(fcb.current_record(), 72);
  fcb.set_random_record(9);
  ASSERT_TRUE(files_.RandomRead(fcb).ok());
  EXPECT_EQ(Transfer(32), std::string(32, 'r'));
  // Writing record 200 made it the last one, so 201 is the first past the end.
  fcb.set_random_record(201);
  EXPECT_EQ(files_.RandomRead(fcb).code, DosResult::kEndOfFile);

  // A partial last record reads zero-padded with its own result.
  WriteHost(disk_ / "SHORT.DAT", std::string(40, 'q'));
  Fcb shorter = Block("SHORT   DAT");
  ASSERT_TRUE(files_.Open(shorter).ok());
  shorter.set_record_size(32);
  shorter.set_random_record(1);
  // Record 1 starts at byte 32 of 40, which leaves 8 bytes to read and 24 to pad.
  EXPECT_EQ(files_.RandomRead(shorter).code, DosResult::kPartial);
  EXPECT_EQ(Transfer(32), std::string(8, 'q') + std::string(24, '\0'));
  // A record size of 0 is taken as 128.
  shorter.set_record_size(0);
  shorter.set_random_record(0);
  EXPECT_EQ(files_.RandomRead(shorter).code, DosResult::kPartial);
  EXPECT_EQ(shorter.record_size(), 128);
}

TEST_F(DosFilesTest, RandomBlockReadMovesWholeFilesAndRefusesToWrap) {
  std::string image;
  // Forty different byte values, so a record moved to the wrong place would show.
  for (int i = 0; i < 40; ++i) image.push_back(static_cast<char>(i));
  WriteHost(disk_ / "IMAGE.BIN", image);
  Fcb fcb = Block("IMAGE   BIN");
  ASSERT_TRUE(files_.Open(fcb).ok());
  fcb.set_record_size(16);
  fcb.set_random_record(0);
  FillTransfer(std::string(64, '\xEE'));
  // Far more records are asked for than exist. The 40 bytes make two full records of 16 and one of
  // 8, counted as 3; the third is padded to 48 bytes and the area behind it stays untouched.
  DosFiles::BlockRead read = files_.RandomBlockRead(fcb, 100);
  EXPECT_EQ(read.result.code, DosResult::kPartial);
  EXPECT_EQ(read.records, 3);
  EXPECT_EQ(Transfer(64), image + std::string(8, '\0') + std::string(16, '\xEE'));
  // Unlike a single random read, a block read moves the random record on by the number of records
  // read.
  EXPECT_EQ(fcb.random_record(), 3u);
  EXPECT_EQ(fcb.current_record(), 3);

  fcb.set_random_record(0);
  read = files_.RandomBlockRead(fcb, 2);
  EXPECT_TRUE(read.result.ok());
  EXPECT_EQ(read.records, 2);
  read = files_.RandomBlockRead(fcb, 2);  // from record 2: the short one
  EXPECT_EQ(read.result.code, DosResult::kPartial);
  read = files_.RandomBlockRead(fcb, 2);
  EXPECT_EQ(read.result.code, DosResult::kEndOfFile);
  EXPECT_EQ(read.records, 0);

  // A transfer area that the records would run past the end of its segment.
  files_.SetTransferAddress(kSegment, 0xFFF0);
  // From 0xFFF0 only 16 bytes remain in the segment. Two records of 16 would continue at offset 0,
  // so the marker here and the zero there reveal any byte moved before the refusal.
  memory_.Fill(kSegment, 0xFFF0, 16, 0xEE);
  fcb.set_random_record(0);
  read = files_.RandomBlockRead(fcb, 2);
  EXPECT_EQ(read.result.code, DosResult::kSegmentWrap);
  EXPECT_EQ(read.records, 0);
  EXPECT_EQ(memory_.Read8(kSegment, 0xFFF0), 0xEE);
  EXPECT_EQ(memory_.Read8(kSegment, 0x0000), 0x00);
  EXPECT_TRUE(files_.SequentialRead(fcb).ok());  // one record fits up to the segment's end
  // One byte more than the 16 that are left, so reading and writing are both refused.
  fcb.set_record_size(17);
  EXPECT_EQ(files_.SequentialRead(fcb).code, DosResult::kSegmentWrap);
  EXPECT_EQ(files_.SequentialWrite(fcb).code, DosResult::kSegmentWrap);
  EXPECT_EQ(memory_.Read8(kSegment, 0x0000), 0x00);
}

TEST_F(DosFilesTest, TransfersNeedAnOpenBlockAndStopAtTheLargestDosFile) {
  Fcb never = Block("NEVER   DAT");
  // Transfers report failures with the code kEndOfFile; only the reason tells a block that was
  // never opened from a real end of data.
  ExpectResult(files_.SequentialRead(never), DosResult::kEndOfFile, DosFailure::kNotOpen, "read");
  ExpectResult(files_.RandomWrite(never), DosResult::kEndOfFile, DosFailure::kNotOpen, "write");
  Fcb fcb = Block("BIG     DAT");
  ASSERT_TRUE(files_.Create(fcb).ok());
  fcb.set_random_record(0x02000000);  // record 2^25 of 128 bytes ends at 4 GiB
  ExpectResult(files_.RandomWrite(fcb), DosResult::kEndOfFile, DosFailure::kDiskFull, "too far");
  // The refused write must not have extended the file.
  EXPECT_EQ(fs::file_size(disk_ / "BIG.DAT"), 0u);
  // The record just below the 4 GiB mark is a valid position; the read fails only because the file
  // is empty.
  fcb.set_random_record(0x01FFFFFF);
  EXPECT_EQ(files_.RandomRead(fcb).code, DosResult::kEndOfFile);
  // CloseAll lets go of every file; what was written stays.
  FillTransfer(std::string(128, 'w'));
  fcb.set_random_record(0);
  ASSERT_TRUE(files_.RandomWrite(fcb).ok());
  files_.CloseAll();
  EXPECT_EQ(files_.RandomWrite(fcb).failure, DosFailure::kNotOpen);
  EXPECT_EQ(ReadHost(disk_ / "BIG.DAT"), std::string(128, 'w'));
}

// Runs `body` with the file-size limit at `bytes`; a write past it fails as a full disk does.
template <typename Body>
void WithFileSizeLimit(rlim_t bytes, Body body) {
  rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Crossing the limit raises SIGXFSZ, which by default ends the process. Ignored, the write fails
  // with an error that the service can report.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = old;
  // Only the soft limit is lowered, so an ordinary process may raise it again afterwards. The
  // limit covers the whole process, so the body should do no other large writes.
  limited.rlim_cur = bytes;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  body();
  // An ASSERT that fails inside the body returns from the lambda alone, so these two restoring
  // calls still run.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, old_handler);
}

TEST_F(DosFilesTest, AFullDiskIsAFailedWriteThatKeepsTheFileOpen) {
  Fcb fcb = Block("FULL    DAT");
  ASSERT_TRUE(files_.Create(fcb).ok());
  FillTransfer(std::string(128, 'f'));
  // The first record ends at byte 128 and fits; the second would end at 256, past the limit of
  // 200.
  WithFileSizeLimit(200, [&] {
    EXPECT_TRUE(files_.SequentialWrite(fcb).ok());
    ExpectResult(files_.SequentialWrite(fcb), DosResult::kEndOfFile, DosFailure::kDiskFull,
                 "past the limit");
  });
  EXPECT_EQ(fcb.current_record(), 1);  // a failed write does not advance
  EXPECT_EQ(fcb.file_size(), 128u);
  // With the limit lifted, the same block writes record 1 again where the failed attempt left off,
  // bringing the file to 256 bytes.
  EXPECT_TRUE(files_.SequentialWrite(fcb).ok());
  EXPECT_EQ(fs::file_size(disk_ / "FULL.DAT"), 256u);
}

// Runs `body` without the superuser's right to ignore permissions, where the test has it.
template <typename Body>
void AsOrdinaryUser(const fs::path& root, Body body) {
  // An ordinary user is already bound by permission bits, so the body can run as it is.
  if (geteuid() != 0) {
    body();
    return;
  }
  // mkdtemp makes a directory that only its owner may enter, so it is opened up before the user
  // changes.
  fs::permissions(root, fs::perms::all);
  constexpr uid_t kNobody = 65534;
  // Only the effective user changes, which lets the process switch back to the superuser below.
  ASSERT_EQ(seteuid(kNobody), 0);
  body();
  ASSERT_EQ(seteuid(0), 0);
}

TEST_F(DosFilesTest, GatheredRecordsReachTheFileByTheFinishOrTheNextService) {
  Fcb fcb = Block("PROG    BAS");
  ASSERT_TRUE(files_.Create(fcb).ok());
  std::string expected;
  for (char fill : {'a', 'b', 'c'}) {
    FillTransfer(std::string(128, fill));
    // The block's position and size advance at once, even though the bytes may reach the host
    // later.
    ASSERT_TRUE(files_.GatheredSequentialWrite(fcb).ok());
    expected += std::string(128, fill);
  }
  EXPECT_EQ(fcb.current_record(), 3);
  EXPECT_EQ(fcb.file_size(), 384u);
  // Another service sees every gathered record on the host file: a read through another block.
  Fcb reader = Block("PROG    BAS", 0, kOtherBlock);
  ASSERT_TRUE(files_.Open(reader).ok());
  // Open has to see the gathered records to report this size: 3 * 128 = 384.
  EXPECT_EQ(reader.file_size(), 384u);
  EXPECT_EQ(ReadHost(disk_ / "PROG.BAS"), expected);
  FillTransfer(std::string(128, 'd'));
  ASSERT_TRUE(files_.GatheredSequentialWrite(fcb).ok());
  EXPECT_TRUE(files_.FinishGathered().ok());
  EXPECT_EQ(ReadHost(disk_ / "PROG.BAS"), expected + std::string(128, 'd'));

  // Records the host refuses make the finish a full disk.
  Fcb full = Block("FULL    BAS");
  ASSERT_TRUE(files_.Create(full).ok());
  FillTransfer(std::string(128, 'f'));
  WithFileSizeLimit(200, [&] {
    // Both writes succeed although the second cannot fit under 200 bytes. The refusal comes out at
    // FinishGathered, so a caller has to check that result before it relies on the file.
    EXPECT_TRUE(files_.GatheredSequentialWrite(full).ok());
    EXPECT_TRUE(files_.GatheredSequentialWrite(full).ok());
    ExpectResult(files_.FinishGathered(), DosResult::kEndOfFile, DosFailure::kDiskFull,
                 "gathered past the limit");
  });
  EXPECT_TRUE(files_.FinishGathered().ok());  // the failure is told once
}

TEST_F(DosFilesTest, PermissionRefusalsBecomeFailedResults) {
  WriteHost(disk_ / "LOCKED.TXT", "locked");
  WriteHost(disk_ / "STAYS.TXT", "stays");
  fs::permissions(disk_ / "LOCKED.TXT",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Everybody may write this file, so refusing to delete or rename it can only come from the
  // directory, whose write permission those operations need.
  fs::permissions(disk_ / "STAYS.TXT", fs::perms::all);
  // Done last, because the two files could not be created in a read-only directory by an ordinary
  // user.
  fs::permissions(disk_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
  AsOrdinaryUser(root_, [&] {
    ExpectResult(files_.Create(Block("NEW     TXT")), DosResult::kFailed, DosFailure::kDenied,
                 "create in a read-only directory");
    ExpectResult(files_.Delete(Block("STAYS   TXT")), DosResult::kFailed, DosFailure::kDenied,
                 "delete");
    ExpectResult(files_.Rename(RenameBlock("STAYS   TXT", "MOVED   TXT")), DosResult::kFailed,
                 DosFailure::kDenied, "rename");
    // A read-only file opens for reading; writing to it fails.
    Fcb fcb = Block("LOCKED  TXT");
    ASSERT_TRUE(files_.Open(fcb).ok());
    // Six bytes are less than a record, so success here means a partial read.
    ASSERT_EQ(files_.SequentialRead(fcb).code, DosResult::kPartial);
    FillTransfer(std::string(128, 'w'));
    EXPECT_EQ(files_.SequentialWrite(fcb).code, DosResult::kEndOfFile);
    // Creating an existing name empties that file, which needs write permission on the file
    // itself.
    ExpectResult(files_.Create(Block("LOCKED  TXT")), DosResult::kFailed, DosFailure::kDenied,
                 "emptying a read-only file");
    files_.CloseAll();
  });
  // Neither the failed write nor the refused Create changed the contents, and no new or renamed
  // entry was left behind.
  EXPECT_EQ(ReadHost(disk_ / "LOCKED.TXT"), "locked");
  EXPECT_EQ(HostNames(disk_), (std::set<std::string>{"LOCKED.TXT", "STAYS.TXT"}));
}

}  // namespace
}  // namespace basic
