// The field's fog (written only when it changed, its animations, the zone
// fog data loaded a frame after the request) and the time-of-day light
// (sets by the clock, blends, flashes and what is written out).
#include <cstring>

#include "gx/g3x.h"
#include "lz_fix.h"
#include "m2_test.h"
#include "m2/field_fog.h"
#include "m2/field_light.h"
#include "m2/g3d_camera.h"

using namespace QZ_NS;
using m2test::M2Test;
using romfix::Bytes;

namespace {

void Put16(Bytes &b, u16 v) { b.insert(b.end(), {(u8)v, (u8)(v >> 8)}); }

class FieldFogTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
  }
};

TEST_F(FieldFogTest, WrittenOnlyWhenChangedWithTheDefaultTable) {
  FieldFog *f = FieldFog_Create(0);
  EXPECT_EQ(f->table[7], 28);
  EXPECT_EQ(f->table[8], 33);
  EXPECT_EQ(f->table[31], 127);
  GXi_Reg32(G3X_REG_FOG_COLOR) = 0xDEAD;
  FieldFog_SetDefaultTable(f);  // raises nothing
  FieldFog_Flush(f);
  EXPECT_EQ(GXi_Reg32(G3X_REG_FOG_COLOR), 0xDEADu);
  FieldFog_SetColor(f, 0x1234);
  FieldFog_Flush(f);
  EXPECT_EQ(GXi_Reg32(G3X_REG_FOG_COLOR), 31u << 16 | 0x1234);
  EXPECT_EQ(GXi_Reg32(G3X_REG_FOG_TABLE + 8), (u32)(33 | 37 << 8 | 41 << 16 | 45 << 24));
  EXPECT_FALSE(f->changed);
  FieldFog_Free(f);
}

TEST_F(FieldFogTest, AnimationsStepToTheirTargets) {
  FieldFog *f = FieldFog_Create(0);
  FieldFog_SetOffset(f, 100);
  FieldFog_SetDepthShift(f, 2);
  FieldFog_Flush(f);
  FieldFog_Animate(f, 100, 2, 3);  // already there: still three changed frames
  for (int i = 0; i < 3; i++) {
    EXPECT_TRUE(FieldFog_IsAnimationRunning(f));
    FieldFog_Update(f);
    EXPECT_TRUE(f->changed);
    f->changed = 0;
  }
  EXPECT_FALSE(FieldFog_IsAnimationRunning(f));
  FieldFog_AnimateEx(f, 0x7000, 0x1000, 10, 0, 7);
  for (int i = 0; i < 7; i++) FieldFog_Update(f);
  EXPECT_EQ(f->offset, 0x1000u);
  EXPECT_EQ(f->depthShift, 0);
  FieldFog_Animate(f, 5, 5, 0);  // no frames: never runs
  FieldFog_Update(f);
  EXPECT_EQ(f->offset, 0x1000u);
  FieldFog_Free(f);
}

TEST_F(FieldFogTest, TheZoneDataComesAFrameAfterTheRequest) {
  // Stored compressed: zeros after the two words let them shrink.
  Bytes plain = {0x00, 0x20, 0, 0, 5, 0, 0, 0};
  plain.resize(64, 0);
  const Bytes good = lzfix::Packed(plain);
  ASSERT_FALSE(good.empty());
  ASSERT_TRUE(romfix::WriteFile("fog.varc", romfix::Varc({good, good, lzfix::Packed(Bytes(7, 0))})));
  static const char *paths[ARC_FOG + 1];
  for (const char *&p : paths) p = "fog.varc";
  QJL_ArcSysInit(paths, ARC_FOG + 1);
  FieldFogCtrl *c = FieldFogCtrl_Create(0);
  // Member 0 is the number stored at creation: ignored.
  FieldFogCtrl_RequestLoad(c, 0, 7, 1);
  EXPECT_FALSE(FieldFogCtrl_IsLoadRequest(c));
  EXPECT_EQ(FieldFogCtrl_GetStaticLightIndex(c), 7u);
  FieldFogCtrl_RequestLoad(c, FOG_NONE, 3, 1);  // only the static light
  EXPECT_FALSE(FieldFogCtrl_IsLoadRequest(c));
  EXPECT_TRUE(FieldFogCtrl_IsStaticLightExists(c));
  FieldFogCtrl_RequestLoad(c, 1, FOG_NONE, 1);
  EXPECT_TRUE(FieldFogCtrl_IsLoadRequest(c));
  EXPECT_EQ(FieldFogCtrl_GetFogParam0(c), (u32)FOG_NONE);
  FieldFogCtrl_Update(c, 0);
  EXPECT_TRUE(FieldFogCtrl_CheckArc(c));
  EXPECT_EQ(FieldFogCtrl_GetFogParam0(c), 0x2000u);
  EXPECT_EQ(FieldFogCtrl_GetFogParam1(c), 5u);
  // The same member again, even after a reset: nothing loads.
  FieldFogCtrl_Reset(c);
  FieldFogCtrl_RequestLoad(c, 1, FOG_NONE, 1);
  FieldFogCtrl_Update(c, 0);
  EXPECT_FALSE(FieldFogCtrl_CheckArc(c));
  // Too short for its two words: no data, one line.
  FieldFogCtrl_RequestLoad(c, 2, FOG_NONE, 2);
  FieldFogCtrl_Update(c, 0);
  EXPECT_TRUE(FieldFogCtrl_IsLoadRequest(c));  // waits one more frame
  testing::internal::CaptureStderr();
  FieldFogCtrl_Update(c, 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("fog data 2"), std::string::npos);
  EXPECT_FALSE(FieldFogCtrl_CheckArc(c));
  EXPECT_EQ(FieldFogCtrl_GetFogParam1(c), (u32)FOG_NONE);
  FieldFogCtrl_Free(c);
}

// A light set ending at the season's change `index` (season 0 of the kit
// changes at 5, 10, 17, 20 and 24 o'clock), its colours c, c + 1, ...
Bytes Set(u16 index, u16 c, bool lightOn = true) {
  Bytes b;
  Put16(b, index);
  Put16(b, 0);
  b.insert(b.end(), {(u8)(lightOn ? 1 : 0), 1, 1, 1});
  for (u16 i = 0; i < 4; i++) Put16(b, (u16)(c + i));
  for (u16 i = 0; i < 4; i++) {
    Put16(b, 0);
    Put16(b, 0xF000);  // normalised on load
    Put16(b, 0);
  }
  for (u16 i = 0; i < 6; i++) Put16(b, (u16)(c + 10 + i));
  return b;
}

class FieldLightTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    fog_ = FieldFog_Create(0);
  }
  void TearDown() override {
    if (light_) FieldLight_Free(light_);
    FieldFog_Free(fog_);
    M2Test::TearDown();
  }
  // Sets ending at 10:00, 17:00 and 20:00; the late evening is set 0's.
  void Create(u32 second, std::vector<Bytes> sets = {}) {
    if (sets.empty()) sets = {Set(1, 100), Set(2, 200), Set(3, 300)};
    Bytes file;
    for (const Bytes &s : sets) file.insert(file.end(), s.begin(), s.end());
    ASSERT_TRUE(romfix::WriteFile("light.varc", romfix::Varc({Bytes{}, file, Set(1, 0x7C00)})));
    static const char *paths[ARC_LIGHT_AREA + 1];
    for (const char *&p : paths) p = "light.varc";
    QJL_ArcSysInit(paths, ARC_LIGHT_AREA + 1);
    std::memset(&lights_, 0, sizeof lights_);
    light_ = FieldLight_Create(1, second, 0, fog_, &lights_, 0);
  }
  static u32 At(u32 h, u32 m) { return h * 3600 + m * 60; }
  FieldFog *fog_ = nullptr;
  FieldLight *light_ = nullptr;
  QJL_G3DLight lights_;
};

TEST_F(FieldLightTest, TheClockChoosesTheSet) {
  Create(0);
  ASSERT_EQ(light_->count, 3u);
  const std::pair<u32, u32> cases[] = {{At(0, 0), 0}, {At(9, 59), 0}, {At(10, 0), 1}, {At(16, 59), 1},
                                       {At(19, 59), 2}, {At(20, 0), 0}, {At(23, 59), 0}};
  for (auto [s, set] : cases) EXPECT_EQ(FieldLight_GetUsedEntryIndex(light_, s), set) << s;
  EXPECT_EQ(light_->inUse.colors[0], 100);
  EXPECT_EQ(light_->sets[0].directions[0][1], -4096);  // normalised
}

TEST_F(FieldLightTest, TheLateEveningStaysAndAJumpStepsASetAFrame) {
  Create(At(21, 0));
  for (u32 s : {At(21, 0), At(23, 59), At(0, 0), At(9, 0)}) {
    FieldLight_Update(light_, s);
    EXPECT_EQ(light_->current, 0u);
  }
  FieldLight_Update(light_, At(19, 30));
  EXPECT_EQ(light_->current, 1u);
  EXPECT_EQ(light_->blend.counter, 1);
  FieldLight_Update(light_, At(19, 30));
  EXPECT_EQ(light_->current, 2u);
  EXPECT_EQ(light_->blend.counter, 1);  // restarted
  for (int i = 0; i < 59; i++) FieldLight_Update(light_, At(19, 30));
  EXPECT_EQ(light_->current, 2u);
  EXPECT_EQ(light_->inUse.colors[0], 300);
  EXPECT_EQ(light_->inUse.clearColor, 315);
}

TEST_F(FieldLightTest, ChannelsBlendApartAndAOneFrameChangeArrivesAtOnce) {
  Create(At(9, 0), {Set(1, 0x001F), Set(4, 0x7C00)});
  FieldLight_Update(light_, At(12, 0));  // 12:00 lies in set 1: the blend from red to blue starts
  ASSERT_EQ(light_->current, 1u);
  for (int i = 1; i < 30; i++) FieldLight_Update(light_, At(12, 0));
  ASSERT_EQ(light_->blend.counter, 30);
  // Red 31 -> 0 and blue 0 -> 31, each channel alone, truncating.
  EXPECT_EQ(light_->inUse.colors[0], 16 | 15 << 10);
  FieldLight_ChangeData(light_, ARC_LIGHT_AREA, 2, 1);
  FieldLight_Update(light_, At(12, 0));
  EXPECT_FALSE(light_->blend.counter < light_->blend.frames);
  EXPECT_EQ(light_->inUse.colors[0], 0x7C00);
}

TEST_F(FieldLightTest, AOneWayFlashStaysInItsColour) {
  Create(At(12, 0));
  FieldLight_Update(light_, At(12, 0));
  for (int i = 0; i < 60; i++) FieldLight_Update(light_, At(12, 0));
  FieldLight_StartFlashOneWay(light_, 0x03E0, 2);
  EXPECT_TRUE(FieldLight_IsFlashRunning(light_));
  FieldLight_Update(light_, At(12, 0));  // begins, first step
  FieldLight_Update(light_, At(12, 0));  // reaches the colour
  EXPECT_EQ(light_->inUse.colors[2], 0x03E0);
  EXPECT_EQ(light_->inUse.fogColor, 0x03E0);
  FieldLight_Update(light_, At(12, 0));  // no way back: state 3
  EXPECT_TRUE(FieldLight_IsFlashRunning(light_));
  FieldLight_Update(light_, At(12, 0));
  EXPECT_FALSE(FieldLight_IsFlashRunning(light_));
  EXPECT_EQ(light_->state, 1);
  FieldLight_Update(light_, At(12, 0));
  EXPECT_EQ(light_->state, 0);
  EXPECT_EQ(light_->inUse.colors[2], 0x03E0);  // still the flash colour
}

TEST_F(FieldLightTest, FlushWritesLightsMaterialsFogAndClear) {
  Create(At(9, 0), {Set(1, 100, false), Set(4, 200, false)});
  FieldLight_Flush(light_, FALSE);
  EXPECT_EQ(lights_.lights[0].color, 0);  // switched off
  EXPECT_EQ(lights_.lights[0].direction.y, 0);
  EXPECT_EQ(lights_.lights[1].color, 101);
  EXPECT_EQ(lights_.lights[1].direction.y, -4096);
  EXPECT_EQ(fog_->color, 114);
  EXPECT_EQ(GXi_Reg32(G3X_REG_CLEAR_COLOR) & 0x7FFF, 115u);
  EXPECT_FALSE(light_->changed);
  lights_.lights[1].color = 0;
  FieldLight_Flush(light_, FALSE);  // nothing changed
  EXPECT_EQ(lights_.lights[1].color, 0);
  FieldLight_Flush(light_, TRUE);
  EXPECT_EQ(lights_.lights[1].color, 101);
}

} // namespace
