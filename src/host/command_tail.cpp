// The DOS command tail from the host words, with a host program file given its DOS name.
#include "host/command_tail.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/dos_names.h"
#include "platform/host_directory.h"

namespace basic {
namespace {

namespace fs = std::filesystem;

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Block bytes as a typed name: capitals, and a dot even without an extension so that no
// default extension is added to it.
std::string TypedName(const DosName& name) {
  std::string typed = HostNameOf(name).value_or("");
  if (typed.find('.') == std::string::npos) typed += '.';
  for (char& c : typed) c = Upper(c);
  return typed;
}

// Whether the first word names a host program file: any word but a DOS switch or a quoted
// DOS name. A word beginning with '/' is a host path when it holds a second '/' or names an
// existing file (so "/F:5" stays a switch).
bool NamesHostFile(const std::string& word) {
  if (word.empty() || word[0] == '"') return word.empty();
  if (word[0] != '/') return true;
  std::error_code error;
  return word.find('/', 1) != std::string::npos || fs::is_regular_file(word, error);
}

}  // namespace

std::string DosFileName(const std::string& directory, const std::string& host_name) {
  // A plain 8.3 name is its own DOS name (aliases are only for the others): no listing needed.
  if (const std::optional<DosName> plain = PlainDosName(host_name)) return TypedName(*plain);
  const HostDirectory listing(directory);
  for (const DosEntry& entry : NameEntries(listing.List())) {
    if (entry.host_name == host_name) return TypedName(entry.name);
  }
  return "";
}

CommandTail BuildCommandTail(const std::vector<std::string>& words, bool a_mapped,
                             DriveMap& drives) {
  CommandTail tail;
  for (size_t i = 0; i < words.size(); ++i) {
    std::string word = words[i];
    if (i == 0 && NamesHostFile(word)) {
      std::error_code error;
      fs::path path = fs::weakly_canonical(fs::absolute(word, error), error);
      if (fs::is_directory(path, error)) {
        tail.error = "program file '" + word + "' is a directory, not a program file";
        return tail;
      }
      if (word.empty() || path.filename().empty()) {
        tail.error = "program file '" + word + "' is not a file name";
        return tail;
      }
      fs::path directory = path.parent_path();
      if (!fs::is_directory(directory, error)) {
        tail.error = "program file '" + word + "': no such directory";
        return tail;
      }
      const std::string dos = DosFileName(directory.string(), path.filename().string());
      if (dos.empty()) {
        tail.error = "program file '" + word + "': no such file";
        return tail;
      }
      if (!a_mapped) drives.Map('A', directory.string());
      char letter = 0;
      for (char l = 'A'; l < 'A' + DriveMap::kDrives && letter == 0; ++l) {
        if (drives.IsMapped(l) && fs::equivalent(drives.Directory(l), directory, error)) letter = l;
      }
      if (letter == 0) {
        tail.error = "program file '" + word + "' is not in the directory of a mapped drive";
        return tail;
      }
      word = "\"" + std::string(1, letter) + ":" + dos + "\"";
    }
    if (i > 0) tail.text += ' ';
    tail.text += word;
  }
  if (tail.text.size() > kMaxCommandTail) {
    tail.error =
        "the DOS command tail is longer than " + std::to_string(kMaxCommandTail) + " characters";
    tail.text.clear();
  }
  return tail;
}

}  // namespace basic
