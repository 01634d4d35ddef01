// A battler's creature sprite shown with another picture in a running wild
// battle and given its own back: the template, the tiles, the height and
// the shadow each swap sets, and which battlers the decoy gives a shadow.
#include "f/battle_anim_picture.h"

#include <vector>

#include <gtest/gtest.h>

#include "f/battle_anim_system.h"
#include "f/battle_display.h"
#include "f/battler_data.h"
#include "f/voskel_sprite.h"
#include "f/voskel_sprite_data.h"

#include "battle_anim_fixture.h"

using namespace QZ_NS;

namespace f_battle_anim_picture_test {

class BattlerPicture : public ftest::BattleAnimTest {
 protected:
  void SetUp() override {
    BattleAnimTest::SetUp();
    UseKitFile("a/0/0/4");
    UseKitFile("a/0/0/5");
    UseKitFile("a/1/1/7");
    UseKitFile("a/1/2/1");
    UseKitFile("a/1/4/7");
  }
  // Both battlers of the field, `battler` changing and showing `source`.
  BattlerSpriteContext Context(BattleSystem *sys, s32 battler, s32 source) {
    BattlerSpriteContext c = {};
    c.attacker = battler, c.defender = source;
    for (s32 b = 0; b < 2; b++) {
      c.sprites[b] = sys->battlers[b]->voskelSprite;
      c.spriteData[b] = &data_[b];
      c.species[b] = (u16)fkit::kSpeciesMixed;
      c.personality[b] = 0x100u * (u32)(b + 1);
      c.battlerTypes[b] = (u8)b;
    }
    return c;
  }
  static s32 Attr(VoskelSprite *s, u32 a) { return VoskelSprite_GetAttribute(s, a); }
  // The shadow's attributes: size, y, offsets x and y, lift.
  static std::vector<s32> Shadow(VoskelSprite *s) {
    return {Attr(s, VOSKEL_SPRITE_ATTR_SHADOW_SIZE), Attr(s, VOSKEL_SPRITE_ATTR_SHADOW_Y),
            Attr(s, VOSKEL_SPRITE_ATTR_SHADOW_OFFSET_X), Attr(s, VOSKEL_SPRITE_ATTR_SHADOW_OFFSET_Y),
            Attr(s, VOSKEL_SPRITE_ATTR_HEIGHT_LIFT)};
  }
};

// The player's creature turned round shows its front at its usual height
// with a shadow under it; restored, its own template, tiles and height
// come back.
TEST_F(BattlerPicture, TurnedRoundAndRestored) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    Field(sys);
    BattlerSpriteContext c = Context(sys, 0, 0);
    VoskelSprite *s = c.sprites[0];
    const VoskelSpriteTemplate own = *VoskelSprite_GetTemplate(s);
    const std::vector<u8> ownTiles = tiles_[0];
    const s32 groundY = BattlerPicture_GetEncounterCoord(0, 1);
    ASSERT_EQ(groundY, gEncounterCoords[0][1]);

    BattlerPicture_ShowSourceReversed(&c, HEAP_BATTLE);
    VoskelSpriteTemplate front = {};
    BuildVoskelSpriteTemplate(&front, (u16)fkit::kSpeciesMixed, 0, VOSKEL_SPRITE_FACE_FRONT, 0, 0, 0x100);
    EXPECT_EQ(VoskelSprite_GetTemplate(s)->character, front.character);
    EXPECT_EQ(Attr(s, VOSKEL_SPRITE_ATTR_Y), groundY);
    EXPECT_EQ(Shadow(s)[1], groundY + 36);
    EXPECT_EQ(Shadow(s)[3], 36);
    EXPECT_NE(tiles_[0], ownTiles);
    EXPECT_EQ(data_[0].archive, front.archive);
    EXPECT_EQ(data_[0].palette, front.palette);

    BattlerPicture_Restore(&c, HEAP_BATTLE);
    EXPECT_EQ(VoskelSprite_GetTemplate(s)->character, own.character);
    EXPECT_EQ(VoskelSprite_GetTemplate(s)->archive, own.archive);
    EXPECT_EQ(Attr(s, VOSKEL_SPRITE_ATTR_Y), groundY);
    EXPECT_EQ(data_[0].archive, own.archive);
    EXPECT_EQ(data_[0].palette, own.palette);
    Unfield(sys);
  });
}

// One battler showing the other's creature faces as its own side does.
TEST_F(BattlerPicture, AnotherCreatureFacesAsTheChangingSide) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    Field(sys);
    BattlerSpriteContext c = Context(sys, 0, 1);
    BattlerPicture_ShowSource(&c, HEAP_BATTLE);
    VoskelSpriteTemplate back = {};
    BuildVoskelSpriteTemplate(&back, (u16)fkit::kSpeciesMixed, 0, VOSKEL_SPRITE_FACE_BACK, 0, 0, 0x200);
    EXPECT_EQ(VoskelSprite_GetTemplate(c.sprites[0])->character, back.character);
    BattlerPicture_Restore(&c, HEAP_BATTLE);
    Unfield(sys);
  });
}

// The decoy: its picture, palette and height per side; only the
// opponent's gets the shadow, the player's keeps what it had.
TEST_F(BattlerPicture, DecoyShadowOnlyOnTheOpponentsSide) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    Field(sys);
    const struct {
      s32 battler;
      u32 member;
      u8 yOffset, tileByte;
      bool shadow;
    } cases[] = {
        {0, BATTLER_PICTURE_DECOY_BACK, fkit::kKitDecoyYOffset[0], fkit::kKitDecoyBackByte, false},
        {1, BATTLER_PICTURE_DECOY_FRONT, fkit::kKitDecoyYOffset[1], fkit::kKitDecoyFrontByte, true},
    };
    for (const auto &k : cases) {
      BattlerSpriteContext c = Context(sys, k.battler, k.battler);
      VoskelSprite *s = c.sprites[k.battler];
      const std::vector<s32> before = Shadow(s);
      const s32 groundY = BattlerPicture_GetEncounterCoord((u32)k.battler, 1);
      BattlerPicture_ShowDecoy(&c, HEAP_BATTLE);
      EXPECT_EQ(VoskelSprite_GetTemplate(s)->archive, BATTLER_PICTURE_DECOY_ARCHIVE);
      EXPECT_EQ(VoskelSprite_GetTemplate(s)->character, k.member);
      EXPECT_EQ(VoskelSprite_GetTemplate(s)->palette, BATTLER_PICTURE_DECOY_PALETTE);
      EXPECT_EQ(Attr(s, VOSKEL_SPRITE_ATTR_Y), groundY + k.yOffset) << k.battler;
      EXPECT_EQ(data_[k.battler].archive, BATTLER_PICTURE_DECOY_ARCHIVE);
      EXPECT_EQ(data_[k.battler].palette, BATTLER_PICTURE_DECOY_PALETTE);
      EXPECT_EQ(data_[k.battler].yOffset, k.yOffset);
      EXPECT_EQ(tiles_[k.battler][100], k.tileByte) << k.battler;
      if (k.shadow)
        EXPECT_EQ(Shadow(s), (std::vector<s32>{1, groundY + 36, 0, 36 - k.yOffset, 0}));
      else
        EXPECT_EQ(Shadow(s), before);
      BattlerPicture_Restore(&c, HEAP_BATTLE);
      EXPECT_NE(VoskelSprite_GetTemplate(s)->archive, BATTLER_PICTURE_DECOY_ARCHIVE);
      EXPECT_EQ(Attr(s, VOSKEL_SPRITE_ATTR_Y), groundY) << k.battler;
    }
    Unfield(sys);
  });
}

// Coordinates past the tables read nothing; a battler without a sprite is
// left alone.
TEST_F(BattlerPicture, EncounterCoordsAndMissingSprites) {
  EXPECT_EQ(BattlerPicture_GetEncounterCoord(1, 0), gBattlerEncounterX[1][0]);
  EXPECT_EQ(BattlerPicture_GetEncounterCoord(1, 2), gEncounterCoords[1][2]);
  EXPECT_EQ(BattlerPicture_GetEncounterCoord(BATTLE_DISPLAY_TYPES, 1), 0);
  EXPECT_EQ(BattlerPicture_GetEncounterCoord(1, 3), 0);
  BattlerSpriteContext c = {};
  c.attacker = 2, c.defender = 2;
  BattlerPicture_ShowDecoy(&c, HEAP_BATTLE);
  BattlerPicture_ShowSource(&c, HEAP_BATTLE);
  BattlerPicture_Restore(&c, HEAP_BATTLE);
}

// The animation's battlers for a swap: the attacker's sprite changes,
// showing the defender's creature for kind 0 and its own for kinds 1-3;
// another kind fills the battlers and names nobody.
TEST_F(BattlerPicture, TheAnimationFillsTheSwapsBattlers) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    Field(sys);
    WriteAnims({{1, romfix::AnimScriptWriter().Op("End")}});
    ASSERT_TRUE(Start(sys, 1, 0, nullptr, 0, 1, 0));
    const struct {
      u32 kind;
      s32 battler, source;
    } cases[] = {{0, 1, 0}, {1, 1, 1}, {3, 1, 1}, {4, -7, -7}};
    for (const auto &k : cases) {
      BattlerSpriteContext c = {};
      c.attacker = c.defender = -7;
      BattlerSpriteContext_InitFromSystem(sys->animSystem, &c, k.kind);
      EXPECT_EQ(c.attacker, k.battler) << k.kind;
      EXPECT_EQ(c.defender, k.source) << k.kind;
      EXPECT_EQ(c.sprites[1], sys->battlers[1]->voskelSprite) << k.kind;
      EXPECT_EQ(c.spriteData[0], &data_[0]) << k.kind;
      EXPECT_EQ(c.battlerTypes[1], 1) << k.kind;
    }
    Run(sys);
    Unfield(sys);
  });
}

// A move's script shows the attacker as the substitute's doll (command
// 68, mode 2) and gives it its own picture back (69); a mode past 3 ends
// the script with the picture untouched.
TEST_F(BattlerPicture, TheScriptsPictureCommandsShowTheDollAndGiveTheOwnBack) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    Field(sys);
    VoskelSprite *s = sys->battlers[0]->voskelSprite;
    const VoskelSpriteTemplate own = *VoskelSprite_GetTemplate(s);
    using romfix::AnimScriptWriter;
    WriteAnims({{1, AnimScriptWriter().Op("StartBattlerSlideIn", {2}).Op("Delay", {1}).Op("StartBattlerSlideOut", {2}).Op("End")},
                {2, AnimScriptWriter().Op("StartBattlerSlideIn", {4}).Op("End")}});
    ASSERT_TRUE(Start(sys, 1, 0, nullptr, 0, 0, 1));
    std::vector<u32> archives, characters;
    for (u32 call = 0; call < 20 && BattleAnimSystem_IsMoveActive(sys->animSystem); call++) {
      BattleAnimSystem_ExecuteScript(sys->animSystem);
      const VoskelSpriteTemplate *t = VoskelSprite_GetTemplate(s);
      if (archives.empty() || archives.back() != t->archive || characters.back() != t->character)
        archives.push_back(t->archive), characters.push_back(t->character);
    }
    BattleAnimSystem_FreeScriptData(sys->animSystem);
    EXPECT_EQ(archives, (std::vector<u32>{BATTLER_PICTURE_DECOY_ARCHIVE, own.archive}));
    EXPECT_EQ(characters, (std::vector<u32>{BATTLER_PICTURE_DECOY_BACK, own.character}));
    EXPECT_EQ(data_[0].archive, own.archive);
    ASSERT_TRUE(Start(sys, 2, 0, nullptr, 0, 0, 1));
    Run(sys);
    EXPECT_EQ(VoskelSprite_GetTemplate(s)->archive, own.archive) << "untouched";
    EXPECT_EQ(VoskelSprite_GetTemplate(s)->character, own.character);
    Unfield(sys);
  });
}

TEST_F(BattlerPicture, WhichFormsMayBeMirrored) {
  const struct {
    u32 species, form;
    BOOL mirrored;
  } cases[] = {{1, 0, TRUE}, {99, 0, FALSE}, {468, 2, FALSE}, {492, 0, TRUE}, {492, 1, FALSE}, {492, 2, TRUE}};
  for (const auto &k : cases) EXPECT_EQ(IsFormSymmetrical(k.species, k.form), k.mirrored) << k.species << "/" << k.form;
}

}  // namespace f_battle_anim_picture_test
