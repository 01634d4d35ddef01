// The renderer set and its OAM managers: the main screen's kept objects,
// sprites culled by one surface and drawn by the other, the visibility box
// of a cell, and the hardware OAM left hidden.
#include <vector>

#include "g2d/g2d_oam.h"
#include "gx/gx_hw.h"

#include "sprite_fixture.h"
#include "e/g2d_renderer.h"

using namespace QZ_NS;

namespace e_g2d_renderer_test {

// Reads the halfword at index i, low byte first. An object takes four halfwords, so object n
// starts at index 4 * n.
u16 Word(const u8 *oam, u32 i) { return (u16)(oam[2 * i] | oam[2 * i + 1] << 8); }

class Renderer : public etest::SpriteResources {
 protected:
  void SetUp() override {
    SpriteResources::SetUp();
    QVS_G2dInitOamManagerModule();
  }
  void TearDown() override {
    // A case may have freed its pair already, or failed before doing so; only a remaining pair is
    // freed, and before the base fixture is taken down.
    if (OamManager_Get()) OamManager_Free();
    SpriteResources::TearDown();
  }
};

TEST_F(Renderer, TheMainScreenKeepsItsFirstObjectsAndAffineIndex) {
  OamManager_Create(0, 128, 0, 32, 0, 128, 0, 32, kHeap);
  OamManagers *pair = OamManager_Get();
  ASSERT_NE(pair, nullptr);
  // Asked for objects 0 to 127, the main screen gets 4 to 127 and loses affine index 0 as well.
  // One affine set is spread over the attributes of four objects, so the two limits belong
  // together. The sub screen keeps its full range.
  EXPECT_EQ(pair->mainOam.managedAttrArea.fromIdx, 4);
  EXPECT_EQ(pair->mainOam.managedAttrArea.toIdx, 127);
  EXPECT_EQ(pair->mainOam.managedAffineArea.fromIdx, 1);
  EXPECT_EQ(pair->mainOam.managedAffineArea.toIdx, 31);
  EXPECT_EQ(QVS_G2dGetOamManagerOamCapacity(&pair->subOam), 128);
  EXPECT_EQ(QVS_G2dGetOamManagerAffineCapacity(&pair->subOam), 32);
  OamManager_Create(0, 128, 0, 32, 0, 128, 0, 32, kHeap);
  EXPECT_EQ(etest::gAsserts, 1u) << "a second pair";
  EXPECT_EQ(OamManager_Get(), pair);
  OamManager_Free();
  // The manager module is initialised again before a new pair is made.
  QVS_G2dInitOamManagerModule();
  OamManager_Create(10, 20, 2, 5, 0, 8, 0, 2, kHeap);
  // A range that begins above the kept objects isn't moved or shortened.
  EXPECT_EQ(OamManager_Get()->mainOam.managedAttrArea.fromIdx, 10) << "used as given";
  EXPECT_EQ(QVS_G2dGetOamManagerOamCapacity(&OamManager_Get()->mainOam), 20);
  EXPECT_EQ(OamManager_Get()->mainOam.managedAffineArea.fromIdx, 2);
}

TEST_F(Renderer, ACellIsSeenWhereItsBoxMeetsTheView) {
  G2dRenderSurface view;
  QVS_G2dInitRenderSurface(&view);
  const G2dViewRect rect = {{0, 0}, {255 << 12, 192 << 12}};
  QJX_SetG2dRendererSurface(&view, &rect);
  u16 noObjects[1] = {};
  // With no objects in the cell, the result rests on the box alone, which reaches 12 pixels each
  // way.
  const G2dCellData radius3 = {0, 3, noObjects};  // a 24 x 24 box about its origin
  struct Case {
    s32 x, y;
    bool seen;
  };
  // Boxes that only touch the view are not seen. At x = -11 the right edge is at 1, at -12 it is
  // at 0; at x = 266 the left edge is at 254, at 267 it is at 255, the view's limit.
  for (const Case &c : {Case{-11, 50, true}, Case{-12, 50, false}, Case{266, 50, true}, Case{267, 50, false},
                        Case{100, 203, true}, Case{100, 204, false}, Case{100, -12, false}}) {
    // An identity matrix with the position as its translation, in fixed point with 12 fraction
    // bits, where 4096 is 1.
    const G2dMtx32 m = {{{4096, 0}, {0, 4096}, {c.x << 12, c.y << 12}}};
    EXPECT_EQ(G2dRenderer_IsCellVisible(&radius3, &m, &view), c.seen) << c.x << ", " << c.y;
  }
}

TEST_F(Renderer, ASpriteBelowTheMainViewIsDrawnOnTheSubScreenOnly) {
  CopyDefaultAnim();
  SpriteResourceHeaderList *headers = KitHeaders();
  ASSERT_NE(headers, nullptr);
  EXPECT_EQ(G2dRenderer_Init(4, nullptr, kHeap), nullptr);
  G2dRendererSet set;
  EXPECT_EQ(G2dRenderer_Init(4, &set, kHeap), nullptr) << "no OAM pair";
  EXPECT_EQ(etest::gAsserts, 1u);
  // The OAM pair has to exist before the renderer is initialised; without it the call above
  // returned null.
  OamManager_Create(0, 128, 0, 32, 0, 128, 0, 32, kHeap);
  SpriteList *list = G2dRenderer_Init(4, &set, kHeap);
  ASSERT_NE(list, nullptr);
  const SpriteCreateTemplate low = {list, &headers->headers[0], {40 << 12, 250 << 12, 0}, 0, G2D_VRAM_TYPE_2DSUB,
                                    kHeap};
  ASSERT_NE(Sprite_Create(&low), nullptr);
  // Rendering fills the managers' buffers only. The hardware OAM changes at the next call, which
  // must come before the checks.
  SpriteList_RenderAndAnimateSprites(list);
  OamManager_ApplyAndResetBuffers();
  EXPECT_EQ(Word(s_HW_DB_OAM, 0) & 0xFF, 250 - 192) << "at y - 192 on the sub screen";
  EXPECT_EQ(Word(s_HW_DB_OAM, 1) & 0x1FF, 40);
  // Index 4 * 4 is the first halfword of object 4, the first one managed on this screen, and 192
  // is the line just below the visible ones.
  EXPECT_EQ(Word(s_HW_OAM, 4 * 4), 192) << "culled: the main screen's first managed object stays below the screen";
  SpriteList_Delete(list);
  SpriteResourceHeaderList_Destroy(headers);

  OamManager_Free();
  std::vector<u16> hidden;
  // Freeing the pair must overwrite both screens' OAM completely, so each halfword is compared,
  // the kept objects' included.
  for (u32 i = 0; i < GX_OAM_SIZE / 2; i++)
    if (Word(s_HW_OAM, i) != 0x02C0 || Word(s_HW_DB_OAM, i) != 0x02C0) hidden.push_back((u16)i);
  EXPECT_TRUE(hidden.empty()) << "words not hidden: " << hidden.size();
  EXPECT_EQ(OamManager_Get(), nullptr);
}

TEST_F(Renderer, ReservedCharactersFollowTheMappingAndTheMainBank) {
  GX_SetBankForOBJ(GX_VRAM_F);
  G2dRenderer_SetObjCharTransferReservedRegion(0, 0x10);
  G2dRenderer_SetObjCharTransferReservedRegion(0, 0x200010);
  EXPECT_EQ(etest::gAsserts, 0u);
  G2dRenderer_SetObjCharTransferReservedRegion(0, 0x20);
  EXPECT_EQ(etest::gAsserts, 1u) << "a mapping outside the three";
}

} // namespace e_g2d_renderer_test
