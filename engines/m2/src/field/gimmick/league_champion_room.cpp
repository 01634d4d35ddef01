// The league's champion room: a change that swaps its models while a
// transition model plays, an opening with a long camera shake, and the
// two saved words that rebuild either look.
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/field_actor.h"
#include "m2/field_camera.h"
#include "m2/field_gimmick_league.h"
#include "m2/fieldmap.h"
#include "m2/game_system.h"
#include "m2/league_rooms.h"
#include "m2/services.h"

namespace QZ_NS {

QZ_MACHDATA static QJL_G3DSceneRes sResources[8];
QZ_ASSET(QZ_GAME_CODE, "league_champion_room_sResources", sResources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sAnimations[CHAMPION_MODELS][3];
QZ_ASSET(QZ_GAME_CODE, "league_champion_room_sAnimations", sAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sActors[CHAMPION_MODELS] = {
    {0, 0, 0, nullptr, 0},        {0, 0, 0, sAnimations[1], 0}, {0, 0, 0, sAnimations[2], 0},
    {0, 0, 0, sAnimations[3], 0}, {0, 0, 0, sAnimations[4], 0}};
QZ_ASSET(QZ_GAME_CODE, "league_champion_room_sActors", sActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sSceneSetup = {sResources, 0, sActors, 0};
QZ_ASSET(QZ_GAME_CODE, "league_champion_room_sSceneSetup", sSceneSetup, "ptr,u16*4,ptr,u16*4")

namespace {

// Fixed point with 0x1000 as 1.0, so x is 256, y is 0 and z is 768. Setup builds each model at
// this one place.
constexpr VEC_Vec kPlace{0x100000, 0, 0x300000};
// The same fixed point, so this is frame 8. ChangeEvent swaps the models once animation 0 of the
// transition model has got that far.
constexpr FX_fx32 CHANGE_FRAME = 0x8000;
constexpr GimmickShakeParams kOpenShake{1, 22, 3, 0, 149};
// Indexes into head.saved, one word per flag, not bits of one word.
enum : u32 { FLAG_CHANGED = 0, FLAG_OPEN = 1 };

ChampionWork *ChampionOf(GameSystem *gs) {
  return (ChampionWork *)GimmickScene_GetWorkFromSystem(gs, CHAMPION_GIMMICK);
}

// Shared by the change event and Setup, so the live change and a rebuilt room show the same
// models. It reverses the visibility Setup first gives models 0 to 3; model 4 is left to the
// caller.
void ShowChanged(FieldExpObj *s) {
  GimmickScene_Show(s, 0, FALSE);
  GimmickScene_Show(s, 1, TRUE);
  GimmickScene_Show(s, 2, FALSE);
  GimmickScene_Show(s, 3, TRUE);
}

// Runs one step per call, with the step kept in seq; FALSE asks for another call and TRUE ends the
// event. data holds a pointer to the room's work, not the work itself, hence the double pointer.
BOOL GimmickChampion_ChangeEvent(GameEvent *, int *seq, void *data) {
  ChampionWork *w = *(ChampionWork **)data;
  FieldExpObj *s = w->head.set;
  switch (*seq) {
  case 0: *seq = 1; return FALSE;
  case 1:
    GimmickScene_Show(s, 4, TRUE);
    GimmickScene_PlayAnimation(s, 4, 0, FALSE, 0);
    GimmickScene_PlayAnimation(s, 4, 1, FALSE, 0);
    *seq = 2;
    return FALSE;
  case 2:
    if (FieldExpObj_GetAnmFrame(s, GIMMICK_SCENE_SLOT, 4, 0) >= CHANGE_FRAME) *seq = 3;
    return FALSE;
  case 3:
    ShowChanged(s);
    // The new model takes over the old one's loop where it stands.
    GimmickScene_PlayAnimation(s, 3, 0, TRUE, FieldExpObj_GetAnmFrame(s, GIMMICK_SCENE_SLOT, 2, 0));
    GimmickScene_StopAnimation(s, 2, 0);
    // Saved only now that the models have been swapped. Setup reads this word to rebuild the
    // changed look, camera defaults included.
    w->head.saved[FLAG_CHANGED] = 1;
    FieldCamera_SetDefaultsIndex(Field_GetCameraSystem(w->head.field), CHAMPION_CAMERA_DEFAULTS);
    *seq = 4;
    return FALSE;
  default: return TRUE;
  }
}

// Starts everything on the first call and ends on the second, without waiting for the animations
// or the shake. The saved word for the open look is set by CallSetOpen, not here.
BOOL GimmickChampion_OpenEvent(GameEvent *, int *seq, void *data) {
  ChampionWork *w = *(ChampionWork **)data;
  if (*seq != 0) return TRUE;
  FieldExpObj *s = w->head.set;
  GimmickScene_StopAnimation(s, 3, 0);
  GimmickScene_PlayAnimation(s, 3, 1, FALSE, 0);
  GimmickScene_PlayAnimation(s, 3, 2, FALSE, 0);
  GimmickScene_PlayAnimation(s, 1, 0, FALSE, 0);
  GimmickScene_PlayAnimation(s, 1, 1, FALSE, 0);
  GimmickScene_CreateShakeTask(w->head.field, &kOpenShake, GimmickChampion_ShakeTask);
  *seq = 1;
  return FALSE;
}

GameEvent *RoomEvent(GameSystem *gs, GameEventFunc callback) {
  ChampionWork *w = ChampionOf(gs);
  if (!w) return nullptr;
  GameEvent *event = GameEvent_Create(gs, nullptr, callback, sizeof(ChampionWork *));
  if (event) *(ChampionWork **)GameEvent_GetData(event) = w;
  return event;
}

void SetShadow(GameSystem *gs, u16 actorId, u32 off) {
  ChampionWork *w = ChampionOf(gs);
  if (!w) return;
  if (FieldActor *a = FindFieldActor(Field_GetActorSystem(w->head.field), actorId)) FldAct_SetForceOffShadow(a, off);
}

}  // namespace

u32 GimmickChampion_ShakeTask(void *data) { return GimmickScene_RunShake((GimmickShakeTask *)data); }

void GimmickChampion_Setup(Field *field) {
  auto *w = (ChampionWork *)GimmickScene_AllocWork(field, sizeof(ChampionWork), TRUE);
  if (!w) return;
  FieldExpObj *s = w->head.set;
  LoadFieldExpandObjData(s, &sSceneSetup, GIMMICK_SCENE_SLOT);
  // 1 starts a model hidden: 0 and 2 are the look before the change, while 1, 3 and 4 wait for it.
  static const u8 kHidden[CHAMPION_MODELS] = {0, 1, 0, 1, 1};
  for (u32 m = 0; m < CHAMPION_MODELS; m++) GimmickScene_InitModel(s, m, sActors[m].anmCount, &kPlace, kHidden[m]);
  GimmickScene_PlayAnimation(s, 2, 0, TRUE, 0);
  FieldExpObj_SetActorCulling(s, GIMMICK_SCENE_SLOT, 4, FALSE);
  const u32 *saved = w->head.saved;
  // Rebuilds what ChangeEvent leaves behind: the swapped models, model 4 at the end of both its
  // animations, and the changed camera defaults. It has to follow the InitModel loop, which sets
  // the first visibility.
  if (saved[FLAG_CHANGED] == 1) {
    ShowChanged(s);
    GimmickScene_Show(s, 4, TRUE);
    GimmickScene_PoseAtEnd(s, 4, 0);
    GimmickScene_PoseAtEnd(s, 4, 1);
    FieldCamera_SetDefaultsIndex(Field_GetCameraSystem(field), CHAMPION_CAMERA_DEFAULTS);
  }
  // Model 3's animation 0 loops until the room is opened, even while the model is hidden; once
  // open, animations 1 and 2 are put on it instead.
  if (saved[FLAG_OPEN] != 1) {
    GimmickScene_PlayAnimation(s, 3, 0, TRUE, 0);
  } else {
    for (u32 a = 1; a <= 2; a++) {
      FieldExpObj_SetAnm(s, GIMMICK_SCENE_SLOT, 3, a, TRUE);
      FieldExpObj_SetAnmFrame(s, GIMMICK_SCENE_SLOT, 3, a, 0);
    }
  }
}

void GimmickChampion_End(Field *field) {
  auto *w = (ChampionWork *)GimmickScene_GetWork(field, CHAMPION_GIMMICK);
  GimmickScene_FreeWork(field, w ? &w->head : nullptr);
}

void GimmickChampion_Update(Field *field) {
  // Advances the animations, and with them the frame ChangeEvent waits for in step 2.
  if (auto *w = (ChampionWork *)GimmickScene_GetWork(field, CHAMPION_GIMMICK))
    FieldExpObj_StepAllAnimations(w->head.set);
}

GameEvent *GimmickChampion_CallChangeEvent(GameSystem *gameSystem) {
  return RoomEvent(gameSystem, GimmickChampion_ChangeEvent);
}

GameEvent *GimmickChampion_CallOpenEvent(GameSystem *gameSystem) { return RoomEvent(gameSystem, GimmickChampion_OpenEvent); }

void GimmickChampion_CallSetOpen(GameSystem *gameSystem) {
  // Changes nothing on screen by itself; the word takes effect when Setup next builds the room.
  if (ChampionWork *w = ChampionOf(gameSystem)) w->head.saved[FLAG_OPEN] = 1;
}

void GimmickChampion_HideActorShadow(GameSystem *gameSystem, u16 actor) { SetShadow(gameSystem, actor, 1); }
void GimmickChampion_ShowActorShadow(GameSystem *gameSystem, u16 actor) { SetShadow(gameSystem, actor, 0); }

}  // namespace QZ_NS
