// PRINT, LPRINT and WRITE: the item loop with its separators, print zones, SPC( and TAB(, the
// text of numbers, and PRINT USING passes fed from the statement's items.
#include <algorithm>
#include <array>

#include "console/keyboard.h"
#include "console/printer.h"
#include "core/interpreter.h"
#include "core/tokens.h"
#include "eval/evaluator.h"
#include "files/file_slot.h"
#include "numeric/format_number.h"
#include "statements/device_forms.h"
#include "statements/output_channel.h"
#include "statements/print_using.h"
#include "statements/statement_handlers.h"

namespace basic {
namespace {

// The characters go out of the string space in blocks, so that the screen takes them in runs.
void WriteString(Interpreter& interpreter, OutputChannel& channel, const StringResult& value) {
  std::array<uint8_t, 256> block;
  for (size_t done = 0; done < value.length; done += block.size()) {
    const size_t count = std::min<size_t>(block.size(), value.length - done);
    interpreter.memory().CopyOut(value.segment, static_cast<uint16_t>(value.offset + done),
                                 block.data(), count);
    channel.Write(block.data(), count);
  }
}

// The items of one PRINT USING pass: the first is where the statement stands, every further
// one needs a "," or ";" before it.
class StatementItems : public UsingItems {
 public:
  explicit StatementItems(Interpreter& interpreter) : interpreter_(interpreter) {}

  Number NumberItem(bool first) override {
    if (!first) Separator();
    return interpreter_.evaluator().EvaluateNumber();
  }
  void StringItem(bool first, UsingString* item) override {
    if (!first) Separator();
    const StringResult& value = interpreter_.evaluator().EvaluateString();
    item->length = static_cast<uint8_t>(value.length);
    interpreter_.memory().CopyOut(value.segment, value.offset, item->bytes.data(), item->length);
  }

 private:
  void Separator() {
    const uint8_t byte = interpreter_.text().Next();
    if (byte != ',' && byte != ';') Raise(ErrorCode::kSyntaxError);
  }
  Interpreter& interpreter_;
};

// SPC( or TAB( after its token: "(", a byte expression, ")".
uint8_t ParenthesizedByte(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  text.Expect('(');
  const uint8_t value = interpreter.evaluator().EvaluateByte();
  text.Expect(')');
  return value;
}

// TAB(n) never starts a new line: behind column n it goes back to the line's start.
void Tab(OutputChannel& channel, int target) {
  if (target == 0 || target > channel.TabLimit()) Raise(ErrorCode::kIllegalFunctionCall);
  const int column = channel.Column();
  if (target > column) {
    channel.MoveRight(target - column);
  } else if (target < column) {
    channel.PutChar('\r');
    channel.MoveRight(target - 1);
  }
}

void PrintItem(Interpreter& interpreter, OutputChannel& channel, const UsingFormat* format) {
  if (format != nullptr) {
    StatementItems items(interpreter);
    UsingOutput output;
    RunUsingPass(*format, items, interpreter.keyboard().DoubleByteMode(), &output);
    channel.Write(output.bytes.data(), output.length);
    return;
  }
  Evaluator& evaluator = interpreter.evaluator();
  if (evaluator.EvaluateAny() == TypeCode::kString) {
    WriteString(interpreter, channel, evaluator.string_result());
    return;
  }
  const NumberText text = FormatNumber(evaluator.accumulator().value(), SignBlank::kOn);
  const auto with_blank = text.TextWithBlank();
  channel.Write(with_blank.data(), with_blank.size());
}

// The item list: items, separators, SPC( and TAB(; `format` is the USING format or nullptr.
void PrintItemList(Interpreter& interpreter, OutputChannel& channel, const UsingFormat* format) {
  TextScanner& text = interpreter.text();
  bool trailing_separator = false;
  for (;;) {
    if (text.AtEndOfStatement()) {
      if (!trailing_separator) channel.LineBreak();
      return;
    }
    const uint8_t byte = text.Peek();
    if (byte == ';' || byte == ',') {
      text.NextRaw();
      trailing_separator = true;
      if (byte == ',') channel.NextZone();
      continue;
    }
    trailing_separator = false;
    if (byte == token::kSpc) {
      text.NextRaw();
      const uint8_t count = ParenthesizedByte(interpreter);
      for (int i = 0; i < count; ++i) channel.PutChar(' ');
    } else if (byte == token::kTab) {
      text.NextRaw();
      Tab(channel, ParenthesizedByte(interpreter));
    } else {
      PrintItem(interpreter, channel, format);
    }
  }
}

// [USING format;] and the items. The format copy lives in its own function so that a plain
// PRINT does not set up its 256 bytes.
void PrintUsingItems(Interpreter& interpreter, OutputChannel& channel) {
  const StringResult& value = interpreter.evaluator().EvaluateString();
  if (value.length == 0) Raise(ErrorCode::kIllegalFunctionCall);
  UsingFormat format;
  format.length = static_cast<uint8_t>(value.length);
  interpreter.memory().CopyOut(value.segment, value.offset, format.bytes.data(), format.length);
  interpreter.text().Expect(';');
  PrintItemList(interpreter, channel, &format);
}

// The statement after PRINT or LPRINT (and its channel selection): [USING format;] items.
void PrintItems(Interpreter& interpreter, OutputChannel& channel) {
  if (interpreter.text().Accept(token::kUsing)) {
    PrintUsingItems(interpreter, channel);
  } else {
    PrintItemList(interpreter, channel, nullptr);
  }
}

}  // namespace

// PRINT, or PRINT #f, writing to a file opened for output or append (a comma after the
// number is skipped; without one the items start right there).
void PrintStatement(Interpreter& interpreter) {
  if (SelectDeviceForm(interpreter, file_mode::kOutput)) {
    interpreter.text().Accept(',');
    OutputChannel channel(interpreter, output_channel::kFile);
    PrintItems(interpreter, channel);
    return;
  }
  OutputChannel channel(interpreter, output_channel::kScreen);
  PrintItems(interpreter, channel);
}

void LprintStatement(Interpreter& interpreter) {
  interpreter.printer().SetPrinterPageLength(0);
  OutputChannel channel(interpreter, output_channel::kPrinter);
  PrintItems(interpreter, channel);
}

// WRITE [#f[,]]: strings in double quotes, numbers without blanks, a comma between items.
void WriteStatement(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  Evaluator& evaluator = interpreter.evaluator();
  uint8_t code = output_channel::kWriteScreen;
  if (text.Peek() == '#') {
    SelectDeviceForm(interpreter, file_mode::kOutput);
    text.Accept(',');
    code = output_channel::kWriteFile;
  }
  OutputChannel channel(interpreter, code);
  while (!text.AtEndOfStatement()) {
    if (evaluator.EvaluateAny() == TypeCode::kString) {
      channel.PutChar('"');
      WriteString(interpreter, channel, evaluator.string_result());
      channel.PutChar('"');
    } else {
      const NumberText number = FormatNumber(evaluator.accumulator().value(), SignBlank::kOff);
      channel.Write(number.bytes.data(), number.length);
    }
    const uint8_t byte = text.Peek();
    if (byte != ',' && byte != ';') continue;
    text.NextRaw();
    channel.PutChar(',');
    // A separator must be followed by another item.
    if (text.AtEndOfStatement()) Raise(ErrorCode::kSyntaxError);
  }
  channel.LineBreak();
}

}  // namespace basic
