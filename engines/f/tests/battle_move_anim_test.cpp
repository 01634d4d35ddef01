// Command 22 in the running wild battle: the move's script runs a step a
// frame on the battle's animation system and the command is done when it
// ends, the heap as it was; an attacker behind a substitute shows itself
// for its move (effects 15 and 16 before and after); effect 26 clears the
// flag before it plays; a script that jumps past its member ends and the
// battle goes on. Command 23 flickers the creature, 44 steps its mosaic;
// 26 plays its faint, 29 hides or shows it, 57 and 58 make and free its
// copy in sprite memory, 56 and 62 swap its doll at once.
#include <algorithm>
#include <functional>
#include <vector>

#include "f/battle_controller.h"
#include "f/battle_io.h"
#include "f/battle_system.h"
#include "f/battler_data.h"
#include "f/heap.h"
#include "f/voskel_sprite.h"

#include "battle_anim_fixture.h"

using namespace QZ_NS;
using romfix::AnimScriptWriter;

namespace f_treat_case_test {
extern bool gCriesTimed;
extern u32 gCryFrames;
}

namespace f_battle_move_anim_test {

class MoveAnimCommand : public ftest::BattleAnimTest {
 protected:
  static void WriteEffects(u32 delay) {
    std::map<u32, romfix::Bytes> m;
    for (u32 e : {15u, 16u, 26u}) m[e] = AnimScriptWriter().Op("Delay", {delay}).Op("End").Bytes();
    WriteMembers(BATTLE_ANIM_EFFECT_ARCHIVE, m);
  }
  // The battler's creature on the field, when the battle has not drawn it.
  static VoskelSprite *EnsureSprite(BattleSystem *sys, BattlerData *d, s16 x, s16 y) {
    if (d->voskelSprite) return nullptr;
    VoskelSpriteTemplate tmpl{fkit::kVoskelPicArchive, fkit::kVoskelPicMember, fkit::kVoskelPlttMember, 0, 0, 0};
    return d->voskelSprite =
               VoskelSpriteManager_CreateSprite(sys->voskelSpriteMan, &tmpl, x, y, 0, 1, nullptr, nullptr);
  }
  static void DropSprite(BattlerData *d, VoskelSprite *made) {
    // A faint deletes the sprite itself.
    if (!made || d->voskelSprite != made) return;
    VoskelSprite_Delete(made);
    d->voskelSprite = nullptr;
  }
  // `look` on the foe's creature, drawn for it, in the running battle.
  void OnFoe(const std::function<void(BattleSystem *, BattlerData *)> &look) {
    UseKitFile("a/0/0/4");
    UseKitFile("a/1/1/7");
    InRunningBattle(false, [&](BattleSystem *sys, BattleContext *) {
      BattlerData *d = sys->battlers[1];
      VoskelSprite *made = EnsureSprite(sys, d, 160, 60);
      look(sys, d);
      DropSprite(d, made);
    });
  }
  static void SetBehindSubstitute(BattleContext *ctx, u32 battler, bool on) {
    if (on)
      ctx->battlers[battler].volatileStatus |= 1u << 24;
    else
      ctx->battlers[battler].volatileStatus &= ~(1u << 24);
  }
  static void Send(BattleSystem *sys, BattleContext *ctx, u32 move) {
    ctx->attacker = 0, ctx->defender = 1;
    BattleController_EmitPlayMoveAnimation(sys, ctx, move);
  }
};

TEST_F(MoveAnimCommand, RunsTheScriptAndGivesTheHeapBack) {
  UseKitFile("a/0/0/4");
  UseKitFile("a/1/1/7");
  InRunningBattle(false, [](BattleSystem *sys, BattleContext *ctx) {
    WriteAnims({{1, AnimScriptWriter().Op("Delay", {3}).Op("End")},
                {2, AnimScriptWriter().Op("Delay", {10}).Op("End")},
                {3, AnimScriptWriter().Op("Jump", {0x1000}).Op("End")}});
    WriteEffects(4);
    u32 frames[4] = {};
    for (u32 move : {1u, 2u, 3u}) {
      const u32 freeBefore = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
      Send(sys, ctx, move);
      frames[move] = Frames(sys);
      EXPECT_LE(frames[move], 600u) << move;
      EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), freeBefore) << move;
      EXPECT_FALSE(BattleAnimSystem_IsMoveActive(sys->animSystem)) << move;
    }
    // Seven more frames of delay, seven more frames of the command.
    EXPECT_GT(frames[1], 2u);
    EXPECT_EQ(frames[2] - frames[1], 7u);
    // The broken script ends at once; the battle goes on.
    EXPECT_LT(frames[3], frames[1]);

    // Behind a substitute: the creature steps out before the move and the
    // doll comes back after it; the flag is clear during the move.
    BattlerData *d = sys->battlers[0];
    VoskelSprite *made = EnsureSprite(sys, d, 60, 100);
    ctx->battlers[0].volatileStatus |= 1u << 24;
    d->behindSubstitute = 1;
    Send(sys, ctx, 1);
    bool clearSeen = false;
    const u32 behind = Frames(sys, [&] { clearSeen |= d->behindSubstitute == 0; });
    EXPECT_TRUE(clearSeen);
    EXPECT_EQ(d->behindSubstitute, 1u);
    // Four effects of Delay 4 around the move.
    EXPECT_GE(behind, frames[1] + 4 * 6);
    // Hidden, the creature has nothing to show: no effects.
    VoskelSprite_SetAttribute(d->voskelSprite, VOSKEL_SPRITE_ATTR_HIDE, 1);
    Send(sys, ctx, 1);
    EXPECT_EQ(Frames(sys), frames[1]);
    VoskelSprite_SetAttribute(d->voskelSprite, VOSKEL_SPRITE_ATTR_HIDE, 0);
    ctx->battlers[0].volatileStatus &= ~(1u << 24);

    // Effect 26 clears the flag as it starts.
    BattleController_EmitPlayStatusEffect(sys, ctx, 0, 26);
    Deliver(sys);
    EXPECT_EQ(d->behindSubstitute, 0u);
    Frames(sys);
    DropSprite(d, made);
  });
}

// Command 23: the creature blinks out and in on frames 1, 4, 7, 10, 13
// and 16 and is done, shown, on frame 17.
TEST_F(MoveAnimCommand, FlickerTogglesSixTimes) {
  OnFoe([](BattleSystem *sys, BattlerData *d) {
    BattleController_EmitFlickerBattlerSprite(sys, 1, 0);
    std::vector<s32> hidden;
    const u32 frames =
        Frames(sys, [&] { hidden.push_back(VoskelSprite_GetAttribute(d->voskelSprite, VOSKEL_SPRITE_ATTR_HIDE)); });
    // Sent on frame 17, taken on the next.
    EXPECT_EQ(frames, 18u);
    const std::vector<s32> want = {1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0};
    EXPECT_EQ(hidden, want);
  });
}

// Command 44: a level a step, a step every wait + 1 frames, done the frame
// after the last (taken the frame after that).
TEST_F(MoveAnimCommand, MosaicStepsEveryWaitPlusOneFrames) {
  OnFoe([](BattleSystem *sys, BattlerData *d) {
    const struct {
      u32 from, level, wait;
      std::vector<s32> seen;
    } cases[] = {
        {0, 3, 0, {1, 2, 3, 3, 3}},
        {4, 2, 1, {4, 3, 3, 2, 2, 2}},
    };
    for (const auto &c : cases) {
      VoskelSprite_SetAttribute(d->voskelSprite, VOSKEL_SPRITE_ATTR_MOSAIC, (s32)c.from);
      BattleController_EmitSetMosaic(sys, 1, c.level, c.wait);
      std::vector<s32> seen;
      Frames(sys, [&] { seen.push_back(VoskelSprite_GetAttribute(d->voskelSprite, VOSKEL_SPRITE_ATTR_MOSAIC)); });
      EXPECT_EQ(seen, c.seen) << c.level << " after " << c.wait;
    }
    VoskelSprite_SetAttribute(d->voskelSprite, VOSKEL_SPRITE_ATTR_MOSAIC, 0);
  });
}

// Command 26: after its cry a floating creature sinks 8 pixels a frame to
// the ground, then is cut at its feet line and slides below it 8 pixels a
// frame until nothing is left: the sprite is gone and the battler keeps
// none. Behind a substitute the creature comes out of it first (effects 15
// and 16) and the flag is cleared.
TEST_F(MoveAnimCommand, AFaintedCreatureSinksThenSlidesBelowItsFeet) {
  UseKitFile("a/0/0/4");
  UseKitFile("a/1/1/7");
  InRunningBattle(false, [](BattleSystem *sys, BattleContext *ctx) {
    WriteEffects(4);
    // Each cry plays three frames (the sound thread's clock is no frame's).
    f_treat_case_test::gCriesTimed = true;
    const struct {
      s32 lift;
      bool substitute;
    } cases[] = {{20, false}, {0, false}, {0, true}};
    u32 plain = 0;
    for (const auto &c : cases) {
      BattlerData *d = sys->battlers[1];
      EnsureSprite(sys, d, 160, 60);
      VoskelSprite *s = d->voskelSprite;
      ASSERT_NE(s, nullptr);
      VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_HEIGHT_LIFT, c.lift);
      SetBehindSubstitute(ctx, 1, c.substitute);
      d->behindSubstitute = c.substitute;
      const u32 freeBefore = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
      const s32 y0 = VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_Y);
      BattleController_EmitPlayFaintingSequence(sys, ctx, 1);
      std::vector<s32> lifts, ys, heights;
      const u32 frames = Frames(sys, [&] {
        if (!d->voskelSprite) return;
        lifts.push_back(VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_HEIGHT_LIFT));
        if (VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_PARTIAL_DRAW)) {
          ys.push_back(VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_Y) - y0);
          heights.push_back(VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_PARTIAL_H));
        }
      });
      EXPECT_LT(frames, 600u);
      EXPECT_EQ(d->voskelSprite, nullptr);
      EXPECT_EQ(d->behindSubstitute, 0u);
      EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), freeBefore);
      // The lift falls 8 a frame to 0 before any cut.
      std::vector<s32> falling;
      for (s32 l : lifts)
        if (falling.empty() || falling.back() != l) falling.push_back(l);
      EXPECT_EQ(falling, c.lift ? std::vector<s32>({20, 12, 4, 0}) : std::vector<s32>({0})) << c.lift;
      // Cut at the feet, then 8 lower and 8 shorter a frame.
      ASSERT_FALSE(heights.empty());
      EXPECT_LE(heights[0], 80);
      for (size_t i = 1; i < heights.size(); i++) {
        EXPECT_EQ(ys[i] - ys[i - 1], 8) << i;
        EXPECT_EQ(heights[i], std::max(0, heights[i - 1] - 8)) << i;
      }
      if (c.lift == 0 && !c.substitute) plain = frames;
      // The one behind a substitute runs two effects of Delay 4 first.
      if (c.substitute) {
        EXPECT_GE(frames, plain + 2 * 6);
      }
    }
    SetBehindSubstitute(ctx, 1, false);

    // A cry that never ends holds the fall 180 frames at most (the plain
    // one's held it 4: three playing and the one it was over in).
    BattlerData *d = sys->battlers[1];
    EnsureSprite(sys, d, 160, 60);
    BattleController_EmitPlayFaintingSequence(sys, ctx, 1);
    EXPECT_EQ(Frames(sys, [] { f_treat_case_test::gCryFrames = 1000; }), plain - 4 + 180);
    EXPECT_EQ(d->voskelSprite, nullptr);
    f_treat_case_test::gCriesTimed = false;
    f_treat_case_test::gCryFrames = 0;
  });
}

// Command 29: hiding sets the sprite's hidden attribute and is done; shown
// again behind a substitute the doll comes back (effects 15 and 16) and
// the flag is set, unless it is set already; a battler without a sprite
// is done at once.
TEST_F(MoveAnimCommand, VanishHidesOrShowsWithTheDollBack) {
  OnFoe([](BattleSystem *sys, BattlerData *d) {
    BattleContext *ctx = sys->battleCtx;
    WriteEffects(4);
    const struct {
      u32 vanish;
      bool substitute;
      u32 flagBefore, flagAfter;
      bool effects;
    } cases[] = {
        {1, true, 0, 0, false},
        {0, false, 0, 0, false},
        {0, true, 0, 1, true},
        {0, true, 1, 1, false},
    };
    u32 quick = 0;
    for (const auto &c : cases) {
      SetBehindSubstitute(ctx, 1, c.substitute);
      d->behindSubstitute = c.flagBefore;
      BattleController_EmitToggleVanish(sys, 1, c.vanish);
      const u32 frames = Frames(sys);
      EXPECT_EQ(VoskelSprite_GetAttribute(d->voskelSprite, VOSKEL_SPRITE_ATTR_HIDE), (s32)c.vanish);
      EXPECT_EQ(d->behindSubstitute, c.flagAfter) << c.vanish << c.substitute << c.flagBefore;
      if (!quick) quick = frames;
      if (c.effects) {
        EXPECT_GE(frames, quick + 2 * 6);
      } else {
        EXPECT_LE(frames, quick + 1);
      }
    }
    SetBehindSubstitute(ctx, 1, false);
    d->behindSubstitute = 0;
    // No sprite: nothing to hide.
    VoskelSprite *s = d->voskelSprite;
    d->voskelSprite = nullptr;
    BattleController_EmitToggleVanish(sys, 1, 1);
    EXPECT_LE(Frames(sys), quick);
    d->voskelSprite = s;
  });
}

// Commands 56 and 62 are done in the frame they are taken and leave the
// substitute flag as it is.
TEST_F(MoveAnimCommand, RestoreAndRefreshAreDoneAtOnce) {
  OnFoe([](BattleSystem *sys, BattlerData *d) {
    for (u32 flag : {0u, 1u}) {
      d->behindSubstitute = flag;
      BattleController_EmitRestoreSprite(sys, sys->battleCtx, 1);
      EXPECT_EQ(Frames(sys), 1u);
      BattleController_EmitRefreshSprite(sys, sys->battleCtx, 1);
      EXPECT_EQ(Frames(sys), 1u);
      EXPECT_EQ(d->behindSubstitute, flag);
    }
    d->behindSubstitute = 0;
  });
}

// Commands 57 and 58: the copy is made on the first frame and kept by the
// battler until 58 frees it, the heap as it was; the second creature of a
// side (type 3) keeps it five frames longer. A second 57 frees the first
// copy (with the assertion); a 58 with none asserts and is done.
TEST_F(MoveAnimCommand, TheSpriteMemoryCopyLivesFromCommand57To58) {
  UseKitFile("a/0/0/4");
  UseKitFile("a/1/1/7");
  InRunningBattle(true, [](BattleSystem *sys, BattleContext *) {
    u32 framesByType[6] = {};
    for (s32 b = 0; b < sys->maxBattlers; b++) {
      BattlerData *d = sys->battlers[b];
      const u32 freeBefore = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
      BattleController_EmitSpriteToOAM(sys, (u32)b);
      Frames(sys);
      EXPECT_NE(d->vrenOBJData, nullptr) << b;
      BattleController_EmitOAMToSprite(sys, (u32)b);
      framesByType[d->battlerType % 6] = Frames(sys);
      EXPECT_EQ(d->vrenOBJData, nullptr) << b;
      EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), freeBefore) << b;
    }
    ASSERT_NE(framesByType[3], 0u);
    ASSERT_NE(framesByType[2], 0u);
    EXPECT_EQ(framesByType[3], framesByType[2] + 5);

    BattlerData *d = sys->battlers[0];
    const u32 freeBefore = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
    ftest::gAsserts = 0;
    BattleController_EmitSpriteToOAM(sys, 0);
    Frames(sys);
    BattleController_EmitSpriteToOAM(sys, 0);
    Frames(sys);
    EXPECT_EQ(ftest::gAsserts, 1u);
    BattleController_EmitOAMToSprite(sys, 0);
    Frames(sys);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), freeBefore);
    BattleController_EmitOAMToSprite(sys, 0);
    EXPECT_LE(Frames(sys), framesByType[2]);
    EXPECT_EQ(ftest::gAsserts, 2u);
    EXPECT_EQ(d->vrenOBJData, nullptr);
    ftest::gAsserts = 0;
  });
}

}  // namespace f_battle_move_anim_test
