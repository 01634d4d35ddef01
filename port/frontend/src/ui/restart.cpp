// The restart of the "Graphics API" dialog.
#include "ui/restart.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "frontend/sim_frontend.h"
#include "ui/ui.h"
#include "base/options.h"


namespace SIM::GUI {
std::vector<std::string> OwnArguments() {
  std::ifstream f("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  size_t at = 0;
  while (at < all.size()) {
    const size_t end = all.find('\0', at);
    args.push_back(all.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return args;
}

namespace {
// The live environment, looked up rather than linked: a direct reference
// would copy the C library's variable into the program.
char **Environment() {
  static char ***env = (char ***)dlsym(RTLD_DEFAULT, "environ");
  static char *none[] = {nullptr};
  return env && *env ? *env : none;
}

// The new instance inherits no descriptor but the three standard ones.
void CloseOnExec() {
  DIR *d = opendir("/proc/self/fd");
  if (!d) return;
  const int own = dirfd(d);
  while (dirent *e = readdir(d)) {
    const int fd = std::atoi(e->d_name);
    if (fd > 2 && fd != own) fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
  }
  closedir(d);
}
}  // namespace

void RestartNow() {
  SIM_Config_SaveConfigFile(&Cfg());
  char exe[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  std::vector<std::string> args = OwnArguments();
  if (n > 0) {
    exe[n] = 0;
    std::vector<char *> argv;
    for (auto &a : args) argv.push_back(a.data());
    if (argv.empty()) argv.push_back(exe);
    argv.push_back(nullptr);
    // Tests see what would start; nothing is started.
    const char *dry = QzOptionText("QZPORT_TEST_RESTART");
    if (dry && *dry) {
      std::printf("qzport: restart: %s with %zu arguments\n", exe, argv.size() - 1);
    } else {
      CloseOnExec();
      pid_t pid;
      if (posix_spawn(&pid, exe, nullptr, nullptr, argv.data(), Environment()) != 0)
        std::fprintf(stderr, "qzport: restart: %s could not be started\n", exe);
    }
  } else {
    std::fprintf(stderr, "qzport: restart: the program's own path is unknown\n");
  }
  SIM_Quit(0);
}
}  // namespace SIM::GUI
