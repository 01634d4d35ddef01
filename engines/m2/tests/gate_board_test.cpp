// The gates' news board through the real field: the kit's gate zones
// (375-378) opened by the field process, the board's loop and restore,
// and the view-board script run by the script machine.
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <filesystem>
#include <vector>

#include "gym_zone_fixture.h"
#include "rtc/rtc.h"
#include "zone_weather_fake.h"

#include "m2/elboard.h"
#include "m2/event_work.h"
#include "m2/field_camera.h"
#include "m2/field_exp_obj.h"
#include "m2/fieldmap.h"
#include "m2/font.h"
#include "m2/g3d_object.h"
#include "m2/game_data.h"
#include "m2/gimmick_gate.h"
#include "m2/gimmick_state.h"
#include "m2/heap.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/arc.h"
#include "romfix/romfix.h"

namespace gate_board_test {

using namespace QZ_NS;

constexpr u32 kGate = 375, kGateB = 376, kNoRecord = 377, kBoardOff = 378;
constexpr u32 kFlags = 2500;

class GateBoard : public m2test::GymZone {
 protected:
  void SetUp() override {
    GymZone::SetUp();
    for (const char *a : {"a/0/0/2", "a/0/2/3", "a/1/7/2", "a/1/6/4", "a/1/7/1"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    // The boot's text renderer, which the board's texts are drawn with.
    QJL_TextRndInitColorIndexLUT();
    QJL_TextRndInit(0);
  }
  void TearDown() override {
    m2test::FixZoneWeather(0xFFFF, 0);
    GymZone::TearDown();
    if (savedClock_) setenv("QZPORT_BENCH_CLOCK", savedClock_->c_str(), 1);
    else unsetenv("QZPORT_BENCH_CLOCK");
  }
  // May 2026: the 10th is a Sunday, the 12th a Tuesday.
  void SetDay(u32 day) {
    if (!saved_) {
      const char *clock = std::getenv("QZPORT_BENCH_CLOCK");
      savedClock_ = clock ? std::optional<std::string>(clock) : std::nullopt;
      saved_ = true;
    }
    const std::string at = "2026-05-" + std::to_string(day) + "T12:00:00";
    setenv("QZPORT_BENCH_CLOCK", at.c_str(), 1);
  }
  bool saved_ = false;
  std::optional<std::string> savedClock_;
  Field *In(u32 zone) {
    Field *field = EnterZone(zone, 4, 2);
    EXPECT_NE(GimmickGate_GetWork(field), nullptr);
    return field;
  }
  static std::vector<u32> Tags(const GimmickGateWork *w) {
    return std::vector<u32>(w->list.tags, w->list.tags + w->list.count);
  }
  // The trigger frame of a message of n letters c, as the board's font
  // measures it: the text and a three-cell gap over the 256-frame scroll.
  static FX_fx32 Trigger(const Elboard *b, u16 c, u32 n) {
    QJL_StrBuf *s = QJL_StrBufCreate(n + 1, b->heapId);
    for (u32 i = 0; i < n; i++) QJL_StrBufAppend(s, c);
    const u32 w = QJL_FontGetBlockWidth(s, b->font, 1);
    QJL_StrBufFree(s);
    return FX_MulFunc(Elboard_ToFx((float)(w + 39) / 1024.0f), 256 << 12);
  }
  static ElboardMessage *Msg(GimmickGateWork *w, u32 i) { return w->board->messages[i]; }
  EventWork *Events() { return GameData_GetEventWork(GSYS_GetGameData(&sys_)); }
};

// Tuesday in the first gate: the plain set in its order (a swarm item
// first when a swarm runs), topics 0-2 and the weekday word of offset 76.
TEST_F(GateBoard, EnteringTheGateBuildsThePlainSet) {
  SetDay(12);
  Field *field = In(kGate);
  GimmickGateWork *w = GimmickGate_GetWork(field);
  ASSERT_NE(w, nullptr);
  std::vector<u32> tags = Tags(w);
  const bool swarm = !tags.empty() && tags[0] == GATE_TAG_SWARM;
  std::vector<u32> plain = {GATE_TAG_DATE,   GATE_TAG_WEATHER, GATE_TAG_TOPIC1, GATE_TAG_TOPIC2,
                            GATE_TAG_TOPIC3, GATE_TAG_WEEKDAY};
  if (swarm) plain.insert(plain.begin(), GATE_TAG_SWARM);
  EXPECT_EQ(tags, plain);
  ASSERT_EQ(Elboard_GetMessageCount(w->board), plain.size());
  const u32 t0 = swarm ? 3 : 2;
  for (u32 k = 0; k < 3; k++) EXPECT_EQ(Msg(w, t0 + k)->triggerFrame, Trigger(w->board, 'T', k + 1)) << k;
  EXPECT_EQ(Msg(w, t0 + 3)->triggerFrame, Trigger(w->board, 'W', 11)) << "Tuesday's word";
  // Kinds 3-6 scroll by animations 3-6; the board stands where the
  // record puts it, turned 180 degrees for facing 0.
  EXPECT_EQ(Msg(w, t0)->animation, 3);
  EXPECT_EQ(Msg(w, t0 + 3)->animation, 6);
  QJL_G3DObjStatus *st = FieldExpObj_GetActorMatrixPtr(Set(field), GIMMICK_GATE_SLOT, 0);
  ASSERT_NE(st, nullptr);
  EXPECT_EQ(st->trans.x, 4 << 12);
  EXPECT_EQ(st->trans.z, 2 << 12);
  EXPECT_EQ(GimmickGate_GetDirection(field), 0);
  Leave(field);
}

TEST_F(GateBoard, SundayShowsTheLastTopicsAndWord) {
  SetDay(10);
  Field *field = In(kGate);
  GimmickGateWork *w = GimmickGate_GetWork(field);
  ASSERT_NE(w, nullptr);
  const u32 n = w->list.count;
  ASSERT_GE(n, 6u);
  for (u32 k = 0; k < 3; k++) EXPECT_EQ(Msg(w, n - 4 + k)->triggerFrame, Trigger(w->board, 'T', 7 + k)) << k;
  EXPECT_EQ(Msg(w, n - 1)->triggerFrame, Trigger(w->board, 'W', 16)) << "the word at offset 96";
  Leave(field);
}

// The loop: message 0 plays from the first frame; message 1 starts in the
// frame message 0's elapsed first passes its trigger; the board's time is
// saved on leaving and the rebuilt board resumes there with the same news.
TEST_F(GateBoard, TheMessagesScrollInTurnAndResumeAfterARebuild) {
  SetDay(12);
  Field *field = In(kGate);
  GimmickGateWork *w = GimmickGate_GetWork(field);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Msg(w, 0)->active, 1u) << "a fresh board restored at time 0";
  const FX_fx32 trigger = Msg(w, 0)->triggerFrame;
  ASSERT_GT(trigger, 0);
  const FX_fx32 entered = Elboard_GetTime(w->board);
  int frames = 0;
  while (!Msg(w, 1)->active && frames < 300) {
    Frames(1);
    frames++;
    if (!Msg(w, 1)->active) {
      EXPECT_LE(Msg(w, 0)->elapsed, trigger);
    }
  }
  ASSERT_TRUE(Msg(w, 1)->active);
  EXPECT_GT(Msg(w, 0)->elapsed, trigger);
  EXPECT_EQ(Msg(w, 1)->elapsed, 0) << "started in the same frame";
  Frames(5);
  const FX_fx32 time = Elboard_GetTime(w->board);
  EXPECT_EQ((time - entered) >> 12, frames + 5) << "one frame a field frame";
  const FX_fx32 elapsed = Msg(w, 1)->elapsed;
  const std::vector<u32> tags = Tags(w);
  field = Reload(field);
  w = GimmickGate_GetWork(field);
  ASSERT_NE(w, nullptr);
  // The restore lays the loop out as whole trigger frames one after
  // another: message 1 starts at message 0's whole trigger frames. The
  // field ran a few frames since, moving board and message on together.
  const FX_fx32 since = Elboard_GetTime(w->board) - time;
  EXPECT_GE(since, 0);
  EXPECT_LT(since, 10 << 12);
  EXPECT_EQ(Tags(w), tags);
  EXPECT_EQ(Msg(w, 1)->active, 1u);
  EXPECT_EQ(Msg(w, 1)->elapsed, (((time >> 12) - (trigger >> 12)) << 12) + since);
  EXPECT_LE(Msg(w, 1)->elapsed - since - elapsed, 2 << 12) << "close to where it was left";
  Leave(field);
}

// Entries: a show-once single notice is shown and its flag cleared; after
// a rebuild the flag is set again from the saved list and cleared again.
// A lasting list notice fills all three slots with their kinds.
TEST_F(GateBoard, BoardEntries) {
  SetDay(12);
  EventWork_FlagSet(Events(), kFlags);
  Field *field = In(kGateB);
  GimmickGateWork *w = GimmickGate_GetWork(field);
  ASSERT_NE(w, nullptr);
  ASSERT_GE(w->list.count, 4u) << "the notice, date, weather, weekday and a swarm if any";
  EXPECT_EQ(w->list.tags[0], GATE_TAG_ENTRY);
  EXPECT_EQ(w->list.values[0], kFlags);
  EXPECT_EQ(Msg(w, 0)->triggerFrame, Trigger(w->board, 'N', 20));
  EXPECT_FALSE(EventWork_FlagGet(Events(), kFlags));
  EXPECT_EQ(GimmickGate_GetDirection(field), 2) << "the record for both editions";
  field = Reload(field);
  w = GimmickGate_GetWork(field);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->list.tags[0], GATE_TAG_ENTRY);
  EXPECT_FALSE(EventWork_FlagGet(Events(), kFlags)) << "set again, shown again, cleared again";
  Leave(field);

  // A new visit: the gimmick state is assigned afresh.
  EventWork_FlagSet(Events(), kFlags + 1);
  field = In(kGate);
  w = GimmickGate_GetWork(field);
  ASSERT_NE(w, nullptr);
  ASSERT_GE(w->list.count, 3u);
  for (u32 i = 0; i < 3; i++) {
    EXPECT_EQ(w->list.tags[i], GATE_TAG_ENTRY) << i;
    EXPECT_EQ(w->list.values[i], kFlags + 1) << i;
    EXPECT_EQ(Msg(w, i)->animation, 3 + i) << "the slots' kinds";
  }
  EXPECT_TRUE(EventWork_FlagGet(Events(), kFlags + 1));
  EXPECT_LE(w->list.count, 7u);
  Leave(field);
}

// A gate without a record shows the plain set from an empty record; a
// record whose board is off shows nothing; the board still runs.
TEST_F(GateBoard, RecordlessAndDarkGates) {
  SetDay(12);
  Field *field = In(kNoRecord);
  GimmickGateWork *w = GimmickGate_GetWork(field);
  ASSERT_NE(w, nullptr);
  EXPECT_GE(w->list.count, 6u);
  EXPECT_EQ(w->list.tags[w->list.count - 1], (u32)GATE_TAG_WEEKDAY);
  Frames(3);
  Leave(field);
  field = In(kBoardOff);
  w = GimmickGate_GetWork(field);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->list.count, 0);
  EXPECT_EQ(Elboard_GetMessageCount(w->board), 0u);
  const FX_fx32 t0 = Elboard_GetTime(w->board);
  Frames(3);
  EXPECT_EQ(Elboard_GetTime(w->board) - t0, 3 << 12) << "an empty board only counts its time";
  Leave(field);
}

// The weather item: zone 113 under weather 6, 7 or 8 is reported alone
// with its weather; under any other weather the record's default zones
// (100 and 101 in the first gate) are listed with theirs. The item of one
// reported line is shorter than that of the two default lines.
TEST_F(GateBoard, ReportedWeatherReplacesTheDefaultZones) {
  SetDay(12);
  struct Case {
    u32 weather;
    std::vector<u16> zones;
  } cases[] = {{6, {113}}, {7, {113}}, {8, {113}}, {5, {100, 101}}, {9, {100, 101}}, {0, {100, 101}}};
  Field *field = In(kGate);
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "weather " << c.weather);
    m2test::FixZoneWeather(113, c.weather);
    field = Reload(field);
    GimmickGateWork *w = GimmickGate_GetWork(field);
    ASSERT_NE(w, nullptr);
    GimmickGateZoneList list;
    GimmickGate_GetWeatherZones(w, &list);
    ASSERT_EQ(GimmickGateZoneList_Count(&list), c.zones.size());
    for (u32 i = 0; i < 4; i++) {
      const u16 zone = i < c.zones.size() ? c.zones[i] : (u16)GIMMICK_GATE_NO_ZONE;
      EXPECT_EQ(list.zones[i], zone) << i;
      const u32 weather = zone == GIMMICK_GATE_NO_ZONE ? (u32)GIMMICK_GATE_NO_WEATHER : Field_GetWeatherForZone(field, zone);
      EXPECT_EQ(list.weathers[i], weather) << i;
    }
    if (c.zones.size() == 1) {
      EXPECT_EQ(list.weathers[0], c.weather);
    }
  }
  Leave(field);
}

// The reported line replaces the two default lines on the board itself.
TEST_F(GateBoard, TheReportedWeatherItemHasOneLine) {
  SetDay(12);
  FX_fx32 frames[2] = {};
  for (u32 k = 0; k < 2; k++) {
    m2test::FixZoneWeather(113, k == 0 ? 7 : 3);
    Field *field = In(kGate);
    GimmickGateWork *w = GimmickGate_GetWork(field);
    ASSERT_NE(w, nullptr);
    const std::vector<u32> tags = Tags(w);
    u32 at = 0;
    while (at < tags.size() && tags[at] != GATE_TAG_WEATHER) at++;
    ASSERT_LT(at, tags.size());
    frames[k] = Msg(w, at)->triggerFrame;
    Leave(field);
  }
  EXPECT_GT(frames[0], 0);
  EXPECT_LT(frames[0], frames[1]) << "one line under weather 7, the two default zones' under 3";
}

// A gate record cut short is ignored, not read on into the next file: the
// first gate's record of 60 bytes followed by another zone's record leaves
// the gate with the empty record (the board at the origin, the plain set).
TEST_F(GateBoard, AShortRecordIsIgnored) {
  SetDay(12);
  auto member = [](u32 i, u32 keep) {
    const u32 n = QJL_ArcSysGetDataLength(GIMMICK_GATE_RECORD_ARC, i);
    auto *b = (const u8 *)QJL_ArcSysReadHeapNew(GIMMICK_GATE_RECORD_ARC, i, GAMESYS_HEAP);
    romfix::Bytes bytes(b, b + (keep < n ? keep : n));
    QJL_HeapFree((void *)b);
    return bytes;
  };
  ASSERT_GE(QJL_ArcSysGetDataMax(GIMMICK_GATE_RECORD_ARC), 4u);
  // The next test copies the kit's records again.
  struct Restore {
    ~Restore() { std::filesystem::remove("a/1/7/2"); }
  } restore;
  ASSERT_TRUE(romfix::WriteFile("a/1/7/2", romfix::Varc({member(0, 60), member(3, 124)})));
  Field *field = In(kGate);
  GimmickGateWork *w = GimmickGate_GetWork(field);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->record->zone, 0u) << "the empty record";
  QJL_G3DObjStatus *st = FieldExpObj_GetActorMatrixPtr(Set(field), GIMMICK_GATE_SLOT, 0);
  ASSERT_NE(st, nullptr);
  EXPECT_EQ(st->trans.x, 0);
  EXPECT_EQ(Tags(w).back(), (u32)GATE_TAG_WEEKDAY);
  Leave(field);
}

// The view-board script turns the camera to face the board until B,
// Right, Left or Down is pressed (A and Up do nothing), then back.
TEST_F(GateBoard, ViewBoardScript) {
  Field *field = In(kGate);
  FieldCamera *cam = Field_GetCameraSystem(field);
  const u16 yaw = FieldCamera_CoordsGetYaw(cam), pitch = FieldCamera_CoordsGetPitch(cam);
  GSYS_SetNowEvent(&sys_, EventScriptCall_Create(&sys_, 1, nullptr));
  Frames(30);
  ASSERT_TRUE(GSYS_CheckNowEvent(&sys_));
  EXPECT_EQ(FieldCamera_CoordsGetPitch(cam), 0x0EE5);
  EXPECT_EQ(FieldCamera_CoordsGetZoom(cam), 0x86000);
  EXPECT_EQ(FieldCamera_CoordsGetYaw(cam), 0) << "facing 0 looks straight on";
  for (u32 key : {0x01u, 0x40u}) {
    m2test::HoldKeys(key);
    Frames(2);
    m2test::HoldKeys(0);
    Frames(2);
    EXPECT_TRUE(GSYS_CheckNowEvent(&sys_)) << key;
  }
  m2test::HoldKeys(0x02);
  Frames(2);
  m2test::HoldKeys(0);
  Frames(30);
  EXPECT_FALSE(GSYS_CheckNowEvent(&sys_));
  EXPECT_EQ(FieldCamera_CoordsGetYaw(cam), yaw);
  EXPECT_EQ(FieldCamera_CoordsGetPitch(cam), pitch);
  Leave(field);
}

// Calls that find nothing to work on do nothing: the board command in a
// zone without a board, a restore of a loop of no whole frame (it only
// stores the time), an eighth message on a board of seven, a board with
// no actor.
TEST_F(GateBoard, CallsWithNothingToWorkOn) {
  Field *field = EnterZone(0, 4, 4);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(GimmickGate_GetWork(field), nullptr);
  EXPECT_EQ(GimmickGate_GetDirection(field), 0);
  Leave(field);

  ElboardSetup setup{GAMESYS_HEAP, 7, 8, 0, nullptr};
  Elboard *b = Elboard_Create(&setup);
  ElboardMessageSetup m{0, "x", "y", 2, 43, 9999, nullptr};
  for (int i = 0; i < 8; i++) Elboard_AddMessage(b, &m);
  EXPECT_EQ(Elboard_GetMessageCount(b), 7u) << "the eighth is ignored";
  EXPECT_EQ(b->messages[0]->triggerFrame, 0) << "no actor, no frames";
  Elboard_SetTime(b, 50 << 12);
  EXPECT_EQ(Elboard_GetTime(b), 50 << 12);
  for (u32 i = 0; i < 7; i++) EXPECT_EQ(b->messages[i]->active, 0u) << i;
  Elboard_Update(b, 1 << 12);
  EXPECT_EQ(b->messages[0]->active, 1u) << "the first request still stands";
  Elboard_Free(b);
}

}  // namespace gate_board_test
