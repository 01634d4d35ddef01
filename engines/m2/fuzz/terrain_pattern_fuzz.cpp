// Fuzz entry of the terrain pattern packs: the input's first word gives the
// length of a map texture file that follows it, the rest is a pattern pack
// (member 0 of archive 0) animated for a few dozen frames against it.
#include <cstdint>
#include <cstring>
#include <vector>

#include "gx/gx_queue.h"
#include "m2_fuzz.h"
#include "m2/field_terrain_anim.h"
#include "m2/g3d_object.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 4 || size > 0x10000) return 0;
  u32 split;
  std::memcpy(&split, data, 4);
  if (split > size - 4) split = 0;
  // A copy of its own size, so reads past it are seen.
  std::vector<uint8_t> map(data + 4, data + 4 + split);
  if (!m2fuzz::LoadInput(data + 4 + split, size - 4 - split)) return 0;
  QJL_G3DRes mapTex{};
  const bool useMap = !map.empty() && !QJL_G3DResCheckFile(map.data(), (u32)map.size());
  if (useMap) QJL_G3DResSetup(&mapTex, map.data());
  GfdVramTransferTask tasks[8];
  QVS_GfdInitVramTransferManager(tasks, 8);
  const FieldTerrainAnimatorSetup setup = {0x100, 0, 0, 0, 0, 0};
  FieldTerrainAnimator *a = FieldTerrainAnimator_Create(&setup, useMap ? &mapTex : nullptr, 0);
  for (int i = 0; i < 40; i++) {
    FieldTerrainAnimator_Update(a);
    QVS_GfdClearVramTransferManagerTask();
  }
  FieldTerrainAnimator_Free(a);
  QVS_GfdInitVramTransferManager(nullptr, 0);
  return 0;
}
