// Fuzz entry of the map blocks' land data: the input is the land data
// archive's file, its members the blocks of a 3 x 3 matrix (one cell
// without a model). In each load mode the window loads at once around the
// matrix's middle, then walks east across a block's middle and back, its
// blocks loading over frames; whatever the members hold, the attributes,
// sound plates and heights of every resident block are read inside their
// records, and heap 4 gets every block back.
#include <cstdint>
#include <cstring>
#include <vector>

#include "card/card.h"
#include "fs/fs_file.h"
#include "romfix/romfix.h"

#include "e/field_map.h"
#include "e/heap.h"
#include "e/map_load.h"
#include "e/map_matrix.h"
#include "e/math_util.h"
#include "e/save_data.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e_fuzz.h"
#include "e_fuzz_save.h"

using namespace QZ_NS;

namespace {
enum : u32 { HEAP = 0, FIELD_MAP_HEAP = 0x60000, MEMBERS = 5 };

SaveData *sSave;

void Stop(const char *what) { efuzz::Stop("landdata_fuzz", what); }

// The archives before the input's are "x": empty members, so the new
// game's save finds its message archive and goes on without its texts.
void Once() {
  static bool done = false;
  if (done) return;
  done = true;
  if (!efuzz::StartWithInputArchive("qz_e_landdata_fuzz", MAP_LAND_ARCHIVE)) Stop("no path table registered");
  if (!romfix::WriteFile("x", romfix::Varc(std::vector<romfix::Bytes>(64)))) Stop("no archive");
  CARD_Init();
  efuzz::FillSaveBlockTable();
  static HeapTemplate templates[4] = {{0x10000, 0}, {0x12000, 0}, {0x1000, 0}, {0x80000, 0}};
  Heap_InitSystem(templates, 4, HEAP_IDS, 0);
  QJX_CRC16Init(0);
  sSave = SaveData_New();
  if (!sSave) Stop("no save object");
  gSystem.mainQueue = SysTaskQueue_PlacementNew(32, Heap_Alloc(HEAP, SysTaskQueue_GetArenaSize(32)));
}

void Frame(MapLoadManager *m) {
  MapLoadManager_Tick(m);
  SysTaskQueue_RunTasks(gSystem.mainQueue);
}

// Every resident block's attributes, sound plates and heights.
void ReadWindow(MapLoadManager *m) {
  for (s32 z = 0; z < 96; z += 5)
    for (s32 x = 0; x < 96; x += 5) {
      u8 slot = MAP_NO_SLOT;
      if (!ov01_021F654C(m, x, z, &slot)) continue;
      if (slot >= MAP_BLOCKS_RESIDENT) Stop("a resident block past the slots");
      const auto *map = static_cast<const LoadedMap *>(ov01_021F65E4(m, slot));
      volatile u16 word = map->attributes[(z % 32) * 32 + x % 32];
      (void)word;
      const u32 plates = *static_cast<const u32 *>(ov01_021F6600(m, slot)) >> 16;
      if (plates > MAP_SOUND_PLATE_BYTES || plates % 8) Stop("sound plates past their area");
      FX_fx32 y = 0;
      for (u32 mode = 0; mode < 3; mode++)
        (void)ov01_021FAE50(mode, 0, (x % 32 - 16) << 16, (z % 32 - 16) << 16, ov01_021F65D0(m, slot), &y);
    }
}

void Walk(MapLoadManager *m, VEC_Vec *at, s32 dx) {
  for (int f = 0; f < 4; f++) {
    at->x += dx * 0x4000;
    Frame(m);
  }
  for (int f = 0; f < 12; f++) Frame(m);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Once();
  FS_PortCloseAll();
  if (!romfix::WriteFile("input.varc", romfix::Bytes(data, data + size))) return 0;
  MapMatrix matrix;
  std::memset(&matrix, 0, sizeof matrix);
  matrix.width = matrix.height = 3;
  for (u32 i = 0; i < 9; i++) matrix.models[i] = i == 2 ? (u16)MATRIX_NO_MODEL : (u16)(i % MEMBERS);
  for (u32 mode = 0; mode < 3; mode++) {
    const u32 free = HeapExp_FndGetTotalFreeSize(3);
    if (!Heap_Create(3, HEAP_FIELD_MAP, FIELD_MAP_HEAP)) Stop("no field map heap");
    const u32 fieldFree = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
    MapLoadManager *m = MapLoadManager_New(&matrix, nullptr, nullptr, nullptr, nullptr, mode, sSave);
    MapLoadManager_InitialLoad(m, 47, 47);
    VEC_Vec at = {47 * 0x10000 + 0x8000, 0, 47 * 0x10000 + 0x8000};
    MapLoadManager_TrackTarget(&at, m);
    ReadWindow(m);
    Walk(m, &at, 1);
    Walk(m, &at, -1);
    for (int f = 0; f < 30 && m->state != MAP_LOAD_IDLE; f++) Frame(m);
    ReadWindow(m);
    MapLoadManager_ForgetTrackedTarget(m);
    MapLoadManager_End(m);
    Frame(m);
    if (!MapLoadManager_HasEnded(m)) Stop("the manager never ended");
    MapLoadManager_FreeVARCAndLoadedMapBuffers(m);
    if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP) != fieldFree) Stop("heap 4 kept a block");
    Heap_Destroy(HEAP_FIELD_MAP);
    if (HeapExp_FndGetTotalFreeSize(3) != free) Stop("heap 3 kept a block");
  }
  return 0;
}
