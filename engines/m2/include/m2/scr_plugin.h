// Zone script plug-ins: command tables numbered from 1000 that are active
// in a few zones, with the overlays that hold their handlers.
#pragma once
#include "base/qz_types.h"
#include "m2/game_data.h"
#include "m2/vm.h"

namespace QZ_NS {

// Gives some zones script commands of their own under shared numbers: a number less 1000 is the
// slot in the table in force, so 1003 is slot 3 and can mean another command in another zone. A
// row joins a table to its zones and to at most two overlays. SetScrPluginByZone makes the choice,
// and the later calls get only the game data, so it has to come first. The overlays must be loaded
// before a handler runs, because its code lies in them, and must stay until the last handler has
// returned.
enum : u32 { SCR_PLUGIN_ROWS = 17, SCR_PLUGIN_ZONES_MAX = 16, SCR_PLUGIN_CMD_BASE = 1000, SCR_PLUGIN_NO_OVERLAY = 0xFFFFFFFF };

// One row; the zone count and the overlays come from the ROM image.
struct ScriptPluginRow {
  // Points to the first slot of a command table. The row carries no length for it, so an index has
  // to be checked against GetCurrentScrPluginCmdCount before a slot is read.
  const VMCmdFunc *commands;
  // The list is searched by zoneCount, so the array has to hold at least that many entries.
  const u16 *zones;
  // Runs up to SCR_PLUGIN_ZONES_MAX, so a row can name 16 zones at most.
  u32 zoneCount;
  // A place that isn't needed holds SCR_PLUGIN_NO_OVERLAY. Zero would not do as the mark, since it
  // can be an overlay's number. Test both places, as each has its own mark.
  u32 overlays[2];
};

// The plug-ins' command tables, one slot a command (empty slots null).
extern VMCmdFunc BSUBWAY_SCRIPT_COMMANDS[4];
// Six slots, numbers 1000 to 1005, with as many handlers declared below.
extern VMCmdFunc PLEASURE_BOAT_SCRIPT_COMMANDS[6];
// The 22 slots run from 1000 to 1021 and match the 22 league handlers below in number. A further
// command needs a larger size here and in the definition, or the two declarations disagree.
extern VMCmdFunc VOSKEL_LEAGUE_SCRIPT_COMMANDS[22];
// Numbers 1000 and 1001 only; the tables with two slots all share this pair, and the zone decides
// which of them is meant.
extern VMCmdFunc VID_AROZ_SCRIPT_COMMANDS[2];
extern VMCmdFunc ZAREDIV_RUINS_SCRIPT_COMMANDS[2];
// The longest table, with numbers 1000 to 1060. Only 59 handlers are declared for its 61 slots, so
// a slot may be null and has to be tested before it is called.
extern VMCmdFunc ZALN_SCRIPT_COMMANDS[61];
// Numbers 1000 to 1039, with 39 handlers for 40 slots, so a number inside the range is no proof
// that a command is there.
extern VMCmdFunc RESORT_SCRIPT_COMMANDS[40];
// Numbers 1000 to 1031; the 31 handlers below are one fewer than the slots.
extern VMCmdFunc MORVANE_TOWER_SCRIPT_COMMANDS[32];
// The 27 slots, 1000 to 1026, equal the declared handlers in number.
extern VMCmdFunc ZURIDOVU_SCRIPT_COMMANDS[27];
extern VMCmdFunc BADGE_GATE_SCRIPT_COMMANDS[2];
// Nine slots, 1000 to 1008, for nine handlers.
extern VMCmdFunc CORVIX_FRIGATE_SCRIPT_COMMANDS[9];
// Numbers 1000 to 1012, but just seven handlers are declared for it. The order of the declarations
// therefore doesn't give the command numbers; only the slot in the table does.
extern VMCmdFunc VOSKEL_CENTER_SCRIPT_COMMANDS[13];
// Numbers 1000 to 1016, with 16 handlers for the 17 slots.
extern VMCmdFunc PLUGIN_14_SCRIPT_COMMANDS[17];
extern VMCmdFunc PLUGIN_15_SCRIPT_COMMANDS[2];
// Eight slots, 1000 to 1007. Scripts know a command by its slot, so new ones go at the end; one
// put in the middle would renumber those after it.
extern VMCmdFunc PLUGIN_16_SCRIPT_COMMANDS[8];

// Their handlers.
// The battle train's plug-in commands.
u32 Scrcmd_Bsubway_ClearWork(VM *vm, FieldScriptEnv *env);
// Goes with Scrcmd_Bsubway_FreeWork: a script that creates the work has to reach the free as well,
// or the work stays behind.
u32 Scrcmd_Bsubway_CreateWork(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Bsubway_FreeWork(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Bsubway_Tool(VM *vm, FieldScriptEnv *env);
// The pleasure boat's plug-in commands.
u32 Scrcmd_PleasureBoat_Create(VM *vm, FieldScriptEnv *env);
// Ends what Scrcmd_PleasureBoat_Create began, so the commands that use the boat's data belong
// between the two.
u32 Scrcmd_PleasureBoat_Free(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_PleasureBoat_GetInfo(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_PleasureBoat_AdvanceClock(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_PleasureBoat_SetTrainerInfo(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_PleasureBoat_StopClock(VM *vm, FieldScriptEnv *env);
// The league's plug-in commands.
u32 Scrcmd_VoskelLeague_DisableRailLines(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelLeague_SetCamera(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelLeague_PlayBryslyzulGroup(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelLeague_PlayBryslyzulModel0Animation(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelLeague_PlayKrybrernAmbience(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelLeague_PlayKrybrernModels34Or5(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelLeague_CallKrybrernModel1Event(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelLeague_PlayKrybrernModel0(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelLeague_DropKrybrernActor(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelLeague_CallKiabriaModel8Event(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelLeague_PlayKiabriaModel(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelLeague_CallKiabriaRoomChangeEvent(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelLeague_CallKiabriaModels6And9Event(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelLeague_PlayDorvekModel0(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelLeague_PlayDorvekModel3Animation(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelLeague_PlayDorvekModel1(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelLeague_CallDorvekPlatformEvent(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelLeague_CallChampionChangeEvent(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelLeague_CallChampionOpenEvent(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelLeague_HideChampionActorShadow(VM *vm, FieldScriptEnv *env);
// Undoes Scrcmd_VoskelLeague_HideChampionActorShadow; a script that hides the shadow for a scene
// has to call this before the actor is to look normal again.
u32 Scrcmd_VoskelLeague_ShowChampionActorShadow(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelLeague_SetChampionRoomOpen(VM *vm, FieldScriptEnv *env);
// The transfer park's plug-in commands.
u32 Scrcmd_VidAroz_CallMbParent(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VidAroz_GetInfo(VM *vm, FieldScriptEnv *env);
// The undersea ruins's plug-in commands.
u32 Scrcmd_ZaredivRuins_StartUnderwaterEffect(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_ZaredivRuins_GetStepCounter(VM *vm, FieldScriptEnv *env);
// The tournament's plug-in commands.
u32 Scrcmd_Zaln_Create(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_Free(VM *vm, FieldScriptEnv *env);
// Lets a script ask whether the tournament's data exists before it creates, uses or frees it.
u32 Scrcmd_Zaln_IsCreated(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_SetRound(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_GetRound(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_MakeMatch(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_IsTournamentAvailable(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_WouldOpenTournament(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_CheckRegulation(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_SetStyle(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_GetStyle(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_SetTournament(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_GetTournament(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_SetType(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_GetType(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_SetCategory(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_GetCategory(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_RecordWin(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_GetWinCount(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_GetRoundRemaining(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_GetSlot(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_GetSlotTrainerObjCodes(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_GetEntryCount(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_CountDownloads(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_SetDownloadSlot(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_GetDownloadSlot(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_SetUseBattleBox(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_ShowPartyList(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_ClosePartyList(VM *vm, FieldScriptEnv *env);
// Belongs before a new choice: Scrcmd_Zaln_RandomPick and Scrcmd_Zaln_SetPick fill the picks, and
// a reset after them would throw the choice away.
u32 Scrcmd_Zaln_ResetPicks(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_RandomPick(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_SetPick(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_WordSetPickSpecies(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_ListPartyVoskel(VM *vm, FieldScriptEnv *env);
// A slot can't simply be taken out of the table, as the commands behind it would each move down by
// one number.
u32 Scrcmd_Zaln_Dummy(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_SwapPickedVoskel(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_MakeRentalParty(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_MakeOpponentParty(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_GetOpponentObjCode(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_ShowOpponentLine(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_CallBattle(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_ShowOpponentLine7(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_SetTournamentNameWord(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_WordSetOpponentName(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_CallEntryPartySelect(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_ShowTrainerList(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_CallVoskSelect(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_ShowDownloads(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_ShowWinRecord(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_Download(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_ShowPortraits(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_LoadPortraitScene(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_PlayStadiumIntro(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_SwitchLights(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_PlayCrowd(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_GetRegulationId(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_GetRegulationMessageId(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_CheckEntryParties(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zaln_SetNamePlates(VM *vm, FieldScriptEnv *env);
// The avenue's plug-in commands.
u32 Scrcmd_Resort_StartTalk(VM *vm, FieldScriptEnv *env);
// Closes what Scrcmd_Resort_StartTalk opened, so each way out of a conversation in a script has to
// pass through it.
u32 Scrcmd_Resort_EndTalk(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Resort_GetValue(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Resort_GetScriptValue(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Resort_ShowRecords(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Resort_MakeData(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Resort_RecreatePeople(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Resort_SetWord(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Resort_RemovePerson(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Resort_AddShopExperience(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Resort_AddPopularity(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Resort_SaveShopId(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Resort_SetOccupantsLocked(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Resort_HideActors(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Resort_RaffleShopItem(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Resort_SetFriendship(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Resort_RaiseLevel(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Resort_ChangeEffortValue(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Resort_ShortenEggSteps(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Resort_SetShopFlag(VM *vm, FieldScriptEnv *env);
// Joins the payment and the flag in one command, unlike Scrcmd_Resort_SetShopFlag, so a script
// can't do one and leave out the other.
u32 Scrcmd_Resort_PayAndSetShopFlag(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Resort_GetPersonVisit(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Resort_NameEntry(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Resort_Visit(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Resort_CheckRank100Unlock(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Resort_MarkRaffled(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Resort_AddRecordPerson(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Resort_AddEntryOrRecord(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Resort_GetNPCValue(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Resort_SetOwnValue(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Resort_GetOwnValue(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Resort_SetOccupantWords(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Resort_SetNPCWord(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Resort_GetGoodsValue(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Resort_DescribeOccupant(VM *vm, FieldScriptEnv *env);
// Belongs to the avenue's group although its name has another prefix; a search for the Resort
// prefix alone misses it.
u32 Scrcmd_Medalinfo_ShowMedalInfo(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Resort_StartSceneAnim(VM *vm, FieldScriptEnv *env);
// The middle one of three steps: start the animation, ask here until it is done, then call
// Scrcmd_Resort_EndSceneAnim. Ending without asking would cut the animation short.
u32 Scrcmd_Resort_IsSceneAnimDone(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Resort_EndSceneAnim(VM *vm, FieldScriptEnv *env);
// The tower dungeon's plug-in commands.
u32 Scrcmd_MorvaneTower_CreateWalls(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_MorvaneTower_ChangeRoom(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_MorvaneTower_StartRun(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_MorvaneTower_GetFloorInArea(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_MorvaneTower_ChangeFloor(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_MorvaneTower_GetArea(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_MorvaneTower_CallBattleEvent(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_MorvaneTower_GetAreaPairFirst(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_MorvaneTower_SetTrainerDefeated(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_MorvaneTower_GetAreaPairSecond(VM *vm, FieldScriptEnv *env);
// Reads back what Scrcmd_MorvaneTower_SetTrainerDefeated marks, so the mark has to be set before a
// script branches on it.
u32 Scrcmd_MorvaneTower_IsTrainerDefeated(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_MorvaneTower_GetNpcScript(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_MorvaneTower_GetSpeakerKind(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_MorvaneTower_GetSpecialTrainerFlag(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_MorvaneTower_SetSpecialTrainerFlag(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_MorvaneTower_CallDoorEvent(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_MorvaneTower_GetGoalFloor(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_MorvaneTower_GetTrainerClass(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_MorvaneTower_SetProgress(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_MorvaneTower_IsInChallenge(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_MorvaneTower_SetInChallenge(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_MorvaneTower_GetTrainerId(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_MorvaneTower_GetVersion(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_MorvaneTower_GetInfo(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_MorvaneTower_CallMachineEvent(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_MorvaneTower_IsTargetSlot(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_MorvaneTower_GetNpcScriptByResult(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_MorvaneTower_GetRoomNpcCount(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_MorvaneTower_HasEarnedMoney(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_MorvaneTower_CallLiftEvent(VM *vm, FieldScriptEnv *env);
// Changes what Scrcmd_MorvaneTower_HasEarnedMoney reports, so a script asks first and takes
// afterwards.
u32 Scrcmd_MorvaneTower_TakeEarnedMoney(VM *vm, FieldScriptEnv *env);
// The film studio's plug-in commands.
u32 Scrcmd_Zuridovu_Film(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zuridovu_WatchSlot(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zuridovu_PickMovie(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zuridovu_OpenMenu(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zuridovu_SetSaveSlot(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zuridovu_SetMessageWord(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zuridovu_GetMovieFlag(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zuridovu_SetMovieFlag(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zuridovu_CountDownloadedMovies(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zuridovu_CheckDownloadedMovie(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zuridovu_GetDownloadedMovieResult(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zuridovu_Create(VM *vm, FieldScriptEnv *env);
// Pairs with Scrcmd_Zuridovu_Create and comes after the last command that needs the created data.
u32 Scrcmd_Zuridovu_Free(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zuridovu_SelectCast(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zuridovu_SetUsePlayerCast(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zuridovu_GetNewUnlockKind(VM *vm, FieldScriptEnv *env);
// Asking also changes the bit: the first call finds it clear and sets it, and a second call finds
// it set. Don't use it just to look.
u32 Scrcmd_Zuridovu_TestAndSetLevelBit(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zuridovu_GetSlotFlag(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zuridovu_GetDownloadedMovieValue(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zuridovu_GetMovieCastValue(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zuridovu_GetMovieValue(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zuridovu_AreAllMoviesFlagged(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zuridovu_SetSlotFlag(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zuridovu_OpenRecordMonitor(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zuridovu_GetDownloadedMovieReward(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zuridovu_CountMovieFlags(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Zuridovu_WatchBlock(VM *vm, FieldScriptEnv *env);
// The badge gates's plug-in commands.
u32 Scrcmd_BadgeGate_PlayCheck(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_BadgeGate_PlayLastGate(VM *vm, FieldScriptEnv *env);
// The frigate's plug-in commands.
u32 Scrcmd_CorvixFrigate_PressSwitch(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_CorvixFrigate_SetLightsState(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_CorvixFrigate_PlayGroupASecond(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_CorvixFrigate_PlayGroupBSecond(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_CorvixFrigate_EnterPassword(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_CorvixFrigate_GetPasswordIndex(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_CorvixFrigate_SetSwitchLightState(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_CorvixFrigate_PlaySwitchAnim(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_CorvixFrigate_PlaySwitchLightAnim(VM *vm, FieldScriptEnv *env);
// The creature centres's plug-in commands.
u32 Scrcmd_VoskelCenter_Medal(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelCenter_FindEarnedMedal(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelCenter_GetMatchState(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelCenter_SetMatchInProgress(VM *vm, FieldScriptEnv *env);
// Takes back Scrcmd_VoskelCenter_SetMatchInProgress, so a script that sets the mark has to clear
// it on each path that ends the match.
u32 Scrcmd_VoskelCenter_ClearMatchInProgress(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelCenter_SetMatchState(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelCenter_AddBattlePoints(VM *vm, FieldScriptEnv *env);
// The map events 14's plug-in commands.
u32 Scrcmd_Plugin14_StartRoglifeSeasonAnimations(VM *vm, FieldScriptEnv *env);
// GC6_MODELS is 4, so the model numbers that fit are 0 to 3.
u32 Scrcmd_Plugin14_ShowGC6Model(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Plugin14_PlayGC6Model(VM *vm, FieldScriptEnv *env);
// The hover's frame count and actor are kept in GC6HoverData for a task, so the movement can go on
// over later frames while the script continues.
u32 Scrcmd_Plugin14_StartActorHover(VM *vm, FieldScriptEnv *env);
// Models 2 and 3 are the last two of the four, so a scene with fewer models would leave this
// command without its targets.
u32 Scrcmd_Plugin14_PlayGC6Model23(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Plugin14_HideGC6Model3(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Plugin14_ShiftActor(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Plugin14_ResetLCDToBlack(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Plugin14_StartLeagueCenterAnimations(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Plugin14_FadeOutSeq(VM *vm, FieldScriptEnv *env);
// RoglifeCityWork keeps bgRequested and bgLoaded apart, so a request is not yet a picture on the
// layer.
u32 Scrcmd_Plugin14_LoadRoglifeBG3Picture(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Plugin14_CallDT9ReleaseEvent(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Plugin14_CallDT9ThrowEvent(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Plugin14_PlayDT9Thrown(VM *vm, FieldScriptEnv *env);
// Makes sense only after a throw has been started, as there is otherwise no end to wait for.
u32 Scrcmd_Plugin14_CallDT9WaitThrownDoneEvent(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Plugin14_CallDT9WaitFifthFrameEvent(VM *vm, FieldScriptEnv *env);
// The map events 15's plug-in commands.
u32 Scrcmd_Plugin15_ShowSplash(VM *vm, FieldScriptEnv *env);
// The leap lasts NASKIAR_JUMP_FRAMES, 22, while there are 24 heights; frames 0 to 22 therefore
// stay inside the table, and a longer leap needs more heights.
u32 Scrcmd_Plugin15_JumpActorOut(VM *vm, FieldScriptEnv *env);
// The map events 16's plug-in commands.
u32 Scrcmd_Plugin16_ShowRuinsModel(VM *vm, FieldScriptEnv *env);
// RUINS_MODELS is 5, so a model number runs from 0 to 4.
u32 Scrcmd_Plugin16_SetRuinsAnimFrame(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Plugin16_PlayRuinsAnim(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Plugin16_CallFormEvent(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Plugin16_HideActor2(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Plugin16_StartChase(VM *vm, FieldScriptEnv *env);
// Comes after Scrcmd_Plugin16_StartChase; the start and the wait are separate commands so that a
// script can do other things in between.
u32 Scrcmd_Plugin16_WaitChase(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Plugin16_DropActor(VM *vm, FieldScriptEnv *env);

// Unload the old zone's overlays before choosing again. UnloadScrPluginOverlays is told no zone,
// so after a new choice it would go by the new row and leave the old overlays loaded.
void SetScrPluginByZone(GameData *gd, u32 zone);
// Has to run after the choice and before the first plug-in command, since the table's pointers
// lead into code that is absent until then.
void LoadScrPluginOverlays(GameData *gd);
// Once this has run, the table may still be found, but its handlers must not be called.
void UnloadScrPluginOverlays(GameData *gd);
// The result is the start of the table, so take 1000 from the command number before indexing, and
// test the slot for null before the call.
const VMCmdFunc *GetCurrentScrPluginTable(GameData *gd);
// The bound for the index. With 61 commands, 1060 gives 60 and fits, while 1061 gives 61 and
// doesn't. Done in u32, 999 less 1000 wraps to 0xFFFFFFFF, so one comparison with the count
// refuses numbers below the base too.
u32 GetCurrentScrPluginCmdCount(GameData *gd);

} // namespace QZ_NS
