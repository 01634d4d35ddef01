// The photo application's touch screen: after a show the question whether
// to keep the photo and, in a linked musical, the wait for the others;
// viewing, the return button. The kept photo changes only on an explicit
// choice of the first answer.
#include "m2/musical_shot.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/app_menu_common.h"
#include "m2/app_task_menu.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/mus_comm.h"
#include "m2/musical_save.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/qjl_net.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/text_speed.h"
#include "m2/wipe.h"
#include "m2/win_frame.h"

namespace QZ_NS {

// Runs the photo screen as a state machine stepped once per call of MusShotInfo_Main. Creation
// builds layers, sprites, window and print queue, then the mode picks the route: question, menu
// and optional wait for the linked players, or a wait for the return button. The states share one
// work structure, and a pointer in it turning null is often the signal to move on, as when the
// question's print stream is gone. The caller polls MusShotInfo_IsFinished and then calls
// MusShotInfo_Delete, which releases users before the resources they use.
#define QZ_SHOT_INFO_BG_SETUP(n)                                                                                  \
  QZ_MACHDATA static QJL_BGSysHeader MUS_SHOT_INFO_BG##n##_SETUP;                                                \
  QZ_ASSET(QZ_GAME_CODE, "mus_shot_info_MUS_SHOT_INFO_BG" #n "_SETUP", MUS_SHOT_INFO_BG##n##_SETUP,               \
           "s32*2,u32*2,u8*4,u32,u8*4,s32")
// The numbers are layer numbers and match MSG_LAYER, BAR_LAYER and BACKDROP_LAYER;
// SetUpBackgrounds pairs each record with its layer by array position.
QZ_SHOT_INFO_BG_SETUP(4)
QZ_SHOT_INFO_BG_SETUP(6)
QZ_SHOT_INFO_BG_SETUP(7)
#undef QZ_SHOT_INFO_BG_SETUP
// The return button's rectangle, ended by 255.
QZ_MACHDATA static u8 MUS_SHOT_INFO_RETURN_RECT[8];
QZ_ASSET(QZ_GAME_CODE, "mus_shot_info_MUS_SHOT_INFO_RETURN_RECT", MUS_SHOT_INFO_RETURN_RECT, "u8")

namespace {

enum : u32 {
  DUP_ARC = 45,
  FONT_ARC = 23,
  FONT_PALETTE = 5,
  MSG_ARC = 2,
  MSG_FILE = 99,
  MSG_QUESTION = 3,
  MSG_KEEP = 4,
  MSG_DONT = 5,
  MSG_WAITING = 6,
  MSG_LAYER = 4,
  BAR_LAYER = 6,
  BACKDROP_LAYER = 7,
  // Palette numbers are tied to byte offsets written out in the loading calls. A sixteen-colour
  // palette takes 32 bytes, so palette 10 starts at 320 and BAR_PALETTE 9 at 288; change both
  // together.
  MSG_PALETTE = 10,
  FRAME_PALETTE = 11,
  MENU_PALETTE = 12,
  BAR_PALETTE = 9,
  FRAME_CHAR = 1,
  MENU_COLOUR = 14816,
  SPRITES = 8,
  TASKS = 3,
  TASK_WORK = 256,
  PRINT_PRIORITY = 2,
  SE_SHUTTER = 1583,
  SE_RETURN = 1361,
  RETURN_X = 232,
  RETURN_Y = 168,
  RETURN_SEQ = 1,
  RETURN_PRESSED_SEQ = 9,
};

// The null test comes first, then the range test, so the length is asked only for a member that
// exists. With 12 members, index 12 is already out of range and gives false. Callers skip a load
// whose member is absent or empty.
BOOL Has(QJL_ArcTool *arc, u32 member) {
  return arc && member < QJL_ArcToolGetDataMax(arc) && QJL_ArcToolGetDataLength(arc, member) > 0;
}

BOOL NetError() { return QJL_NetErrCheck() != 0; }

void SetUpBackgrounds(MusShotInfo *w) {
  const HeapID h = w->heapId;
  const QJL_BGSysHeader *setups[] = {&MUS_SHOT_INFO_BG4_SETUP, &MUS_SHOT_INFO_BG6_SETUP, &MUS_SHOT_INFO_BG7_SETUP};
  const u32 layers[] = {MSG_LAYER, BAR_LAYER, BACKDROP_LAYER};
  for (u32 i = 0; i < 3; i++) {
    // A layer that can't be created is skipped, which is why later code asks whether its screen
    // exists before loading into it.
    if (!QJL_BGSysCreateBG(layers[i], setups[i], BG_MODE_TEXT)) continue;
    QJL_BGSysSetBGEnabled(layers[i], TRUE);
    QJL_BGSysClearChar(layers[i]);
    QJL_BGSysClearScr(layers[i]);
  }
  w->unit = ClActUnit_Create(SPRITES, 0, h);
  if (w->unit) ClActUnit_UseSystemRenderer(w->unit);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(DUP_ARC, h)) {
    if (Has(arc, 4)) QJL_G2DIOLoadArcVCLRDefault(arc, 4, G2DIO_PLTT_SUB_BG, 0, 0, h);
    if (QJL_BGSysIsScrHeapExists(BACKDROP_LAYER)) {
      if (Has(arc, 7)) QJL_BGSysLoadArcVCGRStatic(arc, 7, BACKDROP_LAYER, 0, 0, FALSE, h);
      if (Has(arc, 12)) QJL_G2DIOLoadVSCRSync(arc, 12, BACKDROP_LAYER, 0, 0, 0, FALSE, h);
    }
    QJL_ArcToolFree(arc);
  }
}

// Viewing: the bar under the screen and its return button.
void SetUpReturnButton(MusShotInfo *w) {
  const HeapID h = w->heapId;
  QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), h);
  if (!ui) return;
  const u32 pltt = AppMenuCommon_GetBarBgPaletteFile(), chars = AppMenuCommon_GetBarBgCharFile(),
            screen = AppMenuCommon_GetBarScreenFile();
  if (Has(ui, pltt)) QJL_G2DIOLoadArcVCLR(ui, pltt, G2DIO_PLTT_SUB_BG, 0, 288, 32, h);
  if (QJL_BGSysIsScrHeapExists(BAR_LAYER)) {
    if (Has(ui, chars)) QJL_BGSysLoadArcVCGRStatic(ui, chars, BAR_LAYER, 0, 0, FALSE, h);
    if (Has(ui, screen)) QJL_G2DIOLoadVSCRSync(ui, screen, BAR_LAYER, 0, 0, 0, FALSE, h);
    // Rows 21 to 23 across all 32 columns take the bar palette. Row 21 begins at pixel 168, the
    // same height as RETURN_Y.
    QJL_BGSysSetScrPaletteNo(BAR_LAYER, 0, 21, 32, 3, BAR_PALETTE);
    QJL_BGSysLoadScr(BAR_LAYER);
  }
  w->barPltt = w->barChars = w->barCells = -1;
  const u32 bp = AppMenuCommon_GetTouchBarPaletteFile(), bc = AppMenuCommon_GetTouchBarCharFile(),
            bcell = AppMenuCommon_GetTouchBarCellFile(0), banim = AppMenuCommon_GetTouchBarAnimFile(0);
  // The four sprite members are loaded together or not at all, since the actor needs palette,
  // characters and cells at once.
  if (Has(ui, bp) && Has(ui, bc) && Has(ui, bcell) && Has(ui, banim)) {
    w->barPltt = ClActSys_LoadPlttRange(ui, bp, CLACT_VRAM_SUB, 0, 0, 3, h);
    w->barChars = ClActSys_LoadChars(ui, bc, FALSE, CLACT_VRAM_SUB, h);
    w->barCells = ClActSys_LoadCellAnims(ui, bcell, banim, h);
  }
  QJL_ArcToolFree(ui);
  // Without a full set there is no button sprite, but viewing still ends by key or touch. Handles
  // that did load stay in the work structure for MusShotInfo_Delete to free.
  if (!w->unit || w->barPltt < 0 || w->barChars < 0 || w->barCells < 0) return;
  const ClActorSetup s = {(s16)RETURN_X, (s16)RETURN_Y, (u16)RETURN_SEQ, 0, 0};
  w->returnButton =
      ClActor_Create(w->unit, (u16)w->barChars, (u16)w->barPltt, (u16)w->barCells, &s, CLACT_VRAM_SUB, h);
  if (w->returnButton) {
    ClActor_SetVisible(w->returnButton, TRUE);
    ClActor_SetAutoAnim(w->returnButton, TRUE);
  }
}

void SetUpMessages(MusShotInfo *w) {
  const HeapID h = w->heapId;
  if (QJL_BGSysIsScrHeapExists(MSG_LAYER)) w->msgWin = BmpWin_CreateDynamic(MSG_LAYER, 1, 1, 30, 4, MSG_PALETTE, FALSE);
  w->font = QJL_FontCreate(FONT_ARC, 0, 0, 0, h);
  w->msgData = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_FILE, h);
  LoadSysMsgBox(MSG_LAYER, FRAME_CHAR, FRAME_PALETTE, 0, h);
  if (QJL_ArcTool *font = QJL_ArcSysCreateFileHandle(FONT_ARC, h)) {
    if (Has(font, FONT_PALETTE)) QJL_G2DIOLoadArcVCLRDefault(font, FONT_PALETTE, G2DIO_PLTT_SUB_BG, 320, 32, h);
    QJL_ArcToolFree(font);
  }
  QJL_TextRndResetColorIndexLUT();
  // The manager serves both the print stream and the wait icon, so it has to outlive them.
  w->tasks = QJL_TCBExMgrCreate(h, h, TASKS, TASK_WORK);
  w->printQueue = PrintQueue_CreateDefault(h);
  // The menu resources are given the font and the print queue, so both must be created before this
  // call.
  w->menuRes = AppTaskMenuRes_Create(MSG_LAYER, MENU_PALETTE, w->font, w->printQueue, h);
  QJL_NetSetIconScreen(0, h);
}

// The caller owns the returned buffer and must free it. Null means the message data did not load
// or has no such line.
QJL_StrBuf *Line(MusShotInfo *w, u32 message) {
  if (!w->msgData || message >= QJL_MsgDataGetLineCount(w->msgData)) return nullptr;
  return QJL_MsgDataLoadStrbufNew(w->msgData, message);
}

// The stream goes before the text it prints from. Both pointers are cleared, so a repeated call
// does nothing.
void DropStream(MusShotInfo *w) {
  if (w->stream) PrintStream_Delete(w->stream), w->stream = nullptr;
  if (w->text) QJL_StrBufFree(w->text), w->text = nullptr;
}

// With atOnce the text goes to the print queue and printNow asks MusShotInfo_Main to send the
// window again once drawing is done. Otherwise a stream prints it at the player's text speed. The
// text buffer is held until the next DropStream, so it outlasts either kind of printing.
void PrintMessage(MusShotInfo *w, u32 message, BOOL atOnce) {
  DropStream(w);
  if (!w->msgWin) return;
  QJL_BitmapFill(BmpWin_GetBitmap(w->msgWin), 15);
  w->text = Line(w, message);
  if (w->text) {
    if (atOnce) {
      PrintQueue_Print(w->printQueue, BmpWin_GetBitmap(w->msgWin), 0, 0, w->text, w->font);
      w->printNow = 1;
    } else {
      w->stream = PrintStream_Create(w->msgWin, 0, 0, w->text, w->font, TextSpeed_GetCurrentWait(), w->tasks,
                                     PRINT_PRIORITY, w->heapId, 0);
    }
  }
  BmpWin_MakeFrameScreen(w->msgWin, FRAME_CHAR, FRAME_PALETTE);
  BmpWin_FlushChar(w->msgWin);
  BmpWin_FlushMap(w->msgWin);
}

void OpenMenu(MusShotInfo *w) {
  AppTaskMenuItem items[2] = {};
  const u32 lines[2] = {MSG_KEEP, MSG_DONT};
  for (u32 i = 0; i < 2; i++) {
    items[i].label = Line(w, lines[i]);
    // A missing line becomes an empty label, so the menu keeps both answers and the loop at the
    // end has a buffer to free for each.
    if (!items[i].label) items[i].label = QJL_StrBufCreate(1, w->heapId);
    items[i].colour = (u16)MENU_COLOUR;
    items[i].type = APPTASKMENU_PLAIN;
  }
  AppTaskMenuInit init{};
  init.heapId = w->heapId;
  init.itemCount = 2;
  init.items = items;
  init.x = 24;
  init.y = 6;
  init.width = 8;
  init.height = 3;
  w->menu = AppTaskMenu_Create(&init, w->menuRes);
  for (AppTaskMenuItem &item : items) QJL_StrBufFree(item.label);
}

void CloseMenu(MusShotInfo *w) {
  if (w->menu) AppTaskMenu_Free(w->menu), w->menu = nullptr;
}

// After the choice: alone the screen ends; linked the players meet first.
void AfterChoice(MusShotInfo *w) {
  if (!w->comm) {
    w->state = MUS_SHOT_INFO_FINISHED;
    return;
  }
  // State 4 polls for this same timing number, so the two must stay equal.
  MusComm_SendTiming(w->comm, MUSICAL_SHOT_TIMING);
  PrintMessage(w, MSG_WAITING, TRUE);
  w->state = 4;
}

void RunState(MusShotInfo *w) {
  switch (w->state) {
  case 0:
    QJL_SndSEPlay((u16)SE_SHUTTER);
    w->state = 1;
    // The shutter sound plays once, because the state is already 1 if the wipe is still running
    // and this call leaves early.
    [[fallthrough]];
  case 1:
    if (!QJL_WipeIsFinished()) break;
    if (w->mode == MUSICAL_SHOT_MODE_KEEP) {
      PrintMessage(w, MSG_QUESTION, FALSE);
      w->state = 2;
    } else {
      w->state = 5;
    }
    break;
  case 2:
    // MusShotInfo_Main clears the stream when printing ends. If no stream was ever made, for lack
    // of a window or text, the menu opens straight away.
    if (w->stream) break;
    OpenMenu(w);
    w->state = 3;
    break;
  case 3:
    // A network error ends the screen before the cursor is read, so no answer counts and no timing
    // is sent.
    if (NetError()) {
      CloseMenu(w);
      w->state = MUS_SHOT_INFO_FINISHED;
      break;
    }
    if (!w->menu) {
      // No menu could be laid out: nothing is kept.
      AfterChoice(w);
      break;
    }
    AppTaskMenu_Update(w->menu);
    if (!AppTaskMenu_IsFlashFinished(w->menu)) break;
    {
      // The cursor must be read before CloseMenu frees the menu. Position 0 is the MSG_KEEP item,
      // following the order of lines in OpenMenu.
      const u8 choice = AppTaskMenu_GetCursorPos(w->menu);
      CloseMenu(w);
      if (choice == 0 && w->save && w->shot) std::memcpy(MusicalSave_GetShot(w->save), w->shot, MUSICAL_SHOT_SIZE);
    }
    AfterChoice(w);
    break;
  case 4:
    // Only AfterChoice leads here, and only with a non-null comm. The error test keeps a broken
    // link from holding the screen forever.
    if (MusComm_IsTimingReached(w->comm, MUSICAL_SHOT_TIMING) || NetError()) w->state = MUS_SHOT_INFO_FINISHED;
    break;
  case 5:
    if ((GCTX_HIDGetPressedKeys() & KEY_B) || QJL_HIDGetTouchPressedRect(MUS_SHOT_INFO_RETURN_RECT) >= 0) {
      QJL_SndSEPlay((u16)SE_RETURN);
      if (w->returnButton) ClActor_ChangeSequence(w->returnButton, RETURN_PRESSED_SEQ);
      w->state = 6;
    }
    break;
  case 6:
    // The pressed animation plays out before the screen ends; without a sprite it ends on the next
    // call.
    if (!w->returnButton || !ClActor_IsAnimActive(w->returnButton)) w->state = MUS_SHOT_INFO_FINISHED;
    break;
  default: break;
  }
}

} // namespace

// The shot, save and comm pointers are borrowed: MusShotInfo_Delete doesn't free them, and they
// must stay valid while the screen runs.
MusShotInfo *MusShotInfo_Create(const MusicalShotData *shot, MusicalSave *save, u32 mode, void *comm, HeapID heap) {
  MusShotInfo *w = (MusShotInfo *)QJL_HeapAlloc(heap, sizeof(MusShotInfo), TRUE);
  std::memset(w, 0, sizeof *w);
  w->heapId = heap;
  w->mode = mode;
  w->state = mode == MUSICAL_SHOT_MODE_KEEP ? 0 : 1;
  w->shot = shot;
  w->save = save;
  w->comm = comm;
  // Zero counts as a loaded handle in MusShotInfo_Delete, so the cleared memory alone would make
  // it free resources that were never loaded.
  w->barPltt = w->barChars = w->barCells = -1;
  SetUpBackgrounds(w);
  if (mode == MUSICAL_SHOT_MODE_VIEW) SetUpReturnButton(w);
  SetUpMessages(w);
  return w;
}

void MusShotInfo_Main(MusShotInfo *w) {
  if (!w) return;
  RunState(w);
  // RunState has already run in this call, so the menu opens on the next one.
  if (w->stream && PrintStream_GetState(w->stream) == 2) {
    PrintStream_Delete(w->stream);
    w->stream = nullptr;
  }
  PrintQueue_Main(w->printQueue);
  // The flush in PrintMessage may come before the queued text is drawn. Once the bitmap is no
  // longer pending, the window is sent again with its text, and the wait icon is made if there is
  // none yet.
  if (w->printNow && !PrintQueue_IsBitmapPending(w->printQueue, w->msgWin ? BmpWin_GetBitmap(w->msgWin) : nullptr)) {
    w->printNow = 0;
    if (w->msgWin) {
      if (!w->waitIcon) w->waitIcon = WaitIcon_CreateTCBEx(w->tasks, w->msgWin, 15, 16, w->heapId);
      BmpWin_FlushChar(w->msgWin);
    }
  }
  QJL_TCBExMgrUpdate(w->tasks);
  // The backdrop moves on every second call, so frames 2, 4 and 6 scroll it.
  if (++w->frames % 2 == 0) {
    QJL_BGSysMoveBGReq(BACKDROP_LAYER, 1, 1);
    QJL_BGSysMoveBGReq(BACKDROP_LAYER, 5, 1);
  }
}

// Null counts as finished, so a caller polling after a missing creation does not wait forever.
BOOL MusShotInfo_IsFinished(const MusShotInfo *w) { return !w || w->state == MUS_SHOT_INFO_FINISHED; }

// The order matters: the menu goes before its resources, and these before the queue and font they
// were given. The button goes before its graphics and unit, and the task manager after the icon
// and stream that run on it.
void MusShotInfo_Delete(MusShotInfo *w) {
  if (!w) return;
  CloseMenu(w);
  if (w->menuRes) AppTaskMenuRes_Free(w->menuRes);
  if (w->returnButton) ClActor_Delete(w->returnButton);
  if (w->barPltt >= 0) ClActSys_FreePltt((u32)w->barPltt);
  if (w->barChars >= 0) ClActSys_FreeChars((u32)w->barChars);
  if (w->barCells >= 0) ClActSys_FreeCellAnims((u32)w->barCells);
  if (w->unit) ClActUnit_Delete(w->unit);
  PrintQueue_Clear(w->printQueue);
  PrintQueue_Free(w->printQueue);
  if (w->waitIcon) WaitIcon_Free(w->waitIcon);
  DropStream(w);
  if (w->msgData) QJL_MsgDataFree(w->msgData);
  if (w->msgWin) BmpWin_Free(w->msgWin);
  if (w->font) QJL_FontFree(w->font);
  QJL_TCBExMgrFree(w->tasks);
  for (u32 layer : {MSG_LAYER, BAR_LAYER, BACKDROP_LAYER}) QJL_BGSysReleaseBG(layer);
  QJL_HeapFree(w);
}

} // namespace QZ_NS
