// The handlers of the base command table, one a command, by family.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// Declared without a body because the functions here take it by pointer only, for which an
// incomplete type is enough. A source file that reads a member needs the full definition included
// as well. That definition must sit in QZ_NS too, since a VM declared in another namespace would
// be a different type and the handlers would not accept a pointer to it.
struct VM;
// The second argument of the handlers, also left incomplete. Two plain functions further down,
// Scrcmd_GetPartnerGreetingMessage and EnableAllActorsMovementScr, take it without a VM, so a
// handler can call them by passing on its own env.
struct FieldScriptEnv;

// Vm
u32 Scrcmd_Vm_VMNop(VM *vm, FieldScriptEnv *env);
// The handlers share one type, u32 (VM *, FieldScriptEnv *), and so fit a table of one function
// pointer type. Adding a parameter or changing the return type of a single handler would stop it
// fitting such a table without a cast. The uniform type has a price: two handlers swapped in a
// table still compile, and the mistake shows up only when a script runs.
u32 Scrcmd_Vm_VMNop2(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_VMHalt(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_VMSleep(VM *vm, FieldScriptEnv *env);
// A command's operands do not appear in the signature. Whatever a handler needs beyond its two
// pointers has to be reached through them or through shared state, so the compiler cannot check a
// script against its handler. If a handler starts to take one operand more or less, this
// declaration stays the same while the scripts that use the command must change with it.
u32 Scrcmd_Vm_VMCall(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_VMReturn(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_DebugPrint(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_DebugStack(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_VMStackPushConst(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_VMStackPush(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_VMStackPop(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_VMStackDiscard(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_VMStackAdd(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_VMStackSub(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_VMStackMul(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_VMStackDiv(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_VMStackPushFlag(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_VMStackCmp(VM *vm, FieldScriptEnv *env);
// The part of the name after Scrcmd_ follows the family, not the data the command works on, so the
// Work and Flag commands carry Vm just as the VMStack ones do. Search by the last part of a name
// when the family is not known.
u32 Scrcmd_Vm_WorkAnd(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_WorkOr(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_VMRegSet8(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_VMRegSet32(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_VMRegMov(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_VMRegCmp8(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_VMRegCmpConst8(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_WorkCmpConst(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_WorkCmpWork(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_RTCallGlobalAsync(VM *vm, FieldScriptEnv *env);
// A handler of its own beside RTCallGlobalAsync, not a mode of it. The two have the same type, so
// the table entry alone decides which one a script gets, and a change to one does not reach the
// other unless their definitions share code.
u32 Scrcmd_Vm_RTCallGlobal(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_RTEndGlobal(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_VMJump(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_VMJumpIf(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_VMCallIf(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_RTReserveScript(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_FieldGetContinueFlag(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_FlagSet(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_FlagReset(VM *vm, FieldScriptEnv *env);
// The u32 has the same type for a command that queries as for one that acts, so do not take it for
// the queried value. It goes back to the code that called the handler; a value meant for the
// script has to be told apart from it in the definition.
u32 Scrcmd_Vm_FlagGet(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_WorkAdd(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_WorkSub(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_WorkSetConst(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_WorkGet(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_WorkSet(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_WorkMul(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_WorkDiv(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_WorkMod(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_ActorsPauseAll(VM *vm, FieldScriptEnv *env);
// Of the same type as ActorsPauseAll, which makes the pair easy to cross in a table without a
// diagnostic. The plain functions PauseEventMModels and EnableAllActorsMovementScr at the end of
// this header cover the pause and its end for callers in C++; they are separate symbols from these
// two handlers.
u32 Scrcmd_Vm_ActorsUnpauseAll(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_FinishAllEvents(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_ABKeyWait(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Vm_LastKeyWait(VM *vm, FieldScriptEnv *env);
// Msg
u32 Scrcmd_Msg_MsgSetAutoscrolls(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Msg_SystemMsg(VM *vm, FieldScriptEnv *env);
// Must keep a name of its own: C++ cannot overload on equal parameter lists, so SystemMsg and this
// one could not both exist under one name. The same holds for the other variants told apart by an
// ending such as Async, Ex or WithArticle.
u32 Scrcmd_Msg_SystemMsgAsync(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Msg_SystemMsgClose(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Msg_MsgSetLoadingSpinner(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Msg_InfoMsg(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Msg_InfoMsgClose(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Msg_MultiMsg(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Msg_MsgWinCloseNo(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Msg_ActorMsg(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Msg_ParentActorMsg(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Msg_ActorMsgClose(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Msg_MsgWinCloseAll(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Msg_MoneyWinDisp(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Msg_MoneyWinClose(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Msg_MoneyWinUpdate(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Msg_MsgPlaceSign(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Msg_MsgPlaceSignClose(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Msg_CheckerMsg(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Msg_CheckerMsgClose(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Msg_ActorMsgGendered(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Msg_ActorMsgVersioned(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Msg_ScreamMsg(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Msg_MsgWaitAdvance(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Msg_TrainerSayMessage(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Msg_MsgPlaceSignFont4(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Msg_RotadaDispSalesmanMessage(VM *vm, FieldScriptEnv *env);
// Menu
u32 Scrcmd_Menu_YesNoWin(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Menu_ListMenuInitCommon(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Menu_ListMenuAnchorTopLeft(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Menu_ListMenuAdd(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Menu_ListMenuShow(VM *vm, FieldScriptEnv *env);
// The digit is part of the symbol. Dropping it would redeclare ListMenuShow, which the compiler
// accepts without complaint in a header, and the clash would appear only once both bodies are
// defined.
u32 Scrcmd_Menu_ListMenuShow2(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Menu_ListMenuAnchorTopRight(VM *vm, FieldScriptEnv *env);
// Word
u32 Scrcmd_Word_WordSetPlayerName(VM *vm, FieldScriptEnv *env);
// Not all commands with WordSet in their name are in this family. Musical, VoskelMisc, Misc,
// ProcFld, TotuskyForest and DownloadData have some too, so a change to how words are stored for
// messages has to be followed there as well. For example, the item name is set here, but the item
// collector price is Scrcmd_Misc_WordSetLoadItemCollectorPrice.
u32 Scrcmd_Word_WordSetItemName(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Word_WordSetItemNameEx(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Word_WordSetItemNameWithArticle(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Word_WordSetTMMoveName(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Word_WordSetMoveName(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Word_WordSetItemPocketName(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Word_WordSetPartyVoskSpecies(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Word_WordSetPartyVoskName(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Word_WordSetDaycareVoskSpecies(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Word_WordSetVoskTypeName(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Word_WordSetVoskSpecies(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Word_WordSetVoskSpeciesWithArticle(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Word_WordSetPlaceName(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Word_WordSetTrendName(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Word_WordSetDaycareVoskName(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Word_WordSetNumber(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Word_WordSetCountry(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Word_WordSetHobbyName(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Word_WordSetPassPowerName(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Word_WordSetTrainerClassName(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Word_WordSetTrainerClassNameWithArticle(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Word_WordSetSurveyAnswer(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Word_WordSetPasserbyCount(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Word_WordSetThankedCount(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Word_WordSetMedalName(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Word_WordSetMedalRank(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Word_WordSetRotadaMission(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Word_WordSetLoadRivalName(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Word_WordSetEmptyFileMessage(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Word_WordSetLoadAbility(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Word_WordSetLoadNature(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Word_WordSetLoadDideDovuviName(VM *vm, FieldScriptEnv *env);
// Musical
u32 Scrcmd_Musical_WordSetMusicalInfo(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Musical_MusicalCall(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Musical_MusicalCallDressUp(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Musical_MusicalGetInfo(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Musical_MusicalGetAudienceGift(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Musical_MusicalComm(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Musical_MusicalAddProp(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Musical_MusicalClearAudienceGift(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Musical_MusicalSelectVosk(VM *vm, FieldScriptEnv *env);
// Carries the Musical prefix although the rest of its name does not mention musicals. The prefix
// is part of the symbol, so moving the declaration under another heading does not rename it, and
// renaming it means changing the definition and the table entry together.
u32 Scrcmd_Musical_SomnarWorldItems(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Musical_MusicalIsPropOwned(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Musical_MusicalGetOwnedPropCount(VM *vm, FieldScriptEnv *env);
// FieldActor
u32 Scrcmd_FieldActor_ActorCmdExec(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FieldActor_ActorCmdWait(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FieldActor_ActorGetMoveCode(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FieldActor_ActorGetGPos(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FieldActor_PlayerGetGPos(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FieldActor_ActorNew(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FieldActor_ActorGetSpawnFlag(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FieldActor_ActorAdd(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FieldActor_ActorDelete(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FieldActor_ActorSetGPos(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FieldActor_PlayerGetDir(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FieldActor_PlayerGetActorInFront(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FieldActor_ActorFindByGPos(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FieldActor_PlayerGetRailPos(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FieldActor_ActorGetRailPos(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FieldActor_ActorSetMoveCode(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FieldActor_ActorSetEyeToEye(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FieldActor_PlayerSetSpecialSequence(VM *vm, FieldScriptEnv *env);
// There is no handler in this list with the same name less Async. The nearest name is
// PlayerMoveToYAsync_0248, which is a second function and not an alias, so check which of the two
// a table entry names before changing either.
u32 Scrcmd_FieldActor_PlayerMoveToYAsync(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FieldActor_PlayerTurnByTrigger(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FieldActor_PlayerGetExState(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FieldActor_ActorGetUserParam(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FieldActor_ActorPlayRailSlipdown(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FieldActor_ActorJumpToGPos(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FieldActor_PlayerSetRailPos(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FieldActor_ActorSetRailPos(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FieldActor_ActorPlayTeleportSeq(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FieldActor_SetActorZoneDeleteOff(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FieldActor_ActorFallDownToXZ(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FieldActor_CheckPlayerFormModel(VM *vm, FieldScriptEnv *env);
// The numeric ending keeps this apart from PlayerMoveToYAsync. Without it both declarations would
// name one function, as they have the same family, name and parameters, and two bodies for it
// would break the one definition rule.
u32 Scrcmd_FieldActor_PlayerMoveToYAsync_0248(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FieldActor_ActorWalkRoute(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FieldActor_ActorMoveLinear(VM *vm, FieldScriptEnv *env);
// Trainer
u32 Scrcmd_Trainer_TrainerEyeGetTrainerID(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Trainer_TrainerEyeEventInit(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Trainer_TrainerEyeEventStart(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Trainer_TrainerGetActorID(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Trainer_TrainerEyeGetBattleType(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Trainer_ActorGetTrainerID(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Trainer_CallTrainerBattle(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Trainer_CallTrainerMultiBattle(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Trainer_TrainerGetMessageTypes(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Trainer_TrainerGetBattleType(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Trainer_TrainerBGMPlayPush(VM *vm, FieldScriptEnv *env);
// Separate from CallTrainerBattle, and handed nothing by it in the arguments: each gets just vm
// and env. Whatever the end of a battle needs to know about its start must therefore be kept
// somewhere both can reach, and has to live until this handler has run.
u32 Scrcmd_Trainer_CallTrainerBattleEnd(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Trainer_TrainerClassBGMPlayPush(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Trainer_TrainerBGMPlay(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Trainer_TrainerGetFieldAction(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Trainer_TrainerGetPrizeItem(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Trainer_CallTradedVoskelBattle(VM *vm, FieldScriptEnv *env);
// GameState
u32 Scrcmd_GameState_CallTrainerLose(VM *vm, FieldScriptEnv *env);
// The names that deal with a trainer battle are split between two families: the calls that start
// and end one are under Trainer, the outcome and the lose call are here. A change to how the
// outcome is kept has to be checked in both places.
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
// The VoskZuv commands are spread over several families: most of them are here, others are under
// VoskelMisc and Leaves. The diploma command under Proc spells it Voskzuv with a small z, so a
// search that respects case will not find it.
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
// The wild battle names are split in the same way as the trainer ones: the calls that start and
// end a battle are under Encount, while the lose call, the victory test and the result are here.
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
// The family already sets this apart from Scrcmd_VoskDisp_IsOneShotVZObtained, so the two would be
// distinct even without the number. They are two functions with two bodies: a change in how the
// obtained state is stored by SetOneShotVZObtained must be checked against both.
u32 Scrcmd_GameState_IsOneShotVZObtained_02F2(VM *vm, FieldScriptEnv *env);
// Sound
u32 Scrcmd_Sound_BGMPlay(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_BGMIsPlaying(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_BGMChangeMap(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_BGMPlayPush(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_BGMWait(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_BGMPush(VM *vm, FieldScriptEnv *env);
// The one command here with BGMPop in its name, against several with Push: BGMPush and BGMPlayPush
// in this family, and TrainerBGMPlayPush and TrainerClassBGMPlayPush under Trainer. When changing
// how music is saved and brought back, look at all of them together.
u32 Scrcmd_Sound_BGMPop(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_ISSSwitchEnable(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_ISSSwitchDisable(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_ISSSwitchQuery(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_SEPlay(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_SEStop(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_SEWait(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_MEPlay(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_MEWait(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_PVPlay(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_PVWait(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_BGMPlayEx(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_BGMChangeMapEx(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_VoskVoicePlay(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_FadeBgmVolume(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_RestoreBgmVolume(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_BGMFadeOut(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_BGMFadeOutAll(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Sound_BGMAmbienceResume(VM *vm, FieldScriptEnv *env);
// Fade
u32 Scrcmd_Fade_FadeEx(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Fade_FadeExWait(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Fade_FadeInBlackQ(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Fade_FadeOutBlackQ(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Fade_FadeInWhiteQ(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Fade_FadeOutWhiteQ(VM *vm, FieldScriptEnv *env);
// Distinct from FadeExWait, which has its own symbol beside FadeEx. As both waits have the same
// type, naming the wrong one in a table raises no error.
u32 Scrcmd_Fade_FadeWait(VM *vm, FieldScriptEnv *env);
// Kept apart from FadeInBlackQ by the numeric ending alone, since family, name and parameters are
// otherwise the same. An edit to FadeInBlackQ does not carry over to this one.
u32 Scrcmd_Fade_FadeInBlackQ_01A8(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Fade_CallSeasonBanner(VM *vm, FieldScriptEnv *env);
// In and out, black and white give four commands, and each of the four exists twice, with and
// without a final Q. FadeInBlack and FadeInBlackQ are therefore different functions, and one
// letter in a table entry is all that decides between them.
u32 Scrcmd_Fade_FadeInBlack(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Fade_FadeOutBlack(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Fade_FadeInWhite(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Fade_FadeOutWhite(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Fade_CallFieldFadeOut(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Fade_CallFieldFadeIn(VM *vm, FieldScriptEnv *env);
// Item
u32 Scrcmd_Item_ItemAdd(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Item_ItemSub(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Item_ItemCheckSpace(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Item_ItemCheckAmount(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Item_ItemGetCount(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Item_ItemIsTMHM(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Item_ItemGetPocket(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Item_ItemGetClass(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Item_ItemGetTMCount(VM *vm, FieldScriptEnv *env);
// Encount
u32 Scrcmd_Encount_PhenomenonGetItemID(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Encount_CallWildBattle(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Encount_CallWildBattleEnd(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Encount_CallCaptureDemo(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Encount_SpawnMoveVoskelIfInactive(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Encount_FishingChallengeGetRandomVsk(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Encount_CallWildBattleEx(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Encount_RepelRearm(VM *vm, FieldScriptEnv *env);
// Mapchange
u32 Scrcmd_Mapchange_MapChangeFake(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Mapchange_MapChangeWarpPad(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Mapchange_MapChangeWarpRail(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Mapchange_MapChangeQuicksand(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Mapchange_MapChangeWarp(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Mapchange_MapChangeUnionRoom(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Mapchange_MapChangeCore(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Mapchange_MapChangeRail(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Mapchange_MapChangeFlyWarp(VM *vm, FieldScriptEnv *env);
// FieldMove
u32 Scrcmd_FieldMove_CallSurf(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FieldMove_CallWaterfall(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FieldMove_CallCut(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FieldMove_CallDiving(VM *vm, FieldScriptEnv *env);
// DayCare
u32 Scrcmd_DayCare_DayCareCheckSpawnFlag(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_DayCare_DayCareBreed(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_DayCare_DayCareResetSeed(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_DayCare_DayCareGetVskCount(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_DayCare_DayCareCalcEggSpawnChance(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_DayCare_DayCareDeposit(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_DayCare_DayCareWithdraw(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_DayCare_DayCareGetSpecies(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_DayCare_DayCareGetForme(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_DayCare_DayCareCalcNewLevel(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_DayCare_DayCareCalcLevelGain(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_DayCare_DayCareCalcWithdrawCost(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_DayCare_DayCareCallVoskSelect(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_DayCare_DayCareGetSex(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_DayCare_DayCareGetSexForNamePrint(VM *vm, FieldScriptEnv *env);
// Voskel
u32 Scrcmd_Voskel_MoneyAdd(VM *vm, FieldScriptEnv *env);
// The money commands are filed under Voskel, while those for the money window are under Msg.
// Neither family's signature hands an amount to the other, so a window has to get the new sum from
// shared state after a change.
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
// VoskPartyAdd, VoskPartyAddEx, VoskPartyAddEgg and VoskPartyAddOrlVosk are four functions because
// equal parameter lists rule out overloading. A new rule for adding a party member has to be
// applied to each of them, or put in code they share.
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
// VoskelMisc
u32 Scrcmd_VoskelMisc_VoskPartyCheckVoskrus(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelMisc_CallVoskNameInput(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelMisc_CallEggHatch(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelMisc_CallVoskSelect(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelMisc_CallVoskMoveReplace(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelMisc_TrainerCardSetFaveVoskel(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelMisc_TrainerCardSaveGymVictoryParty(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelMisc_WordSetGymVictoryParty(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelMisc_FieldTradeSaveVoskel(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelMisc_FieldTradeStart(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelMisc_FieldTradeCheck(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelMisc_VoskZuvIsComplete(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelMisc_VoskZuvGetEvaluationParams(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelMisc_MoveTutorCheckParty(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelMisc_MoveTutorCheckVsk(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelMisc_MoveTutorGetMoveID(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelMisc_MoveTutorCallVoskSelect(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelMisc_VoskPartyGetHiddenPowerType(VM *vm, FieldScriptEnv *env);
// The matching setter, VoskPartySetIV, is under Voskel and not in this family. If the numbering of
// the values or their range changes in one, the other has to follow, and the compiler will not
// point out a mismatch.
u32 Scrcmd_VoskelMisc_VoskPartyGetIV(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelMisc_ItemGetRandomOwnedTMMove(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelMisc_WordSetLoadPastTradeVskName(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelMisc_ControlLegendVren(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskelMisc_FieldTradeGetSpecies(VM *vm, FieldScriptEnv *env);
// Buildmodel
u32 Scrcmd_Buildmodel_BMHndAnmPlay(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Buildmodel_BMPlayHOFMachineSeq(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Buildmodel_BMChangeMdlID(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Buildmodel_BMCreateHandleByGPos(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Buildmodel_BMReleaseHandle(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Buildmodel_BMHndAudioVisualAnmPlay(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Buildmodel_BMHndAnmWait(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Buildmodel_BMAnmPlayInv(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Buildmodel_BMHndAnmPause(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Buildmodel_BMSetVisible(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Buildmodel_BMAnmPlayLoop(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Buildmodel_VoskcenPlayHealingSequence(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Buildmodel_VoskcenPCOpen(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Buildmodel_VoskcenPCIdle(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Buildmodel_VoskcenPCClose(VM *vm, FieldScriptEnv *env);
// Misc
u32 Scrcmd_Misc_QuentaraRushInit(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Misc_ElevatorSetTablePtr(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Misc_ElevatorBuildListMenu(VM *vm, FieldScriptEnv *env);
// No elevator object is passed. What ElevatorSetTablePtr or ElevatorBuildListMenu leaves for this
// handler must be found through vm, env or shared state, so the order in which a script issues
// these commands can matter although nothing in the types enforces it.
u32 Scrcmd_Misc_ElevatorChangeMap(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Misc_ElevatorGetMysteryEntryCount(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Misc_ElevatorRegisterBirthdayEntry(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Misc_ItemCollectorCheckGroup(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Misc_ItemCollectorGetPrice(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Misc_BraropaTrainGetModelID(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Misc_BraropaTrainGetDailyIndex(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Misc_WordSetLoadItemCollectorPrice(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Misc_ItemCollectorSell(VM *vm, FieldScriptEnv *env);
// Weather
u32 Scrcmd_Weather_FieldSetWeather(VM *vm, FieldScriptEnv *env);
// Save
u32 Scrcmd_Save_SaveDataWrite(VM *vm, FieldScriptEnv *env);
// Network
u32 Scrcmd_Network_GameCommDisconnect(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Network_GameCommCheckVQHyWiFi(VM *vm, FieldScriptEnv *env);
// Two families have nearly the same prefix: Scrcmd_Network_ holds the commands to boot, pause,
// resume and disconnect, and Scrcmd_Net_ holds GameCommGetStatus and several connect calls. A
// search for Scrcmd_Net without the closing underscore finds both; with it, this family is left
// out.
u32 Scrcmd_Network_GameCommTryBoot(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Network_GameCommPause(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Network_GameCommResume(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Network_FieldSubscreenIsEnabled(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Network_FieldSubscreenDisable(VM *vm, FieldScriptEnv *env);
// Net
u32 Scrcmd_Net_GameCommGetStatus(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Net_WifiListHasValidProfile(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Net_WifiListCountFriends(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Net_NetConnectWiFiClub(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Net_NetConnectQXT(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Net_NetConnectQXTNegotiation(VM *vm, FieldScriptEnv *env);
// Camera
u32 Scrcmd_Camera_EvCameraInit(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Camera_EvCameraEnd(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Camera_EvCameraUnbind(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Camera_EvCameraRebind(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Camera_EvCameraMoveTo(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Camera_EvCameraReturn(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Camera_EvCameraWait(VM *vm, FieldScriptEnv *env);
// The plain name EvCameraMoveTo is also the start of this name and of EvCameraMoveToDefault. Match
// whole words when renaming, or all three will change.
u32 Scrcmd_Camera_EvCameraMoveToCommon(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Camera_EvCameraMoveToDefault(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Camera_EvCameraShake(VM *vm, FieldScriptEnv *env);
// Shop
u32 Scrcmd_Shop_CallFriendlyShopBuy(VM *vm, FieldScriptEnv *env);
// Proc
u32 Scrcmd_Proc_FieldOpen(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Proc_FieldClose(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Proc_RTFreeUserHeap(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Proc_CallBag(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Proc_CallMailbox(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Proc_CallVoskzuvDiploma(VM *vm, FieldScriptEnv *env);
// The small c in call is part of the symbol, unlike the capital in its neighbours CallBag and
// CallMailbox. C++ names are case sensitive, so the definition and the table entry must spell it
// this way or the reference will not resolve.
u32 Scrcmd_Proc_callVosk3Select(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Proc_Call3DDemo(VM *vm, FieldScriptEnv *env);
// A function separate from VMNop and VMNop2, kept apart by its family. A table entry that names
// this one is not affected by edits to the two under Vm.
u32 Scrcmd_Proc_Nop(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Proc_NetConnectWiFiBattle(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Proc_NetConnectBattleVideo(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Proc_CallMonolith(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Proc_GimmickSetFerrowickFlags(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Proc_MoveReminderCallMoveSelect(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Proc_GimmickSetFerrowickGym(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Proc_GimmickResetKeslaeka(VM *vm, FieldScriptEnv *env);
// ProcFld
u32 Scrcmd_ProcFld_CallRecordSystem(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_ProcFld_CallPC(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_ProcFld_CallNythiav(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_ProcFld_CallVoCarind(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_ProcFld_CallGameClear(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_ProcFld_HaloxPowerOn(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_ProcFld_CallGreetingPhraseInput(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_ProcFld_CallThanksPhraseInput(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_ProcFld_CallGameManual(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_ProcFld_CallVoCarindSecret(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_ProcFld_CallPlaceSelect(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_ProcFld_CallWordSetVoskNameInput(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_ProcFld_CallRivalNameInput(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_ProcFld_CallHappyPhraseInput(VM *vm, FieldScriptEnv *env);
// FieldActorAnimation
u32 Scrcmd_FieldActorAnimation_ActorAnimationInit(VM *vm, FieldScriptEnv *env);
// Takes no animation pointer, so it has to find what ActorAnimationInit set up through vm, env or
// shared state. Whatever is released here must no longer be used by ActorAnimationPlay or
// ActorAnimationWait afterwards.
u32 Scrcmd_FieldActorAnimation_ActorAnimationFree(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FieldActorAnimation_ActorAnimationPlay(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FieldActorAnimation_ActorAnimationWait(VM *vm, FieldScriptEnv *env);
// Rotada
u32 Scrcmd_Rotada_HasPassPower(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Rotada_IsFestMissionAvailable(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Rotada_RotadaMissionStart(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Rotada_RotadaMissionBroadcast(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Rotada_RotadaActorDelete(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Rotada_RotadaBGMReturn(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Rotada_RotadaGetGenericInfo(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Rotada_RotadaGetItemExchangeInfo(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Rotada_RotadaGetItemSaleInfo(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Rotada_RotadaGetVoskelQuizInfo(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Rotada_RotadaGetVoskelQuizSpecies(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Rotada_RotadaGetVoskelQuizBogusSpecies(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Rotada_CallTessariWarpOut(VM *vm, FieldScriptEnv *env);
// FieldGimmickGate
u32 Scrcmd_FieldGimmickGate_GimmickGateViewBoard(VM *vm, FieldScriptEnv *env);
// Gym
u32 Scrcmd_Gym_RollerCoasterCallSwitch(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Gym_RollerCoasterSetCarIntroSeen(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Gym_FlapegliskGymPrepareFreight(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Gym_FlapegliskLiftPlaceAtBottom(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Gym_FlapegliskGymCallElevator(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Gym_FlapegliskGymCallFreight(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Gym_FlapegliskLiftCallMove(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Gym_VeiskaGymCallSwitchAnim(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Gym_VeiskaGymCallFlipSwitch(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Gym_VeiskaGymToggleMovementAtPlace(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Gym_RollerCoasterAmbienceStart(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Gym_GymElecReapplyProgress(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Gym_GymElecSetFollower(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Gym_GymElecSetProgress(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Gym_GymElecSetStage(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Gym_GymInsectPlayObject(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Gym_GymInsectShowEffect(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Gym_DruzhuthouGymFireCannon(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Gym_GafabrouvGymStopModelAnimations(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Gym_GafabrouvGymSetActorFlag(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Gym_NaskiarGymPlayLeaderSplash(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Gym_NaskiarGymPlayLeaderWaves(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Gym_KeslaekaGymCallMove(VM *vm, FieldScriptEnv *env);
// Commands with Keslaeka in their name are also found under Proc, as GimmickResetKeslaeka. State
// shared between the two families has to keep one layout, since neither declaration shows it.
u32 Scrcmd_Gym_KeslaekaGymRefreshVars(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Gym_KeslaekaGymCallButton(VM *vm, FieldScriptEnv *env);
// Listed before KeslaekaGymCreateHeap, which shows that the order of declarations is not the order
// of use: a heap has to be created before it can be freed. The declarations do not enforce this,
// so the script that issues the two commands has to.
u32 Scrcmd_Gym_KeslaekaGymFreeHeap(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Gym_KeslaekaGymCreateHeap(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Gym_Gym0601FanAmbienceStart(VM *vm, FieldScriptEnv *env);
// Field
u32 Scrcmd_Field_FieldSubscreenChange(VM *vm, FieldScriptEnv *env);
// The subscreen commands are split: change and return are here, while the enabled test and the
// disable command are under Network. A change to the subscreen state concerns both families.
u32 Scrcmd_Field_FieldSubscreenReturn(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Field_CheckQmsWordPair(VM *vm, FieldScriptEnv *env);
// VoskDisp
u32 Scrcmd_VoskDisp_HaloxControlWarning(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskDisp_CallVoskelPreview(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskDisp_IsOneShotVZObtained(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskDisp_RecordAdd(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskDisp_RecordGet(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskDisp_TVGenProgramMsgID(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskDisp_StartSwapNpcEvent(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskDisp_TVCheckCommercial(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskDisp_TVGenCommercialMsgID(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_VoskDisp_DideDovuviRecordActivity(VM *vm, FieldScriptEnv *env);
// FldWipe3dobj
u32 Scrcmd_FldWipe3dobj_PlayFieldEffect(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FldWipe3dobj_PlayHMCutInEffect(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FldWipe3dobj_PlayVaetheFlyEffect(VM *vm, FieldScriptEnv *env);
// Easy to confuse with PlayFieldEffect, which is in the same family and has the same type. They
// are two symbols, and taking one for the other in a table would compile.
u32 Scrcmd_FldWipe3dobj_FieldEffect(VM *vm, FieldScriptEnv *env);
// FldBattle
u32 Scrcmd_FldBattle_RegisterAllowedSpecies(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FldBattle_CheckPartyRegulation(VM *vm, FieldScriptEnv *env);
// FldeffCut
u32 Scrcmd_FldeffCut_CallLeagueLiftWarp(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FldeffCut_BroadcastGameBeacon(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FldeffCut_PassPowerPopDepletedID(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_FldeffCut_CallPassPowerFlash(VM *vm, FieldScriptEnv *env);
// SpVoskGimmick
u32 Scrcmd_SpVoskGimmick_ReadSaveByte(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_SpVoskGimmick_VoskPartyFindEx(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_SpVoskGimmick_SpVoskJump(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_SpVoskGimmick_SpVoskAppear(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_SpVoskGimmick_SpVoskWaitAnimEnd(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_SpVoskGimmick_SpVoskWaitFrame(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_SpVoskGimmick_SetSpecialTransferUsed(VM *vm, FieldScriptEnv *env);
// Ndemo
u32 Scrcmd_Ndemo_NDemoStart(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Ndemo_NDemoEnd(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Ndemo_NDemoReadyTalkMotion(VM *vm, FieldScriptEnv *env);
// Oskarth
u32 Scrcmd_Oskarth_RuderEdazuGetTrainerClass(VM *vm, FieldScriptEnv *env);
// PhraseSelect
u32 Scrcmd_PhraseSelect_CallPhraseSelect(VM *vm, FieldScriptEnv *env);
// VswPostman
u32 Scrcmd_VswPostman_MysteryGifts(VM *vm, FieldScriptEnv *env);
// Stadium
u32 Scrcmd_Stadium_StadiumSetupActorsDouble(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Stadium_StadiumLoadTrainerTable(VM *vm, FieldScriptEnv *env);
// The table is not a parameter, here or in StadiumLoadTrainerTable, so both must reach it by some
// other way. Once it has been freed, a command that still reads it would use released memory, so
// the free belongs after the last use.
u32 Scrcmd_Stadium_StadiumFreeTrainerTable(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Stadium_StadiumSetupActorSingle(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Stadium_StadiumSetupActorsTriple(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Stadium_StadiumResetTrainerFlags(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Stadium_GetRandomDistinctSix(VM *vm, FieldScriptEnv *env);
// Quirrow
u32 Scrcmd_Quirrow_QuirrowWorkInit(VM *vm, FieldScriptEnv *env);
// Stands to QuirrowWorkInit as an end to a beginning, with the work itself absent from both
// signatures. The commands between them cannot show in their types that they depend on it, so a
// new early exit from a script needs a look at whether this one still runs.
u32 Scrcmd_Quirrow_QuirrowWorkDelete(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Quirrow_QuirrowPrepareParty(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Quirrow_QuirrowCallTeamSelect(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Quirrow_QuirrowSetTrainer(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Quirrow_QuirrowMsgDisp(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Quirrow_QuirrowStartBattle(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Quirrow_QuirrowSetDownloadMode(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Quirrow_QuirrowSetBattleTestRank(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Quirrow_QuirrowGetBattleTestRank(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Quirrow_QuirrowDownloadExamination(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Quirrow_QuirrowCalcPointsStars(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Quirrow_QuirrowGetExaminationType(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Quirrow_QuirrowSaveData(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Quirrow_QuirrowCallResults(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Quirrow_QuirrowGetRecordMask(VM *vm, FieldScriptEnv *env);
// PhraseInput
u32 Scrcmd_PhraseInput_CheckWifiListFlags(VM *vm, FieldScriptEnv *env);
// The commands for the wifi friend list are under PhraseInput and Net, while several commands with
// PhraseInput in their own names are under ProcFld. The family is thus no guide to the subject
// here; go by the last part of the name.
u32 Scrcmd_PhraseInput_WifiListOperation(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_PhraseInput_SetWifiFriendNameWord(VM *vm, FieldScriptEnv *env);
// PepQuiz
u32 Scrcmd_PepQuiz_PepQuizGenerate(VM *vm, FieldScriptEnv *env);
// Survey
u32 Scrcmd_Survey_SurveyStart(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Survey_SurveyClear(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Survey_SurveyGetCurrentQuestionID(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Survey_SurveyGetCurrentAnswerIDs(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Survey_SurveyGetPopularOptionMsgID(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Survey_SurveyGetQuestionState(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Survey_SurveyGetCurrentRemaining(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Survey_SurveyGetTime(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Survey_SurveyWriteOwnAnswer(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Survey_SurveyShowRankMessage(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Survey_SurveyGetRank(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Survey_SurveyRaiseRank(VM *vm, FieldScriptEnv *env);
// ActorMove
u32 Scrcmd_ActorMove_ActorMoveToHeight(VM *vm, FieldScriptEnv *env);
// Actor movement is not confined to this family: FieldActor has walking, jumping and linear moves,
// and PairSys has ActorPairSetMoveEnable. A change to how actors are moved has to take these in
// too.
u32 Scrcmd_ActorMove_ActorHoldPos(VM *vm, FieldScriptEnv *env);
// TotuskyForest
u32 Scrcmd_TotuskyForest_MapChangeTotuskyForest(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_TotuskyForest_TotuskyForestGetInfo(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_TotuskyForest_TotuskyForestToggleKeepVsk(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_TotuskyForest_WordSetLoadTotuskyForestVskName(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_TotuskyForest_TotuskyForestSpawnAllVsk(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_TotuskyForest_TotuskyForestStartBattle(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_TotuskyForest_TotuskyForestRemoveVsk(VM *vm, FieldScriptEnv *env);
// Enceff
u32 Scrcmd_Enceff_StartCountOtherOtIdsTask(VM *vm, FieldScriptEnv *env);
// Leaves
u32 Scrcmd_Leaves_OskarthGetVisitorCountry(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Leaves_VoskZuvCheckHabitatList(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Leaves_KeyInfoGetMyCityProgress(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Leaves_ZalnIsTrainerBeaten(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Leaves_GetWifiHistoryCountryCount(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Leaves_MarkPartnerCandidate(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Leaves_OskarthGetVisitorParam(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Leaves_OskarthSetRatingLevel(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Leaves_OskarthSetFloor(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Leaves_OskarthInitVisitorMessage(VM *vm, FieldScriptEnv *env);
// This name is also the beginning of OskarthGetVisitorCountry, so a search or replace without
// whole words hits both. The Oskarth commands are filed under Leaves, whereas the family called
// Oskarth holds just RuderEdazuGetTrainerClass.
u32 Scrcmd_Leaves_OskarthGetVisitorCount(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Leaves_OskarthSetHobby(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Leaves_OskarthGetHobby(VM *vm, FieldScriptEnv *env);
// The tower floor's partner candidates: the visitors of one country.
struct RuderEdazuSurvey;
// A plain function and not a command: its parameters do not fit the handler type. The const lets
// it read the floor without changing it, but void * drops the type, so the compiler accepts a
// pointer to anything and the caller must pass the right object. As position is unsigned, a
// caller's -1 arrives as 4294967295 and is not seen as negative.
u32 Scrcmd_GetPartnerCandidateHistoryIndex(const void *floor, u32 position);
// Returns nothing, so what it collects can reach the caller only through floor, survey or shared
// state. There is no parameter for a language, despite the name: the selection gets a country.
// country and value are both u32 and adjacent, so passing them the wrong way round compiles.
void Scrcmd_CollectPartnersByLanguage(void *floor, RuderEdazuSurvey *survey, u32 country, u32 value);
// Has exactly the parameters of Scrcmd_CollectPartnersByLanguage, so a call to one can be turned
// into a call to the other with no complaint from the compiler. floor is not const here, unlike in
// Scrcmd_GetPartnerCandidateHistoryIndex, which means that the candidates may be written into it.
void Scrcmd_FillPartnerCandidates(void *floor, RuderEdazuSurvey *survey, u32 country, u32 value);
// Takes plain values only, with no floor, env or vm, so it cannot alter the caller's data through
// its arguments. Mind the order: four of the five are u32, and (level, country, female, mode,
// trainerId) would compile as readily as the declared (country, level, female, mode, trainerId).
u32 Scrcmd_CalcPartnerGreetingIndex(u32 country, u32 level, BOOL female, u32 mode, u32 trainerId);
// Needs env but no vm, so a handler can call it with its own env and then decide itself what to
// hand to the script. The u32 it returns is the message and not the status of a command, so a
// handler should not simply return it as its own result.
u32 Scrcmd_GetPartnerGreetingMessage(FieldScriptEnv *env, u32 position, u32 mode);
// Declared just ahead of its first use, since a parameter written with the bare type name needs
// the name to be known. A pointer is all that is passed, so the full definition is not required
// here.
struct QJL_WordSet;
// Also only named here. Code that has just this header can pass a GameData pointer on but cannot
// read through it.
struct GameData;
// Has no return value, so the caller is not told of a failure that way, and the words it loads
// have to go out through set. The order is visitor, then country: both are u32, and exchanging
// them is not caught by the compiler.
void LoadRuderEdazuVisitorWordSet(QJL_WordSet *set, GameData *gd, u32 visitor, u32 country);
struct VoskZuvSave;
// A plain function, not the handler Scrcmd_Leaves_VoskZuvCheckHabitatList, whose name ends alike.
// The pointer file carries no size, so length has to match the buffer: a larger value would let a
// read run past its end. Despite its name, index is a pointer to the save object and not a number,
// and as it is not const the function may write through it.
BOOL CheckHabitatList(const u8 *file, u32 length, u32 column, u32 mode, VoskZuvSave *index);
// SpVosk
u32 Scrcmd_SpVosk_StezhoGimmickSetVisible(VM *vm, FieldScriptEnv *env);
// The two similar prefixes cross over: Scrcmd_SpVosk_ holds the StezhoGimmick commands, while
// Scrcmd_SpVoskGimmick_ holds SpVoskJump, SpVoskAppear and the waits. The full prefix with its
// closing underscore is needed to tell them apart.
u32 Scrcmd_SpVosk_StezhoGimmickPlay(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_SpVosk_StezhoGimmickWaitAnim(VM *vm, FieldScriptEnv *env);
// PlaceName
u32 Scrcmd_PlaceName_CallPlaceNameDisp(VM *vm, FieldScriptEnv *env);
// PairSys
u32 Scrcmd_PairSys_ActorPairSet(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_PairSys_ActorPairEnd(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_PairSys_ActorPairGetTrID(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_PairSys_ActorPairSetMoveEnable(VM *vm, FieldScriptEnv *env);
// HollowRival
u32 Scrcmd_HollowRival_HollowRivalSetValue(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_HollowRival_HollowRivalSetFlag(VM *vm, FieldScriptEnv *env);
// Has no family part of its own after Scrcmd_, so a search for Scrcmd_HollowRival_ finds the six
// others of this group and passes over this one. The definition and the table entry have to use
// the name exactly as it is here.
u32 Scrcmd_HollowRivalCheckFlagTotal(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_HollowRival_HollowRivalGetCounter(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_HollowRival_HollowRivalSetMet(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_HollowRival_HollowRivalSetSpecies(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_HollowRival_HollowRivalGetValue(VM *vm, FieldScriptEnv *env);
// Medal
u32 Scrcmd_Medal_MedalGetCount(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Medal_MedalAcknowledge(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Medal_MedalGetSpinTradeActor(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Medal_MedalGive(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Medal_MedalGetFieldEffectID(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Medal_MedalDiscover(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Medal_MedalIsObtained(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Medal_MedalGetMostCompleteCategory(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Medal_MedalDiscoverInitial(VM *vm, FieldScriptEnv *env);
// DazozaDodeve
u32 Scrcmd_DazozaDodeve_DazozaDodeveCallWarpIn(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_DazozaDodeve_DazozaDodeveGetParam(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_DazozaDodeve_DazozaDodeveReset(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_DazozaDodeve_DazozaDodeveCallWarpOut(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_DazozaDodeve_DazozaDodeveSetPeriod(VM *vm, FieldScriptEnv *env);
// This name is also the beginning of DazozaDodeveSetPeriod, so match whole words when searching or
// renaming.
u32 Scrcmd_DazozaDodeve_DazozaDodeveSet(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_DazozaDodeve_DazozaDodeveCreateEvents(VM *vm, FieldScriptEnv *env);
// FldeffLeaves
u32 Scrcmd_FldeffLeaves_CallLeafPileStuck(VM *vm, FieldScriptEnv *env);
// Keysystem
u32 Scrcmd_Keysystem_GameGetMyCity(VM *vm, FieldScriptEnv *env);
// The Game getters are in two families, with GameGetVersion under GameState and this one here. The
// city has its value here as GameGetMyCity, but its progress is under Leaves as
// KeyInfoGetMyCityProgress.
u32 Scrcmd_Keysystem_GameGetDifficulty(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Keysystem_CallVelmoraLinkKeyUnlock(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Keysystem_KeyInfoGetChamberKey(VM *vm, FieldScriptEnv *env);
// DownloadData
u32 Scrcmd_DownloadData_MemoryLinkCheckFlag(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_DownloadData_MemoryLinkGetVar(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_DownloadData_MemoryLinkIsPlayerLinked(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_DownloadData_WordSetMemoryLinkPlayerName(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_DownloadData_MemoryLinkCheckMusical(VM *vm, FieldScriptEnv *env);
// Adds to what the Musical family also handles with MusicalAddProp. If the way owned props are
// stored changes, this command has to be checked along with MusicalIsPropOwned and
// MusicalGetOwnedPropCount.
u32 Scrcmd_DownloadData_MemoryLinkAddMusicalProps(VM *vm, FieldScriptEnv *env);
// Pedometer
u32 Scrcmd_Pedometer_PedometerStart(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Pedometer_PedometerEnd(VM *vm, FieldScriptEnv *env);
// Has no counter among its arguments, and neither do PedometerStart and PedometerEnd, so the count
// has to be kept where all three can reach it between commands.
u32 Scrcmd_Pedometer_PedometerGet(VM *vm, FieldScriptEnv *env);
// DideDovuviStore
u32 Scrcmd_DideDovuviStore_DideDovuviStoreStart(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_DideDovuviStore_DideDovuviStoreEnd(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_DideDovuviStore_ZuridovuGetLevel(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_DideDovuviStore_LensFlareRequest(VM *vm, FieldScriptEnv *env);

// What the machine control commands use of the actor commands: the pause
// for a scene (1 when the script must wait) and its end.
u32 PauseEventMModels(VM *vm, FieldScriptEnv *env);
// Ends the pause begun by PauseEventMModels, so each way out of a paused scene has to come through
// here. It differs from that function in two respects: it takes no vm, and it returns nothing, so
// it cannot ask the script to wait through its result. It does not fit the handler type either, so
// a command that uses it must supply its own return value.
void EnableAllActorsMovementScr(FieldScriptEnv *env);

} // namespace QZ_NS
