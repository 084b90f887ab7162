// The KeyTable and the initial KeySlots texts.
#include "console/key_table.h"

namespace basic::key_table {

// clang-format off
const std::array<uint16_t, kEntries> kKeyWords = {
    // Home, Up, Down, Left, Right, Ins, Del
    0x4700, 0x4800, 0x5000, 0x4B00, 0x4D00, 0x5200, 0x5300,
    // F1..F10
    0x3B00, 0x3C00, 0x3D00, 0x3E00, 0x3F00, 0x4000, 0x4100, 0x4200, 0x4300, 0x4400,
    // Shift-F1..Shift-F10
    0x5400, 0x5500, 0x5600, 0x5700, 0x5800, 0x5900, 0x5A00, 0x5B00, 0x5C00, 0x5D00,
    // Ctrl-A B C D E F G H I K L M N O P R S T U V W
    0x1E01, 0x3002, 0x2E03, 0x2004, 0x1205, 0x2106, 0x2207, 0x2308, 0x1709, 0x250B, 0x260C,
    0x320D, 0x310E, 0x180F, 0x1910, 0x1312, 0x1F13, 0x1414, 0x1615, 0x2F16, 0x1117,
    // Alt-A C D E F G I K L M N O P R S T V W
    0x1E00, 0x2E00, 0x2000, 0x1200, 0x2100, 0x2200, 0x1700, 0x2500, 0x2600, 0x3200, 0x3100,
    0x1800, 0x1900, 0x1300, 0x1F00, 0x1400, 0x2F00, 0x1100,
};

const std::array<std::string_view, kEntries> kInitialTexts = {
    // The cursor and editing keys type one code each.
    "\x0C", "\x1E", "\x1F", "\x1C", "\x1D", "\x12", "\x7F",
    // Function keys 1..10; 11..20 start empty.
    "CLS\r", "AUTO ", "LIST", "RUN\r", "FILES\r", "KEY LIST", "SAVE \"", "LOAD \"", "INPUT ",
    "PRINT ", "", "", "", "", "", "", "", "", "", "",
    // Ctrl-letters.
    "AUTO ", "BEEP ", "CLOSE ", "DELETE ", " ELSE ", "FOR ", "GOTO ", "HEX$(", "IF ",
    "KILL \"", "LOAD \"", "MERGE ", "NEXT ", "OPEN \"", "PRINT ", "RUN ", "SAVE \"", " THEN ",
    "USING ", "VAL(", "WHILE ",
    // Alt-letters.
    " AND ", "CLS", "DIM", "END", "FIX(", "GOSUB ", "INPUT ", "KEY ", "LIST ", "MID$(", "NOT ",
    "ON ", "PUT ", "RETURN", " STEP ", "TIME$", "VARPTR(", "WEND",
};
// clang-format on

int Find(uint16_t key_word) {
  for (int i = 0; i < kEntries; ++i) {
    if (kKeyWords[i] == key_word) return i;
  }
  return -1;
}

}  // namespace basic::key_table
