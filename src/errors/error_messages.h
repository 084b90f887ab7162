// The message table: the fixed English text of every error code that has one.
#pragma once

#include <string_view>

#include "errors/basic_error.h"

namespace basic {

// The text printed for `code`; codes without a text of their own give "Unprintable error".
std::string_view ErrorMessageText(ErrorCode code);

}  // namespace basic
