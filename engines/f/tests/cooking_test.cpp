// Treat cooking: the stirring rules frame by frame (where a stroke counts,
// spills and burns, phases, stirring together, the order), the treat made
// from the kit's berries and the game, the results' clock, and the link:
// a lone player's loopback and what a peer's commands may and may not do.
#include "f/cooking.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "f/heap.h"
#include "f/services.h"
#include "f/skaskand.h"
#include "f/sys_task.h"
#include "f/system.h"

#include "fkit.h"
#include "romfix/fsavefix.h"
#include "system_fixture.h"

using namespace QZ_NS;

namespace f_cooking_test {

class Cooking : public ftest::SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    Heaps();
    UseKitFile("a/0/6/8");
    CookingGame_Init(&game_);
    std::memset(&exchange_, 0, sizeof exchange_);
    std::memset(exchange_.players, COOKING_NO_PLAYER, sizeof exchange_.players);
  }
  void Players(std::initializer_list<u8> ids) {
    u32 i = 0;
    for (u8 id : ids) exchange_.players[i++] = id;
  }
  // Net id `id` strokes `magnitude` (direction 0 clockwise) at (x, y).
  void Stroke(u8 id, u8 x, u8 y, u16 magnitude, u8 direction = 0) {
    exchange_.states[id].stroke = {x, y, magnitude, direction, {}};
  }
  CookingGame game_;
  CookingExchange exchange_;
};

TEST_F(Cooking, AStrokeCountsInTheBatterHalfAtTheCentreAndNothingOutside) {
  EXPECT_EQ(CookingPot_BatterRadius(0), 64u);
  EXPECT_EQ(CookingPot_BatterRadius(910), 64u);
  EXPECT_EQ(CookingPot_BatterRadius(-3640), 80u);
  Players({0});
  struct Case {
    u8 x, y;
    u16 magnitude;
    u32 clean;
  } cases[] = {
      {128 + 40, 96, 1000, 1},  // in the batter
      {128 + 10, 96, 2000, 0},  // the centre: half of it
      {128, 96 + 73, 9000, 0},  // past 64 + 8: nothing
  };
  s32 speeds[3];
  for (u32 i = 0; i < 3; i++) {
    CookingGame_Init(&game_);
    Stroke(0, cases[i].x, cases[i].y, cases[i].magnitude);
    CookingGame_Update(&game_, &exchange_, 1);
    speeds[i] = CookingPot_GetSpeed(&game_.pot);
    EXPECT_EQ(game_.pot.clean, cases[i].clean) << i;
  }
  // The kit's phase 0 coefficient is 204: a stroke gains itself, less the
  // friction of 64.
  EXPECT_EQ(speeds[0], 1000 - 64);
  EXPECT_EQ(speeds[1], speeds[0]);
  EXPECT_EQ(speeds[2], 0);
  // Counter-clockwise strokes turn it the other way, and the speed stops
  // at 3640.
  CookingGame_Init(&game_);
  Stroke(0, 128 + 40, 96, 60000, 1);
  CookingGame_Update(&game_, &exchange_, 1);
  EXPECT_EQ(CookingPot_GetSpeed(&game_.pot), -3640);
}

TEST_F(Cooking, FullSpeedSpillsInTheFirstTwoPhasesAndSlowStirringWarnsThenBurns) {
  Players({0});
  Stroke(0, 128 + 40, 96, 60000);
  for (u32 f = 0; f < 30; f++) CookingGame_Update(&game_, &exchange_, 1);
  EXPECT_EQ(game_.mishaps.spills, 1u);
  EXPECT_EQ(game_.mishaps.spillEvent, 1u);
  // In phase 2 it never spills.
  CookingGame_Init(&game_);
  game_.phase.index = 2;
  CookingPot_SetPhase(&game_.pot, 2);
  for (u32 f = 0; f < 90; f++) CookingGame_Update(&game_, &exchange_, 1);
  EXPECT_EQ(game_.mishaps.spills, 0u);
  // Still: 90 frames warn, 90 more burn.
  CookingGame_Init(&game_);
  Stroke(0, 128, 96, 0);
  std::vector<u32> events;
  for (u32 f = 0; f < 180; f++) {
    CookingGame_Update(&game_, &exchange_, 1);
    if (game_.mishaps.burnEvent) events.push_back(game_.mishaps.burnEvent);
  }
  EXPECT_EQ(events, (std::vector<u32>{2, 1}));
  EXPECT_EQ(game_.mishaps.burns, 1u);
}

TEST_F(Cooking, APhaseEndsAfter600FramesAndTheGameAfterThree) {
  Players({0});
  u32 calls = 0;
  std::vector<u32> phaseAt;
  while (!CookingGame_Update(&game_, &exchange_, 1) && calls < 2000) {
    calls++;
    if (calls == 600 || calls == 601 || calls == 1201) phaseAt.push_back(game_.phase.index);
  }
  EXPECT_EQ(calls, 1800u);
  EXPECT_EQ(game_.playFrames, 1800u);
  EXPECT_EQ(phaseAt, (std::vector<u32>{0, 1, 2}));
  // The gauge falls over the last 60 frames of a phase.
  CookingGame_Init(&game_);
  for (u32 f = 0; f < 570; f++) CookingGame_Update(&game_, &exchange_, 1);
  EXPECT_EQ(game_.phase.gauge, 31 * 31 / 60);
}

TEST_F(Cooking, OnlyTwoOrMorePlayersStirringCloseTogetherEarnTheBonus) {
  // One player stirs as well as can be: never together.
  Players({0});
  Stroke(0, 128 + 40, 96, 2000);
  for (u32 f = 0; f < 60; f++) CookingGame_Update(&game_, &exchange_, 1);
  EXPECT_EQ(game_.together.count, 0u);
  // Two players side by side (in phase 2, where full speed never spills):
  // after a run of four frames every frame counts.
  CookingGame_Init(&game_);
  game_.phase.index = 2;
  CookingPot_SetPhase(&game_.pot, 2);
  Players({0, 1});
  // Both the way the order asks.
  const u8 way = (u8)game_.order.direction;
  Stroke(0, 128 + 40, 96, 2000, way);
  Stroke(1, 128 + 44, 96, 2000, way);
  for (u8 id : {0, 1}) exchange_.states[0].block.touchX[id] = (u8)(128 + 40 + 4 * id), exchange_.states[0].block.touchY[id] = 96;
  s32 countdown = 0;
  for (u32 f = 0; f < 40; f++) {
    CookingGame_Update(&game_, &exchange_, 2);
    if (f == 20) countdown = game_.order.countdown;
  }
  EXPECT_GT(game_.together.count, 20u);
  EXPECT_EQ(game_.together.together, 1u);
  // While they stir together the order's countdown stands still.
  EXPECT_EQ(game_.order.countdown, countdown);
  // Far apart: the run ends.
  exchange_.states[0].block.touchX[1] = 255;
  CookingGame_Update(&game_, &exchange_, 2);
  EXPECT_EQ(game_.together.together, 0u);
}

TEST_F(Cooking, TheTreatComesFromTheBerriesTheSpeedAndTheMishaps) {
  Skaskand treat;
  struct Case {
    const char *name;
    std::vector<u32> berries;  // by net id
    u32 frames, burns, spills, together;
    u8 kind;
    std::vector<u8> values;
    u8 smooth;
  } cases[] = {
      // One spicy berry in 1800 frames: its differences as they are.
      // (40 less the one negative difference.)
      {"alone", {149}, 1800, 0, 0, 0, 0, {39, 0, 0, 0, 0}, 24},
      // 900 frames double them; strong above 49.
      {"fast", {149}, 900, 0, 0, 0, SKASKAND_TYPE_STRONG, {78, 0, 0, 0, 0}, 24},
      // Each burn and spill takes one from every flavour.
      {"burnt", {149}, 1800, 3, 2, 0, 0, {34, 0, 0, 0, 0}, 24},
      // Dry and sweet: 30 - 10 dry, 10 sweet, less one for the spicy
      // difference of -30; two flavours, the dry stronger: kind 5 + 2.
      {"two flavours", {150}, 1800, 0, 0, 0, 7, {0, 19, 9, 0, 0}, 29},
      // A ring of flavours: four negative differences.
      {"ring", {151}, 1800, 0, 0, 0, SKASKAND_TYPE_FOUL, {}, 19},
      // Two players, the same berry: foul.
      {"same berry", {149, 149}, 1800, 0, 0, 0, SKASKAND_TYPE_FOUL, {}, 23},
      // Two players, stirring together 600 frames: the smoothness falls by
      // at most 10 but never below 15.
      {"together", {149, 150}, 1800, 0, 0, 600, 0, {0, 0, 0, 0, 0}, 0},
  };
  for (const Case &c : cases) {
    CookingGame_Init(&game_);
    std::memset(exchange_.players, COOKING_NO_PLAYER, sizeof exchange_.players);
    for (u32 i = 0; i < c.berries.size(); i++) exchange_.players[i] = (u8)i, exchange_.berryOf[i] = c.berries[i];
    game_.playFrames = c.frames;
    game_.mishaps.burns = c.burns, game_.mishaps.spills = c.spills, game_.together.count = c.together;
    CookingGame_MakeSkaskand(&game_, &treat, &exchange_, (u32)c.berries.size(), 0);
    if (std::string(c.name) == "together") {
      // (25 + 30) / 2 - 2 = 25, less min(600 / 6 * 1 / 10, 10) = 10.
      EXPECT_EQ(treat.sixth, 15) << c.name;
      continue;
    }
    EXPECT_EQ(treat.type, c.kind) << c.name;
    EXPECT_EQ(game_.treatKind, c.kind) << c.name;
    if (!c.values.empty()) {
      EXPECT_EQ(std::vector<u8>(treat.strengths, treat.strengths + 5), c.values) << c.name;
    }
    EXPECT_EQ(treat.sixth, c.smooth) << c.name;
  }
}

TEST_F(Cooking, TheBonusAndTheResultsClock) {
  const u32 bonus[][3] = {{600, 1, 0}, {600, 2, 10}, {600, 3, 50}, {599, 3, 49}, {6000000, 4, 9999}, {600, 9, 50}};
  for (const auto &b : bonus) EXPECT_EQ(CookingGame_TogetherBonus(b[0], b[1]), b[2]) << b[0] << " " << b[1];
  Players({0, 1, 2});
  game_.playFrames = 1800 + 45 * 30 + 17;
  game_.mishaps.spills = 3, game_.mishaps.burns = 4, game_.together.count = 600;
  game_.treatKind = 12, game_.treatLevel = 33;
  CookingGame_FillResults(&game_, &exchange_, 3);
  const CookingResults &r = exchange_.outResults;
  EXPECT_EQ(r.minutes, 1);
  EXPECT_EQ(r.seconds, 45);
  EXPECT_EQ(r.hundredths, 56);  // 17 frames of 30
  EXPECT_EQ(r.spills, 3u);
  EXPECT_EQ(r.burns, 4u);
  EXPECT_EQ(r.togetherBonus, 50u);
  EXPECT_EQ(r.kind, 12);
  EXPECT_EQ(r.level, 33);
}

TEST(CookingRecords, TheBuildersRecordsReadAsTheLinksLayouts) {
  romfix::FCookingBlock b;
  b.touchX[3] = 7, b.angle = 0x1234, b.speed = 3640, b.speedSign = 1, b.phase = 2, b.gauge = 17, b.spill = 1;
  CookingState state;
  const romfix::Bytes s = romfix::FCookingStateRecord(170, 90, 900, 1, b);
  ASSERT_EQ(s.size(), sizeof state);
  std::memcpy(&state, s.data(), sizeof state);
  EXPECT_EQ(state.stroke.x, 170);
  EXPECT_EQ(state.stroke.magnitude, 900);
  EXPECT_EQ(state.stroke.direction, 1);
  EXPECT_EQ(state.block.touchX[3], 7);
  EXPECT_EQ(state.block.touchY[0], 96);
  EXPECT_EQ(state.block.angle, 0x1234);
  EXPECT_EQ(state.block.speed, 3640);
  EXPECT_EQ(state.block.phase, 2);
  EXPECT_EQ(state.block.gauge, 17);
  EXPECT_EQ(state.block.spill, 1);
  const u32 berries[4] = {150, 0, 212, 0};
  CookingStart start;
  const romfix::Bytes st = romfix::FCookingStartRecord(berries, b);
  ASSERT_EQ(st.size(), sizeof start);
  std::memcpy(&start, st.data(), sizeof start);
  EXPECT_EQ(start.berries[2], 212u);
  EXPECT_EQ(start.block.speedSign, 1);
  CookingResults results;
  const romfix::Bytes r = romfix::FCookingResultsRecord(1, 2, 3, 7, 19, 4, 5, 6);
  ASSERT_EQ(r.size(), sizeof results);
  std::memcpy(&results, r.data(), sizeof results);
  EXPECT_EQ(results.togetherBonus, 3u);
  EXPECT_EQ(results.kind, 7);
  EXPECT_EQ(results.hundredths, 6);
}

class CookingLinkTest : public Cooking {
 protected:
  void SetUp() override {
    Cooking::SetUp();
    gSystem.postVBlankTaskMgr = SysTaskManager_Init(
        SYSTEM_POST_VBLANK_TASKS, Heap_Alloc(0, SysTaskManager_GetRequiredSize(SYSTEM_POST_VBLANK_TASKS)));
    std::memset(&cooking_, 0, sizeof cooking_);
    std::memset(cooking_.exchange.players, COOKING_NO_PLAYER, sizeof cooking_.exchange.players);
    CookingGame_Init(&cooking_.game);
    cooking_.link = CookingLink_New(CookingLink_Commands(), COOKING_CMDS, &cooking_, FALSE, 0);
    cooking_.exchange.treat = &treat_;
  }
  void TearDown() override {
    CookingLink_Free(cooking_.link);
    Cooking::TearDown();
  }
  void Receive(u32 command, int netId, const void *data, int size) {
    CookingLink_Commands()[command - COOKING_CMD_FIRST].recv(netId, size, (void *)data, &cooking_);
  }
  SkaskandCooking cooking_;
  Skaskand treat_{};
};

TEST_F(CookingLinkTest, ALonePlayersCommandsComeBackFromTheLoopbackAfterTheFrame) {
  cooking_.exchange.players[0] = 0;
  EXPECT_EQ(CookingLink_NetId(cooking_.link), 0u);
  EXPECT_TRUE(CookingLink_Send(COOKING_CMD_TO_BERRIES, nullptr, 0, cooking_.link));
  EXPECT_EQ(cooking_.jumpRequested, 0u);  // not before the frame's end
  CookingLink_Deliver(cooking_.link);
  EXPECT_EQ(cooking_.jumpRequested, 1u);
  EXPECT_EQ(cooking_.jumpTarget, 3);
  // The berry: the start record holds it at net id 0, and 24 is queued
  // from its receipt, then jumps to play.
  const u32 berry = 160;
  cooking_.jumpRequested = 0;
  EXPECT_TRUE(CookingLink_Send(COOKING_CMD_BERRY, &berry, 4, cooking_.link));
  CookingLink_Deliver(cooking_.link);
  CookingLink_Deliver(cooking_.link);
  EXPECT_EQ(cooking_.exchange.start.berries[0], berry);
  EXPECT_EQ(cooking_.exchange.start.block.touchX[2], 128);
  EXPECT_EQ(cooking_.jumpTarget, 5);
  // A command of another size is refused; a full loopback refuses the
  // ninth and takes it again once delivered.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(CookingLink_Send(COOKING_CMD_BERRY, &berry, 2, cooking_.link));
  const u8 answer = 1;
  for (u32 i = 0; i < COOKING_LOOPBACK_SLOTS; i++) EXPECT_TRUE(CookingLink_Send(COOKING_CMD_ANSWER, &answer, 1, cooking_.link));
  EXPECT_FALSE(CookingLink_Send(COOKING_CMD_ANSWER, &answer, 1, cooking_.link));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("loopback is full"), std::string::npos);
  CookingLink_Deliver(cooking_.link);
  EXPECT_TRUE(CookingLink_Send(COOKING_CMD_ANSWER, &answer, 1, cooking_.link));
}

TEST_F(CookingLinkTest, APeersCommandsAreCheckedBeforeTheyAreUsed) {
  cooking_.exchange.players[0] = 0, cooking_.exchange.players[1] = 1;
  const u32 berry = 160, notABerry = 148;
  struct Case {
    const char *name;
    u32 command;
    int netId;
    std::vector<u8> data;
    bool takes;
  } cases[] = {
      {"the authority's jump", COOKING_CMD_TO_BERRIES, 0, {}, true},
      {"a jump from a player", COOKING_CMD_TO_BERRIES, 1, {}, false},
      {"a finish from a player", COOKING_CMD_FINISH, 1, {}, false},
      {"a sender past 3", COOKING_CMD_STROKE, 7, std::vector<u8>(8, 1), false},
      {"a sender outside the list", COOKING_CMD_STROKE, 2, std::vector<u8>(8, 1), false},
      {"a short state", COOKING_CMD_STATE, 1, std::vector<u8>(27, 1), false},
      {"a berry", COOKING_CMD_BERRY, 1, std::vector<u8>((const u8 *)&berry, (const u8 *)&berry + 4), true},
      {"no berry", COOKING_CMD_BERRY, 1, std::vector<u8>((const u8 *)&notABerry, (const u8 *)&notABerry + 4), false},
  };
  for (const Case &c : cases) {
    cooking_.jumpRequested = 0, cooking_.forced = 0;
    std::memset(cooking_.exchange.berryReceived, 0, sizeof cooking_.exchange.berryReceived);
    std::memset(&cooking_.exchange.states, 0, sizeof cooking_.exchange.states);
    testing::internal::CaptureStderr();
    Receive(c.command, c.netId, c.data.data(), (int)c.data.size());
    const std::string err = testing::internal::GetCapturedStderr();
    const bool took = cooking_.jumpRequested || cooking_.forced || cooking_.exchange.berryReceived[1] ||
                      (c.netId < 4 && cooking_.exchange.states[c.netId].stroke.x);
    EXPECT_EQ(took, c.takes) << c.name;
    EXPECT_EQ(err.find("dropped") != std::string::npos, !c.takes) << c.name << ": " << err;
  }
  // A state from a player is held to what the game shows; a decision the
  // display has not used is kept.
  CookingState state;
  std::memset(&state, 0xFF, sizeof state);
  Receive(COOKING_CMD_STATE, 1, &state, sizeof state);
  const CookingStateBlock &b = cooking_.exchange.states[1].block;
  EXPECT_EQ(b.phase, 2);
  EXPECT_EQ(b.gauge, 31);
  EXPECT_EQ(b.burn, 2);
  EXPECT_EQ(b.decided, 1);
  EXPECT_EQ(b.spill, 1);
  EXPECT_EQ(b.together, 1);
  EXPECT_EQ(b.direction, 1);
  cooking_.exchange.states[0].block.decided = 1;
  cooking_.exchange.states[0].block.speedSign = 1;
  std::memset(&state, 0, sizeof state);
  Receive(COOKING_CMD_STATE, 0, &state, sizeof state);
  EXPECT_EQ(cooking_.exchange.states[0].block.decided, 1);
  EXPECT_EQ(cooking_.exchange.states[0].block.speedSign, 1);
  // Results and treats of no kind are dropped; the answers decide together.
  CookingResults results{};
  results.kind = 29;
  testing::internal::CaptureStderr();
  Receive(COOKING_CMD_RESULTS, 0, &results, sizeof results);
  Skaskand bad{};
  bad.type = 30;
  Receive(COOKING_CMD_TREAT, 0, &bad, sizeof bad);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(cooking_.exchange.results.kind, 0);
  EXPECT_EQ(treat_.type, 0);
  const u8 yes = 7, no = 0;
  Receive(COOKING_CMD_ANSWER, 0, &yes, 1);
  Receive(COOKING_CMD_ANSWER, 1, &no, 1);
  CookingLink_Deliver(cooking_.link);
  EXPECT_EQ(cooking_.jumpTarget, 12);
  EXPECT_EQ(cooking_.exchange.decision, 0);
}

}  // namespace f_cooking_test
