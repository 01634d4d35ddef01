// Palette fades stepped by their task and uploaded to palette memory, the
// direct blends and the grey filter; the brightness controller's levels
// frame by frame in the blend registers; the sprite palette slots handed
// out in runs and loaded from the kit's archive into a fade.
#include <cstring>
#include <vector>

#include "gx/gx_hw.h"
#include "m1_test.h"
#include "m1/actor_tool.h"
#include "m1/brightness.h"
#include "m1/cl_act.h"
#include "m1/palette_fade.h"
#include "m1/tcb.h"
#include "m1kit.h"
#include "kit_clact.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace m1_palette_fade_test {

// One channel value in all three channels.
constexpr u16 Grey(u16 v) { return (u16)(v | v << 5 | v << 10); }

u16 At(const u8 *memory, u32 colour) {
  u16 c;
  // A colour is two bytes, so colour 16 starts at byte 32; copying avoids an unaligned read.
  std::memcpy(&c, memory + 2 * colour, 2);
  return c;
}

// Fixture with area 0 filled with white: 512 bytes, 256 colours, sixteen palettes of 16. A start
// blends at once, each task run moves a fade on, and colours reach palette memory at a transfer.
class PaletteFadeTest : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
    tasksMemory_ = QJL_HeapAllocate(0, QJL_TCBMgrCalcAllocSize(4), FALSE, "t", 1);
    tasks_ = QJL_TCBMgrCreate(4, tasksMemory_);
    fade_ = PaletteFade_Create(0);
    PaletteFade_AllocBuffer(fade_, 0, 512, 0);
    const std::vector<u16> white(256, 0x7FFF);
    PaletteFade_LoadData(fade_, white.data(), 0, 0, 512);
  }
  // Task runs until no area fades, at most `most`.
  int RunsUntilIdle(int most = 100) {
    int runs = 0;
    while (PaletteFade_GetActiveMask(fade_) && runs < most) {
      QJL_TCBMgrUpdate(tasks_);
      runs++;
    }
    return runs;
  }
  // Buffer 0 holds the faded colours and buffer 1 the loaded ones they are blended from.
  u16 Faded(u32 area, u32 colour) const { return PaletteFade_GetColor(fade_, area, 0, colour); }
  void *tasksMemory_ = nullptr;
  QJL_TCBMgr *tasks_ = nullptr;
  PaletteFade *fade_ = nullptr;
};

TEST_F(PaletteFadeTest, AFadeBlendsAtEachLevelAndUploadsUntilItsLastTransfer) {
  ASSERT_TRUE(PaletteFade_StartFade(fade_, 1u << 0, 0x0001, 0, 0, 16, 0, tasks_));
  // Read before any task run, because the start itself already blends at the first level.
  std::vector<u16> seen = {Faded(0, 0)};
  while (PaletteFade_GetActiveMask(fade_) && seen.size() < 20) {
    QJL_TCBMgrUpdate(tasks_);
    seen.push_back(Faded(0, 0));
  }
  std::vector<u16> want;
  // The shift rounds down: at level 2, -62 >> 4 is -4, so white's 31 becomes 27. Nine levels come
  // from the start and eight runs.
  for (u16 level = 0; level <= 16; level += 2) want.push_back(Grey((u16)(31 + ((-31 * level) >> 4))));
  EXPECT_EQ(seen, want) << "0, 2, ... 16: the start blend, then one a run";
  EXPECT_EQ(Faded(0, 16), 0x7FFF) << "palette 1 not in the mask";
  PaletteFade_Transfer(fade_);
  EXPECT_EQ(At(s_HW_BG_PLTT, 0), 0) << "the last run's area still goes up";
  EXPECT_EQ(fade_->control & PFCTRL_STATE, 0u) << "then the work is idle";
  // A mark put straight into the faded buffer. Palette memory still reads 0 after the transfer, so
  // an idle area is not sent again.
  PaletteFade_GetFadedBuffer(fade_, 0)[0] = 0x1234;
  PaletteFade_Transfer(fade_);
  EXPECT_EQ(At(s_HW_BG_PLTT, 0), 0);
  // Back from 16 to 0 ends on the source colours.
  ASSERT_TRUE(PaletteFade_StartFade(fade_, 1u << 0, 0x0001, 0, 16, 0, 0, tasks_));
  RunsUntilIdle();
  EXPECT_EQ(Faded(0, 5), 0x7FFF);
}

TEST_F(PaletteFadeTest, WaitsAndSteps) {
  struct Case {
    s8 wait;
    // Wait 0 moves 2 levels a run: 16 / 2 = 8. Wait 3 steps on the first run and on every fourth
    // after it: 1 + 7 * 4 = 29. A negative wait widens the step: -2 gives 4 levels and 4 runs, -14
    // gives 16 and one run. Wait -100 also ends on its first run, held at the target.
    int runs;
  } cases[] = {{0, 8}, {3, 29}, {-2, 4}, {-14, 1}, {-100, 1}};
  for (const Case &c : cases) {
    ASSERT_TRUE(PaletteFade_StartFade(fade_, 1u << 0, 0xFFFF, c.wait, 0, 16, 0, tasks_));
    EXPECT_EQ(RunsUntilIdle(), c.runs) << "wait " << (int)c.wait;
    EXPECT_EQ(Faded(0, 255), 0) << "wait " << (int)c.wait;
    EXPECT_EQ(fade_->control & PFCTRL_TASK, 0u) << "the task removed itself";
  }
}

TEST_F(PaletteFadeTest, StartLeavesARunningAreaRestartTakesItAndStopHaltsAll) {
  ASSERT_TRUE(PaletteFade_StartFade(fade_, 1u << 0, 0x0001, 3, 0, 16, 0, tasks_));
  QJL_TCBMgrUpdate(tasks_);
  const u16 mid = Faded(0, 0);
  // A refused start must not touch the running fade's colours, although its own level 16 would
  // have shown at once.
  EXPECT_FALSE(PaletteFade_StartFade(fade_, 1u << 0, 0x0001, 0, 16, 16, 0x001F, tasks_)) << "already fading";
  EXPECT_EQ(Faded(0, 0), mid);
  EXPECT_TRUE(PaletteFade_RestartFade(fade_, 1u << 0, 0x0001, 0, 16, 16, 0x001F, tasks_));
  EXPECT_EQ(Faded(0, 0), 0x001F);
  // Start and target are equal, yet the fade stays active until a run ends it.
  EXPECT_EQ(RunsUntilIdle(), 1);
  // A stop ends every fade at the next run and keeps the faded colours.
  ASSERT_TRUE(PaletteFade_StartFade(fade_, 1u << 0, 0x0001, 0, 0, 16, 0x7C00, tasks_));
  QJL_TCBMgrUpdate(tasks_);
  const u16 stopped = Faded(0, 0);
  // The request takes effect in the task's next run, so the mask is read after an update. The
  // colour stays half-way, neither finished nor put back.
  PaletteFade_RequestStop(fade_);
  QJL_TCBMgrUpdate(tasks_);
  EXPECT_EQ(PaletteFade_GetActiveMask(fade_), 0u);
  EXPECT_EQ(Faded(0, 0), stopped);
  EXPECT_EQ(fade_->control & PFCTRL_TASK, 0u);
  // Transfer-all uploads every area every time, idle or not.
  PaletteFade_AllocBuffer(fade_, 3, 64, 0);
  const std::vector<u16> blue(32, 0x7C00);
  PaletteFade_LoadData(fade_, blue.data(), 3, 0, 64);
  PaletteFade_SetTransferAll(fade_, TRUE);
  for (int frame = 0; frame < 2; frame++) {
    // Wiped before each transfer, so the second pass finds the colour only if it was sent again
    // without any fade.
    std::memset(s_HW_DB_OBJ_PLTT, 0, 64);
    PaletteFade_Transfer(fade_);
    EXPECT_EQ(At(s_HW_DB_OBJ_PLTT, 31), 0x7C00) << frame;
  }
}

TEST_F(PaletteFadeTest, BuffersBoundLoadsBlendsAndPalettes) {
  // A 2-palette area: loads past it keep inside, a mask of all palettes
  // fades the two it holds.
  PaletteFade_AllocBuffer(fade_, 1, 64, 0);
  const std::vector<u16> red(64, 0x001F);
  // 128 bytes are 64 colours, more than the area's 32 can hold from here, so the load is cut at
  // the end of the area.
  PaletteFade_LoadData(fade_, red.data(), 1, 24, 128);
  EXPECT_EQ(PaletteFade_GetColor(fade_, 1, 1, 31), 0x001F);
  EXPECT_EQ(PaletteFade_GetColor(fade_, 1, 1, 32), 0) << "past the area";
  EXPECT_EQ(PaletteFade_GetColor(fade_, 1, 2, 31), 0) << "neither buffer";
  // 64 bytes are two palettes, so the mask 0xFFFF is cut to 0x0003. Kept whole, it would reach
  // past the buffers.
  ASSERT_TRUE(PaletteFade_StartFade(fade_, 1u << 1, 0xFFFF, -14, 16, 16, 0x7FFF, tasks_));
  EXPECT_EQ(fade_->areas[1].fade.paletteMask, 0x0003);
  EXPECT_EQ(PaletteFade_GetColor(fade_, 1, 0, 31), 0x7FFF);
  RunsUntilIdle();
  // An area without buffers fades and uploads nothing.
  EXPECT_TRUE(PaletteFade_StartFade(fade_, 1u << 7, 0xFFFF, 0, 0, 16, 0, tasks_));
  EXPECT_EQ(fade_->areas[7].fade.paletteMask, 0);
  RunsUntilIdle();
  PaletteFade_Transfer(fade_);
  // Direct blends: 0x7FFF toward 0 at 8 is 0x3DEF, the shift rounding down.
  u16 out = 0;
  const u16 white = 0x7FFF;
  BlendColors(&white, &out, 1, 8, 0);
  EXPECT_EQ(out, 0x3DEF);
  // Mask bit 1 is palette 1, colours 16 to 31. Full level 16 replaces them with the target, and
  // colour 32, the first of palette 2, stays white.
  PaletteFade_BlendPalettes(fade_, 0, 0x0002, 16, 0x03E0);
  EXPECT_EQ(Faded(0, 16), 0x03E0);
  EXPECT_EQ(Faded(0, 32), 0x7FFF) << "palette 1 alone";
  // Ten colours from 30 would run to 39; the area ends at 31.
  PaletteFade_BlendBuffer(fade_, 1, 30, 10, 16, 0x7C00);
  EXPECT_EQ(PaletteFade_GetColor(fade_, 1, 0, 31), 0x7C00);
  // The grey filter through an identity table.
  u8 identity[32];
  // With the identity table the grey level passes through unchanged. Full red becomes 0x2529,
  // which is 9 in each channel, and white stays 31 in each.
  for (u8 i = 0; i < 32; i++) identity[i] = i;
  u16 colours[2] = {0x001F, 0x7FFF};
  EXPECT_EQ(ColorFilter_ApplyLUT(colours, 2, identity), 2u);
  EXPECT_EQ(colours[0], 0x2529);
  EXPECT_EQ(colours[1], 0x7FFF);
}

TEST_F(PaletteFadeTest, ColoursFromPaletteMemoryAndFromTheArchive) {
  PaletteFade_AllocBuffer(fade_, 2, 512, 0);
  for (u32 i = 0; i < 256; i++) {
    // A different value at each index, so a colour copied to the wrong place would show.
    const u16 c = (u16)(i * 3);
    std::memcpy(s_HW_OBJ_PLTT + 2 * i, &c, 2);
  }
  // 64 bytes from colour 250 would run to 281, but the palette memory ends at 255, so six colours
  // are taken.
  PaletteFade_LoadFromVRAM(fade_, 2, 250, 64);
  EXPECT_EQ(PaletteFade_GetColor(fade_, 2, 1, 255), 255 * 3) << "up to the end of palette memory";
  PaletteFade_LoadFromVRAM(fade_, 5, 0, 32);  // not a standard area: nothing
  UseKitArchive(romfix::ArchivePath(m1kit::kBgArchive).c_str());
  KitArchivePaths();
  PaletteFade_LoadVCLREx(fade_, m1kit::kBgArchive, m1kit::kG2dTwoPalettes, 0, 0, 0, 0, 1);
  EXPECT_EQ(PaletteFade_GetColor(fade_, 0, 1, 30), (u16)(31 * 0x0421)) << "from the file's second colour";
  EXPECT_EQ(PaletteFade_GetColor(fade_, 0, 1, 31), 0x7FFF) << "the file's 32 colours, less the one skipped";
  EXPECT_EQ(PaletteFade_GetColor(fade_, 0, 0, 30), (u16)(31 * 0x0421)) << "both buffers";
  // Measured before the failing load, so a buffer left behind by it would show as less free
  // memory.
  const u32 free = QJL_HeapGetFreeSize(0);
  PaletteFade_LoadVCLR(fade_, m1kit::kBgArchive, 999, 0, 0, 32, 0);
  EXPECT_EQ(QJL_HeapGetFreeSize(0), free) << "no member: nothing kept";
}

// ---------------------------------------------------------------- brightness

s32 BlendLevel(bool sub) {
  const u32 base = sub ? (u32)GX_REG_SUB : 0u;
  const u16 control = GXi_Reg16(base + GX_REG_BLDCNT);
  const s32 y = GXi_Reg16(base + GX_REG_BLDY);
  // The register holds a plain 0 to 16. Both effect bits set mean darker, which is given here as a
  // negative level to match the controller's arguments.
  return (control & 0xC0) == 0xC0 ? -y : y;
}

TEST_F(PaletteFadeTest, BrightnessReachesItsTargetOnTheLastFrame) {
  struct Case {
    u8 duration;
    s16 start, target;
    std::vector<s32> levels;
  } cases[] = {
      {10, 0, -16, {-1, -3, -4, -6, -8, -9, -11, -12, -14, -16}},
      {4, -16, 0, {-12, -8, -4, 0}},
      {16, 0, 16, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
  };
  for (const Case &c : cases) {
    // The target comes before the start in this call, the other way round from the case table. The
    // start level is written at once, before any update.
    BrightnessController_StartTransition(c.duration, c.target, c.start, 0x3F, BRIGHTNESS_MAIN);
    EXPECT_EQ(BlendLevel(false), c.start);
    std::vector<s32> levels;
    while (!BrightnessController_IsTransitionComplete(BRIGHTNESS_MAIN) && levels.size() < 40) {
      BrightnessController_Update();
      levels.push_back(BlendLevel(false));
    }
    EXPECT_EQ(levels, c.levels) << (int)c.duration;
    EXPECT_EQ(GXi_Reg16(GX_REG_BLDCNT) & 0x3F, 0x3F) << "the planes";
  }
  EXPECT_FALSE(BrightnessController_IsTransitionComplete(0)) << "which 0 is never complete";
  BrightnessController_StartTransition(0, 16, 0, 1, BRIGHTNESS_BOTH);
  EXPECT_TRUE(BrightnessController_IsTransitionComplete(BRIGHTNESS_BOTH)) << "duration 0 starts nothing";
  // Both screens, the main one reset: the sub goes on.
  BrightnessController_StartTransition(4, -16, 0, 1, BRIGHTNESS_BOTH);
  BrightnessController_Reset(BRIGHTNESS_MAIN);
  EXPECT_TRUE(BrightnessController_IsTransitionComplete(BRIGHTNESS_MAIN));
  // Both counts as complete when neither screen is still moving, so the sub screen alone keeps it
  // open. One of its four frames then gives -16 / 4 = -4.
  EXPECT_FALSE(BrightnessController_IsTransitionComplete(BRIGHTNESS_BOTH));
  BrightnessController_Update();
  EXPECT_EQ(BlendLevel(true), -4);
  EXPECT_EQ(BlendLevel(false), 0);
  // Setting a level directly also ends the sub screen's running transition.
  BrightnessController_SetScreenBrightness(8, 1, BRIGHTNESS_SUB);
  EXPECT_EQ(BlendLevel(true), 8);
  EXPECT_TRUE(BrightnessController_IsTransitionComplete(BRIGHTNESS_BOTH));
}

// ---------------------------------------------------------------- palette slots

TEST_F(PaletteFadeTest, SlotsGoInRunsAndComeBackWhole) {
  ActorPalSlots *slots = ActorTool_CreatePalSlots(0, 16, 4);
  // A run goes to the lowest gap that fits and its first slot is returned. These three take 0 to
  // 2, 3 to 4 and 5 to 7. Each slot stores the first index of its run, which is how a free finds
  // the whole run.
  EXPECT_EQ(ActorPalSlots_Alloc(slots, 3, 0), 0u);
  EXPECT_EQ(ActorPalSlots_Alloc(slots, 2, 0), 3u);
  EXPECT_EQ(ActorPalSlots_Alloc(slots, 3, 0), 5u);
  ActorPalSlots_Free(slots, 3, 0);
  EXPECT_EQ(slots->main[2], 0) << "the run before untouched";
  EXPECT_EQ(slots->main[5], 5) << "the run after untouched";
  EXPECT_EQ(ActorPalSlots_Alloc(slots, 2, 0), 3u);
  // The freed gap at 3 has just been refilled, so three slots first fit at 8.
  EXPECT_EQ(ActorPalSlots_Alloc(slots, 3, 0), 8u);
  // The sub screen has four usable slots: a run past them never fits and marks nothing.
  EXPECT_EQ(ActorPalSlots_Alloc(slots, 3, 1), 0u);
  // The answer 0 is also that of a run placed at slot 0, so the slot table is read to tell that
  // nothing was taken.
  EXPECT_EQ(ActorPalSlots_Alloc(slots, 2, 1), 0u) << "none left: 0, unmarked";
  EXPECT_EQ(slots->sub[3], ACTOR_PAL_SLOT_FREE);
  EXPECT_EQ(ActorPalSlots_Alloc(slots, 1, 1), 3u);
  ActorTool_DeletePalSlots(slots);
}

TEST_F(PaletteFadeTest, PalettesLoadIntoTheirRunAndIntoTheFade) {
  UseKitArchive(romfix::ArchivePath(m1kit::kBgArchive).c_str());
  KitArchivePaths();
  // The memory banks are set before the sprite system, which is created with the same banks.
  QJL_BGSysVRAMBanks banks = m1test::KitRecord<QJL_BGSysVRAMBanks>(m1kit::KitVramBanks());
  QJL_BGSysInitVRAM(0);
  QJL_BGSysSetVRAMBanks(&banks);
  ClActSysSetup setup = m1test::KitRecord<ClActSysSetup>(m1kit::KitClActSetup());
  ClActSys_Create(&setup, &banks, 0);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(m1kit::kBgArchive, 0);
  ActorPalSlots *slots = ActorTool_CreatePalSlots(0, 16, 16);
  PaletteFade_AllocBuffer(fade_, 3, 512, 0);
  // Takes slot 0 of the sub screen, so the two palettes loaded next must go to slots 1 and 2 and
  // not to the start of palette memory.
  EXPECT_EQ(ActorPalSlots_Alloc(slots, 1, 1), 0u);
  const s32 res = ActorTool_LoadPalettesFade(fade_, slots, arc, m1kit::kG2dTwoPalettes, 1, 2, 0);
  ASSERT_GE(res, 0);
  EXPECT_EQ(ActorTool_GetPalSlot(slots, (u32)res, 1), 1u);
  // Slot 1 begins at colour 16. Colour 5 of the file's ramp is 5 in each channel, 0x14A5.
  EXPECT_EQ(At(s_HW_DB_OBJ_PLTT, 16 + 5), (u16)(5 * 0x0421)) << "at slot 1 of the sub screen";
  EXPECT_EQ(PaletteFade_GetColor(fade_, 3, 1, 16 + 31), (u16)(31 * 0x0421)) << "and in the fade";
  // A member that is no palette gives its run back.
  EXPECT_LT(ActorTool_LoadPalette(slots, arc, 999, 1, 2, 0), 0);
  EXPECT_EQ(slots->sub[3], ACTOR_PAL_SLOT_FREE);
  // Freeing by the resource handle clears the run at 1 and leaves the separate run at 0 in place.
  ActorTool_FreePalette(slots, (u32)res, 1);
  EXPECT_EQ(slots->sub[1], ACTOR_PAL_SLOT_FREE);
  EXPECT_EQ(slots->sub[0], 0) << "the run at 0 kept";
  ActorTool_DeletePalSlots(slots);
  QJL_ArcToolFree(arc);
  ClActSys_Delete();
}

}  // namespace m1_palette_fade_test
