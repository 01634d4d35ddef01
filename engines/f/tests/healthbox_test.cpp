// The health boxes drawn into their sprite's characters: the parts each
// kind shows, the HP digits and level, the marks, the HP display toggle;
// their slides, bob and level-up flash; and the gauges' steps, cells and
// colour bands.
#include "f/healthbox.h"

#include <cstring>
#include <vector>

#include "gx/gx_g2.h"
#include "g2d/g2d_proxy.h"

#include "f/battle_system.h"
#include "f/font.h"
#include "f/heap.h"
#include "f/palette.h"
#include "f/sprite_system.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "fkit.h"
#include "battle_display_fixture.h"

using namespace QZ_NS;

namespace ftest {
// The wrappers below read these pointers at the moment of each call, so a case can put its own
// display objects behind a BattleSystem without filling that structure in.
BattleDisplayObjects gBattleDisplay;
}  // namespace ftest

// The battle's accessors give a case's objects while it runs.
#define QZ_BATTLE_ACCESSOR(type, mangled, field)                                        \
  extern "C" type __real_##mangled(BattleSystem *);                                      \
  extern "C" type __wrap_##mangled(BattleSystem *sys) {                                  \
    return ftest::gBattleDisplay.field ? (type)ftest::gBattleDisplay.field : __real_##mangled(sys); \
  }
// These pairs rely on the linker's wrap option: a call to the accessor lands in __wrap_, and
// __real_ reaches the accessor itself when the field is null. The mangled names are spelled by
// hand, so a renamed accessor or a changed parameter list must be followed both here and in the
// link options. The HP and level accessors share one glyph set, which lets a case render its own
// reference digits with glyphs_.
QZ_BATTLE_ACCESSOR(void *, _ZN3kov28BattleSystem_GetSpriteSystemEPNS_12BattleSystemE, sprites)
QZ_BATTLE_ACCESSOR(SpriteManager *, _ZN3kov29BattleSystem_GetSpriteManagerEPNS_12BattleSystemE, manager)
QZ_BATTLE_ACCESSOR(void *, _ZN3kov27BattleSystem_GetPaletteDataEPNS_12BattleSystemE, palettes)
QZ_BATTLE_ACCESSOR(FontSpecialChars *, _ZN3kov30BattleSystem_GetSpecialCharsHPEPNS_12BattleSystemE, glyphs)
QZ_BATTLE_ACCESSOR(FontSpecialChars *, _ZN3kov33BattleSystem_GetSpecialCharsLevelEPNS_12BattleSystemE, glyphs)
QZ_BATTLE_ACCESSOR(BgConfig *, _ZN3kov24BattleSystem_GetBgConfigEPNS_12BattleSystemE, bgConfig)
#undef QZ_BATTLE_ACCESSOR

namespace f_healthbox_test {

// A character of 8x8 pixels at four bits a pixel takes 32 bytes, so a byte holds two pixels and a
// row four bytes.
constexpr u32 kTile = 32;
// The runs are byte offsets from image_, the start of the sprite's characters.
constexpr auto &kRuns = fkit::kHealthBoxRuns;

// A case calls Make first, then sets the box's values, draws, and reads the result straight from
// character memory through image_. Until Make has run, image_ is null and TileAt, Untouched and
// HPCells can't be used.
class HealthBoxCase : public ftest::BattleDisplayTest {
 protected:
  // Zeroing the box leaves battleSys null, which is how TearDown knows that no box was made.
  void SetUp() override {
    BattleDisplayTest::SetUp();
    std::memset(&box_, 0, sizeof box_);
    glyphs_ = ftest::gBattleDisplay.glyphs;
  }
  // The sprites go before the base fixture is torn down. A case that made no box, such as the one
  // on kinds, skips this.
  void TearDown() override {
    if (box_.battleSys) Healthbox_DestroySprites(&box_);
    BattleDisplayTest::TearDown();
  }
  // A box of `kind` in a battle of `type`, its sprite made as the battle
  // makes it and its characters then all 0xEE, so the case sees what each
  // drawing wrote.
  void Make(u8 kind, u32 type = 0) {
    // The battle, its type and the kind are set before the sprite is created, because the kind
    // decides which graphics are loaded.
    sys_->battleType = type;
    box_.battleSys = sys_;
    box_.kind = kind;
    Healthbox_CreateMainSprite(&box_);
    ASSERT_NE(box_.mainSprite, nullptr);
    // The address is the start of the object characters plus the place this sprite's image was
    // given on the main screen. It is worked out anew for each box, since another sprite may get
    // another place.
    image_ = (u8 *)G2_GetOBJCharPtr() +
             QVS_G2dGetImageLocation(Sprite_GetImageProxy(box_.mainSprite->sprite), G2D_VRAM_TYPE_2DMAIN);
    std::memset(image_, 0xEE, fkit::kHealthBoxCharBytes);
  }
  // The parts-sheet tile copied to the box's tile at `offset`: its index,
  // or -1 when the bytes there are no whole tile of the sheet.
  int TileAt(u32 offset) const {
    // Each tile of the test's parts sheet is 32 equal bytes holding its index plus one, so tile 60
    // is 32 bytes of 61. One differing byte means a partly drawn or mixed tile and gives -1.
    const u8 v = image_[offset];
    for (u32 i = 1; i < kTile; i++)
      if (image_[offset + i] != v) return -1;
    // Both the 0xEE fill and a byte of 0 give -1; since tile 0 is stored as 1, a cleared tile
    // can't be taken for it.
    return v == 0xEE || v == 0 || v > fkit::kHealthBoxPartsTiles ? -1 : v - 1;
  }
  bool Untouched(u32 offset, u32 length) const {
    for (u32 i = 0; i < length; i++)
      if (image_[offset + i] != 0xEE) return false;
    return true;
  }
  // The six HP cells' fills (tile - base) and their band's first tile.
  std::vector<int> HPCells() const {
    std::vector<int> tiles;
    // The gauge's cells are not contiguous: the first k lie in one run and the rest in another.
    // With a first run of 64 bytes, cells 0 and 1 come from gauge1 and cells 2 to 5 from gauge2.
    const u32 k = kRuns.gaugeLength1 / kTile;
    for (u32 i = 0; i < 6; i++) tiles.push_back(TileAt(i < k ? kRuns.gauge1 + kTile * i : kRuns.gauge2 + kTile * (i - k)));
    // The values are sheet indexes with the band's base still in them: a full cell of band 3 is 2
    // + 8 = 10.
    return tiles;
  }
  s16 X() const {
    s16 x, y;
    ManagedSprite_GetPositionXY(box_.mainSprite, &x, &y);
    return x;
  }
  s16 Y() const {
    s16 x, y;
    ManagedSprite_GetPositionXY(box_.mainSprite, &x, &y);
    return y;
  }
  FontSpecialChars *glyphs_ = nullptr;
  Healthbox box_;
  u8 *image_ = nullptr;
};

TEST_F(HealthBoxCase, KindsFollowTheBattlerTypeAndTheBattle) {
  // Only battler type 0 is changed by the battle, and the park wins when both flags are set. Type
  // 1 stays an enemy box even in a safari battle, 5 passes through, and types from 6 up fall back
  // to the solo player's box.
  struct Case {
    u32 battlerType, battleType;
    u8 kind;
  } cases[] = {{0, 0, HEALTHBOX_SOLO_PLAYER},      {0, BT_SAFARI, HEALTHBOX_SAFARI},     {0, BT_PARK, HEALTHBOX_WENDMOOR},
               {0, BT_PARK | BT_SAFARI, HEALTHBOX_WENDMOOR}, {1, BT_SAFARI, HEALTHBOX_SOLO_ENEMY}, {5, 0, 5},
               {6, 0, HEALTHBOX_SOLO_PLAYER},      {255, 0, HEALTHBOX_SOLO_PLAYER}};
  for (const Case &c : cases) EXPECT_EQ(HealthBox_Type(c.battlerType, c.battleType), c.kind) << c.battlerType;
}

TEST_F(HealthBoxCase, ABoxLoadsItsKindsGraphicsAndTheArrowsForThePlayersSideAndUnloadsThemButNotItsPalettes) {
  SpriteManager *manager = ftest::gBattleDisplay.manager;
  // Graphics members go by threes, one group a kind, with characters first and cells next. The
  // park box is group 6 and the arrow group 7; the enemy box below, kind 1, starts at + 3.
  const s32 arrow = (s32)(fkit::kHealthBoxFirstMember + 3 * 7), park = (s32)(fkit::kHealthBoxFirstMember + 3 * 6);
  Make(HEALTHBOX_WENDMOOR, BT_PARK);
  EXPECT_TRUE(ManagedSprite_GetDrawFlag(box_.mainSprite));
  for (s32 id : {20006, 20007, 20008}) EXPECT_GE(SpriteManager_FindPlttResourceOffset(manager, id, 1), 0) << id;
  Healthbox_DestroySprites(&box_);
  EXPECT_EQ(box_.mainSprite, nullptr);
  // Unloading reports false when the id isn't loaded, so a false here shows that destroying the
  // box had already released it.
  for (s32 id : {park, arrow}) EXPECT_FALSE(SpriteManager_UnloadCharObjById(manager, id)) << "unloaded already";
  for (s32 id : {park + 1, arrow + 1}) EXPECT_FALSE(SpriteManager_UnloadCellObjById(manager, id));
  EXPECT_GE(SpriteManager_FindPlttResourceOffset(manager, 20006, 1), 0) << "palettes stay";
  // An enemy box has no arrow.
  Make(HEALTHBOX_SOLO_ENEMY);
  // The arrow was not loaded for this kind, while the enemy's own characters were, so the same
  // call gives false and then true.
  EXPECT_FALSE(SpriteManager_UnloadCharObjById(manager, arrow));
  EXPECT_TRUE(SpriteManager_UnloadCharObjById(manager, (s32)fkit::kHealthBoxFirstMember + 3));
}

TEST_F(HealthBoxCase, AnEnemyBoxInATrainerBattleDrawsGaugeMarksLevelAndStatusButNoDigitsOrCaughtMark) {
  Make(HEALTHBOX_SOLO_ENEMY, BT_TRAINER);
  // caughtSpecies is set on purpose: the missing mark below is then due to the trainer battle and
  // not to an uncaught species.
  box_.maxHP = 48, box_.curHP = 48, box_.level = 12, box_.gender = 1, box_.status = 3, box_.caughtSpecies = 1;
  HealthBox_DrawInfo(&box_, 48, HEALTHBOX_ALL);
  EXPECT_EQ(HPCells(), std::vector<int>(6, 2 + 8)) << "a full gauge in band 3";
  EXPECT_EQ(TileAt(kRuns.mark1), 60);
  EXPECT_EQ(TileAt(kRuns.mark2), 72);
  EXPECT_EQ(TileAt(kRuns.status), 53);
  EXPECT_TRUE(Untouched(kRuns.hp1, 64) && Untouched(kRuns.hp2, 32) && Untouched(kRuns.maxHP, 96));
  EXPECT_TRUE(Untouched(kRuns.caught, kTile));
  // The experience gauge has twelve cells, five from 1632 and seven from 3584.
  EXPECT_TRUE(Untouched(1632, 5 * kTile) && Untouched(3584, 7 * kTile)) << "no experience gauge";
  EXPECT_FALSE(Untouched(kRuns.level1, 96)) << "the level";
  // In a wild battle the caught mark shows.
  HealthBox_DrawInfo(&box_, 48, HEALTHBOX_CAUGHT);
  EXPECT_TRUE(Untouched(kRuns.caught, kTile));
  // Only the battle type changes between the two draws, so it alone decides whether the mark
  // shows.
  sys_->battleType = 0;
  HealthBox_DrawInfo(&box_, 48, HEALTHBOX_CAUGHT);
  EXPECT_EQ(TileAt(kRuns.caught), 59);
}

TEST_F(HealthBoxCase, ADoublesPlayerBoxShowsEitherItsGaugeOrItsDigitsAndTogglesBetweenThem) {
  Make(HEALTHBOX_PLAYER_SLOT_1);
  box_.maxHP = 40, box_.curHP = 20, box_.level = 5;
  HealthBox_DrawInfo(&box_, 20, HEALTHBOX_ALL);
  // 20 of 40 fills 24 of the 48 pixels, which still counts as band 2; its tiles start at 11, and a
  // full cell adds 8.
  EXPECT_EQ(HPCells()[0], 11 + 8) << "the gauge, band 2";
  EXPECT_TRUE(Untouched(kRuns.hp1, 64) && Untouched(kRuns.maxHP, 96));
  Healthbox_ToggleHPDisplayMode(&box_);
  EXPECT_TRUE(box_.flags & HEALTHBOX_HP_AS_NUMBERS);
  EXPECT_FALSE(Untouched(kRuns.hp1, 64));
  EXPECT_EQ(TileAt(kRuns.left + kTile), 70);
  EXPECT_EQ(TileAt(kRuns.right + kTile), 71);
  EXPECT_EQ(TileAt(kRuns.slash), 69);
  // The fill is put back over the start of the gauge, so that a full redraw would show if it wrote
  // cells there.
  std::memset(image_ + kRuns.gauge1, 0xEE, 64);
  HealthBox_DrawInfo(&box_, 20, HEALTHBOX_ALL);
  EXPECT_TRUE(Untouched(kRuns.gauge1, 64)) << "no gauge in numbers mode";
  Healthbox_ToggleHPDisplayMode(&box_);
  EXPECT_EQ(TileAt(kRuns.left), 66);
  EXPECT_EQ(TileAt(kRuns.right), 68);
  // This place held tile 71 in numbers mode; going back must replace it, or a piece of the numbers
  // display would stay beside the gauge.
  EXPECT_EQ(TileAt(kRuns.right + kTile), 38);
  EXPECT_EQ(HPCells()[0], 11 + 8);
  // Other kinds have nothing to toggle.
  for (u8 kind : {HEALTHBOX_SOLO_PLAYER, HEALTHBOX_SOLO_ENEMY}) {
    // The kind is changed without making a new sprite, so image_ still points at the characters a
    // drawing would reach.
    box_.kind = kind, box_.flags = 0;
    std::memset(image_, 0xEE, fkit::kHealthBoxCharBytes);
    Healthbox_ToggleHPDisplayMode(&box_);
    EXPECT_EQ(box_.flags, 0);
    EXPECT_TRUE(Untouched(0, fkit::kHealthBoxCharBytes));
  }
}

TEST_F(HealthBoxCase, HPDigitsAlignAndClampToThreePlacesAndTheLevelToItsRange) {
  Make(HEALTHBOX_SOLO_PLAYER);
  box_.maxHP = 7, box_.curHP = 7;
  u8 glyphs[96];
  // The expected digits come from the same glyph routine the box uses. The buffer starts as 0xFF,
  // two pixels of colour 15, so places the routine leaves alone compare as background. Padding 1
  // puts a short number at the right and 0 at the left.
  auto render = [&](u32 value, u32 padding) {
    std::memset(glyphs, 0xFF, sizeof glyphs);
    FontSpecialChars_DrawBattleScreenText(glyphs_, value, 3, padding, glyphs);
  };
  HealthBox_DrawInfo(&box_, 7, HEALTHBOX_CURRENT_HP | HEALTHBOX_MAX_HP);
  render(7, 1);
  // The three places of the current HP are split: two tiles in the first run, the third in
  // another.
  EXPECT_EQ(std::memcmp(image_ + kRuns.hp1, glyphs, 64), 0);
  EXPECT_EQ(std::memcmp(image_ + kRuns.hp2, glyphs + 64, 32), 0) << "the 7 in the third place";
  EXPECT_NE(std::memcmp(glyphs, glyphs + 64, 32), 0) << "blanks, then the 7";
  render(7, 0);
  EXPECT_EQ(std::memcmp(image_ + kRuns.maxHP, glyphs, 96), 0) << "the 7 first, then colour 15";
  for (u32 i = 32; i < 96; i++) ASSERT_EQ(image_[kRuns.maxHP + i], 0xFF) << i;
  // An HP past three places shows 999; a level past 100 shows 100.
  box_.maxHP = 1234;
  // curHP is still 7 here, so the 999 shows that the current HP drawn is the argument, while the
  // maximum comes from the box.
  HealthBox_DrawInfo(&box_, 5000, HEALTHBOX_CURRENT_HP | HEALTHBOX_MAX_HP);
  render(999, 1);
  EXPECT_EQ(std::memcmp(image_ + kRuns.hp1, glyphs, 64), 0);
  render(999, 0);
  EXPECT_EQ(std::memcmp(image_ + kRuns.maxHP, glyphs, 96), 0);
  box_.level = 250;
  HealthBox_DrawInfo(&box_, 5, HEALTHBOX_LEVEL_NUMBER);
  render(100, 0);
  // Each glyph sits half a tile low: its top rows under the first run's
  // tile, its bottom rows over the second's; the other halves stay.
  for (u32 t = 0; t < 3; t++) {
    EXPECT_EQ(std::memcmp(image_ + kRuns.level1 + t * kTile + 16, glyphs + t * kTile, 16), 0) << t;
    EXPECT_EQ(std::memcmp(image_ + kRuns.level2 + t * kTile, glyphs + t * kTile + 16, 16), 0) << t;
    EXPECT_TRUE(Untouched(kRuns.level1 + t * kTile, 16) && Untouched(kRuns.level2 + t * kTile + 16, 16)) << t;
  }
  // The range has a lower end too: level 0 is drawn as 1.
  box_.level = 0;
  HealthBox_DrawInfo(&box_, 5, HEALTHBOX_LEVEL_NUMBER);
  render(1, 0);
  EXPECT_EQ(std::memcmp(image_ + kRuns.level1 + 16, glyphs, 16), 0);
}

TEST_F(HealthBoxCase, TheNameIsTheCreaturesNicknameSplitOverItsFourRuns) {
  Make(HEALTHBOX_SOLO_PLAYER);
  HealthBox_DrawInfo(&box_, 1, HEALTHBOX_NAME);
  // The text's two rows of 256 bytes, each over two runs: pixels other
  // than the window's colour 15 in the first, the fill after the text.
  auto inked = [&](u32 offset, u32 length) {
    for (u32 i = 0; i < length; i++)
      if (image_[offset + i] != 0xFF && image_[offset + i] != 0xEE) return true;
    return false;
  };
  // A row is 256 bytes, 192 in one run and 64 in another. The first part must hold text; the
  // second need only be overwritten, as a short name leaves plain background there.
  EXPECT_TRUE(inked(kRuns.name[0], 192));
  EXPECT_TRUE(inked(kRuns.name[1], 192));
  EXPECT_FALSE(Untouched(kRuns.name[2], 64) || Untouched(kRuns.name[3], 64)) << "the rows' rest";
  EXPECT_TRUE(Untouched(kRuns.name[3] + 64, kTile)) << "nothing past the runs";
}

TEST_F(HealthBoxCase, SafariAndParkBoxesDrawOnlyTheirOwnBallTexts) {
  Make(HEALTHBOX_SAFARI, BT_SAFARI);
  box_.maxHP = 40, box_.curHP = 40, box_.level = 5, box_.ballCount = 30;
  HealthBox_DrawInfo(&box_, 40, HEALTHBOX_ALL);
  EXPECT_TRUE(Untouched(kRuns.gauge1, 64) && Untouched(kRuns.mark1, kTile) && Untouched(kRuns.name[0], 192));
  // The safari image is kept because the park box draws in the same places, and only the contents
  // tell the two apart.
  std::vector<u8> safari(image_, image_ + fkit::kHealthBoxCharBytes);
  for (u32 offset : {576u, 832u, 2560u, 2816u, 1088u, 1344u, 3072u, 3328u})
    EXPECT_FALSE(Untouched(offset, 32)) << offset;
  // The park's texts are other messages.
  box_.kind = HEALTHBOX_WENDMOOR;
  sys_->battleType = BT_PARK;
  std::memset(image_, 0xEE, fkit::kHealthBoxCharBytes);
  HealthBox_DrawInfo(&box_, 40, HEALTHBOX_ALL);
  EXPECT_NE(std::memcmp(image_ + 576, safari.data() + 576, 192), 0);
  // A park box asked for the safari texts draws nothing.
  std::memset(image_, 0xEE, fkit::kHealthBoxCharBytes);
  HealthBox_DrawInfo(&box_, 40, HEALTHBOX_SAFARI_BALL_COUNT | HEALTHBOX_SAFARI_BALLS_LEFT);
  EXPECT_TRUE(Untouched(0, fkit::kHealthBoxCharBytes));
}

TEST_F(HealthBoxCase, AKindPastTheTablesDrawsAndSlidesNothing) {
  Make(HEALTHBOX_SOLO_PLAYER);
  // The sprite is made with a valid kind first, so there are characters that a drawing for kind 9
  // could wrongly reach.
  box_.kind = 9, box_.maxHP = 40, box_.curHP = 40, box_.level = 5;
  HealthBox_DrawInfo(&box_, 40, HEALTHBOX_ALL);
  Healthbox_ToggleHPDisplayMode(&box_);
  EXPECT_TRUE(Untouched(0, fkit::kHealthBoxCharBytes));
  const s16 x = X();
  const u32 asserts = ftest::gAsserts;
  HealthBox_Scroll(&box_, 0);
  // Ten frames are more than the seven a valid slide needs, so a box that moved at all would be
  // seen.
  for (int i = 0; i < 10; i++) Frame();
  EXPECT_EQ(X(), x);
  EXPECT_TRUE(box_.flags & HEALTHBOX_SCROLL_DONE) << "the slide ends";
  EXPECT_GT(ftest::gAsserts, asserts) << "no template for the kind";
  // A valid kind goes back in, since TearDown still destroys this box by its kind.
  box_.kind = HEALTHBOX_SOLO_PLAYER;
}

TEST_F(HealthBoxCase, GaugesStepTowardTheirTargetsAndFinishWithMinusOne) {
  Make(HEALTHBOX_SOLO_PLAYER);
  // 40 of 40 (under the 48 pixels) by -40: 213/256 a step, rounded up.
  box_.maxHP = 40, box_.curHP = 40;
  HealthBox_CalcHP(&box_, -40);
  // The change is kept with its sign turned: a loss is positive and a gain negative.
  EXPECT_EQ(box_.hpChange, 40);
  EXPECT_EQ(box_.hpGaugeState, GAUGE_NOT_STARTED);
  std::vector<s32> shown;
  // The closing -1 is not recorded, and the limit of 60 ends the loop if the gauge never finishes.
  for (s32 r; (r = Healthbox_DrawHPBar(&box_)) != -1 && shown.size() < 60;) shown.push_back(r);
  // 40 HP are 10240 in 256ths; 48 steps of 213 take away 10224, so a 49th is needed to reach 0.
  ASSERT_EQ(shown.size(), 49u);
  EXPECT_EQ(shown[0], 40 - 0) << "40 x 256 - 213 rounds up to 40";
  EXPECT_EQ(box_.hpGaugeState, 0);
  EXPECT_EQ(shown.back(), 0);
  EXPECT_EQ(box_.curHP, 0);
  // 200 by -150: one HP a step.
  box_.maxHP = 200, box_.curHP = 200;
  HealthBox_CalcHP(&box_, -150);
  u32 steps = 0;
  s32 last = 0;
  for (s32 r; (r = Healthbox_DrawHPBar(&box_)) != -1 && steps < 200; steps++) last = r;
  // With a maximum of at least 48 a step is a whole HP, so a loss of 150 takes 150 steps.
  EXPECT_EQ(steps, 150u);
  EXPECT_EQ(last, 50);
  EXPECT_EQ(box_.curHP, 50);
  // Changes past the ends are clamped.
  box_.curHP = 30;
  // Only the 30 HP left can be lost.
  HealthBox_CalcHP(&box_, -99);
  EXPECT_EQ(box_.hpChange, 30);
  // From 30 there is room for 170 more up to the maximum of 200, so the gain of 500 is cut to
  // that.
  HealthBox_CalcHP(&box_, 500);
  EXPECT_EQ(box_.hpChange, -170);
  // A maximum of 0 finishes at once and draws an empty gauge.
  box_.maxHP = 0, box_.curHP = 0;
  HealthBox_CalcHP(&box_, -5);
  EXPECT_EQ(Healthbox_DrawHPBar(&box_), -1);
  // Tile 20 is the empty cell of band 1, the band an empty gauge uses.
  EXPECT_EQ(HPCells(), std::vector<int>(6, 20));
}

TEST_F(HealthBoxCase, CellsAndBandsFollowTheFilledPixels) {
  Make(HEALTHBOX_SOLO_PLAYER);
  // A cell's tile is its band's base plus its filled pixels, 0 to 8. The bases are 20, 11 and 2
  // for bands 1, 2 and 3, so a band spans nine tiles, and the rows sit on both sides of the
  // changes at 9 and 24 pixels.
  struct Case {
    s32 hp, max;
    std::vector<int> cells;
  } cases[] = {
      {1, 300, {21, 20, 20, 20, 20, 20}},   // 0 pixels by the formula, one shown, band 1
      {24, 48, {19, 19, 19, 11, 11, 11}},   // band 2
      {25, 48, {10, 10, 10, 3, 2, 2}},      // band 3
      {10, 48, {19, 13, 11, 11, 11, 11}},   // band 2
      {9, 48, {28, 21, 20, 20, 20, 20}},    // band 1
      {0, 48, {20, 20, 20, 20, 20, 20}},    // empty
  };
  // At 25 of 48, three cells are full at 2 + 8 = 10, the fourth has one pixel, 2 + 1 = 3, and two
  // are empty at 2. At 9 of 48 the cells are 20 + 8 = 28, then 20 + 1 = 21, then 20.
  for (const Case &c : cases) {
    box_.maxHP = c.max, box_.curHP = c.hp;
    HealthBox_DrawInfo(&box_, (u32)c.hp, HEALTHBOX_GAUGE);
    EXPECT_EQ(HPCells(), c.cells) << c.hp << "/" << c.max;
  }
  std::vector<u8> cells(6);
  s32 displayed = 1;
  // 1 of 300 comes to 0 of 48 pixels, yet one is filled, so a creature that still has HP doesn't
  // show an empty gauge.
  EXPECT_EQ(FillCells(300, 1, 0, &displayed, cells.data(), 6), 1);
  EXPECT_EQ(cells[0], 1);
  displayed = 5;
  EXPECT_EQ(FillCells(0, 5, 0, &displayed, cells.data(), 6), 0) << "a maximum of 0";
  // Twelve cells are 96 pixels, and 50 of 100 is half of them, 48.
  EXPECT_EQ(CalcGaugeFill(50, -50, 100, 12), 48);
  EXPECT_EQ(CalcGaugeFill(50, -50, 0, 12), 0) << "a maximum of 0";
}

TEST_F(HealthBoxCase, TheExperienceGaugeFillsOverItsPixelsAndIsEmptyAtLevel100) {
  Make(HEALTHBOX_SOLO_PLAYER);
  box_.level = 5, box_.curExp = 0, box_.maxExp = 960;
  HealthBox_CalcExp(&box_, 480);
  u32 steps = 0;
  while (Healthbox_DrawExpBar(&box_) != -1 && steps < 200) steps++;
  EXPECT_EQ(steps, 48u) << "a pixel a frame: 48 of 96";
  EXPECT_EQ(box_.curExp, 480);
  // 48 pixels are six full cells, 29 + 8 = 37. The sixth is the first cell of the second run, and
  // the seventh, checked next, is still the empty tile 29.
  for (u32 i = 0; i < 6; i++) EXPECT_EQ(TileAt(i < 5 ? 1632 + kTile * i : 3584 + kTile * (i - 5)), 29 + 8) << i;
  EXPECT_EQ(TileAt(3584 + kTile), 29);
  // curExp is still 480, so the empty gauge comes from the level alone.
  box_.level = 100;
  HealthBox_DrawInfo(&box_, 1, HEALTHBOX_EXP_GAUGE);
  for (u32 i = 0; i < 12; i++) EXPECT_EQ(TileAt(i < 5 ? 1632 + kTile * i : 3584 + kTile * (i - 5)), 29) << i;
}

TEST_F(HealthBoxCase, ANumbersModeBoxAdvancesItsGaugeWithoutDrawingCells) {
  Make(HEALTHBOX_PLAYER_SLOT_2);
  box_.maxHP = 100, box_.curHP = 100, box_.flags = HEALTHBOX_HP_AS_NUMBERS;
  HealthBox_CalcHP(&box_, -10);
  // The maximum is above 48, so the first step takes one HP, 100 to 99. The state must advance
  // though no cell is drawn, because the numbers shown follow the same count.
  EXPECT_EQ(HealthBox_DrawGauge(&box_, GAUGE_HP), 99);
  EXPECT_EQ(box_.hpGaugeState, 99);
  EXPECT_TRUE(Untouched(kRuns.gauge1, 64) && Untouched(kRuns.gauge2, 128));
}

TEST_F(HealthBoxCase, SlidesStopAtTheirLimits) {
  Make(HEALTHBOX_SOLO_ENEMY);
  // The second argument of HealthBox_Scroll is the direction: 1 slides the box out and 0 brings it
  // in.
  const s16 home = fkit::kHealthBoxX[1];
  HealthBox_Scroll(&box_, 1);
  Frame();
  EXPECT_EQ(X(), home - 24);
  EXPECT_FALSE(box_.flags & HEALTHBOX_SCROLL_DONE);
  Frame();
  EXPECT_EQ(X(), home - 24);
  // The box is at its limit after the first frame, but the flag comes with the second, so a caller
  // must wait for the flag and not for the position.
  EXPECT_TRUE(box_.flags & HEALTHBOX_SCROLL_DONE) << "two frames";
  HealthBox_Scroll(&box_, 0);
  // Sliding in moves the box to its starting place at once, before a frame has run.
  EXPECT_EQ(X(), home - 160);
  u32 frames = 0;
  while (!(box_.flags & HEALTHBOX_SCROLL_DONE) && frames < 20) Frame(), frames++;
  EXPECT_EQ(X(), home);
  // At 24 pixels a frame, six frames cover 144 of the 160; the seventh would overshoot and is
  // stopped at home.
  EXPECT_EQ(frames, 7u);
}

TEST_F(HealthBoxCase, APlayerBoxSlidesInFromTheRightAndOutByItsWidth) {
  Make(HEALTHBOX_SOLO_PLAYER);
  const s16 home = fkit::kHealthBoxX[0];
  HealthBox_Scroll(&box_, 0);
  // The player's side mirrors the enemy's: the box starts 160 pixels to the right of home and
  // moves left.
  EXPECT_EQ(X(), home + 160);
  u32 frames = 0;
  while (!(box_.flags & HEALTHBOX_SCROLL_DONE) && frames < 20) Frame(), frames++;
  EXPECT_EQ(X(), home);
  HealthBox_Scroll(&box_, 1);
  frames = 0;
  while (!(box_.flags & HEALTHBOX_SCROLL_DONE) && frames < 20) Frame(), frames++;
  EXPECT_EQ(X(), home + 160);
}

TEST_F(HealthBoxCase, TheBobRisesAndFallsAPixelOverEighteenFramesButNotInSafariBattles) {
  Make(HEALTHBOX_SOLO_PLAYER);
  const s16 home = fkit::kHealthBoxY[0];
  Healthbox_Activate(&box_);
  ASSERT_NE(box_.bobTask, nullptr);
  std::vector<int> offsets;
  for (int i = 0; i < 18; i++) Frame(), offsets.push_back(Y() - home);
  // angles 20, 40, ... 360 -> 0
  EXPECT_EQ(offsets, (std::vector<int>{0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, -1, -1, -1, -1, 0, 0, 0}));
  Healthbox_Deactivate(&box_);
  EXPECT_EQ(box_.bobTask, nullptr);
  EXPECT_EQ(Y(), home);
  // Deactivating left bobTask null, so a null after Activate means that no task was made in these
  // battles.
  for (u32 type : {BT_SAFARI, BT_PARK}) {
    sys_->battleType = type;
    Healthbox_Activate(&box_);
    EXPECT_EQ(box_.bobTask, nullptr) << type;
  }
}

TEST_F(HealthBoxCase, TheLevelUpFlashEndsOnItsEleventhFrame) {
  Make(HEALTHBOX_SOLO_PLAYER);
  // Starting from 7, neither of the flag's two values, shows that the start itself clears it. The
  // flash writes through this pointer frames later, so the variable must outlive it.
  u8 done = 7;
  Healthbox_StartLevelUpFlash(&box_, &done);
  EXPECT_EQ(done, 0);
  for (int frame = 1; frame <= 10; frame++) {
    Frame();
    ASSERT_EQ(done, 0) << frame;
  }
  Frame();
  EXPECT_EQ(done, 1);
}

}  // namespace f_healthbox_test
