// The status screen's bitmap sprites: a bitmap cut into 64 x 32 cells on
// either screen, each cell's characters as uploaded, the cells placed and
// shown together, the cell bank loaded once per mapping and freed with the
// module, and a bitmap past three cells refused.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "m2_test.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/cl_act.h"
#include "m2/vsta_oam.h"

namespace vsta_oam_test {

using m2test::M2Test;
constexpr QZ_NS::HeapID kHeap = 7;

class VStaOamTest : public M2Test {
 protected:
  void SetUp() override {
    using namespace QZ_NS;
    M2Test::SetUp();
    Heaps();
    const std::string status = "a/0/7/7";  // archive 77
    UseKitArchive(status.c_str());
    static std::vector<std::string> names;
    static std::vector<const char *> paths;
    names.assign(VSTA_OAM_ARC + 1, status);
    paths.clear();
    for (const std::string &n : names) paths.push_back(n.c_str());
    QJL_ArcSysInit(paths.data(), (u32)paths.size());
    QJL_BGSysInitVRAM(0);
    QJL_BGSysSetVRAMBanks(&banks_);
    ClActSysSetup s = {0, 0, 0, 192, 0, 32, 0, 32, 4, 32, 4, 4, 0, 0, 0};
    ClActSys_Create(&s, &banks_, kHeap);
    QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(VSTA_OAM_ARC, kHeap);
    pltt_ = ClActSys_LoadPltt(arc, 5, CLACT_VRAM_BOTH, 0, kHeap);
    QJL_ArcToolFree(arc);
    unit_ = ClActUnit_Create(32, 0, kHeap);
    sys_ = VStaOam_Create(kHeap, unit_);
    std::memset(s_HW_OBJ_VRAM, 0xEE, 0x4000);
    std::memset(s_HW_DB_OBJ_VRAM, 0xEE, 0x4000);
  }
  void TearDown() override {
    using namespace QZ_NS;
    if (sys_) VStaOam_Free(sys_);
    ClActUnit_Delete(unit_);
    ClActSys_Delete();
    M2Test::TearDown();
  }
  // A bitmap whose character k holds k + 1 in every byte.
  static QZ_NS::QJL_Bitmap *Bitmap(u32 w, u32 h) {
    QZ_NS::QJL_Bitmap *b = QZ_NS::QJL_BitmapCreate(w / 8, h / 8, 32, kHeap);
    for (u32 k = 0; k < (w / 8) * (h / 8); k++) std::memset(b->pixels + 32 * k, (int)(k + 1), 32);
    return b;
  }
  QZ_NS::VStaOamSprite *Add(QZ_NS::QJL_Bitmap *b, u32 screen, s16 x = 0, s16 y = 0) {
    const QZ_NS::VStaOamSpriteParam p = {b, x, y, (u32)pltt_, 3, 2, 1, (u16)screen, screen};
    return QZ_NS::VStaOam_CreateActor(sys_, &p);
  }
  // Cell i's 1024 bytes of characters as uploaded, on its screen.
  static std::vector<u8> Cell(const QZ_NS::VStaOamSprite *s, u32 i) {
    const u8 *vram = s->screen ? s_HW_DB_OBJ_VRAM : s_HW_OBJ_VRAM;
    const u8 *p = vram + QZ_NS::ClActSys_GetCharVramAddr((u32)s->chars[i], s->screen != 0);
    return std::vector<u8>(p, p + 1024);
  }
  QZ_NS::QJL_BGSysVRAMBanks banks_ = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, GX_VRAM_F, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
  s32 pltt_ = -1;
  QZ_NS::ClActUnit *unit_ = nullptr;
  QZ_NS::VStaOamSys *sys_ = nullptr;
};

// What cell (r, c) of a bitmap w characters wide holds: per character row
// k, `bytes` of the bitmap's row 4r + k from character 8c, the rest as the
// kit's block left it (colour 0).
std::vector<u8> Expected(u32 w, u32 r, u32 c, u32 bytes, u32 rows) {
  std::vector<u8> v(1024, 0);
  for (u32 k = 0; k < rows; k++)
    for (u32 b = 0; b < bytes; b++) v[256 * k + b] = (u8)((4 * r + k) * w + 8 * c + b / 32 + 1);
  return v;
}

TEST_F(VStaOamTest, CellsGetTheirPartOfTheBitmapOnEitherScreen) {
  using namespace QZ_NS;
  struct Case {
    u32 w, h, screen;
    u32 columns, rows;
    std::vector<u32> bytes, charRows;  // per cell, row by row
  } cases[] = {
      // 17 x 3 characters: three cells, the third 32 bytes a row and only three rows.
      {136, 24, 0, 3, 1, {256, 256, 32}, {3, 3, 3}},
      {136, 24, 1, 3, 1, {256, 256, 32}, {3, 3, 3}},
      // 64 x 64 on the upper screen: one column of two full cells.
      {64, 64, 1, 1, 2, {256, 256}, {4, 4}},
      // 96 x 32: the last column half a cell wide.
      {96, 32, 0, 2, 1, {256, 128}, {4, 4}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " screen " << c.screen);
    QJL_Bitmap *bm = Bitmap(c.w, c.h);
    VStaOamSprite *s = Add(bm, c.screen, 8, 16);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->columns, c.columns);
    EXPECT_EQ(s->rows, c.rows);
    EXPECT_EQ(Cell(s, 0), std::vector<u8>(1024, 0)) << "created without the pixels";
    VStaOam_Upload(s);
    for (u32 i = 0; i < c.columns * c.rows; i++) {
      ASSERT_NE(s->cells[i], nullptr) << i;
      s16 x, y;
      ClActor_GetSurfacePos(s->cells[i], &x, &y, s->surface);
      EXPECT_EQ(x, 8 + 64 * (s16)(i % c.columns)) << i;
      EXPECT_EQ(y, 16 + 32 * (s16)(i / c.columns)) << i;
      EXPECT_EQ(ClActor_GetPalette(s->cells[i]), 3u);
      EXPECT_EQ(Cell(s, i), Expected(c.w / 8, i / c.columns, i % c.columns, c.bytes[i], c.charRows[i])) << i;
    }
    VStaOam_FreeActor(s);
    QJL_BitmapFree(bm);
  }
}

TEST_F(VStaOamTest, CellsMoveShowAndSwapTogether) {
  using namespace QZ_NS;
  QJL_Bitmap *one = Bitmap(128, 32), *two = Bitmap(128, 32);
  std::memset(two->pixels, 0x55, 128 * 32 / 2);
  VStaOamSprite *a = Add(one, 0), *b = Add(two, 0);
  VStaOam_SetPosition(a, 10, 20);
  s16 x, y;
  ClActor_GetPos(a->cells[1], &x, &y);
  EXPECT_EQ(x, 74);
  EXPECT_EQ(y, 20);
  VStaOam_SetVisible(a, FALSE);
  EXPECT_FALSE(ClActor_IsVisible(a->cells[0]));
  EXPECT_FALSE(ClActor_IsVisible(a->cells[1]));
  EXPECT_TRUE(ClActor_IsVisible(b->cells[0]));
  // Swapped, each uploads the other's pixels.
  VStaOam_SwapBitmaps(a, b);
  EXPECT_EQ(a->bitmap, two);
  VStaOam_Upload(a);
  EXPECT_EQ(Cell(a, 1), std::vector<u8>(1024, 0x55));
  VStaOam_FreeActor(a);
  VStaOam_FreeActor(b);
  QJL_BitmapFree(one);
  QJL_BitmapFree(two);
}

TEST_F(VStaOamTest, TheCellBankLoadsOncePerMappingAndGoesWithTheModule) {
  using namespace QZ_NS;
  QJL_Bitmap *bm = Bitmap(64, 32);
  GX_SetOBJVRamModeChar(0x000010);
  VStaOamSprite *a = Add(bm, 0), *b = Add(bm, 0);
  const s32 first = sys_->cellRes[2];
  ASSERT_GE(first, 0);
  EXPECT_EQ(sys_->cellRes[1], -1);
  EXPECT_EQ(sys_->cellRes[0], -1) << "a second sprite on the same mapping loads nothing";
  GX_SetOBJVRamModeChar(0x100010);
  VStaOamSprite *c = Add(bm, 0);
  EXPECT_GE(sys_->cellRes[1], 0);
  EXPECT_EQ(sys_->cellRes[2], first);
  for (VStaOamSprite *s : {a, b, c}) VStaOam_FreeActor(s);
  const s32 used[2] = {sys_->cellRes[1], sys_->cellRes[2]};
  VStaOam_Free(sys_);
  sys_ = nullptr;
  for (s32 slot : used) EXPECT_NE(ClActSys_Get()->resources.cellAnims[slot].free, 0u) << slot;
  QJL_BitmapFree(bm);
}

TEST_F(VStaOamTest, ABitmapPastThreeCellsIsRefused) {
  using namespace QZ_NS;
  QJL_Bitmap *big = Bitmap(128, 64);  // 2 x 2 cells
  testing::internal::CaptureStderr();
  EXPECT_EQ(Add(big, 0), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("more than 3"), std::string::npos);
  QJL_BitmapFree(big);
}

}  // namespace vsta_oam_test
