// The lens flare played once in front of the camera when the player comes
// out into the open in clear weather: chosen at the map change, loaded
// with the new field's map and played when the screen has come in.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct GameSystem;
struct GameData;
struct FieldExpObj;
struct FieldCamera;
struct QJL_G3DCamera;

// LENS_FLARE_NO_FOG has the same value as FOG_NONE in the fog header; the two must stay equal for
// a fog index to mean the same in both places.
enum : u32 {
  LENS_FLARE_NONE = 8,
  LENS_FLARE_SCENE_SLOT = 3,
  LENS_FLARE_ENTRY_SIZE = 28,
  LENS_FLARE_SETS = 10,
  LENS_FLARE_SET_PLACES = 4,
  LENS_FLARE_RESOURCES = 5,
  LENS_FLARE_ANIMATIONS = 4,
  LENS_FLARE_MIN_HEAP_FREE = 15000,
  LENS_FLARE_ENTRY_LIMIT = 67,
  LENS_FLARE_NO_FOG = 0x0FFFFFFF,
};

struct FieldLensFlareData {
  u32 length;
  u8 *content;  // 28-byte entries
};

// The data struct lies inside this one by value, so only its content is a separate buffer;
// FieldLensFlareData_Create therefore fills a struct it is given.
struct FieldLensFlare {
  FieldExpObj *expObj;
  s32 running;
  s32 greenLight;
  s32 loaded;
  s32 state;
  FieldLensFlareData data;
  GameSystem *system;
  u16 lensFlareId;
  GameData *gd;
};

FieldLensFlareData *FieldLensFlareData_Create(FieldLensFlareData *data, HeapID heap);
void FieldLensFlareData_Free(FieldLensFlareData *data);
const u8 *FieldLensFlareData_GetEntry(const FieldLensFlareData *data, u32 i);
// Entries are LENS_FLARE_ENTRY_SIZE bytes each, so 280 bytes hold 10 of them.
u32 FieldLensFlareData_BytesToEntryCount(u32 length);
// The lookups chain: entry, season and day part give a set, set and place give a flare id, and id
// and n give the member to load.
u32 FieldLensFlare_GetEffectSetID(const FieldLensFlareData *data, u32 entry, u32 season, u32 dayPart);
u32 FieldLensFlareData_GetEffectSetSize(const FieldLensFlareData *data, u32 set);
u32 FieldLensFlareData_GetLensFlareID(const FieldLensFlareData *data, u32 set, u32 place);
s32 FieldLensFlareData_GetResDatID(const FieldLensFlareData *data, u32 id, u32 n);
u32 FieldLensFlareData_GetIdxForZoneTransit(const FieldLensFlareData *data, u32 destZone, u32 leftZone);
// Needed because FieldLensFlare_Create receives a day period while the set lookup wants a day
// part.
u32 FieldLensFlare_GetSubIndexForDayPeriod(u32 dayPeriod);

BOOL FieldLensFlare_IsApplicable(GameData *gd, u32 zone);
void FieldLensFlare_DecideForZoneTransit(FieldLensFlare *flare, u32 destZone, u32 currentZone, u32 fogIndex);
FieldLensFlare *FieldLensFlare_Create(GameSystem *system, GameData *gd, FieldExpObj *objects, u32 season,
                                      u32 dayPeriod, HeapID heap);
void FieldLensFlare_Load(FieldExpObj *objects, const FieldLensFlareData *data, u32 id);
// Asking for the flare and letting it play are two calls, so it can be made ready before the
// screen has come in.
void FieldLensFlare_RequestStart(FieldLensFlare *flare);
void FieldLensFlare_GreenlightStart(FieldLensFlare *flare);
void FieldLensFlare_Cancel(FieldLensFlare *flare);
void FieldLensFlare_Update(FieldLensFlare *flare, FieldCamera *camera);
void FieldLensFlare_CalcPos(FieldLensFlare *flare, QJL_G3DCamera *camera);
void FieldLensFlare_Free(FieldLensFlare *flare);

}  // namespace QZ_NS
