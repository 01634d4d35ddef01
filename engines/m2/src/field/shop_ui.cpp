// The shop screen: the stock by shop kind, the list, the quantity
// selector, the confirmation, the purchase with its records and the
// bulk-buy bonus, and the lesson bought from a move tutor.
#include "m2/shop_ui.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bag_save.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmp_menu_list.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/field_msgbg.h"
#include "m2/font.h"
#include "m2/friendship.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/key_data_save.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/pass_power.h"
#include "m2/record.h"
#include "m2/scrcmd_shop.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/subway_save.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/text_speed.h"
#include "m2/trainer_card.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Runs a shop as a state machine, one step for each call of ShopUI_Update. The first call clears
// the screen state, lets Open fill the stock and OpenDraw build the graphics; after that a handler
// per state reads the keys and picks the next state, with messages passing through ST_MESSAGE and
// on to a stored successor. Drawing is optional: while s->draw is null the same states run on keys
// alone. Goods are paid for and put in the bag here, whereas a lesson is only reported back in the
// work. The closing state frees the graphics and answers TRUE.
enum : u32 {
  // Shops 239 to 246 follow progress kind 1, and 247 to 250 follow kind 0.
  SHOP_SPECIAL_FIRST = 239,
  SHOP_SPECIAL_SECOND_KIND_FIRST = 247,
  SHOP_SPECIAL_LAST = 250,
  SHOP_POINTS_MACHINES = 253,
  SHOP_POINTS_NORMAL = 254,
  SHOP_BADGE_MART = 255,
  ITEM_PRICE_PARAM = 0,
  // Both ends are included. SHOP_MACHINE_BASE is one below the first, so item 328 is shown as
  // machine 1 and item 425 as 98.
  MACHINE_FIRST = 328,
  MACHINE_LAST = 425,
  BONUS_ITEM_BOUGHT = 4,
  BONUS_ITEM_GIVEN = 12,
  BONUS_QUANTITY = 10,
  RECORD_SHOP_PURCHASES = 21,
  RECORD_SHOP_MONEY = 22,
  RECORD_SHOP_BONUS = 31,
  RECORD_SHOP_POINTS = 34,
  SE_SHOP_CURSOR = 1352,
  SE_SHOP_DECIDE = 1356,
  SE_SHOP_CANCEL = 1361,
  SE_SHOP_BUY = 1621,
  SE_SHOP_MESSAGE = 1351,
  MSG_NO_ROOM = 10,
  MSG_NO_MONEY = 3,
  MSG_NO_POINTS = 16,
  MSG_HOW_MANY = 4,
  MSG_BOUGHT = 9,
  MSG_BONUS = 15,
  MSG_NO_SHARDS = 32,
  MSG_LESSON = 33,
  MSG_ASK_MOVE = 30,
  MSG_ASK_MACHINE = 7,
  MSG_ASK_GOODS = 5,
};

// ST_OPEN is compared with the work's own state, which is 0 before opening and 1 while the shop
// runs. The states after it are kept in the screen.
enum : u8 {
  ST_OPEN, ST_BROWSE, ST_SHOW_QUANTITY, ST_QUANTITY, ST_BACK_TO_LIST, ST_ASK_WITH_COUNT, ST_ASK, ST_YES_NO,
  ST_BUY, ST_MOVE_BOUGHT, ST_MARK_MOVE, ST_BONUS, ST_MESSAGE, ST_CLOSE,
};

// A special shop's row: data holds one stock number per progress level, before SHOP_DATA_ID_OFFSET
// is added.
struct ShopSpecialMart {
  u16 shopId;
  u8 data[SHOP_SPECIAL_LEVELS];
};
struct ShopPointsRow {
  u16 item;
  u16 pad;
  u32 price;
};
// A lesson's row. Position is its place in the shown list, which may differ from its place in the
// table; Open keeps the way back in tutorRow.
struct ShopTutorRow {
  u16 move;
  u16 pad;
  u32 price;
  u16 position;
  u16 pad2;
};

QZ_MACHDATA static u8 BADGE_SHOP_DAT_IDS[SHOP_BADGE_COUNTS];
QZ_ASSET(QZ_GAME_CODE, "shop_ui_BADGE_SHOP_DAT_IDS", BADGE_SHOP_DAT_IDS, "u8")
QZ_MACHDATA static u8 sSpecialMartLevels[SHOP_SPECIAL_LEVELS];
QZ_ASSET(QZ_GAME_CODE, "shop_ui_sSpecialMartLevels", sSpecialMartLevels, "u8")
QZ_MACHDATA static ShopSpecialMart SPECIAL_VOSK_MART_HEADERS[SHOP_SPECIAL_MARTS];
QZ_ASSET(QZ_GAME_CODE, "shop_ui_SPECIAL_VOSK_MART_HEADERS", SPECIAL_VOSK_MART_HEADERS, "u16,u8*6")
QZ_MACHDATA static ShopPointsRow BP_SHOP_ITEMS_NORMAL[SHOP_STOCK_MAX];
QZ_ASSET(QZ_GAME_CODE, "shop_ui_BP_SHOP_ITEMS_NORMAL", BP_SHOP_ITEMS_NORMAL, "u16*2,u32")
QZ_MACHDATA static ShopPointsRow BP_SHOP_ITEMS_TMS[SHOP_STOCK_MAX];
QZ_ASSET(QZ_GAME_CODE, "shop_ui_BP_SHOP_ITEMS_TMS", BP_SHOP_ITEMS_TMS, "u16*2,u32")
QZ_MACHDATA static u8 BP_SHOP_ITEM_COUNTS[2];
QZ_ASSET(QZ_GAME_CODE, "shop_ui_BP_SHOP_ITEM_COUNTS", BP_SHOP_ITEM_COUNTS, "u8")
QZ_MACHDATA static ShopTutorRow MOVE_TUTOR_ITEMS_FLAPEGLISK_CITY[SHOP_STOCK_MAX];
QZ_ASSET(QZ_GAME_CODE, "shop_ui_MOVE_TUTOR_ITEMS_FLAPEGLISK_CITY", MOVE_TUTOR_ITEMS_FLAPEGLISK_CITY, "u16*2,u32,u16*2")
QZ_MACHDATA static ShopTutorRow MOVE_TUTOR_ITEMS_KEFLESNE_TOWN[SHOP_STOCK_MAX];
QZ_ASSET(QZ_GAME_CODE, "shop_ui_MOVE_TUTOR_ITEMS_KEFLESNE_TOWN", MOVE_TUTOR_ITEMS_KEFLESNE_TOWN, "u16*2,u32,u16*2")
QZ_MACHDATA static ShopTutorRow MOVE_TUTOR_ITEMS_NASKIAR_CITY[SHOP_STOCK_MAX];
QZ_ASSET(QZ_GAME_CODE, "shop_ui_MOVE_TUTOR_ITEMS_NASKIAR_CITY", MOVE_TUTOR_ITEMS_NASKIAR_CITY, "u16*2,u32,u16*2")
QZ_MACHDATA static ShopTutorRow MOVE_TUTOR_ITEMS_VREGLAND_CITY[SHOP_STOCK_MAX];
QZ_ASSET(QZ_GAME_CODE, "shop_ui_MOVE_TUTOR_ITEMS_VREGLAND_CITY", MOVE_TUTOR_ITEMS_VREGLAND_CITY, "u16*2,u32,u16*2")
QZ_MACHDATA static u8 MOVE_TUTOR_SHOP_ITEM_COUNTS[SHOP_TUTORS];
QZ_ASSET(QZ_GAME_CODE, "shop_ui_MOVE_TUTOR_SHOP_ITEM_COUNTS", MOVE_TUTOR_SHOP_ITEM_COUNTS, "u8")
QZ_MACHDATA static u16 MOVE_TUTOR_CURRENCY_ITEMS[SHOP_TUTORS];
QZ_ASSET(QZ_GAME_CODE, "shop_ui_MOVE_TUTOR_CURRENCY_ITEMS", MOVE_TUTOR_CURRENCY_ITEMS, "u16")

// The lists by number, reached through code: a table of their addresses
// would sit outside the machine's memory.
static const ShopPointsRow *PointsList(u32 list) { return list ? BP_SHOP_ITEMS_TMS : BP_SHOP_ITEMS_NORMAL; }
// Any number from 3 up falls to the last list, so callers check or reduce the tutor number first.
static const ShopTutorRow *TutorList(u32 tutor) {
  switch (tutor) {
  case 0: return MOVE_TUTOR_ITEMS_FLAPEGLISK_CITY;
  case 1: return MOVE_TUTOR_ITEMS_KEFLESNE_TOWN;
  case 2: return MOVE_TUTOR_ITEMS_NASKIAR_CITY;
  default: return MOVE_TUTOR_ITEMS_VREGLAND_CITY;
  }
}

// Counts come from data while the arrays have a fixed size, so a larger count is reported and cut
// to SHOP_STOCK_MAX instead of running past them.
static u32 Bounded(u32 n, const char *what) {
  if (n <= SHOP_STOCK_MAX) return n;
  std::fprintf(stderr, "shop: %s counts %u rows, read as %u\n", what, n, (u32)SHOP_STOCK_MAX);
  return SHOP_STOCK_MAX;
}

static BOOL IsMachine(u32 item) { return item >= MACHINE_FIRST && item <= MACHINE_LAST; }

// Turns a shop number into a stock number in three ways: the badge mart by badge count, ordinary
// shops by adding the offset, and special shops by progress level.
u32 ShopUI_GetStockDataId(u32 shopId, u32 badges, const KeyDataSave *keyData) {
  // More badges than the table has entries use the last entry.
  if (shopId == SHOP_BADGE_MART) return BADGE_SHOP_DAT_IDS[badges < SHOP_BADGE_COUNTS ? badges : SHOP_BADGE_COUNTS - 1];
  if (shopId < SHOP_SPECIAL_FIRST || shopId > SHOP_SPECIAL_LAST) return shopId + SHOP_DATA_ID_OFFSET;
  const u32 kind = shopId < SHOP_SPECIAL_SECOND_KIND_FIRST ? 1 : 0;
  const u32 progress = keyData ? KeyDataSave_GetProgress(keyData, kind) : 0;
  // The last threshold reached wins, so the table has to ascend. With thresholds 0, 5 and 10, a
  // progress of 7 would give level 1.
  u32 level = 0;
  for (u32 i = 0; i < SHOP_SPECIAL_LEVELS; i++)
    if (progress >= sSpecialMartLevels[i]) level = i;
  for (const ShopSpecialMart &m : SPECIAL_VOSK_MART_HEADERS)
    if (m.shopId == shopId) return m.data[level] + SHOP_DATA_ID_OFFSET;
  // A special number without a row of its own falls back to the first stock.
  return SHOP_DATA_ID_OFFSET;
}

// The count byte of the data id, believed only as far as its item member
// goes and never past 45.
u32 ShopUI_LoadMartStock(ShopScreen *screen, u32 dataId, u16 heap) {
  // Cleared before any check, so that a failed read leaves an empty shop, which Open then refuses.
  screen->count = 0;
  const u32 counts = QJL_ArcSysGetDataLength(SHOP_ARC_STOCK_COUNTS, 0);
  if (dataId >= counts || dataId >= QJL_ArcSysGetDataMax(SHOP_ARC_STOCK)) {
    std::fprintf(stderr, "shop: no stock for data id %u\n", dataId);
    return 0;
  }
  u8 n = 0;
  QJL_ArcSysReadRange(&n, SHOP_ARC_STOCK_COUNTS, 0, dataId, 1);
  u32 count = Bounded(n, "a mart's stock");
  // Goods are stored as 16-bit ids, so a member of 14 bytes holds 7.
  const u32 held = QJL_ArcSysGetDataLength(SHOP_ARC_STOCK, dataId) / sizeof(u16);
  if (count > held) {
    std::fprintf(stderr, "shop: stock %u counts %u goods, its member holds %u\n", dataId, count, held);
    count = held;
  }
  // Must come before the look at stock[0] further down, which needs at least one good.
  if (count == 0) return 0;
  u16 items[SHOP_STOCK_MAX];
  QJL_ArcSysReadRange(items, SHOP_ARC_STOCK, dataId, 0, count * sizeof(u16));
  for (u32 i = 0; i < count; i++) {
    screen->stock[i].id = items[i];
    screen->stock[i].price = (s32)PassPower_ApplyBargain(GetItemParam(items[i], ITEM_PRICE_PARAM, heap));
  }
  screen->count = (u16)count;
  // The first good decides for the whole stock, so machines and ordinary goods can't share one
  // mart list.
  if (IsMachine(screen->stock[0].id)) screen->listKind = SHOP_LIST_MACHINES;
  return count;
}

// A price of 0 would divide by zero: such a good is limited by 99 and the
// bag alone.
u32 ShopUI_CalcMaxQuantity(u32 balance, u32 price, u32 storageLimit, u32 inBag) {
  // The result is the least of what the money buys, 99 and the room in the bag. With 1000 and a
  // price of 300 it is 3; with a storage limit of 99 and 98 in the bag it is 1. A full bag gives
  // 0.
  u32 max = price ? balance / price : SHOP_QUANTITY_MAX;
  if (max > SHOP_QUANTITY_MAX) max = SHOP_QUANTITY_MAX;
  const u32 room = storageLimit > inBag ? storageLimit - inBag : 0;
  return max < room ? max : room;
}

// Up and down step by one and wrap, left and right step by ten and stop at the ends. With a
// maximum of 15, up from 15 gives 1, down from 1 gives 15, right from 8 gives 15 and left from 8
// gives 1. The maximum must be at least 1.
s16 ShopUI_StepQuantity(s16 quantity, u32 max, u32 keys) {
  const s32 m = (s32)max;
  s32 q = quantity;
  if (keys & KEY_UP) {
    q = q + 1 > m ? 1 : q + 1;
  } else if (keys & KEY_DOWN) {
    q = q - 1 < 1 ? m : q - 1;
  } else if (keys & KEY_RIGHT) {
    q = q + 10 > m ? m : q + 10;
  } else if (keys & KEY_LEFT) {
    q = q - 10 < 1 ? 1 : q - 10;
  }
  return (s16)q;
}

void GetMoveTutorShopSortimentBits(GameSystem *system, u32 tutorRow, u32 tutor, u8 *bits) {
  *bits = 0;
  // The result is cleared before this test, so an unknown tutor gives an empty mask. Otherwise bit
  // i stands for party slot i.
  if (tutor >= SHOP_TUTORS) return;
  const u32 row = tutorRow < SHOP_STOCK_MAX ? tutorRow : 0;
  VoskParty *party = GameData_GetParty(GSYS_GetGameData(system));
  for (u32 i = 0; i < VoskParty_GetVskCount(party); i++)
    if (VoskParty_CheckMoveTutorPaid(VoskParty_GetBoxVsk(VoskParty_GetVsk(party, i)), TutorList(tutor)[row].move,
                                     tutor))
      *bits |= (u8)(1u << i);
}

// The screen lives in a raw byte area inside the caller's work, and ShopUI_GetScreen simply casts
// it, so a larger struct would write over whatever follows.
static_assert(sizeof(ShopScreen) <= sizeof(ShopUIWork::screen), "the shop screen's state");

ShopScreen *ShopUI_GetScreen(ShopUIWork *work) { return (ShopScreen *)work->screen; }

// The given heap for the screen's reads, or the game system's when the
// caller's heap was never made.
static u16 ReadHeap(ShopUIWork *work) {
  return QJL_HeapGetValidHeapBase((HeapID)work->heapId) ? (u16)work->heapId : (u16)GAMESYS_HEAP;
}

// The balance in the shop's own currency, read anew each time so that it follows a purchase. The
// points shop needs pointsBlock and the money shop needs trainerCard.
static u32 Balance(ShopUIWork *work, ShopScreen *s) {
  switch (s->currency) {
  case SHOP_CURRENCY_POINTS: return BSubwayScoreData_GetBattlePoints((BSubwayScoreData *)work->pointsBlock);
  case SHOP_CURRENCY_SHARDS:
    return BagSave_GetItemCountByID(work->bag, MOVE_TUTOR_CURRENCY_ITEMS[work->tutorIndex % SHOP_TUTORS]);
  default: return work->trainerCard->money;
  }
}

// A press acts once: the latched keys of a game frame are seen by every
// update in it, and one press must not both close a question and answer
// the next.
static u32 Pressed(ShopScreen *s) {
  const u32 keys = GCTX_HIDGetPressedKeys();
  // Keeps the bits that were absent in the previous call. If A is seen in two calls running, the
  // second answers 0, and A counts again only after a call without it.
  const u32 fresh = keys & ~s->lastPressed;
  s->lastPressed = keys;
  return fresh;
}

// Typed keys likewise act once in the updates of one frame.
static u32 Typed(ShopScreen *s) {
  const u32 keys = GCTX_HIDGetTypedKeys();
  const u32 fresh = keys & ~s->lastTyped;
  s->lastTyped = (u16)keys;
  return fresh;
}

// Only records the message and where to go afterwards; the callers print the text. MessageWait
// moves on to nextState.
static void Say(ShopScreen *s, u16 message, u8 next) {
  s->message = message;
  s->nextState = next;
  s->state = ST_MESSAGE;
}

// ---- the drawing

enum : u32 {
  SHOP_GFX_ARC = 53,
  SHOP_MSG_ARC = 3,
  SHOP_MSG_FILE = 613,
  SHOP_TEXT_ARC = 2,
  SHOP_ITEM_DESC_FILE = 63,
  SHOP_MOVE_DESC_FILE = 402,
  SHOP_YESNO_FILE = 440,
  SHOP_DESC_LAST = 638,
  SHOP_MACHINE_BASE = 327,
  SHOP_EXPAND_CHARS = 200,
  SHOP_STREAM_TASKS = 32,
  SHOP_STREAM_TASK_WORK = 128,
  SHOP_LIST_LINES = 7,
  SHOP_LIST_QUEUE = 2048,
  // Nine characters from 228 on hold the window frame on the list layer; OpenDraw reserves them
  // and CloseDraw gives them back.
  SHOP_FRAME_CHAR = 228,
  SHOP_FRAME_PALETTE = 9,
  SHOP_FRAME_CHARS = 9,
  SHOP_BG_CHARS_AT = 100,
  SHOP_LIST_LAYER = 1,
  SHOP_BACK_LAYER = 2,
  MSG_TITLE = 20,
  MSG_QUIT = 11,
  MSG_PATTERN_MONEY = 12,
  MSG_PATTERN_POINTS = 13,
  MSG_PATTERN_SHARDS = 31,
  MSG_IN_BAG_MARK = 14,
  MSG_MONEY = 21,
  MSG_POINTS = 22,
  MSG_IN_BAG = 23,
  MSG_QUANTITY = 24,
  MSG_MACHINE_ROW = 29,
  MSG_SHARDS = 34,
  MSG_ASK_MACHINE_POINTS = 8,
  MSG_ASK_GOODS_POINTS = 6,
  ICON_X = 22,
  ICON_Y = 28,
  TEXT_COLOUR = 1,
  TEXT_SHADOW = 2,
  TEXT_BACK = 15,
};

// Place and size in tiles. A row with no width or height means that this kind of shop lacks the
// window, so code that uses a window tests it for null.
struct ShopWindowRow {
  u32 layer;
  u8 x, y, width, height;
  u16 palette;
  u16 pad;
};
struct ShopRect {
  u32 x, y, width, height;
};
struct ShopConfirmSetup {
  u8 layer, x, y, spare;
  u16 palette;
};

// Index 0 is the money pattern and index 1 the points pattern, as DrawQuantity picks them.
QZ_MACHDATA static u32 SHOP_UI_CURRENCY_MSGIDS[2];
QZ_ASSET(QZ_GAME_CODE, "shop_ui_SHOP_UI_CURRENCY_MSGIDS", SHOP_UI_CURRENCY_MSGIDS, "u32")
QZ_MACHDATA static ShopWindowRow sMartWindows[SHOP_WINDOWS];
QZ_ASSET(QZ_GAME_CODE, "shop_ui_sMartWindows", sMartWindows, "u32,u8*4,u16*2")
QZ_MACHDATA static ShopWindowRow sBPShopWindows[SHOP_WINDOWS];
QZ_ASSET(QZ_GAME_CODE, "shop_ui_sBPShopWindows", sBPShopWindows, "u32,u8*4,u16*2")
QZ_MACHDATA static ShopWindowRow sMoveTutorWindows[SHOP_WINDOWS];
QZ_ASSET(QZ_GAME_CODE, "shop_ui_sMoveTutorWindows", sMoveTutorWindows, "u32,u8*4,u16*2")
QZ_MACHDATA static ShopRect sListRects[2];
QZ_ASSET(QZ_GAME_CODE, "shop_ui_sListRects", sListRects, "u32*4")
QZ_MACHDATA static ShopConfirmSetup sConfirmDialogSetup;
QZ_ASSET(QZ_GAME_CODE, "shop_ui_sConfirmDialogSetup", sConfirmDialogSetup, "u8*4,u16")
QZ_MACHDATA static ClActorSetup sActorSetups[SHOP_ACTORS];
QZ_ASSET(QZ_GAME_CODE, "shop_ui_sActorSetups", sActorSetups, "s16*2,u16,u8*2")

struct ShopDraw {
  HeapID heap;
  // Font and bag are borrowed from the work, so CloseDraw leaves them alone.
  QJL_Font *font;
  BagSaveData *bag;
  QJL_MsgData *msg, *itemDesc, *moveDesc, *yesNoMsg;
  QJL_WordSet *words;
  // Pattern, machineRow and inBagMark are loaded once and stay as they are. Expand and text are
  // scratch strings that many of the drawing helpers overwrite.
  QJL_StrBuf *pattern, *expand, *machineRow, *inBagMark, *text;
  BmpWin *win[SHOP_WINDOWS];
  ListMenuCore *options;
  BmpMenuList *list;
  PrintWindow printWin;
  PrintQueue *queue;
  QJL_TCBExMgr *tasks;
  PrintStream *stream;
  BmpWin *yesNoWin;
  ListMenuCore *yesNoOptions;
  BmpMenuList *yesNo;
  PrintWindow yesNoPrint;
  ClActUnit *unit;
  ClActor *actors[SHOP_ACTORS];
  // Resource slots, with -1 for one that isn't loaded. LoadActors skips actors that lack a slot,
  // and CloseDraw skips the freeing.
  s32 pltt, chars[2], cells[2];
  s32 iconPltt, iconChars, iconCells;
  u32 iconItem;
  // Whether the list window has been sent to video memory since it was last built or redrawn;
  // Browse does that once the rows are printed.
  u8 listFlushed;
  u8 frameHeld;
};

static u16 Colour() { return QJL_TextRndPackColour(TEXT_COLOUR, TEXT_SHADOW, TEXT_BACK); }

static const ShopWindowRow *WindowRows(const ShopScreen *s) {
  if (s->currency == SHOP_CURRENCY_POINTS) return sBPShopWindows;
  if (s->currency == SHOP_CURRENCY_SHARDS) return sMoveTutorWindows;
  return sMartWindows;
}

static void Flush(BmpWin *w) {
  if (!w) return;
  BmpWin_FlushChar(w);
}

// Text goes up at once: the small windows are redrawn whole each time.
static void PrintNow(ShopDraw *d, BmpWin *w, s32 x, s32 y, const QJL_StrBuf *str) {
  if (!w || !str) return;
  PrintQueue_PrintColor(d->queue, BmpWin_GetBitmap(w), x, y, str, d->font, Colour());
}

// The message formatted through the word set into the expansion string.
static QJL_StrBuf *Expand(ShopDraw *d, u32 message) {
  // The answer is the shared d->expand, so it must be used before the next call, and the word set
  // has to be filled beforehand.
  QJL_MsgDataLoadStrbuf(d->msg, message, d->text);
  QJL_WordSetFormatStrbuf(d->words, d->expand, d->text);
  return d->expand;
}

// Window widths are in tiles of 8 dots: in a window of 12 tiles a text 40 dots wide starts at 56.
// A text wider than the window starts at 0, since the unsigned difference would wrap.
static u32 RightX(ShopDraw *d, BmpWin *w, const QJL_StrBuf *str) {
  const u32 width = QJL_FontGetBlockWidth(str, d->font, 0);
  const u32 edge = (u32)BmpWin_GetSizeX(w) * 8;
  return width < edge ? edge - width : 0;
}

static void DrawCurrency(ShopUIWork *work, ShopScreen *s) {
  ShopDraw *d = s->draw;
  BmpWin *w = d->win[SHOP_WIN_CURRENCY];
  if (!w) return;
  // The old number is wiped first, because the space-padded text wouldn't reliably cover it.
  QJL_BitmapFill(BmpWin_GetBitmap(w), TEXT_BACK);
  u32 message = MSG_MONEY, digits = 7;
  if (s->currency == SHOP_CURRENCY_POINTS) message = MSG_POINTS, digits = 4;
  if (s->currency == SHOP_CURRENCY_SHARDS) message = MSG_SHARDS, digits = 3;
  WordSetNumber(d->words, 0, (s32)Balance(work, s), digits, NUMBER_SPACES, TRUE);
  PrintNow(d, w, 0, 0, Expand(d, message));
}

static void DrawInBag(ShopUIWork *work, ShopScreen *s) {
  ShopDraw *d = s->draw;
  BmpWin *w = d->win[SHOP_WIN_IN_BAG];
  if (!w) return;
  QJL_BitmapFill(BmpWin_GetBitmap(w), TEXT_BACK);
  WordSetNumber(d->words, 0, (s32)BagSave_GetItemCountByID(work->bag, s->stock[s->chosen].id), 3, NUMBER_SPACES, TRUE);
  PrintNow(d, w, 0, 0, Expand(d, MSG_IN_BAG));
  // The window was created without being shown, so the frame and the map go up here; HideWindow
  // takes both away again.
  BmpWin_MakeFrameScreen(w, SHOP_FRAME_CHAR, SHOP_FRAME_PALETTE);
  BmpWin_FlushMap(w);
}

static void DrawQuantity(ShopScreen *s) {
  ShopDraw *d = s->draw;
  BmpWin *w = d->win[SHOP_WIN_QUANTITY];
  if (!w) return;
  QJL_BitmapFill(BmpWin_GetBitmap(w), TEXT_BACK);
  WordSetNumber(d->words, 0, s->quantity, 2, NUMBER_ZEROS, TRUE);
  PrintNow(d, w, 0, 0, Expand(d, MSG_QUANTITY));
  const BOOL points = s->currency == SHOP_CURRENCY_POINTS;
  // Slot 0 is used again for the total, which works because the quantity's text has already been
  // expanded and handed to the queue.
  WordSetNumber(d->words, 0, (s32)(s->price * (u32)s->quantity), 7, NUMBER_SPACES, TRUE);
  PrintNow(d, w, points ? 29 : 35, 0, Expand(d, SHOP_UI_CURRENCY_MSGIDS[points ? 1 : 0]));
  BmpWin_MakeFrameScreen(w, SHOP_FRAME_CHAR, SHOP_FRAME_PALETTE);
  BmpWin_FlushMap(w);
}

static void HideWindow(BmpWin *w) {
  if (!w) return;
  BmpWin_ClearScreen(w);
  // The frame lies one tile outside the window, so the cleared area is bigger on each side: a
  // window of 6 by 4 at (5, 6) clears 8 by 6 from (4, 5).
  QJL_BGSysFillScrArea(BmpWin_GetBGIndex(w), 0, (u8)(BmpWin_GetPosX(w) - 1), (u8)(BmpWin_GetPosY(w) - 1),
                       (u8)(BmpWin_GetSizeX(w) + 2), (u8)(BmpWin_GetSizeY(w) + 2), 16);
  QJL_BGSysQueueScrLoad(BmpWin_GetBGIndex(w));
}

static void ClearListRect(u32 which) {
  const ShopRect &r = sListRects[which & 1];
  QJL_BGSysFillScrArea(SHOP_LIST_LAYER, 0, (u8)r.x, (u8)r.y, (u8)r.width, (u8)r.height, 16);
  QJL_BGSysQueueScrLoad(SHOP_LIST_LAYER);
}

// The good icon: palette and characters of the item from the icon archive.
static void ShowIcon(ShopDraw *d, u32 item) {
  ClActor *icon = d->actors[SHOP_ACT_ICON];
  if (!icon) return;
  // Reloads only for a different item, and replaces the data inside the slots loaded by
  // LoadActors, so the actor itself stays.
  if (item != d->iconItem && d->iconChars >= 0 && d->iconPltt >= 0) {
    QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(QVL_ItemGetIconArcID(), d->heap);
    if (arc) {
      G2dPaletteData *pd = nullptr;
      if (void *p = QJL_G2DIOReadVCLRArc(arc, GetItemGraphicsDatID((u16)item, 2), &pd, d->heap)) {
        // The palette is passed on before its block is freed, and the characters below are handled
        // the same way.
        ClActSys_ReplacePlttData((u32)d->iconPltt, pd, 1);
        QJL_HeapFree(p);
      }
      G2dCharacterData *cd = nullptr;
      if (void *c = QJL_G2DIOReadOBJVCGRArc(arc, GetItemGraphicsDatID((u16)item, 1), FALSE, &cd, d->heap)) {
        ClActSys_ReplaceCharData((u32)d->iconChars, cd);
        QJL_HeapFree(c);
      }
      QJL_ArcToolFree(arc);
      d->iconItem = item;
    }
  }
  ClActor_SetVisible(icon, TRUE);
}

// Runs when the list cursor moves. The value is an index into the stock, or LISTMENU_CANCEL on the
// quit row, and the list's work pointer leads back to the screen.
static void OnCursor(BmpMenuList *list, s32 value, u8) {
  ShopScreen *s = (ShopScreen *)BmpMenuList_GetWork(list);
  ShopDraw *d = s->draw;
  u16 row = 0;
  BmpMenuList_GetCursorIndex(list, &row);
  u16 scroll = 0, cursor = 0;
  BmpMenuList_GetPos(list, &scroll, &cursor);
  // Rows are 16 dots high, so the third visible row, cursor 2, puts the sprite at 54.
  if (d->actors[SHOP_ACT_CURSOR]) ClActor_SetPos(d->actors[SHOP_ACT_CURSOR], 172, (s16)(22 + 16 * cursor));
  // The arrows show which way the list has rows out of sight.
  const u32 rows = s->count + 1u;
  // With 10 goods there are 11 rows and 7 are visible. At scroll 4 the last one shows, since 4 + 7
  // is not less than 11, and the lower arrow disappears.
  if (d->actors[SHOP_ACT_ARROW_UP]) ClActor_SetVisible(d->actors[SHOP_ACT_ARROW_UP], scroll > 0);
  if (d->actors[SHOP_ACT_ARROW_DOWN])
    ClActor_SetVisible(d->actors[SHOP_ACT_ARROW_DOWN], scroll + (u32)SHOP_LIST_LINES < rows);
  BmpWin *desc = d->win[SHOP_WIN_DESCRIPTION];
  // The quit row has no stock entry, so this must be known before stock[value] is read; its
  // description stays blank.
  const BOOL quit = value == LISTMENU_CANCEL || value < 0 || (u32)value >= s->count;
  const u32 id = quit ? 0xFFFF : s->stock[value].id;
  if (desc) {
    QJL_BitmapFill(BmpWin_GetBitmap(desc), TEXT_BACK);
    if (!quit && id <= SHOP_DESC_LAST) {
      QJL_MsgData *m = s->listKind == SHOP_LIST_MOVES ? d->moveDesc : d->itemDesc;
      if (m) {
        QJL_MsgDataLoadStrbuf(m, id, d->text);
        PrintNow(d, desc, 0, 0, d->text);
      }
    }
    Flush(desc);
  }
  // A tutor's list keeps the icon of its currency, so the cursor doesn't change it.
  if (s->listKind == SHOP_LIST_MOVES) return;
  if (quit) {
    if (d->actors[SHOP_ACT_ICON]) ClActor_SetVisible(d->actors[SHOP_ACT_ICON], FALSE);
  } else {
    ShowIcon(d, id);
  }
}

// A row's price, against the window's right edge; a machine already in
// the bag shows the marker instead.
static void OnRow(BmpMenuList *list, s32 value, u8 y) {
  ShopScreen *s = (ShopScreen *)BmpMenuList_GetWork(list);
  ShopDraw *d = s->draw;
  // The quit row gets no price, and the test also guards the stock access below.
  if (value < 0 || (u32)value >= s->count) return;
  const ShopEntry &e = s->stock[value];
  const QJL_StrBuf *str = d->inBagMark;
  if (!(s->listKind == SHOP_LIST_MACHINES && d->bag &&
        BagSave_GetItemCountByID(d->bag, e.id))) {
    WordSetNumber(d->words, 0, e.price, 5, NUMBER_SPACES, TRUE);
    QJL_WordSetFormatStrbuf(d->words, d->expand, d->pattern);
    str = d->expand;
  }
  PrintWindow_Print(&d->printWin, d->queue, (s32)RightX(d, d->win[SHOP_WIN_LIST], str), y, str, d->font, Colour());
}

// The list's rows: goods by name, machines and lessons through the row
// pattern (the machine's number and its move), and the quit row.
static void BuildList(ShopScreen *s, u16 scroll, u16 cursor) {
  ShopDraw *d = s->draw;
  d->options = ListMenuCore_CreateOptionList(s->count + 1u, d->heap);
  for (u32 i = 0; i < s->count; i++) {
    // The option's value is i, not the item id, because OnCursor and OnRow use it as an index into
    // the stock.
    const u16 id = s->stock[i].id;
    // Emptied for each row, so a lesson, which fills slot 1 alone, doesn't inherit a number from
    // an earlier row.
    QJL_WordSetClearAll(d->words);
    if (s->listKind == SHOP_LIST_GOODS) {
      loadItemNameToStrbuf(d->words, 0, id);
      QJL_StrBufCopy(d->expand, d->words->slots[0].text);
    } else {
      // A machine is listed under the move it teaches; a lesson's id is already a move.
      const u32 move = s->listKind == SHOP_LIST_MACHINES ? QVL_ItemGetTMMoveID(id) : id;
      if (s->listKind == SHOP_LIST_MACHINES) WordSetNumber(d->words, 0, (s32)(id - SHOP_MACHINE_BASE), 2, NUMBER_ZEROS, TRUE);
      loadMoveNameToStrbuf(d->words, 1, move);
      QJL_WordSetFormatStrbuf(d->words, d->expand, d->machineRow);
    }
    ListMenuCore_AppendStrBufOption(d->options, d->expand, (s32)i, d->heap);
  }
  ListMenuCore_AppendMsgOption(d->options, d->msg, MSG_QUIT, LISTMENU_CANCEL, d->heap);
  BmpMenuListHeader h{};
  h.options = d->options;
  h.onCursorMove = OnCursor;
  h.onPrintRow = OnRow;
  h.count = (u16)(s->count + 1);
  h.shownRows = SHOP_LIST_LINES;
  h.labelX = 0;
  h.itemX = 8;
  h.cursorX = 0;
  h.topY = 0;
  h.textColour = TEXT_COLOUR;
  h.backColour = TEXT_BACK;
  h.shadowColour = TEXT_SHADOW;
  h.cursorHidden = 1;
  // The callbacks read the screen through this pointer, so the screen has to outlive the list.
  h.work = s;
  h.cursorWidth = 12;
  h.lineHeight = 16;
  h.printWindow = &d->printWin;
  h.printQueue = d->queue;
  h.font = d->font;
  d->list = BmpMenuList_Create(&h, scroll, cursor, d->heap);
  d->listFlushed = 0;
}

static void FreeList(ShopDraw *d, u16 *scroll, u16 *cursor) {
  *scroll = *cursor = 0;
  // The list refers to the options, so it is freed before them.
  if (d->list) BmpMenuList_Free(d->list, scroll, cursor);
  if (d->options) ListMenuCore_FreeOptionList(d->options);
  d->list = nullptr;
  d->options = nullptr;
}

static void RedrawList(ShopScreen *s) {
  ShopDraw *d = s->draw;
  if (!d->list) return;
  BmpMenuList_Redraw(d->list);
  // The rows are queued again, so Browse must wait for them and upload once more.
  d->listFlushed = 0;
}

static void LoadActors(ShopDraw *d, const ShopScreen *s) {
  // Marked as missing first, because an archive that fails to open leaves its slots untouched.
  d->pltt = d->chars[0] = d->chars[1] = d->cells[0] = d->cells[1] = -1;
  d->iconPltt = d->iconChars = d->iconCells = -1;
  d->iconItem = 0xFFFF;
  d->unit = ClActUnit_Create(SHOP_ACTORS, 0, d->heap);
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(SHOP_GFX_ARC, d->heap)) {
    d->pltt = ClActSys_LoadPltt(arc, 11, CLACT_VRAM_MAIN, 0, d->heap);
    d->chars[0] = ClActSys_LoadChars(arc, 8, FALSE, CLACT_VRAM_MAIN, d->heap);
    d->chars[1] = ClActSys_LoadChars(arc, 5, FALSE, CLACT_VRAM_MAIN, d->heap);
    d->cells[0] = ClActSys_LoadCellAnims(arc, 9, 10, d->heap);
    d->cells[1] = ClActSys_LoadCellAnims(arc, 6, 7, d->heap);
    QJL_ArcToolFree(arc);
  }
  // Item 1's icon stands in until the cursor names a good.
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(QVL_ItemGetIconArcID(), d->heap)) {
    d->iconPltt = ClActSys_LoadPltt(arc, GetItemGraphicsDatID(1, 2), CLACT_VRAM_MAIN, 0, d->heap);
    d->iconChars = ClActSys_LoadChars(arc, GetItemGraphicsDatID(1, 1), FALSE, CLACT_VRAM_MAIN, d->heap);
    d->iconCells = ClActSys_LoadCellAnims(arc, QVL_ItemGetIconCellDatID(), QVL_ItemGetIconAnimDatID(), d->heap);
    QJL_ArcToolFree(arc);
    d->iconItem = 1;
  }
  for (u32 i = 0; i < SHOP_ACTORS; i++) {
    const BOOL icon = i == SHOP_ACT_ICON;
    // The cursor has its own characters and cells; the remaining actors apart from the icon share
    // the second set.
    const s32 chars = icon ? d->iconChars : d->chars[i == SHOP_ACT_CURSOR ? 0 : 1];
    const s32 cells = icon ? d->iconCells : d->cells[i == SHOP_ACT_CURSOR ? 0 : 1];
    const s32 pltt = icon ? d->iconPltt : d->pltt;
    if (!d->unit || chars < 0 || cells < 0 || pltt < 0) continue;
    d->actors[i] = ClActor_Create(d->unit, (u16)chars, (u16)pltt, (u16)cells, &sActorSetups[i], 0, d->heap);
    if (!d->actors[i]) continue;
    ClActor_SetAutoAnim(d->actors[i], TRUE);
    // Apart from the cursor, actors start hidden until something calls for them.
    if (i != SHOP_ACT_CURSOR) ClActor_SetVisible(d->actors[i], FALSE);
  }
  // A tutor's list shows the shard item's icon, which stays.
  if (s->listKind == SHOP_LIST_MOVES && d->actors[SHOP_ACT_ICON]) {
    ClActor_SetPos(d->actors[SHOP_ACT_ICON], ICON_X, ICON_Y);
  }
}

static void ShowQuantityArrows(ShopDraw *d, BOOL on) {
  if (d->actors[SHOP_ACT_QUANTITY]) ClActor_SetVisible(d->actors[SHOP_ACT_QUANTITY], on);
}

// Every layer, window and actor the screen needs; none of it when the
// upper screen's layers 1 and 2 are not made (the screen still runs).
static void OpenDraw(ShopUIWork *work, ShopScreen *s) {
  // Leaving here keeps s->draw null, which the drawing helpers and state handlers test for.
  if (!work->font || !QJL_BGSysIsScrHeapExists(SHOP_LIST_LAYER) || !QJL_BGSysIsScrHeapExists(SHOP_BACK_LAYER)) return;
  ShopDraw *d = (ShopDraw *)QJL_HeapAlloc((HeapID)s->heapId, sizeof(ShopDraw), TRUE);
  s->draw = d;
  d->heap = (HeapID)s->heapId;
  d->font = work->font;
  d->bag = work->bag;
  d->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, SHOP_MSG_ARC, SHOP_MSG_FILE, d->heap);
  d->itemDesc = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, SHOP_TEXT_ARC, SHOP_ITEM_DESC_FILE, d->heap);
  d->moveDesc = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, SHOP_TEXT_ARC, SHOP_MOVE_DESC_FILE, d->heap);
  d->yesNoMsg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, SHOP_TEXT_ARC, SHOP_YESNO_FILE, d->heap);
  d->words = QJL_WordSetSystemCreateDefault(d->heap);
  d->expand = QJL_StrBufCreate(SHOP_EXPAND_CHARS, d->heap);
  d->text = QJL_StrBufCreate(SHOP_EXPAND_CHARS, d->heap);
  d->tasks = QJL_TCBExMgrCreate(d->heap, d->heap, SHOP_STREAM_TASKS, SHOP_STREAM_TASK_WORK);
  d->machineRow = QJL_MsgDataLoadStrbufNew(d->msg, MSG_MACHINE_ROW);
  const u32 pattern = s->currency == SHOP_CURRENCY_POINTS   ? MSG_PATTERN_POINTS
                      : s->currency == SHOP_CURRENCY_SHARDS ? MSG_PATTERN_SHARDS
                                                            : MSG_PATTERN_MONEY;
  d->pattern = QJL_MsgDataLoadStrbufNew(d->msg, pattern);
  d->inBagMark = QJL_MsgDataLoadStrbufNew(d->msg, MSG_IN_BAG_MARK);
  d->queue = PrintQueue_Create(SHOP_LIST_QUEUE, d->heap);

  // Blending is off and the back layer sits at priority 1 while the shop is open; CloseDraw sets
  // blending on and the priority to 0.
  setAlphaBlend_wrapper(FALSE);
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(SHOP_GFX_ARC, d->heap)) {
    QJL_G2DIOLoadArcVCLRDefault(arc, 1, G2DIO_PLTT_MAIN_BG, 0, 3 * 32, d->heap);
    QJL_BGSysLoadArcVCGRStatic(arc, 0, SHOP_BACK_LAYER, SHOP_BG_CHARS_AT, 0, FALSE, d->heap);
    QJL_G2DIOLoadVSCRSync(arc, s->listKind == SHOP_LIST_MOVES ? 4 : 2, SHOP_BACK_LAYER, 0, 0, 0, FALSE, d->heap);
    QJL_ArcToolFree(arc);
  }
  // The frame's characters are kept from the windows' own.
  d->frameHeld = QJL_BGSysAllocCharAt(SHOP_LIST_LAYER, SHOP_FRAME_CHAR, SHOP_FRAME_CHARS) ? 1 : 0;
  LoadSysMsgBox(SHOP_LIST_LAYER, SHOP_FRAME_CHAR, SHOP_FRAME_PALETTE, 0, d->heap);
  QJL_BGSysClearScr(SHOP_LIST_LAYER);
  QJL_BGSysSetBGPriority(SHOP_BACK_LAYER, 1);

  const ShopWindowRow *rows = WindowRows(s);
  for (u32 i = 0; i < SHOP_WINDOWS; i++) {
    const ShopWindowRow &r = rows[i];
    if (!r.width || !r.height) continue;
    d->win[i] = BmpWin_CreateDynamic(r.layer, r.x, r.y, r.width, r.height, (u8)r.palette, 0);
    if (d->win[i]) QJL_BitmapFill(BmpWin_GetBitmap(d->win[i]), TEXT_BACK);
  }
  if (d->win[SHOP_WIN_TITLE] && s->currency == SHOP_CURRENCY_MONEY) {
    QJL_MsgDataLoadStrbuf(d->msg, MSG_TITLE, d->text);
    PrintNow(d, d->win[SHOP_WIN_TITLE], 0, 0, d->text);
    BmpWin_FlushMap(d->win[SHOP_WIN_TITLE]);
  }
  if (d->win[SHOP_WIN_CURRENCY]) {
    BmpWin_MakeFrameScreen(d->win[SHOP_WIN_CURRENCY], SHOP_FRAME_CHAR, SHOP_FRAME_PALETTE);
    BmpWin_FlushMap(d->win[SHOP_WIN_CURRENCY]);
  }
  for (u32 i : {SHOP_WIN_LIST, SHOP_WIN_DESCRIPTION})
    if (d->win[i]) BmpWin_FlushMap(d->win[i]);
  // Windows, print window and actors come before BuildList, because the list's callbacks print
  // into the windows and move the sprites.
  PrintWindow_Init(&d->printWin, d->win[SHOP_WIN_LIST]);
  LoadActors(d, s);
  DrawCurrency(work, s);
  if (d->win[SHOP_WIN_LIST]) BuildList(s, 0, 0);
  if (s->listKind == SHOP_LIST_MOVES) ShowIcon(d, MOVE_TUTOR_CURRENCY_ITEMS[work->tutorIndex % SHOP_TUTORS]);
  QJL_BGSysQueueScrLoad(SHOP_LIST_LAYER);
  QJL_BGSysQueueScrLoad(SHOP_BACK_LAYER);
}

// Works whether or not a question is open, since the pointers are cleared at the end; Answer and
// CloseDraw both call it.
static void CloseYesNo(ShopDraw *d) {
  if (d->yesNo) {
    u16 a, b;
    BmpMenuList_Free(d->yesNo, &a, &b);
  }
  if (d->yesNoOptions) ListMenuCore_FreeOptionList(d->yesNoOptions);
  if (d->yesNoWin) {
    BmpWin_ClearFrame(d->yesNoWin, BMPWIN_FRAME_QUEUE);
    // The window is wiped from the screen while it still exists, because HideWindow reads its
    // position and size.
    HideWindow(d->yesNoWin);
    BmpWin_Free(d->yesNoWin);
  }
  d->yesNo = nullptr;
  d->yesNoOptions = nullptr;
  d->yesNoWin = nullptr;
}

static void StopStream(ShopDraw *d) {
  if (d->stream) PrintStream_Delete(d->stream);
  d->stream = nullptr;
}

static void CloseDraw(ShopScreen *s) {
  ShopDraw *d = s->draw;
  if (!d) return;
  // Things go before what they depend on: the stream before its task manager and windows, the
  // lists before the print queue, the actors before their unit and graphics.
  StopStream(d);
  CloseYesNo(d);
  u16 a, b;
  FreeList(d, &a, &b);
  for (ClActor *&actor : d->actors) {
    if (actor) ClActor_Delete(actor);
    actor = nullptr;
  }
  if (d->unit) ClActUnit_Delete(d->unit);
  for (s32 slot : {d->chars[0], d->chars[1], d->iconChars})
    if (slot >= 0) ClActSys_FreeChars((u32)slot);
  for (s32 slot : {d->pltt, d->iconPltt})
    if (slot >= 0) ClActSys_FreePltt((u32)slot);
  for (s32 slot : {d->cells[0], d->cells[1], d->iconCells})
    if (slot >= 0) ClActSys_FreeCellAnims((u32)slot);
  for (BmpWin *&w : d->win) {
    if (w) BmpWin_Free(w);
    w = nullptr;
  }
  if (d->queue) PrintQueue_Free(d->queue);
  // Given back only if the reservation succeeded. The size is in bytes: 9 characters of 32 bytes
  // make 288.
  if (d->frameHeld) QJL_BGSysFreeCharMemory(SHOP_LIST_LAYER, SHOP_FRAME_CHAR, SHOP_FRAME_CHARS * 32);
  if (d->tasks) {
    QJL_TCBExMgrFreeTasks(d->tasks);
    QJL_TCBExMgrFree(d->tasks);
  }
  QJL_BGSysClearScr(SHOP_LIST_LAYER);
  QJL_BGSysClearScr(SHOP_BACK_LAYER);
  QJL_BGSysQueueScrLoad(SHOP_LIST_LAYER);
  QJL_BGSysQueueScrLoad(SHOP_BACK_LAYER);
  QJL_BGSysSetBGPriority(SHOP_BACK_LAYER, 0);
  setAlphaBlend_wrapper(TRUE);
  for (QJL_StrBuf *b : {d->pattern, d->expand, d->machineRow, d->inBagMark, d->text})
    if (b) QJL_StrBufFree(b);
  if (d->words) QJL_WordSetSystemFree(d->words);
  for (QJL_MsgData *m : {d->msg, d->itemDesc, d->moveDesc, d->yesNoMsg})
    if (m) QJL_MsgDataFree(m);
  QJL_HeapFree(d);
  // Makes a second call harmless and turns the getters below to null.
  s->draw = nullptr;
}

// The clerk's line in the message window at the player's text speed.
static void PrintMessage(ShopScreen *s, const QJL_StrBuf *str) {
  ShopDraw *d = s->draw;
  // Without a message window no stream starts, and MessageWait then goes on at a key press
  // instead.
  if (!d || !d->win[SHOP_WIN_MESSAGE]) return;
  // A line still printing is ended first, so that two streams never write into the same window.
  StopStream(d);
  BmpWin *w = d->win[SHOP_WIN_MESSAGE];
  QJL_BitmapFill(BmpWin_GetBitmap(w), TEXT_BACK);
  BmpWin_MakeFrameScreen(w, SHOP_FRAME_CHAR, SHOP_FRAME_PALETTE);
  BmpWin_FlushMap(w);
  d->stream = PrintStream_Create(w, 0, 0, str, d->font, TextSpeed_GetCurrentWait(), d->tasks, 0, d->heap, TEXT_BACK);
}

// A clerk message: slot 0 the id's name as an item, slot 1 its pocket.
static void SayItem(ShopUIWork *work, ShopScreen *s, u16 message, u32 item, BOOL plural, u8 next) {
  // The state is set before the drawing test, so the flow is the same with and without graphics.
  Say(s, message, next);
  ShopDraw *d = s->draw;
  if (!d) return;
  QJL_WordSetClearAll(d->words);
  loadItemText(d->words, 0, item, plural, FALSE);
  loadBagPocketNameToStrbuf(d->words, 1, BagSave_GetActualItemPocket(work->bag, (u16)item));
  PrintMessage(s, Expand(d, message));
}

// The question of the chosen good, lesson or machine.
static void AskToBuy(ShopUIWork *work, ShopScreen *s, u8 next) {
  const BOOL points = s->currency == SHOP_CURRENCY_POINTS;
  const u16 id = s->stock[s->chosen].id;
  // Picks the wording by list kind and currency. The slots filled further down must match it:
  // name, count and total for goods; number, move and price for machines; move, currency item and
  // price for lessons.
  u16 message = points ? (u16)MSG_ASK_GOODS_POINTS : (u16)MSG_ASK_GOODS;
  if (s->listKind == SHOP_LIST_MOVES) message = MSG_ASK_MOVE;
  else if (s->listKind == SHOP_LIST_MACHINES) message = points ? (u16)MSG_ASK_MACHINE_POINTS : (u16)MSG_ASK_MACHINE;
  ShopDraw *d = s->draw;
  if (!d || !d->win[SHOP_WIN_MESSAGE]) {
    // Nothing to read: the yes/no opens at once.
    s->message = message;
    s->state = next;
    return;
  }
  Say(s, message, next);
  QJL_WordSetClearAll(d->words);
  if (s->listKind == SHOP_LIST_MOVES) {
    const u32 shard = MOVE_TUTOR_CURRENCY_ITEMS[work->tutorIndex % SHOP_TUTORS];
    loadMoveNameToStrbuf(d->words, 0, id);
    // Plural unless the price is exactly one.
    loadItemText(d->words, 1, shard, s->price != 1, FALSE);
    WordSetNumber(d->words, 2, (s32)s->price, 2, NUMBER_LEFT, TRUE);
  } else if (s->listKind == SHOP_LIST_MACHINES) {
    WordSetNumber(d->words, 0, (s32)(id - SHOP_MACHINE_BASE), 2, NUMBER_ZEROS, TRUE);
    loadMoveNameToStrbuf(d->words, 1, QVL_ItemGetTMMoveID(id));
    WordSetNumber(d->words, 2, (s32)s->price, 5, NUMBER_LEFT, TRUE);
  } else {
    loadItemText(d->words, 0, id, s->quantity > 1, FALSE);
    WordSetNumber(d->words, 1, s->quantity, 2, NUMBER_LEFT, TRUE);
    WordSetNumber(d->words, 2, (s32)(s->price * (u32)s->quantity), 7, NUMBER_LEFT, TRUE);
  }
  PrintMessage(s, Expand(d, message));
}

static void OpenYesNo(ShopScreen *s) {
  ShopDraw *d = s->draw;
  if (!d) return;
  const ShopConfirmSetup &c = sConfirmDialogSetup;
  d->yesNoWin = BmpWin_CreateDynamic(c.layer, c.x, c.y, 6, 4, (u8)c.palette, 0);
  // Without a window there is no list, and YesNo then takes A as yes and B as no.
  if (!d->yesNoWin) return;
  QJL_BitmapFill(BmpWin_GetBitmap(d->yesNoWin), TEXT_BACK);
  BmpWin_MakeFrameScreen(d->yesNoWin, SHOP_FRAME_CHAR, SHOP_FRAME_PALETTE);
  BmpWin_FlushMap(d->yesNoWin);
  PrintWindow_Init(&d->yesNoPrint, d->yesNoWin);
  d->yesNoOptions = ListMenuCore_CreateOptionList(2, d->heap);
  // Yes is row 0 and no is row 1; YesNo decides by the row, not by these values.
  ListMenuCore_AppendMsgOption(d->yesNoOptions, d->yesNoMsg, 0, 0, d->heap);
  ListMenuCore_AppendMsgOption(d->yesNoOptions, d->yesNoMsg, 1, LISTMENU_CANCEL, d->heap);
  BmpMenuListHeader h{};
  h.options = d->yesNoOptions;
  h.count = 2;
  h.shownRows = 2;
  h.itemX = 12;
  h.textColour = TEXT_COLOUR;
  h.backColour = TEXT_BACK;
  h.shadowColour = TEXT_SHADOW;
  h.work = s;
  h.cursorWidth = 12;
  h.lineHeight = 16;
  h.printWindow = &d->yesNoPrint;
  h.printQueue = d->queue;
  h.font = d->font;
  d->yesNo = BmpMenuList_Create(&h, 0, 0, d->heap);
  BmpMenuList_LoadCursor(d->yesNo, d->heap);
  QJL_BGSysQueueScrLoad(c.layer);
}

// After every state: the queue prints, the list window goes up once its
// text is out, and the streams run twice.
static void DrawFrame(ShopScreen *s) {
  ShopDraw *d = s->draw;
  if (!d) return;
  PrintQueue_Main(d->queue);
  // Sent only when the queue has no more text for this bitmap, so a half-printed list isn't shown.
  if (d->printWin.pending && !PrintQueue_IsBitmapPending(d->queue, BmpWin_GetBitmap(d->printWin.window))) {
    BmpWin_FlushChar(d->printWin.window);
    d->printWin.pending = FALSE;
  }
  if (d->yesNoPrint.pending && !PrintQueue_IsBitmapPending(d->queue, BmpWin_GetBitmap(d->yesNoPrint.window))) {
    BmpWin_FlushChar(d->yesNoPrint.window);
    d->yesNoPrint.pending = FALSE;
  }
  // The remaining windows are sent on each update unless their text is still queued. The list
  // window is left out because it has its own handling above.
  for (BmpWin *w : d->win)
    if (w && w != d->printWin.window && !PrintQueue_IsBitmapPending(d->queue, BmpWin_GetBitmap(w))) Flush(w);
  QJL_TCBExMgrUpdate(d->tasks);
  QJL_TCBExMgrUpdate(d->tasks);
}

// This and the getters below answer null, or 0xFFFF for the icon item, while nothing is drawn.
BmpWin *ShopUI_GetWindow(ShopUIWork *work, u32 window) {
  ShopDraw *d = ShopUI_GetScreen(work)->draw;
  return d && window < SHOP_WINDOWS ? d->win[window] : nullptr;
}
BmpMenuList *ShopUI_GetList(ShopUIWork *work) {
  ShopDraw *d = ShopUI_GetScreen(work)->draw;
  return d ? d->list : nullptr;
}
BmpMenuList *ShopUI_GetYesNo(ShopUIWork *work) {
  ShopDraw *d = ShopUI_GetScreen(work)->draw;
  return d ? d->yesNo : nullptr;
}
ClActor *ShopUI_GetActor(ShopUIWork *work, u32 actor) {
  ShopDraw *d = ShopUI_GetScreen(work)->draw;
  return d && actor < SHOP_ACTORS ? d->actors[actor] : nullptr;
}
u32 ShopUI_GetIconItem(ShopUIWork *work) {
  ShopDraw *d = ShopUI_GetScreen(work)->draw;
  return d ? d->iconItem : 0xFFFF;
}

// Picks list kind, currency and stock from the shop number. An empty stock answers FALSE, and the
// shop closes within the same update.
static BOOL Open(ShopUIWork *work, ShopScreen *s, u32 shopId) {
  s->heapId = ReadHeap(work);
  if (shopId >= SHOP_KIND_TUTOR_FIRST && shopId <= SHOP_KIND_TUTOR_LAST) {
    const u32 t = work->tutorIndex % SHOP_TUTORS;
    s->listKind = SHOP_LIST_MOVES;
    s->currency = SHOP_CURRENCY_SHARDS;
    const u32 n = Bounded(MOVE_TUTOR_SHOP_ITEM_COUNTS[t], "a tutor's list");
    for (u32 i = 0; i < n; i++) {
      const ShopTutorRow &r = TutorList(t)[i];
      // Row 0 with position 2 goes to stock[2], and tutorRow[2] remembers 0. A position outside
      // the list is replaced by the row's own number.
      const u32 p = r.position < n ? r.position : i;
      s->stock[p] = {r.move, 0, (s32)r.price};
      s->tutorRow[p] = (u8)i;
    }
    s->count = (u16)n;
  } else if (shopId == SHOP_POINTS_MACHINES || shopId == SHOP_POINTS_NORMAL) {
    const u32 list = shopId == SHOP_POINTS_MACHINES ? 1 : 0;
    s->listKind = list ? SHOP_LIST_MACHINES : SHOP_LIST_GOODS;
    s->currency = SHOP_CURRENCY_POINTS;
    const u32 n = Bounded(BP_SHOP_ITEM_COUNTS[list], "a prize list");
    for (u32 i = 0; i < n; i++) s->stock[i] = {PointsList(list)[i].item, 0, (s32)PointsList(list)[i].price};
    s->count = (u16)n;
  } else {
    const u32 badges = work->trainerCard ? getBadgeCount(work->trainerCard) : 0;
    ShopUI_LoadMartStock(s, ShopUI_GetStockDataId(shopId, badges, work->keyData), s->heapId);
  }
  s->state = ST_BROWSE;
  if (s->count == 0) std::fprintf(stderr, "shop: shop %u has nothing to sell, closed\n", shopId);
  return s->count != 0;
}

static void TryBuyItem(ShopUIWork *work, ShopScreen *s) {
  const u16 item = s->stock[s->chosen].id;
  // Room for one is checked before the money, so a full bag is reported even to a player who
  // couldn't pay.
  if (!BagSave_CheckAvailItemSpace(work->bag, item, 1)) return SayItem(work, s, MSG_NO_ROOM, item, FALSE, ST_BACK_TO_LIST);
  const u32 balance = Balance(work, s);
  if (balance < s->price)
    return SayItem(work, s, s->currency == SHOP_CURRENCY_POINTS ? MSG_NO_POINTS : MSG_NO_MONEY, item, FALSE,
                   ST_BACK_TO_LIST);
  // With 500 and a price of 300 only one can be bought, so choosing a quantity is skipped;
  // machines are sold singly whatever the balance. ST_ASK_WITH_COUNT then shows the number in the
  // bag, which the quantity state would have shown.
  if (balance < s->price * 2 || s->listKind == SHOP_LIST_MACHINES)
    return AskToBuy(work, s, s->listKind == SHOP_LIST_MACHINES ? ST_ASK : ST_ASK_WITH_COUNT);
  s->maxQuantity = ShopUI_CalcMaxQuantity(balance, s->price, QVL_ItemGetMaxStorageCount(item),
                                          BagSave_GetItemCountByID(work->bag, item));
  // ShopUI_StepQuantity needs a maximum of at least 1.
  if (s->maxQuantity == 0) s->maxQuantity = 1;
  SayItem(work, s, MSG_HOW_MANY, item, FALSE, ST_SHOW_QUANTITY);
}

static void TryBuyMove(ShopUIWork *work, ShopScreen *s) {
  if (Balance(work, s) < s->price)
    return SayItem(work, s, MSG_NO_SHARDS, MOVE_TUTOR_CURRENCY_ITEMS[work->tutorIndex % SHOP_TUTORS], TRUE,
                   ST_BACK_TO_LIST);
  AskToBuy(work, s, ST_ASK);
}

static void Browse(ShopUIWork *work, ShopScreen *s, u32 pressed) {
  ShopDraw *d = s->draw;
  // The list waits for its rows to be printed, then goes up once.
  if (d && d->list) {
    // Input waits until the rows are printed. A press made meanwhile was already marked as seen by
    // Pressed and is lost.
    if (!PrintQueue_IsEmpty(d->queue) || d->printWin.pending) return;
    if (!d->listFlushed) {
      BmpWin_FlushChar(d->printWin.window);
      d->listFlushed = 1;
    }
  }
  const u32 typed = Typed(s);
  if (d && d->list) {
    if (typed & (KEY_DOWN | KEY_UP) && BmpMenuList_CycleCursor(d->list, TRUE, 1, (typed & KEY_DOWN) != 0) == 0)
      QJL_SndSEPlay(SE_SHOP_CURSOR);
    // The index counts the whole list, scrolled rows included, so a cursor equal to s->count is
    // the quit row.
    BmpMenuList_GetCursorIndex(d->list, &s->cursor);
  } else if (typed & KEY_DOWN && s->cursor < s->count) {
    s->cursor++;
    QJL_SndSEPlay(SE_SHOP_CURSOR);
  } else if (typed & KEY_UP && s->cursor > 0) {
    s->cursor--;
    QJL_SndSEPlay(SE_SHOP_CURSOR);
  }
  if (pressed & KEY_B || (pressed & KEY_A && s->cursor == s->count)) {
    s->state = ST_CLOSE;
    return;
  }
  if (!(pressed & KEY_A)) return;
  // The buying steps read these fields, so they are set before either is called. Quantity starts
  // at 1 and stays there when no selector is shown.
  s->chosen = (s16)s->cursor;
  s->price = (u32)s->stock[s->cursor].price;
  s->quantity = 1;
  if (s->listKind == SHOP_LIST_MOVES) {
    // Filled as soon as a lesson is chosen, before any answer; handOver is what tells the caller
    // that it was accepted.
    work->lesson = s->stock[s->cursor].id;
    work->price = s->price;
    return TryBuyMove(work, s);
  }
  TryBuyItem(work, s);
}

static void Quantity(ShopUIWork *work, ShopScreen *s, u32 pressed) {
  if (pressed & KEY_A) {
    QJL_SndSEPlay(SE_SHOP_DECIDE);
    // ST_ASK is used because the count in the bag is already on screen from ST_SHOW_QUANTITY.
    AskToBuy(work, s, ST_ASK);
    return;
  }
  if (pressed & KEY_B) {
    QJL_SndSEPlay(SE_SHOP_CANCEL);
    s->state = ST_BACK_TO_LIST;
    return;
  }
  const s16 q = ShopUI_StepQuantity(s->quantity, s->maxQuantity, Typed(s));
  if (q == s->quantity) return;
  QJL_SndSEPlay(SE_SHOP_CURSOR);
  s->quantity = q;
  if (s->draw) DrawQuantity(s);
}

static void Buy(ShopUIWork *work, ShopScreen *s) {
  QJL_SndSEPlay(SE_SHOP_BUY);
  const u16 item = s->stock[s->chosen].id;
  const u32 total = s->price * (u32)s->quantity;
  RecordBlock *records = (RecordBlock *)work->records;
  // Only goods and machines arrive here, since Answer sends lessons to ST_MOVE_BOUGHT. Currency is
  // therefore points or money.
  if (s->currency == SHOP_CURRENCY_POINTS) {
    BSubwayScoreData_SubBattlePoints((BSubwayScoreData *)work->pointsBlock, total);
    if (records) RecordAdd(records, RECORD_SHOP_POINTS, total);
  } else {
    u32 &money = work->trainerCard->money;
    // Stops at 0 rather than wrapping the unsigned amount.
    money = money > total ? money - total : 0;
    if (records) RecordAdd(records, RECORD_SHOP_MONEY, total);
  }
  // Counts one purchase whatever the quantity.
  if (records) RecordAddOne(records, RECORD_SHOP_PURCHASES);
  // Drawn before the message because both build their text in d->expand; the other way round the
  // balance would overwrite the string given to the stream.
  if (s->draw) DrawCurrency(work, s);
  SayItem(work, s, MSG_BOUGHT, item, s->quantity > 1, ST_BONUS);
  BagSave_AddItem(work->bag, item, (u16)s->quantity);
}

static void Bonus(ShopUIWork *work, ShopScreen *s) {
  // The add comes last, so nothing is given unless item and quantity fit. Ten or more earn a
  // single bonus item, 25 as well, and if the add fails the shop returns to the list without a
  // word.
  if (s->stock[s->chosen].id == BONUS_ITEM_BOUGHT && s->quantity >= (s16)BONUS_QUANTITY &&
      BagSave_AddItem(work->bag, BONUS_ITEM_GIVEN, 1)) {
    if (work->records) RecordAddOne((RecordBlock *)work->records, RECORD_SHOP_BONUS);
    return SayItem(work, s, MSG_BONUS, BONUS_ITEM_GIVEN, FALSE, ST_BACK_TO_LIST);
  }
  s->state = ST_BACK_TO_LIST;
}

// A yes clears the question and queues the list again, since buying goes on over it. A no leaves
// that to BackToList.
static void Answer(ShopScreen *s, BOOL yes) {
  if (ShopDraw *d = s->draw) {
    CloseYesNo(d);
    HideWindow(d->win[SHOP_WIN_IN_BAG]);
    if (yes) {
      ClearListRect(1);
      RedrawList(s);
    }
  }
  if (yes) s->state = s->listKind == SHOP_LIST_MOVES ? ST_MOVE_BOUGHT : ST_BUY;
  else s->state = ST_BACK_TO_LIST;
}

static void YesNo(ShopScreen *s, u32 pressed) {
  ShopDraw *d = s->draw;
  // Stays at 0 when there is no list, so A then means yes.
  u16 row = 0;
  if (d && d->yesNo) {
    const u32 typed = Typed(s);
    if (typed & (KEY_DOWN | KEY_UP) && BmpMenuList_CycleCursor(d->yesNo, TRUE, 1, (typed & KEY_DOWN) != 0) == 0)
      QJL_SndSEPlay(SE_SHOP_CURSOR);
    BmpMenuList_GetCursorIndex(d->yesNo, &row);
  }
  if (pressed & KEY_A) Answer(s, row == 0);
  else if (pressed & KEY_B) Answer(s, FALSE);
}

static void BackToList(ShopScreen *s) {
  if (ShopDraw *d = s->draw) {
    // The larger clean-up: it wipes the list area, closes the side windows, puts the list and
    // description maps back and redraws the rows. Browse then waits for those rows.
    ClearListRect(0);
    HideWindow(d->win[SHOP_WIN_IN_BAG]);
    HideWindow(d->win[SHOP_WIN_QUANTITY]);
    ShowQuantityArrows(d, FALSE);
    for (u32 w : {SHOP_WIN_LIST, SHOP_WIN_DESCRIPTION})
      if (d->win[w]) BmpWin_FlushMap(d->win[w]);
    QJL_BGSysQueueScrLoad(SHOP_LIST_LAYER);
    RedrawList(s);
  }
  s->state = ST_BROWSE;
}

// Opens the yes/no once the question has been read. The quantity window goes away, while a count
// already shown stays until the answer.
static void Ask(ShopUIWork *work, ShopScreen *s, BOOL withCount) {
  if (ShopDraw *d = s->draw) {
    ClearListRect(1);
    ShowQuantityArrows(d, FALSE);
    HideWindow(d->win[SHOP_WIN_QUANTITY]);
    OpenYesNo(s);
    if (withCount) DrawInBag(work, s);
  }
  s->state = ST_YES_NO;
}

// The message: once printed the next state follows; at a key stop A or B
// go on; held, they print fast. Off the field, a press goes on.
static void MessageWait(ShopScreen *s, u32 pressed) {
  ShopDraw *d = s->draw;
  // With no stream there is nothing to time the message by, so a press is what moves on.
  if (!d || !d->stream) {
    if (pressed & (KEY_A | KEY_B)) {
      QJL_SndSEPlay(SE_SHOP_MESSAGE);
      s->state = s->nextState;
    }
    return;
  }
  switch (PrintStream_GetState(d->stream)) {
  case STREAM_DONE:
    StopStream(d);
    s->state = s->nextState;
    break;
  case STREAM_WAITING:
    if (pressed & (KEY_A | KEY_B)) {
      QJL_SndSEPlay(SE_SHOP_MESSAGE);
      PrintStream_Continue(d->stream);
    }
    break;
  default: MsgBGPrinter_StreamSetSpeed(d->stream, (GCTX_HIDGetHeldKeys() & (KEY_A | KEY_B)) != 0); break;
  }
}

BOOL ShopUI_Update(GameSystem *, ShopUIWork *work, u32 shopId, u32) {
  ShopScreen *s = ShopUI_GetScreen(work);
  if (work->state == ST_OPEN) {
    // The area is raw bytes from the caller and may hold an earlier visit, so it is cleared; this
    // also sets s->draw to null.
    std::memset(s, 0, sizeof *s);
    work->state = 1;
    if (Open(work, s, shopId)) OpenDraw(work, s);
    else s->state = ST_CLOSE;
  }
  // Called on each update, even in states that ignore keys, so that a press held over from one
  // state isn't taken as new in the next.
  const u32 pressed = Pressed(s);
  switch (s->state) {
  case ST_BROWSE: Browse(work, s, pressed); break;
  case ST_SHOW_QUANTITY:
    if (ShopDraw *d = s->draw) {
      DrawInBag(work, s);
      DrawQuantity(s);
      ShowQuantityArrows(d, TRUE);
    }
    s->state = ST_QUANTITY;
    break;
  case ST_QUANTITY: Quantity(work, s, pressed); break;
  case ST_BACK_TO_LIST: BackToList(s); break;
  case ST_ASK_WITH_COUNT: Ask(work, s, s->listKind != SHOP_LIST_MACHINES); break;
  case ST_ASK: Ask(work, s, FALSE); break;
  case ST_YES_NO: YesNo(s, pressed); break;
  case ST_BUY: Buy(work, s); break;
  case ST_MOVE_BOUGHT: SayItem(work, s, MSG_LESSON, s->stock[s->chosen].id, FALSE, ST_MARK_MOVE); break;
  case ST_MARK_MOVE:
    // Nothing is charged here: the shards remain in the bag, and the work's lesson and price go to
    // the caller together with this flag.
    work->handOver = 1;
    s->state = ST_CLOSE;
    break;
  case ST_BONUS: Bonus(work, s); break;
  case ST_MESSAGE: MessageWait(s, pressed); break;
  default:
    // ST_CLOSE ends up here. Setting the work's state back to 0 lets the same work open a shop
    // again.
    CloseDraw(s);
    work->state = 0;
    return TRUE;
  }
  // Runs after the handler, so text queued in this update starts printing in it; the closing
  // branch returns earlier because the graphics are gone.
  DrawFrame(s);
  return FALSE;
}

} // namespace QZ_NS
