// The sentence input's edit area: the word, the two words or the sentence
// with its word slots, the slot cursor and the number sprites, drawn twice:
// on the lower screen and on the upper screen's bottom, where it slides to
// while the player picks words.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_load.h"
#include "g2d/g2d_data.h"

#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/qms_data.h"
#include "m2/qms_iparam.h"
#include "m2/qms_view.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/win_frame.h"

namespace QZ_NS {

namespace {

enum : u32 {
  HEAP = QMSI_VIEW_HEAP,
  MAIN_LAYER = 0,
  SUB_LAYER = 4,
  SET_Y = 3,
  WORD_CHARS = 128,
  // archive 42
  MAIN_PLTT = 3,
  SUB_PLTT = 4,
  AREA_PLTT = 6,
  AREA_CHARS = 14,
  AREA_SCREEN = 25,
  MAIN_PLTT_BYTES = 448,
  SUB_PLTT_BYTES = 160,
  WIN_X = 3,
  WIN_Y = 1,
  WIN_W = 28,
  WIN_H = 4,
  FRAME_W = 32,
  FRAME_H = 6,
  BOX_W = 96,
  BOX_H = 16,
  WIN_FILL = 15,
  BOX_FILL = 14,
  TYPES_COLOURED = 5,
  STEPS = 6,
  // cursor sequences
  SEQ_ACTIVE = 0,
  SEQ_STOPPED = 1,
  SEQ_NO_SLOT_ACTIVE = 14,
  SEQ_NO_SLOT_STOPPED = 15,
  SUB_CURSOR_BG_PRIORITY = 1,
};
// Six steps of 8 pixels make 48, the height of the area's six tile rows, so a full slide moves it
// by exactly its own height. SCREEN_DX is the window's left edge, three tiles, in pixels. SUB_DOWN
// lowers the upper screen's sprites by one screen, matching that layer's start at SUB_START_Y.
enum : s32 { SUB_DOWN = 192, SUB_START_Y = -192, STEP = 8, NO_SLOT_X = 128, NO_SLOT_Y = 24, SCREEN_DX = 24 };

u16 Colour(u32 letter, u32 shadow, u32 background) { return (u16)(letter << 10 | shadow << 5 | background); }

// The surface number the actor calls expect for an engine's screen.
u16 Surface(u32 engine) { return engine == QMSIV_ENGINE_MAIN ? 0 : 1; }

void Fill(BmpWin *w, s32 x, s32 y, u32 width, u32 height, u8 colour) {
  if (!w) return;
  QJL_BitmapFillArea(BmpWin_GetBitmap(w), (s16)x, (s16)y, (u16)width, (u16)height, colour);
}

void FillAll(BmpWin *w, u8 colour) {
  if (!w) return;
  QJL_Bitmap *b = BmpWin_GetBitmap(w);
  QJL_BitmapFillArea(b, 0, 0, QJL_BitmapGetWidth(b), QJL_BitmapGetHeight(b), colour);
}

// Slot places are box centres in window pixels: (104, 16) clears x 56 to 151 and y 8 to 23.
void ClearBox(BmpWin *w, const s16 *pos) { Fill(w, pos[0] - BOX_W / 2, pos[1] - BOX_H / 2, BOX_W, BOX_H, BOX_FILL); }

// Turns a slot's centre from window into screen pixels: (104, 16) becomes (128, 24). A slot past
// the end takes the last one, and without slots the cursor goes to the fixed point in the middle
// of the area.
void CursorPoint(const QMSIVEditWork *e, u32 slot, s16 *x, s16 *y) {
  if (e->wordCount == 0) {
    *x = NO_SLOT_X;
    *y = NO_SLOT_Y;
    return;
  }
  if (slot >= e->wordCount) slot = e->wordCount - 1;
  *x = (s16)(e->wordPos[slot][0] + SCREEN_DX);
  *y = (s16)(e->wordPos[slot][1] + 8);
}

// A negative step moves the actor down. Reading and writing on the engine's own surface keeps the
// two screens' coordinates apart.
void MoveUp(ClActor *a, u32 engine, s32 step) {
  if (!a) return;
  s16 x, y;
  ClActor_GetSurfacePos(a, &x, &y, Surface(engine));
  ClActor_SetSurfacePos(a, x, (s16)(y - step), Surface(engine));
}

// ---------------------------------------------------------------- the printing

// One word into a slot's box: nothing for no word, the number sprite for a
// number, else its text.
void PrintWord(QMSIVEditWork *e, u32 engine, const s16 *pos, u16 word, ClActor *number) {
  if (word == QMSI_END) return;
  if (QMSWord_IsNumber(word)) {
    if (!number) return;
    // The number sprite is placed by the box's top left corner, not its centre. For (104, 16) the
    // box starts at window pixel (56, 8), which is (80, 16) on screen.
    const s16 x = (s16)(pos[0] - SCREEN_DX);
    const s16 y = (s16)(pos[1] + (engine == QMSIV_ENGINE_MAIN ? 0 : SUB_DOWN));
    // Sequences count from 0 and numbers from 1, so the number must be at least 1.
    ClActor_SetSequence(number, (u16)(QMSWord_GetNumber(word) - 1));
    ClActor_SetSurfacePos(number, x, y, Surface(engine));
    ClActor_SetVisible(number, TRUE);
    // The sprite takes its layer's priority, to be sorted together with the area it belongs to.
    ClActor_SetBgPriority(number, QJL_BGSysGetBGPriority(engine == QMSIV_ENGINE_MAIN ? MAIN_LAYER : SUB_LAYER));
    return;
  }
  QJL_Font *font = QMSIView_GetFont(e->view);
  BmpWin *w = e->window[engine];
  // wordStr is shared by both slots and both engines, and is overwritten by the next word.
  loadSayingToString(word, e->wordStr, HEAP);
  if (w && font)
    QJL_TextRendererDrawToBitmapEx(BmpWin_GetBitmap(w), pos[0] - BOX_W / 2, pos[1] - BOX_H / 2, e->wordStr, font,
                                   Colour(3, 4, 14));
}

// Chooses the parser's next state from the unit at pos without consuming it: 0 a text run, 1 a
// word tag, 2 a line break, 3 the end. Running out of length counts as the end too.
u32 NextState(const QMSIVEditParser *p) {
  if (p->pos >= p->text->length) return 3;
  switch (p->text->chars[p->pos]) {
  case CHAR_CMD: return 1;
  case CHAR_CR: return 2;
  case CHAR_EOM: return 3;
  default: return 0;
  }
}

// One step over the text; a text run goes into `run`. A word tag whose
// parameters run past the text ends it.
u32 QMSIVEdit_ParserNext(QMSIVEditParser *p, QJL_StrBuf *run) {
  // The return value is the kind of piece just consumed, in the numbers of the states, and the
  // following state is already set on return. A run can be empty, for instance when the text
  // begins with a line break.
  const u16 *chars = p->text->chars;
  const u32 length = p->text->length;
  switch (p->state) {
  case 0: {
    QJL_StrBufClear(run);
    while (p->pos < length) {
      const u16 c = chars[p->pos];
      if (c == CHAR_CMD || c == CHAR_CR || c == CHAR_EOM) break;
      QJL_StrBufAppend(run, c);
      p->pos++;
    }
    p->state = NextState(p);
    return 0;
  }
  case 1: {
    // A tag takes three units plus the count held in its third. The first test has to come first,
    // since it keeps that count from being read past the end. With pos 10, length 14 and a count
    // of 2 the tag would end at 15, so parsing stops.
    if (p->pos + 3 > length || p->pos + 3 + chars[p->pos + 2] > length) {
      p->state = 3;
      return 3;
    }
    p->param = QJL_WordSetGetCommandParameter(chars + p->pos, 0);
    // The skip call returns a pointer into the same text; the difference turns it back into an
    // index.
    p->pos = (u32)(QJL_StrCmdSkipCommand(chars + p->pos) - chars);
    p->state = NextState(p);
    return 1;
  }
  case 2:
    p->pos++;
    p->state = NextState(p);
    return 2;
  default: return 3;
  }
}

// The sentence with its slots into one engine's window; the slot count.
// Only two slots exist: a further word tag keeps its room but shows nothing.
u32 QMSIVEdit_PrintSentence(QMSIVEditWork *e, u32 engine) {
  QJL_StrBuf *text = QMSInput_GetEditSourceString(e->input, HEAP);
  // A second copy of the source serves as the run buffer, as no run is longer than the text it is
  // cut from. Its contents are cleared before a run is gathered.
  QJL_StrBuf *run = QMSInput_GetEditSourceString(e->input, HEAP);
  if (!text || !run) {
    if (text) QJL_StrBufFree(text);
    if (run) QJL_StrBufFree(run);
    return 0;
  }
  QMSIVEditParser *p = &e->parser;
  p->text = text;
  p->pos = 0;
  p->param = 0;
  // Only a leading tag needs its own start. Other beginnings, an empty text included, pass through
  // state 0 as an empty run and go on from there.
  p->state = text->length > 0 && text->chars[0] == CHAR_CMD ? 1 : 0;
  QJL_Font *font = QMSIView_GetFont(e->view);
  BmpWin *w = e->window[engine];
  s32 x = 0, y = 0;
  u32 slots = 0;
  for (;;) {
    const u32 r = QMSIVEdit_ParserNext(p, run);
    if (r == 3) break;
    if (r == 0) {
      if (w && font) {
        QJL_TextRendererDrawToBitmapEx(BmpWin_GetBitmap(w), x, y, run, font, Colour(1, 2, 15));
        x += (s32)QJL_FontGetBlockWidth(run, font, 0);
      }
    } else if (r == 1) {
      if (slots < QMSIV_EDIT_SLOTS) {
        e->wordIndex[slots] = p->param;
        // The tag's parameter says which word the slot holds, so slots can stand in another order
        // than the words. QMSIVEdit_GetWordIndex hands this number out.
        e->wordPos[slots][0] = (s16)(x + 50);
        // The box is centred in a room of 100 by 16 pixels. At x = 20 the centre is 70, the box
        // covers 22 to 117, and the text goes on at 120.
        e->wordPos[slots][1] = (s16)(y + 8);
        ClearBox(w, e->wordPos[slots]);
        PrintWord(e, engine, e->wordPos[slots], QMSInput_GetEditWord(e->input, p->param),
                  e->numberActor[slots][engine]);
        slots++;
      }
      // Outside the slot test, so the text after a tag without a slot still lands in its right
      // place.
      x += 100;
    } else {
      x = 0;
      y += 16;
    }
  }
  // The parser lives on in the edit record while the buffer is freed next, so its pointer is
  // cleared.
  p->text = nullptr;
  QJL_StrBufFree(text);
  QJL_StrBufFree(run);
  return slots;
}

// Fixes the places for one and two words once, at setup. For a sentence wordCount stays 0 until
// QMSIVEdit_PrintSentence has counted its slots.
void SetWordPlaces(QMSIVEditWork *e) {
  switch (QMSInput_GetInputMode(e->input)) {
  case QMSI_MODE_WORD:
    e->wordPos[0][0] = 104, e->wordPos[0][1] = 16;
    e->wordCount = 1;
    break;
  case QMSI_MODE_TWO_WORDS:
    e->wordPos[0][0] = 48, e->wordPos[0][1] = 16;
    e->wordPos[1][0] = 160, e->wordPos[1][1] = 16;
    e->wordCount = 2;
    break;
  default: break;  // the sentence's printing lays them out
  }
  e->wordIndex[0] = 0;
  e->wordIndex[1] = 1;
}

// After a slide's step: the lower screen's area cleared and its piece put
// one row further.
void QMSIVEdit_VBlankTask(QJL_TCB *, void *work) {
  QMSIVEditWork *e = (QMSIVEditWork *)work;
  // QMSIVEdit_ScrollWait raises this flag once a step, so a V-blank without a new step costs
  // nothing.
  if (!e->frameRedraw) return;
  QJL_BGSysFillScrArea(MAIN_LAYER, 0, 0, 0, FRAME_W, FRAME_H, 0);
  // The lower screen's area is moved by redrawing it in whole tiles, not by scrolling its layer: a
  // total of 8 pixels puts it at row -1, and 48 at row -6, above the screen.
  BGWinFrame_Put(e->frame, 0, 0, (s8)(-e->scrollTotal / 8));
  BGWinFrame_Show(e->frame, 0);
  e->frameRedraw = 0;
}

}  // namespace

QMSIVEditWork *QMSIVEdit_Create(QMSIView *view, QMSInputWork *input, QMSIData *wordData) {
  QMSIVEditWork *e = (QMSIVEditWork *)QJL_HeapAlloc(HEAP, sizeof(QMSIVEditWork), FALSE);
  std::memset(e, 0, sizeof *e);
  e->view = view;
  e->input = input;
  e->wordData = wordData;
  e->keyMode = QMSInput_GetKeyModePtr(input);
  e->wordStr = QJL_StrBufCreate(WORD_CHARS, HEAP);
  e->frame = BGWinFrame_Create(BGWINFRAME_TRANSFER_LOAD, 1, HEAP);
  return e;
}

void QMSIVEdit_SetupGraphicDatas(QMSIVEditWork *e, QJL_ArcTool *arc) {
  QJL_G2DIOLoadArcVCLR(arc, MAIN_PLTT, G2DIO_PLTT_MAIN_BG, 0, 0, MAIN_PLTT_BYTES, HEAP);
  QJL_G2DIOLoadArcVCLR(arc, SUB_PLTT, G2DIO_PLTT_SUB_BG, 0, 0, SUB_PLTT_BYTES, HEAP);
  G2dPaletteData *pd = nullptr;
  if (void *file = QJL_G2DIOReadVCLRArc(arc, AREA_PLTT, &pd, HEAP)) {
    // A short file fills what it holds; the rest stays black.
    if (pd && pd->pRawData) {
      const u32 n = pd->szByte < sizeof e->palettes ? pd->szByte : (u32)sizeof e->palettes;
      std::memcpy(e->palettes, pd->pRawData, n);
    }
    // The palette data lies inside the loaded file, so the file can be freed only after the copy.
    QJL_HeapFree(file);
  }
  for (u32 layer : {(u32)MAIN_LAYER, (u32)SUB_LAYER}) {
    QJL_G2DIOLoadVSCRSync(arc, AREA_SCREEN, layer, 0, 0, 0, FALSE, HEAP);
    QJL_BGSysLoadArcVCGRStatic(arc, AREA_CHARS, layer, 0, 0, FALSE, HEAP);
  }
  // One screen height down, the upper screen's copy starts just below the visible rows.
  e->subScrollY = SUB_START_Y;
  QJL_BGSysMoveBG(SUB_LAYER, SET_Y, e->subScrollY);
  for (u32 engine = QMSIV_ENGINE_MAIN; engine <= QMSIV_ENGINE_SUB; engine++) {
    BmpWin *w = BmpWin_CreateDynamic(engine == QMSIV_ENGINE_MAIN ? MAIN_LAYER : SUB_LAYER, WIN_X, WIN_Y, WIN_W, WIN_H,
                                     0, FALSE);
    e->window[engine] = w;
    if (w) BmpWin_FlushMap(w);
  }
  // Has to come before the first QMSIVEdit_UpdateEditArea, which loops over the places set here.
  SetWordPlaces(e);
  for (u32 engine = QMSIV_ENGINE_MAIN; engine <= QMSIV_ENGINE_SUB; engine++) {
    QMSIViewObjRes res;
    QMSIView_GetObjRes2(e->view, &res, engine);
    for (u32 slot = 0; slot < QMSIV_EDIT_SLOTS; slot++) {
      ClActor *a = QMSIView_AddActor(e->view, &res, 0, 0, 0, engine == QMSIV_ENGINE_MAIN ? 1 : 2);
      e->numberActor[slot][engine] = a;
      // The number sprites exist for both slots on both screens from the start; PrintWord shows
      // the ones it needs.
      if (a) ClActor_SetVisible(a, FALSE);
    }
  }
  // Needs the palettes, windows and number sprites made above. It also settles a sentence's slot
  // count, which the cursor's place below depends on.
  QMSIVEdit_UpdateEditArea(e);
  s16 x, y;
  CursorPoint(e, 0, &x, &y);
  QMSIViewObjRes res;
  QMSIView_GetObjRes(e->view, &res, QMSIV_ENGINE_SUB);
  if (ClActor *a = QMSIView_AddActor(e->view, &res, x, (s16)(y + SUB_DOWN), 0, 2)) {
    // Set here once: the later sequence changes go to the lower screen's cursor, and this one
    // keeps the stopped look.
    ClActor_SetSequence(a, SEQ_STOPPED);
    ClActor_SetBgPriority(a, SUB_CURSOR_BG_PRIORITY);
    e->cursorActor[QMSIV_ENGINE_SUB] = a;
  }
  QMSIView_GetObjRes(e->view, &res, QMSIV_ENGINE_MAIN);
  e->cursorActor[QMSIV_ENGINE_MAIN] = QMSIView_AddActor(e->view, &res, x, y, 0, 1);
  QMSIVEdit_ActiveCursor(e);
  BGWinFrame_InitFrame(e->frame, 0, MAIN_LAYER, FRAME_W, FRAME_H);
  BGWinFrame_LoadScreenArc(e->frame, 0, arc, AREA_SCREEN, FALSE);
  BGWinFrame_Put(e->frame, 0, 0, 0);
  // Puts the text window's tiles into the movable piece, so the words travel with the area when
  // the piece is put at another row.
  if (e->window[QMSIV_ENGINE_MAIN]) BGWinFrame_WriteBmpWin(e->frame, 0, e->window[QMSIV_ENGINE_MAIN]);
  BGWinFrame_Show(e->frame, 0);
  e->frameRedraw = 0;
}

void QMSIVEdit_Delete(QMSIVEditWork *e) {
  if (!e) return;
  if (e->frame) BGWinFrame_Delete(e->frame);
  if (e->vblankTask) QJL_TCBRemove(e->vblankTask);
  for (ClActor *a : e->cursorActor)
    if (a) ClActor_Delete(a);
  if (e->wordStr) QJL_StrBufFree(e->wordStr);
  for (BmpWin *w : e->window)
    if (w) BmpWin_Free(w);
  QJL_HeapFree(e);
}

void QMSIVEdit_UpdateEditArea(QMSIVEditWork *e) {
  const u32 mode = QMSInput_GetInputMode(e->input);
  const u32 type = QMSInput_GetSentenceType(e->input);
  // Sentence types 0 to 4 take palettes 1 to 5; single words, word pairs and other types take
  // palette 0. A palette is 16 colours, or 32 bytes, and both engines get the same one.
  const u32 palette = mode == QMSI_MODE_SENTENCE && type < TYPES_COLOURED ? type + 1 : 0;
  GX_LoadBGPltt(&e->palettes[palette * 16], 0, 32);
  GXS_LoadBGPltt(&e->palettes[palette * 16], 0, 32);
  for (u32 engine = QMSIV_ENGINE_MAIN; engine <= QMSIV_ENGINE_SUB; engine++) {
    // PrintWord only ever shows a number sprite, so a slot that changed from a number to a word
    // would keep the old one without this.
    for (u32 slot = 0; slot < QMSIV_EDIT_SLOTS; slot++)
      if (ClActor *a = e->numberActor[slot][engine]) ClActor_SetVisible(a, FALSE);
    BmpWin *w = e->window[engine];
    FillAll(w, WIN_FILL);
    if (mode == QMSI_MODE_SENTENCE) {
      // Both passes read the same text, so the second engine finds the same places and count as
      // the first.
      e->wordCount = QMSIVEdit_PrintSentence(e, engine);
    } else {
      for (u32 slot = 0; slot < e->wordCount; slot++) {
        ClearBox(w, e->wordPos[slot]);
        PrintWord(e, engine, e->wordPos[slot], QMSInput_GetEditWord(e->input, slot), e->numberActor[slot][engine]);
      }
    }
    // The window's map was placed at setup and stays valid; only the characters have changed.
    if (w) BmpWin_FlushChar(w);
  }
  QJL_BGSysQueueScrLoad(MAIN_LAYER);
  QJL_BGSysQueueScrLoad(SUB_LAYER);
}

// Direction 0 slides the area up, off the lower screen and into the upper one; any other value
// slides it back. The count starts again, but the offsets go on from where they stand, so the two
// directions have to alternate.
void QMSIVEdit_ScrollSet(QMSIVEditWork *e, u32 dir) {
  e->scrollCount = 0;
  e->scrollDir = (u8)dir;
  if (e->vblankTask) QJL_TCBRemove(e->vblankTask);
  // The task stays installed after the slide, as the last step's redraw is still to come when the
  // count is full. The next slide or the deletion removes it.
  e->vblankTask = QMSIView_AddVTask(QMSIVEdit_VBlankTask, e, 0);
}

BOOL QMSIVEdit_ScrollWait(QMSIVEditWork *e) {
  // A call makes one step, so six calls return FALSE and the seventh returns TRUE.
  if (e->scrollCount >= STEPS) return TRUE;
  const s32 step = e->scrollDir == 0 ? STEP : -STEP;
  // Six steps up take the offset from -192 to -144, which leaves the area on rows 144 to 191 of
  // the upper screen.
  e->subScrollY = (s16)(e->subScrollY + step);
  QJL_BGSysMoveBG(SUB_LAYER, SET_Y, e->subScrollY);
  e->scrollTotal = (s16)(e->scrollTotal + step);
  for (u32 engine = QMSIV_ENGINE_MAIN; engine <= QMSIV_ENGINE_SUB; engine++) {
    // Sprites don't follow the layers, so the cursors and the numbers, hidden ones too, are moved
    // by the same step.
    MoveUp(e->cursorActor[engine], engine, step);
    for (u32 slot = 0; slot < QMSIV_EDIT_SLOTS; slot++) MoveUp(e->numberActor[slot][engine], engine, step);
  }
  e->scrollCount++;
  // The tile redraw is left to the V-blank task; the map isn't touched here.
  e->frameRedraw = 1;
  return FALSE;
}

// Uses the places of the area at rest and doesn't add scrollTotal, so the result fits while the
// area hasn't been slid. It also makes the cursor active again.
void QMSIVEdit_MoveCursor(QMSIVEditWork *e, u32 slot) {
  s16 x, y;
  CursorPoint(e, slot, &x, &y);
  if (ClActor *a = e->cursorActor[QMSIV_ENGINE_MAIN]) ClActor_SetSurfacePos(a, x, y, 0);
  if (ClActor *a = e->cursorActor[QMSIV_ENGINE_SUB]) ClActor_SetSurfacePos(a, x, (s16)(y + SUB_DOWN), 1);
  QMSIVEdit_ActiveCursor(e);
}

static void SetCursorSequence(QMSIVEditWork *e, bool active) {
  ClActor *a = e->cursorActor[QMSIV_ENGINE_MAIN];
  if (!a) return;
  // Without slots the cursor has its own pair of sequences, so wordCount must be up to date before
  // this is called.
  const u16 seq = e->wordCount ? (active ? SEQ_ACTIVE : SEQ_STOPPED) : (active ? SEQ_NO_SLOT_ACTIVE : SEQ_NO_SLOT_STOPPED);
  ClActor_ChangeSequence(a, seq);
}

void QMSIVEdit_ActiveCursor(QMSIVEditWork *e) { SetCursorSequence(e, true); }
void QMSIVEdit_StopCursor(QMSIVEditWork *e) { SetCursorSequence(e, false); }

void QMSIVEdit_VisibleCursor(QMSIVEditWork *e, BOOL visible) {
  for (ClActor *a : e->cursorActor)
    if (a) ClActor_SetVisible(a, visible);
  // Showing or hiding also undoes an earlier QMSIVEdit_StopCursor.
  SetCursorSequence(e, true);
}

void QMSIVEdit_ActiveArrow(QMSIVEditWork *) {}
void QMSIVEdit_StopArrow(QMSIVEditWork *) {}

u32 QMSIVEdit_GetWordCount(QMSIVEditWork *e) { return e->wordCount; }

// A slot out of range gives 0, which is a valid index too; compare with QMSIVEdit_GetWordCount
// first.
u32 QMSIVEdit_GetWordIndex(QMSIVEditWork *e, u32 slot) { return slot < QMSIV_EDIT_SLOTS ? e->wordIndex[slot] : 0; }

// Touch rectangles hold bytes: a slot centred at x = 200 would end at 272 and is cut to 255
// instead of wrapping round to 16.
static u8 Byte(s32 v) { return (u8)(v < 0 ? 0 : v > 255 ? 255 : v); }

// A slot not laid out is a rectangle no touch reaches.
void QMSIVEdit_GetWordArea(QMSIVEditWork *e, QMSIRect *rect, u32 slot) {
  if (slot >= e->wordCount || slot >= QMSIV_EDIT_SLOTS) {
    *rect = {255, 0, 255, 0};
    return;
  }
  // The box in screen pixels, as top, bottom, left and right: the centre (104, 16) gives 16, 32,
  // 80 and 176.
  const s32 x = e->wordPos[slot][0], y = e->wordPos[slot][1];
  *rect = {Byte(y), Byte(y + 16), Byte(x - 24), Byte(x + 72)};
}

} // namespace QZ_NS
