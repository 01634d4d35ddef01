// The battle client's test hooks: the move sweep's list, its replies, server
// commands and party list, and the pilot's move pick and switch, each on
// clients of their own whose adapters the cases drive as the server would.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/options.h"
#include "battle_game_fixture.h"
#include "btl_client_fixture.h"
#include "hid_frames.h"
#include "kit_field_process.h"
#include "m2/btl_action.h"
#include "m2/btl_calc.h"
#include "m2/btl_client.h"
#include "m2/btl_condition.h"
#include "m2/btl_client_select.h"
#include "m2/btl_event.h"
#include "m2/btl_main.h"
#include "m2/btl_sweep.h"
#include "m2/btl_svflow.h"
#include "m2/btl_vren.h"
#include "m2/btlv_core_ops.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/pass_power.h"
#include "m2/text_rnd.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace m2test {
extern bool gQuietRing;  // the ringtone stop a new event makes waits for no sound driver
}

namespace btlsweep {

using namespace QZ_NS;

const m2test::KitStats kStats{40, 20, 20, 20, 20, 20};
enum : u16 { MOVE_FIGHTING = 280, MOVE_STATUS = 282, MOVE_GROUND = 287 };
enum : u32 { TYPE_POISON = 3, SC_EXP_GAIN = 69, SC_MOVE_MSG = 89 };

u32 Fight(u16 move, u32 target) { return BTL_ACTION_FIGHT | target << 4 | (u32)move << 7; }
u32 Change(u32 pos, u32 index) { return BTL_ACTION_SWITCH | pos << 4 | index << 7; }

// An option set for one case.
struct Option {
  const char *name;
  Option(const char *n, const char *value) : name(n) { QzOptionSet(n, value); }
  ~Option() { QzOptionSet(name, nullptr); }
};

size_t Count(const std::string &text, const std::string &what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

class SweepHooks : public m2test::BattleClientCase {
 protected:
  // Member n of a client's party, in the clients' and the server's
  // containers alike, with these moves and hp.
  BattleVren *Add(u32 client, u32 n, std::initializer_list<u16> moves, u32 hp = 40) {
    const u8 id = (u8)(GetClientFirstVrenID(client) + n);
    BattleVren *v = nullptr;
    for (VoskCon *con : {&work_->clientCon, &work_->serverCon}) {
      PartyVsk *c = VoskParty_NewVsk(1, 20, 1, 0, 0, 0);
      sources_.push_back(c);
      const u32 stats[6] = {kStats.hp, kStats.attack, kStats.defense, kStats.speed, kStats.spAttack, kStats.spDefense};
      for (u32 i = 0; i < 6; i++) VoskParty_SetParam(c, P_STATS + i, &stats[i]);
      VoskParty_SetParam(c, P_HP, &hp);
      u32 slot = 0;
      for (u16 m : moves) VoskParty_SetMove(c, m, slot++);
      for (; slot < 4; slot++) VoskParty_SetMove(c, 0, slot);
      BattleVren *made = BattleVren_Create(c, id, 0);
      made_.push_back(made);
      con->vrens[id] = made;
      AddBattleVrenToParty(&con->parties[client], made);
      if (con == &work_->clientCon) v = made;
    }
    return v;
  }
  BattleVren *Server(u32 client, u32 n) { return GetClientVrenData(&work_->serverCon, client, n); }
  void TearDown() override {
    for (VoskCon *con : {&work_->clientCon, &work_->serverCon}) {
      for (BattleParty &p : con->parties) BattleParty_Clear(&p);
      for (BattleVren *&v : con->vrens) v = nullptr;
    }
    BattleClientCase::TearDown();
  }
  // The client's reply of one fight word, through the hook; the word after.
  static u32 Reply(BattleClient *c, u32 word) {
    c->actions[0] = word;
    EXPECT_TRUE(PortSweep_Send(c, BattleClient_GetAdapter(c), c->actions, 4));
    return c->actions[0];
  }
  // A player and a foe facing each other.
  void Face() {
    player_ = MakeClient(0, CLIENT_KIND_PLAYER);
    foe_ = MakeClient(1, CLIENT_KIND_AI);
    Add(0, 0, {MOVE_FIGHTING}, 40);
    Add(1, 0, {MOVE_FIGHTING}, 40);
  }
  BattleClient *player_ = nullptr;
  BattleClient *foe_ = nullptr;
};

// The list reads the move table's size from the kit.
using SweepList = SweepHooks;

TEST_F(SweepList, PairsParseUntilOneDoesNotOrNamesAMoveOutsideTheTable) {
  const struct {
    const char *list;
    std::vector<u16> our, foe;
  } cases[] = {
      {"33:45,45:33", {33, 45}, {45, 33}},
      {"", {}, {}},                       // an empty list: no case
      {"33:45,x:1,45:33", {33}, {45}},    // a pair that does not parse ends it
      {"33:45,45", {33}, {45}},           // so does half a pair
      {"33:45,,45:33", {33}, {45}},       // one comma is skipped, not two
      {"33:45,45:33,", {33, 45}, {45, 33}},
      {"33:45,45:60000", {33}, {45}},     // past the move table's records
      {"33:45,-2:33", {33}, {45}},        // below them
      {"0:45", {}, {}},                   // move 0 is no move
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.list);
    u16 our[SWEEP_CASES_MAX] = {}, foe[SWEEP_CASES_MAX] = {};
    const u32 n = PortSweep_Parse(c.list, our, foe);
    EXPECT_EQ(std::vector<u16>(our, our + n), c.our);
    EXPECT_EQ(std::vector<u16>(foe, foe + n), c.foe);
  }
}

TEST_F(SweepList, AtMostTheTableOfCasesIsStored) {
  std::string list;
  for (int i = 0; i < (int)SWEEP_CASES_MAX + 6; i++) list += "33:45,";
  std::vector<u16> our(SWEEP_CASES_MAX + 8, 0), foe(SWEEP_CASES_MAX + 8, 0);
  EXPECT_EQ(PortSweep_Parse(list.c_str(), our.data(), foe.data()), (u32)SWEEP_CASES_MAX);
  EXPECT_EQ(our[SWEEP_CASES_MAX], 0) << "nothing past the table";
}

// Two pairs: the player's first two action replies start a case each (its
// creatures refilled, the case announced) and take "our" moves; the foe's
// take "foe" moves by its own count; a reply that is not an action reply
// counts for nothing; the player's third ends the list.
TEST_F(SweepHooks, TwoPairsRunTwoCasesAndThePlayersThirdActionReplyEndsTheList) {
  Option list("QZPORT_QZ_TESTLIST", "33:45,45:33");
  Face();
  BattleVren *own = player_->party->members[0];
  HPSub(own, 30);
  HPSub(Server(0, 0), 25);
  BattleVren_SetStatStage(Server(1, 0), STAT_SPEED, 9);
  testing::internal::CaptureStderr();

  EXPECT_EQ(BattleAction_GetFightMove(Reply(player_, Fight(MOVE_FIGHTING, 1))), 33);
  EXPECT_EQ(BattleAction_GetAction(player_->actions[0]), (u32)BTL_ACTION_FIGHT);
  EXPECT_EQ(GetBattleVrenStat(own, BVAL_HP), 40) << "refilled in the clients' container";
  EXPECT_EQ(GetBattleVrenStat(Server(0, 0), BVAL_HP), 40) << "and in the server's";
  EXPECT_EQ(GetBattleVrenStat(Server(1, 0), BVAL_SPEED_STAGE), (s32)BTL_STAGE_NEUTRAL) << "the foe's stages reset";
  EXPECT_EQ(PortSweep_GetDamageContainer(), &work_->serverCon);
  EXPECT_EQ(BattleAction_GetFightMove(Reply(foe_, Fight(MOVE_FIGHTING, 0))), 45);

  // Not action replies: a reply elsewhere, a switch first, four words.
  u32 other = Fight(MOVE_FIGHTING, 1);
  EXPECT_TRUE(PortSweep_Send(player_, BattleClient_GetAdapter(player_), &other, 4));
  EXPECT_EQ(BattleAction_GetFightMove(other), MOVE_FIGHTING);
  EXPECT_EQ(Reply(player_, Change(0, 1)), Change(0, 1));
  player_->actions[0] = Fight(MOVE_FIGHTING, 1);
  EXPECT_TRUE(PortSweep_Send(player_, BattleClient_GetAdapter(player_), player_->actions, 16));
  EXPECT_EQ(BattleAction_GetFightMove(player_->actions[0]), MOVE_FIGHTING);

  HPSub(own, 10);
  EXPECT_EQ(BattleAction_GetFightMove(Reply(player_, Fight(MOVE_FIGHTING, 1))), 45);
  EXPECT_EQ(GetBattleVrenStat(own, BVAL_HP), 40);
  EXPECT_EQ(BattleAction_GetFightMove(Reply(foe_, Fight(MOVE_FIGHTING, 0))), 33);
  EXPECT_EQ(BattleAction_GetFightMove(Reply(player_, Fight(MOVE_FIGHTING, 1))), MOVE_FIGHTING) << "past the list";
  const std::string err = testing::internal::GetCapturedStderr();

  const size_t first = err.find("sweep: case 0 our 33 foe 45 start at V-blank ");
  const size_t second = err.find("sweep: case 1 our 45 foe 33 start at V-blank ");
  const size_t end = err.find("sweep: end list at V-blank ");
  ASSERT_NE(first, std::string::npos) << err;
  ASSERT_NE(second, std::string::npos) << err;
  ASSERT_NE(end, std::string::npos) << err;
  EXPECT_LT(first, second);
  EXPECT_LT(second, end);
  EXPECT_EQ(Count(err, " start at V-blank"), 2u) << err;
  EXPECT_EQ(Count(err, "sweep: end"), 1u) << err;
}

// The foe's replies past the list stay its own; an empty list ends the
// sweep at the player's first action reply, with no case.
TEST_F(SweepHooks, AnEmptyListEndsTheSweepAtThePlayersFirstActionReply) {
  Option list("QZPORT_QZ_TESTLIST", "");
  Face();
  testing::internal::CaptureStderr();
  EXPECT_EQ(BattleAction_GetFightMove(Reply(foe_, Fight(MOVE_FIGHTING, 0))), MOVE_FIGHTING);
  EXPECT_EQ(BattleAction_GetFightMove(Reply(player_, Fight(MOVE_FIGHTING, 1))), MOVE_FIGHTING);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("sweep: end list at V-blank "), std::string::npos) << err;
  EXPECT_EQ(err.find("sweep: case"), std::string::npos) << err;
}

// Without the variables the reply goes on as it was, and nothing is said;
// the damage cap's container is published all the same.
TEST_F(SweepHooks, WithoutTheListTheReplyPassesUntouched) {
  Face();
  testing::internal::CaptureStderr();
  EXPECT_EQ(Reply(player_, Fight(MOVE_FIGHTING, 1)), Fight(MOVE_FIGHTING, 1));
  u32 size = 0;
  EXPECT_EQ(BtlAdapter_GetReturnData(BattleClient_GetAdapter(player_), &size), player_->actions);
  EXPECT_EQ(size, 4u);
  BtlServerCmdQueue q{};
  BtlServerCmdQueue_Init(&q);
  BtlServerCmdQueue_Put(&q, SC_MOVE_MSG, 0, 33);
  s32 args[BTL_CLIENT_CMD_ARGS] = {};
  EXPECT_EQ(PortSweep_ReadCmd(player_, &q, args), (u32)SC_MOVE_MSG);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(PortSweep_GetDamageContainer(), &work_->serverCon);
}

// While a case runs: a player's creature down at another reply, the
// experience command and the party list each end the sweep as "battle";
// the moves carried out are logged from the player's commands only.
TEST_F(SweepHooks, ACaseEndsAsBattleAtAFaintTheExperienceOrThePartyList) {
  Option list("QZPORT_QZ_TESTLIST", "33:45,45:33");
  Face();
  testing::internal::CaptureStderr();
  u32 other = 0;
  EXPECT_TRUE(PortSweep_Send(player_, BattleClient_GetAdapter(player_), &other, 4));
  PortSweep_VoskList(nullptr, 0, 0, FALSE, nullptr);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "") << "no case runs yet";

  Reply(player_, Fight(MOVE_FIGHTING, 1));
  testing::internal::CaptureStderr();
  EXPECT_TRUE(PortSweep_Send(player_, BattleClient_GetAdapter(player_), &other, 4));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the first member stands";
  HPSub(player_->party->members[0], 40);
  testing::internal::CaptureStderr();
  EXPECT_TRUE(PortSweep_Send(foe_, BattleClient_GetAdapter(foe_), &other, 4));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the foe's replies end nothing";
  testing::internal::CaptureStderr();
  EXPECT_TRUE(PortSweep_Send(player_, BattleClient_GetAdapter(player_), &other, 4));
  EXPECT_EQ(Count(testing::internal::GetCapturedStderr(), "sweep: end battle at V-blank "), 1u);

  BtlServerCmdQueue q{};
  BtlServerCmdQueue_Init(&q);
  BtlServerCmdQueue_Put(&q, SC_MOVE_MSG, 12, 45);
  BtlServerCmdQueue_Put(&q, SC_EXP_GAIN, 0, 100);
  BtlServerCmdQueue copy = q;
  s32 args[BTL_CLIENT_CMD_ARGS] = {};
  testing::internal::CaptureStderr();
  EXPECT_EQ(PortSweep_ReadCmd(foe_, &copy, args), (u32)SC_MOVE_MSG);
  EXPECT_EQ(PortSweep_ReadCmd(foe_, &copy, args), (u32)SC_EXP_GAIN);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the foe's commands say nothing";
  testing::internal::CaptureStderr();
  EXPECT_EQ(PortSweep_ReadCmd(player_, &q, args), (u32)SC_MOVE_MSG);
  EXPECT_EQ(args[0], 12);
  EXPECT_EQ(args[1], 45);
  EXPECT_EQ(PortSweep_ReadCmd(player_, &q, args), (u32)SC_EXP_GAIN);
  PortSweep_VoskList(nullptr, 0, 0, FALSE, nullptr);
  err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("sweep: exec battler 12 move 45 at V-blank "), std::string::npos) << err;
  EXPECT_EQ(Count(err, "sweep: end battle at V-blank "), 2u) << err;
}

using SweepHooksExit = SweepHooks;

// With QZPORT_QZ_TESTEXIT the list's end ends the program, as does the
// player's action reply with QZPORT_QZ_TESTSLOT; both with status 0.
TEST_F(SweepHooksExit, TheListsEndOrTheSlotTestEndsTheProgramWithStatusZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  m2test::ChildFoldersHere here;
  Face();
  Option exit("QZPORT_QZ_TESTEXIT", "1");
  {
    Option list("QZPORT_QZ_TESTLIST", "33:45");
    Reply(player_, Fight(MOVE_FIGHTING, 1));
    EXPECT_EXIT(Reply(player_, Fight(MOVE_FIGHTING, 1)), testing::ExitedWithCode(0), "sweep: end list at V-blank");
  }
  Option slot("QZPORT_QZ_TESTSLOT", "1");
  EXPECT_EXIT(Reply(player_, Fight(MOVE_FIGHTING, 1)), testing::ExitedWithCode(0), "test: moves done at V-blank");
  // The foe's replies are no test slot.
  EXPECT_EQ(BattleAction_GetFightMove(Reply(foe_, Fight(MOVE_FIGHTING, 0))), MOVE_FIGHTING);
}

// ---------------------------------------------------------------- the pilot

class PilotHooks : public SweepHooks {
 protected:
  void SetUp() override {
    SweepHooks::SetUp();
    player_ = MakeClient(0, CLIENT_KIND_PLAYER);
    foe_ = MakeClient(1, CLIENT_KIND_AI);
    target_ = Add(1, 0, {MOVE_STATUS});
    ChangeVoskType(target_, VoskTypePair_MakeMonotype(TYPE_POISON));
  }
  BattleVren *target_ = nullptr;
};

// Against a poison foe the ground move hits double and the fighting move
// half. A chosen status move gives way to the move that hurts most, logged,
// with the action's other fields kept; a chosen move that hurts at all
// stays, unlogged; nothing changes without the pilot or for an action that
// is no fight.
TEST_F(PilotHooks, AChosenMoveThatHurtsNothingGivesWayToTheMoveThatHurtsMost) {
  BattleVren *own = Add(0, 0, {MOVE_STATUS, MOVE_FIGHTING, MOVE_GROUND});
  u32 action = Fight(MOVE_STATUS, 1);
  PortBattle_PickMove(player_, own, &action);
  EXPECT_EQ(action, Fight(MOVE_STATUS, 1)) << "no pilot";

  Option pilot("QZPORT_PILOT", "1");
  EXPECT_EQ(PortTarget(player_, own), target_);
  EXPECT_EQ(PortBestMove(player_, own, target_, MOVE_STATUS), 2);
  EXPECT_EQ(PortBestMove(player_, own, target_, MOVE_FIGHTING), 1) << "half still hurts: the choice is kept";
  testing::internal::CaptureStderr();
  action = Fight(MOVE_STATUS, 1);
  BattleAction_SetMoveInfoFlag(&action);
  PortBattle_PickMove(player_, own, &action);
  EXPECT_EQ(BattleAction_GetFightMove(action), MOVE_GROUND);
  EXPECT_TRUE(BattleAction_GetMoveInfoFlag(action)) << "the other fields kept";
  EXPECT_EQ(action >> 4 & 7, 1u);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "pilot: battle move: #1's slot 2 (move 287) against #1, not move 282\n");

  testing::internal::CaptureStderr();
  for (u16 kept : {MOVE_FIGHTING, MOVE_GROUND}) {
    action = Fight(kept, 1);
    PortBattle_PickMove(player_, own, &action);
    EXPECT_EQ(action, Fight(kept, 1));
  }
  u32 change = Change(0, 1);
  PortBattle_PickMove(player_, own, &change);
  EXPECT_EQ(change, Change(0, 1));
  EXPECT_FALSE(PortBattle_Switch(player_, own)) << "a lead whose move hurts stays";
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "nothing said";
}

// A lead whose moves hurt nothing switches to the first bench member that
// is not reserved and has a move that hurts; with none the command stays.
TEST_F(PilotHooks, ALeadThatHurtsNothingSwitchesToTheFirstFreeBenchMemberThatDoes) {
  Option pilot("QZPORT_PILOT", "1");
  BattleVren *own = Add(0, 0, {MOVE_STATUS});
  Add(0, 1, {MOVE_STATUS});
  Add(0, 2, {MOVE_GROUND});
  Add(0, 3, {MOVE_FIGHTING});
  player_->aiReserved[0] = 2;  // member 2 is promised elsewhere
  player_->currentIndex = 0;
  player_->shooterCosts[0] = 5;
  testing::internal::CaptureStderr();
  EXPECT_TRUE(PortBattle_Switch(player_, own));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "pilot: battle switch: no move of #1 hurts #1: party 3 (#1)\n");
  EXPECT_EQ(player_->actions[0], Change(0, 3));
  EXPECT_EQ(player_->shooterCosts[0], 0);
  EXPECT_EQ(player_->selProc, BattleClient_ActionSelectAutoRest);

  player_->aiReserved[0] = 3;
  player_->aiReserved[1] = 2;
  player_->actions[0] = 0;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(PortBattle_Switch(player_, own));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.rfind("pilot: battle switch: no move of #1 hurts #", 0), 0u) << err;
  EXPECT_EQ(player_->actions[0], 0u);
}

// ---------------------------------------------------------------- the kit's battle

// The test battle from the kit's field (QZPORT_QZ_TESTBATTLE), the player
// pressing A through its pages: the sweep forces its two pairs turn by
// turn and, with QZPORT_QZ_TESTEXIT, the player's third action reply ends
// the program with status 0.
class SweepKitBattle : public m2test::KitFieldProcess {
 protected:
  void SetUp() override {
    KitFieldProcess::SetUp();
    for (const char *a : {"a/0/0/2", "a/0/1/6", "a/0/1/7", "a/0/1/8", "a/0/1/9", "a/0/2/1", "a/0/2/4", "a/3/0/2",
                          "a/0/8/9", "a/0/9/0", "a/0/9/1", "a/0/9/2", "a/0/1/1", "a/0/2/3", "a/0/6/5", "a/0/6/6"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QVL_PersonalInit(0);
    PassPower_Init();
    QJL_TextRndInit(0);
    m2test::StartMusicStack();
    m2test::gQuietRing = true;
    gFadeSet = true;
    gFading = FALSE;
  }
  void TearDown() override {
    m2test::gQuietRing = false;
    gFadeSet = false;
    KitFieldProcess::TearDown();
  }
  // A sturdy lead of two moves, then frames until the battle is over.
  void Battle() {
    ASSERT_NE(Enter(), nullptr);
    VoskParty *party = GameData_GetParty(GSYS_GetGameData(&sys_));
    PartyVsk *lead = VoskParty_NewVsk(1, 10, 1, 0, 0, 0);
    const u32 ability = 3;
    VoskParty_SetParam(lead, 10, &ability);
    VoskParty_SetMove(lead, 280, 0);
    VoskParty_SetMove(lead, 281, 1);
    for (u32 p : {161u, 160u, 163u, 166u}) {
      const u32 sturdy = 999;
      VoskParty_SetParam(lead, p, &sturdy);
    }
    VoskParty_AddVsk(party, lead);
    QJL_HeapFree(lead);
    Option battle("QZPORT_QZ_TESTBATTLE", "25:30");
    for (int frame = 0; frame < m2test::kBattleFrames; frame++) {
      m2test::HoldKeys(frame % 2 ? (u32)KEY_A : 0u);
      GCTX_HIDUpdate();
      GSYS_Update(&sys_);
      QJL_VBlankUpdate();
    }
  }
};

TEST_F(SweepKitBattle, TwoPairsRunTwoCasesInTheKitsBattleAndTheListsEndExitsWithStatusZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  m2test::ChildFoldersHere here;
  Option list("QZPORT_QZ_TESTLIST", "33:45,45:33");
  Option exit("QZPORT_QZ_TESTEXIT", "1");
  // Each case's two moves are carried out, ours by creature 0 and the
  // foe's by its own, in either order.
  EXPECT_EXIT(Battle(), testing::ExitedWithCode(0),
              "sweep: case 0 our 33 foe 45 start at V-blank [0-9]+\n"
              ".*(battler 0 move 33 .*battler [1-9][0-9]* move 45 |battler [1-9][0-9]* move 45 .*battler 0 move 33 )"
              ".*sweep: case 0 done at V-blank .*sweep: case 1 our 45 foe 33 start at V-blank [0-9]+\n"
              ".*(battler 0 move 45 .*battler [1-9][0-9]* move 33 |battler [1-9][0-9]* move 33 .*battler 0 move 45 )"
              ".*sweep: case 1 done at V-blank .*sweep: end list at V-blank [0-9]+\n");
}

} // namespace btlsweep
