// The rooms' machines that scripts animate: the healing machines, which
// take one ball per creature and glow, the elevator car, the PC that boots
// up and shuts down, and the containment units, each on the field map's
// one-shot prop animations.
#include <cstring>

#include "base/machine_mem.h"
#include "g3d/g3d_res.h"
#include "host/asset.h"

#include "f/area_data.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/machine_animations.h"
#include "f/heap.h"
#include "f/map_matrix.h"
#include "f/map_prop.h"
#include "f/map_prop_animation.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/system_flags.h"
#include "f/terrain_collision.h"
#include "f/vars_flags.h"

namespace QZ_NS {

// HEALING_BALLS sizes both offset tables and the task's array of placed balls. StartHealing caps
// the count to it, which keeps every index in Heal within those arrays.
enum : u32 { HEALING_BALLS = 6, PC_MODELS = 4 };

// Where each ball lies on the machines, and the PC's models.
QZ_MACHDATA static VEC_Vec VoskcenterHealingAnimation_VoskballOffsets[HEALING_BALLS];
QZ_ASSET(QZ_GAME_CODE, "machine_animations_VoskcenterHealingAnimation_VoskballOffsets",
         VoskcenterHealingAnimation_VoskballOffsets, "s32*3")
QZ_MACHDATA static VEC_Vec HallOfFameHealingAnimation_VoskballOffsets[HEALING_BALLS];
QZ_ASSET(QZ_GAME_CODE, "machine_animations_HallOfFameHealingAnimation_VoskballOffsets",
         HallOfFameHealingAnimation_VoskballOffsets, "s32*3")
QZ_MACHDATA static u32 sPCModelIDs[PC_MODELS];
QZ_ASSET(QZ_GAME_CODE, "machine_animations_sPCModelIDs", sPCModelIDs, "u32")

namespace {

enum : u32 {
  TASK_HEAP = 4,
  MODEL_VOSKCENTER_MACHINE = 123,
  MODEL_MONITOR = 124,
  MODEL_HALL_OF_FAME_MACHINE = 507,
  MODEL_BALL = 517,
  MODEL_ELEVATOR = 498,
  MODEL_CONTAINMENT_UNITS = 496,
  // A tag names one loaded set of one-shot animations in later calls. The balls and the monitor
  // are loaded at the same time, so their tags must differ.
  TAG_BALLS = 16,
  TAG_MONITOR = 32,
  TAG_ELEVATOR = 1,
  SE_BALL = 1534,
  SE_ELEVATOR_MOVING = 1554,
  SE_ELEVATOR_ARRIVED = 1521,
  FANFARE_HEALED = 1166,
  // A ball takes 17 calls of the task: one that places it, 15 that count and one that decides what
  // comes next.
  BALL_FRAMES = 15,
};

// Zeroed by StartHealing, then driven by Heal: load, place a ball, wait, play, wait and unload,
// free. Placing and waiting repeat for each ball.
struct HealingTask {
  VEC_Vec machine;
  u8 ballCount;
  // The ball being placed or waited on. It equals ballCount once the last one has had its wait.
  u8 ballIndex;
  u8 frameCount;
  u8 state;
  // The prop index of each ball placed, kept so that state 4 can remove it. Only the first
  // ballCount entries are filled.
  u8 balls[HEALING_BALLS];
};

struct ElevatorTask {
  u8 loops;
  // Used directly as the index of the animation to play, so only 0 and 1 are valid.
  u8 direction;
  u8 state;
};

auto *Animations(FieldSystem *fs) { return (MapPropAnimationManager *)fs->mapPropAnimMan; }
auto *OneShots(FieldSystem *fs) { return (MapPropOneShotAnimationManager *)fs->mapPropOneShotAnimMan; }
auto *Props(FieldSystem *fs) { return (MapPropManager *)fs->mapPropMan; }
auto *Area(FieldSystem *fs) { return (AreaDataManager *)fs->areaDataMan; }

// Model 0 of the area's file for the model, or null.
G3dModel *AreaModel(FieldSystem *fs, u32 modelID) {
  // Each step depends on the one before, so a missing area, file or model set ends in null and not
  // in a read through a null pointer.
  void **file = Area(fs) ? AreaDataManager_GetMapPropModelFile(modelID, Area(fs)) : nullptr;
  G3dModelSet *set = file && *file ? QVS_G3dGetMdlSet((const G3dRes *)*file) : nullptr;
  return set ? QVS_G3dGetMdlByIdx(set, 0) : nullptr;
}

// With a prop, its own model and render object are used. Without one, the model comes from the
// area's files and the render object is left null for the caller to attach later, as the balls
// need. A count of 2 gives the caller indexes 0 and 1 to play.
void LoadOneShot(FieldSystem *fs, u8 tag, u32 modelID, MapProp *prop, s32 count, s32 loops) {
  MapPropOneShotAnimationManager_LoadPropAnimations(
      Animations(fs), OneShots(fs), tag, modelID, prop ? MapProp_GetRenderObj(prop) : nullptr,
      prop ? MapProp_GetModel(prop) : AreaModel(fs, modelID), Area(fs) ? AreaDataManager_GetMapPropTexture(Area(fs)) : nullptr,
      count, loops, 0);
}

// A tag that could not be loaded or played has nothing left to wait for.
bool Finished(FieldSystem *fs, u8 tag) {
  const MapPropAnimation *current = MapPropOneShotAnimationManager_GetCurrentAnimation(OneShots(fs), tag);
  return !current || MapPropAnimation_IsLoopFinished(current);
}

// ---------------------------------------------------------------- healing

BOOL Heal(FieldTask *task, const VEC_Vec *offsets, bool withMonitor) {
  // Both healing machines run through here. The offsets say where the balls lie, and withMonitor
  // adds the monitor's animation, the ball sound, the fanfare and the wait for it.
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  auto *h = (HealingTask *)FieldTask_GetEnv(task);
  switch (h->state) {
    case 0: {
      // No ball stands on the machine yet, so this loads the animation without a prop. State 1
      // attaches each ball's render object to it as the ball is placed.
      LoadOneShot(fs, TAG_BALLS, MODEL_BALL, nullptr, 1, 1);
      if (withMonitor) {
        MapProp *monitor = nullptr;
        u32 matrixIndex = 0;
        // A missing monitor does not stop the healing: its tag has no current animation, and
        // Finished counts that as done.
        if (FieldSystem_FindLoadedMapPropByModelID(fs, MODEL_MONITOR, &monitor, &matrixIndex))
          LoadOneShot(fs, TAG_MONITOR, MODEL_MONITOR, monitor, 1, 1);
        else
          ErrorHandling_AssertFail();
      }
      // With no balls the placing is skipped, since state 1 would put one down before any count is
      // checked.
      h->state = h->ballCount ? 1 : 3;
      break;
    }
    case 1: {
      const VEC_Vec at = {h->machine.x + offsets[h->ballIndex].x, h->machine.y + offsets[h->ballIndex].y,
                          h->machine.z + offsets[h->ballIndex].z};
      if (withMonitor) Sound_PlayEffect(SE_BALL);
      h->balls[h->ballIndex] = Props(fs) ? MapPropManager_LoadOne(Props(fs), Area(fs), MODEL_BALL, &at, nullptr,
                                                                  Animations(fs))
                                         : 0;
      // The prop is looked up again by its index. If it can't be found, the ball gets no animation
      // but still takes its turn.
      if (MapProp *ball = Props(fs) ? MapPropManager_GetLoadedPropSafely(Props(fs), h->balls[h->ballIndex]) : nullptr)
        MapPropOneShotAnimationManager_SetAnimationRenderObj(OneShots(fs), TAG_BALLS, h->ballIndex,
                                                             MapProp_GetRenderObj(ball));
      h->state = 2;
      break;
    }
    case 2:
      // 15 frames counted, then a frame that decides.
      if (h->frameCount < BALL_FRAMES) {
        h->frameCount++;
        break;
      }
      // Cleared for the next ball, which counts its own 15 frames.
      h->frameCount = 0;
      // The index is raised before the test: with three balls, 1 and 2 go back to place another
      // and 3 goes on to the glow.
      h->state = ++h->ballIndex < h->ballCount ? 1 : 3;
      break;
    case 3:
      // One call for the tag, made only after the last ball has been attached, so the balls glow
      // together.
      MapPropOneShotAnimationManager_PlayAnimation(OneShots(fs), TAG_BALLS, 0);
      if (withMonitor) {
        MapPropOneShotAnimationManager_PlayAnimation(OneShots(fs), TAG_MONITOR, 0);
        Sound_PlayFanfare(FANFARE_HEALED);
      }
      h->state = 4;
      break;
    case 4:
      // With a monitor, the task also waits until the fanfare no longer holds the background
      // music.
      if (!Finished(fs, TAG_BALLS) || (withMonitor && (!Finished(fs, TAG_MONITOR) || Sound_IsBGMPausedByFanfare())))
        break;
      if (withMonitor) MapPropOneShotAnimationManager_UnloadAnimation(Animations(fs), OneShots(fs), TAG_MONITOR);
      // The animations go before the ball props, because they are bound to those props' render
      // objects.
      MapPropOneShotAnimationManager_UnloadAnimation(Animations(fs), OneShots(fs), TAG_BALLS);
      // Entries past ballCount were never filled by a load, so their zeros must not be taken for
      // prop indexes.
      for (u8 i = 0; i < h->ballCount; i++)
        if (Props(fs)) MapPropManager_ClearOne(h->balls[i], Props(fs));
      h->state = 5;
      break;
    default:
      Heap_Free(h);
      return TRUE;
  }
  return FALSE;
}

// The machine's place on the field: its prop's position within its map
// matrix cell's origin.
bool StartHealing(FieldSystem *fs, u32 model, u32 ballCount, FieldTaskFunc func) {
  MapProp *machine = nullptr;
  u32 matrixIndex = 0;
  // The machine must be loaded on the map. The lookup gives its prop and also the map matrix cell
  // that its position is relative to.
  if (!FieldSystem_FindLoadedMapPropByModelID(fs, model, &machine, &matrixIndex)) {
    ErrorHandling_AssertFail();
    return false;
  }
  auto *h = (HealingTask *)Heap_AllocAtEnd(TASK_HEAP, sizeof(HealingTask));
  if (!h) return false;
  std::memset(h, 0, sizeof *h);
  VEC_Vec origin = {0, 0, 0};
  TerrainCollisionManager_GetMapAbsoluteOrigin(matrixIndex, MapMatrix_GetWidth(fs->mapMatrix), &origin);
  // A copy, so that adding the origin does not move the prop itself. Only x and z are shifted; y
  // is taken as the prop has it.
  h->machine = *MapProp_GetPosition(machine);
  h->machine.x += origin.x;
  h->machine.z += origin.z;
  // Held to the size of the offset tables: a count of 9 places 6 balls.
  h->ballCount = (u8)(ballCount > HEALING_BALLS ? HEALING_BALLS : ballCount);
  // If the call fails, no task will ever reach its last state, so the block is freed here.
  if (!FieldTask_InitCall(fs->task, func, h)) Heap_Free(h);
  return true;
}

}  // namespace

BOOL FieldTask_PlayHealingAnimation_Voskcenter(FieldTask *task) {
  return Heal(task, VoskcenterHealingAnimation_VoskballOffsets, true);
}

// Without the monitor this one has no ball sound and no fanfare, and ends when the glow does.
BOOL FieldTask_PlayHealingAnimation_HallOfFame(FieldTask *task) {
  return Heal(task, HallOfFameHealingAnimation_VoskballOffsets, false);
}

void FieldSystem_PlayHealingAnimation_Voskcenter(FieldSystem *fieldSystem, u32 ballCount) {
  StartHealing(fieldSystem, MODEL_VOSKCENTER_MACHINE, ballCount, FieldTask_PlayHealingAnimation_Voskcenter);
}

void FieldSystem_PlayHealingAnimation_HallOfFame(FieldSystem *fieldSystem, u32 ballCount) {
  StartHealing(fieldSystem, MODEL_HALL_OF_FAME_MACHINE, ballCount, FieldTask_PlayHealingAnimation_HallOfFame);
}

// Tells the task by its function and answers TRUE for the Voskcenter healing alone; the Hall of
// Fame one gives FALSE.
BOOL PortSpeed4_IsHealTask(FieldTaskFunc func) { return func == FieldTask_PlayHealingAnimation_Voskcenter; }

// Loads the car's animations, plays one with the moving sound, then stops that sound and plays the
// arrival. The calling task is held until the arrival sound has ended.
BOOL FieldTask_PlayElevatorAnimation(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  auto *e = (ElevatorTask *)FieldTask_GetEnv(task);
  switch (e->state) {
    case 0: {
      MapProp *car = nullptr;
      u32 matrixIndex = 0;
      // The car is looked up again here, as the state block does not keep its pointer. If it is
      // gone nothing is loaded, Finished is true at once, and the sounds still play.
      FieldSystem_FindLoadedMapPropByModelID(fs, MODEL_ELEVATOR, &car, &matrixIndex);
      // No loop at all is refused, and the car moves once.
      if (e->loops == 0) ErrorHandling_AssertFail();
      if (car) LoadOneShot(fs, TAG_ELEVATOR, MODEL_ELEVATOR, car, 2, e->loops ? e->loops : 1);
      e->state = 1;
      break;
    }
    case 1:
      if (e->direction > 1) {
        ErrorHandling_AssertFail();
        e->direction = 0;
      }
      MapPropOneShotAnimationManager_PlayAnimation(OneShots(fs), TAG_ELEVATOR, e->direction);
      Sound_PlayEffect(SE_ELEVATOR_MOVING);
      e->state = 2;
      break;
    case 2:
      // The moving sound has no length of its own here: it is stopped when the last loop of the
      // animation is over.
      if (!Finished(fs, TAG_ELEVATOR)) break;
      Sound_StopEffect(SE_ELEVATOR_MOVING, 0);
      Sound_PlayEffect(SE_ELEVATOR_ARRIVED);
      MapPropOneShotAnimationManager_UnloadAnimation(Animations(fs), OneShots(fs), TAG_ELEVATOR);
      e->state = 3;
      break;
    case 3:
      if (!Sound_IsEffectPlaying(SE_ELEVATOR_ARRIVED)) e->state = 4;
      break;
    default:
      Heap_Free(e);
      return TRUE;
  }
  return FALSE;
}

void FieldSystem_PlayElevatorAnimation(FieldSystem *fieldSystem, u32 direction, u32 loops) {
  MapProp *car = nullptr;
  u32 matrixIndex = 0;
  if (!FieldSystem_FindLoadedMapPropByModelID(fieldSystem, MODEL_ELEVATOR, &car, &matrixIndex)) {
    ErrorHandling_AssertFail();
    return;
  }
  auto *e = (ElevatorTask *)Heap_AllocAtEnd(TASK_HEAP, sizeof(ElevatorTask));
  if (!e) return;
  // Cut to a byte: 256 loops becomes 0, which the task's first state refuses and plays as one.
  e->loops = (u8)loops;
  e->direction = (u8)direction;
  e->state = 0;
  if (!FieldTask_InitCall(fieldSystem->task, FieldTask_PlayElevatorAnimation, e)) Heap_Free(e);
}

// ---------------------------------------------------------------- the PC

void FieldSystem_LoadPCAnimation(FieldSystem *fieldSystem, u32 animation) {
  // Any of the four PC models will do. The search also reports which one it found, as the
  // animations are loaded by model. The animation argument is the tag, so the boot and shut down
  // calls must pass the same one.
  MapProp *pc = nullptr;
  u32 model = 0;
  if (!FieldSystem_FindLoadedMapPropByModelIDs(fieldSystem, sPCModelIDs, PC_MODELS, &pc, &model)) {
    ErrorHandling_AssertFail();
    return;
  }
  LoadOneShot(fieldSystem, (u8)animation, model, pc, 2, 1);
}

// Needs FieldSystem_LoadPCAnimation to have run with the same tag, which loads two animations:
// index 0 boots the PC up and index 1 shuts it down.
void FieldSystem_PlayPCBootUpAnimation(FieldSystem *fieldSystem, u32 animation) {
  MapPropOneShotAnimationManager_PlayAnimation(OneShots(fieldSystem), (u8)animation, 0);
}

void FieldSystem_PlayPCShutDownAnimation(FieldSystem *fieldSystem, u32 animation) {
  MapPropOneShotAnimationManager_PlayAnimation(OneShots(fieldSystem), (u8)animation, 1);
}

// ---------------------------------------------------------------- the containment units

static MapPropAnimation *UnitAnimation(FieldSystem *fs, u32 index) {
  return Animations(fs) ? MapPropAnimationManager_GetAnimation(MODEL_CONTAINMENT_UNITS, index, Animations(fs)) : nullptr;
}

void LakeGuardianContainmentUnit_InitAnimations(FieldSystem *fieldSystem) {
  MapPropAnimation *on = UnitAnimation(fieldSystem, 0), *off = UnitAnimation(fieldSystem, 1);
  if (!on || !off) {
    ErrorHandling_AssertFail();
    return;
  }
  // Once the creatures are freed, the running animation is stopped and the other is held on its
  // last frame, so the units look switched off on entering. Before that, the first runs on and the
  // second waits, paused, set to play once.
  if (SystemFlag_CheckFreedKreitrerHQVoskel(SaveData_GetVarsFlags(fieldSystem->saveData))) {
    MapPropAnimation_SetAnimationPaused(on, TRUE);
    MapPropAnimation_GoToLastFrame(off);
    MapPropAnimation_SetAnimationPaused(off, TRUE);
  } else {
    MapPropAnimation_SetLoopCount(off, 1);
    MapPropAnimation_SetAnimationPaused(off, TRUE);
  }
}

// Works from the task's own state counter, as it is started with no block of its own and so has
// nothing to free.
BOOL Task_DeactivateContainmentUnits(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  u32 *state = FieldTask_GetState(task);
  MapPropAnimation *on = UnitAnimation(fs, 0), *off = UnitAnimation(fs, 1);
  // With no animations to wait for, the task ends at once and does not hold up the scene.
  if (!on || !off) return TRUE;
  switch (*state) {
    case 0:
      // The running animation is stopped only on its last frame, so the shut down does not cut it
      // off midway.
      if (!MapPropAnimation_IsOnLastFrame(on)) return FALSE;
      MapPropAnimation_SetAnimationPaused(on, TRUE);
      (*state)++;
      return FALSE;
    case 1:
      MapPropAnimation_SetAnimationPaused(off, FALSE);
      (*state)++;
      return FALSE;
    default:
      // This ends because the init call set the loop count of this animation to 1.
      return MapPropAnimation_IsLoopFinished(off);
  }
}

void LakeGuardianContainmentUnit_Deactivate(FieldSystem *fieldSystem) {
  FieldTask_InitCall(fieldSystem->task, Task_DeactivateContainmentUnits, nullptr);
}

}  // namespace QZ_NS
