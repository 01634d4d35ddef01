// 2D pointers, affine and blend packers, sprite attributes and 2D loads.
#include <cstring>
#include <vector>

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "testsupport/machine_fixture.h"
#include "gx/gx_vram.h"

namespace {

// Checks the 2D register packers, the VRAM pointer getters and the load calls against simulated
// registers and memory. A test prepares control registers, makes the call, then compares register
// bits, a pointer or the bytes at the destination. Registers must be set before a screen or
// character getter or load runs, because their base fields decide the address. Extended palettes
// also need a bank first, then begin, load and end in that order. The table-driven tests that
// touch memory run SetUp again for each row, and MachineWatch reports bytes changed outside the
// expected ranges.
class Gx2D : public MachineMemoryTest {};

// The argument is a bank index counted from 0 for bank A, so 4 is E and 8 is I; it is not a
// GX_VRAM_ mask.
const u8 *Lcdc(u32 bank) { return s_HW_LCDC_VRAM + sSimVramLcdcOffset[bank]; }

struct PtrCase {
  const char *name;
  u32 sub;          // 0 engine A, GX_REG_SUB engine B
  u32 dispcnt;
  u32 bg;           // which BG control the case sets
  u16 bgcnt;
  void *(*get)();
  long offset;      // from the engine's BG window; -1: null
};

// Screen bases count 2 KB steps, character and bitmap bases 16 KB steps, and engine A's two
// DISPCNT offsets 64 KB steps. The first row is thus 7 * 0x10000 + 31 * 0x800 = 0x7F800. Bitmap
// screens skip the DISPCNT offset: base 2 gives 0x8000 even with offset 3 set. An address at or
// past the window's end gives null, as with sub bitmap base 8, where 8 * 0x4000 is exactly the 128
// KB size.
const PtrCase kPtrCases[] = {
    {"BG0 screen: base 31, screen offset 7", 0, 7u << 27, 0, 31 << 8, G2_GetBG0ScrPtr, 0x7F800},
    {"BG1 screen ignores the character offset", 0, 7u << 24, 1, 3 << 8, G2_GetBG1ScrPtr, 0x1800},
    {"sub BG0 screen has no offset", GX_REG_SUB, 0, 0, 31 << 8, G2S_GetBG0ScrPtr, 0xF800},
    {"BG2 bitmap in mode 5", 0, 5 | 3u << 27, 2, 0x80 | 2 << 8, G2_GetBG2ScrPtr, 0x8000},
    {"BG2 text in mode 5", 0, 5 | 1u << 27, 2, 2 << 8, G2_GetBG2ScrPtr, 0x11000},
    {"BG2 in mode 6", 0, 6, 2, 5 << 8, G2_GetBG2ScrPtr, 0},
    {"BG2 in mode 7", 0, 7, 2, 0, G2_GetBG2ScrPtr, -1},
    {"sub BG2 in mode 6", GX_REG_SUB, 6, 2, 0, G2S_GetBG2ScrPtr, -1},
    {"sub BG2 bitmap in mode 5", GX_REG_SUB, 5, 2, 0x80 | 3 << 8, G2S_GetBG2ScrPtr, 0xC000},
    {"BG3 bitmap in mode 3", 0, 3, 3, 0x80 | 1 << 8, G2_GetBG3ScrPtr, 0x4000},
    {"BG3 text in mode 2 ignores the bitmap bit", 0, 2, 3, 0x80 | 1 << 8, G2_GetBG3ScrPtr, 0x800},
    {"BG3 screen in mode 6", 0, 6, 3, 0, G2_GetBG3ScrPtr, -1},
    {"BG0 characters: base taken modulo 8", 0, 2u << 24, 0, 9 << 2, G2_GetBG0CharPtr, 0x24000},
    {"BG3 characters: base used whole", 0, 0, 3, 9 << 2, G2_GetBG3CharPtr, 0x24000},
    {"sub BG0 characters: base used whole, past the window", GX_REG_SUB, 0, 0, 9 << 2, G2S_GetBG0CharPtr, -1},
    {"sub BG1 characters: base 7 is the window's last", GX_REG_SUB, 0, 1, 7 << 2, G2S_GetBG1CharPtr, 0x1C000},
    {"BG3 characters past engine A's window", 0, 7u << 24, 3, 15 << 2, G2_GetBG3CharPtr, -1},
    {"sub BG3 bitmap screen past the window", GX_REG_SUB, 3, 3, 0x80 | 8 << 8, G2S_GetBG3ScrPtr, -1},
    {"sub BG3 characters: base modulo 8", GX_REG_SUB, 0, 3, 9 << 2, G2S_GetBG3CharPtr, 0x4000},
    {"BG2 characters of a bitmap", 0, 5, 2, 0x80, G2_GetBG2CharPtr, -1},
    {"BG3 characters of a bitmap in mode 4", 0, 4, 3, 0x84, G2_GetBG3CharPtr, -1},
    {"BG3 characters in mode 6", 0, 6, 3, 0, G2_GetBG3CharPtr, -1},
    {"BG3 characters in mode 5 without bitmap", 0, 5, 3, 1 << 2, G2_GetBG3CharPtr, 0x4000},
};

TEST_F(Gx2D, ScreenAndCharacterPointers) {
  for (const PtrCase &c : kPtrCases) {
    // Each row starts again from the fixture's state, so a register left by the row before cannot
    // decide the result.
    SetUp();
    GXi_Reg32(c.sub + GX_REG_DISPCNT) = c.dispcnt;
    if (c.sub) GXi_Reg32(GX_REG_DISPCNT) = 0x3F000000;  // engine A's offsets must not matter
    // The BG control registers are 16 bits wide and adjacent, hence the step of 2 per background.
    GXi_Reg16(c.sub + GX_REG_BG0CNT + 2 * c.bg) = c.bgcnt;
    u8 *window = c.sub ? s_HW_DB_BG_VRAM : s_HW_BG_VRAM;
    void *want = c.offset < 0 ? nullptr : window + c.offset;
    EXPECT_EQ(c.get(), want) << c.name;
  }
}

// Matrix entries come in with 12 fractional bits and are stored with 8, so each is shifted right
// by 4. Two 16-bit entries share a 32-bit word, the first in the low half.
TEST_F(Gx2D, AffineParameters) {
  MTX_Mtx22 m;
  m.m[0][0] = 0x1000, m.m[0][1] = 0x800, m.m[1][0] = -0x800, m.m[1][1] = 0x2000;
  G2_SetBG3Affine(&m, 128, 96, 10, 20);
  const u32 *r = &GXi_Reg32(GX_REG_BG3PA);
  EXPECT_EQ(r[0], 0x00800100u);
  // -0x800 becomes -0x80, which is 0xFF80 in the low half; 0x2000 becomes 0x200 in the high half.
  EXPECT_EQ(r[1], 0x0200FF80u);
  // The reference point is the matrix times (10 - 128, 20 - 96) plus the centre. For x that is
  // -118 + 0.5 * -76 + 128 = -28, and -28 * 256 = -7168.
  EXPECT_EQ((s32)r[2], -7168);
  // For y it is -0.5 * -118 + 2 * -76 + 96 = 3, and 3 * 256 = 768.
  EXPECT_EQ((s32)r[3], 768);
  G2S_SetBG2Affine(&m, 0, 0, 0, 0);
  EXPECT_EQ(GXi_Reg32(GX_REG_SUB + GX_REG_BG2PA), 0x00800100u);
  EXPECT_EQ(GXi_Reg32(GX_REG_SUB + GX_REG_BG2PA + 8), 0u);
}

TEST_F(Gx2D, BlendRegisters) {
  G2_SetBlendAlpha(0x01, 0x3E, 10, 6);
  // The first plane mask sits in bits 0-5, the effect in bits 6-7 and the second mask from bit 8:
  // 0x01 | 1 << 6 | 0x3E << 8.
  EXPECT_EQ(GXi_Reg16(GX_REG_BLDCNT), 0x3E41);
  EXPECT_EQ(GXi_Reg16(GX_REG_BLDALPHA), 0x060A);
  G2_SetBlendBrightness(0x3F, -8);
  // The sign of the brightness picks the effect, 3 for darken and 2 for brighten, while BLDY takes
  // the magnitude. -8 over planes 0x3F gives 0x3F | 3 << 6 = 0xFF.
  EXPECT_EQ(GXi_Reg16(GX_REG_BLDCNT), 0x00FF);
  EXPECT_EQ(GXi_Reg16(GX_REG_BLDY), 8);
  G2_ChangeBlendBrightness(5);  // darken becomes brighten
  EXPECT_EQ(GXi_Reg16(GX_REG_BLDCNT), 0x00BF);
  EXPECT_EQ(GXi_Reg16(GX_REG_BLDY), 5);
  G2_ChangeBlendBrightness(-3);
  EXPECT_EQ(GXi_Reg16(GX_REG_BLDCNT), 0x00FF);
  EXPECT_EQ(GXi_Reg16(GX_REG_BLDY), 3);
  G2S_SetBlendAlpha(1, 2, 3, 4);
  G2S_ChangeBlendBrightness(-4);  // alpha blending stays
  // With effect 1 selected, the change call may update only BLDY; switching the effect here would
  // turn alpha blending into a fade.
  EXPECT_EQ(GXi_Reg16(GX_REG_SUB + GX_REG_BLDCNT), 0x0241);
  EXPECT_EQ(GXi_Reg16(GX_REG_SUB + GX_REG_BLDY), 4);
  G2_SetBlendBrightnessExt(0x04, 0x10, 7, 9, -12);
  // The extended form fills three registers at once: both plane masks with the effect from the
  // sign, the two alpha weights, and the magnitude 12.
  EXPECT_EQ(GXi_Reg16(GX_REG_BLDCNT), 0x10C4);
  EXPECT_EQ(GXi_Reg16(GX_REG_BLDALPHA), 0x0907);
  EXPECT_EQ(GXi_Reg16(GX_REG_BLDY), 12);
  G2_BlendNone();
  EXPECT_EQ(GXi_Reg16(GX_REG_BLDCNT), 0);
  G2_ChangeBlendAlpha(16, 0);
  EXPECT_EQ(GXi_Reg16(GX_REG_BLDALPHA), 16);
}

// The text and affine control forms of BG2 and BG3 on both engines pack
// their fields, keep the priority and mosaic bits, and read back through
// every getter form.
TEST_F(Gx2D, ExtendedBackgroundControlForms) {
  // The setters are lambdas without captures, so they convert to plain function pointers and each
  // row can carry its own arguments.
  struct Case {
    const char *name;
    u32 reg;
    void (*set)();
    u16 (*get)();
    u16 want;
  };
  const u32 bg2 = GX_REG_BG0CNT + 4, bg3 = GX_REG_BG0CNT + 6, sub = GX_REG_SUB;
  const Case cases[] = {
      {"G2_SetBG2ControlText", bg2, [] { G2_SetBG2ControlText(2, 1, 0x1F, 3); }, G2_GetBG2ControlText,
       2 << 14 | 0x80 | 0x1F << 8 | 3 << 2},
      {"G2_SetBG2ControlAffine", bg2, [] { G2_SetBG2ControlAffine(3, 1, 4, 2); }, G2_GetBG2ControlAffine,
       3 << 14 | 1 << 13 | 4 << 8 | 2 << 2},
      {"G2_SetBG2Control256x16Affine", bg2, [] { G2_SetBG2Control256x16Affine(1, 0, 5, 1); },
       G2_GetBG2Control256x16Affine, 1 << 14 | 5 << 8 | 1 << 2},
      {"G2S_SetBG3Control256x16Affine", sub + bg3, [] { G2S_SetBG3Control256x16Affine(2, 1, 6, 0); },
       G2S_GetBG3Control256x16Pltt, 2 << 14 | 1 << 13 | 6 << 8},
      {"G2S_SetBG3ControlText", sub + bg3, [] { G2S_SetBG3ControlText(1, 0, 7, 2); }, G2S_GetBG3ControlText,
       1 << 14 | 7 << 8 | 2 << 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    GXi_Reg16(c.reg) = 0xFFFF;  // every bit set: the form clears what it owns, bit 7 included
    c.set();
    // 0x43 is the two priority bits plus mosaic bit 6, which must survive from the 0xFFFF fill.
    // The first row therefore reads 0x9FCF.
    EXPECT_EQ(c.get(), 0x43 | c.want);
    EXPECT_EQ(GXi_Reg16(c.reg), 0x43 | c.want);
  }
}

TEST_F(Gx2D, BackgroundWindowAndMosaicRegisters) {
  GXi_Reg16(GX_REG_BG0CNT) = 0xFFFF;
  G2_SetBG0Control(2, 1, 0x1F, 3, 1);
  EXPECT_EQ(G2_GetBG0Control(), 0x43 | 2 << 14 | 0x80 | 0x1F << 8 | 3 << 2 | 1 << 13);
  G2_SetBG0Priority(1);
  G2_BG0Mosaic(FALSE);
  // Priority 1 replaces the old 3 and mosaic goes off, so of the three bits under the mask only
  // bit 0 remains.
  EXPECT_EQ(G2_GetBG0Control() & 0x43, 0x01);
  G2S_SetBG2ControlDCBmp(3, 1, 4);
  // 0x84 is bit 7 together with bit 2, the pair that marks a direct-colour bitmap; the screen base
  // 4 stays in bits 8 and up.
  EXPECT_EQ(G2S_GetBG2ControlDCBmp(), 3 << 14 | 1 << 13 | 4 << 8 | 0x84);
  G2_SetBG3Control256x16Affine(1, 1, 2, 3);
  EXPECT_EQ(G2_GetBG3Control256x16Pltt(), 1 << 14 | 1 << 13 | 2 << 8 | 3 << 2);
  G2_SetBG1Offset(0x3FF, -1);
  // Offsets are cut to 9 bits, so both 0x3FF and -1 become 0x1FF. Horizontal is in the low half
  // and vertical in the high half.
  EXPECT_EQ(GXi_Reg32(GX_REG_BG0OFS + 4), 0x01FF01FFu);
  G2S_SetWnd1Position(10, 20, 300, 40);
  // Window edges keep 8 bits: a right edge of 300 is stored as 44, with the left edge in the high
  // byte.
  EXPECT_EQ(GXi_Reg16(GX_REG_SUB + GX_REG_WIN1H), 10 << 8 | (300 & 0xFF));
  EXPECT_EQ(GXi_Reg16(GX_REG_SUB + GX_REG_WIN1V), 20 << 8 | 40);
  G2_SetWnd0InsidePlane(0x1F, TRUE);
  G2_SetWnd1InsidePlane(0x03, FALSE);
  G2_SetWndOutsidePlane(0x10, TRUE);
  G2_SetWndOBJInsidePlane(0x01, TRUE);
  // Each window owns one byte, and its effect flag is bit 5 of that byte. Window 0 gives 0x1F |
  // 0x20 = 0x3F in the low byte, window 1 gives 0x03 in the high byte.
  EXPECT_EQ(GXi_Reg16(GX_REG_WININ), 0x033F);
  // WINOUT holds the outside planes in its low byte, 0x10 | 0x20, and the OBJ window's in its high
  // byte, 0x01 | 0x20.
  EXPECT_EQ(GXi_Reg16(GX_REG_WINOUT), 0x2130);
  EXPECT_EQ(G2_GetWnd0InsidePlane(), 0x3Fu);
  EXPECT_EQ(G2_GetWnd1InsidePlane(), 0x03u);
  EXPECT_EQ(G2_GetWndOutsidePlane(), 0x30u);
  EXPECT_EQ(G2_GetWndOBJInsidePlane(), 0x21u);
  G2_SetBGMosaicSize(3, 5);
  G2_SetOBJMosaicSize(1, 2);
  // One nibble per size, from the lowest: BG horizontal 3, BG vertical 5, OBJ horizontal 1, OBJ
  // vertical 2.
  EXPECT_EQ(GXi_Reg16(GX_REG_MOSAIC), 0x2153);
}

TEST_F(Gx2D, SpriteAttributes) {
  // The attributes start with every bit set, so a field that the packer merges without clearing
  // would show up as stray bits.
  GXOamAttr oam = {0xFFFF, 0xFFFF, 0xFFFF, 0x1234};
  G2_SetOBJAttr(&oam, -1, 300, 2, GX_OAM_MODE_BITMAPOBJ, TRUE, GX_OAM_EFFECT_FLIP_V, GX_OAM_SHAPE_32x16,
                GX_OAM_COLORMODE_256, 0x155, 15, 0);
  // y keeps 8 bits, so 300 becomes 0x2C. The 32x16 shape is split: its shape code goes here at bit
  // 14 and its size code into attr1 at bit 14.
  EXPECT_EQ(oam.attr0, 0x2C | 3 << 10 | 1 << 12 | 1 << 13 | 1 << 14);
  EXPECT_EQ(oam.attr1, 0x1FF | 1 << 13 | 2 << 14);
  EXPECT_EQ(oam.attr2, 0x155 | 2 << 10 | 15 << 12);
  // The fourth halfword belongs to the affine matrices that OAM interleaves with the sprites, so
  // setting a sprite must leave it alone.
  EXPECT_EQ(oam.affine, 0x1234);
  G2_SetOBJAttr(&oam, 8, 16, 0, GX_OAM_MODE_NORMAL, FALSE, GX_OAM_EFFECT_AFFINE_DOUBLE, GX_OAM_SHAPE_8x8,
                GX_OAM_COLORMODE_16, 0, 0, 31);
  EXPECT_EQ(oam.attr0, 16 | 3 << 8);
  // For an affine sprite, bits 9-13 of attr1 hold the matrix number, the same bits where a plain
  // sprite has its flips.
  EXPECT_EQ(oam.attr1, 8 | 31 << 9);
  EXPECT_EQ(G2_GetOBJCharPtr(), (void *)s_HW_OBJ_VRAM);
  EXPECT_EQ(G2S_GetOBJCharPtr(), (void *)s_HW_DB_OBJ_VRAM);
}

// Every load kind lands at its area + offset, whatever the copy method.
TEST_F(Gx2D, LoadsLandAtTheirArea) {
  struct Case {
    const char *name;
    void (*load)(const void *, u32, u32);
    u8 *area;
    bool words;
  };
  // 16-bit kinds get an odd-aligned source and size, which new-style
  // channels leave to the CPU; 32-bit kinds get whole words.
  const Case cases[] = {
      {"BG palette", GX_LoadBGPltt, s_HW_BG_PLTT, false},
      {"sub BG palette", GXS_LoadBGPltt, s_HW_DB_BG_PLTT, false},
      {"OBJ palette", GX_LoadOBJPltt, s_HW_OBJ_PLTT, false},
      {"sub OBJ palette", GXS_LoadOBJPltt, s_HW_DB_OBJ_PLTT, false},
      {"OAM", GX_LoadOAM, s_HW_OAM, true},
      {"sub OAM", GXS_LoadOAM, s_HW_DB_OAM, true},
      {"OBJ", GX_LoadOBJ, s_HW_OBJ_VRAM, true},
      {"sub OBJ", GXS_LoadOBJ, s_HW_DB_OBJ_VRAM, true},
      {"BG1 screen", GX_LoadBG1Scr, s_HW_BG_VRAM + 0x10000 + 0x1000, false},
      {"BG2 characters", GX_LoadBG2Char, s_HW_BG_VRAM + 0x20000 + 0x8000, true},
      {"sub BG3 screen", GXS_LoadBG3Scr, s_HW_DB_BG_VRAM + 0x1000, false},
      {"sub BG0 characters", GXS_LoadBG0Char, s_HW_DB_BG_VRAM + 0x1C000, true},
  };
  const std::vector<u8> src = Pattern(0x46, 5);
  // The channel decides the copy method: -1 names no DMA channel, 2 is an old-style channel and 5
  // a new-style one.
  for (s32 channel : {-1, 2, 5}) {
    for (const Case &c : cases) {
      SetUp();
      GXi_DmaId = channel;
      GX_SetBGScrOffset(1);
      GX_SetBGCharOffset(2);
      // These bases must agree with the areas in the table. BG1's screen base 2 plus offset 1
      // gives 0x10000 + 0x1000, and BG2's character base 2 plus offset 2 gives 0x20000 + 0x8000.
      // Sub engine rows use their base alone.
      GXi_Reg16(GX_REG_BG0CNT + 2) = 2 << 8;
      GXi_Reg16(GX_REG_BG0CNT + 4) = 2 << 2;
      GXi_Reg16(GX_REG_SUB + GX_REG_BG0CNT + 6) = 2 << 8;
      GXi_Reg16(GX_REG_SUB + GX_REG_BG0CNT) = 7 << 2;
      const u8 *from = src.data() + (c.words ? 4 : 2);
      const u32 offset = c.words ? 0x34 : 0x32, size = c.words ? 0x40 : 0x42;
      // The watch begins after the register writes above, so only what the load changes is held
      // against it.
      MachineWatch watch;
      c.load(from, offset, size);
      SCOPED_TRACE(testing::Message() << c.name << ", channel " << channel);
      EXPECT_EQ(std::memcmp(c.area + offset, from, size), 0);
      // New-style transfers also leave their channel's register values.
      if (channel < 4) {
        EXPECT_EQ(watch.FirstChangeOutside({{c.area + offset, size}}), nullptr);
      }
    }
  }
}

// A load running past its memory stops at the memory's end; loads without
// a destination, past the end or of size 0 write nothing.
TEST_F(Gx2D, LoadsStayInsideTheirMemory) {
  const std::vector<u8> src = Pattern(0x100, 9);
  MachineWatch watch;
  // BG palette memory is 0x200 bytes, so from 0x1F0 only 0x10 of the 0x40 bytes fit.
  GX_LoadBGPltt(src.data(), 0x1F0, 0x40);
  EXPECT_EQ(std::memcmp(s_HW_BG_PLTT + 0x1F0, src.data(), 0x10), 0);
  GXS_LoadOAM(src.data(), 0x3FC, 0x100);
  GX_LoadOBJPltt(src.data(), 0x200, 0x10);
  // Offset plus size wraps to 0x10 in 32 bits, so a bounds check on the sum alone would let this
  // load through.
  GX_LoadOBJPltt(src.data(), 0xFFFFFFF0, 0x20);
  GX_LoadOAM(src.data(), 0, 0);
  EXPECT_EQ(watch.FirstChangeOutside({{s_HW_BG_PLTT + 0x1F0, 0x10}, {s_HW_DB_OAM + 0x3FC, 4}}), nullptr);

  // Sub BG characters at base 15 start past the 128 KB window.
  GXi_Reg16(GX_REG_SUB + GX_REG_BG0CNT) = 15 << 2;
  GXS_LoadBG0Char(src.data(), 0, 0x100);
  // BG3 has no characters in mode 6.
  GXi_Reg32(GX_REG_DISPCNT) = 6;
  GX_LoadBG3Char(src.data(), 0, 0x100);
  // Engine A's largest character offset runs off the end.
  GXi_Reg32(GX_REG_DISPCNT) = 7u << 24;
  GXi_Reg16(GX_REG_BG0CNT + 6) = 1 << 2;
  // 7 * 0x10000 + 0x4000 + 0xBF00 is 0x7FF00, so these 0x100 bytes end exactly at the 512 KB
  // limit.
  GX_LoadBG3Char(src.data(), 0xBF00, 0x100);
  EXPECT_EQ(std::memcmp(s_HW_BG_VRAM + 0x7FF00, src.data(), 0x100), 0);
  GX_LoadBG3Char(src.data(), 0xC000, 0x100);
  // The register block is in the list because the test itself wrote control registers after the
  // watch began.
  EXPECT_EQ(watch.FirstChangeOutside({{s_HW_BG_PLTT + 0x1F0, 0x10},
                                      {s_HW_DB_OAM + 0x3FC, 4},
                                      {s_ioreg9, SIM_IOREG9_SIZE},
                                      {s_HW_BG_VRAM + 0x7FF00, 0x100}}),
            nullptr);
}

TEST_F(Gx2D, ExtendedPalettes) {
  const std::vector<u8> src = Pattern(0x2000, 4);
  struct Case {
    const char *name;
    void (*set)(GX_Bank);
    GX_Bank banks;
    void (*begin)();
    void (*load)(const void *, u32, u32);
    void (*end)();
    u32 offset;
    const u8 *lands;
    u32 ctrl;  // s_ioreg9 offset of the display control and its bit
    u32 bit;
  };
  // F covers the first 0x4000 bytes of the BG palette space and G the next, so offset 0x4000
  // reaches G's first byte. That holds for G alone too: its mapping does not move down to offset
  // 0.
  const Case cases[] = {
      {"BG, E", GX_SetBankForBGExtPltt, GX_VRAM_E, GX_BeginLoadBGExtPltt, GX_LoadBGExtPltt, GX_EndLoadBGExtPltt,
       0x6000, Lcdc(4) + 0x6000, GX_REG_DISPCNT, 1u << 30},
      {"BG, F+G", GX_SetBankForBGExtPltt, GX_VRAM_F | GX_VRAM_G, GX_BeginLoadBGExtPltt, GX_LoadBGExtPltt,
       GX_EndLoadBGExtPltt, 0x4000, Lcdc(6), GX_REG_DISPCNT, 1u << 30},
      {"BG, G alone", GX_SetBankForBGExtPltt, GX_VRAM_G, GX_BeginLoadBGExtPltt, GX_LoadBGExtPltt,
       GX_EndLoadBGExtPltt, 0x4000, Lcdc(6), GX_REG_DISPCNT, 1u << 30},
      {"OBJ, G", GX_SetBankForOBJExtPltt, GX_VRAM_G, GX_BeginLoadOBJExtPltt, GX_LoadOBJExtPltt,
       GX_EndLoadOBJExtPltt, 0x200, Lcdc(6) + 0x200, GX_REG_DISPCNT, 1u << 31},
      {"sub BG, H", GX_SetBankForSubBGExtPltt, GX_VRAM_H, GXS_BeginLoadBGExtPltt, GXS_LoadBGExtPltt,
       GXS_EndLoadBGExtPltt, 0x7000, Lcdc(7) + 0x7000, GX_REG_SUB, 1u << 30},
      {"sub OBJ, I", GX_SetBankForSubOBJExtPltt, GX_VRAM_I, GXS_BeginLoadOBJExtPltt, GXS_LoadOBJExtPltt,
       GXS_EndLoadOBJExtPltt, 0x20, Lcdc(8) + 0x20, GX_REG_SUB, 1u << 31},
  };
  for (s32 channel : {-1, 3}) {
    for (const Case &c : cases) {
      SetUp();
      GXi_DmaId = channel;
      SCOPED_TRACE(testing::Message() << c.name << ", channel " << channel);
      c.set(c.banks);
      u8 cnt[10];
      // These ten bytes hold the VRAM bank controls. End must put back whatever begin changed, or
      // the banks would stay unmapped from the palettes.
      std::memcpy(cnt, s_ioreg9 + 0x240, 10);
      c.begin();
      // The extended palette enable bit has to be off between begin and end, and on again once end
      // has run.
      EXPECT_EQ(GXi_Reg32(c.ctrl) & c.bit, 0u);
      c.load(src.data(), c.offset, 0x1000);
      c.end();
      EXPECT_EQ(std::memcmp(c.lands, src.data(), 0x1000), 0);
      EXPECT_EQ(std::memcmp(cnt, s_ioreg9 + 0x240, 10), 0);
      EXPECT_EQ(GXi_Reg32(c.ctrl) & c.bit, c.bit);
    }
  }
  // Without a bank there is no destination: nothing is written.
  SetUp();
  MachineWatch watch;
  GX_BeginLoadBGExtPltt();
  GX_LoadBGExtPltt(src.data(), 0, 0x1000);
  GXS_BeginLoadOBJExtPltt();
  GXS_LoadOBJExtPltt(src.data(), 0, 0x1000);
  EXPECT_TRUE(AllZero(s_HW_LCDC_VRAM, GX_LCDC_VRAM_SIZE));
  GX_EndLoadBGExtPltt();
  GXS_EndLoadOBJExtPltt();
  // Bank I's palette space ends with the LCDC window.
  GX_SetBankForSubOBJExtPltt(GX_VRAM_I);
  GXS_BeginLoadOBJExtPltt();
  GXS_LoadOBJExtPltt(src.data(), 0x3F00, 0x200);
  EXPECT_EQ(std::memcmp(Lcdc(8) + 0x3F00, src.data(), 0x100), 0);
  GXS_EndLoadOBJExtPltt();
}

}  // namespace
