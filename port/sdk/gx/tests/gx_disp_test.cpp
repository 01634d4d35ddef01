// Display registers and display control.
#include <cstring>

#include "gx/gx_disp.h"
#include "testsupport/machine_fixture.h"
#include "gx/gx_vram.h"

namespace {

class GxDisp : public MachineMemoryTest {};

u16 R16(u32 off) { return GXi_Reg16(off); }
u32 R32(u32 off) { return GXi_Reg32(off); }

TEST_F(GxDisp, InitOnZeroedBlock) {
  GX_Init();
  // From a zeroed register the result is exactly the bits that initialisation sets: 0x8000, 0x20E
  // and 1.
  EXPECT_EQ(R16(GX_REG_POWCNT), 0x820F);
  for (u32 sub : {0u, (u32)GX_REG_SUB}) {
    for (u32 pa : {(u32)GX_REG_BG2PA, (u32)GX_REG_BG3PA}) {
      EXPECT_EQ(R32(sub + pa), 0x0100u) << sub << " " << pa;       // a = 1.0, b = 0
      EXPECT_EQ(R32(sub + pa + 4), 0x01000000u) << sub << " " << pa;  // c = 0, d = 1.0
    }
  }
  EXPECT_EQ(R32(GX_REG_DISPCNT), 0u);
  EXPECT_EQ(R16(GX_REG_DISPSTAT), 0u);
}

// The clears take the same bytes whichever way the default channel copies.
TEST_F(GxDisp, InitClearsTheRegisterRangesOnEveryChannelKind) {
  // The three values stand for no channel, a classic one and a new-style one. They are stored
  // directly, because the setter for new-style channels refuses on this model.
  for (s32 channel : {-1, 1, 6}) {
    // With every byte at 0xAB, cleared bytes and untouched ones can be told apart.
    std::memset(s_ioreg9, 0xAB, SIM_IOREG9_SIZE);
    GXi_DmaId = channel;
    GX_Init();
    SCOPED_TRACE(channel);
    // The mask 0xFDF1 removes the 0x20E field from the old contents; the other old bits must
    // survive, giving 0xABAF.
    EXPECT_EQ(R16(GX_REG_POWCNT), (0xABAB & 0xFDF1) | 0x8000 | 0x20E | 1);
    EXPECT_EQ(R32(GX_REG_VRAMCNT_A), 0u);
    // The top byte is masked off because the byte after G's control is not one of the banks.
    EXPECT_EQ(R32(GX_REG_VRAMCNT_E) & 0xFFFFFF, 0u);
    EXPECT_EQ(R16(GX_REG_VRAMCNT_H), 0u);
    for (u32 off = 0x008; off < 0x068; off++) {
      // These are the high bytes of the 16-bit matrix entries a and d for both affine backgrounds.
      // The value 1.0 is 0x0100, so its low byte is zero and the 1 appears at the odd offset.
      bool identity = off == 0x021 || off == 0x027 || off == 0x031 || off == 0x037;
      ASSERT_EQ(s_ioreg9[off], identity ? 1 : 0) << std::hex << off;
    }
    EXPECT_EQ(s_ioreg9[0x068], 0xAB);  // past engine A's cleared range
    EXPECT_EQ(R16(GX_REG_MASTER_BRIGHT), 0u);
    // Engine B's cleared range reaches eight bytes further than engine A's, whose brightness
    // register is checked separately above.
    for (u32 off = 0x1000; off < 0x1070; off++) {
      bool identity = off == 0x1021 || off == 0x1027 || off == 0x1031 || off == 0x1037;
      ASSERT_EQ(s_ioreg9[off], identity ? 1 : 0) << std::hex << off;
    }
    EXPECT_EQ(s_ioreg9[0x1070], 0xAB);
    EXPECT_EQ(gGXState[GX_USE_BG], 0);
  }
}

TEST_F(GxDisp, DisplayOnOffAndModes) {
  // A live reference to the register, so the comparisons below see what each call wrote.
  u32 &cnt = GXi_Reg32(GX_REG_DISPCNT);
  cnt = 0x000C0000;  // a stale VRAM-picture bank in bits 18-19
  // Off: the mode is recorded, mode 0 written.
  GX_SetGraphicsMode(1, 3, 1);
  // BG mode 3 plus the 3D flag 0x08. The display mode is absent while the display is off, and the
  // stale bank bits have been cleared.
  EXPECT_EQ(cnt, 0x0000000Bu);
  EXPECT_FALSE(GX_IsDispOn());
  GX_DispOn();
  EXPECT_EQ(cnt, 0x0001000Bu);
  EXPECT_TRUE(GX_IsDispOn());
  // On: the mode is written at once; off and on again restores it.
  GX_SetGraphicsMode(2, 0, 0);
  EXPECT_EQ(cnt, 0x00020000u);
  GX_DispOff();
  EXPECT_EQ(cnt, 0u);
  EXPECT_FALSE(GX_IsDispOn());
  GX_DispOn();
  EXPECT_EQ(cnt, 0x00020000u);
  // Display mode 0 turns the display off; the next on shows graphics.
  GX_SetGraphicsMode(0, 5, 0);
  EXPECT_EQ(cnt, 5u);
  EXPECT_FALSE(GX_IsDispOn());
  GX_DispOff();
  GX_DispOn();
  // The display mode sits at bit 16, and turning the display on after mode 0 falls back to mode 1.
  // BG mode 5 is kept.
  EXPECT_EQ(cnt, 0x00010005u);

  GXi_Reg32(GX_REG_SUB) = 0xFFFF0000;
  GXS_SetGraphicsMode(4);
  // The setter changes the low three bits and leaves the upper half as it was.
  EXPECT_EQ(GXS_GetDispCnt(), 0xFFFF0004u);
  GXS_DispOff();
  // The second engine's display is switched by bit 16 alone, without a remembered mode.
  EXPECT_EQ(GXS_GetDispCnt(), 0xFFFE0004u);
  GXS_DispOn();
  EXPECT_EQ(GXS_GetDispCnt(), 0xFFFF0004u);
}

TEST_F(GxDisp, MasterBrightness) {
  struct Case {
    s32 set;
    u16 stored;
    s32 read;
  };
  // The register holds a magnitude in the low bits and the direction in the top two: 0x4000 for
  // brighter, 0x8000 for darker. Thus -16 becomes 0x8010, not a two's complement number.
  const Case cases[] = {{-16, 0x8010, -16}, {16, 0x4010, 16}, {0, 0, 0}, {5, 0x4005, 5}, {-1, 0x8001, -1}};
  for (const Case &c : cases) {
    GX_SetMasterBrightness(c.set);
    GXS_SetMasterBrightness(c.set);
    EXPECT_EQ(R16(GX_REG_MASTER_BRIGHT), c.stored) << c.set;
    EXPECT_EQ(R16(GX_REG_SUB + GX_REG_MASTER_BRIGHT), c.stored) << c.set;
    EXPECT_EQ(GX_GetMasterBrightness(), c.read);
    EXPECT_EQ(GXS_GetMasterBrightness(), c.read);
  }
  // Raw values: no mode, or both mode bits, read as 0.
  for (u16 raw : {0x3FFF, 0xC010, 0x001F}) {
    GXi_Reg16(GX_REG_MASTER_BRIGHT) = raw;
    EXPECT_EQ(GX_GetMasterBrightness(), 0) << raw;
  }
}

TEST_F(GxDisp, DisplayStatus) {
  GXi_Reg16(GX_REG_DISPSTAT) = 0x003F;
  GX_SetVCountEqVal(262);
  EXPECT_EQ(R16(GX_REG_DISPSTAT), 0x06BF);
  GXi_Reg16(GX_REG_DISPSTAT) = 0;
  GX_SetVCountEqVal(262);
  EXPECT_EQ(R16(GX_REG_DISPSTAT), 0x0680);

  // The interrupt switches return the previous state, so the first enable reports zero and a
  // repeated one does not.
  EXPECT_EQ(GX_VBlankIntr(TRUE), 0);
  EXPECT_NE(GX_VBlankIntr(TRUE), 0);
  EXPECT_EQ(GX_HBlankIntr(TRUE), 0);
  EXPECT_EQ(GX_VCountEqIntr(TRUE), 0);
  // The three enables are bits 3, 4 and 5, together 0x38, on top of the 0x0680 from the line
  // setting.
  EXPECT_EQ(R16(GX_REG_DISPSTAT), 0x06B8);
  EXPECT_NE(GX_HBlankIntr(FALSE), 0);
  EXPECT_EQ(R16(GX_REG_DISPSTAT), 0x06A8);
  EXPECT_EQ(GX_IsHBlank(), 0);
  GXi_Reg16(GX_REG_DISPSTAT) |= 2;
  EXPECT_NE(GX_IsHBlank(), 0);
}

TEST_F(GxDisp, DefaultDmaChannel) {
  GXi_DmaId = 3;
  // Returns the channel in force before the call, here the 3 stored directly above.
  EXPECT_EQ(GX_SetDefaultDMA(-1), 3);
  EXPECT_EQ(GXi_DmaId, -1);
  EXPECT_EQ(GX_SetDefaultDMA(2), -1);
  EXPECT_EQ(GXi_DmaId, 2);
  GXi_DmaId = 5;  // a new-style channel is not reported as a classic one
  EXPECT_EQ(GX_SetDefaultDMA(0), -1);
  // The first model has no new-style channels.
  EXPECT_EQ(GX_SetDefaultNDMA(1), -1);
  // The refused call leaves the classic channel 0 from the line before.
  EXPECT_EQ(GXi_DmaId, 0);
}

TEST_F(GxDisp, PowerAndDisplaySelect) {
  GXi_Reg16(GX_REG_POWCNT) = 0xFFFF;
  GX_SetPower(0x200);
  // The power field is 0x20E. It is replaced as a whole, so 0x200 clears the three low bits of the
  // field, while bit 0 and the upper bits stay.
  EXPECT_EQ(R16(GX_REG_POWCNT), 0xFFF1);
  GXi_PowerLCD(FALSE);
  EXPECT_EQ(R16(GX_REG_POWCNT) & 1, 0);
  GX_SetDispSelect(0);
  EXPECT_EQ(GX_GetDispSelect(), 0u);
  // Display select is bit 15 alone; bit 0 is still clear from the LCD call.
  EXPECT_EQ(R16(GX_REG_POWCNT), 0x7FF0);
  GX_SetDispSelect(1);
  EXPECT_EQ(GX_GetDispSelect(), 1u);
}

// Each inline helper changes its field of the display control only.
TEST_F(GxDisp, DisplayControlFields) {
  u32 &a = GXi_Reg32(GX_REG_DISPCNT);
  u32 &b = GXi_Reg32(GX_REG_SUB + GX_REG_DISPCNT);
  struct Case {
    void (*set)();
    u32 *reg;
    u32 mask, value;
  };
  // Plane, window and BG offset arguments are shifted into place: window 5 becomes 0xA000 and
  // screen offset 6 becomes 0x30000000. The OBJ modes are passed already in register position.
  const Case cases[] = {
      {[] { GX_SetVisiblePlane(0x15); }, &a, 0x00001F00, 0x00001500},
      {[] { GXS_SetVisiblePlane(0x1F); }, &b, 0x00001F00, 0x00001F00},
      {[] { GX_SetVisibleWnd(5); }, &a, 0x0000E000, 0x0000A000},
      {[] { GXS_SetVisibleWnd(2); }, &b, 0x0000E000, 0x00004000},
      {[] { GX_SetOBJVRamModeChar(0x200010); }, &a, 0x00300010, 0x00200010},
      {[] { GXS_SetOBJVRamModeChar(0x10); }, &b, 0x00300010, 0x00000010},
      {[] { GXS_SetOBJVRamModeBmp(0x20); }, &b, 0x00000060, 0x00000020},
      {[] { GX_SetBGCharOffset(5); }, &a, 0x07000000, 0x05000000},
      {[] { GX_SetBGScrOffset(6); }, &a, 0x38000000, 0x30000000},
  };
  for (const Case &c : cases) {
    // Starting from all zeros reveals bits set by mistake outside the field, and starting from all
    // ones reveals bits cleared by mistake.
    for (u32 before : {0u, 0xFFFFFFFFu}) {
      a = b = before;
      c.set();
      EXPECT_EQ(*c.reg, (before & ~c.mask) | c.value) << std::hex << c.mask << " " << before;
      // The other engine's register must keep its starting value.
      EXPECT_EQ(c.reg == &a ? b : a, before);
    }
  }
  a = 0xFFFFFFFF;
  b = 0x00100000;
  // The OBJ mode is returned in register position, so it can be passed straight back to its
  // setter, while the window mask is shifted down to 0-7.
  EXPECT_EQ(GX_GetOBJVRamModeChar(), 0x300010u);
  EXPECT_EQ(GXS_GetOBJVRamModeChar(), 0x100000u);
  EXPECT_EQ(GX_GetVisibleWnd(), 7u);
  EXPECT_EQ(GXS_GetVisibleWnd(), 0u);
  EXPECT_EQ(GX_GetDispCnt(), 0xFFFFFFFFu);
}

TEST_F(GxDisp, CaptureControl) {
  GX_SetCapture(3, 2, 1, 1, 0xD, 16, 8);
  // Bit 31 comes from no argument: the call itself starts the capture. The first argument lands at
  // bit 20 and the second at bit 29.
  EXPECT_EQ(R32(GX_REG_DISPCAPCNT), 16u | 8u << 8 | 0xDu << 16 | 3u << 20 | 1u << 24 | 1u << 25 | 2u << 29 | 1u << 31);
}

TEST_F(GxDisp, VCountReadsTheSimulatedLine) {
  // Pinning fixes the simulated line, so the check can expect an exact number.
  SIM_VCountPin(200);
  EXPECT_EQ(GX_GetVCount(), 200);
  SIM_VCountPin(-1);
}

}  // namespace
