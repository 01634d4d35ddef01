// The 3D effect objects of archive 141 that field moves show: an obstacle
// breaking apart, a waterfall ride's splash then spray, and a rock climb's
// dust clouds, each a field effect task of the field map that loads its
// models on a per-effect allocator and draws with the map.
#include "f/obstacle_effects.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/field_map.h"
#include "f/field_system.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/map_object.h"
#include "f/player_avatar.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/sys_task.h"
#include "f/varc.h"

namespace QZ_NS {

namespace {

// In the archive each set of animations lies just before its model: members 0 to 2 then 3, 4 to 7
// then 8, 9 and 10 then 11, 12 and 13 then 14.
enum : u32 {
  EFFECT_PRIORITY = 1024,
  EFFECT_HEAP = 4,
  EFFECT_ALIGNMENT = 32,
  OBSTACLE_TASK_PRIORITY = 0,
  SE_OBSTACLE_ROCK = 1611,
  SE_OBSTACLE_BREAK = 1610,
  SE_WATERFALL = 1613,
  SE_DUST = 1575,
  ROCK_MODEL = 3,
  ROCK_ANIMS = 0,
  ROCK_ANIM_COUNT = 3,
  BREAK_MODEL = 8,
  BREAK_ANIMS = 4,
  BREAK_ANIM_COUNT = 4,
  SPRAY_MODEL = 11,
  SPRAY_ANIMS = 9,
  SPLASH_MODEL = 14,
  SPLASH_ANIMS = 12,
  WATERFALL_ANIM_COUNT = 2,
  DUST_PERIOD = 4,
};

// One in fixed point with 12 fraction bits. It serves both as one frame of animation and as one
// unit of length.
constexpr FX_fx32 kOne = 4096;

// ---------------------------------------------------------------- the effect object

void Release(EffectObject *o, FndAllocator *allocator) {
  // The animations go back to the allocator they came from, before the model they were made for.
  // The count is cleared so that a second call finds none to release.
  for (u32 i = 0; i < o->animCount; i++) Easy3DAnim_Release(&o->anims[i], allocator);
  o->animCount = 0;
  Easy3DModel_Release(&o->model);
}

void Draw(EffectObject *o) {
  // The model is null when the archive could not be opened, and then there is nothing to draw.
  if (o->model.model) Easy3DObject_Draw(&o->object);
}

// Every animation one frame on; true once each has reached its end.
bool AdvanceToEnd(Easy3DAnim *anims, u32 count) {
  bool ended = true;
  // The update stands left of the && on purpose: the other way round, one unfinished animation
  // would stop those after it from advancing.
  for (u32 i = 0; i < count; i++) ended = Easy3DAnim_Update(&anims[i], kOne) && ended;
  return ended;
}

void Place(Easy3DObject *o, const VEC_Vec &at) { Easy3DObject_SetPosition(o, at.x, at.y, at.z); }

VEC_Vec PlayerPos(FieldSystem *fs) {
  // With no avatar the effect is placed at the origin.
  VEC_Vec pos = {0, 0, 0};
  if (fs->playerAvatar) PlayerAvatar_GetPosPtr(fs->playerAvatar, &pos);
  return pos;
}

// The centre of the tile the object faces, at the object's height.
VEC_Vec InFrontOf(const MapObject *object) {
  // Tiles are 16 units wide. An object at x 3, z 5 facing direction 1 gives tile 3, 6, whose
  // centre is at 56, 104.
  s32 x = MapObject_GetX(object), z = MapObject_GetZ(object);
  switch (MapObject_GetFacingDir(object)) {
  case 0: z--; break;
  case 1: z++; break;
  case 2: x--; break;
  case 3: x++; break;
  // An unknown direction leaves the object's own tile.
  default: ErrorHandling_AssertFail(); break;
  }
  VEC_Vec pos;
  // Fills all three coordinates. Only the height is kept, as x and z are then set from the tile.
  MapObject_GetPosPtr(object, &pos);
  pos.x = (x * 16 + 8) * kOne;
  pos.z = (z * 16 + 8) * kOne;
  return pos;
}

void LoadObject(EffectObject *o, FndAllocator *allocator, u32 model, u32 firstAnim, u32 count) {
  // The archive is open only for the load. A null one is passed on, and leaves the object zeroed.
  VARC *archive = VARC_ctor(FIELD_EFFECT_OBJECT_ARCHIVE, EFFECT_HEAP);
  ov6_02248140(o, archive, model, firstAnim, count, allocator);
  if (archive) VARC_dtor(archive);
}

// ---------------------------------------------------------------- obstacles

void ObstacleInit(ObstacleEffect *e, FieldSystem *fs, u32 model, u32 firstAnim, u32 count, const MapObject *facing,
                  u16 sound) {
  e->fieldSystem = fs;
  // Set up before the load, which takes the animations' memory from it, and kept in the work so
  // that the exit callback can give it back.
  HeapExp_FndInitAllocator(&e->allocator, EFFECT_HEAP, EFFECT_ALIGNMENT);
  LoadObject(&e->object, &e->allocator, model, firstAnim, count);
  if (facing) {
    Place(&e->object.object, InFrontOf(facing));
  } else {
    // No one to stand in front of: nothing to break, the scene is over.
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": the obstacle effect has no map object to face; it shows nothing\n");
    Easy3DObject_SetVisible(&e->object.object, FALSE);
    // State 1 marks the effect as finished, so the scene that waits for it goes on.
    e->object.state = 1;
    return;
  }
  Sound_PlayEffect(sound);
  e->object.state = 0;
}

const MapObject *Player(FieldSystem *fs) {
  return fs->playerAvatar ? PlayerAvatar_GetConstMapObject(fs->playerAvatar) : nullptr;
}

void RockInit(FieldEffectTask *, FieldSystem *fs, void *work) {
  ObstacleInit((ObstacleEffect *)work, fs, ROCK_MODEL, ROCK_ANIMS, ROCK_ANIM_COUNT, Player(fs), SE_OBSTACLE_ROCK);
}
void BreakInit(FieldEffectTask *, FieldSystem *fs, void *work) {
  ObstacleInit((ObstacleEffect *)work, fs, BREAK_MODEL, BREAK_ANIMS, BREAK_ANIM_COUNT, Player(fs), SE_OBSTACLE_BREAK);
}
void BreakBesideInit(FieldEffectTask *, FieldSystem *fs, void *work) {
  // Placed in front of the local map object of index 0 and not the player. Without an object
  // manager this is null, which ObstacleInit handles.
  const MapObject *first = fs->mapObjMan ? MapObjMan_LocalMapObjByIndex(fs->mapObjMan, 0) : nullptr;
  ObstacleInit((ObstacleEffect *)work, fs, BREAK_MODEL, BREAK_ANIMS, BREAK_ANIM_COUNT, first, SE_OBSTACLE_BREAK);
}
void ObstacleExit(FieldEffectTask *, FieldSystem *, void *work) {
  auto *e = (ObstacleEffect *)work;
  Release(&e->object, &e->allocator);
}
void ObstacleUpdate(FieldEffectTask *, FieldSystem *, void *work) {
  EffectObject *o = &((ObstacleEffect *)work)->object;
  // Once finished, the object is no longer advanced. It stays loaded but hidden until the effect
  // task is ended from outside.
  if (o->state != 0 || !AdvanceToEnd(o->anims, o->animCount)) return;
  Easy3DObject_SetVisible(&o->object, FALSE);
  // ObstacleFinished looks for this value.
  o->state = 1;
}
void ObstacleRender(FieldEffectTask *, FieldSystem *, void *work) { Draw(&((ObstacleEffect *)work)->object); }

// ---------------------------------------------------------------- the waterfall ride

void WaterfallInit(FieldEffectTask *, FieldSystem *fs, void *work) {
  auto *e = (WaterfallEffect *)work;
  e->fieldSystem = fs;
  HeapExp_FndInitAllocator(&e->allocator, EFFECT_HEAP, EFFECT_ALIGNMENT);
  LoadObject(&e->splash, &e->allocator, SPLASH_MODEL, SPLASH_ANIMS, WATERFALL_ANIM_COUNT);
  Place(&e->splash.object, PlayerPos(fs));
  Sound_PlayEffect(SE_WATERFALL);
}
void WaterfallExit(FieldEffectTask *, FieldSystem *, void *work) {
  auto *e = (WaterfallEffect *)work;
  Release(&e->splash, &e->allocator);
  Release(&e->spray, &e->allocator);
}
// The splash plays once, following the player; on the frame it ends the
// spray takes its place and loops.
void WaterfallUpdate(FieldEffectTask *, FieldSystem *fs, void *work) {
  auto *e = (WaterfallEffect *)work;
  const VEC_Vec at = PlayerPos(fs);
  if (e->state == 0) {
    // Loaded on the first update but kept hidden, so the later change from splash to spray only
    // has to switch which one is visible.
    LoadObject(&e->spray, &e->allocator, SPRAY_MODEL, SPRAY_ANIMS, WATERFALL_ANIM_COUNT);
    Place(&e->spray.object, at);
    Easy3DObject_SetVisible(&e->spray.object, FALSE);
    e->state = 1;
  }
  // Not an else: the first update also advances the splash by its first frame.
  if (e->state == 1) {
    const bool ended = AdvanceToEnd(e->splash.anims, e->splash.animCount);
    Place(&e->splash.object, at);
    if (!ended) return;
    // Both switches happen in one update, so there is no frame with neither or both showing. The
    // spray's own animation starts moving on the next update.
    Easy3DObject_SetVisible(&e->spray.object, TRUE);
    Easy3DObject_SetVisible(&e->splash.object, FALSE);
    Place(&e->spray.object, at);
    e->state = 2;
    return;
  }
  // Looped, so the effect has no end of its own and stays until ov6_02248608 is called.
  for (u32 i = 0; i < e->spray.animCount; i++) Easy3DAnim_UpdateLooped(&e->spray.anims[i], kOne);
  Place(&e->spray.object, at);
}
void WaterfallRender(FieldEffectTask *, FieldSystem *, void *work) {
  auto *e = (WaterfallEffect *)work;
  // Both are drawn each time, and the visible flags decide which one shows.
  Draw(&e->splash);
  Draw(&e->spray);
}

// ---------------------------------------------------------------- the rock climb's dust

void DustInit(FieldEffectTask *, FieldSystem *fs, void *work) {
  auto *d = (RockClimbDust *)work;
  d->fieldSystem = fs;
  HeapExp_FndInitAllocator(&d->allocator, EFFECT_HEAP, EFFECT_ALIGNMENT);
  if (VARC *archive = VARC_ctor(FIELD_EFFECT_OBJECT_ARCHIVE, EFFECT_HEAP)) {
    // The clouds share one model and one copy of the animation data, loaded once. Each cloud has
    // its own animation objects, so they can be at different frames.
    Easy3DModel_LoadFrom(&d->model, archive, BREAK_MODEL, EFFECT_HEAP);
    for (u32 i = 0; i < EFFECT_OBJECT_ANIMS; i++)
      d->animData[i] = LoadMemberFromOpenVARC(archive, BREAK_ANIMS + i, FALSE, EFFECT_HEAP, FALSE);
    VARC_dtor(archive);
  }
  for (DustCloud &c : d->clouds) {
    Easy3DObject_Init(&c.object, &d->model);
    for (u32 i = 0; i < EFFECT_OBJECT_ANIMS; i++) {
      Easy3DAnim_LoadFromData(&c.anims[i], &d->model, d->animData[i], &d->allocator);
      Easy3DObject_AddAnim(&c.object, &c.anims[i]);
    }
    Easy3DObject_SetVisible(&c.object, FALSE);
  }
  // The first cloud's direction is judged against this position.
  d->last = PlayerPos(fs);
}
void DustExit(FieldEffectTask *, FieldSystem *, void *work) {
  auto *d = (RockClimbDust *)work;
  // The clouds' animations are released first, as they were made from the model and the data freed
  // below.
  for (DustCloud &c : d->clouds)
    for (Easy3DAnim &a : c.anims) Easy3DAnim_Release(&a, &d->allocator);
  Easy3DModel_Release(&d->model);
  for (void *&data : d->animData) {
    if (data) Heap_Free(data);
    data = nullptr;
  }
}
// Below the climber when he has come down a tile southwards, else behind
// and above him.
void SpawnCloud(RockClimbDust *d) {
  const VEC_Vec at = PlayerPos(d->fieldSystem);
  // Coming down means the same x, a lower y and a greater z than at the last cloud. At height 48
  // and z 80 the cloud then goes to 48 and 112, otherwise to 80 and 96.
  const bool down = at.x == d->last.x && at.y < d->last.y && at.z > d->last.z;
  const FX_fx32 dy = down ? 0 : 32 * kOne, dz = down ? 32 * kOne : 16 * kOne;
  // Updated whether or not a cloud is free, so the next comparison covers one period only.
  d->last = at;
  for (DustCloud &c : d->clouds) {
    if (c.active) continue;
    Easy3DObject_SetPosition(&c.object, at.x, at.y + dy, at.z + dz);
    // A cloud used before still stands at the end of its animations, and would finish at once
    // without this.
    for (Easy3DAnim &a : c.anims) Easy3DAnim_SetFrame(&a, 0);
    Easy3DObject_SetVisible(&c.object, TRUE);
    c.active = TRUE;
    Sound_PlayEffect(SE_DUST);
    return;
  }
  // Reached only when every cloud is still playing. None is cut short, and no new one appears.
  ErrorHandling_AssertFail();
}
void DustUpdate(FieldEffectTask *, FieldSystem *, void *work) {
  auto *d = (RockClimbDust *)work;
  // A reset to 4 counts 3, 2, 1, 0 and then -1, so a cloud appears on every fifth update.
  if (--d->countdown < 0) {
    d->countdown = DUST_PERIOD;
    SpawnCloud(d);
  }
  for (DustCloud &c : d->clouds) {
    // Idle clouds are skipped and not advanced. One spawned just above already takes its first
    // step here.
    if (!c.active || !AdvanceToEnd(c.anims, EFFECT_OBJECT_ANIMS)) continue;
    c.active = FALSE;
    Easy3DObject_SetVisible(&c.object, FALSE);
  }
}
void DustRender(FieldEffectTask *, FieldSystem *, void *work) {
  auto *d = (RockClimbDust *)work;
  if (!d->model.model) return;
  for (DustCloud &c : d->clouds) Easy3DObject_Draw(&c.object);
}

FieldEffectTask *Start(FieldSystem *fs, const FieldEffectTaskTemplate *t) {
  auto *work = (FieldMapWork *)fs->fieldMapWork;
  // Null when the field map has no effect tasks. ObstacleFinished takes a null effect as done.
  return work && work->effectTasks ? ov5_021D1B6C(work->effectTasks, t) : nullptr;
}

// ---------------------------------------------------------------- the obstacle scene's task

struct ObstacleScene {
  // Lives from ov6_0224899C until ObstacleSceneTask has seen the effect finish, and the task frees
  // it.
  FieldSystem *fieldSystem;
  // Belongs to the caller and is written on a later frame, so it must still exist then.
  u16 *result;
  u32 kind;
  u32 started;
  FieldEffectTask *effect;
};

}  // namespace

// The callbacks come in the order init, exit, update, render. The size must be that of the type
// they cast their work to.
QZ_MACHDATA static FieldEffectTaskTemplate sRockTemplate = {EFFECT_PRIORITY, sizeof(ObstacleEffect), RockInit,
                                                            ObstacleExit, ObstacleUpdate, ObstacleRender};
QZ_MACHDATA FieldEffectTaskTemplate sObstacleTemplates[2] = {
    {EFFECT_PRIORITY, sizeof(ObstacleEffect), BreakInit, ObstacleExit, ObstacleUpdate, ObstacleRender},
    {EFFECT_PRIORITY, sizeof(ObstacleEffect), BreakBesideInit, ObstacleExit, ObstacleUpdate, ObstacleRender}};
QZ_ASSET(QZ_GAME_CODE, "obstacle_effects_sObstacleTemplates", sObstacleTemplates, "u32,u16,ptr*4")
QZ_MACHDATA static FieldEffectTaskTemplate sWaterfallTemplate = {EFFECT_PRIORITY, sizeof(WaterfallEffect),
                                                                 WaterfallInit, WaterfallExit, WaterfallUpdate,
                                                                 WaterfallRender};
QZ_MACHDATA static FieldEffectTaskTemplate sDustTemplate = {EFFECT_PRIORITY, sizeof(RockClimbDust), DustInit,
                                                            DustExit, DustUpdate, DustRender};

typedef FieldEffectTask *(*ObstacleStartFunc)(FieldSystem *fieldSystem);
typedef BOOL (*ObstacleFinishedFunc)(FieldEffectTask *effect);
typedef void (*ObstacleEndFunc)(FieldEffectTask *effect);
// The three tables share one index: kind 0 is the rock, 1 the break in front of the player, 2 the
// break in front of the first map object. A new kind needs a row in each.
QZ_MACHDATA static ObstacleStartFunc Unk_ov6_02249840[OBSTACLE_KINDS] = {ov6_0224830C, ov6_02248450, ov6_02248464};
QZ_MACHDATA static ObstacleFinishedFunc Unk_ov6_0224984C[OBSTACLE_KINDS] = {ov6_02248328, ov6_02248480,
                                                                            ov6_02248480};
QZ_MACHDATA static ObstacleEndFunc Unk_ov6_02249834[OBSTACLE_KINDS] = {ov6_02248320, ov6_02248478, ov6_02248478};

void ov6_02248140(EffectObject *object, VARC *archive, u32 modelMember, u32 firstAnimMember, u32 count,
                  FndAllocator *allocator) {
  // Cleared before any exit, so Draw and Release find no model and no animations after a failed
  // load.
  std::memset(object, 0, sizeof *object);
  if (!archive) return;
  // Keeps the loop within the object's animation array.
  if (count > EFFECT_OBJECT_ANIMS) count = EFFECT_OBJECT_ANIMS;
  Easy3DModel_LoadFrom(&object->model, archive, modelMember, EFFECT_HEAP);
  // The object must know its model before animations are added to it.
  Easy3DObject_Init(&object->object, &object->model);
  for (u32 i = 0; i < count; i++) {
    Easy3DAnim_LoadFrom(&object->anims[i], &object->model, archive, firstAnimMember + i, EFFECT_HEAP, allocator);
    Easy3DObject_AddAnim(&object->object, &object->anims[i]);
  }
  object->animCount = count;
}

// The edition's rows give the work's size on the handheld; the record here
// is the host's, which can be larger.
static FieldEffectTask *StartObstacle(FieldSystem *fs, FieldEffectTaskTemplate *t) {
  // Without this, the callbacks would write past the end of a work area that is too small. The
  // raised size stays in the table, so later starts find it large enough.
  if (t->workSize < sizeof(ObstacleEffect)) t->workSize = (u16)sizeof(ObstacleEffect);
  return Start(fs, t);
}

FieldEffectTask *ov6_0224830C(FieldSystem *fieldSystem) { return Start(fieldSystem, &sRockTemplate); }
FieldEffectTask *ov6_02248450(FieldSystem *fieldSystem) { return StartObstacle(fieldSystem, &sObstacleTemplates[0]); }
FieldEffectTask *ov6_02248464(FieldSystem *fieldSystem) { return StartObstacle(fieldSystem, &sObstacleTemplates[1]); }

static BOOL ObstacleFinished(FieldEffectTask *effect) {
  // A null effect counts as finished. Otherwise a start that failed would leave the scene waiting
  // for ever.
  return !effect || ((ObstacleEffect *)ov5_021D1C2C(effect))->object.state == 1;
}
BOOL ov6_02248328(FieldEffectTask *effect) { return ObstacleFinished(effect); }
BOOL ov6_02248480(FieldEffectTask *effect) { return ObstacleFinished(effect); }
void ov6_02248320(FieldEffectTask *effect) { ov5_021D1BEC(effect); }
void ov6_02248478(FieldEffectTask *effect) { ov5_021D1BEC(effect); }

// Started, then watched each frame until finished. The task runs ahead of
// the effects' updates: it sees the effect finished on the frame after it
// finished, and ends it then.
static void ObstacleSceneTask(SysTask *task, void *param) {
  auto *s = (ObstacleScene *)param;
  // The first call only starts the effect, and the watching begins on the next.
  if (!s->started) {
    s->effect = Unk_ov6_02249840[s->kind](s->fieldSystem);
    s->started = TRUE;
    return;
  }
  if (!Unk_ov6_0224984C[s->kind](s->effect)) return;
  // The effect is ended before the result is set, so whoever waits on the result finds it already
  // gone. The block is freed last, as it holds the result's address.
  Unk_ov6_02249834[s->kind](s->effect);
  *s->result = 1;
  Heap_Free(s);
  SysTask_Done(task);
}

// The result is 0 while the scene runs and 1 when it is over. Each failure here also gives 1, so
// that a script waiting on it is not stuck.
void ov6_0224899C(FieldSystem *fieldSystem, u16 *result, u32 kind, u32 heapId) {
  *result = 0;
  if (kind >= OBSTACLE_KINDS) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": obstacle kind %u has no effect\n", (unsigned)kind);
    *result = 1;
    return;
  }
  auto *s = (ObstacleScene *)Heap_Alloc(heapId, sizeof(ObstacleScene));
  if (!s) {
    *result = 1;
    return;
  }
  std::memset(s, 0, sizeof *s);
  s->fieldSystem = fieldSystem;
  s->result = result;
  s->kind = kind;
  if (!SysTask_Start(ObstacleSceneTask, s, OBSTACLE_TASK_PRIORITY)) {
    // No task exists to free the block, so it is done here.
    Heap_Free(s);
    *result = 1;
  }
}

// The caller keeps the returned effect and ends it with ov6_02248608.
FieldEffectTask *ov6_022485F4(FieldSystem *fieldSystem) { return Start(fieldSystem, &sWaterfallTemplate); }
void ov6_02248608(FieldEffectTask *effect) { ov5_021D1BEC(effect); }
// New clouds keep coming until the caller ends the effect with ov6_02248940, which also removes
// those still playing.
FieldEffectTask *ov6_0224892C(FieldSystem *fieldSystem) { return Start(fieldSystem, &sDustTemplate); }
void ov6_02248940(FieldEffectTask *effect) { ov5_021D1BEC(effect); }

}  // namespace QZ_NS
