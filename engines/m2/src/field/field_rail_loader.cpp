// The loader of a zone's rail file: the member read whole into the heap,
// expanded (rail files are stored compressed), and shown to the rail system
// as a handle into it.
#include <cstdio>

#include "m2/arc.h"
#include "m2/field_rail.h"
#include "m2/field_rail_tilemap.h"

namespace QZ_NS {

FieldRailLoader *FieldRailLoader_Create(HeapID heap) {
  FieldRailLoader *l = (FieldRailLoader *)QJL_HeapAlloc(heap, sizeof(FieldRailLoader), TRUE);
  RailDataHandle_Reset(&l->handle);
  return l;
}

void FieldRailLoader_LoadFile(FieldRailLoader *l, u32 member, HeapID heap) {
  l->length = 0;
  l->file = (u8 *)QJL_ArcSysReadHeapNewLZGetLen(ARC_RAIL, member, TRUE, heap, &l->length);
  if (!l->file) {
    l->length = 0;
    std::fprintf(stderr, "qzport: rail file %u of archive %u cannot be read: no rail network\n", (unsigned)member,
                 (unsigned)ARC_RAIL);
  }
  RailDataHandle_Fill(&l->handle, l->file, l->length);
}

const RailDataHandle *FieldRailLoader_GetRailData(FieldRailLoader *l) { return &l->handle; }

void FieldRailLoader_Reset(FieldRailLoader *l) {
  if (l->file) QJL_HeapFree(l->file);
  l->file = nullptr;
  l->length = 0;
  RailDataHandle_Reset(&l->handle);
}

void FieldRailLoader_Free(FieldRailLoader *l) {
  FieldRailLoader_Reset(l);
  QJL_HeapFree(l);
}

} // namespace QZ_NS
