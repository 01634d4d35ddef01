// The lens flare: the zone transit table (which pairs of zones get one
// and which effect set plays per season and day part), the choice made
// at the map change, and the one-shot play in front of the camera.
#include "m2/field_lens_flare.h"

#include "base/machine_mem.h"
#include "fx/fx_vec.h"
#include "host/asset.h"
#include "m2/arc.h"
#include "m2/field_camera.h"
#include "m2/field_exp_obj.h"
#include "m2/g3d_camera.h"
#include "m2/g3d_mgr.h"
#include "m2/game_data.h"
#include "m2/main.h"
#include "m2/weather.h"
#include "m2/zone_data.h"

namespace QZ_NS {

namespace {

// Decides at a map change whether a flare belongs to the move between two zones, and plays it on
// the new map. FieldLensFlare_DecideForZoneTransit stores a table entry in the game data;
// FieldLensFlare_Create later reads it, picks a flare at random from the matching set and loads it
// hidden. A play then needs FieldLensFlare_RequestStart, followed by
// FieldLensFlare_GreenlightStart, with FieldLensFlare_Update called repeatedly to move through its
// states. An entry index equal to the entry count stands for no flare throughout.
enum : u32 {
  LENS_FLARE_TABLE_ARC = 241,
  LENS_FLARE_MODEL_ARC = 232,
  LENS_FLARE_DISTANCE = 0x3C000,
  LENS_FLARE_SEASONS = 4,
  LENS_FLARE_DAY_PARTS = 3,
};

// One flare's archive members, with -1 where it has none. The pad brings the row to the six s16
// values of the asset's layout.
struct LensFlareResRow {
  s16 res[LENS_FLARE_RESOURCES];
  s16 pad;
};

}  // namespace

// A set with fewer flares than places is ended by LENS_FLARE_NONE.
QZ_MACHDATA static u16 LENS_FLARE_IDS[LENS_FLARE_SETS][LENS_FLARE_SET_PLACES];
QZ_ASSET(QZ_GAME_CODE, "field_lens_flare_LENS_FLARE_IDS", LENS_FLARE_IDS, "u16*4")
QZ_MACHDATA static LensFlareResRow LENS_FLARE_RESOURCE_IDS[LENS_FLARE_NONE];
QZ_ASSET(QZ_GAME_CODE, "field_lens_flare_LENS_FLARE_RESOURCE_IDS", LENS_FLARE_RESOURCE_IDS, "s16*6")

static s16 ReadS16(const u8 *p) { return (s16)(p[0] | (p[1] << 8)); }

FieldLensFlareData *FieldLensFlareData_Create(FieldLensFlareData *data, HeapID heap) {
  u32 length = 0;
  data->content = (u8 *)QJL_ArcSysReadHeapNewLZGetLen(LENS_FLARE_TABLE_ARC, 0, FALSE, heap, &length);
  // With no content the length is forced to 0, so the entry count is 0 too and searches end at
  // once.
  data->length = data->content ? length : 0;
  return data;
}

void FieldLensFlareData_Free(FieldLensFlareData *data) {
  if (data->content) QJL_HeapFree(data->content);
  *data = FieldLensFlareData{};
}

// Whole entries only: a partial one at the end is dropped by the division.
u32 FieldLensFlareData_BytesToEntryCount(u32 length) { return length / LENS_FLARE_ENTRY_SIZE; }

const u8 *FieldLensFlareData_GetEntry(const FieldLensFlareData *data, u32 i) {
  if (!data->content || i >= FieldLensFlareData_BytesToEntryCount(data->length)) return nullptr;
  return data->content + i * LENS_FLARE_ENTRY_SIZE;
}

// A set number past the table, or an entry the file does not hold, reads
// as set 0xFFFF: a set of no places.
u32 FieldLensFlare_GetEffectSetID(const FieldLensFlareData *data, u32 entry, u32 season, u32 dayPart) {
  const u8 *e = FieldLensFlareData_GetEntry(data, entry);
  if (!e || season >= LENS_FLARE_SEASONS || dayPart >= LENS_FLARE_DAY_PARTS) return 0xFFFF;
  // An entry starts with the two zone ids, 4 bytes, followed by 12 set numbers ordered by season
  // and then day part. Season 2 with part 1 is index 7, at byte 18. The cast keeps the 0xFFFF
  // marker from turning negative.
  return (u16)ReadS16(e + 4 + 2 * (season * LENS_FLARE_DAY_PARTS + dayPart));
}

u32 FieldLensFlareData_GetEffectSetSize(const FieldLensFlareData *, u32 set) {
  if (set >= LENS_FLARE_SETS) return 0;
  u32 n = 0;
  while (n < LENS_FLARE_SET_PLACES && LENS_FLARE_IDS[set][n] != LENS_FLARE_NONE) n++;
  return n;
}

u32 FieldLensFlareData_GetLensFlareID(const FieldLensFlareData *, u32 set, u32 place) {
  if (set >= LENS_FLARE_SETS || place >= LENS_FLARE_SET_PLACES) return LENS_FLARE_NONE;
  const u32 id = LENS_FLARE_IDS[set][place];
  // Any stored value at or above LENS_FLARE_NONE becomes LENS_FLARE_NONE, so callers need only one
  // comparison before indexing the resource table.
  return id < LENS_FLARE_NONE ? id : (u32)LENS_FLARE_NONE;
}

s32 FieldLensFlareData_GetResDatID(const FieldLensFlareData *, u32 id, u32 n) {
  // Out-of-range requests give the same -1 as an empty place in the table, and FieldLensFlare_Load
  // skips both alike.
  if (id >= LENS_FLARE_NONE || n >= LENS_FLARE_RESOURCES) return -1;
  return LENS_FLARE_RESOURCE_IDS[id].res[n];
}

u32 FieldLensFlareData_GetIdxForZoneTransit(const FieldLensFlareData *data, u32 destZone, u32 leftZone) {
  // Zones are compared as 16-bit values in a fixed direction, destination first, so the way back
  // needs its own entry. The first match wins; without one the count itself is returned.
  const u32 count = FieldLensFlareData_BytesToEntryCount(data->length);
  for (u32 i = 0; i < count; i++) {
    const u8 *e = FieldLensFlareData_GetEntry(data, i);
    if ((u16)ReadS16(e) == (u16)destZone && (u16)ReadS16(e + 2) == (u16)leftZone) return i;
  }
  return count;
}

// Folds the day periods into the three columns of an entry: 2 gives 1, 3 and 4 give 2, and the
// rest, unknown values included, give 0.
u32 FieldLensFlare_GetSubIndexForDayPeriod(u32 dayPeriod) {
  switch (dayPeriod) {
    case 2:
      return 1;
    case 3:
    case 4:
      return 2;
    default:
      return 0;
  }
}

// The zone's fly-from flag stands in for being under open sky.
BOOL FieldLensFlare_IsApplicable(GameData *, u32 zone) { return GetZoneFlagsEnableFlyFrom(zone) ? TRUE : FALSE; }

void FieldLensFlare_DecideForZoneTransit(FieldLensFlare *flare, u32 destZone, u32 currentZone, u32 fogIndex) {
  if (!flare) return;
  const u8 weather = GetWeatherAll(flare->system, destZone);
  const BOOL openAir = FieldLensFlare_IsApplicable(flare->gd, destZone);
  u32 entry = FieldLensFlareData_GetIdxForZoneTransit(&flare->data, destZone, currentZone);
  // Weather, fog or a closed zone overrides a match. The value stored is one past the last entry,
  // which FieldLensFlareData_GetEntry refuses, so the next FieldLensFlare_Create ends up without a
  // flare. It is written in every case, which replaces the choice of the previous move.
  if (weather != 0 || fogIndex != LENS_FLARE_NO_FOG || !openAir)
    entry = FieldLensFlareData_BytesToEntryCount(flare->data.length);
  GameData_SetLensFlareEntry(flare->gd, entry);
}

FieldLensFlare *FieldLensFlare_Create(GameSystem *system, GameData *gd, FieldExpObj *objects, u32 season,
                                      u32 dayPeriod, HeapID heap) {
  auto *flare = (FieldLensFlare *)QJL_HeapAlloc(heap, sizeof(FieldLensFlare), TRUE);
  if (!flare) return nullptr;
  FieldLensFlareData_Create(&flare->data, heap);
  flare->expObj = objects;
  flare->system = system;
  flare->gd = gd;
  // Set before the heap test so that the early return still hands out a valid object: update and
  // free see no flare and leave the scene slot alone.
  flare->lensFlareId = LENS_FLARE_NONE;
  if (QJL_HeapGetFreeSize(heap) < LENS_FLARE_MIN_HEAP_FREE) return flare;

  const u32 entry = GameData_GetLensFlareEntry(gd);
  u32 id = LENS_FLARE_NONE;
  if (entry < LENS_FLARE_ENTRY_LIMIT) {
    const u32 set = FieldLensFlare_GetEffectSetID(&flare->data, entry, season,
                                                  FieldLensFlare_GetSubIndexForDayPeriod(dayPeriod));
    const u32 n = FieldLensFlareData_GetEffectSetSize(&flare->data, set);
    // An empty set skips the random pick, so the generator is not asked for a number out of 0.
    if (n) id = FieldLensFlareData_GetLensFlareID(&flare->data, set, QJL_RandomLC(n));
  }
  flare->lensFlareId = (u16)id;
  if (id != LENS_FLARE_NONE) {
    FieldLensFlare_Load(objects, &flare->data, id);
    flare->loaded = 1;
  }
  return flare;
}

void FieldLensFlare_Load(FieldExpObj *objects, const FieldLensFlareData *data, u32 id) {
  QJL_G3DSceneRes res[LENS_FLARE_RESOURCES] = {};
  u16 count = 0;
  for (u32 n = 0; n < LENS_FLARE_RESOURCES; n++) {
    const s32 member = FieldLensFlareData_GetResDatID(data, id, n);
    // Present members are packed together. Members 10, 11, -1, 12, -1 fill places 0 to 2, and the
    // animation list then names places 1 and 2. Place 0 is left to the model, so the model has to
    // come first in the row.
    if (member == -1) continue;
    res[count].arcId = LENS_FLARE_MODEL_ARC;
    res[count].dataId = (u16)member;
    res[count].kind = G3D_SCENE_RES_ARCSYS;
    count++;
  }
  if (!count) return;
  QJL_G3DSceneAnm anms[LENS_FLARE_RESOURCES - 1] = {};
  for (u16 i = 1; i < count; i++) anms[i - 1] = QJL_G3DSceneAnm{i, 0};
  const QJL_G3DSceneActor actor = {0, 0, 0, anms, (u16)(count - 1)};
  const QJL_G3DScene scene = {res, count, &actor, 1};
  FieldExpObj_AddScene(objects, &scene, LENS_FLARE_SCENE_SLOT);
  // Hidden until the first update of a play shows it.
  FieldExpObj_SetActorHidden(objects, LENS_FLARE_SCENE_SLOT, 0, TRUE);
}

// Restarts from state 0 and withdraws an earlier green light, so FieldLensFlare_GreenlightStart
// has to come after this call.
void FieldLensFlare_RequestStart(FieldLensFlare *flare) {
  if (!flare || !flare->loaded) return;
  flare->running = 1;
  flare->greenLight = 0;
  flare->state = 0;
}

void FieldLensFlare_GreenlightStart(FieldLensFlare *flare) {
  if (flare && flare->loaded) flare->greenLight = 1;
}

void FieldLensFlare_Cancel(FieldLensFlare *flare) {
  if (!flare || !flare->running) return;
  FieldExpObj_SetActorHidden(flare->expObj, LENS_FLARE_SCENE_SLOT, 0, TRUE);
  flare->running = 0;
  flare->greenLight = 0;
  flare->state = 0;
}

// Handles one state per call: prepare and show, wait for the green light, release the animations,
// wait for their end, then finish. Nothing happens without a flare or a running play.
void FieldLensFlare_Update(FieldLensFlare *flare, FieldCamera *camera) {
  if (!flare || flare->lensFlareId == LENS_FLARE_NONE || !flare->running) return;
  FieldExpObj *objs = flare->expObj;
  const u32 slot = LENS_FLARE_SCENE_SLOT;
  switch (flare->state) {
    case 0:
      // A model that did not build has nothing to bind its animations to.
      for (u32 i = 0; FieldExpObj_GetActor(objs, slot, 0) && i < LENS_FLARE_ANIMATIONS; i++) {
        // Paused at frame 0 so the model can be shown while waiting, and not looped because state
        // 3 depends on the animations reaching an end.
        if (FieldExpObjAnm *a = FieldExpObj_SetAnm(objs, slot, 0, i, TRUE)) {
          FieldExpObjAnm_SetPaused(a, TRUE);
          FieldExpObjAnm_SetLooped(a, FALSE);
        }
        FieldExpObj_SetAnmFrame(objs, slot, 0, i, 0);
      }
      FieldExpObj_SetActorHidden(objs, slot, 0, FALSE);
      flare->state = 1;
      break;
    case 1:
      if (flare->greenLight) flare->state = 2;
      break;
    case 2:
      for (u32 i = 0; i < LENS_FLARE_ANIMATIONS; i++)
        if (FieldExpObjAnm *a = FieldExpObj_GetAnmInfo(objs, slot, 0, i)) FieldExpObjAnm_SetPaused(a, FALSE);
      flare->state = 3;
      break;
    case 3: {
      // An animation the flare's model lacks counts as played.
      u32 finished = 0;
      for (u32 i = 0; i < LENS_FLARE_ANIMATIONS; i++) {
        FieldExpObjAnm *a = FieldExpObj_GetAnmInfo(objs, slot, 0, i);
        if (!a || FieldExpObjAnm_IsPlaybackFinished(a)) {
          // Held at its end while longer animations play on.
          if (a) FieldExpObjAnm_SetPaused(a, TRUE);
          finished++;
        }
      }
      if (finished == LENS_FLARE_ANIMATIONS) {
        flare->state = 4;
        FieldExpObj_SetActorHidden(objs, slot, 0, TRUE);
      }
      break;
    }
    // Reached one update after the model was hidden; clearing running makes later updates return
    // early until the next request.
    case 4:
      flare->greenLight = 0;
      flare->running = 0;
      break;
    default:
      break;
  }
  // Runs after the state step, so the update that first shows the model also places it, and it
  // follows the camera for the rest of the play.
  if (camera) FieldLensFlare_CalcPos(flare, FieldCamera_GetG3DCamera(camera));
  if (objs) FieldExpObj_StepAllAnimations(objs);
}

void FieldLensFlare_CalcPos(FieldLensFlare *flare, QJL_G3DCamera *camera) {
  QJL_G3DObjStatus *status = FieldExpObj_GetActorMatrixPtr(flare->expObj, LENS_FLARE_SCENE_SLOT, 0);
  if (!status || !camera) return;
  VEC_Vec pos, target, dir;
  QJL_G3DCameraGetLookatPos(camera, &pos);
  QJL_G3DCameraGetLookatTarget(camera, &target);
  VEC_Subtract(&target, &pos, &dir);
  VEC_Normalize(&dir, &dir);
  // The distance is 60.0 in fx32, measured from the camera position. A camera at the origin
  // looking along -z puts the model at z -60. Only the translation is written; rotation and scale
  // stay as they are.
  VEC_MultAdd(LENS_FLARE_DISTANCE, &dir, &pos, &status->trans);
}

void FieldLensFlare_Free(FieldLensFlare *flare) {
  if (!flare) return;
  // The scene slot was filled only when a flare was chosen, so it is released under the same
  // condition.
  if (flare->lensFlareId != LENS_FLARE_NONE) FieldExpObj_FreeScene(flare->expObj, LENS_FLARE_SCENE_SLOT);
  FieldLensFlareData_Free(&flare->data);
  QJL_HeapFree(flare);
}

}  // namespace QZ_NS
