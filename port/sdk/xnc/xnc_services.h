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
// The trade station's requests: none is sent, none ever finishes, and every
// result reads 0.
void XvwTr_End(void);
s32 XvwTr_Upload(const void *record, const void *token, s32 tokenSize);
s32 XvwTr_UploadFinish(void);
s32 XvwTr_Download(void *record);
s32 XvwTr_ReturnFinish(void);
s32 XvwTr_DeleteFinish(void);
s32 XvwTr_Exchange(u32 ownerProfileId, const void *record, void *outRecord, const void *token);
s32 XvwTr_ExchangeFinish(void);
s32 XvwTr_GetTradeResult(void *record);
s32 XvwTr_Search(const void *key, s32 maxCount, void *results);
s32 XvwTr_SearchEx(const void *key, void *results);
s32 XvwTr_IsFinished(void);
s32 XvwTr_GetResult(void);
s32 Gdb_Shutdown(void);
s32 Gdb_GetState(void);

void Crypt_SetAllocator(...);
// 0: not verified (no signature is ever taken as valid).
s32 Crypt_VerifySignature(...);
}
