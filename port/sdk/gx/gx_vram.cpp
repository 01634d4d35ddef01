/*
 * Keeps the record of which video memory bank serves which use, and moves the banks' bytes so that
 * memory matches the control bytes. A setter records the new set in gGXState, writes control bytes
 * through the placement helpers, and ends in GXi_SimSyncVramBanks. That call compares the control
 * registers with sSimVramCnt, the bytes of the previous synchronisation, and copies the banks
 * whose home changed. Between a control write and the synchronisation the data is still at its old
 * home, so the order of record, write, synchronise matters. The public functions per use are
 * stamped out by one macro over shared static helpers.
 */
#include "gx/gx_vram.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "gx/gx_disp.h"
#include "base/machine_mem.h"
#include "os/os_init.h"

// These numbers index the size, LCDC offset and register offset tables, and 1u << number gives the
// bank's bit in a GX_Bank, so the order must stay the same in all of them.
enum : u32 { BANK_A, BANK_B, BANK_C, BANK_D, BANK_E, BANK_F, BANK_G, BANK_H, BANK_I };

QZ_MACHBSS u16 gGXState[GX_USE_COUNT];
// Each size is a multiple of 0x4000, which lets the synchronisation clear vacated areas in pieces
// of that size.
QZ_MACHDATA u32 sSimVramSize[GX_VRAM_BANK_COUNT] = {0x20000, 0x20000, 0x20000, 0x20000, 0x10000,
                                                   0x4000,  0x4000,  0x8000,  0x4000};
QZ_MACHDATA u32 sSimVramLcdcOffset[GX_VRAM_BANK_COUNT] = {0x00000, 0x20000, 0x40000, 0x60000, 0x80000,
                                                         0x90000, 0x94000, 0x98000, 0xA0000};
QZ_MACHBSS u8 sSimVramCnt[GX_VRAM_BANK_COUNT];
// SetBank stores the latest masked set of four uses in this word and the three after it. The
// getters read gGXState instead.
QZ_MACHBSS u32 s_SIM_GXBgExtPltt;
QZ_MACHBSS u32 s_SIM_GXSubBgExtPltt;
QZ_MACHBSS u32 s_SIM_GXVRamTexPltt;
QZ_MACHBSS u32 s_SIM_GXVRamTex;
QZ_MACHBSS u16 GXi_VRamLockId;

// A table is needed because the offsets are not contiguous: 0x247 between G and H is not a bank
// control byte.
static const u16 kCntOffset[GX_VRAM_BANK_COUNT] = {0x240, 0x241, 0x242, 0x243, 0x244, 0x245, 0x246, 0x248, 0x249};

// Changes the register byte alone; the bank's data stays where it is until GXi_SimSyncVramBanks
// runs.
static void SetCnt(u32 bank, u32 value) { s_ioreg9[kCntOffset[bank]] = (u8)value; }

u8 GXi_SimVramCnt(u32 bank) { return s_ioreg9[kCntOffset[bank]]; }

// Example: control 0x89 for bank B has the enable bit 0x80, use 1 and offset 1, so the home is the
// BG window plus 0x20000. A disabled bank lives in its LCDC slot.
u8 *GXi_SimVramHome(u32 bank, u8 control) {
  u8 *lcdc = s_HW_LCDC_VRAM + sSimVramLcdcOffset[bank];
  if (!(control & 0x80)) return lcdc;
  // A and B have a two-bit use field, the other banks a three-bit one.
  u32 use = bank <= BANK_B ? control & 3 : control & 7;
  u32 ofs = (control >> 3) & 3;
  // Offset for F and G, whose two offset bits are not a plain slot number: bit 4 adds 64 KB and
  // bit 3 adds 16 KB, so 0x99 gives 0x14000.
  u32 small = ((control >> 4) & 1) * 0x10000 + ((control >> 3) & 1) * 0x4000;
  switch (bank) {
  case BANK_A:
  case BANK_B:
    if (use == 1) return s_HW_BG_VRAM + ofs * 0x20000;
    if (use == 2) return s_HW_OBJ_VRAM + (ofs & 1) * 0x20000;
    break;
  case BANK_C:
  case BANK_D:
    if (use == 1) return s_HW_BG_VRAM + ofs * 0x20000;
    if (use == 4) return bank == BANK_C ? s_HW_DB_BG_VRAM : s_HW_DB_OBJ_VRAM;
    break;
  case BANK_E:
    if (use == 1) return s_HW_BG_VRAM;
    if (use == 2) return s_HW_OBJ_VRAM;
    break;
  case BANK_F:
  case BANK_G:
    if (use == 1) return s_HW_BG_VRAM + small;
    if (use == 2) return s_HW_OBJ_VRAM + small;
    break;
  case BANK_H:
    if (use == 1) return s_HW_DB_BG_VRAM;
    break;
  case BANK_I:
    if (use == 1) return s_HW_DB_BG_VRAM + 0x8000;
    if (use == 2) return s_HW_DB_OBJ_VRAM;
    break;
  }
  // Uses without a case, such as texture use 3 on A-D, keep their bytes in the LCDC slot.
  // Switching a bank between such a use and LCDC thus copies nothing.
  return lcdc;
}

// Uses the recorded control byte and not the register, so the answer stays right while a control
// write awaits its synchronisation.
u8 *GXi_SimVramBankHome(u32 bank) { return GXi_SimVramHome(bank, sSimVramCnt[bank]); }

// Works in four passes: compute old and new homes, park, clear, place. Nothing may be copied
// before the homes of all banks are known, because the clearing pass needs to know which banks
// stay.
void GXi_SimSyncVramBanks(void) {
  u8 *from[GX_VRAM_BANK_COUNT], *to[GX_VRAM_BANK_COUNT], *slot[GX_VRAM_BANK_COUNT];
  bool moved[GX_VRAM_BANK_COUNT], any = false;
  for (u32 b = 0; b < GX_VRAM_BANK_COUNT; b++) {
    from[b] = GXi_SimVramHome(b, sSimVramCnt[b]);
    to[b] = GXi_SimVramHome(b, GXi_SimVramCnt(b));
    slot[b] = s_HW_LCDC_VRAM + sSimVramLcdcOffset[b];
    moved[b] = from[b] != to[b];
    any |= moved[b];
  }
  if (any) {
    // Park every moving bank in its LCDC slot first, so that banks may trade
    // places.
    for (u32 b = 0; b < GX_VRAM_BANK_COUNT; b++)
      if (moved[b] && from[b] != slot[b]) std::memmove(slot[b], from[b], sSimVramSize[b]);
    // A vacated window area reads zero, unless a bank that stays still owns it.
    for (u32 b = 0; b < GX_VRAM_BANK_COUNT; b++) {
      // A bank that leaves its LCDC slot does not have that slot cleared; clearing concerns window
      // areas alone.
      if (!moved[b] || from[b] == slot[b]) continue;
      // Piecewise, because a stationary bank may cover just part of the vacated area. If E leaves
      // 64 KB while F stays on its first 16 KB, the first piece is kept and the other three are
      // zeroed.
      for (u32 at = 0; at < sSimVramSize[b]; at += 0x4000) {
        uintptr_t piece = (uintptr_t)(from[b] + at);
        bool kept = false;
        for (u32 u = 0; u < GX_VRAM_BANK_COUNT && !kept; u++)
          kept = !moved[u] && piece >= (uintptr_t)to[u] && piece < (uintptr_t)to[u] + sSimVramSize[u];
        if (!kept) std::memset(from[b] + at, 0, 0x4000);
      }
    }
    // Placing comes after clearing, otherwise a bank arriving in a vacated area would be wiped. If
    // two moving banks share a destination, the higher letter is copied last and its bytes remain.
    for (u32 b = 0; b < GX_VRAM_BANK_COUNT; b++)
      if (moved[b] && to[b] != slot[b]) std::memmove(to[b], slot[b], sSimVramSize[b]);
  }
  // From here on the recorded bytes describe the new homes, so a second call without control
  // writes moves nothing.
  for (u32 b = 0; b < GX_VRAM_BANK_COUNT; b++) sSimVramCnt[b] = GXi_SimVramCnt(b);
}

void GX_StateCheck_VRAMCnt(void) {}

// The 32-bit write covers A to D and the 16-bit write H and I. E, F and G are written singly so
// that the byte after G is left alone. Bank data is not moved here; that waits for the next
// synchronisation.
void GX_InitGXState(void) {
  std::memset(gGXState, 0, sizeof gGXState);
  GXi_Reg32(GX_REG_VRAMCNT_A) = 0;
  GXi_Reg8(GX_REG_VRAMCNT_E) = 0;
  GXi_Reg8(GX_REG_VRAMCNT_F) = 0;
  GXi_Reg8(GX_REG_VRAMCNT_G) = 0;
  GXi_Reg16(GX_REG_VRAMCNT_H) = 0;
}

// A-D in letter order in consecutive 128 KB slots from `slot`.
static void PlaceABCD(GX_Bank set, u32 use, u32 slot) {
  // The slot advances for banks in the set alone, so gaps in the letters leave no gaps in the
  // window. A and C for use 1 from slot 0 give A 0x81 and C 0x89.
  for (u32 b = BANK_A; b <= BANK_D; b++)
    if (set & (1u << b)) SetCnt(b, 0x80 | use | (slot++ << 3));
}

// E, F, G one after another from 0 (E 64 KB, F and G 16 KB each); for F and
// G the offset bits give +16 KB (bit 3) and +64 KB (bit 4).
static void PlaceEFG(GX_Bank set, u32 use) {
  // Running byte offset. For use 1, E, F and G together give 0x81, 0x91 and 0x99, while F and G
  // without E give 0x81 and 0x89.
  u32 at = 0;
  if (set & GX_VRAM_E) {
    SetCnt(BANK_E, 0x80 | use);
    at = 0x10000;
  }
  for (u32 b = BANK_F; b <= BANK_G; b++) {
    if (!(set & (1u << b))) continue;
    SetCnt(b, 0x80 | use | (at >= 0x10000 ? 0x10 : 0) | ((at & 0xFFFF) ? 0x08 : 0));
    at += 0x4000;
  }
}

// The empty set is refused too, which is how WriteAssignment tells "no banks" from an accepted
// set.
static bool OnlyIn(GX_Bank set, GX_Bank allowed) { return set && !(set & ~allowed); }
// Compares for equality, not containment: a set passes if it is exactly one of the listed
// combinations.
static bool OneOf(GX_Bank set, std::initializer_list<GX_Bank> sets) {
  for (GX_Bank s : sets)
    if (set == s) return true;
  return false;
}

static const GX_Bank kABCD = GX_VRAM_A | GX_VRAM_B | GX_VRAM_C | GX_VRAM_D;
static const GX_Bank kEFG = GX_VRAM_E | GX_VRAM_F | GX_VRAM_G;

// The display-control bit an extended-palette use switches, as (register, bit).
static bool ExtBit(u32 use, u32 *reg, u32 *bit) {
  switch (use) {
  case GX_USE_BGEXTPLTT: *reg = GX_REG_DISPCNT, *bit = 1u << 30; return true;
  case GX_USE_OBJEXTPLTT: *reg = GX_REG_DISPCNT, *bit = 1u << 31; return true;
  case GX_USE_SUBBGEXTPLTT: *reg = GX_REG_SUB + GX_REG_DISPCNT, *bit = 1u << 30; return true;
  case GX_USE_SUBOBJEXTPLTT: *reg = GX_REG_SUB + GX_REG_DISPCNT, *bit = 1u << 31; return true;
  // Texture and clear image also have a switch bit, in the 3D control register, which SwitchBit
  // accesses as 16 bits.
  case GX_USE_TEX: *reg = GX_REG_DISP3DCNT, *bit = 1u << 0; return true;
  case GX_USE_CLEARIMAGE: *reg = GX_REG_DISP3DCNT, *bit = 1u << 14; return true;
  }
  // The outputs are not written in this case, so callers must test the result before using them.
  return false;
}

static void SwitchBit(u32 reg, u32 bit, bool on) {
  if (reg == GX_REG_DISP3DCNT) {
    u16 &r = GXi_Reg16(reg);
    r = (u16)(on ? r | bit : r & ~bit);
  } else {
    u32 &r = GXi_Reg32(reg);
    r = on ? r | bit : r & ~bit;
  }
}

// Writes the control bytes of a new assignment; a set the use does not
// accept writes nothing. Uses with a switch bit set it for an accepted set
// and clear it for the empty one.
static void WriteAssignment(u32 use, GX_Bank set) {
  bool ok = false;
  switch (use) {
  case GX_USE_BG:
    // Sets mixing A-D with E-G fail both tests here; GX_SetBankForBGEx places those.
    if ((ok = OnlyIn(set, kABCD))) PlaceABCD(set, 1, 0);
    else if ((ok = OnlyIn(set, kEFG))) PlaceEFG(set, 1);
    break;
  case GX_USE_OBJ:
    if ((ok = OnlyIn(set, GX_VRAM_A | GX_VRAM_B))) PlaceABCD(set, 2, 0);
    else if ((ok = OnlyIn(set, kEFG))) PlaceEFG(set, 2);
    break;
  case GX_USE_ARM7:
    if ((ok = OnlyIn(set, GX_VRAM_C | GX_VRAM_D))) PlaceABCD(set, 2, 0);
    break;
  case GX_USE_TEX:
    if ((ok = OnlyIn(set, kABCD))) PlaceABCD(set, 3, 0);
    break;
  case GX_USE_TEXPLTT:
    // E with G but without F is not in the list, so that pair is refused.
    if ((ok = OneOf(set, {GX_VRAM_E, GX_VRAM_F, GX_VRAM_G, GX_VRAM_E | GX_VRAM_F, kEFG, GX_VRAM_F | GX_VRAM_G})))
      PlaceEFG(set, 3);
    break;
  case GX_USE_CLEARIMAGE:
    // The banks fill the window's last slots: one bank goes to slot 3 (0x9B), a pair to slots 2
    // and 3 (0x93 and 0x9B).
    if ((ok = OneOf(set, {GX_VRAM_A, GX_VRAM_B, GX_VRAM_C, GX_VRAM_D, GX_VRAM_A | GX_VRAM_B, GX_VRAM_C | GX_VRAM_D})))
      PlaceABCD(set, 3, 4 - (u32)__builtin_popcount(set));
    break;
  case GX_USE_BGEXTPLTT:
    if ((ok = OneOf(set, {GX_VRAM_E, GX_VRAM_F, GX_VRAM_G, GX_VRAM_F | GX_VRAM_G}))) {
      if (set & GX_VRAM_E) SetCnt(BANK_E, 0x84);
      if (set & GX_VRAM_F) SetCnt(BANK_F, 0x84);
      // G takes the second position even when it is used without F.
      if (set & GX_VRAM_G) SetCnt(BANK_G, 0x8C);
    }
    break;
  case GX_USE_OBJEXTPLTT:
    if ((ok = OneOf(set, {GX_VRAM_F, GX_VRAM_G}))) SetCnt(set == GX_VRAM_F ? BANK_F : BANK_G, 0x85);
    break;
  case GX_USE_SUBBG:
    if (set == GX_VRAM_C) SetCnt(BANK_C, 0x84), ok = true;
    else if ((ok = OneOf(set, {GX_VRAM_H, GX_VRAM_H | GX_VRAM_I}))) {
      SetCnt(BANK_H, 0x81);
      if (set & GX_VRAM_I) SetCnt(BANK_I, 0x81);
    }
    break;
  case GX_USE_SUBOBJ:
    if (set == GX_VRAM_D) SetCnt(BANK_D, 0x84), ok = true;
    else if (set == GX_VRAM_I) SetCnt(BANK_I, 0x82), ok = true;
    break;
  case GX_USE_SUBBGEXTPLTT:
    if ((ok = set == GX_VRAM_H)) SetCnt(BANK_H, 0x82);
    break;
  case GX_USE_SUBOBJEXTPLTT:
    if ((ok = set == GX_VRAM_I)) SetCnt(BANK_I, 0x83);
    break;
  }
  u32 reg, bit;
  // A refused set that is not empty leaves the switch bit as it was. ExtBit must be called first
  // because it fills reg and bit.
  if (ExtBit(use, &reg, &bit) && (ok || !set)) SwitchBit(reg, bit, ok);
}

static void WriteEach(GX_Bank set, u32 value) {
  for (u32 b = 0; b < GX_VRAM_BANK_COUNT; b++)
    if (set & (1u << b)) SetCnt(b, value);
}

static u32 SizeOf(GX_Bank set) {
  u32 size = 0;
  for (u32 b = 0; b < GX_VRAM_BANK_COUNT; b++)
    if (set & (1u << b)) size += sSimVramSize[b];
  return size;
}

// Changes the records of the named use and of LCDC; the sets of other uses are not touched.
static void SetBank(u32 use, GX_Bank banks) {
  banks &= GX_VRAM_ALL;
  switch (use) {
  case GX_USE_LCDC:
    // LCDC accumulates banks rather than being replaced by the new set.
    gGXState[GX_USE_LCDC] |= (u16)banks;
    WriteEach(banks, 0x80);
    GXi_SimSyncVramBanks();
    return;
  case GX_USE_BGEXTPLTT: s_SIM_GXBgExtPltt = banks; break;
  case GX_USE_SUBBGEXTPLTT: s_SIM_GXSubBgExtPltt = banks; break;
  case GX_USE_TEXPLTT: s_SIM_GXVRamTexPltt = banks; break;
  case GX_USE_TEX: s_SIM_GXVRamTex = banks; break;
  }
  // Banks of the new set leave the LCDC set; those the use gives up join it.
  u16 &lcdc = gGXState[GX_USE_LCDC];
  // Example: with BG holding A and B, LCDC holding C and D, and B and C requested for BG, LCDC
  // becomes A and D. The old set must be read here, before the next line overwrites it.
  lcdc = (u16)((lcdc | gGXState[use]) & ~banks);
  gGXState[use] = (u16)banks;
  WriteAssignment(use, banks);
  // The LCDC set no longer contains the requested banks, so this cannot undo the control bytes
  // just written.
  WriteEach(lcdc, 0x80);
  GXi_SimSyncVramBanks();
}

static BOOL TrySetBank(u32 use, GX_Bank banks) {
  banks &= GX_VRAM_ALL;
  // The lock comes before any change, so a failed attempt leaves records, registers and data
  // alone.
  if (!OSi_TryLockVram((u16)banks, GXi_VRamLockId)) return FALSE;
  SetBank(use, banks);
  return TRUE;
}

static void ClearExtBit(u32 use) {
  u32 reg, bit;
  // Giving up texture or clear-image banks through reset or disable leaves their 3D control bits
  // set; SetBank with an empty set clears them.
  if (use != GX_USE_TEX && use != GX_USE_CLEARIMAGE && ExtBit(use, &reg, &bit)) SwitchBit(reg, bit, false);
}

// Hands the use's banks to LCDC and returns them, without releasing the VRAM lock. For GX_USE_LCDC
// itself, clearing the record and adding the old set back cancel out.
static GX_Bank ResetBank(u32 use) {
  GX_Bank old = gGXState[use];
  ClearExtBit(use);
  gGXState[use] = 0;
  gGXState[GX_USE_LCDC] |= (u16)old;
  WriteEach(old, 0x80);
  GXi_SimSyncVramBanks();
  return old;
}

// Unlike ResetBank, this turns the banks off, does not add them to the LCDC set, and gives up
// their lock. The unlock is last, after the data has moved.
static GX_Bank DisableBank(u32 use) {
  GX_Bank old = gGXState[use];
  ClearExtBit(use);
  gGXState[use] = 0;
  WriteEach(old, 0);
  GXi_SimSyncVramBanks();
  OSi_UnlockVram((u16)old, GXi_VRamLockId);
  return old;
}

void GX_SetBankForBGEx(GX_Bank banksEFG, GX_Bank banksABCD) {
  // The set is recorded as given; its banks are placed by letter, whichever
  // argument named them.
  const GX_Bank banks = (banksEFG | banksABCD) & GX_VRAM_ALL;
  const GX_Bank efg = banks & kEFG, abcd = banks & kABCD;
  u16 &lcdc = gGXState[GX_USE_LCDC];
  lcdc = (u16)((lcdc | gGXState[GX_USE_BG]) & ~banks);
  gGXState[GX_USE_BG] = (u16)banks;
  // Slots 1-3 follow the E/F/G part, so at most three of A-D fit; a set
  // with other banks writes no control byte, as for the other setters.
  if (efg && (efg | abcd) == banks && __builtin_popcount(abcd) <= 3) {
    // E, F and G total 96 KB at most and so fit below slot 1, which starts at 128 KB. E with A and
    // B gives 0x81, 0x89 and 0x91.
    PlaceEFG(efg, 1);
    PlaceABCD(abcd, 1, 1);
  }
  WriteEach(lcdc, 0x80);
  GXi_SimSyncVramBanks();
}

// The X names must match the header's declaration list, because the C linkage of these definitions
// comes from those declarations.
#define GX_VRAM_USE_DEF_(X, USE)                                          \
  void GX_SetBankFor##X(GX_Bank banks) { SetBank(USE, banks); }           \
  BOOL GX_TrySetBankFor##X(GX_Bank banks) { return TrySetBank(USE, banks); } \
  GX_Bank GX_ResetBankFor##X(void) { return ResetBank(USE); }             \
  GX_Bank GX_DisableBankFor##X(void) { return DisableBank(USE); }         \
  GX_Bank GX_GetBankFor##X(void) { return gGXState[USE]; }                \
  u32 GX_GetSizeOf##X(void) { return SizeOf(gGXState[USE]); }
GX_VRAM_USE_DEF_(BG, GX_USE_BG)
GX_VRAM_USE_DEF_(OBJ, GX_USE_OBJ)
GX_VRAM_USE_DEF_(BGExtPltt, GX_USE_BGEXTPLTT)
GX_VRAM_USE_DEF_(OBJExtPltt, GX_USE_OBJEXTPLTT)
GX_VRAM_USE_DEF_(Tex, GX_USE_TEX)
GX_VRAM_USE_DEF_(TexPltt, GX_USE_TEXPLTT)
GX_VRAM_USE_DEF_(ClearImage, GX_USE_CLEARIMAGE)
GX_VRAM_USE_DEF_(ARM7, GX_USE_ARM7)
GX_VRAM_USE_DEF_(LCDC, GX_USE_LCDC)
GX_VRAM_USE_DEF_(SubBG, GX_USE_SUBBG)
GX_VRAM_USE_DEF_(SubOBJ, GX_USE_SUBOBJ)
GX_VRAM_USE_DEF_(SubBGExtPltt, GX_USE_SUBBGEXTPLTT)
GX_VRAM_USE_DEF_(SubOBJExtPltt, GX_USE_SUBOBJEXTPLTT)
