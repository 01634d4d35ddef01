// Naskiar's splash model and the leap of an actor from a fixed low point
// onto a chosen tile; GC6's four models, their sound schedules and the
// hover of a field actor.
#include "m2/scene_effects.h"

#include <iterator>

#include "fx/fx.h"
#include "fx/fx_trig.h"
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/field_actor.h"
#include "m2/field_exp_obj.h"
#include "m2/field_task.h"
#include "m2/fieldmap.h"
#include "m2/g3d_mgr.h"
#include "m2/game_system.h"
#include "m2/gimmick_scene_models.h"
#include "m2/scrcmd_map_events.h"
#include "m2/services.h"
#include "m2/snd.h"

namespace QZ_NS {

namespace {
// Drives the models and moving actors of two gimmicks that follow one pattern. An init function
// allocates a work block under a shared tag, loads a scene into the gimmick slot and leaves its
// models hidden and paused; update functions step the animations, and end functions free scene and
// block. The calls that show or play something first look the block up and do nothing if their
// gimmick is not the current one. Actors are moved apart from this, by an event for the leap and
// by a field task for the hover.
enum : u32 { SCENE_RES = 4, SCENE_ANIMS = 2, TAG_SCENE = 1 };
}  // namespace

QZ_MACHDATA static QJL_G3DSceneRes sNaskiarResources[SCENE_RES];
QZ_ASSET(QZ_GAME_CODE, "scene_effects_sNaskiarResources", sNaskiarResources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sNaskiarAnimations[1][SCENE_ANIMS];
QZ_ASSET(QZ_GAME_CODE, "scene_effects_sNaskiarAnimations", sNaskiarAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sNaskiarActors[1] = {{0, 0, 0, sNaskiarAnimations[0], 0}};
QZ_ASSET(QZ_GAME_CODE, "scene_effects_sNaskiarActors", sNaskiarActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sNaskiarSceneSetup = {sNaskiarResources, 0, sNaskiarActors, 0};
QZ_ASSET(QZ_GAME_CODE, "scene_effects_sNaskiarSceneSetup", sNaskiarSceneSetup, "ptr,u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DSceneRes sGC6Resources[SCENE_RES];
QZ_ASSET(QZ_GAME_CODE, "scene_effects_sGC6Resources", sGC6Resources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sGC6Animations[GC6_MODELS][SCENE_ANIMS];
QZ_ASSET(QZ_GAME_CODE, "scene_effects_sGC6Animations", sGC6Animations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sGC6Actors[GC6_MODELS] = {{0, 0, 0, sGC6Animations[0], 0},
                                                               {0, 0, 0, sGC6Animations[1], 0},
                                                               {0, 0, 0, sGC6Animations[2], 0},
                                                               {0, 0, 0, sGC6Animations[3], 0}};
QZ_ASSET(QZ_GAME_CODE, "scene_effects_sGC6Actors", sGC6Actors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sGC6SceneSetup = {sGC6Resources, 0, sGC6Actors, 0};
QZ_ASSET(QZ_GAME_CODE, "scene_effects_sGC6SceneSetup", sGC6SceneSetup, "ptr,u16*4,ptr,u16*4")

QZ_MACHDATA static FX_fx32 sJumpHeights[NASKIAR_JUMP_HEIGHTS];
QZ_ASSET(QZ_GAME_CODE, "scene_effects_sJumpHeights", sJumpHeights, "fx32")
QZ_MACHDATA static u32 sAnimationCounts[GC6_MODELS];
QZ_ASSET(QZ_GAME_CODE, "scene_effects_sAnimationCounts", sAnimationCounts, "u32")

namespace {

// In tiles of 16.0 units this is x 791.5 and z 151.5, the middle of a tile, 80.0 below zero.
constexpr VEC_Vec kJumpStart{0x3178000, -0x50000, 0x978000};
// Height given to the query for the ground under the landing tile; the answer then replaces it.
constexpr FX_fx32 PROBE_HEIGHT = 250 << 12;
constexpr FX_fx32 ONE = 1 << 12;
constexpr VEC_Vec kGC6Place01{256 << 12, 0, 256 << 12};
constexpr VEC_Vec kGC6Place23{248 << 12, 0, 312 << 12};
constexpr u32 HOVER_TASK_SIZE = 32;
static_assert(sizeof(GC6HoverData) <= HOVER_TASK_SIZE, "the hover task's data");
static_assert(sizeof(NaskiarJumpData) == 48, "the jump event's data");

struct Cue {
  u16 frame, se;
};
// Pairs of frame and sound. A frame counts from the play call, so the cue at 0 sounds on the first
// update after it.
constexpr Cue kSchedule1[] = {{0, 2287}, {120, 2288}, {290, 2289}, {370, 2290}, {480, 2291}, {498, 2292}};
constexpr Cue kSchedule2[] = {{5, 2301}};
// Not sorted by frame, which works because Update scans the whole table each time. The second
// sound follows the first by 3 frames, and the pair repeats every 25.
constexpr Cue kSchedule3[] = {{10, 2020}, {35, 2020}, {60, 2020}, {85, 2020},
                              {13, 2021}, {38, 2021}, {63, 2021}, {88, 2021}};

// Both gimmicks keep their block under the same tag, so the gimmick number must be checked before
// the cast; otherwise one could read the other's block as its own type.
template <typename W>
W *WorkOf(Field *field, s32 gimmick) {
  if (!field || !Field_CheckGimmickID(field, gimmick)) return nullptr;
  return (W *)Field_GetGimmickWorkBlock(field, TAG_SCENE);
}
template <typename W>
W *WorkOf(GameSystem *system, s32 gimmick) {
  return WorkOf<W>(system ? GSYS_GetField(system) : nullptr, gimmick);
}

// Cuts the count from the data to SCENE_ANIMS, the number of animations a model has here. The
// model must be below GC6_MODELS.
u32 Count(u32 model) { return sAnimationCounts[model] < SCENE_ANIMS ? sAnimationCounts[model] : SCENE_ANIMS; }

// Placed, hidden, its two animations not looping, paused and unbound.
void InitModel(FieldExpObj *set, u32 model, const VEC_Vec *pos, BOOL culling) {
  GimmickScene_SetTranslation(set, model, pos);
  FieldExpObj_SetActorCulling(set, GIMMICK_SCENE_SLOT, model, culling);
  GimmickScene_Show(set, model, FALSE);
  for (u32 i = 0; i < SCENE_ANIMS; i++) {
    // The scene's animations are stepped on each update, so they are left paused and unbound until
    // PlayOnce starts them.
    if (FieldExpObjAnm *a = FieldExpObj_GetAnmInfo(set, GIMMICK_SCENE_SLOT, model, i)) {
      FieldExpObjAnm_SetLooped(a, FALSE);
      FieldExpObjAnm_SetPaused(a, TRUE);
    }
    FieldExpObj_SetAnm(set, GIMMICK_SCENE_SLOT, model, i, FALSE);
  }
}

// The model stays visible after its animations end; hiding it is left to the caller.
void PlayOnce(FieldExpObj *set, u32 model, u32 n) {
  GimmickScene_Show(set, model, TRUE);
  for (u32 i = 0; i < n; i++) GimmickScene_PlayAnimation(set, model, i, FALSE, 0);
}

// Step 0 follows the arc, step 1 lowers the actor to the target height. Returning TRUE ends the
// event.
BOOL GimmickNaskiar_JumpEvent(GameEvent *, int *seq, void *data) {
  auto *e = (NaskiarJumpData *)data;
  switch (*seq) {
  case 0: {
    const s32 n = e->frame;
    const FX_fx32 along = n * ONE;
    // 0x16000 is 22.0, so x and z cover n / 22 of the way: half at frame 11. Height comes from the
    // table alone, added to the start, and the offset's y plays no part.
    const VEC_Vec pos{e->start.x + FX_Div(FX_MulFunc(e->offset.x, along), 0x16000), e->start.y + sJumpHeights[n],
                      e->start.z + FX_Div(FX_MulFunc(e->offset.z, along), 0x16000)};
    SetActorWPosValue(e->actor, &pos);
    e->frame++;
    // Tested after the frame was used, so n reaches NASKIAR_JUMP_FRAMES itself and the height
    // table needs an entry for it.
    if (n >= (s32)NASKIAR_JUMP_FRAMES) *seq = 1;
    return FALSE;
  }
  case 1: {
    VEC_Vec pos;
    CopyActorWPos(e->actor, &pos);
    // Checked before lowering, so an actor already at or below the target is set there at once.
    // Otherwise it sinks 1.0 a frame, and the final placement removes the remainder.
    if (e->target.y >= pos.y) {
      SetActorWPosAll(e->actor, &e->target, GetActorFaceDir(e->actor));
      QJL_SndSEPlay(SE_NASKIAR_LAND);
      return TRUE;
    }
    pos.y -= ONE;
    SetActorWPosValue(e->actor, &pos);
    return FALSE;
  }
  default: return TRUE;
  }
}

}  // namespace

// ---------------------------------------------------------------- Naskiar

void GimmickNaskiar_LoadSplash(Field *field) {
  auto *w = (NaskiarWork *)Field_AllocGimmickWorkBlock(field, TAG_SCENE, Field_GetHeapID(field), sizeof(NaskiarWork));
  if (!w) return;
  w->set = Field_GetExpObjSystem(field);
  w->field = field;
  LoadFieldExpandObjData(w->set, &sNaskiarSceneSetup, GIMMICK_SCENE_SLOT);
  // The origin is a placeholder for a hidden model; GimmickNaskiar_ShowSplash moves it before it
  // is seen.
  const VEC_Vec zero{0, 0, 0};
  InitModel(w->set, 0, &zero, TRUE);
}

void GimmickNaskiar_PlayActor(FieldExpObj *set) { PlayOnce(set, 0, SCENE_ANIMS); }

void GimmickNaskiar_Init(Field *field) { GimmickNaskiar_LoadSplash(field); }

void GimmickNaskiar_End(Field *field) {
  auto *w = WorkOf<NaskiarWork>(field, NASKIAR_SCENE_GIMMICK);
  if (!w) return;
  // The scene goes first because its system is reached through the block deleted next.
  FieldExpObj_FreeScene(w->set, GIMMICK_SCENE_SLOT);
  Field_DeleteGimmickWorkBlock(field, TAG_SCENE);
}

void GimmickNaskiar_Update(Field *field) {
  if (auto *w = WorkOf<NaskiarWork>(field, NASKIAR_SCENE_GIMMICK)) FieldExpObj_StepAllAnimations(w->set);
}

void GimmickNaskiar_ShowSplash(GameSystem *system, u16 x, u16 y, u16 z) {
  auto *w = WorkOf<NaskiarWork>(system, NASKIAR_SCENE_GIMMICK);
  if (!w) return;
  // Tile numbers become units at 16.0 a tile, measured to the tile's corner: x = 10 gives 160.0.
  // The leap's target adds half a tile.
  const VEC_Vec at{(FX_fx32)x * 65536, (FX_fx32)y * 65536, (FX_fx32)z * 65536};
  GimmickScene_SetTranslation(w->set, 0, &at);
  GimmickNaskiar_PlayActor(w->set);
  QJL_SndSEPlay(SE_NASKIAR_SPLASH);
}

GameEvent *GimmickNaskiar_CreateJumpEvent(GameSystem *system, u16 actorId, u16 x, u16 z) {
  Field *field = system ? GSYS_GetField(system) : nullptr;
  if (!WorkOf<NaskiarWork>(field, NASKIAR_SCENE_GIMMICK)) return nullptr;
  FieldActor *actor = FindFieldActor(Field_GetActorSystem(field), actorId);
  if (!actor) return nullptr;
  // Moves the actor at once, before the event exists, so it remains at the start point even if no
  // event can be created.
  SetActorWPosValue(actor, &kJumpStart);
  // The added 32768 is 8.0, half a tile: x = 10 gives 168.0, the middle of the tile.
  VEC_Vec target{(FX_fx32)x * 65536 + 32768, PROBE_HEIGHT, (FX_fx32)z * 65536 + 32768};
  FX_fx32 ground = 0;
  // The probe height in target.y is replaced in either case, by the ground found or by 0.
  if (GetHeightFromMap(actor, &target, &ground)) target.y = ground;
  else target.y = 0;
  GameEvent *event = GameEvent_Create(system, nullptr, GimmickNaskiar_JumpEvent, sizeof(NaskiarJumpData));
  if (!event) return nullptr;
  auto *e = (NaskiarJumpData *)GameEvent_GetData(event);
  *e = NaskiarJumpData{actor, 0, kJumpStart,
                       {target.x - kJumpStart.x, target.y - kJumpStart.y, target.z - kJumpStart.z}, target};
  return event;
}

// ---------------------------------------------------------------- GC6

void GimmickGC6_Init(Field *field) {
  auto *w = (GC6Work *)Field_AllocGimmickWorkBlock(field, TAG_SCENE, Field_GetHeapID(field), sizeof(GC6Work));
  if (!w) return;
  w->set = Field_GetExpObjSystem(field);
  w->field = field;
  LoadFieldExpandObjData(w->set, &sGC6SceneSetup, GIMMICK_SCENE_SLOT);
  // Models 0 and 1 share one place and models 2 and 3 another, so showing both of a pair would
  // overlap them.
  for (u32 m = 0; m < GC6_MODELS; m++) InitModel(w->set, m, m < 2 ? &kGC6Place01 : &kGC6Place23, FALSE);
}

void GimmickGC6_Setup(Field *field) { GimmickGC6_Init(field); }

void GimmickGC6_End(Field *field) {
  auto *w = WorkOf<GC6Work>(field, GC6_GIMMICK);
  if (!w) return;
  FieldExpObj_FreeScene(w->set, GIMMICK_SCENE_SLOT);
  Field_DeleteGimmickWorkBlock(field, TAG_SCENE);
}

void GimmickGC6_Update(Field *field) {
  auto *w = WorkOf<GC6Work>(field, GC6_GIMMICK);
  if (!w) return;
  // Schedule 0 means no sounds are due. 1 and 2 select their own tables, and any other value the
  // third.
  if (w->schedule != 0) {
    const Cue *cues = w->schedule == 1 ? kSchedule1 : w->schedule == 2 ? kSchedule2 : kSchedule3;
    const u32 n = w->schedule == 1 ? std::size(kSchedule1) : w->schedule == 2 ? std::size(kSchedule2)
                                                                               : std::size(kSchedule3);
    for (u32 i = 0; i < n; i++)
      if (cues[i].frame == w->frame) QJL_SndSEPlay(cues[i].se);
    // Raised after the cues were compared, so frame GC6_SCHEDULE_END is still played and later
    // ones are not. A cue added beyond it would stay silent.
    if (++w->frame > GC6_SCHEDULE_END) w->schedule = 0;
  }
  // Runs without a schedule too, since animations may outlast the sounds or play without them.
  FieldExpObj_StepAllAnimations(w->set);
}

// Swaps the pair so that exactly one is visible, leaving the animations as they are.
void GimmickGC6_ShowModel01(GameSystem *system, u16 flag) {
  auto *w = WorkOf<GC6Work>(system, GC6_GIMMICK);
  if (!w) return;
  GimmickScene_Show(w->set, 1, flag != 0);
  GimmickScene_Show(w->set, 0, flag == 0);
}

void GimmickGC6_PlayModel(GC6Work *w, u32 model) { PlayOnce(w->set, model, Count(model)); }

// A nonzero flag plays model 1 with schedule 2, zero plays model 0 with schedule 1. The partner
// model is not hidden here; GimmickGC6_ShowModel01 does that. A repeated call starts the sounds
// again from frame 0.
void GimmickGC6_PlayModel01(GameSystem *system, u16 flag) {
  auto *w = WorkOf<GC6Work>(system, GC6_GIMMICK);
  if (!w) return;
  w->schedule = 0;
  w->frame = 0;
  GimmickGC6_PlayModel(w, flag != 0 ? 1 : 0);
  w->schedule = flag != 0 ? 2 : 1;
}

void GimmickGC6_PlayModel23(GameSystem *system, BOOL a) {
  auto *w = WorkOf<GC6Work>(system, GC6_GIMMICK);
  if (!w) return;
  w->schedule = 3;
  w->frame = 0;
  // Compares with 1 exactly, so another nonzero value plays model 3, as 0 does. Both share
  // schedule 3.
  GimmickGC6_PlayModel(w, a == 1 ? 2 : 3);
}

// Returns model 3 to the state InitModel left it in, apart from its place: hidden, paused and
// unbound, ready to be played again.
void GimmickGC6_HideModel3(GameSystem *system) {
  auto *w = WorkOf<GC6Work>(system, GC6_GIMMICK);
  if (!w) return;
  GimmickScene_Show(w->set, 3, FALSE);
  for (u32 i = 0; i < SCENE_ANIMS; i++) {
    if (FieldExpObjAnm *a = FieldExpObj_GetAnmInfo(w->set, GIMMICK_SCENE_SLOT, 3, i)) FieldExpObjAnm_SetPaused(a, TRUE);
    FieldExpObj_SetAnm(w->set, GIMMICK_SCENE_SLOT, 3, i, FALSE);
  }
}

u32 GimmickGC6_HoverTask(void *data) {
  auto *t = (GC6HoverData *)data;
  // Looked up by id each time instead of using the stored pointer, which would dangle once the
  // actor is deleted. If it is gone, the task returns 1 instead of 0.
  FieldActor *actor = FindFieldActor(Field_GetActorSystem(t->field), t->actorId);
  if (!actor) return 1;
  t->frame++;
  // One full turn takes 35 frames: frame 35 gives 65536, which wraps to 0 in the u16. The s64
  // keeps the product from overflowing after 32767 frames.
  const u16 angle = (u16)((s64)t->frame * 65536 / 35);
  // 0xD800 is 13.5 and the sine is scaled by 3, so the actor floats between 10.5 and 16.5 above
  // its position.
  const VEC_Vec offset{0, 3 * FX_SinIdx(angle) + 0xD800, 0};
  FldAct_SetOuterDrawOffset(actor, &offset);
  return 0;
}

void GimmickGC6_StartHover(Field *field, FieldActor *actor, u16 actorId) {
  FieldTask *task = FieldTask_Create(Field_GetHeapID(field), HOVER_TASK_SIZE, GimmickGC6_HoverTask);
  if (!task) return;
  auto *t = (GC6HoverData *)FieldTask_GetData(task);
  *t = GC6HoverData{0, actor, field, actorId};
  FieldTaskManager_AddTask(Field_GetTaskManager(field), task, nullptr);
}

void GimmickGC6_CallStartHover(GameSystem *system, u16 actorId) {
  auto *w = WorkOf<GC6Work>(system, GC6_GIMMICK);
  if (!w) return;
  // Checked before the task is made, so an unknown actor id starts nothing.
  if (FieldActor *actor = FindFieldActor(Field_GetActorSystem(w->field), actorId))
    GimmickGC6_StartHover(w->field, actor, actorId);
}

}  // namespace QZ_NS
