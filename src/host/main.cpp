// Entry point: turns the host command line into the options of a session and runs it.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "host/host_options.h"
#include "host/session.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::error_code error;
  std::string current_directory = std::filesystem::current_path(error).string();
  basic::ParsedCommandLine command_line = basic::ParseCommandLine(args, current_directory);
  switch (command_line.action) {
    case basic::ParsedCommandLine::Action::kHelp:
      std::fputs(basic::HelpText().c_str(), stdout);
      return 0;
    case basic::ParsedCommandLine::Action::kVersion:
      std::fputs(basic::VersionText().c_str(), stdout);
      return 0;
    case basic::ParsedCommandLine::Action::kConvert: {
      const basic::Conversion conversion = basic::ConvertProgram(
          command_line.convert.form, command_line.convert.in, command_line.convert.out);
      if (conversion.status != 0) std::fprintf(stderr, "basic: %s\n", conversion.message.c_str());
      return conversion.status;
    }
    case basic::ParsedCommandLine::Action::kError:
      std::fprintf(stderr, "basic: %s\n", command_line.error.c_str());
      return 2;
    case basic::ParsedCommandLine::Action::kRun:
      break;
  }
  return basic::RunSession(command_line.options);
}
