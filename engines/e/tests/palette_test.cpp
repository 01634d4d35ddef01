// Palette buffers: loads into both arrays (refused past a buffer or a
// resource), the blend and the tints, timed fades stepped by their task and
// committed after the wait, and the immediate fractional fade.
#include <cstring>
#include <vector>

#include "gx/gx_hw.h"

#include "fade_fixture.h"
#include "e/heap.h"
#include "e/palette.h"

using namespace QZ_NS;

namespace e_palette_test {

// Joins the two bytes of colour i, low byte first. The index counts colours, not bytes: colour 15
// is bytes 30 and 31.
u16 Hw(const u8 *area, u32 i) { return (u16)(area[2 * i] | area[2 * i + 1] << 8); }

// Each test starts from a fresh PaletteData without buffers, so a test has to allocate a buffer,
// directly or through Fill, before it loads or fades one.
class Palette : public etest::FadeTest {
 protected:
  void SetUp() override {
    FadeTest::SetUp();
    pd_ = PaletteData_Init(kHeap);
    ASSERT_NE(pd_, nullptr);
  }
  // The size is in bytes, as the allocation and the load take it, while the vector counts colours:
  // 512 bytes are 256 colours. The load fills both arrays, so a buffer starts out unblended.
  void Fill(u32 id, u32 size, u16 colour) {
    PaletteData_AllocBuffers(pd_, id, size, kHeap);
    std::vector<u16> c(size / 2, colour);
    PaletteData_LoadPalette(pd_, c.data(), id, 0, (u16)size);
  }
  // One frame as the loop runs it: the task queue, then the commit.
  void Frame() {
    // The task runs before the commit, so the colours blended in a frame reach the hardware area
    // in that same frame.
    RunMain();
    PaletteData_PushTransparentBuffers(pd_);
  }
  PaletteData *pd_ = nullptr;
};

TEST_F(Palette, TheBlendShiftsArithmeticallyAndTheTintsMakeGrey) {
  u16 src[3] = {0x7C1F, 0x001F, 0x7FFF}, out[3];
  BlendPalette(src, out, 3, 8, 0);
  // Red and blue are 31 here: 31 + ((-31 * 8) >> 4) = 31 - 16 = 15 in both, and green stays 0.
  EXPECT_EQ(out[0], 0x3C0F);
  BlendPalette(src, out, 3, 1, 0);
  // Truncating towards zero would give 30 instead, as -31 >> 4 is -2.
  EXPECT_EQ(out[1], 29) << "31 + ((-31 * 1) >> 4) rounds down";
  BlendPalette(src, out, 3, 16, 0x7FFF);
  EXPECT_EQ(out[1], 0x7FFF);
  u16 grey[2] = {0x001F, 0x7FFF};
  TintPalette_GrayScale(grey, 2);
  EXPECT_EQ(grey[0], 9 | 9 << 5 | 9 << 10) << "76 * 31 >> 8";
  EXPECT_EQ(grey[1], 0x7FFF);
  u16 tone[1] = {0x7FFF};
  // The factors are in 256ths, for red, green and blue in turn: 31 * 128 >> 8 is 15, and 31 * 512
  // >> 8 is 62, which has to be capped at 31 to stay within its five bits.
  TintPalette_CustomTone(tone, 1, 256, 128, 512);
  EXPECT_EQ(tone[0], 31 | 15 << 5 | 31 << 10) << "unchanged, halved, doubled and capped";
}

TEST_F(Palette, LoadsFillBothArraysAndStopAtTheBuffer) {
  PaletteData_AllocBuffers(pd_, PLTTBUF_MAIN_BG, 64, kHeap);
  const u16 colours[4] = {1, 2, 3, 4};
  // The offset counts colours but the size counts bytes: 4 bytes at offset 30 are colours 30 and
  // 31, the last two of a 64-byte buffer.
  PaletteData_LoadPalette(pd_, colours, PLTTBUF_MAIN_BG, 30, 4);
  EXPECT_EQ(PaletteData_GetBufferColorAtIndex(pd_, PLTTBUF_MAIN_BG, 1, 31), 2);
  EXPECT_EQ(PaletteData_GetBufferColorAtIndex(pd_, PLTTBUF_MAIN_BG, 0, 30), 1);
  EXPECT_EQ(etest::gAsserts, 0u);
  PaletteData_LoadPalette(pd_, colours, PLTTBUF_MAIN_BG, 31, 4);  // one colour past the end
  EXPECT_EQ(etest::gAsserts, 1u);
  // The refusal is for the whole load. Had the part that fits been written, colour 31 would now be
  // 1.
  EXPECT_EQ(PaletteData_GetBufferColorAtIndex(pd_, PLTTBUF_MAIN_BG, 1, 31), 2) << "nothing written";
  EXPECT_EQ(PaletteData_GetBufferColorAtIndex(pd_, PLTTBUF_MAIN_BG, 2, 0), 0);
  EXPECT_EQ(etest::gAsserts, 2u) << "a selector but 0 or 1";

  // From the kit's palette member: the whole, from a source index, or refused.
  PaletteData_AllocBuffers(pd_, PLTTBUF_SUB_BG, 512, kHeap);
  const u32 before = HeapExp_FndGetTotalFreeSize(kHeap);
  // A size of 0 loads the whole member, here 256 colours.
  PaletteData_LoadVarc(pd_, ekit::kGfxArchive, ekit::kGfxPalette, kHeap, PLTTBUF_SUB_BG, 0, 0);
  for (u16 i : {0, 17, 255}) EXPECT_EQ(PaletteData_GetBufferColorAtIndex(pd_, PLTTBUF_SUB_BG, 0, i), ekit::KitColour(i));
  // These 32 bytes are 16 colours from source index 200, so colour 3 of the buffer is the
  // resource's colour 203.
  PaletteData_LoadFromVarc(pd_, ekit::kGfxArchive, ekit::kGfxPalette, kHeap, PLTTBUF_SUB_BG, 32, 0, 200);
  EXPECT_EQ(PaletteData_GetBufferColorAtIndex(pd_, PLTTBUF_SUB_BG, 1, 3), ekit::KitColour(203));
  EXPECT_EQ(etest::gAsserts, 2u);
  PaletteData_LoadFromVarc(pd_, ekit::kGfxArchive, ekit::kGfxPalette, kHeap, PLTTBUF_SUB_BG, 32, 0, 250);
  EXPECT_EQ(etest::gAsserts, 3u) << "six colours left in the resource";
  PaletteData_LoadVarc(pd_, ekit::kGfxArchive, ekit::kGfxPalette, kHeap, PLTTBUF_MAIN_BG, 0, 0);
  EXPECT_EQ(etest::gAsserts, 4u) << "a 512-byte palette into a 64-byte buffer";
  EXPECT_EQ(PaletteData_GetBufferColorAtIndex(pd_, PLTTBUF_MAIN_BG, 1, 0), 0);
  PaletteData_LoadVarc(pd_, ekit::kGfxArchive, 99, kHeap, PLTTBUF_SUB_BG, 0, 0);
  EXPECT_GE(etest::gAsserts, 5u) << "a missing member";
  // A missing member may assert more than once, so the count is pinned to keep the exact counts
  // below valid.
  etest::gAsserts = 5;
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), before) << "the resource blocks go back";

  // A copy takes the source's loaded colours into both of the target's arrays.
  PaletteData_FillPaletteInBuffer(pd_, PLTTBUF_SUB_BG, 0, 0x1234, 0, 16);
  // Eight bytes are four colours, source 0 to 3 into target 16 to 19. Target 17 is therefore
  // source colour 1, loaded above as the resource's 201, and not the 0x1234 just filled into one
  // array.
  PaletteData_CopyPalette(pd_, PLTTBUF_SUB_BG, 0, PLTTBUF_MAIN_BG, 16, 8);
  EXPECT_EQ(PaletteData_GetBufferColorAtIndex(pd_, PLTTBUF_MAIN_BG, 0, 17), ekit::KitColour(201));
  EXPECT_EQ(PaletteData_GetBufferColorAtIndex(pd_, PLTTBUF_MAIN_BG, 1, 17), ekit::KitColour(201));
  PaletteData_FillPaletteInBuffer(pd_, PLTTBUF_MAIN_BG, 2, 0x1234, 30, 33);
  EXPECT_EQ(etest::gAsserts, 6u) << "a fill past the buffer";

  // The hardware's colours read back, standard areas only.
  s_HW_OBJ_PLTT[10] = 0x34, s_HW_OBJ_PLTT[11] = 0x12;
  PaletteData_AllocBuffers(pd_, PLTTBUF_MAIN_OBJ, 32, kHeap);
  // Offset 4 and 4 bytes read colours 4 and 5; colour 5 is the byte pair at 10 and 11 set above.
  PaletteData_LoadPaletteSlotFromHardware(pd_, PLTTBUF_MAIN_OBJ, 4, 4);
  EXPECT_EQ(PaletteData_GetBufferColorAtIndex(pd_, PLTTBUF_MAIN_OBJ, 0, 5), 0x1234);
  PaletteData_LoadPaletteSlotFromHardware(pd_, PLTTBUF_MAIN_BG_EXT0, 0, 4);
  EXPECT_EQ(etest::gAsserts, 7u);
}

TEST_F(Palette, AFadeOfDelayZeroBlendsNineTimesAndItsLastColoursAreCommitted) {
  Fill(PLTTBUF_MAIN_BG, 32, 0);
  std::memset(s_HW_BG_PLTT, 0, 32);
  // The start itself blends once at level 0, and eight runs of step 2 bring the level to 16, which
  // makes nine blends.
  ASSERT_TRUE(PaletteData_BeginPaletteFade(pd_, 1 << PLTTBUF_MAIN_BG, 0xFFFF, 0, 0, 16, 0x7FFF));
  EXPECT_EQ(pd_->state, 1u);
  EXPECT_EQ(PaletteData_GetSelectedBuffersBitmask(pd_), 1u);
  PaletteData_PushTransparentBuffers(pd_);
  EXPECT_EQ(Hw(s_HW_BG_PLTT, 0), 0) << "the start blends at level 0";
  std::vector<u16> seen;
  for (int f = 0; f < 8; f++) {
    Frame();
    seen.push_back(Hw(s_HW_BG_PLTT, 0) & 0x1F);
  }
  // Each value is 31 * level >> 4: level 2 gives 62 >> 4 = 3 and level 16 gives 31.
  EXPECT_EQ(seen, (std::vector<u16>{3, 7, 11, 15, 19, 23, 27, 31})) << "levels 2, 4 ... 16 towards white";
  EXPECT_EQ(PaletteData_GetSelectedBuffersBitmask(pd_), 0u);
  EXPECT_EQ(pd_->fadeTaskActive, 0u) << "the task ended with the fade";
  // The last step clears the buffer's selection before the commit, so it is the state that still
  // lets the final colours through; the commit then clears it.
  EXPECT_EQ(pd_->state, 0u) << "the commit after the last step";
  std::memset(s_HW_BG_PLTT, 0, 2);
  Frame();
  EXPECT_EQ(Hw(s_HW_BG_PLTT, 0), 0) << "nothing is uploaded once the fade is over";
}

TEST_F(Palette, StartsStepsAndMasks) {
  Fill(PLTTBUF_MAIN_BG, 64, 0x7FFF);  // palettes 0 and 1
  Fill(PLTTBUF_SUB_BG, 512, 0x7FFF);
  // A bit past the buffer's palettes is left out.
  ASSERT_TRUE(PaletteData_BeginPaletteFade(pd_, 3, 0x0007, -1, 0, 16, 0));
  // A 64-byte buffer holds two palettes of 16 colours, so mask 7 is cut to 3. The 512-byte buffer
  // has 16 palettes and keeps all three bits.
  EXPECT_EQ(pd_->buffers[0].selected.paletteMask, 0x3);
  EXPECT_EQ(pd_->buffers[1].selected.paletteMask, 0x7);
  EXPECT_EQ(pd_->buffers[0].selected.step, 3u) << "delay -1: step 3, no waiting";
  EXPECT_EQ(pd_->buffers[0].selected.delay, 0u);
  // A running buffer is left alone; the forced start restarts it.
  EXPECT_FALSE(PaletteData_BeginPaletteFade(pd_, 1, 0xFFFF, 3, 8, 0, 0x1F));
  // The current level is the one to blend next: the start blended level 0 and moved on by 3. A
  // start that had gone through would show 6.
  EXPECT_EQ(pd_->buffers[0].selected.cur, 3u);
  EXPECT_TRUE(PaletteData_ForceBeginPaletteFade(pd_, 1, 0xFFFF, 3, 8, 0, 0x1F));
  EXPECT_EQ(pd_->buffers[0].selected.step, 2u);
  EXPECT_EQ(pd_->buffers[0].selected.cur, 6u) << "the start's step, down from 8";
  EXPECT_EQ(PaletteData_GetSelectedBuffersBitmask(pd_), 1u) << "the forced mask replaces the running one";
  // Delay 3: a step at the first run, then one every four frames.
  std::vector<u32> levels;
  for (int f = 0; f < 9; f++) {
    RunMain();
    levels.push_back(pd_->buffers[0].selected.cur);
  }
  // The first run blends level 6 and moves on to 4. Three runs of waiting follow each step, so 2
  // comes at the fifth run and 0 at the ninth.
  EXPECT_EQ(levels, (std::vector<u32>{4, 4, 4, 4, 2, 2, 2, 2, 0}));

  // Start equal to end: blended at the start and at the first run, which ends it.
  PaletteData *other = PaletteData_Init(kHeap);
  PaletteData_AllocBuffers(other, PLTTBUF_SUB_OBJ, 32, kHeap);
  ASSERT_TRUE(PaletteData_BeginPaletteFade(other, 1 << PLTTBUF_SUB_OBJ, 1, 0, 5, 5, 0));
  // Only a start below its end counts up, so equal levels are marked as decreasing.
  EXPECT_EQ(other->buffers[PLTTBUF_SUB_OBJ].selected.decreasing, 1u);
  EXPECT_EQ(PaletteData_GetSelectedBuffersBitmask(other), 1u << PLTTBUF_SUB_OBJ);
  RunMain();
  EXPECT_EQ(PaletteData_GetSelectedBuffersBitmask(other), 0u);
  // An end asked for stops the task with the colours where they are.
  ASSERT_TRUE(PaletteData_BeginPaletteFade(other, 1 << PLTTBUF_SUB_OBJ, 1, 10, 0, 16, 0));
  // The buffer is still selected here, whatever the name says: the next run drops the selection
  // and ends the task.
  PaletteData_ScheduleFadeTaskEndIfNoSelectedBuffers(other);
  RunMain();
  EXPECT_EQ(other->fadeTaskActive, 0u);
  EXPECT_EQ(PaletteData_GetSelectedBuffersBitmask(other), 0u);
  // The state is cleared by a commit, and this test makes none.
  EXPECT_EQ(other->state, 1u);
}

TEST_F(Palette, AutoTransparentCommitsEveryAreaEveryFrame) {
  Fill(PLTTBUF_MAIN_BG, 32, 0x0123);
  Fill(PLTTBUF_SUB_OBJ, 32, 0x0456);
  Fill(PLTTBUF_MAIN_BG_EXT0 + 1, 512, 0x0789);
  PaletteData_PushTransparentBuffers(pd_);
  EXPECT_NE(Hw(s_HW_BG_PLTT, 0), 0x0123) << "state 0 and no auto: no commit";
  PaletteData_SetAutoTransparent(pd_, 1);
  PaletteData_PushTransparentBuffers(pd_);
  EXPECT_EQ(Hw(s_HW_BG_PLTT, 0), 0x0123);
  // Colour 15 is the last of the 32 bytes, so the area was copied to its end.
  EXPECT_EQ(Hw(s_HW_DB_OBJ_PLTT, 15), 0x0456);
  EXPECT_EQ(pd_->state, 0u);
  // Clearing the hardware areas by mask.
  ZeroPalettesByBitmask(1 << PLTTBUF_MAIN_BG, kHeap);
  EXPECT_EQ(Hw(s_HW_BG_PLTT, 0), 0);
  EXPECT_EQ(Hw(s_HW_DB_OBJ_PLTT, 15), 0x0456);
}

TEST_F(Palette, TheFractionalFadeTruncatesTowardsZeroAndCopiesTheRest) {
  Fill(PLTTBUF_MAIN_BG, 64, 0x001F);
  PaletteData_FadePalettesTowardsColorStep(pd_, 1, 0x0001, 160, 80, 0);
  // 31 * 80 / 160 is 15.5, cut to 15, which leaves 16. Rounding down as BlendPalette does would
  // take off 16 and leave 15.
  EXPECT_EQ(PaletteData_GetBufferColorAtIndex(pd_, 0, 0, 0), 16) << "31 - 31 * 80 / 160, truncated";
  EXPECT_EQ(PaletteData_GetBufferColorAtIndex(pd_, 0, 0, 16), 0x1F) << "palette 1 copied";
  EXPECT_EQ(pd_->state, 1u);
  // The state and this bit are left set for the next commit to upload the buffer.
  EXPECT_EQ(pd_->transparentBits, 1u);
  EXPECT_EQ(pd_->buffers[0].size, 64u) << "the buffer keeps its size";
}

} // namespace e_palette_test
