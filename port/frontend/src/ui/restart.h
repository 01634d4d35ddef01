// "Restart now": the settings are written, the program's own executable is
// started again with the same arguments (never through a shell), and this
// instance quits.
#pragma once
#include <string>
#include <vector>

namespace SIM::GUI {
[[noreturn]] void RestartNow();
// The arguments this process was started with, from /proc/self/cmdline.
std::vector<std::string> OwnArguments();
}  // namespace SIM::GUI
