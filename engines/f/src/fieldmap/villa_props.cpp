// The owned furniture in the field's run-time prop manager: the visited
// secret base's goods, centred on their tiles; the villa's bought items
// placed when its features start, their solid entries answering the
// collision query and the interaction.
#include "f/villa_props.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/dynamic_map_features.h"
#include "f/field_system.h"
#include "f/friend_lists.h"
#include "f/heap.h"
#include "f/area_data.h"
#include "f/map_prop.h"
#include "f/underground_goods.h"
#include "f/misc_save_block.h"
#include "f/script.h"
#include "f/services.h"
#include "f/system_flags.h"
#include "f/underground.h"
#include "f/vars_flags.h"

namespace QZ_NS {

// Loads furniture models into the field's prop manager and answers which tiles the villa's pieces
// occupy. Secret base goods are read from the base's slots, while the villa's come from one table
// filtered by the ownership flags in the save. Villa_DynamicMapFeaturesInit hangs a record of the
// loaded pieces on the field map work, and Villa_DynamicMapFeaturesFree takes it off again. The
// collision and script queries use the table and the flags, not that record, so their answer does
// not depend on which models were loaded.
QZ_MACHDATA static VillaFurniture sVillaFurnitures[VILLA_FURNITURE_ENTRIES];
QZ_ASSET(QZ_GAME_CODE, "villa_props_sVillaFurnitures", sVillaFurnitures, "u16*2,s32*3,s16*4")
QZ_MACHDATA static u32 sVillaFurnitureModelIDs[VILLA_FURNITURE_ITEMS];
QZ_ASSET(QZ_GAME_CODE, "villa_props_sVillaFurnitureModelIDs", sVillaFurnitureModelIDs, "u32")
QZ_MACHDATA static u32 sVillaFurnitureScriptIDs[VILLA_FURNITURE_ITEMS];
QZ_ASSET(QZ_GAME_CODE, "villa_props_sVillaFurnitureScriptIDs", sVillaFurnitureScriptIDs, "u32")

namespace {

enum : u32 { VILLA_FEATURE = 10, OWNS_QUERY = 2, FACING_UP = 0 };

PersistedMapFeatures *Features(FieldSystem *fs) {
  return (PersistedMapFeatures *)MiscSaveBlock_GetPersistedMapFeatures(fs->saveData);
}

// Ids past the items are no furniture of the villa (the ROM's rows); the
// flag query would fail its check on them.
bool Owned(FieldSystem *fs, u32 furnitureID) {
  return furnitureID < VILLA_FURNITURE_ITEMS && FieldSystem_OwnsVillaFurniture(fs, furnitureID);
}

// Both ends of each range count: a piece from tile 3 to tile 5 covers 3, 4 and 5. A row that is
// not solid covers nothing, so it neither blocks nor offers a script.
bool Covers(FieldSystem *fs, const VillaFurniture &e, s32 x, s32 z) {
  return e.solid && Owned(fs, e.furnitureID) && e.firstTileX <= x && x <= e.lastTileX && e.firstTileZ <= z &&
         z <= e.lastTileZ;
}

// Returns null once the slots are used up. A slot counts as free until the caller sets inUse.
VillaFurnitureSlot *FreeSlot(VillaFurnitureRecord *r) {
  for (VillaFurnitureSlot &s : r->slots)
    if (!s.inUse) return &s;
  return nullptr;
}

} // namespace

void SecretBase_PlaceGoods(FieldSystem *fieldSystem, const SecretBase *base, u32 baseX, u32 baseZ) {
  auto *props = (MapPropManager *)fieldSystem->mapPropMan;
  auto *area = (AreaDataManager *)fieldSystem->areaDataMan;
  if (!base || !props || !area) return;
  for (u32 i = 0; i < UG_BASE_INDICES; i++) {
    const u32 goods = SecretBase_GetGoodIDAtIndex(base, i);
    // Goods id 0 marks an empty slot; the scan goes on because later slots may be filled.
    if (goods == 0) continue;
    if (goods >= SECRET_BASE_GOODS_KINDS) continue;  // past the goods: no size, no model
    const u32 x = SecretBase_GetGoodXCoordAtIndex(base, i), z = SecretBase_GetGoodZCoordAtIndex(base, i);
    const u32 width = Good_GetWidth(goods), depth = Good_GetDepth(goods);
    // A piece may end exactly at the base's edge but not reach past it.
    if (x + width > SECRET_BASE_TILES || z + depth > SECRET_BASE_TILES) continue;
    // The position is the middle of the footprint. In base column 0, a piece at x = 3 with width 2
    // gives 0x30000 + 0x10000 = 0x40000, the line between tiles 3 and 4.
    const VEC_Vec at = {(FX_fx32)(((baseX * SECRET_BASE_TILES + x) << 16) + width * 0x8000), 4096,
                        (FX_fx32)(((baseZ * SECRET_BASE_TILES + z) << 16) + depth * 0x8000)};
    MapPropManager_LoadOne(props, area, AreaDataManager_GetMapPropModelID(area, goods), &at, nullptr, nullptr);
  }
}

void SecretBase_LoadProps(FieldSystem *fieldSystem) {
  const SecretBase *base = FieldCommManager_GetCurrentOccupiedSecretBase();
  if (!base) return;
  SecretBase_PlaceGoods(fieldSystem, base, UndergroundMan_GetSecretBaseXCoordinate(),
                        UndergroundMan_GetSecretBaseZCoordinate());
}

BOOL FieldSystem_OwnsVillaFurniture(FieldSystem *fieldSystem, u32 furnitureID) {
  return SystemFlag_HandleOwnsVillaFurniture(SaveData_GetVarsFlags(fieldSystem->saveData), OWNS_QUERY, furnitureID);
}

void Villa_DynamicMapFeaturesInit(FieldSystem *fieldSystem) {
  auto *work = (FieldMapWork *)fieldSystem->fieldMapWork;
  if (!work || !fieldSystem->saveData) return;
  auto *r = (VillaFurnitureRecord *)Heap_Alloc(HEAP_FIELD_MAP, sizeof(VillaFurnitureRecord));
  if (!r) return;
  // Zeroing marks the slots as free, which FreeSlot depends on.
  std::memset(r, 0, sizeof *r);
  r->fieldSystem = fieldSystem;
  r->persistedBuffer = PersistedMapFeatures_GetBuffer(Features(fieldSystem), VILLA_FEATURE);
  // Attached before the prop manager is tested, so the free function releases the record even when
  // no model could be placed.
  work->villaFurniture = r;
  auto *props = (MapPropManager *)fieldSystem->mapPropMan;
  if (!props) return;
  const VEC_Vec noRotation = {0, 0, 0};
  for (u32 id = 0; id < VILLA_FURNITURE_ITEMS; id++) {
    if (!FieldSystem_OwnsVillaFurniture(fieldSystem, id)) continue;
    // One item can own several table rows, and each row takes its own slot and model.
    for (const VillaFurniture &e : sVillaFurnitures) {
      if (e.furnitureID != id) continue;
      VillaFurnitureSlot *slot = FreeSlot(r);
      // Leaves the row loop only; the items after this one still run but find no free slot either.
      if (!slot) break;
      slot->inUse = 1;
      slot->modelID = (s32)sVillaFurnitureModelIDs[id];
      slot->propIndex = MapPropManager_LoadOne(props, (AreaDataManager *)fieldSystem->areaDataMan, (u32)slot->modelID,
                                               &e.position, &noRotation, nullptr);
      slot->prop = MapPropManager_FindLoadedPropByModelID(props, (u32)slot->modelID);
    }
  }
}

void Villa_DynamicMapFeaturesFree(FieldSystem *fieldSystem) {
  auto *work = (FieldMapWork *)fieldSystem->fieldMapWork;
  if (!work || !work->villaFurniture) return;
  Heap_Free(work->villaFurniture);
  // Cleared so that a second call finds nothing to release.
  work->villaFurniture = nullptr;
}

// *collides is written on both paths and matches the return value.
BOOL Villa_DynamicMapFeaturesCheckCollision(FieldSystem *fieldSystem, s32 x, s32 z, FX_fx32, BOOL *collides) {
  for (const VillaFurniture &e : sVillaFurnitures) {
    if (!Covers(fieldSystem, e, x, z)) continue;
    *collides = TRUE;
    return TRUE;
  }
  *collides = FALSE;
  return FALSE;
}

// Items whose script is the passed-over one start only facing up.
BOOL FieldSystem_TrySetVillaFurnitureScript(FieldSystem *fieldSystem, s32 tileX, s32 tileZ, s32 facing) {
  // The save is tested first because Features reads through it. Outside the villa the furniture
  // table must not answer for the same tile numbers.
  if (!fieldSystem->saveData || PersistedMapFeatures_GetID(Features(fieldSystem)) != VILLA_FEATURE) return FALSE;
  for (const VillaFurniture &e : sVillaFurnitures) {
    if (!Covers(fieldSystem, e, tileX, tileZ)) continue;
    // The index is in range because Covers has already refused ids past the items.
    const u32 script = sVillaFurnitureScriptIDs[e.furnitureID];
    // Moves on to the next row without giving up, so another piece covering the tile can still
    // supply its script.
    if (script == VILLA_PASSED_OVER_SCRIPT && facing != (s32)FACING_UP) continue;
    ScriptManager_Set(fieldSystem, (u16)script, nullptr);
    return TRUE;
  }
  return FALSE;
}

} // namespace QZ_NS
