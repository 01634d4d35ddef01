// The sentence input's view: both screens' set-up, the cell actors, the font,
// the print queue and the guidance window, and the numbered commands the
// controller issues. Each command is a small step machine run as a task once
// a frame until it deletes itself, so every animation stays out of the
// controller.
#include "m2/qms_view.h"

#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_queue.h"
#include "host/asset.h"
#include "os/os_thread.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/qms_iparam.h"
#include "m2/strbuf.h"
#include "m2/wipe.h"

namespace QZ_NS {

// ---------------------------------------------------------------- ROM tables

QZ_MACHDATA static QJL_BGSysVRAMBanks sQMSIViewVRAMConfig;
QZ_ASSET(QZ_GAME_CODE, "qms_view_sQMSIViewVRAMConfig", sQMSIViewVRAMConfig, "s32*12")
QZ_MACHDATA static QJL_BGSysLCDConfig sQMSIViewLCDConfig;
QZ_ASSET(QZ_GAME_CODE, "qms_view_sQMSIViewLCDConfig", sQMSIViewLCDConfig, "s32*4")
#define QMSIV_BG_SETUP(n)                                                                                        \
  QZ_MACHDATA static QJL_BGSysHeader sQMSIViewBG##n##Setup;                                                      \
  QZ_ASSET(QZ_GAME_CODE, "qms_view_sQMSIViewBG" #n "Setup", sQMSIViewBG##n##Setup, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QMSIV_BG_SETUP(0)
QMSIV_BG_SETUP(1)
QMSIV_BG_SETUP(2)
QMSIV_BG_SETUP(3)
QMSIV_BG_SETUP(4)
QMSIV_BG_SETUP(5)
QMSIV_BG_SETUP(6)
QMSIV_BG_SETUP(7)
#undef QMSIV_BG_SETUP
// Message numbers of bank 159 for each guidance text.
QZ_MACHDATA static u32 sQMSIViewGuidanceMsgs[QMSIV_GUIDANCE];
// Indexed by the GUIDE_ constants below, so the order of the two must agree. QMSIView_PrintMessage
// rejects an index of QMSIV_GUIDANCE or more before reading here.
QZ_ASSET(QZ_GAME_CODE, "qms_view_sQMSIViewGuidanceMsgs", sQMSIViewGuidanceMsgs, "u32")

namespace {

enum : u32 {
  HEAP = QMSI_VIEW_HEAP,
  FONT_ARC = 23,
  MSG_ARC = 2,
  MSG_BANK = 159,
  PRINT_QUEUE_BYTES = 1280,
  ACTORS = 128,
  MAIN_TASK_PRIORITY = 2,
  CMD_PRIORITY = 1,
  VINTR_PRIORITY = 1,
  MSG_LAYER = 7,
  LOWER_LAYER = 3,
  MSG_COLOUR = 0x39E7,
  MSG_FILL = 7,
  MSG_PALETTE = 5,
  TEXT_CHARS = 256,
  VRAM_SUB_BG_PLTT = 31,
  SET_X = 0,
  SET_Y = 3,
  // archive 42
  OBJ_PLTT = 7,
  OBJ_CHARS = 19,
  OBJ_CELLS = 36,
  OBJ_ANIMS = 42,
  OBJ2_PLTT = 1,
  OBJ2_PLTT_AT = 224,
  OBJ2_CHARS = 46,
  OBJ2_CELLS = 34,
  OBJ2_ANIMS = 40,
  SUB_SCREEN_A = 30,
  SUB_SCREEN_B = 31,
  SUB_CHARS = 18,
  SUB_PLTT = 4,
  MSG_SCREEN = 24,
  LOWER_SCREEN_A = 28,
  LOWER_SCREEN_B = 29,
  LOWER_CHARS_A = 16,
  LOWER_CHARS_B = 17,
  // Offset at which the second lower-screen tile set is loaded, so that it does not start on top
  // of the first, which goes to offset 0 of the same layer. QMSIView_SetLowerScreen passes the
  // same constant with LOWER_SCREEN_B, so a change here reaches both places.
  LOWER_CHARS_B_AT = 96,
  // guidance texts
  GUIDE_EDIT_FREE = 0,
  GUIDE_EDIT = 1,
  GUIDE_GROUPS = 2,
  GUIDE_WORDS_GROUP = 3,
  GUIDE_INITIALS = 4,
  GUIDE_WORDS_SEARCH = 5,
};

// Layer 7 has no case of its own and comes out of the default, as would a number above 7. The one
// caller loops below BG_LAYER_COUNT.
QJL_BGSysHeader *BGSetup(u32 layer) {
  switch (layer) {
  case 0: return &sQMSIViewBG0Setup;
  case 1: return &sQMSIViewBG1Setup;
  case 2: return &sQMSIViewBG2Setup;
  case 3: return &sQMSIViewBG3Setup;
  case 4: return &sQMSIViewBG4Setup;
  case 5: return &sQMSIViewBG5Setup;
  case 6: return &sQMSIViewBG6Setup;
  default: return &sQMSIViewBG7Setup;
  }
}

// Reads through a pointer taken from the input work at creation, so a switch between keys and
// touch is seen at once without a command telling the view.
bool KeyMode(const QMSIView *v) { return *v->keyMode == QMSI_KEYS; }
// Asked afresh at each call and not stored in the view. A command that spans several frames
// therefore sees the mode of the current frame, and one that picks its start and its wait by mode
// needs the mode to hold still in between.
bool InitialMode(const QMSIView *v) { return QMSInput_GetCategoryMode(v->input) == QMSI_CATEGORY_INITIAL; }

// The free text is chosen only when there is no start sentence and the input mode is
// QMSI_MODE_SENTENCE. With a start sentence, or in another input mode, the result is GUIDE_EDIT.
u32 EditGuidance(const QMSIView *v) {
  return QMSInput_HasStartSentence(v->input) || QMSInput_GetInputMode(v->input) != QMSI_MODE_SENTENCE ? GUIDE_EDIT
                                                                                                      : GUIDE_EDIT_FREE;
}
u32 CategoryGuidance(const QMSIView *v) { return InitialMode(v) ? GUIDE_INITIALS : GUIDE_GROUPS; }

// Touches the bitmap alone. For the guidance window the result reaches the screen when
// QMSIView_MainTask flushes it.
void FillWindow(BmpWin *w, u8 colour) {
  QJL_Bitmap *b = BmpWin_GetBitmap(w);
  QJL_BitmapFillArea(b, 0, 0, QJL_BitmapGetWidth(b), QJL_BitmapGetHeight(b), colour);
}

// Marks a set as not loaded. The marker is -1 because 0 counts as a real handle in FreeObjRes and
// QMSIView_AddActor.
void NoObjRes(QMSIViewObjRes *r) { r->pltt = r->chars = r->cellAnim = -1; }

// Palette and characters are loaded for the given engine, while the cell animations take no engine
// argument. The caller still loads them once per set, so each set has its own handle to free.
void LoadObjRes(QMSIViewObjRes *r, QJL_ArcTool *arc, u32 pltt, u32 plttAt, u32 chars, u32 cells, u32 anims,
                u32 engine) {
  r->pltt = ClActSys_LoadPltt(arc, pltt, engine, plttAt, HEAP);
  r->chars = ClActSys_LoadChars(arc, chars, FALSE, engine, HEAP);
  r->cellAnim = ClActSys_LoadCellAnims(arc, cells, anims, HEAP);
}

// Negative handles are skipped and the set is marked empty afterwards, so partly loaded sets are
// handled and a second call does nothing.
void FreeObjRes(QMSIViewObjRes *r) {
  if (r->pltt >= 0) ClActSys_FreePltt((u32)r->pltt);
  if (r->chars >= 0) ClActSys_FreeChars((u32)r->chars);
  if (r->cellAnim >= 0) ClActSys_FreeCellAnims((u32)r->cellAnim);
  NoObjRes(r);
}

// Frees what the quit command frees, for a view deleted without it.
void ReleaseComponents(QMSIView *v) {
  // Each pointer is cleared as its object goes, which lets the quit command and then
  // QMSIView_Delete both come through here. The menu is not in this list: QMSIView_MainTask goes
  // on running it until the view is deleted.
  if (v->msgWin) BmpWin_Free(v->msgWin), v->msgWin = nullptr;
  if (v->edit) QMSIVEdit_Delete(v->edit), v->edit = nullptr;
  if (v->category) QMSIVCategory_Delete(v->category), v->category = nullptr;
  if (v->wordWindow) QMSIVWordWin_Delete(v->wordWindow), v->wordWindow = nullptr;
  if (v->font) QJL_FontFree(v->font), v->font = nullptr;
  // Pending prints are dropped before the queue itself is freed. The null left behind makes
  // QMSIView_MainTask stop after the actors and the menu.
  if (v->printQueue) {
    PrintQueue_Clear(v->printQueue);
    PrintQueue_Free(v->printQueue);
    v->printQueue = nullptr;
  }
}

// ---------------------------------------------------------------- the tasks

void QMSIView_MainTask(QJL_TCB *, void *work) {
  QMSIView *v = (QMSIView *)work;
  ClActSys_Draw();
  // The task is added in QMSIView_Create, before the init command has built anything, so the menu
  // and the queue may still be null here.
  if (v->menu) QMSIVMenu_Main(v->menu);
  if (!v->printQueue) return;
  PrintQueue_Main(v->printQueue);
  // The guidance text is printed over several frames. The window is flushed once, after the queue
  // has no more work on its bitmap, so neither the bare fill nor half a text is sent out. Clearing
  // msgPending keeps the flush from repeating each frame.
  if (v->msgPending && v->msgWin && !PrintQueue_IsBitmapPending(v->printQueue, BmpWin_GetBitmap(v->msgWin))) {
    BmpWin_FlushChar(v->msgWin);
    BmpWin_FlushMap(v->msgWin);
    QJL_BGSysQueueScrLoad(BmpWin_GetBGIndex(v->msgWin));
    v->msgPending = 0;
  }
}

// Runs in the vertical blank, when the display is not drawing from video memory. The main task
// prepares the frame and this one passes it on.
void QMSIView_VintrTask(QJL_TCB *, void *) {
  QJL_BGSysUpdate();
  ClActSys_VBlank();
}

// ---------------------------------------------------------------- screen set-up

void QMSIView_SetupBG(QMSIView *v) {
  QJL_BGSysSetDisplayLayout(0);
  QJL_BGSysSetVRAMBanks(&sQMSIViewVRAMConfig);
  QJL_BGSysSetLCDConfig(&sQMSIViewLCDConfig);
  for (u32 layer = 0; layer < BG_LAYER_COUNT; layer++) {
    // A layer that could not be created is passed over, since clearing or enabling it would act on
    // a layer that is not there.
    if (!QJL_BGSysCreateBG(layer, BGSetup(layer), BG_MODE_TEXT)) continue;
    QJL_BGSysClearScr(layer);
    QJL_BGSysSetBGEnabled(layer, TRUE);
  }
  // The font and the queue have to exist before the init command prints its first guidance text,
  // because QMSIView_PrintMessage returns without printing when there is no queue.
  v->font = QJL_FontCreate(FONT_ARC, 0, FONT_STREAMED, FALSE, HEAP);
  v->printQueue = PrintQueue_Create(PRINT_QUEUE_BYTES, HEAP);
}

void QMSIView_SetupObjGraphic(QMSIView *v, QJL_ArcTool *arc) {
  for (u32 e = QMSIV_ENGINE_MAIN; e <= QMSIV_ENGINE_SUB; e++) {
    // Two numberings meet here: e indexes the view's arrays, while the loader wants the
    // CLACT_VRAM_ value of the same engine.
    const u32 vram = e == QMSIV_ENGINE_MAIN ? CLACT_VRAM_MAIN : CLACT_VRAM_SUB;
    LoadObjRes(&v->objRes[e], arc, OBJ_PLTT, 0, OBJ_CHARS, OBJ_CELLS, OBJ_ANIMS, vram);
    // The second set's palette goes to offset 224, past the start of the first set's at offset 0,
    // so both sets can be in use on one engine.
    LoadObjRes(&v->objRes2[e], arc, OBJ2_PLTT, OBJ2_PLTT_AT, OBJ2_CHARS, OBJ2_CELLS, OBJ2_ANIMS, vram);
  }
}

// ---------------------------------------------------------------- commands

void Done(QMSIViewCmd *c) { QMSIView_DeleteCommand(c); }

void QMSIView_CmdInit(QJL_TCB *, void *work) {
  QMSIViewCmd *c = (QMSIViewCmd *)work;
  QMSIView *v = c->view;
  // Blending, windows and planes left over from the previous screen are switched off before video
  // memory is cleared, so nothing half loaded is shown while the set-up runs.
  G2_BlendNone();
  G2S_BlendNone();
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
  QJL_BGSysInitVRAM(0);
  QJL_BGSysSetEnabledBGsA(0);
  QJL_BGSysSetEnabledBGsB(0);
  GX_SetVisiblePlane(0);
  GXS_SetVisiblePlane(0);
  // A handle for this function's own loads, closed at the end. The view's arcHandle is a separate
  // one that stays open for the later loads of QMSIView_SetLowerScreen.
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(QMSIV_ARCHIVE, HEAP);
  // The layers must be created before the screens, characters and the window that are placed on
  // them below.
  QMSIView_SetupBG(v);
  QMSIView_SetupObjGraphic(v, arc);
  v->edit = QMSIVEdit_Create(v, v->input, v->wordData);
  v->category = QMSIVCategory_Create(v, v->input, v->wordData);
  v->wordWindow = QMSIVWordWin_Create(v, v->input, v->wordData);
  QMSIVEdit_SetupGraphicDatas(v->edit, arc);
  QMSIVCategory_SetupGraphicDatas(v->category, arc);
  QMSIVWordWin_SetupGraphicDatas(v->wordWindow);
  // Layers 5 and 6 load the same characters and differ only in their screen.
  QJL_G2DIOLoadVSCRSync(arc, SUB_SCREEN_A, 5, 0, 0, 0, FALSE, HEAP);
  QJL_BGSysLoadArcVCGRStatic(arc, SUB_CHARS, 5, 0, 0, FALSE, HEAP);
  QJL_G2DIOLoadVSCRSync(arc, SUB_SCREEN_B, 6, 0, 0, 0, FALSE, HEAP);
  QJL_BGSysLoadArcVCGRStatic(arc, SUB_CHARS, 6, 0, 0, FALSE, HEAP);
  // SetupBG enabled this layer along with the others, so it is hidden again once its data is in
  // place.
  QJL_BGSysSetBGEnabled(6, FALSE);
  QJL_G2DIOLoadArcVCLR(arc, SUB_PLTT, G2DIO_PLTT_SUB_BG, 128, 160, 32, HEAP);
  // The two colours are kept in the view because the transfer is only registered here and reads
  // its source later, when a local variable would be gone.
  v->fixedColors[0] = 0x294B;
  v->fixedColors[1] = 0x5694;
  // Offsets are in bytes, two to a colour. The palette loaded just above covers bytes 160 to 191,
  // which is palette 5 at 32 bytes each, so 188 and 190 are its entries 14 and 15: (188 - 160) / 2
  // = 14. Registering after the load makes these two colours replace the loaded ones.
  QVS_GfdRegisterNewVramTransferTask(VRAM_SUB_BG_PLTT, 188, &v->fixedColors[0], 2);
  QVS_GfdRegisterNewVramTransferTask(VRAM_SUB_BG_PLTT, 190, &v->fixedColors[1], 2);
  QJL_BGSysLoadArcVCGRStatic(arc, SUB_CHARS, MSG_LAYER, 0, 0, FALSE, HEAP);
  QJL_G2DIOLoadVSCRSync(arc, MSG_SCREEN, MSG_LAYER, 0, 0, 0, FALSE, HEAP);
  // Gives the whole 32 by 32 map the palette that the guidance window uses, so the frame and the
  // text share palette 5.
  QJL_BGSysSetScrPaletteNo(MSG_LAYER, 0, 0, 32, 32, MSG_PALETTE);
  v->msgWin = BmpWin_CreateDynamic(MSG_LAYER, 3, 5, 26, 7, MSG_PALETTE, FALSE);
  if (v->msgWin) FillWindow(v->msgWin, MSG_FILL);
  // Must come before the print call, which sets the flag again for the first guidance text.
  v->msgPending = 0;
  QMSIView_PrintMessage(c, EditGuidance(v));
  QMSIView_SetLowerScreen(v, 0);
  // From the moment this pointer is set, QMSIView_MainTask runs the menu each frame.
  v->menu = QMSIVMenu_Create(v, v->input, v->wordData);
  QMSIVMenu_SetupEditButtons(v->menu);
  QJL_BGSysSetBGEnabledA(PLANE_BG0, TRUE);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
  // The displays go on here, but QMSIView_Create has set the master brightness of both to -16,
  // which is black. The picture appears with the fade-in command.
  GX_DispOn();
  GXS_DispOn();
  QJL_BGSysLoadArcVCGRStatic(arc, LOWER_CHARS_A, LOWER_LAYER, 0, 0, FALSE, HEAP);
  QJL_BGSysLoadArcVCGRStatic(arc, LOWER_CHARS_B, LOWER_LAYER, LOWER_CHARS_B_AT, 0, FALSE, HEAP);
  // Closed after the last load that uses it. All of the set-up happens in this one call, so the
  // command never returns for a second frame.
  QJL_ArcToolFree(arc);
  Done(c);
}

void QMSIView_CmdQuit(QJL_TCB *, void *work) {
  QMSIViewCmd *c = (QMSIViewCmd *)work;
  // The wipe starts in the first frame and the release waits until it has finished, so the layers
  // do not vanish while they can still be seen.
  if (c->seq == 0) {
    QJL_WipeSet(0, 0, 0, 0, 5, 1, HEAP);
    c->seq = 1;
    return;
  }
  if (!QJL_WipeIsFinished()) return;
  // Actor resources, the menu and the tasks stay alive after this command and are freed by
  // QMSIView_Delete.
  ReleaseComponents(c->view);
  for (u32 layer = 0; layer < MSG_LAYER; layer++) QJL_BGSysReleaseBG(layer);
  QJL_BGSysSetDisplayLayout(1);
  Done(c);
}

void QMSIView_CmdFadeIn(QJL_TCB *, void *work) {
  QMSIViewCmd *c = (QMSIViewCmd *)work;
  switch (c->seq) {
  case 0:
    QJL_WipeSet(0, 1, 1, 0, 5, 1, HEAP);
    c->seq = 1;
    break;
  case 1:
    // Deletion comes one frame after the wipe is reported finished, because this step only
    // advances seq and the default step does the rest.
    if (QJL_WipeIsFinished()) c->seq = 2;
    break;
  default: Done(c); break;
  }
}

void QMSIView_CmdUpdateEditArea(QJL_TCB *, void *work) {
  QMSIViewCmd *c = (QMSIViewCmd *)work;
  QMSIView *v = c->view;
  // Marks the edit area as the place of the key cursor again. QMSIView_ChangeKTEditArea and the
  // edit cursor command read this flag later.
  v->onButtons = 0;
  QMSIVEdit_UpdateEditArea(v->edit);
  QMSIVEdit_MoveCursor(v->edit, QMSInput_GetEditAreaCursorPos(c->input));
  QMSIVMenu_UpdateSentenceType(v->menu);
  QMSIVMenu_UpdateEditButtons(v->menu);
  Done(c);
}

void QMSIView_CmdChangeKTEditArea(QJL_TCB *, void *work) {
  QMSIViewCmd *c = (QMSIViewCmd *)work;
  // The work lies in a public function, so the same change can also be made directly, without a
  // command slot and without waiting for the next frame.
  QMSIView_ChangeKTEditArea(c->view, c->input, c->wordData);
  Done(c);
}

void QMSIView_CmdChangeKTCategory(QJL_TCB *, void *work) {
  QMSIViewCmd *c = (QMSIViewCmd *)work;
  QMSIView_ChangeKTCategory(c->view, c->input, c->wordData);
  Done(c);
}

void QMSIView_CmdChangeKTWordWin(QJL_TCB *, void *work) {
  QMSIViewCmd *c = (QMSIViewCmd *)work;
  QMSIView_ChangeKTWordWin(c->view, c->input, c->wordData);
  Done(c);
}

// The key cursor leaves the edit area for the command buttons.
void ToButtons(QMSIViewCmd *c, BOOL showMenuCursor) {
  QMSIView *v = c->view;
  // Set before the cursors change, and kept until a command puts the focus back in the edit area.
  // While it is 1, a switch to keys shows the button cursor and hides the edit cursor.
  v->onButtons = 1;
  QMSIVEdit_VisibleCursor(v->edit, FALSE);
  QMSIVEdit_StopArrow(v->edit);
  QMSIVMenu_SetCursor(v->menu, QMSInput_GetButtonCursorPos(c->input), showMenuCursor);
  Done(c);
}

void QMSIView_CmdEditAreaToButton(QJL_TCB *, void *work) { ToButtons((QMSIViewCmd *)work, TRUE); }
// Takes the same path as the command above with the menu cursor hidden. onButtons becomes 1 here
// too; the command that returns the focus to the edit area is QMSIView_CmdButtonToEditAreaSelect.
void QMSIView_CmdButtonToEditArea(QJL_TCB *, void *work) { ToButtons((QMSIViewCmd *)work, FALSE); }

void QMSIView_CmdButtonToEditAreaSelect(QJL_TCB *, void *work) {
  QMSIViewCmd *c = (QMSIViewCmd *)work;
  QMSIView *v = c->view;
  v->onButtons = 0;
  // The button cursor is hidden before the edit cursor is moved and shown, so that two key cursors
  // are not left on screen together.
  QMSIVMenu_SetCursor(v->menu, QMSInput_GetButtonCursorPos(c->input), FALSE);
  QMSIVEdit_ActiveArrow(v->edit);
  QMSIVEdit_MoveCursor(v->edit, QMSInput_GetEditAreaCursorPos(c->input));
  QMSIVEdit_VisibleCursor(v->edit, TRUE);
  Done(c);
}

void QMSIView_CmdEditAreaToCategory(QJL_TCB *, void *work) {
  QMSIViewCmd *c = (QMSIViewCmd *)work;
  QMSIView *v = c->view;
  switch (c->seq) {
  case 0:
    // The cursor is put on the chosen place and shown for one frame before the panel begins to
    // move.
    QMSIVEdit_MoveCursor(v->edit, QMSInput_GetEditAreaCursorPos(c->input));
    QMSIVEdit_VisibleCursor(v->edit, TRUE);
    c->seq = 1;
    break;
  case 1:
    // The search is reset before the search input is printed below, so the panel does not open
    // with the text of an earlier search.
    QMSInput_ResetSearch(c->input);
    QMSIVMenu_SetupCategoryButtons(v->menu);
    QMSIVEdit_StopCursor(v->edit);
    QMSIVEdit_StopArrow(v->edit);
    QMSIVCategory_StartEnableBG(v->category);
    QMSIVEdit_ScrollSet(v->edit, 0);
    if (InitialMode(v)) QMSIVCategory_PrintSearchInput(v->category);
    QMSIView_PrintMessage(c, CategoryGuidance(v));
    c->seq = 2;
    break;
  default: {
    // Both waits are called into variables before the test. Written directly into the condition,
    // the second would be skipped in frames where the first is still busy. The one that finishes
    // first is asked again until the other is done. The commands below follow the same pattern.
    const BOOL bright = QMSIVCategory_WaitEnableBG(v->category);
    const BOOL slid = QMSIVEdit_ScrollWait(v->edit);
    if (!bright || !slid) break;
    QMSIVCategory_MoveCursor(v->category, QMSInput_GetCategoryCursorPos(c->input));
    QMSIVCategory_VisibleCursor(v->category, TRUE);
    Done(c);
    break;
  }
  }
}

void QMSIView_CmdCategoryToEditArea(QJL_TCB *, void *work) {
  QMSIViewCmd *c = (QMSIViewCmd *)work;
  QMSIView *v = c->view;
  switch (c->seq) {
  case 0:
    // Initial mode flashes button 0 and closes the result list, while group mode plays the return
    // button. Step 1 picks its waits by the same test, so the mode must not change between the two
    // steps.
    if (InitialMode(v)) {
      QMSIVMenu_StartButton(v->menu, 0);
      QMSIVCategory_StartResultList(v->category, FALSE);
    } else {
      QMSIVMenu_StartReturn(v->menu);
    }
    c->seq = 1;
    break;
  case 1:
    if (InitialMode(v)) {
      const BOOL button = QMSIVMenu_WaitButton(v->menu, 0);
      const BOOL list = QMSIVCategory_WaitResultList(v->category, FALSE);
      if (button && list) c->seq = 2;
    } else if (QMSIVMenu_WaitReturn(v->menu)) {
      c->seq = 2;
    }
    break;
  case 2:
    // The closing animations are over by now, so the button set can be exchanged and the panel
    // dimmed while the edit area slides back.
    QMSIVMenu_SetupEditButtons(v->menu);
    QMSIVCategory_VisibleCursor(v->category, FALSE);
    QMSIVCategory_StartDisableBG(v->category);
    QMSIVEdit_ScrollSet(v->edit, 1);
    QMSIView_PrintMessage(c, EditGuidance(v));
    c->seq = 3;
    break;
  default: {
    const BOOL dim = QMSIVCategory_WaitDisableBG(v->category);
    const BOOL slid = QMSIVEdit_ScrollWait(v->edit);
    if (!dim || !slid) break;
    // The arrow and cursor start again only when both animations have ended, and onButtons is
    // cleared last, with the focus back in the edit area.
    QMSIVEdit_ActiveArrow(v->edit);
    QMSIVEdit_ActiveCursor(v->edit);
    v->onButtons = 0;
    Done(c);
    break;
  }
  }
}

void QMSIView_CmdCategoryToWordWin(QJL_TCB *, void *work) {
  QMSIViewCmd *c = (QMSIViewCmd *)work;
  QMSIView *v = c->view;
  switch (c->seq) {
  case 0: c->seq = 1; break;
  case 1:
    // The decision animation is not started here. QMSIView_CmdMoveCategory is the command that
    // starts it, and this step holds until it has run out.
    if (!QMSIVCategory_WaitCursorDecide(v->category)) break;
    QMSIVCategory_VisibleCursor(v->category, FALSE);
    QMSIVMenu_StartButton(v->menu, 3);
    c->seq = 2;
    break;
  case 2:
    if (!QMSIVMenu_WaitButton(v->menu, 3)) break;
    QMSIVCategory_StartFadeOut(v->category);
    // The result list is told to close in group mode as well, so step 3 can wait for it without
    // asking for the mode.
    QMSIVCategory_StartResultList(v->category, FALSE);
    c->seq = 3;
    break;
  case 3: {
    const BOOL faded = QMSIVCategory_WaitFadeOut(v->category);
    const BOOL list = QMSIVCategory_WaitResultList(v->category, FALSE);
    if (!faded || !list) break;
    // The words are set up before the window starts to fade in, and only after the category panel
    // and the list have gone.
    QMSIVMenu_SetupWordWinButtons(v->menu);
    QMSIVWordWin_SetupWords(v->wordWindow);
    QMSIVWordWin_StartFadeIn(v->wordWindow);
    QMSIView_PrintMessage(c, InitialMode(v) ? GUIDE_WORDS_SEARCH : GUIDE_WORDS_GROUP);
    c->seq = 4;
    break;
  }
  default: {
    if (!QMSIVWordWin_WaitFadeIn(v->wordWindow)) break;
    // Cursor and scroll bar get their positions from the input while the cursor is still hidden,
    // so it does not flash at its old place.
    QMSIVWordWin_MoveCursor(v->wordWindow, (s32)QMSInput_GetWordWinCursorPos(c->input));
    u32 top, scrollMax;
    QMSInput_GetWordWinScroll(c->input, &top, &scrollMax);
    QMSIVWordWin_SetScrollBar(v->wordWindow, top, scrollMax);
    QMSIVWordWin_VisibleCursor(v->wordWindow, TRUE);
    Done(c);
    break;
  }
  }
}

// Called when the list is started and again in each frame that waits for it. The mode and the
// result count must hold still in between, or the wait would ask for the opposite of what was
// started.
BOOL ShowsResults(const QMSIViewCmd *c) {
  return InitialMode(c->view) && QMSInput_GetSearchResultCount(c->input) > 0;
}

void QMSIView_CmdWordWinToCategory(QJL_TCB *, void *work) {
  QMSIViewCmd *c = (QMSIViewCmd *)work;
  QMSIView *v = c->view;
  switch (c->seq) {
  case 0:
    QMSIVMenu_StartReturn(v->menu);
    c->seq = 1;
    break;
  case 1:
    if (QMSIVMenu_WaitReturn(v->menu)) c->seq = 2;
    break;
  case 2:
    // Has a step to itself, so the new buttons are set up one frame before the word window begins
    // to fade.
    QMSIVMenu_SetupCategoryButtons(v->menu);
    c->seq = 3;
    break;
  case 3:
    QMSIVWordWin_VisibleCursor(v->wordWindow, FALSE);
    QMSIVWordWin_StartFadeOut(v->wordWindow);
    c->seq = 4;
    break;
  case 4:
    if (!QMSIVWordWin_WaitFadeOut(v->wordWindow)) break;
    // The panel is changed to its category mode while the word window is gone and the panel has
    // not yet faded in, so the change is not seen.
    QMSIVCategory_ChangeModeBG(v->category);
    c->seq = 5;
    break;
  case 5:
    QMSIView_SetLowerScreen(v, 0);
    QMSIVCategory_StartFadeIn(v->category);
    // The list opens only in initial mode with at least one result. With 0 results, or in group
    // mode, it is asked to be closed, and the wait below gets the same answer.
    QMSIVCategory_StartResultList(v->category, ShowsResults(c));
    QMSIView_PrintMessage(c, CategoryGuidance(v));
    c->seq = 6;
    break;
  default: {
    const BOOL faded = QMSIVCategory_WaitFadeIn(v->category);
    const BOOL list = QMSIVCategory_WaitResultList(v->category, ShowsResults(c));
    if (!faded || !list) break;
    QMSIVCategory_MoveCursor(v->category, QMSInput_GetCategoryCursorPos(c->input));
    QMSIVCategory_VisibleCursor(v->category, TRUE);
    Done(c);
    break;
  }
  }
}

// The edit area comes back after the word window: the panel fades in and dims.
void WordWinBack(QMSIViewCmd *c, BOOL slide, BOOL showEditCursor) {
  QMSIView *v = c->view;
  // With slide TRUE the steps wait for the word cursor's decision, scroll the edit area back and
  // print the edit guidance. With slide FALSE all three are left out, and the window change is the
  // same otherwise.
  switch (c->seq) {
  case 0: c->seq = 1; break;
  case 1:
    if (slide && !QMSIVWordWin_WaitCursorDecide(v->wordWindow)) break;
    QMSIVMenu_SetupEditButtons(v->menu);
    QMSIVWordWin_VisibleCursor(v->wordWindow, FALSE);
    QMSIVWordWin_StartFadeOut(v->wordWindow);
    if (slide) QMSIVEdit_ScrollSet(v->edit, 1);
    c->seq = 2;
    break;
  case 2: {
    const BOOL faded = QMSIVWordWin_WaitFadeOut(v->wordWindow);
    // Without a slide no scroll was started, so the scroll is counted as finished and not asked
    // about.
    const BOOL slid = !slide || QMSIVEdit_ScrollWait(v->edit);
    if (!faded || !slid) break;
    // The panel is set to its disabled state while nothing of it is visible, then faded in, and
    // dimmed by the next steps.
    QMSIVCategory_SetDisableBG(v->category);
    QMSIView_SetLowerScreen(v, 0);
    QMSIVCategory_StartFadeIn(v->category);
    if (slide) QMSIView_PrintMessage(c, EditGuidance(v));
    c->seq = 3;
    break;
  }
  case 3:
    if (!QMSIVCategory_WaitFadeIn(v->category)) break;
    QMSIVCategory_StartBrightDown(v->category);
    c->seq = 4;
    break;
  default:
    if (!QMSIVCategory_WaitBrightDown(v->category)) break;
    // The edit area is redrawn at the very end, so the chosen word shows up after the panel has
    // come to rest.
    QMSIVEdit_UpdateEditArea(v->edit);
    // onButtons is cleared only on the way to the edit area. On the way to the buttons it keeps
    // its value, and the edit cursor is hidden.
    if (showEditCursor) {
      QMSIVEdit_VisibleCursor(v->edit, TRUE);
      QMSIVEdit_ActiveArrow(v->edit);
      QMSIVEdit_ActiveCursor(v->edit);
      v->onButtons = 0;
    } else {
      QMSIVEdit_VisibleCursor(v->edit, FALSE);
    }
    Done(c);
    break;
  }
}

void QMSIView_CmdWordWinToEditArea(QJL_TCB *, void *work) { WordWinBack((QMSIViewCmd *)work, TRUE, TRUE); }

void QMSIView_CmdWordWinToButton(QJL_TCB *, void *work) {
  // Moving seq to 1 before the call lets the shared steps begin with step 1 in the same frame.
  // Later frames find seq above 0 and pass straight through.
  QMSIViewCmd *c = (QMSIViewCmd *)work;
  if (c->seq == 0) c->seq = 1;  // no decision to wait for
  WordWinBack(c, FALSE, FALSE);
}

void QMSIView_CmdMoveEditAreaCursor(QJL_TCB *, void *work) {
  QMSIViewCmd *c = (QMSIViewCmd *)work;
  QMSIVEdit_MoveCursor(c->view->edit, QMSInput_GetEditAreaCursorPos(c->input));
  Done(c);
}

void QMSIView_CmdMoveButtonCursor(QJL_TCB *, void *work) {
  QMSIViewCmd *c = (QMSIViewCmd *)work;
  QMSIVMenu_SetCursor(c->view->menu, QMSInput_GetButtonCursorPos(c->input), TRUE);
  Done(c);
}

void QMSIView_CmdMoveCategoryCursor(QJL_TCB *, void *work) {
  QMSIViewCmd *c = (QMSIViewCmd *)work;
  QMSIVCategory_MoveCursor(c->view->category, QMSInput_GetCategoryCursorPos(c->input));
  Done(c);
}

void QMSIView_CmdMoveWordWinCursor(QJL_TCB *, void *work) {
  QMSIViewCmd *c = (QMSIViewCmd *)work;
  QMSIVWordWin_MoveCursor(c->view->wordWindow, (s32)QMSInput_GetWordWinCursorPos(c->input));
  Done(c);
}

void QMSIView_CmdScrollWordWin(QJL_TCB *, void *work) {
  QMSIViewCmd *c = (QMSIViewCmd *)work;
  if (c->seq == 0) {
    // The scroll vector is read once at the start, so a later change in the input does not turn a
    // scroll that is under way.
    QMSIVWordWin_StartScroll(c->view->wordWindow, QMSInput_GetWordWinScrollVector(c->input));
    c->seq = 1;
  } else if (QMSIVWordWin_WaitScroll(c->view->wordWindow)) {
    Done(c);
  }
}

void QMSIView_CmdPushButton(QJL_TCB *, void *work) {
  QMSIViewCmd *c = (QMSIViewCmd *)work;
  // The command ends without waiting for the flash. The controller can follow it through
  // QMSIView_GetMenuButton.
  QMSIVMenu_FlashButton(c->view->menu, QMSInput_GetButtonCursorPos(c->input), TRUE);
  Done(c);
}

// Fills table places whose numbers have nothing to do. It still has to delete itself, or its slot
// would stay taken and the wait functions would keep answering FALSE.
void QMSIView_CmdNop(QJL_TCB *, void *work) { Done((QMSIViewCmd *)work); }

void QMSIView_CmdUpdateEditAreaCursor(QJL_TCB *, void *work) {
  QMSIViewCmd *c = (QMSIViewCmd *)work;
  // While the key cursor is on the buttons the edit cursor is left as it is.
  if (c->view->onButtons != 1) QMSIVEdit_ActiveCursor(c->view->edit);
  Done(c);
}

// The panel's screen and place for the category mode now set.
void ChangeCategoryMode(QMSIView *v) {
  // The input already holds the new mode when this runs. The buttons come first, then the panel's
  // screen, then its place, and the search text last, as only initial mode has one.
  QMSIVMenu_SetupCategoryButtons(v->menu);
  QMSIVCategory_ChangeModeScreen(v->category);
  QMSIVCategory_ChangeModeBG(v->category);
  if (InitialMode(v)) QMSIVCategory_PrintSearchInput(v->category);
}

void QMSIView_CmdChangeCategoryModeDisable(QJL_TCB *, void *work) {
  QMSIViewCmd *c = (QMSIViewCmd *)work;
  // There is no return after the start, so the wait is already asked in the first frame and the
  // command can end there if nothing has to move.
  if (c->seq == 0) {
    ChangeCategoryMode(c->view);
    c->seq = 1;
  }
  if (QMSIVCategory_WaitModeChange(c->view->category)) Done(c);
}

void QMSIView_CmdChangeCategoryModeEnable(QJL_TCB *, void *work) {
  QMSIViewCmd *c = (QMSIViewCmd *)work;
  QMSIView *v = c->view;
  switch (c->seq) {
  case 0:
    QMSIVMenu_StartButton(v->menu, 1);
    QMSIVCategory_StartResultList(v->category, FALSE);
    c->seq = 1;
    break;
  case 1: {
    const BOOL button = QMSIVMenu_WaitButton(v->menu, 1);
    const BOOL list = QMSIVCategory_WaitResultList(v->category, FALSE);
    if (!button || !list) break;
    QMSIVMenu_EndButton(v->menu, 1);
    // The search is cleared after the list has closed and before the new mode is drawn, so old
    // search text is not printed into the new panel.
    QMSInput_ResetSearch(c->input);
    // Hidden while the panel changes and shown again in the last step, once the mode change is
    // reported finished.
    QMSIVCategory_VisibleCursor(v->category, FALSE);
    ChangeCategoryMode(v);
    QMSIView_PrintMessage(c, CategoryGuidance(v));
    c->seq = 2;
    break;
  }
  case 2:
    if (QMSIVCategory_WaitModeChange(v->category)) c->seq = 3;
    break;
  default:
    QMSIVCategory_VisibleCursor(v->category, TRUE);
    QMSIVCategory_MoveCursor(v->category, QMSInput_GetCategoryCursorPos(c->input));
    Done(c);
    break;
  }
}

void QMSIView_CmdChangeCategoryMode(QJL_TCB *, void *work) {
  QMSIViewCmd *c = (QMSIViewCmd *)work;
  QMSIView *v = c->view;
  // Worked out anew each frame and used for both the start and the wait, so the result count must
  // not change while this command runs. 0 results closes the list, 1 or more opens it.
  const BOOL show = QMSInput_GetSearchResultCount(c->input) > 0;
  switch (c->seq) {
  case 0:
    QMSIVMenu_UpdateSearchButtons(v->menu);
    QMSIVCategory_PrintSearchInput(v->category);
    QMSIVCategory_StartResultList(v->category, show);
    c->seq = 1;
    break;
  case 1:
    if (QMSIVCategory_WaitResultList(v->category, show)) c->seq = 2;
    break;
  default: Done(c); break;
  }
}

void QMSIView_CmdSetWordWinArrows(QJL_TCB *, void *work) {
  QMSIViewCmd *c = (QMSIViewCmd *)work;
  u32 top, scrollMax;
  QMSInput_GetWordWinScroll(c->input, &top, &scrollMax);
  // The getter fills both values, but only the top line is needed to redraw the words.
  QMSIVWordWin_RedrawWords(c->view->wordWindow, top);
  Done(c);
}

void QMSIView_CmdShowMenu(QJL_TCB *, void *work) {
  QMSIViewCmd *c = (QMSIViewCmd *)work;
  QMSIView *v = c->view;
  if (c->seq == 0) {
    QMSIVMenu_StartButton(v->menu, 2);
    c->seq = 1;
    return;
  }
  if (!QMSIVMenu_WaitButton(v->menu, 2)) return;
  // Button 1 gets a visible cursor only with keys in use and both the current and the saved
  // category position on QMSI_CURSOR_DELETE. In other cases the cursor goes to button 0 and is
  // hidden. For example, touch input ends on button 0 even with both positions on delete.
  if (KeyMode(v) && QMSInput_GetCategoryCursorPos(c->input) == QMSI_CURSOR_DELETE &&
      QMSInput_GetCategoryPosSaved(c->input) == QMSI_CURSOR_DELETE)
    QMSIVMenu_SetCursor(v->menu, 1, TRUE);
  else
    QMSIVMenu_SetCursor(v->menu, 0, FALSE);
  Done(c);
}

void QMSIView_CmdMoveCategory(QJL_TCB *, void *work) {
  QMSIViewCmd *c = (QMSIViewCmd *)work;
  if (c->seq == 0) {
    // The position is read once, at the start. The cursor animation then runs on the panel by
    // itself while later frames only wait.
    QMSIVCategory_StartCursorDecide(c->view->category, QMSInput_GetCategoryCursorPos(c->input));
    c->seq = 1;
  } else if (QMSIVCategory_WaitCursorDecide(c->view->category)) {
    Done(c);
  }
}

void QMSIView_CmdMoveWordWin(QJL_TCB *, void *work) {
  QMSIViewCmd *c = (QMSIViewCmd *)work;
  if (c->seq == 0) {
    QMSIVWordWin_StartCursorDecide(c->view->wordWindow, (s32)QMSInput_GetWordWinCursorPos(c->input));
    c->seq = 1;
  } else if (QMSIVWordWin_WaitCursorDecide(c->view->wordWindow)) {
    Done(c);
  }
}

}  // namespace

// The place in this list is the command number that QMSIView_SetCommand receives, so entries must
// not be moved or removed. Numbers 22 and 26 to 29 do nothing and hold their places with
// QMSIView_CmdNop.
QZ_MACHDATA static QJL_TCBFunc sQMSIViewCmdTable[QMSIV_COMMANDS] = {
    QMSIView_CmdInit,
    QMSIView_CmdQuit,
    QMSIView_CmdFadeIn,
    QMSIView_CmdUpdateEditArea,
    QMSIView_CmdChangeKTEditArea,
    QMSIView_CmdChangeKTCategory,
    QMSIView_CmdChangeKTWordWin,
    QMSIView_CmdEditAreaToButton,
    QMSIView_CmdButtonToEditArea,
    QMSIView_CmdButtonToEditAreaSelect,
    QMSIView_CmdEditAreaToCategory,
    QMSIView_CmdCategoryToEditArea,
    QMSIView_CmdCategoryToWordWin,
    QMSIView_CmdWordWinToCategory,
    QMSIView_CmdWordWinToEditArea,
    QMSIView_CmdWordWinToButton,
    QMSIView_CmdMoveEditAreaCursor,
    QMSIView_CmdMoveButtonCursor,
    QMSIView_CmdMoveCategoryCursor,
    QMSIView_CmdMoveWordWinCursor,
    QMSIView_CmdScrollWordWin,
    QMSIView_CmdPushButton,
    QMSIView_CmdNop,
    QMSIView_CmdUpdateEditAreaCursor,
    QMSIView_CmdChangeCategoryModeDisable,
    QMSIView_CmdChangeCategoryModeEnable,
    QMSIView_CmdNop,
    QMSIView_CmdNop,
    QMSIView_CmdNop,
    QMSIView_CmdNop,
    QMSIView_CmdChangeCategoryMode,
    QMSIView_CmdSetWordWinArrows,
    QMSIView_CmdShowMenu,
    QMSIView_CmdMoveCategory,
    QMSIView_CmdMoveWordWin,
};

// ---------------------------------------------------------------- life cycle

QMSIView *QMSIView_Create(QMSInputWork *input, QMSIData *wordData) {
  QMSIView *v = (QMSIView *)QJL_HeapAlloc(HEAP, sizeof(QMSIView), FALSE);
  // Null pointers mean "not built yet" to the main task, the getters and the release code, so the
  // work must start as zeros.
  std::memset(v, 0, sizeof *v);
  v->input = input;
  v->wordData = wordData;
  v->keyMode = QMSInput_GetKeyModePtr(input);
  // Needed on top of the zero fill, since a handle of 0 would count as loaded and be freed if the
  // view were deleted before the init command ran.
  for (u32 e = 0; e < 2; e++) NoObjRes(&v->objRes[e]), NoObjRes(&v->objRes2[e]);
  ClActSys_Create(&gClActSysSetupSplitScreens, &sQMSIViewVRAMConfig, HEAP);
  v->actUnit = ClActUnit_Create(ACTORS, 0, HEAP);
  ClActUnit_UseSystemRenderer(v->actUnit);
  QJL_BGSysCreate(HEAP);
  BmpWin_InitAllocator(HEAP);
  // Both screens are black from here on, which covers the set-up until the fade-in.
  GX_SetMasterBrightness(-16);
  GXS_SetMasterBrightness(-16);
  // The tasks start before the init command is issued, so what they do has to cope with parts that
  // do not exist yet.
  v->mainTask = QJL_TCBMgrAddTask(QMSInput_GetTCBManager(input), QMSIView_MainTask, v, MAIN_TASK_PRIORITY);
  v->vblankTask = QJL_VBlankTCBAdd(QMSIView_VintrTask, v, VINTR_PRIORITY);
  v->arcHandle = QJL_ArcSysCreateFileHandle(QMSIV_ARCHIVE, HEAP);
  return v;
}

void QMSIView_Delete(QMSIView *v) {
  if (!v) return;
  if (v->arcHandle) QJL_ArcToolFree(v->arcHandle);
  for (QJL_TCB *&t : v->cmdTask) {
    if (!t) continue;
    // Commands still running are dropped in mid-step. Their work is fetched from the task first,
    // because the task is gone after the removal and the block would have no other owner.
    void *cmd = QJL_TCBGetData(t);
    QJL_TCBRemove(t);
    QJL_HeapFree(cmd);
    t = nullptr;
  }
  // Both tasks go before the components, so neither can run on memory that has been freed.
  if (v->mainTask) QJL_TCBRemove(v->mainTask);
  if (v->vblankTask) QJL_TCBRemove(v->vblankTask);
  // Does nothing when the quit command has already run, as that left the pointers null.
  ReleaseComponents(v);
  if (v->menu) QMSIVMenu_Delete(v->menu);
  // Taken down from users to providers: the actor unit first, then the resources its actors were
  // made from, then the actor system.
  if (v->actUnit) ClActUnit_Delete(v->actUnit);
  for (u32 e = 0; e < 2; e++) FreeObjRes(&v->objRes[e]), FreeObjRes(&v->objRes2[e]);
  ClActSys_Delete();
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
  QJL_HeapFree(v);
}

// ---------------------------------------------------------------- commands

void QMSIView_SetCommand(QMSIView *v, u32 command) {
  // An unknown number is ignored. Neither this case nor a full set of slots is reported to the
  // caller, and a wait for such a command answers TRUE at once.
  if (command >= QMSIV_COMMANDS) return;
  u32 slot = 0;
  while (slot < QMSIV_CMD_SLOTS && v->cmdTask[slot]) slot++;
  if (slot == QMSIV_CMD_SLOTS) return;  // four running: dropped
  QMSIViewCmd *c = (QMSIViewCmd *)QJL_HeapAlloc(HEAP, sizeof(QMSIViewCmd), FALSE);
  c->view = v;
  c->input = v->input;
  c->wordData = v->wordData;
  c->command = (s32)command;
  c->slot = (s32)slot;
  // Step machines begin at 0. The fields are filled one by one because this block, unlike the
  // view, is not zeroed here; a new field needs its own line.
  c->seq = 0;
  v->cmdTask[slot] = QJL_TCBMgrAddTask(QMSInput_GetTCBManager(v->input), sQMSIViewCmdTable[command], c, CMD_PRIORITY);
  // Without a task nobody would free the work, so it is freed here. The slot holds null and stays
  // usable.
  if (!v->cmdTask[slot]) QJL_HeapFree(c);
}

// TRUE means that all slots are empty. A command empties its slot in the frame of its last step.
BOOL QMSIView_WaitCommandAll(QMSIView *v) {
  for (QJL_TCB *t : v->cmdTask)
    if (t) return FALSE;
  return TRUE;
}

// Compares the number stored in each running command's work. TRUE is also the answer for a command
// that was never issued, and the same number running twice counts as busy until both are done.
BOOL QMSIView_WaitCommand(QMSIView *v, u32 command) {
  for (QJL_TCB *t : v->cmdTask)
    if (t && ((QMSIViewCmd *)QJL_TCBGetData(t))->command == (s32)command) return FALSE;
  return TRUE;
}

void QMSIView_DeleteCommand(QMSIViewCmd *c) {
  QMSIView *v = c->view;
  // The task and the slot are dealt with first, because the slot number lives in the block freed
  // last. A command is invalid once this returns, so its step function must not touch it after
  // Done.
  QJL_TCBRemove(v->cmdTask[c->slot]);
  v->cmdTask[c->slot] = nullptr;
  QJL_HeapFree(c);
}

// ---------------------------------------------------------------- key/touch mode changes

void QMSIView_ChangeKTEditArea(QMSIView *v, QMSInputWork *input, QMSIData *) {
  const u32 button = QMSInput_GetButtonCursorPos(input);
  if (KeyMode(v)) {
    // With keys exactly one cursor is shown. If onButtons is 1 the edit cursor is hidden and the
    // button cursor shown, otherwise the reverse. With touch both are hidden.
    QMSIVEdit_VisibleCursor(v->edit, v->onButtons != 1);
    QMSIVMenu_SetCursor(v->menu, button, v->onButtons == 1);
  } else {
    QMSIVEdit_VisibleCursor(v->edit, FALSE);
    QMSIVMenu_SetCursor(v->menu, button, FALSE);
  }
}

void QMSIView_ChangeKTCategory(QMSIView *v, QMSInputWork *input, QMSIData *) {
  // The panel's cursor is asked to be visible in both modes, unlike the edit area's. Keys then
  // bring it to the current position, and touch in initial mode hides the button cursor.
  QMSIVCategory_VisibleCursor(v->category, TRUE);
  if (!KeyMode(v)) {
    if (InitialMode(v)) QMSIVMenu_SetCursor(v->menu, 0, FALSE);
  } else {
    QMSIVCategory_MoveCursor(v->category, QMSInput_GetCategoryCursorPos(input));
  }
}

void QMSIView_ChangeKTWordWin(QMSIView *v, QMSInputWork *, QMSIData *) {
  QMSIVWordWin_VisibleCursor(v->wordWindow, TRUE);
}

// ---------------------------------------------------------------- getters

u32 QMSIView_GetSentenceEditPosMax(QMSIView *v) { return v->edit ? QMSIVEdit_GetWordCount(v->edit) : 0; }

// Gives 0 when there is no edit area, before the init command and after quit, which looks the same
// as a word index of 0.
u32 QMSIView_GetSentenceWord(QMSIView *v, u32 slot) { return v->edit ? QMSIVEdit_GetWordIndex(v->edit, slot) : 0; }

// The rectangle is filled in either case. Without an edit area it gets the fixed values 255, 0,
// 255, 0, so the caller does not read an unset one.
void QMSIView_GetSentenceWordArea(QMSIView *v, QMSIRect *rect, u8 slot) {
  if (v->edit) QMSIVEdit_GetWordArea(v->edit, rect, slot);
  else *rect = {255, 0, 255, 0};
}

s32 QMSIView_GetMenuButton(QMSIView *v) {
  // 1 means the flash has ended and -1 that it still runs. The button is taken from the present
  // cursor position, so the cursor must stay on the pushed button while this is polled.
  return QMSIVMenu_IsFlashFinished(v->menu, QMSInput_GetButtonCursorPos(v->input)) ? 1 : -1;
}

void QMSIView_SetMenuButton(QMSIView *v, u32 button) { QMSIVMenu_SetEditButton(v->menu, button); }

// These getters hand out the view's own pointers. The menu is null until the init command; font
// and queue are null before it and again after quit.
QMSIVMenuWork *QMSIView_GetMenu(QMSIView *v) { return v->menu; }
ClActUnit *QMSIView_GetActUnit(QMSIView *v) { return v->actUnit; }
QJL_Font *QMSIView_GetFont(QMSIView *v) { return v->font; }
PrintQueue *QMSIView_GetPrintQueue(QMSIView *v) { return v->printQueue; }

// Copies the handles. The mask keeps the index within the two engines, so 3 reads entry 1.
void QMSIView_GetObjRes(const QMSIView *v, QMSIViewObjRes *res, u32 engine) { *res = v->objRes[engine & 1]; }
void QMSIView_GetObjRes2(const QMSIView *v, QMSIViewObjRes *res, u32 engine) { *res = v->objRes2[engine & 1]; }

ClActor *QMSIView_AddActor(QMSIView *v, const QMSIViewObjRes *res, s16 x, s16 y, u8 priority, u32 display) {
  // A set with a missing part gives no actor, so callers have to expect null.
  if (res->chars < 0 || res->pltt < 0 || res->cellAnim < 0) return nullptr;
  const ClActorSetup s = {x, y, 0, priority, 0};
  // Interrupts are held off while the actor is added, because the vertical blank task works on the
  // actor system and could come in halfway. The earlier interrupt state is restored, not simply
  // switched on.
  const OSIntrMode e = OS_DisableInterrupts();
  ClActor *a = ClActor_Create(v->actUnit, (u16)res->chars, (u16)res->pltt, (u16)res->cellAnim, &s,
                              display == 2 ? 1 : 0, HEAP);
  OS_RestoreInterrupts(e);
  if (a) {
    ClActor_SetAutoAnim(a, TRUE);
    ClActor_SetAutoAnimSpeed(a, 0x1000);
  }
  return a;
}

QJL_TCB *QMSIView_AddVTask(QJL_TCBFunc fn, void *work, u32 priority) { return QJL_VBlankTCBAdd(fn, work, priority); }

// Tells where y lies against the scroll bar: 1 above, 2 below, 0 level with it, 3 when there is no
// bar. With the bar at 80, y = 50 gives 1 and y = 100 gives 2.
u32 QMSIView_GetWordWinScrollDir(QMSIView *v, u32, u32 y) {
  s16 pos[2] = {0, 0};
  if (!v->wordWindow || !QMSIVWordWin_GetScrollBarPos(v->wordWindow, pos)) return 3;
  // The cast keeps the comparison signed. Against an unsigned y, a negative bar position would
  // turn into a huge number.
  if ((s32)y < pos[1]) return 1;
  if ((s32)y > pos[1]) return 2;
  return 0;
}

void QMSIView_SetWordWinScrollBarY(QMSIView *v, u32 y) {
  if (v->wordWindow) QMSIVWordWin_SetScrollBarY(v->wordWindow, y);
}

u32 QMSIView_GetWordWinScrollBarPos(QMSIView *v, u32 scrollMax) {
  return v->wordWindow ? QMSIVWordWin_GetScrollBarLine(v->wordWindow, scrollMax) : 0;
}

void QMSIView_SetLowerScreen(QMSIView *v, u32 variant) {
  // The load is asynchronous, so it uses the view's own handle, which stays open until
  // QMSIView_Delete. Variant 0 picks screen A and any other value screen B.
  if (!v->arcHandle) return;
  if (variant == 0) QJL_G2DIOLoadVSCRAsync(v->arcHandle, LOWER_SCREEN_A, LOWER_LAYER, 0, 0, 0, FALSE, HEAP);
  else QJL_G2DIOLoadVSCRAsync(v->arcHandle, LOWER_SCREEN_B, LOWER_LAYER, 0, LOWER_CHARS_B_AT, 0, FALSE, HEAP);
}

// ---------------------------------------------------------------- guidance

void QMSIView_PrintMessage(QMSIViewCmd *c, u32 index) {
  QMSIView *v = c->view;
  // Commands call this without checks of their own, so a missing window, a missing queue or an
  // index out of range simply prints nothing.
  if (!v->msgWin || !v->printQueue || index >= QMSIV_GUIDANCE) return;
  // Wipes the previous text from the bitmap, which the new one would otherwise be drawn over.
  FillWindow(v->msgWin, MSG_FILL);
  // The bank is opened for each message and closed again at the end, so it takes no heap between
  // messages.
  QJL_MsgData *bank = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_BANK, HEAP);
  if (!bank) return;
  QJL_StrBuf *str = QJL_StrBufCreate(TEXT_CHARS, HEAP);
  QJL_MsgDataLoadStrbuf(bank, sQMSIViewGuidanceMsgs[index], str);
  PrintQueue_PrintColor(v->printQueue, BmpWin_GetBitmap(v->msgWin), 2, 4, str, v->font, MSG_COLOUR);
  // Hands over to QMSIView_MainTask, which flushes the window when the queue has finished with its
  // bitmap.
  v->msgPending = 1;
  QJL_StrBufFree(str);
  QJL_MsgDataFree(bank);
}

} // namespace QZ_NS
