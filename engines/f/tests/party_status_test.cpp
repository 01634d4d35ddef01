// The party status app reached through the running field from the kit's
// watch save: icons flat for creatures that can't fight, item and mail
// marks, health bars read from the windows' pixels, a tapped creature's
// hop, and a tap beside the creatures reading the party again.
#include "f/party_status.h"

#include <vector>

#include "f/heap.h"
#include "f/party.h"
#include "f/voskel.h"
#include "f/voskel_icon.h"

#include "vosktch_field_fixture.h"

using namespace QZ_NS;

namespace f_party_status_test {

constexpr u32 kPartyStatusApp = 8;
constexpr u32 kFirst = 0, kEgg = 1, kFainted = 2, kPoisoned = 3, kMail = 4;
constexpr u16 kRedrawEffect = 1641;
constexpr u16 kBesideX = 120, kBesideY = 160;

class PartyStatusInField : public ftest::VosktchSystemInField {
 protected:
  void SetUp() override {
    VosktchSystemInField::SetUp();
    UseKitFile(PathOf(VOSK_ICON_ARCHIVE).c_str());
    GiveAndSwitchTo(kPartyStatusApp);
    app_ = (VosktchPartyStatus *)system_->appData;
    ASSERT_NE(app_, nullptr) << "the app's overlay registered it";
    f_calculator_test::gCries.clear();
    f_storage_box_test::gEffects.clear();
  }
  PartyStatusGraphics *G() const { return app_->graphics; }
  // Pixels of colour 15 in the first row of a slot's bar window (4 bits a
  // pixel, 8 x 8 tiles side by side).
  u32 BarPixels(u32 slot) const {
    const Window &w = G()->bars[slot];
    if (!w.pixels) return 0;
    const u8 *p = (const u8 *)w.pixels;
    u32 n = 0;
    for (u32 x = 0; x < 64; x++) n += ((p[x / 8 * 32 + x % 8 / 2] >> (x % 2 * 4)) & 15) == 15;
    return n;
  }
  FX_fx32 IconY(u32 slot) const {
    FX_fx32 x = 0, y = 0;
    VosktchAnimation_GetSpritePosition(G()->sprites[slot], &x, &y);
    return y;
  }
  // Taps a slot's creature for one frame and lifts; then the frames at
  // which the icon moved and where to, over `frames` frames.
  std::vector<std::pair<u32, s32>> TapAndWatch(u32 slot, u32 frames) {
    const u16 x = fkit::kKitPartyStatusPlaces[slot][0], y = fkit::kKitPartyStatusPlaces[slot][1];
    const FX_fx32 rest = (FX_fx32)(y << 12);
    FX_fx32 last = IconY(slot);
    std::vector<std::pair<u32, s32>> moves;
    Touch(x, y);
    for (u32 f = 0; f < frames; f++) {
      QZ_NS::MainLoopPass();
      if (f == 0) Lift();
      const FX_fx32 now = IconY(slot);
      if (now != last) moves.push_back({f, (now - rest) >> 12});
      last = now;
    }
    return moves;
  }
  VosktchPartyStatus *app_ = nullptr;
};

TEST_F(PartyStatusInField, ShowsEachCreatureWithItsMarkAndItsLook) {
  ASSERT_EQ(app_->info.count, fkit::kKitWatchSavedParty);
  EXPECT_TRUE(app_->info.vren[kPoisoned].hasStatus);
  for (u32 slot = 0; slot < PARTY_STATUS_SLOTS; slot++) {
    SCOPED_TRACE(slot);
    ASSERT_EQ(G()->sprites[slot] != nullptr, slot < fkit::kKitWatchSavedParty) << "an icon for each creature";
    VosktchAnimatedSprite *mark = G()->sprites[PARTY_STATUS_SLOTS + slot];
    ASSERT_EQ(mark != nullptr, slot == kPoisoned || slot == kMail) << "a mark only for a held item";
    if (mark) {
      EXPECT_EQ(mark->cellAnimation.animCtrl.pAnimSequence,
                QVS_G2dGetAnimSequenceByIdx(G()->itemData.animBank, slot == kMail ? 1 : 0))
          << "mail has its own mark";
    }
    if (slot >= fkit::kKitWatchSavedParty) continue;
    // The kit's egg has no health either.
    const bool flat = slot == kFainted || slot == kPoisoned || slot == kEgg;
    EXPECT_EQ(G()->sprites[slot]->paletteOffset == 1, flat) << "no health or a status: a silhouette";
    EXPECT_EQ(G()->sprites[slot]->charOffset, 8 + 16 * slot);
  }
  // A full bar, and a fainted one empty; the border around the first bar.
  EXPECT_EQ(BarPixels(kFirst), 64u);
  EXPECT_EQ(BarPixels(kFainted), 0u);
  const u16 *map = (const u16 *)Bg_GetTilemapBuffer(G()->bgConfig, PARTY_STATUS_LAYER);
  ASSERT_NE(map, nullptr);
  const u32 bx = (u32)fkit::kKitPartyStatusBars[0][0], by = (u32)fkit::kKitPartyStatusBars[0][1];
  EXPECT_EQ(map[(by - 1) * 32 + bx - 1], 1);
  EXPECT_EQ(map[(by - 1) * 32 + bx + 8], 1 | 0x400);
  EXPECT_EQ(map[(by + 1) * 32 + bx - 1], 1 | 0x800);
  EXPECT_EQ(map[(by + 1) * 32 + bx + 8], 1 | 0xC00);
  EXPECT_EQ(map[(by - 1) * 32 + bx + 3], 2);
  EXPECT_EQ(map[(by + 1) * 32 + bx + 3], 2 | 0x800);
  EXPECT_EQ(map[by * 32 + bx - 1], 6);
  EXPECT_EQ(map[by * 32 + bx + 8], 6 | 0x400);
  EXPECT_EQ(map[by * 32 + bx], G()->layerTiles) << "the bar's window tiles follow the layer's";
  EXPECT_EQ(map[0], 5);
}

TEST_F(PartyStatusInField, ATapBesideTheCreaturesRedrawsTheBarsFromTheParty) {
  struct Case {
    u32 hp, max, pixels;
  };
  for (Case c : {Case{30, 30, 64}, Case{1, 999, 2}, Case{998, 999, 62}, Case{15, 30, 32}, Case{0, 30, 0},
                 Case{40, 30, 62}}) {
    SCOPED_TRACE(testing::Message() << c.hp << "/" << c.max);
    Voskel_SetValue(Creature(kFirst), VOSKEL_VALUE_MAX_HP, &c.max);
    Voskel_SetValue(Creature(kFirst), VOSKEL_VALUE_CURRENT_HP, &c.hp);
    f_storage_box_test::gEffects.clear();
    Press(kBesideX, kBesideY);
    Frames(1);
    EXPECT_EQ(BarPixels(kFirst), c.pixels);
    EXPECT_EQ(f_storage_box_test::gEffects, std::vector<u16>{kRedrawEffect});
  }
  // Mended: no longer flat; and a fainted first creature no longer hops.
  u32 none = 0;
  Voskel_SetValue(Creature(kPoisoned), VOSKEL_VALUE_STATUS, &none);
  Voskel_SetValue(Creature(kFirst), VOSKEL_VALUE_CURRENT_HP, &none);
  Press(kBesideX, kBesideY);
  EXPECT_NE(G()->sprites[kPoisoned]->paletteOffset, 1);
  EXPECT_EQ(G()->sprites[kFirst]->paletteOffset, 1);
  f_calculator_test::gCries.clear();
  EXPECT_TRUE(TapAndWatch(kFirst, 10).empty());
  EXPECT_TRUE(f_calculator_test::gCries.empty());
}

TEST_F(PartyStatusInField, ATappedCreatureCriesAndHopsAtItsPace) {
  struct Case {
    u32 slot;
    u32 period, limit;
  };
  // Healthy: every second frame, eight moves; poisoned: every third, four.
  for (Case c : {Case{kFirst, 1, 8}, Case{kPoisoned, 2, 4}, Case{kMail, 1, 8}}) {
    SCOPED_TRACE(c.slot);
    f_calculator_test::gCries.clear();
    const auto moves = TapAndWatch(c.slot, 40);
    ASSERT_EQ(moves.size(), c.limit + 1) << "the moves and the way back";
    for (u32 i = 0; i < c.limit; i++) {
      EXPECT_EQ(moves[i].second, i % 2 ? -2 : 2) << i;
      if (i) {
        EXPECT_EQ(moves[i].first - moves[i - 1].first, c.period + 1) << i;
      }
    }
    EXPECT_EQ(moves.back().second, 0) << "back at rest";
    EXPECT_EQ(f_calculator_test::gCries, std::vector<u16>{app_->info.vren[c.slot].species});
  }
  // A held stylus keeps it hopping past the limit.
  Touch(fkit::kKitPartyStatusPlaces[kFirst][0], fkit::kKitPartyStatusPlaces[kFirst][1]);
  Frames(40);
  EXPECT_EQ(G()->hop.state, PARTY_STATUS_HOP_HOPPING);
  Lift();
  Frames(4);
  EXPECT_EQ(G()->hop.state, PARTY_STATUS_HOP_IDLE);
  EXPECT_EQ(IconY(kFirst), (FX_fx32)(fkit::kKitPartyStatusPlaces[kFirst][1] << 12));
  // The fainted one and the egg: no cry, no hop, no redraw.
  for (u32 slot : {kFainted, kEgg}) {
    SCOPED_TRACE(slot);
    f_calculator_test::gCries.clear();
    f_storage_box_test::gEffects.clear();
    EXPECT_TRUE(TapAndWatch(slot, 10).empty());
    EXPECT_TRUE(f_calculator_test::gCries.empty());
    EXPECT_TRUE(f_storage_box_test::gEffects.empty());
  }
}

TEST_F(PartyStatusInField, LeavingTheAppGivesBackWhatItTook) {
  // The same next app after each visit: heap 8 as full as before.
  const auto leave = [&] {
    PressLower();
    ASSERT_LT(RunUntilState(VOSKTCH_STATE_APP_CHANGE), 60u);
    ASSERT_LT(RunUntilState(VOSKTCH_STATE_UPDATE_APP), 60u);
    ASSERT_NE(system_->appID, (s32)kPartyStatusApp);
  };
  leave();
  const s32 next = system_->appID;
  const u32 free = HeapExp_FndGetTotalFreeSize(VOSKTCH_APP_HEAP);
  SwitchTo(kPartyStatusApp);
  app_ = (VosktchPartyStatus *)system_->appData;
  ASSERT_NE(app_, nullptr);
  Press(fkit::kKitPartyStatusPlaces[kFirst][0], fkit::kKitPartyStatusPlaces[kFirst][1]);
  Press(kBesideX, kBesideY);
  Frames(2);
  leave();
  ASSERT_EQ(system_->appID, next);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(VOSKTCH_APP_HEAP), free);
}

}  // namespace f_party_status_test
