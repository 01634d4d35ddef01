// Fuzz entry of the whole-map store: the input is the land data archive's
// file. Matrices of its first members, one within the store and one past
// its cells, load whatever the members hold: every tile of the matrix and
// around it reads a word the store holds or the unknown tile, a refused
// matrix leaves every tile unknown, and the heap gets every block back.
#include <cstdint>
#include <cstring>

#include "fs/fs_file.h"
#include "romfix/romfix.h"

#include "e/field_system.h"
#include "e/heap.h"
#include "e/map_matrix.h"
#include "e/terrain_collision.h"
#include "e_fuzz.h"

using namespace QZ_NS;

namespace {
enum : u32 { HEAP = 0, FIELD_HEAP = 11, MEMBERS = 6 };
// One matrix the store holds, one past its cells.
struct Shape {
  u8 w, h;
};
constexpr Shape kShapes[] = {{3, 2}, {16, 15}};

void Stop(const char *what) { efuzz::Stop("terrain_fuzz", what); }

void ReadEveryTile(FieldSystem *fs) {
  const MapMatrix *m = fs->mapMatrix;
  for (s32 z = -1; z <= m->height * 32; z++)
    for (s32 x = -1; x <= m->width * 32; x++) {
      const u8 b = GetMetatileBehavior(fs, x, z);
      const BOOL blocked = TerrainCollisionManager_CheckCollision(fs, x, z);
      const u32 footstep = TerrainCollisionManager_GetFootstepSoundIndex(fs, x, z);
      const bool inside = x >= 0 && z >= 0 && x < m->width * 32 && z < m->height * 32;
      if ((!inside || !fs->terrainAttributes) && (b != 255 || blocked || footstep != 0))
        Stop("a tile outside the store was known");
      if (footstep > 0x7F) Stop("a footstep index past its bits");
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  efuzz::StartOnce("terrain_fuzz", "qz_e_terrain_fuzz", LAND_DATA_ARCHIVE, 0x100000);
  FS_PortCloseAll();
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP);
  if (!romfix::WriteFile("input.varc", romfix::Bytes(data, data + size))) return 0;
  if (!Heap_Create(HEAP, FIELD_HEAP, 0x20000)) Stop("no field heap");
  for (const Shape &s : kShapes) {
    FieldSystem fs;
    std::memset(&fs, 0, sizeof fs);
    fs.mapMatrix = MapMatrix_New();
    fs.mapMatrix->width = s.w, fs.mapMatrix->height = s.h;
    for (u32 i = 0; i < (u32)s.w * s.h; i++) fs.mapMatrix->models[i] = (u16)(i % MEMBERS);
    TerrainCollisionManager_Init(&fs.terrainCollisionMan, 1);
    TerrainAttributes_New(&fs, TERRAIN_SLOTS);
    if (((u32)s.w * s.h > TERRAIN_MATRIX_CELLS) != (fs.terrainAttributes == nullptr)) Stop("the store's refusal");
    ReadEveryTile(&fs);
    TerrainAttributes_Free(&fs);
    MapMatrix_Free(fs.mapMatrix);
  }
  Heap_Destroy(FIELD_HEAP);
  if (HeapExp_FndGetTotalFreeSize(HEAP) != free) Stop("a block was kept");
  return 0;
}
