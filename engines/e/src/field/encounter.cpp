// The encounter records and the battle-start tasks: each task opens the
// battle with its transition and music, leaves the overworld, runs the
// battle application, writes the results back, counts them and comes back,
// or ends in a blackout when the player lost.
#include "e/encounter.h"

#include <cstring>

#include "e/battle_setup_make.h"
#include "e/blackout.h"
#include "e/catching_show.h"
#include "e/field_bgm.h"
#include "e/field_fade.h"
#include "e/field_system.h"
#include "e/game_stats.h"
#include "e/heap.h"
#include "e/map_change.h"
#include "e/map_events.h"
#include "e/pc_storage.h"
#include "e/save_data.h"
#include "e/script.h"
#include "e/map_object.h"
#include "e/party.h"
#include "e/party_util.h"
#include "e/services.h"
#include "e/system.h"
#include "e/trainer_data.h"
#include "e/voskel.h"
#include "e/wild_roamers.h"

namespace QZ_NS {

namespace {

// The three safari ids are queued by Task_SafariEncounter, while the park one is started by
// Task_OskabelEncounter once its record is gone.
enum : u16 {
  SCRIPT_SAFARI_LAST_BALL_CAUGHT = 8803,
  SCRIPT_SAFARI_ROOM_FULL = 8804,
  SCRIPT_SAFARI_OUT_OF_BALLS = 8805,
  SCRIPT_PARK_BALLS_OUT = 3,
};

// The cast is unchecked, so this fits just the tasks created with an Encounter. Task_WildEncounter
// carries a WildEncounter, whose fields are laid out differently, and does its own cast.
Encounter *Env(TaskManager *task) { return (Encounter *)TaskManager_GetEnvironment(task); }

// Steps 0-2 every battle shares: pause and open, leave, battle. True once
// the battle step has been started.
bool Opening(TaskManager *task, u32 *state, BattleSetup *setup, s32 transition, s32 music, s32 counter) {
  // Each of the three steps calls a task and moves the state on at once, so the caller resumes at
  // the next step when the called task has ended. By step 3 the setup therefore holds the battle's
  // result.
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  switch (*state) {
  case 0:
    MapObjectManager_PauseAllMovement(fs->mapObjectManager);
    // A negative counter means nothing is counted here. Task_StartEncounter passes -1 because the
    // functions that build scripted and trainer battles have already counted them, and a second
    // count would double the statistic.
    if (counter >= 0) GameStats_Inc(Save_GameStats_Get(fs->saveData), (u32)counter);
    CallTask_EncounterEffect(task, transition, music);
    (*state)++;
    return false;
  case 1:
    CallTask_LeaveOverworld(task);
    (*state)++;
    return false;
  case 2:
    CallTask_StartBattle(task, setup);
    (*state)++;
    return false;
  // Steps from 3 up belong to the calling task, which is why the callers' own switches begin at 3.
  default: return true;
  }
}

// True once a task's opening is done, with its encounter, field and state.
bool Opened(TaskManager *task, s32 counter, Encounter **e, FieldSystem **fs, u32 **state) {
  *e = Env(task), *fs = TaskManager_GetFieldSystem(task), *state = TaskManager_GetStatePtr(task);
  // The state here is the task manager's own, so a task that uses this must move it on through the
  // returned pointer and keep no second counter.
  return Opening(task, *state, (*e)->setup, (*e)->transition, (*e)->music, counter);
}

// The creature is read from slot 0 of party 1, the opponent's side. A species whose conversion
// gives 0 scores as SCORE_CAUGHT_OTHER, and one with a number scores as SCORE_CAUGHT_REGIONAL.
void ScoreCatch(GameStats *stats, BattleSetup *setup) {
  const u32 species = GetVrenData(Party_GetVrenByIndex(setup->party[1], 0), BOX_VREN_SPECIES, nullptr);
  GameStats_AddScore(stats, Voskzuv_ConvertToCurrentZuvNo(FALSE, species) == 0 ? SCORE_CAUGHT_OTHER : SCORE_CAUGHT_REGIONAL);
}

} // namespace

// The record takes over the setup: Encounter_Delete frees both. The caller's result is cleared
// now, so it reads 0 until Encounter_GetResult fills it in.
Encounter *Encounter_New(BattleSetup *setup, s32 transition, s32 music, u32 *resultOut) {
  if (resultOut) *resultOut = 0;
  auto *e = (Encounter *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(Encounter));
  *e = Encounter{resultOut, transition, music, setup};
  return e;
}

// This record has its own step counter, started at 0, which Task_WildEncounter uses in place of
// the task manager's state.
WildEncounter *WildEncounter_New(BattleSetup *setup, s32 transition, s32 music, u32 *resultOut) {
  if (resultOut) *resultOut = 0;
  auto *e = (WildEncounter *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(WildEncounter));
  *e = WildEncounter{0, transition, music, resultOut, setup};
  return e;
}

// A record goes with the setup it owns.
void Encounter_Delete(Encounter *e) {
  // The setup is reached through the record, so it has to go before the record is freed.
  BattleSetup_Delete(e->setup);
  Heap_Free(e);
}
void WildEncounter_Delete(WildEncounter *e) {
  BattleSetup_Delete(e->setup);
  Heap_Free(e);
}

namespace {
// The task and its record for a wild battle's setup.
void ChooseWildTask(BattleSetup *setup, TaskFunc *func, void **env) {
  const s32 transition = (s32)BattleSetup_GetWildTransitionEffect(setup);
  const s32 music = (s32)BattleSetup_GetWildBattleMusic(setup);
  // The function and the record type must stay paired: the safari and contest tasks read an
  // Encounter, the plain wild task a WildEncounter. Safari is tested first, so a setup with both
  // flags runs as a safari battle.
  if (setup->battleType & BATTLE_TYPE_SAFARI) {
    *func = Task_SafariEncounter, *env = Encounter_New(setup, transition, music, nullptr);
  } else if (setup->battleType & BATTLE_TYPE_BUG_CONTEST) {
    *func = Task_BugContestEncounter, *env = Encounter_New(setup, transition, music, nullptr);
  } else {
    *func = Task_WildEncounter, *env = WildEncounter_New(setup, transition, music, nullptr);
  }
}
} // namespace

// Creates a fresh task on the field system, for a battle that no running task asked for.
void FieldSystem_StartWildBattleTask(FieldSystem *fs, BattleSetup *setup) {
  TaskFunc func = nullptr;
  void *env = nullptr;
  ChooseWildTask(setup, &func, &env);
  FieldSystem_CreateTask(fs, func, env);
}

// Puts the battle in the place of the running task instead of calling it, so that task does not
// resume after the battle.
void FieldSystem_StartForcedWildBattle(FieldSystem *, TaskManager *task, BattleSetup *setup) {
  TaskFunc func = nullptr;
  void *env = nullptr;
  ChooseWildTask(setup, &func, &env);
  TaskManager_Jump(task, func, env);
}

// The task is fixed here rather than chosen from the battle type, so ChooseWildTask has no case
// for this battle.
void FieldSystem_StartOskabelBattle(FieldSystem *fs, BattleSetup *setup) {
  FieldSystem_CreateTask(fs, Task_OskabelEncounter,
                         Encounter_New(setup, (s32)BattleSetup_GetWildTransitionEffect(setup),
                                       (s32)BattleSetup_GetWildBattleMusic(setup), nullptr));
}

namespace {
// A scripted wild battle's setup: one creature of the species and level for
// battler 1, counted; the special flags the caller's.
void StartScriptedWild(TaskManager *task, u32 species, u32 level, u32 extra, u32 special, bool fateful,
                       u32 *resultOut) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  BattleSetup *setup = BattleSetup_New(HEAP_FIELD, BATTLE_TYPE_WILD);
  BattleSetup_InitFromFieldSystem(setup, fs);
  // The creature is put into a setup that already holds the field's data, and the lines below rely
  // on it being in slot 0 of party 1.
  FieldSystem_GenerateSingleWildVoskel(fs, species, level, extra, setup);
  if (fateful) {
    // SetVrenData takes its value through a pointer, hence the local.
    const u32 on = 1;
    SetVrenData(Party_GetVrenByIndex(setup->party[1], 0), VREN_FATEFUL, &on);
  }
  // The flag is added with OR so that special flags already in the setup survive.
  setup->battleSpecial |= special;
  // Counted here because Task_StartEncounter, which runs this battle, counts nothing.
  GameStats_Inc(Save_GameStats_Get(fs->saveData), GAME_STAT_WILD_BATTLES);
  CallTask_StartEncounter(task, setup, (s32)BattleSetup_GetWildTransitionEffect(setup),
                          (s32)BattleSetup_GetWildBattleMusic(setup), resultOut);
}
} // namespace

void SetupAndStartWildBattle(TaskManager *task, u32 species, u32 level, u32 *resultOut, BOOL scripted, u32 extra) {
  StartScriptedWild(task, species, level, extra, scripted ? (u32)BATTLE_SPECIAL_SCRIPTED_WILD : 0u, false, resultOut);
}

void SetupAndStartFatefulWildBattle(TaskManager *task, u32 species, u32 level, u32 *resultOut, BOOL scripted) {
  StartScriptedWild(task, species, level, 0, scripted ? (u32)BATTLE_SPECIAL_SCRIPTED_WILD : 0u, true, resultOut);
}

// With no result pointer, the outcome reaches scripts just through the battle result variable that
// Encounter_GetResult writes.
void SetupAndStartFirstBattle(TaskManager *task, u32 species, u32 level) {
  StartScriptedWild(task, species, level, 0, BATTLE_SPECIAL_FIRST_BATTLE, false, nullptr);
}

// Calls its task directly, past CallTask_StartEncounter, because Task_TutorialBattle has its own
// steps and reads no result.
void SetupAndStartTutorialBattle(TaskManager *task) {
  BattleSetup *setup = BattleSetup_New_Tutorial(HEAP_FIELD, TaskManager_GetFieldSystem(task));
  TaskManager_Call(task, Task_TutorialBattle,
                   Encounter_New(setup, (s32)BattleSetup_GetWildTransitionEffect(setup),
                                 (s32)BattleSetup_GetWildBattleMusic(setup), nullptr));
}

void SetupAndStartTrainerBattle(TaskManager *task, u32 opponent1, u32 opponent2, u32 partner, BOOL cannotLose,
                                BOOL companionOut, u32 heapId, u32 *resultOut) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  u32 type;
  // The branches are tried in order. Opponents 5 and 7 take this one, 5 and 5 give a double
  // battle, and 5 and 0 fall through to a single battle. Only that last case looks at cannotLose.
  if (opponent2 != 0 && opponent2 != opponent1) type = partner ? 0x4B : 0x13;
  else if (opponent1 == opponent2) type = BATTLE_TYPE_TRAINER | BATTLE_TYPE_DOUBLE;
  else if (cannotLose) type = BATTLE_TYPE_TRAINER | BATTLE_TYPE_CANNOT_LOSE;
  else type = BATTLE_TYPE_TRAINER;
  BattleSetup *setup = BattleSetup_New(HEAP_FIELD, type);
  BattleSetup_InitFromFieldSystem(setup, fs);
  // Opponents sit in the odd slots and the partner in slot 2. They must be in place before
  // EnemyTrainerSet_Init, which is handed the setup to work from.
  setup->trainerId[1] = opponent1;
  setup->trainerId[3] = opponent2;
  setup->trainerId[2] = partner;
  EnemyTrainerSet_Init(setup, fs->saveData, heapId);
  GameStats_Inc(Save_GameStats_Get(fs->saveData), GAME_STAT_TRAINER_BATTLES);
  if (companionOut) {
    // The slot cleared depends on the type: 2 in a multi battle, 1 in a single one. A double
    // battle without the multi flag keeps its slots as they are.
    if (type & BATTLE_TYPE_MULTI) setup->companionSlot[2] = 0;
    else if (!(type & BATTLE_TYPE_DOUBLE)) setup->companionSlot[1] = 0;
  }
  // Despite their names, the two getters choose the transition and music for trainer battles here
  // as well.
  CallTask_StartEncounter(task, setup, (s32)BattleSetup_GetWildTransitionEffect(setup),
                          (s32)BattleSetup_GetWildBattleMusic(setup), resultOut);
}

// From here on the setup belongs to the new record, and Task_StartEncounter frees it at its end,
// so a caller must not touch it after the battle and should take the outcome through resultOut.
void CallTask_StartEncounter(TaskManager *task, BattleSetup *setup, s32 transition, s32 music, u32 *resultOut) {
  TaskManager_Call(task, Task_StartEncounter, Encounter_New(setup, transition, music, resultOut));
}

// The environment is the bare setup, not a record. Task_StartBattle does not free it, since the
// calling task still needs the result inside.
void CallTask_StartBattle(TaskManager *task, BattleSetup *setup) { TaskManager_Call(task, Task_StartBattle, setup); }

// The result goes out three ways: through the caller's pointer if there is one, into the script
// variable if the save has it, and as the returned win or loss. Call it before the record is
// deleted.
BOOL Encounter_GetResult(Encounter *e, FieldSystem *fs) {
  const u32 result = e->setup->result;
  if (e->resultOut) *e->resultOut = result;
  if (u16 *var = Save_VarsFlags_GetVarAddr(Save_VarsFlags_Get(fs->saveData), VAR_BATTLE_RESULT)) *var = (u16)result;
  return IsBattleResultWin(result);
}

void Encounter_WriteBackToSave(BattleSetup *setup, FieldSystem *fs) {
  if (!(setup->battleType & BATTLE_TYPE_NO_WRITE_BACK)) BattleSetup_WriteBackToSave(setup, fs);
}

void Encounter_UpdateGameStats(FieldSystem *fs, BattleSetup *setup) {
  const u32 type = setup->battleType, result = setup->result;
  // Link and facility battles leave the scores untouched, whatever their result.
  if (type & (BATTLE_TYPE_LINK | BATTLE_TYPE_FACILITY)) return;
  GameStats *stats = Save_GameStats_Get(fs->saveData);
  // These compare the whole type, not single bits, so a wild type with any further flag skips this
  // block and is judged by the masks below.
  if (type == BATTLE_TYPE_WILD || type == 0x4A || type == BATTLE_TYPE_ROAMER) {
    if (result == BATTLE_RESULT_WON) GameStats_AddScore(stats, SCORE_WILD_WON);
    else if (result == BATTLE_RESULT_CAUGHT) ScoreCatch(stats, setup);
    return;
  }
  // The masks let combined types through: a trainer battle with the double flag still scores. A
  // trainer loss scores nothing.
  if ((type & (BATTLE_TYPE_TRAINER | BATTLE_TYPE_TAG)) && result == BATTLE_RESULT_WON) GameStats_AddScore(stats, SCORE_TRAINER_WON);
  if ((type & (BATTLE_TYPE_SAFARI | BATTLE_TYPE_OSKABEL)) && result == BATTLE_RESULT_CAUGHT) ScoreCatch(stats, setup);
}

BOOL Task_StartBattle(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  u32 *state = TaskManager_GetStatePtr(task);
  switch (*state) {
  case 0:
    Battle_LaunchApp(fs, (BattleSetup *)TaskManager_GetEnvironment(task));
    Field_SetEnvironmentSoundState_None_Unk2();
    (*state)++;
    return FALSE;
  // Polled until the battle application has stopped; TRUE then hands control back to the task that
  // called this one.
  default: return !FieldSystem_ApplicationIsRunning(fs);
  }
}

BOOL Task_StartEncounter(TaskManager *task) {
  Encounter *e;
  FieldSystem *fs;
  u32 *state;
  if (!Opened(task, -1, &e, &fs, &state)) return FALSE;
  switch (*state) {
  case 3:
    // The write-back comes first so that the healing below works on the save as the battle left
    // it.
    Encounter_WriteBackToSave(e->setup, fs);
    // Both counters restart whatever the result, because this stands ahead of the loss check.
    fs->encounterStepCount = fs->turnCounter = 0;
    if (!Encounter_GetResult(e, fs)) {
      if (!(e->setup->battleType & BATTLE_TYPE_CANNOT_LOSE)) {
        // The calling script runs the blackout, the overworld still left.
        Encounter_Delete(e);
        return TRUE;
      }
      // A loss in a battle that can't be lost is healed and then goes on like a win.
      // Encounter_UpdateGameStats adds nothing for it, as it scores just wins and catches.
      HealParty(SaveArray_Party_Get(fs->saveData));
    }
    Encounter_UpdateGameStats(fs, e->setup);
    CallTask_RestoreOverworld(task);
    (*state)++;
    return FALSE;
  case 4:
    // Movement is released before the fade is called, so the objects are already free to move
    // while the picture comes back.
    MapObjectManager_UnpauseAllMovement(fs->mapObjectManager);
    CallTask_FadeFromBlack(task);
    (*state)++;
    return FALSE;
  default: Encounter_Delete(e); return TRUE;
  }
}

BOOL Task_WildEncounter(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *e = (WildEncounter *)TaskManager_GetEnvironment(task);
  // Passes the record's own counter, so every later step must move e->state and not the task's
  // state.
  if (!Opening(task, &e->state, e->setup, e->transition, e->music, GAME_STAT_WILD_BATTLES)) return FALSE;
  switch (e->state) {
  case 3:
    Encounter_WriteBackToSave(e->setup, fs);
    if (!IsBattleResultWin(e->setup->result)) {
      WildEncounter_Delete(e);
      // The blackout replaces this task and gets no environment, so the record must be freed
      // before the jump. FALSE keeps the task alive to run it.
      TaskManager_Jump(task, Task_Blackout, nullptr);
      return FALSE;
    }
    Encounter_UpdateGameStats(fs, e->setup);
    CallTask_RestoreOverworld(task);
    e->state++;
    return FALSE;
  case 4:
    // Needs the battle's setup, so it has to run before the last step deletes the record.
    ov02_BattleExit_HandleRoamerAction(fs, e->setup);
    CallTask_FadeFromBlack(task);
    e->state++;
    return FALSE;
  default:
    // Here the objects stay paused until the fade has ended, unlike in Task_StartEncounter.
    MapObjectManager_UnpauseAllMovement(fs->mapObjectManager);
    WildEncounter_Delete(e);
    return TRUE;
  }
}

// The tutorial's battle is shown, not played for keeps: nothing of it is
// written back or counted.
BOOL Task_TutorialBattle(TaskManager *task) {
  Encounter *e;
  FieldSystem *fs;
  u32 *state;
  if (!Opened(task, -1, &e, &fs, &state)) return FALSE;
  switch (*state) {
  // Nothing is done with the result; the shared increment below simply moves on to step 4.
  case 3: break;
  case 4: CallTask_RestoreOverworld(task); break;
  case 5:
    MapObjectManager_UnpauseAllMovement(fs->mapObjectManager);
    CallTask_FadeFromBlack(task);
    break;
  default: Encounter_Delete(e); return TRUE;
  }
  (*state)++;
  return FALSE;
}

// A safari battle ends the game in the zone once the last ball is thrown
// without a catch: the player is taken out through the dynamic warp.
BOOL Task_SafariEncounter(TaskManager *task) {
  Encounter *e;
  FieldSystem *fs;
  u32 *state;
  if (!Opened(task, GAME_STAT_WILD_BATTLES, &e, &fs, &state)) return FALSE;
  // Worked out afresh on each call from the setup, which lives until the last step, so step 7
  // still sees how the battle ended.
  const bool caught = e->setup->result == BATTLE_RESULT_CAUGHT, ballsLeft = e->setup->ballCount != 0;
  switch (*state) {
  case 3:
    Encounter_WriteBackToSave(e->setup, fs);
    Encounter_UpdateGameStats(fs, e->setup);
    // With a ball left or a catch the steps run 3, 5, 6, 7. A last ball that missed runs 3, 4, 5,
    // 6, 7, adding the warp and the script before the overworld returns.
    if (ballsLeft || caught) {
      *state = 5;
      return FALSE;
    }
    CallTask_MapChange(task, LocalFieldData_GetDynamicWarp(Save_LocalFieldData_Get(fs->saveData)));
    break;
  case 4: QueueScript(task, SCRIPT_SAFARI_OUT_OF_BALLS, nullptr, nullptr); break;
  case 5: CallTask_RestoreOverworld(task); break;
  case 6:
    MapObjectManager_UnpauseAllMovement(fs->mapObjectManager);
    CallTask_FadeFromBlack(task);
    break;
  case 7:
    if (ballsLeft) {
      // The script runs only when both the boxes and the party are full, so that no further catch
      // could be stored.
      if (PCStorage_FindFirstBoxWithEmptySlot((PCStorage *)SaveArray_PCStorage_Get(fs->saveData)) == PC_NO_BOX &&
          Party_GetCount(SaveArray_Party_Get(fs->saveData)) == PARTY_MAX)
        QueueScript(task, SCRIPT_SAFARI_ROOM_FULL, nullptr, nullptr);
    } else if (caught) {
      // A missed last ball queues nothing here, as step 4 has already run its script.
      QueueScript(task, SCRIPT_SAFARI_LAST_BALL_CAUGHT, nullptr, nullptr);
    }
    break;
  default: Encounter_Delete(e); return TRUE;
  }
  (*state)++;
  return FALSE;
}

// A migration park battle counts toward the catching show; the show is
// over once its last park ball is thrown.
BOOL Task_OskabelEncounter(TaskManager *task) {
  Encounter *e;
  FieldSystem *fs;
  u32 *state;
  if (!Opened(task, GAME_STAT_WILD_BATTLES, &e, &fs, &state)) return FALSE;
  switch (*state) {
  case 3:
    Encounter_WriteBackToSave(e->setup, fs);
    // Reads the battle's setup, so it must come before the record is deleted.
    FieldSystem_UpdateCatchingShowResult(fs, e->setup);
    Encounter_UpdateGameStats(fs, e->setup);
    break;
  case 4: CallTask_RestoreOverworld(task); break;
  case 5:
    MapObjectManager_UnpauseAllMovement(fs->mapObjectManager);
    CallTask_FadeFromBlack(task);
    break;
  default: {
    // The count comes from the field system and not the setup, so it can still be used after the
    // record is deleted. With balls left, TRUE ends the task; with none, FALSE keeps it going for
    // the script just started.
    const BOOL ballsLeft = FieldSystem_GetParkBallCount(fs) != 0;
    Encounter_Delete(e);
    if (!ballsLeft) StartScriptFromMenu(task, SCRIPT_PARK_BALLS_OUT, nullptr);
    return ballsLeft;
  }
  }
  (*state)++;
  return FALSE;
}

} // namespace QZ_NS
