// Leaving a program: terminate, exit, the console reset (which becomes the
// host's machine reset), the successor model's application jump with its
// launcher parameters, and the deliver arguments passed to the next program
// through main memory.
#pragma once
#include "base/qz_types.h"

typedef void (*OSTerminateCallback)(void *arg);

constexpr u32 OS_DELIVER_ARG_BUFFER_SIZE = 768;
constexpr u32 OS_DELIVER_ARG_HEADER_SIZE = 0x18;
constexpr u32 OS_DELIVER_ARG_AREA_SIZE = OS_DELIVER_ARG_BUFFER_SIZE - OS_DELIVER_ARG_HEADER_SIZE;  // 744
constexpr u32 OS_LAUNCHER_PARAM_OFFSET = 0x300;  // in main memory, after the deliver arguments
constexpr u32 OS_LAUNCHER_PARAM_BODY_SIZE = 24;
// Where the system area keeps the parameter of the last console reset.
constexpr u32 SIM_SYS_RESET_PARAMETER = 0x20;

enum : int {
  OS_DELIVER_ARG_STATE_INVALID = 0,
  OS_DELIVER_ARG_STATE_READABLE = 1,
  OS_DELIVER_ARG_STATE_WRITABLE = 2,
  OS_DELIVER_ARG_SUCCESS = 0,
  OS_DELIVER_ARG_BAD_STATE = -1,
  OS_DELIVER_ARG_OVER_SIZE = -2,
  OS_COMMAND_RESET = 16,
  OS_COMMAND_TERMINATE = 32,
};

extern "C" {
// Never returns: the calling thread sleeps for good (a machine reset still
// ends it).
void OS_Terminate(void);
void OSi_TerminateCore(void);
void OSi_SetTerminateCallback(OSTerminateCallback callback, void *arg);
void OS_Exit(int status);
void OS_FExit(int console, int status);
void OS_InitReset(void);
void OSi_CommonCallback(u32 tag, u64 data, int err);
int OS_IsResetOccurred(void);
int OSi_IsTerminatePxiOccurred(void);
void OSi_SetTerminatePxiOccurred(void);
void OSi_SendToPxi(u16 command);

// The console reset: the host's machine reset; does not return.
void OS_ResetSystem(u32 parameter);
u32 OS_GetResetParameter(void);
void OSi_DoResetSystem(void);
void OSi_ReloadRomData(void);

// The successor model's application jump.
int OS_DoApplicationJump(u64 titleId, int kind);
void OS_SetLauncherParamAndResetHardware(u64 titleId, u16 flags);
int OS_ReturnToPrevApplication(void);
int OS_JumpToSystemMenu(void);
int OS_RebootSystem(void);
int OSi_JumpToArbitraryApplication(u32 gameCode);
int OSi_CanArbitraryJumpTo(u32 gameCode);
int OSi_CanApplicationJumpTo(u64 titleId);
int OS_GetBootableTitleID(u64 titleId, u64 *out);
u64 OSi_SearchTitleIdFromList(u64 titleId, u64 mask);
int OSi_IsSameMakerCode(u64 titleId);
int OSi_IsNandApp(u64 titleId);
void OSi_InitPrevTitleId(void);
u64 OSi_GetPrevTitleId(void);
int OS_IsBootFromSystemMenu(void);
int OSi_IsJumpFromSameMaker(void);
u32 OSi_GetInitialCode(void);
u32 OSi_GetPrevInitialCode(void);
int OS_IsRebooted(void);
int OS_IsTemporaryApplication(void);
const char *OS_GetBootSRLPath(void);
u64 OS_GetTitleId(void);
u16 OS_GetMakerCode(void);

// Deliver arguments. Writers give -1 in the wrong state and -2 when there is
// no room, and then change nothing.
void OS_InitDeliverArgInfo(void *buffer, int binarySize);
int OS_SetStringToDeliverArg(const char *string);
int OS_ConvertStringToDeliverArg(const char *string, char separator);
int OS_SetBinaryToDeliverArg(const void *data, int size);
int OS_SetSysParamToDeliverArg(u16 value);
int OS_EncodeDeliverArg(void);
int OS_DecodeDeliverArg(void);
int OS_GetBinarySizeFromDeliverArg(void);
int OS_GetBinaryFromDeliverArg(void *out, u16 *size, u16 maxSize);
u64 OS_GetTitleIdFromDeliverArg(void);
u32 OS_GetGameCodeFromDeliverArg(void);
u16 OS_GetMakerCodeFromDeliverArg(void);
u16 OS_GetSysParamFromDeliverArg(void);
int OS_GetDeliverArgc(void);
const char *OS_GetDeliverArgv(int n);
int OS_IsValidDeliverArg(void);
int OS_IsDeliverArgEncoded(void);
u64 OS_GetTitleIdLastEncoded(void);
int OS_GetDeliverArgState(void);
void OSi_SetDeliverArgState(int state);
void OS_SetDeliverArgStateInvalid(void);
}
