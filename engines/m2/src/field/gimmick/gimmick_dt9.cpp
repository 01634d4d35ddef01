// DT9's release effect at the player (its sound cues and a brightness dip
// timed by the effect's own frames) and its thrown object's arc; and the
// town's model that plays its two-part animation once when asked, by day
// or by night, and comes back shown after a reload while its saved word
// is set.
#include "m2/gimmick_dt9.h"

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/fade.h"
#include "m2/field_exp_obj.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/gimmick_scene_models.h"
#include "m2/gimmick_state.h"
#include "m2/scrcmd_map_events.h"
#include "m2/script_helpers.h"
#include "m2/season.h"
#include "m2/services.h"
#include "m2/snd.h"

namespace QZ_NS {

QZ_MACHDATA static QJL_G3DSceneRes sDT9Resources[8];
QZ_ASSET(QZ_GAME_CODE, "gimmick_dt9_sDT9Resources", sDT9Resources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sReleaseAnimations[4];
QZ_ASSET(QZ_GAME_CODE, "gimmick_dt9_sReleaseAnimations", sReleaseAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sThrownAnimations[3];
QZ_ASSET(QZ_GAME_CODE, "gimmick_dt9_sThrownAnimations", sThrownAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sDT9Actors[2] = {{0, 0, 0, sReleaseAnimations, 0}, {0, 0, 0, sThrownAnimations, 0}};
QZ_ASSET(QZ_GAME_CODE, "gimmick_dt9_sDT9Actors", sDT9Actors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sSceneSetupMorvane2 = {sDT9Resources, 0, sDT9Actors, 0};
QZ_ASSET(QZ_GAME_CODE, "gimmick_dt9_sSceneSetupMorvane2", sSceneSetupMorvane2, "ptr,u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sSceneSetupLunvane2 = {sDT9Resources, 0, sDT9Actors, 0};
QZ_ASSET(QZ_GAME_CODE, "gimmick_dt9_sSceneSetupLunvane2", sSceneSetupLunvane2, "ptr,u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DSceneRes sStezhoResources[8];
QZ_ASSET(QZ_GAME_CODE, "gimmick_dt9_sStezhoResources", sStezhoResources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sStezhoAnimations[2];
QZ_ASSET(QZ_GAME_CODE, "gimmick_dt9_sStezhoAnimations", sStezhoAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sStezhoActors[1] = {{0, 0, 0, sStezhoAnimations, 0}};
QZ_ASSET(QZ_GAME_CODE, "gimmick_dt9_sStezhoActors", sStezhoActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sDaySceneSetup = {sStezhoResources, 0, sStezhoActors, 0};
QZ_ASSET(QZ_GAME_CODE, "gimmick_dt9_sDaySceneSetup", sDaySceneSetup, "ptr,u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sNightSceneSetup = {sStezhoResources, 0, sStezhoActors, 0};
QZ_ASSET(QZ_GAME_CODE, "gimmick_dt9_sNightSceneSetup", sNightSceneSetup, "ptr,u16*4,ptr,u16*4")

namespace {

enum : u32 {
  // Both gimmicks in this file keep their work under this one id, which is why WorkOf checks the
  // gimmick before it casts.
  WORK_BLOCK = 1,
  // RELEASE and THROWN are model numbers in the DT9 scene and follow the order of sDT9Actors.
  RELEASE = 0,
  THROWN = 1,
  RELEASE_ANIMS = 4,
  THROWN_ANIMS = 3,
  EDITION_MORVANE2 = 23,
  FADE_SCREENS = 4,
  DIP_WAIT = 15,
  NIGHT_FIRST = 3,
  NIGHT_LAST = 4,
};
enum : u16 {
  SE_THROW = 1382,
  SE_THROWN = 1383,
  SE_CUE1 = 1999,
  SE_CUE2 = 1994,
  SE_CUE3 = 1995,
  SE_CUE4 = 2033,
  SE_STEZHO_DAY = 2039,
  SE_STEZHO_NIGHT = 2038,
  SE_STEZHO_MIDDLE = 2040,
};
constexpr FX_fx32 kDipFrame = 0x65000;      // frame 101
constexpr FX_fx32 kFifthFrame = 0x4FFF;     // past it: frame 5 reached
constexpr FX_fx32 kStezhoMiddle = 0x3C000;  // frame 60

// The cues in the order they are tested, with the frame each waits for.
struct Cue {
  FX_fx32 frame;
  u16 sound;
};
// The frames are 0, 131, 108 and 250, so the third cue falls due before the second. The test order
// matters only when several are due at once.
constexpr Cue kCues[DT9_CUES] = {{0, SE_CUE1}, {0x83000, SE_CUE2}, {0x6C000, SE_CUE3}, {0xFA000, SE_CUE4}};

FieldExpObj *SetOf(Field *field) { return Field_GetExpObjSystem(field); }

// Gives null for a missing field or another gimmick's field, so a block is never read as the wrong
// type. Events use this to notice that their field is gone.
template <typename T>
T *WorkOf(Field *field, s32 gimmick) {
  return field && Field_CheckGimmickID(field, gimmick) ? (T *)Field_GetGimmickWorkBlock(field, WORK_BLOCK) : nullptr;
}
Field *FieldOf(GameSystem *system) { return system ? GSYS_GetField(system) : nullptr; }
GimmickDT9Work *DT9Of(GameSystem *system) { return WorkOf<GimmickDT9Work>(FieldOf(system), DT9_GIMMICK); }

void PlayAll(FieldExpObj *set, u32 model, u32 anms) {
  for (u32 a = 0; a < anms; a++) GimmickScene_PlayAnimation(set, model, a, FALSE, 0);
}

void StopAll(FieldExpObj *set, u32 model, u32 anms) {
  for (u32 a = 0; a < anms; a++) GimmickScene_StopAnimation(set, model, a);
}

// Animation 0 serves as the model's clock for cues, waits and the end of the release.
FX_fx32 Frame(FieldExpObj *set, u32 model) { return FieldExpObj_GetAnmFrame(set, GIMMICK_SCENE_SLOT, model, 0); }

// Makes an event only while DT9's work exists. The events carry no data of their own; what they
// need is in that work.
GameEvent *NewEvent(GameSystem *system, GameEventFunc callback) {
  return DT9Of(system) ? GameEvent_Create(system, nullptr, callback, 0) : nullptr;
}

// Follows the release animation, which GimmickDT9_Update advances. The cues are tested on every
// call, whatever step the brightness dip in seq has reached.
BOOL ReleaseEvent(GameEvent *event, int *seq, void *) {
  GameSystem *system = GameEvent_GetGameSystem(event);
  GimmickDT9Work *w = DT9Of(system);
  if (!w) return TRUE;
  FieldExpObj *set = SetOf(FieldOf(system));
  const FX_fx32 f = Frame(set, RELEASE);
  for (u32 i = 0; i < DT9_CUES; i++) {
    if (w->cues[i] || f < kCues[i].frame) continue;
    // The sound still playing is cut before the new cue. The break lets only one cue start per
    // call, so a second one that is due waits for the next call.
    QJL_SndStop();
    QJL_SndSEPlay(kCues[i].sound);
    w->cues[i] = 1;
    break;
  }
  switch (*seq) {
  case 0:
    // An exact match starts the dip on frame 101 and on no other.
    if (f == kDipFrame) {
      QJL_FadeSet(w->fadeScreens, 0, 16, 0);
      w->fadeWait = DIP_WAIT;
      *seq = 1;
    }
    break;
  case 1:
    if (QJL_FadeIsRunning()) break;
    // Once the first fade is over, 15 calls only count down; the 16th finds 0 and starts the fade
    // back.
    if (w->fadeWait > 0) {
      w->fadeWait--;
      break;
    }
    QJL_FadeSet(w->fadeScreens, 16, 0, 0);
    *seq = 2;
    break;
  case 2:
    if (!QJL_FadeIsRunning()) *seq = 3;
    break;
  default: break;
  }
  // The end depends on the animation alone, not on seq. Without animation data the event ends at
  // once instead of waiting forever.
  const FieldExpObjAnm *a = FieldExpObj_GetAnmInfo(set, GIMMICK_SCENE_SLOT, RELEASE, 0);
  return !a || f >= FieldExpObjAnm_GetLastFrame(a);
}

BOOL ThrowEvent(GameEvent *event, int *, void *) {
  GameSystem *system = GameEvent_GetGameSystem(event);
  GimmickDT9Work *w = DT9Of(system);
  if (!w) return TRUE;
  // Counting before placing makes the first call show step 1 and the last one step w->frames,
  // which is exactly the end point. With 0 frames the object is put there on the first call and
  // the event ends.
  w->counter++;
  const VEC_Vec p = GimmickArc_Position(&w->start, &w->end, w->height, w->counter, w->frames);
  GimmickScene_SetTranslation(SetOf(FieldOf(system)), THROWN, &p);
  return w->counter >= w->frames;
}

BOOL WaitFifthFrame(GameEvent *event, int *, void *) {
  Field *field = FieldOf(GameEvent_GetGameSystem(event));
  // The event ends if the field is gone, so a script can't hang on a model that no longer exists.
  return !field || Frame(SetOf(field), THROWN) > kFifthFrame;
}

BOOL WaitThrownDone(GameEvent *event, int *, void *) {
  Field *field = FieldOf(GameEvent_GetGameSystem(event));
  return !field || GimmickScene_IsDone(SetOf(field), THROWN, 0);
}

// The word lives in the game data's gimmick state, so it outlasts the field and its work block.
// Init reads it to decide whether the model is shown, and Update clears it when the animation is
// over.
u32 *StezhoWord(Field *field) {
  void *state = GameData_GetGimmickState(GSYS_GetGameData(Field_GetGameSystem(field)));
  return (u32 *)GimmickState_GetUserData(state, STEZHO_GIMMICK);
}

BOOL StezhoWait(GameEvent *event, int *, void *) {
  GimmickStezhoWork *w = WorkOf<GimmickStezhoWork>(FieldOf(GameEvent_GetGameSystem(event)), STEZHO_GIMMICK);
  return !w || w->playing == 0;
}

}  // namespace

// Moves in a straight line from start to end and adds a rise that grows to the middle and shrinks
// again. At counter 0 and at counter == frames the rise is 0, so both end points are met exactly.
VEC_Vec GimmickArc_Position(const VEC_Vec *start, const VEC_Vec *end, FX_fx32 height, u32 counter, u32 frames) {
  // Returning early also avoids a division by zero below.
  if (frames == 0) return *end;
  const s64 c = counter, n = frames;
  VEC_Vec p{(FX_fx32)(start->x + (end->x - start->x) * c / n), (FX_fx32)(start->y + (end->y - start->y) * c / n),
            (FX_fx32)(start->z + (end->z - start->z) * c / n)};
  // With 10 frames the rise is 3 at counter 3, 5 at counter 5 and 3 at counter 7, so the peak adds
  // 5/10, half of height. With 5 frames, counters 2 and 3 both give 2/5.
  const s64 rise = counter >= (frames + 1) / 2 ? n - c : c;
  // The product is formed in 64 bits, because a fixed-point height times a frame count may not fit
  // in 32.
  p.y += (FX_fx32)((s64)height * rise / n);
  return p;
}

// ---------------------------------------------------------------- DT9

void GimmickDT9_Setup(Field *field) {
  auto *w = (GimmickDT9Work *)Field_AllocGimmickWorkBlock(field, WORK_BLOCK, Field_GetHeapID(field),
                                                          sizeof(GimmickDT9Work));
  if (!w) return;
  *w = GimmickDT9Work{};
  w->fadeWait = 0;
  FieldExpObj *set = SetOf(field);
  // The edition decides the scene; both have the same two actors, so the model numbers hold for
  // either.
  FieldExpObj_AddScene(set, getGameVersion() == EDITION_MORVANE2 ? &sSceneSetupMorvane2 : &sSceneSetupLunvane2,
                       GIMMICK_SCENE_SLOT);
  w->fadeScreens = FADE_SCREENS;
  // A provisional place: the release and throw functions move each model before they show it.
  const VEC_Vec origin{0, 0, 0};
  GimmickScene_InitModel(set, RELEASE, RELEASE_ANIMS, &origin, TRUE);
  GimmickScene_InitModel(set, THROWN, THROWN_ANIMS, &origin, TRUE);
}

void GimmickDT9_Update(Field *field) {
  // This step drives the frames that the release event and both wait events watch; without it they
  // would not move on.
  if (WorkOf<GimmickDT9Work>(field, DT9_GIMMICK)) FieldExpObj_StepAllAnimations(SetOf(field));
}

void GimmickDT9_End(Field *field) {
  if (!WorkOf<GimmickDT9Work>(field, DT9_GIMMICK)) return;
  // The work can go before the scene here because SetOf asks the field for the set, not the work
  // block.
  Field_DeleteGimmickWorkBlock(field, WORK_BLOCK);
  FieldExpObj_FreeScene(SetOf(field), GIMMICK_SCENE_SLOT);
}

// Puts the effect where the player stands now; it does not follow the player afterwards. The model
// is touched only once the event exists, so a failed call shows nothing.
GameEvent *GimmickDT9_CreateReleaseEvent(GameSystem *system) {
  GameEvent *event = NewEvent(system, ReleaseEvent);
  if (!event) return nullptr;
  Field *field = FieldOf(system);
  FieldExpObj *set = SetOf(field);
  VEC_Vec p;
  FieldPlayer_GetWPos(Field_GetPlayer(field), &p);
  GimmickScene_SetTranslation(set, RELEASE, &p);
  GimmickScene_Show(set, RELEASE, TRUE);
  PlayAll(set, RELEASE, RELEASE_ANIMS);
  return event;
}

GameEvent *GimmickDT9_CreateThrowEvent(GameSystem *system, const VEC_Vec *start, const VEC_Vec *target, FX_fx32 arc,
                                       u16 frames) {
  GimmickDT9Work *w = DT9Of(system);
  GameEvent *event = NewEvent(system, ThrowEvent);
  // NewEvent also fails when there is no DT9 work, so from here on w is not null.
  if (!event) return nullptr;
  FieldExpObj *set = SetOf(FieldOf(system));
  QJL_SndSEPlay(SE_THROW);
  GimmickScene_SetTranslation(set, THROWN, start);
  GimmickScene_Show(set, THROWN, TRUE);
  // The object flies without animating; PlayThrown starts its animations later.
  StopAll(set, THROWN, THROWN_ANIMS);
  w->start = *start;
  w->end = *target;
  w->height = arc;
  w->frames = frames;
  // Starting again from 0 lets the same work block serve several throws.
  w->counter = 0;
  return event;
}

// Plays the thrown model's animations at a given place. The two wait events below watch these
// animations, so this call belongs before them.
void GimmickDT9_PlayThrown(GameSystem *system, const VEC_Vec *pos) {
  if (!DT9Of(system)) return;
  FieldExpObj *set = SetOf(FieldOf(system));
  QJL_SndSEPlay(SE_THROWN);
  GimmickScene_SetTranslation(set, THROWN, pos);
  GimmickScene_Show(set, THROWN, TRUE);
  PlayAll(set, THROWN, THROWN_ANIMS);
}

GameEvent *GimmickDT9_CreateWaitFifthFrameEvent(GameSystem *system) { return NewEvent(system, WaitFifthFrame); }
GameEvent *GimmickDT9_CreateWaitThrownDoneEvent(GameSystem *system) { return NewEvent(system, WaitThrownDone); }

// ---------------------------------------------------------------- the town's model

void GimmickStezho_Init(Field *field) {
  auto *w = (GimmickStezhoWork *)Field_AllocGimmickWorkBlock(field, WORK_BLOCK, Field_GetHeapID(field),
                                                             sizeof(GimmickStezhoWork));
  if (!w) return;
  w->playing = 0;
  const u32 period = GetRealTimeDayPeriod(GameSystem_GetSeason(Field_GetGameSystem(field)));
  // Day or night is settled here once and kept, so scene and sounds stay matched even if the
  // period changes while the field is open.
  w->night = period == NIGHT_FIRST || period == NIGHT_LAST ? 1 : 0;
  FieldExpObj *set = SetOf(field);
  FieldExpObj_AddScene(set, w->night ? &sNightSceneSetup : &sDaySceneSetup, GIMMICK_SCENE_SLOT);
  const BOOL saved = *StezhoWord(field) != 0;
  if (QJL_G3DObjStatus *s = FieldExpObj_GetActorMatrixPtr(set, GIMMICK_SCENE_SLOT, 0)) s->trans = {0, 0, 0};
  FieldExpObj_SetActorCulling(set, GIMMICK_SCENE_SLOT, 0, TRUE);
  // The model is visible from the start only when the saved word is set; otherwise it stays hidden
  // until PlayModel.
  GimmickScene_Show(set, 0, saved);
  for (u32 a = 0; a < 2; a++) {
    FieldExpObjAnm *anm = FieldExpObj_GetAnmInfo(set, GIMMICK_SCENE_SLOT, 0, a);
    if (!anm) continue;
    FieldExpObjAnm_SetLooped(anm, FALSE);
    // Both parts are held still. With the saved word set they are attached, so the model shows a
    // fixed pose, and PlayModel later lets them run.
    FieldExpObjAnm_SetPaused(anm, TRUE);
    FieldExpObj_SetAnm(set, GIMMICK_SCENE_SLOT, 0, a, saved);
  }
}

void GimmickStezho_Update(Field *field) {
  GimmickStezhoWork *w = WorkOf<GimmickStezhoWork>(field, STEZHO_GIMMICK);
  // Animations advance only during a requested play, which keeps a restored model still.
  if (!w || !w->playing) return;
  FieldExpObj *set = SetOf(field);
  FieldExpObj_StepAllAnimations(set);
  // The extra sound belongs to the day version and plays when the clock stands exactly on frame
  // 60.
  if (!w->night && Frame(set, 0) == kStezhoMiddle) QJL_SndSEPlay(SE_STEZHO_MIDDLE);
  // Animation 0 alone decides the end. Hiding the model, clearing playing and clearing the saved
  // word go together: the wait event is released, and a reload will not bring the model back.
  if (GimmickScene_IsDone(set, 0, 0)) {
    GimmickScene_Show(set, 0, FALSE);
    w->playing = 0;
    *StezhoWord(field) = 0;
  }
}

void GimmickStezho_PlayModel(Field *field) {
  GimmickStezhoWork *w = WorkOf<GimmickStezhoWork>(field, STEZHO_GIMMICK);
  if (!w) return;
  FieldExpObj *set = SetOf(field);
  // From here on Update steps the animations and StezhoWait holds its event.
  w->playing = 1;
  GimmickScene_Show(set, 0, TRUE);
  for (u32 a = 0; a < 2; a++) {
    if (FieldExpObjAnm *anm = FieldExpObj_GetAnmInfo(set, GIMMICK_SCENE_SLOT, 0, a)) {
      FieldExpObjAnm_SetPaused(anm, FALSE);
      FieldExpObj_SetAnm(set, GIMMICK_SCENE_SLOT, 0, a, TRUE);
    }
  }
  QJL_SndSEPlay(w->night ? SE_STEZHO_NIGHT : SE_STEZHO_DAY);
}

// Call this after PlayModel: while playing is 0 the event ends on its first call. It also ends
// when the town's work is absent, so no check is needed here.
GameEvent *GimmickStezho_CreateWaitEvent(GameSystem *system) {
  return GameEvent_Create(system, nullptr, StezhoWait, 0);
}

void GimmickStezho_End(Field *field) {
  // The check stops this from freeing a scene or block that belongs to another gimmick under the
  // same slot and id.
  if (!WorkOf<GimmickStezhoWork>(field, STEZHO_GIMMICK)) return;
  FieldExpObj_FreeScene(SetOf(field), GIMMICK_SCENE_SLOT);
  Field_DeleteGimmickWorkBlock(field, WORK_BLOCK);
}

}  // namespace QZ_NS
