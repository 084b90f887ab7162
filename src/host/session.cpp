// One run of the interpreter: the machine wired to the chosen front-end, started, and ended
// with its exit status (files closed as SYSTEM closes them when the keys run out).
#include "host/session.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "core/interpreter.h"
#include "engine/engine.h"
#include "engine/engine_links.h"
#include "host/batch_keyboard.h"
#include "host/batch_transcript.h"
#include "host/file_printer.h"
#include "host/host_clock.h"
#include "host/key_script.h"
#include "host/png_picture.h"
#include "host/poll_timer.h"
#include "host/stop_signals.h"
#include "host/terminal_keyboard.h"
#include "host/terminal_screen.h"
#include "host/terminal_session.h"
#include "platform/machine.h"
#include "platform/screen_picture.h"

namespace basic {
namespace {

constexpr int kUsageStatus = 2;
constexpr int kWriteFailureStatus = 3;
// While a batch program runs its transcript goes out at least this often.
constexpr std::chrono::milliseconds kBatchFlushPeriod{50};

void HostMessage(const std::string& text) { std::fprintf(stderr, "basic: %s\n", text.c_str()); }

// A standard stream that is closed gets a descriptor all the same, one open the other way
// round (/dev/null read-only for output, write-only for input), so that no file the session
// opens can take its number and every use of it fails as a closed stream would.
void HoldClosedStandardStreams() {
  const std::pair<int, int> streams[] = {
      {STDIN_FILENO, O_WRONLY}, {STDOUT_FILENO, O_RDONLY}, {STDERR_FILENO, O_RDONLY}};
  for (auto [descriptor, mode] : streams) {
    if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    const int held = open("/dev/null", mode);
    if (held >= 0 && held != descriptor) {
      dup2(held, descriptor);
      close(held);
    }
  }
}

bool IsDirectory(std::FILE* stream) {
  struct stat status {};
  return fstat(fileno(stream), &status) == 0 && S_ISDIR(status.st_mode);
}

// The rest of a stream, or nothing (with errno set) when it cannot be read. Key scripts are
// read through stdio rather than iostreams, so that a run never pays for setting up the
// standard streams and their locale.
std::optional<std::string> ReadAll(std::FILE* stream) {
  // Reading a directory fails on most systems, but not on every one.
  if (IsDirectory(stream)) {
    errno = EISDIR;
    return std::nullopt;
  }
  std::string text;
  char buffer[4096];
  for (size_t count; (count = std::fread(buffer, 1, sizeof buffer, stream)) > 0;) {
    text.append(buffer, count);
  }
  if (std::ferror(stream)) return std::nullopt;
  return text;
}

// Reads and parses the key script named in the options; prints why and returns nothing when
// it cannot be had.
std::optional<std::vector<KeyScriptItem>> LoadKeyScript(const std::string& name) {
  std::optional<std::string> text;
  const std::string shown = name == "-" ? "(standard input)" : name;
  if (name == "-") {
    text = ReadAll(stdin);
  } else if (std::FILE* file = std::fopen(name.c_str(), "rb")) {
    text = ReadAll(file);
    const int error = errno;
    std::fclose(file);
    errno = error;
  }
  if (!text) {
    HostMessage("cannot read the key script " + shown + ": " + std::strerror(errno));
    return std::nullopt;
  }
  KeyScript script = ParseKeyScript(*text);
  if (!script.error.empty()) {
    HostMessage("key script " + shown + ", " + script.error);
    return std::nullopt;
  }
  return std::move(script.items);
}

// Starts the interpreter on a wired machine and returns the exit status.
int RunInterpreter(Machine& machine, bool quiet) {
  Interpreter interpreter(machine);
  interpreter.engine().SetQuietMode(quiet);
  int status;
  try {
    status = interpreter.engine().Start();
  } catch (const SessionEnd& end) {
    links::CloseAllFilesUnreported(interpreter);
    status = end.status;
  }
  // The interpreter has written out its files; the host files still open behind any block go.
  machine.files().CloseAll();
  return status;
}

KeySink SinkInto(Machine& machine) {
  return [&machine](uint16_t key) { machine.keyboard().Push(key); };
}

int RunBatch(Machine& machine, const HostOptions& options,
             std::optional<std::vector<KeyScriptItem>> script, const StopSignals& stop) {
  BatchTranscript screen(machine.memory(), stdout);
  const BatchLinks links{&screen, &stop};
  std::optional<BatchKeyboard> keyboard;
  if (script) {
    keyboard.emplace(std::move(*script), SinkInto(machine), links);
  } else {
    keyboard.emplace(stdin, links);
  }
  machine.SetScreenHost(&screen);
  machine.SetKeyboardHost(&*keyboard);
  int status;
  {
    const PollTimer timer(machine.keyboard().poll_work(), kBatchFlushPeriod);
    status = RunInterpreter(machine, options.quiet);
  }
  screen.Finish();
  machine.SetScreenHost(nullptr);
  machine.SetKeyboardHost(nullptr);
  if (screen.failed() && (status == 0 || status == 1)) status = kWriteFailureStatus;
  return status;
}

int RunTerminal(Machine& machine, const HostOptions& options,
                std::optional<std::vector<KeyScriptItem>> script, const StopSignals& stop) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    HostMessage(
        "the terminal interface needs a terminal on standard input and output; use -i batch");
    return kUsageStatus;
  }
  TerminalSession terminal;
  if (!terminal.ok()) {
    HostMessage(terminal.error());
    return kUsageStatus;
  }
  TerminalScreen screen(machine.video());
  std::optional<ScriptKeys> script_keys;
  if (script) script_keys.emplace(std::move(*script));
  TerminalKeyboard keyboard(screen, SinkInto(machine), std::move(script_keys), stop, [&machine] {
    return ScreenPicture(machine.video(), machine.memory());
  });
  machine.SetScreenHost(&screen);
  machine.SetKeyboardHost(&keyboard);
  int status;
  {
    const PollTimer timer(machine.keyboard().poll_work(), TerminalKeyboard::kRefreshPeriod);
    status = RunInterpreter(machine, options.quiet);
  }
  machine.SetScreenHost(nullptr);
  machine.SetKeyboardHost(nullptr);
  return status;
}

// The front-end the options name, or by default: the window when standard input and output are
// terminals and a window can be opened, else the terminal when they are, else batch.
Interface ChooseInterface(Interface asked, WindowFrontEnd* window) {
  if (asked != Interface::kAuto) return asked;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return Interface::kBatch;
  return window != nullptr && window->Available() ? Interface::kWindow : Interface::kTerminal;
}

}  // namespace

int RunSession(const HostOptions& options, WindowFrontEnd* window) {
  HoldClosedStandardStreams();
  const Interface interface = ChooseInterface(options.interface, window);
  if (interface == Interface::kWindow && window == nullptr) {
    HostMessage(
        "the window interface needs the program basic-window beside basic; use -i batch "
        "or -i terminal");
    return kUsageStatus;
  }
  std::optional<std::vector<KeyScriptItem>> script;
  if (options.has_key_script) {
    script = LoadKeyScript(options.key_script);
    if (!script) return kUsageStatus;
  } else if (interface == Interface::kBatch && IsDirectory(stdin)) {
    HostMessage("cannot read the keys from standard input: " + std::string(std::strerror(EISDIR)));
    return kUsageStatus;
  }
  // A host limit on file size then fails the write (Disk full) instead of ending the process.
  std::signal(SIGXFSZ, SIG_IGN);
  Machine machine;
  machine.dos().SetCommandTail(options.command_tail);
  machine.drives() = options.drives;
  FilePrinter printer(options.printer_file);
  std::string printer_error;
  if (options.printer_file_given && !printer.Open(&printer_error)) {
    HostMessage(printer_error);
    return kUsageStatus;
  }
  HostClock clock;
  machine.SetPrinterHost(&printer);
  machine.SetClockHost(&clock);
  std::optional<SessionPicture> picture;
  if (!options.picture_file.empty()) picture.emplace(machine);
  int status;
  // Stop signals end every session as SYSTEM would, its files closed.
  const StopSignals stop(machine.keyboard().poll_work());
  if (interface == Interface::kBatch) {
    status = RunBatch(machine, options, std::move(script), stop);
  } else if (interface == Interface::kWindow) {
    std::optional<ScriptKeys> script_keys;
    if (script) script_keys.emplace(std::move(*script));
    status = window->Run(machine, std::move(script_keys), stop,
                         [&machine, &options] { return RunInterpreter(machine, options.quiet); });
  } else {
    status = RunTerminal(machine, options, std::move(script), stop);
  }
  std::string picture_error;
  if (picture && !picture->Save(options.picture_file, &picture_error)) {
    HostMessage(picture_error);
    if (status == 0 || status == 1) status = kWriteFailureStatus;
  }
  picture.reset();
  machine.SetPrinterHost(nullptr);
  machine.SetClockHost(nullptr);
  printer.Close();
  if (printer.failed() && (status == 0 || status == 1)) status = kWriteFailureStatus;
  stop.RaiseAgainIfFatal();
  return status;
}

}  // namespace basic
