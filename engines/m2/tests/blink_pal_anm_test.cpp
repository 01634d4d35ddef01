// Blinking palettes: the wave's ends and first frame, the blink pattern
// frame by frame and its end, the four destinations, and a palette file
// that holds fewer colours than asked for.
#include <cstring>
#include <string>

#include "testsupport/capture.h"
#include "fx/fx_trig.h"
#include "gx/gx_hw.h"
#include "gx/gx_queue.h"
#include "m2_test.h"
#include "m2/blink_pal_anm.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Colours 0-7 of the file: A at 2 (black, red, ...), B at 5.
const std::vector<uint16_t> kColours = {0x1111, 0x2222, 0x0000, 0x001F, 0x4210, 0x7FFF, 0x03E0, 0x7C00};

class BlinkPal : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    OneArchive({romfix::G2dFile({romfix::G2dPltt(3, kColours)})});
    QVS_GfdInitVramTransferManager(tasks_, 4);
  }
  // The frame's upload, as the vertical blank runs it.
  static std::vector<u16> Shown(const u8 *memory, u32 first, u32 count) {
    QVS_GfdDoVramTransfer();
    std::vector<u16> v(count);
    std::memcpy(v.data(), memory + first * 2, count * 2);
    return v;
  }
  static std::vector<u16> Run(u32 first) { return {kColours.begin() + first, kColours.begin() + first + 3}; }
  GfdVramTransferTask tasks_[4];
};

u16 Mix(u16 a, u16 b, s32 w) {
  u16 out = 0;
  for (int s : {0, 5, 10}) {
    s32 ca = a >> s & 31, cb = b >> s & 31;
    out |= (u16)((ca + ((cb - ca) * w >> 12)) << s);
  }
  return out;
}

TEST_F(BlinkPal, TheWaveStartsNearBAndSwingsToA) {
  BlinkPalAnm *a = BlinkPalAnm_Create(4, 3, 0, 0);
  BlinkPalAnm_SetPalBufferArc(a, 0, 0, 2, 5);
  BlinkPalAnm_Main(a);
  const s32 w = (FX_CosIdx(0x400) + 4096) / 2;
  EXPECT_EQ(Shown(s_HW_BG_PLTT, 4, 3),
            (std::vector<u16>{Mix(0x0000, 0x7FFF, w), Mix(0x001F, 0x03E0, w), Mix(0x4210, 0x7C00, w)}));
  EXPECT_EQ(a->counter, 0x400);
  BlinkPalAnm_SetAnimeCount(a, 0x7C00);
  BlinkPalAnm_Main(a);
  EXPECT_EQ(Shown(s_HW_BG_PLTT, 4, 3), Run(2));  // angle 0x8000: A
  BlinkPalAnm_SetAnimeCount(a, 0xFC00);
  BlinkPalAnm_Main(a);
  EXPECT_EQ(a->counter, 0);  // wrapped
  EXPECT_EQ(Shown(s_HW_BG_PLTT, 4, 3), Run(5));  // angle 0: B
  BlinkPalAnm_Free(a);
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), 0);
}

TEST_F(BlinkPal, BlinkFollowsThePatternThenStaysOnB) {
  BlinkPalAnm *a = BlinkPalAnm_Create(0, 3, -2, 0);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(0, 0);
  BlinkPalAnm_SetPalBufferArcTool(a, arc, 0, 2, 5);
  QJL_ArcToolFree(arc);
  BlinkPalAnm_StartBlink(a);
  const bool on[5] = {true, false, false, true, false};  // the kit's pattern, then entry 4
  for (u32 frame = 0; frame < 30; frame++) {
    EXPECT_FALSE(BlinkPalAnm_IsBlinkEnd(a)) << frame;
    BlinkPalAnm_Main(a);
    EXPECT_EQ(Shown(s_HW_OBJ_PLTT, 0, 3), Run(on[frame < 20 ? frame / 5 : 4] ? 2 : 5)) << frame;
    if (frame >= 19) {
      EXPECT_TRUE(BlinkPalAnm_IsBlinkEnd(a)) << frame;
      break;
    }
  }
  EXPECT_EQ(a->counter, 20);
  BlinkPalAnm_Main(a);
  EXPECT_EQ(a->counter, 20);
  EXPECT_EQ(Shown(s_HW_OBJ_PLTT, 0, 3), Run(5));
  BlinkPalAnm_InitAnime(a);  // back to the wave from angle 0
  EXPECT_FALSE(BlinkPalAnm_IsBlinkEnd(a));
  BlinkPalAnm_Main(a);
  EXPECT_EQ(a->counter, 0x400);
  BlinkPalAnm_Free(a);
}

TEST_F(BlinkPal, DestinationsByPaletteArgument) {
  struct Case {
    s32 palette;
    u32 type;
  } cases[] = {{-2, QVS_GFD_DST_2D_OBJ_PLTT_MAIN}, {-1, QVS_GFD_DST_2D_OBJ_PLTT_SUB}, {0, QVS_GFD_DST_2D_BG_PLTT_MAIN},
               {3, QVS_GFD_DST_2D_BG_PLTT_MAIN},   {4, QVS_GFD_DST_2D_BG_PLTT_SUB},   {7, QVS_GFD_DST_2D_BG_PLTT_SUB}};
  for (const Case &c : cases) {
    BlinkPalAnm *a = BlinkPalAnm_Create(1, 2, c.palette, 0);
    EXPECT_EQ(a->transferType, c.type) << c.palette;
    EXPECT_EQ(a->mode, 0);
    BlinkPalAnm_Free(a);
  }
  // A mode of neither kind leaves the work buffer and still uploads it.
  BlinkPalAnm *a = BlinkPalAnm_Create(8, 2, 4, 0);
  BlinkPalAnm_SetPalBufferArc(a, 0, 0, 0, 1);
  a->mode = 7;
  a->work[0] = 0x1234;
  a->work[1] = 0x0042;
  BlinkPalAnm_Main(a);
  EXPECT_EQ(Shown(s_HW_DB_BG_PLTT, 8, 2), (std::vector<u16>{0x1234, 0x0042}));
  BlinkPalAnm_Free(a);
}

TEST_F(BlinkPal, ARunPastTheFilesColoursStaysBlack) {
  BlinkPalAnm *a = BlinkPalAnm_Create(0, 3, -1, 0);
  CaptureStderr();
  BlinkPalAnm_SetPalBufferArc(a, 0, 0, 1, 6);  // B would need colours 6-8
  std::string err = CapturedStderr();
  EXPECT_NE(err.find("blinking palette (member 0)"), std::string::npos) << err;
  BlinkPalAnm_StartBlink(a);
  BlinkPalAnm_Main(a);
  EXPECT_EQ(Shown(s_HW_DB_OBJ_PLTT, 0, 3), Run(1));
  for (int i = 0; i < 5; i++) BlinkPalAnm_Main(a);
  EXPECT_EQ(Shown(s_HW_DB_OBJ_PLTT, 0, 3), (std::vector<u16>{0, 0, 0}));
  BlinkPalAnm_Free(a);
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), 0);
}

}  // namespace
