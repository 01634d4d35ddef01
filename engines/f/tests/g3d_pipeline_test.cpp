// The 3D pipeline's set-up, the once-a-frame swap, the palette memories,
// the render surfaces' view test and the reboot request.
#include "f_frames.h"
#include "g3_seen.h"
#include "system_fixture.h"

#include <cstring>

#include "fs/fs_archive.h"
#include "fs/fs_file.h"
#include "gx/g3.h"
#include "romfix/romfix.h"
#include "gx/g3x.h"
#include "gx/gx_hw.h"
#include "os/os_reset.h"

#include "f/g3d_pipeline.h"
#include "f/heap.h"

namespace ftest {
std::vector<G3Seen> &G3SeenMessages() {
  static std::vector<G3Seen> seen;
  return seen;
}
std::vector<G3Seen> G3SeenOfType(u32 type) {
  std::vector<G3Seen> out;
  for (const G3Seen &m : G3SeenMessages())
    if (m.type == type) out.push_back(m);
  return out;
}
} // namespace ftest

extern "C" void __real_SIM_HandleG3Command(draw_msg *m);
extern "C" void __wrap_SIM_HandleG3Command(draw_msg *m) {
  ftest::G3Seen seen{m->type, {}, 0};
  std::memcpy(seen.words, (const u8 *)m + 8, sizeof seen.words);
  if (m->type == 46) std::memcpy(&seen.listLength, (const u8 *)m + 272, 4);
  ftest::G3SeenMessages().push_back(seen);
  __real_SIM_HandleG3Command(m);
}

using namespace QZ_NS;

namespace f_g3d_pipeline_test {

enum : u32 { kSwap = 37, kViewport = 38 };

class Pipeline : public ftest::SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    Heaps();
    ftest::G3SeenMessages().clear();
  }
};

TEST_F(Pipeline, RequestsOfAFrameGiveOneSwapWithTheLastModes) {
  sub_0202419C();
  sub_020241CC();
  EXPECT_TRUE(ftest::G3SeenOfType(kSwap).empty()) << "no request, no swap";
  G3_RequestSwapBuffers(0, 1);
  G3_RequestSwapBuffers(1, 0);
  sub_020241CC();
  sub_020241CC();
  const auto swaps = ftest::G3SeenOfType(kSwap);
  ASSERT_EQ(swaps.size(), 1u);
  EXPECT_EQ(swaps[0].words[0], 1u);
  G3_RequestSwapBuffers(1, 1);
  sub_0202419C();
  sub_020241CC();
  EXPECT_EQ(ftest::G3SeenOfType(kSwap).size(), 1u) << "a cleared request swaps nothing";
}

QZ_MACHBSS static int sSetupCalls;
static void CountSetup(void) { sSetupCalls++; }

TEST_F(Pipeline, TheDefaultStateOrTheCallersSetUp) {
  GXi_Reg16(G3X_REG_CLEAR_DEPTH) = 0;
  GXi_Reg16(GX_REG_DISP3DCNT) = 0x80;  // fog on
  const u32 before = HeapExp_FndGetTotalFreeSize(0);
  G3DPipelineBuffers *b = G3DPipeline_InitEx(0, 0, 1, 0, 2, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b->texManagerWork, nullptr);
  EXPECT_NE(b->plttManagerWork, nullptr);
  EXPECT_EQ(GXi_Reg16(G3X_REG_CLEAR_DEPTH), 0x7FFF);
  EXPECT_EQ(GXi_Reg16(GX_REG_DISP3DCNT) & 0x80, 0) << "fog off";
  const auto swaps = ftest::G3SeenOfType(kSwap), views = ftest::G3SeenOfType(kViewport);
  ASSERT_EQ(swaps.size(), 1u);
  EXPECT_EQ(swaps[0].words[0], 2u) << "automatic sort, W-buffering";
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(views[0].words[0], 0u | 0u << 8 | 255u << 16 | 191u << 24);
  G3DPipelineBuffers_Free(b);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(0), before) << "the work areas and the record go back";

  ftest::G3SeenMessages().clear();
  sSetupCalls = 0;
  b = G3DPipeline_InitEx(0, 0, 1, 0, 2, CountSetup);
  EXPECT_EQ(sSetupCalls, 1);
  EXPECT_TRUE(ftest::G3SeenOfType(kViewport).empty()) << "the caller's set-up replaces the default state";
  G3DPipelineBuffers_Free(b);
}

TEST_F(Pipeline, AnExhaustedHeapStopsTheSetUp) {
  while (Heap_Alloc(2, 0x1000)) {}
  EXPECT_STOPS(G3DPipeline_InitEx(2, 0, 4, 0, 4, nullptr));
}

TEST_F(Pipeline, ThePaletteMemories) {
  EXPECT_EQ(GetHardwareMainBgPaletteSize(), 512u);
  EXPECT_EQ(GetHardwareSubBgPaletteSize(), 512u);
  EXPECT_EQ(GetHardwareMainBgPaletteAddress(), (void *)s_HW_BG_PLTT);
  EXPECT_EQ(GetHardwareSubBgPaletteAddress(), (void *)s_HW_DB_BG_PLTT);
  EXPECT_EQ(GetHardwareMainObjPaletteAddress(), (void *)s_HW_OBJ_PLTT);
  EXPECT_EQ(GetHardwareSubObjPaletteAddress(), (void *)s_HW_DB_OBJ_PLTT);
}

// A cell with a radius field, or with a bounding rectangle after it.
struct CellWithRect {
  G2dCellData cell;
  s16 maxX, maxY, minX, minY;
};

TEST_F(Pipeline, TheViewTestComparesEachAxisWithTheView) {
  G2dRenderSurface main{}, sub{};
  const G2dViewRect mainView{{0, 0}, {255 * 4096, 192 * 4096}}, subView{{0, 192 * 4096}, {255 * 4096, 192 * 4096}};
  InitRenderSurface(&main, &mainView, nullptr, nullptr, IsObjectInView, 1, nullptr);
  InitRenderSurface(&sub, &subView, nullptr, nullptr, IsObjectInView, 2, nullptr);
  EXPECT_EQ(main.pFuncVisibilityCulling, &IsObjectInView);
  EXPECT_EQ(sub.type, 2u);
  EXPECT_EQ(sub.viewRect.posTopLeft.y, 192 * 4096);

  const CellWithRect round{{0, 5, nullptr}, 0, 0, 0, 0};                // radius 20
  const CellWithRect boxed{{0, 1 << 11, nullptr}, 10, 10, -10, -10};  // a 20 x 20 box
  const struct {
    const CellWithRect *cell;
    const G2dRenderSurface *surface;
    int x, y;  // pixels
    BOOL visible;
  } cases[] = {
      {&round, &main, -21, 96, FALSE}, {&round, &main, -19, 96, TRUE},  {&round, &main, 274, 96, TRUE},
      {&round, &main, 275, 96, FALSE}, {&boxed, &main, -10, 96, FALSE}, {&boxed, &main, -9, 96, TRUE},
      {&boxed, &main, 100, 202, FALSE}, {&boxed, &main, 100, 201, TRUE}, {&boxed, &sub, 100, 100, FALSE},
      {&boxed, &sub, 100, 300, TRUE},
  };
  for (const auto &c : cases) {
    const G2dMtx32 m{{{4096, 0}, {0, 4096}, {c.x * 4096, c.y * 4096}}};
    EXPECT_EQ(IsObjectInView(&c.cell->cell, &m, c.surface), c.visible) << c.x << ", " << c.y;
  }
}

TEST_F(Pipeline, ARebootStoresTheImagesOffsetAndResets) {
  EXPECT_FALSE(RebootAndLoadROM("missing.bin"));
  ASSERT_TRUE(romfix::WriteFile("next.bin", romfix::Noise(3, 64)));
  FS_File f;
  FS_InitFile(&f);
  ASSERT_TRUE(FS_OpenFile(&f, "next.bin"));
  const u32 top = FS_GetFileImageTop(&f);
  try {
    RebootAndLoadROM("next.bin");
    FAIL() << "returned";
  } catch (const ftest::Reset &r) {
    EXPECT_EQ(r.parameter, 0);
    EXPECT_EQ(r.from, "RebootAndLoadROM");
  }
  EXPECT_EQ(SIM_Read<u32>(s_HW_MAIN_MEM_SYSTEM, 44), top);
}

} // namespace f_g3d_pipeline_test
