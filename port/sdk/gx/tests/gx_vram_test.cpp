// VRAM banks: control bytes, bookkeeping and the bytes that follow a bank.
#include <cstring>
#include <utility>
#include <vector>

#include "gx/gx_disp.h"
#include "testsupport/machine_fixture.h"
#include "gx/gx_vram.h"
#include "os/os_init.h"

// Its own scope: the cases of a test program compile in batches.
namespace gx_vram_test {
namespace {

// Drives the VRAM bank setters on the simulated machine and checks what they leave behind: the
// control bytes in the register array, the recorded set of each use, the sizes, and the memory
// that moves with a bank. Most tests are tables whose rows name a use through a UseFns record, so
// one loop covers many setters. Bank state carries over from call to call, so table loops and the
// byte-moving steps call SetUp again wherever they need the reset state. Two tests write control
// bytes directly and then call GXi_SimSyncVramBanks themselves, because a plain store into the
// array moves no bytes.
class GxVram : public MachineMemoryTest {};

const u32 kCntOffset[9] = {0x240, 0x241, 0x242, 0x243, 0x244, 0x245, 0x246, 0x248, 0x249};
// Takes a bank index (A is 0), not a GX_VRAM_ mask. This is where a bank's bytes are expected
// while no BG or OBJ window shows them.
u8 *Lcdc(u32 bank) { return s_HW_LCDC_VRAM + sSimVramLcdcOffset[bank]; }

// Plain indices for Lcdc and GXi_SimVramHome. The setters take the kA to kI masks below, which can
// be combined with |.
enum { A, B, C, D, E, F, G, H, I };
const GX_Bank kA = GX_VRAM_A, kB = GX_VRAM_B, kC = GX_VRAM_C, kD = GX_VRAM_D, kE = GX_VRAM_E, kF = GX_VRAM_F,
              kG = GX_VRAM_G, kH = GX_VRAM_H, kI = GX_VRAM_I;

struct UseFns {
  const char *name;
  // Index into gGXState, and the key by which EveryUseReportsItsBanks finds the matching getter.
  u32 use;
  void (*set)(GX_Bank);
  u32 (*size)();
};
const UseFns kBG = {"BG", GX_USE_BG, GX_SetBankForBG, GX_GetSizeOfBG};
const UseFns kOBJ = {"OBJ", GX_USE_OBJ, GX_SetBankForOBJ, GX_GetSizeOfOBJ};
const UseFns kBGExt = {"BGExtPltt", GX_USE_BGEXTPLTT, GX_SetBankForBGExtPltt, GX_GetSizeOfBGExtPltt};
const UseFns kOBJExt = {"OBJExtPltt", GX_USE_OBJEXTPLTT, GX_SetBankForOBJExtPltt, GX_GetSizeOfOBJExtPltt};
const UseFns kTex = {"Tex", GX_USE_TEX, GX_SetBankForTex, GX_GetSizeOfTex};
const UseFns kTexPltt = {"TexPltt", GX_USE_TEXPLTT, GX_SetBankForTexPltt, GX_GetSizeOfTexPltt};
const UseFns kClr = {"ClearImage", GX_USE_CLEARIMAGE, GX_SetBankForClearImage, GX_GetSizeOfClearImage};
const UseFns kARM7 = {"ARM7", GX_USE_ARM7, GX_SetBankForARM7, GX_GetSizeOfARM7};
const UseFns kLCDC = {"LCDC", GX_USE_LCDC, GX_SetBankForLCDC, GX_GetSizeOfLCDC};
const UseFns kSubBG = {"SubBG", GX_USE_SUBBG, GX_SetBankForSubBG, GX_GetSizeOfSubBG};
const UseFns kSubOBJ = {"SubOBJ", GX_USE_SUBOBJ, GX_SetBankForSubOBJ, GX_GetSizeOfSubOBJ};
const UseFns kSubBGExt = {"SubBGExtPltt", GX_USE_SUBBGEXTPLTT, GX_SetBankForSubBGExtPltt,
                          GX_GetSizeOfSubBGExtPltt};
const UseFns kSubOBJExt = {"SubOBJExtPltt", GX_USE_SUBOBJEXTPLTT, GX_SetBankForSubOBJExtPltt,
                           GX_GetSizeOfSubOBJExtPltt};

struct CntCase {
  // A reference to one of the constants above, so those must be defined before the table.
  const UseFns &fns;
  // May hold bits above bank I; the checks compare with the set masked by GX_VRAM_ALL.
  GX_Bank set;
  // A shorter list leaves the remaining banks at 0. An empty list marks a set that the setter
  // refuses: no byte is written.
  u8 cnt[9];  // control bytes A-I afterwards
  // The sum of the banks' sizes, expected even for a refused set: BG with A and E gives 0x20000 +
  // 0x10000 = 0x30000 although no control byte changes.
  u32 size;
};

// From the reset state (every control byte 0, no bank in LCDC mode).
const CntCase kCntCases[] = {
    {kBG, kA, {0x81}, 0x20000},
    {kBG, kB | kD, {0, 0x81, 0, 0x89}, 0x40000},
    {kBG, kA | kB | kC | kD, {0x81, 0x89, 0x91, 0x99}, 0x80000},
    {kBG, kE, {0, 0, 0, 0, 0x81}, 0x10000},
    {kBG, kF, {0, 0, 0, 0, 0, 0x81}, 0x4000},
    {kBG, kG, {0, 0, 0, 0, 0, 0, 0x81}, 0x4000},
    {kBG, kE | kF, {0, 0, 0, 0, 0x81, 0x91}, 0x14000},
    {kBG, kE | kG, {0, 0, 0, 0, 0x81, 0, 0x91}, 0x14000},
    {kBG, kF | kG, {0, 0, 0, 0, 0, 0x81, 0x89}, 0x8000},
    {kBG, kE | kF | kG, {0, 0, 0, 0, 0x81, 0x91, 0x99}, 0x18000},
    {kBG, kA | kE, {}, 0x30000},
    {kBG, kA | 0x200, {0x81}, 0x20000},  // bits above bank I are ignored
    {kOBJ, kA, {0x82}, 0x20000},
    {kOBJ, kB, {0, 0x82}, 0x20000},
    {kOBJ, kA | kB, {0x82, 0x8A}, 0x40000},
    {kOBJ, kE, {0, 0, 0, 0, 0x82}, 0x10000},
    {kOBJ, kE | kF, {0, 0, 0, 0, 0x82, 0x92}, 0x14000},
    {kOBJ, kF | kG, {0, 0, 0, 0, 0, 0x82, 0x8A}, 0x8000},
    {kOBJ, kE | kF | kG, {0, 0, 0, 0, 0x82, 0x92, 0x9A}, 0x18000},
    {kOBJ, kC, {}, 0x20000},
    {kBGExt, kE, {0, 0, 0, 0, 0x84}, 0x10000},
    {kBGExt, kF, {0, 0, 0, 0, 0, 0x84}, 0x4000},
    {kBGExt, kG, {0, 0, 0, 0, 0, 0, 0x8C}, 0x4000},
    {kBGExt, kF | kG, {0, 0, 0, 0, 0, 0x84, 0x8C}, 0x8000},
    {kBGExt, kE | kF, {}, 0x14000},
    {kOBJExt, kF, {0, 0, 0, 0, 0, 0x85}, 0x4000},
    {kOBJExt, kG, {0, 0, 0, 0, 0, 0, 0x85}, 0x4000},
    {kTex, kB, {0, 0x83}, 0x20000},
    {kTex, kA | kC | kD, {0x83, 0, 0x8B, 0x93}, 0x60000},
    {kTex, kA | kB | kC | kD, {0x83, 0x8B, 0x93, 0x9B}, 0x80000},
    {kTexPltt, kE, {0, 0, 0, 0, 0x83}, 0x10000},
    {kTexPltt, kG, {0, 0, 0, 0, 0, 0, 0x83}, 0x4000},
    {kTexPltt, kE | kF, {0, 0, 0, 0, 0x83, 0x93}, 0x14000},
    {kTexPltt, kE | kF | kG, {0, 0, 0, 0, 0x83, 0x93, 0x9B}, 0x18000},
    {kTexPltt, kF | kG, {0, 0, 0, 0, 0, 0x83, 0x8B}, 0x8000},
    {kTexPltt, kE | kG, {}, 0x14000},
    {kClr, kA, {0x9B}, 0x20000},
    {kClr, kD, {0, 0, 0, 0x9B}, 0x20000},
    {kClr, kA | kB, {0x93, 0x9B}, 0x40000},
    {kClr, kC | kD, {0, 0, 0x93, 0x9B}, 0x40000},
    {kClr, kA | kC, {}, 0x40000},
    {kARM7, kC, {0, 0, 0x82}, 0x20000},
    {kARM7, kD, {0, 0, 0, 0x82}, 0x20000},
    {kARM7, kC | kD, {0, 0, 0x82, 0x8A}, 0x40000},
    {kLCDC, kA | kI, {0x80, 0, 0, 0, 0, 0, 0, 0, 0x80}, 0x24000},
    {kSubBG, kC, {0, 0, 0x84}, 0x20000},
    {kSubBG, kH, {0, 0, 0, 0, 0, 0, 0, 0x81}, 0x8000},
    {kSubBG, kH | kI, {0, 0, 0, 0, 0, 0, 0, 0x81, 0x81}, 0xC000},
    {kSubBG, kI, {}, 0x4000},
    {kSubOBJ, kD, {0, 0, 0, 0x84}, 0x20000},
    {kSubOBJ, kI, {0, 0, 0, 0, 0, 0, 0, 0, 0x82}, 0x4000},
    {kSubBGExt, kH, {0, 0, 0, 0, 0, 0, 0, 0x82}, 0x8000},
    {kSubOBJExt, kI, {0, 0, 0, 0, 0, 0, 0, 0, 0x83}, 0x4000},
};

TEST_F(GxVram, ControlBytesOfEveryUse) {
  for (const CntCase &c : kCntCases) {
    // Each row needs the reset state. Without it a bank left by the row before would read 0x80,
    // having gone back to LCDC mode, where the row expects 0.
    SetUp();
    SCOPED_TRACE(testing::Message() << c.fns.name << " set 0x" << std::hex << c.set);
    c.fns.set(c.set);
    for (u32 b = 0; b < 9; b++) EXPECT_EQ(s_ioreg9[kCntOffset[b]], c.cnt[b]) << "bank " << b;
    EXPECT_EQ(gGXState[c.fns.use], c.set & GX_VRAM_ALL);
    EXPECT_EQ(c.fns.size(), c.size);
    // The simulation's own record must match the registers right after the setter, with no
    // separate sync call.
    for (u32 b = 0; b < 9; b++) EXPECT_EQ(sSimVramCnt[b], c.cnt[b]) << "recorded, bank " << b;
  }
}

TEST_F(GxVram, ExtendedMainBG) {
  GX_SetBankForBGEx(kE | kF, kA | kC);
  // E and F get the same bytes as in a plain BG set. A gets 0x89 instead of 0x81, so the large
  // banks start one 0x20000 slot up and leave the first slot to E and F.
  const u8 want[9] = {0x89, 0, 0x91, 0, 0x81, 0x91};
  for (u32 b = 0; b < 9; b++) EXPECT_EQ(s_ioreg9[kCntOffset[b]], want[b]) << b;
  EXPECT_EQ(GX_GetBankForBG(), kA | kC | kE | kF);
}

// A set the table refuses is still recorded and still takes its banks out
// of LCDC mode, but writes no control byte.
TEST_F(GxVram, RefusedSetIsRecorded) {
  // Puts 0x80 in all three control bytes first, so that a refused set which wrote anything would
  // show.
  GX_SetBankForLCDC(kA | kB | kE);
  GX_SetBankForBG(kA | kB | kE);
  // 0x20000 + 0x20000 + 0x10000: the size follows the recorded set, not the mapping.
  EXPECT_EQ(GX_GetSizeOfBG(), 0x50000u);
  EXPECT_EQ(GX_GetBankForBG(), kA | kB | kE);
  EXPECT_EQ(GX_GetBankForLCDC(), 0u);
  // Still the value from the LCDC call, although the bookkeeping no longer counts the bank there.
  EXPECT_EQ(s_ioreg9[0x240], 0x80);
  EXPECT_EQ(s_ioreg9[0x241], 0x80);
  EXPECT_EQ(s_ioreg9[0x244], 0x80);
}

TEST_F(GxVram, UseSwitchBits) {
  struct Case {
    const UseFns &fns;
    GX_Bank set;
    u32 reg, bit;
    GX_Bank (*reset)();
    // Resetting an extended palette use clears its bit. Resetting textures or the clear image
    // leaves the bit on, and only an empty set turns it off.
    bool resetClears;
  };
  const Case cases[] = {
      {kBGExt, kE, GX_REG_DISPCNT, 1u << 30, GX_ResetBankForBGExtPltt, true},
      {kOBJExt, kG, GX_REG_DISPCNT, 1u << 31, GX_ResetBankForOBJExtPltt, true},
      {kSubBGExt, kH, GX_REG_SUB, 1u << 30, GX_ResetBankForSubBGExtPltt, true},
      {kSubOBJExt, kI, GX_REG_SUB, 1u << 31, GX_ResetBankForSubOBJExtPltt, true},
      {kTex, kC, GX_REG_DISP3DCNT, 1u << 0, GX_ResetBankForTex, false},
      {kClr, kA | kB, GX_REG_DISP3DCNT, 1u << 14, GX_ResetBankForClearImage, false},
  };
  for (const Case &c : cases) {
    SetUp();
    SCOPED_TRACE(c.fns.name);
    // A reference to the live register, so each check below reads the value left by the call just
    // before it.
    u32 &reg = GXi_Reg32(c.reg);
    c.fns.set(c.set);
    EXPECT_EQ(reg & c.bit, c.bit);
    // No use in the table accepts this mix.
    c.fns.set(kD | kH | kI | kG);  // refused: the bit stays
    EXPECT_EQ(reg & c.bit, c.bit);
    // The refused set was recorded too, so the good one is given again for the reset to return it.
    c.fns.set(c.set);
    EXPECT_EQ(c.reset(), c.set);
    EXPECT_EQ(reg & c.bit, c.resetClears ? 0 : c.bit);
    // The reset emptied the use. Setting it again turns the bit on for every row, so the next
    // check shows that an empty set clears it.
    c.fns.set(c.set);
    c.fns.set(0);
    EXPECT_EQ(reg & c.bit, 0u);
  }
  GX_SetBankForOBJExtPltt(kF);
  // Disabling clears the use bit as a reset does, but leaves the bank's control byte at 0 instead
  // of 0x80.
  EXPECT_EQ(GX_DisableBankForOBJExtPltt(), kF);
  EXPECT_EQ(GXi_Reg32(GX_REG_DISPCNT) & (1u << 31), 0u);
  EXPECT_EQ(s_ioreg9[0x245], 0);
}

// Each use reports the banks it was given.
TEST_F(GxVram, EveryUseReportsItsBanks) {
  const std::pair<u32, GX_Bank (*)()> getters[] = {
      {GX_USE_BG, GX_GetBankForBG},
      {GX_USE_OBJ, GX_GetBankForOBJ},
      {GX_USE_BGEXTPLTT, GX_GetBankForBGExtPltt},
      {GX_USE_OBJEXTPLTT, GX_GetBankForOBJExtPltt},
      {GX_USE_TEX, GX_GetBankForTex},
      {GX_USE_TEXPLTT, GX_GetBankForTexPltt},
      {GX_USE_CLEARIMAGE, GX_GetBankForClearImage},
      {GX_USE_ARM7, GX_GetBankForARM7},
      {GX_USE_LCDC, GX_GetBankForLCDC},
      {GX_USE_SUBBG, GX_GetBankForSubBG},
      {GX_USE_SUBOBJ, GX_GetBankForSubOBJ},
      {GX_USE_SUBBGEXTPLTT, GX_GetBankForSubBGExtPltt},
      {GX_USE_SUBOBJEXTPLTT, GX_GetBankForSubOBJExtPltt},
  };
  for (const CntCase &c : kCntCases) {
    SetUp();
    SCOPED_TRACE(testing::Message() << c.fns.name << " set 0x" << std::hex << c.set);
    c.fns.set(c.set);
    // Guards the inner loop: a use missing from the getters would otherwise pass with nothing
    // checked.
    bool found = false;
    for (const auto &[use, get] : getters)
      if (use == c.fns.use) {
        found = true;
        EXPECT_EQ(get(), (GX_Bank)(c.set & GX_VRAM_ALL));
      }
    EXPECT_TRUE(found);
  }
}

TEST_F(GxVram, ResetAndDisable) {
  GX_SetBankForSubOBJ(kD);
  // A reset returns the former set and hands its banks to LCDC mode (0x80); a disable, further
  // down, returns the set but switches the banks off (0).
  EXPECT_EQ(GX_ResetBankForSubOBJ(), kD);
  EXPECT_EQ(GX_GetBankForSubOBJ(), 0u);
  EXPECT_EQ(GX_GetBankForLCDC(), kD);
  EXPECT_EQ(s_ioreg9[0x243], 0x80);
  GX_SetBankForSubOBJ(kD);  // leaves LCDC mode again
  EXPECT_EQ(GX_GetBankForLCDC(), 0u);
  EXPECT_EQ(GX_DisableBankForSubOBJ(), kD);
  EXPECT_EQ(s_ioreg9[0x243], 0);
  EXPECT_EQ(GX_GetBankForLCDC(), 0u);
  EXPECT_TRUE(GX_TrySetBankForTex(kA | kB));
  // B is the second texture bank here, hence 0x8B. Once it is alone, below, it drops to the first
  // place and reads 0x83.
  EXPECT_EQ(s_ioreg9[0x241], 0x8B);
  // Giving a use a new set returns the banks it leaves to LCDC mode.
  GX_SetBankForTex(kB);
  EXPECT_EQ(s_ioreg9[0x240], 0x80);
  EXPECT_EQ(s_ioreg9[0x241], 0x83);
  EXPECT_EQ(GX_GetBankForLCDC(), kA);
  EXPECT_EQ(GX_DisableBankForLCDC(), kA);
  EXPECT_EQ(s_ioreg9[0x240], 0);
}

TEST_F(GxVram, TrySetRespectsLocksOfOthers) {
  // 0x55 stands in for another owner of bank B.
  ASSERT_TRUE(OSi_TryLockVram(GX_VRAM_B, 0x55));
  // All or nothing: A is free, but B's lock refuses the whole set, so A's control byte stays 0 and
  // no set is recorded.
  EXPECT_FALSE(GX_TrySetBankForOBJ(kA | kB));
  EXPECT_EQ(GX_GetBankForOBJ(), 0u);
  EXPECT_EQ(s_ioreg9[0x240], 0);
  EXPECT_TRUE(GX_TrySetBankForOBJ(kA));
  EXPECT_EQ(s_ioreg9[0x240], 0x82);
  // The successful call took A's lock, so the other owner cannot have it until the use is
  // disabled.
  EXPECT_FALSE(OSi_TryLockVram(GX_VRAM_A, 0x55));
  // Disabling gives the banks' locks back.
  EXPECT_EQ(GX_DisableBankForOBJ(), kA);
  EXPECT_TRUE(OSi_TryLockVram(GX_VRAM_A, 0x55));
  // Releases both locks held under 0x55: B from the start of the test and A from the line above.
  OSi_UnlockVram(GX_VRAM_A | GX_VRAM_B, 0x55);
}

TEST_F(GxVram, HomeOfEveryMapping) {
  struct Case {
    u32 bank;
    u8 cnt;
    u8 *home;
  };
  // Only BG and OBJ mappings have a window of their own. Texture, palette and ARM7 mappings stay
  // in the LCDC slot, and so does 0x01, which is 0x81 without the top bit. F with 0x99 lies
  // 0x14000 into the BG window, just after E's 0x10000 and one 0x4000 bank.
  const Case cases[] = {
      {A, 0x81, s_HW_BG_VRAM},
      {A, 0x99, s_HW_BG_VRAM + 0x60000},
      {B, 0x8A, s_HW_OBJ_VRAM + 0x20000},
      {A, 0x83, Lcdc(A)},
      {A, 0x01, Lcdc(A)},
      {C, 0x91, s_HW_BG_VRAM + 0x40000},
      {C, 0x84, s_HW_DB_BG_VRAM},
      {D, 0x84, s_HW_DB_OBJ_VRAM},
      {C, 0x82, Lcdc(C)},
      {E, 0x81, s_HW_BG_VRAM},
      {E, 0x82, s_HW_OBJ_VRAM},
      {E, 0x84, Lcdc(E)},
      {F, 0x99, s_HW_BG_VRAM + 0x14000},
      {G, 0x8A, s_HW_OBJ_VRAM + 0x4000},
      {H, 0x81, s_HW_DB_BG_VRAM},
      {H, 0x82, Lcdc(H)},
      {I, 0x81, s_HW_DB_BG_VRAM + 0x8000},
      {I, 0x82, s_HW_DB_OBJ_VRAM},
      {I, 0x83, Lcdc(I)},
  };
  for (const Case &c : cases) EXPECT_EQ(GXi_SimVramHome(c.bank, c.cnt), c.home) << c.bank << " " << (int)c.cnt;
  // No control byte has been written for A in this test, so its current home is the LCDC slot.
  EXPECT_EQ(GXi_SimVramBankHome(A), Lcdc(A));
}

// Remaps move each bank's bytes with it and leave vacated areas zero.
TEST_F(GxVram, BytesFollowTheirBank) {
  // Different seeds, so that bytes ending up in the wrong bank's place fail the comparison.
  const std::vector<u8> pa = Pattern(0x20000, 1), pb = Pattern(0x20000, 2);
  // Leaves A's pattern in BG slot 0 and B's in slot 1, at 0x20000. Call it after SetUp, so that no
  // earlier mapping is moved along.
  auto fillAB = [&] {
    GX_SetBankForBG(kA | kB);
    std::memcpy(s_HW_BG_VRAM, pa.data(), pa.size());
    std::memcpy(s_HW_BG_VRAM + 0x20000, pb.data(), pb.size());
  };

  // A: BG, then LCDC.
  GX_SetBankForBG(kA);
  std::memcpy(s_HW_BG_VRAM, pa.data(), pa.size());
  GX_SetBankForLCDC(kA);
  EXPECT_EQ(std::memcmp(Lcdc(A), pa.data(), pa.size()), 0);
  EXPECT_TRUE(AllZero(s_HW_BG_VRAM, 0x20000));
  EXPECT_EQ(GXi_SimVramBankHome(A), Lcdc(A));
  // ...and back to BG slot 2.
  GX_SetBankForBG(kC);
  // A's bytes waited in its LCDC slot while C had the BG; with both banks set they are expected at
  // the start of the window.
  GX_SetBankForBG(kA | kC);
  EXPECT_EQ(std::memcmp(s_HW_BG_VRAM, pa.data(), pa.size()), 0);

  // A and B trade BG slots.
  SetUp();
  fillAB();
  // Both bytes change before the one sync. Each bank's new area is the other's old one, so copying
  // them one after the other without a spare copy would lose a pattern.
  s_ioreg9[0x240] = 0x89;
  s_ioreg9[0x241] = 0x81;
  GXi_SimSyncVramBanks();
  EXPECT_EQ(std::memcmp(s_HW_BG_VRAM, pb.data(), pb.size()), 0);
  EXPECT_EQ(std::memcmp(s_HW_BG_VRAM + 0x20000, pa.data(), pa.size()), 0);

  // A+B, then B only: B moves to slot 0, A goes to LCDC mode.
  SetUp();
  fillAB();
  GX_SetBankForBG(kB);
  EXPECT_EQ(s_ioreg9[0x240], 0x80);
  EXPECT_EQ(s_ioreg9[0x241], 0x81);
  EXPECT_EQ(std::memcmp(s_HW_BG_VRAM, pb.data(), pb.size()), 0);
  // B left slot 1 and nothing replaced it, so the area must read zero rather than keep a stale
  // copy.
  EXPECT_TRUE(AllZero(s_HW_BG_VRAM + 0x20000, 0x20000));
  EXPECT_EQ(std::memcmp(Lcdc(A), pa.data(), pa.size()), 0);

  // From the BG window straight to the OBJ window.
  SetUp();
  GX_SetBankForBG(kE);
  std::memcpy(s_HW_BG_VRAM, pa.data(), 0x10000);
  // E is not released from BG first; the OBJ setter itself takes it over, bytes included.
  GX_SetBankForOBJ(kE);
  EXPECT_EQ(std::memcmp(s_HW_OBJ_VRAM, pa.data(), 0x10000), 0);
  EXPECT_TRUE(AllZero(s_HW_BG_VRAM, 0x10000));

  // Disabled banks keep their bytes in their LCDC slot.
  SetUp();
  GX_SetBankForSubBG(kH | kI);
  std::memcpy(s_HW_DB_BG_VRAM, pa.data(), 0xC000);
  EXPECT_EQ(GX_DisableBankForSubBG(), kH | kI);
  EXPECT_EQ(std::memcmp(Lcdc(H), pa.data(), 0x8000), 0);
  EXPECT_EQ(std::memcmp(Lcdc(I), pa.data() + 0x8000, 0x4000), 0);
  EXPECT_TRUE(AllZero(s_HW_DB_BG_VRAM, 0xC000));
}

// Leaving an area that a bank which stays in place also covers does not
// clear that bank's bytes.
TEST_F(GxVram, UnmovedBankKeepsItsArea) {
  const std::vector<u8> pa = Pattern(0x20000, 3);
  GX_SetBankForBG(kA);
  std::memcpy(s_HW_BG_VRAM, pa.data(), pa.size());
  const std::vector<u8> pg = Pattern(0x4000, 9);
  // G is not mapped yet, so its bytes are placed in its LCDC slot, from where the sync moves them.
  std::memcpy(Lcdc(G), pg.data(), pg.size());
  s_ioreg9[0x246] = 0x89;  // G laid over A's second 16 KB by a direct write
  GXi_SimSyncVramBanks();
  // An assertion that stops the test: the rest means nothing unless G really lies over A.
  ASSERT_EQ(std::memcmp(s_HW_BG_VRAM + 0x4000, pg.data(), pg.size()), 0);
  // Taken after the overlay, so it holds A's pattern with G's bytes at 0x4000 to 0x7FFF.
  std::vector<u8> shown(s_HW_BG_VRAM, s_HW_BG_VRAM + 0x20000);
  // G moves away, and its old area would normally be zeroed. A still covers that area, so the
  // window must stay as it was, while G's LCDC slot gets the bytes as well.
  GX_SetBankForLCDC(kG);
  EXPECT_EQ(std::memcmp(s_HW_BG_VRAM, shown.data(), shown.size()), 0);
  EXPECT_EQ(std::memcmp(Lcdc(G), pg.data(), pg.size()), 0);
}

}  // namespace
}  // namespace gx_vram_test
