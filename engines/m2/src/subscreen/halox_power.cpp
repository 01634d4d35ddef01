// The communication hub's power panel: asks whether to switch the hub's
// wireless on or off, switches it and starts or ends the background
// communication with it, or tells the player the machine's wireless is off.
#include "m2/halox_power.h"

#include <cstring>
#include <initializer_list>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/app_task_menu.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/extra_blocks.h"
#include "m2/field_save.h"
#include "m2/field_subscreen.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_comm_sys.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/key_cursor.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/print_queue.h"
#include "m2/qjl_net.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/win_frame.h"
#include "m2/wipe.h"

namespace QZ_NS {

// Init gives these set-ups to layers 6, 5 and 4, which carry the graphics, the two text windows
// and the menu.
QZ_MACHDATA static QJL_BGSysHeader sBG6Setup;
QZ_ASSET(QZ_GAME_CODE, "halox_power_sBG6Setup", sBG6Setup, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA static QJL_BGSysHeader sBG5Setup;
QZ_ASSET(QZ_GAME_CODE, "halox_power_sBG5Setup", sBG5Setup, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA static QJL_BGSysHeader sBG4Setup;
QZ_ASSET(QZ_GAME_CODE, "halox_power_sBG4Setup", sBG4Setup, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA static u32 sPaletteFileIds[2];
QZ_ASSET(QZ_GAME_CODE, "halox_power_sPaletteFileIds", sPaletteFileIds, "u32")
QZ_MACHDATA static AppTaskMenuItem sMenuItems[HALOX_POWER_MENU_ITEMS];
QZ_ASSET(QZ_GAME_CODE, "halox_power_sMenuItems", sMenuItems, "ptr,u16,s32")
QZ_MACHDATA static AppTaskMenuInit sMenuInit;
QZ_ASSET(QZ_GAME_CODE, "halox_power_sMenuInit", sMenuInit, "u32,u8,ptr,u32,u8*4")

namespace {

// The upper window is made 6 rows high but first shown with 4, and NOTICE_H later uses the full 6.
// PALETTE_BYTES is one palette of 16 two-byte colours, so the font palette loaded at that offset
// becomes palette 1, the one WINDOW_PALETTE names.
enum : u32 {
  LAYER_TEXT = 6,
  LAYER_WINDOW = 5,
  LAYER_MENU = 4,
  FIRST_LAYER = 4,
  LAST_LAYER = 7,
  FONT_DEFAULT = 23,
  MSG_ARCHIVE = 2,
  MSG_FILE = 25,
  MSG_ASK_ON = 0,
  MSG_SWITCHED_ON = 1,
  MSG_ASK_OFF = 2,
  MSG_EXPLAIN = 3,
  MSG_NO_WIRELESS = 4,
  MSG_YES = 5,
  MSG_NO = 6,
  GRAPHICS_ARCHIVE = 287,
  GRAPHICS_CHARS = 2,
  GRAPHICS_SCREEN = 3,
  FONT_PALETTE_ARCHIVE = 23,
  FONT_PALETTE_FILE = 5,
  PALETTE_BYTES = 32,
  MENU_PALETTE = 3,
  FRAME_PALETTE = 2,
  WINDOW_PALETTE = 1,
  WINDOW_FILL = 15,
  UPPER_X = 1,
  UPPER_Y = 1,
  UPPER_W = 30,
  UPPER_H = 6,
  UPPER_SHOWN = 4,
  LOWER_X = 1,
  LOWER_Y = 13,
  LOWER_W = 30,
  LOWER_H = 10,
  LOWER_MOVED_Y = 6,
  NOTICE_H = 6,
};

GameData *Data(HaloxPowerOnOff *w) { return GSYS_GetGameData(w->system); }
BOOL LowBattery(HaloxPowerOnOff *w) { return GSYS_IsLowBatteryHaloxOff(w->system); }
BOOL CommBooted(HaloxPowerOnOff *w) { return w->comm && GameCommSys_BootCheck(w->comm) != 0; }
// This only asks for the end. The sequences must poll CommBooted on later frames to learn when the
// communication is really down.
void EndComm(HaloxPowerOnOff *w) {
  if (CommBooted(w)) GameCommSys_ExitReq(w->comm);
}

// Queues the text, then draws the frame and transfers the window. The queued text is worked off by
// PrintQueue_Main, which HaloxPowerOnOff_Update calls each frame.
void Print(HaloxPowerOnOff *w, BmpWin *win, u32 message) {
  if (!win) return;
  QJL_StrBuf *text = QJL_MsgDataLoadStrbufNew(w->msg, message);
  PrintQueue_Print(w->queue, BmpWin_GetBitmap(win), 0, 0, text, w->font);
  QJL_StrBufFree(text);
  BmpWin_DrawFrame(win, FALSE, (u16)w->frameChars, FRAME_PALETTE);
  BmpWin_Transfer(win);
}

// Clears the old frame and pixels and flushes the map before printing, so that nothing of the
// former message or border is left around the new size.
void PrintResized(HaloxPowerOnOff *w, BmpWin *win, u8 height, u32 message) {
  if (!win) return;
  BmpWin_SetHeight2(win, height);
  QJL_BitmapFill(BmpWin_GetBitmap(win), WINDOW_FILL);
  BmpWin_ClearFrame(win, FALSE);
  BmpWin_FlushMap(win);
  Print(w, win, message);
}

void OpenMenu(HaloxPowerOnOff *w) {
  AppTaskMenuItem items[HALOX_POWER_MENU_ITEMS];
  // The shared table is only a template: the labels are strings loaded for this menu, so they are
  // filled into a local copy and freed once the menu has been created. Item 0 must stay the yes
  // answer, because MenuYes tests for cursor position 0.
  for (u32 i = 0; i < HALOX_POWER_MENU_ITEMS; i++) items[i] = sMenuItems[i];
  items[0].label = QJL_MsgDataLoadStrbufNew(w->msg, MSG_YES);
  items[1].label = QJL_MsgDataLoadStrbufNew(w->msg, MSG_NO);
  AppTaskMenuInit init = sMenuInit;
  init.heapId = w->heapId;
  init.items = items;
  w->menu = AppTaskMenu_CreateFastFlash(&init, w->menuRes);
  if (w->menu) AppTaskMenu_SetLocked(w->menu, TRUE);
  for (AppTaskMenuItem &item : items) QJL_StrBufFree(item.label);
}

void CloseMenu(HaloxPowerOnOff *w) {
  if (w->menu) AppTaskMenu_Free(w->menu);
  // Cleared so that HaloxPowerOnOff_Free can call this again and UpdateMenu does nothing from then
  // on.
  w->menu = nullptr;
}

// A menu that could not be created counts as finished, and MenuYes is then false, so the sequence
// goes on as if no had been chosen instead of waiting for ever.
BOOL MenuDone(HaloxPowerOnOff *w) { return !w->menu || AppTaskMenu_IsFlashFinished(w->menu); }
BOOL MenuYes(HaloxPowerOnOff *w) { return w->menu && AppTaskMenu_GetCursorPos(w->menu) == 0; }

void UpdateMenu(HaloxPowerOnOff *w) {
  if (w->menu) AppTaskMenu_Update(w->menu);
}

// Runs one step a frame and returns TRUE when the panel may close. Steps 0 to 2 ask and wait for
// the answer, 3 and 4 show the notice, and 5 and 6 take the communication down again if the
// battery is low. A no jumps from 2 to 5.
BOOL SwitchOn(HaloxPowerOnOff *w) {
  switch (w->step) {
  case 0:
    Print(w, w->upper, MSG_ASK_ON);
    Print(w, w->lower, MSG_EXPLAIN);
    OpenMenu(w);
    GameData_SetHaloxPowerRequest(Data(w), 0);
    w->step = 1;
    break;
  case 1:
    // The answer is not looked at before the wipe has ended.
    if (QJL_WipeIsFinished()) w->step = 2;
    break;
  case 2:
    if (!MenuDone(w)) break;
    // The cursor has to be read before CloseMenu, since without a menu the answer is always no.
    if (MenuYes(w)) {
      GSYS_SetHaloxOn(w->system, TRUE);
      GSYS_TryBootGameComm(w->system);
      w->step = 3;
    } else {
      w->step = 5;
    }
    CloseMenu(w);
    break;
  case 3:
    PrintResized(w, w->upper, NOTICE_H, MSG_SWITCHED_ON);
    if (w->cursor && w->upper) KeyCursor_Draw(w->cursor, BmpWin_GetBitmap(w->upper), WINDOW_FILL);
    w->step = 4;
    break;
  case 4: {
    const BOOL pressed = w->cursor && w->upper && KeyCursor_UpdateWait(w->cursor, w->upper);
    // A low battery ends the wait without a key press, so that step 5 can shut the communication
    // down.
    if (!pressed && !LowBattery(w)) break;
    if (w->cursor && w->upper) {
      KeyCursor_Erase(w->cursor, BmpWin_GetBitmap(w->upper), WINDOW_FILL);
      BmpWin_Transfer(w->upper);
    }
    w->step = 5;
    break;
  }
  case 5:
    if (!LowBattery(w)) return TRUE;
    EndComm(w);
    w->step = 6;
    break;
  // Step 6 stays here until the communication requested to end is no longer booted.
  default: return !CommBooted(w);
  }
  UpdateMenu(w);
  return FALSE;
}

// Works like SwitchOn, but a low battery counts as a yes even while the menu is still open. The
// choice is kept in switchOff, because the menu is already gone when step 3 acts on it.
BOOL SwitchOff(HaloxPowerOnOff *w) {
  switch (w->step) {
  case 0:
    Print(w, w->upper, MSG_ASK_OFF);
    Print(w, w->lower, MSG_EXPLAIN);
    OpenMenu(w);
    GameData_SetHaloxPowerRequest(Data(w), 0);
    w->step = 1;
    break;
  case 1:
    if (QJL_WipeIsFinished()) w->step = 2;
    break;
  case 2:
    if (!MenuDone(w) && !LowBattery(w)) break;
    if (!MenuYes(w) && !LowBattery(w)) {
      w->switchOff = 0;
    } else {
      EndComm(w);
      w->switchOff = 1;
    }
    CloseMenu(w);
    w->step = 3;
    break;
  case 3:
    if (w->switchOff) {
      // The hub is marked off only after the communication has gone down; until then step 3
      // repeats each frame.
      if (CommBooted(w)) break;
      GSYS_SetHaloxOn(w->system, FALSE);
    }
    w->step = 4;
    break;
  default: return TRUE;
  }
  UpdateMenu(w);
  return FALSE;
}

BOOL NoWireless(HaloxPowerOnOff *w) {
  switch (w->step) {
  case 0:
    if (w->upper) BmpWin_ClearScreen(w->upper);
    if (w->lower) {
      // The window is cleared at its old place before it moves from row 13 to row 6, or its old
      // picture would stay on the map.
      BmpWin_ClearScreen(w->lower);
      BmpWin_SetPosY(w->lower, LOWER_MOVED_Y);
      BmpWin_Transfer(w->lower);
    }
    Print(w, w->lower, MSG_NO_WIRELESS);
    GameData_SetHaloxPowerRequest(Data(w), 0);
    w->step = 1;
    return FALSE;
  case 1:
    if (QJL_WipeIsFinished()) w->step = 2;
    return FALSE;
  case 2:
    if (QJL_HIDIsTouchPressed()) w->step = 3;
    return FALSE;
  default: return TRUE;
  }
}

typedef BOOL (*SeqFunc)(HaloxPowerOnOff *w);
// Indexed by the sequence number that HaloxPowerOnOff_Create stores, so the order must match the
// HALOX_POWER_ values.
QZ_MACHDATA SeqFunc sSeqFuncs[] = {SwitchOn, SwitchOff, NoWireless};

void CreateLayer(u32 layer, const QJL_BGSysHeader *setup) {
  QJL_BGSysCreateBG(layer, setup, BG_MODE_TEXT);
  QJL_BGSysClearScr(layer);
  QJL_BGSysLoadScr(layer);
  QJL_BGSysSetBGEnabled(layer, TRUE);
}

// Returns null if the window cannot be made; the code that uses the two windows tests for that.
BmpWin *NewWindow(u8 x, u8 y, u8 width, u8 height) {
  BmpWin *win = BmpWin_CreateDynamic(LAYER_WINDOW, x, y, width, height, WINDOW_PALETTE, FALSE);
  if (!win) return nullptr;
  QJL_BitmapFill(BmpWin_GetBitmap(win), WINDOW_FILL);
  BmpWin_Transfer(win);
  return win;
}

// The font and the queue come first because the menu resources are built from them. The layers are
// switched off before they are set up again, so the old contents are not seen changing.
void Init(HaloxPowerOnOff *w) {
  const HeapID heap = (HeapID)w->heapId;
  w->font = QJL_FontCreate(FONT_DEFAULT, 0, 0, 0, heap);
  QJL_TextRndResetColorIndexLUT();
  w->msg = QJL_MsgSysLoadData(0, MSG_ARCHIVE, MSG_FILE, heap);
  w->queue = PrintQueue_CreateDefault(heap);
  for (u32 layer = FIRST_LAYER; layer <= LAST_LAYER; layer++) QJL_BGSysSetBGEnabled(layer, FALSE);
  CreateLayer(LAYER_TEXT, &sBG6Setup);
  CreateLayer(LAYER_WINDOW, &sBG5Setup);
  CreateLayer(LAYER_MENU, &sBG4Setup);
  const u32 gender = getTrainerGender(GetGameDataPlayerInfo(Data(w))) & 1;
  QJL_BGSysLoadVCLRDefault(GRAPHICS_ARCHIVE, sPaletteFileIds[gender], G2DIO_PLTT_SUB_BG, 0, PALETTE_BYTES, heap);
  // The low 16 bits are the character position and the high 16 bits the size; HaloxPowerOnOff_Free
  // splits the value the same way.
  w->layer6Chars = QJL_BGSysLoadVCGRDynamic(GRAPHICS_ARCHIVE, GRAPHICS_CHARS, LAYER_TEXT, 0, FALSE, heap);
  loadBGScrToVramByVarcNoReserve(GRAPHICS_ARCHIVE, GRAPHICS_SCREEN, LAYER_TEXT, 0, w->layer6Chars & 0xFFFF, 0, FALSE,
                                 heap);
  w->menuRes = AppTaskMenuRes_Create(LAYER_MENU, MENU_PALETTE, w->font, w->queue, heap);
  QJL_BGSysLoadVCLRDefault(FONT_PALETTE_ARCHIVE, FONT_PALETTE_FILE, G2DIO_PLTT_SUB_BG, PALETTE_BYTES, PALETTE_BYTES,
                           heap);
  w->frameChars = LoadCursorImageEndOfHeap(LAYER_WINDOW, FRAME_PALETTE, 0, heap);
  w->upper = NewWindow(UPPER_X, UPPER_Y, UPPER_W, UPPER_H);
  // The bitmap was made with 6 rows, so PrintResized can later raise the height again without a
  // new window.
  if (w->upper) BmpWin_SetHeight2(w->upper, UPPER_SHOWN);
  w->lower = NewWindow(LOWER_X, LOWER_Y, LOWER_W, LOWER_H);
  w->tasks = QJL_TCBExMgrCreate(heap, heap, 1, 4);
  w->cursor = KeyCursor_Create(WINDOW_FILL, TRUE, TRUE, heap);
  QJL_NetSetIconScreen(0, heap);
  FieldSubscreen_LoadBackdrop(w->subscreen, heap);
}

}  // namespace

HaloxPowerOnOff *HaloxPowerOnOff_Create(FieldSubscreen *subscreen, GameSystem *system, HeapID heap) {
  auto *w = (HaloxPowerOnOff *)QJL_HeapAllocate(heap, sizeof(HaloxPowerOnOff), TRUE, __FILE_NAME__, __LINE__);
  w->heapId = heap;
  w->system = system;
  w->comm = GSYS_GetGameCommSystem(system);
  w->subscreen = subscreen;
  Init(w);
  if (isWirelessEnabled()) w->sequence = GSYS_IsHaloxOn(system) ? HALOX_POWER_OFF : HALOX_POWER_ON;
  else w->sequence = HALOX_POWER_NO_WIRELESS;
  // Runs step 0 at once, so the question is already being printed when the caller gets the panel.
  HaloxPowerOnOff_Update(w, TRUE);
  return w;
}

void HaloxPowerOnOff_Update(HaloxPowerOnOff *w, BOOL) {
  if (!w) return;
  // The finished flag makes the return request go out once. The print queue below still runs
  // afterwards, so pending text gets drawn.
  if (!w->finished && sSeqFuncs[w->sequence % 3](w)) {
    FieldSubscreen_SaveReturnSubscreen(w->subscreen, HALOX_POWER_DONE);
    w->finished = 1;
  }
  PrintQueue_Main(w->queue);
}

// Takes things down users first: the windows need the queue to finish their text, and the menu
// resources were made from the font and the queue, so those two go near the end.
void HaloxPowerOnOff_Free(HaloxPowerOnOff *w) {
  if (!w) return;
  const HeapID heap = (HeapID)w->heapId;
  FieldSubscreen_ResumeField(w->subscreen, heap);
  CloseMenu(w);
  if (w->cursor) KeyCursor_Free(w->cursor);
  if (w->tasks) {
    QJL_TCBExMgrFreeTasks(w->tasks);
    QJL_TCBExMgrFree(w->tasks);
  }
  for (BmpWin *win : {w->upper, w->lower}) {
    if (!win) continue;
    // Text still queued for the window is drawn before its pixels go.
    while (PrintQueue_IsBitmapPending(w->queue, BmpWin_GetBitmap(win))) PrintQueue_Main(w->queue);
    BmpWin_Free(win);
  }
  FreeCursorImageEndOfHeap(LAYER_WINDOW, w->frameChars);
  if (w->menuRes) AppTaskMenuRes_Free(w->menuRes);
  if (w->layer6Chars) QJL_BGSysFreeCharMemory(LAYER_TEXT, w->layer6Chars & 0xFFFF, w->layer6Chars >> 16);
  for (u32 layer : {LAYER_TEXT, LAYER_WINDOW, LAYER_MENU}) QJL_BGSysReleaseBG(layer);
  QJL_BGSysSetBGEnabled(LAYER_TEXT, FALSE);
  QJL_BGSysSetBGEnabled(LAYER_WINDOW, FALSE);
  PrintQueue_Clear(w->queue);
  PrintQueue_Free(w->queue);
  QJL_MsgDataFree(w->msg);
  QJL_FontFree(w->font);
  std::memset(w, 0, sizeof *w);
  QJL_HeapFree(w);
}

}  // namespace QZ_NS
