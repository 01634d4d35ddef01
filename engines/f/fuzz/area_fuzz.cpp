// Fuzz entry of the area data: the input's first two bytes give the
// lengths of a prop model list (archive 43) and of the material/shape
// table's file; then come the 8-byte area record (archive 42), the list,
// the table and a map's prop section. The area loads over fixed textures
// and models, the props load over it and are drawn by the run-time pass.
// Whatever the files hold, no read leaves them and heap 4 gets every block
// back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "g3d_resfix.h"
#include "romfix/romfix.h"

#include "f/area_data.h"
#include "f/map_prop.h"
#include "f/map_prop_animation.h"
#include "f/varc.h"
#include "fieldmap_fuzz.h"

#include "host/asset.h"

using namespace QZ_NS;

namespace {

romfix::Bytes Model(const char *name) {
  return g3dfix::Bmd0({g3dfix::Model(name, {"root"}, {g3dfix::Material("mat")})});
}

romfix::Bytes Textures() {
  g3dfix::TexData data;
  data.images.assign(64, 0x5A);
  return g3dfix::Btx0({{"t", (3u << 26) | (1u << 20) | (1u << 23), 64}}, data);
}

// The files the input doesn't give, once.
bool WriteFixedFiles() {
  std::vector<romfix::Bytes> models;
  for (u32 i = 0; i < 4; i++) models.push_back(Model(i == 0 ? "fallback" : "prop"));
  return romfix::WriteFile("v40", romfix::Varc(models)) && romfix::WriteFile("v44", romfix::Varc({Textures()})) &&
         romfix::WriteFile("v71", romfix::Varc({Textures(), Textures()})) &&
         romfix::WriteFile("v110", romfix::Varc({g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, 3}})})) &&
         romfix::WriteFile("v111", romfix::Varc({romfix::Bytes(20, 0), romfix::Bytes{1, 0, 0, 0, 0, 0, 0, 0}}));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ffuzz::FieldMapOnce("area_fuzz");
  static bool fixed = WriteFixedFiles();
  // The material/shape table's path, as the ROM would give it.
  u32 pathSize = 0;
  char *path = (char *)PORT_AssetTestFind("KXEE", "area_data_sMapPropMaterialShapePath", &pathSize);
  if (!fixed || !path || pathSize < 8) {
    std::fprintf(stderr, "area_fuzz: no fixed files or no table path\n");
    std::abort();
  }
  std::snprintf(path, pathSize, "matshp");
  if (size < 10) return 0;
  const size_t listSize = data[0], tableSize = data[1];
  const uint8_t *at = data + 2, *end = data + size;
  auto Take = [&](size_t n) {
    const size_t k = n < (size_t)(end - at) ? n : (size_t)(end - at);
    romfix::Bytes b(at, at + k);
    at += k;
    return b;
  };
  const romfix::Bytes record = Take(8), list = Take(listSize), table = Take(tableSize), props = Take(size);
  const std::string tablePath = path;
  if (!romfix::WriteFile("v42", romfix::Varc({record})) || !romfix::WriteFile("v43", romfix::Varc({list, list})) ||
      !romfix::WriteFile(tablePath, table) || !romfix::WriteFile("v67", romfix::Varc({props})))
    return 0;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
  MapPropAnimationManager *animations = MapPropAnimationManager_New();
  AreaDataManager *area = AreaDataManager_Alloc(0, animations);
  if (!animations || !area) {
    std::fprintf(stderr, "area_fuzz: no room in heap 4\n");
    std::abort();
  }
  AreaDataManager_Load(area);
  volatile u32 sink = AreaDataManager_IsOutdoorsLighting(area) + AreaDataManager_GetAreaLightArchiveID(area);
  for (u32 i = 0; i < 8; i++) sink = sink + AreaDataManager_GetMapPropModelID(area, i);
  MapPropManager *manager = MapPropManager_New(HEAP_FIELD_MAP);
  VARC *land = VARC_ctor(67, HEAP_FIELD_MAP);
  VARC_ReadFromMember(land, 0, 0, 0, nullptr);
  MapPropManager_Load(land, (u32)props.size(), area, manager, animations);
  VARC_dtor(land);
  MapPropManager_Render2(manager, area);
  for (u32 i = 0; i < 40; i++)
    if (MapProp *prop = MapPropManager_GetLoadedProp(manager, i)) sink = sink + MapProp_GetModelID(prop);
  MapPropManager_Free(manager);
  AreaDataManager_Free(&area);
  MapPropAnimationManager_UnloadAllAnimations(animations);
  MapPropAnimationManager_Free(animations);
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP) != free) {
    std::fprintf(stderr, "area_fuzz: blocks left in heap 4\n");
    std::abort();
  }
  (void)sink;
  return 0;
}
