// The music gym's band: its models, the tracks its work values switch and
// the master volume by the player's cell.
#include "m2/gym_gafabrouv.h"

#include <cstdio>
#include <initializer_list>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/event_work.h"
#include "m2/field_actor.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/services.h"

namespace QZ_NS {

// Runs a gym's three animated models and ties its music to work values and to where the player
// stands. Init loads and places the models, requests the mute state of four tracks and sets a
// first master volume. On each update the player's cell is looked up in the current room's table,
// and a changed index starts a fade to that entry of the master volumes. The scripts' entry points
// can stop one model or pause an actor's animation. The gimmick's work block holds the sound
// switch system and the current volume index, and End withdraws the requests before it frees the
// scene and the block.
enum : u32 {
  RESOURCES = 3,
  ANIMATIONS = 2,
  WORK_FIRST = 0x4000,
};

QZ_MACHDATA static QJL_G3DSceneRes sResources[RESOURCES];
QZ_ASSET(QZ_GAME_CODE, "gym_gafabrouv_sResources", sResources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sAnimations[ANIMATIONS];
QZ_ASSET(QZ_GAME_CODE, "gym_gafabrouv_sAnimations", sAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sActors[GAFABROUV_MODELS] = {
    {0, 0, 0, sAnimations, 0}, {0, 0, 0, sAnimations, 0}, {0, 0, 0, sAnimations, 0}};
QZ_ASSET(QZ_GAME_CODE, "gym_gafabrouv_sActors", sActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sSceneSetup = {sResources, 0, sActors, 0};
QZ_ASSET(QZ_GAME_CODE, "gym_gafabrouv_sSceneSetup", sSceneSetup, "ptr,u16*4,ptr,u16*4")

QZ_MACHDATA static VEC_Vec sModelPositions[GAFABROUV_MODELS];
QZ_ASSET(QZ_GAME_CODE, "gym_gafabrouv_sModelPositions", sModelPositions, "fx32*3")
QZ_MACHDATA static s32 sGridSizes[4];
QZ_ASSET(QZ_GAME_CODE, "gym_gafabrouv_sGridSizes", sGridSizes, "s32")
QZ_MACHDATA static s32 sVolumeIndicesRoom1[GAFABROUV_ROOM1_ROWS * GAFABROUV_ROOM1_COLUMNS];
QZ_ASSET(QZ_GAME_CODE, "gym_gafabrouv_sVolumeIndicesRoom1", sVolumeIndicesRoom1, "s32")
QZ_MACHDATA static s32 sVolumeIndicesRoom2[GAFABROUV_ROOM2_ROWS * GAFABROUV_ROOM2_COLUMNS];
QZ_ASSET(QZ_GAME_CODE, "gym_gafabrouv_sVolumeIndicesRoom2", sVolumeIndicesRoom2, "s32")
QZ_MACHDATA static s32 sMasterVolumes[GAFABROUV_VOLUMES];
QZ_ASSET(QZ_GAME_CODE, "gym_gafabrouv_sMasterVolumes", sMasterVolumes, "s32")

namespace {

// Passes a null system on as a null field, which GymGafabrouv_GetWork turns into null work, so the
// script calls need no check of their own.
Field *FieldOf(GameSystem *gameSystem) { return gameSystem ? GSYS_GetField(gameSystem) : nullptr; }

// The current zone, as the player's state keeps it.
u32 Zone(Field *field) {
  // Without a player state the zone reads as 0.
  PlayerState *state = GSYS_GetPlayerState(Field_GetGameSystem(field));
  return state ? state->zoneId : 0;
}

// The returned pointer is read unchecked, so number has to be one the event work holds.
u16 Work(Field *field, u32 number) {
  return *EventWork_GetWkPtr(GameData_GetEventWork(GSYS_GetGameData(Field_GetGameSystem(field))), number);
}

// The room's cell, rows and columns capped at the table's own.
u32 CellIndex(const s32 *table, s32 rows, s32 columns, u32 maxRows, u32 maxColumns, s32 x, s32 z) {
  // Clamped sizes are never negative, and the signed 64-bit type keeps the comparisons below
  // signed although the caps are unsigned.
  const s64 r = rows < 0 ? 0 : rows > (s32)maxRows ? maxRows : rows;
  const s64 c = columns < 0 ? 0 : columns > (s32)maxColumns ? maxColumns : columns;
  // Cells outside the grid have no volume, which callers take as keeping the present one.
  if (x < 0 || z < 0 || z >= r || x >= c) return GAFABROUV_NO_VOLUME;
  // The row stride is the table's full width, not the possibly smaller column count: with
  // maxColumns 20, cell x 3, z 2 reads entry 43.
  const s32 v = table[(u32)z * maxColumns + (u32)x];
  // An entry outside the volume list also becomes GAFABROUV_NO_VOLUME, so any other result of this
  // function can index sMasterVolumes.
  return v >= 0 && v < (s32)GAFABROUV_VOLUMES ? (u32)v : (u32)GAFABROUV_NO_VOLUME;
}

void GymGafabrouv_StopModel(FieldExpObj *set, u32 model) {
  // The number can come straight from a script, so a model past the end is ignored.
  if (model >= GAFABROUV_MODELS) return;
  FieldExpObj_SetAnm(set, GAFABROUV_SLOT, model, 0, FALSE);
  FieldExpObj_SetAnm(set, GAFABROUV_SLOT, model, 1, FALSE);
  // Animation 0 is also paused and unlooped, which undoes the looped, running state
  // GymGafabrouv_PlaceModels gave it.
  if (FieldExpObjAnm *a = FieldExpObj_GetAnmInfo(set, GAFABROUV_SLOT, model, 0)) {
    FieldExpObjAnm_SetPaused(a, TRUE);
    FieldExpObjAnm_SetLooped(a, FALSE);
  }
}

void GymGafabrouv_PlaceModels(Field *field, GymGafabrouvWork *w) {
  // The models are loaded in each of the gym's zones but shown only in room 2.
  const bool shown = Zone(field) == GAFABROUV_ZONE_ROOM2;
  for (u32 i = 0; i < GAFABROUV_MODELS; i++) {
    if (QJL_G3DObjStatus *status = FieldExpObj_GetActorMatrixPtr(w->set, GAFABROUV_SLOT, i))
      status->trans = sModelPositions[i];
    FieldExpObj_SetActorCulling(w->set, GAFABROUV_SLOT, i, TRUE);
    FieldExpObj_SetActorHidden(w->set, GAFABROUV_SLOT, i, shown ? FALSE : TRUE);
    FieldExpObj_SetAnm(w->set, GAFABROUV_SLOT, i, 1, TRUE);
    if (FieldExpObjAnm *a = FieldExpObj_SetAnm(w->set, GAFABROUV_SLOT, i, 0, TRUE)) {
      FieldExpObjAnm_SetLooped(a, TRUE);
      FieldExpObjAnm_SetPaused(a, FALSE);
    }
  }
}

// Track n is governed by work value 0x4000 + n - 1, so track 3 reads 0x4002. The volume index
// found here is requested but not stored; the first update therefore still sees a change and asks
// for a fade to the volume of the player's cell.
void GymGafabrouv_InitMusic(Field *field, GymGafabrouvWork *w) {
  w->volumeIndex = GAFABROUV_NO_CURRENT;
  // A track plays while its work value is 0.
  for (u32 track : {3u, 2u, 1u, 4u})
    ISSSwitch_ReqSwitchMuteStateChange(w->switchSys, (s32)track, Work(field, WORK_FIRST + track - 1) == 0,
                                       GAFABROUV_BGM);
  // This is the same value track 3 tests above: at 1 that track does not play and the models stand
  // still as well.
  if (Work(field, WORK_FIRST + 2) == 1)
    for (u32 i = 0; i < GAFABROUV_MODELS; i++) GymGafabrouv_StopModel(w->set, i);
  const u32 index = GymGafabrouv_GetVolumeIndex(field);
  if (index != GAFABROUV_NO_VOLUME)
    ISSSwitchSys_ReqMasterVolumeChange(w->switchSys, sMasterVolumes[index], GAFABROUV_FADE_FRAMES, GAFABROUV_BGM);
}

}  // namespace

// Null unless the field runs this gimmick and its block exists; the calls after Init rely on this
// as their only guard.
GymGafabrouvWork *GymGafabrouv_GetWork(Field *field) {
  if (!field || !Field_CheckGimmickID(field, GAFABROUV_GIMMICK)) return nullptr;
  return (GymGafabrouvWork *)Field_GetGimmickWorkBlock(field, GAFABROUV_WORK_TAG);
}

// Each room has its own table and its own pair of sizes, rows first. The player's height is read
// but plays no part.
u32 GymGafabrouv_GetVolumeIndex(Field *field) {
  s32 x = 0, y = 0, z = 0;
  FieldPlayer_GetGPos(Field_GetPlayer(field), &x, &y, &z);
  switch (Zone(field)) {
  case GAFABROUV_ZONE_ROOM1:
    return CellIndex(sVolumeIndicesRoom1, sGridSizes[0], sGridSizes[1], GAFABROUV_ROOM1_ROWS,
                     GAFABROUV_ROOM1_COLUMNS, x, z);
  case GAFABROUV_ZONE_ROOM2:
    return CellIndex(sVolumeIndicesRoom2, sGridSizes[2], sGridSizes[3], GAFABROUV_ROOM2_ROWS,
                     GAFABROUV_ROOM2_COLUMNS, x, z);
  // Other zones use index 0, a real entry of the volume list, not GAFABROUV_NO_VOLUME.
  default: return 0;
  }
}

void GymGafabrouv_Init(Field *field) {
  auto *w = (GymGafabrouvWork *)Field_AllocGimmickWorkBlock(field, GAFABROUV_WORK_TAG, Field_GetHeapID(field),
                                                            GAFABROUV_WORK_SIZE);
  if (!w) return;
  w->set = Field_GetExpObjSystem(field);
  w->field = field;
  w->switchSys = ISS_GetSwitchSys(GameSystem_GetISS(Field_GetGameSystem(field)));
  LoadFieldExpandObjData(w->set, &sSceneSetup, GAFABROUV_SLOT);
  // The models come before the music, because GymGafabrouv_InitMusic may stop animations that are
  // started here.
  GymGafabrouv_PlaceModels(field, w);
  // Without a switch system the models still appear and move; only the track and volume requests
  // are skipped.
  if (w->switchSys) GymGafabrouv_InitMusic(field, w);
}

void GymGafabrouv_End(Field *field) {
  GymGafabrouvWork *w = GymGafabrouv_GetWork(field);
  if (!w) return;
  // The requests are withdrawn so that the gym's muted tracks and volume do not stay pending once
  // its work is gone.
  if (w->switchSys) {
    ISSSwitchSys_ResetMuteStateChangeRequests(w->switchSys);
    ISSSwitchSys_ResetMasterVolumeChangeRequest(w->switchSys);
  }
  FieldExpObj_FreeScene(w->set, GAFABROUV_SLOT);
  Field_DeleteGimmickWorkBlock(field, GAFABROUV_WORK_TAG);
}

void GymGafabrouv_Update(Field *field) {
  GymGafabrouvWork *w = GymGafabrouv_GetWork(field);
  if (!w) return;
  FieldExpObj_StepAllAnimations(w->set);
  const u32 index = GymGafabrouv_GetVolumeIndex(field);
  // A cell without a volume keeps the last one, and an unchanged index returns early so that a
  // fade is not restarted on every update.
  if (index == GAFABROUV_NO_VOLUME || index == w->volumeIndex) return;
  // The cast keeps the value, since a valid index is below GAFABROUV_VOLUMES and a larger one has
  // already returned.
  w->volumeIndex = (u8)index;
  if (w->switchSys) ISSSwitchSys_SeqMasterVolumeFade(w->switchSys, sMasterVolumes[index], GAFABROUV_FADE_FRAMES);
}

void GymGafabrouv_StopModelAnimations(GameSystem *gameSystem, u16 model) {
  if (GymGafabrouvWork *w = GymGafabrouv_GetWork(FieldOf(gameSystem))) GymGafabrouv_StopModel(w->set, model);
}

void GymGafabrouv_SetActorFlag(GameSystem *gameSystem, u16 actorId) {
  Field *field = FieldOf(gameSystem);
  // The work is fetched only as a test that this gym is active; an actor ID that is not found is
  // ignored.
  if (!GymGafabrouv_GetWork(field)) return;
  if (FieldActor *actor = FindFieldActor(Field_GetActorSystem(field), actorId)) SetActorFlag(actor, FLDACT_ANIME_PAUSED);
}

}  // namespace QZ_NS
