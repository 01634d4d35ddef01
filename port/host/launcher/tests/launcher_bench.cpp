// The import's one pass (copy and digest) against sha1sum of the same file,
// and the extraction of 10,000 small files against writing them directly.
// QZPORT_BENCH_ROM_MIB sets the image's size (default 8; the target figure
// is for 256).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "launcher/launcher_core.h"
#include "romfix/romfix.h"
#include "testsupport/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// A supported dump of exactly `mib` MiB: one large file, padded to its chip.
const std::string &BigRom() {
  static TempFolder s("lcbench");
  static std::string path;
  if (!path.empty()) return path;
  const char *env = std::getenv("QZPORT_BENCH_ROM_MIB");
  const long mib = env && std::atol(env) >= 1 ? std::atol(env) : 8;
  size_t pow2 = 1;
  while (pow2 < (size_t)mib) pow2 *= 2;
  romfix::Spec spec = romfix::Newer();
  spec.files = {{"a/0/0/0", romfix::Noise(1, pow2 * 1048576 - 0x40000)}};
  spec.untrimmed = true;
  romfix::Image img = romfix::Build(spec);
  LC_SetTestDigest("KXAO", img.sha1.c_str());
  path = s.path() + "/big.vhx";
  if (!romfix::WriteFile(path, img.rom)) std::abort();
  return path;
}

void BM_ImportRom(benchmark::State &state) {
  TempFolder s("lcbench");
  const std::string rom = BigRom();
  const std::string lib = s.path() + "/lib";
  fs::create_directories(lib);
  LC_Init(lib.c_str(), lib.c_str());
  char msg[600];
  if (LC_ImportRom(rom.c_str(), nullptr, msg, sizeof msg) != 0) state.SkipWithError(msg);
  // The files are there now: each round copies and digests in one pass.
  for (auto _ : state)
    if (LC_ImportRom(rom.c_str(), nullptr, msg, sizeof msg) != 0) state.SkipWithError(msg);
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)fs::file_size(rom));
}
BENCHMARK(BM_ImportRom)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CatSha1sum(benchmark::State &state) {
  const std::string rom = BigRom();
  const std::string cmd = "cat '" + rom + "' | sha1sum > /dev/null";
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("no sha1sum here");
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)fs::file_size(rom));
}
BENCHMARK(BM_CatSha1sum)->Unit(benchmark::kMillisecond)->UseRealTime();

using romfix::ManyFiles;

void BM_ExtractManyFiles(benchmark::State &state) {
  TempFolder s("lcbench");
  const std::string rom = s.path() + "/many.vhx";
  if (!romfix::WriteFile(rom, romfix::Build(ManyFiles()).rom)) std::abort();
  int round = 0;
  for (auto _ : state) {
    const std::string out = s.path() + "/x" + std::to_string(round++);
    fs::create_directories(out);
    if (LC_ExtractRom(rom.c_str(), out.c_str()) != 10000) state.SkipWithError("not every file was written");
    state.PauseTiming();
    fs::remove_all(out);
    state.ResumeTiming();
  }
  state.SetItemsProcessed((int64_t)state.iterations() * 10000);
}
BENCHMARK(BM_ExtractManyFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// The file system's share: the same folders and files written straight.
void BM_WriteManyFilesDirectly(benchmark::State &state) {
  TempFolder s("lcbench");
  const romfix::Image img = romfix::Build(ManyFiles());
  int round = 0;
  for (auto _ : state) {
    const fs::path out = s.path() + "/y" + std::to_string(round++);
    for (int d = 0; d < 100; d++) fs::create_directories(out / ("d" + std::to_string(d)));
    for (const auto &[path, data] : img.files) {
      FILE *f = std::fopen((out / path).c_str(), "wb");
      if (!f || std::fwrite(data.data(), 1, data.size(), f) != data.size()) state.SkipWithError("write");
      if (f) std::fclose(f);
    }
    state.PauseTiming();
    fs::remove_all(out);
    state.ResumeTiming();
  }
  state.SetItemsProcessed((int64_t)state.iterations() * 10000);
}
BENCHMARK(BM_WriteManyFilesDirectly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
