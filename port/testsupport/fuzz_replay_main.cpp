// Runs one of the program's fuzz targets over every file of the given
// folders (and files), in name order: the normal build's replay of the
// checked-in corpus.
//   fuzz_replay_<library> <target> <corpus folder or file>...
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testsupport/fuzz_replay.h"

namespace {

const QzFuzzTarget *Find(const char *name) {
  for (size_t i = 0; i < kQzFuzzTargetCount; i++)
    if (std::strcmp(kQzFuzzTargets[i].name, name) == 0) return &kQzFuzzTargets[i];
  return nullptr;
}

int Usage(const char *program) {
  std::fprintf(stderr, "usage: %s <target> <corpus folder or file>...\ntargets:", program);
  for (size_t i = 0; i < kQzFuzzTargetCount; i++) std::fprintf(stderr, " %s", kQzFuzzTargets[i].name);
  std::fprintf(stderr, "\n");
  return 2;
}

}  // namespace

int main(int argc, char **argv) {
  namespace fs = std::filesystem;
  if (argc < 3) return Usage(argv[0]);
  const QzFuzzTarget *target = Find(argv[1]);
  if (!target) {
    std::fprintf(stderr, "fuzz replay: no target %s in this program\n", argv[1]);
    return Usage(argv[0]);
  }
  // The target sees the arguments a program of its own would.
  std::vector<char *> args(argv, argv + argc + 1);
  args.erase(args.begin() + 1);
  int targetArgc = argc - 1;
  char **targetArgv = args.data();
  if (target->initialize) target->initialize(&targetArgc, &targetArgv);
  std::vector<fs::path> inputs;
  for (int i = 1; i < targetArgc; i++) {
    std::error_code ec;
    const fs::file_status st = fs::status(targetArgv[i], ec);
    if (fs::is_directory(st)) {
      for (const auto &e : fs::recursive_directory_iterator(targetArgv[i]))
        if (e.is_regular_file()) inputs.push_back(e.path());
    } else if (fs::exists(st)) {
      inputs.push_back(targetArgv[i]);
    } else {
      std::fprintf(stderr, "fuzz replay: %s: no corpus folder or file %s\n", target->name, targetArgv[i]);
      return 1;
    }
  }
  std::sort(inputs.begin(), inputs.end());
  if (inputs.empty()) {
    std::fprintf(stderr, "fuzz replay: %s: no inputs\n", target->name);
    return 1;
  }
  for (const fs::path &p : inputs) {
    std::ifstream in(p, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "fuzz replay: can't read %s\n", p.c_str());
      return 1;
    }
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), {});
    std::fprintf(stderr, "fuzz replay: %s (%zu bytes)\n", p.c_str(), data.size());
    // A copy of exactly the input's size, so a read past its end is caught.
    std::vector<uint8_t> exact(data);
    target->test_one_input(exact.empty() ? nullptr : exact.data(), exact.size());
  }
  std::fprintf(stderr, "fuzz replay: %s: %zu inputs\n", target->name, inputs.size());
  return 0;
}
