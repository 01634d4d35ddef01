// The avenue shop's screen over the field: its windows, menu list, sprites,
// yes/no dialog and messages, and the camera turned towards the shop before
// the screen fades back in.
#include <cstdio>
#include <initializer_list>

#include "gx/gx_g2.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/arc.h"
#include "m2/bag_save.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/confirm_dialog.h"
#include "m2/actor_save.h"
#include "m2/field_billboard_actor.h"
#include "m2/field_camera.h"
#include "m2/field_msgbg.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/font.h"
#include "m2/frame_list.h"
#include "m2/friendship.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/key_cursor.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/resort_shop.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/text_speed.h"
#include "m2/trainer_card.h"
#include "m2/vsbtx_to_clwk.h"
#include "m2/vsk_data.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"

namespace QZ_NS {

namespace {

// The numbers lean on each other. WIN_ values index both WindowSetup and the work's windows, and
// SETUP_ values index sActorSetups, where setups 1 to 3 go to the spare sprites by plain
// arithmetic. The arrow's limits follow from the cursor grid: one row above the list is 22 - 16 =
// 6, and one row below seven rows is 22 + 7 * 16 = 134. Change LIST_ROWS, CURSOR_Y or CURSOR_PITCH
// and both limits must change too.
enum : u32 {
  TEXT_LAYER = 1,
  BACK_LAYER = 2,
  GFX_ARC = 53,
  ITEM_GFX_ARC = 25,
  PERSON_GFX_ARC = 31,
  OBJ_ROWS_ARC = 47,
  OBJ_TEX_ARC = 48,
  MSG_ARC = 3,
  MSG_FILE = 610,
  FRAME_CHAR = 228,
  FRAME_PALETTE = 9,
  WORDS = 8,
  WORD_CHARS = 64,
  TEXT_CHARS = 200,
  TASKS = 32,
  TASK_WORK = 32,
  QUEUE_SIZE = 2048,
  // One option more than there are entries leaves room for the back row.
  OPTIONS = RESORT_SHOP_ENTRIES + 1,
  LIST_ROWS = 7,
  MSG_PRICE = 13,
  MSG_BOUGHT = 14,
  MSG_MONEY_LABEL = 26,
  MSG_MONEY = 27,
  MSG_BAG_COUNT = 29,
  COLOUR_MONEY = 0x3C4F,
  COLOUR_DESCRIPTION = 0x3C40,
  COLOUR_BAG_COUNT = 0x044F,
  COLOUR_PRICE = 0x31A0,
  WIN_MONEY_LABEL = 0,
  WIN_MONEY = 1,
  WIN_LIST = 2,
  WIN_BAG_COUNT = 3,
  WIN_DESCRIPTION = 5,
  WIN_MESSAGE = 6,
  SETUP_CURSOR = 0,
  SETUP_ITEM_ICON = 4,
  SETUP_PERSON = 5,
  SETUP_ARROW = 6,
  ACTOR_SETUPS = 7,
  CURSOR_X = 172,
  CURSOR_Y = 22,
  CURSOR_PITCH = 16,
  ARROW_ABOVE_Y = 6,
  ARROW_BELOW_Y = 134,
  SCREEN_HEIGHT = 192,
  ITEM_LAST = 638,
  OBJ_ROW_BYTES = 28,
  OBJ_ROW_ANIM_SET = 9,
  OBJ_ROW_TEXTURE = 16,
  PICTURE_CHARS = 4,
  SE_MESSAGE_KEY = 1351,
  BACK_FILL_W = 11,
  BACK_FILL_H = 17,
  DIRECT_PRINT_Y = 8,
};

// Position and size of one window on a background layer. A width or height of zero means the
// window is not made. The fields must keep the order and widths given in the asset format strings,
// padding included.
struct ResortShopWindowSetup {
  u32 bgFrame;
  u8 x, y, width, height;
  u16 palette;
  u16 pad;
};

// An area of the text layer's tile map. The fields are read as u32 but narrowed to u8 when the
// area is filled, so values have to stay below 256.
struct ResortShopRect {
  u32 x, y, width, height;
};

}  // namespace

QZ_MACHDATA static ResortShopWindowSetup sWindow0;
QZ_ASSET(QZ_GAME_CODE, "resort_shop_screen_sWindow0", sWindow0, "u32,u8*4,u16*2")
QZ_MACHDATA static ResortShopWindowSetup sWindow1;
QZ_ASSET(QZ_GAME_CODE, "resort_shop_screen_sWindow1", sWindow1, "u32,u8*4,u16*2")
QZ_MACHDATA static ResortShopWindowSetup sWindow2;
QZ_ASSET(QZ_GAME_CODE, "resort_shop_screen_sWindow2", sWindow2, "u32,u8*4,u16*2")
QZ_MACHDATA static ResortShopWindowSetup sWindow3;
QZ_ASSET(QZ_GAME_CODE, "resort_shop_screen_sWindow3", sWindow3, "u32,u8*4,u16*2")
QZ_MACHDATA static ResortShopWindowSetup sWindow4;
QZ_ASSET(QZ_GAME_CODE, "resort_shop_screen_sWindow4", sWindow4, "u32,u8*4,u16*2")
QZ_MACHDATA static ResortShopWindowSetup sWindow5;
QZ_ASSET(QZ_GAME_CODE, "resort_shop_screen_sWindow5", sWindow5, "u32,u8*4,u16*2")
QZ_MACHDATA static ResortShopWindowSetup sWindow6;
QZ_ASSET(QZ_GAME_CODE, "resort_shop_screen_sWindow6", sWindow6, "u32,u8*4,u16*2")
QZ_MACHDATA static ResortShopRect sListRects[2];
QZ_ASSET(QZ_GAME_CODE, "resort_shop_screen_sListRects", sListRects, "u32*4")
QZ_MACHDATA static ConfirmPlacement sConfirmDialogSetup;
QZ_ASSET(QZ_GAME_CODE, "resort_shop_screen_sConfirmDialogSetup", sConfirmDialogSetup, "u8*4")
QZ_MACHDATA static ClActorSetup sActorSetups[ACTOR_SETUPS];
QZ_ASSET(QZ_GAME_CODE, "resort_shop_screen_sActorSetups", sActorSetups, "s16*2,u16,u8*2")

// ---------------------------------------------------------------- building

static const ResortShopWindowSetup *WindowSetup(u32 i) {
  // The setups are separate assets, not one array, so this switch gives them an index. Any index
  // from 6 upwards gets window 6.
  switch (i) {
    case 0: return &sWindow0;
    case 1: return &sWindow1;
    case 2: return &sWindow2;
    case 3: return &sWindow3;
    case 4: return &sWindow4;
    case 5: return &sWindow5;
    default: return &sWindow6;
  }
}

// Gives null both for an index out of range and for a window that was never made, so callers test
// one pointer for both cases.
static BmpWin *Win(ResortShopWork *w, u32 i) { return i < RESORT_SHOP_WINDOWS ? w->windows[i] : nullptr; }

static ClActor *Sprite(ResortShopWork *w, u32 i) { return i < RESORT_SHOP_SPRITES ? w->sprites[i] : nullptr; }

// Accepts a null sprite, which lets callers pass the result of Sprite straight in, even when
// creation was skipped.
static void Show(ClActor *a, BOOL on) {
  if (a) ClActor_SetVisible(a, on);
}

// The screen needs the field's upper text and backdrop layers and a font;
// without them the shop still runs its lists, with nothing drawn.
static BOOL CanDraw(const ResortShopWork *w) {
  return w->font && QJL_BGSysIsScrHeapExists(TEXT_LAYER) && QJL_BGSysIsScrHeapExists(BACK_LAYER);
}

// Word set, work text and task manager serve every message. Since this runs only when the screen
// can be drawn, a null task manager later tells StartMessage that there is nothing to print to.
static void InitMessages(ResortShopWork *w) {
  const HeapID heap = (HeapID)w->heapId;
  w->msgData = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_FILE, heap);
  w->words = QJL_WordSetSystemCreate(WORDS, WORD_CHARS, heap);
  w->workText = QJL_StrBufCreate(TEXT_CHARS, heap);
  w->tasks = QJL_TCBExMgrCreate(heap, heap, TASKS, TASK_WORK);
}

// Both texts are loaded once and kept until FreeMessages, because ResortShop_PrintPrice needs one
// or the other for each row it prints. The price text is still unformatted here; the number goes
// in per row.
static void LoadPriceStrings(ResortShopWork *w) {
  if (!w->msgData) return;
  w->priceText = QJL_MsgDataLoadStrbufNew(w->msgData, MSG_PRICE);
  w->boughtText = QJL_MsgDataLoadStrbufNew(w->msgData, MSG_BOUGHT);
}

static void CreateWindows(ResortShopWork *w) {
  for (u32 i = 0; i < RESORT_SHOP_WINDOWS; i++) {
    const ResortShopWindowSetup *c = WindowSetup(i);
    w->windows[i] = c->width && c->height
                        ? BmpWin_CreateDynamic(c->bgFrame, c->x, c->y, c->width, c->height, (u8)c->palette, 1)
                        : nullptr;
  }
  // Must follow the loop, as it takes the list window just made. If that window is null,
  // ResortShop_CreateList sees it through printWindow.window and makes no menu.
  PrintWindow_Init(&w->printWindow, w->windows[WIN_LIST]);
  w->printWindow.pending = FALSE;
  w->printQueue = PrintQueue_Create(QUEUE_SIZE, (HeapID)w->heapId);
  if (BmpWin *m = Win(w, WIN_MONEY)) BmpWin_FlushMap(m);
}

static void CreateClActUnit(ResortShopWork *w) {
  w->spriteUnit = ClActUnit_Create(RESORT_SHOP_SPRITES, 0, (HeapID)w->heapId);
  if (w->spriteUnit) ClActUnit_SetActive(w->spriteUnit, TRUE);
}

// The archive is needed only while loading and is closed at the end. If it can't be opened, the
// resource slots stay at -1 and CreateSprite then skips the sprites that use them.
static void LoadCursorResources(ResortShopWork *w) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(GFX_ARC, (HeapID)w->heapId);
  if (!arc) return;
  const HeapID heap = (HeapID)w->heapId;
  w->resources[RESORT_SHOP_RES_CURSOR_PLTT] = ClActSys_LoadPlttRange(arc, 11, CLACT_VRAM_MAIN, 0, 0, 2, heap);
  w->resources[RESORT_SHOP_RES_CHARS_A] = ClActSys_LoadChars(arc, 8, FALSE, CLACT_VRAM_MAIN, heap);
  w->resources[RESORT_SHOP_RES_CHARS_B] = ClActSys_LoadChars(arc, 5, FALSE, CLACT_VRAM_MAIN, heap);
  w->resources[RESORT_SHOP_RES_CELLS_A] = ClActSys_LoadCellAnims(arc, 9, 10, heap);
  w->resources[RESORT_SHOP_RES_CELLS_B] = ClActSys_LoadCellAnims(arc, 6, 7, heap);
  QJL_ArcToolFree(arc);
}

// Messages come first because the price texts are read from the message data. The windows and the
// sprite unit have to exist before ResortShop_Create prints the money and makes the actors.
static void Init(ResortShopWork *w) {
  InitMessages(w);
  LoadPriceStrings(w);
  CreateWindows(w);
  CreateClActUnit(w);
  LoadCursorResources(w);
}

// Loads the backdrop's palette, characters and map, then the message frame's graphics for the text
// layer. The backdrop gets priority 1 here; ClearBG sets it to 0 when the shop closes.
static void LoadBG(ResortShopWork *w, u32 mode) {
  const HeapID heap = (HeapID)w->heapId;
  G2_BlendNone();
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(GFX_ARC, heap)) {
    QJL_G2DIOLoadArcVCLRDefault(arc, 1, G2DIO_PLTT_MAIN_BG, 0, 0, heap);
    QJL_BGSysLoadArcVCGRStatic(arc, 0, BACK_LAYER, 0, 0, FALSE, heap);
    QJL_G2DIOLoadVSCRSync(arc, 2, BACK_LAYER, 0, 0, 0, FALSE, heap);
    QJL_ArcToolFree(arc);
  }
  LoadSysMsgBox(TEXT_LAYER, FRAME_CHAR, FRAME_PALETTE, 0, heap);
  QJL_BGSysClearScr(TEXT_LAYER);
  QJL_BGSysSetBGPriority(BACK_LAYER, 1);
  // Modes 1 and 2 overwrite the top left 11 by 17 tiles of the backdrop's map, so this has to come
  // after the map is loaded. The changed map is then sent again.
  if (mode == 1 || mode == 2) {
    QJL_BGSysFillScrArea(BACK_LAYER, 0, 0, 0, BACK_FILL_W, BACK_FILL_H, 16);
    QJL_BGSysLoadScr(BACK_LAYER);
  }
}

// Draws into the window's bitmap and leaves the flush to the caller. A missing window, text or
// font makes it do nothing, so callers can hand on a failed load unchecked.
static void PrintDirect(ResortShopWork *w, BmpWin *win, s32 x, s32 y, const QJL_StrBuf *text, u16 colour) {
  if (win && text && w->font) QJL_TextRendererDrawToBitmapEx(BmpWin_GetBitmap(win), x, y, text, w->font, colour);
}

// The message formatted with the word set into `out`.
static const QJL_StrBuf *ExpandInto(ResortShopWork *w, u32 message, QJL_StrBuf *out) {
  // Returns `out` on success and null if the message data, the buffer or the message is missing.
  // Without a word set the raw text is copied as it is, with its placeholders unfilled. Words must
  // be set before the call, since formatting happens at once.
  if (!w->msgData || !out) return nullptr;
  QJL_StrBuf *raw = QJL_MsgDataLoadStrbufNew(w->msgData, message);
  if (!raw) return nullptr;
  if (w->words) QJL_WordSetFormatStrbuf(w->words, out, raw);
  else QJL_StrBufCopy(out, raw);
  QJL_StrBufFree(raw);
  return out;
}

// A line drawn at once, formatted into its own text: the work text belongs
// to the message being printed, which reads it as it goes.
static void PrintLine(ResortShopWork *w, BmpWin *win, u32 message, u16 colour) {
  QJL_StrBuf *text = QJL_StrBufCreate(TEXT_CHARS, (HeapID)w->heapId);
  PrintDirect(w, win, 0, 0, ExpandInto(w, message, text), colour);
  QJL_StrBufFree(text);
}

// This label takes no words, so the loaded text is printed without going through ExpandInto.
static void PrintMoneyLabel(ResortShopWork *w) {
  BmpWin *win = Win(w, WIN_MONEY_LABEL);
  if (!win) return;
  if (QJL_StrBuf *t = w->msgData ? QJL_MsgDataLoadStrbufNew(w->msgData, MSG_MONEY_LABEL) : nullptr) {
    PrintDirect(w, win, 0, 0, t, COLOUR_MONEY);
    QJL_StrBufFree(t);
  }
  BmpWin_FlushChar(win);
}

// `chars`, `pltt` and `cells` are slots in w->resources, not handles. If any of the three was not
// loaded, the sprite pointer is left as it was, and later calls through Sprite and Show pass over
// it.
static void CreateSprite(ResortShopWork *w, u32 sprite, u32 chars, u32 pltt, u32 cells, u32 setup) {
  const s32 c = w->resources[chars], p = w->resources[pltt], b = w->resources[cells];
  if (!w->spriteUnit || c < 0 || p < 0 || b < 0 || setup >= ACTOR_SETUPS) return;
  w->sprites[sprite] = ClActor_Create(w->spriteUnit, (u16)c, (u16)p, (u16)b, &sActorSetups[setup], 0, (HeapID)w->heapId);
}

// Shared by both kinds of shop, which differ only in the icon's setup. The icon resources must be
// loaded before the call. The three spare sprites sit in consecutive slots and use setups 1, 2 and
// 3; they and the arrow start hidden.
static void CreateActors(ResortShopWork *w, u32 iconSetup) {
  using R = u32;
  const R pltt = RESORT_SHOP_RES_CURSOR_PLTT;
  CreateSprite(w, RESORT_SHOP_SPRITE_CURSOR, RESORT_SHOP_RES_CHARS_A, pltt, RESORT_SHOP_RES_CELLS_A, SETUP_CURSOR);
  for (u32 i = 0; i < 3; i++)
    CreateSprite(w, RESORT_SHOP_SPRITE_SPARE + i, RESORT_SHOP_RES_CHARS_B, pltt, RESORT_SHOP_RES_CELLS_B, 1 + i);
  if (ClActor *spare = Sprite(w, RESORT_SHOP_SPRITE_SPARE_ANIM)) ClActor_SetAutoAnim(spare, TRUE);
  CreateSprite(w, RESORT_SHOP_SPRITE_ICON, RESORT_SHOP_RES_ICON_CHARS, RESORT_SHOP_RES_ICON_PLTT,
               RESORT_SHOP_RES_ICON_CELLS, iconSetup);
  if (ClActor *icon = Sprite(w, RESORT_SHOP_SPRITE_ICON)) ClActor_SetPalette(icon, 0, 1);
  CreateSprite(w, RESORT_SHOP_SPRITE_ARROW, RESORT_SHOP_RES_CHARS_A, pltt, RESORT_SHOP_RES_CELLS_A, SETUP_ARROW);
  for (u32 i = 0; i < 3; i++) Show(Sprite(w, RESORT_SHOP_SPRITE_SPARE + i), FALSE);
  Show(Sprite(w, RESORT_SHOP_SPRITE_ARROW), FALSE);
}

// Item 1 serves as a first picture so that the icon has palette and character resources of its
// own. ResortShop_ShowItemIcon later replaces their contents, reading from this same archive,
// which is why the handle stays open until FreeActors.
static void CreateItemActors(ResortShopWork *w) {
  const HeapID heap = (HeapID)w->heapId;
  w->graphicsArc = QJL_ArcSysCreateFileHandle(ITEM_GFX_ARC, heap);
  if (QJL_ArcTool *arc = w->graphicsArc) {
    w->resources[RESORT_SHOP_RES_ICON_PLTT] = ClActSys_LoadPltt(arc, GetItemGraphicsDatID(1, 2), CLACT_VRAM_MAIN, 0, heap);
    w->resources[RESORT_SHOP_RES_ICON_CHARS] = ClActSys_LoadChars(arc, GetItemGraphicsDatID(1, 1), FALSE, CLACT_VRAM_MAIN, heap);
    w->resources[RESORT_SHOP_RES_ICON_CELLS] =
        ClActSys_LoadCellAnims(arc, QVL_ItemGetIconCellDatID(), QVL_ItemGetIconAnimDatID(), heap);
  }
  CreateActors(w, SETUP_ITEM_ICON);
}

static void CreatePersonActors(ResortShopWork *w) {
  const HeapID heap = (HeapID)w->heapId;
  w->graphicsArc = QJL_ArcSysCreateFileHandle(PERSON_GFX_ARC, heap);
  if (QJL_ArcTool *arc = w->graphicsArc) {
    w->resources[RESORT_SHOP_RES_ICON_PLTT] = ClActSys_LoadPltt(arc, 0, CLACT_VRAM_MAIN, 0, heap);
    w->resources[RESORT_SHOP_RES_ICON_CHARS] = ClActSys_LoadChars(arc, 49, FALSE, CLACT_VRAM_MAIN, heap);
    w->resources[RESORT_SHOP_RES_ICON_CELLS] = ClActSys_LoadCellAnims(arc, 65, 66, heap);
  }
  CreateActors(w, SETUP_PERSON);
}

// Called with the work's mode, heap, font and list callbacks already set. If the layers or the
// font are missing, the whole drawing part is skipped and only createList runs.
void ResortShop_Create(ResortShop *shop) {
  ResortShopWork *w = &shop->work;
  // Zero counts as a valid handle, so -1 has to mark an empty slot. This comes before any early
  // exit because FreeActors tests every slot, even when nothing was loaded.
  for (s32 &r : w->resources) r = -1;
  const u32 mode = w->mode;
  if (CanDraw(w)) {
    w->options = ListMenuCore_CreateOptionList(OPTIONS, (HeapID)w->heapId);
    Init(w);
    LoadBG(w, mode);
    if (mode == 0) {
      PrintMoneyLabel(w);
      ResortShop_PrintMoney(w);
    }
    if (mode == 0) CreateItemActors(w);
    else CreatePersonActors(w);
  }
  // Comes last so that the callback finds the option list, windows, sprites and messages ready. It
  // runs without a screen too, with those pointers unset by this function, so the callback must
  // cope with that.
  w->createList(w->gameSystem, w, shop->mode, shop->subMode);
}

// ---------------------------------------------------------------- tearing down

static void FreeActors(ResortShopWork *w) {
  // Sprites go first because they draw from the resources released below, and the unit that holds
  // them goes after both. Pointers are cleared and slots set back to -1, so a second call would
  // free nothing.
  for (ClActor *&a : w->sprites) {
    if (a) ClActor_Delete(a);
    a = nullptr;
  }
  for (u32 i : {RESORT_SHOP_RES_CHARS_A, RESORT_SHOP_RES_CHARS_B, RESORT_SHOP_RES_ICON_CHARS})
    if (w->resources[i] >= 0) ClActSys_FreeChars((u32)w->resources[i]);
  for (u32 i : {RESORT_SHOP_RES_CURSOR_PLTT, RESORT_SHOP_RES_ICON_PLTT})
    if (w->resources[i] >= 0) ClActSys_FreePltt((u32)w->resources[i]);
  for (u32 i : {RESORT_SHOP_RES_CELLS_A, RESORT_SHOP_RES_CELLS_B, RESORT_SHOP_RES_ICON_CELLS})
    if (w->resources[i] >= 0) ClActSys_FreeCellAnims((u32)w->resources[i]);
  for (s32 &r : w->resources) r = -1;
  if (w->spriteUnit) ClActUnit_Delete(w->spriteUnit);
  w->spriteUnit = nullptr;
  if (w->graphicsArc) QJL_ArcToolFree(w->graphicsArc);
  w->graphicsArc = nullptr;
}

static void FreeWindows(ResortShopWork *w) {
  // The queue may still hold prints aimed at these windows, so it is emptied and freed before they
  // are. Clearing printWindow also makes a later ResortShop_CreateList return at once.
  if (w->printQueue) {
    PrintQueue_Clear(w->printQueue);
    PrintQueue_Free(w->printQueue);
  }
  w->printQueue = nullptr;
  w->printWindow = {};
  for (BmpWin *&win : w->windows) {
    if (win) BmpWin_Free(win);
    win = nullptr;
  }
}

static void ClearBG(const ResortShopWork *w) {
  // Uses the same test as ResortShop_Create, so layers this screen did not touch are left alone.
  // The cleared maps are queued for loading, not sent here.
  if (!CanDraw(w)) return;
  QJL_BGSysClearScr(TEXT_LAYER);
  QJL_BGSysClearScr(BACK_LAYER);
  QJL_BGSysQueueScrLoad(TEXT_LAYER);
  QJL_BGSysQueueScrLoad(BACK_LAYER);
  QJL_BGSysSetBGPriority(BACK_LAYER, 0);
  setAlphaBlend_wrapper(1);
}

// Takes the pointer by reference so that it is null afterwards and the same text is not freed
// twice.
static void FreeText(QJL_StrBuf *&t) {
  if (t) QJL_StrBufFree(t);
  t = nullptr;
}

static void FreeEntries(ResortShopWork *w) {
  if (w->options) ListMenuCore_FreeOptionList(w->options);
  w->options = nullptr;
  // Walks the whole array rather than entryCount; slots that were not filled have null texts and
  // are passed over.
  for (ResortShopEntry &e : w->entries) {
    FreeText(e.label);
    FreeText(e.name);
    FreeText(e.description);
  }
}

// The print stream runs on the task manager and reads the work text, so it is deleted before
// either of them.
static void FreeMessages(ResortShopWork *w) {
  if (w->printStream) PrintStream_Delete(w->printStream);
  w->printStream = nullptr;
  if (w->tasks) {
    QJL_TCBExMgrFreeTasks(w->tasks);
    QJL_TCBExMgrFree(w->tasks);
  }
  w->tasks = nullptr;
  if (w->words) QJL_WordSetSystemFree(w->words);
  w->words = nullptr;
  if (w->keyCursor) KeyCursor_Free(w->keyCursor);
  w->keyCursor = nullptr;
  FreeText(w->workText);
  FreeText(w->boughtText);
  FreeText(w->priceText);
  if (w->msgData) QJL_MsgDataFree(w->msgData);
  w->msgData = nullptr;
}

// Undoes the screen roughly from the top down. destroyList runs first, while the list, sprites and
// texts still exist. The menu list must go before FreeEntries, because it was built on the option
// list freed there.
void ResortShop_Destroy(ResortShop *shop) {
  ResortShopWork *w = &shop->work;
  w->destroyList(w->gameSystem, w, shop->mode, shop->subMode);
  ResortShop_FreeList(w);
  if (w->dialog) ConfirmDialog_Free(w->dialog);
  w->dialog = nullptr;
  FreeActors(w);
  ClearBG(w);
  FreeWindows(w);
  FreeEntries(w);
  FreeMessages(w);
}

// ---------------------------------------------------------------- the list

void ResortShop_CreateList(ResortShopWork *w, BmpMenuListMoveFn cursorMoved, BmpMenuListRowFn printRow) {
  // Options have to be filled in before this call. It returns without a list if there are no
  // options or no list window, and menuList then stays null, which the other functions check for.
  if (!w->options || !w->printWindow.window) return;
  BmpMenuListHeader h{};
  h.options = w->options;
  h.onCursorMove = cursorMoved;
  h.onPrintRow = printRow;
  // The first free index equals the number of options added so far: with five added in slots 0 to
  // 4 it is 5. Options added later are not counted.
  h.count = (u16)ListMenuCore_GetFirstFreeIndex(w->options);
  h.shownRows = LIST_ROWS;
  h.labelX = h.itemX = h.cursorX = 0;
  h.topY = 8;
  h.textColour = 12;
  h.backColour = 0;
  h.shadowColour = 13;
  h.charGap = 0;
  h.lineGap = 0;
  h.pageKeys = BMPMENU_PAGE_LEFT_RIGHT;
  h.fontNo = 0;
  // The menu's own cursor is hidden since MoveCursor places a sprite beside the row instead.
  h.cursorHidden = 1;
  // The callbacks get only the list, and fetch this pointer back with BmpMenuList_GetWork.
  h.work = w;
  h.cursorWidth = 12;
  // Must equal CURSOR_PITCH, or the cursor sprite drifts away from the rows.
  h.lineHeight = 16;
  h.printWindow = &w->printWindow;
  h.printQueue = w->printQueue;
  h.font = w->font;
  h.openWait = 0;
  w->menuList = BmpMenuList_Create(&h, 0, 0, (HeapID)w->heapId);
}

void ResortShop_FreeList(ResortShopWork *w) {
  if (!w->menuList) return;
  // The list hands back its last position on being freed, and it is dropped here. A caller that
  // wants to reopen at the same row must read the position beforehand.
  u16 scroll, row;
  BmpMenuList_Free(w->menuList, &scroll, &row);
  w->menuList = nullptr;
}

void ResortShop_ShowList(ResortShopWork *w) {
  BmpWin *win = Win(w, WIN_LIST);
  if (!win) return;
  BmpWin_FlushChar(win);
  BmpWin_FlushMap(win);
  QJL_BGSysQueueScrLoad(TEXT_LAYER);
}

void ResortShop_ClearListScreen(ResortShopWork *w, u32 rect) {
  // Clears only map entries; the windows' bitmaps keep their pixels. That is why callers can bring
  // a window back with FlushMap and no new printing. Rectangle 0 is used on the way back to the
  // list, 1 around the yes/no dialog.
  if (!CanDraw(w) || rect > 1) return;
  const ResortShopRect &r = sListRects[rect];
  QJL_BGSysFillScrArea(TEXT_LAYER, 0, (u8)r.x, (u8)r.y, (u8)r.width, (u8)r.height, 0);
}

static void FlushMap(ResortShopWork *w, u32 window) {
  if (BmpWin *win = Win(w, window)) BmpWin_FlushMap(win);
}

// The order matters: the area is cleared, then the list and description windows are put back into
// the map, and only then is the map queued. Clearing later would wipe the windows again.
void ResortShop_BackToList(ResortShopWork *w) {
  ResortShop_ClearListScreen(w, 0);
  FlushMap(w, WIN_LIST);
  FlushMap(w, WIN_DESCRIPTION);
  if (CanDraw(w)) QJL_BGSysQueueScrLoad(TEXT_LAYER);
  Show(Sprite(w, RESORT_SHOP_SPRITE_SPARE_ANIM), FALSE);
  if (w->menuList) BmpMenuList_Redraw(w->menuList);
}

void ResortShop_OpenConfirm(ResortShopWork *w) {
  ResortShop_ClearListScreen(w, 1);
  FlushMap(w, WIN_LIST);
  Show(Sprite(w, RESORT_SHOP_SPRITE_SPARE_ANIM), FALSE);
  // A dialog that is still open is kept, so a second call does not replace it and lose the first.
  if (!CanDraw(w) || w->dialog) return;
  w->dialog = ShopUI_CreateConfirmDialog(&sConfirmDialogSetup, 1, FRAME_PALETTE, 0, (HeapID)w->heapId);
}

// Without a screen there is nothing to ask: the answer is yes.
s32 ResortShop_UpdateConfirm(ResortShopWork *w) {
  // LISTMENU_NONE means no answer yet. Stop calling after the first real answer: the dialog
  // pointer is null by then, so a further call returns 0, which reads as yes.
  if (!w->dialog) return 0;
  const s32 answer = ConfirmDialog_Update(w->dialog);
  if (answer != LISTMENU_NONE) w->dialog = nullptr;  // the dialog freed itself
  return answer;
}

void ResortShop_ConfirmAccepted(ResortShopWork *w) {
  // The dialog itself is already gone, freed by the update that gave the answer; this only clears
  // its area and restores the list.
  ResortShop_ClearListScreen(w, 1);
  if (w->menuList) BmpMenuList_Redraw(w->menuList);
  FlushMap(w, WIN_LIST);
  if (CanDraw(w)) QJL_BGSysQueueScrLoad(TEXT_LAYER);
}

// ---------------------------------------------------------------- text

void ResortShop_PrintMoney(ResortShopWork *w) {
  // Runs at creation in mode 0 and is to be called again whenever the money changes. The bitmap is
  // wiped first, or new digits would be drawn over the old ones. With no trainer status the amount
  // shown is 0.
  BmpWin *win = Win(w, WIN_MONEY);
  if (!win) return;
  QJL_BitmapFill(BmpWin_GetBitmap(win), 0);
  if (w->words) WordSetNumber(w->words, 0, w->status ? (s32)getCash(w->status) : 0, 7, NUMBER_SPACES, TRUE);
  PrintLine(w, win, MSG_MONEY, COLOUR_MONEY);
  BmpWin_FlushChar(win);
}

// Needs both flushes: one for the pixels and one for the map, because this window may not be on
// the screen yet. Without a bag the count is 0.
void ResortShop_PrintBagCount(ResortShopWork *w, u32 item) {
  BmpWin *win = Win(w, WIN_BAG_COUNT);
  if (!win) return;
  BmpWin_DrawFrame(win, BMPWIN_FRAME_QUEUE, FRAME_CHAR, FRAME_PALETTE);
  QJL_BitmapFill(BmpWin_GetBitmap(win), 15);
  const u32 count = w->bag ? BagSave_GetItemCountByID(w->bag, (u16)item) : 0;
  if (w->words) WordSetNumber(w->words, 0, (s32)count, 3, NUMBER_LEFT, TRUE);
  PrintLine(w, win, MSG_BAG_COUNT, COLOUR_BAG_COUNT);
  BmpWin_FlushChar(win);
  BmpWin_FlushMap(win);
}

static void PrintDescription(ResortShopWork *w, const QJL_StrBuf *text) {
  BmpWin *win = Win(w, WIN_DESCRIPTION);
  if (!win) return;
  // The wipe happens even for a null text, so moving to the back row leaves the window empty
  // instead of showing the previous row's description.
  QJL_BitmapFill(BmpWin_GetBitmap(win), 0);
  if (text) PrintDirect(w, win, 0, 0, text, COLOUR_DESCRIPTION);
  BmpWin_FlushChar(win);
}

static void PrintToRow(ResortShopWork *w, s32 x, u8 y, const QJL_StrBuf *text) {
  // The menu's topY is 8, so a row printed at y 8 is drawn at once, while the next, 16 pixels
  // lower at 24, goes through the print queue.
  if (y <= DIRECT_PRINT_Y) {
    PrintDirect(w, Win(w, WIN_LIST), x, y, text, COLOUR_PRICE);
    return;
  }
  if (w->printQueue && w->font) PrintWindow_Print(&w->printWindow, w->printQueue, x, y, text, w->font, COLOUR_PRICE);
}

// Null for negative values and for anything from entryCount up, which covers the back row.
static ResortShopEntry *RowEntry(ResortShopWork *w, s32 value) {
  return value >= 0 && value < (s32)w->entryCount ? &w->entries[value] : nullptr;
}

// Row callback for the menu. It prints the bought text or the formatted price, flush with the
// window's right edge; rows without an entry get nothing.
void ResortShop_PrintPrice(BmpMenuList *list, s32 value, u8 y) {
  auto *w = (ResortShopWork *)BmpMenuList_GetWork(list);
  const ResortShopEntry *e = w ? RowEntry(w, value) : nullptr;
  BmpWin *win = w ? Win(w, WIN_LIST) : nullptr;
  if (!e || !win || !w->font) return;
  QJL_StrBuf *price = nullptr;
  const QJL_StrBuf *text = nullptr;
  // The flag is looked up by the entry's own index field, not by the row's value, and a bought
  // entry never shows its price.
  if (w->shop && DideDovuviShop_GetFlag(w->shop, e->index)) {
    text = w->boughtText;
  } else if (w->priceText && w->words) {
    price = QJL_StrBufCreate(TEXT_CHARS, (HeapID)w->heapId);
    WordSetNumber(w->words, 1, (s32)e->price, 5, NUMBER_SPACES, TRUE);
    QJL_WordSetFormatStrbuf(w->words, price, w->priceText);
    text = price;
  }
  if (text) {
    // The window size is in tiles of 8 pixels. A window 20 tiles wide gives an edge of 160, so a
    // text of 40 pixels starts at x 120. A text wider than the window starts at 0, since the
    // unsigned difference would wrap round.
    const u32 width = QJL_FontGetBlockWidth(text, w->font, 0), edge = (u32)BmpWin_GetSizeX(win) * 8;
    PrintToRow(w, width < edge ? (s32)(edge - width) : 0, y, text);
  }
  // Only the text made here is freed; boughtText belongs to the work and is used again for other
  // rows.
  if (price) QJL_StrBufFree(price);
}

// Window 6 cleared and framed for a message.
static void FrameMessageWindow(BmpWin *win) {
  QJL_BitmapFill(BmpWin_GetBitmap(win), 15);
  BmpWin_DrawFrame(win, BMPWIN_FRAME_QUEUE, FRAME_CHAR, FRAME_PALETTE);
}

// Leaves an empty frame on the screen. Follow it with ResortShop_PrintMessageInFrame, which prints
// without wiping the window again.
void ResortShop_DrawMessageFrame(ResortShopWork *w) {
  BmpWin *win = Win(w, WIN_MESSAGE);
  if (!win) return;
  FrameMessageWindow(win);
  BmpWin_FlushMap(win);
}

// A message into window 6 as a print stream; with `frame` the window is
// cleared and framed first, with `wait` a key cursor is made for it.
static void StartMessage(ResortShopWork *w, u32 message, BOOL frame, BOOL wait) {
  BmpWin *win = Win(w, WIN_MESSAGE);
  // With no window or task manager no stream is made, and ResortShop_UpdateMessage then moves
  // straight on to the step after the message.
  if (!win || !w->tasks) return;
  if (frame) FrameMessageWindow(win);
  const QJL_StrBuf *text = ExpandInto(w, message, w->workText);
  if (w->printStream) PrintStream_Delete(w->printStream);
  // The stream reads workText while it prints, so nothing else may format into that text until it
  // is done. A message that failed to load leaves the stream null and counts as already read.
  w->printStream = text ? PrintStream_Create(win, 0, 0, text, w->font, TextSpeed_GetCurrentWait(), w->tasks, 0,
                                             (HeapID)w->heapId, 15)
                        : nullptr;
  // The cursor of the previous message is dropped each time, so at most one exists. Whether there
  // is one also decides which keys ResortShop_UpdateMessage accepts.
  if (w->keyCursor) KeyCursor_Free(w->keyCursor);
  w->keyCursor = wait ? KeyCursor_Create(15, TRUE, FALSE, (HeapID)w->heapId) : nullptr;
  BmpWin_FlushMap(win);
}

void ResortShop_PrintMessage(ResortShopWork *w, u32 message) { StartMessage(w, message, TRUE, TRUE); }

void ResortShop_PrintMessageNoWait(ResortShopWork *w, u32 message) { StartMessage(w, message, TRUE, FALSE); }

// Over a frame the caller drew with ResortShop_DrawMessageFrame.
void ResortShop_PrintMessageInFrame(ResortShopWork *w, u32 message) { StartMessage(w, message, FALSE, TRUE); }

void ResortShop_PrintItemMessage(ResortShopWork *w, u32 message, u32 item, u32 quantity) {
  if (w->words) {
    // Word 0 is the item and word 1 its bag pocket. They must be set before the print call, which
    // formats the message immediately. Any quantity other than 1, including 0, passes TRUE here.
    loadItemText(w->words, 0, item, quantity != 1, FALSE);
    const u32 pocket = w->bag ? BagSave_GetActualItemPocket(w->bag, (u16)item) : 0;
    loadBagPocketNameToStrbuf(w->words, 1, pocket);
  }
  ResortShop_PrintMessage(w, message);
}

// Returns the step the shop should be in next: the current one while the message is being read,
// afterMessage once it is finished. The caller sets afterMessage before starting the message.
u32 ResortShop_UpdateMessage(ResortShopWork *w) {
  PrintStream *stream = w->printStream;
  if (!stream) return w->afterMessage;  // nothing to read
  u32 next = w->step;
  switch (PrintStream_GetState(stream)) {
    case STREAM_DONE:
      PrintStream_Delete(stream);
      w->printStream = nullptr;
      return w->afterMessage;
    case STREAM_WAITING: {
      const u32 pressed = GCTX_HIDGetPressedKeys();
      // With a key cursor only A or B moves the text on; without one the direction keys do so as
      // well.
      const u32 keys = w->keyCursor ? (u32)(KEY_A | KEY_B) : (u32)(KEY_A | KEY_B | KEY_UP | KEY_DOWN | KEY_LEFT | KEY_RIGHT);
      if (pressed & keys) {
        QJL_SndSEPlay(SE_MESSAGE_KEY);
        PrintStream_Continue(stream);
      }
      break;
    }
    default:
      // Held keys are tested here, not fresh presses, so keeping A or B down speeds up the whole
      // text.
      if (GCTX_HIDGetHeldKeys() & (KEY_A | KEY_B)) PrintStream_SkipWait(stream, 0);
      break;
  }
  // Reached only while the stream is alive; the finished case returns earlier because the stream
  // has been deleted by then.
  if (w->keyCursor && Win(w, WIN_MESSAGE)) KeyCursor_Update(w->keyCursor, stream, Win(w, WIN_MESSAGE));
  return next;
}

// ---------------------------------------------------------------- sprites and callbacks

void ResortShop_ShowItemIcon(ResortShopWork *w, u32 item) {
  ClActor *icon = Sprite(w, RESORT_SHOP_SPRITE_ICON);
  if (!icon) return;
  // The range is tested on the full u32, before the casts to u16 below. Otherwise 65537 would turn
  // into item 1 and show its icon.
  if (item > ITEM_LAST || !w->graphicsArc) {
    Show(icon, FALSE);
    return;
  }
  const HeapID heap = (HeapID)w->heapId;
  G2dPaletteData *pd = nullptr;
  // The sprite stays the same; only the contents of its palette and character resources change.
  // `pd` comes from the loaded file, so the file is freed after the data has been handed over. The
  // characters below follow the same pattern.
  if (void *p = QJL_G2DIOReadVCLRArc(w->graphicsArc, GetItemGraphicsDatID((u16)item, 2), &pd, heap)) {
    if (pd && w->resources[RESORT_SHOP_RES_ICON_PLTT] >= 0)
      ClActSys_ReplacePlttData((u32)w->resources[RESORT_SHOP_RES_ICON_PLTT], pd, 1);
    QJL_HeapFree(p);
  }
  G2dCharacterData *cd = nullptr;
  if (void *c = QJL_G2DIOReadOBJVCGRArc(w->graphicsArc, GetItemGraphicsDatID((u16)item, 1), FALSE, &cd, heap)) {
    if (cd && w->resources[RESORT_SHOP_RES_ICON_CHARS] >= 0)
      ClActSys_ReplaceCharData((u32)w->resources[RESORT_SHOP_RES_ICON_CHARS], cd);
    QJL_HeapFree(c);
  }
  Show(icon, TRUE);
}

// The person's picture: the first frame of its billboard animation set and
// its texture, both named by its row of the object table.
void ResortShop_ShowPersonModel(ResortShopWork *w, s32 appearance) {
  ClActor *picture = Sprite(w, RESORT_SHOP_SPRITE_ICON);
  if (!picture) return;
  // A negative appearance is how ResortShop_ModelCursorCallback says that the row has no person,
  // as on the back row.
  if (appearance < 0) {
    Show(picture, FALSE);
    return;
  }
  const HeapID heap = (HeapID)w->heapId;
  u8 row[OBJ_ROW_BYTES] = {};
  bool found = false;
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(OBJ_ROWS_ARC, heap)) {
    // The table starts with 4 bytes before its rows of 28 bytes: row 2 starts at 4 + 56 = 60 and
    // ends before 88. The length test below keeps a row past the end from being read.
    const u32 at = 4 + OBJ_ROW_BYTES * GetIndexOfObjID((u32)appearance);
    if (at + OBJ_ROW_BYTES <= QJL_ArcToolGetDataLength(arc, 0)) {
      QJL_ArcToolReadRange(arc, 0, at, OBJ_ROW_BYTES, row);
      found = true;
    }
    QJL_ArcToolFree(arc);
  }
  const u32 set = row[OBJ_ROW_ANIM_SET];
  const FldBillboardAnimSet *anims = set < FLDBB_ANIM_SETS ? &FIELD_BILLBOARD_ANIM_SETS[set] : nullptr;
  // `row` is all zero when nothing was read, and zero could pass as a set number, so `found` has
  // to be tested as well.
  if (!found || !anims || !anims->anims || !anims->count || !anims->anims[0]) {
    std::fprintf(stderr, "qzport: avenue shop: no picture for appearance %d\n", (int)appearance);
    Show(picture, FALSE);
    return;
  }
  // The low 14 bits of the first frame's code are the pattern number; the top two bits are masked
  // off.
  const u32 pattern = anims->anims[0][0].code & 0x3FFF;
  // The texture number is stored low byte first: bytes 0x34, 0x12 give 0x1234. Building it from
  // bytes avoids any demand on alignment.
  const u32 texture = (u32)row[OBJ_ROW_TEXTURE] | (u32)row[OBJ_ROW_TEXTURE + 1] << 8;
  VsbtxToClwk_LoadTexture(picture, OBJ_TEX_ARC, texture, pattern, PICTURE_CHARS, PICTURE_CHARS, 0, CLACT_VRAM_MAIN, heap);
  Show(picture, TRUE);
}

static ResortShopWork *ListWork(BmpMenuList *list) { return (ResortShopWork *)BmpMenuList_GetWork(list); }

// The list cursor beside the row and the row's description; the back row
// (and any value past the entries) has none.
static ResortShopEntry *MoveCursor(ResortShopWork *w, BmpMenuList *list, s32 value) {
  u16 scroll = 0, row = 0;
  BmpMenuList_GetPos(list, &scroll, &row);
  // `row` counts from the top visible row, not from the start of the list. Row 2 puts the sprite
  // at 22 + 16 * 2 = 54 however far the list has scrolled.
  if (ClActor *cursor = Sprite(w, RESORT_SHOP_SPRITE_CURSOR)) ClActor_SetPos(cursor, CURSOR_X, (s16)(CURSOR_Y + CURSOR_PITCH * row));
  // The cast turns negative values into huge ones, so a single comparison rejects them along with
  // values past the array. RowEntry then narrows the range to the entries in use.
  ResortShopEntry *e = (u32)value > RESORT_SHOP_ENTRIES - 1 ? nullptr : RowEntry(w, value);
  PrintDescription(w, e ? e->description : nullptr);
  return e;
}

// Only entries of kind 0 hold an item number to show; for other kinds, and for the back row, the
// icon is hidden.
void ResortShop_ItemCursorCallback(BmpMenuList *list, s32 value, u8) {
  ResortShopWork *w = ListWork(list);
  if (!w) return;
  const ResortShopEntry *e = MoveCursor(w, list, value);
  if (e && e->kind == 0) ResortShop_ShowItemIcon(w, e->item);
  else Show(Sprite(w, RESORT_SHOP_SPRITE_ICON), FALSE);
}

void ResortShop_ModelCursorCallback(BmpMenuList *list, s32 value, u8) {
  ResortShopWork *w = ListWork(list);
  if (!w) return;
  const ResortShopEntry *e = MoveCursor(w, list, value);
  // In these lists the entry's item field holds the person's appearance number.
  ResortShop_ShowPersonModel(w, e ? (s32)e->item : -1);
}

void ResortShop_OrderCursorCallback(BmpMenuList *list, s32 value, u8 first) {
  // Cursor and picture are handled as in the person list. The arrow comes second because it must
  // follow each scroll while a move is under way.
  ResortShop_ModelCursorCallback(list, value, first);
  ResortShopWork *w = ListWork(list);
  if (!w) return;
  if (w->moving) ResortShop_UpdateMoveArrow(w);
  else Show(Sprite(w, RESORT_SHOP_SPRITE_ARROW), FALSE);
}

// The arrow marks the first pick's row where the list has scrolled it to:
// just above or below the visible rows with their own animations.
void ResortShop_UpdateMoveArrow(ResortShopWork *w) {
  ClActor *arrow = Sprite(w, RESORT_SHOP_SPRITE_ARROW);
  if (!arrow) return;
  if (!w->moving || !w->menuList) {
    Show(arrow, FALSE);
    return;
  }
  const s32 h = (s32)BmpMenuList_GetParam(w->menuList, 9);
  u16 scroll = 0;
  BmpMenuList_GetPos(w->menuList, &scroll, nullptr);
  // Row plus scroll gives the first pick's place in the whole list, and taking off the present
  // scroll gives its row on screen. Picked at row 3 with scroll 2, it is entry 5; at scroll 6 that
  // makes -1, so with 16 pixel lines y is -16 + 22 = 6.
  const s32 k = (s32)w->firstCursorRow + (s32)w->firstScroll - (s32)scroll;
  const s32 y = k * h + CURSOR_Y;
  // Animation 3 belongs to the place just above the list, 2 to the place just below, and 1 to the
  // rest. The tests are for equality, so they rely on a line height of 16.
  const u16 anim = y == (s32)ARROW_ABOVE_Y ? 3 : y == (s32)ARROW_BELOW_Y ? 2 : 1;
  // The sequence is set only when it differs, and only if the loaded cell animations contain it.
  if (ClActor_GetSequence(arrow) != anim && anim < ClActor_GetSequenceCount(arrow)) ClActor_SetSequence(arrow, anim);
  ClActor_SetPos(arrow, CURSOR_X, (s16)y);
  // A pick further up, such as row -2 with y -10, is hidden instead of being placed off the
  // screen.
  Show(arrow, y > 0 && y < (s32)SCREEN_HEIGHT);
}

// ---------------------------------------------------------------- camera

namespace {

// PRESET_ values index sCameras, so their order must match the asset's rows.
enum : u32 {
  AREA_COUNT = 3,
  CAMERA_PRESETS = 4,
  CAMERA_KIND_OWNER = 1,
  CAMERA_KIND_FIXED = 2,
  PRESET_DEFAULT = 0,
  PRESET_FIXED = 1,
  PRESET_ODD_OWNER = 2,
  PRESET_EVEN_OWNER = 3,
};

// A rectangle of field grid positions and the camera preset used in it. The lower bounds belong to
// the area and the upper ones do not.
struct ResortShopArea {
  s16 x0, x1, z0, z1;
  u32 preset;
};

// The yaw is set as it stands, while x and z are offsets added to the camera's present target, in
// the same units as that vector.
struct ResortShopCamera {
  u16 yaw;
  u16 pad;
  s32 x;
  s32 z;
};

}  // namespace

QZ_MACHDATA static ResortShopArea sAreas[AREA_COUNT];
QZ_ASSET(QZ_GAME_CODE, "resort_shop_screen_sAreas", sAreas, "s16*4,u32")
QZ_MACHDATA static ResortShopCamera sCameras[CAMERA_PRESETS];
QZ_ASSET(QZ_GAME_CODE, "resort_shop_screen_sCameras", sCameras, "u16*2,s32*2")

static u32 OwnerPreset(const ResortShopWork *w) {
  // The preset depends on whether the owner's place among the occupants is odd or even: place 3
  // gives the odd preset, 4 the even one. If there is no owner or no match, the loop ends at
  // DIDE_PERSONS and the parity of that count decides.
  DideDovuviPerson *own = w->owner ? ResortPerson_GetDideDovuviPerson(w->owner) : nullptr;
  u32 i = 0;
  while (i < DIDE_PERSONS && !(own && w->occupants && DideDovuviOccupants_GetPerson(w->occupants, i) == own)) i++;
  return i % 2 ? PRESET_ODD_OWNER : PRESET_EVEN_OWNER;
}

static u32 AreaPreset(Field *field) {
  FieldPlayer *player = Field_GetPlayer(field);
  if (!player) return PRESET_DEFAULT;
  s32 x = 0, y = 0, z = 0;
  // The position tested is the one in front of the player, in the facing direction, not the one
  // stood on.
  GetPlayerGPosPlusDir(player, FieldPlayer_GetFaceDir(player), &x, &y, &z);
  // The first matching area wins. With x0 10 and x1 12, positions 10 and 11 match and 12 does not.
  // A preset number beyond the table falls back to the default, which keeps the index into
  // sCameras in range.
  for (const ResortShopArea &a : sAreas)
    if (a.x0 <= x && x < a.x1 && a.z0 <= z && z < a.z1) return a.preset < CAMERA_PRESETS ? a.preset : PRESET_DEFAULT;
  return PRESET_DEFAULT;
}

void ResortShop_SetCamera(ResortShop *shop, Field *field, u32 cameraKind) {
  FieldCamera *camera = field ? Field_GetCameraSystem(field) : nullptr;
  if (!camera) return;
  // The old boundary setting is kept in the shop before it is switched off. Call this once per
  // visit: a second call would store FALSE over it and add the target offsets again.
  shop->cameraBoundary = FieldCamera_IsUseBoundaryEnable(camera);
  FieldCamera_SetUseBoundaryEnable(camera, FALSE);
  // The camera is released from what it was bound to, so that the target set below is not tied to
  // it any more.
  FieldCamera_ClearBind(camera);
  u32 preset;
  if (cameraKind == CAMERA_KIND_OWNER) preset = OwnerPreset(&shop->work);
  else if (cameraKind == CAMERA_KIND_FIXED) preset = PRESET_FIXED;
  else preset = AreaPreset(field);
  const ResortShopCamera &c = sCameras[preset];
  FieldCamera_CoordsSetYaw(camera, c.yaw);
  VEC_Vec target;
  FieldCamera_CoordsGetTarget(camera, &target);
  // Only x and z move; the target's height stays as it was.
  target.x += c.x;
  target.z += c.z;
  FieldCamera_CoordsSetTarget(camera, &target);
}

}  // namespace QZ_NS
