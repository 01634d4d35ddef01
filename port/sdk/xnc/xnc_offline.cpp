/*
 * Answers the connection library's calls with no network behind them. The last error, the inet
 * record's address, the allocator pair and the game code are shared statics, and the start and
 * process calls for login and matchmaking end in NotStarted or Failed, which leave an error for
 * XNC_GetLastErrorEx. User data, friend keys and friend data are worked out in the caller's own
 * buffers, using the game code stored in the user data. The inet calls move a status in the
 * caller's record from XNC_InitInetEx through XNC_ConnectInetAsync to XNC_CheckInet, which turns
 * connecting into failed.
 */
#include "xnc/xnc_offline.h"

#include <cstring>

#include "base/machine_mem.h"
#include "math/math_digest.h"

// All of it in machine memory: a reset brings the library back to its start.
QZ_MACHBSS static s32 sStubError[2];  // class, code
// Points into the caller's record, which has to stay alive until XNC_CleanupInet drops the
// pointer.
QZ_MACHBSS static u8 *sStubInet;
QZ_MACHBSS static XNCAllocFunc sStubAlloc;
QZ_MACHBSS static XNCFreeFunc sStubFree;
// Morvane's game code until the game gives its own.
QZ_MACHDATA static u32 sStubGameCode = 'K' | 'X' << 8 | 'A' << 16 | (u32)'O' << 24;

const u8 XNCi_RootCertQorvantClass2[4] = {};

// The index counts 32-bit words, not bytes; memcpy lets the 12-byte friend data sit at any
// alignment.
static u32 Word(const void *p, int index) {
  u32 v;
  std::memcpy(&v, (const u8 *)p + 4 * index, 4);
  return v;
}
static void SetWord(void *p, int index, u32 v) { std::memcpy((u8 *)p + 4 * index, &v, 4); }

// ---- Error state ----

u64 StubXnc_SetError(s32 errorClass, s32 code) {
  // A final error stays until the machine reset, while any other is replaced by the newest one.
  if (sStubError[0] != XNC_CLASS_FINAL) {
    sStubError[0] = errorClass;
    sStubError[1] = code;
  }
  // Packs the arguments, not the stored state, so the caller gets its own error back even when a
  // final one was kept. The u32 cast stops a negative code from spreading its sign bits over the
  // class in the upper half.
  return (u64)(u32)errorClass << 32 | (u32)code;
}

void StubXnc_NoConnection(void) {
  // Fills only an empty slot, so an earlier error, such as class 5 from XNC_CheckInet, outlives
  // the failures that follow it.
  if (sStubError[0] == 0) StubXnc_SetError(XNC_CLASS_NO_CONNECTION, XNC_CODE_NO_CONNECTION);
}

// Both errors raised in this file, class 5 and class 8, give type 6; the final class 9 gives 7,
// and class 0 or an unlisted class gives 0.
static s32 ErrorType(s32 c) {
  switch (c) {
  case 1: case 9: return 7;
  case 2: case 3: case 4: case 5: case 8: case 14: case 16: case 18: return 6;
  case 6: return 3;
  case 7: return 4;
  case 10: case 11: case 12: case 21: return 1;
  case 13: return 5;
  case 15: case 17: case 19: case 20: case 22: return 2;
  default: return 0;
  }
}

// Reading leaves the error in place: it is seen again on each call until it is cleared or
// replaced.
s32 XNC_GetLastErrorEx(s32 *code, s32 *type) {
  if (code) *code = sStubError[1];
  if (type) *type = ErrorType(sStubError[0]);
  return sStubError[0];
}

void XNC_ClearError(void) {
  if (sStubError[0] == XNC_CLASS_FINAL) return;
  sStubError[0] = 0;
  sStubError[1] = 0;
}

// ---- Start-up and memory ----

s32 XNC_InitForProduction(const void *, u32 gameCode, XNCAllocFunc alloc, XNCFreeFunc free) {
  // XNC_CreateUserData stamps this code into the record and friend keys are then made from the
  // record, so user data created before this call keeps the default code.
  sStubGameCode = gameCode;
  sStubAlloc = alloc;
  sStubFree = free;
  return 0;
}

// Gives null until XNC_InitForProduction has supplied an allocator; blocks are asked for with
// 32-byte alignment.
void *XNC_Alloc(s32 id, u32 size) { return sStubAlloc ? sStubAlloc(id, size, 32) : nullptr; }

void XNC_Free(s32 id, void *block, u32 size) {
  if (sStubFree && block) sStubFree(id, block, size);
}

// ---- User data ----

u32 StubXnc_Crc32(const void *bytes, u32 length) {
  const u8 *p = (const u8 *)bytes;
  u32 crc = 0xFFFFFFFF;
  for (u32 i = 0; i < length; i++) {
    crc ^= p[i];
    // One bit per round, low bit first: 0 - (crc & 1) is all ones when that bit is set and 0
    // otherwise, so the polynomial is applied without a branch.
    for (int k = 0; k < 8; k++) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

static StubUserData *User(void *data) { return (StubUserData *)data; }
static const StubUserData *User(const void *data) { return (const StubUserData *)data; }
// Stops short of the crc field, so the stored sum doesn't feed into itself. A field written
// without a new sum makes XNC_CheckUserData fail.
static u32 UserCrc(const void *data) { return StubXnc_Crc32(data, offsetof(StubUserData, crc)); }

void XNC_CreateUserData(void *data) {
  StubUserData *u = User(data);
  std::memset(u, 0, sizeof *u);
  u->size = sizeof *u;
  u->gameCode = sStubGameCode;
  u->crc = UserCrc(u);
  // Set after the checksum: the record passes the check only once the
  // dirty flag has been cleared.
  u->flags |= 1;
}

s32 XNC_CheckUserData(const void *data) { return UserCrc(data) == User(data)->crc; }
s32 XNC_CheckDirtyFlag(const void *data) { return User(data)->flags & 1; }

void XNC_ClearDirtyFlag(void *data) {
  StubUserData *u = User(data);
  // The flag lies inside the summed bytes, so it must be cleared before the sum is taken. The new
  // sum also covers whatever else the caller has changed since the last one.
  u->flags &= ~1u;
  u->crc = UserCrc(u);
}

s32 XNC_CheckHasProfile(const void *data) { return User(data)->profileId > 0; }
s32 XNC_CheckValidConsole(const void *) { return 1; }

// ---- Friend keys and friend data ----

u64 StubXnc_MakeFriendKey(s32 profileId, u32 gameCode) {
  u8 message[8], digest[16] = {};
  u32 id = (u32)profileId;
  std::memcpy(message, &id, 4);
  std::memcpy(message + 4, &gameCode, 4);
  MATH_MD5Context context = {};
  MATH_MD5Init(&context);
  MATH_MD5Update(&context, message, sizeof message);
  MATH_MD5GetHash(&context, digest);
  // Keeps bits 1 to 7 of the first digest byte as a 7-bit check above the id. If that byte were
  // 0xB5, the check would be 0x5A and the key for profile 1 would be 0x5A00000001.
  u64 check = (digest[0] >> 1) & 0x7F;
  return (u64)id | check << 32;
}

s32 StubXnc_IsValidFriendKey(u64 key, u32 gameCode) {
  s32 id = (s32)(u32)key;
  // The low word carries the id, so the key is rebuilt from it and compared whole; a stray bit
  // above the check, from bit 39 up, fails it too.
  return id > 0 && key == StubXnc_MakeFriendKey(id, gameCode);
}

u64 XNC_CreateFriendKey(const void *data) {
  const StubUserData *u = User(data);
  return u->profileId == 0 ? 0 : StubXnc_MakeFriendKey(u->profileId, u->gameCode);
}

s32 XNC_CheckFriendKey(const void *data, u64 key) { return StubXnc_IsValidFriendKey(key, User(data)->gameCode); }

// The kind takes bits 11 and 12 of word 0 and the other bits are kept. On a cleared word, kind 2
// gives 0x1000 and kind 3 gives 0x1800.
void StubXnc_SetDataType(void *fd, u32 kind) { SetWord(fd, 0, (Word(fd, 0) & ~(3u << 11)) | (kind & 3) << 11); }
u32 StubXnc_DataType(const void *fd) { return Word(fd, 0) >> 11 & 3; }
// Word 1 is the low half and word 2 the high half, as XNC_CreateFriendKeyToken writes them. The
// kind isn't checked here, so callers test it first.
u64 StubXnc_FriendKeyOf(const void *fd) { return (u64)Word(fd, 2) << 32 | Word(fd, 1); }

void XNC_CreateExchangeToken(const void *data, void *out) {
  const StubUserData *u = User(data);
  std::memset(out, 0, XNC_FRIEND_DATA_SIZE);
  if (u->profileId > 0) {
    SetWord(out, 1, (u32)u->profileId);
    StubXnc_SetDataType(out, 3);
  } else {
    // The login id fills all 12 bytes, so the kind read back is whatever bits 11 and 12 of its
    // first word hold.
    std::memcpy(out, u->loginId, sizeof u->loginId);
  }
}

void XNC_CreateFriendKeyToken(void *out, u64 key) {
  std::memset(out, 0, XNC_FRIEND_DATA_SIZE);
  SetWord(out, 1, (u32)key);
  SetWord(out, 2, (u32)(key >> 32));
  StubXnc_SetDataType(out, 2);
}

u64 XNC_GetFriendKey(const void *fd) { return StubXnc_DataType(fd) == 2 ? StubXnc_FriendKeyOf(fd) : 0; }

s32 XNC_IsEqualFriendData(const void *a, const void *b) {
  // Kinds have to match before contents are compared, and kind 0 equals nothing, not even another
  // kind 0.
  u32 kind = StubXnc_DataType(a);
  if (kind != StubXnc_DataType(b)) return 0;
  switch (kind) {
  case 1:
    // The mask 0x7FF leaves out the kind and the bits above it, so entries that differ only in
    // their registration flags still count as equal.
    return (Word(a, 0) & 0x7FF) == (Word(b, 0) & 0x7FF) && Word(a, 1) == Word(b, 1) && Word(a, 2) == Word(b, 2);
  case 2: return StubXnc_FriendKeyOf(a) == StubXnc_FriendKeyOf(b);
  case 3: return Word(a, 1) == Word(b, 1);
  default: return 0;
  }
}

s32 XNC_IsValidFriendData(const void *fd) { return StubXnc_DataType(fd) != 0; }

s32 StubXnc_IsMutualFriend(const void *fd) {
  // Bits 13 and 14 must both be set: a word 0 of 0x7800 passes, while 0x3800, with bit 13 alone,
  // does not.
  return StubXnc_DataType(fd) == 3 && (Word(fd, 0) & (3u << 13)) == (3u << 13);
}

s32 XNC_GetGsProfileId(const void *data, const void *fd) {
  // Kind 1 gives -1, which a caller can tell from the 0 of an empty entry or of a friend key that
  // fails its check against the user's own game code.
  switch (StubXnc_DataType(fd)) {
  case 1: return -1;
  case 2: {
    u64 key = StubXnc_FriendKeyOf(fd);
    return StubXnc_IsValidFriendKey(key, User(data)->gameCode) ? (s32)(u32)key : 0;
  }
  case 3: return (s32)Word(fd, 1);
  default: return 0;
  }
}

// ---- Internet connection ----

enum { INET_CODE = 0, INET_STATUS = 4, INET_VALUE = 8, INET_ONE = 10, INET_FAILED = 17 };

static void Put16(u8 *p, u16 v) { std::memcpy(p, &v, 2); }
static u16 Get16(const u8 *p) {
  u16 v;
  std::memcpy(&v, p, 2);
  return v;
}

void XNC_InitInetEx(void *record, s32 value, ...) {
  u8 *r = (u8 *)record;
  std::memset(r, 0, XNC_INET_RECORD_SIZE);
  // Only the low 16 bits of the value are kept, and the variable arguments are never read.
  Put16(r + INET_VALUE, (u16)value);
  Put16(r + INET_ONE, 1);
  Put16(r + INET_STATUS, XNC_INET_INITIALISED);
  sStubInet = r;
}

void XNC_ConnectInetAsync(void) {
  // The status is set whatever it was before, so a failed record can be tried again without a new
  // XNC_InitInetEx.
  if (sStubInet) Put16(sStubInet + INET_STATUS, XNC_INET_CONNECTING);
}

s32 XNC_CheckInet(void) {
  // An attempt fails at the first check after it was asked for, and only once: the status moves on
  // to failed, so later checks don't record the error again. The result is 1 in every case, so the
  // outcome has to be read from the status or the last error.
  if (sStubInet && Get16(sStubInet + INET_STATUS) == XNC_INET_CONNECTING) {
    s32 code = XNC_CODE_INET_FAILED;
    std::memcpy(sStubInet + INET_CODE, &code, 4);
    Put16(sStubInet + INET_STATUS, XNC_INET_FAILED);
    sStubInet[INET_FAILED] = 1;
    StubXnc_SetError(5, XNC_CODE_INET_FAILED);
  }
  return 1;
}

void XNC_ProcessInet(void) {}
s32 XNC_GetInetStatus(void) { return sStubInet ? Get16(sStubInet + INET_STATUS) : 0; }
// Forgets the record without writing to it; the status then reads 0 until the next XNC_InitInetEx.
void XNC_CleanupInet(void) { sStubInet = nullptr; }
s32 XNC_GetLinkLevel(void) { return 0; }
s32 XNC_UpdateConnection(void) { return 0; }
s32 XNCi_GetBssDescParseWorkSize(void) { return 4; }
s32 XNCi_BssDescToApInfo(...) { return 0; }

s32 NCFG_ReadConfigEx(void *buffer, ...) {
  // The caller's buffer must hold at least 1024 bytes.
  std::memset(buffer, 0, 1024);
  return 0;
}

s32 XNC_ClassifyAp(void *, const void *, s32 *) { return 0; }
s32 XNC_GetApCheckerSize(void) { return 4; }

// ---- Login, friends and matchmaking ----

void XNC_InitFriendsMatch(...) {}
void XNC_ProcessFriendsMatch(void) {}
void XNC_ShutdownFriendsMatch(void) {}

// Not started: the no-connection error is recorded.
static s32 NotStarted(void) {
  StubXnc_NoConnection();
  return 0;
}
// Finished without success.
static s32 Failed(void) {
  StubXnc_NoConnection();
  return 4;
}

s32 XNC_LoginAsync(...) { return NotStarted(); }
s32 XNC_UpdateServersAsync(...) { return NotStarted(); }
s32 XNC_SetupGameServer(...) { return NotStarted(); }
s32 XNC_ConnectToGameServerAsync(...) { return NotStarted(); }
s32 XNC_ConnectToAnybodyAsync(...) { return NotStarted(); }
s32 XNC_QNSLoginAsync(...) { return NotStarted(); }
s32 XNC_SVLGetTokenAsync(...) { return NotStarted(); }
s32 XNC_QNSLoginProcess(void) { return Failed(); }
s32 XNC_SVLProcess(void) { return Failed(); }
// The NAS names forward to the QNS ones, so both record the same error and return the same values.
s32 XNC_NASLoginAsync(...) { return XNC_QNSLoginAsync(); }
s32 XNC_NASLoginProcess(void) { return XNC_QNSLoginProcess(); }

// Callbacks are not stored: none would ever be called.
s32 XNC_SetBuddyFriendCallback(...) { return 1; }
s32 XNC_SetConnectionClosedCallback(...) { return 1; }
s32 XNC_SetUserRecvCallback(...) { return 1; }
s32 XNC_SetUserRecvTimeoutCallback(...) { return 1; }
s32 XNC_SetUserSendCallback(...) { return 1; }

s32 XNC_SetOwnStatusData(...) { return 0; }
s32 XNC_AddMatchKeyInt(...) { return 0; }
s32 XNC_AddMatchKeyString(...) { return 0; }
s32 XNC_CloseAllConnectionsHard(void) { return 0; }
s32 XNC_GetAIDBitmap(void) { return 0; }
s32 XNC_GetMyAID(void) { return 0; }
s32 XNC_GetNumConnectionHost(void) { return 0; }
s32 XNC_IsValidAID(...) { return 0; }
s32 XNC_IsSendableReliable(...) { return 0; }
s32 XNC_SendReliableBitmap(...) { return 0; }
s32 XNC_SetRecvBuffer(...) { return 0; }
s32 XNC_SetRecvTimeoutTime(...) { return 0; }
s32 XNC_StartUtility(...) { return 0; }

s32 XNC_GetFriendStatusData(const void *, void *, s32 *size) {
  // The buffer itself is not written; the size of 0 tells the caller so.
  if (size) *size = 0;
  return 0;
}

// XNC_AddMatchKeyInt stores nothing, so a lookup can only hand back the caller's default.
s32 XNC_GetMatchIntValue(s32, const char *, s32 defaultValue) { return defaultValue; }
s32 XNC_CloseConnectionHard(s32) { return -1; }
s32 XNC_GetDateTime(void *, void *) { return 0; }
s32 XNC_CheckProfanityProcess(void) { return 3; }
// No word is checked: the flags and the count are left as they are.
BOOL XNC_CheckProfanityExAsync(const u16 *const *, s32, s32, s32, s32 *, s32 *, s32) { return 0; }
u32 CPS_Resolve(const char *) { return 0; }
void CPS_SslAddRandomSeed(...) {}
