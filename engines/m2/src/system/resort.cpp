// The legendary pair save, the avenue's tables and the avenue work. The
// tables come from the edition's archive, so every read is bounded by the
// table's own size.
#include "m2/resort.h"

#include <cstring>

#include "m2/arc.h"
#include "m2/dide_dovuvi.h"
#include "m2/game_data.h"
#include "m2/record.h"
#include "m2/services.h"
#include "m2/vsk.h"
#include "m2/trainer_card.h"

namespace QZ_NS {

namespace {
// Covers a save block with a city state and one creature, row tables of u16 values, and a small
// array of values taken from the player's records. ResortBinary_Load unpacks an archive member and
// keeps its byte size; lookups go through Row, which gives nullptr outside the table, and the
// getters turn that into 0. Shop data is two such tables, where a shop row carries row numbers
// into the goods table. ResortWork is a snapshot, refreshed by ResortWork_UpdateRecords.
enum : u32 {
  PARTY_VSK_OFFSET = 4,
  VALUE_CAP = 999999999,
  BLOCK_RECORDS = 38,
};
}  // namespace

// ---------------------------------------------------------------- legendary pair save

u32 FlaeftMolythSave_GetSize(void) { return FLAEFT_SAVE_SIZE; }

void FlaeftMolythSave_Init(void *block) {
  // Must come first, as it would wipe what CityState_Init writes at the head of the block.
  std::memset(block, 0, FLAEFT_SAVE_SIZE);
  CityState_Init((u16 *)block);
}

void *getFlaeftMolythBlkAddress(SaveControl *save) { return SaveControl_GetBlockPtr(save, FLAEFT_BLOCK); }
void FlaeftMolythSave_SetCityState(void *block, const u16 *state) { std::memcpy(block, state, 4); }
void FlaeftMolythSave_GetCityState(void *block, u16 *state) { std::memcpy(state, block, 4); }
PartyVsk *FlaeftMolythSave_GetVsk(void *block) { return (PartyVsk *)((u8 *)block + PARTY_VSK_OFFSET); }
void FlaeftMolythSave_SetVsk(void *block, const PartyVsk *creature) { copyPartyVsk(creature, FlaeftMolythSave_GetVsk(block)); }

// ---------------------------------------------------------------- tables

ResortBinary *ResortBinary_Load(u32 member, u32 columns, HeapID heap) {
  auto *t = (ResortBinary *)QJL_HeapAlloc(heap, sizeof(ResortBinary), TRUE);
  u32 length = 0;
  t->data = (u16 *)QJL_ArcSysReadHeapNewLZGetLen(RESORT_ARCHIVE, member, TRUE, heap, &length);
  t->columns = columns;
  // A failed read leaves size 0, hence no rows, so the lookups find nothing instead of following
  // the null data.
  t->size = t->data ? length : 0;
  return t;
}

void ResortBinary_Free(ResortBinary *table) {
  if (!table) return;
  if (table->data) QJL_HeapFree(table->data);
  QJL_HeapFree(table);
}

u32 ResortBinary_GetRowCount(const ResortBinary *table) {
  // Bytes left over after the last full row are ignored: 50 bytes in 4 columns make 6 rows. The
  // column test also prevents a division by 0.
  return table && table->columns ? table->size / (table->columns * 2) : 0;
}

static const u16 *Row(const ResortBinary *table, u32 row) {
  return row < ResortBinary_GetRowCount(table) ? table->data + row * table->columns : nullptr;
}

u32 ResortBinary_Get(const ResortBinary *table, u32 row, u32 column) {
  const u16 *r = Row(table, row);
  return r && column < table->columns ? r[column] : 0;
}

const u16 *ResortBinary_FindRow(const ResortBinary *table, u32 a, u32 b, u32 c) {
  // Four columns are needed: three keys and the value that ResortBinary_GetFoundValue reads from
  // row[3].
  if (!table || table->columns < 4) return nullptr;
  for (u32 r = 0; r < ResortBinary_GetRowCount(table); r++) {
    const u16 *row = Row(table, r);
    if (row[0] == (u16)a && row[1] == (u16)b && row[2] == (u16)c) return row;
  }
  return nullptr;
}

u32 ResortBinary_GetFoundValue(const u16 *row) { return row ? row[3] : 0; }

// Both ends of a range count as inside, and the first match wins. A miss returns 0 just like a hit
// in row 0, so the result alone can't tell the two apart.
u32 ResortBinary_FindRange(const ResortBinary *table, u32 v) {
  if (!table || table->columns < 2) return 0;
  for (u32 r = 0; r < ResortBinary_GetRowCount(table); r++) {
    const u16 *row = Row(table, r);
    if (row[0] <= v && v <= row[1]) return r;
  }
  return 0;
}

u32 ResortBinary_GetLastRangeEnd(const ResortBinary *table) {
  u32 rows = ResortBinary_GetRowCount(table);
  return rows ? ResortBinary_Get(table, rows - 1, 1) : 0;
}

// Treats every second column from 2 on as a weight and returns the index at which the running sum
// passes v. With weights 10 and 20, a v of 9 gives 0 and a v of 10 or 15 gives 1. A v at or past
// the total, or a missing row, returns RESORT_RAFFLE_PAIRS.
u32 join_ave_raffle_shop(const ResortBinary *table, u32 row, u32 v) {
  u32 sum = 0;
  for (u32 i = 0; i < RESORT_RAFFLE_PAIRS; i++) {
    sum += ResortBinary_Get(table, row, 2 + 2 * i);
    if (v < sum) return i;
  }
  return RESORT_RAFFLE_PAIRS;
}

// ---------------------------------------------------------------- shop data

ResortShopData *ResortShopData_Load(HeapID heap) {
  auto *d = (ResortShopData *)QJL_HeapAlloc(heap, sizeof(ResortShopData), TRUE);
  d->shops = ResortBinary_Load(RESORT_SHOP_MEMBER, RESORT_SHOP_COLUMNS, heap);
  d->goods = ResortBinary_Load(RESORT_GOODS_MEMBER, RESORT_GOODS_COLUMNS, heap);
  return d;
}

void ResortShopData_Free(ResortShopData *data) {
  if (!data) return;
  ResortBinary_Free(data->shops);
  ResortBinary_Free(data->goods);
  QJL_HeapFree(data);
}

u32 ResortShopData_GetShopCount(const ResortShopData *data) { return ResortBinary_GetRowCount(data->shops); }
const u16 *ResortShopData_GetShop(const ResortShopData *data, u32 n) { return Row(data->shops, n); }
u32 ResortShopData_GetShopParam(const u16 *row, u32 c) { return row && c < RESORT_SHOP_COLUMNS ? row[c] : 0; }

// The search leaves out row 0. Column 1 is matched with c and column 2 with b, the reverse of
// ResortBinary_FindRow.
const u16 *ResortShopData_FindShop(const ResortShopData *data, u32 a, u32 b, u32 c) {
  for (u32 r = 1; r < ResortShopData_GetShopCount(data); r++) {
    const u16 *row = Row(data->shops, r);
    if (row[0] == (u16)a && row[1] == (u16)c && row[2] == (u16)b) return row;
  }
  return nullptr;
}

const u16 *ResortShopData_GetPersonShop(const ResortShopData *data, DideDovuviPerson *person) {
  return ResortShopData_GetShop(data, DideDovuviShop_GetField(DideDovuviPerson_GetShop(person), 0));
}

const u16 *ResortShopData_GetGoods(const ResortShopData *data, const u16 *shop, u32 i) {
  if (!shop || i >= RESORT_GOODS_MAX) return nullptr;
  // Columns from 9 on hold goods row numbers; one outside the goods table gives nullptr.
  return Row(data->goods, shop[9 + i]);
}

u32 ResortShopData_GetGoodsCount(const ResortShopData *data, const u16 *shop) {
  // Counts up to the first slot without a goods row; filled slots after such a gap aren't counted.
  u32 n = 0;
  while (n < RESORT_GOODS_MAX && ResortShopData_GetGoods(data, shop, n)) n++;
  return n;
}

u32 ResortShopData_GetGoodsParam(const u16 *goods, u32 c) { return goods && c < RESORT_GOODS_COLUMNS ? goods[c] : 0; }

// ---------------------------------------------------------------- avenue work

ResortWork *ResortWork_Create(HeapID heap, SaveControl *save) {
  auto *w = (ResortWork *)QJL_HeapAlloc(heap, sizeof(ResortWork), TRUE);
  ResortWork_UpdateRecords(w, save);
  return w;
}

// The sums are made in 64 bits since three 32-bit records can pass the u32 range; the capped
// result fits s32.
static s32 Capped(u64 sum) { return (s32)(sum > VALUE_CAP ? (u64)VALUE_CAP : sum); }

void ResortWork_UpdateRecords(ResortWork *work, SaveControl *save) {
  auto *r = (RecordBlock *)SaveControl_GetBlockPtr(save, BLOCK_RECORDS);
  // RecordGet descrambles and rescrambles the block on the way, so even reading needs it writable.
  auto get = [r](u32 n) { return (u64)RecordGet(r, n); };
  work->values[0] = Capped(get(12) + get(16) + get(36));
  work->values[1] = (s32)get(30);
  work->values[2] = (s32)(get(127) + get(128));
  work->values[3] = (s32)get(22);
  work->values[4] = (s32)TrainerCard_GetPasserbyCount(getTrainerGameInfoAddress(save));
  work->values[5] = Capped(get(13) + get(17) + get(37));
  work->values[6] = (s32)get(7);
  work->values[7] = (s32)get(9);
}

s32 ResortWork_Get(const ResortWork *work, u32 i) { return i < RESORT_WORK_VALUES ? work->values[i] : 0; }

void ResortWork_Set(ResortWork *work, u32 i, s32 value) {
  if (i < RESORT_WORK_VALUES) work->values[i] = value;
}

void ResortWork_Free(ResortWork *work) {
  if (work) QJL_HeapFree(work);
}

} // namespace QZ_NS
