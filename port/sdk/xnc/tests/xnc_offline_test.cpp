/*
 * Checks how the XNC library behaves when no connection can be made: online requests end in fixed
 * error codes, while user data, friend tokens and allocation hooks still work locally. The
 * library's state lives in machine memory, so the fixture copies four regions once and writes them
 * back before each test. Tests then drive the library through sequences of calls and read the
 * outcome from the last error, the connection record or the returned values. An error outlasts the
 * call that caused it, so the order of calls within a test matters.
 */
#include "xnc/xnc_offline.h"

#include <cstring>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "base/machine_mem.h"
#include "xnc/xnc_services.h"

namespace {

// Machine memory as the program started, put back as a reset does.
std::vector<std::vector<u8>> &StartImage() {
  // The first call fixes what the image holds, so it has to come before anything changes machine
  // memory; later calls return the same copy.
  static std::vector<std::vector<u8>> image = [] {
    std::vector<std::vector<u8>> v;
    for (int i = 0; i < 4; i++) {
      QzRegion r = QzMachineRegion(i);
      v.emplace_back(r.begin, r.end);
    }
    return v;
  }();
  return image;
}

void Reset() {
  for (int i = 0; i < 4; i++) {
    QzRegion r = QzMachineRegion(i);
    // An empty region is skipped because data() of an empty vector may be null, which memcpy must
    // not be given.
    if (!StartImage()[i].empty()) std::memcpy(r.begin, StartImage()[i].data(), StartImage()[i].size());
  }
}

// Each test starts from the library's start state, as after a reset.
class Xnc : public testing::Test {
protected:
  // Runs before the first SetUp, so the image is taken while the regions are still untouched by
  // these tests.
  static void SetUpTestSuite() { StartImage(); }
  void SetUp() override { Reset(); }
};

struct Error {
  s32 cls, code, type;
};

// The class comes back as the return value, the code and type through the pointers.
Error LastError() {
  Error e;
  e.cls = XNC_GetLastErrorEx(&e.code, &e.type);
  return e;
}

// Bytes 4 and 5 of the record hold the status; memcpy avoids any demand on the record's alignment.
u16 Status(const u8 *record) {
  u16 v;
  std::memcpy(&v, record + 4, 2);
  return v;
}

TEST_F(Xnc, CallSequencesAndTheErrorState) {
  struct Case {
    const char *name;
    std::function<void(u8 *record)> calls;
    Error want;
    u16 status;  // of the connection record
  } cases[] = {
      {"login on a fresh state", [](u8 *) { XNC_LoginAsync(); }, {8, -54000, 6}, 0},
      {"the first error stays",
       [](u8 *) {
         XNC_LoginAsync();
         // The login has already stored class 8, and neither of these calls replaces it.
         StubXnc_NoConnection();
         XNC_QNSLoginProcess();
       },
       {8, -54000, 6}, 0},
      {"the connection attempt fails",
       [](u8 *r) {
         XNC_InitInetEx(r, 3, 0, 0);
         XNC_ConnectInetAsync();
         // The check is what turns a pending attempt into a failure: the "connecting" row stops
         // before it and sees status 2 with no error, while here the status becomes 7 and class 5
         // is stored.
         XNC_CheckInet();
       },
       {5, -50099, 6}, 7},
      {"a later login keeps class 5",
       [](u8 *r) {
         XNC_InitInetEx(r, 3);
         XNC_ConnectInetAsync();
         XNC_CheckInet();
         XNC_LoginAsync();
       },
       {5, -50099, 6}, 7},
      {"a check without a connect request",
       [](u8 *r) {
         XNC_InitInetEx(r, 3);
         XNC_CheckInet();
       },
       {0, 0, 0}, 1},
      {"connecting", [](u8 *r) {
         XNC_InitInetEx(r, 3);
         XNC_ConnectInetAsync();
       },
       {0, 0, 0}, 2},
      {"class 9 is final",
       [](u8 *) {
         StubXnc_SetError(9, -1);
         // Neither clearing, nor a login, nor setting another class gets past class 9.
         XNC_ClearError();
         XNC_LoginAsync();
         StubXnc_SetError(3, -2);
       },
       {9, -1, 7}, 0},
      {"cleared", [](u8 *) {
         XNC_LoginAsync();
         XNC_ClearError();
       },
       {0, 0, 0}, 0},
      {"a download on a fresh state", [](u8 *) { XNC_NdGetFileAsync(); }, {8, -54000, 6}, 0},
      {"the name login", [](u8 *) { EXPECT_EQ(XNC_NASLoginProcess(), 4); }, {8, -54000, 6}, 0},
  };
  for (const Case &c : cases) {
    // Needed for each row, since SetUp runs once for the whole table and the class 9 row leaves an
    // error that XNC_ClearError can't remove.
    Reset();
    std::vector<u8> record(XNC_INET_RECORD_SIZE, 0xEE);
    c.calls(record.data());
    Error e = LastError();
    EXPECT_EQ(e.cls, c.want.cls) << c.name;
    EXPECT_EQ(e.code, c.want.code) << c.name;
    EXPECT_EQ(e.type, c.want.type) << c.name;
    // Rows with status 0 never hand the record to the library, so it still holds the filler and
    // would read as 0xEEEE.
    if (c.status) {
      EXPECT_EQ(Status(record.data()), c.status) << c.name;
      EXPECT_EQ(XNC_GetInetStatus(), c.status) << c.name;
    }
  }
}

TEST_F(Xnc, ConnectionRecordFields) {
  // The filler shows that setup writes the whole record: any byte left alone would stay 0xEE and
  // fail the comparison with want.
  std::vector<u8> r(XNC_INET_RECORD_SIZE, 0xEE);
  XNC_InitInetEx(r.data(), 0x1234, 7, 8);
  XNC_ConnectInetAsync();
  EXPECT_EQ(XNC_CheckInet(), 1);
  std::vector<u8> want(XNC_INET_RECORD_SIZE, 0);
  s32 code = -50099;
  std::memcpy(&want[0], &code, 4);
  // Byte 4 is the status, not the argument 7: the table reaches the same value with 0 passed
  // there. 0x1234 is stored low byte first, as 0x34, 0x12.
  want[4] = 7, want[8] = 0x34, want[9] = 0x12, want[10] = 1, want[17] = 1;
  EXPECT_EQ(r, want);
  XNC_CleanupInet();
  EXPECT_EQ(XNC_GetInetStatus(), 0);
  EXPECT_EQ(LastError().cls, 5);  // forgetting the record keeps the error
}

TEST_F(Xnc, ErrorTypesByClass) {
  // Indexed by class. The entry for class 9 isn't compared here; the table test above covers its
  // type 7.
  const s32 types[] = {0, 7, 6, 6, 6, 6, 3, 4, 6, 7, 1, 1, 1, 5, 6, 2, 6, 2, 6, 2, 2, 1, 2, 0};
  for (s32 cls = 0; cls < 24; cls++) {
    // Once set, class 9 would block every later class, and the rest of the loop would read type 7.
    if (cls == 9) continue;  // final
    // Unlike a login, this call replaces an earlier error, so no clearing is needed between
    // rounds.
    StubXnc_SetError(cls, 1);
    EXPECT_EQ(LastError().type, types[cls]) << cls;
  }
  StubXnc_SetError(-3, 1);
  EXPECT_EQ(LastError().type, 0);
  // The class fills the upper 32 bits and the code the lower: -7 becomes 0xFFFFFFF9 without its
  // sign spreading into the class.
  EXPECT_EQ(StubXnc_SetError(2, -7), (u64)2 << 32 | 0xFFFFFFF9u);
  XNC_GetLastErrorEx(nullptr, nullptr);  // null out-pointers are never written
}

TEST_F(Xnc, UserDataPassesTheCheckOnlyOnceSaved) {
  StubUserData u;
  // The filler makes sure the fields checked below were set by the library and weren't zero by
  // chance.
  std::memset(&u, 0x55, sizeof u);
  XNC_InitForProduction(nullptr, 0x4F41584B, nullptr, nullptr);
  XNC_CreateUserData(&u);
  EXPECT_EQ(u.size, 64u);
  EXPECT_EQ(u.gameCode, 0x4F41584Bu);
  EXPECT_EQ(u.flags, 1u);
  EXPECT_EQ(XNC_CheckDirtyFlag(&u), 1);
  EXPECT_EQ(XNC_CheckUserData(&u), 0);
  // Clearing the flag also brings the checksum up to date, which is why the same data passes the
  // check only afterwards.
  XNC_ClearDirtyFlag(&u);
  EXPECT_EQ(XNC_CheckDirtyFlag(&u), 0);
  EXPECT_EQ(XNC_CheckUserData(&u), 1);
  // The checksum covers the first 60 of the 64 bytes.
  EXPECT_EQ(u.crc, StubXnc_Crc32(&u, 60));
  EXPECT_EQ(XNC_CheckHasProfile(&u), 0);
  StubUserData zero = {};
  EXPECT_EQ(XNC_CheckUserData(&zero), 0);
  // The standard CRC-32 check value for these nine digits, which pins down the polynomial, bit
  // order and final inversion.
  EXPECT_EQ(StubXnc_Crc32("123456789", 9), 0xCBF43926u);
}

TEST_F(Xnc, FriendKeysEqualTheProfileId) {
  EXPECT_EQ(StubXnc_MakeFriendKey(1, 0x4F41584B), 1u);
  // The same key holds for each of these game codes, so the code plays no part in its validity.
  for (u32 code : {0u, 0x4F41584Bu, 0xFFFFFFFFu}) EXPECT_EQ(StubXnc_IsValidFriendKey(1, code), 1) << code;
  EXPECT_EQ(StubXnc_IsValidFriendKey(1 | (u64)1 << 32, 0), 0);  // a check bit set
  EXPECT_EQ(StubXnc_IsValidFriendKey(0, 0), 0);
  // An id with its top bit set is refused, just as 0 is.
  EXPECT_EQ(StubXnc_IsValidFriendKey(0x80000000u, 0), 0);
  StubUserData u = {};
  u.profileId = 42;
  u.gameCode = 7;
  EXPECT_EQ(XNC_CreateFriendKey(&u), 42u);
  EXPECT_EQ(XNC_CheckFriendKey(&u, 42), 1);
  u.profileId = 0;
  EXPECT_EQ(XNC_CreateFriendKey(&u), 0u);
}

TEST_F(Xnc, FriendDataKindsAndTokens) {
  StubUserData u = {};
  for (int i = 0; i < 12; i++) u.loginId[i] = (u8)(0xA0 + i);
  u8 token[12];
  std::memset(token, 0xEE, sizeof token);
  XNC_CreateExchangeToken(&u, token);  // no profile: the login identity as it is
  EXPECT_EQ(std::memcmp(token, u.loginId, 12), 0);

  u.profileId = 1234;
  XNC_CreateExchangeToken(&u, token);
  EXPECT_EQ(StubXnc_DataType(token), 3u);
  EXPECT_EQ(XNC_GetGsProfileId(&u, token), 1234);
  EXPECT_EQ(XNC_IsValidFriendData(token), 1);
  EXPECT_EQ(StubXnc_IsMutualFriend(token), 0);
  u32 w0;
  std::memcpy(&w0, token, 4);
  // Sets bits 13 and 14 of word 0, 0x6000, which mark the friend as mutual. The kind stays 3, as
  // the comparison further down relies on.
  w0 |= 3u << 13;
  std::memcpy(token, &w0, 4);
  EXPECT_EQ(StubXnc_IsMutualFriend(token), 1);

  u8 keyToken[12];
  XNC_CreateFriendKeyToken(keyToken, 99);
  EXPECT_EQ(StubXnc_DataType(keyToken), 2u);
  EXPECT_EQ(XNC_GetFriendKey(keyToken), 99u);
  EXPECT_EQ(XNC_GetGsProfileId(&u, keyToken), 99);
  XNC_CreateFriendKeyToken(keyToken, 99 | (u64)5 << 32);
  EXPECT_EQ(XNC_GetGsProfileId(&u, keyToken), 0);  // not a valid key
  // This token is of kind 3 and carries a profile id, so asking it for a friend key gives 0.
  EXPECT_EQ(XNC_GetFriendKey(token), 0u);

  u8 other[12] = {};
  StubXnc_SetDataType(other, 3);
  // Only the kind and word 1 are made to match; word 0 still differs by the mutual bits.
  std::memcpy(other + 4, token + 4, 4);
  EXPECT_EQ(XNC_IsEqualFriendData(token, other), 1);  // kind 3: word 1 decides
  EXPECT_EQ(XNC_IsEqualFriendData(token, keyToken), 0);
  u8 empty[12] = {};
  // Data of kind 0 isn't equal even to itself.
  EXPECT_EQ(XNC_IsEqualFriendData(empty, empty), 0);
  EXPECT_EQ(XNC_IsValidFriendData(empty), 0);
  StubXnc_SetDataType(empty, 1);
  EXPECT_EQ(XNC_GetGsProfileId(&u, empty), -1);
}

TEST_F(Xnc, QueriesWriteNothingThroughNull) {
  s32 size = 5;
  EXPECT_EQ(XNC_GetFriendStatusData(nullptr, nullptr, &size), 0);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(XNC_GetFriendStatusData(nullptr, nullptr, nullptr), 0);
  // Starting from 1 and 2 makes the zeros written by the call visible.
  u32 got = 1, total = 2;
  EXPECT_EQ(XNC_NdGetProgress(&got, &total), 0);
  EXPECT_EQ(got + total, 0u);
  EXPECT_EQ(XNC_NdGetProgress(nullptr, nullptr), 0);
  EXPECT_EQ(XNC_GetMatchIntValue(0, "key", 17), 17);
  EXPECT_EQ(XNC_CloseConnectionHard(0), -1);
  EXPECT_EQ(XNC_CheckProfanityProcess(), 3);
  EXPECT_EQ(XNC_SetUserRecvCallback(nullptr), 1);
  EXPECT_EQ(Crypt_VerifySignature(), 0);
  std::vector<u8> config(1024, 0xEE);
  EXPECT_EQ(NCFG_ReadConfigEx(config.data()), 0);
  // The buffer is cleared in full even though the call returns 0.
  EXPECT_EQ(config, std::vector<u8>(1024, 0));
  s32 apClass = 9;
  EXPECT_EQ(XNC_ClassifyAp(nullptr, nullptr, &apClass), 0);
  EXPECT_EQ(apClass, 9);
  EXPECT_EQ(LastError().cls, 0);  // none of these records an error
}

// Answers only this exact request, so a block returned through XNC_Alloc proves that the id and
// size were passed on and that 32 was given as the alignment.
void *TestAlloc(s32 id, u32 size, s32 align) {
  static u8 block[64];
  return id == 3 && size == 64 && align == 32 ? block : nullptr;
}

TEST_F(Xnc, AllocationHooks) {
  XNC_InitForProduction(nullptr, 1, nullptr, nullptr);
  // Without hooks an allocation gives null, and the free that follows must simply return.
  EXPECT_EQ(XNC_Alloc(3, 64), nullptr);
  XNC_Free(3, nullptr, 64);
  // Static, so the lambda can count without a capture.
  static int freed;
  XNC_InitForProduction(nullptr, 1, TestAlloc, [](s32, void *, u32) { freed++; });
  void *b = XNC_Alloc(3, 64);
  EXPECT_NE(b, nullptr);
  XNC_Free(3, b, 64);
  XNC_Free(3, nullptr, 64);
  // Two frees but one count: the null pointer never reaches the hook.
  EXPECT_EQ(freed, 1);
}

TEST_F(Xnc, AResetClearsEvenTheFinalClass) {
  StubXnc_SetError(9, -9);
  std::vector<u8> r(XNC_INET_RECORD_SIZE);
  XNC_InitInetEx(r.data(), 1);
  XNC_InitForProduction(nullptr, 5, nullptr, nullptr);
  // Restoring memory is what removes class 9 here, along with the connection state and the game
  // code 5 set above.
  Reset();
  EXPECT_EQ(LastError().cls, 0);
  EXPECT_EQ(XNC_GetInetStatus(), 0);
  StubUserData u;
  XNC_CreateUserData(&u);
  EXPECT_EQ(u.gameCode, 0x4F41584Bu);  // the built-in edition code again
}

} // namespace
