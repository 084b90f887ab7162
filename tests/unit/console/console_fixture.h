// A fresh interpreter on its own machine with recording screen, key and printer doubles, for
// the console folder's tests.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/keyboard.h"
#include "console/printer.h"
#include "core/interpreter.h"
#include "platform/machine.h"
#include "platform/memory_map.h"

namespace basic::testing {

struct RecordingScreen : ScreenHost {
  std::vector<std::string> events;
  int bells = 0;
  void TeletypeChar(int row) override { events.push_back("put" + std::to_string(row)); }
  void LineFeed(int row) override { events.push_back("lf" + std::to_string(row)); }
  void CursorRowChanging(int from, int to) override {
    events.push_back("row" + std::to_string(from) + ">" + std::to_string(to));
  }
  void RowsChanging(int first, int last) override {
    events.push_back("rows" + std::to_string(first) + "-" + std::to_string(last));
  }
  void Bell() override { ++bells; }
};

// Keys handed to waiting reads one by one; `offered` keys go to non-waiting takes (INKEY$).
struct ScriptedKeys : KeyboardHost {
  std::deque<uint16_t> waiting;
  std::deque<uint16_t> offered;
  int waits = 0;
  int takes = 0;
  bool WaitKey(uint16_t* key) override {
    ++waits;
    if (waiting.empty()) return false;
    *key = waiting.front();
    waiting.pop_front();
    return true;
  }
  bool TakeKey(uint16_t* key) override {
    ++takes;
    if (offered.empty()) return false;
    *key = offered.front();
    offered.pop_front();
    return true;
  }
};

struct PaperPrinter : PrinterHost {
  std::string bytes;
  int not_ready_rounds = 0;  // PrinterReady answers false this many times first
  bool PrinterReady() override { return not_ready_rounds-- <= 0; }
  void PrinterByte(uint8_t byte) override { bytes.push_back(static_cast<char>(byte)); }
};

class ConsoleFixture : public ::testing::Test {
 protected:
  ConsoleFixture() {
    machine_.SetScreenHost(&screen_);
    machine_.SetKeyboardHost(&keys_);
    machine_.SetPrinterHost(&printer_);
    console().ConsoleInit();
    screen_.events.clear();
  }

  Console& console() { return interpreter_.console(); }
  Keyboard& keyboard() { return interpreter_.keyboard(); }
  Printer& printer() { return interpreter_.printer(); }
  WorkArea& work() { return interpreter_.work_area(); }
  Memory& memory() { return machine_.memory(); }

  // Screen cells straight from the shadow at 0040:0100 (1-based positions).
  uint8_t CharAt(int row, int column) {
    return memory().Read8(memory_map::kBiosDataSegment,
                          static_cast<uint16_t>(0x100 + 2 * ((row - 1) * 80 + column - 1)));
  }
  uint8_t AttributeAt(int row, int column) {
    return memory().Read8(memory_map::kBiosDataSegment,
                          static_cast<uint16_t>(0x101 + 2 * ((row - 1) * 80 + column - 1)));
  }
  // A row's characters with trailing blanks removed.
  std::string Row(int row) {
    std::string text;
    for (int column = 1; column <= 80; ++column)
      text.push_back(static_cast<char>(CharAt(row, column)));
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  ScreenPosition Cursor() { return console().ConsoleGetCursor(); }
  void Print(const std::string& text) { console().ConsolePrintCounted(text); }

  // Plain bytes as the batch front-end sends them (character code, no scan code).
  void Type(const std::string& text) {
    for (char c : text) keys_.waiting.push_back(static_cast<uint8_t>(c));
  }
  void Press(uint16_t key_word) { keys_.waiting.push_back(key_word); }
  // Text of the line buffer from its start, up to and including the carriage return.
  std::string LineBuffer() {
    std::string text;
    for (uint16_t i = 0; i < 300; ++i) {
      char c = static_cast<char>(work().Byte(static_cast<uint16_t>(work_area::kLineBuffer + i)));
      text.push_back(c);
      if (c == '\r') break;
    }
    return text;
  }

  RecordingScreen screen_;
  ScriptedKeys keys_;
  PaperPrinter printer_;
  Machine machine_;
  Interpreter interpreter_{machine_};
};

// Key words of the PC keyboard used by the tests.
namespace keys {
constexpr uint16_t kF1 = 0x3B00, kF6 = 0x4000, kShiftF1 = 0x5400;
constexpr uint16_t kHome = 0x4700, kUp = 0x4800, kLeft = 0x4B00, kIns = 0x5200, kDel = 0x5300;
constexpr uint16_t kEnter = 0x1C0D, kBackspace = 0x0E08;
constexpr uint16_t kCtrlC = 0x2E03, kCtrlF = 0x2106, kCtrlX = 0x2D18, kAltG = 0x2200;
constexpr uint16_t kPlainCtrlC = 0x0003;
}  // namespace keys

}  // namespace basic::testing
