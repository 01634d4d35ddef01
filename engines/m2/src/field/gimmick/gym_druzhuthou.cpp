// The wind tunnel gym: the wind cycle the player's standing drives, the
// fans and wind effects that follow it, the rides a gust or the launch
// cell start, and the trainer a script blows away.
#include "m2/gym_druzhuthou.h"

#include <cstdio>

#include "fx/fx_trig.h"
#include "g3d/g3d_mdl.h"
#include "g3d/g3d_obj.h"
#include "host/asset.h"
#include "base/machine_mem.h"
#include "qvssnd/qvssnd.h"

#include "m2/event_data.h"
#include "m2/event_mapchange.h"
#include "m2/field_actor.h"
#include "m2/field_actor_task.h"
#include "m2/field_camera_task.h"
#include "m2/field_exp_obj.h"
#include "m2/field_player.h"
#include "m2/field_snd.h"
#include "m2/field_task.h"
#include "m2/fieldmap.h"
#include "m2/g3d_object.h"
#include "m2/game_data.h"
#include "m2/gimmick_state.h"
#include "m2/respawn.h"
#include "m2/services.h"
#include "m2/snd.h"

namespace QZ_NS {

// Runs a wind cycle from a saved counter that CheckStep raises while the player is on a cell that
// gives no cover. When the counter crosses a threshold, SetStage writes new targets for the
// centre, the fans and their pitch, and Update eases the current values towards them on each call.
// A gust or the launch cell makes CheckStep return an event: a small state machine that starts
// field tasks and waits for the task count to fall. Init must build the work block before any of
// this, and End writes the counter back to the save.
enum : u32 {
  SLOT = 0,
  RESOURCES = 13,
  STAGES = 4,
  MARKERS = 2,
  CENTRE = 0,
  FAN_FIRST = 1,
  MARKER_FIRST = 18,
  STILL_EFFECT = 20,
  BREEZE = 21,
  GUST = 22,
  BREEZE_FRAMES = 60,
  HEAP_ID = 21,
  ALPHA_MAX = 31,
  PITCH_STEP = 16,
  SE_GUST = 2072,
  SE_FLIGHT = 2076,
  SE_MARKER = 2077,
  SE_WIND_UP = 2078,
  SE_STOP_CELL = 2079,
  SE_STOP_ACTOR = 2074,
  ACMD_WIND_BRACE = 75,
  ACMD_WALK_IN_PLACE = 36,
  ACMD_FACE_UP = 0,
  ACMD_FACE_DOWN = 1,
  FLAG_FLYING = 0x200,
  STOP_CELL = 0,
  STOP_ACTOR = 1,
  STOP_NONE = 2,
  LAST_ROW = DRUZHUTHOU_ROWS - 1,
  BUMP_FORM = 5,
};

constexpr FX_fx32 CELL = 16 << 12;
// These deltas are how much an animation's frame step may change in one update, so the fans speed
// up and slow down gradually.
constexpr FX_fx32 CENTRE_STEP_DELTA = 608;
constexpr FX_fx32 FAN_STEP_DELTA = 768;
constexpr FX_fx32 CANNON_ANM_STEP = 0x1800;  // 1.5
constexpr u32 CANNON_PITCH = 8408;
constexpr FX_fx32 CANNON_ZOOM = 213 << 12;
// 160 units are ten cells.
constexpr FX_fx32 TRIGGER_DISTANCE = 160 << 12;

// The grid, rows down the tunnel; the pilot's map reads it too.
QZ_MACHDATA static s32 sDruzhuthouGrid[DRUZHUTHOU_ROWS][DRUZHUTHOU_COLUMNS];
QZ_ASSET(QZ_GAME_CODE, "gym_druzhuthou_sDruzhuthouGrid", sDruzhuthouGrid, "s32")
QZ_MACHDATA static s32 sFanPositions[DRUZHUTHOU_FANS][3];
QZ_ASSET(QZ_GAME_CODE, "gym_druzhuthou_fanPosition", sFanPositions, "s32")
QZ_MACHDATA static QJL_G3DSceneRes sResources[RESOURCES];
QZ_ASSET(QZ_GAME_CODE, "gym_druzhuthou_sDruzhuthouR", sResources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sAnimations[1];
QZ_ASSET(QZ_GAME_CODE, "gym_druzhuthou_sAnimations", sAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sActors[DRUZHUTHOU_ACTORS] = {
    {0, 0, 0, sAnimations, 0}, {0, 0, 0, sAnimations, 0}, {0, 0, 0, sAnimations, 0}, {0, 0, 0, sAnimations, 0},
    {0, 0, 0, sAnimations, 0}, {0, 0, 0, sAnimations, 0}, {0, 0, 0, sAnimations, 0}, {0, 0, 0, sAnimations, 0},
    {0, 0, 0, sAnimations, 0}, {0, 0, 0, sAnimations, 0}, {0, 0, 0, sAnimations, 0}, {0, 0, 0, sAnimations, 0},
    {0, 0, 0, sAnimations, 0}, {0, 0, 0, sAnimations, 0}, {0, 0, 0, sAnimations, 0}, {0, 0, 0, sAnimations, 0},
    {0, 0, 0, sAnimations, 0}, {0, 0, 0, sAnimations, 0}, {0, 0, 0, sAnimations, 0}, {0, 0, 0, sAnimations, 0},
    {0, 0, 0, sAnimations, 0}, {0, 0, 0, sAnimations, 0}, {0, 0, 0, sAnimations, 0}};
QZ_ASSET(QZ_GAME_CODE, "gym_druzhuthou_sActors", sActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sSceneSetup = {sResources, 0, sActors, 0};
QZ_ASSET(QZ_GAME_CODE, "gym_druzhuthou_sSceneSetup", sSceneSetup, "ptr,u16*4,ptr,u16*4")
QZ_MACHDATA static FX_fx32 sCentreSteps[STAGES];
QZ_ASSET(QZ_GAME_CODE, "gym_druzhuthou_sCentreSteps", sCentreSteps, "fx32")
QZ_MACHDATA static FX_fx32 sFanSteps[STAGES];
QZ_ASSET(QZ_GAME_CODE, "gym_druzhuthou_sFanSteps", sFanSteps, "fx32")
QZ_MACHDATA static FX_fx32 sRestoreCentreSteps[STAGES];
QZ_ASSET(QZ_GAME_CODE, "gym_druzhuthou_sRestoreCentreSteps", sRestoreCentreSteps, "fx32")
QZ_MACHDATA static FX_fx32 sRestoreFanSteps[STAGES];
QZ_ASSET(QZ_GAME_CODE, "gym_druzhuthou_sRestoreFanSteps", sRestoreFanSteps, "fx32")
QZ_MACHDATA static s32 sFanPitches[STAGES];
QZ_ASSET(QZ_GAME_CODE, "gym_druzhuthou_sFanPitches", sFanPitches, "s32")
QZ_MACHDATA static s32 sMarkerPositions[MARKERS][3];
QZ_ASSET(QZ_GAME_CODE, "gym_druzhuthou_sMarkerPositions", sMarkerPositions, "s32")
QZ_MACHDATA static u16 sTravelEndFrames[2];
QZ_ASSET(QZ_GAME_CODE, "gym_druzhuthou_sTravelEndFrames", sTravelEndFrames, "u16")

s32 Druzhuthou_GetCell(s32 x, s32 z) {
  // Positions outside the grid read as wall, so callers may probe the row below the last one
  // without a check of their own.
  if (x < 0 || z < 0 || x >= (s32)DRUZHUTHOU_COLUMNS || z >= (s32)DRUZHUTHOU_ROWS) return DRUZHUTHOU_CELL_WALL;
  return sDruzhuthouGrid[z][x];
}

DruzhuthouWork *GymDruzhuthou_GetWork(Field *field) {
  if (!field || !Field_CheckGimmickID(field, DRUZHUTHOU_GIMMICK)) return nullptr;
  return (DruzhuthouWork *)Field_GetGimmickWorkBlock(field, DRUZHUTHOU_WORK_TAG);
}

namespace {

// ---------------------------------------------------------------- saved record

DruzhuthouSave *Druzhuthou_GetSave(GameSystem *gs) {
  GameData *gd = gs ? GSYS_GetGameData(gs) : nullptr;
  return gd ? (DruzhuthouSave *)GimmickState_GetUserData(GameData_GetGimmickState(gd), DRUZHUTHOU_GIMMICK) : nullptr;
}
s32 DruzhuthouSave_GetStarted(const DruzhuthouSave *s) { return s->started; }
void DruzhuthouSave_SetStarted(DruzhuthouSave *s, s32 v) { s->started = v; }
// A counter past a gust reads as a fresh calm.
u16 DruzhuthouSave_GetFrames(const DruzhuthouSave *s) {
  if (s->frames < DRUZHUTHOU_GUST_FRAMES) return s->frames;
  std::fprintf(stderr, "qzport: wind tunnel: saved wind frame %u lies past a gust; starts calm\n", s->frames);
  return 0;
}
void DruzhuthouSave_SetFrames(DruzhuthouSave *s, u16 v) { s->frames = v; }

// ---------------------------------------------------------------- scene and wind

u8 Druzhuthou_GetStage(u32 frames) { return frames < BREEZE_FRAMES ? 0 : frames < DRUZHUTHOU_GUST_FRAMES ? 1 : 2; }

FieldExpObjAnm *Anm(DruzhuthouWork *w, u32 actor) { return FieldExpObj_GetAnmInfo(w->set, SLOT, actor, 0); }

void SetAnmStep(DruzhuthouWork *w, u32 actor, FX_fx32 step) {
  if (FieldExpObjAnm *a = Anm(w, actor)) FieldExpObjAnm_SetFrameStep(a, step);
}

// The alpha runs from 0 to ALPHA_MAX. The model is looked up link by link, and a missing link
// leaves the alpha as it was.
void SetModelAlpha(DruzhuthouWork *w, u32 actor, s32 alpha) {
  QJL_G3DActor *a = FieldExpObj_GetActor(w->set, SLOT, actor);
  QJL_G3DMdl *mdl = a ? QJL_G3DActorGetMdl(a) : nullptr;
  QVS_G3dRenderObj *obj = mdl ? QJL_G3DMdlGetEngineModel(mdl) : nullptr;
  if (obj && obj->resMdl) QVS_G3dMdlSetMdlAlphaAll(obj->resMdl, alpha);
}

// Sets only the target; StepFanPitch moves the pitch there in steps of PITCH_STEP.
void Druzhuthou_SetFanPitchTarget(DruzhuthouWork *w, u32 stage) { w->pitchTarget = sFanPitches[stage]; }

// Reads the stage and both frame steps from the work, so ApplyFrames must set them before it calls
// this.
void Druzhuthou_LoadScene(DruzhuthouWork *w) {
  LoadFieldExpandObjData(w->set, &sSceneSetup, SLOT);
  // Positions come in whole cells: 3 becomes 3 * 0x10000, which is 48 units.
  auto place = [&](u32 actor, s32 x, s32 y, s32 z, BOOL culling) {
    if (QJL_G3DObjStatus *st = FieldExpObj_GetActorMatrixPtr(w->set, SLOT, actor))
      st->trans = VEC_Vec{x * CELL, y * CELL, z * CELL};
    FieldExpObj_SetActorCulling(w->set, SLOT, actor, culling);
  };
  auto bind = [&](u32 actor, BOOL looped, BOOL paused, FX_fx32 step) {
    if (FieldExpObjAnm *a = FieldExpObj_SetAnm(w->set, SLOT, actor, 0, TRUE)) {
      FieldExpObjAnm_SetLooped(a, looped);
      FieldExpObjAnm_SetPaused(a, paused);
      // A step of 0 means the animation keeps the speed it was loaded with.
      if (step) FieldExpObjAnm_SetFrameStep(a, step);
    }
  };
  place(CENTRE, 0, 0, 0, TRUE);
  FieldExpObj_SetActorHidden(w->set, SLOT, CENTRE, FALSE);
  bind(CENTRE, TRUE, FALSE, w->centreStep);
  for (u32 i = 0; i < DRUZHUTHOU_FANS; i++) {
    place(FAN_FIRST + i, sFanPositions[i][0], sFanPositions[i][1], sFanPositions[i][2], TRUE);
    FieldExpObj_SetActorHidden(w->set, SLOT, FAN_FIRST + i, FALSE);
    bind(FAN_FIRST + i, TRUE, FALSE, w->fanStep);
  }
  for (u32 i = 0; i < MARKERS; i++) {
    place(MARKER_FIRST + i, sMarkerPositions[i][0], sMarkerPositions[i][1], sMarkerPositions[i][2], TRUE);
    FieldExpObj_SetActorHidden(w->set, SLOT, MARKER_FIRST + i, FALSE);
    // The markers are bound paused at load; the launch event starts each one as the player passes
    // its row.
    bind(MARKER_FIRST + i, FALSE, TRUE, 0);
  }
  for (u32 actor = STILL_EFFECT; actor <= GUST; actor++) {
    place(actor, 0, 0, 0, FALSE);
    bind(actor, TRUE, FALSE, 0);
  }
  FieldExpObj_SetActorHidden(w->set, SLOT, STILL_EFFECT, FALSE);
  FieldExpObj_SetActorHidden(w->set, SLOT, BREEZE, w->stage != 1);
  // The gust can start hidden because a restored counter is below the gust threshold, which leaves
  // only stage 0 or 1 here.
  FieldExpObj_SetActorHidden(w->set, SLOT, GUST, TRUE);
}

void Druzhuthou_FreeScene(DruzhuthouWork *w) { FieldExpObj_FreeScene(w->set, SLOT); }

void Druzhuthou_ApplyFrames(DruzhuthouWork *w) {
  w->stage = Druzhuthou_GetStage(w->windFrames);
  // Current and target values are set alike, so a restored room starts at full speed for its stage
  // instead of easing up from zero.
  w->centreStep = w->centreTarget = sRestoreCentreSteps[w->stage];
  w->fanStep = w->fanTarget = sRestoreFanSteps[w->stage];
  Druzhuthou_LoadScene(w);
  Druzhuthou_SetFanPitchTarget(w, w->stage);
  w->pitch = w->pitchTarget;
}

// Shows a wind effect and starts its animation again when it stood.
void RestartEffect(DruzhuthouWork *w, u32 actor) {
  FieldExpObj_SetActorHidden(w->set, SLOT, actor, FALSE);
  FieldExpObjAnm *a = Anm(w, actor);
  if (a && FieldExpObjAnm_IsPaused(a)) {
    // HideEffect pauses the animation, so an effect that comes back starts from frame 0, while one
    // still running isn't made to jump.
    FieldExpObj_SetAnmFrame(w->set, SLOT, actor, 0, 0);
    FieldExpObjAnm_SetPaused(a, FALSE);
  }
  w->fadingIn[actor - BREEZE] = 1;
}

// Starts a stage but finishes nothing itself: speeds, pitch and alphas reach their new values over
// later calls of GymDruzhuthou_Update.
void Druzhuthou_SetStage(DruzhuthouWork *w, u8 s) {
  w->stage = s;
  w->centreTarget = sCentreSteps[s];
  w->fanTarget = sFanSteps[s];
  if (s == 0) {
    w->fadingOut = 1;
  } else if (s == 1) {
    RestartEffect(w, BREEZE);
  } else if (s == 2) {
    // The cycle restarts as the gust begins. The next counted step raises the counter to 1, which
    // reads as stage 0, and so calls SetStage again to end the gust.
    w->windFrames = 0;
    FieldExpObj_SetActorHidden(w->set, SLOT, STILL_EFFECT, TRUE);
    RestartEffect(w, GUST);
  }
  Druzhuthou_SetFanPitchTarget(w, s);
}

// Moves by at most delta and stops exactly on the target, which the equality tests for finished
// easing depend on. With delta 608, going from 1000 to 2000 gives 1608 and then 2000.
FX_fx32 Towards(FX_fx32 v, FX_fx32 target, FX_fx32 delta) {
  if (v < target) return v + delta > target ? target : v + delta;
  if (v > target) return v - delta < target ? target : v - delta;
  return v;
}

void Druzhuthou_StepCenterAnm(DruzhuthouWork *w) {
  w->centreStep = Towards(w->centreStep, w->centreTarget, CENTRE_STEP_DELTA);
  SetAnmStep(w, CENTRE, w->centreStep);
}

void Druzhuthou_StepFanAnm(DruzhuthouWork *w) {
  w->fanStep = Towards(w->fanStep, w->fanTarget, FAN_STEP_DELTA);
  for (u32 i = 0; i < DRUZHUTHOU_FANS; i++) SetAnmStep(w, FAN_FIRST + i, w->fanStep);
}

void Druzhuthou_StepFanPitch(DruzhuthouWork *w) {
  // The pitch keeps easing while the noise is silent, so a noise that starts later picks up the
  // right value.
  w->pitch = Towards(w->pitch, w->pitchTarget, PITCH_STEP);
  // Only a playing fan noise has a pitch to set: a command for a silent
  // player would only take room in the sound queue.
  if (!QJL_SndIsPlaying(DRUZHUTHOU_AMBIENCE)) return;
  QVS_SndPlayerSetTrackPitch(QJL_SndPlayerGetHandle(QJL_SndSeqGetPlayerIndex(DRUZHUTHOU_AMBIENCE)), 0xFFFF, w->pitch);
}

BOOL Druzhuthou_IsCenterAnmDone(const DruzhuthouWork *w) { return w->centreStep == w->centreTarget; }
BOOL Druzhuthou_IsFanAnmDone(const DruzhuthouWork *w) { return w->fanStep == w->fanTarget; }

void HideEffect(DruzhuthouWork *w, u32 actor) {
  FieldExpObj_SetActorHidden(w->set, SLOT, actor, TRUE);
  if (FieldExpObjAnm *a = Anm(w, actor)) FieldExpObjAnm_SetPaused(a, TRUE);
}

// Each effect's alpha moves on its own, but one fadingOut flag covers both: the gust fades first,
// then the breeze, and the flag clears when the breeze is gone.
void StepEffects(DruzhuthouWork *w) {
  for (u32 i = 0; i < 2; i++) {
    const u32 actor = BREEZE + i;
    s32 alpha = w->alpha[i];
    if (w->fadingIn[i]) {
      // From 0 the alpha climbs 2 a call, so the 16th call reaches 32 and is cut to 31.
      alpha += 2;
      if (alpha > (s32)ALPHA_MAX) {
        alpha = ALPHA_MAX;
        w->fadingIn[i] = 0;
      }
    }
    if (w->fadingOut) {
      // The breeze goes only once the gust has vanished.
      if (actor == GUST && alpha > 0) {
        // From 31 the steps of 2 run 29, 27 and so on to 1 and then -1. Going below zero is what
        // marks the end of the fade, and at that moment the still effect returns.
        alpha -= 2;
        if (alpha < 0) FieldExpObj_SetActorHidden(w->set, SLOT, STILL_EFFECT, FALSE);
      } else if (actor == BREEZE && alpha > 0 && w->alpha[1] == 0) {
        // The breeze goes twice as fast: 31, 27 and on to 3 and -1, eight calls in all. It is
        // handled before the gust in this loop, so it starts on the call after the gust's alpha
        // became 0.
        alpha -= 4;
      }
      if (alpha < 0) {
        alpha = 0;
        HideEffect(w, actor);
        if (actor == BREEZE) w->fadingOut = 0;
      }
    }
    w->alpha[i] = (s8)alpha;
    SetModelAlpha(w, actor, alpha);
  }
}

// The speeds are set before the animations step, so a changed speed already counts in the same
// call.
void Druzhuthou_StepAnimations(DruzhuthouWork *w) {
  Druzhuthou_StepCenterAnm(w);
  Druzhuthou_StepFanAnm(w);
  FieldExpObj_StepAllAnimations(w->set);
}

// ---------------------------------------------------------------- the tunnel's cells

BOOL ActorOn(Field *field, s32 x, s32 z) { return GetFirstActorOnGPos(Field_GetActorSystem(field), x, z, TRUE) != nullptr; }

// Free cells down the tunnel from the row below z; the walk stops at the
// last row.
s32 Druzhuthou_CountFreeCells(Field *field, s32 *stopReason, s32 x, s32 z) {
  // Counts open cells below z until another kind of cell or an actor is met. From z 10, with an
  // actor on row 14, rows 11 to 13 give 3 and STOP_ACTOR. When the last row is reached, stopReason
  // keeps the caller's value.
  s32 n = 0;
  for (s32 row = z + 1; row < (s32)DRUZHUTHOU_ROWS; row++) {
    if (Druzhuthou_GetCell(x, row) != DRUZHUTHOU_CELL_OPEN) {
      *stopReason = STOP_CELL;
      break;
    }
    if (ActorOn(field, x, row)) {
      *stopReason = STOP_ACTOR;
      break;
    }
    n++;
  }
  return n;
}

// Looks at the one cell below the player. An actor there whose trainer flag isn't set is turned up
// the tunnel to face the player, and the result is TRUE; a set flag or an empty cell gives FALSE
// and turns nobody.
BOOL Druzhuthou_StopTrainerAhead(Field *field, FieldPlayer *player) {
  s32 x, y, z;
  FieldPlayer_GetGPos(player, &x, &y, &z);
  FieldActor *a = GetFirstActorOnGPos(Field_GetActorSystem(field), x, z + 1, TRUE);
  if (!a) return FALSE;
  GameData *gd = GSYS_GetGameData(Field_GetGameSystem(field));
  if (TrainerFlagGet(GameData_GetEventWork(gd), GetNPCTrainerIDFromSCRID(a->scriptId))) return FALSE;
  FldAct_SetAcmd(a, ACMD_FACE_UP);
  return TRUE;
}

// Tests the sound player that the effect is assigned to, not the effect itself, so another sound
// on the same player also counts as busy.
BOOL SoundIdle(u16 se) { return !QJL_SndPlayerIsActive(QJL_SndSeqGetPlayerIndex(se)); }
void StopSound(u16 se) { QJL_SndPlayerStop(QJL_SndSeqGetPlayerIndex(se)); }

void AddTask(Field *field, FieldTask *task) {
  if (task) FieldTaskManager_AddTask(Field_GetTaskManager(field), task, nullptr);
}
// Counts the tasks of the whole field manager, not just those the running event has added.
u32 TasksLeft(Field *field) { return FieldTaskManager_GetActiveTaskCount(Field_GetTaskManager(field)); }

void AddShake(Field *field, s32 delay) {
  FieldCameraShakeParam p{};
  p.amplitudeY = 2;
  p.cyclesLeft = 4;
  p.cyclesAtStart = 4;
  p.cycleFrames = 3;
  // Short flights would give a negative delay: one cell makes 3 * 1 - 6, or -3, which becomes 0.
  p.delay = (s16)(delay < 0 ? 0 : delay);
  p.mode = CAMERA_SHAKE_TARGET;
  AddTask(field, FieldCameraShakeTask_Create(field, &p));
}

// ---------------------------------------------------------------- field tasks

struct BobTask {
  FieldActor *actor;
  // The counter runs within one swing, period is a swing's length in calls, and periods is how
  // many swings are left.
  u32 counter, period, periods, amplitude;
  u32 done;
};

// With period 4 the offsets are plus amplitude, zero, minus amplitude and zero. Six periods end on
// call 24, which clears the offset; the call after that reports the task finished.
u32 DruzhuthouBobTask_Run(void *data) {
  BobTask *t = (BobTask *)data;
  if (t->done) return 1;
  if (++t->counter >= t->period) {
    t->counter = 0;
    t->periods--;
  }
  const VEC_Vec zero = {0, 0, 0};
  if (t->periods == 0) {
    SetActorWPosOffset(t->actor, &zero);
    t->done = 1;
    return 0;
  }
  const u16 angle = (u16)(t->counter * 65536 / t->period);
  const VEC_Vec off = {FX_SinIdx(angle) * (s32)t->amplitude, 0, 0};
  SetActorWPosOffset(t->actor, &off);
  return 0;
}

void Druzhuthou_CreateBobTask(Field *field, FieldActor *actor, u32 amplitude, u32 period, u32 periods) {
  // A period of 0 would divide by zero when the angle is worked out.
  if (!period || !periods) return;
  FieldTask *task = FieldTask_Create(Field_GetHeapID(field), sizeof(BobTask), DruzhuthouBobTask_Run);
  BobTask *t = (BobTask *)FieldTask_GetData(task);
  *t = BobTask{actor, 0, period, periods, amplitude, 0};
  AddTask(field, task);
}

struct LerpTask {
  FieldActor *actor;
  VEC_Vec start, end;
  u32 n, frames, begun;
};

// The first call only records where the actor stands, so the move takes one call more than its
// frame count. The start is thus the position when the task begins running, not when it was
// created.
u32 DruzhuthouLerpTask_Run(void *data) {
  LerpTask *t = (LerpTask *)data;
  if (!t->begun) {
    CopyActorWPos(t->actor, &t->start);
    t->begun = 1;
    return 0;
  }
  t->n++;
  // The fraction runs up to 4096: call 15 of 30 gives 2048, halfway. The last one gives exactly
  // 4096, so the actor lands on the end without rounding loss.
  const FX_fx32 f = (FX_fx32)((s64)t->n * 4096 / t->frames);
  const VEC_Vec pos = {t->start.x + (FX_fx32)(((s64)(t->end.x - t->start.x) * f) >> 12),
                       t->start.y + (FX_fx32)(((s64)(t->end.y - t->start.y) * f) >> 12),
                       t->start.z + (FX_fx32)(((s64)(t->end.z - t->start.z) * f) >> 12)};
  SetActorWPosValue(t->actor, &pos);
  CheckRecalcActorY(t->actor);
  return t->n >= t->frames;
}

// A frame count of 0 is raised to 1, since the task divides by it.
void Druzhuthou_CreateLerpTask(Field *field, FieldActor *actor, const VEC_Vec *end, u32 frames) {
  FieldTask *task = FieldTask_Create(Field_GetHeapID(field), sizeof(LerpTask), DruzhuthouLerpTask_Run);
  LerpTask *t = (LerpTask *)FieldTask_GetData(task);
  *t = LerpTask{actor, {}, *end, 0, frames ? frames : 1, 0};
  AddTask(field, task);
}

void MovePlayerDown(Field *field, FieldPlayer *player, s32 cells, u32 frames) {
  VEC_Vec pos;
  FieldPlayer_GetWPos(player, &pos);
  pos.z += cells * CELL;
  AddTask(field, FieldPlayerMoveTask_Create(field, frames, &pos));
}

// ---------------------------------------------------------------- events

struct RideWork {
  GameSystem *system;
  Field *field;
  FieldPlayer *player;
  FieldActor *actor;
  // Stays STOP_NONE when the flight runs to the last row without an obstacle.
  s32 stopReason;
  // Counts calls of the travel and bump events; the cannon event leaves it at 0.
  u16 frames;
  u8 turns;
  // Nonzero when the cell below was a wall or occupied as the gust came. The travel event then
  // leaves out the shake, the gust and landing sounds and the turn towards a trainer.
  s32 blocked;
  u16 mark;
};

FieldActor *PlayerActor(RideWork *r) { return r->actor; }

// Lets the wind carry the player down to the first obstacle. The states run 0, 1, 2, 3, 6, 4, then
// 5 or 7, so their numbers don't give the order.
BOOL DruzhuthouTravelEvent_Run(GameEvent *, int *seq, void *work) {
  RideWork *r = (RideWork *)work;
  FieldActor *a = PlayerActor(r);
  r->frames++;
  switch (*seq) {
  case 0:
    if (!FldAct_CheckAcmdEnd(a)) break;
    FldAct_SetAcmd(a, ACMD_WIND_BRACE);
    QJL_SndSEPlay(SE_WIND_UP);
    *seq = 1;
    break;
  case 1:
    if (!SoundIdle(SE_FLIGHT)) break;
    QJL_SndSEPlay(SE_FLIGHT);
    *seq = 2;
    break;
  case 2:
    if (!FldAct_CheckAcmdEnd(a)) break;
    FldAct_SetAcmd(a, (u16)(ACMD_WALK_IN_PLACE + FieldPlayer_GetFaceDir(r->player)));
    // Four walking steps on the spot must be issued before the flight starts.
    if (++r->turns >= 4) *seq = 3;
    break;
  case 3: {
    if (!FldAct_CheckAcmdEnd(a)) break;
    s32 x, y, z;
    FieldPlayer_GetGPos(r->player, &x, &y, &z);
    const s32 n = Druzhuthou_CountFreeCells(r->field, &r->stopReason, x, z);
    // The flight takes three frames a cell, so 5 cells take 15 frames. The shake below is delayed
    // by 15 - 6 = 9, which starts it shortly before the landing.
    MovePlayerDown(r->field, r->player, n, (u32)(3 * n));
    SetActorFlag(a, FLAG_FLYING);
    if (!r->blocked) {
      AddShake(r->field, 3 * n - 6);
      QJL_SndSEPlay(SE_GUST);
    }
    *seq = 6;
    break;
  }
  case 6:
    if (FldAct_CheckAcmdEnd(a)) FldAct_SetAcmd(a, (u16)((FieldPlayer_GetFaceDir(r->player) + 1) % 4));
    // One task may still be running here, so the landing sound doesn't wait until both the move
    // and the shake have ended.
    if (TasksLeft(r->field) > 1) break;
    if (!r->blocked) {
      StopSound(SE_GUST);
      QJL_SndSEPlay(r->stopReason == STOP_ACTOR ? SE_STOP_ACTOR : SE_STOP_CELL);
    }
    *seq = 4;
    break;
  case 4:
    if (FldAct_CheckAcmdEnd(a)) FldAct_SetAcmd(a, (u16)((FieldPlayer_GetFaceDir(r->player) + 1) % 4));
    // The event lasts a minimum number of calls however short the flight was, and also waits until
    // no field task is left.
    if (r->frames < sTravelEndFrames[1] || TasksLeft(r->field) != 0) break;
    *seq = r->blocked ? 7 : 5;
    break;
  case 5:
    if (SoundIdle(SE_STOP_CELL) || SoundIdle(SE_STOP_ACTOR)) *seq = 7;
    break;
  default:
    ClearActorFlag(a, FLAG_FLYING);
    // The order of the tests matters: StopTrainerAhead turns the trainer as a side effect, so it
    // may run only after a real flight that ended at an actor. The player then faces down towards
    // the trainer, and otherwise up.
    if (r->stopReason == STOP_ACTOR && !r->blocked && Druzhuthou_StopTrainerAhead(r->field, r->player))
      FldAct_SetAcmd(a, ACMD_FACE_DOWN);
    else
      FldAct_SetAcmd(a, ACMD_FACE_UP);
    StopSound(SE_FLIGHT);
    StopSound(SE_WIND_UP);
    return TRUE;
  }
  return FALSE;
}

// Plays when the gust finds the player on a cell that isn't open: the player holds on, shakes
// sideways and stays in place.
BOOL DruzhuthouBumpEvent_Run(GameEvent *, int *seq, void *work) {
  RideWork *r = (RideWork *)work;
  FieldActor *a = PlayerActor(r);
  r->frames++;
  switch (*seq) {
  case 0:
    if (!FldAct_CheckAcmdEnd(a)) break;
    FldAct_SetAcmd(a, ACMD_WIND_BRACE);
    QJL_SndSEPlay(SE_WIND_UP);
    *seq = 1;
    break;
  case 1:
    if (!SoundIdle(SE_FLIGHT)) break;
    QJL_SndSEPlay(SE_FLIGHT);
    *seq = 2;
    break;
  case 2: {
    if (!FldAct_CheckAcmdEnd(a)) break;
    const u16 code = FieldPlayer_GetObjCodeByForme(FieldPlayer_GetSex(r->player), BUMP_FORM);
    if (a->objCode != code) FieldPlayer_ForceObjCode(r->player, code);
    r->mark = r->frames;
    *seq = 3;
    break;
  }
  case 3:
    // The shaking starts on the 21st call after the change of look: a mark of 30 means call 51.
    if (r->frames <= r->mark + 20) break;
    // Swings one unit to each side, six swings of four calls.
    Druzhuthou_CreateBobTask(r->field, a, 1, 4, 6);
    *seq = 4;
    break;
  case 4:
    // Even when the shaking is over, the event holds the player until its 90th call.
    if (TasksLeft(r->field) == 0 && r->frames >= 90) *seq = 5;
    break;
  default: {
    const u16 plain = FieldPlayer_GetObjCodeByForme(FieldPlayer_GetSex(r->player), 0);
    // The forced look is taken off only when it differs from the plain one, matching the check
    // that put it on.
    if (a->objCode != plain) FieldPlayer_ClearObjCode(r->player);
    StopSound(SE_FLIGHT);
    StopSound(SE_WIND_UP);
    return TRUE;
  }
  }
  return FALSE;
}

// Launches the player to the last row and through the warp there. The stage is forced to a gust,
// and the flight waits until the fans are up to speed and the camera has moved.
BOOL DruzhuthouCannonEvent_Run(GameEvent *event, int *seq, void *work) {
  RideWork *r = (RideWork *)work;
  DruzhuthouWork *w = GymDruzhuthou_GetWork(r->field);
  if (!w) return TRUE;
  FieldActor *a = PlayerActor(r);
  s32 x, y, z;
  // Read on each call because state 7 compares the row while the player is in flight.
  FieldPlayer_GetGPos(r->player, &x, &y, &z);
  switch (*seq) {
  case 0:
    SetAnmStep(w, BREEZE, CANNON_ANM_STEP);
    SetAnmStep(w, GUST, CANNON_ANM_STEP);
    *seq = 1;
    break;
  case 1:
    if (!FldAct_CheckAcmdEnd(a)) break;
    FldAct_SetAcmd(a, ACMD_WIND_BRACE);
    QJL_SndSEPlay(SE_WIND_UP);
    *seq = 2;
    break;
  case 2:
    if (!SoundIdle(SE_FLIGHT)) break;
    QJL_SndSEPlay(SE_FLIGHT);
    *seq = 3;
    break;
  case 3:
    Druzhuthou_SetStage(w, 2);
    AddTask(r->field, FieldCameraMoveTaskPitch_Callback(r->field, 30, CANNON_PITCH));
    AddTask(r->field, FieldCameraMoveTaskZoom_Create(r->field, 30, CANNON_ZOOM));
    *seq = 4;
    break;
  case 4:
    // Nothing in this event moves the speeds; the wait ends only because GymDruzhuthou_Update goes
    // on easing them meanwhile.
    if (Druzhuthou_IsCenterAnmDone(w) && Druzhuthou_IsFanAnmDone(w)) *seq = 5;
    break;
  case 5:
    if (FldAct_CheckAcmdEnd(a)) {
      FldAct_SetAcmd(a, (u16)(ACMD_WALK_IN_PLACE + FieldPlayer_GetFaceDir(r->player)));
      r->turns++;
    }
    if (TasksLeft(r->field) == 0 && r->turns > 3) *seq = 6;
    break;
  case 6: {
    if (!FldAct_CheckAcmdEnd(a)) break;
    // The distance is simply the rest of the tunnel, with no test for walls or actors as in the
    // travel event. On the last row it is 0.
    const s32 n = z < (s32)LAST_ROW ? (s32)LAST_ROW - z : 0;
    MovePlayerDown(r->field, r->player, n, (u32)(2 * n));
    // The spin outlasts the move by 10 frames: for 20 cells the move takes 40 and the spin 50,
    // with 50 / 4 = 12 as the last argument.
    AddTask(r->field, FieldActorSpinTask_CreatePlayer(r->field, (u32)(2 * n + 10), (u32)(2 * n + 10) / 4));
    SetActorFlag(a, FLAG_FLYING);
    QJL_SndSEPlay(SE_GUST);
    *seq = 7;
    break;
  }
  case 7:
    for (u32 i = 0; i < MARKERS; i++) {
      FieldExpObjAnm *m = Anm(w, MARKER_FIRST + i);
      // Marker 0 belongs to row 26 and marker 1 to row 36. The paused test keeps a running marker
      // from being started again while the player is still in its row.
      if (z == (i ? 36 : 26) && m && FieldExpObjAnm_IsPaused(m)) {
        FieldExpObj_SetAnmFrame(w->set, SLOT, MARKER_FIRST + i, 0, 0);
        FieldExpObjAnm_SetPaused(m, FALSE);
        QJL_SndSEPlay(SE_MARKER);
      }
    }
    // The spin is the longer task, so a count of one means the move is over while the player may
    // still be turning.
    if (TasksLeft(r->field) > 1) break;
    StopSound(SE_GUST);
    StopSound(SE_FLIGHT);
    ClearActorFlag(a, FLAG_FLYING);
    *seq = 9;
    break;
  case 9: {
    *seq = 8;
    // The next state is already set to 8 above, so when no warp is found the event ends on its
    // following call instead of searching again.
    EventData *ed = GameData_GetEventData(GSYS_GetGameData(r->system));
    VEC_Vec pos;
    FieldPlayer_GetWPos(r->player, &pos);
    ZoneWarp *warp = GetZoneWarpByID(ed, GetWarpAtPosition(ed, &pos));
    if (!warp) {
      std::fprintf(stderr, "qzport: wind tunnel: no warp where the launch lands\n");
      break;
    }
    GameEvent_Replace(event, EventMapChangeWarp_CreateFromEntity(r->system, r->field, warp, 0));
    return FALSE;
  }
  default:
    return TRUE;
  }
  return FALSE;
}

// Here the actor is the one a script names, not the player, who only gets moved one cell at the
// end.
struct TriggerWork {
  GameSystem *system;
  Field *field;
  FieldPlayer *player;
  FieldActor *actor;
  u16 frames;
};

// Blows the named actor down the tunnel, drops the wind back to calm and then moves the player one
// cell down. It shares the fans and the stage with the normal cycle, so that cycle also starts
// over.
BOOL DruzhuthouTriggerEvent_Run(GameEvent *, int *seq, void *work) {
  TriggerWork *t = (TriggerWork *)work;
  DruzhuthouWork *w = GymDruzhuthou_GetWork(t->field);
  if (!w || !t->actor) return TRUE;
  FieldActor *a = t->actor;
  t->frames++;
  switch (*seq) {
  case 0:
    if (!FldAct_CheckAcmdEnd(a)) break;
    QJL_SndSEPlay(SE_WIND_UP);
    // Restarting the count makes the next state's wait of 20 calls run from the wind-up sound,
    // however long the actor's last command took.
    t->frames = 0;
    *seq = 1;
    break;
  case 1:
    if (t->frames <= 20) break;
    QJL_SndSEPlay(SE_FLIGHT);
    *seq = 2;
    break;
  case 2:
    Druzhuthou_SetStage(w, 2);
    *seq = 3;
    break;
  case 3:
    if (Druzhuthou_IsCenterAnmDone(w) && Druzhuthou_IsFanAnmDone(w)) *seq = 4;
    break;
  case 4: {
    if (!FldAct_CheckAcmdEnd(a)) break;
    VEC_Vec end;
    CopyActorWPos(a, &end);
    // The distance is fixed, and no cell on the way is tested.
    end.z += TRIGGER_DISTANCE;
    Druzhuthou_CreateLerpTask(t->field, a, &end, 30);
    SetActorFlag(a, FLAG_FLYING);
    // The actor moves for 30 frames, so a delay of 24 sets the shake off near the end of the
    // flight.
    AddShake(t->field, 24);
    QJL_SndSEPlay(SE_GUST);
    *seq = 5;
    break;
  }
  case 5:
    if (FldAct_CheckAcmdEnd(a)) FldAct_SetAcmd(a, (u16)((GetActorFaceDir(a) + 1) % 4));
    if (TasksLeft(t->field) > 1) break;
    StopSound(SE_GUST);
    QJL_SndSEPlay(SE_STOP_ACTOR);
    // Begins the fade-out and the slowing of the fans; the counter was already set to 0 when the
    // gust started.
    Druzhuthou_SetStage(w, 0);
    *seq = 6;
    break;
  case 6:
    MovePlayerDown(t->field, t->player, 1, 2);
    *seq = 7;
    break;
  case 7:
    if (TasksLeft(t->field) == 0) *seq = 8;
    break;
  default: {
    ClearActorFlag(a, FLAG_FLYING);
    VEC_Vec pos;
    CopyActorWPos(a, &pos);
    // The flight changed only the world position, so the grid position has to follow or cell
    // lookups would still find the actor at its old place. For example, x at 504 units divides to
    // cell 31.
    SetActorGPos(a, pos.x / CELL, FldAct_GetGPosY(a), pos.z / CELL, GetActorFaceDir(a));
    StopSound(SE_FLIGHT);
    StopSound(SE_WIND_UP);
    return TRUE;
  }
  }
  return FALSE;
}

// Common setup for the travel, bump and cannon events, which all use a RideWork. The blocked value
// is worked out once by the caller and stays fixed for the whole event.
GameEvent *Druzhuthou_CreateEvent(GameSystem *gs, GameEventFunc run, s32 blocked) {
  GameEvent *event = GameEvent_Create(gs, nullptr, run, sizeof(RideWork));
  RideWork *r = (RideWork *)event->work;
  Field *field = GSYS_GetField(gs);
  *r = RideWork{};
  r->system = gs;
  r->field = field;
  r->player = Field_GetPlayer(field);
  r->actor = FieldPlayer_GetActor(r->player);
  r->stopReason = STOP_NONE;
  r->blocked = blocked;
  return event;
}

GameEvent *Druzhuthou_CreateCannonEvent(GameSystem *gs) { return Druzhuthou_CreateEvent(gs, DruzhuthouCannonEvent_Run, 0); }

GameEvent *Druzhuthou_CreateRideEvent(GameSystem *gs, s32 cell, s32 x, s32 z) {
  Field *field = GSYS_GetField(gs);
  const s32 blocked = Druzhuthou_GetCell(x, z + 1) == DRUZHUTHOU_CELL_WALL || ActorOn(field, x, z + 1);
  // An open cell gives the flight; other cells give the bump. Shelter and launch cells don't get
  // this far, because CheckStep returns on them earlier.
  return Druzhuthou_CreateEvent(gs, cell != DRUZHUTHOU_CELL_OPEN ? DruzhuthouBumpEvent_Run : DruzhuthouTravelEvent_Run,
                                blocked);
}

GameEvent *Druzhuthou_CreateTriggerEvent(GameSystem *gs, FieldActor *actor) {
  GameEvent *event = GameEvent_Create(gs, nullptr, DruzhuthouTriggerEvent_Run, sizeof(TriggerWork));
  TriggerWork *t = (TriggerWork *)event->work;
  Field *field = GSYS_GetField(gs);
  *t = TriggerWork{gs, field, Field_GetPlayer(field), actor, 0};
  return event;
}

}  // namespace

// ---------------------------------------------------------------- the gimmick row

void GymDruzhuthou_Init(Field *field) {
  GameSystem *gs = Field_GetGameSystem(field);
  DruzhuthouSave *save = Druzhuthou_GetSave(gs);
  auto *w = (DruzhuthouWork *)Field_AllocGimmickWorkBlock(field, DRUZHUTHOU_WORK_TAG, Field_GetHeapID(field),
                                                          sizeof(DruzhuthouWork));
  if (!w || !save) return;
  *w = DruzhuthouWork{};
  w->heapId = HEAP_ID;
  w->set = Field_GetExpObjSystem(field);
  w->player = Field_GetPlayer(field);
  w->sound = GameData_GetFieldSoundSystem(GSYS_GetGameData(gs));
  w->save = save;
  w->started = DruzhuthouSave_GetStarted(save);
  w->windFrames = DruzhuthouSave_GetFrames(save);
  // Must come last: it loads the scene into the set and picks the stage from the counter, both
  // filled in above.
  Druzhuthou_ApplyFrames(w);
}

void GymDruzhuthou_End(Field *field) {
  DruzhuthouWork *w = GymDruzhuthou_GetWork(field);
  if (!w) return;
  // The counter lives in the work block while the room is loaded, so it has to be written back
  // before the block is deleted.
  DruzhuthouSave_SetStarted(w->save, w->started);
  DruzhuthouSave_SetFrames(w->save, w->windFrames);
  if (w->sound) FieldSnd_StopAmbience(w->sound, DRUZHUTHOU_AMBIENCE);
  Druzhuthou_FreeScene(w);
  Field_DeleteGimmickWorkBlock(field, DRUZHUTHOU_WORK_TAG);
}

void GymDruzhuthou_Update(Field *field) {
  DruzhuthouWork *w = GymDruzhuthou_GetWork(field);
  if (!w) return;
  StepEffects(w);
  Druzhuthou_StepAnimations(w);
  Druzhuthou_StepFanPitch(w);
}

// Returns an event for the caller to run, or null when the step only advances the cycle or changes
// nothing.
GameEvent *GymDruzhuthou_CheckStep(GameSystem *gameSystem) {
  Field *field = gameSystem ? GSYS_GetField(gameSystem) : nullptr;
  DruzhuthouWork *w = GymDruzhuthou_GetWork(field);
  if (!w) return nullptr;
  s32 x, y, z;
  FieldPlayer_GetGPos(w->player, &x, &y, &z);
  const s32 c = Druzhuthou_GetCell(x, z);
  // The wind stands still until the player has touched the start cell once. That is saved at once,
  // and the touching step itself isn't counted.
  if (!w->started) {
    if (c == DRUZHUTHOU_CELL_START) {
      w->started = 1;
      DruzhuthouSave_SetStarted(w->save, 1);
    }
    return nullptr;
  }
  // Shelter holds the counter without resetting it, so the cycle goes on from the same value when
  // the player steps out.
  if (c == DRUZHUTHOU_CELL_SHELTER) return nullptr;
  if (c == DRUZHUTHOU_CELL_LAUNCH) return Druzhuthou_CreateCannonEvent(gameSystem);
  w->windFrames++;
  // Counts below 60 are stage 0 and those from 60 up to the gust threshold are stage 1, so the
  // step from 59 to 60 raises the breeze.
  const u8 stage = Druzhuthou_GetStage(w->windFrames);
  if (stage == w->stage) return nullptr;
  Druzhuthou_SetStage(w, stage);
  // Only a change to the gust moves the player; calm and breeze alter just the scene and the
  // sound.
  return stage == 2 ? Druzhuthou_CreateRideEvent(gameSystem, c, x, z) : nullptr;
}

// Despite the name this starts the trigger event, which carries off the actor with this ID, and
// not the launch of the player. An unknown ID is logged and gives null.
GameEvent *GymDruzhuthou_StartCannon(GameSystem *gameSystem, u16 actorId) {
  Field *field = gameSystem ? GSYS_GetField(gameSystem) : nullptr;
  if (!GymDruzhuthou_GetWork(field)) return nullptr;
  FieldActor *actor = FindFieldActor(Field_GetActorSystem(field), actorId);
  if (!actor) {
    std::fprintf(stderr, "qzport: wind tunnel: no actor %u to blow away\n", actorId);
    return nullptr;
  }
  return Druzhuthou_CreateTriggerEvent(gameSystem, actor);
}

}  // namespace QZ_NS
