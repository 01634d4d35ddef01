// The frames of the talk balloons and plain windows: three styles drawn as
// screen entries of the layer around a window, with the notch where a
// balloon's tail meets it.
#include "m2/talk_msg_win.h"

#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/g2d_io.h"

namespace QZ_NS {

namespace {

// Surrounds a window with border tiles laid one cell outside its rectangle, using flip bits to
// make opposite corners and sides from the same pieces. A window is first turned into a Frame,
// which notes the sides that have room on the screen. NotchOf turns a tail code into a notch cell,
// DrawStyle writes the pieces and then the notch, and the layer's screen is loaded once at the
// end. Clearing builds the same Frame, so it covers the same cells. The frame resources must be
// loaded at the setup's character base for the tile numbers to fit.
enum : u32 {
  SCREEN_W = 32,
  SCREEN_H = 24,
  FLIP_H = 0x400,
  FLIP_V = 0x800,
  PALETTE_BYTES = 32,
  FILL_AS_IS = 17,
  FILL_WHITE = 0xFF,
  MAIN_LAYERS = 4,
};

enum : u32 { NOTCH_NONE, NOTCH_UP, NOTCH_DOWN, NOTCH_LEFT, NOTCH_RIGHT };

// Tile numbers of a style's pieces. Inset styles start their edges one
// tile in and give each corner two more pieces: one beside it in its row
// and one below (or above) it in its column, with their own flips.
struct Style {
  // Tile numbers are relative to frameCharBase. The four stored flips are those that differ
  // between the inset styles; the other flips are fixed in DrawStyle.
  u16 corner, beside, below, edge, side, notch, sideNotch;
  bool inset;
  u16 besideTR, besideBR, belowBL, belowBR;
};

constexpr Style kStyles[3] = {
    {1, 0, 0, 3, 4, 2, 5, false, 0, 0, 0, 0},
    {9, 10, 11, 6, 7, 8, 5, true, FLIP_H, FLIP_H | FLIP_V, FLIP_V, FLIP_H | FLIP_V},
    {12, 17, 18, 14, 15, 13, 16, true, 0, FLIP_V, 0, FLIP_H},
};

struct Frame {
  TalkMsgWinSys *sys;
  u32 layer;
  s32 x, y, w, h;
  bool top, left, right, bottom;
};

Frame FrameOf(TalkMsgWinSys *sys, const BmpWin *window) {
  Frame f{sys, sys->setup.layer, BmpWin_GetPosX(window), BmpWin_GetPosY(window), BmpWin_GetSizeX(window),
          BmpWin_GetSizeY(window), false, false, false, false};
  // A side on the screen border has no cell for its tiles. With x 1 and w 30 the sum is 31, so a
  // right column fits at cell 31; x 0 and w 32 drop both left and right. The tests are for
  // equality, so the window must lie inside the screen.
  f.top = f.y != 0;
  f.left = f.x != 0;
  f.right = f.x + f.w != SCREEN_W;
  f.bottom = f.y + f.h != SCREEN_H;
  return f;
}

void Put(const Frame &f, s32 x, s32 y, s32 w, s32 h, u16 tile, u32 flip) {
  // Coordinates are narrowed to bytes below, where -1 would become 255. Zero sizes do occur: an
  // inset frame one cell wide asks for an edge of w - 1 = 0.
  if (w <= 0 || h <= 0 || x < 0 || y < 0) return;
  // The flip is added, so base plus tile must stay below 0x400 or it would spill into the flip
  // bits. Base 0x100, tile 9 and FLIP_H give 0x509.
  const u16 entry = (u16)(f.sys->setup.frameCharBase + tile + flip);
  QJL_BGSysFillScrArea(f.layer, entry, (u8)x, (u8)y, (u8)w, (u8)h, f.sys->setup.framePalette);
}

void DrawStyle(const Frame &f, const Style &s, u32 notch, s32 notchX, s32 notchY) {
  const s32 x = f.x, y = f.y, w = f.w, h = f.h;
  const s32 in = s.inset ? 1 : 0;
  if (f.top) {
    if (f.left) Put(f, x - 1, y - 1, 1, 1, s.corner, 0);
    if (s.inset) Put(f, x, y - 1, 1, 1, s.beside, 0);
    // An inset edge runs from x + 1 to x + w - 1, and the right beside piece then overwrites its
    // last cell, so the order counts.
    Put(f, x + in, y - 1, w - in, 1, s.edge, 0);
    if (s.inset) Put(f, x + w - 1, y - 1, 1, 1, s.beside, s.besideTR);
    if (f.right) Put(f, x + w, y - 1, 1, 1, s.corner, FLIP_H);
  }
  // Under an inset top the columns start one row down, below its pieces.
  const s32 colY = s.inset && f.top ? y + 1 : y, colH = s.inset && f.top ? h - 1 : h;
  if (f.left) {
    Put(f, x - 1, colY, 1, colH, s.side, 0);
    if (s.inset && f.top) Put(f, x - 1, y, 1, 1, s.below, 0);
  }
  if (f.right) {
    Put(f, x + w, colY, 1, colH, s.side, FLIP_H);
    if (s.inset && f.top) Put(f, x + w, y, 1, 1, s.below, FLIP_H);
  }
  if (f.bottom) {
    if (f.left) Put(f, x - 1, y + h, 1, 1, s.corner, FLIP_V);
    if (s.inset) Put(f, x, y + h, 1, 1, s.beside, FLIP_V);
    Put(f, x + in, y + h, w - in, 1, s.edge, FLIP_V);
    if (s.inset) Put(f, x + w - 1, y + h, 1, 1, s.beside, s.besideBR);
    if (f.right) Put(f, x + w, y + h, 1, 1, s.corner, FLIP_H | FLIP_V);
    // These replace the last cell of the side columns, so they have to be drawn after them.
    if (s.inset && f.left) Put(f, x - 1, y + h - 1, 1, 1, s.below, s.belowBL);
    if (s.inset && f.right) Put(f, x + w, y + h - 1, 1, 1, s.below, s.belowBR);
  }
  // The notch comes last because it overwrites two cells of a finished edge or side.
  switch (notch) {
  case NOTCH_UP:
    Put(f, notchX, notchY, 1, 1, s.notch, 0);
    Put(f, notchX + 1, notchY, 1, 1, s.notch, FLIP_H);
    break;
  case NOTCH_DOWN:
    Put(f, notchX, notchY, 1, 1, s.notch, FLIP_V);
    Put(f, notchX + 1, notchY, 1, 1, s.notch, FLIP_H | FLIP_V);
    break;
  case NOTCH_LEFT:
    Put(f, notchX, notchY, 1, 1, s.sideNotch, 0);
    Put(f, notchX, notchY + 1, 1, 1, s.sideNotch, FLIP_V);
    break;
  case NOTCH_RIGHT:
    Put(f, notchX, notchY, 1, 1, s.sideNotch, FLIP_H);
    Put(f, notchX, notchY + 1, 1, 1, s.sideNotch, FLIP_H | FLIP_V);
    break;
  default: break;
  }
}

// Where a tail code puts its notch, or none when its side is left out.
u32 NotchOf(const Frame &f, u32 tail, s32 *nx, s32 *ny) {
  // A notch is two cells long, hence the - 1 for the middle: x 1 and w 30 give 15, filling 15 and
  // 16. The outer places leave seven cells beyond them: 8 and 9 on the left, 22 and 23 on the
  // right.
  const s32 cx = f.x + f.w / 2 - 1, lx = f.x + 7, rx = f.x + f.w - 9, cy = f.y + f.h / 2 - 1;
  const bool atTop = f.y == 0, atBottom = f.y + f.h == SCREEN_H;
  // The tail code is the row index. Row 0 is not drawn, which makes code 0 a plain frame.
  struct Row {
    u32 notch;
    s32 x, y;
    bool drawn;
  } rows[9] = {{NOTCH_NONE, 0, 0, false},
               {NOTCH_UP, cx, f.y - 1, !atTop},
               {NOTCH_DOWN, cx, f.y + f.h, !atBottom},
               {NOTCH_LEFT, f.x - 1, cy, f.x != 0},
               {NOTCH_RIGHT, f.x + f.w, cy, f.x + f.w != SCREEN_W},
               {NOTCH_UP, lx, f.y - 1, !atTop},
               {NOTCH_UP, rx, f.y - 1, !atBottom},
               {NOTCH_DOWN, lx, f.y + f.h, !atTop},
               {NOTCH_DOWN, rx, f.y + f.h, !atBottom}};
  // The range test guards the array read, so it must stay first.
  if (tail >= 9 || !rows[tail].drawn) return NOTCH_NONE;
  *nx = rows[tail].x;
  *ny = rows[tail].y;
  return rows[tail].notch;
}

} // namespace

void TalkMsgWinSys_LoadFrameResources(TalkMsgWinSys *system) {
  if (!system) return;
  const u32 layer = system->setup.layer;
  QJL_BGSysClearScr(layer);
  // A palette takes 32 bytes, so palette 3 starts at byte 96.
  QJL_BGSysLoadVCLRDefault(TALKMSG_FRAME_ARCHIVE, TALKMSG_FRAME_PALETTE_FILE,
                           layer < MAIN_LAYERS ? G2DIO_PLTT_MAIN_BG : G2DIO_PLTT_SUB_BG,
                           (u32)system->setup.framePalette * PALETTE_BYTES, PALETTE_BYTES, system->setup.heapId);
  QJL_BGSysLoadVCGRStatic(TALKMSG_FRAME_ARCHIVE, TALKMSG_FRAME_CHARS_FILE, layer, system->setup.frameCharBase, 0, FALSE,
                          system->setup.heapId);
}

// A reload also clears the layer's screen, so windows and frames on it need drawing again.
void TalkMsgWin_ReloadFrameGraphics(TalkMsgWinSys *system) { TalkMsgWinSys_LoadFrameResources(system); }

void TalkMsgWin_DrawFrameByType(TalkMsgWinSys *system, const BmpWin *window, u32 style, u32 tail) {
  if (!system || !window || style > TALKMSG_FRAME_BUMPY) return;
  const Frame f = FrameOf(system, window);
  s32 nx = 0, ny = 0;
  const u32 notch = NotchOf(f, tail, &nx, &ny);
  DrawStyle(f, kStyles[style], notch, nx, ny);
  QJL_BGSysLoadScr(f.layer);
}

// The caller owns the window. A style out of range still yields a window, just without a frame.
BmpWin *TalkMsgWin_AddFrameWindow(TalkMsgWinSys *system, u8 x, u8 y, u8 width, u8 height, u32 style) {
  if (!system) return nullptr;
  BmpWin *w = BmpWin_CreateDynamic(system->setup.layer, x, y, width, height, system->setup.textPalette, FALSE);
  if (!w) return nullptr;
  QJL_BitmapFill(BmpWin_GetBitmap(w), FILL_WHITE);
  BmpWin_FlushChar(w);
  BmpWin_FlushMap(w);
  TalkMsgWin_DrawWindowFrame(system, w, style);
  return w;
}

void TalkMsgWin_DrawWindowFrame(TalkMsgWinSys *system, const BmpWin *window, u32 style) {
  TalkMsgWin_DrawFrameByType(system, window, style, 0);
}

void TalkMsgWin_ClearFrame(TalkMsgWinSys *system, const BmpWin *window) {
  if (!system || !window) return;
  const Frame f = FrameOf(system, window);
  // One rectangle covers frame and window: x 1, y 1, w 30, h 4 clears 32 by 6 cells from the
  // origin.
  const s32 x0 = f.left ? f.x - 1 : f.x, y0 = f.top ? f.y - 1 : f.y;
  const s32 x1 = f.right ? f.x + f.w : f.x + f.w - 1, y1 = f.bottom ? f.y + f.h : f.y + f.h - 1;
  QJL_BGSysFillScrArea(f.layer, 0, (u8)x0, (u8)y0, (u8)(x1 - x0 + 1), (u8)(y1 - y0 + 1), FILL_AS_IS);
  QJL_BGSysLoadScr(f.layer);
}

void TalkMsgWin_ClearWindowFrame(TalkMsgWinSys *system, const BmpWin *window) { TalkMsgWin_ClearFrame(system, window); }

void TalkMsgWin_DeleteFrameWindow(TalkMsgWinSys *system, BmpWin *window) {
  if (!window) return;
  // The position is read from the window, so clearing must come before the free.
  TalkMsgWin_ClearFrame(system, window);
  BmpWin_Free(window);
}

} // namespace QZ_NS
