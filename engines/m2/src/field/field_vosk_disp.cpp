// The creature picture scripts show in a window.
#include "m2/field_vosk_disp.h"

#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/services.h"
#include "m2/voskgra.h"
#include "m2/win_frame.h"

namespace QZ_NS {

namespace {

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
  RES_NONE = 0xFFFFFFFFu,
  KEYS_AB = 0x0003,
};
constexpr HeapID kDispHeap = (HeapID)(21 | HEAPID_TAIL);
constexpr s16 kPictureX = 128, kPictureY = 72;

u32 Res(s32 id) { return id < 0 ? RES_NONE : (u32)id; }

} // namespace

void EventFieldVoskDisp_InitBmpWin(FieldVoskDispWork *w) {
  w->window = BmpWin_CreateDynamic(DISP_BG, DISP_X, DISP_Y, DISP_SIZE, DISP_SIZE, DISP_PALETTE, FALSE);
  if (!w->window) return;
  QJL_BitmapFill(BmpWin_GetBitmap(w->window), DISP_FILL);
  BmpWin_FlushChar(w->window);
  BmpWin_DrawFrame(w->window, TRUE, DISP_FRAME_CHAR, DISP_PALETTE);
}

void EventFieldVoskDisp_InitClAct(FieldVoskDispWork *w, u32 species, u32 form, u32 sex, u32 rare, u32 direction) {
  w->resources[0] = w->resources[1] = w->resources[2] = RES_NONE;
  w->unit = ClActUnit_Create(1, 0, kDispHeap);
  if (QJL_ArcTool *arc = MakeVoskGraArcHandle(kDispHeap)) {
    w->resources[0] =
        Res(VoskGra_LoadClActChars(arc, species, form, sex, rare, direction, FALSE, 0, CLACT_VRAM_MAIN, kDispHeap));
    w->resources[1] = Res(VoskGra_LoadClActPalette(arc, species, form, sex, rare, direction, FALSE, CLACT_VRAM_MAIN,
                                                   DISP_PALETTE_OFFSET, kDispHeap));
    QJL_ArcToolFree(arc);
  }
  w->resources[2] = Res(VoskGra_LoadClActCellAnims(0, kDispHeap));
  // A picture whose files are missing is not shown.
  if (!w->unit || w->resources[0] == RES_NONE || w->resources[1] == RES_NONE || w->resources[2] == RES_NONE) return;
  ClActorSetup setup{};
  setup.x = kPictureX;
  setup.y = kPictureY;
  w->actor = ClActor_Create(w->unit, (u16)w->resources[0], (u16)w->resources[1], (u16)w->resources[2], &setup,
                            CLACT_VRAM_MAIN, kDispHeap);
}

void EventFieldVoskDisp_UpdateClAct(FieldVoskDispWork *w) {
  if (w->actor) ClActor_Delete(w->actor);
  w->actor = nullptr;
  if (w->resources[0] != RES_NONE) ClActSys_FreeChars(w->resources[0]);
  if (w->resources[1] != RES_NONE) ClActSys_FreePltt(w->resources[1]);
  if (w->resources[2] != RES_NONE) ClActSys_FreeCellAnims(w->resources[2]);
  w->resources[0] = w->resources[1] = w->resources[2] = RES_NONE;
  if (w->unit) ClActUnit_Delete(w->unit);
  w->unit = nullptr;
}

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
      if (w->window) BmpWin_Free(w->window);
      w->window = nullptr;
      return TRUE;
  }
}

} // namespace QZ_NS
