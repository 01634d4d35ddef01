// The avenue's shop over the field: goods, prices and bought flags, the
// raffle, payment, the pick lists and reordering, and the results a script
// reads afterwards.
#include "m2/resort_shop.h"

#include <cstring>

#include "base/machine_mem.h"
#include "m2/bag_save.h"
#include "m2/confirm_dialog.h"
#include "m2/fade.h"
#include "m2/field_camera.h"
#include "m2/field_msgbg.h"
#include "m2/fieldmap.h"
#include "m2/game_beacon.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/record.h"
#include "m2/script_env.h"
#include "m2/script_work.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/frame_list.h"
#include "m2/trainer_card.h"
#include "m2/vm.h"
#include "m2/wordset.h"

namespace QZ_NS {

namespace {

enum : u32 {
  SE_BUY = 1621,
  MSG_BACK = 12,
  MSG_RECORD_LABEL = 35,
  MSG_PERSON_LABEL = 36,
  MSG_RECORD_DESC = 37,
  MSG_PERSON_DESC = 42,
  MSG_NO_MONEY = 0,
  MSG_BUY_ITEM = 4,
  MSG_BUY_GOODS = 6,
  MSG_HANDED_OVER = 8,
  MSG_NO_ROOM = 10,
  MSG_SERVICE = 15,
  MSG_ITEM_BOUGHT = 17,
  MSG_GOODS_BOUGHT = 21,
  MSG_TICKET = 61,
  MSG_PRIZE = 63,
  MSG_PRIZE_LOST = 65,
  INFO_RANK = 2,
  INFO_GOODS_UNLOCK = 13,
  PARAM_SEX = 2,
  PARAM_APPEARANCE = 3,
  PARAM_NAME = 4,
  PARAM_YEAR = 21,
  PARAM_MONTH = 22,
  PARAM_DAY = 23,
  RECORD_PARAM_SLOT = 0,
  RECORD_PARAM_ROW = 1,
  RECORD_PARAM_KIND = 31,
  RECORD_SPENT = 22,
  RECORD_PURCHASES = 21,
  SHOP_FIELD_FLAGS = 3,
  VIEW_OCCUPANT = 0,
  VIEW_RECORD = 1,
  RAFFLE_STEP_BASE = 5,
  RAFFLE_LAST_ENTRY = RESORT_RAFFLE_PAIRS - 1,
  TEXT_CHARS = 200,
  SHOP_MSG_ARC = 3,
  ITEM_MSG_ARC = 2,
  GOODS_TEXT_FILE = 609,
  ITEM_NAME_FILE = 64,
  ITEM_DESC_FILE = 63,
  SHOP_KIND_NAMES = 280,
  FADE_BOTH = 3,
  GOODS_COL_LOCKED = 0,
  GOODS_COL_TEXT = 1,
  GOODS_COL_NAME = 2,
  GOODS_COL_DESC = 3,
  GOODS_COL_PRICE = 4,
  GOODS_COL_KIND = 5,
  GOODS_COL_ITEM = 6,
  GOODS_COL_QUANTITY = 7,
};

enum : u8 {
  SHOP_LIST = 0,
  SHOP_BACK_TO_LIST = 2,
  SHOP_CONFIRM = 3,
  SHOP_ANSWER = 5,
  SHOP_PURCHASE = 6,
  SHOP_RAFFLE = 7,
  SHOP_MESSAGE = 8,
  SHOP_RESULTS = 9,
  PICK_CONFIRM = 3,
  PICK_CONFIRM_TOO = 4,
  PICK_CLOSING = 6,
  PICK_MESSAGE = 7,
  PICK_RESULTS = 8,
  ORDER_INTRO = 0,
  ORDER_LIST = 1,
  ORDER_BACK = 3,
  ORDER_SWAP = 4,
  ORDER_MESSAGE = 8,
  ORDER_RESULTS = 9,
};

void Store(u16 *var, u32 value) {
  if (var) *var = (u16)value;
}

u32 Info(const ResortShopWork *w, u32 field) {
  return w->info ? DideDovuvi_GetParam(w->info, field, nullptr) : 0;
}

u32 Money(ResortShopWork *w) { return w->status ? getCash(w->status) : 0; }

const u16 *Goods(const ResortShopWork *w, u32 position) {
  return w->shopData ? ResortShopData_GetGoods(w->shopData, w->shopRow, position) : nullptr;
}

BOOL IsBought(const ResortShopWork *w, const ResortShopEntry *e) {
  return w->shop ? DideDovuviShop_GetFlag(w->shop, e->index) : FALSE;
}

// The prize room check and the draw read the same row, so both agree.
u32 RafflePrizeOf(ResortShopWork *w, const ResortShopEntry *e) {
  if (!w->raffles) return 0;
  const u32 row = e->item;
  ResortData *view = w->owner ? ResortPerson_GetData(w->owner) : nullptr;
  const u32 draw = view ? ResortData_Roll(view, e->index + RAFFLE_STEP_BASE, ResortBinary_Get(w->raffles, row, 0)) : 0;
  u32 c = join_ave_raffle_shop(w->raffles, row, draw);
  if (c > RAFFLE_LAST_ENTRY) c = RAFFLE_LAST_ENTRY;  // a total above the weights
  return ResortBinary_Get(w->raffles, row, 2 * c + 3);
}

void SetMessage(ResortShopWork *w, u32 message, u8 after) {
  ResortShop_PrintMessage(w, message);
  w->afterMessage = after;
}

// The screen loop of every frame that does not end the mode.
void FrameEnd(ResortShopWork *w) {
  if (w->printQueue) PrintQueue_Main(w->printQueue);
  if (w->printWindow.window) PrintWindow_Flush(&w->printWindow, w->printQueue);
  if (w->tasks) {
    QJL_TCBExMgrUpdate(w->tasks);
    QJL_TCBExMgrUpdate(w->tasks);
  }
}

QJL_StrBuf *LoadMessage(QJL_MsgData *msg, u32 number) { return msg ? QJL_MsgDataLoadStrbufNew(msg, number) : nullptr; }

void FreeText(QJL_StrBuf *&text) {
  if (text) QJL_StrBufFree(text);
  text = nullptr;
}

void FreeEntryTexts(ResortShopEntry *e) {
  FreeText(e->label);
  FreeText(e->name);
  FreeText(e->description);
}

// The message formatted with the shop's words, or null without a screen.
QJL_StrBuf *Format(ResortShopWork *w, u32 message) {
  QJL_StrBuf *raw = LoadMessage(w->msgData, message);
  if (!raw) return nullptr;
  QJL_StrBuf *out = QJL_StrBufCreate(TEXT_CHARS, (HeapID)w->heapId);
  if (w->words) QJL_WordSetFormatStrbuf(w->words, out, raw);
  else QJL_StrBufCopy(out, raw);
  QJL_StrBufFree(raw);
  return out;
}

void AppendOption(ResortShopWork *w, const QJL_StrBuf *text, s32 value) {
  if (w->options && text) ListMenuCore_AppendStrBufOption(w->options, text, value, (HeapID)w->heapId);
}

void AppendBack(ResortShopWork *w) {
  if (w->options && w->msgData)
    ListMenuCore_AppendMsgOption(w->options, w->msgData, MSG_BACK, (s32)RESORT_SHOP_BACK, (HeapID)w->heapId);
}

void SetName(ResortShopWork *w, u32 slot, ResortData *holder) {
  if (!w->words || !holder) return;
  QJL_StrBuf *name = QJL_StrBufCreate(TEXT_CHARS, (HeapID)w->heapId);
  ResortData_GetParam(holder, PARAM_NAME, name);
  QJL_WordSetSetStrbuf(w->words, slot, name, ResortData_GetParam(holder, PARAM_SEX), TRUE);
  QJL_StrBufFree(name);
}

void SetDate(ResortShopWork *w, ResortData *holder) {
  if (!w->words || !holder) return;
  WordSetNumber(w->words, 4, (s32)ResortData_GetParam(holder, PARAM_YEAR), 2, 2, TRUE);
  WordSetNumber(w->words, 5, (s32)ResortData_GetParam(holder, PARAM_MONTH), 2, 0, TRUE);
  WordSetNumber(w->words, 6, (s32)ResortData_GetParam(holder, PARAM_DAY), 2, 0, TRUE);
}

void RecordTexts(ResortShopWork *w, ResortShopEntry *e, u32 position) {
  FreeEntryTexts(e);
  if (w->words) WordSetNumber(w->words, 1, (s32)(position + 1), 1, 0, TRUE);
  SetName(w, 0, e->holder);
  e->label = Format(w, MSG_RECORD_LABEL);
  if (e->holder && w->msgData) {
    e->name = QJL_StrBufCreate(TEXT_CHARS, (HeapID)w->heapId);
    ResortData_GetParam(e->holder, PARAM_NAME, e->name);
  }
  SetDate(w, e->holder);
  e->description = Format(w, MSG_RECORD_DESC + position);
}

void ResetOptions(ResortShopWork *w) {
  if (!w->options) return;
  ListMenuCore_FreeStrBufs(w->options);
}

void ClearResults(ResortShopWork *w) {
  for (u32 i = 1; i < RESORT_SHOP_RESULTS; i++) Store(w->results[i], 0);
}

void ShowMoveArrow(ResortShopWork *w, BOOL shown) {
  w->moving = shown;
  ResortShop_UpdateMoveArrow(w);
}

}  // namespace

// ---------------------------------------------------------------- modes

// Each getter answers only on its own layout, so at most one is set.
ResortPeople *ResortShop_GetPeople(Field *field) {
  ResortPeople *people = ResortField_GetPeople(field);
  return people ? people : ResortField0_GetPeople(field);
}

ResortNPC *ResortShop_GetNPC(Field *field) {
  ResortNPC *npc = ResortField_GetNPC(field);
  return npc ? npc : ResortField0_GetNPC(field);
}

BOOL ResortShop_SetMode(ResortShopWork *w, u32 mode, u32 subMode) {
  w->mode = (u16)mode;
  auto messages = [w](u16 intro, u16 entry, u16 second) {
    w->introMessage = intro;
    w->entryMessage = entry;
    w->secondMessage = second;
  };
  if (mode == 1) {
    w->update = ResortShop_UpdateRecords;
    w->cursorMoved = ResortShop_ModelCursorCallback;
    w->printRow = nullptr;
    const bool persons = subMode == 2 || subMode == 3;
    w->createList = persons ? ResortShop_CreatePersonList : ResortShop_CreateRecordList;
    w->destroyList = persons ? ResortShop_DestroyPersonList : ResortShop_DestroyRecordList;
    switch (subMode) {
      case 1: messages(0, 50, 51); break;
      case 2: messages(0, 54, 55); break;
      case 3: messages(0, 56, 57); break;
      default: messages(0, 52, 53); break;
    }
    return TRUE;
  }
  if (mode == 2) {
    if (subMode > 1) return FALSE;
    w->update = ResortShop_UpdateOrder;
    w->cursorMoved = ResortShop_OrderCursorCallback;
    w->printRow = nullptr;
    if (subMode == 0) {
      w->createList = ResortShop_CreateRecordList;
      w->destroyList = ResortShop_DestroyRecordList;
      w->swap = ResortShop_SwapRecordEntries;
      w->apply = ResortShop_ApplyRecordOrder;
      messages(67, 59, 68);
    } else {
      w->createList = ResortShop_CreatePersonList;
      w->destroyList = ResortShop_DestroyPersonList;
      w->swap = ResortShop_SwapPersonEntries;
      w->apply = ResortShop_ApplyPersonOrder;
      messages(58, 59, 60);
    }
    return TRUE;
  }
  w->update = ResortShop_UpdateShop;
  w->createList = ResortShop_CreateItemList;
  w->destroyList = ResortShop_DestroyItemList;
  w->cursorMoved = ResortShop_ItemCursorCallback;
  w->printRow = ResortShop_PrintPrice;
  return TRUE;
}

// ---------------------------------------------------------------- run and fades

int ResortShop_Run(VM *, FieldScriptEnv *env) {
  ScriptWork *sw = FieldScriptEnv_GetScriptWork(env);
  auto *shop = (ResortShop *)ScriptWork_GetUserHeap(sw);
  if (!shop) return 1;
  ResortShopWork *w = &shop->work;
  Field *field = w->gameSystem ? GSYS_GetField(w->gameSystem) : nullptr;
  switch (shop->runStep) {
    case RESORT_SHOP_FADE_IN:
      if (w->fadeIn(shop, field, &w->fadeCounter)) {
        w->step = 0;
        shop->runStep = RESORT_SHOP_RUNNING;
      }
      break;
    case RESORT_SHOP_RUNNING:
      if (w->update(w->gameSystem, w, shop->mode, shop->subMode)) shop->runStep = RESORT_SHOP_FADE_OUT;
      break;
    case RESORT_SHOP_FADE_OUT:
      if (w->fadeOut(shop, field, &w->fadeCounter)) {
        setAlphaBlend_wrapper(1);
        shop->runStep = RESORT_SHOP_END;
      }
      break;
    default:
      QJL_HeapFree(shop);
      *ScriptWork_GetUserHeapPtr(sw) = nullptr;
      return 1;
  }
  return 0;
}

BOOL ResortShop_FadeIn(ResortShop *shop, Field *field, u32 *counter) {
  ResortShopWork *w = &shop->work;
  switch (*counter) {
    case 0: QJL_FadeSet(FADE_BOTH, 0, 16, 1); break;
    case 1:
      if (QJL_FadeIsRunning()) return FALSE;
      break;
    case 2:
      ResortShop_SetCamera(shop, field, w->cameraKind);
      ResortSys_HideOverlappingActors(w->people, w->npc, field, w->owner, 0);
      break;
    case 3: ResortShop_Create(shop); break;
    case 4:
      if (w->printQueue && !PrintQueue_IsEmpty(w->printQueue)) return FALSE;
      if (!w->listShown) ResortShop_ShowList(w);
      w->listShown = 1;
      break;
    case 5: QJL_FadeSet(FADE_BOTH, 16, 0, 1); break;
    default:
      if (QJL_FadeIsRunning()) return FALSE;
      *counter = 0;
      return TRUE;
  }
  (*counter)++;
  return FALSE;
}

BOOL ResortShop_FadeOut(ResortShop *shop, Field *field, u32 *counter) {
  ResortShopWork *w = &shop->work;
  switch (*counter) {
    case 0: QJL_FadeSet(FADE_BOTH, 0, 16, 1); break;
    case 1:
      if (QJL_FadeIsRunning()) return FALSE;
      break;
    case 2: {
      if (w->people) ResortPeople_ApplyVisibility(w->people);
      if (w->npc) ResortNPC_SetVisible(w->npc, TRUE);
      ResortShop_Destroy(shop);
      if (FieldCamera *camera = field ? Field_GetCameraSystem(field) : nullptr) {
        FieldCamera_LoadDefaults(camera);
        FieldCamera_ResetBind(camera);
        FieldCamera_SetUseBoundaryEnable(camera, shop->cameraBoundary);
      }
      QJL_FadeSet(FADE_BOTH, 16, 0, 1);
      break;
    }
    default:
      if (QJL_FadeIsRunning()) return FALSE;
      *counter = 0;
      return TRUE;
  }
  (*counter)++;
  return FALSE;
}

// ---------------------------------------------------------------- prices and goods

u32 ResortShop_GetDiscountedPrice(ResortShopWork *w, u32 p) {
  u32 rank = Info(w, INFO_RANK);
  if (rank > 40) rank = 40;
  const u32 d = rank >= 1 && rank <= 39 ? rank - 1 : 40;
  u32 c = p * d / 100;
  if (w->sys && ResortSys_GetInfoFlag1b(w->sys)) c = (c * 0x1C00) >> 12;
  p -= c;
  const u32 m = p % 10;
  if (m >= 5) p = p - m + 10;
  else p -= m;
  return p;
}

void ResortShop_MakeItemEntries(ResortShopWork *w) {
  const u32 count = w->shopData ? ResortShopData_GetGoodsCount(w->shopData, w->shopRow) : 0;
  QJL_MsgData *goodsText = nullptr, *itemNames = nullptr, *itemDescs = nullptr;
  if (w->msgData) {
    goodsText = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, SHOP_MSG_ARC, GOODS_TEXT_FILE, (HeapID)w->heapId);
    itemNames = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, ITEM_MSG_ARC, ITEM_NAME_FILE, (HeapID)w->heapId);
    itemDescs = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, ITEM_MSG_ARC, ITEM_DESC_FILE, (HeapID)w->heapId);
  }
  u16 n = 0;
  for (u32 j = 0; j < count && n < RESORT_SHOP_ENTRIES - 1; j++) {
    const u16 *g = Goods(w, j);
    if (ResortShopData_GetGoodsParam(g, GOODS_COL_LOCKED) && !w->goodsUnlocked) continue;
    ResortShopEntry *e = &w->entries[n];
    FreeEntryTexts(e);
    e->index = (u16)j;
    e->kind = (u16)ResortShopData_GetGoodsParam(g, GOODS_COL_KIND);
    e->price = ResortShop_GetDiscountedPrice(w, ResortShopData_GetGoodsParam(g, GOODS_COL_PRICE) * 10);
    e->item = (u16)ResortShopData_GetGoodsParam(g, GOODS_COL_ITEM);
    e->quantity = (u16)ResortShopData_GetGoodsParam(g, GOODS_COL_QUANTITY);
    e->holder = nullptr;
    if (ResortShopData_GetGoodsParam(g, GOODS_COL_TEXT)) {
      e->name = LoadMessage(goodsText, ResortShopData_GetGoodsParam(g, GOODS_COL_NAME));
      e->description = LoadMessage(goodsText, ResortShopData_GetGoodsParam(g, GOODS_COL_DESC));
    } else {
      e->name = LoadMessage(itemNames, e->item);
      e->description = LoadMessage(itemDescs, e->item);
    }
    if (e->name) e->label = QJL_StrBufClone(e->name, (HeapID)w->heapId);
    AppendOption(w, e->label, n);
    n++;
  }
  w->entryCount = n;
  AppendBack(w);
  if (goodsText) QJL_MsgDataFree(goodsText);
  if (itemNames) QJL_MsgDataFree(itemNames);
  if (itemDescs) QJL_MsgDataFree(itemDescs);
}

u32 ResortShop_GetRafflePrize(ResortShopWork *w, const ResortShopEntry *e) { return RafflePrizeOf(w, e); }

void ResortShop_PrintEntryMessage(ResortShopWork *w, u32 message, const ResortShopEntry *e) {
  if (w->words) {
    if (e->kind == 0 && w->mode == 0) loadItemNameToStrbuf(w->words, 0, e->item);
    else if (e->name) QJL_WordSetSetStrbuf(w->words, 0, e->name, 2, TRUE);
    WordSetNumber(w->words, 1, e->quantity, 2, 0, TRUE);
    WordSetNumber(w->words, 2, (s32)e->price, 7, 0, TRUE);
  }
  ResortShop_PrintMessage(w, message);
}

void ResortShop_Pay(ResortShopWork *w, u32 price) {
  if (w->status) subCashFromTotal(w->status, price);
  if (w->records) {
    RecordAdd((RecordBlock *)w->records, RECORD_SPENT, price);
    RecordAddOne((RecordBlock *)w->records, RECORD_PURCHASES);
  }
}

void ResortShop_TryBuy(ResortShopWork *w) {
  const ResortShopEntry *e = w->selected;
  const u32 g = w->sex;
  if (IsBought(w, e)) {
    SetMessage(w, g + (e->kind == 0 ? MSG_ITEM_BOUGHT : MSG_GOODS_BOUGHT), SHOP_BACK_TO_LIST);
  } else if (e->kind == 0 && !BagSave_CheckAvailItemSpace(w->bag, e->item, e->quantity)) {
    SetMessage(w, g + MSG_NO_ROOM, SHOP_BACK_TO_LIST);
  } else if (e->kind == RESORT_SHOP_RAFFLE_KIND && !BagSave_CheckAvailItemSpace(w->bag, (u16)RafflePrizeOf(w, e), 1)) {
    // A prize with no room is refused before the ticket is paid.
    SetMessage(w, g + MSG_NO_ROOM, SHOP_BACK_TO_LIST);
  } else if (Money(w) < e->price) {
    SetMessage(w, g + MSG_NO_MONEY, SHOP_BACK_TO_LIST);
  } else {
    ResortShop_PrintEntryMessage(w, g + (e->kind == 0 ? MSG_BUY_ITEM : MSG_BUY_GOODS), e);
    w->afterMessage = SHOP_CONFIRM;
  }
  w->step = SHOP_MESSAGE;
}

// ---------------------------------------------------------------- buying

s32 ResortShop_UpdateItemList(ResortShopWork *w) { return w->menuList ? BmpMenuList_Update(w->menuList) : LISTMENU_NONE; }
s32 ResortShop_UpdateRecordList(ResortShopWork *w) { return ResortShop_UpdateItemList(w); }
s32 ResortShop_UpdateOrderList(ResortShopWork *w) { return ResortShop_UpdateItemList(w); }

static ResortShopEntry *PickedEntry(ResortShopWork *w, s32 value) {
  return value >= 0 && value < w->entryCount ? &w->entries[value] : nullptr;
}

BOOL ResortShop_UpdateShop(GameSystem *, ResortShopWork *w, u32, u32) {
  const u32 g = w->sex;
  switch (w->step) {
    case SHOP_LIST: {
      const s32 v = ResortShop_UpdateItemList(w);
      if (v == LISTMENU_NONE) break;
      if (ResortShopEntry *e = PickedEntry(w, v)) {
        w->selected = e;
        ResortShop_TryBuy(w);
      } else {
        w->selected = nullptr;
        w->step = SHOP_RESULTS;
      }
      break;
    }
    case SHOP_BACK_TO_LIST:
      ResortShop_BackToList(w);
      w->step = SHOP_LIST;
      break;
    case SHOP_CONFIRM:
      ResortShop_OpenConfirm(w);
      if (w->selected->kind == 0) ResortShop_PrintBagCount(w, w->selected->item);
      w->step = SHOP_ANSWER;
      break;
    case SHOP_ANSWER: {
      const s32 answer = ResortShop_UpdateConfirm(w);
      if (answer == 0) {
        ResortShop_ConfirmAccepted(w);
        w->step = SHOP_PURCHASE;
      } else if (answer != -1) {
        w->step = SHOP_BACK_TO_LIST;
      }
      break;
    }
    case SHOP_PURCHASE: {
      ResortShopEntry *e = w->selected;
      if (e->kind == 0) {
        QJL_SndSEPlay(SE_BUY);
        ResortShop_PrintItemMessage(w, g + MSG_HANDED_OVER, e->item, e->quantity);
        ResortShop_Pay(w, e->price);
        ResortShop_PrintMoney(w);
        BagSave_AddItem(w->bag, e->item, e->quantity);
        if (w->shop) DideDovuviShop_SetFlag(w->shop, e->index, TRUE);
        w->afterMessage = SHOP_BACK_TO_LIST;
      } else if (e->kind == RESORT_SHOP_RAFFLE_KIND) {
        QJL_SndSEPlay(SE_BUY);
        ResortShop_PrintEntryMessage(w, g + MSG_TICKET, e);
        ResortShop_Pay(w, e->price);
        ResortShop_PrintMoney(w);
        if (w->shop) DideDovuviShop_SetFlag(w->shop, e->index, TRUE);
        w->afterMessage = SHOP_RAFFLE;
      } else {
        SetMessage(w, g + MSG_SERVICE, SHOP_RESULTS);
      }
      w->step = SHOP_MESSAGE;
      break;
    }
    case SHOP_RAFFLE: {
      ResortShopEntry *e = w->selected;
      const u16 prize = (u16)RafflePrizeOf(w, e);
      if (w->words && e->name) QJL_WordSetSetStrbuf(w->words, 2, e->name, 2, TRUE);
      if (BagSave_CheckAvailItemSpace(w->bag, prize, 1)) {
        ResortShop_PrintItemMessage(w, g + MSG_PRIZE, prize, 1);
        BagSave_AddItem(w->bag, prize, 1);
      } else {
        ResortShop_PrintItemMessage(w, g + MSG_PRIZE_LOST, prize, 1);
      }
      w->afterMessage = SHOP_BACK_TO_LIST;
      w->step = SHOP_MESSAGE;
      break;
    }
    case SHOP_MESSAGE: w->step = (u8)ResortShop_UpdateMessage(w); break;
    case SHOP_RESULTS:
      if (const ResortShopEntry *e = w->selected) {
        Store(w->results[0], e->kind);
        Store(w->results[1], e->item);
        Store(w->results[2], e->quantity);
        Store(w->results[3], e->index);
        Store(w->results[4], e->price / 10);
      } else {
        Store(w->results[0], RESORT_SHOP_NO_KIND);
        ClearResults(w);
      }
      return TRUE;
    default: break;
  }
  FrameEnd(w);
  return FALSE;
}

// ---------------------------------------------------------------- lists

void ResortShop_MakeRecordEntries(ResortShopWork *w) {
  for (u16 i = 0; i < RESORT_SHOP_ORDER; i++) w->initialOrder[i] = w->order[i] = i < DIDE_RECORDS ? i : 0;
  u16 j = 0;
  for (u32 i = 0; i < DIDE_RECORDS && w->occupants; i++) {
    DideDovuviRecord *r = DideDovuviOccupants_GetRecord(w->occupants, i);
    if (!r || DideDovuviRecord_IsEmpty(r)) continue;
    ResortShopEntry *e = &w->entries[j];
    e->index = (u16)i;
    e->kind = 0;
    e->price = 0;
    e->quantity = 0;
    e->holder = w->datas ? ResortDatas_Get(w->datas, VIEW_RECORD, i) : nullptr;
    e->item = e->holder ? (u16)ResortData_GetParam(e->holder, PARAM_APPEARANCE) : 0;
    RecordTexts(w, e, j);
    AppendOption(w, e->label, j);
    j++;
  }
  w->entryCount = (u16)DideDovuviOccupants_CountRecords(w->occupants);
  if (w->entryCount > j) w->entryCount = j;
  AppendBack(w);
}

void ResortShop_MakePersonEntry(ResortShopWork *w, ResortShopEntry *e, u32 position) {
  FreeEntryTexts(e);
  DideDovuviPerson *p = e->holder ? ResortData_GetPerson(e->holder) : nullptr;
  const u32 shopId = p ? DideDovuviShop_GetField(DideDovuviPerson_GetShop(p), 0) : 0;
  const u16 *row = p && w->shopData ? ResortShopData_GetShop(w->shopData, shopId) : nullptr;
  const u32 kind = ResortShopData_GetShopParam(row, 0);
  if (!w->msgData || !e->holder) return;
  e->name = ResortSys_FormatShopText(w->shopData, e->holder, shopId, (HeapID)w->heapId);
  if (w->words) {
    WordSetNumber(w->words, 1, (s32)(position + 1), 1, 0, TRUE);
    if (e->name) QJL_WordSetSetStrbuf(w->words, 0, e->name, ResortData_GetParam(e->holder, PARAM_SEX), TRUE);
  }
  e->label = Format(w, MSG_PERSON_LABEL);
  if (w->words) {
    QJL_MsgData *names = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, SHOP_MSG_ARC, GOODS_TEXT_FILE, (HeapID)w->heapId);
    if (QJL_StrBuf *kindName = LoadMessage(names, SHOP_KIND_NAMES + kind)) {
      QJL_WordSetSetStrbuf(w->words, 1, kindName, 0, TRUE);
      QJL_StrBufFree(kindName);
    }
    if (names) QJL_MsgDataFree(names);
    WordSetNumber(w->words, 2, (s32)(p ? DideDovuviShop_GetField(DideDovuviPerson_GetShop(p), 1) + 1 : 1), 2, 0, TRUE);
    SetDate(w, e->holder);
  }
  e->description = Format(w, MSG_PERSON_DESC + kind);
}

void ResortShop_MakePersonEntries(ResortShopWork *w) {
  u16 i = 0;
  for (u32 n = 0; n < RESORT_SHOP_ORDER; n++) w->initialOrder[n] = w->order[n] = 0;
  for (s32 n = DIDE_PERSONS - 1; n >= 0 && w->occupants; n--) {
    DideDovuviPerson *p = DideDovuviOccupants_GetPerson(w->occupants, (u32)n);
    if (!p || DideDovuviPerson_IsEmpty(p)) continue;
    w->initialOrder[i] = w->order[i] = (u16)n;
    ResortShopEntry *e = &w->entries[i];
    e->index = (u16)n;
    e->kind = 0;
    e->price = 0;
    e->quantity = 0;
    e->holder = w->datas ? ResortDatas_Get(w->datas, VIEW_OCCUPANT, (u32)n) : nullptr;
    e->item = e->holder ? (u16)ResortData_GetParam(e->holder, PARAM_APPEARANCE) : 0;
    ResortShop_MakePersonEntry(w, e, i);
    AppendOption(w, e->label, i);
    i++;
  }
  w->entryCount = i;
  AppendBack(w);
}

void ResortShop_CreateItemList(GameSystem *, ResortShopWork *w, u32, u32) {
  ResortShop_MakeItemEntries(w);
  ResortShop_CreateList(w, w->cursorMoved, w->printRow);
}
void ResortShop_CreateRecordList(GameSystem *, ResortShopWork *w, u32, u32) {
  ResortShop_MakeRecordEntries(w);
  ResortShop_CreateList(w, w->cursorMoved, w->printRow);
}
void ResortShop_CreatePersonList(GameSystem *, ResortShopWork *w, u32, u32) {
  ResortShop_MakePersonEntries(w);
  ResortShop_CreateList(w, w->cursorMoved, w->printRow);
}
void ResortShop_DestroyItemList(GameSystem *, ResortShopWork *, u32, u32) {}
void ResortShop_DestroyRecordList(GameSystem *, ResortShopWork *, u32, u32) {}
void ResortShop_DestroyPersonList(GameSystem *, ResortShopWork *, u32, u32) {}

// ---------------------------------------------------------------- picking

BOOL ResortShop_UpdateRecords(GameSystem *, ResortShopWork *w, u32, u32) {
  switch (w->step) {
    case SHOP_LIST: {
      const s32 v = ResortShop_UpdateRecordList(w);
      if (v == LISTMENU_NONE) break;
      if (ResortShopEntry *e = PickedEntry(w, v)) {
        w->selected = e;
        ResortShop_PrintEntryMessage(w, w->entryMessage, e);
        w->afterMessage = PICK_CONFIRM;
        w->step = PICK_MESSAGE;
      } else {
        w->selected = nullptr;
        w->step = PICK_RESULTS;
      }
      break;
    }
    case PICK_CONFIRM:
    case PICK_CONFIRM_TOO:
      ResortShop_OpenConfirm(w);
      w->step = SHOP_ANSWER;
      break;
    case SHOP_ANSWER: {
      const s32 answer = ResortShop_UpdateConfirm(w);
      if (answer == 0) {
        ResortShop_ConfirmAccepted(w);
        w->step = PICK_CLOSING;
      } else if (answer != -1) {
        w->step = SHOP_BACK_TO_LIST;
      }
      break;
    }
    case SHOP_BACK_TO_LIST:
      ResortShop_BackToList(w);
      w->step = SHOP_LIST;
      break;
    case PICK_CLOSING:
      SetName(w, 2, w->selected->holder);
      SetMessage(w, w->secondMessage, PICK_RESULTS);
      w->step = PICK_MESSAGE;
      break;
    case PICK_MESSAGE: w->step = (u8)ResortShop_UpdateMessage(w); break;
    case PICK_RESULTS:
      Store(w->results[0], w->selected ? (u32)w->selected->kind : (u32)RESORT_SHOP_NO_KIND);
      Store(w->results[1], 0);
      Store(w->results[2], 0);
      Store(w->results[3], w->selected ? w->selected->index : 0);
      Store(w->results[4], w->selected ? w->selected->price : 0);
      return TRUE;
    default: break;
  }
  FrameEnd(w);
  return FALSE;
}

// ---------------------------------------------------------------- reordering

BOOL ResortShop_UpdateOrder(GameSystem *, ResortShopWork *w, u32, u32) {
  switch (w->step) {
    case ORDER_INTRO:
      ResortShop_PrintMessageNoWait(w, w->introMessage);
      w->afterMessage = ORDER_BACK;
      w->step = ORDER_MESSAGE;
      break;
    case ORDER_LIST: {
      const s32 v = ResortShop_UpdateOrderList(w);
      if (v == LISTMENU_NONE) break;
      ResortShopEntry *e = PickedEntry(w, v);
      if (!e) {
        if (w->moving) {
          ShowMoveArrow(w, FALSE);
        } else {
          w->selected = nullptr;
          w->step = ORDER_RESULTS;
        }
      } else if (!w->moving) {
        w->firstPos = (u8)v;
        w->selected = e;
        if (w->menuList) BmpMenuList_GetPos(w->menuList, &w->firstScroll, &w->firstCursorRow);
        ShowMoveArrow(w, TRUE);
      } else {
        w->secondPos = (u8)v;
        if (w->secondPos != w->firstPos) {
          w->orderChanged = 1;
          w->step = ORDER_SWAP;
        }
      }
      break;
    }
    case ORDER_SWAP:
      w->swap(w);
      ShowMoveArrow(w, FALSE);
      ResortShop_FreeList(w);
      ResortShop_CreateList(w, w->cursorMoved, w->printRow);
      SetMessage(w, w->secondMessage, ORDER_BACK);
      w->step = ORDER_MESSAGE;
      break;
    case ORDER_BACK:
      ResortShop_BackToList(w);
      w->step = ORDER_LIST;
      break;
    case ORDER_MESSAGE: w->step = (u8)ResortShop_UpdateMessage(w); break;
    case ORDER_RESULTS:
      w->apply(w);
      Store(w->results[0], memcmp(w->initialOrder, w->order, sizeof w->order) != 0 ? 1 : 0);
      return TRUE;
    default: break;
  }
  FrameEnd(w);
  return FALSE;
}

static void SwapEntries(ResortShopWork *w) {
  if (w->firstPos >= w->entryCount || w->secondPos >= w->entryCount) return;
  ResortShopEntry t = w->entries[w->firstPos];
  w->entries[w->firstPos] = w->entries[w->secondPos];
  w->entries[w->secondPos] = t;
  ResetOptions(w);
}

void ResortShop_SwapRecordEntries(ResortShopWork *w) {
  SwapEntries(w);
  for (u32 p = 0; p < w->entryCount; p++) {
    RecordTexts(w, &w->entries[p], p);
    AppendOption(w, w->entries[p].label, (s32)p);
  }
  AppendBack(w);
}

void ResortShop_SwapPersonEntries(ResortShopWork *w) {
  SwapEntries(w);
  for (u32 p = 0; p < w->entryCount; p++) {
    ResortShop_MakePersonEntry(w, &w->entries[p], p);
    AppendOption(w, w->entries[p].label, (s32)p);
  }
  AppendBack(w);
}

void ResortShop_ApplyRecordOrder(ResortShopWork *w) {
  if (!w->orderChanged || !w->occupants) return;
  const u32 n = w->entryCount;
  for (u32 pass = 0; pass < n; pass++) {
    for (u32 j = 0; j < n; j++) {
      const u32 q = w->entries[j].index;
      if (j == q || q >= n) continue;
      const u32 k = w->entries[q].index;
      if (k >= DIDE_RECORDS) continue;
      DideDovuviRecord *a = DideDovuviOccupants_GetRecord(w->occupants, q);
      DideDovuviRecord *b = DideDovuviOccupants_GetRecord(w->occupants, k);
      const u32 keep[] = {RECORD_PARAM_SLOT, RECORD_PARAM_ROW, RECORD_PARAM_KIND};
      u32 ka[3], kb[3];
      for (u32 i = 0; i < 3; i++) {
        ka[i] = DideDovuviRecord_GetParam(a, keep[i], nullptr);
        kb[i] = DideDovuviRecord_GetParam(b, keep[i], nullptr);
      }
      DideDovuviRecord t = *a;
      *a = *b;
      *b = t;
      for (u32 i = 0; i < 3; i++) {
        DideDovuviRecord_SetParam(a, keep[i], ka[i]);
        DideDovuviRecord_SetParam(b, keep[i], kb[i]);
      }
      const u16 o = w->order[j];
      w->order[j] = w->order[q];
      w->order[q] = o;
      w->entries[q].index = (u16)q;
      w->entries[j].index = (u16)k;
    }
  }
}

void ResortShop_ApplyPersonOrder(ResortShopWork *w) {
  if (!w->orderChanged || !w->occupants) return;
  const u32 n = w->entryCount;
  for (u32 pass = 0; pass < n; pass++) {
    for (u32 j = 0; j < n; j++) {
      if (w->entries[j].index >= n) continue;  // gaps are not reordered
      const u32 b = n - w->entries[j].index - 1;
      if (j == b) continue;
      const u32 ia = w->entries[j].index, ib = w->entries[b].index;
      if (ia >= DIDE_PERSONS || ib >= DIDE_PERSONS) continue;
      DideDovuviPerson *pa = DideDovuviOccupants_GetPerson(w->occupants, ia);
      DideDovuviPerson *pb = DideDovuviOccupants_GetPerson(w->occupants, ib);
      uintptr_t ka[2], kb[2];
      for (u32 i = 0; i < 2; i++) {
        ka[i] = joinAveTextHandler(pa, i, nullptr);
        kb[i] = joinAveTextHandler(pb, i, nullptr);
      }
      DideDovuviPerson t = *pa;
      *pa = *pb;
      *pb = t;
      for (u32 i = 0; i < 2; i++) {
        DideDovuviPerson_SetParam(pa, i, ka[i]);
        DideDovuviPerson_SetParam(pb, i, kb[i]);
      }
      const u16 o = w->order[j];
      w->order[j] = w->order[b];
      w->order[b] = o;
      w->entries[j].index = (u16)ib;
      w->entries[b].index = (u16)ia;
    }
  }
}

}  // namespace QZ_NS
