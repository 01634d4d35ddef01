// The link battle demo as the linked battle process queues it before and
// after its battle: the trainers' balls from the two parties, each side's
// creatures left, the winner and loser labels or the draw, and the sounds
// of the scenes; a kind that is none ends at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "battle_game_fixture.h"
#include "game_system_fixture.h"
#include "m2_test.h"

#include "m2/battle_proc.h"
#include "m2/btl_main.h"
#include "m2/btl_setup.h"
#include "m2/cl_act.h"
#include "m2/comm_btl_demo.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/main.h"
#include "m2/player_info.h"
#include "m2/proc.h"
#include "m2/record.h"
#include "m2/services.h"
#include "m2/text_rnd.h"
#include "m2/ui_scene.h"
#include "m2/vsk.h"
#include "m2/wipe.h"

namespace comm_btl_demo_test {

using namespace QZ_NS;

constexpr u32 P_EGG = 76;
constexpr int kFrames = m2test::kBattleFrames;

// What one run of the demo showed: per trainer its balls' sequences and
// whether they show once the balls have stopped, the counts and labels.
struct Shown {
  u32 type = 0;
  std::vector<std::vector<int>> balls;  // -1: hidden
  u32 counts[2] = {};
  std::vector<int> labels;              // the label's sequence, -1 hidden
};
std::vector<Shown> gShown;
PROC_FUNCTIONS gDemo;

int Seq(ClActor *a) { return a && ClActor_IsVisible(a) ? (int)ClActor_GetSequence(a) : -1; }

int WatchingMain(QJL_Proc *p, int *s, void *param, void *work) {
  CommBtlDemoWork *w = (CommBtlDemoWork *)work;
  if (w && gShown.empty()) gShown.push_back({});
  if (w && gShown.back().type != 0 && gShown.back().type != w->type) gShown.push_back({});
  const int done = gDemo.main(p, s, param, work);
  if (!w || done) return done;
  Shown &seen = gShown.back();
  seen.type = w->type;
  const u32 trainers = CommBtlDemo_IsSingle(w->type) ? 2 : 4;
  bool stopped = w->trainers[0].balls.actors[0] != nullptr;
  for (u32 t = 0; t < trainers; t++) stopped = stopped && !w->trainers[t].balls.running;
  if (stopped) {
    seen.balls.assign(trainers, {});
    for (u32 t = 0; t < trainers; t++)
      for (u32 b = 0; b < w->trainers[t].balls.count; b++) seen.balls[t].push_back(Seq(w->trainers[t].balls.actors[b]));
  }
  if (w->result.labels[0]) {
    seen.counts[0] = w->result.counts[0];
    seen.counts[1] = w->result.counts[1];
    seen.labels.clear();
    for (ClActor *l : w->result.labels) seen.labels.push_back(Seq(l));
  }
  return done;
}

class LinkBattleDemo : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    for (const char *a : {"a/1/7/8", "a/0/2/3"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QJL_TextRndInit(0);
    gShown.clear();
    m2test::gSounds.clear();
    gDemo = CommBtlDemoProc;
    std::memset(&players_, 0, sizeof players_);
    for (u32 e = 0; e < 4; e++) {
      parties_[e] = VoskParty_Create(GAMESYS_HEAP);
      infos_[e] = PlayerInfo_Create(GAMESYS_HEAP);
      const u16 name[] = {(u16)('A' + e), 0xFFFF};
      copyTrainerName(infos_[e], name);
      setTrainerGender(infos_[e], (u8)(e & 1));
      players_.entries[e].party = parties_[e];
      players_.entries[e].info = infos_[e];
    }
  }
  void TearDown() override {
    for (u32 e = 0; e < 4; e++) QJL_HeapFree(parties_[e]), QJL_HeapFree(infos_[e]);
    CreatureGameSystemTest::TearDown();
  }
  void Fill(u32 e, u32 n, bool egg = false) {
    for (u32 i = 0; i < n; i++) {
      PartyVsk *c = VoskParty_NewVsk(1, 10, 1, 0, 0, GAMESYS_HEAP);
      const u32 one = 1;
      if (egg && i == 1) VoskParty_SetParam(c, P_EGG, &one);
      VoskParty_AddVsk(parties_[e], c);
      QJL_HeapFree(c);
    }
  }
  // The demo as the linked battle process runs it on the game system: the
  // intro, then the battle's outcome and each entry's states as the process
  // leaves them, then the result; the frames taken.
  int Run(bool multi, u32 result, const u8 (*states)[6]) {
    static PROC_FUNCTIONS watched;
    watched = {gDemo.init, WatchingMain, gDemo.end};
    int n = 0;
    for (u32 type : {multi ? BATTLE_DEMO_VS_MULTI : BATTLE_DEMO_VS_SINGLE,
                     multi ? BATTLE_DEMO_RESULT_MULTI : BATTLE_DEMO_RESULT_SINGLE}) {
      if (type == BATTLE_DEMO_RESULT_SINGLE || type == BATTLE_DEMO_RESULT_MULTI) {
        players_.result = result;
        for (u32 e = 0; e < 4; e++) std::memcpy(players_.entries[e].states, states[e], 6);
      }
      players_.demoType = type;
      GSYS_QueueProc(&sys_, BATTLE_DEMO_OVERLAY, &watched, &players_);
      while (sys_.procMgr && (sys_.procMgr->current || sys_.procMgr->callPending) && n < kFrames) {
        GSYS_Update(&sys_);
        QJL_WipeMain();
        QJL_VBlankUpdate();
        n++;
      }
    }
    return n;
  }
  BattlePlayers players_;
  VoskParty *parties_[4] = {};
  PlayerInfo *infos_[4] = {};
};

// The intro's balls show every filled slot as a creature left (a start
// resets the states), and the result's show each slot's state; the counts
// are the filled slots left. Sounds: the balls' (row 0, column 0), the
// versus (rows 1 and 3), the winner's label (row 2) or the draw (row 4).
TEST_F(LinkBattleDemo, IntroAndResultOfEachBattle) {
  struct Case {
    bool multi;
    u32 result;
    std::vector<int> labels;  // own, other, centre
  } cases[] = {
      {false, BATTLE_RESULT_WON, {7, 8, -1}},
      {false, BATTLE_RESULT_LOST, {8, 7, -1}},
      {false, BATTLE_RESULT_OTHER, {-1, -1, 9}},  // a draw
      {true, BATTLE_RESULT_WON, {7, 8, -1}},
      {true, BATTLE_RESULT_LOST, {8, 7, -1}},
  };
  Fill(0, 3, true);  // three, the second an egg
  Fill(1, 6);
  Fill(2, 1);
  Fill(3, 2);
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "multi " << c.multi << " result " << c.result);
    gShown.clear();
    m2test::gSounds.clear();
    for (u32 e = 0; e < 4; e++) std::memset(players_.entries[e].states, 3, 6);  // left over: reset by the intro
    // The entries' states after the battle, by client: client 0 has its
    // second fainted, client 1 its first hurt. A multi battle's entries go
    // by side: clients 0 and 2, then 1 and 3.
    u8 states[4][6] = {};
    states[0][1] = 2;
    states[c.multi ? 2 : 1][0] = 1;
    states[c.multi ? 2 : 1][5] = 3;
    ASSERT_LT(Run(c.multi, c.result, states), kFrames);
    ASSERT_EQ(gShown.size(), 2u);
    EXPECT_EQ(gShown[0].type, c.multi ? 3u : 1u);
    EXPECT_EQ(gShown[1].type, c.multi ? 4u : 2u);
    ASSERT_EQ(gShown[0].balls.size(), c.multi ? 4u : 2u);
    ASSERT_EQ(gShown[1].balls.size(), c.multi ? 4u : 2u);
    const int n = c.multi ? 3 : 6;
    auto slots = [&](u32 filled, std::vector<int> first) {
      first.resize(filled);
      while (first.size() < (size_t)n) first.push_back(13);
      first.resize(n);
      return first;
    };
    if (!c.multi) {
      EXPECT_EQ(gShown[0].balls[0], slots(3, {10, 10, 10}));
      EXPECT_EQ(gShown[0].balls[1], slots(6, {10, 10, 10, 10, 10, 10}));
      EXPECT_EQ(gShown[1].balls[0], slots(3, {10, 12, 10}));
      EXPECT_EQ(gShown[1].balls[1], slots(6, {11, 10, 10, 10, 10, 13}));
      EXPECT_EQ(gShown[1].counts[0], 2u);
      EXPECT_EQ(gShown[1].counts[1], 5u);
    } else {
      // Own side: entries 0 and 1 from clients 0 and 2; the other 1 and 3.
      EXPECT_EQ(gShown[0].balls[2], slots(1, {10}));
      EXPECT_EQ(gShown[1].balls[0], slots(3, {10, 12, 10}));
      EXPECT_EQ(gShown[1].balls[2], slots(1, {11}));
      EXPECT_EQ(gShown[1].balls[3], slots(2, {10, 10}));
      EXPECT_EQ(gShown[1].counts[0], 2u + 6u);
      EXPECT_EQ(gShown[1].counts[1], 1u + 2u);
    }
    EXPECT_EQ(gShown[1].labels, c.labels);
    const bool draw = c.result == BATTLE_RESULT_OTHER;
    std::vector<u16> sounds = {1700, 1701, 1703, 1700};
    sounds.push_back(draw ? 1704 : 1702);
    EXPECT_EQ(m2test::gSounds, sounds);
    EXPECT_EQ(QJL_HeapGetBase(COMM_BTL_DEMO_HEAP), nullptr);
  }
}

// A kind past the table ends the demo at once with one line and makes nothing.
TEST_F(LinkBattleDemo, AKindThatIsNoneEndsAtOnce) {
  for (u32 type : {0u, 5u, 200u}) {
    players_.demoType = type;
    QJL_ProcMgr *mgr = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr, -1, &CommBtlDemoProc, &players_);
    testing::internal::CaptureStderr();
    int n = 0;
    while (QJL_ProcMgrUpdate(mgr) != 0 && ++n < 10) {
    }
    const std::string err = testing::internal::GetCapturedStderr();
    QJL_ProcMgrFree(mgr);
    EXPECT_LT(n, 10) << type;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("link battle demo"), std::string::npos) << err;
    EXPECT_EQ(QJL_HeapGetBase(COMM_BTL_DEMO_HEAP), nullptr);
  }
}

// The play records: each counter with the won, lost or draw counter beside
// it; a draw counts only where the counter has one; any other adds nothing.
TEST_F(LinkBattleDemo, TheRecordsOfAResult) {
  struct Case {
    u32 counter, result;
    std::vector<u32> added;
  } cases[] = {
      {13, 0, {13, 14}}, {13, 1, {13, 15}}, {13, 2, {13}},     {17, 0, {17, 18}}, {17, 1, {17, 19}},
      {17, 2, {17, 20}}, {37, 0, {37, 38}}, {37, 1, {37, 39}}, {37, 2, {37}},     {12, 0, {}},
  };
  RecordBlock *records = (RecordBlock *)GameData_GetRecords(GSYS_GetGameData(&sys_));
  for (const Case &c : cases) {
    std::vector<u32> before(45);
    for (u32 r = 0; r < 45; r++) before[r] = RecordGet(records, r);
    CommBtlDemo_AddRecord(records, c.counter, c.result);
    std::vector<u32> added;
    for (u32 r = 0; r < 45; r++)
      if (RecordGet(records, r) != before[r]) added.push_back(r);
    EXPECT_EQ(added, c.added) << c.counter << " " << c.result;
  }
  // Without a link's service, or without records, a result counts nothing.
  players_.records = records;
  players_.result = 0;
  std::vector<u32> before(45);
  for (u32 r = 0; r < 45; r++) before[r] = RecordGet(records, r);
  CommBtlDemo_AddRecords(&players_);
  for (u32 r = 0; r < 45; r++) EXPECT_EQ(RecordGet(records, r), before[r]) << r;
  players_.records = nullptr;
  CommBtlDemo_AddRecords(&players_);
}

}  // namespace comm_btl_demo_test
