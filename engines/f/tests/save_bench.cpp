// The save layer: the CRC-16 of region 0 by the engine's checksum against
// the SDK's, and a save of both regions into save.bin, of the new game's
// image and of the same image with every block filled.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "card/card.h"
#include "host/machine.h"
#include "math/math_crc.h"
#include "os/os_arena.h"

#include "f/berry_patches.h"
#include "f/heap.h"
#include "f/math_util.h"
#include "f/save_data.h"
#include "f_kit.h"

using namespace QZ_NS;

namespace f_save_bench {

enum : u32 { REGION0_BYTES = 0x0CF18 };

// The save object in memory of its own, so the engine's start in another
// benchmark still finds heap 1 free; the kit's folder and the heaps only
// when no benchmark before has made them.
SaveData *PrepareSave() {
  static SaveData *save = nullptr;
  if (save) return save;
  ftest::BenchInKitHeaps();
  CARD_Init();
  InitCRC16Table(0);
  save = (SaveData *)new u8[sizeof(SaveData)];
  SaveData_PortLoad(save);
  return save;
}

void SaveRegionZeroCrc(benchmark::State &state) {
  SaveData *save = PrepareSave();
  for (auto _ : state) benchmark::DoNotOptimize(SaveData_CalculateChecksum(save, save->image, REGION0_BYTES));
  state.SetBytesProcessed((int64_t)state.iterations() * REGION0_BYTES);
}
BENCHMARK(SaveRegionZeroCrc);

void SdkRegionZeroCrc(benchmark::State &state) {
  SaveData *save = PrepareSave();
  MATH_CRC16Table table;
  MATHi_CRC16InitTable(&table, 0x1021);
  for (auto _ : state) benchmark::DoNotOptimize(MATH_CalcCRC16CCITT(&table, save->image, REGION0_BYTES));
  state.SetBytesProcessed((int64_t)state.iterations() * REGION0_BYTES);
}
BENCHMARK(SdkRegionZeroCrc);

void SaveBothRegions(benchmark::State &state) {
  SaveData *save = PrepareSave();
  for (auto _ : state) {
    SaveData_SetFullSaveRequired();
    if (SaveData_Save(save) != SAVE_DONE) state.SkipWithError("the save failed");
  }
}
BENCHMARK(SaveBothRegions);

// Every block's bytes filled (a played game leaves few zeros), against the
// new game's image above; the image is put back after.
void SaveBothRegionsEveryBlockFilled(benchmark::State &state) {
  SaveData *save = PrepareSave();
  std::vector<u8> kept(save->image, save->image + sizeof save->image);
  for (u32 id = 0; id < SAVE_BLOCK_COUNT; id++) {
    const SavePageInfo &page = save->pageInfo[id];
    for (u32 i = 0; i + 4 < page.size; i++) save->image[page.offset + i] = (u8)(id * 37 + i * 11 + 1);
  }
  for (auto _ : state) {
    SaveData_SetFullSaveRequired();
    if (SaveData_Save(save) != SAVE_DONE) state.SkipWithError("the save failed");
  }
  std::memcpy(save->image, kept.data(), kept.size());
}
BENCHMARK(SaveBothRegionsEveryBlockFilled);

} // namespace f_save_bench

namespace f_save_bench {

// A day elapsing over the 128 patches, each planted at a stage of its own
// with berries of three growth speeds, against a plain pass over the same
// records (the in-run peer).
void BerryPatchesPlanted(BerryPatch *patches, BerryGrowthData *growth) {
  for (u32 i = 0; i < BERRY_KINDS; i++) growth[i] = {(u8)(2 + i % 3 * 4), (u8)(4 + i % 5), (u8)(2 + i % 4)};
  std::memset(patches, 0, sizeof(BerryPatch) * BERRY_PATCHES);
  for (u32 i = 0; i < BERRY_PATCHES; i++) BerryPatches_PlantInPatch(patches, i, growth, (u8)(1 + i % BERRY_KINDS));
}

// Each iteration plants the patches afresh (untimed), then times `pass`.
template <typename Pass>
void OverPlantedPatches(benchmark::State &state, Pass pass) {
  static BerryPatch patches[BERRY_PATCHES];
  static BerryGrowthData growth[BERRY_KINDS];
  for (auto _ : state) {
    state.PauseTiming();
    BerryPatchesPlanted(patches, growth);
    state.ResumeTiming();
    pass(patches, growth);
    benchmark::DoNotOptimize(patches[0]);
  }
}

void BerryPatchesElapseADay(benchmark::State &state) {
  OverPlantedPatches(state, [](BerryPatch *p, const BerryGrowthData *g) { BerryPatches_ElapseMinutes(p, g, 24 * 60); });
}
BENCHMARK(BerryPatchesElapseADay);

void BerryPatchesPlainPass(benchmark::State &state) {
  OverPlantedPatches(state, [](BerryPatch *patches, const BerryGrowthData *) {
    for (u32 i = 0; i < BERRY_PATCHES; i++)
      patches[i].minutesRemaining = (u16)(patches[i].minutesRemaining > 60 ? patches[i].minutesRemaining - 60 : 0);
  });
}
BENCHMARK(BerryPatchesPlainPass);

}  // namespace f_save_bench
