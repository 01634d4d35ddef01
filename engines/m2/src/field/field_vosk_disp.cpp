// The creature picture scripts show in a window.
#include "m2/field_vosk_disp.h"

#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/services.h"
#include "m2/win_frame.h"

namespace QZ_NS {

namespace {

// Shows a creature picture in a framed window until A or B is pressed. The two Init functions
// build the window and the picture in the shared work, and the callback waits, takes both off the
// screen and frees the window one step later.
enum : u32 {
  DISP_BG = 1,
  DISP_X = 10,
  DISP_Y = 3,
  DISP_SIZE = 12,
  DISP_PALETTE = 10,
  DISP_FILL = 0x11,
  DISP_FRAME_CHAR = 1,
  DISP_PALETTE_OFFSET = 192,
  DISP_HOLD_FRAMES = 16,
  KEYS_AB = 0x0003,
};
constexpr HeapID kDispHeap = (HeapID)(21 | HEAPID_TAIL);
constexpr s16 kPictureX = 128, kPictureY = 72;

} // namespace

void EventFieldVoskDisp_InitBmpWin(FieldVoskDispWork *w) {
  w->window = BmpWin_CreateDynamic(DISP_BG, DISP_X, DISP_Y, DISP_SIZE, DISP_SIZE, DISP_PALETTE, FALSE);
  // The window may be missing, so the later steps test it too.
  if (!w->window) return;
  QJL_BitmapFill(BmpWin_GetBitmap(w->window), DISP_FILL);
  BmpWin_FlushChar(w->window);
  BmpWin_DrawFrame(w->window, TRUE, DISP_FRAME_CHAR, DISP_PALETTE);
}

void EventFieldVoskDisp_InitClAct(FieldVoskDispWork *w, u32 species, u32 form, u32 sex, u32 rare, u32 direction) {
  VoskGraPictureActor_Create(&w->picture, species, form, sex, rare, direction, DISP_PALETTE_OFFSET, kPictureX,
                             kPictureY, kDispHeap);
}

// Despite its name this deletes the picture; the callback calls it once, on the key press.
void EventFieldVoskDisp_UpdateClAct(FieldVoskDispWork *w) { VoskGraPictureActor_Delete(&w->picture); }

void EventFieldVoskDisp_UpdateBmpWin(FieldVoskDispWork *w) {
  if (w->window) BmpWin_ClearFrame(w->window, TRUE);
}

BOOL EventFieldVoskDisp_Callback(GameEvent *, int *seq, void *work) {
  FieldVoskDispWork *w = (FieldVoskDispWork *)work;
  switch (*seq) {
    case 0:
      // Keys pressed while the picture comes up are not taken.
      if (++w->frames >= (s32)DISP_HOLD_FRAMES) *seq = 1;
      return FALSE;
    case 1:
      if (!(GCTX_HIDGetPressedKeys() & KEYS_AB)) return FALSE;
      EventFieldVoskDisp_UpdateClAct(w);
      EventFieldVoskDisp_UpdateBmpWin(w);
      *seq = 2;
      return FALSE;
    default:
      // Frees the window the step after its frame was cleared, and drops the pointer.
      if (w->window) BmpWin_Free(w->window);
      w->window = nullptr;
      return TRUE;
  }
}

} // namespace QZ_NS
