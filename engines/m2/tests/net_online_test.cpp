// The online library's start and heaps on the offline substitute, the friend
// roster over crafted save blocks, the access-point helper's classification
// of the stations it hears and the beacon status with the video-call beacon
// readers.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "error_screen_keys.h"
#include "fnd/fnd_expheap.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "hid_frames.h"
#include "kit_roster.h"
#include "m2_text.h"
#include "net_online_seen.h"
#include "m2_test.h"
#include "m2/beacon_status.h"
#include "m2/game_data.h"
#include "m2/save_control.h"
#include "m2/save_data.h"
#include "m2/heap.h"
#include "m2/ovl.h"
#include "m2/player_info.h"
#include "m2/strbuf.h"
#include "m2/wifi_list.h"
#include "m2/wih.h"
#include "m2/wih_xnc.h"
#include "m2/xnc_rap_common.h"
#include "os/os_system.h"
#include "xnc/xnc_offline.h"

namespace net_online_test {

using namespace QZ_NS;

// Shared by the three wrappers below and the fixtures. Nothing is recorded until a fixture sets
// its on flag, and each fixture that uses it resets the whole struct on both sides of a test, so
// one test's errors or collector do not reach the next.
Seen gSeen;

} // namespace net_online_test

using net_online_test::gSeen;

extern "C" void __real__ZN3kav20NetState_RecordErrorEiiii(s32, s32, s32, s32);
// The linker's wrap option sends calls of the mangled name here, and the __real_ name reaches the
// library's own function. The name encodes the four int parameters, so a changed signature needs
// both names changed too. Just the reason is kept, while the error itself still goes through.
extern "C" void __wrap__ZN3kav20NetState_RecordErrorEiiii(s32 code, s32 type, s32 detail, s32 reason) {
  if (gSeen.on) gSeen.reasons.push_back(reason);
  __real__ZN3kav20NetState_RecordErrorEiiii(code, type, detail, reason);
}
extern "C" s32 __real_XNC_InitForProduction(const void *, u32, XNCAllocFunc, XNCFreeFunc);
// The real start runs in every case and its answer alone is replaced, so a forced failure still
// leaves whatever the start set up. A startResult of 0 means no replacement: with 3 the caller
// sees 3, with 0 it sees r.
extern "C" s32 __wrap_XNC_InitForProduction(const void *name, u32 code, XNCAllocFunc alloc, XNCFreeFunc free) {
  const s32 r = __real_XNC_InitForProduction(name, code, alloc, free);
  return gSeen.on && gSeen.startResult ? gSeen.startResult : r;
}
extern "C" void __real__ZN3kav22WH_SetScanInfoCallbackEPFvPKvPvtjE(QZ_NS::WHScanInfoFunc);
// Keeps the last function installed, a null one included, and then installs it for real. The
// access-point tests call the kept pointer themselves to play a station being heard.
extern "C" void __wrap__ZN3kav22WH_SetScanInfoCallbackEPFvPKvPvtjE(QZ_NS::WHScanInfoFunc fn) {
  if (gSeen.on) gSeen.collector = fn;
  __real__ZN3kav22WH_SetScanInfoCallbackEPFvPKvPvtjE(fn);
}

namespace net_online_test {

using m2test::M2Test;
using m2kit::FriendRecord;
using m2kit::MetTrainer;
using m2kit::RosterFriend;

// Friends made without a record share the same default one, so Fr(5) and Fr(6) differ just by
// trainer id. Tests that look friends up by record have to pass their own.
RosterFriend Fr(u32 trainerId, std::array<u8, 12> record = FriendRecord(3, 1), u8 flags = 0) {
  RosterFriend f;
  f.record = record;
  f.trainerId = trainerId;
  f.flags = flags;
  return f;
}

MetTrainer Met(u32 id, u8 sex = 0) {
  MetTrainer m;
  m.id = id;
  m.sex = sex;
  return m;
}

constexpr HeapID kHeap = 91;
// Made by the one test that gives a heap away to the library. It has to differ from kHeap, because
// that heap is gone at the end of the test.
constexpr HeapID kSubOwner = 92;

class NetOnline : public M2Test {
 protected:
  // The recorder is switched on last, so errors recorded while the heaps and overlays come up are
  // not counted against the test.
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    QJL_HeapCreateChild(1, kHeap, 0x60000);
    QJL_OvlManagerInit(0, 20, 4, 4);
    gSeen = {};
    gSeen.on = true;
  }
  // Recording stops before the base fixture takes the system down, and a forced start result is
  // dropped with it.
  void TearDown() override {
    gSeen = {};
    M2Test::TearDown();
  }
};

// ---------------------------------------------------------------- library start and heaps

TEST_F(NetOnline, LibraryStartsOnTheSubstituteAndGivesItsHeapBack) {
  // Free size is compared before and after, so a block the start left in the heap would show as a
  // difference.
  const u32 before = QJL_HeapGetFreeSize(kHeap);
  EXPECT_EQ(XNCRapCommon_StartLibrary(kHeap), 0);
  EXPECT_EQ(QJL_HeapGetFreeSize(kHeap), before);
  // A second start finds no record left behind.
  EXPECT_EQ(XNCRapCommon_StartLibrary(kHeap), 0);
  EXPECT_TRUE(gSeen.reasons.empty());
}

// A start that answers 3 shows the library's notice: its message on the
// window's cells, the upper screen lit and the lower one white, until A is
// pressed after every key was let go; then both screens are dark-cleared.
TEST_F(NetOnline, TheLibrarysNoticeHoldsItsMessageUntilAKeyIsPressedAnew) {
  m2test::KitTextRenderer();
  QJL_HIDInit(0, 0);
  // The key is down before the notice opens. A notice that took a held key for a press would close
  // on its first frame and fail the count of 7 below.
  m2test::HoldKeys(KEY_A);  // still held from the menu
  gSeen.startResult = 3;
  struct Frame {
    u32 letters;
    u16 cell;
    s32 main, sub;
  };
  std::vector<Frame> frames;
  m2test::gErrScreenOnWait = [&frames] {
    // A 16-colour tile takes 32 bytes, so 32 * 32 skips tiles 0 to 31 and lands on tile 32, the
    // first of the window's 60.
    const u8 *tiles = (const u8 *)G2_GetBG1CharPtr() + 32 * 32;
    u32 letters = 0;
    // Each byte holds two pixels, one per nibble, and counts once if either has colour 4, the
    // letters' colour. The sum is therefore a number of bytes with ink, not of pixels.
    for (u32 i = 0; i < 30 * 2 * 32; i++) letters += (tiles[i] & 0xF) == 4 || (tiles[i] >> 4) == 4;
    // Screen cells are 32 to a row, so 4 * 32 + 1 is row 4, column 1. It is expected to read 32:
    // tile 32 with palette 0 and no flip, the same tile the ink count starts at.
    frames.push_back({letters, ((const u16 *)G2_GetBG1ScrPtr())[4 * 32 + 1], GX_GetMasterBrightness(),
                      GXS_GetMasterBrightness()});
  };
  m2test::gErrScreenPressIn = 5;
  const s32 result = XNCRapCommon_StartLibrary(kHeap);
  // The hook holds a reference to the local frames, so it has to go before the test can return.
  // Both hooks are reset ahead of the ASSERT below, which leaves the function when it fails.
  m2test::gErrScreenOnWait = nullptr;
  m2test::gErrScreenPressIn = -1;
  EXPECT_EQ(result, 3);
  // The first frame's wait lets A go, the sixth presses it and the frame
  // after reads it.
  ASSERT_EQ(frames.size(), 7u);
  for (const Frame &f : frames) {
    // More than 8 bytes of ink shows that text was drawn, without tying the test to the glyphs of
    // one message.
    EXPECT_GT(f.letters, 8u);
    EXPECT_EQ(f.cell, 32);
    EXPECT_EQ(f.main, 0);
    // Master brightness runs from -16, black, to 16, white, with 0 as the normal picture.
    EXPECT_EQ(f.sub, 16);
  }
  EXPECT_EQ(GX_GetMasterBrightness(), 0);
  EXPECT_EQ(GXS_GetMasterBrightness(), 0);
  EXPECT_EQ(((const u16 *)G2_GetBG1ScrPtr())[4 * 32 + 1], 0) << "the screen is cleared";
  u16 colour;
  // The first palette entry is the backdrop colour, seen where no layer draws. 0x7FFF sets all 15
  // colour bits, which is white.
  std::memcpy(&colour, s_HW_BG_PLTT, 2);
  EXPECT_EQ(colour, 0x7FFF);
}

TEST_F(NetOnline, RequestsAboveTheMinimumOfTheSubTypeGoToTheSubHeap) {
  const u32 before = QJL_HeapGetFreeSize(kHeap);
  XNCRapCommon_Create(kHeap, 0x8000);
  // Type 7 is routed to a 0x4000 byte sub-heap with a minimum of 64. The bound is exclusive: 64
  // bytes stay in the main heap and 65 go to the sub-heap, while type 3 stays in the main heap at
  // 65 as well.
  XNCRapCommon_SetSubHeapEx(7, 0x4000, 64, kHeap);
  struct Case {
    s32 type;
    u32 size;
    bool sub;
  };
  const Case cases[] = {{7, 64, false}, {7, 65, true}, {3, 65, false}, {7, 1000, true}};
  std::vector<void *> blocks;
  for (const Case &c : cases) {
    void *b = XNCRapCommon_Alloc(c.type, c.size, 32);
    ASSERT_NE(b, nullptr);
    // The group id stored with the block tells which heap served it, so the test need not compare
    // address ranges.
    EXPECT_EQ(QVS_FndGetGroupIDForMBlockExpHeap(b) == XNCRAP_SUB_GROUP, c.sub) << c.type << " " << c.size;
    EXPECT_EQ((uintptr_t)b % 32, 0u);
    blocks.push_back(b);
  }
  // Type and size are passed as 0 although the blocks were allocated with others. The release has
  // to find the right heap from the block itself, and the empty error list below shows that it
  // did.
  for (void *b : blocks) XNCRapCommon_Free(0, b, 0);
  // A null block is accepted and records no error.
  XNCRapCommon_Free(0, nullptr, 0);
  XNCRapCommon_EndSubHeap();  // nothing outstanding: gone at once
  EXPECT_TRUE(gSeen.reasons.empty());
  XNCRapCommon_Delete();
  EXPECT_EQ(QJL_HeapGetFreeSize(kHeap), before);
}

TEST_F(NetOnline, EndingTheSubHeapWithBlocksOutKeepsItUntilDelete) {
  QJL_HeapCreateChild(1, kSubOwner, 0x8000);
  XNCRapCommon_Create(kHeap, 0x8000);
  XNCRapCommon_SetSubHeap(7, 0x4000, kSubOwner);
  // Hands the owner heap over as well, so that it is deleted together with the sub-heap. Without
  // this call the test would have to delete kSubOwner itself.
  XNCRapCommon_SetSubHeapOwner(kSubOwner);
  void *b = XNCRapCommon_Alloc(7, 100, 32);
  ASSERT_NE(b, nullptr);
  // One block is still out, so the end is recorded as an error and the sub-heap stays in place
  // instead of being pulled from under its user.
  XNCRapCommon_EndSubHeap();
  EXPECT_EQ(gSeen.reasons, std::vector<s32>{XNCRAP_ERROR_ALLOC});
  // The block is still the sub-heap's: its release records nothing.
  std::memset(b, 0xAB, 100);
  // The size is still 1 afterwards: the single error comes from ending the sub-heap early, not
  // from this release.
  XNCRapCommon_Free(7, b, 100);
  EXPECT_EQ(gSeen.reasons.size(), 1u);
  XNCRapCommon_Delete();
  // The owner heap went with the sub-heap.
  EXPECT_EQ(QJL_HeapGetBase(kSubOwner), nullptr);
}

TEST_F(NetOnline, ABlockFreedAfterItsSubHeapIsRecordedNotFreed) {
  XNCRapCommon_Create(kHeap, 0x8000);
  XNCRapCommon_SetSubHeap(7, 0x4000, kHeap);
  void *sub = XNCRapCommon_Alloc(7, 100, 32);
  // A block of another type lives in the main heap and outlasts the sub-heap. Its normal release
  // at the end shows that the refused one did not disturb the main heap.
  void *main = XNCRapCommon_Alloc(3, 100, 32);
  ASSERT_NE(sub, nullptr);
  XNCRapCommon_Free(7, sub, 100);
  // The sub-heap's one block is already back, so it goes at once and records nothing. After this
  // the pointer in sub refers to a heap that is gone.
  XNCRapCommon_EndSubHeap();
  ASSERT_TRUE(gSeen.reasons.empty());
  // The library hands the sub-heap's block back once more.
  XNCRapCommon_Free(7, sub, 100);
  EXPECT_EQ(gSeen.reasons, std::vector<s32>{XNCRAP_ERROR_ALLOC});
  XNCRapCommon_Free(3, main, 100);
  XNCRapCommon_Delete();
}

TEST_F(NetOnline, AFailedLibraryAllocationIsRecordedAndReturnsNull) {
  // The heap is made with 0x2000 bytes, so the request for 0x4000 cannot fit whatever else is in
  // it.
  XNCRapCommon_Create(kHeap, 0x2000);
  testing::internal::CaptureStderr();
  EXPECT_EQ(XNCRapCommon_Alloc(3, 0x4000, 32), nullptr);
  // Fetching the text also ends the capture, so this has to come after the failing call and run
  // once for each capture.
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("online library's heap"), std::string::npos);
  EXPECT_EQ(gSeen.reasons, std::vector<s32>{XNCRAP_ERROR_ALLOC});
  XNCRapCommon_Delete();
}

TEST_F(NetOnline, WithoutANetworkTheErrorCheckHasNothingToDo) {
  EXPECT_EQ(XNCRapCommon_CheckError(FALSE, TRUE), XNCRAP_ERR_NONE);
  EXPECT_EQ(XNCRapCommon_CheckError(TRUE, FALSE), XNCRAP_ERR_NONE);
}

// ---------------------------------------------------------------- friend roster

TEST_F(NetOnline, ANewFriendListHoldsFreshUserDataAndNoFriends) {
  // The list is allocated from the given heap and belongs to the caller, who frees it with
  // QJL_HeapFree.
  WifiList *list = populateWifiList(kHeap);
  EXPECT_TRUE(XNC_CheckUserData(WifiList_GetMyUserData(list)));
  EXPECT_FALSE(XNC_CheckDirtyFlag(WifiList_GetMyUserData(list)));
  EXPECT_EQ(WifiList_CountFriends(list), 0u);
  EXPECT_EQ(WifiList_GetFriendSlotCount(list), 0u);
  KibletFriendList met;
  std::memset(&met, 0xFF, sizeof met);
  // The memory was filled with 0xFF, so the zero counts below come from the initialisation and not
  // from memory that happened to be clear.
  KibletFriendList_Init(&met);
  EXPECT_EQ(KibletFriendList_CountPlayers(&met), 0u);
  EXPECT_EQ(KibletFriendList_GetTradeCount(&met), 0u);
  QJL_HeapFree(list);
}

// Copies sizeof(WifiList) bytes without checking the length, so the block must be at least that
// long. The result is a plain value, which lets tests take a copy and compare it byte for byte.
WifiList FromBlock(const std::vector<u8> &bytes) {
  WifiList l;
  std::memcpy(&l, bytes.data(), sizeof l);
  return l;
}

TEST_F(NetOnline, TalliesOfACraftedSaveAreReadAndAddedWithinTheirLimit) {
  RosterFriend a = Fr(5), b = Fr(6);
  // 60000 is past the limit of 9999, as a damaged save might hold, and 9998 is one below it, so
  // both the reading and the adding meet the limit.
  a.won = 60000, a.lost = 9998, a.trades = 3;
  b.won = 5000, b.lost = 1, b.trades = 9999;
  WifiList l = FromBlock(m2kit::WifiListBlock({a, b}));
  EXPECT_EQ(WifiList_GetFriendParam(&l, 0, WIFILIST_WON), 9999u);
  // Adds 1 win, 5 losses and 2 trades to slot 0. Wins stay at 9999, losses would be 9998 + 5 =
  // 10003 and stop at 9999, and trades become 3 + 2 = 5.
  WifiList_AddFriendRecord(&l, 0, 1, 5, 2);
  EXPECT_EQ(WifiList_GetFriendParam(&l, 0, WIFILIST_WON), 9999u);
  EXPECT_EQ(WifiList_GetFriendParam(&l, 0, WIFILIST_LOST), 9999u);
  EXPECT_EQ(WifiList_GetFriendParam(&l, 0, WIFILIST_TRADES), 5u);
  EXPECT_GE(WifiList_GetFriendParam(&l, 0, WIFILIST_YEAR), 2000u);
  // The tallies cannot be written directly; other numbers read 0.
  WifiList_SetFriendParam(&l, 1, WIFILIST_TRADES, 1);
  EXPECT_EQ(WifiList_GetFriendParam(&l, 1, WIFILIST_TRADES), 9999u);
  EXPECT_EQ(WifiList_GetFriendParam(&l, 1, 10), 0u);
  WifiList_SetFriendParam(&l, 1, WIFILIST_GENDER, 0xFF);
  EXPECT_EQ(WifiList_GetFriendParam(&l, 1, WIFILIST_GENDER), 3u);
  // The first slot is the source and the second the target. Slot 0's 5 trades and slot 1's 9999
  // would make 10004 and stop at 9999, and slot 1's trainer id is cleared.
  WifiList_MergeFriendRecord(&l, 1, 0);
  EXPECT_EQ(WifiList_GetFriendParam(&l, 0, WIFILIST_TRADES), 9999u);
  EXPECT_EQ(WifiList_GetFriendParam(&l, 1, WIFILIST_TRAINER_ID), 0u);
  EXPECT_TRUE(WifiList_IsFriendValid(&l, 1));  // the record stays
  // Slots past the list change nothing.
  const WifiList before = l;
  // Valid slots are 0 to 31. Each of these three calls names one past the end, the merge as its
  // target, and the byte comparison shows that none of them wrote anywhere in the list.
  WifiList_AddFriendRecord(&l, 32, 1, 1, 1);
  WifiList_MergeFriendRecord(&l, 0, 32);
  WifiList_SetFriendParam(&l, 40, WIFILIST_TRAINER_ID, 1);
  EXPECT_EQ(std::memcmp(&l, &before, sizeof l), 0);
}

TEST_F(NetOnline, RemovingSlot31OnlyClearsItAndSlot32ChangesNothing) {
  std::vector<RosterFriend> all(32);
  // Slot i holds trainer id i + 1, so a reading after a removal tells which friend moved where.
  for (u32 i = 0; i < 32; i++) all[i] = Fr(i + 1, FriendRecord(3, 100 + i));
  WifiList l = FromBlock(m2kit::WifiListBlock(all));
  const WifiList before = l;
  WifiList_RemoveFriend(&l, 32);
  EXPECT_EQ(std::memcmp(&l, &before, sizeof l), 0);
  WifiList_RemoveFriend(&l, 31);
  EXPECT_EQ(WifiList_CountFriends(&l), 31u);
  // Friend records are 12 bytes each, so this covers all that precedes slot 31's record and shows
  // that the removal of the last slot moved no earlier record.
  EXPECT_EQ(std::memcmp(&l, &before, offsetof(WifiList, friends) + 31 * 12), 0);
  EXPECT_EQ(WifiList_GetFriendParam(&l, 30, WIFILIST_TRAINER_ID), 31u);
  // Removing a slot before the end moves the later ones down: slot 0 now reads id 2, formerly in
  // slot 1. Slots in use go from 32 to 31 with the first removal and to 30 with this one.
  WifiList_RemoveFriend(&l, 0);
  EXPECT_EQ(WifiList_GetFriendParam(&l, 0, WIFILIST_TRAINER_ID), 2u);
  EXPECT_EQ(WifiList_GetFriendSlotCount(&l), 30u);
}

TEST_F(NetOnline, CompactingClosesTheGapsInOrder) {
  std::vector<RosterFriend> f(8);
  for (u32 i : {1u, 4u, 7u}) f[i] = Fr(i, FriendRecord(3, 100 + i));
  for (u32 i : {0u, 2u, 3u, 5u, 6u}) f[i].record = FriendRecord(0, 0);
  WifiList l = FromBlock(m2kit::WifiListBlock(f));
  // The slot count reaches to the last used slot and includes gaps: three friends at 1, 4 and 7
  // give 8. After compacting it equals the number of friends.
  EXPECT_EQ(WifiList_GetFriendSlotCount(&l), 8u);
  WifiList_CompactFriends(&l);
  EXPECT_EQ(WifiList_GetFriendSlotCount(&l), 3u);
  const u32 ids[] = {1, 4, 7};
  for (u32 i = 0; i < 3; i++) EXPECT_EQ(WifiList_GetFriendParam(&l, i, WIFILIST_TRAINER_ID), ids[i]);
  EXPECT_FALSE(WifiList_IsFriendValid(&l, 7));
}

TEST_F(NetOnline, FriendKeysAreLookedUpOnlyWithinTheCountOfFriends) {
  WifiList *fresh = populateWifiList(kHeap);
  // A friend key is made from a profile number and the game code, so the test's keys must use the
  // code of the same user data that goes into the list.
  const u32 game = ((StubUserData *)WifiList_GetMyUserData(fresh))->gameCode;
  std::vector<u8> user(64);
  std::memcpy(user.data(), WifiList_GetMyUserData(fresh), 64);
  // The user data was copied out first, as the pointer into the list is no longer valid after
  // this.
  QJL_HeapFree(fresh);
  // Friends at 0 and 2, a gap at 1: the count is 2, so slot 2 is not searched.
  std::vector<RosterFriend> f(3);
  f[0].record = FriendRecord(3, 500);
  f[1].record = FriendRecord(0, 0);
  f[2].record = FriendRecord(3, 700);
  WifiList l = FromBlock(m2kit::WifiListBlock(f, user));
  s32 slot = 99;
  EXPECT_EQ(WifiList_FindFriendKey(&l, StubXnc_MakeFriendKey(500, game), &slot), 0u);
  EXPECT_EQ(slot, 0);
  // 2 means the key is sound but was not found, and slot then names the free slot 1. A match
  // answers 0 with the friend's slot, and a key that fails its check answers 3.
  EXPECT_EQ(WifiList_FindFriendKey(&l, StubXnc_MakeFriendKey(700, game), &slot), 2u);
  EXPECT_EQ(slot, 1);
  EXPECT_EQ(WifiList_FindFriendKey(&l, StubXnc_MakeFriendKey(700, game) ^ (1ull << 32), &slot), 3u);  // its check is wrong
}

TEST_F(NetOnline, FindingAFriendIgnoresTheName) {
  RosterFriend a = Fr(77, FriendRecord(3, 1), 1), b = Fr(77, FriendRecord(3, 2), 1);
  a.name = {1, 2, 0xFFFF};
  b.name = {3, 4, 0xFFFF};
  // Slot 0 has the same ids but no record.
  WifiList l = FromBlock(m2kit::WifiListBlock({Fr(77, FriendRecord(0, 0), 1), a, b}));
  const u16 other[] = {9, 9, 0xFFFF};
  u32 slot = 99;
  // Slots 1 and 2 both fit id 77, and the lower one wins. The name given matches neither of them,
  // and slot 0 is passed over for having no record.
  EXPECT_TRUE(WifiList_FindFriend(&l, other, 77, 1, &slot));
  EXPECT_EQ(slot, 1u);
  // The trainer id alone is not enough: with 0 in place of 1 none of the three slots fits.
  EXPECT_FALSE(WifiList_FindFriend(&l, other, 77, 0, &slot));
}

TEST_F(NetOnline, TheDeviceListKeepsTheLast100TrainersNewestFirst) {
  std::vector<MetTrainer> met;
  for (u32 i = 0; i < 100; i++) met.push_back(Met(1000 + i));
  std::vector<u8> block = m2kit::KibletListBlock(met, 200000);  // a count no machine writes
  KibletFriendList l;
  std::memcpy(&l, block.data(), sizeof l);
  EXPECT_EQ(KibletFriendList_CountPlayers(&l), 100u);
  // The stored 200000 is cut to 99999 when read, and adding one more leaves it there.
  EXPECT_EQ(KibletFriendList_GetTradeCount(&l), 99999u);
  KibletFriendList_IncrementTradeCount(&l);
  EXPECT_EQ(KibletFriendList_GetTradeCount(&l), 99999u);
  // A trainer already listed gets the new appearance and keeps its place.
  PlayerInfo p{};
  p.id = 1050;
  p.version = 23;
  p.unionView = 9;
  KibletFriendList_AddPlayer(&l, &p);
  // The list was filled with ids 1000 + i, so 1050 sits at index 50 before and after the update.
  EXPECT_EQ(KibletFriendList_FindPlayer(&l, 1050), 50);
  EXPECT_EQ(KibletFriendList_GetPlayer(&l, 50)->unionView, 9);
  // The 101st drops the oldest.
  p.id = 5;
  KibletFriendList_AddPlayer(&l, &p);
  EXPECT_EQ(KibletFriendList_GetPlayerId(&l, 0), 5u);
  // The new trainer goes in at index 0 and the others move back by one, so index 99 holds the
  // former index 98, id 1098, and 1099 falls off the end.
  EXPECT_EQ(KibletFriendList_GetPlayerId(&l, 99), 1098u);
  EXPECT_FALSE(KibletFriendList_HasPlayer(&l, 1099));
  EXPECT_EQ(KibletFriendList_GetPlayerId(&l, 100), 5u);  // past the list: entry 0
  EXPECT_EQ(KibletFriendList_GetPlayer(&l, 100), nullptr);
  // Trainer id 0 is never added.
  p.id = 0;
  KibletFriendList_AddPlayer(&l, &p);
  EXPECT_EQ(KibletFriendList_GetPlayerId(&l, 0), 5u);
}

TEST_F(NetOnline, CountingTrainersStopsAtTheFirstUnusedEntry) {
  std::vector<MetTrainer> met(5);
  for (u32 i = 0; i < 5; i++) met[i] = Met(i + 1);
  // A version of 0 marks the entry unused even though its id 3 is still there. Counting stops at
  // it and gives 2, but the search goes on past it: id 3 is not found and id 4 is, at index 3.
  met[2].version = 0;
  KibletFriendList l;
  const std::vector<u8> block = m2kit::KibletListBlock(met, 0);
  std::memcpy(&l, block.data(), sizeof l);
  EXPECT_EQ(KibletFriendList_CountPlayers(&l), 2u);
  EXPECT_EQ(KibletFriendList_FindPlayer(&l, 3), -1);
  EXPECT_EQ(KibletFriendList_FindPlayer(&l, 4), 3);
}

class RosterGame : public M2Test {
 protected:
  // The backup system comes before the save control, and the save control before the game data.
  // TearDown frees the last two in the opposite order.
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    QJL_OvlManagerInit(0, 20, 4, 4);
    mainBackupSystemInit(0, nullptr, nullptr);
    save_ = SaveControl_Create(0);
    gd_ = GameData_Create(0);
  }
  void TearDown() override {
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  SaveControl *save_ = nullptr;
  GameData *gd_ = nullptr;
};

TEST_F(RosterGame, AddingFriendsFillsFreeSlotsAndUpdatesKnownOnes) {
  WifiList *list = GameData_GetWifiList(gd_);
  const u32 game = ((StubUserData *)WifiList_GetMyUserData(list))->gameCode;
  PlayerInfo p{};
  const u16 name[] = {0x41, 0x42, QJL_StrBufGetTerminator()};
  std::memcpy(p.name, name, sizeof name);
  p.id = 321, p.profileId = 900, p.sex = 1, p.unionView = 4, p.version = 23;
  // An empty record is refused. The answer is true just when a new slot was filled, so false
  // covers a refusal, an update of a known friend and a full list alike.
  EXPECT_FALSE(WifiList_AddFriend(gd_, &p, FriendRecord(0, 0).data(), 0));
  // A friend key first: a new slot with the player's name and ids.
  const auto key = FriendRecord(2, StubXnc_MakeFriendKey(900, game));
  EXPECT_TRUE(WifiList_AddFriend(gd_, &p, key.data(), 0));
  EXPECT_EQ(WifiList_CountFriends(list), 1u);
  EXPECT_EQ(WifiList_GetFriendName(list, 0)[1], 0x42);
  EXPECT_EQ(WifiList_GetFriendParam(list, 0, WIFILIST_TRAINER_ID), 321u);
  EXPECT_EQ(WifiList_GetFriendParam(list, 0, WIFILIST_GENDER), 1u);
  // The same record again only refreshes the appearance.
  p.unionView = 7;
  EXPECT_FALSE(WifiList_AddFriend(gd_, &p, key.data(), 0));
  EXPECT_EQ(WifiList_GetFriendParam(list, 0, WIFILIST_APPEARANCE), 7u);
  // The same person registered since: the record is replaced, the name kept.
  p.name[0] = 0x50;
  const auto registered = FriendRecord(3, 900);
  // The stored key was made from profile 900 and the new record names profile 900 directly, so
  // both are taken for one person and no second slot is used.
  EXPECT_FALSE(WifiList_AddFriend(gd_, &p, registered.data(), 0));
  EXPECT_EQ(std::memcmp(WifiList_GetFriendData(list, 0), registered.data(), 12), 0);
  EXPECT_EQ(WifiList_GetFriendName(list, 0)[0], 0x41);
  EXPECT_EQ(WifiList_CountFriends(list), 1u);
  // The list goes to save block 30.
  GameData_SaveBackup(gd_);
  // The save block is a separate copy that follows the live list when the game data is backed up,
  // which is why GameData_SaveBackup comes first.
  EXPECT_EQ(std::memcmp(SaveControl_GetWifiList(save_), list, sizeof *list), 0);
  // With every slot taken a new friend finds no room.
  for (u32 i = 1; i < 32; i++) ASSERT_TRUE(WifiList_AddFriend(gd_, &p, FriendRecord(3, 1000 + i).data(), 0));
  EXPECT_FALSE(WifiList_AddFriend(gd_, &p, FriendRecord(3, 5000).data(), 0));
  EXPECT_EQ(WifiList_CountFriends(list), 32u);
}

// ---------------------------------------------------------------- access-point helper

class AccessPoints : public NetOnline {
 protected:
  // The base set-up clears gSeen, so it has to run before anything installs a collector; the other
  // way round the recorded pointer would be lost.
  void SetUp() override {
    NetOnline::SetUp();
    setupDownloadPlayConfig(kHeap);
    downloadPlayConfigForWifi();
  }
  // ASSERT_NE needs a function returning void, and on failure it leaves just this helper, not the
  // test that called it.
  static void Hear(const std::vector<u8> &desc) {
    ASSERT_NE(gSeen.collector, nullptr);
    gSeen.collector(desc.data(), nullptr, 0, 0);
  }
  // The length of 8 is given outright, so the name is taken as bytes and needs no terminator.
  static std::string Spot() { return std::string((const char *)m2kit::kKitHotSpot, 8); }
};

TEST_F(AccessPoints, StationsAreClassifiedUpToTheCapacity) {
  WihXncWork *w = WihXnc_Create(2, kHeap);
  struct Case {
    std::vector<std::vector<u8>> heard;
    u32 bits;
  };
  const Case cases[] = {
      {{m2kit::StationDesc("cafe", false)}, WIHXNC_OPEN},
      {{m2kit::StationDesc("home", true)}, WIHXNC_LOCKED},
      {{m2kit::StationDesc(Spot(), false)}, WIHXNC_HOT_SPOT},
      // Locked, the hot spot's name is only a locked station.
      {{m2kit::StationDesc(Spot(), true)}, WIHXNC_LOCKED},
      // A name one byte longer is not the hot spot.
      {{m2kit::StationDesc(Spot() + "x", false)}, WIHXNC_OPEN},
      {{m2kit::StationDesc("", false)}, 0},
      // A length past the name's field reads only the field.
      {{m2kit::StationDesc("long", true, 500)}, WIHXNC_LOCKED},
      // The third station of a cycle is not kept.
      {{m2kit::StationDesc("a", false), m2kit::StationDesc("b", false), m2kit::StationDesc("c", true)}, WIHXNC_OPEN},
  };
  for (const Case &c : cases) {
    // Stations stay known for their hold, so each case gets a new helper; otherwise the bits of
    // one case would show in the next.
    WihXnc_Destroy(w);
    w = WihXnc_Create(2, kHeap);
    for (const auto &d : c.heard) Hear(d);
    // The running bit is set as long as a helper exists, next to the bits of the stations. After
    // the final destroy the status is 0.
    EXPECT_EQ(WihXnc_GetStatus(nullptr), c.bits | WIHXNC_RUNNING) << c.heard.size();
  }
  WihXnc_Destroy(w);
  EXPECT_EQ(WihXnc_GetStatus(nullptr), 0u);
}

TEST_F(AccessPoints, AStationKeepsItsBitForItsHoldWhileTheTimersRun) {
  WihXncWork *w = WihXnc_Create(4, kHeap);
  Hear(m2kit::StationDesc(Spot(), false));
  ASSERT_EQ(WihXnc_GetStatus(nullptr), WIHXNC_HOT_SPOT | WIHXNC_RUNNING);
  WihXnc_Pause();
  // 1000 ticks are well past the 600 of the hold, so the bit could not survive them if paused
  // timers still ran.
  for (int i = 0; i < 1000; i++) WihXnc_TickTimers();
  EXPECT_EQ(WihXnc_GetStatus(nullptr), WIHXNC_HOT_SPOT | WIHXNC_RUNNING);
  WihXnc_Resume();
  // The hold is 600 ticks: the station is still there after 599 and gone with the next one.
  for (int i = 0; i < 599; i++) WihXnc_TickTimers();
  EXPECT_EQ(WihXnc_GetStatus(nullptr), WIHXNC_HOT_SPOT | WIHXNC_RUNNING);
  WihXnc_TickTimers();
  EXPECT_EQ(WihXnc_GetStatus(nullptr), WIHXNC_RUNNING);
  WihXnc_Destroy(w);
}

// The game's save steps hold the helper's timers while the save runs, and
// let them run again when it has ended.
class AccessPointsWhileSaving : public M2Test {
 protected:
  // Repeats the heap, overlay and recorder steps of NetOnline, since a real save needs the
  // creature data and the game data as well.
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    QJL_HeapCreateChild(1, kHeap, 0x60000);
    QJL_OvlManagerInit(0, 20, 4, 4);
    gSeen = {};
    gSeen.on = true;
    setupDownloadPlayConfig(kHeap);
    downloadPlayConfigForWifi();
    mainBackupSystemInit(0, nullptr, nullptr);
    SaveControl_Create(0);
    gd_ = GameData_Create(0);
  }
  void TearDown() override {
    GameData_Free(gd_);
    SaveControl_Free();
    gSeen = {};
    M2Test::TearDown();
  }
  GameData *gd_ = nullptr;
};

TEST_F(AccessPointsWhileSaving, TheTimersStandStillWhileTheGameSaves) {
  WihXncWork *w = WihXnc_Create(4, kHeap);
  const auto spot = m2kit::StationDesc(std::string((const char *)m2kit::kKitHotSpot, 8), false);
  ASSERT_NE(gSeen.collector, nullptr);
  gSeen.collector(spot.data(), nullptr, 0, 0);
  ASSERT_EQ(WihXnc_GetStatus(nullptr), WIHXNC_HOT_SPOT | WIHXNC_RUNNING);
  // The timers are held from the start of the save: the 1000 ticks below come before its first
  // update step.
  GameData_StartSave(gd_);
  for (int i = 0; i < 1000; i++) WihXnc_TickTimers();
  EXPECT_EQ(WihXnc_GetStatus(nullptr), WIHXNC_HOT_SPOT | WIHXNC_RUNNING) << "held while saving";
  u32 r = SAVE_STEP_CONTINUE;
  // Runs the save through its steps until it answers something other than these two in-progress
  // results. The bound of 10000 turns a save that does not end into a failed ASSERT instead of a
  // hang.
  for (int n = 0; n < 10000 && (r == SAVE_STEP_CONTINUE || r == SAVE_STEP_HEAD_WRITTEN); n++) r = GameData_UpdateSave(gd_);
  ASSERT_EQ(r, SAVE_STEP_DONE);
  // The full hold of 600 is still left, so neither the ticks during the save nor its steps used up
  // any of it.
  for (int i = 0; i < 599; i++) WihXnc_TickTimers();
  EXPECT_EQ(WihXnc_GetStatus(nullptr), WIHXNC_HOT_SPOT | WIHXNC_RUNNING);
  WihXnc_TickTimers();
  EXPECT_EQ(WihXnc_GetStatus(nullptr), WIHXNC_RUNNING) << "running down again after the save";
  WihXnc_Destroy(w);
}

TEST_F(AccessPoints, TheLinkLevelChangesOncePerHoldAndDropsWhenNothingIsHeard) {
  WihXncWork *w = WihXnc_Create(4, kHeap);
  // The level is set first, then a station is heard, and the status reading takes both in. Without
  // that last call the new level would not be picked up.
  auto cycle = [](u16 level) {
    WihXnc_SetBestLinkLevel(level);
    Hear(m2kit::StationDesc("cafe", false));
    WihXnc_GetStatus(nullptr);
  };
  WihXnc_SetBestLinkLevel(4);  // above the scale: not a level
  // The first level is taken at once. Had the 4 above been accepted, its hold would have kept the
  // 2 from showing here.
  cycle(2);
  EXPECT_EQ(WihXnc_GetLinkLevel(), 2u);
  // No timer is ticked in this loop, so the hold is used up by the cycles themselves: 399 of them
  // still read 2, and the 400th brings the 3.
  for (int i = 0; i < 399; i++) {
    cycle(3);
    ASSERT_EQ(WihXnc_GetLinkLevel(), 2u) << i;
  }
  cycle(3);
  EXPECT_EQ(WihXnc_GetLinkLevel(), 3u);
  // With no station heard, 400 ticks and one more status reading take the level from 3 straight to
  // 0.
  for (int i = 0; i < 400; i++) WihXnc_TickTimers();
  WihXnc_GetStatus(nullptr);
  EXPECT_EQ(WihXnc_GetLinkLevel(), 0u);
  WihXnc_Destroy(w);
}

// ---------------------------------------------------------------- beacon status

class BeaconStatusTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    QJL_HeapCreateChild(1, kHeap, 0x8000);
  }
};

TEST_F(BeaconStatusTest, ANewStatusHasNoPassPowerAndAShortGreeting) {
  BeaconStatus *s = BeaconStatus_Create(kHeap, kHeap);
  EXPECT_EQ(s->givenPassPower, BEACON_PASS_POWER_NONE);
  EXPECT_EQ(BeaconStatus_GetLogTop(s), 0u);
  EXPECT_LE(QJL_StrBufGetCharCount(BeaconStatus_GetGreeting(s)), 8u);
  // The info table lies at the very start of the status, so both have the same address. A field
  // put in front of it would break this.
  EXPECT_EQ((void *)BeaconStatus_GetInfoTable(s), (void *)s);
  *BeaconStatus_GetGreetingChanged(s) = 1;
  // The accessor gives a pointer to the field itself, so the write through it shows up here.
  EXPECT_EQ(s->greetingChanged, 1u);
  BeaconStatus_Free(s);
}

// The pending records are a queue without repeats, served oldest first.
TEST_F(BeaconStatusTest, RecordsQueueOncePerKindAndPopInOrder) {
  BeaconStatus *s = BeaconStatus_Create(kHeap, kHeap);
  // Popping an empty queue must leave the count at 0 rather than wrap it below zero.
  BeaconStatus_PopRecord(s);
  EXPECT_EQ(BeaconStatus_GetRecord(s), 0u);
  EXPECT_EQ(s->recordCount, 0u);
  // The repeats of 5 and 3 are dropped while the first ones still wait, which leaves 3, 5, 1 in
  // order of arrival.
  for (u32 k : {3u, 5u, 1u, 5u, 3u}) BeaconStatus_AddRecord(s, k);
  ASSERT_EQ(s->recordCount, 3u);
  const u8 queued[8] = {3, 5, 1, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(s->records, queued, 8), 0);
  BeaconStatus_PopRecord(s);
  const u8 popped[8] = {5, 1, 0, 0, 0, 0, 0, 0};
  // The rest moves down by one and the freed place is zeroed, so no stale kind stays behind the
  // end.
  EXPECT_EQ(std::memcmp(s->records, popped, 8), 0);
  EXPECT_EQ(BeaconStatus_GetRecord(s), 5u);
  BeaconStatus_PopRecord(s);
  BeaconStatus_PopRecord(s);
  // 0 stands for an empty queue, so it cannot serve as a kind of record.
  EXPECT_EQ(BeaconStatus_GetRecord(s), 0u);
  BeaconStatus_PopRecord(s);
  EXPECT_EQ(s->recordCount, 0u);
  // Re-adding a served kind queues it again.
  BeaconStatus_AddRecord(s, 3);
  EXPECT_EQ(BeaconStatus_GetRecord(s), 3u);
  BeaconStatus_Free(s);
}

TEST_F(BeaconStatusTest, AGivenPassPowerKeepsTheLastGiverUntilCleared) {
  BeaconStatus *s = BeaconStatus_Create(kHeap, kHeap);
  QJL_StrBuf *first = QJL_StrBufCreate(16, kHeap), *second = QJL_StrBufCreate(16, kHeap);
  QJL_StrBuf *out = QJL_StrBufCreate(16, kHeap);
  const u16 a[] = {0x21, 0x22, QJL_StrBufGetTerminator()}, b[] = {0x31, QJL_StrBufGetTerminator()};
  QJL_StrBufLoadString(first, a);
  QJL_StrBufLoadString(second, b);
  // The output starts with text in it, so the length of 0 below shows that the call empties it
  // when there is no giver.
  QJL_StrBufLoadString(out, a);
  EXPECT_EQ(BeaconStatus_GetGivenPassPower(s, out), BEACON_PASS_POWER_NONE);
  EXPECT_EQ(QJL_StrBufGetCharCount(out), 0u);
  BeaconStatus_SetGivenPassPower(s, 12, first);
  BeaconStatus_SetGivenPassPower(s, 7, second);
  // The second giver replaces the first in both power and name: 7 and not 12, with the text of
  // second.
  EXPECT_EQ(BeaconStatus_GetGivenPassPower(s, out), 7u);
  EXPECT_TRUE(QJL_StrBufCmp(out, second));
  BeaconStatus_ClearGivenPassPower(s);
  QJL_StrBufLoadString(out, a);
  EXPECT_EQ(BeaconStatus_GetGivenPassPower(s, out), BEACON_PASS_POWER_NONE);
  EXPECT_EQ(QJL_StrBufGetCharCount(out), 0u);
  for (QJL_StrBuf *x : {first, second, out}) QJL_StrBufFree(x);
  BeaconStatus_Free(s);
}

TEST_F(NetOnline, AVideoCallBeaconInvitesOnlyTheAddressesItNames) {
  u8 own[6];
  OS_GetMacAddress(own);
  std::array<u8, 6> me, other = {9, 9, 9, 9, 9, 9};
  std::memcpy(me.data(), own, 6);
  MetTrainer sender = Met(4242, 1);
  sender.name = {0x20, 0x21, 0xFFFF};
  // The roster entry carries the sender's trainer id 4242 and the same 1, so whether a case is an
  // invitation rests on the addresses and on having a list at all.
  WifiList l = FromBlock(m2kit::WifiListBlock({Fr(4242, FriendRecord(3, 8), 1)}));
  struct Case {
    std::vector<std::array<u8, 6>> invites;
    WifiList *list;
    BOOL invited;
  };
  // The own address is found in third place as well as alone. With three foreign addresses, or
  // with no roster to check the sender against, the answer is FALSE.
  const Case cases[] = {{{other, other, me}, &l, TRUE},
                        {{me}, &l, TRUE},
                        {{other, other, other}, &l, FALSE},
                        {{me}, nullptr, FALSE}};
  for (const Case &c : cases) {
    std::vector<u8> b = m2kit::VideoCallBeacon(sender, c.invites);
    EXPECT_EQ(CvrdBeacon_IsFriendInvite(b.data(), c.list, own), c.invited) << c.invites.size();
  }
  // A sender the roster does not know is no friend's invitation.
  std::vector<u8> stranger = m2kit::VideoCallBeacon(Met(1, 1), {me});
  EXPECT_FALSE(CvrdBeacon_IsFriendInvite(stranger.data(), &l, own));
  std::vector<u8> b = m2kit::VideoCallBeacon(sender, {});
  // The beacon names no invited address, yet the sender's name and trainer id can still be read
  // from it.
  EXPECT_EQ(CvrdBeacon_GetPlayerName(b.data())[1], 0x21);
  EXPECT_EQ(CvrdBeacon_GetTrainerID(b.data()), 4242u);
}

} // namespace net_online_test
