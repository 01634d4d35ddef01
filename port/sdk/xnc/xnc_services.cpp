/*
 * Answers the download, trade station, battle database and signature calls with fixed results and
 * keeps no state of its own. The download calls that would need a server go through
 * StubXnc_NoConnection, so their cause can be read with XNC_GetLastErrorEx. The trade, database
 * and signature calls record no error.
 */
#include "xnc/xnc_services.h"

#include "xnc/xnc_offline.h"

s32 XNC_NdInitAsync(...) {
  StubXnc_NoConnection();
  return 0;
}
s32 XNC_NdCleanupAsync(void) { return 0; }
s32 XNC_NdSetAttr(...) { return 0; }
s32 XNC_NdGetFileListAsync(...) {
  StubXnc_NoConnection();
  return 0;
}
s32 XNC_NdGetFileAsync(...) {
  StubXnc_NoConnection();
  return 0;
}
s32 XNC_NdCancelAsync(void) { return 0; }

// The total is 0 as well, so a caller working out a percentage has to guard its division.
s32 XNC_NdGetProgress(u32 *received, u32 *total) {
  if (received) *received = 0;
  if (total) *total = 0;
  return 0;
}

// The trade station's cancel changes nothing: every request has already
// finished with its failure.
void XvwTr_Cancel(void) {}
// Its per-frame step has nothing to advance: no request ever starts.
void XvwTr_Process(void) {}
void XvwTr_End(void) {}
s32 XvwTr_Upload(const void *, const void *, s32) { return 0; }
s32 XvwTr_UploadFinish(void) { return 0; }
// The record is not filled in, so after the 0 it still holds what the caller put there.
s32 XvwTr_Download(void *) { return 0; }
s32 XvwTr_ReturnFinish(void) { return 0; }
s32 XvwTr_DeleteFinish(void) { return 0; }
s32 XvwTr_Exchange(u32, const void *, void *, const void *) { return 0; }
s32 XvwTr_ExchangeFinish(void) { return 0; }
s32 XvwTr_GetTradeResult(void *) { return 0; }
s32 XvwTr_Search(const void *, s32, void *) { return 0; }
s32 XvwTr_SearchEx(const void *, void *) { return 0; }
s32 XvwTr_IsFinished(void) { return 0; }
s32 XvwTr_GetResult(void) { return 0; }
s32 Gdb_Shutdown(void) { return 0; }
s32 Gdb_GetState(void) { return 0; }

void Crypt_SetAllocator(...) {}
s32 Crypt_VerifySignature(...) { return 0; }
