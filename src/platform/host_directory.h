// Host access for one drive: the visible regular files of one flat host directory and the file
// operations on them, every one relative to the directory's own descriptor and by a plain name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace basic {

// An open host file (owns its descriptor). Transfers are positioned, so nothing is buffered in
// the process: a byte written has reached the host when WriteAt returns.
class HostFile {
 public:
  HostFile() = default;
  explicit HostFile(int descriptor) : descriptor_(descriptor) {}
  HostFile(HostFile&& other) noexcept : descriptor_(other.descriptor_) { other.descriptor_ = -1; }
  HostFile& operator=(HostFile&& other) noexcept;
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;
  ~HostFile() { Close(); }

  bool is_open() const { return descriptor_ >= 0; }
  // Reads up to `count` bytes at `offset`; returns how many were read (short at the end of the
  // file; a read error ends the data there too).
  size_t ReadAt(uint64_t offset, uint8_t* data, size_t count) const;
  // Writes all `count` bytes at `offset`; false when the host refused (errno tells why).
  bool WriteAt(uint64_t offset, const uint8_t* data, size_t count) const;
  uint64_t Size() const;
  // Cuts the file to no bytes; false when the host refused.
  bool TruncateToZero() const;
  void Sync() const;
  void Close();

 private:
  int descriptor_ = -1;
};

// A visible file of the directory: its host name and size.
struct HostEntry {
  std::string name;
};

// Names given to these calls never hold a slash and are never "." or "..": they come from the
// directory's own listing or from a checked DOS name. Files are opened without following a
// symbolic link, so no name reaches anything outside the directory. Failures leave errno set.
class HostDirectory {
 public:
  explicit HostDirectory(const std::string& path);
  HostDirectory(const HostDirectory&) = delete;
  HostDirectory& operator=(const HostDirectory&) = delete;
  ~HostDirectory();

  // False when the path could not be opened as a directory: the drive is then an empty disk.
  bool is_open() const { return descriptor_ >= 0; }
  const std::string& path() const { return path_; }

  // The regular files, sorted by name; names beginning with "." and everything that is not a
  // regular file (directories, devices, symbolic links) are left out as hidden.
  std::vector<HostEntry> List() const;
  // The size of the regular file `name`, 0 when it is gone.
  uint64_t SizeOf(const std::string& name) const;
  // An existing regular file, for reading and writing, or for reading only when writing is
  // not permitted.
  HostFile Open(const std::string& name) const;
  // A new empty file that must not exist yet.
  HostFile CreateNew(const std::string& name) const;
  // An existing regular file emptied.
  HostFile Truncate(const std::string& name) const;
  bool Remove(const std::string& name) const;
  // Renames `from` to `to`; without `replace` an existing `to` makes it fail, with it the old
  // `to` is replaced in one step (no moment without either file).
  bool Rename(const std::string& from, const std::string& to, bool replace) const;

 private:
  // Accepts a descriptor only when it names a regular file; closes it otherwise.
  static HostFile RegularOnly(int descriptor);

  std::string path_;
  int descriptor_ = -1;
};

}  // namespace basic
