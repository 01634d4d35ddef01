// The display set-up seen in the simulated registers and memories, and the
// VRAM manager over the kit's bank and mapping tables.
#include <cstring>

#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "m1_test.h"
#include "m1/bg_sys.h"
#include "m1/vram.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace {

// Checks display and VRAM code against simulated hardware: a test plants a marker value in
// registers or memory, makes the call and reads back what changed. Accesses to bank memory sit
// between GX_SetBankForLCDC and GX_DisableBankForLCDC, which leaves the banks unassigned again
// before the code under test runs. The fixture sets up the heaps after the base set-up, and the
// manager test then allocates from heap 0. That last test depends on its order of allocations and
// releases.
class Vram : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
  }
};

TEST_F(Vram, InitClearsAllButTheKeptBanks) {
  GX_SetBankForLCDC(GX_VRAM_ALL);
  // The marker goes into each bank, so a bank that the reset skips still reads 0x5A; only index 1,
  // bank B, may do so.
  for (u32 b = 0; b < GX_VRAM_BANK_COUNT; b++) s_HW_LCDC_VRAM[sSimVramLcdcOffset[b] + 5] = 0x5A;
  GX_DisableBankForLCDC();
  std::memset(s_HW_DB_BG_PLTT, 0x11, GX_PLTT_SIZE);
  QJL_BGSysInitVRAM(GX_VRAM_B);
  GX_SetBankForLCDC(GX_VRAM_ALL);
  for (u32 b = 0; b < GX_VRAM_BANK_COUNT; b++)
    EXPECT_EQ(s_HW_LCDC_VRAM[sSimVramLcdcOffset[b] + 5], b == 1 ? 0x5A : 0) << b;
  GX_DisableBankForLCDC();
  u32 w;
  // Byte 1020 starts the last word of the 1024-byte sprite table, so the reset has to reach the
  // very end.
  std::memcpy(&w, s_HW_DB_OAM + 1020, 4);
  EXPECT_EQ(w, 0xC0u);
  std::memcpy(&w, s_HW_OAM, 4);
  EXPECT_EQ(w, 0xC0u);
  EXPECT_EQ(s_HW_DB_BG_PLTT[511], 0);
  // Every bank kept: no bank memory cleared, sprites and palettes still reset.
  GX_SetBankForLCDC(GX_VRAM_ALL);
  s_HW_LCDC_VRAM[sSimVramLcdcOffset[0] + 5] = 0x77;
  GX_DisableBankForLCDC();
  std::memset(s_HW_BG_PLTT, 0x22, GX_PLTT_SIZE);
  QJL_BGSysInitVRAM(GX_VRAM_ALL);
  GX_SetBankForLCDC(GX_VRAM_ALL);
  EXPECT_EQ(s_HW_LCDC_VRAM[sSimVramLcdcOffset[0] + 5], 0x77);
  GX_DisableBankForLCDC();
  EXPECT_EQ(s_HW_BG_PLTT[0], 0);
}

TEST_F(Vram, BanksModesAndEngines) {
  GX_SetBankForTex(GX_VRAM_D);
  QJL_BGSysVRAMBanks banks = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, 0, GX_VRAM_D, 0, 0, 0, 0x100010, 0x10};
  // This bit lies inside the 0x300010 mask read below, so the result 0x100010 shows that the
  // mapping field is replaced, not ORed into.
  GXi_DispCnt(0) |= 0x00200000u;  // an old mapping bit
  QJL_BGSysSetVRAMBanks(&banks);
  EXPECT_EQ(GX_GetBankForBG(), GX_VRAM_A);
  EXPECT_EQ(GX_GetBankForSubOBJ(), GX_VRAM_D);
  EXPECT_EQ(GX_GetBankForTex(), 0u);  // left empty, though it had a bank
  EXPECT_EQ(GXi_DispCnt(0) & 0x00300010u, 0x100010u);
  EXPECT_EQ(GXi_DispCnt(GX_REG_SUB) & 0x00300010u, 0x10u);

  QJL_BGSysSetEnabledBGsA(0x13);
  QJL_BGSysSetEnabledBGsB(0x1F);
  GXi_DispCnt(0) |= 0x3F000000u;
  QJL_BGSysLCDConfig lcd = {1, 0, 0, 1};
  u32 subBefore = GXi_DispCnt(GX_REG_SUB);
  QJL_BGSysSetLCDConfigForEngine(&lcd, 0);
  EXPECT_EQ(GXi_DispCnt(GX_REG_SUB), subBefore);  // the sub engine untouched
  EXPECT_EQ(QJL_BGSysGetEnabledBGsA(), 0);
  EXPECT_EQ(QJL_BGSysGetEnabledBGsB(), 0x1F);
  // The call for engine 0 alone left its planes at 0, so they are set again to show that the call
  // for both engines leaves 0x10 instead.
  QJL_BGSysSetEnabledBGsA(0x13);
  QJL_BGSysSetLCDConfig(&lcd);
  EXPECT_EQ(GXi_DispCnt(0) & 0x3F000000u, 0u);  // both base offsets 0
  EXPECT_EQ(QJL_BGSysGetEnabledBGsA(), 0x10);
  EXPECT_EQ(QJL_BGSysGetEnabledBGsB(), 0x10);
  EXPECT_EQ((GXi_DispCnt(0) >> 8) & 0x1F, 0x13u);  // shown until the next change
  QJL_BGSysEnableEngines();
  EXPECT_NE(GXi_DispCnt(GX_REG_SUB) & 0x10000u, 0u);
  GXi_Reg16(GX_REG_POWCNT) = 0x0203;
  QJL_BGSysSetDisplayLayout(1);
  // Only bit 15 follows the layout; the other bits of 0x0203 must survive both calls.
  EXPECT_EQ(GXi_Reg16(GX_REG_POWCNT), 0x8203);
  QJL_BGSysSetDisplayLayout(0);
  EXPECT_EQ(GXi_Reg16(GX_REG_POWCNT), 0x0203);
}

TEST_F(Vram, ManagerUnitsAndHandles) {
  EXPECT_EQ(QJL_VRAMManagerCalcBankSizeBytes(GX_VRAM_A | GX_VRAM_F), (128u + 16u) * 1024);
  EXPECT_EQ(QJL_VRAMManagerGetObjTileMappingBoundary(0x200010), 128u);
  EXPECT_EQ(QJL_VRAMManagerGetObjTileMappingBoundary(0x12345), 32u);
  // 16 KB, 1024 reserved, 128-byte units: 120 units, the first at 1024.
  QJL_VRAMManager *m = QJL_VRAMManagerCreate(0, VRAMMAN_KIND_OBJ_CHAR, GX_VRAM_F, 1024, 0x200010);
  EXPECT_EQ(m->allocator->numUnits, 120);
  QJL_VRAMAllocation a;
  QJL_VRAMManagerAllocInit(&a);
  EXPECT_TRUE(QJL_VRAMManagerAllocIsInvalid(&a));
  ASSERT_TRUE(QJL_VRAMManagerAlloc(m, 129, &a));
  EXPECT_EQ(a.count, 2);
  EXPECT_EQ(QJL_VRAMManagerGetAllocAddress(m, &a), 1024u);
  QJL_VRAMAllocation none;
  QJL_VRAMManagerAllocInit(&none);
  // Two of the 120 units are taken, so 118 remain and a request for 119 must fail without touching
  // the handle.
  EXPECT_FALSE(QJL_VRAMManagerAlloc(m, 119 * 128, &none));
  EXPECT_TRUE(QJL_VRAMManagerAllocIsInvalid(&none));
  QJL_VRAMManagerDeAlloc(m, &a);
  EXPECT_TRUE(QJL_VRAMManagerAllocIsInvalid(&a));
  QJL_VRAMAllocation b;
  ASSERT_TRUE(QJL_VRAMManagerAlloc(m, 128, &b));
  // Unit 0 now belongs to b. If the stale handle still released it, c would get unit 0 instead of
  // 1.
  QJL_VRAMManagerDeAlloc(m, &a);  // a second release changes nothing
  QJL_VRAMAllocation c;
  ASSERT_TRUE(QJL_VRAMManagerAlloc(m, 128, &c));
  EXPECT_EQ(c.first, 1);
  QJL_VRAMManagerFree(m);
  // Other kinds take 32-byte units: 33 bytes are 2.
  QJL_VRAMManager *p = QJL_VRAMManagerCreate(0, 0, GX_VRAM_F, 0, 0x200010);
  ASSERT_TRUE(QJL_VRAMManagerAlloc(p, 33, &a));
  EXPECT_EQ(a.count, 2);
  EXPECT_EQ(p->allocator->numUnits, 512);
  QJL_VRAMManagerFree(p);
}

} // namespace
