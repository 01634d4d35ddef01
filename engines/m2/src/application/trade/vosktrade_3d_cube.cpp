// The partner's storage behind the trade screen's creatures: a ring of flat
// panels, one for the party and one per box, each with a small texture of
// one coloured square per creature, turned by the partner's scroll so that
// the box it looks at faces the viewer. Drawn with immediate geometry.
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "fx/fx_vec.h"
#include "g2d/g2d_data.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "gx/gx_hw.h"
#include "gx/gx_tex.h"
#include "host/asset.h"
#include "os/os_init.h"

#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/voskel_trade.h"
#include "m2/voskel_trade_views.h"
#include "m2/vosktrade_3d_cube.h"

namespace QZ_NS {

namespace {
// Page 0 holds the party and page n the box n - 1, hence one texture more than boxes. A page is 32
// by 32 texels at 4 bits, so 32 * 32 / 2 = 512 bytes, and the pages lie back to back from
// TEX_BASE.
enum : u32 {
  TEXTURES = VOSKELTRADE_MAX_BOXES + 1,
  TEX_BYTES = 512,
  TEX_BASE = 0x3000,
  PLTT_BASE = 0x2000,
  COLOURS = 16,
  PALETTE_ARCHIVE = 117,
  PALETTE_MEMBER = 72,
  DARK_GREY = 0x14A5,
  PANEL_WIDTH = 160,
  SCALE = 614,
  LIGHT_COLOUR = 0x7FFF,
  DIFFUSE = 0x5EF7,
  AMBIENT = 0x6B5A,
  SPECULAR = 0x7FFF,
  MTX_POSITION = 1,
  MTX_POSITION_VECTOR = 2,
  MTX_TEXTURE = 3,
  TEX_FMT_16 = 3,
  TEX_GEN_TEXCOORD = 1,
  TEX_SIZE_32 = 2,
  POLY_MODULATE = 0,
  CULL_FRONT = 1,  // only back faces drawn
  ALPHA_OPAQUE = 31,
  QUADS = 1,
  LIGHT0 = 1,
};
constexpr s16 kLight[3] = {2363, -2363, -2363};
// Each corner as texture coordinate, normal and vertex.
constexpr u8 kCorners[4][3] = {{1, 0, 2}, {0, 0, 0}, {2, 0, 4}, {3, 0, 6}};

// Has to match the layout string of its asset below: two u16, two s32 and 12 bytes make the 24
// that the assert checks.
struct CubeParams {
  u16 yaw;
  u16 pitch;
  FX_fx32 frameStep;
  s32 distance;
  u8 rest[12];
};
static_assert(sizeof(CubeParams) == 24, "cube parameters");
} // namespace

QZ_MACHDATA static VEC_Vec sCameraPos = {};
QZ_ASSET(QZ_GAME_CODE, "vosktrade_3d_cube_sCameraPos", sCameraPos, "s32")
QZ_MACHDATA static VEC_Vec sCameraTarget = {};
QZ_ASSET(QZ_GAME_CODE, "vosktrade_3d_cube_sCameraTarget", sCameraTarget, "s32")
QZ_MACHDATA static VEC_Vec sCameraUp = {};
QZ_ASSET(QZ_GAME_CODE, "vosktrade_3d_cube_sCameraUp", sCameraUp, "s32")
QZ_MACHDATA static CubeParams sCubeParams = {};
QZ_ASSET(QZ_GAME_CODE, "vosktrade_3d_cube_sCubeParams", sCubeParams, "u16*2,s32*2,u8*12")
QZ_MACHDATA static u32 sCubeTexCoords[4] = {};
QZ_ASSET(QZ_GAME_CODE, "vosktrade_3d_cube_sCubeTexCoords", sCubeTexCoords, "u32")
QZ_MACHDATA static u32 sCubeNormals[8] = {};
QZ_ASSET(QZ_GAME_CODE, "vosktrade_3d_cube_sCubeNormals", sCubeNormals, "u32")
QZ_MACHDATA static s16 sCubeVertices[8][3] = {};
QZ_ASSET(QZ_GAME_CODE, "vosktrade_3d_cube_sCubeVertices", sCubeVertices, "s16")

// ---------------------------------------------------------------- textures

void Vosktrade3D_FillTextureCell(u16 *texture, u32 column, u32 row, u8 code) {
  // A cell is 5 texels wide and 6 high, with a 3 by 3 square filled in it. Column 5, row 4 covers
  // 27 to 29 both ways, so a box of 6 by 5 just fits the page.
  for (u32 y = 6 * row + 3; y <= 6 * row + 5 && y < 32; y++)
    for (u32 x = 5 * column + 2; x <= 5 * column + 4 && x < 32; x++) {
      // Four texels share a word, the leftmost in the low bits: x 2, y 3 is texel 98, so word 24
      // and shift 8.
      const u32 texel = x + 32 * y, shift = 4 * (texel % 4);
      u16 &word = texture[texel / 4];
      word = (u16)((word & ~(0xFu << shift)) | ((code & 0xFu) << shift));
    }
}

// The six codes sit mid-page as two columns of three: member 5 lands in column 3, row 3.
void Vosktrade3D_FillTextureHeader(u16 *texture, const u8 *party) {
  for (u32 i = 0; i < 6; i++) Vosktrade3D_FillTextureCell(texture, 2 + i % 2, 1 + i / 2, party[i]);
}

void Vosktrade3D_FillTexturePage(u16 *texture, const u8 *codes, u32 box) {
  const u8 *slots = &codes[VOSKELTRADE_BOX_SLOTS * box];
  for (u32 r = 0; r < 5; r++)
    for (u32 c = 0; c < 6; c++) Vosktrade3D_FillTextureCell(texture, c, r, slots[6 * r + c]);
}

void Vosktrade3D_LoadTexturePalette(VoskelTradeWork *w) {
  u16 colours[COLOURS] = {};
  G2dPaletteData *palette = nullptr;
  // The palette points into the loaded file, so the file is freed after the copy. Without usable
  // data colours 1 to 15 stay 0.
  void *file = QJL_G2DIOReadVCLR(PALETTE_ARCHIVE, PALETTE_MEMBER, &palette, w->heapId);
  // The file's second palette, moved up one colour.
  if (palette && palette->pRawData && palette->szByte >= 2 * COLOURS * sizeof(u16))
    std::memcpy(&colours[1], (const u16 *)palette->pRawData + COLOURS, (COLOURS - 1) * sizeof(u16));
  // Untouched texels hold index 0, so this is the panel's ground colour around the squares.
  colours[0] = DARK_GREY;
  GX_BeginLoadTexPltt();
  GX_LoadTexPltt(colours, PLTT_BASE, sizeof colours);
  GX_EndLoadTexPltt();
  // The first half of cubePalette keeps the base colours for Vosktrade3D_FadeTexturePalette, which
  // writes its darker set to the second half.
  std::memcpy(w->cubePalette, colours, sizeof colours);
  if (file) QJL_HeapFree(file);
}

void Vosktrade3D_UploadTexturePages(VoskelTradeWork *w, u32 count) {
  if (count > TEXTURES) count = TEXTURES;
  GX_BeginLoadTex();
  auto *buffer = (u16 *)QJL_HeapAlloc(w->heapId, TEX_BYTES, FALSE);
  for (u32 n = 0; buffer && n < count; n++) {
    // The buffer is reused and a cell fill writes just its square, so the previous page would show
    // through without this.
    std::memset(buffer, 0, TEX_BYTES);
    if (n == 0)
      Vosktrade3D_FillTextureHeader(buffer, &w->peerBoxColors[VOSKELTRADE_COLOR_PARTY_AT]);
    else
      Vosktrade3D_FillTexturePage(buffer, w->peerBoxColors, n - 1);
    // The texture load reads main memory past the data cache, so the page must be written back
    // first.
    DC_FlushRange(buffer, TEX_BYTES);
    GX_LoadTex(buffer, TEX_BASE + TEX_BYTES * n, TEX_BYTES);
  }
  if (buffer) QJL_HeapFree(buffer);
  GX_EndLoadTex();
  Vosktrade3D_LoadTexturePalette(w);
}

void Vosktrade3D_UploadCubeTextures(VoskelTradeWork *w) { Vosktrade3D_UploadTexturePages(w, TEXTURES); }

// Always from the base colours: calling it again darkens no further.
void Vosktrade3D_FadeTexturePalette(VoskelTradeWork *w) {
  for (u32 i = 0; i < COLOURS; i++) {
    const u16 c = w->cubePalette[i];
    u16 dark = 0;
    for (u32 shift = 0; shift < 15; shift += 5) {
      // Each 5-bit channel drops by one and stops at 0: 0x14A5, which is 5, 5, 5, becomes 0x1084,
      // which is 4, 4, 4.
      const u32 channel = (c >> shift) & 31;
      dark = (u16)(dark | (channel ? channel - 1 : 0) << shift);
    }
    w->cubePalette[COLOURS + i] = dark;
  }
  GX_BeginLoadTexPltt();
  GX_LoadTexPltt(&w->cubePalette[COLOURS], PLTT_BASE, COLOURS * sizeof(u16));
  GX_EndLoadTexPltt();
}

// ---------------------------------------------------------------- the ring

u16 Vosktrade3D_GetRingAngle(VoskelTradeWork *w) {
  const s32 n = w->peerBoxCount < VOSKELTRADE_MAX_BOXES ? w->peerBoxCount : (s32)VOSKELTRADE_MAX_BOXES;
  // The ring is n + 1 panel widths long and the scroll maps to a place p on it. With 3 boxes the
  // width is 640: scroll 48 gives p 112, then 160 with the shift of 48 below, so an angle of
  // 16384, which is where panel 1 stands.
  const s32 width = (s32)PANEL_WIDTH * (n + 1), t = w->peerScrollX;
  s32 p = t < 48 ? t * 112 / 48 : t + 64;
  const s32 boxes = (s32)PANEL_WIDTH * n;
  // The way back to the party runs fast, then slow: 80 steps cover 112 and the next 80 cover 48,
  // so 160 steps end exactly at the full width.
  if (p > boxes) {
    const s32 d = p - boxes;
    p = d < 80 ? boxes + d * 112 / 80 : boxes + 112 + (d - 80) * 48 / 80;
  }
  // The partner's scroll is its own: a crafted one still lands on the ring.
  p = ((p + 48) % width + width) % width;
  return (u16)(p * 65536 / width);
}

// The table words are already packed for the geometry registers; the mask keeps the index inside
// the table.
void Vosktrade3D_SetCubeTexCoord(u32 index) { GXi_Reg32(G3_REG_TEXCOORD) = sCubeTexCoords[index & 3]; }
void Vosktrade3D_SetCubeNormal(u32 index) { GXi_Reg32(G3_REG_NORMAL) = sCubeNormals[index & 7]; }
void Vosktrade3D_EmitCubeVertex(u32 index) {
  const s16 *v = sCubeVertices[index & 7];
  G3_Vtx(v[0], v[1], v[2]);
}

void Vosktrade3D_SetToonEdgeColors(BOOL setVertexColour, BOOL shininess) {
  G3_MaterialColorDiffAmb(DIFFUSE, AMBIENT, setVertexColour);
  G3_MaterialColorSpecEmi(SPECULAR, 0, shininess);
}

void Vosktrade3D_DrawCubeFace(s32 distance, u32 texture, u16 panelAngle, u16 ringAngle) {
  G3_PushMtx();
  // In position mode the turns leave the normals' matrix alone, so the ring's angle doesn't change
  // how a panel is lit.
  G3_MtxMode(MTX_POSITION);
  // Later matrices act on the vertices first: the panel is scaled, tilted, moved out by distance,
  // set at its own angle, and then the whole ring is turned.
  G3_RotY(FX_SinIdx(ringAngle), FX_CosIdx(ringAngle));
  G3_PushMtx();
  G3_RotY(FX_SinIdx(panelAngle), FX_CosIdx(panelAngle));
  G3_Translate(0, 0, distance);
  G3_RotY(FX_SinIdx(sCubeParams.yaw), FX_CosIdx(sCubeParams.yaw));
  G3_RotX(FX_SinIdx(sCubeParams.pitch), FX_CosIdx(sCubeParams.pitch));
  G3_Scale(SCALE, SCALE, SCALE);
  G3_MtxMode(MTX_TEXTURE);
  G3_Identity();
  G3_MtxMode(MTX_POSITION_VECTOR);
  Vosktrade3D_SetToonEdgeColors(TRUE, TRUE);
  G3_TexImageParam(TEX_FMT_16, TEX_GEN_TEXCOORD, TEX_SIZE_32, TEX_SIZE_32, 0, 0, 0, TEX_BASE + TEX_BYTES * texture);
  G3_TexPlttBase(PLTT_BASE, TEX_FMT_16);
  G3_PolygonAttr(LIGHT0, POLY_MODULATE, CULL_FRONT, texture, ALPHA_OPAQUE, 0);
  G3_Begin(QUADS);
  for (const auto &corner : kCorners) {
    // A vertex takes the texture coordinate and normal set before it, so it is sent last.
    Vosktrade3D_SetCubeTexCoord(corner[0]);
    Vosktrade3D_SetCubeNormal(corner[1]);
    Vosktrade3D_EmitCubeVertex(corner[2]);
  }
  G3_End();
  // Undoes the two pushes above, so the next panel starts from the camera's matrix again.
  G3_PopMtx(1);
  G3_PopMtx(1);
}

void Vosktrade3D_DrawRotatingCube(VoskelTradeWork *w) {
  G3X_Reset();
  G3i_LookAt_(&sCameraPos, &sCameraUp, &sCameraTarget, TRUE, nullptr);
  G3_LightVector(0, kLight[0], kLight[1], kLight[2]);
  G3_LightColor(0, LIGHT_COLOUR);
  const u32 n = w->peerBoxCount < VOSKELTRADE_MAX_BOXES ? (u32)w->peerBoxCount : (u32)VOSKELTRADE_MAX_BOXES;
  const u32 panels = n + 1;
  const u16 ring = Vosktrade3D_GetRingAngle(w);
  // The ring is turned back by its angle. With 4 panels, panel 1 at 16384 and a ring angle of
  // 16384 give 16384 + 49152 = 65536, which wraps to 0: it faces the viewer.
  for (u32 i = 0; i <= n; i++)
    Vosktrade3D_DrawCubeFace(sCubeParams.distance, i, (u16)(i * 65536 / panels), (u16)(65536 - ring));
}

// Drives the animations and curves in Vosktrade3D_Update3DScene; the ring itself follows the
// scroll.
FX_fx32 Vosktrade3D_GetCubeFrameStep(void) { return sCubeParams.frameStep; }

void Vosktrade3D_DrawBoxCubes(VoskelTradeWork *w, QJL_G3DObjStatus *) { Vosktrade3D_DrawRotatingCube(w); }

} // namespace QZ_NS
