// The film studio's poster board through the real field: the zone's
// gimmick loads the board at map load and writes the posters of the
// studio's last four series into its frames, and the end frees it with the
// slot, so the zone loads again.
#include <cstring>
#include <string>

#include "gym_zone_fixture.h"

#include "g3d/g3d_res.h"
#include "gx/gx_tex.h"
#include "gx/gx_vram.h"
#include "host/asset.h"

#include "m2/g3d_object.h"
#include "m2/zuridovu_poster.h"
#include "m2/zuridovu_save.h"

namespace zuridovu_poster_test {

using namespace QZ_NS;

constexpr u32 kPosterZoneId = 604;
constexpr u8 kBoardTexel = 0x5A, kBoardColour = 0x33;  // the board model's own images

class Poster : public m2test::GymZone {
 protected:
  void SetUp() override {
    GymZone::SetUp();
    for (const char *a : {"a/2/9/3", "a/2/9/4"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
  }
  void SetRing(std::initializer_list<u8> entries) {
    ZuridovuSave *save = ZuridovuSave_Get(GSYS_GetGameData(&sys_));
    u32 i = 0;
    for (u8 e : entries) save->lastSeries[i++] = e;
  }
  static const G3dTextureBlock *PosterBoard(Field *f) {
    QJL_G3DActor *a = FieldExpObj_GetActor(Field_GetExpObjSystem(f), 0, 0);
    return QJL_G3DResGetTexData(QJL_G3DMdlGetTexResource(QJL_G3DActorGetMdl(a)));
  }
  static u8 *TexMem(u32 at) { return sTexStartAddrTable[GX_GetBankForTex() & 0xF].start + at; }
  static u8 *PlttMem(u32 at) { return sTexPlttStartAddrTable[(GX_GetBankForTexPltt() >> 4) & 7] + at; }
  static const u8 *FrameTex(Field *f, u32 i) { return TexMem((PosterBoard(f)->texKey & 0xFFFF) * 8 + 2048 * i); }
  static const u8 *FramePltt(Field *f, u32 i) { return PlttMem((PosterBoard(f)->plttKey & 0xFFFF) * 8 + 32 * i); }
  // Texel row y, byte x of series s's poster comes from its character
  // (y / 8, x / 4), row y % 8, byte x % 4; the kit's byte i is 7i + 13s.
  static u32 WrongTexels(const u8 *texels, u32 s) {
    u32 wrong = 0;
    for (u32 y = 0; y < 64; y++)
      for (u32 x = 0; x < 32; x++) {
        const u32 i = ((y / 8) * 8 + x / 4) * 32 + (y % 8) * 4 + x % 4;
        wrong += texels[32 * y + x] != (u8)(7 * i + 13 * s);
      }
    return wrong;
  }
  static u32 WrongColours(const u8 *palette, u32 s) {
    u32 wrong = 0;
    for (u32 n = 0; n < 16; n++) wrong += (palette[2 * n] | palette[2 * n + 1] << 8) != (int)(0x100 * s + n);
    return wrong;
  }
  static u32 Unlike(const u8 *p, u32 size, u8 v) {
    u32 n = 0;
    for (u32 i = 0; i < size; i++) n += p[i] != v;
    return n;
  }
};

TEST_F(Poster, TheBoardIsPlacedShownAtMapLoadAndFreedWithItsSlot) {
  for (int visit = 0; visit < 2; visit++) {
    Field *f = EnterZone(kPosterZoneId);
    auto *w = (ZuridovuPosterWork *)Field_GetGimmickWorkBlock(f, 1);
    ASSERT_NE(w, nullptr) << "visit " << visit;
    EXPECT_EQ(w->set, Set(f));
    EXPECT_EQ(w->field, f);
    const QJL_G3DObjStatus *board = FieldExpObj_GetActorMatrixPtr(Set(f), 0, 0);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->trans.x, 0);
    EXPECT_EQ(board->trans.z, 0);
    EXPECT_FALSE(FieldExpObj_IsActorHidden(Set(f), 0, 0));
    EXPECT_TRUE(Set(f)->slots[0].actors[0].culling);
    Frames(2);
    Leave(f);
  }
}

// Ring entries are series + 1: frame i shows the poster of entry i, an
// empty entry keeps the model's own image and palette.
TEST_F(Poster, EachFrameShowsItsRingEntrysSeriesAndAnEmptyEntryKeepsTheModelsImage) {
  SetRing({1, 0, 3, 5});
  Field *f = EnterZone(kPosterZoneId);
  ASSERT_NE(PosterBoard(f), nullptr);
  const int series[4] = {0, -1, 2, 4};
  for (u32 i = 0; i < 4; i++) {
    if (series[i] < 0) {
      EXPECT_EQ(Unlike(FrameTex(f, i), 2048, kBoardTexel), 0u) << "frame " << i;
      EXPECT_EQ(Unlike(FramePltt(f, i), 32, kBoardColour), 0u) << "frame " << i;
    } else {
      EXPECT_EQ(WrongTexels(FrameTex(f, i), (u32)series[i]), 0u) << "frame " << i;
      EXPECT_EQ(WrongColours(FramePltt(f, i), (u32)series[i]), 0u) << "frame " << i;
    }
  }
  Leave(f);
}

// A frame name the model lacks would place the poster at the start of
// texture memory; a series the archive lacks draws nothing. Each says so.
TEST_F(Poster, AMissingFrameOrPosterLeavesMemoryAloneWithOneLine) {
  u32 size = 0;
  auto *names = (char *)PORT_AssetTestFind("KXCO", "zuridovu_poster_sPosterTexNames", &size);
  ASSERT_EQ(size, 64u);
  std::strncpy(names, "no_such_poster", 16);
  SetRing({2, 9, 0, 0});
  testing::internal::CaptureStderr();
  Field *f = EnterZone(kPosterZoneId);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("no_such_poster"), std::string::npos) << err;
  EXPECT_NE(err.find("series 8"), std::string::npos) << err;
  EXPECT_GT(WrongTexels(TexMem(0), 1), 1000u) << "series 1 went to the start of texture memory";
  EXPECT_EQ(Unlike(FrameTex(f, 0), 2048, kBoardTexel), 0u);
  EXPECT_EQ(WrongColours(FramePltt(f, 0), 1), 0u) << "the palette still goes";
  EXPECT_EQ(Unlike(FrameTex(f, 1), 2048, kBoardTexel), 0u);
  EXPECT_EQ(Unlike(FramePltt(f, 1), 32, kBoardColour), 0u);
  Leave(f);
  std::strncpy(names, "poster0", 16);
}

}  // namespace zuridovu_poster_test
