// Fuzz entry of the land data: the input is a whole land data member, the
// one map of a 1 x 1 matrix. The block loads at once (attributes, props,
// model, heights), every tile's height is asked of its plates, and the
// manager ends. Whatever the member holds, no read leaves it or its
// buffers and heap 4 gets every block back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "romfix/ffieldfix.h"
#include "romfix/romfix.h"

#include "f/area_data.h"
#include "f/bdhc.h"
#include "f/land_data_manager.h"
#include "f/map_matrix.h"
#include "f/map_prop_animation.h"
#include "fieldmap_fuzz.h"

#include "host/asset.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ffuzz::FieldMapOnce("landdata_fuzz");
  // Map 1 is a closed map with matrix 1: one cell of land data member 0.
  ffuzz::FieldOnce("landdata_fuzz")[1].mapMatrixID = 1;
  // Every file the area's load opens exists (empty), so nothing waits for
  // a file the folder lacks.
  static const bool matrix = [] {
    u32 pathSize = 0;
    char *path = (char *)PORT_AssetTestFind("KXEE", "area_data_sMapPropMaterialShapePath", &pathSize);
    if (!path || pathSize < 8) return false;
    std::snprintf(path, pathSize, "matshp");
    for (const char *a : {"v40", "v42", "v43", "v44", "v71", "v110", "v111"})
      if (!romfix::WriteFile(a, romfix::Varc({}))) return false;
    if (!romfix::WriteFile("matshp", romfix::Bytes(4, 0))) return false;
    romfix::FMatrix m;
    m.width = m.height = 1;
    m.prefix = "f";
    m.landDataIds = {0};
    return romfix::WriteFile("v41", romfix::Varc({romfix::FMatrixMember(m), romfix::FMatrixMember(m)}));
  }();
  const romfix::Bytes member(data, data + size);
  if (!matrix || !romfix::WriteFile("v67", romfix::Varc({member}))) return 0;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
  MapMatrix *m = MapMatrix_NewWithHeapID(HEAP_FIELD_MAP);
  MapPropAnimationManager *animations = MapPropAnimationManager_New();
  AreaDataManager *area = AreaDataManager_Alloc(0, animations);
  if (!m || !animations || !area) {
    std::fprintf(stderr, "landdata_fuzz: no room in heap 4\n");
    std::abort();
  }
  MapMatrix_Load(1, m);
  AreaDataManager_Load(area);
  LandDataManager *manager = LandDataManager_New(m, area, animations, LAND_DATA_MODE_FULL);
  if (!manager) {
    std::fprintf(stderr, "landdata_fuzz: no manager\n");
    std::abort();
  }
  LandDataManager_InitialLoad(manager, 8, 8);
  volatile u32 sink = 0;
  const BDHC *bdhc = LandDataManager_GetLoadedMapBDHC(manager, 3);
  for (s32 z = -17; z <= 17; z++)
    for (s32 x = -17; x <= 17; x++) {
      FX_fx32 y = 0;
      sink = sink + CalculateObjectHeight(x << 12, x * 0x10000, z * 0x10000, bdhc, &y) + (u32)y;
    }
  if (const u16 *words = LandDataManager_GetLoadedMapTerrainAttributes(manager, 3)) sink = sink + words[1023];
  LandDataManager_End(manager);
  LandDataManager_Tick(nullptr, manager);
  if (!LandDataManager_HasEnded(manager)) {
    std::fprintf(stderr, "landdata_fuzz: an initial load left work behind\n");
    std::abort();
  }
  LandDataManager_FreeVARCAndLoadedMapBuffers(manager);
  AreaDataManager_Free(&area);
  MapPropAnimationManager_UnloadAllAnimations(animations);
  MapPropAnimationManager_Free(animations);
  MapMatrix_Free(m);
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP) != free) {
    std::fprintf(stderr, "landdata_fuzz: blocks left in heap 4\n");
    std::abort();
  }
  (void)sink;
  return 0;
}
