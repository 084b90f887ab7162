// The host command line: `basic [OPTION]... [PROGRAM] [DOS-TAIL]...` parsed into the options of
// a session and the DOS command tail.
#pragma once

#include <string>
#include <vector>

#include "host/program_converter.h"
#include "platform/drive_map.h"

namespace basic {

enum class Interface { kAuto, kBatch, kTerminal, kWindow };

// Where printer bytes go when no --lpt is given (in the current directory).
inline constexpr const char* kDefaultPrinterFile = "LPT1.OUT";

struct HostOptions {
  Interface interface = Interface::kAuto;
  bool has_key_script = false;
  std::string key_script;  // file name, "-" for stdin
  DriveMap drives;         // A: = the current directory unless mapped otherwise
  std::string printer_file = kDefaultPrinterFile;
  bool printer_file_given = false;  // --lpt: the file is opened (created) at start-up
  bool quiet = false;
  std::string picture_file;  // --png: the screen picture is written there at the end
  std::string command_tail;  // the DOS command tail text, without length byte or CR
};

// basic --convert FORM IN OUT.
struct ConvertRequest {
  ProgramForm form = ProgramForm::kAscii;
  std::string in;
  std::string out;
};

// What the command line asks for.
struct ParsedCommandLine {
  enum class Action { kRun, kHelp, kVersion, kConvert, kError };
  Action action = Action::kRun;
  HostOptions options;
  ConvertRequest convert;  // for kConvert
  std::string error;  // one line, for kError
};

// Parses the arguments after the program name. `current_directory` is drive A:'s default.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args,
                                   const std::string& current_directory);

// The text of --help and of --version.
std::string HelpText();
std::string VersionText();

}  // namespace basic
