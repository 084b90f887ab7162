// Fuzz target: random bytes as a file on drive A:, read as a data file (INPUT #, LINE INPUT #,
// INPUT$, EOF, append, GET through FIELD) and as a program file (LOAD, MERGE, LIST), then
// saved in every form and loaded again. Nothing may crash or trip a sanitizer; the errors are
// the interpreter's own (the program traps them and goes on). A statement budget ends loops.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/interpreter.h"
#include "engine/engine.h"
#include "platform/host_interfaces.h"
#include "platform/machine.h"

namespace basic {
namespace {

constexpr size_t kMaxInput = 4096;
constexpr int kStatementBudget = 20000;

constexpr char kKeys[] =
    "10 ON ERROR GOTO 100\n"
    "20 OPEN \"I\",1,\"F.\"\n"
    "30 INPUT #1,A$,B: LINE INPUT #1,C$: X$=INPUT$(3,1): IF NOT EOF(1) THEN 30\n"
    "40 CLOSE: OPEN \"A\",1,\"F.\": PRINT #1,\"x\";: CLOSE\n"
    "50 OPEN \"R\",1,\"F.\",7: FIELD 1,3 AS F$,4 AS G$: FOR R=1 TO 40: GET 1,R: NEXT: CLOSE\n"
    "60 END\n"
    "100 RESUME NEXT\n"
    "RUN\n"
    "LOAD \"F.\"\n"
    "LIST\n"
    "SAVE \"T\"\n"
    "LOAD \"T\"\n"
    "SAVE \"T\",A\n"
    "MERGE \"T\"\n"
    "SAVE \"T\",Q\n"
    "RUN \"T\"\n"
    "NEW\n"
    "MERGE \"F.\"\n";

class FuzzKeys : public KeyboardHost {
 public:
  bool WaitKey(uint16_t* key) override {
    if (typed_ >= sizeof(kKeys) - 1) return false;
    const char c = kKeys[typed_++];
    *key = static_cast<uint8_t>(c == '\n' ? '\r' : c);
    return true;
  }
  // A statement budget per command: a loaded program may loop for ever.
  void Tick() override {
    if (++statements_ > kStatementBudget) throw SessionEnd{0};
  }

 private:
  size_t typed_ = 0;
  int statements_ = 0;
};

const std::filesystem::path& Drive() {
  static const std::filesystem::path drive = [] {
    // One directory, emptied before every input and reused by every run.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "fuzz_file_reading_drive";
    std::filesystem::create_directories(path);
    return path;
  }();
  return drive;
}

void RunOnce(const uint8_t* data, size_t size) {
  for (const auto& entry : std::filesystem::directory_iterator(Drive())) {
    std::filesystem::remove(entry.path());
  }
  std::ofstream(Drive() / "F", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  Machine machine;
  machine.drives().Map('A', Drive().string());
  Interpreter interpreter(machine);
  FuzzKeys keys;
  machine.SetKeyboardHost(&keys);
  try {
    interpreter.engine().Start();
  } catch (const SessionEnd&) {
  }
}

}  // namespace
}  // namespace basic

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > basic::kMaxInput) size = basic::kMaxInput;
  basic::RunOnce(data, size);
  return 0;
}
