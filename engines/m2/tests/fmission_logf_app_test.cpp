// The end of a festival mission: the records of block 70, rewards and
// bonus, the edition's level counter and the medals; and the log reader.
#include <cstring>
#include <vector>

#include "game_system_fixture.h"
#include "m2/arc.h"
#include "m2/event_work.h"
#include "m2/fest_records.h"
#include "m2/fmission.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/medal_box.h"
#include "m2/ovl.h"
#include "m2/pass_power.h"
#include "m2/player_info.h"
#include "m2/random.h"
#include "m2/rtc_cache.h"
#include "m2/save_control.h"
#include "m2/services.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace fmission_logf_app_test {
namespace {

constexpr HeapID kHeap = 7;

u64 Put(u64 word, u32 first, u32 width, u64 v) {
  u64 mask = ((1ull << width) - 1) << first;
  return (word & ~mask) | (v << first & mask);
}

struct Mission {
  u32 id = 1, level = 0, target = 50, own = 20, bonusKind = 0;
  u32 rewardItem = 0, rewardCount = 0, extraItem = 0, extraCount = 0;
  bool notRecorded = false, morvane = true;
};

class FMissionEnd : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    fest_ = GSYS_GetLinkFestival(&sys_);
    // The mission headers, read as the festival work reads them at its start.
    UseKitArchive("a/2/8/9");
    fest_->archive = QJL_ArcSysCreateFileHandle(FEST_MISSION_ARCHIVE, GAMESYS_HEAP);
    fest_->missionTableSize = QJL_ArcToolGetDataLength(fest_->archive, 0);
    fest_->missionTable = (u8 *)QJL_ArcToolReadHeapNew(fest_->archive, 0, GAMESYS_HEAP);
    gd_ = sys_.gameData;
    records_ = FestRecords_GetFromSave(GameData_GetSaveControl(gd_));
    medals_ = SaveControl_GetMedalBox(GameData_GetSaveControl(gd_));
  }
  // The mission as the festival work holds it, with members of the given
  // scores besides the player.
  void Set(const Mission &m, std::initializer_list<u32> others = {}) {
    FestMissionConfig &c = fest_->config;
    std::memset(&c, 0, sizeof c);
    u64 w = Put(0, 0, 7, m.id);
    w = Put(w, 7, 3, m.level);
    w = Put(w, 30, 1, m.notRecorded);
    w = Put(w, 31, 1, m.morvane);
    w = Put(w, 32, 10, m.rewardItem);
    w = Put(w, 42, 7, m.rewardCount);
    w = Put(w, 49, 14, m.target);
    c.mission = w;
    c.second = Put(Put(Put(0, 30, 2, m.bonusKind), 42, 12, 300), 54, 10, m.extraItem);
    c.extra = m.extraCount;
    c.score = (u16)m.own;
    c.start = -1;
    fest_->count = 0;
    for (u32 s : others) {
      auto *member = (FestMissionMember *)&fest_->slots[fest_->count++];
      *member = {(u16)(100 + fest_->count), 0, s};
    }
  }
  FestMissionResult End() {
    FestMissionResult r;
    std::memset(&r, 0xAA, sizeof r);
    FMissionLogFApp_EndMission(fest_, &r);
    return r;
  }
  bool Medal(u32 n) { return MedalBox_GetMedalStatus(medals_, n) != 0; }
  u32 MorvaneLevel() { return PassPowerLevel_GetMorvane(GameData_GetMyPassPowerLevels(gd_)); }

  LinkFestival *fest_ = nullptr;
  GameData *gd_ = nullptr;
  FestRecords *records_ = nullptr;
  MedalBox *medals_ = nullptr;
};

TEST_F(FMissionEnd, AMissionIdPastTheHeadersTouchesNoMissionRecord) {
  struct Case {
    const char *what;
    u32 own;
    bool success;
  } cases[] = {{"failed", 5, false}, {"succeeded", 60, true}};
  for (const Case &k : cases) {
    records_->mostParticipants = 5;
    FestRecords before = *records_;
    Mission m;
    m.id = 100;  // a crafted record: 7 bits, but only 55 headers
    m.own = k.own;
    Set(m);
    FestMissionResult r = End();
    EXPECT_EQ(r.success, k.success) << k.what;
    EXPECT_EQ(std::memcmp(records_->missions, before.missions, sizeof before.missions), 0) << k.what;
    EXPECT_EQ(r.records, 0) << k.what;
    if (!k.success) EXPECT_EQ(std::memcmp(records_, &before, sizeof before), 0) << "block 70 unchanged";
    else EXPECT_EQ(FestRecords_GetCompleted(records_), FestRecords_GetCompleted(&before) + 1);
  }
  // The not-recorded bit keeps a valid mission's records and flags alike.
  Mission first;
  first.id = 0;
  first.own = 60;
  first.notRecorded = true;
  Set(first);
  const u32 word = records_->missions[0];
  End();
  EXPECT_EQ(records_->missions[0], word);
  EXPECT_FALSE(EventWork_FlagGet(GameData_GetEventWork(gd_), 2438));
}

TEST_F(FMissionEnd, AFailedMissionKeepsItsRecordsButEarnsNothing) {
  Mission m;
  m.target = 9000;
  m.own = 40;
  m.rewardItem = 5;
  m.rewardCount = 3;
  std::initializer_list<u32> others = {10, 10, 10, 10, 10, 10, 10, 10, 10};  // ten members, the player best
  Set(m, others);
  FestMissionResult r = End();
  EXPECT_EQ(r.success, 0);
  EXPECT_EQ(r.total, 130u);
  EXPECT_EQ(r.records, FMISSION_RESULT_NEW_RECORD | FMISSION_RESULT_NEW_BEST);
  EXPECT_EQ(FestRecords_GetMissionCount(records_, 1), 130u);
  EXPECT_EQ(FestRecords_GetMissionBest(records_, 1), 40u);
  EXPECT_EQ(FestRecords_GetMostParticipants(records_), 10u);
  EXPECT_EQ(FestRecords_GetTopScores(records_), 1u);
  EXPECT_TRUE(Medal(221));
  EXPECT_FALSE(Medal(222));
  EXPECT_EQ(FestRecords_GetCompleted(records_), 0u);
  EXPECT_EQ(FestRecords_GetMissionLevel(records_, 1), 0u);
  EXPECT_EQ(r.rewardItem, 0);
  EXPECT_EQ(r.rewardCount, 0);
  EXPECT_EQ(r.levelsGained, 0);
  EXPECT_FALSE(Medal(223));
  EXPECT_EQ(fest_->state & FEST_STATE_MASK, FEST_STATE_RESULT_TAKEN);
}

TEST_F(FMissionEnd, TheFirstMissionSetsItsFlagOnce) {
  Mission m;
  m.id = 0;
  m.own = 60;
  Set(m);
  End();
  EventWork *ev = GameData_GetEventWork(gd_);
  EXPECT_TRUE(EventWork_FlagGet(ev, 2438));
  EXPECT_EQ(*EventWork_GetWkPtr(ev, 16461), 3);
  m.own = 1;
  Set(m);
  End();  // failed, but the flag is already set
  EXPECT_EQ(*EventWork_GetWkPtr(ev, 16461), 3);
}

// Level points: p = total + the stored points (at most 1000); costs run
// 5, 10, ... 45 and then 50 each.
TEST_F(FMissionEnd, LevelsGainedFromTheTotal) {
  struct Case {
    u32 total, stored, level;
    bool morvane;
    u32 gained, points, after;
  } cases[] = {
      {1000, 0, 0, true, 10, 0, 10},     // 24 levels counted, cut to 10, points dropped
      {12, 0, 0, true, 1, 7, 1},         // 5 paid, 7 short of 10
      {12, 40, 0, false, 4, 2, 4},       // 52: 5 + 10 + 15 + 20
      {60, 0, 9, true, 1, 10, 10},       // cost 50 from level 9
      {60, 0, 998, true, 1, 10, 999},    // the counter stops at 999
      {60, 0, 999, true, 0, 10, 999},    // nothing added past 999
  };
  for (const Case &k : cases) {
    u8 *levels = GameData_GetMyPassPowerLevels(gd_);
    std::memset(levels + 12, 0, 4);
    const u32 offset = k.morvane ? 14 : 12;
    levels[offset] = (u8)k.level;
    levels[offset + 1] = (u8)(k.level >> 8);
    records_->levelPoints[0] = records_->levelPoints[1] = 0;
    records_->levelPoints[k.morvane] = (u8)k.stored;
    Mission m;
    m.target = 1;
    m.own = k.total;
    m.morvane = k.morvane;
    Set(m);
    FestMissionResult r = End();
    ASSERT_EQ(r.success, 1);
    EXPECT_EQ(r.hostEdition, k.morvane) << k.total;
    EXPECT_EQ(r.levelsGained, k.gained) << k.total << " " << k.level;
    EXPECT_EQ(FestRecords_GetLevelPoints(records_, k.morvane), k.points) << k.total << " " << k.level;
    const u32 after = k.morvane ? PassPowerLevel_GetMorvane(levels) : PassPowerLevel_GetLunvane(levels);
    EXPECT_EQ(after, k.after) << k.total;
    EXPECT_EQ(k.morvane ? PassPowerLevel_GetLunvane(levels) : PassPowerLevel_GetMorvane(levels), 0u);
  }
}

// Bonus by kind from the kit's rates (1/16 above 1000, 1/8 from 500, 1/4
// from 200, 1/2 from 100, all below), times (level + 1) / 3.
TEST_F(FMissionEnd, BonusAndExtraReward) {
  struct Case {
    const char *what;
    u32 kind, level, own, others, target, secondsLeft;
    u32 bonus;
    bool extra;
  } cases[] = {
      {"no bonus", 0, 3, 30, 0, 10, 100, 0, false},
      {"time, 0 seconds", 1, 0, 17, 0, 10, 0, 17, false},
      {"time", 1, 2, 10, 0, 10, 90, 16, false},               // 10 + 6 x 3 / 3
      {"time, cut", 1, 7, 90, 0, 10, 300, 99, false},
      {"score, one member", 2, 2, 30, 0, 10, 0, 30, true},   // 30 x 3 / 3; 30 >= 2 x 10
      {"score", 2, 0, 20, 280, 100, 0, 63, false},            // f 280: 20 + 80/4 + 100/2 + 100 = 190, / 3
      {"score, level 1", 2, 1, 10, 50, 30, 0, 40, false},     // 60 x 2 / 3; twice the target, but level 1
      {"score, not twice", 2, 2, 10, 100, 100, 0, 99, false},
  };
  for (const Case &k : cases) {
    Mission m;
    m.bonusKind = k.kind;
    m.level = k.level;
    m.own = k.own;
    m.target = k.target;
    m.rewardItem = 50;
    m.rewardCount = 3;
    m.extraItem = 70;
    m.extraCount = 2;
    if (k.others) Set(m, {k.others});
    else Set(m);
    fest_->secondsAtEnd = k.secondsLeft;
    FestMissionResult r = End();
    ASSERT_EQ(r.success, 1) << k.what;
    EXPECT_EQ(r.rewardItem, 50) << k.what;
    EXPECT_EQ(r.rewardCount, 3) << k.what;
    EXPECT_EQ(r.secondsLeft, k.secondsLeft) << k.what;
    EXPECT_EQ(r.bonusCount, k.bonus) << k.what;
    EXPECT_EQ(r.extraItem, k.extra ? 70 : 0) << k.what;
    EXPECT_EQ(r.extraCount, k.extra ? 2 : 0) << k.what;
  }
}

TEST_F(FMissionEnd, ACompletionRaisesTheLevelSetsTheFlagAndGivesMedals) {
  // Mission 1's header names completion flag 300.
  ASSERT_NE(fest_->missionTable, nullptr);
  fest_->missionTable[1 * 4 + 2] = 300 & 0xFF;
  fest_->missionTable[1 * 4 + 3] = 300 >> 8;
  records_->completed = 29;
  Mission m;
  m.level = 3;  // level 4 is past the records' levels: kept as it was
  m.own = 1200;
  Set(m);
  End();
  EXPECT_EQ(FestRecords_GetMissionLevel(records_, 1), 0u);
  EXPECT_TRUE(EventWork_FlagGet(GameData_GetEventWork(gd_), 300));
  for (u32 n : {223u, 224u, 229u}) EXPECT_TRUE(Medal(n)) << n;
  EXPECT_FALSE(Medal(230));
  EXPECT_FALSE(Medal(231));

  // Every counting mission cleared: in Morvane 2 missions 1, 3 and 4 of the
  // kit (2 is of category 1, the rest of category 3).
  m.level = 0;
  m.own = 60;
  for (u32 id : {3u, 4u}) {
    m.id = id;
    Set(m);
    End();
    EXPECT_EQ(Medal(231), false) << id;
  }
  m.id = 1;
  Set(m);
  End();
  EXPECT_TRUE(Medal(231));
  EXPECT_EQ(FestRecords_GetMissionLevel(records_, 2), 0u);
}

TEST_F(FMissionEnd, TheLogReaderCopiesTheNewestThree) {
  FMissionLogFApp *reader = FMissionLogFApp_Create(kHeap);
  FestMissionLog log;
  FestMissionLog_Clear(&log);
  EXPECT_FALSE(FMissionLogFApp_Read(&log, reader));
  for (u16 i = 1; i <= 4; i++) {
    FestMissionLogEntry e;
    FestMissionLogEntry_Clear(&e);
    e.name[0] = (u16)('a' + i);
    e.name[1] = CHAR_EOM;
    e.trainerId = i;
    e.callerValue = (u16)(10 * i);
    FestMissionLog_Add(&log, &e);
  }
  ASSERT_TRUE(FMissionLogFApp_Read(&log, reader));
  for (u32 k = 0; k < 3; k++) {
    EXPECT_EQ(reader->entries[k].id, 4 - k);
    EXPECT_EQ(reader->entries[k].score, 10 * (4 - k));
    EXPECT_EQ(QJL_StrBufGetStringPtr(reader->entries[k].name)[0], 'a' + 4 - k);
  }
  // A count past the 30 entries (a crafted log) reads the 30 it has.
  log.count = 200;
  ASSERT_TRUE(FMissionLogFApp_Read(&log, reader));
  EXPECT_EQ(reader->entries[0].id, log.entries[29].trainerId);
  FMissionLogFApp_Free(reader);
}

}  // namespace
}  // namespace fmission_logf_app_test

namespace fmission_logf_app_test {
namespace {

// The ticker's display: the newest entry on top, one already on top only
// refreshed, the second moved up, others pushed in with the third dropped;
// the next line printed follows the one printed last.
TEST_F(FMissionEnd, TheTickerMergesTheNewestEntriesWithoutDuplicates) {
  FMissionAppWork w{};
  w.heap = kHeap;
  for (FMissionLogLine &l : w.log) l.name = QJL_StrBufCreate(8, kHeap);
  w.lastPrinted.name = QJL_StrBufCreate(8, kHeap);
  QJL_StrBuf *name = QJL_StrBufCreate(8, kHeap);
  auto add = [&](u16 id, u16 score) {
    u16 chars[2] = {(u16)('a' + id), CHAR_EOM};
    QJL_StrBufLoadString(name, chars);
    FMissionLogShown e{name, score, id};
    FMissionApp_AddLogEntry(&w, &e);
  };
  auto ids = [&] { return std::vector<u16>{w.log[0].id, w.log[1].id, w.log[2].id}; };
  add(0, 5);  // an empty entry is skipped
  EXPECT_EQ(w.logCount, 0u);
  add(1, 10);
  add(1, 12);
  EXPECT_EQ(ids(), (std::vector<u16>{1, 0, 0}));
  EXPECT_EQ(w.log[0].score, 12);
  add(2, 20);
  add(1, 13);  // the second comes to the top
  EXPECT_EQ(ids(), (std::vector<u16>{1, 2, 0}));
  EXPECT_EQ(w.log[0].score, 13);
  add(3, 30);
  add(4, 40);
  EXPECT_EQ(ids(), (std::vector<u16>{4, 3, 1}));
  EXPECT_EQ(w.logCount, 3u);
  QJL_StrBufFree(name);
  for (FMissionLogLine &l : w.log) QJL_StrBufFree(l.name);
  QJL_StrBufFree(w.lastPrinted.name);
}

}  // namespace
}  // namespace fmission_logf_app_test
