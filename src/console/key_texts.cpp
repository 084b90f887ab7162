// Function-key texts: KEY n, text and the KEY LIST / KEY LLIST listings.
#include "console/console.h"
#include "console/key_table.h"
#include "console/keyboard.h"
#include "console/printer.h"
#include "core/interpreter.h"
#include "core/tokens.h"
#include "platform/memory_map.h"

namespace basic {

namespace {

uint16_t FunctionSlot(int key) {
  return static_cast<uint16_t>(Keyboard::FunctionKeySlotsOffset() +
                               (key - 1) * Keyboard::kSlotBytes);
}
}  // namespace

void Keyboard::DefineKey(int key, std::string_view text) {
  Memory& memory = interpreter_.memory();
  const uint16_t slot = FunctionSlot(key);
  memory.StoreFill(memory_map::kCodeSegment, slot, kSlotBytes, 0);
  int placed = 0;
  for (size_t i = 0; i < text.size() && placed < kSlotBytes;) {
    const uint8_t c = static_cast<uint8_t>(text[i]);
    if (c == token::kDoubleByteChar && DoubleByteMode()) {
      // A double-byte character goes in whole or not at all; blanks fill the slot then.
      if (kSlotBytes - placed < 3 || text.size() - i < 3) {
        memory.StoreFill(memory_map::kCodeSegment, static_cast<uint16_t>(slot + placed),
                    static_cast<size_t>(kSlotBytes - placed), ' ');
        return;
      }
      for (int k = 0; k < 3; ++k) {
        memory.Store8(memory_map::kCodeSegment, static_cast<uint16_t>(slot + placed++),
                      static_cast<uint8_t>(text[i++]));
      }
      continue;
    }
    memory.Store8(memory_map::kCodeSegment, static_cast<uint16_t>(slot + placed++), c);
    ++i;
  }
}

std::string Keyboard::KeyText(int key) const {
  std::string text;
  const uint16_t slot = FunctionSlot(key);
  for (int i = 0; i < kSlotBytes; ++i) {
    uint8_t c =
        interpreter_.memory().Read8(memory_map::kCodeSegment, static_cast<uint16_t>(slot + i));
    if (c == 0) break;
    text.push_back(static_cast<char>(c));
  }
  return text;
}

// "PF", the key number in two columns, " : " and the text with control codes shown as "?".
void Keyboard::ListKeyText(int key, bool to_printer) {
  std::string line = "PF ";
  line.push_back(key < 10 ? ' ' : static_cast<char>('0' + key / 10));
  line.push_back(static_cast<char>('0' + key % 10));
  line += " : ";
  for (char c : KeyText(key)) {
    const uint8_t byte = static_cast<uint8_t>(c);
    const bool shown = byte >= 0x20 || (byte == token::kDoubleByteChar && DoubleByteMode());
    line.push_back(shown ? c : '?');
  }
  if (to_printer) {
    interpreter_.printer().PrinterWrite(line);
  } else {
    interpreter_.console().ConsolePrintCounted(line);
  }
}

bool Keyboard::ListKeys() {
  Console& console = interpreter_.console();
  for (int key = 1; key <= kFunctionKeys; ++key) {
    console.ConsoleNewLine();
    console.ConsolePutChar('\t');
    ListKeyText(key, false);
    if (ListingPause()) return false;
  }
  console.ConsoleNewLine();
  return true;
}

bool Keyboard::ListKeysToPrinter() {
  Printer& printer = interpreter_.printer();
  printer.SetPrinterPageLength(0);
  printer.PrinterWrite("\r\nFUNCTION KEY LIST\r\n\n");
  for (int key = 1; key <= kFunctionKeys; ++key) {
    ListKeyText(key, true);
    printer.PrinterNewLine();
    if (ListingPause()) return false;
  }
  return true;
}

}  // namespace basic
