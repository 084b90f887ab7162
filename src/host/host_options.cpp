// The host command line: options, drive mappings and the DOS command tail.
#include "host/host_options.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "host/command_tail.h"

namespace basic {
namespace {

namespace fs = std::filesystem;

// The canonical form of a host directory, or nothing when it is not a directory.
std::optional<std::string> DirectoryPath(const std::string& text) {
  // weakly_canonical accepts a path whose last parts do not exist, so a missing directory is
  // turned away by the is_directory test.
  std::error_code error;
  fs::path path = fs::weakly_canonical(fs::absolute(text, error), error);
  if (error || !fs::is_directory(path, error)) return std::nullopt;
  return path.string();
}

// Walks the arguments, taking option values from "--name=value", "--name value", "-xvalue" or
// "-x value".
class OptionReader {
 public:
  // Just a reference is kept, so the argument vector must outlive the reader.
  explicit OptionReader(const std::vector<std::string>& args) : args_(args) {}

  // Each pass handles one option argument and moves i past it and the values it took. The loop
  // ends at the first word that is no option, behind a --, or once the action is no longer kRun.
  // For -q X.BAS /F:5 it stops with i = 1, and the two words from there on make the tail.
  ParsedCommandLine Parse(const std::string& current_directory) {
    result_.options.drives.Map('A', current_directory);
    size_t i = 0;
    while (i < args_.size() && result_.action == ParsedCommandLine::Action::kRun) {
      const std::string& arg = args_[i];
      if (arg == "--") {
        ++i;
        break;
      }
      // A lone - is shorter than two characters, so it ends the options and becomes a tail word.
      if (arg.size() < 2 || arg[0] != '-') break;  // the program or the first tail word
      i = arg[1] == '-' ? LongOption(i) : ShortOptions(i);
    }
    // Convert has already stepped over its own words, so whatever is left is too much:
    // --convert=ascii A B C comes back with i = 3 of 4 arguments and fails.
    if (result_.action == ParsedCommandLine::Action::kConvert && i < args_.size()) {
      return Fail("option --convert takes FORM IN OUT and nothing after them");
    }
    if (result_.action != ParsedCommandLine::Action::kRun) return result_;
    std::vector<std::string> words(args_.begin() + static_cast<long>(i), args_.end());
    // This must follow the option loop: a program file may take over drive A: or be matched
    // against the mapped drives, so the --drive options have to be in place and explicit_a_
    // settled.
    CommandTail tail = BuildCommandTail(words, explicit_a_, result_.options.drives);
    if (!tail.error.empty()) return Fail(tail.error);
    result_.options.command_tail = tail.text;
    return result_;
  }

 private:
  // Handles args_[i], a "--name[=value]" option; returns the index of the next argument.
  size_t LongOption(size_t i) {
    std::string_view arg = args_[i];
    // The split is at the first =, so --keys=a=b has the value a=b. Without one, find gives npos
    // and substr takes the whole argument as the name.
    size_t equals = arg.find('=');
    std::string name(arg.substr(0, equals));
    std::optional<std::string> value;
    // An empty value still counts as given: --lpt= reaches the check in ApplyValue and does not
    // take the next argument.
    if (equals != std::string_view::npos) value = std::string(arg.substr(equals + 1));
    if (name == "--convert") return Convert(i, value);
    bool takes_value = name == "--interface" || name == "--keys" || name == "--drive" ||
                       name == "--lpt" || name == "--png";
    if (!takes_value) {
      if (value) {
        Fail("option " + name + " takes no value");
      } else if (name == "--quiet") {
        result_.options.quiet = true;
      } else if (name == "--help") {
        result_.action = ParsedCommandLine::Action::kHelp;
      } else if (name == "--version") {
        result_.action = ParsedCommandLine::Action::kVersion;
      } else {
        Fail("unknown option " + name + " (try --help)");
      }
      return i + 1;
    }
    if (!value) {
      if (i + 1 >= args_.size()) {
        Fail("option " + name + " needs a value");
        return i + 1;
      }
      // The next argument is taken as it stands even when it begins with -, which is what lets
      // --keys - through. Moving i onto it makes the i + 1 below land behind the value.
      value = args_[++i];
    }
    ApplyValue(name, *value);
    return i + 1;
  }

  // Handles args_[i], "--convert[=FORM]" and the words after it; returns the index of the
  // next argument.
  size_t Convert(size_t i, std::optional<std::string> form) {
    const size_t words = form ? 2 : 3;
    // The last word needed is args_[i + words]. For --convert ascii A B, i is 0 and words is 3, so
    // four arguments just suffice; with three, 3 >= 3 fails before anything is read past the end.
    if (i + words >= args_.size()) {
      Fail("option --convert needs FORM IN OUT");
      return args_.size();
    }
    // Taking FORM from its own argument moves i onto it, so that IN and OUT are at i + 1 and i + 2
    // in both spellings.
    if (!form) form = args_[++i];
    ConvertRequest& request = result_.convert;
    if (*form == "ascii") {
      request.form = ProgramForm::kAscii;
    } else if (*form == "tokenized") {
      request.form = ProgramForm::kTokenized;
    } else if (*form == "protected") {
      request.form = ProgramForm::kProtected;
    } else {
      Fail("unknown program form '" + *form + "' (ascii, tokenized or protected)");
      return args_.size();
    }
    request.in = args_[i + 1];
    request.out = args_[i + 2];
    result_.action = ParsedCommandLine::Action::kConvert;
    return i + 3;
  }

  // Handles args_[i], a cluster of short options such as "-q" or "-ibatch".
  size_t ShortOptions(size_t i) {
    const std::string& arg = args_[i];
    // Letters take effect from left to right until one needs a value or is unknown. In -qibatch, q
    // sets quiet at k = 1 and i at k = 2 takes the rest, batch; in -qi the value is the next
    // argument.
    for (size_t k = 1; k < arg.size(); ++k) {
      char c = arg[k];
      if (c == 'q') {
        result_.options.quiet = true;
      } else if (c == 'h') {
        // The cluster is still read to its end, so -hx ends as an error, not as help.
        result_.action = ParsedCommandLine::Action::kHelp;
      } else if (c == 'i') {
        if (k + 1 < arg.size()) {
          ApplyValue("--interface", arg.substr(k + 1));
        } else if (i + 1 < args_.size()) {
          ApplyValue("--interface", args_[++i]);
        } else {
          Fail("option -i needs a value");
        }
        return i + 1;
      } else {
        Fail(std::string("unknown option -") + c + " (try --help)");
        return i + 1;
      }
    }
    return i + 1;
  }

  // Serves both LongOption and -i. The last else takes whatever name is left, which is --drive as
  // long as this chain and the takes_value test in LongOption list the same names; a new option
  // with a value needs an entry in both.
  void ApplyValue(const std::string& name, const std::string& value) {
    HostOptions& options = result_.options;
    if (name == "--interface") {
      if (value == "batch") {
        options.interface = Interface::kBatch;
      } else if (value == "terminal") {
        options.interface = Interface::kTerminal;
      } else if (value == "window") {
        options.interface = Interface::kWindow;
      } else {
        Fail("unknown interface '" + value + "' (batch, terminal or window)");
      }
    } else if (name == "--keys") {
      options.has_key_script = true;
      options.key_script = value;
    } else if (name == "--png") {
      // Fail records the error without leaving the function, so the empty name is still stored,
      // but RunCommandLine returns on kError before it uses the options.
      if (value.empty()) Fail("option --png needs a file name");
      options.picture_file = value;
    } else if (name == "--lpt") {
      if (value.empty()) Fail("option --lpt needs a file name");
      options.printer_file = value;
      options.printer_file_given = true;
    } else {
      MapDrive(value);
    }
  }

  // "--drive L:DIR".
  void MapDrive(const std::string& value) {
    char letter = value.empty() ? 0 : value[0];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    // The length test stands before value[1] is read, and an empty value has given letter 0. At
    // least one character must follow the colon: b:. maps B: to the current directory, while b:
    // alone is refused.
    if (value.size() < 3 || letter < 'A' || letter > 'P' || value[1] != ':') {
      Fail("bad drive mapping '" + value + "' (expected L:DIR, L from A to P, such as A:/b)");
      return;
    }
    std::optional<std::string> directory = DirectoryPath(value.substr(2));
    if (!directory) {
      Fail("drive " + std::string(1, letter) + ": " + value.substr(2) + " is not a directory");
      return;
    }
    result_.options.drives.Map(letter, *directory);
    if (letter == 'A') explicit_a_ = true;
  }

  // The first error is kept and later ones are ignored, so the message names the earliest problem.
  // An error replaces any other action, help included. The reference returned lets Parse fail and
  // return in one statement.
  ParsedCommandLine& Fail(const std::string& message) {
    if (result_.action == ParsedCommandLine::Action::kError) return result_;
    result_.action = ParsedCommandLine::Action::kError;
    result_.error = message;
    return result_;
  }

  const std::vector<std::string>& args_;
  ParsedCommandLine result_;
  // Set once a --drive has mapped A: successfully; the default mapping at the start of Parse
  // leaves it false, so a program file's directory may still replace that one.
  bool explicit_a_ = false;
};

}  // namespace

// A reader is good for one parse, since its result and explicit_a_ are not reset.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args,
                                   const std::string& current_directory) {
  return OptionReader(args).Parse(current_directory);
}

// The option names, interface and form words and the drive range are repeated here by hand, so a
// change in OptionReader needs one here too.
std::string HelpText() {
  return "Usage: basic [OPTION]... [PROGRAM] [DOS-TAIL]...\n"
         "Starts the BASIC interpreter. PROGRAM (a host file) is run at once; its directory\n"
         "becomes drive A:. The other words form the DOS command tail, such as /F:5 for five\n"
         "file slots, or \"NAME\" for a program on drive A:. A first word beginning with / is\n"
         "a DOS switch unless it holds another / or names an existing file.\n"
         "\n"
         "First steps: a line that starts with a number is stored (10 PRINT \"HI\"),\n"
         "RUN runs the program, LIST shows it, SYSTEM leaves. Break (End or Ctrl-\\ in a\n"
         "terminal or window, also Ctrl-C while a program runs) stops a program and leaves\n"
         "AUTO. In the window F11 switches full screen, F12 saves the picture as\n"
         "basic-NNN.png, and closing the window is SYSTEM.\n"
         "A program gets in typed, pasted or as a key script (basic --keys PROG.TXT), and\n"
         "out by LIST, LLIST to the printer file, or SAVE \"NAME\" to drive A:.\n"
         "\n"
         "  -i, --interface KIND  batch, terminal or window (default: the window when\n"
         "                        standard input and output are terminals and a display\n"
         "                        can be opened, else terminal when they are terminals,\n"
         "                        else batch)\n"
         "      --keys FILE       take the keys from a key script (- for standard input)\n"
         "      --drive L:DIR     map drive L: (A to P) to the host directory DIR\n"
         "                        (repeatable; A: is the current directory unless mapped)\n"
         "      --lpt FILE        append printer output to FILE, opened at start-up\n"
         "                        (default: LPT1.OUT in the current directory, created\n"
         "                        at the first byte)\n"
         "      --png FILE        write the 640 x 200 screen picture (text and graphics,\n"
         "                        no cursor) to FILE as a PNG when the session ends\n"
         "  -q, --quiet           no banner; end the session when the program named on the\n"
         "                        command line returns to Ready\n"
         "      --convert FORM IN OUT\n"
         "                        write the program file IN as OUT in FORM (ascii,\n"
         "                        tokenized or protected), as LOAD then SAVE would, and exit\n"
         "                        (status 1 when the program is refused)\n"
         "  -h, --help            show this help and exit\n"
         "      --version         show the version and exit\n"
         "\n"
         "Key scripts: plain text is typed as it stands, a newline is Enter, {{ is a {.\n"
         "Named keys: {F1}..{F10} {S-F1}..{S-F10} {UP} {DOWN} {LEFT} {RIGHT} {HOME} {INS}\n"
         "{DEL} {BS} {TAB} {ESC} {ENTER} {BREAK} {C-A}..{C-Z} (Ctrl) {A-A}..{A-Z} (Alt).\n"
         "{WAIT n} holds the keys behind it until n more statements have run.\n"
         "\n"
         "Exit status: 0 at the end of a session; 1 when the DOS command tail stops the\n"
         "interpreter at start-up (such as /F:16), or with -q when the program fails;\n"
         "2 for a bad command line, key script, printer file, terminal or window; 3 when\n"
         "the transcript, the printer file or the --png picture could not be written; 130\n"
         "after SIGINT in batch and window mode.\n";
}

// The text carries its own newline because RunCommandLine prints it with fputs, which adds none.
std::string VersionText() { return "basic 0.1 (BASIC [MS-DOS] Ver 1.35)\n"; }

}  // namespace basic
