// The two-choice touch menu: buttons on one layer, labels on the layer
// below it, corner sprites around the selection and the flash of the
// chosen button before the answer is given.
#include "m2/app_menu_common.h"
#include "m2/two_choice_menu.h"

#include <cstring>

#include "gx/gx_queue.h"
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/app_task_menu.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/g2d_io.h"
#include "m2/key.h"
#include "m2/services.h"

namespace QZ_NS {

// Runs a two-button question as a small state machine. Create loads the graphics and leaves the
// menu hidden; Open queues the label text, shows the layers and resets the state; repeated Main
// calls then carry the phase from opening through choosing and flashing to done. Decide stores the
// answer at once, but GetResult holds it back until the flash has run out. The print queue draws
// the labels in its own time, so Open and Main both poll for finished ones. Close only hides the
// menu, so Open may follow it again, while Free gives the resources back.
enum : u32 {
  UI_FLASH_PALETTE = 163,
  UI_BUTTON_CHARS = 164,
  UI_BUTTON_SCREEN = 165,
  BUTTON_CHAR_BYTES = 416,
  BUTTON_SCREEN_BYTES = 1536,
  ARC_FONT = 23,
  TEXT_PALETTE_MEMBER = 5,
  ARC_CURSOR = 11,
  CURSOR_PALETTE = 421,
  CURSOR_CHARS = 424,
  CURSOR_CELLS = 425,
  CURSOR_ANIMS = 426,
  CURSOR_PALETTES = 5,
  PALETTE_BYTES = 32,
  FLASH_STEPS = 10,
  LABEL_COLOUR = 0x3C40,
  LABEL_Y = 16,
  SE_MOVE = 1352,
  SE_UPPER = 1357,
  SE_LOWER = 1362,
};

// Edition data: the flash sequence (entries 1-9 used), the two buttons'
// touch rectangles with the end marker, and the cursor sprites' base
// position per cursor value and offset per corner.
QZ_MACHDATA static TwoChoiceFlashStep sTwoChoiceFlash[FLASH_STEPS];
QZ_MACHDATA static u8 sTwoChoiceTouch[9];
QZ_MACHDATA static u8 sTwoChoiceCursorBase[2][2];
QZ_MACHDATA static u8 sTwoChoiceCursorOffset[4][2];
QZ_ASSET(QZ_GAME_CODE, "two_choice_menu_sTwoChoiceFlash", sTwoChoiceFlash, "u16")
QZ_ASSET(QZ_GAME_CODE, "two_choice_menu_sTwoChoiceTouch", sTwoChoiceTouch, "u8")
QZ_ASSET(QZ_GAME_CODE, "two_choice_menu_sTwoChoiceCursorBase", sTwoChoiceCursorBase, "u8")
QZ_ASSET(QZ_GAME_CODE, "two_choice_menu_sTwoChoiceCursorOffset", sTwoChoiceCursorOffset, "u8")

static u32 PaletteDst(const TwoChoiceMenu *m) {
  return m->onSub ? QVS_GFD_DST_2D_BG_PLTT_SUB : QVS_GFD_DST_2D_BG_PLTT_MAIN;
}

// A palette is 16 colours of 2 bytes, so palette 2 starts at colour 32 of flashPalettes and slot 5
// at byte 160 of the destination.
static void QueuePalette(const TwoChoiceMenu *m, u8 slot, u32 palette) {
  QVS_GfdRegisterNewVramTransferTask(PaletteDst(m), slot * (u32)PALETTE_BYTES, m->flashPalettes + palette * 16,
                                     PALETTE_BYTES);
}

// The sums are cut to 8 bits before they are widened, so a table offset can act as a negative one:
// base 16 plus offset 248 is 264, which becomes 8. Masking the cursor with 1 keeps the row inside
// the two-row table.
static void PlaceCursor(TwoChoiceMenu *m) {
  const u8 *base = sTwoChoiceCursorBase[m->cursor & 1];
  for (u32 i = 0; i < 4; i++)
    if (m->cursorActors[i])
      ClActor_SetPos(m->cursorActors[i], (s16)(u8)(base[0] + sTwoChoiceCursorOffset[i][0]),
                     (s16)(u8)(base[1] + sTwoChoiceCursorOffset[i][1]));
}

// Animation is switched together with visibility, so hidden corners don't go on animating.
static void ShowCursor(TwoChoiceMenu *m, bool on) {
  for (ClActor *a : m->cursorActors) {
    if (!a) continue;
    ClActor_SetVisible(a, on);
    ClActor_SetAutoAnim(a, on);
  }
}

static void SetLayers(const TwoChoiceMenu *m, bool on) {
  QJL_BGSysSetBGEnabled(m->buttonLayer, on);
  QJL_BGSysSetBGEnabled(m->textLayer, on);
}

static void UploadLabel(BmpWin *w) {
  BmpWin_FlushChar(w);
  BmpWin_FlushMap(w);
  QJL_BGSysLoadScr(w->bgFrame);
}

// A label is uploaded once, when the print queue no longer holds its bitmap; uploading sooner
// would show half-drawn or empty text. textShown keeps later calls from repeating the transfer.
static void UploadDoneLabels(TwoChoiceMenu *m) {
  BmpWin *wins[2] = {m->textUpper, m->textLower};
  for (u32 i = 0; i < 2; i++)
    if (!m->textShown[i] && !PrintQueue_IsBitmapPending(m->printQueue, wins[i]->bitmap)) {
      UploadLabel(wins[i]);
      m->textShown[i] = 1;
    }
}

TwoChoiceMenu *TwoChoiceMenu_Create(HeapID heapId, u32 bgFrame, u8 actorBgPriority, u8 paletteSlot, u8 objPalette,
                                    ClActUnit *unit, QJL_Font *font, PrintQueue *printQueue) {
  TwoChoiceMenu *m = (TwoChoiceMenu *)QJL_HeapAlloc(heapId, sizeof(TwoChoiceMenu), TRUE);
  m->heapId = heapId;
  m->unit = unit;
  m->font = font;
  m->printQueue = printQueue;
  // Frames from 4 up belong to the sub screen. The buttons use bgFrame + 1, so both frames must
  // lie on the same screen: the palette type and destination are chosen from bgFrame alone.
  m->onSub = bgFrame > 3;
  m->paletteType = m->onSub ? G2DIO_PLTT_SUB_BG : G2DIO_PLTT_MAIN_BG;
  m->textLayer = (u8)bgFrame;
  m->buttonLayer = (u8)(bgFrame + 1);
  m->actorBgPriority = actorBgPriority;
  // The menu takes three background palette slots in a row: paletteSlot 4 means 4 for the upper
  // button, 5 for the lower one and 6 for the text.
  m->slotUpper = paletteSlot;
  m->slotLower = (u8)(paletteSlot + 1);
  m->slotText = (u8)(paletteSlot + 2);
  m->objPalette = objPalette;
  m->result = TWOCHOICE_PENDING;

  // 1. The buttons and their flash palettes.
  QJL_BGSysFillScr(m->buttonLayer, 0);
  QJL_BGSysFillScr(m->textLayer, 0);
  m->flashPalettes = (u16 *)QJL_HeapAlloc(heapId, 3 * PALETTE_BYTES, TRUE);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), heapId);
  G2dPaletteData *pal = nullptr;
  if (void *file = QJL_G2DIOReadVCLRArc(arc, UI_FLASH_PALETTE, &pal, heapId)) {
    // Row 0 of the file is skipped and rows 1 to 3 become flash palettes 0 to 2, so the file has
    // to hold at least 4 x 32 = 128 bytes before 96 are copied from byte 32.
    if (pal && pal->szByte >= 4 * PALETTE_BYTES)
      std::memcpy(m->flashPalettes, (const u8 *)pal->pRawData + PALETTE_BYTES, 3 * PALETTE_BYTES);
    QJL_HeapFree(file);
  }
  // Two rows at the upper slot also cover the lower one, since the slots are neighbours.
  QJL_G2DIOLoadArcVCLR(arc, UI_FLASH_PALETTE, m->paletteType, 0, m->slotUpper * (u32)PALETTE_BYTES,
                       2 * PALETTE_BYTES, heapId);
  // The returned value is packed: its low half is the character position that the screen load
  // needs below, and Free passes the high half along when it gives the memory back.
  m->buttonChars = QJL_BGSysLoadArcVCGRDynamic(arc, UI_BUTTON_CHARS, m->buttonLayer, BUTTON_CHAR_BYTES, FALSE, heapId);
  QJL_G2DIOLoadVSCRSync(arc, UI_BUTTON_SCREEN, m->buttonLayer, 0, m->buttonChars & 0xFFFF, BUTTON_SCREEN_BYTES, FALSE,
                        heapId);
  // Each button has its own palette slot so that one can flash alone. The split is at row 11: rows
  // 0 to 10 use the upper slot and rows 11 to 23 the lower.
  QJL_BGSysSetScrPaletteNo(m->buttonLayer, 0, 0, 32, 11, m->slotUpper);
  QJL_BGSysSetScrPaletteNo(m->buttonLayer, 0, 11, 32, 13, m->slotLower);
  QJL_BGSysLoadScr(m->buttonLayer);
  QJL_ArcToolFree(arc);

  // 2. Both buttons in their first flash colours, hidden.
  QueuePalette(m, m->slotUpper, 0);
  QueuePalette(m, m->slotLower, 0);
  QJL_BGSysSetBGEnabled(m->buttonLayer, FALSE);

  // 3. The labels' windows.
  QJL_G2DIOLoadVCLR(ARC_FONT, TEXT_PALETTE_MEMBER, m->paletteType, 0, m->slotText * (u32)PALETTE_BYTES, PALETTE_BYTES,
                    heapId);
  m->textUpper = BmpWin_CreateDynamic(m->textLayer, 0, 5, 32, 6, m->slotText, TRUE);
  m->textLower = BmpWin_CreateDynamic(m->textLayer, 0, 11, 32, 6, m->slotText, TRUE);
  QJL_BitmapFill(m->textUpper->bitmap, 0);
  QJL_BitmapFill(m->textLower->bitmap, 0);
  QJL_BGSysSetBGEnabled(m->textLayer, FALSE);

  // 4. The cursor's corner sprites, hidden.
  const UIObjResDesc desc = {m->onSub ? (u32)CLACT_VRAM_SUB : (u32)CLACT_VRAM_MAIN,
                             0,
                             ARC_CURSOR,
                             CURSOR_PALETTE,
                             CURSOR_CHARS,
                             CURSOR_CELLS,
                             CURSOR_ANIMS,
                             objPalette,
                             0,
                             CURSOR_PALETTES};
  UIObjRes_Load(&m->spriteRes, &desc, unit, heapId);
  // Each corner is its own actor, with its index as the animation sequence. An actor may come back
  // null, which is why the cursor helpers and Free test every entry.
  for (u32 i = 0; i < 4; i++) {
    ClActor *a = UIObjRes_CreateActor(&m->spriteRes, unit, 0, 0, (u16)i, heapId);
    m->cursorActors[i] = a;
    if (a) ClActor_SetBgPriority(a, actorBgPriority);
  }
  PlaceCursor(m);
  ShowCursor(m, false);

  // 5. The sprite layer of the menu's screen.
  if (m->onSub)
    QJL_BGSysSetBGEnabledB(PLANE_OBJ, 1);
  else
    QJL_BGSysSetBGEnabledA(PLANE_OBJ, 1);
  return m;
}

static void QueueLabel(TwoChoiceMenu *m, BmpWin *w, const QJL_StrBuf *label) {
  QJL_BitmapFill(w->bitmap, 0);
  // The width is made signed before the subtraction, so a label wider than the screen gets a small
  // negative x instead of a huge one: width 100 gives 78, width 260 gives -2.
  const s32 x = (256 - (s32)QJL_FontGetBlockWidth(label, m->font, 0)) / 2;
  PrintQueue_PrintColor(m->printQueue, w->bitmap, x, LABEL_Y, label, m->font, LABEL_COLOUR);
}

// The old result and cursor are cleared first, and both buttons go back to flash palette 0,
// because the button chosen last time keeps whatever colours its flash ended on.
void TwoChoiceMenu_Open(TwoChoiceMenu *m, const QJL_StrBuf *upperLabel, const QJL_StrBuf *lowerLabel) {
  m->phase = TWOCHOICE_OPENING;
  m->result = TWOCHOICE_PENDING;
  m->cursor = 0;
  PlaceCursor(m);
  QueuePalette(m, m->slotUpper, 0);
  QueuePalette(m, m->slotLower, 0);
  QJL_BGSysSetBGEnabled(m->buttonLayer, TRUE);
  QueueLabel(m, m->textUpper, upperLabel);
  QueueLabel(m, m->textLower, lowerLabel);
  QJL_BGSysSetBGEnabled(m->textLayer, TRUE);
  // Both flags must be cleared after new text is queued, or UploadDoneLabels would take the labels
  // of an earlier Open as already shown.
  m->textShown[0] = m->textShown[1] = 0;
  UploadDoneLabels(m);
  if (!GCTX_HIDIsUsingTouch()) ShowCursor(m, true);
}

// The result is set before the flash because Flash reads it to pick the button's palette slot.
// Step and frame both start at 1, as table entry 0 is not used.
static void Decide(TwoChoiceMenu *m, s32 result) {
  QJL_SndSEPlay(result == TWOCHOICE_UPPER ? SE_UPPER : SE_LOWER);
  m->result = result;
  ShowCursor(m, false);
  m->phase = TWOCHOICE_FLASHING;
  m->flashPalette = 0;
  m->flashFrame = 1;
  m->flashStep = 1;
}

static void Choose(TwoChoiceMenu *m) {
  const u32 pressed = GCTX_HIDGetPressedKeys();
  // B answers with the lower choice in either input mode, so it is tested before the modes part.
  if (pressed & KEY_B) {
    GCTX_HIDSetUsingTouch(FALSE);
    Decide(m, TWOCHOICE_LOWER);
    return;
  }
  if (!GCTX_HIDIsUsingTouch() && pressed) {
    if (pressed & KEY_A) {
      Decide(m, m->cursor == 0 ? TWOCHOICE_UPPER : TWOCHOICE_LOWER);
      return;
    }
    // Up wins when both directions are pressed, and the cursor doesn't wrap: Up on the upper
    // button changes nothing and plays no sound.
    const u8 want = (pressed & KEY_UP) ? 0 : (pressed & KEY_DOWN) ? 1 : m->cursor;
    if (want != m->cursor) {
      m->cursor = want;
      PlaceCursor(m);
      QJL_SndSEPlay(SE_MOVE);
    }
    return;
  }
  // Reached in touch mode, or in key mode on a call without a key press. Results other than 0 and
  // 1 are not a button.
  const int hit = QJL_HIDGetTouchPressedRect(sTwoChoiceTouch);
  if (hit == 0 || hit == 1) {
    GCTX_HIDSetUsingTouch(TRUE);
    Decide(m, hit == 0 ? TWOCHOICE_UPPER : TWOCHOICE_LOWER);
    return;
  }
  // In touch mode the cursor is hidden, so the first key other than B, even A, only brings it back
  // and switches to keys; it selects nothing.
  if (GCTX_HIDIsUsingTouch() && pressed) {
    ShowCursor(m, true);
    QJL_SndSEPlay(SE_MOVE);
    GCTX_HIDSetUsingTouch(FALSE);
  }
}

// One call is one frame of the flash. An entry is applied when the frame counter equals its frame,
// at most one per call, so the frames in the table must rise strictly from 1 or later. With
// entries at 1 and 4, the palette changes on the first and fourth calls.
static void Flash(TwoChoiceMenu *m) {
  if (m->flashStep >= FLASH_STEPS) {
    m->phase = TWOCHOICE_DONE;
    return;
  }
  const TwoChoiceFlashStep &e = sTwoChoiceFlash[m->flashStep];
  if (m->flashFrame == e.frame) {
    m->flashPalette = (u8)(e.palette < 3 ? e.palette : 0);
    m->flashStep++;
    QueuePalette(m, m->result == TWOCHOICE_UPPER ? m->slotUpper : m->slotLower, m->flashPalette);
  }
  m->flashFrame++;
}

void TwoChoiceMenu_Main(TwoChoiceMenu *m) {
  switch (m->phase) {
    case TWOCHOICE_CLOSED: return;
    // The call that leaves the opening phase reads no input, so an answer can come from the second
    // Main call at the earliest.
    case TWOCHOICE_OPENING: m->phase = TWOCHOICE_CHOOSING; break;
    case TWOCHOICE_CHOOSING: Choose(m); break;
    case TWOCHOICE_FLASHING: Flash(m); break;
    default: break;
  }
  UploadDoneLabels(m);
}

s32 TwoChoiceMenu_GetResult(const TwoChoiceMenu *m) {
  // The range test relies on the phases from opening to flashing being consecutive in the enum. A
  // closed menu still reports its stored result.
  if (m->phase >= TWOCHOICE_OPENING && m->phase <= TWOCHOICE_FLASHING) return TWOCHOICE_PENDING;
  return m->result;
}

void TwoChoiceMenu_Close(TwoChoiceMenu *m) {
  SetLayers(m, false);
  ShowCursor(m, false);
  m->phase = TWOCHOICE_CLOSED;
}

void TwoChoiceMenu_Free(TwoChoiceMenu *m) {
  // The actors go before the sprite resources they were created from.
  for (ClActor *a : m->cursorActors)
    if (a) ClActor_Delete(a);
  UIObjRes_Free(&m->spriteRes);
  BmpWin_Free(m->textUpper);
  BmpWin_Free(m->textLower);
  if (m->buttonChars) QJL_BGSysFreeCharMemory(m->buttonLayer, m->buttonChars & 0xFFFF, m->buttonChars >> 16);
  QJL_HeapFree(m->flashPalettes);
  QJL_HeapFree(m);
}

} // namespace QZ_NS
