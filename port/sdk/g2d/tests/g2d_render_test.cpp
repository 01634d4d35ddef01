// The renderer's transform stack and matrix cache, the render core on 2D and
// 3D surfaces, and the software sprites' commands.
#include <gtest/gtest.h>

#include "fx/fx_trig.h"
#include "g2d/g2d_render.h"
#include "g2d_fixture.h"
#include "g2d_support.h"
#include "testsupport/machine_fixture.h"

using g2dtest::Messages;

namespace {

// Records what the renderer hands to a surface's registration functions and what 3D commands it
// sends, then checks both. Surface2D installs AddObj and AddAffine on a surface, and a test then
// opens a pass, changes the current matrix, draws cells and ends the pass. The callbacks are plain
// functions, so their records are globals that SetUp empties before each test. The software sprite
// tests need no renderer: they call the drawing functions directly and read the result through
// Messages and TakeStaged.
struct Reg {
  GXOamAttr obj;
  u16 affine;
};
std::vector<Reg> gObjs;
std::vector<MTX_Mtx22> gAffines;
int gRoom;  // registrations accepted before the OAM reports full
// Each call uses up one place, even a refused one. With gRoom at 1 the first object is stored and
// the second gets FALSE.
BOOL AddObj(const GXOamAttr *o, u16 affine, BOOL) {
  if (gRoom-- <= 0) return FALSE;
  gObjs.push_back({*o, affine});
  return TRUE;
}
// Numbers run from 0 in call order, so an object's affine number is also its matrix's index in
// gAffines.
u16 AddAffine(const MTX_Mtx22 *m) {
  gAffines.push_back(*m);
  return (u16)(gAffines.size() - 1);
}
// The addresses are compared and never read through: equal pointers mean that two draws used the
// same cache entry.
std::vector<const G2dMtxCache *> gEntries;
int gAfterObjects;
void NoteEntry(G2dRenderer *r, G2dRenderSurface *, const G2dCellData *, u16, const G2dMtx32 *) {
  gEntries.push_back(r->rendererCore.pCurrentMtxCacheFor2D);
}
void CountAfter(G2dRenderer *, G2dRenderSurface *, const G2dCellData *, u16, const G2dMtx32 *) { gAfterObjects++; }

class G2dRender : public MachineMemoryTest {
 protected:
  void SetUp() override {
    MachineMemoryTest::SetUp();
    g2dfix::FillSinCos();
    gObjs.clear();
    gAffines.clear();
    gEntries.clear();
    gAfterObjects = 0;
    // More than any test here registers, so only a test that lowers it meets a full OAM.
    gRoom = 1000;
    Messages().clear();
    // The result is dropped on purpose; the call empties the list an earlier test may have left.
    g2dtest::TakeStaged();
    QVS_G2dInitRenderer(&r);
    QVS_G2dInitImageProxy(&image);
    // Only the two 2D kinds get a location, so a test that draws on a 3D surface has to set its
    // own.
    QVS_G2dSetImageLocation(&image, G2D_VRAM_TYPE_2DMAIN, 0);
    QVS_G2dSetImageLocation(&image, G2D_VRAM_TYPE_2DSUB, 0);
    image.attr = {3, 3, 3, 0, 1, 0};
    QVS_G2dInitImagePaletteProxy(&palette);
    QVS_G2dSetRendererImageProxy(&r, &image, &palette);
  }
  // Takes the next of the four member surfaces. They live in the fixture because the renderer goes
  // on using them after this returns, and the caller may change the surface through the reference.
  G2dRenderSurface &Surface2D(u32 type) {
    G2dRenderSurface &s = surfaces[nSurfaces++];
    QVS_G2dInitRenderSurface(&s);
    s.type = type;
    s.pFuncOamRegister = AddObj;
    s.pFuncOamAffineRegister = AddAffine;
    QVS_G2dAddRendererTargetSurface(&r, &s);
    return s;
  }
  G2dRenderer r;
  G2dImageProxy image;
  G2dPaletteProxy palette;
  G2dRenderSurface surfaces[4];
  int nSurfaces = 0;
  // Two 16x16 objects at (0,0) and (16,0), character names 1 and 2.
  std::vector<u16> attrs = {0x0000, 0x4000, 1, 0x0000, 0x4010, 2};
  // Declared after attrs because it takes the vector's data pointer. Tests may change elements of
  // attrs, but growing it would leave this pointer stale.
  G2dCellData cell{2, 0, attrs.data()};
};

TEST_F(G2dRender, TheStackSaturatesAtItsTopLevel) {
  QVS_G2dBeginRendering(&r);
  QVS_G2dTranslate(4096, 0, 0);
  // 31 pushes climb from level 0 to level 31 and the other 9 stay there, so the translation below
  // changes level 31 alone.
  for (int i = 0; i < 40; i++) QVS_G2dPushMtx();
  QVS_G2dTranslate(100 * 4096, 0, 0);
  EXPECT_EQ(QVSi_G2dGetCurrentMtx()->m[2][0], 101 * 4096);
  for (int i = 0; i < 30; i++) QVS_G2dPopMtx();
  EXPECT_EQ(QVSi_G2dGetCurrentMtx()->m[2][0], 4096);  // level 1: before the top's translation
  // The first pop reaches level 0 and the second has nowhere to go, so the matrix stays as it is.
  QVS_G2dPopMtx();
  QVS_G2dPopMtx();
  EXPECT_EQ(QVSi_G2dGetCurrentMtx()->m[2][0], 4096);
  QVS_G2dEndRendering();
}

TEST_F(G2dRender, TranslatedCellsGoToTheRegistrationWithTheirCharacterBase) {
  G2dRenderSurface &s = Surface2D(G2D_SURFACETYPE_MAIN2D);
  s.viewRect.posTopLeft = {8 * 4096, 0};
  QVS_G2dSetImageLocation(&image, G2D_VRAM_TYPE_2DMAIN, 0x4000);
  image.attr.mappingType = 0x100010;  // 1D, 64 KB
  QVS_G2dBeginRendering(&r);
  QVS_G2dTranslate(100 * 4096, 50 * 4096, 0);
  QVS_G2dDrawCell(&cell);
  QVS_G2dEndRendering();
  ASSERT_EQ(gObjs.size(), 2u);
  // At this mapping a name step is 64 bytes, so base 0x4000 adds 0x4000 / 64 = 256 to the cell's
  // own name 1.
  EXPECT_EQ(gObjs[0].obj.attr2 & 0x3FF, 257);
  // 100 for the translation plus 16 for the object's place in the cell, less 8 for the view's left
  // edge.
  EXPECT_EQ(gObjs[1].obj.attr1 & 0x1FF, 108);
  EXPECT_EQ(gObjs[1].obj.attr0 & 0xFF, 50);
  EXPECT_EQ(gObjs[0].affine, G2D_OAM_AFFINE_IDX_NONE);
  EXPECT_TRUE(gAffines.empty());
}

TEST_F(G2dRender, CellsAtOneRotatedLevelShareOneAffineNumberPerScreenAndFlip) {
  Surface2D(G2D_SURFACETYPE_SUB2D);
  Surface2D(G2D_SURFACETYPE_MAIN2D);
  // Affine objects have no flip bits of their own, as the affine number occupies them. A flipped
  // object therefore needs a second matrix.
  attrs[4] |= 0x1000;  // the second object flipped horizontally
  QVS_G2dBeginRendering(&r);
  QVS_G2dRotZ(FX_SinIdx(0x2000), FX_CosIdx(0x2000));
  QVS_G2dDrawCell(&cell);
  QVS_G2dDrawCell(&cell);
  QVS_G2dEndRendering();
  ASSERT_EQ(gObjs.size(), 8u);
  // Main first (the last surface added), then sub; per screen one number for
  // each flip kind.
  EXPECT_EQ(gAffines.size(), 4u);
  // Each cell sends two objects to main and then two to sub, so indexes 0-3 are the first cell,
  // 4-7 the second, and 0 and 4 are the same object on the same screen.
  EXPECT_EQ(gObjs[0].affine, gObjs[4].affine);
  EXPECT_EQ(gObjs[1].affine, gObjs[5].affine);
  EXPECT_NE(gObjs[0].affine, gObjs[1].affine);
  EXPECT_NE(gObjs[0].affine, gObjs[2].affine);
  EXPECT_EQ(gAffines[0].m[0][0], 2896);  // cos 45 degrees
  EXPECT_EQ(gAffines[1].m[0][0], -gAffines[0].m[0][0]);  // the flip negates the first row
  EXPECT_EQ(gAffines[1].m[1][1], gAffines[0].m[1][1]);
  EXPECT_EQ(gObjs[0].obj.attr0 & 0x300, 0x300);  // overwrite mode 2 by default
}

TEST_F(G2dRender, PastThirtyTwoStatesTheRestShareTheLastEntry) {
  G2dRenderSurface &s = Surface2D(G2D_SURFACETYPE_MAIN2D);
  s.pBeforeDrawOamCallBack = NoteEntry;
  // One object a cell, so each draw adds exactly one pointer to gEntries.
  cell.numOAMAttrs = 1;
  QVS_G2dBeginRendering(&r);
  for (int i = 0; i < 40; i++) {
    // The push and pop put every rotation on the same unrotated base, and each turn of the loop
    // makes a new matrix state.
    QVS_G2dPushMtx();
    QVS_G2dRotZ(FX_SinIdx(i * 256), FX_CosIdx(i * 256));
    QVS_G2dDrawCell(&cell);
    QVS_G2dPopMtx();
  }
  QVS_G2dEndRendering();
  ASSERT_EQ(gEntries.size(), 40u);
  for (int i = 1; i < 32; i++) EXPECT_NE(gEntries[i], gEntries[i - 1]) << i;
  for (int i = 32; i < 40; i++) EXPECT_EQ(gEntries[i], gEntries[31]) << i;
  // 32 cells with their own entry plus 8 on the shared one. Without the reset, those 8 would be
  // drawn with the matrix number of the 32nd cell.
  EXPECT_EQ(gAffines.size(), 40u);  // entry 31's numbers are reset at each reuse
}

TEST_F(G2dRender, APopBelowTheFirstRotatedLevelClearsTheMark) {
  Surface2D(G2D_SURFACETYPE_MAIN2D);
  QVS_G2dBeginRendering(&r);
  QVS_G2dPushMtx();
  QVS_G2dRotZ(FX_SinIdx(0x1000), FX_CosIdx(0x1000));
  EXPECT_TRUE(QVSi_G2dIsRndCurrentMtxSRTransformed());
  QVS_G2dPushMtx();
  // The pushed level inherits the mark along with the matrix.
  EXPECT_TRUE(QVSi_G2dIsRndCurrentMtxSRTransformed());
  QVS_G2dPopMtx();
  // The first pop returns to the level that was rotated, where the mark still holds. This one goes
  // below it, and the cell drawn next needs no affine number.
  QVS_G2dPopMtx();
  EXPECT_FALSE(QVSi_G2dIsRndCurrentMtxSRTransformed());
  QVS_G2dDrawCell(&cell);
  QVS_G2dEndRendering();
  ASSERT_EQ(gObjs.size(), 2u);
  EXPECT_EQ(gObjs[0].affine, G2D_OAM_AFFINE_IDX_NONE);
}

TEST_F(G2dRender, ATranslationOnlyPassIgnoresRotation) {
  Surface2D(G2D_SURFACETYPE_MAIN2D);
  QVS_G2dBeginRenderingEx(&r, G2D_RDR_TRANSLATION_ONLY | G2D_RDR_SETUP_FIRST_SURFACE);
  QVS_G2dTranslate(10 * 4096, 0, 0);
  QVS_G2dRotZ(FX_SinIdx(0x4000), FX_CosIdx(0x4000));
  QVS_G2dDrawCell(&cell);
  QVS_G2dEndRendering();
  ASSERT_EQ(gObjs.size(), 2u);
  // 10 + 16 = 26. A quarter turn, had it counted, would have taken the second object's offset of
  // 16 out of x and left 10.
  EXPECT_EQ(gObjs[1].obj.attr1 & 0x1FF, 26);
  EXPECT_TRUE(gAffines.empty());
}

TEST_F(G2dRender, NoCoreSetUpDrawsNothing) {
  G2dRenderSurface &s = Surface2D(G2D_SURFACETYPE_MAIN2D);
  s.bActive = FALSE;
  // The only surface is inactive, so the set-up at the start of the pass finds none to prepare and
  // the draw has no current core.
  QVS_G2dBeginRenderingEx(&r, G2D_RDR_SETUP_FIRST_SURFACE);
  QVS_G2dDrawCell(&cell);
  QVS_G2dEndRendering();
  // The core's own entry points are called without a pass as well, and they have to return without
  // drawing.
  QVS_G2dSetRndCoreCurrentMtx2D(nullptr, nullptr);
  QVS_G2dRndCoreDrawCell(&cell);
  QVS_G2dRndCoreEndRendering();
  EXPECT_TRUE(gObjs.empty());
  s.bActive = TRUE;  // the same pass on an active surface draws
  QVS_G2dBeginRenderingEx(&r, G2D_RDR_SETUP_FIRST_SURFACE);
  QVS_G2dDrawCell(&cell);
  QVS_G2dEndRendering();
  EXPECT_EQ(gObjs.size(), 2u);
}

TEST_F(G2dRender, SharedMultiCellNodesReuseTheirAnimationsEntry) {
  G2dRenderSurface &s = Surface2D(G2D_SURFACETYPE_MAIN2D);
  s.pBeforeDrawOamCallBack = NoteEntry;
  cell.numOAMAttrs = 1;
  // The high byte of the last field picks the cell animation record: 0 for the first two nodes and
  // 5 for the third, while only one record exists.
  G2dMultiCellHierarchyData nodes[3] = {{0, 0, 0, 0x0000}, {0, 32, 0, 0x0000}, {0, 0, 0, 0x0500}};
  G2dMultiCellData mc{3, 1, nodes};
  G2dMCCellAnimation rec{};
  rec.cellAnim.pCurrentCell = &cell;
  rec.cellAnim.cellTransferStateHandle = G2D_CELL_TRANSFER_NONE;
  G2dMultiCellInstance in{&mc, nullptr, G2D_MCTYPE_SHARE_CELLANIM, &rec, 1};
  QVS_G2dBeginRendering(&r);
  QVS_G2dTranslate(100 * 4096, 100 * 4096, 0);
  QVS_G2dRotZ(FX_SinIdx(0x2000), FX_CosIdx(0x2000));
  QVS_G2dDrawMultiCell(&in);
  QVS_G2dEndRendering();
  ASSERT_EQ(gObjs.size(), 2u);  // the third node names no record
  EXPECT_EQ(gEntries[0], gEntries[1]);
  EXPECT_EQ(gAffines.size(), 1u);
  // The nodes differ only in position, which goes into the object's coordinates and not into the
  // 2x2 matrix, so one number serves both.
  EXPECT_EQ(gObjs[0].affine, gObjs[1].affine);
  EXPECT_NE(gObjs[0].obj.attr1 & 0x1FF, gObjs[1].obj.attr1 & 0x1FF);
}

TEST_F(G2dRender, AFullOamStopsTheCell) {
  G2dRenderSurface &s = Surface2D(G2D_SURFACETYPE_MAIN2D);
  s.pAfterDrawOamCallBack = CountAfter;
  gRoom = 1;
  QVS_G2dBeginRendering(&r);
  QVS_G2dDrawCell(&cell);
  QVS_G2dEndRendering();
  EXPECT_EQ(gObjs.size(), 1u);
  // The refused second object gets no callback, so the count matches the objects stored.
  EXPECT_EQ(gAfterObjects, 1);
}

TEST_F(G2dRender, CoreFlipsAndOverrides) {
  Surface2D(G2D_SURFACETYPE_MAIN2D);
  QVS_G2dSetRndCoreFlipMode(&r.rendererCore, TRUE, FALSE);
  G2dPaletteSwapTable swap{};
  swap.paletteIndex[0] = 5;
  r.pPaletteSwapTbl = &swap;
  QVS_G2dSetRendererOverwriteEnable(&r, G2D_RND_OVERWRITE_PRIORITY | G2D_RND_OVERWRITE_PLTTNO_OFFS |
                                            G2D_RND_OVERWRITE_MOSAIC);
  QVS_G2dSetRendererOverwritePriority(&r, 2);
  QVS_G2dSetRendererOverwritePlttNoOffset(&r, 13);
  QVS_G2dSetRendererOverwriteMosaicFlag(&r, TRUE);
  QVS_G2dBeginRendering(&r);
  QVS_G2dTranslate(100 * 4096, 0, 0);
  QVS_G2dRotZ(FX_SinIdx(0x2000), FX_CosIdx(0x2000));  // flips take the flip path
  QVS_G2dDrawCell(&cell);
  QVS_G2dEndRendering();
  ASSERT_EQ(gObjs.size(), 2u);
  EXPECT_EQ(gObjs[1].affine, G2D_OAM_AFFINE_IDX_NONE);
  EXPECT_EQ(gObjs[1].obj.attr1 & 0x1000, 0x1000);
  // Mirrored about the origin, the object spanning 16 to 32 covers -32 to -16, so its left edge is
  // 100 - 32 = 68.
  EXPECT_EQ(gObjs[1].obj.attr1 & 0x1FF, 100 - 16 - 16);
  // The swap table turns palette 0 into 5, then the offset is added and wraps in four bits: 18
  // becomes 2.
  EXPECT_EQ(gObjs[0].obj.attr2 >> 12, (5 + 13) & 15);
  EXPECT_EQ((gObjs[0].obj.attr2 >> 10) & 3, 2);
  EXPECT_EQ(gObjs[0].obj.attr0 & 0x1000, 0x1000);
}

TEST_F(G2dRender, ACellAnimationPastItsBankDrawsNothing) {
  Surface2D(G2D_SURFACETYPE_MAIN2D);
  G2dCellAnimation a{};
  // With no current cell, the draw has to return before it looks for objects.
  a.pCurrentCell = nullptr;
  a.cellTransferStateHandle = G2D_CELL_TRANSFER_NONE;
  QVS_G2dBeginRendering(&r);
  QVS_G2dDrawCellAnimation(&a);
  QVS_G2dEndRendering();
  EXPECT_TRUE(gObjs.empty());
  // No pass: nothing is drawn either.
  QVS_G2dDrawCell(&cell);
  EXPECT_TRUE(gObjs.empty());
}

int CountType(u32 type) {
  int n = 0;
  for (auto &m : Messages()) n += m.type == type;
  return n;
}

TEST_F(G2dRender, ThreeDAndTwoDSurfacesDrawEveryCellTwiceInListOrder) {
  Surface2D(G2D_SURFACETYPE_MAIN2D);
  G2dRenderSurface &s3 = surfaces[nSurfaces++];
  QVS_G2dInitRenderSurface(&s3);
  s3.type = G2D_SURFACETYPE_MAIN3D;
  QVS_G2dAddRendererTargetSurface(&r, &s3);  // drawn first
  QVS_G2dSetImageLocation(&image, G2D_VRAM_TYPE_3DMAIN, 0x1000);
  QVS_G2dBeginRendering(&r);
  QVS_G2dDrawCell(&cell);
  size_t after3D = Messages().size();
  QVS_G2dEndRendering();
  EXPECT_EQ(gObjs.size(), 2u);
  EXPECT_EQ(CountType(14), 2);  // one 4x3 load per object
  EXPECT_EQ(CountType(35), 2);  // one quad per object
  // Counted before the pass ended, so the 3D output does not wait for QVS_G2dEndRendering.
  EXPECT_GT(after3D, 0u);
  auto staged = g2dtest::TakeStaged();
  ASSERT_EQ(staged.size(), 2u);
  EXPECT_EQ(staged[0].opcode, 0x2Au);
  // The low 16 bits of the texture word hold the address in units of 8 bytes: 0x1000 becomes
  // 0x200.
  EXPECT_EQ(staged[0].param & 0xFFFF, 0x1000u >> 3);
}

// Software sprites.
class G2dSoftSprite : public MachineMemoryTest {
 protected:
  void SetUp() override {
    MachineMemoryTest::SetUp();
    Messages().clear();
    g2dtest::TakeStaged();
  }
  // The texture coordinates sent, in texels.
  std::vector<std::pair<int, int>> TexCoords() {
    std::vector<std::pair<int, int>> out;
    // One word carries both coordinates, s low and t high, with 4 fraction bits each. The s16
    // casts keep negative values and the division by 16 gives whole texels.
    for (auto &m : Messages())
      if (m.type == 20) out.push_back({(s16)(m.words[0] & 0xFFFF) / 16, (s16)((u32)m.words[0] >> 16) / 16});
    return out;
  }
  std::vector<std::vector<s32>> Of(u32 type) {
    std::vector<std::vector<s32>> out;
    for (auto &m : Messages())
      if (m.type == type) out.push_back(m.words);
    return out;
  }
};

TEST_F(G2dSoftSprite, TwoDMappedTextureCoordinatesAndFlips) {
  G2dImageAttr a{3, 3, 3, 0, 1, 0};  // 8 characters wide
  GXOamAttr o{0x0000, 0x4000, 0x3005, 0};  // 16x16, 16 colours, name 5, palette 3
  QVS_G2dDrawOneOam3DDirectWithPosFast(10, 20, 0, &o, &a, 0x2000, 0x100);
  // Name 5 is the sixth character of the first row, so s starts at 5 * 8 = 40. The corners go
  // bottom left, bottom right, top right, top left.
  EXPECT_EQ(TexCoords(), (std::vector<std::pair<int, int>>{{40, 16}, {56, 16}, {56, 0}, {40, 0}}));
  auto staged = g2dtest::TakeStaged();
  ASSERT_EQ(staged.size(), 1u);
  EXPECT_EQ(staged[0].param, (0x2000u >> 3) | (3u << 20) | (3u << 23) | (3u << 26) | (1u << 29) | (1u << 30));
  auto pltt = Of(30);
  ASSERT_EQ(pltt.size(), 1u);
  // A 16-colour palette is 32 bytes and the command counts in 16: 0x100 + 96 = 352 gives 22.
  EXPECT_EQ(pltt[0][0], (0x100 + 3 * 32) >> 4);
  auto vtx = Of(23);
  ASSERT_EQ(vtx.size(), 4u);
  // Only the second draw's messages may remain, or TexCoords would return eight corners.
  Messages().clear();
  o.attr1 |= 0x1000;
  QVS_G2dDrawOneOam3DDirectWithPosFast(10, 20, 0, &o, &a, 0x2000, 0x100);
  EXPECT_EQ(TexCoords(), (std::vector<std::pair<int, int>>{{56, 16}, {40, 16}, {40, 0}, {56, 0}}));
  auto flipped = Of(23);
  EXPECT_EQ(flipped, vtx);  // the vertex order stays
}

TEST_F(G2dSoftSprite, TwoFiftySixColoursHalveTheNameAndUsePaletteZero) {
  G2dImageAttr a{3, 3, 4, 0, 1, 0};
  GXOamAttr o{0x2000, 0x0000, 0x400A, 0};  // 8x8, 256 colours, name 10, palette 4
  QVS_G2dDrawOneOam3DDirectWithPosFast(0, 0, 0, &o, &a, 0, 0x200);
  auto tc = TexCoords();
  ASSERT_EQ(tc.size(), 4u);
  // The last corner is the top left. Names count 32-byte steps but a 256-colour character takes 64
  // bytes, so name 10 is character 5 and s is 40.
  EXPECT_EQ(tc[3], (std::pair<int, int>{40, 0}));
  EXPECT_EQ(Of(30)[0][0], 0x200 >> 4);
  Messages().clear();
  a.bExtendedPlt = TRUE;
  QVS_G2dDrawOneOam3DDirectWithPosFast(0, 0, 0, &o, &a, 0, 0x200);
  // With extended palettes the number counts again, in steps of 256 colours or 512 bytes: 0x200 +
  // 0x800 = 0xA00, which gives 0xA0.
  EXPECT_EQ(Of(30)[0][0], (0x200 + 4 * 512) >> 4);
}

TEST_F(G2dSoftSprite, OneDMappingAddressesByCharacterName) {
  G2dImageAttr a{4, 4, 3, 0, 1, 0x100010};
  GXOamAttr o{0x4000, 0x8000, 0x0003, 0};  // 32x16 (shape 1, size 2)
  QVS_G2dDrawOneOam3DDirectWithPosFast(0, 0, 0, &o, &a, 0x800, 0);
  auto staged = g2dtest::TakeStaged();
  ASSERT_EQ(staged.size(), 1u);
  // The texture address itself moves to the character: 0x800 + 3 * 64 = 0x8C0, or 0x118 in units
  // of 8 bytes. The coordinates therefore start at (0, 0).
  EXPECT_EQ(staged[0].param & 0xFFFF, (0x800u + (3u << 6)) >> 3);
  // The texture takes the object's size, 32 by 16 texels as codes 2 and 1, and not the image's
  // code 4.
  EXPECT_EQ((staged[0].param >> 20) & 7, 2u);
  EXPECT_EQ((staged[0].param >> 23) & 7, 1u);
  EXPECT_EQ(TexCoords()[3], (std::pair<int, int>{0, 0}));
}

TEST_F(G2dSoftSprite, AutomaticDepthGrowsUntilReset) {
  G2dImageAttr a{3, 3, 3, 0, 1, 0};
  GXOamAttr o{0x0000, 0x0000, 0, 0};
  QVSi_G2dSetOamSoftEmuAutoZOffsetFlag(TRUE);
  QVSi_G2dSetOamSoftEmuAutoZOffsetStep(-64);
  for (int i = 0; i < 3; i++) QVS_G2dDrawOneOam3DDirectWithPosFast(0, 0, 2, &o, &a, 0, 0);
  QVSi_G2dResetOamSoftEmuAutoZOffset();
  QVS_G2dDrawOneOam3DDirectWithPosFast(0, 0, 2, &o, &a, 0, 0);
  auto tr = Of(12);
  ASSERT_EQ(tr.size(), 4u);
  EXPECT_EQ(tr[0][2], 2 * 4096);
  // The first sprite keeps its depth and each later one adds the step: 8192, 8128, 8064. After the
  // reset the count starts over at 8192.
  EXPECT_EQ(tr[1][2], 2 * 4096 - 64);
  EXPECT_EQ(tr[2][2], 2 * 4096 - 128);
  EXPECT_EQ(tr[3][2], 2 * 4096);
  // The setting is global to the library, so it is switched off for the tests that follow.
  QVSi_G2dSetOamSoftEmuAutoZOffsetFlag(FALSE);
}

TEST_F(G2dSoftSprite, CameraAndFastSprite) {
  QVS_G2dSetupSoftwareSpriteCamera();
  auto loads = Of(13);
  ASSERT_EQ(loads.size(), 1u);
  // An orthographic 0-256 x 0-192: x scale 2/256, y scale -2/192 (y down).
  EXPECT_EQ(loads[0][0], 2 * 4096 / 256);
  // The exact value is about -42.67, so either way of rounding has to pass.
  EXPECT_NEAR(loads[0][5], -2 * 4096 / 192, 1);
  EXPECT_EQ(loads[0][12], -4096);  // x = 0 maps to the left edge
  EXPECT_EQ(loads[0][13], 4096);   // y = 0 to the top
  Messages().clear();
  QVS_G2dDrawSpriteFast(3, 4, 5, 16, 8, 0, 0, 16, 8);
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().front().type, 6u);  // push
  EXPECT_EQ(Messages().back().type, 7u);   // pop
  auto tr = Of(12)[0];
  // A message always holds 16 recorded words, of which a translation uses the first three.
  EXPECT_EQ(std::vector<s32>(tr.begin(), tr.begin() + 3), (std::vector<s32>{3 * 4096, 4 * 4096, 5 * 4096}));
  EXPECT_EQ(Of(11)[0][1], 8 * 4096);
}

}  // namespace
