// The endless dungeon's retire question on the field's lower screen: the
// event that switches the lower screen to it and waits for the answer, and
// the screen itself, a message over the player's backdrop with a two-item
// menu.
#include "m2/infinity_dungeon_retire.h"

#include <initializer_list>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/app_task_menu.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/font.h"
#include "m2/bmpwin.h"
#include "m2/field_proc_link.h"
#include "m2/field_save.h"
#include "m2/field_subscreen.h"
#include "m2/fieldmap.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/print_queue.h"
#include "m2/qjl_net.h"
#include "m2/strbuf.h"
#include "m2/services.h"
#include "m2/win_frame.h"
#include "m2/wipe.h"

namespace QZ_NS {

// Asks on the lower screen whether to leave the dungeon and hands the answer back to the caller.
// An event requests the screen and then polls the subscreen's return value. The screen prints the
// question, waits for the wipe, runs a two-item menu and saves the return value that the event is
// waiting for. The event then writes the caller's answer, requests the next lower screen and ends
// when that is ready. The screen itself must be created, updated each frame and freed by its
// owner.
QZ_MACHDATA static QJL_BGSysHeader sMessageBGSetup;
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_retire_sMessageBGSetup", sMessageBGSetup, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA static QJL_BGSysHeader sMenuBGSetup;
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_retire_sMenuBGSetup", sMenuBGSetup, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA static QJL_BGSysHeader sFrameBGSetup;
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_retire_sFrameBGSetup", sFrameBGSetup, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA static u32 sPlayerPaletteFiles[2];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_retire_sPlayerPaletteFiles", sPlayerPaletteFiles, "u32")
QZ_MACHDATA static AppTaskMenuItem sMenuItems[RETIRE_MENU_ITEMS];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_retire_sMenuItems", sMenuItems, "ptr,u16,s32")
QZ_MACHDATA static AppTaskMenuInit sMenuInit;
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_retire_sMenuInit", sMenuInit, "u32,u8,ptr,u32,u8*4")

namespace {

// The screen saves RETURN_LEAVE or RETURN_STAY for the event, which translates them into
// ANSWER_LEAVE or ANSWER_STAY for its caller.
enum : u32 {
  RETIRE_SUBSCREEN = 12,
  RETURN_LEAVE = 15,
  RETURN_STAY = 16,
  ANSWER_LEAVE = 5,
  ANSWER_STAY = 0,
  LAYER_MESSAGE = 6,
  LAYER_MENU = 5,
  LAYER_FRAME = 4,
  FIRST_LAYER = 4,
  LAST_LAYER = 7,
  FONT_DEFAULT = 23,
  MSG_ARCHIVE = 2,
  MSG_FILE = 52,
  MSG_QUESTION = 0,
  MSG_LEAVE = 1,
  MSG_STAY = 2,
  GRAPHICS_ARCHIVE = 287,
  GRAPHICS_CHARS = 2,
  GRAPHICS_SCREEN = 3,
  FONT_PALETTE_ARCHIVE = 23,
  FONT_PALETTE_FILE = 5,
  PALETTE_BYTES = 32,
  MENU_PALETTE = 3,
  CURSOR_PALETTE = 2,
  WINDOW_PALETTE = 1,
  WINDOW_X = 1,
  WINDOW_Y = 1,
  WINDOW_WIDTH = 30,
  WINDOW_HEIGHT = 7,
  WINDOW_FILL = 15,
};

struct RetireEvent {
  Field *field;
  // Written when the answer arrives, so it must stay valid until the event ends. It may be null if
  // the caller does not want the answer.
  s32 *answer;
  s32 mode;
};

FieldSubscreen *SubscreenOf(Field *field) { return field ? Field_GetSubscreen(field) : nullptr; }

// Steps through request, answer and wait, with *seq holding the place between calls; TRUE ends the
// event. Without a field or a lower screen it ends at once and leaves the answer unwritten.
BOOL RetireEvent_Main(GameEvent *, int *seq, void *data) {
  RetireEvent *e = (RetireEvent *)data;
  FieldSubscreen *s = SubscreenOf(e->field);
  if (!s) return TRUE;
  switch (*seq) {
  case 0:
    FieldSubscreen_ReqChange(s, RETIRE_SUBSCREEN);
    *seq = 1;
    return FALSE;
  case 1: {
    const u32 ret = FieldSubscreen_GetReturnSubscreen(s);
    // Zero means the question is still open. A value is cleared once read, so that it cannot be
    // taken for the answer to a later question.
    if (ret == 0) return FALSE;
    FieldSubscreen_ResetReturnSubscreen(s);
    if (ret == RETURN_LEAVE) {
      // On leaving, the screen shown before comes back if it was one of these two; any other mode
      // goes to the hub.
      const bool back = e->mode == (s32)SUBSCREEN_FMISSION || e->mode == (s32)SUBSCREEN_BEACON_VIEW;
      FieldSubscreen_ReqChange(s, back ? (u32)e->mode : SUBSCREEN_HUB);
      if (e->answer) *e->answer = ANSWER_LEAVE;
    } else {
      FieldSubscreen_ReqChange(s, SUBSCREEN_MENU);
      if (e->answer) *e->answer = ANSWER_STAY;
    }
    *seq = 2;
    return FALSE;
  }
  // Keeps the event alive until the requested screen change is done.
  default: return FieldSubscreen_IsReady(s);
  }
}

void CreateLayer(u32 layer, const QJL_BGSysHeader *setup) {
  QJL_BGSysCreateBG(layer, setup, 0);
  QJL_BGSysClearScr(layer);
  QJL_BGSysLoadScr(layer);
  QJL_BGSysSetBGEnabled(layer, TRUE);
}

// The tables are copied because the labels and the heap are known only at run time. The item array
// is local and the labels are freed before returning, so the menu must be finished with both once
// it has been created. Item 0 is leave and item 1 is stay; InfDungeonRetire_Update relies on that
// order.
void CreateMenu(InfDungeonRetire *w) {
  AppTaskMenuItem items[RETIRE_MENU_ITEMS];
  for (u32 i = 0; i < RETIRE_MENU_ITEMS; i++) items[i] = sMenuItems[i];
  items[0].label = QJL_MsgDataLoadStrbufNew(w->msg, MSG_LEAVE);
  items[1].label = QJL_MsgDataLoadStrbufNew(w->msg, MSG_STAY);
  AppTaskMenuInit init = sMenuInit;
  init.heapId = w->menuHeap;
  init.items = items;
  w->menu = AppTaskMenu_CreateFastFlash(&init, w->menuRes);
  if (w->menu) AppTaskMenu_SetLocked(w->menu, FALSE);
  for (AppTaskMenuItem &item : items) QJL_StrBufFree(item.label);
}

}  // namespace

static_assert(sizeof(RetireEvent) <= 24, "the retire event's data");

GameEvent *InfDungeonRetire_CreateEvent(GameSystem *system, Field *field, s32 lowerScreenMode, s32 *result) {
  GameEvent *event = GameEvent_Create(system, nullptr, RetireEvent_Main, sizeof(RetireEvent));
  RetireEvent *e = (RetireEvent *)GameEvent_GetData(event);
  e->field = field;
  e->answer = result;
  e->mode = lowerScreenMode;
  return event;
}

void InfDungeonRetire_Init(InfDungeonRetire *w, HeapID heap) {
  w->font = QJL_FontCreate(FONT_DEFAULT, 0, 0, 0, heap);
  QJL_TextRndResetColorIndexLUT();
  w->msg = QJL_MsgSysLoadData(0, MSG_ARCHIVE, MSG_FILE, heap);
  w->queue = PrintQueue_CreateDefault(heap);

  // Layers 4 to 7 are switched off first, and 4, 5 and 6 are then created again. Layer 7 stays
  // off.
  for (u32 layer = FIRST_LAYER; layer <= LAST_LAYER; layer++) QJL_BGSysSetBGEnabled(layer, FALSE);
  CreateLayer(LAYER_MESSAGE, &sMessageBGSetup);
  CreateLayer(LAYER_MENU, &sMenuBGSetup);
  CreateLayer(LAYER_FRAME, &sFrameBGSetup);
  // The mask keeps the index inside the two-entry palette table.
  const u32 sex = getTrainerGender(GetGameDataPlayerInfo(GSYS_GetGameData(w->system))) & 1;
  QJL_BGSysLoadVCLRDefault(GRAPHICS_ARCHIVE, sPlayerPaletteFiles[sex], G2DIO_PLTT_SUB_BG, 0, PALETTE_BYTES, heap);
  // Two values are packed into one: the low half is where the characters were placed, which the
  // screen data below needs, and InfDungeonRetire_Exit uses both halves to free them.
  w->layer6Chars = QJL_BGSysLoadVCGRDynamic(GRAPHICS_ARCHIVE, GRAPHICS_CHARS, LAYER_MESSAGE, 0, FALSE, heap);
  loadBGScrToVramByVarcNoReserve(GRAPHICS_ARCHIVE, GRAPHICS_SCREEN, LAYER_MESSAGE, 0, w->layer6Chars & 0xFFFF, 0, FALSE,
                                 heap);

  w->menuRes = AppTaskMenuRes_Create(LAYER_FRAME, MENU_PALETTE, w->font, w->queue, heap);

  // The offset of 32 bytes is one palette of 16 two-byte colours, so this fills palette 1, the one
  // the window uses, and leaves the backdrop's palette 0 alone.
  QJL_BGSysLoadVCLRDefault(FONT_PALETTE_ARCHIVE, FONT_PALETTE_FILE, G2DIO_PLTT_SUB_BG, PALETTE_BYTES, PALETTE_BYTES,
                           heap);
  w->cursorChars = (s32)LoadCursorImageEndOfHeap(LAYER_MENU, CURSOR_PALETTE, 0, heap);
  w->window = BmpWin_CreateDynamic(LAYER_MENU, WINDOW_X, WINDOW_Y, WINDOW_WIDTH, WINDOW_HEIGHT, WINDOW_PALETTE, FALSE);
  if (w->window) {
    QJL_BitmapFill(BmpWin_GetBitmap(w->window), WINDOW_FILL);
    BmpWin_Transfer(w->window);
  }

  QJL_NetSetIconScreen(0, heap);
  FieldSubscreen_LoadBackdrop(w->subscreen, heap);
}

InfDungeonRetire *InfDungeonRetire_Create(FieldSubscreen *subscreen, GameSystem *system, HeapID heap) {
  auto *w = (InfDungeonRetire *)QJL_HeapAllocate(heap, sizeof(InfDungeonRetire), TRUE, __FILE_NAME__, __LINE__);
  w->system = system;
  w->comm = GSYS_GetGameCommSystem(system);
  w->subscreen = subscreen;
  InfDungeonRetire_Init(w, heap);
  // The first update runs here, so the question is queued and the menu exists before the screen is
  // first shown. It depends on the zeroed allocation for step 0.
  InfDungeonRetire_Update(w);
  return w;
}

void InfDungeonRetire_Update(InfDungeonRetire *w) {
  if (!w) return;
  switch (w->step) {
  case 0:
    if (w->window) {
      QJL_StrBuf *text = QJL_MsgDataLoadStrbufNew(w->msg, MSG_QUESTION);
      PrintQueue_Print(w->queue, BmpWin_GetBitmap(w->window), 0, 0, text, w->font);
      QJL_StrBufFree(text);
      BmpWin_DrawFrame(w->window, FALSE, (u16)w->cursorChars, CURSOR_PALETTE);
      BmpWin_Transfer(w->window);
    }
    CreateMenu(w);
    w->step = 1;
    break;
  case 1:
    // The menu is already visible during the wipe but is not updated until step 2.
    if (QJL_WipeIsFinished()) w->step = 2;
    break;
  case 2:
    // The choice counts once the chosen item's flash is over.
    if (w->menu && AppTaskMenu_IsFlashFinished(w->menu)) w->step = 3;
    break;
  case 3:
    if (!w->menu) break;
    if (AppTaskMenu_GetCursorPos(w->menu) == 0) {
      FieldSubscreen_ResumeField(w->subscreen, w->menuHeap);
      FieldSubscreen_SaveReturnSubscreen(w->subscreen, RETURN_LEAVE);
    } else {
      FieldSubscreen_SaveReturnSubscreen(w->subscreen, RETURN_STAY);
    }
    AppTaskMenu_Free(w->menu);
    // Clearing the menu makes step 3 do nothing on later frames, so the answer is saved once. It
    // also keeps the update below and InfDungeonRetire_Exit off the freed menu.
    w->menu = nullptr;
    break;
  default: break;
  }
  // Input reaches the menu only once the wipe into the screen is over.
  if (w->menu && w->step >= 2) AppTaskMenu_Update(w->menu);
  PrintQueue_Main(w->queue);
}

// Frees in reverse of the dependencies: the menu before its resources, the window once its text is
// drawn, and the queue, messages and font last, because pending text may still need them.
void InfDungeonRetire_Exit(InfDungeonRetire *w) {
  if (w->menu) AppTaskMenu_Free(w->menu);
  w->menu = nullptr;
  if (w->window) {
    // Text still queued for the window is drawn before its pixels go.
    while (PrintQueue_IsBitmapPending(w->queue, BmpWin_GetBitmap(w->window))) PrintQueue_Main(w->queue);
    BmpWin_Free(w->window);
  }
  w->window = nullptr;
  FreeCursorImageEndOfHeap(LAYER_MENU, (u32)w->cursorChars);
  if (w->menuRes) AppTaskMenuRes_Free(w->menuRes);
  w->menuRes = nullptr;
  if (w->layer6Chars) QJL_BGSysFreeCharMemory(LAYER_MESSAGE, w->layer6Chars & 0xFFFF, w->layer6Chars >> 16);
  for (u32 layer : {LAYER_MESSAGE, LAYER_MENU, LAYER_FRAME}) {
    QJL_BGSysReleaseBG(layer);
    QJL_BGSysSetBGEnabled(layer, FALSE);
  }
  PrintQueue_Clear(w->queue);
  PrintQueue_Free(w->queue);
  QJL_MsgDataFree(w->msg);
  QJL_FontFree(w->font);
}

void InfDungeonRetire_Free(InfDungeonRetire *w) {
  if (!w) return;
  InfDungeonRetire_Exit(w);
  QJL_HeapFree(w);
}

}  // namespace QZ_NS
