// Fuzz entry of the chunk files: the input is a chunk data file, asked for
// the ground of every kind over a grid of positions, inside and just
// outside chunks of a few widths, then streamed into a map block and built
// (its model section and prop list) as its kind says.
#include <cstdint>
#include <vector>

#include "m2_fuzz.h"
#include "m2/field_chunk.h"
#include "m2/field_chunk_accessor.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 0x10000) size = 0x10000;
  // A copy of its own size, so reads past it are seen.
  std::vector<uint8_t> file(data, data + size);
  typedef void (*Query)(MapTerrainSamplerOutput *, const void *, u32, const VEC_Vec *, FX_fx32, FX_fx32);
  const Query queries[] = {FieldChunkAccessor_JQ_GetTerrain, FieldChunkAccessor_GC_GetTerrain,
                           FieldChunkAccessor_GC_GetTerrainBaseLayer, FieldChunkAccessor_NG_GetTerrain,
                           FieldChunkAccessor_RD_GetTerrain};
  MapTerrainSamplerOutput answer;
  for (FX_fx32 width : {0x20000, 0x200000, 0x7FFF0000}) {
    const FX_fx32 half = width / 2, step = width / 5;
    for (FX_fx32 x = -half - 1; x <= half; x += step)
      for (FX_fx32 z = -half - 1; z <= half; z += step) {
        VEC_Vec p = {x, 0, z};
        for (Query q : queries) q(&answer, file.data(), (u32)file.size(), &p, width, 0);
      }
  }
  if (!m2fuzz::LoadInput(data, size)) return 0;
  const FieldChunkParams params = {0x8000, FieldChunkAccessor_GetLoaderTable(), nullptr, 0,
                                   FIELD_CHUNK_PROP_CAPACITY};
  FieldChunk *chunk = FieldChunk_Create(&params, 0);
  FieldChunk_BindArc(chunk, 0, 0);
  FieldChunk_ChangeDatID(chunk, 0);
  FieldChunk_SetActive(chunk, TRUE);
  for (int i = 0; i < 64 && chunk->loader.state != FIELD_CHUNK_LOAD_IDLE; i++) FieldChunk_CallLoaderUpdate(chunk);
  const VEC_Vec p = {0x1000, 0, -0x1000};
  FieldChunk_GetTerrain(&answer, chunk, &p, 0x200000);
  FieldChunk_GetTerrainBaseLayer(&answer, chunk, &p, 0x200000);
  FieldChunk_Free(chunk);
  return 0;
}
