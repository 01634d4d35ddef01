// The turn and party commands run by the script machine in a battle
// started from the field: turn flags, sides, the black-out test, the timed
// wait and the escape line.
#include <algorithm>
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "f/battle_command_selection.h"
#include "f/battle_controller.h"
#include "f/battle_message.h"
#include "f/battle_script.h"
#include "f/battler_channel.h"
#include "f/battle_system.h"
#include "f/party.h"
#include "f/save_data.h"
#include "f/voskel.h"

#include "btlcmd_fixture.h"
#include "fkit.h"

using namespace QZ_NS;
using ftest::Script;

namespace f_wild_encounter_road_test {
extern std::function<void(const QZ_NS::BattleMessage &)> gPrintWatch;
}  // namespace f_wild_encounter_road_test

namespace f_btlcmd_turn_test {

class TurnCommands : public ftest::CommandTest {
 protected:
  // The commands queued for the battlers since the queue stood at `from`:
  // {battler, I/O command, its first data byte}.
  static std::vector<std::array<u32, 3>> Sent(BattleSystem *sys, u32 from) {
    std::vector<std::array<u32, 3>> out;
    const u32 to = sys->clientWriteIndex;
    while (from + BATTLE_MSG_HEADER <= to) {
      const u8 *m = sys->clientMessages + from;
      const u32 size = m[2] | m[3] << 8;
      if (m[0] == BTL_MSG_COMMAND && size >= 2) out.push_back({m[1], m[BATTLE_MSG_HEADER], m[BATTLE_MSG_HEADER + 1]});
      from += BATTLE_MSG_HEADER + size;
    }
    return out;
  }
  // Runs the loaded script without its presentation side until it ends:
  // the marker its jumps left.
  static u32 Finish(BattleSystem *sys, BattleContext *ctx) {
    for (u32 i = 0; i < 20 && !BattleScript_Exec(sys, ctx); i++) {
    }
    ctx->scriptCursor = 0;
    return *BattleScript_VarAddress(sys, ctx, kMarker);
  }
  // Battler 0's answer as its presentation side gives it.
  static void Answer(BattleSystem *sys, u32 value) {
    BattleController_EmitPartyMenuResult(sys, 0, value);
    BattleController_TryRecvLocalMessage(sys, 0);
  }
};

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

// The yes/no box and the party screen are asked of battler 0; the waits
// hold the script on their command until it answers, then take the
// answer's branch: 255 the second (no, cancelled); a yes is recorded.
TEST_F(TurnCommands, MenusAskBattlerZeroAndWaitForItsAnswer) {
  Commands(Marked(Script().Op("YesNoMenu", {7}).Op("WaitYesNoResult", {"a", "b"})));
  std::vector<std::array<u32, 3>> asked;
  std::vector<u32> seen;
  u32 held = 0;
  runFromWild_ = false;  // the menus' channel is watched to the battle's end
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    for (u32 answer : {1u, 255u}) {
      *BattleScript_VarAddress(sys, ctx, kMarker) = 0;
      const u32 from = sys->clientWriteIndex;
      const u16 recorded = sys->recordedCount[0];
      BattleSystem_LoadScript(ctx, BATTLE_SCRIPT_SUBSCRIPTS, kMember);
      BattleScript_Exec(sys, ctx);
      if (answer == 1) asked = Sent(sys, from);
      const u32 at = ctx->scriptCursor;
      BattleScript_Exec(sys, ctx);
      held += ctx->scriptCursor == at;
      Answer(sys, answer);
      seen.push_back(Finish(sys, ctx));
      seen.push_back(sys->recordedCount[0] - recorded);
    }
  });
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked[0], (std::array<u32, 3>{0, BTLIO_YES_NO_MENU, 7}));
  EXPECT_EQ(held, 2u);
  EXPECT_EQ(seen, (std::vector<u32>{1, 1, 2, 1}));
  Commands(Marked(Script().Op("ChooseVoskelMenu", {}).Op("WaitVoskelMenuResult", {"a"})));
  std::vector<u32> party;
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    for (u32 answer : {3u, 255u}) {
      *BattleScript_VarAddress(sys, ctx, kMarker) = 0;
      const u32 from = sys->clientWriteIndex;
      ctx->switchingBattler = 1, ctx->switchSlot[0] = 9;
      BattleSystem_LoadScript(ctx, BATTLE_SCRIPT_SUBSCRIPTS, kMember);
      BattleScript_Exec(sys, ctx);
      const auto sent = Sent(sys, from);
      Answer(sys, answer);
      party.push_back(Finish(sys, ctx));
      party.push_back(ctx->switchSlot[0]);
      party.push_back(ctx->switchingBattler);
      party.push_back(!sent.empty() && sent[0][0] == 0 && sent[0][1] == BTLIO_SHOW_PARTY_MENU);
    }
  });
  EXPECT_EQ(party, (std::vector<u32>{4, 2, 0, 1, 1, 9, 0, 1}));
}

// The escape line asks battler 0's side with a bit per battler that chose
// to run: the player's run prints the escape line and the battle is
// counted lost for the player's side, the foe's names the foe.
TEST_F(TurnCommands, TheEscapeLineNamesWhoRanAndSetsTheResult) {
  Commands(Script().Op("PrintEscapeMessage").Op("Wait").Op("End"));
  struct Case {
    u32 runners, message, result;
  } const cases[] = {{0x1, 781, 0xC2}, {0x2, 791, 0xC1}, {0x3, 781, 0xC3}};
  std::vector<std::array<u32, 2>> seen, sent;  // message and result; command and runners
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    for (const Case &c : cases) {
      for (u32 b = 0; b < 2; b++) ctx->actions[b].state = (c.runners >> b & 1) ? BCS_FLEE_COMMAND : BCS_FIGHT_COMMAND;
      u32 printed = 0;
      f_wild_encounter_road_test::gPrintWatch = [&](const BattleMessage &m) { printed = m.messageId; };
      const u32 from = sys->clientWriteIndex;
      RunScript(sys, ctx, BATTLE_SCRIPT_SUBSCRIPTS, kMember);
      f_wild_encounter_road_test::gPrintWatch = nullptr;
      for (const auto &m : Sent(sys, from)) sent.push_back({m[1], m[2]});
      seen.push_back({printed, sys->resultMask});
    }
    sys->resultMask = 0;  // the battle then ends as it began
  });
  ASSERT_EQ(seen.size(), 3u);
  for (size_t i = 0; i < 3; i++) {
    EXPECT_EQ(seen[i][0], cases[i].message) << i;
    EXPECT_EQ(seen[i][1], cases[i].result) << i;
  }
  EXPECT_EQ(sent, (std::vector<std::array<u32, 2>>{{60, 0x1}, {60, 0x2}, {60, 0x3}})) << "command 60, to battler 0";
}

// A side operand turns the pictures of every battler of that side into
// sprites (the player's even types, the foe's odd); a selector, one.
TEST_F(TurnCommands, SpritesTurnToOAMBySideOrByBattler) {
  struct Case {
    u32 operand;
    std::vector<u32> battlers;
  } cases[] = {{BTLSEL_PLAYER_SIDE, {0, 2}}, {BTLSEL_ENEMY_SIDE, {1, 3}}, {BTLSEL_ATTACKER, {3}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.operand);
    Commands(Script().Op("SpriteToOAM", {c.operand}).Op("OAMToSprite", {c.operand}).Op("End"));
    std::vector<u32> toOam, back;
    InRunningBattle(true, [&](BattleSystem *sys, BattleContext *ctx) {
      ctx->attacker = 3;
      const u32 from = sys->clientWriteIndex;
      BattleSystem_LoadScript(ctx, BATTLE_SCRIPT_SUBSCRIPTS, kMember);
      BattleScript_Exec(sys, ctx);
      for (const auto &m : Sent(sys, from)) (m[1] == 57 ? toOam : back).push_back(m[0]);
      ctx->scriptCursor = 0;
    });
    EXPECT_EQ(toOam, c.battlers);
    EXPECT_EQ(back, c.battlers);
  }
}

}  // namespace f_btlcmd_turn_test
