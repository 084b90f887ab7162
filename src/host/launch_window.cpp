// basic-window found beside this program and started in its place.
#include "host/launch_window.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace basic {
namespace {

constexpr char kWindowProgram[] = "basic-window";

bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  // A variable set to the empty string counts as not set.
  return value != nullptr && *value != '\0';
}

}  // namespace

bool WantsWindow(const HostOptions& options) {
  if (options.interface == Interface::kWindow) return true;
  // Both streams must be terminals, so a session with piped input or redirected output does not
  // ask for the window by itself.
  return options.interface == Interface::kAuto && isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) &&
         (Named("DISPLAY") || Named("WAYLAND_DISPLAY"));
}

void StartWindowProgram(char** argv) {
  std::error_code error;
  // The link names the running executable, so the directory found does not depend on argv[0], PATH
  // or the current directory.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return;
  const std::string program = (self.parent_path() / kWindowProgram).string();
  execv(program.c_str(), argv);
}

}  // namespace basic
