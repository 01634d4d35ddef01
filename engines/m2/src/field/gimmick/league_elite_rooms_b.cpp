// The league's third and fourth elite rooms: a platform that lowers its
// rider while the camera shakes, and an actor dropped from above among
// looping models; two saved words each rebuild the room's look.
#include "host/asset.h"
#include "base/machine_mem.h"
#include "fx/fx.h"
#include "fx/fx_trig.h"

#include "m2/field_actor.h"
#include "m2/field_gimmick_league.h"
#include "m2/field_player.h"
#include "m2/field_snd.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/league_rooms.h"
#include "m2/services.h"
#include "m2/snd.h"

namespace QZ_NS {

// Builds, steps and tears down two rooms from their saved words. On entry a work block is
// allocated, the scene is loaded into GIMMICK_SCENE_SLOT, the models are initialised, and the
// saved words choose what is shown and how it is posed. Between entry and exit, calls find the
// work by gimmick id and do nothing without it; they start animations, set a saved word or return
// an event. Longer motions run as game events (platform, model 1) or field tasks (camera shake,
// actor drop). These hold plain pointers to the scene, work or actors, so they must end before
// those are freed.
QZ_MACHDATA static QJL_G3DSceneRes sDorvekResources[8];
QZ_ASSET(QZ_GAME_CODE, "league_elite_rooms_b_sDorvekResources", sDorvekResources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sDorvekModel0Animations[2];
QZ_ASSET(QZ_GAME_CODE, "league_elite_rooms_b_sDorvekModel0Animations", sDorvekModel0Animations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sDorvekModel1Animations[3];
QZ_ASSET(QZ_GAME_CODE, "league_elite_rooms_b_sDorvekModel1Animations", sDorvekModel1Animations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sDorvekModel3Animations[2];
QZ_ASSET(QZ_GAME_CODE, "league_elite_rooms_b_sDorvekModel3Animations", sDorvekModel3Animations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sDorvekActors[DORVEK_MODELS] = {{0, 0, 0, sDorvekModel0Animations, 0},
                                                                    {0, 0, 0, sDorvekModel1Animations, 0},
                                                                    {0, 0, 0, nullptr, 0},
                                                                    {0, 0, 0, sDorvekModel3Animations, 0}};
// The position in this table is the model number: DorvekRoom_Init passes the same index to
// GimmickScene_InitModel and reads anmCount from that entry, so reordering the entries changes
// what each call acts on.
QZ_ASSET(QZ_GAME_CODE, "league_elite_rooms_b_sDorvekActors", sDorvekActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sDorvekSceneSetup = {sDorvekResources, 0, sDorvekActors, 0};
QZ_ASSET(QZ_GAME_CODE, "league_elite_rooms_b_sDorvekSceneSetup", sDorvekSceneSetup, "ptr,u16*4,ptr,u16*4")

QZ_MACHDATA static QJL_G3DSceneRes sKrybrernResources[22];
QZ_ASSET(QZ_GAME_CODE, "league_elite_rooms_b_sKrybrernResources_raw", sKrybrernResources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sKrybrernAnimations[KRYBRERN_MODELS][5];
QZ_ASSET(QZ_GAME_CODE, "league_elite_rooms_b_sKrybrernAnimations", sKrybrernAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sKrybrernActors[KRYBRERN_MODELS] = {
    {0, 0, 0, sKrybrernAnimations[0], 0}, {0, 0, 0, sKrybrernAnimations[1], 0}, {0, 0, 0, sKrybrernAnimations[2], 0},
    {0, 0, 0, sKrybrernAnimations[3], 0}, {0, 0, 0, sKrybrernAnimations[4], 0}, {0, 0, 0, sKrybrernAnimations[5], 0}};
QZ_ASSET(QZ_GAME_CODE, "league_elite_rooms_b_sKrybrernActors", sKrybrernActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sKrybrernSceneSetup = {sKrybrernResources, 0, sKrybrernActors, 0};
QZ_ASSET(QZ_GAME_CODE, "league_elite_rooms_b_sKrybrernSceneSetup", sKrybrernSceneSetup, "ptr,u16*4,ptr,u16*4")

namespace {

constexpr VEC_Vec kPlace{0x100000, 0, 0x100000};
// Heights and places have 12 fractional bits, so the platform stands at x 248, z 120 and starts at
// 12 units a frame. PLATFORM_GROWTH is a factor of 4512/4096, about 1.10 per frame.
constexpr FX_fx32 PLATFORM_X = 0xF8000, PLATFORM_Z = 0x78000, PLATFORM_SPEED = 0xC000, PLATFORM_GROWTH = 4512;
// Indices into the saved words of either room. FLAG_SECOND is tested first on entry and outranks
// FLAG_FIRST.
enum : u32 { FLAG_FIRST = 0, FLAG_SECOND = 1 };
enum : u16 { SE_LANDING = 2201, AMBIENCE_KRYBRERN = 2191, ACMD_RIDE = 100 };
constexpr GimmickShakeParams kLandingShake{4, 10, 3, 0, 0};

DorvekWork *DorvekOf(GameSystem *gs) { return (DorvekWork *)GimmickScene_GetWorkFromSystem(gs, DORVEK_GIMMICK); }
KrybrernWork *KrybrernOf(GameSystem *gs) {
  return (KrybrernWork *)GimmickScene_GetWorkFromSystem(gs, KRYBRERN_GIMMICK);
}

// State of one ride. height and speed change from frame to frame, rider may be null, and
// bouncePeriod is used as a divisor, so it must not be 0.
struct PlatformEventData {
  FieldExpObj *set;
  Field *field;
  s32 height;
  s32 target;
  s32 speed;
  FieldActor *rider;
  u32 bouncePeriod;
  u16 bounceCounter;
  s16 bounceAmplitude;
};

// State of one falling actor. The task reads work when the actor lands, so both pointers must stay
// valid until then.
struct DropTaskData {
  FX_fx32 target;
  FX_fx32 speed;
  FieldActor *actor;
  KrybrernWork *work;
};

// Moves platform and rider to the same height in one step so that they cannot drift apart. The
// rider's grid height has to follow its world height: a cell is 16 units, so h = 0x20000 (32
// units) gives 2.
void DorvekRoom_SetPlatformY(FieldExpObj *set, FieldActor *rider, FX_fx32 h) {
  const VEC_Vec pos{PLATFORM_X, h, PLATFORM_Z};
  GimmickScene_SetTranslation(set, DORVEK_PLATFORM, &pos);
  if (!rider) return;
  VEC_Vec p;
  CopyActorWPos(rider, &p);
  p.y = h;
  SetActorWPosValue(rider, &p);
  SetActorGPosY(rider, (h >> 4) / 4096);
}

// Runs through seq 0 to 3: start the shake, fall with growing speed, settle, then wait and release
// the rider. The pause put on the rider at creation is lifted only in the last state, so leaving
// early would keep the actor frozen.
BOOL DorvekRoom_PlatformEvent(GameEvent *, int *seq, void *data) {
  auto *d = (PlatformEventData *)data;
  switch (*seq) {
  case 0: {
    GimmickScene_Show(d->set, DORVEK_PLATFORM, TRUE);
    // The shake starts so that it runs out with the landing.
    s32 h = d->height, v = d->speed, n = 0;
    // Plays the fall ahead of time to count its frames. The steps must stay the same as those in
    // state 1, or the shake and the landing move apart.
    while (h >= d->target) {
      h -= v;
      v = FX_MulFunc(v, PLATFORM_GROWTH);
      n++;
    }
    GimmickShakeParams p = kLandingShake;
    // For a drop of 80 units the steps 12, 13.2, 14.6, 16.0, 17.7 and 19.5 pass the target on the
    // sixth, so n is 6 and the delay is 1.
    p.delay = (s16)(n - 5);
    GimmickScene_CreateShakeTask(d->field, &p, DorvekRoom_CameraShakeTask);
    *seq = 1;
    return FALSE;
  }
  case 1:
    d->height -= d->speed;
    d->speed = FX_MulFunc(d->speed, PLATFORM_GROWTH);
    // The last step usually overshoots, so the height is set back to the target before the
    // platform and rider are placed.
    if (d->target >= d->height) {
      d->height = d->target;
      QJL_SndSEPlay(SE_LANDING);
      *seq = 2;
    }
    DorvekRoom_SetPlatformY(d->set, d->rider, d->height);
    return FALSE;
  case 2: {
    d->bounceCounter++;
    // The remainder keeps the angle below half a turn, so the sine is not negative and the offset
    // cannot push the platform under its resting height. With a period of 1 the angle is 0 each
    // frame.
    const u16 angle = (u16)(((u32)d->bounceCounter * 32768u / d->bouncePeriod) % 32768u);
    const s32 s = FX_SinIdx(angle);
    s32 offset = d->bounceAmplitude * s;
    // The amplitude shrinks on frames where the sine is zero, when the offset is zero too, so the
    // change causes no jump. From 30 with a period of 1 it runs 19, 8, -3, and this state ends on
    // its third frame.
    if (s == 0) d->bounceAmplitude = (s16)(d->bounceAmplitude - 11);
    if (d->bounceAmplitude <= 0) {
      offset = 0;
      *seq = 3;
    }
    DorvekRoom_SetPlatformY(d->set, d->rider, DORVEK_PLATFORM_DOWN + offset);
    return FALSE;
  }
  default:
    // Holds the event open until the field's task manager has no work left, and only then gives
    // the rider back.
    if (!FieldTaskManager_IsIdle(Field_GetTaskManager(d->field))) return FALSE;
    if (d->rider) {
      FldAct_FreeAcmd(d->rider);
      ClearActorFlag(d->rider, FLDACT_ANIME_PAUSED);
    }
    return TRUE;
  }
}

// Prepares the ride but does not move anything; the first step happens when the event runs. The
// data is cleared first, so bounceCounter starts at 0.
GameEvent *DorvekRoom_CreatePlatformEvent(GameSystem *gs, DorvekWork *w) {
  GameEvent *event = GameEvent_Create(gs, nullptr, DorvekRoom_PlatformEvent, sizeof(PlatformEventData));
  if (!event) return nullptr;
  auto *d = (PlatformEventData *)GameEvent_GetData(event);
  *d = PlatformEventData{};
  d->set = w->head.set;
  d->field = w->head.field;
  d->height = DORVEK_PLATFORM_UP;
  d->target = DORVEK_PLATFORM_DOWN;
  d->speed = PLATFORM_SPEED;
  d->rider = FindFieldActor(Field_GetActorSystem(w->head.field), 0);
  d->bouncePeriod = 1;
  d->bounceAmplitude = 30;
  // Without actor 0 the platform still makes the trip, empty.
  if (d->rider) {
    FldAct_SetAcmd(d->rider, ACMD_RIDE);
    SetActorFlag(d->rider, FLDACT_ANIME_PAUSED);
  }
  return event;
}

// Lowers the actor by a fixed step per call and returns 1 once it is at or below the target. A
// speed of 0 would keep an actor that starts above the target there, with the task still running.
u32 GimmickKrybrern_ActorDropTask(void *data) {
  auto *d = (DropTaskData *)data;
  VEC_Vec p;
  CopyActorWPos(d->actor, &p);
  p.y -= d->speed;
  SetActorWPosValue(d->actor, &p);
  if (p.y > d->target) return 0;
  // The position was written without clamping, so it may lie up to one step below the target when
  // this is called. Model 2 appears only now, at the landing.
  CheckRecalcActorY(d->actor);
  FieldExpObj *s = d->work->head.set;
  GimmickScene_Show(s, 2, TRUE);
  GimmickScene_PlayAnimation(s, 2, 0, FALSE, 0);
  return 1;
}

}  // namespace

// Gives the shake runner the untyped signature that a field task callback needs.
u32 DorvekRoom_CameraShakeTask(void *data) { return GimmickScene_RunShake((GimmickShakeTask *)data); }

// ---------------------------------------------------------------- third room

void DorvekRoom_Init(Field *field) {
  auto *w = (DorvekWork *)GimmickScene_AllocWork(field, sizeof(DorvekWork), TRUE);
  if (!w) return;
  FieldExpObj *s = w->head.set;
  LoadFieldExpandObjData(s, &sDorvekSceneSetup, GIMMICK_SCENE_SLOT);
  // Every model is put at kPlace here, which is why the platform gets its own translation at the
  // end of the function.
  for (u32 m = 0; m < DORVEK_MODELS; m++) GimmickScene_InitModel(s, m, sDorvekActors[m].anmCount, &kPlace, TRUE);
  GimmickScene_Show(s, 0, TRUE);
  GimmickScene_Show(s, 1, TRUE);
  const u32 *saved = w->head.saved;
  FX_fx32 height = DORVEK_PLATFORM_UP;
  // The finished state: models 0 and 1 stand at the end of their animations, the platform is
  // visible and down, and model 3 is not shown.
  if (saved[FLAG_SECOND]) {
    GimmickScene_PoseAtEnd(s, 0, 0);
    GimmickScene_PoseAtEnd(s, 0, 1);
    GimmickScene_Show(s, DORVEK_PLATFORM, TRUE);
    for (u32 a = 0; a < 3; a++) GimmickScene_PoseAtEnd(s, 1, a);
    height = DORVEK_PLATFORM_DOWN;
  } else {
    GimmickScene_Show(s, 3, TRUE);
    // Matches the end of DorvekRoom_PlayModel0Anims together with DorvekRoom_PlayModel3Anim called
    // with second = 0. The platform stays up and is not shown.
    if (saved[FLAG_FIRST]) {
      GimmickScene_PoseAtEnd(s, 3, 0);
      GimmickScene_PoseAtEnd(s, 0, 0);
      GimmickScene_PoseAtEnd(s, 0, 1);
    }
  }
  const VEC_Vec pos{PLATFORM_X, height, PLATFORM_Z};
  GimmickScene_SetTranslation(s, DORVEK_PLATFORM, &pos);
}

void DorvekRoom_End(Field *field) {
  auto *w = (DorvekWork *)GimmickScene_GetWork(field, DORVEK_GIMMICK);
  GimmickScene_FreeWork(field, w ? &w->head : nullptr);
}

void DorvekRoom_Update(Field *field) {
  if (auto *w = (DorvekWork *)GimmickScene_GetWork(field, DORVEK_GIMMICK)) FieldExpObj_StepAllAnimations(w->head.set);
}

// Sets the saved word at the start of the animations, so a re-entry while they still run shows
// their end pose.
void DorvekRoom_PlayModel0Anims(GameSystem *gameSystem) {
  DorvekWork *w = DorvekOf(gameSystem);
  if (!w) return;
  GimmickScene_PlayAnimation(w->head.set, 0, 0, FALSE, 0);
  GimmickScene_PlayAnimation(w->head.set, 0, 1, FALSE, 0);
  w->head.saved[FLAG_FIRST] = 1;
}

// Starts one of model 3's two animations and stops the other so that they do not both drive the
// model. Nothing is saved here.
void DorvekRoom_PlayModel3Anim(GameSystem *gameSystem, u16 second) {
  DorvekWork *w = DorvekOf(gameSystem);
  if (!w) return;
  GimmickScene_PlayAnimation(w->head.set, 3, second ? 1 : 0, FALSE, 0);
  GimmickScene_StopAnimation(w->head.set, 3, second ? 0 : 1);
}

// The matching end poses on re-entry depend on FLAG_SECOND, which DorvekRoom_LowerPlatform sets
// and this does not.
void DorvekRoom_PlayModel1Anims(GameSystem *gameSystem) {
  DorvekWork *w = DorvekOf(gameSystem);
  if (!w) return;
  for (u32 a = 0; a < 3; a++) GimmickScene_PlayAnimation(w->head.set, 1, a, FALSE, 0);
}

// The word is saved once the event exists, before the platform has moved; if creation fails the
// room keeps its earlier state. The caller has to run the returned event.
GameEvent *DorvekRoom_LowerPlatform(GameSystem *gameSystem) {
  DorvekWork *w = DorvekOf(gameSystem);
  if (!w) return nullptr;
  GameEvent *event = DorvekRoom_CreatePlatformEvent(gameSystem, w);
  if (event) w->head.saved[FLAG_SECOND] = 1;
  return event;
}

// ---------------------------------------------------------------- fourth room

void GimmickKrybrern_Setup(Field *field) {
  auto *w = (KrybrernWork *)GimmickScene_AllocWork(field, sizeof(KrybrernWork), TRUE);
  if (!w) return;
  FieldExpObj *s = w->head.set;
  LoadFieldExpandObjData(s, &sKrybrernSceneSetup, GIMMICK_SCENE_SLOT);
  for (u32 m = 0; m < KRYBRERN_MODELS; m++) GimmickScene_InitModel(s, m, sKrybrernActors[m].anmCount, &kPlace, TRUE);
  const u32 *saved = w->head.saved;
  // Once the second word is set, only model 0 is shown, and the early return also leaves actor 0
  // unhidden.
  if (saved[FLAG_SECOND]) {
    GimmickScene_Show(s, 0, TRUE);
    GimmickScene_PlayAnimation(s, 0, 0, TRUE, 0);
    GimmickScene_PlayAnimation(s, 0, 1, TRUE, 0);
    GimmickScene_StopAnimation(s, 0, 2);
    return;
  }
  // GimmickKrybrern_DropActor undoes this hiding for the actor id it is given.
  if (FieldActor *a = FindFieldActor(Field_GetActorSystem(field), 0)) SetActorHidden(a, TRUE);
  GimmickScene_Show(s, 5, TRUE);
  GimmickScene_PlayAnimation(s, 5, 0, TRUE, 0);
  GimmickScene_StopAnimation(s, 5, 1);
  GimmickScene_Show(s, 1, TRUE);
  // Animations 0 to 3 wait for GimmickKrybrern_Model1Event, which swaps them in for animation 4.
  for (u32 a = 0; a < 4; a++) GimmickScene_StopAnimation(s, 1, a);
  GimmickScene_PlayAnimation(s, 1, 4, TRUE, 0);
  // Models 3 and 4 belong to the untouched room; after the first word is set they are not shown on
  // re-entry.
  if (!saved[FLAG_FIRST]) {
    GimmickScene_Show(s, 3, TRUE);
    GimmickScene_PlayAnimation(s, 3, 0, TRUE, 0);
    GimmickScene_StopAnimation(s, 3, 1);
    GimmickScene_StopAnimation(s, 3, 2);
    GimmickScene_Show(s, 4, TRUE);
  }
}

// The ambience is stopped before the work goes, and only if there is a field sound system.
void GimmickKrybrern_End(Field *field) {
  auto *w = (KrybrernWork *)GimmickScene_GetWork(field, KRYBRERN_GIMMICK);
  if (!w) return;
  if (FieldSnd *snd = GameData_GetFieldSoundSystem(GSYS_GetGameData(Field_GetGameSystem(field))))
    FieldSnd_StopAmbience(snd, AMBIENCE_KRYBRERN);
  GimmickScene_FreeWork(field, &w->head);
}

void GimmickKrybrern_Update(Field *field) {
  if (auto *w = (KrybrernWork *)GimmickScene_GetWork(field, KRYBRERN_GIMMICK))
    FieldExpObj_StepAllAnimations(w->head.set);
}

// A nonzero which starts model 5 and sets the second word; zero starts models 3 and 4 and sets the
// first. The words are set as the animations start, so re-entry does not replay them.
void GimmickKrybrern_PlayModels34Or5(GameSystem *gameSystem, u16 which) {
  KrybrernWork *w = KrybrernOf(gameSystem);
  if (!w) return;
  FieldExpObj *s = w->head.set;
  if (which) {
    GimmickScene_PlayAnimation(s, 5, 0, TRUE, 0);
    GimmickScene_PlayAnimation(s, 5, 1, FALSE, 0);
    w->head.saved[FLAG_SECOND] = 1;
    return;
  }
  GimmickScene_PlayAnimation(s, 3, 1, FALSE, 0);
  GimmickScene_PlayAnimation(s, 3, 2, FALSE, 0);
  GimmickScene_Show(s, 4, TRUE);
  GimmickScene_PlayAnimation(s, 4, 0, FALSE, 0);
  GimmickScene_PlayAnimation(s, 4, 1, FALSE, 0);
  w->head.saved[FLAG_FIRST] = 1;
}

// Waits for animation 4 of model 1 to be done, then on the following call starts 0 to 3 and stops
// 4, so the change does not cut into a running cycle. The event data is a single scene pointer.
static BOOL GimmickKrybrern_Model1Event(GameEvent *, int *seq, void *data) {
  FieldExpObj *s = *(FieldExpObj **)data;
  if (*seq == 0) {
    if (GimmickScene_IsDone(s, 1, 4)) *seq = 1;
    return FALSE;
  }
  GimmickScene_Show(s, 1, TRUE);
  for (u32 a = 0; a < 4; a++) GimmickScene_PlayAnimation(s, 1, a, FALSE, 0);
  GimmickScene_StopAnimation(s, 1, 4);
  return TRUE;
}

GameEvent *GimmickKrybrern_CreateModel1Event(GameSystem *gameSystem) {
  KrybrernWork *w = KrybrernOf(gameSystem);
  if (!w) return nullptr;
  GameEvent *event = GameEvent_Create(gameSystem, nullptr, GimmickKrybrern_Model1Event, sizeof(FieldExpObj *));
  if (event) *(FieldExpObj **)GameEvent_GetData(event) = w->head.set;
  return event;
}

// Leaves animations 0 and 1 as Setup starts them when the second word is set, but also plays
// animation 2, which Setup keeps stopped.
void GimmickKrybrern_CallPlayModel0(GameSystem *gameSystem) {
  KrybrernWork *w = KrybrernOf(gameSystem);
  if (!w) return;
  FieldExpObj *s = w->head.set;
  GimmickScene_Show(s, 0, TRUE);
  GimmickScene_PlayAnimation(s, 0, 0, TRUE, 0);
  GimmickScene_PlayAnimation(s, 0, 1, TRUE, 0);
  GimmickScene_PlayAnimation(s, 0, 2, FALSE, 0);
}

// Makes the actor visible, then hands its fall to a task. If no task can be created, the actor
// stays visible at its present place.
void GimmickKrybrern_DropActor(GameSystem *gameSystem, u16 actorId, u16 speed) {
  KrybrernWork *w = KrybrernOf(gameSystem);
  if (!w) return;
  Field *field = w->head.field;
  FieldActor *actor = FindFieldActor(Field_GetActorSystem(field), actorId);
  if (!actor) return;
  SetActorHidden(actor, FALSE);
  FieldTask *task = FieldTask_Create(Field_GetHeapID(field), sizeof(DropTaskData), GimmickKrybrern_ActorDropTask);
  if (!task) return;
  auto *d = (DropTaskData *)FieldTask_GetData(task);
  VEC_Vec player;
  // The target is the player's height at this moment and is not updated during the fall. The speed
  // argument counts 1/16 units per frame: 16 * 256 is 4096, one unit.
  FieldPlayer_GetWPos(Field_GetPlayer(field), &player);
  *d = {player.y, (FX_fx32)speed * 256, actor, w};
  FieldTaskManager_AddTask(Field_GetTaskManager(field), task, nullptr);
}

}  // namespace QZ_NS
