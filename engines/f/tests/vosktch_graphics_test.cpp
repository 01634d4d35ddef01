// The watch's lower screen in the running field (the kit's saved game
// continued): the layers set up, the cover revealed and concealed frame by
// frame in the game's task list, the side buttons' looks, the app counter's
// digits and sprites, the frame's palette, and everything given back on
// close; creation that runs out of heap 7 leaves nothing behind.
#include "f/vosktch_graphics.h"

#include <cstring>

#include "gx/gx_disp.h"
#include "gx/gx_vram.h"
#include "gx/gx_hw.h"
#include "hw/sim_hw.h"

#include "f/heap.h"
#include "f/sprite_transfer.h"
#include "f/vosktch.h"
#include "field_road.h"
#include "f/bottom_screen.h"
#include "vosktch_fixture.h"

using namespace QZ_NS;

namespace f_vosktch_graphics_test {

class VosktchGraphicsInField : public ftest::SavedFieldTest {
 protected:
  void SetUp() override {
    SavedFieldTest::SetUp();
    UseKitFile(PathOf(fkit::kKitWatchArchive).c_str());
    ASSERT_TRUE(Continue());
    // The saved game has no watch: its lower screen gives heap 8 back first.
    FieldSystem_EndBottomScreen(sFieldSystem);
    for (u32 f = 0; f < 60 && !FieldSystem_IsBottomScreenDone(sFieldSystem); f++) MainLoopPass();
    ftest::MakeWatchHeaps();
    if (HasFatalFailure()) return;
    free7_ = HeapExp_FndGetTotalFreeSize(VOSKTCH_SYSTEM_HEAP);
  }
  void TearDown() override {
    ftest::DropWatchHeaps();
    SavedFieldTest::TearDown();
  }
  // Frames of the game until the task is gone; how many it took.
  u32 RunUntilDone(VosktchGraphics *g, u32 id) {
    u32 frames = 0;
    while (!VosktchGraphics_TaskIsNotActive(g, id) && frames < 20) MainLoopPass(), frames++;
    return frames;
  }
  static u16 Cover(VosktchGraphics *g, u32 x, u32 y) {
    return ((const u16 *)Bg_GetTilemapBuffer(g->bgConfig, VOSKTCH_LAYER_COVER))[y * 32 + x];
  }
  // The cover's rows 2-21 that are open (tile 64) in column 2.
  static std::vector<u32> OpenRows(VosktchGraphics *g) {
    std::vector<u32> rows;
    for (u32 y = 2; y <= 21; y++)
      if ((Cover(g, 2, y) & 0x3FF) == 64) rows.push_back(y);
    return rows;
  }
  static std::vector<u32> Range(u32 first, u32 last) {
    std::vector<u32> v;
    for (u32 i = first; i <= last; i++) v.push_back(i);
    return v;
  }
  u32 free7_ = 0;
};

TEST_F(VosktchGraphicsInField, SetupRevealConcealButtonsAndCounter) {
  u32 shownAppID = 9;
  VosktchGraphics *g = nullptr;
  ASSERT_TRUE(VosktchGraphics_Main(&g, &shownAppID, RenderOam_GetScreenOam(1), nullptr));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->paletteData[37], fkit::KitWatchColour(37)) << "the eight screen colours from member 0";

  VosktchGraphics_StartTask(g, VOSKTCH_GFX_SETUP);
  EXPECT_TRUE(VosktchGraphics_NoActiveTasks(g)) << "the setup is done in its first run";
  EXPECT_EQ(GX_GetBankForSubBG(), (GX_Bank)GX_VRAM_H);
  EXPECT_EQ(GX_GetBankForSubOBJ(), (GX_Bank)GX_VRAM_I);
  EXPECT_EQ((GXi_DispCnt(GX_REG_SUB) >> 8) & 0x1F, 0x13u) << "backgrounds 0 and 1 and sprites";
  // The frame's palette of the border colour (1 for this trainer) in palette 15.
  const u16 *subBg = (const u16 *)s_HW_DB_BG_PLTT;
  for (u32 i = 0; i < 16; i++) EXPECT_EQ(subBg[240 + i], fkit::KitWatchColour(1000 + 16 + i)) << i;
  EXPECT_EQ(Cover(g, 0, 0), 228 | 0xF000) << "the cover starts closed";
  EXPECT_EQ(Cover(g, 31, 23), 228 | 0xF000);

  // Reveal: rows 9-14 at once, 2-21 after the fourth run, ended by the fifth.
  VosktchGraphics_StartTask(g, VOSKTCH_GFX_REVEAL_FIRST);
  EXPECT_EQ(OpenRows(g), Range(9, 14));
  EXPECT_EQ(Cover(g, 1, 12), 228 | 0xF000) << "columns 2-25 only";
  EXPECT_EQ(Cover(g, 26, 12), 228 | 0xF000);
  MainLoopPass();
  EXPECT_EQ(OpenRows(g), Range(6, 17));
  MainLoopPass();
  MainLoopPass();
  EXPECT_EQ(OpenRows(g), Range(2, 21));
  EXPECT_FALSE(VosktchGraphics_TaskIsNotActive(g, VOSKTCH_GFX_REVEAL_FIRST));
  MainLoopPass();
  EXPECT_TRUE(VosktchGraphics_TaskIsNotActive(g, VOSKTCH_GFX_REVEAL_FIRST));
  // In bank H: the cover's screen at 0x3000, the frame's at 0x3800 and its
  // tiles from tile 64 on.
  const u16 *coverVram = (const u16 *)(s_HW_DB_BG_VRAM + 0x3000), *frameVram = (const u16 *)(s_HW_DB_BG_VRAM + 0x3800);
  EXPECT_EQ(coverVram[2 * 32 + 2], 64 | 0xF000);
  EXPECT_EQ(coverVram[22 * 32 + 2], 228 | 0xF000);
  EXPECT_EQ(frameVram[0], fkit::kKitWatchFrameTile);
  EXPECT_EQ(s_HW_DB_BG_VRAM[64 * 32], 0x12);
  EXPECT_EQ(s_HW_DB_BG_VRAM[64 * 32 + 40 * 32 - 1], 0x12);

  // Conceal: rows 2, 3, 20 and 21 at once, all of 2-21 after five runs.
  VosktchGraphics_StartTask(g, VOSKTCH_GFX_CONCEAL);
  EXPECT_EQ(OpenRows(g), Range(4, 19));
  EXPECT_EQ(RunUntilDone(g, VOSKTCH_GFX_CONCEAL), 5u);
  EXPECT_EQ(OpenRows(g), std::vector<u32>{});

  // The upper button pressed: source rows 0 1 2 3 4 4 4 5 of tile 72 at column 28, row 4.
  VosktchGraphics_StartTask(g, VOSKTCH_GFX_UP_PRESSED);
  const u16 *frame = (const u16 *)Bg_GetTilemapBuffer(g->bgConfig, VOSKTCH_LAYER_FRAME);
  const u32 upRows[8] = {0, 1, 2, 3, 4, 4, 4, 5}, downRows[8] = {0, 1, 2, 2, 2, 3, 4, 5};
  for (u32 r = 0; r < 8; r++)
    for (u32 c = 0; c < 4; c++) EXPECT_EQ(frame[(4 + r) * 32 + 28 + c], 0xF000 | (72 + upRows[r] * 32 + c)) << r;
  VosktchGraphics_StartTask(g, VOSKTCH_GFX_DOWN_RELEASED);
  for (u32 r = 0; r < 8; r++) EXPECT_EQ(frame[(12 + r) * 32 + 28], 0xF000 | (92 + downRows[r] * 32)) << r;

  // The counter for app 9 shows 1 and 0, the units 16 pixels to the right.
  VosktchGraphics_StartTask(g, VOSKTCH_GFX_LOAD_COUNTER);
  VosktchAppCounter &counter = g->appCounter;
  ASSERT_TRUE(counter.loaded);
  const G2dAnimBank *bank = counter.spriteData.animBank;
  EXPECT_EQ(counter.tens->cellAnimation.animCtrl.pAnimSequence, QVS_G2dGetAnimSequenceByIdx(bank, 1));
  EXPECT_EQ(counter.units->cellAnimation.animCtrl.pAnimSequence, QVS_G2dGetAnimSequenceByIdx(bank, 0));
  EXPECT_EQ(counter.units->x - counter.tens->x, 16 << 12);
  EXPECT_EQ(counter.tens->paletteOffset, 15);
  shownAppID = 0;
  VosktchGraphics_StartTask(g, VOSKTCH_GFX_COUNTER_DIGITS);
  EXPECT_EQ(counter.tens->cellAnimation.animCtrl.pAnimSequence, QVS_G2dGetAnimSequenceByIdx(bank, 0));
  EXPECT_EQ(counter.units->cellAnimation.animCtrl.pAnimSequence, QVS_G2dGetAnimSequenceByIdx(bank, 1));
  // After the vertical blank the two digits are the sprite pool's entries.
  MainLoopPass();
  EXPECT_EQ(g->animationManager->usedCount, 2);
  EXPECT_EQ(g->animationManager->oamBuffer[0].attr2 >> 12, 15u) << "palette offset 15";
  VosktchGraphics_StartTask(g, VOSKTCH_GFX_UNLOAD_COUNTER);
  EXPECT_FALSE(counter.loaded);
  EXPECT_EQ(g->animationManager->usedCount, 0);

  // The placeholder text on the frame's layer: glyphs 1-3, then 0 and 7.
  Vosktch_ShowUnusedDummyText(g->bgConfig, 7, VOSKTCH_LAYER_FRAME);
  const struct {
    u32 column, tile;
  } glyphs[] = {{9, 2}, {11, 4}, {13, 6}, {15, 16}, {17, 38}};
  for (const auto &c : glyphs) {
    EXPECT_EQ(frame[11 * 32 + c.column], c.tile) << c.column;
    EXPECT_EQ(frame[11 * 32 + c.column + 1], c.tile + 1);
    EXPECT_EQ(frame[12 * 32 + c.column], c.tile + 8);
    EXPECT_EQ(frame[12 * 32 + c.column + 1], c.tile + 9);
  }

  VosktchGraphics_StartTask(g, VOSKTCH_GFX_LOAD_COUNTER);
  VosktchGraphics_StartTask(g, VOSKTCH_GFX_FREE_TILEMAPS);
  EXPECT_EQ(Bg_GetTilemapBuffer(g->bgConfig, VOSKTCH_LAYER_COVER), nullptr);
  VosktchGraphics_Close(g);  // the counter still loaded: removed too
  MainLoopPass();
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(VOSKTCH_SYSTEM_HEAP), free7_);
  VosktchGraphics_Close(nullptr);
}

TEST_F(VosktchGraphicsInField, CreationThatRunsOutOfHeap7LeavesTheSlotEmpty) {
  u32 shownAppID = 0;
  // Heap 7 with less and less taken: every failing step (the object, the
  // sprite pool's parts, the layers' record) frees what it made.
  u32 failures = 0;
  bool made = false;
  for (u32 room = 0x40; room < 0x8000 && !made; room += 0x40) {
    void *taken = Heap_Alloc(VOSKTCH_SYSTEM_HEAP, free7_ - room);
    if (!taken) continue;
    const u32 before = HeapExp_FndGetTotalFreeSize(VOSKTCH_SYSTEM_HEAP);
    VosktchGraphics *g = (VosktchGraphics *)&shownAppID;
    made = VosktchGraphics_Main(&g, &shownAppID, RenderOam_GetScreenOam(1), nullptr);
    if (made) {
      EXPECT_NE(g, nullptr);
      VosktchGraphics_Close(g);
    } else {
      failures++;
      EXPECT_EQ(g, nullptr) << room;
    }
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(VOSKTCH_SYSTEM_HEAP), before) << room;
    Heap_Free(taken);
  }
  EXPECT_TRUE(made);
  EXPECT_GT(failures, 3u);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(VOSKTCH_SYSTEM_HEAP), free7_);
}

} // namespace f_vosktch_graphics_test
