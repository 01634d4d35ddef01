// The battle's screen as a wild battle from the field builds it: the VRAM
// layout, the start colours, the message window sliding in, the tasks and
// the V-blank work; the bag's overlay switch; the low-HP warning; and the
// end of the battle freeing it all.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "battle_fixture.h"
#include "f/application.h"
#include "f/battle_display.h"
#include "f/battle_screen.h"
#include "f/battle_system.h"
#include "f/bg_config.h"
#include "f/healthbox.h"
#include "f/heap.h"
#include "f/palette.h"
#include "f/sys_task.h"
#include "f/sound_effects.h"
#include "f/sound_system.h"
#include "f/system.h"
#include "f/voskel_sprite_data.h"
#include "f/window.h"
#include "fkit.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "host/ovl.h"

using namespace QZ_NS;

namespace f_storage_box_test {
extern std::vector<u16> gEffects;
}

namespace f_battle_screen_test {

using f_storage_box_test::gEffects;

constexpr u16 kLowHPSound = 1796;

class BattleScreen : public ftest::BattleScriptTest {
 protected:
  void SetUp() override {
    ftest::BattleScriptTest::SetUp();
    UseKitFile(PathOf(fkit::kKitBattleGraphicsArchive).c_str());
  }
  void TearDown() override {
    gEffects.clear();
    ftest::BattleScriptTest::TearDown();
  }
  // The battle's heap comes out of heap 3; what it has free once the
  // battle is over says whether everything went back.
  static u32 ParentFree() { return HeapExp_FndGetTotalFreeSize(3); }
};

TEST_F(BattleScreen, AWildBattleFromTheFieldBuildsItsScreenAndItsEndFreesIt) {
  struct Seen {
    GX_Bank bg, subBg, obj, subObj, tex, texPltt;
    bool vblankIsBattles, messageWindow, tasks, sprites;
    u16 scene, sceneTop, messageBox, sprite, subBg0, subSprite, loaded, expectedLoaded, patches, expectedPatches;
    u32 expected, tilePixel, background, mapEntry;
  } seen{};
  std::vector<s32> offsets, layerOffsets;
  u32 risen = 0;
  bool taskEnded = false;
  const u32 before = ParentFree();
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    seen.bg = GX_GetBankForBG(), seen.subBg = GX_GetBankForSubBG();
    seen.obj = GX_GetBankForOBJ(), seen.subObj = GX_GetBankForSubOBJ();
    seen.tex = GX_GetBankForTex(), seen.texPltt = GX_GetBankForTexPltt();
    seen.vblankIsBattles = gSystem.vBlankCallback == BattleMain_VBlankCallback && gSystem.vBlankCallbackData == sys;
    seen.messageWindow = Window_IsInUse(BattleSystem_GetWindow(sys, 0));
    seen.tasks = sys->drawSpritesTask && sys->redHPSoundTask;
    seen.sprites = BattleSystem_GetSpriteSystem(sys) && BattleSystem_GetPaletteData(sys) == sys->palette;
    const u16 *main = PaletteData_GetUnfadedBuffer(sys->palette, 0);
    seen.scene = main[0], seen.sceneTop = main[255], seen.messageBox = main[170];
    seen.sprite = PaletteData_GetUnfadedBuffer(sys->palette, 2)[222];
    seen.subBg0 = PaletteData_GetUnfadedBuffer(sys->palette, 1)[7];
    seen.subSprite = PaletteData_GetUnfadedBuffer(sys->palette, 3)[7];
    seen.expected = fkit::KitBattleBackgroundColour(sys->background * 3 + BattleSystem_GetBackgroundTimeOffset(sys));
    // Colours 112-127 are the ground patches'.
    seen.loaded = main[130];
    seen.expectedLoaded =
        fkit::KitBattlePaletteColour(sys->background * 3 + BattleSystem_GetBackgroundTimeOffset(sys), 130);
    seen.patches = main[112];
    seen.expectedPatches = fkit::TerrainPaletteColour(
        fkit::TerrainPaletteMember(BattleSystem_GetTerrain(sys), BattleSystem_GetBackgroundTimeOffset(sys)));
    seen.background = sys->background;
    seen.tilePixel = s_HW_BG_VRAM[0x10000 + 65];
    const u16 *map = (const u16 *)Bg_GetTilemapBuffer(sys->bgConfig, 3);
    seen.mapEntry = map ? map[37] : 0xFFFF;
    // The vertical blanks since the screen was made, then the rest.
    risen = (u32)(sys->messageBoxOffset + 51) / 3;
    for (u32 vblank = 0; vblank < 30 && sys->flyInTask; vblank++) {
      SysTaskManager_ExecuteTasks(gSystem.vBlankTaskMgr);
      offsets.push_back(sys->messageBoxOffset);
      layerOffsets.push_back(Bg_GetYOffset(sys->bgConfig, 1));
    }
    taskEnded = sys->flyInTask == nullptr;
  });
  EXPECT_EQ(seen.bg, GX_VRAM_A);
  EXPECT_EQ(seen.subBg, GX_VRAM_H);
  EXPECT_EQ(seen.obj, GX_VRAM_E);
  EXPECT_EQ(seen.subObj, GX_VRAM_I);
  EXPECT_EQ(seen.tex, (GX_Bank)(GX_VRAM_B | GX_VRAM_C));
  EXPECT_EQ(seen.texPltt, (GX_Bank)(GX_VRAM_F | GX_VRAM_G));
  EXPECT_TRUE(seen.vblankIsBattles);
  EXPECT_TRUE(seen.messageWindow);
  EXPECT_TRUE(seen.tasks);
  EXPECT_TRUE(seen.sprites);
  // The scene fades from the background's colour of the time of day; the
  // message box's colours and the sub screen's start black, the sub
  // screen's sprites white.
  EXPECT_EQ(seen.scene, seen.expected);
  EXPECT_EQ(seen.sceneTop, seen.expected);
  EXPECT_EQ(seen.sprite, seen.expected);
  EXPECT_EQ(seen.messageBox, 0u);
  EXPECT_EQ(seen.subBg0, 0u);
  EXPECT_EQ(seen.subSprite, 0xFFFFu);
  // The background's tiles on layer 3 (64 KiB in), its tilemap and the
  // palette of its time of day between the start colours.
  EXPECT_EQ(seen.tilePixel, seen.background + 1);
  EXPECT_EQ(seen.mapEntry, 37u % fkit::kKitBattleBackgroundTiles);
  EXPECT_EQ(seen.loaded, seen.expectedLoaded);
  EXPECT_EQ(seen.patches, seen.expectedPatches);
  // The message window rises 3 pixels a vertical blank from -51 to 0, its
  // layer following; the task then ends.
  EXPECT_TRUE(taskEnded);
  ASSERT_FALSE(offsets.empty());
  EXPECT_EQ(risen + offsets.size(), 17u);
  for (size_t i = 0; i < offsets.size(); i++) {
    EXPECT_EQ(offsets[i], -51 + 3 * (s32)(risen + i + 1)) << i;
    EXPECT_EQ(layerOffsets[i], offsets[i]) << i;
  }
  // Over: the V-blank work is no longer the battle's, every block is back.
  EXPECT_NE(gSystem.vBlankCallback, BattleMain_VBlankCallback);
  EXPECT_EQ(ParentFree(), before);
}

// The battle's creature sprites: its own sprite and animation managers,
// four entries of sprite data with their own tiles; an entry past the
// four is an assertion and none, and nothing is written for it.
TEST_F(BattleScreen, TheBattlersSpriteDataAreItsOwnFourAndOnePastThemIsNone) {
  u32 asserts = 0;
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    EXPECT_EQ(BattleSystem_GetVoskelSpriteManager(sys), sys->voskelSpriteMan);
    EXPECT_NE(sys->voskelSpriteMan, nullptr);
    EXPECT_EQ(BattleSystem_GetVoskelAnimManager(sys), sys->voskelAnimMan);
    VoskelSpriteData *data = BattleSystem_GetVoskelSpriteData(sys);
    ASSERT_EQ(data, sys->spriteData);
    for (u32 i = 0; i < BATTLERS_MAX; i++) {
      EXPECT_EQ(BattleSystem_GetVoskelSpriteDataByIndex(sys, i), &data[i]) << i;
      EXPECT_NE(VoskelSpriteData_GetTiles(data, i), nullptr) << i;
      for (u32 j = 0; j < i; j++) EXPECT_NE(data[i].tiles, data[j].tiles) << i << " " << j;
    }
    const VoskelSpriteData before[BATTLERS_MAX] = {data[0], data[1], data[2], data[3]};
    const u32 was = ftest::gAsserts;
    EXPECT_EQ(BattleSystem_GetVoskelSpriteDataByIndex(sys, 4), nullptr);
    EXPECT_EQ(VoskelSpriteData_GetTiles(data, 4), nullptr);
    VoskelSpriteData_SetVarcID(data, 4, 99);
    VoskelSpriteData_SetPalette(data, 4, 99);
    VoskelSpriteData_SetYOffset(data, 4, 99);
    asserts = ftest::gAsserts - was;
    EXPECT_EQ(std::memcmp(before, data, sizeof before), 0) << "nothing written";
  });
  EXPECT_EQ(asserts, 5u);
}

// The bag opened while the fight runs on overlay 14 gives up 14 (not 12)
// for the bag's 13 and takes 14 back on leaving; asking for the overlay
// already loaded asserts and changes nothing.
TEST_F(BattleScreen, TheBagTakesTheFightsOverlayAndGivesItBack) {
  struct {
    bool alt, sub, fight;
    u8 mode, flags;
  } in{}, out{};
  u32 asserts = 0;
  bool altAfterRepeat = false;
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    BattleSystem_LoadFightOverlay(sys, 1);
    BattleSystem_EnterSubMenu(sys);
    in = {PortOvl_IsLoaded(14), PortOvl_IsLoaded(13), PortOvl_IsLoaded(12), sys->renderMode, sys->screenFlags};
    BattleSystem_ExitSubMenu(sys);
    out = {PortOvl_IsLoaded(14), PortOvl_IsLoaded(13), PortOvl_IsLoaded(12), sys->renderMode, sys->screenFlags};
    const u32 before = ftest::gAsserts;
    BattleSystem_LoadFightOverlay(sys, 1);
    asserts = ftest::gAsserts - before;
    altAfterRepeat = PortOvl_IsLoaded(14);
  });
  EXPECT_FALSE(in.alt);
  EXPECT_TRUE(in.sub);
  EXPECT_FALSE(in.fight);
  EXPECT_EQ(in.mode, BATTLE_RENDER_SUB_MENU);
  EXPECT_TRUE(in.flags & BATTLE_SCREEN_MENU_VRAM);
  EXPECT_TRUE(out.alt);
  EXPECT_FALSE(out.sub);
  EXPECT_FALSE(out.fight);
  EXPECT_EQ(out.mode, BATTLE_RENDER_SCENE);
  EXPECT_EQ(asserts, 1u);
  EXPECT_TRUE(altAfterRepeat);
  // The battle's end went back to overlay 12 and unloaded it.
  EXPECT_FALSE(PortOvl_IsLoaded(12) || PortOvl_IsLoaded(14));
}

// The low-HP warning: the player's lead at 9 of 48 pixels (red) plays it
// and plays it again on the fourth frame after each play has ended; at 10
// pixels (yellow), or in a safari battle, it never sounds.
TEST_F(BattleScreen, TheLowHPWarningRepeatsOnTheFourthFrameAfterItEnds) {
  struct Case {
    s32 hp;
    u32 type;
    bool sounds;
  } cases[] = {{9, 0, true}, {10, 0, false}, {9, BT_SAFARI, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.hp << " of 48, type " << c.type);
    std::vector<u32> playFrames, endFrames;
    InWildBattle([&](BattleSystem *sys, BattleContext *ctx) {
      const u32 type = sys->battleType;
      sys->battleType |= c.type;
      // The warning reads the HP the boxes show (the foe's full), not the
      // battle's own, here the other way round.
      Healthbox *player = BattleSystem_GetHealthBox(sys, 0), *foe = BattleSystem_GetHealthBox(sys, 1);
      ASSERT_TRUE(player && foe);
      player->maxHP = 48, player->curHP = c.hp;
      foe->maxHP = foe->curHP = 48;
      ctx->battlers[0].maxHP = 48, ctx->battlers[0].curHP = c.hp < 10 ? 48 : 1;
      gEffects.clear();
      // Each play is cut short ten frames in, so its end does not hang on
      // the sequence's length.
      bool playing = false;
      for (u32 frame = 0; frame < 200 && playFrames.size() < 3; frame++) {
        const size_t plays = gEffects.size();
        SysTask_UpdateRedHPSound(nullptr, sys);
        SoundSystem_Tick();
        for (size_t i = plays; i < gEffects.size(); i++)
          if (gEffects[i] == kLowHPSound) playFrames.push_back(frame);
        if (!playFrames.empty() && frame == playFrames.back() + 10) {
          Sound_StopEffect(kLowHPSound, 0);
          SoundSystem_Tick();
        }
        const bool now = Sound_IsEffectPlaying(kLowHPSound) != 0;
        if (playing && !now) endFrames.push_back(frame);
        playing = now;
      }
      player->curHP = 0;
      SysTask_UpdateRedHPSound(nullptr, sys);
      sys->battleType = type;
    });
    if (!c.sounds) {
      EXPECT_TRUE(playFrames.empty());
      continue;
    }
    ASSERT_EQ(playFrames.size(), 3u);
    ASSERT_GE(endFrames.size(), 2u);
    EXPECT_EQ(playFrames[0], 0u);
    for (size_t i = 1; i < 3; i++) EXPECT_EQ(playFrames[i], endFrames[i - 1] + 4) << i;
  }
}

// Around the naming screen the battle screen goes (message window, layers
// 1-3) and comes back from the second layer set, its VRAM layout and blend
// reset waiting for the next vertical blank.
TEST_F(BattleScreen, TheScreenHidesAndIsBuiltAgainAroundTheNamingScreen) {
  struct {
    bool window, map;
    u8 flags;
    bool vblank;
  } hidden{}, shown{};
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    BattleSystem_HideBattleScreen(sys);
    hidden = {Window_IsInUse(BattleSystem_GetWindow(sys, 0)) != 0, Bg_GetTilemapBuffer(sys->bgConfig, 3) != nullptr,
              sys->screenFlags, false};
    sys->screenFlags = 0;
    BattleSystem_SetupBattleScreen(sys);
    shown = {Window_IsInUse(BattleSystem_GetWindow(sys, 0)) != 0, Bg_GetTilemapBuffer(sys->bgConfig, 3) != nullptr,
             sys->screenFlags, gSystem.vBlankCallback == BattleMain_VBlankCallback};
  });
  EXPECT_FALSE(hidden.window);
  EXPECT_FALSE(hidden.map);
  EXPECT_TRUE(shown.window);
  EXPECT_TRUE(shown.map);
  EXPECT_EQ(shown.flags & (BATTLE_SCREEN_BLEND_RESET | BATTLE_SCREEN_BATTLE_VRAM),
            BATTLE_SCREEN_BLEND_RESET | BATTLE_SCREEN_BATTLE_VRAM);
  EXPECT_TRUE(shown.vblank);
}

}  // namespace f_battle_screen_test
