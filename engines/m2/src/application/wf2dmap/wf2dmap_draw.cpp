// The plaza 2D map drawn: sprites that follow their objects' states, the
// scroll that follows one object, and the room's background, rewritten only
// when the view crosses a tile.
#include "m2/wf2dmap_draw.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "mi/mi_memory.h"

#include "m2/bg_sys.h"
#include "m2/g2d_io.h"

namespace QZ_NS {

// The pattern kind that shows each object state, and the kinds whose
// animation frame is kept across a switch to another kind.
QZ_MACHDATA static u8 sWF2DMAP_OBJStAnm[WF2DMAP_OBJST_NUM] = {};
// One entry for each object state, indexed by state number in PatOfState; a state at or past
// WF2DMAP_OBJST_NUM is never looked up here.
QZ_ASSET(QZ_GAME_CODE, "wf2dmap_draw_sWF2DMAP_OBJStAnm", sWF2DMAP_OBJStAnm, "u8")
QZ_MACHDATA static u8 sWF2DMAP_OBJDrawAnmKeepFrame[WF_2DC_ANM_NUM] = {};
// Indexed by pattern kind. PatSwitch tests for exactly 1, so another non-zero value does not keep
// the frame.
QZ_ASSET(QZ_GAME_CODE, "wf2dmap_draw_sWF2DMAP_OBJDrawAnmKeepFrame", sWF2DMAP_OBJDrawAnmKeepFrame, "u8")

enum : s32 {
  SCREEN_W = 256,
  SCREEN_H = 192,
  FOLLOW_X = 112,
  FOLLOW_Y = 96,
  // One tile more than the screen each way, 256 / 8 + 1 and 192 / 8 + 1, because a view scrolled
  // by part of a tile shows a piece of one extra column and row.
  VIEW_TILES_W = 33,
  VIEW_TILES_H = 25,
  BLOCK = 32,
};

// A position packs x in the low half and y in the high half. The s16 cast brings back the sign:
// 0xFFF00010 is x 16, y -16.
static s16 PosX(WF2DMAP_Pos p) { return (s16)(p & 0xFFFF); }
static s16 PosY(WF2DMAP_Pos p) { return (s16)(p >> 16); }

// Lower on the screen is drawn in front; at one height the own object wins.
static u32 DrawPri(s32 y, bool own) { return (u32)(u8)((own ? 250 : 251) - y / 4); }

// ---- object sprites

WF2DMAP_OBJDrawSys *WF2DMAP_OBJDrawSysInit(ClActUnit *unit, u16 count, u32 ownChara, u32 moveType, u32 drawType,
                                           HeapID heap) {
  WF2DMAP_OBJDrawSys *sys = (WF2DMAP_OBJDrawSys *)QJL_HeapAlloc(heap, sizeof(WF2DMAP_OBJDrawSys), TRUE);
  sys->chrSys = WF_2DC_SysInit(unit, count, heap);
  // The own character and the shadow are loaded before any sprite exists, since WF_2DC_WkAdd
  // refuses a kind without resources and gives a shadow only if one is loaded by then.
  WF_2DC_ResSet(sys->chrSys, ownChara, drawType, moveType, heap);
  // Priority 255 puts the shadows behind the sprites, whose values start at 251 for y 0 and fall
  // as y grows.
  WF_2DC_ShadowResSet(sys->chrSys, drawType, 255, heap);
  // The 4 spare bytes keep the request above zero when count is 0.
  sys->works = (WF2DMAP_OBJDrawWk *)QJL_HeapAlloc(heap, (u32)count * sizeof(WF2DMAP_OBJDrawWk) + 4, TRUE);
  sys->count = count;
  sys->bgPri = WF2DMAP_OBJDRAW_BGPRI;
  sys->drawType = (u8)drawType;
  return sys;
}

// Union characters get sprites only after this call. It reuses the drawType given at init, so both
// sets of resources go to the same screens.
void WF2DMAP_OBJDrawSysUnionResSet(WF2DMAP_OBJDrawSys *sys, u32 moveType, HeapID heap) {
  WF_2DC_UnionResSet(sys->chrSys, sys->drawType, moveType, 0, heap);
}

// Sprites are not deleted here, though their actors were built from these resources, so delete the
// sprites first, as WF2DMAP_OBJDrawSysExit does.
void WF2DMAP_OBJDrawSysAllResDel(WF2DMAP_OBJDrawSys *sys) { WF_2DC_AllResDel(sys->chrSys); }

// Tears down in reverse: sprites, then the resources they use, then the character system that
// holds the handles. Sprite pointers given out by WF2DMAP_OBJDrawWkNew end here.
void WF2DMAP_OBJDrawSysExit(WF2DMAP_OBJDrawSys *sys) {
  for (u32 i = 0; i < sys->count; i++)
    if (sys->works[i].chr) WF2DMAP_OBJDrawWkDel(&sys->works[i]);
  WF_2DC_ShadowResDel(sys->chrSys);
  WF_2DC_AllResDel(sys->chrSys);
  WF_2DC_SysExit(sys->chrSys);
  QJL_HeapFree(sys->works);
  QJL_HeapFree(sys);
}

// Switches the sprite to kind k in way w; a kept kind resumes where it was left.
static void PatSwitch(WF2DMAP_OBJDrawWk *wk, u32 k, u32 w) {
  // Frame and kind are read before the start call, which replaces the kind and may change the
  // sequence.
  const u16 f = WF_2DC_WkAnmFrameGet(wk->chr);
  const u32 c = WF_2DC_WkAnmTypeGet(wk->chr);
  WF_2DC_WkPatAnmStart(wk->chr, k, w);
  // Restarting the same kind leaves the kept pair alone.
  if (k == c) return;
  // One kind is remembered at a time, so a kept kind resumes only if no other kept kind has been
  // left since.
  if (k < WF_2DC_ANM_NUM && sWF2DMAP_OBJDrawAnmKeepFrame[k] == 1 && k == wk->keptKind)
    WF_2DC_WkAnmFrameSet(wk->chr, wk->keptFrame);
  // Saved after the restore above. Going from kept kind B back to kept kind A needs the stored A
  // frame first; saving B earlier would overwrite it.
  if (c < WF_2DC_ANM_NUM && sWF2DMAP_OBJDrawAnmKeepFrame[c] == 1) {
    wk->keptKind = (u16)c;
    wk->keptFrame = f;
  }
}

static void PatOfState(WF2DMAP_OBJDrawWk *wk, u32 st, u32 way) {
  // The plain facing pattern serves characters that can do nothing else and states past the table.
  u32 k = WF_2DC_ANM_WAY;
  if (WF_2DC_WkMoveTypeGet(wk->chr) != WF_2DC_MOVETYPE_WAYONLY && st < WF2DMAP_OBJST_NUM) k = sWF2DMAP_OBJStAnm[st];
  PatSwitch(wk, k, way);
}

// No free work, or a character whose resources are missing: no sprite.
WF2DMAP_OBJDrawWk *WF2DMAP_OBJDrawWkNew(WF2DMAP_OBJDrawSys *sys, const WF2DMAP_OBJWk *obj, BOOL own, HeapID heap) {
  WF2DMAP_OBJDrawWk *wk = nullptr;
  for (u32 i = 0; i < sys->count && !wk; i++)
    if (!sys->works[i].chr) wk = &sys->works[i];
  if (!wk) return nullptr;
  // Placed at the cell the object is heading for at first; the Updata call below moves it to the
  // position between cells.
  const s16 x = (s16)WF2DMAP_OBJWkDataGet(obj, WF2DMAP_OBJPM_X), y = (s16)WF2DMAP_OBJWkDataGet(obj, WF2DMAP_OBJPM_Y);
  // Priority falls by one for each 4 pixels of y: at y 96 another's object gets 251 - 24 = 227 and
  // the own one 226, which is in front.
  const WF_2DCAddData add = {x, y, (u16)DrawPri(y, own), sys->bgPri};
  WF_2DCWk *chr = WF_2DC_WkAdd(sys->chrSys, &add, (u32)WF2DMAP_OBJWkDataGet(obj, WF2DMAP_OBJPM_CHARA), heap);
  if (!chr) return nullptr;
  // The object is borrowed, not copied. Delete the sprite before the object, or it will follow
  // whatever next takes that slot.
  wk->obj = obj;
  wk->chr = chr;
  wk->lastSt = (u16)WF2DMAP_OBJWkDataGet(obj, WF2DMAP_OBJPM_ST);
  wk->lastWay = (u16)WF2DMAP_OBJWkDataGet(obj, WF2DMAP_OBJPM_WAY);
  wk->own = own ? 1 : 0;
  // Must be set before the Updata call below, which returns at once while it is 0.
  wk->updata = 1;
  wk->keptFrame = wk->keptKind = 0;
  // An object fresh from WF2DMAP_OBJWkNew has frame 0, so this picks its first pattern even though
  // lastSt and lastWay already match.
  WF2DMAP_OBJDrawWkUpdata(wk);
  return wk;
}

void WF2DMAP_OBJDrawWkDel(WF2DMAP_OBJDrawWk *wk) {
  if (wk->chr) WF_2DC_WkDel(wk->chr);
  // The cleared chr is what marks the work as free for WF2DMAP_OBJDrawWkNew.
  MI_CpuFill8(wk, 0, sizeof(*wk));
}

// Reads the objects as they stand, so run WF2DMAP_OBJSysMain first for the sprites to show this
// update's positions.
void WF2DMAP_OBJDrawSysUpdata(WF2DMAP_OBJDrawSys *sys) {
  for (u32 i = 0; i < sys->count; i++)
    if (sys->works[i].chr) WF2DMAP_OBJDrawWkUpdata(&sys->works[i]);
}

// A frame of 0 means a command has just started: the pattern is chosen again.
void WF2DMAP_OBJDrawWkUpdata(WF2DMAP_OBJDrawWk *wk) {
  if (!wk->updata || !wk->chr) return;
  const u32 st = (u32)WF2DMAP_OBJWkDataGet(wk->obj, WF2DMAP_OBJPM_ST);
  const u32 way = (u32)WF2DMAP_OBJWkDataGet(wk->obj, WF2DMAP_OBJPM_WAY);
  const u32 frame = (u32)WF2DMAP_OBJWkDataGet(wk->obj, WF2DMAP_OBJPM_FRAME);
  if (st != wk->lastSt || way != wk->lastWay || frame == 0) {
    // Remembered for the next comparison and also for the spin, which starts from lastWay and
    // returns to the pattern of lastSt.
    wk->lastSt = (u16)st;
    wk->lastWay = (u16)way;
    PatOfState(wk, st, way);
  }
  // The position between two cells, not the object's destination, so the sprite slides; the draw
  // priority follows the same y.
  const WF2DMAP_Pos pos = WF2DMAP_OBJWkFrameMatrixGet(wk->obj);
  WF_2DC_WkMatrixSet(wk->chr, PosX(pos), PosY(pos));
  WF_2DC_WkDrawPriSet(wk->chr, DrawPri(PosY(pos), wk->own));
  // The one animation step of this update; without it the pattern would stand still.
  WF_2DC_WkPatAnmMain(wk->chr);
}

// With the flag off, WF2DMAP_OBJDrawWkUpdata leaves position, priority and pattern alone, so the
// caller can drive the sprite by hand.
void WF2DMAP_OBJDrawWkUpdataFlagSet(WF2DMAP_OBJDrawWk *wk, BOOL flag) { wk->updata = flag ? 1 : 0; }

// Clear the update flag while spinning: otherwise Updata steps the pattern too, and puts the
// state's pattern back on a change of state or way or at frame 0.
void WF2DMAP_OBJDrawWkSpinAnimeStart(WF2DMAP_OBJDrawWk *wk) { PatSwitch(wk, WF_2DC_ANM_ROTA, wk->lastWay); }
void WF2DMAP_OBJDrawWkSpinAnimeMain(WF2DMAP_OBJDrawWk *wk) { WF_2DC_WkPatAnmMain(wk->chr); }
void WF2DMAP_OBJDrawWkSpinAnimeEnd(WF2DMAP_OBJDrawWk *wk) {
  // Chooses the state's pattern from the values seen before the spin. The Updata after it catches
  // up with the object, but only if the update flag is on again by then.
  PatOfState(wk, wk->lastSt, wk->lastWay);
  WF2DMAP_OBJDrawWkUpdata(wk);
}

void WF2DMAP_OBJDrawWkWaySet(WF2DMAP_OBJDrawWk *wk, u32 way) {
  // lastWay is not changed, so the next Updata still compares the object's way with the old one.
  PatSwitch(wk, WF_2DC_ANM_WAY, way);
  WF_2DC_WkPatAnmMain(wk->chr);
}

// Moves the sprite and its shadow. With the update flag on, the next Updata puts both back at the
// object's position.
void WF2DMAP_OBJDrawWkMatrixSet(WF2DMAP_OBJDrawWk *wk, WF2DMAP_Pos pos) {
  WF_2DC_WkMatrixSet(wk->chr, PosX(pos), PosY(pos));
}
// To part the shadow from its sprite, call this after WF2DMAP_OBJDrawWkMatrixSet, which moves the
// shadow as well.
void WF2DMAP_OBJDrawWkShadowMatrixSet(WF2DMAP_OBJDrawWk *wk, WF2DMAP_Pos pos) {
  WF_2DC_WkShadowMatrixSet(wk->chr, PosX(pos), PosY(pos));
}
// Sets the shadow's visibility too, so a shadow hidden on its own must be hidden again after the
// sprite is shown.
void WF2DMAP_OBJDrawWkDrawFlagSet(WF2DMAP_OBJDrawWk *wk, BOOL flag) { WF_2DC_WkDrawFlagSet(wk->chr, flag); }
BOOL WF2DMAP_OBJDrawWkDrawFlagGet(const WF2DMAP_OBJDrawWk *wk) { return WF_2DC_WkDrawFlagGet(wk->chr); }
void WF2DMAP_OBJDrawWkShadowDrawFlagSet(WF2DMAP_OBJDrawWk *wk, BOOL flag) {
  WF_2DC_WkShadowDrawFlagSet(wk->chr, flag);
}
u32 WF2DMAP_OBJDrawWkDrawPriGet(const WF2DMAP_OBJDrawWk *wk) { return WF_2DC_WkDrawPriGet(wk->chr); }

// ---- scroll

void WF2DMAP_SCROLLSysDataInit(WF2DMAP_SCROLLSys *scroll) { scroll->top = scroll->left = 0; }
// The order is top, then left: y before x, unlike the packed positions.
void WF2DMAP_SCROLLSysDataSet(WF2DMAP_SCROLLSys *scroll, s16 top, s16 left) {
  scroll->top = top;
  scroll->left = left;
}
s16 WF2DMAP_SCROLLSysTopGet(const WF2DMAP_SCROLLSys *scroll) { return scroll->top; }
s16 WF2DMAP_SCROLLSysLeftGet(const WF2DMAP_SCROLLSys *scroll) { return scroll->left; }

// The followed object at pixel (112, 96), not clamped to the room.
void WF2DMAP_SCRContSysMain(WF2DMAP_SCROLLSys *scroll, const WF2DMAP_OBJWk *obj) {
  const WF2DMAP_Pos pos = WF2DMAP_OBJWkFrameMatrixGet(obj);
  // An object at (160, 240) gives top 144 and left 48; one at (16, 16) gives top -80 and left -96,
  // and the background code accepts such negative values.
  scroll->top = (s16)(PosY(pos) - FOLLOW_Y);
  scroll->left = (s16)(PosX(pos) - FOLLOW_X);
}

// ---- background

static u32 Rd32(const u8 *p) {
  // Copied byte by byte because the pointer may not be aligned for a u32.
  u32 v;
  std::memcpy(&v, p, 4);
  return v;
}
static u32 Rd16(const u8 *p) { return p[0] | (u32)p[1] << 8; }

// The screen's entries must hold its width times its height.
static bool ScreenFits(const u8 *scr) {
  // The header gives pixels, 8 to a tile, and an entry takes 2 bytes: 256 x 256 needs 32 * 32 * 2
  // = 2048 bytes. The product is 64 bits wide so that a huge size cannot wrap and pass.
  const u32 w = Rd16(scr) / 8, h = Rd16(scr + 2) / 8;
  return (u64)w * h * 2 <= Rd32(scr + G2DIO_SCREEN_SIZE_AT);
}

WF2DMAP_SCRDrawSys *WF2DMAP_SCRDrawSysInit(ClActRenderer *renderer, const WF2DMAP_SCRDrawData *data, HeapID heap) {
  WF2DMAP_SCRDrawSys *sys = (WF2DMAP_SCRDrawSys *)QJL_HeapAlloc(heap, sizeof(WF2DMAP_SCRDrawSys), TRUE);
  sys->renderer = renderer;
  sys->surface = data->surface;
  sys->bgFrame = data->bgFrame;
  // The layer is released before it is created anew with this room's settings.
  QJL_BGSysReleaseBG(data->bgFrame);
  QJL_BGSysHeader h{};
  // 32 x 32 entries of 2 bytes, 2048 in all.
  h.screenBufferSize = BLOCK * BLOCK * 2;
  h.screenSize = 1;  // the 256 x 256 text screen
  h.colourMode = data->colorMode;
  h.screenBase = data->scrBase;
  h.charBase = data->charBase;
  h.charAreaSize = 0x8000;
  h.extPaletteSlot = data->bgExtPltt;
  h.priority = data->priority;
  h.mosaic = data->mosaic;
  QJL_BGSysCreateBG(data->bgFrame, &h, BG_MODE_TEXT);
  QJL_BGSysSetBGEnabled(data->bgFrame, 1);
  void *scr = nullptr;
  sys->scrFile = QJL_G2DIOReadVSCR(data->arcId, data->dataIdx, data->lz != 0, &scr, heap);
  if (sys->scrFile && scr && ScreenFits((const u8 *)scr)) {
    // Points into scrFile, which therefore stays allocated until WF2DMAP_SCRDrawSysExit.
    sys->scrData = (const u8 *)scr;
  } else {
    if (sys->scrFile && scr)
      std::fprintf(stderr, "qzport: room screen (archive %u, member %u): fewer entries than its size\n",
                   data->arcId, data->dataIdx);
    // Unreadable: the room draws nothing.
    if (sys->scrFile) QJL_HeapFree(sys->scrFile);
    // With no file, scrData stays unset: Main still scrolls but rewrites nothing, and Exit has no
    // file to free.
    sys->scrFile = nullptr;
  }
  return sys;
}

// Frees the screen data and the work. The background layer itself is not released here.
void WF2DMAP_SCRDrawSysExit(WF2DMAP_SCRDrawSys *sys) {
  if (sys->scrFile) QJL_HeapFree(sys->scrFile);
  QJL_HeapFree(sys);
}

static s32 Min(s32 a, s32 b) { return a < b ? a : b; }

// The source stored as blocks of at most 32 x 32 tiles, band by band.
static void CopyBlocks(u32 layer, const u16 *entries, s32 w, s32 h, s32 sx, s32 sy, s32 dstX, s32 dstY,
                       s32 width, s32 height) {
  // Each pass handles the rows that lie in one band of blocks. From row 20 with 25 rows left, the
  // first pass takes 12 rows and the second starts at row 32 with 13.
  for (s32 row = sy, drow = dstY, left = height; left > 0;) {
    const s32 by = row / BLOCK, r0 = row % BLOCK, band = Min(BLOCK - r0, left);
    // The last band may be shorter than 32 rows, which also shortens the stored blocks in it; bw
    // below does the same for the last column.
    const s32 bh = Min(BLOCK, h - BLOCK * by);
    for (s32 col = sx, dcol = dstX, cols = width; cols > 0;) {
      const s32 bx = col / BLOCK, c0 = col % BLOCK, piece = Min(BLOCK - c0, cols);
      const s32 bw = Min(BLOCK, w - BLOCK * bx);
      // Full bands above hold 32 * w entries each, blocks to the left 32 * bh each. In a 40 x 40
      // room, the block at bx 1, by 1 starts at 32 * 40 + 32 * 8 = 1536, and its 8 x 8 entries end
      // at 1600, the room's total.
      const u16 *block = entries + BLOCK * w * by + BLOCK * bh * bx;
      QJL_BGSysLoadScrArea(layer, (u8)dcol, (u8)drow, (u8)piece, (u8)band, block, (u8)c0, (u8)r0, (u8)bw, (u8)bh);
      col += piece, dcol += piece, cols -= piece;
    }
    row += band, drow += band, left -= band;
  }
}

// The visible 33 x 25 tiles with the source moved by (dx, dy) tiles.
static void Rewrite(WF2DMAP_SCRDrawSys *sys, s32 dx, s32 dy) {
  const u32 layer = (u32)sys->bgFrame;
  const s32 w = (s32)Rd16(sys->scrData) / 8, h = (s32)Rd16(sys->scrData + 2) / 8;
  const u16 *entries = (const u16 *)(sys->scrData + G2DIO_SCREEN_ENTRIES_AT);
  // A negative move skips source tiles, a positive one leaves a margin on the layer: dx -1 starts
  // at source column 1, dx 2 starts at layer column 2.
  const s32 sx = dx < 0 ? -dx : 0, sy = dy < 0 ? -dy : 0;
  const s32 dstX = dx > 0 ? dx : 0, dstY = dy > 0 ? dy : 0;
  // Cleared first, so tiles outside the room don't keep what the previous view showed there.
  QJL_BGSysFillScrArea(layer, 0, 0, 0, VIEW_TILES_W, VIEW_TILES_H, 17);
  const s32 width = Min(w - sx, VIEW_TILES_W - dstX), height = Min(h - sy, VIEW_TILES_H - dstY);
  // The view lies wholly outside the room; the cleared area is the result.
  if (width <= 0 || height <= 0) return;
  // A room of one block is stored as plain rows, so a single copy does it.
  if (w <= BLOCK && h <= BLOCK)
    QJL_BGSysLoadScrArea(layer, (u8)dstX, (u8)dstY, (u8)width, (u8)height, entries, (u8)sx, (u8)sy, (u8)w, (u8)h);
  else
    CopyBlocks(layer, entries, w, h, sx, sy, dstX, dstY, width, height);
}

void WF2DMAP_SCRDrawSysMain(WF2DMAP_SCRDrawSys *sys, const WF2DMAP_SCROLLSys *scroll) {
  const s16 left = scroll->left, top = scroll->top;
  if (sys->renderer) {
    // The second surface sits one screen height lower: top 50 becomes 242.
    const s16 pos[2] = {left, (s16)(sys->surface == 0 ? top : top + SCREEN_H)};
    ClActRenderer_SetSurfacePos(sys->renderer, sys->surface == 0 ? 0 : 1, pos);
  }
  // Division and remainder both round toward zero, so tile and rest always add up to the scroll:
  // -12 gives tile -1 and rest -4.
  const s16 tx = (s16)(left / 8), ty = (s16)(top / 8);
  // Within one tile the entries stay as they are and only the remainder scrolls below, which saves
  // the rewrite in most small steps.
  if (tx != sys->lastTx || ty != sys->lastTy) {
    sys->lastTx = tx;
    sys->lastTy = ty;
    if (sys->scrData) {
      // The room moves against the view: a view 3 tiles to the right shifts the source 3 tiles
      // left.
      Rewrite(sys, -tx, -ty);
      QJL_BGSysQueueScrLoad((u32)sys->bgFrame);
    }
  }
  QJL_BGSysMoveBGReq((u32)sys->bgFrame, 0, left % 8);
  QJL_BGSysMoveBGReq((u32)sys->bgFrame, 3, top % 8);
}

}  // namespace QZ_NS
