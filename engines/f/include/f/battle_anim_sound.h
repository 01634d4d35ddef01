// The animation script's sounds: pans turned for the sides that act, and
// the sounds that change over time run as counted sound tasks.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleAnimSystem;
struct SysTask;

struct BattleAnimSoundContext {
  u8 kind;
  u8 interval;
  u8 counter;
  s32 startPan;
  s32 endPan;
  s32 panStep;
  s32 pan;
  u8 repeatCount;
  u16 sound;
  BattleAnimSystem *system;
  // The port's: its task, and the next of the system's timed sounds.
  SysTask *task;
  BattleAnimSoundContext *next;
};

// A script's pan is written for the player's creature attacking the enemy.
s8 BattleAnimSound_CorrectPanDirection(BattleAnimSystem *system, s8 pan);
// The step's size, signed to lead from `startPan` to `endPan` (0 when equal).
s8 BattleAnimSound_CorrectStepDirection(s8 startPan, s8 endPan, s8 step);
BattleAnimSoundContext *BattleAnimSystem_CreateSoundContext(BattleAnimSystem *system);
void BattleAnimSystem_StartSoundTaskInternal(BattleAnimSystem *system, BattleAnimSoundContext *context);
void BattleAnimSound_Task(SysTask *task, void *context);
// Ends every timed sound still running, uncounting each.
void BattleAnimSystem_StopSoundTasks(BattleAnimSystem *system);

}  // namespace QZ_NS
