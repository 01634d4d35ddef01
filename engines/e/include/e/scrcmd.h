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

// Waits on the player's buttons and signs, the start menu after the run,
// the message layer's scroll.
ScrCmdBody ScrCmd_WaitABPress, ScrCmd_WaitButton, ScrCmd_WaitButtonOrDpad, ScrCmd_WaitSignpost, ScrCmd_061, ScrCmd_062;

// Movement lists, freezing and releasing, facing, positions, event data.
ScrCmdBody ScrCmd_ApplyMovement, ScrCmd_WaitMovement, ScrCmd_LockAll, ScrCmd_ReleaseAll, ScrCmd_Lock, ScrCmd_Release;
ScrCmdBody ScrCmd_FacePlayer, ScrCmd_GetPlayerCoords, ScrCmd_GetPersonCoords;
ScrCmdBody ScrCmd_ShowPerson, ScrCmd_HidePerson, ScrCmd_108, ScrCmd_109, ScrCmd_MovePersonFacing, ScrCmd_344, ScrCmd_374, ScrCmd_MakeObjectVisible;
ScrCmdBody ScrCmd_MovePerson, ScrCmd_SetObjectMovementType, ScrCmd_SetObjectFacing, ScrCmd_MoveWarp, ScrCmd_MoveBGEvent;

// The engaged trainers, the run's trainer, its music, battles and outcome.
ScrCmdBody ScrCmd_GetTrainerEyeType, ScrCmd_GetEyeTrainerNum, ScrCmd_GetTrainerNum, ScrCmd_TrainerBattle, ScrCmd_MultiBattle, ScrCmd_223;
ScrCmdBody ScrCmd_GetTrainerMsgParams, ScrCmd_GetRematchMsgParams, ScrCmd_TrainerIsDoubleBattle, ScrCmd_EncounterMusic;
ScrCmdBody ScrCmd_CheckBattleWon, ScrCmd_StaticWildWonOrCaughtCheck, ScrCmd_BaesiaCaughtCheck, ScrCmd_GetStaticEncounterOutcome;
ScrCmdBody ScrCmd_PartyCheckForDouble, ScrCmd_224, ScrCmd_GoToIfTrainerDefeated;

} // namespace QZ_NS
