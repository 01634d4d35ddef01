// Engine M1's own names for the offline connection library and the service
// substitutes on it. They are engine symbols, so each M1 copy has its own;
// where a library name exists the behaviour lives there once, and these
// forward to it. State that only engine M1 keeps lives here, per copy.
#include <cstring>

#include "m1/offline.h"
#include "base/machine_mem.h"
#include "os/os_system.h"
#include "xnc/xnc_offline.h"
#include "xnc/xnc_services.h"

namespace QZ_NS {

// ---- Connection library ----

s32 func_02059f6c(const void *config, u32 gameCode, XNCAllocFunc alloc, XNCFreeFunc free) {
  // All four arguments go through in the order received and the library's result comes back
  // unchanged, so what that result means is settled there alone.
  return XNC_InitForProduction(config, gameCode, alloc, free);
}
void func_020596fc(void *data) { XNC_CreateUserData(data); }
s32 func_0205984c(const void *data) { return XNC_CheckDirtyFlag(data); }
void func_02059870(void *data) { XNC_ClearDirtyFlag(data); }
u64 func_0205994c(const void *data) { return XNC_CreateFriendKey(data); }
s32 func_02059354(const void *data, u64 key) { return XNC_CheckFriendKey(data, key); }
s32 func_020596d8(const void *friendData) { return XNC_IsValidFriendData(friendData); }
s32 func_0205912c(const void *friendData) { return StubXnc_IsMutualFriend(friendData); }
s32 func_020598ec(const void *data, const void *friendData) { return XNC_GetGsProfileId(data, friendData); }

void func_0205c6ac(void *record, s32 value) { XNC_InitInetEx(record, value); }
void func_0205c758(void) { XNC_ConnectInetAsync(); }
s32 func_0205c88c(void) { return XNC_CheckInet(); }
void func_0205c8e0(void) { XNC_ProcessInet(); }
s32 func_0205ca20(void) { return XNC_GetInetStatus(); }
void func_0205cc20(void) { XNC_CleanupInet(); }
s32 func_0205ccd8(void) { return XNC_GetLinkLevel(); }
s32 func_0205d074(void) { return XNC_UpdateConnection(); }
s32 func_0205d010(void) { return XNCi_GetBssDescParseWorkSize(); }
// Neither pointer is read or written: the caller gets 0 and its second buffer keeps whatever it
// held before.
s32 func_0205d01c(const void *, void *) { return 0; }
s32 func_0205faa8(void *buffer) { return NCFG_ReadConfigEx(buffer); }

s32 func_ov009_02168124(void) { return XNC_QNSLoginProcess(); }

s32 func_ov009_0217bc44(const void *, s32, const void *, s32, void *, s32 *result) {
  // Cleared before the no-connection call, so the caller's value is already 0 when that runs. A
  // null pointer skips the write, and the return value is 0 either way.
  if (result) *result = 0;
  StubXnc_NoConnection();
  return 0;
}

s32 func_ov009_02177138(void *, void *) { return 1; }
s32 func_ov009_02177160(void *, void *) { return 1; }
s32 func_ov009_02177188(void *, void *) { return 1; }
u32 func_ov009_0215c910(const char *name) { return CPS_Resolve(name); }

// ---- Trade station ----

QZ_OVLBSS(0114) static s32 sStubTrState, sStubTrResult;

// Opens the session. State 1 makes func_ov114_021c866c answer true, and func_ov114_021c86a8 gives
// 0 until a request fails. The three arguments are unused.
void func_ov114_021c7ba0(void *, void *, void *) {
  sStubTrState = 1;
  sStubTrResult = 0;
}
// Empty because the failing requests below store their result inside the call itself, which leaves
// no work for a later step.
void func_ov114_021c7c1c(void) {}
// Resets the state alone. After a failed request and this call, func_ov114_021c866c gives 0 while
// func_ov114_021c86a8 still gives -13, until func_ov114_021c7ba0 runs again.
void func_ov114_021c8658(void) { sStubTrState = 0; }
// True after a failure as well as after a clean start, so it cannot tell the two apart; the stored
// result does that.
s32 func_ov114_021c866c(void) { return sStubTrState == 1; }
s32 func_ov114_021c86a8(void) { return sStubTrResult; }
// Shared by the trade requests. Traced as (state, result): the start gives (1, 0), a request gives
// (1, -13), the end gives (0, -13). Setting the state here means that a request made after the end
// turns it back to 1.
void StubXvwTr_Fail(void) {
  sStubTrState = 1;
  sStubTrResult = -13;
}
// Returns nothing, so the caller learns of the failure by reading func_ov114_021c86a8 afterwards.
void func_ov114_021c86b8(void) { StubXvwTr_Fail(); }
void func_ov114_021c8770(void) { StubXvwTr_Fail(); }
void func_ov114_021c87fc(void) { StubXvwTr_Fail(); }
void func_ov114_021c887c(void) { StubXvwTr_Fail(); }
void func_ov114_021c88fc(void) { StubXvwTr_Fail(); }
void func_ov114_021c8978(void) { StubXvwTr_Fail(); }
void func_ov114_021c8b18(void) { StubXvwTr_Fail(); }
void func_ov114_021c8bc4(void) { StubXvwTr_Fail(); }
void func_ov114_021c8c68(void) { StubXvwTr_Fail(); }
void func_ov114_021c8d14(void) { StubXvwTr_Fail(); }
void func_ov114_021c8da0(void) { StubXvwTr_Fail(); }
void func_ov114_021c8e18(void) { StubXvwTr_Fail(); }
// Goes to XvwTr_Cancel instead of StubXvwTr_Fail, so cancelling is not itself recorded here as a
// failed request.
void func_ov114_021c89f0(void) { XvwTr_Cancel(); }

// ---- Battle subway ----

QZ_OVLBSS(0114) static s32 sStubBtState, sStubBtResult;

// Same protocol as the trade station but on its own pair of variables, so starting or ending one
// leaves the other's state and result alone.
void func_ov114_021c8f2c(void) {
  sStubBtState = 1;
  sStubBtResult = 0;
}
void func_ov114_021c8fa8(void) {}
void func_ov114_021c93bc(void) { sStubBtState = 0; }
s32 func_ov114_021c93d0(void) { return sStubBtState == 1; }
s32 func_ov114_021c940c(void) { return sStubBtResult; }
// Here the stored failure is -5, where the trade station uses -13; callers of the two services
// must not share one check for the value.
void StubXvwBt_Fail(void) {
  sStubBtState = 1;
  sStubBtResult = -5;
}
void func_ov114_021c941c(void) { StubXvwBt_Fail(); }
void func_ov114_021c94a0(void) { StubXvwBt_Fail(); }
void func_ov114_021c9530(void) { StubXvwBt_Fail(); }
void func_ov114_021c96cc(void) { StubXvwBt_Fail(); }
void func_ov114_021c9744(void) { StubXvwBt_Fail(); }
// Touches neither variable, unlike the requests above, so a result stored earlier can still be
// read after it.
void func_ov114_021c9634(void) {}

// ---- Downloads (also by the download library's own names) ----

s32 func_ov114_021c5928(void) { return XNC_NdInitAsync(); }
void func_ov114_021c5ab8(void) {}
s32 func_ov114_021c5b80(void) { return XNC_NdCleanupAsync(); }
s32 func_ov114_021c5c04(void) { return XNC_NdSetAttr(); }
s32 func_ov114_021c5c38(void) { return XNC_NdGetFileListAsync(); }
s32 func_ov114_021c5cfc(void) { return XNC_NdGetFileAsync(); }
s32 func_ov114_021c5db4(void) { return XNC_NdCancelAsync(); }
// Both pointers are handed on untested; what happens to them is up to XNC_NdGetProgress.
s32 func_ov114_021c5e14(u32 *received, u32 *total) { return XNC_NdGetProgress(received, total); }

// The arguments stop here, since the address-named function takes none. Forwarding through that
// function keeps both names on one behaviour: a change there reaches callers of either.
s32 NdRap_InitAsync(void *, const char *, const char *) { return func_ov114_021c5928(); }
void NdRap_Process(void) { func_ov114_021c5ab8(); }
s32 NdRap_CleanupAsync(void) { return func_ov114_021c5b80(); }
s32 NdRap_SetAttr(const char *, const char *) { return func_ov114_021c5c04(); }
s32 NdRap_GetFileListAsync(void *, s32, s32) { return func_ov114_021c5c38(); }
// The destination and its size are not passed on, so this call cannot fill the caller's buffer.
s32 NdRap_GetFileAsync(void *, void *, u32) { return func_ov114_021c5cfc(); }
s32 NdRap_CancelAsync(void) { return func_ov114_021c5db4(); }
s32 NdRap_GetProgress(u32 *received, u32 *total) { return func_ov114_021c5e14(received, total); }

// ---- HTTP client and signature checks ----

s32 func_ov114_021be648(void *, void *) { return 0; }
void func_ov114_021be698(void) {}
s32 func_ov114_021be6ac(void) { return 0; }
s32 func_ov114_021be6bc(void) { return -1; }
s32 func_ov114_021be79c(void) { return -1; }
s32 func_ov114_021be880(void) { return -1; }
s32 func_ov114_021be8e8(void) { return -1; }
s32 func_ov114_021be9c8(void) { return -1; }
s32 func_ov114_021bf184(void) { return -1; }
s32 func_ov114_021bf308(void) { return -1; }
s32 func_ov114_021bf488(void) { return -1; }
s32 func_ov114_021be838(void *, u64 *value) {
  // Gives the caller a defined 64-bit value even if it overlooks the -1.
  if (value) *value = 0;
  return -1;
}
s32 func_ov114_021bf4b0(void *, u32 *received, u32 *total) {
  // Each pointer is tested by itself, so a caller may ask for just one of the two counts.
  if (received) *received = 0;
  if (total) *total = 0;
  return -1;
}
s32 func_ov114_021bf04c(void) { return 0; }
void func_ov114_021cab1c(void *, void *) { Crypt_SetAllocator(); }
s32 func_ov114_021caa70(const void *, u32, const void *, const void *) { return Crypt_VerifySignature(); }

// ---- Battle-match database (7: the library's failure) ----

QZ_OVLBSS(0175) static u8 sStubEmptyId[16];

// This entry and func_ov175_021e10cc call StubXnc_NoConnection before failing; the entries after
// them return 7 with no such call.
s32 func_ov175_021dee3c(void) {
  StubXnc_NoConnection();
  return 7;
}
s32 func_ov175_021e10cc(void) {
  StubXnc_NoConnection();
  return 7;
}
s32 func_ov175_021defdc(void) { return 7; }
s32 func_ov175_021df018(void) { return 7; }
s32 func_ov175_021df09c(void) { return 7; }
s32 func_ov175_021df130(void) { return 7; }
s32 func_ov175_021df1c8(void) { return 7; }
s32 func_ov175_021df298(void) { return 7; }
s32 func_ov175_021df2c8(void) { return 7; }
s32 func_ov175_021df2f8(void) { return 7; }
s32 func_ov175_021df328(void) { return 7; }
s32 func_ov175_021df358(void) { return 7; }
s32 func_ov175_021df3b0(void) { return 7; }
s32 func_ov175_021df3e8(void) { return 7; }
s32 func_ov175_021df420(void) { return 7; }
s32 func_ov175_021e1464(void) { return 7; }
s32 func_ov175_021e1540(void) { return 7; }
s32 func_ov175_021e1618(void) { return 7; }
s32 func_ov175_021e16f0(void) { return 7; }
s32 func_ov175_021df23c(void *, void **result) {
  // The null replaces any old pointer in the caller's variable, so a stale record cannot be
  // mistaken for a result.
  if (result) *result = nullptr;
  return 7;
}
s32 func_ov175_021df490(void *record) {
  // Clears the first 8 bytes only; anything beyond them in the caller's record stays as it was.
  if (record) std::memset(record, 0, 8);
  return 7;
}
// Never null. func_ov175_021df224 returns the same 16 bytes, so a write through either pointer
// shows up through both.
void *func_ov175_021df20c(void) { return sStubEmptyId; }
void *func_ov175_021df224(void) { return sStubEmptyId; }
s32 func_ov175_021def58(void) { return 0; }
s32 func_ov175_021df458(void) { return 0; }
s32 func_ov175_021e1454(void) { return 0; }
s32 func_ov175_021e11f0(void) { return Gdb_Shutdown(); }
s32 func_ov175_021e1434(void) { return Gdb_GetState(); }
void *func_ov175_021e1340(void) { return nullptr; }
void func_ov175_021e1414(void) {}

// ---- Sockets of the battle-video client ----

s32 func_ov009_0215f428(void) { return -1; }
s32 func_ov009_0215f480(void) { return -1; }
s32 func_ov009_0215f4dc(void) { return -1; }
s32 func_ov009_0215f590(void) { return -1; }
s32 func_ov009_0215f638(void) { return -1; }
s32 func_ov009_0215f644(void) { return -1; }
s32 func_ov009_0215fc80(void) { return -1; }
void *func_ov009_0215f650(const char *) { return nullptr; }
// The text is a string literal: it stays valid for the whole run, and callers must neither free
// nor modify it.
const char *func_ov009_0215fa9c(u32) { return "0.0.0.0"; }
void func_ov009_02162248(void) {}

// ---- Voice chat ----

QZ_OVLBSS(0013) static VChatEndFunc sStubVChatEndCallback;

// The slot holds one function. Storing another replaces the first without calling it, and null is
// accepted because func_ov013_021af13c tests for it.
void func_ov013_021af18c(VChatEndFunc fn) { sStubVChatEndCallback = fn; }
void *func_ov013_021af13c(void) {
  // Taken before the call, so a callback that stores a new one keeps it.
  VChatEndFunc fn = sStubVChatEndCallback;
  // Emptying the slot makes each registration run at most once: a second request, even one made
  // from inside the callback, finds null and returns null.
  sStubVChatEndCallback = nullptr;
  return fn ? fn() : nullptr;
}
// Drops the callback without running it, which is the difference from func_ov013_021af13c.
void func_ov013_021af1a0(void) { sStubVChatEndCallback = nullptr; }
s32 func_ov013_021aef44(void) { return 0; }
s32 func_ov013_021af210(void) { return 0; }
s32 func_ov013_021af238(void) { return 0; }
s32 func_ov013_021af2ac(void) { return 0; }
void func_ov013_021aef6c(void) {}
void func_ov013_021aee14(void) {}
void func_ov013_021af30c(void) {}
s32 func_ov013_021b0614(void) { return 0; }
s32 func_ov013_021b07f8(void) { return 0; }
s32 func_ov013_021b0c64(void) { return 0; }
s32 func_ov013_021b1f2c(void) { return 0; }
s32 func_ov013_021b1f54(void) { return 0; }
s32 func_ov013_021b370c(void) { return 0; }
s32 func_ov013_021b38b0(void) { return 0; }
s32 func_ov013_021b20b0(void) { return -1; }
s32 func_ov013_021b2180(void) { return -1; }
s32 func_ov013_021b21a4(void) { return -1; }
s32 func_ov013_021b2254(void) { return -1; }
s32 func_ov013_021b0b48(void *, void *, s32 *count) {
  if (count) *count = 0;
  return 0;
}
// Returns the pointer it was given, not a separate list: the caller gets its own count back, now
// 0, or null for null.
s32 *func_ov013_021b3064(s32 *count) {
  if (count) *count = 0;
  return count;
}
void *func_ov013_021b074c(void *p) { return p; }
void func_ov013_021b0cd8(void) {}
void func_ov013_021b0d08(void) {}
void func_ov013_021b3844(void) {}
void func_ov013_021b386c(void) {}

// The net layer's voice-chat calls, on the same slot.
void XNCRapVChat_Start(s32, s32, s32) {}
void XNCRapVChat_SetEndCallback(VChatEndFunc fn) { func_ov013_021af18c(fn); }
// The pointer that the callback returns is discarded here; callers who need it must use
// func_ov013_021af13c.
void XNCRapVChat_RequestEnd(void) { func_ov013_021af13c(); }
void XNCRapVChat_End(void) { func_ov013_021af1a0(); }
void XNCRapVChat_Update(s32) {}
s32 XNCRapVChat_AddHeard(u32, s32) { return 0; }
s32 XNCRapVChat_RemoveHeard(s32) { return 0; }
void XNCRapVChat_SetMuted(s32) {}
s32 XNCRapVChat_GetSpeaking(void) { return 0; }
s32 XNCRapVChat_ReceivePacket(s32, const void *, u32) { return 0; }
// The warning's other message is for a console model this system never is.
BOOL UserInfoWarning_UseAltMessage(void) { return FALSE; }

// ---- Link-layer packet transport (the infrared transmitter) ----

void func_ov015_0217a60c(void) {}
void func_ov015_0217a648(void) {}
s32 func_ov015_0217a7ac(u8 *buffer) {
  // Only the first byte is cleared, so the rest of the buffer must not be read as a received
  // packet; the 0 returned says the same.
  if (buffer) buffer[0] = 0;
  return 0;
}
void func_ov015_0217a8ec(const void *, u32) {}

void IrcLinkHw_Init(void) { func_ov015_0217a60c(); }
void IrcLinkHw_Shutdown(void) { func_ov015_0217a648(); }
s32 IrcLinkHw_Receive(u8 *buffer) { return func_ov015_0217a7ac(buffer); }
void IrcLinkHw_Send(const void *bytes, u32 count) { func_ov015_0217a8ec(bytes, count); }

// ---- Console model, owner settings and system hooks (the first model) ----

s32 func_0202eb0c(void) { return 0; }
s32 canPlayerExchangePhotos(void) { return 0; }
s32 func_0202eb44(void) { return 1; }
s32 hasLicenseBeenAccepted(void) { return 1; }

void getBirthdayMonthDay(u8 *month, u8 *day) {
  OS_OwnerInfo info;
  // The whole owner record is read into a local first, then two fields are copied out. Either
  // pointer may be null, and the values are passed on without a range check.
  OS_GetOwnerInfo(&info);
  if (month) *month = info.birthdayMonth;
  if (day) *day = info.birthdayDay;
}

void func_02704364(void) {}
s32 func_027047c0(s32, s32) { return 1; }
s32 StubCommVrd_Done(void) { return 1; }

s32 OnlineConnection_Update(void) { return 0; }
void *WifiConfig_ClearOnline(void *online) {
  // The block must hold at least 1024 bytes, as the length is fixed here. The return value is null
  // even after clearing, so it cannot serve as the block's address.
  if (online) std::memset(online, 0, 1024);
  return nullptr;
}

} // namespace QZ_NS
