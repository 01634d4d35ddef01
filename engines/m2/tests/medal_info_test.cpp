// The medal information viewer: the player's or an avenue person's medal,
// and the received beacons' medals, with the log's page after browsing.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "m2/fade.h"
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
#include "m2_test.h"

namespace medal_info_test {

using namespace QZ_NS;

constexpr int kFrames = 200;  // ample for two fades and a button's press

// A received beacon as the fake log gives it.
struct Beacon {
  bool invalid = false, gift = false;
  u32 version = 22, medal = 3, count = 7;
  std::u16string name = u"Ann";
};

struct Log {
  bool on = false;
  std::vector<Beacon> beacons;
  std::vector<u32> tops;
} gLog;

const Beacon &Of(const GameBeacon *b) { return gLog.beacons[*(const u32 *)b]; }

}  // namespace medal_info_test

using medal_info_test::gLog;
using medal_info_test::Of;

extern "C" {
#define BEACON_WRAP(ret, name, params, args, fake) \
  ret __real_##name params;                        \
  ret __wrap_##name params {                       \
    if (!gLog.on) return __real_##name args;       \
    fake;                                          \
  }
BEACON_WRAP(kav::GameBeaconInfoTable *, _ZN3kav25BeaconStatus_GetInfoTableEPNS_12BeaconStatusE,
            (kav::BeaconStatus * s), (s), return (kav::GameBeaconInfoTable *)&gLog)
BEACON_WRAP(void, _ZN3kav22BeaconStatus_SetLogTopEPNS_12BeaconStatusEh, (kav::BeaconStatus * s, u8 top), (s, top),
            gLog.tops.push_back(top))
BEACON_WRAP(u32, _ZN3kav28GameBeaconInfoTable_GetCountEPKNS_19GameBeaconInfoTableE,
            (const kav::GameBeaconInfoTable *t), (t), return (u32)gLog.beacons.size())
BEACON_WRAP(BOOL, _ZN3kav27GameBeaconInfoTable_RingGetEPKNS_19GameBeaconInfoTableEPNS_10GameBeaconEPtj,
            (const kav::GameBeaconInfoTable *t, kav::GameBeacon *b, u16 *time, u32 i), (t, b, time, i),
            if (i >= gLog.beacons.size()) return FALSE; std::memcpy(b, &i, sizeof i); *time = 0; return TRUE)
BEACON_WRAP(BOOL, _ZN3kav20GameBeacon_IsInvalidEPKNS_10GameBeaconE, (const kav::GameBeacon *b), (b),
            return Of(b).invalid)
BEACON_WRAP(BOOL, _ZN3kav21GameBeacon_IsGiftTypeEPKNS_10GameBeaconE, (const kav::GameBeacon *b), (b),
            return Of(b).gift)
BEACON_WRAP(u32, _ZN3kav21GameBeacon_GetVersionEPKNS_10GameBeaconE, (const kav::GameBeacon *b), (b),
            return Of(b).version)
BEACON_WRAP(u32, _ZN3kav27GameBeacon_GetFavoriteMedalEPKNS_10GameBeaconE, (const kav::GameBeacon *b), (b),
            return Of(b).medal)
BEACON_WRAP(u32, _ZN3kav24GameBeacon_GetMedalCountEPKNS_10GameBeaconE, (const kav::GameBeacon *b), (b),
            return Of(b).count)
// The sender's name as it came, terminated or not past its 8 characters.
BEACON_WRAP(void, _ZN3kav18GameBeacon_GetNameEPKNS_10GameBeaconEPNS_10QJL_StrBufE,
            (const kav::GameBeacon *b, kav::QJL_StrBuf *out), (b, out), {
              std::vector<u16> chars(Of(b).name.begin(), Of(b).name.end());
              chars.push_back(0xFFFF);
              kav::QJL_StrBufCopyString(out, chars.data(), (u32)chars.size());
            })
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
    gLog = {};
    if (mgr_) QJL_ProcMgrFree(mgr_);
    CreatureGameSystemTest::TearDown();
  }
  GameData *Gd() { return GSYS_GetGameData(&sys_); }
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
// and name a medal; names cut to 8; a selected beacon without a medal
// starts at the next listed one, or at the last when none follows.
TEST_F(MedalViewer, TheBeaconListSkipsWhatItMustNotShow) {
  gLog.on = true;
  Beacon invalid, gift, other, none, longName;
  invalid.invalid = true;
  gift.gift = true;
  other.version = 21;
  none.medal = 255;
  longName.name = u"Abcdefghijk";
  longName.version = 23;
  gLog.beacons = {invalid, longName, gift, none, other, Beacon{}, none};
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
    EXPECT_EQ(QJL_StrBufGetCharCount(e[0].name), 8u);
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
  gLog.on = true;
  Beacon none;
  none.medal = 255;
  gLog.beacons = {none, none, none};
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
  gLog.on = true;
  Beacon second;
  second.medal = 9;
  gLog.beacons = {Beacon{}, second};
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
