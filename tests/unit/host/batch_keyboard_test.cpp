// Standard input as keys: each byte its plain key word, a line end one Enter.
#include "host/batch_keyboard.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace basic {
namespace {

std::vector<uint16_t> KeysOf(const std::string& bytes) {
  std::FILE* input = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), input);
  std::rewind(input);
  BatchKeyboard keyboard(input);
  std::vector<uint16_t> keys;
  uint16_t key = 0;
  // Waiting and non-waiting reads take from the same stream.
  while (keys.size() % 2 == 0 ? keyboard.WaitKey(&key) : keyboard.TakeKey(&key)) {
    keys.push_back(key);
  }
  EXPECT_FALSE(keyboard.WaitKey(&key));  // exhausted stays exhausted
  std::fclose(input);
  return keys;
}

TEST(BatchKeyboardTest, BytesArePlainKeysAndLineEndsAreEnter) {
  EXPECT_EQ(KeysOf("AB\n"), (std::vector<uint16_t>{0x0041, 0x0042, 0x1C0D}));
  EXPECT_EQ(KeysOf("A\r\nB\rC\n\n"),
            (std::vector<uint16_t>{0x0041, 0x1C0D, 0x0042, 0x1C0D, 0x0043, 0x1C0D, 0x1C0D}));
  // A control byte is its plain code, not a Ctrl-letter key; braces are not escapes here.
  EXPECT_EQ(KeysOf(std::string("\x03{F1}\xff", 6)),
            (std::vector<uint16_t>{0x0003, 0x007B, 0x0046, 0x0031, 0x007D, 0x00FF}));
  EXPECT_EQ(KeysOf(""), (std::vector<uint16_t>{}));
}

TEST(BatchKeyboardTest, ScriptKeysAreHeldUntilTheirTick) {
  std::vector<uint16_t> buffer;
  BatchKeyboard keyboard(ParseKeyScript("A{WAIT 0}B").items,
                         [&buffer](uint16_t key) { buffer.push_back(key); });
  uint16_t key = 0;
  ASSERT_TRUE(keyboard.WaitKey(&key));
  EXPECT_EQ(key, 'A');
  EXPECT_FALSE(keyboard.TakeKey(&key));
  keyboard.Tick();
  EXPECT_EQ(buffer, (std::vector<uint16_t>{'B'}));
  EXPECT_FALSE(keyboard.WaitKey(&key));
}

TEST(BatchKeyboardTest, TicksAreWantedOnlyWhileAHoldIsNext) {
  std::vector<uint16_t> buffer;
  BatchKeyboard keyboard(ParseKeyScript("{WAIT 1}AB{WAIT 0}C").items,
                         [&buffer](uint16_t key) { buffer.push_back(key); });
  EXPECT_EQ(keyboard.TickInterval(), 1u);
  keyboard.Tick();
  EXPECT_EQ(keyboard.TickInterval(), 1u);
  keyboard.Tick();
  EXPECT_EQ(buffer, (std::vector<uint16_t>{'A', 'B'}));
  EXPECT_EQ(keyboard.TickInterval(), 1u);  // the second hold is next
  uint16_t key = 0;
  ASSERT_TRUE(keyboard.WaitKey(&key));  // a waiting read skips the hold
  EXPECT_EQ(key, 'C');
  EXPECT_EQ(keyboard.TickInterval(), 0u);
  BatchKeyboard from_input(stdin);
  EXPECT_EQ(from_input.TickInterval(), 0u);
}

}  // namespace
}  // namespace basic
