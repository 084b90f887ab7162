// How a numeric operation reports a failure (overflow, a zero divisor, an argument outside its
// domain): raised as a BasicError, the interpreter's way, or noted for a caller that asks
// afterwards whether anything failed and then leaves the work to the plain evaluator.
#pragma once

#include <type_traits>

#include "errors/basic_error.h"
#include "numeric/number.h"

namespace basic {

// Every operation that can fail takes its policy as the last argument, RaiseFailure when it is
// left out (a default, or an overload without it where a caller takes the function's address).
// The algorithm is the same under both. After a noted failure the operation returns at once
// with a value that means nothing, and whatever is computed from it means nothing too.
struct RaiseFailure {
  [[noreturn]] void operator()(ErrorCode code) const { Raise(code); }
};

// Sets the caller's flag; the flag is only ever set, so one flag serves a whole run.
class NoteFailure {
 public:
  explicit NoteFailure(bool& failed) : failed_(&failed) {}
  void operator()(ErrorCode) const { *failed_ = true; }

 private:
  bool* failed_;
};

// The type of the Number an operation's noted entry (SingleSinNoted, NumberPowerNoted...)
// returns when it failed. Such an entry runs out of line with a flag of its own and hands the
// failure back in its result, so that a caller running in a tight frame keeps no flag in
// memory.
inline constexpr TypeCode kFailedNumber = static_cast<TypeCode>(0);

// What a noted entry returns: `value`, or a Number of type kFailedNumber when `failed`. The
// entries take the operation in whole (flattened), so that their flag stays in a register.
template <typename Value>
[[gnu::always_inline]] inline Number NotedResult(bool failed, Value value) {
  if (failed) [[unlikely]]
    return Number{kFailedNumber, 0};
  if constexpr (std::is_same_v<Value, Number>) {
    return value;
  } else {
    return Number::Of(value);
  }
}

}  // namespace basic
