#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "card/card_backup.h"
#include "testsupport/temp_folder.h"

// 256-byte writes at random offsets of the flash image, each in the file on
// return.
static void BM_BackupWrite256(benchmark::State &state) {
  TempWorkDir folder("qz_backup_bench");
  std::memset(&cardi_arg, 0, sizeof cardi_arg);
  if (!CARD_IdentifyBackup(0x1302)) state.SkipWithError("identification failed");
  u8 data[256];
  std::memset(data, 0x3C, sizeof data);
  u32 seed = 1;
  for (auto _ : state) {
    seed = seed * 1664525u + 1013904223u;
    u32 offset = (seed >> 8) % (0x80000 - sizeof data);
    benchmark::DoNotOptimize(CARDi_PortWriteBackup(offset, data, sizeof data));
  }
}
BENCHMARK(BM_BackupWrite256);
