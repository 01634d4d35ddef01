// Image and palette proxies with their loads, and the OAM manager.
#include <gtest/gtest.h>

#include "g2d/g2d_oam.h"
#include "g2d/g2d_proxy.h"
#include "g2d_fixture.h"
#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "testsupport/machine_fixture.h"

using namespace g2dfix;

namespace {

// Checks two halves of the 2D library against emulated machine memory. The proxy tests build a
// resource file in memory, unpack it, pass the record to a load and compare VRAM or palette bytes
// with the location the proxy recorded. The OAM tests reserve object and affine ranges through
// managers, add entries, and look at OAM only after QVS_G2dApplyOamManagerToHW has run. G2dOam
// restarts the manager module in SetUp, so one test's reservations do not block the next.
class G2dProxy : public MachineMemoryTest {
 protected:
  // Unpacked records are cached by file address and the files die with each test, so a later file
  // at the same address must not meet an old entry.
  void TearDown() override { WIN_G2dResetUnpacked(); }
};

TEST_F(G2dProxy, LoadsFillTheProxyForTheirKindOnly) {
  // 96 bytes are three characters of 32 bytes each, at 4 bits a pixel.
  std::vector<u8> pixels = Pattern(96, 3);
  File f = Build({Char(1, 3, 3, 0, pixels)});
  G2dCharacterData *c;
  ASSERT_TRUE(QVS_G2dGetUnpackedCharacterData(f.data(), &c));
  G2dImageProxy p;
  QVS_G2dInitImageProxy(&p);
  for (u32 k = 0; k < 3; k++) EXPECT_FALSE(QVS_G2dIsImageReadyToUse(&p, k));
  QVS_G2dLoadImage2DMapping(c, 0x200, G2D_VRAM_TYPE_2DMAIN, &p);
  EXPECT_FALSE(QVS_G2dIsImageReadyToUse(&p, G2D_VRAM_TYPE_3DMAIN));
  EXPECT_TRUE(QVS_G2dIsImageReadyToUse(&p, G2D_VRAM_TYPE_2DMAIN));
  EXPECT_EQ(QVS_G2dGetImageLocation(&p, G2D_VRAM_TYPE_2DMAIN), 0x200u);
  EXPECT_EQ(p.attr.sizeS, 0u);  // 3 characters: no size code
  EXPECT_EQ(p.attr.sizeT, 0u);
  EXPECT_EQ(p.attr.plttUse, 1u);
  EXPECT_EQ(std::memcmp(s_HW_OBJ_VRAM + 0x200, pixels.data(), 96), 0);
  QVS_G2dSetImageExtPaletteFlag(&p, TRUE);
  EXPECT_TRUE(p.attr.bExtendedPlt);
}

TEST_F(G2dProxy, SizeCodesAndOneDimensionalMapping) {
  struct Case {
    u16 w, h;
    u32 mapping, s, t;
  } cases[] = {{2, 4, 0, 1, 2}, {8, 16, 0, 3, 4}, {32, 1, 0, 5, 0}, {3, 5, 0x100010, 3, 5}};
  for (const Case &k : cases) {
    // Char takes the height first, while the cases list the width first.
    File f = Build({Char(k.h, k.w, 4, k.mapping, std::vector<u8>(64))});
    G2dCharacterData *c;
    QVS_G2dGetUnpackedCharacterData(f.data(), &c);
    G2dImageProxy p;
    QVS_G2dInitImageProxy(&p);
    QVS_G2dLoadImage1DMapping(c, 0, G2D_VRAM_TYPE_2DSUB, &p);
    // With mapping 0 the code is the power of two of the character count: 2 gives 1, 4 gives 2, 32
    // gives 5. The last case, with mapping 0x100010, expects the plain counts 3 and 5 instead.
    EXPECT_EQ(p.attr.sizeS, k.s);
    EXPECT_EQ(p.attr.sizeT, k.t);
    EXPECT_EQ(p.attr.mappingType, k.mapping);
    EXPECT_EQ(GXS_GetOBJVRamModeChar(), k.mapping);
  }
}

TEST_F(G2dProxy, VramTransferLoadSetsTheMappingButWritesNoVram) {
  File f = Build({Char(1, 1, 3, 0x100010, Pattern(32, 9))});
  G2dCharacterData *c;
  QVS_G2dGetUnpackedCharacterData(f.data(), &c);
  GXi_DispCnt(0) = 0x12345600;
  MachineWatch watch;
  G2dImageProxy p;
  QVS_G2dInitImageProxy(&p);
  QVS_G2dLoadImageVramTransfer(c, 0x40, G2D_VRAM_TYPE_2DMAIN, &p);
  // Only the mapping bits are replaced: 0x12345600 loses 0x300000 to become 0x12045600, then gains
  // 0x100010, which gives 0x12145610.
  EXPECT_EQ(GX_GetDispCnt(), (0x12345600u & ~0x300010u) | 0x100010u);
  EXPECT_EQ(QVS_G2dGetImageLocation(&p, G2D_VRAM_TYPE_2DMAIN), 0x40u);
  // Those four bytes are the one change allowed, so object VRAM must stay as it was although the
  // file carries 32 bytes of pixels.
  EXPECT_EQ(watch.FirstChangeOutside({{s_ioreg9, 4}}), nullptr);
}

TEST_F(G2dProxy, PalettesPlainAndCompressed) {
  std::vector<u8> colours = Pattern(64, 1);
  File f = Build({Pltt(3, 0, colours), Pcmp({2, 0})});
  G2dPaletteData *pl;
  G2dPaletteCompressInfo *cmp;
  QVS_G2dGetUnpackedPaletteData(f.data(), &pl);
  QVS_G2dGetUnpackedPaletteCompressInfo(f.data(), &cmp);
  G2dPaletteProxy p;
  QVS_G2dInitImagePaletteProxy(&p);
  QVS_G2dLoadPaletteEx(pl, cmp, 0x20, G2D_VRAM_TYPE_2DMAIN, &p);
  // The index table {2, 0} sends source palette 0 to slot 2 and palette 1 to slot 0. A slot is 32
  // bytes, so the first palette lands 64 bytes past the base 0x20 and the second on the base
  // itself.
  EXPECT_EQ(std::memcmp(s_HW_OBJ_PLTT + 0x20 + 64, colours.data(), 32), 0);
  EXPECT_EQ(std::memcmp(s_HW_OBJ_PLTT + 0x20, colours.data() + 32, 32), 0);
  EXPECT_EQ(QVS_G2dGetImagePaletteLocation(&p, G2D_VRAM_TYPE_2DMAIN), 0x20u);
  EXPECT_EQ(p.fmt, 3u);
  G2dPaletteProxy q;
  QVS_G2dInitImagePaletteProxy(&q);
  QVS_G2dLoadPalette(pl, 0, G2D_VRAM_TYPE_2DSUB, &q);
  EXPECT_EQ(std::memcmp(s_HW_DB_OBJ_PLTT, colours.data(), 64), 0);
  EXPECT_TRUE(QVS_G2dIsImagePaletteReadyToUse(&q, G2D_VRAM_TYPE_2DSUB));
  EXPECT_FALSE(QVS_G2dIsImagePaletteReadyToUse(&q, G2D_VRAM_TYPE_2DMAIN));
}

class G2dOam : public MachineMemoryTest {
 protected:
  void SetUp() override {
    MachineMemoryTest::SetUp();
    QVS_G2dInitOamManagerModule();
  }
};

// The fourth halfword is 0 because in OAM it holds affine parameters, not part of the object.
GXOamAttr Obj(u16 a0, u16 a1, u16 a2) { return {a0, a1, a2, 0}; }

TEST_F(G2dOam, OverlapFailsWithoutReserving) {
  G2dOamManager a, b, c;
  ASSERT_TRUE(QVS_G2dGetNewOamManagerInstance(&a, 0, 16, 0, 4, G2D_OAMTYPE_MAIN));
  // Objects 8-23 collide with 0-15 while affine groups 4-7 are free. The next request succeeds
  // only if this refusal kept neither range.
  EXPECT_FALSE(QVS_G2dGetNewOamManagerInstance(&b, 8, 16, 4, 4, G2D_OAMTYPE_MAIN));
  EXPECT_TRUE(QVS_G2dGetNewOamManagerInstance(&b, 16, 8, 4, 4, G2D_OAMTYPE_MAIN));  // 16.. was left free
  EXPECT_TRUE(QVS_G2dGetNewOamManagerInstance(&c, 0, 16, 0, 4, G2D_OAMTYPE_SUB));  // another bank
  // 120 + 9 = 129 passes the 128 objects of a bank; below, 30 + 3 = 33 passes the 32 affine
  // groups.
  EXPECT_FALSE(QVS_G2dGetNewOamManagerInstance(&c, 120, 9, 0, 0, G2D_OAMTYPE_SUB));
  EXPECT_FALSE(QVS_G2dGetNewOamManagerInstance(&c, 0, 1, 30, 3, G2D_OAMTYPE_SOFTWAREEMULATION));
  EXPECT_FALSE(QVS_G2dGetNewOamManagerInstance(&c, 0, 1, 0, 0, 3));
  // The refused request in between used up no group number.
  EXPECT_EQ(b.GroupID, a.GroupID + 1);
}

TEST_F(G2dOam, EntriesCapacityAndAffineGroups) {
  G2dOamManager m, n;
  ASSERT_TRUE(QVS_G2dGetNewOamManagerInstance(&m, 4, 2, 1, 1, G2D_OAMTYPE_MAIN));
  ASSERT_TRUE(QVS_G2dGetNewOamManagerInstance(&n, 6, 2, 0, 0, G2D_OAMTYPE_MAIN));
  // This manager owns no affine groups, so it has to refuse before it reads the null matrix.
  EXPECT_EQ(QVS_G2dEntryOamManagerAffine(&n, nullptr), G2D_OAM_AFFINE_IDX_NONE);
  GXOamAttr objs[3] = {Obj(0x0100, 0x0000, 5), Obj(0x0000, 0x3000, 6), Obj(0, 0, 7)};
  // Three objects into two places: the call takes all or none, so the capacity is still 2
  // afterwards.
  EXPECT_FALSE(QVS_G2dEntryOamManagerOam(&m, objs, 3));
  EXPECT_EQ(QVS_G2dGetOamManagerOamCapacity(&m), 2);
  EXPECT_TRUE(QVS_G2dEntryOamManagerOamWithAffineIdx(&m, &objs[0], 9));
  EXPECT_TRUE(QVS_G2dEntryOamManagerOamWithAffineIdx(&m, &objs[1], 9));  // not affine: flips kept
  EXPECT_FALSE(QVS_G2dEntryOamManagerOamWithAffineIdx(&m, &objs[2], 9));
  MTX_Mtx22 r = {{{{4096, 16}, {-32, 8192}}}};
  // The returned number is the group's place in the whole OAM, not its place within the manager,
  // which would be 0.
  EXPECT_EQ(QVS_G2dEntryOamManagerAffine(&m, &r), 1);
  EXPECT_EQ(QVS_G2dEntryOamManagerAffine(&m, &r), G2D_OAM_AFFINE_IDX_NONE);
  QVS_G2dApplyOamManagerToHW(&m);
  const u16 *oam = (const u16 *)s_HW_OAM;
  EXPECT_EQ(oam[4 * 4 + 1], 9 << 9);
  EXPECT_EQ(oam[5 * 4 + 1], 0x3000);
  EXPECT_EQ(oam[5 * 4 + 2], 6);
  // Group 1's parameters in the fourth halfwords of objects 4-7.
  EXPECT_EQ(oam[4 * 4 + 3], 256);
  // Matrix values have 12 fraction bits and OAM parameters 8, so each is shifted down by 4: 4096
  // gives 256, 16 gives 1, -32 gives -2 and 8192 gives 512.
  EXPECT_EQ(oam[5 * 4 + 3], 1);
  EXPECT_EQ((s16)oam[6 * 4 + 3], -2);
  EXPECT_EQ(oam[7 * 4 + 3], 512);
}

TEST_F(G2dOam, PlainResetRewritesOnlyAttributeZero) {
  G2dOamManager m;
  ASSERT_TRUE(QVS_G2dGetNewOamManagerInstance(&m, 0, 1, 0, 0, G2D_OAMTYPE_SUB));
  GXOamAttr o = Obj(10, 20, 30);
  QVS_G2dEntryOamManagerOam(&m, &o, 1);
  QVS_G2dResetOamManagerBuffer(&m);
  EXPECT_EQ(QVS_G2dGetOamManagerOamCapacity(&m), 1);
  QVS_G2dApplyOamManagerToHW(&m);
  const u16 *oam = (const u16 *)s_HW_DB_OAM;
  EXPECT_EQ(oam[0], 192);
  EXPECT_EQ(oam[1], 20);
  EXPECT_EQ(oam[2], 30);
}

TEST_F(G2dOam, FastTransferRangesResetAndCopies) {
  G2dOamManager f, g;
  // Groups follow from the objects, four to a group: objects 4-11 give 4 / 4 = 1 up to 11 / 4 = 2.
  ASSERT_TRUE(QVS_G2dGetNewOamManagerInstanceAsFastTransferMode(&f, 4, 8, G2D_OAMTYPE_MAIN));
  EXPECT_EQ(f.managedAffineArea.fromIdx, 1);
  EXPECT_EQ(f.managedAffineArea.toIdx, 2);
  EXPECT_FALSE(QVS_G2dGetNewOamManagerInstanceAsFastTransferMode(&g, 120, 16, G2D_OAMTYPE_MAIN));
  EXPECT_FALSE(QVS_G2dGetNewOamManagerInstanceAsFastTransferMode(&g, 0, 4, 3));
  // Groups 9-10 wanted, group 10 taken: the objects are given back.
  G2dOamManager a, b;
  ASSERT_TRUE(QVS_G2dGetNewOamManagerInstance(&a, 40, 1, 10, 1, G2D_OAMTYPE_MAIN));
  EXPECT_FALSE(QVS_G2dGetNewOamManagerInstanceAsFastTransferMode(&b, 36, 8, G2D_OAMTYPE_MAIN));
  EXPECT_TRUE(QVS_G2dGetNewOamManagerInstance(&b, 36, 4, 0, 0, G2D_OAMTYPE_MAIN));
  GXOamAttr o[2] = {Obj(1, 2, 3), Obj(4, 5, 6)};
  QVS_G2dEntryOamManagerOam(&f, o, 2);
  MTX_Mtx22 r = {{{{4096, 0}, {0, 4096}}}};
  QVS_G2dEntryOamManagerAffine(&f, &r);
  QVS_G2dApplyOamManagerToHW(&f);
  const u16 *oam = (const u16 *)s_HW_OAM;
  EXPECT_EQ(oam[4 * 4 + 0], 1);
  EXPECT_EQ(oam[4 * 4 + 3], 256);
  EXPECT_EQ(oam[6 * 4 + 0], 192);  // unused slots carry the hidden value
  // Unlike a plain manager's reset, this one rewrites all four halfwords of objects 4-11, so the
  // 256 stored as a parameter of group 1 goes back to 0.
  QVS_G2dResetOamManagerBuffer(&f);
  QVS_G2dApplyOamManagerToHW(&f);
  for (int i = 4; i < 12; i++) {
    EXPECT_EQ(oam[i * 4 + 0], 192);
    EXPECT_EQ(oam[i * 4 + 1], 0);
    EXPECT_EQ(oam[i * 4 + 2], 192);
    EXPECT_EQ(oam[i * 4 + 3], 0);
  }
}

TEST_F(G2dOam, CellsToObjectsPlainAndAffine) {
  // Three halfwords an object. Y is 8 bits and X 9 bits, both signed, so 0xFC is -4 and 0x1F8 is
  // -8.
  std::vector<u16> attrs = {0x00FC, 0x01F8, 1, 0x4000 | 0x0004, 0x0002, 2};  // (-8,-4) 8x8; (2,4) 16x8
  G2dCellData cell{2, 0, attrs.data()};
  GXOamAttr out[2];
  G2dFVec2 pos{100 * 4096, 50 * 4096};
  ASSERT_EQ(QVS_G2dMakeCellToOams(out, 2, &cell, nullptr, &pos, 0, FALSE), 2);
  // 100 - 8 = 92 across and 50 - 4 = 46 down.
  EXPECT_EQ(out[0].attr1 & 0x1FF, 92);
  EXPECT_EQ(out[0].attr0 & 0xFF, 46);
  EXPECT_EQ(out[1].attr2, 2);
  // The capacity limits the count: one object is written and the second is dropped without an
  // error.
  EXPECT_EQ(QVS_G2dMakeCellToOams(out, 1, &cell, nullptr, &pos, 0, FALSE), 1);
  MTX_Mtx22 id = {{{{4096, 0}, {0, 4096}}}};
  QVS_G2dMakeCellToOams(out, 2, &cell, &id, &pos, 3, TRUE);
  // Identity, double size: the 8x8 object at (-8,-4) moves up-left by its half size.
  EXPECT_EQ(out[0].attr0 & 0x300, 0x300);
  EXPECT_EQ((out[0].attr1 >> 9) & 31, 3);
  // Double size doubles the drawing box around the same centre, so the corner moves by half of 8:
  // 92 - 4 = 88 and 46 - 4 = 42.
  EXPECT_EQ(out[0].attr1 & 0x1FF, 88);
  EXPECT_EQ(out[0].attr0 & 0xFF, 42);
  EXPECT_EQ(QVS_G2dGetOamSizeX(&out[1]), 16u);
  EXPECT_EQ(QVS_G2dGetOamSizeY(&out[1]), 8u);
}

}  // namespace
