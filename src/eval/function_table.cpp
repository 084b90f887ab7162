// The evaluator's entries of the two function dispatch tables, in token order; the
// static_asserts tie each table to its token range so a missing or extra entry cannot slip in.
// The console's and the file layer's functions (null here) are their own to fill; VARPTR's
// file form is the file layer's, which hands every other VARPTR back to the evaluator's.
#include "eval/function_table.h"

#include <array>

#include "core/tokens.h"
#include "eval/function_handlers.h"
#include "eval/user_functions.h"

namespace basic {

namespace {

constexpr FunctionForm kFramed = FunctionForm::kFramed;
constexpr FunctionForm kOwn = FunctionForm::kOwnSyntax;
constexpr NumericResult kInteger = NumericResult::kInteger;
constexpr NumericResult kSingle = NumericResult::kSingle;
constexpr NumericResult kDouble = NumericResult::kDouble;
constexpr NumericResult kWhole = NumericResult::kWhole;
constexpr NumericResult kFloat = NumericResult::kFloat;

constexpr auto kEvalNumericFunctions = std::to_array<NumericFunction>({
    {FunctionAbs, kFramed, kWhole},     // 80 ABS
    {FunctionAsc, kFramed},             // 81 ASC
    {FunctionAtn, kFramed, kFloat},     // 82 ATN
    {FunctionCdbl, kFramed, kDouble},   // 83 CDBL
    {FunctionCint, kFramed, kInteger},  // 84 CINT
    {FunctionCos, kFramed, kFloat},     // 85 COS
    {FunctionCsng, kFramed, kSingle},   // 86 CSNG
    {nullptr, kOwn},                    // 87 CSRLIN (console)
    {FunctionCvd, kFramed},             // 88 CVD
    {FunctionCvi, kFramed},             // 89 CVI
    {FunctionCvs, kFramed},             // 8A CVS
    {FunctionDskf, kFramed},            // 8B DSKF
    {nullptr, kFramed},                 // 8C EOF (files)
    {FunctionErl, kOwn},                // 8D ERL
    {FunctionErr, kOwn},                // 8E ERR
    {FunctionExp, kFramed, kFloat},     // 8F EXP
    {FunctionFix, kFramed, kWhole},     // 90 FIX
    {FunctionFre, kOwn},                // 91 FRE
    {FunctionInp, kFramed},             // 92 INP
    {FunctionInstr, kFramed},           // 93 INSTR
    {FunctionInt, kFramed, kWhole},     // 94 INT
    {FunctionLen, kFramed},             // 95 LEN
    {nullptr, kFramed},                 // 96 LOC (files)
    {nullptr, kFramed},                 // 97 LOF (files)
    {FunctionLog, kFramed, kFloat},     // 98 LOG
    {nullptr, kOwn},                    // 99 LPOS (console)
    {FunctionPeek, kFramed},            // 9A PEEK
    {nullptr, kOwn},                    // 9B POS (console)
    {FunctionRnd, kOwn},                // 9C RND
    {FunctionSgn, kFramed, kInteger},   // 9D SGN
    {FunctionSin, kFramed, kFloat},     // 9E SIN
    {FunctionSqr, kFramed, kFloat},     // 9F SQR
    {FunctionTan, kFramed, kFloat},     // A0 TAN
    {FunctionVal, kFramed},             // A1 VAL
    {FunctionVarptr, kFramed},          // A2 VARPTR
    {CallNumericUserFunction, kOwn},    // A3 FN
    {CallNumericUsr, kOwn},             // A4 USR
    {FunctionSeg, kOwn},                // A5 SEG
    {nullptr, kOwn},                    // A6 POINT (graphics)
    {nullptr, kOwn},                    // A7 VIEW (graphics)
    {nullptr, kOwn},                    // A8 WINDOW (graphics)
    {nullptr, kOwn},                    // A9 COLOR (graphics)
    {FunctionKlen, kFramed},            // AA KLEN
    {FunctionKcode, kFramed},           // AB KCODE
    {nullptr, kOwn},                    // AC PRESET (graphics)
    {nullptr, kOwn},                    // AD PSET (graphics)
    {FunctionCom, kFramed},             // AE COM
    {FunctionStick, kFramed},           // AF STICK
    {FunctionStrig, kFramed},           // B0 STRIG
});
static_assert(kEvalNumericFunctions.size() == kNumericFunctions);

constexpr auto kEvalStringFunctions = std::to_array<StringFunction>({
    {FunctionAttrString, kFramed},    // C0 ATTR$
    {FunctionChrString, kFramed},     // C1 CHR$
    {FunctionDateString, kOwn},       // C2 DATE$
    {FunctionHexString, kFramed},     // C3 HEX$
    {nullptr, kOwn},                  // C4 INKEY$ (console)
    {nullptr, kFramed},               // C5 INPUT$ (files)
    {FunctionLeftString, kFramed},    // C6 LEFT$
    {FunctionMidString, kFramed},     // C7 MID$
    {FunctionMkdString, kFramed},     // C8 MKD$
    {FunctionMkiString, kFramed},     // C9 MKI$
    {FunctionMksString, kFramed},     // CA MKS$
    {FunctionOctString, kFramed},     // CB OCT$
    {FunctionPackString, kFramed},    // CC PACK$
    {FunctionRightString, kFramed},   // CD RIGHT$
    {FunctionSpaceString, kFramed},   // CE SPACE$
    {FunctionStrString, kFramed},     // CF STR$
    {FunctionStringString, kFramed},  // D0 STRING$
    {FunctionTimeString, kOwn},       // D1 TIME$
    {FunctionUnpackString, kFramed},  // D2 UNPACK$
    {FunctionKanString, kFramed},     // D3 KAN$
    {FunctionCvkanString, kFramed},   // D4 CVKAN$
});
static_assert(kEvalStringFunctions.size() == kStringFunctions);

}  // namespace

NumericResult NumericResultOf(uint8_t token) {
  if (token < token::fn::kFirstNumeric || token > token::fn::kLastNumeric) {
    return NumericResult::kNotPure;
  }
  return kEvalNumericFunctions[token - token::fn::kFirstNumeric].result;
}

void RegisterEvalFunctions(DispatchTables& tables) {
  tables.numeric_functions = kEvalNumericFunctions;
  tables.string_functions = kEvalStringFunctions;
}

}  // namespace basic
