// Fuzz target: random bytes as a program file given to the converter, in every form. Nothing
// may crash or trip a sanitizer; a refusal leaves no output; a tokenized result converts to
// the same bytes again, and a protected result is refused as any protected program is.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host/program_converter.h"

namespace basic {
namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxInput = 4096;

// A directory of this process's own, so that runs side by side do not share files; removed
// when the fuzzer exits.
const fs::path& Directory() {
  static const struct Scratch {
    fs::path path;
    Scratch() {
      std::string pattern = (fs::temp_directory_path() / "fuzz_convert_XXXXXX").string();
      if (mkdtemp(pattern.data()) == nullptr) std::abort();
      path = pattern;
    }
    ~Scratch() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  } scratch;
  return scratch.path;
}

std::string Bytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

void Check(bool holds) {
  if (!holds) std::abort();
}

void RunOnce(const uint8_t* data, size_t size) {
  const fs::path in = Directory() / "in", out = Directory() / "out",
                 again = Directory() / "again";
  std::ofstream(in, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  for (ProgramForm form : {ProgramForm::kAscii, ProgramForm::kTokenized, ProgramForm::kProtected}) {
    fs::remove(out);
    const Conversion conversion = ConvertProgram(form, in, out);
    Check(conversion.status == 0 || conversion.status == 1);
    Check(fs::exists(out) == (conversion.status == 0));
    if (conversion.status != 0) continue;
    if (form == ProgramForm::kProtected) {
      Check(ConvertProgram(ProgramForm::kAscii, out, again).status == 1);
    } else if (form == ProgramForm::kTokenized) {
      Check(ConvertProgram(form, out, again).status == 0);
      Check(Bytes(again) == Bytes(out));
    }
  }
}

}  // namespace
}  // namespace basic

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > basic::kMaxInput) size = basic::kMaxInput;
  basic::RunOnce(data, size);
  return 0;
}
