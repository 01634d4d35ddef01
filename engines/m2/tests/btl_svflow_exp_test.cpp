// Fainting and experience: an ally's faint gives nothing, a foe's gives the
// player's front creature its experience and effort, three levels at once,
// level 100 with effort only, the forced faint and the highest foe level.
#include "battle_game_fixture.h"
#include "flow_rig.h"

#include "btl_server_support.h"
#include "hid_frames.h"
#include "m2/key.h"
#include "m2/proc.h"
#include "m2/record.h"

namespace svflow_exp_test {

using namespace flowrig;

enum : u32 { LEAD = 0, SECOND = 1, FOE = 12, P_EXP = 8, P_LEVEL = 158, P_HP_EFFORT = 13, RECORD_EXP = 27 };

class Experience : public FlowRig {
 protected:
  void SetUp() override {
    FlowRig::SetUp();
    Start({{1, 20}, {1, 100}}, {{3, 30}}, BTL_KIND_WILD);
  }
  u32 ExpRecord() { return RecordGet((RecordBlock *)GameData_GetRecords(gd_), RECORD_EXP); }
};

TEST_F(Experience, AnAllysFaintGivesNothing) {
  EXPECT_FALSE(ServerControl_GainExpFromFainted(F(), V(SECOND)));
  EXPECT_TRUE(Cmds().empty());
}

TEST_F(Experience, AFoesFaintGivesTheFrontCreatureItsExperienceAndEffort) {
  const u32 exp = GetParty(V(LEAD), P_EXP), effort = GetParty(V(LEAD), P_HP_EFFORT);
  const u32 records = ExpRecord();
  // The kit's species 3: base experience 64, one hit-point effort point.
  // 64 x 30 / 5 = 384, scaled by 70^2.5 / 60^2.5 (40995 / 27885) plus one.
  const u32 gained = 565;
  EXPECT_TRUE(ServerControl_GainExpFromFainted(F(), V(FOE)));
  EXPECT_EQ(Cmds(), (std::vector<Cmd>{M(90, 42, {LEAD, gained}), C(62, {LEAD, 1, 0, 0, 0, 0, 0}),
                                      C(69, {LEAD, gained})}));
  EXPECT_EQ(GetParty(V(LEAD), P_EXP), exp + gained);
  EXPECT_EQ(GetParty(V(LEAD), P_HP_EFFORT), effort + 1);
  EXPECT_EQ(ExpRecord(), records + gained);
}

TEST_F(Experience, ACreatureAtLevel100GetsItsEffortWithoutAWord) {
  Start({{1, 100}}, {{3, 30}}, BTL_KIND_WILD);
  const u32 exp = GetParty(V(LEAD), P_EXP), effort = GetParty(V(LEAD), P_HP_EFFORT);
  EXPECT_FALSE(ServerControl_GainExpFromFainted(F(), V(FOE)));
  EXPECT_TRUE(Cmds().empty());
  EXPECT_EQ(GetParty(V(LEAD), P_EXP), exp);
  EXPECT_EQ(GetParty(V(LEAD), P_HP_EFFORT), effort + 1);
}

TEST_F(Experience, ThreeLevelsComeAtOnceAndLevel100GetsNothingAnnounced) {
  BattleParty *party = GetPartyData(&con_, 0);
  const u32 exp = GetParty(V(LEAD), P_EXP);
  // The kit's growth table 0 is the cube of the level.
  const u32 toThree = 23 * 23 * 23 - exp;
  SetParty(V(LEAD), 57, 0);  // a free move slot for the move of level 21
  BtlExpEntry entries[6]{};
  entries[0] = {toThree + 5, 1, {0, 2, 0, 0, 0, 0}};
  entries[1] = {500, 0, {1, 0, 0, 0, 0, 0}};
  EXPECT_TRUE(ServerControl_GiveExp(F(), party, entries));
  EXPECT_EQ(GetParty(V(LEAD), P_LEVEL), 23u);
  EXPECT_EQ(GetParty(V(LEAD), P_EXP), exp + toThree + 5);
  EXPECT_EQ(GetParty(V(LEAD), 57), 0u) << "the server learns no move: the client's level-up does";
  EXPECT_EQ(GetParty(V(SECOND), P_LEVEL), 100u);
  EXPECT_EQ(Cmds(), (std::vector<Cmd>{M(90, 43, {LEAD, toThree + 5}), C(62, {LEAD, 0, 2, 0, 0, 0, 0}),
                                      C(69, {LEAD, toThree + 5})}))
      << "the boosted message, and nothing for the creature at level 100";

  // Level-ups repeat until level 100, where the rest is dropped.
  Clear();
  Start({{1, 98}}, {{3, 30}});
  party = GetPartyData(&con_, 0);
  BtlExpEntry many[6]{};
  many[0] = {2000000, 0, {}};
  EXPECT_TRUE(ServerControl_GiveExp(F(), party, many));
  EXPECT_EQ(GetParty(V(LEAD), P_LEVEL), 100u);
  EXPECT_EQ(GetParty(V(LEAD), P_EXP), 100u * 100 * 100);
  EXPECT_EQ(Cmds().back(), C(69, {LEAD, 2000000}));

  // Nobody to hand anything to.
  Clear();
  BtlExpEntry none[6]{};
  none[1] = {500, 0, {}};
  EXPECT_FALSE(ServerControl_GiveExp(F(), party, none));
  EXPECT_TRUE(Cmds().empty());
}

TEST_F(Experience, AForcedFaintZeroesHPAndRunsTheFaintCheck) {
  EXPECT_TRUE(ServerControl_FaintVoskel(F(), V(FOE)));
  EXPECT_TRUE(IsFainted(V(FOE)));
  const std::vector<Cmd> seen = Cmds();
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[0], C(3, {FOE}));
  EXPECT_EQ(seen[1], C(67, {FOE, 0}));
  EXPECT_FALSE(ServerControl_FaintVoskel(F(), V(FOE))) << "a faint is processed once";
}

TEST_F(Experience, TheHighestFoeLevelCountsOnlyFoesOnTheField) {
  EXPECT_EQ(GetEnemyMaxLevel(F()), 30u);
  BtlPosVosk_RemoveVren(&F()->posTable, FOE);
  EXPECT_EQ(GetEnemyMaxLevel(F()), 1u) << "no foe on the field; the player's level-100 member doesn't count";
}

// A battle process on a local trainer battle: the stand-in clients fight
// with their first moves, the foe's only creature faints, and the lead, ten
// points short of level 21, gains its experience through the turn loop.
class ExperienceInBattle : public m2test::BattleGameTest {
 protected:
  void SetUp() override {
    BattleGameTest::SetUp();
  }
  void TearDown() override {
    if (setup_) BtlSetup_Free(setup_);
    BattleGameTest::TearDown();
  }
  int Run() {
    static PROC_FUNCTIONS procs = {BtlMain_ProcInit, BtlMain_ProcMain, BtlMain_ProcExit};
    QJL_ProcMgr *mgr = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr, -1, &procs, setup_);
    int frames = 0;
    do {
      m2test::HoldKeys(frames % 2 ? (u32)KEY_A : 0u);
      GCTX_HIDUpdate();
    } while (m2test::ProcessFrame(mgr) != 0 && ++frames < m2test::kBattleFrames);
    QJL_ProcMgrFree(mgr);
    return frames;
  }
  BtlSetup *setup_ = nullptr;
};

TEST_F(ExperienceInBattle, TheFoesFaintLevelsTheLeadThroughTheTurnLoop) {
  setup_ = BtlSetup_Create(0);
  BtlFieldStatus status{};
  BtlSetup_LoadGameData(setup_, gd_, &status);
  setup_->battleType = BTL_KIND_TRAINER;
  setup_->battleStyle = BTL_STYLE_SINGLE;
  for (u32 c = 0; c < 2; c++) {
    setup_->parties[c] = VoskParty_Create(0);
    PartyVsk *v = VoskParty_NewVsk(c == 0 ? 1 : 3, 20, 1, 0, 0, 0);
    VoskParty_AddVsk(setup_->parties[c], v);
    QJL_HeapFree(v);
  }
  PartyVsk *lead = VoskParty_GetVsk(setup_->parties[0], 0);
  const u32 nearly = 21 * 21 * 21 - 10, one = 1;
  VoskParty_SetParam(lead, P_EXP, &nearly);
  VoskParty_SetParam(VoskParty_GetVsk(setup_->parties[1], 0), 160, &one);
  ASSERT_LT(Run(), m2test::kBattleFrames);
  EXPECT_EQ(setup_->result, BTL_RES_WIN);
  // 64 x 20 / 5 x 1.5 for a trainer = 384, level 20 against 20 scales to
  // 385; the kit's lead isn't the player's own (trainer id 1), so it gains
  // 1.5 times as a trade from the same region: 577.5, whose half rounds down.
  const u32 gained = 577;
  const auto effort = m2test::QueuedCmds(62), exp = m2test::QueuedCmds(69);
  ASSERT_EQ(effort.size(), 1u);
  ASSERT_EQ(exp.size(), 1u);
  EXPECT_EQ(effort[0].args, (std::vector<u32>{LEAD, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(exp[0].args, (std::vector<u32>{LEAD, gained}));
  const auto messages = m2test::QueuedCmds(90);
  EXPECT_TRUE(std::find(messages.begin(), messages.end(),
                        m2test::ServerCmd{90, {43, LEAD, gained, BTL_MSG_END}}) != messages.end());
  PartyVsk *after = VoskParty_GetVsk(setup_->parties[0], 0);
  EXPECT_EQ(VoskParty_GetParam(after, P_LEVEL, nullptr), 21u) << "the party written back has the level";
  EXPECT_EQ(VoskParty_GetParam(after, P_EXP, nullptr), nearly + gained);
}

} // namespace svflow_exp_test
