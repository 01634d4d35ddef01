// The beacon detail application: the pages of the beacon log, the map
// marker and its activity icon, turning pages by the touch bar, leaving,
// the hub switched off, and the beacon view's top row afterwards.
#include <cstring>
#include <filesystem>
#include <vector>

#include "m2/beacon_detail.h"
#include "m2/beacon_status.h"
#include "m2/cl_act.h"
#include "m2/fade.h"
#include "m2/game_beacon.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/proc.h"
#include "m2/subscreen_events.h"
#include "m2/survey_save.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/text_rnd.h"
#include "m2/touch_bar.h"

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "kit_net.h"
#include "m2_test.h"

namespace beacon_detail_test {

using namespace QZ_NS;

constexpr int kFrames = 300;

// The exit row: kept while the record on show is one of the view's four
// rows, else that record on top, or the log's last four.
TEST(BeaconDetailExitTop, MovesTheViewOnlyWhenTheRecordLeftIt) {
  struct Case {
    u32 first, current, row, count, want;
  } cases[] = {
      {3, 10, 0, 12, 8},   // record 10 of 12: the last four
      {3, 4, 1, 12, 99},   // still in the rows 2-5
      {3, 5, 1, 12, 99},
      {3, 6, 1, 12, 6},    // just past them
      {5, 1, 0, 12, 1},    // before them
      {0, 2, 0, 3, 99},    // a short log: all in view
      {0, 5, 0, 6, 2},
  };
  for (const Case &c : cases)
    EXPECT_EQ(BeaconDetail_ExitTop(c.first, c.current, c.row, c.count, 99), c.want)
        << c.first << " " << c.current << " " << c.row << " " << c.count;
}

struct Record {
  u32 mapZone = 30, zone = 30;
  bool invalid = false, gift = false;
  u8 recentKind = 5;
  u32 job = 0;  // 0: none
};

// Whether a 4-bit tiled bitmap holds a colour other than the fill between
// columns from and to.
bool Drawn(const QJL_Bitmap *b, u32 from, u32 to, u8 fill) {
  const u8 *px = QJL_BitmapGetPixelData(b);
  const u32 w = QJL_BitmapGetWidth(b), h = QJL_BitmapGetHeight(b);
  for (u32 x = from; x < to && x < w; x++)
    for (u32 y = 0; y < h; y++) {
      const u8 byte = px[((y / 8) * (w / 8) + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
      if ((x & 1 ? byte >> 4 : byte & 15) != fill) return true;
    }
  return false;
}

class BeaconDetailApp : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    for (const char *a : {"a/0/0/2", "a/0/2/3", "a/0/8/2", "a/0/8/4", "a/0/8/5", "a/1/7/1", "a/0/3/1"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QJL_TextRndInit(0);
    m2test::TouchAt(-1, 0);
    m2test::HoldKeys(0);
  }
  void TearDown() override {
    if (mgr_) QJL_ProcMgrFree(mgr_);
    CreatureGameSystemTest::TearDown();
  }
  GameData *Gd() { return GSYS_GetGameData(&sys_); }
  BeaconStatus *Status() { return GameData_GetBeaconStatus(Gd()); }
  // The log's records, index i the i-th; record i at i hours and 5 minutes.
  void UseLog(const std::vector<Record> &records) {
    GameBeaconInfoTable *log = BeaconStatus_GetInfoTable(Status());
    ASSERT_NE(log, nullptr);
    for (size_t i = records.size(); i-- > 0;) {
      const Record &r = records[i];
      m2kit::GameBeaconRecord b;
      b.trainerId = (uint16_t)(100 + i);
      b.type = r.gift ? 25 : 2;
      b.subject = 25;
      b.payload = {25, 0};
      b.zone = r.invalid ? 615 : r.zone;
      b.mapZone = r.mapZone;
      b.recentKind = r.recentKind;
      b.name = {'A', (uint16_t)('a' + i)};
      const std::vector<uint8_t> bytes = m2kit::GameBeaconBytes(b);
      GameBeacon record;
      std::memcpy(&record, bytes.data(), sizeof record);
      if (r.job) SurveySave_WriteAnswer(record.surveyAnswers, 26, r.job);
      GameBeaconInfoTable_RingAdd(log, &record, (u16)((i + 11) << 8 | 5), nullptr);
    }
  }
  void Start(BeaconDetailParam *p) {
    mgr_ = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr_, -1, &BeaconDetail_ProcFunctions, p);
  }
  BeaconDetailWork *Work() { return mgr_->current ? (BeaconDetailWork *)mgr_->current->work : nullptr; }
  bool Frame(u32 keys = 0) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    const bool on = QJL_ProcMgrUpdate(mgr_) != 0;
    QJL_FadeUpdate();
    QJL_VBlankUpdate();
    return on;
  }
  // Frames until the process takes input.
  bool UntilInput() {
    for (int n = 0; n < kFrames; n++) {
      if (!Frame()) return false;
      if (mgr_->current && mgr_->current->seq == 2 && mgr_->current->state == PROC_STATE_MAIN) return true;
    }
    return false;
  }
  // A touch at (x, y) held one frame, then frames until input again.
  bool Touch(int x, int y) {
    m2test::TouchAt(x, y);
    Frame();
    m2test::TouchAt(-1, 0);
    return UntilInput();
  }
  bool UntilEnd() {
    for (int n = 0; n < kFrames; n++)
      if (!Frame()) return true;
    return false;
  }
  BeaconDetailParam Param(u8 entry, u8 top) { return BeaconDetailParam{&sys_, Gd(), entry, top, 9}; }
  QJL_ProcMgr *mgr_ = nullptr;
};

// A log of three records starting on the chosen one: the touch bar's
// previous and next follow the page; next turns to the following record,
// previous back; the map marker sits on the record's town-map place, with
// the activity icon left of it at x 40 and right of it below; a zone the
// town map has no place for shows none; return leaves with answer 0 and
// the view's top row kept.
TEST_F(BeaconDetailApp, PagesAKitLogOfThreeRecords) {
  Record a, b, c;
  a.zone = a.mapZone = 31;  // entry 11: x 40
  b.zone = b.mapZone = 30;  // entry 10: x 16
  c.zone = c.mapZone = 5;   // no place on the map
  b.recentKind = 3;         // no icon
  UseLog({a, b, c});
  BeaconDetailParam p = Param(0, 0);
  Start(&p);
  ASSERT_TRUE(UntilInput());
  BeaconDetailWork *w = Work();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->pageCount, 3u);
  EXPECT_EQ(w->currentPage, 0u);
  ASSERT_NE(w->touchBar, nullptr);
  EXPECT_TRUE(w->markerShown);
  EXPECT_EQ(w->markerX, 40);
  EXPECT_EQ(w->markerY, 18);
  ASSERT_NE(w->activity, nullptr);
  s16 x = 0, y = 0;
  ClActor_GetPos(w->activity, &x, &y);
  EXPECT_EQ(x, 16) << "at x 40 the icon goes left";
  EXPECT_TRUE(ClActor_IsVisible(w->activity));
  EXPECT_EQ(w->recordTime, (11 << 8 | 5));

  // Previous on the first page does nothing.
  ASSERT_TRUE(Touch(168 + 4, 168 + 4));
  EXPECT_EQ(w->currentPage, 0u);

  ASSERT_TRUE(Touch(200 + 4, 168 + 4));
  EXPECT_EQ(w->currentPage, 1u);
  EXPECT_EQ(w->currentPanel, 1u);
  EXPECT_TRUE(w->markerShown);
  EXPECT_EQ(w->markerX, 16);
  EXPECT_FALSE(ClActor_IsVisible(w->activity)) << "kind 3 has no icon";

  ASSERT_TRUE(Touch(200 + 4, 168 + 4));
  EXPECT_EQ(w->currentPage, 2u);
  EXPECT_FALSE(w->markerShown) << "a zone without a place shows no marker";
  // The marker is not there: A does nothing, and next on the last page neither.
  Frame(KEY_A);
  ASSERT_TRUE(UntilInput());
  EXPECT_EQ(w->busy, 0);
  ASSERT_TRUE(Touch(200 + 4, 168 + 4));
  EXPECT_EQ(w->currentPage, 2u);

  ASSERT_TRUE(Touch(168 + 4, 168 + 4));
  EXPECT_EQ(w->currentPage, 1u);

  BeaconStatus_SetLogTop(Status(), 0);
  m2test::TouchAt(232 + 4, 168 + 4);
  Frame();
  m2test::TouchAt(-1, 0);
  EXPECT_TRUE(UntilEnd());
  EXPECT_EQ(p.answer, 0);
  EXPECT_EQ(BeaconStatus_GetLogTop(Status()), 0) << "record 1 was in the view's rows";
  EXPECT_FALSE(QJL_HeapStatusCheck(BEACON_DETAIL_HEAP)) << "the application's heap went with it";
}

// The job row: drawn for a job of the table, empty for none and for one
// past the table's nine rows.
TEST_F(BeaconDetailApp, AJobPastItsTableLeavesItsRowEmpty) {
  Record known, none, past;
  known.job = 3;
  past.job = 12;
  UseLog({known, none, past});
  GameBeacon probe;
  ASSERT_TRUE(GameBeaconInfoTable_RingGet(BeaconStatus_GetInfoTable(Status()), &probe, nullptr, 2));
  ASSERT_GE(GameBeacon_GetJob(&probe), 9u) << "the answer's bits hold 12";
  const bool drawn[3] = {true, false, false};
  for (u8 i = 0; i < 3; i++) {
    SCOPED_TRACE(i);
    BeaconDetailParam p = Param(i, 0);
    Start(&p);
    ASSERT_TRUE(UntilInput());
    BeaconDetailWork *w = Work();
    BmpWin *row = w->panels[w->currentPanel].rows[1];
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Drawn(BmpWin_GetBitmap(row), 48, 152, 15), drawn[i]);
    sys_.flags |= GAMESYS_FLAG_LOW_BATTERY_HALOX_OFF;
    ASSERT_TRUE(UntilEnd());
    sys_.flags &= (u8)~GAMESYS_FLAG_LOW_BATTERY_HALOX_OFF;
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
  }
}

// Touching the marker or pressing A slides the information strip up and
// back; the process waits for it and then takes input again.
TEST_F(BeaconDetailApp, TheMarkerOpensTheInformationStrip) {
  UseLog({Record{}});
  BeaconDetailParam p = Param(0, 0);
  Start(&p);
  ASSERT_TRUE(UntilInput());
  BeaconDetailWork *w = Work();
  ASSERT_TRUE(w->markerShown);
  m2test::TouchAt(w->markerX + 12, w->markerY - 16);
  Frame();
  m2test::TouchAt(-1, 0);
  EXPECT_EQ(w->busy, 1);
  EXPECT_EQ(mgr_->current->seq, 3);
  ASSERT_TRUE(UntilInput());
  EXPECT_EQ(w->busy, 0);
}

// The hub switched off for low battery closes the application at once,
// without waiting for the touch bar, with the switched-off answer.
TEST_F(BeaconDetailApp, AHubSwitchOffClosesIt) {
  UseLog({Record{}, Record{}, Record{}});
  BeaconDetailParam p = Param(1, 0);
  Start(&p);
  ASSERT_TRUE(UntilInput());
  EXPECT_EQ(Work()->currentPage, 1u);
  sys_.flags |= GAMESYS_FLAG_LOW_BATTERY_HALOX_OFF;
  EXPECT_TRUE(UntilEnd());
  EXPECT_EQ(p.answer, 1);
}

// Only invalid records and gifts: nothing to show, the process ends at
// once and leaves the view's top row alone.
TEST_F(BeaconDetailApp, NothingToShowEndsAtOnce) {
  Record bad, gift;
  bad.invalid = true;
  gift.gift = true;
  UseLog({bad, gift});
  BeaconStatus_SetLogTop(Status(), 7);
  BeaconDetailParam p = Param(0, 0);
  Start(&p);
  int frames = 0;
  while (frames < 10 && Frame()) frames++;
  EXPECT_LT(frames, 10);
  EXPECT_EQ(BeaconStatus_GetLogTop(Status()), 7);
}

// A chosen index that is not shown opens the first shown record.
TEST_F(BeaconDetailApp, AChosenRecordNotShownOpensTheFirstPage) {
  Record bad, gift;
  bad.invalid = true;
  gift.gift = true;
  UseLog({bad, Record{}, gift, Record{}});
  BeaconDetailParam p = Param(2, 0);
  Start(&p);
  ASSERT_TRUE(UntilInput());
  EXPECT_EQ(Work()->pageCount, 2u);
  EXPECT_EQ(Work()->currentPage, 0u);
  EXPECT_EQ(Work()->pages[0], 1u);
  EXPECT_EQ(Work()->pages[1], 3u);
}

}  // namespace beacon_detail_test
