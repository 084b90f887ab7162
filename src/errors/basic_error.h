// The interpreter's error codes and the exception that carries one to the statement loop.
// Header-only and free of other project headers, so every layer (numbers included) can raise.
#pragma once

#include <cstdint>

namespace basic {

// Codes without a message print as "Unprintable error"; see error_messages.cpp.
enum class ErrorCode : uint8_t {
  kBreak = 0,  // never an error: the Break stop travels with it
  kNextWithoutFor = 1,
  kSyntaxError = 2,
  kReturnWithoutGosub = 3,
  kOutOfData = 4,
  kIllegalFunctionCall = 5,
  kOverflow = 6,
  kOutOfMemory = 7,
  kUndefinedLineNumber = 8,
  kSubscriptOutOfRange = 9,
  kDuplicateDefinition = 10,
  kDivisionByZero = 11,
  kIllegalDirect = 12,
  kTypeMismatch = 13,
  kOutOfStringSpace = 14,
  kStringTooLong = 15,
  kPrinterNotReady = 16,
  kCantContinue = 17,
  kUndefinedUserFunction = 18,
  kNoResume = 19,
  kResumeWithoutError = 20,
  kUnprintableError = 21,
  kLineBufferOverflow = 23,
  kPositionNotOnScreen = 24,
  kPrintFieldOverflow = 25,
  kForWithoutNext = 26,
  kOutOfStack = 27,
  kOutOfArraySpace = 28,
  kWhileWithoutWend = 29,
  kWendWithoutWhile = 30,
  kFieldOverflow = 50,
  kPortIoError = 51,
  kBadFileNumber = 52,
  kFileNotFound = 53,
  kBadFileMode = 54,
  kFileAlreadyOpen = 55,
  kBadFileData = 56,
  kDiskIoError = 57,
  kFileAlreadyExists = 58,
  kDiskNotReady = 59,
  kDiskFull = 61,
  kInputPastEnd = 62,
  kBadRecordNumber = 63,
  kBadFileName = 64,
  kTooManyFiles = 67,
  kFileWriteProtect = 68,
  kNameAcrossDisk = 69,
};

// Thrown by Raise; caught only by the statement loop (and the few handlers whose behaviour
// depends on one specific code, which rethrow every other).
struct BasicError {
  ErrorCode code;
};

[[noreturn]] inline void Raise(ErrorCode code) { throw BasicError{code}; }

// Raise with a code that is only known as a number (ERROR n).
[[noreturn]] inline void RaiseCode(uint8_t code) { throw BasicError{static_cast<ErrorCode>(code)}; }

}  // namespace basic
