// The insect gym. Its lasting state is the gimmick's user words (switches,
// targets, gates), so a rebuilt field shows each in its rest pose; the work
// block holds only what one push or one script event needs.
#include "m1/gym_insect.h"

#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/demo3d_event.h"
#include "m1/field_actor.h"
#include "m1/field_event_check.h"
#include "m1/field_exp_obj.h"
#include "m1/field_gimmick.h"
#include "m1/field_player.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/game_system.h"
#include "m1/hall_of_fame.h"
#include "m1/key.h"
#include "m1/snd.h"

namespace QZ_NS {

namespace {

// The facing values double as offsets. Effect animations 0 and 1 are the bump at a gate's middle
// (up, down), 2 and 3 the bump at its side, and 4 to 7 the opening. Push animations 0 and 1 are
// the way through, 2 and 3 the side bump. Renumbering FACE_UP or FACE_DOWN would break these
// picks.
enum : u32 {
  SLOT = 0,
  RESOURCES = 2,
  TWO_ANIMS = 2,
  EFFECT_ANIMS = 8,
  PUSH_ANIMS = 4,
  FACE_UP = 0,
  FACE_DOWN = 1,
  PLAYER_ACTOR = 255,
  SE_PUSH = 1730,
  SE_THROUGH = 1731,
  SE_SPRING = 1732,
  SE_BUMP = 1733,
  SE_OPENING = 1736,
  SE_OPENED = 1756,
  EVENT_HEAP = 4,
};

// 1.0 in fixed point with 12 fraction bits. It serves both as one world unit of player movement
// and as one animation frame.
constexpr FX_fx32 ONE = 4096;

}  // namespace

// The gym's layout and scene, from the ROM.
QZ_MACHDATA static VEC_Vec GYM_INSECT_GATE_POS[INSECT_GATES];
QZ_ASSET(QZ_GAME_CODE, "gym_insect_GYM_INSECT_GATE_POS", GYM_INSECT_GATE_POS, "s32*3")
QZ_MACHDATA static VEC_Vec GYM_INSECT_SWITCH_POS[INSECT_SWITCHES];
QZ_ASSET(QZ_GAME_CODE, "gym_insect_GYM_INSECT_SWITCH_POS", GYM_INSECT_SWITCH_POS, "s32*3")
QZ_MACHDATA static VEC_Vec GYM_INSECT_TARGET_POS[INSECT_TARGETS];
QZ_ASSET(QZ_GAME_CODE, "gym_insect_GYM_INSECT_TARGET_POS", GYM_INSECT_TARGET_POS, "s32*3")
QZ_MACHDATA static s8 GYM_INSECT_TARGET_PARTNER[INSECT_TARGETS];
QZ_ASSET(QZ_GAME_CODE, "gym_insect_GYM_INSECT_TARGET_PARTNER", GYM_INSECT_TARGET_PARTNER, "s8")
QZ_MACHDATA static u8 GYM_INSECT_TARGET_GATE[INSECT_TARGETS];
QZ_ASSET(QZ_GAME_CODE, "gym_insect_GYM_INSECT_TARGET_GATE", GYM_INSECT_TARGET_GATE, "u8")
QZ_MACHDATA static VEC_Vec GYM_INSECT_SCENE_POS[INSECT_SCENE_POSITIONS];
QZ_ASSET(QZ_GAME_CODE, "gym_insect_GYM_INSECT_SCENE_POS", GYM_INSECT_SCENE_POS, "s32*3")
QZ_MACHDATA static QJL_G3DSceneRes gym_insect_sResources[RESOURCES];
QZ_ASSET(QZ_GAME_CODE, "gym_insect_sResources", gym_insect_sResources, "u32*2,u16*2,u32")
// The objects' animation lists one after another: the two of a switch,
// target or the scene object, the effect's eight, the push object's four.
QZ_MACHDATA static QJL_G3DSceneAnm gym_insect_sAnims[TWO_ANIMS + EFFECT_ANIMS + PUSH_ANIMS];
QZ_ASSET(QZ_GAME_CODE, "gym_insect_sAnims", gym_insect_sAnims, "u16*2")
// The animation lists' pointers are the program's, set before each load.
QZ_MACHDATA static QJL_G3DSceneActor gym_insect_sActors[INSECT_ACTORS];
QZ_ASSET(QZ_GAME_CODE, "gym_insect_sActors", gym_insect_sActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene gym_insect_sSceneSetup;
QZ_ASSET(QZ_GAME_CODE, "gym_insect_sSceneSetup", gym_insect_sSceneSetup, "ptr,u16*4,ptr,u16*4")
// Each list's end slot is filled here, not from the image.
QZ_MACHDATA static GymInsectActList gym_insect_sActLists[4] = {
    {{}, {ACMD_LIST_END, 0}}, {{}, {ACMD_LIST_END, 0}}, {{}, {ACMD_LIST_END, 0}}, {{}, {ACMD_LIST_END, 0}}};
// The order of the four lists matters: KeepPushing indexes them with the facing (0 up, 1 down),
// and the walk through takes 2 + facing.
QZ_ASSET(QZ_GAME_CODE, "gym_insect_ACT_PUSH_UP", gym_insect_sActLists[0].commands, "u16*2")
QZ_ASSET(QZ_GAME_CODE, "gym_insect_ACT_PUSH_DOWN", gym_insect_sActLists[1].commands, "u16*2")
QZ_ASSET(QZ_GAME_CODE, "gym_insect_ACT_THROUGH_UP", gym_insect_sActLists[2].commands, "u16*2")
QZ_ASSET(QZ_GAME_CODE, "gym_insect_ACT_THROUGH_DOWN", gym_insect_sActLists[3].commands, "u16*2")

namespace {

// Carries just the two pointers. The gate, facing and counters stay in the field's work block,
// which is how one event can take over from another halfway through a push.
struct EventWork {
  GSYS *gsys;
  Field *field;
};

Field *FieldOf(GSYS *gsys) { return gsys ? (Field *)GSYS_GetField(gsys) : nullptr; }
// Indexed by object for the switches and targets, then from INSECT_WORD_GATE for the gates.
// GymInsect_Init walks switches and targets with one index, so the word order has to match the
// object order.
u32 *Words(Field *field) {
  return GimmickState_GetUserData(GameData_GetGimmickState(GSYS_GetGameData(Field_GetGameSystem(field))));
}
// A second store, apart from the user words. Pressed switches are recorded in both.
s16 *Lasting(Field *field) {
  return (s16 *)GimmickState_GetFlags(GameData_GetGimmickState(GSYS_GetGameData(Field_GetGameSystem(field))));
}
// The entry points take a null block as the sign that the gym is not set up, and make no event
// then.
GymInsectWork *Work(Field *field) { return (GymInsectWork *)Field_GetGimmickWorkBlock(field, INSECT_WORK_KEY); }
FieldExpObj *Objects(Field *field) { return Field_GetExpObjSystem(field); }
FieldExpObjAnm *Anm(Field *field, u32 actor, u32 anm) { return FieldExpObj_GetAnmInfo(Objects(field), SLOT, actor, anm); }
FldActor *PlayerActor(Field *field) { return FieldPlayer_GetActor(Field_GetPlayer(field)); }

// Writes the translation alone, so rotation and scale stay as they were. An object without a
// matrix is skipped.
void Place(Field *field, u32 actor, const VEC_Vec &at) {
  if (QJL_G3DObjStatus *st = FieldExpObj_GetActorMatrixPtr(Objects(field), SLOT, actor)) st->trans = at;
}
void Hide(Field *field, u32 actor, BOOL hidden) { FieldExpObj_SetActorHidden(Objects(field), SLOT, actor, hidden); }

// Binds an animation, not looped, from `frame`, paused or running.
FieldExpObjAnm *Start(Field *field, u32 actor, u32 anm, FX_fx32 frame, BOOL paused) {
  FieldExpObj_SetAnm(Objects(field), SLOT, actor, anm, TRUE);
  FieldExpObjAnm *a = Anm(field, actor, anm);
  // Returning null lets GymInsect_Init skip asking for the last frame of an animation the scene
  // lacks.
  if (!a) return nullptr;
  FieldExpObjAnm_SetLooped(a, FALSE);
  FieldExpObjAnm_SetPaused(a, paused);
  // Set explicitly, so a replay does not depend on the frame where the last run stopped.
  FieldExpObj_SetAnmFrame(Objects(field), SLOT, actor, anm, frame);
  return a;
}
void Unbind(Field *field, u32 actor, u32 anm) { FieldExpObj_SetAnm(Objects(field), SLOT, actor, anm, FALSE); }
// A missing animation counts as played.
bool Finished(Field *field, u32 actor, u32 anm) {
  const FieldExpObjAnm *a = Anm(field, actor, anm);
  // Without the null case, an event waiting for an animation that is not there would wait for
  // ever.
  return !a || FieldExpObjAnm_IsPlaybackFinished(a);
}

// Joins the loaded tables by pointer, which must happen before the scene is loaded. The shared
// list is cut by offset: entries 0 and 1 for switches, targets and the scene object, 2 to 9 for
// the effect, 10 to 13 for the push object. The gates' two forms have no animations and get null.
void SetupScene() {
  gym_insect_sSceneSetup.res = gym_insect_sResources;
  gym_insect_sSceneSetup.actors = gym_insect_sActors;
  for (u32 a = 0; a < INSECT_ACTORS; a++) {
    QJL_G3DSceneActor &actor = gym_insect_sActors[a];
    actor.anms = a < INSECT_OBJ_CLOSED || a == INSECT_OBJ_SCENE ? gym_insect_sAnims
                 : a == INSECT_OBJ_EFFECT                       ? gym_insect_sAnims + TWO_ANIMS
                 : a == INSECT_OBJ_PUSH                         ? gym_insect_sAnims + TWO_ANIMS + EFFECT_ANIMS
                                                                : nullptr;
  }
}

}  // namespace

// Builds the scene in its rest pose from the user words, so it serves a first visit and a rebuilt
// field alike. Without a work block it stops before loading anything, and the entry points then
// refuse to make events.
void GymInsect_Init(Field *field) {
  if (!Field_AllocGimmickWorkBlock(field, INSECT_WORK_KEY, Field_GetHeapID(field), sizeof(GymInsectWork))) return;
  SetupScene();
  LoadFieldExpandObjData(Objects(field), &gym_insect_sSceneSetup, SLOT);
  const u32 *words = Words(field);
  // Switches, then targets: a done one rests on its last frame.
  for (u32 i = 0; i < INSECT_SWITCHES + INSECT_TARGETS; i++) {
    Place(field, i, i < INSECT_SWITCHES ? GYM_INSECT_SWITCH_POS[i] : GYM_INSECT_TARGET_POS[i - INSECT_SWITCHES]);
    FieldExpObj_SetActorCulling(Objects(field), SLOT, i, TRUE);
    // Both animations are bound and paused at frame 0. A nonzero word moves them to their last
    // frame, which is the look the object had when its event ended.
    for (u32 k = 0; k < TWO_ANIMS; k++)
      if (FieldExpObjAnm *a = Start(field, i, k, 0, TRUE); a && words[i])
        FieldExpObj_SetAnmFrame(Objects(field), SLOT, i, k, FieldExpObjAnm_GetLastFrame(a));
  }
  for (u32 g = 0; g < INSECT_GATES; g++) {
    const s32 word = (s32)words[INSECT_WORD_GATE + g];
    // A gate is two objects standing on the same spot, and its word decides which of them is
    // hidden: 0 hides the open form, 1 the closed form.
    for (u32 form : {INSECT_OBJ_CLOSED + g, INSECT_OBJ_OPEN + g}) {
      Place(field, form, GYM_INSECT_GATE_POS[g]);
      FieldExpObj_SetActorCulling(Objects(field), SLOT, form, TRUE);
    }
    if (word == 0) Hide(field, INSECT_OBJ_OPEN + g, TRUE);
    if (word == 1) Hide(field, INSECT_OBJ_CLOSED + g, TRUE);
  }
  FieldExpObj_SetActorCulling(Objects(field), SLOT, INSECT_OBJ_SCENE, TRUE);
  for (u32 k = 0; k < TWO_ANIMS; k++) Start(field, INSECT_OBJ_SCENE, k, 0, TRUE);
  // The effect and push animations are made unlooped here but not bound. The events bind the one
  // they need and unbind it afterwards.
  for (u32 k = 0; k < EFFECT_ANIMS; k++)
    if (FieldExpObjAnm *a = Anm(field, INSECT_OBJ_EFFECT, k)) FieldExpObjAnm_SetLooped(a, FALSE);
  for (u32 k = 0; k < PUSH_ANIMS; k++)
    if (FieldExpObjAnm *a = Anm(field, INSECT_OBJ_PUSH, k)) FieldExpObjAnm_SetLooped(a, FALSE);
  Hide(field, INSECT_OBJ_EFFECT, TRUE);
  Hide(field, INSECT_OBJ_PUSH, TRUE);
}

void GymInsect_End(Field *field) {
  Field_DeleteGimmickWorkBlock(field, INSECT_WORK_KEY);
  FieldExpObj_FreeScene(Objects(field), SLOT);
}

// This stepping moves the running animations on, and the events wait for those to finish. Paused
// ones are placed by frame number from the events instead.
void GymInsect_Update(Field *field) { FieldExpObj_StepAllAnimations(Objects(field)); }

// Finds the gate whose row the cell lies in and tells its middle from its two sides. The gate's
// word goes back with the hit, so the caller can choose a reaction without a second lookup.
GymInsectGateHit GymInsect_FindGate(const u32 *words, s32 x, s32 z) {
  for (u32 g = 0; g < INSECT_GATES; g++) {
    // A cell is 16 units, 0x10000 in fixed point, and the division drops the part within the cell.
    // A gate at x 0x58000 is in column 5, so x 5 is the centre and 4 or 6 a side.
    const s32 gx = GYM_INSECT_GATE_POS[g].x / 0x10000, gz = GYM_INSECT_GATE_POS[g].z / 0x10000;
    const s32 word = (s32)words[INSECT_WORD_GATE + g];
    if (z != gz) continue;
    if (x == gx) return {g, INSECT_HIT_CENTRE, word};
    if (x == gx + 1 || x == gx - 1) return {g, INSECT_HIT_SIDE, word};
  }
  return {INSECT_NO_GATE, INSECT_HIT_NONE, 0};
}

// ---------------------------------------------------------------- pushing through

namespace {

// While the push has started and not been let go, the push animation list
// runs on the player again and again.
void KeepPushing(Field *field, GymInsectWork *w) {
  // `started` holds the list back until the actors are idle, and `released` stops it from being
  // started again once the way through is free.
  if (!w->started || w->released) return;
  if (!w->task) {
    w->task = FieldAcmdTCB_Create(PlayerActor(field), gym_insect_sActLists[w->facing].commands);
  } else if (FieldAcmdTCB_CheckEnded(w->task)) {
    // The ended list is removed on one call and a new one is created on the next, so two lists do
    // not run on the player together.
    FieldAcmdTCB_Remove(w->task);
    w->task = nullptr;
  }
}

void MovePlayerZ(Field *field, FX_fx32 z) {
  FieldPlayer *player = Field_GetPlayer(field);
  VEC_Vec pos;
  FieldPlayer_GetWPos(player, &pos);
  pos.z = z;
  FieldPlayer_SetWPos(player, &pos);
}
FX_fx32 PlayerZ(Field *field) {
  VEC_Vec pos;
  FieldPlayer_GetWPos(Field_GetPlayer(field), &pos);
  return pos.z;
}

// Takes over when the key is let go during a push: it lets the current action list end, then
// slides the player back to where the push began, faster with each call, while the push animation
// runs backwards with the distance.
int EventSpringBack(GameEvent *event, int *seq, void *data) {
  auto *e = (EventWork *)data;
  GymInsectWork *w = Work(e->field);
  const u32 open = INSECT_OBJ_OPEN + w->gate;
  switch (*seq) {
    case 0:
      QJL_SndStop();
      (*seq)++;
      break;
    case 1:
      // KeepPushing is not called from this event, so once this list has ended no new one follows
      // and the player can be moved freely.
      if (w->task && !FieldAcmdTCB_CheckEnded(w->task)) break;
      if (w->task) FieldAcmdTCB_Remove(w->task);
      w->task = nullptr;
      // The counter is used afresh, now as the speed of the slide, so it must not keep the push's
      // count.
      w->steps = 0;
      w->soundPlayed = 0;
      (*seq)++;
      break;
    case 2: {
      w->steps++;
      const FX_fx32 z = PlayerZ(e->field), dz = (FX_fx32)w->steps * ONE;
      // Call n moves n units towards the start and is clamped there. From 6 units away the moves
      // are 1, 2 and 3, leaving 5, 3 and 0. The clamp matters because the end test below needs
      // exact equality.
      const FX_fx32 next = z < w->start.z ? (z + dz > w->start.z ? w->start.z : z + dz)
                                          : (z - dz < w->start.z ? w->start.z : z - dz);
      MovePlayerZ(e->field, next);
      const FX_fx32 left = next > w->start.z ? next - w->start.z : w->start.z - next;
      // Half the distance left, cut to a whole frame, matching the one frame per two steps of the
      // push. With 5 units left this gives frame 2, with 3 left frame 1.
      const FX_fx32 frame = (left / 2) & ~(ONE - 1);
      FieldExpObj_SetAnmFrame(Objects(e->field), SLOT, INSECT_OBJ_PUSH, w->facing, frame);
      // Plays once, and not at all when the player is less than two units away after the first
      // move, so a barely begun push returns silently.
      if (frame && !w->soundPlayed) QJL_SndSEPlay(SE_SPRING), w->soundPlayed = 1;
      if (next != w->start.z) break;
      Unbind(e->field, INSECT_OBJ_PUSH, w->facing);
      Hide(e->field, INSECT_OBJ_PUSH, TRUE);
      Hide(e->field, open, FALSE);
      return GAME_EVENT_FINISHED;
    }
    default:
      break;
  }
  (void)event;
  return GAME_EVENT_CONTINUE;
}

// Runs a push at an open gate: wait for idle actors, move with the held key, then let the
// animation and the walk-through list finish it. The push object stands in for the gate's open
// form throughout, and each way out, EventSpringBack included, puts the open form back.
int EventPushThrough(GameEvent *event, int *seq, void *data) {
  auto *e = (EventWork *)data;
  Field *field = e->field;
  GymInsectWork *w = Work(field);
  FldActor *actor = PlayerActor(field);
  const u32 d = w->facing, open = INSECT_OBJ_OPEN + w->gate;
  switch (*seq) {
    case 0:
      // Starting while another action list still runs would put two on the player. KeepPushing
      // does nothing meanwhile, because `started` is still 0.
      if (!FldAct_CheckAcmdEnd(actor) || !IsAllActorAcmdFinished(actor)) break;
      w->started = 1;
      // EventSpringBack returns the player to this point, so it must be saved before the first
      // step.
      FieldPlayer_GetWPos(Field_GetPlayer(field), &w->start);
      Hide(field, open, TRUE);
      Place(field, INSECT_OBJ_PUSH, GYM_INSECT_GATE_POS[w->gate]);
      Hide(field, INSECT_OBJ_PUSH, FALSE);
      // Paused, because the number of steps sets the frame while the key is held.
      Start(field, INSECT_OBJ_PUSH, d, 0, TRUE);
      w->soundPlayed = 0;
      (*seq)++;
      break;
    case 1: {
      if (!(GCTX_HIDGetHeldKeys() & (d == FACE_DOWN ? KEY_DOWN : KEY_UP))) {
        // The spring-back event gets its own copy of the pointers and finds the gate, facing and
        // running list in the work block. Returning here also skips KeepPushing, so no new list
        // begins during the handover.
        GameEvent *spring = GameEvent_Create(e->gsys, nullptr, EventSpringBack, sizeof(EventWork));
        *(EventWork *)GameEvent_GetData(spring) = *e;
        GameEvent_Replace(event, spring);
        return GAME_EVENT_CONTINUE;
      }
      w->held++;
      // One unit per two calls. After 4 calls with the key held there are 2 steps, the player has
      // moved 2 units, the animation shows frame 1 and the sound plays.
      if (w->held % 2 == 0) {
        w->steps++;
        MovePlayerZ(field, PlayerZ(field) + (d == FACE_DOWN ? ONE : -ONE));
        if (w->steps == 2 && !w->soundPlayed) QJL_SndSEPlay(SE_PUSH), w->soundPlayed = 1;
      }
      FieldExpObj_SetAnmFrame(Objects(field), SLOT, INSECT_OBJ_PUSH, d, (FX_fx32)(w->steps / 2) * ONE);
      if (w->steps >= INSECT_PUSH_STEPS) (*seq)++;
      break;
    }
    case 2:
      // The push list must end before the walk-through list gets the same actor. A null task means
      // that the last one was already removed.
      if (w->task && !FieldAcmdTCB_CheckEnded(w->task)) break;
      w->released = 1;
      if (w->task) FieldAcmdTCB_Remove(w->task);
      w->task = nullptr;
      // From here the animation runs on by itself from the frame the push reached.
      if (FieldExpObjAnm *a = Anm(field, INSECT_OBJ_PUSH, d)) FieldExpObjAnm_SetPaused(a, FALSE);
      // The walk-through list runs as a chained event, and the step number moves on below, so this
      // event resumes at step 3.
      GameEvent_ChainNext(event, EventActionCall_Create(e->gsys, field, PLAYER_ACTOR, gym_insect_sActLists[2 + d].commands));
      QJL_SndStop();
      QJL_SndSEPlay(SE_THROUGH);
      (*seq)++;
      return GAME_EVENT_CONTINUE;
    case 3:
      // The walk may end before the animation does. Swapping the models earlier would cut the
      // animation short.
      if (!Finished(field, INSECT_OBJ_PUSH, d)) break;
      Unbind(field, INSECT_OBJ_PUSH, d);
      Hide(field, INSECT_OBJ_PUSH, TRUE);
      Hide(field, open, FALSE);
      return GAME_EVENT_FINISHED;
    default:
      break;
  }
  KeepPushing(field, w);
  return GAME_EVENT_CONTINUE;
}

// A gate that does not give: the effect object bumps in the gate's place.
struct BumpWork {
  EventWork base;
  // `object` is the actor that plays animation `anm`, and `form` is the gate model it hides
  // meanwhile.
  u32 object, form, anm;
};

// Swaps the gate's model for the playing object and swaps it back at the end. No word is written,
// so the gate keeps its state.
int EventBump(GameEvent *, int *seq, void *data) {
  auto *e = (BumpWork *)data;
  Field *field = e->base.field;
  if (*seq == 0) {
    Hide(field, e->form, TRUE);
    Place(field, e->object, GYM_INSECT_GATE_POS[Work(field)->gate]);
    Hide(field, e->object, FALSE);
    Start(field, e->object, e->anm, 0, FALSE);
    QJL_SndSEPlay(SE_BUMP);
    (*seq)++;
    return GAME_EVENT_CONTINUE;
  }
  if (!Finished(field, e->object, e->anm)) return GAME_EVENT_CONTINUE;
  Unbind(field, e->object, e->anm);
  Hide(field, e->object, TRUE);
  Hide(field, e->form, FALSE);
  return GAME_EVENT_FINISHED;
}

GameEvent *Bump(GSYS *gsys, Field *field, u32 object, u32 form, u32 anm) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, EventBump, sizeof(BumpWork));
  *(BumpWork *)GameEvent_GetData(event) = {{gsys, field}, object, form, anm};
  return event;
}

// Takes the field from the system without testing it. Both callers have found the gym's work block
// first.
GameEvent *Plain(GSYS *gsys, GameEventFunc step) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, step, sizeof(EventWork));
  *(EventWork *)GameEvent_GetData(event) = {gsys, FieldOf(gsys)};
  return event;
}

// The switch number serves as object number and word index alike.
int EventPressSwitch(GameEvent *, int *seq, void *data) {
  Field *field = ((EventWork *)data)->field;
  const u32 s = Work(field)->switchIndex;
  if (*seq == 0) {
    for (u32 k = 0; k < TWO_ANIMS; k++) Start(field, s, k, 0, FALSE);
    (*seq)++;
    return GAME_EVENT_CONTINUE;
  }
  // Both animations were started, but the first one alone decides the end. The words are written
  // after it, so a field rebuilt during the animation shows the switch unpressed.
  if (!Finished(field, s, 0)) return GAME_EVENT_CONTINUE;
  Words(field)[s] = 1;
  Lasting(field)[s] = 1;
  return GAME_EVENT_FINISHED;
}

// Plays the target's animation, records it as done, and opens the linked gate if the partner
// target is done too. The gate's word is written when the opening ends, not when it starts.
int EventActivateTarget(GameEvent *, int *seq, void *data) {
  Field *field = ((EventWork *)data)->field;
  GymInsectWork *w = Work(field);
  u32 *words = Words(field);
  const u32 t = w->targetIndex, object = INSECT_OBJ_TARGET + t;
  switch (*seq) {
    case 0:
      for (u32 k = 0; k < TWO_ANIMS; k++) Start(field, object, k, 0, FALSE);
      (*seq)++;
      return GAME_EVENT_CONTINUE;
    case 1: {
      if (!Finished(field, object, 0)) return GAME_EVENT_CONTINUE;
      // Set before the partner test and kept even if no gate opens. If targets 0 and 1 name each
      // other, activating 0 finds word 1 still 0 and ends; activating 1 later finds 0 done and
      // opens the gate.
      words[INSECT_WORD_TARGET + t] = 1;
      const s32 partner = GYM_INSECT_TARGET_PARTNER[t];
      const u32 g = GYM_INSECT_TARGET_GATE[t];
      // A link past the tables opens nothing.
      const bool partnerReady =
          partner == -1 || (partner >= 0 && partner < (s32)INSECT_TARGETS && words[INSECT_WORD_TARGET + partner]);
      // A partner of -1 means the target works alone. A gate whose word is not 0 is left as it is,
      // so the opening does not play again.
      if (!partnerReady || g >= INSECT_GATES || words[INSECT_WORD_GATE + g] != 0) return GAME_EVENT_FINISHED;
      // Kept in the work block because the last step runs on a later call, when the local variable
      // is gone.
      w->gateToOpen = (u8)g;
      Hide(field, INSECT_OBJ_CLOSED + g, TRUE);
      Place(field, INSECT_OBJ_EFFECT, GYM_INSECT_GATE_POS[g]);
      Hide(field, INSECT_OBJ_EFFECT, FALSE);
      for (u32 k = 4; k < EFFECT_ANIMS; k++) Start(field, INSECT_OBJ_EFFECT, k, 0, FALSE);
      QJL_SndSEPlay(SE_OPENING);
      (*seq)++;
      return GAME_EVENT_CONTINUE;
    }
    default: {
      // Animations 4 to 7 start together and the first of them stands for the group.
      if (!Finished(field, INSECT_OBJ_EFFECT, 4)) return GAME_EVENT_CONTINUE;
      const u32 g = w->gateToOpen;
      for (u32 k = 4; k < EFFECT_ANIMS; k++) Unbind(field, INSECT_OBJ_EFFECT, k);
      words[INSECT_WORD_GATE + g] = 1;
      Hide(field, INSECT_OBJ_CLOSED + g, TRUE);
      Hide(field, INSECT_OBJ_OPEN + g, FALSE);
      Hide(field, INSECT_OBJ_EFFECT, TRUE);
      QJL_SndSEPlay(SE_OPENED);
      return GAME_EVENT_FINISHED;
    }
  }
}

// Shows the scene object at one of two places and runs one script while it animates and another
// after. Value 0 takes place 0 with scripts 3 and 5, other values take place 1 with scripts 4 and
// 6.
int EventSceneObject(GameEvent *event, int *seq, void *data) {
  auto *e = (EventWork *)data;
  Field *field = e->field;
  const u32 v = Work(field)->sceneValue;
  switch (*seq) {
    case 0:
      for (u32 k = 0; k < TWO_ANIMS; k++) Start(field, INSECT_OBJ_SCENE, k, 0, FALSE);
      Place(field, INSECT_OBJ_SCENE, GYM_INSECT_SCENE_POS[v ? 1 : 0]);
      (*seq)++;
      return GAME_EVENT_CONTINUE;
    case 1:
      (*seq)++;
      GameEvent_ChainNext(event, EventScriptCall_Create(e->gsys, v ? 4 : 3, nullptr, EVENT_HEAP));
      return GAME_EVENT_CONTINUE;
    default:
      if (!Finished(field, INSECT_OBJ_SCENE, 0)) return GAME_EVENT_CONTINUE;
      // The last script takes this event's place, so the event does not report itself as finished.
      GameEvent_Replace(event, EventScriptCall_Create(e->gsys, v ? 6 : 5, nullptr, EVENT_HEAP));
      return GAME_EVENT_CONTINUE;
  }
}

// A script's event: none without the gym or for a value past `bound`.
GameEvent *Create(GSYS *gsys, u32 value, u32 bound, u8 GymInsectWork::*slot, GameEventFunc step) {
  Field *field = FieldOf(gsys);
  GymInsectWork *w = field ? Work(field) : nullptr;
  // The tests come before the store, so a refused call leaves the work block untouched. The bounds
  // are at most 0x100, so the value fits the byte.
  if (!w || value >= bound) return nullptr;
  w->*slot = (u8)value;
  return Plain(gsys, step);
}

}  // namespace

// Chooses the reaction when the player meets a gate's row: the middle of an open gate is pushed
// through, and the other hits bump. Facing left or right, or standing clear of the gates, gives no
// event.
GameEvent *GymInsect_CheckInteract(GSYS *gsys, s32 x, s32 z) {
  Field *field = FieldOf(gsys);
  GymInsectWork *w = field ? Work(field) : nullptr;
  if (!w) return nullptr;
  const s32 face = FieldPlayer_GetFaceDir(Field_GetPlayer(field));
  if (face != (s32)FACE_UP && face != (s32)FACE_DOWN) return nullptr;
  const GymInsectGateHit hit = GymInsect_FindGate(Words(field), x, z);
  if (hit.gate == INSECT_NO_GATE) return nullptr;
  // The push events share these fields, so leftovers of the last push are cleared before a new
  // event can read them.
  w->steps = 0;
  w->held = 0;
  w->facing = (u8)face;
  w->gate = (u8)hit.gate;
  w->task = nullptr;
  w->released = 0;
  w->started = 0;
  if (hit.kind == INSECT_HIT_CENTRE && hit.word == 1) return Plain(gsys, EventPushThrough);
  if (hit.kind == INSECT_HIT_CENTRE) return Bump(gsys, field, INSECT_OBJ_EFFECT, INSECT_OBJ_CLOSED + hit.gate, (u32)face);
  // The side of an open gate bumps with the push object, a closed gate with the effect object. The
  // offset 2 selects the side bumps: facing down at the side of an open gate plays push animation
  // 3.
  if (hit.word != 0) return Bump(gsys, field, INSECT_OBJ_PUSH, INSECT_OBJ_OPEN + hit.gate, 2 + (u32)face);
  return Bump(gsys, field, INSECT_OBJ_EFFECT, INSECT_OBJ_CLOSED + hit.gate, 2 + (u32)face);
}

GameEvent *GymInsect_PressSwitch(GSYS *gsys, u32 index) {
  return Create(gsys, index, INSECT_SWITCHES, &GymInsectWork::switchIndex, EventPressSwitch);
}

GameEvent *GymInsect_ActivateTarget(GSYS *gsys, u32 index) {
  return Create(gsys, index, INSECT_TARGETS, &GymInsectWork::targetIndex, EventActivateTarget);
}

GameEvent *GymInsect_StartSceneObject(GSYS *gsys, u32 value) {
  // The bound 0x100 lets through the full range of the byte that holds the value.
  return Create(gsys, value, 0x100, &GymInsectWork::sceneValue, EventSceneObject);
}

}  // namespace QZ_NS
