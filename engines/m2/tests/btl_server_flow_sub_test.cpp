// Experience and effort from a fainted foe: the share and participants'
// split, the level scaling by hand, the trade and egg bonuses with their
// rounding, and the effort values with the brace, a power item, the virus
// and the cap.
#include "flow_rig.h"

#include "m2/btl_server_flow_sub.h"
#include "m2/player_info.h"
#include "m2/strbuf.h"
#include "m2/vsk_met.h"

namespace server_flow_sub_test {

using namespace flowrig;

enum : u32 {
  LEAD = 0, BENCH = 1, FOE = 12,
  P_ITEM = 6, P_REGION = 12, P_HP_EFFORT = 13, P_VIRUS = 151,
  SHARE = 216, EGG = 231, BRACE = 215, HP_POWER = 289,
};

class ExpGain : public FlowRig {
 protected:
  void TearDown() override {
    if (player_) QJL_HeapFree(player_);
    FlowRig::TearDown();
  }
  // The foe has faced exactly the given creatures.
  void Faced(std::initializer_list<u8> ids) {
    BattleVren_ClearConfrontedVrens(V(FOE));
    for (u8 id : ids) BattleVren_AddConfrontedVren(V(FOE), id);
  }
  // A player of id 77 in region 2: the kit's creatures (trainer id 1) are traded.
  PlayerInfo *Player() {
    player_ = PlayerInfo_Create(0);
    setIDAsUInt(player_, 77);
    const u16 name[] = {0x41, CHAR_EOM};
    copyTrainerName(player_, name);
    PlayerInfo_SetRegion(player_, 2);
    work_.playerInfo = player_;
    return player_;
  }
  u32 Gain() { return AddExpAndEVs(F(), GetPartyData(&con_, 0), V(FOE), result_); }

  BtlExpEntry result_[6]{};
  PlayerInfo *player_ = nullptr;
};

TEST_F(ExpGain, TheLevelScalingIsTheFixedPointPowerOfTwoAndAHalf) {
  Start({{1, 100}}, {{3, 30}}, BTL_KIND_WILD);
  struct Case {
    u32 exp, level, defeated, expected;
  } const cases[] = {
      {1000, 23, 3, 132},    // 1000 x 16^2.5 / 36^2.5 = 1000 x 1024 / 7776, + 1
      {1000, 63, 27, 328},   // 1000 x 32768 / 100000, + 1
      {384, 20, 30, 565},    // 70^2.5 and 60^2.5 truncated: 40996 / 27885
      {1, 100, 146, 536383}, // 256^2.5 wraps to 0 and counts as 1
      {10000000, 23, 3, 1000000},  // capped at level 100's total (the cube)
  };
  for (const Case &c : cases)
    EXPECT_EQ(ScaleExpGainedByLevel(V(LEAD), c.exp, c.level, c.defeated), c.expected)
        << c.exp << " at " << c.level << " from " << c.defeated;
}

// Foe species 3 at level 29 yields 64 x 29 / 5 = 371; every member is at
// level 20, so each amount is scaled the same way.
TEST_F(ExpGain, TheShareAndTheParticipantsSplitTheAmount) {
  struct Case {
    const char *name;
    u32 kind;
    bool leadHolds, benchHolds, leadFainted;
    u32 lead, bench;  // the unscaled amounts
  } const cases[] = {
      {"two participants drop the odd one", BTL_KIND_WILD, false, false, false, 185, 185},
      {"a holder that took part gets both halves", BTL_KIND_WILD, true, false, false, 371, 0},
      {"a holder on the bench gets half", BTL_KIND_WILD, false, true, false, 186, 185},
      {"no living participant leaves the holder alone", BTL_KIND_WILD, false, true, true, 0, 185},
      {"a trainer's creature gives half as much again", BTL_KIND_TRAINER, false, false, false, 278, 278},
  };
  for (const Case &c : cases) {
    Start({{1, 20}, {1, 20}}, {{3, 29}}, c.kind);
    if (c.leadHolds) SetParty(V(LEAD), P_ITEM, SHARE);
    if (c.benchHolds) SetParty(V(BENCH), P_ITEM, SHARE);
    if (c.benchHolds || c.leadHolds) Faced({LEAD});
    else Faced({LEAD, BENCH});
    if (c.leadFainted) HPZero(V(LEAD));
    EXPECT_EQ(Gain(), 2u) << c.name;
    auto scaled = [&](u32 e) { return e ? ScaleExpGainedByLevel(V(LEAD), e, 20, 29) : 0; };
    EXPECT_EQ(result_[LEAD].exp, scaled(c.lead)) << c.name;
    EXPECT_EQ(result_[BENCH].exp, scaled(c.bench)) << c.name;
    EXPECT_EQ(result_[LEAD].effort[0], c.lead ? 1 : 0) << c.name;
    EXPECT_EQ(result_[BENCH].effort[0], c.bench ? 1 : 0) << c.name;
    EXPECT_EQ(result_[LEAD].boosted | result_[BENCH].boosted, 0) << c.name;
  }
}

// Foe level 27 against level 63: 345 scales to 114.
TEST_F(ExpGain, TradedCreaturesAndTheLuckyEggGainMoreEachRounded) {
  struct Case {
    const char *name;
    bool own;
    u32 region;
    bool egg;
    u32 expected;
    u8 boosted;
  } const cases[] = {
      {"own", true, 2, false, 114, 0},
      {"traded from the player's region", false, 2, false, 171, 1},
      {"traded from elsewhere: 193.8 rounds up", false, 5, false, 194, 1},
      {"traded from elsewhere with the egg", false, 5, true, 291, 1},
      {"own with the egg", true, 2, true, 171, 1},
  };
  for (const Case &c : cases) {
    Start({{1, 63}}, {{3, 27}}, BTL_KIND_WILD);
    PlayerInfo *player = Player();
    if (c.own) QVL_VskSetOT(VoskParty_GetBoxVsk(GetSrcData(V(LEAD))), player, 0);
    SetParty(V(LEAD), P_REGION, c.region);
    if (c.egg) SetParty(V(LEAD), P_ITEM, EGG);
    Faced({LEAD});
    Gain();
    EXPECT_EQ(result_[LEAD].exp, c.expected) << c.name;
    EXPECT_EQ(result_[LEAD].boosted, c.boosted) << c.name;
    QJL_HeapFree(player_);
    player_ = nullptr;
    work_.playerInfo = nullptr;
  }
}

// Species 3 yields one hit-point point; the kit's hit-point power item adds 4.
TEST_F(ExpGain, EffortValuesAreDoubledRaisedAndCapped) {
  struct Case {
    const char *name;
    u32 item, virus, stored, yield, after;
  } const cases[] = {
      {"plain", 0, 0, 10, 1, 11},
      {"the brace doubles", BRACE, 0, 10, 2, 12},
      {"the power item adds its parameter", HP_POWER, 0, 10, 5, 15},
      {"the virus doubles after the item", HP_POWER, 1, 10, 10, 20},
      {"250 and more stops at 255", HP_POWER, 1, 250, 10, 255},
  };
  for (const Case &c : cases) {
    Start({{1, 20}}, {{3, 29}}, BTL_KIND_WILD);
    if (c.item) SetParty(V(LEAD), P_ITEM, c.item);
    SetParty(V(LEAD), P_VIRUS, c.virus);
    SetParty(V(LEAD), P_HP_EFFORT, c.stored);
    Faced({LEAD});
    Gain();
    EXPECT_EQ(result_[LEAD].effort[0], c.yield) << c.name;
    for (u32 s = 1; s < 6; s++) EXPECT_EQ(result_[LEAD].effort[s], 0) << c.name;
    EXPECT_EQ(GetParty(V(LEAD), P_HP_EFFORT), c.after) << c.name;
  }
}

} // namespace server_flow_sub_test
