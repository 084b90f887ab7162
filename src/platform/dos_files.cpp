// DOS file services over host directories: names resolved against the listing of the drive's
// directory, records moved with positioned host transfers.
#include "platform/dos_files.h"

#include <algorithm>
#include <cerrno>

namespace basic {

namespace {

// The block stores its position as a block number and a record within it: record 300 is block 2,
// record 44, since 2 * 128 + 44 = 300.
constexpr uint32_t kRecordsPerBlock = 128;
constexpr uint64_t kLargestFile = 0xFFFFFFFF;  // the block's file size is 32 bits
constexpr uint8_t kWildcard = '?';
// Both the size of one read-ahead and the largest request that may start one; a larger request
// goes straight to the host file.
constexpr size_t kReadAheadBytes = 16384;
// Gathered writes go to the host once this many bytes are waiting, which is 256 records of 128
// bytes.
constexpr size_t kGatheredBytes = 32768;

DosResult Failed(DosFailure failure, uint8_t code = DosResult::kFailed) { return {code, failure}; }

// The reason a host call gave in errno, or `otherwise` when it is none of the known ones.
DosFailure FailureOf(int error, DosFailure otherwise) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
      return DosFailure::kDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return DosFailure::kDiskFull;
    case ENOENT:
      return DosFailure::kNotFound;
    // Callers that pass kNotFound, such as rename, get kExists here. Create passes kDiskFull, and
    // an existing name keeps that answer.
    case EEXIST:
      return otherwise == DosFailure::kNotFound ? DosFailure::kExists : otherwise;
    default:
      return otherwise;
  }
}

bool HasWildcard(const DosName& name) {
  return std::find(name.begin(), name.end(), kWildcard) != name.end();
}

// A host file may be larger than the block's 32-bit size field can say; it is shown as the largest
// size rather than wrapping to a small one.
uint32_t Clamped(uint64_t size) { return static_cast<uint32_t>(std::min(size, kLargestFile)); }

uint32_t CurrentRecord(const Fcb& fcb) {
  return fcb.current_block() * kRecordsPerBlock + fcb.current_record();
}

void SetCurrentRecord(Fcb& fcb, uint32_t record) {
  fcb.set_current_block(static_cast<uint16_t>(record / kRecordsPerBlock));
  fcb.set_current_record(static_cast<uint8_t>(record % kRecordsPerBlock));
}

}  // namespace

// Gathered bytes must reach their host file before the sync, or the sync would miss them.
void DosFiles::DiskReset() {
  WriteOutGathered();
  for (const OpenFile& open : open_) open.file.Sync();
}

// Turns a drive code into 1 for A, 2 for B and so on, with 0 standing for the current drive. A
// result of 0 means no such drive, which Directory answers with nullptr.
uint8_t DosFiles::DriveNumber(uint8_t drive) const {
  if (drive == 0) return static_cast<uint8_t>(CurrentDrive() + 1);
  return drive <= kDrives ? drive : 0;
}

// Keeps one directory object per drive and replaces it when the drive is mapped to another path. A
// replacement destroys the old object, so don't hold the returned pointer across another call for
// the same drive.
const HostDirectory* DosFiles::Directory(uint8_t drive) {
  if (drive == 0) return nullptr;
  const std::string path = drives_.Directory(static_cast<char>('A' + drive - 1));
  if (path.empty()) return nullptr;
  std::unique_ptr<HostDirectory>& directory = directories_[drive - 1];
  // A directory that could not be opened is tried again, so one made later becomes the disk.
  if (!directory || directory->path() != path || !directory->is_open()) {
    directory = std::make_unique<HostDirectory>(path);
  }
  return directory->is_open() ? directory.get() : nullptr;
}

// A drive without a directory gives an empty list, so most callers report it as a name not found.
std::vector<DosEntry> DosFiles::Entries(uint8_t drive) {
  const HostDirectory* directory = Directory(drive);
  return directory != nullptr ? NameEntries(directory->List()) : std::vector<DosEntry>();
}

// An exact name wins over a match found earlier in the listing; failing that, the first match is
// taken. The result points into entries, which must outlive it and stay unchanged.
const DosEntry* DosFiles::Find(const std::vector<DosEntry>& entries, const DosName& name) {
  const DosEntry* found = nullptr;
  for (const DosEntry& entry : entries) {
    if (!NameMatches(name, entry.name)) continue;
    if (entry.name == name) return &entry;
    if (found == nullptr) found = &entry;
  }
  return found;
}

// An open file is known by the linear address of its control block, not by the name in it. A
// program that moves the block loses the connection.
DosFiles::OpenFile* DosFiles::Opened(const Fcb& fcb) {
  for (OpenFile& open : open_) {
    if (open.fcb == fcb.linear()) return &open;
  }
  return nullptr;
}

// A block opened again without a close gives up its old host file.
void DosFiles::Attach(const Fcb& fcb, HostFile file, uint8_t drive,
                      const std::string& host_name) {
  // Open and Create have already written out the waiting bytes, so what is dropped here is the
  // gathered run and any failure it remembers.
  if (gathered_ && gathered_->fcb == fcb.linear()) gathered_.reset();
  // The entry is replaced whole, including its read-ahead, so bytes buffered from the former file
  // can't be returned for the new one.
  if (OpenFile* open = Opened(fcb)) {
    *open = {fcb.linear(), drive, host_name, std::move(file), {}};
  } else {
    open_.push_back({fcb.linear(), drive, host_name, std::move(file), {}});
  }
}

// Tells whether the name would now lead to the host file this block has open. It compares host
// names from the current listing, so the name in the block itself plays no part.
bool DosFiles::HoldsHostFile(const Fcb& fcb, uint8_t drive, const DosName& name) {
  const OpenFile* open = Opened(fcb);
  const uint8_t number = DriveNumber(drive);
  if (open == nullptr || open->drive != number || !IsValidDosName(name, false)) return false;
  const std::vector<DosEntry> entries = Entries(number);
  const DosEntry* entry = Find(entries, name);
  return entry != nullptr && entry->host_name == open->host_name;
}

// A name with wildcards opens the first match. The block is changed only once the host file is
// open, so a failed open leaves its fields as they were.
DosResult DosFiles::Open(Fcb fcb) {
  WriteOutGathered();
  if (!IsValidDosName(fcb.name(), true)) return Failed(DosFailure::kBadName);
  const uint8_t drive = DriveOf(fcb);
  const std::vector<DosEntry> entries = Entries(drive);
  const DosEntry* entry = Find(entries, fcb.name());
  if (entry == nullptr) return Failed(DosFailure::kNotFound);
  HostFile file = Directory(drive)->Open(entry->host_name);
  if (!file.is_open()) return Failed(FailureOf(errno, DosFailure::kNotFound));
  fcb.set_drive(drive);
  // The record within the block is left alone, and the record size goes back to the default. A
  // caller that wants another size sets it after opening.
  fcb.set_current_block(0);
  fcb.set_record_size(kDefaultRecordSize);
  fcb.set_file_size(Clamped(file.Size()));
  Attach(fcb, std::move(file), drive, entry->host_name);
  return {};
}

DosResult DosFiles::Create(Fcb fcb) {
  WriteOutGathered();
  const DosName name = fcb.name();
  if (!IsValidDosName(name, false)) return Failed(DosFailure::kBadName);
  const uint8_t drive = DriveOf(fcb);
  const HostDirectory* directory = Directory(drive);
  // With no directory behind the drive there is nowhere to make the file, which is reported as a
  // full disk, the same fallback as for a failed host create.
  if (directory == nullptr) return Failed(DosFailure::kDiskFull);
  const std::vector<DosEntry> entries = Entries(drive);
  const DosEntry* entry = Find(entries, name);
  // Raising the count makes every read-ahead filled before now stale. It is raised before the host
  // call, so it counts even when that call fails.
  ++changes_;
  // An existing file is emptied under the host name it already has. Only a new file gets a name
  // from HostNameOf, whose result is used unchecked because the name passed the test above.
  const std::string host_name = entry != nullptr ? entry->host_name : *HostNameOf(name);
  HostFile file = entry != nullptr ? directory->Truncate(host_name)
                                   : directory->CreateNew(host_name);
  if (!file.is_open()) return Failed(FailureOf(errno, DosFailure::kDiskFull));
  fcb.set_drive(drive);
  fcb.set_current_block(0);
  fcb.set_record_size(kDefaultRecordSize);
  fcb.set_file_size(0);
  Attach(fcb, std::move(file), drive, host_name);
  return {};
}

// Waiting bytes are written first, while the file is still open. A failure of that write is
// dropped here, so a caller that needs it calls FinishGathered before closing.
DosResult DosFiles::Close(Fcb fcb) {
  WriteOutGathered();
  const uint32_t linear = fcb.linear();
  if (gathered_ && gathered_->fcb == linear) gathered_.reset();
  const auto open = std::find_if(open_.begin(), open_.end(),
                                 [linear](const OpenFile& o) { return o.fcb == linear; });
  if (open == open_.end()) return Failed(DosFailure::kNotOpen);
  open_.erase(open);
  return {};
}

DosResult DosFiles::Delete(Fcb fcb) {
  WriteOutGathered();
  const DosName name = fcb.name();
  if (!IsValidDosName(name, true)) return Failed(DosFailure::kBadName);
  const uint8_t drive = DriveOf(fcb);
  const std::vector<DosEntry> entries = Entries(drive);
  // These pointers refer into entries, which is const and lives until the end of the call.
  std::vector<const DosEntry*> doomed;
  if (!HasWildcard(name)) {
    if (const DosEntry* entry = Find(entries, name)) doomed.push_back(entry);
  } else {
    for (const DosEntry& entry : entries) {
      if (NameMatches(name, entry.name)) doomed.push_back(&entry);
    }
  }
  if (doomed.empty()) return Failed(DosFailure::kNotFound);
  ++changes_;
  // The first failure ends the loop, and files removed before it stay removed.
  for (const DosEntry* entry : doomed) {
    if (!Directory(drive)->Remove(entry->host_name)) {
      return Failed(FailureOf(errno, DosFailure::kNotFound));
    }
  }
  return {};
}

DosResult DosFiles::Rename(Fcb fcb) { return RenameAll(fcb, false); }

DosResult DosFiles::RenameReplacing(Fcb fcb) { return RenameAll(fcb, true); }

// Without wildcards one file is renamed, otherwise every match in turn. A failure part way leaves
// the earlier renames in place.
DosResult DosFiles::RenameAll(Fcb fcb, bool replace) {
  WriteOutGathered();
  const DosName old_name = fcb.name();
  const DosName new_name = fcb.new_name();
  if (!IsValidDosName(old_name, true) || !IsValidDosName(new_name, true)) {
    return Failed(DosFailure::kBadName);
  }
  const uint8_t drive = DriveOf(fcb);
  std::vector<DosEntry> entries = Entries(drive);
  // The sources are copies because entries is read again during the loop, which would leave
  // pointers into it dangling.
  std::vector<DosEntry> sources;
  if (!HasWildcard(old_name)) {
    if (const DosEntry* entry = Find(entries, old_name)) sources.push_back(*entry);
  } else {
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(sources),
                 [&](const DosEntry& e) { return NameMatches(old_name, e.name); });
  }
  if (sources.empty()) return Failed(DosFailure::kNotFound);
  ++changes_;
  bool renamed = false;
  for (const DosEntry& source : sources) {
    DosName target = new_name;
    for (size_t i = 0; i < target.size(); ++i) {
      // A wildcard in the new name keeps the old character at that position: FILE1 renamed to
      // DATA? becomes DATA1.
      if (target[i] == kWildcard) target[i] = source.name[i];
    }
    const std::optional<std::string> host_target = HostNameOf(target);
    if (!host_target) return Failed(DosFailure::kBadName);
    // The listing as it is now: an earlier rename of this call may have taken the name.
    if (renamed) entries = Entries(drive);
    const DosEntry* taken = Find(entries, target);
    // A file that already has the target name doesn't clash with itself.
    if (taken != nullptr && taken->host_name == source.host_name) taken = nullptr;
    if (taken != nullptr && !replace) return Failed(DosFailure::kExists);
    // When replacing, the host name of the file being replaced is reused, so the directory doesn't
    // end up with two host files for one DOS name.
    const std::string& to = taken != nullptr ? taken->host_name : *host_target;
    if (!Directory(drive)->Rename(source.host_name, to, taken != nullptr)) {
      return Failed(FailureOf(errno, DosFailure::kNotFound));
    }
    renamed = true;
  }
  return {};
}

// Takes the listing once, and later steps walk that copy, so files made during the search don't
// appear in it. The previous search ends even when the new pattern is refused.
DosResult DosFiles::SearchFirst(Fcb fcb) {
  WriteOutGathered();
  search_.reset();
  const DosName pattern = fcb.name();
  if (!IsValidDosName(pattern, true)) return Failed(DosFailure::kBadName);
  const uint8_t drive = DriveOf(fcb);
  search_ = Search{drive, pattern, Entries(drive), 0};
  return ReportSearch();
}

DosResult DosFiles::SearchNext() {
  WriteOutGathered();
  if (!search_) return Failed(DosFailure::kNotFound);
  return ReportSearch();
}

// ReportSearch moves next past an entry before reporting it, so the last one reported is at next -
// 1. The pointer holds until the search is replaced or ends.
const DosEntry* DosFiles::Found() const {
  if (!search_ || search_->next == 0) return nullptr;
  return &search_->entries[search_->next - 1];
}

// Removes the host file but leaves the search's listing alone, so SearchNext carries on with the
// entry after it.
DosResult DosFiles::DeleteFound() {
  WriteOutGathered();
  const DosEntry* found = Found();
  const HostDirectory* directory = search_ ? Directory(search_->drive) : nullptr;
  if (found == nullptr || directory == nullptr) return Failed(DosFailure::kNotFound);
  ++changes_;
  if (!directory->Remove(found->host_name)) return Failed(FailureOf(errno, DosFailure::kNotFound));
  return {};
}

bool DosFiles::FoundHeldBy(const Fcb& fcb) {
  const OpenFile* open = Opened(fcb);
  const DosEntry* found = Found();
  // A non-null found means a search is active, so search_ can be read here; the order of the tests
  // matters.
  return open != nullptr && found != nullptr && open->drive == search_->drive &&
         open->host_name == found->host_name;
}

// Needs an active search. It writes the next match to the transfer address, with the size read now
// rather than when the listing was taken.
DosResult DosFiles::ReportSearch() {
  while (search_->next < search_->entries.size()) {
    const DosEntry& entry = search_->entries[search_->next++];
    if (!NameMatches(search_->pattern, entry.name)) continue;
    const HostDirectory* directory = Directory(search_->drive);
    const uint64_t size = directory != nullptr ? directory->SizeOf(entry.host_name) : 0;
    Fcb(memory_, transfer_segment_, transfer_offset_)
        .SetFoundEntry(search_->drive, entry.name, Clamped(size));
    return {};
  }
  // Running out ends the search, so further calls to SearchNext fail and Found gives nullptr.
  search_.reset();
  return Failed(DosFailure::kNotFound);
}

// A zero size is replaced in the program's block as well, so ReadRecord can divide by the result.
uint16_t DosFiles::RecordSize(Fcb& fcb) {
  if (fcb.record_size() == 0) fcb.set_record_size(kDefaultRecordSize);
  return fcb.record_size();
}

// Serves a read from the file's read-ahead when it can. Random reads may use a buffer that is
// there but don't fill one, since what they need next is not known.
size_t DosFiles::ReadAt(OpenFile& open, uint64_t offset, uint8_t* data, size_t count,
                        bool sequential) {
  ReadAhead& ahead = open.ahead;
  // The whole request must lie in the buffer, with no change counted since it was filled. The
  // count is shared by all files, which covers a host file opened through two blocks. With
  // 100-byte records, record 163 would end at 16400, past a buffer of 16384 bytes from offset 0,
  // so the buffer is refilled from 16300.
  const bool held = ahead.changes == changes_ && offset >= ahead.offset &&
                    offset + count <= ahead.offset + ahead.bytes.size();
  if (!held) {
    if (!sequential || count > kReadAheadBytes) return open.file.ReadAt(offset, data, count);
    ahead.bytes.resize(kReadAheadBytes);
    // The second resize cuts the buffer to what the host gave, so near the end of the file its
    // size marks where the data stops.
    ahead.bytes.resize(open.file.ReadAt(offset, ahead.bytes.data(), kReadAheadBytes));
    ahead.offset = offset;
    ahead.changes = changes_;
  }
  const uint64_t start = offset - ahead.offset;
  const size_t got = static_cast<size_t>(std::min<uint64_t>(count, ahead.bytes.size() - start));
  std::copy_n(ahead.bytes.begin() + static_cast<ptrdiff_t>(start), got, data);
  return got;
}

DosResult DosFiles::ReadRecord(Fcb& fcb, uint32_t record, size_t count, uint16_t* records,
                               bool sequential) {
  // A read must see bytes that a gathered write still holds back.
  WriteOutGathered();
  *records = 0;
  OpenFile* open = Opened(fcb);
  if (open == nullptr) return Failed(DosFailure::kNotOpen, DosResult::kEndOfFile);
  const size_t size = RecordSize(fcb);
  const size_t total = size * count;
  // The transfer has to end within its segment: 128 bytes at offset FF80h just fit, one more would
  // not.
  if (transfer_offset_ + total > 0x10000) return Failed(DosFailure::kNone, DosResult::kSegmentWrap);
  const uint64_t offset = uint64_t{record} * size;
  // The zeros matter for a last record cut short: what the file lacks is delivered as zero bytes.
  record_.assign(total, 0);
  const size_t got =
      offset < kLargestFile ? ReadAt(*open, offset, record_.data(), total, sequential) : 0;
  if (got == 0) return Failed(DosFailure::kNone, DosResult::kEndOfFile);
  const size_t whole = got / size;
  // A cut-short record counts as delivered. Three 128-byte records asked from a 300-byte file give
  // 2 whole and 1 partial, so 384 bytes are copied and the result is kPartial.
  const bool partial = got % size != 0;
  *records = static_cast<uint16_t>(whole + partial);
  if (transfer_target_ == TransferTarget::kScratchBuffer) {
    memory_.StoreCopyIn(transfer_segment_, transfer_offset_, record_.data(), *records * size);
  } else {
    memory_.CopyIn(transfer_segment_, transfer_offset_, record_.data(), *records * size);
  }
  if (partial) return Failed(DosFailure::kNone, DosResult::kPartial);
  // The file ended exactly on a record boundary. The records before it are already in memory and
  // counted, although the result says end of file.
  if (whole < count) return Failed(DosFailure::kNone, DosResult::kEndOfFile);
  return {};
}

// With gathered set, success means the bytes were taken from memory; a host failure shows up later
// through FinishGathered.
DosResult DosFiles::WriteRecord(Fcb& fcb, uint32_t record, bool gathered) {
  if (!gathered) WriteOutGathered();
  OpenFile* open = Opened(fcb);
  if (open == nullptr) return Failed(DosFailure::kNotOpen, DosResult::kEndOfFile);
  const size_t size = RecordSize(fcb);
  if (transfer_offset_ + size > 0x10000) return Failed(DosFailure::kNone, DosResult::kSegmentWrap);
  // Worked out in 64 bits, so a high record number can't wrap past the size test.
  const uint64_t end = (uint64_t{record} + 1) * size;
  if (end > kLargestFile) return Failed(DosFailure::kDiskFull, DosResult::kEndOfFile);
  ++changes_;
  if (gathered) {
    Gather(fcb, end - size, size);
  } else {
    record_.resize(size);
    memory_.CopyOut(transfer_segment_, transfer_offset_, record_.data(), size);
    if (!open->file.WriteAt(end - size, record_.data(), size)) {
      return Failed(FailureOf(errno, DosFailure::kDiskFull), DosResult::kEndOfFile);
    }
  }
  // The recorded size only grows; rewriting a record inside the file leaves it as it is.
  if (end > fcb.file_size()) fcb.set_file_size(static_cast<uint32_t>(end));
  return {};
}

DosResult DosFiles::SequentialRead(Fcb fcb) {
  const uint32_t record = CurrentRecord(fcb);
  uint16_t records;
  const DosResult result = ReadRecord(fcb, record, 1, &records, true);
  // A partial last record moves the position on too; at a plain end of file it stays, so the next
  // read tries the same record.
  if (records != 0) SetCurrentRecord(fcb, record + 1);
  return result;
}

DosResult DosFiles::SequentialWrite(Fcb fcb) {
  const uint32_t record = CurrentRecord(fcb);
  const DosResult result = WriteRecord(fcb, record);
  if (result.ok()) SetCurrentRecord(fcb, record + 1);
  return result;
}

// Sets the sequential position to the random record without moving past it, so a sequential read
// that follows gets the same record again.
DosResult DosFiles::RandomRead(Fcb fcb) {
  const uint32_t record = fcb.random_record();
  SetCurrentRecord(fcb, record);
  uint16_t records;
  return ReadRecord(fcb, record, 1, &records);
}

// As for a random read, the sequential position is set to this record and stays there, whether or
// not the write succeeds.
DosResult DosFiles::RandomWrite(Fcb fcb) {
  const uint32_t record = fcb.random_record();
  SetCurrentRecord(fcb, record);
  return WriteRecord(fcb, record);
}

DosResult DosFiles::GatheredSequentialWrite(Fcb fcb) {
  const uint32_t record = CurrentRecord(fcb);
  const DosResult result = WriteRecord(fcb, record, true);
  if (result.ok()) SetCurrentRecord(fcb, record + 1);
  return result;
}

// Collects records of one block that follow each other in the file, to be written in one host
// call. Another block or a gap sends out what is waiting first.
void DosFiles::Gather(const Fcb& fcb, uint64_t offset, size_t size) {
  if (gathered_ && (gathered_->fcb != fcb.linear() ||
                    gathered_->offset + gathered_->bytes.size() != offset)) {
    WriteOutGathered();
  }
  if (!gathered_ || gathered_->fcb != fcb.linear()) {
    gathered_ = Gathered{fcb.linear(), offset, {}, DosFailure::kNone};
  }
  // An emptied run may start anywhere, so it takes the new offset while keeping a failure
  // remembered for the same block.
  if (gathered_->bytes.empty()) gathered_->offset = offset;
  const size_t at = gathered_->bytes.size();
  gathered_->bytes.resize(at + size);
  memory_.CopyOut(transfer_segment_, transfer_offset_, gathered_->bytes.data() + at, size);
  // Memory was copied above, so the program may reuse its transfer area whether or not the bytes
  // go out now.
  if (gathered_->bytes.size() >= kGatheredBytes) WriteOutGathered();
}

// Hands over the failure remembered from gathered writes and forgets the run, so a second call
// reports success. The code matches that of a failed direct write.
DosResult DosFiles::FinishGathered() {
  WriteOutGathered();
  if (!gathered_) return {};
  const DosFailure failure = gathered_->failure;
  gathered_.reset();
  return failure == DosFailure::kNone ? DosResult{} : Failed(failure, DosResult::kEndOfFile);
}

// Other services call this first, so the host files are up to date before they act. It returns
// nothing; a failure is kept in the run, and a later write error doesn't replace the first.
void DosFiles::WriteOutGathered() {
  if (!gathered_ || gathered_->bytes.empty()) return;
  Gathered& gathered = *gathered_;
  const auto open = std::find_if(open_.begin(), open_.end(),
                                 [&](const OpenFile& o) { return o.fcb == gathered.fcb; });
  if (open == open_.end()) {
    gathered.failure = DosFailure::kNotOpen;
  } else if (!open->file.WriteAt(gathered.offset, gathered.bytes.data(), gathered.bytes.size()) &&
             gathered.failure == DosFailure::kNone) {
    gathered.failure = FailureOf(errno, DosFailure::kDiskFull);
  }
  // The offset moves on even after a failure, so lost bytes are not tried again and the next
  // record in sequence still joins the run.
  gathered.offset += gathered.bytes.size();
  gathered.bytes.clear();
}

// Moves both the random and the sequential position to the first record not delivered, counting a
// partial one as delivered. A count of zero leaves the block untouched.
DosFiles::BlockRead DosFiles::RandomBlockRead(Fcb fcb, uint16_t count) {
  BlockRead read;
  if (count == 0) return read;
  const uint32_t record = fcb.random_record();
  read.result = ReadRecord(fcb, record, count, &read.records);
  fcb.set_random_record(record + read.records);
  SetCurrentRecord(fcb, record + read.records);
  return read;
}

void DosFiles::CloseAll() {
  // This must come before open_ is cleared, as the waiting bytes need their open file.
  WriteOutGathered();
  gathered_.reset();
  open_.clear();
  search_.reset();
}

}  // namespace basic
