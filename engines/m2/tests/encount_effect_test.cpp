// The phenomenon markers on the kit's field: an object only where its
// marker kind is loaded and off the rails, centred on its tile; the
// ambient sound at the top of each loop, by the distance to the spot; a
// paused marker silent and still, a hidden one still looping.
#include <cstring>
#include <utility>
#include <vector>

#include "kit_field_fixture.h"

#include "m2/encount.h"
#include "m2/encount_effect.h"
#include "m2/field_effects.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/player_save.h"
#include "m2/services.h"
#include "m2/snd.h"

using namespace QZ_NS;

extern "C" BOOL __real__ZN3kav15QJL_SndSEPlayExEti(u16 seq, s32 volume);

namespace encount_effect_test {
// The sounds played with a volume, as (sequence, volume).
std::vector<std::pair<u16, s32>> gPlayed;
} // namespace encount_effect_test

extern "C" BOOL __wrap__ZN3kav15QJL_SndSEPlayExEti(u16 seq, s32 volume) {
  encount_effect_test::gPlayed.push_back({seq, volume});
  return __real__ZN3kav15QJL_SndSEPlayExEti(seq, volume);
}

namespace encount_effect_test {

constexpr u16 kSound = 1350;

class EncountEffectTest : public m2test::KitFieldTest {
 protected:
  void SetUp() override {
    KitFieldTest::SetUp();
    Open(0, 4, 4);
    gPlayed.clear();
    effects_ = Field_GetFieldEffects(field_);
    enc_ = Field_GetEncountSystem(field_);
    ASSERT_NE(effects_, nullptr);
    ASSERT_NE(enc_, nullptr);
    for (u32 k = 0; k < ENCOUNT_MARKER_KINDS; k++) {
      const u32 id = ENCOUNT_EFFECT_KIND_FIRST + k;
      FieldEffects_Load(effects_, &id, 1);
      ASSERT_TRUE(FieldEffects_IsLoaded(effects_, id)) << id;
    }
  }
  // A spot at (x, z) in the encounter state, as the phenomena write it.
  void PutSpot(u16 x, u16 z) {
    u8 *spot = GameData_GetEncountState(GSYS_GetGameData(&sys_))->spot;
    std::memset(spot, 0, 16);
    std::memcpy(spot + 2, &x, 2);
    std::memcpy(spot + 6, &z, 2);
    spot[13] = 1;
  }
  // How often the marker's sound started in `frames` frames, and its last
  // volume.
  u32 Sounds(u32 frames, s32 *volume = nullptr) {
    gPlayed.clear();
    for (u32 i = 0; i < frames; i++) Frame(0);
    for (const auto &p : gPlayed) {
      EXPECT_EQ(p.first, kSound);
      if (volume) *volume = p.second;
    }
    return (u32)gPlayed.size();
  }
  FieldEffects *effects_ = nullptr;
  EncSys *enc_ = nullptr;
};

TEST_F(EncountEffectTest, StartsCentredOnItsTileOnlyWhereItsKindIsLoaded) {
  for (u32 tile = 0; tile < ENCOUNT_TILE_KINDS; tile++) {
    FldEffTask *t = EncountTask_Start(enc_, effects_, 6, 9, 0x3000, tile);
    ASSERT_NE(t, nullptr) << tile;
    EXPECT_EQ(FieldEffects_GetObjectMode(t), 1u);
    VEC_Vec pos;
    FieldEffects_GetObjectPos(t, &pos);
    EXPECT_EQ(pos.x, 6 * 0x10000 + 0x8000) << tile;
    EXPECT_EQ(pos.y, 0x3000) << tile;
    EXPECT_EQ(pos.z, 9 * 0x10000 + 0x8000) << tile;
    FieldEffects_DeleteObject(t);
  }
  // Tile kind 4 is the dust cloud's; without its kind nothing shows.
  FieldEffects_FreeEffect(effects_, ENCOUNT_EFFECT_KIND_FIRST + 2);
  EXPECT_EQ(EncountTask_Start(enc_, effects_, 6, 9, 0, 4), nullptr);
  EXPECT_EQ(EncountTask_Start(enc_, effects_, 6, 9, 0, ENCOUNT_TILE_KINDS), nullptr);
  PlayerState_SetIsRail(GameData_GetPlayerState(GSYS_GetGameData(&sys_)), TRUE);
  EXPECT_EQ(EncountTask_Start(enc_, effects_, 6, 9, 0, 0), nullptr);
  // A null object is ignored.
  EncountTask_SetPaused(nullptr, TRUE);
  EncountTask_SetDrawHidden(nullptr, TRUE);
}

// The tables come from the ROM: a grass variant the kind does not hold, or
// more model-animation pairs than its four slots, shows no marker.
TEST_F(EncountEffectTest, AVariantOrKindPastTheSlotsShowsNoMarker) {
  ENCOUNT_EFFECT_INDICES[8] = 0;  // grass variant 8
  EXPECT_EQ(EncountTask_Start(enc_, effects_, 6, 9, 0, 8), nullptr);
  // The dust cloud's two loops on three models: six pairs.
  const u32 dust = ENCOUNT_EFFECT_KIND_FIRST + 2;
  ENCOUNT_EFFECT_SPECS[2].flags = 3;
  FieldEffects_FreeEffect(effects_, dust);
  FieldEffects_Load(effects_, &dust, 1);
  ASSERT_TRUE(FieldEffects_IsLoaded(effects_, dust));
  EXPECT_EQ(EncountTask_Start(enc_, effects_, 6, 9, 0, 4), nullptr);
  // Two models of two loops fit.
  ENCOUNT_EFFECT_SPECS[2].flags = 2;
  FieldEffects_FreeEffect(effects_, dust);
  FieldEffects_Load(effects_, &dust, 1);
  EXPECT_NE(EncountTask_Start(enc_, effects_, 6, 9, 0, 4), nullptr);
}

TEST_F(EncountEffectTest, SoundFallsWithTheDistanceToTheSpot) {
  FldEffTask *t = EncountTask_Start(enc_, effects_, 4, 4, 0, 0);
  ASSERT_NE(t, nullptr);
  const struct {
    u16 distance;
    s32 volume;
  } cases[] = {{0, 127}, {4, 127}, {5, 90}, {9, 90}, {10, 60}, {14, 60}, {15, 40}, {40, 40}};
  for (const auto &c : cases) {
    PutSpot(4, (u16)(4 + c.distance));
    s32 volume = -1;
    // The field runs its effects every other frame: the four-frame loop
    // tops once in eight.
    EXPECT_EQ(Sounds(8, &volume), 1u) << c.distance;
    EXPECT_EQ(volume, c.volume) << c.distance;
  }
  // The larger axis counts.
  PutSpot(9, 3);
  s32 volume = -1;
  EXPECT_EQ(Sounds(8, &volume), 1u);
  EXPECT_EQ(volume, 90);
  // Without a spot the marker is silent.
  std::memset(GameData_GetEncountState(GSYS_GetGameData(&sys_))->spot, 0, 16);
  EXPECT_EQ(Sounds(16), 0u);
}

TEST_F(EncountEffectTest, PausedIsSilentAndStillHiddenKeepsLooping) {
  PutSpot(4, 4);
  FldEffTask *t = EncountTask_Start(enc_, effects_, 4, 4, 0, 3);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(Sounds(16), 2u);
  EncountTask_SetPaused(t, TRUE);
  EXPECT_EQ(Sounds(16), 0u);
  EncountTask_SetPaused(t, FALSE);
  EncountTask_SetDrawHidden(t, TRUE);
  EXPECT_EQ(Sounds(16), 2u);
}

} // namespace encount_effect_test
