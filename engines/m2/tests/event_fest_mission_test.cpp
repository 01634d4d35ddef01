// The festival mission's field events on the running field: a hosted start
// counts and gives medals but starts nothing, a joined start takes the
// player into the mission and starts its clock, and a mission whose hub is
// switched off ends through the field's check with the disconnect event.
#include <algorithm>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "kit_field_process.h"
#include "sound_system_fixture.h"
#include "m2/event_fest_mission.h"
#include "hid_frames.h"
#include "m2/bag_save.h"
#include "m2/bitmap.h"
#include "m2/cl_act.h"
#include "m2/bmpwin.h"
#include "m2/fest_records.h"
#include "m2/field_fest_mission.h"
#include "m2/fmission.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/pass_power.h"
#include "m2/main.h"
#include "m2/wipe.h"
#include "m2/field_event_check.h"
#include "m2/snd.h"
#include "m2/text_rnd.h"
#include "m2/field_subscreen.h"
#include "m2/medal_box.h"
#include "m2/rtc_cache.h"
#include "m2/save_control.h"

namespace event_fest_mission_test {

using namespace QZ_NS;

// The result process's work, caught on its way through the process's step.
FMissionAppWork *gApp = nullptr;
int CatchingMain(QJL_Proc *proc, int *seq, void *param, void *work) {
  gApp = (FMissionAppWork *)work;
  return FMissionApp_Main(proc, seq, param, work);
}

std::vector<u8> Pixels(const FMissionAppWork *w, u32 window) {
  const QJL_Bitmap *b = BmpWin_GetBitmap(w->windows[window].window);
  return std::vector<u8>(b->pixels, b->pixels + QJL_BitmapCalcPixelDataSize(b));
}

u64 Put(u64 word, u32 first, u32 width, u64 v) {
  u64 mask = ((1ull << width) - 1) << first;
  return (word & ~mask) | (v << first & mask);
}

class FestMissionEvents : public m2test::KitFieldProcess {
 protected:
  void SetUp() override {
    KitFieldProcess::SetUp();
    m2test::StartSoundLibrary();  // the music the events wait for
    sRTCCache.date = {10, 5, 20, 0};  // the mission clock reads it
    sRTCCache.time = {12, 0, 0};
    if (!std::filesystem::exists("a/2/8/9")) UseKitArchive("a/2/8/9");
    gd_ = GSYS_GetGameData(&sys_);
    fest_ = GSYS_GetLinkFestival(&sys_);
    records_ = FestRecords_GetFromSave(GameData_GetSaveControl(gd_));
    medals_ = SaveControl_GetMedalBox(GameData_GetSaveControl(gd_));
  }
  void TearDown() override {
    m2test::EndSoundLibrary();
    KitFieldProcess::TearDown();
  }
  FestMissionStartParam Param(u32 join) {
    FestMissionStartParam p{};
    ClearFesMissionCfg(&p.config);
    p.config.mission = Put(Put(0, 0, 7, 3), 49, 14, 100);
    p.config.second = Put(0, 42, 12, 300);
    p.config.instance = 77;
    p.join = join;
    return p;
  }
  // Frames of the game system until the event has ended; false past the cap.
  bool RunLong(GameEvent *event, int cap = 3000) {
    GSYS_SetNowEvent(&sys_, event);
    for (int n = 0; n < cap; n++) {
      if (!GSYS_CheckNowEvent(&sys_)) return true;
      GSYS_Update(&sys_);
      QJL_SndUpdate();  // the sound layer's frame, as the main loop runs it
    }
    ADD_FAILURE() << "the event still runs at step " << GSYS_GetNowEvent(&sys_)->seq;
    return false;
  }
  bool Medal(u32 n) { return MedalBox_GetMedalStatus(medals_, n) != 0; }

  GameData *gd_ = nullptr;
  LinkFestival *fest_ = nullptr;
  FestRecords *records_ = nullptr;
  MedalBox *medals_ = nullptr;
};

TEST_F(FestMissionEvents, AHostedStartCountsAndGivesMedalsButStartsNothing) {
  ASSERT_NE(Enter(), nullptr);
  records_->hosted = 9;
  FestMissionStartParam p = Param(0);
  ASSERT_TRUE(RunLong(EventFestMissionStart_Create(&sys_, &p)));
  EXPECT_EQ(FestRecords_GetHosted(records_), 10u);
  EXPECT_TRUE(Medal(225));
  EXPECT_FALSE(Medal(226));
  EXPECT_FALSE(Medal(227));
  // The host's mission is set by the hub before this event: nothing here.
  EXPECT_EQ(LinkFestival_GetState(fest_), (u32)FEST_STATE_IDLE);
  EXPECT_FALSE(isFesMissionAvailable(GetFestMissionCfg(fest_)));
  EXPECT_EQ(fest_->log.count, 1u);  // the player, as host
  EXPECT_EQ(fest_->log.entries[0].kind, 1);
}

TEST_F(FestMissionEvents, AJoinedStartTakesThePlayerInAndStartsTheClock) {
  ASSERT_NE(Enter(), nullptr);
  FestMissionStartParam p = Param(1);
  ASSERT_TRUE(RunLong(EventFestMissionStart_Create(&sys_, &p)));
  EXPECT_EQ(FestRecords_GetJoined(records_), 1u);
  EXPECT_TRUE(Medal(227));
  EXPECT_FALSE(Medal(228));
  EXPECT_EQ(LinkFestival_GetState(fest_), (u32)FEST_STATE_TIMER);
  const FestMissionConfig *c = GetFestMissionCfg(fest_);
  EXPECT_EQ(c->instance, 77u);
  EXPECT_NE(s64{c->start}, -1);
  EXPECT_EQ(fest_->log.entries[fest_->log.count - 1].kind, 2);
  Field *field = GSYS_GetField(&sys_);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(FieldSubscreen_GetScreenID(Field_GetSubscreen(field)), 10u);
}

// A refused offer waits for a key on its message, then is remembered as
// declined so that it is not offered again.
TEST_F(FestMissionEvents, ARefusalIsShownAndTheMissionDeclined) {
  ASSERT_NE(Enter(), nullptr);
  FestMissionRefusalParam r{};
  r.config = Param(1).config;
  r.reason = 3;
  ASSERT_FALSE(LinkFestival_HasRecord(fest_, &r.config));
  GSYS_SetNowEvent(&sys_, EventFestMissionMessage_Create(&sys_, &r));
  for (int n = 0; n < 60; n++) GSYS_Update(&sys_);
  EXPECT_TRUE(GSYS_CheckNowEvent(&sys_)) << "the message waits for a key";
  int n = 0;
  for (; n < 300 && GSYS_CheckNowEvent(&sys_); n++) {
    m2test::HoldKeys(n % 2 == 0 ? (u32)KEY_B : 0u);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
  }
  m2test::HoldKeys(0);
  ASSERT_LT(n, 300);
  EXPECT_TRUE(LinkFestival_HasRecord(fest_, &r.config));
}

TEST_F(FestMissionEvents, TheHubSwitchedOffEndsTheMissionThroughTheDisconnectEvent) {
  ASSERT_NE(Enter(), nullptr);
  FestMissionStartParam p = Param(1);
  ASSERT_TRUE(RunLong(EventFestMissionStart_Create(&sys_, &p)));
  ASSERT_TRUE(isFesMissionAvailable(GetFestMissionCfg(fest_)));
  GSYS_SetHaloxOn(&sys_, FALSE);
  GameEvent *event = CheckRotadaMissionEvent(&sys_, GSYS_GetField(&sys_));
  ASSERT_NE(event, nullptr);
  ASSERT_TRUE(RunLong(event));
  EXPECT_FALSE(isFesMissionAvailable(GetFestMissionCfg(fest_)));
  EXPECT_EQ(LinkFestival_GetState(fest_), (u32)FEST_STATE_IDLE);
  Field *field = GSYS_GetField(&sys_);
  ASSERT_NE(field, nullptr);
  // The hub's screen, which with the hub off is the no-hub screen.
  FieldSubscreen *sub = Field_GetSubscreen(field);
  EXPECT_EQ(FieldSubscreen_GetScreenID(sub), FieldSubscreen_GetIDForChange(sub, 0));
  EXPECT_NE(FieldSubscreen_GetScreenID(sub), 10u);
  EXPECT_EQ(CheckRotadaMissionEvent(&sys_, field), nullptr);
}

}  // namespace event_fest_mission_test

namespace event_fest_mission_test {

// A joined mission reaching its target ends through the field's check: the
// mission-over event opens the result, which scores it once, puts the
// reward into the bag and closes on A; the field returns without a mission.
TEST_F(FestMissionEvents, AMissionAtItsTargetEndsThroughTheResultScreen) {
  ASSERT_NE(Enter(), nullptr);
  GSYS_SetHaloxOn(&sys_, TRUE);
  FestMissionStartParam p = Param(1);
  p.config.mission = Put(Put(Put(Put(p.config.mission, 49, 14, 20), 63, 1, 1), 32, 10, 50), 42, 7, 3);
  p.config.mission = Put(p.config.mission, 31, 1, 1);  // made by a Morvane 2 game
  ASSERT_TRUE(RunLong(EventFestMissionStart_Create(&sys_, &p)));
  GetFestMissionCfg(fest_)->score = 30;
  GameEvent *over = CheckRotadaMissionEvent(&sys_, GSYS_GetField(&sys_));
  ASSERT_NE(over, nullptr);
  BagSaveData *bag = GameData_GetBag(gd_);
  const u32 held = BagSave_GetItemCountByID(bag, 50);
  GSYS_SetNowEvent(&sys_, over);
  int n = 0;
  for (; n < 6000 && GSYS_CheckNowEvent(&sys_); n++) {
    m2test::HoldKeys(n % 8 == 0 ? (u32)KEY_A : 0u);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_WipeMain();  // as the main loop runs it, with the V-blank tasks
    QJL_VBlankUpdate();
    QJL_SndUpdate();
  }
  m2test::HoldKeys(0);
  ASSERT_LT(n, 6000);
  EXPECT_EQ(FestRecords_GetCompleted(records_), 1u);
  EXPECT_EQ(FestRecords_GetMissionCount(records_, 3), 30u);
  EXPECT_EQ(FestRecords_GetMissionLevel(records_, 3), 1u);
  EXPECT_EQ(BagSave_GetItemCountByID(bag, 50), held + 3);  // no bonus kind
  // 30 points from level 0: 5 + 10 + 15 paid.
  EXPECT_EQ(PassPowerLevel_GetMorvane(GameData_GetMyPassPowerLevels(gd_)), 3u);
  EXPECT_EQ(FestRecords_GetLevelPoints(records_, 1), 0u);
  EXPECT_FALSE(isFesMissionAvailable(GetFestMissionCfg(fest_)));
  EXPECT_EQ(CheckRotadaMissionEvent(&sys_, GSYS_GetField(&sys_)), nullptr);
}

// The result screen's windows stand as the kit lists them; its first
// message prints into the message window, the key cursor moves there while
// a key is awaited, and a key starts the next message streaming.
TEST_F(FestMissionEvents, TheResultScreenPrintsItsMessagesUnderAMovingCursor) {
  for (const char *a : {"a/0/0/2", "a/0/2/3", "a/0/0/5"})  // texts, font, window frames
    if (!std::filesystem::exists(a)) UseKitArchive(a);
  QJL_TextRndInit(0);  // as the game's start makes it
  ASSERT_NE(Enter(), nullptr);
  GSYS_SetHaloxOn(&sys_, TRUE);
  FestMissionStartParam p = Param(1);
  p.config.mission = Put(Put(Put(Put(p.config.mission, 49, 14, 20), 63, 1, 1), 32, 10, 50), 42, 7, 3);
  ASSERT_TRUE(RunLong(EventFestMissionStart_Create(&sys_, &p)));
  GetFestMissionCfg(fest_)->score = 30;
  GameEvent *over = CheckRotadaMissionEvent(&sys_, GSYS_GetField(&sys_));
  ASSERT_NE(over, nullptr);
  const PROC_FUNCTIONS real = FMISSION_APP_PROC_FUNCTIONS;
  FMISSION_APP_PROC_FUNCTIONS.main = CatchingMain;
  gApp = nullptr;
  GSYS_SetNowEvent(&sys_, over);
  auto frame = [&](u32 keys) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_WipeMain();
    QJL_VBlankUpdate();
    QJL_SndUpdate();
  };
  int n = 0;
  while (n++ < 3000 && GSYS_CheckNowEvent(&sys_) && !(gApp && gApp->state == FMISSION_STATE_KEY)) frame(0);
  ASSERT_NE(gApp, nullptr);
  ASSERT_EQ(gApp->state, (u32)FMISSION_STATE_KEY);
  for (u32 i = 0; i < 22; i++) EXPECT_NE(gApp->windows[i].window, nullptr) << i;
  EXPECT_EQ(BmpWin_GetBGIndex(gApp->windows[FMISSION_MESSAGE_WINDOW].window), 5);

  // the first message is printed: more than the window's background
  const std::vector<u8> first = Pixels(gApp, FMISSION_MESSAGE_WINDOW);
  const std::vector<u8> blank(first.size(), 0xFF);
  EXPECT_NE(first, blank);
  // the cursor bounces while the key is awaited
  std::vector<std::vector<u8>> seen;
  for (int i = 0; i < 40; i++) {
    frame(0);
    const std::vector<u8> now = Pixels(gApp, FMISSION_MESSAGE_WINDOW);
    if (std::find(seen.begin(), seen.end(), now) == seen.end()) seen.push_back(now);
  }
  EXPECT_GE(seen.size(), 2u);
  EXPECT_EQ(gApp->state, (u32)FMISSION_STATE_KEY);

  // a key: the next message streams into the window, letter by letter
  frame(KEY_A);
  frame(0);
  EXPECT_EQ(gApp->state, (u32)FMISSION_STATE_BUSY);
  ASSERT_NE(gApp->stream, nullptr);
  EXPECT_GT(QJL_StrBufGetCharCount(gApp->streamText), 0u);
  std::vector<std::vector<u8>> streamed;
  for (int i = 0; i < 20 && FMissionAppDraw_UpdateMessage(gApp); i++) {
    streamed.push_back(Pixels(gApp, FMISSION_MESSAGE_WINDOW));
    frame(0);
  }
  EXPECT_GE(streamed.size(), 2u);
  if (streamed.size() >= 2) {
    EXPECT_NE(streamed.front(), streamed.back());
  }

  for (; n < 6000 && GSYS_CheckNowEvent(&sys_); n++) frame(n % 8 == 0 ? (u32)KEY_A : 0u);
  m2test::HoldKeys(0);
  FMISSION_APP_PROC_FUNCTIONS = real;
  gApp = nullptr;
  ASSERT_LT(n, 6000);
}

// The mission view, opened from the field during a joined mission, prints
// its labels into the kit's windows, shows its return icon and closes on B.
TEST_F(FestMissionEvents, TheMissionViewPrintsItsLabelsAndClosesOnB) {
  for (const char *a : {"a/0/0/2", "a/0/2/3", "a/0/0/5", "a/0/8/2"})  // and the touch bar's sprites
    if (!std::filesystem::exists(a)) UseKitArchive(a);
  QJL_TextRndInit(0);
  ASSERT_NE(Enter(), nullptr);
  GSYS_SetHaloxOn(&sys_, TRUE);
  FestMissionStartParam p = Param(1);
  ASSERT_TRUE(RunLong(EventFestMissionStart_Create(&sys_, &p)));
  const PROC_FUNCTIONS real = FMISSION_APP_PROC_FUNCTIONS;
  FMISSION_APP_PROC_FUNCTIONS.main = CatchingMain;
  gApp = nullptr;
  u32 mode = FMISSION_MODE_MISSION;
  GSYS_SetNowEvent(&sys_, EventFestival_Create(&sys_, &mode));
  auto frame = [&](u32 keys) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_WipeMain();
    QJL_VBlankUpdate();
    QJL_SndUpdate();
  };
  int n = 0;
  while (n++ < 3000 && GSYS_CheckNowEvent(&sys_) && !(gApp && gApp->state == FMISSION_STATE_RUN)) frame(0);
  ASSERT_NE(gApp, nullptr);
  for (int i = 0; i < 10; i++) frame(0);
  for (u32 i = 0; i < 19; i++) EXPECT_NE(gApp->windows[i].window, nullptr) << i;
  EXPECT_EQ(gApp->windows[19].window, nullptr) << "the mission view lists 19 windows";
  // the labels (windows 1 and 2) are printed and flushed
  for (u32 win : {1u, 2u}) {
    const std::vector<u8> px = Pixels(gApp, win);
    EXPECT_NE(px, std::vector<u8>(px.size(), 0)) << win;
    EXPECT_FALSE(gApp->windows[win].pending) << win;
  }
  // the return icon stands on the touch bar's sprites
  ASSERT_NE(gApp->returnActors[0], nullptr);
  EXPECT_TRUE(ClActor_IsVisible(gApp->returnActors[0]));
  frame(KEY_B);
  for (; n < 3000 && GSYS_CheckNowEvent(&sys_); n++) frame(0);
  FMISSION_APP_PROC_FUNCTIONS = real;
  gApp = nullptr;
  ASSERT_LT(n, 3000);
}

}  // namespace event_fest_mission_test
