// Fuzz entry of the creature index's size data: the input is the index
// data archive (archive 0, the one chosen before any set-up), loaded by
// both loaders and for both genders, every species read. Whatever the
// members hold, the reads stay in the arrays and the heap gets every block
// back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "host/asset.h"
#include "host/machine.h"
#include "os/os_arena.h"
#include "romfix/romfix.h"

#include "f/heap.h"
#include "f/voskel_icon.h"
#include "f/voskzuv_data.h"
#include "f_fuzz.h"

using namespace QZ_NS;

namespace {

enum : u32 { HEAP = 0 };

void Stop(const char *what) {
  std::fprintf(stderr, "sizedata_fuzz: %s\n", what);
  std::abort();
}

void Once() {
  static bool done = false;
  if (done) return;
  done = true;
  if (!ffuzz::StartWithInputArchive("qz_f_fuzz", 0)) Stop("no path table registered");
  static HeapParam templates[1] = {{0x80000, 0}};
  Heap_InitSystem(templates, 1, HEAP_ID_COUNT, 0);
}

// Every entry of every array the holder has.
s64 ReadAll(HeightWeightData *d) {
  s64 sum = 0;
  for (u32 s = 0; s <= HEIGHT_WEIGHT_SPECIES; s++) {
    sum += Voskzuv_HeightWeightData_Height(d, s) + Voskzuv_HeightWeightData_Weight(d, s);
    if (d->trainerPos)
      sum += Voskzuv_HeightWeightData_TrainerPos(d, s) + Voskzuv_HeightWeightData_VoskelPos(d, s) +
             Voskzuv_HeightWeightData_TrainerScale(d, s) + Voskzuv_HeightWeightData_VoskelScale(d, s);
  }
  return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Once();
  if (!romfix::WriteFile("input.varc", romfix::Bytes(data, data + size))) return 0;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP);
  volatile s64 sink = 0;
  HeightWeightData *d = Voskzuv_HeightWeightData(HEAP);
  if (!d) Stop("no holder with room in the heap");
  for (u32 female : {0u, 1u}) {
    Voskzuv_HeightWeightData_Load(d, female, HEAP);
    if (!d->heights || !d->weights || !d->voskelScale) Stop("a load left an array out");
    sink = sink + ReadAll(d);
    Voskzuv_HeightWeightData_Release(d);
  }
  Voskzuv_HeightWeightData_Free(d);
  if (HeightWeightData *alone = HeightWeightData_Load(HEAP)) {
    sink = sink + ReadAll(alone);
    HeightWeightData_Free(alone);
  }
  if (HeapExp_FndGetTotalFreeSize(HEAP) != free) Stop("blocks left in the heap");
  return 0;
}
