// The rail maps' mapper: every field has one; a zone with a rail id loads
// its rail file, the file's tile attributes and its camera areas into it.
#include "m1/field_nogrid_mapper.h"

#include <cstdio>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/arc.h"
#include "m1/field_scene_area.h"
#include "m1/zone_data.h"

namespace QZ_NS {

// Keeps one rail network together with the file it was loaded from, its tile attributes and the
// field's camera areas. A load goes from rail id to a header of two file numbers, then clears all
// the parts and fills those the header names. After that the mapper mostly hands calls on to the
// network, which also lends out units from a fixed pool. Many of these calls accept a null mapper
// and do nothing, but loading, resetting, placing the player and switching lines need a real one.
QZ_MACHDATA char field_nogrid_mapper_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_nogrid_mapper_sFileName", field_nogrid_mapper_sFileName, "u8")

// The rail system and its file, the tiles along its lines, and the field's
// camera areas, which the mapper fills on rail maps.
struct FieldNoGridMapper {
  FieldRailSystem *network;
  FieldRailLoader *file;
  FieldRailTilemap *attrs;
  // The areas and their loader are borrowed from the caller of FieldNoGridMapper_Create and not
  // freed here. Either may be null, so they are tested before use.
  FieldSceneArea *areas;
  FieldSceneAreaLoader *areaFile;
  u32 frozen;  // camera areas off: the rail camera stands still
};

namespace {

// The header of a rail id; both files none (and one line) when it is missing or short.
RailHeader ReadHeader(u32 railId, HeapID heap) {
  RailHeader h = {(u16)RAIL_NONE, (u16)RAIL_NONE};
  const u32 length = QJL_ArcSysGetDataLength(RAIL_HEADER_ARCHIVE, railId);
  // The length is checked before reading, because the four bytes below are taken without further
  // tests.
  if (length < sizeof h) {
    std::fprintf(stderr, "qzport: rail header %u of archive %u is missing or short: no rails\n", (unsigned)railId,
                 (unsigned)RAIL_HEADER_ARCHIVE);
    return h;
  }
  const u8 *b = (const u8 *)QJL_ArcSysReadHeapNew(RAIL_HEADER_ARCHIVE, railId, heap);
  if (!b) return h;
  // Low byte first, whatever the host's byte order: bytes 0x34 0x12 give 0x1234.
  h.railFile = (u16)(b[0] | b[1] << 8);
  h.cameraFile = (u16)(b[2] | b[3] << 8);
  QJL_HeapFree((void *)b);
  return h;
}

}  // namespace

FieldNoGridMapper *FieldNoGridMapper_Create(HeapID heap, FieldCamera *camera, FieldSceneArea *sceneArea,
                                            FieldSceneAreaLoader *sceneAreaLoader) {
  auto *m = (FieldNoGridMapper *)QJL_HeapAllocate(heap, sizeof(FieldNoGridMapper), TRUE,
                                                  field_nogrid_mapper_sFileName, __LINE__);
  m->network = FieldRailSystem_Create(heap, RAIL_MAPPER_UNITS, camera);
  m->file = FieldRailLoader_Create(heap);
  m->attrs = AllocateRailAttrBlock(heap);
  m->areas = sceneArea;
  m->areaFile = sceneAreaLoader;
  return m;
}

void FieldNoGridMapper_Free(FieldNoGridMapper *m) {
  FieldRailTilemap_Free(m->attrs);
  // The network goes before the loader whose data it was loaded from.
  FieldRailSystem_Free(m->network);
  FieldRailLoader_Free(m->file);
  QJL_HeapFree(m);
}

// Takes the mapper back to a state without rails. The camera areas are reset before the loader
// they were built from.
void FieldNoGridMapper_Reset(FieldNoGridMapper *m) {
  if (m->areas) ResetSceneArea(m->areas);
  FieldRailSystem_Reset(m->network);
  FieldRailLoader_Reset(m->file);
  if (m->areaFile) ResetSceneAreaLoader(m->areaFile);
  FieldRailTilemap_Clear(m->attrs);
}

void FieldNoGridMapper_Load(FieldNoGridMapper *m, const RailHeader *header, HeapID heap) {
  // Clearing first means that a header with no files still removes the previous zone's rails and
  // camera areas.
  FieldNoGridMapper_Reset(m);
  // The first half of the archive holds rail files, the second their tile maps: with 40 members,
  // rail file 3 has its tile map in member 23.
  if (header->railFile != RAIL_NONE) {
    FieldRailLoader_LoadFile(m->file, header->railFile, heap);
    FieldRailSystem_Load(m->network, FieldRailLoader_GetRailData(m->file));
    // The tile maps follow the rail files in the same archive.
    FieldRailTilemap_Load(m->attrs, QJL_ArcSysGetDataMax(RAIL_ARCHIVE) / 2 + header->railFile, heap);
  }
  // Camera areas don't depend on the rail file: a header may name one without the other.
  if (header->cameraFile != RAIL_NONE && m->areas && m->areaFile) {
    LoadCameraDataToSceneAreaLoader(m->areaFile, CAMERA_AREA_ARC_RAIL, header->cameraFile, heap);
    BuildSceneArea(m->areas, GetFldSceneAreaLoaderCameraData(m->areaFile),
                   GetFldSceneAreaLoaderCamCount(m->areaFile),
                   GetFldSceneAreaLoaderCamFuncsStaticOffs(m->areaFile));
  }
}

void FieldNoGridMapper_LoadByHeader(FieldNoGridMapper *m, u32 railId, HeapID heap) {
  // A missing or short header comes back with both files none, so the load below is then a plain
  // reset.
  const RailHeader h = ReadHeader(railId, heap);
  FieldNoGridMapper_Load(m, &h, heap);
}

void FieldNoGridMapper_UpdateCamera(FieldNoGridMapper *m) {
  if (!m) return;
  // The network steps even while frozen; only the camera update is held back.
  FieldRailSystem_Step(m->network);
  if (!m->frozen) FieldRailSystem_UpdateCamera(m->network, FALSE);
}

// Updates the camera even while frozen is set.
void FieldNoGridMapper_ForceUpdateCamera(FieldNoGridMapper *m) {
  if (m) FieldRailSystem_UpdateCamera(m->network, TRUE);
}

void FieldNoGridMapper_SetCameraAreaEnabled(FieldNoGridMapper *m, BOOL enabled) {
  if (!m) return;
  // The flag has the opposite sense of the argument and must change together with the areas' own
  // switch below.
  m->frozen = !enabled;
  if (m->areas) SetFieldSceneAreaCameraAreaEnable(m->areas, enabled);
}

// Without a mapper (no field) there is no unit to take or give back.
RailUnit *FieldNoGridMapper_AcquireUnit(FieldNoGridMapper *m) {
  // The pool holds RAIL_MAPPER_UNITS units. Null means no mapper or no unit left, so the caller
  // must be ready to go without one.
  RailUnit *u = m ? FieldRailSystem_AcquireUnit(m->network) : nullptr;
  if (m && !u) std::fprintf(stderr, "qzport: all %u rail units are taken: an actor stands off the rails\n", RAIL_MAPPER_UNITS);
  return u;
}
void FieldNoGridMapper_ReleaseUnit(FieldNoGridMapper *m, RailUnit *u) {
  if (m) FieldRailSystem_ReleaseUnit(m->network, u);
}
void FieldNoGridMapper_SetCameraParent(FieldNoGridMapper *m, RailUnit *u) {
  if (m) FieldRailSystem_SetCameraParent(m->network, u);
}
void FieldNoGridMapper_ClearCameraParent(FieldNoGridMapper *m) {
  if (m) FieldRailSystem_ClearCameraParent(m->network);
}
u32 FieldNoGridMapper_GetTileAtPos(FieldNoGridMapper *m, const RailLocation *loc) {
  return m ? FieldRailTilemap_GetTileAtPos(m->attrs, loc) : RAIL_TILE_NONE;
}
void FieldNoGridMapper_SetPlayerPos(FieldNoGridMapper *m, const RailLocation *loc) {
  FieldRailSystem_SetPlayerPos(m->network, loc);
}
void FieldNoGridMapper_SetLineEnabled(FieldNoGridMapper *m, u32 line, BOOL enabled) {
  FieldRailSystem_SetLineEnabled(m->network, line, enabled);
}
FieldRailSystem *FieldNoGridMapper_GetRailSystem(FieldNoGridMapper *m) { return m ? m->network : nullptr; }

// Finds the place on another zone's rails for a world position, leaving the loaded rails in place.
// On FALSE, out is not written.
BOOL FieldNoGridMapper_CreatePosExternal(FieldNoGridMapper *m, u32 zone, s32 x, s32 y, s32 z, RailLocation *out,
                                         HeapID heap) {
  // A negative id means the zone has no rails; its header then names no files.
  const s32 id = GetRailIDForZone(zone);
  const RailHeader h = id >= 0 ? ReadHeader((u32)id, heap) : RailHeader{(u16)RAIL_NONE, (u16)RAIL_NONE};
  FieldRailLoader *other = FieldRailLoader_Create(heap);
  if (h.railFile != RAIL_NONE) FieldRailLoader_LoadFile(other, h.railFile, heap);
  // The data belongs to the temporary loader, so that loader may be freed only after the position
  // is worked out.
  const RailDataHandle *data = FieldRailLoader_GetRailData(other);
  const BOOL ok = data->points != nullptr;
  if (ok)
    FieldRailSystem_NormalizePos(m->network, data, x, y, z, out);
  else
    std::fprintf(stderr, "qzport: zone %u has no rails to place a position on\n", (unsigned)zone);
  FieldRailLoader_Free(other);
  return ok;
}

}  // namespace QZ_NS
