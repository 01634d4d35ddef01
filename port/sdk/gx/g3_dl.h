// Display-list builders: 3D commands recorded into a buffer in the packed
// command format instead of being issued at once. Each writer puts one
// command word holding its opcode in the lowest byte (the other three bytes
// no-ops) and then its parameter words. The G3BS_ forms write without
// moving; the G3B_ forms write and move past what they wrote.
#pragma once
#include "fx/fx_mtx.h"
#include "gx/gx_hw.h"

// g3.h declares the same alias; C++ accepts a repeated identical typedef, so both headers can be
// included together, but the two must stay the same type.
typedef u16 GXRgb;

// Box-test extents as the console packs them, two per word.
struct GXBoxTestParam {
  FX_fx16 x, y, z, width, height, depth;
};

// Write position of a list under construction in a buffer the caller owns. Between whole-word
// commands curr_cmd sits on a word boundary and curr_param is exactly one word after it; the G3BS_
// and G3B_ writers rely on that. The G3C_ forms break the pairing on purpose, leaving curr_cmd
// inside a partly filled command word while curr_param runs ahead.
struct GXDLInfo {
  u8 *curr_cmd;     // next command byte
  u32 *curr_param;  // next parameter word
  u32 *bottom;      // start of the buffer
  u32 length;       // buffer size in bytes as given (not checked)
  BOOL param0_cmd_flg;  // a parameterless packed command still owes a zero word
};

extern "C" {
// Puts the first command at the buffer's start and its parameters one word on. The buffer must be
// word-aligned, because closing a command word tests the low two bits of the address itself.
void G3_BeginMakeDL(GXDLInfo *info, void *buffer, u32 length);
// Bytes written; 0 for an untouched list.
u32 G3_EndMakeDL(GXDLInfo *info);
}

// Steps over n parameter words and reserves the next command word. With the command at byte 0 and
// parameters at byte 4, n = 2 puts the next command at byte 12 and its parameters at byte 16; n =
// 0 moves just one word. It counts from curr_param, so n must equal the words actually written:
// too few and the next command overwrites parameters, too many and stale buffer words are read as
// commands.
static inline void G3B_UpdateGXDLInfo(GXDLInfo *info, u32 n) {
  info->curr_cmd = (u8 *)(info->curr_param + n);
  info->curr_param = (u32 *)info->curr_cmd + 1;
}

// Stores a full word, so on a little-endian host the opcode lands in the first byte and zeros fill
// the other three. An op above 0xFF would put further opcodes into those bytes.
static inline void G3i_DLCmd(GXDLInfo *info, u32 op) { __builtin_memcpy(info->curr_cmd, &op, 4); }
// Packs three signed values into bits 0-9, 10-19 and 20-29, leaving the top two bits zero. Values
// are masked, not clamped: with shift 3, 4095 gives 0x1FF and -4096 gives 0x200, but 4096 gives
// 0x200 as well.
static inline u32 G3i_Pack10(s32 x, s32 y, s32 z, u32 shift) {
  return (((u32)(x >> shift)) & 0x3FF) | ((((u32)(y >> shift)) & 0x3FF) << 10) |
         ((((u32)(z >> shift)) & 0x3FF) << 20);
}
// The mask on lo keeps the sign bits of a negative value out of the upper half: lo = -1, hi = 2
// gives 0x0002FFFF.
static inline u32 G3i_Pack16(s32 lo, s32 hi) { return ((u32)lo & 0xFFFF) | ((u32)hi << 16); }

// As curr_cmd does not move, a second G3BS_ call overwrites the first unless G3B_UpdateGXDLInfo
// runs in between, and G3_EndMakeDL returns 0 for a list whose position never moved.
static inline void G3BS_Direct0(GXDLInfo *info, u32 op) { G3i_DLCmd(info, op); }
static inline void G3BS_Direct1(GXDLInfo *info, u32 op, u32 p) {
  G3i_DLCmd(info, op);
  info->curr_param[0] = p;
}
static inline void G3BS_Direct2(GXDLInfo *info, u32 op, u32 p1, u32 p2) {
  G3i_DLCmd(info, op);
  info->curr_param[0] = p1;
  info->curr_param[1] = p2;
}
static inline void G3BS_Direct3(GXDLInfo *info, u32 op, u32 p1, u32 p2, u32 p3) {
  G3i_DLCmd(info, op);
  info->curr_param[0] = p1;
  info->curr_param[1] = p2;
  info->curr_param[2] = p3;
}
// With n = 0 just the opcode is written and params is not read.
static inline void G3BS_DirectN(GXDLInfo *info, u32 op, u32 n, const u32 *params) {
  G3i_DLCmd(info, op);
  for (u32 i = 0; i < n; i++) info->curr_param[i] = params[i];
}
// Same as G3BS_DirectN for signed fixed-point input; the cast keeps the bit pattern of negative
// values.
static inline void G3i_DLWords(GXDLInfo *info, u32 op, u32 n, const FX_fx32 *words) {
  G3i_DLCmd(info, op);
  for (u32 i = 0; i < n; i++) info->curr_param[i] = (u32)words[i];
}

static inline void G3BS_Nop(GXDLInfo *info) { G3BS_Direct0(info, 0x00); }
static inline void G3BS_MtxMode(GXDLInfo *info, u32 mode) { G3BS_Direct1(info, 0x10, mode); }
static inline void G3BS_PushMtx(GXDLInfo *info) { G3BS_Direct0(info, 0x11); }
static inline void G3BS_PopMtx(GXDLInfo *info, s32 n) { G3BS_Direct1(info, 0x12, (u32)n); }
static inline void G3BS_StoreMtx(GXDLInfo *info, u32 slot) { G3BS_Direct1(info, 0x13, slot); }
static inline void G3BS_RestoreMtx(GXDLInfo *info, u32 slot) { G3BS_Direct1(info, 0x14, slot); }
static inline void G3BS_Identity(GXDLInfo *info) { G3BS_Direct0(info, 0x15); }
static inline void G3BS_LoadMtx44(GXDLInfo *info, const MTX_Mtx44 *m) { G3i_DLWords(info, 0x16, 16, m->a); }
static inline void G3BS_LoadMtx43(GXDLInfo *info, const MTX_Mtx43 *m) { G3i_DLWords(info, 0x17, 12, m->a); }
static inline void G3BS_MultMtx44(GXDLInfo *info, const MTX_Mtx44 *m) { G3i_DLWords(info, 0x18, 16, m->a); }
static inline void G3BS_MultMtx43(GXDLInfo *info, const MTX_Mtx43 *m) { G3i_DLWords(info, 0x19, 12, m->a); }
static inline void G3BS_MultMtx33(GXDLInfo *info, const MTX_Mtx33 *m) { G3i_DLWords(info, 0x1A, 9, m->a); }
// Goes out as the 4x3 multiply, opcode 0x19: the nine matrix words come first and the translation
// fills words 9 to 11 as the fourth row. The list therefore grows by 12 parameter words, not 9.
static inline void G3BS_MultTransMtx33(GXDLInfo *info, const MTX_Mtx33 *m33, const VEC_Vec *t) {
  G3i_DLWords(info, 0x19, 9, m33->a);
  info->curr_param[9] = (u32)t->x;
  info->curr_param[10] = (u32)t->y;
  info->curr_param[11] = (u32)t->z;
}
static inline void G3BS_Scale(GXDLInfo *info, FX_fx32 x, FX_fx32 y, FX_fx32 z) {
  G3BS_Direct3(info, 0x1B, (u32)x, (u32)y, (u32)z);
}
static inline void G3BS_Translate(GXDLInfo *info, FX_fx32 x, FX_fx32 y, FX_fx32 z) {
  G3BS_Direct3(info, 0x1C, (u32)x, (u32)y, (u32)z);
}
static inline void G3BS_Color(GXDLInfo *info, GXRgb rgb) { G3BS_Direct1(info, 0x20, rgb); }
static inline void G3BS_Normal(GXDLInfo *info, FX_fx16 x, FX_fx16 y, FX_fx16 z) {
  G3BS_Direct1(info, 0x21, G3i_Pack10(x, y, z, 3));
}
// Dropping eight fraction bits turns 0x1000 into 0x10, so s = 0x1000 and t = 0x2000 pack to
// 0x00200010, the same word G3_TexCoord sends.
static inline void G3BS_TexCoord(GXDLInfo *info, FX_fx32 s, FX_fx32 t) {
  G3BS_Direct1(info, 0x22, G3i_Pack16(s >> 8, t >> 8));
}
// z takes a word of its own; the mask keeps that word's upper half zero when z is negative.
static inline void G3BS_Vtx(GXDLInfo *info, FX_fx16 x, FX_fx16 y, FX_fx16 z) {
  G3BS_Direct2(info, 0x23, G3i_Pack16(x, y), (u32)z & 0xFFFF);
}
// Loses the low six bits of each coordinate, so 4096 becomes 64 and steps smaller than 64 vanish.
// The immediate G3_Vtx10 differs: it sends the full 16-bit values.
static inline void G3BS_Vtx10(GXDLInfo *info, FX_fx16 x, FX_fx16 y, FX_fx16 z) {
  G3BS_Direct1(info, 0x24, G3i_Pack10(x, y, z, 6));
}
static inline void G3BS_VtxXY(GXDLInfo *info, FX_fx16 x, FX_fx16 y) { G3BS_Direct1(info, 0x25, G3i_Pack16(x, y)); }
static inline void G3BS_VtxXZ(GXDLInfo *info, FX_fx16 x, FX_fx16 z) { G3BS_Direct1(info, 0x26, G3i_Pack16(x, z)); }
static inline void G3BS_VtxYZ(GXDLInfo *info, FX_fx16 y, FX_fx16 z) { G3BS_Direct1(info, 0x27, G3i_Pack16(y, z)); }
// No shift here: the low ten bits go in as they are, so each difference has to lie within -512 to
// 511 to keep its value.
static inline void G3BS_VtxDiff(GXDLInfo *info, FX_fx16 x, FX_fx16 y, FX_fx16 z) {
  G3BS_Direct1(info, 0x28, G3i_Pack10(x, y, z, 0));
}
// The fields are ORed in without masks, so an oversized argument spills into its neighbour. Light
// 1, cull mode 2, ID 3 and alpha 31 with the rest zero give 0x031F0081.
static inline void G3BS_PolygonAttr(GXDLInfo *info, u32 light, u32 polyMode, u32 cullMode, u32 polygonID, u32 alpha,
                                    u32 misc) {
  G3BS_Direct1(info, 0x29, light | (polyMode << 4) | (cullMode << 6) | (alpha << 16) | (polygonID << 24) | misc);
}
// The address is stored in units of 8 bytes: 0x12340 becomes 0x2468. Its low three bits are lost,
// and it has to be below 0x80000 or it runs into the repeat field at bit 16.
static inline void G3BS_TexImageParam(GXDLInfo *info, u32 texFmt, u32 texGen, u32 sSize, u32 tSize, u32 repeat,
                                      u32 flip, u32 pltt0, u32 addr) {
  G3BS_Direct1(info, 0x2A,
               (addr >> 3) | (repeat << 16) | (flip << 18) | (sSize << 20) | (tSize << 23) | (texFmt << 26) |
                   (pltt0 << 29) | (texGen << 30));
}
// Format 2 counts the address in 8-byte units, every other format in 16-byte units. Address 0x1F8
// gives 0x3F for format 2, but 0x1F otherwise, which stands for 0x1F0.
static inline void G3BS_TexPlttBase(GXDLInfo *info, u32 addr, u32 texFmt) {
  G3BS_Direct1(info, 0x2B, texFmt == 2 ? addr >> 3 : addr >> 4);
}
// Bit 15 of the lower colour's half carries the flag, so a diffuse value with that bit already set
// turns the flag on whatever setVtxColor says. The specular and shininess pair below works the
// same way.
static inline void G3BS_MaterialColorDiffAmb(GXDLInfo *info, GXRgb diffuse, GXRgb ambient, BOOL setVtxColor) {
  G3BS_Direct1(info, 0x30, diffuse | ((u32)ambient << 16) | (setVtxColor ? 0x8000u : 0u));
}
static inline void G3BS_MaterialColorSpecEmi(GXDLInfo *info, GXRgb specular, GXRgb emission, BOOL shininess) {
  G3BS_Direct1(info, 0x31, specular | ((u32)emission << 16) | (shininess ? 0x8000u : 0u));
}
// The light number uses the two bits G3i_Pack10 leaves free, which limits it to 0 to 3.
static inline void G3BS_LightVector(GXDLInfo *info, u32 light, FX_fx16 x, FX_fx16 y, FX_fx16 z) {
  G3BS_Direct1(info, 0x32, G3i_Pack10(x, y, z, 3) | (light << 30));
}
static inline void G3BS_LightColor(GXDLInfo *info, u32 light, GXRgb rgb) {
  G3BS_Direct1(info, 0x33, (light << 30) | rgb);
}
// Reads 32 words (128 bytes) from table; with its command word the entry takes 132 bytes of the
// buffer.
static inline void G3BS_Shininess(GXDLInfo *info, const u32 *table) { G3BS_DirectN(info, 0x34, 32, table); }
static inline void G3BS_Begin(GXDLInfo *info, u32 primitive) { G3BS_Direct1(info, 0x40, primitive); }
static inline void G3BS_End(GXDLInfo *info) { G3BS_Direct0(info, 0x41); }
// sortMode must be 0 or 1, since depthMode starts at bit 1.
static inline void G3BS_SwapBuffers(GXDLInfo *info, u32 sortMode, u32 depthMode) {
  G3BS_Direct1(info, 0x50, sortMode | (depthMode << 1));
}
// Each coordinate gets one byte and is not masked, so it must not exceed 255. The corners 0, 0,
// 255, 191 give 0xBFFF0000.
static inline void G3BS_ViewPort(GXDLInfo *info, u32 x1, u32 y1, u32 x2, u32 y2) {
  G3BS_Direct1(info, 0x60, x1 | (y1 << 8) | (x2 << 16) | (y2 << 24));
}
// The six extents go out in declaration order, and the pairs cross the position and size groups: x
// with y, z with width, height with depth.
static inline void G3BS_BoxTest(GXDLInfo *info, const GXBoxTestParam *box) {
  G3BS_Direct3(info, 0x70, G3i_Pack16(box->x, box->y), G3i_Pack16(box->z, box->width),
               G3i_Pack16(box->height, box->depth));
}
static inline void G3BS_PositionTest(GXDLInfo *info, FX_fx16 x, FX_fx16 y, FX_fx16 z) {
  G3BS_Direct2(info, 0x71, G3i_Pack16(x, y), (u32)z & 0xFFFF);
}
static inline void G3BS_VectorTest(GXDLInfo *info, FX_fx16 x, FX_fx16 y, FX_fx16 z) {
  G3BS_Direct1(info, 0x72, G3i_Pack10(x, y, z, 3));
}

// The G3B_ twins: write, then move past the parameters.
#define G3B_FORM_(NAME, N, PARAMS, ARGS)                \
  static inline void G3B_##NAME(GXDLInfo *info PARAMS) { \
    G3BS_##NAME(info ARGS);                              \
    G3B_UpdateGXDLInfo(info, N);                         \
  }
// Macro arguments are split at commas before they are expanded, so a list holding real commas
// would break apart. This name survives the split and becomes a comma afterwards; the leading one
// follows info, which lets commands without parameters pass empty lists.
#define G3_COMMA_ ,
// The second argument of each line has to match the number of parameter words its G3BS_ writer
// stores. In the DirectN line it is n, the generated function's own parameter.
G3B_FORM_(Direct0, 0, G3_COMMA_ u32 op, G3_COMMA_ op)
G3B_FORM_(Direct1, 1, G3_COMMA_ u32 op G3_COMMA_ u32 p, G3_COMMA_ op G3_COMMA_ p)
G3B_FORM_(Direct2, 2, G3_COMMA_ u32 op G3_COMMA_ u32 p1 G3_COMMA_ u32 p2, G3_COMMA_ op G3_COMMA_ p1 G3_COMMA_ p2)
G3B_FORM_(Direct3, 3, G3_COMMA_ u32 op G3_COMMA_ u32 p1 G3_COMMA_ u32 p2 G3_COMMA_ u32 p3,
          G3_COMMA_ op G3_COMMA_ p1 G3_COMMA_ p2 G3_COMMA_ p3)
G3B_FORM_(DirectN, n, G3_COMMA_ u32 op G3_COMMA_ u32 n G3_COMMA_ const u32 *params,
          G3_COMMA_ op G3_COMMA_ n G3_COMMA_ params)
G3B_FORM_(Nop, 0, , )
G3B_FORM_(MtxMode, 1, G3_COMMA_ u32 mode, G3_COMMA_ mode)
G3B_FORM_(PushMtx, 0, , )
G3B_FORM_(PopMtx, 1, G3_COMMA_ s32 n, G3_COMMA_ n)
G3B_FORM_(StoreMtx, 1, G3_COMMA_ u32 slot, G3_COMMA_ slot)
G3B_FORM_(RestoreMtx, 1, G3_COMMA_ u32 slot, G3_COMMA_ slot)
G3B_FORM_(Identity, 0, , )
G3B_FORM_(LoadMtx44, 16, G3_COMMA_ const MTX_Mtx44 *m, G3_COMMA_ m)
G3B_FORM_(LoadMtx43, 12, G3_COMMA_ const MTX_Mtx43 *m, G3_COMMA_ m)
G3B_FORM_(MultMtx44, 16, G3_COMMA_ const MTX_Mtx44 *m, G3_COMMA_ m)
G3B_FORM_(MultMtx43, 12, G3_COMMA_ const MTX_Mtx43 *m, G3_COMMA_ m)
G3B_FORM_(MultMtx33, 9, G3_COMMA_ const MTX_Mtx33 *m, G3_COMMA_ m)
G3B_FORM_(MultTransMtx33, 12, G3_COMMA_ const MTX_Mtx33 *m33 G3_COMMA_ const VEC_Vec *t, G3_COMMA_ m33 G3_COMMA_ t)
G3B_FORM_(Scale, 3, G3_COMMA_ FX_fx32 x G3_COMMA_ FX_fx32 y G3_COMMA_ FX_fx32 z, G3_COMMA_ x G3_COMMA_ y G3_COMMA_ z)
G3B_FORM_(Translate, 3, G3_COMMA_ FX_fx32 x G3_COMMA_ FX_fx32 y G3_COMMA_ FX_fx32 z,
          G3_COMMA_ x G3_COMMA_ y G3_COMMA_ z)
G3B_FORM_(Color, 1, G3_COMMA_ GXRgb rgb, G3_COMMA_ rgb)
G3B_FORM_(Normal, 1, G3_COMMA_ FX_fx16 x G3_COMMA_ FX_fx16 y G3_COMMA_ FX_fx16 z, G3_COMMA_ x G3_COMMA_ y G3_COMMA_ z)
G3B_FORM_(TexCoord, 1, G3_COMMA_ FX_fx32 s G3_COMMA_ FX_fx32 t, G3_COMMA_ s G3_COMMA_ t)
G3B_FORM_(Vtx, 2, G3_COMMA_ FX_fx16 x G3_COMMA_ FX_fx16 y G3_COMMA_ FX_fx16 z, G3_COMMA_ x G3_COMMA_ y G3_COMMA_ z)
G3B_FORM_(Vtx10, 1, G3_COMMA_ FX_fx16 x G3_COMMA_ FX_fx16 y G3_COMMA_ FX_fx16 z, G3_COMMA_ x G3_COMMA_ y G3_COMMA_ z)
G3B_FORM_(VtxXY, 1, G3_COMMA_ FX_fx16 x G3_COMMA_ FX_fx16 y, G3_COMMA_ x G3_COMMA_ y)
G3B_FORM_(VtxXZ, 1, G3_COMMA_ FX_fx16 x G3_COMMA_ FX_fx16 z, G3_COMMA_ x G3_COMMA_ z)
G3B_FORM_(VtxYZ, 1, G3_COMMA_ FX_fx16 y G3_COMMA_ FX_fx16 z, G3_COMMA_ y G3_COMMA_ z)
G3B_FORM_(VtxDiff, 1, G3_COMMA_ FX_fx16 x G3_COMMA_ FX_fx16 y G3_COMMA_ FX_fx16 z, G3_COMMA_ x G3_COMMA_ y G3_COMMA_ z)
G3B_FORM_(PolygonAttr, 1,
          G3_COMMA_ u32 light G3_COMMA_ u32 polyMode G3_COMMA_ u32 cullMode G3_COMMA_ u32 polygonID G3_COMMA_ u32 alpha
              G3_COMMA_ u32 misc,
          G3_COMMA_ light G3_COMMA_ polyMode G3_COMMA_ cullMode G3_COMMA_ polygonID G3_COMMA_ alpha G3_COMMA_ misc)
G3B_FORM_(TexImageParam, 1,
          G3_COMMA_ u32 texFmt G3_COMMA_ u32 texGen G3_COMMA_ u32 sSize G3_COMMA_ u32 tSize G3_COMMA_ u32 repeat
              G3_COMMA_ u32 flip G3_COMMA_ u32 pltt0 G3_COMMA_ u32 addr,
          G3_COMMA_ texFmt G3_COMMA_ texGen G3_COMMA_ sSize G3_COMMA_ tSize G3_COMMA_ repeat G3_COMMA_ flip
              G3_COMMA_ pltt0 G3_COMMA_ addr)
G3B_FORM_(TexPlttBase, 1, G3_COMMA_ u32 addr G3_COMMA_ u32 texFmt, G3_COMMA_ addr G3_COMMA_ texFmt)
G3B_FORM_(MaterialColorDiffAmb, 1, G3_COMMA_ GXRgb diffuse G3_COMMA_ GXRgb ambient G3_COMMA_ BOOL setVtxColor,
          G3_COMMA_ diffuse G3_COMMA_ ambient G3_COMMA_ setVtxColor)
G3B_FORM_(MaterialColorSpecEmi, 1, G3_COMMA_ GXRgb specular G3_COMMA_ GXRgb emission G3_COMMA_ BOOL shininess,
          G3_COMMA_ specular G3_COMMA_ emission G3_COMMA_ shininess)
G3B_FORM_(LightVector, 1, G3_COMMA_ u32 light G3_COMMA_ FX_fx16 x G3_COMMA_ FX_fx16 y G3_COMMA_ FX_fx16 z,
          G3_COMMA_ light G3_COMMA_ x G3_COMMA_ y G3_COMMA_ z)
G3B_FORM_(LightColor, 1, G3_COMMA_ u32 light G3_COMMA_ GXRgb rgb, G3_COMMA_ light G3_COMMA_ rgb)
G3B_FORM_(Shininess, 32, G3_COMMA_ const u32 *table, G3_COMMA_ table)
G3B_FORM_(Begin, 1, G3_COMMA_ u32 primitive, G3_COMMA_ primitive)
G3B_FORM_(End, 0, , )
G3B_FORM_(SwapBuffers, 1, G3_COMMA_ u32 sortMode G3_COMMA_ u32 depthMode, G3_COMMA_ sortMode G3_COMMA_ depthMode)
G3B_FORM_(ViewPort, 1, G3_COMMA_ u32 x1 G3_COMMA_ u32 y1 G3_COMMA_ u32 x2 G3_COMMA_ u32 y2,
          G3_COMMA_ x1 G3_COMMA_ y1 G3_COMMA_ x2 G3_COMMA_ y2)
G3B_FORM_(BoxTest, 3, G3_COMMA_ const GXBoxTestParam *box, G3_COMMA_ box)
G3B_FORM_(PositionTest, 2, G3_COMMA_ FX_fx16 x G3_COMMA_ FX_fx16 y G3_COMMA_ FX_fx16 z,
          G3_COMMA_ x G3_COMMA_ y G3_COMMA_ z)
G3B_FORM_(VectorTest, 1, G3_COMMA_ FX_fx16 x G3_COMMA_ FX_fx16 y G3_COMMA_ FX_fx16 z,
          G3_COMMA_ x G3_COMMA_ y G3_COMMA_ z)
#undef G3B_FORM_
#undef G3_COMMA_

// Texture-matrix lists: texture matrix mode, then a 4x4 load whose words the
// two forms pre-shift differently. Not used by any engine.
static inline void G3i_DLTexMtx(u32 *out, const MTX_Mtx44 *m, u32 shiftedFrom, u32 shiftedTo) {
  // Words from shiftedFrom up to but not including shiftedTo are multiplied by 16, the rest are
  // copied: 0x1000 becomes 0x10000 inside the range. The cast comes before the shift so that
  // negative values shift as plain bits, and the top four bits are dropped.
  for (u32 i = 0; i < 16; i++) out[i] = (u32)m->a[i] << (i >= shiftedFrom && i < shiftedTo ? 4 : 0);
}
// Writes two commands in a row, each with its own command word: mode 3 under opcode 0x10, then
// opcode 0x16 in the slot after that parameter, then the matrix. This form scales the last two
// rows, words 8 to 15.
static inline void G3BS_LoadTexMtxTexCoord(GXDLInfo *info, const MTX_Mtx44 *m) {
  G3i_DLCmd(info, 0x10);
  info->curr_param[0] = 3;
  info->curr_param[1] = 0x16;
  G3i_DLTexMtx(info->curr_param + 2, m, 8, 16);
}
// Same layout as the texture-coordinate form, but the first three rows are scaled and words 12 to
// 15 stay as given.
static inline void G3BS_LoadTexMtxEnv(GXDLInfo *info, const MTX_Mtx44 *m) {
  G3i_DLCmd(info, 0x10);
  info->curr_param[0] = 3;
  info->curr_param[1] = 0x16;
  G3i_DLTexMtx(info->curr_param + 2, m, 0, 12);
}
static inline void G3B_LoadTexMtxTexCoord(GXDLInfo *info, const MTX_Mtx44 *m) {
  G3BS_LoadTexMtxTexCoord(info, m);
  // 18 is the mode word, the second command word and 16 matrix words; with the first command word
  // the list grows by 76 bytes.
  G3B_UpdateGXDLInfo(info, 18);
}
static inline void G3B_LoadTexMtxEnv(GXDLInfo *info, const MTX_Mtx44 *m) {
  G3BS_LoadTexMtxEnv(info, m);
  G3B_UpdateGXDLInfo(info, 18);
}

// Byte-packing forms: both opcodes share one command word (0x1610) that
// starts on a word boundary.
extern "C" {
// Any partly used command word is closed first, which can move both pointers, although the
// position is not advanced past the new data. Just the two opcode bytes are stored, so the upper
// half of the command word is not yet set.
void G3CS_LoadTexMtxTexCoord(GXDLInfo *info, const MTX_Mtx44 *m);
void G3CS_LoadTexMtxEnv(GXDLInfo *info, const MTX_Mtx44 *m);
// Writes as the G3CS_ form does, then moves curr_cmd by two bytes and curr_param by 17 words,
// leaving the command word open. G3_EndMakeDL fills its last two bytes with no-ops, so this matrix
// alone makes a 72-byte list. The G3BS_ and G3B_ writers do not close an open word; used directly
// afterwards, their four-byte opcode would run over the first parameter.
void G3C_LoadTexMtxTexCoord(GXDLInfo *info, const MTX_Mtx44 *m);
void G3C_LoadTexMtxEnv(GXDLInfo *info, const MTX_Mtx44 *m);
}
