// Bitmaps as sprites: the cells' characters as uploaded, their places and
// shared settings, the cell files loaded once per mapping, and a bitmap
// too large for 24 cells.
#include <cstring>
#include <string>
#include <vector>

#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "m2_test.h"
#include "romfix/romfix.h"
#include "m2/bitmap.h"
#include "m2/bmp_oam.h"
#include "m2/cl_act.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

constexpr HeapID kHeap = 7;

class BmpOamTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    // Archive 0: a palette; archive 50: the kit's three cell and animation
    // pairs, each a 32 x 16 sprite.
    using namespace romfix;
    std::filesystem::create_directories("a/0/0");
    std::filesystem::create_directories("a/0/5");
    ASSERT_TRUE(WriteFile("a/0/0/0", Varc({G2dFile({G2dPltt(3, std::vector<u16>(16, 0x1234))})})));
    const Bytes cells = G2dFile({G2dCebk({{0, {{{0x4000, 0x8000, 0x0000}}}}})});
    const Bytes anims = G2dFile({G2dAbnk({{1, 0, {{0, 1}}}})});
    ASSERT_TRUE(WriteFile("a/0/5/0", Varc({cells, anims, cells, anims, cells, anims})));
    static std::vector<std::string> names(51, "a/0/0/0");
    static const char *paths[51];
    names[50] = "a/0/5/0";
    for (u32 i = 0; i < 51; i++) paths[i] = names[i].c_str();
    QJL_ArcSysInit(paths, 51);
    QJL_BGSysInitVRAM(0);
    QJL_BGSysSetVRAMBanks(&banks_);
    ClActSysSetup s = {0, 0, 0, 192, 0, 32, 0, 32, 4, 32, 4, 4, 0, 0, 0};
    ClActSys_Create(&s, &banks_, kHeap);
    QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(0, kHeap);
    pltt_ = ClActSys_LoadPltt(arc, 0, CLACT_VRAM_BOTH, 0, kHeap);
    QJL_ArcToolFree(arc);
    unit_ = ClActUnit_Create(32, 0, kHeap);
    sys_ = BmpOam_Init(kHeap, unit_);
    std::memset(s_HW_OBJ_VRAM, 0xEE, 0x4000);
  }
  void TearDown() override {
    BmpOam_Exit(sys_);
    ClActUnit_Delete(unit_);
    ClActSys_Delete();
    M2Test::TearDown();
  }
  // A bitmap whose character k holds k + 1 in every byte.
  QJL_Bitmap *Bitmap(u32 w, u32 h) {
    QJL_Bitmap *b = QJL_BitmapCreate(w / 8, h / 8, 32, kHeap);
    for (u32 k = 0; k < (w / 8) * (h / 8); k++) std::memset(b->pixels + 32 * k, (int)(k + 1), 32);
    return b;
  }
  BmpOamActor *Add(const QJL_Bitmap *b, s16 x = 0, s16 y = 0) {
    const BmpOamActorDesc d = {b, x, y, (u32)pltt_, 3, 2, 1, 0, 0};
    return BmpOam_ActorAdd(sys_, &d);
  }
  // Cell i's 256 bytes of characters as uploaded.
  static std::vector<u8> Cell(const BmpOamActor *a, u32 i) {
    const u8 *p = s_HW_OBJ_VRAM + ClActSys_GetCharVramAddr((u32)a->chars[i], FALSE);
    return std::vector<u8>(p, p + 256);
  }
  static std::vector<u8> Expect(std::initializer_list<std::pair<u32, u8>> runs) {
    std::vector<u8> v;
    for (auto &r : runs) v.insert(v.end(), r.first, r.second);
    return v;
  }
  QJL_BGSysVRAMBanks banks_ = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, GX_VRAM_F, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
  s32 pltt_ = -1;
  ClActUnit *unit_ = nullptr;
  BmpOam *sys_ = nullptr;
};

TEST_F(BmpOamTest, CellsGetTheirHalvesOfTheBitmap) {
  // 40 x 16: five characters a row; the second cell gets one of each row.
  QJL_Bitmap *narrow = Bitmap(40, 16);
  BmpOamActor *a = Add(narrow);
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->columns, 2u);
  EXPECT_EQ(Cell(a, 1), Expect({{256, 0}})) << "created without the pixels";
  BmpOam_ActorBmpTrans(a);
  EXPECT_EQ(Cell(a, 0), Expect({{32, 1}, {32, 2}, {32, 3}, {32, 4}, {32, 6}, {32, 7}, {32, 8}, {32, 9}}));
  EXPECT_EQ(Cell(a, 1), Expect({{32, 5}, {96, 0}, {32, 10}, {96, 0}}));
  // 64 x 24: the second row of cells has no lower half to upload.
  QJL_Bitmap *tall = Bitmap(64, 24);
  BmpOamActor *b = Add(tall);
  ASSERT_EQ(b->columns * b->rows, 4u);
  BmpOam_ActorBmpTrans(b);
  EXPECT_EQ(Cell(b, 3), Expect({{32, 21}, {32, 22}, {32, 23}, {32, 24}, {128, 0}}));
  BmpOam_ActorDel(a);
  BmpOam_ActorDel(b);
  QJL_BitmapFree(narrow);
  QJL_BitmapFree(tall);
}

TEST_F(BmpOamTest, AllCellsMoveAndChangeTogether) {
  QJL_Bitmap *bm = Bitmap(64, 32);
  BmpOamActor *a = Add(bm, 4, 6);
  s16 x, y;
  ClActor_GetPos(a->cells[3], &x, &y);
  EXPECT_EQ(x, 4 + 32);
  EXPECT_EQ(y, 6 + 16);
  BmpOam_ActorSetPos(a, 10, 20);
  BmpOam_ActorGetPos(a, &x, &y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  ClActor_GetPos(a->cells[1], &x, &y);
  EXPECT_EQ(x, 42);
  EXPECT_EQ(y, 20);
  BmpOam_ActorSetDrawEnable(a, FALSE);
  BmpOam_ActorSetPaletteOffset(a, 7);
  BmpOam_ActorSetPriority(a, 9);
  for (ClActor *c : {a->cells[0], a->cells[3]}) {
    EXPECT_FALSE(ClActor_IsVisible(c));
    EXPECT_EQ(ClActor_GetPalette(c), 7u);
    EXPECT_EQ(ClActor_GetPriority(c), 9u);
  }
  EXPECT_FALSE(BmpOam_ActorGetDrawEnable(a));
  // A second actor on the same mapping reuses the cell files; each mapping
  // loads its own row (the first actor's is the 32 KB one).
  EXPECT_GE(sys_->cellAnims[2], 0);
  GX_SetOBJVRamModeChar(0x100010);  // 64 KB
  BmpOamActor *b = Add(bm);
  const s32 cells = sys_->cellAnims[1];
  EXPECT_GE(cells, 0);
  BmpOamActor *c = Add(bm);
  EXPECT_EQ(sys_->cellAnims[1], cells);
  EXPECT_EQ(sys_->cellAnims[0], -1);
  GX_SetOBJVRamModeChar(0x200010);  // 128 KB
  BmpOamActor *d = Add(bm);
  EXPECT_GE(sys_->cellAnims[0], 0);
  for (BmpOamActor *e : {b, c, d}) BmpOam_ActorDel(e);
  BmpOam_ActorDel(a);
  QJL_BitmapFree(bm);
}

TEST_F(BmpOamTest, MoreThanTwentyFourCellsIsRefused) {
  QJL_Bitmap *big = Bitmap(256, 64);  // 8 x 4 cells
  const u32 blocks = QJL_HeapGetAllocationCount(kHeap);
  EXPECT_EQ(Add(big), nullptr);
  EXPECT_EQ(QJL_HeapGetAllocationCount(kHeap), blocks);
  QJL_Bitmap *most = Bitmap(256, 48);  // 8 x 3, the largest
  BmpOamActor *a = Add(most);
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a->cells[23], nullptr);
  BmpOam_ActorDel(a);
  QJL_BitmapFree(most);
  QJL_BitmapFree(big);
}

} // namespace
