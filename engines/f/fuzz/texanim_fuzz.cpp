// Fuzz entry of the prop animations and the map's texture animations: the
// input's first byte gives the length of prop model 0's animation list
// (member 0 of archive 111); the rest is every animation file (archive
// 110, members 0-3, and archive 155's members 1 and 2). The model's
// looping animations load and attach, a one-shot group loads, plays and
// unloads, and the frames advance; the list and the files together are the
// texture animation table (member 0 of archive 155), taken against a set
// with "land0" and "land1" and stepped with its VRAM queue run. Whatever
// the files hold, no read leaves them and heap 4 gets every block back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "g3d/g3d_obj.h"
#include "g3d/g3d_res.h"
#include "g3d_resfix.h"
#include "romfix/romfix.h"

#include "f/field_texture_resource_manager.h"
#include "f/map_prop_animation.h"
#include "f/sprite_transfer.h"
#include "fieldmap_fuzz.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ffuzz::FieldMapOnce("texanim_fuzz");
  if (size < 1) return 0;
  const size_t take = data[0] < size - 1 ? data[0] : size - 1;
  const romfix::Bytes list(data + 1, data + 1 + take), file(data + 1 + take, data + size);
  if (!romfix::WriteFile("v111", romfix::Varc({list, list})) ||
      !romfix::WriteFile("v110", romfix::Varc(std::vector<romfix::Bytes>(4, file))) ||
      !romfix::WriteFile("v155", romfix::Varc({romfix::Bytes(data + 1, data + size), file, file})))
    return 0;
  static const romfix::Bytes model = g3dfix::Bmd0({g3dfix::Model("box", {"root"}, {g3dfix::Material("mat")})});
  G3dModel *mdl = QVS_G3dGetMdlByIdx(QVS_G3dGetMdlSet((const G3dRes *)model.data()), 0);
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
  MapPropAnimationManager *manager = MapPropAnimationManager_New();
  MapPropOneShotAnimationManager *oneShots = MapPropOneShotAnimationManager_New();
  if (!manager || !oneShots) {
    std::fprintf(stderr, "texanim_fuzz: no room in heap 4\n");
    std::abort();
  }
  static QVS_G3dRenderObj obj;
  QVS_G3dRenderObjInit(&obj, mdl);
  volatile u32 sink = MapPropAnimationManager_GetPropAnimationCount(manager, 0);
  MapPropAnimationManager_LoadPropAnimations(0, mdl, nullptr, manager);
  sink = sink + MapPropAnimationManager_AddAllAnimationsToRenderObj(0, &obj, manager);
  sink = sink + MapPropAnimationManager_AddAnimationToRenderObj(0, 1, 1, &obj, manager);
  MapPropOneShotAnimationManager_LoadPropAnimations(manager, oneShots, 1, 1, &obj, mdl, nullptr, 2, 2, 1);
  for (u32 i = 0; i < 2; i++)
    if (MapPropOneShotAnimationManager_GetCurrentAnimation(oneShots, 1) || i == 0)
      MapPropOneShotAnimationManager_PlayAnimation(oneShots, 1, i);
  for (u32 i = 0; i < 12; i++) MapPropAnimationManager_AdvanceAnimations(manager);
  MapPropOneShotAnimationManager_UnloadAnimation(manager, oneShots, 1);
  QVS_G3dRenderObjInit(&obj, mdl);
  MapPropAnimationManager_UnloadAllAnimations(manager);
  MapPropOneShotAnimationManager_Free(&oneShots);
  MapPropAnimationManager_Free(manager);
  static const romfix::Bytes set = [] {
    g3dfix::TexData images;
    images.images.assign(256, 0x40);
    const u32 param = (3u << 26) | (1u << 20) | (1u << 23);
    return g3dfix::Btx0({{"land0", param, 128}, {"land1", param | 16, 128}}, images);
  }();
  VramTransfer_New(16, HEAP_FIELD_MAP);
  FieldTextureResourceManager *textures = TextureResourceManager_Create();
  sink = sink + TextureResourceManager_LoadTexture(textures, QVS_G3dGetTex((const G3dRes *)set.data()));
  for (u32 i = 0; i < 40; i++) {
    TextureResourceManager_Free(textures);
    VramTransfer_Process();
  }
  TextureResourceManager_FreeAllSlots(textures);
  TextureResourceManager_Destroy(textures);
  VramTransfer_Free();
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP) != free) {
    std::fprintf(stderr, "texanim_fuzz: blocks left in heap 4\n");
    std::abort();
  }
  (void)sink;
  return 0;
}
