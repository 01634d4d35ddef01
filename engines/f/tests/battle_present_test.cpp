// The presentation commands in a running battle: requests reach each
// battler's display record, run once and are answered before the general
// wait lets the script on; HP changes, fainting, the attack message once
// per action, move animations with the scene off, the timed pause, the
// replacement choices; and a command number past the table from outside.
#include <cstring>
#include <memory>

#include "link_alone.h"
#include "f/battle_io.h"
#include "f/battle_recording.h"
#include "f/battle_system.h"
#include "f/battler.h"
#include "f/player.h"
#include "f/voskel.h"

#include "battle_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;
using ftest::Script;

namespace f_battle_present_test {
std::vector<BallThrowParams> gBalls;
// The battle's balls are only seen, unless a case sets this to have them
// made as the game makes them; other screens' balls are always made.
bool gRealBalls = false;
}

extern "C" void *__real__ZN3kov13ov12_02237728EPKNS_15BallThrowParamsE(const BallThrowParams *p);
extern "C" void *__wrap__ZN3kov13ov12_02237728EPKNS_15BallThrowParamsE(const BallThrowParams *p) {
  f_battle_present_test::gBalls.push_back(*p);
  const bool made = f_battle_present_test::gRealBalls || p->heapId != (s32)HEAP_BATTLE;
  return made ? __real__ZN3kov13ov12_02237728EPKNS_15BallThrowParamsE(p) : nullptr;
}

namespace f_battle_present_test {

constexpr u32 kFree1 = 56, kFree2 = 63;

class BattlePresentation : public ftest::BattleScriptTest {};

// The set-up for battler 0 and both encounters; the wait ends once all
// three are reported done: the set-up at once, each encounter once its
// creature has slid in (the foe's, the longer, lands on the 59th frame of
// its command with the kit's places).
TEST_F(BattlePresentation, RequestsAreCarriedOutOnceAndAnsweredBeforeTheWaitEnds) {
  WriteScripts(1, {{400, Script().Op("PlayEncounterAnimation").Op("SetVoskelEncounter", {BTLSEL_ALL}).Op("Wait").Op("End")},
                   {401, Script().Op("Wait").Op("UpdateVar", {BTLOP_SET, kFree1, 1}).Op("End")}});
  u32 frames = 0, pendingAfter = 1, idleFrames = 0;
  std::string err;
  InWildBattle([&](BattleSystem *sys, BattleContext *ctx) {
    frames = RunScript(sys, ctx, 1, 400);
    pendingAfter = !BattleIO_QueueIsEmpty(ctx);
    // From outside: a number past the table is dropped; the record runs
    // nothing more until another command arrives.
    BattlerData *record = sys->battlers[1];
    record->commandBuffer[0] = 70;
    testing::internal::CaptureStderr();
    BattleSystem_ExecuteBattlerCommand(sys, record);
    err = testing::internal::GetCapturedStderr();
    BattleSystem_ExecuteBattlerCommand(sys, record);
    idleFrames = RunScript(sys, ctx, 1, 401);
  });
  EXPECT_GE(frames, 60u);
  EXPECT_LE(frames, 66u);
  EXPECT_EQ(pendingAfter, 0u);
  EXPECT_NE(err.find("battler 1: I/O command 70: dropped"), std::string::npos) << err;
  EXPECT_EQ(idleFrames, 2u) << "nothing pending: the wait ends at once";
}

// HP changes: a loss past the HP shows as the HP left and counts as lost;
// a gain stops at the maximum and shows whole; a creature left with 1 HP
// doesn't faint, one at 0 does.
TEST_F(BattlePresentation, HPChangesClampAndFaintAtZero) {
  WriteScripts(1, {{400, Script().Op("UpdateHealthBarValue", {BTLSEL_ATTACKER}).Op("TryFaintVren", {BTLSEL_ATTACKER}).Op("End")}});
  struct Case {
    s32 hp, change, shown, after;
    u32 lost;
    bool faints;
  } const cases[] = {{30, -50, -30, 0, 30, true}, {30, -29, -29, 1, 29, false}, {0, 0, 0, 0, 0, true}};
  struct Seen {
    s32 shown, after;
    u32 lost, fainted, flag, count;
  };
  std::vector<Seen> seen;
  s32 gainShown = 0, gainHP = 0, maxHP = 0;
  InWildBattle([&](BattleSystem *sys, BattleContext *ctx) {
    ctx->attacker = 0;
    BattleVren &v = ctx->battlers[0];
    maxHP = (s32)v.maxHP;
    for (const Case &c : cases) {
      v.curHP = c.hp, ctx->hpChange = c.change, ctx->hpLost[0] = 0, ctx->faintedBattler = BATTLE_NO_BATTLER;
      ctx->controlFlags = 0, ctx->faintCount[0] = 0;
      RunScript(sys, ctx, 1, 400);
      seen.push_back({ctx->hpChangeShown, v.curHP, ctx->hpLost[0], ctx->faintedBattler, ctx->controlFlags >> 24 & 1,
                      ctx->faintCount[0]});
    }
    v.curHP = maxHP - 20, ctx->hpChange = 50;
    RunScript(sys, ctx, 1, 400);
    gainShown = ctx->hpChangeShown, gainHP = v.curHP;
  });
  ASSERT_EQ(seen.size(), std::size(cases));
  for (u32 i = 0; i < std::size(cases); i++) {
    EXPECT_EQ(seen[i].shown, cases[i].shown) << i;
    EXPECT_EQ(seen[i].after, cases[i].after) << i;
    EXPECT_EQ(seen[i].lost, cases[i].lost) << i;
    EXPECT_EQ(seen[i].fainted, cases[i].faints ? 0u : BATTLE_NO_BATTLER) << i;
    EXPECT_EQ(seen[i].flag, cases[i].faints ? 1u : 0u) << i;
    EXPECT_EQ(seen[i].count, cases[i].faints ? 1u : 0u) << i;
  }
  EXPECT_EQ(gainShown, 50);
  EXPECT_EQ(gainHP, maxHP);
}

// One attack message an action, both marks each time; with the scene off
// no move animation is asked for (move 144 plays all the same) and
// subscript 291 runs before the next command.
TEST_F(BattlePresentation, AttackMessageOnceAndAnimationsOffRunTheirSubscript) {
  WriteScripts(1, {{291, Script().Op("UpdateVar", {BTLOP_ADD, kFree1, 1}).Op("End")},
                   {400, Script().Op("PrintAttackMessage").Op("PrintAttackMessage").Op("End")},
                   {401, Script()
                             .Op("PlayMoveAnimation", {0})
                             .Op("UpdateVarFromVar", {BTLOP_GET, kFree1, kFree2})
                             .Op("End")}});
  u32 attackRequests = 0, flags = 0, flags2 = 0, ranFirst = 0, animations[2] = {};
  InWildBattle([&](BattleSystem *sys, BattleContext *ctx) {
    ctx->attacker = 0, ctx->defender = 1, ctx->controlFlags = 0, ctx->controlFlags2 = 0;
    BattleSystem_LoadScript(ctx, 1, 400);
    BattleScript_Exec(sys, ctx);
    for (u8 c : ctx->ioQueue[0][0]) attackRequests += c == 20;
    flags = ctx->controlFlags, flags2 = ctx->controlFlags2;
    Options_SetBattleScene(sys->options, 1);
    for (u32 move : {33u, 144u}) {
      ctx->moveCurrent = move, ctx->controlFlags = 0, ctx->freeWord1 = 0;
      std::memset(ctx->ioQueue, 0, sizeof ctx->ioQueue);
      BattleSystem_LoadScript(ctx, 1, 401);
      BattleScript_Exec(sys, ctx);
      for (u8 c : ctx->ioQueue[0][0]) animations[move == 144] += c == 22;
      ctx->freeWord1 = 0;
      RunScript(sys, ctx, 1, 401);
      ranFirst = ctx->freeWord2;
    }
    Options_SetBattleScene(sys->options, 0);
  });
  EXPECT_EQ(attackRequests, 1u);
  EXPECT_EQ(flags & 1, 1u);
  EXPECT_EQ(flags2 & 4, 4u);
  EXPECT_EQ(animations[0], 0u);
  EXPECT_EQ(animations[1], 1u) << "move 144";
  EXPECT_EQ(ranFirst, 1u) << "the subscript ran before the next command";
}

// The timed pause: 0 frames ends on its first run; n frames take n + 1
// runs, about half in a link battle; a key ends it early outside a link.
TEST_F(BattlePresentation, TheTimedPauseCountsFramesAndAKeyEndsIt) {
  WriteScripts(1, {{400, Script().Op("WaitButtonABTime", {0}).Op("End")},
                   {401, Script().Op("WaitButtonABTime", {6}).Op("End")}});
  u32 zero = 0, six = 0, linked = 0, pressed = 0;
  InWildBattle([&](BattleSystem *sys, BattleContext *ctx) {
    zero = RunScript(sys, ctx, 1, 400);
    six = RunScript(sys, ctx, 1, 401);
    sys->battleType |= BT_LINK;
    linked = RunScript(sys, ctx, 1, 401);
    sys->battleType &= ~BT_LINK;
    gSystem.pressedKeys = 0x1;
    pressed = RunScript(sys, ctx, 1, 401);
    gSystem.pressedKeys = 0;
  });
  EXPECT_EQ(zero, 2u) << "the pause, then the end";
  EXPECT_EQ(six, 8u);
  EXPECT_EQ(linked, 5u);
  EXPECT_EQ(pressed, 2u);
}

// Replacements: both battlers to replace, one answer in: its slot is kept
// and its wait message sent once; the command stays until the second
// answer. The switch with operand 2 brings the choice into battler 0.
TEST_F(BattlePresentation, ReplacementsWaitForEveryChoice) {
  WriteScripts(1, {{400, Script().Op("WaitVrenSelection").Op("UpdateVar", {BTLOP_SET, kFree1, 1}).Op("End")},
                   {401, Script().Op("SwitchAndUpdateVren", {2}).Op("End")}});
  // A link battle's commands are queued for every machine of the link: here
  // the one machine alone.
  ASSERT_NO_FATAL_FAILURE(ftest::LinkAlone());
  u32 slot0 = 0, waitMessages = 0, stillWaiting = 0, done = 0, flags2 = 1, entered = 0, switchSlot = 0;
  // The wait message goes only to a link battle that records.
  auto recording = std::make_unique<BattleRecording>();
  InWildBattle([&](BattleSystem *sys, BattleContext *ctx) {
    const u32 type = sys->battleType;
    sys->battleType |= BT_LINK, gBattleRecording = recording.get();
    ctx->replaceFlags[0] = ctx->replaceFlags[1] = 1;
    ctx->ioBuffer[0][0] = 1;
    BattleSystem_LoadScript(ctx, 1, 400);
    BattleScript_Exec(sys, ctx);
    BattleScript_Exec(sys, ctx);
    sys->battleType = type, gBattleRecording = nullptr;
    slot0 = ctx->switchSlot[0];
    for (u8 c : ctx->ioQueue[0][0]) waitMessages += c == 55;
    stillWaiting = ctx->freeWord1 == 0;
    ctx->ioBuffer[1][0] = 1;
    BattleScript_Exec(sys, ctx);
    BattleScript_Exec(sys, ctx);
    done = ctx->freeWord1, flags2 = ctx->controlFlags2 & 0x0F000000;
    ctx->defender = 1, ctx->switchSlot[0] = 0, ctx->partySlot[0] = 3;
    RunScript(sys, ctx, 1, 401);
    entered = ctx->partySlot[0], switchSlot = ctx->switchSlot[0];
  });
  EXPECT_EQ(slot0, 0u);
  EXPECT_EQ(waitMessages, 1u);
  EXPECT_TRUE(stillWaiting);
  EXPECT_EQ(done, 1u);
  EXPECT_EQ(flags2, 0u);
  EXPECT_EQ(entered, 0u) << "battler 0 took the chosen slot";
  EXPECT_EQ(switchSlot, BATTLE_NO_SLOT);
}

// In a linked double trainer battle where battler 0 must be replaced, its
// partner gets no wait message and the other pair one, its first.
TEST_F(BattlePresentation, TheLinkWaitMessageGoesToOneOfEachOtherPair) {
  WriteScripts(1, {{400, Script().Op("ShowParty").Op("End")}});
  ASSERT_NO_FATAL_FAILURE(ftest::LinkAlone());
  u32 menus[BATTLERS_MAX] = {}, waits[BATTLERS_MAX] = {}, switching = 0, battlers = 0;
  auto recording = std::make_unique<BattleRecording>();
  InDoubleBattle([&](BattleSystem *sys, BattleContext *ctx) {
    battlers = (u32)sys->maxBattlers;
    const u32 type = sys->battleType;
    sys->battleType = BT_TRAINER | BT_DOUBLE | BT_LINK;
    gBattleRecording = recording.get();
    ctx->replaceFlags[0] = 1;
    BattleSystem_LoadScript(ctx, 1, 400);
    BattleScript_Exec(sys, ctx);
    for (u32 b = 0; b < BATTLERS_MAX; b++)
      for (u8 c : ctx->ioQueue[0][b]) menus[b] += c == 18, waits[b] += c == 55;
    switching = ctx->switchingBattler;
    sys->battleType = type, gBattleRecording = nullptr;
    std::memset(ctx->ioQueue, 0, sizeof ctx->ioQueue);
    ctx->replaceFlags[0] = 0;
  });
  ASSERT_EQ(battlers, 4u);
  EXPECT_EQ(menus[0], 1u);
  EXPECT_EQ(waits[0] + waits[2], 0u) << "battler 0's side";
  EXPECT_EQ(waits[1], 1u);
  EXPECT_EQ(waits[3], 0u);
  EXPECT_EQ(switching, 0u);
}

// A player's creature fainting to a foe 30 levels above it loses
// friendship (event 8); 29 above, the ordinary faint (event 6); a foe's
// creature fainting changes none.
TEST_F(BattlePresentation, FaintingFriendshipDependsOnTheFoesLevel) {
  WriteScripts(1, {{400, Script().Op("TryFaintVren", {BTLSEL_ATTACKER}).Op("End")}});
  s32 after[3] = {};
  InWildBattle([&](BattleSystem *sys, BattleContext *ctx) {
    const struct {
      u32 battler, foeLevel;
    } runs[3] = {{0, 35}, {0, 34}, {1, 90}};
    for (u32 i = 0; i < 3; i++) {
      const u32 b = runs[i].battler;
      Voskel *z = BattleSystem_GetPartyVoskel(sys, b, ctx->partySlot[b]);
      u32 friendship = 50;
      Voskel_SetValue(z, VOSKEL_VALUE_FRIENDSHIP, &friendship);
      ctx->attacker = b, ctx->battlers[b].curHP = 0, ctx->battlers[b].level = 5;
      ctx->battlers[1 - b].level = (u8)runs[i].foeLevel;
      RunScript(sys, ctx, 1, 400);
      after[i] = (s32)Voskel_GetValue(z, VOSKEL_VALUE_FRIENDSHIP, nullptr);
    }
  });
  EXPECT_LT(after[0], 50) << "event 8";
  EXPECT_GT(after[1], 50) << "event 6";
  EXPECT_EQ(after[2], 50) << "the foe's creature";
}

// The send-out ball: the player's creature gets one with its battler
// type's throw; a wild foe none; no battler in a safari battle. In a
// trainer battle every battler gets one.
TEST_F(BattlePresentation, SendOutBallsForTrainersCreaturesOnly) {
  std::vector<BallThrowParams> wild, safari, trainer;
  auto prepare = [](BattleSystem *sys, std::vector<BallThrowParams> *out) {
    gBalls.clear();
    for (s32 b = 0; b < sys->maxBattlers; b++) BattlerData_InitSendOutBallThrow(sys, sys->battlers[b], 4, 0);
    *out = gBalls;
  };
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    prepare(sys, &wild);
    sys->battleType |= BT_SAFARI;
    prepare(sys, &safari);
    sys->battleType &= ~BT_SAFARI;
  });
  InDoubleBattle([&](BattleSystem *sys, BattleContext *) { prepare(sys, &trainer); });
  ASSERT_EQ(wild.size(), 1u);
  EXPECT_EQ(wild[0].battler, 0);
  EXPECT_EQ(wild[0].kind, 1) << "the kit's throw for battler type 0";
  EXPECT_EQ(wild[0].ballItem, 4);
  EXPECT_EQ(wild[0].heapId, (s32)HEAP_BATTLE);
  EXPECT_EQ(wild[0].mode, 4);
  EXPECT_TRUE(safari.empty());
  ASSERT_EQ(trainer.size(), 4u);
  for (u32 b = 0; b < 4; b++) EXPECT_EQ(trainer[b].kind, (s32)(3 + b)) << "battler type " << 2 + b;
}

}  // namespace f_battle_present_test
