// One run of the interpreter: the machine wired to the chosen front-end, started, and ended
// with its exit status (files closed as SYSTEM closes them when the keys run out).
#include "host/session.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <optional>
#include <string>

#include "core/interpreter.h"
#include "engine/engine.h"
#include "engine/engine_links.h"
#include "host/batch_keyboard.h"
#include "host/batch_transcript.h"
#include "host/file_printer.h"
#include "host/host_clock.h"
#include "host/key_script.h"
#include "host/poll_timer.h"
#include "host/terminal_keyboard.h"
#include "host/terminal_screen.h"
#include "host/terminal_session.h"
#include "platform/machine.h"

namespace basic {
namespace {

constexpr int kUsageStatus = 2;

void HostMessage(const std::string& text) { std::fprintf(stderr, "basic: %s\n", text.c_str()); }

// The rest of a stream. Key scripts are read through stdio rather than iostreams, so that a
// run never pays for setting up the standard streams and their locale.
std::string ReadAll(std::FILE* stream) {
  std::string text;
  char buffer[4096];
  for (size_t count; (count = std::fread(buffer, 1, sizeof buffer, stream)) > 0;) {
    text.append(buffer, count);
  }
  return text;
}

// Reads and parses the key script named in the options; prints why and returns nothing when
// it cannot be had.
std::optional<std::vector<KeyScriptItem>> LoadKeyScript(const std::string& name) {
  std::string text;
  if (name == "-") {
    text = ReadAll(stdin);
  } else {
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (file == nullptr) {
      HostMessage("cannot read key script " + name);
      return std::nullopt;
    }
    text = ReadAll(file);
    std::fclose(file);
  }
  KeyScript script = ParseKeyScript(text);
  if (!script.error.empty()) {
    HostMessage("key script " + name + ", " + script.error);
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
             std::optional<std::vector<KeyScriptItem>> script) {
  BatchTranscript screen(machine.memory(), stdout);
  std::optional<BatchKeyboard> keyboard;
  if (script) {
    keyboard.emplace(std::move(*script), SinkInto(machine));
  } else {
    keyboard.emplace(stdin, stdout);
  }
  machine.SetScreenHost(&screen);
  machine.SetKeyboardHost(&*keyboard);
  int status = RunInterpreter(machine, options.quiet);
  screen.Finish();
  machine.SetScreenHost(nullptr);
  machine.SetKeyboardHost(nullptr);
  return status;
}

int RunTerminal(Machine& machine, const HostOptions& options,
                std::optional<std::vector<KeyScriptItem>> script) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    HostMessage("the terminal interface needs a terminal on standard input and output");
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
  TerminalKeyboard keyboard(screen, SinkInto(machine), std::move(script_keys));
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

}  // namespace

int RunSession(const HostOptions& options) {
  Interface interface = options.interface;
  if (interface == Interface::kAuto) {
    interface =
        isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) ? Interface::kTerminal : Interface::kBatch;
  }
  if (interface == Interface::kWindow) {
    HostMessage("the window interface is not available yet; use -i batch or -i terminal");
    return kUsageStatus;
  }
  std::optional<std::vector<KeyScriptItem>> script;
  if (options.has_key_script) {
    script = LoadKeyScript(options.key_script);
    if (!script) return kUsageStatus;
  }
  // A host limit on file size then fails the write (Disk full) instead of ending the process.
  std::signal(SIGXFSZ, SIG_IGN);
  Machine machine;
  machine.dos().SetCommandTail(options.command_tail);
  machine.drives() = options.drives;
  FilePrinter printer(options.printer_file);
  HostClock clock;
  machine.SetPrinterHost(&printer);
  machine.SetClockHost(&clock);
  int status = interface == Interface::kBatch ? RunBatch(machine, options, std::move(script))
                                              : RunTerminal(machine, options, std::move(script));
  machine.SetPrinterHost(nullptr);
  machine.SetClockHost(nullptr);
  return status;
}

}  // namespace basic
