// Fuzz entry of the chunk files' ground: the input is a chunk data file,
// asked for the ground of every kind over a grid of positions, inside and
// just outside chunks of a few widths.
#include <cstdint>
#include <vector>

#include "m2_fuzz.h"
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
  return 0;
}
