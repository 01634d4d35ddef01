// Area records, read at their offset in the area data file. A record the
// file doesn't hold reads as zero, with one line.
#include "m2/area_data.h"

#include <cstdio>
#include <cstring>

#include "fs/fs_file.h"

#include "m2/arc.h"

namespace QZ_NS {

// An area's seasons lie in consecutive records, so area 10 in season 2 is record 12. A number past
// the table falls back to record 0. The caller gets a block even when the read fails, and releases
// it with AreaData_Free.
AreaData *AreaData_Create(HeapID heap, u32 area, u32 season) {
  u16 index = (u16)(area + season);
  if (index >= AREA_RECORDS) index = 0;
  AreaData *record = (AreaData *)QJL_HeapAlloc(heap, sizeof(AreaData), TRUE);
  FS_File f;
  const u32 at = index * AREA_RECORD_SIZE;
  bool read = false;
  if (QJL_ArcSysInitRawHandle(&f, ARC_AREA_DATA)) {
    // The length check comes first, so a record cut off by the file's end is refused whole.
    read = FS_GetLength(&f) >= at + AREA_RECORD_SIZE && FS_SeekFile(&f, (s32)at, 0) &&
           FS_ReadFile(&f, record, AREA_RECORD_SIZE) == (s32)AREA_RECORD_SIZE;
    FS_CloseFile(&f);
  }
  if (!read) {
    // A short read may have filled part of the record, so it is cleared rather than left half
    // valid.
    std::memset(record, 0, sizeof *record);
    std::fprintf(stderr, "qzport: the area data holds no record %u: it reads as zero\n", index);
  }
  return record;
}

void AreaData_Free(AreaData *record) { QJL_HeapFree(record); }

u16 AreaData_GetPropBundleID(const AreaData *r) { return r->propBundle; }
u16 AreaData_GetTexSetID(const AreaData *r) { return r->texSet; }
// The byte 255 marks "no animation" and becomes -1; other values pass unchanged.
s32 AreaData_GetSRTAnmID(const AreaData *r) { return r->srtAnim == 255 ? -1 : r->srtAnim; }
s32 AreaData_GetPatAnmID(const AreaData *r) { return r->patAnim == 255 ? -1 : r->patAnim; }
BOOL AreaData_IsExterior(const AreaData *r) { return r->exterior; }
u8 AreaData_GetLightsID(const AreaData *r) { return r->lights; }
u8 AreaData_GetEdgeColorTableID(const AreaData *r) { return r->edgeColors; }
u8 AreaData_GetActorMatColorID(const AreaData *r) { return r->actorMatColor; }

// Both ends are included in these ranges: areas 2 and 281 have seasons, 1 and 282 don't.
BOOL AreaData_HasSeasons(u32 area) { return area >= 2 && area <= 281; }
BOOL AreaData_IsDideDovuvi(u32 area) { return area >= 353 && area <= 356; }
BOOL AreaData_IsInfinityDungeon(u32 area) { return area >= 358 && area <= 377; }
BOOL AreaData_IsZaln(u32 area) { return area >= 381 && area <= 386; }
BOOL AreaData_IsHiddenGrotto(u32 area) { return area == 262; }

} // namespace QZ_NS
