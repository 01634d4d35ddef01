// Library names of the service substitutes that sit on the offline
// connection library: downloads, the trade station's cancel, the battle
// database's state and shut-down, and the signature checks.
#pragma once
#include "base/qz_types.h"

extern "C" {
// Downloads: nothing can be fetched.
s32 XNC_NdInitAsync(...);
s32 XNC_NdCleanupAsync(void);
s32 XNC_NdSetAttr(...);
s32 XNC_NdGetFileListAsync(...);
s32 XNC_NdGetFileAsync(...);
s32 XNC_NdCancelAsync(void);
s32 XNC_NdGetProgress(u32 *received, u32 *total);

void XvwTr_Cancel(void);
void XvwTr_Process(void);
s32 Gdb_Shutdown(void);
s32 Gdb_GetState(void);

void Crypt_SetAllocator(...);
// 0: not verified (no signature is ever taken as valid).
s32 Crypt_VerifySignature(...);
}
