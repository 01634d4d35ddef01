// The battles the field starts: the encounter records that own a battle
// setup, the starters, and the field tasks that open the battle, run it,
// write its results back and return to the overworld.
#pragma once
#include "base/qz_types.h"

#include "e/battle_setup.h"
#include "e/field_task.h"

namespace QZ_NS {

// Declares how a battle started from the field is handed over: a record carries the setup,
// transition, music and a pointer for the outcome, while the task functions receive only their
// TaskManager. The SetupAndStart and CallTask calls work from a task that already exists.
// Write-back and statistics still read the setup once the battle is over, so it has to outlive the
// battle itself.
struct FieldSystem;

struct Encounter {
  u32 *resultOut;
  s32 transition;
  s32 music;
  BattleSetup *setup;
};

// Begins with a state word and keeps resultOut after music, so its layout differs from Encounter's
// and a pointer to one can't stand in for the other.
struct WildEncounter {
  u32 state;
  s32 transition;
  s32 music;
  u32 *resultOut;
  BattleSetup *setup;
};

// The value 9 is both a statistic and a score here, and these unscoped constants convert silently,
// so the compiler won't catch a mix-up.
enum : u32 {
  GAME_STAT_WILD_BATTLES = 8,
  GAME_STAT_TRAINER_BATTLES = 9,
  SCORE_WILD_WON = 9,
  SCORE_CAUGHT_REGIONAL = 10,
  SCORE_CAUGHT_OTHER = 11,
  SCORE_TRAINER_WON = 12,
  VAR_BATTLE_RESULT = 0x4013,
};

// Transition and music are both s32, so swapping them still compiles.
Encounter *Encounter_New(BattleSetup *setup, s32 transition, s32 music, u32 *resultOut);
void Encounter_Delete(Encounter *encounter);
WildEncounter *WildEncounter_New(BattleSetup *setup, s32 transition, s32 music, u32 *resultOut);
void WildEncounter_Delete(WildEncounter *encounter);

void FieldSystem_StartWildBattleTask(FieldSystem *fs, BattleSetup *setup);
void FieldSystem_StartForcedWildBattle(FieldSystem *fs, TaskManager *task, BattleSetup *setup);
void FieldSystem_StartOskabelBattle(FieldSystem *fs, BattleSetup *setup);
void SetupAndStartTrainerBattle(TaskManager *task, u32 opponent1, u32 opponent2, u32 partner, BOOL cannotLose,
                                BOOL companionOut, u32 heapId, u32 *resultOut);
void SetupAndStartWildBattle(TaskManager *task, u32 species, u32 level, u32 *resultOut, BOOL scripted, u32 extra);
void SetupAndStartFatefulWildBattle(TaskManager *task, u32 species, u32 level, u32 *resultOut, BOOL scripted);
void SetupAndStartFirstBattle(TaskManager *task, u32 species, u32 level);
void SetupAndStartTutorialBattle(TaskManager *task);
void CallTask_StartEncounter(TaskManager *task, BattleSetup *setup, s32 transition, s32 music, u32 *resultOut);
void CallTask_StartBattle(TaskManager *task, BattleSetup *setup);
BOOL Encounter_GetResult(Encounter *encounter, FieldSystem *fs);
void Encounter_WriteBackToSave(BattleSetup *setup, FieldSystem *fs);
void Encounter_UpdateGameStats(FieldSystem *fs, BattleSetup *setup);

BOOL Task_StartBattle(TaskManager *task);
BOOL Task_StartEncounter(TaskManager *task);
BOOL Task_WildEncounter(TaskManager *task);
BOOL Task_TutorialBattle(TaskManager *task);
BOOL Task_SafariEncounter(TaskManager *task);
BOOL Task_OskabelEncounter(TaskManager *task);

} // namespace QZ_NS
