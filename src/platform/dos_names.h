// The mapping between the 11 name bytes of a file control block and host file names: plain
// 8.3 names stand for themselves, every other visible host name gets a NAME~N.EXT alias.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fcb.h"
#include "platform/host_directory.h"

namespace basic {

// A visible host file as the file services see it.
struct DosEntry {
  std::string host_name;
  DosName name;  // the plain name as the host spells it, or the alias in capitals
};

// The block bytes of a plain 8.3 host name: a name of 1 to 8 bytes and, after one dot, an
// extension of 1 to 3, of letters, digits and # $ % & ' ( ) + , - ~, the first byte a letter
// or $ (as a typed file name begins). Nothing for any other name.
std::optional<DosName> PlainDosName(std::string_view name);

// The host name of block bytes: padding blanks dropped, no dot for a blank extension.
// Nothing when the bytes make no plain name (a slash, a dot, a control byte, a blank inside,
// a wildcard, ...): such a name is refused as a bad file name, never encoded.
std::optional<std::string> HostNameOf(const DosName& name);

// Whether block bytes are a name the services accept, "?" standing for any byte where
// `wildcards` allows it.
bool IsValidDosName(const DosName& name, bool wildcards);

// Whether `name` matches `pattern`, letters compared without regard to case, "?" matching
// any byte.
bool NameMatches(const DosName& pattern, const DosName& name);

// The DOS view of a sorted listing: plain names first keep theirs; then, in host-name order,
// each other name gets the lowest NAME~N.EXT that no plain name or earlier alias holds.
std::vector<DosEntry> NameEntries(const std::vector<HostEntry>& listing);

}  // namespace basic
