// The battlers' copies in a running wild battle: ordinary sprites made
// from a creature's picture under ids that follow the attacker, hidden
// with a hidden battler, kept on their battler by a tracker until it is
// cancelled; the battler's picture in layer 2 and its own tracker; slots
// reused and copies removed with their trackers running, the heap back.
#include <vector>

#include "battle_anim_fixture.h"
#include "f/battle_anim_copies.h"
#include "f/battler_data.h"
#include "f/bg_config.h"
#include "f/sprite_system.h"
#include "f/voskel_sprite.h"
#include "f/voskel_sprite_data.h"

using namespace QZ_NS;
using romfix::AnimScriptWriter;

namespace f_battle_anim_copies_test {

class BattleAnimCopies : public ftest::BattleAnimFieldedTest {
 protected:
  static VoskelSprite *Sprite(BattleSystem *sys, u32 b) { return sys->battlers[b]->voskelSprite; }
  static std::pair<s16, s16> At(ManagedSprite *copy) {
    s16 x = 0, y = 0;
    ManagedSprite_GetPositionXY(copy, &x, &y);
    return {x, y};
  }
  static std::pair<s16, s16> Of(VoskelSprite *s) {
    return {(s16)VoskelSprite_GetAttribute(s, 0), (s16)(VoskelSprite_GetAttribute(s, 1) - VoskelSprite_GetAttribute(s, 41))};
  }
};

// With battler 1 attacking, the copies' resources are 25001 + slot; the
// copy of a hidden battler is hidden; a tracked copy follows its battler
// each frame until its tracker goes; a copy made into a used slot and one
// removed with its tracker running leave nothing behind.
TEST_F(BattleAnimCopies, CopiesTakeTheirBattlersAndFollowThem) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    Field(sys);
    const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
    VoskelSprite_SetAttribute(Sprite(sys, 0), 6, 1);
    WriteAnims({{1, AnimScriptWriter()
                        .Op("InitVoskelSpriteManager")
                        .Op("LoadVoskelSpriteDummyResources", {0})
                        .Op("AddVoskelSprite", {0, 1, 0, 0})
                        .Op("AddVoskelSprite", {1, 0, 1, 0})
                        .Op("SetVar", {0, 1})
                        .Op("Delay", {3})
                        .Op("CancelTrackingTask", {0})
                        .Op("SetVar", {1, 1})
                        .Op("Delay", {3})
                        .Op("AddVoskelSprite", {1, 1, 1, 0})
                        .Op("RemoveVoskelSprite", {1})
                        .Op("RemoveVoskelSprite", {0})
                        .Op("FreeVoskelSpriteManager")
                        .Op("End")}});
    ASSERT_TRUE(Start(sys, 1, 0, nullptr, 0, 1, 0));
    BattleAnimSystem *a = sys->animSystem;
    bool checked = false;
    std::vector<std::pair<s16, s16>> followed, after;
    RunFrames(sys, [&](u32) {
      if (!checked && BattleAnimSystem_GetScriptVar(a, 0) == 1) {
        checked = true;
        ASSERT_NE(a->copyManager, nullptr);
        EXPECT_NE(SpriteManager_FindPlttResourceProxy(a->copyManager, 25001), nullptr) << "the attacker's ids";
        ASSERT_NE(a->copies[0], nullptr);
        ASSERT_NE(a->copies[1], nullptr);
        EXPECT_TRUE(ManagedSprite_GetDrawFlag(a->copies[0]));
        EXPECT_FALSE(ManagedSprite_GetDrawFlag(a->copies[1])) << "battler 0 hidden";
        EXPECT_EQ(At(a->copies[1]), Of(Sprite(sys, 0)));
        EXPECT_EQ(a->copyInUse[0], 1);
      }
      if (!a->copies[0]) return;
      (BattleAnimSystem_GetScriptVar(a, 1) ? after : followed).push_back(At(a->copies[0]));
      VoskelSprite_SetAttribute(Sprite(sys, 1), 0, VoskelSprite_GetAttribute(Sprite(sys, 1), 0) + 7);
    });
    ASSERT_TRUE(checked);
    ASSERT_GE(followed.size(), 3u);
    EXPECT_EQ(followed[1].first - followed[0].first, 7) << "the tracker moves the copy each frame";
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(after[1], after[0]) << "cancelled, it stays";
    EXPECT_EQ(a->copyManager, nullptr);
    EXPECT_EQ(a->spriteTrackers[1], nullptr) << "removed with its copy";
    VoskelSprite_SetAttribute(Sprite(sys, 0), 6, 0);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), before);
    Unfield(sys);
  });
}

// The defender's picture goes into layer 2 on its sprite and follows it;
// cancelling tracker 4 stops the picture's tracker, not a copy's; in a
// single battle the draw command hides its copy and starts no task.
TEST_F(BattleAnimCopies, TheLayerTwoPictureAndTheDrawTask) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    Field(sys);
    const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
    WriteAnims({{1, AnimScriptWriter()
                        .Op("LoadVoskelSpriteIntoBg", {1, 1})
                        .Op("InitVoskelSpriteManager")
                        .Op("LoadVoskelSpriteDummyResources", {0})
                        .Op("AddVoskelSprite", {1, 1, 0, 0})
                        .Op("Delay", {2})
                        .Op("CancelTrackingTask", {4})
                        .Op("SetVar", {0, 1})
                        .Op("Delay", {2})
                        .Op("StartVoskelSpriteDrawTask", {1, 0, 0})
                        .Op("SetVar", {1, 1})
                        .Op("Delay", {1})
                        .Op("StopVoskelSpriteDrawTask", {0})
                        .Op("CancelTrackingTask", {0})
                        .Op("RemoveVoskelSprite", {0})
                        .Op("FreeVoskelSpriteManager")
                        .Op("RemoveVoskelSpriteFromBg", {0})
                        .Op("End")}});
    ASSERT_TRUE(Start(sys, 1));
    BattleAnimSystem *a = sys->animSystem;
    auto picture = [&] {
      return std::pair<s32, s32>{40 - Bg_GetXOffset(sys->bgConfig, 2), 40 - Bg_GetYOffset(sys->bgConfig, 2)};
    };
    std::vector<std::pair<s32, s32>> tracked, untracked;
    std::vector<s16> copyX;
    u16 entry = 0xFFFF;
    bool drawChecked = false;
    RunFrames(sys, [&](u32) {
      if (entry == 0xFFFF) entry = ((const u16 *)Bg_GetTilemapBuffer(sys->bgConfig, 2))[32 + 1];
      if (!drawChecked && BattleAnimSystem_GetScriptVar(a, 1) == 1) {
        drawChecked = true;
        ASSERT_NE(a->copies[0], nullptr);
        EXPECT_FALSE(ManagedSprite_GetDrawFlag(a->copies[0])) << "hidden for the draw task";
        EXPECT_EQ(a->drawTasks[0].task, nullptr) << "no task outside double battles";
        EXPECT_EQ(a->drawTasks[0].active, 1);
      }
      if (!a->copies[0] || drawChecked) return;
      const auto [x, y] = Of(Sprite(sys, 1));
      (BattleAnimSystem_GetScriptVar(a, 0) ? untracked : tracked).push_back({picture().first - x, picture().second - y});
      copyX.push_back(At(a->copies[0]).first);
      VoskelSprite_SetAttribute(Sprite(sys, 1), 0, VoskelSprite_GetAttribute(Sprite(sys, 1), 0) + 5);
    });
    EXPECT_EQ(entry, 11 | 8 << 12) << "the picture's tilemap";
    ASSERT_GE(tracked.size(), 2u);
    for (const auto &d : tracked) EXPECT_EQ(d, (std::pair<s32, s32>{0, 0})) << "on its battler each frame";
    ASSERT_GE(untracked.size(), 2u);
    EXPECT_LT(untracked.back().first, 0) << "left behind once cancelled";
    ASSERT_GE(copyX.size(), 3u);
    EXPECT_EQ(copyX.back() - copyX[copyX.size() - 2], 5) << "the copy still follows";
    EXPECT_TRUE(drawChecked);
    EXPECT_EQ(a->bgTracker, nullptr);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), before);
    Unfield(sys);
  });
}


// Every present battler gets a sprite of the battle's manager at its
// creature's place under 55555 + battler + 5000 x 255, in the priority of
// its type, hidden with a hidden creature; freeing unloads all four of its
// resources, so the same ids load again.
TEST_F(BattleAnimCopies, SpriteMemoryCopiesOfEveryBattler) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    Field(sys);
    VoskelSprite_SetAttribute(Sprite(sys, 1), 6, 1);
    SpriteManager *manager = BattleSystem_GetSpriteManager(sys);
    const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
    for (int round = 0; round < 2; round++) {
      BattleVrenOBJData *copies = BattleVrenOBJData_NewAll(sys, HEAP_BATTLE);
      ASSERT_NE(copies, nullptr);
      EXPECT_EQ(BattleVrenOBJData_GetBattlerType(copies), 0xFF) << "no battler 3 in a single battle";
      for (s32 b = 0; b < 4; b++) {
        const s32 id = 55555 + b + 1275000;
        EXPECT_EQ(copies->resourceIds[b], (u32)id);
        if (b >= sys->maxBattlers) {
          EXPECT_EQ(copies->sprites[b], nullptr);
          continue;
        }
        ASSERT_NE(copies->sprites[b], nullptr) << b;
        EXPECT_NE(SpriteManager_FindPlttResourceProxy(manager, id), nullptr) << b;
        EXPECT_EQ(At(copies->sprites[b]), Of(Sprite(sys, (u32)b))) << b;
        EXPECT_EQ(ManagedSprite_GetPriority(copies->sprites[b]), (u32)fkit::KitAnimVrenPriority((u32)b)) << b;
        EXPECT_EQ(ManagedSprite_GetDrawFlag(copies->sprites[b]), b != 1) << b;
      }
      BattleVrenOBJData_Free(copies);
      EXPECT_EQ(SpriteManager_FindPlttResourceProxy(manager, 55555 + 1275000), nullptr) << round;
      EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), before) << round;
    }
    VoskelSprite_SetAttribute(Sprite(sys, 1), 6, 0);
    Unfield(sys);
  });
}

}  // namespace f_battle_anim_copies_test
