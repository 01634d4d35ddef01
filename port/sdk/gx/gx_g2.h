// The 2D engines' background, window, mosaic, blend and sprite registers:
// screen and character pointers derived from them, the affine and blend
// packers, and the small register helpers the engines compile into each
// unit (G2_ engine A, G2S_ engine B).
#pragma once
#include "fx/fx_mtx.h"
#include "gx/gx_hw.h"

extern "C" {
// Screen pointers of engine A, each computed from the current registers. Fetch them again after
// changing a screen base, the 64 KB screen offset or the BG mode, and check for null before
// writing.
void *G2_GetBG0ScrPtr(void);
void *G2_GetBG1ScrPtr(void);
// BG2 and BG3 depend on the BG mode as well: in the extended modes bit 7 of the layer's control
// register switches from text-style bases in 2 KB steps to bitmap bases in 16 KB steps.
void *G2_GetBG2ScrPtr(void);
void *G2_GetBG3ScrPtr(void);
// Character pointers of engine A: the layer's base in 16 KB steps plus the display control's
// character offset in 64 KB steps. BG2 and BG3 give null while they show a bitmap, which has no
// characters.
void *G2_GetBG0CharPtr(void);
void *G2_GetBG1CharPtr(void);
void *G2_GetBG2CharPtr(void);
void *G2_GetBG3CharPtr(void);
// Engine B has no 64 KB offsets, so its pointers come from the layer's own control register and
// the BG mode alone.
void *G2S_GetBG0ScrPtr(void);
void *G2S_GetBG1ScrPtr(void);
void *G2S_GetBG2ScrPtr(void);
void *G2S_GetBG3ScrPtr(void);
// A character base of 8 or more lies at 128 KB or beyond, outside engine B's window, and gives
// null for BG0 and BG1.
void *G2S_GetBG0CharPtr(void);
void *G2S_GetBG1CharPtr(void);
void *G2S_GetBG2CharPtr(void);
void *G2S_GetBG3CharPtr(void);

// reg: the BG's first affine register (parameter a).
void G2x_SetBGyAffine_(u32 *reg, const MTX_Mtx22 *mtx, s32 centerX, s32 centerY, s32 x1, s32 y1);
// reg: the engine's blend control register.
void G2x_SetBlendAlpha_(u16 *reg, u32 plane1, u32 plane2, u32 ev1, u32 ev2);
// The sign of brightness selects the effect, so -5 darkens by 5 and 5 brightens by 5.
// Second-target planes are cleared, because the whole control halfword is rewritten.
void G2x_SetBlendBrightness_(u16 *reg, u32 planes, s32 brightness);
// Sets the second targets and the alpha weights along with the brightness effect, so one call
// prepares both. ev1 goes in the low byte of the alpha halfword and ev2 in the high byte.
void G2x_SetBlendBrightnessExt_(u16 *reg, u32 plane1, u32 plane2, u32 ev1, u32 ev2, s32 brightness);
// Keeps the target planes already chosen, so it suits fades that run over several frames after one
// of the setters above has picked the effect.
void G2x_ChangeBlendBrightness_(u16 *reg, s32 brightness);
}

// One OAM entry: attributes 0-2 and the halfword that carries the affine
// parameters.
struct GXOamAttr {
  // Y in bits 0-7, effect in 8-9, mode in 10-11, mosaic in 12, colour mode in 13 and shape in
  // 14-15.
  u16 attr0;
  // X in bits 0-8 and size in 14-15. Bits 9-13 hold the affine parameter number; for a sprite
  // without affine, bits 12 and 13 are the flips.
  u16 attr1;
  // Character name in bits 0-9, priority in 10-11 and the colour parameter in 12-15.
  u16 attr2;
  // The hardware spreads each affine matrix over four consecutive entries, one parameter in each,
  // so this halfword does not belong to the sprite that shares its entry. Copying whole entries
  // therefore moves matrix data too.
  u16 affine;
};

// Sprite attribute values, each already in its place in attributes 0 and 1
// seen as one word (attribute 1 in the high half).
enum : u32 {
  // The mode values are plain numbers, not shifted like the effects and shapes below:
  // G2_SetOBJAttr moves them to bit 10 itself.
  GX_OAM_MODE_NORMAL = 0,
  GX_OAM_MODE_XLU = 1,
  GX_OAM_MODE_OBJWND = 2,
  GX_OAM_MODE_BITMAPOBJ = 3,

  GX_OAM_EFFECT_NONE = 0,
  // The flips are bits 12 and 13 of attribute 1, which are also the top two bits of the affine
  // parameter number. Pass rsParam 0 with them, and do not combine them with an affine effect:
  // parameter 8 sets the same bit as a horizontal flip.
  GX_OAM_EFFECT_FLIP_H = 1u << 28,
  GX_OAM_EFFECT_FLIP_V = 1u << 29,
  GX_OAM_EFFECT_FLIP_HV = 3u << 28,
  // These are values of one two-bit field, not separate flags. OR-ing AFFINE with NODISPLAY gives
  // 3 in that field, which is AFFINE_DOUBLE.
  GX_OAM_EFFECT_AFFINE = 1u << 8,
  GX_OAM_EFFECT_NODISPLAY = 2u << 8,
  GX_OAM_EFFECT_AFFINE_DOUBLE = 3u << 8,

  // Shape in bits 14-15, size in bits 30-31.
  GX_OAM_SHAPE_8x8 = 0,
  // Squares have shape 0, so only the size bits differ and attribute 0 gets nothing from them.
  GX_OAM_SHAPE_16x16 = 1u << 30,
  GX_OAM_SHAPE_32x32 = 2u << 30,
  GX_OAM_SHAPE_64x64 = 3u << 30,
  // Shape 1 is wider than tall. The size steps do not simply double both sides: 16x8, 32x8, 32x16,
  // 64x32. As an example, 32x16 is 0x80004000, which puts 0x4000 in attribute 0 and 0x8000 in
  // attribute 1.
  GX_OAM_SHAPE_16x8 = (1u << 14),
  GX_OAM_SHAPE_32x8 = (1u << 14) | (1u << 30),
  GX_OAM_SHAPE_32x16 = (1u << 14) | (2u << 30),
  GX_OAM_SHAPE_64x32 = (1u << 14) | (3u << 30),
  // Shape 2 mirrors the wide sizes with width and height exchanged, under the same size numbers.
  GX_OAM_SHAPE_8x16 = (2u << 14),
  GX_OAM_SHAPE_8x32 = (2u << 14) | (1u << 30),
  GX_OAM_SHAPE_16x32 = (2u << 14) | (2u << 30),
  GX_OAM_SHAPE_32x64 = (2u << 14) | (3u << 30),

  // Like the modes, these are unshifted; G2_SetOBJAttr places them in bit 13.
  GX_OAM_COLORMODE_16 = 0,
  GX_OAM_COLORMODE_256 = 1,
};

// Fills one sprite entry; the affine halfword is left alone. rsParam is the
// affine parameter number of an affine sprite.
static inline void G2_SetOBJAttr(GXOamAttr *oam, s32 x, s32 y, s32 priority, u32 mode, BOOL mosaic, u32 effect,
                                 u32 shape, u32 color, s32 charName, s32 cParam, s32 rsParam) {
  // Both attributes are built as one word, so effects and shapes that touch both halves go in with
  // a single OR. Coordinates wrap: a 16x16 sprite at x -8, y -16, with everything else 0, gives
  // 0x00F0 in attribute 0 and 0x41F8 in attribute 1. Mode, colour, effect and shape are not masked
  // and must be valid values.
  u32 attr01 = ((u32)y & 0xFF) | ((u32)mode << 10) | ((mosaic ? 1u : 0u) << 12) | (color << 13) | effect | shape |
               (((u32)x & 0x1FF) << 16) | (((u32)rsParam & 0x1F) << 25);
  oam->attr0 = (u16)attr01;
  oam->attr1 = (u16)(attr01 >> 16);
  // Each field is cut to its width before packing, so an oversized value wraps instead of reaching
  // its neighbour. Name 5, priority 1 and colour parameter 3 give 0x3405; name 0x405 would give
  // the same.
  oam->attr2 = (u16)(((u32)charName & 0x3FF) | (((u32)priority & 3) << 10) | (((u32)cParam & 0xF) << 12));
}

// Sprite memory starts at a fixed place in each engine, so unlike the background getters these
// read no register and need no new call after a mode change.
static inline void *G2_GetOBJCharPtr(void) { return s_HW_OBJ_VRAM; }
static inline void *G2S_GetOBJCharPtr(void) { return s_HW_DB_OBJ_VRAM; }

// Read-modify-write of one register field of engine A (sub 0) or B.
static inline void G2i_Set16(u32 offset, u32 mask, u32 value) {
  // The value must already be shifted into its field and is cut to the mask, so excess bits cannot
  // spill: priority 5 under mask 3 is stored as 1 and the other bits stay. The offset must include
  // the engine's base.
  GXi_Reg16(offset) = (u16)((GXi_Reg16(offset) & ~mask) | (value & mask));
}

// BG control: priority and mosaic (mask 0x43) are kept.
static inline void G2i_SetBGControl(u32 offset, u32 value) { G2i_Set16(offset, 0xFFBC, value); }

// Generates one engine's helpers: E is the name prefix and SUB the engine's register offset. BG0
// and BG1 use bit 13 for extPltt, where the affine and bitmap forms of BG2 and BG3 use it for
// areaOver. Size 1, colour mode 1, screen base 2 and character base 3 give 0x428C; these fields
// are not range-checked one by one, so an oversized one runs into the next. Window edges keep 8
// bits, so 256 is stored as 0. Window 0 and the outside region use the low byte of their plane
// registers, window 1 and the sprite window the high byte.
#define G2_ENGINE_HELPERS_(E, SUB)                                                                            \
  static inline void E##_SetBG0Control(u32 screenSize, u32 colorMode, u32 screenBase, u32 charBase,           \
                                       u32 extPltt) {                                                         \
    G2i_SetBGControl(SUB + GX_REG_BG0CNT,                                                                     \
                     (screenSize << 14) | (colorMode << 7) | (screenBase << 8) | (charBase << 2) | (extPltt << 13)); \
  }                                                                                                           \
  static inline void E##_SetBG1Control(u32 screenSize, u32 colorMode, u32 screenBase, u32 charBase,           \
                                       u32 extPltt) {                                                         \
    G2i_SetBGControl(SUB + GX_REG_BG0CNT + 2,                                                                 \
                     (screenSize << 14) | (colorMode << 7) | (screenBase << 8) | (charBase << 2) | (extPltt << 13)); \
  }                                                                                                           \
  G2_EXT_BG_HELPERS_(E, SUB, 2)                                                                               \
  G2_EXT_BG_HELPERS_(E, SUB, 3)                                                                               \
  G2_BG_COMMON_HELPERS_(E, SUB, 0)                                                                            \
  G2_BG_COMMON_HELPERS_(E, SUB, 1)                                                                            \
  G2_BG_COMMON_HELPERS_(E, SUB, 2)                                                                            \
  G2_BG_COMMON_HELPERS_(E, SUB, 3)                                                                            \
  static inline u16 E##_GetBG0Control(void) { return GXi_Reg16(SUB + GX_REG_BG0CNT); }                        \
  static inline u16 E##_GetBG1Control(void) { return GXi_Reg16(SUB + GX_REG_BG0CNT + 2); }                    \
  static inline void E##_SetBGMosaicSize(u32 h, u32 v) { GXi_Reg8(SUB + GX_REG_MOSAIC) = (u8)(h | (v << 4)); } \
  static inline void E##_SetOBJMosaicSize(u32 h, u32 v) {                                                     \
    GXi_Reg8(SUB + GX_REG_OBJMOSAIC) = (u8)(h | (v << 4));                                                    \
  }                                                                                                           \
  static inline void E##_SetWnd0Position(u32 x1, u32 y1, u32 x2, u32 y2) {                                    \
    GXi_Reg16(SUB + GX_REG_WIN0H) = (u16)(((x1 & 0xFF) << 8) | (x2 & 0xFF));                                  \
    GXi_Reg16(SUB + GX_REG_WIN0V) = (u16)(((y1 & 0xFF) << 8) | (y2 & 0xFF));                                  \
  }                                                                                                           \
  static inline void E##_SetWnd1Position(u32 x1, u32 y1, u32 x2, u32 y2) {                                    \
    GXi_Reg16(SUB + GX_REG_WIN1H) = (u16)(((x1 & 0xFF) << 8) | (x2 & 0xFF));                                  \
    GXi_Reg16(SUB + GX_REG_WIN1V) = (u16)(((y1 & 0xFF) << 8) | (y2 & 0xFF));                                  \
  }                                                                                                           \
  static inline void E##_SetWnd0InsidePlane(u32 wnd, BOOL effect) {                                           \
    G2i_Set16(SUB + GX_REG_WININ, 0x003F, wnd | (effect ? 0x20u : 0u));                                       \
  }                                                                                                           \
  static inline void E##_SetWnd1InsidePlane(u32 wnd, BOOL effect) {                                           \
    G2i_Set16(SUB + GX_REG_WININ, 0x3F00, (wnd | (effect ? 0x20u : 0u)) << 8);                                \
  }                                                                                                           \
  static inline void E##_SetWndOutsidePlane(u32 wnd, BOOL effect) {                                           \
    G2i_Set16(SUB + GX_REG_WINOUT, 0x003F, wnd | (effect ? 0x20u : 0u));                                      \
  }                                                                                                           \
  static inline void E##_SetWndOBJInsidePlane(u32 wnd, BOOL effect) {                                         \
    G2i_Set16(SUB + GX_REG_WINOUT, 0x3F00, (wnd | (effect ? 0x20u : 0u)) << 8);                               \
  }                                                                                                           \
  /* Plane mask in bits 0-4, effect in bit 5. */                                                              \
  static inline u32 E##_GetWnd0InsidePlane(void) { return GXi_Reg16(SUB + GX_REG_WININ) & 0x3F; }             \
  static inline u32 E##_GetWnd1InsidePlane(void) { return (GXi_Reg16(SUB + GX_REG_WININ) >> 8) & 0x3F; }      \
  static inline u32 E##_GetWndOutsidePlane(void) { return GXi_Reg16(SUB + GX_REG_WINOUT) & 0x3F; }            \
  static inline u32 E##_GetWndOBJInsidePlane(void) { return (GXi_Reg16(SUB + GX_REG_WINOUT) >> 8) & 0x3F; }   \
  static inline void E##_BlendNone(void) { GXi_Reg16(SUB + GX_REG_BLDCNT) = 0; }                              \
  static inline void E##_ChangeBlendAlpha(u32 ev1, u32 ev2) {                                                 \
    GXi_Reg16(SUB + GX_REG_BLDALPHA) = (u16)(ev1 | (ev2 << 8));                                               \
  }                                                                                                           \
  static inline void E##_SetBlendAlpha(u32 plane1, u32 plane2, u32 ev1, u32 ev2) {                            \
    G2x_SetBlendAlpha_(&GXi_Reg16(SUB + GX_REG_BLDCNT), plane1, plane2, ev1, ev2);                            \
  }                                                                                                           \
  static inline void E##_SetBlendBrightness(u32 planes, s32 brightness) {                                     \
    G2x_SetBlendBrightness_(&GXi_Reg16(SUB + GX_REG_BLDCNT), planes, brightness);                             \
  }                                                                                                           \
  static inline void E##_SetBlendBrightnessExt(u32 plane1, u32 plane2, u32 ev1, u32 ev2, s32 brightness) {    \
    G2x_SetBlendBrightnessExt_(&GXi_Reg16(SUB + GX_REG_BLDCNT), plane1, plane2, ev1, ev2, brightness);        \
  }                                                                                                           \
  static inline void E##_ChangeBlendBrightness(s32 brightness) {                                              \
    G2x_ChangeBlendBrightness_(&GXi_Reg16(SUB + GX_REG_BLDCNT), brightness);                                  \
  }

// BG2 and BG3: text, affine and bitmap control forms, their getters and the
// affine matrix.
#define G2_EXT_BG_HELPERS_(E, SUB, N)                                                                         \
  static inline void E##_SetBG##N##ControlText(u32 screenSize, u32 colorMode, u32 screenBase, u32 charBase) { \
    G2i_SetBGControl(SUB + GX_REG_BG0CNT + 2 * N,                                                             \
                     (screenSize << 14) | (colorMode << 7) | (screenBase << 8) | (charBase << 2));            \
  }                                                                                                           \
  static inline void E##_SetBG##N##ControlAffine(u32 screenSize, u32 areaOver, u32 screenBase, u32 charBase) { \
    G2i_SetBGControl(SUB + GX_REG_BG0CNT + 2 * N,                                                             \
                     (screenSize << 14) | (areaOver << 13) | (screenBase << 8) | (charBase << 2));            \
  }                                                                                                           \
  static inline void E##_SetBG##N##Control256x16Affine(u32 screenSize, u32 areaOver, u32 screenBase,          \
                                                       u32 charBase) {                                        \
    E##_SetBG##N##ControlAffine(screenSize, areaOver, screenBase, charBase);                                  \
  }                                                                                                           \
  static inline void E##_SetBG##N##ControlDCBmp(u32 screenSize, u32 areaOver, u32 screenBase) {               \
    G2i_SetBGControl(SUB + GX_REG_BG0CNT + 2 * N,                                                             \
                     (screenSize << 14) | (areaOver << 13) | (screenBase << 8) | 0x84);                       \
  }                                                                                                           \
  static inline u16 E##_GetBG##N##ControlText(void) { return GXi_Reg16(SUB + GX_REG_BG0CNT + 2 * N); }        \
  static inline u16 E##_GetBG##N##ControlAffine(void) { return GXi_Reg16(SUB + GX_REG_BG0CNT + 2 * N); }      \
  static inline u16 E##_GetBG##N##Control256x16Affine(void) { return GXi_Reg16(SUB + GX_REG_BG0CNT + 2 * N); } \
  static inline u16 E##_GetBG##N##Control256x16Pltt(void) { return GXi_Reg16(SUB + GX_REG_BG0CNT + 2 * N); }  \
  static inline u16 E##_GetBG##N##ControlDCBmp(void) { return GXi_Reg16(SUB + GX_REG_BG0CNT + 2 * N); }       \
  static inline void E##_SetBG##N##Affine(const MTX_Mtx22 *mtx, s32 centerX, s32 centerY, s32 x1, s32 y1) {   \
    G2x_SetBGyAffine_(&GXi_Reg32(SUB + (N == 2 ? GX_REG_BG2PA : GX_REG_BG3PA)), mtx, centerX, centerY, x1, y1); \
  }

// Helpers that work alike for all four layers. Priority and mosaic change only their own bits,
// matching the bits G2i_SetBGControl keeps, so control and priority can be set in either order.
// The offset writes both scroll values as one word, each wrapped to 9 bits: x -1 becomes 0x1FF and
// y -8 becomes 0x1F8.
#define G2_BG_COMMON_HELPERS_(E, SUB, N)                                                                      \
  static inline void E##_SetBG##N##Priority(u32 priority) {                                                   \
    G2i_Set16(SUB + GX_REG_BG0CNT + 2 * N, 0x0003, priority);                                                 \
  }                                                                                                           \
  static inline void E##_BG##N##Mosaic(BOOL on) { G2i_Set16(SUB + GX_REG_BG0CNT + 2 * N, 0x0040, on ? 0x40 : 0); } \
  static inline void E##_SetBG##N##Offset(s32 x, s32 y) {                                                     \
    GXi_Reg32(SUB + GX_REG_BG0OFS + 4 * N) = ((u32)x & 0x1FF) | (((u32)y & 0x1FF) << 16);                     \
  }

// The nested macros are expanded here, not where the outer one is defined, so they may be defined
// after it but must exist by this point. Each source file that includes the header gets its own
// static copies, and the macro names are removed afterwards so they do not leak into it.
G2_ENGINE_HELPERS_(G2, 0)
G2_ENGINE_HELPERS_(G2S, GX_REG_SUB)
#undef G2_ENGINE_HELPERS_
#undef G2_EXT_BG_HELPERS_
#undef G2_BG_COMMON_HELPERS_
