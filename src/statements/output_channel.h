// OutputChannel: where the PRINT family writes (the screen, the printer or the current file),
// with the column each channel keeps and the moves that print zones and TAB make on it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace basic {

class Interpreter;

namespace output_channel {
constexpr uint8_t kScreen = 0x00;
constexpr uint8_t kFile = 0x02;
constexpr uint8_t kPrinter = 0x40;
constexpr uint8_t kWriteForm = 0x80;  // WRITE: numbers lose their surrounding blanks
constexpr uint8_t kWriteScreen = kWriteForm | kScreen;
constexpr uint8_t kWriteFile = kWriteForm | kFile;
}  // namespace output_channel

class OutputChannel {
 public:
  OutputChannel(Interpreter& interpreter, uint8_t code) : interpreter_(interpreter), code_(code) {}

  // The device without the WRITE mark.
  uint8_t Device() const { return code_ & static_cast<uint8_t>(~output_channel::kWriteForm); }

  void PutChar(uint8_t byte);
  void Write(const uint8_t* bytes, size_t count);
  // Carriage return and line feed through PutChar (on the screen the next row is not blanked).
  void LineBreak();
  // The 1-based column the next character goes to.
  int Column();
  // The widest TAB target this channel accepts: the screen width, the printer width, or 255
  // for a file.
  int TabLimit();
  // Moves right by `count` columns: cursor-right codes on the screen, blanks elsewhere.
  void MoveRight(int count);
  // The comma of an item list: on to the next 16-column print zone.
  void NextZone();

 private:
  Interpreter& interpreter_;
  uint8_t code_;
};

}  // namespace basic
