// The pictures behind the credits: each faded in on one screen, held and
// faded out; its characters are read in eight parts over eight frames so no
// frame does a large read. The last picture comes up from black (or white)
// with the animated logo.
#include <cstring>

#include "g2d/g2d_data.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/divzero.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/edition.h"
#include "m2/event_game_clear.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/player_info.h"
#include "m2/staff_roll.h"

namespace QZ_NS {

namespace {
enum : u32 {
  PIC_PARTS = 8,
  PIC_SIZING_CHARS = 22,
  PIC_SIZING_SCREEN = 23,
  PIC_UPPER = 1,
  PIC_LOWER = 2,
  LAYER_UPPER = 0,
  LAYER_LOWER = 4,
  SCREEN_ENTRIES_AT = 12,
  SCREEN_SIZE_AT = 8,
};
// A normal picture runs from PIC_BLEND through PIC_HIDE and back to PIC_IDLE, and the last one
// enters at PIC_LAST and joins at PIC_LOAD_CHARS. StaffRollPicture_Update handles one state a
// frame.
enum : u8 {
  PIC_IDLE = 0,
  PIC_BLEND = 1,
  PIC_LOAD_CHARS = 2,
  PIC_LOAD_SCREEN = 3,
  PIC_SHOW = 4,
  PIC_FADE_IN = 5,
  PIC_HOLD = 6,
  PIC_FADE_OUT = 7,
  PIC_LAST = 8,
  PIC_HIDE = 9,
};
constexpr s32 kLastBrightness = kIsMorvane2 ? -16 : 16;

void BlendOn(u32 screens, u32 ev1, u32 ev2) {
  if (screens & PIC_UPPER) G2_SetBlendAlpha(PLANE_BG0, 46, ev1, ev2);
  if (screens & PIC_LOWER) G2S_SetBlendAlpha(PLANE_BG0, 46, ev1, ev2);
}

void LoadScreenAndChars(StaffRollPicture *p, u32 layer) {
  // Either pointer is null when its file was missing, too large or could not be unpacked; nothing
  // is then loaded into the layer.
  if (!p->chars || !p->screen) return;
  const u8 *scr = (const u8 *)p->screen;
  const u8 *end = (const u8 *)p->screenBuffer + p->screenBufferSize;
  u32 size = 0;
  if (scr + SCREEN_ENTRIES_AT <= end) {
    std::memcpy(&size, scr + SCREEN_SIZE_AT, 4);
    const u32 room = (u32)(end - (scr + SCREEN_ENTRIES_AT));
    // The size comes from the file, so it is cut to the bytes left in the buffer before the
    // entries are copied.
    if (size > room) size = room;
    QJL_BGSysLoadScrCore(layer, scr + SCREEN_ENTRIES_AT, size, 0);
  }
  QJL_BGSysLoadChar(layer, p->chars->pRawData, p->chars->szByte, 0);
}
} // namespace

void StaffRollPicture_Init(StaffRollPicture *p) {
  // Two files of the archive set the buffer sizes, and the same buffers then serve each picture in
  // turn.
  p->charBufferSize = QJL_ArcSysGetDataLength(STAFF_ROLL_ARC, PIC_SIZING_CHARS);
  p->screenBufferSize = QJL_ArcSysGetDataLength(STAFF_ROLL_ARC, PIC_SIZING_SCREEN);
  p->charBuffer = p->charBufferSize ? QJL_HeapAlloc(STAFF_ROLL_HEAP, p->charBufferSize, FALSE) : nullptr;
  p->screenBuffer = p->screenBufferSize ? QJL_HeapAlloc(STAFF_ROLL_HEAP, p->screenBufferSize, FALSE) : nullptr;
  // With no buffer the size becomes 0, so the length checks in StaffRollPicture_Update turn down
  // every file.
  if (!p->charBuffer) p->charBufferSize = 0;
  if (!p->screenBuffer) p->screenBufferSize = 0;
}

void StaffRollPicture_Free(StaffRollPicture *p) {
  if (p->charBuffer) QJL_HeapFree(p->charBuffer);
  if (p->screenBuffer) QJL_HeapFree(p->screenBuffer);
  p->charBuffer = p->screenBuffer = nullptr;
  // chars and screen were unpacked from the buffers, so they must not outlive them.
  p->chars = nullptr;
  p->screen = nullptr;
}

BOOL StaffRollCmd_Picture(StaffRollWork *work, const StaffRollRecord *r) {
  StaffRollPicture *p = &work->picture;
  // The line fields have other meanings here: param is the picture number, xBase the fade length
  // and wait the frames held. An align of 3 picks the upper screen and 4 the lower; with other
  // values nothing is shown. Returning FALSE lets the credits go on while the picture runs beside
  // them.
  p->number = r->param;
  p->loadPart = 0;
  p->fadeCounter = 0;
  p->fadeLength = r->xBase;
  p->holdCounter = r->wait;
  p->last = 0;
  p->screens = (u8)(r->align == 3 ? (u32)PIC_UPPER : r->align == 4 ? (u32)PIC_LOWER : 0u);
  p->state = PIC_BLEND;
  return FALSE;
}

BOOL StaffRollCmd_LastPicture(StaffRollWork *work, const StaffRollRecord *r) {
  StaffRollPicture *p = &work->picture;
  p->loadPart = 0;
  p->number = 0;
  p->fadeCounter = 0;
  p->fadeLength = r->xBase;
  p->holdCounter = r->wait;
  p->last = 1;
  // The last picture goes on the upper screen whatever the record's align says.
  p->screens = PIC_UPPER;
  p->state = PIC_LAST;
  return FALSE;
}

u32 StaffRollPicture_GetFileID(const StaffRollPicture *p, u32 part, u32 sex) {
  u32 base;
  if (p->last)
    base = kIsMorvane2 ? 12 : 19;
  else
    base = (u32)p->number * 12 + (kIsMorvane2 ? (sex ? 26 : 23) : (sex ? 32 : 29));
  // The base is the screen file, with the palette two before it and the characters one before. For
  // picture 1, sex 0, outside kIsMorvane2, the base is 12 + 29 = 41, so parts 0, 1 and 2 are files
  // 39, 40 and 41.
  return base - 2 + (part > 2 ? 2 : part);
}

BOOL StaffRollPicture_Fade(StaffRollPicture *p, BOOL out, u32) {
  p->fadeCounter++;
  // A fade length of 0 from the file ends at once, fully shown or gone.
  const s32 length = p->fadeLength;
  // The step runs from 0 to 16 over the fade. With a length of 32, the eighth call gives 8 * 16 /
  // 32 = 4: fading in, c is 4 and b is 12; fading out, they swap.
  const s32 step = length > 0 ? (s32)(u32)_s32_div_f(p->fadeCounter * 16, length) : 16;
  s32 c, b;
  if (!out) {
    c = step;
    b = 16 - c;
  } else {
    b = step;
    c = 16 - b;
  }
  if (c < 0) c = 0;
  if (b < 0) b = 0;
  if (b > 16) b = 16;
  if (p->last) {
    GX_SetMasterBrightness(kIsMorvane2 ? -b : b);
  } else {
    const u32 ev1 = (u32)(c > 16 ? 16 : c);
    if (p->screens & PIC_UPPER) G2_ChangeBlendAlpha(ev1, (u32)b);
    if (p->screens & PIC_LOWER) G2S_ChangeBlendAlpha(ev1, (u32)b);
  }
  if (p->fadeCounter >= length) {
    // Cleared so that the fade-out, which uses the same counter, starts from the beginning.
    p->fadeCounter = 0;
    return TRUE;
  }
  return FALSE;
}

void StaffRollPicture_Update(StaffRollWork *work, StaffRollPicture *p) {
  // Without player data the files for sex 0 are used.
  const u32 sex = work->param && work->param->playerInfo ? getTrainerGender(work->param->playerInfo) : 0;
  switch (p->state) {
  case PIC_IDLE:
    break;
  case PIC_BLEND:
    // The picture's weight is 0 before its layer is enabled in PIC_SHOW, so loading it stays
    // unseen.
    BlendOn(p->screens, 0, 16);
    p->state = PIC_LOAD_CHARS;
    break;
  case PIC_LOAD_CHARS: {
    const u32 file = StaffRollPicture_GetFileID(p, 1, sex);
    const u32 length = work->arc ? QJL_ArcToolGetDataLength(work->arc, file) : 0;
    // Each frame reads one eighth into the matching place in the buffer. For 32768 bytes that is
    // 4096 a frame, and part 3 goes to offset 12288.
    const u32 part = length / PIC_PARTS;
    // A file larger than the buffer is not read: the picture stays empty.
    if (length && length <= p->charBufferSize)
      QJL_ArcToolReadRange(work->arc, file, p->loadPart * part, part, (u8 *)p->charBuffer + p->loadPart * part);
    if (++p->loadPart >= PIC_PARTS) {
      p->chars = nullptr;
      // Unpacking needs the whole file in the buffer, so it waits until the eighth part is in.
      if (length && length <= p->charBufferSize && !QVS_G2dGetUnpackedBGCharacterData(p->charBuffer, &p->chars))
        p->chars = nullptr;
      p->state = PIC_LOAD_SCREEN;
    }
    break;
  }
  case PIC_LOAD_SCREEN: {
    const u32 file = StaffRollPicture_GetFileID(p, 2, sex);
    const u32 length = work->arc ? QJL_ArcToolGetDataLength(work->arc, file) : 0;
    // Cleared first, so a file that is not read does not leave the previous picture's screen in
    // use.
    p->screen = nullptr;
    if (length && length <= p->screenBufferSize) {
      QJL_ArcToolRead(work->arc, file, p->screenBuffer);
      if (!QVS_G2dGetUnpackedScreenData(p->screenBuffer, &p->screen)) p->screen = nullptr;
    }
    p->state = PIC_SHOW;
    break;
  }
  case PIC_SHOW: {
    const u32 palette = StaffRollPicture_GetFileID(p, 0, sex);
    if (p->screens & PIC_UPPER) {
      LoadScreenAndChars(p, LAYER_UPPER);
      if (work->arc) QJL_G2DIOLoadArcVCLRDefault(work->arc, palette, G2DIO_PLTT_MAIN_BG_EXT, 0, 0, STAFF_ROLL_HEAP);
      // The layer is enabled even when loading failed, and the fades and hold still run, so the
      // timing against the credits is unchanged.
      QJL_BGSysSetBGEnabled(LAYER_UPPER, 1);
    }
    if (p->screens & PIC_LOWER) {
      LoadScreenAndChars(p, LAYER_LOWER);
      if (work->arc)
        QJL_G2DIOLoadArcVCLRDefault(work->arc, palette, G2DIO_PLTT_SUB_BG_EXT, 0x4000, 0, STAFF_ROLL_HEAP);
      QJL_BGSysSetBGEnabled(LAYER_LOWER, 1);
    }
    p->state = PIC_FADE_IN;
    break;
  }
  case PIC_FADE_IN:
    if (StaffRollPicture_Fade(p, FALSE, 0)) p->state = PIC_HOLD;
    break;
  case PIC_HOLD:
    // Counts down before the test, so a hold of 0 or 1 lasts one frame.
    if (--p->holdCounter < 1) p->state = PIC_FADE_OUT;
    break;
  case PIC_FADE_OUT:
    if (StaffRollPicture_Fade(p, TRUE, 0)) {
      // Only the last picture uses the logo actor. It is stopped and hidden once the fade-out is
      // over, not while still in view.
      if (p->last && work->logo) {
        ClActor_SetAutoAnim(work->logo, FALSE);
        ClActor_StopAnim(work->logo);
        ClActor_SetVisible(work->logo, FALSE);
      }
      p->state = PIC_HIDE;
    }
    break;
  case PIC_LAST:
    G2_SetBlendBrightness(PLANE_BG0 | PLANE_OBJ, kLastBrightness);
    if (work->logo) {
      ClActor_SetVisible(work->logo, TRUE);
      ClActor_RestartAnim(work->logo);
    }
    p->state = PIC_LOAD_CHARS;
    break;
  case PIC_HIDE:
  default:
    // Both layers and both screens' blending are reset whichever screen the picture used, and the
    // next picture command starts from there.
    QJL_BGSysSetBGEnabled(LAYER_UPPER, 0);
    QJL_BGSysSetBGEnabled(LAYER_LOWER, 0);
    G2_BlendNone();
    G2S_BlendNone();
    p->state = PIC_IDLE;
    break;
  }
}

} // namespace QZ_NS
