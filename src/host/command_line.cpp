// The command line parsed and carried out.
#include "host/command_line.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "host/host_options.h"
#include "host/launch_window.h"
#include "host/program_converter.h"

namespace basic {

// Turns the arguments into one action and carries it out, and its return value is the exit status.
// Parsing comes first and needs the current directory, which serves as the default drive. Help,
// version, a conversion and a bad command line each return from the switch; a run alone breaks out
// of it and goes on to a session.
int RunCommandLine(int argc, char** argv, WindowFrontEnd* window) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::error_code error;
  std::string current_directory = std::filesystem::current_path(error).string();
  ParsedCommandLine command_line = ParseCommandLine(args, current_directory);
  switch (command_line.action) {
    case ParsedCommandLine::Action::kHelp:
      std::fputs(HelpText().c_str(), stdout);
      return 0;
    case ParsedCommandLine::Action::kVersion:
      std::fputs(VersionText().c_str(), stdout);
      return 0;
    case ParsedCommandLine::Action::kConvert: {
      const Conversion conversion = ConvertProgram(
          command_line.convert.form, command_line.convert.in, command_line.convert.out);
      // The message goes out just for a non-zero status, which is then the exit status too; a
      // conversion that succeeds prints nothing here.
      if (conversion.status != 0) std::fprintf(stderr, "basic: %s\n", conversion.message.c_str());
      return conversion.status;
    }
    case ParsedCommandLine::Action::kError:
      std::fprintf(stderr, "basic: %s\n", command_line.error.c_str());
      return 2;
    case ParsedCommandLine::Action::kRun:
      break;
  }
  // Returns only when the window program cannot be started: basic then goes on without it.
  if (window == nullptr && WantsWindow(command_line.options)) StartWindowProgram(argv);
  return RunSession(command_line.options, window);
}

}  // namespace basic
