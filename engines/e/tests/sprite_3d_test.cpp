// Sprites drawn in 3D: an object's size and pivot from its texture's codes,
// its quad turned about the pivot and flipped, hidden objects skipped, and
// entries kept distinct whatever number their owner stores in them.
#include <vector>

#include "gfd/gfd_vram.h"

#include "e_test.h"
#include "g3_seen.h"
#include "e/sprite_3d.h"

using namespace QZ_NS;

namespace e_sprite_3d_test {

enum : u32 { kPush = 6, kPop = 7, kScale = 11, kTranslate = 12, kMult33 = 15, kTexCoord = 20, kTexImage = 29, kPlttBase = 30 };

class Sprites3D : public etest::HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    QVS_GfdInitFrmTexVramManager(1, TRUE);
    QVS_GfdInitFrmPlttVramManager(0x4000, TRUE);
    free_ = HeapExp_FndGetTotalFreeSize(0);
    const Sprite3DManagerTemplate t = {3, 2, 2, 0};
    m_ = sub_02015DDC(&t);
    ASSERT_NE(m_, nullptr);
    pixels_.assign(32 * 8, 0x11);
    chars_ = {2, 4, 3, 0, 0, (u32)pixels_.size(), pixels_.data()};  // 4 x 2 tiles
    colours_.assign(32, 0x1234);
    pltt_ = {3, 0, 64, colours_.data()};
    const Sprite3DTextureRequest tr = {m_, &chars_};
    tex_ = sub_02015EA0(&tr);
    const Sprite3DPaletteRequest pr = {m_, &pltt_, 2};
    pal_ = sub_02015F1C(&pr);
    ASSERT_NE(tex_, nullptr);
    ASSERT_NE(pal_, nullptr);
    etest::G3Messages().clear();
  }
  void TearDown() override {
    sub_02015EF4(m_);
    sub_02015F64(m_);
    sub_02015E20(m_);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(0), free_);
    HeapTest::TearDown();
  }
  Sprite3DObject *Make(s16 x, s16 y, s32 inUse = 0) {
    const Sprite3DTemplate t = {m_, tex_, pal_, x, y, 0, 31, inUse, 1};
    return sub_02015F8C(&t);
  }
  static std::vector<etest::G3Seen> Seen(u32 type) {
    std::vector<etest::G3Seen> out;
    for (const etest::G3Seen &s : etest::G3Messages())
      if (s.type == type) out.push_back(s);
    return out;
  }
  Sprite3DManager *m_ = nullptr;
  std::vector<u8> pixels_;
  std::vector<u16> colours_;
  G2dCharacterData chars_ = {};
  G2dPaletteData pltt_ = {};
  Sprite3DTexture *tex_ = nullptr;
  Sprite3DPalette *pal_ = nullptr;
  u32 free_ = 0;
};

TEST_F(Sprites3D, AnObjectTakesItsSizeAndPivotFromTheTextureCodes) {
  Sprite3DObject *o = Make(10, 20);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(sub_02015FE8(o), 32u | 16u << 16);
  EXPECT_EQ(o->originX, 16);
  EXPECT_EQ(o->originY, 8);
  EXPECT_EQ(o->texAddr, QVS_GfdGetTexKeyAddr(tex_->key));
  EXPECT_EQ(o->paletteBase, QVS_GfdGetPlttKeyAddr(pal_->key));
  EXPECT_EQ(o->visible, 1);
  EXPECT_EQ(sub_02015FCC(o), 10u | 20u << 16);
}

TEST_F(Sprites3D, TheQuadTurnsAboutItsPivotFlippedAndHiddenOnesAreSkipped) {
  Sprite3DObject *o = Make(10, 20);
  o->rotation = 16384;
  Sprite3D_SetFlip(o, 0, 1);
  Sprite3D_SetFlip(o, 1, 1);
  sub_02015E64(m_);
  const auto moves = Seen(kTranslate);
  ASSERT_GE(moves.size(), 2u);
  EXPECT_EQ((int)moves[0].words[0] >> 12, 26);  // x + pivot
  EXPECT_EQ((int)moves[0].words[1] >> 12, 28);
  EXPECT_EQ((int)moves[1].words[0] >> 12, -16);
  EXPECT_EQ((int)moves[1].words[1] >> 12, -8);
  const auto turn = Seen(kMult33);
  ASSERT_EQ(turn.size(), 1u);
  EXPECT_EQ((int)turn[0].words[0], 0);     // cos of a quarter turn
  EXPECT_EQ((int)turn[0].words[1], 4096);  // sin
  // Both flipped: the top left corner shows the texture's far corner, the
  // bottom left its top right, as the texture turned by half a turn.
  const auto uv = Seen(kTexCoord);
  ASSERT_EQ(uv.size(), 4u);
  EXPECT_EQ(uv[3].words[0], (u32)(16 * 16) << 16 | 32 * 16);
  EXPECT_EQ(uv[0].words[0], 32u * 16);
  EXPECT_EQ(Seen(kPlttBase)[0].words[0], (QVS_GfdGetPlttKeyAddr(pal_->key) + 32) >> 4);
  EXPECT_EQ(Seen(kTexImage)[0].words[0] >> 30, 1u);  // texture coordinates as given

  etest::G3Messages().clear();
  sub_02015FB0(o, 0);
  sub_02015E64(m_);
  EXPECT_EQ(Seen(kPush).size(), 1u);
  EXPECT_EQ(Seen(kPop).size(), 1u);
  EXPECT_TRUE(Seen(kTranslate).empty());
}

TEST_F(Sprites3D, ObjectsStayDistinctWhateverNumberTheirOwnerStores) {
  Sprite3DObject *a = Make(0, 0);
  sub_02015FF4(a, 0);  // the viewer's saved number may be 0
  Sprite3DObject *b = Make(1, 1);
  EXPECT_NE(a, b);
  EXPECT_EQ(sub_02015FF8(a), 0);
  Sprite3DObject *c = Make(2, 2, 7);
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
  EXPECT_EQ(sub_02015FF8(c), 7);
  EXPECT_EQ(Make(3, 3), nullptr);  // all three taken
}

} // namespace e_sprite_3d_test
