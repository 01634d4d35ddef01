// The tower's challenge record as its scripts make, drop and drive it (the
// field system keeps the one live record), and the battle points.
#include "f/battle_tower.h"

#include <cstdio>
#include <cstring>

#include "f/battle_frontier.h"
#include "f/battle_tower_field.h"
#include "f/field_system.h"
#include "f/frontier_link.h"
#include "f/game_records.h"
#include "f/online_tower.h"
#include "f/overworld_state.h"
#include "f/player_avatar.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/script_commands.h"
#include "f/script_message.h"
#include "f/string_template.h"
#include "f/services.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"

namespace QZ_NS {

namespace {

// Script commands that manage one challenge record through a pointer slot in the field system, and
// read or change the battle points kept in the save data. A script fills the slot with the init
// command, works on the record by function number, and empties the slot with the free command.
// Link play pairs a command that fills and sends a buffer with one that waits for the reply; both
// choose their route by the same test on the save data. Commands return TRUE when they hand over
// to a task or pause the script, and FALSE when their work ends within the call.
BattleTower **TowerCell(ScriptContext *context) { return (BattleTower **)&context->fieldSystem->battleTowerWork; }

}  // namespace

BOOL ScrCmd_SetBattleTowerNull(ScriptContext *context) {
  BattleTower_SetNull(TowerCell(context));
  return FALSE;
}

BOOL ScrCmd_InitBattleTower(ScriptContext *context) {
  const u16 resume = ScriptContext_ReadHalfWord(context);
  const u16 mode = ScriptContext_ReadHalfWord(context);
  BattleTower **cell = TowerCell(context);
  // A record still live (a script that never freed it) is let go first.
  BattleTower_Free(*cell);
  *cell = BattleTower_Init(context->fieldSystem->saveData, resume, mode);
  return FALSE;
}

// Clearing the slot matters as much as freeing the record: later commands test it for null to tell
// whether a challenge is live, and a pending reply wait ends when it finds the slot empty.
BOOL ScrCmd_FreeBattleTower(ScriptContext *context) {
  BattleTower **cell = TowerCell(context);
  BattleTower_Free(*cell);
  *cell = nullptr;
  return FALSE;
}

// Stores the player's current map and tile as the special location before raising the flag. The
// facing is fixed at 0, not taken from the player.
void BattleTower_SetCommunicationClubAccessible(FieldSystem *fieldSystem) {
  Location *special = FieldOverworldState_GetSpecialLocation(SaveData_GetFieldOverworldState(fieldSystem->saveData));
  special->mapId = fieldSystem->location->mapId;
  special->warpId = -1;
  special->x = PlayerAvatar_GetXPos(fieldSystem->playerAvatar);
  special->z = PlayerAvatar_GetZPos(fieldSystem->playerAvatar);
  special->faceDirection = 0;
  SystemFlag_SetCommunicationClubAccessible(SaveData_GetVarsFlags(fieldSystem->saveData));
}

// Drops the flag only; the special location written by the matching set function stays as it was.
void BattleTower_ClearCommunicationClubAccessible(FieldSystem *fieldSystem) {
  SystemFlag_ClearCommunicationClubAccessible(SaveData_GetVarsFlags(fieldSystem->saveData));
}

namespace {

enum : u32 {
  GAME_RECORD_POINTS_EARNED = 68,
  GAME_RECORD_POINTS_SPENT = 69,
  PARTNER_FEMALE_OBJECT = 97,
};

// Whether function `function` runs without a live record.
bool WorksWithoutRecord(u16 function, u16 arg) {
  switch (function) {
    // With a zero argument, function 1 takes the party size from the record, so only a nonzero
    // argument lets it run without one.
    case 1: return arg != 0;
    // Of these, 9 and 10 still pass the possibly null record on to the rank operation. A number
    // may be listed here only if its case in the dispatcher never dereferences the record.
    case 2: case 3: case 4: case 5: case 6: case 8: case 9: case 10: case 11: case 12: case 14: case 15: case 16:
    case 100:
      return true;
    default: return false;
  }
}

// The argument picks the answer: 2 gives the partner number held in the top three bits of the
// flags, 1 gives the partner's object, and anything else gives the player's own object. With flags
// 0x65, argument 2 answers 3.
u16 PartnerParameter(BattleTower *tower, u16 arg) {
  if (arg == 2) return (u16)(tower->flags >> 5);
  if (arg == 1) {
    if (tower->challengeMode == BATTLE_TOWER_MODE_MULTI)
      return BattleTower_GetPartnerGraphics((tower->flags >> 5) % BATTLE_TOWER_PARTNERS);
    return tower->partnerGender ? (u16)PARTNER_FEMALE_OBJECT : (u16)0;
  }
  return tower->playerGender ? (u16)PARTNER_FEMALE_OBJECT : (u16)0;
}

WifiBattleTowerRecord *Online(ScriptContext *context) {
  return SaveData_GetWifiBattleTowerRecord(context->fieldSystem->saveData);
}

}  // namespace

// Dispatches on a function number and stores the answer in the script's result variable. The
// answer starts at 0, so functions that produce none, and unknown numbers, overwrite the variable
// with 0. Functions 16 and 30 return early and leave the variable alone here, since a task takes
// over.
BOOL ScrCmd_CallBattleTowerFunction(ScriptContext *context) {
  const u16 function = ScriptContext_ReadHalfWord(context);
  const u16 arg = ScriptContext_GetVar(context);
  // Read as a raw id rather than a pointer because function 16 passes the id itself to its task.
  const u16 variable = ScriptContext_ReadHalfWord(context);
  FieldSystem *fs = context->fieldSystem;
  SaveData *save = fs->saveData;
  BattleTower *t = *TowerCell(context);
  u16 *var = FieldSystem_GetVarPointer(fs, variable);
  u16 answer = 0;
  // This guard lets the cases below use the record without checking it again. On failure the
  // variable is still set to 0, so the script doesn't act on an old value.
  if (!t && !WorksWithoutRecord(function, arg)) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": battle tower: function %u needs a challenge record\n", function);
    ErrorHandling_AssertFail();
    if (var) *var = 0;
    return FALSE;
  }
  // Functions 30 and 31 share this script manager slot: 30 starts the party selection with it and
  // 31 collects the results from it, so 30 has to come first.
  void **cell = (void **)FieldSystem_GetScriptMemberPtr(fs, SCRIPT_MANAGER_DATA_PTR);
  switch (function) {
    case 1: answer = BattleTower_CheckIfPartyIsEligible((u8)(arg ? arg : t->partySize), save, TRUE); break;
    // Falls through on purpose: a reset also clears the saved challenge, while function 3 clears
    // the save alone.
    case 2: BattleTower_ResetSystem();
    case 3: BattleTower_ClearSave(SaveData_GetBattleTowerSave(save)); break;
    case 4: answer = BattleTower_CheckRunInProgress(SaveData_GetBattleTowerSave(save)); break;
    case 5: BattleTower_SetCommunicationClubAccessible(fs); break;
    case 6: BattleTower_ClearCommunicationClubAccessible(fs); break;
    case 8: answer = BattleTower_GetLatestStreak(save, (u8)arg); break;
    case 9: answer = BattleTower_WifiRankOperation(t, save, 2); break;
    case 10: answer = BattleTower_WifiRankOperation(t, save, 0); break;
    case 11: sub_0204A030(save, arg); break;
    case 12: answer = sub_0204A050(save); break;
    case 14: answer = sub_0204A064(save); break;
    case 15: answer = BattleTower_CheckHaveWifiDownloadData(save); break;
    case 16:
      BattleTower_StartOnlineApplication(context->task, arg, variable, var ? *var : 0);
      return TRUE;
    case 30:
      BattleTower_SelectVoskelFromPartyMenu(t, context->task, cell);
      return TRUE;
    case 31: answer = BattleTower_StorePartySelectionResults(t, cell, save); break;
    case 32: answer = (u16)BattleTower_CheckDuplicateSpeciesAndHeldItems(t, save); break;
    case 35: answer = BattleTower_HasDefeatedSevenTrainers(t); break;
    case 37: BattleTower_UpdateGameRecords(t, save); break;
    case 38: BattleTower_UpdateGameRecordsAndJournal(t, save, (JournalEntry *)fs->journalEntry); break;
    case 39: BattleTower_Save(t); break;
    case 41: answer = BattleTower_GetObjectIDFromOpponentID(t, arg); break;
    case 43: answer = BattleTower_GetChallengeMode(t); break;
    case 45: answer = BattleTower_GetBeatLoukrev(t); break;
    case 47: sub_0204AA7C(t, save); break;
    case 48: answer = BattleTower_GiveBeatTycoonRibbon(t, save); break;
    case 49: answer = BattleTower_TryGive50WinsRibbons(t, save); break;
    // Replaces the partner number in the top three bits and keeps the lower five. With flags 0x45
    // and argument 3, 0x05 is kept and 0x60 added, giving 0x65. Arguments above 7 lose their
    // higher bits, so 9 stores 1.
    case 50: t->flags = (u8)((t->flags & 0x1F) | (arg & 7) << 5); break;
    case 51: answer = (u16)(t->flags >> 5); break;
    case 52: BattleTower_PickOpponentTrainers(t, save); break;
    // The remainder keeps a script's index inside the slot array.
    case 53: answer = t->selectedPartySlots[arg % BATTLE_TOWER_PARTY_MAX]; break;
    case 54: answer = BattleTower_WifiRankOperation(t, save, 1); break;
    case 55: answer = PartnerParameter(t, arg); break;
    case 56: BattleTower_InitAllStatTrainers(t); break;
    case 57: answer = BattleTower_SetRngSeeds(t, save); break;
    case 58: std::memset(t->receiveBuffer, 0, sizeof t->receiveBuffer); break;
    // The answer is 1 when there is no record and 0 when there is one.
    case 100: answer = t == nullptr; break;
    default:
      std::fprintf(stderr, "qzport: " QZ_NS_STR ": battle tower: no function %u\n", function);
      ErrorHandling_AssertFail();
      break;
  }
  if (var) *var = answer;
  return FALSE;
}

// Without a record both variables keep their old values, but all four operands have been read by
// then, so the script still continues at the right place.
BOOL ScrCmd_GetBattleTowerPartnerSpeciesAndMove(ScriptContext *context) {
  const u16 partner = ScriptContext_GetVar(context), creature = ScriptContext_GetVar(context);
  u16 *species = ScriptContext_GetVarPointer(context), *move = ScriptContext_GetVarPointer(context);
  const BattleTower *t = *TowerCell(context);
  if (!t) return FALSE;
  // Partner entries start at index 2 of the trainer array, and the remainders keep both script
  // numbers in range.
  const FrontierVoskelData &z = t->trainers[2 + partner % BATTLE_TOWER_PARTNERS].voskels[creature % 2];
  // The low eleven bits hold the species and the bits above them the form: 0x0819 gives species 25
  // with form bits of 1.
  if (species) *species = z.speciesAndForm & 0x7FF;
  if (move) *move = z.moves[0];
  return FALSE;
}

BOOL ScrCmd_1DF(ScriptContext *context) {
  u16 *var = ScriptContext_GetVarPointer(context);
  const u32 code = BattleTower_TryGiveStreakGoods(context->fieldSystem->saveData);
  if (var) *var = (u16)code;
  return FALSE;
}

BOOL ScrCmd_1E0(ScriptContext *context) {
  u16 *var = ScriptContext_GetVarPointer(context);
  const u32 code = BattleTower_GetStreakGoodsState(context->fieldSystem->saveData);
  if (var) *var = (u16)code;
  return FALSE;
}

BOOL ScrCmd_GetBattlePoints(ScriptContext *context) {
  u16 *var = ScriptContext_GetVarPointer(context);
  if (var) *var = WifiBattleTowerRecord_UpdateBattlePoints(Online(context), 0, TOWER_OP_READ);
  return FALSE;
}

BOOL ScrCmd_GiveBattlePoints(ScriptContext *context) {
  const u16 points = ScriptContext_GetVar(context);
  WifiBattleTowerRecord_UpdateBattlePoints(Online(context), points, TOWER_OP_ADD);
  // The running total grows by the amount asked for; the result of the balance update isn't
  // consulted.
  GameRecords_AddToRecordValue(SaveData_GetGameRecords(context->fieldSystem->saveData), GAME_RECORD_POINTS_EARNED, points);
  return FALSE;
}

// The balance isn't compared with the cost here; ScrCmd_CheckBattlePoints is the command that
// answers whether it is enough.
BOOL ScrCmd_RemoveBattlePoints(ScriptContext *context) {
  const u16 points = ScriptContext_GetVar(context);
  WifiBattleTowerRecord_UpdateBattlePoints(Online(context), points, TOWER_OP_SUBTRACT);
  GameRecords_AddToRecordValue(SaveData_GetGameRecords(context->fieldSystem->saveData), GAME_RECORD_POINTS_SPENT, points);
  return FALSE;
}

BOOL ScrCmd_CheckBattlePoints(ScriptContext *context) {
  const u16 points = ScriptContext_GetVar(context);
  u16 *var = ScriptContext_GetVarPointer(context);
  // An exact balance is enough: 48 points against a cost of 48 stores 1.
  if (var) *var = WifiBattleTowerRecord_UpdateBattlePoints(Online(context), 0, TOWER_OP_READ) >= points;
  return FALSE;
}

namespace {

enum : u16 { TOWER_LINK_FIRST_COMMAND = 62, TOWER_LINK_KINDS = 3 };

// The reply 482 waits for has come once the frontier link's handlers set
// the receive state: 1 for the opponents, 2 for the other kinds.
BOOL TowerReplyArrived(ScriptContext *context) {
  BattleTower *t = *TowerCell(context);
  if (!t) return TRUE;  // the record was let go: nothing will arrive
  // An expected reply of 1 waits for state 1, while 0 or 2 waits for state 2.
  if (t->receiveState != (t->expectedReply == 1 ? 1 : 2)) return FALSE;
  // Reset so that the next wait can't end on this reply.
  t->receiveState = 0;
  if (u16 *var = FieldSystem_GetVarPointer(context->fieldSystem, t->resultVar)) *var = t->receivedValue;
  return TRUE;
}

}  // namespace

BOOL ScrCmd_BattleTower_SendCommMessage(ScriptContext *context) {
  const u16 kind = ScriptContext_GetVar(context);
  // Used only by kind 2, but read for each kind so that the operands stay in step with the script.
  const u16 retire = ScriptContext_GetVar(context);
  u16 *sent = ScriptContext_GetVarPointer(context);
  BattleTower *t = *TowerCell(context);
  SaveData *save = context->fieldSystem->saveData;
  if (!t || kind >= TOWER_LINK_KINDS) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": battle tower: no message of kind %u to send%s\n", kind,
                 t ? "" : " without a challenge record");
    ErrorHandling_AssertFail();
    if (sent) *sent = 0;
    return FALSE;
  }
  if (kind == 0) BattleTower_SendPlayerData(t, save);
  else if (kind == 1) BattleTower_SendTrainers(t);
  else BattleTower_SendShouldRetire(t, retire);
  if (!sub_0205E6D8(save)) {
    sub_0209BA80(t);
    // Kinds 0, 1 and 2 go out as commands 62, 63 and 64. A send that isn't accepted stores 0,
    // which the script can test.
    const BOOL accepted = CommSys_SendData(TOWER_LINK_FIRST_COMMAND + kind, t->sendBuffer, BATTLE_TOWER_LINK_BYTES);
    if (sent) *sent = accepted ? 1 : 0;
    return FALSE;
  }
  // No slot yet: the script sees 0 and sends again.
  if (!sub_02036614(CommSys_CurNetId(), t->sendBuffer)) return TRUE;
  if (sent) *sent = 1;
  return FALSE;
}

BOOL ScrCmd_1E2(ScriptContext *context) {
  const u16 expected = ScriptContext_GetVar(context);
  const u16 variable = ScriptContext_ReadHalfWord(context);
  FieldSystem *fs = context->fieldSystem;
  // On this route the task receives the variable id and does the waiting, so the record isn't
  // checked first.
  if (sub_0205E6D8(fs->saveData)) {
    BattleTower_StartReceivePartnerData(context->task, expected, variable);
    return TRUE;
  }
  BattleTower *t = *TowerCell(context);
  if (!t) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": battle tower: a reply awaited without a challenge record\n");
    ErrorHandling_AssertFail();
    if (u16 *var = FieldSystem_GetVarPointer(fs, variable)) *var = 0;
    return FALSE;
  }
  // The pause callback gets only the script context, so the variable and the expected kind are
  // left in the record for it before pausing. The receive state isn't cleared here, so a reply
  // that arrived earlier still ends the wait.
  t->resultVar = variable;
  t->expectedReply = (u8)expected;
  ScriptContext_Pause(context, TowerReplyArrived);
  return TRUE;
}

BOOL ScrCmd_GetBattleTowerMatchIndices(ScriptContext *context) {
  u16 *a = ScriptContext_GetVarPointer(context), *b = ScriptContext_GetVarPointer(context);
  const WifiBattleTowerDownloadData *data = SaveData_GetWifiBattleTowerDownloadData(context->fieldSystem->saveData);
  if (a) *a = data->matchFirst;
  if (b) *b = data->matchSecond;
  return FALSE;
}

BOOL ScrCmd_BattleTower_CheckHasMatchListData(ScriptContext *context) {
  u16 *var = ScriptContext_GetVarPointer(context);
  if (var) *var = SaveData_GetWifiBattleTowerDownloadData(context->fieldSystem->saveData)->hasMatchList != 0;
  return FALSE;
}

BOOL ScrCmd_MessageSeenBanlistSpecies(ScriptContext *context) {
  const u8 firstMessage = ScriptContext_ReadByte(context);
  const u16 number = ScriptContext_GetVar(context);
  const u16 attribute = ScriptContext_ReadHalfWord(context);
  // This operand is unused, but its byte must be consumed or the next command would be read from
  // the wrong place.
  ScriptContext_ReadByte(context);
  u8 count = 0;
  StringTemplate *strTemplate =
      BattleFrontier_MakeSeenBanlistSpeciesMsg(context->fieldSystem->saveData, number, attribute, 0, &count);
  if (!strTemplate) return FALSE;
  // The count filled in by the builder selects the message: a first message of 20 with a count of
  // 2 shows message 22.
  ScriptMessage_ShowTemplate(context, strTemplate, (u32)firstMessage + count, TRUE);
  StringTemplate_Free(strTemplate);
  ScriptContext_Pause(context, ScriptContext_WaitForFinishedPrinting);
  return TRUE;
}

}  // namespace QZ_NS
