// The turn and party commands run by the script machine in a battle
// started from the field: turn flags, sides, the black-out test and the
// timed wait.
#include <algorithm>
#include <utility>
#include <vector>

#include "f/battle_script.h"
#include "f/battle_system.h"
#include "f/party.h"
#include "f/save_data.h"
#include "f/voskel.h"

#include "btlcmd_fixture.h"
#include "fkit.h"

using namespace QZ_NS;
using ftest::Script;

namespace f_btlcmd_turn_test {

class TurnCommands : public ftest::CommandTest {};

// Turn flags 0..6 are bits of the battler's first turn word, set to the
// value's low bit; flag 7 and above never jump and change nothing.
TEST_F(TurnCommands, TurnFlagsAreSetAndTestedBitByBit) {
  struct Case {
    u32 flag, set, test;
    u32 marker, word;
  };
  const Case cases[] = {{0, 1, 1, 1, 0x1}, {6, 3, 1, 1, 0x40}, {6, 2, 0, 1, 0}, {2, 1, 0, 4, 0x4}, {7, 1, 0, 4, 0}};
  std::vector<std::pair<u32, u32>> seen;
  for (const Case &c : cases) {
    Commands(Marked(Script()
                        .Op("SetTurnFlag", {BTLSEL_ATTACKER, c.flag, c.set})
                        .Op("IfTurnFlag", {BTLSEL_ATTACKER, c.flag, c.test, "a"})));
    InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
      ctx->attacker = 0, ctx->turnInfo[0][0] = 0;
      const u32 marker = Run(sys, ctx);
      seen.emplace_back(marker, ctx->turnInfo[0][0]);
      ctx->turnInfo[0][0] = 0;
    });
  }
  ASSERT_EQ(seen.size(), std::size(cases));
  for (size_t i = 0; i < seen.size(); i++) {
    EXPECT_EQ(seen[i].first, cases[i].marker) << "case " << i;
    EXPECT_EQ(seen[i].second, cases[i].word) << "case " << i;
  }
}

// Sides and the black-out: a battler with itself is on one side, its foe
// is not; the player's party with HP goes on, without it jumps.
TEST_F(TurnCommands, SidesAndBlackOutReadTheBattleAndItsParties) {
  std::vector<u32> seen;
  for (u32 other : {(u32)BTLSEL_ATTACKER, (u32)BTLSEL_DEFENDER}) {
    Commands(Marked(Script().Op("IfSameSide", {BTLSEL_ATTACKER, other, "a"})));
    InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
      ctx->attacker = 0, ctx->defender = 1;
      seen.push_back(Run(sys, ctx));
    });
  }
  Commands(Marked(Script().Op("CheckBlackOut", {BTLSEL_ATTACKER, "a"})));
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    ctx->attacker = 0;
    seen.push_back(Run(sys, ctx));
    Voskel *z = Party_GetVoskelBySlotIndex(BattleSystem_GetParty(sys, 0), 0);
    const u32 hp = Voskel_GetValue(z, VOSKEL_VALUE_CURRENT_HP, nullptr), none = 0;
    Voskel_SetValue(z, VOSKEL_VALUE_CURRENT_HP, &none);
    seen.push_back(Run(sys, ctx));
    Voskel_SetValue(z, VOSKEL_VALUE_CURRENT_HP, &hp);
  });
  EXPECT_EQ(seen, (std::vector<u32>{1, 4, 4, 1}));
}

// The wait holds the script one frame per count and yields even at 0.
TEST_F(TurnCommands, WaitTimeHoldsTheScriptForItsFrames) {
  std::vector<u32> frames;
  for (int wait : {-1, 0, 3}) {
    Script s;
    if (wait >= 0) s.Op("WaitTime", {(u32)wait});
    Commands(s.Op("End"));
    InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
      ctx->waitTimer = 0;
      frames.push_back(RunScript(sys, ctx, BATTLE_SCRIPT_SUBSCRIPTS, kMember));
      frames.push_back(ctx->waitTimer);
    });
  }
  ASSERT_EQ(frames.size(), 6u);
  EXPECT_EQ(frames[2], frames[0] + 1);
  EXPECT_EQ(frames[4], frames[2] + 3);
  EXPECT_EQ(frames[5], 0u);
}

// The safari game goes on (the jump) while balls are left and a catch has
// room in the party or a box; out of balls, or with the party and every
// box full, it is over.
TEST_F(TurnCommands, TheSafariGameGoesOnWhileBallsAndRoomAreLeft) {
  Commands(Marked(Script().Op("CheckSafariGameDone", {"a"})));
  std::vector<u32> seen;
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    auto *boxes = (PCBoxes *)sys->pcBoxes;
    ASSERT_NE(boxes, nullptr);
    Party *party = BattleSystem_GetParty(sys, 0);
    const u32 balls = BattleSystem_GetNumSafariBalls(sys);
    BattleSystem_SetNumSafariBalls(sys, 3);
    seen.push_back(Run(sys, ctx));
    BattleSystem_SetNumSafariBalls(sys, 0);
    seen.push_back(Run(sys, ctx));
    BattleSystem_SetNumSafariBalls(sys, 3);
    Voskel *z = Voskel_New(HEAP_BATTLE);
    Make(z, fkit::kSpeciesMixed, 5);
    const u32 first = (u32)Party_GetCurrentCount(party);
    while (Party_GetCurrentCount(party) < PARTY_SIZE_MAX) Party_AddVoskel(party, z);
    seen.push_back(Run(sys, ctx));  // the boxes have room
    std::vector<BoxVoskel> saved(&boxes->voskel[0][0], &boxes->voskel[0][0] + MAX_PC_BOXES * MAX_VRENS_PER_BOX);
    for (auto &row : boxes->voskel)
      for (BoxVoskel &slot : row) slot = *Voskel_GetBoxVoskel(z);
    seen.push_back(Run(sys, ctx));
    std::copy(saved.begin(), saved.end(), &boxes->voskel[0][0]);
    while (Party_GetCurrentCount(party) > first) Party_RemoveVoskelBySlotIndex(party, (s32)first);
    Heap_Free(z);
    BattleSystem_SetNumSafariBalls(sys, balls);
  });
  EXPECT_EQ(seen, (std::vector<u32>{1, 4, 1, 4}));
}

}  // namespace f_btlcmd_turn_test
