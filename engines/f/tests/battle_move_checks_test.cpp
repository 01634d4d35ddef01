// The move checks before the hit, in a running battle: battler 0 uses move
// 10 (slot 0) on battler 1. The before-move state is walked as the turn
// controller walks it: each script it starts is taken as ended at once, so
// a case sees the scripts in order with the state each returns to.
#include <utility>
#include <vector>

#include "f/battle_controller.h"
#include "f/battle_damage.h"
#include "f/battle_move_checks.h"
#include "f/battle_script.h"
#include "f/battle_type_chart.h"
#include "f/player.h"

#include "battle_rules_fixture.h"

using namespace QZ_NS;

namespace f_battle_move_checks_test {

using ftest::BattleRulesTest;
using Scripts = std::vector<std::pair<u32, u32>>;  // archive << 16 | member, then the state it returns to

constexpr u32 kMove = 10;

// Rebuilds one known starting point, so nothing a previous case left in these fields reaches the
// next. It has to run before a case's own changes, since it overwrites them: the moves, PP,
// attacker, defender and step counters are all set again here.
void Ready(BattleContext *ctx) {
  BattleRulesTest::Calm(ctx);
  BattleRulesTest::Plain(ctx, 0, 100, 100, 100, 100, 100);
  BattleRulesTest::Plain(ctx, 1, 100, 100, 100, 100, 80);
  BattleRulesTest::SetMove(ctx, kMove, 60, 10, 0);
  ctx->ai.moveTable[kMove].accuracy = 100;
  BattleVren &v = ctx->battlers[0];
  // Slot 1 holds a second move and the last two slots stay empty. A creature that disobeys by
  // using another move therefore has just move 11 to turn to, and the cases that pick slot 1
  // expect 11 as well.
  v.moves[0] = kMove, v.moves[1] = 11, v.moves[2] = v.moves[3] = 0;
  v.pp[0] = 10, v.pp[1] = 10;
  ctx->attacker = 0, ctx->defender = 1, ctx->moveChosen = ctx->moveCurrent = kMove, ctx->chosenSlot[0] = 0;
  ctx->actions[0].target = 1;
  ctx->moveStatus = 0, ctx->checkSkip = 0, ctx->moveType = 0, ctx->damage = 0, ctx->loopHit = 0;
  ctx->beforeMoveStep = ctx->tryMoveStep = ctx->disruptionStep = 0;
  ctx->moveFailFlags[0] = 0, ctx->hpChange = 0;
  ctx->controlState = BCS_BEFORE_MOVE;
}

// Steps `state` until the controller leaves it for good (a state other
// than it and the script state); the scripts it started. No battler runs
// here: what the steps before sent them is dropped unread.
Scripts Walk(BattleSystem *sys, BattleContext *ctx, void (*state)(BattleSystem *, BattleContext *), u32 self) {
  // Each pass calls the state once. If it started a script, the script is recorded and the control
  // state is put straight to where the script would return. The walk goes on while that is `self`:
  // a script returning to 22 lets the before-move checks continue, one returning to 38 ends the
  // walk with 38 left in controlState.
  Scripts seen;
  sys->clientReadIndex = sys->clientWriteIndex;
  // The bound turns a state that does not move on into a failed comparison instead of an endless
  // loop.
  for (int guard = 0; guard < 40; guard++) {
    state(sys, ctx);
    if (ctx->controlState == BCS_EXEC_SCRIPT) {
      seen.push_back({ctx->scriptArchive << 16 | ctx->scriptId, ctx->resumeState});
      ctx->controlState = ctx->resumeState;
    }
    // A pass may also stay in the same state without starting a script; it is then simply called
    // again.
    if (ctx->controlState != self) break;
  }
  return seen;
}

// Puts archive 1 in the high half to match how Walk packs a script: Sub(278) is 0x10000 + 278 =
// 65814. Move scripts are in archive 0, so their packed value is the move number itself.
constexpr u32 Sub(u32 member) { return 1u << 16 | member; }
// kClaw is expected first in every case, even when a later check stops the move or the checks are
// skipped. It returns to state 22, the one being walked, while the move's own script hands over to
// 23, where the per-target checks run.
constexpr std::pair<u32, u32> kClaw = {Sub(278), 22}, kMoveScript = {kMove, 23};

// One row: `set` changes the state after Ready, null meaning no change. `want` is the full list of
// scripts in order, so an extra or missing script fails the case too.
struct BeforeCase {
  const char *what;
  std::function<void(BattleContext *)> set;
  Scripts want;
  u32 failFlags;
  // Expected both as the top bit of moveStatus and as bit 0x2 of controlFlags. A sleeping
  // battler's turn ends at 38 as well, yet leaves both clear, so this is not the same as the move
  // failing to run.
  bool stopped;
};

TEST_F(BattleRulesTest, BeforeTheMove) {
  const BeforeCase cases[] = {
      {"nothing stops it", nullptr, {kClaw, kMoveScript}, 0, false},
      {"still asleep", [](BattleContext *c) { c->battlers[0].status = 2; }, {kClaw, {Sub(20), 38}}, 0, false},
      {"wakes up", [](BattleContext *c) { c->battlers[0].status = 1; }, {kClaw, {Sub(19), 22}, kMoveScript}, 0, false},
      {"Early Bird wakes sooner", [](BattleContext *c) { c->battlers[0].status = 2, c->battlers[0].ability = 48; },
       {kClaw, {Sub(19), 22}, kMoveScript}, 0, false},
      {"an uproar wakes it", [](BattleContext *c) { c->battlers[0].status = 5, c->fieldFlags = 0x100; },
       {kClaw, {Sub(19), 22}, kMoveScript}, 0, false},
      {"Soundproof sleeps through an uproar", [](BattleContext *c) {
         // Same sleep count and uproar as the case before; ability 43 alone turns waking into
         // sleeping on.
         c->battlers[0].status = 5, c->fieldFlags = 0x100, c->battlers[0].ability = 43;
       }, {kClaw, {Sub(20), 38}}, 0, false},
      {"a move called by Sleep Talk", [](BattleContext *c) {
         // Slot 0 is changed along with moveChosen because PP is paid from the slot that holds the
         // chosen move. moveCurrent stays at 10, so the script expected at the end is still that
         // of move 10.
         c->battlers[0].status = 5, c->moveChosen = c->battlers[0].moves[0] = 214;
       },
       {kClaw, kMoveScript}, 0, false},
      {"Snore while asleep", [](BattleContext *c) {
         // Here moveCurrent changes too, so the script that runs is 173 itself, returning to 23.
         c->battlers[0].status = 5, c->moveCurrent = c->moveChosen = c->battlers[0].moves[0] = 173;
       },
       {kClaw, {173, 23}}, 0, false},
      {"recharging", [](BattleContext *c) { c->battlers[0].volatileStatus = 0x400000; }, {kClaw, {Sub(65), 38}}, 0,
       true},
      {"flinched", [](BattleContext *c) { c->battlers[0].volatileStatus = 0x8; }, {kClaw, {Sub(15), 38}}, 0x40, true},
      {"disabled", [](BattleContext *c) { c->battlers[0].moveEffects.disabledMove = kMove; }, {kClaw, {Sub(71), 38}},
       0x10, true},
      {"taunted into no status move", [](BattleContext *c) {
         // The bits are the same as in the next case and only the power differs: 0 here against
         // the 60 from Ready. The pair shows that the power decides whether the move is stopped.
         c->battlers[0].moveEffects.bits = 2ull << 8, c->ai.moveTable[kMove].power = 0;
       }, {kClaw, {Sub(133), 38}}, 0x20, true},
      {"taunted, a damaging move", [](BattleContext *c) { c->battlers[0].moveEffects.bits = 2ull << 8; },
       {kClaw, kMoveScript}, 0, false},
      {"no longer confused", [](BattleContext *c) { c->battlers[0].volatileStatus = 1; },
       {kClaw, {Sub(40), 22}, kMoveScript}, 0, false},
      {"storing energy", [](BattleContext *c) { c->battlers[0].volatileStatus = 0x200; },
       {kClaw, {Sub(36), 22}, kMoveScript}, 0, false},
      {"storing energy released", [](BattleContext *c) {
         c->battlers[0].volatileStatus = 0x100, c->bideDamage[0] = 30, c->bideAttacker[0] = 1;
       }, {kClaw, {Sub(36), 22}, kMoveScript}, 0, false},
      {"storing energy with no foe left", [](BattleContext *c) {
         // Differs from the release above only in the stored attacker having no HP. With nobody to
         // aim at, the turn ends at 38 through script 282 instead of going on to the move.
         c->battlers[0].volatileStatus = 0x100, c->bideDamage[0] = 30, c->bideAttacker[0] = 1, c->battlers[1].curHP = 0;
       }, {kClaw, {Sub(282), 38}}, 0, false},
      {"no target", [](BattleContext *c) { c->defender = BATTLE_NO_BATTLER; }, {kClaw, {Sub(281), 38}}, 0, false},
      {"the checks skipped", [](BattleContext *c) { c->battlers[0].volatileStatus = 0x8, c->checkSkip = 0x4; },
       {kClaw, kMoveScript}, 0, false},
  };
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    for (const BeforeCase &c : cases) {
      Ready(ctx);
      // With the player's own ID the creature counts as raised by the player. Otherwise the
      // obedience check, which runs in the same state, could add scripts of its own or stop the
      // move.
      ctx->battlers[0].otId = TrainerInfo_ID(BattleSystem_GetTrainerInfo(sys, 0));
      if (c.set) c.set(ctx);
      EXPECT_EQ(Walk(sys, ctx, BattleControllerPlayer_BeforeMove, BCS_BEFORE_MOVE), c.want) << c.what;
      EXPECT_EQ(ctx->moveFailFlags[0], c.failFlags) << c.what;
      EXPECT_EQ((ctx->moveStatus & 0x80000000u) != 0, c.stopped) << c.what;
      EXPECT_EQ((ctx->controlFlags & 0x2) != 0, c.stopped) << c.what;
      // A last script that returns to 23 means the move went ahead. In those cases alone the step
      // counters must be back at zero for the next mover and one PP must be gone, 10 to 9.
      if (!c.want.empty() && c.want.back().second == 23) {
        EXPECT_EQ(ctx->beforeMoveStep | ctx->disruptionStep, 0u) << c.what << ": the steps start again";
        EXPECT_EQ(ctx->battlers[0].pp[0], 9u) << c.what << ": PP paid";
      }
    }
    // The released energy: twice what was stored, at the one who dealt it.
    Ready(ctx);
    ctx->battlers[0].otId = TrainerInfo_ID(BattleSystem_GetTrainerInfo(sys, 0));
    ctx->battlers[0].volatileStatus = 0x100, ctx->bideDamage[0] = 30, ctx->bideAttacker[0] = 1;
    // The scripts of this walk are left unread, as the table above has checked them; what matters
    // here is the damage and target left behind.
    Walk(sys, ctx, BattleControllerPlayer_BeforeMove, BCS_BEFORE_MOVE);
    EXPECT_EQ(ctx->damage, 60);
    EXPECT_EQ(ctx->defender, 1u);
    // An uproar's waking clears the sleep.
    Ready(ctx);
    ctx->battlers[0].status = 5, ctx->fieldFlags = 0x100;
    // Two calls by hand instead of a walk: the first starts the opening script, the second reaches
    // the sleep check. Setting controlState back between them stands for that script having ended.
    // The status must be clear as soon as the waking script starts.
    BattleControllerPlayer_BeforeMove(sys, ctx);
    ctx->controlState = BCS_BEFORE_MOVE;
    BattleControllerPlayer_BeforeMove(sys, ctx);
    EXPECT_EQ(ctx->battlers[0].status, 0u);
  });
}

// The checks that draw from the battle's generator, against a copy of it:
// freezing, confusion, paralysis, infatuation.
TEST_F(BattleRulesTest, BeforeTheMoveByChance) {
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    // Only its randState is used. Drawing from the copy foretells the battle's next numbers
    // without using them up.
    static BattleSystem copy;
    for (int i = 0; i < 12; i++) {
      Ready(ctx);
      ctx->battlers[0].otId = TrainerInfo_ID(BattleSystem_GetTrainerInfo(sys, 0));
      ctx->battlers[0].status = 0x20;
      // Copied after the setup and right before the walk, so the copy's next draw is the one the
      // check will make.
      copy.randState = sys->randState;
      // One draw in five thaws. Thawing clears the status and returns to 22, so the move still
      // runs in the same turn; otherwise the status stays 0x20 and the turn ends at 38.
      const bool thaws = BattleSystem_RandNext(&copy) % 5 == 0;
      const Scripts want = thaws ? Scripts{kClaw, {Sub(29), 22}, kMoveScript} : Scripts{kClaw, {Sub(28), 38}};
      EXPECT_EQ(Walk(sys, ctx, BattleControllerPlayer_BeforeMove, 22), want) << "frozen";
      EXPECT_EQ(ctx->battlers[0].status, thaws ? 0u : 0x20u);

      Ready(ctx);
      ctx->battlers[0].otId = TrainerInfo_ID(BattleSystem_GetTrainerInfo(sys, 0));
      // The low three bits are a count that drops by one whichever way the roll goes, so 3 becomes
      // 2 below. A count of 1 runs out instead, which is the "no longer confused" case of the
      // table.
      ctx->battlers[0].volatileStatus = 3;
      copy.randState = sys->randState;
      // An even draw means the creature hits itself. The spread takes a second draw, made only in
      // that case, so the copy has to draw in the same order and under the same condition.
      const bool hurts = !(BattleSystem_RandNext(&copy) & 1);
      s32 self = 0;
      if (hurts) {
        // Move 165 at power 40 on itself: 100 x 40 x 22 / 100 / 50 + 2 = 19,
        // then the spread.
        const s32 r = (s32)(BattleSystem_RandNext(&copy) % 16);
        // The spread takes 0 to 15 percent off and rounds down: r = 0 gives 19, r = 1 gives 99 x
        // 19 / 100 = 18, r = 15 gives 85 x 19 / 100 = 16. The sign is negative because hpChange
        // holds a loss.
        self = -((100 - r) * 19 / 100);
      }
      const Scripts confused = hurts ? Scripts{kClaw, {Sub(39), 33}} : Scripts{kClaw, {Sub(38), 22}, kMoveScript};
      EXPECT_EQ(Walk(sys, ctx, BattleControllerPlayer_BeforeMove, 22), confused) << "confused";
      // When it does not hurt itself this expects 0, the value Ready put there.
      EXPECT_EQ(ctx->hpChange, self);
      EXPECT_EQ(ctx->battlers[0].volatileStatus & 7, 2u);
      if (hurts) {
        // The hit on itself makes the user its own defender, so the HP loss lands on battler 0.
        EXPECT_EQ(ctx->defender, 0u);
        EXPECT_EQ(ctx->moveFailFlags[0], 0x80u);
        EXPECT_EQ(ctx->moveStatus, 0x80000000u);
      }

      Ready(ctx);
      ctx->battlers[0].otId = TrainerInfo_ID(BattleSystem_GetTrainerInfo(sys, 0));
      ctx->battlers[0].status = 0x40;
      copy.randState = sys->randState;
      // Stuck when the low two bits of the draw are zero, one time in four. A paralysed creature
      // that can move starts no script for it, unlike one that is confused or infatuated.
      const bool stuck = (BattleSystem_RandNext(&copy) & 3) == 0;
      const Scripts paralysed = stuck ? Scripts{kClaw, {Sub(32), 38}} : Scripts{kClaw, kMoveScript};
      EXPECT_EQ(Walk(sys, ctx, BattleControllerPlayer_BeforeMove, 22), paralysed) << "paralysed";

      Ready(ctx);
      ctx->battlers[0].otId = TrainerInfo_ID(BattleSystem_GetTrainerInfo(sys, 0));
      ctx->battlers[0].volatileStatus = 0x20000;  // with battler 1
      copy.randState = sys->randState;
      // An odd draw lets it move, but script 107 is shown first. Both outcomes name battler 1, the
      // one it is infatuated with, as the script's battler.
      const bool moves = BattleSystem_RandNext(&copy) & 1;
      const Scripts infatuated = moves ? Scripts{kClaw, {Sub(107), 22}, kMoveScript} : Scripts{kClaw, {Sub(108), 38}};
      EXPECT_EQ(Walk(sys, ctx, BattleControllerPlayer_BeforeMove, 22), infatuated) << "infatuated";
      EXPECT_EQ(ctx->scriptBattler, 1u);
    }
  });
}

// Obedience: a creature the player did not raise, by badges and level.
TEST_F(BattleRulesTest, ObedienceByBadgesAndLevel) {
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    TrainerInfo *info = BattleSystem_GetTrainerInfo(sys, 0);
    // The badges are kept because check overwrites them in the battle's own trainer data. They are
    // put back at the end, which is reached even after a failed EXPECT.
    const u8 badges = info->badges;
    static BattleSystem copy;
    // Sets up one creature and gives the result with the script chosen for it. Result 0 means it
    // obeys; the subscript starts at 0 so a value from an earlier call cannot be mistaken for this
    // one's.
    auto check = [&](u8 badgeBits, u8 level, u32 type) {
      Ready(ctx);
      info->badges = badgeBits;
      // Any ID other than the trainer's makes it a creature the player did not raise.
      ctx->battlers[0].otId = info->id + 1;
      ctx->battlers[0].level = level;
      const u32 was = sys->battleType;
      // The extra type bits hold for this one call; the saved value goes back right after it, so a
      // link battle in one check does not affect the next.
      sys->battleType |= type;
      u32 subscript = 0;
      const int result = BattleControllerPlayer_CheckObedience(sys, ctx, &subscript);
      sys->battleType = was;
      return std::make_pair(result, subscript);
    };
    for (int i = 0; i < 8; i++) {
      // Nothing is drawn from the copy in this loop. It records the state before the four checks,
      // and finding it unchanged afterwards shows that none of them drew.
      copy.randState = sys->randState;
      EXPECT_EQ(check(0xFF, 100, 0).first, 0) << "eight badges";
      EXPECT_EQ(check(0, 10, 0).first, 0) << "level 10 with none";
      EXPECT_EQ(check(0x3F, 70, 0).first, 0) << "six badges, level 70";
      EXPECT_EQ(check(0, 100, BT_LINK).first, 0) << "a link battle";
      EXPECT_EQ(sys->randState, copy.randState) << "no draw for these";
    }
    // Level 100 with no badges: the first draw lets it obey only when
    // r x 110 >> 8 < 10.
    int disobeyed = 0;
    for (int i = 0; i < 40; i++) {
      copy.randState = sys->randState;
      // The draw is cut to 0 to 255. 23 x 110 >> 8 is 9 and obeys, 24 x 110 >> 8 is 10 and does
      // not, so 24 values in 256 obey. About 36 of the 40 rounds should disobey, well above the 20
      // asked for below.
      const bool obeys = (((BattleSystem_RandNext(&copy) & 0xFF) * 110) >> 8) < 10;
      // The copy was taken before this call, which runs Ready first, so the match also depends on
      // the setup drawing nothing from the generator.
      const auto [result, subscript] = check(0, 100, 0);
      EXPECT_EQ(result == 0, obeys);
      if (result) {
        disobeyed++;
        EXPECT_GE(subscript, 254u);
        EXPECT_LE(subscript, 258u);
      }
      // Using another move rewrites the chosen slot and the current move together, so later steps
      // see a consistent choice.
      if (result == 2) {
        EXPECT_EQ(ctx->chosenSlot[0], 1u) << "the other move it knows";
        EXPECT_EQ(ctx->moveCurrent, 11u);
        EXPECT_EQ(ctx->checkSkip & 1, 1u);
      }
      // Result 3 is the creature hurting itself, stored as a negative HP change just as for
      // confusion.
      if (result == 3) {
        EXPECT_LT(ctx->hpChange, 0);
      }
    }
    EXPECT_GT(disobeyed, 20);
    info->badges = badges;
  });
}

// PP: one, or one more per foe with Pressure; nothing when already paid,
// and no PP marks the move.
TEST_F(BattleRulesTest, PaysPP) {
  struct Case {
    const char *what;
    std::function<void(BattleContext *)> set;
    // The PP left in slot 0, from the 10 set by Ready: Pressure on the one foe costs 2 and leaves
    // 8, and with 1 PP left the cost stops at 0 instead of wrapping the unsigned byte.
    u8 pp;
    u32 status;
  } const cases[] = {
      {"one", nullptr, 9, 0},
      {"Pressure", [](BattleContext *c) { c->battlers[1].ability = 46; }, 8, 0},
      {"Pressure, to 0 at least", [](BattleContext *c) { c->battlers[1].ability = 46, c->battlers[0].pp[0] = 1; }, 0, 0},
      {"at itself", [](BattleContext *c) { c->battlers[1].ability = 46, c->actionInfo[0][0] = 1; }, 9, 0},
      {"none left", [](BattleContext *c) { c->battlers[0].pp[0] = 0; }, 0, 0x200},
      {"not known", [](BattleContext *c) { c->moveChosen = 99; }, 10, 0x200},
      {"already paid", [](BattleContext *c) { c->turnInfo[0][0] = 0x2; }, 10, 0},
      {"already paid, none left", [](BattleContext *c) { c->turnInfo[0][0] = 0x2, c->battlers[0].pp[0] = 0; }, 0,
       0x200},
      {"locked, none left", [](BattleContext *c) {
         // Same as the case above but for the lock bit: a battler locked into its move goes on
         // with it at 0 PP, so the move is not marked.
         c->turnInfo[0][0] = 0x2, c->battlers[0].pp[0] = 0, c->battlers[0].volatileStatus = 0x1000;
       }, 0, 0},
  };
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    for (const Case &c : cases) {
      Ready(ctx);
      if (c.set) c.set(ctx);
      // It returns false even when no PP is left. The failure travels in moveStatus as 0x200,
      // which state 25 later turns into script 42.
      EXPECT_FALSE(BattleControllerPlayer_DecrementPP(sys, ctx));
      EXPECT_EQ(ctx->battlers[0].pp[0], c.pp) << c.what;
      EXPECT_EQ(ctx->moveStatus, c.status) << c.what;
      // This bit records that the move has been paid for. It is set in every case, and a call that
      // finds it already set takes no more PP.
      EXPECT_TRUE(ctx->turnInfo[0][0] & 0x2) << c.what;
    }
  });
}

// Both foes with Pressure: a move at both costs three.
TEST_F(BattleRulesTest, PaysPPForBothFoes) {
  InBattle(true, [&](BattleSystem *sys, BattleContext *ctx) {
    Ready(ctx);
    // Ready fills in battlers 0 and 1 only, so the user's partner and the second foe need their
    // stats here.
    for (u32 b = 2; b < 4; b++) Plain(ctx, b, 100, 100, 100, 100, 50);
    ctx->battlers[1].ability = ctx->battlers[3].ability = 46;
    ctx->ai.moveTable[kMove].range = 4;
    BattleControllerPlayer_DecrementPP(sys, ctx);
    // One for the move and one for each foe with Pressure: 10 - 1 - 1 - 1 = 7.
    EXPECT_EQ(ctx->battlers[0].pp[0], 7u);
  });
}

// Accuracy against the roll of a copy of the generator: the stages, the
// abilities, weather and gravity, the one-shot berry.
TEST_F(BattleRulesTest, AccuracyRolls) {
  struct Case {
    const char *what;
    std::function<void(BattleContext *)> set;
    // The percentage after stages and modifiers, from a base of 90: Compound Eyes gives 90 x 1.3 =
    // 117, fog 90 x 0.6 = 54. Values above 100 cannot miss but still use up one roll, which is
    // different from 0.
    u32 accuracy;  // 0: no roll at all
  } const cases[] = {
      {"neutral", nullptr, 90},
      {"no accuracy", [](BattleContext *c) { c->ai.moveTable[kMove].accuracy = 0; }, 0},
      {"a sure hit", [](BattleContext *c) { c->controlFlags = 0x20; }, 0},
      {"evasion +6", [](BattleContext *c) { c->battlers[1].statStages[7] = 12; }, 30},
      {"evasion +6 seen through", [](BattleContext *c) {
         c->battlers[1].statStages[7] = 12, c->battlers[1].volatileStatus = 0x20000000;
       }, 90},
      {"Simple at +6 against -6, clamped", [](BattleContext *c) {
         // Doubling by Simple and the foe's lowered evasion would go beyond the last stage. The
         // result is held at three times the base, 90 x 3 = 270.
         c->battlers[0].statStages[6] = 12, c->battlers[1].statStages[7] = 0, c->battlers[0].ability = 86;
       }, 270},
      {"Unaware ignores the accuracy stage", [](BattleContext *c) {
         c->battlers[0].statStages[6] = 12, c->battlers[1].ability = 109;
       }, 90},
      {"Compound Eyes", [](BattleContext *c) { c->battlers[0].ability = 14; }, 117},
      {"fog", [](BattleContext *c) { c->fieldFlags = 0x8000; }, 54},
      {"fog under Air Lock", [](BattleContext *c) { c->fieldFlags = 0x8000, c->battlers[1].ability = 76; }, 90},
      {"gravity", [](BattleContext *c) { c->fieldFlags = 0x1000; }, 150},
      {"sun on effect 152", [](BattleContext *c) { c->fieldFlags = 0x10, c->ai.moveTable[kMove].effect = 152; }, 50},
      {"Hustle", [](BattleContext *c) { c->battlers[0].ability = 55; }, 72},
      {"Tangled Feet confused", [](BattleContext *c) { c->battlers[1].ability = 77, c->battlers[1].volatileStatus = 2; },
       45},
      {"the accuracy berry", [](BattleContext *c) { c->battlers[0].moveEffects.bits = 1ull << 59; }, 108},
  };
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    static BattleSystem copy;
    for (const Case &c : cases) {
      for (int i = 0; i < 30; i++) {
        Ready(ctx);
        ctx->ai.moveTable[kMove].accuracy = 90;
        if (c.set) c.set(ctx);
        copy.randState = sys->randState;
        // The roll is 1 to 100 and misses when it is above the accuracy, so 90 misses on 91 to
        // 100. The test for zero comes first and skips the copy's draw, which lets the comparison
        // of generator states below hold for both kinds of case.
        const bool misses = c.accuracy && c.accuracy < BattleSystem_RandNext(&copy) % 100 + 1;
        BattleControllerPlayer_CheckMoveHitAccuracy(sys, ctx, 0, 1, kMove);
        EXPECT_EQ(ctx->moveStatus, misses ? 0x1u : 0u) << c.what;
        EXPECT_EQ(sys->randState, copy.randState) << c.what << ": one roll, or none";
      }
      // The last case is the one that sets this bit, and a single accuracy check must spend it.
      EXPECT_EQ(ctx->battlers[0].moveEffects.bits & (1ull << 59), 0u) << c.what;
    }
    Ready(ctx);
    const u32 was = sys->battleType;
    sys->battleType |= BT_TUTORIAL;
    copy.randState = sys->randState;
    // At +6 evasion an ordinary battle would need a roll, so an unchanged generator shows that the
    // tutorial skips it.
    ctx->battlers[1].statStages[7] = 12;
    BattleControllerPlayer_CheckMoveHitAccuracy(sys, ctx, 0, 1, kMove);
    EXPECT_EQ(sys->randState, copy.randState) << "the tutorial never misses";
    sys->battleType = was;
  });
}

// What makes a move hit or fail whatever its roll.
TEST_F(BattleRulesTest, HitOverrides) {
  struct Case {
    const char *what;
    std::function<void(BattleContext *)> set;
    // The whole moveStatus after the call. The move starts out marked as missed, 0x1: an override
    // that makes it hit gives 0, one that blocks it adds its own bit to the miss, and anything
    // else leaves 0x1.
    u32 status;
  } const cases[] = {
      {"a miss stays", nullptr, 0x1},
      {"protected, the miss kept", [](BattleContext *c) { c->turnInfo[1][0] = 0x4, c->ai.moveTable[kMove].flags = 0x2; },
       0x8001},
      {"protection does not stop an unblockable move", [](BattleContext *c) { c->turnInfo[1][0] = 0x4; }, 0x1},
      {"No Guard", [](BattleContext *c) { c->battlers[1].ability = 99; }, 0},
      {"locked on", [](BattleContext *c) {
         c->battlers[1].moveEffectsMask = 0x8;
         c->battlers[1].moveEffects.bits = 0ull << 32;
       }, 0},
      {"No Guard but accuracy ignored", [](BattleContext *c) { c->battlers[1].ability = 99, c->controlFlags = 0x400; },
       0x1},
      {"rain makes effect 152 hit", [](BattleContext *c) { c->fieldFlags = 0x1, c->ai.moveTable[kMove].effect = 152; },
       0},
      {"hail makes effect 260 hit", [](BattleContext *c) { c->fieldFlags = 0x40, c->ai.moveTable[kMove].effect = 260; },
       0},
      {"in the air", [](BattleContext *c) { c->battlers[1].moveEffectsMask = 0x40; }, 0x10001},
      {"in the air, a move that reaches it", [](BattleContext *c) {
         // Being able to reach the foe does not make the move hit; it only keeps 0x10000 from
         // being added, so the earlier miss stands.
         c->battlers[1].moveEffectsMask = 0x40, c->controlFlags = 0x4;
       }, 0x1},
      {"underground", [](BattleContext *c) { c->battlers[1].moveEffectsMask = 0x80; }, 0x10001},
      {"a move at the foes' field", [](BattleContext *c) {
         c->battlers[1].moveEffectsMask = 0x80, c->ai.moveTable[kMove].range = 128;
       }, 0x1},
      {"a sure hit changes nothing", [](BattleContext *c) { c->controlFlags = 0x20, c->battlers[1].ability = 99; }, 0x1},
  };
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    for (const Case &c : cases) {
      Ready(ctx);
      if (c.set) c.set(ctx);
      // Set after the case's changes so that each case starts from the same miss.
      ctx->moveStatus = 0x1;
      BattleControllerPlayer_CheckMoveHitOverrides(sys, ctx, 0, 1, kMove);
      EXPECT_EQ(ctx->moveStatus, c.status) << c.what;
    }
  });
}

// State 13 fixes the move; state 23 runs the per-target checks and goes on
// to 24; state 25 picks the failure branch.
TEST_F(BattleRulesTest, FixesTriesAndBranches) {
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    struct Fix {
      const char *what;
      std::function<void(BattleContext *)> set;
      u32 move;
    } const fixes[] = {
        {"the chosen slot", [](BattleContext *c) { c->chosenSlot[0] = 1; }, 11},
        {"must struggle", [](BattleContext *c) { c->turnInfo[0][0] = 0x1; }, 165},
        {"encored", [](BattleContext *c) { c->battlers[0].moveEffects.encoredMove = 11, c->battlers[0].moveEffects.encoredSlot = 1; },
         11},
        {"the encored move gone", [](BattleContext *c) {
           // Slot 0 holds move 10, not the encored 12, so the encore no longer matches and the
           // move comes from the chosen slot.
           c->battlers[0].moveEffects.encoredMove = 12, c->battlers[0].moveEffects.encoredSlot = 0;
           c->battlers[0].moveEffects.bits = 3ull << 3;
         }, kMove},
        {"locked into its move", [](BattleContext *c) { c->battlers[0].volatileStatus = 0x1000, c->lockedMove[0] = 33; },
         33},
    };
    for (const Fix &f : fixes) {
      Ready(ctx);
      ctx->actionOrder[0] = 0, ctx->actionIndex = 0;
      // Deliberately wrong values: the checks below pass only if the state itself fills in both
      // moves and finds the target.
      ctx->moveChosen = ctx->moveCurrent = 0, ctx->defender = 3;
      if (f.set) f.set(ctx);
      BattleControllerPlayer_FightCommand(sys, ctx);
      EXPECT_EQ(ctx->moveChosen, f.move) << f.what;
      EXPECT_EQ(ctx->moveCurrent, f.move) << f.what;
      EXPECT_EQ(ctx->defender, 1u) << f.what;
      EXPECT_EQ(ctx->controlState, 22u) << f.what;
    }
    EXPECT_EQ(ctx->battlers[0].moveEffects.encoredMove, 0u) << "the encore ends";
    EXPECT_EQ(ctx->battlers[0].moveEffects.bits & (7ull << 3), 0u);

    // A Ground move at a Flying foe: the chart's immunity marks the
    // attacker's failure.
    Ready(ctx);
    ctx->battlers[1].type1 = ctx->battlers[1].type2 = 2;
    // Accuracy 0 means no roll, so the chart alone decides. The damage starts at 50 to show that
    // immunity brings it down to 0.
    ctx->ai.moveTable[kMove].type = 4, ctx->ai.moveTable[kMove].accuracy = 0, ctx->damage = 50;
    ctx->controlState = 23;
    EXPECT_TRUE(Walk(sys, ctx, BattleControllerPlayer_TryMove, 23).empty());
    EXPECT_EQ(ctx->controlState, 24u);
    EXPECT_EQ(ctx->moveStatus, 0x8u);
    EXPECT_EQ(ctx->damage, 0);
    EXPECT_EQ(ctx->moveFailFlags[0], 0x2u);
    EXPECT_EQ(ctx->tryMoveStep, 0u);
    // The chart is not asked for a status move, except for move 86.
    for (u32 move : {kMove, 86u}) {
      Ready(ctx);
      SetMove(ctx, move, 0, 4, 2);
      ctx->moveCurrent = move, ctx->battlers[1].type1 = ctx->battlers[1].type2 = 2;
      ctx->controlState = 23;
      Walk(sys, ctx, BattleControllerPlayer_TryMove, 23);
      EXPECT_EQ(ctx->moveStatus, move == 86 ? 0x8u : 0u) << move;
    }
    // No target and not a two-turn move.
    Ready(ctx);
    ctx->defender = BATTLE_NO_BATTLER, ctx->controlState = 23;
    EXPECT_EQ(Walk(sys, ctx, BattleControllerPlayer_TryMove, 23), (Scripts{{Sub(281), 38}}));
    // A two-turn move charging with no target takes its user.
    Ready(ctx);
    ctx->ai.moveTable[kMove].effect = 39;
    ctx->defender = BATTLE_NO_BATTLER;
    EXPECT_FALSE(BattleControllerPlayer_HasNoTarget(sys, ctx));
    EXPECT_EQ(ctx->defender, 0u);

    Ready(ctx);
    ctx->controlState = 24;
    BattleControllerPlayer_PrimaryEffect(sys, ctx);
    EXPECT_EQ(ctx->controlState, 25u);

    struct Branch {
      // `loopHit` separates two kinds of miss. With none landed, 0x1 plays script 7 and goes to
      // 33; once it is set, the miss starts no script, the status is replaced by 0x4000 and the
      // state becomes 28.
      u32 status, loopHit;
      Scripts scripts;
      u32 state, after;
    } const branches[] = {
        {0x80000000u, 0, {}, 34, 0x80000000u},
        {0x200, 0, {{Sub(42), 38}}, 38, 0x200},
        {0x1, 1, {}, 28, 0x4000},
        {0x1, 0, {{Sub(7), 33}}, 33, 0x1},
        {0x8, 0, {{Sub(7), 33}}, 33, 0x8},
        {0x2, 0, {}, 26, 0x2},
    };
    for (const Branch &b : branches) {
      Ready(ctx);
      ctx->moveStatus = b.status, ctx->loopHit = b.loopHit, ctx->controlState = 25;
      EXPECT_EQ(Walk(sys, ctx, BattleControllerPlayer_CheckMoveFailure, 25), b.scripts) << b.status;
      EXPECT_EQ(ctx->controlState, b.state) << b.status;
      EXPECT_EQ(ctx->moveStatus, b.after) << b.status;
    }

    Ready(ctx);
    EXPECT_EQ(CalcCurrentMoveType(ctx), 10u);
    ctx->moveType = 5;
    EXPECT_EQ(CalcMoveType(ctx, 0, kMove), 5u);
    // moveType is still 5 here, so the result of 0 shows that ability 96 wins over a type already
    // set for the move.
    ctx->battlers[0].ability = 96;
    EXPECT_EQ(CalcMoveType(ctx, 0, kMove), 0u);
  });
}

// Magic Coat sends the move back, Snatch takes it: each once, its mark
// cleared, the attacker's move memory as if it had not moved.
TEST_F(BattleRulesTest, MovesStolen) {
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Ready(ctx);
    ctx->ai.moveTable[kMove].flags = 0x4 | 0x8;
    // Battler 1 holds both marks and the move allows both, so the order is visible: the first call
    // uses up 0x10 and leaves 0x20 for the second.
    ctx->turnInfo[1][0] = 0x10 | 0x20;
    ctx->speedOrder[0] = 1, ctx->speedOrder[1] = 0;
    ctx->moveUsedLast[0] = 5, ctx->movePrevious[0] = 0, ctx->moveLastInBattle = 0;
    ctx->controlState = 22;
    EXPECT_TRUE(BattleControllerPlayer_MoveStolen(sys, ctx));
    EXPECT_EQ(ctx->scriptId, 139u);
    EXPECT_EQ(ctx->resumeState, 22u);
    EXPECT_EQ(ctx->controlFlags, 0x100000u);
    EXPECT_EQ(ctx->turnInfo[1][0], 0x20u);
    EXPECT_EQ(ctx->moveUsedLast[0], 0u);
    EXPECT_EQ(ctx->movePrevious[0], kMove);
    EXPECT_EQ(ctx->moveLastInBattle, kMove);
    // Cleared by hand so that a second write by Snatch would show. The flag set by the reflection
    // must keep the move memory from being changed again.
    ctx->movePrevious[0] = 0;
    EXPECT_TRUE(BattleControllerPlayer_MoveStolen(sys, ctx)) << "then Snatch";
    EXPECT_EQ(ctx->scriptId, 146u);
    EXPECT_EQ(ctx->scriptBattler, 1u);
    EXPECT_EQ(ctx->turnInfo[1][0], 0u);
    EXPECT_EQ(ctx->movePrevious[0], 0u) << "already remembered by the reflection";
    // With both marks used up nothing takes the move, so the before-move walk can go on instead of
    // starting these scripts again.
    EXPECT_FALSE(BattleControllerPlayer_MoveStolen(sys, ctx));
    // A move that already failed is not taken.
    Ready(ctx);
    ctx->ai.moveTable[kMove].flags = 0x8;
    ctx->turnInfo[1][0] = 0x20, ctx->moveStatus = 0x1;
    EXPECT_FALSE(BattleControllerPlayer_MoveStolen(sys, ctx));
    // The mark is kept when the move has already failed, so it is not wasted on it.
    EXPECT_EQ(ctx->turnInfo[1][0], 0x20u);
  });
}

}  // namespace f_battle_move_checks_test
