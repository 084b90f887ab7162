// The interpreter's dispatch tables as its folders fill them: every function token has its
// handler, whichever folder owns it.
#include <gtest/gtest.h>

#include "core/interpreter.h"
#include "platform/machine.h"

namespace basic {
namespace {

TEST(DispatchTablesTest, EveryFunctionTokenHasAHandler) {
  Machine machine;
  Interpreter interpreter(machine);
  const DispatchTables& tables = interpreter.dispatch();
  for (int token = token::fn::kFirstNumeric; token <= token::fn::kLastNumeric; ++token) {
    EXPECT_NE(tables.NumericFunctionFor(static_cast<uint8_t>(token)).handler, nullptr)
        << "numeric function token " << std::hex << token;
  }
  for (int token = token::fn::kFirstString; token <= token::fn::kLastString; ++token) {
    EXPECT_NE(tables.StringFunctionFor(static_cast<uint8_t>(token)).handler, nullptr)
        << "string function token " << std::hex << token;
  }
}

}  // namespace
}  // namespace basic
