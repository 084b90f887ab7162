// Key-script parsing: named keys give the PC key words, plain text its bytes, faults a message.
#include "host/key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace basic {
namespace {

using Kind = KeyScriptItem::Kind;

// The count stays 0 for a key, and the word stays 0 for a wait, because items are compared whole.
KeyScriptItem Key(uint16_t word) { return {Kind::kKey, word, 0}; }
KeyScriptItem Wait(uint32_t count) { return {Kind::kWait, 0, count}; }

struct ScriptCase {
  std::string text;
  std::vector<KeyScriptItem> items;
};

TEST(KeyScriptTest, ParsesTextNamesAndHolds) {
  // A named key's word holds the scan code in its high byte and the character in its low byte.
  // Plain text has a high byte of 0, so A is 0x0041, but a newline becomes Enter's 0x1C0D and the
  // \r before it vanishes. {{ stands for one {, and a } outside an escape is itself, so {{F1} is
  // four keys. The byte \xb1 must be widened without its sign, or it would give 0xFFB1. {WAIT 0}
  // still yields an item.
  const ScriptCase cases[] = {
      {"AB\n", {Key(0x0041), Key(0x0042), Key(0x1C0D)}},
      {"A\r\nB", {Key(0x0041), Key(0x1C0D), Key(0x0042)}},
      {"{{}", {Key(0x007B), Key(0x007D)}},
      {"{{F1}", {Key(0x007B), Key(0x0046), Key(0x0031), Key(0x007D)}},
      {"\x03\x7f\xb1", {Key(0x0003), Key(0x007F), Key(0x00B1)}},
      {"{F1}{F10}{S-F1}{S-F10}", {Key(0x3B00), Key(0x4400), Key(0x5400), Key(0x5D00)}},
      {"{HOME}{UP}{DOWN}{LEFT}{RIGHT}{INS}{DEL}",
       {Key(0x4700), Key(0x4800), Key(0x5000), Key(0x4B00), Key(0x4D00), Key(0x5200), Key(0x5300)}},
      {"{BS}{TAB}{ENTER}{ESC}", {Key(0x0E08), Key(0x0F09), Key(0x1C0D), Key(0x011B)}},
      // The Break key is the plain code 3 (End and Ctrl-\ in the terminal), not Ctrl-C's word.
      {"{BREAK}{C-C}", {Key(0x0003), Key(0x2E03)}},
      // Ctrl-H is its own key, not Backspace; the same for Ctrl-I and Tab, Ctrl-M and Enter.
      {"{C-H}{C-I}{C-M}", {Key(0x2308), Key(0x1709), Key(0x320D)}},
      {"{C-J}{C-Q}{C-X}{C-Y}{C-Z}{A-B}{A-Z}",
       {Key(0x240A), Key(0x1011), Key(0x2D18), Key(0x1519), Key(0x2C1A), Key(0x3000), Key(0x2C00)}},
      {"RUN\n{WAIT 0}{C-C}{WAIT 250}x",
       {Key('R'), Key('U'), Key('N'), Key(0x1C0D), Wait(0), Key(0x2E03), Wait(250), Key('x')}},
      {"", {}},
  };
  for (const ScriptCase& c : cases) {
    KeyScript script = ParseKeyScript(c.text);
    EXPECT_EQ(script.error, "") << c.text;
    EXPECT_EQ(script.items, c.items) << c.text;
  }
}

// The Ctrl- and Alt-letter words must be exactly the ones the interpreter's key table knows.
TEST(KeyScriptTest, CtrlAndAltLettersMatchTheKeyTableWords) {
  // The low byte of a Ctrl word is the letter's place in the alphabet; an Alt word has 0 there
  // under the same scan code: C-C is 0x2E03 and A-C is 0x2E00. Names are given without braces.
  const std::pair<const char*, uint16_t> table[] = {
      {"C-A", 0x1E01}, {"C-B", 0x3002}, {"C-C", 0x2E03}, {"C-D", 0x2004}, {"C-E", 0x1205},
      {"C-F", 0x2106}, {"C-G", 0x2207}, {"C-H", 0x2308}, {"C-I", 0x1709}, {"C-K", 0x250B},
      {"C-L", 0x260C}, {"C-M", 0x320D}, {"C-N", 0x310E}, {"C-O", 0x180F}, {"C-P", 0x1910},
      {"C-R", 0x1312}, {"C-S", 0x1F13}, {"C-T", 0x1414}, {"C-U", 0x1615}, {"C-V", 0x2F16},
      {"C-W", 0x1117}, {"A-A", 0x1E00}, {"A-C", 0x2E00}, {"A-D", 0x2000}, {"A-E", 0x1200},
      {"A-F", 0x2100}, {"A-G", 0x2200}, {"A-I", 0x1700}, {"A-K", 0x2500}, {"A-L", 0x2600},
      {"A-M", 0x3200}, {"A-N", 0x3100}, {"A-O", 0x1800}, {"A-P", 0x1900}, {"A-R", 0x1300},
      {"A-S", 0x1F00}, {"A-T", 0x1400}, {"A-V", 0x2F00}, {"A-W", 0x1100},
  };
  for (const auto& [name, word] : table) {
    // Comparing optionals makes an unknown name an ordinary mismatch instead of a read of an empty
    // value.
    EXPECT_EQ(KeyWordForName(name), std::optional<uint16_t>(word)) << name;
  }
}

TEST(KeyScriptTest, FaultsNameTheLineAndTheEscape) {
  const std::pair<const char*, const char*> cases[] = {
      {"{F11}", "line 1: unknown key name {F11}"},
      {"{F0}", "line 1: unknown key name {F0}"},
      {"{F01}", "line 1: unknown key name {F01}"},
      {"{f1}", "line 1: unknown key name {f1}"},
      {"{C-1}", "line 1: unknown key name {C-1}"},
      {"{}", "line 1: unknown key name {}"},
      {"A\nB\n{NOPE}", "line 3: unknown key name {NOPE}"},
      {"{WAIT}", "line 1: unknown key name {WAIT}"},
      {"{WAIT x}", "line 1: bad statement count in {WAIT x}"},
      {"{WAIT -1}", "line 1: bad statement count in {WAIT -1}"},
      {"{WAIT 99999999999}", "line 1: bad statement count in {WAIT 99999999999}"},
      {"ab{UP", "line 1: \"{\" without a closing \"}\" (write \"{{\" for a \"{\")"},
      {"\n{UP\n}", "line 2: \"{\" without a closing \"}\" (write \"{{\" for a \"{\")"},
  };
  for (const auto& [text, message] : cases) {
    EXPECT_EQ(ParseKeyScript(text).error, message) << text;
  }
}

}  // namespace
}  // namespace basic
