// The full-layout extraction of an image with 10,000 small files.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "romfix/romfix.h"
#include "hw/sim_vhx.h"
#include "testsupport/capture.h"
#include "testsupport/temp_folder.h"

namespace fs = std::filesystem;

// Times SIM_VHXExtract on one image that is built before the loop. Every round extracts into a
// fresh current folder, since the call is given only the image's path, and that folder is deleted
// off the clock. Items are files, so the rate reads as files per second.
static void BM_VHXExtractManyFiles(benchmark::State &state) {
  TempFolder scratch("vhxbench");
  const std::string &top = scratch.path();
  const romfix::Spec spec = romfix::ManyFiles();
  const std::string rom = top + "/many.vhx";
  if (!romfix::WriteFile(rom, romfix::Build(spec).rom)) std::abort();
  const fs::path back = fs::current_path();
  // The log goes to standard output: keep it out of the figures.
  QuietStdout quiet;
  int round = 0;
  for (auto _ : state) {
    const fs::path out = top + "/x" + std::to_string(round++);
    fs::create_directories(out);
    fs::current_path(out);
    if (SIM_VHXExtract(rom) != 0) state.SkipWithError("the extraction failed");
    state.PauseTiming();
    // Leaves the folder before it is removed.
    fs::current_path(back);
    fs::remove_all(out);
    state.ResumeTiming();
  }
  state.SetItemsProcessed((int64_t)state.iterations() * 10000);
}
// Wall time also counts waiting for the disk, which CPU time leaves out.
BENCHMARK(BM_VHXExtractManyFiles)->Unit(benchmark::kMillisecond)->UseRealTime();
