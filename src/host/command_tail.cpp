// The DOS command tail from the host words, with a host program file given its DOS name.
#include "host/command_tail.h"

#include <filesystem>
#include <system_error>

namespace basic {
namespace {

namespace fs = std::filesystem;

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The bytes the interpreter's file-name parser takes after the first place of a name: letters,
// '$' and '#' up to '9' without its wildcard '*' and separators '.' and '/'.
bool IsLaterNameByte(char c) {
  return IsLetter(c) || c == '$' || (c >= '#' && c <= '9' && c != '*' && c != '.' && c != '/');
}

}  // namespace

std::string DosFileName(const std::string& host_name) {
  size_t dot = host_name.find('.');
  std::string name = host_name.substr(0, dot);
  std::string extension = dot == std::string::npos ? "" : host_name.substr(dot + 1);
  if (name.empty() || name.size() > 8 || extension.size() > 3) return "";
  if (!IsLetter(name[0]) && name[0] != '$') return "";
  for (size_t i = 1; i < name.size(); ++i) {
    if (!IsLaterNameByte(name[i])) return "";
  }
  for (char c : extension) {
    if (!IsLaterNameByte(c)) return "";
  }
  std::string dos;
  for (char c : name) dos += Upper(c);
  // A name without an extension keeps its dot, so that no default extension is added to it.
  dos += '.';
  for (char c : extension) dos += Upper(c);
  return dos;
}

CommandTail BuildCommandTail(const std::vector<std::string>& words, bool a_mapped,
                             DriveMap& drives) {
  CommandTail tail;
  for (size_t i = 0; i < words.size(); ++i) {
    std::string word = words[i];
    if (i == 0 && (word.empty() || (word[0] != '"' && word[0] != '/'))) {
      std::error_code error;
      fs::path path = fs::weakly_canonical(fs::absolute(word, error), error);
      if (word.empty() || fs::is_directory(path, error)) {
        tail.error = "program file '" + word + "' is not a file name";
        return tail;
      }
      std::string dos = DosFileName(path.filename().string());
      if (dos.empty()) {
        tail.error = "program file '" + word + "' has no DOS name (at most 8 letters, digits " +
                     "or #$%&'()+,- beginning with a letter, a dot and at most 3 more)";
        return tail;
      }
      fs::path directory = path.parent_path();
      if (!fs::is_directory(directory, error)) {
        tail.error = "program file '" + word + "': no such directory";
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
