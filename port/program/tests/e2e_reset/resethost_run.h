// Runs the reset host in a game folder of its own, and reads its present log.
#pragma once
#include <fstream>
#include <string>
#include <vector>

#include "testsupport/build_files.h"
#include "testsupport/child_process.h"
#include "testsupport/host_folder.h"

namespace {

// The folder is passed both as QZPORT_DIR and to RunProgram, so a relative path in `env`, such as
// "check.txt", ends up in it.
ChildResult RunHost(const std::vector<std::string> &env, const std::string &dir) {
  std::vector<std::string> all = {"QZPORT_DIR=" + dir};
  all.insert(all.end(), env.begin(), env.end());
  return RunProgram(BuildFile(RESETHOST, "the reset host program"), all, dir);
}

std::string GameFolder() { return HostGameFolder(HostReadFile(BuildFile(FIXTURE, "the reset fixture ROM").c_str()), "qzreset"); }

// A line counts when it starts with the letter and a space. A file that can't be opened gives an
// empty list, so callers must check the size before indexing.
[[maybe_unused]] std::vector<std::string> LogLines(const std::string &path, char kind) {
  std::vector<std::string> out;
  std::ifstream f(path);
  for (std::string line; std::getline(f, line);)
    if (!line.empty() && line[0] == kind && line.size() > 1 && line[1] == ' ') out.push_back(line);
  return out;
}

}  // namespace
