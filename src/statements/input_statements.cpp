// INPUT, LINE INPUT and TINPUT from the keyboard: the statement head with its length limit and
// prompt, the "? " and "Redo from start" of INPUT, and the right-aligned entry of TINPUT; and
// INPUT # and LINE INPUT # from a file opened for input.
#include <algorithm>
#include <span>

#include "console/console.h"
#include "console/keyboard.h"
#include "core/interpreter.h"
#include "core/tokens.h"
#include "eval/evaluator.h"
#include "eval/string_space.h"
#include "files/file_table.h"
#include "graphics/graphics_entries.h"
#include "numeric/scan_number.h"
#include "statements/assignment.h"
#include "statements/device_forms.h"
#include "statements/statement_handlers.h"
#include "statements/stream_items.h"
#include "statements/typed_line.h"

namespace basic {
namespace {

constexpr uint16_t kMaximumLength = 255;

// What the head of a keyboard input statement says.
struct InputHead {
  uint16_t maximum = kMaximumLength;
  bool no_new_line = false;  // ";" right after the keyword: no line break after the entry
  uint16_t prompt = 0;       // WorkArea offset of the prompt's first character
  uint16_t prompt_length = 0;
  bool question_mark = true;  // INPUT writes "? " unless the prompt was followed by ","
};

// [(n)] [;] and, unless `prompt_allowed` is false, ["prompt" (; or ,)].
InputHead ReadHead(Interpreter& interpreter, bool prompt_allowed) {
  TextScanner& text = interpreter.text();
  InputHead head;
  if (text.Accept('(')) {
    const uint8_t maximum = interpreter.evaluator().EvaluateByte();
    if (maximum == 0) Raise(ErrorCode::kIllegalFunctionCall);
    text.Expect(')');
    head.maximum = maximum;
  }
  head.no_new_line = text.Accept(';');
  if (!prompt_allowed || text.Peek() != '"') return head;
  text.NextRaw();
  head.prompt = text.position();
  for (uint8_t byte = text.NextRaw(); byte != '"'; byte = text.NextRaw()) {
    if (byte == token::kEndOfLine) Raise(ErrorCode::kSyntaxError);
    ++head.prompt_length;
  }
  const uint8_t separator = text.Next();
  if (separator != ';' && separator != ',') Raise(ErrorCode::kSyntaxError);
  head.question_mark = separator == ';';
  return head;
}

// A line typed into the line buffer; Ctrl-C stops the program with Break.
uint16_t ReadTypedLine(Interpreter& interpreter, uint16_t maximum) {
  const LineRead read =
      interpreter.keyboard().ReadLine(LineMode::kProgramInput, maximum, work_area::kLineBuffer);
  if (read.end == LineEnd::kBreak) Raise(ErrorCode::kBreak);
  return read.length;
}

// Stores `length` characters of the line buffer from `start` on into a string variable.
void AssignFromLineBuffer(Interpreter& interpreter, const VariableRef& target, uint16_t start,
                          uint16_t length) {
  const StringResult value{length, static_cast<uint16_t>(work_area::kLineBuffer + start),
                           interpreter.work_area().segment()};
  StringSpace& strings = interpreter.strings();
  strings.AssignString(strings.Descriptor(target.segment, target.offset), value);
}

void EndEntry(Interpreter& interpreter, const InputHead& head) {
  if (head.no_new_line) return;
  interpreter.console().ConsolePutChar('\r');
  interpreter.console().ConsolePutChar('\n');
}

TypedLine CopyTypedLine(Interpreter& interpreter, uint16_t length) {
  uint8_t bytes[kMaximumLength + 1];
  interpreter.memory().CopyOut(interpreter.work_area().segment(), work_area::kLineBuffer, bytes,
                               std::min<uint16_t>(length, kMaximumLength));
  return TypedLine(bytes, length, interpreter.keyboard().DoubleByteMode());
}

// Stores the items of the typed line into the statement's variables, `first` being the first
// of them; false when the line does not fit the list (the input is then redone). Each value
// is stored at once, so an attempt that fails later keeps the values it stored.
bool AssignTypedItems(Interpreter& interpreter, TypedLine& line, VariableRef target) {
  TextScanner& text = interpreter.text();
  for (;;) {
    if (target.value_type() == TypeCode::kString) {
      const TypedLine::Item item = line.StringItem();
      AssignFromLineBuffer(interpreter, target, item.start, item.length);
    } else {
      Number value;
      try {
        value = line.NumberItem(target.value_type());
      } catch (const BasicError& error) {
        // A number too large is reported before the redo; a malformed one (an octal digit 8
        // or 9) is only redone.
        if (error.code == ErrorCode::kOverflow) {
          interpreter.console().ConsolePrintErrorMessage(ErrorCode::kOverflow);
          return false;
        }
        if (error.code == ErrorCode::kSyntaxError) return false;
        throw;
      }
      interpreter.variables().WriteNumber(target, value);
    }
    if (!text.Accept(',')) return line.AtEnd();
    if (!line.TakeComma()) return false;
    target = LookupForAssignment(interpreter);
  }
}

void KeyboardInput(Interpreter& interpreter, const InputHead& head) {
  TextScanner& text = interpreter.text();
  Console& console = interpreter.console();
  const uint16_t list = text.position();
  for (;;) {
    text.set_position(list);
    console.ConsoleWrite(interpreter.work_area().segment(), head.prompt, head.prompt_length);
    if (head.question_mark) console.ConsolePrintText("? ");
    const VariableRef first = LookupForAssignment(interpreter);
    TypedLine line = CopyTypedLine(interpreter, ReadTypedLine(interpreter, head.maximum));
    if (AssignTypedItems(interpreter, line, first)) break;
    console.ConsolePrintText("\r\nRedo from start\r\n");
  }
  EndEntry(interpreter, head);
}

// The bytes of the current file: a line ends with a carriage return, a line feed after it
// is taken too, and the next byte is looked at, so that EOF turns true behind the last line.
class FileItems : public ItemStream {
 public:
  explicit FileItems(Interpreter& interpreter) : interpreter_(interpreter) {}
  uint8_t GetChar() override { return FileGetChar(interpreter_); }
  void AfterLineEnd() override {
    if (!FileAtEndMarker(interpreter_) && FilePeekChar(interpreter_) == '\n') {
      FileGetChar(interpreter_);
    }
    // The marker is met here, or was met by the read that ended the line.
    if (FileAtEndMarker(interpreter_) && !CurrentFile(interpreter_).end_flag()) {
      FilePeekChar(interpreter_);
    }
  }

 private:
  Interpreter& interpreter_;
};

// Collects a file item into the line buffer and stores it into a string variable.
void AssignStreamItem(Interpreter& interpreter, const VariableRef& target, const StreamItem& item) {
  interpreter.memory().StoreCopyIn(interpreter.work_area().segment(), work_area::kLineBuffer,
                                   item.bytes.data(), item.length);
  AssignFromLineBuffer(interpreter, target, 0, item.length);
}

// INPUT #f, variables: one item of the file for each.
void FileInput(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  text.Expect(',');
  FileItems items(interpreter);
  const bool double_byte = interpreter.keyboard().DoubleByteMode();
  StreamItem item;
  do {
    const VariableRef target = LookupForAssignment(interpreter);
    ReadStreamItem(items, double_byte, &item);
    if (target.value_type() == TypeCode::kString) {
      AssignStreamItem(interpreter, target, item);
    } else {
      interpreter.variables().WriteNumber(target, StreamItemNumber(item, target.value_type()));
    }
  } while (text.Accept(','));
}

// LINE INPUT #f, string variable: the rest of the line.
void FileLineInput(Interpreter& interpreter) {
  interpreter.text().Expect(',');
  const VariableRef target = LookupForAssignment(interpreter);
  if (target.value_type() != TypeCode::kString) Raise(ErrorCode::kSyntaxError);
  FileItems items(interpreter);
  StreamItem item;
  ReadStreamLine(items, interpreter.keyboard().DoubleByteMode(), &item);
  AssignStreamItem(interpreter, target, item);
}

void LineInput(Interpreter& interpreter) {
  if (SelectDeviceForm(interpreter, file_mode::kInput)) {
    FileLineInput(interpreter);
    return;
  }
  const InputHead head = ReadHead(interpreter, true);
  interpreter.console().ConsoleWrite(interpreter.work_area().segment(), head.prompt,
                                     head.prompt_length);
  const VariableRef target = LookupForAssignment(interpreter);
  if (target.value_type() != TypeCode::kString) Raise(ErrorCode::kSyntaxError);
  AssignFromLineBuffer(interpreter, target, 0, ReadTypedLine(interpreter, head.maximum));
  EndEntry(interpreter, head);
}

// Blanks a rejected TINPUT entry: it stands right-aligned, ending at the cursor's column.
void BlankEntry(Interpreter& interpreter, uint16_t length) {
  Console& console = interpreter.console();
  const ScreenPosition end = console.ConsoleGetCursor();
  const int first = std::max(1, end.column - static_cast<int>(length) + 1);
  console.ConsoleSetCursor(end.row, first);
  for (int column = first; column <= end.column; ++column) console.ConsolePutChar(' ');
  console.ConsoleSetCursor(end.row, end.column);
}

}  // namespace

void InputStatement(Interpreter& interpreter) {
  if (SelectDeviceForm(interpreter, file_mode::kInput)) {
    FileInput(interpreter);
    return;
  }
  KeyboardInput(interpreter, ReadHead(interpreter, true));
}

// LINE INPUT; any other LINE is the graphics statement.
void LineStatement(Interpreter& interpreter) {
  if (interpreter.text().Peek() != token::kInput) return GraphicsLineStatement(interpreter);
  interpreter.text().NextRaw();
  LineInput(interpreter);
}

// TINPUT: a right-aligned entry; a numeric variable takes only an entry that is one number of
// its type, anything else is blanked and read again without a message.
void TinputStatement(Interpreter& interpreter) {
  const InputHead head = ReadHead(interpreter, false);
  const VariableRef target = LookupForAssignment(interpreter);
  Keyboard& keyboard = interpreter.keyboard();
  for (;;) {
    const LineRead read = keyboard.ReadRightAligned(head.maximum);
    if (read.end == LineEnd::kBreak) Raise(ErrorCode::kBreak);
    if (target.value_type() == TypeCode::kString) {
      AssignFromLineBuffer(interpreter, target, 0, read.length);
      break;
    }
    uint8_t bytes[kMaximumLength];
    const uint16_t length = std::min<uint16_t>(read.length, kMaximumLength);
    interpreter.memory().CopyOut(interpreter.work_area().segment(), work_area::kLineBuffer, bytes,
                                 length);
    bool accepted = false;
    Number value;
    if (length > 0) {
      try {
        const ScannedNumber scanned =
            ScanNumber(std::span<const uint8_t>(bytes, length), target.value_type());
        accepted = scanned.length == length;
        value = scanned.value;
      } catch (const BasicError& error) {
        if (error.code != ErrorCode::kOverflow && error.code != ErrorCode::kSyntaxError) throw;
      }
    }
    if (accepted) {
      interpreter.variables().WriteNumber(target, value);
      break;
    }
    BlankEntry(interpreter, length);
  }
  EndEntry(interpreter, head);
}

}  // namespace basic
