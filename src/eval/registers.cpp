// The value registers: the push/pop pair of the operand stack.
#include "eval/registers.h"

namespace basic {

void Accumulator::Push(MachineStack& stack) const {
  const uint8_t size = ValueArea::SizeOf(type_);
  const uint8_t* bytes = area_.ValueBytes(type_);
  for (int i = size; i-- > 0;) stack.Push8(bytes[i]);
  stack.Push8(static_cast<uint8_t>(type_));
}

TypeCode OperandRegister::Pop(MachineStack& stack) {
  const auto type = static_cast<TypeCode>(stack.Pop8());
  const uint8_t size = ValueArea::SizeOf(type);
  uint8_t* bytes = area_.ValueBytes(type);
  for (int i = 0; i < size; ++i) bytes[i] = stack.Pop8();
  return type;
}

}  // namespace basic
