// Printer driver: column tracking, the automatic line break at PrinterWidth, page skipping for
// paged listings, and the wait for a ready printer during which Ctrl-C still stops the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace basic {

class Interpreter;

class Printer {
 public:
  static constexpr uint8_t kNoLineBreak = 255;  // PrinterWidth that never breaks a line
  static constexpr uint8_t kMinimumWidth = 30;
  static constexpr uint8_t kDefaultPageLength = 60;  // LLIST with a comma and no number

  // Writes the printer's initial WorkArea settings: column 1, width 80, no paging, margins 3/3.
  explicit Printer(Interpreter& interpreter);

  // Column tracking, line break, paging, then the byte goes to the printer (waiting while it is
  // not ready; Ctrl-C then raises Break).
  void PrinterPutChar(uint8_t c);
  // PrinterPutChar for `count` bytes of emulated memory at segment:offset.
  void PrinterWrite(uint16_t segment, uint16_t offset, size_t count);
  // PrinterPutChar for each byte of a constant text.
  void PrinterWrite(std::string_view text);
  // Carriage return, then line feed.
  void PrinterNewLine();

  // LPOS: the 1-based column the next printable character goes to.
  uint8_t PrinterColumn() const;
  uint8_t PrinterWidth() const;
  // WIDTH n (the statement checks 30..255 first).
  void SetPrinterWidth(uint8_t width);
  // Lines per page for paged listings, 0 = no paging; LPRINT, KEY LLIST and LFILES set 0.
  void SetPrinterPageLength(uint8_t lines);
  // LLIST with paging starts a page: the line count goes back to 0.
  void ResetPrinterLineCount();
  uint8_t PrinterTopMargin() const;

 private:
  void SendByte(uint8_t c);

  Interpreter& interpreter_;
};

}  // namespace basic
