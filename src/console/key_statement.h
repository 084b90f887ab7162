// The KEY statement of the console: trap control, the listings and a key's text. The file
// layer reads KEY LOAD and KEY SAVE first and hands every other KEY to it.
#pragma once

namespace basic {

class Interpreter;

void KeyStatement(Interpreter& interpreter);

}  // namespace basic
