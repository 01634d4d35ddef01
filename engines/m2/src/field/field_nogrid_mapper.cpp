// The rail mapper: every field has one; a zone with a rail header loads its
// rail file, the file's tile attributes and its camera areas into it.
#include "m2/field_nogrid_mapper.h"

#include <cstdio>

#include "m2/arc.h"
#include "m2/zone_data.h"

namespace QZ_NS {

// Holds a rail system, a rail file loader and a tile attribute block as one unit, and forwards
// most calls straight to one of them. A load resets everything first, then goes from the loader to
// the rail system to the tile attributes, and builds the camera areas last. The scene area and its
// loader are borrowed: they are reset and filled here but not freed, and either may be null.
// Placing a position in another zone goes through a temporary loader, so the mapper's own loader
// keeps its file.
enum : u32 { RAIL_MAPPER_UNITS = 48 };

FieldNoGridMapper *FieldNoGridMapper_Create(HeapID heap, FieldCamera *camera, FieldSceneArea *sceneArea,
                                            FieldSceneAreaLoader *sceneAreaLoader) {
  FieldNoGridMapper *m = (FieldNoGridMapper *)QJL_HeapAlloc(heap, sizeof(FieldNoGridMapper), TRUE);
  m->rails = FieldRailSystem_Create(heap, RAIL_MAPPER_UNITS, camera);
  m->loader = FieldRailLoader_Create(heap);
  m->tiles = AllocateRailAttrBlock(heap);
  m->sceneArea = sceneArea;
  m->sceneAreaLoader = sceneAreaLoader;
  return m;
}

void FieldNoGridMapper_Free(FieldNoGridMapper *m) {
  FieldRailTilemap_Delete(m->tiles);
  FieldRailSystem_Free(m->rails);
  FieldRailLoader_Free(m->loader);
  QJL_HeapFree(m);
}

void FieldNoGridMapper_Reset(FieldNoGridMapper *m) {
  if (m->sceneArea) ResetSceneArea(m->sceneArea);
  FieldRailSystem_Reset(m->rails);
  FieldRailLoader_Reset(m->loader);
  if (m->sceneAreaLoader) ResetSceneAreaLoader(m->sceneAreaLoader);
  FieldRailTilemap_Release(m->tiles);
}

void FieldNoGridMapper_Load(FieldNoGridMapper *m, const RailHeader *header, HeapID heap) {
  FieldNoGridMapper_Reset(m);
  // Rail file and camera data are tested apart, so a header may bring either one, both, or
  // neither, which leaves just the reset.
  if (header->railFile != RAIL_NONE) {
    const u32 members = QJL_ArcSysGetDataMax(ARC_RAIL);
    FieldRailLoader_LoadFile(m->loader, header->railFile, heap);
    FieldRailSystem_Load(m->rails, FieldRailLoader_GetRailData(m->loader));
    // Attribute members fill the second half of the archive in the order of the rail files: with
    // 40 members, rail file 3 pairs with member 23.
    FieldRailTilemap_Load(m->tiles, members / 2 + header->railFile, heap);
  }
  if (header->cameraData != RAIL_NONE && m->sceneArea && m->sceneAreaLoader) {
    // The slot has to be filled before the build below, which takes its data, count and function
    // offsets from this loader.
    LoadCameraDataToSceneAreaLoader(m->sceneAreaLoader, CAMERA_AREA_SLOT_RAIL, header->cameraData, heap);
    BuildSceneArea(m->sceneArea, GetFldSceneAreaLoaderCameraData(m->sceneAreaLoader),
                   GetFldSceneAreaLoaderCamCount(m->sceneAreaLoader),
                   GetFldSceneAreaLoaderCamFuncsStaticOffs(m->sceneAreaLoader));
  }
}

// A rail header member; false (and one line) when it is missing or short.
static BOOL ReadHeader(u32 id, HeapID heap, RailHeader *out) {
  u32 length = 0;
  u8 *b = (u8 *)QJL_ArcSysReadHeapNewLZGetLen(ARC_RAIL_HEADER, id, FALSE, (HeapID)(heap | HEAPID_TAIL), &length);
  // On failure out is left untouched, so callers set both fields to RAIL_NONE beforehand.
  const BOOL ok = b && length >= sizeof(RailHeader);
  if (ok) {
    // Fields are little-endian: bytes 0x34 0x12 give 0x1234.
    out->railFile = (u16)(b[0] | b[1] << 8);
    out->cameraData = (u16)(b[2] | b[3] << 8);
  } else {
    std::fprintf(stderr, "qzport: rail header %u is missing or short: no rails\n", (unsigned)id);
  }
  if (b) QJL_HeapFree(b);
  return ok;
}

void FieldNoGridMapper_LoadByHeader(FieldNoGridMapper *m, u32 id, HeapID heap) {
  RailHeader h = {(u16)RAIL_NONE, (u16)RAIL_NONE};
  // The result can be ignored: after a failed read h still says RAIL_NONE twice, and the load
  // comes down to a reset.
  ReadHeader(id, heap, &h);
  FieldNoGridMapper_Load(m, &h, heap);
}

BOOL FieldNoGridMapper_HasRailData(const FieldNoGridMapper *m) { return FieldRailSystem_HasData(m->rails); }

void FieldNoGridMapper_UpdateCamera(FieldNoGridMapper *m) {
  FieldRailSystem_Update(m->rails);
  // Switching the camera areas off stops only this step; the rails above still advance.
  if (!m->cameraAreasOff) FieldRailSystem_UpdateCamera(m->rails, FALSE);
}

// Ignores cameraAreasOff, unlike the regular update.
void FieldNoGridMapper_ForceUpdateCamera(FieldNoGridMapper *m) { FieldRailSystem_UpdateCamera(m->rails, TRUE); }

void FieldNoGridMapper_SetCameraAreaEnabled(FieldNoGridMapper *m, BOOL enabled) {
  m->cameraAreasOff = !enabled;
  if (m->sceneArea) SetFieldSceneAreaCameraAreaEnable(m->sceneArea, enabled);
}

RailUnit *FieldNoGridMapper_AcquireUnit(FieldNoGridMapper *m) { return FieldRailSystem_AcquireUnit(m->rails); }
void FieldNoGridMapper_ReleaseUnit(FieldNoGridMapper *m, RailUnit *u) { FieldRailSystem_ReleaseUnit(m->rails, u); }
void FieldNoGridMapper_SetCameraParent(FieldNoGridMapper *m, RailUnit *u) {
  FieldRailSystem_SetCameraParent(m->rails, u);
}
void FieldNoGridMapper_ClearCameraParent(FieldNoGridMapper *m) { FieldRailSystem_ClearCameraParent(m->rails); }
void FieldNoGridMapper_SetPlayerPos(FieldNoGridMapper *m, const RailLocation *loc) {
  FieldRailSystem_SetPlayerPos(m->rails, loc);
}
void FieldNoGridMapper_SetLineEnabled(FieldNoGridMapper *m, u32 line, BOOL enabled) {
  FieldRailSystem_SetLineEnabled(m->rails, line, enabled);
}
u32 FieldNoGridMapper_GetTileAtPos(const FieldNoGridMapper *m, const RailLocation *loc) {
  return FieldRailTilemap_GetTileAtPos(m->tiles, loc);
}
FieldRailSystem *FieldNoGridMapper_GetRailSystem(FieldNoGridMapper *m) { return m->rails; }

void FieldNoGridMapper_CreatePosExternal(FieldNoGridMapper *m, u32 zone, u32 line, u32 progress, s32 edgeSide,
                                         RailLocation *out, HeapID heap) {
  RailHeader h = {(u16)RAIL_NONE, (u16)RAIL_NONE};
  // A negative id means the zone has no rail header; h then keeps RAIL_NONE and no file is read.
  const s32 id = GetRailIDForZone(zone);
  if (id >= 0) ReadHeader((u32)id, heap, &h);
  FieldRailLoader *other = FieldRailLoader_Create((HeapID)(heap | HEAPID_TAIL));
  if (h.railFile != RAIL_NONE) FieldRailLoader_LoadFile(other, h.railFile, (HeapID)(heap | HEAPID_TAIL));
  const RailDataHandle *data = FieldRailLoader_GetRailData(other);
  // Without points nothing is written to out, so the caller's earlier contents stay.
  if (data->points)
    FieldRailSystem_NormalizePos(m->rails, data, line, progress, edgeSide, out);
  else
    std::fprintf(stderr, "qzport: zone %u has no rails to place a position on\n", (unsigned)zone);
  // Has to follow the placement, because data comes from this loader.
  FieldRailLoader_Free(other);
}

} // namespace QZ_NS
