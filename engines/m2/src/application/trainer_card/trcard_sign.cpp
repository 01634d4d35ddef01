// The card's signature: a two-colour 192 x 64 picture kept as the face
// layer's characters, packed to a bit a pixel for the save, drawn with the
// stylus by stamping a brush along the line between two samples.
#include "m2/trcard_screen.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/key.h"
#include "m2/snd.h"
#include "m2/trainer_card_sys.h"

namespace QZ_NS {

// Indexed first by zoom, then by brush, each entry being a 4 x 4 stamp read row by row. A cell of
// 1 inks its pixel, 2 clears it, and another value leaves the pixel as it was.
QZ_MACHDATA static u8 sTrainerCardBrushes[2][2][16] = {};
QZ_ASSET(QZ_GAME_CODE, "trcard_sign_sTrainerCardBrushes", sTrainerCardBrushes, "u8")
QZ_MACHDATA static u8 sTrainerCardSignRect[8] = {};
QZ_ASSET(QZ_GAME_CODE, "trcard_sign_sTrainerCardSignRect", sTrainerCardSignRect, "u8")
QZ_MACHDATA static u8 sTrainerCardZoomedSignRect[8] = {};
QZ_ASSET(QZ_GAME_CODE, "trcard_sign_sTrainerCardZoomedSignRect", sTrainerCardZoomedSignRect, "u8")
QZ_MACHDATA static u8 sTrainerCardSignRelease[8] = {};
QZ_ASSET(QZ_GAME_CODE, "trcard_sign_sTrainerCardSignRelease", sTrainerCardSignRelease, "u8")
QZ_MACHDATA static u8 sTrainerCardZoomedSignRelease[8] = {};
QZ_ASSET(QZ_GAME_CODE, "trcard_sign_sTrainerCardZoomedSignRelease", sTrainerCardZoomedSignRelease, "u8")

namespace {

enum : u32 {
  FACE_LAYER = 7,
  AREA_X = 4,
  AREA_Y = 11,
  AREA_W = 24,
  AREA_H = 8,
  FRAME_X = 10,
  HALF_W = 12,
  BLINK_FRAMES = 20,
  SE_SWITCH = 2144,
  SE_PEN = 2150,
  SE_ERASER = 2151,
  PEN_STAMPS = 6,
  PEN_COOLDOWN = 5,
  ACTOR_PEN = 2,
  ACTOR_ZOOM = 4,
  ACTOR_BRUSH = 5,
};

// The canvas is in character order, 64 bytes to an 8 x 8 tile and 24 tiles to a row, hence 1536
// bytes per tile row. Pixel (10, 9) is at 2 + 8 + 1536 + 64 = 1610. Neither coordinate is checked
// here, so Stamp clips before calling.
u32 PixelAt(s32 x, s32 y) { return (u32)(x % 8 + y % 8 * 8 + y / 8 * 1536 + x / 8 * 64); }

void Stamp(u8 *canvas, s32 x, s32 y, const u8 *stamp, BOOL zoomed, s32 half) {
  for (s32 j = 0; j < 4; j++)
    for (s32 k = 0; k < 4; k++) {
      const s32 px = x + k, py = y + j;
      if (px < 0 || px >= (s32)TRSIGN_WIDTH || py < 0 || py >= (s32)TRSIGN_HEIGHT) continue;
      // While zoomed, only the half on display may change, so a brush overlapping column 96 leaves
      // the other half alone.
      if (zoomed && (half == 0 ? px >= 96 : px < 96)) continue;
      const u8 cell = stamp[j * 4 + k];
      if (cell == 1) canvas[PixelAt(px, py)] = TRSIGN_INK;
      else if (cell == 2) canvas[PixelAt(px, py)] = 0;
    }
}

// A result of 0 from the touch query counts as a hit. Pressed tests where a touch starts, held
// where it is now.
bool Inside(const u8 *rect, BOOL pressed) {
  return (pressed ? QJL_HIDGetTouchPressedRect(rect) : QJL_HIDGetTouchHeldRect(rect)) == 0;
}

BOOL Blinks(const TrainerCardWork *w) { return (w->card->flags & TRCARD_FLAG_SIGN_BLINKS) != 0; }

} // namespace

const u8 *TrSign_Brush(u32 zoomed, u32 brush) { return sTrainerCardBrushes[zoomed ? 1 : 0][brush ? 1 : 0]; }

void TrSign_Pack(const u8 *canvas, u8 *packed) {
  for (u32 i = 0; i < TRSIGN_PACKED_BYTES; i++) {
    u8 b = 0;
    // The leftmost pixel goes into the lowest bit, the order TrSign_Unpack reads back. Only bit 0
    // of a canvas byte survives, so the ink value has to be odd.
    for (u32 j = 0; j < 8; j++) b |= (u8)((canvas[8 * i + j] & 1) << j);
    packed[i] = b;
  }
}

void TrSign_Unpack(const u8 *packed, u8 *canvas) {
  for (u32 i = 0; i < TRSIGN_CANVAS_BYTES; i++) canvas[i] = (packed[i / 8] >> (i % 8) & 1) ? (u8)TRSIGN_INK : (u8)0;
}

// The integer walk from the previous point (x0, y0) to (x1, y1), a stamp at
// each step; the stamps' count.
u32 TrSign_Line(u8 *canvas, s32 x0, s32 y0, s32 x1, s32 y1, const u8 *stamp, BOOL zoomed, s32 half) {
  // The longer axis advances one pixel per step, and the error term decides when the shorter one
  // follows. The count is therefore the longer distance plus one, including stamps that Stamp
  // clips; equal points give one.
  const s32 dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  u32 count = 0;
  if (dy < dx) {
    s32 x = x0, y = y0, endX = x1, endY = y1;
    // The ends are swapped so the walk always goes rightwards, which means stamps may be laid in
    // the reverse of the pen's direction.
    if (x1 < x0) x = x1, y = y1, endX = x0, endY = y0;
    const s32 step = endY > y ? 1 : -1;
    Stamp(canvas, x, y, stamp, zoomed, half), count++;
    // From (0, 0) to (4, 1), e starts at 2 and falls to 1, then 0; the third step would make it
    // -1, so y moves to 1 and e becomes 3.
    s32 e = dx / 2;
    while (x < endX) {
      x++;
      const s32 t = e - dy;
      if (t < 0) y += step, e = dx + e - dy;
      else e = t;
      Stamp(canvas, x, y, stamp, zoomed, half), count++;
    }
  } else {
    s32 x = x0, y = y0, endX = x1, endY = y1;
    if (y1 < y0) x = x1, y = y1, endX = x0, endY = y0;
    const s32 step = endX > x ? 1 : -1;
    Stamp(canvas, x, y, stamp, zoomed, half), count++;
    s32 e = dy / 2;
    while (y < endY) {
      y++;
      e -= dx;
      if (e < 0) x += step, e += dy;
      Stamp(canvas, x, y, stamp, zoomed, half), count++;
    }
  }
  return count;
}

void TrSign_Show(TrainerCardWork *w) {
  if (!QJL_BGSysIsScrHeapExists(FACE_LAYER)) return;
  QJL_BGSysLoadChar(FACE_LAYER, w->canvas, TRSIGN_CANVAS_BYTES, 1);
  // The half view covers only columns 10 to 21, so the full 24 columns are cleared first, or tiles
  // from the whole view would remain at the sides.
  QJL_BGSysFillScrArea(FACE_LAYER, 0, AREA_X, AREA_Y, AREA_W, AREA_H, 0);
  for (u32 r = 0; r < AREA_H; r++) {
    if (w->signMode == TRSIGN_MODE_WHOLE)
      for (u32 c = 0; c < AREA_W; c++) QJL_BGSysSetScrTile(FACE_LAYER, (u8)(AREA_X + c), (u8)(AREA_Y + r), (u16)(r * 24 + c + 1));
    else
      for (u32 c = 0; c < HALF_W; c++)
        QJL_BGSysSetScrTile(FACE_LAYER, (u8)(FRAME_X + c), (u8)(AREA_Y + r),
                            (u16)(r * 24 + (w->signMode == TRSIGN_MODE_RIGHT ? (u32)HALF_W : 0u) + c + 1));
  }
  QJL_BGSysQueueScrLoad(FACE_LAYER);
}

void TrSign_Blink(TrainerCardWork *w) {
  if (w->side != 1 || !Blinks(w)) return;
  // The halves swap on the 21st call after a reset, since the counter must exceed 20.
  if (++w->signBlink <= BLINK_FRAMES) return;
  w->signMode = w->signMode == TRSIGN_MODE_LEFT ? TRSIGN_MODE_RIGHT : TRSIGN_MODE_LEFT;
  w->signBlink = 0;
  TrSign_Show(w);
}

// Touch zone 3 on the back of an editable card: still becomes animated and
// back; an animated signature takes no strokes.
void TrSign_Switch(TrainerCardWork *w) {
  // The old state is saved because the flag flips below; the later Blinks call sees the new one.
  const BOOL was = Blinks(w);
  TrCardObj_SetAnime(&w->obj, ACTOR_PEN, was ? 13 : 11, TRUE);
  TrCardObj_SetVisible(&w->obj, ACTOR_ZOOM, was);
  TrCardObj_SetVisible(&w->obj, ACTOR_BRUSH, was);
  w->card->flags ^= TRCARD_FLAG_SIGN_BLINKS;
  TrainerCard_LoadBackScreen(w);
  if (Blinks(w)) {
    w->signMode = TRSIGN_MODE_LEFT;
    w->signBlink = 0;
  } else {
    w->signMode = TRSIGN_MODE_WHOLE;
  }
  TrSign_Show(w);
  QJL_SndSEPlay(SE_SWITCH);
}

void TrSign_PenRelease(TrainerCardWork *w) {
  if (w->side != 1) return;
  // Permission to draw lasts until the held test fails on this release area, separate from the
  // area where strokes are accepted.
  if (!Inside(w->zoomed ? sTrainerCardZoomedSignRelease : sTrainerCardSignRelease, FALSE)) w->penAllowed = 0;
}

void TrSign_ReadPen(TrainerCardWork *w) {
  if (TrainerCard_IsReceived(w->card) || Blinks(w)) return;
  u32 x = 0, y = 0;
  if (!QJL_HIDGetTouchHeldPoint(&x, &y)) {
    w->current.down = 0;
  } else if (w->zoomed) {
    // A stroke has to start inside the area; a stylus that slides in from elsewhere gains no
    // permission.
    if (Inside(sTrainerCardZoomedSignRect, TRUE)) w->penAllowed = 1;
    if (w->penAllowed && Inside(sTrainerCardZoomedSignRect, FALSE))
      w->current = {(u8)(x / 2 + (u32)w->zoomHalf * 96 + 16), (u8)(y / 2 + 76), w->brush, 1};
    else
      w->current.down = 0;
  } else {
    if (Inside(sTrainerCardSignRect, TRUE)) w->penAllowed = 1;
    if (w->penAllowed && Inside(sTrainerCardSignRect, FALSE)) {
      w->current = {(u8)x, (u8)y, w->brush, 1};
      // The zoomed view reuses the half last touched here.
      w->zoomHalf = x >= 128 ? 1 : 0;
    } else {
      w->current.down = 0;
    }
  }
  w->next = w->current;
}

void TrSign_Draw(TrainerCardWork *w) {
  u32 stamps = 0;
  if (w->next.down) {
    // The offsets turn screen positions into canvas ones and shift the stamp relative to the pen.
    // The zoomed sample (162, 126) lands at x = 162 - 2 - 32 = 128, y = 126 - 90 = 36.
    const s32 o = w->zoomed ? 2 : 4;
    // A line needs two successive samples with the pen down, so lifting or leaving the area breaks
    // the stroke instead of joining across the gap.
    if (w->previous.down)
      stamps = TrSign_Line(w->canvas, w->previous.x - o - 32, w->previous.y - 90, w->next.x - o - 32, w->next.y - 90,
                           TrSign_Brush(w->zoomed, w->next.brush), w->zoomed, w->zoomHalf);
    if (QJL_BGSysIsScrHeapExists(FACE_LAYER)) QJL_BGSysLoadChar(FACE_LAYER, w->canvas, TRSIGN_CANVAS_BYTES, 1);
  }
  w->previous = w->next;
  // Each sample is used once; without a new TrSign_ReadPen, the next call sees the pen as up.
  w->next.down = 0;
  w->strokeStamps = stamps;
  // A sound needs at least 6 stamps, a move of 5 pixels along the longer axis. The next 5 calls
  // only count down, so the sound can repeat on the sixth at the earliest.
  if (w->penCooldown > 0) {
    w->penCooldown--;
  } else if (stamps >= PEN_STAMPS) {
    w->penCooldown = PEN_COOLDOWN;
    QJL_SndSEPlay(w->brush ? (u16)SE_ERASER : (u16)SE_PEN);
  }
}

} // namespace QZ_NS
