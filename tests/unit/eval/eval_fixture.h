// A started interpreter for the evaluator, variable and string-space tests: tokenizes a direct
// line into the tokenized line buffer and runs evaluations and assignments on it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/interpreter.h"
#include "engine/engine.h"
#include "errors/basic_error.h"
#include "eval/evaluator.h"
#include "eval/string_space.h"
#include "eval/variables.h"
#include "numeric/format_number.h"
#include "platform/machine.h"
#include "program/tokenizer.h"
#include "statements/assignment.h"

namespace basic {

class EvalFixture : public ::testing::Test {
 protected:
  EvalFixture() {
    try {
      interpreter_.engine().Start();
    } catch (const SessionEnd&) {
      // Start-up is done and the Ready loop waits for a key that never comes.
    }
  }

  Interpreter& interpreter() { return interpreter_; }
  Memory& memory() { return machine_.memory(); }
  Machine& machine() { return machine_; }
  uint16_t segment() { return interpreter_.work_area().VariableSegment(); }
  VariableSegmentHeader header() { return interpreter_.variables().header(); }

  // Puts `source` as the direct line, the TextPointer on its first byte, the stack empty.
  void SetText(const std::string& source) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(source.data());
    const TokenizedText tokens = TokenizeText(std::span<const uint8_t>(bytes, source.size()),
                                              TokenizeMode::kTyped, double_byte_tokens_);
    WorkArea& work_area = interpreter_.work_area();
    const uint16_t line = work_area::kTokenizedLine;
    work_area.SetWord(line, 0);
    work_area.SetWord(static_cast<uint16_t>(line + 2), tokens.length);
    memory().CopyIn(work_area.segment(), static_cast<uint16_t>(line + 4), tokens.bytes.data(),
                    tokens.length);
    work_area.SetCurrentLine(line);
    interpreter_.text().set_position(static_cast<uint16_t>(line + 4));
    interpreter_.stack().Reset();
  }

  bool AtLineEnd() { return interpreter_.text().PeekRaw() == '\r'; }

  // The value of `source` as PRINT would show it (strings in double quotes), or "error N".
  // The whole line must be taken by the expression.
  std::string Eval(const std::string& source) {
    SetText(source);
    try {
      Evaluator& evaluator = interpreter_.evaluator();
      std::string shown;
      if (evaluator.EvaluateAny() == TypeCode::kString) {
        const StringResult& result = evaluator.string_result();
        shown = "\"" + Bytes(result.segment, result.offset, result.length) + "\"";
      } else {
        const NumberText text = FormatNumber(evaluator.accumulator().value(), SignBlank::kOff);
        shown = std::string(text.bytes.begin(), text.bytes.begin() + text.length);
      }
      if (!AtLineEnd()) return shown + " (stopped early)";
      return shown;
    } catch (const BasicError& error) {
      interpreter_.evaluator().Recover();
      return "error " + std::to_string(static_cast<int>(error.code));
    }
  }

  // target = expression, as LET does it.
  void Let(const std::string& target, const std::string& expression) {
    SetText(target + "=" + expression);
    const VariableRef ref = LookupForAssignment(interpreter_);
    interpreter_.text().Expect('=');
    StoreEvaluated(interpreter_, ref, interpreter_.evaluator().EvaluateAny());
    interpreter_.strings().ReleaseTemporaries();
  }

  // DIM declaration (one array).
  void Dim(const std::string& declaration) {
    SetText(declaration);
    Variables& variables = interpreter_.variables();
    variables.SetDimFlag(true);
    variables.FindOrCreate();
    variables.SetDimFlag(false);
    variables.SetArraysUsed();
  }

  // The lookup of `reference` in read mode.
  VariableRef Find(const std::string& reference) {
    SetText(reference);
    return interpreter_.variables().FindForReading();
  }

  std::string Bytes(uint16_t seg, uint16_t offset, size_t count) {
    std::string out(count, '\0');
    for (size_t i = 0; i < count; ++i) {
      out[i] = static_cast<char>(memory().Read8(seg, static_cast<uint16_t>(offset + i)));
    }
    return out;
  }

 protected:
  // Tokenize the four double-byte function names as keywords (as in a program saved in
  // double-byte mode), whatever the current mode.
  bool double_byte_tokens_ = false;

 private:
  Machine machine_;
  Interpreter interpreter_{machine_};
};

}  // namespace basic
