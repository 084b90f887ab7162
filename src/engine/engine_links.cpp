// The engine's links to subsystems that are not there yet or do not expose the entry yet.
#include "engine/engine_links.h"

#include "core/interpreter.h"
#include "core/program_line.h"
#include "files/file_table.h"
#include "graphics/graphics.h"

namespace basic::links {

void ResetDataPointer(Interpreter& interpreter) {
  WorkArea& work_area = interpreter.work_area();
  const uint16_t first_line = work_area.TextStart();
  work_area.SetWord(work_area::kDataLine, first_line);
  work_area.SetWord(work_area::kDataPointer, ProgramLine(work_area, first_line).Text());
  work_area.SetByte(work_area::kDataInside, 0);
}

void CloseAllFiles(Interpreter& interpreter) { basic::CloseAllFiles(interpreter); }

void CloseAllFilesUnreported(Interpreter& interpreter) { CloseAllFilesAndReport(interpreter); }

void ResetGraphicsWindow(Interpreter& interpreter) {
  interpreter.graphics_settings().ResetWindow();
}

}  // namespace basic::links
