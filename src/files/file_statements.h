// The statement handlers of the file layer.
#pragma once

namespace basic {

class Interpreter;

void OpenStatement(Interpreter& interpreter);
void CloseStatement(Interpreter& interpreter);
void ResetStatement(Interpreter& interpreter);

}  // namespace basic
