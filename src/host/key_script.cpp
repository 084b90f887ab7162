// Key-script parsing: the names of the PC keys and the {NAME} / {WAIT n} escapes.
#include "host/key_script.h"

#include <charconv>

#include "host/pc_keys.h"

namespace basic {
namespace {

struct NamedKey {
  std::string_view name;
  uint16_t key;
};

// Names match exactly, upper case only. The F, S-F, C- and A- keys are absent because
// KeyWordForName computes their words.
constexpr NamedKey kNamedKeys[] = {
    {"UP", pc_key::kUp},       {"DOWN", pc_key::kDown},    {"LEFT", pc_key::kLeft},
    {"RIGHT", pc_key::kRight}, {"HOME", pc_key::kHome},    {"INS", pc_key::kInsert},
    {"DEL", pc_key::kDelete},  {"BS", pc_key::kBackspace}, {"TAB", pc_key::kTab},
    {"ESC", pc_key::kEscape},  {"ENTER", pc_key::kEnter},  {"BREAK", pc_key::kBreak},
};

// "1".."10" as a number, or 0.
int FunctionKeyNumber(std::string_view digits) {
  int n = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // The error test comes first because digits may be empty: from_chars then reports an error and
  // digits[0] is not read. Trailing text ("1x") leaves end short, and a leading zero ("01") is
  // refused, so each function key has one spelling.
  if (ec != std::errc() || end != digits.data() + digits.size() || digits[0] == '0') return 0;
  return n >= 1 && n <= 10 ? n : 0;
}

bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }

std::string LineMessage(int line, const std::string& what) {
  return "line " + std::to_string(line) + ": " + what;
}

}  // namespace

std::optional<uint16_t> KeyWordForName(std::string_view name) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.name == name) return named.key;
  }
  // The letter test guards the scan code table, which is indexed by letter - 'A'. "C-A" gives
  // 1E01h and "A-A" gives 1E00h.
  if (name.size() == 3 && name[1] == '-' && IsLetter(name[2])) {
    if (name[0] == 'C') return pc_key::CtrlLetter(name[2]);
    if (name[0] == 'A') return pc_key::AltLetter(name[2]);
  }
  if (name.size() >= 2 && name[0] == 'F') {
    // A number outside 1 to 10 comes back as 0 and falls through to the nullopt at the end. "F10"
    // gives 4400h, and "S-F1" below gives 5400h.
    if (int n = FunctionKeyNumber(name.substr(1))) return pc_key::FunctionKey(n);
  }
  if (name.size() >= 4 && name.substr(0, 3) == "S-F") {
    if (int n = FunctionKeyNumber(name.substr(3))) return pc_key::ShiftFunctionKey(n);
  }
  return std::nullopt;
}

// Stops at the first error but keeps the items parsed before it, so a caller has to look at error
// before using items.
KeyScript ParseKeyScript(std::string_view text) {
  KeyScript script;
  auto key = [&](uint16_t word) { script.items.push_back({KeyScriptItem::Kind::kKey, word, 0}); };
  int line = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // Drops only the CR of a CR LF pair, as the LF then yields the one Enter. A CR on its own goes
    // on as the plain byte 0Dh.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (c == '\n') {
      key(pc_key::kEnter);
      ++line;
      continue;
    }
    if (c != '{') {
      key(pc_key::PlainByte(static_cast<uint8_t>(c)));
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '{') {
      key(pc_key::PlainByte('{'));
      ++i;
      continue;
    }
    // The search also stops at a newline, so a forgotten "}" is reported on its own line instead
    // of swallowing text up to a later brace. It also means no name spans lines, which keeps the
    // line count right.
    size_t close = text.find_first_of("}\n", i + 1);
    if (close == std::string_view::npos || text[close] != '}') {
      script.error = LineMessage(line, "\"{\" without a closing \"}\" (write \"{{\" for a \"{\")");
      return script;
    }
    std::string_view name = text.substr(i + 1, close - i - 1);
    // Leaves i on the "}", and the loop's ++i steps past it.
    i = close;
    if (name.substr(0, 5) == "WAIT ") {
      std::string_view digits = name.substr(5);
      uint32_t count = 0;
      auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
      // The count is unsigned, so a minus sign is refused, as are trailing characters and values
      // above 4294967295. {WAIT 0} is accepted.
      if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
        script.error = LineMessage(line, "bad statement count in {" + std::string(name) + "}");
        return script;
      }
      script.items.push_back({KeyScriptItem::Kind::kWait, 0, count});
      continue;
    }
    std::optional<uint16_t> word = KeyWordForName(name);
    if (!word) {
      script.error = LineMessage(line, "unknown key name {" + std::string(name) + "}");
      return script;
    }
    key(*word);
  }
  return script;
}

}  // namespace basic
