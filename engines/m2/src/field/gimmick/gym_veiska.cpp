// The switch gym's switches and their objects, and the movement changes at
// its places.
#include "m2/gym_veiska.h"

#include <initializer_list>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/field_exp_obj.h"
#include "m2/fieldmap.h"
#include "m2/fieldmap_ctrl_hybrid.h"
#include "m2/game_data.h"
#include "m2/gimmick_state.h"
#include "m2/services.h"
#include "m2/snd.h"

namespace QZ_NS {

// Actors 0 to 2 are the switches and 3 to 5 their objects, so OBJECT_FIRST has to follow the
// layout of sActors: switch 1 pairs with actor 4.
enum : u32 {
  RESOURCES = 3,
  ACTORS = 6,
  ANIMATIONS = 2,
  OBJECT_FIRST = 3,
  SE_FLIP = 1744,
  SE_FLIPPED = 1776,
};

QZ_MACHDATA static QJL_G3DSceneRes sResources[RESOURCES];
QZ_ASSET(QZ_GAME_CODE, "gym_veiska_sResources", sResources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sModelAAnimations[ANIMATIONS];
QZ_ASSET(QZ_GAME_CODE, "gym_veiska_sModelAAnimations", sModelAAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sModelBAnimations[ANIMATIONS];
QZ_ASSET(QZ_GAME_CODE, "gym_veiska_sModelBAnimations", sModelBAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sMovingAnimations[ANIMATIONS];
QZ_ASSET(QZ_GAME_CODE, "gym_veiska_sMovingAnimations", sMovingAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sActors[ACTORS] = {
    {0, 0, 0, sModelAAnimations, 0}, {0, 0, 0, sModelBAnimations, 0}, {0, 0, 0, sModelAAnimations, 0},
    {0, 0, 0, sMovingAnimations, 0}, {0, 0, 0, sMovingAnimations, 0}, {0, 0, 0, sMovingAnimations, 0}};
QZ_ASSET(QZ_GAME_CODE, "gym_veiska_sActors", sActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sSceneSetup = {sResources, 0, sActors, 0};
QZ_ASSET(QZ_GAME_CODE, "gym_veiska_sSceneSetup", sSceneSetup, "ptr,u16*4,ptr,u16*4")

QZ_MACHDATA static VEC_Vec sFirstPositions[VEISKA_SWITCHES];
QZ_ASSET(QZ_GAME_CODE, "gym_veiska_sFirstPositions", sFirstPositions, "fx32*3")
QZ_MACHDATA static VEC_Vec sSecondPositions[VEISKA_SWITCHES];
QZ_ASSET(QZ_GAME_CODE, "gym_veiska_sSecondPositions", sSecondPositions, "fx32*3")
QZ_MACHDATA static GymVeiskaPlace sPlacePreconditions[VEISKA_PLACES];
QZ_ASSET(QZ_GAME_CODE, "gym_veiska_sPlacePreconditions", sPlacePreconditions, "u16*2")

namespace {

// sw is the switch that the current event works on, or -1 before the first one. It is shared by
// both kinds of event and read on each of their steps, so only one should be under way at a time.
struct Work {
  s32 sw;
};
static_assert(sizeof(Work) == VEISKA_WORK_SIZE, "the switch gym's work block");

Field *FieldOf(GameSystem *gameSystem) { return gameSystem ? GSYS_GetField(gameSystem) : nullptr; }

// Gives null outside this gym, which is how the public functions do nothing on other fields.
Work *GetWork(Field *field) {
  if (!field || !Field_CheckGimmickID(field, VEISKA_GIMMICK)) return nullptr;
  return (Work *)Field_GetGimmickWorkBlock(field, VEISKA_WORK_TAG);
}

GymVeiskaSave *GetSave(GameSystem *gameSystem) {
  GameData *gd = gameSystem ? GSYS_GetGameData(gameSystem) : nullptr;
  return gd ? (GymVeiskaSave *)GimmickState_GetUserData(GameData_GetGimmickState(gd), VEISKA_GIMMICK) : nullptr;
}

// Any value but 0 counts as 1.
u32 GymVeiska_IsSwitchFlipped(const GymVeiskaSave *save, u32 sw) { return save->state[sw] ? 1 : 0; }

u32 ActorOf(u32 sw, BOOL isSwitch) { return isSwitch ? sw : sw + OBJECT_FIRST; }

FieldExpObjAnm *GetAnimation(FieldExpObj *set, u32 actor, u32 anm) {
  return FieldExpObj_GetAnmInfo(set, VEISKA_SLOT, actor, anm);
}

// Animation s starts from the look of state s, so a state is shown by holding its animation at
// frame 0, paused. The other animation is taken off, which leaves one in charge of the model.
void GymVeiska_ShowSwitchState(FieldExpObj *set, u32 state, u32 sw, BOOL isSwitch) {
  const u32 actor = ActorOf(sw, isSwitch);
  const u32 s = state ? 1 : 0;
  FieldExpObj_SetAnm(set, VEISKA_SLOT, actor, s, TRUE);
  FieldExpObj_SetAnm(set, VEISKA_SLOT, actor, 1 - s, FALSE);
  FieldExpObj_SetAnmFrame(set, VEISKA_SLOT, actor, s, 0);
  if (FieldExpObjAnm *a = GetAnimation(set, actor, s)) FieldExpObjAnm_SetPaused(a, TRUE);
}

// Plays the animation of state s from where it rests; it counts as
// playing until a step reaches its end. An object shown in the other
// state (its event run after the flip) gets the animation bound, so the
// event still ends.
void Play(FieldExpObj *set, u32 actor, u32 s) {
  FieldExpObjAnm *a = FieldExpObj_SetAnm(set, VEISKA_SLOT, actor, s, TRUE);
  if (!a) return;
  FieldExpObjAnm_SetPaused(a, FALSE);
  a->playing = 1;
}

// A missing animation counts as finished, so an event cannot wait for it forever.
bool Finished(FieldExpObj *set, u32 actor, u32 s) {
  FieldExpObjAnm *a = GetAnimation(set, actor, s);
  return !a || FieldExpObjAnm_IsPlaybackFinished(a);
}

// Both events keep the state they started from in their step.
BOOL RunSwitchEvent(GameEvent *event, int *seq, BOOL isSwitch) {
  Field *field = GSYS_GetField(event->system);
  Work *w = GetWork(field);
  GymVeiskaSave *save = GetSave(event->system);
  // Ends the event at once when the field or save is not there, or when no valid switch was
  // chosen, which covers the -1 set by Init.
  if (!w || !save || w->sw < 0 || w->sw >= (s32)VEISKA_SWITCHES) return TRUE;
  FieldExpObj *set = Field_GetExpObjSystem(field);
  const u32 b = (u32)w->sw;
  const u32 actor = ActorOf(b, isSwitch);
  // The first call only records the state and starts the animation. A switch at state 0 plays
  // animation 0, and a later call that finds it finished shows state 1.
  if (*seq == 0) {
    *(u32 *)event->work = GymVeiska_IsSwitchFlipped(save, b);
    Play(set, actor, *(u32 *)event->work);
    if (isSwitch) QJL_SndSEPlay(SE_FLIP);
    *seq = 1;
    return FALSE;
  }
  // The recorded state is used instead of the save, which the other event may change while this
  // one is still playing.
  const u32 s = *(u32 *)event->work;
  if (!Finished(set, actor, s)) return FALSE;
  if (isSwitch) {
    // The running sound is stopped before the closing one begins.
    QJL_SndStop();
    QJL_SndSEPlay(SE_FLIPPED);
  }
  GymVeiska_ShowSwitchState(set, 1 - s, b, isSwitch);
  // Only the switch's own event writes the save, and only after the animation is over; the
  // object's event changes nothing but the model.
  if (isSwitch) save->state[b] = 1 - s;
  return TRUE;
}

BOOL GymVeiska_FlipSwitchEvent(GameEvent *event, int *seq, void *) { return RunSwitchEvent(event, seq, TRUE); }
BOOL GymVeiska_SwitchAnimEvent(GameEvent *event, int *seq, void *) { return RunSwitchEvent(event, seq, FALSE); }

// The switch number goes into the gym's work block, while the event's own block is a single u32
// for the state it started from. Returns null for a number out of range or outside this gym.
GameEvent *CreateSwitchEvent(GameSystem *gameSystem, u16 sw, GameEventFunc callback) {
  if (sw >= VEISKA_SWITCHES) return nullptr;
  Work *w = GetWork(FieldOf(gameSystem));
  if (!w) return nullptr;
  w->sw = sw;
  return GameEvent_Create(gameSystem, nullptr, callback, sizeof(u32));
}

BOOL GymVeiska_IsPlaceSwitchReady(const GymVeiskaSave *save, u32 place) {
  const GymVeiskaPlace &p = sPlacePreconditions[place];
  // A row naming no valid switch is never ready. This test also keeps the lookup in the save
  // within range.
  if (p.sw >= VEISKA_SWITCHES) return FALSE;
  // The left side is 0 or 1, so a row with any other state never matches.
  return GymVeiska_IsSwitchFlipped(save, p.sw) == p.state;
}

}  // namespace

// The scene has to be loaded before its actors are placed and posed. Each model then takes its
// look from the save, so switches flipped earlier appear flipped on entry.
void GymVeiska_Init(Field *field) {
  GymVeiskaSave *save = GetSave(Field_GetGameSystem(field));
  auto *w = (Work *)Field_AllocGimmickWorkBlock(field, VEISKA_WORK_TAG, Field_GetHeapID(field), VEISKA_WORK_SIZE);
  if (!w || !save) return;
  w->sw = -1;
  FieldExpObj *set = Field_GetExpObjSystem(field);
  LoadFieldExpandObjData(set, &sSceneSetup, VEISKA_SLOT);
  for (u32 i = 0; i < VEISKA_SWITCHES; i++) {
    for (BOOL isSwitch : {TRUE, FALSE}) {
      const u32 actor = ActorOf(i, isSwitch);
      // The first position table places the switches and the second their objects, both indexed by
      // switch number.
      if (QJL_G3DObjStatus *status = FieldExpObj_GetActorMatrixPtr(set, VEISKA_SLOT, actor))
        status->trans = isSwitch ? sFirstPositions[i] : sSecondPositions[i];
      FieldExpObj_SetActorCulling(set, VEISKA_SLOT, actor, TRUE);
      for (u32 a = 0; a < ANIMATIONS; a++) {
        if (FieldExpObjAnm *anm = GetAnimation(set, actor, a)) {
          // Looping is turned off because the events wait for playback to finish, and pausing
          // holds the models still until an event plays them.
          FieldExpObjAnm_SetLooped(anm, FALSE);
          FieldExpObjAnm_SetPaused(anm, TRUE);
        }
      }
      GymVeiska_ShowSwitchState(set, GymVeiska_IsSwitchFlipped(save, i), i, isSwitch);
    }
  }
}

// The work block shows that this gym was set up, so other fields return before anything is freed.
void GymVeiska_End(Field *field) {
  if (!GetWork(field)) return;
  Field_DeleteGimmickWorkBlock(field, VEISKA_WORK_TAG);
  FieldExpObj_FreeScene(Field_GetExpObjSystem(field), VEISKA_SLOT);
}

// The events depend on this: they start an animation and wait, and it is this stepping that brings
// it to its end. It must keep running while an event is under way.
void GymVeiska_Update(Field *field) {
  if (GetWork(field)) FieldExpObj_StepAllAnimations(Field_GetExpObjSystem(field));
}

GameEvent *GymVeiska_CreateFlipSwitchEvent(GameSystem *gameSystem, u16 sw) {
  return CreateSwitchEvent(gameSystem, sw, GymVeiska_FlipSwitchEvent);
}

GameEvent *GymVeiska_CreateSwitchAnimEvent(GameSystem *gameSystem, u16 sw) {
  return CreateSwitchEvent(gameSystem, sw, GymVeiska_SwitchAnimEvent);
}

void GymVeiska_ToggleMovementAtPlace(GameSystem *gameSystem, u16 place) {
  Field *field = FieldOf(gameSystem);
  GymVeiskaSave *save = GetSave(gameSystem);
  if (place >= VEISKA_PLACES || !GetWork(field) || !save) return;
  // The controller is cast to the hybrid type below, so this test of its type has to come first.
  if (Field_GetControllerTypeID(field) != VEISKA_HYBRID_CONTROLLER) return;
  // The player is replaced only while the place's switch is in the state its row asks for;
  // otherwise the call has no effect.
  if (!GymVeiska_IsPlaceSwitchReady(save, place)) return;
  if (auto *ctrl = (FieldmapCtrlHybridWork *)Field_GetController(field)) FieldmapCtrlHybrid_ReplacePlayer(ctrl, field);
}

}  // namespace QZ_NS
