// The map props. A block's prop section and the safari zone's areas come
// from the game's files and the save: past 32 records the rest are
// ignored, an area of more than 30 objects places none, a kind past the
// 24 reads kind 0, and a footprint is stamped only where it lies inside
// the block's 32 x 32 tiles.
#include "e/map_prop.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_mtx.h"
#include "g3d/g3d_draw.h"
#include "g3d/g3d_glb.h"

#include "e/area_data.h"
#include "e/field_3d_render_obj.h"
#include "e/field_map.h"
#include "e/heap.h"
#include "e/map_load.h"
#include "e/math_util.h"
#include "e/model_attributes.h"
#include "e/qjx_3d_render.h"
#include "e/rom_table.h"
#include "e/safari_zone.h"
#include "e/system.h"
#include "e/varc.h"

namespace QZ_NS {

// The scales of safari objects (0) and of props placed one at a time (1).
QZ_MACHDATA static VEC_Vec sPropScales[2];
VAZ_ROM_TABLE("map_prop_sPropScales", sPropScales, "s32")

namespace {

// A block is 32 tiles of 16 units, 512 across, with its origin in the middle; taking off half,
// 256, turns a distance from the block's edge into a position.
enum : u32 { LIT_MASK = 0xF33, TILE_UNITS = 16, HALF_BLOCK_UNITS = 256 };

// Clears the slot but keeps its culled flag, unlike the two loaders, which wipe the flag as well.
// Call GiveBack first, or the pointer to the render object is lost.
void Empty(MapProp *p) {
  const u32 culled = p->culled;
  std::memset(p, 0, sizeof *p);
  p->culled = culled;
}

// Safe to repeat: the pointer is nulled, so a second call frees nothing.
void GiveBack(MapPropManager *m, MapProp *p) {
  if (p->renderObj && m->renderObjects) Field3dRenderObjManager_FreeRenderObj(m->renderObjects, p->renderObj);
  p->renderObj = nullptr;
}

// Model 0 stands in for a model the area has not loaded.
void TakeRenderObj(MapPropManager *m, MapProp *p) {
  // Without a render object manager the prop keeps a null renderObj, and Drawn then leaves it out.
  if (!m->renderObjects) return;
  // The fallback is written into the prop itself, so MapProp_GetBuildModel afterwards reports 0
  // and not the id asked for.
  if (!Field3dRenderObjManager_IsResFileHeaderLoadedByIndex(m->renderObjects, p->modelId)) p->modelId = 0;
  p->renderObj = Field3dRenderObjManager_GetOrAllocRenderObjByID(m->renderObjects, p->modelId);
}

// Copies the bytes because a record pointer into a byte buffer promises no alignment.
s32 Word(const u8 *at) {
  s32 v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

// Sets position, rotation and scale once for the whole model, then draws `count` material and
// shape pairs starting at entry `first`.
void DrawShapewise(MapProp *p, const MapPropMaterialShape *table, u16 count, u16 first, const VEC_Vec *at,
                   const MTX_Mtx33 *rotation) {
  QVS_G3dGlbSetBaseTrans(at);
  QVS_G3dGlbSetBaseRot(rotation);
  QVS_G3dGlbSetBaseScale(&p->scale);
  QVS_G3dGlbFlush();
  // No 16-bit material id can equal this value, so the first pair always sends its material.
  u32 sent = 0xFFFFFFFF;
  for (u32 i = 0; i < count; i++) {
    const u16 *pair = ov01_021EA81C((u16)(first + i), table);
    if (!pair) break;
    // A material is sent only when it differs from the last one. Pairs (2,5), (2,6), (3,7) send it
    // for the first and third, which relies on the table keeping equal materials together to save
    // work.
    QVS_G3dDraw1Mat1Shp(p->renderObj->resMdl, pair[0], pair[1], pair[0] != sent);
    sent = pair[0];
  }
}

// Shape by shape where the area's table lists the model's pairs, else whole.
void DrawProp(MapProp *p, AreaDataManager *area, const VEC_Vec *at, const MTX_Mtx33 *rotation) {
  // Count stays 0 without an area or a table, which selects the whole-model draw.
  u16 count = 0, first = 0;
  const MapPropMaterialShape *table = area ? ov01_021FB9F4(area) : nullptr;
  if (table) ov01_021EA804(p->modelId, table, &count, &first);
  if (count) DrawShapewise(p, table, count, first, at, rotation);
  else QJX3dRender_DrawModel(p->renderObj, at, rotation, &p->scale);
}

bool Drawn(const MapProp &p) { return p.active && !p.culled && p.renderObj && p.renderObj->resMdl; }

} // namespace

// The render object manager is borrowed, not owned, and may be null; props then load but are not
// drawn.
MapPropManager *MapPropManager_New(u32 heapId, Field3dRenderObjManager *renderObjects) {
  auto *m = static_cast<MapPropManager *>(Heap_Alloc(heapId, sizeof(MapPropManager)));
  if (!m) return nullptr;
  std::memset(m, 0, sizeof *m);
  m->renderObjects = renderObjects;
  return m;
}

// Frees the manager's own memory only. Render objects held by props go back through
// MapPropManager_Reset, so that call comes first.
void MapPropManager_Free(MapPropManager *m) {
  if (m) Heap_Free(m);
}

void MapPropManager_Reset(MapPropManager *m) {
  if (!m) return;
  for (MapProp &p : m->props) {
    GiveBack(m, &p);
    Empty(&p);
  }
}

// Returns the emptied slot, not the old contents. Other props keep their slot numbers.
MapProp *MapPropManager_RemoveMapPropByIndex(u8 slot, MapPropManager *m) {
  if (slot >= MAP_PROPS) {
    QJX_AssertFail();
    return nullptr;
  }
  MapProp *p = &m->props[slot];
  GiveBack(m, p);
  Empty(p);
  return p;
}

void MapPropManager_LoadFromVARC(VARC *archive, u32 size, MapPropManager *m) {
  if (!m) return;
  // The division drops an incomplete record at the end, and the minimum keeps the read within the
  // slots.
  const u32 records = size / MAP_PROP_RECORD, read = records < MAP_PROPS ? records : MAP_PROPS;
  u8 *data = nullptr;
  if (read) {
    data = static_cast<u8 *>(Heap_AllocAtEnd(HEAP_FIELD_MAP, read * MAP_PROP_RECORD));
    VARC_ReadFile(archive, read * MAP_PROP_RECORD, data);
  }
  // Walks every slot, not just those with a record, so that props of the previous block do not
  // linger.
  for (u32 i = 0; i < MAP_PROPS; i++) {
    MapProp *p = &m->props[i];
    GiveBack(m, p);
    std::memset(p, 0, sizeof *p);
    if (i >= read) continue;
    // Record layout in bytes: model id at 0, translation at 4, rotation at 16, scale at 28, ending
    // at 40.
    const u8 *r = data + i * MAP_PROP_RECORD;
    p->modelId = (u32)Word(r);
    p->translation = {Word(r + 4), Word(r + 8), Word(r + 12)};
    for (u32 k = 0; k < 3; k++) p->rotation[k] = Word(r + 16 + 4 * k);
    p->scale = {Word(r + 28), Word(r + 32), Word(r + 36)};
    p->active = 1;
    TakeRenderObj(m, p);
  }
  if (data) Heap_Free(data);
}

// Fills the slots from the area's objects and stamps their footprints into `attributes`, the
// block's 32 x 32 words. Slots past the count are emptied.
void MapPropManager_LoadFromSafariZone(MapPropManager *m, const SafariArea *area, u16 *attributes, u32 gender) {
  u32 count = area->count;
  if (count > SAFARI_OBJECTS) {
    QJX_AssertFail();
    std::fprintf(stderr, "qzport: vaz: a safari area of %u objects places none\n", count);
    count = 0;
  }
  for (u32 i = 0; i < MAP_PROPS; i++) {
    MapProp *p = &m->props[i];
    GiveBack(m, p);
    std::memset(p, 0, sizeof *p);
    p->scale = sPropScales[0];
    if (i >= count) continue;
    const u8 *o = area->objects[i];
    u32 kind = o[0];
    if (kind >= SAFARI_OBJECT_KINDS) {
      QJX_AssertFail();
      kind = 0;
    }
    u8 config[3];
    // Fills config with the model id in byte 0 and the footprint in byte 1: width in bits 1 to 3,
    // depth in bits 4 to 6. A byte of 0x24 gives width 2 and depth 2.
    GetSafariObjectConfig(config, kind, gender);
    const s32 w = config[1] >> 1 & 7, d = config[1] >> 4 & 7, x = o[1], y = o[2], z = o[3];
    p->modelId = config[0];
    // Centres the model on its footprint. With x 3, z 5, width 2 and depth 2, the x position is 48
    // + 16 - 256 = -192 and z is 80 + 16 - 16 - 256 = -176; the factor 0x1000 makes them fixed
    // point.
    p->translation = {(x * (s32)TILE_UNITS + w * 8 - (s32)HALF_BLOCK_UNITS) * 0x1000, y * 0x1000,
                      (z * (s32)TILE_UNITS + (s32)TILE_UNITS - d * 8 - (s32)HALF_BLOCK_UNITS) * 0x1000};
    p->active = 1;
    // The object's tile is the near left corner: rows run back from z, columns run right from x.
    // In the example above, rows 5 and 4 and columns 3 and 4 are stamped. A column needs no lower
    // check because x comes from an unsigned byte.
    for (s32 row = z; row > z - d; row--)
      for (s32 column = x; column < x + w; column++)
        if (row >= 0 && row < (s32)MAP_BLOCK_SIDE && column < (s32)MAP_BLOCK_SIDE)
          attributes[row * MAP_BLOCK_SIDE + column] = SAFARI_FOOTPRINT_WORD;
    TakeRenderObj(m, p);
  }
}

// Takes the first inactive slot and returns its number. MAP_PROPS means the table is full, so it
// has to be tested before use as a slot.
u8 MapPropManager_LoadOne(MapPropManager *m, u32 modelId, const VEC_Vec *translation, const s32 *rotation) {
  for (u8 i = 0; i < MAP_PROPS; i++) {
    MapProp *p = &m->props[i];
    if (p->active) continue;
    p->active = 1;
    p->translation = *translation;
    // Only this loader sets the flag, which decides whether ov01_021F3C9C applies the rotation.
    p->hasRotation = rotation != nullptr;
    if (rotation) std::memcpy(p->rotation, rotation, sizeof p->rotation);
    p->scale = sPropScales[1];
    p->modelId = modelId;
    TakeRenderObj(m, p);
    return i;
  }
  QJX_AssertFail();
  return MAP_PROPS;
}

// Does no range check; the slot must be below MAP_PROPS.
MapProp *MapPropManager_GetMapPropByIndex(MapPropManager *m, u8 slot) { return &m->props[slot]; }

MapProp *MapPropManager_GetMapPropByIndex_Checked_RequireActive(MapPropManager *m, u8 slot) {
  if (slot >= MAP_PROPS || !m->props[slot].active) QJX_AssertFail();
  // Never null: a slot out of range yields slot 0 after the check has been raised.
  return &m->props[slot < MAP_PROPS ? slot : 0];
}

// Compares model ids alone and returns the lowest matching slot; the active flag is not part of
// the test.
MapProp *MapPropManager_FindMapPropByBuildModel(MapPropManager *m, u32 modelId) {
  for (MapProp &p : m->props)
    if (p.modelId == modelId) return &p;
  return nullptr;
}

void MapProp_GetTranslation(VEC_Vec *out, const MapProp *prop) { *out = prop->translation; }
void MapProp_SetTranslation(MapProp *prop, const VEC_Vec *translation) { prop->translation = *translation; }
// Points into the slot, so writes change the prop directly, but they do not set hasRotation.
s32 *MapProp_GetRotation(MapProp *prop) { return prop->rotation; }
VEC_Vec *MapProp_GetScale(MapProp *prop) { return &prop->scale; }
void MapProp_SetCulled(MapProp *prop, BOOL culled) { prop->culled = (u32)culled; }
BOOL MapProp_IsActive(const MapProp *prop) { return prop->active; }
u32 MapProp_GetBuildModel(const MapProp *prop) { return prop->modelId; }
QVS_G3dRenderObj *MapProp_GetRenderSurface(MapProp *prop) { return prop->renderObj; }
G3dModel *MapProp_GetResModel(MapProp *prop) { return prop->renderObj ? prop->renderObj->resMdl : nullptr; }

void MapPropManager_Render(const VEC_Vec *origin, AreaDataManager *area, BOOL lit, ModelAttributes *attributes,
                           MapPropManager *m) {
  if (!m) return;
  MTX_Mtx33 identity;
  MTX_Identity33(&identity);
  for (MapProp &p : m->props) {
    if (!Drawn(p)) continue;
    // The origin moves a prop in x and z only; its height is used as stored. Rotation is not
    // applied in this path.
    const VEC_Vec at = {p.translation.x + origin->x, p.translation.y, p.translation.z + origin->z};
    // A zero answer for the model at this place and scale skips both the lighting and the draw.
    if (!sub_0201F990(p.renderObj->resMdl, &at, &identity, &p.scale)) continue;
    if (lit && attributes) ov01_021EA9B0(attributes, p.renderObj->resMdl, LIT_MASK);
    DrawProp(&p, area, &at, &identity);
  }
}

// Draws props at their own translation, with no origin added, no visibility test and no attributes
// applied, but with the rotation MapPropManager_Render leaves out.
void ov01_021F3C9C(MapPropManager *m, AreaDataManager *area) {
  if (!m) return;
  for (MapProp &p : m->props) {
    if (!Drawn(p)) continue;
    MTX_Mtx33 rotation;
    if (p.hasRotation) {
      const VEC_Vec angles = {p.rotation[0], p.rotation[1], p.rotation[2]};
      MTX_Rot33Vec(&rotation, &angles);
    } else {
      MTX_Identity33(&rotation);
    }
    DrawProp(&p, area, &p.translation, &rotation);
  }
}

} // namespace QZ_NS
