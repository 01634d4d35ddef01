// The battle's result: a film's scripted rule in every kind, the result by
// the creatures left, a link battle's judgement by losses, HP percentage and
// HP sum, the last faint when both sides are down; and battles through the
// real process that end in a win, a loss and a link judgement.
#include <cstring>
#include <initializer_list>
#include <vector>

#include "battle_game_fixture.h"
#include "ended_battle_rig.h"
#include "btl_server_support.h"
#include "hid_frames.h"
#include "m2/btl_client.h"
#include "m2/btl_main.h"
#include "m2/btl_result.h"
#include "m2/btl_server.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"
#include "m2/player_info.h"
#include "m2/proc.h"
#include "m2/vsk.h"
#include "m2/vsk_met.h"

using namespace QZ_NS;

namespace btlresult {

enum : u32 {
  P_HP = 160, P_MAX_HP = 161,
  MOVE_STRONG = 6,  // power 30 in the kit
  STUDIO_MODE_SHIFT = 3,
};

void Set(PartyVsk *c, u32 p, u32 v) { VoskParty_SetParam(c, p, &v); }

struct Member {
  u32 species, hp, maxHp = 40, move = 0, attack = 1, defense = 10, speed = 10, pp = 10;
};

class ResultRig : public endedrig::EndedBattle {
 protected:
  static std::vector<endedrig::Fields> Of(std::initializer_list<Member> members) {
    std::vector<endedrig::Fields> out;
    for (const Member &m : members)
      out.push_back({m.species, m.hp, m.maxHp, m.move, m.pp, m.attack, m.defense, m.speed});
    return out;
  }
  BtlSetup *MakeSetup(u32 type, std::initializer_list<Member> own, std::initializer_list<Member> foe) {
    return SetupOf(type, Of(own), Of(foe));
  }
  // A single battle's server and flow on the set-up, its creatures made
  // afresh from the set-up's parties.
  void Make(BtlSetup *s) {
    MakeServer(s);
    flow_ = BattleServer_GetFlow(server_);
  }
  void Faint(u32 client, u32 index) { HPZero(BattleParty_GetVren(GetPartyData(&w_.serverCon, client), index)); }
  int Run(BtlSetup *setup) { return RunProcess(setup, m2test::kBattleFrames); }
};

// ---------------------------------------------------------------- scripted rules

// The player's one species-1 creature against foes of species 29, 1 and 29;
// the rule record as the studio's file holds it.
class ScriptedRules : public ResultRig {
 protected:
  void SetUp() override {
    ResultRig::SetUp();
    std::memset(rules_, 0, sizeof rules_);
    std::memset(&client0_, 0, sizeof client0_);
    Remake(MakeSetup(BTL_KIND_TRAINER, {{1, 40}}, {{29, 40}, {1, 40}, {29, 40}}));
  }
  // The creatures afresh, the rule record and the player's client attached.
  void Remake(BtlSetup *s) {
    Make(s);
    w_.studioRules = rules_;
    w_.studioRulesSize = sizeof rules_;
    w_.clients[0] = &client0_;
  }
  void TearDown() override {
    w_.clients[0] = nullptr;
    w_.studioRules = nullptr;
    ResultRig::TearDown();
  }
  void Rule(s32 kind, s32 count, s32 shootingSpecies, s32 species, s32 move) {
    const std::pair<u32, s32> fields[] = {{STUDIO_RULE_KIND_AT, kind},
                                          {STUDIO_RULE_COUNT_AT, count},
                                          {STUDIO_RULE_SPECIES_SHOOTING_AT, shootingSpecies},
                                          {STUDIO_RULE_SPECIES_AT, species},
                                          {STUDIO_RULE_MOVE_AT, move}};
    for (const auto &[at, v] : fields) {
      rules_[at] = (u8)v;
      rules_[at + 1] = (u8)((u32)v >> 8);
    }
  }
  void Mode(u32 mode) { w_.setup->miscBits = (u16)(mode << STUDIO_MODE_SHIFT); }
  u8 rules_[STUDIO_RULE_END + 8];
  BattleClient client0_;
};

TEST_F(ScriptedRules, EachKindGivesItsOutcomeInSlotOrder) {
  struct Case {
    const char *what;
    s32 kind, count;
    u32 turn;
    bool playerDown;
    std::vector<u32> foesDown;
    u16 firstMove;
    s32 want;
  } cases[] = {
      // 0: defeat at least `count` foes, one a turn at least.
      {"0: all three down by turn 2", 0, 2, 2, false, {0, 1, 2}, 0, 1},
      {"0: one down by turn 2", 0, 5, 2, false, {0}, 0, STUDIO_RULE_TOO_FEW},
      {"0: all down but fewer than four", 0, 4, 3, false, {0, 1, 2}, 0, STUDIO_RULE_TOO_FEW},
      {"0: the player down names -3 last", 0, 2, 0, true, {}, 0, STUDIO_RULE_PLAYER_DOWN},
      {"0: still going", 0, 5, 0, false, {}, 0, 0},
      // 1: defeat every foe within the limit.
      {"1: all down", 1, 5, 1, false, {0, 1, 2}, 0, 1},
      {"1: player down", 1, 5, 1, true, {0}, 0, STUDIO_RULE_PLAYER_DOWN},
      {"1: the limit", 1, 3, 3, false, {0}, 0, STUDIO_RULE_TURN_LIMIT},
      {"1: all down at the limit still counts", 1, 3, 3, false, {0, 1, 2}, 0, 1},
      // 2: the target (species 1) with the required move 77.
      {"2: target with the move", 2, 9, 1, false, {1}, 77, 1},
      {"2: target with another move", 2, 9, 1, false, {1}, 78, STUDIO_RULE_WRONG_MOVE},
      {"2: another species first", 2, 9, 1, false, {0}, 77, STUDIO_RULE_OTHER_SPECIES},
      {"2: player down", 2, 9, 1, true, {}, 77, STUDIO_RULE_PLAYER_DOWN},
      {"2: the limit wins over the wrong move", 2, 1, 1, false, {1}, 78, STUDIO_RULE_TURN_LIMIT},
      // 3 and 4: the target down; 4 also forbids any other.
      {"3: target down", 3, 9, 1, false, {0, 1}, 0, 1},
      {"3: the limit", 3, 2, 2, false, {0}, 0, STUDIO_RULE_TURN_LIMIT},
      {"4: target down alone", 4, 9, 1, false, {1}, 0, 1},
      {"4: another beside the target", 4, 9, 1, false, {0, 1}, 0, STUDIO_RULE_OTHER_SPECIES},
      // 5: every foe but the target.
      {"5: the target stands alone", 5, 9, 1, false, {0, 2}, 0, 1},
      {"5: the target down", 5, 9, 1, false, {1}, 0, STUDIO_RULE_TARGET_FAINTED},
      {"5: one other still up", 5, 9, 1, false, {0}, 0, 0},
      // 6: survive to the limit; all foes down breaks it even then.
      {"6: the limit with foes standing", 6, 3, 3, false, {0}, 0, 1},
      {"6: all foes down at the limit", 6, 3, 3, false, {0, 1, 2}, 0, STUDIO_RULE_FOES_DOWN},
      {"6: before the limit", 6, 3, 2, false, {}, 0, 0},
      {"6: player down", 6, 3, 1, true, {}, 0, STUDIO_RULE_PLAYER_DOWN},
      // 7: survive without felling any foe.
      {"7: the limit", 7, 3, 3, false, {}, 0, 1},
      {"7: a foe down", 7, 3, 3, false, {2}, 0, STUDIO_RULE_FOE_FAINTED},
      // 8: the scene ends with the player's defeat.
      {"8: player down, a foe standing", 8, 3, 1, true, {0}, 0, 1},
      {"8: the limit reached standing", 8, 3, 3, false, {}, 0, STUDIO_RULE_TURN_LIMIT},
      {"8: the limit once down", 8, 3, 3, true, {}, 0, 1},
      {"8: every foe down", 8, 3, 1, true, {0, 1, 2}, 0, STUDIO_RULE_FOES_DOWN},
      // Any other kind checks nothing.
      {"9: nothing", 9, 1, 5, true, {0, 1, 2}, 0, 0},
      {"-1: nothing", -1, 1, 5, true, {}, 0, 0},
  };
  Mode(1);
  for (const Case &c : cases) {
    Remake(w_.setup);
    Rule(c.kind, c.count, 1, 29, 77);
    flow_->turnCount = c.turn;
    client0_.actions[0] = m2test::FightWord(c.firstMove, 1);
    if (c.playerDown) Faint(0, 0);
    for (u32 i : c.foesDown) Faint(1, i);
    EXPECT_EQ(CheckScriptedBattleRules(&w_, &w_.serverCon), c.want) << c.what;
  }
}

// Studio mode 1 aims at the shooting species, the other modes at the other
// one; a file too short for the rule, or none, checks nothing.
TEST_F(ScriptedRules, TheTargetFollowsTheModeAndAShortFileChecksNothing) {
  Rule(3, 9, 1, 29, 0);
  Faint(1, 0);  // a species-29 foe
  Mode(1);
  EXPECT_EQ(CheckScriptedBattleRules(&w_, &w_.serverCon), 0);
  Mode(2);
  EXPECT_EQ(CheckScriptedBattleRules(&w_, &w_.serverCon), 1);
  w_.studioRulesSize = STUDIO_RULE_END - 1;
  EXPECT_EQ(CheckScriptedBattleRules(&w_, &w_.serverCon), 0);
  w_.studioRulesSize = sizeof rules_;
  w_.studioRules = nullptr;
  EXPECT_EQ(CheckScriptedBattleRules(&w_, &w_.serverCon), 0);
}

// In a film battle the rule decides: a positive outcome wins, any other
// loses, and the flow keeps the outcome negated for the ending scenes.
TEST_F(ScriptedRules, AFilmBattlesResultFollowsTheRuleAndTheFlowKeepsItNegated) {
  Mode(2);
  Rule(6, 3, 1, 29, 0);
  flow_->turnCount = 3;
  EXPECT_EQ(CalcBattleResult(flow_), BTL_RES_WIN) << "survived though every foe stands";
  EXPECT_EQ(BtlServerFlow_GetScriptedRulesOutcome(flow_), -1);
  for (u32 i = 0; i < 3; i++) Faint(1, i);
  EXPECT_EQ(CalcBattleResult(flow_), BTL_RES_LOSE) << "every foe down though only the player stands";
  EXPECT_EQ(BtlServerFlow_GetScriptedRulesOutcome(flow_), 5);
  flow_->turnCount = 0;
  Rule(1, 3, 1, 29, 0);
  Faint(0, 0);
  EXPECT_EQ(BtlServerFlow_GetBattleResult(flow_), BTL_RES_LOSE) << "the flow's result is the rule's";
  EXPECT_EQ(BtlServerFlow_GetScriptedRulesOutcome(flow_), 3);
}

// ---------------------------------------------------------------- the result

class BattleResultJudge : public ResultRig {};

// Either side alone standing decides; both standing or both down is a draw
// outside link battles.
TEST_F(BattleResultJudge, TheSideLeftStandingWinsAndAnyOtherEndIsADrawAlone) {
  struct Case {
    const char *what;
    bool ownDown, foeDown;
    s32 want;
  } cases[] = {
      {"the foe down", false, true, BTL_RES_WIN},
      {"the player down", true, false, BTL_RES_LOSE},
      {"both standing", false, false, BTL_RES_DRAW},
      {"both down", true, true, BTL_RES_DRAW},
  };
  for (u32 type : {(u32)BTL_KIND_WILD, (u32)BTL_KIND_TRAINER})
    for (const Case &c : cases) {
      Make(MakeSetup(type, {{1, 40}}, {{29, 40}}));
      if (c.ownDown) Faint(0, 0);
      if (c.foeDown) Faint(1, 0);
      BtlFaintRec_Add(&flow_->faintRec, 0);  // the player's last, which a link battle would count
      EXPECT_EQ(CalcBattleResult(flow_), c.want) << c.what << " in battle type " << type;
    }
}

// A link battle with both sides standing: fewer losses, then the higher HP
// percentage, then the higher HP sum; nothing to tell them apart is a draw.
TEST_F(BattleResultJudge, ALinkBattleStandingIsJudgedByLossesThenPercentThenSum) {
  struct Case {
    const char *what;
    std::vector<std::pair<u32, u32>> own, foe;  // hp, max hp
    s32 want;
  } cases[] = {
      {"fewer losses, less HP", {{1, 40}, {0, 40}}, {{40, 40}, {0, 40}, {0, 40}}, BTL_RES_WIN},
      {"more losses, more HP", {{40, 40}, {0, 40}}, {{1, 40}, {40, 40}}, BTL_RES_LOSE},
      {"equal losses, higher percentage", {{30, 40}}, {{50, 80}}, BTL_RES_WIN},
      {"equal losses, lower percentage", {{20, 40}}, {{50, 80}}, BTL_RES_LOSE},
      {"equal percentages, more HP", {{20, 20}, {0, 40}}, {{10, 10}, {0, 20}}, BTL_RES_WIN},
      {"equal percentages, less HP", {{10, 40}}, {{20, 80}}, BTL_RES_LOSE},
      // 2/3 reads 66 whole percent, as 66/100 does.
      {"the percentage whole", {{2, 3}}, {{66, 100}}, BTL_RES_LOSE},
      {"all equal", {{20, 40}}, {{20, 40}}, BTL_RES_DRAW},
  };
  for (u32 type : {(u32)BTL_KIND_COMM, (u32)BTL_KIND_FACILITY})
    for (const Case &c : cases) {
      BtlSetup *s = MakeSetup(type, {}, {});
      for (u32 side = 0; side < 2; side++) {
        const auto &list = side ? c.foe : c.own;
        VoskParty *party = s->parties[side];
        VoskParty_InitCore(party, PARTY_SLOTS);
        for (const auto &[hp, max] : list) {
          PartyVsk *m = VoskParty_NewVsk(side ? 29 : 1, 20, 1, 0, 0, 0);
          Set(m, P_MAX_HP, max);
          Set(m, P_HP, hp);
          VoskParty_AddVsk(party, m);
          QJL_HeapFree(m);
        }
      }
      Make(s);
      EXPECT_EQ(CalcBattleResult(flow_), c.want) << c.what << " in battle type " << type;
    }
}

// A link battle with both sides down goes to the side whose creature fell
// last; with no faint recorded it is a draw.
TEST_F(BattleResultJudge, ALinkBattleWithBothDownGoesToTheLastToFaint) {
  struct Case {
    const char *what;
    std::vector<u8> faints;
    s32 want;
  } cases[] = {
      {"the player's last", {12, 0}, BTL_RES_WIN},
      {"the foe's last", {0, 12}, BTL_RES_LOSE},
      {"none recorded", {}, BTL_RES_DRAW},
  };
  for (const Case &c : cases) {
    Make(MakeSetup(BTL_KIND_COMM, {{1, 40}}, {{29, 40}}));
    Faint(0, 0);
    Faint(1, 0);
    for (u8 id : c.faints) BtlFaintRec_Add(&flow_->faintRec, id);
    EXPECT_EQ(CalcBattleResult(flow_), c.want) << c.what;
  }
}

// ---------------------------------------------------------------- through the process

class BattleResultThroughTheProcess : public ResultRig {};

// The whole battle process decides: a strong lead fells an idle foe, a weak
// one falls to a strong foe, in a trainer and in a facility battle alike.
TEST_F(BattleResultThroughTheProcess, TheBattlesEndDecidesTheResult) {
  const Member strong{1, 40, 40, MOVE_STRONG, 200, 10, 20};
  const Member weak{1, 40, 40, MOVE_STRONG, 1, 10, 5};
  const Member idle{29, 40, 40, 0, 1, 10, 5};
  for (u32 type : {(u32)BTL_KIND_TRAINER, (u32)BTL_KIND_FACILITY}) {
    BtlSetup *won = MakeSetup(type, {strong}, {idle});
    ASSERT_LT(Run(won), m2test::kBattleFrames) << type;
    EXPECT_EQ(won->result, BTL_RES_WIN) << type;
    BtlSetup *lost = MakeSetup(type, {weak}, {strong});
    ASSERT_LT(Run(lost), m2test::kBattleFrames) << type;
    EXPECT_EQ(lost->result, BTL_RES_LOSE) << type;
  }
}

} // namespace btlresult
