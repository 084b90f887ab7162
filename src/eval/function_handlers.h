// The handlers behind the function dispatch tables, grouped by the file that implements them.
#pragma once

#include <cstdint>

#include "numeric/number.h"

namespace basic {

// Declares the handlers that run when an expression reaches a built-in function token. The
// dispatch tables store their addresses, and the evaluator picks one by the token's distance from
// the start of its range, so the order here is free while the order in the tables is binding. The
// return type decides the table: void handlers leave a number in the Accumulator, uint8_t handlers
// write text at the temporary top and return its length. A forward declaration is enough because
// the evaluator is passed only by reference.
class Evaluator;

// numeric_functions.cpp: arithmetic functions of a number.
void FunctionAbs(Evaluator& evaluator);
void FunctionAtn(Evaluator& evaluator);
void FunctionCdbl(Evaluator& evaluator);
void FunctionCint(Evaluator& evaluator);
void FunctionCos(Evaluator& evaluator);
void FunctionCsng(Evaluator& evaluator);
void FunctionExp(Evaluator& evaluator);
void FunctionFix(Evaluator& evaluator);
void FunctionInt(Evaluator& evaluator);
void FunctionLog(Evaluator& evaluator);
// Entered right after the token with no parenthesis checked, unlike the other handlers of this
// group, so any argument syntax is read here.
void FunctionRnd(Evaluator& evaluator);
void FunctionSgn(Evaluator& evaluator);
void FunctionSin(Evaluator& evaluator);
void FunctionSqr(Evaluator& evaluator);
void FunctionTan(Evaluator& evaluator);

// string_functions.cpp: numeric functions of strings.
void FunctionAsc(Evaluator& evaluator);
void FunctionCvd(Evaluator& evaluator);
void FunctionCvi(Evaluator& evaluator);
void FunctionCvs(Evaluator& evaluator);
void FunctionInstr(Evaluator& evaluator);
void FunctionLen(Evaluator& evaluator);
void FunctionVal(Evaluator& evaluator);

// string_functions.cpp: functions that return strings.
uint8_t FunctionAttrString(Evaluator& evaluator);
// The uint8_t length limits a string result to 255 bytes. The temporary top stays where it was, so
// reserving the bytes is left to the caller.
uint8_t FunctionChrString(Evaluator& evaluator);
uint8_t FunctionHexString(Evaluator& evaluator);
uint8_t FunctionLeftString(Evaluator& evaluator);
uint8_t FunctionMidString(Evaluator& evaluator);
uint8_t FunctionMkdString(Evaluator& evaluator);
uint8_t FunctionMkiString(Evaluator& evaluator);
uint8_t FunctionMksString(Evaluator& evaluator);
uint8_t FunctionOctString(Evaluator& evaluator);
uint8_t FunctionPackString(Evaluator& evaluator);
uint8_t FunctionRightString(Evaluator& evaluator);
uint8_t FunctionSpaceString(Evaluator& evaluator);
uint8_t FunctionStrString(Evaluator& evaluator);
uint8_t FunctionStringString(Evaluator& evaluator);
uint8_t FunctionUnpackString(Evaluator& evaluator);

// double_byte_functions.cpp: double-byte characters.
void FunctionKcode(Evaluator& evaluator);
void FunctionKlen(Evaluator& evaluator);
uint8_t FunctionKanString(Evaluator& evaluator);
uint8_t FunctionCvkanString(Evaluator& evaluator);

// system_functions.cpp: memory, state of other subsystems, devices.
void FunctionCom(Evaluator& evaluator);
void FunctionDskf(Evaluator& evaluator);
void FunctionErl(Evaluator& evaluator);
void FunctionErr(Evaluator& evaluator);
void FunctionFre(Evaluator& evaluator);
void FunctionInp(Evaluator& evaluator);
void FunctionPeek(Evaluator& evaluator);
void FunctionSeg(Evaluator& evaluator);
void FunctionStick(Evaluator& evaluator);
void FunctionStrig(Evaluator& evaluator);
void FunctionVarptr(Evaluator& evaluator);
uint8_t FunctionDateString(Evaluator& evaluator);
uint8_t FunctionTimeString(Evaluator& evaluator);
// A byte count below 2^24 as an exact single (larger counts round).
Single SingleFromCount(uint32_t count);

}  // namespace basic
