// The value registers: end-aligned reads and writes, and the push/pop pair of the operand stack.
#include "eval/registers.h"

namespace basic {

Number ValueArea::Read(TypeCode type) const {
  const uint8_t* bytes = ValueBytes(type);
  switch (type) {
    case TypeCode::kInteger:
      return Number::Of(static_cast<int16_t>(bytes[0] | bytes[1] << 8));
    case TypeCode::kSingle:
      return Number::Of(Single::FromBytes(bytes));
    case TypeCode::kDouble:
      return Number::Of(Double::FromBytes(bytes));
    default:
      return Number{};
  }
}

void ValueArea::Write(Number value) {
  uint8_t* bytes = ValueBytes(value.type);
  switch (value.type) {
    case TypeCode::kInteger:
      bytes[0] = static_cast<uint8_t>(value.bits);
      bytes[1] = static_cast<uint8_t>(value.bits >> 8);
      break;
    case TypeCode::kSingle:
      value.AsSingle().ToBytes(bytes);
      break;
    case TypeCode::kDouble:
      value.AsDouble().ToBytes(bytes);
      break;
    default:
      break;
  }
}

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
