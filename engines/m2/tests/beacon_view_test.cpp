// The beacon view's list: which touches hit which line, medal and arrow,
// where the bar's knob sits and what a drag picks, the medal digits, and
// the records that passers-by earn, with the mission offer it picks.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>


#include "hid_frames.h"
#include "m2_test.h"
#include "m2_text.h"
#include "m2/app_task_menu.h"
#include "m2/bmpwin.h"
#include "m2/font.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/print_queue.h"
#include "m2/text_rnd.h"
#include "m2/bg_sys.h"
#include "m2/beacon_status.h"
#include "m2/beacon_view_sub.h"
#include "m2/event_work.h"
#include "m2/game_beacon.h"
#include "m2/heap.h"
#include "m2/link_festival.h"
#include "m2/pass_power.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace beacon_view_test {

constexpr HeapID kHeap = 91;

class BeaconViewList : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    QJL_HeapCreateChild(1, kHeap, 0x20000);
    status_ = BeaconStatus_Create(kHeap, kHeap);
    view_.status = status_;
    UseKitArchive("a/0/3/7");
    view_.passPower = PassPowerData_Create(kHeap);
    PassPower_Init();
    view_.giverName = QJL_StrBufCreate(16, kHeap);
    view_.heap = kHeap;
    view_.ownGender = 0;
    view_.ownEdition = 23;
    for (u32 i = 0; i < BEACON_VIEW_PANELS; i++) {
      view_.panels[i].id = (u8)i;
      view_.panels[i].ringIndex = BEACON_VIEW_FREE;
    }
  }
  void TearDown() override {
    QJL_StrBufFree(view_.giverName);
    PassPowerData_Free(view_.passPower);
    BeaconStatus_Free(status_);
    M2Test::TearDown();
  }
  static GameBeacon Sender(u32 trainerId, u32 gender, u32 edition, u32 language = 2) {
    GameBeacon b{};
    b.receiverMask = 0xFF;
    b.trainerId = (u16)trainerId;
    GameBeacon_SetGender(&b, gender);
    GameBeacon_SetVersion(&b, edition);
    GameBeacon_SetLanguage(&b, language);
    return b;
  }
  // A new sender logged, the total counted up, then the check as the view runs it.
  void Arrive(const GameBeacon &b) {
    GameBeaconInfoTable *t = BeaconStatus_GetInfoTable(status_);
    const u32 before = GameBeaconInfoTable_GetCount(t);
    GameBeaconInfoTable_RingAdd(t, &b, 0, nullptr);
    view_.passerbyTotal++;
    BeaconView_CheckRecords(&view_, &b, before);
  }
  std::vector<u32> Pending() {
    return std::vector<u32>(status_->records, status_->records + status_->recordCount);
  }
  BeaconStatus *status_ = nullptr;
  BeaconView view_{};
};

TEST_F(BeaconViewList, TouchesHitLinesMedalsAndOnlyArrowsThatCanScroll) {
  view_.count = 6;
  view_.top = 0;
  struct Case {
    u32 x, y;
    s32 panel, medal;
  } cases[] = {
      {8, 0, 0, -1},      {100, 39, 0, -1},     {100, 41, 1, -1},          {209, 125, 3, 3},
      {210, 60, -1, 1},   {230, 60, -1, -1},    {30, 160, -1, -1},  // the count sprite belongs to no line
      {208, 56, 1, 1},    {224, 56, -1, 1},     {220, 68, -1, -1},  // just outside the circle
  };
  for (const Case &c : cases) {
    EXPECT_EQ(BeaconView_HitTestPanel(&view_, c.x, c.y), c.panel) << c.x << "," << c.y;
    EXPECT_EQ(BeaconView_HitTestMedal(&view_, c.x, c.y), c.medal) << c.x << "," << c.y;
  }
  // A first-edition sender's line shows no medal to touch.
  view_.panels[2].ringIndex = 1;
  view_.panels[2].slot = 2;
  view_.panels[2].favoriteMedal = BEACON_VIEW_NO_MEDAL;
  EXPECT_EQ(BeaconView_HitTestMedal(&view_, 208, 56), -1);
  // Fewer entries than lines: touches below the last line hit nothing.
  view_.count = 2;
  EXPECT_EQ(BeaconView_HitTestPanel(&view_, 100, 100), -1);

  // The kit's arrows: up at y 16-40, down at y 144-168, x 224-255.
  view_.count = 6;
  struct Arrow {
    u32 top;
    s32 up, down;
    u16 upSeq, downSeq;
  } arrows[] = {{0, -1, 0, 16, 17}, {1, 1, 0, 13, 17}, {2, 1, -1, 13, 20}};
  for (const Arrow &a : arrows) {
    view_.top = (u8)a.top;
    EXPECT_EQ(BeaconView_HitTestArrow(&view_, 230, 20), a.up) << a.top;
    EXPECT_EQ(BeaconView_HitTestArrow(&view_, 230, 150), a.down) << a.top;
    BeaconView_UpdateArrows(&view_);
    EXPECT_EQ(view_.upArrowSeq, a.upSeq);
    EXPECT_EQ(view_.downArrowSeq, a.downSeq);
  }
  EXPECT_EQ(BeaconView_HitTestArrow(&view_, 100, 20), -1);
}

TEST_F(BeaconViewList, TheBarFollowsTheTopAndADragPicksIt) {
  // Four entries or fewer keep the knob at the top, also with a stale top.
  for (u32 count : {0u, 4u}) {
    view_.count = (u8)count;
    view_.top = 3;
    BeaconView_UpdateBar(&view_);
    EXPECT_EQ(view_.barY, 44u);
  }
  struct Knob {
    u32 count, top, y;
  } knobs[] = {{5, 0, 44}, {5, 1, 132}, {30, 13, 44 + 88 * 256 * 13 / 26 / 256}, {30, 26, 132}, {30, 28, 132}};
  for (const Knob &k : knobs) {
    view_.count = (u8)k.count;
    view_.top = (u8)k.top;
    BeaconView_UpdateBar(&view_);
    EXPECT_EQ(view_.barY, k.y) << k.count << " " << k.top;
  }
  view_.count = 30;
  view_.top = 0;
  view_.barTarget = 0;
  struct Drag {
    u32 y;
    BOOL changed;
    u32 target, knob;
  } drags[] = {{40, FALSE, 0, 44}, {88, TRUE, 13, 88}, {88, FALSE, 13, 88}, {140, TRUE, 26, 132}, {44, TRUE, 0, 44}};
  for (const Drag &d : drags) {
    EXPECT_EQ(BeaconView_DragBar(&view_, d.y), d.changed) << d.y;
    EXPECT_EQ(view_.barTarget, d.target) << d.y;
    EXPECT_EQ(view_.barY, d.knob) << d.y;
  }
}

TEST_F(BeaconViewList, MedalDigitsAndFirstEditionSenders) {
  BeaconViewPanel p{};
  GameBeacon b = Sender(1, 0, 23);
  b.medalCount = 207;
  b.lastMedal = 5;
  BeaconViewPanel_SetMedals(&p, &b);
  EXPECT_EQ(p.digitFrames[0], 7u);
  EXPECT_EQ(p.digitFrames[1], 0u);
  EXPECT_EQ(p.digitFrames[2], 2u);
  EXPECT_EQ(p.medalCount, 207u);
  EXPECT_EQ(p.favoriteMedal, GameBeacon_GetFavoriteMedal(&b));
  for (u32 edition : {20u, 21u}) {
    GameBeacon old = Sender(2, 0, edition);
    old.medalCount = 50;
    BeaconViewPanel_SetMedals(&p, &old);
    EXPECT_EQ(p.favoriteMedal, BEACON_VIEW_NO_MEDAL);
    EXPECT_EQ(p.medalCount, 0u);
    EXPECT_TRUE(BeaconViewPanel_HasNoMedals(&p));
  }
  BeaconViewPanel q{};
  q.medalCount = 3;
  q.favoriteMedal = 254;
  EXPECT_FALSE(BeaconViewPanel_HasNoMedals(&q));
  q.favoriteMedal = 255;
  EXPECT_TRUE(BeaconViewPanel_HasNoMedals(&q));
}

TEST_F(BeaconViewList, RepdigitsStartAtAHundredAndOne) {
  struct Case {
    u32 n;
    BOOL repdigit;
  } cases[] = {{0, FALSE},    {9, FALSE},   {99, FALSE},   {100, FALSE},  {110, FALSE},    {111, TRUE},
               {222, TRUE},   {999, TRUE},  {1000, FALSE}, {1111, TRUE},  {77777, TRUE},   {77771, FALSE},
               {17777, FALSE}};
  for (const Case &c : cases) EXPECT_EQ(BeaconView_IsRepdigit(c.n), c.repdigit) << c.n;
}

TEST_F(BeaconViewList, TotalsEarnTheHundredsAndRepdigitRecords) {
  struct Case {
    u32 total;
    std::vector<u32> records;
  } cases[] = {{99, {}}, {100, {3}}, {111, {6}}, {200, {3}}, {999, {6}}, {1000, {3}}, {1111, {6}}};
  for (const Case &c : cases) {
    while (BeaconStatus_GetRecord(status_)) BeaconStatus_PopRecord(status_);
    view_.passerbyTotal = c.total - 1;
    Arrive(Sender(c.total, 0, 23));
    EXPECT_EQ(Pending(), c.records) << c.total;
  }
  // Any language but the kit's own is a record of its own, queued first.
  while (BeaconStatus_GetRecord(status_)) BeaconStatus_PopRecord(status_);
  view_.passerbyTotal = 99;
  Arrive(Sender(5000, 0, 23, 1));
  EXPECT_EQ(Pending(), (std::vector<u32>{1, 3}));
  EXPECT_EQ(BeaconView_GetRecordPassPower(&view_), 1u);
  BeaconStatus_PopRecord(status_);
  EXPECT_EQ(BeaconView_GetRecordPassPower(&view_), 9u);
  BeaconStatus_PopRecord(status_);
  EXPECT_EQ(BeaconView_GetRecordPassPower(&view_), (u32)BEACON_PASS_POWER_NONE);
}

// Twenty other-edition and other-gender senders earn their records once;
// the full log earns its own once, and a repeated sender adds nothing.
TEST_F(BeaconViewList, CountsReachingTwentyAndTheFullLogEarnOnce) {
  view_.passerbyTotal = 1;
  for (u32 i = 0; i < 19; i++) Arrive(Sender(10 + i, 1, 22));
  EXPECT_EQ(Pending(), std::vector<u32>{});
  EXPECT_EQ(view_.otherGender, 19u);
  Arrive(Sender(40, 1, 22));
  EXPECT_EQ(Pending(), (std::vector<u32>{2, 5}));
  while (BeaconStatus_GetRecord(status_)) BeaconStatus_PopRecord(status_);
  // Staying at twenty: a repeated sender, then own-kind senders.
  Arrive(Sender(40, 1, 22));
  for (u32 i = 0; i < 8; i++) Arrive(Sender(100 + i, 0, 23));
  EXPECT_EQ(Pending(), std::vector<u32>{});
  EXPECT_EQ(GameBeaconInfoTable_GetCount(BeaconStatus_GetInfoTable(status_)), 28u);
  Arrive(Sender(200, 0, 23));
  EXPECT_EQ(Pending(), std::vector<u32>{});
  Arrive(Sender(201, 0, 23));
  EXPECT_EQ(Pending(), std::vector<u32>{4});
  BeaconStatus_PopRecord(status_);
  Arrive(Sender(202, 0, 23));
  EXPECT_EQ(Pending(), std::vector<u32>{});
}

// Records are offered oldest first; one whose pass power is already on is
// dropped without a dialogue, as is a given one.
TEST_F(BeaconViewList, APassPowerAlreadyOnIsDroppedNotOffered) {
  EXPECT_FALSE(BeaconView_CheckPassPower(&view_));
  BeaconStatus_AddRecord(status_, BEACON_RECORD_HUNDREDS);  // the kit's power 9
  BeaconStatus_AddRecord(status_, BEACON_RECORD_FULL_LOG);  // 13
  PassPower_Activate(9, view_.passPower, 0);
  EXPECT_FALSE(BeaconView_CheckPassPower(&view_));
  EXPECT_EQ(Pending(), std::vector<u32>{4});
  // Offered: the record stays queued until the offer ends.
  EXPECT_TRUE(BeaconView_CheckPassPower(&view_));
  EXPECT_EQ(Pending(), std::vector<u32>{4});

  GameBeacon b = Sender(77, 1, 22);
  const u16 name[] = {0x51, 0x52, QJL_StrBufGetTerminator()};
  std::memcpy(b.name, name, sizeof name);
  b.type = 18;
  GameBeacon_SetPassPower(&b, 5);
  ASSERT_TRUE(BeaconView_TakePassPower(&view_, &b));
  QJL_StrBuf *out = QJL_StrBufCreate(16, kHeap);
  EXPECT_EQ(BeaconStatus_GetGivenPassPower(status_, out), 5u);
  EXPECT_EQ(QJL_StrBufGetStringPtr(out)[0], 0x51u);
  // A given power comes before the records; on already, it is forgotten.
  EXPECT_TRUE(BeaconView_CheckPassPower(&view_));
  PassPower_Activate(5, view_.passPower, 0);
  EXPECT_FALSE(BeaconView_CheckPassPower(&view_));
  EXPECT_EQ(BeaconStatus_GetGivenPassPower(status_, out), (u32)BEACON_PASS_POWER_NONE);
  QJL_StrBufFree(out);
}

TEST_F(BeaconViewList, OnlyAValidInactivePassPowerFromABeaconIsTaken) {
  PassPower_Activate(2, view_.passPower, 0);
  struct Case {
    u16 kind;
    u32 power;
    BOOL taken;
  } cases[] = {{18, 3, TRUE},  {50, 7, TRUE},  {18, 46, FALSE}, {18, 48, FALSE}, {50, 47, FALSE},
               {50, 64, FALSE}, {18, 2, FALSE}, {24, 3, FALSE}};
  for (const Case &c : cases) {
    BeaconStatus_ClearGivenPassPower(status_);
    GameBeacon b = Sender(1, 0, 23);
    b.type = c.kind;
    if (c.kind == 50) {
      b.payload[4] = (u8)c.power;
      b.payload[5] = (u8)(c.power >> 8);
    } else {
      GameBeacon_SetPassPower(&b, c.power);
    }
    EXPECT_EQ(BeaconView_TakePassPower(&view_, &b), c.taken) << c.kind << " " << c.power;
    QJL_StrBuf *out = QJL_StrBufCreate(16, kHeap);
    EXPECT_EQ(BeaconStatus_GetGivenPassPower(status_, out), c.taken ? c.power : (u32)BEACON_PASS_POWER_NONE);
    QJL_StrBufFree(out);
  }
}

TEST_F(BeaconViewList, TheMissionOfferPrefersAFlaggedOneWithTime) {
  LinkFestival *fest = (LinkFestival *)QJL_HeapAlloc(kHeap, sizeof(LinkFestival), TRUE);
  auto config = [](u32 id, bool preferred, u32 seconds, u32 flag) {
    FestMissionConfig c;
    ClearFesMissionCfg(&c);
    c.mission = (c.mission & ~0x7Full) | id | (u64)preferred << 30;
    c.second = (u64)seconds << 42 | (u64)flag << 18;
    return c;
  };
  FestMissionOffers &o = fest->offers;
  o.offers[0].config = config(1, true, 20, 0);   // preferred but nearly over
  o.offers[1].config = config(2, false, 600, 0);
  o.offers[2].config = config(3, true, 600, 0);
  for (u32 i = 0; i < 3; i++) {
    o.offers[i].name[0] = (u16)(0x40 + i);
    o.offers[i].name[1] = QJL_StrBufGetTerminator();
  }
  QJL_StrBuf *name = QJL_StrBufCreate(16, kHeap);
  FestMissionConfig out{};
  o.count = 0;
  EXPECT_FALSE(BeaconView_GetMissionOffer(fest, &out, name));
  // A count past the list's places reads only the list.
  o.count = 200;
  ASSERT_TRUE(BeaconView_GetMissionOffer(fest, &out, name));
  EXPECT_EQ(out.mission & 0x7F, 3u);
  EXPECT_EQ(QJL_StrBufGetStringPtr(name)[0], 0x42u);
  o.count = 2;
  ASSERT_TRUE(BeaconView_GetMissionOffer(fest, &out, name));
  EXPECT_EQ(out.mission & 0x7F, 2u);
  o.count = 1;
  EXPECT_FALSE(BeaconView_GetMissionOffer(fest, &out, name));
  EXPECT_EQ(QJL_StrBufGetCharCount(name), 0u);

  // Refusals: no time, then a missing required flag, which viewing allows.
  std::vector<u8> events(EventWork_GetBlockSize());
  EventWork_Init(events.data());
  view_.eventWork = (EventWork *)events.data();
  const FestMissionConfig late = config(4, false, 10, 0), flagged = config(5, false, 600, 300);
  EXPECT_EQ(BeaconView_CheckMissionRefusal(&view_, &late, TRUE), (u32)MISSION_REFUSAL_NO_TIME_ACCEPTING);
  EXPECT_EQ(BeaconView_CheckMissionRefusal(&view_, &late, FALSE), (u32)MISSION_REFUSAL_NO_TIME_VIEWING);
  EXPECT_EQ(BeaconView_CheckMissionRefusal(&view_, &flagged, TRUE), (u32)MISSION_REFUSAL_NO_FLAG);
  EventWork_FlagSet(view_.eventWork, 300);
  EXPECT_EQ(BeaconView_CheckMissionRefusal(&view_, &flagged, FALSE), (u32)MISSION_REFUSAL_NONE);
  QJL_StrBufFree(name);
  QJL_HeapFree(fest);
}

TEST_F(BeaconViewList, TypeMessagesAndFreePanels) {
  struct Case {
    u32 kind, msg;
  } cases[] = {{0, 22}, {1, 22}, {24, 45}, {59, 80}, {60, 22}, {103, 22}};
  for (const Case &c : cases) {
    GameBeacon b = Sender(1, 0, 23);
    b.type = (u16)c.kind;
    EXPECT_EQ(BeaconView_GetTypeMsgId(&b), c.msg) << c.kind;
  }
  EXPECT_EQ(BeaconView_FindPanel(&view_, BEACON_VIEW_FREE), &view_.panels[0]);
  BeaconViewPanel_Assign(&view_.panels[0], 7, 1);
  BeaconViewPanel_Assign(&view_.panels[1], 8, 2);
  EXPECT_EQ(BeaconView_FindPanel(&view_, 8), &view_.panels[1]);
  EXPECT_EQ(BeaconView_FindPanel(&view_, BEACON_VIEW_FREE), &view_.panels[2]);
  EXPECT_EQ(BeaconView_FindPanel(&view_, 9), nullptr);
}

} // namespace beacon_view_test

namespace beacon_view_test {

// The message layer (6) with one opaque tile at (2, 22) and a clear one
// beside it; at the slid-in offset it shows 64 rows higher.
class BeaconViewMessage : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    QJL_HeapCreateChild(1, kHeap, 0x8000);
    m2test::TextLayer(6);
    u8 tile[32];
    std::memset(tile, 0x11, sizeof tile);
    QJL_BGSysLoadChar(6, tile, 32, 1);
    QJL_BGSysSetScrTile(6, 2, 22, 1);
    hid_ = m2test::QuietInput();
    tasks_ = QJL_TCBExMgrCreate(kHeap, kHeap, 4, 32);
  }
  void TearDown() override {
    QJL_TCBExMgrFree(tasks_);
    BmpWin_FreeAllocator();
    QJL_BGSysFree();
    M2Test::TearDown();
  }
  // One frame of input: a new touch at (x, y), or none when x is negative.
  void Frame(int x = -1, int y = 0) {
    m2test::TouchAt(x, y);
    QJL_HIDUpdate(hid_);
  }
  QJL_HID *hid_ = nullptr;
  QJL_TCBExMgr *tasks_ = nullptr;
};

TEST_F(BeaconViewMessage, TheWaitEndsOnTheNinetyFirstCallOrATouchOnTheText) {
  u8 timer = 90;
  Frame();
  u32 calls = 1;
  while (!BeaconView_WaitTimerOrTouch(&timer, 6) && calls < 200) calls++;
  EXPECT_EQ(calls, 91u);

  // Touches on the clear tile, off the layer's text, then on the text.
  struct Touch {
    int x, y;
    BOOL over;
  } touches[] = {{28, 116, FALSE}, {20, 60, FALSE}, {20, 116, TRUE}};
  timer = 90;
  for (const Touch &t : touches) {
    Frame();
    BeaconView_WaitTimerOrTouch(&timer, 6);
    Frame(t.x, t.y);
    EXPECT_EQ(BeaconView_WaitTimerOrTouch(&timer, 6), t.over) << t.x << "," << t.y;
  }
  EXPECT_EQ(timer, 0u);
}

TEST_F(BeaconViewMessage, ASlideMovesSixteenRowsAFrameAndCountsItself) {
  s32 counter = 0;
  BeaconView_StartBGSlide(tasks_, 6, FALSE, &counter);
  EXPECT_EQ(counter, 1);
  std::vector<s32> offsets;
  for (u32 i = 0; i < 5; i++) {
    QJL_TCBExMgrUpdate(tasks_);
    offsets.push_back(QJL_BGSysGetBGOffsetY(6));
  }
  EXPECT_EQ(offsets, (std::vector<s32>{16, 32, 48, 64, 64}));
  EXPECT_EQ(counter, 0);
  offsets.clear();
  BeaconView_StartBGSlide(tasks_, 6, TRUE, &counter);
  for (u32 i = 0; i < 4; i++) {
    QJL_TCBExMgrUpdate(tasks_);
    offsets.push_back(QJL_BGSysGetBGOffsetY(6));
  }
  EXPECT_EQ(offsets, (std::vector<s32>{48, 32, 16, 0}));
  EXPECT_EQ(counter, 1);
  QJL_TCBExMgrUpdate(tasks_);
  EXPECT_EQ(counter, 0);
}

} // namespace beacon_view_test

namespace beacon_view_test {

// The offer's three buttons on layer 0 (the text layer of the case), the
// kit's layouts, and touches one frame each.
class BeaconViewButtons : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    SystemInit();
    QJLAppInit();
    ASSERT_TRUE(m2test::TaskMenuGraphics());
    font_ = QJL_FontCreate(23, 0, FONT_CACHED, FALSE, 0);
    queue_ = PrintQueue_CreateDefault(0);
    menu_ = BeaconViewMenu_Create(0, 4, font_, queue_, 0);
    m2test::gSounds.clear();
  }
  void TearDown() override {
    BeaconViewMenu_Free(menu_);
    PrintQueue_Free(queue_);
    QJL_FontFree(font_);
    BmpWin_FreeAllocator();
    QJL_BGSysFree();
    M2Test::TearDown();
  }
  // One frame: the finger lifted, then down at (x, y) when x is not negative.
  s32 Step(int x = -1, int y = 0) {
    m2test::HoldKeys(0);
    m2test::TouchAt(-1, 0);
    QJL_HIDUpdate(GCTX_HIDGetInstance());
    m2test::TouchAt(x, y);
    QJL_HIDUpdate(GCTX_HIDGetInstance());
    PrintQueue_Main(queue_);
    return BeaconViewMenu_Update(menu_);
  }
  QJL_Font *font_ = nullptr;
  PrintQueue *queue_ = nullptr;
  BeaconViewMenu *menu_ = nullptr;
};

TEST_F(BeaconViewButtons, TheOfferMenuAnswersTouchesAndFlashesOnlyTheLastAtOnce) {
  BeaconViewMenu_Open(menu_, 9);  // past the table: nothing opens
  EXPECT_EQ(menu_->count, 0u);
  BeaconViewMenu_Open(menu_, 0);
  ASSERT_EQ(menu_->count, 3u);
  for (u32 i = 0; i < 3; i++) {
    ASSERT_NE(BeaconViewMenu_GetButton(menu_, i), nullptr);
    EXPECT_EQ(BeaconViewMenu_GetButton(menu_, i)->window->posX, 4 + 8 * i);
    EXPECT_EQ(BeaconViewMenu_GetButton(menu_, i)->window->posY, 21u);
  }
  EXPECT_EQ(BeaconViewMenu_GetButton(menu_, 3), nullptr);
  for (u32 i = 0; i < 10 && Step() == -1 && AppTaskMenuWin_IsUpdatingText(menu_->items[2].button); i++) {
  }
  // Details (column 4-11), then no (column 20-27), at row 21-23.
  EXPECT_EQ(Step(60, 176), 0);
  EXPECT_FALSE(AppTaskMenuWin_IsFlashing(BeaconViewMenu_GetButton(menu_, 0)));
  EXPECT_EQ(Step(100, 100), -1);
  EXPECT_EQ(Step(180, 176), 2);
  EXPECT_TRUE(AppTaskMenuWin_IsFlashing(BeaconViewMenu_GetButton(menu_, 2)));
  EXPECT_EQ(m2test::gSounds, (std::vector<u16>{1356, 1356}));
  u32 frames = 1;
  while (!BeaconViewMenu_WaitFlash(menu_, 2) && frames < 100) frames++;
  EXPECT_LT(frames, 100u);
  for (u32 i = 0; i < 3; i++) EXPECT_EQ(menu_->items[i].button, nullptr);
  BeaconViewMenu_Close(menu_);
  EXPECT_EQ(menu_->count, 0u);
  EXPECT_EQ(menu_->layout, 0u);

  // The quit menu: one button at column 24, itself the cancel position.
  BeaconViewMenu_Open(menu_, 1);
  ASSERT_EQ(menu_->count, 1u);
  EXPECT_EQ(BeaconViewMenu_GetButton(menu_, 0)->window->posX, 24u);
  for (u32 i = 0; i < 10 && AppTaskMenuWin_IsUpdatingText(menu_->items[0].button); i++) Step();
  EXPECT_EQ(Step(200, 180), 0);
  EXPECT_TRUE(AppTaskMenuWin_IsFlashing(BeaconViewMenu_GetButton(menu_, 0)));
  BeaconViewMenu_Close(menu_);
}

} // namespace beacon_view_test
