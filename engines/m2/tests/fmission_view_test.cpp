// The mission view's flow: entries taken from the festival's pending log
// into its list, the pass powers it offers from them and from the
// festival's list, the member count, and the requests it turns into events.
#include <cstring>

#include "hid_frames.h"
#include "m2_test.h"
#include "m2/fmission_view.h"
#include "m2/heap.h"
#include "m2/link_festival.h"
#include "m2/pass_power.h"
#include "m2/tcb.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace fmission_view_test {
namespace {

constexpr HeapID kHeap = 94;

FestMissionLogEntry Entry(u8 kind, u16 value, bool own = false) {
  FestMissionLogEntry e;
  FestMissionLogEntry_Clear(&e);
  e.kind = kind;
  e.value = value;
  e.bits = own ? 1 : 0;
  e.name[0] = 'p';
  return e;
}

class MissionView : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    QJL_HeapCreateChild(1, kHeap, 0x40000);
    UseKitArchive("a/0/3/7");
    fest_ = (LinkFestival *)QJL_HeapAlloc(kHeap, sizeof(LinkFestival), TRUE);
    FestMissionLog_Clear(&fest_->log);
    FestMissionLog_Clear(&fest_->viewLog);
    FestMissionPassPowers_Clear(&fest_->passPowers);
    FestMissionConfig_Clear(&fest_->config);
    view_.festival = fest_;
    view_.pending = &fest_->log;
    view_.log = &fest_->viewLog;
    view_.passPowers = &fest_->passPowers;
    view_.passPower = PassPowerData_Create(kHeap);
    PassPower_Init();
    for (FestMissionLogEntry *&e : view_.scratch) e = FMissionLogFV_AllocEntry(kHeap);
    view_.tasks = QJL_TCBExMgrCreate(kHeap, kHeap, 16, 128);
    view_.heap = kHeap;
    view_.firstPassPower = FEST_PASS_NONE;
    view_.passPowerToActivate = FEST_PASS_NONE;
    for (u32 i = 0; i < FMISSION_VIEW_PANELS; i++) {
      view_.panels[i].id = (u8)i;
      view_.panels[i].ringIndex = (u8)FMISSION_VIEW_FREE;
    }
  }
  void TearDown() override {
    QJL_TCBExMgrFree(view_.tasks);
    PassPowerData_Free(view_.passPower);
    M2Test::TearDown();
  }
  void Arrive(const FestMissionLogEntry &e) { FestMissionLog_Add(&fest_->log, &e); }
  // Frames of the active view until it is back in its main sequence.
  void RunUntilMain(int frames = 10) {
    for (int i = 0; i < frames; i++) {
      FMissionView_Update(&view_, TRUE);
      if (view_.seq == FMISSION_SEQ_MAIN && view_.pendingTasks == 0) return;
    }
  }
  void SkipCoolDown() { view_.coolDown = 0; }

  FMissionView view_{};
  LinkFestival *fest_ = nullptr;
};

TEST_F(MissionView, EntriesMoveFromThePendingLogIntoTheListAndThirtyAreKept) {
  EXPECT_FALSE(FMissionView_TakeNewEntry(&view_));
  for (u16 v = 1; v <= 31; v++) {
    // The pending log holds 30: feed it as the festival would.
    Arrive(Entry(3, v));
    ASSERT_TRUE(FMissionView_TakeNewEntry(&view_));
    EXPECT_EQ(v < 3 ? v : 3, view_.visible);
  }
  EXPECT_EQ(30, view_.count);
  EXPECT_EQ(0u, FMissionLogFV_GetCount(&fest_->log));
  FestMissionLogEntry e;
  ASSERT_TRUE(FMissionLogFV_GetEntry(&fest_->viewLog, &e, 0));
  EXPECT_EQ(31, e.value);
  ASSERT_TRUE(FMissionLogFV_GetEntry(&fest_->viewLog, &e, 29));
  EXPECT_EQ(2, e.value);
}

TEST_F(MissionView, OnlyAnotherPlayersPassPowerEntryIsOffered) {
  Arrive(Entry(15, 5, /*own=*/true));
  FMissionView_Update(&view_, TRUE);
  ASSERT_EQ(FMISSION_SEQ_NEW_ENTRY, view_.seq);
  RunUntilMain();
  EXPECT_EQ(0, view_.offering);
  EXPECT_EQ((u16)FEST_PASS_NONE, fest_->passPowers.entries[0].id);

  SkipCoolDown();
  Arrive(Entry(15, 5));
  FMissionView_Update(&view_, TRUE);
  FMissionView_Update(&view_, TRUE);
  FMissionView_Update(&view_, TRUE);
  EXPECT_EQ(1, view_.offering);
  EXPECT_EQ(1, view_.pendingTasks);
  EXPECT_EQ(5, fest_->passPowers.entries[0].id);
  EXPECT_EQ('p', fest_->passPowers.entries[0].name[0]);
}

// Scrolled down, the entry that comes in at the top is an older one; the
// offer follows the entry that arrived, so an old offer is not made again.
TEST_F(MissionView, AScrolledListOffersTheArrivingEntryNotTheOneAtTheTop) {
  for (u16 v = 1; v <= 4; v++) {
    Arrive(Entry(v == 1 ? 15 : 3, v == 1 ? 5 : v));
    FMissionView_TakeNewEntry(&view_);
  }
  view_.top = 4;  // after the next push the top line is entry 1, of kind 15 and offered long ago
  Arrive(Entry(3, 40));
  FMissionView_Update(&view_, TRUE);
  RunUntilMain();
  EXPECT_EQ(0, view_.offering);
  EXPECT_EQ((u16)FEST_PASS_NONE, fest_->passPowers.entries[0].id);
  EXPECT_EQ(4, view_.top);
  // The line added shows the entry at the top position.
  EXPECT_EQ(FMissionLogFV_GetIndex(&fest_->viewLog, 4), view_.addedRing);

  SkipCoolDown();
  Arrive(Entry(15, 9));
  FMissionView_Update(&view_, TRUE);
  for (int i = 0; i < 3; i++) FMissionView_Update(&view_, TRUE);
  EXPECT_EQ(9, fest_->passPowers.entries[0].id);
  EXPECT_EQ(1, view_.offering);
}

TEST_F(MissionView, ListedPassPowersActiveStayInvalidGo) {
  FestMissionPassPower &queued = fest_->passPowers.entries[1];
  queued.id = 9;
  queued.source = 1;
  fest_->passPowers.count = 1;
  PassPower_Activate(9, view_.passPower, 0);
  // Already on: listed still, nothing offered, and it blocks what follows.
  EXPECT_FALSE(FMissionView_CheckPassPower(&view_));
  EXPECT_EQ(1u, fest_->passPowers.count);
  EXPECT_EQ(0, view_.offering);

  queued.id = 47;  // past every pass power
  if (!PassPower_IsIDValid(47)) {
    EXPECT_FALSE(FMissionView_CheckPassPower(&view_));
    EXPECT_EQ(0u, fest_->passPowers.count);
  }
  fest_->passPowers.entries[1].id = 5;
  fest_->passPowers.count = 1;
  EXPECT_TRUE(FMissionView_CheckPassPower(&view_));
  EXPECT_EQ(1, view_.pendingTasks);
  // One offer at a time.
  EXPECT_FALSE(FMissionView_CheckPassPower(&view_));
}

TEST_F(MissionView, TheMemberCountShownNeverFalls) {
  fest_->config.mission = 5;  // a mission runs: the player and the others
  fest_->count = 4;
  EXPECT_TRUE(FMissionView_RefreshMemberCount(&view_));
  EXPECT_EQ(5, view_.shownMembers);
  fest_->count = 2;
  EXPECT_FALSE(FMissionView_RefreshMemberCount(&view_));
  EXPECT_EQ(5, view_.shownMembers);
  // A print of the count still running holds the next one back.
  fest_->count = 7;
  view_.memberPrint = 1;
  EXPECT_FALSE(FMissionView_RefreshMemberCount(&view_));
  view_.memberPrint = 0;
  EXPECT_TRUE(FMissionView_RefreshMemberCount(&view_));
  EXPECT_EQ(8, view_.shownMembers);
}

TEST_F(MissionView, ARequestWaitsForTheEventCheckAndABusyFieldDropsIt) {
  Arrive(Entry(3, 1));
  view_.callFinished = 1;
  FMissionViewSetup_RequestEvent(&view_, FMISSION_REQ_FESTIVAL);
  FMissionView_Update(&view_, TRUE);
  EXPECT_EQ(0u, FMissionLogFV_GetCount(&fest_->viewLog));  // nothing runs while a request waits
  EXPECT_EQ(0, view_.callFinished);
  EXPECT_EQ(nullptr, FMissionView_CheckEvent(&view_, FALSE));
  FMissionView_Update(&view_, FALSE);
  EXPECT_EQ(FMISSION_REQ_NONE, view_.request);
  // Unknown requests make no event.
  FMissionViewSetup_RequestEvent(&view_, 3);
  EXPECT_EQ(nullptr, FMissionView_CheckEvent(&view_, TRUE));
  EXPECT_EQ(nullptr, FMissionView_CheckEvent(nullptr, TRUE));
}

// The kit's squares: pass power (8, 168), greeting (40, 168), quit (72,
// 168), festival (200, 168), up (228, 20), down (228, 140).
TEST_F(MissionView, ButtonsRaiseTheirRequestsUnlessDisabledOrUnableToScroll) {
  QJL_HID *hid = m2test::QuietInput();
  view_.firstPassPower = 5;
  const struct {
    int x, y;
    u8 disabled;  // the button's look before the touch
    u16 request;
    u32 seq;
  } cases[] = {
      {10, 170, 0, FMISSION_REQ_PASS_POWER, FMISSION_SEQ_MAIN},
      {10, 170, 1, FMISSION_REQ_NONE, FMISSION_SEQ_MAIN},
      {63, 191, 0, FMISSION_REQ_GREETING, FMISSION_SEQ_MAIN},
      {210, 180, 0, FMISSION_REQ_FESTIVAL, FMISSION_SEQ_MAIN},
      {230, 25, 0, FMISSION_REQ_NONE, FMISSION_SEQ_MAIN},   // up with top 0
      {230, 145, 0, FMISSION_REQ_NONE, FMISSION_SEQ_MAIN},  // down with nothing below
      {210, 180, 1, FMISSION_REQ_NONE, FMISSION_SEQ_MAIN},
      {64, 192, 0, FMISSION_REQ_NONE, FMISSION_SEQ_MAIN},   // between two squares
  };
  for (const auto &c : cases) {
    FMissionViewSetup_ClearEventRequest(&view_);
    for (u8 &look : view_.buttonLooks) look = c.disabled ? (u8)FMISSION_BUTTON_DISABLED : (u8)FMISSION_BUTTON_NORMAL;
    m2test::TouchAt(-1, 0);
    QJL_HIDUpdate(hid);
    m2test::TouchAt(c.x, c.y);
    QJL_HIDUpdate(hid);
    EXPECT_EQ(c.seq, FMissionView_CheckTouch(&view_)) << c.x << "," << c.y;
    EXPECT_EQ(c.request, view_.request) << c.x << "," << c.y;
  }
  // Quit asks its question as a task; the other buttons go dark meanwhile.
  FMissionViewSetup_ClearEventRequest(&view_);
  for (u8 &look : view_.buttonLooks) look = FMISSION_BUTTON_NORMAL;
  m2test::TouchAt(-1, 0);
  QJL_HIDUpdate(hid);
  m2test::TouchAt(80, 180);
  QJL_HIDUpdate(hid);
  EXPECT_EQ(FMISSION_SEQ_QUIT, FMissionView_CheckTouch(&view_));
  EXPECT_EQ(1, view_.pendingTasks);
  EXPECT_EQ(FMISSION_BUTTON_PRESS, view_.buttonLooks[FMISSION_BUTTON_QUIT]);
  EXPECT_EQ(FMISSION_BUTTON_DISABLED, view_.buttonLooks[FMISSION_BUTTON_FESTIVAL]);
}

// Holding an arrow adds a line a frame until the list's end or the release.
TEST_F(MissionView, HoldingAnArrowScrollsLineByLine) {
  QJL_HID *hid = m2test::QuietInput();
  for (u16 v = 1; v <= 6; v++) {
    Arrive(Entry(3, v));
    FMissionView_TakeNewEntry(&view_);
  }
  auto hold = [&](int x, int y) {
    m2test::TouchAt(x, y);
    QJL_HIDUpdate(hid);
  };
  hold(-1, 0);
  hold(230, 145);
  FMissionView_Update(&view_, TRUE);
  EXPECT_EQ(FMISSION_SEQ_SCROLL, view_.seq);
  EXPECT_EQ(1, view_.top);
  for (int i = 0; i < 5; i++) {
    hold(230, 145);
    FMissionView_Update(&view_, TRUE);
  }
  EXPECT_EQ(3, view_.top);  // six entries, three lines: the end
  EXPECT_EQ(3u, FMissionLogFV_GetTop(&fest_->viewLog));
  EXPECT_EQ(FMISSION_SEQ_MAIN, view_.seq);
  // The bottom line shows the oldest entry.
  bool oldest = false;
  for (const FMissionViewPanel &p : view_.panels)
    oldest |= p.ringIndex == FMissionLogFV_GetIndex(&fest_->viewLog, 5) && p.y == 48 + 40 * 2;
  EXPECT_TRUE(oldest);
  // Up for one frame, then released.
  hold(-1, 0);
  hold(230, 25);
  view_.coolDown = 0;
  FMissionView_Update(&view_, TRUE);
  EXPECT_EQ(2, view_.top);
  hold(-1, 0);
  FMissionView_Update(&view_, TRUE);
  FMissionView_Update(&view_, TRUE);
  EXPECT_EQ(2, view_.top);
  EXPECT_EQ(FMISSION_SEQ_MAIN, view_.seq);
}

} // namespace
} // namespace fmission_view_test
