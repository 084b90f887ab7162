// Host access for one drive over POSIX descriptors (openat and its relatives).
#include "platform/host_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace basic {

namespace {

// Never follow a symbolic link, never block on a FIFO swapped in after the listing.
constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
// The process umask still takes bits away: under umask 022 a new file gets 0644.
constexpr mode_t kNewFileMode = 0666;

// EROFS counts as well, so a file on a read-only mount can still be opened for reading by the
// fallback in Open.
bool Permission(int error) { return error == EACCES || error == EPERM || error == EROFS; }

}  // namespace

// The self-test matters because Close would otherwise drop the very descriptor being kept. Setting
// the source to -1 leaves one owner, so its destructor closes nothing.
HostFile& HostFile::operator=(HostFile&& other) noexcept {
  if (this != &other) {
    Close();
    descriptor_ = other.descriptor_;
    other.descriptor_ = -1;
  }
  return *this;
}

// Loops because pread may deliver less than asked. With 512 bytes wanted at offset 1000 of a
// 1200-byte file, the first call gives 200, the next gives 0 at offset 1200, and 200 is returned.
size_t HostFile::ReadAt(uint64_t offset, uint8_t* data, size_t count) const {
  size_t done = 0;
  while (done < count) {
    const ssize_t got =
        pread(descriptor_, data + done, count - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

// On false, earlier rounds may already have put part of the data into the file.
bool HostFile::WriteAt(uint64_t offset, const uint8_t* data, size_t count) const {
  size_t done = 0;
  while (done < count) {
    const ssize_t put =
        pwrite(descriptor_, data + done, count - done, static_cast<off_t>(offset + done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      // A zero return sets no errno, so one is supplied for the caller, who reads it after false.
      if (put == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(put);
  }
  return true;
}

// A failed fstat, as on a closed file, also gives 0, so 0 alone does not prove an empty file.
uint64_t HostFile::Size() const {
  struct stat status;
  return fstat(descriptor_, &status) == 0 ? static_cast<uint64_t>(status.st_size) : 0;
}

bool HostFile::TruncateToZero() const { return ftruncate(descriptor_, 0) == 0; }

void HostFile::Sync() const {
  if (descriptor_ >= 0) fsync(descriptor_);
}

void HostFile::Close() {
  if (descriptor_ >= 0) close(descriptor_);
  descriptor_ = -1;
}

HostDirectory::HostDirectory(const std::string& path)
    : path_(path), descriptor_(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}

HostDirectory::~HostDirectory() {
  if (descriptor_ >= 0) close(descriptor_);
}

std::vector<HostEntry> HostDirectory::List() const {
  std::vector<HostEntry> entries;
  // The scan gets a descriptor of its own: closedir closes it, while descriptor_ must stay open,
  // and a fresh open starts reading at the first entry.
  const int scan =
      descriptor_ >= 0 ? openat(descriptor_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
  DIR* directory = scan >= 0 ? fdopendir(scan) : nullptr;
  if (directory == nullptr) {
    // When fdopendir fails, the descriptor still belongs to this function.
    if (scan >= 0) close(scan);
    return entries;
  }
  while (const dirent* entry = readdir(directory)) {
    if (entry->d_name[0] == '.') continue;
    // The directory tells the kind of most entries itself; only where it does not is each
    // one asked (a link is never followed either way).
    if (entry->d_type != DT_REG) {
      struct stat status;
      if (entry->d_type != DT_UNKNOWN ||
          fstatat(descriptor_, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
          !S_ISREG(status.st_mode)) {
        continue;
      }
    }
    entries.push_back({entry->d_name});
  }
  closedir(directory);
  // readdir promises no order. Names compare by byte value, so "B" sorts before "a".
  std::sort(entries.begin(), entries.end(),
            [](const HostEntry& a, const HostEntry& b) { return a.name < b.name; });
  return entries;
}

uint64_t HostDirectory::SizeOf(const std::string& name) const {
  struct stat status;
  if (descriptor_ < 0 || fstatat(descriptor_, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(status.st_mode)) {
    return 0;
  }
  return static_cast<uint64_t>(status.st_size);
}

// Checks the opened descriptor rather than the name, so a file swapped under that name in between
// cannot mislead it.
HostFile HostDirectory::RegularOnly(int descriptor) {
  if (descriptor < 0) return HostFile();
  struct stat status;
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(descriptor);
    // Set after close, which may change errno itself.
    errno = EISDIR;
    return HostFile();
  }
  return HostFile(descriptor);
}

HostFile HostDirectory::Open(const std::string& name) const {
  int descriptor = openat(descriptor_, name.c_str(), O_RDWR | kOpenFlags);
  // Other errors, such as ENOENT, pass straight through without a second attempt.
  if (descriptor < 0 && Permission(errno)) {
    descriptor = openat(descriptor_, name.c_str(), O_RDONLY | kOpenFlags);
  }
  return RegularOnly(descriptor);
}

// O_EXCL makes the existence test and the creation one step; an existing name fails with EEXIST.
HostFile HostDirectory::CreateNew(const std::string& name) const {
  return RegularOnly(
      openat(descriptor_, name.c_str(), O_RDWR | O_CREAT | O_EXCL | kOpenFlags, kNewFileMode));
}

HostFile HostDirectory::Truncate(const std::string& name) const {
  // Opened first and emptied only once it is known to be a regular file.
  HostFile file = RegularOnly(openat(descriptor_, name.c_str(), O_RDWR | kOpenFlags));
  if (file.is_open() && !file.TruncateToZero()) return HostFile();
  return file;
}

bool HostDirectory::Remove(const std::string& name) const {
  return unlinkat(descriptor_, name.c_str(), 0) == 0;
}

bool HostDirectory::Rename(const std::string& from, const std::string& to, bool replace) const {
  if (replace) return renameat(descriptor_, from.c_str(), descriptor_, to.c_str()) == 0;
  if (renameat2(descriptor_, from.c_str(), descriptor_, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  // Only these two errors mean the flag is unsupported; others, such as EEXIST, are final.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the no-replace rename: a hard link cannot replace, so link and drop.
  if (linkat(descriptor_, from.c_str(), descriptor_, to.c_str(), 0) != 0) return false;
  return unlinkat(descriptor_, from.c_str(), 0) == 0;
}

}  // namespace basic
