// Fuzz entry of the map block files: the input is the only member of the
// block archive, loaded by a chunk streamed and at once, as each of the
// four kinds and the end row; its ground is then asked over and around the
// block, and nothing may stay allocated.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "m1_fuzz.h"
#include "m1/field_chunk.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 0x20000) size = 0x20000;
  m1fuzz::Heaps();
  static const char *paths[1] = {m1fuzz::ScratchArchive()};
  romfix::Bytes member;
  if (size) member.assign(data, data + size);
  if (!romfix::WriteFile(paths[0], romfix::Varc({member}))) return 0;
  QJL_ArcSysInit(paths, 1);
  // The kinds' codes as the kit has them, and a few planes of each kind.
  const u32 codes[FIELD_CHUNK_LOADER_ROWS] = {'W' | 'B' << 8, 'G' | 'C' << 8, 'N' | 'G' << 8, 'R' | 'D' << 8,
                                              0xFFFFFFFF};
  for (u32 i = 0; i < FIELD_CHUNK_LOADER_ROWS; i++) FIELD_CHUNK_VTABLES[i].signature = codes[i];
  for (u32 i = 0; i < MAP_HEIGHT_SLOPES; i++) {
    MAP_HEIGHT_SLOPE_TABLE[3 * i] = (s16)(i % 3 == 1 ? 2896 : 0);
    MAP_HEIGHT_SLOPE_TABLE[3 * i + 1] = (s16)(i % 5 == 4 ? 0 : 2896);
    MAP_HEIGHT_SLOPE_TABLE[3 * i + 2] = (s16)(i % 3 == 2 ? -2896 : 0);
  }
  for (u32 i = 0; i < MAP_HEIGHT_OFFSETS; i++) MAP_HEIGHT_OFFSET_TABLE[i] = (FX_fx32)(i * 0x7001);
  const bool done = m1fuzz::UntilStopped([] {
    for (u32 row = 0; row < FIELD_CHUNK_LOADER_ROWS; row++) {
      for (u32 sync = 0; sync < 2; sync++) {
        const FieldChunkParams p = {0x10000, 0, FIELD_CHUNK_VTABLES, nullptr, 0, FIELD_CHUNK_PROP_SLOTS};
        FieldChunk *c = FieldChunk_Create(&p, 0);
        FieldChunk_BindArc(c, 0, 0);
        FieldChunk_ChangeDatID(c, 0);
        c->loaderIndex = row;
        const VEC_Vec at = {0x100000, 0x2000, 0x100000};
        FieldChunk_SetWorldPos(c, &at);
        FieldChunk_SetActive(c, TRUE);
        if (sync) {
          FieldChunk_LoadFullSync(c);
        } else {
          for (int i = 0; i < 200 && FieldChunk_GetLoaderHandle(c)->state != FIELD_CHUNK_LOAD_IDLE; i++)
            FieldChunk_CallLoaderUpdate(c);
        }
        MapTerrainSamplerOutput out;
        for (s32 z = -1; z <= 33; z += 3)
          for (s32 x = -1; x <= 33; x += 2) {
            const VEC_Vec q = {x * 0x10000 + 0x7FFF, 0, z * 0x10000 + 0x8000};
            FieldChunk_GetTerrain(&out, c, &q, 0x200000);
            FieldChunk_GetTerrainBaseLayer(&out, c, &q, 0x200000);
          }
        FieldChunk_Free(c);
      }
    }
  });
  if (done && QJL_HeapGetAllocationCount(0) != 0) {
    std::fprintf(stderr, "chunk_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  return 0;
}
