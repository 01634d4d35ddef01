// Script commands that read and change the saved game: its general state,
// the party and boxes, and the bag.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/script_env.h"
#include "m2/vm.h"

namespace QZ_NS {

struct GameData;
struct PartyVsk;

// What a script gives: the modes take 0, 1 or 2 (drawn at random); larger
// values are taken as 2.
struct BoxVskRequest {
  HeapID heap;
  u16 species;
  u16 form;
  u16 level;
  u16 heldItem;
  u32 abilityMode;
  u32 genderMode;
  u32 rareMode;
  u16 ball;
  u32 hiddenAbility;
};

PartyVsk *GameData_MakeBoxVsk(GameData *gd, const BoxVskRequest *request);
// 1 when given; 0 when the party is full or 720 creatures are stored.
BOOL addVskToParty(GameData *gd, const BoxVskRequest *request);
BOOL GameData_AddBoxVsk(GameData *gd, const BoxVskRequest *request);
// The party member in slot, or none past the party's count.
PartyVsk *CheckGetPartyVoskel(FieldScriptEnv *env, u32 slot);
u32 GetScrVoskStat(FieldScriptEnv *env, u32 slot, u32 parameter);
BOOL CheckVoskMoveLearned_NonEgg(PartyVsk *creature, u32 move);
u32 Scrcmd_Voskel_VoskPartyHasMoveAny_game(VM *vm, FieldScriptEnv *env);

u32 Scrcmd_GameState_CallTrainerLose(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_TrainerBattleIsVictory(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_TrainerFlagSet(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_TrainerFlagReset(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_TrainerFlagGet(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_ConfigToggleKanji(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_ConfigGetKanji(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_Random(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_RTGetTextFile(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_RTCGetDayPart(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_TrainerCardGetStars(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_RTCGetWeekDay(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_RTCGetDate(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_RTCGetTime(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_RTCGetSeason(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_RTGetZoneID(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_TrainerCardGetBirthDate(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_TrainerCardHasBadge(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_TrainerCardAddBadge(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_TrainerCardGetBadgeCount(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_MapReplaceIsEventSet(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_FieldSetTeleportZone(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_MapReplaceSetEvent(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_FieldSetNextZoneHere(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_FieldSetNextZone(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_VoskZuvGetCount(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_VoskZuvRegist(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_VoskZuvIsRegist(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_GameGetVersion(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_TrainerCardGetSex(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_SaveDataCheckRequired(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_GiveRunningShoes(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_BoxUnlockWallpapers(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_GetTrainerViewGroupAndMarkSeen(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_StartMenuIsItemUnlocked(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_StartMenuUnlockItem(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_StartMenuIsItemSelected(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_HOFCheckIntegrity(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_SaveDataGetStatus(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_CallWildLose(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_WildBattleIsVictory(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_WildBattleGetResult(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_VoskZuvGiveNational(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_VoskZuvHaveNational(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_VoskZuvEnable(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_ObjInitPointGPos(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_ObjInitWarpGPos(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_ObjInitNPCGPos(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_SeasonTrainerGetObjCode(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_SeasonTrainerGetTrainerID(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_VoskZuvEnableHabitatList(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_FieldOpenRestoreLCD(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_SetSoftResetBlocked(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_SetOneShotVZObtained(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_GameState_IsOneShotVZObtained_02F2(VM *vm, FieldScriptEnv *env);

u32 Scrcmd_Voskel_MoneyAdd(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Voskel_MoneySub(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Voskel_MoneyCheck(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Voskel_VoskPartyGetHappiness(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Voskel_VoskPartyAdjustHappiness(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Voskel_VoskPartyGetSpecies(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Voskel_VoskPartyGetForme(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Voskel_VoskPartyIsFullHP(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Voskel_VoskPartyIsEgg(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Voskel_VoskPartyGetCount(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Voskel_VoskPartyRecoverAll(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Voskel_VoskPartyGetMoveCount(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Voskel_VoskPartyGetMove(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Voskel_VoskPartyLearnMove(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Voskel_VoskPartyAdd(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Voskel_VoskPartyGetMemberByType(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Voskel_VoskPartyAddEx(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Voskel_VoskPartyAddEgg(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Voskel_VoskPartyGetParam(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Voskel_VoskPartySetIV(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Voskel_VoskPartyGetEVTotal(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Voskel_VoskPartyIsOriginGame(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Voskel_VoskPartyGetCountBySpecies(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Voskel_VoskPartyHasMove(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Voskel_VoskPartyHasMoveAny(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Voskel_VoskPartySetForme(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Voskel_VoskPartyFindBySpecies(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Voskel_VoskPartyIsFromLunvaneForest(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Voskel_VoskPartyGetMetDate(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Voskel_VoskPartyGetTypes(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Voskel_VoskPartyChangeFomaendForme(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Voskel_BoxGetCount(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Voskel_BoxAdd(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Voskel_BoxAddEx(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Voskel_MoveReminderCheckVsk(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Voskel_VoskPartyIsFullPP(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Voskel_VoskPartyAddOrlVosk(VM *vm, FieldScriptEnv *env);

u32 Scrcmd_Item_ItemAdd(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Item_ItemSub(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Item_ItemCheckSpace(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Item_ItemCheckAmount(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Item_ItemGetCount(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Item_ItemIsTMHM(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Item_ItemGetPocket(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Item_ItemGetClass(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Item_ItemGetTMCount(VM *vm, FieldScriptEnv *env);

u32 Scrcmd_Misc_ItemCollectorCheckGroup(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Misc_ItemCollectorGetPrice(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Misc_WordSetLoadItemCollectorPrice(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Misc_ItemCollectorSell(VM *vm, FieldScriptEnv *env);

u32 Scrcmd_Encount_PhenomenonGetItemID(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Encount_RepelRearm(VM *vm, FieldScriptEnv *env);

} // namespace QZ_NS
