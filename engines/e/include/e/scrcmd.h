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

} // namespace QZ_NS
