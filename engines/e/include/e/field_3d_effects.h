// The field moves' small 3D animations: water around the climbing player,
// the whirlpool under him, the six effects scripts start, and the puff
// trails of rock climbing and digging. Each is a task of the field's 3D
// object task manager; models and animations come from archive 134.
#pragma once
#include "base/qz_types.h"
#include "fnd/fnd_allocator.h"
#include "fx/fx_vec.h"

#include "e/field_3d_model.h"

namespace QZ_NS {

struct FieldSystem;
struct Field3dObjectTask;
struct MapObjectManager;
struct PlayerAvatar;

enum : u32 {
  FIELD_3D_EFFECT_ARCHIVE = 134,
  FIELD_3D_EFFECT_HEAP = 4,
  FIELD_3D_EFFECT_ANIMATIONS = 4,
  SCRIPT_EFFECTS = 6,
};

struct Field3dEffectObject {
  Field3dObject object;
  Field3dModel model;
  Field3dModelAnimation anims[FIELD_3D_EFFECT_ANIMATIONS];
  u32 animCount;
};

// The field-move model record: the whirlpool's model and animation, the
// waterfall's two models and their first animations, the whirlpool's turn
// in degrees for each facing, two bytes not read.
struct FieldMove3dModels {
  u8 whirlpoolModel;
  u8 whirlpoolAnim;
  u8 waterfallModels[2];
  u8 waterfallAnims[2];
  u16 whirlpoolAngles[4];
  u8 unused[2];
};

void Field3dEffect_Load(Field3dEffectObject *object, u32 model, u32 firstAnim, u32 animCount, FndAllocator *allocator);
void Field3dEffect_Unload(Field3dEffectObject *object, FndAllocator *allocator);
// Whether every animation has reached its last frame, where it stays.
BOOL Field3dEffect_AdvanceAndCheck(Field3dEffectObject *object);
void Field3dEffect_AdvanceAndLoop(Field3dEffectObject *object);
void Field3dEffect_Draw(Field3dEffectObject *object);
void Field3dEffect_SetPosAtPlayer(PlayerAvatar *avatar, Field3dEffectObject *object);
// The tile in front of the player, or of the first active map object with
// `id`, at its own height. False, and the object left where it was, for a
// facing past 3 (or no such object).
BOOL Field3dEffect_SetPosInFrontOfPlayer(PlayerAvatar *avatar, Field3dEffectObject *object);
BOOL Field3dEffect_SetPosInFrontOfObject(MapObjectManager *manager, u32 id, Field3dEffectObject *object);

Field3dObjectTask *Field3dEffect_CreateWaterfall(FieldSystem *fs);
void Field3dEffect_DeleteWaterfall(Field3dObjectTask *task);
Field3dObjectTask *Field3dEffect_CreateWhirlpool(FieldSystem *fs);
void Field3dEffect_DeleteWhirlpool(Field3dObjectTask *task);

// The scripts' effects 0-5; each is done (1) once its animations ended.
Field3dObjectTask *ScriptEffect_Create0(FieldSystem *fs);
Field3dObjectTask *ScriptEffect_Create1(FieldSystem *fs);
Field3dObjectTask *ScriptEffect_Create2(FieldSystem *fs);
Field3dObjectTask *ScriptEffect_Create3(FieldSystem *fs);
Field3dObjectTask *ScriptEffect_Create4(FieldSystem *fs);
Field3dObjectTask *ScriptEffect_Create5(FieldSystem *fs);
BOOL ScriptEffect_IsDone0(Field3dObjectTask *task);
BOOL ScriptEffect_IsDone1(Field3dObjectTask *task);
BOOL ScriptEffect_IsDone2(Field3dObjectTask *task);
BOOL ScriptEffect_IsDone3(Field3dObjectTask *task);
BOOL ScriptEffect_IsDone4(Field3dObjectTask *task);
BOOL ScriptEffect_IsDone5(Field3dObjectTask *task);

// Runs script effect `index` (0-5) and writes 0 into `result`, then 1 in
// the frame the effect is deleted. An effect that cannot be made writes 1
// at once.
void ScriptEffectTask_Start(FieldSystem *fs, u16 *result, u32 index, u32 heapId);

} // namespace QZ_NS
