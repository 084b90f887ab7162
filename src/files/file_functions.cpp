// The functions of the file layer: EOF, LOC, LOF, VARPTR(#n) and INPUT$ (whose keyboard form
// is the console's), and the registration of the layer's statements and functions.
#include "console/keyboard_string.h"
#include "core/dispatch.h"
#include "core/interpreter.h"
#include "eval/evaluator.h"
#include "eval/function_handlers.h"
#include "eval/string_support.h"
#include "files/file_statements.h"
#include "files/file_table.h"

namespace basic {
namespace {

constexpr uint16_t kFullReservation = 255;

void FunctionEof(Evaluator& evaluator) {
  const FileSlot slot = OpenFileByNumber(evaluator.interpreter());
  evaluator.accumulator().SetInteger(slot.end_flag() ? -1 : 0);
}

// A random file: the record last used; a sequential one: the records transferred so far.
void FunctionLoc(Evaluator& evaluator) {
  const FileSlot slot = OpenFileByNumber(evaluator.interpreter());
  if (slot.mode() == file_mode::kRandom) {
    evaluator.accumulator().Set(Number::Of(SingleFromCount(slot.record_number())));
    return;
  }
  const Fcb block = slot.fcb();
  const uint32_t records = uint32_t{block.current_block()} * 128 + block.current_record();
  evaluator.accumulator().Set(Number::Of(SingleFromCount(records)));
}

void FunctionLof(Evaluator& evaluator) {
  const FileSlot slot = OpenFileByNumber(evaluator.interpreter());
  evaluator.accumulator().Set(Number::Of(SingleFromCount(slot.fcb().file_size())));
}

// VARPTR(#f [, n]): the WorkArea offset of the file's control block (n = 0) or the WorkArea
// segment (n = 1); any other VARPTR is the evaluator's.
void FunctionVarptrOrFile(Evaluator& evaluator) {
  Interpreter& interpreter = evaluator.interpreter();
  TextScanner& text = interpreter.text();
  if (!text.Accept('#')) {
    FunctionVarptr(evaluator);
    return;
  }
  const FileSlot slot = OpenFileByNumber(interpreter);
  int16_t n = 0;
  if (text.Accept(',')) n = evaluator.EvaluateInteger();
  if (n != 0 && n != 1) Raise(ErrorCode::kIllegalFunctionCall);
  const uint16_t result = n == 0 ? slot.fcb_offset() : interpreter.work_area().segment();
  evaluator.accumulator().SetInteger(static_cast<int16_t>(result));
}

// INPUT$(n [, [#]f]): n bytes of the keyboard or of a file opened for input, line ends
// included; the file's end marker is Input past end. As after a line, the byte behind is
// looked at, so that EOF is true once the last byte before the marker has been read and a
// loop `WHILE NOT EOF(f): C$ = INPUT$(1, f)` ends there.
uint8_t FunctionInputString(Evaluator& evaluator) {
  Interpreter& interpreter = evaluator.interpreter();
  TextScanner& text = interpreter.text();
  const uint8_t count = evaluator.EvaluateByte();
  if (count == 0) Raise(ErrorCode::kIllegalFunctionCall);
  if (!text.Accept(',')) return ReadKeysAsString(evaluator, count);
  text.Accept('#');
  SelectFileForDirection(interpreter, file_mode::kInput);
  const uint16_t top = TemporarySpace(evaluator, kFullReservation);
  for (uint16_t i = 0; i < count; ++i) {
    if (FileAtEndMarker(interpreter)) Raise(ErrorCode::kInputPastEnd);
    PutTemporaryByte(evaluator, static_cast<uint16_t>(top + i), FileGetChar(interpreter));
  }
  if (FileAtEndMarker(interpreter)) FilePeekChar(interpreter);
  return count;
}

}  // namespace

void RegisterFileStatements(DispatchTables& tables) {
  tables.statements[token::kOpen] = OpenStatement;
  tables.statements[token::kClose] = CloseStatement;
  tables.statements[token::kReset] = ResetStatement;
  tables.statements[token::kField] = FieldStatement;
  tables.statements[token::kLset] = LsetStatement;
  tables.statements[token::kRset] = RsetStatement;
  tables.statements[token::kGet] = GetStatement;
  tables.statements[token::kPut] = PutStatement;
  tables.statements[token::kKill] = KillStatement;
  tables.statements[token::kName] = NameStatement;
  tables.statements[token::kFiles] = FilesStatement;
  tables.statements[token::kLfiles] = LfilesStatement;
  tables.statements[token::kKey] = KeyOrKeyFileStatement;
}

void RegisterFileFunctions(DispatchTables& tables) {
  auto numeric = [&](uint8_t token) -> NumericFunction& {
    return tables.numeric_functions[token - token::fn::kFirstNumeric];
  };
  numeric(token::fn::kEof) = {FunctionEof, FunctionForm::kFramed};
  numeric(token::fn::kLoc) = {FunctionLoc, FunctionForm::kFramed};
  numeric(token::fn::kLof) = {FunctionLof, FunctionForm::kFramed};
  numeric(token::fn::kVarptr) = {FunctionVarptrOrFile, FunctionForm::kFramed};
  tables.string_functions[token::fn::kInputstr - token::fn::kFirstString] = {FunctionInputString,
                                                                             FunctionForm::kFramed};
}

}  // namespace basic
