// The sentence input's buttons along the lower screen's bottom: the text
// buttons of the edit area and of the search, the sentence-type row with
// its previous, next and arrow buttons, the category-mode button and the
// return icon. They only show, flash and animate what the controller
// decides.
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "g2d/g2d_data.h"
#include "gx/gx_queue.h"
#include "host/asset.h"

#include "m2/app_task_menu.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/msgdata.h"
#include "m2/qms_iparam.h"
#include "m2/qms_view.h"
#include "m2/strbuf.h"

namespace QZ_NS {

// Normal and active animation of buttons 0-7.
QZ_MACHDATA static u8 sQMSIVMenuTypeButtonAnims[8][2];
QZ_ASSET(QZ_GAME_CODE, "qms_view_menu_sQMSIVMenuTypeButtonAnims", sQMSIVMenuTypeButtonAnims, "u8")
// The button of each sentence type 0-4.
QZ_MACHDATA static u8 sQMSIVMenuTypeButtons[5];
QZ_ASSET(QZ_GAME_CODE, "qms_view_menu_sQMSIVMenuTypeButtons", sQMSIVMenuTypeButtons, "u8")
// x, y and animation of each arrow.
QZ_MACHDATA static u8 sQMSIVMenuArrows[2][3];
QZ_ASSET(QZ_GAME_CODE, "qms_view_menu_sQMSIVMenuArrows", sQMSIVMenuArrows, "u8")

namespace {

// The anonymous enum gathers archive member numbers, palette slots and screen positions for the
// buttons; the u32 base keeps the arithmetic on them unsigned.
enum : u32 {
  HEAP = QMSI_VIEW_HEAP,
  MSG_ARC = 2,
  MSG_BANK = 159,
  UI_ARC = 82,
  LAYER = 0,
  // archive 42
  BUTTON_CHARS = 13,
  BUTTON_CELLS = 35,
  BUTTON_ANIMS = 41,
  PULSE_PLTT = 7,
  GREY_PLTT = 9,
  // archive 82
  RETURN_PLTT = 19,
  RETURN_CHARS = 20,
  RETURN_CELLS = 22,
  RETURN_ANIMS = 25,
  // A byte offset: a palette of 16 two-byte colours takes 32 bytes, so 12 * 32 = 384 is the start
  // of sprite palette 12.
  RETURN_PLTT_AT = 12 * 32,
  RETURN_PLTTS = 3,
  // the text buttons
  MENU_PALETTE = 8,
  GREY_PALETTE = 14,
  WIN_W = 9,
  // the sprites
  BUTTON_Y = 168,
  BUTTON_DX = 24,
  // Buttons 0 to 6 form the row and 7 is the mode button, so a loop from PREV_BUTTON to
  // NEXT_BUTTON covers the row and leaves the mode button alone.
  MODE_BUTTON = 7,
  PREV_BUTTON = 0,
  NEXT_BUTTON = 6,
  FIRST_TYPE = 1,
  LAST_TYPE = 5,
  // Buttons from 8 on are arrows and index sQMSIVMenuArrows with i - 8. That table has two rows,
  // so QMSIV_MENU_BUTTONS must not go above 10 without a larger table.
  ARROW_FIRST = 8,
  TYPES = 5,
  RETURN_X = 232,
  RETURN_Y = 168,
  RETURN_SEQ = 1,
  RETURN_PRESSED = 9,
  RETURN_BG_PRIORITY = 3,
  PULSE_PALETTE = 2,
  PLAIN_PALETTE = 6,
  // The glowing colours are 11 to 15: five colours from 11 end exactly at the palette's last
  // entry.
  PULSE_FIRST = 11,
  PULSE_FROM_PALETTE = 4,
  PULSE_TO_PALETTE = 3,
  // The angle runs over 65536 units, so a step of 1024 makes one full glow cycle last 64 calls of
  // QMSIVMenu_Main.
  PULSE_STEP = 1024,
  FX_ONE = 4096,
};
enum : u16 { WIN_COLOUR_A = 0x3545, WIN_COLOUR_B = 0x7B2C, TEXT_COLOUR = 14 << 10 | 15 << 5 | 3 };

struct TextButton {
  u8 x, y;
  u16 msg;
  s32 kind;
};
// The position in a set is the window index that Grey, Flash and the cursor take. Index 0 here is
// the button greyed until the edit is complete, so the order must stay in step with those callers.
const TextButton kEditSet[2] = {{23, 18, 14, APPTASKMENU_PLAIN}, {23, 21, 15, APPTASKMENU_BACK}};
// The x positions 5, 14 and 23 lie WIN_W apart, so the three windows stand side by side without
// overlap. KindWindow and QMSIVMenu_UpdateSearchButtons depend on this order.
const TextButton kSearchSet[3] = {
    {5, 21, 18, APPTASKMENU_PLAIN}, {14, 21, 19, APPTASKMENU_PLAIN}, {23, 21, 20, APPTASKMENU_BACK}};

bool InitialMode(const QMSIVMenuWork *m) { return QMSInput_GetCategoryMode(m->input) == QMSI_CATEGORY_INITIAL; }

// Gives null both for an index past the slots and for a slot the current set did not fill, so
// callers need just one test.
AppTaskMenuWin *Win(const QMSIVMenuWork *m, u32 index) {
  return index < QMSIV_MENU_TEXT_BUTTONS ? m->itemWin[index] : nullptr;
}

// Marks all three handles as not loaded. The value is -1 because FreeOwnRes takes 0 and up for a
// real handle.
void NoRes(QMSIViewObjRes *r) { r->pltt = r->chars = r->cellAnim = -1; }

// The button sprites' own resources; the palette is the view's.
void FreeOwnRes(QMSIViewObjRes *r, bool palette) {
  // The button sprites borrow the view's palette, so their call passes false; freeing it here
  // would take it from the view's other sprites.
  if (palette && r->pltt >= 0) ClActSys_FreePltt((u32)r->pltt);
  if (r->chars >= 0) ClActSys_FreeChars((u32)r->chars);
  if (r->cellAnim >= 0) ClActSys_FreeCellAnims((u32)r->cellAnim);
  NoRes(r);
}

// Show and Sequence accept null, so a sprite that could not be created drops out without a test at
// each call.
void Show(ClActor *a, BOOL on) {
  if (a) ClActor_SetVisible(a, on);
}

void Sequence(ClActor *a, u16 seq) {
  if (a) ClActor_SetSequence(a, seq);
}

// Greying is a palette change from 8 to 14 on the slot's own menu resource. It does nothing while
// the slot has no window.
void Grey(QMSIVMenuWork *m, u32 index, bool greyed) {
  AppTaskMenuWin *w = Win(m, index);
  if (w) AppTaskMenuWin_SetPalette(w, m->menuRes[index], greyed ? GREY_PALETTE : MENU_PALETTE, WIN_COLOUR_A, WIN_COLOUR_B);
}

// Fills slots 0 to count - 1 and overwrites their label and window pointers without freeing them,
// so QMSIVMenu_Clear has to run first. The count must fit QMSIV_MENU_TEXT_BUTTONS.
void Build(QMSIVMenuWork *m, const TextButton *set, u32 count, u32 which) {
  for (u32 i = 0; i < count; i++) {
    AppTaskMenuRes *res = m->menuRes[i];
    if (!res) continue;
    res->palette = MENU_PALETTE;  // a former set may have left it greyed
    AppTaskMenuItem &item = m->items[i];
    // The slot owns this buffer until QMSIVMenu_Clear frees it, after the window that was made
    // from it.
    item.label = QJL_StrBufCreate(64, HEAP);
    if (m->msgData) QJL_MsgDataLoadStrbuf(m->msgData, set[i].msg, item.label);
    item.colour = TEXT_COLOUR;
    item.type = set[i].kind;
    m->itemWin[i] = AppTaskMenuWin_Create(res, &item, set[i].x, set[i].y, WIN_W, HEAP);
  }
  // The update functions compare this value before greying, since slot 0 means a different button
  // in each set.
  m->set = which;
}

void LoadScreen() {
  if (QJL_BGSysIsScrHeapExists(LAYER)) QJL_BGSysLoadScr(LAYER);
}

// Five colours of one palette of a palette file; false when it holds none.
bool ReadColours(QJL_ArcTool *arc, u32 member, u32 palette, u16 *out) {
  G2dPaletteData *pd = nullptr;
  void *file = arc ? QJL_G2DIOReadVCLRArc(arc, member, &pd, HEAP) : nullptr;
  if (!file) return false;
  // Palette 4 gives (4 * 16 + 11) * 2 = byte 150, and the five colours then need the data to reach
  // byte 160. A shorter palette fails the test below and leaves the output as it was.
  const u32 at = (palette * 16 + PULSE_FIRST) * 2;
  const bool ok = pd && pd->pRawData && pd->szByte >= at + QMSIV_MENU_PULSE_COLOURS * 2;
  if (ok) std::memcpy(out, (const u8 *)pd->pRawData + at, QMSIV_MENU_PULSE_COLOURS * 2);
  // The colours have been copied out by now; pd must not be used once the file is freed.
  QJL_HeapFree(file);
  return ok;
}

// The type button the sentence type stands for; 0 for none.
u32 TypeButton(u32 type) {
  // The type is unsigned, so this one comparison also turns away a negative value that was
  // converted on the way in.
  if (type >= TYPES) return 0;
  const u32 b = sQMSIVMenuTypeButtons[type];
  // The table value is checked before it serves as a button index. 0 is free to mean none because
  // button 0 is the previous button, not a type.
  return b >= FIRST_TYPE && b <= LAST_TYPE ? b : 0;
}

// Mixes the two colour sets by a cosine and queues the result for the sprite palette. The angle
// wraps at 16 bits, so the cycle goes on without a jump.
void StepPulse(QMSIVMenuWork *m) {
  m->pulseAngle = (m->pulseAngle + PULSE_STEP) & 0xFFFF;
  // Moves the cosine from -4096..4096 to a weight of 0..4096 for pulseTo: 4096 gives pulseTo
  // alone, 0 gives pulseFrom alone.
  const s32 t = (FX_CosIdx((int)m->pulseAngle) + FX_ONE) / 2;
  for (u32 i = 0; i < QMSIV_MENU_PULSE_COLOURS; i++) {
    u16 c = 0;
    // Each five-bit channel is mixed by itself at bits 0, 5 and 10, since mixing the packed value
    // would carry from one channel into the next.
    for (u32 shift = 0; shift <= 10; shift += 5) {
      const s32 from = m->pulseFrom[i] >> shift & 31, to = m->pulseTo[i] >> shift & 31;
      // With from 10, to 20 and t 2048 this gives 10 + (10 * 2048 >> 12) = 15. The result lies
      // between the two ends, so the mask cuts nothing off.
      c = (u16)(c | ((from + (((to - from) * t) >> 12)) & 31) << shift);
    }
    m->pulseNow[i] = c;
  }
  // The target is byte 2 * 32 + 11 * 2 = 86 of the sprite palettes. The source is pulseNow in the
  // work and not a local, so it outlives the call that queues the transfer.
  QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_2D_OBJ_PLTT_MAIN, PULSE_PALETTE * 32 + PULSE_FIRST * 2, m->pulseNow,
                                     sizeof m->pulseNow);
}

}  // namespace

// Takes the current set down: its texts and windows, the sprites hidden.
static void QMSIVMenu_Clear(QMSIVMenuWork *m) {
  // Each window goes before the label it was built from. Both pointers are reset, so clearing
  // twice in a row frees nothing twice.
  for (u32 i = 0; i < QMSIV_MENU_TEXT_BUTTONS; i++) {
    if (m->itemWin[i]) AppTaskMenuWin_Free(m->itemWin[i]), m->itemWin[i] = nullptr;
    if (m->items[i].label) QJL_StrBufFree(m->items[i].label), m->items[i].label = nullptr;
  }
  // The sprites live as long as the work; a change of set just hides them, and the setup that
  // follows shows the ones it needs.
  for (ClActor *a : m->buttons) Show(a, FALSE);
  Show(m->returnIcon, FALSE);
  m->set = QMSIV_MENU_SET_NONE;
  LoadScreen();
}

// Every sprite starts hidden and no set is built; one of the Setup functions has to follow before
// anything can be seen. The archive handle taken from the view stays the view's and is not closed
// here.
QMSIVMenuWork *QMSIVMenu_Create(QMSIView *view, QMSInputWork *input, QMSIData *wordData) {
  QMSIVMenuWork *m = (QMSIVMenuWork *)QJL_HeapAlloc(HEAP, sizeof(QMSIVMenuWork), FALSE);
  std::memset(m, 0, sizeof *m);
  m->view = view;
  m->input = input;
  m->wordData = wordData;
  m->keyMode = QMSInput_GetKeyModePtr(input);
  // Needed after the memset, because a zeroed handle would count as loaded when the work is
  // deleted.
  NoRes(&m->buttonRes);
  NoRes(&m->returnRes);
  m->msgData = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_BANK, HEAP);
  // One resource per slot, so that greying one button's palette leaves its neighbours as they are.
  for (AppTaskMenuRes *&res : m->menuRes)
    res = AppTaskMenuRes_Create(LAYER, MENU_PALETTE, QMSIView_GetFont(view), QMSIView_GetPrintQueue(view), HEAP);
  QJL_ArcTool *arc = view->arcHandle;
  // Offset 14 * 32 = 448 with 64 bytes covers background palettes 14 and 15; Grey switches a
  // window to the first of them.
  if (arc) QJL_G2DIOLoadArcVCLR(arc, GREY_PLTT, G2DIO_PLTT_MAIN_BG, 0, GREY_PALETTE * 32, 64, HEAP);
  // The return icon from the shared UI graphics.
  if (QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(UI_ARC, HEAP)) {
    m->returnRes.pltt = ClActSys_LoadPlttRange(ui, RETURN_PLTT, CLACT_VRAM_MAIN, RETURN_PLTT_AT, 0, RETURN_PLTTS, HEAP);
    m->returnRes.chars = ClActSys_LoadChars(ui, RETURN_CHARS, FALSE, CLACT_VRAM_MAIN, HEAP);
    m->returnRes.cellAnim = ClActSys_LoadCellAnims(ui, RETURN_CELLS, RETURN_ANIMS, HEAP);
    QJL_ArcToolFree(ui);
  }
  m->returnIcon = QMSIView_AddActor(view, &m->returnRes, RETURN_X, RETURN_Y, 0, 1);
  if (m->returnIcon) {
    ClActor_SetSequence(m->returnIcon, RETURN_SEQ);
    ClActor_SetBgPriority(m->returnIcon, RETURN_BG_PRIORITY);
    ClActor_SetVisible(m->returnIcon, FALSE);
  }
  m->returnState = QMSIV_RETURN_IDLE;
  // The buttons: the type row, the mode button and the arrows.
  QMSIViewObjRes viewRes;
  QMSIView_GetObjRes(view, &viewRes, QMSIV_ENGINE_MAIN);
  // Borrowed from the view, which is why QMSIVMenu_Delete passes false for this set.
  m->buttonRes.pltt = viewRes.pltt;
  if (arc) {
    m->buttonRes.chars = ClActSys_LoadChars(arc, BUTTON_CHARS, FALSE, CLACT_VRAM_MAIN, HEAP);
    m->buttonRes.cellAnim = ClActSys_LoadCellAnims(arc, BUTTON_CELLS, BUTTON_ANIMS, HEAP);
  }
  for (u32 i = 0; i < QMSIV_MENU_BUTTONS; i++) {
    s16 x, y;
    u16 seq;
    if (i < ARROW_FIRST) {
      // The row buttons stand 24 pixels apart, button 6 at x 144. The mode button shares x 0 with
      // the previous button, and no setup shows both at once.
      x = (s16)(i == MODE_BUTTON ? 0 : BUTTON_DX * i);
      y = BUTTON_Y;
      seq = sQMSIVMenuTypeButtonAnims[i][0];
    } else {
      const u8 *row = sQMSIVMenuArrows[i - ARROW_FIRST];
      x = row[0], y = row[1], seq = row[2];
    }
    ClActor *a = QMSIView_AddActor(view, &m->buttonRes, x, y, 0, 1);
    m->buttons[i] = a;
    if (!a) continue;
    ClActor_SetSequence(a, seq);
    ClActor_SetVisible(a, FALSE);
  }
  // The type button's glow between two colour sets.
  if (ReadColours(arc, PULSE_PLTT, PULSE_FROM_PALETTE, m->pulseFrom))
    std::memcpy(m->pulseNow, m->pulseFrom, sizeof m->pulseNow);
  ReadColours(arc, PULSE_PLTT, PULSE_TO_PALETTE, m->pulseTo);
  m->pulseAngle = 0;
  return m;
}

// Windows go before the menu resources they use, and sprites before their characters and cells.
// Null is accepted.
void QMSIVMenu_Delete(QMSIVMenuWork *m) {
  if (!m) return;
  QMSIVMenu_Clear(m);
  if (m->returnIcon) ClActor_Delete(m->returnIcon);
  FreeOwnRes(&m->returnRes, true);
  for (AppTaskMenuRes *res : m->menuRes)
    if (res) AppTaskMenuRes_Free(res);
  for (ClActor *a : m->buttons)
    if (a) ClActor_Delete(a);
  FreeOwnRes(&m->buttonRes, false);
  if (m->msgData) QJL_MsgDataFree(m->msgData);
  QJL_HeapFree(m);
}

// Meant to run once a frame. It advances the return icon's state by at most one step per call, so
// FINISHED lasts from one call to the next and QMSIVMenu_WaitReturn has to be polled every frame
// to catch it.
void QMSIVMenu_Main(QMSIVMenuWork *m) {
  // The text buttons print through the view's queue, gone after the quit.
  if (QMSIView_GetPrintQueue(m->view))
    for (AppTaskMenuWin *w : m->itemWin)
      if (w) AppTaskMenuWin_Update(w);
  switch (m->returnState) {
  // This state uses up one call before the animation is first tested.
  case QMSIV_RETURN_STARTED: m->returnState = QMSIV_RETURN_RUNNING; break;
  case QMSIV_RETURN_RUNNING:
    // A missing icon counts as a finished animation, so the state cannot stay at RUNNING.
    if (!m->returnIcon || !ClActor_IsAnimActive(m->returnIcon)) m->returnState = QMSIV_RETURN_FINISHED;
    break;
  case QMSIV_RETURN_FINISHED: m->returnState = QMSIV_RETURN_IDLE; break;
  default: break;
  }
  StepPulse(m);
}

void QMSIVMenu_SetupEditButtons(QMSIVMenuWork *m) {
  QMSIVMenu_Clear(m);
  Build(m, kEditSet, 2, QMSIV_MENU_SET_EDIT);
  Grey(m, 0, !QMSInput_IsEditComplete(m->input));
  // Clear loaded the screen before the new windows existed, so it is loaded again after building
  // and greying them.
  LoadScreen();
  // The type row and arrows appear just in sentence mode and while no start sentence is set;
  // otherwise the text buttons stand alone.
  if (!QMSInput_HasStartSentence(m->input) && QMSInput_GetInputMode(m->input) == QMSI_MODE_SENTENCE) {
    for (u32 i = PREV_BUTTON; i <= NEXT_BUTTON; i++) Show(m->buttons[i], TRUE);
    for (u32 i = ARROW_FIRST; i < QMSIV_MENU_BUTTONS; i++) Show(m->buttons[i], TRUE);
  }
  QMSIVMenu_UpdateSentenceType(m);
}

void QMSIVMenu_UpdateEditButtons(QMSIVMenuWork *m) {
  if (m->set == QMSIV_MENU_SET_EDIT) Grey(m, 0, !QMSInput_IsEditComplete(m->input));
}

// The old type is not stored anywhere: it is found as the type button that still plays its active
// animation. This must happen before the loop below gives each button its new sequence.
void QMSIVMenu_UpdateSentenceType(QMSIVMenuWork *m) {
  u32 old = 0;
  for (u32 i = FIRST_TYPE; i <= LAST_TYPE && !old; i++)
    if (m->buttons[i] && ClActor_GetSequence(m->buttons[i]) == sQMSIVMenuTypeButtonAnims[i][1]) old = i;
  const u32 now = TypeButton(QMSInput_GetSentenceType(m->input));
  // The old button leaves the glowing palette 2 for the plain palette 6, or it would go on pulsing
  // with the new one.
  if (old && old != now) ClActor_SetPalette(m->buttons[old], PLAIN_PALETTE, 0);
  for (u32 i = FIRST_TYPE; i <= LAST_TYPE; i++) Sequence(m->buttons[i], sQMSIVMenuTypeButtonAnims[i][i == now ? 1 : 0]);
  // Only a changed type restarts the glow, so a repeated call with the same type does not disturb
  // the cycle.
  if (now && now != old && m->buttons[now]) {
    ClActor_SetPalette(m->buttons[now], PULSE_PALETTE, 0);
    std::memcpy(m->pulseNow, m->pulseFrom, sizeof m->pulseNow);
    m->pulseAngle = 0;
  }
}

// In initial mode the search set brings its own back button and the return icon stays hidden. In
// the other mode no text button is built and the return icon takes that role.
void QMSIVMenu_SetupCategoryButtons(QMSIVMenuWork *m) {
  QMSIVMenu_Clear(m);
  Show(m->buttons[MODE_BUTTON], TRUE);
  if (InitialMode(m)) {
    Build(m, kSearchSet, 3, QMSIV_MENU_SET_SEARCH);
    QMSIVMenu_UpdateSearchButtons(m);
  } else if (m->returnIcon) {
    ClActor_SetSequence(m->returnIcon, RETURN_SEQ);
    ClActor_SetVisible(m->returnIcon, TRUE);
    // QMSIVMenu_StartReturn refuses to start unless the state is idle, so a press left over from
    // an earlier screen is reset here.
    m->returnState = QMSIV_RETURN_IDLE;
  }
}

void QMSIVMenu_UpdateSearchButtons(QMSIVMenuWork *m) {
  if (m->set != QMSIV_MENU_SET_SEARCH) return;
  // Button 0 is greyed while the search finds nothing and button 1 while no letter is entered;
  // button 2, the back button, is left usable.
  Grey(m, 0, QMSInput_GetSearchResultCount(m->input) == 0);
  Grey(m, 1, QMSInput_GetSearchInputLen(m->input) == 0);
}

void QMSIVMenu_SetupWordWinButtons(QMSIVMenuWork *m) {
  QMSIVMenu_Clear(m);
  m->set = QMSIV_MENU_SET_WORDS;
  if (!m->returnIcon) return;
  ClActor_SetSequence(m->returnIcon, RETURN_SEQ);
  ClActor_SetVisible(m->returnIcon, TRUE);
  m->returnState = QMSIV_RETURN_IDLE;
}

static void AllInactive(QMSIVMenuWork *m) {
  for (AppTaskMenuWin *w : m->itemWin)
    if (w) AppTaskMenuWin_SetActive(w, FALSE);
}

void QMSIVMenu_SetCursor(QMSIVMenuWork *m, u32 index, BOOL active) {
  AppTaskMenuWin *w = Win(m, index);
  // An unknown index returns before the others are switched off, so the present highlight stays.
  // Flash clears first and loses it.
  if (!w) return;
  AllInactive(m);
  AppTaskMenuWin_SetActive(w, active);
}

// A flash starts from its first frame, however the button flashed before.
static void Flash(QMSIVMenuWork *m, u32 index, BOOL flashing) {
  AllInactive(m);
  AppTaskMenuWin *w = Win(m, index);
  if (!w) return;
  if (flashing) AppTaskMenuWin_ResetFlash(w);
  AppTaskMenuWin_SetFlashing(w, flashing);
}

void QMSIVMenu_FlashButton(QMSIVMenuWork *m, u32 index, BOOL flashing) { Flash(m, index, flashing); }

// No button there: nothing to wait for.
static BOOL FlashFinished(const QMSIVMenuWork *m, u32 index) {
  AppTaskMenuWin *w = Win(m, index);
  return !w || AppTaskMenuWin_IsFlashFinished(w);
}

BOOL QMSIVMenu_IsFlashFinished(QMSIVMenuWork *m, u32 index) { return FlashFinished(m, index); }

void QMSIVMenu_SetEditButton(QMSIVMenuWork *m, u32 which) {
  if (which == 0) Sequence(m->buttons[PREV_BUTTON], sQMSIVMenuTypeButtonAnims[PREV_BUTTON][1]);
  else if (which == 1) Sequence(m->buttons[NEXT_BUTTON], sQMSIVMenuTypeButtonAnims[NEXT_BUTTON][1]);
}

// The search set's window each button kind flashes; -1 for the mode button.
static s32 KindWindow(u32 kind) {
  switch (kind) {
  case 0: return 2;
  case 2: return 1;
  case 3: return 0;
  default: return -1;
  }
}

void QMSIVMenu_StartButton(QMSIVMenuWork *m, u32 kind) {
  if (kind == 1) {
    Sequence(m->buttons[MODE_BUTTON], sQMSIVMenuTypeButtonAnims[MODE_BUTTON][1]);
    return;
  }
  const s32 w = KindWindow(kind);
  // These windows exist just in initial mode; elsewhere nothing starts and QMSIVMenu_WaitButton
  // reports the end at once.
  if (w >= 0 && InitialMode(m)) Flash(m, (u32)w, TRUE);
}

BOOL QMSIVMenu_WaitButton(QMSIVMenuWork *m, u32 kind) {
  if (kind == 1) return !m->buttons[MODE_BUTTON] || !ClActor_IsAnimActive(m->buttons[MODE_BUTTON]);
  const s32 w = KindWindow(kind);
  if (w < 0 || !InitialMode(m)) return TRUE;
  if (!FlashFinished(m, (u32)w)) return FALSE;
  // Kind 2 alone has its flash rewound when the wait ends.
  if (kind == 2 && Win(m, (u32)w)) AppTaskMenuWin_ResetFlash(Win(m, (u32)w));
  return TRUE;
}

void QMSIVMenu_EndButton(QMSIVMenuWork *m, u32 kind) {
  if (kind == 1) Sequence(m->buttons[MODE_BUTTON], sQMSIVMenuTypeButtonAnims[MODE_BUTTON][0]);
}

// FALSE means nothing was started: the icon is missing or hidden, or an earlier press is still
// running.
BOOL QMSIVMenu_StartReturn(QMSIVMenuWork *m) {
  if (!m->returnIcon || !ClActor_IsVisible(m->returnIcon) || m->returnState != QMSIV_RETURN_IDLE) return FALSE;
  ClActor_SetSequence(m->returnIcon, RETURN_PRESSED);
  m->returnState = QMSIV_RETURN_STARTED;
  return TRUE;
}

BOOL QMSIVMenu_WaitReturn(QMSIVMenuWork *m) {
  // A missing or hidden icon counts as finished, so a caller that waits without a start does not
  // hang.
  return !m->returnIcon || !ClActor_IsVisible(m->returnIcon) || m->returnState == QMSIV_RETURN_FINISHED;
}

} // namespace QZ_NS
