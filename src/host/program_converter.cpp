// The program converter: the input copied into a scratch drive next to the output, LOAD and
// SAVE typed into a quiet batch session there, and the session's messages read back.
#include "host/program_converter.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>

#include "core/interpreter.h"
#include "engine/engine.h"
#include "engine/engine_links.h"
#include "host/batch_keyboard.h"
#include "host/batch_transcript.h"
#include "host/key_script.h"
#include "host/program_file_fault.h"
#include "platform/machine.h"

namespace basic {
namespace {

namespace fs = std::filesystem;

constexpr int kRefusedStatus = 1;
constexpr int kHostFailureStatus = 2;

Conversion Failure(int status, const std::string& text) { return {status, text}; }

const char* SaveOption(ProgramForm form) {
  switch (form) {
    case ProgramForm::kAscii:
      return ",A";
    case ProgramForm::kProtected:
      return ",Q";
    case ProgramForm::kTokenized:
      break;
  }
  return "";
}

// A directory of its own beside the output (so that the result moves into place by a rename),
// hidden from the drives by its leading dot; removed with what is left in it.
class ScratchDirectory {
 public:
  explicit ScratchDirectory(const fs::path& beside) {
    std::string pattern = (beside / ".basic-convert-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchDirectory() {
    std::error_code error;
    if (!path_.empty()) fs::remove_all(path_, error);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The lines the session printed other than typed lines (shown after the '>' prompt) and Ready:
// the messages of LOAD and SAVE, each with the statement that gave it.
struct SessionMessage {
  std::string statement;
  std::string text;
};

std::vector<SessionMessage> Messages(std::FILE* transcript) {
  std::vector<SessionMessage> messages;
  std::rewind(transcript);
  std::string statement;
  std::string line;
  for (int c; (c = std::fgetc(transcript)) != EOF;) {
    if (c != '\n') {
      line += static_cast<char>(c);
      continue;
    }
    if (line.starts_with(">")) {
      statement = line.substr(1, line.find(' ') - 1);
    } else if (!line.empty() && line != "Ready") {
      messages.push_back({statement, line});
    }
    line.clear();
  }
  return messages;
}

// LOAD's message for `in`; a file refused as bad file data names its faulty byte.
std::string LoadMessage(const fs::path& in, const std::string& message) {
  if (message != "Bad file data") return message;
  std::ifstream file(in, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                   std::istreambuf_iterator<char>()};
  const std::optional<std::string> fault = ProgramFileFault(bytes);
  return fault ? message + " at " + *fault : message;
}

// Types `keys` into a quiet batch session on drive A: = `drive`; returns its transcript.
std::FILE* RunKeys(const fs::path& drive, const std::string& keys) {
  std::FILE* transcript = std::tmpfile();
  if (transcript == nullptr) return nullptr;
  Machine machine;
  machine.drives().Map('A', drive.string());
  BatchTranscript screen(machine.memory(), transcript);
  BatchKeyboard keyboard(
      ParseKeyScript(keys).items, [&machine](uint16_t key) { machine.keyboard().Push(key); },
      BatchLinks{&screen, nullptr});
  machine.SetScreenHost(&screen);
  machine.SetKeyboardHost(&keyboard);
  {
    Interpreter interpreter(machine);
    interpreter.engine().SetQuietMode(true);
    try {
      interpreter.engine().Start();
    } catch (const SessionEnd&) {
      links::CloseAllFilesUnreported(interpreter);
    }
    machine.files().CloseAll();
  }
  screen.Finish();
  machine.SetScreenHost(nullptr);
  machine.SetKeyboardHost(nullptr);
  return transcript;
}

}  // namespace

Conversion ConvertProgram(ProgramForm form, const std::string& in, const std::string& out) {
  std::error_code error;
  const fs::path target = fs::absolute(out, error);
  if (fs::is_directory(target, error)) {
    return Failure(kHostFailureStatus, "cannot write " + out + ": it is a directory");
  }
  const ScratchDirectory scratch(target.parent_path());
  if (scratch.path().empty()) {
    return Failure(kHostFailureStatus, "cannot write " + out + ": " + std::strerror(errno));
  }
  if (!fs::is_regular_file(in, error) ||
      !fs::copy_file(in, scratch.path() / "IN.BAS", error)) {
    const std::string reason = error ? error.message() : "not a regular file";
    return Failure(kHostFailureStatus, "cannot read " + in + ": " + reason);
  }
  std::FILE* transcript =
      RunKeys(scratch.path(), std::string("LOAD \"A:IN.BAS\"\nSAVE \"A:OUT.BAS\"") +
                                  SaveOption(form) + "\nSYSTEM\n");
  if (transcript == nullptr) {
    return Failure(kHostFailureStatus, std::string("no scratch file: ") + std::strerror(errno));
  }
  const std::vector<SessionMessage> messages = Messages(transcript);
  std::fclose(transcript);
  if (!messages.empty()) {
    const SessionMessage& first = messages.front();
    if (first.statement == "LOAD") {
      return Failure(kRefusedStatus, in + ": " + LoadMessage(scratch.path() / "IN.BAS", first.text));
    }
    std::string text = "cannot write " + out + ": " + first.text;
    // SAVE refuses a protected program in every form.
    if (first.text == "Illegal function call") text += " (" + in + " is protected)";
    return Failure(kRefusedStatus, text);
  }
  fs::rename(scratch.path() / "OUT.BAS", target, error);
  if (error) return Failure(kHostFailureStatus, "cannot write " + out + ": " + error.message());
  return {};
}

}  // namespace basic
