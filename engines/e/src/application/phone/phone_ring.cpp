// The phone's ring manager the field system keeps: whether the phone rings
// and since when, the pending call, the minutes towards the next call and
// the ringing sound.
#include <cstring>

#include "e/field_system.h"
#include "e/heap.h"
#include "e/phone_call.h"
#include "e/sound_effects.h"
#include "e/sys_task.h"
#include "e/voskgear_save.h"

namespace QZ_NS {

namespace {

enum : u32 {
  CALL_THRESHOLD = 10,
  RING_LIMIT_SECONDS = 30,
  RANDOM_CALL_CHANCE = 50,
  RING_PERIOD = 30,
  RING_RETRY = 15,
  LONG_AWAY_MINUTES = 10,
};

// Works with or without a running task. The pointer is cleared so that a second stop doesn't
// destroy the task again.
void StopRingTask(GearPhoneRingManager *m) {
  if (m->ringTask) SysTask_Destroy(m->ringTask);
  m->ringTask = nullptr;
  m->ringFrames = 0;
  m->flags &= (u8)~PHONE_RING_TASK;
}

// Puts the ring and the pending call back to idle. The threshold, the ring limit, the save
// pointers and PHONE_FIRST_ADVANCE_SEEN stay as they are.
void Reset(GearPhoneRingManager *m) {
  StopRingTask(m);
  m->minuteCounter = 0;
  m->ringStart = 0;
  m->flags &= (u8)~(PHONE_RINGING | PHONE_RING_BIT1 | PHONE_RING_TASK);
  m->caller = PHONE_NO_CALLER;
  m->callType = 0;
  m->callParameter = 0;
  m->triggerIndex = 0;
  std::memset(m->callerEntry, 0, sizeof m->callerEntry);
  m->callerEntry[0] = PHONE_NO_CALLER;
  m->randomCallChance = RANDOM_CALL_CHANCE;
}

// Rings every 30 frames, or 15 frames after a ring still sounding.
void RingTask(SysTask *, void *data) {
  auto *m = static_cast<GearPhoneRingManager *>(data);
  // The value before the increment is tested, so the sound is tried on frame 0 of each round. If
  // it still sounds, the counter jumps to 15 and only frames 15 to 29 pass before the next try.
  const u8 frame = m->ringFrames++;
  if (frame == 0) {
    if (!IsSEPlaying(PHONE_RING_SE)) PlaySE_SetPitch(PHONE_RING_SE, 0);
    else m->ringFrames = RING_RETRY;
  }
  if (m->ringFrames >= RING_PERIOD) m->ringFrames = 0;
}

} // namespace

GearPhoneRingManager *GearPhoneRingManager_New(u32 heapId, FieldSystem *fs) {
  auto *m = static_cast<GearPhoneRingManager *>(Heap_Alloc(heapId, sizeof(GearPhoneRingManager)));
  if (!m) return nullptr;
  // Must come before Reset, which reads ringTask and would otherwise destroy a task from leftover
  // memory.
  std::memset(m, 0, sizeof *m);
  m->fieldSystem = fs;
  m->saveData = fs ? fs->saveData : nullptr;
  m->gear = m->saveData ? SaveData_Voskgear_Get(m->saveData) : nullptr;
  m->callState = m->saveData ? SaveData_GetPhoneCallPersistentState(m->saveData) : nullptr;
  Reset(m);
  m->callThreshold = CALL_THRESHOLD;
  m->ringLimitSeconds = RING_LIMIT_SECONDS;
  return m;
}

void GearPhoneRingManager_Delete(GearPhoneRingManager *manager) {
  if (!manager) return;
  // The task holds the manager as its data, so it has to end before the memory is freed.
  StopRingTask(manager);
  std::memset(manager, 0, sizeof *manager);
  Heap_Free(manager);
}

// Only marks the phone as ringing. The start time is filled in by the next HandleTimeAdvance, and
// the sound needs GearPhone_ToggleRinging.
void GearPhoneRingManager_StartRinging(GearPhoneRingManager *manager) {
  if (!manager) return;
  manager->flags |= PHONE_RINGING;
  manager->ringStart = 0;
}

BOOL GearPhoneRingManager_IsRinging(const GearPhoneRingManager *manager) {
  return manager && (manager->flags & PHONE_RINGING) ? TRUE : FALSE;
}

// The full reset also drops the minutes counted so far and the pending caller.
void GearPhoneRingManager_ResetIfActive(GearPhoneRingManager *manager) {
  if (GearPhoneRingManager_IsRinging(manager)) Reset(manager);
}

void GearPhone_ToggleRinging(GearPhoneRingManager *manager, BOOL on) {
  if (!manager) return;
  if (!on) {
    StopRingTask(manager);
    return;
  }
  // A repeated switch-on keeps the running task and its rhythm, and doesn't create a second one.
  if (manager->flags & PHONE_RING_TASK) return;
  manager->ringFrames = 0;
  manager->ringTask = SysTask_CreateOnMainQueue(RingTask, manager, (u32)-1);
  // If no task could be created the flag stays clear, so a later call tries again.
  if (manager->ringTask) manager->flags |= PHONE_RING_TASK;
}

void GearPhoneRingManager_HandleTimeAdvance(GearPhoneRingManager *manager, s64 seconds) {
  if (!GearPhoneRingManager_IsRinging(manager)) return;
  // A start of 0 means that the ring isn't timed yet, so the first advance only records the time.
  if (manager->ringStart == 0) {
    manager->ringStart = (u64)seconds;
    return;
  }
  // A clock put back stops the ring at once.
  const s32 d = (s32)((u64)seconds - manager->ringStart);
  // With the limit of 30 and a start at 1000, the ring lasts through 1030 and is reset at 1031.
  // Whatever the limit, 60 seconds end it.
  if (d < 0 || d > (s32)manager->ringLimitSeconds || d >= 60) Reset(manager);
}

void sub_02092E34(GearPhoneRingManager *manager, s32 minutes) {
  if (!manager) return;
  // The first advance after the start-up may be a long time away: it
  // counts nothing then.
  if (!(manager->flags & PHONE_FIRST_ADVANCE_SEEN)) {
    // Set before the length is tested, so just one advance can be dropped: a first one of 10
    // minutes or more is ignored, while a later one of 500 counts in full.
    manager->flags |= PHONE_FIRST_ADVANCE_SEEN;
    if (minutes >= (s32)LONG_AWAY_MINUTES) return;
  }
  manager->minuteCounter += minutes;
}

void sub_02092E14(GearPhoneRingManager *manager, u32 trigger, BOOL ringSoon) {
  if (!manager || !manager->callState) return;
  PhoneCallPersistentState_SetCallTriggerFlag(manager->callState, trigger);
  // With the threshold of 10 the counter is raised to 9, one minute short of it. A counter already
  // at 9 or more is never lowered.
  if (ringSoon && manager->minuteCounter < manager->callThreshold - 1) manager->minuteCounter = manager->callThreshold - 1;
}

GearPhoneRingManager *FieldSystem_GetGearPhoneRingManager(FieldSystem *fs) { return fs ? fs->phoneRingManager : nullptr; }

} // namespace QZ_NS
