/*
 * Turns the background and display control registers into host pointers, and packs affine and
 * blend settings into register form. The pointers are worked out from the registers at each call,
 * so one fetched earlier goes stale when a base, offset or mode changes. In the helpers, sub is
 * both the register offset of the engine and the test for engine B. A null result means that the
 * layer has no such data in its present mode or that its base lies outside the window.
 */
#include "gx/gx_g2.h"

static u32 DispCnt(u32 sub) { return GXi_Reg32(sub + GX_REG_DISPCNT); }
static u16 BGCnt(u32 sub, u32 n) { return GXi_Reg16(sub + GX_REG_BG0CNT + 2 * n); }
// The same bit is the colour mode of a text layer, so callers check the BG mode before relying on
// it.
static bool Bitmap(u32 sub, u32 n) { return BGCnt(sub, n) & 0x80; }

// The bases can reach past an engine's BG window (engine B's is 128 KB):
// such a layer has no memory here, and a pointer past the window would let
// its writes land in whatever follows.
static void *InWindow(u32 sub, u32 offset) {
  // Only the start is checked; callers must keep their own length inside the window.
  if (sub) return offset < GX_DB_BG_VRAM_SIZE ? s_HW_DB_BG_VRAM + offset : nullptr;
  return offset < GX_BG_VRAM_SIZE ? s_HW_BG_VRAM + offset : nullptr;
}

// Engine A adds the display control's 64 KB screen offset; engine B has none.
static void *TextScr(u32 sub, u32 n) {
  // Screen base 31 gives 0xF800; on engine A a screen offset of 2 moves that to 0x2F800.
  u32 base = ((BGCnt(sub, n) >> 8) & 0x1F) * 0x800;
  if (sub) return InWindow(sub, base);
  return InWindow(0, ((DispCnt(0) >> 27) & 7) * 0x10000 + base);
}

// Bitmaps: screen base in 16 KB units, no screen offset.
static void *BitmapScr(u32 sub, u32 n) { return InWindow(sub, ((BGCnt(sub, n) >> 8) & 0x1F) * 0x4000); }

static void *Char(u32 sub, u32 n, bool wholeBase) {
  // Without wholeBase the fourth bit is dropped: base 9 means 0x4000 instead of 0x24000.
  u32 base = (BGCnt(sub, n) >> 2) & 0xF;
  if (!wholeBase) base &= 7;
  if (sub) return InWindow(sub, base * 0x4000);
  return InWindow(0, ((DispCnt(0) >> 24) & 7) * 0x10000 + base * 0x4000);
}

static u32 Mode(u32 sub) { return DispCnt(sub) & 7; }

static void *BG2Scr(u32 sub) {
  u32 mode = Mode(sub);
  if (mode <= 4) return TextScr(sub, 2);
  if (mode == 5) return Bitmap(sub, 2) ? BitmapScr(sub, 2) : TextScr(sub, 2);
  // In mode 6 the bitmap starts at the beginning of engine A's memory, whatever the base field
  // says.
  if (mode == 6 && !sub) return s_HW_BG_VRAM;
  return nullptr;
}

static void *BG3Scr(u32 sub) {
  u32 mode = Mode(sub);
  if (mode <= 2) return TextScr(sub, 3);
  if (mode <= 5) return Bitmap(sub, 3) ? BitmapScr(sub, 3) : TextScr(sub, 3);
  return nullptr;
}

static void *BG2Char(u32 sub) {
  if (Mode(sub) >= 5 && Bitmap(sub, 2)) return nullptr;
  return Char(sub, 2, sub != 0);
}

static void *BG3Char(u32 sub) {
  u32 mode = Mode(sub);
  if (mode >= 6 || (mode >= 3 && Bitmap(sub, 3))) return nullptr;
  return Char(sub, 3, sub == 0);
}

void *G2_GetBG0ScrPtr(void) { return TextScr(0, 0); }
void *G2_GetBG1ScrPtr(void) { return TextScr(0, 1); }
void *G2_GetBG2ScrPtr(void) { return BG2Scr(0); }
void *G2_GetBG3ScrPtr(void) { return BG3Scr(0); }
void *G2_GetBG0CharPtr(void) { return Char(0, 0, false); }
void *G2_GetBG1CharPtr(void) { return Char(0, 1, false); }
void *G2_GetBG2CharPtr(void) { return BG2Char(0); }
void *G2_GetBG3CharPtr(void) { return BG3Char(0); }
void *G2S_GetBG0ScrPtr(void) { return TextScr(GX_REG_SUB, 0); }
void *G2S_GetBG1ScrPtr(void) { return TextScr(GX_REG_SUB, 1); }
void *G2S_GetBG2ScrPtr(void) { return BG2Scr(GX_REG_SUB); }
void *G2S_GetBG3ScrPtr(void) { return BG3Scr(GX_REG_SUB); }
void *G2S_GetBG0CharPtr(void) { return Char(GX_REG_SUB, 0, true); }
void *G2S_GetBG1CharPtr(void) { return Char(GX_REG_SUB, 1, true); }
void *G2S_GetBG2CharPtr(void) { return BG2Char(GX_REG_SUB); }
void *G2S_GetBG3CharPtr(void) { return BG3Char(GX_REG_SUB); }

// Matrix entries go from 12 fraction bits to the registers' 8, two to a word. The start point is
// the centre plus the matrix times the offset of (x1, y1) from it: with a diagonal of 2048, centre
// x 128 and x1 0, reg[2] is 16384, which is 64.0.
void G2x_SetBGyAffine_(u32 *reg, const MTX_Mtx22 *mtx, s32 centerX, s32 centerY, s32 x1, s32 y1) {
  const FX_fx32(*m)[2] = mtx->m;
  reg[0] = (u16)(m[0][0] >> 4) | ((u32)(u16)(m[0][1] >> 4) << 16);
  reg[1] = (u16)(m[1][0] >> 4) | ((u32)(u16)(m[1][1] >> 4) << 16);
  reg[2] = (u32)((m[0][0] * (x1 - centerX) + m[0][1] * (y1 - centerY) + centerX * 4096) >> 4);
  reg[3] = (u32)((m[1][0] * (x1 - centerX) + m[1][1] * (y1 - centerY) + centerY * 4096) >> 4);
}

// reg[0] blend control, reg[1] blend alpha, reg[2] blend brightness.
void G2x_SetBlendAlpha_(u16 *reg, u32 plane1, u32 plane2, u32 ev1, u32 ev2) {
  *reinterpret_cast<u32 *>(reg) = (plane1 | 0x40 | (plane2 << 8)) | ((ev1 | (ev2 << 8)) << 16);
}

// Effect 0xC0 darkens and 0x80 brightens, and the register takes the magnitude. reg[1] is left
// alone.
void G2x_SetBlendBrightness_(u16 *reg, u32 planes, s32 brightness) {
  if (brightness < 0) {
    reg[0] = (u16)(planes | 0xC0);
    reg[2] = (u16)-brightness;
  } else {
    reg[0] = (u16)(planes | 0x80);
    reg[2] = (u16)brightness;
  }
}

void G2x_SetBlendBrightnessExt_(u16 *reg, u32 plane1, u32 plane2, u32 ev1, u32 ev2, s32 brightness) {
  reg[1] = (u16)(ev1 | (ev2 << 8));
  reg[0] = (u16)(plane1 | (plane2 << 8) | (brightness < 0 ? 0xC0 : 0x80));
  reg[2] = (u16)(brightness < 0 ? -brightness : brightness);
}

// Switches only between the two brightness effects. If another effect or none is selected, that
// stays and only the amount is written. Going from 0xC0 to 0x80 needs the field cleared first,
// since an OR could not drop bit 6.
void G2x_ChangeBlendBrightness_(u16 *reg, s32 brightness) {
  u32 effect = reg[0] & 0xC0;
  if (brightness < 0) {
    if (effect == 0x80) reg[0] = (u16)(reg[0] | 0xC0);
    reg[2] = (u16)-brightness;
  } else {
    if (effect == 0xC0) reg[0] = (u16)((reg[0] & ~0xC0) | 0x80);
    reg[2] = (u16)brightness;
  }
}
