// Map props. A record's model id past the area's 768 files, or one the
// area has no file for, takes model 0; a model past the material/shape
// table's locators, or whose pairs run past the table, draws through its
// render object.
#include "f/map_prop.h"

#include <cstring>

#include "base/machine_mem.h"

#include "fs/fs_file.h"
#include "g3d/g3d_draw.h"
#include "g3d/g3d_glb.h"
#include "g3d/g3d_res.h"

#include "f/area_data.h"
#include "f/easy3d.h"
#include "f/field_system.h"
#include "f/gfx_box_test.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/map_prop_animation.h"
#include "f/model_attributes.h"
#include "f/services.h"
#include "f/varc.h"

#include "host/asset.h"

namespace QZ_NS {

// The scale of a prop placed at run time.
QZ_MACHDATA static VEC_Vec sMapPropDefaultScale;
QZ_ASSET(QZ_GAME_CODE, "map_prop_sMapPropDefaultScale", sMapPropDefaultScale, "u32")

namespace {

constexpr u32 MATERIAL_SHAPE_MASK = 0xF33;
constexpr u8 NO_MATERIAL = 255;

// Leaves the render object untouched: with loaded and model cleared, Visible keeps it from being
// drawn.
void ClearSlot(MapProp *prop) {
  prop->modelID = 0;
  prop->loaded = 0;
  prop->hidden = 0;
  prop->hasRotation = 0;
  prop->position = {0, 0, 0};
  prop->rotation = {0, 0, 0};
  prop->scale = {0, 0, 0};
  prop->model = nullptr;
}

// Puts a little-endian word together byte by byte, so records need no alignment and the host's
// byte order does not matter: 01 02 00 00 gives 0x201.
u32 Read32(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }

// Model 0 of the area's file for the id (the fallback file when it has
// none); false when not even that exists.
bool InitModel(MapProp *prop, AreaDataManager *areaData, u32 modelID) {
  void **file = AreaDataManager_GetMapPropModelFile(modelID, areaData);
  G3dModelSet *set = file && *file ? QVS_G3dGetMdlSet((const G3dRes *)*file) : nullptr;
  G3dModel *model = set ? QVS_G3dGetMdlByIdx(set, 0) : nullptr;
  if (!model) return false;
  // Binds the render object but leaves loaded alone; the callers set it once this returns true.
  QVS_G3dRenderObjInit(&prop->renderObj, model);
  prop->model = model;
  return true;
}

// The model's pairs when the table holds them whole; 0 draws through the
// render object.
u16 PairsOf(u32 modelID, const MapPropMaterialShape *table, u16 *first) {
  u16 count = 0;
  MapProp_GetMaterialShapeIDsLocator(modelID, table, &count, first);
  // The sum is made in 32 bits, so two 16-bit values cannot wrap and pass. A first of 10 with a
  // count of 4 needs at least 14 pairs; a missing table counts as having none.
  if ((u32)*first + count > (table ? table->pairCount : 0)) return 0;
  return count;
}

// Draws by one of two routes. With usable pairs it draws the listed material and shape
// combinations in table order; otherwise the render object draws the model, with any animations
// added to it.
void Draw(MapProp *prop, AreaDataManager *areaData, const VEC_Vec *position, const MTX_Mtx33 *rotation,
          const VEC_Vec *scale) {
  const MapPropMaterialShape *table = AreaDataManager_GetMapPropMaterialShape(areaData);
  u16 first = 0;
  const u16 count = PairsOf((u32)prop->modelID, table, &first);
  if (count == 0) {
    Easy3D_DrawRenderObj(&prop->renderObj, position, rotation, scale);
    return;
  }
  // Drawing a single shape takes no transform of its own, so the global base is set and flushed
  // before the first pair.
  QVS_G3dGlbSetBaseTrans(position);
  QVS_G3dGlbSetBaseRot(rotation);
  QVS_G3dGlbSetBaseScale(scale);
  QVS_G3dGlbFlush();
  u8 last = NO_MATERIAL;
  for (u8 i = 0; i < (u8)count; i++) {
    const MapPropMaterialShapePair *pair = MapPropMaterialShape_GetMaterialShapeIDsAt(first + i, table);
    // The material is sent only when it differs from the pair before: materials 2, 2, 5 send,
    // skip, send. Starting from NO_MATERIAL makes the first pair send its own.
    QVS_G3dDraw1Mat1Shp(prop->model, pair->material, pair->shape, (u8)pair->material != last);
    last = (u8)pair->material;
  }
}

bool Visible(const MapProp *prop) { return prop->loaded && !prop->hidden && prop->model; }

}  // namespace

// Returns nullptr when the allocation fails. The slots are usable at once, as they are cleared
// here.
MapPropManager *MapPropManager_New(u32 heapID) {
  auto *manager = (MapPropManager *)Heap_Alloc(heapID, sizeof(MapPropManager));
  if (manager) {
    std::memset(manager, 0, sizeof(*manager));
    MapPropManager_Init(manager);
  }
  return manager;
}

void MapPropManager_Init(MapPropManager *manager) {
  for (MapProp &prop : manager->props) ClearSlot(&prop);
}

void MapPropManager_ClearOne(u32 index, MapPropManager *manager) {
  if (index >= MAP_PROPS) {
    ErrorHandling_AssertFail();
    return;
  }
  ClearSlot(&manager->props[index]);
}

// The slots lie inside the manager, so one call releases them all. Their models belong to the
// area's files and are left alone.
void MapPropManager_Free(MapPropManager *manager) { Heap_Free(manager); }

// Reads the section at the archive's current position and refills all the slots from it, so props
// placed earlier by MapPropManager_LoadOne are replaced.
void MapPropManager_Load(VARC *archive, u32 sectionSize, AreaDataManager *areaData, MapPropManager *manager,
                         MapPropAnimationManager *animationManager) {
  // Only the first 32 records are used: the rest is passed over.
  const u32 used = sectionSize < MAP_PROPS * MAP_PROP_RECORD_SIZE ? sectionSize : MAP_PROPS * MAP_PROP_RECORD_SIZE;
  // A temporary buffer, released at the end of the function. For an empty section none is made,
  // count stays 0 and every slot is cleared.
  u8 *records = used ? (u8 *)Heap_AllocAtEnd(HEAP_FIELD_MAP, used) : nullptr;
  u32 count = 0;
  if (records) {
    VARC_ReadFile(archive, used, records);
    // The division drops an incomplete record at the end.
    count = used / MAP_PROP_RECORD_SIZE;
  }
  // Whatever follows the section is read next from this archive, so the unused records have to be
  // skipped.
  if (sectionSize > used) VARC_Seek(archive, sectionSize - used);
  for (u32 i = 0; i < MAP_PROPS; i++) {
    MapProp *prop = &manager->props[i];
    if (i >= count) {
      // The hidden flag outlives a reload. Slots that do get a record keep theirs as well, since
      // nothing below writes it.
      const s32 hidden = prop->hidden;
      ClearSlot(prop);
      prop->hidden = hidden;
      continue;
    }
    const u8 *r = records + i * MAP_PROP_RECORD_SIZE;
    const u32 modelID = Read32(r);
    prop->modelID = (s32)modelID;
    // The record's rotation is stored but not applied: MapPropManager_Render2 uses it only when
    // this is 1, which MapPropManager_LoadOne sets.
    prop->hasRotation = 0;
    prop->position = {(FX_fx32)Read32(r + 4), (FX_fx32)Read32(r + 8), (FX_fx32)Read32(r + 12)};
    prop->rotation = {(FX_fx32)Read32(r + 16), (FX_fx32)Read32(r + 20), (FX_fx32)Read32(r + 24)};
    prop->scale = {(FX_fx32)Read32(r + 28), (FX_fx32)Read32(r + 32), (FX_fx32)Read32(r + 36)};
    prop->loaded = InitModel(prop, areaData, modelID) ? 1 : 0;
    // The slot stays free for MapPropManager_LoadOne, and the other records are still loaded.
    if (!prop->loaded) {
      prop->model = nullptr;
      continue;
    }
    // The fallback model is in use, so the id must follow it. Otherwise the material and shape
    // pairs and the animations would be looked up for a different model.
    if (!AreaDataManager_HasMapPropModelFile(areaData, modelID)) prop->modelID = 0;
    if (animationManager)
      MapPropAnimationManager_AddAllAnimationsToRenderObj((u32)prop->modelID, &prop->renderObj, animationManager);
  }
  if (records) Heap_FreeExplicit(HEAP_FIELD_MAP, records);
}

// Takes the lowest slot with nothing loaded and returns its index, or MAP_PROPS when there is no
// free slot or no model. Callers must test for that before using it as an index. A null rotation
// means unrotated; position must be valid.
u8 MapPropManager_LoadOne(MapPropManager *manager, AreaDataManager *areaData, u32 modelID, const VEC_Vec *position,
                          const VEC_Vec *rotation, MapPropAnimationManager *animationManager) {
  for (u32 i = 0; i < MAP_PROPS; i++) {
    MapProp *prop = &manager->props[i];
    if (prop->loaded) continue;
    prop->position = *position;
    prop->hasRotation = rotation ? 1 : 0;
    prop->rotation = rotation ? *rotation : VEC_Vec{0, 0, 0};
    prop->scale = sMapPropDefaultScale;
    prop->modelID = (s32)modelID;
    if (!InitModel(prop, areaData, modelID)) {
      ErrorHandling_AssertFail();
      // The fields were filled in before the model was tried, so they are wiped again on failure.
      ClearSlot(prop);
      return MAP_PROPS;
    }
    prop->loaded = 1;
    if (animationManager) MapPropAnimationManager_AddAnimationToRenderObj(modelID, 0, 0, &prop->renderObj, animationManager);
    return (u8)i;
  }
  ErrorHandling_AssertFail();
  return MAP_PROPS;
}

// An index past the slots finds none rather than memory behind them.
MapProp *MapPropManager_GetLoadedProp(MapPropManager *manager, u32 index) {
  return (u8)index < MAP_PROPS ? &manager->props[(u8)index] : nullptr;
}

// Unlike MapPropManager_GetLoadedProp, this also refuses a slot whose prop is not loaded, and
// asserts on failure, so callers use it where the prop is expected to exist.
MapProp *MapPropManager_GetLoadedPropSafely(MapPropManager *manager, u32 index) {
  if (index >= MAP_PROPS || !manager->props[index].loaded) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  return &manager->props[index];
}

// The lowest matching slot wins when several props share a model. A prop from MapPropManager_Load
// that fell back to model 0 is found under 0, not under its record's id.
MapProp *MapPropManager_FindLoadedPropByModelID(MapPropManager *manager, u32 modelID) {
  for (MapProp &prop : manager->props)
    if ((u32)prop.modelID == modelID) return &prop;
  return nullptr;
}

const VEC_Vec *MapProp_GetPosition(const MapProp *prop) { return &prop->position; }
void MapProp_SetPosition(MapProp *prop, const VEC_Vec *position) { prop->position = *position; }
VEC_Vec *MapProp_GetRotation(MapProp *prop) { return &prop->rotation; }
void MapProp_SetHidden(MapProp *prop, BOOL hidden) { prop->hidden = hidden; }
u32 MapProp_GetModelID(const MapProp *prop) { return (u32)prop->modelID; }
QVS_G3dRenderObj *MapProp_GetRenderObj(MapProp *prop) { return &prop->renderObj; }
G3dModel *MapProp_GetModel(MapProp *prop) { return prop->model; }

// Draws the props of one map placed at mapOrigin. The rotation is the identity for each prop,
// whatever the slot holds.
void MapPropManager_Render(const VEC_Vec *mapOrigin, AreaDataManager *areaData, BOOL outdoorsLighting,
                           ModelAttributes *modelAttributes, MapPropManager *manager) {
  MTX_Mtx33 rotation;
  MTX_Identity33(&rotation);
  for (MapProp &prop : manager->props) {
    if (!Visible(&prop)) continue;
    // Slot positions are relative to the map on x and z; the height is used as it stands.
    const VEC_Vec position = {prop.position.x + mapOrigin->x, prop.position.y, prop.position.z + mapOrigin->z};
    // Tests the same position, rotation and scale that Draw receives. Props out of view skip the
    // lighting work too.
    if (!GFXBoxTest_IsModelInView(prop.model, &position, &rotation, &prop.scale)) continue;
    if (outdoorsLighting) ModelAttributes_ApplyToModel(modelAttributes, prop.model, MATERIAL_SHAPE_MASK);
    Draw(&prop, areaData, &position, &rotation, &prop.scale);
  }
}

// Draws the slots at their stored positions, with no map origin, view test or lighting, and
// applies the rotation of props that have one.
void MapPropManager_Render2(MapPropManager *manager, AreaDataManager *areaData) {
  for (MapProp &prop : manager->props) {
    if (!Visible(&prop)) continue;
    MTX_Mtx33 rotation;
    if (prop.hasRotation == 1) MTX_Rot33Vec(&rotation, prop.rotation.x, prop.rotation.y, prop.rotation.z);
    else MTX_Identity33(&rotation);
    Draw(&prop, areaData, &prop.position, &rotation, &prop.scale);
  }
}

// Zeroed counts make a table that was not loaded answer lookups with no pairs, so props draw
// through their render objects, and the null arrays let it be freed as it is.
MapPropMaterialShape *MapPropMaterialShape_Alloc(void) {
  auto *table = (MapPropMaterialShape *)Heap_Alloc(HEAP_FIELD_MAP, sizeof(MapPropMaterialShape));
  if (!table) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  std::memset(table, 0, sizeof(*table));
  return table;
}

// The file holds two 16-bit counts, then the locators, then the pairs, at 4 bytes an entry. Counts
// of 3 and 5 therefore need 4 + 4 * 8 = 36 bytes. Expects a table fresh from
// MapPropMaterialShape_Alloc, since arrays already in it would be overwritten without being freed.
void MapPropMaterialShape_Load(const char *path, MapPropMaterialShape *table) {
  if (!table) return;
  FS_File file;
  FS_InitFile(&file);
  if (!FS_OpenFile(&file, path)) {
    ErrorHandling_AssertFail();
    return;
  }
  u16 counts[2] = {0, 0};
  const u32 length = FS_GetLength(&file);
  bool ok = FS_ReadFile(&file, counts, 4) == 4;
  // Both arrays must lie in the file: one that doesn't hold them loads none.
  ok = ok && 4 + 4 * ((u32)counts[0] + counts[1]) <= length;
  u32 locatorBytes = 4 * (u32)counts[0], pairBytes = 4 * (u32)counts[1];
  if (ok) {
    // An empty array still gets 4 bytes, so that a null pointer here can only mean a failed
    // allocation.
    table->locators = (MapPropMaterialShapeLocator *)Heap_Alloc(HEAP_FIELD_MAP, locatorBytes ? locatorBytes : 4);
    table->pairs = (MapPropMaterialShapePair *)Heap_Alloc(HEAP_FIELD_MAP, pairBytes ? pairBytes : 4);
    ok = table->locators && table->pairs && FS_ReadFile(&file, table->locators, (s32)locatorBytes) == (s32)locatorBytes &&
         FS_ReadFile(&file, table->pairs, (s32)pairBytes) == (s32)pairBytes;
  }
  FS_CloseFile(&file);
  if (!ok) {
    ErrorHandling_AssertFail();
    // One array may exist without the other. The pointers are nulled afterwards so that
    // MapPropMaterialShape_Free does not release them twice.
    if (table->locators) Heap_Free(table->locators);
    if (table->pairs) Heap_Free(table->pairs);
    table->locators = nullptr, table->pairs = nullptr;
    return;
  }
  // The counts are set last, once both arrays are read. After a failure they stay 0, and no lookup
  // reaches the null arrays.
  table->locatorCount = counts[0];
  table->pairCount = counts[1];
}

// The arrays go before the table, which holds the only pointers to them.
void MapPropMaterialShape_Free(MapPropMaterialShape *table) {
  if (!table) return;
  if (table->pairs) Heap_Free(table->pairs);
  if (table->locators) Heap_Free(table->locators);
  Heap_Free(table);
}

// Both outputs are always written: a missing table or an id past the locators gives 0 and 0, which
// PairsOf turns into drawing through the render object.
void MapProp_GetMaterialShapeIDsLocator(u32 modelID, const MapPropMaterialShape *table, u16 *outCount,
                                        u16 *outFirst) {
  *outCount = 0;
  *outFirst = 0;
  if (!table || modelID >= table->locatorCount) return;
  *outCount = table->locators[modelID].count;
  *outFirst = table->locators[modelID].first;
}

void MapProp_GetMaterialShapeIDsCount(u32 modelID, const MapPropMaterialShape *table, u16 *outCount) {
  u16 first = 0;
  MapProp_GetMaterialShapeIDsLocator(modelID, table, outCount, &first);
}

// Does no range check, so the index must be below pairCount. Draw keeps to that because PairsOf
// has tested the model's whole run beforehand.
const MapPropMaterialShapePair *MapPropMaterialShape_GetMaterialShapeIDsAt(u32 index,
                                                                           const MapPropMaterialShape *table) {
  return &table->pairs[index];
}

} // namespace QZ_NS
