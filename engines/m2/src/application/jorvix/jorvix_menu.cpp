// The game sync menu on the touch screen: three buttons, the save asked for
// before a game sync or the Wi-Fi settings, and the wireless signal shown on
// the game sync button while the game's local communication stays booted.
#include "m2/jorvix_menu.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "gx/gx_load.h"
#include "host/asset.h"
#include "os/os_system.h"

#include "m2/app_task_menu.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmn.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/event_wifi.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_comm_sys.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/key_cursor.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/proc.h"
#include "m2/qjl_net.h"
#include "m2/save_control.h"
#include "m2/save_data.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/text_speed.h"
#include "m2/win_frame.h"
#include "m2/wih_xnc.h"
#include "m2/wipe.h"

namespace QZ_NS {

// Runs the menu as a state machine. ProcInit builds the screens, ProcMain calls the function held
// in state once a frame, and ProcExit frees everything and hands result to the event as its mode.
// A touch goes through Pressed to JorvixMenu_OnTouch, which records result; the button's
// animation, the questions and the save then follow as further states. A refusal, a failed save or
// a dismissed notice returns to StateShowButtons, while the other paths fade out and set a null
// state, which ends ProcMain.
QZ_MACHDATA PROC_FUNCTIONS JORVIX_MENU_PROC_FUNCTIONS = {JorvixMenu_ProcInit, JorvixMenu_ProcMain, JorvixMenu_ProcExit};

// Game sync, Wi-Fi settings, back (top, bottom, left, right; 0xFF ends).
QZ_MACHDATA u8 jorvix_menu_sTouchRects[16];
QZ_ASSET(QZ_GAME_CODE, "jorvix_menu_sTouchRects", jorvix_menu_sTouchRects, "u8")
// The game sync button's label: window x, y, width, height; text centre x, y.
QZ_MACHDATA static u8 sButtonWinRects[4];
QZ_ASSET(QZ_GAME_CODE, "jorvix_menu_sButtonWinRects", sButtonWinRects, "u8")
QZ_MACHDATA static s32 sButtonText[2];
QZ_ASSET(QZ_GAME_CODE, "jorvix_menu_sButtonText", sButtonText, "s32")
QZ_MACHDATA static QJL_BGSysVRAMBanks sJorvixMenuVRAMConfig;
QZ_ASSET(QZ_GAME_CODE, "jorvix_menu_sJorvixMenuVRAMConfig", sJorvixMenuVRAMConfig, "s32")
// Main 0, then sub 4, 5, 6 and 7.
QZ_MACHDATA static QJL_BGSysHeader sJorvixMenuBGs[5];
QZ_ASSET(QZ_GAME_CODE, "jorvix_menu_sJorvixMenuBGs", sJorvixMenuBGs, "s32*2,u32*2,u8*4,u32,u8*4,s32")

namespace {

enum : u32 {
  ARC = 29,
  ARC_FONT = 23,
  ARC_MESSAGES = 2,
  FILE_MESSAGES = 44,
  FILE_NOTICES = 439,
  MSG_LABEL = 0,
  MSG_SAVE_ASK = 3,
  MSG_YES = 4,
  MSG_NO = 5,
  MSG_SAVING = 6,
  MSG_SETTINGS_ASK = 7,
  MSG_OTHER_SAVE = 46,
  MSG_SUCCESSOR = 32,
  // Added to a notice's number in shown, so that notice 32 becomes 1032 and cannot be mistaken for
  // message 32 of the other file.
  NOTICE = 1000,
  SE_DECIDE = 1850,
  SE_BACK = 1851,
  SE_PAGE = 1351,
  LAYER_SCROLL = 4,
  LAYER_MESSAGE = 5,
  LAYER_LABELS = 7,
  WINDOW_PALETTE = 13,
  FRAME_PALETTE = 12,
  LABEL_PALETTE = 8,
  PALETTE_BYTES = 32,
  // Palettes darkened behind a message: the first 14 for objects and the first 9 for backgrounds.
  // The window and frame palettes, 13 and 12, lie above that and keep their full colours, while
  // the label palette 8 is darkened.
  DIM_OBJ = 14,
  DIM_BG = 9,
  DIM_STRENGTH = 6,
  TEXT_CHARS = 300,
  ACTORS = 40,
  RES_NONE = 0xFFFFFFFF,
  SEQ_SYNC = 14,
};
enum : u16 { COLOUR_ITEM = 14816 };

struct ButtonActor {
  s16 x, y;
  u16 sequence;
};
// The index here is also the button number that JorvixMenu_OnTouch switches on, so the order must
// match the touch rectangles.
const ButtonActor kButtons[JORVIX_MENU_BUTTONS] = {{128, 96, 14}, {128, 96, 13}, {224, 177, 0}};

void VBlank(QJL_TCB *, void *) { ClActSys_VBlank(); }

void Wipe(u32 kind, u16 colour, HeapID heap) { QJL_WipeSet(0, kind, kind, colour, 6, 1, heap); }

HeapID Heap(JorvixMenu *w) { return (HeapID)w->heap; }

void Pressed(u32 button, u32 event, void *arg) {
  if (event != QJL_BMN_EVENT_TOUCH) return;
  JorvixMenu *w = (JorvixMenu *)arg;
  if (w->touch) w->touch(w, button);
}

// Here pressed means that the press animation has ended. Only the flag is set inside the callback;
// StateWaitButtonAnim does the rest from the main loop.
void AnimEnded(uintptr_t param, u32) { ((JorvixMenu *)param)->pressed = 1; }

void FreeStream(JorvixMenu *w) {
  if (w->stream) PrintStream_Delete(w->stream);
  w->stream = nullptr;
}

// The stream and the wait icon were both made on the window, so they go before it. It may be
// called with nothing open.
void FreeWindow(JorvixMenu *w) {
  FreeStream(w);
  if (w->waitIcon) WaitIcon_Free(w->waitIcon);
  w->waitIcon = nullptr;
  if (w->window) {
    BmpWin_ClearFrame(w->window, FALSE);
    BmpWin_ClearScreen(w->window);
    BmpWin_Free(w->window);
  }
  w->window = nullptr;
  w->shown = -1;
}

void PrintMessage(JorvixMenu *w, QJL_MsgData *file, u32 n, u32 rows, BOOL streamed) {
  // There is one message window at a time, so the previous one is freed before the text buffer is
  // reused.
  FreeWindow(w);
  w->shown = (s32)(file == w->notices ? NOTICE + n : n);
  QJL_StrBufClear(w->text);
  if (file) QJL_MsgDataLoadStrbuf(file, n, w->text);
  w->window = BmpWin_CreateDynamic(LAYER_MESSAGE, 1, 3, 30, (u8)rows, WINDOW_PALETTE, 0);
  // Without a window there is no stream either, so IsMessageFinished reports TRUE and the states
  // still move on.
  if (!w->window) return;
  QJL_BitmapFill(BmpWin_GetBitmap(w->window), 15);
  // A streamed message is printed over several frames by a task; the other kind is drawn whole
  // here and counts as finished at once.
  if (streamed) {
    AppPrintsysCommon_Init((AppPrintsysCommon *)w->advance, 6);
    w->stream = PrintStream_Create(w->window, 0, 0, w->text, w->font, TextSpeed_GetCurrentWait(), w->tasks, 0,
                                   Heap(w), 15);
  } else {
    QJL_TextRendererDrawToBitmapEx(BmpWin_GetBitmap(w->window), 0, 0, w->text, w->font, 0x3C4F);
  }
  BmpWin_DrawFrame(w->window, FALSE, (u16)w->frameChars, FRAME_PALETTE);
  BmpWin_FlushChar(w->window);
  BmpWin_FlushMap(w->window);
  QJL_BGSysQueueScrLoad(LAYER_MESSAGE);
}

BOOL IsMessageFinished(JorvixMenu *w) {
  if (!w->stream) return TRUE;
  if (w->cursor) KeyCursor_Update(w->cursor, w->stream, w->window);
  if (!AppPrintsysCommon_Update((AppPrintsysCommon *)w->advance, w->stream)) return FALSE;
  FreeStream(w);
  // The frame that ends the stream still answers FALSE. The next call finds no stream and answers
  // TRUE, so the following step starts one frame later.
  return FALSE;
}

u16 Darker(u16 c) {
  u16 out = 0;
  for (u32 shift = 0; shift < 15; shift += 5) {
    const s32 v = (c >> shift) & 31;
    // Each 5-bit channel loses 6/16 of its value, rounded down: 31 loses 11 and becomes 20, 16
    // loses 6 and becomes 10. Bit 15 is dropped.
    out |= (u16)((v - v * (s32)DIM_STRENGTH / 16) << shift);
  }
  return out;
}

void DimSubScreen(JorvixMenu *w, BOOL on) {
  u8 *obj = s_HW_DB_OBJ_PLTT, *bg = s_HW_DB_BG_PLTT;
  // Dimming twice would save the darkened colours as the originals, and restoring before any
  // dimming would copy buffers that were not filled, so a repeated request does nothing.
  if (on == w->dimmed || !w->savedObj || !w->savedBg) return;
  w->dimmed = (u8)on;
  if (on) {
    // All 16 palettes are saved: 256 colours of two bytes make 512.
    std::memcpy(w->savedObj, obj, 512);
    std::memcpy(w->savedBg, bg, 512);
    u16 c;
    for (u32 i = 0; i < DIM_OBJ * 16; i++) {
      std::memcpy(&c, obj + i * 2, 2);
      c = Darker(c);
      std::memcpy(obj + i * 2, &c, 2);
    }
    for (u32 i = 0; i < DIM_BG * 16; i++) {
      std::memcpy(&c, bg + i * 2, 2);
      c = Darker(c);
      std::memcpy(bg + i * 2, &c, 2);
    }
  } else {
    // Only the darkened palettes are put back, 448 bytes for objects and 288 for backgrounds, so
    // changes made meanwhile to the higher ones survive.
    std::memcpy(obj, w->savedObj, DIM_OBJ * PALETTE_BYTES);
    std::memcpy(bg, w->savedBg, DIM_BG * PALETTE_BYTES);
  }
}

void FreeMenu(JorvixMenu *w) {
  if (w->yesNo) AppTaskMenu_Free(w->yesNo);
  w->yesNo = nullptr;
}

void OpenYesNo(JorvixMenu *w) {
  for (u32 i = 0; i < 2; i++) {
    // The work owns both strings. The pair from an earlier question is freed here, the last pair
    // in ProcExit.
    if (w->items[i]) QJL_StrBufFree(w->items[i]);
    w->items[i] = w->messages ? QJL_MsgDataLoadStrbufNew(w->messages, i ? MSG_NO : MSG_YES) : nullptr;
    // An empty string takes the place of a text that could not be loaded, so the menu is still
    // built with two entries.
    if (!w->items[i]) w->items[i] = QJL_StrBufCreate(2, Heap(w));
    w->itemColours[i] = COLOUR_ITEM;
  }
  AppTaskMenuItem items[2] = {{w->items[0], w->itemColours[0], APPTASKMENU_PLAIN},
                              {w->items[1], w->itemColours[1], APPTASKMENU_BACK}};
  AppTaskMenuInit init{};
  init.heapId = Heap(w);
  init.itemCount = 2;
  init.items = items;
  init.anchorBottomRight = 1;
  init.x = 32;
  init.y = 14;
  init.width = 13;
  init.height = 3;
  w->yesNo = w->menuRes ? AppTaskMenu_Create(&init, w->menuRes) : nullptr;
  if (w->yesNo) AppTaskMenu_SetLocked(w->yesNo, TRUE);
}

// -1 while the menu is open, else the item chosen (0 yes).
s32 Answer(JorvixMenu *w) {
  // A menu that could not be created counts as "no", so neither a save nor the settings start
  // without a real "yes".
  if (!w->yesNo) return 1;
  // The choice is held back until its flash has finished, as the callers free the menu as soon as
  // they get an answer.
  if (!AppTaskMenu_IsDecided(w->yesNo) || !AppTaskMenu_IsFlashFinished(w->yesNo)) return -1;
  return AppTaskMenu_GetCursorPos(w->yesNo);
}

void ClearMessageLayer(JorvixMenu *w) {
  FreeWindow(w);
  // FreeWindow clears just the window's own area; this blanks the whole layer.
  QJL_BGSysFillScr(LAYER_MESSAGE, 0);
  QJL_BGSysQueueScrLoad(LAYER_MESSAGE);
}

// Redrawn when the status changed since it was last drawn (or was forgotten).
void UpdateSignal(JorvixMenu *w) {
  if (w->status == w->lastStatus) return;
  ClActor *a = w->actors[0];
  w->lastStatus = w->status;
  if (!a) return;
  const u16 seq = (u16)JorvixMenu_SignalSequence(w->status);
  // Different status values can lead to the same sequence, and then the running animation is left
  // alone.
  if (ClActor_GetSequence(a) == seq) return;
  ClActor_SetSequence(a, seq);
  ClActor_SetAutoAnim(a, TRUE);
}

void CreateBGs(JorvixMenu *w) {
  const u32 layers[5] = {0, 4, 5, 6, 7};
  // The layer numbers follow the order of sJorvixMenuBGs, since one index serves both.
  for (u32 i = 0; i < 5; i++) {
    QJL_BGSysCreateBG(layers[i], &sJorvixMenuBGs[i], BG_MODE_TEXT);
    QJL_BGSysSetBGEnabled(layers[i], TRUE);
    QJL_BGSysClearScr(layers[i]);
    QJL_BGSysLoadScr(layers[i]);
  }
  QJL_BGSysFillChar(LAYER_MESSAGE, 0, 1, 0);
  QJL_BGSysFillScr(LAYER_MESSAGE, 0);
  QJL_BGSysLoadScr(LAYER_MESSAGE);
  (void)w;
}

void LoadGraphics(JorvixMenu *w) {
  const HeapID heap = Heap(w);
  // Set before the archive is opened, so that after a failed load no actor is created and ProcExit
  // has no resource to free.
  w->plttRes = w->charRes = w->cellRes = (s32)RES_NONE;
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC, heap)) {
    QJL_G2DIOLoadArcVCLRDefault(arc, 1, G2DIO_PLTT_SUB_BG, 0, 0, heap);
    QJL_G2DIOLoadArcVCLRDefault(arc, 0, G2DIO_PLTT_MAIN_BG, 0, 0, heap);
    QJL_BGSysLoadArcVCGRStatic(arc, 4, LAYER_SCROLL, 0, 0, FALSE, heap);
    QJL_G2DIOLoadVSCRSync(arc, 9, LAYER_SCROLL, 0, 0, 0, FALSE, heap);
    QJL_G2DIOLoadVSCRSync(arc, 14, 6, 0, 0, 0, FALSE, heap);
    // Every negative load result becomes RES_NONE, the one value the later checks compare with.
    auto res = [](s32 s) { return s < 0 ? (s32)RES_NONE : s; };
    w->charRes = res(ClActSys_LoadChars(arc, 5, FALSE, CLACT_VRAM_SUB, heap));
    w->plttRes = res(ClActSys_LoadPlttRange(arc, 3, CLACT_VRAM_SUB, 0, 0, 10, heap));
    w->cellRes = res(ClActSys_LoadCellAnims(arc, 7, 16, heap));
    QJL_ArcToolFree(arc);
  }
  // The text colours go to byte 13 * 32 = 416, which is WINDOW_PALETTE.
  QJL_G2DIOLoadVCLR(ARC_FONT, 5, G2DIO_PLTT_SUB_BG, 0, 13 * PALETTE_BYTES, PALETTE_BYTES, heap);
  w->frameChars = LoadCursorImageEndOfHeap(LAYER_MESSAGE, FRAME_PALETTE, 0, heap);
  for (u32 i = 0; i < JORVIX_MENU_BUTTONS; i++) {
    // One missing resource leaves the actors null. The code that uses them checks for that, so the
    // menu still answers touches.
    if (w->charRes == (s32)RES_NONE || w->plttRes == (s32)RES_NONE || w->cellRes == (s32)RES_NONE || !w->unit) break;
    ClActorSetup s{};
    s.x = kButtons[i].x;
    s.y = kButtons[i].y;
    s.sequence = kButtons[i].sequence;
    s.bgPriority = 2;
    ClActor *a = ClActor_Create(w->unit, (u16)w->charRes, (u16)w->plttRes, (u16)w->cellRes, &s, CLACT_VRAM_SUB, heap);
    w->actors[i] = a;
    if (!a) continue;
    ClActor_SetSequence(a, kButtons[i].sequence);
    // Buttons stand still until they are pressed; the game sync button also starts moving when
    // UpdateSignal changes its sequence.
    ClActor_SetAutoAnim(a, FALSE);
    ClActor_SetVisible(a, TRUE);
    ClActor_SetObjMode(a, GX_OAM_MODE_XLU);
  }
}

void CreateButtons(JorvixMenu *w) {
  QJL_TextRndResetColorIndexLUT();
  // This runs again on each return to the buttons, so the old labels are freed before new ones are
  // made.
  for (BmpWin *&l : w->labels) {
    if (l) BmpWin_Free(l);
    l = nullptr;
  }
  QJL_G2DIOLoadVCLR(ARC_FONT, 5, G2DIO_PLTT_SUB_BG, 0, LABEL_PALETTE * PALETTE_BYTES, PALETTE_BYTES, Heap(w));
  w->labelCount = 1;
  BmpWin *l = BmpWin_CreateDynamic(LAYER_LABELS, sButtonWinRects[0], sButtonWinRects[1], sButtonWinRects[2],
                                   sButtonWinRects[3], LABEL_PALETTE, 0);
  w->labels[0] = l;
  if (l) {
    QJL_BitmapFill(BmpWin_GetBitmap(l), 0);
    QJL_StrBufClear(w->text);
    if (w->messages) QJL_MsgDataLoadStrbuf(w->messages, MSG_LABEL, w->text);
    s32 width = 0;
    const u16 *p = QJL_StrBufGetStringPtr(w->text);
    for (u32 i = 0; p && i < QJL_StrBufGetCharCount(w->text); i++) width += w->font ? QJL_FontGetCharWidth(w->font, p[i]) : 0;
    const s32 height = w->font ? QJL_FontGetCharHeight(w->font) : 0;
    // The text is centred on the stored point: a label 60 wide and 16 high starts 30 to the left
    // of it and 8 above.
    QJL_TextRendererDrawToBitmapEx(BmpWin_GetBitmap(l), sButtonText[0] - width / 2, sButtonText[1] - height / 2, w->text,
                                   w->font, 0x3C40);
    BmpWin_FlushChar(l);
    BmpWin_FlushMap(l);
  }
  // The old button manager can be deleted here because this runs from a state function and not
  // from within QJL_BMN_Main. StateShowButtons then creates its successor.
  if (w->buttons) QJL_BMN_Delete(w->buttons);
  w->buttons = nullptr;
  QJL_BGSysLoadScr(LAYER_LABELS);
}

} // namespace

u32 JorvixMenu_SignalSequence(u32 status) {
  // The first match wins: a status of 0xC0 gives 24, not 22. Either bit of 0x300 gives 21, and a
  // status with none of these bits gives the plain sequence 14.
  if (status & 0x40) return 24;
  if (status & 0x80) return 22;
  if (status & 0x300) return 21;
  return SEQ_SYNC;
}

// A new state first runs on the next frame, as ProcMain calls state once per frame. Null ends the
// menu.
void JorvixMenu_SetState(JorvixMenu *w, JorvixMenuState state) { w->state = state; }
void JorvixMenu_ChangeState(JorvixMenu *w, JorvixMenuState state) { JorvixMenu_SetState(w, state); }

void JorvixMenu_StateShowButtons(JorvixMenu *w) {
  CreateButtons(w);
  w->buttons = QJL_BMN_Create(jorvix_menu_sTouchRects, Pressed, w, Heap(w));
  w->touch = JorvixMenu_OnTouch;
  JorvixMenu_SetState(w, JorvixMenu_StateSelect);
}

void JorvixMenu_StateSelect(JorvixMenu *w) {
  // Touches are not read while a wipe is running.
  if (QJL_WipeIsFinished() && w->buttons) QJL_BMN_Main(w->buttons);
  UpdateSignal(w);
}

void JorvixMenu_OnTouch(JorvixMenu *w, u32 index) {
  // The first accepted touch changes the state, so a second one reported in the same frame is
  // ignored. The range check guards the later use of touched as an index into actors.
  if (w->state != JorvixMenu_StateSelect || index >= JORVIX_MENU_BUTTONS) return;
  w->touched = index;
  switch (index) {
  case 0:
    QJL_SndSEPlay(SE_DECIDE);
    // The signal display may have left sequence 21, 22 or 24 on this button, so it is set back
    // before the press animation.
    if (w->actors[0]) ClActor_SetSequence(w->actors[0], SEQ_SYNC);
    w->result = JORVIX_MENU_SYNC;
    break;
  case 1:
    QJL_SndSEPlay(SE_DECIDE);
    w->result = JORVIX_MENU_SETTINGS;
    break;
  default:
    QJL_SndSEPlay(SE_BACK);
    w->result = JORVIX_MENU_BACK;
    break;
  }
  JorvixMenu_SetState(w, JorvixMenu_StatePressButton);
}

void JorvixMenu_StatePressButton(JorvixMenu *w) {
  ClActor *a = w->actors[w->touched];
  w->pressed = 0;
  if (a) {
    ClActor_SetAutoAnim(a, TRUE);
    ClActAnimCallback cb{};
    cb.kind = CLACT_CB_END;
    cb.param = (uintptr_t)w;
    cb.function = AnimEnded;
    ClActor_SetAnimCallback(a, &cb);
    ClActor_RestartAnim(a);
  } else {
    // With no actor the callback would never come, so the flag is set at once and the next state
    // does not wait forever.
    w->pressed = 1;
  }
  JorvixMenu_SetState(w, JorvixMenu_StateWaitButtonAnim);
}

void JorvixMenu_StateWaitButtonAnim(JorvixMenu *w) {
  if (w->pressed) JorvixMenu_OnButtonAnimEnd(w);
}

void JorvixMenu_OnButtonAnimEnd(JorvixMenu *w) {
  w->pressed = 0;
  if (ClActor *a = w->actors[w->touched]) {
    // Without this, a later animation on the same actor would set pressed again.
    ClActor_ClearAnimCallback(a);
    ClActor_SetAutoAnim(a, FALSE);
  }
  if (w->result == JORVIX_MENU_SETTINGS) {
    FreeWindow(w);
    // Here the settings are not opened: a notice is shown, and a touch brings the buttons back.
    if (OS_IsRunOnQvw()) {
      PrintMessage(w, w->notices, MSG_SUCCESSOR, 10, FALSE);
      DimSubScreen(w, TRUE);
      JorvixMenu_SetState(w, JorvixMenu_StateWaitMessageTouch);
    } else {
      PrintMessage(w, w->messages, MSG_SETTINGS_ASK, 4, TRUE);
      DimSubScreen(w, TRUE);
      JorvixMenu_SetState(w, JorvixMenu_StateWifiSettingsYesNo);
    }
  } else if (w->result == JORVIX_MENU_SYNC) {
    JorvixMenu_SetState(w, JorvixMenu_StateSaveAsk);
  } else {
    JorvixMenu_SetState(w, JorvixMenu_StateFadeOut);
  }
}

void JorvixMenu_StateWifiSettingsYesNo(JorvixMenu *w) {
  if (!IsMessageFinished(w)) return;
  OpenYesNo(w);
  JorvixMenu_SetState(w, JorvixMenu_StateWifiSettingsAnswer);
}

void JorvixMenu_StateWifiSettingsAnswer(JorvixMenu *w) {
  const s32 a = Answer(w);
  if (a < 0) return;
  if (a != 0) {
    ClearMessageLayer(w);
    w->result = JORVIX_MENU_BACK;
    JorvixMenu_SetState(w, JorvixMenu_StateShowButtons);
  } else {
    // The Wi-Fi settings need a save first as well. result keeps JORVIX_MENU_SETTINGS through the
    // save and reaches the event on exit.
    JorvixMenu_SetState(w, JorvixMenu_StateSaveAsk);
  }
  FreeMenu(w);
  // The colours come back on both answers; after "yes" StateSaveAsk darkens them again on the next
  // frame.
  DimSubScreen(w, FALSE);
}

void JorvixMenu_StateSaveAsk(JorvixMenu *w) {
  DimSubScreen(w, TRUE);
  QJL_BGSysFillScr(LAYER_MESSAGE, 0);
  QJL_BGSysQueueScrLoad(LAYER_MESSAGE);
  PrintMessage(w, w->messages, MSG_SAVE_ASK, 4, TRUE);
  JorvixMenu_SetState(w, JorvixMenu_StateSaveYesNo);
}

void JorvixMenu_StateSaveYesNo(JorvixMenu *w) {
  if (!IsMessageFinished(w)) return;
  OpenYesNo(w);
  JorvixMenu_SetState(w, JorvixMenu_StateSaveAnswer);
}

void JorvixMenu_StateSaveAnswer(JorvixMenu *w) {
  const s32 a = Answer(w);
  if (a < 0) return;
  if (a != 0) {
    ClearMessageLayer(w);
    w->result = JORVIX_MENU_BACK;
    JorvixMenu_SetState(w, JorvixMenu_StateShowButtons);
    DimSubScreen(w, FALSE);
  } else if (SaveControl_IsNewGameOverSave(GameData_GetSaveControl(w->gameData))) {
    PrintMessage(w, w->messages, MSG_OTHER_SAVE, 4, TRUE);
    JorvixMenu_SetState(w, JorvixMenu_StateWaitMessageTouch);
  } else {
    PrintMessage(w, w->messages, MSG_SAVING, 4, FALSE);
    // The icon belongs to the message window, and FreeWindow frees both once the save ends.
    if (w->window) w->waitIcon = WaitIcon_CreateTCBEx(w->tasks, w->window, 15, 16, Heap(w));
    JorvixMenu_SetState(w, JorvixMenu_StateStartSave);
  }
  // Freed only after the answer was read. On the waiting frames the early return above keeps the
  // menu alive.
  FreeMenu(w);
}

void JorvixMenu_StateStartSave(JorvixMenu *w) {
  if (!IsMessageFinished(w)) return;
  GameData_StartSave(w->gameData);
  // Tells ProcExit that a save is under way and must be cancelled if the menu ends early.
  w->saving = 1;
  JorvixMenu_SetState(w, JorvixMenu_StateWaitSave);
}

void JorvixMenu_StateWaitSave(JorvixMenu *w) {
  const u32 r = GameData_UpdateSave(w->gameData);
  if (r == SAVE_STEP_FAILED) {
    // The game was not saved: nothing is started, the buttons come back.
    w->saving = 0;
    ClearMessageLayer(w);
    DimSubScreen(w, FALSE);
    w->result = JORVIX_MENU_BACK;
    JorvixMenu_SetState(w, JorvixMenu_StateShowButtons);
    return;
  }
  // Any step other than failed or done means that the save is still running, so the next frame
  // asks again.
  if (r != SAVE_STEP_DONE) return;
  w->saving = 0;
  FreeWindow(w);
  DimSubScreen(w, FALSE);
  JorvixMenu_SetState(w, JorvixMenu_StateFadeOut);
}

void JorvixMenu_StateWaitMessageTouch(JorvixMenu *w) {
  if (!IsMessageFinished(w) || !QJL_HIDIsTouchPressed()) return;
  FreeWindow(w);
  // No real status is expected to equal this value, so UpdateSignal looks at the game sync button
  // again even if the signal has not changed.
  w->lastStatus = 0xFFFFFFFF;
  QJL_SndSEPlay(SE_DECIDE);
  DimSubScreen(w, FALSE);
  JorvixMenu_SetState(w, JorvixMenu_StateShowButtons);
}

void JorvixMenu_StateFadeOut(JorvixMenu *w) {
  // Stops ProcMain from booting the local communication again while it is being shut down below.
  w->leaving = 1;
  Wipe(WIPE_BRIGHTNESS_OUT, WIPE_BLACK, Heap(w));
  const BOOL comm = w->result == JORVIX_MENU_SYNC || w->result == JORVIX_MENU_SETTINGS;
  // Game sync and the settings need the local communication closed first. Going back leaves it
  // running.
  if (comm && QJL_NetIsInitialized()) GameCommSys_ExitReq(GSYS_GetGameCommSystem(w->system));
  JorvixMenu_SetState(w, JorvixMenu_StateWaitFadeOut);
}

void JorvixMenu_StateWaitFadeOut(JorvixMenu *w) {
  if (!QJL_WipeIsFinished()) return;
  const BOOL comm = w->result == JORVIX_MENU_SYNC || w->result == JORVIX_MENU_SETTINGS;
  // After the fade, those two results also wait until the boot check reads 0; going back ends at
  // once.
  if (!comm || GameCommSys_BootCheck(GSYS_GetGameCommSystem(w->system)) == 0) JorvixMenu_SetState(w, nullptr);
}

int JorvixMenu_ProcInit(QJL_Proc *proc, int *, void *param, void *) {
  QJL_HeapCreateChild(1, JORVIX_MENU_HEAP, JORVIX_MENU_HEAP_SIZE);
  JorvixMenu *w = (JorvixMenu *)QJL_ProcInitSubsystem(proc, sizeof(JorvixMenu), JORVIX_MENU_HEAP);
  // The free calls in ProcExit and the helpers rely on unused pointers being null.
  std::memset(w, 0, sizeof *w);
  GameSyncEventWork *e = (GameSyncEventWork *)param;
  const HeapID heap = JORVIX_MENU_HEAP;
  w->heap = JORVIX_MENU_HEAP;
  w->event = e;
  w->gameData = e->gameData;
  w->system = e->system;
  w->shown = -1;
  w->lastStatus = 0xFFFFFFFF;
  const BOOL returning = e->returning != 0;
  GX_SetDispSelect(1);
  // Both screens start fully white on a return and fully black otherwise, the same colour the wipe
  // below fades in from.
  GX_SetMasterBrightness(returning ? 16 : -16);
  GXS_SetMasterBrightness(returning ? 16 : -16);
  GX_DispOn();
  GXS_DispOn();
  QJL_BGSysCreate(heap);
  BmpWin_InitAllocator(heap);
  QJL_TextRndInitColorIndexLUT();
  QJL_BGSysSetVRAMBanks(&sJorvixMenuVRAMConfig);
  QJL_BGSysDisableAllA();
  QJL_BGSysDisableAllB();
  ClActSys_Create(&gClActSysSetupJoinedScreens, &sJorvixMenuVRAMConfig, heap);
  w->unit = ClActUnit_Create(ACTORS, 0, heap);
  if (w->unit) ClActUnit_UseSystemRenderer(w->unit);
  w->vblankTask = QJL_VBlankTCBAdd(VBlank, w, 0);
  CreateBGs(w);
  w->messages = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, ARC_MESSAGES, FILE_MESSAGES, heap);
  w->notices = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, ARC_MESSAGES, FILE_NOTICES, heap);
  w->font = QJL_FontCreate(ARC_FONT, 0, FONT_STREAMED, FALSE, heap);
  w->text = QJL_StrBufCreate(TEXT_CHARS, heap);
  LoadGraphics(w);
  w->savedObj = (u8 *)QJL_HeapAlloc(heap, 512, TRUE);
  w->savedBg = (u8 *)QJL_HeapAlloc(heap, 512, TRUE);
  w->tasks = QJL_TCBExMgrCreate(heap, heap, 3, 4);
  w->cursor = KeyCursor_Create(15, 0, 1, heap);
  w->printQueue = PrintQueue_CreateDefault(heap);
  // Built last of these because it takes the font and the print queue made above.
  w->menuRes = AppTaskMenuRes_Create(LAYER_MESSAGE, 9, w->font, w->printQueue, heap);
  G2S_SetBlendAlpha(PLANE_BG2, PLANE_BG0, 15, 4);
  Wipe(WIPE_BRIGHTNESS_IN, returning ? WIPE_WHITE : WIPE_BLACK, heap);
  // The flag is used up, so the next entry fades in from black unless it is set again.
  e->returning = 0;
  QJL_BGSysSetEnabledBGsB(PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ);
  JorvixMenu_SetState(w, JorvixMenu_StateShowButtons);
  QJL_NetSetIconScreen(0, heap);
  GCTX_HIDSetUsingTouch(TRUE);
  return 1;
}

int JorvixMenu_ProcMain(QJL_Proc *, int *, void *, void *work) {
  JorvixMenu *w = (JorvixMenu *)work;
  if (w->state) w->state(w);
  if (w->yesNo) AppTaskMenu_Update(w->yesNo);
  // Read after the state function has run, so a new signal reaches the button on the next frame.
  if (QJL_NetIsInitialized()) w->status = WihXnc_GetStatus(GameData_GetWifiList(w->gameData));
  QJL_TCBExMgrUpdate(w->tasks);
  PrintQueue_Main(w->printQueue);
  G2S_SetBG0Offset(0, w->scroll);
  w->scroll--;
  ClActSys_Draw();
  if (!w->leaving) GSYS_TryBootGameComm(w->system);
  // Ends the menu at once with JORVIX_MENU_BACK, without the fade-out states. A save in progress
  // is then cancelled by ProcExit.
  if (QJL_WipeIsFinished() && GSYS_IsLowBatteryHaloxOff(w->system)) {
    w->result = JORVIX_MENU_BACK;
    GX_SetMasterBrightness(0);
    GXS_SetMasterBrightness(0);
    return 1;
  }
  return w->state == nullptr ? 1 : 0;
}

int JorvixMenu_ProcExit(QJL_Proc *proc, int *, void *, void *work) {
  // Returns 0 until the wipe has finished, and nothing is freed before that.
  if (!QJL_WipeIsFinished()) return 0;
  JorvixMenu *w = (JorvixMenu *)work;
  if (w->saving) GameData_CancelSave(w->gameData);
  // Actors go first, then the resources they draw with, then their unit and the actor system.
  for (ClActor *&a : w->actors) {
    if (a) ClActor_Delete(a);
    a = nullptr;
  }
  if (w->charRes != (s32)RES_NONE) ClActSys_FreeChars((u32)w->charRes);
  if (w->plttRes != (s32)RES_NONE) ClActSys_FreePltt((u32)w->plttRes);
  if (w->cellRes != (s32)RES_NONE) ClActSys_FreeCellAnims((u32)w->cellRes);
  if (w->vblankTask) QJL_TCBRemove(w->vblankTask);
  if (w->unit) ClActUnit_Delete(w->unit);
  ClActSys_Delete();
  // The window still needs its layer and the stream its task manager, so both go before those are
  // freed further down.
  FreeWindow(w);
  FreeMenu(w);
  for (BmpWin *l : w->labels)
    if (l) BmpWin_Free(l);
  if (w->buttons) QJL_BMN_Delete(w->buttons);
  QJL_BGSysFreeFilledChar(LAYER_MESSAGE, 1, 0);
  QJL_BGSysReleaseBG(LAYER_MESSAGE);
  QJL_BGSysReleaseBG(LAYER_SCROLL);
  for (QJL_MsgData *m : {w->messages, w->notices})
    if (m) QJL_MsgDataFree(m);
  if (w->font) QJL_FontFree(w->font);
  QJL_StrBufFree(w->text);
  for (QJL_StrBuf *s : w->items)
    if (s) QJL_StrBufFree(s);
  // The event learns the choice here, while the work can still be read.
  w->event->mode = (u32)w->result;
  QJL_HeapFree(w->savedObj);
  QJL_HeapFree(w->savedBg);
  if (w->cursor) KeyCursor_Free(w->cursor);
  PrintQueue_Clear(w->printQueue);
  PrintQueue_Free(w->printQueue);
  QJL_TCBExMgrFreeTasks(w->tasks);
  QJL_TCBExMgrFree(w->tasks);
  if (w->menuRes) AppTaskMenuRes_Free(w->menuRes);
  QJL_TextRndResetColorIndexLUT();
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
  QJL_ProcReleaseSubsystem(proc);
  // The work itself was allocated from this heap, so the heap goes last and w must not be used
  // after the release above.
  QJL_HeapDelete(JORVIX_MENU_HEAP);
  return 1;
}

} // namespace QZ_NS
