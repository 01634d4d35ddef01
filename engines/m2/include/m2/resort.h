// The legendary pair save, the avenue's compressed tables (shops, goods,
// raffle weights) and the avenue work's lifetime counts.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/save_control.h"

namespace QZ_NS {

// Gives access to a save block, to tables of u16 columns read from an archive, and to a set of
// counters. A table is loaded with its column count, searched for a row, and the row is then read
// by column without the table; ResortShopData bundles the shop and goods tables so that a shop row
// can lead to its goods. ResortWork is created from the save, changed in memory and passed back
// together with the save to ResortWork_UpdateRecords.
struct DideDovuviPerson;
struct PartyVsk;

enum : u32 {
  FLAEFT_BLOCK = 43,
  FLAEFT_SAVE_SIZE = 224,
  RESORT_ARCHIVE = 244,
  RESORT_SHOP_MEMBER = 1,
  RESORT_SHOP_COLUMNS = 25,
  RESORT_GOODS_MEMBER = 2,
  RESORT_GOODS_COLUMNS = 10,
  RESORT_GOODS_MAX = 16,
  RESORT_WORK_VALUES = 19,
  RESORT_RAFFLE_PAIRS = 10,
};

struct ResortBinary {
  u32 columns;
  u32 size;
  u16 *data;
  u32 unused;
};

struct ResortShopData {
  ResortBinary *shops;
  ResortBinary *goods;
};

struct ResortWork {
  s32 values[RESORT_WORK_VALUES];
};

u32 FlaeftMolythSave_GetSize(void);
void FlaeftMolythSave_Init(void *block);
void *getFlaeftMolythBlkAddress(SaveControl *save);
void FlaeftMolythSave_SetCityState(void *block, const u16 *state);
void FlaeftMolythSave_GetCityState(void *block, u16 *state);
PartyVsk *FlaeftMolythSave_GetVsk(void *block);
void FlaeftMolythSave_SetVsk(void *block, const PartyVsk *creature);

// columns must suit the member, 25 for the shops and 10 for the goods, since it decides where rows
// begin: row 3 of the shops starts at value 75. A wrong width shifts each row after the first.
ResortBinary *ResortBinary_Load(u32 member, u32 columns, HeapID heap);
void ResortBinary_Free(ResortBinary *table);
u32 ResortBinary_Get(const ResortBinary *table, u32 row, u32 column);
u32 ResortBinary_GetRowCount(const ResortBinary *table);
const u16 *ResortBinary_FindRow(const ResortBinary *table, u32 a, u32 b, u32 c);
u32 ResortBinary_GetFoundValue(const u16 *row);
u32 ResortBinary_FindRange(const ResortBinary *table, u32 v);
u32 ResortBinary_GetLastRangeEnd(const ResortBinary *table);
u32 join_ave_raffle_shop(const ResortBinary *table, u32 row, u32 v);

ResortShopData *ResortShopData_Load(HeapID heap);
void ResortShopData_Free(ResortShopData *data);
u32 ResortShopData_GetShopCount(const ResortShopData *data);
const u16 *ResortShopData_GetShop(const ResortShopData *data, u32 n);
u32 ResortShopData_GetShopParam(const u16 *row, u32 c);
const u16 *ResortShopData_FindShop(const ResortShopData *data, u32 a, u32 b, u32 c);
const u16 *ResortShopData_GetPersonShop(const ResortShopData *data, DideDovuviPerson *person);
const u16 *ResortShopData_GetGoods(const ResortShopData *data, const u16 *shop, u32 i);
u32 ResortShopData_GetGoodsCount(const ResortShopData *data, const u16 *shop);
u32 ResortShopData_GetGoodsParam(const u16 *goods, u32 c);

ResortWork *ResortWork_Create(HeapID heap, SaveControl *save);
void ResortWork_UpdateRecords(ResortWork *work, SaveControl *save);
s32 ResortWork_Get(const ResortWork *work, u32 i);
// Gets no SaveControl, so the change stays in the work until ResortWork_UpdateRecords; call that
// before ResortWork_Free.
void ResortWork_Set(ResortWork *work, u32 i, s32 value);
void ResortWork_Free(ResortWork *work);

} // namespace QZ_NS
