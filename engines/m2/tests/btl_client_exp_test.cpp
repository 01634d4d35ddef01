// The player's client playing out an experience gain, fed the server's
// command as the server sends it: the gauge, each level's effect, message,
// jingle and window, the move learned into a free slot, and the dialogue
// to forget a move when four are known, seen at the view's seam.
#include <string>
#include <vector>

#include "battle_game_fixture.h"
#include "btl_client_fixture.h"
#include "btl_view_log.h"
#include "hid_frames.h"
#include "m2/key.h"
#include "m2/btl_client_exp.h"
#include <algorithm>
#include "m2/btl_vren.h"
#include "m2/vsk_data.h"

using namespace QZ_NS;

namespace btl_client_exp_test {

using Seen = std::vector<std::string>;

// P_MOVE is the first of four parameters in a row: slot s is 54 + s, and the last slot is 57.
enum : u32 { SC_EXP_GAIN = 69, P_EXP = 8, P_MOVE = 54, P_LEVEL = 158, LEARNED = 280, LEAD = 0, BENCH = 1 };

const m2test::KitStats kStats{40, 20, 20, 20, 20, 20};

// Gives a player's client a lead and a bench creature, each with a copy on the server's side, and
// plays one experience command at a time to its end. A case sets experience and moves on the
// client's creature first, then calls Gain and compares the lines and both copies.
class ClientExp : public m2test::BattleClientCase {
 protected:
  void SetUp() override {
    BattleClientCase::SetUp();
    // The wraps pass the jingles on to the real sound calls, so the music stack has to be running.
    m2test::StartMusicStack();
    // The kit's species 1 at level 20, whose growth is the cube of the
    // level; it learns move 280 at 21. Each has a copy on the server's side.
    for (u8 id : {LEAD, BENCH}) {
      own_[id] = AddOwn(id, 1, kStats, 40);
      server_[id] = Add(id, id == LEAD ? 0 : 6, 1, 20, kStats, 40);
    }
    client_ = MakeClient(0, CLIENT_KIND_PLAYER);
    m2test::View() = {};
    m2test::View().on = true;
  }
  void TearDown() override {
    m2test::View() = {};
    BattleClientCase::TearDown();
  }
  // The creature made anew at the level, in its place in the client's party.
  void Remake(u8 id, u32 level, u16 species = 1) {
    PartyVsk *c = VoskParty_NewVsk(species, (u16)level, 1, 0, 0, 0);
    // Kept in the fixture's lists, as the new creature is reached elsewhere through plain
    // pointers.
    sources_.push_back(c);
    BattleVren *v = BattleVren_Create(c, id, 0);
    made_.push_back(v);
    BattleParty &party = work_->clientCon.parties[0];
    // The old pointer is the search key, so this loop has to run before own_ is overwritten below.
    for (BattleVren *&m : party.members)
      if (m == own_[id]) m = v;
    work_->clientCon.vrens[id] = own_[id] = v;
  }
  PartyVsk *Src(u32 id) { return GetSrcData(own_[id]); }
  u32 Get(u32 id, u32 p) { return VoskParty_GetParam(Src(id), p, nullptr); }
  void SetExp(u32 id, u32 exp) {
    VoskParty_SetParam(Src(id), P_EXP, &exp);
    // The battle copy took its values from the party data earlier, so it must be reloaded after
    // each change there.
    BattleVren_ReloadSrcData(own_[id]);
  }
  void FreeLastSlot(u32 id) {
    const u32 none = 0;
    // A zero move marks the slot as free, which lets a new move in without the forget dialogue.
    VoskParty_SetParam(Src(id), P_MOVE + 3, &none);
    BattleVren_ReloadSrcData(own_[id]);
  }
  // The command as the server queues it, run to its end; what the view saw.
  Seen Gain(u32 id, u32 exp) {
    BtlServerCmdQueue q{};
    // Packing the command through the server's own queue gives the client the same bytes as in a
    // battle. Only the filled part of the buffer is sent.
    BtlServerCmdQueue_Init(&q);
    EXPECT_TRUE(BtlServerCmdQueue_Put(&q, SC_EXP_GAIN, id, exp));
    Send(client_, ACMD_SERVER_CMD, std::vector<u8>(q.buffer, q.buffer + q.length));
    std::vector<u8> reply;
    // A pressed every other frame closes the level-up window's pages.
    for (int frame = 0; frame < 400 && !Replied(client_, &reply); frame++) {
      m2test::HoldKeys(frame % 2 ? (u32)KEY_A : 0u);
      GCTX_HIDUpdate();
      BattleClient_Main(client_);
    }
    // Released, so the next gain in the same case doesn't begin with A held.
    m2test::HoldKeys(0);
    EXPECT_TRUE(Replied(client_, &reply)) << "the experience is played out";
    return m2test::View().seen;
  }
  std::vector<u32> Moves(u32 id) {
    std::vector<u32> m;
    for (u32 s = 0; s < 4; s++) m.push_back(Get(id, P_MOVE + s));
    return m;
  }
  std::vector<u32> ServerMoves(u32 id) {
    std::vector<u32> m;
    // Read from the server's battle copy, while Moves reads the client's party data. Comparing the
    // two shows that a learned move reached both.
    for (u32 s = 0; s < 4; s++) m.push_back(MoveGetID(server_[id], s));
    return m;
  }
  BattleVren *own_[2]{}, *server_[2]{};
  BattleClient *client_ = nullptr;
};

std::string N(u32 v) { return std::to_string(v); }

TEST_F(ClientExp, ALevelUpWithAFreeSlotLearnsTheMoveThenTheRestFillsTheGauge) {
  m2test::View().gauge = TRUE;
  FreeLastSlot(LEAD);
  // Level 21 starts at 9261, so this is 9251. Of the 15 gained, 10 reach the level and 5 are left,
  // which gives 9266 and the last line "gauge 0 5".
  SetExp(LEAD, 21 * 21 * 21 - 10);
  const u32 hpBefore = Get(LEAD, 161);
  const Seen seen = Gain(LEAD, 15);
  EXPECT_EQ(Get(LEAD, P_LEVEL), 21u);
  EXPECT_EQ(Get(LEAD, P_EXP), 21u * 21 * 21 + 5);
  EXPECT_EQ(Moves(LEAD).back(), LEARNED);
  EXPECT_EQ(GetBattleVrenStat(own_[LEAD], BVS_LEVEL), 21) << "the battle copy reloaded";
  EXPECT_EQ(ServerMoves(LEAD), Moves(LEAD)) << "the server's copy learns it too";
  const u32 gain = Get(LEAD, 161) - hpBefore;
  EXPECT_EQ(seen, (Seen{"gauge 0 to level", "poseffect 0 605", "msg 60 0 21", "bgm 1301", "levelup 21 hp+" + N(gain),
                        "str 5 3 0 280 wait 80", "bgm 1301", "gauge 0 5"}));
}

TEST_F(ClientExp, ExperienceOverTwoLevelsPlaysTheLevelUpTwiceWithTheRest) {
  m2test::View().gauge = TRUE;
  FreeLastSlot(LEAD);
  SetExp(LEAD, 21 * 21 * 21 - 10);
  // Level 22 starts at 10648, which is 1397 away from 9251. The gain of 1400 is played as 10 up to
  // level 21, 1387 up to level 22 and a rest of 3.
  const u32 toTwentyTwo = 22 * 22 * 22 - (21 * 21 * 21 - 10);
  const Seen seen = Gain(LEAD, toTwentyTwo + 3);
  EXPECT_EQ(Get(LEAD, P_LEVEL), 22u);
  EXPECT_EQ(Get(LEAD, P_EXP), 22u * 22 * 22 + 3);
  std::vector<std::string> levels, gauges;
  for (const std::string &s : seen) {
    if (s.rfind("msg 60", 0) == 0) levels.push_back(s);
    if (s.rfind("gauge", 0) == 0) gauges.push_back(s);
  }
  EXPECT_EQ(levels, (Seen{"msg 60 0 21", "msg 60 0 22"}));
  EXPECT_EQ(gauges, (Seen{"gauge 0 to level", "gauge 0 to level", "gauge 0 3"}));
}

TEST_F(ClientExp, ABenchCreatureLevelsWithoutGaugeOrEffectButWithItsMessages) {
  m2test::View().gauge = TRUE;  // a gauge would stand, but the bench has no view position
  FreeLastSlot(BENCH);
  // One point short of level 21, so the gain of 1 lands exactly on it and leaves no rest.
  SetExp(BENCH, 21 * 21 * 21 - 1);
  const Seen seen = Gain(BENCH, 1);
  // The first argument of message 60 is the creature's id, here 1. The gain in hp is counted from
  // the 40 that the creature had at level 20.
  EXPECT_EQ(seen, (Seen{"msg 60 1 21", "bgm 1301", "levelup 21 hp+" + N(Get(BENCH, 161) - 40),
                        "str 5 3 1 280 wait 80", "bgm 1301"}));
  EXPECT_EQ(Moves(BENCH).back(), LEARNED);
}

TEST_F(ClientExp, AtLevel100NothingLevelsAndOnlyTheGaugeRuns) {
  const u32 top = 100 * 100 * 100;
  Remake(LEAD, 100);
  ASSERT_EQ(Get(LEAD, P_EXP), top);
  m2test::View().gauge = TRUE;
  // The gauge is still given the full 500, though the creature's experience stays at 1000000.
  EXPECT_EQ(Gain(LEAD, 500), (Seen{"gauge 0 500"}));
  EXPECT_EQ(Get(LEAD, P_EXP), top);
  m2test::View().seen.clear();
  m2test::View().gauge = FALSE;
  EXPECT_EQ(Gain(LEAD, 500), Seen{});
}

TEST_F(ClientExp, AMoveTheCreatureKnowsAlreadyIsPassedOver) {
  // The kit's species 3 learns move 2 at level 1 and again at 7.
  Remake(LEAD, 6, 3);
  // 342 is one short of the 343 where level 7 begins.
  SetExp(LEAD, 7 * 7 * 7 - 1);
  const std::vector<u32> before = Moves(LEAD);
  const Seen seen = Gain(LEAD, 1);
  EXPECT_EQ(Get(LEAD, P_LEVEL), 7u);
  // A learning message would come after the window, so the window's line being last shows that
  // none was started.
  EXPECT_EQ(seen.back().rfind("levelup 7", 0), 0u) << "no learning message after the window";
  EXPECT_EQ(Moves(LEAD), before);
}

// Four moves known: the question, the forget screen and their answers.
TEST_F(ClientExp, FourMovesKnownAskToForgetOneWithEveryAnswer) {
  struct Case {
    const char *what;
    std::vector<u8> answers, slots;
    Seen dialogue;
    bool learned;
  };
  const std::vector<u32> before = Moves(LEAD);
  // A free slot would take the move without a question, and the dialogue under test would not
  // start.
  ASSERT_EQ(std::count(before.begin(), before.end(), 0u), 0) << "four moves known";
  const std::string old1 = N(before[1]);
  // The question to forget a move and the question to give the new one up. Refusing either leads
  // to the other, so they repeat in the longer rows.
  const Seen ask{"str 5 4 0 280 wait 255", "yesno 6 2 / 6 3"};
  const Seen stop{"str 5 7 0 280 wait 255", "yesno 6 4 280 / 6 5 280"};
  auto join = [](std::initializer_list<Seen> parts) {
    Seen all;
    for (const Seen &p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  // In the last row the answers 1, 1, 1, 0 go: keep the moves, don't give up, keep the moves, give
  // up. Each row scripts as many answers and slots as its dialogue asks for, so the queues'
  // defaults don't come into play.
  for (const Case &c : {
           Case{"forget slot 1", {0}, {1},
                join({ask, {"answer 0", "forget 0 280", "slot 1", "str 5 5 0 " + old1 + " wait 80 forget sound",
                            "str 5 3 0 280 wait 80", "bgm 1301"}}), true},
           Case{"the screen cancelled asks again", {0, 0}, {4, 1},
                join({ask, {"answer 0", "forget 0 280", "slot 4"}, ask,
                      {"answer 0", "forget 0 280", "slot 1", "str 5 5 0 " + old1 + " wait 80 forget sound",
                       "str 5 3 0 280 wait 80", "bgm 1301"}}), true},
           Case{"keep the moves, give the new one up", {1, 0}, {},
                join({ask, {"answer 1"}, stop, {"answer 0", "str 5 8 0 280 wait 80"}}), false},
           Case{"not giving up asks again", {1, 1, 1, 0}, {},
                join({ask, {"answer 1"}, stop, {"answer 1"}, ask, {"answer 1"}, stop,
                      {"answer 0", "str 5 8 0 280 wait 80"}}), false},
       }) {
    // Made anew for each row, because the one before reached level 21 and may have learned the
    // move.
    Remake(LEAD, 20);
    SetExp(LEAD, 21 * 21 * 21 - 1);
    m2test::View().seen.clear();
    m2test::View().answers.assign(c.answers.begin(), c.answers.end());
    m2test::View().forgetSlots.assign(c.slots.begin(), c.slots.end());
    const Seen seen = Gain(LEAD, 1);
    // Skips the level-up lines before the first question. If the question never came, this is the
    // end of the list and the comparison fails on an empty sequence.
    const auto from = std::find(seen.begin(), seen.end(), "str 5 4 0 280 wait 255");
    EXPECT_EQ(Seen(from, seen.end()), c.dialogue) << c.what;
    std::vector<u32> after = before;
    if (c.learned) after[1] = LEARNED;
    EXPECT_EQ(Moves(LEAD), after) << c.what;
    EXPECT_EQ(ServerMoves(LEAD), after) << c.what;
  }
}

TEST_F(ClientExp, TheForgetSoundHoldsPrintingOnlyWhilePlaying) {
  // Asked before 3 starts the sound, so the order of these calls matters: nothing is playing yet
  // and the printer isn't held.
  EXPECT_FALSE(BattleClient_ForgetMoveSECallback(5)) << "nothing plays yet";
  EXPECT_FALSE(BattleClient_ForgetMoveSECallback(3)) << "starting the sound doesn't hold the printer";
  EXPECT_FALSE(BattleClient_ForgetMoveSECallback(0));
}

} // namespace btl_client_exp_test
