// Runs a host program in a game folder and collects what it prints; the
// end-to-end tests of the host share it.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "romfix/romfix.h"

struct HostResult {
  int status = -1;
  std::string out;  // standard output and error, interleaved
};

// Every QZPORT_ variable is cleared first; `env` entries are "NAME=value".
inline HostResult RunHostProgram(const char *program, const std::vector<std::string> &env, const std::string &dir) {
  int pipefd[2];
  HostResult r;
  if (pipe(pipefd) != 0) return r;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipefd[1], 1);
    dup2(pipefd[1], 2);
    close(pipefd[0]);
    if (chdir(dir.c_str()) != 0) _exit(97);
    extern char **environ;
    std::vector<std::string> names;
    for (char **e = environ; *e; e++)
      if (std::strncmp(*e, "QZPORT_", 7) == 0) names.emplace_back(*e, std::strcspn(*e, "="));
    for (const std::string &n : names) unsetenv(n.c_str());
    for (const std::string &e : env) putenv(strdup(e.c_str()));
    execl(program, program, (char *)nullptr);
    _exit(96);
  }
  close(pipefd[1]);
  char buf[4096];
  ssize_t n;
  while ((n = read(pipefd[0], buf, sizeof buf)) > 0) r.out.append(buf, n);
  close(pipefd[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

inline std::string HostTempDir(const char *prefix) {
  std::string tmpl = std::string("/tmp/") + prefix + "_XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back(0);
  return mkdtemp(buf.data()) ? std::string(buf.data()) : std::string();
}

inline romfix::Bytes HostReadFile(const char *path) {
  std::ifstream f(path, std::ios::binary);
  return romfix::Bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// A game folder holding the image, its header.bin and the extraction marker.
inline std::string HostGameFolder(const romfix::Bytes &rom, const char *prefix) {
  std::string dir = HostTempDir(prefix);
  romfix::WriteFile(dir + "/fixture.vhx", rom);
  romfix::WriteFile(dir + "/header.bin", romfix::Bytes(rom.begin(), rom.begin() + 512));
  romfix::WriteFile(dir + "/.qzport-extracted", romfix::Bytes{'1', '\n'});
  return dir;
}
