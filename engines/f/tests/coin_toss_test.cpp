// The coin toss and the color changer reached through the running field
// from the kit's watch save: a coin that flies, bounces losing 44 % of its
// speed and lands on the drawn face, kept while the watch is closed; and
// the bar of eight fields that recolours the whole watch.
#include "f/coin_toss.h"

#include <vector>

#include "f/bottom_screen.h"
#include "f/math_util.h"
#include "f/resident_memory.h"
#include "f/vosktch_save.h"

#include "vosktch_field_fixture.h"

using namespace QZ_NS;

namespace f_coin_toss_test {

constexpr u32 kCoinTossApp = 18, kColorChangerApp = 19;

class CoinTossInField : public ftest::VosktchSystemInField {
 protected:
  template <typename T>
  T *App() const {
    return (T *)system_->appData;
  }
  u32 CoinSequence() const {
    const VosktchCoinTossGraphics *g = App<VosktchCoinToss>()->graphics;
    for (u16 i = 0; i < 16; i++)
      if (g->coin->cellAnimation.animCtrl.pAnimSequence == QVS_G2dGetAnimSequenceByIdx(g->spriteData.animBank, i))
        return i;
    return 99;
  }
};

TEST_F(CoinTossInField, TheCoinBouncesLosingSpeedAndLandsOnTheDrawnFace) {
  GiveAndSwitchTo(kCoinTossApp);
  VosktchCoinToss *c = App<VosktchCoinToss>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->result, 1u) << "nothing kept: face 1";
  EXPECT_EQ(CoinSequence(), 1u) << "the record's own face";
  const VosktchCoinTossGraphics *g = c->graphics;

  // Outside the circle (24 pixels from 112, 144), and a touch that slides
  // onto the coin: nothing.
  f_storage_box_test::gEffects.clear();
  Press(112 + 24, 144);
  Touch(80, 100);
  Frames(2);
  Touch(112, 144);
  Frames(2);
  Lift();
  Frames(1);
  EXPECT_TRUE(f_storage_box_test::gEffects.empty());

  bool seen[2] = {false, false};
  for (u32 toss = 0; toss < 24 && !(seen[0] && seen[1]); toss++) {
    f_storage_box_test::gEffects.clear();
    Touch(112 + 16, 144 + 16);  // 22.6 pixels out
    Frames(2);
    Lift();
    ASSERT_EQ(f_storage_box_test::gEffects, std::vector<u16>{1653});
    std::vector<FX_fx32> speeds{g->speed};
    FX_fx32 highest = g->height;
    for (u32 f = 0; f < 200 && !VosktchCoinTossGraphics_TaskIsNotActive(c->graphics, COIN_TOSS_GFX_TOSS); f++) {
      if (f == 3) {
        EXPECT_EQ(CoinSequence(), (u32)COIN_TOSS_SPINNING);
        Press(112, 144);  // ignored in flight
      }
      Frames(1);
      speeds.push_back(g->speed);
      highest = g->height < highest ? g->height : highest;
    }
    ASSERT_TRUE(VosktchCoinTossGraphics_TaskIsNotActive(c->graphics, COIN_TOSS_GFX_TOSS));
    // Each bounce keeps 56 % of the speed it hit with; the last is 2 or less.
    u32 bounces = 0;
    for (size_t i = 1; i < speeds.size(); i++)
      if (speeds[i - 1] + 0xB00 > 0 && speeds[i] <= 0 && speeds[i - 1] >= 0) {
        EXPECT_EQ(speeds[i], -((speeds[i - 1] + 0xB00) * 56 / 100)) << "bounce " << bounces;
        bounces++;
      }
    EXPECT_GE(bounces, 2u);
    EXPECT_GE(speeds.back(), -8192);
    EXPECT_EQ(std::count(f_storage_box_test::gEffects.begin(), f_storage_box_test::gEffects.end(), 1654), (long)bounces);
    EXPECT_EQ(std::count(f_storage_box_test::gEffects.begin(), f_storage_box_test::gEffects.end(), 1653), 1)
        << "no second toss";
    EXPECT_LT(highest, (FX_fx32)(100 << 12)) << "it flew";
    EXPECT_EQ(g->coin->y, (FX_fx32)(144 << 12));
    ASSERT_LE(c->result, 1u);
    EXPECT_EQ(CoinSequence(), c->result == 1 ? (u32)COIN_TOSS_FACE_1 : (u32)COIN_TOSS_FACE_0);
    seen[c->result] = true;
    Frames(1);  // the app sees the toss ended
  }
  EXPECT_TRUE(seen[0] && seen[1]) << "both faces come up";
}

TEST_F(CoinTossInField, TheFaceIsKeptWhileClosedAndLeavingMidTossFreesTheScreen) {
  GiveAndSwitchTo(kCoinTossApp);
  u32 kept = 0;
  VosktchMemory_Write32(kCoinTossApp, &kept, sizeof kept);
  FieldSystem_EndBottomScreen(sFieldSystem);
  for (u32 f = 0; f < 60 && !FieldSystem_IsBottomScreenDone(sFieldSystem); f++) MainLoopPass();
  ASSERT_TRUE(VosktchMemory_Read32(kCoinTossApp, &kept, sizeof kept));
  EXPECT_EQ(kept, 1u) << "the app wrote its face back";
  kept = 0;
  VosktchMemory_Write32(kCoinTossApp, &kept, sizeof kept);
  FieldSystem_InitBottomScreen(sFieldSystem);
  system_ = (VosktchSystem *)FieldSystem_GetVosktchSystem();
  ASSERT_LT(RunUntilState(VOSKTCH_STATE_UPDATE_APP), 60u);
  ASSERT_EQ(system_->appID, (s32)kCoinTossApp);
  EXPECT_EQ(App<VosktchCoinToss>()->result, 0u);
  EXPECT_EQ(CoinSequence(), (u32)COIN_TOSS_FACE_0);

  // Leaving while the coin flies: the toss stops and the layer goes.
  Touch(112, 144);
  Frames(1);
  Lift();
  Frames(2);
  ASSERT_FALSE(VosktchCoinTossGraphics_TaskIsNotActive(App<VosktchCoinToss>()->graphics, COIN_TOSS_GFX_TOSS));
  PressLower();
  ASSERT_LT(RunUntilState(VOSKTCH_STATE_APP_CHANGE), 60u);
  ASSERT_LT(RunUntilState(VOSKTCH_STATE_UPDATE_APP), 60u);
  EXPECT_NE(system_->appID, (s32)kCoinTossApp);
  SwitchTo(kCoinTossApp);
  EXPECT_EQ(App<VosktchCoinToss>()->result, 1u) << "past another app: the default face";
}

TEST_F(CoinTossInField, TheBarsFieldsPickTheWatchsColour) {
  GiveAndSwitchTo(kColorChangerApp);
  auto *c = App<VosktchColorChanger>();
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->currentColor, Vosktch_CurrentScreenColor(watch_));
  const u16 *subBg = (const u16 *)s_HW_DB_BG_PLTT;
  struct Case {
    u16 x, y;
    int color;  // -1: nothing
  } const cases[] = {{183, 140, 7}, {176, 159, -1}, {48, 136, 0}, {63, 150, -1},
                     {64, 150, 1},  {184, 150, -1}, {100, 160, -1}, {47, 150, -1}};
  for (const Case &k : cases) {
    const u8 before = c->currentColor;
    f_storage_box_test::gEffects.clear();
    Press(k.x, k.y);
    Frames(1);
    const int expected = k.color < 0 ? before : k.color;
    EXPECT_EQ(c->currentColor, expected) << k.x << ", " << k.y;
    EXPECT_EQ(Vosktch_CurrentScreenColor(watch_), (u32)expected);
    EXPECT_EQ(f_storage_box_test::gEffects.empty(), k.color < 0 || k.color == before) << k.x << ", " << k.y;
    EXPECT_EQ(c->graphics->slider->x, (FX_fx32)((56 + 16 * expected) << 12));
    for (u32 i = 0; i < 16; i++) ASSERT_EQ(subBg[i], fkit::KitWatchColour(32 * expected + i)) << k.x << " " << i;
  }
  // A slide along the bar takes field after field.
  Touch(60, 150);
  Frames(3);
  Touch(80, 150);
  Frames(3);
  Touch(100, 150);
  Frames(3);
  Lift();
  Frames(1);
  EXPECT_EQ(c->currentColor, 3);
}

}  // namespace f_coin_toss_test
