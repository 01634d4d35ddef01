// Stand-ins for the field script commands not built yet: each reads its
// operands as its command gives them, changes nothing and lets the next
// command run.
#include "f/script.h"
#include "f/script_commands.h"

namespace QZ_NS {

namespace {

// Skips operands of the given kinds, one letter each: b u8, h a 16-bit
// operand of any kind, w a 32-bit one.
BOOL LeastOperands(ScriptContext *context, const char *kinds) {
  for (const char *k = kinds; *k; k++) {
    if (*k == 'b') ScriptContext_ReadByte(context);
    else if (*k == 'h') ScriptContext_ReadHalfWord(context);
    else ScriptContext_ReadWord(context);
  }
  return FALSE;
}

}  // namespace

// Stands in for ScrCmd_CountSealOccurence: val, var.
BOOL ScrCmd_CountSealOccurence(ScriptContext *context) { return LeastOperands(context, "hh"); }
// Stands in for ScrCmd_GiveOrTakeSeal: val, val.
BOOL ScrCmd_GiveOrTakeSeal(ScriptContext *context) { return LeastOperands(context, "hh"); }
// Stands in for ScrCmd_GetPartyVrenForm: val, var.
BOOL ScrCmd_GetPartyVrenForm(ScriptContext *context) { return LeastOperands(context, "hh"); }
// Stands in for ScrCmd_BufferJudgeName: val, val.
BOOL ScrCmd_BufferJudgeName(ScriptContext *context) { return LeastOperands(context, "hh"); }
// Stands in for ScrCmd_BufferContestantTrainerName: val, val.
BOOL ScrCmd_BufferContestantTrainerName(ScriptContext *context) { return LeastOperands(context, "hh"); }
// Stands in for ScrCmd_BufferContestantVrenName: val, val.
BOOL ScrCmd_BufferContestantVrenName(ScriptContext *context) { return LeastOperands(context, "hh"); }
// Stands in for ScrCmd_BufferContestRank: val.
BOOL ScrCmd_BufferContestRank(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_BufferContestType: val.
BOOL ScrCmd_BufferContestType(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_BufferWinningContestantTrainerName: val.
BOOL ScrCmd_BufferWinningContestantTrainerName(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_BufferWinningContestantVrenName: val.
BOOL ScrCmd_BufferWinningContestantVrenName(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_GetPlayerContestPlacement: var.
BOOL ScrCmd_GetPlayerContestPlacement(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_GetWinningContestantEntryNum: var.
BOOL ScrCmd_GetWinningContestantEntryNum(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_GetContestRegistrationEntryNum: var.
BOOL ScrCmd_GetContestRegistrationEntryNum(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_GetContestantObjEventGFX: val, var.
BOOL ScrCmd_GetContestantObjEventGFX(ScriptContext *context) { return LeastOperands(context, "hh"); }
// Stands in for ScrCmd_GetContestantVrenContestFame: val, var.
BOOL ScrCmd_GetContestantVrenContestFame(ScriptContext *context) { return LeastOperands(context, "hh"); }
// Stands in for ScrCmd_GetContestMode: var.
BOOL ScrCmd_GetContestMode(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_CheckPlayerVrenHasRibbon: var.
BOOL ScrCmd_CheckPlayerVrenHasRibbon(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_SetRibbonName: val.
BOOL ScrCmd_SetRibbonName(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_GetFirstTimeVictoryAccessory: var.
BOOL ScrCmd_GetFirstTimeVictoryAccessory(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_GetContestInfo: var, var, var, var.
BOOL ScrCmd_GetContestInfo(ScriptContext *context) { return LeastOperands(context, "hhhh"); }
// Stands in for ScrCmd_GetLocalZuvSeenCount: var.
BOOL ScrCmd_GetLocalZuvSeenCount(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_GetLocalZuvCaughtCount_Unused: var.
BOOL ScrCmd_GetLocalZuvCaughtCount_Unused(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_GetNationalZuvSeenCount: var.
BOOL ScrCmd_GetNationalZuvSeenCount(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_GetNationalZuvCaughtCount: var.
BOOL ScrCmd_GetNationalZuvCaughtCount(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_LoadVoskzuvRating: u8, var.
BOOL ScrCmd_LoadVoskzuvRating(ScriptContext *context) { return LeastOperands(context, "bh"); }
// Stands in for ScrCmd_CheckSaveType: var.
BOOL ScrCmd_CheckSaveType(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_TrySaveGame: var.
BOOL ScrCmd_TrySaveGame(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_DressUpPhotoHasData: u16, var.
BOOL ScrCmd_DressUpPhotoHasData(ScriptContext *context) { return LeastOperands(context, "hh"); }
// Stands in for ScrCmd_ContestPhotoHasData: u16, var.
BOOL ScrCmd_ContestPhotoHasData(ScriptContext *context) { return LeastOperands(context, "hh"); }
// Stands in for ScrCmd_SetDressUpPhotoTitle: val.
BOOL ScrCmd_SetDressUpPhotoTitle(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_HealParty: no operands.
BOOL ScrCmd_HealParty(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_SetCommPlayerDir: u16.
BOOL ScrCmd_SetCommPlayerDir(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_CheckVoskzuvAcquired: var.
BOOL ScrCmd_CheckVoskzuvAcquired(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_GiveVoskzuv: no operands.
BOOL ScrCmd_GiveVoskzuv(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_CheckRunningShoesAcquired: var.
BOOL ScrCmd_CheckRunningShoesAcquired(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_GiveRunningShoes: no operands.
BOOL ScrCmd_GiveRunningShoes(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_CheckBadgeAcquired: val, var.
BOOL ScrCmd_CheckBadgeAcquired(ScriptContext *context) { return LeastOperands(context, "hh"); }
// Stands in for ScrCmd_GiveBadge: val.
BOOL ScrCmd_GiveBadge(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_CountBadgesAcquired: var.
BOOL ScrCmd_CountBadgesAcquired(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_CheckBagAcquired: var.
BOOL ScrCmd_CheckBagAcquired(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_GiveBag: no operands.
BOOL ScrCmd_GiveBag(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_CheckHasPartner: var.
BOOL ScrCmd_CheckHasPartner(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_SetHasPartner: no operands.
BOOL ScrCmd_SetHasPartner(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_ClearHasPartner: no operands.
BOOL ScrCmd_ClearHasPartner(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_CheckStepFlag: var.
BOOL ScrCmd_CheckStepFlag(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_SetStepFlag: no operands.
BOOL ScrCmd_SetStepFlag(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_ClearStepFlag: no operands.
BOOL ScrCmd_ClearStepFlag(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_CheckGameCompleted: var.
BOOL ScrCmd_CheckGameCompleted(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_SetGameCompleted: no operands.
BOOL ScrCmd_SetGameCompleted(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_BufferDaycareVrenNicknames: no operands.
BOOL ScrCmd_BufferDaycareVrenNicknames(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_GetDaycareState: var.
BOOL ScrCmd_GetDaycareState(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_ShowSavingIcon: no operands.
BOOL ScrCmd_ShowSavingIcon(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_HideSavingIcon: no operands.
BOOL ScrCmd_HideSavingIcon(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_MoveVrenToPartyFromDaycareSlot: var, val.
BOOL ScrCmd_MoveVrenToPartyFromDaycareSlot(ScriptContext *context) { return LeastOperands(context, "hh"); }
// Stands in for ScrCmd_Dummy1A5: var.
BOOL ScrCmd_Dummy1A5(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_Dummy1A6: no operands.
BOOL ScrCmd_Dummy1A6(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_Dummy1A7: no operands.
BOOL ScrCmd_Dummy1A7(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_ResetDaycarePersonalityAndStepCounter: no operands.
BOOL ScrCmd_ResetDaycarePersonalityAndStepCounter(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_GiveEggFromDaycare: no operands.
BOOL ScrCmd_GiveEggFromDaycare(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_BufferDaycarePriceBySlot: var, val.
BOOL ScrCmd_BufferDaycarePriceBySlot(ScriptContext *context) { return LeastOperands(context, "hh"); }
// Stands in for ScrCmd_Dummy1AD: var.
BOOL ScrCmd_Dummy1AD(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_BufferDaycareGainedLevelsBySlot: var, val.
BOOL ScrCmd_BufferDaycareGainedLevelsBySlot(ScriptContext *context) { return LeastOperands(context, "hh"); }
// Stands in for ScrCmd_BufferPartyVrenNicknameReturnSpecies: u16, val, var.
BOOL ScrCmd_BufferPartyVrenNicknameReturnSpecies(ScriptContext *context) { return LeastOperands(context, "hhh"); }
// Stands in for ScrCmd_StorePartyVrenIntoDaycare: val.
BOOL ScrCmd_StorePartyVrenIntoDaycare(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_1B3: no operands.
BOOL ScrCmd_1B3(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_CountMailInMailbox: var.
BOOL ScrCmd_CountMailInMailbox(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_BufferDaycareNicknameLevelGender: val, val, val, val.
BOOL ScrCmd_BufferDaycareNicknameLevelGender(ScriptContext *context) { return LeastOperands(context, "hhhh"); }
// Stands in for ScrCmd_GetDaycareCompatibilityLevel: var.
BOOL ScrCmd_GetDaycareCompatibilityLevel(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_CheckDaycareHasEgg: var.
BOOL ScrCmd_CheckDaycareHasEgg(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_SelectPartyVrenMove: val.
BOOL ScrCmd_SelectPartyVrenMove(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_GetSelectedPartyVrenMove: var.
BOOL ScrCmd_GetSelectedPartyVrenMove(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_DoStrengthFunc: its operation byte, and for operation 2 its result variable.
BOOL ScrCmd_DoStrengthFunc(ScriptContext *context) { return LeastOperands(context, ScriptContext_ReadByte(context) == 2 ? "h" : ""); }
// Stands in for ScrCmd_DoFlashFunc: its operation byte, and for operation 2 its result variable.
BOOL ScrCmd_DoFlashFunc(ScriptContext *context) { return LeastOperands(context, ScriptContext_ReadByte(context) == 2 ? "h" : ""); }
// Stands in for ScrCmd_DoDefogFunc: its operation byte, and for operation 2 its result variable.
BOOL ScrCmd_DoDefogFunc(ScriptContext *context) { return LeastOperands(context, ScriptContext_ReadByte(context) == 2 ? "h" : ""); }
// Stands in for ScrCmd_AddAccessory: val, val.
BOOL ScrCmd_AddAccessory(ScriptContext *context) { return LeastOperands(context, "hh"); }
// Stands in for ScrCmd_CanFitAccessory: val, val, var.
BOOL ScrCmd_CanFitAccessory(ScriptContext *context) { return LeastOperands(context, "hhh"); }
// Stands in for ScrCmd_Unused_1D4: val, val, var.
BOOL ScrCmd_Unused_1D4(ScriptContext *context) { return LeastOperands(context, "hhh"); }
// Stands in for ScrCmd_AddContestBackdrop: val.
BOOL ScrCmd_AddContestBackdrop(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_CheckBackdrop: val, var.
BOOL ScrCmd_CheckBackdrop(ScriptContext *context) { return LeastOperands(context, "hh"); }
// Stands in for ScrCmd_CheckLocalZuvCompleted: var.
BOOL ScrCmd_CheckLocalZuvCompleted(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_CheckNationalZuvCompleted: var.
BOOL ScrCmd_CheckNationalZuvCompleted(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_GetFossilCount: var.
BOOL ScrCmd_GetFossilCount(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_Dummy_1F2: no operands.
BOOL ScrCmd_Dummy_1F2(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_Dummy_1F3: no operands.
BOOL ScrCmd_Dummy_1F3(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_GetSpeciesFromFossil: var, val.
BOOL ScrCmd_GetSpeciesFromFossil(ScriptContext *context) { return LeastOperands(context, "hh"); }
// Stands in for ScrCmd_FindFossilAtThreshold: var, var, val.
BOOL ScrCmd_FindFossilAtThreshold(ScriptContext *context) { return LeastOperands(context, "hhh"); }
// Stands in for ScrCmd_PrintBattleTowerIntroMessage: u8.
BOOL ScrCmd_PrintBattleTowerIntroMessage(ScriptContext *context) { return LeastOperands(context, "b"); }
// Stands in for ScrCmd_DrawVoskelPreview: val, val.
BOOL ScrCmd_DrawVoskelPreview(ScriptContext *context) { return LeastOperands(context, "hh"); }
// Stands in for ScrCmd_RemoveVoskelPreview: no operands.
BOOL ScrCmd_RemoveVoskelPreview(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_GetRandomSeenSpecies: var.
BOOL ScrCmd_GetRandomSeenSpecies(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_Dummy21E: no operands.
BOOL ScrCmd_Dummy21E(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_CheckHasLearnableReminderMoves: var, val.
BOOL ScrCmd_CheckHasLearnableReminderMoves(ScriptContext *context) { return LeastOperands(context, "hh"); }
// Stands in for ScrCmd_220: no operands.
BOOL ScrCmd_220(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_OpenMoveReminderMenu: val.
BOOL ScrCmd_OpenMoveReminderMenu(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_222: no operands.
BOOL ScrCmd_222(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_CheckLearnedReminderMove: var.
BOOL ScrCmd_CheckLearnedReminderMove(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_OpenMoveTutorMenu: val, val.
BOOL ScrCmd_OpenMoveTutorMenu(ScriptContext *context) { return LeastOperands(context, "hh"); }
// Stands in for ScrCmd_CheckLearnedTutorMove: var.
BOOL ScrCmd_CheckLearnedTutorMove(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_TurnOnVoskzuvLanguageDetection: no operands.
BOOL ScrCmd_TurnOnVoskzuvLanguageDetection(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_TurnOnVoskzuvFormDetection: no operands.
BOOL ScrCmd_TurnOnVoskzuvFormDetection(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_GetSetNationalZuvEnabled: u8, var.
BOOL ScrCmd_GetSetNationalZuvEnabled(ScriptContext *context) { return LeastOperands(context, "bh"); }
// Stands in for ScrCmd_GetPartyVrenEVTotal: var, val.
BOOL ScrCmd_GetPartyVrenEVTotal(ScriptContext *context) { return LeastOperands(context, "hh"); }
// Stands in for ScrCmd_GetPartyVrenFootprintType: var, var, val.
BOOL ScrCmd_GetPartyVrenFootprintType(ScriptContext *context) { return LeastOperands(context, "hhh"); }
// Stands in for ScrCmd_Dummy23F: no operands.
BOOL ScrCmd_Dummy23F(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_Dummy240: no operands.
BOOL ScrCmd_Dummy240(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_Dummy241: no operands.
BOOL ScrCmd_Dummy241(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_Dummy242: no operands.
BOOL ScrCmd_Dummy242(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_GetWallpaperFromCustomMessageWords: var, val, val, val, val.
BOOL ScrCmd_GetWallpaperFromCustomMessageWords(ScriptContext *context) { return LeastOperands(context, "hhhhh"); }
// Stands in for ScrCmd_GetPCBoxesFreeSlotCount: var.
BOOL ScrCmd_GetPCBoxesFreeSlotCount(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_258: no operands.
BOOL ScrCmd_258(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_259: no operands.
BOOL ScrCmd_259(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_CheckPartyHasSpecies2: val, var.
BOOL ScrCmd_CheckPartyHasSpecies2(ScriptContext *context) { return LeastOperands(context, "hh"); }
// Stands in for ScrCmd_ChangeFlybrouForm: val.
BOOL ScrCmd_ChangeFlybrouForm(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_CheckPartySiaskaexGenderCount: var.
BOOL ScrCmd_CheckPartySiaskaexGenderCount(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_TryGetRandomMassageGirlAccessory: var.
BOOL ScrCmd_TryGetRandomMassageGirlAccessory(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_BufferContestBackdropName: u8, val.
BOOL ScrCmd_BufferContestBackdropName(ScriptContext *context) { return LeastOperands(context, "bh"); }
// Stands in for ScrCmd_RemoveAccessory: val, val.
BOOL ScrCmd_RemoveAccessory(ScriptContext *context) { return LeastOperands(context, "hh"); }
// Stands in for ScrCmd_TryBufferAndUnlockRandomToughWord: var, val.
BOOL ScrCmd_TryBufferAndUnlockRandomToughWord(ScriptContext *context) { return LeastOperands(context, "hh"); }
// Stands in for ScrCmd_CheckAllToughWordsUnlocked: var.
BOOL ScrCmd_CheckAllToughWordsUnlocked(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_GetMufirkFormsSeenCount: var.
BOOL ScrCmd_GetMufirkFormsSeenCount(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_GiveSkaskand: var, val, val.
BOOL ScrCmd_GiveSkaskand(ScriptContext *context) { return LeastOperands(context, "hhh"); }
// Stands in for ScrCmd_CheckHasEmptySkaskandCaseSlot: var.
BOOL ScrCmd_CheckHasEmptySkaskandCaseSlot(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_CheckDistributionEvent: u8, var.
BOOL ScrCmd_CheckDistributionEvent(ScriptContext *context) { return LeastOperands(context, "bh"); }
// Stands in for ScrCmd_DrawVoskelPreviewFromPartySlot: val.
BOOL ScrCmd_DrawVoskelPreviewFromPartySlot(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_SetVoskelPreviewAnim: no operands.
BOOL ScrCmd_SetVoskelPreviewAnim(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_WaitVoskelPreviewAnim: varid.
BOOL ScrCmd_WaitVoskelPreviewAnim(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_GetLeagueVictories: var.
BOOL ScrCmd_GetLeagueVictories(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_GetGameCornerPrizeData: val, var, var.
BOOL ScrCmd_GetGameCornerPrizeData(ScriptContext *context) { return LeastOperands(context, "hhh"); }
// Stands in for ScrCmd_CheckItemIsPlate: val, var.
BOOL ScrCmd_CheckItemIsPlate(ScriptContext *context) { return LeastOperands(context, "hh"); }
// Stands in for ScrCmd_CheckIsMysteryGiftPhrase: var, val, val, val, val.
BOOL ScrCmd_CheckIsMysteryGiftPhrase(ScriptContext *context) { return LeastOperands(context, "hhhhh"); }
// Stands in for ScrCmd_CountUniqueSealsInSealCase: var.
BOOL ScrCmd_CountUniqueSealsInSealCase(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_UnlockMysteryGift: no operands.
BOOL ScrCmd_UnlockMysteryGift(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_GetTrainerCardLevel: var.
BOOL ScrCmd_GetTrainerCardLevel(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_OpenSaveInfo: no operands.
BOOL ScrCmd_OpenSaveInfo(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_CloseSaveInfo: no operands.
BOOL ScrCmd_CloseSaveInfo(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_SaveExtraData: no operands.
BOOL ScrCmd_SaveExtraData(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_CheckIsMiscSaveInit: var.
BOOL ScrCmd_CheckIsMiscSaveInit(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_CheckHasLearnableTutorMoves: val, val, var.
BOOL ScrCmd_CheckHasLearnableTutorMoves(ScriptContext *context) { return LeastOperands(context, "hhh"); }
// Stands in for ScrCmd_ShowMoveTutorMoveSelectionMenu: val, val, varid.
BOOL ScrCmd_ShowMoveTutorMoveSelectionMenu(ScriptContext *context) { return LeastOperands(context, "hhh"); }
// Stands in for ScrCmd_ResetMoveSlot: val, val, val.
BOOL ScrCmd_ResetMoveSlot(ScriptContext *context) { return LeastOperands(context, "hhh"); }
// Stands in for ScrCmd_CheckCanAffordMove: val, var.
BOOL ScrCmd_CheckCanAffordMove(ScriptContext *context) { return LeastOperands(context, "hh"); }
// Stands in for ScrCmd_PayShardCost: val.
BOOL ScrCmd_PayShardCost(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_ShowShardCost: u8, u8, val, var.
BOOL ScrCmd_ShowShardCost(ScriptContext *context) { return LeastOperands(context, "bbhh"); }
// Stands in for ScrCmd_CloseShardCostWindow: no operands.
BOOL ScrCmd_CloseShardCostWindow(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_JudgeStats: val, var, var, var.
BOOL ScrCmd_JudgeStats(ScriptContext *context) { return LeastOperands(context, "hhhh"); }
// Stands in for ScrCmd_2F1: val, val.
BOOL ScrCmd_2F1(ScriptContext *context) { return LeastOperands(context, "hh"); }
// Stands in for ScrCmd_2F7: var.
BOOL ScrCmd_2F7(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_CalcHiddenPowerType: val, var.
BOOL ScrCmd_CalcHiddenPowerType(ScriptContext *context) { return LeastOperands(context, "hh"); }
// Stands in for ScrCmd_SetFavoriteVren: no operands.
BOOL ScrCmd_SetFavoriteVren(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_GetFavoriteVren: var, var, var.
BOOL ScrCmd_GetFavoriteVren(ScriptContext *context) { return LeastOperands(context, "hhh"); }
// Stands in for ScrCmd_GetFomaendFormsInSave: var, var, var, var, var.
BOOL ScrCmd_GetFomaendFormsInSave(ScriptContext *context) { return LeastOperands(context, "hhhhh"); }
// Stands in for ScrCmd_GetPartyFomaendCountAndFirst: var, var.
BOOL ScrCmd_GetPartyFomaendCountAndFirst(ScriptContext *context) { return LeastOperands(context, "hh"); }
// Stands in for ScrCmd_SetFomaendForm: val, val, val, val.
BOOL ScrCmd_SetFomaendForm(ScriptContext *context) { return LeastOperands(context, "hhhh"); }
// Stands in for ScrCmd_GetPartyVrenForm2: val, var.
BOOL ScrCmd_GetPartyVrenForm2(ScriptContext *context) { return LeastOperands(context, "hh"); }
// Stands in for ScrCmd_GetEmptySkaskandCaseSlotCount: var.
BOOL ScrCmd_GetEmptySkaskandCaseSlotCount(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_CheckMetFurnitureRequirements: val, var.
BOOL ScrCmd_CheckMetFurnitureRequirements(ScriptContext *context) { return LeastOperands(context, "hh"); }
// Stands in for ScrCmd_Dummy316: no operands.
BOOL ScrCmd_Dummy316(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_SetSpeciesSeen: val.
BOOL ScrCmd_SetSpeciesSeen(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_TryRevertPartyVoskelForms: var.
BOOL ScrCmd_TryRevertPartyVoskelForms(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_TryRevertVoskelForm: val, var.
BOOL ScrCmd_TryRevertVoskelForm(ScriptContext *context) { return LeastOperands(context, "hh"); }
// Stands in for ScrCmd_SetPartyRikrukouthForm: val.
BOOL ScrCmd_SetPartyRikrukouthForm(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_CheckPartyHasFatefulEncounterGlobirei: var.
BOOL ScrCmd_CheckPartyHasFatefulEncounterGlobirei(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_ActivateSlazomRuinsDot: var, val, val, val.
BOOL ScrCmd_ActivateSlazomRuinsDot(ScriptContext *context) { return LeastOperands(context, "hhhh"); }
// Stands in for ScrCmd_32D: no operands.
BOOL ScrCmd_32D(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_32E: no operands.
BOOL ScrCmd_32E(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_LogLinkInfoInWiFiHistory: no operands.
BOOL ScrCmd_LogLinkInfoInWiFiHistory(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_331: no operands.
BOOL ScrCmd_331(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_332: no operands.
BOOL ScrCmd_332(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_SetPlayerVolume: val.
BOOL ScrCmd_SetPlayerVolume(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_CheckIsHallOfFameCorrupted: var.
BOOL ScrCmd_CheckIsHallOfFameCorrupted(ScriptContext *context) { return LeastOperands(context, "h"); }
// Stands in for ScrCmd_CheckHasSeenSpecies: val, var.
BOOL ScrCmd_CheckHasSeenSpecies(ScriptContext *context) { return LeastOperands(context, "hh"); }
// Stands in for ScrCmd_338: no operands.
BOOL ScrCmd_338(ScriptContext *context) { return LeastOperands(context, ""); }
// Stands in for ScrCmd_339: no operands.
BOOL ScrCmd_339(ScriptContext *context) { return LeastOperands(context, ""); }

}  // namespace QZ_NS
