// The shop screen: the stock by shop kind, the list, the quantity
// selector, the confirmation, the purchase with its records and the
// bulk-buy bonus, and the lesson bought from a move tutor.
#include "m2/shop_ui.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bag_save.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/key_data_save.h"
#include "m2/pass_power.h"
#include "m2/record.h"
#include "m2/scrcmd_shop.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/subway_save.h"
#include "m2/trainer_card.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

enum : u32 {
  SHOP_SPECIAL_FIRST = 239,
  SHOP_SPECIAL_SECOND_KIND_FIRST = 247,
  SHOP_SPECIAL_LAST = 250,
  SHOP_POINTS_MACHINES = 253,
  SHOP_POINTS_NORMAL = 254,
  SHOP_BADGE_MART = 255,
  ITEM_PRICE_PARAM = 0,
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

enum : u8 {
  ST_OPEN, ST_BROWSE, ST_SHOW_QUANTITY, ST_QUANTITY, ST_BACK_TO_LIST, ST_ASK_WITH_COUNT, ST_ASK, ST_YES_NO,
  ST_BUY, ST_MOVE_BOUGHT, ST_MARK_MOVE, ST_BONUS, ST_MESSAGE, ST_CLOSE,
};

struct ShopSpecialMart {
  u16 shopId;
  u8 data[SHOP_SPECIAL_LEVELS];
};
struct ShopPointsRow {
  u16 item;
  u16 pad;
  u32 price;
};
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

static const ShopPointsRow *const kPointsLists[2] = {BP_SHOP_ITEMS_NORMAL, BP_SHOP_ITEMS_TMS};
static const ShopTutorRow *const kTutorLists[SHOP_TUTORS] = {
    MOVE_TUTOR_ITEMS_FLAPEGLISK_CITY, MOVE_TUTOR_ITEMS_KEFLESNE_TOWN, MOVE_TUTOR_ITEMS_NASKIAR_CITY,
    MOVE_TUTOR_ITEMS_VREGLAND_CITY};

static u32 Bounded(u32 n, const char *what) {
  if (n <= SHOP_STOCK_MAX) return n;
  std::fprintf(stderr, "shop: %s counts %u rows, read as %u\n", what, n, (u32)SHOP_STOCK_MAX);
  return SHOP_STOCK_MAX;
}

static BOOL IsMachine(u32 item) { return item >= MACHINE_FIRST && item <= MACHINE_LAST; }

u32 ShopUI_GetStockDataId(u32 shopId, u32 badges, const KeyDataSave *keyData) {
  if (shopId == SHOP_BADGE_MART) return BADGE_SHOP_DAT_IDS[badges < SHOP_BADGE_COUNTS ? badges : SHOP_BADGE_COUNTS - 1];
  if (shopId < SHOP_SPECIAL_FIRST || shopId > SHOP_SPECIAL_LAST) return shopId + SHOP_DATA_ID_OFFSET;
  const u32 kind = shopId < SHOP_SPECIAL_SECOND_KIND_FIRST ? 1 : 0;
  const u32 progress = keyData ? KeyDataSave_GetProgress(keyData, kind) : 0;
  u32 level = 0;
  for (u32 i = 0; i < SHOP_SPECIAL_LEVELS; i++)
    if (progress >= sSpecialMartLevels[i]) level = i;
  for (const ShopSpecialMart &m : SPECIAL_VOSK_MART_HEADERS)
    if (m.shopId == shopId) return m.data[level] + SHOP_DATA_ID_OFFSET;
  return SHOP_DATA_ID_OFFSET;
}

// The count byte of the data id, believed only as far as its item member
// goes and never past 45.
u32 ShopUI_LoadMartStock(ShopScreen *screen, u32 dataId, u16 heap) {
  screen->count = 0;
  const u32 counts = QJL_ArcSysGetDataLength(SHOP_ARC_STOCK_COUNTS, 0);
  if (dataId >= counts || dataId >= QJL_ArcSysGetDataMax(SHOP_ARC_STOCK)) {
    std::fprintf(stderr, "shop: no stock for data id %u\n", dataId);
    return 0;
  }
  u8 n = 0;
  QJL_ArcSysReadRange(&n, SHOP_ARC_STOCK_COUNTS, 0, dataId, 1);
  u32 count = Bounded(n, "a mart's stock");
  const u32 held = QJL_ArcSysGetDataLength(SHOP_ARC_STOCK, dataId) / sizeof(u16);
  if (count > held) {
    std::fprintf(stderr, "shop: stock %u counts %u goods, its member holds %u\n", dataId, count, held);
    count = held;
  }
  if (count == 0) return 0;
  u16 items[SHOP_STOCK_MAX];
  QJL_ArcSysReadRange(items, SHOP_ARC_STOCK, dataId, 0, count * sizeof(u16));
  for (u32 i = 0; i < count; i++) {
    screen->stock[i].id = items[i];
    screen->stock[i].price = (s32)PassPower_ApplyBargain(GetItemParam(items[i], ITEM_PRICE_PARAM, heap));
  }
  screen->count = (u16)count;
  if (IsMachine(screen->stock[0].id)) screen->listKind = SHOP_LIST_MACHINES;
  return count;
}

// A price of 0 would divide by zero: such a good is limited by 99 and the
// bag alone.
u32 ShopUI_CalcMaxQuantity(u32 balance, u32 price, u32 storageLimit, u32 inBag) {
  u32 max = price ? balance / price : SHOP_QUANTITY_MAX;
  if (max > SHOP_QUANTITY_MAX) max = SHOP_QUANTITY_MAX;
  const u32 room = storageLimit > inBag ? storageLimit - inBag : 0;
  return max < room ? max : room;
}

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
  if (tutor >= SHOP_TUTORS) return;
  const u32 row = tutorRow < SHOP_STOCK_MAX ? tutorRow : 0;
  VoskParty *party = GameData_GetParty(GSYS_GetGameData(system));
  for (u32 i = 0; i < VoskParty_GetVskCount(party); i++)
    if (VoskParty_CheckMoveTutorPaid(VoskParty_GetBoxVsk(VoskParty_GetVsk(party, i)), kTutorLists[tutor][row].move,
                                     tutor))
      *bits |= (u8)(1u << i);
}

static_assert(sizeof(ShopScreen) <= sizeof(ShopUIWork::screen), "the shop screen's state");

ShopScreen *ShopUI_GetScreen(ShopUIWork *work) { return (ShopScreen *)work->screen; }

// The given heap for the screen's reads, or the game system's when the
// caller's heap was never made.
static u16 ReadHeap(ShopUIWork *work) {
  return QJL_HeapGetValidHeapBase((HeapID)work->heapId) ? (u16)work->heapId : (u16)GAMESYS_HEAP;
}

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
  const u32 fresh = keys & ~s->lastPressed;
  s->lastPressed = keys;
  return fresh;
}

static void Say(ShopScreen *s, u16 message, u8 next) {
  s->message = message;
  s->nextState = next;
  s->state = ST_MESSAGE;
}

static BOOL Open(ShopUIWork *work, ShopScreen *s, u32 shopId) {
  s->heapId = ReadHeap(work);
  if (shopId >= SHOP_KIND_TUTOR_FIRST && shopId <= SHOP_KIND_TUTOR_LAST) {
    const u32 t = work->tutorIndex % SHOP_TUTORS;
    s->listKind = SHOP_LIST_MOVES;
    s->currency = SHOP_CURRENCY_SHARDS;
    const u32 n = Bounded(MOVE_TUTOR_SHOP_ITEM_COUNTS[t], "a tutor's list");
    for (u32 i = 0; i < n; i++) {
      const ShopTutorRow &r = kTutorLists[t][i];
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
    for (u32 i = 0; i < n; i++) s->stock[i] = {kPointsLists[list][i].item, 0, (s32)kPointsLists[list][i].price};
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
  if (!BagSave_CheckAvailItemSpace(work->bag, item, 1)) return Say(s, MSG_NO_ROOM, ST_BACK_TO_LIST);
  const u32 balance = Balance(work, s);
  if (balance < s->price) return Say(s, s->currency == SHOP_CURRENCY_POINTS ? MSG_NO_POINTS : MSG_NO_MONEY, ST_BACK_TO_LIST);
  if (balance < s->price * 2 || s->listKind == SHOP_LIST_MACHINES) {
    s->message = MSG_ASK_GOODS;
    s->state = s->listKind == SHOP_LIST_MACHINES ? ST_ASK : ST_ASK_WITH_COUNT;
    return;
  }
  s->maxQuantity = ShopUI_CalcMaxQuantity(balance, s->price, QVL_ItemGetMaxStorageCount(item),
                                          BagSave_GetItemCountByID(work->bag, item));
  if (s->maxQuantity == 0) s->maxQuantity = 1;
  Say(s, MSG_HOW_MANY, ST_SHOW_QUANTITY);
}

static void TryBuyMove(ShopUIWork *work, ShopScreen *s) {
  if (Balance(work, s) < s->price) return Say(s, MSG_NO_SHARDS, ST_BACK_TO_LIST);
  s->message = MSG_ASK_MOVE;
  s->state = ST_ASK;
}

static void Browse(ShopUIWork *work, ShopScreen *s, u32 pressed) {
  const u32 typed = GCTX_HIDGetTypedKeys();
  if (typed & KEY_DOWN && s->cursor < s->count) {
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
  s->chosen = (s16)s->cursor;
  s->price = (u32)s->stock[s->cursor].price;
  s->quantity = 1;
  if (s->listKind == SHOP_LIST_MOVES) {
    work->lesson = s->stock[s->cursor].id;
    work->price = s->price;
    return TryBuyMove(work, s);
  }
  TryBuyItem(work, s);
}

static void Quantity(ShopScreen *s, u32 pressed) {
  if (pressed & KEY_A) {
    QJL_SndSEPlay(SE_SHOP_DECIDE);
    s->message = MSG_ASK_GOODS;
    s->state = ST_ASK;
    return;
  }
  if (pressed & KEY_B) {
    QJL_SndSEPlay(SE_SHOP_CANCEL);
    s->state = ST_BACK_TO_LIST;
    return;
  }
  const s16 q = ShopUI_StepQuantity(s->quantity, s->maxQuantity, GCTX_HIDGetTypedKeys());
  if (q != s->quantity) QJL_SndSEPlay(SE_SHOP_CURSOR);
  s->quantity = q;
}

static void Buy(ShopUIWork *work, ShopScreen *s) {
  QJL_SndSEPlay(SE_SHOP_BUY);
  const u16 item = s->stock[s->chosen].id;
  const u32 total = s->price * (u32)s->quantity;
  RecordBlock *records = (RecordBlock *)work->records;
  if (s->currency == SHOP_CURRENCY_POINTS) {
    BSubwayScoreData_SubBattlePoints((BSubwayScoreData *)work->pointsBlock, total);
    if (records) RecordAdd(records, RECORD_SHOP_POINTS, total);
  } else {
    u32 &money = work->trainerCard->money;
    money = money > total ? money - total : 0;
    if (records) RecordAdd(records, RECORD_SHOP_MONEY, total);
  }
  if (records) RecordAddOne(records, RECORD_SHOP_PURCHASES);
  BagSave_AddItem(work->bag, item, (u16)s->quantity);
  Say(s, MSG_BOUGHT, ST_BONUS);
}

static void Bonus(ShopUIWork *work, ShopScreen *s) {
  if (s->stock[s->chosen].id == BONUS_ITEM_BOUGHT && s->quantity >= (s16)BONUS_QUANTITY &&
      BagSave_AddItem(work->bag, BONUS_ITEM_GIVEN, 1)) {
    if (work->records) RecordAddOne((RecordBlock *)work->records, RECORD_SHOP_BONUS);
    return Say(s, MSG_BONUS, ST_BACK_TO_LIST);
  }
  s->state = ST_BACK_TO_LIST;
}

static void YesNo(ShopScreen *s, u32 pressed) {
  if (pressed & KEY_A) s->state = s->listKind == SHOP_LIST_MOVES ? ST_MOVE_BOUGHT : ST_BUY;
  else if (pressed & KEY_B) s->state = ST_BACK_TO_LIST;
}

BOOL ShopUI_Update(GameSystem *, ShopUIWork *work, u32 shopId, u32) {
  ShopScreen *s = ShopUI_GetScreen(work);
  if (work->state == ST_OPEN) {
    std::memset(s, 0, sizeof *s);
    work->state = 1;
    if (!Open(work, s, shopId)) s->state = ST_CLOSE;
  }
  const u32 pressed = Pressed(s);
  switch (s->state) {
  case ST_BROWSE: Browse(work, s, pressed); break;
  case ST_SHOW_QUANTITY: s->state = ST_QUANTITY; break;
  case ST_QUANTITY: Quantity(s, pressed); break;
  case ST_BACK_TO_LIST: s->state = ST_BROWSE; break;
  case ST_ASK_WITH_COUNT:
  case ST_ASK: s->state = ST_YES_NO; break;
  case ST_YES_NO: YesNo(s, pressed); break;
  case ST_BUY: Buy(work, s); break;
  case ST_MOVE_BOUGHT: Say(s, MSG_LESSON, ST_MARK_MOVE); break;
  case ST_MARK_MOVE:
    work->handOver = 1;
    s->state = ST_CLOSE;
    break;
  case ST_BONUS: Bonus(work, s); break;
  case ST_MESSAGE:
    if (pressed & (KEY_A | KEY_B)) {
      QJL_SndSEPlay(SE_SHOP_MESSAGE);
      s->state = s->nextState;
    }
    break;
  default:
    work->state = 0;
    return TRUE;
  }
  return FALSE;
}

} // namespace QZ_NS
