// Fuzz entry of the creature index's ROM files: the input, an archive,
// stands for every archive, so its members are the habitat area files, the
// regional order and the regional number table, and the search data with
// its orders. Each area file is read, judged and listed for every type and
// season; the regional list is built; searches run with every criterion
// set over both scopes; the detail map page reads the species habitat
// files.
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "m2/arc.h"
#include "m2/heap.h"
#include "m2/voskzuv.h"
#include "m2/voskzuv_app.h"
#include "m2/voskzuv_detail_map.h"
#include "m2/voskzuv_search.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!m2fuzz::InputAsEveryArchive(data, size, 300)) return 0;
  static VoskZuvSave index;
  std::memset(&index, 0xA5, sizeof index);
  m2fuzz::UntilStopped([] {
    QJL_HeapCreateChild(0, VOSKZUV_HEAP, VOSKZUV_HEAP_SIZE);
    QJL_ArcTool *archive = QJL_ArcSysCreateFileHandle(VOSKZUV_ARC_HABITAT, VOSKZUV_HEAP);
    const u32 members = QJL_ArcToolGetDataMax(archive);
    const u32 all[3] = {1, 1, 1};
    VoskzuvAreaFile file;
    for (u32 m = 0; m < members && m < 8; m++) {
      VoskzuvCommon_ReadAreaFile(archive, m, &file);
      u32 states[3];
      VoskzuvCommon_GetHabitatStates(states, &file, &index);
      VoskzuvCommon_IsAreaShown(&file, all);
      for (u32 type = 0; type < 4; type++)
        for (u32 season = 0; season < 5; season++) {
          u32 count = 0;
          QJL_HeapFree(VoskzuvCommon_CreateSpeciesList(&file, &index, type, season, &count, VOSKZUV_HEAP));
        }
    }
    QJL_ArcToolFree(archive);
    u16 *list = nullptr;
    const u16 n = VoskzuvSearchEngine_LoadList(TRUE, VOSKZUV_HEAP, &list);
    u32 sum = 0;
    for (u32 i = 0; i < n; i++) sum += list[i];
    (void)sum;
    QJL_HeapFree(list);
    const VoskzuvSearchCriteria searches[] = {
        {0, 0, 255, 255, 255, 255, 255}, {1, 0, 1, 255, 255, 255, 255}, {0, 3, 255, 1, 2, 255, 255},
        {1, 5, 2, 3, 255, 4, 5},         {0, 1, 255, 255, 255, 255, 0},
    };
    for (const VoskzuvSearchCriteria &c : searches) {
      VoskzuvSearchEngine *e = VoskzuvSearchEngine_Create(&index, &c, VOSKZUV_HEAP);
      u16 count = 0, *hits = nullptr;
      for (u32 n = 0; n < 200 && !VoskzuvSearchEngine_Step(e, VOSKZUV_HEAP, &count, &hits); n++) {
      }
      VoskzuvSearchEngine_Free(e);
      if (hits) QJL_HeapFree(hits);
    }
    // The detail map page's species habitat files: each season's block and
    // columns past the table.
    static VoskzuvDetailMapWork map;
    std::memset(&map, 0, sizeof map);
    map.habitatArchive = QJL_ArcSysCreateFileHandle(176, VOSKZUV_HEAP);
    for (u32 species = 0; species < 8; species++) {
      VoskzuvDetailMap_ReadHabitat(&map, species, VOSKZUV_HEAP);
      for (u8 season = 0; season < 4; season++) {
        map.season = season;
        for (u32 column = 0; column <= VOSKZUV_DETAIL_MAP_COLUMNS; column++) sum += VoskzuvDetailMap_GetKinds(&map, column);
      }
    }
    if (map.habitat) QJL_HeapFree(map.habitat);
    QJL_ArcToolFree(map.habitatArchive);
  });
  return 0;
}
