// The trainers' commands, from frames the battle or another machine could
// send, timed by the frames the battle runs: the entrance slides with the
// side's ground from the 28th frame, the throw in place waits out its
// pose and 8 frames, the slide-off lets the ball go, the slides in and out
// move 5 pixels a frame; each done once. A link partner from an older
// game draws its player class as this game's.
#include <vector>

#include "f/battle_controller.h"
#include "f/battle_display.h"
#include "f/battle_io.h"
#include "f/battle_screen.h"
#include "f/battle_script.h"
#include "f/battler_data.h"
#include "f/heap.h"
#include "f/healthbox.h"
#include "f/player.h"
#include "f/particle_system.h"
#include "f/sprite_system.h"
#include "f/sys_task.h"
#include "f/system.h"

#include "battle_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_battle_present_test {
extern bool gRealBalls;
}

namespace f_battle_display_trainer_test {

// Command 12's frame: level 5, 20 of 30 HP, the delay.
std::vector<u8> HealthBoxIn(u8 delay) {
  std::vector<u8> p(24, 0);
  p[0] = 12, p[1] = 5, p[2] = 20, p[4] = 30, p[20] = delay;
  return p;
}

class BattleTrainers : public ftest::BattleScriptTest {
 protected:
  static void SendFrame(BattleSystem *sys, u32 battler, const std::vector<u8> &payload) {
    BattleIO_EnqueueVal(sys->battleCtx, 0, battler, payload[0]);
    BattleController_SendLocalMessage(sys, BTL_MSG_COMMAND, battler, payload.data(), (u32)payload.size());
  }
  // The frames the battle runs until the command's done is taken.
  static u32 FramesUntilDone(BattleSystem *sys) {
    u32 f = 0;
    // Each frame's sprites go out as its vertical blank sends them.
    while (++f <= 300 && !BattleIO_QueueIsEmpty(sys->battleCtx)) Deliver(sys), SpriteSystem_TransferOam();
    return f - 1;
  }
};

// The kit's trainer double battle (one trainer a side): the first of each
// side's creatures has the trainer's entrance and follows the ground
// exactly; the kit's ground starts at -64 (the foe's) and 256 (the
// player's) and rests at 192 and 64.
TEST_F(BattleTrainers, EachCommandTakesItsFrames) {
  struct Case {
    const char *what;
    u32 type;
    std::vector<u8> payload;
    u32 frames;  // until the done is taken
  } const cases[] = {
      {"the foe's trainer enters", 3, {8, 0, 3, 0}, 27 + 32 + 2},
      {"the player enters", 2, {8, 0, 0, 0}, 27 + 24 + 2},
      // Its ground never brings it to the side's place: it stops with it.
      {"the player's second creature asked to enter", 4, {8, 0, 0, 0}, 27 + 24 + 2},
      // Thrown, the pose over, 8 frames, the ball's flight over (a ball of
      // kind 1 stays for the send-out), done.
      {"a ball thrown in place", 3, {9, 2, 0, 0}, 2 + 8 + 1 + 2},
      {"a kind past the table throws as kind 1", 3, {9, 9, 0, 0}, 2 + 8 + 2},
      // From 192 to 296 and past, 5 a frame.
      {"the foe slides off letting its ball go", 3, {9, 0, 0, 0}, 1 + 21 + 2},
      {"the foe's trainer back in", 3, {11, 0, 3, 0, 0, 0, 0, 0}, 21 + 2},
      {"back in, a place past the side's two", 3, {11, 0, 3, 0, 9, 0, 0, 0}, 21 + 2},
      {"slides out with no trainer shown", 3, {10, 0, 0, 0}, 3},
      // The foe's box the battle made slides in 160 pixels, 24 a frame
      // (7 moves, the first in the frame it starts), after its delay; out
      // it moves 24 pixels once.
      {"a health box in after 8 frames", 3, HealthBoxIn(8), 8 + 1 + 7 + 2},
      {"a health box in at once", 3, HealthBoxIn(0), 1 + 7 + 2},
      {"a health box out", 3, {13, 0, 0, 0}, 1 + 1 + 2},
  };
  struct Seen {
    u32 frames, asserts, freeBefore, freeAfter;
    bool sprite;
  };
  std::vector<Seen> seen;
  InDoubleBattle([&](BattleSystem *sys, BattleContext *) {
    for (const Case &c : cases) {
      const u32 battler = BattleSystem_GetBattlerOfType(sys, c.type), before = gAsserts;
      const u32 freeBefore = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
      SendFrame(sys, battler, c.payload);
      const u32 f = FramesUntilDone(sys);
      seen.push_back({f, gAsserts - before, freeBefore, HeapExp_FndGetTotalFreeSize(HEAP_BATTLE),
                      sys->battlers[battler]->trainerSprite != nullptr});
    }
  });
  ASSERT_EQ(seen.size(), std::size(cases));
  for (size_t i = 0; i < seen.size(); i++) {
    const Case &c = cases[i];
    EXPECT_EQ(seen[i].frames, c.frames) << c.what;
    // The battle's folder holds no trainer pictures: an entrance or a slide
    // back in of one of the four trainer slots reports the missing picture
    // and shows no trainer, keeping nothing of it; every other command
    // asserts nothing.
    const bool picture = (c.payload[0] == 8 || c.payload[0] == 11) && c.type < 4;
    EXPECT_EQ(seen[i].asserts > 0, picture) << c.what;
    EXPECT_FALSE(seen[i].sprite) << c.what;
    if (picture) {
      EXPECT_EQ(seen[i].freeAfter, seen[i].freeBefore) << c.what;
    }
  }
}

// With the balls made as the game makes them, trainers the folder has no
// picture for still throw: the foe's slides in and throws in place (a ball
// that flies and is freed), the player's throws its ball of kind 3, then
// the foe's creature is sent out; the script runs to its end, no ball left.
TEST_F(BattleTrainers, TrainersWithNoPictureStillThrowAndSendOut) {
  WriteScripts(BATTLE_SCRIPT_SUBSCRIPTS, {{0, ftest::Script()
                                                  .Op("SetTrainerEncounter", {BTLSEL_ENEMY_SIDE})
                                                  .Op("Wait")
                                                  .Op("ThrowVoskball", {BTLSEL_ENEMY_SIDE, 2})
                                                  .Op("Wait")
                                                  .Op("ThrowVoskball", {BTLSEL_PLAYER_SIDE, 3})
                                                  .Op("Wait")
                                                  .Op("VoskelSendOut", {BTLSEL_ENEMY_SIDE})
                                                  .Op("Wait")
                                                  .Op("End")}});
  bool ended = false;
  u32 frames = 0;
  std::vector<bool> balls;
  InRunningBattle(true, [&](BattleSystem *sys, BattleContext *ctx) {
    f_battle_present_test::gRealBalls = true;
    BattleSystem_LoadScript(ctx, BATTLE_SCRIPT_SUBSCRIPTS, 0);
    while (!ended && ++frames <= 600) {
      const u32 done = BattleScript_Exec(sys, ctx);
      SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
      ParticleSystem_UpdateAll();
      SysTaskManager_ExecuteTasks(gSystem.postVBlankTaskMgr);
      Deliver(sys);
      ended = done && BattleIO_QueueIsEmpty(sys->battleCtx);
    }
    f_battle_present_test::gRealBalls = false;
    for (s32 b = 0; b < sys->maxBattlers; b++) balls.push_back(sys->battlers[b]->ballThrow != nullptr);
  });
  f_battle_present_test::gRealBalls = false;
  EXPECT_TRUE(ended) << "still waiting after " << frames << " frames";
  EXPECT_EQ(balls, std::vector<bool>(4, false));
}

// The battle makes every battler's box with its screen: of the battler
// type's kind, its sprite made and hidden. Hiding hides them all; showing
// brings back only the boxes whose creature has HP left (a box never slid
// in has none); past the battle's battlers there is no box.
class BattleHealthBoxes : public BattleTrainers {};

TEST_F(BattleHealthBoxes, EachBattlersBoxIsMadeHiddenAndShownOnlyWithHPLeft) {
  struct Seen {
    u32 type;
    bool made, shownAtStart, shownAfterSlide, shownAfterHide, shownAfterShow;
    u8 kind;
  };
  std::vector<Seen> seen;
  bool nonePast = false;
  InDoubleBattle([&](BattleSystem *sys, BattleContext *) {
    for (u32 b = 0; b < 4; b++) {
      Healthbox *box = BattleSystem_GetHealthBox(sys, b);
      ASSERT_NE(box, nullptr);
      seen.push_back({BattleSystem_GetBattlerType(sys, b), box->mainSprite != nullptr,
                      box->mainSprite && ManagedSprite_GetDrawFlag(box->mainSprite) != 0, false, false, false,
                      box->kind});
    }
    nonePast = BattleSystem_GetHealthBox(sys, 4) == nullptr && BattleSystem_GetHealthBox(sys, 0xFFFFFFFF) == nullptr;
    // The foe's first creature's box slides in with HP 20 of 30.
    SendFrame(sys, BattleSystem_GetBattlerOfType(sys, 3), HealthBoxIn(0));
    FramesUntilDone(sys);
    auto shown = [&](u32 b) {
      Healthbox *box = BattleSystem_GetHealthBox(sys, b);
      return box->mainSprite && ManagedSprite_GetDrawFlag(box->mainSprite) != 0;
    };
    for (u32 b = 0; b < 4; b++) seen[b].shownAfterSlide = shown(b);
    BattleSystem_HideHealthboxes(sys);
    for (u32 b = 0; b < 4; b++) seen[b].shownAfterHide = shown(b);
    BattleSystem_ShowHealthboxes(sys);
    for (u32 b = 0; b < 4; b++) seen[b].shownAfterShow = shown(b);
  });
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_TRUE(nonePast);
  for (const Seen &s : seen) {
    // In a double battle the kind is the battler type (2-5).
    EXPECT_EQ(s.kind, s.type) << s.type;
    EXPECT_TRUE(s.made) << s.type;
    EXPECT_FALSE(s.shownAtStart) << s.type;
    EXPECT_EQ(s.shownAfterSlide, s.type == 3) << s.type;
    EXPECT_FALSE(s.shownAfterHide) << s.type;
    EXPECT_EQ(s.shownAfterShow, s.type == 3) << s.type;
  }
}

// Classes 0 and 1 of a link partner whose game code is 0 draw as 103 and
// 104; other classes, other games and battles that are not linked draw
// their own.
TEST_F(BattleTrainers, ALinkPartnerFromAnOlderGameDrawsThisGamesClass) {
  struct Case {
    bool link;
    u32 gameCode, trainerClass, drawn;
  } const cases[] = {{true, 0, 1, 104}, {true, 0, 0, 103}, {true, 0, 2, 2}, {true, 12, 1, 1}, {false, 0, 1, 1}};
  std::vector<u32> drawn;
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    TrainerInfo *info = BattleSystem_GetTrainerInfo(sys, 1);
    ASSERT_NE(info, nullptr);
    const u32 type = sys->battleType, code = TrainerInfo_GameCode(info);
    for (const Case &c : cases) {
      sys->battleType = c.link ? type | BT_LINK : type;
      TrainerInfo_SetGameCode(info, c.gameCode);
      drawn.push_back(BattleDisplay_GetLinkTrainerClass(sys, 1, c.trainerClass));
    }
    sys->battleType = type;
    TrainerInfo_SetGameCode(info, code);
  });
  ASSERT_EQ(drawn.size(), std::size(cases));
  for (size_t i = 0; i < drawn.size(); i++) EXPECT_EQ(drawn[i], cases[i].drawn) << i;
}

}  // namespace f_battle_display_trainer_test
