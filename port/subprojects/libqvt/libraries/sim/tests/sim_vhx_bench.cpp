// The full-layout extraction of an image with 10,000 small files.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "romfix/romfix.h"
#include "sim/sim_vhx.h"

namespace fs = std::filesystem;

// Times SIM_VHXExtract on one image built before the loop. Each round gets a new empty folder,
// since the extraction writes only what is missing and a reused folder would measure skipping.
static void BM_VHXExtractManyFiles(benchmark::State &state) {
  std::string top = (fs::temp_directory_path() / "vhxbench-XXXXXX").string();
  if (!mkdtemp(top.data())) std::abort();
  romfix::Spec spec = romfix::Newer();
  spec.files.clear();
  // Sizes lie between 64 and 320 bytes: d1/f2 gets 64 + (7 + 26) % 257 = 97.
  for (int d = 0; d < 100; d++)
    for (int f = 0; f < 100; f++)
      spec.files.push_back({"d" + std::to_string(d) + "/f" + std::to_string(f),
                            romfix::Noise((uint32_t)(d * 100 + f), 64 + (size_t)((d * 7 + f * 13) % 257))});
  const std::string rom = top + "/many.vhx";
  if (!romfix::WriteFile(rom, romfix::Build(spec).rom)) std::abort();
  const fs::path back = fs::current_path();
  // The log goes to standard output: keep it out of the figures.
  fflush(stdout);
  const int saved = dup(1);
  FILE *null = std::fopen("/dev/null", "w");
  dup2(fileno(null), 1);
  int round = 0;
  for (auto _ : state) {
    const fs::path out = top + "/x" + std::to_string(round++);
    fs::create_directories(out);
    fs::current_path(out);
    if (SIM_VHXExtract(rom) != 0) state.SkipWithError("the extraction failed");
    state.PauseTiming();
    // Leave the folder before it is removed, outside the timed part.
    fs::current_path(back);
    fs::remove_all(out);
    state.ResumeTiming();
  }
  // Flush while descriptor 1 still points at /dev/null, or buffered log text would reach the
  // restored output.
  fflush(stdout);
  dup2(saved, 1);
  close(saved);
  std::fclose(null);
  fs::remove_all(top);
  state.SetItemsProcessed((int64_t)state.iterations() * 10000);
}
BENCHMARK(BM_VHXExtractManyFiles)->Unit(benchmark::kMillisecond)->UseRealTime();
