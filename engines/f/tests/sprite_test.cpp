// Sprite lists: the pool, the draw order by priority, the per-frame draw and
// tick, the renderer's overwrites, palettes and frame attributes.
#include "system_fixture.h"

#include <vector>

#include "gx/gx_hw.h"
#include "romfix/romfix.h"

#include "f/g3d_pipeline.h"
#include "f/heap.h"
#include "f/sprite.h"

using namespace QZ_NS;

namespace f_sprite_test {

struct Drawn {
  u16 attr0, attr1, attr2;
};
// Function-local static, so it outlives each fixture. SetUp empties it between tests and DrawnX
// before each update, which leaves just the objects of the latest update to read.
std::vector<Drawn> &Objects() {
  static std::vector<Drawn> seen;
  return seen;
}
// Stands in for the surface's OAM writer: it keeps the three attributes and reports success, so
// tests can read what would have been shown. The affine index and double-size arguments are
// dropped.
BOOL Record(const GXOamAttr *o, u16, BOOL) {
  Objects().push_back({o->attr0, o->attr1, o->attr2});
  return TRUE;
}
// Every matrix gets index 0. An affine object keeps its index in attr1 bits 9-13, which overlap
// the flip bits; index 8 would set 0x1000 and look like a horizontal flip in
// FlipAppliesOnlyWithoutAffine.
u16 NoAffine(const MTX_Mtx22 *) { return 0; }

class Sprites : public ftest::SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    Heaps();
    UseKitFile("data/sprite/default_anim.bin");
    Objects().clear();
    InitRenderer(&renderer_, -4096);
    // Fixed point, 4096 to a pixel. Sprites must lie inside this rectangle to reach Record,
    // because IsObjectInView culls the rest.
    const G2dViewRect view{{0, 0}, {255 * 4096, 192 * 4096}};
    InitRenderSurface(&surface_, &view, Record, NoAffine, IsObjectInView, G2D_SURFACETYPE_MAIN2D, &renderer_);
    // Four cells of one 8x8 object each, radius 8.
    std::vector<romfix::G2dCell> cells(4);
    // The third value is attr2, so cells 0 to 3 start at characters 0, 4, 8 and 12.
    for (u16 i = 0; i < 4; i++) cells[i] = {2, {{0, 0, (u16)(i * 4)}}};
    cellFile_ = romfix::G2dFile({romfix::G2dCebk(cells)});
    ASSERT_TRUE(QVS_G2dGetUnpackedCellBank(cellFile_.data(), &cellBank_));
    QVS_G2dInitImageProxy(&image_);
    QVS_G2dSetImageLocation(&image_, G2D_VRAM_TYPE_2DMAIN, 0);
    QVS_G2dInitImagePaletteProxy(&palette_);
    palette_.fmt = 3;
    // 64 bytes at 32 bytes a palette is palette 2, the base that OverwriteBits counts from.
    QVS_G2dSetImagePaletteLocation(&palette_, G2D_VRAM_TYPE_2DMAIN, 64);
    // Holds the addresses of fixture members, so a test can alter palette_, chars_ or res_ and the
    // next Add sees it. The null animation bank makes sprites fall back on the list's default, and
    // the null multi-cell bank makes them plain cell sprites.
    res_ = {&image_, &chars_, &palette_, cellBank_, nullptr, nullptr, nullptr, 0, 1};
    const SpriteListSetup setup{8, &renderer_, 0};
    list_ = SpriteList_New(&setup);
    ASSERT_NE(list_, nullptr);
  }
  void TearDown() override {
    SpriteList_Delete(list_);
    SystemTest::TearDown();
  }
  // y stays at 50 and x differs between sprites, so x alone identifies a sprite in the recorded
  // objects.
  Sprite *Add(int x, u32 priority, SpriteList *list = nullptr) {
    const SpriteSetup s{list ? list : list_, &res_, {x * 4096, 50 * 4096, 0}, priority, G2D_VRAM_TYPE_2DMAIN, 0};
    return SpriteList_Add(&s);
  }
  // The x of every object drawn by one update, in order.
  std::vector<int> DrawnX() {
    // Calling this is also one tick: SpriteList_Update advances animations as well as drawing, so
    // tests call it for its side effect too.
    Objects().clear();
    SpriteList_Update(list_);
    std::vector<int> xs;
    // x is the low nine bits of attr1; flip, affine and size bits sit above it. A negative x would
    // wrap, -8 reading as 504.
    for (const Drawn &d : Objects()) xs.push_back(d.attr1 & 0x1FF);
    return xs;
  }
  G2dRenderer renderer_{};
  G2dRenderSurface surface_{};
  romfix::Bytes cellFile_;
  G2dCellDataBank *cellBank_ = nullptr;
  G2dImageProxy image_{};
  G2dPaletteProxy palette_{};
  G2dCharacterData chars_{};
  SpriteResourcesHeader res_{};
  SpriteList *list_ = nullptr;
};

TEST_F(Sprites, APoolHandsOutTheLastFreedFirst) {
  // Room for two sprites, so the third Add must return null until one is deleted.
  const SpriteListSetup setup{2, &renderer_, 0};
  SpriteList *small = SpriteList_New(&setup);
  Sprite *a = Add(10, 0, small), *b = Add(20, 0, small);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(Add(30, 0, small), nullptr);
  Sprite_Delete(a);
  // Reading a deleted sprite works here because its slot stays in the pool until the list itself
  // is deleted; kind 0 marks it free.
  EXPECT_EQ(a->kind, 0u);
  EXPECT_EQ(Add(40, 0, small), a);
  EXPECT_EQ(SpriteList_Delete(small), TRUE);
  EXPECT_EQ(SpriteList_Delete(nullptr), FALSE);
}

TEST_F(Sprites, EqualPrioritiesKeepTheirOrderOfInsertion) {
  Sprite *first = Add(10, 5);
  Add(20, 3);
  Add(30, 5);
  Add(40, 3);
  // Lower priorities are drawn first: 20 and 40 at priority 3, then 10 and 30 at 5, each pair in
  // insertion order.
  EXPECT_EQ(DrawnX(), (std::vector<int>{20, 40, 10, 30}));
  Sprite_SetPriority(first, 5);
  EXPECT_EQ(DrawnX(), (std::vector<int>{20, 40, 30, 10})) << "an unchanged priority moves behind its equals";
  Sprite_SetPriority(first, 0);
  EXPECT_EQ(DrawnX(), (std::vector<int>{10, 20, 40, 30}));
  SpriteList_SetActive(list_, 0);
  EXPECT_TRUE(DrawnX().empty());
}

TEST_F(Sprites, AHiddenSpriteStillAnimates) {
  Sprite *s = Add(10, 0);
  EXPECT_EQ(s->animBank, list_->defaultAnimBank) << "resources without a bank take the list's";
  EXPECT_EQ(Sprite_GetAnimCount(s), 2u);
  Sprite_SetAnim(s, 1);
  Sprite_SetAnim(s, 2);  // past the bank: refused
  EXPECT_EQ(Sprite_GetActiveAnim(s), 1u);
  Sprite_SetDrawFlag(s, 0);
  Sprite_SetAnimateFlag(s, 1);
  Sprite_SetDrawFlag(s, 2);  // refused
  Sprite_SetAnimSpeed(s, 4096);
  // First of two updates at speed 4096, one frame unit each. Frame 0 lasts two, so this leaves it
  // at 0 and the next moves it to 1. The empty result also shows that the draw flag stayed 0 after
  // the refused 2.
  EXPECT_TRUE(DrawnX().empty());
  EXPECT_EQ(Sprite_GetAnimFrame(s), 0);
  EXPECT_TRUE(DrawnX().empty());
  EXPECT_EQ(Sprite_GetAnimFrame(s), 1) << "frames of two updates each";
  Sprite_RestartAnim(s);
  EXPECT_EQ(Sprite_GetAnimFrame(s), 0);
  EXPECT_TRUE(Sprite_IsAnimated(s));
}

TEST_F(Sprites, FlipAppliesOnlyWithoutAffine) {
  Sprite *s = Add(10, 0);
  Sprite_SetAffineOverwriteMode(s, 1);
  // Setting a flip resets the affine mode to 0, so the order of these two calls matters.
  Sprite_SetFlipMode(s, 1);
  EXPECT_EQ(s->affineMode, 0);
  DrawnX();
  ASSERT_EQ(Objects().size(), 1u);
  EXPECT_NE(Objects()[0].attr1 & 0x1000, 0) << "horizontal flip";
  EXPECT_EQ(Objects()[0].attr0 & 0x100, 0) << "no affine";
  // Affine goes back on while the flip is still set, the one order in which both are present and
  // affine has to win.
  Sprite_SetAffineOverwriteMode(s, 1);
  DrawnX();
  ASSERT_EQ(Objects().size(), 1u);
  EXPECT_NE(Objects()[0].attr0 & 0x100, 0) << "affine";
  EXPECT_EQ(Objects()[0].attr1 & 0x1000, 0) << "the flip bits are ignored";
}

TEST_F(Sprites, OverwriteBits) {
  Sprite *s = Add(10, 0);
  EXPECT_EQ(s->overwriteFlags, 0x11);
  EXPECT_EQ(Sprite_GetExplicitPaletteOffset(s), 2u) << "palette at 64 bytes, 32 bytes each";
  // Each flag is cleared twice, and set again later, to catch an implementation that toggles the
  // bit instead of clearing it.
  Sprite_SetMosaicFlag(s, 0);
  Sprite_SetMosaicFlag(s, 0);
  Sprite_SetExplicitOAMMode(s, 0);
  Sprite_SetExplicitOAMMode(s, 0);
  EXPECT_EQ(s->overwriteFlags & 0x0C, 0);
  Sprite_SetMosaicFlag(s, 1);
  Sprite_SetExplicitOAMMode(s, 1);
  EXPECT_EQ(s->overwriteFlags & 0x0C, 0x0C);
  // Bit 0x10 selects a palette offset and 0x02 an explicit palette. They exclude each other: the
  // later call clears the earlier one's bit.
  Sprite_SetExplicitPaletteOffset(s, 3);
  Sprite_SetExplicitPalette(s, 5);
  EXPECT_EQ(s->overwriteFlags & 0x12, 0x02);
  Sprite_SetExplicitPalette(s, 5);
  // Auto-adjust adds the proxy's base palette: 3 + 2 = 5. The WithOffset call below does the same,
  // 4 + 2 = 6.
  Sprite_SetExplicitPaletteOffsetAutoAdjust(s, 3);
  EXPECT_EQ(s->overwriteFlags & 0x12, 0x10);
  EXPECT_EQ(Sprite_GetExplicitPaletteOffset(s), 5u);
  Sprite_SetExplicitPaletteWithOffset(s, 4);
  EXPECT_EQ(Sprite_GetExplicitPalette(s), 6u);
  // The renderer draws the cell with the explicit palette.
  DrawnX();
  ASSERT_EQ(Objects().size(), 1u);
  EXPECT_EQ(Objects()[0].attr2 >> 12, 6);
}

TEST_F(Sprites, ThePaletteIndexFollowsTheProxysFormat) {
  const struct {
    // Format 3 without extended palettes divides by 32: 96 / 32 = 3. Extended palettes take 512
    // bytes each: 1024 / 512 = 2 and 512 / 512 = 1.
    u32 fmt, extended, location, index;
  } cases[] = {{3, 0, 96, 3}, {4, 0, 96, 0}, {4, 1, 1024, 2}, {3, 1, 512, 1}};
  for (const auto &c : cases) {
    palette_.fmt = c.fmt;
    palette_.bExtendedPlt = c.extended;
    QVS_G2dSetImagePaletteLocation(&palette_, G2D_VRAM_TYPE_2DMAIN, c.location);
    Sprite *s = Add(10, 0);
    EXPECT_EQ(Sprite_GetExplicitPaletteOffset(s), c.index) << c.fmt << " " << c.extended;
    Sprite_Delete(s);
  }
}

TEST_F(Sprites, UserAttributesEndAtTheSequencesFrameCount) {
  Sprite *s = Add(10, 0);
  EXPECT_EQ(Sprite_GetUserAttrForAnimFrame(s, 0, 0), 0u) << "no attribute block";
  u32 values[2] = {0xA1, 0xA2};
  u32 *attrs[2] = {&values[0], &values[1]};
  G2dUserExAnimFrameAttr frames[2] = {{attrs[0]}, {attrs[1]}};
  G2dUserExAnimSequenceAttr seq{2, 0, nullptr, frames};
  // The chain runs from block to sequence to frames to value pointers. It describes one sequence,
  // so sequence 1 yields 0 although the animation bank has two.
  G2dAnimExtendedData ext{G2D_USEREX_ANIM_ATTR, 0, {1, 1, &seq}};
  list_->defaultAnimBank->pExtendedData = &ext;
  EXPECT_EQ(Sprite_GetUserAttrForAnimFrame(s, 0, 1), 0xA2u);
  EXPECT_EQ(Sprite_GetUserAttrForAnimFrame(s, 0, 2), 0u);
  EXPECT_EQ(Sprite_GetUserAttrForAnimFrame(s, 1, 0), 0u);
  EXPECT_EQ(Sprite_GetUserAttrForCurrentAnimFrame(s), 0xA1u);
  ext.blkTypeID = 0;
  EXPECT_EQ(Sprite_GetUserAttrForAnimFrame(s, 0, 1), 0u);
  // The block is a local of this test, so it is detached before TearDown deletes the list that
  // owns the bank.
  list_->defaultAnimBank->pExtendedData = nullptr;
}

TEST_F(Sprites, MultiCellAndTransferSpritesGiveTheirPartsBack) {
  // One multi-cell of two nodes over sequence 0 of the default bank.
  romfix::G2dMultiCell mc{2, {{0, -8, 0, 0}, {0, 8, 0, 0}}};
  romfix::Bytes mcFile = romfix::G2dFile({romfix::G2dMcbk({mc})});
  romfix::Bytes mcAnimFile = romfix::G2dFile({romfix::G2dAbnk({romfix::G2dSequence{2, 0, {{0, 4}}}})});
  G2dMultiCellDataBank *mcBank = nullptr;
  G2dAnimBank *mcAnims = nullptr;
  ASSERT_TRUE(QVS_G2dGetUnpackedMultiCellBank(mcFile.data(), &mcBank));
  ASSERT_TRUE(QVS_G2dGetUnpackedMCAnimBank(mcAnimFile.data(), &mcAnims));
  res_.multiCellBank = mcBank;
  res_.multiCellAnimBank = mcAnims;
  const u32 before = HeapExp_FndGetTotalFreeSize(0);
  Sprite *s = Add(100, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->kind, (u32)SPRITE_KIND_MULTI_CELL);
  EXPECT_EQ(Sprite_GetAnimCount(s), 1u) << "the multi-cell animation bank's sequences";
  // The nodes sit 8 to either side of the sprite: 100 - 8 = 92 and 100 + 8 = 108.
  EXPECT_EQ(DrawnX(), (std::vector<int>{92, 108}));
  Sprite_Delete(s);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(0), before) << "the node arrays go back";

  res_.multiCellBank = nullptr;
  res_.multiCellAnimBank = nullptr;
  res_.isVRamTransfer = 1;
  G2dCellTransferState states[2];
  // The states must be registered before Add, which claims one of them for a transfer sprite.
  QVS_G2dInitCellTransferStateManager(states, 2, nullptr);
  u8 tiles[128] = {};
  chars_.pRawData = tiles;
  chars_.szByte = sizeof tiles;
  s = Add(10, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->kind, (u32)SPRITE_KIND_VRAM_TRANSFER);
  // Saved before the delete, since the slot's contents can't be relied on afterwards.
  const u32 handle = s->anim.cell.cellTransferStateHandle;
  EXPECT_EQ(states[handle].bActive, 1);
  Sprite_Delete(s);
  EXPECT_NE(states[handle].bActive, 1) << "the transfer state is freed";
  // Unregisters the array, which lives on this test's stack.
  QVS_G2dInitCellTransferStateManager(nullptr, 0, nullptr);
}

TEST_F(Sprites, AHeaderOverAResourceThatWasNotLoadedMakesNoSprite) {
  const u32 before = HeapExp_FndGetTotalFreeSize(0);
  res_.imageProxy = nullptr;
  EXPECT_EQ(Add(10, 0), nullptr);
  res_.imageProxy = &image_;
  res_.paletteProxy = nullptr;
  EXPECT_EQ(Add(10, 0), nullptr);
  res_.paletteProxy = &palette_;
  // Character data is needed only when tiles are transferred, so the flag goes on for this case.
  res_.isVRamTransfer = 1;
  res_.charData = nullptr;
  EXPECT_EQ(Add(10, 0), nullptr);
  res_.isVRamTransfer = 0;
  res_.charData = &chars_;
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(0), before);
  Sprite *s = Add(10, 0);
  ASSERT_NE(s, nullptr) << "the refused ones gave their slots back";
  Sprite_Delete(s);
}

TEST_F(Sprites, ClearingTheOamHidesEveryObject) {
  // Zeroed first, so the value found below must come from the clear calls.
  std::memset(s_HW_OAM, 0, GX_OAM_SIZE);
  std::memset(s_HW_DB_OAM, 0, GX_OAM_SIZE);
  const u32 before = HeapExp_FndGetTotalFreeSize(0);
  Utility_Clear2DMainOAM(0);
  Utility_Clear2DSubOAM(0);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(0), before);
  for (u32 i = 0; i < GX_OAM_SIZE; i += 2) {
    // In attr0, 0x0200 without 0x0100 hides an object, and the low byte 0xC0 is y 192, just below
    // the 192-line screen. The same halfword fills all of OAM, attr1, attr2 and affine entries
    // included.
    ASSERT_EQ(SIM_Read<u16>(s_HW_OAM, i), 0x02C0) << i;
    ASSERT_EQ(SIM_Read<u16>(s_HW_DB_OAM, i), 0x02C0) << i;
  }
}

} // namespace f_sprite_test
