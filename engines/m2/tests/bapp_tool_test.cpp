// The battle applications' key cursor: four corners framing a rectangle on
// the sub screen, shown and hidden only on a change; and the window list's
// end mark.
#include <vector>

#include "gx/gx_vram.h"
#include "m2_test.h"
#include "romfix/romfix.h"

#include "m2/arc.h"
#include "m2/bapp_tool.h"
#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/cursor_move.h"

namespace bapp_tool_test {

using m2test::M2Test;
namespace qz = QZ_NS;

constexpr qz::HeapID kHeap = 7;

class BAppCursorTools : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    using namespace romfix;
    // Four sequences of one 8 x 8 cell, one per corner.
    std::vector<G2dSequence> seqs(4, G2dSequence{1, 0, {{0, 1}}});
    OneArchive({G2dFile({G2dChar(1, 2, 3, std::vector<u8>(64, 1))}), G2dFile({G2dPltt(3, std::vector<u16>(16, 1))}),
                G2dFile({G2dCebk({{0, {{{0x00, 0x0000, 0x0000}}}}})}), G2dFile({G2dAbnk(seqs)})});
    qz::QJL_BGSysInitVRAM(0);
    qz::QJL_BGSysSetVRAMBanks(&banks_);
    arc_ = qz::QJL_ArcSysCreateFileHandle(0, kHeap);
    qz::ClActSysSetup s = {0, 0, 0, 192, 0, 16, 0, 16, 4, 4, 4, 4, 0, 0, 0};
    qz::ClActSys_Create(&s, &banks_, kHeap);
    ASSERT_EQ(qz::ClActSys_LoadChars(arc_, 0, FALSE, qz::CLACT_VRAM_BOTH, kHeap), 0);
    ASSERT_EQ(qz::ClActSys_LoadPltt(arc_, 1, qz::CLACT_VRAM_BOTH, 0, kHeap), 0);
    ASSERT_EQ(qz::ClActSys_LoadCellAnims(arc_, 2, 3, kHeap), 0);
    unit_ = qz::ClActUnit_Create(8, 0, kHeap);
  }
  void TearDown() override {
    qz::ClActUnit_Delete(unit_);
    qz::ClActSys_Delete();
    qz::QJL_ArcToolFree(arc_);
    M2Test::TearDown();
  }
  qz::QJL_BGSysVRAMBanks banks_ = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, GX_VRAM_F, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
  qz::QJL_ArcTool *arc_ = nullptr;
  qz::ClActUnit *unit_ = nullptr;
};

TEST_F(BAppCursorTools, TheCornersFrameTheRectangleAndShowOnlyOnAChange) {
  qz::BAppCursor *c = qz::BAppCursor_Create(kHeap);
  EXPECT_EQ(c->visible, 1);
  qz::BAppCursor_CreateActors(c, unit_, 0, 0, 0);
  for (qz::ClActor *a : c->corners) ASSERT_TRUE(a);
  // Centre (100, 60), 41 x 21: halves 20 and 10, the odd pixel dropped.
  const qz::CursorMoveData at = {{100, 60, 41, 21}, 0, 0, 0, 0, {0, 0, 0, 0}};
  qz::BAppCursor_SetPos(c, &at);
  const s16 want[4][2] = {{80, 50}, {80, 70}, {120, 50}, {120, 70}};
  for (u32 i = 0; i < 4; i++) {
    s16 x = 0, y = 0;
    qz::ClActor_GetSurfacePos(c->corners[i], &x, &y, 1);
    EXPECT_EQ(x, want[i][0]) << "corner " << i;
    EXPECT_EQ(y, want[i][1]) << "corner " << i;
    EXPECT_EQ(qz::ClActor_GetSequence(c->corners[i]), i) << "each corner its own sequence";
  }
  // A first SetVisible(1) leaves the actors alone: one hidden by hand stays so.
  qz::ClActor_SetVisible(c->corners[0], FALSE);
  qz::BAppCursor_SetVisible(c, TRUE);
  EXPECT_FALSE(qz::ClActor_IsVisible(c->corners[0]));
  qz::BAppCursor_SetVisible(c, FALSE);
  qz::BAppCursor_SetVisible(c, TRUE);
  for (qz::ClActor *a : c->corners) EXPECT_TRUE(qz::ClActor_IsVisible(a));
  // A window list that begins with its end mark queues nothing (no window is read).
  const u8 none[] = {255};
  qz::BAppTool_QueueWindowScreens(nullptr, none);
  qz::BAppCursor_DeleteActors(c);
  for (qz::ClActor *a : c->corners) EXPECT_FALSE(a);
  qz::BAppCursor_Delete(c);
}

} // namespace bapp_tool_test
