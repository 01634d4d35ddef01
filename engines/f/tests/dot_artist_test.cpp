// The dot artist reached through the running field from the kit's watch
// save: the default picture until one is stored, taps and strokes that
// step the dots, and the picture packed into the save on quitting and on
// a field save, never by an app that is gone.
#include "f/dot_artist.h"

#include <cstring>
#include <vector>

#include "f/vosktch_save.h"

#include "vosktch_field_fixture.h"

using namespace QZ_NS;

namespace f_dot_artist_test {

constexpr u32 kDotArtistApp = 15, kEmptyApp = 3;

class DotArtistInField : public ftest::VosktchSystemInField {
 protected:
  void SetUp() override {
    VosktchSystemInField::SetUp();
    GiveAndSwitchTo(kDotArtistApp);
    Attach();
  }
  void Attach() {
    app_ = (VosktchDotArtist *)system_->appData;
    ASSERT_NE(app_, nullptr) << "the app's overlay registered it";
  }
  u8 DotAt(u32 column, u32 row) const { return app_->canvas[row][column]; }
  static u16 X(u32 column) { return (u16)(16 + 8 * column + 3); }
  static u16 Y(u32 row) { return (u16)(16 + 8 * row + 3); }
  u16 TileAt(u32 column, u32 row) const {
    return ((const u16 *)Bg_GetTilemapBuffer(VosktchGraphics_GetBgConfig(), DOT_ARTIST_LAYER))[(2 + row) * 32 + 2 + column];
  }
  void Leave() {
    PressLower();
    ASSERT_LT(RunUntilState(VOSKTCH_STATE_APP_CHANGE), 60u);
    ASSERT_LT(RunUntilState(VOSKTCH_STATE_UPDATE_APP), 60u);
  }
  // The save's picture, dot by dot.
  std::vector<u8> Stored() const {
    u8 packed[VOSKTCH_DOT_ART_BYTES];
    Vosktch_CopyDotArtData(watch_, packed);
    std::vector<u8> dots(DOT_ARTIST_DOTS);
    for (u32 i = 0; i < DOT_ARTIST_DOTS; i++) dots[i] = (u8)(((packed[i / 4] >> (i % 4 * 2)) & 3) + 1);
    return dots;
  }
  std::vector<u8> Canvas() const { return std::vector<u8>(&app_->canvas[0][0], &app_->canvas[0][0] + DOT_ARTIST_DOTS); }
  VosktchDotArtist *app_ = nullptr;
};

TEST_F(DotArtistInField, TheDefaultPictureShowsUntilOneIsStored) {
  EXPECT_FALSE(Vosktch_DotArtModified(watch_));
  for (u32 i = 0; i < DOT_ARTIST_DOTS; i++) ASSERT_EQ(Canvas()[i], fkit::KitDotArtDefault(i)) << i;
  EXPECT_EQ(TileAt(0, 0), fkit::kKitDotArtistTiles[fkit::KitDotArtDefault(0) - 1]);
  EXPECT_EQ(TileAt(23, 19), fkit::kKitDotArtistTiles[fkit::KitDotArtDefault(19 * 24 + 23) - 1]);
  // Quitting stores it, unchanged as it is; it comes back from the save.
  Leave();
  EXPECT_TRUE(Vosktch_DotArtModified(watch_));
  const std::vector<u8> stored = Stored();
  for (u32 i = 0; i < DOT_ARTIST_DOTS; i++) ASSERT_EQ(stored[i], fkit::KitDotArtDefault(i)) << i;
}

TEST_F(DotArtistInField, TapsAndStrokesStepTheDotsTheyEnter) {
  const u8 first = DotAt(0, 0), second = DotAt(1, 0);
  // Held on one dot: once.
  Touch(X(0), Y(0));
  Frames(5);
  Lift();
  Frames(1);
  EXPECT_EQ(DotAt(0, 0), first % 4 + 1);
  EXPECT_EQ(TileAt(0, 0), fkit::kKitDotArtistTiles[DotAt(0, 0) - 1]);
  // Three more taps: back where it started.
  for (u32 i = 0; i < 3; i++) Press(X(0), Y(0));
  EXPECT_EQ(DotAt(0, 0), first);
  // A stroke 0 -> 1 -> 0: each entry steps, the re-entered one included.
  Touch(X(0), Y(0));
  Frames(2);
  Touch(X(1), Y(0));
  Frames(2);
  Touch(X(0), Y(0));
  Frames(2);
  Lift();
  Frames(1);
  EXPECT_EQ(DotAt(0, 0), (first + 1) % 4 + 1);
  EXPECT_EQ(DotAt(1, 0), second % 4 + 1);
  // Left of and above the canvas: nothing.
  const std::vector<u8> before = Canvas();
  Press(10, Y(3));
  Press(X(3), 10);
  EXPECT_EQ(Canvas(), before);
}

TEST_F(DotArtistInField, AFieldSaveStoresThePictureAndAnAppThatIsGoneStoresNothing) {
  Press(X(5), Y(5));
  FieldSystem_SendVosktchEvent(QZ_NS::sFieldSystem, VOSKTCH_EVENT_SAVE, 0);
  Frames(1);
  ASSERT_TRUE(Vosktch_DotArtModified(watch_));
  EXPECT_EQ(Stored(), Canvas());

  // Switched to an app whose overlay registers nothing; a save then must
  // not reach the freed dot artist.
  SwitchTo(kEmptyApp);  // registered in the saved game
  EXPECT_EQ(system_->appData, nullptr);
  u8 blank[VOSKTCH_DOT_ART_BYTES];
  std::memset(blank, 0xFF, sizeof blank);
  Vosktch_ModifyDotArtData(watch_, blank);
  FieldSystem_SendVosktchEvent(QZ_NS::sFieldSystem, VOSKTCH_EVENT_SAVE, 0);
  Frames(1);
  u8 now[VOSKTCH_DOT_ART_BYTES];
  Vosktch_CopyDotArtData(watch_, now);
  EXPECT_EQ(std::memcmp(now, blank, sizeof now), 0);
  // Back to the dot artist: the stored picture.
  SwitchTo(kDotArtistApp);
  Attach();
  for (u32 i = 0; i < DOT_ARTIST_DOTS; i++) ASSERT_EQ(Canvas()[i], 4) << i;
}

}  // namespace f_dot_artist_test
