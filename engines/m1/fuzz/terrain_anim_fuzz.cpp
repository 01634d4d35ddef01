// Fuzz entry of the ground pattern packs: the input is a pack as archive
// 32's member 0 expands to, and its first entry's texture file also serves
// as the map's uploaded textures; the patterns run over 70 updates with a
// transfer queue to take their copies.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gfd/gfd_vram.h"
#include "gx/gx_queue.h"
#include "m1_fuzz.h"
#include "m1/field_terrain_anim.h"
#include "m1/g3d_sys.h"

using namespace QZ_NS;

namespace {

constexpr u32 kPatternArchive = 32;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 0x8000) return 0;
  m1fuzz::Heaps();
  static const char *paths[kPatternArchive + 1];
  static std::vector<std::string> names;
  if (names.empty()) {
    m1fuzz::ScratchArchive();
    for (u32 i = 0; i <= kPatternArchive; i++) names.push_back(i == kPatternArchive ? "pack.varc" : "none.varc");
    for (u32 i = 0; i <= kPatternArchive; i++) paths[i] = names[i].c_str();
    romfix::WriteFile("none.varc", romfix::Varc({}));
  }
  const romfix::Bytes pack(data, data + size);
  if (!romfix::WriteFile("pack.varc", romfix::Varc({romfix::LzLiterals(pack)}))) return 0;
  QJL_ArcSysInit(paths, kPatternArchive + 1);
  static u16 dims[8] = {8, 16, 32, 64, 128, 256, 512, 1024};
  static u8 perByte[8] = {0, 1, 4, 2, 1, 4, 1, 0};
  std::copy(dims, dims + 8, TEXIMAGE_DIM_TO_PIXELS);
  std::copy(perByte, perByte + 8, TEX_FMT_PIXELS_PER_BYTE);
  GfdVramTransferTask tasks[64] = {};
  QVS_GfdInitVramTransferManager(tasks, 64);
  const bool done = m1fuzz::UntilStopped([&] {
    // The map's textures: the first entry's texture file, when it is one.
    std::vector<u8> own(pack.begin(), pack.end());
    QJL_G3DRes map{};
    u32 length = 0;
    const u8 *tex = FieldTerrainTexPatAnimationPack_GetVSBTX(own.data(), (u32)own.size(), 0, &length);
    if (tex && !QJL_G3DResCheckFile(tex, length)) {
      QJL_G3DResSetup(&map, own.data() + (tex - own.data()));
      if (G3dTextureBlock *t = QJL_G3DResCheckType(&map, QJL_G3D_RES_CHKTYPE_TEX) ? QJL_G3DResGetTexData(&map) : nullptr) {
        t->texKey = QVS_GfdMakeTexKey(0x4000, 0x1000, FALSE);
        t->texFlag |= 1;
      }
    }
    const GndAnimeWork w = {TERRAIN_ANIM_PATTERNS, 4, 0, 0, kPatternArchive, 0};
    FieldTerrainAnimator *anim = FieldTerrainAnimator_Create(&w, &map, 0);
    for (int f = 0; f < 70; f++) {
      FieldTerrainAnimator_Update(anim);
      QVS_GfdClearVramTransferManagerTask();
    }
    FieldTerrainAnimator_Free(anim);
  });
  QVS_GfdInitVramTransferManager(nullptr, 0);
  if (done && QJL_HeapGetAllocationCount(0) != 0) {
    std::fprintf(stderr, "terrain_anim_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  return 0;
}
