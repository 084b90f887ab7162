// Key scripts: text with {NAME} escapes that stands for the keys of a session, parsed into
// key words and {WAIT n} holds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace basic {

// One element of a parsed key script: a key word, or a hold of the keys behind it until
// `wait` more statements have run.
struct KeyScriptItem {
  enum class Kind { kKey, kWait };
  Kind kind = Kind::kKey;
  uint16_t key = 0;   // for kKey
  uint32_t wait = 0;  // for kWait
  bool operator==(const KeyScriptItem&) const = default;
};

// Result of parsing: the items, or a message saying what is wrong and on which line.
struct KeyScript {
  std::vector<KeyScriptItem> items;
  std::string error;  // empty when the script is good
};

// Parses a key script: plain bytes are keys 00bbh, a newline (or CR LF) is Enter, "{{" is a
// literal "{", "{NAME}" a named key, "{WAIT n}" a hold.
KeyScript ParseKeyScript(std::string_view text);

// The key word of a key name (F1, S-F1, UP, C-A, A-A, ...), if there is such a name.
std::optional<uint16_t> KeyWordForName(std::string_view name);

}  // namespace basic
