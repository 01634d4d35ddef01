// Whole battles through the battle process and its server: a wild battle
// where the player tries to run at equal speed until the seeded draw lets
// him, and the trainer battle's switch prompt, which comes only when a foe
// is replaced, never for the player's own position.
#include <algorithm>
#include <cstring>
#include <vector>

#include "battle_game_fixture.h"
#include "m2_test.h"
#include "btl_server_support.h"
#include "hid_frames.h"
#include "m2/btl_main.h"
#include "m2/btl_server.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/btl_svflow.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/player_info.h"
#include "m2/proc.h"
#include "m2/random.h"
#include "m2/vsk.h"
#include "m2/vsk_met.h"

namespace btl_turn_battle_test {

using namespace QZ_NS;
using namespace m2test;

enum : u32 { P_HP = 160, P_MAX_HP = 161, P_SPEED = 164, SPECIES = 3 };

struct Member {
  u32 speed, hp;
};

class TurnBattle : public m2test::BattleGameTest {
 protected:
  void SetUp() override {
    BattleGameTest::SetUp();
  }
  void TearDown() override {
    if (setup_) BtlSetup_Free(setup_);
    BattleGameTest::TearDown();
  }
  static void Fill(VoskParty *party, std::initializer_list<Member> members) {
    VoskParty_InitCore(party, PARTY_SLOTS);
    for (const Member &m : members) {
      PartyVsk *c = VoskParty_NewVsk(SPECIES, 20, 1, 0, 0, 0);
      VoskParty_AddVsk(party, c);
      QJL_HeapFree(c);
      PartyVsk *in = VoskParty_GetVsk(party, VoskParty_GetVskCount(party) - 1);
      for (auto [param, value] : {std::pair<u32, u32>{P_MAX_HP, m.hp}, {P_HP, m.hp}, {P_SPEED, m.speed}})
        VoskParty_SetParam(in, param, &value);
    }
  }
  BtlSetup *Make(u32 type, std::initializer_list<Member> own, std::initializer_list<Member> foe) {
    setup_ = BtlSetup_Create(0);
    BtlFieldStatus status{};
    BtlSetup_LoadGameData(setup_, gd_, &status);
    setup_->battleType = type;
    setup_->battleStyle = BTL_STYLE_SINGLE;
    setup_->result = 99;
    for (u32 i = 0; i < 2; i++) setup_->parties[i] = VoskParty_Create(0);
    Fill(setup_->parties[0], own);
    Fill(setup_->parties[1], foe);
    // The player's creatures were first trained by the named player, so they
    // obey at any level.
    const u16 name[] = {0x101, 0x102, 0xFFFF};
    copyTrainerName(GetGameDataPlayerInfo(gd_), name);
    for (u32 i = 0; i < VoskParty_GetVskCount(setup_->parties[0]); i++)
      VoskParty_SetupMetData(VoskParty_GetVsk(setup_->parties[0], i), 0, GetGameDataPlayerInfo(gd_), 0, 0);
    return setup_;
  }
  // Runs the process to its end, button A pressed every other frame for the
  // end's wait; the frames taken.
  int Run() {
    static PROC_FUNCTIONS procs = {BtlMain_ProcInit, BtlMain_ProcMain, BtlMain_ProcExit};
    QJL_ProcMgr *mgr = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr, -1, &procs, setup_);
    int frames = 0;
    do {
      HoldKeys(frames % 2 ? (u32)KEY_A : 0u);
      GCTX_HIDUpdate();
    } while (m2test::ProcessFrame(mgr) != 0 && ++frames < m2test::kBattleFrames);
    QJL_ProcMgrFree(mgr);
    return frames;
  }
  BtlSetup *setup_ = nullptr;
};

TEST_F(TurnBattle, AWildBattleAtEqualSpeedRunsWhenTheSeededDrawFallsUnderTheOdds) {
  Make(BTL_KIND_WILD, {{50, 999}}, {{50, 999}});
  // A recording keeps the battle's seeds in the set-up.
  BtlSetup_AllocRecBuffer(setup_, 0);
  // The wild creature knows only the kit's self-heal, which fails at full HP
  // and draws nothing, so each turn draws once.
  PartyVsk *wild = VoskParty_GetVsk(setup_->parties[1], 0);
  for (u32 slot = 0; slot < 4; slot++) VoskParty_SetMove(wild, slot ? 0 : 284, slot);
  for (u32 turn = 0; turn < 8; turn++) QueueReply(0, {EscapeWord()});
  const u32 heap1 = QJL_HeapGetFreeSize(1);
  ASSERT_LT(Run(), m2test::kBattleFrames);
  EXPECT_EQ(QJL_HeapGetFreeSize(1), heap1);

  // A generator started from the battle's seeds: each try draws below 256
  // against 128 and 30 more for each failure before it.
  MATHRandContext32 seeds;
  std::memcpy(&seeds, setup_->randomState, sizeof seeds);
  BtlCalc_ResetRand(&seeds);
  u32 failures = 0;
  while (BattleRandom(256) >= 128 + 30 * failures) {
    failures++;
    BattleRandom(100);  // the wild creature's move rolls its hit
  }
  ASSERT_LE(failures, 5u) << "sure after five failures";

  std::vector<u32> told;
  for (const auto &queue : SentQueues())
    for (const ServerCmd &c : queue)
      if ((c.cmd == 90 || c.cmd == 92) && !c.args.empty()) told.push_back(c.args[0]);
  std::vector<u32> want(failures, 73);
  want.push_back(72);
  EXPECT_EQ(told, want) << "each failure, then the escape";
  EXPECT_EQ(setup_->result, BTL_RES_RUN);
  EXPECT_EQ(setup_->money, 0);
}

TEST_F(TurnBattle, TheSwitchPromptComesForAReplacedFoeButNotForThePlayersOwnPosition) {
  struct Case {
    const char *what;
    std::initializer_list<Member> own, foe;
    bool prompt;
  } cases[] = {
      {"the foe's creature faints first", {{90, 999}, {10, 999}}, {{10, 1}, {10, 1}}, true},
      {"the player's creature faints first", {{10, 1}, {10, 999}}, {{90, 30}}, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::memset(gBtlScriptedCount, 0, sizeof gBtlScriptedCount);
    gBtlClientLogLength = 0;
    if (setup_) BtlSetup_Free(setup_);
    Make(BTL_KIND_TRAINER, c.own, c.foe);
    BtlMainWork work{};
    work.setup = setup_;
    ASSERT_TRUE(IsSwitchMode(&work)) << "the options ask for the prompt";
    ASSERT_LT(Run(), m2test::kBattleFrames);
    const std::vector<u32> sent = SentCmdNumbers();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), (u32)SVCMD_CHANGE_END_TURN), 1);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), (u32)SVCMD_SWITCH_PROMPT), c.prompt ? 1 : 0);
    EXPECT_EQ(QueuedCmds(61).size(), 1u) << "the replacement came in";
  }
}

} // namespace btl_turn_battle_test
