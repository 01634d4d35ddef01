// Field tasks a script calls to run an application and write its result
// back once the application has ended: the naming screen, whose name goes
// to the player, a party creature, the record-mixing group or the tablet;
// and a slot machine visit, whose coins and streak go to the save.
#include "f/field_app_tasks.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/field_system.h"
#include "f/field_task.h"
#include "f/field_transition.h"
#include "f/heap.h"
#include "f/game_records.h"
#include "f/intro.h"
#include "f/math_util.h"
#include "f/misc_save_block.h"
#include "f/party.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/small_save_blocks.h"
#include "f/rtc.h"
#include "f/services.h"
#include "f/string.h"
#include "f/system_flags.h"
#include "f/tv_segment.h"
#include "f/vars_flags.h"
#include "f/voskel.h"

namespace QZ_NS {

QZ_MACHDATA u32 sSlotMachineSettings[SLOT_MACHINES];
QZ_ASSET(QZ_GAME_CODE, "field_app_tasks_sSlotMachineSettings", sSlotMachineSettings, "u32")

namespace {

constexpr u32 TRAINER_SCORE_SLOT_MACHINE = 5;

constexpr u32 PREVIOUS_NAME_LENGTH = 12;

Voskel *PartyCreature(FieldSystem *fs, s32 slot) {
  return Party_GetVoskelBySlotIndex(SaveData_GetParty(fs->saveData), (u32)slot);
}

void NamingScreen_ApplyName(FieldSystem *fs, const NamingTask *t) {
  const NamingScreenArgs *args = t->args;
  switch (args->kind) {
  case NAMING_KIND_PLAYER:
    TrainerInfo_SetName((TrainerInfo *)SaveData_GetTrainerInfo(fs->saveData), args->rawName);
    break;
  case NAMING_KIND_NICKNAME:
    if (Voskel *v = PartyCreature(fs, t->slot)) Voskel_SetValue(v, VOSKEL_VALUE_NICKNAME_AND_FLAG, args->rawName);
    break;
  case NAMING_KIND_GROUP:
    String_ToChars(args->text, SaveData_GetRecordMixedRNG(fs->saveData)->entries[0].groupName, GROUP_NAME_LENGTH);
    break;
  case NAMING_KIND_TABLET:
    MiscSaveBlock_SetTabletName((MiscSaveBlock *)SaveData_MiscSaveBlock(fs->saveData), args->text);
    break;
  default: break;
  }
}

}  // namespace

void FieldTask_StartNamingScreen(FieldTask *task, u32 kind, u32 value, u32 maxLength, s32 slot, const u16 *name,
                                 u16 *result) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  NamingTask *t = (NamingTask *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(NamingTask));
  std::memset(t, 0, sizeof *t);
  t->slot = slot;
  t->result = result;
  t->args = NamingScreenArgs_Init(HEAP_FIELD, kind, value, maxLength, (Options *)SaveData_GetOptions(fs->saveData));
  t->previous = String_Init(PREVIOUS_NAME_LENGTH, HEAP_FIELD);
  if (kind == NAMING_KIND_NICKNAME) {
    if (Voskel *v = PartyCreature(fs, slot)) {
      t->args->gender = Voskel_GetValue(v, VOSKEL_VALUE_GENDER, nullptr);
      t->args->form = Voskel_GetValue(v, VOSKEL_VALUE_FORM, nullptr);
    }
    if (name) String_CopyChars(t->previous, name);
  } else if (kind == NAMING_KIND_GROUP) {
    if (name) String_CopyChars(t->previous, name);
  } else if (name) {
    String_CopyChars(t->args->text, name);
  }
  FieldTask_InitCall(task, FieldTask_NamingScreen, t);
}

BOOL FieldTask_NamingScreen(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  NamingTask *t = (NamingTask *)FieldTask_GetEnv(task);
  switch (t->state) {
  case 0: FieldTransition_FinishMap(task); break;
  case 1: FieldTask_RunApplication(task, &gNamingScreenAppTemplate, t->args); break;
  case 2: FieldTransition_StartMap(task); break;
  default: {
    NamingScreenArgs *args = t->args;
    if (args->kind == NAMING_KIND_NICKNAME && String_Compare(args->text, t->previous) == 0)
      args->result = NAMING_RESULT_UNCHANGED;
    if (args->kind == NAMING_KIND_GROUP &&
        RecordMixedRNG_DoesCollectionContainGroup(SaveData_GetRecordMixedRNG(fs->saveData), args->rawName))
      args->result = NAMING_RESULT_GROUP_KNOWN;
    if (args->result == NAMING_RESULT_APPLIED) NamingScreen_ApplyName(fs, t);
    if (t->result) *t->result = (u16)args->result;
    NamingScreenArgs_Free(args);
    String_Free(t->previous);
    Heap_Free(t);
    return TRUE;
  }
  }
  t->state++;
  return FALSE;
}

u32 SlotMachine_GetMachineSetting(SaveData *save, u32 machine) {
  u32 settings[SLOT_MACHINES];
  std::memcpy(settings, sSlotMachineSettings, sizeof settings);
  const u32 seed = LCRNG_GetSeed();
  LCRNG_SetSeed(RecordMixedRNG_GetRand(SaveData_GetRecordMixedRNG(save)));
  for (u32 i = 0; i < SLOT_MACHINES; i++) {
    for (u32 n = 0; n < SLOT_MACHINES - 1 - i; n++) {
      const u32 k = LCRNG_Next() % SLOT_MACHINES;
      const u32 swap = settings[i];
      settings[i] = settings[k];
      settings[k] = swap;
    }
  }
  LCRNG_SetSeed(seed);
  if (machine >= SLOT_MACHINES) {
    ErrorHandling_AssertFail();
    machine = 0;
  }
  return settings[machine];
}

void FieldTask_PlaySlotMachine(FieldTask *task, u32 machine) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  SlotMachineVisit *v = (SlotMachineVisit *)Heap_Alloc(HEAP_FIELD, sizeof(SlotMachineVisit));
  std::memset(v, 0, sizeof *v);
  v->coins = Coins_GetValue(SaveData_GetCoins(fs->saveData));
  v->startedAt = GetTimestamp();
  v->args.coins = &v->coins;
  v->args.records = SaveData_GetGameRecords(fs->saveData);
  v->args.bestStreak = 0;
  v->args.frameStyle = Options_Frame((const Options *)SaveData_GetOptions(fs->saveData));
  v->args.setting = SlotMachine_GetMachineSetting(fs->saveData, machine);
  GameRecords_IncrementTrainerScore(v->args.records, TRAINER_SCORE_SLOT_MACHINE);
  FieldTask_InitCall(task, FieldTask_SlotMachine, v);
}

BOOL FieldTask_SlotMachine(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  SlotMachineVisit *v = (SlotMachineVisit *)FieldTask_GetEnv(task);
  u32 *state = FieldTask_GetState(task);
  if (*state == 0) {
    FieldSystem_StartSlotMachine(fs, &v->args);
    (*state)++;
    return FALSE;
  }
  if (FieldSystem_IsRunningApplication(fs)) return FALSE;
  u16 *coins = SaveData_GetCoins(fs->saveData);
  TVSegment_Save_RecordsSlotGameMaster(fs, Coins_GetValue(coins), v->coins,
                                       (u32)(TimeElapsed(v->startedAt, GetTimestamp()) / 60));
  Coins_SetValue(coins, v->coins);
  VarsFlags *vars = SaveData_GetVarsFlags(fs->saveData);
  if (SystemVars_GetConsecutiveBonusRoundWins(vars) < v->args.bestStreak)
    SystemVars_SetConsecutiveBonusRoundWins(vars, (u16)v->args.bestStreak);
  Heap_Free(v);
  return TRUE;
}

}  // namespace QZ_NS
