// The field script commands the table holds, by family: each takes its
// context and answers TRUE to end the frame.
#pragma once
#include "e/script.h"

namespace QZ_NS {

typedef BOOL ScrCmdBody(ScriptContext *context);

// Control flow, data words, comparisons, flags and variables (opcode 486
// is Dummy again).
ScrCmdBody ScrCmd_Nop, ScrCmd_Dummy, ScrCmd_End, ScrCmd_Wait;
ScrCmdBody ScrCmd_LoadByte, ScrCmd_LoadWord, ScrCmd_LoadByteFromAddr, ScrCmd_WriteByteToAddr, ScrCmd_SetPtrByte, ScrCmd_CopyLocal, ScrCmd_CopyByte;
ScrCmdBody ScrCmd_CompareLocalToLocal, ScrCmd_CompareLocalToValue, ScrCmd_CompareLocalToAddr, ScrCmd_CompareAddrToLocal, ScrCmd_CompareAddrToValue, ScrCmd_CompareAddrToAddr, ScrCmd_CompareVarToValue, ScrCmd_CompareVarToVar;
ScrCmdBody ScrCmd_RunScript, ScrCmd_CallStd, ScrCmd_RestartCurrentScript, ScrCmd_GoTo, ScrCmd_ObjectGoTo, ScrCmd_BGGoTo, ScrCmd_DirectionGoTo, ScrCmd_Call, ScrCmd_Return, ScrCmd_GoToIf, ScrCmd_CallIf;
ScrCmdBody ScrCmd_SetFlag, ScrCmd_ClearFlag, ScrCmd_CheckFlag, ScrCmd_SetFlagVar, ScrCmd_ClearFlagVar, ScrCmd_CheckFlagVar, ScrCmd_SetTrainerFlag, ScrCmd_ClearTrainerFlag, ScrCmd_CheckTrainerFlag;
ScrCmdBody ScrCmd_AddVar, ScrCmd_SubVar, ScrCmd_SetVar, ScrCmd_CopyVar, ScrCmd_SetOrCopyVar;

// Messages and their window, waits on the player's buttons and signs, the
// yes/no prompt, the start menu after the run, the message layer's scroll.
ScrCmdBody ScrCmd_NonNPCMsg, ScrCmd_NPCMsg, ScrCmd_NonNPCMsgVar, ScrCmd_NPCMsgVar, ScrCmd_GenderMsgBox, ScrCmd_NonNPCMsgExtern;
ScrCmdBody ScrCmd_MsgBoxExtern, ScrCmd_441, ScrCmd_442, ScrCmd_443, ScrCmd_444, ScrCmd_455, ScrCmd_527, ScrCmd_592;
ScrCmdBody ScrCmd_048, ScrCmd_OpenMsg, ScrCmd_CloseMsg, ScrCmd_HoldMsg, ScrCmd_YesNo;
ScrCmdBody ScrCmd_DirectionSignpost, ScrCmd_SetSignpostMap, ScrCmd_SetSignpostAction, ScrCmd_WaitSignpostAction, ScrCmd_TrainerTips;
ScrCmdBody ScrCmd_064, ScrCmd_065, ScrCmd_066, ScrCmd_067, ScrCmd_068, ScrCmd_069, ScrCmd_070, ScrCmd_071, ScrCmd_072;
ScrCmdBody ScrCmd_WaitABPress, ScrCmd_WaitButton, ScrCmd_WaitButtonOrDpad, ScrCmd_WaitSignpost, ScrCmd_061, ScrCmd_062;

// Movement lists, freezing and releasing, facing, positions, event data.
ScrCmdBody ScrCmd_ApplyMovement, ScrCmd_WaitMovement, ScrCmd_LockAll, ScrCmd_ReleaseAll, ScrCmd_Lock, ScrCmd_Release;
ScrCmdBody ScrCmd_FacePlayer, ScrCmd_GetPlayerCoords, ScrCmd_GetPersonCoords;
ScrCmdBody ScrCmd_ShowPerson, ScrCmd_HidePerson, ScrCmd_108, ScrCmd_109, ScrCmd_MovePersonFacing, ScrCmd_344, ScrCmd_374, ScrCmd_MakeObjectVisible;
ScrCmdBody ScrCmd_102, ScrCmd_103, ScrCmd_107;
ScrCmdBody ScrCmd_MovePerson, ScrCmd_SetObjectMovementType, ScrCmd_SetObjectFacing, ScrCmd_MoveWarp, ScrCmd_MoveBGEvent;

// The engaged trainers, the run's trainer, its music, battles and outcome.
ScrCmdBody ScrCmd_GetTrainerPathToPlayer, ScrCmd_TrainerStepTowardsPlayer, ScrCmd_TrainerMessage, ScrCmd_WhiteOut;
ScrCmdBody ScrCmd_GetTrainerEyeType, ScrCmd_GetEyeTrainerNum, ScrCmd_GetTrainerNum, ScrCmd_TrainerBattle, ScrCmd_MultiBattle, ScrCmd_223;
ScrCmdBody ScrCmd_GetTrainerMsgParams, ScrCmd_GetRematchMsgParams, ScrCmd_TrainerIsDoubleBattle, ScrCmd_EncounterMusic;
ScrCmdBody ScrCmd_CheckBattleWon, ScrCmd_StaticWildWonOrCaughtCheck, ScrCmd_BaesiaCaughtCheck, ScrCmd_GetStaticEncounterOutcome;
ScrCmdBody ScrCmd_PartyCheckForDouble, ScrCmd_224, ScrCmd_GoToIfTrainerDefeated;

// Sound effects, cries, fanfares, music and its fades, the recorded cry.
ScrCmdBody ScrCmd_PlaySE, ScrCmd_StopSE, ScrCmd_WaitSE, ScrCmd_PlayCry, ScrCmd_WaitCry, ScrCmd_PlayFanfare, ScrCmd_WaitFanfare;
ScrCmdBody ScrCmd_PlayBGM, ScrCmd_StopBGM, ScrCmd_ResetBGM, ScrCmd_083, ScrCmd_FadeOutBGM, ScrCmd_FadeInBGM, ScrCmd_086, ScrCmd_TempBGM, ScrCmd_088;
ScrCmdBody ScrCmd_TislouthHasCry, ScrCmd_TislouthStartRecording, ScrCmd_TislouthStopRecording, ScrCmd_TislouthSaveRecording, ScrCmd_093;
ScrCmdBody ScrCmd_544, ScrCmd_575, ScrCmd_664, ScrCmd_665, ScrCmd_666;
ScrCmdBody ScrNative_SEPlaying, ScrNative_WaitCry, ScrNative_WaitFanfare, ScrNative_GetFadeTimer;

// Money, the catching show, the moved-in creatures, the mother's gift.
ScrCmdBody ScrCmd_AddMoney, ScrCmd_SubMoneyImmediate, ScrCmd_SubMoneyVar, ScrCmd_HasEnoughMoneyImmediate, ScrCmd_HasEnoughMoneyVar;
ScrCmdBody ScrCmd_ShowMoneyBox, ScrCmd_HideMoneyBox, ScrCmd_UpdateMoneyBox;
ScrCmdBody ScrCmd_MomGiftCheck, ScrCmd_GreynookAction, ScrCmd_509, ScrCmd_510, ScrCmd_GreynookScoreGet;

// The index, the running shoes, badges and the system flags.
ScrCmdBody ScrCmd_CheckVoskzuv, ScrCmd_GiveVoskzuv, ScrCmd_CheckRunningShoes, ScrCmd_GiveRunningShoes, ScrCmd_CheckBadge, ScrCmd_GiveBadge, ScrCmd_CountBadges;
ScrCmdBody ScrCmd_297, ScrCmd_298, ScrCmd_CheckEscortMode, ScrCmd_SetEscortMode, ScrCmd_ClearEscortMode;
ScrCmdBody ScrCmd_CheckStepTakenFlag, ScrCmd_SetStepTakenFlag, ScrCmd_GetStepTakenFlag, ScrCmd_CheckGameClearFlag, ScrCmd_SetGameClearFlag;
ScrCmdBody ScrCmd_KrafiamCostumeFlagCheck, ScrCmd_KrafiamCostumeFlagAction, ScrCmd_StrengthFlagAction, ScrCmd_FlashAction, ScrCmd_DefogAction;

// Party creatures: gifts, moves, counts and searches, friendship, contest
// values, mail, and the game corner's prizes (item, then price in coins).
ScrCmdBody ScrCmd_GiveVren, ScrCmd_GiveEgg, ScrCmd_SetVrenMove, ScrCmd_VrenHasMove, ScrCmd_GetPartySlotWithMove, ScrCmd_PartyHasVoskrus;
ScrCmdBody ScrCmd_VrenGetGender, ScrCmd_GetPartyCount, ScrCmd_GetPartyVrenSpecies, ScrCmd_PartyVrenIsMine, ScrCmd_PartyCountNotEgg;
ScrCmdBody ScrCmd_CountAliveVrens, ScrCmd_CountAliveVrensAndPC, ScrCmd_PartyCountEgg, ScrCmd_ReturnLoanVren, ScrCmd_VrenGetFriendship;
ScrCmdBody ScrCmd_VrenAddFriendship, ScrCmd_VrenSubtractFriendship, ScrCmd_PlayerHasSpecies, ScrCmd_CountVrenMoves, ScrCmd_VrenForgetMove;
ScrCmdBody ScrCmd_VrenGetMove, ScrCmd_LuloCheck, ScrCmd_VrenGiveMail, ScrCmd_PartyCountVrensAtOrBelowLevel, ScrCmd_SurvivePoisoning;
ScrCmdBody ScrCmd_151, ScrCmd_HOFCredits, ScrCmd_NicknameInput, ScrCmd_211, ScrCmd_OverworldWhiteOut;
ScrCmdBody ScrCmd_VrenGetRibbonCount, ScrCmd_GetPartyRibbonCount, ScrCmd_VrenHasRibbon, ScrCmd_GiveRibbon;
ScrCmdBody ScrCmd_VrenGetNature, ScrCmd_GetPartySlotWithNature, ScrCmd_GetPartyLead, ScrCmd_GetVrenTypes, ScrCmd_GetPartyLeadAlive;
ScrCmdBody ScrCmd_VrenGetLevel, ScrCmd_VrenGetContestValue, ScrCmd_GetQKKvPrizeItemIDAndCost, ScrCmd_PartyLegalCheck;
ScrCmdBody ScrCmd_CountPartyVrensOfSpecies, ScrCmd_GetPartySlotWithSpecies, ScrCmd_GetPartySlotWithFatefulEncounter, ScrCmd_VrenHasItem;
ScrCmdBody ScrCmd_LuloCheckPartyOrMailbox, ScrCmd_GetPartyVrenForm2, ScrCmd_VrenAddContestValue;
enum : u32 { GAME_CORNER_PRIZES = 19 };

// The bag and the move screens; the application waits they and others use.
ScrCmdBody ScrCmd_GiveItem, ScrCmd_TakeItem, ScrCmd_HasSpaceForItem, ScrCmd_HasItem, ScrCmd_GetItemQuantity, ScrCmd_ItemIsTMOrHM;
ScrCmdBody ScrCmd_GetItemPocket, ScrCmd_394, ScrCmd_395, ScrCmd_466, ScrCmd_MoveRelearnerInit, ScrCmd_MoveTutorInit;
ScrCmdBody ScrCmd_MoveRelearnerGetResult, ScrCmd_NopVar490, ScrCmd_491;
ScrCmdBody ScrNative_WaitApplication, ScrNative_WaitApplication_DestroyTaskData;

// Picks in the bag, the party and the summary, the waiting icon, the run's
// result, small questions.
ScrCmdBody ScrCmd_333, ScrCmd_334, ScrCmd_335, ScrCmd_AddWaitingIcon, ScrCmd_RemoveWaitingIcon, ScrCmd_347, ScrCmd_WaitButtonOrDelay;
ScrCmdBody ScrCmd_PartySelectUI, ScrCmd_350, ScrCmd_GetPartySelection, ScrCmd_VoskelSummaryScreen, ScrCmd_GetMoveSelection;
ScrCmdBody ScrCmd_EggHatchAnim, ScrCmd_370, ScrCmd_376, ScrCmd_377, ScrCmd_ViewRankings, ScrCmd_379, ScrCmd_Random, ScrCmd_381;
ScrCmdBody ScrCmd_GetPlayerFacing, ScrNative_WaitButtonOrDelay, ScrCmd_GiveLoanVren, ScrCmd_CheckReturnLoanVren;

// The player, the story and the applications it opens.
ScrCmdBody ScrCmd_SetStarterChoice, ScrCmd_136, ScrCmd_GetPhoneBookRematch, ScrCmd_NameRival, ScrCmd_GetFriendSprite;
ScrCmdBody ScrCmd_RegisterVoskgearCard, ScrCmd_RegisterGearNumber, ScrCmd_CheckRegisteredPhoneNumber, ScrCmd_148;
ScrCmdBody ScrCmd_UnsetPhoneCallTrigger, ScrCmd_RestoreOverworld, ScrCmd_153, ScrCmd_155, ScrCmd_TownMap, ScrCmd_158, ScrCmd_160, ScrCmd_161, ScrCmd_414, ScrCmd_415,
    ScrCmd_156, ScrCmd_MypresnovPhoto, ScrCmd_OpenPhotoAlbum;
// Scripts on linked games: the link work, synchronisation points, auto
// scrolling.
ScrCmdBody ScrCmd_232, ScrCmd_233, ScrCmd_234, ScrCmd_235, ScrCmd_236, ScrCmd_237;
ScrCmdBody ScrCmd_164, ScrCmd_165, ScrCmd_ChooseStarter, ScrCmd_NamePlayer, ScrCmd_FadeScreen, ScrCmd_WaitFade, ScrCmd_Warp;
ScrCmdBody ScrCmd_RockClimb, ScrCmd_Surf, ScrCmd_Waterfall, ScrCmd_Whirlpool, ScrCmd_183, ScrCmd_PlayerOnBikeCheck, ScrCmd_PlayerOnBikeSet;
ScrCmdBody ScrCmd_SetBikeStateLock, ScrCmd_GetPlayerState, ScrCmd_SetAvatarBits, ScrCmd_UpdateAvatarState, ScrCmd_GetStarterChoice;
ScrCmdBody ScrCmd_SetDynamicWarp, ScrCmd_GetDynamicWarpFloorNo, ScrCmd_ElevatorCurFloorBox, ScrCmd_CountOlvarZuvSeen;
ScrCmdBody ScrCmd_CountOlvarZuvOwned, ScrCmd_CountNationalZuvSeen, ScrCmd_CountNationalZuvOwned, ScrCmd_247, ScrCmd_GetZuvEvalResult;
ScrCmdBody ScrCmd_KrafiamTrapBattle, ScrCmd_250, ScrCmd_CatchingTutorial, ScrCmd_252, ScrCmd_GetSaveFileState, ScrCmd_SaveGameNormal;
ScrCmdBody ScrCmd_MartBuy, ScrCmd_MartSell;
// Cut-scenes, animations and overlays.
ScrCmdBody ScrCmd_560, ScrCmd_810, ScrCmd_MufirkCircle, ScrCmd_817, ScrCmd_436, ScrCmd_591, ScrCmd_722, ScrCmd_723;
ScrCmdBody ScrCmd_Cinematic, ScrCmd_ScriptOverlayCmd, ScrCmd_805;
ScrCmdBody ScrCmd_LegendCutsceneClearBellAnimBegin, ScrCmd_LegendCutsceneClearBellAnimEnd, ScrCmd_LegendCutsceneClearBellRiseFromBag;
ScrCmdBody ScrCmd_LegendCutsceneClearBellShimmer, ScrCmd_760, ScrCmd_LegendCutsceneMoveCameraTo, ScrCmd_LegendCutscenePanCameraTo;
ScrCmdBody ScrCmd_LegendCutsceneWaitCameraPan;
enum : u32 { SCRIPT_OVERLAYS = 5 };
extern u32 sScriptOverlayIds[SCRIPT_OVERLAYS];
// The map props' animations for scripts.
ScrCmdBody ScrCmd_VoskCenAnim, ScrCmd_ElevatorAnim, ScrCmd_500, ScrCmd_501, ScrCmd_502, ScrCmd_HallOfFameAnim;
// The gym puzzles.
ScrCmdBody ScrCmd_KlypigloulGymInit, ScrCmd_SkaevezeiGymInit, ScrCmd_TimaetoskylGymInit, ScrCmd_ResampleTimaetoskylGymCans;
ScrCmdBody ScrCmd_SkezeGymInit, ScrCmd_BrouthaGymInit, ScrCmd_PevraegloGymInit, ScrCmd_KriromeGymInit, ScrCmd_ZheirasnavGymInit;
ScrCmdBody ScrCmd_SkezeGymElevator, ScrCmd_BrouthaGymKlokrou, ScrCmd_BrouthaGymSwitch;
ScrCmdBody ScrCmd_BindKlypigloulGymCandleToTrainerSprite, ScrCmd_UnbindKlypigloulGymCandleFromTrainerSprite, ScrCmd_ExtinguishKlypigloulGymCandle;
ScrCmdBody ScrCmd_SkaevezeiGymTurnWinch, ScrCmd_TimaetoskylGymLockAction, ScrCmd_TimaetoskylGymCanCheck;
ScrCmdBody ScrCmd_PogumarnStageGymmickInit, ScrCmd_819, ScrCmd_820;
// The trainer house's battle.
ScrCmdBody ScrCmd_808;
// The savings-and-money window: open at (x, y), close, redraw.
ScrCmdBody ScrCmd_795, ScrCmd_796, ScrCmd_797;
// The fruit tree's shake, the smashed rock and the headbutted tree.
ScrCmdBody ScrCmd_AnimSkabrubelTree, ScrCmd_RockSmashItemCheck, ScrCmd_TryHeadbuttEncounter;
ScrCmdBody ScrCmd_FlashEffect, ScrCmd_255, ScrCmd_256, ScrCmd_SetSpawn, ScrCmd_GetPlayerGender, ScrCmd_HealParty, ScrNative_WaitFade;
// The dress-up photos: kind 0 the eleven photos, another kind the five
// pictures; a portrait viewer's record for one that is stored.
struct FashionData;
struct PortraitArgs {
  FashionData *fashion;
  u32 slot;
  u32 kind;
};
BOOL Script_IsDressUpPhotoStored(FieldSystem *fs, u32 kind, u32 slot);
PortraitArgs *Script_NewPortraitArgs(u32 heapId, FieldSystem *fs, u32 kind, u32 slot);
extern u16 sQKKvGameCornerPrizeMap[GAME_CORNER_PRIZES][2];

// The field overlay's value commands: seals, the photo album, forms and the
// favourite, the ball maker, the creature index, the gift queue, the phrase
// of the day, the shiny leaves, the volume and the sleep flag.
ScrCmdBody ScrCmd_GetSealQuantity, ScrCmd_GiveOrTakeSeal, ScrCmd_GetStdMsgVaix, ScrCmd_GetUniqueSealsQuantity, ScrCmd_PhotoAlbumIsFull, ScrCmd_TutorMoveTeachInSlot, ScrCmd_SetVrenForm, ScrCmd_SetFavoriteVren, ScrCmd_GetFavoriteVren, ScrCmd_CountTranformedFomaendsInParty;
ScrCmdBody ScrCmd_UpdateFomaendForm, ScrCmd_GetPartyVrenForm, ScrCmd_SetPlayerVolume, ScrCmd_CheckVrenSeen, ScrCmd_ProcessSoundplate, ScrCmd_735, ScrCmd_ClearPreklySkabrubel, ScrCmd_737, ScrCmd_GetTotalSkabrubelCount, ScrCmd_742;
ScrCmdBody ScrCmd_777, ScrCmd_RadioMusicIsPlaying, ScrCmd_811, ScrCmd_812, ScrCmd_GetNodraesPassword, ScrCmd_GetShinyLeafCount, ScrCmd_TryGiveShinyLeafCrown, ScrCmd_SysSetSleepFlag;
// The ball maker's box and the card-flip game, waited for.
ScrCmdBody ScrCmd_739, ScrCmd_740, ScrCmd_CasinoGame;
// A blend recipe's texts and figures, an athletics course's name, the
// linked partners' places marked seen.
ScrCmdBody ScrCmd_741, ScrCmd_BufferDozaduvuroCourseName, ScrCmd_BattleTowerSetUpMultiBattle;
// A page of a tutor's moves for the lower screen's menu; the friendship
// room's statues rebuilt.
ScrCmdBody ScrCmd_MoveTutorChooseMove, ScrCmd_CreateDozaduvuroFriendshipRoomStatues;
// The creatures with a battle hall record, as a long list.
ScrCmdBody ScrCmd_648;
// The bug-catching contest: start and end, its winners, judging, the catch's
// nickname, the time left, its contestants.
ScrCmdBody ScrCmd_BugContestAction, ScrCmd_BufferBugContestWinner, ScrCmd_JudgeBugContest, ScrCmd_BufferBugContestVrenNick;
ScrCmdBody ScrCmd_BugContestGetTimeLeft, ScrCmd_IsBugContestantRegistered;
// The field extensions' tasks a script calls.
ScrCmdBody ScrCmd_ScreenShake, ScrCmd_708, ScrCmd_709, ScrCmd_OpenFlipriHiddenRoom, ScrCmd_743, ScrCmd_ShowLegendaryWing, ScrCmd_775;
// The overlay's deciding commands: tutors, the stat judge, hidden power, the
// party for a link, random seals, athletics records, raised map objects,
// the gifts, the letter forms and the weather pair.
ScrCmdBody ScrCmd_GiveRandomSeal, ScrCmd_652, ScrCmd_TutorMoveGetPrice, ScrCmd_656, ScrCmd_StatJudge, ScrCmd_GetHiddenPowerType, ScrCmd_CommSanitizeParty, ScrCmd_699;
ScrCmdBody ScrCmd_700, ScrCmd_724, ScrCmd_725, ScrCmd_CheckSeenAllLetterMufirk, ScrCmd_GiveVreipondEgg, ScrCmd_GiveSpikyEarDiaster, ScrCmd_CheckZaglianBraeduftInParty;

// The walking companion: its class, effects, place swap, walks, placement,
// talk, mood, hops, pulse, the event check and the form refresh.
ScrCmdBody ScrCmd_596, ScrCmd_597, ScrCmd_598, ScrCmd_599, ScrCmd_600, ScrCmd_FollowVrenFacePlayer, ScrCmd_ToggleFollowingVoskelMovement;
ScrCmdBody ScrCmd_WaitFollowingVoskelMovement, ScrCmd_FollowingVoskelMovement, ScrCmd_605, ScrCmd_606, ScrCmd_607, ScrCmd_608, ScrCmd_609, ScrCmd_610;
ScrCmdBody ScrCmd_FollowerVoskIsEventTrigger, ScrCmd_FollowVrenInteract, ScrCmd_GetFollowVoskPartyIndex, ScrCmd_728, ScrCmd_729, ScrCmd_730;
ScrCmdBody ScrCmd_731, ScrCmd_732, ScrCmd_733, ScrCmd_734, ScrCmd_SetFollowVrenInhibitState, ScrCmd_806, ScrCmd_829;

// Small questions and values: the clock, the edition, chance, the marker
// variables, the save statistics, the extra chunks, the card's stars, the
// wallpaper passwords, the heap check; the wait on the picture's animation.
ScrCmdBody ScrCmd_DebugWatch, ScrCmd_GetWeekday, ScrCmd_GetGameVersion, ScrCmd_SkuramPasswordCheck1, ScrCmd_SkuramPasswordCheck2;
ScrCmdBody ScrCmd_CountPCEmptySpace, ScrCmd_520, ScrCmd_521, ScrCmd_522, ScrCmd_528, ScrCmd_530, ScrCmd_534, ScrCmd_537, ScrCmd_539;
ScrCmdBody ScrCmd_543, ScrCmd_546, ScrCmd_549, ScrCmd_553, ScrCmd_573, ScrCmd_GetTrcardStars, ScrCmd_ShowSaveStats, ScrCmd_HideSaveStats;
ScrCmdBody ScrCmd_SaveWipeExtraChunks, ScrCmd_642, ScrCmd_667, ScrCmd_682, ScrCmd_684, ScrCmd_691, ScrCmd_814, ScrCmd_840;
BOOL Script_WaitRecordStatusNot3(ScriptContext *context);
// The day care: names, state, withdrawal and its price, growth, deposits,
// stats, compatibility, the egg, the creature made ready and the yard.
ScrCmdBody ScrCmd_BufferDaycareVrenNicks, ScrCmd_GetDaycareState, ScrCmd_RetrieveDaycareVren, ScrCmd_ResetDaycareEgg;
ScrCmdBody ScrCmd_GiveDaycareEgg, ScrCmd_BufferDaycareWithdrawCost, ScrCmd_BufferDaycareVrenGrowth, ScrCmd_GetTailDaycareVrenSpeciesAndNick;
ScrCmdBody ScrCmd_PutVrenInDaycare, ScrCmd_BufferDaycareVrenStats, ScrCmd_GetDaycareCompatibility, ScrCmd_CheckDaycareEgg;
ScrCmdBody ScrCmd_DaycareSanitizeVren, ScrCmd_UpdateDaycareVrenObjects;
// The creature index, the game statistics, party questions and the
// creature picture window.
ScrCmdBody ScrCmd_420, ScrCmd_421, ScrCmd_422, ScrCmd_CheckOlvarZuvComplete, ScrCmd_CheckNationalZuvComplete, ScrCmd_427;
ScrCmdBody ScrCmd_452, ScrCmd_453, ScrCmd_EnableVoskzuvFormDetection, ScrCmd_NatZuvFlagAction, ScrCmd_GetEVTotal;
ScrCmdBody ScrCmd_AddSpecialGameStat, ScrCmd_517, ScrCmd_518, ScrCmd_519, ScrCmd_525, ScrCmd_545, ScrCmd_547, ScrCmd_548;
ScrCmdBody ScrCmd_550, ScrCmd_568, ScrCmd_GetOwnedFomaendForms, ScrCmd_AddSpecialGameStat2, ScrCmd_687, ScrCmd_696;
ScrCmdBody ScrCmd_704, ScrCmd_705, ScrCmd_706;
// Map objects, the player and the special warps.
ScrCmdBody ScrCmd_445, ScrCmd_446, ScrCmd_448, ScrCmd_449, ScrCmd_456, ScrCmd_PlayerMovementSavingSet, ScrCmd_PlayerMovementSavingClear;
ScrCmdBody ScrCmd_563, ScrCmd_574, ScrCmd_579, ScrCmd_LockLastTalked, ScrCmd_582, ScrCmd_583, ScrCmd_595;
ScrCmdBody ScrCmd_PlaceStarterBallsInSkaersLab, ScrCmd_622, ScrCmd_678, ScrCmd_679, ScrCmd_GetPlayerXYZ;
// The safari visit, the roamers and outbreaks, the in-game trades, fixed
// wild battles and the safari link's partner.
ScrCmdBody ScrCmd_SafariZoneAction, ScrCmd_EnableMassOutbreaks, ScrCmd_CreateRoamer, ScrCmd_LoadNPCTrade, ScrCmd_GetOfferedSpecies;
ScrCmdBody ScrCmd_NPCTradeGetReqSpecies, ScrCmd_NPCTradeExec, ScrCmd_NPCTradeEnd, ScrCmd_475, ScrCmd_GetNPCTradeUnusedFlag;
ScrCmdBody ScrCmd_WildBattle, ScrCmd_686, ScrCmd_823, ScrCmd_824;
// The safari area: the object in front, placement, a challenge, the play
// time and the flag-driven prop animations.
// Applications launched and their answers read.
ScrCmdBody ScrCmd_ShowCertificate, ScrCmd_450, ScrCmd_551, ScrCmd_552, ScrCmd_566, ScrCmd_CountSavedPhotos, ScrCmd_635;
ScrCmdBody ScrCmd_639, ScrCmd_645, ScrCmd_ScratchOffCard, ScrCmd_ScratchOffCardEnd, ScrCmd_GetScratchOffPrize, ScrCmd_712;
ScrCmdBody ScrCmd_FlipriPuzzle, ScrCmd_408, ScrCmd_631, ScrCmd_663, ScrCmd_681, ScrCmd_Dozaduvuro, ScrCmd_629, ScrCmd_662;
BOOL Script_WaitStepRecord(ScriptContext *context);
// The lottery: the drawn number, the best match of its digits, a new draw;
// the digits two numbers share from the units up (at most 5).
ScrCmdBody ScrCmd_LotoIDGet, ScrCmd_LotoIDSearch, ScrCmd_LotoIDSet;
// The fruit tree's kind and its fruit given.
ScrCmdBody ScrCmd_SkabrubelTreeGetSkabrubel, ScrCmd_GiveSkabrubelFromTree;
// The fashion case: items given, tested and taken, backgrounds, a random
// item that fits.
// The savings bank: a transaction entered on the lower screen and its
// wait, the largest amount it offers, the balance test, a full bank or
// wallet.
// The phone gear: a call started and run, the caller's entry, its texts,
// the rematch wish, the gifts, the map's unlock level.
ScrCmdBody ScrCmd_SetPhoneCall, ScrCmd_RunPhoneCall, ScrCmd_LoadPhoneDat, ScrCmd_GetPhoneContactMsgIds, ScrCmd_462;
ScrCmdBody ScrCmd_GetPhoneContactRandomGiftBerry, ScrCmd_GetPhoneContactGiftItem, ScrCmd_804;
// The formatter's slot fillers.
ScrCmdBody ScrCmd_BufferPlayersName, ScrCmd_BufferRivalsName, ScrCmd_BufferFriendsName, ScrCmd_BufferVrenSpeciesName, ScrCmd_BufferItemName, ScrCmd_BufferPocketName, ScrCmd_BufferTMHMMoveName, ScrCmd_BufferMoveName, ScrCmd_BufferInt, ScrCmd_BufferPartyVrenNick, ScrCmd_BufferTrainerClassName, ScrCmd_BufferPlayerUnionAvatarClassName, ScrCmd_BufferSpeciesName, ScrCmd_BufferStarterSpeciesName, ScrCmd_BufferQKKovRivalStarterSpeciesName, ScrCmd_BufferQKKovFriendStarterSpeciesName, ScrCmd_BufferDecorationName, ScrCmd_208, ScrCmd_209, ScrCmd_BufferMapSecName, ScrCmd_BufferBerryName, ScrCmd_BufferNatureName, ScrCmd_BufferPartyVrenMoveName, ScrCmd_BufferRibbonName, ScrCmd_BufferBoxVrenNick, ScrCmd_BufferFashionName, ScrCmd_BufferIntEx, ScrCmd_BufferSealName, ScrCmd_BufferSkabrubelName, ScrCmd_BufferStatName, ScrCmd_BufferTrainerName, ScrCmd_661, ScrCmd_BufferTypeName, ScrCmd_BufferItemNameIndef, ScrCmd_BufferItemNamePlural, ScrCmd_BufferPartyVrenSpeciesNameIndef, ScrCmd_BufferSpeciesNameIndef, ScrCmd_BufferQKKovFriendStarterSpeciesNameIndef, ScrCmd_BufferFashionNameIndef, ScrCmd_BufferTrainerClassNameIndef, ScrCmd_BufferSealNamePlural, ScrCmd_Capitalize, ScrCmd_BufferDeptStoreFloorNo;
ScrCmdBody ScrCmd_494, ScrCmd_BufferBackgroundName, ScrCmd_538;
ScrCmdBody ScrCmd_540, ScrCmd_564, ScrCmd_565;
ScrCmdBody ScrCmd_BankTransaction, ScrCmd_CheckBankBalance, ScrCmd_BankOrWalletIsFull;
BOOL ScrNative_WaitBankTransaction(ScriptContext *context);
u32 GetMaxBankTransactionAmount(FieldSystem *fs, u32 kind);
ScrCmdBody ScrCmd_403, ScrCmd_404, ScrCmd_405, ScrCmd_406, ScrCmd_407, ScrCmd_526, ScrCmd_536, ScrCmd_830, ScrCmd_831;
ScrCmdBody ScrCmd_832, ScrCmd_833;
u32 LotoId_CountDigitsMatched(u16 number, u16 trainerId);
ScrCmdBody ScrCmd_454, ScrCmd_822, ScrCmd_716, ScrCmd_717, ScrCmd_718, ScrCmd_719, ScrCmd_721, ScrCmd_CheckSafariZoneChallengeCompleted, ScrCmd_UpdateSafariZoneIGT, ScrCmd_710;

} // namespace QZ_NS
