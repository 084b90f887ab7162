// Plain names, aliases and name matching of the DOS file services.
#include "platform/dos_names.h"

#include <algorithm>
#include <set>

namespace basic {

namespace {

constexpr size_t kNameBytes = 8;
constexpr size_t kExtensionBytes = 3;
constexpr uint8_t kWildcard = '?';

bool IsLetter(uint8_t byte) { return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z'); }

uint8_t Folded(uint8_t byte) {
  return byte >= 'a' && byte <= 'z' ? static_cast<uint8_t>(byte - 'a' + 'A') : byte;
}

bool IsFirstByte(uint8_t byte) { return IsLetter(byte) || byte == '$'; }

// Any byte of a plain name after the first, and of an extension. The dot, the slash, "*" and
// "?" are left out: a host name holding one is no plain name.
bool IsNameByte(uint8_t byte) {
  constexpr std::string_view kMarks = "#$%&'()+,-~";
  return IsLetter(byte) || (byte >= '0' && byte <= '9') ||
         (kMarks.find(static_cast<char>(byte)) != std::string_view::npos);
}

// A run of block bytes: name bytes, then only padding blanks; `first` is the rule of its
// first byte, and a run that must not be empty is checked by the caller.
bool IsValidRun(const uint8_t* bytes, size_t size, bool wildcards, bool (*first)(uint8_t)) {
  size_t length = size;
  while (length > 0 && bytes[length - 1] == ' ') --length;
  for (size_t i = 0; i < length; ++i) {
    const uint8_t byte = bytes[i];
    if (wildcards && byte == kWildcard) continue;
    if (!(i == 0 ? first(byte) : IsNameByte(byte))) return false;
  }
  return true;
}

DosName Blanks() {
  DosName name;
  name.fill(' ');
  return name;
}

DosName Folded(const DosName& name) {
  DosName folded;
  std::transform(name.begin(), name.end(), folded.begin(), [](uint8_t b) { return Folded(b); });
  return folded;
}

// The name bytes of `text` that a plain name may hold, in capitals.
std::string Filtered(std::string_view text) {
  std::string kept;
  for (char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    if (IsNameByte(byte) && byte != '~') kept.push_back(static_cast<char>(Folded(byte)));
  }
  return kept;
}

// The alias number `n` of a host name whose filtered stem and extension are given.
DosName Alias(const std::string& stem, const std::string& extension, int n) {
  const std::string suffix = "~" + std::to_string(n);
  const std::string base = stem.substr(0, kNameBytes - suffix.size()) + suffix;
  DosName name = Blanks();
  std::copy(base.begin(), base.end(), name.begin());
  std::copy(extension.begin(), extension.end(), name.begin() + kNameBytes);
  return name;
}

}  // namespace

std::optional<DosName> PlainDosName(std::string_view name) {
  const size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > kNameBytes || extension.size() > kExtensionBytes) {
    return std::nullopt;
  }
  if (dot != std::string_view::npos && extension.empty()) return std::nullopt;
  // A blank would read back as padding and name another file.
  if (name.find(' ') != std::string_view::npos) return std::nullopt;
  DosName bytes = Blanks();
  for (size_t i = 0; i < base.size(); ++i) bytes[i] = static_cast<uint8_t>(base[i]);
  for (size_t i = 0; i < extension.size(); ++i) {
    bytes[kNameBytes + i] = static_cast<uint8_t>(extension[i]);
  }
  if (!IsValidDosName(bytes, false)) return std::nullopt;
  return bytes;
}

bool IsValidDosName(const DosName& name, bool wildcards) {
  if (name[0] == ' ') return false;
  return IsValidRun(name.data(), kNameBytes, wildcards, IsFirstByte) &&
         IsValidRun(name.data() + kNameBytes, kExtensionBytes, wildcards, IsNameByte);
}

std::optional<std::string> HostNameOf(const DosName& name) {
  if (!IsValidDosName(name, false)) return std::nullopt;
  std::string host(name.begin(), name.begin() + kNameBytes);
  std::string extension(name.begin() + kNameBytes, name.end());
  host.erase(host.find_last_not_of(' ') + 1);
  extension.erase(extension.find_last_not_of(' ') + 1);
  if (!extension.empty()) host += "." + extension;
  return host;
}

bool NameMatches(const DosName& pattern, const DosName& name) {
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != kWildcard && Folded(pattern[i]) != Folded(name[i])) return false;
  }
  return true;
}

std::vector<DosEntry> NameEntries(const std::vector<HostEntry>& listing) {
  std::vector<DosEntry> entries(listing.size());
  std::set<DosName> taken;
  for (size_t i = 0; i < listing.size(); ++i) {
    entries[i].host_name = listing[i].name;
    if (std::optional<DosName> plain = PlainDosName(listing[i].name)) {
      entries[i].name = *plain;
      taken.insert(Folded(*plain));
    }
  }
  for (size_t i = 0; i < listing.size(); ++i) {
    const std::string& host = listing[i].name;
    if (PlainDosName(host)) continue;
    const size_t dot = host.rfind('.');
    std::string stem = Filtered(host.substr(0, dot));
    if (stem.empty() || !IsFirstByte(static_cast<uint8_t>(stem[0]))) stem.insert(0, "$");
    const std::string extension = dot == std::string::npos
                                      ? std::string()
                                      : Filtered(host.substr(dot + 1)).substr(0, kExtensionBytes);
    DosName alias;
    for (int n = 1;; ++n) {
      alias = Alias(stem, extension, n);
      if (taken.insert(alias).second) break;
    }
    entries[i].name = alias;
  }
  return entries;
}

}  // namespace basic
