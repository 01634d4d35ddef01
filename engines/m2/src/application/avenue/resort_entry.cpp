// The avenue's own people: entries filled from the special texts table (the
// made-up and special visitors), record holders, and the conversions that
// copy one save record into another. A key or row the table lacks reads its
// "none" row (all zeros); nothing is written without a free slot and an
// empty record to receive it.
#include "m2/resort_sys.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/dide_dovuvi.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/resort.h"
#include "m2/rtc_cache.h"
#include "m2/strbuf.h"

namespace QZ_NS {

namespace {

enum : u32 {
  MSG_ARC_SCRIPT = 3,
  MSG_DAT_AVENUE = 609,
  TEXT_COL_KEY = 0,
  TEXT_COL_NAME = 1,
  TEXT_COL_APPEARANCE = 2,
  TEXT_COL_SEX = 3,
  TEXT_COL_TRAINER_ID = 4,
  TEXT_COL_SHOP = 5,
  TEXT_COL_TYPE = 6,
  TEXT_COL_GREETING = 7,
  TEXT_COL_TEXT1 = 8,
  TEXT_COL_TEXT2 = 9,
  PARAM_SEX = 2,
  PARAM_APPEARANCE = 3,
  PARAM_NAME = 4,
  PARAM_GREETING = 5,
  PARAM_TYPE = 6,
  PARAM_SEED = 7,
  PARAM_TRAINER_ID = 14,
  PARAM_VERSION = 15,
  PARAM_REGION = 16,
  PARAM_SHORT_STAY = 18,
  PARAM_SHOP = 19,
  PARAM_YEAR = 21,
  PARAM_MONTH = 22,
  PARAM_DAY = 23,
  PARAM_KIND = 31,
  PARAM_TEXT1 = 88,
  PARAM_TEXT2 = 89,
  PARAM_RAW_TEXT1 = 90,
  PARAM_RAW_TEXT2 = 91,
  ENTRY_REGION = 2,
  ENTRY_KIND_LOCAL = 4,
  NO_KEY = 255,
  TARGET_ENTRY = 1,
  TARGET_RECORD = 3,
  RECORD_ROW = 2,
  SERIAL_STEP = 22,
  TEXT_CHARS = 9,  // eight and the terminator
  NAME_CHARS = 8,
  MAKE_PERSON_FROM_PERSON = 1,
  MAKE_PERSON_FROM_ENTRY = 2,
  MAKE_RECORD_FROM_PERSON = 3,
  MAKE_RECORD_FROM_ENTRY = 4,
};

struct KeyValue {
  u16 key;
  u16 value;
};

}  // namespace

QZ_MACHDATA static KeyValue sShopKindTexts[2];
QZ_ASSET(QZ_GAME_CODE, "resort_entry_sShopKindTexts", sShopKindTexts, "u16*2")
QZ_MACHDATA static KeyValue sEntryTypes[3];
QZ_ASSET(QZ_GAME_CODE, "resort_entry_sEntryTypes", sEntryTypes, "u16*2")
QZ_MACHDATA static KeyValue sRecordTypes[4];
QZ_ASSET(QZ_GAME_CODE, "resort_entry_sRecordTypes", sRecordTypes, "u16*2")
QZ_MACHDATA static s32 sMakeKinds[4][4];
QZ_ASSET(QZ_GAME_CODE, "resort_sys_sMakeKinds", sMakeKinds, "s32")

template <size_t N>
static u32 FirstValue(const KeyValue (&table)[N], u32 key) {
  for (const KeyValue &e : table)
    if (e.key == key) return e.value;
  return NO_KEY;
}

template <size_t N>
static u32 LastValue(const KeyValue (&table)[N], u32 key) {
  u32 v = NO_KEY;
  for (const KeyValue &e : table)
    if (e.key == key) v = e.value;
  return v;
}

// The first row keyed so, or the row count (the table's "none" row).
static u32 RowOfKey(ResortBinary *texts, u32 key) {
  const u32 rows = ResortBinary_GetRowCount(texts);
  for (u32 r = 0; r < rows; r++)
    if (ResortBinary_Get(texts, r, TEXT_COL_KEY) == key) return r;
  return rows;
}

static void ResortEntry_Fill(DideDovuviEntry *entry, u32 kind, ResortBinary *texts, u32 row, HeapID heap) {
  DideDovuviEntry_Clear(entry);
  // The texts come from the end of the heap and go at once.
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC_SCRIPT, MSG_DAT_AVENUE, (HeapID)(heap | HEAPID_TAIL));
  const struct {
    u32 column, param, chars;
  } lines[] = {{TEXT_COL_NAME, PARAM_NAME, NAME_CHARS},
               {TEXT_COL_GREETING, PARAM_GREETING, TEXT_CHARS},
               {TEXT_COL_TEXT1, PARAM_TEXT1, TEXT_CHARS},
               {TEXT_COL_TEXT2, PARAM_TEXT2, TEXT_CHARS}};
  for (const auto &l : lines) {
    u16 chars[TEXT_CHARS];
    for (u16 &c : chars) c = QJL_StrBufGetTerminator();
    if (msg) QJL_MsgDataLoadRawStr(msg, ResortBinary_Get(texts, row, l.column), chars, l.chars);
    DideDovuviEntry_SetParam(entry, l.param, (uintptr_t)chars);
  }
  if (msg) QJL_MsgDataFree(msg);
  DideDovuviEntry_SetParam(entry, PARAM_SEX, ResortBinary_Get(texts, row, TEXT_COL_SEX));
  DideDovuviEntry_SetParam(entry, PARAM_APPEARANCE, ResortBinary_Get(texts, row, TEXT_COL_APPEARANCE));
  DideDovuviEntry_SetParam(entry, PARAM_TRAINER_ID, ResortBinary_Get(texts, row, TEXT_COL_TRAINER_ID));
  DideDovuviEntry_SetParam(entry, PARAM_SHOP, ResortBinary_Get(texts, row, TEXT_COL_SHOP));
  DideDovuviEntry_SetParam(entry, PARAM_TYPE, ResortBinary_Get(texts, row, TEXT_COL_TYPE));
  DideDovuviEntry_SetParam(entry, PARAM_KIND, kind);
  RTC_Date date;
  RTC_GetCachedDate(&date);
  DideDovuviEntry_SetParam(entry, PARAM_YEAR, date.year);
  DideDovuviEntry_SetParam(entry, PARAM_MONTH, date.month);
  DideDovuviEntry_SetParam(entry, PARAM_DAY, date.day);
  DideDovuviEntry_SetParam(entry, PARAM_SEED, QJL_RandomLC(0));
  DideDovuviEntry_SetParam(entry, PARAM_VERSION, (u32)QZ_EDITION);
  DideDovuviEntry_SetParam(entry, PARAM_REGION, ENTRY_REGION);
}

static void ResortEntry_Setup(ResortSys *sys, GameData *, DideDovuviEntry *entry, u32 kind, u32 row, HeapID heap) {
  ResortEntry_Fill(entry, kind, ResortSys_GetTexts(sys), row, heap);
  if (kind != ENTRY_KIND_LOCAL) return;
  // A local visitor speaks with the player's own greeting and texts.
  DideDovuviPerson *own = DideDovuviOccupants_GetPlayerPerson(ResortSys_GetOccupants(sys));
  DideDovuviEntry_SetParam(entry, PARAM_GREETING, (uintptr_t)own->profile.greeting);
  DideDovuviEntry_SetParam(entry, PARAM_TEXT1, joinAveTextHandler(own, PARAM_RAW_TEXT1, nullptr));
  DideDovuviEntry_SetParam(entry, PARAM_TEXT2, joinAveTextHandler(own, PARAM_RAW_TEXT2, nullptr));
}

void ResortSys_MakeShopEntry(ResortSys *sys, GameData *gd, DideDovuviEntry *entry, u32 kind, u32 serial, HeapID heap) {
  ResortBinary *texts = ResortSys_GetTexts(sys);
  const u32 group = FirstValue(sShopKindTexts, kind);
  const u32 rows = ResortBinary_GetRowCount(texts);
  u32 n = 0;
  for (u32 r = 0; r < rows; r++) n += ResortBinary_Get(texts, r, TEXT_COL_KEY) == group;
  u32 d = DideDovuviInfo_Random(ResortSys_GetInfo(sys), serial + SERIAL_STEP, n);
  u32 row = NO_KEY;
  for (u32 r = 0; r < rows && row == NO_KEY; r++)
    if (ResortBinary_Get(texts, r, TEXT_COL_KEY) == group && d-- == 0) row = r;
  ResortEntry_Setup(sys, gd, entry, kind, row, heap);
}

static void ResortEntry_SetupFromType(ResortSys *sys, DideDovuviEntry *entry, u32 kind, u32 key, HeapID heap) {
  ResortBinary *texts = ResortSys_GetTexts(sys);
  ResortEntry_Fill(entry, kind, texts, RowOfKey(texts, key), heap);
}

static void ResortRecord_Setup(ResortSys *sys, DideDovuviRecord *record, u32 place, u32 key, u32 slot, HeapID heap) {
  DideDovuviEntry *entry = DideDovuviEntry_Create((HeapID)(heap | HEAPID_TAIL));
  ResortEntry_SetupFromType(sys, entry, 0, key, heap);
  DideDovuviRecord_InitFromEntry(record, entry, slot, RECORD_ROW, place);
  DideDovuviEntry_Free(entry);
}

BOOL ResortSys_AddEntryOrRecord(ResortSys *sys, PlayerInfo *info, u32 target, u32 key, HeapID heap) {
  const HeapID tail = (HeapID)(heap | HEAPID_TAIL);
  if (target == TARGET_ENTRY) {
    DideDovuviEntry *entry = DideDovuviEntry_Create(tail);
    ResortEntry_SetupFromType(sys, entry, LastValue(sEntryTypes, key), key, heap);
    if (key == 0) {
      DideDovuviPerson *own = DideDovuviOccupants_GetPlayerPerson(ResortSys_GetOccupants(sys));
      DideDovuviEntry_SetParam(entry, PARAM_SHOP, DideDovuviPerson_GetShopId(own, info));
    }
    DideDovuviEntryList_Add(ResortSys_GetEntries(sys), entry);
    DideDovuviEntry_Free(entry);
    ResortSlots_Fill(ResortSys_GetSlots(sys));
    return TRUE;
  }
  if (target != TARGET_RECORD) return FALSE;
  // Every holder taken, or no place left to stand: nobody is overwritten.
  DideDovuviRecord *empty = DideDovuviOccupants_GetEmptyRecord(ResortSys_GetOccupants(sys));
  const u32 slot = ResortSlots_FindEmpty(ResortSys_GetSlots(sys), RECORD_ROW);
  if (!empty || slot == RESORT_NO_SLOT) return FALSE;
  DideDovuviRecord *record = DideDovuviRecord_Create(tail);
  ResortRecord_Setup(sys, record, LastValue(sRecordTypes, key), key, slot, heap);
  std::memcpy(empty, record, sizeof *record);
  DideDovuviRecord_Free(record);
  ResortSlots_Fill(ResortSys_GetSlots(sys));
  return TRUE;
}

// ---------------------------------------------------------------- conversions

static BOOL ResortSys_GetEmptyData(ResortSys *sys, u32 kind, u32 row, u32 *slot, ResortData **view) {
  *slot = ResortSlots_FindEmpty(ResortSys_GetSlots(sys), row);
  *view = ResortDatas_FindEmpty(ResortSys_GetDatas(sys), kind);
  return *slot != RESORT_NO_SLOT && *view != nullptr;
}

u16 ResortSys_MakeData(ResortSys *sys, ResortData *data, u32 type) {
  const s32 row = ResortLayout_GetSlotRow(type);
  ResortShopData *shops = ResortSys_GetShopData(sys);
  if (type == ResortData_GetType(data)) {
    // Only the shop's kind may change: its level and variation stay.
    DideDovuviPerson *p = ResortData_GetPerson(data);
    const u32 chosen = DideDovuvi_ChooseShop(ResortData_GetParam(data, PARAM_SHOP), ResortData_GetParam(data, PARAM_TRAINER_ID),
                                             ResortData_GetParam(data, PARAM_VERSION),
                                             ResortData_GetParam(data, PARAM_SHORT_STAY), ResortSys_GetInfo(sys), shops);
    const u16 *now = ResortShopData_GetPersonShop(shops, p);
    const u16 *next = ResortShopData_FindShop(shops, ResortShopData_GetShopParam(ResortShopData_GetShop(shops, chosen), 0),
                                              ResortShopData_GetShopParam(now, 2), ResortShopData_GetShopParam(now, 1));
    u32 nextId = 0;
    for (u32 n = 0; next && n < ResortShopData_GetShopCount(shops); n++)
      if (ResortShopData_GetShop(shops, n) == next) nextId = n;
    const u32 shortStay = ResortData_GetParam(data, PARAM_SHORT_STAY);
    ResortData_SetParam(data, PARAM_SHOP, nextId);
    ResortData_SetParam(data, PARAM_SHORT_STAY, 1);
    DideDovuviPerson_InitFromPerson(p, p, shops, ResortData_GetParam(data, 0), (u32)row);
    ResortData_SetParam(data, PARAM_SHORT_STAY, shortStay);
    return ResortData_GetIndex(data);
  }
  u32 slot;
  ResortData *to;
  if (!ResortSys_GetEmptyData(sys, ResortData_GetMakeKind(type), (u32)row, &slot, &to)) return 0;
  const u32 from = ResortData_GetType(data);
  const s32 make = type < 4 && from < 4 ? sMakeKinds[type][from] : 0;
  switch (make) {
    case MAKE_PERSON_FROM_PERSON:
      DideDovuviPerson_InitFromPerson(ResortData_GetPerson(to), ResortData_GetPerson(data), shops, slot, (u32)row);
      break;
    case MAKE_PERSON_FROM_ENTRY:
      DideDovuviPerson_InitFromEntry(ResortData_GetPerson(to), (DideDovuviEntry *)data->record, shops, slot, (u32)row);
      break;
    case MAKE_RECORD_FROM_PERSON:
      DideDovuviRecord_InitFromPerson((DideDovuviRecord *)to->record, ResortData_GetPerson(data), slot, (u32)row,
                                      ResortData_GetIndex(to));
      break;
    case MAKE_RECORD_FROM_ENTRY:
      DideDovuviRecord_InitFromEntry((DideDovuviRecord *)to->record, (DideDovuviEntry *)data->record, slot, (u32)row,
                                     ResortData_GetIndex(to));
      break;
    default: return 0;
  }
  ResortSlots_Fill(ResortSys_GetSlots(sys));
  return (u16)ResortData_GetIndex(to);
}

}  // namespace QZ_NS
