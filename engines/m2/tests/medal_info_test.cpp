// The medal information viewer: the player's or an avenue person's medal,
// and the received beacons' medals, with the log's page after browsing.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "m2/fade.h"
#include "m2/game_beacon.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/medal_info.h"
#include "m2/proc.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "kit_net.h"
#include "m2_test.h"

namespace medal_info_test {

using namespace QZ_NS;

constexpr int kFrames = 200;  // ample for two fades and a button's press

// A received beacon of the log, as the kit writes its record.
struct Beacon {
  bool invalid = false, gift = false;
  u32 version = 22, medal = 3, count = 7;
  std::u16string name = u"Ann";
};

// The log the beacon status keeps for the viewer: a real table, filled
// newest first, as the beacon search fills it.
struct Log {
  bool on = false;
  GameBeaconInfoTable *table = nullptr;
  std::vector<u32> tops;
} gLog;

}  // namespace medal_info_test

using medal_info_test::gLog;

extern "C" {
#define BEACON_WRAP(ret, name, params, args, fake) \
  ret __real_##name params;                        \
  ret __wrap_##name params {                       \
    if (!gLog.on) return __real_##name args;       \
    fake;                                          \
  }
BEACON_WRAP(kav::GameBeaconInfoTable *, _ZN3kav25BeaconStatus_GetInfoTableEPNS_12BeaconStatusE,
            (kav::BeaconStatus * s), (s), return gLog.table)
BEACON_WRAP(void, _ZN3kav22BeaconStatus_SetLogTopEPNS_12BeaconStatusEh, (kav::BeaconStatus * s, u8 top), (s, top),
            gLog.tops.push_back(top))
}

namespace medal_info_test {

// The beacon log's page after browsing: kept while the current beacon is
// on it, else the current one on top, never past the log's end nor below 0.
TEST(MedalInfoLogTop, KeepsTheCurrentBeaconOnThePage) {
  struct Case {
    u32 start, current, row, count, want;
  } cases[] = {
      {5, 5, 1, 10, 99},  // not moved: the page kept
      {5, 7, 1, 10, 99},  // last row of the same page
      {5, 8, 1, 10, 6},   // past it, 2 from the end: count - 4
      {1, 6, 1, 10, 6},   // past it: to the top
      {5, 2, 1, 10, 2},   // before it
      {2, 9, 0, 12, 8},   // fewer than 4 from it: count - 4
      {0, 1, 0, 2, 99},   // two beacons: the page holds both
      {3, 0, 3, 2, 99},
      {5, 9, 0, 3, 0},    // never below 0
  };
  for (const Case &c : cases)
    EXPECT_EQ(MedalInfoBeacon_LogTop(c.start, c.current, c.row, c.count, 99), c.want)
        << c.start << " " << c.current << " " << c.row << " " << c.count;
}

class MedalViewer : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    for (const char *a : {"a/0/0/2", "a/0/2/3", "a/0/8/2", "a/2/3/5", "a/2/3/7", "a/2/3/8"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QJL_TextRndInit(0);
    m2test::TouchAt(-1, 0);
    m2test::HoldKeys(0);
    gLog = {};
  }
  void TearDown() override {
    if (gLog.table) QJL_HeapFree(gLog.table);
    gLog = {};
    if (mgr_) QJL_ProcMgrFree(mgr_);
    CreatureGameSystemTest::TearDown();
  }
  GameData *Gd() { return GSYS_GetGameData(&sys_); }
  // The log's beacons, index 0 the newest; each sender its own trainer ID.
  static void UseLog(const std::vector<Beacon> &beacons) {
    gLog.on = true;
    gLog.table = GameBeaconInfoTable_Alloc(0);
    for (size_t i = beacons.size(); i-- > 0;) {
      const Beacon &b = beacons[i];
      m2kit::GameBeaconRecord r;
      r.trainerId = (uint16_t)(100 + i);
      r.type = b.gift ? 25 : 2;  // a gift of a species, or a wild battle
      r.subject = 25;
      r.payload = {25, 0};
      if (b.invalid) r.zone = 615;
      r.version = b.version;
      r.lastMedal = (uint8_t)b.medal;
      r.medalCount = (uint8_t)b.count;
      r.name.assign(b.name.begin(), b.name.end());
      const std::vector<uint8_t> bytes = m2kit::GameBeaconBytes(r);
      GameBeacon record;
      std::memcpy(&record, bytes.data(), sizeof record);
      GameBeaconInfoTable_RingAdd(gLog.table, &record, 0, nullptr);
    }
  }
  void Start(const PROC_FUNCTIONS *funcs, void *param) {
    mgr_ = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr_, -1, funcs, param);
  }
  bool Frame(u32 keys = 0) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    const bool on = QJL_ProcMgrUpdate(mgr_) != 0;
    QJL_FadeUpdate();
    QJL_VBlankUpdate();
    return on;
  }
  // Frames until the viewer takes input (its fade in done).
  bool UntilUp() {
    for (int n = 0; n < kFrames; n++) {
      if (!Frame()) return false;
      if (n > 2 && !QJL_FadeIsRunning()) return Frame();
    }
    return false;
  }
  // A key, then frames until the process has ended.
  bool PressAndEnd(u32 key) {
    Frame(key);
    for (int n = 0; n < kFrames; n++)
      if (!Frame()) return true;
    return false;
  }
  QJL_ProcMgr *mgr_ = nullptr;
};

// The card's own medal with the exit button: X leaves to the field with
// result 1, B goes back with 0; a card without a medal and the avenue's
// person (no exit button, where X does nothing) end the same way by B.
TEST_F(MedalViewer, OneMedalEndsByBackOrExit) {
  struct Case {
    s32 exitButton;
    u16 medal;
    u32 key;
    s32 result;
  } cases[] = {
      {1, 3, KEY_X, 1}, {1, 3, KEY_B, 0}, {1, 255, KEY_B, 0}, {1, 254, KEY_X, 1}, {0, 3, KEY_B, 0},
  };
  for (const Case &c : cases) {
    QJL_StrBuf *name = QJL_StrBufCreate(16, 0);
    MedalInfoParam p{c.exitButton, 0, name, c.medal, 12, 4, 26, 3, 9, -1};
    Start(&MedalInfo_ProcFunctions, &p);
    ASSERT_TRUE(UntilUp()) << c.medal;
    if (c.exitButton == 0) Frame(KEY_X), Frame();  // no exit button: nothing happens
    EXPECT_TRUE(PressAndEnd(c.key)) << c.medal;
    EXPECT_EQ(p.result, c.result) << c.medal;
    EXPECT_FALSE(QJL_HeapStatusCheck(MEDALINFO_HEAP)) << "the viewer's heap went with it";
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
    QJL_StrBufFree(name);
  }
}

// The log's list: only valid beacons of the two editions that are no gift
// and name a medal; a 7-character name (no terminator in the record) reads
// whole; a selected beacon without a medal starts at the next listed one,
// or at the last when none follows.
TEST_F(MedalViewer, TheBeaconListSkipsWhatItMustNotShow) {
  Beacon invalid, gift, other, none, longName;
  invalid.invalid = true;
  gift.gift = true;
  other.version = 21;
  none.medal = 255;
  longName.name = u"Abcdefg";
  longName.version = 23;
  UseLog({invalid, longName, gift, none, other, Beacon{}, none});
  struct Case {
    u32 selected;
    s32 start;
  } cases[] = {{1, 0}, {3, 1}, {5, 1}, {6, 1}, {0, 0}};
  for (const Case &c : cases) {
    s32 count = -1, start = -1;
    MedalInfoEntry *e = MedalInfoBeacon_LoadBeacons(Gd(), c.selected, &count, &start, 0);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(start, c.start) << c.selected;
    EXPECT_EQ(e[0].logIndex, 1);
    EXPECT_EQ(e[1].logIndex, 5);
    EXPECT_EQ(QJL_StrBufGetCharCount(e[0].name), 7u);
    EXPECT_EQ(e[0].medal, 3);
    EXPECT_EQ(e[0].count, 7);
    EXPECT_EQ(e[0].rank, 0);
    for (s32 i = 0; i < count; i++) QJL_StrBufFree(e[i].name);
    QJL_HeapFree(e);
  }
}

// A log of three beacons none of which names a medal, with index 2
// selected: nothing to show, the process ends at once with result 0 and
// the log's page is left alone.
TEST_F(MedalViewer, AnEmptyListEndsAtOnce) {
  Beacon none;
  none.medal = 255;
  UseLog({none, none, none});
  MedalInfoLogParam p{&sys_, Gd(), 2, 9, 1};
  Start(&MedalInfoBeacon_ProcFunctions, &p);
  int frames = 0;
  while (frames < 5 && Frame()) frames++;
  EXPECT_LT(frames, 5);
  EXPECT_EQ(p.result, 0);
  EXPECT_TRUE(gLog.tops.empty());
}

// Browsing a log of two beacons: Down moves to the last, a second Down does
// nothing; back in the log the page of two stays at 0.
TEST_F(MedalViewer, BrowsingTwoBeaconsKeepsTheTopAtZero) {
  Beacon second;
  second.medal = 9;
  UseLog({Beacon{}, second});
  MedalInfoLogParam p{&sys_, Gd(), 0, 9, 0};
  Start(&MedalInfoBeacon_ProcFunctions, &p);
  ASSERT_TRUE(UntilUp());
  Frame(KEY_UP);  // at the first: nothing
  for (int n = 0; n < 10; n++) Frame();
  Frame(KEY_DOWN);
  for (int n = 0; n < 30; n++) Frame();
  Frame(KEY_DOWN);  // at the last: nothing
  for (int n = 0; n < 10; n++) Frame();
  EXPECT_TRUE(PressAndEnd(KEY_B));
  EXPECT_EQ(p.result, 0);
  EXPECT_TRUE(gLog.tops.empty()) << "both beacons are on the page";
}

}  // namespace medal_info_test
