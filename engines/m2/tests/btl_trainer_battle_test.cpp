// The kit's trainer battle whole, in one run from the field: the game
// system's trainer battle call, the battle process with its server and
// both clients choosing for themselves, three turns from a pinned seed,
// every hit worked by hand, the lead's level up, what the process writes
// into the set-up, the return into the saved game and the field again.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <ostream>
#include <filesystem>
#include <vector>

#include "m2_test.h"
#include "battle_game_fixture.h"
#include "battle_seed_pin.h"
#include "btl_kit_party.h"
#include "btl_view_log.h"
#include "btl_server_support.h"
#include "hid_frames.h"
#include "kit_field_process.h"
#include "m2/text_rnd.h"
#include "m2/pass_power.h"
#include "m2/btl_adapter.h"
#include "m2/btl_client.h"
#include "m2/btl_field.h"
#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/btl_vren.h"
#include "m2/event_battle.h"
#include "m2/event_battle_return.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/player_info.h"
#include "m2/random.h"
#include "m2/scrcmd_proc.h"
#include "m2/trainer_card.h"
#include "m2/vsk.h"
#include "m2/vsk_met.h"

using namespace QZ_NS;

// The exit fade's answer, wrapped for the battle cases.
extern bool gFadeSet;
extern BOOL gFading;

extern "C" {
void __real__ZN3kav9buildSeedEPNS_17MATHRandContext32E(kav::MATHRandContext32 *context);
void __wrap__ZN3kav9buildSeedEPNS_17MATHRandContext32E(kav::MATHRandContext32 *context) {
  if (m2test::gPin) *context = m2test::gPinned;
  else __real__ZN3kav9buildSeedEPNS_17MATHRandContext32E(context);
}
}

namespace btl_trainer_battle_test {

using m2test::gPin;
using m2test::gPinned;

enum : u32 {
  P_SPECIES = 5,
  P_EXP = 8,
  P_LEVEL = 158,
  P_HP = 160,
  P_MAX_HP = 161,
  P_ATTACK = 162,
  P_DEFENSE = 163,
  P_SPEED = 164,
  P_SP_ATTACK = 165,
  P_SP_DEFENSE = 166,
  LEAD = 0,  // the player's lead's creature id
  FOE = 12,  // client 1's first creature id
};

u32 Get(PartyVsk *c, u32 p) { return VoskParty_GetParam(c, p, nullptr); }

// What the evolution demo was handed.
std::vector<std::pair<u32, u32>> gEvolutions;  // species, slot
int RecordEvolution(QJL_Proc *, int *, void *param, void *) {
  auto *e = (EvolutionDemoParam *)param;
  gEvolutions.push_back({(u32)e->species, (u32)e->slot});
  return 1;
}
int EvolutionEnds(QJL_Proc *, int *, void *, void *) { return 1; }

// A creature's values that the damage formula reads.
struct Stats {
  u32 level, hp, maxHp, attack, defense, spAttack, spDefense, speed;
};
Stats StatsOf(PartyVsk *c) {
  return {Get(c, P_LEVEL),     Get(c, P_HP),         Get(c, P_MAX_HP), Get(c, P_ATTACK), Get(c, P_DEFENSE),
          Get(c, P_SP_ATTACK), Get(c, P_SP_DEFENSE), Get(c, P_SPEED)};
}

// One HP loss the queues showed, with the turn it came in.
struct Hit {
  u32 turn, target, amount;
  bool operator==(const Hit &o) const { return turn == o.turn && target == o.target && amount == o.amount; }
};
std::ostream &operator<<(std::ostream &os, const Hit &h) {
  return os << "{turn " << h.turn << ", on " << h.target << ", " << h.amount << "}";
}

class WholeTrainerBattle : public m2test::KitFieldProcess {
 protected:
  void SetUp() override {
    KitFieldProcess::SetUp();
    // The creature data, the moves, the trainers and the evolutions.
    for (const char *a : {"a/0/0/2", "a/0/1/6", "a/0/1/7", "a/0/1/8", "a/0/1/9", "a/0/2/1", "a/0/2/4", "a/3/0/2",
                          "a/0/8/9", "a/0/9/0", "a/0/9/1", "a/0/9/2"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    // The view's screens and fonts.
    for (const char *a : {"a/0/1/1", "a/0/2/3", "a/0/6/5", "a/0/6/6"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QVL_PersonalInit(0);
    PassPower_Init();  // as the game starts: no power active
    QJL_TextRndInit(0);  // and the text renderer the view prints with
    m2test::StartMusicStack();
    gEvolutions.clear();
    EVOLUTION_DEMO_PROC_FUNCTIONS = {RecordEvolution, EvolutionEnds, EvolutionEnds};
    gFadeSet = true;
    gFading = FALSE;
  }
  void TearDown() override {
    gPin = false;
    gFadeSet = false;
    KitFieldProcess::TearDown();
  }
};

// The formula worked by hand for one hit of a power-40 move, with the hit
// check, the critical and the roll the twin draws in that order: (40 x
// attack x (level x 2 / 5 + 2) / defense / 50 + 2), doubled when critical,
// times 85-100 %, then the own type's 1.5 rounding an exact half down, then
// the effectiveness class (0 none, 1 a quarter, 2 half, 3 neutral, 4 double,
// 5 quadruple), at least 1, at most the HP left.
u32 ByHand(MATHRandContext32 &twin, const Stats &attacker, const Stats &defender, bool special, bool ownType,
           u32 hpLeft, u32 effectiveness = 3) {
  MATH_Rand32(&twin, 100);  // accuracy 100 hits whatever the draw
  const bool critical = MATH_Rand32(&twin, 16) == 0;
  const u32 roll = 100 - MATH_Rand32(&twin, 16);
  const u32 attack = special ? attacker.spAttack : attacker.attack;
  const u32 defense = special ? defender.spDefense : defender.defense;
  u32 d = 40 * attack * (attacker.level * 2 / 5 + 2) / defense / 50 + 2;
  if (critical) d *= 2;
  d = d * roll / 100;
  if (ownType) d = d * 3 / 2;
  switch (effectiveness) {
    case 0: d = 0; break;
    case 1: d >>= 2; break;
    case 2: d >>= 1; break;
    case 4: d <<= 1; break;
    case 5: d <<= 2; break;
    default: break;
  }
  if (d == 0) d = 1;
  return d < hpLeft ? d : hpLeft;
}

// What the set-up holds when the return starts.
struct Written {
  s32 result = -1, money = 0, prize = 0;
  Stats lead{}, foes[2]{};
  u32 leadExp = 0, foeCount = 0;
};

// The kit's trainer 10 against the kit party, from the field: three turns,
// the foe's second creature sent on turn 2's faint and felled on turn 3,
// each hit the formula with the seeded draws, the lead's one level, result
// 1 and the prize in the set-up, the party back in the saved game with the
// evolution queued, and the field again with every battle heap gone.
TEST_F(WholeTrainerBattle, TheKitsTrainerBattleFromTheFieldToTheFieldAgain) {
  Field *field = Enter();
  ASSERT_NE(field, nullptr);
  GameData *gd = GSYS_GetGameData(&sys_);
  VoskParty *party = GameData_GetParty(gd);
  m2test::FillKitBattleParty(party);
  const u16 name[] = {0x101, 0x102, 0xFFFF};  // first trained by the named player, so they obey
  copyTrainerName(GetGameDataPlayerInfo(gd), name);
  for (u32 i = 0; i < VoskParty_GetVskCount(party); i++)
    VoskParty_SetupMetData(VoskParty_GetVsk(party, i), 0, GetGameDataPlayerInfo(gd), 0, 0);
  PartyVsk *lead = VoskParty_GetVsk(party, 0);
  const u32 level21 = QVL_UtilGetVskLvExp(1, 0, 21), startExp = level21 - 40;  // 40 short of level 21
  VoskParty_SetParam(lead, P_EXP, &startExp);
  const Stats before = StatsOf(lead);
  ASSERT_EQ(before.level, 20u);
  TrainerGameInfo *card = getTrainerGameInfoAddress(GameData_GetSaveControl(gd));
  const u32 cash = getCash(card);

  // From this seed the lead's first hit is not critical, so the first foe
  // takes two hits (a critical one would fell it at once).
  gPinned = {1, 0x5D588B656C078965ull, 0x269EC3ull};
  gPin = true;
  gBtlClientLogLength = 0;
  GameEvent *event = EventTrainerBattleCall_Create(&sys_, field, 0, 0, m2test::kKitBattleTrainer, 0, 0);
  BtlSetup *setup = ((BattleCallWork *)GameEvent_GetData(event))->setup;
  setup->money = 0x5A5A;  // the process writes the money over this
  GSYS_SetNowEvent(&sys_, event);
  Written w;
  bool returned = false;
  int frames = 0;
  for (; GSYS_CheckNowEvent(&sys_) && frames < m2test::kBattleFrames; frames++) {
    m2test::HoldKeys(frames % 2 ? (u32)KEY_A : 0u);  // the battle's end waits for a button
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_VBlankUpdate();  // the encounter transition's capture runs in V-blank
    if (!returned && QJL_HeapStatusCheck(BTLRET_HEAP)) {
      returned = true;
      for (HeapID h : {BTL_HEAP_SYSTEM, BTL_HEAP_VIEW, BTL_HEAP_NET}) EXPECT_FALSE(QJL_HeapStatusCheck(h)) << h;
      w.result = setup->result;
      w.money = setup->money;
      w.prize = BtlCalc_GetPrizeMoney(setup);
      PartyVsk *l = VoskParty_GetVsk(setup->parties[0], 0);
      w.lead = StatsOf(l);
      w.leadExp = Get(l, P_EXP);
      w.foeCount = VoskParty_GetVskCount(setup->parties[1]);
      for (u32 i = 0; i < 2 && i < w.foeCount; i++) w.foes[i] = StatsOf(VoskParty_GetVsk(setup->parties[1], i));
    }
  }
  ASSERT_LT(frames, m2test::kBattleFrames);
  ASSERT_TRUE(returned) << "the return ran";

  // The player's client: the start, three action selections, the trainer's
  // end report of result 1, the quit.
  const std::vector<u32> sent = m2test::SentCmdNumbers();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.front(), (u32)SVCMD_START);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), (u32)SVCMD_SELECT_ACTION), 3);
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[sent.size() - 2], (u32)SVCMD_END_TRAINER);
  EXPECT_EQ(sent.back(), (u32)SVCMD_QUIT);
  const std::vector<m2test::SentCmd> log = m2test::PlayerClientLog();
  EXPECT_EQ(log[log.size() - 2].data, (std::vector<u8>{0, 0, BTL_RES_WIN, 0})) << "player client 0, result 1";

  // Each turn's commands, by the action selection they follow.
  std::vector<Hit> hits;
  std::vector<std::pair<u32, m2test::ServerCmd>> levelCmds, fills;  // with their turn
  u32 turn = 0;
  for (const m2test::SentCmd &c : log) {
    if (c.cmd == SVCMD_SELECT_ACTION) turn++;
    if (c.cmd != SVCMD_SERVER_QUEUE) continue;
    for (const m2test::ServerCmd &q : m2test::DecodeServerCmds(c.data.data(), (u32)c.data.size())) {
      if (q.cmd == 1 && q.args.size() == 2) hits.push_back({turn, q.args[0], q.args[1]});
      if (q.cmd == 62 || q.cmd == 69) levelCmds.push_back({turn, q});
      if (q.cmd == 61) fills.push_back({turn, q});
    }
  }

  // The foe's two creatures as the trainer's data makes them; the lead acts
  // first in every turn, so the second foe never does. The kit's types
  // (the lead fighting, the foes electric and poison, then poison) meet
  // neutrally both ways; only the lead's move is of its own type.
  ASSERT_EQ(w.foeCount, 2u);
  const Stats foe1 = w.foes[0], foe2 = w.foes[1], levelled = w.lead;
  ASSERT_EQ(foe1.level, 10u);
  ASSERT_EQ(foe2.level, 3u);
  ASSERT_GT(before.speed, foe1.speed);
  ASSERT_GT(levelled.speed, foe2.speed);
  MATHRandContext32 twin = gPinned;
  std::vector<Hit> want;
  want.push_back({1, FOE, ByHand(twin, before, foe1, false, true, foe1.maxHp)});
  want.push_back({1, LEAD, ByHand(twin, foe1, before, true, false, before.hp)});
  want.push_back({2, FOE, ByHand(twin, before, foe1, false, true, foe1.maxHp - want[0].amount)});
  want.push_back({3, FOE + 1, ByHand(twin, levelled, foe2, false, true, foe2.maxHp)});
  EXPECT_EQ(hits, want);
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits[0].amount + hits[2].amount, foe1.maxHp) << "the first foe falls on turn 2, not before";
  EXPECT_LT(hits[0].amount, foe1.maxHp);
  EXPECT_EQ(hits[3].amount, foe2.maxHp) << "the second falls on turn 3";
  EXPECT_EQ(foe1.hp, foe1.maxHp) << "a trainer's party is not written back";
  EXPECT_EQ(foe2.hp, foe2.maxHp);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].first, 2u);
  EXPECT_EQ(fills[0].second.args, (std::vector<u32>{1, 0, 1, 1})) << "client 1, slot 0, party index 1";

  // Each faint gives the lead its effort (one HP point) and experience; the
  // first takes it past level 21, the second not to 22.
  ASSERT_EQ(levelCmds.size(), 4u);
  for (u32 i = 0; i < 4; i++) {
    EXPECT_EQ(levelCmds[i].first, 2 + i / 2) << i;
    EXPECT_EQ(levelCmds[i].second.cmd, i % 2 ? 69u : 62u) << i;
    ASSERT_FALSE(levelCmds[i].second.args.empty()) << i;
    EXPECT_EQ(levelCmds[i].second.args[0], (u32)LEAD) << i;
  }
  EXPECT_EQ(levelCmds[0].second.args, (std::vector<u32>{LEAD, 1, 0, 0, 0, 0, 0}));
  const u32 gained1 = levelCmds[1].second.args.at(1), gained2 = levelCmds[3].second.args.at(1);
  EXPECT_GE(startExp + gained1, level21);
  EXPECT_EQ(w.leadExp, startExp + gained1 + gained2);
  EXPECT_LT(w.leadExp, QVL_UtilGetVskLvExp(1, 0, 22));

  // The set-up as the process leaves it: result 1, the prize, the lead one
  // level up with its HP loss kept through the level's HP gain.
  EXPECT_EQ(w.result, BTL_RES_WIN);
  EXPECT_EQ(w.money, w.prize) << "no bonus";
  EXPECT_EQ(levelled.level, 21u);
  EXPECT_GT(levelled.maxHp, before.maxHp);
  EXPECT_EQ(levelled.maxHp - levelled.hp, hits[1].amount);

  // The return: the party in the saved game as the battle left it, the
  // prize paid, the levelled lead's evolution into species 2 queued.
  EXPECT_EQ(Get(lead, P_LEVEL), 21u);
  EXPECT_EQ(Get(lead, P_HP), levelled.hp);
  EXPECT_EQ(Get(lead, P_EXP), w.leadExp);
  EXPECT_EQ(Get(VoskParty_GetVsk(party, 1), P_HP), Get(VoskParty_GetVsk(party, 1), P_MAX_HP));
  EXPECT_EQ(getCash(card), cash + (u32)w.money);
  EXPECT_EQ(gEvolutions, (std::vector<std::pair<u32, u32>>{{2, 0}}));

  // The field again, with no battle heap left.
  for (u32 h : {(u32)BTL_HEAP_SYSTEM, (u32)BTL_HEAP_VIEW, (u32)BTL_HEAP_NET, (u32)BTLRET_HEAP})
    EXPECT_FALSE(QJL_HeapStatusCheck((HeapID)h)) << h;
  field = GSYS_GetField(&sys_);
  ASSERT_NE(field, nullptr) << "the field is back";
  EXPECT_TRUE(Field_CheckMapLoadFinished(field));
  Leave(field);
}

// The kit's trainer battle as the player's view is asked to show it: the
// lead, with free move slots, levels up and learns the move of level 21;
// then the win, the trainer stepping in for its line, and the prize.
TEST_F(WholeTrainerBattle, TheLevelUpLearnsIntoAFreeSlotAndTheTrainersLineAndPrizeFollow) {
  Field *field = Enter();
  ASSERT_NE(field, nullptr);
  GameData *gd = GSYS_GetGameData(&sys_);
  VoskParty *party = GameData_GetParty(gd);
  m2test::FillKitBattleParty(party);
  const u16 name[] = {0x101, 0x102, 0xFFFF};
  copyTrainerName(GetGameDataPlayerInfo(gd), name);
  for (u32 i = 0; i < VoskParty_GetVskCount(party); i++)
    VoskParty_SetupMetData(VoskParty_GetVsk(party, i), 0, GetGameDataPlayerInfo(gd), 0, 0);
  PartyVsk *lead = VoskParty_GetVsk(party, 0);
  const u32 startExp = QVL_UtilGetVskLvExp(1, 0, 21) - 40;
  VoskParty_SetParam(lead, P_EXP, &startExp);
  // Fighting with 281 and 282 only, two slots free for move 280 of level 21.
  VoskParty_SetMove(lead, 281, 0);
  VoskParty_SetMove(lead, 282, 1);
  VoskParty_SetMove(lead, 0, 2);
  gPinned = {1, 0x5D588B656C078965ull, 0x269EC3ull};
  gPin = true;
  GameEvent *event = EventTrainerBattleCall_Create(&sys_, field, 0, 0, m2test::kKitBattleTrainer, 0, 0);
  BtlSetup *setup = ((BattleCallWork *)GameEvent_GetData(event))->setup;
  GSYS_SetNowEvent(&sys_, event);
  m2test::View() = {};
  m2test::View().on = true;
  s32 money = -1;
  int frames = 0;
  for (; GSYS_CheckNowEvent(&sys_) && frames < m2test::kBattleFrames; frames++) {
    m2test::HoldKeys(frames % 2 ? (u32)KEY_A : 0u);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_VBlankUpdate();
    if (money < 0 && QJL_HeapStatusCheck(BTLRET_HEAP)) money = setup->money;
  }
  const m2test::ViewLog seen = m2test::View();
  m2test::View() = {};
  ASSERT_LT(frames, m2test::kBattleFrames);
  ASSERT_GT(money, 0);
  const auto at = [&](const std::string &line) {
    return std::find(seen.seen.begin(), seen.seen.end(), line) - seen.seen.begin();
  };
  const std::vector<std::string> order{"msg 60 0 21",     "str 5 3 0 280 wait 80", "msg 44 1 0",
                                       "effect 624",      "line 10 1",             "msg 58 0 " + std::to_string(money)};
  for (u32 i = 0; i < order.size(); i++) {
    EXPECT_LT(at(order[i]), (s64)seen.seen.size()) << order[i] << " is shown";
    if (i) {
      EXPECT_LT(at(order[i - 1]), at(order[i])) << order[i - 1] << " before " << order[i];
    }
  }
  EXPECT_EQ(Get(lead, 54 + 2), 280u) << "learned into the first free slot, kept in the saved game";
  field = GSYS_GetField(&sys_);
  ASSERT_NE(field, nullptr);
  Leave(field);
}

// The experience a defeated creature gives a lone, unboosted winner of a
// trainer battle, worked by hand: its species' base experience times its
// level over 5, half again against a trainer, then scaled by the levels:
// times (2D + 10)^2.5 over (D + L + 10)^2.5 (each power the square root to
// 12 fraction bits, rounded, times the square, 12 bits dropped), plus 1.
u32 TrainerExpByHand(u32 species, u32 defeatedLevel, u32 level) {
  const auto pow25 = [](u32 v) {
    const u64 root = (u64)std::llround(std::sqrt((double)v) * 4096.0);
    return (u32)((root * v * v) >> 12);
  };
  const u32 base = QVL_PersonalGetParamSingle(species, 0, 9) * defeatedLevel / 5 * 15 / 10;
  return (u32)((u64)base * pow25(2 * defeatedLevel + 10) / pow25(defeatedLevel + level + 10)) + 1;
}

// The kit's trainer battle whole, as its view is asked to show it: the
// trainer's lead, sent in at a quarter of its HP, takes its potion on turn
// 1 and the item's message is shown; the player's lead fells both foes, the
// last one's experience (worked by hand) takes it to level 21, where it
// learns move 280 into a free slot; the win, the trainer's line and the
// prize follow, in that order.
TEST_F(WholeTrainerBattle, APotionALevelUpAMoveLearntTheTrainersLineAndThePrizeInOneBattle) {
  Field *field = Enter();
  ASSERT_NE(field, nullptr);
  GameData *gd = GSYS_GetGameData(&sys_);
  VoskParty *party = GameData_GetParty(gd);
  m2test::FillKitBattleParty(party);
  const u16 name[] = {0x101, 0x102, 0xFFFF};
  copyTrainerName(GetGameDataPlayerInfo(gd), name);
  for (u32 i = 0; i < VoskParty_GetVskCount(party); i++)
    VoskParty_SetupMetData(VoskParty_GetVsk(party, i), 0, GetGameDataPlayerInfo(gd), 0, 0);
  PartyVsk *lead = VoskParty_GetVsk(party, 0);
  VoskParty_SetMove(lead, 281, 0);
  VoskParty_SetMove(lead, 282, 1);
  VoskParty_SetMove(lead, 0, 2);
  gPinned = {1, 0x5D588B656C078965ull, 0x269EC3ull};
  gPin = true;
  gBtlClientLogLength = 0;
  GameEvent *event = EventTrainerBattleCall_Create(&sys_, field, 0, 0, m2test::kKitBattleTrainer, 0, 0);
  BtlSetup *setup = ((BattleCallWork *)GameEvent_GetData(event))->setup;
  ASSERT_EQ(VoskParty_GetVskCount(setup->parties[1]), 2u);
  PartyVsk *foes[2] = {VoskParty_GetVsk(setup->parties[1], 0), VoskParty_GetVsk(setup->parties[1], 1)};
  const u32 quarter = Get(foes[0], P_MAX_HP) / 4;
  ASSERT_GT(quarter, 0u);
  VoskParty_SetParam(foes[0], P_HP, &quarter);
  // The first foe's experience leaves the lead one short of level 21; the
  // last one's takes it there.
  const u32 level = Get(lead, P_LEVEL);
  ASSERT_EQ(level, 20u);
  const u32 first = TrainerExpByHand(Get(foes[0], P_SPECIES), Get(foes[0], P_LEVEL), level);
  const u32 last = TrainerExpByHand(Get(foes[1], P_SPECIES), Get(foes[1], P_LEVEL), level);
  const u32 level21 = QVL_UtilGetVskLvExp(1, 0, 21), startExp = level21 - first - 1;
  ASSERT_LT(startExp + first + last, QVL_UtilGetVskLvExp(1, 0, 22)) << "one level only";
  // The battle's copy of the party was taken with the call; the return
  // writes it back into the saved game.
  VoskParty_SetParam(lead, P_EXP, &startExp);
  VoskParty_SetParam(VoskParty_GetVsk(setup->parties[0], 0), P_EXP, &startExp);
  GSYS_SetNowEvent(&sys_, event);
  m2test::View() = {};
  m2test::View().on = true;
  s32 money = -1;
  int frames = 0;
  for (; GSYS_CheckNowEvent(&sys_) && frames < m2test::kBattleFrames; frames++) {
    m2test::HoldKeys(frames % 2 ? (u32)KEY_A : 0u);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_VBlankUpdate();
    if (money < 0 && QJL_HeapStatusCheck(BTLRET_HEAP)) money = setup->money;
  }
  const m2test::ViewLog seen = m2test::View();
  m2test::View() = {};
  ASSERT_LT(frames, m2test::kBattleFrames);
  ASSERT_GT(money, 0);

  // The potion, on turn 1 only, as the server sent it.
  std::vector<u32> usedOn;
  u32 turn = 0;
  for (const m2test::SentCmd &c : m2test::PlayerClientLog()) {
    if (c.cmd == SVCMD_SELECT_ACTION) turn++;
    if (c.cmd != SVCMD_SERVER_QUEUE) continue;
    for (const m2test::ServerCmd &q : m2test::DecodeServerCmds(c.data.data(), (u32)c.data.size()))
      if ((q.cmd == 90 || q.cmd == 92) && q.args.size() >= 3 && q.args[0] == 33 && q.args[1] == 1) usedOn.push_back(turn);
  }
  EXPECT_EQ(usedOn, (std::vector<u32>{1})) << "on turn 1, and only once";

  const auto at = [&](const std::string &line) {
    return std::find(seen.seen.begin(), seen.seen.end(), line) - seen.seen.begin();
  };
  const std::vector<std::string> order{"msg 33 1 621",
                                       "msg 42 0 " + std::to_string(first),
                                       "msg 42 0 " + std::to_string(last),
                                       "msg 60 0 21",
                                       "str 5 3 0 280 wait 80",
                                       "msg 44 1 0",
                                       "line 10 1",
                                       "msg 58 0 " + std::to_string(money)};
  for (u32 i = 0; i < order.size(); i++) {
    EXPECT_LT(at(order[i]), (s64)seen.seen.size()) << order[i] << " is shown";
    if (i) {
      EXPECT_LT(at(order[i - 1]), at(order[i])) << order[i - 1] << " before " << order[i];
    }
  }
  EXPECT_EQ(Get(lead, P_LEVEL), 21u);
  EXPECT_EQ(Get(lead, P_EXP), startExp + first + last);
  EXPECT_EQ(Get(lead, 54 + 2), 280u) << "learned into the first free slot, kept in the saved game";
  field = GSYS_GetField(&sys_);
  ASSERT_NE(field, nullptr);
  Leave(field);
}

// The kit's trainer 11 from the field: a level-20 ground lead (species 612)
// with its own-type move 287 against a pure poison foe, which ground hits
// double, the foe answering with its neutral water move 281 until it falls;
// every hit the formula with the seeded draws, the lead's doubled.
TEST_F(WholeTrainerBattle, ASuperEffectiveOwnTypeHitIsTheFormulaDoubled) {
  Field *field = Enter();
  ASSERT_NE(field, nullptr);
  GameData *gd = GSYS_GetGameData(&sys_);
  VoskParty *party = GameData_GetParty(gd);
  VoskParty_InitCore(party, PARTY_SLOTS);
  PartyVsk *made = VoskParty_NewVsk(612, 20, 1, 0, 0, 0);
  for (u32 slot = 0; slot < 4; slot++) VoskParty_SetMove(made, slot ? 0 : 287, slot);
  VoskParty_AddVsk(party, made);
  QJL_HeapFree(made);
  const u16 name[] = {0x101, 0x102, 0xFFFF};  // first trained by the named player, so it obeys
  copyTrainerName(GetGameDataPlayerInfo(gd), name);
  PartyVsk *lead = VoskParty_GetVsk(party, 0);
  VoskParty_SetupMetData(lead, 0, GetGameDataPlayerInfo(gd), 0, 0);
  const Stats before = StatsOf(lead);
  ASSERT_EQ(before.level, 20u);

  gPinned = {1, 0x5D588B656C078965ull, 0x269EC3ull};
  gPin = true;
  gBtlClientLogLength = 0;
  GameEvent *event = EventTrainerBattleCall_Create(&sys_, field, 0, 0, 11, 0, 0);
  BtlSetup *setup = ((BattleCallWork *)GameEvent_GetData(event))->setup;
  GSYS_SetNowEvent(&sys_, event);
  s32 result = -1;
  u32 foeCount = 0;
  Stats foe{};
  int frames = 0;
  for (; GSYS_CheckNowEvent(&sys_) && frames < m2test::kBattleFrames; frames++) {
    m2test::HoldKeys(frames % 2 ? (u32)KEY_A : 0u);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_VBlankUpdate();  // the encounter transition's capture runs in V-blank
    if (result < 0 && QJL_HeapStatusCheck(BTLRET_HEAP)) {
      result = setup->result;
      foeCount = VoskParty_GetVskCount(setup->parties[1]);
      if (foeCount) foe = StatsOf(VoskParty_GetVsk(setup->parties[1], 0));
    }
  }
  ASSERT_LT(frames, m2test::kBattleFrames);
  ASSERT_GE(result, 0) << "the return ran";
  EXPECT_EQ(result, BTL_RES_WIN);

  std::vector<Hit> hits;
  u32 turn = 0;
  for (const m2test::SentCmd &c : m2test::PlayerClientLog()) {
    if (c.cmd == SVCMD_SELECT_ACTION) turn++;
    if (c.cmd != SVCMD_SERVER_QUEUE) continue;
    for (const m2test::ServerCmd &q : m2test::DecodeServerCmds(c.data.data(), (u32)c.data.size()))
      if (q.cmd == 1 && q.args.size() == 2) hits.push_back({turn, q.args[0], q.args[1]});
  }

  // The lead acts first each turn; the foe answers while it stands.
  ASSERT_EQ(foeCount, 1u);
  ASSERT_EQ(foe.level, 12u);
  ASSERT_GT(before.speed, foe.speed);
  MATHRandContext32 twin = gPinned;
  std::vector<Hit> want;
  u32 foeHp = foe.maxHp, leadHp = before.hp;
  for (u32 t = 1; foeHp && leadHp && t <= 10; t++) {
    const u32 dealt = ByHand(twin, before, foe, false, true, foeHp, 4);
    want.push_back({t, FOE, dealt});
    if (!(foeHp -= dealt)) break;
    const u32 taken = ByHand(twin, foe, before, true, false, leadHp);
    want.push_back({t, LEAD, taken});
    leadHp -= taken;
  }
  EXPECT_EQ(hits, want);
  ASSERT_GE(hits.size(), 3u) << "the foe takes more than one hit";
  EXPECT_LT(hits[0].amount, foe.maxHp) << "the first hit is the formula's, not the HP left";
  EXPECT_EQ(hits[0].amount % 2, 0u) << "doubled";
  field = GSYS_GetField(&sys_);
  ASSERT_NE(field, nullptr) << "the field is back";
  Leave(field);
}

// The kit's trainer 10 keeps a potion for its AI: its lead, sent in at a
// quarter of its HP, takes the potion on turn 1 instead of a move, and the
// slot is spent, so a second low point is fought through.
TEST_F(WholeTrainerBattle, TheTrainersAIUsesItsPotionOnceAtAQuarterOfItsHP) {
  Field *field = Enter();
  ASSERT_NE(field, nullptr);
  GameData *gd = GSYS_GetGameData(&sys_);
  VoskParty *party = GameData_GetParty(gd);
  m2test::FillKitBattleParty(party);
  const u16 name[] = {0x101, 0x102, 0xFFFF};  // first trained by the named player, so they obey
  copyTrainerName(GetGameDataPlayerInfo(gd), name);
  for (u32 i = 0; i < VoskParty_GetVskCount(party); i++)
    VoskParty_SetupMetData(VoskParty_GetVsk(party, i), 0, GetGameDataPlayerInfo(gd), 0, 0);
  gPinned = {1, 0x5D588B656C078965ull, 0x269EC3ull};
  gPin = true;
  gBtlClientLogLength = 0;
  GameEvent *event = EventTrainerBattleCall_Create(&sys_, field, 0, 0, m2test::kKitBattleTrainer, 0, 0);
  BtlSetup *setup = ((BattleCallWork *)GameEvent_GetData(event))->setup;
  ASSERT_GE(VoskParty_GetVskCount(setup->parties[1]), 1u);
  PartyVsk *foeLead = VoskParty_GetVsk(setup->parties[1], 0);
  const u32 quarter = Get(foeLead, P_MAX_HP) / 4;
  ASSERT_GT(quarter, 0u);
  VoskParty_SetParam(foeLead, P_HP, &quarter);
  GSYS_SetNowEvent(&sys_, event);
  int frames = 0;
  for (; GSYS_CheckNowEvent(&sys_) && frames < m2test::kBattleFrames; frames++) {
    m2test::HoldKeys(frames % 2 ? (u32)KEY_A : 0u);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_VBlankUpdate();
  }
  ASSERT_LT(frames, m2test::kBattleFrames);

  std::vector<u32> usedOn;  // the turns the trainer's item use was announced
  u32 turn = 0;
  for (const m2test::SentCmd &c : m2test::PlayerClientLog()) {
    if (c.cmd == SVCMD_SELECT_ACTION) turn++;
    if (c.cmd != SVCMD_SERVER_QUEUE) continue;
    for (const m2test::ServerCmd &q : m2test::DecodeServerCmds(c.data.data(), (u32)c.data.size()))
      if ((q.cmd == 90 || q.cmd == 92) && q.args.size() >= 3 && q.args[0] == 33 && q.args[1] == 1) {
        usedOn.push_back(turn);
        EXPECT_EQ(q.args[2], 621u) << "the potion";
      }
  }
  EXPECT_EQ(usedOn, (std::vector<u32>{1})) << "on turn 1, and only once";
  field = GSYS_GetField(&sys_);
  ASSERT_NE(field, nullptr) << "the field is back";
  Leave(field);
}

// The player's client's copy after each packet: the hook sees every command
// client 0 takes; the first one after a packet comes once the client has
// applied it and before the server computes anything new, so both copies
// must agree there.
struct MirrorCheck {
  u32 lastCmd = 0;
  u32 checks = 0;
  bool baseStatSet[BTL_VRENS] = {};
  std::vector<std::string> faults;
};
MirrorCheck gMirror;

std::string Describe(u32 id, const char *what) { return "creature " + std::to_string(id) + ": " + what; }

void CompareCopies(u32 next) {
  BtlAdapter *adapter = BtlAdapter_GetSlot(0);
  if (!adapter || !adapter->owner) return;
  BtlMainWork *work = ((BattleClient *)adapter->owner)->mainModule;
  gMirror.checks++;
  for (u32 id = 0; id < BTL_VRENS; id++) {
    const BattleVren *server = work->serverCon.vrens[id], *client = work->clientCon.vrens[id];
    if (!server || !client) {
      if (server != client) gMirror.faults.push_back(Describe(id, "in one copy only"));
      continue;
    }
    // Everything past the two party-record pointers but the foes each faced,
    // which the server keeps for its experience alone and sends nobody; the
    // raw stats not once the server set a base stat, which nothing sent back
    // depends on.
    BattleVren a = *server, b = *client;
    a.confrontedCount = b.confrontedCount = 0;
    // The flow marks its creatures' turn (acting, done, damaged) on its own
    // copy alone; each turn's end clears both copies, but the deciding turn
    // has none before the end.
    if (next == SVCMD_END_TRAINER) a.turnFlags = b.turnFlags = 0;
    std::memset(a.confrontedIds, 0, sizeof a.confrontedIds);
    std::memset(b.confrontedIds, 0, sizeof b.confrontedIds);
    if (gMirror.baseStatSet[id]) {
      a.attack = b.attack = a.defense = b.defense = a.spAttack = b.spAttack = 0;
      a.spDefense = b.spDefense = a.speed = b.speed = 0;
    }
    const size_t from = offsetof(BattleVren, exp);
    const u8 *pa = (const u8 *)&a + from, *pb = (const u8 *)&b + from;
    for (size_t i = 0; i < sizeof(BattleVren) - from; i++)
      if (pa[i] != pb[i]) {
        gMirror.faults.push_back(Describe(id, ("differs at byte " + std::to_string(from + i) + " in check " +
                                               std::to_string(gMirror.checks)).c_str()));
        break;
      }
  }
  for (u32 c = 0; c < BTL_CLIENTS; c++) {
    const BattleParty &sp = work->serverCon.parties[c], &cp = work->clientCon.parties[c];
    bool same = sp.count == cp.count;
    for (u32 i = 0; same && i < sp.count; i++)
      same = GetVrenID(sp.members[i]) == GetVrenID(cp.members[i]);
    if (!same) gMirror.faults.push_back("client " + std::to_string(c) + "'s party order");
  }
  const BtlField *field = ((BattleClient *)adapter->owner)->field;
  if (!field) {
    gMirror.faults.push_back("no field copy");
    return;
  }
  if (GetFieldWeather() != BtlField_GetWeather(field)) gMirror.faults.push_back("the weather");
  for (u32 e = 0; e < BTL_FIELD_EFFECTS; e++)
    if (IsFieldEffectActive(e) != CheckFieldEffect(field, e))
      gMirror.faults.push_back("field effect " + std::to_string(e));
}

void MirrorHook(u32 client, u32 command, const void *data, u32 length) {
  BtlClientLogHook(client, command, data, length);
  if (client != 0) return;
  if (gMirror.lastCmd == SVCMD_SERVER_QUEUE && command != SVCMD_SERVER_QUEUE) CompareCopies(command);
  if (command == SVCMD_SERVER_QUEUE)
    for (const m2test::ServerCmd &c : m2test::DecodeServerCmds((const u8 *)data, length))
      if (c.cmd == 19 && !c.args.empty() && c.args[0] < BTL_VRENS) gMirror.baseStatSet[c.args[0]] = true;
  gMirror.lastCmd = command;
}

// The kit's trainer battle from the field again, three turns: after every
// packet the player's client holds what the server holds.
TEST_F(WholeTrainerBattle, AfterEveryPacketThePlayersClientHoldsTheServersCreaturesAndField) {
  Field *field = Enter();
  ASSERT_NE(field, nullptr);
  GameData *gd = GSYS_GetGameData(&sys_);
  VoskParty *party = GameData_GetParty(gd);
  m2test::FillKitBattleParty(party);
  const u16 name[] = {0x101, 0x102, 0xFFFF};
  copyTrainerName(GetGameDataPlayerInfo(gd), name);
  for (u32 i = 0; i < VoskParty_GetVskCount(party); i++)
    VoskParty_SetupMetData(VoskParty_GetVsk(party, i), 0, GetGameDataPlayerInfo(gd), 0, 0);
  gPinned = {1, 0x5D588B656C078965ull, 0x269EC3ull};
  gPin = true;
  gBtlClientLogLength = 0;
  gMirror = MirrorCheck{};
  BattleClient_SetRecvHook(MirrorHook);
  GameEvent *event = EventTrainerBattleCall_Create(&sys_, field, 0, 0, m2test::kKitBattleTrainer, 0, 0);
  BtlSetup *setup = ((BattleCallWork *)GameEvent_GetData(event))->setup;
  GSYS_SetNowEvent(&sys_, event);
  s32 result = -1;
  int frames = 0;
  for (; GSYS_CheckNowEvent(&sys_) && frames < m2test::kBattleFrames; frames++) {
    m2test::HoldKeys(frames % 2 ? (u32)KEY_A : 0u);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_VBlankUpdate();  // the encounter transition's capture runs in V-blank
    if (result < 0 && QJL_HeapStatusCheck(BTLRET_HEAP)) result = setup->result;
  }
  BattleClient_SetRecvHook(BtlClientLogHook);
  ASSERT_LT(frames, m2test::kBattleFrames);

  const std::vector<u32> sent = m2test::SentCmdNumbers();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), (u32)SVCMD_SELECT_ACTION), 3) << "three turns";
  // A packet right after a packet (the turn going on after the experience's
  // pause) has the server computing between them: the check comes after the
  // second.
  u32 waits = 0;
  for (size_t i = 1; i < sent.size(); i++) waits += sent[i - 1] == SVCMD_SERVER_QUEUE && sent[i] != SVCMD_SERVER_QUEUE;
  EXPECT_EQ(gMirror.checks, waits) << "every packet the server waits on checked";
  EXPECT_GE(gMirror.checks, 5u) << "the start, three turns and the end";
  EXPECT_EQ(gMirror.faults, std::vector<std::string>{});
  EXPECT_EQ(result, BTL_RES_WIN);
  field = GSYS_GetField(&sys_);
  ASSERT_NE(field, nullptr) << "the field is back";
  Leave(field);
}

} // namespace btl_trainer_battle_test
