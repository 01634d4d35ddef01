// Direct reads against plain stdio, and opens that hit and miss.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fs/fs.h"
#include "romfix/romfix.h"
#include "testsupport/temp_folder.h"

namespace {

constexpr size_t kFileSize = 64u << 20;

// A game folder with header.bin and one 64 MiB file, the working directory
// for the whole run.
struct Folder : TempWorkDir {
  Folder() : TempWorkDir("qzfsbench") {
    std::filesystem::create_directories("a/0/0");
    // With header.bin present a failed open means a missing file, not a missing ROM, so the miss
    // benchmark does not ask for an extraction.
    romfix::WriteFile("header.bin", romfix::Noise(1, 512));
    romfix::WriteFile("a/0/0/big", romfix::Noise(2, kFileSize));
  }
};

Folder &TheFolder() {
  // Built on first use and kept until exit, so the 64 MiB are written once and outside the timed
  // loops.
  static Folder f;
  return f;
}

void BM_FsReadFile(benchmark::State &state) {
  TheFolder();
  const s32 chunk = (s32)state.range(0);
  std::vector<u8> buf((size_t)chunk);
  FS_File f;
  FS_InitFile(&f);
  if (!FS_OpenFile(&f, "rom:/a/0/0/big")) std::abort();
  for (auto _ : state) {
    // 64 MiB is exactly 16384 chunks of 4 KiB or 1024 of 64 KiB, so the read after the last chunk
    // gives 0 bytes and that iteration goes back to the start.
    if (FS_ReadFile(&f, buf.data(), chunk) < chunk) FS_SeekFileToBegin(&f);
    benchmark::DoNotOptimize(buf.data());
  }
  state.SetBytesProcessed((int64_t)state.iterations() * chunk);
  FS_CloseFile(&f);
}
BENCHMARK(BM_FsReadFile)->Arg(4 << 10)->Arg(64 << 10);

void BM_Fread(benchmark::State &state) {
  TheFolder();
  const size_t chunk = (size_t)state.range(0);
  std::vector<u8> buf(chunk);
  FILE *f = std::fopen("a/0/0/big", "rb");
  if (!f) std::abort();
  for (auto _ : state) {
    // Same chunks and same wrap at the end as in BM_FsReadFile, which keeps the two figures
    // comparable.
    if (std::fread(buf.data(), 1, chunk, f) < chunk) std::rewind(f);
    benchmark::DoNotOptimize(buf.data());
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)chunk);
  std::fclose(f);
}
BENCHMARK(BM_Fread)->Arg(4 << 10)->Arg(64 << 10);

void BM_FsOpenFileHit(benchmark::State &state) {
  TheFolder();
  for (auto _ : state) {
    FS_File f;
    FS_InitFile(&f);
    if (!FS_OpenFile(&f, "rom:/a/0/0/big")) std::abort();
    FS_CloseFile(&f);
  }
}
BENCHMARK(BM_FsOpenFileHit);

void BM_FsOpenFileMiss(benchmark::State &state) {
  TheFolder();
  for (auto _ : state) {
    FS_File f;
    FS_InitFile(&f);
    // The capital M makes FS try the path twice, as spelt and then in lower case, so both lookups
    // are timed.
    if (FS_OpenFile(&f, "rom:/a/0/0/Missing")) std::abort();
  }
}
BENCHMARK(BM_FsOpenFileMiss);

}  // namespace
