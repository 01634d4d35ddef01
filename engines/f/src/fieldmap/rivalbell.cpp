// The rematch seeker: walking charges it; used full, it rings over the
// trainers near the player, turns the defeated ones who draw a rematch into
// waiting trainers and tells the script what it found. The trainer scripts
// ask which trainer a waiting one battles as.
#include "f/rivalbell.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/bag.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/map_object.h"
#include "f/math_util.h"
#include "f/movement_action.h"
#include "f/player_avatar.h"
#include "f/player_avatar_requests.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/sound_effects.h"
#include "f/string_template.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/system_flags.h"
#include "f/trainer_sight.h"
#include "f/vars_flags.h"

namespace QZ_NS {

// Runs the rematch seeker as a field task over one heap-allocated RivalbellSystem, which keeps the
// state, the trainers in range and the number of animations still playing. Rivalbell_Start builds
// it and Rivalbell_ExecuteTask handles one state per call, while small system tasks count the
// animations down so that the waiting states can move on. Between uses, Rivalbell_UpdateStepCount
// charges the battery and ends old rematches. The movement type MOVEMENT_TYPE_REMATCH_WAITING
// links these parts: picking sets it, the trainer lookup requires it and the step counter replaces
// it.
QZ_MACHDATA RivalbellRematchRow gRivalbellRematchData[RIVALBELL_TRAINERS];
QZ_ASSET(QZ_GAME_CODE, "rivalbell_gRivalbellRematchData", gRivalbellRematchData, "u16")
QZ_MACHDATA static MapObjectAnimCmd sExclamationAnimation[2];
QZ_ASSET(QZ_GAME_CODE, "rivalbell_sExclamationAnimation", sExclamationAnimation, "u16*2")
QZ_MACHDATA static MapObjectAnimCmd sDoubleExclamationAnimation[2];
QZ_ASSET(QZ_GAME_CODE, "rivalbell_sDoubleExclamationAnimation", sDoubleExclamationAnimation, "u16*2")

namespace {

// A ring runs from the first state through STATE_WAIT_FOR_SOUND in order; STATE_NOT_CHARGED and
// STATE_NONE_IN_RANGE are the two side exits from STATE_CHECK_USABLE.
enum : u32 {
  STATE_WAIT_FOR_PAUSE,
  STATE_CHECK_USABLE,
  STATE_RING,
  STATE_WAIT_FOR_EXCLAMATIONS,
  STATE_PICK,
  STATE_WAIT_FOR_DOUBLE_EXCLAMATIONS,
  STATE_WAIT_FOR_SOUND,
  STATE_NOT_CHARGED,
  STATE_NONE_IN_RANGE,
  STATE_DONE,
};

enum : u16 { LEVEL_SKIPPED = 65535, ROW_END = 0 };
// The area is in tiles and lopsided: 7 to the north, west and east, but 6 to the south.
// REMATCH_ODDS is a percentage.
enum : u32 { RANGE = 7, RANGE_SOUTH = 6, HIDDEN_FIRST = 51, HIDDEN_LAST = 54, FACE_NORTH_TYPE = 14, REMATCH_ODDS = 50 };

// One per playing animation, owned by its TrackAnimation task. It points into the RivalbellSystem,
// which therefore has to outlive it; the waits for runningAnimations to reach 0 see to that.
struct AnimationTracker {
  SysTask *task;
  SysTask *animation;
  RivalbellSystem *system;
};

VarsFlags *Vars(FieldSystem *fs) { return SaveData_GetVarsFlags(fs->saveData); }

// Trainer types 1, 2 and 4-8 belong to trainers.
bool IsTrainer(const MapObject *o) {
  const u32 type = MapObject_GetTrainerType(o);
  return type == 1 || type == 2 || (type >= 4 && type <= 8);
}

// Visits active map objects until f returns false. The search keeps its place in o and i between
// calls, so neither may be reset inside the loop.
template <typename F> void EachObject(FieldSystem *fs, F f) {
  if (!fs->mapObjMan) return;
  MapObject *o = nullptr;
  s32 i = 0;
  while (MapObjectMan_FindObjectWithStatus(fs->mapObjMan, &o, &i, MAP_OBJ_STATUS_ACTIVE))
    if (!f(o)) return;
}

// Rows are keyed by their first entry, the trainer's ordinary id; the later entries are the
// rematch levels.
const RivalbellRematchRow *RowOf(u16 trainerId) {
  for (const RivalbellRematchRow &row : gRivalbellRematchData)
    if (row.trainers[0] == trainerId) return &row;
  return nullptr;
}

// Moving objects finish their step; the others wait.
bool WaitForNPCsToPause(FieldSystem *fs) {
  // Runs again on each call until a whole pass meets no moving object. An object caught in
  // mid-step is unpaused so it can finish, and a later pass pauses it once it stands still. When
  // this returns true, every active object has been paused.
  bool moving = false;
  EachObject(fs, [&](MapObject *o) {
    if (MapObject_IsMoving(o)) {
      moving = true;
      MapObject_SetPauseMovementOff(o);
    } else {
      MapObject_SetPauseMovementOn(o);
    }
    return true;
  });
  return !moving;
}

void CollectViableNPCs(RivalbellSystem *s) {
  FieldSystem *fs = s->fieldSystem;
  s->viableCount = 0;
  std::memset(s->viable, 0, sizeof s->viable);
  const s32 px = PlayerAvatar_GetXPos(fs->playerAvatar), pz = PlayerAvatar_GetZPos(fs->playerAvatar);
  // The lower bounds are clamped at 0. With the player at (3, 20), x runs from 0 to 10 and z from
  // 13 to 26.
  const s32 x0 = px - (s32)RANGE > 0 ? px - (s32)RANGE : 0, z0 = pz - (s32)RANGE > 0 ? pz - (s32)RANGE : 0;
  EachObject(fs, [&](MapObject *o) {
    const s32 x = MapObject_GetX(o), z = MapObject_GetZ(o);
    const u32 movement = MapObject_GetMovementType(o);
    if (IsTrainer(o) && x >= x0 && x <= px + (s32)RANGE && z >= z0 && z <= pz + (s32)RANGE_SOUTH &&
        !(movement >= HIDDEN_FIRST && movement <= HIDDEN_LAST))
      s->viable[s->viableCount++] = o;
    // Stops the search once the array is full, so viableCount can't run past it; further trainers
    // are ignored.
    return s->viableCount < RIVALBELL_VIABLE_MOST;
  });
}

// Polls until the animation has ended, then releases the animation, this task and the tracker, in
// that order. The tracker goes last because the calls before it still need its fields.
void TrackAnimation(SysTask *task, void *param) {
  auto *t = (AnimationTracker *)param;
  if (!MapObject_HasAnimationEnded(t->animation)) return;
  if (t->system->runningAnimations == 0) ErrorHandling_AssertFail();
  else t->system->runningAnimations--;
  MapObject_FinishAnimation(t->animation);
  SysTask_Done(task);
  Heap_Free(t);
}

void PlayAnimation(RivalbellSystem *s, MapObject *o, const MapObjectAnimCmd *commands) {
  auto *t = (AnimationTracker *)Heap_Alloc(HEAP_FIELD_MAP, sizeof(AnimationTracker));
  // Both early returns come before the count is raised; otherwise the task would wait for an
  // animation that never started.
  if (!t) return;
  t->system = s;
  t->animation = MapObject_StartAnimation(o, commands);
  if (!t->animation) {
    Heap_Free(t);
    return;
  }
  s->runningAnimations++;
  t->task = SysTask_Start(TrackAnimation, t, 0);
}

// True when at least one trainer had an animation started.
bool PickRematchTrainers(RivalbellSystem *s) {
  bool found = false;
  for (u32 i = 0; i < s->viableCount; i++) {
    MapObject *o = s->viable[i];
    // A trainer not yet beaten gets the single mark and no draw, but still counts as found.
    if (!Script_IsTrainerDefeated(s->fieldSystem, (u16)MapObject_GetTrainerID(o))) {
      PlayAnimation(s, o, sExclamationAnimation);
      found = true;
      continue;
    }
    // The draw comes first, so each defeated trainer uses up one random number even if already
    // waiting. A draw of 149 gives 49 and passes; 150 gives 50 and is skipped.
    if (LCRNG_Next() % 100 >= REMATCH_ODDS || MapObject_GetMovementType(o) == MOVEMENT_TYPE_REMATCH_WAITING) continue;
    MapObject_SetMovementType(o, MOVEMENT_TYPE_REMATCH_WAITING);
    PlayAnimation(s, o, sDoubleExclamationAnimation);
    found = true;
    // The partner joins without a draw of its own, even if it failed one earlier in this loop.
    // Passing FALSE leaves out a partner who is already waiting, so it isn't animated twice.
    if (MapObject *partner = Rivalbell_GetSecondDoubleBattleTrainer(s->fieldSystem, o, FALSE)) {
      MapObject_SetMovementType(partner, MOVEMENT_TYPE_REMATCH_WAITING);
      PlayAnimation(s, partner, sDoubleExclamationAnimation);
    }
    // This flag is what makes Rivalbell_UpdateStepCount start counting towards the end of the
    // rematches.
    SystemFlag_SetRivalbellUsed(s->vars);
  }
  return found;
}

// The row's level: from level 1 up, a skipped level or a defeated trainer
// moves on, an end stops at the level before; unlocked levels only.
u32 RematchLevel(FieldSystem *fs, const RivalbellRematchRow *row) {
  // Take a row of 10, 20, 65535, 30, 0. With 20 undefeated the level is 1. With 20 defeated, the
  // loop passes the skipped level 2 and stops at 3. With 30 defeated as well, the 0 at level 4
  // gives 3 again. Level 0 stands for the ordinary trainer in the first entry.
  u32 level = 0;
  for (u32 l = 1; l <= RIVALBELL_LEVELS; l++) {
    const u16 id = row->trainers[l];
    if (id == ROW_END) {
      level = l - 1;
      break;
    }
    level = l;
    if (id == LEVEL_SKIPPED || Script_IsTrainerDefeated(fs, id)) continue;
    break;
  }
  // A locked level falls back to the nearest lower one that isn't skipped: in the row above, a
  // locked 3 passes over 2 and gives 1.
  if (level > 0 && !SystemFlag_CheckUnlockedRivalbellLevel(Vars(fs), level)) {
    do {
      level--;
    } while (level > 0 && row->trainers[level] == LEVEL_SKIPPED);
  }
  return level;
}

} // namespace

void Rivalbell_Start(FieldTask *task, StringTemplate *strTemplate, u16 *result) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  auto *s = (RivalbellSystem *)Heap_Alloc(HEAP_FIELD_MAP, sizeof(RivalbellSystem));
  if (!s) {
    ErrorHandling_AssertFail();
    return;
  }
  // Zeroing also selects STATE_WAIT_FOR_PAUSE, the first state, and starts the animation count at
  // 0.
  std::memset(s, 0, sizeof *s);
  s->fieldSystem = fs;
  s->vars = Vars(fs);
  // The result is written by later states, so the pointer has to stay valid until the task ends.
  s->result = result;
  s->strTemplate = strTemplate;
  FieldTask_InitCall(task, Rivalbell_ExecuteTask, s);
}

BOOL Rivalbell_ExecuteTask(FieldTask *task) {
  auto *s = (RivalbellSystem *)FieldTask_GetEnv(task);
  switch (s->state) {
  case STATE_WAIT_FOR_PAUSE:
    if (WaitForNPCsToPause(s->fieldSystem)) s->state = STATE_CHECK_USABLE;
    break;
  case STATE_CHECK_USABLE:
    CollectViableNPCs(s);
    // The battery is judged before the trainers, so an uncharged seeker reports that even when
    // nobody is near.
    if (SystemVars_GetRivalbellBattery(s->vars) != RIVALBELL_FULL) {
      *s->result = RIVALBELL_NOT_CHARGED;
      s->state = STATE_NOT_CHARGED;
    } else if (s->viableCount) {
      *s->result = RIVALBELL_FOUND;
      s->state = STATE_RING;
    } else {
      *s->result = RIVALBELL_NONE_IN_RANGE;
      s->state = STATE_NONE_IN_RANGE;
    }
    break;
  case STATE_RING:
    s->holdStill = FieldSystem_StartRivalbellTask(s->fieldSystem);
    Sound_PlayEffect((u16)RIVALBELL_SOUND);
    // The charge is spent here, whether or not anyone then wants a rematch. The two side exits
    // leave it alone.
    SystemVars_SetRivalbellBattery(s->vars, 0);
    s->state = STATE_WAIT_FOR_EXCLAMATIONS;
    break;
  case STATE_WAIT_FOR_EXCLAMATIONS:
    // STATE_RING starts no animation, so the count is still 0 and this passes on the next call.
    if (s->runningAnimations == 0) s->state = STATE_PICK;
    break;
  case STATE_PICK:
    // RIVALBELL_FOUND was already written in STATE_CHECK_USABLE and stands unless the pick comes
    // back empty.
    if (!PickRematchTrainers(s)) *s->result = RIVALBELL_NONE_WANTS;
    s->state = STATE_WAIT_FOR_DOUBLE_EXCLAMATIONS;
    break;
  case STATE_WAIT_FOR_DOUBLE_EXCLAMATIONS:
    if (s->runningAnimations == 0) s->state = STATE_WAIT_FOR_SOUND;
    break;
  case STATE_WAIT_FOR_SOUND:
    if (Sound_IsEffectPlaying((u16)RIVALBELL_SOUND)) break;
    if (s->holdStill) FieldSystem_EndRivalbellTask(s->holdStill);
    s->holdStill = nullptr;
    s->state = STATE_DONE;
    break;
  case STATE_NOT_CHARGED: {
    const u32 left = RIVALBELL_FULL - SystemVars_GetRivalbellBattery(s->vars);
    // The digit count follows the value: 7 is given one digit, 42 two and anything from 100 up
    // three.
    StringTemplate_SetNumber(s->strTemplate, 0, (s32)left, left < 10 ? 1 : left < 100 ? 2 : 3, 1, 1);
    s->state = STATE_DONE;
    break;
  }
  case STATE_NONE_IN_RANGE:
    s->state = STATE_DONE;
    break;
  // STATE_DONE arrives here, one call after the last working state; s must not be touched after
  // the free.
  default:
    Heap_Free(s);
    return TRUE;
  }
  return FALSE;
}

u32 Rivalbell_UpdateStepCount(FieldSystem *fs) {
  VarsFlags *vars = Vars(fs);
  const u16 battery = SystemVars_GetRivalbellBattery(vars);
  // Charging needs the item in the bag and stops at RIVALBELL_FULL. The count of steps since a
  // ring, below, goes on without the item.
  if (Bag_CanRemoveItem(SaveData_GetBag(fs->saveData), (u16)RIVALBELL_ITEM, 1, HEAP_FIELD_MAP) &&
      battery < RIVALBELL_FULL)
    SystemVars_SetRivalbellBattery(vars, (u16)(battery + 1));
  if (!SystemFlag_CheckRivalbellUsed(vars)) return 0;
  const u16 steps = SystemVars_GetRivalbellStepCount(vars);
  if (steps < RIVALBELL_FULL) SystemVars_SetRivalbellStepCount(vars, (u16)(steps + 1));
  // The count is read back after the increase, so the step that brings it to RIVALBELL_FULL also
  // ends the rematches.
  if (SystemVars_GetRivalbellStepCount(vars) == RIVALBELL_FULL) {
    SystemVars_ResetRivalbell(vars);
    EachObject(fs, [](MapObject *o) {
      if (MapObject_GetMovementType(o) == MOVEMENT_TYPE_REMATCH_WAITING)
        MapObject_SetMovementType(o, MOVEMENT_TYPE_REMATCH_RETURN);
      return true;
    });
  }
  return 0;
}

// Returns 0 when the object isn't waiting or has no row. At level 0 the answer is trainerId
// itself.
u16 Rivalbell_GetRematchTrainerID(FieldSystem *fs, MapObject *object, u16 trainerId) {
  if (!object || MapObject_GetMovementType(object) != MOVEMENT_TYPE_REMATCH_WAITING) return 0;
  const RivalbellRematchRow *row = RowOf(trainerId);
  if (!row) return 0;
  return row->trainers[RematchLevel(fs, row)];
}

void Rivalbell_SetMoveCodeForFacingDirection(FieldSystem *fs, MapObject *object) {
  if (!object) return;
  // TRUE is needed because the partner normally still has the waiting movement type, which is
  // about to be replaced.
  MapObject *partner = Rivalbell_GetSecondDoubleBattleTrainer(fs, object, TRUE);
  for (MapObject *o : {object, partner}) {
    if (!o) continue;
    const s32 dir = MapObject_GetFacingDir(o);
    // Directions 0 to 3 map to movement types 14 to 17, so each trainer keeps facing the way it
    // does now. Any other direction leaves the type as it is.
    if (dir >= 0 && dir <= 3) MapObject_SetMovementType(o, FACE_NORTH_TYPE + (u32)dir);
  }
}

// A partner is another active object with the same trainer id but a different script. In the
// callback, true means keep looking and false ends the search with the match.
MapObject *Rivalbell_GetSecondDoubleBattleTrainer(FieldSystem *fs, MapObject *trainer, BOOL includeWaiting) {
  const u32 trainerId = MapObject_GetTrainerID(trainer);
  if (!Script_IsTrainerDoubleBattle((u16)trainerId)) return nullptr;
  MapObject *found = nullptr;
  EachObject(fs, [&](MapObject *o) {
    if (o == trainer || MapObject_GetScript(o) == MapObject_GetScript(trainer) || MapObject_GetTrainerID(o) != trainerId)
      return true;
    if (!includeWaiting && MapObject_GetMovementType(o) == MOVEMENT_TYPE_REMATCH_WAITING) return true;
    found = o;
    return false;
  });
  return found;
}

} // namespace QZ_NS
