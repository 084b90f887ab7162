// CHAIN [MERGE] and the COMMON lists it reads: a program replaced by or merged with a file's
// and run on, with the variables the old one passes to it.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/interpreter.h"
#include "core/program_line.h"
#include "core/text_items.h"
#include "core/tokens.h"
#include "eval/evaluator.h"
#include "eval/kept_variables.h"
#include "eval/variables.h"
#include "program/listing.h"
#include "program/program_commands.h"
#include "program/program_files.h"
#include "program/program_store.h"

namespace basic {
namespace {

struct ChainOptions {
  uint16_t start = 0;  // the line number to start at; 0 for the first line
  bool keep_all = false;
  bool deletes = false;
  LineRange deleted;
};

// DELETE range, the last option, in merge mode only.
void ReadDeletedRange(Interpreter& interpreter, LoadMode mode, ChainOptions& options) {
  if (mode != LoadMode::kMerge || !interpreter.text().Accept(token::kDelete)) {
    Raise(ErrorCode::kSyntaxError);
  }
  options.deleted = ParseRange(interpreter, ListingMode::kDelete);
  options.deletes = true;
}

// [, [line] [, [ALL] [, DELETE range]]] up to the end of the statement; so ",,DELETE range"
// leaves out both the line and ALL.
ChainOptions ReadChainOptions(Interpreter& interpreter, LoadMode mode) {
  TextScanner& text = interpreter.text();
  ChainOptions options;
  if (text.Accept(',')) {
    if (text.Peek() != ',' && !text.AtEndOfStatement()) {
      options.start = interpreter.evaluator().EvaluateWord();
      if (options.start == 0) Raise(ErrorCode::kSyntaxError);
    }
    if (text.Accept(',')) {
      if (!text.Accept(token::kAll)) {
        ReadDeletedRange(interpreter, mode, options);
        return options;
      }
      options.keep_all = true;
      if (text.Accept(',')) {
        ReadDeletedRange(interpreter, mode, options);
        return options;
      }
    }
  }
  text.RequireEndOfStatement();
  return options;
}

// A COMMON list ends where the statement loop's skip of COMMON stops.
bool EndsCommonList(uint8_t byte) {
  return byte == ':' || byte == token::kEndOfLine || byte == token::kElse;
}

// name { "," name }, an array written as its name and "()", from `position` (just after the
// COMMON token); each name that has a variable adds its entry. Returns the position after the
// list; Syntax error for anything else.
uint16_t ReadCommonList(Interpreter& interpreter, uint16_t position,
                        std::vector<uint16_t>& entries) {
  TextScanner& text = interpreter.text();
  text.set_position(position);
  if (EndsCommonList(text.Peek())) return text.position();
  do {
    text.SkipBlanks();
    const Variables::NameInspection name = interpreter.variables().InspectName(text.position());
    if (!name.valid) Raise(ErrorCode::kSyntaxError);
    text.set_position(name.end);
    if (name.subscripted) {
      text.NextRaw();
      text.Expect(')');
    }
    if (name.entry != 0) entries.push_back(name.entry);
  } while (text.Accept(','));
  if (!EndsCommonList(text.Peek())) Raise(ErrorCode::kSyntaxError);
  return text.position();
}

// The entries named by every COMMON statement of every line, in ascending order. The walk
// steps over strings, comments and DATA whole, so that none of their bytes is taken for the
// COMMON token.
std::vector<uint16_t> CommonEntries(Interpreter& interpreter) {
  WorkArea& work_area = interpreter.work_area();
  ProgramStore& program = interpreter.program();
  std::vector<uint16_t> entries;
  for (uint16_t at = work_area.TextStart(); at < work_area.TextEnd();) {
    const ProgramLine line = program.LineAt(at);
    const uint32_t end = line.address() + line.Size();
    const auto items = LineItems(work_area, end);
    for (uint32_t position = line.Text(); position < end;) {
      const uint8_t byte = work_area.Byte(static_cast<uint16_t>(position));
      if (byte == token::kEndOfLine || byte == token::kRem || byte == '\'') break;
      if (byte == token::kData) {
        position = items.DataEnd(position + 1);
      } else if (byte == token::kCommon) {
        position = ReadCommonList(interpreter, static_cast<uint16_t>(position + 1), entries);
      } else {
        position = items.ItemEnd(position);
      }
    }
    if (line.Next() <= at) break;  // a length a POKE has broken ends the walk
    at = line.Next();
  }
  std::sort(entries.begin(), entries.end());
  entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
  return entries;
}

// The text limit held below the VariableSegment while the new program is read, so that it
// cannot reach the kept variables, which stay where they are; put back however the load ends.
class HeldTextLimit {
 public:
  explicit HeldTextLimit(WorkArea& work_area)
      : work_area_(work_area), limit_(work_area.TextLimit()) {
    const uint32_t below_variables =
        uint32_t{static_cast<uint16_t>(work_area.VariableSegment() - work_area.segment())} * 16;
    work_area.SetWord(work_area::kTextLimit,
                      static_cast<uint16_t>(std::min<uint32_t>(limit_, below_variables)));
  }
  ~HeldTextLimit() { work_area_.SetWord(work_area::kTextLimit, limit_); }
  HeldTextLimit(const HeldTextLimit&) = delete;
  HeldTextLimit& operator=(const HeldTextLimit&) = delete;

 private:
  WorkArea& work_area_;
  uint16_t limit_;
};

}  // namespace

// CHAIN [MERGE] name [, [line] [, [ALL] [, DELETE range]]]. An error in the options is the
// statement's own; from the choice of the variables on, every error takes the load's road (its
// message, a full reset that loses the kept variables, Ready). Open files stay open.
void ChainStatement(Interpreter& interpreter) {
  TextScanner& text = interpreter.text();
  const LoadMode mode = text.Accept(token::kMerge) ? LoadMode::kMerge : LoadMode::kReplace;
  ParseProgramName(interpreter);
  const ChainOptions options = ReadChainOptions(interpreter, mode);

  Execution& execution = interpreter.execution();
  execution.BeginResettingErrors();
  KeepVariables(interpreter,
                options.keep_all ? std::vector<uint16_t>{} : CommonEntries(interpreter),
                options.keep_all);
  WorkArea& work_area = interpreter.work_area();
  const uint16_t old_segment = work_area.VariableSegment();
  {
    const HeldTextLimit held(work_area);
    if (options.deletes) {
      if (options.deleted.Empty()) Raise(ErrorCode::kIllegalFunctionCall);
      interpreter.program().DeleteRange(options.deleted.first, options.deleted.end);
    }
    LoadProgram(interpreter, mode);
  }
  interpreter.resets().PlaceVariableSegment();
  MoveKeptVariables(interpreter, old_segment);
  if (mode == LoadMode::kReplace) ResetDeclarations(interpreter);

  uint16_t line = work_area.TextStart();
  if (options.start != 0) {
    const LineSearch search = interpreter.program().FindLine(options.start);
    if (!search.found) Raise(ErrorCode::kUndefinedLineNumber);
    line = search.address;
  }
  execution.EndResettingErrors();
  interpreter.resets().StartChained(line);
}

}  // namespace basic
