// The water gym's platforms: where they float (saved, so a battle or a menu
// keeps the puzzle; the shortcut changes where they start), the footing
// areas the player walks them on, the tilt of the one he steps off, the
// one-shot splash effects and the two splashes at the gym leader.
#include "m2/gym_naskiar.h"

#include <cstdio>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/field_actor.h"
#include "m2/field_g3d_mapper.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/g3d_mgr.h"
#include "m2/game_data.h"
#include "m2/gimmick_state.h"
#include "m2/height_ex.h"
#include "m2/math.h"
#include "m2/services.h"
#include "m2/snd.h"

namespace QZ_NS {

// Keeps the floating platforms, the areas that let the player stand on them, and the effects
// around them. The save holds the platforms' places and two slots naming the platforms he can
// stand on. Each slot's platform gives two footing areas, and the area under him gives the
// footing: floor, slot 0 or slot 1. GymNaskiar_Update compares that with the footing before it,
// tilts the platform he left and clears everything once he is on the floor. Init restores the
// places and areas, and End writes them back before the scene is freed.
enum : u32 {
  RESOURCES = 9,
  PLATFORM_ANMS = 2,
  IDLE_ANM = 0,
  TILT_ANM = 1,
  FOOTING_AREAS = 4,
  MAX_CELL = 256,
  LEADER_ACTOR_ID = 0,
};

constexpr FX_fx32 ONE = 1 << 12;
constexpr FX_fx32 CELL = 16 * ONE;
// Platforms sit on the centres of their cells: cell 5 has its centre at 5 * 0x10000 + 0x8000 =
// 0x58000.
constexpr FX_fx32 HALF_CELL = 8 * ONE;

QZ_MACHDATA static QJL_G3DSceneRes sGymNaskiarResources[RESOURCES];
QZ_ASSET(QZ_GAME_CODE, "gym_naskiar_sGymNaskiarResources", sGymNaskiarResources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sNaskiarPlatformAnimations[PLATFORM_ANMS];
QZ_ASSET(QZ_GAME_CODE, "gym_naskiar_sNaskiarPlatformAnimations", sNaskiarPlatformAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sStopSplashAnimations[2];
QZ_ASSET(QZ_GAME_CODE, "gym_naskiar_sStopSplashAnimations", sStopSplashAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sHitSplashAnimations[2];
QZ_ASSET(QZ_GAME_CODE, "gym_naskiar_sHitSplashAnimations", sHitSplashAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sWakeAnimations[2];
QZ_ASSET(QZ_GAME_CODE, "gym_naskiar_sWakeAnimations", sWakeAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sRideSplashAnimations[2];
QZ_ASSET(QZ_GAME_CODE, "gym_naskiar_sRideSplashAnimations", sRideSplashAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sPushSplashAnimations[2];
QZ_ASSET(QZ_GAME_CODE, "gym_naskiar_sPushSplashAnimations", sPushSplashAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sLeaderSplashAnimations[2];
QZ_ASSET(QZ_GAME_CODE, "gym_naskiar_sLeaderSplashAnimations", sLeaderSplashAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sLeaderWavesAnimations[3];
QZ_ASSET(QZ_GAME_CODE, "gym_naskiar_sLeaderWavesAnimations", sLeaderWavesAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sGymNaskiarActors[NASKIAR_ACTORS];
QZ_ASSET(QZ_GAME_CODE, "gym_naskiar_sGymNaskiarActors", sGymNaskiarActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sGymNaskiarSceneSetup = {sGymNaskiarResources, 0, sGymNaskiarActors, 0};
QZ_ASSET(QZ_GAME_CODE, "gym_naskiar_sGymNaskiarSceneSetup", sGymNaskiarSceneSetup, "ptr,u16*4,ptr,u16*4")
QZ_MACHDATA static VEC_Vec sDefaultLayout[NASKIAR_PLATFORMS];
QZ_ASSET(QZ_GAME_CODE, "gym_naskiar_sDefaultLayout", sDefaultLayout, "fx32*3")
QZ_MACHDATA static VEC_Vec sShortcutLayout[NASKIAR_PLATFORMS];
QZ_ASSET(QZ_GAME_CODE, "gym_naskiar_sShortcutLayout", sShortcutLayout, "fx32*3")
QZ_MACHDATA static GymNaskiarTilt sTiltAngles[4];
QZ_ASSET(QZ_GAME_CODE, "gym_naskiar_sTiltAngles", sTiltAngles, "u16*3")

namespace {

// Platforms share one table; an actor with no case of its own gets the wake animations.
const QJL_G3DSceneAnm *AnimationsOf(u32 actor) {
  if (actor < NASKIAR_PLATFORMS) return sNaskiarPlatformAnimations;
  switch (actor) {
  case NASKIAR_STOP_SPLASH: return sStopSplashAnimations;
  case NASKIAR_HIT_SPLASH: return sHitSplashAnimations;
  case NASKIAR_RIDE_SPLASH: return sRideSplashAnimations;
  case NASKIAR_PUSH_SPLASH: return sPushSplashAnimations;
  case NASKIAR_LEADER_SPLASH: return sLeaderSplashAnimations;
  case NASKIAR_LEADER_WAVES: return sLeaderWavesAnimations;
  default: return sWakeAnimations;
  }
}

void *State(Field *field) { return GameData_GetGimmickState(GSYS_GetGameData(Field_GetGameSystem(field))); }

HeightExTable *Areas(GymNaskiarWork *w) { return FieldG3DMapper_GetHeightEx(Field_GetG3DMapper(w->field)); }

FieldActor *PlayerActor(Field *field) { return FieldPlayer_GetActor(Field_GetPlayer(field)); }

// Takes off the half cell before dividing, so a centre gives its own cell: 0x58000 becomes
// 0x50000, 80 units, cell 5. It undoes the sum in GymNaskiar_FindPlatform.
s32 CellOf(FX_fx32 v) { return ((v - 0x8000) >> 12) / 16; }

FieldExpObjAnm *AnmOf(FieldExpObj *set, u32 actor, u32 anm) {
  return FieldExpObj_GetAnmInfo(set, NASKIAR_SLOT, actor, anm);
}

// Binds or releases one animation and sets how it runs. An animation that does not come back from
// the scene is left alone.
void SetupAnm(FieldExpObj *set, u32 actor, u32 anm, BOOL bound, BOOL looped, BOOL paused) {
  FieldExpObjAnm *a = FieldExpObj_SetAnm(set, NASKIAR_SLOT, actor, anm, bound);
  if (!a) return;
  FieldExpObjAnm_SetLooped(a, looped);
  FieldExpObjAnm_SetPaused(a, paused);
  if (!paused) a->playing = 1;
}

// The counts given to PlayAtLeader have to agree with these: two for the splash, three for the
// waves.
u32 AnmCount(u32 actor) { return actor == NASKIAR_LEADER_WAVES ? 3 : 2; }

// A saved centre must lie on the gym's cells; any other reads as unsaved.
BOOL SavedPosInRange(s32 x, s32 z) {
  // From the centre of cell 0 up to, but not including, 256 * 0x10000 = 0x1000000. Whether the
  // value is exactly a centre is not checked.
  auto ok = [](s32 v) { return v >= 0x8000 && v < (s32)MAX_CELL * CELL; };
  return ok(x) && ok(z);
}

void GymNaskiar_SetupObjects(GymNaskiarWork *w, BOOL shortcut) {
  FieldExpObj *set = w->set;
  // The table has to be complete before the load below, which is given the scene that points to
  // it.
  for (u32 a = 0; a < NASKIAR_ACTORS; a++) sGymNaskiarActors[a].anms = AnimationsOf(a);
  LoadFieldExpandObjData(set, &sGymNaskiarSceneSetup, NASKIAR_SLOT);
  // The layout places only the platforms without a usable saved place, so using the shortcut does
  // not move the ones already saved.
  const VEC_Vec *layout = shortcut ? sShortcutLayout : sDefaultLayout;
  for (u32 p = 0; p < NASKIAR_PLATFORMS; p++) {
    s32 x = w->save->x[p], z = w->save->z[p];
    // Both values 0 means never saved. With only one at 0, such as x 0x28000 and z 0, the place
    // counts as saved but is out of range, so it is reported and the layout is used.
    if ((x || z) && !SavedPosInRange(x, z)) {
      std::fprintf(stderr, "qzport: water gym: platform %u's saved place (%d, %d) is off the gym; starts fresh\n", p,
                   (int)x, (int)z);
      x = z = 0;
    }
    if (!x && !z) {
      x = layout[p].x;
      z = layout[p].z;
    }
    // The height is not saved: a platform is always put at the floating height.
    if (QJL_G3DObjStatus *s = FieldExpObj_GetActorMatrixPtr(set, NASKIAR_SLOT, p)) s->trans = VEC_Vec{x, NASKIAR_FLOAT_Y, z};
    FieldExpObj_SetActorCulling(set, NASKIAR_SLOT, p, TRUE);
    FieldExpObj_SetActorHidden(set, NASKIAR_SLOT, p, FALSE);
    SetupAnm(set, p, IDLE_ANM, TRUE, TRUE, FALSE);
    // The tilt stays released and paused until GymNaskiar_StartTilt swaps it with the idle loop.
    SetupAnm(set, p, TILT_ANM, FALSE, FALSE, TRUE);
  }
  // The effects are loaded hidden, with their animations released, and wait for
  // GymNaskiar_ShowEffectActor. The two leader effects start at height 0 and the others at the
  // floating height.
  for (u32 a = NASKIAR_PLATFORMS; a < NASKIAR_ACTORS; a++) {
    const FX_fx32 y = a < NASKIAR_LEADER_SPLASH ? NASKIAR_FLOAT_Y : 0;
    if (QJL_G3DObjStatus *s = FieldExpObj_GetActorMatrixPtr(set, NASKIAR_SLOT, a)) s->trans = VEC_Vec{0, y, 0};
    FieldExpObj_SetActorCulling(set, NASKIAR_SLOT, a, TRUE);
    FieldExpObj_SetActorHidden(set, NASKIAR_SLOT, a, TRUE);
    for (u32 n = 0; n < AnmCount(a); n++) SetupAnm(set, a, n, FALSE, FALSE, TRUE);
  }
}

BOOL GymNaskiarState_IsSaved(const GymNaskiarSave *save) { return save->saved == 1; }

// Gives NASKIAR_NONE for a slot other than 0 and 1 and for a stored number past the platforms, so
// callers need a single test.
u32 GymNaskiarState_GetSlot(const GymNaskiarSave *save, u32 slot) {
  const u32 p = slot < 2 ? (u32)save->slot[slot] : (u32)NASKIAR_NONE;
  return p < NASKIAR_PLATFORMS ? p : (u32)NASKIAR_NONE;
}

BOOL GymNaskiar_IsShortcutUsed(void *gimmickState) { return GimmickState_GetExtraFlags(gimmickState)[0] == 1; }

void GymNaskiar_ClearSlots(GymNaskiarWork *w) { w->save->slot[0] = w->save->slot[1] = NASKIAR_NONE; }

// Areas come in pairs in the order they were added: 0 and 1 belong to slot 0, 2 and 3 to slot 1.
// In none of them, the player is on the floor. Negative cells are refused before the casts would
// turn them into huge numbers.
u32 GymNaskiar_GetStanding(GymNaskiarWork *w, s32 x, s32 z) {
  HeightExTable *t = Areas(w);
  if (!t || x < 0 || z < 0) return NASKIAR_FOOT_FLOOR;
  for (u32 i = 0; i < w->areaCount && i < FOOTING_AREAS; i++) {
    if (HeightEx_IsPointInAreaAt((u32)x, (u32)z, t, i)) return i < 2 ? NASKIAR_FOOT_SLOT0 : NASKIAR_FOOT_SLOT1;
  }
  return NASKIAR_FOOT_FLOOR;
}

void GymNaskiar_RestoreAreas(GymNaskiarWork *w) {
  // Slot 0 goes first, so its areas get the numbers GymNaskiar_GetStanding takes for slot 0.
  for (u32 slot = 0; slot < 2; slot++) {
    const u32 p = GymNaskiarState_GetSlot(w->save, slot);
    if (p != NASKIAR_NONE) GymNaskiar_AddPlatformAreas(w, p);
  }
  FieldActor *actor = PlayerActor(w->field);
  // The footing is not saved; it is worked out again from the player's cell, which needs the areas
  // to be in place.
  w->footing = GymNaskiar_GetStanding(w, GetGPosX(actor), GetGPosZ(actor));
  CheckRecalcActorY(actor);
}

// Reads the places from the live scene, so it must run before the scene is freed. The saved mark
// makes the next Init restore the footing areas.
void GymNaskiar_SavePlatforms(GymNaskiarWork *w) {
  for (u32 p = 0; p < NASKIAR_PLATFORMS; p++)
    if (const VEC_Vec *pos = GymNaskiar_GetPlatformPos(w->set, p)) GymNaskiarState_SetPlatformPos(w->save, p, pos->x, pos->z);
  GymNaskiarState_SetSaved(w->save);
}

// Tilts the platform held by the slot, turned to suit the way the player faces. An empty slot
// tilts nothing. The slot must still be filled when this is called, so it comes before the slots
// are cleared.
void GymNaskiar_StartTilt(GymNaskiarWork *w, u32 slot) {
  const u32 p = GymNaskiarState_GetSlot(w->save, slot);
  if (p == NASKIAR_NONE) return;
  QJL_G3DObjStatus *s = FieldExpObj_GetActorMatrixPtr(w->set, NASKIAR_SLOT, p);
  const GymNaskiarTilt *t = GymNaskiar_GetTiltAngles(FieldPlayer_GetFaceDir(Field_GetPlayer(w->field)));
  // The turn is written to the platform's rotation, and the one tilt animation then serves all
  // four directions.
  if (s && t) MAT3_RotationEulerZYX(t->x, t->y, t->z, &s->rotate);
  SetupAnm(w->set, p, IDLE_ANM, FALSE, TRUE, TRUE);
  FieldExpObj_SetAnm(w->set, NASKIAR_SLOT, p, TILT_ANM, TRUE);
  // A tilt played before has left the animation at its end, so it is rewound before it is
  // released.
  FieldExpObj_SetAnmFrame(w->set, NASKIAR_SLOT, p, TILT_ANM, 0);
  SetupAnm(w->set, p, TILT_ANM, TRUE, FALSE, FALSE);
  w->tilting = 1;
  w->tiltedPlatform = (u16)p;
}

// A missing animation counts as finished, so the tilting mark cannot stay set for good.
BOOL GymNaskiar_IsTiltFinished(GymNaskiarWork *w) {
  FieldExpObjAnm *a = AnmOf(w->set, w->tiltedPlatform, TILT_ANM);
  return !a || FieldExpObjAnm_IsPlaybackFinished(a);
}

// Swaps the tilt back for the idle loop. The rotation set at the start of the tilt is left as it
// is.
void GymNaskiar_EndTilt(GymNaskiarWork *w) {
  SetupAnm(w->set, w->tiltedPlatform, TILT_ANM, FALSE, FALSE, TRUE);
  SetupAnm(w->set, w->tiltedPlatform, IDLE_ANM, TRUE, TRUE, FALSE);
  w->tilting = 0;
}

void GymNaskiar_StepAnimations(GymNaskiarWork *w) { FieldExpObj_StepAllAnimations(w->set); }

// Waits for the effect's first animation to run out, whatever the others are doing, then hides the
// actor, releases its animations and gives the entry back before removing itself.
void GymNaskiar_EffectTask(QJL_TCB *task, void *data) {
  GymNaskiarEffect *e = (GymNaskiarEffect *)data;
  FieldExpObjAnm *a = AnmOf(e->set, e->actor, 0);
  if (a && !FieldExpObjAnm_IsPlaybackFinished(a)) return;
  FieldExpObj_SetActorHidden(e->set, NASKIAR_SLOT, e->actor, TRUE);
  for (u32 n = 0; n < e->anmCount; n++) SetupAnm(e->set, e->actor, n, FALSE, FALSE, TRUE);
  e->active = 0;
  e->task = nullptr;
  QJL_TCBRemove(task);
}

}  // namespace

// ---------------------------------------------------------------- shared with the rides

GymNaskiarWork *GymNaskiar_GetWork(Field *field) {
  if (!field || !Field_CheckGimmickID(field, NASKIAR_GIMMICK)) return nullptr;
  return (GymNaskiarWork *)Field_GetGimmickWorkBlock(field, NASKIAR_WORK_TAG);
}

GymNaskiarSave *GymNaskiar_GetSave(GameSystem *gameSystem) {
  GameData *gd = gameSystem ? GSYS_GetGameData(gameSystem) : nullptr;
  return gd ? (GymNaskiarSave *)GimmickState_GetUserData(GameData_GetGimmickState(gd), NASKIAR_GIMMICK) : nullptr;
}

// Points at the live translation in the scene, so writing through it moves the platform. Null for
// a number past the platforms or an actor without a matrix.
VEC_Vec *GymNaskiar_GetPlatformPos(FieldExpObj *set, u32 platform) {
  if (platform >= NASKIAR_PLATFORMS) return nullptr;
  QJL_G3DObjStatus *s = FieldExpObj_GetActorMatrixPtr(set, NASKIAR_SLOT, platform);
  return s ? &s->trans : nullptr;
}

const GymNaskiarTilt *GymNaskiar_GetTiltAngles(u32 dir) { return dir < 4 ? &sTiltAngles[dir] : nullptr; }

// Switches off the table's areas and starts the numbering again at 0. The slots are emptied only
// if the player is on the floor; while he stands on a platform they still say which one.
void GymNaskiar_ClearAreas(GymNaskiarWork *w) {
  if (HeightExTable *t = Areas(w))
    for (u32 i = 0; i < HeightEx_GetAreaCount(t); i++) HeightEx_SetAreaInUse(i, FALSE, t);
  w->areaCount = 0;
  if (w->footing == NASKIAR_FOOT_FLOOR) GymNaskiar_ClearSlots(w);
}

// Lays two crossing strips, one cell wide and three long, over the platform. Centred on cell (5,
// 9) they cover x 5 with z 8 to 10, and x 4 to 6 with z 9; the corners stay open.
void GymNaskiar_AddPlatformAreas(GymNaskiarWork *w, u32 platform) {
  const VEC_Vec *pos = GymNaskiar_GetPlatformPos(w->set, platform);
  HeightExTable *t = Areas(w);
  if (!pos || !t) return;
  const s32 cx = CellOf(pos->x), cz = CellOf(pos->z);
  HeightEx_SetArea(w->areaCount, (u32)cx, (u32)(cz - 1), 1, 3, NASKIAR_FLOAT_Y, NASKIAR_AREA_ATTRIBUTE, t);
  HeightEx_SetArea(w->areaCount + 1u, (u32)(cx - 1), (u32)cz, 3, 1, NASKIAR_FLOAT_Y, NASKIAR_AREA_ATTRIBUTE, t);
  // Two areas a platform. The limit keeps the 8-bit count from wrapping back to 0.
  if (w->areaCount < 254) w->areaCount = (u8)(w->areaCount + 2);
}

// Only an exact match with the cell's centre counts, so a platform between two cells is not found.
// When nothing matches, out is left unchanged.
BOOL GymNaskiar_FindPlatform(FieldExpObj *set, s32 x, s32 z, u32 *out) {
  const FX_fx32 wx = x * CELL + HALF_CELL, wz = z * CELL + HALF_CELL;
  for (u32 p = 0; p < NASKIAR_PLATFORMS; p++) {
    const VEC_Vec *pos = GymNaskiar_GetPlatformPos(set, p);
    if (pos && pos->x == wx && pos->z == wz) {
      if (out) *out = p;
      return TRUE;
    }
  }
  return FALSE;
}

// Joins a neighbouring platform to the one the player is on and puts it in slot 1. The player's
// own platform must have been added first, so that the neighbour's areas become numbers 2 and 3.
void GymNaskiar_AddNextAreas(GymNaskiarWork *w) {
  s32 x, y, z;
  FieldPlayer_GetGPos(Field_GetPlayer(w->field), &x, &y, &z);
  // A platform reaches one cell from its centre, so two that touch have centres three cells apart.
  // With the player at (10, 10), the cells tried are (10, 7), (10, 13), (7, 10) and (13, 10).
  const s32 around[4][2] = {{x, z - 3}, {x, z + 3}, {x - 3, z}, {x + 3, z}};
  for (const auto &c : around) {
    u32 p;
    if (!GymNaskiar_FindPlatform(w->set, c[0], c[1], &p)) continue;
    GymNaskiar_AddPlatformAreas(w, p);
    GymNaskiarState_SetSlot(w->save, 1, (u8)p);
  }
}

// Claims a free entry and a task that cleans up when the effect is over; showing the actor is left
// to GymNaskiar_ShowEffectActor. With no free entry nothing is started. A stop splash already
// running is not given a second task.
void GymNaskiar_StartEffect(GymNaskiarWork *w, u32 actor, u32 animationCount) {
  if (actor == NASKIAR_STOP_SPLASH)
    for (const GymNaskiarEffect &e : w->effects)
      if (e.active && e.actor == NASKIAR_STOP_SPLASH) return;
  for (GymNaskiarEffect &e : w->effects) {
    if (e.active) continue;
    e.active = 1;
    e.set = w->set;
    e.actor = (u16)actor;
    e.anmCount = (u16)animationCount;
    // The task keeps a pointer to the entry inside the work block, so it must not outlive the
    // block; GymNaskiar_End removes the ones still running.
    e.task = QJL_TCBMgrAddTask(Field_GetTCBMgr(w->field), GymNaskiar_EffectTask, &e, 0);
    return;
  }
}

// Shows the actor and plays its first n animations once from frame 0, so an effect can be started
// again after it has run out.
void GymNaskiar_ShowEffectActor(FieldExpObj *set, u32 actor, u32 n) {
  FieldExpObj_SetActorHidden(set, NASKIAR_SLOT, actor, FALSE);
  for (u32 i = 0; i < n; i++) {
    FieldExpObj_SetAnm(set, NASKIAR_SLOT, actor, i, TRUE);
    FieldExpObj_SetAnmFrame(set, NASKIAR_SLOT, actor, i, 0);
    SetupAnm(set, actor, i, TRUE, FALSE, FALSE);
  }
}

// Only the value 1 counts as used. The layout is chosen in Init, so a change shows the next time
// the gym is set up.
void GymNaskiar_SetShortcutUsed(void *gimmickState, u8 value) { GimmickState_GetExtraFlags(gimmickState)[0] = value; }

void GymNaskiarState_SetPlatformPos(GymNaskiarSave *save, u32 platform, s32 x, s32 z) {
  if (platform >= NASKIAR_PLATFORMS) return;
  save->x[platform] = x;
  save->z[platform] = z;
}
void GymNaskiarState_SetSlot(GymNaskiarSave *save, u32 slot, u8 platform) {
  if (slot < 2) save->slot[slot] = platform;
}
void GymNaskiarState_SetSaved(GymNaskiarSave *save) { save->saved = 1; }

// ---------------------------------------------------------------- the gimmick row

void GymNaskiar_Init(Field *field) {
  GymNaskiarSave *save = GymNaskiar_GetSave(Field_GetGameSystem(field));
  auto *w = (GymNaskiarWork *)Field_AllocGimmickWorkBlock(field, NASKIAR_WORK_TAG, Field_GetHeapID(field),
                                                           NASKIAR_WORK_SIZE);
  if (!w || !save) return;
  w->set = Field_GetExpObjSystem(field);
  w->field = field;
  w->save = save;
  w->footing = NASKIAR_FOOT_FLOOR;
  w->areaCount = 0;
  // Slots past the platforms read as empty.
  for (u32 s = 0; s < 2; s++) save->slot[s] = (u8)GymNaskiarState_GetSlot(save, s);
  // The platforms have to stand in their places first, since the areas restored next are laid
  // around them.
  GymNaskiar_SetupObjects(w, GymNaskiar_IsShortcutUsed(State(field)));
  if (GymNaskiarState_IsSaved(save)) GymNaskiar_RestoreAreas(w);
}

void GymNaskiar_Update(Field *field) {
  GymNaskiarWork *w = GymNaskiar_GetWork(field);
  if (!w) return;
  // Tested before the footing, so a tilt begun further down is not judged until the next call.
  if (w->tilting && GymNaskiar_IsTiltFinished(w)) GymNaskiar_EndTilt(w);
  if (w->footing != NASKIAR_FOOT_FLOOR) {
    FieldActor *actor = PlayerActor(field);
    const u32 r = GymNaskiar_GetStanding(w, FldAct_GetInitGPosX(actor), FldAct_GetInitGPosZ(actor));
    // The player has stepped from one platform to the other, and the one he left, slot 0, tilts.
    if (r == NASKIAR_FOOT_SLOT1 && w->footing == NASKIAR_FOOT_SLOT0) {
      w->footing = NASKIAR_FOOT_SLOT1;
      GymNaskiar_StartTilt(w, 0);
      QJL_SndSEPlay(NASKIAR_SE_TILT);
    } else if (r == NASKIAR_FOOT_FLOOR) {
      // The tilt reads both the old footing and the slot. Only then may the footing become floor,
      // and that must come before GymNaskiar_ClearAreas, which empties the slots just when it
      // finds the player on the floor.
      GymNaskiar_StartTilt(w, w->footing == NASKIAR_FOOT_SLOT0 ? 0 : 1);
      w->footing = NASKIAR_FOOT_FLOOR;
      GymNaskiar_ClearAreas(w);
      QJL_SndSEPlay(NASKIAR_SE_TILT);
    } else if (r == NASKIAR_FOOT_SLOT0 && w->footing == NASKIAR_FOOT_SLOT1) {
      w->footing = NASKIAR_FOOT_SLOT0;
      GymNaskiar_StartTilt(w, 1);
      QJL_SndSEPlay(NASKIAR_SE_TILT);
    }
  }
  // Stepped last and whatever the footing, so the idle loops and the effects keep running while
  // the player is on the floor.
  GymNaskiar_StepAnimations(w);
}

void GymNaskiar_End(Field *field) {
  GymNaskiarWork *w = GymNaskiar_GetWork(field);
  if (!w) return;
  // Off the platforms there is nothing to stand on next time, so the save must not keep old slots
  // for Init to restore.
  if (w->footing == NASKIAR_FOOT_FLOOR) GymNaskiar_ClearSlots(w);
  // Has to come before the scene is freed, since the places are read from its actors.
  GymNaskiar_SavePlatforms(w);
  // The effect tasks point into the block: they go with it.
  for (GymNaskiarEffect &e : w->effects)
    if (e.active && e.task) QJL_TCBRemove(e.task);
  FieldExpObj_FreeScene(w->set, NASKIAR_SLOT);
  Field_DeleteGimmickWorkBlock(field, NASKIAR_WORK_TAG);
}

namespace {

// Moves the effect to where the leader stands and plays it. If the leader is not found, it plays
// at the place it had before.
void PlayAtLeader(Field *field, u32 actor, u32 n) {
  GymNaskiarWork *w = GymNaskiar_GetWork(field);
  if (!w) return;
  if (FieldActor *leader = FindFieldActor(Field_GetActorSystem(field), LEADER_ACTOR_ID)) {
    VEC_Vec p;
    CopyActorWPos(leader, &p);
    if (QJL_G3DObjStatus *s = FieldExpObj_GetActorMatrixPtr(w->set, NASKIAR_SLOT, actor)) {
      // Only x and z follow the leader; the effect keeps the height given at setup.
      s->trans.x = p.x;
      s->trans.z = p.z;
    }
  }
  GymNaskiar_ShowEffectActor(w->set, actor, n);
}

}  // namespace

void GymNaskiar_PlayLeaderSplash(Field *field) {
  // Tested here as well as in PlayAtLeader, so the sound is not played when the gym is not
  // running.
  if (!GymNaskiar_GetWork(field)) return;
  PlayAtLeader(field, NASKIAR_LEADER_SPLASH, 2);
  QJL_SndSEPlay(NASKIAR_SE_LEADER);
}

// Plays three animations and no sound. No cleanup task is started for either leader effect, so the
// actor stays shown after its animations run out.
void GymNaskiar_PlayLeaderWaves(Field *field) { PlayAtLeader(field, NASKIAR_LEADER_WAVES, 3); }

}  // namespace QZ_NS
