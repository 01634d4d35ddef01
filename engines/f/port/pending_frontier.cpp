// Stand-ins for the frontier script commands not built yet: their operands
// are not known here, so the script ends with one line.
#include "f/frontier_commands.h"
#include "f/frontier_script.h"

#include <cstring>

#include "f/frontier_effects.h"
#include "f/frontier_graphics.h"
#include "f/services.h"
#include "f/heap.h"
#include "f/battle_factory.h"
#include "f/application.h"

namespace QZ_NS {

// Stands in for FrontierScrCmd_22: not built, the script ends.
BOOL FrontierScrCmd_22(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 34 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_23: not built, the script ends.
BOOL FrontierScrCmd_23(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 35 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_24: not built, the script ends.
BOOL FrontierScrCmd_24(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 36 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_25: not built, the script ends.
BOOL FrontierScrCmd_25(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 37 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_26: not built, the script ends.
BOOL FrontierScrCmd_26(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 38 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_ApplyMovement: not built, the script ends.
BOOL FrontierScrCmd_ApplyMovement(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 40 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_WaitMovement: not built, the script ends.
BOOL FrontierScrCmd_WaitMovement(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 41 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_45: not built, the script ends.
BOOL FrontierScrCmd_45(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 69 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_46: not built, the script ends.
BOOL FrontierScrCmd_46(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 70 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_ShowCastlePointsWindows: not built, the script ends.
BOOL FrontierScrCmd_ShowCastlePointsWindows(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 80 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_ClearCastlePointsWindows: not built, the script ends.
BOOL FrontierScrCmd_ClearCastlePointsWindows(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 81 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_ReprintCastlePointsInfo: not built, the script ends.
BOOL FrontierScrCmd_ReprintCastlePointsInfo(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 82 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_53: not built, the script ends.
BOOL FrontierScrCmd_53(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 83 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_54: not built, the script ends.
BOOL FrontierScrCmd_54(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 84 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_PlaySoundEffect: not built, the script ends.
BOOL FrontierScrCmd_PlaySoundEffect(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 85 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_StopSoundEffect: not built, the script ends.
BOOL FrontierScrCmd_StopSoundEffect(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 86 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_WaitSoundEffect: not built, the script ends.
BOOL FrontierScrCmd_WaitSoundEffect(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 87 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_PlayFanfare: not built, the script ends.
BOOL FrontierScrCmd_PlayFanfare(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 88 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_WaitFanfare: not built, the script ends.
BOOL FrontierScrCmd_WaitFanfare(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 89 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_PlayBGM: not built, the script ends.
BOOL FrontierScrCmd_PlayBGM(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 90 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_StopBGM: not built, the script ends.
BOOL FrontierScrCmd_StopBGM(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 91 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_BattleFactory_CleanupBattle: not built, the script ends.
BOOL FrontierScrCmd_BattleFactory_CleanupBattle(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 96 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_BattleFactory_StartBattle: not built, the script ends.
BOOL FrontierScrCmd_BattleFactory_StartBattle(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 97 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_BattleHall_UpdateWinRecord: not built, the script ends.
BOOL FrontierScrCmd_BattleHall_UpdateWinRecord(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 118 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_CallBattleTowerFunction: not built, the script ends.
BOOL FrontierScrCmd_CallBattleTowerFunction(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 132 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_BattleTower_PrintTrainerIntro: not built, the script ends.
BOOL FrontierScrCmd_BattleTower_PrintTrainerIntro(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 133 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_FreeTowerStruct: not built, the script ends.
BOOL FrontierScrCmd_FreeTowerStruct(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 134 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_BattleTower_CheckWonBattle: not built, the script ends.
BOOL FrontierScrCmd_BattleTower_CheckWonBattle(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 136 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_BattleTower_SendRetireMessage: not built, the script ends.
BOOL FrontierScrCmd_BattleTower_SendRetireMessage(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 137 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_BattleTower_WaitForRetireMessage: not built, the script ends.
BOOL FrontierScrCmd_BattleTower_WaitForRetireMessage(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 138 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_InitBattleHall: not built, the script ends.
BOOL FrontierScrCmd_InitBattleHall(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 139 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_BattleHall_SetupNextOpponent: not built, the script ends.
BOOL FrontierScrCmd_BattleHall_SetupNextOpponent(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 140 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_FreeBattleHall: not built, the script ends.
BOOL FrontierScrCmd_FreeBattleHall(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 141 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_OpenBattleHallApp: not built, the script ends.
BOOL FrontierScrCmd_OpenBattleHallApp(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 142 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_BattleHall_CleanupBattle: not built, the script ends.
BOOL FrontierScrCmd_BattleHall_CleanupBattle(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 143 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_BattleHall_StartBattle: not built, the script ends.
BOOL FrontierScrCmd_BattleHall_StartBattle(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 144 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_CallBattleHallFunction: not built, the script ends.
BOOL FrontierScrCmd_CallBattleHallFunction(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 145 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_BattleHall_CheckWonBattle: not built, the script ends.
BOOL FrontierScrCmd_BattleHall_CheckWonBattle(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 146 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_BattleHall_SendCommMessage: not built, the script ends.
BOOL FrontierScrCmd_BattleHall_SendCommMessage(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 147 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_94: not built, the script ends.
BOOL FrontierScrCmd_94(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 148 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_BattleHall_PrintTrainerIntro: not built, the script ends.
BOOL FrontierScrCmd_BattleHall_PrintTrainerIntro(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 149 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_InitBattleCastle: not built, the script ends.
BOOL FrontierScrCmd_InitBattleCastle(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 151 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_LoadTrainersForRound: not built, the script ends.
BOOL FrontierScrCmd_LoadTrainersForRound(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 152 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_FreeBattleCastle: not built, the script ends.
BOOL FrontierScrCmd_FreeBattleCastle(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 153 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_OpenBattleCastleSelfApp: not built, the script ends.
BOOL FrontierScrCmd_OpenBattleCastleSelfApp(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 154 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_BattleCastle_CleanupBattle: not built, the script ends.
BOOL FrontierScrCmd_BattleCastle_CleanupBattle(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 155 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_BattleCastle_StartBattle: not built, the script ends.
BOOL FrontierScrCmd_BattleCastle_StartBattle(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 156 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_OpenBattleCastleOpponentApp: not built, the script ends.
BOOL FrontierScrCmd_OpenBattleCastleOpponentApp(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 157 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_BattleCastle_SetupFirstOpponent: not built, the script ends.
BOOL FrontierScrCmd_BattleCastle_SetupFirstOpponent(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 158 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_BattleCastle_SetupNextOpponent: not built, the script ends.
BOOL FrontierScrCmd_BattleCastle_SetupNextOpponent(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 159 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_CallBattleCastleFunction: not built, the script ends.
BOOL FrontierScrCmd_CallBattleCastleFunction(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 160 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_BattleCastle_CheckWonBattle: not built, the script ends.
BOOL FrontierScrCmd_BattleCastle_CheckWonBattle(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 161 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_BattleCastle_SendCommMessage: not built, the script ends.
BOOL FrontierScrCmd_BattleCastle_SendCommMessage(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 162 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_BattleCastle_WaitForCommResponses: not built, the script ends.
BOOL FrontierScrCmd_BattleCastle_WaitForCommResponses(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 163 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_DummyOpenBattleCastleApp: not built, the script ends.
BOOL FrontierScrCmd_DummyOpenBattleCastleApp(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 164 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_A5: not built, the script ends.
BOOL FrontierScrCmd_A5(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 165 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_GetCurrentCastlePoints: not built, the script ends.
BOOL FrontierScrCmd_GetCurrentCastlePoints(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 166 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_SpendCastlePoints: not built, the script ends.
BOOL FrontierScrCmd_SpendCastlePoints(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 167 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_ReceiveCastlePoints: not built, the script ends.
BOOL FrontierScrCmd_ReceiveCastlePoints(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 168 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_BattleCastle_PrintTrainerIntro: not built, the script ends.
BOOL FrontierScrCmd_BattleCastle_PrintTrainerIntro(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 169 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_InitYTCFacilitySelector: not built, the script ends.
BOOL FrontierScrCmd_InitYTCFacilitySelector(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 170 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_FreeYTCFacilitySelector: not built, the script ends.
BOOL FrontierScrCmd_FreeYTCFacilitySelector(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 171 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_YTCFacilitySelector_SendCommMessage: not built, the script ends.
BOOL FrontierScrCmd_YTCFacilitySelector_SendCommMessage(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 172 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_YTCFacilitySelector_WaitForCommResponses: not built, the script ends.
BOOL FrontierScrCmd_YTCFacilitySelector_WaitForCommResponses(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 173 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_CheckIfSameFacilityChosen: not built, the script ends.
BOOL FrontierScrCmd_CheckIfSameFacilityChosen(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 174 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_ManageFacilitySelectorSubApp: not built, the script ends.
BOOL FrontierScrCmd_ManageFacilitySelectorSubApp(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 175 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_GetSelectedPartyMenuSlots: not built, the script ends.
BOOL FrontierScrCmd_GetSelectedPartyMenuSlots(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 176 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_CheckIfPartnerDroppedOut: not built, the script ends.
BOOL FrontierScrCmd_CheckIfPartnerDroppedOut(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 177 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_CallYTCFacilitySelectorFunction: not built, the script ends.
BOOL FrontierScrCmd_CallYTCFacilitySelectorFunction(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 178 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_InitBattleTower: not built, the script ends.
BOOL FrontierScrCmd_InitBattleTower(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 179 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_SendTowerTrainerIDList: not built, the script ends.
BOOL FrontierScrCmd_SendTowerTrainerIDList(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 180 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_WaitForTowerTrainerIDListResponses: not built, the script ends.
BOOL FrontierScrCmd_WaitForTowerTrainerIDListResponses(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 181 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_FreeBattleTower: not built, the script ends.
BOOL FrontierScrCmd_FreeBattleTower(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 182 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_InitBattleArcade: not built, the script ends.
BOOL FrontierScrCmd_InitBattleArcade(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 184 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_BattleArcade_LoadTrainersForRound: not built, the script ends.
BOOL FrontierScrCmd_BattleArcade_LoadTrainersForRound(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 185 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_FreeBattleArcade: not built, the script ends.
BOOL FrontierScrCmd_FreeBattleArcade(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 186 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_BattleArcade_CleanupBattle: not built, the script ends.
BOOL FrontierScrCmd_BattleArcade_CleanupBattle(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 187 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_BattleArcade_StartBattle: not built, the script ends.
BOOL FrontierScrCmd_BattleArcade_StartBattle(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 188 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_BattleArcade_SetupFirstOpponent: not built, the script ends.
BOOL FrontierScrCmd_BattleArcade_SetupFirstOpponent(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 189 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_BattleArcade_SetupNextOpponent: not built, the script ends.
BOOL FrontierScrCmd_BattleArcade_SetupNextOpponent(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 190 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_CallBattleArcadeFunction: not built, the script ends.
BOOL FrontierScrCmd_CallBattleArcadeFunction(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 191 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_BattleArcade_CheckWonBattle: not built, the script ends.
BOOL FrontierScrCmd_BattleArcade_CheckWonBattle(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 192 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_BattleArcade_SendCommMessage: not built, the script ends.
BOOL FrontierScrCmd_BattleArcade_SendCommMessage(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 193 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_BattleArcade_WaitForCommResponses: not built, the script ends.
BOOL FrontierScrCmd_BattleArcade_WaitForCommResponses(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 194 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_OpenBattleArcadeApp: not built, the script ends.
BOOL FrontierScrCmd_OpenBattleArcadeApp(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 195 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_BattleArcade_PrintTrainerIntro: not built, the script ends.
BOOL FrontierScrCmd_BattleArcade_PrintTrainerIntro(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 196 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_ApplyArcadeEffect: not built, the script ends.
BOOL FrontierScrCmd_ApplyArcadeEffect(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 197 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_SetItemDrawFlag: not built, the script ends.
BOOL FrontierScrCmd_SetItemDrawFlag(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 198 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_C7: not built, the script ends.
BOOL FrontierScrCmd_C7(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 199 is not built");
  return FALSE;
}
// Stands in for FrontierScrCmd_C9: not built, the script ends.
BOOL FrontierScrCmd_C9(FrontierScriptContext *ctx) {
  FrontierScriptContext_End(ctx, "command 201 is not built");
  return FALSE;
}

// ---------------------------------------------------------------- the frontier screen's effects

// Stands in for ov104_0223E894: no flash shown, done at once.
FrontierBrightnessFlash *ov104_0223E894(u32, s32, s32, u32 *done, u32) {
  if (done) *done = 1;
  return nullptr;
}
struct FrontierBlockWipe {
  u32 active;
};
// Stands in for ov104_0223EBA0: a wipe record that paints nothing.
FrontierBlockWipe *ov104_0223EBA0(u32 heapId) {
  auto *wipe = (FrontierBlockWipe *)Heap_Alloc(heapId, sizeof(FrontierBlockWipe));
  if (wipe) wipe->active = 0;
  return wipe;
}
// Stands in for ov104_0223EBD0: the record freed.
void ov104_0223EBD0(FrontierBlockWipe *wipe) {
  if (wipe) Heap_Free(wipe);
}
// Stands in for ov104_0223EBF0: the wipe marked active.
void ov104_0223EBF0(FrontierBlockWipe *wipe, u8, u8, Window *, u8) {
  if (wipe) wipe->active = 1;
}
// Stands in for ov104_0223EC34: finished at once.
BOOL ov104_0223EC34(FrontierBlockWipe *) { return TRUE; }
// Stands in for ov104_0223EE44: finished at once.
BOOL ov104_0223EE44(FrontierBlockWipe *) { return TRUE; }
struct FrontierLineDma {
  u8 lines[2][192][32];
};
// Stands in for ov104_0223F1B4: both buffers filled with the line value,
// nothing copied to the registers.
FrontierLineDma *ov104_0223F1B4(void *, const void *lineValue, u32 heapId) {
  auto *table = (FrontierLineDma *)Heap_Alloc(heapId, sizeof(FrontierLineDma));
  if (!table) return nullptr;
  for (auto &buffer : table->lines)
    for (auto &line : buffer) std::memcpy(line, lineValue, sizeof line);
  return table;
}
// Stands in for ov104_0223F27C: the first buffer.
void *ov104_0223F27C(FrontierLineDma *table) { return table ? table->lines[0] : nullptr; }
// Stands in for ov104_0223F258: the record freed.
void ov104_0223F258(FrontierLineDma *table) {
  if (table) Heap_Free(table);
}
// Stands in for BattleFrontier_PlayFrontierBrainEncounterEffect: no banner
// shown, done at once.
void BattleFrontier_PlayFrontierBrainEncounterEffect(u32, BgConfig *, SpriteSystem *, SpriteManager *, PaletteData *,
                                                     u16 *done, s16, s16) {
  if (done) *done = 1;
}

struct FrontierParticleSystem {
  u32 heapId;
  u8 taken[8];
};
// Stands in for FrontierParticleSystem_New: slots kept, no system made.
FrontierParticleSystem *FrontierParticleSystem_New(u32 heapId) {
  auto *store = (FrontierParticleSystem *)Heap_Alloc(heapId, sizeof(FrontierParticleSystem));
  if (store) std::memset(store, 0, sizeof *store), store->heapId = heapId;
  return store;
}
// Stands in for FrontierParticleSystem_Free: the record freed.
void FrontierParticleSystem_Free(FrontierParticleSystem *store) {
  if (store) Heap_Free(store);
}
// Stands in for FrontierParticleSystem_NewParticleSystem: the slot taken, a
// taken one reported; no system drawn.
ParticleSystem *FrontierParticleSystem_NewParticleSystem(FrontierParticleSystem *store, u32 slot, u32, u32) {
  if (!store || slot >= 8 || store->taken[slot]) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  store->taken[slot] = 1;
  return nullptr;
}
// Stands in for FrontierParticleSystem_FreeParticleSystem: the slot
// emptied, an empty one reported.
void FrontierParticleSystem_FreeParticleSystem(FrontierParticleSystem *store, u32 slot) {
  if (!store || slot >= 8 || !store->taken[slot]) {
    ErrorHandling_AssertFail();
    return;
  }
  store->taken[slot] = 0;
}
// Stands in for FrontierParticleSystem_GetParticleSystem: no system; an
// empty slot reported.
ParticleSystem *FrontierParticleSystem_GetParticleSystem(FrontierParticleSystem *store, u32 slot) {
  if (!store || slot >= 8 || !store->taken[slot]) ErrorHandling_AssertFail();
  return nullptr;
}
// Stands in for FrontierParticleSystem_NoActiveEmitters: no emitter runs.
BOOL FrontierParticleSystem_NoActiveEmitters(FrontierParticleSystem *) { return TRUE; }

// Stands in for ov104_0223D768: a kind above 3 reported; nothing loaded.
void ov104_0223D768(SpriteSystem *, SpriteManager *, VARC *, PaletteData *, u32 kind) {
  if (kind > 3) ErrorHandling_AssertFail();
}
// Stands in for ov104_0223D7EC: a kind above 3 reported; nothing unloaded.
void ov104_0223D7EC(SpriteManager *, u32 kind) {
  if (kind > 3) ErrorHandling_AssertFail();
}
// Stands in for ov104_0223D29C: the kind in the first free of the eight
// loaded kinds; all taken reported.
void ov104_0223D29C(FrontierGraphics *graphics, u32 kind) {
  for (s16 &k : graphics->loadedKinds)
    if (k == -1) {
      k = (s16)kind;
      return;
    }
  ErrorHandling_AssertFail();
}
// Stands in for ov104_0223D2CC: the first entry of the kind freed.
void ov104_0223D2CC(FrontierGraphics *graphics, u32 kind) {
  for (s16 &k : graphics->loadedKinds)
    if (k == (s16)kind) {
      k = -1;
      return;
    }
}
// Stands in for ov104_0223D2FC: the slot holds the kind, its animate bit
// cleared; a slot above 7 or taken reported; no sprite drawn.
Sprite *ov104_0223D2FC(FrontierGraphics *graphics, u32 slot, u32 kind) {
  if (slot > 7 || graphics->managedKinds[slot] != -1) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  graphics->managedKinds[slot] = (s16)kind;
  graphics->animateMask &= ~(1u << slot);
  return nullptr;
}
// Stands in for ov104_0223D348: the slot emptied; above 7 or empty reported.
void ov104_0223D348(FrontierGraphics *graphics, u32 slot) {
  if (slot > 7 || graphics->managedKinds[slot] == -1) {
    ErrorHandling_AssertFail();
    return;
  }
  graphics->managedKinds[slot] = -1;
  graphics->managedSprites[slot] = nullptr;
}
// Stands in for ov104_0223D370: the slot's sprite (none drawn).
Sprite *ov104_0223D370(FrontierGraphics *graphics, u32 slot) {
  return slot <= 7 ? graphics->managedSprites[slot] : nullptr;
}
// Stands in for ov104_0223D378: the slot's animate bit set or cleared.
void ov104_0223D378(FrontierGraphics *graphics, u32 slot, u32 on) {
  if (slot > 7) return;
  if (on == 1) graphics->animateMask |= 1u << slot;
  else graphics->animateMask &= ~(1u << slot);
}
// Stands in for ov104_0223D3A4: the slot's animate bit.
BOOL ov104_0223D3A4(FrontierGraphics *graphics, u32 slot) { return slot <= 7 && (graphics->animateMask >> slot & 1); }

}  // namespace QZ_NS

namespace QZ_NS {

// Stands in for BattleFactory_PickOpponentTrainers: the factory's range
// table is not here; the ids stay as they are.
void BattleFactory_PickOpponentTrainers(u8, u16, u16 *, u8) {}
// Stands in for BattleFactory_SelectInitialRentalOptions: no player pool;
// the options stay as they are.
void BattleFactory_SelectInitialRentalOptions(u16, u8, u16 *, FrontierVoskelData *, u8 *, u32 *, u16, const u16 *,
                                              const u16 *) {}
// Stands in for BattleFactory_SelectInitialOpponentVrens: no trainer pool;
// the opponents stay as they are.
void BattleFactory_SelectInitialOpponentVrens(u8, u16, u8, const FrontierVoskelData *, u16 *, FrontierVoskelData *,
                                              u8 *, u32 *, u8) {}
// Stands in for BattleFactory_GetVoskelPoolForTrainer: no pool bands.
const void *BattleFactory_GetVoskelPoolForTrainer(u16, u8) { return nullptr; }
// Stands in for BattleFactory_SelectVoskelFromPool: no pool; the set ids
// stay as they are.
void BattleFactory_SelectVoskelFromPool(const u16 *, const u16 *, u8, u8, u16 *, u32, const void *, u16, u8 *) {}
// Stand in for the factory's screens: they end in their first step with
// nothing chosen.
int BattleFactoryApp_Init(ApplicationManager *, int *) { return 1; }
int BattleFactoryApp_Main(ApplicationManager *, int *) { return 1; }
int BattleFactoryApp_Exit(ApplicationManager *, int *) { return 1; }

}  // namespace QZ_NS
