// The host directories that stand for the DOS drives A: to P:, set from the host command line
// and read by the DOS file services.
#pragma once

#include <array>
#include <string>
#include <utility>

namespace basic {

class DriveMap {
 public:
  static constexpr int kDrives = 16;

  // Maps drive `letter` ('A'..'P', either case) to a host directory; a later mapping wins.
  void Map(char letter, std::string directory) {
    if (int i = Index(letter); i >= 0) directories_[i] = std::move(directory);
  }
  // Whether drive `letter` has a host directory.
  bool IsMapped(char letter) const {
    int i = Index(letter);
    return i >= 0 && !directories_[i].empty();
  }
  // The host directory of drive `letter`, empty when it is not mapped.
  std::string Directory(char letter) const {
    int i = Index(letter);
    return i >= 0 ? directories_[i] : std::string();
  }

 private:
  static int Index(char letter) {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    return letter >= 'A' && letter < 'A' + kDrives ? letter - 'A' : -1;
  }
  std::array<std::string, kDrives> directories_;
};

}  // namespace basic
