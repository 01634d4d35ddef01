// The tower dungeon's zone plug-in: the run's saved state (floor, room,
// defeated trainers, flags, progress, starting money), the dungeon's layout
// queries and its room, floor, door, machine, lift and battle events.
#include "host/asset.h"
#include "base/machine_mem.h"

#include <algorithm>

#include "m2/btl_inst.h"
#include "m2/edition.h"
#include "m2/field_actor.h"
#include "m2/field_script.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/infinity_dungeon.h"
#include "m2/key_data_save.h"
#include "m2/random.h"
#include "m2/scr_plugin.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/script_work.h"
#include "m2/trainer_card.h"
#include "m2/vm.h"
#include "m2/wordset.h"

namespace QZ_NS {

namespace {

// Gives tower scripts access to the run kept in KeyDataSave and to the InfinityDungeon layout held
// by the current field. Query commands store a number in a script variable, setters write to the
// save, and the event commands start a room, floor, door, machine, lift or battle event and make
// the script wait. A trainer is addressed by its floor within the area and its place on that
// floor, the place coming from its actor id. StartRun has to come before the money commands, since
// they compare the player's cash with the amount it recorded. The command table at the end ties
// the functions to their positions.
enum : u32 {
  TRAINER_ACTOR_FIRST = 176,
  SPEAKER_OBJ_FIRST = 50,
  SPEAKER_OBJ_SECOND = 51,
  TOWER_TRAINER_SET = 262,
  AREA_PAIR_ROWS = 11,
  OTHER_LAST_AREA = 9,
  OTHER_LAST_AREA_ROW = 10,
  EARNED_MONEY_MAX = 9999999,
  EARNED_MONEY_DIGITS = 7,
};

// The kinds GetInfo answers. Numbers 7 and 8 have no entry and are treated like any unknown kind.
enum : u16 {
  INFO_AREA_FIRST_FLOOR = 0,
  INFO_AREA_FLOOR_COUNT = 1,
  INFO_ROOM = 2,
  INFO_TRAINER_COUNT = 3,
  INFO_DEFEATED_COUNT = 4,
  INFO_BELOW_GOAL = 5,
  INFO_FLOOR_IN_AREA = 6,
  INFO_RUN_VALUE_FIRST = 9,
  INFO_RUN_VALUE_SECOND = 10,
  INFO_NO_PROGRESS = 11,
};

}  // namespace

// The scripts' meaning of the pairs is theirs; the dungeon of the edition's
// own version reads the second table.
QZ_MACHDATA static s32 sUnkPairs[AREA_PAIR_ROWS][2];
QZ_MACHDATA static s32 sUnkPairsMorvane2[AREA_PAIR_ROWS][2];
// Neither table has an initialiser here; both are tied to named assets of s32 values. A row is one
// area's pair, read through AreaPair.
QZ_ASSET(QZ_GAME_CODE, "scrcmd_morvane_tower_sUnkPairs", sUnkPairs, "s32")
QZ_ASSET(QZ_GAME_CODE, "scrcmd_morvane_tower_sUnkPairsMorvane2", sUnkPairsMorvane2, "s32")

namespace {

GameSystem *Sys(FieldScriptEnv *env) { return FieldScriptEnv_GetGameSystem(env); }
GameData *Data(FieldScriptEnv *env) { return FieldScriptEnv_GetGameData(env); }
ScriptWork *Work(FieldScriptEnv *env) { return FieldScriptEnv_GetScriptWork(env); }
Field *FieldOf(FieldScriptEnv *env) { return GSYS_GetField(Sys(env)); }
KeyDataSave *Keys(FieldScriptEnv *env) { return getKeyDataBlkAddress(GameData_GetSaveControl(Data(env))); }
TrainerGameInfo *Card(FieldScriptEnv *env) { return getTrainerCardData_wrapper(GameData_GetSaveControl(Data(env))); }
InfinityDungeon *Dungeon(FieldScriptEnv *env) { return InfinityDungeonGimmick_GetDungeon(FieldOf(env)); }
FieldActor *Speaker(FieldScriptEnv *env) { return ScriptWork_GetParentActor(Work(env)); }

// A trainer's place on its floor; ids wrap at 8 bits as the scripts expect.
u8 Place(u16 actorId) { return (u8)(actorId - TRAINER_ACTOR_FIRST); }
// Cut to 8 bits so that the commands here use the same floor number for lookups and for answers.
u8 FloorInArea(const KeyDataSave *keys) { return (u8)KeyDataSave_GetFloorInArea(keys); }

// Script variables hold 16 bits, so larger values lose their upper part: 70000 is stored as 4464.
// A null variable is ignored.
void Store(u16 *var, u32 value) {
  if (var) *var = (u16)value;
}

// A factory that returns no event lets the script go on; otherwise the script would wait for an
// event that was not started.
u32 CallEvent(FieldScriptEnv *env, GameEvent *event) {
  if (!event) return SCRCMD_CONTINUE;
  ScriptWork_CallEvent(Work(env), event);
  return SCRCMD_WAIT;
}

const s32 *AreaPair(FieldScriptEnv *env) {
  InfinityDungeon *d = Dungeon(env);
  // Without a dungeon this is false and the first table is used.
  const bool own = d && InfinityDungeon_GetVersion(d) == kEditionId;
  const u32 area = KeyDataSave_GetArea(Keys(env));
  // The area is the row number as it stands, so it must be below AREA_PAIR_ROWS.
  if (own) return sUnkPairsMorvane2[area];
  // In this table area 9 reads row 10 instead of row 9; other areas use their own row, so area 4
  // reads row 4.
  return sUnkPairs[area == OTHER_LAST_AREA ? OTHER_LAST_AREA_ROW : area];
}

}  // namespace

u32 Scrcmd_MorvaneTower_CreateWalls(VM *, FieldScriptEnv *env) {
  // Without a dungeon there are no walls to make and the script just continues.
  if (InfinityDungeon *d = Dungeon(env)) InfinityDungeon_CreateCurrentWalls(Sys(env), d);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_MorvaneTower_ChangeRoom(VM *vm, FieldScriptEnv *env) {
  const u16 a = ScriptReadAny(vm, env);
  const u16 b = ScriptReadAny(vm, env);
  const u16 c = ScriptReadAny(vm, env);
  InfinityDungeon *d = Dungeon(env);
  // The three operands are read before this test, so the script stays in step even when nothing
  // happens.
  if (!d) return SCRCMD_CONTINUE;
  // The second and third operands change places: a script that gives 1, 2, 3 passes 1, 3, 2 here.
  InfinityDungeonGimmick_CallRoomChange(Work(env), Sys(env), d, a, c, b);
  return SCRCMD_WAIT;
}

u32 Scrcmd_MorvaneTower_StartRun(VM *, FieldScriptEnv *env) {
  KeyDataSave *keys = Keys(env);
  // Clearing must come first, as the money and the seed are then written into the fresh run.
  KeyDataSave_ClearRun(keys);
  // This is the starting amount that HasEarnedMoney and TakeEarnedMoney later measure against.
  KeyDataSave_SetMoney(keys, getCash(Card(env)));
  KeyDataSave_SetSeed(keys, QJL_RandomMT());
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_MorvaneTower_GetFloorInArea(VM *vm, FieldScriptEnv *env) {
  Store(ScriptReadVar(vm, env), FloorInArea(Keys(env)));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_MorvaneTower_ChangeFloor(VM *vm, FieldScriptEnv *env) {
  const u16 floor = ScriptReadAny(vm, env);
  InfinityDungeon *d = Dungeon(env);
  if (!d) return SCRCMD_CONTINUE;
  // The gimmick call receives the script work itself, so this command returns the wait code
  // directly instead of going through CallEvent.
  InfinityDungeonGimmick_CallFloorChange(Work(env), Sys(env), d, floor);
  return SCRCMD_WAIT;
}

u32 Scrcmd_MorvaneTower_GetArea(VM *vm, FieldScriptEnv *env) {
  Store(ScriptReadVar(vm, env), KeyDataSave_GetArea(Keys(env)) & 0xFF);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_MorvaneTower_CallBattleEvent(VM *, FieldScriptEnv *env) {
  FieldActor *actor = Speaker(env);
  InfinityDungeon *d = Dungeon(env);
  // The opponent is taken from the actor being spoken to, not from an operand, so both the actor
  // and the dungeon are needed.
  if (!actor || !d) return SCRCMD_CONTINUE;
  return CallEvent(env, InfinityDungeon_CreateBattleEvent(Sys(env), FieldOf(env), Place(GetActorUID(actor))));
}

u32 Scrcmd_MorvaneTower_GetAreaPairFirst(VM *vm, FieldScriptEnv *env) {
  // The signed entry ends up as its low 16 bits: -1 would reach the script as 65535.
  Store(ScriptReadVar(vm, env), (u32)AreaPair(env)[0]);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_MorvaneTower_SetTrainerDefeated(VM *vm, FieldScriptEnv *env) {
  const u16 actorId = ScriptReadAny(vm, env);
  const u16 value = ScriptReadAny(vm, env);
  KeyDataSave *keys = Keys(env);
  // Floor and place together select the mark, in the same way as in IsTrainerDefeated, so the two
  // commands must keep computing them alike. Actor 179 has place 3; any nonzero value sets the
  // mark.
  KeyDataSave_SetTrainerDefeated(keys, FloorInArea(keys), Place(actorId), value != 0);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_MorvaneTower_GetAreaPairSecond(VM *vm, FieldScriptEnv *env) {
  Store(ScriptReadVar(vm, env), (u32)AreaPair(env)[1]);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_MorvaneTower_IsTrainerDefeated(VM *vm, FieldScriptEnv *env) {
  const u16 actorId = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  const KeyDataSave *keys = Keys(env);
  Store(result, KeyDataSave_IsTrainerDefeated(keys, FloorInArea(keys), Place(actorId)) ? 1 : 0);
  return SCRCMD_CONTINUE;
}

// Without a speaking actor or a dungeon there is no script: 0.
u32 Scrcmd_MorvaneTower_GetNpcScript(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  FieldActor *actor = Speaker(env);
  InfinityDungeon *d = Dungeon(env);
  // Both the object code and the place of the speaker go into the choice, so two speakers with the
  // same look can get different scripts.
  Store(result, actor && d ? InfinityDungeon_GetNpcScript(Keys(env), d, FldAct_GetObjCode(actor),
                                                         Place(GetActorUID(actor)))
                          : 0);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_MorvaneTower_GetSpeakerKind(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  FieldActor *actor = Speaker(env);
  const u16 code = actor ? FldAct_GetObjCode(actor) : 0;
  // Object code 50 gives 2 and 51 gives 1. Any other code, or no speaker at all, gives 0.
  Store(result, code == SPEAKER_OBJ_FIRST ? 2 : code == SPEAKER_OBJ_SECOND ? 1 : 0);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_MorvaneTower_GetSpecialTrainerFlag(VM *vm, FieldScriptEnv *env) {
  const u16 trainer = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  // The flag's index comes from looking the trainer up in the dungeon. The setter below uses the
  // same lookup, which is what makes the pair refer to one flag.
  Store(result, KeyDataSave_IsFlagSet(Keys(env), InfinityDungeon_FindSpecialTrainer(Dungeon(env), trainer)) ? 1 : 0);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_MorvaneTower_SetSpecialTrainerFlag(VM *vm, FieldScriptEnv *env) {
  const u16 trainer = ScriptReadAny(vm, env);
  const u16 value = ScriptReadAny(vm, env);
  KeyDataSave_SetFlag(Keys(env), InfinityDungeon_FindSpecialTrainer(Dungeon(env), trainer), value != 0);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_MorvaneTower_CallDoorEvent(VM *vm, FieldScriptEnv *env) {
  const u16 a = ScriptReadAny(vm, env);
  const u16 b = ScriptReadAny(vm, env);
  // The factory takes the operands in reverse: the script's second value goes first.
  return CallEvent(env, InfinityDungeonGimmick_CreateDoorEvent(Sys(env), FieldOf(env), b, a));
}

u32 Scrcmd_MorvaneTower_GetGoalFloor(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  InfinityDungeon *d = Dungeon(env);
  const u32 goal = d ? InfinityDungeon_GetGoalFloor(d) : 0;
  // The goal is relative to the area, so the area's first floor and 1 are added: goal 4 in an area
  // whose first floor is 20 gives 25. Without a dungeon the goal counts as 0.
  Store(result, goal + KeyDataSave_GetAreaFirstFloor(KeyDataSave_GetArea(Keys(env))) + 1);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_MorvaneTower_GetTrainerClass(VM *vm, FieldScriptEnv *env) {
  const u16 trainer = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  Field *field = FieldOf(env);
  // The field's heap is preferred; the script's own heap serves when no field is loaded.
  const HeapID heap = field ? Field_GetHeapID(field) : FieldScriptEnv_GetHeapID(env);
  // The trainer number is an index within set 262, not a general trainer id.
  Store(result, BtlInst_GetRomTrainerClass(TOWER_TRAINER_SET, trainer, heap));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_MorvaneTower_SetProgress(VM *vm, FieldScriptEnv *env) {
  const u16 value = ScriptReadAny(vm, env);
  // The last argument is 1 when GameData_GetMyCity returns nonzero and 0 otherwise.
  // INFO_NO_PROGRESS looks at the progress under both numbers.
  KeyDataSave_SetProgress(Keys(env), value, GameData_GetMyCity(Data(env)) ? 1 : 0);
  return SCRCMD_CONTINUE;
}

// The stored byte as it is, not only whether it is set.
u32 Scrcmd_MorvaneTower_IsInChallenge(VM *vm, FieldScriptEnv *env) {
  Store(ScriptReadVar(vm, env), Keys(env)->inChallenge);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_MorvaneTower_SetInChallenge(VM *vm, FieldScriptEnv *env) {
  KeyDataSave_SetInChallenge(Keys(env), ScriptReadAny(vm, env));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_MorvaneTower_GetTrainerId(VM *vm, FieldScriptEnv *env) {
  const u16 actorId = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  InfinityDungeon *d = Dungeon(env);
  // Answers 0 when there is no dungeon to look the trainer up in.
  Store(result, d ? InfinityDungeon_GetTrainerId(d, FloorInArea(Keys(env)), Place(actorId)) : 0);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_MorvaneTower_GetVersion(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  InfinityDungeon *d = Dungeon(env);
  Store(result, d ? InfinityDungeon_GetVersion(d) & 0xFF : 0);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_MorvaneTower_GetInfo(VM *vm, FieldScriptEnv *env) {
  const u16 kind = ScriptReadAny(vm, env);
  // Used just by the first two kinds, but it must be read for all of them because the result
  // variable follows it in the script.
  const u16 area = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  const KeyDataSave *keys = Keys(env);
  InfinityDungeon *d = Dungeon(env);
  u32 value;
  switch (kind) {
  case INFO_AREA_FIRST_FLOOR: value = KeyDataSave_GetAreaFirstFloor(area); break;
  case INFO_AREA_FLOOR_COUNT: value = KeyDataSave_GetAreaFloorCount(area); break;
  case INFO_ROOM: value = KeyDataSave_GetRoom(keys); break;
  case INFO_TRAINER_COUNT: value = d ? InfinityDungeon_CountTrainers(d) : 0; break;
  case INFO_DEFEATED_COUNT: value = KeyDataSave_CountDefeatedTrainers(keys); break;
  case INFO_BELOW_GOAL:
    // Needs the dungeon as well as the saved floor and room; without a dungeon the answer is 0,
    // the same as for not being below the goal.
    value = d && InfinityDungeon_IsBelowGoal(d, FloorInArea(keys), KeyDataSave_GetRoom(keys)) ? 1 : 0;
    break;
  case INFO_FLOOR_IN_AREA: value = FloorInArea(keys); break;
  case INFO_RUN_VALUE_FIRST: value = d ? InfinityDungeon_GetRunValue(d, 0) : 0; break;
  case INFO_RUN_VALUE_SECOND: value = d ? InfinityDungeon_GetRunValue(d, 1) : 0; break;
  case INFO_NO_PROGRESS:
    // Gives 1 when both progress values are 0; one nonzero value is enough for 0.
    value = KeyDataSave_GetProgress(keys, 0) == 0 && KeyDataSave_GetProgress(keys, 1) == 0 ? 1 : 0;
    break;
  // Returning here leaves the result variable with its earlier content and avoids storing an unset
  // value.
  default: return SCRCMD_CONTINUE;
  }
  Store(result, value);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_MorvaneTower_CallMachineEvent(VM *, FieldScriptEnv *env) {
  return CallEvent(env, InfinityDungeonGimmick_CreateMachineEvent(Sys(env), FieldOf(env)));
}

u32 Scrcmd_MorvaneTower_IsTargetSlot(VM *vm, FieldScriptEnv *env) {
  const u16 actorId = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  InfinityDungeon *d = Dungeon(env);
  // Checks the actor's place on the current floor; a missing dungeon counts as no.
  Store(result, d && InfinityDungeon_IsTargetSlot(d, FloorInArea(Keys(env)), Place(actorId)) ? 1 : 0);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_MorvaneTower_GetNpcScriptByResult(VM *vm, FieldScriptEnv *env) {
  const u16 outcome = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  FieldActor *actor = Speaker(env);
  InfinityDungeon *d = Dungeon(env);
  // Differs from GetNpcScript in passing the outcome given by the script where that command passes
  // the speaker's place.
  Store(result, actor && d ? InfinityDungeon_GetNpcScriptByResult(Keys(env), d, FldAct_GetObjCode(actor), outcome) : 0);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_MorvaneTower_GetRoomNpcCount(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  InfinityDungeon *d = Dungeon(env);
  const KeyDataSave *keys = Keys(env);
  // The room is looked up by the saved floor and room number. Both a missing dungeon and a missing
  // room end in a null pointer, and so in a count of 0.
  const InfinityDungeonRoom *room = d ? InfinityDungeon_GetRoom(d, FloorInArea(keys), KeyDataSave_GetRoom(keys)) : nullptr;
  Store(result, room ? InfinityDungeon_GetRoomNpcCount(room->type) & 0xFF : 0);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_MorvaneTower_HasEarnedMoney(VM *vm, FieldScriptEnv *env) {
  // The comparison is strict, so holding exactly the starting amount counts as nothing earned.
  Store(ScriptReadVar(vm, env), KeyDataSave_GetMoney(Keys(env)) < getCash(Card(env)) ? 1 : 0);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_MorvaneTower_CallLiftEvent(VM *, FieldScriptEnv *env) {
  return CallEvent(env, InfinityDungeonGimmick_CreateLiftEvent(Sys(env), FieldOf(env)));
}

u32 Scrcmd_MorvaneTower_TakeEarnedMoney(VM *vm, FieldScriptEnv *env) {
  const u16 slot = ScriptReadAny(vm, env);
  TrainerGameInfo *card = Card(env);
  const u32 money = getCash(card);
  const u32 start = KeyDataSave_GetMoney(Keys(env));
  // Besides ending the command when nothing was earned, this keeps the unsigned subtraction below
  // from wrapping. The word set slot is then left as it was.
  if (start >= money) return SCRCMD_CONTINUE;
  // With 3000 at the start and 5000 now, 2000 is taken. The upper limit keeps the number within
  // the seven digits printed below.
  const u32 earned = std::min({money - start, (u32)EARNED_MONEY_MAX, money});
  if (QJL_WordSet *words = ScriptWork_GetWordSet(Work(env)))
    WordSetNumber(words, slot, (s32)earned, EARNED_MONEY_DIGITS, NUMBER_LEFT, TRUE);
  // The cash is taken even when there is no word set to show the amount in. Unless the limit
  // applied, the player is back at the starting amount.
  subCashFromTotal(card, earned);
  return SCRCMD_CONTINUE;
}

// A command is found by its position, so the order must stay and the null entry at index 2 has to
// remain: removing it would shift all the commands after it by one.
QZ_MACHDATA VMCmdFunc MORVANE_TOWER_SCRIPT_COMMANDS[32] = {
    Scrcmd_MorvaneTower_CreateWalls,
    Scrcmd_MorvaneTower_ChangeRoom,
    nullptr,
    Scrcmd_MorvaneTower_StartRun,
    Scrcmd_MorvaneTower_GetFloorInArea,
    Scrcmd_MorvaneTower_ChangeFloor,
    Scrcmd_MorvaneTower_GetArea,
    Scrcmd_MorvaneTower_CallBattleEvent,
    Scrcmd_MorvaneTower_GetAreaPairFirst,
    Scrcmd_MorvaneTower_SetTrainerDefeated,
    Scrcmd_MorvaneTower_GetAreaPairSecond,
    Scrcmd_MorvaneTower_IsTrainerDefeated,
    Scrcmd_MorvaneTower_GetNpcScript,
    Scrcmd_MorvaneTower_GetSpeakerKind,
    Scrcmd_MorvaneTower_GetSpecialTrainerFlag,
    Scrcmd_MorvaneTower_SetSpecialTrainerFlag,
    Scrcmd_MorvaneTower_CallDoorEvent,
    Scrcmd_MorvaneTower_GetGoalFloor,
    Scrcmd_MorvaneTower_GetTrainerClass,
    Scrcmd_MorvaneTower_SetProgress,
    Scrcmd_MorvaneTower_IsInChallenge,
    Scrcmd_MorvaneTower_SetInChallenge,
    Scrcmd_MorvaneTower_GetTrainerId,
    Scrcmd_MorvaneTower_GetVersion,
    Scrcmd_MorvaneTower_GetInfo,
    Scrcmd_MorvaneTower_CallMachineEvent,
    Scrcmd_MorvaneTower_IsTargetSlot,
    Scrcmd_MorvaneTower_GetNpcScriptByResult,
    Scrcmd_MorvaneTower_GetRoomNpcCount,
    Scrcmd_MorvaneTower_HasEarnedMoney,
    Scrcmd_MorvaneTower_CallLiftEvent,
    Scrcmd_MorvaneTower_TakeEarnedMoney,
};

}  // namespace QZ_NS
