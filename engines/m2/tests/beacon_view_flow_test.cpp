// The beacon view's flow: beacons taken from the queue into the log, the
// passer-by total and line count they change, the cool-down between them,
// the task pool's limit, and requests a busy field drops.
#include <cstring>
#include <string>

#include "hid_frames.h"
#include "m2_test.h"
#include "m2_text.h"
#include "m2/font.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/print_queue.h"
#include "m2/text_rnd.h"
#include "m2/beacon_status.h"
#include "m2/beacon_view_sub.h"
#include "m2/game_beacon.h"
#include "m2/heap.h"
#include "m2/pass_power.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace beacon_view_flow_test {
namespace {

constexpr HeapID kHeap = 95;

class BeaconViewFlow : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    QJL_HeapCreateChild(1, kHeap, 0x40000);
    UseKitArchive("a/0/3/7");
    status_ = BeaconStatus_Create(kHeap, kHeap);
    view_.status = status_;
    view_.log = BeaconStatus_GetInfoTable(status_);
    view_.queue = GameBeaconInfoTable_Alloc(kHeap);
    view_.passPower = PassPowerData_Create(kHeap);
    PassPower_Init();
    view_.giverName = QJL_StrBufCreate(16, kHeap);
    view_.tasks = QJL_TCBExMgrCreate(kHeap, kHeap, 16, 128);
    view_.heap = kHeap;
    view_.firstPassPower = BEACON_PASS_POWER_NONE;
    view_.passPowerToActivate = BEACON_PASS_POWER_NONE;
    view_.ownEdition = 23;
    for (u32 i = 0; i < BEACON_VIEW_PANELS; i++) {
      view_.panels[i].id = (u8)i;
      view_.panels[i].ringIndex = BEACON_VIEW_FREE;
    }
  }
  void TearDown() override {
    QJL_TCBExMgrFree(view_.tasks);
    QJL_StrBufFree(view_.giverName);
    PassPowerData_Free(view_.passPower);
    BeaconStatus_Free(status_);
    M2Test::TearDown();
  }
  static GameBeacon Sender(u32 trainerId, u8 type = 1) {
    GameBeacon b{};
    b.receiverMask = 0xFF;
    b.trainerId = (u16)trainerId;
    b.type = type;
    GameBeacon_SetVersion(&b, 23);
    GameBeacon_SetLanguage(&b, 2);
    return b;
  }
  void Queue(const GameBeacon &b) {
    const u8 time[2] = {0, 0};
    GameBeaconInfoTable_Add(view_.queue, &b, time, FALSE);
  }
  BeaconStatus *status_ = nullptr;
  BeaconView view_{};
};

TEST_F(BeaconViewFlow, NewSendersCountKnownOnesRefreshInvalidOnesAreDropped) {
  const GameBeacon probe = Sender(1);
  ASSERT_FALSE(GameBeacon_IsInvalid(&probe)) << "a kind-1 beacon has no format to fail";
  EXPECT_FALSE(BeaconView_TakeNewBeacon(&view_));

  Queue(Sender(0, 0));  // kind 0: fails the format checks
  EXPECT_FALSE(BeaconView_TakeNewBeacon(&view_));
  EXPECT_EQ(0u, GameBeaconInfoTable_GetCount(view_.log));

  for (u32 id = 1; id <= 5; id++) {
    Queue(Sender(id));
    ASSERT_TRUE(BeaconView_TakeNewBeacon(&view_));
    EXPECT_EQ(1u, view_.newSender);
    EXPECT_EQ(id, view_.count);
    EXPECT_EQ(id < 4 ? id : 4, view_.visible);
    EXPECT_EQ(id, view_.passerbyTotal);
  }
  Queue(Sender(3, 24));
  ASSERT_TRUE(BeaconView_TakeNewBeacon(&view_));
  EXPECT_EQ(0u, view_.newSender);
  EXPECT_EQ(5, view_.count);
  EXPECT_EQ(5u, view_.passerbyTotal);
  EXPECT_EQ(5u, view_.countBefore);
}

TEST_F(BeaconViewFlow, AFullLogOverwritesItsOldestAndKeepsThirty) {
  for (u32 id = 1; id <= 31; id++) {
    Queue(Sender(id));
    ASSERT_TRUE(BeaconView_TakeNewBeacon(&view_));
  }
  EXPECT_EQ(30, view_.count);
  EXPECT_EQ(30u, GameBeaconInfoTable_GetCount(view_.log));
  EXPECT_EQ(31u, view_.passerbyTotal);
  EXPECT_EQ(30u, view_.countBefore);
}

// After a new beacon the next waits out the 90-frame cool-down.
TEST_F(BeaconViewFlow, BeaconsAreTakenNinetyFramesApart) {
  Queue(Sender(1));
  Queue(Sender(2));
  BeaconView_Update(&view_, TRUE);
  EXPECT_EQ(BEACON_SEQ_NEW_BEACON, view_.seq);
  EXPECT_EQ(1, view_.count);
  int frames = 0;
  while (view_.count == 1 && frames < 200) {
    BeaconView_Update(&view_, TRUE);
    frames++;
  }
  EXPECT_EQ(2, view_.count);
  // The cool-down, after the first line's slide-in (8 frames' wait, 8 of moving).
  EXPECT_GE(frames, 90 + 16);
  EXPECT_LE(frames, 96 + 20);
}

TEST_F(BeaconViewFlow, ASeventeenthTaskIsNotStartedAndTheViewGoesOn) {
  testing::internal::CaptureStderr();
  for (u32 i = 0; i < 17; i++) BeaconView_OfferPassPower(&view_, 5, BEACON_OFFER_GIVEN, &view_.pendingTasks);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(16, view_.pendingTasks);
  EXPECT_NE(std::string::npos, err.find("no task slot"));
  // The offers run on; none of them is waiting for a menu that isn't there.
  BeaconView_Update(&view_, TRUE);
  EXPECT_EQ(16, view_.pendingTasks);
}

TEST_F(BeaconViewFlow, ARequestHoldsTheViewAndABusyFieldDropsIt) {
  Queue(Sender(1));
  BeaconView_RequestEvent(&view_, BEACON_REQ_PASS_POWER);
  BeaconView_Update(&view_, TRUE);
  EXPECT_EQ(0, view_.count);  // nothing runs while a request waits
  EXPECT_EQ(nullptr, BeaconView_CheckEvent(&view_, FALSE));
  EXPECT_EQ(BEACON_REQ_PASS_POWER, view_.request);
  BeaconView_Update(&view_, FALSE);
  EXPECT_EQ(BEACON_REQ_NONE, view_.request);
  BeaconView_RequestEvent(&view_, 2);
  EXPECT_EQ(nullptr, BeaconView_CheckEvent(&view_, TRUE));
  BeaconView_ClearEventRequest(&view_);
  BeaconView_Update(&view_, TRUE);
  EXPECT_EQ(1, view_.count);
}

// The offers with the real button menu on layer 0, touched one frame at a time.
class BeaconViewOffers : public BeaconViewFlow {
 protected:
  void SetUp() override {
    BeaconViewFlow::SetUp();
    ASSERT_TRUE(m2test::TaskMenuGraphics());
    font_ = QJL_FontCreate(23, 0, FONT_CACHED, FALSE, 0);
    view_.printQueue = PrintQueue_CreateDefault(0);
    view_.menu = BeaconViewMenu_Create(0, 4, font_, view_.printQueue, 0);
  }
  void TearDown() override {
    BeaconViewMenu_Free(view_.menu);
    PrintQueue_Free(view_.printQueue);
    QJL_FontFree(font_);
    BmpWin_FreeAllocator();
    QJL_BGSysFree();
    BeaconViewFlow::TearDown();
  }
  void Frame(int x = -1, int y = 0, BOOL active = TRUE) {
    m2test::HoldKeys(0);
    m2test::TouchAt(-1, 0);
    QJL_HIDUpdate(GCTX_HIDGetInstance());
    m2test::TouchAt(x, y);
    QJL_HIDUpdate(GCTX_HIDGetInstance());
    PrintQueue_Main(view_.printQueue);
    BeaconView_Update(&view_, active);
  }
  // Frames until the offer's three buttons stand drawn.
  void UntilMenu() {
    for (int i = 0; i < 40 && !(view_.menu->count == 3 && !AppTaskMenuWin_IsUpdatingText(view_.menu->items[2].button));
         i++)
      Frame();
    ASSERT_EQ(3u, view_.menu->count);
  }
  QJL_Font *font_ = nullptr;
};

TEST_F(BeaconViewOffers, NoForgetsTheGivenPowerAndADroppedYesAsksAgain) {
  QJL_StrBuf *name = QJL_StrBufCreate(8, kHeap);
  BeaconStatus_SetGivenPassPower(status_, 5, name);
  view_.seq = BEACON_SEQ_MAIN;
  Frame();
  EXPECT_EQ(BEACON_SEQ_WAIT, view_.seq);
  EXPECT_EQ(1, view_.pendingTasks);
  UntilMenu();
  // Yes (columns 12-19, row 21-23): the activation is asked for.
  Frame(120, 176);
  EXPECT_EQ(BEACON_REQ_ACTIVATE, view_.request);
  EXPECT_EQ(5, view_.passPowerToActivate);
  // The field was busy: the request goes, and the offer asks again.
  Frame(-1, 0, FALSE);
  EXPECT_EQ(BEACON_REQ_NONE, view_.request);
  Frame();
  EXPECT_EQ((u8)BEACON_PASS_POWER_NONE, view_.passPowerToActivate);
  EXPECT_EQ(1, view_.pendingTasks);
  // No: the given power is forgotten and the view goes back to its main sequence.
  for (int i = 0; i < 5; i++) Frame();
  Frame(180, 176);
  for (int i = 0; i < 60 && view_.pendingTasks > 0; i++) Frame();
  EXPECT_EQ(0, view_.pendingTasks);
  EXPECT_EQ((u32)BEACON_PASS_POWER_NONE, BeaconStatus_GetGivenPassPower(status_, name));
  Frame();
  EXPECT_EQ(BEACON_SEQ_MAIN, view_.seq);
  QJL_StrBufFree(name);
}

} // namespace
} // namespace beacon_view_flow_test
