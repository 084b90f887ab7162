// A fresh machine and interpreter with the memory laid out as at start-up (three file slots,
// an empty program), and helpers to type lines and look at the stored program.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/interpreter.h"
#include "engine/engine.h"
#include "errors/basic_error.h"
#include "platform/machine.h"
#include "platform/memory_map.h"
#include "program/listing.h"
#include "program/program_store.h"
#include "program/tokenizer.h"

namespace basic {

class ProgramFixture : public ::testing::Test {
 protected:
  ProgramFixture() {
    WorkArea& work_area = interpreter_.work_area();
    const uint16_t stack_segment = memory_map::kTopOfMemorySegment - memory_map::kStackParagraphs;
    work_area.SetWord(work_area::kStackSegment, stack_segment);
    interpreter_.stack().SetSegment(stack_segment);
    work_area.SetWord(work_area::kTextStart, work_area::kFileArea + 3 * work_area::kSlotBytes);
    program().Clear();
    interpreter_.engine().SetMemory(0, 0);
    interpreter_.engine().FullReset();
  }

  ProgramStore& program() { return interpreter_.program(); }
  WorkArea& work_area() { return interpreter_.work_area(); }

  // Puts `text` and a carriage return into the line buffer and tokenizes it.
  TokenizeResult Type(std::string_view text, TokenizeMode mode = TokenizeMode::kTyped) {
    Memory& memory = interpreter_.memory();
    memory.CopyIn(work_area().segment(), work_area::kLineBuffer,
                  reinterpret_cast<const uint8_t*>(text.data()), text.size());
    memory.Write8(work_area().segment(),
                  static_cast<uint16_t>(work_area::kLineBuffer + text.size()), '\r');
    return Tokenize(interpreter_, mode);
  }
  void TypeAll(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) Type(line);
  }

  // The error code `Type` raises, or -1 when it raises nothing.
  int TypeError(std::string_view text, TokenizeMode mode = TokenizeMode::kTyped) {
    try {
      Type(text, mode);
    } catch (const BasicError& error) {
      return static_cast<int>(error.code);
    }
    return -1;
  }

  // Text bytes of the tokenized line buffer (after the header).
  std::vector<uint8_t> BufferText() {
    const ProgramLine line(work_area(), work_area::kTokenizedLine);
    return TextOf(line);
  }
  std::vector<uint8_t> TextOf(const ProgramLine& line) {
    std::vector<uint8_t> bytes(line.Length());
    interpreter_.memory().CopyOut(work_area().segment(), line.Text(), bytes.data(), bytes.size());
    return bytes;
  }

  // Every stored line as LIST shows it (without CR LF).
  std::vector<std::string> Listing() {
    std::vector<std::string> lines;
    for (uint32_t at = program().TextStart(); at < program().TextEnd();
         at += program().LineAt(static_cast<uint16_t>(at)).Size()) {
      lines.push_back(Detokenized(static_cast<uint16_t>(at)));
    }
    return lines;
  }
  std::string Detokenized(uint16_t address) {
    const DetokenizedLine line = DetokenizeLine(interpreter_, address);
    std::string text(line.length, '\0');
    interpreter_.memory().CopyOut(work_area().segment(), work_area::kLineBuffer,
                                  reinterpret_cast<uint8_t*>(text.data()), text.size());
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    return text.substr(0, text.size() - 2);
  }
  std::vector<uint16_t> LineNumbers() {
    std::vector<uint16_t> numbers;
    for (uint32_t at = program().TextStart(); at < program().TextEnd();
         at += program().LineAt(static_cast<uint16_t>(at)).Size()) {
      numbers.push_back(program().LineAt(static_cast<uint16_t>(at)).Number());
    }
    return numbers;
  }

  // Types a direct statement and runs `handler` on it, as the statement loop would after its
  // first byte. Returns the error code raised, or -1.
  int RunDirect(std::string_view statement, void (*handler)(Interpreter&)) {
    EXPECT_EQ(Type(statement), TokenizeResult::kDirect);
    interpreter_.text().set_position(
        static_cast<uint16_t>(ProgramLine(work_area(), work_area::kTokenizedLine).Text() + 1));
    try {
      handler(interpreter_);
    } catch (const BasicError& error) {
      return static_cast<int>(error.code);
    }
    return -1;
  }

  Machine machine_;
  Interpreter interpreter_{machine_};
};

}  // namespace basic
