// The receive effect over the kit's gift graphics: the picture's lowest
// row, the ordinary fall's timing, landing place and sound, the special
// gift's flash (its step 7 running on from step 5), the fade back, the
// strip kept free of sprites, and the falling stars' two speeds.
#include <cstring>
#include <vector>

#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "kit_gift_record.h"
#include "mystery_fixture.h"
#include "m2/arc.h"
#include "m2/cl_act.h"
#include "m2/heap.h"
#include "m2/mystery_data.h"
#include "m2/mystery_effect.h"

using namespace QZ_NS;
using m2test::gSounds;
using m2test::MysteryScreen;

namespace {

TEST(MysterySpriteBottom, LowestRowOfTheLowestDrawnTileRow) {
  struct Case {
    int row;  // -1: empty picture
    u32 bottom;
  };
  for (const Case c : {Case{-1, 48}, Case{70, 70}, Case{95, 95}, Case{30, 48}, Case{48, 48}}) {
    std::vector<u8> chars(144 * 32, 0);
    if (c.row >= 0) {
      // one pixel in the middle column's tile, and one higher up that must not count
      const u32 ty = (u32)c.row / 8, py = (u32)c.row % 8;
      chars[(ty * 12 + 5) * 32 + py * 4 + 1] = 0x10;
      chars[(0 * 12 + 2) * 32] = 0x01;
    }
    EXPECT_EQ(Mystery_GetSpriteBottomOf(chars.data(), (u32)chars.size()), c.bottom) << c.row;
  }
  // a picture cut short reads only what it has
  std::vector<u8> half(72 * 32, 0);
  half[(5 * 12) * 32 + 7 * 4] = 0x01;  // y 47
  EXPECT_EQ(Mystery_GetSpriteBottomOf(half.data(), (u32)half.size()), 48u);
  EXPECT_EQ(Mystery_GetSpriteBottomOf(nullptr, 0), 48u);
}

class MysteryEffectTest : public MysteryScreen {
 protected:
  void SetUp() override {
    MysteryScreen::SetUp();
    unit_ = MysteryGraphic_GetClactUnit(graphic_);
    if (QJL_ArcTool *a = QJL_ArcSysCreateFileHandle(33, 0)) {
      actors_.plttRes = ClActSys_LoadPltt(a, 0, CLACT_VRAM_MAIN, 0, 0);
      actors_.charRes = ClActSys_LoadChars(a, 9, FALSE, CLACT_VRAM_MAIN, 0);
      actors_.cellRes = ClActSys_LoadCellAnims(a, 32, 35, 0);
      QJL_ArcToolFree(a);
    }
    ASSERT_GE(actors_.plttRes, 0);
    ASSERT_GE(actors_.charRes, 0);
    ASSERT_GE(actors_.cellRes, 0);
    for (u32 i = 0; i < MYSTERY_ACTOR_SLOTS; i++) {
      const ClActorSetup s = {(s16)(8 * i), (s16)(6 * i), 0, 0, 1};
      actors_.actors[i] = ClActor_Create(unit_, (u16)actors_.charRes, (u16)actors_.plttRes, (u16)actors_.cellRes, &s,
                                         CLACT_VRAM_MAIN, 0);
      ASSERT_NE(actors_.actors[i], nullptr);
      ClActor_SetVisible(actors_.actors[i], FALSE);
    }
    MysteryBgScroll_Init(&scroll_, &actors_, 0);
    MysteryBgScroll_SetSpeed(&scroll_, MYSTERY_SCROLL_SLOW);
    MysteryBgScroll_SetEnabled(&scroll_, TRUE);
  }
  void TearDown() override {
    MysteryBgScroll_Exit(&scroll_);
    for (ClActor *a : actors_.actors)
      if (a) ClActor_Delete(a);
    ClActSys_FreeChars((u32)actors_.charRes);
    ClActSys_FreePltt((u32)actors_.plttRes);
    ClActSys_FreeCellAnims((u32)actors_.cellRes);
    MysteryScreen::TearDown();
  }
  // The kit's creature gift; a power gift when asked; special when asked.
  static m2kit::GiftBytes Gift(u8 kind, bool special) {
    m2kit::GiftBytes g = m2kit::GiftRecord();
    g[MYSTERY_AT_KIND] = kind;
    g[MYSTERY_AT_EFFECT] = special ? 1 : 0;
    return g;
  }
  void Init(const m2kit::GiftBytes &gift) {
    gift_ = gift;
    MysteryEffect_Init(&effect_, unit_, gift_.data(), gd_, &actors_, &actors_.bg, &scroll_, 0);
  }
  // Frames until the effect ends, the scroll running beside it; each frame's
  // step as it was when the frame ran.
  int Run(u32 set, std::vector<u32> *steps = nullptr) {
    MysteryEffect_Start(&effect_, set);
    int frames = 0;
    while (!MysteryEffect_IsEnd(&effect_) && frames < 2000) {
      if (steps) steps->push_back(effect_.step);
      MysteryEffect_Main(&effect_);
      MysteryBgScroll_Main(&scroll_);
      frames++;
    }
    return frames;
  }
  static int Count(const std::vector<u32> &steps, u32 step) {
    int n = 0;
    for (u32 s : steps) n += s == step;
    return n;
  }
  ClActUnit *unit_ = nullptr;
  MysteryActors actors_{};
  MysteryBgScroll scroll_{};
  MysteryEffect effect_{};
  m2kit::GiftBytes gift_;
};

TEST_F(MysteryEffectTest, CreatureFallsToItsFeetAndLandsWithOneSound) {
  Init(Gift(MYSTERY_KIND_CREATURE, false));
  // the kit's picture is drawn to its last row: 95 - 48
  EXPECT_EQ(effect_.offsetY, 47);
  ASSERT_NE(effect_.actor, nullptr);
  EXPECT_FALSE(ClActor_IsVisible(effect_.actor));
  for (u32 i = 1; i <= MYSTERY_STARS; i++) EXPECT_EQ(ClActor_GetPalette(actors_.actors[i]), 1u) << i;

  std::vector<u32> steps;
  EXPECT_EQ(Run(MYSTERY_EFFECT_SET_FALL, &steps), 427);
  EXPECT_EQ(Count(steps, 2), 121);
  EXPECT_EQ(Count(steps, 3), 181);
  EXPECT_EQ(Count(steps, 4), 61);
  EXPECT_EQ(Count(steps, 5), 61);
  EXPECT_EQ(gSounds, std::vector<u16>({1649}));
  s16 x, y;
  ClActor_GetPos(effect_.actor, &x, &y);
  EXPECT_EQ(x, 128);
  EXPECT_EQ(y, 214 - 47 - 96);
  EXPECT_TRUE(ClActor_IsVisible(effect_.actor));
  // the kind's colours stay until the fade back; the stars slow down again
  EXPECT_EQ(std::memcmp(effect_.out[0], effect_.kindRow, 32), 0);
  EXPECT_EQ(std::memcmp(effect_.out[1], effect_.kindRow, 32), 0);
  EXPECT_EQ(scroll_.step, MysteryBgScroll_Slow);
  // window 0 covers the strip: backgrounds inside, no sprites
  EXPECT_EQ(G2_GetWnd0InsidePlane() & 0x1F, 0x0Fu);
  EXPECT_EQ(G2_GetWndOutsidePlane() & 0x1F, 0x1Fu);

  EXPECT_EQ(Run(MYSTERY_EFFECT_SET_FADE_BACK), 63);
  EXPECT_EQ(std::memcmp(effect_.out[0], effect_.baseRow, 32), 0);
  EXPECT_NE(std::memcmp(effect_.baseRow, effect_.kindRow, 32), 0);
  MysteryEffect_Exit(&effect_);
  EXPECT_EQ(effect_.actor, nullptr);
}

TEST_F(MysteryEffectTest, SpecialGiftFlashesInAndItsStepSevenRunsOnFromStepFive) {
  MysteryGraphic_Start3D(graphic_);  // the particles draw in 3D
  Init(Gift(MYSTERY_KIND_PASS_POWER, true));
  EXPECT_EQ(effect_.offsetY, 8);
  ASSERT_NE(effect_.actor, nullptr);
  // the gift's row starts at full brightness
  u16 row[16];
  std::memcpy(row, s_HW_OBJ_PLTT + 14 * 32, 32);
  for (u16 c : row) EXPECT_EQ(c, 0x7FFF);
  for (u32 i = 1; i <= MYSTERY_STARS; i++) EXPECT_EQ(ClActor_GetPalette(actors_.actors[i]), 3u);

  std::vector<u32> steps;
  Run(MYSTERY_EFFECT_SET_FALL, &steps);
  EXPECT_EQ(Count(steps, 5), 11);
  EXPECT_EQ(Count(steps, 7), 80);
  EXPECT_EQ(Count(steps, 6), 121);
  EXPECT_EQ(Count(steps, 9), 121);
  EXPECT_EQ(gSounds, std::vector<u16>({1939, 1940, 1649}));
  EXPECT_TRUE(MysteryParticle_IsActive(&effect_.particle));
  EXPECT_NE(effect_.particle.system, nullptr);
  s16 x, y;
  ClActor_GetPos(effect_.actor, &x, &y);
  EXPECT_EQ(y, 118 - 8);
  EXPECT_TRUE(ClActor_IsVisible(effect_.actor));
  // the bright row has faded back to the gift's own colours
  EXPECT_EQ(std::memcmp(effect_.spareRow, effect_.savedSpriteRow, 32), 0);
  MysteryEffect_Exit(&effect_);
  EXPECT_FALSE(MysteryParticle_IsActive(&effect_.particle));
  MysteryGraphic_End3D(graphic_);
}

TEST_F(MysteryEffectTest, AnItemFallsFromBesideTheMiddleToItsIconPlace) {
  m2kit::GiftBytes g = Gift(MYSTERY_KIND_ITEM, false);
  m2kit::GiftPut32(g, MYSTERY_AT_VALUE, 1);  // the kit's ball
  Init(g);
  EXPECT_EQ(effect_.offsetX, 4);
  EXPECT_EQ(effect_.offsetY, 8);
  ASSERT_NE(effect_.actor, nullptr);
  for (u32 i = 1; i <= MYSTERY_STARS; i++) EXPECT_EQ(ClActor_GetPalette(actors_.actors[i]), 2u);
  EXPECT_EQ(Run(MYSTERY_EFFECT_SET_FALL), 427);
  s16 x, y;
  ClActor_GetPos(effect_.actor, &x, &y);
  EXPECT_EQ(x, 132);
  EXPECT_EQ(y, 214 - 8 - 96);
  MysteryEffect_Exit(&effect_);
}

TEST_F(MysteryEffectTest, StarsWrapOnlyInTheFastScroll) {
  // slow: a hidden star stays where it is; a shown one moves
  ClActor_SetVisible(actors_.actors[2], TRUE);
  const s32 hidden = scroll_.starPos[0], shown = scroll_.starPos[1];
  MysteryBgScroll_Main(&scroll_);
  EXPECT_EQ(scroll_.starPos[0], hidden);
  EXPECT_FALSE(ClActor_IsVisible(actors_.actors[1]));
  EXPECT_EQ(scroll_.starPos[1], shown + scroll_.starSpeed[1]);

  // fast: every star moves, one past about 208 pixels restarts at -16
  MysteryBgScroll_SetSpeed(&scroll_, MYSTERY_SCROLL_FAST);
  scroll_.starPos[0] = 0xCFFFF - scroll_.starSpeed[0] + 1;
  MysteryBgScroll_Main(&scroll_);
  EXPECT_EQ(scroll_.starPos[0], -0x10000);
  EXPECT_FALSE(ClActor_IsVisible(actors_.actors[1]));
  for (int i = 0; i < 60; i++) MysteryBgScroll_Main(&scroll_);
  EXPECT_EQ(scroll_.speed, -0x4000);
  EXPECT_TRUE(ClActor_IsVisible(actors_.actors[1]));
  MysteryBgScroll_SetSpeed(&scroll_, MYSTERY_SCROLL_SLOW);
  for (int i = 0; i < 62; i++) MysteryBgScroll_Main(&scroll_);
  EXPECT_EQ(scroll_.speed, -819);

  // disabled: nothing moves
  MysteryBgScroll_SetEnabled(&scroll_, FALSE);
  const s32 before = scroll_.scroll;
  MysteryBgScroll_Main(&scroll_);
  EXPECT_EQ(scroll_.scroll, before);
}

TEST_F(MysteryEffectTest, ClosingMessageShowsAndHidesItsMarker) {
  MysteryOamMsg m{};
  MysteryOamMsg_Init(&m, &actors_, unit_, queue_, msg_, 76, font_, 0);
  EXPECT_TRUE(ClActor_IsVisible(actors_.actors[MYSTERY_ACTOR_MARKER]));
  ASSERT_NE(m.text, nullptr);
  for (int i = 0; i < 20; i++) MysteryOamMsg_Update(&m);
  MysteryOamMsg_Exit(&m);
  EXPECT_FALSE(ClActor_IsVisible(actors_.actors[MYSTERY_ACTOR_MARKER]));
  EXPECT_EQ(m.oam, nullptr);
}

}  // namespace
