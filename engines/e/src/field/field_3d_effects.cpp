// The field moves' 3D effects: the effect object (a model with up to four
// animations), the waterfall and whirlpool that their field tasks keep for
// as long as the move lasts, and the six one-shot effects of the scripts,
// with the task that tells a script when one has ended.
#include "e/field_3d_effects.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "e/camera.h"
#include "e/field_3d_object_task.h"
#include "e/field_system.h"
#include "e/heap.h"
#include "e/map_object.h"
#include "e/math_util.h"
#include "e/player_avatar.h"
#include "e/rom_table.h"
#include "e/sound_effects.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/walking_companion.h"

namespace QZ_NS {

namespace {

// ANIM_ALIGNMENT is handed to the allocators of the animations. PROGRAM_PRIORITY goes into the
// object task templates, while TASK_PRIORITY belongs to the separate system task that waits for a
// script's effect.
enum : u32 {
  ANIM_ALIGNMENT = 32,
  PROGRAM_PRIORITY = 1024,
  SE_WATER = 1612,
  SE_EFFECT_A = 1610,
  SE_EFFECT_B = 1609,
  SE_EFFECT_C = 2302,
  TASK_PRIORITY = 0,
};
// Fixed point with 12 fraction bits: 4096 is 1.0, so an animation moves on one frame per update.
constexpr FX_fx32 FX_ONE = 4096;
// A tile is 16.0 units wide. The centre of tile 5 is 5 * 0x10000 + 0x8000 = 0x58000, or 88.0.
constexpr FX_fx32 TILE = 0x10000, HALF_TILE = 0x8000, SHAKE = 0x8000;

// The allocator is kept beside the object because unloading the animations needs the same one that
// loaded them. DeleteOne and RenderOne cast a task's data straight to this type, so it has to stay
// the first member of the work records that use them.
struct OneEffect {
  Field3dEffectObject object;
  FndAllocator allocator;
};

// States: 0 loads one object per update, with loaded as the index of the next; 1 starts the sound;
// 2 plays the first object; 3 loops the second.
struct WaterfallWork {
  Field3dEffectObject objects[2];
  FndAllocator allocator;
  u16 loaded;
  u16 state;
};

struct WhirlpoolWork {
  OneEffect effect;
  u16 state;
};

// state is 0 while the animations play and 1 once the effect is done, which is what
// ScriptEffectDone looks for.
struct ScriptEffectWork {
  OneEffect effect;
  u32 state;
};

// camPos and camTarget hold the camera as it was at creation, and shake is the offset of one push.
// state means the same as in ScriptEffectWork but is a byte at another offset, so the two records
// can't be read through one type.
struct ShakeEffectWork {
  OneEffect effect;
  VEC_Vec camPos, camTarget, shake;
  s8 countdown;
  u8 toggle, shakes, state;
};

// Heap record owned by the system task, which frees it at the end. result belongs to the caller,
// may be null, and must stay valid until 1 is written to it.
struct ScriptEffectTask {
  Field3dObjectTask *task;
  u16 *result;
  u32 state;
  u32 index;
};

// Effects 0-3: model, first animation, animation count, sound.
struct OnceEffect {
  u8 model, firstAnim, animCount;
  u16 sound;
};
// Animations are consecutive archive members: A is model 3 with animations 0 to 2, B is model 8
// with animations 4 to 7.
constexpr OnceEffect kEffectA = {3, 0, 3, SE_EFFECT_A}, kEffectB = {8, 4, 4, SE_EFFECT_B};
constexpr u8 SHAKE_MODEL = 19, SHAKE_FIRST_ANIM = 17, SHAKE_ANIMS = 2;

// Reports and returns; it stops nothing itself. The caller still has to mark the effect as done or
// release what it made. The text passed in completes the sentence.
void Abandoned(const char *what) {
  QJX_AssertFail();
  std::fprintf(stderr, "qzport: vaz: the field's 3D effect %s; it ends\n", what);
}

MapObject *Companion(FieldSystem *fs) {
  return fs->mapObjectManager ? MapObjectManager_GetFirstActiveObjectByID(fs->mapObjectManager, FOLLOW_VREN_OBJECT_ID)
                              : nullptr;
}

// Places the effect on the centre of the next tile in the facing direction, at the map object's
// own height. From x 5, z 7 with facing 2, x becomes 4 and the position is 0x48000, 0x78000. On
// FALSE the effect's position is left as it was.
BOOL PlaceInFront(MapObject *mapObject, Field3dEffectObject *object) {
  if (!mapObject) return FALSE;
  s32 x = MapObject_GetXCoord(mapObject), z = MapObject_GetZCoord(mapObject);
  switch (MapObject_GetFacingDirection(mapObject)) {
  case 0: z--; break;
  case 1: z++; break;
  case 2: x--; break;
  case 3: x++; break;
  default: return FALSE;
  }
  Field3dObject_SetPosEx(&object->object, x * TILE + HALF_TILE, MapObject_GetPositionVectorYCoord(mapObject),
                         z * TILE + HALF_TILE);
  return TRUE;
}

// Clears the whole record first, since clearing it after the allocator's setup would wipe the
// allocator.
void StartOne(OneEffect *e) {
  std::memset(e, 0, sizeof *e);
  HeapExp_FndInitAllocator(&e->allocator, FIELD_3D_EFFECT_HEAP, ANIM_ALIGNMENT);
}

// The record gives the handheld's work sizes; the host's records are larger.
Field3dObjectTask *CreateEffect(FieldSystem *fs, Field3dObjectTaskTemplate *tmpl, u32 hostSize) {
  if (!fs->mapData || !fs->mapData->objectTaskManager) return nullptr;
  // Written on every creation, because the size in a template may have come from the ROM. The
  // field has 16 bits, so a work record must stay below 65536 bytes.
  tmpl->dataSize = (u16)hostSize;
  return Field3dObjectTaskManager_CreateTask(fs->mapData->objectTaskManager, tmpl);
}

// Serves every work record that begins with a OneEffect; the waterfall, with two objects, has its
// own pair of callbacks.
void DeleteOne(Field3dObjectTask *, FieldSystem *, void *data) {
  auto *e = static_cast<OneEffect *>(data);
  Field3dEffect_Unload(&e->object, &e->allocator);
}

void RenderOne(Field3dObjectTask *, FieldSystem *, void *data) {
  Field3dEffect_Draw(&static_cast<OneEffect *>(data)->object);
}

} // namespace

QZ_MACHDATA static FieldMove3dModels sFieldMove3dModels;
VAZ_ROM_TABLE("field_3d_effects_sFieldMove3dModels", sFieldMove3dModels, "u8*6,u16*4,u8*2")

void Field3dEffect_Load(Field3dEffectObject *object, u32 model, u32 firstAnim, u32 animCount, FndAllocator *allocator) {
  // Clearing also sets the animations to frame 0, since loading one keeps the frame already in its
  // record. An object that is still loaded must be unloaded first, or its pointers are lost here.
  std::memset(object, 0, sizeof *object);
  if (animCount > FIELD_3D_EFFECT_ANIMATIONS) animCount = FIELD_3D_EFFECT_ANIMATIONS;
  // The order matters: the drawn object is set up from the model, and the animations are bound to
  // that model as they load.
  Field3dModel_LoadFromFilesystem(&object->model, FIELD_3D_EFFECT_ARCHIVE, model, FIELD_3D_EFFECT_HEAP);
  Field3dObject_InitFromModel(&object->object, &object->model);
  object->animCount = animCount;
  for (u32 i = 0; i < animCount; i++) {
    Field3dModelAnimation_LoadFromFilesystem(&object->anims[i], &object->model, FIELD_3D_EFFECT_ARCHIVE,
                                             firstAnim + i, FIELD_3D_EFFECT_HEAP, allocator);
    Field3dObject_AddAnimation(&object->object, &object->anims[i]);
  }
}

void Field3dEffect_Unload(Field3dEffectObject *object, FndAllocator *allocator) {
  // Animations go before the model they are bound to. An object cleared but never loaded has a
  // count of 0 and skips this loop.
  for (u32 i = 0; i < object->animCount && i < FIELD_3D_EFFECT_ANIMATIONS; i++)
    Field3dModelAnimation_Unload(&object->anims[i], allocator);
  Field3dModel_Unload(&object->model);
}

// Advances every animation, even after one has ended, and returns TRUE when all of them report
// their end in the same call. With three animations and two ended it is still FALSE; with none it
// is TRUE at once.
BOOL Field3dEffect_AdvanceAndCheck(Field3dEffectObject *object) {
  u32 ended = 0;
  for (u32 i = 0; i < object->animCount; i++)
    if (Field3dModelAnimation_FrameAdvanceAndCheck(&object->anims[i], FX_ONE)) ended++;
  return ended == object->animCount;
}

void Field3dEffect_AdvanceAndLoop(Field3dEffectObject *object) {
  for (u32 i = 0; i < object->animCount; i++) Field3dModelAnimation_FrameAdvanceAndLoop(&object->anims[i], FX_ONE);
}

// The active flag is how an effect disappears when it ends: its model stays loaded until the task
// is deleted, but is no longer drawn.
void Field3dEffect_Draw(Field3dEffectObject *object) {
  if (Field3dObject_GetActiveFlag(&object->object)) Field3dObject_Draw(&object->object);
}

void Field3dEffect_SetPosAtPlayer(PlayerAvatar *avatar, Field3dEffectObject *object) {
  if (avatar) Field3dObject_SetPos(&object->object, PlayerAvatar_GetPositionVector(avatar));
}

BOOL Field3dEffect_SetPosInFrontOfPlayer(PlayerAvatar *avatar, Field3dEffectObject *object) {
  return avatar && PlaceInFront(PlayerAvatar_GetMapObjectConst(avatar), object);
}

BOOL Field3dEffect_SetPosInFrontOfObject(MapObjectManager *manager, u32 id, Field3dEffectObject *object) {
  return manager && PlaceInFront(MapObjectManager_GetFirstActiveObjectByID(manager, id), object);
}

// The waterfall: two objects loaded in two frames; the first plays once,
// then the second loops until the climb's task deletes the effect.
namespace {

// Loads nothing yet, but the clearing matters: Delete walks both objects even if the task ends
// before the second is loaded.
void Waterfall3dEffect_Create(Field3dObjectTask *, FieldSystem *, void *data) {
  auto *w = static_cast<WaterfallWork *>(data);
  std::memset(w, 0, sizeof *w);
  HeapExp_FndInitAllocator(&w->allocator, FIELD_3D_EFFECT_HEAP, ANIM_ALIGNMENT);
}

void Waterfall3dEffect_Update(Field3dObjectTask *, FieldSystem *fs, void *data) {
  auto *w = static_cast<WaterfallWork *>(data);
  switch (w->state) {
  case 0: {
    const u32 n = w->loaded;
    Field3dEffect_Load(&w->objects[n], sFieldMove3dModels.waterfallModels[n], sFieldMove3dModels.waterfallAnims[n], 2,
                       &w->allocator);
    Field3dEffect_SetPosAtPlayer(fs->playerAvatar, &w->objects[n]);
    // The first update loads object 0, the second loads object 1 and moves on, so playing starts
    // with the third.
    if (++w->loaded == 2) w->state = 1;
    return;
  }
  case 1:
    // The second object stays hidden while the first plays its animations through.
    Field3dObject_SetActiveFlag(&w->objects[1].object, 0);
    PlaySE(SE_WATER);
    w->state = 2;
    [[fallthrough]];
  case 2:
    // The swap happens within one update, and the second object is moved to the player before the
    // next draw, so it doesn't appear where it was loaded.
    if (Field3dEffect_AdvanceAndCheck(&w->objects[0])) {
      Field3dObject_SetActiveFlag(&w->objects[1].object, 1);
      Field3dObject_SetActiveFlag(&w->objects[0].object, 0);
      Field3dEffect_SetPosAtPlayer(fs->playerAvatar, &w->objects[1]);
      w->state = 3;
    } else {
      // The position is taken again on every update, which keeps the effect on the player while
      // the climb moves them.
      Field3dEffect_SetPosAtPlayer(fs->playerAvatar, &w->objects[0]);
    }
    return;
  default:
    Field3dEffect_AdvanceAndLoop(&w->objects[1]);
    Field3dEffect_SetPosAtPlayer(fs->playerAvatar, &w->objects[1]);
    return;
  }
}

void Waterfall3dEffect_Delete(Field3dObjectTask *, FieldSystem *, void *data) {
  auto *w = static_cast<WaterfallWork *>(data);
  for (Field3dEffectObject &o : w->objects) Field3dEffect_Unload(&o, &w->allocator);
}

void Waterfall3dEffect_Render(Field3dObjectTask *, FieldSystem *, void *data) {
  for (Field3dEffectObject &o : static_cast<WaterfallWork *>(data)->objects) Field3dEffect_Draw(&o);
}

void Whirlpool3dEffect_Create(Field3dObjectTask *, FieldSystem *fs, void *data) {
  auto *w = static_cast<WhirlpoolWork *>(data);
  std::memset(w, 0, sizeof *w);
  StartOne(&w->effect);
  Field3dEffect_Load(&w->effect.object, sFieldMove3dModels.whirlpoolModel, sFieldMove3dModels.whirlpoolAnim, 1,
                     &w->effect.allocator);
  Field3dEffect_AdvanceAndLoop(&w->effect.object);
  Field3dEffect_SetPosAtPlayer(fs->playerAvatar, &w->effect.object);
  const u32 facing = fs->playerAvatar ? PlayerAvatar_GetFacingDirection(fs->playerAvatar) : 0;
  // Only four angles exist; any other facing falls back to no turn instead of reading past the
  // table.
  const u16 degrees = facing < 4 ? sFieldMove3dModels.whirlpoolAngles[facing] : 0;
  Field3dObject_SetXRotation(&w->effect.object.object, QJX_DegreeToSinCosIdxNoWrap(degrees), 1);
  PlaySE(SE_WATER);
}

// Has no end state: the whirlpool loops and follows the player until its task is deleted.
void Whirlpool3dEffect_Update(Field3dObjectTask *, FieldSystem *fs, void *data) {
  auto *w = static_cast<WhirlpoolWork *>(data);
  Field3dEffect_AdvanceAndLoop(&w->effect.object);
  Field3dEffect_SetPosAtPlayer(fs->playerAvatar, &w->effect.object);
}

} // namespace

// Not const, because CreateEffect writes the size into it before each use.
QZ_MACHDATA static Field3dObjectTaskTemplate sWaterfallTemplate = {
    PROGRAM_PRIORITY, sizeof(WaterfallWork), Waterfall3dEffect_Create, Waterfall3dEffect_Delete,
    Waterfall3dEffect_Update, Waterfall3dEffect_Render};
VAZ_ROM_TABLE("field_3d_effects_sWaterfallTemplate", sWaterfallTemplate, "u32,u16,ptr*4")
QZ_MACHDATA static Field3dObjectTaskTemplate sWhirlpoolTemplate = {
    PROGRAM_PRIORITY, sizeof(WhirlpoolWork), Whirlpool3dEffect_Create, DeleteOne, Whirlpool3dEffect_Update, RenderOne};
VAZ_ROM_TABLE("field_3d_effects_sWhirlpoolTemplate", sWhirlpoolTemplate, "u32,u16,ptr*4")

Field3dObjectTask *Field3dEffect_CreateWaterfall(FieldSystem *fs) {
  return CreateEffect(fs, &sWaterfallTemplate, sizeof(WaterfallWork));
}
void Field3dEffect_DeleteWaterfall(Field3dObjectTask *task) { Field3dObjectTask_Delete(task); }
Field3dObjectTask *Field3dEffect_CreateWhirlpool(FieldSystem *fs) {
  return CreateEffect(fs, &sWhirlpoolTemplate, sizeof(WhirlpoolWork));
}
void Field3dEffect_DeleteWhirlpool(Field3dObjectTask *task) { Field3dObjectTask_Delete(task); }

// The scripts' effects: played once in front of the player or the walking
// companion; the third model also shakes the camera toward the player's
// facing and holds it at its place once the animations end.
namespace {

// Placement failed (a facing past 3, or nobody there): the effect is done
// and shows nothing.
BOOL LoadInFront(FieldSystem *fs, OneEffect *e, u32 model, u32 firstAnim, u32 count, BOOL atCompanion) {
  StartOne(e);
  Field3dEffect_Load(&e->object, model, firstAnim, count, &e->allocator);
  const BOOL placed = atCompanion ? Field3dEffect_SetPosInFrontOfObject(fs->mapObjectManager, FOLLOW_VREN_OBJECT_ID,
                                                                        &e->object)
                                  : Field3dEffect_SetPosInFrontOfPlayer(fs->playerAvatar, &e->object);
  if (!placed) {
    Abandoned(atCompanion && !Companion(fs) ? "has no walking companion to stand before"
                                            : "stands before an object facing past 3");
    // The model stays loaded though hidden, so DeleteOne can unload it as for any other effect.
    Field3dObject_SetActiveFlag(&e->object.object, 0);
  }
  return placed;
}

void CreateOnce(FieldSystem *fs, void *data, const OnceEffect &kind, BOOL atCompanion) {
  auto *w = static_cast<ScriptEffectWork *>(data);
  std::memset(w, 0, sizeof *w);
  // Done from the start and silent: the waiting task finds state 1 at its first check, and the
  // script isn't held up.
  if (!LoadInFront(fs, &w->effect, kind.model, kind.firstAnim, kind.animCount, atCompanion)) {
    w->state = 1;
    return;
  }
  PlaySE(kind.sound);
}

void ScriptEffectA_CreateAtPlayer(Field3dObjectTask *, FieldSystem *fs, void *data) { CreateOnce(fs, data, kEffectA, FALSE); }
void ScriptEffectB_CreateAtPlayer(Field3dObjectTask *, FieldSystem *fs, void *data) { CreateOnce(fs, data, kEffectB, FALSE); }
// At the companion B comes before A, so effects 2 and 3 run in the opposite order to 0 and 1.
void ScriptEffectB_CreateAtCompanion(Field3dObjectTask *, FieldSystem *fs, void *data) {
  CreateOnce(fs, data, kEffectB, TRUE);
}
void ScriptEffectA_CreateAtCompanion(Field3dObjectTask *, FieldSystem *fs, void *data) {
  CreateOnce(fs, data, kEffectA, TRUE);
}

void ScriptEffect_UpdateOnce(Field3dObjectTask *, FieldSystem *, void *data) {
  auto *w = static_cast<ScriptEffectWork *>(data);
  if (w->state != 0 || !Field3dEffect_AdvanceAndCheck(&w->effect.object)) return;
  Field3dObject_SetActiveFlag(&w->effect.object.object, 0);
  w->state = 1;
}

Camera *FieldCamera(FieldSystem *fs) { return static_cast<Camera *>(fs->camera); }

// Puts back the saved values instead of subtracting the offset, so repeated pushes can't add up to
// a drift.
void RestoreCamera(FieldSystem *fs, const ShakeEffectWork *w) {
  if (Camera *camera = FieldCamera(fs)) {
    Camera_SetLookAtCamTarget(&w->camTarget, camera);
    Camera_SetLookAtCamPos(&w->camPos, camera);
  }
}

void CreateShake(FieldSystem *fs, void *data, BOOL atCompanion) {
  auto *w = static_cast<ShakeEffectWork *>(data);
  std::memset(w, 0, sizeof *w);
  const BOOL placed = LoadInFront(fs, &w->effect, SHAKE_MODEL, SHAKE_FIRST_ANIM, SHAKE_ANIMS, atCompanion);
  // Saved even when placement failed, because the update writes these values back to the camera in
  // state 1 too.
  if (Camera *camera = FieldCamera(fs)) {
    w->camTarget = Camera_GetLookAtCamTarget(camera);
    w->camPos = Camera_GetLookAtCamPos(camera);
  }
  // Toward the player's facing, in both effects.
  switch (fs->playerAvatar ? PlayerAvatar_GetFacingDirection(fs->playerAvatar) : 4) {
  case 0: w->shake.z = -SHAKE; break;
  case 1: w->shake.z = SHAKE; break;
  case 2: w->shake.x = -SHAKE; break;
  case 3: w->shake.x = SHAKE; break;
  // Without a player or a known facing the offset stays zero, and the pushes move nothing.
  default: break;
  }
  if (!placed) {
    w->state = 1;
    return;
  }
  PlaySE(SE_EFFECT_C);
}

void ScriptEffectC_CreateAtPlayer(Field3dObjectTask *, FieldSystem *fs, void *data) { CreateShake(fs, data, FALSE); }
void ScriptEffectC_CreateAtCompanion(Field3dObjectTask *, FieldSystem *fs, void *data) { CreateShake(fs, data, TRUE); }

// Pushed for two frames, back for two, pushed for two, back from the
// seventh; the camera is held at its place once the animations end.
void ScriptEffectC_Update(Field3dObjectTask *, FieldSystem *fs, void *data) {
  auto *w = static_cast<ShakeEffectWork *>(data);
  if (w->state != 0) {
    RestoreCamera(fs, w);
    return;
  }
  // shakes counts finished pairs of push and return. After two the camera is left alone while the
  // animations play on.
  if (w->shakes < 2) {
    if (w->countdown > 0) {
      w->countdown--;
    } else {
      // A countdown of 1 skips the next update, so the toggle flips on updates 1, 3, 5 and 7.
      w->countdown = 1;
      w->toggle ^= 1;
      if (w->toggle) {
        if (Camera *camera = FieldCamera(fs)) Camera_OffsetLookAtPosAndTarget(&w->shake, camera);
      } else {
        RestoreCamera(fs, w);
        w->shakes++;
      }
    }
  }
  if (!Field3dEffect_AdvanceAndCheck(&w->effect.object)) return;
  Field3dObject_SetActiveFlag(&w->effect.object.object, 0);
  // If the animations end during a push, the next update brings the camera back through the state
  // 1 branch.
  w->state = 1;
}

} // namespace

// Effects 0, 2 and 3 take their priorities from the ROM.
QZ_MACHDATA static Field3dObjectTaskTemplate sScriptEffectTemplates[SCRIPT_EFFECTS] = {
    {PROGRAM_PRIORITY, sizeof(ScriptEffectWork), ScriptEffectA_CreateAtPlayer, DeleteOne, ScriptEffect_UpdateOnce, RenderOne},
    {PROGRAM_PRIORITY, sizeof(ScriptEffectWork), ScriptEffectB_CreateAtPlayer, DeleteOne, ScriptEffect_UpdateOnce, RenderOne},
    {PROGRAM_PRIORITY, sizeof(ScriptEffectWork), ScriptEffectB_CreateAtCompanion, DeleteOne, ScriptEffect_UpdateOnce,
     RenderOne},
    {PROGRAM_PRIORITY, sizeof(ScriptEffectWork), ScriptEffectA_CreateAtCompanion, DeleteOne, ScriptEffect_UpdateOnce,
     RenderOne},
    {PROGRAM_PRIORITY, sizeof(ShakeEffectWork), ScriptEffectC_CreateAtPlayer, DeleteOne, ScriptEffectC_Update, RenderOne},
    {PROGRAM_PRIORITY, sizeof(ShakeEffectWork), ScriptEffectC_CreateAtCompanion, DeleteOne, ScriptEffectC_Update,
     RenderOne},
};
VAZ_ROM_TABLE("field_3d_effects_sScriptEffectTemplate0", sScriptEffectTemplates[0], "u32,u16,ptr*4")
VAZ_ROM_TABLE("field_3d_effects_sScriptEffectTemplate2", sScriptEffectTemplates[2], "u32,u16,ptr*4")
VAZ_ROM_TABLE("field_3d_effects_sScriptEffectTemplate3", sScriptEffectTemplates[3], "u32,u16,ptr*4")

namespace {

// The split at 4 must agree with ScriptEffectDone and the template table. The index isn't checked
// here; ScriptEffectTask_Start does that for its callers.
Field3dObjectTask *CreateScriptEffect(FieldSystem *fs, u32 index) {
  return CreateEffect(fs, &sScriptEffectTemplates[index], index < 4 ? sizeof(ScriptEffectWork) : sizeof(ShakeEffectWork));
}

BOOL ScriptEffectDone(Field3dObjectTask *task, u32 index) {
  void *data = Field3dObjectTask_GetData(task);
  return (index < 4 ? static_cast<ScriptEffectWork *>(data)->state : static_cast<ShakeEffectWork *>(data)->state) == 1;
}

} // namespace

#define SCRIPT_EFFECT(n)                                                                           \
  Field3dObjectTask *ScriptEffect_Create##n(FieldSystem *fs) { return CreateScriptEffect(fs, n); } \
  BOOL ScriptEffect_IsDone##n(Field3dObjectTask *task) { return ScriptEffectDone(task, n); }
SCRIPT_EFFECT(0)
SCRIPT_EFFECT(1)
SCRIPT_EFFECT(2)
SCRIPT_EFFECT(3)
SCRIPT_EFFECT(4)
SCRIPT_EFFECT(5)
#undef SCRIPT_EFFECT

namespace {

void ScriptEffectTask_Main(SysTask *self, void *data) {
  auto *t = static_cast<ScriptEffectTask *>(data);
  // The end is noticed in one run and handled in the next, so the effect outlives its last
  // animation frame by a little.
  if (t->state == 0) {
    if (ScriptEffectDone(t->task, t->index)) t->state = 1;
    return;
  }
  Field3dObjectTask_Delete(t->task);
  // Written before the record is freed, since the pointer is read from it.
  if (t->result) *t->result = 1;
  Heap_Free(t);
  SysTask_Destroy(self);
}

} // namespace

void ScriptEffectTask_Start(FieldSystem *fs, u16 *result, u32 index, u32 heapId) {
  auto *t = static_cast<ScriptEffectTask *>(Heap_Alloc(heapId, sizeof(ScriptEffectTask)));
  if (!t) {
    Abandoned("found no room for its task");
    // Reports the effect as ended, or a script waiting for 1 would wait forever.
    if (result) *result = 1;
    return;
  }
  std::memset(t, 0, sizeof *t);
  t->result = result;
  t->index = index;
  // An index past the last effect gives no task and takes the failure path below.
  t->task = index < SCRIPT_EFFECTS ? CreateScriptEffect(fs, index) : nullptr;
  // Cleared before the waiting task exists, so its later 1 can't be overwritten.
  if (result) *result = 0;
  if (t->task && SysTask_CreateOnMainQueue(ScriptEffectTask_Main, t, TASK_PRIORITY)) return;
  // Nothing to wait for: the script goes on.
  Abandoned("was not made");
  // The effect may exist even though its waiting task doesn't; nobody else would delete it then.
  if (t->task) Field3dObjectTask_Delete(t->task);
  if (result) *result = 1;
  Heap_Free(t);
}

} // namespace QZ_NS
