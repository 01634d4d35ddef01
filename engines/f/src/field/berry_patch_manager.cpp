// The berry patches as the field sees them: each patch object's data value
// 0 indexes the saved patch table; the field map keeps the growth table
// and the patch model for the view test while it runs.
#include "f/berry_patch_manager.h"

#include <cstring>

#include "base/machine_mem.h"
#include "fnd/fnd_reslen.h"
#include "host/asset.h"

#include "f/bag.h"
#include "f/easy3d.h"
#include "f/field_effect_manager.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/gfx_box_test.h"
#include "f/heap.h"
#include "f/map_object.h"
#include "f/misc_save_block.h"
#include "f/movement_action.h"
#include "f/player_avatar.h"
#include "f/services.h"
#include "f/system.h"
#include "f/terrain_collision.h"

namespace QZ_NS {

// The scale IsInView hands to the box test. It has no initialiser here: the QZ_ASSET line below
// names its data and layout, three s32, so a change of type must change that layout string too.
QZ_MACHDATA static VEC_Vec sBerryPatchViewScale;
QZ_ASSET(QZ_GAME_CODE, "berry_patch_manager_sBerryPatchViewScale", sBerryPatchViewScale, "s32*3")
QZ_MACHDATA static MapObjectAnimCmd BerryWatering_LeftAnimation[2];
QZ_ASSET(QZ_GAME_CODE, "berry_patch_manager_BerryWatering_LeftAnimation", BerryWatering_LeftAnimation, "u16*2")
QZ_MACHDATA static MapObjectAnimCmd BerryWatering_RightAnimation[2];
QZ_ASSET(QZ_GAME_CODE, "berry_patch_manager_BerryWatering_RightAnimation", BerryWatering_RightAnimation, "u16*2")

namespace {

// An item id is the berry or mulch number plus its offset, with numbers starting at 1: berry 1 is
// item 149 and mulch 1 is item 95.
constexpr u32 BERRY_ITEM_OFFSET = 148, MULCH_ITEM_OFFSET = 94, FULL_MOISTURE = 100, WATERING_IDLE_FRAMES = 90,
              WATERING_TRANSITION = 16;

// START leads to PATCH, which runs on into KEYS in the same call. A side step goes through STEP
// and back to PATCH, or to END when no patch is ahead. END has no case of its own and is handled
// by the default branch of the task.
enum : s32 { WATER_START, WATER_PATCH, WATER_KEYS, WATER_STEP, WATER_END };

// Made by BerryPatches_StartWatering and freed by the last call of the task.
struct BerryWateringTask {
  s32 state;
  // The direction at the start, 0 for north or 1 for south. It is kept here so that walking
  // sideways along the row does not change which side is watered.
  s32 facing;
  // Frames without a step since the last patch was watered.
  s32 frames;
  // The side step in progress, held from TrySideStep until WATER_STEP finishes it; null otherwise.
  SysTask *animation;
};

// Null while the field map's work does not exist, so callers have to cope without a growth table
// or a model.
BerryPatchManager *Manager(FieldSystem *fs) {
  const auto *work = (const FieldMapWork *)fs->fieldMapWork;
  return work ? (BerryPatchManager *)work->berryPatches : nullptr;
}

// This is the live table in the save data: writes through the pointer change the save with no step
// to store them back.
BerryPatch *Patches(FieldSystem *fs) { return (BerryPatch *)MiscSaveBlock_GetBerryPatches(fs->saveData); }

// The patch a map object stands for; none past the table (an object whose
// data value 0 is not a patch index).
u32 IndexOf(const MapObject *object) { return (u32)MapObject_GetDataAt(object, 0); }

// A saved record no growth could have made reads as an empty patch.
BerryPatch Read(FieldSystem *fs, const MapObject *object) {
  // The all-zero record is the answer for each rejected case below: no berry, stage 0, no mulch,
  // dry.
  BerryPatch p{};
  const u32 index = IndexOf(object);
  // The index is unsigned, so a negative data value turns into a huge one and fails this same
  // test.
  if (index >= BERRY_PATCHES) return p;
  const BerryPatch &saved = Patches(fs)[index];
  // Berry and stage must be both zero or both set. Berry 5 at stage 0 counts as planted here, then
  // fails the test below and reads as empty. A record with mulch alone passes, so mulch on bare
  // soil is kept.
  const bool planted = saved.berryId != 0 || saved.growthStage != 0;
  if (saved.berryId > BERRY_KINDS || saved.growthStage > BERRY_STAGE_RIPE || saved.mulch > BERRY_MULCH_KINDS ||
      (planted && (saved.berryId == 0 || saved.growthStage == 0)))
    return p;
  // The caller gets a copy; changing it does not touch the save.
  return saved;
}

// Accepts null, so the result of a tile lookup can be passed in directly.
BOOL IsPatchObject(const MapObject *object) {
  return object && BerryPatchGraphics_IsBerryPatch(MapObject_GetGraphicsID(object));
}

// Without a loaded model nothing counts as seen, and BerryPatches_UpdateGrowthStates then marks no
// patch.
BOOL IsInView(const BerryPatchManager *manager, const MapObject *object) {
  if (!manager->model) return FALSE;
  // Patches are tested unrotated, so position and scale alone place the model's box.
  MTX_Mtx33 identity;
  MTX_Identity33(&identity);
  return GFXBoxTest_IsModelInView(manager->model, MapObject_GetPos(object), &identity, &sBerryPatchViewScale);
}

MapObject *ObjectAt(FieldSystem *fs, s32 x, s32 z) { return MapObjectMan_FindObjectAtCoords(fs->mapObjMan, x, z, FALSE); }

// The tile in front of the player by the facing watering began with.
MapObject *TargetPatch(FieldSystem *fs, const BerryWateringTask *env) {
  const s32 x = PlayerAvatar_GetXPos(fs->playerAvatar), z = PlayerAvatar_GetZPos(fs->playerAvatar);
  // Watering works north or south only. With the player at z 10, facing 0 targets z 9 and facing 1
  // targets z 11; another facing asserts and gives no target.
  if (env->facing != 0 && env->facing != 1) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  return ObjectAt(fs, x, env->facing == 0 ? z - 1 : z + 1);
}

// A side step's tile is blocked by the terrain or by an object on it.
BOOL SideStepBlocked(FieldSystem *fs, s32 dir) {
  s32 x = PlayerAvatar_GetXPos(fs->playerAvatar), z = PlayerAvatar_GetZPos(fs->playerAvatar);
  switch (dir) {
  case 0: z--; break;
  case 1: z++; break;
  case 2: x--; break;
  case 3: x++; break;
  // An unknown direction counts as blocked, so no step can start from it.
  default: ErrorHandling_AssertFail(); return TRUE;
  }
  return TerrainCollisionManager_CheckCollision(fs, x, z) || ObjectAt(fs, x, z) != nullptr;
}

// The patch diagonally ahead on the side: always the row north of the
// player, whichever way he waters.
MapObject *AdjacentObject(FieldSystem *fs, s32 dx) {
  return ObjectAt(fs, PlayerAvatar_GetXPos(fs->playerAvatar) + dx, PlayerAvatar_GetZPos(fs->playerAvatar) - 1);
}

// Left or right held: a step along the row when a patch is there and the
// side is free; the task ends when no patch is there; a blocked side is
// an idle frame.
enum SideStep { SIDE_NONE, SIDE_STEPPED, SIDE_END, SIDE_BLOCKED };
// Left is tested first and wins when both keys are held. The offset dx finds the next patch, while
// dir names the tile the player would walk onto; the two must describe the same side.
SideStep TrySideStep(FieldSystem *fs, BerryWateringTask *env, u32 keys) {
  s32 dx, dir;
  const MapObjectAnimCmd *anim;
  if (keys & PAD_KEY_LEFT) dx = -1, dir = 2, anim = BerryWatering_LeftAnimation;
  else if (keys & PAD_KEY_RIGHT) dx = 1, dir = 3, anim = BerryWatering_RightAnimation;
  else return SIDE_NONE;
  // The patch is looked for before the obstacle, so at the end of a row the watering ends even if
  // the side is blocked as well.
  if (!IsPatchObject(AdjacentObject(fs, dx))) return SIDE_END;
  if (SideStepBlocked(fs, dir)) return SIDE_BLOCKED;
  env->animation = MapObject_StartAnimation(PlayerAvatar_GetMapObject(fs->playerAvatar), anim);
  return SIDE_STEPPED;
}

// One call handles one frame's state: FALSE asks to be called again, and TRUE comes once, after
// the env is freed.
BOOL BerryPatches_TaskMain(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  auto *env = (BerryWateringTask *)FieldTask_GetEnv(task);
  PlayerAvatar *avatar = fs->playerAvatar;
  switch (env->state) {
  case WATER_START:
    // The watering state is requested and the movement pause lifted one call before the first
    // patch is watered. The pause is put back in the default branch.
    PlayerAvatar_SetTransitionState(avatar, WATERING_TRANSITION);
    PlayerAvatar_RequestChangeState(avatar);
    MapObject_SetPauseMovementOff(PlayerAvatar_GetMapObject(avatar));
    env->state = WATER_PATCH;
    return FALSE;
  case WATER_PATCH:
    // The index is checked again because an object on that tile may carry a value that is no patch
    // index, and the write goes straight into the saved table.
    if (MapObject *target = TargetPatch(fs, env); target && IndexOf(target) < BERRY_PATCHES)
      Patches(fs)[IndexOf(target)].moisture = FULL_MOISTURE;
    // Each watered patch gives the player the full idle time again.
    env->frames = 0;
    env->state = WATER_KEYS;
    [[fallthrough]];
  case WATER_KEYS: {
    const u32 keys = gSystem.heldKeys;
    switch (TrySideStep(fs, env, keys)) {
    case SIDE_STEPPED: env->state = WATER_STEP; return FALSE;
    case SIDE_END: env->state = WATER_END; return FALSE;
    // A blocked side falls to the idle counter below, so holding the key against an obstacle still
    // runs out of time.
    case SIDE_BLOCKED: break;
    case SIDE_NONE:
      if ((keys & PAD_KEY_UP) && env->facing == 1) {
        PlayerAvatar_TryFace(avatar, 0);
        env->state = WATER_END;
        return FALSE;
      }
      if ((keys & PAD_KEY_DOWN) && env->facing == 0) {
        env->state = WATER_END;
        return FALSE;
      }
      break;
    }
    // The count is raised before the test: 90 idle frames pass and the 91st ends the watering.
    if (++env->frames > (s32)WATERING_IDLE_FRAMES) {
      PlayerAvatar_TryFace(avatar, env->facing);
      env->state = WATER_END;
    }
    return FALSE;
  }
  case WATER_STEP:
    // The animation must have ended before it is finished and its pointer dropped; keys are not
    // read during the step.
    if (!MapObject_HasAnimationEnded(env->animation)) return FALSE;
    MapObject_FinishAnimation(env->animation);
    env->animation = nullptr;
    // The target is worked out anew from the tile the step ended on.
    if (IsPatchObject(TargetPatch(fs, env))) {
      env->state = WATER_PATCH;
    } else {
      PlayerAvatar_TryFace(avatar, env->facing);
      env->state = WATER_END;
    }
    return FALSE;
  default:
    // Turns the player back to the row, since a side step may have left him facing along it, and
    // pauses his movement again. The avatar's watering state is left to BerryPatches_EndWatering.
    PlayerAvatar_TryFace(avatar, env->facing);
    MapObject_SetPauseMovementOn(PlayerAvatar_GetMapObject(avatar));
    Heap_Free(env);
    return TRUE;
  }
}

} // namespace

// Zero means none and stays zero in all four conversions, instead of turning into the item at the
// offset.
u16 BerryPatches_BerryToItem(u32 berry) { return berry ? (u16)(berry + BERRY_ITEM_OFFSET) : 0; }
// Expects zero or a berry item: 149 gives 1. A smaller item would wrap round to a huge number.
u32 BerryPatches_ItemToBerry(u16 item) { return item ? (u32)(item - BERRY_ITEM_OFFSET) : 0; }
u16 BerryPatches_MulchToItem(u32 mulch) { return mulch ? (u16)(mulch + MULCH_ITEM_OFFSET) : 0; }
u32 BerryPatches_ItemToMulch(u16 item) { return item ? (u32)(item - MULCH_ITEM_OFFSET) : 0; }

// Null means the manager itself could not be allocated. The growth table or the model may still be
// missing from a manager that is returned, so users test for each.
BerryPatchManager *BerryPatchManager_New(FieldSystem *fieldSystem, s32 heapId) {
  auto *manager = (BerryPatchManager *)Heap_Alloc((u32)heapId, sizeof(BerryPatchManager));
  if (!manager) return nullptr;
  // Zeroing matters: a null model or resource is how the rest of the code knows that loading did
  // not happen.
  std::memset(manager, 0, sizeof *manager);
  manager->heapId = heapId;
  manager->growthData = BerryGrowthData_Init((u32)heapId);
  auto *effects = (FieldEffectManager *)fieldSystem->fieldEffMan;
  const u32 size = effects ? FieldEffectManager_GetVARCMemberSize(effects, BERRY_PATCH_MODEL_MEMBER) : 0;
  if (size) manager->modelResource = Heap_Alloc((u32)heapId, size);
  if (manager->modelResource) {
    // The bytes are read first, then given their length, and then the render object is set up from
    // them. The resource stays allocated for as long as the manager does, because the model comes
    // out of it.
    FieldEffectManager_ReadVARCWholeMember(effects, BERRY_PATCH_MODEL_MEMBER, manager->modelResource);
    QVS_ResSetLength(manager->modelResource, size, "the berry patch model");
    Easy3D_InitRenderObjFromResource(&manager->renderObj, &manager->model, manager->modelResource);
  }
  return manager;
}

// Copes with null and with a manager that was only partly filled. The manager goes last because it
// holds the other pointers.
void BerryPatchManager_Free(BerryPatchManager *manager) {
  if (!manager) return;
  if (manager->modelResource) FieldEffectManager_HeapFree(manager->modelResource);
  if (manager->growthData) Heap_Free(manager->growthData);
  Heap_Free(manager);
}

// Time passes with or without a running field map: the manager's growth table is used when there
// is one, otherwise one is loaded for this call and freed again. Zero or negative minutes are
// dropped before the cast, which would turn -5 into over four billion.
void BerryPatches_ElapseTime(FieldSystem *fieldSystem, s32 minutes) {
  if (!fieldSystem->saveData || minutes <= 0) return;
  BerryPatchManager *manager = Manager(fieldSystem);
  if (manager && manager->growthData) {
    BerryPatches_ElapseMinutes(Patches(fieldSystem), manager->growthData, (u32)minutes);
    return;
  }
  BerryGrowthData *growth = BerryGrowthData_Init(HEAP_FIELD);
  if (!growth) return;
  BerryPatches_ElapseMinutes(Patches(fieldSystem), growth, (u32)minutes);
  Heap_Free(growth);
}

// Marks the patches now in view as growing. The object and index variables carry the search
// position from one call to the next, so the loop must not change them.
void BerryPatches_UpdateGrowthStates(FieldSystem *fieldSystem) {
  BerryPatchManager *manager = Manager(fieldSystem);
  if (!manager || !fieldSystem->mapObjMan || !fieldSystem->saveData) return;
  BerryPatch *patches = Patches(fieldSystem);
  MapObject *object = nullptr;
  s32 index = 0;
  while (MapObjectMan_FindObjectWithStatus(fieldSystem->mapObjMan, &object, &index, MAP_OBJ_STATUS_ACTIVE)) {
    // The graphics test comes first and spares other objects the box test.
    if (!IsPatchObject(object) || !IsInView(manager, object)) continue;
    BerryPatches_SetIsPatchGrowing(patches, IndexOf(object), 1);
  }
}

void BerryPatches_PlantBerry(FieldSystem *fieldSystem, MapObject *object, u16 item) {
  BerryPatchManager *manager = Manager(fieldSystem);
  if (!manager || !manager->growthData) {
    ErrorHandling_AssertFail();  // planting needs the field map's growth table
    return;
  }
  BerryPatches_PlantInPatch(Patches(fieldSystem), IndexOf(object), manager->growthData,
                            (u8)BerryPatches_ItemToBerry(item));
}

void BerryPatches_SetMulchType(FieldSystem *fieldSystem, MapObject *object, u16 item) {
  BerryPatches_SetPatchMulchType(Patches(fieldSystem), IndexOf(object), (u8)BerryPatches_ItemToMulch(item));
}

void BerryPatches_ResetMoisture(FieldSystem *fieldSystem, MapObject *object) {
  BerryPatches_ResetPatchMoisture(Patches(fieldSystem), IndexOf(object));
}

// The record is copied before the patch is harvested, since item and yield are needed afterwards.
// FALSE means nothing went into the bag, but the patch has been harvested by then, so callers that
// care about room must ask beforehand.
BOOL BerryPatches_HarvestBerry(FieldSystem *fieldSystem, MapObject *object) {
  const BerryPatch p = Read(fieldSystem, object);
  const u16 item = BerryPatches_BerryToItem(p.berryId);
  TVSegment_Save_PlantingAndWateringShow(fieldSystem, item, p.yieldRating, p.yield);
  BerryPatches_HarvestPatch(Patches(fieldSystem), IndexOf(object));
  BerryPatchGraphics_MarkForUpdate(object);
  if (!item || !p.yield) return FALSE;
  return Bag_TryAddItem(SaveData_GetBag(fieldSystem->saveData), item, p.yield, HEAP_FIELD_MAP);
}

// The getters go through Read, so a bad index or an impossible record gives 0.
u8 BerryPatches_GetGrowthStage(FieldSystem *fieldSystem, MapObject *object) {
  return Read(fieldSystem, object).growthStage;
}
u8 BerryPatches_GetBerryID(FieldSystem *fieldSystem, MapObject *object) { return Read(fieldSystem, object).berryId; }
u16 BerryPatches_GetYield(FieldSystem *fieldSystem, MapObject *object) { return Read(fieldSystem, object).yield; }
u16 BerryPatches_GetItemID(FieldSystem *fieldSystem, MapObject *object) {
  return BerryPatches_BerryToItem(Read(fieldSystem, object).berryId);
}
u16 BerryPatches_GetMulchItemID(FieldSystem *fieldSystem, MapObject *object) {
  return BerryPatches_MulchToItem(Read(fieldSystem, object).mulch);
}
// Reduces moisture to three levels: 0 is dry, 1 to 50 gives 1, and above 50 gives 2. A patch just
// watered to 100 gives 2.
u32 BerryPatches_GetMoisture(FieldSystem *fieldSystem, MapObject *object) {
  const u8 moisture = Read(fieldSystem, object).moisture;
  return moisture == 0 ? 0 : moisture > 50 ? 2 : 1;
}

// An object that is no patch has no flags. A mulched empty patch gets the empty flag alone;
// without mulch it also gets the flag saying so.
u16 BerryPatches_GetPatchFlags(FieldSystem *fieldSystem, void *object) {
  const auto *patch = (MapObject *)object;
  if (!IsPatchObject(patch)) return 0;
  const BerryPatch p = Read(fieldSystem, patch);
  if (p.growthStage != 0) return BERRY_PATCH_FLAG_PLANTED;
  return p.mulch ? BERRY_PATCH_FLAG_EMPTY : BERRY_PATCH_FLAG_EMPTY | BERRY_PATCH_FLAG_NO_MULCH;
}

// If the env cannot be allocated, no watering starts. Otherwise the task is called on top of the
// field system's current task, which goes on when the watering returns TRUE.
void BerryPatches_StartWatering(FieldSystem *fieldSystem) {
  auto *env = (BerryWateringTask *)Heap_Alloc(HEAP_FIELD_TASKS, sizeof(BerryWateringTask));
  if (!env) return;
  env->state = WATER_START;
  env->facing = PlayerAvatar_GetFacingDir(fieldSystem->playerAvatar);
  env->frames = 0;
  env->animation = nullptr;
  FieldTask_InitCall(fieldSystem->task, BerryPatches_TaskMain, env);
}

// Derives the transition from the player's own state, so he returns to walking, cycling or
// whatever he was in.
void BerryPatches_EndWatering(FieldSystem *fieldSystem) {
  PlayerAvatar *avatar = fieldSystem->playerAvatar;
  PlayerAvatar_SetTransitionState(avatar, Player_ConvertStateToTransition((u32)PlayerAvatar_GetPlayerState(avatar)));
  PlayerAvatar_RequestChangeState(avatar);
}

} // namespace QZ_NS
