// The shared forest's luminance table, the avenue's shop patches and sign
// entities, and the city state of the edition's city and forest areas.
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/field_palace_resort.h"

#include <cstdio>
#include <cstring>

#include "m2/arc.h"
#include "m2/colosseum_battle.h"
#include "m2/dide_dovuvi.h"
#include "m2/event_data.h"
#include "m2/event_work.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/land_data_patch.h"
#include "m2/resort.h"
#include "m2/zone_data.h"

namespace QZ_NS {

namespace {

// Three separate helpers share this code. The first picks one luminance table when it is created,
// by zone, event flag, area owner and season, and keeps it until it is freed. The second merges
// shop patches into map chunks and moves the shop signs; both jobs load the layout and shop data
// for the length of the call and look up each plot's resident, so the setup call must come first.
// The third holds a city state pointer it does not own.
enum : u32 {
  OWNER_CLASS_SAME = 2,
  OWNER_CLASS_OTHER = 1,
  NO_MEMBER = 0xFFFFFFFF,
  LUMINANCE_AREA_KEY = 0,
  LUMINANCE_SEASON_KEY = 1,
  LUMINANCE_TABLE_AT = 4,
  LAYOUT_X = 1,
  LAYOUT_Z = 2,
  LAYOUT_SIGN = 3,
  NO_ZONE = 0xFFFF,
};

// Ties a zone to the event flag whose state picks between its two luminance files.
struct TessariWorldZone {
  u16 zone;
  u16 flag;
};

}  // namespace

QZ_MACHDATA static TessariWorldZone TESSARI_WORLD_ZONES[TESSARI_WORLD_ZONE_ROWS];
QZ_ASSET(QZ_GAME_CODE, "field_palace_resort_TESSARI_WORLD_ZONES", TESSARI_WORLD_ZONES, "u16*2")

// ---------------------------------------------------------------- luminance

FieldPalaceSys *FieldPalaceSys_Create(HeapID heap, GameSystem *system, Field *field, u32 zone) {
  auto *palace = (FieldPalaceSys *)QJL_HeapAlloc(heap, sizeof(FieldPalaceSys), TRUE);
  palace->system = system;
  palace->field = field;
  // Needs system to be set already. It may return without loading, which leaves luminance null.
  FieldPalaceSys_InitPostFX(palace, zone, heap);
  return palace;
}

void FieldPalaceSys_Free(FieldPalaceSys *palace) {
  if (!palace) return;
  if (palace->luminance) QJL_HeapFree(palace->luminance);
  QJL_HeapFree(palace);
}

const u8 *FieldPalaceSys_GetLuminanceTable(FieldPalaceSys *palace) { return palace ? palace->luminance : nullptr; }

// Returns 0 only for a listed zone whose flag is clear; zones outside the table count as set.
u32 FieldPalaceSys_CheckEventFlag(GameData *gd, u32 zone) {
  if (!GetZoneIsTessariAny(zone)) return 1;
  for (const TessariWorldZone &row : TESSARI_WORLD_ZONES)
    if (row.zone == zone) return EventWork_FlagGet(GameData_GetEventWork(gd), row.flag) ? 1 : 0;
  return 1;
}

void FieldPalaceSys_InitPostFX(FieldPalaceSys *palace, u32 zone, HeapID heap) {
  if (!GetZoneIsTessariAny(zone)) return;
  GameCommSys *comm = GSYS_GetGameCommSystem(palace->system);
  if (!comm) return;
  const u32 flag = FieldPalaceSys_CheckEventFlag(GSYS_GetGameData(palace->system), zone);
  u32 member = NO_MEMBER;
  switch (Intrude_GetAreaOwnerVersionClass()) {
  // The flag is 0 or 1, so this class uses members 0 and 1 and the other class members 2 and 3.
  case OWNER_CLASS_SAME: member = flag; break;
  case OWNER_CLASS_OTHER: member = 2 + flag; break;
  default: return;
  }
  FieldPalaceSys_LoadLuminanceTable(palace, member, zone, getSeasonFromPlayerData(comm), heap);
}

// A file without its default record gives no table.
void FieldPalaceSys_LoadLuminanceTable(FieldPalaceSys *palace, u32 member, u32 zone, u32 season, HeapID heap) {
  u32 length = 0;
  auto *file = (u8 *)QJL_ArcSysReadHeapNewLZGetLen(PALACE_LUMINANCE_ARCHIVE, member, FALSE,
                                                   (HeapID)(heap | HEAPID_TAIL), &length);
  if (!file) return;
  // Integer division drops an incomplete record at the end of the file.
  const u32 records = length / PALACE_LUMINANCE_RECORD_SIZE;
  if (records == 0) {
    std::fprintf(stderr, "qzport: luminance file %u: %u bytes, no record; no table\n", member, length);
    QJL_HeapFree(file);
    return;
  }
  // Four area ids share one key: ids 2 to 5 give 1, ids 6 to 9 give 2. The signed subtraction
  // keeps ids 0 and 1 at key 1 instead of wrapping to a huge number.
  const u8 area = (u8)(((s32)ZoneData_GetAreaID(zone) - 2) / 4 + 1);
  u32 chosen = 0;
  // Record 0 is the default and is not tested. The first later record that fits ends the search,
  // so more specific records have to stand before general ones in the file.
  for (u32 i = 1; i < records && !chosen; i++) {
    const u8 *r = file + i * PALACE_LUMINANCE_RECORD_SIZE;
    const bool areaFits = r[LUMINANCE_AREA_KEY] == area || r[LUMINANCE_AREA_KEY] == PALACE_KEY_ANY;
    const bool seasonFits = r[LUMINANCE_SEASON_KEY] == season || r[LUMINANCE_SEASON_KEY] == PALACE_KEY_ANY;
    // Both keys must fit the same record; PALACE_KEY_ANY fits whatever is asked for.
    if (areaFits && seasonFits) chosen = i;
  }
  // This copy belongs to palace and goes with it in FieldPalaceSys_Free; the file itself is
  // released below.
  palace->luminance = (u8 *)QJL_HeapAlloc(heap, PALACE_LUMINANCE_SIZE, FALSE);
  std::memcpy(palace->luminance, file + chosen * PALACE_LUMINANCE_RECORD_SIZE + LUMINANCE_TABLE_AT,
              PALACE_LUMINANCE_SIZE);
  QJL_HeapFree(file);
}

// ---------------------------------------------------------------- the avenue

ResortMapCreate *ResortMapCreate_Create(HeapID heap) {
  auto *map = (ResortMapCreate *)QJL_HeapAlloc(heap, sizeof(ResortMapCreate), TRUE);
  map->heapId = heap;
  // Marks the map as not set up, which makes ResortMapCreate_PatchChunk leave chunks alone.
  map->zone = NO_ZONE;
  return map;
}

void ResortMapCreate_Free(ResortMapCreate *map) {
  if (map) QJL_HeapFree(map);
}

void ResortMapCreate_Setup(ResortMapCreate *map, u32 zone, DideDovuviInfo *info, DideDovuviOccupants *occupants) {
  if (!map) return;
  map->zone = (u16)zone;
  // Both pointers are borrowed and must outlive their use here; ResortMapCreate_Free releases only
  // the map.
  map->info = info;
  map->occupants = occupants;
}

namespace {

// The plot's resident, or none for an empty plot.
DideDovuviPerson *Resident(ResortMapCreate *map, u32 plot) {
  DideDovuviPerson *person = map->occupants ? DideDovuviOccupants_GetPerson(map->occupants, plot) : nullptr;
  return person && !DideDovuviPerson_IsEmpty(person) ? person : nullptr;
}

// Even and odd plots read different parameters of the same shop, so plot 4 and plot 5 can get
// different patches for equal residents.
u32 PatchParam(const ResortShopData *shops, DideDovuviPerson *person, u32 plot) {
  return ResortShopData_GetShopParam(ResortShopData_GetPersonShop(shops, person),
                                     plot % 2 == 0 ? RESORT_PATCH_PARAM_EVEN : RESORT_PATCH_PARAM_ODD);
}

}  // namespace

u32 ResortMapCreate_PatchChunk(ResortMapCreate *map, void *heightMap, FieldPropSystem *props, FieldChunk *chunk,
                               u32 propCount, u32 chunkIndex, HeapID heap) {
  // The count comes back unchanged when there is nothing to patch, so the caller can always carry
  // on with the returned value.
  if (!map || map->zone == NO_ZONE || !IsZoneDideDovuvi(map->zone)) return propCount;
  return ResortMapCreate_PatchShops(map, heightMap, props, chunk, propCount, chunkIndex, heap);
}

u32 ResortMapCreate_PatchShops(ResortMapCreate *map, void *heightMap, FieldPropSystem *props, FieldChunk *chunk,
                               u32 propCount, u32 chunkIndex, HeapID heap) {
  ResortBinary *layout = ResortBinary_Load(RESORT_LAYOUT_MEMBER, RESORT_LAYOUT_COLUMNS, heap);
  ResortShopData *shops = ResortShopData_Load(heap);
  for (u32 plot = 0; plot < RESORT_PLOTS; plot++) {
    const u32 x = ResortBinary_Get(layout, plot, LAYOUT_X);
    const u32 z = ResortBinary_Get(layout, plot, LAYOUT_Z);
    const bool firstRowHere = chunkIndex == z / RESORT_CHUNK_TILES;
    // A shop can straddle two chunks, so the chunk holding its far edge is tested too. If the shop
    // ends exactly on the border this also picks the next chunk, where the row count below works
    // out as 0.
    const bool lastRowsHere = chunkIndex == (z + RESORT_SHOP_TILES_Z) / RESORT_CHUNK_TILES;
    if (!firstRowHere && !lastRowsHere) continue;
    DideDovuviPerson *person = Resident(map, plot);
    if (!person) continue;
    LandDataPatch *patch = ReadLandDataPatchA154Data(PatchParam(shops, person, plot), heap);
    if (!patch) continue;
    const u32 zl = z % RESORT_CHUNK_TILES;
    const u32 xl = x % RESORT_CHUNK_TILES;
    if (heightMap) {
      if (firstRowHere) {
        // Only the rows up to the chunk's end go here. If chunks had 32 tiles and shops were 8
        // deep, zl = 28 would leave 4 rows for this chunk.
        const u32 rows = zl > RESORT_CHUNK_TILES - RESORT_SHOP_TILES_Z ? RESORT_CHUNK_TILES - zl : RESORT_SHOP_TILES_Z;
        LandDataPatch_OverwriteAttr(patch, heightMap, 0, 0, xl, zl, RESORT_SHOP_TILES_X, rows);
      } else {
        // Continues the same patch at the first row the earlier chunk did not take. With the same
        // sizes and zl = 28 it starts at patch row 4 and writes 28 - 24 = 4 rows from the top of
        // this chunk.
        LandDataPatch_OverwriteAttr(patch, heightMap, 0, RESORT_CHUNK_TILES - zl, xl, 0, RESORT_SHOP_TILES_X,
                                    zl - (RESORT_CHUNK_TILES - RESORT_SHOP_TILES_Z));
      }
    }
    // Buildings go in with the first row only; otherwise a shop that spans two chunks would get
    // them twice. They are added even without a height map.
    if (firstRowHere) propCount = LoadLandDataPatchBuildings(patch, props, chunk, propCount, xl, zl);
    FreeLandDataPatch(patch);
  }
  ResortShopData_Free(shops);
  ResortBinary_Free(layout);
  return propCount;
}

void ResortMapCreate_MoveShopEntities(ResortMapCreate *map, EventData *events) {
  if (!map || !events) return;
  const HeapID heap = (HeapID)map->heapId;
  ResortBinary *layout = ResortBinary_Load(RESORT_LAYOUT_MEMBER, RESORT_LAYOUT_COLUMNS, heap);
  ResortShopData *shops = ResortShopData_Load(heap);
  for (u32 plot = 0; plot < RESORT_PLOTS; plot++) {
    const u32 sign = ResortBinary_Get(layout, plot, LAYOUT_SIGN);
    DideDovuviPerson *person = Resident(map, plot);
    if (!person) {
      // An empty plot has no shop, so its sign is parked at the origin. A missing occupants list
      // does this to the sign of every plot.
      SetBGEntityLocation(events, sign, 0, 0, 0);
      continue;
    }
    s32 dx = 0, dz = 0;
    // Uses the same parameter as the terrain patch, which keeps the sign in step with the building
    // chosen for this plot.
    ResortLayout_GetShopOffset(PatchParam(shops, person, plot), &dx, &dz);
    SetBGEntityLocation(events, sign, (s32)ResortBinary_Get(layout, plot, LAYOUT_X) + dx, 0,
                        (s32)ResortBinary_Get(layout, plot, LAYOUT_Z) + dz);
  }
  ResortShopData_Free(shops);
  ResortBinary_Free(layout);
}

// ---------------------------------------------------------------- KZRT

FieldKZRT *FieldKZRT_Create(HeapID heap) { return (FieldKZRT *)QJL_HeapAlloc(heap, sizeof(FieldKZRT), TRUE); }

void FieldKZRT_Free(FieldKZRT *kzrt) {
  if (kzrt) QJL_HeapFree(kzrt);
}

void FieldKZRT_Clear(FieldKZRT *kzrt) {
  if (kzrt) *kzrt = FieldKZRT{};
}

void FieldKZRT_SetCityState(FieldKZRT *kzrt, u16 *cityState) {
  // Swaps the pointer alone; kind and flag keep what the setup gave them.
  if (kzrt) kzrt->cityState = cityState;
}

void FieldKZRT_Setup(FieldKZRT *kzrt, u16 *cityState, BOOL flag, HeapID) {
  if (!kzrt) return;
  FieldKZRT_Clear(kzrt);
  // Only the low byte of the second entry is kept: 0x0203 gives 3. It is read whatever flag says,
  // so kind survives even when the pointer below is dropped.
  kzrt->kind = cityState ? (u8)cityState[1] : 0;
  kzrt->flag = (u8)flag;
  // Borrowed, and kept only while flag is 0; with a nonzero flag later users see null.
  kzrt->cityState = flag == 0 ? cityState : nullptr;
}

void FieldKZRT_LoadResources(FieldKZRT *) {}
void FieldKZRT_FreeResources(FieldKZRT *) {}

}  // namespace QZ_NS
