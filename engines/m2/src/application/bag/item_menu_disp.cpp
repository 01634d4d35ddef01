// The bag's screens: the pockets, the list of sprites with its cursor and
// scroll knob, the buttons, the pocket name or the money, and on the
// message layer the messages, the task menus and the quantity; the upper
// screen describes the item under the cursor.
#include "m2/item_menu.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/app_menu_common.h"
#include "m2/app_task_menu.h"
#include "m2/arc.h"
#include "m2/bag_save.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/blink_pal_anm.h"
#include "m2/bmp_menu_list.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/frame_list.h"
#include "m2/friendship.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/gauge.h"
#include "m2/key.h"
#include "m2/key_cursor.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/palette_fade.h"
#include "m2/player_info.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/shortcut.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/text_speed.h"
#include "m2/trainer_card.h"
#include "m2/vsk_data.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"

namespace QZ_NS {

// The seven layers' headers, the video memory and the sprite system.
QZ_MACHDATA QJL_BGSysHeader sItemMenuBgHeaders[ITEMMENU_BG_LAYERS];
QZ_ASSET(QZ_GAME_CODE, "item_menu_disp_sItemMenuBgHeaders", sItemMenuBgHeaders, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA QJL_BGSysVRAMBanks sItemMenuVRAMConfig;
QZ_ASSET(QZ_GAME_CODE, "item_menu_disp_sItemMenuVRAMConfig", sItemMenuVRAMConfig, "s32*12")
QZ_MACHDATA ClActSysSetup sItemMenuClActSetup;
QZ_ASSET(QZ_GAME_CODE, "item_menu_disp_sItemMenuClActSetup", sItemMenuClActSetup, "s16*4,u8*4,u32,u16*6")
// Where each pocket tab stands, and its selected and normal sequences.
QZ_MACHDATA s16 sPocketTabPos[ITEMMENU_POCKETS][2];
QZ_ASSET(QZ_GAME_CODE, "item_menu_disp_sPocketTabPos", sPocketTabPos, "s16")
QZ_MACHDATA u16 sPocketTabSequences[ITEMMENU_POCKETS][2];
QZ_ASSET(QZ_GAME_CODE, "item_menu_disp_sPocketTabSequences", sPocketTabSequences, "u16")
// Whether an item of each home pocket shows its count.
QZ_MACHDATA u8 sPocketShowsCount[ITEMMENU_POCKETS];
QZ_ASSET(QZ_GAME_CODE, "item_menu_disp_sPocketShowsCount", sPocketShowsCount, "u8")

namespace {

// Sizes, offsets and steps used all over the screens. ROW_W and ROW_H are in tiles of 8 by 8
// pixels, so a row's text is 96 by 16 pixels, or 768 bytes at 32 bytes a tile. Palette numbers
// become byte offsets when multiplied by 32, as a palette holds 16 colours of two bytes:
// PAL_WINDOW 12 starts at byte 384.
enum : u32 {
  BAG_ARC = 87,
  MSG_ARC = 2,
  FONT_ARC = 23,
  // Layers: 0-3 on the lower screen, 4-6 on the upper one.
  L_PICTURE = 0,
  L_BAR = 1,
  L_POCKET = 2,
  L_MSG = 3,
  L_INFO_BACK = 4,
  L_FRAME = 5,
  L_INFO = 6,
  PAL_MSG = 3,
  PAL_BAR = 8,
  PAL_WINDOW = 12,
  PAL_FRAME = 13,
  TASKMENU_PAL = 9,
  SE_ADVANCE = 1351,
  MSG_MENU_ITEM = 43,
  MSG_TM = 69,
  MSG_HM = 71,
  MSG_MONEY_LABEL = 81,
  MSG_MONEY = 82,
  MSG_PRICE = 84,
  MSG_NONE = 23,
  MSG_ROW = 130,
  MSG_COUNT = 131,
  MSG_YES = 132,
  MSG_NO = 133,
  MSG_NAME = 134,
  MSG_EMPTY = 135,
  MSG_POCKET_NAME = 139,
  MSG_EMPTY_FILTERED = 159,
  MSG_FILTER_ALL = 144,
  MSG_FILTER_CANCEL = 8,
  MSG_VALUE = 95,
  MSG_PP = 94,
  ROW_W = 12,
  ROW_H = 2,
  ROW_BYTES = ROW_W * ROW_H * 32,
  KNOB_X = 248,
  KNOB_TOP = 26,
  KNOB_BOTTOM = 142,
  TAB_SLIDE = 16,
  TAB_STEP = 4,
  ICON_X = 132,
  ICON_Y = 80,
  SURFACE_MAIN = 0,
  SURFACE_SUB = 1,
  ACTORS = 54,
  TEXT_CHARS = 200,
  SPARE_CHARS = 64,
  STREAM_PRIORITY = 10,
  STREAM_TASKS = 4,
  STREAM_TASK_WORK = 64,
  FADE_TASKS = 4,
  DIM_LEVEL = 8,
  FADE_MAIN_BG = 0,
  FADE_MAIN_OBJ = 2,
  ITEM_PARAM_SORT_GROUP = 15,
  MENU_WIDTH = 14,
  MENU_HEIGHT = 3,
  MENU_RIGHT = 32,
  MENU_BOTTOM = 24,
  YESNO_WIDTH = 8,
  YESNO_BOTTOM = 12,
};

// Positions and sizes are in tiles, not pixels. The table's order is that of the ITEMMENU_WIN
// indices, so an entry can't be moved without changing the other.
struct WindowPlace {
  u8 layer, x, y, w, h, palette;
};

// The windows of the work's order: layer, place, size and palette.
const WindowPlace kWindows[ITEMMENU_WINDOWS] = {
    {L_INFO, 0, 19, 32, 5, 0},  {L_INFO, 7, 5, 18, 3, 0},    {L_INFO, 20, 8, 6, 3, 0},
    {L_INFO, 2, 12, 29, 7, 0},  {L_INFO, 10, 1, 12, 2, 0},   {L_MSG, 17, 13, 11, 2, PAL_MSG},
    {L_POCKET, 1, 21, 8, 3, PAL_WINDOW}, {L_POCKET, 9, 21, 9, 3, PAL_WINDOW}, {L_MSG, 17, 15, 11, 2, PAL_MSG},
    {L_MSG, 18, 9, 12, 3, PAL_MSG},
};

// The buttons: x, y, active and inactive sequence (pocket registration:
// registered / not), in the order of the button sprites.
const s16 kButtonX[ITEMMENU_SPRITE_BUTTONS] = {0, 120, 173, 192, 224};
const s16 kButtonY[ITEMMENU_SPRITE_BUTTONS] = {168, 168, 172, 168, 168};
// ButtonLooks reads these two sequence tables for every button but the registration one, whose
// sequence depends on the save and is chosen there. At creation all five take the active value.
const u16 kButtonActive[ITEMMENU_SPRITE_BUTTONS] = {4, 5, 6, 0, 1};
const u16 kButtonInactive[ITEMMENU_SPRITE_BUTTONS] = {18, 19, 21, 14, 15};
const u8 kTabPriority[ITEMMENU_POCKETS] = {14, 12, 10, 12, 16, 16};
// Machines of the field moves, whose rows are brighter.
const u16 kFieldMoves[] = {15, 19, 57, 70, 127, 291};

// Packs three palette indices into one print colour. The back index should match the fill of the
// bitmap under the text, or a box shows around the letters: list rows fill with 13 and print on
// 13, the quantity uses 5 for both.
u16 Colour(u32 letter, u32 shadow, u32 back) { return QJL_TextRndPackColour(letter, shadow, back); }

// A layer counts as usable once it has screen memory. ItemMenuDisp_Init carries on when a layer
// can't be made, so code that loads into a layer or makes windows on it asks here first.
BOOL Usable(u32 layer) { return QJL_BGSysIsScrHeapExists(layer) != nullptr; }

// Null when the window was never made or has been freed; callers test for it.
BmpWin *Win(ItemMenuWork *w, u32 i) { return w->windows[i].window; }

// Changes only the bitmap in main memory. The pending flag makes ItemMenuDisp_FlushWindows send it
// to video memory later, once queued prints into the bitmap have finished.
void ClearWin(ItemMenuWork *w, u32 i, u8 colour = 0) {
  if (BmpWin *b = Win(w, i)) {
    QJL_BitmapFill(BmpWin_GetBitmap(b), colour);
    w->windows[i].pending = TRUE;
  }
}

// Expands message id with the word set into the work's expanded text.
QJL_StrBuf *Expand(ItemMenuWork *w, u32 id) {
  // Fill the word slots before calling. The result is the work's one shared buffer, so the next
  // call overwrites it: use each string before expanding another. Null comes back when the
  // messages or a buffer are absent, and the printing helpers accept that.
  if (!w->msg || !w->text || !w->expanded) return nullptr;
  QJL_MsgDataLoadStrbuf(w->msg, id, w->text);
  if (w->words) QJL_WordSetFormatStrbuf(w->words, w->expanded, w->text);
  else QJL_StrBufCopy(w->expanded, w->text);
  return w->expanded;
}

// A null string, window, queue or font makes this do nothing, so callers can pass the result of
// Expand straight in without a test.
void PrintTo(ItemMenuWork *w, u32 i, s32 x, s32 y, const QJL_StrBuf *s, u16 colour) {
  if (!s || !Win(w, i) || !w->printQueue || !w->font) return;
  PrintWindow_Print(&w->windows[i], w->printQueue, x, y, s, w->font, colour);
}

// Returns the left margin in pixels. A text 60 pixels wide in a width of 96 gives (96 - 60) / 2 =
// 18; a text as wide as the space or wider starts at 0 rather than at a negative place.
s32 Centred(ItemMenuWork *w, const QJL_StrBuf *s, u32 width) {
  const s32 text = s && w->font ? (s32)QJL_FontGetBlockWidth(s, w->font, 0) : 0;
  return text < (s32)width ? ((s32)width - text) / 2 : 0;
}

// Takes null because MakeActor returns null when a resource is absent; the screens then go on
// without that sprite.
void SetVisible(ClActor *a, BOOL on) {
  if (a) ClActor_SetVisible(a, on);
}

void SetSeq(ClActor *a, u16 seq) {
  if (a) ClActor_SetSequence(a, seq);
}

// The three resource arguments are indices into w->res, not handles. A slot of -1 means nothing is
// loaded there, and then no sprite is made. The caller stores the actor in the work, where
// ItemMenuDisp_Exit finds it and deletes it.
ClActor *MakeActor(ItemMenuWork *w, u32 chars, u32 pltt, u32 cells, s16 x, s16 y, u16 seq, u8 pri, u8 bgPri,
                   u16 surface = SURFACE_MAIN) {
  const s32 c = w->res[chars], p = w->res[pltt], a = w->res[cells];
  if (!w->unit || c < 0 || p < 0 || a < 0) return nullptr;
  const ClActorSetup s = {x, y, seq, pri, bgPri};
  ClActor *actor = ClActor_Create(w->unit, (u16)c, (u16)p, (u16)a, &s, surface, (HeapID)w->heap);
  if (actor) ClActor_SetAutoAnim(actor, TRUE);
  return actor;
}

// Item 0 stands for an empty slot and is ruled out before the item data is asked.
BOOL IsMachine(u32 item) { return item != 0 && QVL_ItemIsTMHM(item); }

// Compares the move the machine teaches, not the item number, so a TM and an HM are treated alike
// if their move is in kFieldMoves.
BOOL IsFieldMoveMachine(u32 item) {
  if (!IsMachine(item)) return FALSE;
  const u32 move = QVL_ItemGetTMMoveID(item);
  for (u16 m : kFieldMoves)
    if (m == move) return TRUE;
  return FALSE;
}

u32 HomePocket(u32 item) { return QVL_ItemGetType(item); }

// The mark a row of the current pocket shows.
s32 RowMark(ItemMenuWork *w, u32 item) {
  // Pockets 1 and 3 carry no marks at all. Elsewhere the first matching test wins: sort group,
  // then machine, then shortcut. A result below ITEMMENU_MARK_NONE is used as the mark sprite's
  // sequence number by ItemMenuDisp_UpdateListRows.
  if (w->pocket == 1 || w->pocket == 3) return ITEMMENU_MARK_NONE;
  const u32 group = GetItemParam((u16)item, ITEM_PARAM_SORT_GROUP, (HeapID)w->heap);
  if (group == 4) return 3;
  if (group == 5) return 4;
  if (group == 1) return 5;
  if (IsMachine(item)) return QVL_ItemIsTM(item) ? 6 : 7;
  // 255 means the item has no shortcut. An item that has one shows mark 0 when it is registered
  // and 1 when it is not.
  if (ShortcutUtil_GetItemShortcut(item) != 255) return ItemMenu_IsItemRegistered(w, item) ? 0 : 1;
  return ITEMMENU_MARK_NONE;
}

// Only fills a word slot; the name appears when a message that uses the slot is expanded.
void PutPocketName(ItemMenuWork *w, u32 slot, u32 pocket) {
  if (w->words) loadBagPocketNameToStrbuf(w->words, slot, pocket);
}

// ---------------------------------------------------------------- loading

void LoadBackgrounds(ItemMenuWork *w) {
  const HeapID heap = (HeapID)w->heap;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(BAG_ARC, heap);
  if (!arc) return;
  // Without player information the value is 2, which picks the third set of files below: palette
  // 0, characters 0 and screen 0.
  const u32 gender = w->playerInfo ? getTrainerGender(w->playerInfo) : 2;
  QJL_G2DIOLoadArcVCLRDefault(arc, 8, G2DIO_PLTT_SUB_BG, 0, 0, heap);
  // The default load has put the file's palettes in place. For gender 0 the file's second palette,
  // the 32 bytes from offset 32, then replaces the first, so this must come after that load.
  if (gender == 0) QJL_G2DIOLoadArcVCLR(arc, 8, G2DIO_PLTT_SUB_BG, 32, 0, 32, heap);
  // Gender 0 uses palette 4, characters 3 and screen 5. Gender 1 uses palette 1 and screen 2 but
  // shares characters 0 with the neutral set.
  const u32 pal = gender == 0 ? 4 : gender == 1 ? 1 : 0, chars = gender == 0 ? 3 : 0, scr = gender == 0 ? 5 : gender == 1 ? 2 : 0;
  if (Usable(L_PICTURE)) {
    QJL_G2DIOLoadArcVCLRDefault(arc, pal, G2DIO_PLTT_MAIN_BG, 0, 0, heap);
    w->bgChars[0] = QJL_BGSysLoadArcVCGRStatic(arc, chars, L_PICTURE, 0, 0, FALSE, heap);
    QJL_G2DIOLoadVSCRSync(arc, scr, L_PICTURE, 0, 0, 0, FALSE, heap);
  }
  if (Usable(L_MSG)) {
    // The returned character base is kept because ItemMenuDisp_DrawQuantityFrame adds it to the
    // tile numbers of a screen it builds itself.
    w->bgChars[3] = QJL_BGSysLoadArcVCGRStatic(arc, 33, L_MSG, 0, 0, FALSE, heap);
    QJL_G2DIOLoadArcVCLR(arc, 34, G2DIO_PLTT_MAIN_BG, 0, PAL_MSG * 32, 32, heap);
    QJL_BGSysFillChar(L_MSG, 1, 1, 0);
  }
  if (Usable(L_INFO_BACK)) {
    w->bgChars[4] = QJL_BGSysLoadArcVCGRStatic(arc, 6, L_INFO_BACK, 0, 0, FALSE, heap);
    QJL_G2DIOLoadVSCRSync(arc, 7, L_INFO_BACK, 0, 0, 0, FALSE, heap);
  }
  if (Usable(L_FRAME)) {
    QJL_BGSysLoadArcVCGRStatic(arc, 17, L_FRAME, 0, 0, FALSE, heap);
    // The free space pocket has its own frame screen, 24 instead of 23.
    // ItemMenuDisp_LoadPocketFrame makes the same choice when the pocket changes.
    QJL_G2DIOLoadVSCRSync(arc, w->pocket == (s32)ITEMMENU_POCKET_FREE_SPACE ? 24 : 23, L_FRAME, 0, 0, 0, FALSE, heap);
  }
  if (Usable(L_INFO)) QJL_BGSysFillChar(L_INFO, 1, 1, 0);
  QJL_ArcToolFree(arc);
  if (Usable(L_BAR)) {
    // The bar comes from the shared interface archive, so the bag's own archive is already closed
    // here.
    if (QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), heap)) {
      QJL_G2DIOLoadArcVCLR(ui, AppMenuCommon_GetBarBgPaletteFile(), G2DIO_PLTT_MAIN_BG, 0, PAL_BAR * 32, 32, heap);
      w->bgChars[1] = QJL_BGSysLoadArcVCGRStatic(ui, AppMenuCommon_GetBarBgCharFile(), L_BAR, 0, 0, FALSE, heap);
      AppMenuCommon_LoadBarScreen(ui, L_BAR, heap, 0, PAL_BAR);
      QJL_ArcToolFree(ui);
    }
  }
  QJL_G2DIOLoadVCLR(FONT_ARC, 5, G2DIO_PLTT_MAIN_BG, 0, PAL_WINDOW * 32, 32, heap);
  // These characters are taken from the end of the layer's character memory. The value is needed
  // to draw the message frame and to give the memory back in ItemMenuDisp_FreeBGChars.
  if (Usable(L_MSG)) w->frameChars = LoadCursorImageEndOfHeap(L_MSG, PAL_FRAME, 0, heap);
}

// Runs in the vertical blank, when video memory can be written without tearing the picture. The
// rest of the code only queues its changes; the fade's palettes, the layers and the sprites go out
// from here.
void VBlank(QJL_TCB *, void *arg) {
  ItemMenuWork *w = (ItemMenuWork *)arg;
  // The machine information layers change only here.
  if (w->tmInfoRequest) {
    // A request of 1 shows the two layers and 2 hides them; 0 means nothing is asked.
    // ItemMenuDisp_ShowTMIcons sets it, and it is cleared below so that each request is carried
    // out once.
    const BOOL on = w->tmInfoRequest == 1;
    if (Usable(L_FRAME)) QJL_BGSysSetBGEnabled(L_FRAME, on);
    if (Usable(L_INFO)) QJL_BGSysSetBGEnabled(L_INFO, on);
    w->tmLayersShown = on;
    w->tmInfoRequest = 0;
  }
  if (w->fade) PaletteFade_Transfer(w->fade);
  QJL_BGSysUpdate();
  ClActSys_VBlank();
}

} // namespace

// ---------------------------------------------------------------- set-up

void ItemMenuDisp_Init(ItemMenuWork *w) {
  // Brings up the hardware, then the layers, the sprite system and the text tools.
  // ItemMenuDisp_CreateWindows, ItemMenuDisp_LoadListRes and the functions that make sprites
  // depend on what is created here.
  const HeapID heap = (HeapID)w->heap;
  // -1 marks a free slot, since 0 is a valid handle. MakeActor and ItemMenuDisp_Exit both test for
  // a negative value.
  for (s32 &r : w->res) r = -1;
  for (s32 &m : w->rowMarks) m = ITEMMENU_MARK_EMPTY;
  w->iconItem = 0;
  GX_SetDispSelect(0);
  G2_BlendNone();
  G2S_BlendNone();
  QJL_BGSysSetVRAMBanks(&sItemMenuVRAMConfig);
  QJL_BGSysEnableEngines();
  // Every layer stays off on both engines while it is being filled, so no half-loaded picture
  // shows; ItemMenuDisp_ShowBGs turns them on.
  QJL_BGSysSetEnabledBGsA(0);
  QJL_BGSysSetEnabledBGsB(0);
  QJL_BGSysCreate(heap);
  for (u32 layer = 0; layer < ITEMMENU_BG_LAYERS; layer++) {
    // A layer that can't be created is passed over, and Usable then answers false for it in all
    // later code.
    if (!QJL_BGSysCreateBG(layer, &sItemMenuBgHeaders[layer], BG_MODE_TEXT)) continue;
    QJL_BGSysClearScr(layer);
    QJL_BGSysSetBGEnabled(layer, FALSE);
  }
  BmpWin_InitAllocator(heap);
  LoadBackgrounds(w);
  ClActSys_Create(&sItemMenuClActSetup, &sItemMenuVRAMConfig, heap);
  w->unit = ClActUnit_Create(ACTORS, 0, heap);
  if (w->unit) ClActUnit_UseSystemRenderer(w->unit);
  w->font = QJL_FontCreate(FONT_ARC, 0, FONT_STREAMED, FALSE, heap);
  w->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, 6, heap);
  w->words = QJL_WordSetSystemCreateDefault(heap);
  w->text = QJL_StrBufCreate(TEXT_CHARS, heap);
  w->expanded = QJL_StrBufCreate(TEXT_CHARS, heap);
  w->spare = QJL_StrBufCreate(SPARE_CHARS, heap);
  w->keyCursor = KeyCursor_Create(15, TRUE, TRUE, heap);
  w->tasks = QJL_TCBExMgrCreate(heap, heap, STREAM_TASKS, STREAM_TASK_WORK);
  // The manager works inside a block allocated apart from it. The two are kept separately, and
  // ItemMenuDisp_Exit must delete the manager before freeing the block.
  w->fadeTasksMem = QJL_HeapAlloc(heap, QJL_TCBMgrCalcAllocSize(FADE_TASKS), FALSE);
  w->fadeTasks = w->fadeTasksMem ? QJL_TCBMgrCreate(FADE_TASKS, w->fadeTasksMem) : nullptr;
  w->fade = PaletteFade_Create(heap);
  if (w->fade) {
    // 512 bytes hold 256 colours of two bytes, that is all 16 palettes of one kind on the main
    // engine.
    PaletteFade_AllocBuffer(w->fade, FADE_MAIN_BG, 512, heap);
    PaletteFade_AllocBuffer(w->fade, FADE_MAIN_OBJ, 512, heap);
  }
  // Added last, so that the callback finds the layers, the sprite system and the fade already in
  // place. ItemMenuDisp_Exit removes it first for the same reason.
  w->vblank = QJL_VBlankTCBAdd(VBlank, w, 0);
}

void ItemMenuDisp_CreateWindows(ItemMenuWork *w) {
  // The print queue must exist by now, because the machine labels are printed below.
  for (u32 i = 0; i < ITEMMENU_WINDOWS; i++) {
    const WindowPlace &p = kWindows[i];
    // The two money windows lie on the pocket layer and are made by
    // ItemMenuDisp_CreatePocketWindows, which can be undone separately. Windows on an unusable
    // layer stay null.
    if (p.layer == L_POCKET || !Usable(p.layer)) continue;
    PrintWindow_Init(&w->windows[i], BmpWin_CreateDynamic(p.layer, p.x, p.y, p.w, p.h, p.palette, 0));
  }
  // The machine's labels stay for the whole run.
  ClearWin(w, ITEMMENU_WIN_TM_INFO);
  const u16 info = Colour(15, 14, 0);
  const struct {
    u16 msg;
    s16 x, y;
  } labels[] = {{102, 8, 4}, {93, 8, 24}, {91, 112, 4}, {92, 112, 24}, {90, 208, 4}};
  // Printed only once: DrawTMInfo later wipes just the areas of the values, so these labels
  // survive every change of item.
  for (const auto &l : labels) PrintTo(w, ITEMMENU_WIN_TM_INFO, l.x, l.y, Expand(w, l.msg), info);
  // 5 is also the back colour PrintQuantity uses for its text in these two windows.
  for (u32 i : {ITEMMENU_WIN_QUANTITY, ITEMMENU_WIN_PRICE}) ClearWin(w, i, 5);
}

// Fills the slots of w->res. If an archive won't open, its slots stay at -1 and the sprites that
// need them are not made. The item icon's palette and characters are not loaded here, because they
// change with the item; ShowSelIcon handles them.
void ItemMenuDisp_LoadListRes(ItemMenuWork *w) {
  const HeapID heap = (HeapID)w->heap;
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(BAG_ARC, heap)) {
    const u32 gender = w->playerInfo ? getTrainerGender(w->playerInfo) : 0;
    // The four files of a tab set stand together, counted back from the palette. For 16 the
    // characters are 15 and the cell files 14 and 13; for 12 they are 11, 10 and 9.
    const u32 tab = gender == 0 ? 16 : 12;
    // The loads share out the main engine's sprite palettes without overlap: rows 0-2, cursor and
    // knob 3, sort button 4-5, tabs 6-10, buttons 11-13, marks 14. Here the offset 6 * 32 and the
    // count 5 give 6-10. The mask in Dim depends on this layout.
    w->res[ITEMMENU_RES_TAB_PLTT] = ClActSys_LoadPlttRange(arc, tab, CLACT_VRAM_MAIN, 6 * 32, 0, 5, heap);
    w->res[ITEMMENU_RES_TAB_CHARS] = ClActSys_LoadChars(arc, tab - 1, FALSE, CLACT_VRAM_MAIN, heap);
    w->res[ITEMMENU_RES_TAB_CELLS] = ClActSys_LoadCellAnims(arc, tab - 2, tab - 3, heap);
    w->res[ITEMMENU_RES_MARK_PLTT] = ClActSys_LoadPlttRange(arc, 32, CLACT_VRAM_MAIN, 14 * 32, 0, 1, heap);
    w->res[ITEMMENU_RES_MARK_CHARS] = ClActSys_LoadChars(arc, 31, FALSE, CLACT_VRAM_MAIN, heap);
    w->res[ITEMMENU_RES_MARK_CELLS] = ClActSys_LoadCellAnims(arc, 30, 29, heap);
    w->res[ITEMMENU_RES_CURSOR_PLTT] = ClActSys_LoadPlttRange(arc, 28, CLACT_VRAM_MAIN, 3 * 32, 0, 1, heap);
    w->res[ITEMMENU_RES_CURSOR_CHARS] = ClActSys_LoadChars(arc, 27, FALSE, CLACT_VRAM_MAIN, heap);
    w->res[ITEMMENU_RES_CURSOR_CELLS] = ClActSys_LoadCellAnims(arc, 26, 25, heap);
    w->res[ITEMMENU_RES_ROW_PLTT] = ClActSys_LoadPlttRange(arc, 21, CLACT_VRAM_MAIN, 0, 0, 3, heap);
    // Each row sprite needs its own copy of the characters, because ItemMenuDisp_UpdateListRows
    // writes that row's text into them. With a shared copy all rows would show the same name.
    for (u32 i = 0; i < ITEMMENU_LIST_SPRITES; i++)
      w->res[ITEMMENU_RES_ROW_CHARS + i] = ClActSys_LoadChars(arc, 20, FALSE, CLACT_VRAM_MAIN, heap);
    w->res[ITEMMENU_RES_ROW_CELLS] = ClActSys_LoadCellAnims(arc, 19, 18, heap);
    w->res[ITEMMENU_RES_SORT_PLTT] = ClActSys_LoadPlttRange(arc, 39, CLACT_VRAM_MAIN, 4 * 32, 0, 2, heap);
    w->res[ITEMMENU_RES_SORT_CHARS] = ClActSys_LoadChars(arc, 38, FALSE, CLACT_VRAM_MAIN, heap);
    w->res[ITEMMENU_RES_SORT_CELLS] = ClActSys_LoadCellAnims(arc, 37, 36, heap);
    QJL_ArcToolFree(arc);
  }
  if (QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), heap)) {
    w->res[ITEMMENU_RES_BUTTON_PLTT] = ClActSys_LoadPlttRange(ui, 19, CLACT_VRAM_MAIN, 11 * 32, 0, 3, heap);
    w->res[ITEMMENU_RES_BUTTON_CHARS] = ClActSys_LoadChars(ui, 20, FALSE, CLACT_VRAM_MAIN, heap);
    w->res[ITEMMENU_RES_BUTTON_CELLS] = ClActSys_LoadCellAnims(ui, 23, 26, heap);
    w->res[ITEMMENU_RES_FILTER_CHARS] = ClActSys_LoadChars(ui, 175, FALSE, CLACT_VRAM_MAIN, heap);
    w->res[ITEMMENU_RES_FILTER_CELLS] = ClActSys_LoadCellAnims(ui, 174, 173, heap);
    w->res[ITEMMENU_RES_TYPE_PLTT] =
        ClActSys_LoadPlttRange(ui, AppMenuCommon_GetTypeIconPaletteFile(), CLACT_VRAM_SUB, 4 * 32, 0, 3, heap);
    // One set of cells serves the type icons and the category icons; only their characters differ.
    w->res[ITEMMENU_RES_TYPE_CELLS] =
        ClActSys_LoadCellAnims(ui, AppMenuCommon_GetTypeIconCellFile(0), AppMenuCommon_GetTypeIconAnimFile(0), heap);
    for (u32 t = 0; t < ITEMMENU_TYPE_ICONS; t++)
      w->res[ITEMMENU_RES_TYPE_CHARS + t] =
          ClActSys_LoadChars(ui, AppMenuCommon_GetTypeIconCharFile(t), FALSE, CLACT_VRAM_SUB, heap);
    for (u32 c = 0; c < ITEMMENU_CATEGORY_ICONS; c++)
      w->res[ITEMMENU_RES_CATEGORY_CHARS + c] =
          ClActSys_LoadChars(ui, AppMenuCommon_GetCategoryIconCharFile(c), FALSE, CLACT_VRAM_SUB, heap);
    QJL_ArcToolFree(ui);
  }
  // Only the cells are loaded, as they are the same for every item icon.
  if (QJL_ArcTool *icons = QJL_ArcSysCreateFileHandle(QVL_ItemGetIconArcID(), heap)) {
    w->res[ITEMMENU_RES_ICON_CELLS] =
        ClActSys_LoadCellAnims(icons, QVL_ItemGetIconCellDatID(), QVL_ItemGetIconAnimDatID(), heap);
    QJL_ArcToolFree(icons);
  }
  // Off-screen bitmaps in which the names are printed before their tiles are copied to the row
  // sprites.
  for (QJL_Bitmap *&b : w->rowBitmaps) b = QJL_BitmapCreate(ROW_W, ROW_H, 32, heap);
}

void ItemMenuDisp_CreateListActors(ItemMenuWork *w) {
  // The sprites stand 24 pixels apart from y 0. Sprite 0 is the entry above the first visible row,
  // so visible row 0 belongs to sprite 1 at y 24. They stay hidden until
  // ItemMenuDisp_UpdateListRows has text for them.
  for (u32 i = 0; i < ITEMMENU_LIST_SPRITES; i++) {
    w->rowText[i] = MakeActor(w, ITEMMENU_RES_ROW_CHARS + i, ITEMMENU_RES_ROW_PLTT, ITEMMENU_RES_ROW_CELLS, 140,
                              (s16)(24 * i), 0, 10, 3);
    w->rowMarkSprites[i] =
        MakeActor(w, ITEMMENU_RES_MARK_CHARS, ITEMMENU_RES_MARK_PLTT, ITEMMENU_RES_MARK_CELLS, 116, (s16)(24 * i), 0, 10, 3);
    SetVisible(w->rowText[i], FALSE);
    SetVisible(w->rowMarkSprites[i], FALSE);
  }
  w->listCursor = MakeActor(w, ITEMMENU_RES_CURSOR_CHARS, ITEMMENU_RES_CURSOR_PLTT, ITEMMENU_RES_CURSOR_CELLS, 140,
                            (s16)(24 * (w->row + 1)), 1, 1, 2);
  w->listCursorRow = (u16)w->row;
  w->scrollKnob = MakeActor(w, ITEMMENU_RES_CURSOR_CHARS, ITEMMENU_RES_CURSOR_PLTT, ITEMMENU_RES_CURSOR_CELLS, KNOB_X,
                            KNOB_TOP, 0, 1, 2);
  // The knob is useful only when the list is longer than the rows on the screen.
  SetVisible(w->scrollKnob, ItemMenu_GetItemCount(w) > ITEMMENU_ROWS);
  // All buttons start with their active look; the two tests below then hide those this visit can't
  // use.
  for (u32 b = 0; b < ITEMMENU_SPRITE_BUTTONS; b++)
    w->buttonSprites[b] = MakeActor(w, ITEMMENU_RES_BUTTON_CHARS, ITEMMENU_RES_BUTTON_PLTT, ITEMMENU_RES_BUTTON_CELLS,
                                    kButtonX[b], kButtonY[b], kButtonActive[b], 10, 1);
  if (!ItemMenu_CanRegister(w)) SetVisible(w->buttonSprites[ITEMMENU_SPRITE_REGISTER], FALSE);
  if (w->mode == (s32)ITEMMENU_MODE_HOLD) SetVisible(w->buttonSprites[ITEMMENU_SPRITE_EXIT], FALSE);
  w->quantityArrows[0] =
      MakeActor(w, ITEMMENU_RES_BUTTON_CHARS, ITEMMENU_RES_BUTTON_PLTT, ITEMMENU_RES_BUTTON_CELLS, 232, 97, 3, 10, 1);
  w->quantityArrows[1] =
      MakeActor(w, ITEMMENU_RES_BUTTON_CHARS, ITEMMENU_RES_BUTTON_PLTT, ITEMMENU_RES_BUTTON_CELLS, 232, 119, 2, 10, 1);
  for (ClActor *a : w->quantityArrows) SetVisible(a, FALSE);
  // The filter and sort buttons occupy the same spot. Both are created, and the call to
  // ItemMenuDisp_UpdateSortButton at the end shows the one that fits the pocket.
  w->filterButton =
      MakeActor(w, ITEMMENU_RES_FILTER_CHARS, ITEMMENU_RES_BUTTON_PLTT, ITEMMENU_RES_FILTER_CELLS, 146, 168, 0, 10, 1);
  w->sortButton = MakeActor(w, ITEMMENU_RES_SORT_CHARS, ITEMMENU_RES_SORT_PLTT, ITEMMENU_RES_SORT_CELLS, 146, 176, 0, 10, 1);
  // Every category icon is created at the same place and hidden, as is every type icon below.
  // Showing an item's icons is then only a change of visibility, with no loading.
  for (u32 c = 0; c < ITEMMENU_CATEGORY_ICONS; c++) {
    w->categoryIcons[c] = MakeActor(w, ITEMMENU_RES_CATEGORY_CHARS + c, ITEMMENU_RES_TYPE_PLTT, ITEMMENU_RES_TYPE_CELLS,
                                    80, 184, 0, 0, 1, SURFACE_SUB);
    SetVisible(w->categoryIcons[c], FALSE);
  }
  for (u32 t = 0; t < ITEMMENU_TYPE_ICONS; t++) {
    w->typeIcons[t] = MakeActor(w, ITEMMENU_RES_TYPE_CHARS + t, ITEMMENU_RES_TYPE_PLTT, ITEMMENU_RES_TYPE_CELLS, 82,
                                165, 0, 0, 1, SURFACE_SUB);
    SetVisible(w->typeIcons[t], FALSE);
  }
  ItemMenuDisp_UpdateSortButton(w);
}

void ItemMenuDisp_CreatePocketTabs(ItemMenuWork *w) {
  for (u32 p = 0; p < ITEMMENU_POCKETS; p++) {
    // Tabs start 16 pixels left of their place for ItemMenuDisp_SlidePocketTabs to move in. tabX
    // is unsigned: a tab meant for x 10 starts at -6, stored as 65530, so it must be cast to s16
    // when it is read.
    w->tabX[p] = (u16)(sPocketTabPos[p][0] - TAB_SLIDE);
    w->pocketTabs[p] = MakeActor(w, ITEMMENU_RES_TAB_CHARS, ITEMMENU_RES_TAB_PLTT, ITEMMENU_RES_TAB_CELLS,
                                 (s16)w->tabX[p], sPocketTabPos[p][1], sPocketTabSequences[p][1], kTabPriority[p], 1);
  }
  ItemMenuDisp_SetPocketTab(w);
}

void ItemMenuDisp_CreatePocketWindows(ItemMenuWork *w) {
  if (Usable(L_POCKET)) {
    // Covers columns 3 to 14, while the money windows cover 1 to 17 on the same lines. The name
    // and the money therefore can't be shown together; ItemMenuDisp_ShowMoney and
    // ItemMenuDisp_HideMoney clear one before drawing the other.
    w->pocketNameWindow = BmpWin_CreateDynamic(L_POCKET, 3, 21, 12, 3, PAL_WINDOW, 0);
    for (u32 i : {ITEMMENU_WIN_MONEY_LABEL, ITEMMENU_WIN_MONEY}) {
      const WindowPlace &p = kWindows[i];
      PrintWindow_Init(&w->windows[i], BmpWin_CreateDynamic(p.layer, p.x, p.y, p.w, p.h, p.palette, 0));
    }
  }
  ItemMenuDisp_DrawPocketName(w);
}

// Call it once the layers have their contents, as it makes everything visible at once, sprites on
// both engines included.
void ItemMenuDisp_ShowBGs(ItemMenuWork *w) {
  for (u32 layer = 0; layer < ITEMMENU_BG_LAYERS; layer++)
    if (Usable(layer)) QJL_BGSysSetBGEnabled(layer, TRUE);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
  w->tmLayersShown = TRUE;
}

// ---------------------------------------------------------------- tear-down

void ItemMenuDisp_FreePocketWindows(ItemMenuWork *w) {
  // The pointers are set to null after freeing, so ItemMenuDisp_Exit can call this again after an
  // earlier call without freeing twice.
  if (w->pocketNameWindow) BmpWin_Free(w->pocketNameWindow), w->pocketNameWindow = nullptr;
  for (u32 i : {ITEMMENU_WIN_MONEY_LABEL, ITEMMENU_WIN_MONEY})
    if (w->windows[i].window) BmpWin_Free(w->windows[i].window), w->windows[i].window = nullptr;
}

void ItemMenuDisp_FreeBGChars(ItemMenuWork *w) {
  // Clearing the value makes a second call harmless.
  if (w->frameChars && Usable(L_MSG)) FreeCursorImageEndOfHeap(L_MSG, w->frameChars);
  w->frameChars = 0;
}

void ItemMenuDisp_Exit(ItemMenuWork *w) {
  // The callback uses the fade, the layers and the sprite system, so it must be gone before any of
  // them is freed.
  if (w->vblank) QJL_TCBRemove(w->vblank), w->vblank = nullptr;
  if (w->menu) AppTaskMenu_Free(w->menu), w->menu = nullptr;
  // The stream runs on w->tasks and prints with the font, both of which are freed further down.
  if (w->stream) PrintStream_Delete(w->stream), w->stream = nullptr;
  for (AppTaskMenuItem &e : w->menuItems)
    if (e.label) QJL_StrBufFree(e.label), e.label = nullptr;
  if (w->menuRes) AppTaskMenuRes_Free(w->menuRes), w->menuRes = nullptr;
  // Sprites go first, then the resources they draw from, then the unit and the sprite system.
  ClActor **singles[] = {&w->itemIcon, &w->listCursor, &w->scrollKnob, &w->filterButton, &w->sortButton};
  for (ClActor **a : singles)
    if (*a) ClActor_Delete(*a), *a = nullptr;
  auto drop = [](ClActor **list, u32 n) {
    for (u32 i = 0; i < n; i++)
      if (list[i]) ClActor_Delete(list[i]), list[i] = nullptr;
  };
  drop(w->rowText, ITEMMENU_LIST_SPRITES);
  drop(w->rowMarkSprites, ITEMMENU_LIST_SPRITES);
  drop(w->pocketTabs, ITEMMENU_POCKETS);
  drop(w->categoryIcons, ITEMMENU_CATEGORY_ICONS);
  drop(w->typeIcons, ITEMMENU_TYPE_ICONS);
  drop(w->buttonSprites, ITEMMENU_SPRITE_BUTTONS);
  drop(w->quantityArrows, 2);
  // Palettes, characters and cells lie at known places of the slot list.
  const u32 pltts[] = {ITEMMENU_RES_ICON_PLTT, ITEMMENU_RES_CURSOR_PLTT, ITEMMENU_RES_BUTTON_PLTT, ITEMMENU_RES_MARK_PLTT,
                       ITEMMENU_RES_SORT_PLTT, ITEMMENU_RES_ROW_PLTT, ITEMMENU_RES_TAB_PLTT, ITEMMENU_RES_TYPE_PLTT};
  // The slots don't record their kind, so these two lists decide how each is freed. Whatever is in
  // neither list is freed as characters: a new palette or cells slot must be added here.
  const u32 cells[] = {ITEMMENU_RES_ICON_CELLS, ITEMMENU_RES_CURSOR_CELLS, ITEMMENU_RES_BUTTON_CELLS,
                       ITEMMENU_RES_FILTER_CELLS, ITEMMENU_RES_MARK_CELLS, ITEMMENU_RES_SORT_CELLS,
                       ITEMMENU_RES_ROW_CELLS, ITEMMENU_RES_TAB_CELLS, ITEMMENU_RES_TYPE_CELLS};
  for (u32 i = 0; i < ITEMMENU_RESOURCES; i++) {
    // Slots never loaded, or already freed by ShowSelIcon, hold -1 and are passed over.
    if (w->res[i] < 0) continue;
    BOOL isPltt = FALSE, isCells = FALSE;
    for (u32 p : pltts) isPltt |= p == i;
    for (u32 c : cells) isCells |= c == i;
    if (isPltt) ClActSys_FreePltt((u32)w->res[i]);
    else if (isCells) ClActSys_FreeCellAnims((u32)w->res[i]);
    else ClActSys_FreeChars((u32)w->res[i]);
    w->res[i] = -1;
  }
  for (QJL_Bitmap *&b : w->rowBitmaps)
    if (b) QJL_BitmapFree(b), b = nullptr;
  if (w->unit) ClActUnit_Delete(w->unit), w->unit = nullptr;
  ClActSys_Delete();
  ItemMenuDisp_FreePocketWindows(w);
  for (PrintWindow &p : w->windows)
    if (p.window) BmpWin_Free(p.window), p.window = nullptr;
  if (w->msgWindow) BmpWin_Free(w->msgWindow), w->msgWindow = nullptr;
  ItemMenuDisp_FreeBGChars(w);
  // The allocator can go only after every window made from it has been freed, the message window
  // and the pocket windows included.
  BmpWin_FreeAllocator();
  if (w->tasks) QJL_TCBExMgrFree(w->tasks), w->tasks = nullptr;
  if (w->keyCursor) KeyCursor_Free(w->keyCursor), w->keyCursor = nullptr;
  for (QJL_StrBuf **s : {&w->text, &w->expanded, &w->spare})
    if (*s) QJL_StrBufFree(*s), *s = nullptr;
  if (w->words) QJL_WordSetSystemFree(w->words), w->words = nullptr;
  if (w->msg) QJL_MsgDataFree(w->msg), w->msg = nullptr;
  if (w->font) QJL_FontFree(w->font), w->font = nullptr;
  if (w->blink) BlinkPalAnm_Free(w->blink), w->blink = nullptr;
  // Both buffers belong to the fade and are given back before the fade itself.
  if (w->fade) {
    PaletteFade_FreeBuffer(w->fade, FADE_MAIN_BG);
    PaletteFade_FreeBuffer(w->fade, FADE_MAIN_OBJ);
    PaletteFade_Free(w->fade), w->fade = nullptr;
  }
  // The manager lives in the block freed on the next line, so the order can't be swapped.
  if (w->fadeTasks) QJL_TCBMgrDelete(w->fadeTasks), w->fadeTasks = nullptr;
  if (w->fadeTasksMem) QJL_HeapFree(w->fadeTasksMem), w->fadeTasksMem = nullptr;
  // The layers go last among the graphics, after the windows and frame characters that use their
  // memory.
  for (u32 layer = 0; layer < ITEMMENU_BG_LAYERS; layer++)
    if (Usable(layer)) QJL_BGSysReleaseBG(layer);
  QJL_BGSysFree();
  G2_BlendNone();
}

// ---------------------------------------------------------------- per frame

void ItemMenuDisp_Update(ItemMenuWork *w) {
  // Runs the steps of the dimming fade. The changed palettes reach video memory in VBlank.
  if (w->fadeTasks) QJL_TCBMgrUpdate(w->fadeTasks);
  ClActSys_Draw();
  if (w->menu) AppTaskMenu_Update(w->menu);
}

void ItemMenuDisp_FlushWindows(ItemMenuWork *w) {
  // The print queue is neither created nor freed by these functions. Without one nothing below
  // runs, the message stream's tasks included.
  if (!w->printQueue) return;
  PrintQueue_Main(w->printQueue);
  for (PrintWindow &p : w->windows) {
    if (!p.window || !p.pending) continue;
    // A window with prints still queued keeps its pending flag and is tried again on the next
    // call. Sending it earlier would show an unfinished text.
    if (PrintQueue_IsBitmapPending(w->printQueue, BmpWin_GetBitmap(p.window))) continue;
    BmpWin_FlushChar(p.window);
    BmpWin_FlushMap(p.window);
    p.pending = FALSE;
  }
  // The pocket name is a plain window with its own pending flag, not a PrintWindow of the array,
  // so the same rule is applied to it here.
  if (w->pocketNameWindow && w->pocketNamePending &&
      !PrintQueue_IsBitmapPending(w->printQueue, BmpWin_GetBitmap(w->pocketNameWindow))) {
    BmpWin_FlushChar(w->pocketNameWindow);
    BmpWin_FlushMap(w->pocketNameWindow);
    w->pocketNamePending = FALSE;
  }
  // Steps the printing tasks, among them the one that writes out a streamed message.
  if (w->tasks) QJL_TCBExMgrUpdate(w->tasks);
}

// ---------------------------------------------------------------- the list

void ItemMenuDisp_DrawList(ItemMenuWork *w) {
  const u32 n = ItemMenu_GetItemCount(w);
  ClearWin(w, ITEMMENU_WIN_LIST_TITLE);
  if (n == 0) {
    // With two filter actions or fewer the plain text for an empty pocket is used; more than two
    // give the text for an empty filtered list.
    const BOOL filtered = w->pocket == (s32)ITEMMENU_POCKET_FREE_SPACE && ItemMenu_CountFilterActions(w) > 2;
    PrintTo(w, ITEMMENU_WIN_LIST_TITLE, 0, 4, Expand(w, filtered ? MSG_EMPTY_FILTERED : MSG_EMPTY), Colour(15, 14, 0));
    // Marking all rows empty makes ItemMenuDisp_UpdateListRows hide their sprites.
    for (u32 i = 0; i < ITEMMENU_LIST_SPRITES; i++) w->rowMarks[i] = ITEMMENU_MARK_EMPTY;
    return;
  }
  // The rows hold the right names as long as the top hasn't moved. This function never writes
  // prevTop, so a caller that changes the contents but not the top must make the two differ to get
  // a redraw.
  if (w->prevTop == (u32)w->top) return;
  for (u32 i = 0; i < ITEMMENU_LIST_SPRITES; i++) {
    // Sprite 0 shows the entry before the top. With top 0 its index is -1, taken as empty; with
    // top 5 the sprites show entries 4, 5, 6 and so on. Past the end, the slot is expected to have
    // id 0.
    const s32 index = w->top - 1 + (s32)i;
    const u32 item = index < 0 ? 0 : ItemMenu_GetSlot(w, (u32)index)->id;
    if (item == 0) {
      w->rowMarks[i] = ITEMMENU_MARK_EMPTY;
      continue;
    }
    if (QJL_Bitmap *b = w->rowBitmaps[i]) {
      QJL_BitmapFill(b, 13);
      if (w->words) {
        // Machines are listed by the move they teach, other items by their own name.
        if (IsMachine(item)) loadMoveNameToStrbuf(w->words, 0, QVL_ItemGetTMMoveID(item));
        else loadItemNameToStrbuf(w->words, 0, item);
      }
      // Field move machines get a second pair of colours, and the last sprite's row has a variant
      // of each: 2 and 1 become 4 and 3, 6 and 5 become 8 and 7. All are printed on 13, the fill
      // colour above.
      const BOOL bright = IsFieldMoveMachine(item), last = i == ITEMMENU_LIST_SPRITES - 1;
      const u16 colour = bright ? (last ? Colour(8, 7, 13) : Colour(6, 5, 13)) : (last ? Colour(4, 3, 13) : Colour(2, 1, 13));
      const QJL_StrBuf *s = Expand(w, MSG_ROW);
      if (s && w->printQueue && w->font) PrintQueue_PrintColor(w->printQueue, b, 0, 0, s, w->font, colour);
    }
    w->rowMarks[i] = RowMark(w, item);
  }
}

// Brings the row sprites up to date in three steps: print the names into bitmaps, copy the tiles
// into each sprite's characters, then set what is visible.
void ItemMenuDisp_UpdateListRows(ItemMenuWork *w) {
  ItemMenuDisp_DrawList(w);
  // The names have only been queued so far. The queue is run here so that the copy below finds
  // them in the bitmaps.
  if (w->printQueue) PrintQueue_Main(w->printQueue);
  for (u32 i = 0; i < ITEMMENU_LIST_SPRITES; i++) {
    const BOOL shown = w->rowMarks[i] != ITEMMENU_MARK_EMPTY;
    if (shown && w->rowBitmaps[i] && w->res[ITEMMENU_RES_ROW_CHARS + i] >= 0) {
      // The row's cell takes the bitmap's tiles in its own order.
      const u8 *src = QJL_BitmapGetPixelData(w->rowBitmaps[i]);
      const u32 slot = (u32)w->res[ITEMMENU_RES_ROW_CHARS + i];
      // The bitmap stores 12 tiles, or 384 bytes, a line. Bytes 256 and 640 begin the last four
      // tiles of the upper and lower line, 0 and 384 the first eight. The four copies of 128, 128,
      // 256 and 256 bytes move all 768; their targets follow the layout of the row's cell, so
      // source and target offsets must change together.
      ClActSys_WriteCharData(slot, src + 256, 128, 128, CLACT_VRAM_MAIN);
      ClActSys_WriteCharData(slot, src + 640, 128, 256, CLACT_VRAM_MAIN);
      ClActSys_WriteCharData(slot, src + 0, 256, 768, CLACT_VRAM_MAIN);
      ClActSys_WriteCharData(slot, src + 384, 256, 1024, CLACT_VRAM_MAIN);
    }
    SetVisible(w->rowText[i], shown);
    // A row without a mark has ITEMMENU_MARK_NONE, which is no sequence number, so its mark sprite
    // is hidden and its sequence left alone.
    const BOOL marked = shown && w->rowMarks[i] < ITEMMENU_MARK_NONE;
    if (marked) SetSeq(w->rowMarkSprites[i], (u16)w->rowMarks[i]);
    SetVisible(w->rowMarkSprites[i], marked);
  }
}

static ClActor *RowUnder(ItemMenuWork *w, u32 row) {
  // Visible row 0 is sprite 1, because sprite 0 lies above the list. Null is returned for a row
  // beyond the last sprite.
  return row + 1 < ITEMMENU_LIST_SPRITES ? w->rowText[row + 1] : nullptr;
}

// Palette 0 is the normal look of a row and 1 the look under the cursor.
static void SetRowPalette(ClActor *row, u32 palette) {
  if (row) ClActor_SetPalette(row, palette, 0);
}

void ItemMenuDisp_UpdateListCursor(ItemMenuWork *w) {
  // The old row must lose its highlight before listCursorRow is overwritten, or nothing would
  // remember which row to reset.
  SetRowPalette(RowUnder(w, w->listCursorRow), 0);
  w->listCursorRow = (u16)w->row;
  if (w->listCursor) ClActor_SetPos(w->listCursor, 140, (s16)(24 * (w->row + 1)));
  // The row is highlighted only in key mode; under touch control the cursor moves without it.
  if (w->keyMode) SetRowPalette(RowUnder(w, (u32)w->row), 1);
  if (w->blink) BlinkPalAnm_InitAnime(w->blink);
  SetVisible(w->scrollKnob, ItemMenu_GetItemCount(w) > ITEMMENU_ROWS);
  // The cursor and the knob restart together, along with the blinking above, so that their
  // animations run in step.
  if (w->listCursor) ClActor_RestartAnim(w->listCursor);
  if (w->scrollKnob) ClActor_RestartAnim(w->scrollKnob);
}

void ItemMenuDisp_SetListCursorPalette(ItemMenuWork *w, u32 palette) {
  // Uses the row last set by ItemMenuDisp_UpdateListCursor, not w->row, which may already have
  // moved on.
  SetRowPalette(RowUnder(w, w->listCursorRow), palette);
}

void ItemMenuDisp_UpdateScrollBar(ItemMenuWork *w) {
  const u32 n = ItemMenu_GetItemCount(w);
  // A list that fits on the screen has no scroll range, and the subtraction below would give zero
  // or wrap round.
  if (n <= ITEMMENU_ROWS || !w->scrollKnob) return;
  // The top entry can run from 0 to n - ITEMMENU_ROWS; that range is spread over the knob's path
  // from y 26 to 142.
  const u32 y = ScrollBar_GetPos(n - ITEMMENU_ROWS, (u32)w->top, KNOB_TOP, KNOB_BOTTOM, 0);
  ClActor_SetPos(w->scrollKnob, KNOB_X, (s16)y);
}

void ItemMenuDisp_TouchScrollBar(ItemMenuWork *w, u32 y) {
  if (!w->scrollKnob) return;
  // Keeps the knob on its track: a touch at y 10 puts it at 26 and one at 180 at 142. Only the
  // sprite moves; the list's top is not changed here.
  const u32 clamped = y < KNOB_TOP ? KNOB_TOP : y > KNOB_BOTTOM ? KNOB_BOTTOM : y;
  ClActor_SetPos(w->scrollKnob, KNOB_X, (s16)clamped);
}

// ---------------------------------------------------------------- pockets

BOOL ItemMenuDisp_SlidePocketTabs(ItemMenuWork *w) {
  // Call once a frame until it returns TRUE. Each call moves the tabs 4 pixels of their 16, so a
  // tab for x 20 goes 4, 8, 12, 16, 20 and the fourth call reports the end.
  BOOL done = TRUE;
  for (u32 p = 0; p < ITEMMENU_POCKETS; p++) {
    if ((s16)w->tabX[p] < sPocketTabPos[p][0]) w->tabX[p] = (u16)(w->tabX[p] + TAB_STEP);
    // Tested again after the step, so the call that brings the last tab home already returns TRUE.
    if ((s16)w->tabX[p] < sPocketTabPos[p][0]) done = FALSE;
    if (w->pocketTabs[p]) ClActor_SetPos(w->pocketTabs[p], (s16)w->tabX[p], sPocketTabPos[p][1]);
  }
  return done;
}

void ItemMenuDisp_SetPocketTab(ItemMenuWork *w) {
  // Column 0 holds the selected sequence and column 1 the normal one.
  for (u32 p = 0; p < ITEMMENU_POCKETS; p++) SetSeq(w->pocketTabs[p], sPocketTabSequences[p][(s32)p == w->pocket ? 0 : 1]);
}

static void PrintPocketName(ItemMenuWork *w) {
  BmpWin *b = w->pocketNameWindow;
  if (!b) return;
  QJL_BitmapFill(BmpWin_GetBitmap(b), 0);
  // The name goes into word slot 0 before the message is expanded. The width of 96 used for
  // centring is the window's 12 tiles of 8 pixels.
  PutPocketName(w, 0, (u32)w->pocket);
  const QJL_StrBuf *s = Expand(w, MSG_POCKET_NAME);
  if (s && w->printQueue && w->font)
    PrintQueue_PrintColor(w->printQueue, BmpWin_GetBitmap(b), Centred(w, s, 96), 4, s, w->font, Colour(15, 2, 0));
  w->pocketNamePending = TRUE;
}

void ItemMenuDisp_DrawPocketName(ItemMenuWork *w) { PrintPocketName(w); }

void ItemMenuDisp_LoadPocketFrame(ItemMenuWork *w) {
  if (!Usable(L_FRAME)) return;
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(BAG_ARC, (HeapID)w->heap)) {
    // Loaded asynchronously, unlike in LoadBackgrounds, because the layer is already on display
    // when the pocket changes.
    QJL_G2DIOLoadVSCRAsync(arc, w->pocket == (s32)ITEMMENU_POCKET_FREE_SPACE ? 24 : 23, L_FRAME, 0, 0, 0, FALSE,
                           (HeapID)w->heap);
    QJL_ArcToolFree(arc);
  }
}

// ---------------------------------------------------------------- the item information

static void HideMachineIcons(ItemMenuWork *w) {
  for (ClActor *a : w->categoryIcons) SetVisible(a, FALSE);
  for (ClActor *a : w->typeIcons) SetVisible(a, FALSE);
}

static void ShowSelIcon(ItemMenuWork *w, u32 item) {
  const HeapID heap = (HeapID)w->heap;
  // The old sprite is deleted before the palette and characters it draws from are freed.
  if (w->itemIcon) ClActor_Delete(w->itemIcon), w->itemIcon = nullptr;
  for (u32 r : {ITEMMENU_RES_ICON_PLTT, ITEMMENU_RES_ICON_CHARS}) {
    if (w->res[r] < 0) continue;
    if (r == ITEMMENU_RES_ICON_PLTT) ClActSys_FreePltt((u32)w->res[r]);
    else ClActSys_FreeChars((u32)w->res[r]);
    // Resetting the slot matters when the archive can't be opened: MakeActor then sees -1 and
    // makes no sprite, instead of using a freed handle.
    w->res[r] = -1;
  }
  if (QJL_ArcTool *icons = QJL_ArcSysCreateFileHandle(QVL_ItemGetIconArcID(), heap)) {
    w->res[ITEMMENU_RES_ICON_PLTT] = ClActSys_LoadPltt(icons, GetItemGraphicsDatID((u16)item, 2), CLACT_VRAM_SUB, 0, heap);
    w->res[ITEMMENU_RES_ICON_CHARS] =
        ClActSys_LoadChars(icons, GetItemGraphicsDatID((u16)item, 1), FALSE, CLACT_VRAM_SUB, heap);
    QJL_ArcToolFree(icons);
  }
  w->itemIcon = MakeActor(w, ITEMMENU_RES_ICON_CHARS, ITEMMENU_RES_ICON_PLTT, ITEMMENU_RES_ICON_CELLS, ICON_X, ICON_Y,
                          0, 0, 1, SURFACE_SUB);
  // Remembered so that ItemMenuDisp_ShowTMIcons can restore the same item's icons without looking
  // at the list.
  w->iconItem = item;
}

static void DrawTMInfo(ItemMenuWork *w, u32 item) {
  const u32 move = QVL_ItemGetTMMoveID(item);
  // Parameter 0 of a move is its type, 2 its category, 3 its power and 4 its accuracy. Type and
  // category are checked against the number of icons before they are used as indices.
  const u32 category = QVL_MoveGetParam(move, 2), type = QVL_MoveGetParam(move, 0);
  if (category < ITEMMENU_CATEGORY_ICONS) SetVisible(w->categoryIcons[category], TRUE);
  if (type < ITEMMENU_TYPE_ICONS) SetVisible(w->typeIcons[type], TRUE);
  BmpWin *b = Win(w, ITEMMENU_WIN_TM_INFO);
  if (!b) return;
  // Only the two value columns are wiped: x 176 to 207 for power and accuracy, x 232 to 255 for
  // the PP. The labels from ItemMenuDisp_CreateWindows lie outside them.
  QJL_BitmapFillArea(BmpWin_GetBitmap(b), 176, 0, 32, 40, 0);
  QJL_BitmapFillArea(BmpWin_GetBitmap(b), 232, 0, 24, 24, 0);
  const u16 c = Colour(15, 14, 0);
  const u32 power = QVL_MoveGetParam(move, 3), accuracy = QVL_MoveGetParam(move, 4);
  if (w->words) WordSetNumber(w->words, 0, (s32)power, 3, NUMBER_SPACES, TRUE);
  // A power of 0 or 1 is not shown as a number. The word slot is reused for each value, so every
  // message must be expanded before the next number is set.
  PrintTo(w, ITEMMENU_WIN_TM_INFO, 176, 4, Expand(w, power > 1 ? MSG_VALUE : MSG_NONE), c);
  // An accuracy of 0, or a move that always hits, gets the text for no value instead of a figure.
  const BOOL shown = accuracy != 0 && !QVL_MoveIsAlwaysHit(move);
  if (w->words) WordSetNumber(w->words, 0, (s32)accuracy, 3, NUMBER_SPACES, TRUE);
  PrintTo(w, ITEMMENU_WIN_TM_INFO, 176, 24, Expand(w, shown ? MSG_VALUE : MSG_NONE), c);
  if (w->words) WordSetNumber(w->words, 0, (s32)QVL_MoveGetMaxPP(move, 0), 2, NUMBER_SPACES, TRUE);
  PrintTo(w, ITEMMENU_WIN_TM_INFO, 232, 4, Expand(w, MSG_PP), c);
}

void ItemMenuDisp_DrawItemInfo(ItemMenuWork *w) {
  // Hides all icons first; DrawTMInfo then shows at most one type and one category, so none is
  // left over from the item before.
  HideMachineIcons(w);
  const BagItem *slot = ItemMenu_GetSlot(w, ItemMenu_GetCursorIndex(w));
  const u32 item = slot->id;
  if (item == 0) {
    // Takes the machine table off the layer's screen without touching its bitmap, so the labels in
    // it are kept.
    if (BmpWin *b = Win(w, ITEMMENU_WIN_TM_INFO)) BmpWin_ClearScreen(b), QJL_BGSysQueueScrLoad(L_INFO);
    SetVisible(w->itemIcon, FALSE);
    return;
  }
  for (u32 i : {ITEMMENU_WIN_ITEM_NAME, ITEMMENU_WIN_COUNT, ITEMMENU_WIN_DESCRIPTION, ITEMMENU_WIN_HOME_POCKET})
    ClearWin(w, i);
  const u16 c = Colour(15, 14, 0);
  if (IsMachine(item)) {
    const BOOL tm = QVL_ItemIsTM(item);
    if (w->words) {
      // Both numbers count from 0, hence the + 1 below: index 0 is printed as 01 for a TM, filled
      // with zeros to two digits, and as 1 for an HM.
      const u32 number = tm ? QVL_ItemGetTMBitMask(item) & 0xFF : QVL_ItemGetHMID(item);
      WordSetNumber(w->words, 0, (s32)(number + 1), 2, tm ? NUMBER_ZEROS : NUMBER_LEFT, TRUE);
      loadMoveNameToStrbuf(w->words, 1, QVL_ItemGetTMMoveID(item));
    }
    PrintTo(w, ITEMMENU_WIN_ITEM_NAME, 0, 4, Expand(w, tm ? MSG_TM : MSG_HM), c);
    DrawTMInfo(w, item);
  } else {
    if (w->words) loadItemNameToStrbuf(w->words, 0, item);
    PrintTo(w, ITEMMENU_WIN_ITEM_NAME, 0, 4, Expand(w, MSG_NAME), c);
    const u32 home = HomePocket(item);
    // The item's home pocket decides, not the open one, because the free space pocket mixes items
    // of several pockets. The range test guards the table index.
    if (home < ITEMMENU_POCKETS && sPocketShowsCount[home]) {
      if (w->words) WordSetNumber(w->words, 0, slot->quantity, 3, NUMBER_SPACES, TRUE);
      PrintTo(w, ITEMMENU_WIN_COUNT, 0, 4, Expand(w, MSG_COUNT), c);
    }
    if (Win(w, ITEMMENU_WIN_TM_INFO)) BmpWin_ClearScreen(Win(w, ITEMMENU_WIN_TM_INFO)), QJL_BGSysQueueScrLoad(L_INFO);
  }
  // In the free space pocket the upper screen also names the pocket the item belongs to.
  if (w->pocket == (s32)ITEMMENU_POCKET_FREE_SPACE) {
    PutPocketName(w, 0, HomePocket(item));
    const QJL_StrBuf *s = Expand(w, MSG_POCKET_NAME);
    PrintTo(w, ITEMMENU_WIN_HOME_POCKET, Centred(w, s, 96), 0, s, c);
  }
  if (w->expanded) {
    // The description is written straight into the shared expanded buffer. It therefore comes
    // after the texts that were expanded into it above.
    setItemDescriptionTextToStrbuf(w->expanded, item, (HeapID)w->heap);
    PrintTo(w, ITEMMENU_WIN_DESCRIPTION, 0, 0, w->expanded, c);
  }
  ShowSelIcon(w, item);
}

// Blanks the texts by clearing their bitmaps, while the machine table is taken off the screen so
// that its labels remain for the next machine.
void ItemMenuDisp_HideItemInfo(ItemMenuWork *w) {
  if (BmpWin *b = Win(w, ITEMMENU_WIN_TM_INFO)) BmpWin_ClearScreen(b), QJL_BGSysQueueScrLoad(L_INFO);
  for (u32 i : {ITEMMENU_WIN_ITEM_NAME, ITEMMENU_WIN_COUNT, ITEMMENU_WIN_DESCRIPTION, ITEMMENU_WIN_HOME_POCKET})
    ClearWin(w, i);
  SetVisible(w->itemIcon, FALSE);
  HideMachineIcons(w);
}

void ItemMenuDisp_ShowTMIcons(ItemMenuWork *w, BOOL show) {
  // The layers wait for VBlank to carry out the request, while the sprites below change at once.
  w->tmInfoRequest = show ? 1 : 2;
  SetVisible(w->itemIcon, show);
  // Uses the item whose icon was last loaded, whatever the cursor points at now.
  const u32 item = w->iconItem;
  if (!show || !IsMachine(item)) return HideMachineIcons(w);
  const u32 move = QVL_ItemGetTMMoveID(item);
  const u32 category = QVL_MoveGetParam(move, 2), type = QVL_MoveGetParam(move, 0);
  if (category < ITEMMENU_CATEGORY_ICONS) SetVisible(w->categoryIcons[category], TRUE);
  if (type < ITEMMENU_TYPE_ICONS) SetVisible(w->typeIcons[type], TRUE);
}

// ---------------------------------------------------------------- buttons

static void ButtonLooks(ItemMenuWork *w, BOOL active) {
  for (u32 b = 0; b < ITEMMENU_SPRITE_BUTTONS; b++) {
    if (b == ITEMMENU_SPRITE_REGISTER) {
      // Pockets have shortcut numbers from 12 on, so pocket 2 is asked as 14. A registered pocket
      // shows 7 or 22, an unregistered one 6 or 21.
      const BOOL on = GameData_IsShortcutRegistered(w->gameData, 12 + (u32)w->pocket);
      SetSeq(w->buttonSprites[b], active ? (on ? 7 : 6) : (on ? 22 : 21));
    } else {
      SetSeq(w->buttonSprites[b], active ? kButtonActive[b] : kButtonInactive[b]);
    }
  }
}

static void SortButtonLooks(ItemMenuWork *w) {
  const BOOL free = w->pocket == (s32)ITEMMENU_POCKET_FREE_SPACE;
  SetVisible(w->filterButton, free);
  SetVisible(w->sortButton, !free);
  // The filter button looks active only with more than two actions, and the sort button only with
  // more than one item, since a single item has no order to change.
  if (free) SetSeq(w->filterButton, ItemMenu_CountFilterActions(w) > 2 ? 0 : 2);
  else SetSeq(w->sortButton, ItemMenu_GetItemCount(w) > 1 ? 0 : 4);
}

void ItemMenuDisp_UpdateSortButton(ItemMenuWork *w) { SortButtonLooks(w); }

// Changes only the looks of the buttons. Unlike ItemMenuDisp_SetButtonsActive it neither dims the
// screen nor touches the sort and filter buttons.
void ItemMenuDisp_SetMoveButtons(ItemMenuWork *w, BOOL moving) { ButtonLooks(w, !moving); }

void ItemMenuDisp_SetBackButtonActive(ItemMenuWork *w, BOOL active) {
  SetSeq(w->buttonSprites[ITEMMENU_SPRITE_BACK], active ? 1 : 15);
}

// Darkens or restores the screen behind a menu. The sprite mask 0x47CF has bits 0-3, 6-10 and 14
// set, which are the rows, the cursor, the tabs and the marks. The sort button's palettes 4-5 and
// the buttons' 11-13 are left out, as these have inactive sequences of their own.
static void Dim(ItemMenuWork *w, BOOL on) {
  if (w->fade && w->fadeTasks) {
    // The colours are read from video memory only when the dimming starts. On the way back it
    // holds the darkened ones, which must not become the base of the fade.
    if (on) PaletteFade_LoadFromVRAM(w->fade, FADE_MAIN_OBJ, 0, 512);
    // Sprite palettes 0-3, 6-10 and 14; the picture's palette 0.
    PaletteFade_StartFade(w->fade, 1u << FADE_MAIN_OBJ, 0x47CF, 0, (u8)(on ? 0u : (u32)DIM_LEVEL), (u8)(on ? (u32)DIM_LEVEL : 0u), 0, w->fadeTasks);
    PaletteFade_StartFade(w->fade, 1u << FADE_MAIN_BG, 0x0001, 0, (u8)(on ? 0u : (u32)DIM_LEVEL), (u8)(on ? (u32)DIM_LEVEL : 0u), 0, w->fadeTasks);
  }
  // The bar and pocket layers are darkened by blending rather than by palette. While the money is
  // shown, the pocket layer is left out so that the amount stays bright.
  if (on) G2_SetBlendBrightness(w->moneyShown ? PLANE_BG1 : PLANE_BG1 | PLANE_BG2, -(s32)DIM_LEVEL);
  else G2_BlendNone();
}

void ItemMenuDisp_SetButtonsActive(ItemMenuWork *w, BOOL active) {
  // Brought to 0 or 1 so that the comparison with the stored state holds for any true value.
  active = active ? 1 : 0;
  // Stops a second dimming, in which Dim would take the already darkened sprite colours as its
  // base.
  if (w->buttonsActive == active) return;
  w->buttonsActive = active;
  Dim(w, !active);
  ButtonLooks(w, active);
  // Returning to active, the sort and filter looks are worked out again, since the list may have
  // changed meanwhile. Going inactive, both are set, whichever of them is visible.
  if (active) {
    SortButtonLooks(w);
  } else {
    SetSeq(w->sortButton, 4);
    SetSeq(w->filterButton, 2);
  }
}

// ---------------------------------------------------------------- money and quantity

static void ClearMoney(ItemMenuWork *w) {
  for (u32 i : {ITEMMENU_WIN_MONEY_LABEL, ITEMMENU_WIN_MONEY}) {
    ClearWin(w, i);
    if (BmpWin *b = Win(w, i)) BmpWin_ClearScreen(b);
  }
  // Clearing a window's screen changes only the copy in main memory; this queues it for transfer.
  if (Usable(L_POCKET)) QJL_BGSysQueueScrLoad(L_POCKET);
}

static void PrintMoneyValue(ItemMenuWork *w) {
  ClearWin(w, ITEMMENU_WIN_MONEY);
  TrainerGameInfo *info =
      w->gameData ? (TrainerGameInfo *)getTrainerCardDataBlkAddress(GameData_GetSaveControl(w->gameData)) : nullptr;
  // Without game data the amount is printed as 0. The number is padded with spaces to seven
  // digits, so its place doesn't shift.
  if (w->words) WordSetNumber(w->words, 0, info ? (s32)getCash(info) : 0, 7, NUMBER_SPACES, TRUE);
  PrintTo(w, ITEMMENU_WIN_MONEY, 0, 4, Expand(w, MSG_MONEY), Colour(15, 2, 0));
}

// The money takes the place of the pocket name, so the pocket arrows are hidden and the name's
// window is cleared before the money is printed.
void ItemMenuDisp_ShowMoney(ItemMenuWork *w) {
  SetVisible(w->buttonSprites[ITEMMENU_SPRITE_ARROW_LEFT], FALSE);
  SetVisible(w->buttonSprites[ITEMMENU_SPRITE_ARROW_RIGHT], FALSE);
  if (BmpWin *b = w->pocketNameWindow) {
    QJL_BitmapFill(BmpWin_GetBitmap(b), 0);
    BmpWin_ClearScreen(b);
  }
  ClearWin(w, ITEMMENU_WIN_MONEY_LABEL);
  PrintTo(w, ITEMMENU_WIN_MONEY_LABEL, 0, 4, Expand(w, MSG_MONEY_LABEL), Colour(15, 2, 0));
  PrintMoneyValue(w);
  // Dim reads this flag to keep the pocket layer bright.
  w->moneyShown = 1;
}

void ItemMenuDisp_HideMoney(ItemMenuWork *w) {
  // The money must be off the screen before the name is printed, since their windows share
  // columns.
  ClearMoney(w);
  SetVisible(w->buttonSprites[ITEMMENU_SPRITE_ARROW_LEFT], TRUE);
  SetVisible(w->buttonSprites[ITEMMENU_SPRITE_ARROW_RIGHT], TRUE);
  PrintPocketName(w);
  w->moneyShown = 0;
}

void ItemMenuDisp_DrawMoney(ItemMenuWork *w) { PrintMoneyValue(w); }

static void PrintQuantity(ItemMenuWork *w) {
  const u16 c = Colour(15, 14, 5);
  ClearWin(w, ITEMMENU_WIN_QUANTITY, 5);
  if (w->words) WordSetNumber(w->words, 0, w->quantity, 3, NUMBER_ZEROS, TRUE);
  PrintTo(w, ITEMMENU_WIN_QUANTITY, 0, 0, Expand(w, MSG_COUNT), c);
  // Only kind 2 has a price. The kind is read from the work, so w->quantityKind must be set before
  // this is called, also when it comes by way of ItemMenuDisp_DrawQuantityFrame.
  if (w->quantityKind != 2) return;
  ClearWin(w, ITEMMENU_WIN_PRICE, 5);
  const u32 item = ItemMenu_GetSlot(w, ItemMenu_GetCursorIndex(w))->id;
  // The price is worked out for the whole quantity chosen, so it has to be printed again at each
  // change.
  if (w->words) WordSetNumber(w->words, 0, (s32)ItemMenu_GetSellPrice(item, (u32)w->quantity, (HeapID)w->heap), 7,
                              NUMBER_SPACES, TRUE);
  PrintTo(w, ITEMMENU_WIN_PRICE, 0, 0, Expand(w, MSG_PRICE), c);
}

// Kind 0 removes the frame, the arrows and both windows; any other kind draws them. The frame's
// tile entries are built by hand, because they must point at the place where the layer's
// characters were loaded.
void ItemMenuDisp_DrawQuantityFrame(ItemMenuWork *w, u32 kind) {
  for (ClActor *a : w->quantityArrows) SetVisible(a, kind != 0);
  if (!Usable(L_MSG)) return;
  if (kind == 0) {
    QJL_BGSysFillScrArea(L_MSG, 0, 16, 12, 13, 6, 0);
    for (u32 i : {ITEMMENU_WIN_QUANTITY, ITEMMENU_WIN_PRICE})
      if (BmpWin *b = Win(w, i)) BmpWin_ClearScreen(b);
    QJL_BGSysQueueScrLoad(L_MSG);
    return;
  }
  void *screen = nullptr;
  if (void *file = QJL_G2DIOReadVSCR(BAG_ARC, 35, TRUE, &screen, (HeapID)w->heap)) {
    const u8 *d = (const u8 *)screen;
    // The header gives the size in pixels as little-endian 16-bit numbers: bytes 104 and 0 mean
    // 104 pixels, or 13 tiles. The length of the data stands at byte 8 and the entries begin at
    // byte 12.
    const u32 width = (u32)(d[0] | d[1] << 8) / 8, height = (u32)(d[2] | d[3] << 8) / 8;
    const u32 bytes = (u32)(d[8] | d[9] << 8 | d[10] << 16 | (u32)d[11] << 24);
    // Keeps the loop inside both the buffer of 32 by 32 entries and the file's data, at two bytes
    // an entry. A screen that fails the test is not drawn, but the file is still freed.
    if (width && height && width <= 32 && height <= 32 && bytes >= width * height * 2) {
      u16 cells[32 * 32];
      const u8 *e = d + 12;
      // The low 12 bits, tile and flips, are kept and moved up by the character base; the palette
      // is replaced with PAL_MSG. With a base of 0x20, entry 0x5012 becomes 0x0012 + 0x20 =
      // 0x0032, then 0x3032.
      for (u32 i = 0; i < width * height; i++)
        cells[i] = (u16)((((u32)e[2 * i] | (u32)e[2 * i + 1] << 8) & 0x0FFF) + w->bgChars[3]) | (u16)(PAL_MSG << 12);
      QJL_BGSysLoadScrArea(L_MSG, 16, 12, (u8)width, (u8)height, cells, 0, 0, (u8)width, (u8)height);
    }
    // Freed only now, as the entries were read out of it above.
    QJL_HeapFree(file);
  }
  // Comes after the frame, so that the figures are printed and the layer's screen is queued with
  // both in place.
  ItemMenuDisp_DrawQuantity(w);
}

void ItemMenuDisp_DrawQuantity(ItemMenuWork *w) {
  PrintQuantity(w);
  if (Usable(L_MSG)) QJL_BGSysQueueScrLoad(L_MSG);
}

// ---------------------------------------------------------------- messages

static void MakeMessageWindow(ItemMenuWork *w) {
  // The window is made at the first message and then kept; the flag stops later messages from
  // making another.
  if (w->msgWindowMade || !Usable(L_MSG)) return;
  w->msgWindow = BmpWin_CreateDynamic(L_MSG, 1, 1, 30, 4, PAL_WINDOW, 0);
  w->msgWindowMade = 1;
}

// Puts a message in the window, letter by letter if streamed, otherwise at once. Words used by the
// message must already be set, for example by ItemMenuDisp_SetItemMenuMessage.
static void StartMessage(ItemMenuWork *w, u32 id, BOOL streamed) {
  MakeMessageWindow(w);
  // An unfinished message is dropped first, so that two streams never write into the window
  // together.
  if (w->stream) PrintStream_Delete(w->stream), w->stream = nullptr;
  BmpWin *b = w->msgWindow;
  const QJL_StrBuf *s = Expand(w, id);
  if (!b) return;
  QJL_BitmapFill(BmpWin_GetBitmap(b), 15);
  if (s && w->font) {
    // Without a task manager a streamed message falls back to being printed at once;
    // ItemMenuDisp_IsMessageDone then finds no stream and reports it done.
    if (streamed && w->tasks) {
      w->stream = PrintStream_Create(b, 0, 0, s, w->font, TextSpeed_GetCurrentWait(), w->tasks, STREAM_PRIORITY,
                                     (HeapID)w->heap, 15);
      w->msgContinue = 0;
    } else if (w->printQueue) {
      PrintQueue_PrintColor(w->printQueue, BmpWin_GetBitmap(b), 0, 0, s, w->font, Colour(1, 2, 15));
      // Run at once so that the text is in the bitmap when the window is sent below.
      PrintQueue_Main(w->printQueue);
    }
  }
  BmpWin_DrawFrameEndOfHeap(b, BMPWIN_FRAME_QUEUE, w->frameChars, PAL_FRAME);
  BmpWin_FlushChar(b);
  BmpWin_FlushMap(b);
}

void ItemMenuDisp_ShowMessage(ItemMenuWork *w, u32 message) { StartMessage(w, message, TRUE); }

void ItemMenuDisp_ShowMessageNow(ItemMenuWork *w, u32 message) { StartMessage(w, message, FALSE); }

// Call it every frame while a message is up, as it also handles the input. With no stream it
// returns TRUE, so a message printed at once counts as done straight away.
BOOL ItemMenuDisp_IsMessageDone(ItemMenuWork *w) {
  PrintStream *s = w->stream;
  if (!s) return TRUE;
  const BOOL touch = QJL_HIDIsTouchPressed();
  switch (PrintStream_GetState(s)) {
  case STREAM_PRINTING:
    // Holding A, B or the screen cuts the wait between letters for as long as it is held.
    if ((GCTX_HIDGetHeldKeys() & (KEY_A | KEY_B)) || QJL_HIDIsTouchHeld()) PrintStream_SkipWait(s, 0);
    w->msgContinue = 0;
    return FALSE;
  case STREAM_WAITING:
    // One press continues the text once. The flag blocks further presses until printing has
    // resumed, where it is cleared again.
    if (!w->msgContinue && ((GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) || touch)) {
      QJL_SndSEPlay(SE_ADVANCE);
      PrintStream_Continue(s);
      w->msgContinue = 1;
    }
    // Draws the cursor that asks for a key press while the stream waits.
    if (w->keyCursor && w->msgWindow) KeyCursor_Update(w->keyCursor, s, w->msgWindow);
    return FALSE;
  case STREAM_DONE:
    // The stream is deleted here but this call still returns FALSE; the next one finds no stream
    // and returns TRUE.
    PrintStream_Delete(s);
    w->stream = nullptr;
    return FALSE;
  default:
    return FALSE;
  }
}

void ItemMenuDisp_ClearMsgWindow(ItemMenuWork *w) {
  // The stream is stopped before its window is cleared, or it would go on printing into it.
  if (w->stream) PrintStream_Delete(w->stream), w->stream = nullptr;
  if (BmpWin *b = w->msgWindow) {
    QJL_BitmapFill(BmpWin_GetBitmap(b), 15);
    // Takes the frame and the text off the screen but keeps the window itself for the next
    // message.
    BmpWin_ClearFrame(b, BMPWIN_FRAME_QUEUE);
    BmpWin_ClearScreen(b);
    QJL_BGSysQueueScrLoad(L_MSG);
  }
}

void ItemMenuDisp_SetItemMenuMessage(ItemMenuWork *w, u32 item) {
  // Fills word slot 0, so call it before showing the message that names the item. Another use of
  // slot 0 in between, such as drawing the quantity, replaces the name.
  if (w->words) loadItemNameToStrbuf(w->words, 0, item);
}

// ---------------------------------------------------------------- menus

static void FreeEntries(ItemMenuWork *w) {
  // Frees the labels and sets them to null, so that entries never filled and repeated calls do no
  // harm.
  for (AppTaskMenuItem &e : w->menuItems)
    if (e.label) QJL_StrBufFree(e.label), e.label = nullptr;
}

static void SetEntry(ItemMenuWork *w, u32 i, u32 message, s32 type) {
  AppTaskMenuItem &e = w->menuItems[i];
  // Each entry needs its own copy, because Expand reuses one buffer for all. The old label is
  // overwritten here, so FreeEntries must have run before.
  e.label = QJL_StrBufCreate(TEXT_CHARS, (HeapID)w->heap);
  if (const QJL_StrBuf *s = Expand(w, message)) QJL_StrBufCopy(e.label, s);
  e.colour = Colour(14, 15, 0);
  e.type = type;
}

static void EnsureMenuRes(ItemMenuWork *w) {
  // Created at the first menu and kept for later ones until ItemMenuDisp_Exit. If it can't be
  // made, OpenMenu opens no menu but still makes the buttons inactive.
  if (!w->menuRes && w->font && w->printQueue && Usable(L_MSG))
    w->menuRes = AppTaskMenuRes_Create(L_MSG, TASKMENU_PAL, w->font, w->printQueue, (HeapID)w->heap);
}

static void OpenMenu(ItemMenuWork *w, u32 count, u8 width, u8 bottom) {
  EnsureMenuRes(w);
  if (w->menu) AppTaskMenu_Free(w->menu), w->menu = nullptr;
  if (w->menuRes) {
    AppTaskMenuInit init{};
    init.heapId = w->heap;
    init.itemCount = (u8)count;
    init.items = w->menuItems;
    // x and y give the lower right corner, in tiles. With x 32 and width 14 the menu covers
    // columns 18 to 31, against the right edge of the screen.
    init.anchorBottomRight = 1;
    init.x = MENU_RIGHT;
    init.y = bottom;
    init.width = width;
    init.height = MENU_HEIGHT;
    w->menu = AppTaskMenu_Create(&init, w->menuRes);
  }
  // Dims the screen behind the menu. ItemMenuDisp_CloseMenu doesn't undo this; the caller must
  // make the buttons active again.
  ItemMenuDisp_SetButtonsActive(w, FALSE);
}

static void OpenLabelled(ItemMenuWork *w, const u16 *labels, u32 count) {
  FreeEntries(w);
  if (count > ITEMMENU_MENU_ENTRIES) count = ITEMMENU_MENU_ENTRIES;
  // The last label becomes the back entry, so callers must put their cancel text at the end. If
  // the count is cut to the limit, the last one kept takes that part.
  for (u32 i = 0; i < count; i++) SetEntry(w, i, labels[i], i + 1 == count ? APPTASKMENU_BACK : APPTASKMENU_PLAIN);
  OpenMenu(w, count, MENU_WIDTH, MENU_BOTTOM);
}

void ItemMenuDisp_OpenItemMenu(ItemMenuWork *w, const u16 *labels, u32 count) { OpenLabelled(w, labels, count); }

void ItemMenuDisp_OpenSortMenu(ItemMenuWork *w, const u16 *labels, u32 count) { OpenLabelled(w, labels, count); }

void ItemMenuDisp_OpenFilterMenu(ItemMenuWork *w, u32 count) {
  FreeEntries(w);
  if (count > 7) count = 7;
  for (u32 i = 0; i < count; i++) {
    const s32 action = w->filterActions[i];
    // Actions 0 to 4 filter by a pocket, whose number stands one place further on in
    // sFilterPockets. Action 5 shows all, and 6 is the back entry.
    if (action >= 0 && action <= 4) {
      // Word slot 0 is filled anew for each entry; SetEntry expands and copies it before the next
      // pass.
      PutPocketName(w, 0, sFilterPockets[action + 1]);
      SetEntry(w, i, MSG_POCKET_NAME, APPTASKMENU_PLAIN);
    } else {
      SetEntry(w, i, action == 5 ? MSG_FILTER_ALL : MSG_FILTER_CANCEL, action == 6 ? APPTASKMENU_BACK : APPTASKMENU_PLAIN);
    }
  }
  OpenMenu(w, count, MENU_WIDTH, MENU_BOTTOM);
}

void ItemMenuDisp_OpenYesNoMenu(ItemMenuWork *w) {
  FreeEntries(w);
  SetEntry(w, 0, MSG_YES, APPTASKMENU_PLAIN);
  SetEntry(w, 1, MSG_NO, APPTASKMENU_PLAIN);
  OpenMenu(w, 2, YESNO_WIDTH, YESNO_BOTTOM);
  // Set explicitly, because OpenMenu leaves the buttons untouched if they were inactive already,
  // and the back button may have been made active since.
  ItemMenuDisp_SetBackButtonActive(w, FALSE);
}

void ItemMenuDisp_CloseMenu(ItemMenuWork *w) {
  // The menu goes before the labels, since it was opened on the entries that hold them.
  if (w->menu) AppTaskMenu_Free(w->menu);
  w->menu = nullptr;
  FreeEntries(w);
}

} // namespace QZ_NS
