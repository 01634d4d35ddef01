// The league's first and second elite rooms: scene models the rooms'
// scripts play, and two saved words each that rebuild the room's look.
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/field_actor.h"
#include "m2/field_fog.h"
#include "m2/field_gimmick_league.h"
#include "m2/fieldmap.h"
#include "m2/game_system.h"
#include "m2/league_rooms.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/tcb.h"
#include "m2/wipe.h"

namespace QZ_NS {

// ---------------------------------------------------------------- first room

QZ_MACHDATA static QJL_G3DSceneRes sKiabriaResources[51];
QZ_ASSET(QZ_GAME_CODE, "league_elite_rooms_a_sKiabriaResources_raw", sKiabriaResources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sKiabriaModel0Animations[8];
QZ_ASSET(QZ_GAME_CODE, "league_elite_rooms_a_sKiabriaModel0Animations", sKiabriaModel0Animations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sKiabriaModel1Animations[9];
QZ_ASSET(QZ_GAME_CODE, "league_elite_rooms_a_sKiabriaModel1Animations", sKiabriaModel1Animations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sKiabriaModelFrom2Animations[9];
// Models 2 to 5 share this table. It and model 1's table both have nine entries, so one
// nine-letter pose serves models 1 to 5.
QZ_ASSET(QZ_GAME_CODE, "league_elite_rooms_a_sKiabriaModelFrom2Animations", sKiabriaModelFrom2Animations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sKiabriaModel6Animations[6];
QZ_ASSET(QZ_GAME_CODE, "league_elite_rooms_a_sKiabriaModel6Animations", sKiabriaModel6Animations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sKiabriaModel7Animations[2];
QZ_ASSET(QZ_GAME_CODE, "league_elite_rooms_a_sKiabriaModel7Animations", sKiabriaModel7Animations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sKiabriaModel8Animations[6];
QZ_ASSET(QZ_GAME_CODE, "league_elite_rooms_a_sKiabriaModel8Animations", sKiabriaModel8Animations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sKiabriaModel9Animations[4];
QZ_ASSET(QZ_GAME_CODE, "league_elite_rooms_a_sKiabriaModel9Animations", sKiabriaModel9Animations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sKiabriaActors[KIABRIA_MODELS] = {
    {0, 0, 0, sKiabriaModel0Animations, 0},     {0, 0, 0, sKiabriaModel1Animations, 0},
    {0, 0, 0, sKiabriaModelFrom2Animations, 0}, {0, 0, 0, sKiabriaModelFrom2Animations, 0},
    {0, 0, 0, sKiabriaModelFrom2Animations, 0}, {0, 0, 0, sKiabriaModelFrom2Animations, 0},
    {0, 0, 0, sKiabriaModel6Animations, 0},     {0, 0, 0, sKiabriaModel7Animations, 0},
    {0, 0, 0, sKiabriaModel8Animations, 0},     {0, 0, 0, sKiabriaModel9Animations, 0}};
QZ_ASSET(QZ_GAME_CODE, "league_elite_rooms_a_sKiabriaActors", sKiabriaActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sKiabriaSceneSetup = {sKiabriaResources, 0, sKiabriaActors, 0};
QZ_ASSET(QZ_GAME_CODE, "league_elite_rooms_a_sKiabriaSceneSetup", sKiabriaSceneSetup, "ptr,u16*4,ptr,u16*4")
// Models 2-5's offsets from the common place.
QZ_MACHDATA static VEC_Vec sKiabriaModelOffsets[4];
QZ_ASSET(QZ_GAME_CODE, "league_elite_rooms_a_sKiabriaModelOffsets", sKiabriaModelOffsets, "fx32*3")

// ---------------------------------------------------------------- second room

QZ_MACHDATA static QJL_G3DSceneRes sBryslyzulResources[8];
QZ_ASSET(QZ_GAME_CODE, "league_elite_rooms_a_sBryslyzulResources", sBryslyzulResources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sBryslyzulModel0Animations[2];
QZ_ASSET(QZ_GAME_CODE, "league_elite_rooms_a_sBryslyzulModel0Animations", sBryslyzulModel0Animations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sBryslyzulGroupAnimations[4];
// Shared by the models after model 0: animations 0 and 1 play once when a group appears, and 2 and
// 3 are the loops that follow.
QZ_ASSET(QZ_GAME_CODE, "league_elite_rooms_a_sBryslyzulGroupAnimations", sBryslyzulGroupAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sBryslyzulActors[BRYSLYZUL_MODELS] = {
    {0, 0, 0, sBryslyzulModel0Animations, 0}, {0, 0, 0, sBryslyzulGroupAnimations, 0},
    {0, 0, 0, sBryslyzulGroupAnimations, 0},  {0, 0, 0, sBryslyzulGroupAnimations, 0},
    {0, 0, 0, sBryslyzulGroupAnimations, 0},  {0, 0, 0, sBryslyzulGroupAnimations, 0},
    {0, 0, 0, sBryslyzulGroupAnimations, 0}};
QZ_ASSET(QZ_GAME_CODE, "league_elite_rooms_a_sBryslyzulActors", sBryslyzulActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sBryslyzulSceneSetup = {sBryslyzulResources, 0, sBryslyzulActors, 0};
QZ_ASSET(QZ_GAME_CODE, "league_elite_rooms_a_sBryslyzulSceneSetup", sBryslyzulSceneSetup, "ptr,u16*4,ptr,u16*4")
QZ_MACHDATA static VEC_Vec sBryslyzulModelPositions[BRYSLYZUL_MODELS - 1];
// Entry 0 belongs to model 1, since model 0 stands at kPlace.
QZ_ASSET(QZ_GAME_CODE, "league_elite_rooms_a_sBryslyzulModelPositions", sBryslyzulModelPositions, "fx32*3")
QZ_MACHDATA static u32 sGroupFirstModels[BRYSLYZUL_GROUPS];
QZ_ASSET(QZ_GAME_CODE, "league_elite_rooms_a_sBryslyzulGroupFirstModels", sGroupFirstModels, "u32")
QZ_MACHDATA static u32 sGroupLastModels[BRYSLYZUL_GROUPS];
QZ_ASSET(QZ_GAME_CODE, "league_elite_rooms_a_sBryslyzulGroupLastModels", sGroupLastModels, "u32")

namespace {

constexpr VEC_Vec kPlace{0x100000, 0, 0x100000};
enum : u16 {
  SE_MODEL8 = 2192, SE_MODEL_PLAY = 2193, SE_OPENING = 2194, SE_FIRST_PLAY = 2195, SE_MODELS_6_9 = 2196,
  SE_FINALE = 2197,
};
enum : u16 { ACMD_ROOM_STEP = 75, ACMD_ROOM_TURN = 33 };
enum : u32 { FLAG_FIRST = 0, FLAG_SECOND = 1, KIABRIA_FADE_WAIT = 15 };

// A pose: one letter per animation from 0: L plays looped, O once, S
// stops, anything else leaves it.
void Pose(FieldExpObj *set, u32 model, const char *anims, BOOL show) {
  // A letter's position is the animation number, so a string must not be longer than the model's
  // table. "SSOOSS" on model 6 stops 0, 1, 4 and 5 and plays 2 and 3 once from frame 0.
  for (u32 i = 0; anims[i]; i++) {
    if (anims[i] == 'L' || anims[i] == 'O') GimmickScene_PlayAnimation(set, model, i, anims[i] == 'L', 0);
    else if (anims[i] == 'S') GimmickScene_StopAnimation(set, model, i);
  }
  // FALSE leaves the model as visible or hidden as it was; it does not hide it.
  if (show) GimmickScene_Show(set, model, TRUE);
}

KiabriaWork *KiabriaOf(GameSystem *gs) { return (KiabriaWork *)GimmickScene_GetWorkFromSystem(gs, KIABRIA_GIMMICK); }
BryslyzulWork *BryslyzulOf(GameSystem *gs) {
  return (BryslyzulWork *)GimmickScene_GetWorkFromSystem(gs, BRYSLYZUL_GIMMICK);
}

// Model 0's eight animations fall into three sets: 0 to 2 loop at rest, 3 and 4 play once for the
// opening, and 5 to 7 play once for the finale. Each of the three poses stops the other two sets.
void Model0Idle(FieldExpObj *s) { Pose(s, 0, "LLLSSSSS", TRUE); }
void Model0Opening(FieldExpObj *s) { Pose(s, 0, "SSSOOSSS", TRUE); }
void Model0Finale(FieldExpObj *s) { Pose(s, 0, "SSSSSOOO", FALSE); }
// Gives Setup the look after the finale without playing it, by holding animation 5 at its end.
void Model0End(FieldExpObj *s) {
  GimmickScene_PoseAtEnd(s, 0, 5);
  GimmickScene_Show(s, 0, TRUE);
}
// Models 1 to 5 play animations 0 to 4 once, then loop 5 to 8; GimmickKiabria_ModelTask makes the
// change between these two poses. Setup goes straight to the loops.
void ModelFrom1Play(FieldExpObj *s, u32 m) { Pose(s, m, "OOOOOSSSS", TRUE); }
void ModelFrom1Idle(FieldExpObj *s, u32 m) { Pose(s, m, "SSSSSLLLL", TRUE); }
void Model6Idle(FieldExpObj *s) { Pose(s, 6, "LLSSSS", TRUE); }
void Model6Transition(FieldExpObj *s) { Pose(s, 6, "SSOOSS", FALSE); }
void Model6End(FieldExpObj *s) { Pose(s, 6, "SSSSLL", TRUE); }
void Model7Play(FieldExpObj *s) { Pose(s, 7, "OO", TRUE); }
void Model8Idle(FieldExpObj *s) { Pose(s, 8, "LLLSSS", TRUE); }
void Model8Finale(FieldExpObj *s) { Pose(s, 8, "SSSOOO", FALSE); }
void Model9Play(FieldExpObj *s) { Pose(s, 9, "OOSS", TRUE); }
void Model9End(FieldExpObj *s) { Pose(s, 9, "SSLL", TRUE); }

// Index 0 is model 1 and index 4 is model 5. PlayModelFromIndex works out the model it starts on
// its own, so the two must agree.
u32 ModelOfIndex(u32 index) { return index == 0 ? 1 : index + 1; }

// Added by PlayModelFromIndex. It does nothing until all five one-shots of its model are done,
// then starts the loops and removes itself, so the switch happens once. Its data is a slot in the
// room's work, which the task does not free.
void GimmickKiabria_ModelTask(QJL_TCB *tcb, void *data) {
  auto *t = (KiabriaModelTask *)data;
  const u32 model = ModelOfIndex(t->index);
  for (u32 a = 0; a < 5; a++)
    if (!GimmickScene_IsDone(t->set, model, a)) return;
  ModelFrom1Idle(t->set, model);
  QJL_TCBRemove(tcb);
}

struct RoomChangeData {
  FieldExpObj *set;
  Field *field;
  // Signed, so a wait of 0 drops to -1 and ends step 4 on its first call, just as a wait of 1
  // does. A wait of 10 ends it on the tenth.
  s32 wait;
  // Null when actor 0 is not found; the event then skips the actor's commands and the wait for the
  // first one.
  FieldActor *actor;
  s32 count;
};

// ---------------------------------------------------------------- second room's groups

// The group's models, bounded to the scene's group models.
bool GroupRange(u32 group, u32 *first, u32 *last) {
  // On false the outputs are left alone. Otherwise a first model of 0 is raised to 1, which keeps
  // model 0 out of the groups, and a last model past the scene is lowered to its final one.
  if (group >= BRYSLYZUL_GROUPS) return false;
  *first = sGroupFirstModels[group] < 1 ? 1 : sGroupFirstModels[group];
  *last = sGroupLastModels[group] >= BRYSLYZUL_MODELS ? BRYSLYZUL_MODELS - 1 : sGroupLastModels[group];
  return true;
}

// Works in two passes: each model of the group is shown and cleared of all four animations, then
// the wanted pair starts. idle picks loops 2 and 3; otherwise 0 and 1 play once. A range whose
// first model is above its last does nothing.
void BryslyzulRoom_ShowGroup(BryslyzulPlayback *p, u32 group, BOOL idle) {
  u32 first = 0, last = 0;
  if (!GroupRange(group, &first, &last)) return;
  for (u32 m = first; m <= last; m++) {
    GimmickScene_Show(p->set, m, TRUE);
    for (u32 a = 0; a < 4; a++) {
      if (FieldExpObjAnm *info = FieldExpObj_GetAnmInfo(p->set, GIMMICK_SCENE_SLOT, m, a))
        FieldExpObjAnm_SetPaused(info, TRUE);
      FieldExpObj_SetAnm(p->set, GIMMICK_SCENE_SLOT, m, a, FALSE);
      FieldExpObj_SetAnmFrame(p->set, GIMMICK_SCENE_SLOT, m, a, 0);
    }
  }
  for (u32 m = first; m <= last; m++) {
    if (idle) {
      GimmickScene_PlayAnimation(p->set, m, 2, TRUE, 0);
      GimmickScene_PlayAnimation(p->set, m, 3, TRUE, 0);
    } else {
      GimmickScene_PlayAnimation(p->set, m, 0, FALSE, 0);
      GimmickScene_PlayAnimation(p->set, m, 1, FALSE, 0);
    }
  }
}

BOOL BryslyzulRoom_IsGroupFinished(BryslyzulPlayback *p) {
  u32 first = 0, last = 0;
  // An unknown group counts as finished, so Update would not go on waiting for it.
  if (!GroupRange(p->group, &first, &last)) return TRUE;
  for (u32 m = first; m <= last; m++)
    if (!GimmickScene_IsDone(p->set, m, 0) || !GimmickScene_IsDone(p->set, m, 1)) return FALSE;
  return TRUE;
}

}  // namespace

// ---------------------------------------------------------------- first room's rows

void GimmickKiabria_Setup(Field *field) {
  auto *w = (KiabriaWork *)GimmickScene_AllocWork(field, sizeof(KiabriaWork), TRUE);
  if (!w) return;
  FieldExpObj *s = w->head.set;
  LoadFieldExpandObjData(s, &sKiabriaSceneSetup, GIMMICK_SCENE_SLOT);
  // The models all start hidden; the calls below show the ones the saved words ask for.
  for (u32 m = 0; m < KIABRIA_MODELS; m++) GimmickScene_InitModel(s, m, sKiabriaActors[m].anmCount, &kPlace, TRUE);
  for (u32 m = 2; m <= 5; m++) {
    const VEC_Vec &d = sKiabriaModelOffsets[m - 2];
    const VEC_Vec pos{kPlace.x + d.x, d.y, kPlace.z + d.z};
    GimmickScene_SetTranslation(s, m, &pos);
  }
  const u32 *saved = w->head.saved;
  // The second word outranks the first: models 0, 6 and 9 appear in their final state and the rest
  // stay hidden. The return also skips fogSuppress, so Update leaves alone the fog that the room
  // change event turns on.
  if (saved[FLAG_SECOND]) {
    Model0End(s);
    Model6End(s);
    Model9End(s);
    return;
  }
  GimmickScene_Show(s, 7, TRUE);
  Model0Idle(s);
  Model6Idle(s);
  // Model 8 stands in the room until its event has been called; after that a rebuilt room has
  // models 1 to 5 looping in its place.
  if (saved[FLAG_FIRST])
    for (u32 m = 1; m <= 5; m++) ModelFrom1Idle(s, m);
  else
    Model8Idle(s);
  w->fogSuppress = 1;
}

void GimmickKiabria_End(Field *field) {
  auto *w = (KiabriaWork *)GimmickScene_GetWork(field, KIABRIA_GIMMICK);
  GimmickScene_FreeWork(field, w ? &w->head : nullptr);
}

void GimmickKiabria_Update(Field *field) {
  auto *w = (KiabriaWork *)GimmickScene_GetWork(field, KIABRIA_GIMMICK);
  if (!w) return;
  // Keeps turning the fog off until an update finds it already off. If the fog is on at the first
  // update, that update switches it off and keeps the word; the next finds it off and clears the
  // word. Without a fog object the word stays set.
  if (w->fogSuppress) {
    FieldFog *fog = Field_GetFog(field);
    if (fog) {
      if (!FieldFog_IsEnabled(fog)) w->fogSuppress = 0;
      FieldFog_SetEnabled(fog, FALSE);
    }
  }
  FieldExpObj_StepAllAnimations(w->head.set);
}

// ---------------------------------------------------------------- first room's events

static BOOL GimmickKiabria_Model8Event(GameEvent *, int *seq, void *data) {
  FieldExpObj *s = *(FieldExpObj **)data;
  if (*seq == 0) {
    // Holds the finale back until animation 2 of the idle pose is reported done; the finale then
    // starts on the next call.
    if (GimmickScene_IsDone(s, 8, 2)) *seq = 1;
    return FALSE;
  }
  Model8Finale(s);
  QJL_SndSEPlay(SE_MODEL8);
  return TRUE;
}

// Gives the actor its command, plays model 0's opening and finale, then changes the fog and model
// 9 between two wipes. Step 2 goes straight to 4, as there is no step 3. Each break leads to the
// FALSE at the end, which keeps the event running.
static BOOL GimmickKiabria_RoomChangeEvent(GameEvent *, int *seq, void *data) {
  auto *d = (RoomChangeData *)data;
  switch (*seq) {
  case 0:
    if (d->actor) FldAct_SetAcmd(d->actor, ACMD_ROOM_STEP);
    *seq = 1;
    break;
  case 1:
    if (d->actor && !FldAct_CheckAcmdEnd(d->actor)) break;
    Model0Opening(d->set);
    QJL_SndSEPlay(SE_OPENING);
    *seq = 2;
    break;
  case 2:
    if (!GimmickScene_IsDone(d->set, 0, 3)) break;
    if (d->actor) FldAct_SetAcmd(d->actor, ACMD_ROOM_TURN);
    Model0Finale(d->set);
    QJL_SndSEPlay(SE_FINALE);
    *seq = 4;
    break;
  case 4:
    if (--d->wait <= 0) *seq = 5;
    break;
  case 5:
    QJL_WipeSet(3, 0, 0, 0, 6, 1, Field_GetHeapID(d->field));
    d->count = KIABRIA_FADE_WAIT;
    *seq = 6;
    break;
  case 6:
    // The count drops only on calls that find the wipe finished, because || stops at the first
    // true test. From 15, fourteen such calls break with 14 down to 1 left, and the fifteenth
    // reaches 0 and goes on.
    if (!QJL_WipeIsFinished() || --d->count > 0) break;
    // The fog stays on only if fogSuppress has been cleared; while that word is set, Update
    // switches the fog off again.
    if (FieldFog *fog = Field_GetFog(d->field)) {
      FieldFog_SetEnabled(fog, TRUE);
      FieldFog_Flush(fog);
    }
    GimmickScene_Show(d->set, 9, TRUE);
    *seq = 7;
    break;
  case 7:
    QJL_WipeSet(3, 1, 1, 0, 6, 1, Field_GetHeapID(d->field));
    *seq = 8;
    break;
  case 8:
    if (QJL_WipeIsFinished()) *seq = 9;
    break;
  default: return TRUE;
  }
  return FALSE;
}

static BOOL GimmickKiabria_Models6And9Event(GameEvent *, int *seq, void *data) {
  FieldExpObj *s = *(FieldExpObj **)data;
  switch (*seq) {
  case 0:
    Model6Transition(s);
    Model9Play(s);
    QJL_SndSEPlay(SE_MODELS_6_9);
    *seq = 1;
    return FALSE;
  case 1:
    // All four one-shots must be done, since the end poses in the last step stop them to start the
    // loops.
    if (GimmickScene_IsDone(s, 6, 2) && GimmickScene_IsDone(s, 6, 3) && GimmickScene_IsDone(s, 9, 0) &&
        GimmickScene_IsDone(s, 9, 1))
      *seq = 2;
    return FALSE;
  default:
    Model6End(s);
    Model9End(s);
    return TRUE;
  }
}

static GameEvent *SceneEvent(GameSystem *gs, FieldExpObj *set, GameEventFunc callback) {
  GameEvent *event = GameEvent_Create(gs, nullptr, callback, sizeof(FieldExpObj *));
  if (event) *(FieldExpObj **)GameEvent_GetData(event) = set;
  return event;
}

GameEvent *GimmickKiabria_CallModel8Event(GameSystem *gameSystem) {
  KiabriaWork *w = KiabriaOf(gameSystem);
  if (!w) return nullptr;
  GameEvent *event = SceneEvent(gameSystem, w->head.set, GimmickKiabria_Model8Event);
  // Saved as soon as the event exists, before it runs, so a room rebuilt from here on shows models
  // 1 to 5 instead of model 8. A failed creation leaves the word alone.
  if (event) w->head.saved[FLAG_FIRST] = 1;
  return event;
}

void GimmickKiabria_PlayModelFromIndex(GameSystem *gameSystem, u16 index) {
  KiabriaWork *w = KiabriaOf(gameSystem);
  if (!w || index >= KIABRIA_TASK_SLOTS) return;  // five slots: an index past them plays nothing
  FieldExpObj *s = w->head.set;
  if (index == 0) {
    ModelFrom1Play(s, 1);
    Model7Play(s);
    QJL_SndSEPlay(SE_FIRST_PLAY);
  } else {
    ModelFrom1Play(s, index + 1u);
    QJL_SndSEPlay(SE_MODEL_PLAY);
  }
  // One slot per index, so models started close together each keep their own task data.
  KiabriaModelTask *slot = &w->tasks[index];
  *slot = {s, w->head.field, index};
  QJL_TCBMgrAddTask(Field_GetTCBMgr(w->head.field), GimmickKiabria_ModelTask, slot, 0);
}

GameEvent *GimmickKiabria_CallRoomChangeEvent(GameSystem *gameSystem, u16 wait) {
  KiabriaWork *w = KiabriaOf(gameSystem);
  if (!w) return nullptr;
  GameEvent *event = GameEvent_Create(gameSystem, nullptr, GimmickKiabria_RoomChangeEvent, sizeof(RoomChangeData));
  if (!event) return nullptr;
  auto *d = (RoomChangeData *)GameEvent_GetData(event);
  *d = RoomChangeData{};
  d->set = w->head.set;
  d->field = w->head.field;
  d->wait = wait;
  d->actor = FindFieldActor(Field_GetActorSystem(w->head.field), 0);
  // Set once the event and its data are ready. From here Setup builds the final look, whether or
  // not the event has run to its end.
  w->head.saved[FLAG_SECOND] = 1;
  return event;
}

// Writes no saved word: the look it ends in is the one Setup builds from the second word, which
// CallRoomChangeEvent sets.
GameEvent *GimmickKiabria_CallModels6And9Event(GameSystem *gameSystem) {
  KiabriaWork *w = KiabriaOf(gameSystem);
  return w ? SceneEvent(gameSystem, w->head.set, GimmickKiabria_Models6And9Event) : nullptr;
}

// ---------------------------------------------------------------- second room

void GimmickBryslyzul_Setup(Field *field) {
  auto *w = (BryslyzulWork *)GimmickScene_AllocWork(field, sizeof(BryslyzulWork), TRUE);
  if (!w) return;
  FieldExpObj *s = w->head.set;
  // ShowGroup reads the set from playback, so this has to come before the calls below.
  w->playback.set = s;
  LoadFieldExpandObjData(s, &sBryslyzulSceneSetup, GIMMICK_SCENE_SLOT);
  GimmickScene_InitModel(s, 0, 2, &kPlace, FALSE);
  for (u32 m = 1; m < BRYSLYZUL_MODELS; m++) GimmickScene_InitModel(s, m, 4, &sBryslyzulModelPositions[m - 1], TRUE);
  const u32 *saved = w->head.saved;
  if (saved[FLAG_FIRST]) BryslyzulRoom_ShowGroup(&w->playback, 0, TRUE);
  if (saved[FLAG_SECOND]) BryslyzulRoom_ShowGroup(&w->playback, 1, TRUE);
  // Model 0 is held at the end of animation 0 only when the first group has been played and the
  // second has not; in the other cases it stays as InitModel left it.
  if (saved[FLAG_FIRST] && !saved[FLAG_SECOND]) GimmickScene_PoseAtEnd(s, 0, 0);
}

void GimmickBryslyzul_End(Field *field) {
  auto *w = (BryslyzulWork *)GimmickScene_GetWork(field, BRYSLYZUL_GIMMICK);
  GimmickScene_FreeWork(field, w ? &w->head : nullptr);
}

void GimmickBryslyzul_Update(Field *field) {
  auto *w = (BryslyzulWork *)GimmickScene_GetWork(field, BRYSLYZUL_GIMMICK);
  if (!w) return;
  FieldExpObj_StepAllAnimations(w->head.set);
  // Checked after the step, so the loops start in the same update in which the last one-shot ends.
  // Clearing playing then keeps later updates from restarting them.
  if (w->playback.playing && BryslyzulRoom_IsGroupFinished(&w->playback)) {
    BryslyzulRoom_ShowGroup(&w->playback, w->playback.group, TRUE);
    w->playback.playing = 0;
  }
}

void GimmickBryslyzul_PlayGroup(GameSystem *gameSystem, u16 group) {
  BryslyzulWork *w = BryslyzulOf(gameSystem);
  if (!w || group >= BRYSLYZUL_GROUPS) return;  // the scripts know two groups
  BryslyzulRoom_ShowGroup(&w->playback, group, FALSE);
  // playback tracks one group at a time, so a later call replaces the group Update is watching.
  w->playback.playing = 1;
  w->playback.group = group;
  // Saved when the group starts rather than when it ends, so a room rebuilt midway goes straight
  // to the loops.
  w->head.saved[group == 0 ? FLAG_FIRST : FLAG_SECOND] = 1;
}

void GimmickBryslyzul_PlayModel0Animation(GameSystem *gameSystem, u16 animation) {
  BryslyzulWork *w = BryslyzulOf(gameSystem);
  if (!w) return;
  FieldExpObj *s = w->head.set;
  // Both animations are paused and switched off first, so that the chosen one plays alone.
  for (u32 a = 0; a < 2; a++) {
    if (FieldExpObjAnm *info = FieldExpObj_GetAnmInfo(s, GIMMICK_SCENE_SLOT, 0, a)) FieldExpObjAnm_SetPaused(info, TRUE);
    FieldExpObj_SetAnm(s, GIMMICK_SCENE_SLOT, 0, a, FALSE);
  }
  // animation is expected to be 0 or 1, the two entries of model 0's table.
  GimmickScene_PlayAnimation(s, 0, animation, FALSE, 0);
}

}  // namespace QZ_NS
