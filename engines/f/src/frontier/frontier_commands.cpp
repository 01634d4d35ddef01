// The frontier's command table and the commands of the machine itself:
// ending and scene changes, variables, jumps and calls, comparisons,
// random numbers, waits and the save's event variables.
#include "f/frontier_commands.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/battle_frontier_app.h"
#include "f/frontier_script.h"
#include "f/math_util.h"
#include "f/services.h"
#include "f/system.h"
#include "f/vars_flags.h"

namespace QZ_NS {

namespace {

// These are the dimensions of the condition table. The three results are the values Compare
// returns.
enum : u32 { CONDITIONS = 6, RESULTS = 3, KEYS_AB = PAD_BUTTON_A | PAD_BUTTON_B };

// Commands reach the application through the script manager that owns their context.
BattleFrontierApp *Owner(FrontierScriptContext *ctx) { return ctx->manager->owner; }

// The wait register names the counter; a number naming no variable ends
// the wait.
BOOL CountDown(FrontierScriptContext *ctx) {
  // The variable is looked up again at each poll, because the register keeps its number and not
  // its address.
  u16 *counter = FrontierScriptContext_GetVarPointer(ctx, ctx->registers[0]);
  if (!counter) return TRUE;
  // The test uses the value from before the decrement. A counter of 3 is seen as 3, 2 and 1, so
  // the third poll ends the wait and leaves the variable at 0.
  const u16 value = *counter;
  *counter = (u16)(value - 1);
  return value == 1;
}

// A wait that is over as soon as it is polled, used to hold the script once after a scene change.
BOOL AtFirstPoll(FrontierScriptContext *) { return TRUE; }

BOOL ABPressed(FrontierScriptContext *) { return (gSystem.pressedKeys & KEYS_AB) != 0; }

// The remaining count lives in the register itself, unlike CountDown, where the register names a
// script variable. A key press ends the wait whatever count is left.
BOOL ABPressedOrTimeUp(FrontierScriptContext *ctx) {
  if (gSystem.pressedKeys & KEYS_AB) return TRUE;
  // As in CountDown, the old value is tested: a count of 2 runs out on the second poll.
  const u16 value = ctx->registers[0];
  ctx->registers[0] = (u16)(value - 1);
  return value == 1;
}

// The result is the column of the condition table: 3 against 7 gives 0, 7 against 7 gives 1 and 9
// against 7 gives 2. The comparison is unsigned, so 65535 is above 1.
u8 Compare(u16 left, u16 right) { return left < right ? 0 : left == right ? 1 : 2; }

// These variables belong to the save and are separate from the script variables that
// FrontierScriptContext_GetVarPointer finds. The result is null when there is no field data or no
// save, so callers test it.
u16 *EventVar(FrontierScriptContext *ctx, u16 number) {
  FrontierFieldData *data = BattleFrontier_GetFieldData(Owner(ctx));
  return data && data->saveData ? VarsFlags_GetVarAddress(SaveData_GetVarsFlags(data->saveData), number) : nullptr;
}

}  // namespace

// Filled from the ROM: the rows the machine accepts, and for each
// condition and comparison result whether a branch is taken.
QZ_MACHDATA static u32 gFrontierScrCmdFuncsCount;
// FrontierScrCmd_Count limits this number before handing it out.
QZ_ASSET(QZ_GAME_CODE, "frontier_commands_gFrontierScrCmdFuncsCount", gFrontierScrCmdFuncsCount, "u32")
QZ_MACHDATA static u8 sFrontierConditionTable[CONDITIONS][RESULTS];
// Rows are conditions and columns are comparison results; only an entry of exactly 1 takes the
// branch.
QZ_ASSET(QZ_GAME_CODE, "frontier_commands_sFrontierConditionTable", sFrontierConditionTable, "u8")

u32 FrontierScrCmd_Count(void) {
  // The count can shorten the usable part of the command table but never reach beyond its end.
  return gFrontierScrCmdFuncsCount > FRONTIER_SCR_CMDS ? FRONTIER_SCR_CMDS : gFrontierScrCmdFuncsCount;
}

namespace {

// A condition past the table never branches.
bool Holds(const FrontierScriptContext *ctx, u8 condition) {
  // Both indexes are checked before the table is read, since the condition is a raw byte from the
  // script.
  return condition < CONDITIONS && ctx->comparisonResult < RESULTS &&
         sFrontierConditionTable[condition][ctx->comparisonResult] == 1;
}

// The target of a signed offset operand; null (the context ending) when it
// lies outside the member.
const u8 *Target(FrontierScriptContext *ctx) {
  // The word is read unsigned and then cast, so 0xFFFFFFF0 means 16 bytes back and a script can
  // loop.
  const s32 offset = (s32)FrontierScriptContext_ReadWord(ctx);
  // After an overrun the word read is no real offset, so no target is worked out from it.
  return ctx->overrun ? nullptr : FrontierScriptContext_Offset(ctx, offset);
}

}  // namespace

// A command that returns FALSE lets the script go on, while TRUE yields the frame. The commands
// below follow this rule.
BOOL FrontierScrCmd_Noop(FrontierScriptContext *) { return FALSE; }

// Stopping the context is what ends the script; the returned FALSE does not ask for a wait.
BOOL FrontierScrCmd_End(FrontierScriptContext *ctx) {
  FrontierScriptContext_Stop(ctx);
  return FALSE;
}

// The application is told to leave only after this script has been stopped.
BOOL FrontierScrCmd_ExitFrontier(FrontierScriptContext *ctx) {
  FrontierScriptContext_Stop(ctx);
  BattleFrontier_ExitFrontier(Owner(ctx));
  return FALSE;
}

// The same script goes on after the scene change, so the context is paused here and not stopped as
// in FrontierScrCmd_ChangeScript.
BOOL FrontierScrCmd_ChangeSceneWithinScript(FrontierScriptContext *ctx) {
  const u16 scene = FrontierScriptContext_GetVar(ctx);
  // An overrun means an operand lay past the end of the script, so its value can't be used.
  // Commands with operands make this test after reading them and before any lasting change.
  if (ctx->overrun) return FALSE;
  BattleFrontier_ChangeScene(Owner(ctx), (u8)scene, FRONTIER_KEEP_SCRIPT);
  FrontierScriptContext_Pause(ctx, AtFirstPoll);
  return TRUE;
}

// The scene operand comes before the script operand. Both must be read in that order, as each read
// moves the script on.
BOOL FrontierScrCmd_ChangeScript(FrontierScriptContext *ctx) {
  const u16 scene = FrontierScriptContext_GetVar(ctx);
  const u16 script = FrontierScriptContext_GetVar(ctx);
  if (ctx->overrun) return FALSE;
  BattleFrontier_ChangeScene(Owner(ctx), (u8)scene, script);
  // The new script takes over from this one, so nothing after this command runs in the present
  // context.
  FrontierScriptContext_Stop(ctx);
  return FALSE;
}

// Both operands are plain halfwords. The frame count can't come from a variable here, and the
// second operand is the number of the variable that does the counting.
BOOL FrontierScrCmd_WaitTime(FrontierScriptContext *ctx) {
  const u16 frames = FrontierScriptContext_ReadHalfWord(ctx);
  const u16 number = FrontierScriptContext_ReadHalfWord(ctx);
  if (ctx->overrun) return FALSE;
  u16 *counter = FrontierScriptContext_GetVarPointer(ctx, number);
  if (!counter) return TRUE;  // nothing to count down: a frame's yield
  *counter = frames;
  // CountDown finds its variable through this register, so the number is stored before the pause
  // begins.
  ctx->registers[0] = number;
  FrontierScriptContext_Pause(ctx, CountDown);
  return TRUE;
}

// The value is read even when the destination names no variable. Skipping the read would make the
// next command start in the middle of this one's operands.
BOOL FrontierScrCmd_SetVarFromValue(FrontierScriptContext *ctx) {
  u16 *dst = FrontierScriptContext_TryGetVarPointer(ctx);
  const u16 value = FrontierScriptContext_ReadHalfWord(ctx);
  if (dst && !ctx->overrun) *dst = value;
  return FALSE;
}

// Both operands must name variables; if either does not, nothing is copied.
BOOL FrontierScrCmd_SetVarFromVar(FrontierScriptContext *ctx) {
  u16 *dst = FrontierScriptContext_TryGetVarPointer(ctx);
  const u16 *src = FrontierScriptContext_TryGetVarPointer(ctx);
  if (dst && src && !ctx->overrun) *dst = *src;
  return FALSE;
}

// The amount may be a plain value or a variable's content. The sum is cut to 16 bits, so 65535
// plus 2 gives 1.
BOOL FrontierScrCmd_AddVar(FrontierScriptContext *ctx) {
  u16 *dst = FrontierScriptContext_TryGetVarPointer(ctx);
  const u16 value = FrontierScriptContext_GetVar(ctx);
  if (dst && !ctx->overrun) *dst = (u16)(*dst + value);
  return FALSE;
}

// The difference wraps the same way: 3 minus 5 gives 65534.
BOOL FrontierScrCmd_SubVar(FrontierScriptContext *ctx) {
  u16 *dst = FrontierScriptContext_TryGetVarPointer(ctx);
  const u16 value = FrontierScriptContext_GetVar(ctx);
  if (dst && !ctx->overrun) *dst = (u16)(*dst - value);
  return FALSE;
}

// A null target makes no jump; Target has then already dealt with the bad offset.
BOOL FrontierScrCmd_GoTo(FrontierScriptContext *ctx) {
  if (const u8 *target = Target(ctx)) FrontierScriptContext_Jump(ctx, target);
  return FALSE;
}

// The offset is read before the condition is tested, so a branch not taken still leaves the script
// at the next command.
BOOL FrontierScrCmd_GoToIf(FrontierScriptContext *ctx) {
  const u8 condition = FrontierScriptContext_ReadByte(ctx);
  const u8 *target = Target(ctx);
  if (target && Holds(ctx, condition)) FrontierScriptContext_Jump(ctx, target);
  return FALSE;
}

// Unlike a jump, a call is meant to be ended by FrontierScrCmd_Return.
BOOL FrontierScrCmd_Call(FrontierScriptContext *ctx) {
  if (const u8 *target = Target(ctx)) FrontierScriptContext_Call(ctx, target);
  return FALSE;
}

BOOL FrontierScrCmd_Return(FrontierScriptContext *ctx) {
  FrontierScriptContext_Return(ctx);
  return FALSE;
}

// Operands and test are those of FrontierScrCmd_GoToIf; only the way of reaching the target
// differs.
BOOL FrontierScrCmd_CallIf(FrontierScriptContext *ctx) {
  const u8 condition = FrontierScriptContext_ReadByte(ctx);
  const u8 *target = Target(ctx);
  if (target && Holds(ctx, condition)) FrontierScriptContext_Call(ctx, target);
  return FALSE;
}

// The left side goes through the variable lookup, while the right side is a literal halfword. The
// result stays in the context until another comparison replaces it, so several branches can use
// one comparison.
BOOL FrontierScrCmd_CompareVarToValue(FrontierScriptContext *ctx) {
  const u16 left = FrontierScriptContext_GetVar(ctx);
  const u16 right = FrontierScriptContext_ReadHalfWord(ctx);
  if (!ctx->overrun) ctx->comparisonResult = Compare(left, right);
  return FALSE;
}

// An operand that names no variable counts as 0, so comparing it with a variable holding 0 gives
// equal.
BOOL FrontierScrCmd_CompareVarToVar(FrontierScriptContext *ctx) {
  const u16 *left = FrontierScriptContext_TryGetVarPointer(ctx);
  const u16 *right = FrontierScriptContext_TryGetVarPointer(ctx);
  if (!ctx->overrun) ctx->comparisonResult = Compare(left ? *left : 0, right ? *right : 0);
  return FALSE;
}

BOOL FrontierScrCmd_Dummy27(FrontierScriptContext *) { return FALSE; }

// The result lies from 0 to bound minus 1: a random 1000 with a bound of 7 gives 6. This command
// yields the frame although it waits for nothing.
BOOL FrontierScrCmd_GetRandom(FrontierScriptContext *ctx) {
  u16 *dst = FrontierScriptContext_TryGetVarPointer(ctx);
  const u16 bound = FrontierScriptContext_GetVar(ctx);
  if (ctx->overrun) return FALSE;
  // One number is drawn even when the bound is 0 or there is no destination, so the random
  // sequence moves on by one in those cases too.
  const u16 value = LCRNG_Next();
  // A bound of 0 gives 0.
  if (dst) *dst = bound ? (u16)(value % bound) : 0;
  return TRUE;
}

// There is no time limit; only A or B ends this wait.
BOOL FrontierScrCmd_WaitABPress(FrontierScriptContext *ctx) {
  FrontierScriptContext_Pause(ctx, ABPressed);
  return TRUE;
}

// The limit may come from a variable, unlike the one in FrontierScrCmd_WaitTime. It is copied into
// the register, so the countdown leaves that variable unchanged.
BOOL FrontierScrCmd_WaitABPressTime(FrontierScriptContext *ctx) {
  const u16 frames = FrontierScriptContext_GetVar(ctx);
  if (ctx->overrun) return FALSE;
  ctx->registers[0] = frames;
  FrontierScriptContext_Pause(ctx, ABPressedOrTimeUp);
  return TRUE;
}

// The operand is read only to step over it, and the command then yields the frame.
BOOL FrontierScrCmd_Dummy3C(FrontierScriptContext *ctx) {
  FrontierScriptContext_TryGetVarPointer(ctx);
  return TRUE;
}

// The number is read as a plain halfword, because it names a variable of the save and must not be
// looked up as a script variable. Without a save the value is dropped.
BOOL FrontierScrCmd_SetSystemVar(FrontierScriptContext *ctx) {
  const u16 number = FrontierScriptContext_ReadHalfWord(ctx);
  const u16 value = FrontierScriptContext_GetVar(ctx);
  if (ctx->overrun) return FALSE;
  if (u16 *var = EventVar(ctx, number)) *var = value;
  return FALSE;
}

// The operands are the other way round in meaning: the save's variable number comes first and the
// script variable that receives it second.
BOOL FrontierScrCmd_GetSystemVar(FrontierScriptContext *ctx) {
  const u16 number = FrontierScriptContext_ReadHalfWord(ctx);
  u16 *dst = FrontierScriptContext_TryGetVarPointer(ctx);
  if (ctx->overrun || !dst) return FALSE;
  // A variable that can't be reached reads as 0, so the destination never keeps an old value that
  // could pass for the answer.
  const u16 *var = EventVar(ctx, number);
  *dst = var ? *var : 0;
  return FALSE;
}

// Its one halfword is skipped so that the following command is read from the right place.
BOOL FrontierScrCmd_Dummy96(FrontierScriptContext *ctx) {
  FrontierScriptContext_ReadHalfWord(ctx);
  return FALSE;
}

// The order is the numbering: a row's position is its command number, as with
// FrontierScrCmd_Dummy27 at row 0x27 and FrontierScrCmd_Dummy3C at row 0x3C. A row added or
// removed in the middle shifts every later command, and a missing row at the end would leave a
// null pointer there.
QZ_MACHDATA FrontierScrCmdFunc gFrontierScrCmdFuncs[FRONTIER_SCR_CMDS] = {
    FrontierScrCmd_Noop,
    FrontierScrCmd_End,
    FrontierScrCmd_ExitFrontier,
    FrontierScrCmd_ChangeSceneWithinScript,
    FrontierScrCmd_ChangeScript,
    FrontierScrCmd_WaitTime,
    FrontierScrCmd_SetVarFromValue,
    FrontierScrCmd_SetVarFromVar,
    FrontierScrCmd_AddVar,
    FrontierScrCmd_SubVar,
    FrontierScrCmd_GoTo,
    FrontierScrCmd_GoToIf,
    FrontierScrCmd_Call,
    FrontierScrCmd_Return,
    FrontierScrCmd_CallIf,
    FrontierScrCmd_MessageInstant,
    FrontierScrCmd_MessageNoSkip,
    FrontierScrCmd_Message,
    FrontierScrCmd_CloseMessage,
    FrontierScrCmd_FadeScreen,
    FrontierScrCmd_WaitFadeScreen,
    FrontierScrCmd_InitGlobalTextMenu,
    FrontierScrCmd_InitLocalTextMenu,
    FrontierScrCmd_AddMenuEntry,
    FrontierScrCmd_AddMenuEntryWithDesc,
    FrontierScrCmd_ShowMenu,
    FrontierScrCmd_InitGlobalTextListMenu,
    FrontierScrCmd_InitLocalTextListMenu,
    FrontierScrCmd_AddListMenuEntry,
    FrontierScrCmd_ShowListMenu,
    FrontierScrCmd_FreeListMenu,
    FrontierScrCmd_ShowYesNoMenu,
    FrontierScrCmd_CompareVarToValue,
    FrontierScrCmd_CompareVarToVar,
    FrontierScrCmd_22,
    FrontierScrCmd_23,
    FrontierScrCmd_24,
    FrontierScrCmd_25,
    FrontierScrCmd_26,
    FrontierScrCmd_Dummy27,
    FrontierScrCmd_ApplyMovement,
    FrontierScrCmd_WaitMovement,
    FrontierScrCmd_2A,
    FrontierScrCmd_2B,
    FrontierScrCmd_2C,
    FrontierScrCmd_2D,
    FrontierScrCmd_2E,
    FrontierScrCmd_2F,
    FrontierScrCmd_30,
    FrontierScrCmd_31,
    FrontierScrCmd_32,
    FrontierScrCmd_33,
    FrontierScrCmd_34,
    FrontierScrCmd_SyncConnectedPlayers,
    FrontierScrCmd_ClearReceivedTempDataAllPlayers,
    FrontierScrCmd_EndCommunication,
    FrontierScrCmd_GetRandom,
    FrontierScrCmd_HealParty,
    FrontierScrCmd_WaitABPress,
    FrontierScrCmd_WaitABPressTime,
    FrontierScrCmd_Dummy3C,
    FrontierScrCmd_SetSystemVar,
    FrontierScrCmd_GetSystemVar,
    FrontierScrCmd_3F,
    FrontierScrCmd_GetPlayerObjEventGfx,
    FrontierScrCmd_InitParticleSystem,
    FrontierScrCmd_FreeParticleSystem,
    FrontierScrCmd_CreateParticleSystemEmitter,
    FrontierScrCmd_WaitForParticleSystemEmitters,
    FrontierScrCmd_45,
    FrontierScrCmd_46,
    FrontierScrCmd_PlayFrontierBrainEncounterEffect,
    FrontierScrCmd_IncrementRecordValue,
    FrontierScrCmd_AddToRecordValue,
    FrontierScrCmd_IncrementTrainerScore,
    FrontierScrCmd_4B,
    FrontierScrCmd_4C,
    FrontierScrCmd_4D,
    FrontierScrCmd_4E,
    FrontierScrCmd_4F,
    FrontierScrCmd_ShowCastlePointsWindows,
    FrontierScrCmd_ClearCastlePointsWindows,
    FrontierScrCmd_ReprintCastlePointsInfo,
    FrontierScrCmd_53,
    FrontierScrCmd_54,
    FrontierScrCmd_PlaySoundEffect,
    FrontierScrCmd_StopSoundEffect,
    FrontierScrCmd_WaitSoundEffect,
    FrontierScrCmd_PlayFanfare,
    FrontierScrCmd_WaitFanfare,
    FrontierScrCmd_PlayBGM,
    FrontierScrCmd_StopBGM,
    FrontierScrCmd_InitBattleFactory,
    FrontierScrCmd_BattleFactory_LoadTrainersForRound,
    FrontierScrCmd_FreeBattleFactory,
    FrontierScrCmd_OpenBattleFactoryAppInitial,
    FrontierScrCmd_BattleFactory_CleanupBattle,
    FrontierScrCmd_BattleFactory_StartBattle,
    FrontierScrCmd_OpenBattleFactoryAppForTrade,
    FrontierScrCmd_AddSelectedRentalsToParty,
    FrontierScrCmd_BattleFactory_SetupNextOpponent,
    FrontierScrCmd_BattleFactory_ApplyTrade,
    FrontierScrCmd_BattleFactory_SetupNextOpponentsParty,
    FrontierScrCmd_CallBattleFactoryFunction,
    FrontierScrCmd_BattleFactory_CheckWonBattle,
    FrontierScrCmd_BattleFactory_SendCommMessage,
    FrontierScrCmd_BattleFactory_WaitForCommResponses,
    FrontierScrCmd_BattleFactory_PrintTrainerIntro,
    FrontierScrCmd_InitNewBattleRecording,
    FrontierScrCmd_6D,
    FrontierScrCmd_6E,
    FrontierScrCmd_FreeBattleRecording,
    FrontierScrCmd_70,
    FrontierScrCmd_71,
    FrontierScrCmd_72,
    FrontierScrCmd_73,
    FrontierScrCmd_SaveDataExtraInit,
    FrontierScrCmd_GetMiscSaveBlockInitFlag,
    FrontierScrCmd_BattleHall_UpdateWinRecord,
    FrontierScrCmd_ShowSavingIcon,
    FrontierScrCmd_HideSavingIcon,
    FrontierScrCmd_BufferItemName,
    FrontierScrCmd_BufferNumber,
    FrontierScrCmd_BufferPlayerName,
    FrontierScrCmd_BufferPartnerName,
    FrontierScrCmd_BufferMoveName,
    FrontierScrCmd_BufferSpeciesName,
    FrontierScrCmd_BufferTypeName,
    FrontierScrCmd_BufferRivalName,
    FrontierScrCmd_GetNumBattlePoints,
    FrontierScrCmd_GiveBattlePoints,
    FrontierScrCmd_RemoteBattlePoints,
    FrontierScrCmd_CallBattleTowerFunction,
    FrontierScrCmd_BattleTower_PrintTrainerIntro,
    FrontierScrCmd_FreeTowerStruct,
    FrontierScrCmd_BattleTower_StartBattle,
    FrontierScrCmd_BattleTower_CheckWonBattle,
    FrontierScrCmd_BattleTower_SendRetireMessage,
    FrontierScrCmd_BattleTower_WaitForRetireMessage,
    FrontierScrCmd_InitBattleHall,
    FrontierScrCmd_BattleHall_SetupNextOpponent,
    FrontierScrCmd_FreeBattleHall,
    FrontierScrCmd_OpenBattleHallApp,
    FrontierScrCmd_BattleHall_CleanupBattle,
    FrontierScrCmd_BattleHall_StartBattle,
    FrontierScrCmd_CallBattleHallFunction,
    FrontierScrCmd_BattleHall_CheckWonBattle,
    FrontierScrCmd_BattleHall_SendCommMessage,
    FrontierScrCmd_94,
    FrontierScrCmd_BattleHall_PrintTrainerIntro,
    FrontierScrCmd_Dummy96,
    FrontierScrCmd_InitBattleCastle,
    FrontierScrCmd_LoadTrainersForRound,
    FrontierScrCmd_FreeBattleCastle,
    FrontierScrCmd_OpenBattleCastleSelfApp,
    FrontierScrCmd_BattleCastle_CleanupBattle,
    FrontierScrCmd_BattleCastle_StartBattle,
    FrontierScrCmd_OpenBattleCastleOpponentApp,
    FrontierScrCmd_BattleCastle_SetupFirstOpponent,
    FrontierScrCmd_BattleCastle_SetupNextOpponent,
    FrontierScrCmd_CallBattleCastleFunction,
    FrontierScrCmd_BattleCastle_CheckWonBattle,
    FrontierScrCmd_BattleCastle_SendCommMessage,
    FrontierScrCmd_BattleCastle_WaitForCommResponses,
    FrontierScrCmd_DummyOpenBattleCastleApp,
    FrontierScrCmd_A5,
    FrontierScrCmd_GetCurrentCastlePoints,
    FrontierScrCmd_SpendCastlePoints,
    FrontierScrCmd_ReceiveCastlePoints,
    FrontierScrCmd_BattleCastle_PrintTrainerIntro,
    FrontierScrCmd_InitYTCFacilitySelector,
    FrontierScrCmd_FreeYTCFacilitySelector,
    FrontierScrCmd_YTCFacilitySelector_SendCommMessage,
    FrontierScrCmd_YTCFacilitySelector_WaitForCommResponses,
    FrontierScrCmd_CheckIfSameFacilityChosen,
    FrontierScrCmd_ManageFacilitySelectorSubApp,
    FrontierScrCmd_GetSelectedPartyMenuSlots,
    FrontierScrCmd_CheckIfPartnerDroppedOut,
    FrontierScrCmd_CallYTCFacilitySelectorFunction,
    FrontierScrCmd_InitBattleTower,
    FrontierScrCmd_SendTowerTrainerIDList,
    FrontierScrCmd_WaitForTowerTrainerIDListResponses,
    FrontierScrCmd_FreeBattleTower,
    FrontierScrCmd_SetWiFiListHostFriendCurrentDate,
    FrontierScrCmd_InitBattleArcade,
    FrontierScrCmd_BattleArcade_LoadTrainersForRound,
    FrontierScrCmd_FreeBattleArcade,
    FrontierScrCmd_BattleArcade_CleanupBattle,
    FrontierScrCmd_BattleArcade_StartBattle,
    FrontierScrCmd_BattleArcade_SetupFirstOpponent,
    FrontierScrCmd_BattleArcade_SetupNextOpponent,
    FrontierScrCmd_CallBattleArcadeFunction,
    FrontierScrCmd_BattleArcade_CheckWonBattle,
    FrontierScrCmd_BattleArcade_SendCommMessage,
    FrontierScrCmd_BattleArcade_WaitForCommResponses,
    FrontierScrCmd_OpenBattleArcadeApp,
    FrontierScrCmd_BattleArcade_PrintTrainerIntro,
    FrontierScrCmd_ApplyArcadeEffect,
    FrontierScrCmd_SetItemDrawFlag,
    FrontierScrCmd_C7,
    FrontierScrCmd_C8,
    FrontierScrCmd_C9,
    FrontierScrCmd_SetMenuXOriginSide,
    FrontierScrCmd_SetMenuYOriginSide,
};

}  // namespace QZ_NS
