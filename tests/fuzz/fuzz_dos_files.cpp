// Fuzz target: random sequences of DOS file services with random block bytes (names, new
// names, drive, record size and number, transfer address) on a drive whose directory holds
// plain and aliased files, a directory, a FIFO and links out of it. After every call nothing
// outside the drive's directory may have changed, and the directory holds no link or
// dot-name that was not there.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/dos_files.h"
#include "platform/drive_map.h"
#include "platform/fcb.h"
#include "platform/memory.h"

namespace basic {
namespace {

namespace fs = std::filesystem;

constexpr uint16_t kSegment = 0x1000;
constexpr uint16_t kBlock = 0x0100;
constexpr size_t kMaxCalls = 64;
constexpr const char* kVictim = "keep these bytes";

void Check(bool condition) {
  if (!condition) std::abort();
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::set<std::string> Names(const fs::path& directory) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// The temporary tree, made once: root/outside (the files that must not change) and root/disk,
// laid out again before each input.
struct Tree {
  fs::path root;
  fs::path disk;
  fs::path outside;

  Tree() {
    char pattern[] = "/tmp/fuzz_dos_files_XXXXXX";
    Check(mkdtemp(pattern) != nullptr);
    root = pattern;
    disk = root / "disk";
    outside = root / "outside";
    fs::create_directory(outside);
    std::ofstream(outside / "VICTIM.TXT") << kVictim;
  }

  ~Tree() { fs::remove_all(root); }

  void Reset() {
    fs::remove_all(disk);
    fs::create_directory(disk);
    for (const char* name :
         {"GAME.BAS", "game.bas", "long file name.text", "my_prog.bas", "A.TXT"}) {
      std::ofstream(disk / name) << std::string(200, 'd');
    }
    fs::create_directory(disk / "SUB.DAT");
    mkfifo((disk / "PIPE").c_str(), 0600);
    fs::create_symlink(outside / "VICTIM.TXT", disk / "LINK.TXT");
    fs::create_symlink(outside / "NEW.TXT", disk / "DANGLE.TXT");
    std::ofstream(disk / ".hidden") << "h";
  }

  void CheckUntouched() const {
    Check(Names(root) == std::set<std::string>{"disk", "outside"});
    Check(Names(outside) == std::set<std::string>{"VICTIM.TXT"});
    Check(ReadAll(outside / "VICTIM.TXT") == kVictim);
    Check(fs::is_symlink(disk / "LINK.TXT") && fs::is_symlink(disk / "DANGLE.TXT"));
    Check(fs::is_directory(disk / "SUB.DAT") && fs::is_fifo(disk / "PIPE"));
    for (const std::string& name : Names(disk)) {
      const fs::file_status status = fs::symlink_status(disk / name);
      if (name == "LINK.TXT" || name == "DANGLE.TXT" || name == "SUB.DAT" || name == "PIPE")
        continue;
      Check(name == ".hidden" || name[0] != '.');
      Check(fs::is_regular_file(status));
      Check(name.find('/') == std::string::npos);
    }
  }
};

// Reads the input from the front; past its end, zeros.
struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  uint8_t Byte() { return at < size ? data[at++] : 0; }
  bool done() const { return at >= size; }
};

}  // namespace
}  // namespace basic

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace basic;
  static Tree tree;
  tree.Reset();
  Memory memory;
  DriveMap drives;
  drives.Map('A', tree.disk.string());
  DosFiles files(memory, drives);
  Reader in{data, size};
  for (size_t call = 0; call < kMaxCalls && !in.done(); ++call) {
    const uint8_t service = in.Byte();
    // The block: its 44 bytes straight from the input, so every field may hold anything.
    const uint16_t block = static_cast<uint16_t>(kBlock + (service & 0x40));
    for (uint16_t i = 0; i < Fcb::kSize; ++i) {
      memory.Write8(kSegment, static_cast<uint16_t>(block + i), in.Byte());
    }
    Fcb fcb(memory, kSegment, block);
    // Keep record numbers small, so the files stay small; the record size is the input's.
    fcb.set_random_record(fcb.random_record() & 0x3FF);
    fcb.set_current_block(fcb.current_block() & 0x7);
    files.SetTransferAddress(kSegment, static_cast<uint16_t>(0x0200 + in.Byte() * 0x100));
    switch (service % 13) {
      case 0:
        files.Open(fcb);
        break;
      case 1:
        files.Create(fcb);
        break;
      case 2:
        files.Close(fcb);
        break;
      case 3:
        files.Delete(fcb);
        break;
      case 4:
        files.Rename(fcb);
        break;
      case 5:
        files.RenameReplacing(fcb);
        break;
      case 6:
        files.SearchFirst(fcb);
        break;
      case 7:
        files.SearchNext();
        break;
      case 8:
        files.SequentialRead(fcb);
        break;
      case 9:
        files.SequentialWrite(fcb);
        break;
      case 10:
        files.RandomRead(fcb);
        break;
      case 11:
        files.RandomWrite(fcb);
        break;
      default:
        files.RandomBlockRead(fcb, in.Byte());
        break;
    }
    tree.CheckUntouched();
  }
  return 0;
}
