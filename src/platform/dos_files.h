// DOS file services on extended file control blocks in emulated memory, over host
// directories: drives A: to P:, each one flat directory (DriveMap), files by their 8.3 names
// or aliases (dos_names.h), records moved between the host file and the transfer area.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos_names.h"
#include "platform/drive_map.h"
#include "platform/fcb.h"
#include "platform/host_directory.h"
#include "platform/memory.h"

namespace basic {

// Why a service failed, beside its DOS result: the callers map the result as DOS gives it and
// a bad name (bytes that no host name can hold) to their bad-file-name error.
enum class DosFailure : uint8_t {
  kNone,
  kNotFound,  // no such file, hidden, gone since the search, or no directory for the drive
  kDiskFull,  // the host is out of space, refuses a larger file, or has no drive to write on
  kDenied,    // the host does not permit the access
  kBadName,   // name bytes no host name can hold
  kExists,    // a rename's new name is taken
  kNotOpen,   // a transfer or close on a block that no open or create opened
};

// What a read into the transfer area fills: memory the program chose (a memory image, the work
// area's transfer area), written as counted writes that drop what the acceleration remembers,
// or a scratch field its owner keeps (a file slot's record buffer), filled with stores: the
// variables laid over it read its bytes through their descriptors.
enum class TransferTarget : uint8_t { kProgramMemory, kScratchBuffer };

struct DosResult {
  static constexpr uint8_t kOk = 0;
  static constexpr uint8_t kEndOfFile = 1;    // transfers: no data (read) or disk full (write)
  static constexpr uint8_t kSegmentWrap = 2;  // the transfer area would wrap its segment
  static constexpr uint8_t kPartial = 3;      // reads: the last record was short, zero-padded
  static constexpr uint8_t kFailed = 0xFF;    // open, create, close, delete, rename, search

  uint8_t code = kOk;
  DosFailure failure = DosFailure::kNone;
  bool ok() const { return code == kOk; }
};

class DosFiles {
 public:
  static constexpr int kDrives = DriveMap::kDrives;
  static constexpr uint16_t kDefaultRecordSize = 128;

  DosFiles(Memory& memory, const DriveMap& drives) : memory_(memory), drives_(drives) {}
  DosFiles(const DosFiles&) = delete;
  DosFiles& operator=(const DosFiles&) = delete;
  ~DosFiles() { CloseAll(); }

  // 1Ah: the transfer area of the following transfers and searches.
  void SetTransferAddress(uint16_t segment, uint16_t offset,
                          TransferTarget target = TransferTarget::kProgramMemory) {
    transfer_segment_ = segment;
    transfer_offset_ = offset;
    transfer_target_ = target;
  }
  // 19h: the current drive, 0 = A.
  uint8_t CurrentDrive() const { return 0; }
  // 0Dh: what was written is pushed to the host's storage.
  void DiskReset();

  // 0Fh: opens an existing file; sets the drive, current block 0, record size 128 and the size.
  DosResult Open(Fcb fcb);
  // 16h: an empty open file, the existing one emptied or a new one named by the bytes as they
  // stand; current block 0, record size 128, size 0.
  DosResult Create(Fcb fcb);
  // 10h.
  DosResult Close(Fcb fcb);
  // 13h: every file matching the name ("?" matches any byte).
  DosResult Delete(Fcb fcb);
  // 17h: every file matching the name takes the new name (bytes 24..34); a "?" there keeps the
  // old name's byte. Fails when the new name is taken.
  DosResult Rename(Fcb fcb);
  // Rename onto a name that may be taken, replacing that file in one host step, so that a
  // program saved through a temporary name is never missing from the disk.
  DosResult RenameReplacing(Fcb fcb);
  // 11h and 12h: the entries matching the block's name, in host-name order, one per call,
  // written to the transfer area as extended blocks.
  DosResult SearchFirst(Fcb fcb);
  DosResult SearchNext();
  // Deletes the host file of the entry the search reported last; the search goes on over the
  // entries it listed, so a deletion that moves other files' aliases changes none of them.
  DosResult DeleteFound();
  // Whether the open block `fcb` holds the host file of the entry the search reported last.
  bool FoundHeldBy(const Fcb& fcb);

  // 14h and 15h: one record at the current block and record, which then advance.
  DosResult SequentialRead(Fcb fcb);
  DosResult SequentialWrite(Fcb fcb);
  // 15h for a file that one statement writes from its start to its close (a saved program):
  // the records are gathered and reach the host file in large writes, at the latest at
  // FinishGathered or at the next other service; a failure shows in FinishGathered's result.
  DosResult GatheredSequentialWrite(Fcb fcb);
  // Writes out the gathered records; Disk full (kEndOfFile) when any could not be written.
  DosResult FinishGathered();
  // 21h and 22h: the record the random-record field names; current block and record are set
  // to it and do not advance.
  DosResult RandomRead(Fcb fcb);
  DosResult RandomWrite(Fcb fcb);
  // 27h: up to `count` records from the random record on into the transfer area; the random
  // record and the current block and record move past those read.
  struct BlockRead {
    DosResult result;
    uint16_t records = 0;
  };
  BlockRead RandomBlockRead(Fcb fcb, uint16_t count);

  // Whether `name` on `drive` (0 = the current drive) names, as the directory stands now, the
  // host file that the open block `fcb` holds: an alias moves when names before it come and
  // go, so a block may hold its file under a name that now stands for another.
  bool HoldsHostFile(const Fcb& fcb, uint8_t drive, const DosName& name);

  // Closes every host file (the exit roads call it after the interpreter's own close).
  void CloseAll();

 private:
  // The bytes read ahead of a file's sequential reads: they stand for the file's bytes only
  // while no write, create, delete or rename of this session has been made since they were
  // read (`changes`), so one host read serves many records.
  struct ReadAhead {
    std::vector<uint8_t> bytes;
    uint64_t offset = 0;
    uint64_t changes = 0;
  };
  struct OpenFile {
    uint32_t fcb = 0;  // linear address of the block that opened it
    uint8_t drive = 0;
    std::string host_name;
    HostFile file;
    ReadAhead ahead;
  };
  // Records of one file waiting to be written at `offset`, and the failure of an earlier
  // write-out of them.
  struct Gathered {
    uint32_t fcb = 0;
    uint64_t offset = 0;
    std::vector<uint8_t> bytes;
    DosFailure failure = DosFailure::kNone;
  };
  struct Search {
    uint8_t drive = 0;
    DosName pattern{};
    std::vector<DosEntry> entries;
    size_t next = 0;
  };

  // The drive number of a block (0 = the current drive) from 1, or 0 for one beyond P:.
  uint8_t DriveOf(const Fcb& fcb) const { return DriveNumber(fcb.drive()); }
  uint8_t DriveNumber(uint8_t drive) const;
  // The host directory of a drive number, or nullptr for a drive without one.
  const HostDirectory* Directory(uint8_t drive);
  std::vector<DosEntry> Entries(uint8_t drive);
  // The entry a name without wildcards names: the one the host spells the same, else the
  // first that matches regardless of case; with wildcards, the first match.
  static const DosEntry* Find(const std::vector<DosEntry>& entries, const DosName& name);
  OpenFile* Opened(const Fcb& fcb);
  void Attach(const Fcb& fcb, HostFile file, uint8_t drive, const std::string& host_name);
  DosResult RenameAll(Fcb fcb, bool replace);
  // Moves records of the block from the file into the transfer area; `sequential` reads fill
  // the read-ahead.
  DosResult ReadRecord(Fcb& fcb, uint32_t record, size_t count, uint16_t* records,
                       bool sequential = false);
  // Up to `count` bytes at `offset`, from the read-ahead when it holds them.
  size_t ReadAt(OpenFile& open, uint64_t offset, uint8_t* data, size_t count, bool sequential);
  // Moves one record of the block from the transfer area into the file, or with `gathered`
  // into the gathered records.
  DosResult WriteRecord(Fcb& fcb, uint32_t record, bool gathered = false);
  // Adds the transfer area's `size` bytes at `offset` of the block's file to the gathered
  // records (those of another file, or not just before, are written out first).
  void Gather(const Fcb& fcb, uint64_t offset, size_t size);
  uint16_t RecordSize(Fcb& fcb);
  DosResult ReportSearch();
  // The entry the search reported last, or nullptr when no search is going on.
  const DosEntry* Found() const;
  // Every service but the gathered write first puts the gathered records on the host file, so
  // that whatever it does sees them there.
  void WriteOutGathered();

  Memory& memory_;
  const DriveMap& drives_;
  uint16_t transfer_segment_ = 0;
  uint16_t transfer_offset_ = 0x80;
  TransferTarget transfer_target_ = TransferTarget::kProgramMemory;
  std::array<std::unique_ptr<HostDirectory>, kDrives> directories_;
  std::vector<OpenFile> open_;
  std::optional<Search> search_;
  std::vector<uint8_t> record_;  // host-side copy of the records of one transfer
  uint64_t changes_ = 0;         // writes, creates, deletes and renames made so far
  std::optional<Gathered> gathered_;
};

}  // namespace basic
