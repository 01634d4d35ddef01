// The trainer battle commands: the engaged trainers a sight recorded, the
// run's trainer and its message kinds, the encounter music, the battle
// tasks and the outcome they leave in the run.
#include "base/machine_mem.h"

#include "e/blackout.h"
#include "e/encounter.h"
#include "e/field_message.h"
#include "e/field_msgbox.h"
#include "e/field_bgm.h"
#include "e/field_system.h"
#include "e/heap.h"
#include "e/map_header.h"
#include "e/map_object.h"
#include "e/party.h"
#include "e/party_util.h"
#include "e/battle_setup_make.h"
#include "e/scrcmd.h"
#include "e/script.h"
#include "e/services.h"
#include "e/sound_bgm.h"
#include "e/scrcmd_operands.h"
#include "e/text_printer.h"
#include "e/trainer_data.h"
#include "e/trainer_sight.h"
#include "e/window.h"
#include "e/vars_flags.h"

namespace QZ_NS {

namespace {
// Splits the two trainers of a double pair: script 4999 counts as the first, 5000 as the second.
constexpr u16 SECOND_OF_PAIR_SCRIPTS = 5000;

// The caller's T must match what the attribute id holds, as the cast checks nothing. A null
// address is passed on for the caller to test.
template <class T> T *Attr(ScriptContext *context, u16 id) {
  return static_cast<T *>(FieldSysGetAttrAddr(context->fieldSystem, id));
}
// Reading an operand moves the code pointer on, so these calls must stand in the order the
// operands have in the byte code.
u16 VarOperand(ScriptContext *context) { return FieldSystem_VarGet(context->fieldSystem, ScriptReadHalfword(context)); }
// Gives the place of the variable rather than its value. It may be null, which Put then ignores.
u16 *ResultOperand(ScriptContext *context) { return GetVarPointer(context->fieldSystem, ScriptReadHalfword(context)); }
// Keeps the low 16 bits: 65536 would be stored as 0.
void Put(u16 *result, u32 value) {
  if (result) *result = (u16)value;
}

// Slot 0 picks the first engaged trainer and other values the second; field is an offset added to
// that trainer's first attribute id. A missing attribute reads as 0.
u32 EngagedAttr(ScriptContext *context, u32 slot, u16 field) {
  const u32 *v = Attr<u32>(context, (u16)((slot == 0 ? SCRIPTENV_TRAINER_0 : SCRIPTENV_TRAINER_1) + field));
  return v ? *v : 0;
}

u16 RunScriptNumber(ScriptContext *context) {
  const u16 *n = Attr<u16>(context, SCRIPTENV_SCRIPT);
  return n ? *n : 0;
}

// 0 a single trainer, 1 the first of a double-battle pair, 2 the second.
u32 RunTrainerKind(ScriptContext *context) {
  const u16 script = RunScriptNumber(context);
  // Tested first, so a single trainer gives 0 whatever its script number is.
  if (!TrainerNumIsDouble(ScriptNumToTrainerNum(script))) return 0;
  return script < SECOND_OF_PAIR_SCRIPTS ? 1 : 2;
}

// The result places are read before the first write. Separate declarators are evaluated left to
// right, which keeps the operands in byte code order.
void PutThree(ScriptContext *context, const u16 (&kinds)[3]) {
  u16 *r1 = ResultOperand(context), *r2 = ResultOperand(context), *r3 = ResultOperand(context);
  Put(r1, kinds[0]), Put(r2, kinds[1]), Put(r3, kinds[2]);
}

u32 Outcome(ScriptContext *context) {
  const u32 *outcome = Attr<u32>(context, SCRIPTENV_BATTLE_OUTCOME);
  return outcome ? *outcome : 0;
}

// Hands over the address of the run's outcome, the same attribute that Outcome reads for the check
// commands after the battle.
void StartTrainerBattle(ScriptContext *context, u32 trainer1, u32 trainer2, u32 partner, u8 a, u8 b) {
  u32 *outcome = Attr<u32>(context, SCRIPTENV_BATTLE_OUTCOME);
  SetupAndStartTrainerBattle(context->taskManager, trainer1, trainer2, partner, a, b, HEAP_FIELD, outcome);
}

// Null both when the attribute is missing and when it holds no object, so callers have one test to
// make.
MapObject *Talked(ScriptContext *context) {
  MapObject **talked = Attr<MapObject *>(context, SCRIPTENV_LAST_TALKED);
  return talked ? *talked : nullptr;
}
} // namespace

BOOL ScrCmd_GetTrainerEyeType(ScriptContext *context) {
  Put(ResultOperand(context), EngagedAttr(context, 0, TRAINER_ATTR_KIND));
  return FALSE;
}

BOOL ScrCmd_GetEyeTrainerNum(ScriptContext *context) {
  // Kept in a local because the slot operand comes before the result operand, and the order of a
  // call's arguments is not fixed.
  const u16 slot = VarOperand(context);
  Put(ResultOperand(context), EngagedAttr(context, slot, TRAINER_ATTR_NUMBER));
  return FALSE;
}

namespace {
u16 EngagedBase(u32 slot) { return slot == 0 ? SCRIPTENV_TRAINER_0 : SCRIPTENV_TRAINER_1; }
// Returns the place of the task, not the task: the path command stores a new walk there and the
// step command clears it.
SysTask **ApproachSlot(ScriptContext *context, u32 slot) {
  return Attr<SysTask *>(context, (u16)(EngagedBase(slot) + TRAINER_ATTR_APPROACH_TASK));
}
} // namespace

BOOL ScrCmd_GetTrainerPathToPlayer(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  // Brought down to 0 or 1 so the attributes read and the slot number given to the walk agree.
  const u32 slot = VarOperand(context) == 0 ? 0 : 1;
  MapObject **trainer = Attr<MapObject *>(context, (u16)(EngagedBase(slot) + TRAINER_ATTR_OBJECT));
  SysTask **task = ApproachSlot(context, slot);
  // A walk already under way keeps its task: a second would lose it.
  if (!trainer || !*trainer || !task || *task || !fs->playerAvatar) {
    ScrRefused(context, 168, "has no trainer free to walk up");
    return FALSE;
  }
  *task = TrainerApproach_Start(fs, *trainer, fs->playerAvatar, (s32)EngagedAttr(context, slot, TRAINER_ATTR_DIRECTION),
                                (s32)EngagedAttr(context, slot, TRAINER_ATTR_DISTANCE), 0,
                                (s32)EngagedAttr(context, slot, TRAINER_ATTR_KIND), (s32)slot);
  // The script goes on at once; the end of the walk is found by ScrCmd_TrainerStepTowardsPlayer,
  // which the script has to call.
  return FALSE;
}

// A poll: the result is 0 while the walk goes on and 1 once it is over or when the slot holds no
// walk. It yields either way, so a script can loop on it a step per call.
BOOL ScrCmd_TrainerStepTowardsPlayer(ScriptContext *context) {
  const u32 slot = VarOperand(context) == 0 ? 0 : 1;
  u16 *result = ResultOperand(context);
  SysTask **task = ApproachSlot(context, slot);
  // Written before the test, so the early return below leaves 0 behind.
  Put(result, 0);
  if (task && *task) {
    if (!TrainerApproach_IsDone(*task)) return TRUE;
    // The task is finished while its pointer is still held; clearing the slot afterwards lets the
    // path command start another walk.
    TrainerApproach_Finish(*task);
    *task = nullptr;
  }
  Put(result, 1);
  return TRUE;
}

BOOL ScrCmd_TrainerMessage(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  const u16 trainer = VarOperand(context), kind = VarOperand(context);
  String **text = Attr<String *>(context, SCRIPTENV_TEXT);
  Window *window = Attr<Window>(context, SCRIPTENV_WINDOW);
  u8 *printer = Attr<u8>(context, SCRIPTENV_PRINTER_ID);
  // Both operands have been read by now, so leaving here still has the code pointer at the next
  // command.
  if (!text || !*text || !window || !printer) return FALSE;
  GetTrainerMessageByIdPair(trainer, kind, *text, HEAP_FIELD);
  // The window is the run's: a script that never opened it has none.
  if (!WindowIsInUse(window)) {
    ScrRefused(context, 214, "has no message window to print in");
    return FALSE;
  }
  // Filled before the print, as filling afterwards would cover the new text.
  FillWindowPixelBuffer(window, 15);
  *printer = DialogBox_PrintMessage(window, *text, Save_PlayerData_GetOptionsAddr(fs->saveData), TRUE);
  // RunScriptCommand looks at the waiting state on entry and not between commands, so the TRUE
  // below is needed too: with FALSE the next command would run before the text is done.
  SetupNativeScript(context, ov01_021EF348);
  return TRUE;
}

BOOL ScrCmd_WhiteOut(ScriptContext *context) {
  CallTask_Blackout(context->taskManager);
  // Yields, so no later command of this script runs in the same call as the blackout's start.
  return TRUE;
}

BOOL ScrCmd_GetTrainerNum(ScriptContext *context) {
  Put(ResultOperand(context), ScriptNumToTrainerNum(RunScriptNumber(context)));
  return FALSE;
}

BOOL ScrCmd_TrainerBattle(ScriptContext *context) {
  const u16 trainer1 = VarOperand(context), trainer2 = VarOperand(context);
  // Two plain bytes follow the two variable operands, six operand bytes in all.
  const u8 a = ScriptReadByte(context), b = ScriptReadByte(context);
  VarsFlags *flags = Save_VarsFlags_Get(context->fieldSystem->saveData);
  // The follower's trainer number is looked up just when there is a follower; otherwise the
  // partner is 0.
  const u32 partner = Save_VarsFlags_CheckHaveFollower(flags) ? FieldSystem_VarGet(context->fieldSystem, VAR_FOLLOWER_TRAINER_NUM) : 0;
  StartTrainerBattle(context, trainer1, trainer2, partner, a, b);
  return TRUE;
}

// The partner comes first here, ahead of the two trainers, and a single byte follows: it goes in
// as b while a is fixed at 0.
BOOL ScrCmd_MultiBattle(ScriptContext *context) {
  const u16 partner = VarOperand(context), trainer1 = VarOperand(context), trainer2 = VarOperand(context);
  const u8 b = ScriptReadByte(context);
  StartTrainerBattle(context, trainer1, trainer2, partner, 0, b);
  return TRUE;
}

// Takes no operands: trainer 1 alone, with no second trainer or partner.
BOOL ScrCmd_223(ScriptContext *context) {
  StartTrainerBattle(context, 1, 0, 0, 0, 0);
  return TRUE;
}

BOOL ScrCmd_GetTrainerMsgParams(ScriptContext *context) {
  // One row for each result of RunTrainerKind: the second trainer of a pair, kind 2, hands the
  // script 7, 9 and 10.
  static const u16 kKinds[3][3] = {{0, 2, 0}, {3, 5, 6}, {7, 9, 10}};
  PutThree(context, kKinds[RunTrainerKind(context)]);
  return FALSE;
}

BOOL ScrCmd_GetRematchMsgParams(ScriptContext *context) {
  // Same row order as above; the first trainer of a pair gets 18, 0 and 6.
  static const u16 kKinds[3][3] = {{17, 0, 0}, {18, 0, 6}, {19, 0, 10}};
  PutThree(context, kKinds[RunTrainerKind(context)]);
  return FALSE;
}

BOOL ScrCmd_TrainerIsDoubleBattle(ScriptContext *context) {
  Put(ResultOperand(context), TrainerNumIsDouble(ScriptNumToTrainerNum(RunScriptNumber(context))) ? 1 : 0);
  return FALSE;
}

BOOL ScrCmd_EncounterMusic(ScriptContext *context) {
  const u16 trainer = VarOperand(context);
  const u32 region = MapHeader_GetRegionNo(context->fieldSystem->location->mapId);
  // The tune is chosen by trainer and by the region of the current map.
  BGM_SaveStateAndPlayNew(FieldBGM_GetEyesMeetForTrainer(trainer, region));
  return TRUE;
}

BOOL ScrCmd_CheckBattleWon(ScriptContext *context) {
  Put(ResultOperand(context), IsBattleResultWin(Outcome(context)) ? 1 : 0);
  return TRUE;
}

BOOL ScrCmd_StaticWildWonOrCaughtCheck(ScriptContext *context) {
  u16 *result = ResultOperand(context);
  const u8 source = ScriptReadByte(context);
  // A source byte of 1 takes the result from the script variable; other values take the outcome
  // kept in the run.
  const u32 outcome = source == 1 ? FieldSystem_VarGet(context->fieldSystem, VAR_BATTLE_RESULT) : Outcome(context);
  Put(result, IsBattleResultStaticWildWin(outcome) ? 1 : 0);
  return TRUE;
}

BOOL ScrCmd_BaesiaCaughtCheck(ScriptContext *context) {
  Put(ResultOperand(context), IsBattleResultBaesiaCaught(Outcome(context)) ? 1 : 0);
  return TRUE;
}

BOOL ScrCmd_GetStaticEncounterOutcome(ScriptContext *context) {
  // Stores the raw outcome, cut to 16 bits, for the script to compare by itself.
  Put(ResultOperand(context), Outcome(context));
  return TRUE;
}

BOOL ScrCmd_PartyCheckForDouble(ScriptContext *context) {
  Put(ResultOperand(context), HasEnoughAliveVoskelForDoubleBattle(SaveArray_Party_Get(context->fieldSystem->saveData)) ? 1 : 0);
  return FALSE;
}

BOOL ScrCmd_224(ScriptContext *context) {
  // The flag is keyed by the object's id, the same key ScrCmd_GoToIfTrainerDefeated checks.
  if (MapObject *talked = Talked(context)) TrainerFlagSet(context->fieldSystem->saveData, MapObject_GetID(talked));
  return FALSE;
}

BOOL ScrCmd_GoToIfTrainerDefeated(ScriptContext *context) {
  // The offset counts from the end of its own word, so the target is worked out right after the
  // read. With the opcode at 16 the word ends at 22, and an offset of 10 leads to 32.
  const u8 *target = ScriptOffsetTarget(context, (s32)ScriptReadWord(context));
  MapObject *talked = Talked(context);
  if (!talked || !TrainerFlagCheck(context->fieldSystem->saveData, MapObject_GetID(talked))) return FALSE;
  // A target outside the bank arrives here as null, and ScriptJump then stops the script.
  ScriptJump(context, target);
  return TRUE;
}

} // namespace QZ_NS
